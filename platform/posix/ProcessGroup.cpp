#include "platform/posix/ProcessGroup.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::posix {

namespace {

std::string_view BaseName(std::string_view arg) { return arg.substr(arg.rfind('/') + 1); }

// Wine's server (wineserver64, wineserver32), or the script that starts it (Debian's
// /usr/lib/wine/wineserver).
bool IsServer(std::string_view arg)
{
    return !arg.empty() && arg.front() == '/' && BaseName(arg).starts_with("wineserver");
}

// The loaders, preloaders and emulator that come before the program in a command line.
bool IsRunner(std::string_view arg)
{
    if (arg.empty() || arg.front() != '/')
        return false;
    const std::string_view base = BaseName(arg);
    return base.starts_with("wine") || base.starts_with("qemu-");
}

bool IsShell(std::string_view arg)
{
    const std::string_view base = BaseName(arg);
    return base == "sh" || base == "dash" || base == "bash";
}

bool StartsWithNoCase(std::string_view s, std::string_view start)
{
    if (s.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != start[i])
            return false;
    return true;
}

std::string CmdlineOf(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string out;
    char buffer[4096];
    ssize_t n;
    while (out.size() < 64 * 1024 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

struct Lineage {
    pid_t parent = -1;
    pid_t group = -1;
    bool ended = false; // a zombie: nothing left to signal
};

// The state, the parent and the process group of `pid` from /proc/PID/stat (its third to
// fifth fields); -1 for what cannot be read.
Lineage LineageOf(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return {};
    buffer[n] = 0;
    // The name, in parentheses, may hold anything: the fields start after the last ')'.
    const std::string_view stat(buffer, static_cast<std::size_t>(n));
    const std::size_t close = stat.rfind(')');
    if (close == std::string_view::npos)
        return {};
    char state = 0;
    long ppid = 0, pgrp = 0;
    if (std::sscanf(buffer + close + 1, " %c %ld %ld", &state, &ppid, &pgrp) != 3)
        return {};
    return {static_cast<pid_t>(ppid), static_cast<pid_t>(pgrp), state == 'Z' || state == 'X'};
}

// How long a process just forked may take to become the program it starts, before it is
// judged by what it still is: a fork of Wine's that is about to run its start-up program
// carries its parent's name until then.
constexpr auto kExecGrace = std::chrono::milliseconds(500);

} // namespace

bool IsWineOwnProgram(std::string_view cmdline)
{
    // Wine's server, run directly or by the shell of its launcher script: a first program
    // started cold starts it in the program's group, until it moves to a session of its own.
    const std::string_view first = cmdline.substr(0, cmdline.find('\0'));
    if (IsServer(first))
        return true;
    if (IsShell(first)) {
        std::string_view rest = cmdline.substr(std::min(cmdline.size(), first.size() + 1));
        while (!rest.empty() && rest.front() == '-') {
            const std::size_t end = rest.find('\0');
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return IsServer(rest.substr(0, rest.find('\0')));
    }
    while (!cmdline.empty()) {
        const std::size_t end = cmdline.find('\0');
        const std::string_view arg = cmdline.substr(0, end);
        if (!IsRunner(arg)) {
            // Wine names its processes by their Windows path; its own programs live in
            // the Windows folder of the prefix, which no compiler is ever copied into.
            return arg.size() > 3 && std::isalpha(static_cast<unsigned char>(arg[0])) && arg[1] == ':' &&
                   StartsWithNoCase(arg.substr(2), "\\windows\\");
        }
        if (end == std::string_view::npos)
            break;
        cmdline.remove_prefix(end + 1);
    }
    return false;
}

int SignalGroupSparingWine(pid_t group, int sig)
{
    DIR* proc = ::opendir("/proc");
    if (!proc) {
        // Without /proc the group as a whole, as a plain kill would.
        const int leader = ::kill(group, sig) == 0 ? 1 : 0;
        return ::kill(-group, sig) == 0 ? leader + 1 : leader;
    }
    // The group as it is before anyone is signalled. A member that still carries the
    // command line of its parent or of the leader is a fork that has not become its
    // program yet (Wine starts a program by a double fork, so the parent of its last fork
    // may be gone already); one that shows no command line is in the middle of its exec.
    // Both are judged once they show their program.
    const std::string leaderCmdline = CmdlineOf(group);
    struct Member {
        pid_t pid;
        std::string cmdline;
        bool pending;
    };
    std::vector<Member> members;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end || pid == group)
            continue;
        const Lineage lineage = LineageOf(static_cast<pid_t>(pid));
        if (lineage.group != group || lineage.ended)
            continue;
        std::string cmdline = CmdlineOf(static_cast<pid_t>(pid));
        const bool pending = cmdline.empty() || cmdline == leaderCmdline ||
                             (lineage.parent > 0 && cmdline == CmdlineOf(lineage.parent));
        members.push_back({static_cast<pid_t>(pid), std::move(cmdline), pending});
    }
    ::closedir(proc);

    int signalled = 0;
    // The leader first: it starts nothing more once it is gone.
    if (::kill(group, sig) == 0)
        ++signalled;
    auto judge = [&](pid_t pid, const std::string& cmdline) {
        if (!IsWineOwnProgram(cmdline) && ::kill(pid, sig) == 0)
            ++signalled;
    };
    for (const Member& m : members)
        if (!m.pending)
            judge(m.pid, m.cmdline);
    // The others once they have become their program, or at the end of the grace.
    std::erase_if(members, [](const Member& m) { return !m.pending; });
    const auto deadline = std::chrono::steady_clock::now() + kExecGrace;
    while (!members.empty()) {
        const bool late = std::chrono::steady_clock::now() >= deadline;
        std::erase_if(members, [&](const Member& m) {
            const Lineage lineage = LineageOf(m.pid);
            if (lineage.group != group || lineage.ended)
                return true; // ended, or moved to a group of its own
            const std::string cmdline = CmdlineOf(m.pid);
            if (!late && (cmdline == m.cmdline || cmdline.empty()))
                return false;
            judge(m.pid, cmdline);
            return true;
        });
        if (!members.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return signalled;
}

} // namespace platform::posix
