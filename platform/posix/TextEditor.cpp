#include "platform/posix/TextEditor.h"

#include "platform/Shell.h"
#include "platform/common/EditorLine.h"
#include "platform/posix/DesktopEntry.h"
#include "platform/posix/HomeFolder.h"
#include "platform/posix/ProgramLookup.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {

namespace {

// xdg-mime is a shell script that may ask a desktop service; do not let a stuck
// one hold the window for long.
constexpr int kXdgMimeTimeoutMs = 3000;

constexpr std::string_view kDesktop = ".desktop";

bool ValidDesktopId(std::string_view id)
{
    if (id.size() <= kDesktop.size() || id.substr(id.size() - kDesktop.size()) != kDesktop)
        return false;
    // The id becomes a file name and an argument: no folders, nothing that reads as an option.
    if (id.front() == '.' || id.front() == '-')
        return false;
    for (char c : id)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::vector<std::string> DataFolders()
{
    std::vector<std::string> out;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && home[0] == '/')
        out.emplace_back(home);
    else if (const std::string user = KnownHomeFolder(); !user.empty())
        out.push_back(user + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    for (std::string& folder : common::AbsoluteFolders((dirs && *dirs) ? dirs : "/usr/local/share:/usr/share"))
        out.push_back(std::move(folder));
    return out;
}

// A name beginning with '-' would be read as an option by the editor or launcher.
std::string SafeDocument(std::string_view document)
{
    if (!document.empty() && document.front() == '-')
        return "./" + std::string(document);
    return std::string(document);
}

void Use(Command& cmd, std::string file, std::vector<std::string> argv, const std::string& document)
{
    cmd.file = std::move(file);
    cmd.argv = std::move(argv);
    if (!document.empty())
        cmd.argv.push_back(document);
}

// An editor started directly, told the line where it knows how.
void UseEditor(Command& cmd, const std::string& path, const std::string& document, int line, int column)
{
    cmd.file = path;
    cmd.argv = {path};
    for (std::string& argument : common::EditorArgumentsAt(path, document, line, column))
        cmd.argv.push_back(std::move(argument));
}

// The program a desktop entry runs, when it is an editor that knows lines and is there
// to run: a full path as the entry gives it, or a name found on $PATH. "" otherwise.
std::string LineEditorOfEntry(const std::string& desktopFile)
{
    const std::string program = DesktopExecProgram(desktopFile);
    if (program.empty() || !common::KnowsLines(program))
        return {};
    if (program.find('/') == std::string::npos)
        return FindTool(program);
    struct stat st {};
    if (program.front() != '/' || stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        access(program.c_str(), X_OK) != 0)
        return {};
    return program;
}

} // namespace

bool IsNotepad(std::string_view program) { return SameName(program, "notepad") || SameName(program, "notepad.exe"); }

const std::vector<std::string_view>& EditorCandidates()
{
    static const std::vector<std::string_view> editors{
        "gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "featherpad", "geany"};
    return editors;
}

std::string DesktopDefaultEditor()
{
    std::string xdgMime = FindTool("xdg-mime");
    if (xdgMime.empty())
        return {};
    Command query{xdgMime, {xdgMime, "query", "default", "text/plain"}, CurrentEnvironment(), {}};
    std::string output;
    if (!RunForOutput(query, kXdgMimeTimeoutMs, output))
        return {};
    // The answer is one line, possibly a ';'-separated list; the first entry counts.
    std::string_view answer = output;
    answer = answer.substr(0, answer.find_first_of("\n;"));
    while (!answer.empty() && (answer.back() == ' ' || answer.back() == '\t' || answer.back() == '\r'))
        answer.remove_suffix(1);
    while (!answer.empty() && (answer.front() == ' ' || answer.front() == '\t'))
        answer.remove_prefix(1);
    return ValidDesktopId(answer) ? std::string(answer) : std::string();
}

std::string FindDesktopFile(std::string_view id)
{
    if (!ValidDesktopId(id))
        return {};
    for (const std::string& folder : DataFolders()) {
        std::string path = folder + "/applications/" + std::string(id);
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return path;
    }
    return {};
}

std::optional<ShellResult> TextEditorCommand(std::string_view document, Command& cmd, int line, int column)
{
    const std::string doc = SafeDocument(document);
    cmd.env = CurrentEnvironment();
    const bool atLine = line > 0 && !doc.empty();

    if (std::string id = DesktopDefaultEditor(); !id.empty()) {
        if (atLine) {
            if (std::string editor = LineEditorOfEntry(FindDesktopFile(id)); !editor.empty()) {
                UseEditor(cmd, editor, doc, line, column);
                return std::nullopt;
            }
        }
        std::string gio = FindTool("gio");
        std::string desktopFile = gio.empty() ? std::string() : FindDesktopFile(id);
        if (!desktopFile.empty()) {
            Use(cmd, gio, {gio, "launch", desktopFile}, doc);
            return std::nullopt;
        }
        if (std::string gtkLaunch = FindTool("gtk-launch"); !gtkLaunch.empty()) {
            Use(cmd, gtkLaunch, {gtkLaunch, id}, doc);
            return std::nullopt;
        }
    }
    for (std::string_view editor : EditorCandidates()) {
        if (std::string path = FindTool(editor); !path.empty()) {
            UseEditor(cmd, path, doc, atLine ? line : 0, column);
            return std::nullopt;
        }
    }
    if (std::string wine = FindTool("wine"); !wine.empty()) {
        Use(cmd, wine, {wine, "notepad"}, doc);
        cmd.env = EnvironmentWithDefault("WINEDEBUG", "-all");
        return std::nullopt;
    }
    return shell::FileNotFound;
}

} // namespace platform::posix
