#pragma once
// The entries of the settings file, in the order the start reads them: each one's
// section, the name it is read by, the name it is written by, its kind, and what a
// missing key reads as. Every read and write of the settings (Reglages.cpp) takes them
// from here, through one generic pair (Lit, Ecrit). A new key is one Cle (before
// NombreCles), one row, and its use.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

namespace workspace {

enum class Cle { Source, Destination, DossierComp, Dernier, Compile, Copie, Surveille, NombreCles };

// A text (a folder, a path), or a flag stored as "1" or "0".
enum class Genre { Texte, Drapeau };

struct EntreeReglage {
    Cle cle;
    std::string_view section;
    std::string_view nomLu;
    std::string_view nomEcrit;
    Genre genre;
    // As the file would hold it: a folder, a path, or a flag's "1" or "0".
    std::string_view defaut;
};

// A folder value that is missing, or present but empty, stands for this one.
inline constexpr std::string_view RacineParDefaut = "C:\\";

// The compiler folder is read as "BglComp" and written as "BGLComp", the two spellings
// the settings file has always had; they are one entry, names being matched without
// regard to case.
inline constexpr EntreeReglage TableReglages[] = {
    {Cle::Source, "Dossiers", "Source", "Source", Genre::Texte, RacineParDefaut},
    {Cle::Destination, "Dossiers", "Destination", "Destination", Genre::Texte, RacineParDefaut},
    {Cle::DossierComp, "Dossiers", "BglComp", "BGLComp", Genre::Texte, RacineParDefaut},
    {Cle::Dernier, "Fichiers", "Dernier", "Dernier", Genre::Texte, ""},
    {Cle::Compile, "Execute", "Compile", "Compile", Genre::Drapeau, "0"},
    {Cle::Copie, "Execute", "Copie", "Copie", Genre::Drapeau, "0"},
    {Cle::Surveille, "Execute", "Surveille", "Surveille", Genre::Drapeau, "0"},
};

static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(TableReglages); ++i)
            if (static_cast<std::size_t>(TableReglages[i].cle) != i)
                return false;
        return std::size(TableReglages) == static_cast<std::size_t>(Cle::NombreCles);
    }(),
    "TableReglages holds one row per Cle, in its order");

constexpr const EntreeReglage& Entree(Cle cle) { return TableReglages[static_cast<std::size_t>(cle)]; }

// What a key's value is in the program: a string for a text, a bool for a flag.
template <Cle C>
using ValeurDe = std::conditional_t<Entree(C).genre == Genre::Drapeau, bool, std::string>;

} // namespace workspace
