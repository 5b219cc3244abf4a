// ShellEditAt: the desktop's editor opened at a line, each editor told it in its own way,
// found on a temporary PATH or as the program of the desktop default's entry.
#include "platform/Shell.h"

#include "ShellRecorder.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace platform;
using shelltest::Canonical;
using shelltest::Record;
using shelltest::WaitForRecord;
using shelltest::WriteRecorder;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using Args = std::vector<std::string>;

namespace {

// Each test gets a drive tree holding C:\Scn\Src\Tower.xml, a bin folder that is the whole PATH, a
// records folder where fake tools note how they were run, and a data folder as XDG_DATA_HOME.
// XDG_DATA_DIRS names a folder that does not exist, so no application entry outside the test is
// found.
class EditAtTest : public testing::Test {
protected:
    EditAtTest()
    {
        drives.MakeDir("C:\\Scn\\Src");
        drives.WriteFile("C:\\Scn\\Src\\Tower.xml", "<FSData/>");
    }

    // A fake xdg-mime whose text/plain default is `id`, with its entry running `exec`.
    fs::path DesktopDefault(const std::string& id, const std::string& exec)
    {
        // The fake answers only the exact query "query default text/plain" and fails on any other
        // arguments, so a different call finds no default.
        testsupport::WriteScript(bin.Path() / "xdg-mime",
                                 "[ \"$1 $2 $3\" = 'query default text/plain' ] || exit 1\nprintf '%s\\n' '" + id +
                                     "'\n");
        fs::path file = data.Path() / "applications" / id;
        // The entry also has an action group with its own Exec, and `other` is never recorded, so
        // only the main group's Exec is used.
        testsupport::WriteAll(file, "[Desktop Entry]\nType=Application\nName=Fake\nExec=" + exec +
                                        "\n\n[Desktop Action nouvelle]\nExec=other %F\n");
        return file;
    }
    // Puts a recording program with this name on PATH; its record goes to records/name.
    fs::path Tool(const std::string& name) { return WriteRecorder(bin.Path() / name, records.Path() / name); }
    // Waits for the record, since ShellEditAt only reports that the tool was started.
    Record RecordOf(const std::string& name) { return WaitForRecord(records.Path() / name); }
    bool Ran(const std::string& name) { return fs::exists(records.Path() / name); }
    // Removes the old record, so a record left by an earlier call cannot satisfy the next wait.
    void Forget(const std::string& name) { fs::remove(records.Path() / name); }

    testsupport::TempDrives drives;
    TempDir bin, records, data;
    // Declared after bin, records and data because these initializers read their paths.
    ScopedEnv path{"PATH", bin.Str()};
    ScopedEnv dataHome{"XDG_DATA_HOME", data.Path().string()};
    ScopedEnv dataDirs{"XDG_DATA_DIRS", (data.Path() / "none").string()};
};

struct EditorCase {
    const char* editor;
    Args atLineAndColumn; // line 12, column 5
    Args atLine; // line 12, no column
};

// Each editor of the desktop list, alone on PATH.
const EditorCase kEditors[] = {
    {"gedit", {"+12:5", "Tower.xml"}, {"+12", "Tower.xml"}},
    {"gnome-text-editor", {"+12", "Tower.xml"}, {"+12", "Tower.xml"}},
    {"mousepad", {"+12", "Tower.xml"}, {"+12", "Tower.xml"}},
    {"pluma", {"+12", "Tower.xml"}, {"+12", "Tower.xml"}},
    {"xed", {"+12", "Tower.xml"}, {"+12", "Tower.xml"}},
    {"geany", {"+12", "--column=5", "Tower.xml"}, {"+12", "Tower.xml"}},
    {"kate", {"--line", "12", "--column", "5", "Tower.xml"}, {"--line", "12", "Tower.xml"}},
    {"kwrite", {"--line", "12", "--column", "5", "Tower.xml"}, {"--line", "12", "Tower.xml"}},
    // No known way: the document alone, as "Editer" opens it.
    {"featherpad", {"Tower.xml"}, {"Tower.xml"}},
};

} // namespace

TEST_F(EditAtTest, EachEditorOnPathIsToldTheLineItsOwnWay)
{
    for (const EditorCase& c : kEditors) {
        // Emptying bin leaves only this editor on PATH and no xdg-mime, so there is no desktop
        // default to follow.
        for (const auto& entry : fs::directory_iterator(bin.Path()))
            fs::remove(entry.path());
        Tool(c.editor);
        struct {
            int line, column;
            const Args& expected;
        } calls[] = {{12, 5, c.atLineAndColumn}, {12, 0, c.atLine}, {0, 5, {"Tower.xml"}}, {-3, -1, {"Tower.xml"}}};
        for (const auto& call : calls) {
            Forget(c.editor);
            // The folder is given in Windows form with a trailing backslash; the record's cwd must
            // be its POSIX form, and the document stays a bare name relative to it.
            ASSERT_TRUE(IsStarted(ShellEditAt("Tower.xml", "C:\\Scn\\Src\\", call.line, call.column))) << c.editor;
            const Record r = RecordOf(c.editor);
            ASSERT_TRUE(r.complete) << c.editor << " " << call.line << ":" << call.column;
            EXPECT_EQ(r.args, call.expected) << c.editor << " " << call.line << ":" << call.column;
            EXPECT_EQ(r.cwd, Canonical(drives.Posix("C:\\Scn\\Src"))) << c.editor;
        }
    }
}

TEST_F(EditAtTest, DesktopDefaultThatKnowsLinesIsRunDirectly)
{
    // The folder name has a space and is not on PATH, so only the quoted absolute path in the
    // entry can reach this program.
    const fs::path tools = bin.Path() / "opt" / "Visual Code";
    fs::create_directories(tools);
    const fs::path code = WriteRecorder(tools / "code", records.Path() / "code");
    struct {
        std::string exec;
        std::string recorder;
        Args atLineAndColumn;
        Args atLine;
    } cases[] = {
        {"gedit %U", "gedit", {"+12:5", "Tower.xml"}, {"+12", "Tower.xml"}},
        {"kate -b %U", "kate", {"--line", "12", "--column", "5", "Tower.xml"}, {"--line", "12", "Tower.xml"}},
        {"codium --unity-launch %F", "codium", {"--goto", "Tower.xml:12:5"}, {"--goto", "Tower.xml:12"}},
        {"\"" + code.string() + "\" --unity-launch %F",
         "code",
         {"--goto", "Tower.xml:12:5"},
         {"--goto", "Tower.xml:12"}},
    };
    // gio is on PATH as well, so the check at the end shows known editors are run without it.
    Tool("gio");
    Tool("gedit");
    Tool("kate");
    Tool("codium");
    for (const auto& c : cases) {
        DesktopDefault("fake-edit.desktop", c.exec);
        // Column 5 and then 0, to see both argument forms from each entry.
        for (int column : {5, 0}) {
            Forget(c.recorder);
            ASSERT_TRUE(IsStarted(ShellEditAt("Tower.xml", "C:\\Scn\\Src\\", 12, column))) << c.exec;
            const Record r = RecordOf(c.recorder);
            ASSERT_TRUE(r.complete) << c.exec;
            EXPECT_EQ(r.args, column > 0 ? c.atLineAndColumn : c.atLine) << c.exec;
            EXPECT_EQ(r.cwd, Canonical(drives.Posix("C:\\Scn\\Src"))) << c.exec;
        }
    }
    EXPECT_FALSE(Ran("gio"));
}

TEST_F(EditAtTest, OtherDesktopDefaultsOpenTheDocumentThroughGioAsEditerDoes)
{
    Tool("gio");
    Tool("gedit");
    Tool("featherpad");
    struct {
        const char* exec;
        int line;
    } cases[] = {
        {"featherpad %U", 12}, // an editor with no known way
        {"env LANG=C gedit %U", 12}, // a known editor behind another program
        {"/nowhere/gedit %U", 12}, // a known editor that is not there
        {"gedit-plugins-loader %U", 12},
        {"\"gedit %U", 12}, // no closing quote
        {"%U", 12},
        {"gedit %U", 0}, // no line: as "Editer"
    };
    for (const auto& c : cases) {
        const fs::path entry = DesktopDefault("fake-edit.desktop", c.exec);
        Forget("gio");
        ASSERT_TRUE(IsStarted(ShellEditAt("Tower.xml", "C:\\Scn\\Src\\", c.line, 5))) << c.exec;
        const Record r = RecordOf("gio");
        ASSERT_TRUE(r.complete) << c.exec;
        // gio is given the entry file's path and the bare document name, not the Exec line's
        // program.
        EXPECT_EQ(r.args, (Args{"launch", entry.string(), "Tower.xml"})) << c.exec;
    }
    // Both editors were on PATH, yet neither was run directly.
    EXPECT_FALSE(Ran("gedit"));
    EXPECT_FALSE(Ran("featherpad"));
}

TEST_F(EditAtTest, TheDocumentIsNeverReadAsAnOption)
{
    // The document name starts with "--", which an editor could take for an option.
    drives.WriteFile("C:\\Scn\\Src\\--new-window.xml", "<FSData/>");
    struct {
        const char* editor;
        Args expected;
    } cases[] = {
        {"gedit", {"+12:5", "./--new-window.xml"}},
        {"kate", {"--line", "12", "--column", "5", "./--new-window.xml"}},
        {"codium", {"--goto", "./--new-window.xml:12:5"}},
    };
    for (const auto& c : cases) {
        // bin is emptied between editors, so the previous editor and xdg-mime are gone before this
        // case recreates them.
        for (const auto& entry : fs::directory_iterator(bin.Path()))
            fs::remove(entry.path());
        Tool(c.editor);
        DesktopDefault("fake-edit.desktop", std::string(c.editor) + " %F");
        Forget(c.editor);
        ASSERT_TRUE(IsStarted(ShellEditAt("--new-window.xml", "C:\\Scn\\Src\\", 12, 5))) << c.editor;
        const Record r = RecordOf(c.editor);
        ASSERT_TRUE(r.complete) << c.editor;
        // Each editor gets "./" before the name; for codium it sits inside the --goto argument,
        // before ":12:5".
        EXPECT_EQ(r.args, c.expected) << c.editor;
    }
}

TEST_F(EditAtTest, MissingFolderOrNoEditorGivesTheShellsCode)
{
    // Nothing is on PATH, not even xdg-mime, so no editor is found.
    EXPECT_EQ(ShellEditAt("Tower.xml", "C:\\Scn\\Src\\", 12, 5), shell::FileNotFound);
    Tool("gedit");
    // The folder is missing and gedit is not run, so the folder is checked before any editor is
    // started.
    EXPECT_EQ(ShellEditAt("Tower.xml", "C:\\Nowhere\\", 12, 5), shell::PathNotFound);
    EXPECT_FALSE(Ran("gedit"));
}
