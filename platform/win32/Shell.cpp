// ShellExecute on Windows: the shell's own call for a plain launch; CreateProcessW with
// a quoted command line, a job object and, for a captured launch, an inherited pipe.
#include "platform/Shell.h"

#include "platform/ProgramFormat.h"
#include "platform/common/EditorLine.h"
#include "platform/win32/CapturedOutput.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/ProgramLookup.h"
#include "platform/win32/SystemApi.h"
#include "platform/win32/Wide.h"

#include <shellapi.h>
#undef ShellExecute

#include <optional>
#include <vector>

namespace platform {

namespace {

using win32::Narrow;
using win32::Wide;

// The Windows interface takes C strings: whatever follows a NUL is not seen.
std::string_view AsCString(std::string_view s) { return s.substr(0, s.find('\0')); }

ShellResult CodeFor(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return shell::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE: return shell::PathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return shell::AccessDenied;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_TOO_MANY_OPEN_FILES: return shell::OutOfResources;
    default: return shell::NoAssociation; // ERROR_BAD_EXE_FORMAT and the like
    }
}

struct Prepared {
    std::wstring program; // full path
    std::wstring folder; // "" for the current one
    std::wstring commandLine;
};

// Resolves everything before the start: the program is looked for first, so a missing
// program reads "not found" even when the working folder is missing too.
std::optional<ShellResult> Prepare(std::string_view program, std::string_view parameters, std::string_view directory,
                                   Prepared& out, LaunchProblem& problem)
{
    program = AsCString(program);
    parameters = AsCString(parameters);
    directory = AsCString(directory);
    std::wstring folder;
    const std::optional<ShellResult> folderCode = win32::ResolveFolder(directory, folder);
    if (auto rc = win32::ResolveProgram(program, folder, out.program))
        return rc;
    out.commandLine = win32::CommandLineOf(out.program, Wide(parameters));
    if (folderCode)
        return folderCode;
    out.folder = folder;
    // Windows runs 32- and 64-bit programs itself; a program for another processor or
    // for MS-DOS (or no program at all) has nothing to run it here.
    switch (ProgramFormatOfFile(Narrow(out.program).c_str())) {
    case ProgramFormat::Windows32:
    case ProgramFormat::Windows64: return std::nullopt;
    default: problem = LaunchProblem::NotAProgram; return shell::NoAssociation;
    }
}

struct Started {
    HANDLE process = nullptr;
    HANDLE job = nullptr;
};

// Starts the prepared program suspended, puts it in a job of its own (so Terminate can
// end what it starts too; the job has no kill-on-close, so the program outlives Tavren),
// then lets it run. `output`: the inheritable write end for its standard output and
// error, or null.
ShellResult Start(Prepared& p, int showCommand, HANDLE output, Started& started)
{
    STARTUPINFOEXW info{};
    info.StartupInfo.cb = sizeof info;
    info.StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
    info.StartupInfo.wShowWindow = static_cast<WORD>(showCommand);
    DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT;
    std::vector<char> attributes;
    HANDLE inherited[2] = {output, nullptr};
    HANDLE nul = INVALID_HANDLE_VALUE;
    if (output) {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0,
                          nullptr);
        inherited[1] = nul == INVALID_HANDLE_VALUE ? nullptr : nul;
        info.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
        info.StartupInfo.hStdInput = inherited[1];
        info.StartupInfo.hStdOutput = output;
        info.StartupInfo.hStdError = output;
        // Only these handles reach the program, whatever else Tavren holds inheritable.
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attributes.resize(size);
        info.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
        if (!InitializeProcThreadAttributeList(info.lpAttributeList, 1, 0, &size) ||
            !UpdateProcThreadAttribute(info.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                       (inherited[1] ? 2 : 1) * sizeof(HANDLE), nullptr, nullptr)) {
            if (nul != INVALID_HANDLE_VALUE)
                CloseHandle(nul);
            return shell::OutOfResources;
        }
        flags |= EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW;
    }
    PROCESS_INFORMATION pi{};
    const BOOL ok = CreateProcessW(p.program.c_str(), p.commandLine.data(), nullptr, nullptr, output ? TRUE : FALSE,
                                   flags, nullptr, p.folder.empty() ? nullptr : p.folder.c_str(), &info.StartupInfo,
                                   &pi);
    const DWORD error = GetLastError();
    if (info.lpAttributeList)
        DeleteProcThreadAttributeList(info.lpAttributeList);
    if (nul != INVALID_HANDLE_VALUE)
        CloseHandle(nul);
    if (!ok)
        return CodeFor(error);
    started.job = CreateJobObjectW(nullptr, nullptr);
    if (started.job && !AssignProcessToJobObject(started.job, pi.hProcess)) {
        CloseHandle(started.job);
        started.job = nullptr;
    }
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    started.process = pi.hProcess;
    return shell::Started;
}

// Notepad++'s program: its App Paths entry (the user's, then the machine's), else its
// usual place under %ProgramFiles%. "" when it is not installed.
std::wstring NotepadPlusPlus()
{
    const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\notepad++.exe";
    std::vector<std::wstring> places;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        wchar_t value[MAX_PATH * 2] = {};
        DWORD size = sizeof value;
        if (RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS) {
            std::wstring path = value;
            if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
                path = path.substr(1, path.size() - 2);
            places.push_back(path);
        }
    }
    if (const std::string programFiles = win32::EnvironmentVariable(L"ProgramFiles"); !programFiles.empty())
        places.push_back(Wide(programFiles) + L"\\Notepad++\\notepad++.exe");
    for (const std::wstring& place : places) {
        const DWORD a = GetFileAttributesW(place.c_str());
        if (!place.empty() && a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY))
            return place;
    }
    return {};
}

} // namespace

ShellResult ShellExecute(std::string_view program, std::string_view parameters, std::string_view directory,
                         int showCommand)
{
    // The shell's own call: it finds "Notepad.exe" and associated documents itself. The
    // parameters are quoted as one argument, as for the other launches.
    const std::wstring file = Wide(AsCString(program));
    const std::wstring params = AsCString(parameters).empty() ? std::wstring()
                                                              : win32::QuoteArgument(Wide(AsCString(parameters)));
    const std::wstring folder = Wide(AsCString(directory));
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.c_str(), params.empty() ? nullptr : params.c_str(),
                      folder.empty() ? nullptr : folder.c_str(), showCommand));
    return result > 32 ? shell::Started : static_cast<ShellResult>(result);
}

ShellResult ShellEditAt(std::string_view document, std::string_view directory, int line, int column)
{
    document = AsCString(document);
    directory = AsCString(directory);
    const std::wstring editor = NotepadPlusPlus();
    if (editor.empty())
        return ShellExecute("Notepad.exe", document, directory, show::Show);
    Prepared p;
    if (auto rc = win32::ResolveFolder(directory, p.folder))
        return *rc;
    p.program = editor;
    // A name that begins with '-' would be read as one of Notepad++'s options.
    const std::string doc = !document.empty() && document.front() == '-' ? ".\\" + std::string(document)
                                                                         : std::string(document);
    p.commandLine = win32::QuoteArgument(editor);
    for (const std::string& argument : common::EditorArgumentsAt("notepad++.exe", doc, line, column))
        p.commandLine += L" " + win32::QuoteArgument(Wide(argument));
    Started started;
    const ShellResult rc = Start(p, show::Show, nullptr, started);
    if (started.job)
        CloseHandle(started.job);
    if (started.process)
        CloseHandle(started.process);
    return rc;
}

ShellResult ShellExecuteProcess(std::string_view program, std::string_view parameters, std::string_view directory,
                                int showCommand, Process& process)
{
    Prepared p;
    LaunchProblem problem = LaunchProblem::None;
    if (auto rc = Prepare(program, parameters, directory, p, problem))
        return *rc;
    Started started;
    const ShellResult rc = Start(p, showCommand, nullptr, started);
    if (!IsStarted(rc))
        return rc;
    Process launched;
    launched.process_ = started.process;
    launched.job_ = started.job;
    process = std::move(launched);
    return rc;
}

ShellResult ShellExecuteCaptured(std::string_view program, std::string_view parameters, std::string_view directory,
                                 int showCommand, Process& process, LaunchDetails& details)
{
    details = LaunchDetails{};
    Prepared p;
    const std::optional<ShellResult> prepared = Prepare(program, parameters, directory, p, details.problem);
    details.commandLine = p.commandLine.empty()
                              ? Narrow(win32::CommandLineOf(Wide(AsCString(program)), Wide(AsCString(parameters))))
                              : Narrow(p.commandLine);
    if (prepared)
        return *prepared;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 1 << 20))
        return shell::OutOfResources;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    Started started;
    const ShellResult rc = Start(p, showCommand, writeEnd, started);
    CloseHandle(writeEnd);
    if (!IsStarted(rc)) {
        CloseHandle(readEnd);
        return rc;
    }
    Process launched;
    launched.process_ = started.process;
    launched.job_ = started.job;
    launched.output_ = win32::CapturedOutput::Start(readEnd);
    process = std::move(launched);
    return rc;
}

std::vector<std::string> CommandLineToArgv(std::string_view commandLine)
{
    std::vector<std::string> arguments;
    if (AsCString(commandLine).empty())
        return arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(Wide(AsCString(commandLine)).c_str(), &count);
    if (!wide)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

void PrepareToRun(std::string_view)
{
    // Windows programs start as they are: nothing to get ready.
}

} // namespace platform
