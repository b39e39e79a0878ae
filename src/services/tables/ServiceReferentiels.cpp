/*
 * Edits small reference lists (kinship links, places, admission modes, countries, provinces,
 * professions) and two parameter blocks, hour labels and label wording. Methods check the caller's
 * right first, and field changes go through ModifierLigne. Deletion takes one of two paths:
 * places, countries and provinces are refused while still in use, whereas for kinship links,
 * admission modes and professions the rows naming them are first set to 0 through their own
 * service, in the same transaction. Bulk operations on rows hand each number to the single-row
 * method, so its checks apply there too.
 */
#include "services/tables/ServiceReferentiels.h"

#include <array>
#include <utility>
#include <vector>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresModificationTraduction.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/Messages.h"
#include "model/planning/Responsable.h"
#include "model/queries/RequetesLieux.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {
// The live row n of ATable read, changed by AChanger, written back with the table's checks.
template <class X, class C>
void ModifierLigne(X* ATable, uint32_t n, C&& AChanger) {
    // The auto makes a copy of the row, so AChanger never touches the stored one. If it raises,
    // ModifierArticle is not reached and the table stays as it was; ModifierPays relies on this.
    auto ligne = *ATable->GetPointeurArticleExistant(n);
    std::forward<C>(AChanger)(ligne);
    ATable->ModifierArticle(n, ligne);
}

// The row n of ATable, which must be live, deleted unless AInutilise says something still
// uses it ("Erreur(s) lors de la suppression d'un article").
template <class X, class U>
void SupprimerSiInutilise(X* ATable, uint32_t n, U&& AInutilise) {
    // Checked first, so that AInutilise is asked about a live row only.
    ATable->VerifierArticle(n, false);
    // AInutilise answers true when nothing uses the row, hence the negation.
    if (!std::forward<U>(AInutilise)(n)) LeverRefus<TResultatBaseSuppressionElementImpossible>();
    ATable->SupprimerArticle(n);
}

// Safe form shared by the deletions that first clear the rows naming n: once they are
// cleared, a row the table still may not delete is refused with "Le traitement n'est pas
// autorisé sur un article par défaut", where the service would otherwise end silently.
template <class X>
void SupprimerApresNettoyage(X* ATable, uint32_t n) {
    // Callers run this inside the transaction that cleared the references, so a refusal here
    // undoes the clearing as well and no row loses its link for a deletion that did not happen.
    TServicesBase::VerifierArticleSupprimable(ATable, n);
    ATable->SupprimerArticle(n);
}
}  // namespace

// ---------------------------------------------------------------------------
// Hour labels

TServiceLibelleHeure::TServiceLibelleHeure(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                           TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FBloc(ABaseOV->ObjetRequis<TParametresLibelleHeure>()) {}

void TServiceLibelleHeure::DeclarerProxies() {
    EnregistrerProxy(IServiceLibelleHeure::IID, NouveauProxyAuto<IServiceLibelleHeure>(), 4);
}

// Common path of the four single-flag changes: the caller passes the block's setter as a member
// pointer, and the right is checked here once for them all. A new flag method that calls the block
// directly would have to check it itself.
void TServiceLibelleHeure::Modifier(TSetter ASetter, P APosition, int32_t APlace, bool AVisible) {
    ExigerAppelantNonConsultant(Appelant());
    (FBloc->*ASetter)(APosition, APlace, AVisible);
}

// Goes to the block directly, since a time is text and does not fit the bool setters that Modifier
// takes.
void TServiceLibelleHeure::ModifierHoraire(P APosition, int32_t APlace, const QString& AHoraire) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetHoraire(APosition, APlace, AHoraire);
}

void TServiceLibelleHeure::ModifierVisibleEcranTarquo(P APosition, int32_t APlace, bool AVisible) {
    Modifier(&TParametresLibelleHeure::SetVisibleEcranTarquo, APosition, APlace, AVisible);
}

void TServiceLibelleHeure::ModifierVisibleImpressionTarquo(P APosition, int32_t APlace, bool AVisible) {
    Modifier(&TParametresLibelleHeure::SetVisibleImpressionTarquo, APosition, APlace, AVisible);
}

void TServiceLibelleHeure::ModifierVisibleEcranPlanning(P APosition, int32_t APlace, bool AVisible) {
    Modifier(&TParametresLibelleHeure::SetVisibleEcranPlanning, APosition, APlace, AVisible);
}

void TServiceLibelleHeure::ModifierVisibleImpressionPlanning(P APosition, int32_t APlace, bool AVisible) {
    Modifier(&TParametresLibelleHeure::SetVisibleImpressionPlanning, APosition, APlace, AVisible);
}

void TServiceLibelleHeure::ModifierTableauHoraire(const TIntegerDynArray& ATableauPlaces,
                                                  const TDynArray<QString>& ATableauHorairesDebut,
                                                  const TDynArray<QString>& ATableauHorairesFin) {
    ExigerAppelantNonConsultant(Appelant());
    // Both lists are measured before the first write, so a list that is too short changes nothing
    // instead of stopping halfway. Longer lists are accepted and their surplus is ignored.
    if (ATableauHorairesDebut.size() < ATableauPlaces.size() ||
        ATableauHorairesFin.size() < ATableauPlaces.size())
        LeverRefus<TResultatBaseContexteIncorrect>();
    for (qsizetype i = 0; i < ATableauPlaces.size(); ++i) {
        // The index i pairs the three lists; the place comes from ATableauPlaces. With places {4,
        // 7}, the second start and end times go to place 7, not to place 1.
        FBloc->SetHoraire(H_Debut, ATableauPlaces[i], ATableauHorairesDebut[i]);
        FBloc->SetHoraire(H_Fin, ATableauPlaces[i], ATableauHorairesFin[i]);
    }
}

// The walk as clients know it: the start flag of each listed place, then, from the second
// place on and unless it is the last place of the day, the end flag of the place before
// it, taken from the previous element of AFin when the places hold place 0, else from the
// same element. The end flag of the last listed place is never set, and one element of
// AFin is never read; clients rely on this, so it stays.
void TServiceLibelleHeure::ParcourirBornes(TSetter ASetter, const TIntegerDynArray& APlaces, const B& ADebut,
                                           const B& AFin) {
    ExigerAppelantNonConsultant(Appelant());
    // Checked before the walk, so a refusal leaves the flags untouched. It also keeps the reads of
    // ADebut[i] and AFin[i] below within their lists.
    if (ADebut.size() < APlaces.size() || AFin.size() < APlaces.size())
        LeverRefus<TResultatBaseContexteIncorrect>();
    // Tells the two ways of aligning AFin apart. Places {0, 1, 2} set the end of 0 from AFin[0]
    // and of 1 from AFin[1], leaving AFin[2] unread. Places {3, 4, 5} set the end of 3 from
    // AFin[1] and of 4 from AFin[2], leaving AFin[0] unread.
    const bool avecPlaceZero = APlaces.contains(0);
    // Places are numbered from 0, so a day of 10 places ends at place 9. With {7, 8, 9} the end of
    // 7 is set, but the step for 9 is skipped and the end of 8 stays as it was.
    const int32_t derniere = FBloc->ParametresTemps()->PlacesParJour() - 1;
    for (qsizetype i = 0; i < APlaces.size(); ++i) {
        (FBloc->*ASetter)(H_Debut, APlaces[i], ADebut[i]);
        // The end flag goes to the place numbered one lower, not to the previous element of the
        // list. The two agree for consecutive places; with {3, 6} it is the end of place 5 that is
        // set, from AFin[1].
        if (i > 0 && APlaces[i] != derniere)
            (FBloc->*ASetter)(H_Fin, APlaces[i] - 1, avecPlaceZero ? AFin[i - 1] : AFin[i]);
    }
}

void TServiceLibelleHeure::ModifierTableauVisibleEcranTarquo(const TIntegerDynArray& ATableauPlaces,
                                                             const B& ATableauVisiblesDebut,
                                                             const B& ATableauVisiblesFin) {
    // The right and the list sizes are checked in ParcourirBornes, as for the three methods that
    // follow.
    ParcourirBornes(&TParametresLibelleHeure::SetVisibleEcranTarquo, ATableauPlaces, ATableauVisiblesDebut,
                    ATableauVisiblesFin);
}

void TServiceLibelleHeure::ModifierTableauVisibleImpressionTarquo(const TIntegerDynArray& ATableauPlaces,
                                                                  const B& ATableauVisiblesDebut,
                                                                  const B& ATableauVisiblesFin) {
    ParcourirBornes(&TParametresLibelleHeure::SetVisibleImpressionTarquo, ATableauPlaces,
                    ATableauVisiblesDebut, ATableauVisiblesFin);
}

void TServiceLibelleHeure::ModifierTableauVisibleEcranPlanning(const TIntegerDynArray& ATableauPlaces,
                                                               const B& ATableauVisiblesDebut,
                                                               const B& ATableauVisiblesFin) {
    ParcourirBornes(&TParametresLibelleHeure::SetVisibleEcranPlanning, ATableauPlaces, ATableauVisiblesDebut,
                    ATableauVisiblesFin);
}

void TServiceLibelleHeure::ModifierTableauVisibleImpressionPlanning(const TIntegerDynArray& ATableauPlaces,
                                                                    const B& ATableauVisiblesDebut,
                                                                    const B& ATableauVisiblesFin) {
    ParcourirBornes(&TParametresLibelleHeure::SetVisibleImpressionPlanning, ATableauPlaces,
                    ATableauVisiblesDebut, ATableauVisiblesFin);
}

// ---------------------------------------------------------------------------
// Kinship links

TServiceLienParente::TServiceLienParente(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                         TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FLiens(ABaseOV->ObjetRequis<TXiLienParente>()) {}

void TServiceLienParente::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceLienParente>();
    // A plain pointer for the declarations below; the Ref above keeps the proxy alive meanwhile.
    IProxyServiceInvocable* p = proxy.get();
    // The record travels as a whole row of the table, as the guardian's does.
    for (const char16_t* m : {u"CreerSurModele", u"Modifier"})
        DeclarerSerialisateurArticle(p, m, u"ALienParente", FLiens);
    // Registered last, once both methods that carry a whole record have their serialiser.
    EnregistrerProxy(IServiceLienParente::IID, proxy, 4);
}

// Safe form for every method here: a caller without the profile's right is refused
// ("Droits insuffisants") where the service would otherwise return without a word.

void TServiceLienParente::CreerSurModele(TypeLienParente& ALienParente,
                                         TNumero<TXiLienParente>& ANumeroCree) {
    ExigerDroit(DroitCreerDesParents(Appelant()));
    // The caller's record is added as received, without InitialiserArticle; Creer is the one that
    // starts from an initialised row.
    ANumeroCree = FLiens->AjouterArticle(ALienParente);
}

void TServiceLienParente::Creer(const QString& ALibelle, TNumero<TXiLienParente>& ANumeroCree) {
    // Creating, changing and deleting each ask for a different right of the profile, so a caller
    // may hold one and be refused another.
    ExigerDroit(DroitCreerDesParents(Appelant()));
    TypeLienParente l;
    FLiens->InitialiserArticle(&l);
    l.Libelle = ALibelle;
    ANumeroCree = FLiens->AjouterArticle(l);
}

void TServiceLienParente::Modifier(TNumero<TXiLienParente> ANumeroLienParente,
                                   TypeLienParente& ALienParente) {
    ExigerDroit(DroitModifierDesParents(Appelant()));
    ModifierLigne(FLiens, ANumeroLienParente, [&](TypeLienParente& l) {
        // The whole record is about to replace the row, so the stored Ident is put into it first.
        // If the row has Ident 12 and the caller sends 0, the row keeps 12. ALienParente is a
        // reference, so the caller's record ends up with 12 too.
        ALienParente.Ident = l.Ident;
        l = ALienParente;
    });
}

void TServiceLienParente::ModifierLibelle(TNumero<TXiLienParente> ANumeroLienParente,
                                          const QString& ALibelle) {
    ExigerDroit(DroitModifierDesParents(Appelant()));
    ModifierLigne(FLiens, ANumeroLienParente, [&](TypeLienParente& l) { l.Libelle = ALibelle; });
}

void TServiceLienParente::Supprimer(TNumero<TXiLienParente> ANumeroLienParente) {
    ExigerDroit(DroitSupprimerDesParents(Appelant()));
    // Checked ahead of the transaction, so a missing link is refused before any relation is looked
    // up.
    FLiens->VerifierArticle(ANumeroLienParente, false);
    DansTransaction([&] {
        // Objet, unlike ObjetRequis, is tested for null: a base without the relation table skips
        // this step and goes straight to the deletion.
        if (auto* relations = BaseOV()->Objet<TXiRelationEleveResponsable>()) {
            // The numbers are gathered before the update, because setting the link to 0 takes
            // those relations out of the very set being searched.
            const std::vector<uint32_t> lignes = relations->RelationsDeLienParente(ANumeroLienParente);
            if (!lignes.empty())
                Local<IServiceRelationEleveResponsable>()->ModifierLienParenteTableau(
                    CreerTableauCardinal(lignes), 0, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        }
        SupprimerApresNettoyage(FLiens, ANumeroLienParente);
    });
}

Ref<IResultat> TServiceLienParente::SupprimerTableau(
    const TTableauNumeros<TXiLienParente>& ATableauLiensParente, TypeOptionOperationTableau AOption) {
    // Asked here as well as in Supprimer, so that a caller without the right is refused even for
    // an empty list, and before the collector is made.
    ExigerDroit(DroitSupprimerDesParents(Appelant()));
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // Each link is cleared and deleted in the transaction that Supprimer opens for it.
    return ExecuterOperationTableau(collecteur, FLiens, ATableauLiensParente, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

// ---------------------------------------------------------------------------
// Places

TServiceLieu::TServiceLieu(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FLieux(ABaseOV->ObjetRequis<TXiLieu>()),
      FPays(ABaseOV->ObjetRequis<TXiPays>()) {}

void TServiceLieu::DeclarerProxies() {
    EnregistrerProxy(IServiceLieu::IID, NouveauProxyAuto<IServiceLieu>(), 4);
}

void TServiceLieu::Creer(const QString& ALibelle, TNumero<TXiPays> ANumeroPays,
                         TNumero<TXiLieu>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    // Verified before the row is built, so a refused country leaves no place behind.
    FPays->VerifierArticle(ANumeroPays, true);
    TypeLieu l;
    FLieux->InitialiserArticle(&l);
    l.Libelle = ALibelle;
    l.NumeroPays = ANumeroPays;
    ANumeroCree = FLieux->AjouterArticle(l);
}

void TServiceLieu::ModifierLibelle(TNumero<TXiLieu> ANumeroLieu, const QString& ALibelle) {
    ExigerAppelantNonConsultant(Appelant());
    ModifierLigne(FLieux, ANumeroLieu, [&](TypeLieu& l) { l.Libelle = ALibelle; });
}

void TServiceLieu::ModifierPays(TNumero<TXiLieu> ANumeroLieu, TNumero<TXiPays> ANumeroPays) {
    ExigerAppelantNonConsultant(Appelant());
    ModifierLigne(FLieux, ANumeroLieu, [&](TypeLieu& l) {
        // Runs once the place has been read and before it is written: a missing place is therefore
        // reported ahead of a bad country, and a refused country leaves the place unchanged.
        FPays->VerifierArticle(ANumeroPays, true);
        l.NumeroPays = ANumeroPays;
    });
}

Ref<IResultat> TServiceLieu::ModifierPaysTableau(const TTableauNumeros<TXiLieu>& ATableauLieux,
                                                 TNumero<TXiPays> ANumeroPays,
                                                 TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // The country is verified again for each place, inside ModifierPays, and not once for the
    // whole list.
    return ExecuterOperationTableau(collecteur, FLieux, ATableauLieux, AOption,
                                    [&](uint32_t n) { ModifierPays(n, ANumeroPays); });
}

// A place still in use is refused, not detached from its users. The query and the deletion share
// one transaction, so the answer is acted on where it was obtained.
void TServiceLieu::Supprimer(TNumero<TXiLieu> ANumeroLieu) {
    ExigerAppelantNonConsultant(Appelant());
    TRequetesLieu* requetes = BaseOV()->ObjetRequis<TRequetesLieu>();
    DansTransaction([&] {
        SupprimerSiInutilise(FLieux, ANumeroLieu, [&](uint32_t n) { return requetes->LieuInutilise(n); });
    });
}

// ---------------------------------------------------------------------------
// Admission modes

TServiceModaliteAdmission::TServiceModaliteAdmission(TListeProxiesServicesInvocables* AListe,
                                                     TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FModalites(ABaseOV->ObjetRequis<TXiModaliteAdmission>()) {}

void TServiceModaliteAdmission::DeclarerProxies() {
    EnregistrerProxy(IServiceModaliteAdmission::IID, NouveauProxyAuto<IServiceModaliteAdmission>(), 4);
}

void TServiceModaliteAdmission::Creer(const QString& ALibelle, TNumero<TXiModaliteAdmission>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeModaliteAdmission m;
    FModalites->InitialiserArticle(&m);
    // Converted to the label's short string type, as in ModifierLibelle, so both ways of setting a
    // label go through the same conversion.
    m.Libelle = TypeChaineCourte60(ALibelle);
    ANumeroCree = FModalites->AjouterArticle(m);
}

void TServiceModaliteAdmission::ModifierLibelle(TNumero<TXiModaliteAdmission> ANumeroModaliteAdmission,
                                                const QString& ALibelleModalite) {
    ExigerAppelantNonConsultant(Appelant());
    ModifierLigne(FModalites, ANumeroModaliteAdmission,
                  [&](TypeModaliteAdmission& m) { m.Libelle = TypeChaineCourte60(ALibelleModalite); });
}

void TServiceModaliteAdmission::Supprimer(TNumero<TXiModaliteAdmission> ANumeroModaliteAdmission) {
    ExigerAppelantNonConsultant(Appelant());
    // Without this check a wrong number would only come to light after the students had been
    // searched.
    FModalites->VerifierArticle(ANumeroModaliteAdmission, false);
    DansTransaction([&] {
        // The students are optional here: when the base has no such table, the mode is deleted
        // without this step.
        if (auto* eleves = BaseOV()->Objet<TXiEleve>()) {
            // The students who name the mode are set to 0 through their own service, so they do
            // not keep the number of a deleted row.
            const std::vector<uint32_t> lignes = eleves->ElevesDeModaliteAdmission(ANumeroModaliteAdmission);
            if (!lignes.empty())
                Local<IServiceEleve>()->ModifierModaliteAdmissionTableau(
                    CreerTableauCardinal(lignes), 0, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        }
        // Comes after the reset, so that the students just handled no longer count as users of the
        // mode.
        SupprimerApresNettoyage(FModalites, ANumeroModaliteAdmission);
    });
}

// ---------------------------------------------------------------------------
// Users' wording of labels

TServiceModificationTraduction::TServiceModificationTraduction(TListeProxiesServicesInvocables* AListe,
                                                               TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FBloc(ABaseOV->ObjetRequis<TParametresModificationTraduction>()) {}

void TServiceModificationTraduction::DeclarerProxies() {
    EnregistrerProxy(IServiceModificationTraduction::IID, NouveauProxyAuto<IServiceModificationTraduction>(),
                     4);
}

// Changes the replacement setting alone; the stored wordings are not touched.
void TServiceModificationTraduction::ModifierAvecRemplacement(bool AAvecRemplacement) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetAvecRemplacement(AAvecRemplacement);
}

void TServiceModificationTraduction::ModifierOuAjouterTraductions(const TDynArray<QString>& AClef,
                                                                  const TDynArray<QString>& AValeur) {
    ExigerAppelantNonConsultant(Appelant());
    TParametresModificationTraduction::TypePaires paires;
    // The array of pairs has a fixed size and is filled by index below, so too many keys must be
    // stopped here. The cast keeps the comparison between signed sizes.
    if (AClef.size() > qsizetype(paires.size())) throw ERangeError(LoadResString(Messages_RS_HorsLimites));
    // Each key needs its value at the same index. Surplus values are accepted and ignored, since
    // the loop below runs over the keys.
    if (AValeur.size() < AClef.size()) LeverRefus<TResultatBaseContexteIncorrect>();
    // Every pair starts as the empty marker, so the slots beyond the keys given are recognisable.
    // With two keys, pairs 0 and 1 are overwritten and the rest keep the marker.
    for (auto& [clef, traduction] : paires) clef = traduction = cMarqueurTraductionVide;
    for (qsizetype i = 0; i < AClef.size(); ++i) paires[size_t(i)] = {AClef[i], AValeur[i]};
    // The array is handed over in a single call, whole, even with no key at all; it then holds
    // nothing but markers.
    FBloc->SetTraductionsGroupees(cMarqueurTraductionVide, paires);
}

// ---------------------------------------------------------------------------
// Countries

TServicePays::TServicePays(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FPays(ABaseOV->ObjetRequis<TXiPays>()) {}

void TServicePays::DeclarerProxies() {
    EnregistrerProxy(IServicePays::IID, NouveauProxyAuto<IServicePays>(), 4);
}

// The three texts are stored as given, with no check of their content here; a refusal, if there is
// one, comes from the table when the row is added.
void TServicePays::Creer(const QString& ANom, const QString& ANationalite, const QString& ACode,
                         TNumero<TXiPays>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypePays p;
    FPays->InitialiserArticle(&p);
    p.Nom = ANom;
    p.Nationalite = ANationalite;
    p.Code = ACode;
    ANumeroCree = FPays->AjouterArticle(p);
}

void TServicePays::ModifierNom(TNumero<TXiPays> ANumeroPays, const QString& ANomPays) {
    ExigerAppelantNonConsultant(Appelant());
    // The row is copied whole before the name is set, so the nationality and the code are kept;
    // the next two methods work the same way for their own field.
    ModifierLigne(FPays, ANumeroPays, [&](TypePays& p) { p.Nom = ANomPays; });
}

void TServicePays::ModifierNationalite(TNumero<TXiPays> ANumeroPays, const QString& ANationalitePays) {
    ExigerAppelantNonConsultant(Appelant());
    ModifierLigne(FPays, ANumeroPays, [&](TypePays& p) { p.Nationalite = ANationalitePays; });
}

void TServicePays::ModifierCode(TNumero<TXiPays> ANumeroPays, const QString& ACodePays) {
    ExigerAppelantNonConsultant(Appelant());
    ModifierLigne(FPays, ANumeroPays, [&](TypePays& p) { p.Code = ACodePays; });
}

// Refused while the country is in use. The existence check in SupprimerSiInutilise comes first, so
// an unknown number is reported as missing and not as in use.
void TServicePays::Supprimer(TNumero<TXiPays> ANumeroPays) {
    ExigerAppelantNonConsultant(Appelant());
    // Fetched before the transaction opens, so a base without this query object fails before any
    // work starts.
    TRequetesPays* requetes = BaseOV()->ObjetRequis<TRequetesPays>();
    DansTransaction([&] {
        SupprimerSiInutilise(FPays, ANumeroPays, [&](uint32_t n) { return requetes->PaysInutilise(n); });
    });
}

// ---------------------------------------------------------------------------
// Provinces

TServiceProvince::TServiceProvince(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                   TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FProvinces(ABaseOV->ObjetRequis<TXiProvince>()) {}

void TServiceProvince::DeclarerProxies() {
    EnregistrerProxy(IServiceProvince::IID, NouveauProxyAuto<IServiceProvince>(), 4);
}

void TServiceProvince::Creer(const QString& ANom, TNumero<TXiProvince>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeProvince p;
    FProvinces->InitialiserArticle(&p);
    p.Nom = ANom;
    ANumeroCree = FProvinces->AjouterArticle(p);
}

void TServiceProvince::Modifier(TNumero<TXiProvince> ANumeroProvince, const QString& ANomProvince) {
    ExigerAppelantNonConsultant(Appelant());
    // An extra step that places and countries do not have: a row the table does not allow to be
    // changed is refused before it is read.
    VerifierArticleModifiable(FProvinces, ANumeroProvince);
    ModifierLigne(FProvinces, ANumeroProvince, [&](TypeProvince& p) { p.Nom = ANomProvince; });
}

void TServiceProvince::Supprimer(TNumero<TXiProvince> ANumeroProvince) {
    ExigerAppelantNonConsultant(Appelant());
    TRequetesProvince* requetes = BaseOV()->ObjetRequis<TRequetesProvince>();
    DansTransaction([&] {
        // Same path as for places and countries: the province is kept, with a refusal, as long as
        // the query finds a use for it.
        SupprimerSiInutilise(FProvinces, ANumeroProvince,
                             [&](uint32_t n) { return requetes->ProvinceInutilisee(n); });
    });
}

// ---------------------------------------------------------------------------
// Professions

TServiceProfession::TServiceProfession(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                       TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FProfessions(ABaseOV->ObjetRequis<TXiProfession>()) {}

void TServiceProfession::DeclarerProxies() {
    // Held in a Ref until registration, because the serialiser has to be attached to the proxy
    // first. CreerSurModele is the one method here that takes a whole record, so it alone needs
    // one.
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceProfession>();
    IProxyServiceInvocable* p = proxy.get();
    // The record travels as a whole row of the table, as the guardian's does.
    DeclarerSerialisateurArticle(p, u"CreerSurModele", u"AProfession", FProfessions);
    EnregistrerProxy(IServiceProfession::IID, proxy, 4);
}

void TServiceProfession::CreerSurModele(TypeProfession& AProfession, TNumero<TXiProfession>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    // The record is added as the caller filled it; a caller with only a label should use Creer,
    // which initialises the other fields.
    ANumeroCree = FProfessions->AjouterArticle(AProfession);
}

void TServiceProfession::Creer(const QString& ALibelle, TNumero<TXiProfession>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeProfession p;
    FProfessions->InitialiserArticle(&p);
    p.Libelle = ALibelle;
    ANumeroCree = FProfessions->AjouterArticle(p);
}

void TServiceProfession::ModifierLibelle(TNumero<TXiProfession> ANumeroProfession, const QString& ALibelle) {
    ExigerAppelantNonConsultant(Appelant());
    ModifierLigne(FProfessions, ANumeroProfession, [&](TypeProfession& p) { p.Libelle = ALibelle; });
}

void TServiceProfession::Supprimer(TNumero<TXiProfession> ANumeroProfession) {
    ExigerAppelantNonConsultant(Appelant());
    // Done before the transaction, so an unknown profession is refused without touching a
    // guardian.
    FProfessions->VerifierArticle(ANumeroProfession, false);
    DansTransaction([&] {
        // A base without guardians skips the reset and goes on to the deletion.
        if (auto* responsables = BaseOV()->Objet<TXiResponsable>()) {
            const std::vector<uint32_t> lignes = responsables->ResponsablesDeProfession(ANumeroProfession);
            // With no guardian to reset, the guardian service is neither fetched nor called, so
            // deleting an unused profession depends on this table alone.
            if (!lignes.empty())
                Local<IServiceResponsable>()->ModifierProfessionTableau(
                    CreerTableauCardinal(lignes), 0, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        }
        // Still inside the transaction: if the profession may not be deleted, the guardians get
        // back the profession they had.
        SupprimerApresNettoyage(FProfessions, ANumeroProfession);
    });
}

Ref<IResultat> TServiceProfession::SupprimerTableau(const TTableauNumeros<TXiProfession>& ATableauProfessions,
                                                    TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // Goes through Supprimer for each number, so the guardians of each profession are reset before
    // it is deleted. Calling the table directly here would leave them naming deleted rows.
    return ExecuterOperationTableau(collecteur, FProfessions, ATableauProfessions, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
