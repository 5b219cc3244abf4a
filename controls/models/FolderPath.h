#pragma once
// Small helpers on the Windows folder paths the pickers show.
#include "platform/WinError.h"

#include <string>
#include <string_view>

namespace controls {

// Expands a path as Windows does and drops a trailing '\' except at a root ("C:\").
// Returns err::Success, or the code of a name that cannot be expanded (err::InvalidName).
platform::WinError FullFolderPath(std::string_view path, std::string& folder);

// folder + "\" + name, without doubling the '\' of a root such as "C:\".
std::string JoinPath(std::string_view folder, std::string_view name);

} // namespace controls
