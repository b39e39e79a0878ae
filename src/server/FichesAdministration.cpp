#include "server/FichesAdministration.h"

#include <QMenu>

#include "admin/APropos.h"
#include "admin/ContexteAdministration.h"
#include "admin/FicheListesAffectationUtilisateurs.h"
#include "admin/FicheProfilsUtilisateurs.h"
#include "admin/GestionConflitsBase.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/ProfilsServeurPoste.h"
#include "persistance/NetBase.h"
#include "server/ArchivageZip.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/DemarrageServeur.h"
#include "server/FenetreServeurPrincipal.h"
#include "server/GestionnaireFichier.h"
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
        {u"UTLS", u"LST_PRF_UTIL",
         [](QWidget* AOwner) -> QWidget* { return new TFicheProfilsUtilisateurs(AOwner); }},
        {u"UTLS", u"AFF_UTL",
         [](QWidget* AOwner) -> QWidget* { return new TFicheListesAffectationUtilisateurs(AOwner); }},
        {u"UTLS", u"GST_CONFLITBASE", [](QWidget* AOwner) { return new TFicheGestionConflitsBase(AOwner); }},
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
    ACommandes.EnregistrerEcran(TypeCommandeServeur::APropos, [] { AfficherAPropos(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::AProposBase, [] { AfficherAProposBase(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ArchiverCompacterBase, [&ACommandes] {
        QString base;
        TModuleZip::ArchiverOuRecupererBase(true, base, ACommandes.AppelantAdministrateur());
    });
    // The restored base is opened as any other the window opens.
    ACommandes.EnregistrerEcran(TypeCommandeServeur::RecupererBaseCompactee, [&ACommandes] {
        QString base;
        TModeleServeurPrincipal* modele = ModeleServeurCourant();
        if (TModuleZip::ArchiverOuRecupererBase(false, base, ACommandes.AppelantAdministrateur()) && modele)
            modele->ChargerBase(base);
    });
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
    // The served base (the one the window's base commands work on), once loaded.
    c.Base = []() -> TNetBase* {
        TNetBase* base = NetBaseCouranteFichier();
        return base && base->EstChargee() ? base : nullptr;
    };
    c.Appelant = [&ACommandes] { return ACommandes.AppelantAdministrateur(); };
    c.ActualiserFenetre = [AFenetre] {
        if (AFenetre) AFenetre->RafraichirAffichageCourant();
    };
}

}  // namespace orv
