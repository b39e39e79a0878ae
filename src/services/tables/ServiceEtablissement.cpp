/*
 * Edits the establishments and the table of their kinds through two services. An establishment
 * setter passes a lambda to Modifier, which checks the caller and the row, then rewrites the
 * record with the changed field. Two setters check their value before that: the kind must exist,
 * and the export folder must be one the server may write to. Both services take the kinds from the
 * base, so the rows maintained by the second are those the first accepts as references.
 */
#include "services/tables/ServiceEtablissement.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTaches.h"
#include "model/planning/Etablissement.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/tables/ServiceParametres.h"

namespace orv {

TServiceEtablissement::TServiceEtablissement(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                             TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FEtablissements(ABaseOV->ObjetRequis<TXiEtablissement>()),
      FGenres(ABaseOV->ObjetRequis<TXiGenreEtablissement>()) {}

void TServiceEtablissement::DeclarerProxies() {
    EnregistrerProxy(IServiceEtablissement::IID, NouveauProxyAuto<IServiceEtablissement>(), 4);
}

// Common path of the establishment setters. The lambda changes a copy, and the table sees the
// result only through ModifierArticle, so an exception raised before that call leaves the stored
// row as it was. Values that need a check of their own must be checked by the setter, since
// nothing here looks at them.
template <class C>
void TServiceEtablissement::Modifier(TNumero<TXiEtablissement> ANumeroEtablissement, C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FEtablissements, ANumeroEtablissement);
    TypeEtablissement e = *FEtablissements->GetPointeurArticleExistant(ANumeroEtablissement);
    AChanger(e);
    FEtablissements->ModifierArticle(ANumeroEtablissement, e);
}

void TServiceEtablissement::Creer(uint32_t ARangEtablissement, const QString& ANumeroRNE,
                                  TNumero<TXiEtablissement>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeEtablissement e;
    // Initialising comes first, so that the rank and the RNE number set next are not overwritten
    // by defaults. The name stays at its default until ModifierNom is called.
    FEtablissements->InitialiserArticle(&e);
    e.RangEtablissement = ARangEtablissement;
    e.NumeroRNE = ANumeroRNE;
    ANumeroCree = FEtablissements->AjouterArticle(e);
}

// The lambda captures by reference, which works because Modifier runs it before returning.
void TServiceEtablissement::ModifierNom(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& ANom) {
    Modifier(ANumeroEtablissement, [&](TypeEtablissement& e) { e.Nom = ANom; });
}

void TServiceEtablissement::ModifierRang(TNumero<TXiEtablissement> ANumeroEtablissement,
                                         uint32_t ARangEtablissement) {
    Modifier(ANumeroEtablissement, [&](TypeEtablissement& e) { e.RangEtablissement = ARangEtablissement; });
}

void TServiceEtablissement::ModifierAdresse(TNumero<TXiEtablissement> ANumeroEtablissement,
                                            const QString& AAdresse) {
    Modifier(ANumeroEtablissement, [&](TypeEtablissement& e) { e.Adresse = AAdresse; });
}

void TServiceEtablissement::ModifierGenreEtablissement(
    TNumero<TXiEtablissement> ANumeroEtablissement,
    TNumero<TXiGenreEtablissement> ANumeroGenreEtablissement) {
    // The kind first: 0 (none) or a live kind.
    FGenres->VerifierArticle(ANumeroGenreEtablissement, true);
    // Reached only when the kind has been accepted: the check returns nothing that is read here,
    // it refuses by raising. A refused number thus leaves the establishment with its previous
    // kind.
    Modifier(ANumeroEtablissement,
             [&](TypeEtablissement& e) { e.NumeroGenreEtablissement = ANumeroGenreEtablissement; });
}

void TServiceEtablissement::ModifierNumeroRNE(TNumero<TXiEtablissement> ANumeroEtablissement,
                                              const QString& ANumeroRNE) {
    Modifier(ANumeroEtablissement, [&](TypeEtablissement& e) { e.NumeroRNE = ANumeroRNE; });
}

void TServiceEtablissement::ModifierCP(TNumero<TXiEtablissement> ANumeroEtablissement,
                                       const QString& ACodePostal) {
    Modifier(ANumeroEtablissement, [&](TypeEtablissement& e) { e.CP = ACodePostal; });
}

// The town is plain text here, unlike a company's, which is the number of a place; no table is
// consulted.
void TServiceEtablissement::ModifierVille(TNumero<TXiEtablissement> ANumeroEtablissement,
                                          const QString& AVille) {
    Modifier(ANumeroEtablissement, [&](TypeEtablissement& e) { e.Ville = AVille; });
}

void TServiceEtablissement::ModifierTelSecretariat(TNumero<TXiEtablissement> ANumeroEtablissement,
                                                   const QString& ATelSecretariat) {
    Modifier(ANumeroEtablissement, [&](TypeEtablissement& e) { e.TelSecretariat = ATelSecretariat; });
}

void TServiceEtablissement::ModifierFax(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& AFax) {
    Modifier(ANumeroEtablissement, [&](TypeEtablissement& e) { e.Fax = AFax; });
}

// The origin is an enumerated value, stored as received.
void TServiceEtablissement::ModifierOrigineConstruction(TNumero<TXiEtablissement> ANumeroEtablissement,
                                                        TypeOrigineConstruction AOrigineConstruction) {
    Modifier(ANumeroEtablissement,
             [&](TypeEtablissement& e) { e.OrigineConstruction = AOrigineConstruction; });
}

void TServiceEtablissement::ModifierCheminExportSemravel(TNumero<TXiEtablissement> ANumeroEtablissement,
                                                         const QString& ACheminExportSemravel) {
    // Safe form: the path is stored, since the server writes the establishment's
    // automatic export there; so it passes the check of every folder the server writes
    // to (the administrator's, inside the data folder or the base file's folder).
    ExigerEmplacementEcriture(Appelant(), BaseOV()->ObjetRequis<TParametresTaches>(), ACheminExportSemravel);
    // The folder has passed the check by now, so a refused path never reaches the record. Any
    // other method that stores this field would need the same check first, since the export relies
    // on the stored path.
    Modifier(ANumeroEtablissement,
             [&](TypeEtablissement& e) { e.CheminExportationSemravel = ACheminExportSemravel; });
}

void TServiceEtablissement::ModifierNumeroHebergement(TNumero<TXiEtablissement> ANumeroEtablissement,
                                                      const QString& ANumeroHebergement) {
    Modifier(ANumeroEtablissement, [&](TypeEtablissement& e) { e.NumeroHebergement = ANumeroHebergement; });
}

// ---------------------------------------------------------------------------
// Kinds of establishment

TServiceGenreEtablissement::TServiceGenreEtablissement(TListeProxiesServicesInvocables* AListe,
                                                       TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FGenres(ABaseOV->ObjetRequis<TXiGenreEtablissement>()) {}

void TServiceGenreEtablissement::DeclarerProxies() {
    // The proxy is kept in a variable because a serialiser has to be attached to it before
    // registration. The establishment service passes no whole record and registers its proxy
    // directly.
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceGenreEtablissement>();
    // The record travels as a whole row of the table.
    DeclarerSerialisateurArticle(proxy.get(), u"CreerSurModele", u"AGenreEtablissement", FGenres);
    EnregistrerProxy(IServiceGenreEtablissement::IID, proxy, 4);
}

// The received record is added without InitialiserArticle, so the caller must have filled in all
// its fields. Creer below is the way to start from the defaults with a label alone.
void TServiceGenreEtablissement::CreerSurModele(TypeGenreEtablissement& AGenreEtablissement,
                                                TNumero<TXiGenreEtablissement>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    ANumeroCree = FGenres->AjouterArticle(AGenreEtablissement);
}

void TServiceGenreEtablissement::Creer(const QString& ALibelle, TNumero<TXiGenreEtablissement>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeGenreEtablissement g;
    FGenres->InitialiserArticle(&g);
    // The label is converted to the record's short string type, here and in ModifierLibelle, so
    // both ways of setting it store the same form.
    g.Libelle = TypeChaineCourte25(ALibelle);
    ANumeroCree = FGenres->AjouterArticle(g);
}

// Follows the same steps as the establishments' Modifier, written out because a kind has this
// single field setter: check the caller, check the row, copy, change, write back.
void TServiceGenreEtablissement::ModifierLibelle(TNumero<TXiGenreEtablissement> ANumeroGenreEtablissement,
                                                 const QString& ALibelle) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FGenres, ANumeroGenreEtablissement);
    TypeGenreEtablissement g = *FGenres->GetPointeurArticleExistant(ANumeroGenreEtablissement);
    g.Libelle = TypeChaineCourte25(ALibelle);
    FGenres->ModifierArticle(ANumeroGenreEtablissement, g);
}

// The row is checked before removal, so a kind that may not be deleted raises while the table is
// still unchanged. Establishments have no deletion in this service.
void TServiceGenreEtablissement::Supprimer(TNumero<TXiGenreEtablissement> ANumeroGenreEtablissement) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FGenres, ANumeroGenreEtablissement);
    FGenres->SupprimerArticle(ANumeroGenreEtablissement);
}

}  // namespace orv
