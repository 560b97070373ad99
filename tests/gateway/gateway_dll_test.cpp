// The module as a Windows process loads it: quillmorph.dll comes in through
// LoadLibrary beside libquillmorph.dll, libvexora.dll and libintl-8.dll, so
// that the Windows loader binds every import, the bridge's export among
// them. The gateway then runs on the stand-in host's stack; the host runs no
// Java virtual machine here, so a valid call ends in the bridge's own error.
// QUILLMORPH_TEST_LANGUAGE (en or fr) says which messages to expect.

#include "vexora_host.h"
#include "NamedCase.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

VexoraGatewayEntry entry;
bool french;

std::string executableDirectory()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory(path, length);
    return directory.substr(0, directory.find_last_of("\\/"));
}

struct Argument {
    bool string;
    const char *text;
};

struct GatewayCase : testsupport::NamedCase {
    std::vector<Argument> inputs;
    int outputs;
    const char *english;
    const char *french;
};

class GatewayDllTest : public ::testing::TestWithParam<GatewayCase> {};

TEST_P(GatewayDllTest, RaisesExactlyTheMessage)
{
    const GatewayCase &call = GetParam();
    vexoraBeginCall(call.outputs);
    for (const Argument &argument : call.inputs)
        argument.string ? vexoraPushString(argument.text) : vexoraPushNumber(1);
    vexoraCall(entry, 1);
    ASSERT_EQ(vexoraErrorCount(), 1);
    EXPECT_EQ(std::string(vexoraError(0)), french ? call.french : call.english);
}

const Argument page{true, "help/page.xml"};
const Argument html{true, "html/page.html"};
const Argument number{false, nullptr};

INSTANTIATE_TEST_SUITE_P(
    Gateway, GatewayDllTest,
    ::testing::Values(
        GatewayCase{"OneInput", {page}, 1, "XMLConvert5: Wrong number of input arguments: 2 expected.\n",
                    "XMLConvert5 : nombre erroné d'arguments d'entrée : 2 attendu(s).\n"},
        GatewayCase{"TwoOutputs", {page, html}, 2, "XMLConvert5: Wrong number of output arguments: 1 expected.\n",
                    "XMLConvert5 : nombre erroné d'arguments de sortie : 1 attendu(s).\n"},
        GatewayCase{"NumberFirst", {number, html}, 1, "XMLConvert5: Wrong type for input argument #1: String expected.\n",
                    "XMLConvert5 : type erroné pour l'argument d'entrée n°1 : une chaîne est attendue.\n"},
        GatewayCase{"NumberSecond", {page, number}, 1,
                    "XMLConvert5: Wrong type for input argument #2: String expected.\n",
                    "XMLConvert5 : type erroné pour l'argument d'entrée n°2 : une chaîne est attendue.\n"},
        GatewayCase{"NoJavaVirtualMachine", {page, html}, 1, "quillmorph: No Java virtual machine is running.\n",
                    "quillmorph : aucune machine virtuelle Java n'est en cours d'exécution.\n"}),
    testsupport::CaseName());

}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char *language = std::getenv("QUILLMORPH_TEST_LANGUAGE");
    french = language != nullptr && std::string(language) == "fr";

    // As the interpreter starts: its locale, then its modules' text domain.
    std::setlocale(LC_ALL, "");
    const std::string directory = executableDirectory();
    vexoraBindMessages((directory + "\\..\\share\\locale").c_str());
    HMODULE module = LoadLibraryA((directory + "\\quillmorph.dll").c_str());
    if (module == nullptr) {
        std::fprintf(stderr, "LoadLibrary of quillmorph.dll failed: error %lu\n", GetLastError());
        return 1;
    }
    entry = reinterpret_cast<VexoraGatewayEntry>(reinterpret_cast<void *>(GetProcAddress(module, "quillmorph_")));
    if (entry == nullptr) {
        std::fprintf(stderr, "quillmorph.dll has no quillmorph_\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
