#pragma once
// The user a process runs as, read from its access token.
#include "platform/win32/SystemApi.h"

#include <vector>

namespace platform::win32 {

// The TOKEN_USER of `process`'s token, as bytes (its SID inside); empty on failure.
std::vector<unsigned char> TokenUserOf(HANDLE process);

// The SID inside what TokenUserOf returned (which must not be empty).
inline PSID SidOf(const std::vector<unsigned char>& tokenUser)
{
    return reinterpret_cast<const TOKEN_USER*>(tokenUser.data())->User.Sid;
}

} // namespace platform::win32
