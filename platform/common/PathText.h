#pragma once
// Paths taken as text, without looking at the disk: what counts as a bare name, the
// folding of "." and "..", and the folders of a colon-separated list such as $PATH.
#include <string>
#include <string_view>
#include <vector>

namespace platform::common {

// A name without a folder: no '\', '/' or ':' in it.
bool IsBareName(std::string_view name);

// Adds the elements of `path`, split where `separator` says, to `parts`, folding "."
// and ".." (never above the root). The parts point into `path`.
void FoldInto(std::string_view path, std::vector<std::string_view>& parts, bool (*separator)(char));

// "a/./b//../c/" -> "/a/c": a POSIX path folded as text, always absolute, "/" at least.
std::string FoldPosixPath(std::string_view path);

// The absolute folders of a colon-separated list, in order; relative and empty entries
// are skipped, so that the current folder is never searched by accident.
std::vector<std::string> AbsoluteFolders(std::string_view list);

} // namespace platform::common
