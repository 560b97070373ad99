/*
 * Runs the C entry point quillmorph against a scripted JNI table and reads the outcome from the
 * host's error list. SetUp begins a host call and hands over the fake machine, convert makes the
 * conversion, and errors collects what the host recorded. A conversion that succeeds returns 1 and
 * raises nothing; one that fails returns 0 and raises one error, whose wording the tests spell
 * out. The fake's call list shows how far the entry got and in what order it cleaned up.
 */
#include "FailureCases.hpp"
#include "FakeJniTest.hpp"
#include "NamedCase.hpp"
#include "quillmorph.h"
#include "vexora_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace JovikException;
using testsupport::classPath;
using testsupport::FailureCase;
using testsupport::failureCases;
using testsupport::FakeJniTest;

namespace {

// The conversion entry point on a scripted JNI table and the stand-in host.

class EntryTest : public FakeJniTest {
protected:
    void SetUp() override
    {
        vexoraBeginCall(1);
        vexoraSetJavaVM(fake.vm());
    }
    // The host's pointer outlives the fixture, so it must be cleared before the fake it points
    // into is destroyed.
    void TearDown() override { vexoraSetJavaVM(nullptr); }

    int convert(std::string input, std::string output)
    {
        // The entry takes writable char pointers, so the parameters are copies of the caller's
        // strings. Comparing them afterwards catches an entry that turns slashes round in place
        // instead of in a copy of its own. For an empty string, &input[0] is the address of the
        // terminator, a valid empty C string.
        const std::string inputBefore = input;
        const std::string outputBefore = output;
        const int result = quillmorph(&input[0], &output[0]);
        EXPECT_EQ(input, inputBefore);
        EXPECT_EQ(output, outputBefore);
        return result;
    }

    // Gathers the whole list, so that one comparison checks the number of errors, their order and
    // their text.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> raised;
        for (int index = 0; index < vexoraErrorCount(); ++index)
            raised.push_back(vexoraError(index));
        return raised;
    }
};

TEST_F(EntryTest, HandsBackslashedCopiesToProcess)
{
    // Each slash becomes one backslash, and backslashes already there stay. Doubled separators are
    // not merged: sub//page.xml gives sub, two backslashes, page.xml. An empty path stays empty
    // and still reaches process.
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"page.xml", "page.xml"},
        {"/doc/help/page.xml", "\\doc\\help\\page.xml"},
        {"mixed\\dir/sub//page.xml", "mixed\\dir\\sub\\\\page.xml"},
        {"trailing/", "trailing\\"},
        {"", ""},
    };
    for (const auto &path : paths) {
        // The fake gathers the arguments of each process call, so without this the second pass
        // would find two pairs.
        fake.processArguments.clear();
        EXPECT_EQ(convert(path.first, "out/page.html"), 1);
        EXPECT_EQ(fake.processArguments,
                  (std::vector<std::pair<std::string, std::string>>{{path.second, "out\\page.html"}}));
    }
    // No new host call begins inside the loop, so this one check covers all the conversions.
    EXPECT_EQ(errors(), std::vector<std::string>());
    expectClean();
}

TEST_F(EntryTest, ConstructionFailureNamesTheCallersPath)
{
    // When construction fails, the error shows the path with the slash the caller gave, unlike a
    // failure in process, which shows the backslashed copy.
    fake.script.classMissing = true;
    EXPECT_EQ(convert("dir/page.xml", "dir/page.html"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "quillmorph: Error while converting the documentation file dir/page.xml: converter failed.\n"});
    EXPECT_EQ(fake.count("CallVoidMethod process"), 0);
    expectClean();
}

TEST_F(EntryTest, ProcessFailureNamesTheConvertedPath)
{
    fake.script.processThrows = true;
    // A Java exception with a null message adds empty text, which leaves only the full stop after
    // the colon and space.
    fake.script.throwable.message.reset();
    EXPECT_EQ(convert("dir/page.xml", "dir/page.html"), 0);
    EXPECT_EQ(errors(),
              std::vector<std::string>{"quillmorph: Error while converting the documentation file dir\\page.xml: .\n"});
    expectClean();
}

TEST_F(EntryTest, NoVirtualMachineIsOneErrorAndNoJniCall)
{
    vexoraSetJavaVM(nullptr);
    EXPECT_EQ(convert("page.xml", "page.html"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"quillmorph: No Java virtual machine is running.\n"});
    // The missing machine must be noticed before the JNI table is touched, and the error names no
    // path.
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(EntryTest, MemoryExhaustionStaysInside)
{
    // A C++ exception must not leave a function with C linkage that the host calls, so the entry
    // has to turn it into an error and return 0. The path's escape byte 1b appears in the text as
    // the four characters \x1b.
    fake.script.stringThrowsBadAlloc = true;
    EXPECT_EQ(convert("dir/\x1bpage.xml", "page.html"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "quillmorph: Not enough memory to convert the documentation file dir/\\x1bpage.xml.\n"});
    expectClean();
}

// Whatever fails, the entry raises one error and leaves nothing behind: not
// even the reference the machine made for an object whose constructor threw.
class EntryFailureTest : public EntryTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EntryFailureTest, OneErrorAndABalancedFrame)
{
    GetParam().script(fake.script);
    EXPECT_EQ(convert("dir/page.xml", "page.html"), 0);
    EXPECT_EQ(vexoraErrorCount(), 1);
    // One push, one pop and a depth of zero together show that the frame is closed on the failing
    // path too. This holds even for the rows that fail to attach, so the entry's frame must
    // enclose the proxy's construction.
    EXPECT_EQ(fake.count("PushLocalFrame"), 1);
    EXPECT_EQ(fake.count("PopLocalFrame"), 1);
    EXPECT_EQ(fake.localFrameDepth(), 0);
    EXPECT_EQ(fake.count("DetachCurrentThread"), 0);
    expectClean();
}

// The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(FailurePoints, EntryFailureTest, ::testing::ValuesIn(failureCases),
                         testsupport::CaseName());

TEST_F(EntryTest, LocalFrameRefusedIsOneErrorBeforeAnyLookup)
{
    // Without a frame nothing would bound the references that follow, so the entry must give up
    // before it looks for the class.
    fake.script.localFrameFails = true;
    EXPECT_EQ(convert("page.xml", "page.html"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "quillmorph: Error while converting the documentation file page.xml: converter failed.\n"});
    EXPECT_EQ(fake.count("FindClass " + classPath), 0);
    expectClean();
}

// A thread the bridge attached leaves detached, after the proxy is gone; the
// interpreter's own thread stays attached.
TEST_F(EntryTest, DetachesOnlyAThreadItAttached)
{
    for (bool constructorThrows : {false, true}) {
        // Starting each pass with an empty list makes its first three calls and its last one
        // belong to this conversion.
        fake.calls.clear();
        fake.attached = false;
        fake.script.constructorThrows = constructorThrows;
        EXPECT_EQ(convert("page.xml", "page.html"), constructorThrows ? 0 : 1);
        // Stops the test before begin() + 3 could run past the end; four is the three opening
        // calls and the final detach.
        ASSERT_GE(fake.calls.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(fake.calls.begin(), fake.calls.begin() + 3),
                  (std::vector<std::string>{"GetEnv", "AttachCurrentThread", "PushLocalFrame"}));
        // Detaching has to come last, because a detached thread may no longer use its JNIEnv, not
        // even to pop the frame.
        EXPECT_EQ(fake.calls.back(), "DetachCurrentThread");
        EXPECT_FALSE(fake.attached);
        expectClean();
    }
    fake.calls.clear();
    fake.attached = true;
    // The last pass of the loop left the constructor throwing, and this conversion has to succeed.
    fake.script.constructorThrows = false;
    EXPECT_EQ(convert("page.xml", "page.html"), 1);
    EXPECT_EQ(fake.count("DetachCurrentThread"), 0);
    EXPECT_EQ(fake.calls.back(), "PopLocalFrame");
    EXPECT_TRUE(fake.attached);
    expectClean();
}

// A row fills either javaBytes or shown: an accepted path has no error text, and a refused one
// never reaches Java.
struct PathCase : testsupport::NamedCase {
    std::string path;
    std::string javaBytes; // what NewStringUTF receives; empty: refused
    std::string shown;     // the path as the error shows it
};

class EntryPathTest : public EntryTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(EntryPathTest, ValidUtf8ReachesJavaAsModifiedUtf8AndTheRestIsRefused)
{
    const PathCase &path = GetParam();
    for (bool asInput : {true, false}) {
        fake.calls.clear();
        fake.processArguments.clear();
        // Begins a new host call so that the errors of the first pass do not count in the second.
        vexoraBeginCall(1);
        const int result = asInput ? convert(path.path, "out.html") : convert("in.xml", path.path);
        if (!path.javaBytes.empty()) {
            EXPECT_EQ(result, 1);
            ASSERT_EQ(fake.processArguments.size(), 1u);
            EXPECT_EQ(asInput ? fake.processArguments[0].first : fake.processArguments[0].second, path.javaBytes);
            EXPECT_EQ(errors(), std::vector<std::string>());
        } else {
            EXPECT_EQ(result, 0);
            // The error opens with the input path even when the output path is at fault: a bad
            // output gives "in.xml: the path a\xc3 is not valid UTF-8". A bad input therefore
            // appears twice, escaped both times.
            EXPECT_EQ(errors(), std::vector<std::string>{"quillmorph: Error while converting the documentation file " +
                                                         (asInput ? path.shown : std::string("in.xml")) +
                                                         ": the path " + path.shown + " is not valid UTF-8.\n"});
            // Both paths are checked before the first JNI call, so a refusal cannot leave a
            // reference or a frame behind.
            EXPECT_TRUE(fake.calls.empty());
        }
    }
    expectClean();
}

// Refused rows sit at the edges of UTF-8: after e0 the second byte must be at least a0, after f0
// at least 90, after ed at most 9f and after f4 at most 8f. The Emoji row is accepted but changes
// form, since modified UTF-8 writes U+1F600 as the surrogates D83D and DE00, three bytes each.
// Control characters reach Java unchanged. Literals such as "\xaf" "b" are split because a hex
// escape would otherwise take in the b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Paths, EntryPathTest,
    ::testing::Values(PathCase{"Ascii", "help/a.xml", "help\\a.xml", ""},
                      PathCase{"Latin", "in-\xc3\xa9.xml", "in-\xc3\xa9.xml", ""},
                      PathCase{"Cjk", "\xe5\xb8\xae\xe5\x8a\xa9.xml", "\xe5\xb8\xae\xe5\x8a\xa9.xml", ""},
                      PathCase{"Emoji", "\xf0\x9f\x98\x80.xml", "\xed\xa0\xbd\xed\xb8\x80.xml", ""},
                      PathCase{"Control", "a\x1b[31m.xml", "a\x1b[31m.xml", ""},
                      PathCase{"LoneContinuation", "a.xml\x80\x80", "", "a.xml\\x80\\x80"},
                      PathCase{"Latin1", "in-\xe9.xml", "", "in-\\xe9.xml"},
                      PathCase{"CutShort", "a\xc3", "", "a\\xc3"},
                      PathCase{"OverlongSlash", "a\xc0\xaf" "b", "", "a\\xc0\\xafb"},
                      PathCase{"EncodedSurrogate", "a\xed\xa0\x80", "", "a\\xed\\xa0\\x80"},
                      PathCase{"AboveUnicode", "a\xf4\x90\x80\x80", "", "a\\xf4\\x90\\x80\\x80"},
                      PathCase{"InvalidWithControl", "\x07\xff", "", "\\x07\\xff"},
                      PathCase{"C1Lead", "a\xc1\xbf", "", "a\\xc1\\xbf"},
                      PathCase{"OverlongThreeByteSlash", "a\xe0\x80\xaf" "b", "", "a\\xe0\\x80\\xafb"},
                      PathCase{"OverlongThreeByteTop", "a\xe0\x9f\xbf", "", "a\\xe0\\x9f\\xbf"},
                      PathCase{"OverlongFourByteSlash", "a\xf0\x80\x80\xaf", "", "a\\xf0\\x80\\x80\\xaf"},
                      PathCase{"OverlongFourByteTop", "a\xf0\x8f\xbf\xbf", "", "a\\xf0\\x8f\\xbf\\xbf"},
                      PathCase{"LeadF5", "a\xf5\x80\x80\x80", "", "a\\xf5\\x80\\x80\\x80"},
                      PathCase{"ThreeByteCutBeforeAscii", "dir\xe5\xb8/b", "", "dir\\xe5\\xb8/b"},
                      PathCase{"FourByteCutBeforeAscii", "dir\xf0\x9f\x98/b", "", "dir\\xf0\\x9f\\x98/b"},
                      PathCase{"Delete", "a\x7f.xml", "a\x7f.xml", ""},
                      PathCase{"C1Control", "a\xc2\x9b" "31m.xml", "a\xc2\x9b" "31m.xml", ""},
                      PathCase{"BidiOverride", "a\xe2\x80\xae" "lmx.html", "a\xe2\x80\xae" "lmx.html", ""}),
    testsupport::CaseName());

struct MessageCase : testsupport::NamedCase {
    std::string path;
    std::string javaMessage; // as GetStringUTFChars gives it: modified UTF-8
    // Holds the path, a colon and Java's message; the test adds the fixed opening and the final
    // full stop.
    std::string shown;       // the raised error
};

class EntryMessageTest : public EntryTest, public ::testing::WithParamInterface<MessageCase> {};

// The path and Java's message read as UTF-8, with nothing raw that drives a
// terminal or reorders the line.
TEST_P(EntryMessageTest, ShowsCharactersAsTypedAndEscapesTheRest)
{
    fake.script.processThrows = true;
    // The message takes the whole route, from the fake's throwable through the exception capture
    // to the error text.
    fake.script.throwable.message = GetParam().javaMessage;
    EXPECT_EQ(convert(GetParam().path, "out.html"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"quillmorph: Error while converting the documentation file " +
                                                 GetParam().shown + ".\n"});
}

// Escaping works byte by byte, so c2 9b becomes \xc2\x9b. The rows probe both sides of each range:
// c2 80 to c2 9f is escaped but c2 a0 is not, e2 80 a8 to ae but not a7 or af, e2 81 a6 to a9 but
// not a5 or aa. A high surrogate followed by a low one joins into one four-byte character; any
// other surrogate is escaped. With two highs before a low, the first is escaped and the second
// pairs up. The bytes c0 80, Java's form of a nul, show as \x00.
INSTANTIATE_TEST_SUITE_P(
    Messages, EntryMessageTest,
    ::testing::Values(
        MessageCase{"C0Controls", "a\x1b[2J.xml", "cannot read \x1b]0;title\x07",
                    "a\\x1b[2J.xml: cannot read \\x1b]0;title\\x07"},
        MessageCase{"Delete", "a\x7f.xml", "b\x7f", "a\\x7f.xml: b\\x7f"},
        MessageCase{"Emoji", "\xf0\x9f\x98\x80.xml", "no \xed\xa0\xbd\xed\xb8\x80.xml",
                    "\xf0\x9f\x98\x80.xml: no \xf0\x9f\x98\x80.xml"},
        MessageCase{"Nul", "a.xml", "a\xc0\x80" "b", "a.xml: a\\x00b"},
        MessageCase{"C1Control", "a\xc2\x9b" "31m.xml", "b\xc2\x9b" "31m \xc2\x80\xc2\x9f\xc2\xa0",
                    "a\\xc2\\x9b31m.xml: b\\xc2\\x9b31m \\xc2\\x80\\xc2\\x9f\xc2\xa0"},
        MessageCase{"BidiAndLineSeparators", "a\xe2\x80\xae" "lmx.xml",
                    "\xe2\x80\xa7\xe2\x80\xa8\xe2\x80\xaa\xe2\x80\xae\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xa6\xe2\x81\xa9\xe2\x81\xaa",
                    "a\\xe2\\x80\\xaelmx.xml: \xe2\x80\xa7\\xe2\\x80\\xa8\\xe2\\x80\\xaa\\xe2\\x80\\xae\xe2\x80\xaf"
                    "\xe2\x81\xa5\\xe2\\x81\\xa6\\xe2\\x81\\xa9\xe2\x81\xaa"},
        MessageCase{"LoneSurrogates", "a.xml", "x\xed\xa0\xbd!\xed\xb8\x80\xed\xb8\x80\xed\xa0\xbd",
                    "a.xml: x\\xed\\xa0\\xbd!\\xed\\xb8\\x80\\xed\\xb8\\x80\\xed\\xa0\\xbd"},
        MessageCase{"EmojiLast", "a.xml", "no \xed\xa0\xbd\xed\xb8\x80", "a.xml: no \xf0\x9f\x98\x80"},
        MessageCase{"LowSurrogateDC00BeforeALowSurrogate", "a.xml", "x\xed\xb0\x80\xed\xb8\x80",
                    "a.xml: x\\xed\\xb0\\x80\\xed\\xb8\\x80"},
        MessageCase{"HighSurrogateBeforeAPair", "a.xml", "x\xed\xa0\xbd\xed\xa0\xbd\xed\xb8\x80",
                    "a.xml: x\\xed\\xa0\\xbd\xf0\x9f\x98\x80"},
        MessageCase{"Malformed", "a.xml", "\xff\xc0", "a.xml: \\xff\\xc0"}),
    testsupport::CaseName());

}
