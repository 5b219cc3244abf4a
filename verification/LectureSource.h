#pragma once
// A source's bytes, read whole through the platform layer, and why they could not be.
#include <string>

namespace verification {

// Reads the file at the Windows path `chemin` into `octets`. Returns "" when it is read,
// else why not, in French ("fichier introuvable", "accès refusé"...).
std::string LitOctets(const std::string& chemin, std::string& octets);

} // namespace verification
