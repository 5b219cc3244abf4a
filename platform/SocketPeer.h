#pragma once
// Who is at the other end of a local (Unix domain) socket.

namespace platform {

// True when the process that connected the socket runs as this process's user
// (its effective user id); false when it is another user, or when the system cannot say.
bool PeerIsCurrentUser(int socket);

} // namespace platform
