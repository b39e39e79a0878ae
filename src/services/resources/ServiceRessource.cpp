/*
 * Creates, duplicates, numbers and deletes resources, all through the shared resource table
 * FRessources. CreerRessource and Supprimer open a transaction around InsererRessource and
 * SupprimerRessource, which do the checks and the writes. The kind of a resource decides which
 * right is asked, which fields are filled and which steps of the creation, duplication and
 * deletion tables run. Dupliquer and CreationAutomatiqueTDOptions both create through
 * CreerRessource, so its checks apply to them too. Refusals are raised as exceptions; the array
 * operations gather them per element in a collector.
 */
#include "services/resources/ServiceRessource.h"

#include <algorithm>
#include <set>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/model/DocumentJoint.h"
#include "services/frame/MotDePasseGenere.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

// The copy names of Dupliquer and the names of CreationAutomatiqueTDOptions.
constexpr int32_t cTailleMaxNomRessource = 30;
// Given to the name generator as its limit on attempts, so that the search for a free name in
// Dupliquer ends.
constexpr int32_t cEssaisNomCopie = 100;
// A class's code and the code model together stay below this length.
constexpr int32_t cTailleCodeAutomatique = 16;

// TD groups and options are the kinds that live inside a partition of a class: creation refuses
// them without one, they take the calendar of that class, and their deletion recolours it.
bool EstPartie(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::TD || AGenre == TypeGenreRessource::Option;
}

}  // namespace

TServiceRessource::TServiceRessource(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                     TBaseXiOV* ABaseOV)
    : TServiceDonnee(AListe, ANetBase, ABaseOV), FRessources(ABaseOV->ObjetRequis<TXiRessource>()) {}

TServiceRessource::~TServiceRessource() = default;

TXiClientServeur_* TServiceRessource::RessourcesXi() const {
    return FRessources;
}

// ---- Kinds, rights, creation and deletion

void TServiceRessource::DeclarerProxies() {
    // A repeated call finds the interface already in the list and leaves without building a second
    // proxy.
    if (Liste()->ProxyRecense(IServiceRessource::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceRessource>();
    // Modifier's record travels as a whole row of the table, its references as idents.
    DeclarerSerialisateurArticle(proxy.get(), u"Modifier", u"ARessource", FRessources);
    EnregistrerProxy(IServiceRessource::IID, proxy, 4);
}

// The existence check comes first because the right depends on the kind stored in the row. The
// record is returned as a copy: changes to it reach the table only when the caller writes it back.
TypeRessource TServiceRessource::LireRessourceModifiable(uint32_t ANumeroRessource) {
    VerifierArticleModifiable(FRessources, ANumeroRessource);
    TypeRessource r = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
    ExigerDroitGenre(r.Genre, TypeActionRessource::Modification);
    return r;
}

// Returns the number of the resource with the same kind, name, first name, code and partition, or
// 0 when there is none. The partition is part of the identity, so two TD groups may share name and
// code if they belong to different partitions.
uint32_t TServiceRessource::ChercherIdentite(TypeGenreRessource AGenre, const QString& ANom,
                                             const QString& APrenom, const QString& ACode,
                                             uint32_t APartition) const {
    // By the table's (genre, name, first name, code) key: a scan of the genre made each
    // creation of a long import cost as much as the teachers already there.
    using TIndexIdentites = TIndexComparaison<TypeRessource, TXiRessource_Base::TCleGenreNomPrenomCode>;
    TIndexIdentites* index = nullptr;
    // The index is one of the hooks on the table and is recognised by its type; the loop stops at
    // the first match.
    for (int32_t i = 0; i < FRessources->NombreHooks() && !index; ++i)
        index = dynamic_cast<TIndexIdentites*>(FRessources->Hook(i));
    TypeRessource cle;
    cle.Genre = AGenre;
    cle.Nom = ANom;
    cle.Prenom = APrenom;
    cle.Code = ACode;
    std::vector<uint32_t> homonymes;
    // Without the index, all the resources of the kind are listed instead: slower, but with the
    // same result thanks to the comparison below.
    if (index)
        homonymes = index->ListeNumerosCle(cle);
    else
        FRessources->ListerRessourcesDeGenre(AGenre, homonymes);
    // The lowest number first, as the scan of the genre found it.
    std::sort(homonymes.begin(), homonymes.end());
    auto* appartenances = BaseOV()->Objet<TXiRelationRessourcePartition>();
    for (const uint32_t n : homonymes) {
        const TypeRessource& r = *FRessources->GetPointeurArticleExistant(n);
        // Needed for the list by kind, which has not been filtered on name, first name or code.
        if (r.Nom != ANom || r.Prenom != APrenom || r.Code != ACode) continue;
        // A resource without a partition, or a base without the membership table, counts as
        // partition 0, the value callers pass for a resource outside any partition.
        const uint32_t partition = appartenances ? appartenances->GetPartitionDeRessource(n) : 0;
        if (partition == APartition) return n;
    }
    return 0;
}

// Compares the name alone, exactly, whatever the kind or code: a TD group and an option of one
// partition block each other's names here. Without the membership table no name is taken.
bool TServiceRessource::NomPrisDansPartition(uint32_t APartition, const QString& ANom) const {
    auto* appartenances = BaseOV()->Objet<TXiRelationRessourcePartition>();
    if (!appartenances) return false;
    for (const uint32_t n : appartenances->ListerRessourcesDePartition(APartition))
        if (FRessources->GetPointeurArticleExistant(n)->Nom == ANom) return true;
    return false;
}

void TServiceRessource::ExecuterEtapes(const TTableEtapesRessource& AEtapes, uint32_t ARessource,
                                       uint32_t AReference) {
    // A copy taken before the first step: every step receives the record as it stood then, even if
    // an earlier step has changed the row. A step that needs the current values must read them
    // again.
    const TypeRessource record = *FRessources->GetPointeurArticleExistant(ARessource);
    // Steps run in table order, and an entry without a function or not meant for this kind is
    // skipped. The meaning of AReference depends on the table: 1 or 0 for the TD relations on
    // creation, the source on duplication, the class or 0 on deletion.
    for (const TypeEtapeRessource& etape : AEtapes)
        if (etape.Executer && etape.Genres.Contient(record.Genre))
            etape.Executer(*this, ARessource, record, AReference);
}

void TServiceRessource::CreerRessource(TypeGenreRessource AGenre, const QString& ACode, const QString& ANom,
                                       const QString& APrenom, TNumero<TXiPartition> ANumeroPartition,
                                       bool ACreerRelationsTDs, uint32_t AEffectif, int32_t AApportAnnuel,
                                       TNumero<TXiRessource>& ANumeroCree) {
    DansTransaction([&] {
        InsererRessource(AGenre, ACode, ANom, APrenom, ANumeroPartition, ACreerRelationsTDs, AEffectif,
                         AApportAnnuel, ANumeroCree.Valeur);
    });
}

void TServiceRessource::InsererRessource(TypeGenreRessource AGenre, const QString& ACode, const QString& ANom,
                                         const QString& APrenom, uint32_t ANumeroPartition,
                                         bool ACreerRelationsTDs, uint32_t AEffectif, int32_t AApportAnnuel,
                                         uint32_t& ANumeroCree) {
    // The checks, up to the search for a namesake, all precede the first write. The caller must
    // supply the transaction, since the row, its membership and the steps are separate writes.
    if (ANom.isEmpty()) LeverRefus<TResultatBaseCreationImpossible>();
    ExigerDroitGenre(AGenre, TypeActionRessource::Creation);
    if (EstPartie(AGenre) && ANumeroPartition == 0) LeverRefus<TResultatBaseCreationImpossible>();
    TypePartition partition;
    auto* partitions = BaseOV()->Objet<TXiPartition>();
    if (ANumeroPartition != 0) {
        if (!partitions) LeverRefus<TResultatBaseContexteIncorrect>();
        partition = *partitions->GetPointeurArticleExistant(ANumeroPartition);
    }
    if (ChercherIdentite(AGenre, ANom, APrenom, ACode, ANumeroPartition) != 0)
        LeverRefus<TResultatBaseCreationImpossible>();

    TypeRessource r;
    FRessources->InitialiserArticleDeGenre(r, AGenre);
    // The headcount passed in is kept for classes and rooms only; for other kinds the initial
    // value stays.
    if (AGenre == TypeGenreRessource::Classe || AGenre == TypeGenreRessource::Salle)
        r.EffectifSaisi = int32_t(AEffectif);
    const auto* configuration = BaseOV()->Objet<TParametresConfiguration>();
    // The annual service is stored only for a teacher and only with the apprenticeship mode off; a
    // missing configuration object counts as off.
    if (AGenre == TypeGenreRessource::Professeur && !(configuration && configuration->ActivationCFA()))
        r.QuotiteService = AApportAnnuel;
    r.Code = ACode;
    r.Nom = ANom;
    r.Prenom = APrenom;
    if (AGenre == TypeGenreRessource::Classe || EstPartie(AGenre)) {
        // A part follows the calendar of the class that owns its partition; a class starts with
        // the default calendar.
        if (EstPartie(AGenre) && ANumeroPartition != 0)
            r.NumeroCalendrier =
                FRessources->GetPointeurArticleExistant(partition.NumeroClasse)->NumeroCalendrier;
        else if (auto* calendriers = BaseOV()->Objet<TXiCalendrier>())
            r.NumeroCalendrier = calendriers->GetCalendrierParDefaut();
    }
    // Only teachers get a login and password here: the login is a free one proposed from the name,
    // the password is generated with the length set for the base.
    if (AGenre == TypeGenreRessource::Professeur) {
        r.IdentifiantConnexion = FRessources->ProposerNomLibre(ANom);
        r.MotDePasse = MotDePasseGenere(LongueurMotDePasseGenere(*BaseOV()));
    }
    // The row comes first because the membership and the creation steps below refer to its number.
    ANumeroCree = FRessources->AjouterArticle(r);

    if (ANumeroPartition != 0) {
        TypeRelationRessourcePartition appartenance;
        auto* appartenances = BaseOV()->ObjetRequis<TXiRelationRessourcePartition>();
        appartenances->InitialiserArticle(&appartenance);
        appartenance.NumeroRessource = ANumeroCree;
        appartenance.NumeroPartition = ANumeroPartition;
        appartenances->AjouterArticle(appartenance);
    }
    ExecuterEtapes(EtapesCreation(), ANumeroCree, ACreerRelationsTDs ? 1 : 0);
}

void TServiceRessource::Dupliquer(TNumero<TXiRessource> ANumeroRessource,
                                  TNumero<TXiPartition> ANumeroPartition,
                                  TNumero<TXiRessource>& ANumeroCree) {
    DansTransaction([&] {
        // Copied by value, because the creation below adds a row to the same table and the source
        // is still read after it.
        const TypeRessource source = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
        if (source.Genre != TypeGenreRessource::Classe && !EstPartie(source.Genre))
            LeverRefus<TResultatBaseContexteIncorrect>();
        ExigerDroitGenre(source.Genre, TypeActionRessource::Creation);
        ANumeroCree = 0;
        TNomCopie noms;
        noms.Init(source.Nom, {}, {}, cTailleMaxNomRessource, cEssaisNomCopie, false);
        // A class needs a new name from the start. A TD group or option first tries its own name,
        // which is free when the target is another partition, and moves to copy names only if that
        // fails.
        QString nom = source.Genre == TypeGenreRessource::Classe ? noms.ProchainNomDestination() : source.Nom;
        while (!nom.isEmpty()) {
            try {
                // Each attempt stands or falls alone.
                CreerRessource(source.Genre, source.Code, nom, source.Prenom, ANumeroPartition, true, 0, 0,
                               ANumeroCree);
                break;
            } catch (const std::bad_alloc&) {
                // Running out of memory says nothing about the name, so it ends the duplication
                // instead of leading to another attempt.
                throw;
            } catch (const Exception&) {
                // a name in use: the next copy name
                ANumeroCree = 0;
            }
            if (noms.NombreMaximalEssaiAtteint()) break;
            nom = noms.ProchainNomDestination();
        }
        // No free name: the steps below fail on the missing article and all is rolled back.
        Ref<IResultat> ignore;
        DupliquerDisponibilitesRessource(ANumeroRessource, ANumeroCree, ignore);
        // Read after the availabilities are copied, so that writing the whole row back keeps what
        // creation and that copy stored in it.
        TypeRessource copie = *FRessources->GetPointeurArticleExistant(ANumeroCree);
        copie.MaxHeuresJour = source.MaxHeuresJour;
        copie.MaxHeuresHebdo = source.MaxHeuresHebdo;
        copie.EffectifSaisi = source.EffectifSaisi;
        copie.HorsEnseignement = source.HorsEnseignement;
        // Replaces the calendar that creation took from the class or from the default.
        copie.NumeroCalendrier = source.NumeroCalendrier;
        copie.LiensSelonEleves = source.LiensSelonEleves;
        copie.Couleur = source.Couleur;
        FRessources->ModifierArticle(ANumeroCree, copie);
        ExecuterEtapes(EtapesDuplication(), ANumeroCree, ANumeroRessource);
        MettreAJourCouleursPartitions(ANumeroCree);
    });
}

namespace {

// The counter as the names write it: two digits below 10.
QString CompteurNom(int32_t ACompteur) {
    return ACompteur < 10 ? u"0"_qs + QString::number(ACompteur) : QString::number(ACompteur);
}

// The name of rank ACompteur from its model; empty when the model with "##" and a counter of
// three digits goes past the length of a name.
QString NomAutomatique(const QString& AModele, int32_t ACompteur, bool& ATropLong) {
    // The flag alone reports the excess: the name is still built and returned, so the caller must
    // test the flag before using it.
    ATropLong = false;
    const QString compteur = CompteurNom(ACompteur);
    if (AModele.contains(u"##"_qs)) {
        if (ACompteur >= 100 && AModele.size() + compteur.size() > cTailleMaxNomRessource) ATropLong = true;
        QString nom = AModele;
        // Replaces every "##" in the model: "TD ##" with counter 3 gives "TD 03".
        return nom.replace(u"##"_qs, compteur);
    }
    // Without "##" the counter goes in front with no separator: "TD" with counter 3 gives "03TD".
    if (ACompteur <= 9) return compteur + AModele;
    QString modele = AModele;
    // The model gives way, not the counter, which keeps the names distinct: 30 characters with
    // counter 12 are cut to 28, and the name is 30 long.
    if (modele.size() + compteur.size() > cTailleMaxNomRessource)
        modele.truncate(std::max<qsizetype>(0, cTailleMaxNomRessource - compteur.size()));
    return compteur + modele;
}

}  // namespace

Ref<IResultat> TServiceRessource::CreationAutomatiqueTDOptions(
    bool AAvecCodePromo, bool AAvecNomPromo, bool AAvecNomPartition, bool AHorsDecomptesHoraires,
    const QString& AModeLeCode, const QString& AModeLeNom, uint32_t ANombreACreer,
    const TTableauNumeros<TXiPartition>& ATableauPartitions, bool ACreerTD, int32_t ATailleMaxDiplEtPart,
    TypeOptionOperationTableau AOption, TTableauNumeros<TXiRessource>& ATableauResultat) {
    // A set, so the numbers handed back are in ascending order, without duplicates.
    std::set<uint32_t> crees;
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatCreationTableauPartielle(false, collecteur);
    collecteur->SetTable(FRessources);
    auto* partitions = BaseOV()->ObjetRequis<TXiPartition>();
    const auto couper = [&](const QString& ATexte) {
        // A negative limit means no cut; 0 leaves an empty text.
        return ATailleMaxDiplEtPart >= 0 ? ATexte.left(ATailleMaxDiplEtPart) : ATexte;
    };
    for (const uint32_t numeroPartition : ATableauPartitions) {
        try {
            const TypePartition p = *partitions->GetPointeurArticleExistant(numeroPartition);
            const TypeRessource c = *FRessources->GetPointeurArticleExistant(p.NumeroClasse);
            // Builds the model once per partition, for instance "6A " + "Anglais " + "Gr ##",
            // whose first name is "6A Anglais Gr 01". The partition's name goes in for TD groups
            // only.
            QString modeleNom;
            if (AAvecNomPromo) modeleNom += couper(c.Nom) + u' ';
            if (ACreerTD && AAvecNomPartition) modeleNom += couper(p.Nom) + u' ';
            modeleNom += AModeLeNom;
            QString modeleCode = AModeLeCode;
            if (AAvecCodePromo) {
                QString code = c.Code;
                if (code.size() + 1 + AModeLeCode.size() >= cTailleCodeAutomatique)
                    code.truncate(std::max<qsizetype>(0, cTailleCodeAutomatique - AModeLeCode.size()));
                modeleCode = code + u' ' + AModeLeCode;
            }
            // Restarts for each partition but runs on from one resource to the next, even after a
            // failure. With 01 and 03 taken and two to create, the names are 02 and 04.
            int32_t compteur = 0;
            for (uint32_t i = 0; i < ANombreACreer; ++i) {
                QString nom;
                bool tropLong = false;
                do {
                    ++compteur;
                    nom = NomAutomatique(modeleNom, compteur, tropLong);
                    // Raised outside the inner try, so it ends the work on this partition: a
                    // higher counter would be no shorter.
                    if (tropLong) LeverRefus<TResultatBaseCreationImpossible>();
                } while (NomPrisDansPartition(numeroPartition, nom));
                if (nom.isEmpty()) LeverRefus<TResultatBaseCreationImpossible>();
                // The code takes the counter of the chosen name, so both carry the same number;
                // without "##" all the codes are alike.
                QString code = modeleCode;
                code.replace(u"##"_qs, CompteurNom(compteur));
                TNumero<TXiRessource> cree;
                // Each resource has its own try: a failure is recorded and the next one is still
                // attempted.
                try {
                    if (ACreerTD) {
                        CreerRessource(TypeGenreRessource::TD, code, nom, {}, numeroPartition, true, 0, 0,
                                       cree);
                        // Through the TD service, so that a user who may create TDs but not
                        // modify them gets this element refused.
                        if (AHorsDecomptesHoraires) Local<IServiceTD>()->ModifierHorsEnseignement(cree, true);
                    } else {
                        CreerRessource(TypeGenreRessource::Option, code, nom, {}, numeroPartition, false, 0,
                                       0, cree);
                    }
                    crees.insert(cree);
                    collecteur->AjouterSucces();
                } catch (const Exception& e) {
                    // The collector's own refusal must stop the whole operation, so it is raised
                    // again here and by the outer handler instead of being recorded as one more
                    // failed element.
                    if (EstRefusDuCollecteur(e, collecteur.get())) throw;
                    collecteur->AjouterExceptionArticle(e, cree, AOption);
                }
            }
        } catch (const Exception& e) {
            if (EstRefusDuCollecteur(e, collecteur.get())) throw;
            // A failure while naming ends this partition's loop; it names no resource.
            collecteur->AjouterExceptionArticle(e, 0, AOption);
        }
    }
    ATableauResultat.clear();
    for (const uint32_t n : crees) ATableauResultat.append(n);
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

void TServiceRessource::Supprimer(TNumero<TXiRessource> ANumeroRessource) {
    // Nothing to delete is not an error: 0 or a missing number returns before any right is asked,
    // so a number listed twice in SupprimerTableau raises nothing here the second time.
    if (ANumeroRessource == 0 || !FRessources->ArticleExiste(ANumeroRessource)) return;
    try {
        DansTransaction([&] { SupprimerRessource(ANumeroRessource); });
    } catch (EResultat& e) {
        // Whatever refused on the way, the client reads that the deletion failed.
        if (!dynamic_cast<TResultatBaseSuppressionImpossible*>(
                dynamic_cast<TObjetInterfacable*>(e.GetResultat().get())))
            e.AjouterResultatParent(NouveauResultat<TResultatBaseSuppressionImpossible>());
        throw;
    }
}

void TServiceRessource::SupprimerRessource(uint32_t ANumeroRessource) {
    VerifierArticleSupprimable(FRessources, ANumeroRessource);
    const TypeRessource r = *FRessources->GetPointeurArticleExistant(ANumeroRessource);
    ExigerDroitGenre(r.Genre, TypeActionRessource::Suppression);
    // The class is looked up before the steps run, while the membership is still there; it stays 0
    // for the other kinds.
    uint32_t classe = 0;
    if (EstPartie(r.Genre))
        if (auto* appartenances = BaseOV()->Objet<TXiRelationRessourcePartition>())
            classe = appartenances->GetClasseDePartie(ANumeroRessource);

    std::vector<uint32_t> relations;
    if (auto* relationsCours = BaseOV()->Objet<TXiRelationCours>())
        relationsCours->ListerRelationsDeRessource(ANumeroRessource, relations);
    auto* sallesInitiales = BaseOV()->Objet<TXiRelationDemandeReservationSalleInitiale>();
    // A single course relation, or a reservation request that has this resource as its initial
    // room, is enough to refuse the deletion.
    if (!relations.empty() ||
        (sallesInitiales && !sallesInitiales->GetDemandesDeSalle(ANumeroRessource).empty()))
        LeverRefus<TResultatBaseSuppressionImpossible>();

    // The steps come before the row is removed, because ExecuterEtapes reads the record from the
    // table.
    ExecuterEtapes(EtapesSuppression(), ANumeroRessource, classe);
    FRessources->SupprimerArticle(ANumeroRessource);
    // Done last, so that the colours are worked out without the deleted part.
    if (classe != 0) MettreAJourCouleursPartitions(classe);
}

Ref<IResultat> TServiceRessource::SupprimerTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                   TypeOptionOperationTableau AOption) {
    // Each element goes through Supprimer and so has its own transaction and its own refusal.
    return OperationTableau(TypeOperationTableau::Suppression, ATableauRessources, AOption,
                            [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
