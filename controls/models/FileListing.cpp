#include "controls/models/FileListing.h"

#include "controls/models/FileType.h"
#include "controls/models/NoCaseOrder.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace controls {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// For a lower-case ASCII suffix: the name's last bytes, being ASCII, are its last
// characters, and only ASCII letters fold onto ASCII letters.
bool EndsWithAsciiNoCase(std::string_view name, std::string_view lowerSuffix)
{
    if (name.size() < lowerSuffix.size())
        return false;
    std::string_view tail = name.substr(name.size() - lowerSuffix.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (LowerAscii(tail[i]) != lowerSuffix[i])
            return false;
    return true;
}

bool IsPlainAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '*' || c == '?')
            return false;
    return true;
}

// "*.xml" and the like: a star then plain ASCII text. Such a pattern matches exactly the
// names ending in that text; answered here without decoding the name, when the name's
// tail is ASCII too.
bool MatchesStarSuffix(std::string_view name, std::string_view pattern, bool& answered)
{
    answered = false;
    if (pattern.size() < 2 || pattern[0] != '*' || !IsPlainAscii(pattern.substr(1)) ||
        pattern.substr(pattern.size() - 2) == ".*")
        return false;
    std::string_view suffix = pattern.substr(1);
    if (name.size() < suffix.size())
        return answered = true, false;
    for (char c : name.substr(name.size() - suffix.size()))
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    answered = true;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (LowerAscii(name[name.size() - suffix.size() + i]) != LowerAscii(suffix[i]))
            return false;
    return true;
}

} // namespace

std::vector<std::string> SplitMask(std::string_view mask)
{
    std::vector<std::string> patterns;
    std::size_t start = 0;
    while (start <= mask.size()) {
        std::size_t end = mask.find(';', start);
        if (end == std::string_view::npos)
            end = mask.size();
        std::string_view pattern = Trim(mask.substr(start, end - start));
        if (!pattern.empty())
            patterns.emplace_back(pattern);
        start = end + 1;
    }
    if (patterns.empty())
        patterns.emplace_back("*.*");
    return patterns;
}

bool MatchesAny(std::string_view name, const std::vector<std::string>& patterns)
{
    for (const std::string& pattern : patterns) {
        bool answered = false;
        bool matched = MatchesStarSuffix(name, pattern, answered);
        if (answered ? matched : platform::MatchesMask(name, pattern))
            return true;
    }
    return false;
}

bool Admits(std::uint32_t fileType, std::uint32_t attributes)
{
    if ((attributes & platform::attr::Hidden) && !(fileType & FileType::Hidden))
        return false;
    if ((attributes & platform::attr::System) && !(fileType & FileType::System))
        return false;
    if (attributes & platform::attr::Directory)
        return (fileType & FileType::Directory) != 0;
    if (fileType & FileType::Normal)
        return true;
    constexpr std::uint32_t carried = FileType::ReadOnly | FileType::Hidden | FileType::System |
                                      FileType::Archive;
    return (attributes & fileType & carried) != 0;
}

std::uint32_t NeededAttributes(std::uint32_t fileType)
{
    std::uint32_t needed = platform::attr::Directory | platform::attr::Hidden | platform::attr::Archive;
    // Every file here carries Archive, so with Normal or Archive in the FileType a
    // read-only file is admitted whether it is read-only or not.
    if ((fileType & FileType::ReadOnly) && !(fileType & (FileType::Normal | FileType::Archive)))
        needed |= platform::attr::ReadOnly;
    return needed;
}

Glyph GlyphFor(std::string_view name, std::uint32_t attributes)
{
    if (attributes & platform::attr::Directory)
        return Glyph::Folder;
    for (std::string_view ext : {".exe", ".com", ".bat", ".pif"})
        if (EndsWithAsciiNoCase(name, ext))
            return Glyph::Program;
    return Glyph::Document;
}

int ReadListing(std::string_view folder, const std::vector<std::string>& patterns,
                std::uint32_t fileType, std::vector<FileEntry>& entries)
{
    entries.clear();
    std::vector<platform::FindData> found;
    if (int code = platform::FindFiles(folder, found, NeededAttributes(fileType)))
        return code;

    // One pass over the names while they are fresh: filter, picture, key.
    entries.reserve(found.size());
    NoCaseKeys keys;
    keys.Reserve(found.size(), found.size() * 24);
    for (platform::FindData& f : found) {
        if (!Admits(fileType, f.attributes) || !MatchesAny(f.name, patterns))
            continue;
        Glyph glyph = GlyphFor(f.name, f.attributes);
        if (f.attributes & platform::attr::Directory)
            entries.push_back({'[' + f.name + ']', glyph});
        else
            entries.push_back({std::move(f.name), glyph});
        keys.Add(entries.back().text);
    }
    ApplyOrder(entries, keys.Order([&entries](std::uint32_t a, std::uint32_t b) {
        return entries[a].text < entries[b].text;
    }));
    return 0;
}

} // namespace controls
