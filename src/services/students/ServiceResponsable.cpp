/*
 * Creates, edits and deletes guardians and their links to students, through two services that
 * share one pattern. A single-row method first asks for the caller's right, then checks the
 * numbers it was given, and writes the row back through the table held in FResponsables or
 * FRelations. The array variants do no editing of their own: they pass a lambda calling the
 * single-row method to ExecuterOperationTableau, with a collector for the results. The two
 * services meet when a guardian is deleted, since his links are removed through the link service
 * before his own row.
 */
#include "services/students/ServiceResponsable.h"

#include <utility>
#include <vector>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Responsable.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/documents/ServiceLettres.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// The guardians' rows are guarded by the profile's rights on parents, which these services
// would otherwise never ask: a client of any profile could rewrite or delete them.

TServiceResponsable::TServiceResponsable(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                         TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FResponsables(ABaseOV->ObjetRequis<TXiResponsable>()) {}

// The method and parameter names are given as strings, which the compiler can't check against the
// interface. Renaming AResponsable, CreerSurModele or Modifier there means changing them here too.
// The serialisers are attached before the proxy is registered, so it is already complete when it
// becomes reachable.
void TServiceResponsable::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceResponsable>();
    // The record travels as a whole row: its references (town, country, civility…) as
    // idents, turned back into each side's own numbers.
    for (const char16_t* m : {u"CreerSurModele", u"Modifier"})
        DeclarerSerialisateurArticle(proxy.get(), m, u"AResponsable", FResponsables);
    EnregistrerProxy(IServiceResponsable::IID, proxy, 4);
}

// Refuses a row that points to a missing situation, civility or profession. Nothing is returned,
// so a refusal has to leave as an exception, and callers must run this before they write. Objet
// may give null for a table the base doesn't hold, in which case that check is skipped.
void TServiceResponsable::VerifierReferences(const TypeResponsable& AResponsable) const {
    TBaseXiOV& b = *BaseOV();
    if (auto* t = b.Objet<TXiSituation>()) t->VerifierArticle(AResponsable.NumeroSituation, true);
    if (auto* t = b.Objet<TXiCivilite>()) t->VerifierArticle(AResponsable.NumeroCivilite, true);
    if (auto* t = b.Objet<TXiProfession>()) t->VerifierArticle(AResponsable.NumeroProfession, true);
}

// Common path for changing one field of a guardian. ATable is the table ANumero must belong to; a
// null ATable means there is no reference to check, and ANumero is then ignored. As a template
// defined in this source file, it can only be used by the methods below.
template <class C>
void TServiceResponsable::ModifierChamp(TNumero<TXiResponsable> ANumeroResponsable, TXiClientServeur_* ATable,
                                        uint32_t ANumero, C&& AChanger) {
    // The right comes first, so a caller without it learns nothing about which guardians or
    // references exist.
    ExigerDroit(DroitModifierDesParents(Appelant()));
    // The change is made on a copy: if the check or AChanger throws, the stored row keeps its old
    // values. Only ModifierArticle makes the new value count.
    TypeResponsable r = *FResponsables->GetPointeurArticleExistant(ANumeroResponsable);
    if (ATable) ATable->VerifierArticle(ANumero, true);
    AChanger(r);
    FResponsables->ModifierArticle(ANumeroResponsable, r);
}

// Runs AElement over the rows of ATableau and gathers the outcomes in the collector. No right is
// asked here, so the lambda must call a method that asks for it. The callers' lambdas hold their
// parameters by reference, so they must not be kept beyond the call.
template <class F>
Ref<IResultat> TServiceResponsable::ModifierTableau(const T& ATableau, O AOption, F&& AElement) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FResponsables, ATableau, AOption, std::forward<F>(AElement));
}

// Adds the guardian described by AResponsable. ANumeroCree is assigned only once the row is added,
// so after a refusal it still holds what the caller had put there.
void TServiceResponsable::CreerSurModele(TypeResponsable& AResponsable,
                                         TNumero<TXiResponsable>& ANumeroCree) {
    ExigerDroit(DroitCreerDesParents(Appelant()));
    VerifierReferences(AResponsable);
    ANumeroCree = FResponsables->AjouterArticle(AResponsable);
}

void TServiceResponsable::Modifier(TNumero<TXiResponsable> ANumeroResponsable,
                                   TypeResponsable& AResponsable) {
    ExigerDroit(DroitModifierDesParents(Appelant()));
    VerifierReferences(AResponsable);
    // The identity always comes from the stored row, whatever Ident the client sent. References
    // travel as idents, so letting an edit change this one would break the tie between the row and
    // those that name it.
    AResponsable.Ident = FResponsables->GetPointeurArticleExistant(ANumeroResponsable)->Ident;
    FResponsables->ModifierArticle(ANumeroResponsable, AResponsable);
}

void TServiceResponsable::ModifierVille(TNumero<TXiResponsable> ANumeroResponsable,
                                        TNumero<TXiLieu> ANumeroVille) {
    // Only the town number is replaced; the other fields of the address go back as they were read.
    // The number is checked against TXiLieu before the change.
    ModifierChamp(ANumeroResponsable, BaseOV()->Objet<TXiLieu>(), ANumeroVille,
                  [&](TypeResponsable& r) { r.Adresse.Ville = ANumeroVille; });
}

Ref<IResultat> TServiceResponsable::ModifierVilleTableau(const T& ATableauResponsables,
                                                         TNumero<TXiLieu> ANumeroVille, O AOption) {
    return ModifierTableau(ATableauResponsables, AOption,
                           [&](uint32_t n) { ModifierVille(n, ANumeroVille); });
}

void TServiceResponsable::ModifierPays(TNumero<TXiResponsable> ANumeroResponsable,
                                       TNumero<TXiPays> ANumeroPays) {
    ModifierChamp(ANumeroResponsable, BaseOV()->Objet<TXiPays>(), ANumeroPays,
                  [&](TypeResponsable& r) { r.Adresse.NumeroPays = ANumeroPays; });
}

Ref<IResultat> TServiceResponsable::ModifierPaysTableau(const T& ATableauResponsables,
                                                        TNumero<TXiPays> ANumeroPays, O AOption) {
    return ModifierTableau(ATableauResponsables, AOption, [&](uint32_t n) { ModifierPays(n, ANumeroPays); });
}

void TServiceResponsable::ModifierDestinataireEnvoiInfo(TNumero<TXiResponsable> ANumeroResponsable,
                                                        bool ADestinataireEnvoiInfo) {
    // A plain flag refers to no other table, hence the null table and the unused 0.
    ModifierChamp(ANumeroResponsable, nullptr, 0,
                  [&](TypeResponsable& r) { r.DestinataireEnvoiInfo = ADestinataireEnvoiInfo; });
}

Ref<IResultat> TServiceResponsable::ModifierDestinataireEnvoiInfoTableau(const T& ATableauResponsables,
                                                                         bool ADestinataireEnvoiInfo,
                                                                         O AOption) {
    // Each row goes through the single-row method, so the right is asked again for each one, and a
    // refusal concerns that row's element.
    return ModifierTableau(ATableauResponsables, AOption,
                           [&](uint32_t n) { ModifierDestinataireEnvoiInfo(n, ADestinataireEnvoiInfo); });
}

void TServiceResponsable::ModifierSituation(TNumero<TXiResponsable> ANumeroResponsable,
                                            TNumero<TXiSituation> ANumeroSituation) {
    ModifierChamp(ANumeroResponsable, BaseOV()->Objet<TXiSituation>(), ANumeroSituation,
                  [&](TypeResponsable& r) { r.NumeroSituation = ANumeroSituation; });
}

Ref<IResultat> TServiceResponsable::ModifierSituationTableau(const T& ATableauResponsables,
                                                             TNumero<TXiSituation> ANumeroSituation,
                                                             O AOption) {
    return ModifierTableau(ATableauResponsables, AOption,
                           [&](uint32_t n) { ModifierSituation(n, ANumeroSituation); });
}

void TServiceResponsable::ModifierProfession(TNumero<TXiResponsable> ANumeroResponsable,
                                             TNumero<TXiProfession> ANumeroProfession) {
    ModifierChamp(ANumeroResponsable, BaseOV()->Objet<TXiProfession>(), ANumeroProfession,
                  [&](TypeResponsable& r) { r.NumeroProfession = ANumeroProfession; });
}

Ref<IResultat> TServiceResponsable::ModifierProfessionTableau(const T& ATableauResponsables,
                                                              TNumero<TXiProfession> ANumeroProfession,
                                                              O AOption) {
    return ModifierTableau(ATableauResponsables, AOption,
                           [&](uint32_t n) { ModifierProfession(n, ANumeroProfession); });
}

// Doesn't go through ModifierChamp because it has two outcomes that must not write: nothing to
// change, and a refusal returned as a result instead of thrown. An empty return means the row now
// has the requested value.
Ref<IResultat> TServiceResponsable::ModifierAutorisationSMS(TNumero<TXiResponsable> ANumeroResponsable,
                                                            bool AAutorisationSMS) {
    ExigerDroit(DroitModifierDesParents(Appelant()));
    TypeResponsable r = *FResponsables->GetPointeurArticleExistant(ANumeroResponsable);
    // This test comes before the one on the phone number, so repeating the current value is
    // accepted in all cases. A row already at true with an empty number, asked for true again,
    // returns here with no refusal and no write.
    if (r.SMSAutorise == AAutorisationSMS) return {};
    // The mobile number is needed only to grant the authorisation. With SMSAutorise at false and
    // an empty number, asking for true returns the refusal and leaves the row alone; withdrawing
    // an authorisation works with or without a number.
    if (AAutorisationSMS && r.TelephonePortable.Numero.isEmpty())
        return NouveauResultat<TResultatBaseSMSimpossibleSansNoTelephone>();
    r.SMSAutorise = AAutorisationSMS;
    FResponsables->ModifierArticle(ANumeroResponsable, r);
    return {};
}

Ref<IResultat> TServiceResponsable::ModifierAutorisationSMSTableau(const T& ATableauResponsables,
                                                                   bool AAutorisationSMS, O AOption) {
    // This lambda returns the result of the single-row method, unlike the others, so that the
    // refusal for a missing number reaches ExecuterOperationTableau. Dropping the return would
    // lose it silently.
    return ModifierTableau(ATableauResponsables, AOption,
                           [&](uint32_t n) { return ModifierAutorisationSMS(n, AAutorisationSMS); });
}

void TServiceResponsable::ModifierCivilite(TNumero<TXiResponsable> ANumeroResponsable,
                                           TNumero<TXiCivilite> ANumeroCivilite) {
    ModifierChamp(ANumeroResponsable, BaseOV()->Objet<TXiCivilite>(), ANumeroCivilite,
                  [&](TypeResponsable& r) { r.NumeroCivilite = ANumeroCivilite; });
}

Ref<IResultat> TServiceResponsable::ModifierCiviliteTableau(const T& ATableauResponsables,
                                                            TNumero<TXiCivilite> ANumeroCivilite, O AOption) {
    return ModifierTableau(ATableauResponsables, AOption,
                           [&](uint32_t n) { ModifierCivilite(n, ANumeroCivilite); });
}

void TServiceResponsable::ModifierProvince(TNumero<TXiResponsable> ANumeroResponsable,
                                           TNumero<TXiProvince> ANumeroProvince) {
    ModifierChamp(ANumeroResponsable, BaseOV()->Objet<TXiProvince>(), ANumeroProvince,
                  [&](TypeResponsable& r) { r.Adresse.NumeroProvince = ANumeroProvince; });
}

Ref<IResultat> TServiceResponsable::ModifierProvinceTableau(const T& ATableauResponsables,
                                                            TNumero<TXiProvince> ANumeroProvince, O AOption) {
    return ModifierTableau(ATableauResponsables, AOption,
                           [&](uint32_t n) { ModifierProvince(n, ANumeroProvince); });
}

void TServiceResponsable::ModifierTelephonePortableIndicatif(TNumero<TXiResponsable> ANumeroResponsable,
                                                             const QString& AIndicatif) {
    // The dialling prefix is free text with no table behind it, so it is stored as received,
    // without a check. The number itself is left as it is.
    ModifierChamp(ANumeroResponsable, nullptr, 0,
                  [&](TypeResponsable& r) { r.TelephonePortable.Indicatif = AIndicatif; });
}

Ref<IResultat> TServiceResponsable::ModifierTelephonePortableIndicatifTableau(const T& ATableauResponsables,
                                                                              const QString& AIndicatif,
                                                                              O AOption) {
    return ModifierTableau(ATableauResponsables, AOption,
                           [&](uint32_t n) { ModifierTelephonePortableIndicatif(n, AIndicatif); });
}

// Deletes a guardian with what depends on him. The right and the existence of the row are checked
// before the transaction opens, so a refusal at that stage has nothing to undo.
void TServiceResponsable::Supprimer(TNumero<TXiResponsable> ANumeroResponsable) {
    ExigerDroit(DroitSupprimerDesParents(Appelant()));
    FResponsables->VerifierArticle(ANumeroResponsable, false);
    // The links, the messages and the row go in one transaction, dependents first, so that no link
    // is left naming a guardian who is gone. For guardian 12 with links 40 and 41, the array {40,
    // 41} is deleted, then the messages of parent 12 are handled, then row 12 is removed.
    DansTransaction([&] {
        if (auto* relations = BaseOV()->Objet<TXiRelationEleveResponsable>()) {
            // The link numbers are held in a local vector before the deletion starts, so removing
            // rows doesn't disturb the list being worked through.
            const std::vector<uint32_t> lignes = relations->RelationsDeResponsable(ANumeroResponsable);
            // A guardian without links skips the call to the link service altogether. Otherwise
            // the deletion goes through that service, and so through its own check on the caller,
            // with the option that cancels on error.
            if (!lignes.empty())
                Local<IServiceRelationEleveResponsable>()->SupprimerTableau(
                    CreerTableauCardinal(lignes), TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        }
        GererSuppressionMessages(*Liste(), Appel(), TypeGenreIndividuMessage::GIM_Parent, ANumeroResponsable);
        FResponsables->SupprimerArticle(ANumeroResponsable);
    });
}

// Each guardian goes through Supprimer, which brings along the right check, the links and the
// messages. Calling SupprimerArticle directly from here would leave those behind.
Ref<IResultat> TServiceResponsable::SupprimerTableau(const T& ATableauResponsables, O AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FResponsables, ATableauResponsables, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

// ---------------------------------------------------------------------------
// Student-guardian links: no right of the profile covers them, so a consultation profile
// is refused, as in the other services that ask no finer right.

TServiceRelationEleveResponsable::TServiceRelationEleveResponsable(TListeProxiesServicesInvocables* AListe,
                                                                   TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FRelations(ABaseOV->ObjetRequis<TXiRelationEleveResponsable>()) {}

// As with the guardians, the strings must match the interface's method and parameter names, and
// the serialisers are attached before registration.
void TServiceRelationEleveResponsable::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceRelationEleveResponsable>();
    IProxyServiceInvocable* p = proxy.get();
    // The record travels as a whole row, its student, guardian and kinship as idents.
    for (const char16_t* m : {u"CreerSurModele", u"Modifier"})
        DeclarerSerialisateurArticle(p, m, u"ARelationEleveResponsable", FRelations);
    EnregistrerProxy(IServiceRelationEleveResponsable::IID, proxy, 4);
}

// Checks a whole link before it is written. The student and guardian tables are required and their
// numbers are checked with false, while the kinship is checked with true and only if its table is
// present.
void TServiceRelationEleveResponsable::VerifierRelation(const TypeRelationEleveResponsable& ARelation) const {
    TBaseXiOV& b = *BaseOV();
    b.ObjetRequis<TXiEleve>()->VerifierArticle(ARelation.NumeroEleve, false);
    b.ObjetRequis<TXiResponsable>()->VerifierArticle(ARelation.NumeroResponsable, false);
    if (auto* t = b.Objet<TXiLienParente>()) t->VerifierArticle(ARelation.NumeroLienParente, true);
    // Niveau can only be 1 or 2; a link arriving with 0 or 3 is refused with
    // TResultatBaseContexteIncorrect.
    if (ARelation.Niveau != 1 && ARelation.Niveau != 2) LeverRefus<TResultatBaseContexteIncorrect>();
}

// Changes one field of a link on a copy, then writes it back. It takes no table to check against,
// unlike its counterpart for guardians, so a lambda that sets a reference must check it itself.
template <class C>
void TServiceRelationEleveResponsable::ModifierChamp(uint32_t ANumeroRelation, C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    TypeRelationEleveResponsable r = *FRelations->GetPointeurArticleExistant(ANumeroRelation);
    AChanger(r);
    FRelations->ModifierArticle(ANumeroRelation, r);
}

template <class F>
Ref<IResultat> TServiceRelationEleveResponsable::ModifierTableau(const T& ATableau, O AOption, F&& AElement) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FRelations, ATableau, AOption, std::forward<F>(AElement));
}

// The link is checked before it is added, so a refused one leaves no row behind and ANumeroCree
// untouched.
void TServiceRelationEleveResponsable::CreerSurModele(TypeRelationEleveResponsable& ARelationEleveResponsable,
                                                      TNumero<TXiRelationEleveResponsable>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierRelation(ARelationEleveResponsable);
    ANumeroCree = FRelations->AjouterArticle(ARelationEleveResponsable);
}

void TServiceRelationEleveResponsable::Modifier(
    TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable,
    TypeRelationEleveResponsable& ARelationEleveResponsable) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierRelation(ARelationEleveResponsable);
    // The stored Ident replaces the one received, so an edit can change the student, guardian or
    // kinship of a link but not its identity. The caller's record is updated too, since it is
    // passed by reference.
    ARelationEleveResponsable.Ident =
        FRelations->GetPointeurArticleExistant(ANumeroRelationEleveResponsable)->Ident;
    FRelations->ModifierArticle(ANumeroRelationEleveResponsable, ARelationEleveResponsable);
}

void TServiceRelationEleveResponsable::ModifierDestinataireBulletin(
    TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable, bool ADestinataireBulletin) {
    ModifierChamp(ANumeroRelationEleveResponsable,
                  [&](TypeRelationEleveResponsable& r) { r.DestinataireBulletin = ADestinataireBulletin; });
}

Ref<IResultat> TServiceRelationEleveResponsable::ModifierDestinataireBulletinTableau(
    const T& ATableauRelationsEleveResponsable, bool ADestinataireBulletin, O AOption) {
    return ModifierTableau(ATableauRelationsEleveResponsable, AOption,
                           [&](uint32_t n) { ModifierDestinataireBulletin(n, ADestinataireBulletin); });
}

void TServiceRelationEleveResponsable::ModifierDestinataireCourrier(
    TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable, bool ADestinataireCourrier) {
    ModifierChamp(ANumeroRelationEleveResponsable,
                  [&](TypeRelationEleveResponsable& r) { r.DestinataireCourrier = ADestinataireCourrier; });
}

Ref<IResultat> TServiceRelationEleveResponsable::ModifierDestinataireCourrierTableau(
    const T& ATableauRelationsEleveResponsable, bool ADestinataireCourrier, O AOption) {
    return ModifierTableau(ATableauRelationsEleveResponsable, AOption,
                           [&](uint32_t n) { ModifierDestinataireCourrier(n, ADestinataireCourrier); });
}

void TServiceRelationEleveResponsable::ModifierLienParente(
    TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable,
    TNumero<TXiLienParente> ANumeroLienParente) {
    // The kinship is checked inside the lambda, after the right has been asked and before
    // ModifierArticle. If the check throws, only the local copy is lost and the stored link is
    // unchanged.
    ModifierChamp(ANumeroRelationEleveResponsable, [&](TypeRelationEleveResponsable& r) {
        if (auto* t = BaseOV()->Objet<TXiLienParente>()) t->VerifierArticle(ANumeroLienParente, true);
        r.NumeroLienParente = ANumeroLienParente;
    });
}

Ref<IResultat> TServiceRelationEleveResponsable::ModifierLienParenteTableau(
    const T& ATableauRelationsEleveResponsable, TNumero<TXiLienParente> ANumeroLienParente, O AOption) {
    return ModifierTableau(ATableauRelationsEleveResponsable, AOption,
                           [&](uint32_t n) { ModifierLienParente(n, ANumeroLienParente); });
}

// Removes a single link and opens no transaction itself. When a guardian is deleted, the call
// comes from within the transaction of TServiceResponsable::Supprimer.
void TServiceRelationEleveResponsable::Supprimer(
    TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable) {
    ExigerAppelantNonConsultant(Appelant());
    FRelations->VerifierArticle(ANumeroRelationEleveResponsable, false);
    FRelations->SupprimerArticle(ANumeroRelationEleveResponsable);
}

// Also used by the guardian service to clear a guardian's links, so a change to how errors are
// handled here affects that deletion as well.
Ref<IResultat> TServiceRelationEleveResponsable::SupprimerTableau(const T& ATableauRelationsEleveResponsable,
                                                                  O AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FRelations, ATableauRelationsEleveResponsable, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
