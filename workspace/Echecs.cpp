#include "workspace/Echecs.h"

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

EchecOuverture::EchecOuverture(const std::string& source)
    : Echec("Impossible d'ouvrir le fichier " + source) {}

EchecCreation::EchecCreation(const std::string& destination)
    : Echec("Impossible de créer le fichier " + destination) {}

EchecLecture::EchecLecture(const std::string& source)
    : Echec("Impossible de lire le fichier " + source) {}

EchecEcriture::EchecEcriture(const std::string& destination)
    : Echec("Impossible d'écrire le fichier " + destination) {}

EchecReglages::EchecReglages(const std::string& nomFichier)
    : Echec("Impossible d'écrire dans " + nomFichier) {}

} // namespace workspace
