/*
 * Turns a finding into one line of text, either the French form for people or the GNU
 * file:line:column form for tools. A place part appears only when the line is positive, and a
 * column only beside one.
 */
#include "verification/Constat.h"

namespace verification {

std::string TexteConstat(const Constat& c)
{
    if (c.ligne <= 0)
        return c.message;
    std::string texte = "Ligne " + std::to_string(c.ligne);
    if (c.colonne > 0)
        texte += ", colonne " + std::to_string(c.colonne);
    return texte + " : " + c.message;
}

std::string TexteGnu(std::string_view fichier, const Constat& c)
{
    std::string texte(fichier);
    if (c.ligne > 0) {
        texte += ':' + std::to_string(c.ligne);
        if (c.colonne > 0)
            texte += ':' + std::to_string(c.colonne);
    }
    return texte + ": " + c.message;
}

} // namespace verification
