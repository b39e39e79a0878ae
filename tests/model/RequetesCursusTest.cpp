// Curriculum queries on the tiny generated planning, over two fresh curricula sharing a
// module: where a subject or a label is taught, which optional subject bears a label,
// and the subjects a student's curriculum brings. Also the sub-family and web
// publication queries.
#include <gtest/gtest.h>

#include "model/queries/RequetesCursus.h"
#include "model/queries/RequetesFamille.h"
#include "model/queries/RequetesPublicationSurInternet.h"
#include "support/GenerateurPlanning.h"

using namespace orv;

namespace {

// The starting data is small: `premier` holds maths and, as a choice under a label, history;
// `second` holds nothing itself but is linked to the module, which holds English. Members are
// initialised in declaration order, so `p` must stay ahead of everything that adds rows, and each
// row ahead of those that use its number.
class RequetesCursus : public ::testing::Test {
protected:
    template <class X>
    X* T() const {
        return p.Base->ObjetRequis<X>();
    }
    // `X` names the table and must be given, while the record type `R` is deduced from the
    // argument. The returned number is what other rows use to refer to the new one.
    template <class X, class R>
    uint32_t Ajouter(R r) {
        return T<X>()->AjouterArticle(r);
    }
    uint32_t Libelle(const QString& texte) {
        return Ajouter<TXiLibelleMatiereCursus>(TypeLibelleMatiereCursus{0, texte, 3});
    }
    // `element` is the number of a curriculum or of a module, and `genre` says which, so the two
    // must be given consistently. A `libelle` of 0 means the entry has no label.
    uint32_t Entree(uint32_t element, TypeGenreApport genre, uint32_t matiere,
                    TypeNatureApport nature = TypeNatureApport::NA_Obligatoire, uint32_t libelle = 0) {
        return Ajouter<TXiMatiereCursus>(TypeMatiereCursus{0, matiere, genre, element, nature, libelle, 3});
    }

    test::TPlanningGenere p = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    TRequetesCursus* requetes = T<TRequetesCursus>();
    const uint32_t premier = Ajouter<TXiCursus>(TypeCursus{0, "Licence 1", "L1", 0});
    const uint32_t second = Ajouter<TXiCursus>(TypeCursus{0, "Licence 2", "L2", 0});
    const uint32_t module = Ajouter<TXiModule>(TypeModule{0, "Langues", "LV", 0});
    // Only `second` gets the module. The tests use this to tell subjects reached through a module
    // from subjects held directly.
    const uint32_t lienSecond = Ajouter<TXiRelationCursusModule>(TypeRelationCursusModule{0, second, module});
    const uint32_t maths = p.Matieres[0], anglais = p.Matieres[1], histoire = p.Matieres[2];
    const uint32_t option = Libelle("Option libre");
    const uint32_t entreeMaths = Entree(premier, TypeGenreApport::ApportCursus, maths);
    const uint32_t entreeHistoire =
        Entree(premier, TypeGenreApport::ApportCursus, histoire, TypeNatureApport::NA_AuChoix, option);
    const uint32_t entreeAnglais = Entree(module, TypeGenreApport::ApportModule, anglais);
};

}  // namespace

TEST_F(RequetesCursus, ASubjectIsInTheCurriculaOrInTheirModules) {
    // One curriculum of the list holding the subject is enough, in whatever position. English is
    // found through `second` and its module, so `premier` alone does not give it, and an empty
    // list gives false.
    EXPECT_TRUE(requetes->MatiereDansCursus(maths, {premier, second}));
    EXPECT_TRUE(requetes->MatiereDansCursus(maths, {second, premier}));
    EXPECT_FALSE(requetes->MatiereDansCursus(maths, {second}));
    EXPECT_TRUE(requetes->MatiereDansCursus(anglais, {premier, second}));
    EXPECT_FALSE(requetes->MatiereDansCursus(anglais, {premier}));
    EXPECT_FALSE(requetes->MatiereDansCursus(p.Matieres[3], {premier, second}));
    EXPECT_FALSE(requetes->MatiereDansCursus(maths, {}));
}

TEST_F(RequetesCursus, AnOptionalSubjectIsFoundByItsLabelWhateverTheCase) {
    const uint32_t obligatoire = Libelle("Tronc commun");
    // This label is borne by a mandatory entry. The search for optional labels must therefore
    // answer 0 for it, while the search for the element bearing a label still finds `second`.
    Entree(second, TypeGenreApport::ApportCursus, maths, TypeNatureApport::NA_Obligatoire, obligatoire);
    EXPECT_EQ(requetes->GetLibelleAuChoixDeElement(premier, TypeGenreApport::ApportCursus, "OPTION LIBRE"),
              option);
    // The same number and text, but read as a module's, must find nothing: the kind is part of the
    // key.
    EXPECT_EQ(requetes->GetLibelleAuChoixDeElement(premier, TypeGenreApport::ApportModule, "Option libre"),
              0u);
    EXPECT_EQ(requetes->GetLibelleAuChoixDeElement(second, TypeGenreApport::ApportCursus, "Tronc commun"),
              0u);
    EXPECT_EQ(requetes->GetElementDuLibelle(option), premier);
    EXPECT_EQ(requetes->GetElementDuLibelle(obligatoire), second);
    EXPECT_EQ(requetes->GetElementDuLibelle(Libelle("Orphelin")), 0u);
}

TEST_F(RequetesCursus, ALabelTextIsUsedInTheCurriculaOrTheirModules) {
    const uint32_t langue = Libelle("Langue vivante");
    Entree(module, TypeGenreApport::ApportModule, histoire, TypeNatureApport::NA_AuChoix, langue);
    // A second label of the same text, used nowhere, changes nothing.
    Libelle("LANGUE VIVANTE");
    EXPECT_TRUE(requetes->LibelleUtiliseDansCursus("option libre", {second, premier}));
    EXPECT_FALSE(requetes->LibelleUtiliseDansCursus("Option libre", {second}));
    // `second` has no entry with this label itself and reaches it through the module. `premier`
    // has no link to that module, so the same text is not found there.
    EXPECT_TRUE(requetes->LibelleUtiliseDansCursus("Langue vivante", {second}));
    EXPECT_FALSE(requetes->LibelleUtiliseDansCursus("Langue vivante", {premier}));
    EXPECT_FALSE(requetes->LibelleUtiliseDansCursus("Inconnu", {premier, second}));
    EXPECT_TRUE(requetes->LibelleUtiliseDansModule("langue vivante", module));
    EXPECT_FALSE(requetes->LibelleUtiliseDansModule("Option libre", module));
}

TEST_F(RequetesCursus, AStudentsCurriculumBringsItsSubjectsAndThoseOfItsModules) {
    const uint32_t entreeSecond = Entree(second, TypeGenreApport::ApportCursus, maths);
    const uint32_t rc = Ajouter<TXiRessourceCursus>(TypeRessourceCursus{0, p.Classes[0], second, 0, 0});
    // Starts with a stray number that must be gone after the call. The result holds the numbers of
    // the curriculum entries, not of the subjects: the module's English entry and the maths entry
    // just added, without those of `premier`.
    TypeEnsembleCardinal matieres{99};
    requetes->GetMatieresCursusDeRessourceCursus(rc, matieres);
    EXPECT_EQ(matieres, (TypeEnsembleCardinal{entreeAnglais, entreeSecond}));
    // An unknown number empties the set left by the previous call and does not throw.
    requetes->GetMatieresCursusDeRessourceCursus(999, matieres);
    EXPECT_EQ(matieres.Count(), 0);
}

TEST_F(RequetesCursus, ASubFamilyGivesItsFamily) {
    auto* familles = T<TRequetesFamille>();
    auto* sousFamilles = T<TXiSousFamille>();
    ASSERT_GT(sousFamilles->NombreArticles(), 0);
    TypeSousFamille s;
    sousFamilles->LireArticle(1, s);
    // Zero is also the answer for an unknown sub-family, so the comparison that follows proves
    // something only if the stored family is not zero.
    EXPECT_NE(s.NumeroFamille, 0u);
    EXPECT_EQ(familles->GetFamilleDeSousFamille(1), s.NumeroFamille);
    EXPECT_EQ(familles->GetFamilleDeSousFamille(999), 0u);
}

TEST_F(RequetesCursus, TheWebSettingsOfStudentManagementAreFourIndices) {
    // The expected word has four bits set, one for each index in the test's name. The function is
    // called on the class, without a planning.
    EXPECT_EQ(TRequetesPublicationSurInternet::IndicesGestionParEleves(), 0x02006010u);
    EXPECT_NE(T<TRequetesPublicationSurInternet>(), nullptr);
}
