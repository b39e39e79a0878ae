// The demo's files as one version of the program wrote them (tests/basefiles/compat/),
// served by the server program behind the controller's stand-in: the base goes into
// service with nothing to convert, a client receives the rows it was written with, the
// verification finds nothing, and the demo user's placement ends as on a demo written
// today.
#include <gtest/gtest.h>

#include <QDir>
#include <map>

#include "e2e/LancementServeur.h"
#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"
#include "netforms/NetBaseOV.h"

using namespace orv;

namespace {

const QString cDossierFige = QStringLiteral(ORV_FICHIERS_FIGES);
const TypeVersion cVersionServieFigee{10, 0, 5, 3};

// The rows of each table as a client receives the served base: those written, and those
// putting the planning in service adds (copies of the users base's users and groups, staff,
// web publication settings); every table not named here is empty.
const std::map<QString, uint32_t>& ArticlesFiges() {
    static const std::map<QString, uint32_t> articles{
        {u"TXiActiviteEntreprise"_qs, 2},
        {u"TXiCivilite"_qs, 2},
        {u"TXiCopieGroupeUtilisateur"_qs, 5},
        {u"TXiCopieUtilisateur"_qs, 6},
        {u"TXiCalendrier"_qs, 2},
        {u"TXiCoutHoraire"_qs, 2},
        {u"TXiCursus"_qs, 2},
        {u"TXiEntete"_qs, 2},
        {u"TXiFamille"_qs, 2},
        {u"TXiFichierExterne"_qs, 25},
        {u"TXiFonctionDansEntreprise"_qs, 2},
        {u"TXiFormatImpression"_qs, 3},
        {u"TXiGenreEtablissement"_qs, 2},
        {u"TXiEtablissement"_qs, 2},
        {u"TXiJourFerie"_qs, 2},
        {u"TXiLibelleMatiereCursus"_qs, 2},
        {u"TXiLienParente"_qs, 2},
        {u"TXiVilmoth"_qs, 2},
        {u"TXiMailType"_qs, 2},
        {u"TXiMatiere"_qs, 10},
        {u"TXiMemoCours"_qs, 2},
        {u"TXiModaliteAdmission"_qs, 2},
        {u"TXiModule"_qs, 4},
        {u"TXiMatiereCursus"_qs, 4},
        {u"TXiMotifAnnulation"_qs, 2},
        {u"TXiPays"_qs, 1},
        {u"TXiLieu"_qs, 4},
        {u"TXiPersonnel"_qs, 4},
        {u"TXiPonderation"_qs, 15},
        {u"TXiProfession"_qs, 2},
        {u"TXiProvince"_qs, 2},
        {u"TXiEleve"_qs, 24},
        {u"TXiEntreprise"_qs, 2},
        {u"TXiMaitreDeStage"_qs, 3},
        {u"TXiPhoto"_qs, 2},
        {u"TXiPublicationSurInternet"_qs, 1639},
        {u"TXiRapportDImport"_qs, 1},
        {u"TXiRegroupementCours"_qs, 2},
        {u"TXiRelationCursusModule"_qs, 5},
        {u"TXiRelationMatieres"_qs, 2},
        {u"TXiSite"_qs, 2},
        {u"TXiSituation"_qs, 2},
        {u"TXiResponsable"_qs, 4},
        {u"TXiRelationEleveResponsable"_qs, 5},
        {u"TXiSourceImportAuto"_qs, 2},
        {u"TXiSousFamille"_qs, 4},
        {u"TXiStage"_qs, 3},
        {u"TXiDatesDeStage"_qs, 3},
        {u"TXiDocumentDeStage"_qs, 3},
        {u"TXiStatutProfesseur"_qs, 9},
        {u"TXiRessource"_qs, 26},
        {u"TXiDisponibiliteRessource"_qs, 11},
        {u"TXiDocumentJoint"_qs, 2},
        {u"TXiLettreType"_qs, 12},
        {u"TXiLettreEnvoyee"_qs, 6},
        {u"TXiLibelleClasse"_qs, 2},
        {u"TXiLibelleSalle"_qs, 3},
        {u"TXiLiensPartie"_qs, 4},
        {u"TXiPartition"_qs, 4},
        {u"TXiProgramme"_qs, 2},
        {u"TXiProgrammeContenu"_qs, 4},
        {u"TXiProtectionRessource"_qs, 8},
        {u"TXiQuotitesProfesseur"_qs, 2},
        {u"TXiRelationCoutProfesseur"_qs, 2},
        {u"TXiRelationDocumentJoint"_qs, 2},
        {u"TXiRelationLogisticienSalle"_qs, 6},
        {u"TXiRelationProfesseurDiplome"_qs, 2},
        {u"TXiRelationProgrammeRessource"_qs, 4},
        {u"TXiRelationRessourceEleve"_qs, 48},
        {u"TXiRelationRessourceMatiere"_qs, 8},
        {u"TXiRelationRessourcePartition"_qs, 8},
        {u"TXiRelationRessources"_qs, 8},
        {u"TXiRessourceCursus"_qs, 6},
        {u"TXiSMSType"_qs, 2},
        {u"TXiMotifAbsence"_qs, 3},
        {u"TXiAbsenceEleve"_qs, 8},
        {u"TXiSMSEnvoye"_qs, 6},
        {u"TXiTrajetSite"_qs, 4},
        {u"TXiTypologieCours"_qs, 6},
        {u"TXiApportCursus"_qs, 4},
        {u"TXiCours"_qs, 30},
        {u"TXiRelationParenteCours"_qs, 6},
        {u"TXiAnnulationCours"_qs, 2},
        {u"TXiAppel"_qs, 6},
        {u"TXiDemandeReservationHistoriqueCours"_qs, 3},
        {u"TXiDemandeReservation"_qs, 4},
        {u"TXiDisponibiliteCours"_qs, 1},
        {u"TXiModeleCours"_qs, 3},
        {u"TXiPersonnalisationCursus"_qs, 12},
        {u"TXiProtectionCours"_qs, 4},
        {u"TXiProtectionModeleCours"_qs, 2},
        {u"TXiRelationAnnulationCoursRessource"_qs, 2},
        {u"TXiRelationCours"_qs, 94},
        {u"TXiRelationCoursCursus"_qs, 7},
        {u"TXiRelationDemandeReservationDestinataire"_qs, 5},
        {u"TXiRelationDemandeReservationHistoriqueCoursRessource"_qs, 8},
        {u"TXiRelationDemandeReservationRelationCours"_qs, 1},
        {u"TXiRelationDemandeReservationSalleInitiale"_qs, 4},
        {u"TXiRelationDemandeReservationSousFamille"_qs, 2},
        {u"TXiRelationFamille"_qs, 39},
        {u"TXiRelationModeleCoursFamille"_qs, 4},
    };
    return articles;
}

// The idents the demo's description fixes, which orv-client names on its command lines.
constexpr uint32_t cProfesseurOccupeFige = 2, cMatiereFigee = 1, cClasseFigee = 9, cSalleFigee = 21;

}  // namespace

TEST(FichiersDemoFigesServis, TheKeptBaseIsServedWithNothingToConvertAndTakesTheDemoPlacement) {
    test::TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.PreparerFichiersEtControleur(cDossierFige));
    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur());
    // A base of the program's version: nothing converted, so no copy of an earlier
    // version was set aside.
    EXPECT_EQ(QDir(run.Dossier.path()).entryList({u"Demo_V_*"_qs}), QStringList());

    const QString flux = run.Dossier.filePath(u"Flux.orv"_qs);
    ASSERT_NO_FATAL_FAILURE(run.CopierFluxBase(flux));
    {
        test::TBaseDemoLue lue = test::LireBaseDemo(flux);
        EXPECT_EQ(lue.NetBase->GetVersionBase().Numeros, cVersionServieFigee.Numeros);
        QStringList comptes;  // "table articles", for a table that differs
        for (const TLigneNetBaseOV& ligne : TNetBaseOV::Lignes()) {
            const QString classe = QString::fromUtf16(ligne.ClasseTable);
            TXiClientServeur_* table = lue.Base->TableParNom(classe);
            if (!table) continue;
            const auto attendu = ArticlesFiges().find(classe);
            const uint32_t n = table->NombreArticles();
            if (n != (attendu == ArticlesFiges().end() ? 0u : attendu->second))
                comptes << u"%1 %2"_qs.arg(classe).arg(n);
        }
        EXPECT_EQ(comptes.join(u", "_qs).toStdString(), "");
        // Served, the rows are numbered as their idents.
        auto* ressources = lue.Base->ObjetRequis<TXiRessource>();
        for (uint32_t ident : {cProfesseurOccupeFige, cClasseFigee, cSalleFigee})
            EXPECT_EQ(ressources->NumeroParIdent(ident), ident);
        EXPECT_EQ(lue.Base->ObjetRequis<TXiMatiere>()->NumeroParIdent(cMatiereFigee), cMatiereFigee);
        const test::TIdentsDemo& idents = run.Demo.Idents;
        EXPECT_EQ(
            std::vector<uint32_t>({idents.ProfesseurOccupe, idents.Matiere, idents.Classe, idents.Salle}),
            std::vector<uint32_t>({cProfesseurOccupeFige, cMatiereFigee, cClasseFigee, cSalleFigee}));
    }

    // orv-demo writes a sound base: the verification reports nothing.
    EXPECT_EQ(run.VerifierBase().toStdString(), "");

    // DEMO, logged in through the stand-in serving the kept users file, places the course
    // where the teacher kept busy is, as on a demo written today.
    run.VerifierSortiePlacementDemo(run.PlacementDemo());
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    run.VerifierCoursPlace(run.Base);
}
