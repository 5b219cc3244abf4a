#pragma once
// ShellExecute: starts a program the way the Windows shell does, with its result codes.
//
// The program is a Windows path resolved through the drive table; a name without a
// folder is looked for in the working folder, then on PATH, without regard to case and
// with or without ".exe". A native executable (ELF, or a "#!" script with the run bit)
// runs directly; a Windows program (a PE header) runs through Wine when it is installed
// and can run it (with WINEDEBUG=-all unless the user set it); an MS-DOS program does not. "Notepad.exe" stands for the system's
// plain-text editor. The parameters reach the program as one argument (none when empty),
// never through a command interpreter. The working folder is set in the child. Started
// programs run in their own session, outlive Tavren and leave no zombies.
// On Windows: ShellExecute is the shell's own call (it finds "Notepad.exe", the real
// Notepad, on the system path); the other launches use CreateProcessW with the
// parameters quoted as one argument; a 32- or 64-bit Windows program runs itself, one
// for another processor or for MS-DOS (or no program at all) gives NotAProgram.
#include "platform/Waitable.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#ifndef _WIN32
#include <sys/types.h>
#endif

namespace platform {

namespace show {
inline constexpr int Hide = 0;
inline constexpr int Normal = 1;
inline constexpr int Minimized = 2;
inline constexpr int Show = 5;
} // namespace show

// The shell's result codes, with the Windows shell's numbers (messages show them).
// A separate space from WinError: 31 here means that nothing can run the program.
enum class ShellResult : int {
    OutOfResources = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    NoAssociation = 31, // nothing to run it with
    Started = 42, // any value above 32 means started
};

// The short spelling used through the program: shell::NoAssociation.
namespace shell {
using enum ShellResult;
} // namespace shell

// Whether the program was started: the shell's result is greater than 32.
constexpr bool IsStarted(ShellResult result) { return static_cast<int>(result) > 32; }

// Why a program was not started, where the shell's code alone would not tell the user
// what to do. Each comes with shell::NoAssociation.
enum class LaunchProblem {
    None,
    NotAProgram, // neither a program of this system nor a Windows program
    WineMissing, // a Windows program, and Wine is not installed
    Wine32Missing, // a 32-bit Windows program, and this Wine runs only 64-bit ones
    Wine32Refused, // a 32-bit Windows program, and this system cannot run 32-bit code
};

// What a captured launch tells besides its code.
struct LaunchDetails {
    LaunchProblem problem = LaunchProblem::None;
    // The command as run (or as it would have been), as a line the user can read.
    std::string commandLine;
    // The program was started through Wine (POSIX): its start waits on Wine's server.
    bool throughWine = false;
};

#ifdef _WIN32
namespace win32 {
struct CapturedOutput;
}
#endif

// A started program that the caller keeps an eye on. Ends nothing when destroyed;
// a program still running then is left to run.
class Process {
public:
    Process() = default;
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool IsValid() const;
    bool IsRunning();
    // The exit code once ended (128 + signal number when killed by a signal; on Windows
    // a code above 0x7fffffff, an NTSTATUS, reads 255), else -1.
    int ExitCode();
    // Ends the program (and what it started in its process group, Wine's own start-up
    // programs excepted, which a cold start of Wine brings up there) and waits for it.
    // On Windows: every process of the program's job object (made at launch, without
    // kill-on-close, so programs still outlive Tavren) is ended; TerminateProcess alone
    // when the job could not be made.
    void Terminate();
    // Ready when the program ends (readable descriptor, signalled handle), or NoWaitable.
    Waitable EndNotifier() const;
    // For a captured launch: ready when the program's output (standard output and error,
    // in the order written) has something to read or has reached its end; NoWaitable
    // otherwise. The end may come long after the program's end: what the program started
    // (wine's server) can hold the pipe open. On POSIX the non-blocking pipe itself;
    // on Windows an event set by a thread of the Process that reads the pipe.
    Waitable Output() const;
    // Appends what the output holds now, at most `most` bytes, without blocking.
    // Returns false once the output is at its end (or cannot be read, or there is none).
    bool ReadOutput(std::string& into, std::size_t most = 4 * 1024 * 1024);

private:
    friend ShellResult ShellExecuteProcess(std::string_view, std::string_view, std::string_view, int, Process&);
    friend ShellResult ShellExecuteCaptured(std::string_view, std::string_view, std::string_view, int, Process&,
                                            LaunchDetails&);
#ifdef _WIN32
    void* process_ = nullptr; // HANDLE of the program
    void* job_ = nullptr; // HANDLE of its job object, or null
    std::shared_ptr<win32::CapturedOutput> output_;
#else
    void Reap(bool block);
    pid_t pid_ = -1;
    int pidfd_ = -1;
    int output_ = -1;
#endif
    int exitCode_ = -1;
};

// Returns the shell's result: shell::Started (IsStarted), or shell::FileNotFound,
// shell::PathNotFound (its folder or the working folder missing), shell::AccessDenied,
// shell::NoAssociation (nothing to run it with), shell::OutOfResources.
ShellResult ShellExecute(std::string_view program, std::string_view parameters, std::string_view directory,
                         int showCommand);

// Opens `document` (a name or path, from `directory`) in the editor "Notepad.exe" stands
// for, at `line` and `column` (both from 1) where that editor can be told them: a line
// of 0 or less opens it as ShellExecute("Notepad.exe", document, directory) does, a
// column of 0 or less tells the line alone. The document is one argument, never read as
// an option. Returns ShellExecute's codes.
// On POSIX: the desktop's editor, told the line when it is one of the editors that take
// one (gedit, gnome-text-editor, mousepad, pluma, xed, geany, kate, kwrite, VS Code).
// On Windows: Notepad++ when installed (its App Paths entry, or in %ProgramFiles%),
// else Notepad, which takes no line.
ShellResult ShellEditAt(std::string_view document, std::string_view directory, int line, int column);

// The same, keeping a handle on the started program in `process`.
ShellResult ShellExecuteProcess(std::string_view program, std::string_view parameters, std::string_view directory,
                                int showCommand, Process& process);

// The same, with the program's output captured (process.Output()) and, in `details`,
// the command line and why a program was not started. A Windows program's PE header
// is read first: a 32-bit one needs a Wine that runs 32-bit programs on a system that
// can, a 64-bit one runs through Wine's 64-bit loader when there is one.
ShellResult ShellExecuteCaptured(std::string_view program, std::string_view parameters, std::string_view directory,
                                 int showCommand, Process& process, LaunchDetails& details);

// The arguments of a LaunchDetails::commandLine, its quoting undone: each one as the
// program received it (or would have). On POSIX the line is quoted as a POSIX shell
// reads it; on Windows it is the line CommandLineToArgvW reads.
std::vector<std::string> CommandLineToArgv(std::string_view commandLine);

// Gets ready to start `program` (a Windows path) soon: for a Windows program, Wine is
// prepared in the background (PrepareWine). Returns at once; does nothing for other
// programs, or when the program is not there.
void PrepareToRun(std::string_view program);

} // namespace platform
