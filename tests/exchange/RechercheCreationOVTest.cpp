// The find-or-create of an import's referenced objects on an empty served base, whose
// registry holds the server's services: what is found, what is created through the
// services and with which values, and what a refusal answers.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/planning/RechercheCreationOV.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cursus.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/Partition.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationFamille.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "support/BaseServieVide.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// gtest builds a new fixture object for each test, so the articles and numbers created by one test
// are never seen by another.
class RechercheCreationOVTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside Creer only returns from Creer. The macro turns it into a return
        // from SetUp, so R is not built on a base that was not created, and gtest then skips the
        // test body.
        ASSERT_NO_FATAL_FAILURE(B.Creer());
        R.emplace(B.Base());
    }
    // n must be the number of an existing article, since the pointer is dereferenced at once. The
    // result refers into the table, so it shows the article as it stands when it is read.
    const TypeRessource& Ressource(uint32_t n) {
        return *B.Table<TXiRessource>().GetPointeurArticleExistant(n);
    }
    // Creates a teacher directly through the service, without going through R, so that a test can
    // set up what the find-or-create must then find. The number comes back through the
    // out-parameter n.
    uint32_t Professeur(const QString& ANom, const QString& ACode = {}, const QString& APrenom = {}) {
        TNumero<TXiRessource> n;
        B.Service<IServiceProfesseur>()->Creer(ACode, ANom, APrenom, 0, n);
        return n;
    }

    // Must stay declared before R: members are destroyed in reverse order, so R goes while the
    // base it was built on still exists.
    test::TBaseServieVide B;
    // Optional because the constructor needs the base, which is there only once SetUp has created
    // it.
    std::optional<TRechercheCreationOV> R;
    // Out-parameters shared by the calls of a test. Each call that takes them overwrites them, so
    // check them before the next call.
    bool Cree = false, Homonyme = false;
};

// Creates one country, then finds it by both of its keys. The same number must come back and the
// table must not grow.
TEST_F(RechercheCreationOVTest, ACountryIsFoundByNameOrCreatedWithItsNameAsNationalityAndABlankCode) {
    const uint32_t p = R->TrouverOuCreerPays(u"Belgique"_qs, Cree);
    ASSERT_NE(p, 0u);
    EXPECT_TRUE(Cree);
    // Taken by value, so the three checks read the article as it was just after its creation.
    const TypePays pays = *B.Table<TXiPays>().GetPointeurArticleExistant(p);
    EXPECT_EQ(pays.Nom, u"Belgique"_qs);
    EXPECT_EQ(pays.Nationalite, u"Belgique"_qs);
    // The code is one space, not an empty string.
    EXPECT_EQ(pays.Code, u" "_qs);
    // Counted after the creation, so the comparison at the end also catches a lookup that reports
    // "found" and still adds an article.
    const int32_t nombre = B.Table<TXiPays>().NombreArticles();
    EXPECT_EQ(R->TrouverOuCreerPays(u"Belgique"_qs, Cree), p);
    EXPECT_FALSE(Cree);
    // The same country by its nationality.
    EXPECT_EQ(R->TrouverOuCreerPaysParNationalite(u"Belgique"_qs, Cree), p);
    // The lookup by nationality succeeds because the creation stored the name in Nationalite as
    // well.
    EXPECT_FALSE(Cree);
    EXPECT_EQ(B.Table<TXiPays>().NombreArticles(), nombre);
}

// Runs the same create-then-find sequence over nine methods through one pointer-to-member type. A
// method can join the list only if it takes a label and the created flag and answers a number.
TEST_F(RechercheCreationOVTest, EachReferenceTableFindsWhatItCreated) {
    using TOperation = uint32_t (TRechercheCreationOV::*)(const QString&, bool&);
    struct Cas {
        const char* Nom;
        TOperation Operation;
    };
    for (const Cas c : {Cas{"civilite", &TRechercheCreationOV::TrouverOuCreerCivilite},
                        Cas{"lieu", &TRechercheCreationOV::TrouverOuCreerLieu},
                        Cas{"province", &TRechercheCreationOV::TrouverOuCreerProvince},
                        Cas{"parente", &TRechercheCreationOV::TrouverOuCreerLienParente},
                        Cas{"profession", &TRechercheCreationOV::TrouverOuCreerProfession},
                        Cas{"situation", &TRechercheCreationOV::TrouverOuCreerSituation},
                        Cas{"admission", &TRechercheCreationOV::TrouverOuCreerModaliteAdmission},
                        Cas{"typologie", &TRechercheCreationOV::TrouverOuCreerTypologieCours},
                        Cas{"site", &TRechercheCreationOV::TrouverOuCreerSite}}) {
        // The checks below run on the same lines for all the cases; the trace names the case that
        // failed.
        SCOPED_TRACE(c.Nom);
        // The prefix makes a label of the test's own, such as "Importé lieu", so that the first
        // call has to create it. Its accented letter also has to survive storing and comparing.
        const QString valeur = u"Importé "_qs + QString::fromLatin1(c.Nom);
        // R is an optional, so it is dereferenced first. The outer parentheses are needed because
        // a call binds tighter than the .* operator.
        const uint32_t n = ((*R).*c.Operation)(valeur, Cree);
        EXPECT_NE(n, 0u);
        EXPECT_TRUE(Cree);
        // Cree is still true from the first call, so the check that follows also shows that
        // finding sets it back to false.
        EXPECT_EQ(((*R).*c.Operation)(valeur, Cree), n);
        EXPECT_FALSE(Cree);
    }
}

// The name selects the candidates. A single candidate is taken unless a given first name
// contradicts its own; with several candidates and nothing to tell them apart, a new teacher is
// created and flagged as a homonym.
TEST_F(RechercheCreationOVTest, TeachersFollowTheHomonymRules) {
    // Two of the same name, without first name or code (the index compares names without
    // case, the service refuses only the very same identity): the name alone makes a third.
    const uint32_t a = Professeur(u"MARTIN"_qs), b = Professeur(u"Martin"_qs);
    // Both existing teachers match "martin" and neither can be preferred, so the answer must be a
    // third number. Homonyme tells the caller that the name was already in use.
    const uint32_t c = R->TrouverOuCreerProfesseur(u"martin"_qs, {}, {}, 0, Cree, Homonyme);
    EXPECT_TRUE(c != 0 && c != a && c != b);
    EXPECT_TRUE(Cree);
    EXPECT_TRUE(Homonyme);
    // A single teacher of that name is taken by the name alone, and by a first name or a
    // code when it has none.
    const uint32_t d = Professeur(u"DURAND"_qs);
    // DURAND has neither first name nor code, so "Jean" or "DU" contradicts nothing and the same
    // teacher is accepted in all three calls.
    EXPECT_EQ(R->TrouverOuCreerProfesseur(u"DURAND"_qs, {}, {}, 0, Cree, Homonyme), d);
    EXPECT_EQ(R->TrouverOuCreerProfesseur(u"DURAND"_qs, {}, u"Jean"_qs, 0, Cree, Homonyme), d);
    EXPECT_EQ(R->TrouverOuCreerProfesseur(u"DURAND"_qs, u"DU"_qs, {}, 0, Cree, Homonyme), d);
    // Cree and Homonyme were both left true by the MARTIN case, so this shows that taking an
    // existing teacher clears the two of them.
    EXPECT_FALSE(Cree || Homonyme);
    // Once it has a first name, another first name makes a homonym.
    const uint32_t e = Professeur(u"PETIT"_qs, {}, u"Anne"_qs);
    // Name and first name both agree, so this is the same person and nothing is created.
    EXPECT_EQ(R->TrouverOuCreerProfesseur(u"PETIT"_qs, {}, u"Anne"_qs, 0, Cree, Homonyme), e);
    const uint32_t f = R->TrouverOuCreerProfesseur(u"PETIT"_qs, {}, u"Paul"_qs, 0, Cree, Homonyme);
    // The name is known but "Paul" contradicts "Anne", so both flags are set: a new article, under
    // a name already in use.
    EXPECT_TRUE(f != e && Cree && Homonyme);
    EXPECT_EQ(Ressource(f).Prenom, u"Paul"_qs);
    // A new name is created, no homonym.
    const uint32_t g = R->TrouverOuCreerProfesseur(u"NOUVEAU"_qs, u"NV"_qs, u"Léa"_qs, 0, Cree, Homonyme);
    // Homonyme depends on the name already existing, not on the creation: here Cree is true and
    // Homonyme false.
    EXPECT_TRUE(g != 0 && Cree && !Homonyme);
    EXPECT_EQ(Ressource(g).Code, u"NV"_qs);
}

// The identifier is looked up first, then the teacher found must agree with the imported row by
// name or by code; one of the two is enough. Only an unknown identifier leads on to the search by
// name.
TEST_F(RechercheCreationOVTest, ATeacherFoundByCASIdentifierIsAcceptedWhenItsCodeMatches) {
    const uint32_t p = Professeur(u"LEBLANC"_qs, u"LB"_qs);
    // The identifier is set afterwards through the general resource service, because the teacher's
    // creation takes no such value.
    B.Service<IServiceRessource>()->ModifierIdentifiantCAS(p, u"cas-17"_qs);
    // Another name with the same code: accepted; with another code: refused.
    EXPECT_EQ(R->TrouverOuCreerProfesseurParIdentifiant(u"cas-17"_qs, {}, u"LEBLANC-NOIR"_qs, {}, u"LB"_qs, 0,
                                                        Cree, Homonyme),
              p);
    EXPECT_FALSE(Cree);
    // Neither "LEBLANC-NOIR" nor "XX" agrees with the stored LEBLANC and LB. The answer is 0: the
    // identifier belongs to someone else, so no second teacher is made for it.
    EXPECT_EQ(R->TrouverOuCreerProfesseurParIdentifiant(u"cas-17"_qs, {}, u"LEBLANC-NOIR"_qs, {}, u"XX"_qs, 0,
                                                        Cree, Homonyme),
              0u);
    // The name compares in upper case.
    EXPECT_EQ(R->TrouverOuCreerProfesseurParIdentifiant(u"cas-17"_qs, {}, u"leblanc"_qs, {}, u"XX"_qs, 0,
                                                        Cree, Homonyme),
              p);
    // An unknown identifier creates the teacher by name, who receives it.
    const uint32_t n =
        R->TrouverOuCreerProfesseurParIdentifiant(u"cas-99"_qs, {}, u"ROUX"_qs, {}, {}, 0, Cree, Homonyme);
    // Fatal on zero, because Ressource(n) below needs an existing article.
    ASSERT_NE(n, 0u);
    EXPECT_TRUE(Cree);
    EXPECT_EQ(Ressource(n).IdentifiantCAS, u"cas-99"_qs);
    TypeRessource lu;
    // The search alone answers the number and fills lu with the record found, so the name can be
    // checked without another table access.
    EXPECT_EQ(R->ChercherProfesseurParIdentifiantCAS(u"cas-99"_qs, lu), n);
    EXPECT_EQ(lu.Nom, u"ROUX"_qs);
    // Without a name, nothing is created.
    EXPECT_EQ(R->TrouverOuCreerProfesseurParIdentifiant(u"cas-00"_qs, {}, {}, {}, {}, 0, Cree, Homonyme), 0u);
}

// The two kinds of object follow different rules. For a subject, a differing code is refused even
// when the label agrees; for a room, an equal code is enough even when the name differs.
TEST_F(RechercheCreationOVTest, SubjectsAndRoomsFoundByIdentifierAreRefusedWhenTheyDiffer) {
    const uint32_t m = R->TrouverOuCreerMatiereParIdentifiant(u"Histoire"_qs, u"HIS"_qs, u"ext-1"_qs, Cree);
    ASSERT_NE(m, 0u);
    EXPECT_TRUE(Cree);
    EXPECT_EQ(B.Table<TXiMatiere>().GetPointeurArticleExistant(m)->Identifiant, u"ext-1"_qs);
    // An empty label is not held against the stored "Histoire"; the matching code settles it.
    EXPECT_EQ(R->TrouverOuCreerMatiereParIdentifiant({}, u"HIS"_qs, u"ext-1"_qs, Cree), m);
    // Same label and same identifier, but "HG" is not "HIS": refused with 0, and no second subject
    // is made under that identifier.
    EXPECT_EQ(R->TrouverOuCreerMatiereParIdentifiant(u"Histoire"_qs, u"HG"_qs, u"ext-1"_qs, Cree), 0u);
    // The identifier is unknown and there is neither label nor code to create a subject from, so
    // the answer is 0.
    EXPECT_EQ(R->TrouverOuCreerMatiereParIdentifiant({}, {}, u"ext-2"_qs, Cree), 0u);

    const uint32_t s = R->TrouverOuCreerSalleParIdentifiant(u"Labo"_qs, u"LB"_qs, u"salle-9"_qs, Cree);
    ASSERT_NE(s, 0u);
    EXPECT_TRUE(Cree);
    // Another name with the same code is the same room; both different, refused.
    EXPECT_EQ(R->TrouverOuCreerSalleParIdentifiant(u"Laboratoire"_qs, u"LB"_qs, u"salle-9"_qs, Cree), s);
    // Neither the name nor the code agrees with the room that holds the identifier, so it is not
    // taken for the same one.
    EXPECT_EQ(R->TrouverOuCreerSalleParIdentifiant(u"Laboratoire"_qs, u"LX"_qs, u"salle-9"_qs, Cree), 0u);
    TypeRessource lue;
    EXPECT_EQ(R->ChercherSalleParIdentifiant(u"salle-9"_qs, lue), s);
    EXPECT_EQ(lue.Nom, u"Labo"_qs);
    // The identifier exists, but on a room. The search is limited to groups and promotions, so it
    // answers 0.
    EXPECT_EQ(R->ChercherGroupeOuPromotionParIdentifiant(u"salle-9"_qs, lue), 0u);
}

// The value is brought to thousandths and reduced, so the table holds two integers and no
// floating-point number has to be compared.
TEST_F(RechercheCreationOVTest, AWeightingIsAReducedFractionOfThousandthsLookedUpBeforeItIsCreated) {
    auto& table = B.Table<TXiPonderation>();
    struct Cas {
        double Valeur;
        int32_t Numerateur, Denominateur;
    };
    // 0.5 is 500/1000, reduced by 500 to 1/2. 0.3333 keeps three decimals, 333/1000, which has no
    // common divisor. 1.25 is 1250/1000, reduced by 250 to 5/4.
    for (const Cas c : {Cas{0.5, 1, 2}, Cas{0.3333, 333, 1000}, Cas{1.25, 5, 4}}) {
        SCOPED_TRACE(c.Valeur);
        const uint32_t n = R->TrouverOuCreerPonderation(c.Valeur, Cree);
        ASSERT_NE(n, 0u);
        EXPECT_TRUE(Cree);
        EXPECT_EQ(table.GetPointeurArticleExistant(n)->Numerateur, c.Numerateur);
        EXPECT_EQ(table.GetPointeurArticleExistant(n)->Denominateur, c.Denominateur);
        // The same value reduces to the same pair of integers, which is how the second call meets
        // the article just created.
        EXPECT_EQ(R->TrouverOuCreerPonderation(c.Valeur, Cree), n);
        EXPECT_FALSE(Cree);
    }
    // The service's refusal (above its maximum) answers 0, not created.
    const int32_t nombre = table.NombreArticles();
    // The value is a valid fraction, so the refusal comes from the service. The caller sees it
    // only as 0 with Cree false, and the count shows that nothing was left in the table.
    EXPECT_EQ(R->TrouverOuCreerPonderation(25.0, Cree), 0u);
    EXPECT_FALSE(Cree);
    EXPECT_EQ(table.NombreArticles(), nombre);
}

TEST_F(RechercheCreationOVTest, SubjectsRoomsAndGroupsOfRoomsAreCreatedAsTheImportWants) {
    const uint32_t m = R->TrouverOuCreerMatiere(u"Chimie"_qs, {}, Cree);
    ASSERT_NE(m, 0u);
    EXPECT_TRUE(Cree);
    // The call passes no colour; a subject created by the import gets this grey.
    EXPECT_EQ(B.Table<TXiMatiere>().GetPointeurArticleExistant(m)->CouleurMatiere, TColor(0x808080));
    // Without code, the only subject of that label whatever its code.
    TNumero<TXiMatiere> codee;
    // Created through the service with a code, so that the search by label alone meets a subject
    // that has one.
    B.Service<IServiceMatiere>()->Creer(u"PHY"_qs, u"Physique"_qs, 0, codee);
    EXPECT_EQ(R->TrouverOuCreerMatiere(u"Physique"_qs, {}, Cree), codee);
    EXPECT_FALSE(Cree);
    // With another code, a new one.
    const uint32_t autre = R->TrouverOuCreerMatiere(u"Physique"_qs, u"PH2"_qs, Cree);
    EXPECT_TRUE(autre != codee && Cree);

    const uint32_t g = R->TrouverOuCreerGroupeDeSalles(u"Amphis"_qs, u"AMP"_qs, Cree);
    ASSERT_NE(g, 0u);
    EXPECT_TRUE(Cree);
    EXPECT_EQ(Ressource(g).Genre, TypeGenreRessource::Salle);
    // A group of rooms is a resource of the same kind as a room. What sets it apart here is its
    // room count, which is 2 from its creation.
    EXPECT_EQ(Ressource(g).NombreSalles, 2);
    // Since the group is stored as a room, the room search finds it by the same name and code and
    // does not create a second article.
    EXPECT_EQ(R->TrouverOuCreerSalle(u"Amphis"_qs, u"AMP"_qs, Cree), g);
    EXPECT_FALSE(Cree);
}

TEST_F(RechercheCreationOVTest, RoomsJoinTheirGroupWhoseRoomCountFollows) {
    // The three initialisers run in order and each overwrites Cree. Only the numbers are used,
    // since the rooms merely serve as members of the group.
    const uint32_t a = R->TrouverOuCreerSalle(u"Salle A"_qs, {}, Cree),
                   b = R->TrouverOuCreerSalle(u"Salle B"_qs, {}, Cree),
                   c = R->TrouverOuCreerSalle(u"Salle C"_qs, {}, Cree);
    // The first room makes the group. The call answers the number of the group, not that of the
    // relation which ties the room to it.
    const uint32_t groupe = R->TrouverOuCreerGroupeDeLaSalle(a, u"Bloc"_qs, {}, Cree);
    ASSERT_NE(groupe, 0u);
    EXPECT_TRUE(Cree);
    EXPECT_EQ(R->TrouverOuCreerGroupeDeLaSalle(b, u"Bloc"_qs, {}, Cree), groupe);
    // Cree speaks of the group only: it is false although room b has just joined.
    EXPECT_FALSE(Cree);
    EXPECT_EQ(Ressource(groupe).NombreSalles, 2);
    // Joins a room to a group already known by number, where the call above looked the group up by
    // name. The count goes from 2 to 3.
    EXPECT_TRUE(R->RattacherSalleAuGroupe(groupe, c));
    EXPECT_EQ(Ressource(groupe).NombreSalles, 3);
    // Reads the link from the room's side through the query object, to check the relation itself
    // and not only the count.
    EXPECT_EQ(B.Base().ObjetRequis<TRequetesSalles>()->GroupeDeSalle(c), groupe);
    // Joining again changes nothing.
    const uint32_t relation = R->TrouverOuCreerRelationRessources(groupe, c, Cree);
    EXPECT_NE(relation, 0u);
    EXPECT_FALSE(Cree);
}

// Curricula and modules are each created first, then joined by an article of their own that is
// found again by the pair of numbers.
TEST_F(RechercheCreationOVTest, CurriculaAndModulesAreFoundByLabelAndCode) {
    const uint32_t cursus = R->TrouverOuCreerCursus(u"Master"_qs, u"M1"_qs, Cree);
    ASSERT_NE(cursus, 0u);
    EXPECT_TRUE(Cree);
    // Without code, the only one of that label.
    EXPECT_EQ(R->TrouverOuCreerCursus(u"Master"_qs, {}, Cree), cursus);
    EXPECT_FALSE(Cree);
    const uint32_t module = R->TrouverOuCreerModule(u"Analyse"_qs, u"AN"_qs, Cree);
    ASSERT_NE(module, 0u);
    // The link has its own number, distinct in meaning from the two it joins. Both must be
    // non-zero here, hence the fatal checks above.
    const uint32_t lien = R->TrouverOuCreerModuleDuCursus(cursus, module, Cree);
    ASSERT_NE(lien, 0u);
    EXPECT_TRUE(Cree);
    EXPECT_EQ(R->TrouverOuCreerModuleDuCursus(cursus, module, Cree), lien);
    EXPECT_FALSE(Cree);
}

// A family holds a set of kinds, and its sub-families and relations are asked for under one of
// them. The order matters: family, sub-family, then the relation that uses both.
TEST_F(RechercheCreationOVTest, FamiliesSubFamiliesAndTheirRelationsAreFoundOrCreated) {
    const auto genre = TypeGenreFamilles::GF_Professeurs;
    const uint32_t f = R->TrouverOuCreerFamille(u"Statut"_qs, genre, Cree);
    ASSERT_NE(f, 0u);
    EXPECT_TRUE(Cree);
    // Found again for another kind, which it then holds.
    EXPECT_EQ(R->TrouverOuCreerFamille(u"Statut"_qs, TypeGenreFamilles::GF_Salles, Cree), f);
    EXPECT_FALSE(Cree);
    EXPECT_TRUE(
        B.Table<TXiFamille>().GetPointeurArticleExistant(f)->Genres.Contient(TypeGenreFamilles::GF_Salles));
    const uint32_t s = R->TrouverOuCreerSousFamille(u"Vacataire"_qs, f, genre, Cree);
    ASSERT_NE(s, 0u);
    EXPECT_TRUE(Cree);
    EXPECT_EQ(R->TrouverOuCreerSousFamille(u"Vacataire"_qs, f, genre, Cree), s);
    // The family holds teachers and rooms but not GF_Cours. Here a kind it lacks is refused with
    // 0, whereas TrouverOuCreerFamille adds it.
    EXPECT_EQ(R->TrouverOuCreerSousFamille(u"Vacataire"_qs, f, TypeGenreFamilles::GF_Cours, Cree), 0u);
    // A sub-family needs a label; an empty one answers 0.
    EXPECT_EQ(R->TrouverOuCreerSousFamille({}, f, genre, Cree), 0u);
    const uint32_t p = Professeur(u"BLANC"_qs);
    const uint32_t rel = R->TrouverOuCreerRelationFamille(f, s, p, genre, Cree);
    ASSERT_NE(rel, 0u);
    EXPECT_TRUE(Cree);
    EXPECT_EQ(R->TrouverOuCreerRelationFamille(f, s, p, genre, Cree), rel);
    EXPECT_FALSE(Cree);
}

// One call walks down from the class to its partition and then to the part, creating what is not
// there. The three flags of crees tell which levels were new.
TEST_F(RechercheCreationOVTest, AClassItsPartitionAndItsPartsAreFoundOrCreated) {
    TypeCreationsPromotion crees;
    // On a base without L1 this creates all three levels: class L1, partition Langues and part
    // Anglais. The number answered is that of the part.
    const uint32_t td = R->TrouverOuCreerPromotion(TypeGenreRessource::TD, u"L1"_qs, {}, u"Langues"_qs,
                                                   u"Anglais"_qs, {}, crees);
    ASSERT_NE(td, 0u);
    EXPECT_TRUE(crees.Classe && crees.Partition && crees.Partie);
    const uint32_t classe =
        R->TrouverOuCreerPromotion(TypeGenreRessource::Classe, u"L1"_qs, {}, {}, {}, {}, crees);
    // The class came into being with the TD above, so asking for it alone finds it. This call is
    // also how the test gets its number.
    EXPECT_FALSE(crees.Classe);
    // A partition is looked up by its label within one class, so the class number is part of the
    // key.
    const uint32_t partition = R->ChercherPartition(u"Langues"_qs, classe);
    ASSERT_NE(partition, 0u);
    EXPECT_EQ(B.Table<TXiRelationRessourcePartition>().GetPartitionDeRessource(td), partition);
    EXPECT_EQ(R->TrouverOuCreerPromotion(TypeGenreRessource::TD, u"L1"_qs, {}, u"Langues"_qs, u"Anglais"_qs,
                                         {}, crees),
              td);
    // All three flags must be false for a full match, so nothing remains from the creating call.
    EXPECT_FALSE(crees.Classe || crees.Partition || crees.Partie);
    // An option in the partition named, which is not created for it.
    const uint32_t option = R->TrouverOuCreerPromotion(TypeGenreRessource::Option, u"L1"_qs, {},
                                                       u"Langues"_qs, u"Latin"_qs, {}, crees);
    ASSERT_NE(option, 0u);
    EXPECT_EQ(Ressource(option).Genre, TypeGenreRessource::Option);
    // Latin sits in the same partition as Anglais, though one is an option and the other a TD.
    EXPECT_EQ(B.Table<TXiRelationRessourcePartition>().GetPartitionDeRessource(option), partition);
    // Without partition name, in the class's unnamed partition of options.
    const uint32_t sansPartition =
        R->TrouverOuCreerPromotion(TypeGenreRessource::Option, u"L1"_qs, {}, {}, u"Grec"_qs, {}, crees);
    ASSERT_NE(sansPartition, 0u);
    // An empty label looks up the unnamed partition of the class, so this compares Grec's
    // partition with that one.
    EXPECT_EQ(B.Table<TXiRelationRessourcePartition>().GetPartitionDeRessource(sansPartition),
              R->ChercherPartition({}, classe));
    EXPECT_EQ(R->TrouverOuCreerPromotion(TypeGenreRessource::Groupe, u"L1"_qs, {}, {}, u"X"_qs, {}, crees),
              0u);
}

// Creates a calendar by its name alone, checks that P2 to P5 are empty, then finds it again by the
// same name.
TEST_F(RechercheCreationOVTest, ACalendarCreatedByAnImportKeepsItsFirstPeriodOnly) {
    const uint32_t c = R->TrouverOuCreerCalendrier(u"Semestres"_qs, Cree);
    ASSERT_NE(c, 0u);
    EXPECT_TRUE(Cree);
    // A copy, so the loop does not depend on the table's own article.
    const TypeCalendrier calendrier = *B.Table<TXiCalendrier>().GetPointeurArticleExistant(c);
    for (const TypeGenreCalendrier p :
         {TypeGenreCalendrier::P2, TypeGenreCalendrier::P3, TypeGenreCalendrier::P4, TypeGenreCalendrier::P5})
        EXPECT_TRUE(calendrier.Calendrier[p].EstVide());
    EXPECT_EQ(R->TrouverOuCreerCalendrier(u"Semestres"_qs, Cree), c);
    EXPECT_FALSE(Cree);
}

// These creators answer only success or failure. The caller gets the new number from the table's
// current article, so the test checks that exactly one article was added and that the current one
// exists.
TEST_F(RechercheCreationOVTest, EachCreatorThroughAServiceMakesTheNewArticleCurrent) {
    struct Cas {
        const char* Nom;
        // Runs the creation when the loop reaches the case, not when the list is built. The later
        // cases rely on this.
        std::function<bool()> Creer;
        // The common base of the tables, enough to count articles and to read the current one.
        TXiClientServeur_* Table;
    };
    auto& b = B.Base();
    // Declared outside the loop because the sub-family case fills it and the check after the loop
    // uses it again.
    uint32_t famille = 0;
    // The order of the cases matters: the sub-family needs the family just created, and the
    // module's link needs the curriculum and the module made current by earlier cases.
    for (const Cas& c : std::initializer_list<Cas>{
             {"calendrier", [&] { return R->CreerCalendrierParService(u"Trimestres"_qs, 0, false); },
              b.ObjetRequis<TXiCalendrier>()},
             {"civilite", [&] { return R->CreerCiviliteParService(u"Dr"_qs); }, b.ObjetRequis<TXiCivilite>()},
             {"cursus", [&] { return R->CreerCursusParService(u"Master"_qs, u"M"_qs); },
              b.ObjetRequis<TXiCursus>()},
             {"famille",
              [&] { return R->CreerFamilleParService({TypeGenreFamilles::GF_Salles}, u"Usage"_qs); },
              b.ObjetRequis<TXiFamille>()},
             {"sous-famille",
              [&] {
                  // Read inside the lambda, once the family case has run; when the list is built
                  // there is no such family yet.
                  famille = b.ObjetRequis<TXiFamille>()->GestionCourant()->NumeroArticleCourant();
                  return R->CreerSousFamilleParService(u"TP"_qs, famille);
              },
              b.ObjetRequis<TXiSousFamille>()},
             {"module", [&] { return R->CreerModuleParService(u"Optique"_qs, u"OPT"_qs); },
              b.ObjetRequis<TXiModule>()},
             {"module du cursus",
              [&] {
                  // Neither number is kept by the earlier cases, so both are taken from the
                  // current article of their tables.
                  return R->AjouterModuleAuCursusParService(
                      b.ObjetRequis<TXiCursus>()->GestionCourant()->NumeroArticleCourant(),
                      b.ObjetRequis<TXiModule>()->GestionCourant()->NumeroArticleCourant());
              },
              b.ObjetRequis<TXiRelationCursusModule>()},
             {"pays", [&] { return R->CreerPaysParService(u"Suisse"_qs, u"Suisse"_qs, u"CH"_qs); },
              b.ObjetRequis<TXiPays>()},
             {"site", [&] { return R->CreerSiteParService(u"Annexe"_qs, clBtnFace); },
              b.ObjetRequis<TXiSite>()},
             {"typologie", [&] { return R->CreerTypologieCoursParService(u"Atelier"_qs); },
              b.ObjetRequis<TXiTypologieCours>()},
         }) {
        SCOPED_TRACE(c.Nom);
        const int32_t avant = c.Table->NombreArticles();
        // Fatal, because after a refusal the current article would not be the one this case is
        // about.
        ASSERT_TRUE(c.Creer());
        EXPECT_EQ(c.Table->NombreArticles(), avant + 1);
        EXPECT_TRUE(c.Table->ArticleExiste(c.Table->GestionCourant()->NumeroArticleCourant()));
    }
    // A second sub-family of that name is refused; a place answers its number.
    EXPECT_FALSE(R->CreerSousFamilleParService(u"TP"_qs, famille));
    // Unlike the creators in the loop, this one answers the new number, so no current article has
    // to be read.
    const uint32_t lieu = R->CreerLieuParService(u"Genève"_qs);
    ASSERT_NE(lieu, 0u);
    EXPECT_EQ(B.Table<TXiLieu>().GetPointeurArticleExistant(lieu)->Libelle, u"Genève"_qs);
}

// The subjects of curricula and modules on a generated planning in service: its curriculum
// teaches two subjects, the first under the label "Unité 1" (6 credits); it holds modules.
class MatieresCursusRechercheCreationTest : public testing::Test {
protected:
    // The number must exist. The article is read again at each call, so a check after a
    // modification sees the new values.
    const TypeMatiereCursus& Ligne(uint32_t n) { return *Lignes->GetPointeurArticleExistant(n); }

    // Must come first: R, the two tables and the curriculum number are all initialised from it, in
    // order of declaration.
    test::TPlanningServicesCours S;
    TRechercheCreationOV R{S.Base()};
    TXiMatiereCursus* Lignes = S.Base().ObjetRequis<TXiMatiereCursus>();
    TXiLibelleMatiereCursus* Libelles = S.Base().ObjetRequis<TXiLibelleMatiereCursus>();
    uint32_t Cursus = S.P.Cursus.at(0);
    bool Cree = false;
};

TEST_F(MatieresCursusRechercheCreationTest, ALabelIsFoundInItsElementWithItsCreditsBroughtToTheImportedOnes) {
    // Found although the stored label begins with a capital. The article keeps its own spelling,
    // as the check on Libelle shows.
    const uint32_t unite = R.TrouverOuCreerLibelleMatiereCursus(u"unité 1"_qs, Cursus, 6, Cree);
    ASSERT_NE(unite, 0u);
    EXPECT_FALSE(Cree);
    EXPECT_EQ(Libelles->GetPointeurArticleExistant(unite)->Libelle, u"Unité 1"_qs);
    // Other credits: the same label, modified.
    EXPECT_EQ(R.TrouverOuCreerLibelleMatiereCursus(u"Unité 1"_qs, Cursus, 8, Cree), unite);
    // For a label, Cree is also true when an existing one had its credits changed, here from 6 to
    // 8; the number alone shows that no new label was made.
    EXPECT_TRUE(Cree);
    EXPECT_EQ(Libelles->GetPointeurArticleExistant(unite)->ECTS, 8);
    // Of another element, a new label.
    const uint32_t master = R.TrouverOuCreerCursus(u"Master"_qs, u"M"_qs, Cree);
    ASSERT_NE(master, Cursus);
    // Same text and same credits, but another curriculum: the search is limited to one element, so
    // a second label is created.
    const uint32_t autre = R.TrouverOuCreerLibelleMatiereCursus(u"Unité 1"_qs, master, 6, Cree);
    EXPECT_TRUE(autre != 0 && autre != unite && Cree);
}

TEST_F(MatieresCursusRechercheCreationTest, ASubjectJoinsACurriculumOnceAndASecondRunFindsIt) {
    // A subject the curriculum does not teach yet.
    uint32_t matiere = 0;
    // Keeps the last subject that the curriculum does not teach. If it taught them all, matiere
    // would stay 0 and the check below would stop the test.
    for (const uint32_t m : S.P.Matieres)
        if (!Lignes->ChercherMatiereCursus(TypeGenreApport::ApportCursus, Cursus, m)) matiere = m;
    ASSERT_NE(matiere, 0u);
    const uint32_t libelle = R.TrouverOuCreerLibelleMatiereCursus(u"Options"_qs, Cursus, 4, Cree);
    const uint32_t n =
        R.TrouverOuCreerMatiereCursus(matiere, Cursus, TypeGenreApport::ApportCursus, libelle, 4, Cree);
    ASSERT_NE(n, 0u);
    EXPECT_TRUE(Cree);
    // The entry attached to a label gets the nature NA_AuChoix, although the call passes no
    // nature.
    EXPECT_EQ(Ligne(n).Nature, TypeNatureApport::NA_AuChoix);
    EXPECT_EQ(Ligne(n).NumeroLibelle, libelle);
    // Found again; other credits are brought to the entry.
    EXPECT_EQ(R.TrouverOuCreerMatiereCursus(matiere, Cursus, TypeGenreApport::ApportCursus, libelle, 5, Cree),
              n);
    // Unlike for a label, changing the credits of an existing entry from 4 to 5 leaves Cree false.
    EXPECT_FALSE(Cree);
    EXPECT_EQ(Ligne(n).ECTS, 5);
    // Not into a module of that curriculum: it reaches the curriculum already.
    const uint32_t module = S.Base().ObjetRequis<TXiRelationCursusModule>()->GetModulesDuCursus(Cursus).at(0);
    const int32_t nombre = Lignes->NombreArticles();
    // Refused with 0. The unchanged count shows that no entry was left behind.
    EXPECT_EQ(R.TrouverOuCreerMatiereCursus(matiere, module, TypeGenreApport::ApportModule, 0, 3, Cree), 0u);
    EXPECT_FALSE(Cree);
    EXPECT_EQ(Lignes->NombreArticles(), nombre);

    // Its quota in a course type; a zero quota removes it, which is no quota set.
    auto* apports = S.Base().ObjetRequis<TXiApportCursus>();
    const uint32_t type = S.Base().ObjetRequis<TXiTypologieCours>()->ListeNumeros().at(0);
    EXPECT_TRUE(R.ModifierQuotiteMatiereCursus(n, type, 1500));
    const uint32_t apport = apports->ChercherApport(n, type);
    ASSERT_NE(apport, 0u);
    EXPECT_EQ(apports->GetPointeurArticleExistant(apport)->QuotiteMatiere, 1500);
    // False does not mean that the call did nothing: the quota is removed, as the next check
    // shows. The answer tells whether a quota is set afterwards.
    EXPECT_FALSE(R.ModifierQuotiteMatiereCursus(n, type, 0));
    EXPECT_EQ(apports->ChercherApport(n, type), 0u);
    // No entry has this number, so there is nothing to give a quota to and the answer is false.
    EXPECT_FALSE(R.ModifierQuotiteMatiereCursus(987654, type, 100));
}

}  // namespace
}  // namespace orv
