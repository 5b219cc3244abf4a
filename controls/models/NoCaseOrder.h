#pragma once
// The order in which the pickers show names: without regard to case, as
// platform::CompareNoCase orders them, names equal but for case by their bytes so the
// order never depends on the order the disk gave.
#include <cstdint>
#include <string>
#include <vector>

namespace controls {

// The permutation that puts `names` in that order: names[order[0]] comes first.
// Each name is folded once (not once per comparison): a folder of 100,000 entries
// sorts in about the time of a plain byte sort.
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

} // namespace controls
