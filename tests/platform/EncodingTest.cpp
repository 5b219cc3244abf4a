#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using platform::Cp1252ToUtf8;
using platform::IsValidUtf8;
using platform::Utf8ToCp1252;

TEST(Encoding, IsValidUtf8AcceptsWellFormedTextOnly)
{
    static const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"C:\\Scn\\Tower.xml", true},
        {"Dépôt € 𝄞", true}, // 2, 3 and 4 byte sequences
        {"a\0b"s, true}, // NUL is a character like any other
        {"\xEF\xBB\xBF[S]", true}, // byte-order mark
        {"R\xE9p", false}, // Windows-1252 é
        {"\xC3", false}, // cut short at the end
        {"\xC3(", false}, // lead byte without its continuation
        {"\x80", false}, // lone continuation byte
        {"\xC0\xAF", false}, // overlong '/'
        {"\xE0\x80\xAF", false}, // overlong, three bytes
        {"\xED\xA0\x80", false}, // surrogate U+D800
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", false}, // five-byte form
        {"\xFF\xFE[\0S\0]\0"s, false}, // UTF-16 with its mark
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(Encoding, Cp1252ConvertsBothWays)
{
    static const struct {
        std::string cp1252;
        std::string utf8;
    } cases[] = {
        {"Tower.xml", "Tower.xml"},
        {"R\xE9pertoire \xC0 c\xF4t\xE9", "Répertoire À côté"},
        {"\x80 \x8C\x9C \x9F \x99", "€ Œœ Ÿ ™"},
        {"\x85\x91\x92\x93\x94", "…‘’“”"},
        {"\xA0\xFF", "\u00A0ÿ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }
}

// A file brought from Windows may hold any byte, the five the code page leaves
// undefined included; reading it as text and writing it back must give it back whole.
TEST(Encoding, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string text = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_EQ(Utf8ToCp1252(text), all);
}

// Outside bytes read as text: UTF-8 stays as it is (even "\xC3\xA9", which would also read
// as two Windows-1252 characters); anything else is read as Windows-1252.
TEST(Encoding, ReadableTextKeepsUtf8AndReadsTheRestAsWindows1252)
{
    static const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"Tower.xml", "Tower.xml"},
        {"caf\xC3\xA9", "café"},
        {"caf\xE9", "café"},
        {"\x80 \x93x\x94", "€ “x”"},
        {"\xC3", "Ã"}, // a UTF-8 start cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ReadableText(c.bytes), c.text) << c.text;
}

TEST(Encoding, CharactersWithoutAWindows1252FormBecomeQuestionMarks)
{
    static const struct {
        std::string utf8;
        std::string cp1252;
    } cases[] = {
        {"Łódź", "?\xF3"
                 "d?"},
        {"日本", "??"},
        {"𝄞x", "?x"},
        {"\u0080", "?"}, // a C1 control whose byte means € in the code page
        {"\u0081", "\x81"}, // one the code page leaves undefined keeps its byte
        {"a\xFF"
         "b",
         "a?b"}, // a byte that is not UTF-8 names no character
        {"\xC3", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << testing::PrintToString(c.utf8);
}

} // namespace
