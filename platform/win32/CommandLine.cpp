#include "platform/win32/CommandLine.h"

namespace platform::win32 {

std::wstring QuoteArgument(std::wstring_view argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            // Backslashes before a quote are halved by the reader: double them, and
            // one more for the quote itself.
            quoted.append(2 * backslashes + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted += c;
    }
    // Before the closing quote, too.
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring CommandLineOf(std::wstring_view program, std::wstring_view parameter)
{
    // The program's own name is read up to the next quote, without escapes: a path
    // holds no quote, so plain quotes around it always do.
    std::wstring line = L"\"" + std::wstring(program) + L"\"";
    if (!parameter.empty())
        line += L" " + QuoteArgument(parameter);
    return line;
}

} // namespace platform::win32
