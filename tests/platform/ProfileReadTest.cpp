/*
 * Checks how GetPrivateProfileString finds a value in settings files of many shapes. A fixture
 * writes the given text as the settings file and reads one key back, with DEF as the usual
 * default. The cases cover names matched without regard to case or surrounding blanks, quote
 * stripping, the first duplicate winning, line endings, encodings and the 2047-character value
 * limit. Others check how defaults are handled and that failing reads fall back to the default
 * instead of failing or blocking.
 */
#include "platform/Profile.h"

#include "ProfileTestText.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

using namespace std::string_literals;
using platform::GetPrivateProfileString;
using testsupport::TempDrives;
using testsupport::Utf16;
using testsupport::WriteAll;

constexpr const char* Ini = "Tavren.ini";

// Each test gets its own TempDrives, and Read overwrites the settings file before every read, so
// no table row sees another row's text.
class ProfileRead : public testing::Test {
protected:
    std::string Read(const std::string& file, std::string_view section, std::string_view key,
                     std::string_view def = "DEF")
    {
        WriteAll(drives_.SettingsFile(), file);
        return GetPrivateProfileString(section, key, def, Ini);
    }
    TempDrives drives_;
};

TEST_F(ProfileRead, FindsValuesAsWindowsDoes)
{
    // Names match without regard to case, including accented letters. A value loses its
    // surrounding blanks and then one matching pair of quotes. A NUL ends a section name or a
    // value. Text in Windows-1252 or UTF-16 is read as characters, and a UTF-16 file with an odd
    // byte count is not treated as UTF-16.
    static const struct {
        const char* why;
        std::string file;
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"plain", "[S]\r\nk=v\r\n", "S", "k", "v"},
        {"names without case", "[Dossiers]\r\nBGLComp=C:\\Comp\r\n", "dossiers", "BglComp", "C:\\Comp"},
        {"accented names without case", "[Été]\r\nClé=1\r\n", "ÉTÉ", "CLÉ", "1"},
        {"blanks around names in the file", "  [ S ]  \r\n\t k \t=v\r\n", "S", "k", "v"},
        {"blanks around asked names", "[S]\r\nk=v\r\n", " S ", "\tk ", "v"},
        {"blanks around the value", "[S]\r\nk= \t v w \t \r\n", "S", "k", "v w"},
        {"DOS end-of-file mark is a blank", "[S]\r\nk=v\x1A", "S", "k", "v"},
        {"double quotes dropped", "[S]\r\nk=\"C:\\Scn\\\"\r\n", "S", "k", "C:\\Scn\\"},
        {"single quotes dropped", "[S]\r\nk='v'\r\n", "S", "k", "v"},
        {"blanks inside quotes kept", "[S]\r\nk= \"  v  \" \r\n", "S", "k", "  v  "},
        {"one pair only", "[S]\r\nk=\"\"v\"\"\r\n", "S", "k", "\"v\""},
        {"empty quotes", "[S]\r\nk=\"\"\r\n", "S", "k", ""},
        {"lone quote", "[S]\r\nk=\"\r\n", "S", "k", "\""},
        {"unmatched quote", "[S]\r\nk=\"v\r\n", "S", "k", "\"v"},
        {"mismatched quotes", "[S]\r\nk=\"v'\r\n", "S", "k", "\"v'"},
        {"quotes inside kept", "[S]\r\nk=a\"b\"c\r\n", "S", "k", "a\"b\"c"},
        {"empty value is not the default", "[S]\r\nk=\r\n", "S", "k", ""},
        {"blank value is empty", "[S]\r\nk=   \r\n", "S", "k", ""},
        {"'=' inside the value", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        {"blank inside a key name", "[S]\r\nmy key=v\r\n", "S", "my key", "v"},
        {"missing key", "[S]\r\nk=v\r\n", "S", "x", "DEF"},
        {"missing section", "[S]\r\nk=v\r\n", "T", "k", "DEF"},
        {"key of another section", "[S]\r\nk=v\r\n[T]\r\n", "T", "k", "DEF"},
        {"key before any section", "k=v\r\n[S]\r\n", "S", "k", "DEF"},
        {"line without '=' is no key", "[S]\r\nk\r\n", "S", "k", "DEF"},
        {"line without '=' skipped", "[S]\r\nk\r\nk=v\r\n", "S", "k", "v"},
        {"first duplicated key wins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
        {"first duplicated section wins", "[S]\r\nk=1\r\n[s]\r\nk=2\r\n", "S", "k", "1"},
        {"only the first duplicated section", "[S]\r\na=1\r\n[S]\r\nk=2\r\n", "S", "k", "DEF"},
        {"text after the header", "[S] ; old\r\nk=v\r\n", "S", "k", "v"},
        {"empty section header", "[]\r\nk=v\r\n[S]\r\nk=w\r\n", "S", "k", "w"},
        {"'[' without ']' opens no section", "[S]\r\nk=1\r\n[T\r\nj=2\r\n", "S", "j", "2"},
        {"... and is not the section it would name", "[S]\r\n[T\r\nk=2\r\n", "T", "k", "DEF"},
        {"NUL ends a section name", "[S\0junk]\r\nk=v\r\n"s, "S", "k", "v"},
        {"blanks before the NUL dropped", "[ S \0]\r\nk=v\r\n"s, "s", "k", "v"},
        {"LF endings", "[S]\nk=v\n", "S", "k", "v"},
        {"CR endings", "[S]\rk=v\r[T]\rk=w\r", "T", "k", "w"},
        {"mixed endings", "[S]\nx=1\r\n[T]\rk=w\n", "T", "k", "w"},
        {"no final line break", "[S]\r\nk=v", "S", "k", "v"},
        {"byte-order mark", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", "v"},
        {"Windows-1252 file", "[S]\r\nk=C:\\R\xE9p\r\n", "S", "k", "C:\\Rép"},
        {"Windows-1252 names", "[\xC9t\xE9]\r\ncl\xE9=1\r\n", "été", "CLÉ", "1"},
        {"UTF-16 file", Utf16(u"[Été]\r\nk=Dépôt 𝄞\r\n"), "été", "K", "Dépôt 𝄞"},
        {"UTF-16 cut short is no UTF-16", Utf16(u"[S]\r\nk=v\r\n") + "\n", "S", "k", "DEF"},
        {"NUL ends the value", "[S]\r\nk=ab\0cd\r\n"s, "S", "k", "ab"},
        {"binary garbage around", "\0\x01\xFF\xFE\r\n[S]\r\n\x80\x81=\0\r\nk=v\r\n\xC3"s, "S", "k", "v"},
        {"empty file", "", "S", "k", "DEF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.file, c.section, c.key), c.expected) << c.why;
}

TEST_F(ProfileRead, ValuesStopAt2047Characters)
{
    const std::string as(3000, 'a');
    // es holds 3000 two-byte é characters, so keeping 2047 characters keeps 2 * 2047 = 4094 bytes.
    std::string es;
    for (int i = 0; i < 3000; ++i)
        es += "é";
    // The limit counts characters, not bytes: 2046 a's followed by two three-byte € signs keep
    // exactly one €, never part of one. The quoted row shows that the quotes come off before the
    // cut; cutting first would leave the opening quote and drop the closing one.
    static const struct {
        const char* why;
        std::string value;
        std::string expected;
    } cases[] = {
        {"short", "abc", "abc"},
        {"exactly at the limit", std::string(2047, 'a'), std::string(2047, 'a')},
        {"ASCII beyond", as, as.substr(0, 2047)},
        {"two-byte characters", es, es.substr(0, 2 * 2047)},
        {"cut between characters", std::string(2046, 'a') + "€€", std::string(2046, 'a') + "€"},
        {"quotes dropped before the cut", "\"" + as + "\"", as.substr(0, 2047)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read("[S]\r\nk=" + c.value + "\r\n", "S", "k"), c.expected) << c.why;
}

TEST_F(ProfileRead, DefaultLosesTrailingSpacesThenOnePairOfQuotes)
{
    // Only trailing spaces are dropped, not tabs, as the tab row shows. After that, one pair of
    // matching quotes is dropped only when they then sit at both ends, so leading blanks keep the
    // quotes.
    static const struct {
        std::string def;
        std::string expected;
    } cases[] = {
        {"C:\\", "C:\\"},
        {"default  ", "default"},
        {"one two  ", "one two"},
        {"  lead", "  lead"},
        {"", ""},
        {"\n", "\n"}, // callers use a line break to tell a missing key apart
        {std::string(3000, 'x'), std::string(2047, 'x')},
        {"\"C:\\Scn\\\"", "C:\\Scn\\"},
        {"'single'", "single"},
        {"\"spaces after\"  ", "spaces after"},
        {"  \"blanks before\"", "  \"blanks before\""},
        {"\"tab after\"\t", "\"tab after\"\t"},
        {"\"\"", ""},
        {"\"", "\""},
        {"\"\"two\"\"", "\"two\""},
        {"\"mismatched'", "\"mismatched'"},
        {"\"" + std::string(3000, 'x') + "\"", std::string(2047, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read("[S]\r\n", "S", "k", c.def), c.expected) << testing::PrintToString(c.def);
}

TEST_F(ProfileRead, EmptyNamesGiveTheDefault)
{
    // The file has an empty section name and empty keys, yet an empty or blank asked name never
    // matches them.
    const std::string file = "[]\r\n=v\r\n[S]\r\n=w\r\n";
    EXPECT_EQ(Read(file, "", "k"), "DEF");
    EXPECT_EQ(Read(file, "S", ""), "DEF");
    EXPECT_EQ(Read(file, "  ", "  "), "DEF");
}

TEST_F(ProfileRead, ReadsNeverFail)
{
    // No file at all, and no folder for it.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", Ini), "DEF");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", ""), "DEF");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", "C:\\Nowhere\\x.ini"), "DEF");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", "Q:\\x.ini"), "DEF");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", "\\\\server\\share\\x.ini"), "DEF");

    // A folder of that name.
    std::filesystem::create_directories(drives_.SettingsFile());
    // A folder in the file's place is read as no file.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", Ini), "DEF");
    std::filesystem::remove(drives_.SettingsFile());

    // A pipe of that name, with no writer: the read must not wait for one.
    ASSERT_EQ(mkfifo(drives_.SettingsFile().c_str(), 0600), 0);
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", Ini), "DEF");
}

TEST_F(ProfileRead, HugeLinesAreReadThrough)
{
    const std::string big(10 * 1024 * 1024, '\xA7'); // Windows-1252 '§'
    std::string limit;
    // limit holds ProfileValueMax UTF-8 § characters, the result expected when the 10 MiB value
    // line is cut.
    for (std::size_t i = 0; i < platform::ProfileValueMax; ++i)
        limit += "§";
    // A 10 MiB line before the section is skipped, and the key after it is still found.
    EXPECT_EQ(Read(big + "\r\n[S]\r\nk=v\r\n", "S", "k"), "v");
    EXPECT_EQ(Read("[S]\r\nk=" + big, "S", "k"), limit);
}

TEST_F(ProfileRead, NamesWithAFolderAreWindowsPaths)
{
    drives_.WriteFile("D:\\Scn\\Regl.ini", "[S]\r\nk=on d\r\n");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", "D:\\Scn\\Regl.ini"), "on d");
    // A lowercase drive letter, forward slashes and a different case in the folder and file names
    // still find the same file.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", "d:/scn/regl.INI"), "on d");
    // A file that does not exist in an existing folder gives the default.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", "D:\\Scn\\Other.ini"), "DEF");
}

} // namespace
