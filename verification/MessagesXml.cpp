/*
 * Turns libxml2 error reports into one-line French reasons. PourquoiXml picks a fixed French
 * sentence by error code and fills in names and lines from the error's str1, str2 and int1 fields.
 * For other codes it falls back to libxml2's own message, flattened by UneLigne. Null strings in
 * the error become empty strings through Texte, so no case has to test them.
 */
#include "verification/MessagesXml.h"

namespace verification {

namespace {

// A null pointer gives an empty string instead of constructing from null.
std::string Texte(const char* texte) { return texte ? std::string(texte) : std::string(); }

} // namespace

std::string UneLigne(std::string_view texte)
{
    std::string ligne;
    // Each line end or tab becomes one space, so "a\r\nb" gives "a  b": inner runs are not
    // collapsed.
    for (const char c : texte)
        ligne += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    // Only spaces are trimmed, which also removes a trailing line end since it was turned into a
    // space above.
    while (!ligne.empty() && ligne.back() == ' ')
        ligne.pop_back();
    while (!ligne.empty() && ligne.front() == ' ')
        ligne.erase(0, 1);
    return ligne;
}

std::string PourquoiXml(const xmlError& e)
{
    const std::string str1 = Texte(e.str1);
    const std::string str2 = Texte(e.str2);
    switch (e.code) {
    case XML_ERR_DOCUMENT_EMPTY: return "document vide : aucun élément racine";
    case XML_ERR_DOCUMENT_END: return "contenu en trop après la fin de l'élément racine";
    case XML_ERR_TAG_NAME_MISMATCH:
        return "la balise fermante </" + str2 + "> ne correspond pas à <" + str1 + ">, ouverte ligne " +
               std::to_string(e.int1);
    case XML_ERR_TAG_NOT_FINISHED:
        return "fin du fichier avant la fermeture de <" + str1 + ">, ouverte ligne " + std::to_string(e.int1);
    case XML_ERR_GT_REQUIRED: return "« > » manquant à la fin de la balise";
    case XML_ERR_LTSLASH_REQUIRED: return "balise fermante « </…> » attendue";
    case XML_ERR_LT_REQUIRED: return "« < » attendu";
    case XML_ERR_EQUAL_REQUIRED: return "« = » attendu après le nom de l'attribut";
    case XML_ERR_ATTRIBUTE_NOT_STARTED: return "guillemet (\" ou ') attendu au début de la valeur de l'attribut";
    case XML_ERR_ATTRIBUTE_NOT_FINISHED: return "guillemet fermant manquant à la fin de la valeur de l'attribut";
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE: return "attribut « " + str1 + " » sans valeur";
    case XML_ERR_ATTRIBUTE_REDEFINED: return "attribut « " + str1 + " » donné deux fois";
    case XML_ERR_LT_IN_ATTRIBUTE: return "« < » interdit dans la valeur d'un attribut";
    case XML_ERR_STRING_NOT_STARTED: return "guillemet (\" ou ') attendu";
    case XML_ERR_STRING_NOT_CLOSED: return "guillemet fermant manquant";
    case XML_ERR_INVALID_CHAR: return "caractère interdit en XML";
    case XML_ERR_INVALID_ENCODING: return "octets invalides pour l'encodage du document";
    // The encoding's name is added only when libxml2 gave one.
    case XML_ERR_UNSUPPORTED_ENCODING: return "encodage non pris en charge" + (str1.empty() ? "" : " : " + str1);
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_CHARREF: return "référence de caractère invalide";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY: return "entité non définie : &" + str1 + ";";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING: return "« ; » manquant à la fin de la référence d'entité";
    case XML_ERR_ENTITY_LOOP: return "entités définies en boucle";
    case XML_ERR_NAME_REQUIRED:
        // Also what a start tag without its '>' before the next tag gives.
        if (std::string_view(e.message ? e.message : "").find("attribute") != std::string_view::npos)
            return "nom d'attribut attendu, ou « > » manquant à la fin de la balise";
        return "nom attendu";
    case XML_ERR_SPACE_REQUIRED: return "espace attendue";
    case XML_ERR_COMMENT_NOT_FINISHED: return "commentaire non fermé (« --> » manquant)";
    case XML_ERR_HYPHEN_IN_COMMENT: return "« -- » interdit dans un commentaire";
    case XML_ERR_CDATA_NOT_FINISHED: return "section CDATA non fermée (« ]]> » manquant)";
    case XML_ERR_PI_NOT_FINISHED: return "instruction de traitement non fermée (« ?> » manquant)";
    case XML_ERR_RESERVED_XML_NAME: return "déclaration XML ailleurs qu'au tout début du fichier";
    case XML_ERR_XMLDECL_NOT_FINISHED: return "déclaration XML non terminée (« ?> » manquant)";
    case XML_ERR_VERSION_MISSING: return "version absente de la déclaration XML";
    case XML_ERR_NOT_WELL_BALANCED: return "balises mal imbriquées";
    // Unlisted codes keep libxml2's own text, made one line.
    default: return UneLigne(Texte(e.message));
    }
}

} // namespace verification
