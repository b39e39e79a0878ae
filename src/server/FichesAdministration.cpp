#include "server/FichesAdministration.h"

#include <QApplication>
#include <QMenu>

#include "admin/ContexteAdministration.h"
#include "admin/EcranMotDePasse.h"
#include "admin/FicheListeUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/ProfilsServeurPoste.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/FenetreServeurPrincipal.h"
#include "server/ModeleServeurPrincipal.h"

namespace orv {

namespace {

struct TFicheAffichage {
    const char16_t* Onglet;
    const char16_t* Affichage;
    TClasseFiche Classe;
};

const std::vector<TFicheAffichage>& Fiches() {
    static const std::vector<TFicheAffichage> t = {
        // One row per display that shows a screen: tab, display, the screen's constructor.
        {u"UTLS", u"LST_UTIL",
         [](QWidget* AOwner) -> QWidget* { return new TFicheListeUtilisateurs(AOwner); }},
    };
    return t;
}

}  // namespace

TClasseFiche ClasseFicheAdministration(const QString& AOnglet, const QString& AAffichage) {
    for (const TFicheAffichage& f : Fiches())
        if (AOnglet == QString::fromUtf16(f.Onglet) && AAffichage == QString::fromUtf16(f.Affichage))
            return f.Classe;
    return {};
}

void EnregistrerEcransAdministration(TCommandesServeurPrincipal& ACommandes) {
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ModifierMotDePasse,
                                [] { ModifierMotDePasse(QApplication::activeWindow()); });
}

void RemplirContexteAdministration(TModeleServeurPrincipal& AModele, TCommandesServeurPrincipal& ACommandes,
                                   TFormServeurPrincipalNouveau* AFenetre) {
    TContexteAdministration& c = ContexteAdministration();
    c.UtilisateurConnecte = [&AModele] { return AModele.UtilisateurCourant(); };
    c.IdentProfilServeurEnService = [&AModele] { return AModele.IdentProfilServeurEnService(); };
    c.ModeService = [&AModele] { return AModele.ModeService(); };
    c.ProfilSurCePoste = [](const TypeProfilServeur& AProfil) { return ProfilHebergeSurCePoste(AProfil); };
    c.OuvrirPlanning = [&AModele](uint32_t AIdent, bool ADemanderBase) {
        return AModele.ChargerPlanning(AIdent, ADemanderBase);
    };
    c.Appelant = [&ACommandes] { return ACommandes.AppelantAdministrateur(); };
    c.ActualiserFenetre = [AFenetre] {
        if (AFenetre) AFenetre->RafraichirAffichageCourant();
    };
}

}  // namespace orv
