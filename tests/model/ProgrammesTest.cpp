// Teaching programmes, their contents and associations; documents attached to resources
// and linked to contents, with their stored names; import reports and automatic import
// runs; periods, date patterns and the comparison of imported texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Programmes.h"
#include "model/planning/RapportsImport.h"
#include "model/planning/Ressource.h"
#include "support/FabriqueRessources.h"
#include "support/FichiersExternesFactices.h"
#include "support/GenerateurPlanning.h"

using namespace orv;

namespace {

// Every test runs on its own small generated planning. The helpers build a record whose own number
// is 0 and return the number AjouterArticle gives it; a refused record leaves them as an
// exception, which the tests expect directly around the helper call.
class Programmes : public ::testing::Test {
protected:
    uint32_t Programme(uint32_t ressource, const QString& nom) {
        TypeProgramme p{0, nom, ressource};
        return programmes->AjouterArticle(p);
    }
    uint32_t Contenu(uint32_t programme, const QString& nom, int32_t ordre) {
        TypeProgrammeContenu c{0, programme, nom, QString(), 2, ordre};
        return contenus->AjouterArticle(c);
    }
    // A matiere of 0 is replaced by the first generated subject, so this helper cannot be used to
    // try a link without a subject.
    uint32_t Lien(uint32_t programme, uint32_t ressource, uint32_t identRPR, uint32_t matiere = 0) {
        TypeRelationProgrammeRessource l{0, programme, matiere ? matiere : p.Matieres[0], ressource,
                                         identRPR};
        return liens->AjouterArticle(l);
    }
    uint32_t Fichier(const QString& chemin) {
        TypeFichierExterne f;
        f.Genre = GFEX_DocumentJoint;
        f.CheminRelatif = chemin;
        return p.Base->ObjetRequis<TXiFichierExterne>()->AjouterArticle(f);
    }
    // Adds the external file record first, under the path GetCheminRelatif gives, because a
    // document must refer to an existing one. A name refused there stops the call before either
    // record is added.
    uint32_t Document(uint32_t ressource, const QString& nom) {
        TypeDocumentJoint d{0, ressource, Fichier(documents->GetCheminRelatif(ressource, nom)), "C:\\" + nom};
        return documents->AjouterArticle(d);
    }

    // Without the generated programmes and documents, so that each test sees only its own.
    test::TPlanningGenere p = [] {
        auto d = test::TDescriptionPlanning::Minuscule();
        d.Tailles.Programmes = 0;
        d.Tailles.DocumentsJoints = 0;
        d.Tailles.RapportsImport = 0;
        d.Tailles.ImportsAuto = 0;
        return test::GenererPlanning(d);
    }();
    // This pointer and those after it come from p.Base. Members are initialised in the order they
    // are declared, so p has to stay above them.
    TXiProgramme* programmes = p.Base->ObjetRequis<TXiProgramme>();
    TXiProgrammeContenu* contenus = p.Base->ObjetRequis<TXiProgrammeContenu>();
    TXiRelationProgrammeRessource* liens = p.Base->ObjetRequis<TXiRelationProgrammeRessource>();
    TXiDocumentJoint* documents = p.Base->ObjetRequis<TXiDocumentJoint>();
    TXiRelationDocumentJoint* liensDocuments = p.Base->ObjetRequis<TXiRelationDocumentJoint>();
    TXiRessource* ressources = p.Base->ObjetRequis<TXiRessource>();
    const uint32_t prof = p.Professeurs[0];
    const uint32_t autreProf = p.Professeurs[1];
};

}  // namespace

TEST_F(Programmes, AProgrammeNameIsUniquePerResourceAndContentsFollowTheirRank) {
    const uint32_t maths = Programme(prof, "Mathématiques");
    // Only the case differs, accented letter included, and the name is already taken for this
    // teacher. The next line shows that another teacher may use it.
    EXPECT_THROW(Programme(prof, "MATHÉMATIQUES"), EExceptionCreationImpossible);
    const uint32_t autre = Programme(autreProf, "Mathématiques");
    const uint32_t algebre = Programme(prof, "Algèbre");
    // Algèbre was added last yet comes first: the list follows the names, not the order of
    // creation.
    EXPECT_EQ(programmes->GetProgrammesDeRessource(prof), (std::vector<uint32_t>{algebre, maths}));
    EXPECT_EQ(programmes->GetProgrammesDeRessource(autreProf), std::vector<uint32_t>{autre});

    // Equal ranks are accepted and listed in ascending number.
    const uint32_t c3 = Contenu(maths, "Intégrales", 3);
    const uint32_t c1 = Contenu(maths, "Suites", 1);
    const uint32_t c1bis = Contenu(maths, "Limites", 1);
    // Content names are unique within their programme whatever their case; the new rank 4 makes no
    // difference. The same name in another programme is accepted.
    EXPECT_THROW(Contenu(maths, "suites", 4), EExceptionCreationImpossible);
    EXPECT_NE(Contenu(algebre, "Suites", 1), 0u);
    // c3 was created first but has rank 3, so it comes last. The two contents of rank 1 follow
    // their numbers.
    EXPECT_EQ(contenus->GetContenusDuProgramme(maths), (std::vector<uint32_t>{c1, c1bis, c3}));

    // A programme with contents, or a resource with programmes, stays.
    EXPECT_THROW(programmes->SupprimerArticle(maths), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(ressources->SupprimerArticle(autreProf), EExceptionReferencementArticleSurSuppression);
    // Resource 0 is no resource, and a programme cannot do without one.
    TypeProgramme orphelin{0, "Sans ressource", 0};
    EXPECT_THROW(programmes->AjouterArticle(orphelin), EExceptionReferencementInvalide);
}

TEST_F(Programmes, AssociationsTakeTheLowestFreeIdentAndLinkAResourceOncePerAssociation) {
    const uint32_t maths = Programme(prof, "Mathématiques");
    EXPECT_EQ(liens->GetIdentRPRLibre(), 1u);
    // The third argument groups links into an association: a and b form association 1, c is alone
    // in 2, and d will be alone in 4. The same class may appear in 1 and in 2, but not twice in 2.
    const uint32_t a = Lien(maths, p.Classes[0], 1);
    const uint32_t b = Lien(maths, prof, 1);
    const uint32_t c = Lien(maths, p.Classes[0], 2);
    EXPECT_THROW(Lien(maths, p.Classes[0], 2), EExceptionCreationImpossible);
    const uint32_t d = Lien(maths, p.Classes[1], 4, p.Matieres[1]);
    // 1, 2 and 4 are in use, so the first gap is 3, not the number after the highest.
    EXPECT_EQ(liens->GetIdentRPRLibre(), 3u);
    liens->SupprimerArticle(c);
    // c was the only link of association 2, so deleting it frees that ident, which is lower than
    // 3.
    EXPECT_EQ(liens->GetIdentRPRLibre(), 2u);

    EXPECT_EQ(liens->GetRelationsDuProgramme(maths), (std::vector<uint32_t>{a, b, d}));
    EXPECT_EQ(liens->GetRelationsDeMatiere(p.Matieres[1]), std::vector<uint32_t>{d});
    EXPECT_EQ(liens->GetRelationsDeIdentRPR(1), (std::vector<uint32_t>{a, b}));
    // Association 5 is unused, so the refusal can only come from the subject number, which names
    // no record.
    EXPECT_THROW(Lien(maths, prof, 5, 0xFFFF), EExceptionReferencementInvalide);
}

TEST_F(Programmes, ADocumentIsStoredUnderItsResourceIdentAndLinkedOnceToAContent) {
    // The stored name carries the resource's ident, not its number.
    uint32_t quarante2 = 0;
    // Each turn deletes the previous try and adds another teacher, until one has the ident 42.
    // This relies on idents still rising after a deletion. On the first turn the number is 0,
    // whose ident must be below 42 for the loop to start.
    while (ressources->IdentParNumero(quarante2) < 42) {
        if (quarante2) ressources->SupprimerArticle(quarante2);
        quarante2 = test::AjouterRessource(ressources, TypeGenreRessource::Professeur, "Quarante-deux");
    }
    // Stops the test if the idents had already passed 42. The next check makes sure number and
    // ident differ, without which the path could not tell which of them it uses.
    ASSERT_EQ(ressources->IdentParNumero(quarante2), 42u);
    ASSERT_NE(quarante2, 42u);
    EXPECT_EQ(documents->GetCheminRelatif(quarante2, u"plan de cours.pdf"), "42\\plan de cours.pdf");
    EXPECT_THROW(documents->GetCheminRelatif(0xFFFF, u"plan.pdf"), EExceptionArticleInexistant);

    const uint32_t plan = Document(prof, "plan.pdf");
    const uint32_t contenu = Contenu(Programme(prof, "Mathématiques"), "Suites", 1);
    TypeRelationDocumentJoint l{0, contenu, plan};
    const uint32_t lien = liensDocuments->AjouterArticle(l);
    // The same content and document cannot be linked a second time.
    EXPECT_THROW(liensDocuments->AjouterArticle(l), EExceptionCreationImpossible);
    EXPECT_EQ(liensDocuments->GetRelationsDuContenu(contenu), std::vector<uint32_t>{lien});
    EXPECT_EQ(documents->GetDocumentsDeRessource(prof), std::vector<uint32_t>{plan});
    // The link holds both its ends: neither the content nor the document can be deleted while it
    // exists.
    EXPECT_THROW(contenus->SupprimerArticle(contenu), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(documents->SupprimerArticle(plan), EExceptionReferencementArticleSurSuppression);
    TypeDocumentJoint sansFichier{0, prof, 0, ""};
    EXPECT_THROW(documents->AjouterArticle(sansFichier), EExceptionReferencementInvalide);
}

TEST_F(Programmes, ADocumentNameThatCouldLeaveItsFolderIsRefused) {
    // Covers an empty name, parent folders with either slash, a subfolder, a drive letter, an
    // absolute path and a control character. The name is refused as a whole rather than repaired,
    // unlike the labels of import reports, which are rewritten.
    for (const QString& nom :
         {QString(""), QString(".."), QString("../../base.orv"), QString("..\\..\\base.orv"),
          QString("sous/plan.pdf"), QString("C:plan.pdf"), QString("/etc/passwd"), QString("retour\n.pdf")}) {
        SCOPED_TRACE(nom.toStdString());
        EXPECT_THROW(documents->GetCheminRelatif(prof, nom), ENomDocumentJointInvalide);
    }
    // A link planted in the resource's folder does not lead out of the store.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    Ref<test::TConfigurationFichierExterneFactice> config =
        Creer<test::TConfigurationFichierExterneFactice>(dossier.filePath("base"));
    config->Declarer(GFEX_DocumentJoint, "Documents");
    // Must come before the calls below, since the path can only be checked against the links on
    // disk once the table knows the store's folder.
    p.Base->ObjetRequis<TXiFichierExterne>()->SetInstanciateurConfiguration(
        Creer<test::TInstanciateurConfigurationFactice>(config.get()));
    const QString ident = QString::number(ressources->IdentParNumero(prof));
    ASSERT_TRUE(QDir().mkpath(dossier.filePath("base/Documents/" + ident)));
    // The link's target, dehors.pdf, is never created, so the name must be refused even though the
    // link leads to no existing file.
    ASSERT_TRUE(QFile::link(dossier.filePath("dehors.pdf"),
                            dossier.filePath("base/Documents/" + ident + "/piege.pdf")));
    // An ordinary name in the same folder still passes, and its file does not have to exist.
    EXPECT_EQ(documents->GetCheminRelatif(prof, u"plan.pdf"), ident + "\\plan.pdf");
    EXPECT_THROW(documents->GetCheminRelatif(prof, u"piege.pdf"), ENomDocumentJointInvalide);
}

TEST(DatesEtTextes, DatePatternsPeriodsAndImportedTextComparison) {
    // The first flag chooses a numeric month over a short name, and the second adds the year.
    EXPECT_EQ(TUtilitaireDate::GetFormatDateCourt(true, false), "dd/mm");
    EXPECT_EQ(TUtilitaireDate::GetFormatDateCourt(true, true), "dd/mm/yy");
    EXPECT_EQ(TUtilitaireDate::GetFormatDateCourt(false, false), "dd mmm");
    EXPECT_EQ(TUtilitaireDate::GetFormatDateCourt(false, true), "dd mmm yy");
    EXPECT_EQ(TUtilitaireDate::GetFormatDateLong(false), "dd mmmmm");
    EXPECT_EQ(TUtilitaireDate::GetFormatDateLong(true), "dd mmmmm yyyy");
    // Year, month and day come in that order with fixed widths, so comparing two such texts as
    // strings compares the dates.
    EXPECT_EQ(TUtilitaireDate::GetFormatDatePourComparaison(false), "yyyymmdd");
    EXPECT_EQ(TUtilitaireDate::GetFormatDatePourComparaison(true), "yyyymmddhhnn");
    // Half a day added to the date is noon, hence 1200 at the end. Minutes are nn in the pattern
    // because mm stands for the month.
    EXPECT_EQ(
        FormatDateTime(TUtilitaireDate::GetFormatDatePourComparaison(true), EncodeDate(2026, 3, 7) + 0.5),
        "202603071200");

    // Outer blanks, tabs and line breaks, case and accents do not count as differences. A space
    // inside the text does, as "ca va" against "cava" shows.
    EXPECT_FALSE(TextesDifferents(u"  Élodie\t", u"elodie"));
    EXPECT_FALSE(TextesDifferents(u"\r\nÇA VA ", u"ca va"));
    EXPECT_TRUE(TextesDifferents(u"Elodie", u"Eloise"));
    EXPECT_TRUE(TextesDifferents(u"ca va", u"cava"));

    // a and b start together at 10 and end at 20 and 30: neither is below the other, yet they are
    // not equal. A sorted container using < alone would therefore treat them as the same key. c
    // starts at 5 and comes before a although it ends later.
    const TypeIntervalDateTime a(10, 20), b(10, 30), c(5, 40);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(c < a);
    EXPECT_TRUE(a == TypeIntervalDateTime(10, 20));
    TypeIntervalDateTime d = a;
    d.Vider();
    EXPECT_TRUE(d == TypeIntervalDateTime());
}

TEST_F(Programmes, ImportReportsAndAutomaticRuns) {
    auto* rapports = p.Base->ObjetRequis<TXiRapportDImport>();
    auto* sources = p.Base->ObjetRequis<TXiSourceImportAuto>();
    EXPECT_EQ(rapports->NomFichierRapport(u"Import élèves 2026"), "Import élèves 2026.xml");
    EXPECT_THROW(rapports->NomFichierRapport(u""), ENomRapportImportInvalide);
    // Each label names one file of the reports' folder, whatever it holds.
    for (const auto& [libelle, fichier] : {std::pair{QString(".."), QString("_..xml")},
                                           {QString("../base"), QString("_._base.xml")},
                                           {QString("a\\b"), QString("a_b.xml")},
                                           {QString("C:x"), QString("C_x.xml")},
                                           {QString("12/03/2013"), QString("12_03_2013.xml")},
                                           {QString(".cache\tx"), QString("_cache_x.xml")},
                                           {QString("a:b"), QString("a_b.xml")},
                                           {QString("10:30"), QString("10_30.xml")}}) {
        SCOPED_TRACE(libelle.toStdString());
        // In "../base" the first dot and the slash become underscores while the second dot stays,
        // giving "_._base" before the extension is added. ".." likewise becomes "_.", so the
        // result has two dots in a row.
        EXPECT_EQ(rapports->NomFichierRapport(libelle), fichier);
    }
    // Reports may share a name and a date; the file is optional but must exist.
    TypeRapportDImport r{0, "Import", 46000, 1, 0, {}};
    EXPECT_NE(rapports->AjouterArticle(r), 0u);
    EXPECT_NE(rapports->AjouterArticle(r), 0u);
    // 0 stood for no file in the two reports above; a number other than 0 must name an existing
    // record.
    r.NumeroFichierExterne = 0xFFFF;
    EXPECT_THROW(rapports->AjouterArticle(r), EExceptionReferencementInvalide);

    auto run = [&](const QString& type, bool sansErreur, TDateTime date) {
        TypeSourceImportAuto s;
        s.TypeDonnees = type;
        s.SansErreur = sansErreur;
        s.DateDImport = date;
        return sources->AjouterArticle(s);
    };
    const QString eleves = "ElevesAuto";
    // 0 is the answer when no successful run of that type exists.
    EXPECT_EQ(sources->DerniereImportReussie(eleves), 0u);
    run(eleves, true, 100);
    const uint32_t recente = run(eleves, true, 200);
    run(eleves, false, 300);
    run("ProfesseursAuto", true, 400);
    // Same type, date and success as the run kept in recente, so it is refused. The failed run of
    // the same type and date on the next line is accepted: the outcome is part of what must be
    // unique.
    EXPECT_THROW(run(eleves, true, 200), EExceptionCreationImpossible);
    EXPECT_NE(run(eleves, false, 200), 0u);
    // 300 is later but failed, and 400 belongs to another type, so the run at 200 remains the last
    // success. The failed run just added at 200 does not take its place.
    EXPECT_EQ(sources->DerniereImportReussie(eleves), recente);
    EXPECT_EQ(sources->DerniereImportReussie("Inconnu"), 0u);
}
