/*
 * Adds, renames and deletes rows of the sub-family table for a calling user. Each change turns
 * away a consultant first, then checks the rows it names, and writes last, so those refusals come
 * before any write. The list deletion hands each number to the single deletion, so both follow the
 * same rules.
 */
#include "services/tables/ServiceSousFamille.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Famille.h"
#include "model/planning/RelationFamille.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

TServiceSousFamille::TServiceSousFamille(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                         TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FFamilles(ABaseOV->ObjetRequis<TXiFamille>()),
      FSousFamilles(ABaseOV->ObjetRequis<TXiSousFamille>()),
      FRelations(ABaseOV->ObjetRequis<TXiRelationFamille>()) {}

void TServiceSousFamille::DeclarerProxies() {
    EnregistrerProxy(IServiceSousFamille::IID, NouveauProxyAuto<IServiceSousFamille>(), 4);
}

// Families have no right of their own in the usage profile: a caller who only consults
// changes nothing here (a simulation runs as the server, which is no consultant).
void TServiceSousFamille::Creer(const QString& ANom, TNumero<TXiFamille> ANumeroFamille,
                                TNumero<TXiSousFamille>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    // The returned pointer is dropped: the call is there for its exception, raised before a
    // sub-family could be attached to a family that is no live row.
    FFamilles->GetPointeurArticleExistant(ANumeroFamille);
    TypeSousFamille s;
    FSousFamilles->InitialiserArticle(&s);
    s.Nom = ANom;
    s.NumeroFamille = ANumeroFamille;
    ANumeroCree = FSousFamilles->AjouterArticle(s);
}

void TServiceSousFamille::ModifierNom(TNumero<TXiSousFamille> ANumeroSousFamille, const QString& ANom) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FSousFamilles, ANumeroSousFamille);
    // The edit is made on a copy and handed back through ModifierArticle, so the table sees the
    // change.
    TypeSousFamille s = *FSousFamilles->GetPointeurArticleExistant(ANumeroSousFamille);
    s.Nom = ANom;
    FSousFamilles->ModifierArticle(ANumeroSousFamille, s);
}

void TServiceSousFamille::Supprimer(TNumero<TXiSousFamille> ANumeroSousFamille) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        // The protection is checked before the links are touched. The links then go before the row
        // they name, so none keeps the number of a deleted sub-family, and a failure midway undoes
        // them all.
        VerifierArticleSupprimable(FSousFamilles, ANumeroSousFamille);
        for (const uint32_t r : FRelations->RelationsDeSousFamille(ANumeroSousFamille))
            FRelations->SupprimerArticle(r);
        FSousFamilles->SupprimerArticle(ANumeroSousFamille);
    });
}

Ref<IResultat> TServiceSousFamille::SupprimerTableau(
    const TTableauNumeros<TXiSousFamille>& ATableauSousFamilles, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FSousFamilles, ATableauSousFamilles, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
