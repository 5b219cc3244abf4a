/*
 * Checks the mapping between Windows-style paths and the folders behind each drive letter.
 * GetFullPathName resolves relative, drive-relative and dotted forms against a current folder kept
 * per drive, and SetCurrentDirectory updates that record and moves the process as well.
 * ToPosixPath looks each element up without regard to case, and FromPosixPath goes back by finding
 * the drive whose root holds a path. Both refuse names Windows cannot take, and failures leave
 * output strings untouched.
 */
#include "platform/Paths.h"
#include "platform/WinError.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Process working directory, or an empty string if getcwd fails.
std::string Cwd()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

// Drives C: and D:, with D: last in "D:\Dest\Sub" and C: current in "C:\Scn\Src".
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        drives.MakeDir("C:\\Scn\\Src");
        drives.MakeDir("D:\\Dest\\Sub");
        drives.WriteFile("C:\\Scn\\Src\\Tower.xml", "<x/>");
        // D: is entered first so it keeps its own folder after C: becomes current.
        ASSERT_EQ(SetCurrentDirectory("D:\\Dest\\Sub"), err::Success);
        ASSERT_EQ(SetCurrentDirectory("C:\\Scn\\Src"), err::Success);
    }
    std::string Real(char letter, const std::string& rest = "") const
    {
        // canonical resolves links in the temporary base, so the result compares equal with
        // getcwd, which returns resolved paths.
        return fs::canonical(drives.Root(letter)).string() + rest;
    }
    testsupport::TempDrives drives;
};

TEST_F(PathsTest, FullPathExpansion)
{
    // A trailing run of dots and blanks is dropped from the last element only: "C:\a\..." ends as
    // "C:\a\", while the inner "Scn." keeps its dot.
    static const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\Scn\\Src\\Tower.xml", "C:\\Scn\\Src\\Tower.xml"},
        {"c:/scn/src/", "C:\\scn\\src\\"}, // both separators, case as typed
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        {"C:\\a\\\\b", "C:\\a\\b"},
        {"C:\\..\\..\\x", "C:\\x"}, // ".." stops at the root
        {"C:\\a\\..", "C:\\"},
        {"C:\\a\\b\\..\\", "C:\\a\\"},
        {"C:\\", "C:\\"},
        {"x:\\A", "X:\\A"}, // any letter, present or not
        {"Tower.xml", "C:\\Scn\\Src\\Tower.xml"}, // against the current folder
        {"..\\Dest", "C:\\Scn\\Dest"},
        {".", "C:\\Scn\\Src"},
        {".\\", "C:\\Scn\\Src\\"},
        {"\\Other", "C:\\Other"}, // against the current drive's root
        {"/Other/", "C:\\Other\\"},
        {"\\", "C:\\"},
        {"D:x.bgl", "D:\\Dest\\Sub\\x.bgl"}, // against D:'s own current folder
        {"d:", "D:\\Dest\\Sub"},
        {"D:..", "D:\\Dest"},
        {"D:..\\..\\..\\y", "D:\\y"},
        {"C:", "C:\\Scn\\Src"},
        {"E:name", "E:\\name"}, // a drive never entered: its root
        {"Tower.xml. ", "C:\\Scn\\Src\\Tower.xml"}, // trailing dots and blanks dropped
        {"C:\\Scn.\\Src..", "C:\\Scn.\\Src"}, // ... at the end only
        {"C:\\a\\...", "C:\\a\\"},
        {"C:\\Scène\\Été", "C:\\Scène\\Été"},
    };
    for (const auto& c : cases) {
        std::string full = "unchanged";
        EXPECT_EQ(GetFullPathName(c.in, full), err::Success) << c.in;
        EXPECT_EQ(full, c.out) << c.in;
    }
}

TEST_F(PathsTest, NamesWindowsCannotTake)
{
    // The "a\x1F" "b" split stops the hex escape from taking b as a digit. The std::string form
    // keeps the embedded NUL, which a C string would cut off.
    const std::string cases[] = {
        "",
        "\\\\server\\share",
        "//server/share",
        "\\/x",
        "/\\x",
        "1:\\x",
        "::\\x",
        "\xC3\xA9:\\x",
        "a<b",
        "a>b",
        "a\"b",
        "a|b",
        "a?b",
        "a*b",
        "C:\\a:b",
        "a\tb",
        "a\x1F"
        "b",
        std::string("a\0b", 3),
    };
    for (const auto& c : cases) {
        std::string full = "unchanged";
        EXPECT_EQ(GetFullPathName(c, full), err::InvalidName) << c;
        // On failure the output string keeps its earlier value, and ToPosixPath refuses the same
        // names.
        EXPECT_EQ(full, "unchanged") << c;
        std::string posix;
        EXPECT_EQ(ToPosixPath(c, posix), err::InvalidName) << c;
    }
}

// Names as stored on disk, one element each: those that would reach another file (or
// none) once put in a Windows path.
TEST(Paths, NamesOnDiskThatAWindowsPathCanHold)
{
    // DEL (0x7F) is accepted while lower control bytes such as \n are not. Names ending in a dot
    // or blank, empty names and bytes that are not valid UTF-8 are refused.
    const struct {
        std::string name;
        bool holds;
    } cases[] = {
        {"Tower.xml", true},
        {"Tour Eiffel (v2).xml", true},
        {"\xC3\xA9t\xC3\xA9.xml", true},
        {".hidden", true},
        {"a.b.c", true},
        {"x' y.xml", true},
        {"x' \\\"y.xml", false},
        {"a\\b", false},
        {"a:b", false},
        {"a*b", false},
        {"a?b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"a\nb", false},
        {"a\x7F"
         "b",
         true},
        {std::string("a\0b", 3), false},
        {"ends.", false},
        {"ends ", false},
        {"", false},
        {"caf\xE9", false}, // Windows-1252 bytes, not UTF-8
        {"\xC3", false}, // a cut UTF-8 sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWindowsName(c.name), c.holds) << c.name;
}

TEST(Paths, FileNameAndFolderParts)
{
    // The folder part keeps its trailing backslash or drive colon, so folder plus name rebuilds
    // the path; only '\' and the drive colon split.
    static const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"C:\\Scn\\Src\\Tower.xml", "Tower.xml", "C:\\Scn\\Src\\"},
        {"C:\\Scn\\", "", "C:\\Scn\\"},
        {"C:Tower.xml", "Tower.xml", "C:"},
        {"C:\\a/b.xml", "a/b.xml", "C:\\"}, // '/' does not separate here
        {"Tower.xml", "Tower.xml", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    }
}

TEST_F(PathsTest, EnteringAFolderMovesDriveAndProcess)
{
    EXPECT_EQ(GetCurrentDirectory(), "C:\\Scn\\Src");
    EXPECT_EQ(Cwd(), Real('c', "/Scn/Src"));
    EXPECT_EQ(GetDriveCurrentDirectory('d'), "D:\\Dest\\Sub");

    // Entered in another letter case: kept that way, while the process goes to the
    // folder on disk.
    ASSERT_EQ(SetCurrentDirectory("d:\\dest\\"), err::Success);
    EXPECT_EQ(GetCurrentDirectory(), "D:\\dest");
    EXPECT_EQ(GetDriveCurrentDirectory('D'), "D:\\dest");
    EXPECT_EQ(GetDriveCurrentDirectory('C'), "C:\\Scn\\Src");
    EXPECT_EQ(Cwd(), Real('d', "/Dest"));

    // A drive-relative name goes back to that drive's own folder.
    ASSERT_EQ(SetCurrentDirectory("C:"), err::Success);
    // "C:" alone returns to C:'s remembered folder rather than its root.
    EXPECT_EQ(GetCurrentDirectory(), "C:\\Scn\\Src");
    ASSERT_EQ(SetCurrentDirectory("C:\\"), err::Success);
    EXPECT_EQ(GetCurrentDirectory(), "C:\\");
    EXPECT_EQ(Cwd(), Real('c'));
}

TEST_F(PathsTest, FoldersThatCannotBeEntered)
{
    drives.AddDriveWithoutMedium('e');
    static const struct {
        const char* path;
        WinError code;
    } cases[] = {
        {"C:\\Scn\\Missing", err::FileNotFound},
        {"C:\\Missing\\Sub", err::PathNotFound},
        {"C:\\Scn\\Src\\Tower.xml", err::Directory},
        {"C:\\Scn\\Src\\Tower.xml\\Sub", err::PathNotFound},
        {"Q:\\", err::PathNotFound},
        {"E:\\", err::NotReady},
        {"\\\\server\\share", err::InvalidName},
        {"1:\\x", err::InvalidName},
    };
    // After each refusal, both the recorded current folder and the process working directory stay
    // in C:\Scn\Src.
    for (const auto& c : cases) {
        EXPECT_EQ(SetCurrentDirectory(c.path), c.code) << c.path;
        EXPECT_EQ(GetCurrentDirectory(), "C:\\Scn\\Src") << c.path;
        EXPECT_EQ(Cwd(), Real('c', "/Scn/Src")) << c.path;
    }
}

TEST_F(PathsTest, RefusedFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root enters folders without search permission";
    drives.MakeDir("C:\\Locked\\In");
    // With no permissions on C:\Locked, its subfolder cannot be searched into.
    fs::permissions(drives.Posix("C:\\Locked"), fs::perms::none);
    EXPECT_EQ(SetCurrentDirectory("C:\\Locked\\In"), err::AccessDenied);
    EXPECT_EQ(GetCurrentDirectory(), "C:\\Scn\\Src");
}

TEST_F(PathsTest, ResetTakesTheWorkingDirectory)
{
    fs::current_path(drives.Root('d') / "Dest");
    // The current folder is taken from the process working directory, and the other drives go back
    // to their roots.
    ResetCurrentDirectories();
    EXPECT_EQ(GetCurrentDirectory(), "D:\\Dest");
    EXPECT_EQ(GetDriveCurrentDirectory('C'), "C:\\");

    fs::current_path("/"); // on no drive of this table
    ResetCurrentDirectories();
    // With the working directory on no drive, C: at its root becomes current.
    EXPECT_EQ(GetCurrentDirectory(), "C:\\");
}

TEST_F(PathsTest, PosixTwins)
{
    drives.MakeDir("C:\\École\\Abc");
    drives.MakeDir("C:\\École\\ABC");
    drives.MakeDir("C:\\Same");
    drives.MakeDir("C:\\SAME");
    // Elements are matched without case, non-ASCII included. When several match, the exact
    // spelling wins, then the lowest in byte order: "ABC" comes before "Abc" since 'B' (0x42) is
    // below 'b' (0x62). After the first missing element, the rest is kept as typed.
    static const struct {
        const char* in;
        char drive;
        const char* rest;
    } cases[] = {
        {"C:\\Scn\\Src\\Tower.xml", 'c', "/Scn/Src/Tower.xml"},
        {"c:\\SCN\\src\\tower.XML", 'c', "/Scn/Src/Tower.xml"}, // looked up without case
        {"C:\\scn\\Missing\\New.txt", 'c', "/Scn/Missing/New.txt"}, // missing parts as written
        {"C:\\scn\\missing\\scn", 'c', "/Scn/missing/scn"},
        {"C:\\", 'c', "/"},
        {"C:\\scn\\", 'c', "/Scn/"},
        {"C:\\Scn\\..\\scn\\.\\Src", 'c', "/Scn/Src"},
        {"C:\\ÉCOLE", 'c', "/École"},
        {"C:\\école\\abc", 'c', "/École/ABC"}, // two candidates: byte order
        {"C:\\Same", 'c', "/Same"}, // the exact name first
        {"C:\\same", 'c', "/SAME"},
        {"Tower.xml", 'c', "/Scn/Src/Tower.xml"}, // against the current folder
        {"d:\\dest\\sub", 'd', "/Dest/Sub"},
    };
    for (const auto& c : cases) {
        std::string posix;
        ASSERT_EQ(ToPosixPath(c.in, posix), err::Success) << c.in;
        EXPECT_EQ(posix, Real(c.drive, c.rest)) << c.in;
    }
}

TEST_F(PathsTest, PosixTwinFailures)
{
    drives.AddDriveWithoutMedium('e');
    std::string posix;
    EXPECT_EQ(ToPosixPath("Q:\\x", posix), err::PathNotFound);
    EXPECT_EQ(ToPosixPath("E:\\x", posix), err::NotReady);
    EXPECT_EQ(ToPosixPath("\\\\server\\x", posix), err::InvalidName);
}

TEST_F(PathsTest, WindowsTwins)
{
    // A drive inside another: the longer root wins.
    fs::create_symlink(drives.Root('c') / "Scn", drives.Base() / "prefix" / "dosdevices" / "e:");
    // A second link to C:\Scn checks that a path reached through a link still maps to E:.
    fs::create_symlink(drives.Root('c') / "Scn", drives.Base() / "link");
    // Roots match whole elements: /Scn2 stays on C: while /Scn/Src falls under E:, whose root is
    // longer.
    static const struct {
        std::string in;
        bool ok;
        const char* out;
    } cases[] = {
        {Real('c', "/Scn2"), true, "C:\\Scn2"},
        {Real('c', ""), true, "C:\\"},
        {Real('c', "/"), true, "C:\\"},
        {Real('c', "/x/y/"), true, "C:\\x\\y\\"},
        {Real('c', "/x/./z/../y"), true, "C:\\x\\y"},
        {Real('c', "/Scn/Src"), true, "E:\\Src"},
        {Real('d', "/Dest"), true, "D:\\Dest"},
        {drives.Base().string() + "/link/Src", true, "E:\\Src"}, // reached through a link
        {Real('c', "/a\\b"), false, ""}, // no Windows spelling
        {Real('c', "/a:b"), false, ""},
        {Real('c', "/vieux\xE9/x.xml"), false, ""}, // not UTF-8
        {Real('c', "/x.xml./y"), false, ""}, // Windows drops the dot
        {"/", false, ""},
        {"relative/path", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        std::string windows = "unchanged";
        EXPECT_EQ(FromPosixPath(c.in, windows), c.ok) << c.in;
        EXPECT_EQ(windows, c.ok ? c.out : "unchanged") << c.in;
    }
}

TEST_F(PathsTest, MissingPathCodes)
{
    // A missing last element gives FileNotFound, even with a trailing slash; a missing parent, or
    // a parent that is a file, gives PathNotFound.
    EXPECT_EQ(MissingPathError(Real('c', "/Scn/Nothing")), err::FileNotFound);
    EXPECT_EQ(MissingPathError(Real('c', "/Scn/Nothing/")), err::FileNotFound);
    EXPECT_EQ(MissingPathError(Real('c', "/Nothing/Deeper")), err::PathNotFound);
    EXPECT_EQ(MissingPathError(Real('c', "/Scn/Src/Tower.xml/x")), err::PathNotFound);
}

} // namespace
