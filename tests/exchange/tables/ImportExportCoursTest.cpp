// The courses' table on an empty served base: the numbering and texts of the export's
// lines, the lines one course gives with each option, and how an imported line chooses
// its weeks, its kind of course and its resources, through the course service.
#include <gtest/gtest.h>

#include <QBuffer>

#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/ImportExportCalendrier.h"
#include "exchange/tables/ImportExportCours.h"
#include "exchange/tables/TablesEssai.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/reference/Calendrier.h"
#include "support/BaseServieVide.h"

namespace orv {
namespace {

using TGenre = TypeGenreRessource;

// Both ends are included: Intervalle(1, 5) holds weeks 1 to 5, and Intervalle(3, 3) holds week 3
// alone.
TypeDomaine Intervalle(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

TEST(NumerotationCours, LineNumbersAndWeekTextsFollowTheirOptions) {
    struct Cas {
        int Cours, Famille, Seance, Ressource;
        bool ParFamille, ParSeance, ParRessource;
        const char16_t* Attendu;
    };
    // Each option that is on adds one part, in the order family, session, resource. The family is
    // padded to three digits, the session to two and the resource not at all, so 12, 1, 3, 2 gives
    // 12.001.03.2. A part whose option is off is dropped whatever its value: course 5, session 3
    // with only the session option gives 5.03, and nothing tells that its resource was 1.
    for (const Cas& c :
         {Cas{12, 1, 3, 2, true, true, true, u"12.001.03.2"}, Cas{5, 1, 1, 1, false, true, false, u"5.01"},
          Cas{5, 1, 3, 1, false, true, false, u"5.03"}, Cas{7, 1, 1, 3, false, false, true, u"7.3"},
          Cas{4, 2, 1, 1, true, false, false, u"4.002"}, Cas{9, 1, 1, 1, false, false, false, u"9"}})
        EXPECT_EQ(NumeroLigneCours(c.Cours, c.Famille, c.Seance, c.Ressource, c.ParFamille, c.ParSeance,
                                   c.ParRessource),
                  QString::fromUtf16(c.Attendu));
    // Week 8 stands apart from 1 to 5, so the text needs a comma; a range of one week is written
    // without the two dots.
    TypeDomaine d = Intervalle(1, 5);
    d.AjouterSemaine(8);
    EXPECT_EQ(TexteSemainesCours(d), u"[1..5,8]"_qs);
    EXPECT_EQ(TexteSemainesCours(Intervalle(3, 3)), u"[3]"_qs);
    EXPECT_EQ(TexteSemainesCours(Intervalle(1, 52)), u"[1..52]"_qs);
}

// googletest builds a new fixture for each test, so each one starts from its own empty base. The
// tests count on this when they expect the first course to be exported as 1.
class CoursTest : public testing::Test {
protected:
    // A fatal failure inside Creer only leaves Creer; the macro passes it on, so that the test
    // body does not run on a base half made.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    // The first of ALignes names the columns and the others are data. Each call makes a new
    // importer, so nothing is carried from one import to the next except what is in the base. The
    // result is compared with the number of data lines, and a line refused in a dry run leaves by
    // an exception instead.
    int Importer(const QStringList& ALignes, bool ASimulation = false, QStringList* AMessages = nullptr) {
        auto import = TImportExport::Creer<TImportCours>(&B.Base());
        return test::ImporterLignes(*import, ALignes, ASimulation,
                                    [&](TypeCodeValidationImportExport, const void*,
                                        const EExceptionImportExport* E, int, const QStringList&) {
                                        if (AMessages && E) AMessages->append(E->Message());
                                    });
    }
    std::vector<uint32_t> Cours() { return B.Table<TXiCours>().ListeNumeros(); }
    // The number must be that of an existing course, since the pointer is dereferenced without a
    // test.
    const TypeCours& C(uint32_t n) { return *B.Table<TXiCours>().GetPointeurArticleExistant(n); }
    // The tests call this straight after an import to get the course just made, which holds as
    // long as the table lists the newest number last. An empty table gives 0.
    uint32_t Dernier() {
        const auto l = Cours();
        return l.empty() ? 0 : l.back();
    }
    // The question is put over cDomainePlein, so a resource counts whichever weeks it is given
    // for, and only those of the kind AGenre come back.
    std::vector<uint32_t> Ressources(uint32_t ACours, TGenre AGenre) {
        TCardinalDynArray r;
        B.Table<TRequetesCours>().GetRessourcesSurDomaine(ACours, cDomainePlein, {AGenre}, r);
        return {r.begin(), r.end()};
    }
    // The course is placed on all the weeks it may use. APlace counts from the start of the week:
    // 0 is the first place of Monday, and PlacesParJour() the first place of Tuesday.
    void Placer(uint32_t ACours, int32_t APlace) {
        TNumero<TXiCours> dest, hors;
        B.Service<IServiceCours>()->ModifierPlaceSurDomaine(
            ACours, dest, hors, APlace, Pose, C(ACours).DomainePotentiel, true, true, true, false,
            C(ACours).DomainePotentiel, TypeDomaine(), false);
    }
    // The automatic export of the paths, with the options set by AOptions.
    QStringList Exporter(const QStringList& AChemins,
                         const std::function<void(TOptionsFormatExportOV&)>& AOptions = {},
                         TBaseXiOV* ABase = nullptr) {
        // Without ABase the fixture's own base is exported; the round trip passes its copy here.
        TViewExportBaseOV vue(true, ABase ? ABase : &B.Base());
        EXPECT_TRUE(vue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaCours));
        // The order of AChemins does not set the order of the columns, which come out as the table
        // declares its fields. A test that asks for CAL_DOMAINE last still finds it third, before
        // JOUR. The position is checked first so that a misspelt path is reported by its name.
        for (const QString& c : AChemins) {
            EXPECT_GE(vue.ViewTable()->GetPositionChampParNom(c), 0) << c.toStdString();
            vue.ViewTable()->SetExportChampParNom(c);
        }
        TViewExportCibleOV cible;
        cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
        cible.OptionsFormat().FOptionListe = tfelEnListe;
        // The caller's options are applied last, so they can replace the list layout set just
        // above.
        if (AOptions) AOptions(cible.OptionsFormat());
        QByteArray octets;
        QBuffer tampon(&octets);
        // The block destroys the target before the bytes are read, so that anything it writes when
        // it closes is in the buffer by then.
        tampon.open(QIODevice::WriteOnly);
        {
            std::unique_ptr<TCibleExport> c = cible.InitCibleExport(&tampon, vue.ViewTable(), false);
            std::unique_ptr<TCorrespondanceExport> correspondance = vue.CreerCorrespondanceExport();
            static_cast<TExport*>(vue.Table())->LancerExport(*c, *correspondance, {}, {});
        }
        // The first three bytes are the UTF-8 byte order mark. Skipping empty parts drops the one
        // left after the last line end, and the titles' line is then removed, so callers get data
        // lines only.
        QStringList l = TEncoding::UTF8()->GetString(octets.mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
        if (!l.isEmpty()) l.removeFirst();
        return l;
    }
    test::TBaseServieVide B;
};

TEST_F(CoursTest, TheNumberOfSessionsChoosesAFixedOrAMobileCourse) {
    struct Cas {
        const char16_t* Seances;
        bool Mobile;
        int32_t Semaines;
        TypeGenreFractionnement Fractionnement;
    };
    // The weeks offered are 1 to 12. No count gives a fixed course on all 12; 10 fits within them
    // and gives a mobile course of 10 weeks; 14 is more than 12, so the course is still mobile but
    // its sessions have to be allowed to overlap.
    for (const Cas& c : {Cas{u"", false, 12, TypeGenreFractionnement::NonFractionnable},
                         Cas{u"10", true, 10, TypeGenreFractionnement::NonFractionnable},
                         Cas{u"14", true, 14, TypeGenreFractionnement::Superposable}}) {
        SCOPED_TRACE(QString::fromUtf16(c.Seances).toStdString());
        ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM;CAL_DOMAINE;NBSEANCES"_qs,
                            u"Maths;Durand;[1..12];"_qs + QString::fromUtf16(c.Seances)}),
                  1);
        const TypeCours& k = C(Dernier());
        EXPECT_EQ(k.CoursMobile, c.Mobile);
        EXPECT_EQ(k.NombreSemaines, c.Semaines);
        EXPECT_EQ(k.DomainePotentiel, Intervalle(1, 12));
        // A mobile course has its possible weeks but none chosen yet, so its own domain stays
        // empty while the potential one holds 1 to 12.
        EXPECT_EQ(k.DomaineCours, c.Mobile ? cDomaineVide : Intervalle(1, 12));
        EXPECT_EQ(k.Fractionnement, c.Fractionnement);
    }
}

TEST_F(CoursTest, ANamedPeriodWinsOverTheWeeksAndAnUnknownOneGivesTheYear) {
    TNumero<TXiCalendrier> n;
    B.Service<IServiceCalendrier>()->Creer(u"Année"_qs, 0, false, n);
    // The article is copied, changed and handed back to the service, which needs the whole
    // calendar. Its second period becomes S2, weeks 19 to 33, far from the weeks 2 and 3 written
    // on the lines, so each result shows which column was used.
    TypeCalendrier cal = *B.Table<TXiCalendrier>().GetPointeurArticleExistant(n);
    cal.LibPeriodes[TypeGenreCalendrier::P2] = u"S2"_qs;
    cal.Calendrier[TypeGenreCalendrier::P2] = Intervalle(19, 33);
    B.Service<IServiceCalendrier>()->Modifier(n, cal);
    struct Cas {
        const char16_t *Periode, *Domaine;
        TypeDomaine Attendu;
    };
    // The calendar's name stands between angle brackets and the period after it, compared without
    // regard to case or outer blanks. An unknown calendar or period gives the full domain and does
    // not fall back on the weeks, even when [2..3] is written. The weeks count only when the
    // period is empty, and with both empty the full domain is given again.
    for (const Cas& c :
         {Cas{u"<Année>S2", u"[2..3]", Intervalle(19, 33)}, Cas{u"<Année> s2 ", u"", Intervalle(19, 33)},
          Cas{u"<Autre>S2", u"[2..3]", cDomainePlein}, Cas{u"<Année>S9", u"", cDomainePlein},
          Cas{u"", u"[2..3]", Intervalle(2, 3)}, Cas{u"", u"", cDomainePlein}}) {
        SCOPED_TRACE(QString::fromUtf16(c.Periode).toStdString());
        ASSERT_EQ(Importer({u"MAT_NOM;SAL_NOM;CAL_PERIODE;CAL_DOMAINE"_qs,
                            u"Maths;B12;"_qs + QString::fromUtf16(c.Periode) + u';' +
                                QString::fromUtf16(c.Domaine)}),
                  1);
        EXPECT_EQ(C(Dernier()).DomaineCours, c.Attendu);
    }
}

TEST_F(CoursTest, UnpairedTeacherListsGiveNoTeacherAndTheOtherResourcesStay) {
    // Two names stand against one code, so they cannot be paired. The line still counts as
    // imported, and only its teachers are left out.
    ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM;PROF_CODE;SAL_NOM"_qs, u"Maths;Durand,Martin;DUR;B12"_qs}), 1);
    const uint32_t k = Dernier();
    EXPECT_TRUE(Ressources(k, TGenre::Professeur).empty());
    EXPECT_EQ(Ressources(k, TGenre::Salle).size(), 1u);
    std::vector<uint32_t> profs;
    // The resource table is checked as well as the course, because a teacher created and then not
    // given to the course would not show in the course's own list.
    B.Table<TXiRessource>().ListerRessourcesDeGenre(TGenre::Professeur, profs);
    EXPECT_TRUE(profs.empty());
    // Paired, both teachers are made and given.
    ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM;PROF_CODE;SAL_NOM"_qs, u"Maths;Durand,Martin;DUR,MAR;B12"_qs}), 1);
    EXPECT_EQ(Ressources(Dernier(), TGenre::Professeur).size(), 2u);
}

TEST_F(CoursTest, TheSecondWeightingLeavesTheFirstAlone) {
    // PONDT2 alone is given, so the first weighting must still be the base's default one.
    ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM;PONDT2"_qs, u"Maths;Durand;2"_qs}), 1);
    const TypeCours& k = C(Dernier());
    auto& ponderations = B.Table<TXiPonderation>();
    EXPECT_EQ(k.NumeroPonderation, ponderations.PonderationParDefaut());
    EXPECT_DOUBLE_EQ(ValeurPonderation(*ponderations.GetPointeurArticleExistant(k.NumeroPonderationT2)), 2.0);
    // The number is written with a decimal comma: 0,5 is read as 0.5.
    ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM;POND"_qs, u"Maths;Durand;0,5"_qs}), 1);
    EXPECT_DOUBLE_EQ(
        ValeurPonderation(*ponderations.GetPointeurArticleExistant(C(Dernier()).NumeroPonderation)), 0.5);
}

TEST_F(CoursTest, ADryRunChecksOnlyTheSubjectNamedByIdentifier) {
    // This import is a real one: it leaves the subject m-1, with the label Maths and the code MA,
    // for the dry runs to be compared with.
    ASSERT_EQ(Importer({u"MAT_ID;MAT_NOM;MAT_CODE;PROF_NOM"_qs, u"m-1;Maths;MA;Durand"_qs}), 1);
    const size_t avant = Cours().size();
    const QString autre = u"L'Uid de matière existe avec un autre libellé ou un autre code"_qs,
                  sans = u"Impossible de créer une matière sans son libellé"_qs;
    struct Cas {
        const char16_t* Ligne;
        QString Message;  // empty: accepted
    };
    // With a known identifier, a label or code that differs is refused, but an empty one is not
    // compared, so m-1 alone passes. With an unknown identifier a label is required: m-2 alone is
    // refused and m-2 with Chimie passes. Without an identifier Chimie passes too.
    for (const Cas& c :
         {Cas{u"m-1;Physique;;Durand", autre}, Cas{u"m-1;;PH;Durand", autre}, Cas{u"m-2;;;Durand", sans},
          Cas{u"m-1;Maths;MA;Durand", {}}, Cas{u"m-1;;;Durand", {}}, Cas{u"m-2;Chimie;;Durand", {}},
          Cas{u";Chimie;;Durand", {}}}) {
        SCOPED_TRACE(QString::fromUtf16(c.Ligne).toStdString());
        QString message;
        // A refused line throws out of the import before the count can be compared. An accepted
        // one leaves the message empty, which is what its case expects.
        try {
            EXPECT_EQ(Importer({u"MAT_ID;MAT_NOM;MAT_CODE;PROF_NOM"_qs, QString::fromUtf16(c.Ligne)}, true),
                      1);
        } catch (const EExceptionImportStatut& e) {
            // The dry-run grid shows it against the line.
            message = e.Message();
        }
        EXPECT_EQ(message, c.Message);
    }
    // Chimie was accepted twice by the dry runs, yet Maths is still the only subject and no course
    // was added.
    EXPECT_EQ(Cours().size(), avant);
    EXPECT_EQ(B.Table<TXiMatiere>().NombreArticles(), 1);
}

TEST_F(CoursTest, OccurrencesGiveOneDatedLinePerWeekWithTheSameCumul) {
    // Four courses come first so that the one under test is exported as number 5, which shows that
    // the course's number and the session's are counted apart.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM"_qs, u"Avant;Durand"_qs}), 1);
    ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM;CAL_DOMAINE;DUREE"_qs, u"Maths;Durand;[3,4,7];1h00"_qs}), 1);
    const uint32_t k = Dernier();
    const int32_t parHeure = B.Table<TParametresTemps>().PlacesParHeure();
    // Tuesday, from the first place of the day.
    Placer(k, B.Table<TParametresTemps>().PlacesParJour());
    ASSERT_EQ(C(k).Etat, Pose);
    // One line per session is asked for, which also adds the session's two digits to the number.
    const QStringList l =
        Exporter({u"NUMERO"_qs, u"CUMUL"_qs, u"DTDEBUT"_qs, u"DTFIN"_qs, u"JOUR"_qs, u"HRDEBUT"_qs},
                 [](TOptionsFormatExportOV& o) { o.FDetailParSeance = true; });
    QStringList cinquieme;
    // The four other courses are exported too, so only the lines numbered 5 are kept.
    for (const QString& ligne : l)
        if (ligne.startsWith(u"5."_qs)) cinquieme << ligne;
    ASSERT_EQ(cinquieme.size(), 3) << l.join(u'\n').toStdString();
    const TDateTime premiere = B.Table<TParametresTemps>().PremiereDate();
    int i = 0;
    // The sessions are counted in order and not by week: week 7 is the third one, so its line is
    // 5.03. Each line covers a single day, so its first and last dates are the same Tuesday.
    for (const int semaine : {3, 4, 7}) {
        const QString date =
            DateToStr(TJourOV::DateDuJourOVEtDeLaSemaineNumero(cLundi + 1, semaine, premiere));
        const QStringList v = cinquieme[i].split(u';');
        EXPECT_EQ(v[0], u"5.0"_qs + QString::number(i + 1));
        EXPECT_EQ(v[1], cinquieme[0].split(u';')[1]);  // the course's whole duration on each
        EXPECT_EQ(v[2], date);
        EXPECT_EQ(v[3], date);
        EXPECT_EQ(v[4].toLower(), u"mardi"_qs);
        EXPECT_EQ(v[5], u"08h00"_qs);  // the label " 8h00" with its blank as a zero
        ++i;
    }
    EXPECT_GT(parHeure, 0);
}

TEST_F(CoursTest, AManualExportDropsEveryWeekOutsideItsDaysAndAnAutomaticOneNone) {
    ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM;CAL_DOMAINE"_qs, u"Maths;Durand;[3,4,7]"_qs}), 1);
    const uint32_t k = Dernier();
    Placer(k, 0);  // Monday
    ASSERT_EQ(C(k).Etat, Pose);
    const TDateTime premiere = B.Table<TParametresTemps>().PremiereDate();
    const auto lundi = [&](int ASemaine) {
        return TJourOV::DateDuJourOVEtDeLaSemaineNumero(cLundi, ASemaine, premiere);
    };
    // A manual export: the table made as a client's dialog makes it.
    const auto manuel = [&](TDateTime ADebut, TDateTime AFin) {
        auto exportation = TImportExport::Creer<TExportCours>(&B.Base());
        exportation->SetNombreTuple(-1);
        TCorrespondanceExport correspondance(u"Cours"_qs);
        correspondance.AjouterChampAExporter(exportation->GetChampParNomRef(u"DTDEBUT"_qs));
        correspondance.AjouterChampAExporter(exportation->GetChampParNomRef(u"DTFIN"_qs));
        TOptionsFormatExportOV options;
        // A date of 0 leaves that side open, as the calls below do to test one bound at a time.
        options.FJourDebut = ADebut;
        options.FJourFin = AFin;
        QBuffer tampon;
        tampon.open(QIODevice::WriteOnly);
        {
            TCibleExportTxt cible(&tampon, TEncoding::UTF8(), u';', &options);
            exportation->LancerExport(cible, correspondance, {}, {});
        }
        // The byte order mark and the last line end are removed. No titles' line is taken off
        // here, unlike in Exporter, as these options write none.
        return TEncoding::UTF8()->GetString(tampon.data().mid(3)).trimmed();
    };
    // Weeks 3 and 4 before the first day: both go, not only the first week.
    EXPECT_EQ(manuel(lundi(4) + 1, 0), DateToStr(lundi(7)) + u';' + DateToStr(lundi(7)));
    // The last day is the eve of week 4's Monday, so only week 3 is left.
    EXPECT_EQ(manuel(0, lundi(4) - 1), DateToStr(lundi(3)) + u';' + DateToStr(lundi(3)));
    // Both bounds are included: the Mondays of weeks 3 and 7 are themselves the limits and are
    // kept.
    EXPECT_EQ(manuel(lundi(3), lundi(7)), DateToStr(lundi(3)) + u';' + DateToStr(lundi(7)));
    // The automatic export never drops a week by the dates.
    EXPECT_EQ(Exporter({u"DTDEBUT"_qs, u"DTFIN"_qs}),
              QStringList{DateToStr(lundi(3)) + u';' + DateToStr(lundi(7))});
}

TEST_F(CoursTest, DeployedResourcesGiveOneLinePerResourceAndParentsAreNeverWritten) {
    ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM;SAL_NOM"_qs, u"Maths;Durand,Martin;B1,B2,B3"_qs}), 1);
    // Teachers and rooms are set side by side by rank, and the longer list sets the number of
    // lines. Two teachers and three rooms give three lines, the third with an empty teacher cell.
    const QStringList l = Exporter({u"NUMERO"_qs, u"Profs~NOM_ENS"_qs, u"Salles~NOMO_SAL"_qs},
                                   [](TOptionsFormatExportOV& o) { o.FDeployerLesRessources = true; });
    EXPECT_EQ(l, (QStringList{u"1.1;Durand;B1"_qs, u"1.2;Martin;B2"_qs, u"1.3;;B3"_qs}));

    // A parent gives no line; its children, after it, do.
    ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM"_qs, u"Physique;Petit"_qs, u"Physique;Petit"_qs}), 2);
    // The first course, Maths, is made a parent. The export then starts at 1 with Physique, so the
    // numbers count the courses written and are not those of the table.
    const uint32_t pere = Cours().front();
    TypeCours c = C(pere);
    c.ParenteCours = TypeParenteCours::CoursPere;
    ASSERT_TRUE(B.Table<TXiCours>().Modifier(pere, c));
    EXPECT_EQ(Exporter({u"NUMERO"_qs, u"Matiere~NOM_MAT"_qs}),
              (QStringList{u"1;Physique"_qs, u"2;Physique"_qs}));
}

TEST_F(CoursTest, AnUnplacedCourseHasNoDayNorTimesAndIsDatedOnItsWorkingDays) {
    ASSERT_EQ(Importer({u"MAT_NOM;PROF_NOM;CAL_DOMAINE"_qs, u"Maths;Durand;[2..5]"_qs}), 1);
    const auto& temps = B.Table<TParametresTemps>();
    const TDateTime premiere = temps.PremiereDate();
    // The course may fall on any working day, so its dates run from the first working day of week
    // 2 to the last one of week 5.
    const QString debut = DateToStr(TJourOV::DateDuJourOVEtDeLaSemaineNumero(
        temps.JoursOuvres()->RecupererLePremierJourOuvre(), 2, premiere));
    const QString fin = DateToStr(TJourOV::DateDuJourOVEtDeLaSemaineNumero(
        temps.JoursOuvres()->RecupererLeDernierJourOuvre(), 5, premiere));
    // The three empty cells after the weeks are the day and the two times.
    EXPECT_EQ(
        Exporter({u"DTDEBUT"_qs, u"DTFIN"_qs, u"JOUR"_qs, u"HRDEBUT"_qs, u"HRFIN"_qs, u"CAL_DOMAINE"_qs}),
        QStringList{debut + u';' + fin + u";[2..5];;;"_qs});
}

// Courses made by lines, exported, imported into an empty copy and exported again: the
// same lines, so the same courses.
TEST_F(CoursTest, AnExportImportedIntoAnEmptyCopyGivesTheSameCourses) {
    // The lines differ on purpose: paired lists with first names, weeks with a gap, a mobile
    // course of 5 sessions over 11 weeks, and empty cells, each of which has to survive the round
    // trip.
    ASSERT_EQ(
        Importer(
            {u"MAT_NOM;MAT_CODE;PROF_NOM;PROF_PRENOM;SAL_NOM;DIP_NOM;CAL_DOMAINE;DUREE;NBSEANCES;MEMO;EFFSAISI"_qs,
             u"Maths;MA;Durand,Martin;Ana,Léo;B12;L1;[1..12];1h00;;Salle info;30"_qs,
             u"Physique;PH;Petit;;A1,A2;L2;[3..5,9];2h00;;;"_qs,
             u"Chimie;CH;Durand;Ana;;L1;[20..30];1h00;5;;12"_qs}),
        3);
    const QStringList colonnes = {u"Matiere~NOM_MAT"_qs, u"Matiere~Code_MAT"_qs,
                                  u"Profs~NOM_ENS"_qs,   u"Profs~PRENOM_ENS"_qs,
                                  u"Salles~NOMO_SAL"_qs, u"Promos~NOMO_DIP"_qs,
                                  u"CAL_DOMAINE"_qs,     u"DUREE"_qs,
                                  u"NBSEANCES"_qs,       u"MEMO"_qs,
                                  u"EFFSAISI"_qs};
    const QStringList lignes = Exporter(colonnes);
    // Without this count, two empty exports would compare equal at the end.
    ASSERT_EQ(lignes.size(), 3);
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    auto import = TImportExport::Creer<TImportCours>(&copie.Base());
    // The columns in the order the table declares its fields, named as the import names them.
    QStringList source = {
        u"DUREE;CAL_DOMAINE;NBSEANCES;MAT_NOM;MAT_CODE;PROF_NOM;PROF_PRENOM;DIP_NOM;SAL_NOM;MEMO;EFFSAISI"_qs};
    source += lignes;
    EXPECT_EQ(test::ImporterLignes(*import, source), 3);
    // The comparison is made on exported text, so it does not depend on the numbers that the
    // articles get in each base.
    EXPECT_EQ(Exporter(colonnes, {}, &copie.Base()), lignes);
}

}  // namespace
}  // namespace orv
