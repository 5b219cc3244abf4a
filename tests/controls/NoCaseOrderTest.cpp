#include "controls/models/NoCaseOrder.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    controls::ApplyOrder(names, controls::NoCaseOrder(names));
    return names;
}

TEST(NoCaseOrder, OrdersWithoutRegardToCase)
{
    static const struct {
        std::vector<std::string> in;
        std::vector<std::string> out;
    } cases[] = {
        {{"beta.xml", "Alpha.xml", "gamma.XML", "ALPHB.xml"},
         {"Alpha.xml", "ALPHB.xml", "beta.xml", "gamma.XML"}},
        // Names equal but for case keep a fixed order whatever the disk gave.
        {{"tower.xml", "Tower.xml", "TOWER.xml"}, {"TOWER.xml", "Tower.xml", "tower.xml"}},
        {{"TOWER.xml", "tower.xml", "Tower.xml"}, {"TOWER.xml", "Tower.xml", "tower.xml"}},
        // Accented capitals fold like their small letters.
        {{"Été.xml", "zone.xml", "été2.xml", "Ecole.xml"},
         {"Ecole.xml", "zone.xml", "Été.xml", "été2.xml"}},
        {{"[Sub]", "a.xml", "_x", "1.xml"}, {"1.xml", "[Sub]", "_x", "a.xml"}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(c.in), c.out) << ::testing::PrintToString(c.in);
}

TEST(NoCaseOrder, AgreesWithCompareNoCase)
{
    std::vector<std::string> names = {"Zèbre", "zebre", "ÉCOLE", "école", "Œuvre", "oeuvre", "a_b",
                                      "A-B", "ab", "AB~1", "Ÿ", "ÿz", "x.XML", "X.xml", "[dir]"};
    std::vector<std::string> sorted = Sorted(names);
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(platform::CompareNoCase(sorted[i - 1], sorted[i]), 0)
            << sorted[i - 1] << " before " << sorted[i];
    EXPECT_TRUE(std::is_permutation(names.begin(), names.end(), sorted.begin(), sorted.end()));
}

} // namespace
