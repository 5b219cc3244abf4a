// The failing disk the other tests put in front of the file calls, against a real small
// file system: the copy, folder creation and the settings writes give the same codes
// and leave the same files on both, so that the tests using the stand-in say what the
// program does on a disk that fills up or turns read-only.
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/WinError.h"
#include "support/FaultyIo.h"
#include "support/SmallTmpfs.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;
using testsupport::FaultyIo;
using testsupport::ReadAll;
using testsupport::ScopedEnv;
using testsupport::TempDrives;
using testsupport::WriteAll;

namespace {

constexpr std::size_t DiskSize = 256 * 1024;

// What a scenario left: its codes, then each file of the disk with its size and, for
// the small ones, its content.
std::string Contents(const fs::path& folder)
{
    std::vector<std::string> lines;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        std::string line = fs::relative(e.path(), folder).string();
        if (e.is_regular_file()) {
            const std::string content = ReadAll(e.path());
            line += " " + std::to_string(content.size()) + (content.size() < 64 ? " " + content : "");
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

std::string Number(WinError code) { return std::to_string(static_cast<int>(code)); }

std::string Copy(const std::string& source, const std::string& destination, CopyMethod method, FileIo& io)
{
    File in, out;
    const WinError open = OpenForSharedRead(source, in, io);
    const WinError create = CreateReplacement(destination, out, io);
    const CopyResult result = CopyFileData(in, out, method);
    const WinError commit = out.Commit();
    return "open " + Number(open) + " create " + Number(create) + " result " +
           std::to_string(static_cast<int>(result)) + " commit " + Number(commit) + "\n";
}

struct Scenario {
    const char* name;
    bool readOnly;
    // Lays out the disk (D:\ and the settings folder on it) before it fills or turns read-only.
    void (*prepare)(const TempDrives&);
    // Runs on the full or read-only disk, through `io`; what it returns is compared.
    std::string (*run)(FileIo& io);
};

void Earlier(const TempDrives& drives)
{
    drives.WriteFile("D:\\Tower.bgl", "earlier");
    drives.WriteFile("C:\\big.bin", std::string(2 * DiskSize, 'b'));
    WritePrivateProfileString("S", "k", "old", "Tavren.ini");
}

const Scenario Scenarios[] = {
    {"copy onto a full disk, each way", false, Earlier,
     [](FileIo& io) {
         std::string out;
         for (CopyMethod m : {CopyMethod::Best, CopyMethod::SendFile, CopyMethod::ReadWrite})
             out += Copy("C:\\big.bin", "D:\\Tower.bgl", m, io);
         return out;
     }},
    {"settings write on a full disk", false, Earlier,
     [](FileIo& io) {
         return Number(WritePrivateProfileString("S", "k", std::string(2 * DiskSize, 'x'), "Tavren.ini", io)) + " " +
                GetPrivateProfileString("S", "k", "DEF", "Tavren.ini", io) + "\n";
     }},
    {"copy, folder and settings on a read-only disk", true, Earlier,
     [](FileIo& io) {
         File f;
         return Copy("C:\\big.bin", "D:\\Tower.bgl", CopyMethod::Best, io) + "always " +
                Number(CreateAlways("D:\\Tower.bgl", f, io)) + " folder " + Number(CreateDirectory("D:\\New", io)) +
                " settings " + Number(WritePrivateProfileString("S", "k", "new", "Tavren.ini", io)) + " " +
                GetPrivateProfileString("S", "k", "DEF", "Tavren.ini", io) + "\n";
     }},
};

TEST(SmallDisk, TheFailingDiskStandInMatchesARealOne)
{
    for (const Scenario& s : Scenarios) {
        std::string real;
        std::string stand;
        for (bool onTmpfs : {true, false}) {
            TempDrives drives;
            const fs::path disk = drives.Root('d');
            ScopedEnv xdg("XDG_CONFIG_HOME", (disk / "config").string());
            auto body = [&] {
                s.prepare(drives);
                std::string out;
                if (onTmpfs) {
                    if (s.readOnly && !testsupport::RemountReadOnly(disk))
                        return std::string("no read-only remount");
                    out = s.run(SystemFileIo());
                } else {
                    FaultyIo io;
                    if (s.readOnly)
                        io.ReadOnly(disk);
                    else
                        io.Full(disk, DiskSize / 2);
                    out = s.run(io);
                }
                return out + Contents(disk);
            };
            if (onTmpfs) {
                std::string why;
                const auto outcome = testsupport::InSmallTmpfs(disk, DiskSize, body, why);
                if (!outcome)
                    GTEST_SKIP() << why;
                real = *outcome;
            } else {
                stand = body();
            }
        }
        EXPECT_EQ(stand, real) << s.name;
    }
}

} // namespace
