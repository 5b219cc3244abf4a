#pragma once
// The encoding a source declares, and the first byte that is not text in it. libxml2 reads
// the encodings itself; this finds where a bad byte is, by line and column, which libxml2
// does not always say, and supplies the windows-1252 reading so that it is the same with
// or without iconv.
#include <string>
#include <string_view>

namespace verification {

enum class Encodage {
    Utf8, // declared so, or nothing declared
    Utf16, // a byte-order mark, or 16-bit text: read by libxml2 alone
    Latin1, // ISO-8859-1: every byte is a character
    Windows1252,
    Autre, // another declared name, left to libxml2
};

struct EncodageDeclare {
    Encodage encodage = Encodage::Utf8;
    std::string nom; // as declared, "" when nothing is
};

// The encoding of the XML declaration at the start of `octets` (after a UTF-8 byte-order mark).
EncodageDeclare EncodageDe(std::string_view octets);

struct OctetInvalide {
    bool trouve = false;
    int ligne = 0; // 1-based, lines ended by '\n' as libxml2 counts them
    int colonne = 0; // 1-based, in characters
    unsigned octet = 0; // the first bad byte
};

// The first byte that is not text in `encodage` (UTF-8 and windows-1252 only: the others
// have no bad byte, or are left to libxml2).
OctetInvalide PremierOctetInvalide(std::string_view octets, Encodage encodage);

// Makes libxml2 read "windows-1252" (also "cp1252") with this program's own table, the five
// bytes it leaves undefined being errors. Called once, before any reading.
void InstalleWindows1252();

} // namespace verification
