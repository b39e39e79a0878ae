// Subjects of curricula and modules: the texts of their enumerations, the entries of a
// subject in a curriculum or a module and what they refer to, their contributions by
// course type, and the contributions a resource's curriculum assignment ticks.
#include <gtest/gtest.h>

#include "model/planning/MatiereCursus.h"
#include "support/ArticlesReferences.h"

using namespace orv;
using namespace orv::test;

TEST(MatiereCursusTextes, NatureTextsDropTheirPrefixAndOtherValuesLeaveTheText) {
    const struct {
        TypeNatureApport nature;
        const char* texte;
    } natures[] = {{TypeNatureApport::NA_Obligatoire, "Obligatoire"},
                   {TypeNatureApport::NA_AuChoix, "AuChoix"}};
    for (const auto& n : natures) {
        // The text is set again for each value, so a call that wrote nothing would show up as
        // "avant".
        QString t = "avant";
        NatureApportEnChaine(n.nature, t);
        EXPECT_EQ(t, n.texte);
    }
    QString t = "avant";
    GenreApportEnChaine(TypeGenreApport::ApportModule, t);
    EXPECT_EQ(t, "ApportModule");
    // The text still holds "ApportModule" here, so the function has to replace it, not add to it.
    // Genre texts keep their whole name, unlike the nature texts.
    GenreApportEnChaine(TypeGenreApport::ApportCursus, t);
    EXPECT_EQ(t, "ApportCursus");
    t = "avant";
    // No text exists for the value 2, and neither function clears its argument: a caller that may
    // meet such a value must give the text a known content beforehand.
    NatureApportEnChaine(TypeNatureApport(2), t);
    GenreApportEnChaine(TypeGenreApport(2), t);
    EXPECT_EQ(t, "avant");
}

namespace {

// Gives each test a base of its own, since gtest builds a new fixture object per test: two
// subjects, two course types, one curriculum and one module. Entree, Apport and Libelle then add
// the rows under test and return their numbers.
class MatieresCursus : public ::testing::Test {
protected:
    MatieresCursus() {
        chimie = AjouterMatiere(b, "Chimie");
        physique = AjouterMatiere(b, "Physique");
        cm = AjouterTypologie(b, "CM");
        td = AjouterTypologie(b, "TD");
        TypeCursus c;
        b.Table<TXiCursus>()->InitialiserArticle(&c);
        c.Libelle = "Licence";
        licence = b.Table<TXiCursus>()->AjouterArticle(c);
        TypeModule m;
        b.Table<TXiModule>()->InitialiserArticle(&m);
        m.Libelle = "Labo";
        labo = b.Table<TXiModule>()->AjouterArticle(m);
        // Curriculum and module share their number: only the genre tells them apart.
        EXPECT_EQ(licence, labo);
    }
    // Returns the number of the new entry. The element is a curriculum or a module depending on
    // the genre, and a label of 0 means no label. The initialisation comes first, so that the
    // values given here are the ones stored over its defaults.
    uint32_t Entree(TypeGenreApport genre, uint32_t element, uint32_t matiere, uint32_t libelle = 0) {
        TypeMatiereCursus e;
        entrees->InitialiserArticle(&e);
        e.GenreApport = genre;
        e.NumeroElement = element;
        e.NumeroMatiere = matiere;
        e.NumeroLibelle = libelle;
        return entrees->AjouterArticle(e);
    }
    // The record is filled by position: its own number, the entry, the course type, then the
    // quota.
    uint32_t Apport(uint32_t entree, uint32_t type, int32_t quotite) {
        TypeApportCursus a{0, entree, type, quotite};
        return apports->AjouterArticle(a);
    }
    uint32_t Libelle(const QString& texte, double ects) {
        TypeLibelleMatiereCursus l{0, texte, ects};
        return libelles->AjouterArticle(l);
    }

    // Has to stay the first member: the table pointers below are initialised from it in order of
    // declaration, before the constructor body adds its rows. The three names given are enough to
    // reach the tables they rely on, such as labels, curricula and modules.
    TBaseReferences b{{"TXiMatiereCursus", "TXiApportCursus", "TXiPersonnalisationCursus"}};
    TXiLibelleMatiereCursus* libelles = b.Table<TXiLibelleMatiereCursus>();
    TXiMatiereCursus* entrees = b.Table<TXiMatiereCursus>();
    TXiApportCursus* apports = b.Table<TXiApportCursus>();
    TXiPersonnalisationCursus* personnalisations = b.Table<TXiPersonnalisationCursus>();
    uint32_t chimie = 0, physique = 0, cm = 0, td = 0, licence = 0, labo = 0;
    static constexpr auto Cursus = TypeGenreApport::ApportCursus;
    static constexpr auto Module = TypeGenreApport::ApportModule;
};

}  // namespace

TEST_F(MatieresCursus, ASubjectIsEnteredOnceInEachCurriculumAndOnceInEachModule) {
    TypeMatiereCursus nouvelle;
    entrees->InitialiserArticle(&nouvelle);
    EXPECT_EQ(nouvelle.Nature, TypeNatureApport::NA_Obligatoire);
    EXPECT_EQ(nouvelle.GenreApport, Cursus);
    EXPECT_EQ(nouvelle.NumeroLibelle, 0u);
    EXPECT_EQ(nouvelle.ECTS, 0.0);

    const uint32_t dansCursus = Entree(Cursus, licence, chimie);
    // Accepted although licence and labo are the same number, because the genre is part of the
    // unique key along with the element and the subject.
    const uint32_t dansModule = Entree(Module, labo, chimie);
    EXPECT_THROW(Entree(Cursus, licence, chimie), EExceptionCreationImpossible);
    const uint32_t physiqueCursus = Entree(Cursus, licence, physique);

    EXPECT_EQ(entrees->ChercherMatiereCursus(Cursus, licence, chimie), dansCursus);
    EXPECT_EQ(entrees->ChercherMatiereCursus(Module, labo, chimie), dansModule);
    // 0 means that no entry was found; chemistry is in the module, physics only in the curriculum.
    EXPECT_EQ(entrees->ChercherMatiereCursus(Module, labo, physique), 0u);
    // The same number is passed here and for the module below; without the genre the two lists
    // would mix.
    EXPECT_EQ(entrees->GetMatieresDeElement(licence, Cursus),
              (std::vector<uint32_t>{dansCursus, physiqueCursus}));
    EXPECT_EQ(entrees->GetMatieresDeElement(labo, Module), std::vector<uint32_t>{dansModule});
    EXPECT_EQ(entrees->GetMatieresCursusDeMatiere(chimie), (std::vector<uint32_t>{dansCursus, dansModule}));
    EXPECT_EQ(entrees->NombreMatieresCursusDeMatiere(chimie), 2);
    EXPECT_EQ(entrees->NombreMatieresCursusDeMatiere(AjouterMatiere(b, "Latin")), 0);

    // The list holds numbers of entries, not of subjects: each entry is read to find its subject,
    // and here the second one matches.
    EXPECT_TRUE(entrees->ContientMatiere({dansModule, physiqueCursus}, physique));
    EXPECT_FALSE(entrees->ContientMatiere({dansModule}, physique));
    EXPECT_FALSE(entrees->ContientMatiere({}, physique));
    // It stops at the first match; a number that is no entry before it raises.
    EXPECT_TRUE(entrees->ContientMatiere({dansCursus, 99}, chimie));
    EXPECT_THROW(entrees->ContientMatiere({99, dansCursus}, chimie), EExceptionArticleInexistant);
}

TEST_F(MatieresCursus, AnEntryNeedsItsSubjectAndTheElementItsGenreNames) {
    // A second curriculum gets a number that no module has, since licence and labo share theirs.
    // That makes it usable below as a module number that must be refused.
    const uint32_t seulCursus = [&] {
        TypeCursus c;
        b.Table<TXiCursus>()->InitialiserArticle(&c);
        c.Libelle = "Master";
        return b.Table<TXiCursus>()->AjouterArticle(c);
    }();
    // Each row breaks one reference and keeps the others valid. The label 7 is missing because no
    // label has been added yet.
    const struct {
        const char* quoi;
        TypeGenreApport genre;
        uint32_t element, matiere, libelle;
    } refusees[] = {
        {"no element", Cursus, 0, chimie, 0},
        {"a module that does not exist", Module, seulCursus, chimie, 0},
        {"no subject", Cursus, licence, 0, 0},
        {"a missing label", Cursus, licence, chimie, 7},
    };
    for (const auto& r : refusees) {
        SCOPED_TRACE(r.quoi);
        EXPECT_THROW(Entree(r.genre, r.element, r.matiere, r.libelle), EExceptionReferencementInvalide);
    }
    // Refused entries must not stay in the table.
    EXPECT_EQ(entrees->NombreArticles(), 0);

    // Labels are optional and shared, and found by their text.
    const uint32_t l1 = Libelle("Sciences", 6), l2 = Libelle("sciences", 3);
    Libelle("Lettres", 3);
    EXPECT_EQ(libelles->GetNumerosDeLibelle("SCIENCES"), (std::vector<uint32_t>{l1, l2}));
    // One label serves two entries of different curricula and subjects. Together they hold the
    // three rows whose deletion is refused below: e1 names the curriculum, e2 names physics and
    // both name the label.
    const uint32_t e1 = Entree(Cursus, seulCursus, chimie, l1), e2 = Entree(Cursus, licence, physique, l1);
    EXPECT_EQ(entrees->GetMatieresDeLibelle(l1), (std::vector<uint32_t>{e1, e2}));
    EXPECT_THROW(libelles->SupprimerArticle(l1), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(b.Table<TXiCursus>()->SupprimerArticle(seulCursus),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(b.Table<TXiMatiere>()->SupprimerArticle(physique),
                 EExceptionReferencementArticleSurSuppression);
}

TEST_F(MatieresCursus, AnEntryHasOneQuotaPerCourseTypeAndAnAssignmentTicksSome) {
    const uint32_t entree = Entree(Cursus, licence, chimie);
    const uint32_t autre = Entree(Module, labo, chimie);
    // The td contribution is added before the cm one, though cm was created first as a course
    // type; the list expected below can therefore show that it follows the contributions and not
    // the types.
    const uint32_t aTd = Apport(entree, td, 1500), aCm = Apport(entree, cm, 2000);
    // The key is the entry with the course type, so another quota does not make the row a new one.
    // The same type under the other entry is accepted below.
    EXPECT_THROW(Apport(entree, td, 300), EExceptionCreationImpossible);
    EXPECT_THROW(Apport(entree, 0, 300), EExceptionReferencementInvalide);
    const uint32_t autreTd = Apport(autre, td, 300);

    EXPECT_EQ(apports->ChercherApport(entree, cm), aCm);
    EXPECT_EQ(apports->ChercherApport(autre, cm), 0u);
    EXPECT_EQ(apports->GetApportsDeMatiereCursus(entree), (std::vector<uint32_t>{aTd, aCm}));
    EXPECT_EQ(apports->GetApportsDeTypologie(td), (std::vector<uint32_t>{aTd, autreTd}));
    // An entry is held by its contributions just as a course type is, so contributions have to go
    // before either of them.
    EXPECT_THROW(entrees->SupprimerArticle(entree), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(b.Table<TXiTypologieCours>()->SupprimerArticle(cm),
                 EExceptionReferencementArticleSurSuppression);

    // A group follows the curriculum and ticks two of its contributions.
    const uint32_t groupe = AjouterRessource(b, TypeGenreRessource::Groupe, "G1");
    TypeRessourceCursus affectation;
    b.Table<TXiRessourceCursus>()->InitialiserArticle(&affectation);
    affectation.NumeroRessource = groupe;
    affectation.NumeroCursus = licence;
    const uint32_t suivi = b.Table<TXiRessourceCursus>()->AjouterArticle(affectation);
    // p1 and double_ name the same assignment and contribution, so the second of them is refused;
    // sansSuivi names assignment 0, and a tick cannot exist without one.
    TypePersonnalisationCursus p1{0, suivi, aCm}, p2{0, suivi, aTd}, double_{0, suivi, aCm},
        sansSuivi{0, 0, aTd};
    // The cm contribution is ticked first although its number is the higher one, so order of entry
    // would give coche1, coche2 where the list below expects the reverse.
    const uint32_t coche1 = personnalisations->AjouterArticle(p1);
    const uint32_t coche2 = personnalisations->AjouterArticle(p2);
    EXPECT_THROW(personnalisations->AjouterArticle(double_), EExceptionCreationImpossible);
    EXPECT_THROW(personnalisations->AjouterArticle(sansSuivi), EExceptionReferencementInvalide);

    EXPECT_EQ(personnalisations->GetPersonnalisationsDeRessourceCursus(suivi),
              (std::vector<uint32_t>{coche2, coche1}));  // by contribution
    EXPECT_EQ(personnalisations->ChercherPersonnalisation(suivi, aCm), coche1);
    // This contribution belongs to the module's entry and was not ticked, so the answer is 0.
    EXPECT_EQ(personnalisations->ChercherPersonnalisation(suivi, autreTd), 0u);
    EXPECT_EQ(personnalisations->GetPersonnalisationsDeApport(aTd), std::vector<uint32_t>{coche2});
    EXPECT_THROW(apports->SupprimerArticle(aCm), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(b.Table<TXiRessourceCursus>()->SupprimerArticle(suivi),
                 EExceptionReferencementArticleSurSuppression);
    // coche1 was the only tick on the cm contribution. Removing it is enough to free that
    // contribution, even though the assignment and its other tick remain.
    personnalisations->SupprimerArticle(coche1);
    EXPECT_NO_THROW(apports->SupprimerArticle(aCm));
}
