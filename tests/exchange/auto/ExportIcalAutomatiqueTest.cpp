// The automatic iCal run on a generated planning whose base file lies in a temporary
// folder: when it runs and when not, its one journal entry, the settings file's defaults
// and saving, the folder check and the cancelled courses of the filter.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "exchange/auto/ExportIcalAutomatique.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTaches.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"
#include "support/ParametresBaseFactices.h"

namespace orv {
namespace {

using F = TypeFrequenceImportExport;
using I = TypeGenreRessourceGrilleImp;
// A successful run is recorded by this one entry, its fields separated by bars. The tests compare
// the complete list with it, so an additional entry fails as well.
const QString cSucces =
    u"Export|Informations|Export des emplois du temps au format ical|Succès de l'opération|1"_qs;
// A failure's entry says why.
QString Echec(const QString& ARaison) {
    // The reason stands between the operation's text and the last field: Echec("x") ends in "Echec
    // de l'opération : x|1". The run returns the same sentence to its caller without the journal's
    // other fields.
    return u"Export|Anomalie|Export des emplois du temps au format ical|Echec de l'opération : "_qs +
           ARaison + u"|1"_qs;
}
// One reason serves an inactive export, a trigger other than the chosen one, and the closing and
// saving frequencies.
const QString cNonProgramme = u"l'export automatique de ce type n'est pas programmé à ce moment."_qs;

class ExportIcalAutomatique : public testing::Test {
protected:
    // The base's path set here does two things: the name of the settings file is derived from it,
    // and its folder is one of the two places where a destination is accepted.
    void SetUp() override {
        ASSERT_TRUE(Dossier.isValid());
        Planning = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        // The generator leaves the hour labels empty, and the calendars' times are made from
        // labels.
        Planning.Base->ObjetRequis<TParametresLibelleHeure>()->InitialiserValeurs();
        Persistance.Chemin = Dossier.filePath(u"Planning.orv"_qs);
        // Persistance is destroyed before Planning, in reverse order of declaration, so TearDown
        // must detach it while both still exist.
        Taches()->SetPersistance(&Persistance);
        Journaux = Creer<test::TJournauxTemoin>();
        // The registration is visible to the whole process and lasts until TearDown removes it.
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(Journaux.get()));
        Export = std::make_unique<TExportICALAutomatiqueOV>([this](QString&) { return Planning.Base.get(); });
        // A fixed clock keeps the result independent of the day on which the tests run.
        Export->Horloge = [] { return EncodeDate(2025, 1, 6); };
    }
    void TearDown() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
        Taches()->SetPersistance(nullptr);
    }
    TParametresTaches* Taches() { return Planning.Base->ObjetRequis<TParametresTaches>(); }
    // Each kind of timetable has its own settings, so programming the rooms leaves the teachers'
    // settings alone. NomFichierAvecCleUnique stays true throughout: the tests compare the number
    // of files with the number of resources, which holds only if no two share a file name.
    void Programmer(I AGenre, bool AActif, F AFrequence, const QString& ARepertoire) {
        TParametresExportAutoICAL p = Taches()->GetExportAutoICAL(AGenre);
        p.Actif = AActif;
        p.Frequence = AFrequence;
        p.Repertoire = ARepertoire;
        p.NomFichierAvecCleUnique = true;
        Taches()->SetExportAutoICAL(AGenre, p);
    }
    // Two levels that no test creates: the run has to make the whole path itself.
    QString Sortie() const { return Dossier.filePath(u"ICAL/sortie"_qs); }
    QStringList Fichiers() const { return QDir(Sortie()).entryList({u"*.ics"_qs}, QDir::Files); }
    // Joins all the calendars, so a text is found if one file has it, and is absent only if no
    // file read has it. A file that does not open adds nothing.
    QString Contenu() const {
        QString tout;
        for (const QString& f : Fichiers()) {
            QFile fichier(QDir(Sortie()).filePath(f));
            if (fichier.open(QIODevice::ReadOnly)) tout += QString::fromUtf8(fichier.readAll());
        }
        return tout;
    }
    int NombreDeGenre(TypeGenreRessource AGenre) {
        int n = 0;
        auto* r = Planning.Base->ObjetRequis<TXiRessource>();
        // The comparison counts as 0 or 1, which makes the sum the number of resources of that
        // kind.
        for (uint32_t k : r->Numeros()) n += r->GetPointeurArticleExistant(k)->Genre == AGenre;
        return n;
    }
    // Derived from the base's path, so a test writes its settings exactly where the run reads
    // them.
    QString FichierParametres() const { return NomFichierExportAutoIcal(Persistance.Chemin, false); }

    // Export is declared last and therefore destroyed first, before the planning that its callback
    // returns.
    QTemporaryDir Dossier;
    test::TPlanningGenere Planning;
    test::TPersistanceParametresFactice Persistance;
    Ref<test::TJournauxTemoin> Journaux;
    std::unique_ptr<TExportICALAutomatiqueOV> Export;
};

TEST_F(ExportIcalAutomatique, ARunDueOnItsTimerWritesOneFilePerTeacherAndJournalsSuccess) {
    Programmer(I::ProfesseurImp, true, F::FE_IntervalleRegulier, Sortie());
    // An empty string is the answer of a successful run; a failure returns its sentence.
    EXPECT_EQ(Export->ExporterICALAutomatique(I::ProfesseurImp, F::FE_IntervalleRegulier, false), QString());
    EXPECT_EQ(Journaux->Evenements, QStringList{cSucces});
    // Teachers without any course are counted too, since the default options keep empty calendars.
    EXPECT_EQ(Fichiers().size(), NombreDeGenre(TypeGenreRessource::Professeur));
    // No settings file: the default options, floating local times and titles of subject,
    // teachers and degree groups.
    const QString texte = Contenu();
    EXPECT_TRUE(texte.contains(u"SUMMARY;LANGUAGE=fr:Matière "_qs));
    EXPECT_TRUE(texte.contains(u"LOCATION;LANGUAGE=fr:Salle "_qs));
    // A start in UTC ends with Z and is directly followed by the DTEND line. Finding no such pair
    // shows that the times are floating.
    EXPECT_FALSE(texte.contains(u"Z\r\nDTEND"_qs));
    EXPECT_FALSE(texte.contains(u"- ANNULÉ -"_qs));
}

// Unlike the export to the marks product, a run that is not due still leaves an entry, a failure
// with its reason. The forced run passes over the schedule: "inactive, tested" writes one file per
// room although the export is switched off.
TEST_F(ExportIcalAutomatique, OnlyAnActiveScheduledKindRunsOnItsTimerWhileTheTestRunsAnyway) {
    const struct {
        const char* nom;
        bool actif;
        F frequence, declencheur;
        // force is handed to the run as its last argument; ecrit says whether files and a success
        // are expected.
        bool force, ecrit;
    } cas[] = {
        {"inactive", false, F::FE_HeureFixe, F::FE_HeureFixe, false, false},
        {"inactive, tested", false, F::FE_HeureFixe, F::FE_HeureFixe, true, true},
        {"another trigger", true, F::FE_HeureFixe, F::FE_IntervalleRegulier, false, false},
        {"on closing", true, F::FE_Fermeture, F::FE_Fermeture, false, false},
        {"on saving", true, F::FE_Enregistrement, F::FE_Enregistrement, false, false},
        {"fixed time", true, F::FE_HeureFixe, F::FE_HeureFixe, false, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Removed before each case, so the count belongs to this run alone. A case that is refused
        // then finds no folder and counts 0.
        QDir(Sortie()).removeRecursively();
        Journaux->Evenements.clear();
        Programmer(I::SalleImp, c.actif, c.frequence, Sortie());
        Export->ExporterICALAutomatique(I::SalleImp, c.declencheur, c.force);
        EXPECT_EQ(Journaux->Evenements, QStringList{c.ecrit ? cSucces : Echec(cNonProgramme)});
        EXPECT_EQ(Fichiers().size(), c.ecrit ? NombreDeGenre(TypeGenreRessource::Salle) : 0);
    }
}

TEST_F(ExportIcalAutomatique, KindsOutsideTheFourAPlanningWithoutRoomsAndFoldersOutsideFailSayingWhy) {
    // Keeps the returned sentences in the order of the runs; the journal is filled in the same
    // order, so one index serves both lists.
    QStringList raisons;
    const auto executer = [&](I AGenre) {
        // Every run is forced, which rules the schedule out as the reason for a refusal.
        raisons << Export->ExporterICALAutomatique(AGenre, F::FE_HeureFixe, true);
    };
    // The folder is an acceptable one, so only the kind can be refused.
    Programmer(I::GroupeImp, true, F::FE_HeureFixe, Sortie());
    executer(I::GroupeImp);
    // No folder chosen, as a new kind has.
    Programmer(I::ProfesseurImp, true, F::FE_HeureFixe, QString());
    executer(I::ProfesseurImp);
    // A folder outside the data folder and the base's folder is refused at run time.
    Programmer(I::ProfesseurImp, true, F::FE_HeureFixe, u"/tmp/ailleurs-ical"_qs);
    executer(I::ProfesseurImp);
    // The refusal must come before any folder is made.
    EXPECT_FALSE(QDir(u"/tmp/ailleurs-ical"_qs).exists());
    // A folder that cannot be made: the export answers false, the run fails.
    QFile bouchon(Dossier.filePath(u"bouchon"_qs));
    // A plain file stands where a parent folder is needed. Making "bouchon/ical" then fails
    // whatever rights the user has, which a folder closed by its permissions would not ensure.
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    Programmer(I::ProfesseurImp, true, F::FE_HeureFixe, Dossier.filePath(u"bouchon/ical"_qs));
    executer(I::ProfesseurImp);
    // Without rooms.
    auto* ressources = Planning.Base->ObjetRequis<TXiRessource>();
    // Rows are deleted during this walk, which goes over ListeNumeros; the loops that only read go
    // over Numeros.
    for (uint32_t n : ressources->ListeNumeros())
        if (ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Salle)
            ressources->Supprimer(n);
    // Checks the premise of the last run: with a room left, it would succeed.
    ASSERT_EQ(NombreDeGenre(TypeGenreRessource::Salle), 0);
    Programmer(I::SalleImp, true, F::FE_HeureFixe, Sortie());
    executer(I::SalleImp);
    // One reason per run, in the order of the calls above: kind, no folder, folder outside, folder
    // that cannot be made, nothing to export.
    const QStringList attendues = {
        u"ce type d'emploi du temps n'est pas exporté au format iCal."_qs,
        u"aucun répertoire d'export n'est choisi."_qs,
        u"le répertoire /tmp/ailleurs-ical n'est ni dans le dossier des données du serveur ni dans celui de "
        u"la "
        u"base."_qs,
        u"le répertoire "_qs + Dossier.filePath(u"bouchon/ical"_qs) + u" n'a pas pu être créé."_qs,
        u"il n'y a aucun emploi du temps à exporter."_qs,
    };
    // Stops the test on a difference, because the loop below indexes the journal by the positions
    // of the expected reasons.
    ASSERT_EQ(Journaux->Evenements.size(), attendues.size());
    for (int i = 0; i < attendues.size(); ++i) {
        // The folder may come back with its separator.
        const QString journal = QString(Journaux->Evenements[i]).replace(u"ical/ n'a"_qs, u"ical n'a"_qs);
        EXPECT_EQ(journal, Echec(attendues[i])) << i;
        EXPECT_EQ(QString(raisons[i]).replace(u"ical/ n'a"_qs, u"ical n'a"_qs),
                  u"Echec de l'opération : "_qs + attendues[i])
            << i;
    }
    // The first and the last run name this folder, and both fail before writing a calendar.
    EXPECT_TRUE(Fichiers().isEmpty());
}

TEST_F(ExportIcalAutomatique, TheSettingsFileChoosesTheContentAndKeepsEveryKind) {
    // The teachers' kind asks for UTC times, no empty calendar and the cancelled courses;
    // the rooms' sub-tree is kept beside it.
    TProprietes arbre;
    {
        // Default options with three changes. The filter is extended, not replaced, so the member
        // it holds by default must come back when the options are read below.
        TOptionsCibleICALOV options;
        options.FGestionFuseauHoraire = true;
        options.FIgnorerCalendrierVide = true;
        options.FFiltreCours |= FiltreDe(impAvecCoursAnnules);
        auto sous = std::make_unique<TProprietes>();
        options.EcrireProps(*sous);
        // Written beside the options in the same sub-tree: EcrireProps comes first and this
        // property is added to what it wrote.
        sous->Affecter(u"TitreEvenement"_qs, true);
        // The sub-tree passes to the main tree and must not be used through sous afterwards.
        arbre.Affecter(u"ImpEnseignantAutoIcal"_qs, std::move(sous));
        auto salles = std::make_unique<TProprietes>();
        TOptionsCibleICALOV().EcrireProps(*salles);
        arbre.Affecter(u"ImpSalleAutoIcal"_qs, std::move(salles));
    }
    ASSERT_TRUE(EnregistrerParametresExportIcal(arbre, FichierParametres()));
    const std::unique_ptr<TProprietes> relu = ChargerParametresExportIcal(FichierParametres());
    // A dotted name walks down the nested sub-trees, here four levels below the root.
    EXPECT_TRUE(relu->ProprieteExiste(u"ImpSalleAutoIcal.RenduCours.Matiere.Actif"_qs));
    EXPECT_TRUE(relu->Get(u"ImpEnseignantAutoIcal.TitreEvenement"_qs, false));
    TOptionsCibleICALOV lues;
    // The typed null selects the overload that returns a sub-tree. LireProps then fills options
    // that start from their defaults.
    lues.LireProps(*relu->Get(u"ImpEnseignantAutoIcal"_qs, static_cast<TProprietes*>(nullptr)));
    EXPECT_TRUE(lues.FGestionFuseauHoraire);
    EXPECT_EQ(lues.FFiltreCours, FiltreDe(impAvecClassePourClasse) | FiltreDe(impAvecCoursAnnules));

    // UTC times need a zone to be converted from; naming it keeps the machine's own zone out of
    // the result.
    Export->Fuseau = QTimeZone("Europe/Paris");
    // Adds a teacher without courses. The lambda is called at once, so its row stays local and the
    // number can be const.
    const uint32_t sansCours = [&] {
        auto* ressources = Planning.Base->ObjetRequis<TXiRessource>();
        TypeRessource r;
        ressources->InitialiserArticleDeGenre(r, TypeGenreRessource::Professeur);
        r.Nom = u"Sans Cours"_qs;
        return ressources->AjouterArticle(r);
    }();
    ASSERT_NE(sansCours, 0u);
    Programmer(I::ProfesseurImp, true, F::FE_HeureFixe, Sortie());
    Export->ExporterICALAutomatique(I::ProfesseurImp, F::FE_HeureFixe, false);
    EXPECT_EQ(Journaux->Evenements, QStringList{cSucces});
    // With empty calendars ignored, at least the teacher just added has no file, so the count must
    // be below the number of teachers.
    EXPECT_LT(Fichiers().size(), NombreDeGenre(TypeGenreRessource::Professeur));
    EXPECT_FALSE(Fichiers().join(u'|').contains(u"Sans Cours"_qs));
    const QString texte = Contenu();
    // The counterpart of the check made with the default options: here a start does end with Z
    // before its DTEND line.
    EXPECT_TRUE(texte.contains(u"Z\r\nDTEND:"_qs));
    EXPECT_TRUE(texte.contains(u"- ANNULÉ -"_qs));
    EXPECT_TRUE(texte.contains(u"SUMMARY;LANGUAGE=fr:ANNULÉ : "_qs));

    // Another root than the export's: the defaults again.
    QFile f(FichierParametres());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text is well-formed and even holds a known kind, so the name of the root is what makes
    // the loader set it aside.
    f.write("<?xml version=\"1.0\"?><AUTRE><ImpEnseignantAutoIcal/></AUTRE>");
    f.close();
    // The loader answers with an empty tree, not with a null pointer, and a run then works with
    // the default options.
    EXPECT_EQ(ChargerParametresExportIcal(FichierParametres())->NbProprietes(), 0);
}

}  // namespace
}  // namespace orv
