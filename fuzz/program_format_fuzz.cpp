// Any first bytes of a file: telling the program's kind never reads outside them, and a
// header that names a processor is one whose PE signature lies inside the bytes.
#include "platform/ProgramFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view head(reinterpret_cast<const char*>(data), size);
    const platform::ProgramFormat format = platform::ProgramFormatOf(head);
    const bool pe = format == platform::ProgramFormat::Windows32 || format == platform::ProgramFormat::Windows64 ||
                    format == platform::ProgramFormat::WindowsOther;
    if (pe && (size < 0x40 || head.substr(0, 2) != "MZ"))
        std::abort();
    return 0;
}
