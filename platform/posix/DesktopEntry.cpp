#include "platform/posix/DesktopEntry.h"

#include <fstream>
#include <string_view>

namespace platform::posix {

namespace {

// A desktop entry is a few kilobytes; a longer file is not one to read further.
constexpr std::size_t kMostBytes = 256 * 1024;

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The first word of an Exec value: up to a blank, or between double quotes, where a
// backslash keeps the next character (the value's own "\\" escapes are undone first).
std::string FirstWord(std::string_view value)
{
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') {
            unescaped += '\\';
            ++i;
        } else {
            unescaped += value[i];
        }
    }
    std::string_view v = unescaped;
    std::string word;
    if (!v.empty() && v.front() == '"') {
        for (std::size_t i = 1; i < v.size(); ++i) {
            if (v[i] == '\\' && i + 1 < v.size()) {
                word += v[++i];
            } else if (v[i] == '"') {
                return word;
            } else {
                word += v[i];
            }
        }
        return {}; // no closing quote
    }
    word = std::string(v.substr(0, v.find_first_of(" \t")));
    if (!word.empty() && word.front() == '%')
        return {};
    return word;
}

} // namespace

std::string DesktopExecProgram(const std::string& desktopFile)
{
    std::ifstream in(desktopFile, std::ios::binary);
    if (!in)
        return {};
    std::string line;
    std::size_t read = 0;
    bool inEntry = false;
    while (std::getline(in, line)) {
        read += line.size() + 1;
        if (read > kMostBytes)
            return {};
        const std::string_view l = Trimmed(line);
        if (l.empty() || l.front() == '#')
            continue;
        if (l.front() == '[') {
            inEntry = l == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || l.substr(0, 4) != "Exec")
            continue;
        const std::string_view rest = Trimmed(l.substr(4));
        if (rest.empty() || rest.front() != '=')
            continue; // another key (ExecSomething) or a localised one
        return FirstWord(Trimmed(rest.substr(1)));
    }
    return {};
}

} // namespace platform::posix
