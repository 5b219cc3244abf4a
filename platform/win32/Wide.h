#pragma once
// UTF-8 (our strings) to and from UTF-16 (the wide Windows calls).
#include <string>
#include <string_view>

namespace platform::win32 {

// The UTF-16 form of UTF-8 text; invalid bytes become U+FFFD.
std::wstring Wide(std::string_view utf8);

// The UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view wide);

// The value of an environment variable in UTF-8, "" when it is not set.
std::string EnvironmentVariable(const wchar_t* name);

} // namespace platform::win32
