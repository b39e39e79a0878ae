/*
 * Keeps the partitions of classes: creates them, renames them, copies them into another class and
 * deletes them, over the partition table and the table that links a partition to its parts. Creer,
 * ModifierNom and Supprimer do the writing, and each ends by updating the colours of the class
 * concerned. The array methods run one of these per number and leave the failures to a collector.
 * Parts are never written directly here: copying and deleting them goes through the local resource
 * service. A copy therefore settles its target partition first, and only then duplicates the parts
 * into it.
 */
#include "services/resources/ServicePartition.h"

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetXi.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {
// The longest partition name a copy makes.
constexpr int32_t cLongueurNomPartition = 30;
// A copy tries at most this many names: a class never has that many partitions of one
// stem, and the search must end whatever refuses the creations.
constexpr int32_t cEssaisNomPartition = 1000;
}  // namespace

// The digits replace the end of a long name rather than lengthen it: a 30-character name at try 12
// keeps its first 28 characters and takes "12", while "TP" at try 2 gives "TP2", since left()
// returns a shorter string whole. Try 1 returns the name as it is, uncut.
QString NomEssaiPartition(const QString& ANom, int32_t AEssai) {
    if (AEssai <= 1) return ANom;
    const QString chiffres = QString::number(AEssai);
    return ANom.left(cLongueurNomPartition - chiffres.size()) + chiffres;
}

TServicePartition::TServicePartition(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                     TBaseXiOV* ABaseOV)
    : TServiceDonnee(AListe, ANetBase, ABaseOV),
      FPartitions(ABaseOV->ObjetRequis<TXiPartition>()),
      FMembres(ABaseOV->ObjetRequis<TXiRelationRessourcePartition>()) {}

void TServicePartition::DeclarerProxies() {
    if (Liste()->ProxyRecense(IServicePartition::IID)) return;
    EnregistrerProxy(IServicePartition::IID, NouveauProxyAuto<IServicePartition>(), 4);
}

// Partitions have no right of their own in the usage profile: a caller who only consults
// changes nothing here (a simulation runs as the server, which is no consultant).
void TServicePartition::Creer(const QString& ANom, TNumero<TXiRessource> ANumeroClasse,
                              TNumero<TXiPartition>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    auto* ressources = BaseOV()->ObjetRequis<TXiRessource>();
    TypePartition p;
    FPartitions->InitialiserArticle(&p);
    // The partition hangs from the class, so it is the class that must be modifiable; this is
    // checked before its record is read.
    VerifierArticleModifiable(ressources, ANumeroClasse);
    if (ressources->GetPointeurArticleExistant(ANumeroClasse)->Genre != TypeGenreRessource::Classe)
        LeverRefus<TResultatBaseContexteIncorrect>();
    p.Nom = ANom;
    p.NumeroClasse = ANumeroClasse;
    // Assigned only once the record is added: when the table refuses it, the caller's variable
    // keeps its former value.
    ANumeroCree = FPartitions->AjouterArticle(p);
    MettreAJourCouleursPartitions(ANumeroClasse);
}

Ref<IResultat> TServicePartition::CreerPourTableauClasse(const QString& ANom,
                                                         const TTableauNumeros<TXiRessource>& ATableauClasse,
                                                         O AOption) {
    return DansTransactionSiAnnulerSiErreur(AOption, [&] {
        Ref<IEditionResultatOperationTableau> collecteur;
        CreerResultatCreationTableauPartielle(false, collecteur);
        // The numbers in the array are classes, although the table given to the operation is that
        // of the partitions.
        return ExecuterOperationTableau(collecteur, FPartitions, ATableauClasse, AOption, [&](uint32_t c) {
            TNumero<TXiPartition> cree;
            Creer(ANom, c, cree);
        });
    });
}

// The search for a free name used to go on for as long as creations failed, for ever when
// they failed for another reason than the name (the target no class): the target is
// checked first, and the tries are bounded.
void TServicePartition::DupliquerPourLaClasse(TNumero<TXiPartition> ANumeroPartition,
                                              TNumero<TXiRessource> ANumeroClasse,
                                              TNumero<TXiPartition>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    auto* ressources = BaseOV()->ObjetRequis<TXiRessource>();
    if (ressources->GetPointeurArticleExistant(ANumeroClasse)->Genre != TypeGenreRessource::Classe)
        LeverRefus<TResultatBaseContexteIncorrect>();
    // Taken by value, because the loop below adds records to the very table this pointer leads
    // into.
    const TypePartition source = *FPartitions->GetPointeurArticleExistant(ANumeroPartition);
    ANumeroCree = 0;
    bool trouvee = false;
    // An unnamed source has one try only: a second would add digits to an empty name and make a
    // partition called "2".
    const int32_t essais = source.Nom.isEmpty() ? 1 : cEssaisNomPartition;
    // A named source always ends in a new partition. If the class already holds "LV" and "LV2",
    // tries 1 and 2 are passed over and try 3 creates "LV3"; the same happens when the target is
    // the source's own class.
    for (int32_t k = 1; k <= essais && !trouvee; ++k) {
        const QString nom = NomEssaiPartition(source.Nom, k);
        if (const uint32_t existante = FPartitions->ChercherPartition(ANumeroClasse, nom); existante != 0) {
            ANumeroCree = existante;
            // The class's unnamed partition receives the unnamed one's parts.
            trouvee = source.Nom.isEmpty();
            continue;
        }
        try {
            Creer(nom, ANumeroClasse, ANumeroCree);
            trouvee = true;
        } catch (const Exception&) {
            // This name is refused: the next one is tried.
        }
    }
    // Reached when every try was taken or refused, or when the single try of an unnamed source
    // failed. No part has been copied yet.
    if (!trouvee) LeverRefus<TResultatBaseCreationImpossible>();
    const auto service = Local<IServiceRessource>();
    for (const uint32_t partie : FMembres->ListerRessourcesDePartition(ANumeroPartition)) {
        TNumero<TXiRessource> copie;
        service->Dupliquer(partie, ANumeroCree, copie);
    }
}

void TServicePartition::ModifierNom(TNumero<TXiPartition> ANumeroPartition, const QString& ANom) {
    ExigerAppelantNonConsultant(Appelant());
    // The record is copied, changed and written back whole, so the fields other than the name keep
    // their values.
    TypePartition p = *FPartitions->GetPointeurArticleExistant(ANumeroPartition);
    p.Nom = ANom;
    FPartitions->ModifierArticle(ANumeroPartition, p);
    MettreAJourCouleursPartitions(p.NumeroClasse);
}

Ref<IResultat> TServicePartition::ModifierNomPourTableauClasses(
    const TTableauNumeros<TXiRessource>& ATableauClasse, const QString& AAncienNom,
    const QString& ANouveauNom, O AOption) {
    return DansTransactionSiAnnulerSiErreur(AOption, [&] {
        Ref<IEditionResultatOperationTableau> collecteur;
        CreerResultatModificationTableauPartielle(false, collecteur);
        return ExecuterOperationTableau(collecteur, FPartitions, ATableauClasse, AOption, [&](uint32_t c) {
            // Each class has its own partition of the old name, hence a search per class; 0 means
            // there is none, and the refusal raised then concerns that class's step.
            const uint32_t p = FPartitions->ChercherPartition(c, AAncienNom);
            if (p == 0) LeverRefus<TResultatBaseArticleInexistant>();
            ModifierNom(p, ANouveauNom);
        });
    });
}

void TServicePartition::Supprimer(TNumero<TXiPartition> ANumeroPartition, bool ASurSuppressionPromotion) {
    ExigerAppelantNonConsultant(Appelant());
    // A copy, since the name and the class are still needed after the parts, and perhaps the
    // record itself, are gone.
    const TypePartition p = *FPartitions->GetPointeurArticleExistant(ANumeroPartition);
    DansTransaction([&] {
        TCardinalDynArray parties;
        // The numbers are gathered first: deleting the parts changes the links they are listed
        // from.
        for (const uint32_t r : FMembres->ListerRessourcesDePartition(ANumeroPartition)) parties.append(r);
        if (!parties.isEmpty())
            Local<IServiceRessource>()->SupprimerTableau(parties,
                                                         TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        // "A" is deleted whatever the flag; the unnamed partition goes only when the flag is true.
        // The parts go first because they are found through this partition.
        if (ASurSuppressionPromotion || !p.Nom.isEmpty()) FPartitions->SupprimerArticle(ANumeroPartition);
        MettreAJourCouleursPartitions(p.NumeroClasse);
    });
}

Ref<IResultat> TServicePartition::SupprimerTableau(const TTableauNumeros<TXiPartition>& ATableauPartitions,
                                                   bool ASurSuppressionPromotion, O AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // Each partition goes in the transaction that Supprimer opens for it.
    return ExecuterOperationTableau(collecteur, FPartitions, ATableauPartitions, AOption,
                                    [&](uint32_t n) { Supprimer(n, ASurSuppressionPromotion); });
}

}  // namespace orv
