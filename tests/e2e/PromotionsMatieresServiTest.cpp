// The degree groups', links' and subjects' tables in a served planning. The scheduled
// degree-group import, set by an administrator over loopback, runs from its timer's tick (on
// a virtual clock) through the run the program registers: it journals its success and a
// client finds the new degree group, its partition and its TD in its copy of the base. A
// total replacement of the links between parts, run dry as an order of the server, leaves
// every link. The scheduled exports of the demo's degree groups and subjects give the
// files kept under tests/exchange/goldens.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "e2e/GoldensEchanges.h"
#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "exchange/tables/ImportExportGroupe.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "platform/CodePage.h"
#include "server/TachesAutomatiquesServeur.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"

namespace orv {
namespace {

using TF = TypeFrequenceImportExport;
using TGenre = TypeGenreRessource;
// Matches the interval of 1 given to the scheduled tasks in these tests: moving the virtual clock
// by this much plus 5 ms carries it just past the next due time.
constexpr int64_t cHeureMs = 3600 * 1000;

// The resource of that genre and name in ABase; 0 when none.
uint32_t RessourceNommee(TBaseXiOV& ABase, TGenre AGenre, const QString& ANom) {
    // Scans the resources of the genre and keeps the first whose name matches exactly. Callers
    // rely on 0 as "none", so they check the result against 0 before using it as an article
    // number.
    std::vector<uint32_t> l;
    auto& ressources = *ABase.ObjetRequis<TXiRessource>();
    ressources.ListerRessourcesDeGenre(AGenre, l);
    for (const uint32_t n : l)
        if (ressources.GetPointeurArticleExistant(n)->Nom == ANom) return n;
    return 0;
}

// The server's runs as the program registers them, the journals' witness and the timers on
// a virtual clock, over the planning served by the bench.
class PromotionsMatieresServiTest : public testing::Test {
protected:
    // Each test calls this first, inside ASSERT_NO_FATAL_FAILURE, because an ASSERT here leaves
    // only this method and the test would otherwise carry on half set up. The planning has to be
    // served before the user is added, and the user has to exist before the client signs in with
    // the same name and password.
    void Servir(const test::TDescriptionPlanning& APlanning) {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(APlanning));
        ASSERT_NE(Banc.AjouterUtilisateur(u"ADMIN"_qs, u"admin"_qs, GA_Admin), 0u);
        Admin = Banc.Client(u"ADMIN"_qs, u"admin"_qs);
        ASSERT_TRUE(Admin);
        Base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
        ASSERT_NE(Base, nullptr);
        Journaux = Creer<test::TJournauxTemoin>();
        // Both extensions go in before the tasks object starts following the base, so a timed run
        // finds the import/export runner and the journals' witness in place.
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(Journaux.get()));
        TSingletonDictionnaireExtensions::AjouterExtension(
            IExecutionImportExportAutoASCII::IID,
            static_cast<IExecutionImportExportAutoASCII*>(Creer<TImportExportAutomatique>()));
        // The tasks take their time from Horloge, so nothing comes due until a test advances it,
        // and no test waits a real hour.
        Taches = Ref<TTachesAutomatiquesServeur>(Creer<TTachesAutomatiquesServeur>(&Horloge));
        Taches->PlanningEnService = [] { return true; };
        Taches->SuivreBase(Base);
    }
    // Runs even when Servir stopped at a failed ASSERT, hence the test on Taches. The tasks let go
    // of the base before they are released, and the extensions are withdrawn because the
    // dictionary is a singleton that outlives this fixture and would hand them to the next test.
    void TearDown() override {
        if (Taches) Taches->SuivreBase(nullptr);
        Taches = nullptr;
        TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionImportExportAutoASCII::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    }
    TBaseXiOV& Servie() const { return *Banc.BaseServie(); }
    // Makes the folder beside the served base's file. Asking twice for the same name is fine,
    // since mkpath succeeds on an existing folder. EXPECT is used because ASSERT cannot appear in
    // a function that returns a value.
    QString Dossier(const QString& ANom) const {
        const QString d = TPath::Make(TPath::Dossier(Base->GetCheminFichier()), ANom);
        EXPECT_TRUE(QDir().mkpath(d));
        return d;
    }
    // The scheduled export of AType into ADossier/ANom.csv, with the columns saved beside
    // it as the settings dialog saves them; answers the file written at the next hour.
    QByteArray ExportAutomatique(TypeExportAsciiAutomatique AType, const QString& ANom,
                                 const QStringList& AColonnes) {
        const QString dossier = Dossier(ANom);
        // The settings travel over the administrator's own connection, as a real client would send
        // them; an empty refusal message means that the server accepted them.
        EXPECT_EQ(Admin->MessageRefus<IServiceParametresTaches>([&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceParametresTaches::ModifierParametresExportASCII>(
                s, AType, QString(), dossier, ANom, u".csv"_qs, true, TF::FE_IntervalleRegulier, TDateTime(0),
                int32_t(1));
        }),
                  QString());
        Horloge.Avancer(1);  // the commit's refresh arms the timers
        {
            TViewExportBaseOV vue(true, &Servie());
            EXPECT_TRUE(vue.SetTableActivePourExportAutomatique(AType));
            // A name the table lacks is reported here by its position below 0, which points at the
            // column rather than leaving only a mismatch in the exported file.
            for (const QString& c : AColonnes) {
                EXPECT_GE(vue.ViewTable()->GetPositionChampParNom(c), 0) << c.toStdString();
                vue.ViewTable()->SetExportChampParNom(c);
            }
            TViewExportCibleOV cible;
            cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
            // Written before the clock reaches the due time, in the export's own folder, so that
            // the choice of columns is on disk when the run starts.
            TImportExportSauvegardeFormat().EcrireLesParametresDExport(
                TPath::Make(dossier, u"DefautExportAuto.xml"_qs), &vue, &cible);
        }
        Horloge.Avancer(cHeureMs + 5);
        // If the run wrote no file, the failed open is reported and the bytes come back empty, so
        // the caller's comparison with its golden fails too.
        QFile fichier(TPath::Make(dossier, ANom + u".csv"_qs));
        EXPECT_TRUE(fichier.open(QIODevice::ReadOnly)) << ANom.toStdString();
        return fichier.readAll();
    }

    test::TBancServeurDonnees Banc;
    decltype(Banc.Client(QString(), QString())) Admin;
    TNetBase* Base = nullptr;
    Ref<test::TJournauxTemoin> Journaux;
    // The fraction 10/24 starts the clock at ten in the morning, so advancing by an hour or two
    // stays within the same day. It is declared before Taches, which holds its address, and is
    // therefore destroyed after it.
    TMinuteriesVirtuelles Horloge{46000.0 + 10.0 / 24.0};
    Ref<TTachesAutomatiquesServeur> Taches;
};

TEST_F(PromotionsMatieresServiTest, TheTimersImportMakesADegreeGroupWithItsPartitionAndTDThatAClientSees) {
    ASSERT_NO_FATAL_FAILURE(Servir(test::TDescriptionPlanning::Minuscule()));
    const QString fichier = TPath::Make(Dossier(u"Imports"_qs), u"promotions.csv"_qs);
    // Only the path is registered at this point. The column mapping and the file itself are
    // written afterwards, before the clock is moved to the due time.
    ASSERT_EQ(Admin->MessageRefus<IServiceParametresTaches>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceParametresTaches::ModifierParametresImportASCII>(
            s, TypeImportAsciiAutomatique::tiaPromotion, QString(), fichier, true, TF::FE_IntervalleRegulier,
            TDateTime(0), int32_t(1));
    }),
              QString());
    Horloge.Avancer(1);
    {
        TViewImportBaseOV vue(true, &Servie());
        ASSERT_TRUE(vue.SetTableActivePourImportAutomatique(TypeImportAsciiAutomatique::tiaPromotion));
        // Stands in for the text file while the mapping is saved, so only its separator matters;
        // it has to be the semicolon used in the file written below.
        TViewImportSimulationOV source(tsiTexteAvecSeparateur);
        source.ViewSourceTxt()->FSeparateurChamps = u';';
        TSourceSauvegardeeOV sauvegardee(source);
        TCorrespondanceImport correspondance(true);
        auto* import = static_cast<TImport*>(vue.Table());
        // Source columns are named by their rank from 1, as text: "1" goes to NOM, "2" to CODE and
        // "3" to EFF_SAISI. The order of the list must follow the header of the file.
        int k = 1;
        for (const char16_t* champ : {u"NOM", u"CODE", u"EFF_SAISI"})
            correspondance.Associer(
                QString::number(k++),
                import->GetChampParPath(import->GetPathChampParNomRef(QString::fromUtf16(champ))));
        TImportExportSauvegardeFormat().EcrireLesParametresDImport(
            TPath::Make(Dossier(u"Imports"_qs), u"DefautImportAuto.xml"_qs), &vue, &sauvegardee,
            &correspondance);
    }
    {
        // The block closes the file, which flushes both lines to disk before the timer's run reads
        // it.
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NOM;CODE;EFF_SAISI\r\n");
        // One row describes a whole branch. The name column gives degree group "Master 1",
        // partition "Groupe TP" and TD "TP9"; the code column follows the same path with "M1" and
        // "T9". The checks below look for each of these pieces.
        f.write("<Master 1><Groupe TP>TP9;<M1><Groupe TP>T9;24\r\n");
    }
    Horloge.Avancer(cHeureMs + 5);
    EXPECT_TRUE(Journaux->Evenements.contains(
        u"Import|Informations|Import automatique : Promotions|Succès de l'opération|1"_qs))
        << Journaux->Evenements.join(u'\n').toStdString();

    test::TClientEssai& client = *Admin;
    // The copy is fetched after the import, so what is found below has come through the server to
    // the client and is not read from the served base directly.
    client.RecupererCopieBase();
    TBaseXiOV* copie = client.CopieBase();
    ASSERT_NE(copie, nullptr);
    const uint32_t master = RessourceNommee(*copie, TGenre::Classe, u"Master 1"_qs);
    const uint32_t tp9 = RessourceNommee(*copie, TGenre::TD, u"TP9"_qs);
    ASSERT_NE(master, 0u);
    ASSERT_NE(tp9, 0u);
    EXPECT_EQ(copie->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(master)->Code, u"M1"_qs);
    EXPECT_EQ(copie->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(tp9)->Code, u"T9"_qs);
    // Goes from the TD to its partition, then from the partition to its degree group, all within
    // the client's copy, so the numbers compared belong to the same base.
    const uint32_t partition =
        copie->ObjetRequis<TXiRelationRessourcePartition>()->GetPartitionDeRessource(tp9);
    const TypePartition* p = nullptr;
    ASSERT_TRUE(copie->ObjetRequis<TXiPartition>()->TrouverPointeurArticle(partition, p));
    EXPECT_EQ(p->Nom, u"Groupe TP"_qs);
    EXPECT_EQ(p->NumeroClasse, master);
}

TEST_F(PromotionsMatieresServiTest, ATotalReplacementOfTheLinksRunDryLeavesEveryLink) {
    ASSERT_NO_FATAL_FAILURE(Servir(test::TDescriptionPlanning::Minuscule()));
    auto& liens = *Servie().ObjetRequis<TXiLiensPartie>();
    // Kept by value, to be compared after the run. It must not be empty: with no links to lose, an
    // unchanged list would prove nothing about the replacement.
    const std::vector<uint32_t> avant = liens.ListeNumeros();
    ASSERT_FALSE(avant.empty());
    QByteArray octets = "PROMO_NOM;PART1_ID;PART2_ID\r\nL1;x;y\r\n";
    QBuffer tampon(&octets);
    // The buffer reads octets in place, so octets has to outlive both the buffer and the source
    // built on it.
    tampon.open(QIODevice::ReadOnly);
    TOptionsFormatImportOV options;
    options.FModeCreationImport = mciRemplacementTotal;
    TSourceImportTxt source(&tampon, u';', 1, &options, TEncoding::UTF8());
    TViewImportBaseOV vue(true, &Servie());
    ASSERT_TRUE(vue.SetTableActivePourImportAutomatique(TypeImportAsciiAutomatique::tiaLienTDOptions));
    auto* import = dynamic_cast<TImportLienTdOptions*>(vue.Table());
    ASSERT_NE(import, nullptr);
    import->PreparerImport(options);
    // Makes sure the import really took the total replacement from the options; in a gentler mode
    // the links would survive whether or not the run was dry.
    EXPECT_EQ(import->ModeCreation(), mciRemplacementTotal);
    std::unique_ptr<TCorrespondanceImport> corresp;
    source.InitialiserCorrespondance(corresp);
    ASSERT_TRUE(corresp);
    int k = 1;
    for (const char16_t* champ : {u"PROMO_NOM", u"PART1_ID", u"PART2_ID"})
        corresp->Associer(QString::number(k++),
                          import->GetChampParPath(import->GetPathChampParNomRef(QString::fromUtf16(champ))));
    import->SetEnSimulation(true);
    // Starts at -1 so that an order that never ran its function is told apart from an import that
    // accepted 0 rows.
    int acceptees = -1;
    Banc.Pipeline->ExecuterOrdre({nullptr, nullptr, TypeAppelant(0, AutoriseModif), 1},
                                 [&](const TContexteAppel&) {
                                     Ref<ITransactionBase> transaction;
                                     Servie().DebuterTransaction(false, transaction);
                                     acceptees = import->LancerImport(source, *corresp, {});
                                     // The transaction is validated, not abandoned, so the links
                                     // can owe their survival only to the simulation and not to a
                                     // rollback.
                                     transaction->Valider();
                                 });
    // The single data row under the header counts as accepted even in a dry run, which shows that
    // the import did process the file.
    EXPECT_EQ(acceptees, 1);
    EXPECT_EQ(liens.ListeNumeros(), avant);
}

TEST_F(PromotionsMatieresServiTest, TheDemosDegreeGroupsAndSubjectsExportAsTheirGoldens) {
    ASSERT_NO_FATAL_FAILURE(Servir(test::TDescriptionPlanning::Demo()));
    const QByteArray promotions =
        ExportAutomatique(TypeExportAsciiAutomatique::teaPromotion, u"promotions"_qs,
                          {u"NUMERO"_qs, u"Promotion~NOMO_DIP"_qs, u"Promotion~Code_DIP"_qs, u"EFF_SAISI"_qs,
                           u"CALENDRIER"_qs, u"MHJ"_qs});
    EXPECT_TRUE(test::ConformeAuFichier(promotions, u"promotions_demo.csv"_qs));
    // This second export moves the same clock on by another hour. The degree groups' bytes were
    // already read and compared, so a further run of their task cannot affect that check.
    const QByteArray matieres =
        ExportAutomatique(TypeExportAsciiAutomatique::teaMatiere, u"matieres"_qs,
                          {u"NUMERO"_qs, u"MATIERE~NOM_MAT"_qs, u"MATIERE~Code_MAT"_qs,
                           u"MATIERE~Couleur_MAT"_qs, u"LIBLONG"_qs, u"MHJ"_qs, u"MHH"_qs});
    EXPECT_TRUE(test::ConformeAuFichier(matieres, u"matieres_demo.csv"_qs));
    for (const char16_t* table : {u"Promotions", u"Matières"})
        EXPECT_TRUE(Journaux->Evenements.contains(u"Export|Informations|Export automatique : "_qs +
                                                  QString::fromUtf16(table) + u"|Succès de l'opération|1"_qs))
            << Journaux->Evenements.join(u'\n').toStdString();
}

}  // namespace
}  // namespace orv
