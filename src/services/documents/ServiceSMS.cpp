/*
 * Edits SMS templates in one service and the log of sent SMS in another, each over its own table.
 * In both, the methods that change fields of one row by its number go through a private helper,
 * which checks rights, copies the row, lets a lambda alter the copy and writes it back. The array
 * methods run the single-row method for each number through ExecuterOperationTableau, with a
 * collector for the results. The two services meet when a template is deleted: the references held
 * by sent SMS, and by absences, are set to 0 before the template's row goes.
 */
#include "services/documents/ServiceSMS.h"

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Absences.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/documents/FichiersDocuments.h"
#include "services/documents/ServiceLettres.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// ---------------------------------------------------------------------------
// SMS templates

TServiceSMSType::TServiceSMSType(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                 TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FModeles(ABaseOV->ObjetRequis<TXiSMSType>()) {}

void TServiceSMSType::DeclarerProxies() {
    EnregistrerProxy(IServiceSMSType::IID, NouveauProxyAuto<IServiceSMSType>(), 4);
}

// Common path of the template setters. The right is tested first, then, if asked, that the
// template may be modified, and only then is the row read, so a refusal comes before any change.
// AChanger sees a local copy: nothing reaches the table until ModifierArticle, and an exception in
// the lambda leaves the row as it was.
template <class C>
Ref<IResultat> TServiceSMSType::ModifierModele(uint32_t ANumeroSMSType, bool AVerifierModifiable,
                                               C&& AChanger) {
    ExigerDroit(DroitLettresEtSMSTypes(Appelant()));
    if (AVerifierModifiable) VerifierArticleModifiable(FModeles, ANumeroSMSType);
    TypeSMSTypeCP s = LigneExistante(FModeles, ANumeroSMSType);
    AChanger(s);
    FModeles->ModifierArticle(ANumeroSMSType, s);
    return nullptr;
}

Ref<IResultat> TServiceSMSType::ModifierLibelle(TNumero<TXiSMSType> ANumeroSMSType, const QString& ALibelle) {
    return ModifierModele(ANumeroSMSType, true, [&](TypeSMSTypeCP& s) { s.Libelle = ALibelle; });
}

// Modifier can set the text too, but with the modifiability test on, so this is the only method
// here that changes the text of a protected template.
Ref<IResultat> TServiceSMSType::ModifierTexte(TNumero<TXiSMSType> ANumeroSMSType, const QString& ATexte) {
    return ModifierModele(ANumeroSMSType, false, [&](TypeSMSTypeCP& s) { s.Texte = ATexte; });
}

Ref<IResultat> TServiceSMSType::ModifierProposeParDefaut(TNumero<TXiSMSType> ANumeroSMSType,
                                                         bool AProposeParDefaut) {
    return ModifierModele(ANumeroSMSType, true,
                          [&](TypeSMSTypeCP& s) { s.ProposeParDefaut = AProposeParDefaut; });
}

// Each number goes through ModifierProposeParDefaut, so the right and the protection are tested
// again for each template, not once for the array. AOption is handed to ExecuterOperationTableau,
// which receives each call's result.
Ref<IResultat> TServiceSMSType::ModifierProposeParDefautTableau(
    const TTableauNumeros<TXiSMSType>& ATableauSMSTypes, bool AProposeParDefaut,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FModeles, ATableauSMSTypes, AOption, [&](uint32_t n) {
        return ModifierProposeParDefaut(n, AProposeParDefaut);
    });
}

Ref<IResultat> TServiceSMSType::Supprimer(TNumero<TXiSMSType> ANumeroSMSType) {
    ExigerDroit(DroitLettresEtSMSTypes(Appelant()));
    // One transaction covers the clearing of the references and the deletion, so a failure at the
    // last step does not leave SMS and absences cut off from a template that still exists.
    DansTransaction([&] {
        // Must come before the clearing below: a template that cannot be deleted is refused while
        // its references are still intact.
        VerifierArticleSupprimable(FModeles, ANumeroSMSType);
        // The service and its table are both optional. If either is missing this step is skipped
        // and the template is still deleted; the absences below follow the same rule.
        if (const auto envoyes = LocalSiRecense<IServiceSMSEnvoye>())
            if (auto* table = BaseOV()->Objet<TXiSMSEnvoye>()) {
                // The numbers are copied into a vector before any change, because setting the
                // reference to 0 removes an SMS from the very set this lookup describes.
                const std::vector<uint32_t> sms = table->SMSEnvoyesDuModele(ANumeroSMSType);
                // The 0 is the new template number. If template 7 is named by SMS 12 and 15, this
                // leads to ModifierSMSType(12, 0) and ModifierSMSType(15, 0). Only the number is
                // cleared; the template's label, kept as text in the SMS, remains.
                envoyes->ModifierSMSTypeTableau(TCardinalDynArray(sms.begin(), sms.end()), 0,
                                                TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            }
        if (const auto absences = LocalSiRecense<IServiceAbsenceEleve>())
            if (auto* table = BaseOV()->Objet<TXiAbsenceEleve>()) {
                // The absences are searched twice, for the student's template and for the
                // responsible adult's, as these are separate references. An absence that names the
                // template in both roles is found by both lookups and changed once for each.
                const std::vector<uint32_t> eleve = table->AbsencesDeSMSTypeEleve(ANumeroSMSType);
                absences->ModifierSMSTypeEleveTableau(TCardinalDynArray(eleve.begin(), eleve.end()), 0,
                                                      TypeOptionOperationTableau::OOT_ContinuerSiErreur);
                const std::vector<uint32_t> responsable = table->AbsencesDeSMSTypeResponsable(ANumeroSMSType);
                absences->ModifierSMSTypeResponsableTableau(
                    TCardinalDynArray(responsable.begin(), responsable.end()), 0,
                    TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            }
        // Last, once the references have been dealt with.
        FModeles->SupprimerArticle(ANumeroSMSType);
    });
    return nullptr;
}

// ProposeParDefaut is not a parameter: a new template keeps the value InitialiserArticle gave it
// until one of the modifying methods changes it.
Ref<IResultat> TServiceSMSType::Creer(TypeOrigineCreationSMSType AOrigineCreation,
                                      TypeGenreIndividuMessage AGenreDestinataire,
                                      TypeCategorieMessage ACategorie, const QString& ALibelle,
                                      const QString& ATexte, TypeOptionsVisibiliteMessage AOptionsVisibilite,
                                      TNumero<TXiSMSType>& ANumeroCree) {
    ExigerDroit(DroitLettresEtSMSTypes(Appelant()));
    TypeSMSTypeCP s;
    FModeles->InitialiserArticle(&s);
    // The row holds enumerations and sets as integers, in the fields whose names start with an
    // underscore; they go through the conversion functions and are not assigned directly.
    s._OrigineCreation = ValeurEnumereeEnEntier(AOrigineCreation);
    s._GenreDestinataire = GenreIndividuMessageEnEntier(AGenreDestinataire);
    s._Categorie = CategorieMessageEnEntier(ACategorie);
    s.Libelle = ALibelle;
    s.Texte = ATexte;
    // Emptied and then given one member, so the set is exactly PKX_OV whatever the initialised row
    // held.
    s.ProduitsUtilisateurs = TypeProduitsMessage{};
    s.ProduitsUtilisateurs.Inclure(int64_t(TypeProduitMessage::PKX_OV));
    s._OptionsVisibilite = TMethodesEnsembleOptionVisibiliteMessage::EnsembleEnCardinal(AOptionsVisibilite);
    // The references are checked before the row is added, so a row that fails the check never
    // enters the table.
    FModeles->VerifierReferences(&s);
    ANumeroCree = FModeles->AjouterArticle(s);
    return nullptr;
}

// Replaces all the fields that Creer takes, plus ProposeParDefaut. A caller who wants to keep one
// of them must pass its present value.
Ref<IResultat> TServiceSMSType::Modifier(TNumero<TXiSMSType> ANumeroSMSType,
                                         TypeOrigineCreationSMSType AOrigineCreation,
                                         TypeGenreIndividuMessage AGenreDestinataire,
                                         TypeCategorieMessage ACategorie, const QString& ALibelle,
                                         const QString& ATexte, bool AProposeParDefaut,
                                         TypeOptionsVisibiliteMessage AOptionsVisibilite) {
    return ModifierModele(ANumeroSMSType, true, [&](TypeSMSTypeCP& s) {
        s._OrigineCreation = ValeurEnumereeEnEntier(AOrigineCreation);
        s._GenreDestinataire = GenreIndividuMessageEnEntier(AGenreDestinataire);
        s._Categorie = CategorieMessageEnEntier(ACategorie);
        s.Libelle = ALibelle;
        s.Texte = ATexte;
        s.ProposeParDefaut = AProposeParDefaut;
        // The product set is rebuilt as in Creer, not kept from the row: after this call it holds
        // PKX_OV alone.
        s.ProduitsUtilisateurs = TypeProduitsMessage{};
        s.ProduitsUtilisateurs.Inclure(int64_t(TypeProduitMessage::PKX_OV));
        s._OptionsVisibilite =
            TMethodesEnsembleOptionVisibiliteMessage::EnsembleEnCardinal(AOptionsVisibilite);
    });
}

// The category, text and other fields come from the copy that ModifierModele read and go back
// unchanged.
Ref<IResultat> TServiceSMSType::ModifierGenreDestinataire(TNumero<TXiSMSType> ANumeroSMSType,
                                                          TypeGenreIndividuMessage AGenreDestinataire) {
    return ModifierModele(ANumeroSMSType, true, [&](TypeSMSTypeCP& s) {
        s._GenreDestinataire = GenreIndividuMessageEnEntier(AGenreDestinataire);
    });
}

Ref<IResultat> TServiceSMSType::ModifierCategorie(TNumero<TXiSMSType> ANumeroSMSType,
                                                  TypeCategorieMessage ACategorie) {
    return ModifierModele(ANumeroSMSType, true,
                          [&](TypeSMSTypeCP& s) { s._Categorie = CategorieMessageEnEntier(ACategorie); });
}

// ---------------------------------------------------------------------------
// SMS sent

TServiceSMSEnvoye::TServiceSMSEnvoye(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                     TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FEnvoyes(ABaseOV->ObjetRequis<TXiSMSEnvoye>()),
      FModeles(ABaseOV->ObjetRequis<TXiSMSType>()) {}

// Each declaration ties a person's number to the parameter that gives that person's kind. Creer
// carries two such pairs, target and recipient, and so is declared twice. Methods and parameters
// are named as text, so a renaming in the interface must be repeated here.
void TServiceSMSEnvoye::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceSMSEnvoye>();
    IProxyServiceInvocable* p = proxy.get();
    DeclarerNumeroIndividuMessage(p, *BaseOV(), u"Creer", u"ANumeroCible", u"AGenreCible");
    DeclarerNumeroIndividuMessage(p, *BaseOV(), u"Creer", u"ANumeroDestinataire", u"AGenreDestinataire");
    DeclarerNumeroIndividuMessage(p, *BaseOV(), u"GererSuppressionCibleOuDestinataire",
                                  u"ANumeroCibleOuDestinataire", u"AGenreCibleOuDestinataire");
    EnregistrerProxy(IServiceSMSEnvoye::IID, proxy, 4);
}

// Follows the same steps as ModifierModele, but the right differs: the caller only has to be other
// than one who merely consults. The lambda again works on a copy, written back by ModifierArticle.
template <class C>
Ref<IResultat> TServiceSMSEnvoye::ModifierEnvoye(uint32_t ANumeroSMSEnvoye, bool AVerifierModifiable,
                                                 C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    if (AVerifierModifiable) VerifierArticleModifiable(FEnvoyes, ANumeroSMSEnvoye);
    TypeSMSEnvoyeCP s = LigneExistante(FEnvoyes, ANumeroSMSEnvoye);
    AChanger(s);
    FEnvoyes->ModifierArticle(ANumeroSMSEnvoye, s);
    return nullptr;
}

// Runs without the modifiability test, so that test cannot stop the deletion of a template from
// clearing the link. LibelleSMSType is not touched: giving an SMS another template does not bring
// that template's label with it.
Ref<IResultat> TServiceSMSEnvoye::ModifierSMSType(TNumero<TXiSMSEnvoye> ANumeroSMSEnvoye,
                                                  TNumero<TXiSMSType> ANumeroSMSType) {
    return ModifierEnvoye(ANumeroSMSEnvoye, false,
                          [&](TypeSMSEnvoyeCP& s) { s.NumeroSMSType = ANumeroSMSType; });
}

Ref<IResultat> TServiceSMSEnvoye::ModifierSMSTypeTableau(
    const TTableauNumeros<TXiSMSEnvoye>& ATableauSMSEnvoyes, TNumero<TXiSMSType> ANumeroSMSType,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FEnvoyes, ATableauSMSEnvoyes, AOption,
                                    [&](uint32_t n) { return ModifierSMSType(n, ANumeroSMSType); });
}

// The three values are replaced together. An error text from an earlier call does not survive a
// later one, even when the new text is empty.
Ref<IResultat> TServiceSMSEnvoye::ModifierEtat(TNumero<TXiSMSEnvoye> ANumeroSMSEnvoye, int32_t ACodeStatut,
                                               const QString& AErreur, double ACout) {
    return ModifierEnvoye(ANumeroSMSEnvoye, true, [&](TypeSMSEnvoyeCP& s) {
        s.CodeStatut = ACodeStatut;
        s.Erreur = AErreur;
        s.Cout = ACout;
    });
}

// The right is tested before the transaction opens; the deletability check and the deletion share
// it.
Ref<IResultat> TServiceSMSEnvoye::Supprimer(TNumero<TXiSMSEnvoye> ANumeroSMSEnvoye) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        VerifierArticleSupprimable(FEnvoyes, ANumeroSMSEnvoye);
        FEnvoyes->SupprimerArticle(ANumeroSMSEnvoye);
    });
    return nullptr;
}

// Each number goes through Supprimer, with its own rights test and deletability check.
Ref<IResultat> TServiceSMSEnvoye::SupprimerTableau(const TTableauNumeros<TXiSMSEnvoye>& ATableauSMSEnvoyes,
                                                   TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FEnvoyes, ATableauSMSEnvoyes, AOption,
                                    [&](uint32_t n) { return Supprimer(n); });
}

Ref<IResultat> TServiceSMSEnvoye::SupprimerTous(TypeOptionOperationTableau AOption) {
    // The list is taken whole before the first deletion, since the table shrinks as
    // SupprimerTableau works through it. An empty log gives an empty array.
    const std::vector<uint32_t> tous = FEnvoyes->ListeNumeros();
    return SupprimerTableau(TCardinalDynArray(tous.begin(), tous.end()), AOption);
}

Ref<IResultat> TServiceSMSEnvoye::Creer(const QString& ASMSMID, TDateTime ADateEnvoi,
                                        TypeGenreIndividuMessage AGenreCible, const QString& ANomCible,
                                        const QString& ANomClasseCible, uint32_t ANumeroCible,
                                        TypeGenreIndividuMessage AGenreDestinataire,
                                        const QString& ANomDestinataire, const QString& ATelDestinataire,
                                        uint32_t ANumeroDestinataire, const QString& ALibelleSMSType,
                                        TNumero<TXiSMSType> ANumeroSMSType, const QString& ATexte,
                                        TNumero<TXiSMSEnvoye>& ANumeroCree) {
    // Comes before the rights test, so a caller who only consults and gives no phone number gets
    // the context refusal, not the one for rights.
    if (ATelDestinataire.isEmpty()) LeverRefus<TResultatBaseContexteIncorrect>();
    ExigerAppelantNonConsultant(Appelant());
    TypeSMSEnvoyeCP s;
    FEnvoyes->InitialiserArticle(&s);
    s.SMSMID = ASMSMID;
    s.DateEnvoi = ADateEnvoi;
    s._GenreCible = GenreIndividuMessageEnEntier(AGenreCible);
    s.NomCible = ANomCible;
    s.NomClasseCible = ANomClasseCible;
    // The number is stored beside its kind, set just above; GererSuppressionCibleOuDestinataire
    // later uses both to find this row. The recipient's pair below works the same way.
    s.NumeroCible = ANumeroCible;
    s._GenreDestinataire = GenreIndividuMessageEnEntier(AGenreDestinataire);
    s.NomDestinataire = ANomDestinataire;
    s.TelDestinataire = ATelDestinataire;
    s.NumeroDestinataire = ANumeroDestinataire;
    // The label is taken as given and not read from the template, so it stays readable after the
    // template is deleted and NumeroSMSType is set to 0.
    s.LibelleSMSType = ALibelleSMSType;
    s.NumeroSMSType = ANumeroSMSType;
    s.Texte = ATexte;
    // Set here and not taken from the caller: each SMS logged through this method carries PKX_OV
    // as its sender.
    s.ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
    FEnvoyes->VerifierReferences(&s);
    ANumeroCree = FEnvoyes->AjouterArticle(s);
    return nullptr;
}

// Cuts the link between the log and a person being deleted: the SMS stay, with their names and
// phone number, and only the person's number becomes 0. The kind goes into both lookups along with
// the number.
void TServiceSMSEnvoye::GererSuppressionCibleOuDestinataire(
    TypeGenreIndividuMessage AGenreCibleOuDestinataire, uint32_t ANumeroCibleOuDestinataire) {
    // Number 0 is no person: the SMS that already lost theirs stay as they are.
    if (ANumeroCibleOuDestinataire == 0) return;
    ExigerAppelantNonConsultant(Appelant());
    // Both passes share one transaction, so a failure in the second also takes back the first.
    DansTransaction([&] {
        for (const uint32_t n :
             FEnvoyes->SMSEnvoyesDuDestinataire(ANumeroCibleOuDestinataire, AGenreCibleOuDestinataire)) {
            TypeSMSEnvoyeCP s = LigneExistante(FEnvoyes, n);
            s.NumeroDestinataire = 0;
            FEnvoyes->ModifierArticle(n, s);
        }
        for (const uint32_t n :
             FEnvoyes->SMSEnvoyesDeLaCible(ANumeroCibleOuDestinataire, AGenreCibleOuDestinataire)) {
            // Read again from the table, because the first pass may have changed this same row. If
            // person 42 is both recipient and target of SMS 9, the first pass writes
            // NumeroDestinataire 0; this copy already holds that 0, and writing it back with
            // NumeroCible 0 keeps both.
            TypeSMSEnvoyeCP s = LigneExistante(FEnvoyes, n);
            s.NumeroCible = 0;
            FEnvoyes->ModifierArticle(n, s);
        }
    });
}

}  // namespace orv
