#include "platform/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

std::string UserHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

std::string UserStateFolder()
{
    // A relative value is ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
        return xdg;
    std::string home = UserHomeFolder();
    if (home.back() != '/')
        home += '/';
    return home + ".local/state";
}

} // namespace platform
