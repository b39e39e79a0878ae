// A simple-message handler that records what it is shown and answers a set button,
// registered as the process's stack for the life of the object.
#pragma once

#include <QStringList>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/MessageSimple.h"

namespace orv::test {

class TGestionMessagesTemoin : public TObjetInterfacable, public IGestionMessageSimple {
    ORV_INTERFACES(TObjetInterfacable, IGestionMessageSimple)
public:
    TGestionMessagesTemoin() : TObjetInterfacable(true) {}
    int AfficherMessageSimple(bool, const QString& message, const QString& titre, int genre, int boutons,
                              QObject* controle, bool, bool attendre) override {
        Messages << message;
        Titres << titre;
        Genres << genre;
        Boutons << boutons;
        Controles << controle;
        Attentes << attendre;
        return Reponses.isEmpty() ? Reponse : Reponses.takeFirst();
    }
    void AfficherMessageSimpleTemporise(const QString&, const QString&, int, int, int, bool) override {}
    bool EstDisponible() override { return false; }

    QStringList Messages, Titres;
    QList<int> Genres, Boutons;
    QList<QObject*> Controles;
    QList<bool> Attentes;
    QList<int> Reponses;  // answered in order, then Reponse
    int Reponse = MS_ReponseOui;
};

// Puts a recording handler on top of a fresh stack while it lives.
class MessagesSimplesTemoin {
public:
    MessagesSimplesTemoin() : m_gestion(Creer<TGestionMessagesTemoin>()) {
        TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
        TSingletonDictionnaireExtensions::AjouterExtension(
            IPileGestionMessageSimple::IID,
            static_cast<IPileGestionMessageSimple*>(Creer<TPileGestionMessageSimple>(m_gestion.get())));
    }
    ~MessagesSimplesTemoin() {
        TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    }
    MessagesSimplesTemoin(const MessagesSimplesTemoin&) = delete;
    MessagesSimplesTemoin& operator=(const MessagesSimplesTemoin&) = delete;
    TGestionMessagesTemoin* operator->() const { return m_gestion.get(); }

private:
    Ref<TGestionMessagesTemoin> m_gestion;
};

}  // namespace orv::test
