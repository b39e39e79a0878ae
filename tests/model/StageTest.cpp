// Internships: the companies and their reference lists, supervisors, internships with
// their date ranges and documents: unique keys, what the references keep, the periods
// of an internship, and the stored name of a document sent from a client.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Stage.h"
#include "model/queries/RequetesStage.h"
#include "support/BaseReferences.h"
#include "support/FabriqueRessources.h"
#include "support/FichiersExternesFactices.h"

using namespace orv;

namespace {

// The tables share one base, so a row added through one helper can be named by number in the next.
// The helpers return the new row's number, and let refusals through as exceptions for the tests to
// catch.
class Stages : public ::testing::Test {
protected:
    uint32_t Activite(const QString& nom) {
        TypeActiviteEntreprise a{0, nom};
        return activites->AjouterArticle(a);
    }
    uint32_t Fonction(const QString& nom) {
        TypeFonctionDansEntreprise f{0, nom};
        return fonctions->AjouterArticle(f);
    }
    // Activity 0 stands for no activity and is accepted; another number has to exist in the
    // activity table.
    uint32_t Entreprise(const QString& nom, uint32_t activite = 0) {
        TypeEntreprise e;
        e.Nom = nom;
        e.NumeroActiviteEntreprise = activite;
        return entreprises->AjouterArticle(e);
    }
    // The first name is the same for every supervisor made here, so two calls with one surname and
    // one company collide on the unique key.
    uint32_t Maitre(const QString& nom, uint32_t entreprise) {
        TypeMaitreDeStage m;
        m.Nom = nom;
        m.Prenoms = "Jeanne";
        m.NumeroEntreprise = entreprise;
        return maitres->AjouterArticle(m);
    }
    // Company and supervisor may each be 0, the student may not. The subject is the same
    // throughout, so what tells two internships apart in these tests is the student, company and
    // supervisor.
    uint32_t Stage(uint32_t eleve, uint32_t entreprise = 0, uint32_t maitre = 0) {
        TypeStage s{0, eleve, entreprise, maitre, "Sujet"};
        return stages->AjouterArticle(s);
    }
    // The bounds are day counts, TDateTime being a number of days: 46000 to 46010 spans ten days.
    uint32_t Dates(uint32_t stage, TDateTime debut, TDateTime fin) {
        TypeDatesDeStage d{0, stage, debut, fin};
        return dates->AjouterArticle(d);
    }

    test::TBaseReferences b{{"TXiDocumentDeStage", "TXiDatesDeStage", "TRequetesStage"}};
    TXiActiviteEntreprise* activites = b.Table<TXiActiviteEntreprise>();
    TXiFonctionDansEntreprise* fonctions = b.Table<TXiFonctionDansEntreprise>();
    TXiEntreprise* entreprises = b.Table<TXiEntreprise>();
    TXiMaitreDeStage* maitres = b.Table<TXiMaitreDeStage>();
    TXiStage* stages = b.Table<TXiStage>();
    TXiDatesDeStage* dates = b.Table<TXiDatesDeStage>();
    TXiDocumentDeStage* documents = b.Table<TXiDocumentDeStage>();
    TXiEleve* eleves = b.Table<TXiEleve>();
};

}  // namespace

TEST_F(Stages, ActivityAndFunctionNamesAreUniqueAndFoundByName) {
    const uint32_t commerce = Activite("Commerce");
    EXPECT_THROW(Activite("COMMERCE"), EExceptionCreationImpossible);
    const uint32_t gerant = Fonction("Gérant");
    EXPECT_THROW(Fonction("Gérant"), EExceptionCreationImpossible);
    EXPECT_EQ(activites->ChercherParNom("Commerce"), commerce);
    EXPECT_EQ(fonctions->ChercherParNom("Gérant"), gerant);
    EXPECT_EQ(fonctions->ChercherParNom("Comptable"), 0u);
    // Companies may share a name; one naming nothing is accepted.
    EXPECT_NE(Entreprise("Dupont SA"), 0u);
    EXPECT_NE(Entreprise("Dupont SA"), 0u);
}

TEST_F(Stages, AnActivityInUseIsKeptUntilItsCompanyLeavesIt) {
    const uint32_t commerce = Activite("Commerce");
    const uint32_t industrie = Activite("Industrie");
    const uint32_t e = Entreprise("Dupont SA", commerce);
    EXPECT_FALSE(activites->EstSupprimable(commerce));
    EXPECT_TRUE(activites->EstSupprimable(industrie));
    // The reverse lookup, from an activity to the companies that name it.
    EXPECT_EQ(entreprises->GetEntreprisesDeActivite(commerce), std::vector<uint32_t>{e});

    TypeEntreprise r;
    entreprises->LireArticle(e, r);
    r.NumeroActiviteEntreprise = industrie;
    // Writing the record moves the reference: the old activity is released and the new one held in
    // the same call.
    entreprises->ModifierArticle(e, r);
    EXPECT_TRUE(activites->EstSupprimable(commerce));
    EXPECT_FALSE(activites->EstSupprimable(industrie));

    // The contact person's function is a reference too.
    const uint32_t gerant = Fonction("Gérant");
    // Back to no activity, so the same write frees Industrie while the contact person's function
    // becomes held.
    r.NumeroActiviteEntreprise = 0;
    r.Responsable.NumeroFonction = gerant;
    entreprises->ModifierArticle(e, r);
    EXPECT_TRUE(activites->EstSupprimable(industrie));
    EXPECT_FALSE(fonctions->EstSupprimable(gerant));
    // No function 77 exists: references are checked on modification as well as on adding,
    // including this one nested in the contact person.
    r.Responsable.NumeroFonction = 77;
    EXPECT_THROW(entreprises->ModifierArticle(e, r), EExceptionReferencementInvalide);
}

TEST_F(Stages, ASupervisorNeedsACompanyAndIsUniqueByNamesWithinIt) {
    const uint32_t dupont = Entreprise("Dupont SA");
    const uint32_t martin = Entreprise("Martin SARL");
    // Company 0 is refused here, whereas an internship may go without one.
    EXPECT_THROW(Maitre("Durand", 0), EExceptionReferencementInvalide);
    const uint32_t m = Maitre("Durand", dupont);
    EXPECT_THROW(Maitre("Durand", dupont), EExceptionCreationImpossible);
    // The same names in another company make a different key, and each company then lists its own
    // supervisor alone.
    const uint32_t autre = Maitre("Durand", martin);
    EXPECT_EQ(maitres->GetMaitresDeEntreprise(dupont), std::vector<uint32_t>{m});
    EXPECT_EQ(maitres->GetMaitresDeEntreprise(martin), std::vector<uint32_t>{autre});
}

TEST_F(Stages, AStudentHoldsEachCompanyAndSupervisorPairOnce) {
    const uint32_t eleve = test::AjouterEleve(eleves, "Petit");
    const uint32_t dupont = Entreprise("Dupont SA");
    const uint32_t martin = Entreprise("Martin SARL");
    const uint32_t durand = Maitre("Durand", dupont);

    EXPECT_THROW(Stage(0, dupont), EExceptionReferencementInvalide);
    const uint32_t sansRien = Stage(eleve);
    // The pair (0, 0) counts as a key too: a student can have one internship with neither company
    // nor supervisor, not two.
    EXPECT_THROW(Stage(eleve), EExceptionCreationImpossible);
    const uint32_t chezDupont = Stage(eleve, dupont, durand);
    EXPECT_THROW(Stage(eleve, dupont, durand), EExceptionCreationImpossible);
    // Another company without a supervisor is a new pair, so it is accepted beside the two earlier
    // internships.
    const uint32_t chezMartin = Stage(eleve, martin);
    EXPECT_EQ(stages->GetStagesDeEtudiant(eleve), (std::vector<uint32_t>{sansRien, chezDupont, chezMartin}));
    EXPECT_EQ(stages->GetStagesDeEntreprise(dupont), std::vector<uint32_t>{chezDupont});
    EXPECT_EQ(stages->GetStagesDeMaitre(durand), std::vector<uint32_t>{chezDupont});
}

TEST_F(Stages, NothingNamedByAnotherRowCanBeDeleted) {
    const uint32_t eleve = test::AjouterEleve(eleves, "Petit");
    const uint32_t dupont = Entreprise("Dupont SA");
    const uint32_t durand = Maitre("Durand", dupont);
    // The internship names the supervisor but no company, so what keeps Dupont SA from being
    // deleted below is its supervisor.
    const uint32_t stage = Stage(eleve, 0, durand);
    const uint32_t periode = Dates(stage, 46000, 46010);

    EXPECT_THROW(entreprises->SupprimerArticle(dupont), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(maitres->SupprimerArticle(durand), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(stages->SupprimerArticle(stage), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(eleves->SupprimerArticle(eleve), EExceptionReferencementArticleSurSuppression);
    // Deletion has to go from the referring row to the one referred to: period, internship,
    // supervisor, then company. Taken in another order, one of these calls would still meet a
    // reference and raise.
    dates->SupprimerArticle(periode);
    stages->SupprimerArticle(stage);
    maitres->SupprimerArticle(durand);
    EXPECT_NO_THROW(entreprises->SupprimerArticle(dupont));
    EXPECT_NO_THROW(eleves->SupprimerArticle(eleve));
}

TEST_F(Stages, ThePeriodsOfAnInternshipFollowItsRangesInNumberOrder) {
    auto* requetes = b.Base->ObjetRequis<TRequetesStage>();
    const uint32_t eleve = test::AjouterEleve(eleves, "Petit");
    const uint32_t stage = Stage(eleve);
    const uint32_t autre = Stage(eleve, Entreprise("Dupont SA"));
    // Starts with a stale interval to show that GetPeriodesDuStage replaces the content of the
    // array, even when the internship has no range.
    TIntervalDatetimeDynArray periodes{{1, 2}};
    requetes->GetPeriodesDuStage(stage, periodes);
    EXPECT_TRUE(periodes.isEmpty());

    // Later start first: the order is that of the ranges, not of their dates.
    Dates(stage, 46100, 46120);
    // A range of the other internship sits between the two, so the query has to filter by
    // internship and not take neighbouring rows.
    Dates(autre, 46000, 46001);
    Dates(stage, 46000, 46030);
    requetes->GetPeriodesDuStage(stage, periodes);
    EXPECT_EQ(periodes, (TIntervalDatetimeDynArray{{46100, 46120}, {46000, 46030}}));
    EXPECT_EQ(dates->GetDatesDuStage(autre).size(), 1u);
}

TEST_F(Stages, ADocumentIsStoredUnderItsInternshipIdentWhateverItsNumber) {
    // 41 internships made and deleted: the 42nd takes ident 42 at a freed number.
    const uint32_t eleve = test::AjouterEleve(eleves, "Petit");
    // Each pass frees the row number while the ident goes on counting: 41 passes use up idents 1
    // to 41.
    for (int i = 0; i < 41; ++i) stages->SupprimerArticle(Stage(eleve));
    const uint32_t stage = Stage(eleve);
    // Stops the test if idents are not handed out that way, since the "42\\" expected below
    // depends on it.
    ASSERT_EQ(stages->NumeroParIdent(42), stage);
    EXPECT_NE(stage, 42u);
    EXPECT_EQ(documents->CheminDocument(stage, u"rapport final.pdf"), "42\\rapport final.pdf");
    // The argument is a row number: an internship that does not exist raises, and no path is built
    // from it.
    EXPECT_THROW(documents->CheminDocument(stage + 5, u"rapport.pdf"), EExceptionArticleInexistant);

    TypeFichierExterne f;
    f.Genre = GFEX_DocumentStage;
    f.CheminRelatif = documents->CheminDocument(stage, u"convention.pdf");
    // The external file row has to exist before the document, which refers to it by number.
    const uint32_t fichier = b.Table<TXiFichierExterne>()->AjouterArticle(f);
    TypeDocumentDeStage d{0, stage, fichier, "C:\\docs\\convention.pdf"};
    const uint32_t document = documents->AjouterArticle(d);
    EXPECT_EQ(documents->GetDocumentsDuStage(stage), std::vector<uint32_t>{document});
    // A document without its file row is refused: file 0 is not accepted as "none" here.
    TypeDocumentDeStage sansFichier{0, stage, 0, ""};
    EXPECT_THROW(documents->AjouterArticle(sansFichier), EExceptionReferencementInvalide);
    EXPECT_THROW(stages->SupprimerArticle(stage), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Stages, ADocumentNameThatIsNotOnePlainPartIsRefused) {
    const uint32_t stage = Stage(test::AjouterEleve(eleves, "Petit"));
    // The cases cover the empty name, the dot names, both slashes, a drive prefix and control
    // characters. The NUL case gives its length, 8, because the name would otherwise end at "nul"
    // and lose the character under test.
    for (const QString& nom :
         {QString(""), QString("."), QString(".."), QString("../../etc/passwd"), QString("..\\..\\base.orv"),
          QString("sous/dossier.pdf"), QString("C:autre.pdf"), QString("/etc/passwd"),
          QString::fromUtf16(u"nul\0.pdf", 8), QString("retour\n.pdf")}) {
        SCOPED_TRACE(nom.toStdString());
        EXPECT_THROW(documents->CheminDocument(stage, nom), ENomDocumentStageInvalide);
    }
    // Leading dots alone are no reason to refuse: only the whole names "." and ".." are special.
    // The folder is 1 because this is the first internship of a new base.
    EXPECT_EQ(documents->CheminDocument(stage, u"..rapport.pdf"), "1\\..rapport.pdf");
}

TEST_F(Stages, ADocumentNameLinkedOutOfTheStoreIsRefused) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // Gives the store a real folder on disk, so that CheminDocument has links to look at. The
    // temporary directory is declared first and so outlives this configuration.
    Ref<test::TConfigurationFichierExterneFactice> config =
        Creer<test::TConfigurationFichierExterneFactice>(dossier.filePath("base"));
    config->Declarer(GFEX_DocumentStage, "Stages");
    // Has to be in place before CheminDocument is called, as the check needs the root folder of
    // the store.
    b.Table<TXiFichierExterne>()->SetInstanciateurConfiguration(
        Creer<test::TInstanciateurConfigurationFactice>(config.get()));
    const uint32_t stage = Stage(test::AjouterEleve(eleves, "Petit"));
    // Root, folder declared for the document kind, then ident 1 of the first internship: the place
    // where its documents go.
    const QString duStage = dossier.filePath("base/Stages/1");
    ASSERT_TRUE(QDir().mkpath(duStage));
    // QFile::link takes the target first and the link second. The link lies inside the
    // internship's folder, points outside the store, and its target is never created: a dangling
    // link is refused as well.
    ASSERT_TRUE(QFile::link(dossier.filePath("dehors.pdf"), duStage + "/piege.pdf"));

    // No such file exists in the folder, which is no obstacle: the name is checked for a document
    // about to be stored.
    EXPECT_EQ(documents->CheminDocument(stage, u"rapport.pdf"), "1\\rapport.pdf");
    EXPECT_THROW(documents->CheminDocument(stage, u"piege.pdf"), ENomDocumentStageInvalide);
}
