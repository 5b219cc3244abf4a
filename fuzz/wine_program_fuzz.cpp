// Any command line read from /proc: telling Wine's own programs from the compiler's ends,
// reads nothing outside the line, and spares only a line that names Wine's server or a
// program of a Windows folder.
#include "platform/posix/ProcessGroup.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view cmdline(reinterpret_cast<const char*>(data), size);
    if (!platform::posix::IsWineOwnProgram(cmdline))
        return 0;
    std::string lower(cmdline);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("wineserver") == std::string::npos && lower.find(":\\windows\\") == std::string::npos)
        std::abort();
    return 0;
}
