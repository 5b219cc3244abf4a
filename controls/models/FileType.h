#pragma once
// The file list's filter (its FileType): the classes of entries it admits, a set being
// an OR of these bits. A set is not an attribute value (Normal admits every ordinary
// file, whatever its bits; Admits in FileListing.h says which entries a set takes), but
// each class is named after the Windows attribute bit it tests and has that bit's value,
// as in the class library, and Admits compares the two bit for bit: the values are
// therefore platform::attr's. VolumeId is the DOS volume-label bit, which no entry
// here ever carries.
#include "platform/Files.h"

#include <cstdint>

namespace controls {

namespace FileType {
inline constexpr std::uint32_t ReadOnly = platform::attr::ReadOnly;
inline constexpr std::uint32_t Hidden = platform::attr::Hidden;
inline constexpr std::uint32_t System = platform::attr::System;
inline constexpr std::uint32_t VolumeId = 0x08;
inline constexpr std::uint32_t Directory = platform::attr::Directory;
inline constexpr std::uint32_t Archive = platform::attr::Archive;
inline constexpr std::uint32_t Normal = platform::attr::Normal;
} // namespace FileType

} // namespace controls
