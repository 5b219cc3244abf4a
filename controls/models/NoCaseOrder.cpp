#include "controls/models/NoCaseOrder.h"

#include "platform/Text.h"

#include <algorithm>

namespace controls {

namespace {

// Folding keeps code points, and UTF-8 byte order is code point order, so comparing
// folded keys byte by byte gives CompareNoCase's order.
std::string FoldKey(const std::string& name)
{
    bool ascii = std::all_of(name.begin(), name.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return platform::FoldCase(name);
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

struct Keyed {
    std::string key;
    std::uint32_t index;
};

} // namespace

std::vector<std::uint32_t> NoCaseOrder(const std::vector<std::string>& names)
{
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (std::uint32_t i = 0; i < names.size(); ++i)
        keyed.push_back({FoldKey(names[i]), i});
    std::sort(keyed.begin(), keyed.end(), [&names](const Keyed& a, const Keyed& b) {
        if (int c = a.key.compare(b.key))
            return c < 0;
        return names[a.index] < names[b.index];
    });
    std::vector<std::uint32_t> order;
    order.reserve(keyed.size());
    for (const Keyed& k : keyed)
        order.push_back(k.index);
    return order;
}

} // namespace controls
