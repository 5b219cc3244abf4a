#include "windows/LigneCommande.h"

#include "windows/Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdio>

namespace windows {

namespace {

constexpr int Largeur = 79;    // of a help line
constexpr int Colonne = 17;    // where an item's text starts

const char* const Resume = "Compile et copie des scènes FS 2004 avec BGLComp.exe.";

const char* const Description[] = {
    "Tavren est une interface au compilateur de scènes BGLComp.exe de Microsoft Flight "
    "Simulator 2004 : choisir un fichier source .xml à gauche, un dossier de scène de "
    "destination à droite, cocher « Compiler » et « Copier », puis « Exécuter ». Tavren "
    "lance le compilateur dans le dossier du fichier source, attend le fichier .bgl et le "
    "copie dans le dossier de destination.",
    "Le compilateur est un programme Windows : Tavren le lance par Wine (paquets wine et "
    "wine32). Les chemins montrés sont ceux des lecteurs de Wine (C:\\Scn\\Tour.xml).",
};

struct Element {
    const char* terme;
    const char* texte;
};

const char* const TexteFichier =
    "Fichier source .xml à sélectionner au démarrage, en chemin Linux (/home/pierre/Scn/Tour.xml, "
    "ou relatif au dossier courant) ou en chemin Windows sur un lecteur de Wine (C:\\Scn\\Tour.xml). "
    "Si Tavren est déjà ouvert avec les mêmes réglages, sa fenêtre passe au premier plan avec ce "
    "fichier sélectionné.";

const Element Fichiers[] = {
    {"$XDG_CONFIG_HOME/Tavren.ini",
     "Les réglages (~/.config/Tavren.ini par défaut) : dossiers, dernier fichier source, étapes "
     "cochées. Un fichier de profil Windows, que l'on peut échanger avec une installation Windows."},
    {"$XDG_STATE_HOME/tavren/compilations.log",
     "Le journal des compilations (~/.local/state/tavren/compilations.log par défaut)."},
};

const Element Environnement[] = {
    {"WINEPREFIX",
     "Le préfixe Wine (~/.wine par défaut) : ses liens dosdevices/x: sont les lecteurs de Tavren. "
     "Sans préfixe, C: est le dossier personnel et Z: est /."},
};

QCommandLineOption OptionAide()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Affiche cette aide et quitte."));
}

QCommandLineOption OptionVersion()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("Affiche le numéro de version et quitte."));
}

QString NomOption(const QString& nom) { return (nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom; }

// An unknown option as it was written ("-platform", "--bogus"), its value left out.
QString OptionEcrite(const QStringList& arguments, const QString& nom)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QStringLiteral("--"))
            break;
        const QString sansTirets = argument.startsWith(QStringLiteral("--")) ? argument.mid(2) : argument.mid(1);
        if (argument.startsWith(QLatin1Char('-')) && sansTirets.section(QLatin1Char('='), 0, 0) == nom)
            return argument.section(QLatin1Char('='), 0, 0);
    }
    return NomOption(nom);
}

// The words of a text in lines of at most `largeur` characters. French punctuation that
// follows a space (":", ";", "»", ...) stays with the word before it, "«" with the next.
QStringList Coupe(const QString& texte, int largeur)
{
    QStringList mots;
    for (const QString& mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        static const QString colles = QStringLiteral(":;!?»");
        const bool colle = mot.size() == 1 && colles.contains(mot[0]);
        if (!mots.isEmpty() && (colle || mots.last() == QStringLiteral("«")))
            mots.last() += QLatin1Char(' ') + mot;
        else
            mots << mot;
    }
    QStringList lignes;
    QString ligne;
    for (const QString& mot : mots) {
        if (!ligne.isEmpty() && ligne.size() + 1 + mot.size() > largeur) {
            lignes << ligne;
            ligne.clear();
        }
        ligne += (ligne.isEmpty() ? QString() : QStringLiteral(" ")) + mot;
    }
    if (!ligne.isEmpty())
        lignes << ligne;
    return lignes;
}

void AjouteParagraphe(QString& sortie, const QString& texte)
{
    for (const QString& ligne : Coupe(texte, Largeur))
        sortie += ligne + QLatin1Char('\n');
}

// "  terme  texte", the text in its column; a term too long for it stands on its own line.
void AjouteElement(QString& sortie, const QString& terme, const QString& texte)
{
    QStringList lignes = Coupe(texte, Largeur - Colonne);
    const QString debut = QStringLiteral("  ") + terme;
    if (debut.size() + 2 <= Colonne && !lignes.isEmpty())
        sortie += debut.leftJustified(Colonne) + lignes.takeFirst() + QLatin1Char('\n');
    else
        sortie += debut + QLatin1Char('\n');
    for (const QString& ligne : lignes)
        sortie += QString(Colonne, QLatin1Char(' ')) + ligne + QLatin1Char('\n');
}

template <std::size_t N>
void AjouteSection(QString& sortie, const char* titre, const Element (&elements)[N])
{
    sortie += QLatin1Char('\n') + QString::fromUtf8(titre) + QStringLiteral(" :\n");
    for (const Element& element : elements)
        AjouteElement(sortie, QString::fromUtf8(element.terme), QString::fromUtf8(element.texte));
}

} // namespace

LigneCommande LitLigneCommande(const QStringList& arguments)
{
    QCommandLineParser lecteur;
    // "-platform" is one (unknown) option, never the letters p, l, a, t, ...
    lecteur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption aide = OptionAide();
    const QCommandLineOption version = OptionVersion();
    lecteur.addOption(aide);
    lecteur.addOption(version);
    lecteur.addPositionalArgument(QStringLiteral("FICHIER"), QString::fromUtf8(TexteFichier),
                                  QStringLiteral("[FICHIER]"));
    const bool lu = lecteur.parse(arguments);

    LigneCommande ligne;
    if (lecteur.isSet(aide)) {
        ligne.demande = LigneCommande::Demande::Aide;
    } else if (lecteur.isSet(version)) {
        ligne.demande = LigneCommande::Demande::Version;
    } else if (!lecteur.unknownOptionNames().isEmpty()) {
        ligne.demande = LigneCommande::Demande::Erreur;
        ligne.erreur = QStringLiteral("option inconnue : ") +
                       OptionEcrite(arguments, lecteur.unknownOptionNames().first());
    } else if (!lu) {
        ligne.demande = LigneCommande::Demande::Erreur;
        ligne.erreur = QStringLiteral("ligne de commande incorrecte");
    } else if (lecteur.positionalArguments().size() > 1) {
        ligne.demande = LigneCommande::Demande::Erreur;
        ligne.erreur = QStringLiteral("un seul FICHIER à la fois");
    } else if (!lecteur.positionalArguments().isEmpty()) {
        ligne.fichier = lecteur.positionalArguments().first();
    }
    return ligne;
}

QString TexteAide()
{
    QString sortie = QStringLiteral("Utilisation : tavren [options] [FICHIER]\n");
    sortie += QString::fromUtf8(Resume) + QLatin1Char('\n');
    for (const char* paragraphe : Description) {
        sortie += QLatin1Char('\n');
        AjouteParagraphe(sortie, QString::fromUtf8(paragraphe));
    }
    sortie += QStringLiteral("\nOptions :\n");
    for (const QCommandLineOption& option : {OptionAide(), OptionVersion()}) {
        QStringList noms;
        for (const QString& nom : option.names())
            noms << NomOption(nom);
        AjouteElement(sortie, noms.join(QStringLiteral(", ")), option.description());
    }
    sortie += QStringLiteral("\nArguments :\n");
    AjouteElement(sortie, QStringLiteral("FICHIER"), QString::fromUtf8(TexteFichier));
    AjouteSection(sortie, "Fichiers", Fichiers);
    AjouteSection(sortie, "Environnement", Environnement);
    return sortie;
}

QString TexteVersionProgramme()
{
    return QStringLiteral("Tavren ") + QString::fromUtf8(VersionTavren);
}

std::optional<int> ReponseSansFenetre(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const LigneCommande ligne = LitLigneCommande(arguments);
    QString texte;
    if (ligne.demande == LigneCommande::Demande::Aide)
        texte = TexteAide();
    else if (ligne.demande == LigneCommande::Demande::Version)
        texte = TexteVersionProgramme() + QLatin1Char('\n');
    else
        return std::nullopt;
    std::fputs(texte.toUtf8().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int SignaleErreur(const LigneCommande& ligne)
{
    const QString texte = QStringLiteral("tavren : ") + ligne.erreur +
                          QStringLiteral("\nEssayez « tavren --help ».\n");
    std::fputs(texte.toUtf8().constData(), stderr);
    return 2;
}

} // namespace windows
