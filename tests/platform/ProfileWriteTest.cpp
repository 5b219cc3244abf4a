/*
 * Checks the exact bytes WritePrivateProfileString leaves in the settings file, and what
 * GetPrivateProfileString then returns. A table of starting files and single writes requires that
 * only the target key's line changes, while line-break style, encoding, byte-order mark,
 * unparsable lines, NUL bytes and duplicated sections or keys are kept. A second table writes
 * values to one key of one file and reads each back to pin trimming, quote stripping and a length
 * cap. A last test writes one run's settings key by key and compares the whole resulting file, so
 * section order and in-place replacement are checked together.
 */
#include "platform/Profile.h"

#include "ProfileTestText.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using testsupport::ReadAll;
using testsupport::TempDrives;
using testsupport::Utf16;
using testsupport::WriteAll;

constexpr const char* Ini = "Tavren.ini";

TEST(ProfileWrite, ChangesOnlyTheKeysOwnLine)
{
    // `before` empty means no file exists at the start; `after` is the complete expected file,
    // byte for byte.
    static const struct {
        const char* why;
        std::string before;
        const char* section;
        const char* key;
        std::string value;
        std::string after;
    } cases[] = {
        {"new file", "", "Fichiers", "Dernier", "C:\\Scn\\Tower.xml", "[Fichiers]\r\nDernier=C:\\Scn\\Tower.xml\r\n"},
        {"value replaced, all else kept", "; mine\r\n[A]\r\nx=1\r\n\r\n[S]\r\nk=old\r\nz=2\r\n", "S", "k", "new",
         "; mine\r\n[A]\r\nx=1\r\n\r\n[S]\r\nk=new\r\nz=2\r\n"},
        {"key spelling and blanks before the value kept", "[S]\r\n  Key = old  \r\n", "s", "KEY", "new",
         "[S]\r\n  Key = new\r\n"},
        {"one name for two spellings", "[Dossiers]\r\nBglComp=C:\\\r\n", "Dossiers", "BGLComp", "D:\\Comp",
         "[Dossiers]\r\nBglComp=D:\\Comp\r\n"},
        {"empty value", "[S]\r\nk=old\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
        {"new key after the section's last key", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "k", "v",
         "[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n"},
        {"new key in an empty section", "[A]\r\n[B]\r\n", "a", "k", "v", "[A]\r\nk=v\r\n[B]\r\n"},
        {"new key after a last line without a break", "[A]\r\nx=1", "A", "k", "v", "[A]\r\nx=1\r\nk=v\r\n"},
        {"new section at the end, no blank line", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new section after a last line without a break", "[A]\r\nx=1", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"blanks around the names dropped", "", " S ", "\tk ", "v", "[S]\r\nk=v\r\n"},
        {"value stored as given", "", "S", "k", "  \"x\"  ", "[S]\r\nk=  \"x\"  \r\n"},
        {"LF file stays LF", "[A]\nx=1\n", "A", "k", "v", "[A]\nx=1\nk=v\n"},
        {"LF file, new section", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        {"CR file stays CR", "[A]\rx=1\r", "B", "k", "v", "[A]\rx=1\r[B]\rk=v\r"},
        {"the first line break sets the style", "x\n[A]\r\n", "A", "k", "v", "x\n[A]\r\nk=v\n"},
        {"a single line without a break gets CR LF", "; only", "S", "k", "v", "; only\r\n[S]\r\nk=v\r\n"},
        {"first of duplicated sections", "[S]\r\na=1\r\n[S]\r\nk=2\r\n", "S", "k", "3",
         "[S]\r\na=1\r\nk=3\r\n[S]\r\nk=2\r\n"},
        {"first of duplicated keys", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "3", "[S]\r\nk=3\r\nk=2\r\n"},
        {"keys before any section are not the section's", "k=0\r\n[S]\r\n", "S", "k", "1", "k=0\r\n[S]\r\nk=1\r\n"},
        {"lines it cannot parse kept byte for byte", "\0junk\x01\r\n[S]\r\nnoequals\r\n[broken\r\nk=1\r\n"s, "S", "k",
         "2", "\0junk\x01\r\n[S]\r\nnoequals\r\n[broken\r\nk=2\r\n"s},
        {"a '[' line without ']' belongs to the section before", "[A]\r\n[B\r\n", "A", "k", "v",
         "[A]\r\n[B\r\nk=v\r\n"},
        {"... and never receives the section it would name", "[A]\r\n[B\r\ny=2\r\n", "B", "k", "v",
         "[A]\r\n[B\r\ny=2\r\n[B]\r\nk=v\r\n"},
        {"a NUL ends the section name", "[S\0old]\r\nk=1\r\n"s, "S", "k", "2", "[S\0old]\r\nk=2\r\n"s},
        {"byte-order mark kept", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "2", "\xEF\xBB\xBF[S]\r\nk=2\r\n"},
        {"Windows-1252 stays Windows-1252", "[S]\r\nk=R\xE9p\r\nz=\x80\x81\r\n", "S", "k", "Dépôt",
         "[S]\r\nk=D\xE9p\xF4t\r\nz=\x80\x81\r\n"},
        {"Windows-1252 names matched", "[\xC9t\xE9]\r\n", "ÉTÉ", "clé", "ça",
         "[\xC9t\xE9]\r\ncl\xE9=\xE7"
         "a\r\n"},
        {"Windows-1252 file turns UTF-8 rather than lose a character", "[S]\r\nz=\xE9\x80\r\n", "S", "k", "Łódź",
         "[S]\r\nz=é€\r\nk=Łódź\r\n"},
        {"UTF-16 stays UTF-16", Utf16(u"[S]\r\nk=1\r\n"), "S", "k", "Łódź 𝄞", Utf16(u"[S]\r\nk=Łódź 𝄞\r\n")},
        {"same value, same bytes", "[S]\nk = v\n", "s", "K", "v", "[S]\nk = v\n"},
    };
    for (const auto& c : cases) {
        TempDrives drives;
        // No file is created for an empty `before`, so the "new file" case tests creation, and a
        // zero-length existing file is never tried here.
        if (!c.before.empty())
            WriteAll(drives.SettingsFile(), c.before);
        ASSERT_EQ(WritePrivateProfileString(c.section, c.key, c.value, Ini), platform::err::Success) << c.why;
        // Comparing the whole file means any change to another line, a line break or the mark
        // fails the case, not just a wrong value.
        EXPECT_EQ(ReadAll(drives.SettingsFile()), c.after) << c.why;
    }
}

TEST(ProfileWrite, ValuesReadBackAsWindowsReturnsThem)
{
    static const struct {
        std::string written;
        // `read` is what the key must return after `written` is stored, e.g. blanks and one pair
        // of surrounding quotes removed, and 5000 characters returned as 2047.
        std::string read;
    } cases[] = {
        {"C:\\", "C:\\"},         {"", ""},
        {"  padded  ", "padded"}, {"\"quoted\"", "quoted"},
        {"'quoted'", "quoted"},   {"Dépôt € 日本", "Dépôt € 日本"},
        {"a=b;c", "a=b;c"},       {std::string(5000, 'x'), std::string(2047, 'x')},
    };
    // One file for every case: each write replaces the same key, so each read sees only that
    // case's value.
    TempDrives drives;
    for (const auto& c : cases) {
        ASSERT_EQ(WritePrivateProfileString("S", "k", c.written, Ini), platform::err::Success) << c.written;
        // The empty-value case expects "" rather than "DEF", so an empty stored value counts as
        // present.
        EXPECT_EQ(GetPrivateProfileString("S", "k", "DEF", Ini), c.read) << c.written;
    }
}

// Writing what the program itself keeps, one key at a time, gives the file a
// Windows installation would have.
TEST(ProfileWrite, SettingsOfOneRun)
{
    TempDrives drives;
    // Sections appear in the order of their first write, and new keys go after the section's last
    // key, which builds the expected text below.
    ASSERT_EQ(WritePrivateProfileString("Dossiers", "Destination", "D:\\Scenery", Ini), platform::err::Success);
    ASSERT_EQ(WritePrivateProfileString("Dossiers", "Source", "C:\\Scn\\Src", Ini), platform::err::Success);
    ASSERT_EQ(WritePrivateProfileString("Fichiers", "Dernier", "C:\\Scn\\Src\\Tower.xml", Ini), platform::err::Success);
    ASSERT_EQ(WritePrivateProfileString("Execute", "Compile", "1", Ini), platform::err::Success);
    ASSERT_EQ(WritePrivateProfileString("Execute", "Copie", "0", Ini), platform::err::Success);
    // Added after Source in Dossiers even though Fichiers and Execute were written later.
    ASSERT_EQ(WritePrivateProfileString("Dossiers", "BGLComp", "C:\\FS9\\SDK", Ini), platform::err::Success);
    // Replaces Source where it stands; it is not moved to the end of its section.
    ASSERT_EQ(WritePrivateProfileString("Dossiers", "Source", "C:\\Autre", Ini), platform::err::Success);
    EXPECT_EQ(ReadAll(drives.SettingsFile()),
              "[Dossiers]\r\nDestination=D:\\Scenery\r\nSource=C:\\Autre\r\nBGLComp=C:\\FS9\\SDK\r\n"
              "[Fichiers]\r\nDernier=C:\\Scn\\Src\\Tower.xml\r\n"
              "[Execute]\r\nCompile=1\r\nCopie=0\r\n");
    // Read with different letter case than written; the default would come back if the key were
    // not matched case-insensitively.
    EXPECT_EQ(GetPrivateProfileString("Dossiers", "BglComp", "C:\\", Ini), "C:\\FS9\\SDK");
}

} // namespace
