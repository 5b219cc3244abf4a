#include "platform/posix/Spawn.h"

#include "platform/Shell.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <new>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::posix {

namespace {

enum Stage : int { StageFork = 1, StageChdir = 2, StageExec = 3 };

struct Report {
    int stage;
    int error;
};

// What the child needs, as plain pointers into strings the parent keeps alive.
struct Prepared {
    std::vector<char*> argv;
    std::vector<char*> envp;
    const char* file = nullptr;
    const char* directory = nullptr;
    int devNull = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
    int maxFd = 0;
    struct sigaction defaultAction {};
    sigset_t emptySet{};
};

std::vector<char*> Pointers(const std::vector<std::string>& strings)
{
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (const std::string& s : strings)
        out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

[[noreturn]] void Fail(int reportFd, int stage, int error)
{
    Report report{stage, error};
    ssize_t written = write(reportFd, &report, sizeof report);
    (void)written;
    _exit(127);
}

// Runs in the forked child: async-signal-safe calls only, no allocation.
[[noreturn]] void ExecChild(const Prepared& p, int reportFd)
{
    setsid();
    // Handlers are already gone after exec, but ignored signals would stay ignored;
    // every signal was blocked around fork, so none is delivered before this reset.
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            sigaction(sig, &p.defaultAction, nullptr);
    sigprocmask(SIG_SETMASK, &p.emptySet, nullptr);

    if (p.devNull >= 0)
        dup2(p.devNull, STDIN_FILENO);
    if (p.stdoutFd >= 0)
        dup2(p.stdoutFd, STDOUT_FILENO);
    if (p.stderrFd >= 0)
        dup2(p.stderrFd, STDERR_FILENO);

    if (p.directory && chdir(p.directory) != 0)
        Fail(reportFd, StageChdir, errno);

    // Descriptors Tavren holds (settings lock, Qt's pipes...) must not leak into the
    // program; the report pipe is already close-on-exec and must stay open until exec.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int fd = 3; fd < p.maxFd; ++fd)
            fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    execve(p.file, p.argv.data(), p.envp.data());
    Fail(reportFd, StageExec, errno);
}

ShellResult CodeFor(const Report& report, const Command& cmd)
{
    const int e = report.error;
    if (report.stage == StageFork)
        return shell::OutOfResources;
    if (report.stage == StageChdir)
        return (e == EACCES || e == EPERM) ? shell::AccessDenied : shell::PathNotFound;
    switch (e) {
    case ENOENT: {
        // The file was there before fork: a missing interpreter ("#!" line) is
        // nothing to run it with; a file removed meanwhile is simply not found.
        struct stat st {};
        return stat(cmd.file.c_str(), &st) == 0 ? shell::NoAssociation : shell::FileNotFound;
    }
    case ENOTDIR:
    case ELOOP: return shell::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return shell::AccessDenied;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
    case EMFILE:
    case ENFILE: return shell::OutOfResources;
    default: return shell::NoAssociation;
    }
}

bool ReadReport(int fd, Report& report)
{
    auto* bytes = reinterpret_cast<char*>(&report);
    size_t got = 0;
    while (got < sizeof report) {
        ssize_t n = read(fd, bytes + got, sizeof report - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got == sizeof report;
}

struct ChildStart {
    const Prepared* prepared;
    int reportFd;
};

int ChildMain(void* start)
{
    const auto* s = static_cast<const ChildStart*>(start);
    ExecChild(*s->prepared, s->reportFd);
}

// Starts the program in a child that shares the caller's memory until its exec (as
// vfork does; glibc's posix_spawn works the same way): no page tables are copied and
// the caller's pages are not left copy-on-write, whose first write each costs a fault
// afterwards. The calling thread waits until the child has called exec or exited; the
// child only makes system calls, on a stack of its own, with every signal blocked
// until it has reset their handlers.
pid_t StartSharingMemory(const Prepared& p, int reportFd)
{
    constexpr std::size_t StackSize = 64 * 1024;
    const std::unique_ptr<unsigned char[]> stack(new (std::nothrow) unsigned char[StackSize]);
    if (!stack) {
        errno = ENOMEM;
        return -1;
    }
    ChildStart start{&p, reportFd};
    // The stack grows down from its (16-byte aligned) top.
    auto top = reinterpret_cast<std::uintptr_t>(stack.get() + StackSize) & ~std::uintptr_t{15};
    return clone(ChildMain, reinterpret_cast<void*>(top), CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
}

void WaitFor(pid_t pid)
{
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

// `stdoutFd` and `stderrFd`: where the program's output goes (-1: where Tavren's goes;
// kDevNull: nowhere).
constexpr int kDevNull = -2;

ShellResult Start(const Command& cmd, bool detach, int stdoutFd, int stderrFd, pid_t* pid)
{
    Prepared p;
    p.argv = Pointers(cmd.argv);
    p.envp = Pointers(cmd.env);
    p.file = cmd.file.c_str();
    p.directory = cmd.directory.empty() ? nullptr : cmd.directory.c_str();

    p.defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&p.defaultAction.sa_mask);
    sigemptyset(&p.emptySet);
    struct rlimit limit {};
    p.maxFd = (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
                  ? static_cast<int>(limit.rlim_cur)
                  : 65536;

    p.devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    p.stdoutFd = stdoutFd == kDevNull ? p.devNull : stdoutFd;
    p.stderrFd = stderrFd == kDevNull ? p.devNull : stderrFd;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        if (p.devNull >= 0)
            close(p.devNull);
        return shell::OutOfResources;
    }

    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    // A detached program is started by an intermediate child that exits at once, which
    // needs a child of its own memory.
    pid_t child = detach ? fork() : StartSharingMemory(p, report[1]);
    if (detach && child == 0) {
        close(report[0]);
        pid_t program = fork();
        if (program == 0)
            ExecChild(p, report[1]);
        if (program < 0)
            Fail(report[1], StageFork, errno);
        _exit(0);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    close(report[1]);
    if (p.devNull >= 0)
        close(p.devNull);
    if (child < 0) {
        close(report[0]);
        return shell::OutOfResources;
    }

    // End of file without a report: exec succeeded (the pipe closed on exec).
    Report failure{};
    bool failed = ReadReport(report[0], failure);
    close(report[0]);
    if (failed || detach)
        WaitFor(child);
    if (failed)
        return CodeFor(failure, cmd);
    if (pid)
        *pid = detach ? -1 : child;
    return shell::Started;
}

} // namespace

std::vector<std::string> CurrentEnvironment()
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        env.emplace_back(*e);
    return env;
}

std::vector<std::string> EnvironmentWithDefault(const char* name, const char* value)
{
    std::vector<std::string> env;
    const std::string prefix = std::string(name) + "=";
    bool present = false;
    for (char** e = environ; e && *e; ++e) {
        env.emplace_back(*e);
        if (env.back().compare(0, prefix.size(), prefix) == 0)
            present = true;
    }
    if (!present)
        env.push_back(prefix + value);
    return env;
}

ShellResult Launch(const Command& cmd, bool detach, pid_t* pid) { return Start(cmd, detach, -1, -1, pid); }

ShellResult LaunchQuiet(const Command& cmd) { return Start(cmd, true, kDevNull, kDevNull, nullptr); }

int RunQuiet(const Command& cmd, int timeoutMs)
{
    pid_t pid = -1;
    if (!IsStarted(Start(cmd, false, kDevNull, kDevNull, &pid)))
        return -1;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0 && errno != EINTR)
            return -1;
        if (Clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            WaitFor(pid);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

ShellResult LaunchCaptured(const Command& cmd, pid_t* pid, int* output)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return shell::OutOfResources;
    // A larger pipe lets a talkative program run on between two reads of the window.
    fcntl(out[0], F_SETPIPE_SZ, 1 << 20);
    const ShellResult code = Start(cmd, false, out[1], out[1], pid);
    close(out[1]);
    if (!IsStarted(code)) {
        close(out[0]);
        return code;
    }
    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
    *output = out[0];
    return code;
}

std::string CommandLineText(const std::vector<std::string>& argv)
{
    std::string out;
    for (const std::string& arg : argv) {
        if (!out.empty())
            out += ' ';
        const bool plain = !arg.empty() && arg.find_first_of(" \t\"'\\$`&|;<>()*?[]#~!{}") == std::string::npos;
        if (plain) {
            out += arg;
            continue;
        }
        // Quoted as a POSIX shell would need it, so the line can be pasted and run.
        out += '\'';
        for (char c : arg) {
            if (c == '\'')
                out += "'\\''";
            else
                out += c;
        }
        out += '\'';
    }
    return out;
}

std::vector<std::string> CommandLineArguments(std::string_view line)
{
    std::vector<std::string> arguments;
    std::string argument;
    bool inArgument = false; // '' is an argument too, an empty one
    // Outside quotes CommandLineText escapes nothing but a quote ('\''): any other
    // backslash is kept as it is, as in a Windows path written plainly.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument)
                arguments.push_back(std::move(argument));
            argument.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            argument.append(line.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == '\'') {
            argument += line[++i];
        } else {
            argument += c;
        }
    }
    if (inArgument)
        arguments.push_back(std::move(argument));
    return arguments;
}

bool RunForOutput(const Command& cmd, int timeoutMs, std::string& output)
{
    output.clear();
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    pid_t pid = -1;
    const ShellResult code = Start(cmd, false, out[1], kDevNull, &pid);
    close(out[1]);
    if (!IsStarted(code)) {
        close(out[0]);
        return false;
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto remaining = [&] {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    };
    constexpr size_t kMaxOutput = 64 * 1024;
    char buffer[4096];
    for (;;) {
        pollfd pfd{out[0], POLLIN, 0};
        int ready = poll(&pfd, 1, remaining());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (output.size() < kMaxOutput)
            output.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);

    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR)
            return false;
        if (remaining() == 0) {
            kill(-pid, SIGKILL);
            WaitFor(pid);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace platform::posix
