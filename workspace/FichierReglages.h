#pragma once
// The settings file, one key at a time through the profile functions. Made and
// released within each use; making it touches nothing on disk.
#include "platform/FileIo.h"

#include <string>
#include <string_view>

namespace workspace {

inline constexpr const char* NomReglages = "Tavren.ini";

class FichierReglages {
public:
    // Reads and writes the file through `disque`, which must outlive this object.
    explicit FichierReglages(std::string nom = NomReglages, platform::FileIo& disque = platform::SystemFileIo());
    // Nothing to flush: every write has already reached the disk. Never fails.
    ~FichierReglages();
    FichierReglages(const FichierReglages&) = delete;
    FichierReglages& operator=(const FichierReglages&) = delete;

    // The value, or `defaut` when the key, its section or the file is missing.
    // A key present with an empty value gives "". Never fails.
    std::string LitTexte(std::string_view section, std::string_view cle, std::string_view defaut) const;
    // Throws EchecReglages (naming the file as it was given) when the write is refused.
    void EcritTexte(std::string_view section, std::string_view cle, std::string_view valeur);

    // A missing key gives `defaut`; a present one is true when it reads as a whole
    // number other than 0 (LitEntier), false otherwise (empty, 0, not a number).
    bool LitBooleen(std::string_view section, std::string_view cle, bool defaut) const;
    // Writes "1" or "0"; throws as EcritTexte.
    void EcritBooleen(std::string_view section, std::string_view cle, bool valeur);

private:
    std::string nom_;
    platform::FileIo& disque_;
};

// A settings value read as a 32-bit whole number: leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$", "x" or "X"; a text longer than
// two characters beginning with "0x" or "0X" is hexadecimal too. False when the text
// is not such a number (trailing characters, no digits, out of range).
bool LitEntier(std::string_view texte, long& valeur);

} // namespace workspace
