/*
 * Every change to a letter header passes through here as a read, change and write of one whole
 * record. The setters reach Modifier, directly or through ModifierLigne for the numbered lines,
 * and hand it a small lambda that touches their own fields. Creation bypasses that path: a record
 * is filled, then added to the table, which gives back the new number. Deletion checks the caller
 * and the row before it removes anything. The service keeps no header data of its own, so each
 * call starts again from the table.
 */
#include "services/tables/ServiceEntete.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Etablissement.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceEntete::TServiceEntete(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                               TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FEntetes(ABaseOV->ObjetRequis<TXiEntete>()) {}

void TServiceEntete::DeclarerProxies() {
    // The serialisers are attached to the proxy before it is registered at the end, so both
    // methods that take a whole record are ready when the proxy is handed over.
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceEntete>();
    IProxyServiceInvocable* p = proxy.get();
    // The whole record travels as a row of the header table.
    for (const char16_t* m : {u"CreerSurModele", u"ModifierSurModele"})
        DeclarerSerialisateurArticle(p, m, u"AEntete", FEntetes);
    EnregistrerProxy(IServiceEntete::IID, proxy, 4);
}

// The order matters: the caller is checked first, then the row, and only then is the record read.
// AChanger works on a copy, so if it raises, the stored row has not been touched. It runs before
// this method returns, which is why the setters' lambdas may capture their parameters by
// reference.
template <class C>
void TServiceEntete::Modifier(uint32_t ANumeroEntete, C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FEntetes, ANumeroEntete);
    TypeEnteteCP e = *FEntetes->GetPointeurArticleExistant(ANumeroEntete);
    AChanger(e);
    // The whole record is written back, so the fields that AChanger leaves alone keep the values
    // just read.
    FEntetes->ModifierArticle(ANumeroEntete, e);
}

// Callers count lines from 1 and the arrays from 0. With ANombre 5, AIndex 5 reaches element 4,
// while 0 and 6 return at once, before Modifier reads or writes anything. ANombre must therefore
// not exceed the length of the array that AChanger indexes.
template <class C>
void TServiceEntete::ModifierLigne(uint32_t ANumeroEntete, uint32_t AIndex, uint32_t ANombre, C&& AChanger) {
    // An index outside the lines is no error: the call changes nothing.
    if (AIndex < 1 || AIndex > ANombre) return;
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { AChanger(e, size_t(AIndex - 1)); });
}

void TServiceEntete::Creer(const QString& ALibelle, TNumero<TXiEntete>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeEnteteCP e;
    // The defaults go in before the label, so that initialising the record cannot overwrite it.
    FEntetes->InitialiserArticle(&e);
    e.Libelle = ALibelle;
    ANumeroCree = FEntetes->AjouterArticle(e);
}

void TServiceEntete::ModifierLibelle(TNumero<TXiEntete> ANumeroEntete, const QString& ALibelle) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { e.Libelle = ALibelle; });
}

void TServiceEntete::ModifierAfficherLeLogo(TNumero<TXiEntete> ANumeroEntete, bool AAfficherLeLogo) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { e.AfficherLeLogo = AAfficherLeLogo; });
}

void TServiceEntete::ModifierTailleR(TNumero<TXiEntete> ANumeroEntete, uint32_t ATailleR) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { e.TailleR = ATailleR; });
}

void TServiceEntete::ModifierTailleB(TNumero<TXiEntete> ANumeroEntete, uint32_t ATailleB) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { e.TailleB = ATailleB; });
}

void TServiceEntete::ModifierAfficherLeTexte(TNumero<TXiEntete> ANumeroEntete, bool AAfficherLeTexte) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { e.AfficherLeTexte = AAfficherLeTexte; });
}

void TServiceEntete::ModifierProportions(TNumero<TXiEntete> ANumeroEntete, bool AProportions) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { e.Proportions = AProportions; });
}

void TServiceEntete::ModifierAffichageADroite(TNumero<TXiEntete> ANumeroEntete, bool AAffichageADroite) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { e.AffichageADroite = AAffichageADroite; });
}

void TServiceEntete::ModifierAffichageCadre(TNumero<TXiEntete> ANumeroEntete, bool AAffichageCadre) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { e.AffichageCadre = AAffichageCadre; });
}

void TServiceEntete::ModifierTexte(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, const QString& ATexte) {
    ModifierLigne(ANumeroEntete, AIndex, 5, [&](TypeEnteteCP& e, size_t i) { e.Texte[i] = ATexte; });
}

void TServiceEntete::ModifierAutorisationTexte(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex,
                                               bool AAutorisationTexte) {
    ModifierLigne(ANumeroEntete, AIndex, 5,
                  [&](TypeEnteteCP& e, size_t i) { e.AutorisationTexte[i] = AAutorisationTexte; });
}

// Fonts have two entries, not one per text line as heights, styles and colours do: index 2 changes
// element 1, and index 3 is ignored.
void TServiceEntete::ModifierPolice(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex,
                                    const QString& APolice) {
    ModifierLigne(ANumeroEntete, AIndex, 2, [&](TypeEnteteCP& e, size_t i) { e.Police[i] = APolice; });
}

void TServiceEntete::ModifierHeight(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, uint16_t AHeight) {
    ModifierLigne(ANumeroEntete, AIndex, 5, [&](TypeEnteteCP& e, size_t i) { e.Height[i] = AHeight; });
}

void TServiceEntete::ModifierStyle(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, uint16_t AStyle) {
    ModifierLigne(ANumeroEntete, AIndex, 5, [&](TypeEnteteCP& e, size_t i) { e.Style[i] = AStyle; });
}

void TServiceEntete::ModifierCouleur(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, int32_t ACouleur) {
    ModifierLigne(ANumeroEntete, AIndex, 5, [&](TypeEnteteCP& e, size_t i) { e.Couleur[i] = ACouleur; });
}

void TServiceEntete::ModifierAlignementTexte(TNumero<TXiEntete> ANumeroEntete,
                                             TypeAlignementTexte AAlignementTexte) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { e.AlignementTexte = AAlignementTexte; });
}

void TServiceEntete::ModifierLogo(TNumero<TXiEntete> ANumeroEntete, const QByteArray& ALogo) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) { e.Logo = ALogo; });
}

void TServiceEntete::SupprimerLogo(TNumero<TXiEntete> ANumeroEntete) {
    Modifier(ANumeroEntete, [](TypeEnteteCP& e) { e.Logo.clear(); });
}

// Runs the plain Supprimer in a transaction of its own; the rights and row checks stay in that
// method.
void TServiceEntete::_Supprimer(TNumero<TXiEntete> ANumeroEntete) {
    DansTransaction([&] { Supprimer(ANumeroEntete); });
}

// Each number goes through _Supprimer, hence through a transaction per header. SupprimerTableau
// below follows the same steps but calls Supprimer directly, without that wrapping.
Ref<IResultat> TServiceEntete::_SupprimerTableau(const TTableauNumeros<TXiEntete>& ATableauEntetes,
                                                 TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FEntetes, ATableauEntetes, AOption,
                                    [&](uint32_t n) { _Supprimer(n); });
}

// The record is added as received, with no defaults filled in, so the caller must supply every
// field.
void TServiceEntete::CreerSurModele(TypeEnteteCP& AEntete, TNumero<TXiEntete>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    ANumeroCree = FEntetes->AjouterArticle(AEntete);
}

void TServiceEntete::ModifierSurModele(TNumero<TXiEntete> ANumeroEntete, TypeEnteteCP& AEntete) {
    Modifier(ANumeroEntete, [&](TypeEnteteCP& e) {
        // The stored identifier replaces the one in the model, so copying a record made from
        // another header cannot change this row's identity. AEntete is a reference: the caller's
        // record is altered too.
        AEntete.Ident = e.Ident;
        e = AEntete;
    });
}

void TServiceEntete::Supprimer(TNumero<TXiEntete> ANumeroEntete) {
    ExigerAppelantNonConsultant(Appelant());
    // This check comes before the removal because it is what refuses the principal header.
    VerifierArticleSupprimable(FEntetes, ANumeroEntete);
    FEntetes->SupprimerArticle(ANumeroEntete);
}

Ref<IResultat> TServiceEntete::SupprimerTableau(const TTableauNumeros<TXiEntete>& ATableauEntetes,
                                                TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FEntetes, ATableauEntetes, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
