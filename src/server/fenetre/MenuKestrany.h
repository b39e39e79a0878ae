// The menu for the maker's internal use in the main window: whether it is shown, and its
// actions on the verification of the loaded base (switch the automatic verifier on or off,
// verify now, correct now). Also the developer menu's "Déclencher une exception".
#pragma once

#include <QKeySequence>
#include <QString>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"

class QAction;
class QMenuBar;

namespace orv {

struct IVerifiable;

ORV_RESOURCESTRING(MenuKestrany_RS_AucuneErreur, u"Aucune erreur base de données détectée ! (%d ms)");
ORV_RESOURCESTRING(MenuKestrany_RS_Erreur, u"Erreur base de données (%d ms)");
ORV_RESOURCESTRING(MenuKestrany_RS_Correction, u"Correction base de données");
ORV_RESOURCESTRING(MenuKestrany_RS_AucuneCorrection, u"Aucune correction nécessaire de la base de données !");
ORV_RESOURCESTRING(MenuKestrany_RS_ExceptionDeclenchee,
                   u"Exception déclenchée depuis le menu de développement");

// Where the switch of the internal menu is read (machine root), and its value.
inline constexpr char16_t cCleMenuKestrany[] = u"Software\\Kestrany\\UsageInterne\\";
inline constexpr char16_t cValeurMenuKestrany[] = u"MenuKestrany";

// Raised by the developer menu's "Déclencher une exception": an ordinary exception, which
// the application's handler reports like any other.
ORV_DECLARE_EXCEPTION(EExceptionDeclenchee, Exception);

class TMenuKestrany {
public:
    TMenuKestrany() = delete;
    // With the common option VerifRegistreMenuKestrany off, always; otherwise only when the
    // value "MenuKestrany" of the key above reads "1" (a missing key hides the menu).
    static bool EstVisible();
    // Toggles the item's check mark, switches the verifiers' service on or off to match,
    // then makes AVerificateur active.
    static void ActiverDesactiverVerificateurBase(QAction* AMenuItem, IVerifiable* AVerificateur);
    // Verifies the base at once and shows the outcome with its duration in ms; nothing
    // found makes the verifier active again. Raises nothing.
    static void VerifierBaseManuellement(IVerifiable* AVerificateur);
    // The same with correction, without timing.
    static void CorrigerBase(IVerifiable* AVerificateur);
    // Hooks of other products; nothing in this server.
    static void ShowDebugLogger() {}
    static void AjouterIdentiteControleActif(QMenuBar*, QAction*, const QKeySequence&,
                                             Qt::KeyboardModifiers) {}
    static void AjouterTraceArborescenceMoteurAffichage(QMenuBar*, QAction*) {}
};

// "Déclencher une exception": raises EExceptionDeclenchee.
[[noreturn]] void DeclencherException();

}  // namespace orv
