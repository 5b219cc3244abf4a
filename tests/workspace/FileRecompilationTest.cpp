// The queue of one source's rebuilds, as sequences of events: 'S' a save (or the first
// request), 'F' the build under way ends. What comes out is the builds started, each
// numbered by the event that started it.
#include "workspace/FileRecompilation.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Cas {
    const char* evenements;
    const char* lancements; // one letter per event: 'L' a build starts, '.' none
};

TEST(FileRecompilationTest, SavesDuringABuildGiveExactlyOneMoreAfterIt)
{
    const Cas cas[] = {
        {"S", "L"},         {"SF", "L."},           {"SFS", "L.L"},       {"SS", "L."},
        {"SSF", "L.L"},     {"SSFF", "L.L."},       {"SSSSSF", "L....L"}, {"SSSSSFF", "L....L."},
        {"SSFSF", "L.L.L"}, {"SSFSSFF", "L.L..L."}, {"F", "."},           {"FS", ".L"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.evenements);
        workspace::FileRecompilation file;
        std::string lancements;
        int enCours = 0;
        for (const char* e = c.evenements; *e; ++e) {
            if (*e == 'F' && enCours > 0)
                --enCours;
            const bool lance = *e == 'S' ? file.Demande() : file.Termine();
            if (lance)
                ++enCours;
            lancements += lance ? 'L' : '.';
            EXPECT_LE(enCours, 1) << "two builds at once";
            EXPECT_EQ(file.EnCours(), enCours == 1);
        }
        EXPECT_EQ(lancements, c.lancements);
        // A save never lost: once it is over, nothing waits.
        while (file.EnCours())
            file.Termine();
        EXPECT_FALSE(file.EnAttente());
    }
}

TEST(FileRecompilationTest, WhatWaitsIsKeptUntilTheBuildEnds)
{
    workspace::FileRecompilation file;
    EXPECT_FALSE(file.EnCours());
    ASSERT_TRUE(file.Demande());
    EXPECT_FALSE(file.EnAttente());
    EXPECT_FALSE(file.Demande());
    EXPECT_TRUE(file.EnAttente());
    EXPECT_TRUE(file.Termine());
    EXPECT_TRUE(file.EnCours());
    EXPECT_FALSE(file.EnAttente());
    EXPECT_FALSE(file.Termine());
    EXPECT_FALSE(file.EnCours());
}

} // namespace
