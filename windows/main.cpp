// The program's entry: `tavren --compiler …` (and `--verifier …`) is built here, without loading any
// graphical library (a batch costs what its compilers cost); every other command line
// goes, unchanged and in the same process, to the window program (fenetre_main.cpp),
// which lives beside this one in a build folder and in libexec once installed.
#include "console/LigneCompilation.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ProgrammeFenetre()
{
    char chemin[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n <= 0)
        return TAVREN_FENETRE_INSTALLEE;
    const std::string moi(chemin, static_cast<std::size_t>(n));
    const std::string dossier = moi.substr(0, moi.rfind('/') + 1);
    const std::string voisin = dossier + "tavren-fenetre";
    return ::access(voisin.c_str(), X_OK) == 0 ? voisin : dossier + TAVREN_FENETRE_DEPUIS_BIN;
}

} // namespace

int main(int argc, char* argv[])
{
    const console::LigneCompilation ligne = console::LitLigneCompilation(std::vector<std::string>(argv, argv + argc));
    if ((ligne.compiler || ligne.verifier) && !ligne.aide)
        return console::CompileLigne(ligne);

    const std::string programme = ProgrammeFenetre();
    ::execv(programme.c_str(), argv);
    std::fprintf(stderr, "tavren : impossible de lancer %s : %s\n", programme.c_str(), std::strerror(errno));
    return 1;
}
