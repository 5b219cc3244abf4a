#pragma once
// The attribute classes a file list admits (its FileType), with the bit values the
// class library gives them. A set is an OR of these bits.
#include <cstdint>

namespace controls {

namespace FileType {
inline constexpr std::uint32_t ReadOnly = 1;
inline constexpr std::uint32_t Hidden = 2;
inline constexpr std::uint32_t System = 4;
inline constexpr std::uint32_t VolumeId = 8;
inline constexpr std::uint32_t Directory = 16;
inline constexpr std::uint32_t Archive = 32;
inline constexpr std::uint32_t Normal = 128;
} // namespace FileType

} // namespace controls
