#include "platform/Shell.h"

#include "platform/Paths.h"
#include "platform/ProgramFormat.h"
#include "platform/Wine.h"
#include "platform/posix/ProcessGroup.h"
#include "platform/posix/ProgramLookup.h"
#include "platform/posix/Spawn.h"
#include "platform/posix/TextEditor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <csignal>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

using posix::Command;

// The Windows interface takes C strings: whatever follows a NUL is not seen.
std::string_view AsCString(std::string_view s) { return s.substr(0, s.find('\0')); }

// The POSIX twin of the working folder; an empty one means the current folder.
// Nothing, or shell::PathNotFound.
std::optional<ShellResult> WorkingFolder(std::string_view directory, std::string& posix)
{
    posix.clear();
    if (directory.empty()) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer))
            posix = buffer;
        return std::nullopt;
    }
    std::string full;
    if (GetFullPathName(directory, full) != err::Success || ToPosixPath(full, posix) != err::Success) {
        posix.clear();
        return shell::PathNotFound;
    }
    struct stat st {};
    if (stat(posix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        posix.clear();
        return shell::PathNotFound;
    }
    return std::nullopt;
}

// Resolves everything before fork: the program is looked for first, so a missing
// program reads "not found" even when the working folder is missing too. Nothing when
// ready, else the shell's code of why not.
// `throughWine`, when given, tells whether a program is run by a loader of Wine's.
std::optional<ShellResult> Prepare(std::string_view program, std::string_view parameters, std::string_view directory,
                                   Command& cmd, LaunchProblem& problem, bool* throughWine = nullptr)
{
    program = AsCString(program);
    parameters = AsCString(parameters);
    directory = AsCString(directory);

    std::string folder;
    const std::optional<ShellResult> folderCode = WorkingFolder(directory, folder);

    if (posix::IsNotepad(program)) {
        if (auto rc = posix::TextEditorCommand(parameters, cmd))
            return rc;
    } else {
        std::string posixProgram;
        if (auto rc = posix::ResolveProgram(program, folder, posixProgram))
            return rc;
        if (folderCode)
            return folderCode;
        const std::optional<ShellResult> rc = posix::CommandForProgram(posixProgram, cmd, problem);
        // A native program runs itself; a Windows one runs through a loader.
        if (throughWine)
            *throughWine = !rc && cmd.file != posixProgram;
        // One argument, exactly as given: no splitting, no quoting, no interpreter.
        if (!parameters.empty())
            cmd.argv.emplace_back(parameters);
        if (rc)
            return rc;
    }
    if (folderCode)
        return folderCode;
    cmd.directory = directory.empty() ? std::string() : folder;
    return std::nullopt;
}

// Straight to the system call: glibc 2.36's <sys/pidfd.h> declares pidfd_open
// without C linkage, so C++ cannot link against it.
int OpenPidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

void SignalProgram(pid_t pid, int sig)
{
    // The program leads its own session and process group: this reaches what it
    // started too (a compiler's children), but not Wine's own programs that its first
    // start in a prefix brought up in the same group: killed half-way, they would leave
    // the prefix's server unable to start any program for minutes. The program itself is
    // always signalled, so the wait below always ends.
    posix::SignalGroupSparingWine(pid, sig);
}

} // namespace

ShellResult ShellExecute(std::string_view program, std::string_view parameters, std::string_view directory,
                         int /*showCommand: no twin for native windows*/)
{
    Command cmd;
    LaunchProblem problem;
    if (auto rc = Prepare(program, parameters, directory, cmd, problem))
        return *rc;
    return posix::Launch(cmd, true, nullptr);
}

ShellResult ShellEditAt(std::string_view document, std::string_view directory, int line, int column)
{
    document = AsCString(document);
    directory = AsCString(directory);
    std::string folder;
    const std::optional<ShellResult> folderCode = WorkingFolder(directory, folder);
    Command cmd;
    if (auto rc = posix::TextEditorCommand(document, cmd, line, column))
        return *rc;
    if (folderCode)
        return *folderCode;
    cmd.directory = directory.empty() ? std::string() : folder;
    return posix::Launch(cmd, true, nullptr);
}

ShellResult ShellExecuteProcess(std::string_view program, std::string_view parameters, std::string_view directory,
                                int /*showCommand*/, Process& process)
{
    Command cmd;
    LaunchProblem problem;
    if (auto rc = Prepare(program, parameters, directory, cmd, problem))
        return *rc;
    pid_t pid = -1;
    const ShellResult rc = posix::Launch(cmd, false, &pid);
    if (!IsStarted(rc))
        return rc;
    Process started;
    started.pid_ = pid;
    // Without a pidfd (old kernel) the process is still watched through its pid.
    started.pidfd_ = OpenPidfd(pid);
    process = std::move(started);
    return rc;
}

ShellResult ShellExecuteCaptured(std::string_view program, std::string_view parameters, std::string_view directory,
                                 int /*showCommand*/, Process& process, LaunchDetails& details)
{
    Command cmd;
    details = LaunchDetails{};
    const std::optional<ShellResult> prepared = Prepare(program, parameters, directory, cmd, details.problem,
                                                        &details.throughWine);
    if (!cmd.argv.empty()) {
        details.commandLine = posix::CommandLineText(cmd.argv);
    } else {
        std::vector<std::string> asked{std::string(AsCString(program))};
        if (!AsCString(parameters).empty())
            asked.emplace_back(AsCString(parameters));
        details.commandLine = posix::CommandLineText(asked);
    }
    if (prepared)
        return *prepared;
    pid_t pid = -1;
    int output = -1;
    const ShellResult rc = posix::LaunchCaptured(cmd, &pid, &output);
    if (!IsStarted(rc))
        return rc;
    Process started;
    started.pid_ = pid;
    started.pidfd_ = OpenPidfd(pid);
    started.output_ = output;
    process = std::move(started);
    return rc;
}

std::vector<std::string> CommandLineToArgv(std::string_view commandLine)
{
    return posix::CommandLineArguments(commandLine);
}

void PrepareToRun(std::string_view program)
{
    std::string posixProgram;
    if (posix::ResolveProgram(AsCString(program), std::string(), posixProgram))
        return;
    switch (ProgramFormatOfFile(posixProgram.c_str())) {
    case ProgramFormat::Windows32: PrepareWine(false); break;
    case ProgramFormat::Windows64: PrepareWine(true); break;
    default: break;
    }
}

Process::~Process()
{
    if (pid_ > 0 && exitCode_ < 0)
        Reap(false);
    if (pidfd_ >= 0)
        close(pidfd_);
    if (output_ >= 0)
        close(output_);
}

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::exchange(other.pidfd_, -1)),
      output_(std::exchange(other.output_, -1)), exitCode_(std::exchange(other.exitCode_, -1))
{}

Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        Process old(std::move(*this));
        pid_ = std::exchange(other.pid_, -1);
        pidfd_ = std::exchange(other.pidfd_, -1);
        output_ = std::exchange(other.output_, -1);
        exitCode_ = std::exchange(other.exitCode_, -1);
    }
    return *this;
}

bool Process::IsValid() const { return pid_ > 0; }

Waitable Process::EndNotifier() const { return pidfd_; }

Waitable Process::Output() const { return output_; }

bool Process::ReadOutput(std::string& into, std::size_t most)
{
    if (output_ < 0)
        return false;
    char buffer[64 * 1024];
    std::size_t got = 0;
    while (got < most) {
        const ssize_t n = read(output_, buffer, std::min(sizeof buffer, most - got));
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        return false; // end of file, or a pipe that cannot be read
    }
    return true;
}

bool Process::IsRunning()
{
    if (pid_ <= 0)
        return false;
    if (exitCode_ < 0)
        Reap(false);
    return exitCode_ < 0;
}

int Process::ExitCode()
{
    if (pid_ > 0 && exitCode_ < 0)
        Reap(false);
    return exitCode_;
}

void Process::Terminate()
{
    if (!IsRunning())
        return;
    SignalProgram(pid_, SIGTERM);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    while (IsRunning() && Clock::now() < deadline) {
        if (pidfd_ >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd pfd{pidfd_, POLLIN, 0};
            poll(&pfd, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (IsRunning()) {
        SignalProgram(pid_, SIGKILL);
        Reap(true);
    }
}

void Process::Reap(bool block)
{
    const int flags = WEXITED | (block ? 0 : WNOHANG);
    siginfo_t info{};
    int rc;
    bool byPidfd = pidfd_ >= 0;
    for (;;) {
        info = siginfo_t{};
        rc = byPidfd ? waitid(P_PIDFD, static_cast<id_t>(pidfd_), &info, flags)
                     : waitid(P_PID, static_cast<id_t>(pid_), &info, flags);
        if (rc == 0 || errno != EINTR) {
            if (rc != 0 && errno == EINVAL && byPidfd) {
                byPidfd = false; // a kernel that knows pidfds but not P_PIDFD
                continue;
            }
            break;
        }
    }
    if (rc != 0) {
        // Someone else reaped it: it has ended, but with a code nobody can tell; report
        // a failure rather than a success.
        if (errno == ECHILD)
            exitCode_ = 255;
        return;
    }
    if (info.si_pid == 0)
        return;
    exitCode_ = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

} // namespace platform
