// Telling programs apart by their first bytes, and finding Wine's loaders.
#include "platform/ProgramFormat.h"
#include "platform/Wine.h"
#include "support/TempDrives.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::PeHeader;
namespace fs = std::filesystem;

namespace {

// Builds a zero-filled buffer with "MZ" first and `offset` stored little-endian at 0x3c, so `size`
// must be at least 0x40. The signature and the two-byte machine field are written only if all six
// bytes fit, which lets cases point past the end. The cast keeps the check from wrapping: with
// 32-bit arithmetic 0xfffffffc + 6 would be 2 and pass, whereas as a 64-bit size_t it is
// 0x100000002 and fails against 0x100.
std::string WithPeAt(std::uint32_t offset, std::string_view signature, unsigned machine, std::size_t size)
{
    std::string bytes(size, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (int i = 0; i < 4; ++i)
        bytes[0x3c + i] = static_cast<char>(offset >> (8 * i));
    if (static_cast<std::size_t>(offset) + 6 <= size) {
        bytes.replace(offset, signature.size(), signature);
        bytes[offset + 4] = static_cast<char>(machine & 0xff);
        bytes[offset + 5] = static_cast<char>(machine >> 8);
    }
    return bytes;
}

TEST(ProgramFormatTest, FirstBytesTellTheKind)
{
    const std::string pe("PE\0\0", 4);
    static const struct {
        const char* name;
        std::string head;
        ProgramFormat expected;
    } cases[] = {
        {"empty", "", ProgramFormat::Other},
        {"text", "<scenery/>", ProgramFormat::Other},
        {"ELF",
         std::string("\x7f"
                     "ELF\x01\x01",
                     6),
         ProgramFormat::Elf},
        {"script", "#!/bin/sh\n", ProgramFormat::Script},
        {"MZ alone", "MZ", ProgramFormat::Dos},
        {"DOS header, no PE", std::string(0x40, 'M'), ProgramFormat::Other},
        {"i386", PeHeader(0x14c), ProgramFormat::Windows32},
        {"x86-64", PeHeader(0x8664), ProgramFormat::Windows64},
        {"ARM64", PeHeader(0xaa64), ProgramFormat::WindowsOther},
        {"PE far in the file", WithPeAt(0x2000, pe, 0x14c, 0x2010), ProgramFormat::Windows32},
        {"PE offset past the end", WithPeAt(0x2000, pe, 0x14c, 0x100), ProgramFormat::Dos},
        {"PE offset inside the DOS header", WithPeAt(0x10, pe, 0x14c, 0x100), ProgramFormat::Dos},
        {"machine field cut off", WithPeAt(0x7c, pe, 0x14c, 0x80), ProgramFormat::Dos},
        {"huge offset", WithPeAt(0xfffffffc, pe, 0x14c, 0x100), ProgramFormat::Dos},
        {"wrong signature", WithPeAt(0x40, std::string("NE\0\0", 4), 0x14c, 0x80), ProgramFormat::Dos},
        {"PE past the part read", WithPeAt(ProgramHeadSize, pe, 0x14c, ProgramHeadSize + 8), ProgramFormat::Dos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFormatOf(c.head), c.expected) << c.name;
}

TEST(ProgramFormatTest, FilesAreReadFromDisk)
{
    testsupport::TempDir dir;
    testsupport::WriteAll(dir.Path() / "w32.exe", PeHeader(0x14c));
    EXPECT_EQ(ProgramFormatOfFile((dir.Path() / "w32.exe").c_str()), ProgramFormat::Windows32);
    // Relies on /bin/true being an ELF program on the test machine.
    EXPECT_EQ(ProgramFormatOfFile("/bin/true"), ProgramFormat::Elf);
    EXPECT_EQ(ProgramFormatOfFile((dir.Path() / "absent.exe").c_str()), ProgramFormat::Other);
    // A missing file and a folder both give Other rather than an error.
    EXPECT_EQ(ProgramFormatOfFile(dir.Str().c_str()), ProgramFormat::Other) << "a folder";
}

// An executable file that starts like an ELF program of the given class but cannot run.
void FakeElf(const fs::path& path, char elfClass)
{
    // Magic, class byte and 59 zeros make 64 bytes; owner_all makes it executable for its owner
    // only, so it looks runnable but is no real program.
    testsupport::WriteAll(path, std::string("\x7f"
                                            "ELF",
                                            4) +
                                    elfClass + std::string(59, '\0'));
    fs::permissions(path, fs::perms::owner_all);
}

TEST(WineLookupTest, LoadersAreFoundBesideTheLauncher)
{
    // Made canonical so copy_file copies the program itself, not a link to it.
    const fs::path trueProgram = fs::canonical("/bin/true");
    static const struct {
        const char* name;
        const char* launcher; // relative to the fake installation; "" for none
        bool debianLoaders; // lib/wine/wine (32, refused here: not a real program) and lib/wine/wine64
        bool wine64Beside; // bin/wine64, a real 64-bit program
        bool expect32, expect64, refused32;
    } cases[] = {
        {"no Wine", "", false, false, false, false, false},
        {"Debian, both loaders", "bin/wine", true, false, true, true, true},
        {"a launcher alone", "bin/wine", false, false, false, false, false},
        {"Wine's own build, 64-bit beside", "bin/wine", false, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir root;
        // bin exists even with no launcher, so in "no Wine" PATH names an empty folder.
        fs::create_directories(root.Path() / "bin");
        if (*c.launcher)
            testsupport::WriteScript(root.Path() / c.launcher, "exit 0\n");
        if (c.debianLoaders) {
            fs::create_directories(root.Path() / "lib/wine");
            FakeElf(root.Path() / "lib/wine/wine", 1);
            fs::copy_file(trueProgram, root.Path() / "lib/wine/wine64");
        }
        if (c.wine64Beside)
            fs::copy_file(trueProgram, root.Path() / "bin/wine64");
        // PATH is only the fake bin, so FindWine cannot reach a Wine installed on the machine.
        testsupport::ScopedEnv path("PATH", (root.Path() / "bin").string());

        const WineInstall wine = FindWine();
        EXPECT_EQ(wine.launcher.empty(), !*c.launcher);
        EXPECT_EQ(!wine.loader32.empty(), c.expect32) << wine.loader32;
        EXPECT_EQ(!wine.loader64.empty(), c.expect64) << wine.loader64;
        // In the Debian case the 32-bit loader is found but refused, which is why expect32 is
        // false there while refused32 is true.
        EXPECT_EQ(wine.loader32Refused, c.refused32);
    }
}

} // namespace
