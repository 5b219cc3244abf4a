#include "controls/models/FileListing.h"

#include "controls/models/FileType.h"
#include "controls/models/FolderRead.h"
#include "controls/models/NoCaseOrder.h"
#include "platform/Text.h"

#include <algorithm>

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

void SelectEntries(std::vector<platform::FindData>& entries, const std::vector<std::string>& patterns,
                   std::uint32_t fileType)
{
    const std::size_t listed = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const platform::FindData& f) {
                                     return !Admits(fileType, f.attributes) || !MatchesAny(f.name, patterns);
                                 }),
                  entries.end());
    // Room past the entries read was never written and holds no memory; the room of
    // entries left out was, and is given back when it is the larger part or cheap to.
    constexpr std::size_t CheapToMove = 4096;
    if (entries.size() < listed / 2 || entries.size() < CheapToMove)
        entries.shrink_to_fit();

    std::size_t tailBytes = 0;
    for (platform::FindData& f : entries) {
        if (f.attributes & platform::attr::Directory) {
            f.name.insert(f.name.begin(), '[');
            f.name += ']';
        }
        tailBytes += TailBytes(f.name);
    }
    std::vector<std::uint32_t> order;
    {
        // The keys' memory goes back before the entries are put in order.
        NoCaseKeys keys;
        keys.Reserve(entries.size(), tailBytes);
        for (const platform::FindData& f : entries)
            keys.Add(f.name);
        order = keys.Order([&entries](std::uint32_t a, std::uint32_t b) {
            return entries[a].name < entries[b].name;
        });
    }
    ApplyOrder(entries, std::move(order));
}

int ReadListing(std::string_view folder, const std::vector<std::string>& patterns,
                std::uint32_t fileType, std::vector<platform::FindData>& entries)
{
    if (int code = ReadFolder(folder, entries, NeededAttributes(fileType)))
        return code;
    SelectEntries(entries, patterns, fileType);
    return 0;
}

} // namespace controls
