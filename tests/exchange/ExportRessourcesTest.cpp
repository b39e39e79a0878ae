// The planning's own layer over the engine: the report texts its imports load, and the
// export fields that list a course's teachers, rooms, groups and classes or a list of
// subjects as groups of columns, tried on a small generated planning.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesEleves.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "support/FabriqueRessources.h"
#include "support/GenerateurPlanning.h"
#include "support/PlanningRequetesCours.h"

namespace orv {
namespace {

using TGenre = TypeGenreRessource;

// --- The report of the planning's imports

class ImportOVEssai : public TImportOV {
public:
    using TImportOV::TImportOV;
    // Forwards to the base class, so this type adds no field of its own; with the empty transfer
    // below it, what the test reads comes from the base class's report alone.
    void DeclarerChamps() override { TImportOV::DeclarerChamps(); }
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
};

TEST(ImportOV, LoadsTheProductsReportRowsInOrderAndCountsWithThem) {
    const auto& rows = MessagesRapportImportOV();
    // Stops the test on a wrong count, since the indexes below go up to 46 and would otherwise
    // read past the end.
    ASSERT_EQ(rows.size(), 47u);
    EXPECT_EQ(rows[0].Entite, u"Matiere"_qs);
    EXPECT_EQ(rows[15].Entite, u"ProfHomonyme"_qs);
    EXPECT_EQ(rows[37].Entite, u"RespIgnore"_qs);
    EXPECT_EQ(rows[46].Entite, u"ErrIdCAS"_qs);

    auto import = TImportExport::Creer<ImportOVEssai>();
    TCorrespondanceImport corresp(false);
    import->InitialiserImport(corresp);
    import->AjouterCreationEntite(u"RespIgnore"_qs, true, 3);
    import->AjouterCreationEntite(u"ProfHomonyme"_qs, true);
    // "Site" has no modification texts: its modification writes nothing.
    import->AjouterModificationEntite(u"Site"_qs, true);
    // Lines follow the order of the calls, not that of the rows: RespIgnore is row 37 yet comes
    // before ProfHomonyme, row 15. A count of 3 picks the plural with its number, no count the
    // singular "Un". Site's missing text still leaves the start of its line, the bare dash at the
    // end.
    EXPECT_EQ(import->RecupererRapportFinal(),
              u"\r\n- 3 parents ont été ignorés\r\n- Un enseignant homonyme a été créé\r\n- "_qs);

    // A second run starts a new report with the same texts.
    import->InitialiserImport(corresp);
    import->AjouterCreationEntite(u"ProfHomonyme"_qs, true, 2);
    import->AjouterModificationEntite(u"Professeur"_qs, true);
    // Nothing of the first run may remain: the parents are gone, and the homonym line counts 2,
    // not 3 with the earlier one.
    EXPECT_EQ(import->RecupererRapportFinal(),
              u"\r\n- 2 enseignants homonymes ont été créés\r\n- Une modification a été réalisée sur un "
              u"enseignant"_qs);
}

// --- The resource fields on a generated planning

class ExportRessourcesTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the groups and links one test adds do not
    // reach the next. Base must be set before Ressources, which is looked up through it.
    void SetUp() override {
        P = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        Base = P.Base.get();
        Ressources = Base->ObjetRequis<TXiRessource>();
    }
    // Dereferences the article without a check, so n must exist; the tests keep 99999 away from
    // it.
    const TypeRessource& R(uint32_t n) const { return *Ressources->GetPointeurArticleExistant(n); }
    uint32_t AjouterGroupe(const QString& ANom) {
        return test::AjouterRessource(Ressources, TGenre::Groupe, ANom);
    }
    // The link holds for ASemaines alone, which lets a test give one course different resources
    // from week to week.
    void Relier(uint32_t ACours, uint32_t ARessource, TGenre AGenre, TypeDomaine ASemaines) {
        test::AjouterRelationCours(*Base, ACours, ARessource, AGenre, ASemaines);
    }
    // The texts of the sub-field named ANomCourt plus the field's suffix.
    static QStringList Textes(const TChampExportRessources& AChamp, const QString& ANomCourt) {
        // The suffix comes from the field itself: "NOM" on the teacher field looks up "NOM_ENS". A
        // failed cast gives the marker "<absent>" and not an empty list, so a check that a column
        // is empty cannot pass because the column is missing.
        auto* c = dynamic_cast<TChampExportListe*>(AChamp.GetSousChamp(ANomCourt + AChamp.Suffixe()));
        return c ? c->FVal : QStringList{u"<absent>"_qs};
    }

    test::TPlanningGenere P;
    // This pointer and the next lead into P and own nothing, so they hold as long as P is neither
    // replaced nor destroyed.
    TBaseXiOV* Base = nullptr;
    TXiRessource* Ressources = nullptr;
};

TEST(ExportRessources, EachKindHasItsSubColumnsAndSuffix) {
    struct Cas {
        const char* Nom;
        // A function and not a ready field: a vector copies its elements out of the braces that
        // fill it, which a unique_ptr member would not allow. The field is then built when its
        // case is run.
        std::function<std::unique_ptr<TChampExportRessources>()> Creer;
        QStringList Noms, Colonnes;
    };
    const std::vector<Cas> cas = {
        {"teachers",
         [] { return std::make_unique<TChampExportEnseignants>(u"ENS"_qs); },
         {u"Civ_ENS"_qs, u"NOM_ENS"_qs, u"PRENOM_ENS"_qs, u"NomPerso_ENS"_qs, u"UID_ENS"_qs, u"CAS_ENS"_qs,
          u"Code_ENS"_qs},
         {u"CIVILITE_ENS"_qs, u"NOM_ENS"_qs, u"PRENOM_ENS"_qs, u"NOMPERSO_ENS"_qs, u"UID_ENS"_qs,
          u"ID_CAS_ENS"_qs, u"CODE_ENS"_qs}},
        {"rooms",
         [] { return std::make_unique<TChampExportSalles>(u"SAL"_qs); },
         {u"NOMO_SAL"_qs, u"NomPerso_SAL"_qs, u"UID_SAL"_qs, u"Code_SAL"_qs},
         {u"NOMCHOSE_SAL"_qs, u"NOMPERSO_SAL"_qs, u"UID_SAL"_qs, u"CODE_SAL"_qs}},
        {"groups and classes",
         [] { return std::make_unique<TChampExportPromotions>(u"DIP"_qs); },
         {u"NOMO_DIP"_qs, u"NomPerso_DIP"_qs, u"UID_DIP"_qs, u"Code_DIP"_qs},
         {u"NOMCHOSE_DIP"_qs, u"NOMPERSO_DIP"_qs, u"UID_DIP"_qs, u"CODE_DIP"_qs}},
        {"a student's classes",
         [] { return std::make_unique<TChampExportPromotionsDEleve>(u"DIP"_qs); },
         {u"NOMO_DIP"_qs, u"NomPerso_DIP"_qs, u"UID_DIP"_qs, u"Code_DIP"_qs, u"DtDeb_DIP"_qs,
          u"DtFin_DIP"_qs},
         {u"NOMCHOSE_DIP"_qs, u"NOMPERSO_DIP"_qs, u"UID_DIP"_qs, u"CODE_DIP"_qs, u"DATEENTREE_DIP"_qs,
          u"DATESORTIE_DIP"_qs}},
        {"subjects",
         [] { return std::make_unique<TChampExportMatieres>(u"MAT"_qs); },
         {u"NOM_MAT"_qs, u"NomPerso_MAT"_qs, u"Couleur_MAT"_qs, u"UID_MAT"_qs, u"Code_MAT"_qs},
         {u"LIBELLE_MAT"_qs, u"NOMPERSO_MAT"_qs, u"COULEUR_MAT"_qs, u"UID_MAT"_qs, u"CODE_MAT"_qs}},
        // Only the first name column asked is made.
        {"name, object name and label asked together",
         [] {
             using enum TypeChampsRessource;
             // No suffix is passed, so the names below carry none. NOM as both name and column
             // shows that tresNom won, although it is listed last here: an object name would give
             // NOMO and NOMCHOSE as for the rooms, and a label the column LIBELLE as for the
             // subjects.
             return std::make_unique<TChampExportRessources>(
                 u"R"_qs, TypeSetChampsRessources{tresLibelle, tresNomObjet, tresNom});
         },
         {u"NOM"_qs},
         {u"NOM"_qs}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        auto champ = c.Creer();
        QStringList noms, colonnes;
        // The order of the sub-fields is part of the check, since both lists are compared whole.
        // The list hands out the base type, hence the cast to reach the column name.
        for (TChampImportExport* s : champ->GetListeSousChamps()) {
            noms << s->Nom();
            colonnes << static_cast<TChampExport*>(s)->GetNomColonne();
        }
        EXPECT_EQ(noms, c.Noms);
        EXPECT_EQ(colonnes, c.Colonnes);
        // The short name is what stands before the first underscore, and the path joins field and
        // sub-field with a tilde: "Civ" on the teacher field gives "ENS~Civ_ENS". In the last case
        // "NOM" has no underscore, is taken whole and gives "R~NOM".
        EXPECT_EQ(champ->GetPathUnSousChamp(c.Noms[0].section(u'_', 0, 0)), champ->Nom() + u'~' + c.Noms[0]);
        EXPECT_EQ(champ->GetPathUnSousChamp(u"Absent"_qs), QString());
    }
}

TEST_F(ExportRessourcesTest, ResourcesGiveTheTextsOfTheirKind) {
    const uint32_t professeur = P.Professeurs[0];
    const uint32_t salle = P.Salles[0];
    const uint32_t groupe = AjouterGroupe(u"Groupe A"_qs);
    const uint32_t inexistant = 99999;
    // The checks on unknown numbers mean something only if 99999 is really free, however many
    // resources the generator makes.
    ASSERT_FALSE(Ressources->ArticleExiste(inexistant));

    // A number that is no article counts, adds no text; a room in a teacher field gets its
    // name, identifier and code, but no civility, first name or CAS identifier.
    TChampExportEnseignants enseignants(u"ENS"_qs);
    enseignants.SetValeurs(Base, {professeur, inexistant, salle});
    // FVal counts the numbers given, the columns the texts found: here 3 numbers, 2 names and 1
    // first name.
    EXPECT_EQ(enseignants.FVal, 3);
    const QString civilite = Base->ObjetRequis<TXiCivilite>()->NomCivilite(R(professeur).NumeroCivilite);
    // An empty civility would make the comparison below pass without showing that the text was
    // looked up.
    EXPECT_FALSE(civilite.isEmpty());
    EXPECT_EQ(Textes(enseignants, u"Civ"_qs), QStringList{civilite});
    EXPECT_EQ(Textes(enseignants, u"NOM"_qs), (QStringList{R(professeur).Nom, R(salle).Nom}));
    EXPECT_EQ(Textes(enseignants, u"PRENOM"_qs), QStringList{R(professeur).Prenom});
    // The personal name joins name and first name with a space; the room, which has no first name
    // here, must show no trailing space.
    EXPECT_EQ(Textes(enseignants, u"NomPerso"_qs),
              (QStringList{R(professeur).Nom + u' ' + R(professeur).Prenom, R(salle).Nom}));
    EXPECT_EQ(Textes(enseignants, u"CAS"_qs).size(), 1);
    EXPECT_EQ(Textes(enseignants, u"UID"_qs), (QStringList{R(professeur).Identifiant, R(salle).Identifiant}));
    EXPECT_EQ(Textes(enseignants, u"Code"_qs).size(), 2);

    // A new list replaces the last; none clears every column.
    enseignants.SetUneValeur(Base, inexistant);
    // The number counts although no text stands for it, and the two names of the previous list
    // must be gone.
    EXPECT_EQ(enseignants.FVal, 1);
    EXPECT_TRUE(Textes(enseignants, u"NOM"_qs).isEmpty());

    // A group's name keeps its brackets only with the full names.
    TChampExportPromotions promotions(u"DIP"_qs);
    promotions.SetUneValeur(Base, groupe);
    EXPECT_EQ(Textes(promotions, u"NOMO"_qs), QStringList{u"Groupe A"_qs});
    promotions.SetNomPromoComplet(true);
    // The value is given again after the switch, so the check covers texts made with the full
    // names on, not those already listed.
    promotions.SetUneValeur(Base, groupe);
    EXPECT_EQ(Textes(promotions, u"NOMO"_qs), QStringList{u"[Groupe A]"_qs});
}

TEST_F(ExportRessourcesTest, ACourseWithoutGroupOnTheWeeksFallsBackToItsClassesAndParts) {
    // The first course of two weeks or more, given a class and a TD group on all of them.
    auto* requetes = Base->ObjetRequis<TRequetesCours>();
    auto* coursTable = Base->ObjetRequis<TXiCours>();
    // Zero stands for "not found" until the loop picks a course; the assertion after it stops the
    // test if none spans two weeks. Two are needed so that one can hold the group and at least one
    // is left without it.
    uint32_t cours = 0;
    TypeDomaine semaines;
    for (uint32_t c : P.Cours)
        if (coursTable->GetDomaine(c).NombreSemaines() >= 2) {
            cours = c;
            semaines = coursTable->GetDomaine(c);
            break;
        }
    ASSERT_NE(cours, 0u);
    Relier(cours, P.Classes[0], TGenre::Classe, semaines);
    Relier(cours, P.TD[0], TGenre::TD, semaines);
    ASSERT_NE(cours, 0u);
    // The search ends because the course is known to have weeks. With weeks 3 and 4, premiere
    // stops at 3, semaineGroupe becomes {3} and autres {4}.
    int premiere = 1;
    while (!semaines.Contient(unsigned(premiere))) ++premiere;
    // The removal is made on the copy; semaines must stay whole for the checks on the other weeks
    // and on the teachers further down.
    TypeDomaine semaineGroupe, autres = semaines;
    semaineGroupe.AjouterSemaine(unsigned(premiere));
    autres.EnleverSemaine(unsigned(premiere));
    const uint32_t groupe = AjouterGroupe(u"Groupe B"_qs);
    Relier(cours, groupe, TGenre::Groupe, semaineGroupe);

    TChampExportPromotions promotions(u"DIP"_qs);
    promotions.SetValeursPourLeCours(Base, cours, semaineGroupe);
    // The class and the TD group are linked on this week too, yet the group alone is listed: a
    // group on the weeks asked hides them.
    EXPECT_EQ(promotions.FVal, 1);
    EXPECT_EQ(Textes(promotions, u"NOMO"_qs), QStringList{u"Groupe B"_qs});

    // On the other weeks: its classes and TD groups.
    promotions.SetValeursPourLeCours(Base, cours, autres);
    TCardinalDynArray classes;
    requetes->GetRessourcesDansDomaineCours(cours, {TGenre::Classe, TGenre::TD, TGenre::Option}, autres,
                                            classes);
    // The class and the TD group linked above make two; the generator may have linked more, hence
    // "at least".
    ASSERT_GE(classes.size(), 2);
    EXPECT_EQ(promotions.FVal, classes.size());
    QStringList attendus;
    // The expected identifiers keep the order of the query, so the field must give the same
    // resources in the same order.
    for (uint32_t c : classes) attendus << R(c).Identifiant;
    EXPECT_EQ(Textes(promotions, u"UID"_qs), attendus);

    // Weeks the course does not take: nothing at all.
    TypeDomaine ailleurs;
    // Builds the weeks from 1 to 52 that the course does not have, so that no link can match.
    for (unsigned s = 1; s <= 52; ++s)
        if (!semaines.Contient(s)) ailleurs.AjouterSemaine(s);
    promotions.SetValeursPourLeCours(Base, cours, ailleurs);
    EXPECT_TRUE(Textes(promotions, u"NOMO"_qs).isEmpty());

    // The teachers and rooms of the course on its weeks.
    TChampExportEnseignants enseignants(u"ENS"_qs);
    enseignants.SetValeursPourLeCours(Base, cours, semaines);
    // The test links no teacher and no room: those found here come with the generated course.
    EXPECT_GE(enseignants.FVal, 1);
    TChampExportSalles salles(u"SAL"_qs);
    salles.SetValeursPourLeCours(Base, cours, semaines);
    EXPECT_GE(salles.FVal, 1);
    // One name per number counted means that the rooms found are all existing articles.
    EXPECT_EQ(Textes(salles, u"NOMO"_qs).size(), salles.FVal);
}

TEST_F(ExportRessourcesTest, SubjectsGiveLabelColourAndCode) {
    auto* matieres = Base->ObjetRequis<TXiMatiere>();
    const TypeMatiere& m = *matieres->GetPointeurArticleExistant(P.Matieres[0]);
    TChampExportMatieres champ(u"MAT"_qs);
    champ.SetValeurs(Base, {P.Matieres[0], 99999});
    // As with resources, 99999 is counted but adds no text to the columns below.
    EXPECT_EQ(champ.FVal, 2);
    EXPECT_EQ(Textes(champ, u"NOM"_qs), QStringList{m.Libelle});
    EXPECT_EQ(Textes(champ, u"Code"_qs), QStringList{m.CodeMatiere});
    // The colour is exported as the plain decimal form of its stored number.
    EXPECT_EQ(Textes(champ, u"Couleur"_qs), QStringList{QString::number(m.CouleurMatiere)});
    // The list follows the display format, not the five sub-fields that exist: one path by
    // default, two once name and colour are asked.
    EXPECT_EQ(champ.ListePathSousChampSelonAffichage().Count(), 1);
    champ.SetFormat({TypeParametreAffichage::PAI_Nom, TypeParametreAffichage::PAI_Couleur});
    EXPECT_EQ(champ.ListePathSousChampSelonAffichage().Count(), 2);

    // A free label stands in place of a subject: it counts as one value and fills the name, while
    // the code column is emptied of the earlier subject's code.
    champ.SetLibelleSeul(u"Hors matière"_qs);
    EXPECT_EQ(champ.FVal, 1);
    EXPECT_EQ(Textes(champ, u"NOM"_qs), QStringList{u"Hors matière"_qs});
    EXPECT_TRUE(Textes(champ, u"Code"_qs).isEmpty());
}

TEST_F(ExportRessourcesTest, ACoursesStudentsComeOnceInOrderAndAStudentHasItsClassesWithDates) {
    // A course of the great class and one of its TD groups: each student once.
    auto* requetes = Base->ObjetRequis<TRequetesEleves>();
    TypeEnsembleCardinal membres;
    requetes->GetElevesDeRessourceALaDate(P.GrandeClasse, membres);
    // With fewer than two students neither the order nor the absence of repeats would be tested.
    ASSERT_GE(membres.Count(), 2);
    TypeEnsembleCardinal ressources;
    requetes->GetRessourcesDeEleve(membres[0], {TGenre::TD}, ressources);
    ASSERT_EQ(ressources.Count(), 1);
    const uint32_t td = ressources[0];
    const TypeDomaine semaines = test::SemainesRC(1, 4);
    // The course gets both the class and the TD group of one of its students, so that student is
    // reached by two links.
    const uint32_t cours = test::AjouterCoursPlace(*Base, 0, semaines, P.GrandeClasse, TGenre::Classe);
    Relier(cours, td, TGenre::TD, semaines);

    using enum TypeChampsRessource;
    TChampExportEtudiants etudiants(u"ELV"_qs, {tresNom, tresUID}, u"_ELV"_qs);
    etudiants.SetValeursPourLeCours(Base, cours, semaines);
    // Students of the TD group are in the class as well. With 10 in the class and 5 of them in the
    // group, the count must be 10, not 15.
    EXPECT_EQ(etudiants.FVal, membres.Count());
    QStringList noms;
    for (int32_t i = 0; i < membres.Count(); ++i)
        noms << Base->ObjetRequis<TXiEleve>()->GetPointeurArticleExistant(membres[i])->Nom;
    // (The students' display text ends its name with the space before a first name.)
    QStringList textes = Textes(etudiants, u"NOM"_qs);
    for (QString& t : textes) t = t.trimmed();
    EXPECT_EQ(textes, noms);

    // The student's class alone, or with its TD group; one entry and exit per resource.
    TChampExportPromotionsDEleve promotions(u"DIP"_qs);
    // The two flags choose between the class alone and the class with its TD group, as the counts
    // of 1 and 2 show.
    promotions.SetPromoEleve(Base, membres[0], true, false);
    EXPECT_EQ(Textes(promotions, u"NOMO"_qs), QStringList{R(P.GrandeClasse).Nom});
    EXPECT_EQ(Textes(promotions, u"DtDeb"_qs).size(), 1);
    promotions.SetPromoEleve(Base, membres[0], false, true);
    EXPECT_EQ(promotions.FVal, 2);
    EXPECT_EQ(Textes(promotions, u"UID"_qs), (QStringList{R(P.GrandeClasse).Identifiant, R(td).Identifiant}));
    // One exit text per resource keeps the date columns in step with the names and identifiers.
    EXPECT_EQ(Textes(promotions, u"DtFin"_qs).size(), 2);
}

TEST_F(ExportRessourcesTest, ATeacherStatusNameIsEmptyForANumberThatIsNoStatus) {
    // Checked first on a real status, so that the empty text below cannot come from a lookup that
    // finds nothing at all.
    EXPECT_FALSE(GetNomStatutProfesseur(Base, P.Statuts[0]).isEmpty());
    EXPECT_EQ(GetNomStatutProfesseur(Base, 99999), QString());
}

TEST(ExportRessources, TheCatalogueRowsGoRightAfterTheRoot) {
    const TListeViewImportExportChamps entrees = {
        {u"A"_qs, u"a"_qs, 1}, {u"ENS"_qs, u"Enseignants"_qs, 2}, {u"B"_qs, u"b"_qs, 3}};
    const auto r = TChampExportEnseignants::RemplacerRacineListeViewChamps(u"ENS"_qs, entrees);
    // The 11 new rows take indexes 2 to 12, between the root ENS at 1 and B, which moves from 2 to
    // 13. They outnumber the seven sub-columns of a teacher field and end with DtFin, which that
    // field does not have.
    ASSERT_EQ(r.size(), 3u + 11u);
    EXPECT_EQ(r[1].NomRef, u"ENS"_qs);
    EXPECT_EQ(r[2].NomRef, u"Civ_ENS"_qs);
    EXPECT_EQ(r[2].NomAffichage, u"Civilité"_qs);
    EXPECT_EQ(r[12].NomRef, u"DtFin_ENS"_qs);
    EXPECT_EQ(r[13].NomRef, u"B"_qs);
    // Here the suffix is passed apart from the root. With A at 0, the five subject rows take 1 to
    // 5 and ENS moves to 6.
    const auto m = TChampExportMatieres::RemplacerRacineListeViewChamps(u"A"_qs, u"_MAT"_qs, entrees);
    ASSERT_EQ(m.size(), 3u + 5u);
    EXPECT_EQ(m[1].NomRef, u"NOM_MAT"_qs);
    EXPECT_EQ(m[1].TailleFixe, 255);
    EXPECT_EQ(m[6].NomRef, u"ENS"_qs);
    // An unknown root is an error; the entries are not handed back unchanged.
    EXPECT_THROW(TChampExportSalles::RemplacerRacineListeViewChamps(u"Absent"_qs, entrees),
                 EExceptionImportExport);
}

}  // namespace
}  // namespace orv
