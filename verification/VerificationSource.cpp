#include "verification/VerificationSource.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "verification/EncodageSource.h"
#include "verification/LectureSource.h"
#include "verification/MessagesXml.h"

#include <climits>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlschemastypes.h>
#include <memory>
#include <mutex>
#include <optional>

namespace verification {

namespace {

// Beyond this size libxml2 is told the document is huge, lifting its limits on a
// single text and on how far it looks ahead.
constexpr std::size_t TailleGrande = std::size_t{8} << 20;

// libxml2's process-wide state, made once: its tables, the schema types, the windows-1252
// reading, and a loader of external resources that never goes to the network (a schema
// that includes another file reaches it on disk only).
void InitialiseUneFois()
{
    static std::once_flag fait;
    std::call_once(fait, [] {
        xmlInitParser();
        xmlSchemaInitTypes();
        InstalleWindows1252();
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    });
}

// What libxml2 reports during one reading, kept in order.
struct Erreurs {
    std::vector<xmlError> liste; // copies, their texts owned here
    ~Erreurs()
    {
        for (xmlError& e : liste)
            xmlResetError(&e);
    }
    void Vide()
    {
        for (xmlError& e : liste)
            xmlResetError(&e);
        liste.clear();
    }
    // The first error that stops the reading, else the first error at all.
    const xmlError* Premiere() const
    {
        for (const xmlError& e : liste)
            if (e.level == XML_ERR_FATAL)
                return &e;
        for (const xmlError& e : liste)
            if (e.level == XML_ERR_ERROR)
                return &e;
        return nullptr;
    }
};

void Recoit(void* donnees, xmlErrorPtr erreur)
{
    if (!donnees || !erreur || erreur->level == XML_ERR_NONE)
        return;
    xmlError copie{};
    if (xmlCopyError(erreur, &copie) == 0)
        static_cast<Erreurs*>(donnees)->liste.push_back(copie);
}

void Silencieux(void*, const char*, ...) {}

// For the time of one check, every report libxml2 makes on this thread comes to `erreurs`
// (libxml2 keeps its error functions per thread); the earlier ones come back at the end.
class Ecoute {
public:
    explicit Ecoute(Erreurs& erreurs)
        : structuree_(xmlStructuredError), contexteStructure_(xmlStructuredErrorContext), generique_(xmlGenericError),
          contexteGenerique_(xmlGenericErrorContext)
    {
        xmlSetStructuredErrorFunc(&erreurs, Recoit);
        xmlSetGenericErrorFunc(nullptr, Silencieux);
    }
    ~Ecoute()
    {
        xmlSetStructuredErrorFunc(contexteStructure_, structuree_);
        xmlSetGenericErrorFunc(contexteGenerique_, generique_);
    }
    Ecoute(const Ecoute&) = delete;
    Ecoute& operator=(const Ecoute&) = delete;
    void Redirige(Erreurs& erreurs) { xmlSetStructuredErrorFunc(&erreurs, Recoit); }

private:
    xmlStructuredErrorFunc structuree_;
    void* contexteStructure_;
    xmlGenericErrorFunc generique_;
    void* contexteGenerique_;
};

struct LibereDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct LibereContexte {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};
struct LibereSchemaLecteur {
    void operator()(xmlSchemaParserCtxt* c) const { xmlSchemaFreeParserCtxt(c); }
};
struct LibereSchema {
    void operator()(xmlSchema* s) const { xmlSchemaFree(s); }
};
struct LibereValidation {
    void operator()(xmlSchemaValidCtxt* v) const { xmlSchemaFreeValidCtxt(v); }
};
using Doc = std::unique_ptr<xmlDoc, LibereDoc>;

// Reads XML from memory: no DTD loaded, no entity substituted, nothing from the network.
// Line numbers beyond 65535 kept. `nom` names the document in libxml2's messages and is
// the base of what a schema includes.
Doc LitXml(std::string_view octets, const std::string& nom, bool& bienFormee)
{
    bienFormee = false;
    const std::unique_ptr<xmlParserCtxt, LibereContexte> contexte(xmlNewParserCtxt());
    if (!contexte)
        return nullptr;
    int options = XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_NOWARNING;
    if (octets.size() > TailleGrande)
        options |= XML_PARSE_HUGE;
    Doc doc(xmlCtxtReadMemory(contexte.get(), octets.data(), static_cast<int>(octets.size()), nom.c_str(), nullptr,
                              options));
    bienFormee = doc && contexte->wellFormed;
    return doc;
}

Constat ConstatDe(const xmlError& e, Origine origine, std::string message)
{
    Constat c;
    c.ligne = e.line > 0 ? e.line : 0;
    c.colonne = c.ligne > 0 && e.int2 > 0 ? e.int2 : 0;
    c.message = std::move(message);
    c.origine = origine;
    return c;
}

bool Avant(int ligne, int colonne, const OctetInvalide& o)
{
    return ligne < o.ligne || (ligne == o.ligne && colonne < o.colonne);
}

std::string Hexa(unsigned octet)
{
    char texte[8];
    std::snprintf(texte, sizeof texte, "0x%02X", octet & 0xFF);
    return texte;
}

std::string NomEncodage(const EncodageDeclare& declare)
{
    return declare.nom.empty() ? std::string("UTF-8 (aucun encodage déclaré)") : declare.nom;
}

std::string CheminPosix(const std::string& chemin)
{
    std::string posix;
    return platform::ToPosixPath(chemin, posix) == platform::err::Success ? posix : chemin;
}

// The schema's folder, for the note: its path without the file name and the last '\'.
std::string DossierDe(const std::string& schema)
{
    std::string dossier(platform::ExtractFilePath(schema));
    if (dossier.size() > 3 && dossier.back() == '\\')
        dossier.pop_back();
    return dossier;
}

// Validates the well-formed `doc` against the .xsd at `schema`: its findings, or a note.
void Valide(xmlDoc* doc, const std::string& schema, Ecoute& ecoute, Verification& resultat)
{
    const std::string nom(platform::ExtractFileName(schema));
    const platform::WinError attributs = [&] {
        platform::WinError e = platform::err::Success;
        platform::GetFileAttributes(schema, &e);
        return e;
    }();
    if (attributs == platform::err::FileNotFound || attributs == platform::err::PathNotFound ||
        attributs == platform::err::NotReady) {
        resultat.note = nom + " absent de " + DossierDe(schema) + " : la source n'est pas validée.";
        return;
    }
    std::string octets;
    const std::string pourquoi = LitOctets(schema, octets);
    if (!pourquoi.empty()) {
        resultat.note = nom + " illisible : " + pourquoi + ".";
        return;
    }
    Erreurs erreurs;
    ecoute.Redirige(erreurs);
    const auto Invalide = [&](const std::string& pourquoi) {
        std::string texte = nom + " n'est pas un schéma valide : ";
        const xmlError* e = erreurs.Premiere();
        if (!e) {
            resultat.note = texte + pourquoi + ".";
            return;
        }
        if (e->line > 0)
            texte += "ligne " + std::to_string(e->line) + " : ";
        resultat.note = texte + UneLigne(e->message ? e->message : pourquoi);
    };
    bool schemaBienForme = false;
    const Doc docSchema = LitXml(octets, CheminPosix(schema), schemaBienForme);
    if (!schemaBienForme) {
        Invalide("XML mal formé");
        return;
    }
    const std::unique_ptr<xmlSchemaParserCtxt, LibereSchemaLecteur> lecteur(xmlSchemaNewDocParserCtxt(docSchema.get()));
    const std::unique_ptr<xmlSchema, LibereSchema> modele(lecteur ? xmlSchemaParse(lecteur.get()) : nullptr);
    if (!modele) {
        Invalide("schéma refusé");
        return;
    }
    erreurs.Vide();
    const std::unique_ptr<xmlSchemaValidCtxt, LibereValidation> validation(xmlSchemaNewValidCtxt(modele.get()));
    if (!validation) {
        resultat.note = nom + " : validation impossible (mémoire insuffisante).";
        return;
    }
    const int issue = xmlSchemaValidateDoc(validation.get(), doc);
    for (const xmlError& e : erreurs.liste)
        if (e.level >= XML_ERR_ERROR)
            resultat.constats.push_back(ConstatDe(e, Origine::Schema, UneLigne(e.message ? e.message : "")));
    if (issue < 0 && resultat.constats.empty())
        resultat.note = nom + " : la validation n'a pas pu se faire.";
    else if (issue > 0 && resultat.constats.empty())
        resultat.constats.push_back({0, 0, "source refusée par " + nom, Origine::Schema});
}

} // namespace

std::string SchemaDe(const std::string& dossierComp)
{
    if (!dossierComp.empty() && dossierComp.back() == '\\')
        return dossierComp + "BGLComp.xsd";
    return dossierComp + "\\BGLComp.xsd";
}

Verification VerifieSource(const std::string& fichier, const std::string& schema)
{
    InitialiseUneFois();
    Verification resultat;
    std::string octets;
    const std::string pourquoi = LitOctets(fichier, octets);
    if (!pourquoi.empty()) {
        resultat.lue = false;
        resultat.constats.push_back({0, 0, pourquoi, Origine::Xml});
        return resultat;
    }
    if (octets.empty()) {
        resultat.constats.push_back({1, 1, "document vide", Origine::Xml});
        return resultat;
    }

    Erreurs erreurs;
    Ecoute ecoute(erreurs);
    const EncodageDeclare declare = EncodageDe(octets);
    const OctetInvalide invalide = PremierOctetInvalide(octets, declare.encodage);
    bool bienFormee = false;
    const Doc doc = LitXml(octets, CheminPosix(fichier), bienFormee);
    const xmlError* premiere = erreurs.Premiere();
    if (invalide.trouve && !(premiere && premiere->line > 0 && Avant(premiere->line, premiere->int2, invalide))) {
        resultat.constats.push_back(
            {invalide.ligne, invalide.colonne,
             "octet " + Hexa(invalide.octet) + " invalide pour l'encodage " + NomEncodage(declare), Origine::Xml});
        return resultat;
    }
    if (!bienFormee) {
        if (premiere)
            resultat.constats.push_back(ConstatDe(*premiere, Origine::Xml, PourquoiXml(*premiere)));
        else
            resultat.constats.push_back({0, 0, "XML mal formé", Origine::Xml});
        return resultat;
    }
    resultat.bienFormee = true;
    if (!schema.empty())
        Valide(doc.get(), schema, ecoute, resultat);
    return resultat;
}

} // namespace verification
