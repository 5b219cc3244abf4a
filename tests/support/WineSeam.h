#pragma once
// Replaces the Wine lookup for one test (no Wine, no 32-bit Wine...) and restores the
// real one afterwards. Nothing is uninstalled.
#include "platform/Wine.h"

namespace testsupport {

class ScopedWineLookup {
public:
    explicit ScopedWineLookup(platform::WineInstall install)
    {
        platform::SetWineLookup([install] { return install; });
    }
    ~ScopedWineLookup() { platform::SetWineLookup({}); }
    ScopedWineLookup(const ScopedWineLookup&) = delete;
    ScopedWineLookup& operator=(const ScopedWineLookup&) = delete;
};

} // namespace testsupport
