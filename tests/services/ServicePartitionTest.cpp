// The partition, option and TD services on a generated planning in service.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Partition.h"
#include "services/resources/ServicePartition.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;
// With this option one failing element makes the whole table call throw. With the next one the
// call returns an IResultat and the other elements are still handled.
constexpr auto cToutOuRien = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
constexpr auto cChacunSeul = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

// The helpers create through the services, not by writing to the tables, so a refusal by a service
// leaves the helper as an exception. Some tests below rely on that and wrap a helper call in
// MessageRefus.
class ServicePartitionTest : public testing::Test {
protected:
    uint32_t Classe(const QString& ANom) {
        TNumero<TXiRessource> n;
        ServiceDeLaBaseRequis<IServiceClasse>(*S.Liste())->Creer(ANom, ANom, 20, n);
        return n;
    }
    uint32_t Partition(const QString& ANom, uint32_t AClasse) {
        TNumero<TXiPartition> n;
        Partitions->Creer(ANom, AClasse, n);
        return n;
    }
    uint32_t Option(const QString& ANom, uint32_t APartition) {
        TNumero<TXiRessource> n;
        Options->Creer(ANom, ANom, APartition, 10, n);
        return n;
    }
    uint32_t TD(const QString& ANom, uint32_t APartition) {
        TNumero<TXiRessource> n;
        TDs->Creer(ANom, ANom, APartition, true, 10, n);
        return n;
    }
    // The names of the parts of the partition, sorted.
    QStringList Parties(uint32_t APartition) {
        // The parts are sorted so that no test depends on the order of the relation table: Latin
        // is created before Grec below, yet the expected list is Grec, Latin.
        QStringList noms;
        for (const uint32_t n : Membres->ListerRessourcesDePartition(APartition))
            noms << Ressources->GetPointeurArticleExistant(n)->Nom;
        noms.sort();
        return noms;
    }
    const TypePartition& Lue(uint32_t n) { return *Table->GetPointeurArticleExistant(n); }

    // S must stay the first member. The initialisers below run in declaration order and take their
    // services and tables from it.
    test::TPlanningServicesCours S;
    Ref<IServicePartition> Partitions = ServiceDeLaBaseRequis<IServicePartition>(*S.Liste());
    Ref<IServiceOption> Options = ServiceDeLaBaseRequis<IServiceOption>(*S.Liste());
    Ref<IServiceTD> TDs = ServiceDeLaBaseRequis<IServiceTD>(*S.Liste());
    // The tables are read directly to check what a service has really stored, whatever the service
    // itself reports.
    TXiPartition* Table = S.Base().ObjetRequis<TXiPartition>();
    TXiRelationRessourcePartition* Membres = S.Base().ObjetRequis<TXiRelationRessourcePartition>();
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
};

// Trial 1 leaves the name as it is. Later trials append their number, and at 30 characters the
// digits overwrite the end so that the length stays 30: trial 2 keeps 29 characters, trial 12
// keeps 28.
TEST(NomEssaiPartition, DigitsFollowTheNameOrReplaceTheEndOfALongOne) {
    const QString long30 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"_qs;
    struct Cas {
        QString Nom;
        int32_t Essai;
        QString Attendu;
    };
    for (const Cas& c : {Cas{u"N"_qs, 1, u"N"_qs}, Cas{u"N"_qs, 3, u"N3"_qs}, Cas{long30, 1, long30},
                         Cas{long30, 2, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012"_qs + u"2"_qs},
                         Cas{long30, 12, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01"_qs + u"12"_qs}})
        EXPECT_EQ(NomEssaiPartition(c.Nom, c.Essai), c.Attendu) << c.Nom.toStdString() << c.Essai;
}

TEST_F(ServicePartitionTest, ACopyTakesTheFirstFreeNameAndItsParts) {
    const uint32_t source = Classe(u"L1"_qs), cible = Classe(u"L2"_qs);
    const QString long30 = u"Langues vivantes étrangères LV"_qs;
    // The expected name below is built with left(29), which only fits a name of exactly 30 QChars.
    // The accented letters must therefore count as one each.
    ASSERT_EQ(long30.size(), 30);
    const uint32_t n = Partition(u"N"_qs, source), longue = Partition(long30, source);
    TD(u"Anglais"_qs, n);
    TD(u"Espagnol"_qs, longue);
    // N and N2 are both taken in the target class, so the copy has to go on to the third trial.
    // The long name is taken once, which forces its second trial.
    Partition(u"N"_qs, cible);
    Partition(u"N2"_qs, cible);
    Partition(long30, cible);

    TNumero<TXiPartition> copie;
    Partitions->DupliquerPourLaClasse(n, cible, copie);
    EXPECT_EQ(Lue(copie).Nom, u"N3"_qs);
    EXPECT_EQ(Lue(copie).NumeroClasse, cible);
    EXPECT_EQ(Parties(copie), QStringList{u"Anglais"_qs});
    // The same variable receives the second copy's number, so the checks on the first copy have to
    // come before this call.
    Partitions->DupliquerPourLaClasse(longue, cible, copie);
    EXPECT_EQ(Lue(copie).Nom, long30.left(29) + u"2"_qs);
    EXPECT_EQ(Parties(copie), QStringList{u"Espagnol"_qs});
    // The class's partitions are recoloured: the unnamed one yellow, those with parts in turn.
    EXPECT_EQ(Lue(Table->ChercherPartition(cible, {})).CouleurParties, TColor(0xFFFF));
}

TEST_F(ServicePartitionTest, TheUnnamedPartitionIsReusedAndKeptWhenEmptied) {
    const uint32_t source = Classe(u"M1"_qs), cible = Classe(u"M2"_qs);
    // Each new class has its unnamed partition.
    const uint32_t sansNomSource = Table->ChercherPartition(source, {});
    const uint32_t sansNomCible = Table->ChercherPartition(cible, {});
    // A search that finds nothing gives 0. The assertions are fatal because everything after them
    // works on these two numbers.
    ASSERT_NE(sansNomSource, 0u);
    ASSERT_NE(sansNomCible, 0u);
    Option(u"Latin"_qs, sansNomSource);
    Option(u"Grec"_qs, sansNomSource);
    TNumero<TXiPartition> copie;
    Partitions->DupliquerPourLaClasse(sansNomSource, cible, copie);
    // No partition is added here: the number handed back is that of the unnamed partition the
    // target class already had, and the parts are copied into it.
    EXPECT_EQ(copie, sansNomCible);
    EXPECT_EQ(Parties(sansNomCible), (QStringList{u"Grec"_qs, u"Latin"_qs}));

    // Deleting it alone empties it; with its class it goes.
    const int32_t ressources = Ressources->NombreArticles();
    Partitions->Supprimer(sansNomCible, false);
    EXPECT_TRUE(Table->ArticleExiste(sansNomCible));
    EXPECT_TRUE(Parties(sansNomCible).isEmpty());
    // Only the two copied options disappear. The Latin and Grec of the source class are still
    // counted.
    EXPECT_EQ(Ressources->NombreArticles(), ressources - 2);
    // The flag is now true, for a deletion along with the class, so the same partition that
    // survived the previous call is removed.
    Partitions->SupprimerTableau({sansNomCible}, true, cToutOuRien);
    EXPECT_FALSE(Table->ArticleExiste(sansNomCible));
    // A named one goes with its parts.
    const uint32_t nommee = Partition(u"Sport"_qs, source);
    TD(u"Judo"_qs, nommee);
    Partitions->Supprimer(nommee, false);
    EXPECT_FALSE(Table->ArticleExiste(nommee));
}

// The resource service's duplication and deletion of a class run through this service.
TEST_F(ServicePartitionTest, AClassCopyTakesItsPartitionsAndAClassDeletionTakesThemAway) {
    const uint32_t source = Classe(u"R1"_qs);
    TD(u"Chant"_qs, Partition(u"Musique"_qs, source));
    const Ref<IServiceRessource> ressources = ServiceDeLaBaseRequis<IServiceRessource>(*S.Liste());
    TNumero<TXiRessource> copie;
    ressources->Dupliquer(source, 0, copie);
    ASSERT_NE(copie, 0u);
    // Dupliquer reports only the new class's number, so its partition is found by name. The number
    // is kept for the check after the deletion.
    const uint32_t musique = Table->ChercherPartition(copie, u"Musique"_qs);
    ASSERT_NE(musique, 0u);
    EXPECT_EQ(Parties(musique), QStringList{u"Chant"_qs});

    ressources->Supprimer(copie);
    EXPECT_FALSE(Table->ArticleExiste(musique));
    EXPECT_TRUE(Table->GetPartitionsDeClasse(copie).empty());
}

TEST_F(ServicePartitionTest, ACopyIntoWhatIsNoClassIsRefusedAtOnce) {
    const uint32_t classe = Classe(u"P1"_qs);
    const uint32_t p = Partition(u"Groupes"_qs, classe);
    const uint32_t td = TD(u"G1"_qs, p);
    const int32_t avant = Table->NombreArticles();
    TNumero<TXiPartition> copie;
    // td is the number of an existing resource that is not a class, so the refusal concerns its
    // kind. Number 0 below matches no article and raises a different exception.
    EXPECT_EQ(MessageRefus([&] { Partitions->DupliquerPourLaClasse(p, td, copie); }),
              u"Contexte d'appel incorrect"_qs);
    EXPECT_EQ(MessageRefus([&] { Partition(u"X"_qs, td); }), u"Contexte d'appel incorrect"_qs);
    EXPECT_THROW(Partitions->DupliquerPourLaClasse(p, 0, copie), EExceptionArticleInexistant);
    // One count covers the three refused calls: none of them may leave a partition behind.
    EXPECT_EQ(Table->NombreArticles(), avant);
}

TEST_F(ServicePartitionTest, RenamingOverClassesReportsTheClassesWithoutTheName) {
    const uint32_t a = Classe(u"R1"_qs), b = Classe(u"R2"_qs);
    const uint32_t pa = Partition(u"Langues"_qs, a);
    // Class b has no partition of that name, so its element fails while the one in class a is
    // still renamed.
    const Ref<IResultat> res =
        Partitions->ModifierNomPourTableauClasses({a, b}, u"Langues"_qs, u"LV"_qs, cChacunSeul);
    ASSERT_TRUE(res);
    EXPECT_EQ(Lue(pa).Nom, u"LV"_qs);
    // All or nothing: nothing is renamed back.
    EXPECT_THROW(Partitions->ModifierNomPourTableauClasses({a, b}, u"LV"_qs, u"L"_qs, cToutOuRien),
                 Exception);
    // Class a does have a partition LV that could become L, but the failure for b leaves it at LV.
    EXPECT_EQ(Lue(pa).Nom, u"LV"_qs);
}

TEST_F(ServicePartitionTest, CreationInEachPartitionIsAllOrNothingUnderAnnulerSiErreur) {
    const uint32_t classe = Classe(u"Q1"_qs);
    const uint32_t p1 = Partition(u"A"_qs, classe), p2 = Partition(u"B"_qs, classe),
                   p3 = Partition(u"C"_qs, classe);
    // A part of the same name and code in the second partition refuses the second creation.
    Option(u"Chant"_qs, p2);
    TD(u"Chant"_qs, p2);
    // The second pass runs on what the first one left: options named Chant already stand in p1 and
    // p3, and the TDs of the same name are still accepted there.
    for (const bool td : {false, true}) {
        SCOPED_TRACE(td);
        // The count is taken anew in each pass, since the previous pass has added two resources.
        const int32_t avant = Ressources->NombreArticles();
        // The list starts with a stray number. The size of 2 checked below shows that the call
        // replaces the content; appending would give 3.
        TTableauNumeros<TXiRessource> crees{12345};
        const auto creer = [&](TypeOptionOperationTableau AOption) {
            return td ? TDs->CreerPourTableauPartition(u"Chant"_qs, u"Chant"_qs, {p1, p2, p3}, true, 5,
                                                       AOption, crees)
                      : Options->CreerPourTableauPartition(u"Chant"_qs, u"Chant"_qs, {p1, p2, p3}, 5, AOption,
                                                           crees);
        };
        EXPECT_THROW(creer(cToutOuRien), Exception);
        // The creation in p1 has no conflict, yet nothing may remain of it once p2 has failed.
        EXPECT_EQ(Ressources->NombreArticles(), avant);
        const Ref<IResultat> res = creer(cChacunSeul);
        ASSERT_TRUE(res);
        ASSERT_EQ(crees.size(), 2);
        EXPECT_EQ(Membres->GetPartitionDeRessource(crees[0]), p1);
        // The refused p2 leaves no gap in the list, so the second number belongs to p3. The fatal
        // size check above protects both index accesses.
        EXPECT_EQ(Membres->GetPartitionDeRessource(crees[1]), p3);
        EXPECT_EQ(Ressources->GetPointeurArticleExistant(crees[1])->Genre,
                  td ? TypeGenreRessource::TD : TypeGenreRessource::Option);
        EXPECT_EQ(Ressources->NombreArticles(), avant + 2);
    }
}

TEST_F(ServicePartitionTest, OnlyATDGroupIsOutsideTeachingAndAConsultantChangesNothing) {
    const uint32_t classe = Classe(u"H1"_qs);
    const uint32_t td = TD(u"Tutorat"_qs, Partition(u"Suivi"_qs, classe));
    TDs->ModifierHorsEnseignement(td, true);
    EXPECT_TRUE(Ressources->GetPointeurArticleExistant(td)->HorsEnseignement);
    EXPECT_EQ(MessageRefus([&] { TDs->ModifierHorsEnseignement(classe, true); }),
              u"Contexte d'appel incorrect"_qs);
    // The class comes first in the list and is refused, yet td after it still goes from true to
    // false.
    const Ref<IResultat> res = TDs->ModifierHorsEnseignementTableau({classe, td}, false, cChacunSeul);
    ASSERT_TRUE(res);
    EXPECT_FALSE(Ressources->GetPointeurArticleExistant(td)->HorsEnseignement);

    test::TBaseUtilisateursEssai utilisateurs;
    // This has to follow the preparation: from here on, creations, changes and deletions are
    // refused.
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { TDs->ModifierHorsEnseignement(td, true); }), u"Droits insuffisants"_qs);
    EXPECT_EQ(MessageRefus([&] { Partition(u"Autre"_qs, classe); }), u"Droits insuffisants"_qs);
    // The table can still be searched directly, because the refusals come from the services.
    const uint32_t p = Table->ChercherPartition(classe, u"Suivi"_qs);
    EXPECT_EQ(MessageRefus([&] { Partitions->Supprimer(p, false); }), u"Droits insuffisants"_qs);
    EXPECT_TRUE(Table->ArticleExiste(p));
}

}  // namespace
}  // namespace orv
