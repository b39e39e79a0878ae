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

TPileGestionMessageSimple::TPileGestionMessageSimple(IGestionMessageSimple* premier)
    : TObjetInterfacable(true) {
    if (premier) FPile.emplace_back(premier);
}

int TPileGestionMessageSimple::Message(bool afficher, const QString& message, const QString& titre, int genre,
                                       int boutons, int option, bool option2, bool option3) {
    if (FPile.empty()) return MS_ReponseOui;
    Ref<IGestionMessageSimple> haut = FPile.back();
    return haut->Message(afficher, message, titre, genre, boutons, option, option2, option3);
}

void TPileGestionMessageSimple::MessageTemporise(const QString& message, const QString& titre, int delaiMs,
                                                 int genre, int boutons, bool option) {
    if (FPile.empty()) return;
    Ref<IGestionMessageSimple> haut = FPile.back();
    haut->MessageTemporise(message, titre, delaiMs, genre, boutons, option);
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

int TGestionMessageSimpleNonInteractif::Message(bool afficher, const QString& message, const QString& titre,
                                                int genre, int, int, bool, bool) {
    if (afficher) {
        const QString texte = titre.isEmpty() ? message : titre + QStringLiteral(" : ") + message;
        if (genre == MS_Erreur)
            qCWarning(lcMessages).noquote() << texte;
        else
            qCInfo(lcMessages).noquote() << texte;
    }
    return (genre == 3 || genre == 4) ? MS_ReponseOK : MS_ReponseOui;
}

void TGestionMessageSimpleNonInteractif::MessageTemporise(const QString& message, const QString& titre, int,
                                                          int genre, int boutons, bool) {
    Message(true, message, titre, genre, boutons, 0, false, false);
}

bool EstThreadPrincipal() {
    if (auto* app = QCoreApplication::instance()) return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == g_threadPrincipal;
}

Ref<IPileGestionMessageSimple> PileGestionMessageSimple() {
    if (!EstThreadPrincipal()) return {};
    return ExtensionEnregistree<IPileGestionMessageSimple>();
}

int MessageSimple(bool afficher, const QString& message, const QString& titre, int genre, int boutons,
                  int option, bool option2, bool option3) {
    Ref<IPileGestionMessageSimple> pile = PileGestionMessageSimple();
    if (!pile) return MS_ReponseOui;
    return pile->Message(afficher, message, titre, genre, boutons, option, option2, option3);
}

bool PersonnePourRepondre() {
    const Ref<IPileGestionMessageSimple> registree = PileGestionMessageSimple();
    auto* pile = dynamic_cast<TPileGestionMessageSimple*>(registree.get());
    const Ref<IGestionMessageSimple> haut = pile ? pile->Sommet() : Ref<IGestionMessageSimple>();
    return haut && !dynamic_cast<TGestionMessageSimpleNonInteractif*>(haut.get());
}

void MessageSimpleTemporise(const QString& message, const QString& titre, int delaiMs, int genre, int boutons,
                            bool option) {
    if (Ref<IPileGestionMessageSimple> pile = PileGestionMessageSimple())
        pile->MessageTemporise(message, titre, delaiMs, genre, boutons, option);
}

}  // namespace orv
