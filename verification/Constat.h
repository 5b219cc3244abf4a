#pragma once
// One finding about a source: where (line and column, when known) and what, in one line.
#include <string>
#include <string_view>

namespace verification {

// Who made the finding: the XML reading, the schema, or the compiler's own output.
enum class Origine { Xml, Schema, Compilateur };

struct Constat {
    int ligne = 0; // 1-based; 0 when the finding names no line
    int colonne = 0; // 1-based; 0 when unknown
    std::string message; // UTF-8, one line
    Origine origine = Origine::Xml;
};

// "Ligne 12, colonne 5 : message"; "Ligne 12 : message" without a column; the message
// alone without a line.
std::string TexteConstat(const Constat& c);

// The GNU form editors and build tools read: "FICHIER:12:5: message" ("FICHIER:12: message"
// without a column, "FICHIER: message" without a line).
std::string TexteGnu(std::string_view fichier, const Constat& c);

} // namespace verification
