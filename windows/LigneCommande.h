#pragma once
// Tavren's command line, `tavren [options] [FICHIER]` for the window and
// `tavren --compiler [options] FICHIER.xml…` for builds without one, read with
// QCommandLineParser.
// Its help, in French, is also the text of the manual page: tavren.1 is made from what
// `tavren --help` prints (resources/PageManuel.cmake), so the two never differ.
#include <QString>
#include <QStringList>
#include <optional>

namespace windows {

struct LigneCommande {
    enum class Demande { Fenetre, Aide, Version, Compilation, Erreur };
    Demande demande = Demande::Fenetre;
    std::optional<QString> fichier; // Fenetre: the FICHIER argument, when there is one
    QString erreur; // Erreur: what is wrong, in French
};

// Reads the arguments, the program's name first. "-h"/"--help", then "-v"/"--version",
// win over anything else on the line; then --compiler or --verifier makes it a
// Compilation, whose line console::LitLigneCompilation reads. Otherwise an unknown option, a second
// FICHIER, or an option of the builds (--copier, --bglcomp, -j) is an error. After "--"
// every argument is a file name, even one beginning with '-'.
LigneCommande LitLigneCommande(const QStringList& arguments);

// What --help prints: usage and summary, description, then the options, the argument,
// the files and the environment, each item as "  terme  texte", wrapped at 79 columns.
QString TexteAide();

// What --version prints (and the "A propos" version label's tool tip): "Tavren <version>".
QString TexteVersionProgramme();

// The command line as main() gets it, answered before any window or display exists:
// --help and --version print their text on standard output and give exit code 0; a
// line with --compiler runs its builds (console::CompileLigne) and gives their exit
// status, or 2 when the line is wrong (the display's options have no place there).
// nullopt for anything else (the rest is read once the application exists, since the
// display's own options are among these arguments until then).
std::optional<int> ReponseSansFenetre(int argc, char* argv[]);

// A line for the window, on a system with no graphical display (neither DISPLAY nor
// WAYLAND_DISPLAY, and no display chosen for Qt by QT_QPA_PLATFORM or -platform), answered
// before Qt would abort for want of one: a wrong line as SignaleErreur does, a right one
// with the French word that there is no display and how to build without one; exit 2.
// nullopt where a display is there (or chosen).
std::optional<int> ReponseSansAffichage(int argc, char* argv[]);

// A wrong command line: "tavren : <erreur>" and the way to the help on standard
// error; exit code 2.
int SignaleErreur(const LigneCommande& ligne);

} // namespace windows
