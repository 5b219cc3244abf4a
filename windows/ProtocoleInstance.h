#pragma once
// The one message of the instance channel (workspace/CanalInstance.h): its length in
// 4 bytes, most significant first, then the file as that many bytes of UTF-8 text.
// The listening Tavren answers one byte once the whole message is in, before acting
// on it, so the sender never waits on a box the listener opens.
#include <QtGlobal>

namespace windows {

inline constexpr quint32 TailleMaxFichierTransmis = 32 * 1024;
inline constexpr char AccuseReception = '\x06';

} // namespace windows
