// Links of resources: between two resources (one direction per link), to subjects, to
// degrees, hourly costs by cohort and the staff in charge of rooms, with the references
// that keep what they name.
#include <gtest/gtest.h>

#include "model/planning/RelationsRessource.h"
#include "support/BaseReferences.h"
#include "support/FabriqueRessources.h"

using namespace orv;

namespace {

using Genre = TypeGenreRessource;

// Adds a copy of the record (AjouterArticle writes the ident into it).
template <class X, class T>
uint32_t Ajouter(X* ATable, T ARecord) {
    // Taking the record by value lets the tests pass temporaries built in place, and the ident
    // written by AjouterArticle stays in the copy.
    return ATable->AjouterArticle(ARecord);
}

// GoogleTest gives each test a new base, where links are added between records made on the spot.
// The checks then cover three things: which pairs count as duplicates, which references may be 0,
// and in what order the lists come back.
class RelationsRessource : public ::testing::Test {
protected:
    uint32_t Ressource(Genre genre, const QString& nom) {
        return test::AjouterRessource(ressources, genre, nom);
    }
    // The direction runs from r1 to r2, and the reverse is a separate link. Without a tri argument
    // the link carries the value of an unsorted one.
    uint32_t Lien(Genre g1, uint32_t r1, Genre g2, uint32_t r2, int32_t tri = cValeurTriRessourceNonTriee) {
        TypeRelationRessources l;
        liens->InitialiserArticle(&l);
        l.GenreRessource1 = g1;
        l.NumeroRessource1 = r1;
        l.GenreRessource2 = g2;
        l.NumeroRessource2 = r2;
        l.ValeurTriRessource = tri;
        return liens->AjouterArticle(l);
    }

    // The link tables are named here; the tests also fetch the subjects, hourly costs and staff
    // that these links refer to. The member must precede the pointers below, which are initialised
    // from it.
    test::TBaseReferences b{{"TXiRelationRessources", "TXiRelationRessourceMatiere",
                             "TXiRelationProfesseurDiplome", "TXiRelationCoutProfesseur",
                             "TXiRelationLogisticienSalle"}};
    TXiRessource* ressources = b.Table<TXiRessource>();
    TXiRelationRessources* liens = b.Table<TXiRelationRessources>();
};

}  // namespace

TEST_F(RelationsRessource, APairIsLinkedOnceInEachDirectionAndFoundOnlyInTheDirectionStored) {
    const uint32_t classe = Ressource(Genre::Classe, "6A");
    const uint32_t td = Ressource(Genre::TD, "6A-1");
    const uint32_t descendant = Lien(Genre::Classe, classe, Genre::TD, td);
    // The same genres and numbers in the same order form a duplicate, which is refused when the
    // link is added.
    EXPECT_THROW(Lien(Genre::Classe, classe, Genre::TD, td), EExceptionCreationImpossible);

    EXPECT_EQ(liens->ChercherRelationEntre(classe, td), descendant);
    // No link runs this way yet, and the one just added does not answer for the reverse direction.
    EXPECT_EQ(liens->ChercherRelationEntre(td, classe), 0u);
    // The genres are part of the key: the same numbers under other genres are another link.
    EXPECT_EQ(liens->ChercherRelation(Genre::Classe, classe, Genre::Option, td), 0u);

    // Swapping the ends gives another key, so this is accepted where repeating the first link was
    // not.
    const uint32_t montant = Lien(Genre::TD, td, Genre::Classe, classe);
    EXPECT_NE(montant, descendant);
    EXPECT_EQ(liens->ChercherRelationEntre(td, classe), montant);
    // Only links that have the resource as their second end are listed, so each of the two
    // resources sees the one that arrives at it.
    EXPECT_EQ(liens->ListerRelationsVersRessource(td), std::vector<uint32_t>{descendant});
    EXPECT_EQ(liens->ListerRelationsVersRessource(classe), std::vector<uint32_t>{montant});
}

TEST_F(RelationsRessource, ANewLinkIsShownExtractedAndSortsBeforeEverySortedLink) {
    TypeRelationRessources neuf;
    liens->InitialiserArticle(&neuf);
    EXPECT_TRUE(neuf.EstVisualisable);
    EXPECT_TRUE(neuf.EstExtrait);
    // -2147483647 is one above the smallest int32_t. The four sort values all start there, so an
    // added link is unsorted on each of them.
    for (int32_t v : {neuf.ValeurTriRessource, neuf.ValeurTriRessource2, neuf.ValeurTriRessource3,
                      neuf.ValeurTriRessource4})
        EXPECT_EQ(v, -2147483647);

    const uint32_t groupe = Ressource(Genre::Groupe, "G");
    const uint32_t a = Ressource(Genre::Classe, "A"), z = Ressource(Genre::Classe, "Z");
    // Sorted first, and with the smallest real value but one; the unsorted one still comes first.
    const uint32_t trie = Lien(Genre::Groupe, groupe, Genre::Classe, a, -2147483647 + 1);
    // Added after the other link and pointing to Z instead of A, so neither the order of addition
    // nor the name can bring it to the front; only its sort value can, being one below
    // -2147483646.
    const uint32_t nonTrie = Lien(Genre::Groupe, groupe, Genre::Classe, z);

    // Only the genres are filled in: no resource number or sort value is given, yet both links,
    // Groupe to Classe, are expected from either key.
    TypeRelationRessources cle;
    cle.GenreRessource1 = Genre::Groupe;
    cle.GenreRessource2 = Genre::Classe;
    const std::vector<uint32_t> attendu{nonTrie, trie};
    EXPECT_EQ(liens->CleTri()->ListeNumerosCle(cle, 1), attendu);
    EXPECT_EQ(liens->CleGenresTri()->ListeNumerosCle(cle, 2), attendu);
}

TEST_F(RelationsRessource, LinkedResourcesNeedBothEndsAndStayWhileLinked) {
    const uint32_t classe = Ressource(Genre::Classe, "6A");
    const uint32_t salle = Ressource(Genre::Salle, "S1");
    // A link needs two existing resources, so 0 is refused at the second end and, on the next
    // line, at the first.
    EXPECT_THROW(Lien(Genre::Classe, classe, Genre::Salle, 0), EExceptionReferencementInvalide);
    EXPECT_THROW(Lien(Genre::Classe, 0, Genre::Salle, salle), EExceptionReferencementInvalide);
    const uint32_t lien = Lien(Genre::Classe, classe, Genre::Salle, salle);
    EXPECT_THROW(ressources->SupprimerArticle(salle), EExceptionReferencementArticleSurSuppression);
    // Once the link is gone nothing names the room any more, and the deletion that was refused
    // just before goes through.
    liens->SupprimerArticle(lien);
    EXPECT_NO_THROW(ressources->SupprimerArticle(salle));
}

TEST_F(RelationsRessource, SubjectsOfAResourceAreLinkedOnceWithAnOptionalPersonalisedSubject) {
    auto* matieres = b.Table<TXiMatiere>();
    auto* liensMatiere = b.Table<TXiRelationRessourceMatiere>();
    const uint32_t prof = Ressource(Genre::Professeur, "Durand");
    const uint32_t maths = test::AjouterMatiere(matieres, "Maths");
    const uint32_t physique = test::AjouterMatiere(matieres, "Physique");
    const uint32_t perso = test::AjouterMatiere(matieres, "Maths appliquées");
    // The genre is not set here: the initialiser already gives Professeur, which the expectation
    // confirms on each call. Exceptions leave the lambda, so the calls below can expect a refusal.
    auto lier = [&](uint32_t matiere, uint32_t matierePerso) {
        TypeRelationRessourceMatiere l;
        liensMatiere->InitialiserArticle(&l);
        EXPECT_EQ(l.GenreRessource, Genre::Professeur);
        l.NumeroRessource = prof;
        l.NumeroMatiere = matiere;
        l.NumeroMatierePerso = matierePerso;
        return liensMatiere->AjouterArticle(l);
    };

    EXPECT_THROW(lier(0, 0), EExceptionReferencementInvalide);
    // The personalised subject may be 0, as the next link shows, but a number that is given must
    // name an existing subject, and 99 names none.
    EXPECT_THROW(lier(physique, 99), EExceptionReferencementInvalide);
    const uint32_t lienPhysique = lier(physique, 0);
    const uint32_t lienMaths = lier(maths, perso);
    // Maths is already linked, with a personalised subject. Leaving that subject out does not make
    // this another link, because it takes no part in the uniqueness check.
    EXPECT_THROW(lier(maths, 0), EExceptionCreationImpossible);

    EXPECT_EQ(liensMatiere->ListerRelationsDeRessource(prof),
              (std::vector<uint32_t>{lienPhysique, lienMaths}));
    // Subjects follow the order of their links: Physique comes first because it was linked first,
    // although Maths was created before it.
    EXPECT_EQ(liensMatiere->ListerMatieresDeRessource(prof), (std::vector<uint32_t>{physique, maths}));
    EXPECT_EQ(liensMatiere->ListerRelationsDeMatiere(maths), std::vector<uint32_t>{lienMaths});
    // The search by subject looks only at the main subject. The personalised one is not found this
    // way, yet the link still keeps it from being deleted, as the next line shows.
    EXPECT_TRUE(liensMatiere->ListerRelationsDeMatiere(perso).empty());
    EXPECT_THROW(matieres->SupprimerArticle(perso), EExceptionReferencementArticleSurSuppression);
}

TEST_F(RelationsRessource, DegreesOfATeacherAreListedAscendingAndFilteredByTheGenreOfLiveResources) {
    auto* diplomes = b.Table<TXiRelationProfesseurDiplome>();
    const uint32_t prof = Ressource(Genre::Professeur, "Durand");
    const uint32_t c1 = Ressource(Genre::Classe, "L1"), c2 = Ressource(Genre::Classe, "L2");
    const uint32_t td = Ressource(Genre::TD, "L1-a");
    const uint32_t disparu = Ressource(Genre::Classe, "L3");
    uint32_t lienDisparu = 0;
    // Added in descending number: the lists come back ascending.
    for (uint32_t d : {disparu, td, c2, c1}) {
        // The leading 0 is the ident, filled in when the record is added.
        TypeRelationProfesseurDiplome l{0, prof, d};
        const uint32_t n = diplomes->AjouterArticle(l);
        // This link is kept aside because it is rewritten further down to name a missing resource.
        if (d == disparu) lienDisparu = n;
    }
    EXPECT_THROW(Ajouter(diplomes, TypeRelationProfesseurDiplome{0, prof, c1}), EExceptionCreationImpossible);
    // The order is that of the degree numbers: the class L1 was created first and linked last, and
    // still leads the list.
    EXPECT_EQ(diplomes->ListerDiplomesDeProfesseur(prof), (std::vector<uint32_t>{c1, c2, td, disparu}));

    // A link left naming a number that is no longer a resource (as an older base may hold).
    TypeRelationProfesseurDiplome l;
    diplomes->LireArticle(lienDisparu, l);
    l.NumeroDiplome = 999;
    // The write goes through the variant without checks because 999 names no resource. ASSERT
    // stops the test on failure: with the link intact, L3 would still be listed among the classes
    // below.
    ASSERT_TRUE(diplomes->ModifierArticleSansControle(lienDisparu, &l));
    // The genre is read from the linked resource, so a link to 999 has none to compare and is
    // passed over without an error.
    EXPECT_EQ(diplomes->RessourcesDuProfesseurParGenre(prof, Genre::Classe), (std::vector<uint32_t>{c1, c2}));
    EXPECT_EQ(diplomes->RessourcesDuProfesseurParGenre(prof, Genre::TD), std::vector<uint32_t>{td});
    EXPECT_TRUE(diplomes->RessourcesDuProfesseurParGenre(prof, Genre::Salle).empty());
}

TEST_F(RelationsRessource, ACostLinkMayNameNothingButATeacherHasOneCostPerCohort) {
    auto* couts = b.Table<TXiCoutHoraire>();
    auto* liensCout = b.Table<TXiRelationCoutProfesseur>();
    const uint32_t prof = Ressource(Genre::Professeur, "Durand");
    const uint32_t m1 = Ressource(Genre::Classe, "M1"), m2 = Ressource(Genre::Classe, "M2");
    TypeCoutHoraire cout;
    cout.Valeur = 42.5;
    const uint32_t tarif = couts->AjouterArticle(cout);

    // A record with no teacher, cohort or cost is accepted: in this table 0 means that nothing is
    // named.
    EXPECT_NE(Ajouter(liensCout, TypeRelationCoutProfesseur{}), 0u);
    const uint32_t l2 = Ajouter(liensCout, TypeRelationCoutProfesseur{0, prof, m2, tarif});
    const uint32_t l1 = Ajouter(liensCout, TypeRelationCoutProfesseur{0, prof, m1, 0});
    // The teacher and the cohort alone decide uniqueness: the existing link for M1 has no cost,
    // and offering one here does not make the pair new.
    EXPECT_THROW(Ajouter(liensCout, TypeRelationCoutProfesseur{0, prof, m1, tarif}),
                 EExceptionCreationImpossible);
    // Only a reference of 0 is exempt from the check; 77 names no hourly cost, so the link is
    // refused.
    EXPECT_THROW(Ajouter(liensCout, TypeRelationCoutProfesseur{0, prof, 0, 77}),
                 EExceptionReferencementInvalide);

    EXPECT_EQ(liensCout->ChercherRelation(prof, m2), l2);
    EXPECT_EQ(liensCout->ChercherRelation(m2, prof), 0u);
    // Relations come in the order of the cohorts, M1 before M2, although the link to M2 was added
    // first.
    EXPECT_EQ(liensCout->ListerRelationsDeProfesseur(prof), (std::vector<uint32_t>{l1, l2}));
    EXPECT_EQ(liensCout->ListerPromotionsDeProfesseur(prof), (std::vector<uint32_t>{m1, m2}));
    EXPECT_EQ(liensCout->ListerRelationsDePromotion(m2), std::vector<uint32_t>{l2});
    // The link to M2 is the one that names this cost, and it is enough to block the deletion.
    EXPECT_THROW(couts->SupprimerArticle(tarif), EExceptionReferencementArticleSurSuppression);
}

TEST_F(RelationsRessource, RoomsAndTheirLogisticiansAreFoundFromEitherSide) {
    auto* personnels = b.Table<TXiPersonnel>();
    auto* logisticiens = b.Table<TXiRelationLogisticienSalle>();
    auto membre = [&](const QString& nom) {
        TypePersonnel p;
        personnels->InitialiserArticle(&p);
        p.Nom = nom;
        return personnels->AjouterArticle(p);
    };
    const uint32_t martin = membre("Martin"), petit = membre("Petit");
    const uint32_t s1 = Ressource(Genre::Salle, "S1"), s2 = Ressource(Genre::Salle, "S2");
    // Petit and S2 are linked first, though both were created second, so the ascending lists
    // checked below cannot simply repeat the order of addition.
    const uint32_t lien = Ajouter(logisticiens, TypeRelationLogisticienSalle{0, petit, s2});
    Ajouter(logisticiens, TypeRelationLogisticienSalle{0, petit, s1});
    Ajouter(logisticiens, TypeRelationLogisticienSalle{0, martin, s2});
    EXPECT_THROW(Ajouter(logisticiens, TypeRelationLogisticienSalle{0, petit, s2}),
                 EExceptionCreationImpossible);
    // Unlike a cost link, this one must name someone: 0 is refused as the logistician.
    EXPECT_THROW(Ajouter(logisticiens, TypeRelationLogisticienSalle{0, 0, s2}),
                 EExceptionReferencementInvalide);

    EXPECT_EQ(logisticiens->ChercherRelation(petit, s2), lien);
    EXPECT_EQ(logisticiens->ListerSallesDeLogisticien(petit), (std::vector<uint32_t>{s1, s2}));
    // Seen from the room, the staff come by ascending number: Martin first, although Petit was
    // linked to S2 earlier.
    EXPECT_EQ(logisticiens->GetLogisticiensDeSalle(s2), (std::vector<uint32_t>{martin, petit}));
    EXPECT_THROW(personnels->SupprimerArticle(martin), EExceptionReferencementArticleSurSuppression);
}
