#pragma once
// Who is at the other end of a local socket: a Unix domain socket, or on Windows a
// named pipe (what Qt's local sockets are there).
#include <cstdint>

namespace platform {

// True when the process that connected the socket runs as this process's user
// (its effective user id; on Windows its token's user SID); false when it is another
// user, or when the system cannot say. `socket`: the descriptor, or the pipe's HANDLE.
bool PeerIsCurrentUser(std::intptr_t socket);

} // namespace platform
