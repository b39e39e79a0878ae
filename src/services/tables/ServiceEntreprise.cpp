/*
 * Maintains two tables of the base: the companies, and the functions that a company's contact
 * person can hold. A company setter gives ModifierChampArticlePour the caller, the table, the row
 * number and a lambda that assigns one field; setters that store a reference add the target table
 * and the number to check. Deleting a company also affects the letters and SMS addressed to its
 * contact person, so both steps share one transaction. The function service makes its checks in
 * its own methods instead. The two meet in ModifierFonctionResponsable, where a company takes the
 * number of a function row.
 */
#include "services/tables/ServiceEntreprise.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Stage.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "services/documents/ServiceLettres.h"
#include "services/frame/ChampArticle.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatOperationTableau.h"

namespace orv {

// No right of the usage profile covers companies or their functions, and these services
// would otherwise ask none: a caller of the consultation profile is refused, as in the
// other services without a finer right.

TServiceEntreprise::TServiceEntreprise(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                       TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FEntreprises(ABaseOV->ObjetRequis<TXiEntreprise>()) {}

void TServiceEntreprise::DeclarerProxies() {
    EnregistrerProxy(IServiceEntreprise::IID, NouveauProxyAuto<IServiceEntreprise>(), 4);
}

// The name is the only value asked for at creation; the other fields keep what InitialiserArticle
// gives them until their setters are called. ANumeroCree is assigned only if the table accepts the
// row.
void TServiceEntreprise::Creer(S ANom, TNumero<TXiEntreprise>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeEntreprise entreprise;
    FEntreprises->InitialiserArticle(&entreprise);
    entreprise.Nom = ANom;
    ANumeroCree = FEntreprises->AjouterArticle(entreprise);
}

void TServiceEntreprise::Supprimer(TNumero<TXiEntreprise> ANumeroEntreprise) {
    ExigerAppelantNonConsultant(Appelant());
    // Its own transaction, so that an element refused in an array operation keeps its
    // letters and SMS.
    DansTransaction([&] {
        // The messages are dealt with before the company is checked and removed. If either later
        // step raises, the exception leaves the lambda and the transaction restores the messages,
        // so moving this call outside would lose them on a refused deletion.
        GererSuppressionMessages(*Liste(), Appel(), TypeGenreIndividuMessage::GIM_ResponsableEntreprise,
                                 ANumeroEntreprise);
        VerifierArticleSupprimable(FEntreprises, ANumeroEntreprise);
        FEntreprises->SupprimerArticle(ANumeroEntreprise);
    });
}

// Each element goes through Supprimer and so gets its own rights check and transaction. If the
// second of three companies is refused, its messages are restored without undoing the first
// deletion.
Ref<IResultat> TServiceEntreprise::SupprimerTableau(const TTableauNumeros<TXiEntreprise>& ATableauEntreprises,
                                                    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FEntreprises, ATableauEntreprises, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

// The caller is passed along because this method makes no rights check itself. The text setters
// below follow the same form and differ only in the field they assign.
void TServiceEntreprise::ModifierNom(TNumero<TXiEntreprise> n, S ANom) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.Nom = ANom; });
}
// The postal address is a record nested in the company, and its four free lines are separate
// fields. Changing one leaves the other three as they were.
void TServiceEntreprise::ModifierAdresse1(TNumero<TXiEntreprise> n, S AAdresse1) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Adresse.Adresse1 = AAdresse1; });
}
void TServiceEntreprise::ModifierAdresse2(TNumero<TXiEntreprise> n, S AAdresse2) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Adresse.Adresse2 = AAdresse2; });
}
void TServiceEntreprise::ModifierAdresse3(TNumero<TXiEntreprise> n, S AAdresse3) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Adresse.Adresse3 = AAdresse3; });
}
void TServiceEntreprise::ModifierAdresse4(TNumero<TXiEntreprise> n, S AAdresse4) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Adresse.Adresse4 = AAdresse4; });
}
void TServiceEntreprise::ModifierCodePostal(TNumero<TXiEntreprise> n, S ACodePostal) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Adresse.CodePostal = ACodePostal; });
}
// The town is stored as the number of a TXiLieu row, not as text. The last two arguments name the
// table and the number to check in it: 0 empties the field, while 12 is accepted only if row 12
// exists.
void TServiceEntreprise::ModifierVille(TNumero<TXiEntreprise> n, TNumero<TXiLieu> AVille) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.Adresse.Ville = AVille; },
        BaseOV()->Objet<TXiLieu>(), AVille);
}
// The same reference check, against the countries. The table passed must match the field assigned,
// or a number could be accepted because it exists in an unrelated table.
void TServiceEntreprise::ModifierPays(TNumero<TXiEntreprise> n, TNumero<TXiPays> ANumeroPays) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.Adresse.NumeroPays = ANumeroPays; },
        BaseOV()->Objet<TXiPays>(), ANumeroPays);
}
// Province and country are checked separately; nothing here compares one with the other.
void TServiceEntreprise::ModifierProvince(TNumero<TXiEntreprise> n, TNumero<TXiProvince> ANumeroProvince) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.Adresse.NumeroProvince = ANumeroProvince; },
        BaseOV()->Objet<TXiProvince>(), ANumeroProvince);
}
void TServiceEntreprise::ModifierTelephoneFixe(TNumero<TXiEntreprise> n, S ATelephoneFixe) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.TelephoneFixe = ATelephoneFixe; });
}
// A mobile number is kept in two fields, prefix and number, each with its own setter. Changing
// both takes two calls, and between them the record holds the new value of one and the old value
// of the other.
void TServiceEntreprise::ModifierTelephonePortableIndicatif(TNumero<TXiEntreprise> n, S AIndicatif) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.TelephonePortable.Indicatif = AIndicatif; });
}
void TServiceEntreprise::ModifierTelephonePortableNumero(TNumero<TXiEntreprise> n, S ANumero) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.TelephonePortable.Numero = ANumero; });
}
void TServiceEntreprise::ModifierFax(TNumero<TXiEntreprise> n, S AFax) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.Fax = AFax; });
}
// The activity is a reference too: it must be a row of the company activities, or 0 for none.
void TServiceEntreprise::ModifierActivite(TNumero<TXiEntreprise> n,
                                          TNumero<TXiActiviteEntreprise> ANumeroActivite) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.NumeroActiviteEntreprise = ANumeroActivite; },
        BaseOV()->Objet<TXiActiviteEntreprise>(), ANumeroActivite);
}
void TServiceEntreprise::ModifierAPE(TNumero<TXiEntreprise> n, S AAPE) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n, [&](TypeEntreprise& e) { e.APE = AAPE; });
}
// From here on the setters work on the nested Responsable record, the contact person. Its phones,
// fax and name are distinct from the company's own fields of the same names.
void TServiceEntreprise::ModifierCiviliteResponsable(TNumero<TXiEntreprise> n,
                                                     TNumero<TXiCivilite> ANumeroCivilite) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n,
        [&](TypeEntreprise& e) { e.Responsable.NumeroCivilite = ANumeroCivilite; },
        BaseOV()->Objet<TXiCivilite>(), ANumeroCivilite);
}
void TServiceEntreprise::ModifierNomResponsable(TNumero<TXiEntreprise> n, S ANom) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.Nom = ANom; });
}
void TServiceEntreprise::ModifierPrenomsResponsable(TNumero<TXiEntreprise> n, S APrenoms) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.Prenoms = APrenoms; });
}
// The number must be a row of the table that TServiceFonctionDansEntreprise edits. While it is
// stored here, that function cannot be deleted; storing 0 releases it.
void TServiceEntreprise::ModifierFonctionResponsable(TNumero<TXiEntreprise> n,
                                                     TNumero<TXiFonctionDansEntreprise> ANumeroFonction) {
    ModifierChampArticlePour(
        Appelant(), FEntreprises, n,
        [&](TypeEntreprise& e) { e.Responsable.NumeroFonction = ANumeroFonction; },
        BaseOV()->Objet<TXiFonctionDansEntreprise>(), ANumeroFonction);
}
void TServiceEntreprise::ModifierEmailResponsable(TNumero<TXiEntreprise> n, S AEmail) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.Email = AEmail; });
}
void TServiceEntreprise::ModifierTelephoneFixeResponsable(TNumero<TXiEntreprise> n, S ATelephoneFixe) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.TelephoneFixe = ATelephoneFixe; });
}
// Writes the contact person's prefix, one level deeper than the company's own mobile, which
// ModifierTelephonePortableIndicatif changes.
void TServiceEntreprise::ModifierTelephonePortableIndicatifResponsable(TNumero<TXiEntreprise> n,
                                                                       S AIndicatif) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n, [&](TypeEntreprise& e) {
        e.Responsable.TelephonePortable.Indicatif = AIndicatif;
    });
}
void TServiceEntreprise::ModifierTelephonePortableNumeroResponsable(TNumero<TXiEntreprise> n, S ANumero) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.TelephonePortable.Numero = ANumero; });
}
void TServiceEntreprise::ModifierFaxResponsable(TNumero<TXiEntreprise> n, S AFax) {
    ModifierChampArticlePour(Appelant(), FEntreprises, n,
                             [&](TypeEntreprise& e) { e.Responsable.Fax = AFax; });
}

// ---------------------------------------------------------------------------

TServiceFonctionDansEntreprise::TServiceFonctionDansEntreprise(TListeProxiesServicesInvocables* AListe,
                                                               TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FFonctions(ABaseOV->ObjetRequis<TXiFonctionDansEntreprise>()) {}

void TServiceFonctionDansEntreprise::DeclarerProxies() {
    EnregistrerProxy(IServiceFonctionDansEntreprise::IID, NouveauProxyAuto<IServiceFonctionDansEntreprise>(),
                     4);
}

// A name already in use is refused by AjouterArticle, not by a test here, and the exception leaves
// ANumeroCree unassigned.
void TServiceFonctionDansEntreprise::Ajouter(const QString& ANom,
                                             TNumero<TXiFonctionDansEntreprise>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeFonctionDansEntreprise fonction;
    FFonctions->InitialiserArticle(&fonction);
    fonction.Nom = ANom;
    ANumeroCree = FFonctions->AjouterArticle(fonction);
}

// A function has only its name to change. ModifierChampArticle receives no caller, unlike the
// helper used for companies, so the rights and row checks must be made here before it is called.
void TServiceFonctionDansEntreprise::Modifier(
    TNumero<TXiFonctionDansEntreprise> ANumeroFonctionDansEntreprise, const QString& ANom) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FFonctions, ANumeroFonctionDansEntreprise);
    ModifierChampArticle(FFonctions, ANumeroFonctionDansEntreprise,
                         [&](TypeFonctionDansEntreprise& f) { f.Nom = ANom; });
}

// The caller is checked before the transaction is opened, so a refused caller starts none.
void TServiceFonctionDansEntreprise::Supprimer(
    TNumero<TXiFonctionDansEntreprise> ANumeroFonctionDansEntreprise) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        // Check and removal share the transaction. A function still held by a contact person or a
        // tutor is refused by the table, and the row stays.
        VerifierArticleSupprimable(FFonctions, ANumeroFonctionDansEntreprise);
        FFonctions->SupprimerArticle(ANumeroFonctionDansEntreprise);
    });
}

}  // namespace orv
