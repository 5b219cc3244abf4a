// The user's home folder, looked up one way for every folder derived from it: the
// settings file's, the build log's and, without a Wine prefix, drive C:.
#include "platform/Profile.h"
#include "platform/UserFolders.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

using testsupport::ScopedEnv;

TEST(HomeFolder, AnAbsoluteHomeElseThePasswordEntry)
{
    const passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    const std::string entry = pw->pw_dir;
    static const struct {
        std::optional<std::string> home;
        bool kept;
    } cases[] = {
        {"/srv/someone", true},
        {"/", true},
        {"relative/home", false}, // not a folder anyone could be sure of
        {"", false},
        {std::nullopt, false},
    };
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv state("XDG_STATE_HOME", std::nullopt);
    for (const auto& c : cases) {
        ScopedEnv home("HOME", c.home);
        const std::string expected = c.kept ? *c.home : entry;
        const std::string base = expected == "/" ? "" : expected;
        const char* row = c.home ? c.home->c_str() : "(unset)";
        EXPECT_EQ(platform::UserHomeFolder(), expected) << row;
        EXPECT_EQ(platform::ProfileFilePath("Tavren.ini"), base + "/.config/Tavren.ini") << row;
        EXPECT_EQ(platform::UserStateFolder(), base + "/.local/state") << row;
    }
}

} // namespace
