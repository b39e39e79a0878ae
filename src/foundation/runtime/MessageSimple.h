// Simple messages: how code without a window shows a message or asks a question. The
// program pushes its handlers on one stack (a dialog on the desktop, the log in service
// mode); code on other threads shows nothing.
#pragma once

#include <QString>
#include <vector>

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
    // Shows the message (unless `afficher` is false) and answers the button chosen, or
    // the handler's default. The three last options are the handler's to interpret.
    virtual int Message(bool afficher, const QString& message, const QString& titre, int genre, int boutons,
                        int option, bool option2, bool option3) = 0;
    // A message that closes itself after the delay.
    virtual void MessageTemporise(const QString& message, const QString& titre, int delaiMs, int genre,
                                  int boutons, bool option) = 0;
    virtual bool GetIndicateur() = 0;
};

struct IPileGestionMessageSimple : virtual IGestionMessageSimple {
    ORV_INTERFACE_ID("{14D6721D-98EB-431A-AE2A-FBA1A83AA75E}");
    virtual void Empiler(IGestionMessageSimple* gestion) = 0;
    virtual void Depiler() = 0;
};

// Last in, first out stack of handlers; messages go to the top one unchanged. With an
// empty stack Message answers 6 and MessageTemporise does nothing.
class TPileGestionMessageSimple : public TObjetInterfacable, public IPileGestionMessageSimple {
    ORV_INTERFACES(TObjetInterfacable, IGestionMessageSimple, IPileGestionMessageSimple)
public:
    explicit TPileGestionMessageSimple(IGestionMessageSimple* premier = nullptr);
    int Message(bool afficher, const QString& message, const QString& titre, int genre, int boutons,
                int option, bool option2, bool option3) override;
    void MessageTemporise(const QString& message, const QString& titre, int delaiMs, int genre, int boutons,
                          bool option) override;
    bool GetIndicateur() override { return false; }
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
    int Message(bool afficher, const QString& message, const QString& titre, int genre, int boutons,
                int option, bool option2, bool option3) override;
    void MessageTemporise(const QString& message, const QString& titre, int delaiMs, int genre, int boutons,
                          bool option) override;
    bool GetIndicateur() override { return false; }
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

// Answers 6 when there is no stack (other thread, or none registered).
int MessageSimple(bool afficher, const QString& message, const QString& titre, int genre, int boutons,
                  int option = 0, bool option2 = false, bool option3 = false);
void MessageSimpleTemporise(const QString& message, const QString& titre, int delaiMs, int genre, int boutons,
                            bool option = false);

}  // namespace orv
