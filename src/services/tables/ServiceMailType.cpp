/*
 * Creates, edits and deletes mail templates after refusing callers who only consult. The edits,
 * from a single text to a whole rewrite, go through ModifierChamps, which copies the stored row,
 * lets a lambda change the copy, checks its references and writes it back. Creer and Modifier
 * share Remplir, so a new template and a rewritten one receive the same fields.
 */
#include "services/tables/ServiceMailType.h"

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Messages.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {
// Every field a creation or a whole rewrite sets; the product set becomes this product's.
void Remplir(TypeMailTypeCP& AMail, TypeOrigineCreationMailType AOrigineCreation,
             TypeCategorieModeleMail ACategorie, const QString& ALibelle, const QString& AObjet,
             const QString& ATexte, const TypeOptionsVisibiliteMessage& AOptionsVisibilite) {
    // The origin and the category are stored as integers, so the enumerated values are converted
    // here, before anything reaches the table.
    AMail._OrigineCreation = ValeurEnumereeEnEntier(AOrigineCreation);
    AMail._Categorie = CategorieModeleMailEnEntier(ACategorie);
    AMail.Libelle = ALibelle;
    AMail.Objet = AObjet;
    AMail.Texte = ATexte;
    // Emptied before the inclusion, because Modifier passes a stored template whose set may
    // already name other products.
    AMail.ProduitsUtilisateurs = TypeProduitsMessage{};
    AMail.ProduitsUtilisateurs.Inclure(int64_t(TypeProduitMessage::PKX_OV));
    // The options are stored as the single number that stands for the set.
    AMail._OptionsVisibilite =
        TMethodesEnsembleOptionVisibiliteMessage::EnsembleEnCardinal(AOptionsVisibilite);
}
}  // namespace

TServiceMailType::TServiceMailType(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                   TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FMails(ABaseOV->ObjetRequis<TXiMailType>()) {}

void TServiceMailType::DeclarerProxies() {
    EnregistrerProxy(IServiceMailType::IID, NouveauProxyAuto<IServiceMailType>(), 4);
}

// AChanger receives the template by reference and sets the fields it wants. It runs during the
// call, which is why the callers' lambdas can capture their parameters by reference.
template <class C>
Ref<IResultat> TServiceMailType::ModifierChamps(uint32_t ANumeroMailType, C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FMails, ANumeroMailType);
    // A copy, so that an exception from AChanger or from the reference check leaves the stored
    // template unchanged.
    TypeMailTypeCP m = *FMails->GetPointeurArticleExistant(ANumeroMailType);
    AChanger(m);
    // Checked after the change and before the write, so it is the new content that must hold valid
    // references.
    FMails->VerifierReferences(&m);
    FMails->ModifierArticle(ANumeroMailType, m);
    return nullptr;
}

Ref<IResultat> TServiceMailType::ModifierLibelle(TNumero<TXiMailType> ANumeroMailType,
                                                 const QString& ALibelle) {
    return ModifierChamps(ANumeroMailType, [&](TypeMailTypeCP& m) { m.Libelle = ALibelle; });
}

Ref<IResultat> TServiceMailType::ModifierObjet(TNumero<TXiMailType> ANumeroMailType, const QString& AObjet) {
    return ModifierChamps(ANumeroMailType, [&](TypeMailTypeCP& m) { m.Objet = AObjet; });
}

Ref<IResultat> TServiceMailType::ModifierTexte(TNumero<TXiMailType> ANumeroMailType, const QString& ATexte) {
    return ModifierChamps(ANumeroMailType, [&](TypeMailTypeCP& m) { m.Texte = ATexte; });
}

Ref<IResultat> TServiceMailType::Supprimer(TNumero<TXiMailType> ANumeroMailType) {
    ExigerAppelantNonConsultant(Appelant());
    // Comes before the deletion, so a template that may not be deleted is refused while still
    // intact.
    VerifierArticleSupprimable(FMails, ANumeroMailType);
    FMails->SupprimerArticle(ANumeroMailType);
    return nullptr;
}

Ref<IResultat> TServiceMailType::Creer(TypeOrigineCreationMailType AOrigineCreation,
                                       TypeCategorieModeleMail ACategorie, const QString& ALibelle,
                                       const QString& AObjet, const QString& ATexte,
                                       TypeOptionsVisibiliteMessage AOptionsVisibilite,
                                       TNumero<TXiMailType>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeMailTypeCP m;
    // Gives the fields that Remplir does not set their initial values.
    FMails->InitialiserArticle(&m);
    Remplir(m, AOrigineCreation, ACategorie, ALibelle, AObjet, ATexte, AOptionsVisibilite);
    FMails->VerifierReferences(&m);
    // Reached only once the references are accepted; a refusal before this point leaves
    // ANumeroCree untouched.
    ANumeroCree = FMails->AjouterArticle(m);
    return nullptr;
}

Ref<IResultat> TServiceMailType::Modifier(TNumero<TXiMailType> ANumeroMailType,
                                          TypeOrigineCreationMailType AOrigineCreation,
                                          TypeCategorieModeleMail ACategorie, const QString& ALibelle,
                                          const QString& AObjet, const QString& ATexte,
                                          TypeOptionsVisibiliteMessage AOptionsVisibilite) {
    // The fields that Remplir does not set keep their stored values, whereas in Creer they keep
    // the initial ones.
    return ModifierChamps(ANumeroMailType, [&](TypeMailTypeCP& m) {
        Remplir(m, AOrigineCreation, ACategorie, ALibelle, AObjet, ATexte, AOptionsVisibilite);
    });
}

}  // namespace orv
