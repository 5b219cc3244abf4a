#include "controls/models/FolderPath.h"

#include "platform/Paths.h"

namespace controls {

platform::WinError FullFolderPath(std::string_view path, std::string& folder)
{
    std::string full;
    if (platform::WinError code = platform::GetFullPathName(path, full); code != platform::err::Success)
        return code;
    // "C:\" keeps its backslash: without it, "C:" would mean drive C:'s current folder.
    while (full.size() > 3 && full.back() == '\\')
        full.pop_back();
    folder = std::move(full);
    return platform::err::Success;
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (path.empty() || path.back() != '\\')
        path += '\\';
    path += name;
    return path;
}

} // namespace controls
