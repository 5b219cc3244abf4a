#pragma once
// The order in which the pickers show names: without regard to case, as
// platform::CompareNoCase orders them, names equal but for case by their bytes so the
// order never depends on the order the disk gave.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace controls {

// Collects the folded keys of names, one after the other, and sorts them. Each name is
// folded once (not once per comparison) into one shared buffer, and the first 16 bytes
// of each key travel with it, so most comparisons never leave the array being sorted:
// a folder of 100,000 entries sorts in about the time of a plain byte sort.
class NoCaseKeys {
public:
    void Reserve(std::size_t count, std::size_t bytes);
    // Adds the key of the next name (index 0, 1, ...).
    void Add(std::string_view name);
    std::size_t Size() const { return refs_.size(); }

    // The permutation that puts the names in order: names[order[0]] comes first.
    // `exactLess(a, b)` orders two names equal without regard to case by their bytes.
    template <typename ExactLess>
    std::vector<std::uint32_t> Order(ExactLess exactLess);

private:
    struct Ref {
        std::uint64_t head0;     // key bytes 0-7, big-endian, zero-padded
        std::uint64_t head1;     // key bytes 8-15
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t index;
    };
    std::string keys_;
    std::vector<Ref> refs_;
};

// The permutation for a vector of names.
std::vector<std::uint32_t> NoCaseOrder(const std::vector<std::string>& names);

// Applies such a permutation to a vector of anything.
template <typename T>
void ApplyOrder(std::vector<T>& items, const std::vector<std::uint32_t>& order)
{
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (std::uint32_t i : order)
        sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

template <typename ExactLess>
std::vector<std::uint32_t> NoCaseKeys::Order(ExactLess exactLess)
{
    const char* base = keys_.data();
    // Zero padding keeps the order: names hold no zero byte, so a key that ends sorts
    // before every longer key it begins.
    std::sort(refs_.begin(), refs_.end(), [base, &exactLess](const Ref& a, const Ref& b) {
        if (a.head0 != b.head0)
            return a.head0 < b.head0;
        if (a.head1 != b.head1)
            return a.head1 < b.head1;
        std::uint32_t shortest = std::min(a.length, b.length);
        if (shortest > 16)
            if (int c = std::memcmp(base + a.offset + 16, base + b.offset + 16, shortest - 16))
                return c < 0;
        if (a.length != b.length)
            return a.length < b.length;
        return exactLess(a.index, b.index);
    });
    std::vector<std::uint32_t> order;
    order.reserve(refs_.size());
    for (const Ref& r : refs_)
        order.push_back(r.index);
    return order;
}

} // namespace controls
