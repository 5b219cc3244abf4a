#include "workspace/Echecs.h"

#include "platform/Profile.h"
#include "platform/Text.h"
#include "platform/WinError.h"

namespace workspace {

std::string MessageDossier(int code)
{
    switch (code) {
    case 2: return "Fichier introuvable";
    case 3: return "Nom de fichier incorrect";
    case 4: return "Trop de fichiers ouverts";
    case 5: return "Accès au fichier refusé";
    case 100: return "Lecture au-delà de la fin de fichier";
    case 101: return "Disque plein";
    case 106: return "Saisie numérique incorrecte";
    default: return "Erreur E/S " + std::to_string(code);
    }
}

std::string MessageBoiteApplication(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

EchecDossier::EchecDossier(int code) : Echec(MessageDossier(code)), code_(code) {}

EchecDossier::EchecDossier(int code, const std::string& message) : Echec(message), code_(code) {}

namespace {

std::string RaisonNom(const std::string& nom)
{
    if (!platform::IsValidUtf8(nom))
        return "Le nom « " + platform::Cp1252ToUtf8(nom) +
               " » n'est pas écrit en UTF-8 sur le disque (il vient sans doute d'une archive Windows) : "
               "renommez-le en UTF-8 (par exemple avec convmv) pour l'utiliser";
    return "Le nom « " + nom +
           " » ne peut pas figurer dans un chemin Windows (il contient l'un des caractères "
           "\\ / : * ? \" < > |, un caractère de contrôle, ou finit par un point ou un espace) : "
           "renommez-le pour l'utiliser";
}

} // namespace

EchecNom::EchecNom(const std::string& nom) : EchecDossier(123, RaisonNom(nom)) {}

EchecOuverture::EchecOuverture(const std::string& source)
    : Echec("Impossible d'ouvrir le fichier " + source) {}

EchecCreation::EchecCreation(const std::string& destination)
    : Echec("Impossible de créer le fichier " + destination) {}

EchecLecture::EchecLecture(const std::string& source)
    : Echec("Impossible de lire le fichier " + source) {}

EchecEcriture::EchecEcriture(const std::string& destination)
    : Echec("Impossible d'écrire le fichier " + destination) {}

EchecReglages::EchecReglages(const std::string& nomFichier, int code)
    : Echec("Impossible d'écrire dans " + nomFichier), nomFichier_(nomFichier), code_(code) {}

std::string EchecReglages::Cause() const
{
    std::string cause;
    switch (code_) {
    case platform::err::AccessDenied:
        cause = "accès refusé : le fichier, son dossier ou son verrou ne peut pas être écrit, "
                "ou un dossier porte ce nom";
        break;
    case platform::err::PathNotFound:
    case platform::err::FileNotFound:
        cause = "le dossier du fichier est introuvable";
        break;
    case platform::err::WriteProtect:
        cause = "le support est en lecture seule";
        break;
    case platform::err::DiskFull:
        cause = "le disque est plein";
        break;
    case platform::err::InvalidParameter:
        cause = "une valeur à enregistrer contient un saut de ligne ou des octets qui ne sont pas de l'UTF-8";
        break;
    case platform::err::InvalidData:
        cause = "le fichier ne pourrait pas être relu tel quel après l'écriture";
        break;
    default:
        cause = code_ == 0 ? std::string("erreur inconnue") : "erreur " + std::to_string(code_);
        break;
    }
    const std::string chemin = platform::ProfileFilePath(nomFichier_);
    return chemin.empty() ? cause : cause + " (" + chemin + ")";
}

} // namespace workspace
