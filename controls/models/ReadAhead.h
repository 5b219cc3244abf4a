#pragma once
// The folder a start will show, read ahead on a thread of its own while the window is
// being built, and what its lists show of it sorted out there too (ReadRefresh): the
// read, the sorting and Qt's own start then share the time.
//
// The first move of a folder list to that folder (DirectoryModel::SetDirectory) takes
// it, when the move asks no attribute bit the read lacked and its linked file list (if
// any) has the mask and FileType the read sorted for. EndReadAhead() drops what no move
// took (and waits for the thread), so no later move is ever shown an old listing.
#include "controls/models/FolderRefresh.h"

namespace controls {

// Starts reading `request` (RequestFolder / RequestFolderAndFiles) on its own thread;
// one read ahead at a time, a new one drops the previous.
void ReadAhead(FolderRefresh request);

// When the read ahead answers `request` (same folder, its `needed` covering the
// request's, the same mask and FileType when the request is with files): fills in what
// was read, gives the read up and returns true. Else leaves `request` as it was.
bool TakeReadAhead(FolderRefresh& request);

void EndReadAhead();

} // namespace controls
