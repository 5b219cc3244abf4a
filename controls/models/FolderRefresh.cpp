#include "controls/models/FolderRefresh.h"

#include "controls/models/FileListing.h"
#include "controls/models/FolderRead.h"
#include "controls/models/NoCaseOrder.h"

namespace controls {

void ReadRefresh(FolderRefresh& refresh)
{
    std::vector<platform::FindData> found;
    refresh.code = ReadFolderUntold(refresh.folder, found, refresh.needed);
    refresh.subFolders = ShownSubFolders(found);
    refresh.files.clear();
    if (refresh.withFiles && refresh.code == 0) {
        SelectEntries(found, SplitMask(refresh.mask), refresh.fileType);
        refresh.files.swap(found);
    }
}

std::vector<std::string> ShownSubFolders(const std::vector<platform::FindData>& found)
{
    std::vector<std::string> names;
    for (const platform::FindData& f : found) {
        constexpr std::uint32_t unseen = platform::attr::Hidden | platform::attr::System;
        if ((f.attributes & platform::attr::Directory) && !(f.attributes & unseen))
            names.push_back(f.name);
    }
    ApplyOrder(names, NoCaseOrder(names));
    return names;
}

} // namespace controls
