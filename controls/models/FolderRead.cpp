#include "controls/models/FolderRead.h"

#include <future>
#include <mutex>
#include <optional>
#include <utility>

namespace controls {

namespace {

FolderReadWatcher watcher;

// Room for the entries of a large folder, made before the read: the listing then never
// moves its entries to grow (each move writes them all again to fresh memory), and the
// room past the last entry is never written, so it holds no memory.
constexpr std::size_t RoomForEntries = std::size_t{1} << 18;

struct Listing {
    int code = 0;
    std::vector<platform::FindData> found;
};

struct ReadAheadState {
    std::mutex mutex;
    std::string folder;
    std::uint32_t needed = 0;
    std::optional<std::future<Listing>> listing;
};

ReadAheadState& Ahead()
{
    static ReadAheadState state;
    return state;
}

// The entries read ahead for this folder, if any are and they carry the bits asked for.
std::optional<Listing> TakeReadAhead(std::string_view folder, std::uint32_t needed)
{
    ReadAheadState& ahead = Ahead();
    std::optional<std::future<Listing>> listing;
    {
        std::lock_guard lock(ahead.mutex);
        if (!ahead.listing || ahead.folder != folder || (needed & ~ahead.needed) != 0)
            return std::nullopt;
        listing = std::exchange(ahead.listing, std::nullopt);
    }
    return listing->get();
}

} // namespace

void ReadAhead(std::string folder, std::uint32_t needed)
{
    EndReadAhead();
    ReadAheadState& ahead = Ahead();
    std::lock_guard lock(ahead.mutex);
    ahead.folder = folder;
    ahead.needed = needed;
    ahead.listing = std::async(std::launch::async, [folder = std::move(folder), needed] {
        Listing listing;
        listing.found.reserve(RoomForEntries);
        listing.code = platform::FindFiles(folder, listing.found, needed);
        return listing;
    });
}

void EndReadAhead()
{
    std::optional<std::future<Listing>> dropped;
    {
        ReadAheadState& ahead = Ahead();
        std::lock_guard lock(ahead.mutex);
        dropped = std::exchange(ahead.listing, std::nullopt);
    }
    // The future's end waits for its thread, outside the lock.
}

int ReadFolder(std::string_view folder, std::vector<platform::FindData>& found, std::uint32_t needed)
{
    TellFolderRead(folder);
    return ReadFolderUntold(folder, found, needed);
}

int ReadFolderUntold(std::string_view folder, std::vector<platform::FindData>& found, std::uint32_t needed)
{
    if (std::optional<Listing> ahead = TakeReadAhead(folder, needed)) {
        found = std::move(ahead->found);
        return ahead->code;
    }
    found.reserve(RoomForEntries);
    return platform::FindFiles(folder, found, needed);
}

void TellFolderRead(std::string_view folder)
{
    if (watcher)
        watcher(folder);
}

FolderReadWatcher WatchFolderReads(FolderReadWatcher next)
{
    return std::exchange(watcher, std::move(next));
}

} // namespace controls
