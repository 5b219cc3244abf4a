#include "workspace/CanalInstance.h"

#include "platform/Profile.h"
#include "platform/UserFolders.h"

#include <cstdint>
#include <cstdio>

namespace workspace {

namespace {

// FNV-1a, 64 bits: short, stable from run to run and from build to build.
std::uint64_t Empreinte(const std::string& texte)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : texte) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

} // namespace

std::string CheminCanalInstance()
{
    const std::string dossier = platform::PrivateRuntimeFolder();
    if (dossier.empty())
        return {};
    char chiffres[17];
    std::snprintf(chiffres, sizeof chiffres, "%016llx",
                  static_cast<unsigned long long>(Empreinte(platform::ProfileFilePath("Tavren.ini"))));
    return dossier + "/tavren-" + chiffres;
}

} // namespace workspace
