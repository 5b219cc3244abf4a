#pragma once
// Bytes of settings files as other programs write them, for the profile tests.
#include <string>
#include <string_view>

namespace testsupport {

// UTF-16 little-endian with its mark, as Windows' Notepad saves "Unicode".
inline std::string Utf16(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

} // namespace testsupport
