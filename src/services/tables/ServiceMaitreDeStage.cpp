/*
 * Maintains the internship tutors: creation, deletion alone or by array, and one method for each
 * editable field. The field methods hand the caller, the table, the tutor's number and a small
 * lambda to ModifierChampArticlePour, and make no right check of their own. Those that store a
 * reference also pass the table it points to and the number to look up there. Deletion is the one
 * operation that reaches beyond the tutor table, since letters and SMS can name a tutor, so it
 * runs in a transaction.
 */
#include "services/tables/ServiceMaitreDeStage.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Stage.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "services/documents/ServiceLettres.h"
#include "services/frame/ChampArticle.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatOperationTableau.h"

namespace orv {

// No right of the usage profile covers the tutors, and this service would otherwise ask
// none: a caller of the consultation profile is refused, as in the other services
// without a finer right.

TServiceMaitreDeStage::TServiceMaitreDeStage(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                             TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FMaitres(ABaseOV->ObjetRequis<TXiMaitreDeStage>()) {}

void TServiceMaitreDeStage::DeclarerProxies() {
    EnregistrerProxy(IServiceMaitreDeStage::IID, NouveauProxyAuto<IServiceMaitreDeStage>(), 4);
}

void TServiceMaitreDeStage::Creer(S ANom, S APrenoms, TNumero<TXiEntreprise> ANumeroEntreprise,
                                  TNumero<TXiMaitreDeStage>& ANumeroCree) {
    // Asked before the row is prepared, so a refused caller leaves both the table and ANumeroCree
    // untouched.
    ExigerAppelantNonConsultant(Appelant());
    TypeMaitreDeStage maitre;
    // The civility, contact details and function are not parameters here. They keep the initial
    // values until the field methods below set them.
    FMaitres->InitialiserArticle(&maitre);
    maitre.Nom = ANom;
    maitre.Prenoms = APrenoms;
    maitre.NumeroEntreprise = ANumeroEntreprise;
    ANumeroCree = FMaitres->AjouterArticle(maitre);
}

void TServiceMaitreDeStage::Supprimer(TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage) {
    ExigerAppelantNonConsultant(Appelant());
    // Its own transaction, so that an element refused in an array operation keeps its
    // letters and SMS.
    DansTransaction([&] {
        GererSuppressionMessages(*Liste(), Appel(), TypeGenreIndividuMessage::GIM_MaitreDeStage,
                                 ANumeroMaitreDeStage);
        // Whether the tutor may go is decided after the letters and SMS are treated, so a refusal
        // here relies on the enclosing transaction to restore them.
        VerifierArticleSupprimable(FMaitres, ANumeroMaitreDeStage);
        FMaitres->SupprimerArticle(ANumeroMaitreDeStage);
    });
}

Ref<IResultat> TServiceMaitreDeStage::SupprimerTableau(
    const TTableauNumeros<TXiMaitreDeStage>& ATableauMaitresDeStage, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // The elements pass through Supprimer one by one, so the right is checked and a transaction
    // opened for each tutor rather than once for the array.
    return ExecuterOperationTableau(collecteur, FMaitres, ATableauMaitresDeStage, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

void TServiceMaitreDeStage::ModifierCivilite(TNumero<TXiMaitreDeStage> n,
                                             TNumero<TXiCivilite> ANumeroCivilite) {
    // The last two arguments give the table and the number that the new reference is checked
    // against, while the lambda does the assignment. ModifierEntreprise and ModifierFonction
    // follow the same pattern with their own tables.
    ModifierChampArticlePour(
        Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.NumeroCivilite = ANumeroCivilite; },
        BaseOV()->Objet<TXiCivilite>(), ANumeroCivilite);
}
void TServiceMaitreDeStage::ModifierNom(TNumero<TXiMaitreDeStage> n, S ANom) {
    // A plain text refers to no other table, so no table or number follows the lambda. The other
    // text fields below use this same form.
    ModifierChampArticlePour(Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.Nom = ANom; });
}
void TServiceMaitreDeStage::ModifierPrenoms(TNumero<TXiMaitreDeStage> n, S APrenoms) {
    ModifierChampArticlePour(Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.Prenoms = APrenoms; });
}
void TServiceMaitreDeStage::ModifierEmail(TNumero<TXiMaitreDeStage> n, S AEmail) {
    ModifierChampArticlePour(Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.Email = AEmail; });
}
void TServiceMaitreDeStage::ModifierTelephoneFixe(TNumero<TXiMaitreDeStage> n, S ATelephoneFixe) {
    ModifierChampArticlePour(Appelant(), FMaitres, n,
                             [&](TypeMaitreDeStage& m) { m.TelephoneFixe = ATelephoneFixe; });
}
void TServiceMaitreDeStage::ModifierTelephonePortableIndicatif(TNumero<TXiMaitreDeStage> n, S AIndicatif) {
    // The mobile number is held in two parts. This lambda sets the prefix alone and leaves Numero
    // as stored, so changing a whole number takes two calls.
    ModifierChampArticlePour(Appelant(), FMaitres, n,
                             [&](TypeMaitreDeStage& m) { m.TelephonePortable.Indicatif = AIndicatif; });
}
void TServiceMaitreDeStage::ModifierTelephonePortableNumero(TNumero<TXiMaitreDeStage> n, S ANumero) {
    // Counterpart of the method above: the prefix stays as stored.
    ModifierChampArticlePour(Appelant(), FMaitres, n,
                             [&](TypeMaitreDeStage& m) { m.TelephonePortable.Numero = ANumero; });
}
void TServiceMaitreDeStage::ModifierFax(TNumero<TXiMaitreDeStage> n, S AFax) {
    ModifierChampArticlePour(Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.Fax = AFax; });
}
void TServiceMaitreDeStage::ModifierEntreprise(TNumero<TXiMaitreDeStage> n,
                                               TNumero<TXiEntreprise> ANumeroEntreprise) {
    // The lambda sets the company alone. The tutor's function is a separate field, changed through
    // ModifierFonction.
    ModifierChampArticlePour(
        Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.NumeroEntreprise = ANumeroEntreprise; },
        BaseOV()->Objet<TXiEntreprise>(), ANumeroEntreprise);
}
void TServiceMaitreDeStage::ModifierFonction(TNumero<TXiMaitreDeStage> n,
                                             TNumero<TXiFonctionDansEntreprise> ANumeroFonction) {
    // The function is looked up in its own table, independently of the tutor's company.
    ModifierChampArticlePour(
        Appelant(), FMaitres, n, [&](TypeMaitreDeStage& m) { m.NumeroFonction = ANumeroFonction; },
        BaseOV()->Objet<TXiFonctionDansEntreprise>(), ANumeroFonction);
}

}  // namespace orv
