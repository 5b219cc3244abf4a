#pragma once
// Settings carried over from an earlier installation. Programs of old kept a bare
// profile name such as "Tavren.ini" in the Windows folder; current Windows lets an
// ordinary user write there only through its per-user redirection (the VirtualStore),
// and not at all for a program with a manifest. The settings now live in
// %APPDATA%\Tavren; the first run takes the earlier file over.
#include <string>
#include <string_view>
#include <vector>

namespace platform::win32 {

// Where an earlier installation may have kept `bareName`, most likely first:
// "%LOCALAPPDATA%\VirtualStore\Windows\<name>" (the copy a program running as this
// user actually wrote), then "<Windows folder>\<name>".
std::vector<std::string> EarlierProfileFiles(std::string_view bareName);

// When `target` does not exist, copies the first of `candidates` that is a file into
// its place, bytes unchanged, in one step (a temporary beside it, then moved in without
// replacing: a copy made meanwhile by another program wins). The old file is never
// changed. True when a copy was put in place.
bool TakeOverProfile(const std::string& target, const std::vector<std::string>& candidates);

} // namespace platform::win32
