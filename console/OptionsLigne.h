#pragma once
// Tavren's command-line options, once: the batch's parser (LitLigneCompilation), the
// window program's parser and the --help text (windows/LigneCommande), and through it
// the manual page, are all made from this table.
#include <span>

namespace console {

struct OptionLigne {
    int code; // what the batch's parser gives for it (a letter for a short option)
    char courte; // its one-letter form ("-j"), 0 when it has none
    const char* longue; // its long form, without "--"
    const char* valeur; // the name of its value ("DOSSIER"), nullptr when it takes none
    bool compilationSeule; // only has a place on a --compiler line
    const char* aide; // its line in --help, in French
};

enum CodeOption : int {
    OptCompiler = 1,
    OptCopier,
    OptBglComp,
    OptSurveiller,
    OptVerifier,
    OptSimultanes = 'j',
    OptAide = 'h',
    OptVersion = 'v'
};

inline constexpr OptionLigne OptionsLigne[] = {
    {OptCompiler, 0, "compiler", nullptr, false, "Compile les FICHIER.xml sans ouvrir de fenêtre, puis quitte."},
    {OptVerifier, 0, "verifier", nullptr, false,
     "Vérifie les FICHIER.xml sans les compiler (XML bien formé, conforme à BGLComp.xsd quand il est trouvé), "
     "puis quitte."},
    {OptCopier, 0, "copier", "DOSSIER", true,
     "Avec --compiler : copie chaque .bgl produit dans DOSSIER (chemin Linux ou Windows)."},
    {OptBglComp, 0, "bglcomp", "DOSSIER", true,
     "Avec --compiler : le dossier de BGLComp.exe ; sans cette option, celui choisi dans la fenêtre Options "
     "(Tavren.ini). Avec --verifier : le dossier où trouver BGLComp.xsd, de même."},
    {OptSurveiller, 0, "surveiller", nullptr, true,
     "Avec --compiler : recompile chaque FICHIER à chaque enregistrement, jusqu'à Ctrl+C."},
    {OptSimultanes, 'j', "jobs", "N", true,
     "Avec --compiler : lance jusqu'à N compilateurs à la fois, jamais deux dans le même dossier (1 par défaut)."},
    {OptAide, 'h', "help", nullptr, false, "Affiche cette aide et quitte."},
    {OptVersion, 'v', "version", nullptr, false, "Affiche le numéro de version et quitte."},
};

inline constexpr std::span<const OptionLigne> Options() { return OptionsLigne; }

} // namespace console
