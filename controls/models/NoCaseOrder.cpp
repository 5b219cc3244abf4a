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

std::uint64_t BigEndian(const char* bytes, std::size_t available)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value = (value << 8) | (i < available ? static_cast<unsigned char>(bytes[i]) : 0u);
    return value;
}

} // namespace

void NoCaseKeys::Reserve(std::size_t count, std::size_t bytes)
{
    refs_.reserve(count);
    keys_.reserve(bytes);
}

// Folding keeps code points, and UTF-8 byte order is code point order, so comparing
// folded keys byte by byte gives CompareNoCase's order.
void NoCaseKeys::Add(std::string_view name)
{
    std::size_t offset = keys_.size();
    if (IsAscii(name)) {
        for (char c : name)
            keys_ += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    } else {
        keys_ += platform::FoldCase(name);
    }
    std::size_t length = keys_.size() - offset;
    const char* key = keys_.data() + offset;
    refs_.push_back({BigEndian(key, length),
                     BigEndian(key + std::min<std::size_t>(8, length), length > 8 ? length - 8 : 0),
                     static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length),
                     static_cast<std::uint32_t>(refs_.size())});
}

std::vector<std::uint32_t> NoCaseOrder(const std::vector<std::string>& names)
{
    NoCaseKeys keys;
    std::size_t bytes = 0;
    for (const std::string& name : names)
        bytes += name.size();
    keys.Reserve(names.size(), bytes + bytes / 8);
    for (const std::string& name : names)
        keys.Add(name);
    return keys.Order([&names](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
}

} // namespace controls
