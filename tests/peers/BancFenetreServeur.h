// The administration window over the main-window model against the controller's stand-in,
// offscreen, its screens installed as the program installs them: the bench the window's tests
// share.
#pragma once

#include <QImage>
#include <QStringList>
#include <memory>

#include "admin/ContexteAdministration.h"
#include "peers/BancModeleServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/FenetreServeurPrincipal.h"
#include "server/FichesAdministration.h"
#include "support/MessagesSimplesTemoin.h"

namespace orv::test {

struct TBancFenetre {
    TBancFenetre() {
        b.Demarrer(false, QStringLiteral("Planning d'essai"));
        Commandes = std::make_unique<TCommandesServeurPrincipal>(*b.Modele);
        Commandes->Operations.Verifier = [](bool) { return false; };
        EnregistrerEcransAdministration(*Commandes);
        Fenetre = std::make_unique<TFormServeurPrincipalNouveau>(*b.Modele, *Commandes);
        RemplirContexteAdministration(*b.Modele, *Commandes, Fenetre.get());
        Fenetre->SurTrace = [this](const QString& l) { Traces << l; };
        b.Modele->ActualiserAffichage = [this](bool) { Fenetre->ActualiserAffichage(true); };
        b.Modele->ApresEtape = [this] { Fenetre->MettreAJourMenus(); };
        Fenetre->resize(900, 620);
        Fenetre->show();
    }
    ~TBancFenetre() {
        ContexteAdministration() = {};
        b.Modele->ActualiserAffichage = {};
        b.Modele->ApresEtape = {};
        Fenetre.reset();
    }
    QImage Grab() { return Fenetre->grab().toImage(); }
    QRect Dans(QWidget* AControle) {
        return QRect(AControle->mapTo(Fenetre.get(), QPoint(0, 0)), AControle->size());
    }

    TBancModeleServeur b;
    MessagesSimplesTemoin Messages;
    std::unique_ptr<TCommandesServeurPrincipal> Commandes;
    std::unique_ptr<TFormServeurPrincipalNouveau> Fenetre;
    QStringList Traces;
};

}  // namespace orv::test
