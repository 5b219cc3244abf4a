#pragma once
// The fixture of the contract tests: a fresh folder named by a Windows path, and the
// settings folder (where a bare profile name lives) moved into it, whichever platform
// implementation runs. On POSIX drive C: of a temporary drive table is that folder; on
// Windows it is a new folder under the temporary folder, and %APPDATA% points into it.
// Files are written and read by Windows path with the standard library (folders listed,
// on Windows, with FindFirstFileW itself), never through the platform layer under test.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace contract {

class ContractFolder {
public:
    ContractFolder();
    ~ContractFolder();
    ContractFolder(const ContractFolder&) = delete;
    ContractFolder& operator=(const ContractFolder&) = delete;

    // The folder, as a full Windows path without a trailing '\' ("C:\" at a root).
    const std::string& Path() const { return path_; }
    // `name` (which may hold '\') inside the folder.
    std::string In(std::string_view name) const;

    // Files and folders by Windows path, through the standard library.
    void MakeDir(std::string_view windowsPath) const;
    void WriteFile(std::string_view windowsPath, std::string_view bytes) const;
    std::string ReadFile(std::string_view windowsPath) const;
    bool Exists(std::string_view windowsPath) const;
    // Renames over whatever `to` names; removes a file; moves its last-write time on.
    void Rename(std::string_view from, std::string_view to) const;
    void Remove(std::string_view windowsPath) const;
    void Touch(std::string_view windowsPath) const;
    // The names in a folder, sorted (temporary files left behind show here).
    std::string Listing(std::string_view windowsPath) const;

    // The file a bare profile name such as "Tavren.ini" stands for, as a native path.
    std::string SettingsFile(std::string_view bareName) const;

private:
    struct State;
    std::unique_ptr<State> state_;
    std::string path_;
};

} // namespace contract
