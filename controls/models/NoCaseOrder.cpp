#include "controls/models/NoCaseOrder.h"

#include "platform/Text.h"

namespace controls {

namespace {

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::uint64_t BigEndian(const unsigned char* bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

void NoCaseKeys::Reserve(std::size_t count, std::size_t tailBytes)
{
    refs_.reserve(count);
    tails_.reserve(1 + tailBytes);
}

// Folding keeps code points, and UTF-8 byte order is code point order, so comparing
// folded keys byte by byte gives CompareNoCase's order.
void NoCaseKeys::Add(std::string_view name)
{
    if (tails_.empty())
        tails_.push_back('\0');
    if (IsAscii(name)) {
        folded_.resize(name.size());
        std::transform(name.begin(), name.end(), folded_.begin(), LowerAscii);
    } else {
        folded_ = platform::FoldCase(name);
    }
    const std::string_view key = folded_;
    unsigned char head[16] = {};
    std::memcpy(head, key.data(), std::min<std::size_t>(16, key.size()));
    std::uint32_t tail = 0;
    if (key.size() > 16) {
        tail = static_cast<std::uint32_t>(tails_.size());
        tails_.append(key.substr(16));
        tails_.push_back('\0');
    }
    refs_.push_back({BigEndian(head), BigEndian(head + 8), tail, static_cast<std::uint32_t>(refs_.size())});
}

std::size_t TailBytes(std::string_view name)
{
    return name.size() > 16 ? name.size() - 15 : 0;
}

int CompareFolded(std::string_view a, std::string_view b)
{
    if (!IsAscii(a) || !IsAscii(b)) {
        int c = platform::FoldCase(a).compare(platform::FoldCase(b));
        return (c > 0) - (c < 0);
    }
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(LowerAscii(a[i]));
        unsigned char cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

std::vector<std::uint32_t> NoCaseOrder(const std::vector<std::string>& names)
{
    NoCaseKeys keys;
    std::size_t bytes = 0;
    for (const std::string& name : names)
        bytes += TailBytes(name);
    keys.Reserve(names.size(), bytes);
    for (const std::string& name : names)
        keys.Add(name);
    return keys.Order([&names](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
}

} // namespace controls
