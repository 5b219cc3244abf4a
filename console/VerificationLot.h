#pragma once
// `tavren --verifier FICHIER.xml… [--bglcomp DOSSIER]`: each source checked as a build
// checks it (verification::VerifieSource), nothing compiled. Tavren.ini is only read
// (for the compiler folder, where BGLComp.xsd lies, when --bglcomp is not given).
//
// What it prints: each finding on standard output in the GNU form
// "FICHIER:LIGNE:COLONNE: message" (FICHIER as given), so that editors can jump to it;
// what is said about the schema (missing, unreadable, invalid), once, on standard error
// as "tavren : <note>".
#include "console/CompilationLot.h"

#include <string>
#include <string_view>

namespace verification {
struct Verification;
}

namespace console {

// Checks the batch's files and returns the exit status: 0 when every file is well-formed
// and, when a schema was found, valid; 1 otherwise (a file that cannot be found or read
// counts); 2 when --bglcomp names no folder.
int VerifieLot(const Lot& lot);

// The findings of one source in the GNU form, one per line, each ended by '\n': the
// check's (XML or schema), then those the compiler's output names by line
// (verification::ConstatsSortie of `sortieCompilateur`). "" when there are none.
std::string LignesGnu(std::string_view fichier, const verification::Verification& verification,
                      std::string_view sortieCompilateur);

} // namespace console
