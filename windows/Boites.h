#pragma once
// The two error boxes through which failures reach the user, and the guard that
// catches a failure at a handler's edge exactly once.
#include <exception>
#include <string>

class QWidget;

namespace windows {

// The application's title: the task-bar entry's text and the application error box's title.
inline constexpr const char* TitreApplication = "Tavren";

// The application's error box: title "Tavren", error icon, one "OK", every other
// window disabled while it is open. The message gets its full stop by the usual rule.
void BoiteErreurApplication(const std::string& message);

// The action's own error box: title "Erreur", error icon, a '\r' starts a new line,
// wrapped at half the screen width, one "OK" answering Enter and Escape, centred.
// `details`, when not empty, is shown folded under the message (Qt's detailed text),
// in a fixed-width font, for the user to unfold, select and copy.
void BoiteErreurAction(const std::string& message, const std::string& details = {});

// What the user chose when the working state could not be saved at closing.
enum class ChoixFermeture { Reessayer, FermerSansEnregistrer, Annuler };

// The box shown when closing cannot save the working state: the message and its cause,
// what closing without saving loses, and "Réessayer" (default), "Fermer sans
// enregistrer" and "Annuler" (Escape, and the window's close button: the window stays).
ChoixFermeture BoiteFermetureImpossible(const std::string& message, const std::string& cause);

// Runs a handler's body. A failure thrown below it abandons the rest of the body and
// is shown in the application's error box; returns false then.
template <class Corps>
bool Garde(Corps&& corps)
{
    try {
        corps();
        return true;
    } catch (const std::exception& e) {
        BoiteErreurApplication(e.what());
        return false;
    }
}

} // namespace windows
