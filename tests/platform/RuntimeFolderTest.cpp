// The private runtime folder that the instance socket lives in: $XDG_RUNTIME_DIR when it
// is truly private, else a folder of our own under $TMPDIR, never one someone else
// could have prepared.
#include "platform/UserFolders.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteAll;

namespace {

// Creates the folder with its parents, then sets its mode explicitly, so the umask never decides
// it; returns the path for chaining.
fs::path Dossier(const fs::path& chemin, fs::perms mode)
{
    fs::create_directories(chemin);
    fs::permissions(chemin, mode);
    return chemin;
}

// Uses lstat, so a symlink reports its own mode, not its target's; keeps the 07777 bits and gives
// 0 for a missing path, which never equals 0700.
unsigned Mode(const fs::path& chemin)
{
    struct stat st {};
    return ::lstat(chemin.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(PrivateRuntimeFolder, TakesOnlyAFolderNoOneElseCanEnter)
{
    // The fallback folder's name carries the effective user id, so every fallback case expects
    // $TMPDIR/tavren-<euid>.
    const std::string propre = "tavren-" + std::to_string(::geteuid());
    static const struct {
        const char* nom;
        // Prepares the case in `base`; returns $XDG_RUNTIME_DIR (nullopt: unset).
        std::function<std::optional<std::string>(const fs::path& base)> prepare;
        const char* attendu; // "xdg", "repli" (the folder under $TMPDIR) or "" (none)
    } cas[] = {
        {"XDG private", [](const fs::path& b) { return Dossier(b / "run", fs::perms::owner_all).string(); }, "xdg"},
        {"XDG unset", [](const fs::path&) { return std::nullopt; }, "repli"},
        {"XDG empty", [](const fs::path&) { return std::string(); }, "repli"},
        {"XDG relative", [](const fs::path&) { return std::string("run"); }, "repli"},
        {"XDG missing", [](const fs::path& b) { return (b / "absent").string(); }, "repli"},
        {"XDG open to the group",
         [](const fs::path& b) {
             // Owner rights plus group read and execute are enough to refuse it.
             return Dossier(b / "run", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec).string();
         },
         "repli"},
        {"XDG a link to a private folder",
         [](const fs::path& b) {
             // The target itself is private, yet the case expects the fallback, so a link is
             // refused as such.
             fs::create_directory_symlink(Dossier(b / "run", fs::perms::owner_all), b / "lien");
             return (b / "lien").string();
         },
         "repli"},
        {"XDG a file",
         [](const fs::path& b) {
             WriteAll(b / "fichier", "x");
             return (b / "fichier").string();
         },
         "repli"},
    };
    for (const auto& c : cas) {
        TempDir base;
        // A folder writable by everyone, so the fallback under it cannot be trusted just because
        // it exists.
        const fs::path tmp = Dossier(base.Path() / "tmp", fs::perms::all);
        const auto xdg = c.prepare(base.Path());
        ScopedEnv runtime("XDG_RUNTIME_DIR", xdg);
        // The trailing slash is deliberate: the expected path below is built without a doubled
        // separator.
        ScopedEnv tmpdir("TMPDIR", tmp.string() + "/");
        // Every case other than "xdg" expects the fallback path.
        const std::string attendu = std::string(c.attendu) == "xdg" ? *xdg : (tmp / propre).string();
        EXPECT_EQ(PrivateRuntimeFolder(), attendu) << c.nom;
        if (std::string(c.attendu) == "repli") {
            EXPECT_EQ(Mode(tmp / propre), 0700u) << c.nom;
        }
    }
}

TEST(PrivateRuntimeFolder, FallbackMadeWithItsModeWhateverTheUmask)
{
    TempDir base;
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", base.Str());
    // 0277 would turn a created 0700 into 0500 (0700 & ~0277); the old umask is restored straight
    // after so the checks and later tests run with it.
    const mode_t avant = ::umask(0277);
    const std::string dossier = PrivateRuntimeFolder();
    ::umask(avant);
    EXPECT_EQ(dossier, base.Str() + "/tavren-" + std::to_string(::geteuid()));
    EXPECT_EQ(Mode(dossier), 0700u);
    // Taken again as it is on the next call.
    EXPECT_EQ(PrivateRuntimeFolder(), dossier);
}

TEST(PrivateRuntimeFolder, RefusesAFallbackSomeoneElsePrepared)
{
    const std::string nom = "tavren-" + std::to_string(::geteuid());
    static const struct {
        const char* cas;
        std::function<void(const fs::path& repli, const fs::path& base)> prepare;
    } cas[] = {
        {"open to everyone", [](const fs::path& r, const fs::path&) { Dossier(r, fs::perms::all); }},
        {"open to the group",
         [](const fs::path& r, const fs::path&) { Dossier(r, fs::perms::owner_all | fs::perms::group_all); }},
        {"a link to a private folder",
         [](const fs::path& r, const fs::path& b) {
             fs::create_directory_symlink(Dossier(b / "ailleurs", fs::perms::owner_all), r);
         }},
        {"a file", [](const fs::path& r, const fs::path&) { WriteAll(r, "x"); }},
    };
    for (const auto& c : cas) {
        TempDir base;
        const fs::path tmp = Dossier(base.Path() / "tmp", fs::perms::all);
        c.prepare(tmp / nom, base.Path());
        // Taken before the call, so the check below shows the code neither changed the mode nor
        // replaced the entry; for the link, lstat gives the link's own mode.
        const unsigned avant = Mode(tmp / nom);
        ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
        ScopedEnv tmpdir("TMPDIR", tmp.string());
        // An empty string stands for no usable folder.
        EXPECT_EQ(PrivateRuntimeFolder(), "") << c.cas;
        EXPECT_EQ(Mode(tmp / nom), avant) << c.cas << ": left as it was";
    }
}

TEST(PrivateRuntimeFolder, RefusesAFolderOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user takes root";
    TempDir base;
    const fs::path run = Dossier(base.Path() / "run", fs::perms::owner_all);
    // Owned by another user while still 0700 to its owner, so only ownership can make it refused.
    ASSERT_EQ(::chown(run.c_str(), 65534, 65534), 0);
    const fs::path tmp = Dossier(base.Path() / "tmp", fs::perms::all);
    // Running as root, the effective user id is 0, so this is exactly the fallback name the code
    // would use.
    const fs::path repli = Dossier(tmp / "tavren-0", fs::perms::owner_all);
    ASSERT_EQ(::chown(repli.c_str(), 65534, 65534), 0);
    ScopedEnv runtime("XDG_RUNTIME_DIR", run.string());
    ScopedEnv tmpdir("TMPDIR", tmp.string());
    EXPECT_EQ(PrivateRuntimeFolder(), "");
}

TEST(PrivateRuntimeFolder, NoneWhenTheFallbackCannotBeMade)
{
    TempDir base;
    WriteAll(base.Path() / "pas-un-dossier", "x");
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    // TMPDIR names a regular file, so no folder can be made under it and the result is empty
    // rather than an error.
    ScopedEnv tmpdir("TMPDIR", (base.Path() / "pas-un-dossier").string());
    EXPECT_EQ(PrivateRuntimeFolder(), "");
}

} // namespace
