/*
 * Finds which encoding an XML source declares and the first byte that is no character in UTF-8 or
 * windows-1252, with its line and column. It also gives libxml2 a windows-1252 to UTF-8 converter.
 * EncodageDe looks only at the start of the bytes: byte-order marks and 16-bit patterns first,
 * then the encoding in "<?xml ...?>". PremierOctetInvalide walks the bytes with LongueurUtf8 or
 * Point1252, the same table the converter uses, so both agree on which bytes are bad.
 * InstalleWindows1252 must run before libxml2 reads any windows-1252 source.
 */
#include "verification/EncodageSource.h"

#include "platform/Text.h"

#include <cstdint>
#include <libxml/encoding.h>

namespace verification {

namespace {

// 0x80..0x9F in windows-1252; 0 where the code page defines no character.
constexpr std::uint16_t Plage80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code point of a windows-1252 byte, 0 when it has none.
std::uint32_t Point1252(unsigned char octet)
{
    // Bytes below 0x80 and from 0xA0 up are their own code point; only 0x80..0x9F go through the
    // table. A 0 byte also gives 0, so callers tell it from an undefined byte by the byte itself.
    if (octet >= 0x80 && octet < 0xA0)
        return Plage80[octet - 0x80];
    return octet;
}

bool Espace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of the valid UTF-8 sequence at `i`, 0 when it is not one.
std::size_t LongueurUtf8(std::string_view t, std::size_t i)
{
    const auto o = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned char c = o(i);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    std::uint32_t point = 0;
    // Lead bytes 0xC0, 0xC1 and 0xF5..0xFF are refused here: they can only start overlong or
    // out-of-range sequences. A two-byte lead from 0xC2 always gives at least 0x80, so that form
    // needs no overlong check.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        point = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        point = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        point = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is refused.
    if (i + n > t.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((o(i + k) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (o(i + k) & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and points past 0x10FFFF are refused. For example, E0 80
    // 80 builds point 0, under 0x800, so it gives 0.
    const bool tropLong = (n == 3 && point < 0x800) || (n == 4 && point < 0x10000);
    if (tropLong || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
        return 0;
    return n;
}

// libxml2's input function: windows-1252 bytes in, UTF-8 out. Stops before an undefined
// byte with -2, as libxml2 expects of a conversion error.
int Windows1252VersUtf8(unsigned char* sortie, int* tailleSortie, const unsigned char* entree, int* tailleEntree)
{
    int lus = 0;
    int ecrits = 0;
    int resultat = 0;
    while (lus < *tailleEntree) {
        const std::uint32_t point = Point1252(entree[lus]);
        // A zero point from a nonzero byte is an undefined byte, while a 0 byte itself passes as
        // U+0000.
        if (point == 0 && entree[lus] != 0) {
            resultat = -2;
            break;
        }
        // Every windows-1252 point is below 0x10000, so it needs at most 3 UTF-8 bytes. For
        // example, 0xE9 is under 0x800, so it becomes the two bytes C3 A9.
        const int taille = point < 0x80 ? 1 : point < 0x800 ? 2 : 3;
        // A character that does not fit whole stops the loop. The counts written back tell libxml2
        // how much was consumed, so the rest can be passed again.
        if (ecrits + taille > *tailleSortie)
            break;
        if (taille == 1) {
            sortie[ecrits] = static_cast<unsigned char>(point);
        } else if (taille == 2) {
            sortie[ecrits] = static_cast<unsigned char>(0xC0 | (point >> 6));
            sortie[ecrits + 1] = static_cast<unsigned char>(0x80 | (point & 0x3F));
        } else {
            sortie[ecrits] = static_cast<unsigned char>(0xE0 | (point >> 12));
            sortie[ecrits + 1] = static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F));
            sortie[ecrits + 2] = static_cast<unsigned char>(0x80 | (point & 0x3F));
        }
        ecrits += taille;
        ++lus;
    }
    *tailleEntree = lus;
    *tailleSortie = ecrits;
    // Even with -2, the counts report the bytes converted before the undefined one.
    return resultat == 0 ? ecrits : resultat;
}

} // namespace

EncodageDeclare EncodageDe(std::string_view octets)
{
    EncodageDeclare declare;
    // Either byte-order mark, or '<' and '?' each paired with a zero byte, marks 16-bit text that
    // libxml2 reads alone.
    if (octets.starts_with("\xFE\xFF") || octets.starts_with("\xFF\xFE") ||
        octets.starts_with(std::string_view("<\0?\0", 4)) || octets.starts_with(std::string_view("\0<\0?", 4))) {
        declare.encodage = Encodage::Utf16;
        return declare;
    }
    if (octets.starts_with("\xEF\xBB\xBF"))
        octets.remove_prefix(3);
    // "<?xml" must be followed by a blank, so "<?xml-stylesheet" is no declaration. Without a
    // declaration the result keeps UTF-8 and an empty name.
    if (!octets.starts_with("<?xml") || octets.size() < 6 || !Espace(octets[5]))
        return declare;
    // Without "?>", find gives npos and the whole rest of the bytes is searched.
    const std::string_view entete = octets.substr(0, octets.find("?>"));
    // The first "encoding" in the header is taken. In encoding = 'cp1252', the blanks around '='
    // are skipped and the name is cp1252.
    std::size_t i = entete.find("encoding");
    if (i == std::string_view::npos)
        return declare;
    i += 8;
    while (i < entete.size() && Espace(entete[i]))
        ++i;
    if (i >= entete.size() || entete[i] != '=')
        return declare;
    ++i;
    while (i < entete.size() && Espace(entete[i]))
        ++i;
    if (i >= entete.size() || (entete[i] != '"' && entete[i] != '\''))
        return declare;
    // The closing quote must be the same character as the opening one.
    const std::size_t fin = entete.find(entete[i], i + 1);
    if (fin == std::string_view::npos)
        return declare;
    declare.nom = std::string(entete.substr(i + 1, fin - i - 1));
    const auto Est = [&](std::string_view nom) { return platform::EqualsNoCase(declare.nom, nom); };
    if (Est("UTF-8") || Est("UTF8"))
        declare.encodage = Encodage::Utf8;
    else if (Est("UTF-16") || Est("UTF16"))
        declare.encodage = Encodage::Utf16;
    else if (Est("ISO-8859-1") || Est("ISO_8859-1") || Est("ISO8859-1") || Est("LATIN1") || Est("ISO-LATIN-1"))
        declare.encodage = Encodage::Latin1;
    else if (Est("WINDOWS-1252") || Est("CP1252"))
        declare.encodage = Encodage::Windows1252;
    else
        declare.encodage = Encodage::Autre;
    return declare;
}

OctetInvalide PremierOctetInvalide(std::string_view octets, Encodage encodage)
{
    OctetInvalide trouve;
    // Latin1 has no bad byte, and the other encodings are left to libxml2, so nothing is found for
    // them.
    if (encodage != Encodage::Utf8 && encodage != Encodage::Windows1252)
        return trouve;
    std::size_t i = 0;
    // A byte-order mark is skipped only for UTF-8; in windows-1252 those bytes are ordinary
    // characters.
    if (encodage == Encodage::Utf8 && octets.starts_with("\xEF\xBB\xBF"))
        i = 3;
    int ligne = 1;
    int colonne = 1;
    while (i < octets.size()) {
        const unsigned char octet = static_cast<unsigned char>(octets[i]);
        const std::size_t n = encodage == Encodage::Utf8 ? LongueurUtf8(octets, i)
                                                         : (Point1252(octet) || !octet ? 1 : 0);
        if (n == 0) {
            trouve = {true, ligne, colonne, octet};
            return trouve;
        }
        // Columns count characters, not bytes: a two-byte UTF-8 sequence moves colonne by 1. A
        // '\r' counts as a column.
        if (octet == '\n') {
            ++ligne;
            colonne = 1;
        } else {
            ++colonne;
        }
        i += n;
    }
    return trouve;
}

void InstalleWindows1252()
{
    // libxml2 keeps the handler in its table of encodings, found by name (upper case).
    xmlNewCharEncodingHandler("WINDOWS-1252", Windows1252VersUtf8, nullptr);
    // The alias lets a declaration naming CP1252 reach the same handler.
    xmlAddEncodingAlias("WINDOWS-1252", "CP1252");
}

} // namespace verification
