// The administration window over the main-window model against the controller's stand-in,
// offscreen, its screens installed as the program installs them: the bench the window's tests
// share.
#pragma once

#include <QImage>
#include <QStringList>
#include <memory>

#include "admin/frame/ContexteAdministration.h"
#include "peers/BancModeleServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/fenetre/FenetreServeurPrincipal.h"
#include "server/fenetre/FichesAdministration.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/VueModeleEssai.h"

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
        Vue->SurActualisation = [this](bool) { Fenetre->ActualiserAffichage(true); };
        Vue->SurEtape = [this] { Fenetre->MettreAJourMenus(); };
        Fenetre->resize(900, 620);
        Fenetre->show();
    }
    ~TBancFenetre() {
        ContexteAdministration() = {};
        Vue->SurActualisation = {};
        Vue->SurEtape = {};
        Fenetre.reset();
    }
    QImage Grab() { return Fenetre->grab().toImage(); }
    QRect Dans(QWidget* AControle) {
        return QRect(AControle->mapTo(Fenetre.get(), QPoint(0, 0)), AControle->size());
    }

    // The model's view, which tells the bench's window; a login answers through it.
    TVueModeleInstallee Vue;
    TBancModeleServeur b;
    MessagesSimplesTemoin Messages;
    std::unique_ptr<TCommandesServeurPrincipal> Commandes;
    std::unique_ptr<TFormServeurPrincipalNouveau> Fenetre;
    QStringList Traces;
};

}  // namespace orv::test
