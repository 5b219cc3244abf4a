// A write changes the reading of its own key only: whatever the file held and however
// it was encoded, every other key reads exactly as before.
#include "platform/Profile.h"

#include "ProfileTestText.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using testsupport::ReadAll;
using testsupport::TempDrives;
using testsupport::Utf16;
using testsupport::WriteAll;

// The settings file is named only by this string; every read and write here expects it to reach
// the file that drives.SettingsFile() points at.
constexpr const char* Ini = "Tavren.ini";
// A stored value can never equal this default, so a key that reads back as it is absent, not
// empty, and the before and after vectors catch a key appearing or vanishing.
constexpr const char* Missing = "\n"; // no value can hold a line break

using Names = std::vector<std::pair<std::string, std::string>>;

// Reads each name in the given order, so the result lines up index for index with `names` and two
// calls can be compared element by element.
std::vector<std::string> ReadEach(const Names& names)
{
    std::vector<std::string> values;
    for (const auto& [section, key] : names)
        values.push_back(GetPrivateProfileString(section, key, Missing, Ini));
    return values;
}

TEST(ProfileStability, OtherKeysReadAsBeforeWhateverTheStartingFile)
{
    // Each case gives the starting bytes, the one key to write and the keys that must read the
    // same; `why` is only for failure messages.
    static const struct {
        const char* why;
        std::string file;
        const char* section;
        const char* key;
        std::string value;
        Names others;
    } cases[] = {
        {"Windows-1252 whose new bytes would be valid UTF-8",
         "[S]\r\nA=\xC3\xA9\r\nB=\xE9\r\n",
         "S",
         "B",
         "x",
         {{"S", "A"}}},
        {"Windows-1252 whose written value would pair with its neighbours",
         "[S]\r\nA=\xE9\r\nB=1\r\n",
         "S",
         "A",
         "Ã©",
         {{"S", "B"}}},
        {"Windows-1252 left with ASCII only", "[S]\r\nA=1\r\nB=\xE9\r\n", "S", "B", "x", {{"S", "A"}}},
        {"Windows-1252 with bytes the code page leaves undefined",
         "[\xC9t\xE9]\r\nz=\x81\x8D\x8F\x90\x9D\r\n",
         "été",
         "k",
         "ça",
         {{"été", "z"}}},
        {"Windows-1252 given a character it cannot hold", "[S]\r\nz=\xE9\x80\r\n", "S", "k", "Łódź", {{"S", "z"}}},
        {"UTF-16 mark before bytes that are no UTF-16, made even by the write",
         "\xFF\xFE\r\n[S]\r\nk=1\r\n;",
         "S",
         "j",
         "2",
         {{"S", "k"}}},
        {"UTF-16 mark before bytes that are no UTF-16, kept odd",
         "\xFF\xFE\r\n[S]\r\nk=1\r\n;",
         "S",
         "j",
         "22",
         {{"S", "k"}}},
        {"UTF-16", Utf16(u"[S]\r\nk=Dépôt\r\n"), "S", "j", "𝄞", {{"S", "k"}}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[S]\r\nk=é\r\n", "S", "j", "v", {{"S", "k"}}},
        {"UTF-8 mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "2", {{"S", "j"}}},
        {"a '[' line without ']' before the key",
         "[A]\r\nx=1\r\n[B\r\ny=2\r\n",
         "B",
         "y",
         "3",
         {{"A", "x"}, {"A", "y"}, {"B", "x"}}},
        {"duplicated sections and keys",
         "[S]\r\nk=1\r\nk=2\r\n[s]\r\nj=3\r\n",
         "S",
         "j",
         "4",
         {{"S", "k"}, {"s", "K"}}},
        {"a new key after a last line without a break", "[S]\rk=1", "S", "j", "2", {{"S", "k"}}},
        {"NUL bytes and a section name cut by one",
         "\0\r\n[S\0x]\r\nk=a\0b\r\n"s,
         "S",
         "j",
         "v",
         {{"S", "k"}, {"S", "x"}}},
    };
    for (const auto& c : cases) {
        // A fresh TempDrives for each case, so no file from an earlier case is read by this one.
        TempDrives drives;
        WriteAll(drives.SettingsFile(), c.file);
        // The baseline is read through the same parser before any write, so the check is on
        // decoded text, not on the file's bytes, which may legitimately change encoding.
        const std::vector<std::string> before = ReadEach(c.others);

        // ASSERT leaves the whole test on failure, so a failed write also skips every later case.
        ASSERT_EQ(WritePrivateProfileString(c.section, c.key, c.value, Ini), platform::err::Success) << c.why;
        EXPECT_EQ(ReadEach(c.others), before) << c.why;
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, Missing, Ini), c.value) << c.why;

        // And the file stays stable: the next write, of another key, changes nothing either.
        ASSERT_EQ(WritePrivateProfileString("Autre", "Cle", "1", Ini), platform::err::Success) << c.why;
        // A second write to a section no case reads shows the file read back after the first write
        // is parsed the same way again, not just once.
        EXPECT_EQ(ReadEach(c.others), before) << c.why;
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, Missing, Ini), c.value) << c.why;
    }
}

// A Windows-1252 file whose first value happens to be valid UTF-8: written back as UTF-8
// holding the same text.
TEST(ProfileStability, AWindows1252FileThatWouldReadAsUtf8IsStoredAsUtf8)
{
    TempDrives drives;
    // The value of B is not valid UTF-8, so the file reads as Windows-1252 and A's two bytes read
    // as two characters.
    WriteAll(drives.SettingsFile(), "[S]\r\nA=\xC3\xA9\r\nB=\xE9\r\n");
    ASSERT_EQ(WritePrivateProfileString("S", "B", "x", Ini), platform::err::Success);
    // Once B no longer holds that byte, the file is stored as UTF-8 with each of A's two
    // characters encoded on its own, so A still reads as the same two characters.
    EXPECT_EQ(ReadAll(drives.SettingsFile()), "[S]\r\nA=Ã©\r\nB=x\r\n");
}

// A file that can keep its encoding keeps it, bytes included.
TEST(ProfileStability, Windows1252StaysWhereItReadsTheSame)
{
    TempDrives drives;
    // Both values are single bytes, and the file holds no bytes that would read differently.
    WriteAll(drives.SettingsFile(), "[S]\r\nA=\xE9\r\nB=\xE8\r\n");
    ASSERT_EQ(WritePrivateProfileString("S", "B", "à", Ini), platform::err::Success);
    // The new value fits the code page, so B is stored as one byte and A's byte is left as it was.
    EXPECT_EQ(ReadAll(drives.SettingsFile()), "[S]\r\nA=\xE9\r\nB=\xE0\r\n");
}

} // namespace
