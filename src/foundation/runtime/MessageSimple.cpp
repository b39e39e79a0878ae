/*
 * Routes simple messages to the handler on top of a stack that is looked up afresh at each call.
 * The free functions reach that stack only from the main thread; elsewhere, or when none is
 * registered, a question is answered MS_ReponseOui and a timed message is dropped. The
 * non-interactive handler writes to the log and answers at once, without waiting for anyone.
 */
#include "foundation/runtime/MessageSimple.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>
#include <thread>

#include "foundation/runtime/Extensions.h"

namespace orv {

Q_LOGGING_CATEGORY(lcMessages, "orv.application")

namespace {

// Static initialisation runs on the main thread: the reference when no QCoreApplication
// exists yet.
const std::thread::id g_threadPrincipal = std::this_thread::get_id();

}  // namespace

// A null premier leaves the stack empty, and an empty stack answers MS_ReponseOui to each
// question.
TPileGestionMessageSimple::TPileGestionMessageSimple(IGestionMessageSimple* premier)
    : TObjetInterfacable(true) {
    if (premier) FPile.emplace_back(premier);
}

int TPileGestionMessageSimple::AfficherMessageSimple(bool AAfficher, const QString& AMessage,
                                                     const QString& ATitre, int AGenre, int ABoutons,
                                                     QObject* AControle, bool ALargeurAuto, bool AAttendre) {
    if (FPile.empty()) return MS_ReponseOui;
    // A counted reference of its own keeps the handler alive for the whole call, even if the stack
    // is pushed or popped while the message is being handled.
    Ref<IGestionMessageSimple> haut = FPile.back();
    return haut->AfficherMessageSimple(AAfficher, AMessage, ATitre, AGenre, ABoutons, AControle, ALargeurAuto,
                                       AAttendre);
}

void TPileGestionMessageSimple::AfficherMessageSimpleTemporise(const QString& AMessage, const QString& ATitre,
                                                               int ADelai, int AGenre, int ABoutons,
                                                               bool AAttendre) {
    if (FPile.empty()) return;
    Ref<IGestionMessageSimple> haut = FPile.back();
    haut->AfficherMessageSimpleTemporise(AMessage, ATitre, ADelai, AGenre, ABoutons, AAttendre);
}

void TPileGestionMessageSimple::Empiler(IGestionMessageSimple* gestion) {
    FPile.emplace_back(gestion);
}

Ref<IGestionMessageSimple> TPileGestionMessageSimple::Sommet() const {
    return FPile.empty() ? Ref<IGestionMessageSimple>() : FPile.back();
}

void TPileGestionMessageSimple::Depiler() {
    if (FPile.empty()) return;
    Ref<IGestionMessageSimple> retire = std::move(FPile.back());  // released once the stack is whole
    FPile.pop_back();
}

// The answer depends on genre alone and is the same whether or not afficher let the text be
// logged; the buttons are not consulted. With a title "A" and a message "b" the logged text is "A
// : b".
int TGestionMessageSimpleNonInteractif::AfficherMessageSimple(bool afficher, const QString& message,
                                                              const QString& titre, int genre, int, QObject*,
                                                              bool, bool) {
    if (afficher) {
        const QString texte = titre.isEmpty() ? message : titre + QStringLiteral(" : ") + message;
        if (genre == MS_Erreur)
            qCWarning(lcMessages).noquote() << texte;
        else
            qCInfo(lcMessages).noquote() << texte;
    }
    return (genre == 3 || genre == 4) ? MS_ReponseOK : MS_ReponseOui;
}

// The delay is ignored because logging does not wait, and the answer is discarded.
void TGestionMessageSimpleNonInteractif::AfficherMessageSimpleTemporise(const QString& message,
                                                                        const QString& titre, int, int genre,
                                                                        int boutons, bool) {
    AfficherMessageSimple(true, message, titre, genre, boutons, nullptr, false, false);
}

bool EstThreadPrincipal() {
    // Once the application object exists, its own thread is the reference; the thread id taken at
    // static initialisation serves only before that.
    if (auto* app = QCoreApplication::instance()) return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == g_threadPrincipal;
}

Ref<IPileGestionMessageSimple> PileGestionMessageSimple() {
    // The empty Ref makes a call from another thread look like a missing stack, so callers need a
    // single test for both cases.
    if (!EstThreadPrincipal()) return {};
    return ExtensionEnregistree<IPileGestionMessageSimple>();
}

int MessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre, int AGenre, int ABoutons,
                  QObject* AControle, bool ALargeurAuto, bool AAttendre) {
    Ref<IPileGestionMessageSimple> pile = PileGestionMessageSimple();
    if (!pile) return MS_ReponseOui;
    return pile->AfficherMessageSimple(AAfficher, AMessage, ATitre, AGenre, ABoutons, AControle, ALargeurAuto,
                                       AAttendre);
}

// True only when the top handler is something other than the non-interactive one. A missing or
// empty stack, a registered stack of another class, or a call off the main thread all give false.
bool PersonnePourRepondre() {
    const Ref<IPileGestionMessageSimple> registree = PileGestionMessageSimple();
    // The cast pointer is not counted; registree keeps the stack alive while it is used.
    auto* pile = dynamic_cast<TPileGestionMessageSimple*>(registree.get());
    const Ref<IGestionMessageSimple> haut = pile ? pile->Sommet() : Ref<IGestionMessageSimple>();
    return haut && !dynamic_cast<TGestionMessageSimpleNonInteractif*>(haut.get());
}

void MessageSimpleTemporise(const QString& AMessage, const QString& ATitre, int ADelai, int AGenre,
                            int ABoutons, bool AAttendre) {
    if (Ref<IPileGestionMessageSimple> pile = PileGestionMessageSimple())
        pile->AfficherMessageSimpleTemporise(AMessage, ATitre, ADelai, AGenre, ABoutons, AAttendre);
}

}  // namespace orv
