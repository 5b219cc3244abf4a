/*
 * Splits a compiler's output into lines and tries three readers on each, in a fixed order, keeping
 * the first that yields a finding. Each reader walks the line with a Lecture cursor that advances
 * only on a match. It takes a place (a line, and a column when present) and hands the rest of the
 * line to Finding, which trims blanks and drops empty messages. FormeFichier alone may restart its
 * search further along the same line when a ".xml" is not followed by a usable place.
 */
#include "verification/ConstatsSortie.h"

#include <optional>

namespace verification {

namespace {

// Reads the text of one line from its start, each step moving on only when it matches.
class Lecture {
public:
    explicit Lecture(std::string_view texte) : texte_(texte) {}

    bool Fin() const { return pos_ >= texte_.size(); }
    std::string_view Reste() const { return texte_.substr(pos_); }
    void Blancs()
    {
        while (!Fin() && (texte_[pos_] == ' ' || texte_[pos_] == '\t'))
            ++pos_;
    }
    bool Mot(std::string_view mot) // without regard to ASCII case
    {
        // The room left is checked first, so a word longer than the rest of the text fails without
        // reading past its end.
        if (texte_.size() - pos_ < mot.size())
            return false;
        for (std::size_t i = 0; i < mot.size(); ++i)
            if (Minuscule(texte_[pos_ + i]) != Minuscule(mot[i]))
                return false;
        pos_ += mot.size();
        return true;
    }
    bool Signe(char c)
    {
        if (Fin() || texte_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    // A whole number from 1, at most 9 digits, not followed by another digit or a '.'.
    std::optional<int> Nombre()
    {
        std::size_t fin = pos_;
        while (fin < texte_.size() && texte_[fin] >= '0' && texte_[fin] <= '9')
            ++fin;
        // Refuses no digits, more than 9 digits (ten could overflow int), and a number followed by
        // '.', so times such as "12.5s" are no place. On any refusal pos_ stays where it was.
        if (fin == pos_ || fin - pos_ > 9 || (fin < texte_.size() && texte_[fin] == '.'))
            return std::nullopt;
        int n = 0;
        for (std::size_t i = pos_; i < fin; ++i)
            n = n * 10 + (texte_[i] - '0');
        // "0" or "000" reads as 0 and is refused, since places are 1-based.
        if (n < 1)
            return std::nullopt;
        pos_ = fin;
        return n;
    }
    std::size_t Position() const { return pos_; }
    void Va(std::size_t pos) { pos_ = pos; }

private:
    static char Minuscule(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    std::string_view texte_;
    std::size_t pos_ = 0;
};

struct Lieu {
    int ligne = 0;
    int colonne = 0;
};

// The message after the place: blanks dropped; empty is no finding.
std::optional<Constat> Finding(const Lieu& lieu, std::string_view message)
{
    while (!message.empty() && (message.front() == ' ' || message.front() == '\t'))
        message.remove_prefix(1);
    // A trailing '\r' goes too, because the output is split on '\n' alone and CRLF lines keep it.
    while (!message.empty() && (message.back() == ' ' || message.back() == '\t' || message.back() == '\r'))
        message.remove_suffix(1);
    if (message.empty())
        return std::nullopt;
    return Constat{lieu.ligne, lieu.colonne, std::string(message), Origine::Compilateur};
}

// "Line 12, Column 5: msg", "line 12: msg", "Ligne 12, colonne 5 : msg".
std::optional<Constat> FormeMot(std::string_view texte)
{
    Lecture l(texte);
    l.Blancs();
    const bool francais = l.Mot("ligne ");
    if (!francais && !l.Mot("line "))
        return std::nullopt;
    Lieu lieu;
    const auto ligne = l.Nombre();
    if (!ligne)
        return std::nullopt;
    lieu.ligne = *ligne;
    // Without a comma the column stays 0. After a comma, the column word and a number must follow
    // or the whole line is refused.
    if (l.Signe(',')) {
        l.Blancs();
        if (!l.Mot(francais ? "colonne " : "column "))
            return std::nullopt;
        const auto colonne = l.Nombre();
        if (!colonne)
            return std::nullopt;
        lieu.colonne = *colonne;
    }
    // Blanks are allowed before ':' for the French "Ligne 12 : msg" spacing.
    l.Blancs();
    if (!l.Signe(':'))
        return std::nullopt;
    return Finding(lieu, l.Reste());
}

// "(Line: 12, Position: 5) msg".
std::optional<Constat> FormeParentheses(std::string_view texte)
{
    Lecture l(texte);
    l.Blancs();
    // No blank may come between '(' and "line:", while blanks after the colons are skipped.
    if (!l.Mot("(line:"))
        return std::nullopt;
    l.Blancs();
    const auto ligne = l.Nombre();
    if (!ligne || !l.Signe(','))
        return std::nullopt;
    l.Blancs();
    if (!l.Mot("position:"))
        return std::nullopt;
    l.Blancs();
    const auto colonne = l.Nombre();
    if (!colonne || !l.Signe(')'))
        return std::nullopt;
    return Finding({*ligne, *colonne}, l.Reste());
}

// "NAME.xml(12): msg", "NAME.xml(12,5): msg", "NAME.xml:12:5: msg", "NAME.xml:12: msg":
// the place follows the first ".xml" that a '(' or a ':' and a digit follow.
std::optional<Constat> FormeFichier(std::string_view texte)
{
    Lecture l(texte);
    for (std::size_t debut = 0;;) {
        std::size_t xml = std::string_view::npos;
        // Each pass looks for ".xml", in any case, from debut; "i + 4 <= size" keeps the whole
        // word inside the text.
        for (std::size_t i = debut; i + 4 <= texte.size(); ++i) {
            l.Va(i);
            if (l.Mot(".xml")) {
                xml = i;
                break;
            }
        }
        // A ".xml" at the very start has no name before it and ends the search, as does no ".xml"
        // being left.
        if (xml == std::string_view::npos || xml == 0)
            return std::nullopt;
        debut = xml + 1;
        l.Va(xml + 4);
        Lieu lieu;
        if (l.Signe('(')) {
            const auto ligne = l.Nombre();
            if (!ligne)
                continue;
            lieu.ligne = *ligne;
            if (l.Signe(',')) {
                const auto colonne = l.Nombre();
                if (!colonne)
                    continue;
                lieu.colonne = *colonne;
            }
            if (!l.Signe(')'))
                continue;
            l.Blancs();
            if (!l.Signe(':'))
                continue;
            return Finding(lieu, l.Reste());
        }
        // If neither '(' nor ':' follows, both branches are skipped and the loop searches again.
        if (l.Signe(':')) {
            const auto ligne = l.Nombre();
            if (!ligne || !l.Signe(':'))
                continue;
            lieu.ligne = *ligne;
            const std::size_t apres = l.Position();
            if (const auto colonne = l.Nombre(); colonne && l.Signe(':'))
                lieu.colonne = *colonne;
            else
                l.Va(apres);
            return Finding(lieu, l.Reste());
        }
    }
}

} // namespace

std::vector<Constat> ConstatsSortie(std::string_view sortie)
{
    std::vector<Constat> constats;
    while (!sortie.empty()) {
        const std::size_t fin = sortie.find('\n');
        const std::string_view ligne = sortie.substr(0, fin);
        // npos means the last line has no '\n': the whole rest is taken and the loop then ends.
        // Empty lines match no form and add nothing.
        sortie.remove_prefix(fin == std::string_view::npos ? sortie.size() : fin + 1);
        // When more than one form could match a line, the first in this order wins.
        std::optional<Constat> c = FormeMot(ligne);
        if (!c)
            c = FormeParentheses(ligne);
        if (!c)
            c = FormeFichier(ligne);
        if (c)
            constats.push_back(std::move(*c));
    }
    return constats;
}

} // namespace verification
