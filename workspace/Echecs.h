#pragma once
// The program's failures. Each is thrown below an action and caught once, at the
// window handler's edge, by the application's error box (MessageBoiteApplication).
// Messages are UTF-8.
#include <stdexcept>
#include <string>

namespace workspace {

class Echec : public std::runtime_error {
public:
    explicit Echec(const std::string& message) : std::runtime_error(message) {}
};

// A folder that a picker cannot enter, or a sub-folder that cannot be created.
// The message follows from the Windows code (MessageDossier).
class EchecDossier : public Echec {
public:
    explicit EchecDossier(int code);
    int Code() const { return code_; }
protected:
    EchecDossier(int code, const std::string& message);
private:
    int code_;
};

// A name shown in a list that cannot stand in a Windows path as itself
// (platform::IsWindowsName): refused when chosen, so that no other name is passed on.
// Code 123; the message names the entry (Windows-1252 bytes shown as such) and says why.
class EchecNom : public EchecDossier {
public:
    explicit EchecNom(const std::string& nom);
};

// The copy could not open its source: "Impossible d'ouvrir le fichier %s".
class EchecOuverture : public Echec {
public:
    explicit EchecOuverture(const std::string& source);
};

// The copy could not create its destination: "Impossible de créer le fichier %s".
class EchecCreation : public Echec {
public:
    explicit EchecCreation(const std::string& destination);
};

// The copy could not read its source to the end: "Impossible de lire le fichier %s",
// with the source path as the caller passed it.
class EchecLecture : public Echec {
public:
    explicit EchecLecture(const std::string& source);
};

// The copy could not write or put in place its destination (disk full, ...):
// "Impossible d'écrire le fichier %s", with the final destination path. The earlier
// file of that name is left as it was.
class EchecEcriture : public Echec {
public:
    explicit EchecEcriture(const std::string& destination);
};

// A settings write was refused: "Impossible d'écrire dans %s". Code() is the Windows
// code the write gave (0 when unknown); Cause() says in French what it means for the
// user and where the file is, for the box that offers to retry.
class EchecReglages : public Echec {
public:
    explicit EchecReglages(const std::string& nomFichier, int code = 0);
    int Code() const { return code_; }
    std::string Cause() const;
private:
    std::string nomFichier_;
    int code_;
};

// The message of a folder failure for a Windows code: 2 "Fichier introuvable",
// 3 "Nom de fichier incorrect", ... any other "Erreur E/S %d".
std::string MessageDossier(int code);

// The text of the application's error box: the message with a full stop appended
// when it is not empty and its last character's code is greater than that of '.'.
std::string MessageBoiteApplication(const std::string& message);

} // namespace workspace
