// The follow-up, booking, curriculum, programme and establishment tables of the demo
// planning, its students, guardians, their links, the students' groups, teachers' quotas
// and statuses, served by the server program: the client's base stream holds every row,
// and so does the file the server saves and reads again.
// The follow-up, booking, curriculum, programme, establishment, course-model and family
// membership tables of the demo planning, served by the server program: the client's base
// stream holds every row, and so does the file the server saves and reads again.
#include <gtest/gtest.h>

#include <QFile>

#include "basefiles/OrdresNetBase.h"
#include "e2e/LancementServeur.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "persistance/NetBase.h"

namespace orv {
namespace {

// The tables whose rows must travel, by class.
const char16_t* const cTablesFormesServies[] = {
    u"TXiAnnulationCours",
    u"TXiRelationAnnulationCoursRessource",
    u"TXiMotifAnnulation",
    u"TXiAppel",
    u"TXiAbsenceEleve",
    u"TXiMotifAbsence",
    u"TXiDemandeReservation",
    u"TXiDemandeReservationHistoriqueCours",
    u"TXiRelationDemandeReservationDestinataire",
    u"TXiRelationDemandeReservationSalleInitiale",
    u"TXiRelationDemandeReservationSousFamille",
    u"TXiRelationDemandeReservationRelationCours",
    u"TXiRelationDemandeReservationHistoriqueCoursRessource",
    u"TXiCursus",
    u"TXiModule",
    u"TXiRelationCursusModule",
    u"TXiRelationCoursCursus",
    u"TXiRessourceCursus",
    u"TXiPersonnalisationCursus",
    u"TXiLibelleMatiereCursus",
    u"TXiMatiereCursus",
    u"TXiApportCursus",
    u"TXiProgramme",
    u"TXiProgrammeContenu",
    u"TXiRelationProgrammeRessource",
    u"TXiDocumentJoint",
    u"TXiRelationDocumentJoint",
    u"TXiEtablissement",
    u"TXiGenreEtablissement",
    u"TXiFormatImpression",
    u"TXiEleve",
    u"TXiResponsable",
    u"TXiRelationEleveResponsable",
    u"TXiRelationRessourceEleve",
    u"TXiQuotitesProfesseur",
    u"TXiStatutProfesseur",
    u"TXiModeleCours",
    u"TXiRelationModeleCoursFamille",
    u"TXiRelationFamille",
};

// "TXiAppel 12" for each table of the file, in the list's order.
QStringList ComptesFormesServies(const QString& AChemin) {
    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    QStringList l;
    for (const char16_t* nom : cTablesFormesServies) {
        const TXiClientServeur_* t = lue.Base->TableParNom(QString::fromUtf16(nom));
        l << u"%1 %2"_qs.arg(QString::fromUtf16(nom)).arg(t ? t->NombreArticles() : -1);
    }
    return l;
}

}  // namespace

TEST(FormesServies, TheServedPlanningKeepsEveryRowInItsStreamAndInTheFileItSaves) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    const QStringList attendus = ComptesFormesServies(l.Base);
    for (const QString& ligne : attendus) EXPECT_FALSE(ligne.endsWith(u" -1"_qs)) << ligne.toStdString();
    // The demo carries absences, roll calls, bookings, programmes, students and their
    // guardians, and statuses.
    for (const char* nom : {"TXiAbsenceEleve ", "TXiAppel ", "TXiDemandeReservation ", "TXiProgramme ",
                            "TXiEleve ", "TXiResponsable ", "TXiRelationEleveResponsable ",
                            "TXiRelationRessourceEleve ", "TXiStatutProfesseur "})
        EXPECT_FALSE(attendus.filter(QString::fromLatin1(nom)).value(0).endsWith(u" 0"_qs)) << nom;
    ASSERT_NO_FATAL_FAILURE(test::VieillirFichierLancement(l.Base));
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur());

    const QString copie = l.Dossier.filePath(u"Flux.orv"_qs);
    ASSERT_NO_FATAL_FAILURE(l.CopierFluxBase(copie));
    EXPECT_EQ(ComptesFormesServies(copie), attendus);

    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
    EXPECT_EQ(ComptesFormesServies(l.Base), attendus);
}

}  // namespace orv
