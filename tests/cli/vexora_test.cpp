// The whole road through the vexora command: the statement, the host, the
// gateway loaded by the system loader, the real bridge and a real JVM
// running a recording converter. Each row starts a JVM, so the rows test
// what the command adds; the gateway's refusals and the parser's cases have
// tables of their own (gateway_test.cpp, statement_parser_test.cpp).

#include "VexoraProcess.hpp"
#include "NamedCase.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One row of the table: the text given to -e, then the exact exit status, standard output and
// standard error it must lead to. Whole streams are compared, so a stray line, such as a complaint
// from the JNI checker, fails the row.
struct StatementCase : testsupport::NamedCase {
    const char *statements;
    int status;
    std::string out;
    std::string err;
};

// Runs the statements against the recording converter, which echoes the arguments that reach it as
// process(input, output) on standard output. That line is how a row proves both that Java was
// called and what it was given.
VexoraOutcome runRecording(const std::string &statements, const char *locale)
{
    // LANGUAGE is passed along with LC_ALL because gettext consults it too when it picks a
    // catalogue; a value inherited from the tester's shell could otherwise change the language of
    // the expected messages.
    return runVexora({"-e", statements}, {{"VEXORA_CLASSPATH", RECORDING_CONVERTER_JAR},
                                         {"VEXORA_JAVA_OPTIONS", "-Xcheck:jni -Dquillmorph.test.echo=1"},
                                         {"LC_ALL", locale},
                                         {"LANGUAGE", ""}});
}

class VexoraStatementTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(VexoraStatementTest, PrintsExactlyWhatTheUserShouldSee)
{
    // In the C locale gettext hands back the message ids themselves, so the rows can spell out the
    // English text.
    const VexoraOutcome outcome = runRecording(GetParam().statements, "C");
    // The checks are non-fatal and the error text comes first, so a failing row shows what the
    // command complained about as well as the wrong output or status.
    EXPECT_EQ(outcome.err, GetParam().err);
    EXPECT_EQ(outcome.out, GetParam().out);
    EXPECT_EQ(outcome.status, GetParam().status);
}

// Rows with an empty expected output also show that the converter was not reached: the refusal
// came from the parser, the host or the gateway. JavaFailure has both texts, as the call is echoed
// before the exception is reported. In FailureEndsOnlyItsStatement the second statement still
// runs, yet the status stays 1. The SyntaxError text has 20 characters, so the missing parenthesis
// is reported at the 1-based column 21, just past its end.
INSTANTIATE_TEST_SUITE_P(
    Statements, VexoraStatementTest,
    ::testing::Values(
        StatementCase{"TwoStrings", "XMLConvert5(\"help/a.xml\", 'out/a.html')", 0,
                      "process(help\\a.xml, out\\a.html)\n", ""},
        StatementCase{"QuotesInsideLiterals", "XMLConvert5('it''s.xml', \"say \"\"hi\"\".html\")", 0,
                      "process(it's.xml, say \"hi\".html)\n", ""},
        StatementCase{"TwoOutputs", "[a, b] = XMLConvert5(\"a\", \"b\")", 1, "",
                      "XMLConvert5: Wrong number of output arguments: 1 expected.\n"},
        StatementCase{"OneNamedOutput", "a = XMLConvert5(\"a\", \"b\")", 0, "process(a, b)\n", ""},
        StatementCase{"NumberFirst", "XMLConvert5(1, \"b\")", 1, "",
                      "XMLConvert5: Wrong type for input argument #1: String expected.\n"},
        StatementCase{"JavaFailure", "XMLConvert5(\"in/throw-message.xml\", \"b\")", 1,
                      "process(in\\throw-message.xml, b)\n",
                      "quillmorph: Error while converting the documentation file in\\throw-message.xml: "
                      "the page in\\throw-message.xml was refused.\n"},
        StatementCase{"FailureEndsOnlyItsStatement", "XMLConvert5(1, 2); XMLConvert5(\"a\", \"b\") // both run", 1,
                      "process(a, b)\n", "XMLConvert5: Wrong type for input argument #1: String expected.\n"},
        StatementCase{"UnknownFunction", "convert(\"a\", \"b\")", 1, "", "vexora: Undefined function: convert.\n"},
        StatementCase{"SyntaxError", "XMLConvert5(\"a\", \"b\"", 1, "",
                      "vexora: syntax error at column 21: expected \",\" or \")\".\n"}),
    testsupport::CaseName());

// The function name is an argument of the translated format, so it must come out unchanged while
// the words around it turn French. This needs the fr_FR.UTF-8 locale to be installed, or the
// messages stay English.
TEST(VexoraFrench, TranslatesFormatsButNotFunctionNames)
{
    const VexoraOutcome wrongType = runRecording("XMLConvert5(1, \"b\")", "fr_FR.UTF-8");
    EXPECT_EQ(wrongType.err, "XMLConvert5 : type erroné pour l'argument d'entrée n°1 : une chaîne est attendue.\n");
    EXPECT_EQ(wrongType.status, 1);
    const VexoraOutcome count = runRecording("XMLConvert5(\"a\")", "fr_FR.UTF-8");
    EXPECT_EQ(count.err, "XMLConvert5 : nombre erroné d'arguments d'entrée : 2 attendu(s).\n");
    // An exception without a message leaves nothing between the last colon and the full stop; the
    // frame must still be printed whole rather than with a word such as null.
    const VexoraOutcome failure = runRecording("XMLConvert5(\"throw-null\", \"b\")", "fr_FR.UTF-8");
    EXPECT_EQ(failure.err,
              "quillmorph : erreur lors de la conversion du fichier de documentation throw-null : .\n");
}

TEST(VexoraScript, RunsAFileLineByLine)
{
    // The script is passed as a plain argument, not through -e, so main opens it as a file and
    // feeds it to the same runStream that serves the -e texts.
    const std::string script = std::string(TEST_SOURCE_DIR) + "/data/two-conversions.vex";
    const VexoraOutcome outcome =
        runVexora({script}, {{"VEXORA_CLASSPATH", RECORDING_CONVERTER_JAR},
                             {"VEXORA_JAVA_OPTIONS", "-Dquillmorph.test.echo=1"}});
    // Two conversions are echoed and one call is refused, so the refusal did not end the script.
    // Its status is still 1, because one failed statement marks the whole run as failed.
    EXPECT_EQ(outcome.out, "process(a.xml, a.html)\nprocess(b\\b.xml, b.html)\n");
    EXPECT_EQ(outcome.err, "XMLConvert5: Wrong number of input arguments: 2 expected.\n");
    EXPECT_EQ(outcome.status, 1);
}

}

namespace {

// The real converter behind the whole road.
VexoraOutcome runConverter(const std::string &statements, const std::string &stylesheets = DOCBOOK_XSL)
{
    // Unlike runRecording, this sets no VEXORA_CLASSPATH, so the command falls back on its own
    // class path. The stylesheet folder is a parameter so that a test can point it at a place that
    // does not exist.
    return runVexora({"-e", statements},
                     {{"VEXORA_JAVA_OPTIONS", "-Xcheck:jni"}, {"LC_ALL", "C"}, {"VEXORA_DOCBOOK_XSL", stylesheets}});
}

// Gives the form in which the interpreter's error frame names an input: /docs/a.xml becomes
// \docs\a.xml. The converter's own sentences keep the slashes, so expected texts below often hold
// both forms of one path. The argument is taken by value, so the caller's path stays as it was.
std::string backslashed(std::string path)
{
    for (char &character : path)
        if (character == '/')
            character = '\\';
    return path;
}

TEST(VexoraConverter, ConvertsAnExampleSilently)
{
    const std::string output = std::string(TEST_BINARY_DIR) + "/besselj.html";
    // A page left by an earlier run would satisfy the search for the heading below even if this
    // run wrote nothing.
    std::remove(output.c_str());
    const VexoraOutcome outcome =
        runConverter("XMLConvert5(\"" + std::string(EXAMPLES_DIR) + "/besselj.xml\", \"" + output + "\")");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.status, 0);
    std::ifstream html(output);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named text. A missing file reads as empty text, which then fails the
    // search.
    const std::string text((std::istreambuf_iterator<char>(html)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<h1>besselj</h1>"), std::string::npos);
}

// The archive of the build's training run fits the build's class path; the
// rows above, on another class path, show that one that does not fit is
// skipped without a word.
TEST(VexoraConverter, StartsFromItsClassDataArchive)
{
    const std::string output = std::string(TEST_BINARY_DIR) + "/hypot-archived.html";
    // Each -J hands the next argument to the JVM. The class loading log goes to standard output,
    // which is why that stream is searched here and not compared whole.
    const VexoraOutcome outcome =
        runVexora({"-J", "-Xlog:class+load=info", "-e",
                   "XMLConvert5(\"" + std::string(EXAMPLES_DIR) + "/hypot.xml\", \"" + output + "\")"},
                  {{"LC_ALL", "C"}, {"VEXORA_DOCBOOK_XSL", DOCBOOK_XSL}});
    EXPECT_EQ(outcome.status, 0);
    // The JVM marks with "(top)" the classes it takes from a dynamic archive layered over the
    // JDK's own. Classes from the JDK's base archive lack the mark, so finding it shows that the
    // build's archive was really used.
    EXPECT_NE(outcome.out.find("source: shared objects file (top)"), std::string::npos);
}

// The JVM refuses two collectors: one the user names replaces the host's.
TEST(VexoraConverter, AUsersCollectorReplacesTheHosts)
{
    const std::string output = std::string(TEST_BINARY_DIR) + "/hypot-collector.html";
    const std::string statement = "XMLConvert5(\"" + std::string(EXAMPLES_DIR) + "/hypot.xml\", \"" + output + "\")";
    const std::vector<std::pair<std::string, std::string>> environment = {{"LC_ALL", "C"},
                                                                          {"VEXORA_DOCBOOK_XSL", DOCBOOK_XSL}};
    // The first run names no collector and so shows the host's choice. The second adds only a
    // collector of the user's; its status 0 shows that the JVM was not given two of them.
    const VexoraOutcome host = runVexora({"-J", "-Xlog:gc=info", "-e", statement}, environment);
    EXPECT_EQ(host.status, 0);
    EXPECT_NE(host.out.find("Using Parallel"), std::string::npos) << host.out;
    const VexoraOutcome user =
        runVexora({"-J", "-XX:+UseSerialGC", "-J", "-Xlog:gc=info", "-e", statement}, environment);
    EXPECT_EQ(user.status, 0) << user.err;
    EXPECT_NE(user.out.find("Using Serial"), std::string::npos) << user.out;
}

TEST(VexoraConverter, MissingStylesheetsAreOneClearError)
{
    const std::string page = std::string(EXAMPLES_DIR) + "/besselj.xml";
    const VexoraOutcome outcome = runConverter("XMLConvert5(\"" + page + "\", \"out.html\")", "/nonexistent");
    // The comparison covers the whole error stream, so a stack trace or a second message would
    // fail the test. The path in the sentence is the given folder with /xhtml5/docbook.xsl
    // appended.
    EXPECT_EQ(outcome.err, "quillmorph: Error while converting the documentation file " + backslashed(page) +
                               ": The DocBook XSL stylesheets were not found: /nonexistent/xhtml5/docbook.xsl does "
                               "not exist (install docbook-xsl-ns or set the Java property quillmorph.docbook.xsl).\n");
    EXPECT_EQ(outcome.status, 1);
}

// Folders and files whose names start with x read as typed once their "/" are backslashes.
TEST(VexoraConverter, BadInputIsOneErrorNamingIt)
{
    // With backslashes this path holds \xml and \xpage.xml. Anything on the way that read escape
    // sequences would take \x for the start of a hexadecimal one and garble the name. The file
    // must not exist.
    const std::string input = std::string(TEST_BINARY_DIR) + "/xml/xpage.xml";
    const VexoraOutcome outcome = runConverter("XMLConvert5(\"" + input + "\", \"out.html\")");
    EXPECT_EQ(outcome.err, "quillmorph: Error while converting the documentation file " + backslashed(input) +
                               ": The input file " + input + " does not exist.\n");
    EXPECT_EQ(outcome.status, 1);
}

// A French session reads French throughout: the interpreter's frame, the
// converter's warnings and its error, whose mend is found from the parser's
// own sentence whatever the locale. "warning:" and the place stay as they are
// for the tools that read them.
TEST(VexoraConverter, SpeaksTheUsersLanguageThroughout)
{
    const std::string folder = std::string(TEST_BINARY_DIR) + "/french";
    // The result is not looked at, since the folder may remain from an earlier run; both pages are
    // written afresh in any case.
    mkdir(folder.c_str(), 0755);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the command that reads it starts.
    std::ofstream(folder + "/typo.xml")
        << "<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">\n"
           "<refnamediv><refname>typo</refname><refpurpose>p</refpurpose></refnamediv>\n"
           "<refsection><title>T</title><para><emphasys>x</emphasys></para></refsection></refentry>\n";
    std::ofstream(folder + "/amp.xml") << "<refentry>&</refentry>";
    const auto run = [&](const std::string &page) {
        return runVexora({"-e", "XMLConvert5(\"" + folder + "/" + page + ".xml\", \"" + folder + "/" + page +
                                    ".html\")"},
                         {{"LC_ALL", "fr_FR.UTF-8"}, {"LANGUAGE", ""}, {"VEXORA_DOCBOOK_XSL", DOCBOOK_XSL}});
    };
    const VexoraOutcome warned = run("typo");
    EXPECT_EQ(warned.err, folder + "/typo.xml:3:45: warning: l'élément emphasys n'est pas de DocBook : aucune "
                                   "feuille de style ne le traite et il est affiché tel quel ; vouliez-vous dire "
                                   "emphasis ?\n");
    EXPECT_EQ(warned.status, 0);
    const VexoraOutcome failed = run("amp");
    // The same rule gives 1:12 here: <refentry> fills columns 1 to 10 and the lone & column 11.
    EXPECT_EQ(failed.err, "quillmorph : erreur lors de la conversion du fichier de documentation " +
                              backslashed(folder) + "\\amp.xml : " + folder + "/amp.xml:1:12: error: un & seul ne "
                              "commence aucune entité : écrivez &amp; pour une esperluette.\n");
    EXPECT_EQ(failed.status, 1);
}

// Returns the whole file, or an empty string when it cannot be opened, so a missing file shows up
// as a failed comparison in the caller.
std::string fileText(const std::string &path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A page large enough that a signal comes while it converts, in a folder of its own.
std::string longPage(const std::string &folder)
{
    // The folder is emptied first, because a temporary file left by an earlier run would make
    // temporaryIn report a conversion that has not begun. The path stands between single quotes
    // and so must not hold one itself.
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    const std::string page = folder + "/long.xml";
    std::ofstream source(page);
    source << "<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\"><refnamediv><refname>long"
              "</refname><refpurpose>a long page</refpurpose></refnamediv><refsection><title>Text</title>";
    // Each paragraph takes 24 to 29 bytes, which makes a page of a little under 6 MB. A much
    // shorter one might be finished before the signal arrives.
    for (int index = 0; index < 200000; ++index)
        source << "<para>paragraph " << index << "</para>";
    source << "</refsection></refentry>\n";
    // The stream closes its file as the function returns, so the page is complete on disk before a
    // caller starts the command.
    return page;
}

// The shell expands the pattern, which stands outside the quotes. When nothing matches, the
// pattern stays as it is, ls finds no such file and its status is not 0. The leading dot is
// written out because * does not match hidden names.
bool temporaryIn(const std::string &folder)
{
    return std::system(("ls '" + folder + "'/.quillmorph-*.tmp >/dev/null 2>&1").c_str()) == 0;
}

// Sends the signal once the page's temporary file shows that its conversion is under way.
std::function<void(pid_t)> signalWhileConverting(const std::string &folder, int signal)
{
    // Both values are captured by copy, as the lambda outlives this function's parameters;
    // runVexora calls it later with the process's id.
    return [folder, signal](pid_t vexora) {
        // The wait is bounded: 6000 tries of 10 ms are at least a minute. If no temporary file
        // turns up by then, the signal is sent all the same, so the checks that follow decide the
        // test instead of a hang.
        for (int tries = 0; tries < 6000 && !temporaryIn(folder); ++tries)
            usleep(10000);
        kill(vexora, signal);
    };
}

// The paths are put in as they are. A double quote inside one would have to be doubled for the
// statement parser, so callers must pass paths without any.
std::string convertStatement(const std::string &input, const std::string &output)
{
    return "XMLConvert5(\"" + input + "\", \"" + output + "\")";
}

// Ctrl-C stops the conversion that runs with one error and, as in a script,
// whatever statement follows it: on its line or in a later -e.
TEST(VexoraConverter, CtrlCStopsTheConversionAndTheScript)
{
    const std::string besselj = std::string(EXAMPLES_DIR) + "/besselj.xml";
    // The two shapes stop in different places: on one line the rest of the statements is dropped
    // inside runStream, while with two options main leaves its loop over the -e texts once the
    // session says it was interrupted.
    const struct {
        const char *name;
        bool laterOption;
    } shapes[] = {{"on-one-line", false}, {"in-two-options", true}};
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string folder = std::string(TEST_BINARY_DIR) + "/interrupted-" + shape.name;
        const std::string page = longPage(folder);
        const std::string output = folder + "/long.html";
        const std::string after = folder + "/after.html";
        const std::vector<std::string> arguments =
            shape.laterOption ? std::vector<std::string>{"-e", convertStatement(page, output), "-e",
                                                         convertStatement(besselj, after)}
                              : std::vector<std::string>{"-e", convertStatement(page, output) + "; " +
                                                                   convertStatement(besselj, after)};
        // The signal is sent from whileRunning, while runVexora still collects the output, and is
        // tied to the same folder that the output goes to, as the temporary file appears there.
        const VexoraOutcome outcome = runVexora(arguments, {{"VEXORA_JAVA_OPTIONS", "-Xcheck:jni"}, {"LC_ALL", "C"}},
                                                signalWhileConverting(folder, SIGINT));
        EXPECT_EQ(outcome.err, "quillmorph: Error while converting the documentation file " + backslashed(page) +
                                   ": The conversion of " + page + " was stopped, as it was interrupted; the output "
                                   "is left as it was.\n");
        // 130 is 128 plus 2, the number of SIGINT. main returns it through _Exit for a session
        // that is not interactive, in place of the 1 of an ordinary failure.
        EXPECT_EQ(outcome.status, 130);
        // longPage emptied the folder, so neither output can be left from an earlier run: a file
        // found here was written by this one.
        EXPECT_NE(access(output.c_str(), F_OK), 0);
        EXPECT_NE(access(after.c_str(), F_OK), 0) << "the script went on";
        EXPECT_FALSE(temporaryIn(folder));
    }
}

// The folder form stops every page under way, and each removes its temporary file, before the
// interpreter ends at once.
TEST(VexoraConverter, CtrlCInAFolderLeavesNoTemporaryFile)
{
    const std::string folder = std::string(TEST_BINARY_DIR) + "/interrupted-folder";
    // longPage clears just the help folder it is given, so the parent is removed here to clear
    // html as well.
    std::system(("rm -rf '" + folder + "'").c_str());
    const std::string page = longPage(folder + "/help");
    // With long.xml this makes six pages for the three threads set below, so some pages are being
    // converted and others still wait when the signal comes.
    for (const char *copy : {"b", "c", "d", "e", "f"})
        std::system(("cp '" + page + "' '" + folder + "/help/" + copy + ".xml'").c_str());
    // The temporary files are looked for in the output folder, not beside the sources, so the wait
    // before the signal watches html.
    std::system(("mkdir -p '" + folder + "/html'").c_str());
    const VexoraOutcome outcome =
        runVexora({"-J", "-Dquillmorph.threads=3", "-e", convertStatement(folder + "/help", folder + "/html")},
                  {{"VEXORA_JAVA_OPTIONS", "-Xcheck:jni"}, {"LC_ALL", "C"}},
                  signalWhileConverting(folder + "/html", SIGINT));
    EXPECT_EQ(outcome.status, 130) << outcome.err;
    EXPECT_FALSE(temporaryIn(folder + "/html"));
    // Each page takes seconds: none was done when the signal came, and none is written.
    EXPECT_NE(std::system(("ls '" + folder + "'/html/*.html >/dev/null 2>&1").c_str()), 0);
}

// A locale the C library refuses is C for gettext, whatever LANGUAGE says: the
// converter's sentence inside the interpreter's frame is English too.
TEST(VexoraConverter, ARefusedLocaleIsOneLanguageThroughout)
{
    // The page must not exist: its error joins the interpreter's frame with a sentence of the
    // converter's, so one line shows the language of both.
    const std::string missing = std::string(TEST_BINARY_DIR) + "/missing.xml";
    // The first name is malformed; the second is well formed and is refused only where the C
    // library has no such locale installed. LANGUAGE names French and German, so a side that
    // followed it without checking the locale would answer in another language.
    for (const char *locale : {"fr_FR.@bogus", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const VexoraOutcome outcome = runVexora({"-e", convertStatement(missing, "out.html")},
                                                {{"LC_ALL", locale}, {"LANGUAGE", "fr:de"}});
        EXPECT_EQ(outcome.err, "quillmorph: Error while converting the documentation file " + backslashed(missing) +
                                   ": The input file " + missing + " does not exist.\n");
    }
}

// French counts with gettext's plural forms: one page of two, not "1 pages sur 2".
TEST(VexoraConverter, CountsInTheUsersLanguage)
{
    const std::string folder = std::string(TEST_BINARY_DIR) + "/french-count";
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "/help' '" + folder + "/html'").c_str());
    std::ofstream(folder + "/help/good.xml")
        << "<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\"><refnamediv><refname>g</refname>"
           "<refpurpose>p</refpurpose></refnamediv><refsection><title>T</title><para>x</para></refsection>"
           "</refentry>\n";
    // The lone & makes this page fail while good.xml converts, which gives the count of one in
    // two.
    std::ofstream(folder + "/help/bad.xml") << "<refentry xmlns=\"http://docbook.org/ns/docbook\">&</refentry>\n";
    const VexoraOutcome outcome =
        runVexora({"-e", convertStatement(folder + "/help", folder + "/html")},
                  {{"LC_ALL", "fr_FR.UTF-8"}, {"LANGUAGE", ""}, {"VEXORA_DOCBOOK_XSL", DOCBOOK_XSL}});
    // Just the start of the message is matched, up to the name of the page that failed; the reason
    // after it is left open. One failed page is enough for status 1, even though the other was
    // converted.
    EXPECT_NE(outcome.err.find(": 1 page sur 2 de " + folder + "/help n'a pas pu être convertie : bad.xml: "),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.status, 1);
}

// SIGTERM ends the process as a shell reports it, and the JVM's shutdown
// removes the temporary file of the conversion in flight.
TEST(VexoraConverter, SigtermDuringAConversionLeavesNoTemporaryFile)
{
    const std::string folder = std::string(TEST_BINARY_DIR) + "/terminated";
    const std::string page = longPage(folder);
    const VexoraOutcome outcome = runVexora({"-e", convertStatement(page, folder + "/long.html")},
                                            {{"VEXORA_JAVA_OPTIONS", "-Xcheck:jni"}, {"LC_ALL", "C"}},
                                            signalWhileConverting(folder, SIGTERM));
    // 143 is 128 plus 15, the number of SIGTERM. The error text is not checked, because this test
    // is about what stays on disk.
    EXPECT_EQ(outcome.status, 143);
    EXPECT_NE(access((folder + "/long.html").c_str(), F_OK), 0);
    EXPECT_FALSE(temporaryIn(folder));
}

// --strict reaches the converter: a page whose only problem is a remark fails,
// and its old output stays.
TEST(VexoraConverter, StrictFailsAPageWithOneWarning)
{
    const std::string folder = std::string(TEST_BINARY_DIR) + "/strict";
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    const std::string page = folder + "/remark.xml";
    const std::string output = folder + "/remark.html";
    std::ofstream(page) << "<refentry xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">\n"
                           "<refnamediv><refname>remark</refname><refpurpose>p</refpurpose></refnamediv>\n"
                           "<refsection><title>T</title><para>x</para><remark>later</remark></refsection></refentry>\n";
    // The old page is what shows whether the output was touched: it must survive the strict run
    // and be gone after the lenient one.
    std::ofstream(output) << "old page";
    const std::vector<std::pair<std::string, std::string>> environment = {
        {"VEXORA_JAVA_OPTIONS", "-Xcheck:jni"}, {"LC_ALL", "C"}, {"VEXORA_DOCBOOK_XSL", DOCBOOK_XSL}};
    // The strict run has to come first, since the lenient run replaces the old page that the
    // strict run must leave alone.
    const VexoraOutcome strict = runVexora({"--strict", "-e", convertStatement(page, output)}, environment);
    EXPECT_EQ(strict.err, page + ":3: warning: a remark is not published\n"
                          "quillmorph: Error while converting the documentation file " + backslashed(page) +
                          ": The page has one warning, and the strict form (the Java property quillmorph.strict) "
                          "converts only pages without any; the output is left as it was.\n");
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(fileText(output), "old page");
    // The same page and the same warning without --strict: the remark is still reported, but the
    // page is written and the status is 0.
    const VexoraOutcome lenient = runVexora({"-e", convertStatement(page, output)}, environment);
    EXPECT_EQ(lenient.err, page + ":3: warning: a remark is not published\n");
    EXPECT_EQ(lenient.status, 0);
    EXPECT_NE(fileText(output), "old page");
}

// As shell redirection does: the page lands in the link's target, and the link stays.
TEST(VexoraConverter, WritesThroughASymbolicLink)
{
    const std::string target = std::string(TEST_BINARY_DIR) + "/linked-besselj.html";
    const std::string link = std::string(TEST_BINARY_DIR) + "/link-to-besselj.html";
    // This removes a link left by an earlier run and not the file it points to; symlink would fail
    // on a name that is already taken.
    std::remove(link.c_str());
    std::ofstream(target) << "old page";
    // The target is given as a relative name, which the system resolves from the folder that holds
    // the link, so both files must stand in the same one.
    ASSERT_EQ(symlink("linked-besselj.html", link.c_str()), 0);
    const VexoraOutcome outcome =
        runConverter("XMLConvert5(\"" + std::string(EXAMPLES_DIR) + "/besselj.xml\", \"" + link + "\")");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
    struct stat status;
    // lstat looks at the link itself where stat would follow it. Writing a temporary file and
    // renaming it over the link would leave a regular file here and the old page in the target.
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_NE(fileText(target).find("<h1>besselj</h1>"), std::string::npos);
}

TEST(VexoraConverter, RefusesToReplaceADevice)
{
    const std::string device = std::string(TEST_BINARY_DIR) + "/null-device.html";
    // mknod fails on an existing name, and that failure would skip the test, so a device left by
    // an interrupted run has to go first.
    std::remove(device.c_str());
    // On Linux the numbers 1 and 3 are those of the null device, so the node discards whatever is
    // written to it.
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "making a device needs root";
    const VexoraOutcome outcome =
        runConverter("XMLConvert5(\"" + std::string(EXAMPLES_DIR) + "/besselj.xml\", \"" + device + "\")");
    EXPECT_EQ(outcome.err, "quillmorph: Error while converting the documentation file " +
                               backslashed(std::string(EXAMPLES_DIR) + "/besselj.xml") + ": The output " + device +
                               " is not a regular file.\n");
    EXPECT_EQ(outcome.status, 1);
    struct stat status;
    ASSERT_EQ(lstat(device.c_str(), &status), 0);
    // The node must still be a character device: a converter that renamed its finished page over
    // the output would have put a regular file in its place.
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    std::remove(device.c_str());
}

// A NUL would end the path early in the module's C text and name another file.
TEST(VexoraScript, RefusesANulByteInAString)
{
    const std::string script = std::string(TEST_BINARY_DIR) + "/nul-in-string.vex";
    const char statement[] = "XMLConvert5(\"a.xml\0/../x\", \"b\")\n";
    // The length is passed explicitly, as a string built from the pointer alone would stop at the
    // embedded NUL. Taking 1 from sizeof drops just the terminator that ends the literal.
    std::ofstream(script) << std::string(statement, sizeof statement - 1);
    const VexoraOutcome outcome =
        runVexora({script}, {{"VEXORA_CLASSPATH", RECORDING_CONVERTER_JAR},
                             {"VEXORA_JAVA_OPTIONS", "-Dquillmorph.test.echo=1"}, {"LC_ALL", "C"}});
    EXPECT_EQ(outcome.out, "");
    // The column is that of the NUL itself: XMLConvert5( takes 12 characters, the quote is the
    // 13th and a.xml fills 14 to 18. The empty output above shows that the shortened path never
    // reached the converter.
    EXPECT_EQ(outcome.err, "vexora: syntax error at column 19: a NUL byte cannot stand in a string.\n");
    EXPECT_EQ(outcome.status, 1);
}

}
