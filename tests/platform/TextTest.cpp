/*
 * Checks the case folding, case-blind comparison and file-mask matching of platform/Text against
 * tables of UTF-8 inputs, in which invalid and truncated bytes must pass through unchanged.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::CompareNoCase;
using platform::EqualsNoCase;
using platform::FoldCase;
using platform::MatchesMask;

// Each input is folded and compared byte for byte with the expected UTF-8, so the table fixes
// which letters fold (ASCII, Latin-1, Latin Extended-A and Ÿ) and which stay as they are.
TEST(Text, FoldCaseCoversAsciiLatin1AndExtendedA)
{
    static const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Tower.XML", "tower.xml"},
        {"ÉCOLE À CÔTÉ", "école à côté"},
        {"ÀÞ", "àþ"},
        {"×÷", "×÷"}, // multiplication and division signs have no case
        {"ĀĆŁŃŒŠŽ", "āćłńœšž"}, // both pairings of Latin Extended-A
        {"Ÿ", "ÿ"},
        {"İı", "İı"}, // left alone on purpose
        {"ΑΒΓ", "ΑΒΓ"}, // beyond the folded ranges
        {"", ""},
        {"a\xFF"
         "B",
         "a\xFF"
         "b"}, // an invalid byte is kept as is
        {"\xC3", "\xC3"}, // a truncated sequence too
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldCase(c.in), c.out) << c.in;
}

// Only the sign of CompareNoCase is checked, and each pair is also run in reverse, so the order
// must flip sign when the sides swap; EqualsNoCase must be true exactly when the sign is zero.
TEST(Text, ComparisonsIgnoreCaseOnly)
{
    static const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Scenery", "SCENERY", 0},
        {"Été", "éTÉ", 0},
        {"Œuvre", "œUVRE", 0},
        {"a", "b", -1},
        {"B", "a", 1},
        {"abc", "ab", 1},
        {"ab", "ABC", -1},
        {"", "", 0},
        {"e", "é", -1},
        // An invalid byte 0xE9 is not the letter é (U+00E9).
        {"\xE9", "é", 1},
        {"x\xE9", "X\xE9", 0},
    };
    for (const auto& c : cases) {
        int r = CompareNoCase(c.a, c.b);
        // (r > 0) - (r < 0) turns any result into -1, 0 or 1; for example, -7 gives 0 - 1 = -1.
        int sign = (r > 0) - (r < 0);
        EXPECT_EQ(sign, c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.sign == 0) << c.a << " vs " << c.b;
        int back = CompareNoCase(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

// Masks follow the Windows wildcard rules: "*.*" matches any name, a trailing ".*" also matches a
// name with no dot, an empty mask matches nothing, and case is ignored on both sides.
TEST(Text, MasksMatchAsFindFirstFileDoes)
{
    static const struct {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"Tower.xml", "*.xml", true},
        {"Tower.XML", "*.xml", true},
        {"tower.xmlx", "*.xml", false},
        {"Tower.xml", "*.*", true},
        {"README", "*.*", true},
        {".hidden", "*.*", true},
        {"Tower", "Tower.*", true},
        {"Tower.bgl", "tower.*", true},
        {"Towers", "Tower.*", false},
        {"a.b", "*.b.*", true},
        {"Tower.xml", "T?wer.xml", true},
        {"Twer.xml", "T?wer.xml", false},
        {"École.xml", "?cole.xml", true}, // '?' is one character, not one byte
        {"école.XML", "ÉCOLE.*", true},
        {"abc", "*", true},
        {"", "*", true},
        {"abc", "", false},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*x*", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

} // namespace
