/*
 * Turns the model's requests into modal boxes, a wait form and calls on the server's main window,
 * with no state of its own. Questions and messages both go through MessageSimple, but only a
 * question first checks that someone can answer. The display methods look the main window up at
 * each call and do nothing while there is none.
 */
#include "server/fenetre/VueModeleFenetre.h"

#include "foundation/runtime/MessageSimple.h"
#include "server/fenetre/EcranLicenceServeur.h"
#include "server/fenetre/FenetreServeurPrincipal.h"
#include "server/fenetre/InstallationFenetreServeur.h"
#include "server/fenetre/PasswordDlgSkinee.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/forms/Patience.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {
constexpr int cBoutonsOuiNonAnnuler = 7;  // yes, no and cancel
}  // namespace

bool TVueModeleFenetre::Interactive() {
    return PersonnePourRepondre();
}

TypeReponseVue TVueModeleFenetre::Demander(const QString& ATitre, const QString& AQuestion, bool AAvecAnnuler,
                                           TypeReponseVue ASansPersonne) {
    // A box nobody can see would answer for them: the caller's answer for that case instead.
    if (!PersonnePourRepondre()) return ASansPersonne;
    const int reponse = MessageSimple(true, AQuestion, ATitre, MS_Question,
                                      AAvecAnnuler ? cBoutonsOuiNonAnnuler : MS_BoutonsOuiNon);
    if (reponse == mrYes) return TypeReponseVue::Oui;
    // With cancel offered, a result that is neither mrYes nor mrNo counts as cancel; without it,
    // the same result falls through to Non.
    if (AAvecAnnuler && reponse != mrNo) return TypeReponseVue::Annuler;
    return TypeReponseVue::Non;
}

void TVueModeleFenetre::Informer(const QString& ATitre, const QString& ATexte, bool AErreur) {
    MessageSimple(true, ATexte, ATitre, AErreur ? MS_Erreur : MS_Information, MS_BoutonsOK);
}

void TVueModeleFenetre::Patienter(const QString& ATexte, const std::function<void(IProgression&)>& AAction) {
    // With no skin manager the form gets null skin data. The reference is kept until the end of
    // the method, so the manager is not released from here while the form uses its data.
    const Ref<IGestionSkin> gestion = GestionSkin();
    TKXbsSkinData* donnees = gestion ? gestion->GetSkinData(1) : nullptr;
    // Held here: the last release destroys the form, also when AAction throws.
    const Ref<IProgression> forme(static_cast<IProgression*>(
        TKXSkinPatience::CreateAvecOptions(nullptr, ATexte, optJaugeInfinie, donnees)));
    forme->Afficher();
    try {
        AAction(*forme);
    } catch (...) {
        // The form is hidden on both ways out, and the rethrow hands AAction's own exception on to
        // the caller unchanged.
        forme->Masquer();
        throw;
    }
    forme->Masquer();
}

bool TVueModeleFenetre::SaisirIdentification(QString& ALogin, QString& AMotDePasse) {
    return SaisirIdentificationServeur(ALogin, AMotDePasse);
}

uint32_t TVueModeleFenetre::SaisirLoginAdministrateur(uint8_t AMode, uint32_t AIdentPlanning) {
    return SaisirLoginAdministrateurServeur(AMode, AIdentPlanning);
}

void TVueModeleFenetre::ActualiserAffichage(bool AImmediat) {
    if (TFormServeurPrincipalNouveau* fenetre = FenetreServeurPrincipale())
        fenetre->ActualiserAffichage(AImmediat);
}

void TVueModeleFenetre::ApresEtape() {
    if (TFormServeurPrincipalNouveau* fenetre = FenetreServeurPrincipale()) fenetre->MettreAJourMenus();
}

void TVueModeleFenetre::RafraichirAffichageCourant() {
    if (TFormServeurPrincipalNouveau* fenetre = FenetreServeurPrincipale())
        fenetre->RafraichirAffichageCourant();
}

}  // namespace orv
