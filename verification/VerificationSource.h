#pragma once
// The check of a source before it is built: well-formed XML in the encoding it declares
// (UTF-8, UTF-16 with a byte-order mark, ISO-8859-1, windows-1252), then, when a schema
// is given, valid against it. Reading never loads a DTD, an external entity or anything
// from the network.
#include "verification/Constat.h"

#include <string>
#include <vector>

namespace verification {

struct Verification {
    bool lue = true; // false: the file could not be read (message in constats[0], ligne 0)
    bool bienFormee = false; // well-formed XML (with its declared encoding honoured)
    // The first fatal XML error when not well-formed, else the schema's findings, in
    // document order.
    std::vector<Constat> constats;
    std::string note; // "" or one French note about the schema: missing, unreadable, itself invalid
};

// Checks the source at `fichier` (a Windows path, reached through the drive table). When
// `schema` (a Windows path) is not empty and the source is well-formed, it is also
// validated against that .xsd. Safe to call from several threads at once: it leaves no
// global state changed.
Verification VerifieSource(const std::string& fichier, const std::string& schema);

// The schema a build uses: dossierComp + "\BGLComp.xsd" (no check that it exists).
std::string SchemaDe(const std::string& dossierComp);

} // namespace verification
