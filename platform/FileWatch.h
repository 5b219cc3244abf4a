#pragma once
// A watch on one file through its folder, as ReadDirectoryChangesW gives it: the folder's
// changes are noted by the system, and those that concern the file's name make the watch
// ready. Editors save by writing a new file then renaming it over the old one, or by
// writing in place; both concern the name, whatever happens to the file's own inode.
// Changes to other names in the folder (a compiler's output beside the file, a temporary
// file before it is renamed) make the watch ready too, but Drain() tells them apart.
#include "platform/NativeHandle.h"
#include "platform/WinError.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class FileWatch {
public:
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Starts watching the file at the Windows path `path`, which need not exist yet; its
    // folder must. A watch already running is ended first. Returns err::Success, or
    // err::PathNotFound (folder missing, or a file in its place), err::AccessDenied,
    // err::InvalidName, err::NotEnoughMemory (the system's watches are used up).
    WinError Watch(std::string_view path);
    bool IsWatching() const;

    // Ready (POSIX: readable; Windows: signalled) once a change in the folder is noted and
    // not yet drained; NoWaitable when nothing is watched.
    Waitable Changes() const;

    // Takes every change noted so far without waiting, and says whether one concerned the
    // watched file's name (written, attributes changed, created, removed, renamed to or
    // from it; compared without regard to case). Changes lost because too many came at
    // once count as concerning it. After a Drain() that took them all, Changes() is not
    // ready until a new change.
    bool Drain();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
