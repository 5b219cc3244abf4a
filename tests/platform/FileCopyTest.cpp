// CopyFileData: every byte by each of its ways, from where each handle stands, from
// sources the kernel will not copy, and which side a failure is put on.
#include "platform/Files.h"
#include "platform/WinError.h"
#include "support/FaultyIo.h"
#include "support/TempDrives.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;
using testsupport::FaultyIo;
using testsupport::TempDrives;

namespace {

const struct {
    CopyMethod method;
    const char* name;
} Methods[] = {
    {CopyMethod::Best, "best"},
    {CopyMethod::SendFile, "sendfile"},
    {CopyMethod::ReadWrite, "read and write"},
};

std::string Bytes(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return s;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Copies `source` over `destination` through a replacement; the copy's result, with
// the replacement committed only when the copy says Done.
struct Outcome {
    CopyResult result = CopyResult::Done;
    WinError sourceError = err::Success;
    WinError destinationError = err::Success;
    WinError commit = err::Success;
};

Outcome Copy(const std::string& source, const std::string& destination, CopyMethod method, FileIo& io = SystemFileIo())
{
    File in, out;
    EXPECT_EQ(OpenForSharedRead(source, in, io), err::Success) << source;
    EXPECT_EQ(CreateReplacement(destination, out, io), err::Success) << destination;
    Outcome o;
    o.result = CopyFileData(in, out, method);
    o.sourceError = in.LastError();
    o.destinationError = out.LastError();
    o.commit = out.Commit();
    return o;
}

class FileCopyTest : public ::testing::Test {
protected:
    TempDrives drives;
};

TEST_F(FileCopyTest, EveryByteByEachWay)
{
    const std::size_t sizes[] = {
        0, 1, 511, 512, 513, 8192, CopyBufferSize - 1, CopyBufferSize, CopyBufferSize + 1, 5 * CopyBufferSize + 3};
    for (const auto& m : Methods) {
        for (std::size_t size : sizes) {
            const std::string content = Bytes(size, static_cast<unsigned>(size));
            drives.WriteFile("C:\\s.bin", content);
            drives.WriteFile("D:\\s.bin", Bytes(size + 4096, 3)); // larger, to be replaced
            const Outcome o = Copy("C:\\s.bin", "D:\\s.bin", m.method);
            EXPECT_EQ(o.result, CopyResult::Done) << m.name << " " << size;
            EXPECT_EQ(o.commit, err::Success) << m.name << " " << size;
            const std::string copy = drives.ReadFile("D:\\s.bin");
            EXPECT_EQ(copy.size(), size) << m.name;
            EXPECT_TRUE(copy == content) << m.name << ": content differs at size " << size;
        }
    }
    EXPECT_EQ(Names(drives.Root('d')), std::vector<std::string>{"s.bin"});
}

TEST_F(FileCopyTest, CarriesOnFromWhereEachHandleStands)
{
    const std::string content = Bytes(3 * CopyBufferSize + 17, 5);
    drives.WriteFile("C:\\s.bin", content);
    for (const auto& m : Methods) {
        File in, out;
        ASSERT_EQ(OpenForSharedRead("C:\\s.bin", in), err::Success);
        ASSERT_EQ(CreateReplacement("D:\\s.bin", out), err::Success);
        char skipped[1000];
        ASSERT_EQ(in.Read(skipped, sizeof skipped), 1000);
        ASSERT_EQ(out.Write("head", 4), 4);
        EXPECT_EQ(CopyFileData(in, out, m.method), CopyResult::Done) << m.name;
        EXPECT_EQ(out.Write("tail", 4), 4) << m.name;
        ASSERT_EQ(out.Commit(), err::Success) << m.name;
        EXPECT_TRUE(drives.ReadFile("D:\\s.bin") == "head" + content.substr(1000) + "tail") << m.name;
        EXPECT_EQ(in.Read(skipped, sizeof skipped), 0) << m.name << ": the source is at its end";
    }
}

// /proc's files show no size and live on a file system of their own.
TEST_F(FileCopyTest, SourcesTheKernelWillNotCopy)
{
    fs::create_symlink("/proc", drives.Base() / "prefix" / "dosdevices" / "p:");
    const std::string version = testsupport::ReadAll("/proc/version");
    ASSERT_FALSE(version.empty());
    for (const auto& m : Methods) {
        EXPECT_EQ(Copy("P:\\version", "D:\\version", m.method).result, CopyResult::Done) << m.name;
        EXPECT_EQ(drives.ReadFile("D:\\version"), version) << m.name;
    }
}

// Between two file systems (or for files it cannot handle) the kernel refuses
// copy_file_range, on some systems sendfile too: the copy falls back to the next way
// and still takes every byte.
TEST_F(FileCopyTest, KernelCopiesThatAreRefusedFallBack)
{
    const std::string large = Bytes(3 * CopyBufferSize + 5, 9);
    drives.WriteFile("C:\\s.bin", large);
    static const struct {
        const char* why;
        int copyRange; // errno of copy_file_range, 0 when it works
        int sendFile; // errno of sendfile, 0 when it works
    } cases[] = {
        {"another file system", EXDEV, 0},
        {"no kernel copy at all", EINVAL, EINVAL},
        {"copy_file_range unknown to the kernel", ENOSYS, 0},
    };
    for (const auto& c : cases) {
        for (const auto& m : Methods) {
            FaultyIo io;
            if (c.copyRange)
                io.Fail(FaultyIo::Call::CopyRange, c.copyRange);
            if (c.sendFile)
                io.Fail(FaultyIo::Call::SendFile, c.sendFile);
            const Outcome o = Copy("C:\\s.bin", "D:\\s.bin", m.method, io);
            EXPECT_EQ(o.result, CopyResult::Done) << c.why << ", " << m.name;
            EXPECT_EQ(o.commit, err::Success) << c.why << ", " << m.name;
            EXPECT_TRUE(drives.ReadFile("D:\\s.bin") == large) << c.why << ", " << m.name;
        }
    }
    EXPECT_EQ(Names(drives.Root('d')), std::vector<std::string>{"s.bin"});
}

TEST_F(FileCopyTest, AReadFailureIsTheSourcesAndPutsNothingInPlace)
{
    fs::create_symlink("/proc", drives.Base() / "prefix" / "dosdevices" / "p:");
    drives.WriteFile("D:\\mem", "earlier");
    for (const auto& m : Methods) {
        // Reading /proc/self/mem where nothing is mapped fails with an I/O error.
        const Outcome o = Copy("P:\\self\\mem", "D:\\mem", m.method);
        EXPECT_EQ(o.result, CopyResult::ReadFailed) << m.name;
        // EIO has no Windows twin: it is kept, and reported as the general failure.
        EXPECT_EQ(PosixErrnoOf(o.sourceError), EIO) << m.name;
        EXPECT_EQ(failures::AsWindowsReports(o.sourceError), err::GenFailure) << m.name;
        EXPECT_EQ(o.destinationError, o.sourceError) << m.name;
        EXPECT_EQ(o.commit, o.sourceError) << m.name;
        EXPECT_EQ(drives.ReadFile("D:\\mem"), "earlier") << m.name;
        EXPECT_EQ(Names(drives.Root('d')), std::vector<std::string>{"mem"}) << m.name;
    }
}

// A source on a failing disk: whichever way the bytes were going, the failure is the
// source's, with the code of the system's error, and nothing replaces the earlier file.
TEST_F(FileCopyTest, AFailingSourceDiskPutsNothingInPlace)
{
    static const struct {
        int error;
        WinError code;
    } cases[] = {
        {EIO, err::GenFailure}, {ENXIO, err::NotReady}, // the medium taken out during the copy
    };
    drives.WriteFile("C:\\s.bin", Bytes(2 * CopyBufferSize, 6));
    drives.WriteFile("D:\\s.bin", "earlier");
    for (const auto& c : cases) {
        for (const auto& m : Methods) {
            FaultyIo io;
            io.Fail(FaultyIo::Call::Read, c.error, drives.Root('c'));
            const Outcome o = Copy("C:\\s.bin", "D:\\s.bin", m.method, io);
            EXPECT_EQ(o.result, CopyResult::ReadFailed) << c.error << " " << m.name;
            EXPECT_EQ(failures::AsWindowsReports(o.sourceError), c.code) << c.error << " " << m.name;
            EXPECT_EQ(failures::AsWindowsReports(o.commit), c.code) << c.error << " " << m.name;
            EXPECT_EQ(drives.ReadFile("D:\\s.bin"), "earlier") << c.error << " " << m.name;
            EXPECT_EQ(Names(drives.Root('d')), std::vector<std::string>{"s.bin"}) << c.error << " " << m.name;
        }
    }
}

// A source that changes between its opening and the end of its reading (another program
// writing the .bgl again) must not be put in place as if it were whole.
TEST_F(FileCopyTest, ASourceThatChangesAfterOpeningIsAReadFailure)
{
    const std::string content = Bytes(3 * CopyBufferSize + 11, 4);
    const struct {
        const char* name;
        void (*change)(const fs::path&, const std::string&);
    } changes[] = {
        {"shrunk", [](const fs::path& p, const std::string&) { fs::resize_file(p, CopyBufferSize / 2); }},
        {"grown", [](const fs::path& p, const std::string& c) { fs::resize_file(p, c.size() + 100); }},
        {"emptied", [](const fs::path& p, const std::string&) { fs::resize_file(p, 0); }},
        {"same size, written again",
         [](const fs::path& p, const std::string&) {
             // Another write time, as a rewrite in place gives.
             fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(3));
         }},
    };
    for (const auto& m : Methods) {
        for (const auto& change : changes) {
            drives.WriteFile("C:\\s.bin", content);
            drives.WriteFile("D:\\s.bin", "earlier");
            File in, out;
            ASSERT_EQ(OpenForSharedRead("C:\\s.bin", in), err::Success);
            ASSERT_EQ(CreateReplacement("D:\\s.bin", out), err::Success);
            change.change(drives.Root('c') / "s.bin", content);
            EXPECT_EQ(CopyFileData(in, out, m.method), CopyResult::ReadFailed) << m.name << ", " << change.name;
            EXPECT_EQ(in.LastError(), err::ReadFault) << m.name << ", " << change.name;
            EXPECT_EQ(out.Commit(), err::ReadFault) << m.name << ", " << change.name;
            EXPECT_EQ(drives.ReadFile("D:\\s.bin"), "earlier") << m.name << ", " << change.name;
            EXPECT_EQ(Names(drives.Root('d')), std::vector<std::string>{"s.bin"}) << m.name << ", " << change.name;
        }
    }
}

// A full disk, with the source elsewhere or on the full disk itself (where the kernel
// copies within one file system and meets the full disk first).
TEST_F(FileCopyTest, AFullDiskIsTheDestinationsAndKeepsTheEarlierFile)
{
    drives.WriteFile("D:\\Small\\x.bgl", "earlier");
    drives.WriteFile("D:\\Small\\s.bin", Bytes(600 * 1024, 1));
    drives.WriteFile("C:\\s.bin", Bytes(2 << 20, 2));
    for (const char* source : {"C:\\s.bin", "D:\\Small\\s.bin"}) {
        for (const auto& m : Methods) {
            // Room for part of the copy: the write that reaches the end is cut short,
            // the next one fails.
            FaultyIo io;
            io.Full(drives.Root('d') / "Small", 400 * 1024 + 1);
            const Outcome o = Copy(source, "D:\\Small\\x.bgl", m.method, io);
            EXPECT_EQ(o.result, CopyResult::WriteFailed) << source << " " << m.name;
            EXPECT_EQ(o.sourceError, err::Success) << source << " " << m.name;
            EXPECT_EQ(o.destinationError, err::DiskFull) << source << " " << m.name;
            EXPECT_EQ(o.commit, err::DiskFull) << source << " " << m.name;
            EXPECT_EQ(drives.ReadFile("D:\\Small\\x.bgl"), "earlier") << source << " " << m.name;
            EXPECT_EQ(Names(drives.Root('d') / "Small"), (std::vector<std::string>{"s.bin", "x.bgl"}))
                << source << " " << m.name;
        }
    }
}

// What the system reports only when the new content is put in place (a quota met at
// the close, a rename refused) is Commit's code, and the earlier file stays. The copy
// is not flushed to the disk: the rename alone makes it whole for every reader.
TEST_F(FileCopyTest, FailuresPuttingTheCopyInPlaceKeepTheEarlierFile)
{
    static const testsupport::FaultCase cases[] = {
        {"quota met at the close", FaultyIo::Call::Close, EDQUOT, err::DiskFull},
        {"network disk failing at the close", FaultyIo::Call::Close, EIO, err::GenFailure},
        {"rename refused", FaultyIo::Call::Rename, EACCES, err::AccessDenied},
        {"medium turned read-only", FaultyIo::Call::Rename, EROFS, err::WriteProtect},
    };
    drives.WriteFile("C:\\s.bin", Bytes(100000, 8));
    drives.WriteFile("D:\\s.bin", "earlier");
    for (const auto& c : cases) {
        FaultyIo io;
        io.Fail(c.call, c.error, drives.Root('d'));
        const Outcome o = Copy("C:\\s.bin", "D:\\s.bin", CopyMethod::Best, io);
        EXPECT_EQ(o.result, CopyResult::Done) << c.why;
        EXPECT_EQ(failures::AsWindowsReports(o.commit), c.code) << c.why;
        EXPECT_EQ(drives.ReadFile("D:\\s.bin"), "earlier") << c.why;
        EXPECT_EQ(Names(drives.Root('d')), std::vector<std::string>{"s.bin"}) << c.why;
    }
    FaultyIo io;
    EXPECT_EQ(Copy("C:\\s.bin", "D:\\s.bin", CopyMethod::Best, io).commit, err::Success);
    EXPECT_EQ(io.Count(FaultyIo::Call::Sync), 0);
    EXPECT_TRUE(drives.ReadFile("D:\\s.bin") == Bytes(100000, 8));
}

TEST_F(FileCopyTest, AClosedHandleFailsItsSide)
{
    drives.WriteFile("C:\\s.bin", "content");
    for (const auto& m : Methods) {
        File open, closed, out;
        ASSERT_EQ(OpenForSharedRead("C:\\s.bin", open), err::Success);
        ASSERT_EQ(CreateReplacement("D:\\s.bin", out), err::Success);
        EXPECT_EQ(CopyFileData(closed, out, m.method), CopyResult::ReadFailed) << m.name;
        EXPECT_EQ(closed.LastError(), err::InvalidParameter) << m.name;
        EXPECT_EQ(out.Commit(), err::InvalidParameter) << m.name;
        EXPECT_EQ(CopyFileData(open, closed, m.method), CopyResult::WriteFailed) << m.name;
        EXPECT_EQ(closed.LastError(), err::InvalidParameter) << m.name;
        EXPECT_EQ(open.LastError(), err::Success) << m.name;
    }
    EXPECT_EQ(Names(drives.Root('d')), std::vector<std::string>{});
}

} // namespace
