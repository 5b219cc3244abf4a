#pragma once
// A real small file system for the tests that must meet the disk itself: a tmpfs
// mounted in a child process that has a mount table of its own, so that nothing stays
// mounted on this system whatever happens to the test. Mounting needs the privilege
// to; where it is missing the caller skips with the reason given.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

// Runs `body` in a child process with a tmpfs of `size` bytes mounted on `folder`
// (made first if missing) and returns the text `body` returned, for the test to
// compare. Nullopt, with `why` set, when the child could not mount or did not finish.
std::optional<std::string> InSmallTmpfs(const std::filesystem::path& folder, std::size_t size,
                                        const std::function<std::string()>& body, std::string& why);

// From inside InSmallTmpfs's body: makes the tmpfs on `folder` read-only.
bool RemountReadOnly(const std::filesystem::path& folder);

} // namespace testsupport
