#pragma once
// Getting the compiler's runtime ready before the first "Exécuter".
#include <string>

namespace workspace {

// When dossierComp + "\BGLComp.exe" is a Windows program, Wine is prepared in the
// background (its prefix, its server, its start-up programs), so that the first build
// starts as quickly as the later ones. Returns at once; nothing for a native compiler.
void PrepareCompilateur(const std::string& dossierComp);

} // namespace workspace
