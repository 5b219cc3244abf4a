// ShellEditAt on Windows: Notepad++ found through its App Paths entry or in
// %ProgramFiles%, here a stand-in of our own that writes down how it was started, told
// the line and column its own way.
#include "platform/Shell.h"
#include "platform/win32/SystemApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const wchar_t* const kAppPath = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\notepad++.exe";

struct Lancement {
    int code = 0; // what ShellEditAt returned
    bool complet = false;
    Args args;
    std::string dossier;
};

// The App Paths entry lives in the user's registry, one for the whole Wine prefix, while
// ctest runs each case as a program of its own at the same time as the others: a case
// holds this named mutex from its SetUp to the end of its TearDown, so no other case sets
// or deletes the entry under it.
class NotepadPlusPlusTest : public testing::Test {
protected:
    void SetUp() override
    {
        registre = CreateMutexW(nullptr, FALSE, L"Local\\TavrenNotepadPlusPlusTestAppPath");
        ASSERT_NE(registre, nullptr) << GetLastError();
        const DWORD attente = WaitForSingleObject(registre, INFINITE);
        ASSERT_TRUE(attente == WAIT_OBJECT_0 || attente == WAIT_ABANDONED) << attente;
        possede = true;
        RegDeleteKeyW(HKEY_CURRENT_USER, kAppPath);
        base = fs::temp_directory_path() / ("tavren-npp-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(base);
        fs::create_directories(base / "Src");
        trace = base / "trace.txt";
        SetEnvironmentVariableW(L"TAVREN_EDITEUR_TRACE", trace.wstring().c_str());
        standin = fs::absolute(TAVREN_EDITEUR_STANDIN);
        ASSERT_TRUE(fs::exists(standin)) << standin.string();
    }
    void TearDown() override
    {
        RegDeleteKeyW(HKEY_CURRENT_USER, kAppPath);
        SetEnvironmentVariableW(L"TAVREN_EDITEUR_TRACE", nullptr);
        std::error_code ignore;
        fs::remove_all(base, ignore);
        if (possede)
            ReleaseMutex(registre);
        if (registre)
            CloseHandle(registre);
    }

    // The App Paths entry names `program`, between quotes as installers write it.
    void AppPath(const fs::path& program)
    {
        const std::wstring value = L"\"" + program.wstring() + L"\"";
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kAppPath, nullptr, REG_SZ, value.c_str(),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    Lancement Ouvre(const std::string& document, int line, int column)
    {
        fs::remove(trace);
        Lancement l;
        const std::string folder = (base / "Src").string() + "\\";
        const platform::ShellResult rc = platform::ShellEditAt(document, folder, line, column);
        l.code = static_cast<int>(rc);
        if (!platform::IsStarted(rc))
            return l;
        // Wine's move of the trace into place keeps the file open, with deletion access,
        // until the move returns: until then the C runtime's open, which does not share
        // deletion, fails. So the trace is read again until it opens whole.
        for (int i = 0; i < 3000; ++i) {
            if (Lit(l))
                return l;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return l;
    }

    bool Lit(Lancement& l) const
    {
        std::ifstream in(trace, std::ios::binary);
        if (!in)
            return false;
        l.args.clear();
        std::string ligne;
        while (std::getline(in, ligne)) {
            if (ligne.rfind("cwd=", 0) == 0) {
                l.dossier = ligne.substr(4);
                l.complet = true;
            } else {
                l.args.push_back(ligne);
            }
        }
        return l.complet;
    }

    fs::path base, trace, standin;
    HANDLE registre = nullptr;
    bool possede = false;
};

} // namespace

TEST_F(NotepadPlusPlusTest, TheAppPathsEntryIsToldTheLineAndColumn)
{
    AppPath(standin);
    struct {
        const char* document;
        int line, column;
        Args expected;
    } cases[] = {
        {"Tower.xml", 12, 5, {"-n12", "-c5", "Tower.xml"}},
        {"Tower.xml", 12, 0, {"-n12", "Tower.xml"}},
        {"Tower.xml", 0, 5, {"Tower.xml"}},
        {"Ma Tour.xml", 3, 1, {"-n3", "-c1", "Ma Tour.xml"}},
        {"-multiInst.xml", 12, 5, {"-n12", "-c5", ".\\-multiInst.xml"}},
    };
    for (const auto& c : cases) {
        const Lancement l = Ouvre(c.document, c.line, c.column);
        ASSERT_TRUE(l.complet) << c.document << " (ShellEditAt: " << l.code << ")";
        EXPECT_EQ(l.args, c.expected) << c.document << " " << c.line << ":" << c.column;
        EXPECT_TRUE(fs::equivalent(l.dossier, base / "Src")) << l.dossier;
    }
}

TEST_F(NotepadPlusPlusTest, WithoutAnEntryTheProgramFilesFolderIsLookedIn)
{
    fs::create_directories(base / "Programmes" / "Notepad++");
    fs::copy_file(standin, base / "Programmes" / "Notepad++" / "notepad++.exe");
    wchar_t saved[MAX_PATH] = {};
    const DWORD had = GetEnvironmentVariableW(L"ProgramFiles", saved, MAX_PATH);
    SetEnvironmentVariableW(L"ProgramFiles", (base / "Programmes").wstring().c_str());
    const Lancement l = Ouvre("Tower.xml", 12, 5);
    SetEnvironmentVariableW(L"ProgramFiles", had ? saved : nullptr);
    ASSERT_TRUE(l.complet) << "ShellEditAt: " << l.code;
    EXPECT_EQ(l.args, (Args{"-n12", "-c5", "Tower.xml"}));
}

TEST_F(NotepadPlusPlusTest, AMissingFolderIsPathNotFound)
{
    AppPath(standin);
    EXPECT_EQ(platform::ShellEditAt("Tower.xml", (base / "Nulle part").string() + "\\", 12, 5),
              platform::shell::PathNotFound);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(trace));
}
