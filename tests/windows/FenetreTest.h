#pragma once
// Shared set-up of the window tests: a temporary drive table and settings folder, a
// settings file written as a user's would be, and access to the window's controls.
#include "controls/widgets/TDirectoryListBox.h"
#include "controls/widgets/TDriveComboBox.h"
#include "controls/widgets/TFileListBox.h"
#include "platform/Profile.h"
#include "support/TempDrives.h"
#include "windows/TFiche_Choix.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

// The desktop's text editor, for a test under `base`: a desktop that names no default
// editor, whatever this machine's does, and a `gedit` on PATH standing in for it, which
// writes its working folder and its arguments, one a line, into `trace` (xdg-mime, where
// installed, reads these variables).
class EditeurEnregistreur {
public:
    explicit EditeurEnregistreur(const std::filesystem::path& base)
        : trace(base / "trace"), outils_(base / "outils"), bureau_(base / "bureau-vide")
    {
        WriteScript(outils_ / "gedit", "printf '%s\\n' \"$PWD\" \"$@\" > '" + trace.string() + "'\n");
        std::filesystem::create_directories(bureau_);
    }
    const std::filesystem::path trace;

private:
    const std::filesystem::path outils_;
    const std::filesystem::path bureau_;
    ScopedEnv chemin_{"PATH", outils_.string() + ":/usr/bin:/bin"};
    ScopedEnv donnees_{"XDG_DATA_HOME", bureau_.string()};
    ScopedEnv donneesSysteme_{"XDG_DATA_DIRS", bureau_.string()};
    ScopedEnv reglagesSysteme_{"XDG_CONFIG_DIRS", bureau_.string()};
    ScopedEnv sansBureau_{"XDG_CURRENT_DESKTOP", std::nullopt};
};

// Writes the settings file with these lines (CRLF, as Windows writes it).
inline void EcritReglages(const TempDrives& lecteurs, std::initializer_list<const char*> lignes)
{
    std::string texte;
    for (const char* ligne : lignes)
        texte += std::string(ligne) + "\r\n";
    WriteAll(lecteurs.SettingsFile(), texte);
}

// The main window, shown: its start reads the settings file as the program's does.
inline std::unique_ptr<windows::TFiche_Choix> OuvreFiche()
{
    auto fiche = std::make_unique<windows::TFiche_Choix>();
    fiche->show();
    return fiche;
}

// Waits, with the event loop running, until the window's build has ended; false when it
// has not within `limite`.
inline bool AttendRepos(windows::TFiche_Choix* fiche, int limite = 30000)
{
    return QTest::qWaitFor([fiche] { return !fiche->EnCompilation(); }, limite);
}

inline std::string Reglage(const char* section, const char* cle)
{
    return platform::GetPrivateProfileString(section, cle, "<absent>", "Tavren.ini");
}

template <class T>
T* Controle(QWidget* fenetre, const char* nom)
{
    return fenetre->findChild<T*>(QString::fromUtf8(nom));
}

inline QString Panneau(QWidget* fenetre, int index)
{
    auto* etiquette = fenetre->findChild<QLabel*>(QStringLiteral("Panneau%1").arg(index));
    return etiquette ? etiquette->text() : QStringLiteral("<pas de panneau>");
}

} // namespace testsupport
