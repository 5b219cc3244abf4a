/*
 * Checks the disk side of the profile writer and reader against scratch drive folders. It covers
 * where a bare name or a drive-letter name lands, which modes and links survive a rewrite, and
 * which Windows error code each refused or failing write returns. After a failure the old file and
 * the folder listing must be unchanged. A FaultyIo passed as the last argument makes chosen system
 * calls fail. Forked children drive the lock tests, where concurrent writers must lose no key and
 * a reader must never meet a half-written file. The helpers above the tests read modes, list
 * folders, make a reaped pid and run a callback as another user when the tests run as root.
 */
#include "platform/Profile.h"

#include "platform/WinError.h"
#include "support/FaultyIo.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::GetPrivateProfileString;
using platform::ProfileFilePath;
using platform::WritePrivateProfileString;
using testsupport::FaultyIo;
using testsupport::ReadAll;
using testsupport::ScopedEnv;
using testsupport::TempDrives;
using testsupport::WriteAll;
namespace err = platform::err;

// A bare name with no folder, so the profile functions place it in the configuration folder; the
// tests that write it then check drives.SettingsFile().
constexpr const char* Ini = "Tavren.ini";

// Masks off the file-type bits, so the result compares directly with octal literals such as 0644
// (setuid, setgid and sticky bits included). A failed stat is recorded as a test failure without
// stopping the test, and the zeroed struct then yields 0.
mode_t ModeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Collects bare names, not paths, into a sorted set, so two listings compare equal whatever order
// the directory returns. It does not descend into subfolders; the tests use it to show that a
// write left no extra file behind.
std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The pid of a process that has ended (and been reaped).
pid_t GonePid()
{
    // The child exits at once and waitpid reaps it, so the returned pid names no running process,
    // which the temporary-file test needs to build names of a dead writer.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// Runs `write` as a user who is not the owner of what the test leaves in the way: in a
// child turned into "nobody" when the tests run as root (root opens any file), else
// here. Returns what `write` returned, or -1 when the child could not run it.
constexpr uid_t Nobody = 65534;
int AsWriter(const std::function<int()>& write)
{
    if (::geteuid() != 0)
        return write();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Supplementary groups and the gid are dropped before the uid, because once the process is
        // no longer root it can no longer change them. Any failure exits with 255, which the
        // parent turns into -1.
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(255);
        ::_exit(std::min(write(), 254));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal, or one that exited with 255, gives -1. For example, a write
    // returning 3 exits with 3 and AsWriter returns 3.
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

TEST(ProfileDisk, BareNameLivesInTheConfigFolderMadeWhenMissing)
{
    TempDrives drives;
    // Three levels of folders that do not exist yet, so both the path computation and the later
    // creation of the whole chain are exercised.
    const fs::path config = drives.Base() / "deep" / "er" / "config";
    ScopedEnv xdg("XDG_CONFIG_HOME", config.string());
    EXPECT_EQ(ProfileFilePath(Ini), (config / Ini).string());

    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", Ini), "DEF");
    // A read that finds nothing returns the default without making the config folder.
    EXPECT_FALSE(fs::exists(config)) << "a read creates nothing";

    // The first write creates every missing folder of the chain and writes CRLF line endings.
    ASSERT_EQ(WritePrivateProfileString("S", "k", "v", Ini), platform::err::Success);
    EXPECT_EQ(ReadAll(config / Ini), "[S]\r\nk=v\r\n");
    // Only the last folder of the chain is checked to be private to its owner.
    EXPECT_EQ(ModeOf(config), 0700u);
}

TEST(ProfileDisk, ConfigFolderFollowsTheBaseDirectoryRules)
{
    TempDrives drives;
    const std::string home = (drives.Base() / "home").string();
    // Absolute XDG values are used as given; an unset, empty or relative value falls back to
    // .config under the home path, which these expectations place below the scratch base.
    static const struct {
        std::optional<std::string> xdg;
        std::string folder;
    } cases[] = {
        {"/elsewhere/cfg", "/elsewhere/cfg"},
        {std::nullopt, home + "/.config"},
        {"", home + "/.config"},
        {"relative/cfg", home + "/.config"}, // a relative value is ignored
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(ProfileFilePath(Ini), c.folder + "/" + Ini) << c.xdg.value_or("(unset)");
    }
    // A drive-letter name does not depend on XDG: it maps into the folder standing for drive C,
    // and the folder and file names keep their case.
    EXPECT_EQ(ProfileFilePath("C:\\Scn\\Regl.ini"), (drives.Root('c') / "Scn" / "Regl.ini").string());
}

TEST(ProfileDisk, NamesWithAFolderAreWritten)
{
    TempDrives drives;
    drives.MakeDir("D:\\Scn");
    ASSERT_EQ(WritePrivateProfileString("S", "k", "v", "D:\\Scn\\Regl.ini"), platform::err::Success);
    EXPECT_EQ(drives.ReadFile("D:\\Scn\\Regl.ini"), "[S]\r\nk=v\r\n");
    // A name with a folder is written where it points, and no settings file appears in the config
    // folder.
    EXPECT_FALSE(fs::exists(drives.SettingsFile()));
}

TEST(ProfileDisk, PermissionsKeptNewFilesFollowTheUmask)
{
    TempDrives drives;
    // With umask 022 a new file gets 0666 & ~022 = 0644, so the created file follows the umask
    // rather than a fixed mode.
    const mode_t old = ::umask(022);
    ASSERT_EQ(WritePrivateProfileString("S", "k", "1", Ini), platform::err::Success);
    EXPECT_EQ(ModeOf(drives.SettingsFile()), 0644u);
    ::umask(old);

    // Once the file exists, each rewrite keeps whatever mode it had, even 0666 or 0604, although
    // the write replaces the file by a rename.
    for (mode_t mode : {0600u, 0640u, 0604u, 0666u}) {
        fs::permissions(drives.SettingsFile(), static_cast<fs::perms>(mode));
        ASSERT_EQ(WritePrivateProfileString("S", "k", std::to_string(mode), Ini), platform::err::Success);
        EXPECT_EQ(ModeOf(drives.SettingsFile()), mode);
    }
}

TEST(ProfileDisk, LinksAreKeptAndTheirTargetWritten)
{
    TempDrives drives;
    const fs::path dotfiles = drives.Base() / "dotfiles";
    WriteAll(dotfiles / "Tavren.ini", "[S]\r\nk=1\r\n");
    // The settings file becomes a relative link into a dotfiles folder, the way such folders are
    // often linked in.
    fs::create_symlink("../dotfiles/Tavren.ini", drives.SettingsFile());

    // The write must go through the link to its target, not replace the link with a regular file.
    ASSERT_EQ(WritePrivateProfileString("S", "k", "2", Ini), platform::err::Success);
    EXPECT_TRUE(fs::is_symlink(drives.SettingsFile()));
    EXPECT_EQ(ReadAll(dotfiles / "Tavren.ini"), "[S]\r\nk=2\r\n");

    // A link whose target is not there yet: the target is created.
    fs::remove(dotfiles / "Tavren.ini");
    ASSERT_EQ(WritePrivateProfileString("S", "k", "3", Ini), platform::err::Success);
    EXPECT_TRUE(fs::is_symlink(drives.SettingsFile()));
    EXPECT_EQ(ReadAll(dotfiles / "Tavren.ini"), "[S]\r\nk=3\r\n");
}

TEST(ProfileDisk, FailuresGiveTheWindowsCodeAndTouchNothing)
{
    TempDrives drives;
    drives.AddDriveWithoutMedium('e');
    WriteAll(drives.Base() / "plainfile", "x");
    ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt); // each row sets its own

    // Each row pairs a name, or an XDG folder relative to the base, with its expected Windows
    // code. Under plainfile the config folder cannot be made, because plainfile is a regular file,
    // so the bare name gets PathNotFound. An empty name gets AccessDenied.
    static const struct {
        const char* why;
        std::string xdg;
        std::string name;
        platform::WinError code;
    } cases[] = {
        {"settings folder under a file", "plainfile/config", Ini, err::PathNotFound},
        {"missing folder", "config", "C:\\Nope\\Regl.ini", err::PathNotFound},
        {"file where a folder is expected", "config", "C:\\Regl.ini\\x.ini", err::PathNotFound},
        {"no such drive", "config", "Q:\\Regl.ini", err::PathNotFound},
        {"drive without medium", "config", "E:\\Regl.ini", err::NotReady},
        {"network name", "config", "\\\\server\\share\\Regl.ini", err::InvalidName},
        {"empty name", "config", "", err::AccessDenied},
    };
    // Written before the snapshot, so the listing includes it and every row can check that its
    // content is unchanged, including the row that uses it as a folder.
    drives.WriteFile("C:\\Regl.ini", "[S]\r\nk=old\r\n");
    const auto before = Listing(drives.Base());
    for (const auto& c : cases) {
        ScopedEnv rowXdg("XDG_CONFIG_HOME", (drives.Base() / c.xdg).string());
        EXPECT_EQ(failures::AsWindowsReports(WritePrivateProfileString("S", "k", "new", c.name)), c.code) << c.why;
        // The listing covers only the top level of the base, so this shows no folder such as
        // config or plainfile/config was created there.
        EXPECT_EQ(Listing(drives.Base()), before) << c.why;
        EXPECT_EQ(ReadAll(drives.Base() / "plainfile"), "x") << c.why;
        EXPECT_EQ(drives.ReadFile("C:\\Regl.ini"), "[S]\r\nk=old\r\n") << c.why;
    }
}

TEST(ProfileDisk, AFolderOfThatNameIsRefusedAndKept)
{
    TempDrives drives;
    // A folder holding a file sits where the settings file would go.
    WriteAll(drives.SettingsFile() / "inside.txt", "keep");
    EXPECT_EQ(WritePrivateProfileString("S", "k", "v", Ini), err::AccessDenied);
    EXPECT_TRUE(fs::is_directory(drives.SettingsFile()));
    EXPECT_EQ(ReadAll(drives.SettingsFile() / "inside.txt"), "keep");
    // Only that folder remains: the refusal comes before any lock or temporary file is made,
    // unlike a successful write, which leaves Tavren.ini.lock.
    EXPECT_EQ(Listing(drives.ConfigDir()), std::set<std::string>{Ini});
}

// Values and names that would change the file's structure rather than one value
// (a path may hold a line break on this system) are refused, the file untouched.
TEST(ProfileDisk, StructureChangingArgumentsAreRefused)
{
    using namespace std::string_literals;
    // Newlines, '=' in a key and a leading '[' in a key would each add lines or sections. Empty or
    // blank names could not be found again, since names are trimmed when read. The last row holds
    // a lone high byte that does not form a UTF-8 sequence.
    static const struct {
        const char* why;
        std::string section;
        std::string key;
        std::string value;
    } cases[] = {
        {"value opening a section", "Fichiers", "Dernier", "C:\\a\r\n[Execute]\r\nCompile=1"},
        {"LF in the value", "S", "k", "a\nb"},
        {"CR in the value", "S", "k", "a\rb"},
        {"NUL in the value", "S", "k", "a\0b"s},
        {"line break in the key", "S", "k\nx", "v"},
        {"line break in the section", "S]\r\n[T", "k", "v"},
        {"'=' in the key", "S", "a=b", "v"},
        {"key opening a section", "S", "[T]", "v"},
        {"empty section", "", "k", "v"},
        {"blank key", "S", "  ", "v"},
        {"value that is not UTF-8", "S", "k", "R\xE9p"},
    };
    TempDrives drives;
    const std::string file = "[S]\r\nk=old\r\n";
    WriteAll(drives.SettingsFile(), file);
    for (const auto& c : cases) {
        // Every row is checked against the same file, so a row that slipped through would change
        // it and also fail every row after it.
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, Ini), err::InvalidParameter) << c.why;
        EXPECT_EQ(ReadAll(drives.SettingsFile()), file) << c.why;
    }
    EXPECT_EQ(Listing(drives.ConfigDir()), std::set<std::string>{Ini}) << "nothing left behind";
}

TEST(ProfileDisk, AFullDiskLeavesTheOldFileWhole)
{
    TempDrives drives;
    ASSERT_EQ(WritePrivateProfileString("S", "k", "old", Ini), platform::err::Success);
    const std::string before = ReadAll(drives.SettingsFile());
    // A successful write leaves the settings file and its lock file, and the lock file stays
    // between writes.
    const std::set<std::string> files = {Ini, std::string(Ini) + ".lock"};

    {
        FaultyIo io;
        // FaultyIo is told the config folder is full at 16 * 1024 bytes, so a 64 * 1024-byte value
        // cannot be written. The failure must come back as DiskFull with the old text whole.
        io.Full(drives.ConfigDir(), 16 * 1024);
        EXPECT_EQ(WritePrivateProfileString("S", "k", std::string(64 * 1024, 'x'), Ini, io), err::DiskFull);
        EXPECT_EQ(ReadAll(drives.SettingsFile()), before);
        EXPECT_EQ(Listing(drives.ConfigDir()), files);
    }
    {
        FaultyIo io;
        io.ReadOnly(drives.ConfigDir());
        EXPECT_EQ(WritePrivateProfileString("S", "k", "new", Ini, io), err::WriteProtect);
        // Reads through the same read-only io still succeed and return the old value.
        EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", Ini, io), "old");
        EXPECT_EQ(Listing(drives.ConfigDir()), files);
    }
    // A settings folder still to be made on a read-only medium.
    FaultyIo io;
    // With the base marked read-only, creating the new config chain fails, and not even its first
    // folder may be left.
    io.ReadOnly(drives.Base());
    ScopedEnv xdg("XDG_CONFIG_HOME", (drives.Base() / "new" / "config").string());
    EXPECT_EQ(WritePrivateProfileString("S", "k", "new", Ini, io), err::WriteProtect);
    EXPECT_FALSE(fs::exists(drives.Base() / "new"));
}

// Whatever call of the write fails, the code is the system's error in Windows terms,
// the old file stays whole and no temporary file is left. The settings file is flushed
// to the disk before it replaces the old one, so a crash right after a write keeps it.
TEST(ProfileDisk, EachFailingStepOfAWriteKeepsTheOldFile)
{
    // Each row makes one call fail with one errno and gives the expected Windows code. EDQUOT maps
    // like ENOSPC to DiskFull, and EIO maps to GenFailure on write, sync, close or rename alike.
    static const testsupport::FaultCase cases[] = {
        {"open refused", FaultyIo::Call::Open, EACCES, err::AccessDenied},
        {"no descriptor left", FaultyIo::Call::Open, EMFILE, err::TooManyOpenFiles},
        {"write on a full disk", FaultyIo::Call::Write, ENOSPC, err::DiskFull},
        {"write over the quota", FaultyIo::Call::Write, EDQUOT, err::DiskFull},
        {"write on a failing disk", FaultyIo::Call::Write, EIO, err::GenFailure},
        {"flush on a failing disk", FaultyIo::Call::Sync, EIO, err::GenFailure},
        {"flush over the quota", FaultyIo::Call::Sync, EDQUOT, err::DiskFull},
        {"close on a network disk", FaultyIo::Call::Close, EIO, err::GenFailure},
        {"rename refused", FaultyIo::Call::Rename, EACCES, err::AccessDenied},
        {"rename on a failing disk", FaultyIo::Call::Rename, EIO, err::GenFailure},
    };
    TempDrives drives;
    const std::string old = "[S]\r\nk=old\r\n";
    WriteAll(drives.SettingsFile(), old);
    // A first real write adds a key and makes the lock file, so each failure is measured against a
    // file written by the code under test.
    ASSERT_EQ(WritePrivateProfileString("S", "Other", "1", Ini), platform::err::Success);
    const std::string before = ReadAll(drives.SettingsFile());
    const std::set<std::string> files = {Ini, std::string(Ini) + ".lock"};
    for (const auto& c : cases) {
        // A fresh FaultyIo for each row, so one row's planned failure does not carry into the
        // next.
        FaultyIo io;
        io.Fail(c.call, c.error);
        EXPECT_EQ(failures::AsWindowsReports(WritePrivateProfileString("S", "k", "new", Ini, io)), c.code) << c.why;
        EXPECT_EQ(ReadAll(drives.SettingsFile()), before) << c.why;
        EXPECT_EQ(Listing(drives.ConfigDir()), files) << c.why;
    }
    FaultyIo io;
    ASSERT_EQ(WritePrivateProfileString("S", "k", "new", Ini, io), platform::err::Success);
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", Ini, io), "new");
    // With no failure set, the io only passes calls through; at least one Sync shows the file was
    // flushed before it replaced the old one.
    EXPECT_GE(io.Count(FaultyIo::Call::Sync), 1);
    EXPECT_EQ(Listing(drives.ConfigDir()), files);
}

// Several programs writing at once: each holds the lock around its read-modify-write,
// so none loses another's keys, and a reader never meets a half-written file.
TEST(ProfileDisk, ProcessesWritingAtOnceKeepEveryKey)
{
    TempDrives drives;
    // A key no child touches; the parent reads it throughout, and any other answer means a read
    // met a partly written file.
    ASSERT_EQ(WritePrivateProfileString("S", "Fixed", "here", Ini), platform::err::Success);
    constexpr int Children = 4;
    constexpr int Keys = 100;
    // Odd keys of every child share section S and even keys go to a section of that child's own,
    // so writers contend on one section and on separate ones. Child 2 key 7 is S/P2K7, and key 8
    // is C2/P2K8.
    auto section = [](int child, int key) { return key % 2 ? "S" : "C" + std::to_string(child); };
    auto name = [](int child, int key) { return "P" + std::to_string(child) + "K" + std::to_string(key); };

    std::vector<pid_t> pids;
    for (int c = 0; c < Children; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child reports through its exit status and leaves with _exit so it never returns into
        // gtest; it exits 0 only if all 100 writes succeeded.
        if (pid == 0) {
            int failures = 0;
            for (int k = 0; k < Keys; ++k)
                failures += WritePrivateProfileString(section(c, k), name(c, k), std::to_string(k), Ini) !=
                            err::Success;
            ::_exit(failures == 0 ? 0 : 1);
        }
        pids.push_back(pid);
    }

    int reads = 0;
    int misses = 0;
    std::vector<int> statuses;
    // Reads the fixed key in a tight loop until every child is reaped. WNOHANG keeps waitpid from
    // blocking, so the reads overlap the writes.
    while (statuses.size() < pids.size()) {
        misses += GetPrivateProfileString("S", "Fixed", "DEF", Ini) != "here";
        ++reads;
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, WNOHANG);
        if (done > 0)
            statuses.push_back(status);
    }
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child's write failed";
    EXPECT_EQ(misses, 0) << "out of " << reads << " reads during the writes";

    // All 4 * 100 = 400 keys must be present with their values after the last writer ends.
    for (int c = 0; c < Children; ++c) {
        for (int k = 0; k < Keys; ++k)
            EXPECT_EQ(GetPrivateProfileString(section(c, k), name(c, k), "lost", Ini), std::to_string(k)) << name(c, k);
    }
    EXPECT_EQ(Listing(drives.ConfigDir()), (std::set<std::string>{Ini, std::string(Ini) + ".lock"}));
}

// Two programs writing as fast as they can: a writer waiting for the lock waits in the
// kernel's queue, so the busier one cannot keep it from the other until it gives up.
TEST(ProfileDisk, TwoProcessesWritingAtFullSpeedBothSucceedEveryWrite)
{
    TempDrives drives;
    constexpr int Keys = 1000;
    std::vector<pid_t> pids;
    for (int c = 0; c < 2; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            // Each writer exits with its failure count, capped at 254 so it fits an exit status.
            for (int k = 0; k < Keys; ++k)
                failures += WritePrivateProfileString("S" + std::to_string(c), "K" + std::to_string(k),
                                                      std::to_string(k), Ini) != err::Success;
            ::_exit(std::min(failures, 254));
        }
        pids.push_back(pid);
    }
    for (const pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "writes that failed in one writer";
    }
    // Spot-checks every 97th key, 0, 97, …, 970, which is 11 keys for each writer.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < Keys; k += 97)
            EXPECT_EQ(GetPrivateProfileString("S" + std::to_string(c), "K" + std::to_string(k), "lost", Ini),
                      std::to_string(k));
}

// A writer that keeps the lock for longer than any write takes: the wait gives up after
// its deadline with the sharing code, and the lock, once released, is free at once.
TEST(ProfileDisk, AWriterGivesUpOnALockHeldForTooLongAndLeavesItFree)
{
    TempDrives drives;
    const std::string lock = (drives.ConfigDir() / (std::string(Ini) + ".lock")).string();
    // The first write makes the lock file that the holder opens next.
    ASSERT_EQ(WritePrivateProfileString("S", "K", "1", Ini), err::Success);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The holder takes an exclusive flock on the lock file, so the writer meets a held lock.
        const int fd = ::open(lock.c_str(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        ::close(ready[1]); // tells the test the lock is held
        ::sleep(13);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte;
    // read returns 0 only at end-of-file, that is once every write end is closed: the parent's is
    // already closed, and the holder closes its own after locking.
    ASSERT_EQ(::read(ready[0], &byte, 1), 0);
    ::close(ready[0]);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", Ini), err::SharingViolation);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The SharingViolation must come only after waiting at least 10 seconds, not at the first
    // failed try.
    EXPECT_GE(waited, std::chrono::seconds(10));
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Once the holder has exited its lock is gone, so the next write succeeds without any wait.
    EXPECT_EQ(WritePrivateProfileString("S", "K", "3", Ini), err::Success);
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", Ini), "3");
}

// A write killed between making its temporary file and renaming it leaves that file
// behind; the next write removes those of writers that are gone, and nothing else.
TEST(ProfileDisk, TemporaryFilesOfGoneWritersAreRemovedByTheNextWrite)
{
    TempDrives drives;
    WriteAll(drives.SettingsFile(), "[S]\r\nk=1\r\n");
    const std::string gone = std::to_string(GonePid());
    const std::string live = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    // Names of the form .Tavren.ini.<pid>.<number>.tmp whose pid no longer runs; the next write
    // removes these.
    const std::set<std::string> stale = {
        ".Tavren.ini." + gone + ".1.tmp",
        ".Tavren.ini." + gone + ".27.tmp",
    };
    const std::set<std::string> kept = {
        ".Tavren.ini." + live + ".1.tmp", // a writer still running
        ".Tavren.ini." + self + ".99.tmp", // this very program
        ".Tavren.ini." + gone + ".x.tmp", // not a name a writer makes
        ".Tavren.ini." + gone + ".tmp",
        ".Other.ini." + gone + ".1.tmp", // another settings file's
        "Tavren.ini." + gone + ".1.tmp",
    };
    for (const auto& name : stale)
        WriteAll(drives.ConfigDir() / name, "[S]\r\nk=half");
    for (const auto& name : kept)
        WriteAll(drives.ConfigDir() / name, "keep");
    const std::string folderName = ".Tavren.ini." + gone + ".2.tmp"; // a folder: not a file a writer made
    fs::create_directory(drives.ConfigDir() / folderName);

    // The first write removes both stale files, while the kept files, the folder, the settings
    // file and the new lock file remain.
    ASSERT_EQ(WritePrivateProfileString("S", "k", "2", Ini), platform::err::Success);
    std::set<std::string> expected = kept;
    expected.insert({Ini, std::string(Ini) + ".lock", folderName});
    EXPECT_EQ(Listing(drives.ConfigDir()), expected);
    // The kept files must also keep their content, not just their names.
    for (const auto& name : kept)
        EXPECT_EQ(ReadAll(drives.ConfigDir() / name), "keep") << name;

    // A write that changes nothing cleans up too.
    WriteAll(drives.ConfigDir() / *stale.begin(), "[S]\r\nk=half");
    ASSERT_EQ(WritePrivateProfileString("S", "k", "2", Ini), platform::err::Success);
    EXPECT_EQ(Listing(drives.ConfigDir()), expected);
}

// Writes still succeed, and still exclude each other, when the lock file cannot be
// opened for writing: left by another user, made read-only, or a folder in its place.
TEST(ProfileDisk, ALockFileThatCannotBeWrittenDoesNotBlockWrites)
{
    // Each row puts a lock file, or a folder, in the lock's place with a mode that stops the
    // writers from opening it for writing. The writers must still succeed and must still exclude
    // one another.
    static const struct {
        const char* why;
        bool folder;
        fs::perms mode;
    } cases[] = {
        {"read-only lock file", false, static_cast<fs::perms>(0444)},
        {"another user's lock file", false, static_cast<fs::perms>(0644)},
        {"lock file nobody may open", false, fs::perms::none},
        {"readable folder in the lock's place", true, static_cast<fs::perms>(0755)},
        {"closed folder in the lock's place", true, static_cast<fs::perms>(0700)},
    };
    for (const auto& c : cases) {
        TempDrives drives;
        // 0711 lets the nobody writers pass through the base into its subfolders without being
        // able to list it.
        fs::permissions(drives.Base(), static_cast<fs::perms>(0711));
        fs::create_directories(drives.ConfigDir());
        WriteAll(drives.SettingsFile(), "[S]\r\nFixed=here\r\n");
        // As root, the writers run as nobody, so the config folder and settings file are handed to
        // nobody while the lock stays root's, making it another user's lock file.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(drives.ConfigDir().c_str(), Nobody, Nobody), 0);
            ASSERT_EQ(::chown(drives.SettingsFile().c_str(), Nobody, Nobody), 0);
        }
        const fs::path lock = drives.SettingsFile().string() + ".lock";
        if (c.folder)
            fs::create_directory(lock);
        else
            WriteAll(lock, "");
        // The mode is set after the content is written, because a mode of none or 0444 would stop
        // WriteAll.
        fs::permissions(lock, c.mode);

        // Three writers at once, each with keys of its own.
        const int failures = AsWriter([] {
            std::vector<pid_t> pids;
            for (int w = 0; w < 3; ++w) {
                const pid_t pid = ::fork();
                if (pid == 0) {
                    int failed = 0;
                    for (int k = 0; k < 20; ++k) {
                        const std::string name = "W" + std::to_string(w) + "K" + std::to_string(k);
                        failed += WritePrivateProfileString("S", name, std::to_string(k), Ini) != err::Success;
                    }
                    ::_exit(failed);
                }
                pids.push_back(pid);
            }
            int failed = 0;
            for (pid_t pid : pids) {
                int status = 0;
                ::waitpid(pid, &status, 0);
                // A writer killed by a signal counts as 100 failures.
                failed += WIFEXITED(status) ? WEXITSTATUS(status) : 100;
            }
            return failed;
        });
        // This also fails when AsWriter returns -1, because the child could not switch to nobody.
        EXPECT_EQ(failures, 0) << c.why;
        // The key that was in the file before must survive every writer's read-modify-write.
        EXPECT_EQ(GetPrivateProfileString("S", "Fixed", "lost", Ini), "here") << c.why;
        int lost = 0;
        for (int w = 0; w < 3; ++w) {
            for (int k = 0; k < 20; ++k) {
                const std::string name = "W" + std::to_string(w) + "K" + std::to_string(k);
                lost += GetPrivateProfileString("S", name, "lost", Ini) != std::to_string(k);
            }
        }
        EXPECT_EQ(lost, 0) << c.why;
        // The writes must have left the lock's kind and mode exactly as the row set them.
        EXPECT_EQ(fs::is_directory(lock), c.folder) << c.why;
        EXPECT_EQ(fs::status(lock).permissions(), c.mode) << c.why;
    }
}

} // namespace
