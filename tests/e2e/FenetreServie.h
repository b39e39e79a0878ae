// The administration window over a bench's model that serves its test planning, as the
// window scenarios start it: the model in service, message boxes answered by a witness, the
// window installed as the program installs it, and its commands.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "peers/BancModeleServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "support/FenetreServeurEssai.h"
#include "support/MessagesSimplesTemoin.h"

namespace orv::test {

class TFenetreServie {
public:
    void Demarrer() {
        Banc.Demarrer(false, QStringLiteral("Planning d'essai"));
        ASSERT_TRUE(Banc.AttendreEtat(TEtatModele::ServeurActif)) << Banc.Traces.join(u'\n').toStdString();
        Messages = std::make_unique<MessagesSimplesTemoin>();
        Fenetre = std::make_unique<TFenetreServeurEssai>(*Banc.Modele);
        Commandes = CommandesServeurPrincipales();
        ASSERT_NE(Commandes, nullptr);
    }

    // Declared in the order they are made, so that the window goes first.
    TBancModeleServeur Banc;
    std::unique_ptr<MessagesSimplesTemoin> Messages;
    std::unique_ptr<TFenetreServeurEssai> Fenetre;
    TCommandesServeurPrincipal* Commandes = nullptr;
};

}  // namespace orv::test
