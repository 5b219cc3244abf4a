/*
 * Exercises the Windows-style file calls against a temporary set of drive folders: attribute and
 * timestamp queries, folder creation and listing, opening for shared reads, truncating creation,
 * replacements written to a temporary and put in place by Commit, and deletion. Each case spells a
 * Windows path and checks the returned WinError code. It then looks at the POSIX side through the
 * fixture's Posix mapping and the sorted Names listing, to prove what was or was not left on disk.
 * Calls that take a FaultyIo let a drive act as full or write-protected.
 */
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/WinError.h"
#include "support/FaultyIo.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;
using testsupport::ScopedEnv;
using testsupport::TempDrives;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        drives.MakeDir("C:\\Scn\\Src");
        drives.WriteFile("C:\\Scn\\Src\\Tower.xml", "<scenery/>");
        // E: is a drive without a medium, so rows naming E: expect NotReady, while Q:, never
        // added, expects PathNotFound.
        drives.AddDriveWithoutMedium('e');
    }
    // Names in a folder on disk, sorted.
    std::vector<std::string> Names(std::string_view folder) const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(drives.Posix(folder)))
            names.push_back(e.path().filename().string());
        // directory_iterator gives no defined order, so names are sorted bytewise before
        // comparing, which puts uppercase and dot names ahead of lowercase ones.
        std::sort(names.begin(), names.end());
        return names;
    }
    void MakeReadOnly(std::string_view path) const
    {
        // Leaves only the read bits for owner, group and others; the tests expect the ReadOnly
        // attribute and AccessDenied from such files.
        fs::permissions(drives.Posix(path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    TempDrives drives;
};

// TZ set for one test, with the C library told before and after.
class ScopedTimeZone {
public:
    // tzset runs after TZ is set so that mktime and local-time conversions use the new zone.
    explicit ScopedTimeZone(const char* tz) : env_(std::in_place, "TZ", tz) { ::tzset(); }
    // The ScopedEnv sits in an optional so it can be reset here, restoring TZ before tzset; left
    // to member destruction, it would be restored only after tzset, and the C library would keep
    // the test's zone.
    ~ScopedTimeZone()
    {
        env_.reset();
        ::tzset();
    }

private:
    std::optional<ScopedEnv> env_;
};

// Sets both access and modification time, and flags 0 follows a symlink. ASSERT_EQ in this helper
// only returns from the helper, not from the calling test.
void SetMtime(const fs::path& path, std::time_t seconds, long nanoseconds = 0)
{
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Seconds since the epoch for a wall-clock time in the current TZ, with year and month shifted to
// tm's 1900-based and 0-based fields.
std::time_t Local(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime decide whether daylight saving applies, so a June date in the CET zone is
    // taken as +2 hours rather than +1.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Packs a DOS date and time: the date goes in the high 16 bits as (year-1980)*512 + month*32 +
// day, and the time goes in the low 16 bits as hour*2048 + minute*32 + second/2. For 2004-06-15
// 13:45:30 that is 12495 << 16 | 28079. The year field has 7 bits, so 2107 is the last year that
// fits.
std::int32_t Dos(int year, int month, int day, int hour, int minute, int second)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>((year - 1980) * 512 + month * 32 + day) << 16 |
                                     static_cast<std::uint32_t>(hour * 2048 + minute * 32 + second / 2));
}

TEST_F(FilesTest, Attributes)
{
    drives.WriteFile("C:\\Scn\\.hidden", "");
    drives.MakeDir("C:\\Scn\\.cache");
    drives.WriteFile("C:\\Scn\\Locked.bgl", "x");
    MakeReadOnly("C:\\Scn\\Locked.bgl");
    fs::create_directories(drives.Base() / ".dotted");
    // F: is a dosdevices link to a folder whose name starts with a dot, so its root would look
    // hidden if the dot rule applied to roots.
    fs::create_symlink(drives.Base() / ".dotted", drives.Base() / "prefix" / "dosdevices" / "f:");
    // Rows mix letter cases and trailing backslashes that must reach the same entries; a file used
    // as a folder, as in Tower.xml\x, gives PathNotFound rather than FileNotFound.
    static const struct {
        const char* path;
        std::uint32_t attributes;
        WinError error;
    } cases[] = {
        {"C:\\Scn", attr::Directory, err::Success},
        {"F:\\", attr::Directory, err::Success}, // a root is never hidden
        {"C:\\", attr::Directory, err::Success},
        {"c:\\scn\\src\\TOWER.xml", attr::Archive, err::Success},
        {"C:\\Scn\\.hidden", attr::Archive | attr::Hidden, err::Success},
        {"C:\\Scn\\.cache\\", attr::Directory | attr::Hidden, err::Success},
        {"C:\\Scn\\Locked.bgl", attr::Archive | attr::ReadOnly, err::Success},
        {"C:\\Scn\\Missing.xml", attr::Invalid, err::FileNotFound},
        {"C:\\Missing\\x.xml", attr::Invalid, err::PathNotFound},
        {"C:\\Scn\\Src\\Tower.xml\\x", attr::Invalid, err::PathNotFound},
        {"Q:\\x", attr::Invalid, err::PathNotFound},
        {"E:\\x", attr::Invalid, err::NotReady},
        {"C:\\a|b", attr::Invalid, err::InvalidName},
    };
    for (const auto& c : cases) {
        // Seeded with -1 so a call that never writes the error code fails the check even when the
        // attributes match.
        WinError error = static_cast<WinError>(-1);
        EXPECT_EQ(GetFileAttributes(c.path, &error), c.attributes) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

TEST_F(FilesTest, DosTimeStampsInLocalTime)
{
    // Central European rules: +1 hour in winter and +2 from the last Sunday of March to the last
    // Sunday of October, so the expected DOS values depend on local time.
    ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
    const fs::path file = drives.Posix("C:\\Scn\\Src\\Tower.xml");
    // FileAge drops odd seconds, so 31 becomes 30. Times before 1980 or after 2107 give -1 because
    // they do not fit the packed format.
    static const struct {
        int y, mo, d, h, mi, s;
        std::int32_t expected;
    } cases[] = {
        {2004, 6, 15, 13, 45, 31, Dos(2004, 6, 15, 13, 45, 30)}, // two-second steps
        {2004, 1, 2, 3, 4, 5, Dos(2004, 1, 2, 3, 4, 4)},
        {1980, 1, 1, 0, 0, 0, Dos(1980, 1, 1, 0, 0, 0)},
        {2107, 12, 31, 23, 59, 59, Dos(2107, 12, 31, 23, 59, 58)},
        {1979, 12, 31, 23, 59, 59, -1},
        {2108, 1, 1, 0, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SetMtime(file, Local(c.y, c.mo, c.d, c.h, c.mi, c.s));
        EXPECT_EQ(FileAge("C:\\Scn\\Src\\Tower.xml"), c.expected) << c.y << "-" << c.mo << "-" << c.d;
    }
    // Local, not UTC: noon UTC in summer is 14:00 in this zone.
    SetMtime(file, 1087300800); // 2004-06-15 12:00:00 UTC
    EXPECT_EQ(FileAge("c:\\scn\\src\\tower.xml"), Dos(2004, 6, 15, 14, 0, 0));

    // Folders, with or without a trailing backslash, missing files and unknown drives all give -1
    // rather than a time.
    EXPECT_EQ(FileAge("C:\\Scn\\Src"), -1);
    EXPECT_EQ(FileAge("C:\\Scn\\Src\\"), -1);
    EXPECT_EQ(FileAge("C:\\Scn\\Src\\Missing.xml"), -1);
    EXPECT_EQ(FileAge("Q:\\x"), -1);
}

TEST_F(FilesTest, WriteTimeToTheNanosecond)
{
    // 123456789 ns checks that GetLastWriteTime keeps the full nanosecond part, unlike FileAge's
    // two-second steps.
    SetMtime(drives.Posix("C:\\Scn\\Src\\Tower.xml"), 1087300800, 123456789);
    WriteTime t;
    ASSERT_TRUE(GetLastWriteTime("C:\\Scn\\Src\\Tower.xml", t));
    EXPECT_EQ(t, (WriteTime{1087300800, 123456789}));
    // A folder is refused here just as in FileAge.
    EXPECT_FALSE(GetLastWriteTime("C:\\Scn\\Src", t));
    EXPECT_FALSE(GetLastWriteTime("C:\\Scn\\Src\\Missing.xml", t));
}

TEST_F(FilesTest, CreatingFolders)
{
    // Rows run in order, so later rows see folders made by earlier ones; only the last element is
    // created, never its missing parents.
    static const struct {
        const char* path;
        WinError code;
    } cases[] = {
        {"C:\\Scn\\New", err::Success},
        {"C:\\Scn\\Trailing\\", err::Success},
        {"C:\\Scn\\Src", err::AlreadyExists},
        {"C:\\SCN\\SRC", err::AlreadyExists}, // same folder, other case
        {"C:\\Scn\\Src\\Tower.xml", err::AlreadyExists}, // a file of that name
        {"C:\\Scn\\Missing\\New", err::PathNotFound}, // one level only
        {"C:\\Scn\\Src\\Tower.xml\\New", err::PathNotFound},
        {"Q:\\New", err::PathNotFound},
        {"E:\\New", err::NotReady},
        {"C:\\Scn\\a*b", err::InvalidName},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateDirectory(c.path), c.code) << c.path;
    EXPECT_TRUE(fs::is_directory(drives.Posix("C:\\Scn\\New")));
    EXPECT_TRUE(fs::is_directory(drives.Posix("C:\\Scn\\Trailing")));
    EXPECT_FALSE(fs::exists(drives.Posix("C:\\Scn\\Missing")));
    // The listing proves that the failing rows created neither a Missing folder nor anything under
    // Tower.xml.
    EXPECT_EQ(Names("C:\\Scn"), (std::vector<std::string>{"New", "Src", "Trailing"}));
}

TEST_F(FilesTest, ListingAFolder)
{
    drives.MakeDir("C:\\List\\Sub");
    drives.MakeDir("C:\\List\\.hdir");
    drives.WriteFile("C:\\List\\a.xml", "");
    drives.WriteFile("C:\\List\\B.XML", "");
    drives.WriteFile("C:\\List\\.hidden", "");
    drives.WriteFile("C:\\List\\Locked.bgl", "");
    MakeReadOnly("C:\\List\\Locked.bgl");
    fs::create_symlink(drives.Posix("C:\\List\\Sub"), drives.Posix("C:\\List\\ToSub"));
    fs::create_symlink(drives.Posix("C:\\List\\Nothing"), drives.Posix("C:\\List\\Broken"));

    // Orders by name bytewise and reduces FindData to name and attributes, so whole listings
    // compare in one check.
    auto sorted = [](std::vector<FindData> v) {
        std::sort(v.begin(), v.end(), [](const FindData& a, const FindData& b) { return a.name < b.name; });
        std::vector<std::pair<std::string, std::uint32_t>> out;
        for (auto& e : v)
            out.emplace_back(e.name, e.attributes);
        return out;
    };
    const std::uint32_t A = attr::Archive, D = attr::Directory, H = attr::Hidden, R = attr::ReadOnly;
    // The stale entry proves FindFiles replaces the vector's contents instead of appending to
    // them.
    std::vector<FindData> entries{{"stale", 0}};
    ASSERT_EQ(FindFiles("c:\\list", entries), err::Success);
    using Row = std::pair<std::string, std::uint32_t>;
    // Without a mask, Locked.bgl shows no ReadOnly bit. The dangling link Broken is listed as a
    // plain file and the link ToSub as a folder, and no '.' or '..' entries appear.
    EXPECT_EQ(sorted(entries), (std::vector<Row>{{".hdir", D | H},
                                                 {".hidden", A | H},
                                                 {"B.XML", A},
                                                 {"Broken", A},
                                                 {"Locked.bgl", A},
                                                 {"Sub", D},
                                                 {"ToSub", D},
                                                 {"a.xml", A}}));
    // Naming ReadOnly in the mask, with a trailing backslash on the folder, adds R to Locked.bgl
    // and changes nothing else.
    ASSERT_EQ(FindFiles("C:\\List\\", entries, attr::Directory | attr::Hidden | attr::ReadOnly), err::Success);
    EXPECT_EQ(sorted(entries), (std::vector<Row>{{".hdir", D | H},
                                                 {".hidden", A | H},
                                                 {"B.XML", A},
                                                 {"Broken", A},
                                                 {"Locked.bgl", A | R},
                                                 {"Sub", D},
                                                 {"ToSub", D},
                                                 {"a.xml", A}}));
}

TEST_F(FilesTest, ListingFailures)
{
    // Even on failure the output vector must be emptied, as the stale entry checks; naming a file
    // instead of a folder gives err::Directory.
    static const struct {
        const char* path;
        WinError code;
    } cases[] = {
        {"C:\\Scn\\Missing", err::FileNotFound},
        {"C:\\Missing\\Deeper", err::PathNotFound},
        {"C:\\Scn\\Src\\Tower.xml", err::Directory},
        {"Q:\\", err::PathNotFound},
        {"E:\\", err::NotReady},
        {"\\\\server\\share", err::InvalidName},
    };
    for (const auto& c : cases) {
        std::vector<FindData> entries{{"stale", 0}};
        EXPECT_EQ(FindFiles(c.path, entries), c.code) << c.path;
        EXPECT_TRUE(entries.empty()) << c.path;
    }
}

// Reads through a 7-byte buffer, so the 10-byte source takes reads of 7 and 3 bytes before Read
// returns 0. A negative return also ends the loop, and the final check tells end of file apart
// from an error.
std::string ReadAllFrom(File& f)
{
    std::string out;
    char buffer[7];
    long n;
    while ((n = f.Read(buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(n, 0);
    return out;
}

TEST_F(FilesTest, OpeningASource)
{
    File f;
    // Opened under another letter case; after Close the handle reports closed.
    ASSERT_EQ(OpenForSharedRead("c:\\scn\\src\\tower.XML", f), err::Success);
    EXPECT_EQ(ReadAllFrom(f), "<scenery/>");
    EXPECT_EQ(f.Close(), err::Success);
    EXPECT_FALSE(f.IsOpen());

    // A FIFO at the path: a plain open for reading on it could block until a writer appears.
    ASSERT_EQ(::mkfifo(drives.Posix("C:\\Scn\\Pipe").c_str(), 0666), 0);
    static const struct {
        const char* path;
        WinError code;
    } cases[] = {
        {"C:\\Scn\\Src", err::AccessDenied},
        {"C:\\Scn\\Src\\", err::AccessDenied},
        {"C:\\Scn\\Pipe", err::AccessDenied}, // never waits for a writer
        {"C:\\Scn\\Src\\Missing.xml", err::FileNotFound},
        {"C:\\Scn\\Missing\\x.xml", err::PathNotFound},
        {"Q:\\x.xml", err::PathNotFound},
        {"E:\\x.xml", err::NotReady},
    };
    // Each failing open must leave the handle closed.
    for (const auto& c : cases) {
        File g;
        EXPECT_EQ(OpenForSharedRead(c.path, g), c.code) << c.path;
        EXPECT_FALSE(g.IsOpen()) << c.path;
    }
}

TEST_F(FilesTest, ASourceOpenForWritingIsRefused)
{
    const std::string posix = drives.Posix("C:\\Scn\\Src\\Tower.xml").string();
    {
        // A writer held by this same process is enough to refuse the shared read.
        const int writer = ::open(posix.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(writer, 0);
        File f;
        EXPECT_EQ(OpenForSharedRead("C:\\Scn\\Src\\Tower.xml", f), err::SharingViolation);
        EXPECT_FALSE(f.IsOpen());
        ::close(writer);
    }
    // Another process holding it for writing, until told to let go.
    int ready[2], release[2];
    // ready tells the parent that the child holds the file; release keeps the child holding it
    // until the parent has checked.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens the file read-write, reports 'y' or 'n', then blocks on release. _exit skips
    // the test framework's exit handlers in the forked copy.
    if (child == 0) {
        const int fd = ::open(posix.c_str(), O_RDWR);
        char c = fd >= 0 ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    // Blocking on ready makes sure the child's descriptor exists before the check; 'n' means the
    // child could not open the file.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    File f;
    EXPECT_EQ(OpenForSharedRead("C:\\Scn\\Src\\Tower.xml", f), err::SharingViolation);
    (void)!::write(release[1], &c, 1);
    // Releasing and reaping the child removes the only writer before the next open.
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);

    // Once the writers are gone it opens, and a reader elsewhere does not stand in the way.
    const int reader = ::open(posix.c_str(), O_RDONLY);
    // f, refused earlier, is reused here; a descriptor held only for reading does not cause
    // SharingViolation.
    EXPECT_EQ(OpenForSharedRead("C:\\Scn\\Src\\Tower.xml", f), err::Success);
    EXPECT_EQ(ReadAllFrom(f), "<scenery/>");
    ::close(reader);
}

TEST_F(FilesTest, CreateAlwaysEmptiesInPlace)
{
    drives.WriteFile("C:\\Scn\\Tower.bgl", "a much longer earlier content");
    File f;
    // Opened under another case, the existing file is truncated and rewritten under its stored
    // name, so no second entry appears.
    ASSERT_EQ(CreateAlways("c:\\scn\\TOWER.BGL", f), err::Success);
    EXPECT_EQ(f.Write("new", 3), 3);
    EXPECT_EQ(f.Close(), err::Success);
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\Tower.bgl"), "new");
    EXPECT_EQ(Names("C:\\Scn"), (std::vector<std::string>{"Src", "Tower.bgl"}));

    drives.WriteFile("C:\\Scn\\Locked.bgl", "keep");
    MakeReadOnly("C:\\Scn\\Locked.bgl");
    // A trailing backslash names no file and gives InvalidName; the read-only file is refused and
    // keeps its content.
    static const struct {
        const char* path;
        WinError code;
    } cases[] = {
        {"C:\\Scn\\Src", err::AccessDenied},
        {"C:\\Scn\\Locked.bgl", err::AccessDenied},
        {"C:\\Scn\\Missing\\x.bgl", err::PathNotFound},
        {"C:\\Scn\\New\\", err::InvalidName},
        {"E:\\x.bgl", err::NotReady},
    };
    for (const auto& c : cases) {
        File g;
        EXPECT_EQ(CreateAlways(c.path, g), c.code) << c.path;
        EXPECT_FALSE(g.IsOpen()) << c.path;
    }
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\Locked.bgl"), "keep");
}

TEST_F(FilesTest, ReplacementPutInPlaceOnCommit)
{
    // The umask is pinned so the committed file's mode is predictable, and it is restored at the
    // end.
    const mode_t old = ::umask(022);
    drives.WriteFile("C:\\Scn\\Tower.bgl", "a much longer earlier content");
    // The earlier file is 0600, yet after Commit it is 0644: the replacement does not inherit the
    // old mode.
    fs::permissions(drives.Posix("C:\\Scn\\Tower.bgl"), fs::perms::owner_read | fs::perms::owner_write);
    File f;
    ASSERT_EQ(CreateReplacement("c:\\scn\\tower.BGL", f), err::Success);
    EXPECT_EQ(f.Write("new", 3), 3);
    // Until Commit the target keeps its earlier content, because the writes go to a temporary.
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\Tower.bgl"), "a much longer earlier content");
    // Moving a File carries the pending replacement, and the source is left closed.
    File moved(std::move(f));
    EXPECT_FALSE(f.IsOpen());
    // Commit closes the handle and puts the data in place under the stored name, leaving no
    // temporary behind.
    EXPECT_EQ(moved.Commit(), err::Success);
    EXPECT_FALSE(moved.IsOpen());
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\Tower.bgl"), "new");
    EXPECT_EQ(Names("C:\\Scn"), (std::vector<std::string>{"Src", "Tower.bgl"}));
    EXPECT_EQ(fs::status(drives.Posix("C:\\Scn\\Tower.bgl")).permissions() & fs::perms::all, fs::perms(0644));

    // The moved-from f can take a new replacement; a target that did not exist is created, even
    // with no content.
    ASSERT_EQ(CreateReplacement("C:\\Scn\\Fresh.bgl", f), err::Success);
    EXPECT_EQ(f.Write("", 0), 0);
    EXPECT_EQ(f.Commit(), err::Success);
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\Fresh.bgl"), "");
    EXPECT_EQ(Names("C:\\Scn"), (std::vector<std::string>{"Fresh.bgl", "Src", "Tower.bgl"}));
    ::umask(old);
}

TEST_F(FilesTest, ReplacementTakesTheModeOfANewFile)
{
    static const struct {
        mode_t umask;
        fs::perms mode;
    } cases[] = {
        {022, fs::perms(0644)},
        {077, fs::perms(0600)},
        {002, fs::perms(0664)},
        {0, fs::perms(0666)},
    };
    for (const auto& c : cases) {
        // Each row expects 0666 masked by the umask, for example 0666 & ~077 = 0600.
        const mode_t old = ::umask(c.umask);
        File f;
        const WinError created = CreateReplacement("C:\\Scn\\Tower.bgl", f);
        const WinError committed = f.Commit();
        ::umask(old);
        ASSERT_EQ(created, err::Success) << std::oct << c.umask;
        ASSERT_EQ(committed, err::Success) << std::oct << c.umask;
        EXPECT_EQ(fs::status(drives.Posix("C:\\Scn\\Tower.bgl")).permissions() & fs::perms::all, c.mode)
            << std::oct << c.umask;
    }
}

TEST_F(FilesTest, ReplacementsHeldTogetherEachGetTheirOwnTemporary)
{
    // 64 replacements of one target are pending at once, and each needs a distinct temporary name.
    std::vector<File> files(64);
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_EQ(CreateReplacement("C:\\Scn\\Tower.bgl", files[i]), err::Success) << i;
        const std::string content = std::to_string(i);
        ASSERT_EQ(files[i].Write(content.data(), content.size()), static_cast<long>(content.size())) << i;
    }
    EXPECT_EQ(Names("C:\\Scn").size(), files.size() + 1); // Src and one temporary each
    // Commits run in index order, so the last one written, "63", wins and every temporary is used
    // up.
    for (auto& f : files)
        ASSERT_EQ(f.Commit(), err::Success);
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\Tower.bgl"), "63");
    EXPECT_EQ(Names("C:\\Scn"), (std::vector<std::string>{"Src", "Tower.bgl"}));
}

TEST_F(FilesTest, ReplacementGivenUpLeavesTheEarlierFile)
{
    drives.WriteFile("C:\\Scn\\Tower.bgl", "earlier");
    const std::vector<std::string> before = Names("C:\\Scn");
    {
        // Destroying a File without Commit removes its temporary and leaves the earlier file as it
        // was.
        File f;
        ASSERT_EQ(CreateReplacement("C:\\Scn\\Tower.bgl", f), err::Success);
        EXPECT_EQ(f.Write("half", 4), 4);
        EXPECT_EQ(Names("C:\\Scn").size(), before.size() + 1); // the temporary is there meanwhile
    }
    EXPECT_EQ(Names("C:\\Scn"), before);
    {
        File f;
        ASSERT_EQ(CreateReplacement("C:\\Scn\\Tower.bgl", f), err::Success);
        EXPECT_EQ(f.Write("half", 4), 4);
        // Close before Commit gives up the replacement; the final read of "earlier" shows nothing
        // was put in place.
        EXPECT_EQ(f.Close(), err::Success);
        EXPECT_EQ(f.Commit(), err::Success); // nothing left to put in place
    }
    {
        File f, other;
        ASSERT_EQ(CreateReplacement("C:\\Scn\\Tower.bgl", f), err::Success);
        ASSERT_EQ(CreateReplacement("C:\\Scn\\Other.bgl", other), err::Success);
        f = std::move(other); // the first replacement is given up
        EXPECT_EQ(f.Write("x", 1), 1);
        // Commit now applies only to the Other.bgl replacement.
        EXPECT_EQ(f.Commit(), err::Success);
    }
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\Tower.bgl"), "earlier");
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\Other.bgl"), "x");
    EXPECT_EQ(Names("C:\\Scn"), (std::vector<std::string>{"Other.bgl", "Src", "Tower.bgl"}));
}

TEST_F(FilesTest, ReplacementRefusals)
{
    drives.WriteFile("C:\\Scn\\Locked.bgl", "keep");
    MakeReadOnly("C:\\Scn\\Locked.bgl");
    static const struct {
        const char* path;
        WinError code;
    } cases[] = {
        {"C:\\Scn\\Src", err::AccessDenied},
        {"C:\\Scn\\Src\\", err::AccessDenied},
        {"C:\\Scn\\Locked.bgl", err::AccessDenied},
        {"C:\\Scn\\Missing\\x.bgl", err::PathNotFound},
        {"C:\\Scn\\Src\\Tower.xml\\x.bgl", err::PathNotFound},
        {"C:\\Scn\\New\\", err::InvalidName},
        {"Q:\\x.bgl", err::PathNotFound},
        {"E:\\x.bgl", err::NotReady},
    };
    // Refused replacements leave no handle open and, as the final listing shows, no temporary.
    for (const auto& c : cases) {
        File f;
        EXPECT_EQ(CreateReplacement(c.path, f), c.code) << c.path;
        EXPECT_FALSE(f.IsOpen()) << c.path;
    }
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\Locked.bgl"), "keep");
    EXPECT_EQ(Names("C:\\Scn"), (std::vector<std::string>{"Locked.bgl", "Src"}));
}

TEST_F(FilesTest, ReplacementThatCannotBePutInPlace)
{
    File f;
    ASSERT_EQ(CreateReplacement("C:\\Scn\\Tower.bgl", f), err::Success);
    EXPECT_EQ(f.Write("new", 3), 3);
    drives.MakeDir("C:\\Scn\\Tower.bgl\\Inside"); // a folder took the name meanwhile
    // Commit fails, records a code in LastError, closes the handle and removes its temporary,
    // leaving the folder and its contents untouched.
    EXPECT_NE(f.Commit(), err::Success);
    EXPECT_NE(f.LastError(), err::Success);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(Names("C:\\Scn"), (std::vector<std::string>{"Src", "Tower.bgl"}));
    EXPECT_TRUE(fs::is_directory(drives.Posix("C:\\Scn\\Tower.bgl\\Inside")));
}

TEST_F(FilesTest, ReplacingThroughALink)
{
    drives.WriteFile("C:\\Scn\\Real.bgl", "earlier");
    // D:\Tower.bgl is a symlink to a file on C:.
    fs::create_symlink(drives.Posix("C:\\Scn\\Real.bgl"), drives.Posix("D:\\Tower.bgl"));
    File f;
    ASSERT_EQ(CreateReplacement("D:\\Tower.bgl", f), err::Success);
    EXPECT_EQ(f.Write("new", 3), 3);
    ASSERT_EQ(f.Commit(), err::Success);
    // Commit replaces the link's target, not the link itself, and leaves no temporary beside the
    // target.
    EXPECT_TRUE(fs::is_symlink(drives.Posix("D:\\Tower.bgl")));
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\Real.bgl"), "new");
    EXPECT_EQ(Names("C:\\Scn"), (std::vector<std::string>{"Real.bgl", "Src"}));
}

TEST_F(FilesTest, LongNamesStillGetATemporary)
{
    const std::string name = std::string(250, 'e') + ".bgl"; // 254 bytes, the most a name may have
    File f;
    // The target's name already takes 254 bytes, and common file systems refuse names longer than
    // 255, so the temporary's name cannot be much longer than this one.
    ASSERT_EQ(CreateReplacement("C:\\Scn\\" + name, f), err::Success);
    EXPECT_EQ(f.Write("x", 1), 1);
    ASSERT_EQ(f.Commit(), err::Success);
    EXPECT_EQ(drives.ReadFile("C:\\Scn\\" + name), "x");
}

TEST_F(FilesTest, DeletingFiles)
{
    drives.WriteFile("C:\\Scn\\Old.bgl", "x");
    drives.WriteFile("C:\\Scn\\Locked.bgl", "x");
    MakeReadOnly("C:\\Scn\\Locked.bgl");
    // Rows run in order, so the second deletes the file the first just removed and gets
    // FileNotFound. Locked.bgl is refused even though POSIX removal needs only write access to its
    // folder.
    static const struct {
        const char* path;
        WinError code;
    } cases[] = {
        {"c:\\scn\\OLD.BGL", err::Success},          {"C:\\Scn\\Old.bgl", err::FileNotFound},
        {"C:\\Missing\\Old.bgl", err::PathNotFound}, {"C:\\Scn\\Src", err::AccessDenied},
        {"C:\\Scn\\Locked.bgl", err::AccessDenied},  {"E:\\x", err::NotReady},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeleteFile(c.path), c.code) << c.path;
    EXPECT_EQ(Names("C:\\Scn"), (std::vector<std::string>{"Locked.bgl", "Src"}));
}

TEST(File, ClosedHandleRefusesReadsAndWrites)
{
    // A default File is closed: Read and Write give -1 and set LastError, while Close on it
    // succeeds.
    File f;
    char buffer[4];
    EXPECT_EQ(f.Read(buffer, sizeof buffer), -1);
    EXPECT_EQ(f.Write("x", 1), -1);
    EXPECT_NE(f.LastError(), err::Success);
    EXPECT_EQ(f.Close(), err::Success);
}

// A full disk: the write that fails gives the code, and the replacement put in place
// afterwards leaves the earlier file whole with nothing beside it.
TEST_F(FilesTest, FullDiskIsReportedAndTheEarlierFileKept)
{
    testsupport::WriteAll(drives.Root('d') / "Tower.bgl", "earlier");
    testsupport::FaultyIo io;
    // FaultyIo is told D: is full, with a 64 KiB figure; the 256 KiB write below exceeds it.
    io.Full(drives.Root('d'), 64 * 1024);
    File f;
    ASSERT_EQ(CreateReplacement("D:\\Tower.bgl", f, io), err::Success);
    const std::string big(256 * 1024, 'x');
    // The whole Write fails with -1 and DiskFull; no partial count is returned.
    EXPECT_EQ(f.Write(big.data(), big.size()), -1);
    EXPECT_EQ(f.LastError(), err::DiskFull);
    EXPECT_EQ(f.Commit(), err::DiskFull) << "what was written must not replace the earlier file";
    EXPECT_EQ(testsupport::ReadAll(drives.Root('d') / "Tower.bgl"), "earlier");
    EXPECT_EQ(Names("D:\\"), std::vector<std::string>{"Tower.bgl"});
}

TEST_F(FilesTest, ReadOnlyMedium)
{
    testsupport::WriteAll(drives.Root('d') / "Tower.bgl", "earlier");
    testsupport::FaultyIo io;
    // With the drive write-protected through io, each creating call reports WriteProtect, and the
    // file and listing stay as they were.
    io.ReadOnly(drives.Root('d'));
    File f;
    EXPECT_EQ(CreateReplacement("D:\\Tower.bgl", f, io), err::WriteProtect);
    EXPECT_EQ(CreateAlways("D:\\Tower.bgl", f, io), err::WriteProtect);
    EXPECT_EQ(CreateDirectory("D:\\New", io), err::WriteProtect);
    EXPECT_EQ(testsupport::ReadAll(drives.Root('d') / "Tower.bgl"), "earlier");
    EXPECT_EQ(Names("D:\\"), std::vector<std::string>{"Tower.bgl"});
}

} // namespace
