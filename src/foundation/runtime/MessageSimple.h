// Simple messages: how code without a window shows a message or asks a question. The
// program pushes its handlers on one stack (a dialog on the desktop, the log in service
// mode); code on other threads shows nothing.
#pragma once

#include <QString>
#include <vector>

class QObject;

#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

// Kinds of message and button sets in use.
inline constexpr int MS_Information = 0;
inline constexpr int MS_Question = 1;
inline constexpr int MS_Erreur = 3;
inline constexpr int MS_BoutonsOK = 8;      // the OK button alone
inline constexpr int MS_BoutonsOuiNon = 3;  // yes and no
inline constexpr int MS_ReponseOui = 6;
inline constexpr int MS_ReponseOK = 1;

struct IGestionMessageSimple : virtual IInterface {
    ORV_INTERFACE_ID("{EA0808FA-1677-44C4-83C8-C5A7B6E6B68E}");
    // Shows the message (unless AAfficher is false) and answers the button chosen, or the
    // handler's default. AControle (a widget to a graphic handler) replaces the text as the
    // box's content; ALargeurAuto widens the box to the longest line; AAttendre returns once
    // the box is closed.
    virtual int AfficherMessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre,
                                      int AGenre, int ABoutons, QObject* AControle, bool ALargeurAuto,
                                      bool AAttendre) = 0;
    // A message that closes itself after the delay.
    virtual void AfficherMessageSimpleTemporise(const QString& AMessage, const QString& ATitre, int ADelai,
                                                int AGenre, int ABoutons, bool AAttendre) = 0;
    virtual bool EstDisponible() = 0;
};

struct IPileGestionMessageSimple : virtual IGestionMessageSimple {
    ORV_INTERFACE_ID("{14D6721D-98EB-431A-AE2A-FBA1A83AA75E}");
    virtual void Empiler(IGestionMessageSimple* gestion) = 0;
    virtual void Depiler() = 0;
};

// Last in, first out stack of handlers; messages go to the top one unchanged. With an
// empty stack a message answers 6 and a timed one does nothing.
class TPileGestionMessageSimple : public TObjetInterfacable, public IPileGestionMessageSimple {
    ORV_INTERFACES(TObjetInterfacable, IGestionMessageSimple, IPileGestionMessageSimple)
public:
    explicit TPileGestionMessageSimple(IGestionMessageSimple* premier = nullptr);
    int AfficherMessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre, int AGenre,
                              int ABoutons, QObject* AControle, bool ALargeurAuto, bool AAttendre) override;
    void AfficherMessageSimpleTemporise(const QString& AMessage, const QString& ATitre, int ADelai,
                                        int AGenre, int ABoutons, bool AAttendre) override;
    bool EstDisponible() override { return false; }
    void Empiler(IGestionMessageSimple* gestion) override;
    void Depiler() override;
    // The handler messages go to; nil for an empty stack.
    Ref<IGestionMessageSimple> Sommet() const;

private:
    std::vector<Ref<IGestionMessageSimple>> FPile;
};

// The handler of a program without a screen (service mode): shows nothing, so nothing
// ever waits for a person; answers the defaults (6, or 1 for errors) and logs the text.
class TGestionMessageSimpleNonInteractif : public TObjetInterfacable, public IGestionMessageSimple {
    ORV_INTERFACES(TObjetInterfacable, IGestionMessageSimple)
public:
    TGestionMessageSimpleNonInteractif() : TObjetInterfacable(true) {}
    int AfficherMessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre, int AGenre,
                              int ABoutons, QObject* AControle, bool ALargeurAuto, bool AAttendre) override;
    void AfficherMessageSimpleTemporise(const QString& AMessage, const QString& ATitre, int ADelai,
                                        int AGenre, int ABoutons, bool AAttendre) override;
    bool EstDisponible() override { return false; }
};

// True on the thread that owns the application (the main thread).
bool EstThreadPrincipal();

// The stack registered under IPileGestionMessageSimple's GUID, on the main thread only;
// empty on any other thread, so that background code shows no messages.
Ref<IPileGestionMessageSimple> PileGestionMessageSimple();

// Whether a person answers the questions asked here: the registered stack's top handler
// is not the non-interactive one. False on another thread, without a stack, or with an
// empty one: each answers its default without asking anybody.
bool PersonnePourRepondre();

// Answers 6 when there is no stack (other thread, or none registered). By default the call
// waits for the box to close: a question asked without waiting would answer before anybody
// could, and an information box asked without waiting stays hidden until another box shows.
int MessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre, int AGenre, int ABoutons,
                  QObject* AControle = nullptr, bool ALargeurAuto = false, bool AAttendre = true);
void MessageSimpleTemporise(const QString& AMessage, const QString& ATitre, int ADelai, int AGenre,
                            int ABoutons, bool AAttendre = true);

}  // namespace orv
