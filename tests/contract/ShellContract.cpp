// Starting programs and keeping an eye on them, in Windows terms: the compiler's
// stand-in (a Windows console program) started with its output captured, on both
// implementations (through Wine on POSIX).
#include "contract/ContractFolder.h"
#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#endif

using namespace platform;

namespace {

// Whether `what` becomes ready within `timeout`.
bool Ready(Waitable what, std::chrono::milliseconds timeout)
{
#ifdef _WIN32
    return what && WaitForSingleObject(what, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
#else
    pollfd p{what, POLLIN, 0};
    return what >= 0 && poll(&p, 1, static_cast<int>(timeout.count())) == 1;
#endif
}

// The stand-in's bytes, from where the build put it.
std::string StandinBytes()
{
#ifdef _WIN32
    wchar_t module[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path(module, n);
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"" TAVREN_CONTRACT_STANDIN;
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
#else
    std::ifstream in(TAVREN_CONTRACT_STANDIN, std::ios::binary);
#endif
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything the program writes, read as it comes; once it has ended, what is left.
// Line ends as written by a Windows console program ("\r\n") read as '\n'.
std::string ReadAll(Process& p)
{
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        const bool ended = Ready(p.EndNotifier(), std::chrono::milliseconds(0));
        if (!ended && !Ready(p.Output(), std::chrono::milliseconds(50)))
            continue;
        if (!p.ReadOutput(out) || ended) {
            p.ReadOutput(out);
            break;
        }
    }
    std::string text;
    for (const char c : out)
        if (c != '\r')
            text += c;
    return text;
}

#ifndef _WIN32
// Wine runs in the fixture's own prefix (whose drive C: is the folder): it is given the
// registry and the system folder of the prefix the tests prepared once, so that it does
// not make a new one (slow, and noisy on the program's output).
bool BorrowWinePrefix(const contract::ContractFolder& folder)
{
    namespace fs = std::filesystem;
    const fs::path prepared = TAVREN_WINE_PREFIX;
    const char* own = std::getenv("WINEPREFIX");
    if (!own || !fs::exists(prepared / "system.reg"))
        return false;
    for (const char* file : {"system.reg", "user.reg", "userdef.reg", ".update-timestamp"})
        fs::copy_file(prepared / file, fs::path(own) / file, fs::copy_options::overwrite_existing);
    fs::create_directory_symlink(prepared / "drive_c" / "windows", fs::path(own) / "dosdevices" / "c:" / "windows");
    return folder.Exists(folder.In("windows\\system32"));
}
#endif

class ShellContract : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string bytes = StandinBytes();
        if (bytes.empty())
            GTEST_SKIP() << "no stand-in program built here";
#ifndef _WIN32
        if (!BorrowWinePrefix(folder))
            GTEST_SKIP() << "no Wine prefix: Wine is not installed here";
#endif
        folder.MakeDir(folder.In("Outils"));
        folder.MakeDir(folder.In("Travail"));
        folder.WriteFile(program, bytes);
    }

#ifndef _WIN32
    // Wine's server and helpers of the fixture's prefix would outlive the prefix.
    void TearDown() override { [[maybe_unused]] const int rc = std::system("wineserver -k >/dev/null 2>&1"); }
#endif

    contract::ContractFolder folder;
    const std::string program = folder.In("Outils\\BGLComp.exe");
    const std::string work = folder.In("Travail");
};

TEST_F(ShellContract, ParametersArriveAsOneArgumentAndTheOutputAndCodeComeBack)
{
    struct {
        std::string parameters;
        std::string output;
        int exitCode;
    } cases[] = {
        {"Tour de contr\xc3\xb4le.xml", "argc=1\nargument=Tour de contr\xc3\xb4le.xml\nsource introuvable\n", 8},
        {"dit \"oui\" et \"non\"", "argc=1\nargument=dit \"oui\" et \"non\"\nsource introuvable\n", 8},
        {"C:\\Dossier avec blancs\\", "argc=1\nargument=C:\\Dossier avec blancs\\\nsource introuvable\n", 8},
        {"a\\\\\"b c", "argc=1\nargument=a\\\\\"b c\nsource introuvable\n", 8},
        {"", "usage: BGLComp fichier.xml\n", 9},
    };
    for (const auto& c : cases) {
        Process p;
        LaunchDetails details;
        ASSERT_TRUE(IsStarted(ShellExecuteCaptured(program, c.parameters, work, show::Hide, p, details)))
            << c.parameters;
        EXPECT_EQ(details.problem, LaunchProblem::None);
        // The line read back gives the parameters as the program received them.
        const std::vector<std::string> arguments = CommandLineToArgv(details.commandLine);
        ASSERT_FALSE(arguments.empty()) << details.commandLine;
        if (c.parameters.empty()) {
            EXPECT_TRUE(arguments.back().ends_with("BGLComp.exe")) << details.commandLine;
        } else {
            EXPECT_EQ(arguments.back(), c.parameters) << details.commandLine;
        }
        EXPECT_TRUE(p.IsValid());
        EXPECT_EQ(ReadAll(p), c.output) << c.parameters;
        ASSERT_TRUE(Ready(p.EndNotifier(), std::chrono::seconds(30))) << c.parameters;
        EXPECT_FALSE(p.IsRunning());
        EXPECT_EQ(p.ExitCode(), c.exitCode) << c.parameters;
    }
}

TEST_F(ShellContract, TheWorkingFolderIsTheOneGiven)
{
    // A source named without a folder is found in the working folder.
    folder.WriteFile(folder.In("Travail\\Tour.xml"), "ok");
    Process p;
    LaunchDetails details;
    ASSERT_TRUE(IsStarted(ShellExecuteCaptured(program, "Tour.xml", work, show::Hide, p, details)));
    EXPECT_EQ(ReadAll(p), "Compilation de Tour.xml : OK\n");
    ASSERT_TRUE(Ready(p.EndNotifier(), std::chrono::seconds(30)));
    EXPECT_EQ(p.ExitCode(), 0);
    EXPECT_NE(folder.ReadFile(folder.In("Travail\\Tour.bgl")).find("argc=1\nargument=Tour.xml\n"), std::string::npos);
}

TEST_F(ShellContract, TerminateEndsAProgramThatHangs)
{
    folder.WriteFile(folder.In("Travail\\Attente.xml"), "<attente/>");
    // Captured, so that nothing it starts (Wine's server) holds the tests' own output.
    Process p;
    LaunchDetails details;
    ASSERT_TRUE(IsStarted(ShellExecuteCaptured(program, "Attente.xml", work, show::Hide, p, details)));
    EXPECT_FALSE(Ready(p.EndNotifier(), std::chrono::milliseconds(300)));
    EXPECT_TRUE(p.IsRunning());
    EXPECT_EQ(p.ExitCode(), -1);
    const auto before = std::chrono::steady_clock::now();
    p.Terminate();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    EXPECT_FALSE(p.IsRunning());
    EXPECT_TRUE(Ready(p.EndNotifier(), std::chrono::milliseconds(0)));
    EXPECT_GT(p.ExitCode(), 0);
}

TEST_F(ShellContract, WhatCannotStartGivesTheShellsCode)
{
    folder.WriteFile(folder.In("Outils\\Texte.exe"), "ceci n'est pas un programme\n");
    struct {
        std::string program;
        std::string directory;
        ShellResult expected;
        LaunchProblem problem;
    } cases[] = {
        {folder.In("Outils\\Absent.exe"), work, shell::FileNotFound, LaunchProblem::None},
        {folder.In("Nulle part\\BGLComp.exe"), work, shell::PathNotFound, LaunchProblem::None},
        {program, folder.In("Nulle part"), shell::PathNotFound, LaunchProblem::None},
        {folder.In("Outils\\Texte.exe"), work, shell::NoAssociation, LaunchProblem::NotAProgram},
    };
    for (const auto& c : cases) {
        Process p;
        LaunchDetails details;
        EXPECT_EQ(ShellExecuteCaptured(c.program, "Tour.xml", c.directory, show::Hide, p, details), c.expected)
            << c.program << " in " << c.directory;
        EXPECT_EQ(details.problem, c.problem) << c.program;
        // A program that is not there is named as it was asked for.
        if (c.problem == LaunchProblem::None && c.directory == work) {
            EXPECT_EQ(CommandLineToArgv(details.commandLine), (std::vector<std::string>{c.program, "Tour.xml"}))
                << details.commandLine;
        }
        EXPECT_FALSE(p.IsValid());
        EXPECT_EQ(p.EndNotifier(), NoWaitable);
        EXPECT_EQ(p.Output(), NoWaitable);
        Process q;
        EXPECT_EQ(ShellExecuteProcess(c.program, "Tour.xml", c.directory, show::Hide, q), c.expected) << c.program;
        EXPECT_FALSE(q.IsValid());
    }
}

} // namespace
