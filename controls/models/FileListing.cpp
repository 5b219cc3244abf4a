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

bool EndsWithNoCase(std::string_view name, std::string_view suffix)
{
    return name.size() >= suffix.size() &&
           platform::EqualsNoCase(name.substr(name.size() - suffix.size()), suffix);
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
    for (const std::string& pattern : patterns)
        if (platform::MatchesMask(name, pattern))
            return true;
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
        if (EndsWithNoCase(name, ext))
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

    std::vector<std::string> texts;
    std::vector<Glyph> glyphs;
    texts.reserve(found.size());
    glyphs.reserve(found.size());
    for (platform::FindData& f : found) {
        if (!Admits(fileType, f.attributes) || !MatchesAny(f.name, patterns))
            continue;
        glyphs.push_back(GlyphFor(f.name, f.attributes));
        if (f.attributes & platform::attr::Directory)
            texts.push_back("[" + f.name + "]");
        else
            texts.push_back(std::move(f.name));
    }
    std::vector<std::uint32_t> order = NoCaseOrder(texts);
    entries.reserve(order.size());
    for (std::uint32_t i : order)
        entries.push_back({std::move(texts[i]), glyphs[i]});
    return 0;
}

} // namespace controls
