#pragma once
// UTF-8 decoding and encoding shared by the text, encoding and profile code.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::common {

// Length of the valid UTF-8 sequence at `pos` and its code point, or 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8(std::string_view s, std::size_t pos, char32_t& cp);

void AppendUtf8(std::string& out, char32_t cp);

} // namespace platform::common
