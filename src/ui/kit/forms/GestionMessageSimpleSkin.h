// The simple-message handler of a program with a display: each message becomes one of the
// kit's skinned boxes (information, confirmation, assistant, or a skinned box with the
// buttons asked), and the answer is the modal result of the button chosen.
#pragma once

#include "foundation/runtime/MessageSimple.h"
#include "ui/kit/forms/BoutonsDialogue.h"

class QWidget;

namespace orv {

class TKXCustomBoiteDeDialogue;

class TGestionMessageSimpleSkin : public TObjetInterfacable, public IGestionMessageSimple {
    ORV_INTERFACES(TObjetInterfacable, IGestionMessageSimple)
public:
    explicit TGestionMessageSimpleSkin(bool ADisponible)
        : TObjetInterfacable(true), FDisponible(ADisponible) {}
    int AfficherMessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre, int AGenre,
                              int ABoutons, QObject* AControle, bool ALargeurAuto, bool AAttendre) override;
    void AfficherMessageSimpleTemporise(const QString& AMessage, const QString& ATitre, int ADelai,
                                        int AGenre, int ABoutons, bool AAttendre) override;
    bool EstDisponible() override { return FDisponible; }

    // The box's width for a message: its widest line (Arial 9) or its title (bold) + 30,
    // at least 300.
    static int LargeurAutomatique(const QString& AMessage, const QString& ATitre);

private:
    bool FDisponible;
};

// The simple button byte as the dialog's buttons: bit 0 Yes, 1 No, 2 Cancel, 3 OK when the
// byte is exactly 12 (Cancel and OK) and Close otherwise, 4 Retry, 6 Yes to all, 7 No to all.
TKXBDBoutons TraduireBoutonsSimples(int ABoutons);

// Whether this process shows windows: a graphic platform other than offscreen or minimal.
bool AffichageDisponible();

// The graphic application's own message: a wait window captioned with the product's name
// and kind (skin data number 1 of the skin manager), ATexte as its text and AMessage in its
// trace; returns once the person has pressed "&Fermer".
void AfficherMessageAttente(const QString& ATexte, const QString& AMessage);

}  // namespace orv
