#include "platform/posix/ProgramLookup.h"

#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "platform/WinError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {

namespace {

constexpr std::string_view kExe = ".exe";

bool EndsWithExe(std::string_view name)
{
    return name.size() > kExe.size() && SameName(name.substr(name.size() - kExe.size()), kExe);
}

// The name as asked, then its twin with ".exe" added or taken away.
std::vector<std::string> NameVariants(std::string_view name)
{
    std::vector<std::string> out{std::string(name)};
    if (EndsWithExe(name))
        out.emplace_back(name.substr(0, name.size() - kExe.size()));
    else
        out.push_back(std::string(name) + std::string(kExe));
    return out;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, std::string_view name)
{
    std::string out = folder;
    if (out.empty() || out.back() != '/')
        out += '/';
    out += name;
    return out;
}

int ShellCodeForPathError(int code)
{
    return (code == err::PathNotFound || code == err::NotReady) ? shell::PathNotFound
                                                                : shell::FileNotFound;
}

std::string FindByFolderPath(std::string_view program, int& code)
{
    std::string full;
    if (int rc = GetFullPathName(program, full); rc != 0) {
        code = ShellCodeForPathError(rc);
        return {};
    }
    std::string firstPosix;
    for (const std::string& variant : NameVariants(full)) {
        std::string posix;
        if (int rc = ToPosixPath(variant, posix); rc != 0) {
            code = ShellCodeForPathError(rc);
            return {};
        }
        if (Exists(posix))
            return posix;
        if (firstPosix.empty())
            firstPosix = posix;
    }
    code = MissingPathError(firstPosix) == err::PathNotFound ? shell::PathNotFound
                                                             : shell::FileNotFound;
    return {};
}

} // namespace

bool IsBareName(std::string_view name)
{
    return name.find_first_of("\\/:") == std::string_view::npos;
}

bool SameName(std::string_view a, std::string_view b)
{
    return EqualsNoCase(a, b);
}

std::vector<std::string> PathFolders()
{
    const char* env = std::getenv("PATH");
    std::string_view path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::vector<std::string> out;
    while (!path.empty()) {
        size_t colon = path.find(':');
        std::string_view entry = path.substr(0, colon);
        if (!entry.empty() && entry.front() == '/')
            out.emplace_back(entry);
        if (colon == std::string_view::npos)
            break;
        path.remove_prefix(colon + 1);
    }
    return out;
}

std::string FindTool(std::string_view name)
{
    for (const std::string& folder : PathFolders()) {
        std::string path = Join(folder, name);
        if (IsRegularFile(path) && access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

std::string FindInFolder(const std::string& folder, std::string_view name)
{
    if (folder.empty() || name.empty() || name == "." || name == "..")
        return {};
    const std::vector<std::string> variants = NameVariants(name);
    for (const std::string& variant : variants) {
        std::string path = Join(folder, variant);
        if (IsRegularFile(path))
            return path;
    }
    // Several names may differ from the one asked only by case; take the first in
    // byte order so the choice does not depend on the order of the folder listing.
    std::error_code ec;
    for (const std::string& variant : variants) {
        std::string best;
        for (auto it = std::filesystem::directory_iterator(folder, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            std::string entry = it->path().filename().string();
            if (SameName(entry, variant) && (best.empty() || entry < best) &&
                IsRegularFile(Join(folder, entry)))
                best = entry;
        }
        if (!best.empty())
            return Join(folder, best);
    }
    return {};
}

int ResolveProgram(std::string_view program, const std::string& workFolder, std::string& posixProgram)
{
    posixProgram.clear();
    if (program.empty())
        return shell::FileNotFound;
    if (!IsBareName(program)) {
        int code = shell::FileNotFound;
        posixProgram = FindByFolderPath(program, code);
        return posixProgram.empty() ? code : 0;
    }
    posixProgram = FindInFolder(workFolder, program);
    for (const std::string& folder : PathFolders()) {
        if (!posixProgram.empty())
            break;
        posixProgram = FindInFolder(folder, program);
    }
    return posixProgram.empty() ? shell::FileNotFound : 0;
}

int CommandForProgram(const std::string& posixProgram, Command& cmd)
{
    struct stat st {};
    if (stat(posixProgram.c_str(), &st) != 0)
        return errno == ENOENT ? shell::FileNotFound : shell::AccessDenied;
    // Folders and devices are refused; opening a fifo to look at it would block.
    if (!S_ISREG(st.st_mode))
        return shell::AccessDenied;

    int fd = open(posixProgram.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? shell::FileNotFound : shell::AccessDenied;
    unsigned char head[4] = {};
    size_t got = 0;
    while (got < sizeof head) {
        ssize_t n = read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);

    const bool runBit = access(posixProgram.c_str(), X_OK) == 0;
    const bool elf = got == 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
    const bool script = got >= 2 && head[0] == '#' && head[1] == '!';
    const bool windows = got >= 2 && head[0] == 'M' && head[1] == 'Z';

    if (elf || script) {
        // A program without the run bit is refused; a script without it is a document.
        if (!runBit)
            return elf ? shell::AccessDenied : shell::NoAssociation;
        cmd.file = posixProgram;
        cmd.argv = {posixProgram};
        cmd.env = CurrentEnvironment();
        return 0;
    }
    if (windows) {
        std::string wine = FindTool("wine");
        if (wine.empty())
            return shell::NoAssociation;
        cmd.file = wine;
        cmd.argv = {wine, posixProgram};
        cmd.env = EnvironmentWithDefault("WINEDEBUG", "-all");
        return 0;
    }
    return shell::NoAssociation;
}

} // namespace platform::posix
