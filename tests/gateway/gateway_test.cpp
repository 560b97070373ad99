// The gateway against the stand-in host's stack, with a recording stand-in
// for the bridge's quillmorph that this executable exports itself.

#include "vexora_host.h"
#include "NamedCase.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// C linkage makes this the gateway's exported name. The trailing underscore tells it from
// quillmorph, the bridge function that this executable defines below.
extern "C" int quillmorph_(void);

namespace {

// Holds copies of both paths, because the pointers lead into the host's stack, which the next call
// fills again. Whether they pointed there has to be decided during the call, hence the flag.
struct BridgeCall {
    std::string input;
    std::string output;
    bool insideDataStack;
};

std::vector<BridgeCall> bridgeCalls;
int bridgeResult = 1;

bool insideDataStack(const char *text)
{
    return text >= stack_.bytes && text < stack_.bytes + sizeof stack_.bytes;
}

}

// C linkage and default visibility let the gateway bind to this definition by name, even in a
// build that hides symbols.
extern "C" __attribute__((visibility("default"))) int quillmorph(char *inputPath, char *outputPath)
{
    bridgeCalls.push_back({inputPath, outputPath, insideDataStack(inputPath) && insideDataStack(outputPath)});
    return bridgeResult;
}

namespace {

struct Argument {
    enum { String, Number, StringRow } kind;
    const char *text;
};

class GatewayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bridgeCalls.clear();
        bridgeResult = 1;
        // pvApiCtx outlives a call, so it is freed and set to null to make each test's first call
        // create it again; free accepts a null pointer.
        std::free(pvApiCtx);
        pvApiCtx = nullptr;
        vexoraFailAllocations(0);
    }

    // Runs XMLConvert5 with these inputs and outputs; returns what it raised.
    std::vector<std::string> run(const std::vector<Argument> &inputs, int outputCount = 1)
    {
        vexoraBeginCall(outputCount);
        for (const Argument &argument : inputs) {
            if (argument.kind == Argument::String)
                vexoraPushString(argument.text);
            else if (argument.kind == Argument::Number)
                vexoraPushNumber(42);
            else {
                // Two copies of the text form a 1 by 2 matrix: still strings, so the type test
                // passes and the fetch has to refuse it.
                const char *row[] = {argument.text, argument.text};
                vexoraPushStringMatrix(1, 2, row);
            }
        }
        vexoraCall(quillmorph_, 1);
        std::vector<std::string> raised;
        for (int index = 0; index < vexoraErrorCount(); ++index)
            raised.push_back(vexoraError(index));
        return raised;
    }
};

const Argument input{Argument::String, "help/page.xml"};
const Argument output{Argument::String, "html/page.html"};
const Argument number{Argument::Number, nullptr};
const Argument stringRow{Argument::StringRow, "a.xml"};

TEST_F(GatewayTest, TwoStringsReachTheBridgeInOrderFromTheDataStack)
{
    // Running with 1 and then 0 shows that the bridge's result makes no difference here: both
    // times there is no error, one putlhsvar call and 0 in the first output variable.
    for (int result : {1, 0}) {
        bridgeCalls.clear();
        bridgeResult = result;
        const int putlhsvarCalls = vexoraCounters().putlhsvarCalls;
        EXPECT_EQ(run({input, output}), std::vector<std::string>());
        ASSERT_EQ(bridgeCalls.size(), 1u);
        EXPECT_EQ(bridgeCalls[0].input, "help/page.xml");
        EXPECT_EQ(bridgeCalls[0].output, "html/page.html");
        EXPECT_TRUE(bridgeCalls[0].insideDataStack);
        EXPECT_EQ(intervex_.outputVariable[0], 0);
        EXPECT_EQ(vexoraCounters().putlhsvarCalls, putlhsvarCalls + 1);
    }
}

struct RefusalCase : testsupport::NamedCase {
    std::vector<Argument> inputs;
    int outputCount;
    std::string message;
    int typeTests; // gettype_ calls: the tests run strictly in order
    int fetches;   // getrhsvar_ calls
};

class GatewayRefusalTest : public GatewayTest, public ::testing::WithParamInterface<RefusalCase> {};

// Each refusal raises exactly one error, calls no bridge and hands nothing back.
TEST_P(GatewayRefusalTest, RaisesOneErrorAndCallsNoBridge)
{
    const VexoraHostCounters before = vexoraCounters();
    EXPECT_EQ(run(GetParam().inputs, GetParam().outputCount), std::vector<std::string>{GetParam().message});
    EXPECT_TRUE(bridgeCalls.empty());
    // After an accepted call this slot holds 0; -1 shows that no output was assigned.
    EXPECT_EQ(intervex_.outputVariable[0], -1);
    const VexoraHostCounters after = vexoraCounters();
    EXPECT_EQ(after.putlhsvarCalls, before.putlhsvarCalls);
    EXPECT_EQ(after.gettypeCalls - before.gettypeCalls, GetParam().typeTests);
    EXPECT_EQ(after.getrhsvarCalls - before.getrhsvarCalls, GetParam().fetches);
}

const std::string inputCount = "XMLConvert5: Wrong number of input arguments: 2 expected.\n";
const std::string outputCount = "XMLConvert5: Wrong number of output arguments: 1 expected.\n";
const std::string wrongType = "XMLConvert5: Wrong type for input argument #%: String expected.\n";

std::string wrongTypeOf(char digit)
{
    // wrongType has a single '%', so '2' gives "input argument #2".
    std::string message = wrongType;
    message[message.find('%')] = digit;
    return message;
}

// The two numbers tell how far the gateway got. NumberSecond has 2 and 1: the first input is
// tested and fetched, the second tested and refused. HostRefusesTheFetch has 1 and 1, as the row
// passes its type test and fails in the fetch. InputCountBeforeOutputCount has both counts wrong
// and expects the input message alone.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, GatewayRefusalTest,
    ::testing::Values(
        RefusalCase{"NoInput", {}, 1, inputCount, 0, 0},
        RefusalCase{"OneInput", {input}, 1, inputCount, 0, 0},
        RefusalCase{"ThreeInputs", {input, output, output}, 1, inputCount, 0, 0},
        RefusalCase{"InputCountBeforeOutputCount", {number}, 2, inputCount, 0, 0},
        RefusalCase{"TwoOutputs", {input, output}, 2, outputCount, 0, 0},
        RefusalCase{"NumberFirst", {number, output}, 1, wrongTypeOf('1'), 1, 0},
        RefusalCase{"NumberFirstSecondNeverExamined", {number, number}, 1, wrongTypeOf('1'), 1, 0},
        RefusalCase{"NumberSecond", {input, number}, 1, wrongTypeOf('2'), 2, 1},
        RefusalCase{"HostRefusesTheFetch", {stringRow, output}, 1,
                    "XMLConvert5: Wrong size for input argument #1: A single string expected.\n", 1, 1}),
    testsupport::CaseName());

TEST_F(GatewayTest, ApiContextIsCreatedOnceThenReused)
{
    const int allocations = vexoraCounters().allocations;
    run({input, output});
    ASSERT_NE(pvApiCtx, nullptr);
    VexoraApiContext *record = pvApiCtx;
    EXPECT_STREQ(record->functionName, "XMLConvert5");
    // Changing the name by hand shows that the second call writes it again into the kept record.
    record->functionName = "another";
    run({input, output});
    EXPECT_EQ(pvApiCtx, record);
    EXPECT_STREQ(record->functionName, "XMLConvert5");
    EXPECT_EQ(vexoraCounters().allocations, allocations + 1);
    // The record is one pointer, asked for under the gateway's own name and line.
    EXPECT_EQ(vexoraCounters().lastAllocationSize, sizeof(void *));
    EXPECT_STREQ(vexoraCounters().lastAllocationFile, "quillmorph");
    EXPECT_EQ(vexoraCounters().lastAllocationLine, 18);
}

TEST_F(GatewayTest, NegativeInputCountIsWrittenBackAsZero)
{
    // The fields are set by hand because pushing inputs cannot produce a negative count. The -3
    // becomes 0 and is then refused as a wrong number of inputs.
    vexoraBeginCall(1);
    com_.functionIndex = 1;
    com_.inputCount = -3;
    EXPECT_EQ(quillmorph_(), 0);
    EXPECT_EQ(com_.inputCount, 0);
    EXPECT_EQ(vexoraErrorCount(), 1);
    EXPECT_STREQ(vexoraError(0), inputCount.c_str());
}

TEST_F(GatewayTest, IndexOutsideTheTableDoesNothing)
{
    // Index 1 is the table's one entry, so 0 and 2 are its nearest neighbours. The count still
    // goes from -1 to 0, so that correction does not depend on the index.
    for (int index : {0, 2, -1}) {
        vexoraBeginCall(1);
        vexoraPushString("a.xml");
        vexoraPushString("b.html");
        com_.functionIndex = index;
        com_.inputCount = -1;
        EXPECT_EQ(quillmorph_(), 0);
        EXPECT_EQ(com_.inputCount, 0);
        EXPECT_EQ(pvApiCtx, nullptr);
        EXPECT_EQ(vexoraErrorCount(), 0);
        EXPECT_TRUE(bridgeCalls.empty());
    }
}

TEST_F(GatewayTest, RefusedAllocationStoresNothing)
{
    // SetUp left pvApiCtx null, so this call has to allocate and meets the failure.
    vexoraFailAllocations(1);
    EXPECT_EQ(run({input, output}), std::vector<std::string>{"XMLConvert5: No more memory.\n"});
    EXPECT_EQ(pvApiCtx, nullptr);
    EXPECT_TRUE(bridgeCalls.empty());
}

}
