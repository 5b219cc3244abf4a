// On Windows a local socket is a named pipe: its client is the process at the other end.
#include "platform/SocketPeer.h"

#include "platform/win32/TokenUser.h"

namespace platform {

bool PeerIsCurrentUser(std::intptr_t socket)
{
    const auto pipe = reinterpret_cast<HANDLE>(socket);
    if (!pipe || pipe == INVALID_HANDLE_VALUE)
        return false;
    ULONG pid = 0;
    if (!::GetNamedPipeClientProcessId(pipe, &pid) || pid == 0)
        return false;
    const HANDLE client = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!client)
        return false;
    const std::vector<unsigned char> theirs = win32::TokenUserOf(client);
    ::CloseHandle(client);
    const std::vector<unsigned char> ours = win32::TokenUserOf(::GetCurrentProcess());
    if (theirs.empty() || ours.empty())
        return false;
    return ::EqualSid(win32::SidOf(theirs), win32::SidOf(ours)) != 0;
}

} // namespace platform
