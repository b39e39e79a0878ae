// The internships' and responsibles' tables in the served generated planning. The scheduled
// internships import, set by an administrator over loopback, runs from its timer's tick
// (on a virtual clock): the companies, tutor and internship of its lines appear, a client
// finds the companies in its copy of the base and renames one, and the next scheduled
// companies export carries the new name. Once the base activates the curricula, their
// scheduled export writes them. A consultant's import of responsibles changes nothing,
// every line reported refused.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "exchange/tables/ImportExportParent.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Eleve.h"
#include "model/planning/Responsable.h"
#include "model/planning/Stage.h"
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
// One hour in milliseconds, the unit in which the virtual clock advances. It matches the regular
// interval of 1 given in the tests' schedules.
constexpr int64_t cHeureStagesMs = 3600 * 1000;

// The companies of that name in ABase.
std::vector<uint32_t> EntreprisesNommees(TBaseXiOV& ABase, const QString& ANom) {
    // Collects every match instead of stopping at the first, so a size of 1 also shows that no
    // duplicate was made. The base is a parameter because the same search serves for the served
    // base and for a client's copy.
    std::vector<uint32_t> r;
    auto& table = *ABase.ObjetRequis<TXiEntreprise>();
    for (const uint32_t n : table.ListeNumeros())
        if (table.GetPointeurArticleExistant(n)->Nom == ANom) r.push_back(n);
    return r;
}

// Programmer is called by the tests that need timers, not by SetUp. The consultant's test runs its
// import directly and does without them.
class StagesEtParentsServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    void TearDown() override {
        // Taches is set near the end of Programmer. When it is null there are no timers to detach,
        // as in the test that never calls Programmer.
        if (!Taches) return;
        // The timers leave the base before the extensions go, so that no run can look for an
        // extension already removed. The extensions sit in a process-wide registry and would
        // otherwise stay for the next test.
        Taches->SuivreBase(nullptr);
        TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionImportExportAutoASCII::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    }
    TBaseXiOV& Servie() const { return *Banc.BaseServie(); }

    // The journals' witness, the runs the server program registers at start-up, and its
    // timers following the served base on a virtual clock.
    void Programmer() {
        // The cast gives null if base 0 is absent or of another type. The assertion then leaves
        // just this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        Base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
        ASSERT_NE(Base, nullptr);
        // The registry receives a bare pointer to this witness, while the member keeps the
        // reference through which the tests read the recorded events.
        Journaux = Creer<test::TJournauxTemoin>();
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(Journaux.get()));
        TSingletonDictionnaireExtensions::AjouterExtension(
            IExecutionImportExportAutoASCII::IID,
            static_cast<IExecutionImportExportAutoASCII*>(Creer<TImportExportAutomatique>()));
        // The clock starts at ten in the morning of day 46000, the fraction 10/24 being the hour.
        // From then on time moves by calls to Avancer, so an hour's wait costs the test nothing.
        Horloge = std::make_unique<TMinuteriesVirtuelles>(46000.0 + 10.0 / 24.0);
        Taches = Ref<TTachesAutomatiquesServeur>(Creer<TTachesAutomatiquesServeur>(Horloge.get()));
        // Answers yes to the question whether the planning is in service. It is set before
        // SuivreBase, so the answer is in place when the tasks begin to follow the base.
        Taches->PlanningEnService = [] { return true; };
        Taches->SuivreBase(Base);
    }
    // The columns of an automatic export saved beside its file, as the settings dialog saves them.
    void EnregistrerColonnesExport(TypeExportAsciiAutomatique AType, const QString& ADossier,
                                   std::initializer_list<const char16_t*> AColonnes) {
        // Saves the chosen columns and the encoding in the folder the export writes to. An
        // assertion that fails here leaves just the helper, so callers need
        // ASSERT_NO_FATAL_FAILURE.
        TViewExportBaseOV vue(true, &Servie());
        ASSERT_TRUE(vue.SetTableActivePourExportAutomatique(AType));
        for (const char16_t* c : AColonnes) {
            // A misspelt column fails here, by its name, rather than later as a column absent from
            // the exported file.
            ASSERT_GE(vue.ViewTable()->GetPositionChampParNom(QString::fromUtf16(c)), 0);
            vue.ViewTable()->SetExportChampParNom(QString::fromUtf16(c));
        }
        TViewExportCibleOV cible;
        // The tests decode the exported files as UTF-8 and look for accented names such as Acme
        // Rhône, so the encoding is fixed here.
        cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
        TImportExportSauvegardeFormat().EcrireLesParametresDExport(
            TPath::Make(ADossier, u"DefautExportAuto.xml"_qs), &vue, &cible);
    }

    // Declared first and so destroyed last: the tasks and the clock go before the bench that holds
    // the base.
    test::TBancServeurDonnees Banc;
    TNetBase* Base = nullptr;
    Ref<test::TJournauxTemoin> Journaux;
    // The tasks are built with a bare pointer to this clock. It must stay declared before Taches,
    // since members are destroyed in reverse order.
    std::unique_ptr<TMinuteriesVirtuelles> Horloge;
    Ref<TTachesAutomatiquesServeur> Taches;
};

TEST_F(StagesEtParentsServiTest, TheTimersImportInternshipsAClientRenamesACompanyAndTheExportCarriesIt) {
    ASSERT_NE(Banc.AjouterUtilisateur(u"ADMIN"_qs, u"admin"_qs, GA_Admin), 0u);
    const auto admin = Banc.Client(u"ADMIN"_qs, u"admin"_qs);
    ASSERT_TRUE(admin);
    // A student of the planning for the lines.
    auto& eleves = *Servie().ObjetRequis<TXiEleve>();
    ASSERT_GT(eleves.NombreArticles(), 0);
    // A copy, so that the lines written further down do not depend on a pointer into the table.
    const TypeEleve eleve = *eleves.GetPointeurArticleExistant(eleves.ListeNumeros().front());
    // The birth date is one of the three columns that describe the student in the file, so a
    // student without one would not do for the lines.
    ASSERT_GT(eleve.InfoNaissance.Date, 0);

    ASSERT_NO_FATAL_FAILURE(Programmer());

    // Both folders are made beside the base's own file.
    const QString dossier = TPath::Dossier(Base->GetCheminFichier());
    const QString imports = TPath::Make(dossier, u"Imports"_qs),
                  exports = TPath::Make(dossier, u"Exports"_qs);
    ASSERT_TRUE(QDir().mkpath(imports));
    ASSERT_TRUE(QDir().mkpath(exports));

    const QString fichier = TPath::Make(imports, u"stages.csv"_qs);
    // Sends one settings call as the administrator and returns the refusal's message, empty when
    // it was accepted.
    const auto envoyer = [&](auto&& AAppel) { return admin->MessageRefus<IServiceParametresTaches>(AAppel); };
    ASSERT_EQ(envoyer([&](TProxyServiceInvocable& s) {
                  // The import is given the full path of one file. The export below takes its
                  // folder, name and extension apart, and they make up the entreprises.csv read at
                  // the end.
                  AppelerDistant<&IServiceParametresTaches::ModifierParametresImportASCII>(
                      s, TypeImportAsciiAutomatique::tiaStage, QString(), fichier, true,
                      TF::FE_IntervalleRegulier, TDateTime(0), int32_t(1));
              }),
              QString());
    ASSERT_EQ(envoyer([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceParametresTaches::ModifierParametresExportASCII>(
                      s, TypeExportAsciiAutomatique::teaEntreprise, QString(), exports, u"entreprises"_qs,
                      u".csv"_qs, true, TF::FE_IntervalleRegulier, TDateTime(0), int32_t(1));
              }),
              QString());
    Horloge->Avancer(1);  // the commit's refresh arms the timers

    // Both runs' settings beside their files, as the settings dialogs save them.
    const QStringList champs = {u"NomELEVE"_qs,  u"PrenomELEVE"_qs, u"DDNELEVE"_qs,
                                u"RaisonSoc"_qs, u"E_CP"_qs,        u"M_NOM"_qs,
                                u"M_PRENOM"_qs,  u"SUJET"_qs,       u"Dates"_qs};
    {
        // Written after the timers are armed, yet in time for the first run: the virtual clock
        // stands still until the next Avancer.
        TViewImportBaseOV vue(true, &Servie());
        ASSERT_TRUE(vue.SetTableActivePourImportAutomatique(TypeImportAsciiAutomatique::tiaStage));
        TViewImportSimulationOV source(tsiTexteAvecSeparateur);
        source.ViewSourceTxt()->FSeparateurChamps = u';';
        source.SetAvecFichierDeLog(false);
        // Built from the source once its separator and log options are set, so that those are the
        // options saved.
        TSourceSauvegardeeOV sauvegardee(source);
        TCorrespondanceImport correspondance(true);
        // The cast is unchecked. It holds because an import table was made active just above.
        auto* import = static_cast<TImport*>(vue.Table());
        // Columns of the file are keyed by their rank from 1, written as text: i = 0 links "1" to
        // NomELEVE, and i = 8 links "9" to Dates. The order of champs must therefore stay that of
        // the lines written below.
        for (qsizetype i = 0; i < champs.size(); ++i)
            correspondance.Associer(QString::number(i + 1),
                                    import->GetChampParPath(import->GetPathChampParNomRef(champs[i])));
        TImportExportSauvegardeFormat().EcrireLesParametresDImport(
            TPath::Make(imports, u"DefautImportAuto.xml"_qs), &vue, &sauvegardee, &correspondance);
    }
    // RaisonSoc and E_CP come next to each other in the file, which lets the final checks search
    // for a name and its postcode as one piece of text.
    ASSERT_NO_FATAL_FAILURE(EnregistrerColonnesExport(TypeExportAsciiAutomatique::teaEntreprise, exports,
                                                      {u"NUMERO", u"RaisonSoc", u"E_CP"}));
    // The first three columns, common to both valid lines: one student with two internships in two
    // companies.
    const QByteArray etudiant =
        eleve.Nom.toUtf8() + ';' + eleve.Prenom.toUtf8() + ';' + DateToStr(eleve.InfoNaissance.Date).toUtf8();
    {
        // The inner block ends the file's life before the clock moves, so its content is flushed
        // and closed when the import opens it.
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NomELEVE;PrenomELEVE;DDNELEVE;RaisonSoc;E_CP;M_NOM;M_PRENOM;SUJET;Dates\r\n");
        f.write(etudiant + ";Acme Lyon;69001;Roux;Paul;Banc d'essai;du 02/09/26 au 27/09/26\r\n");
        f.write(etudiant + ";Acme Paris;75001;Petit;Luc;Mesures;du 05/10/26 au 30/10/26\r\n");
        // An unknown student: counted, accepted, nothing made.
        f.write("Personne;Inconnue;01/01/2000;Acme Nice;06000;Blanc;Eva;Rien;\r\n");
    }
    // One hour and 5 ms, enough to pass the first tick. The companies' export has the same
    // interval, so the run checked at the end is a later one.
    Horloge->Avancer(cHeureStagesMs + 5);
    // The witness keeps events as text with fields parted by bars. If the expected one is missing,
    // the whole journal is printed to show what happened instead.
    EXPECT_TRUE(Journaux->Evenements.contains(
        u"Import|Informations|Import automatique : Stages|Succès de l'opération|1"_qs))
        << Journaux->Evenements.join(u'\n').toStdString();
    // An assertion, because the rest of the test renames this company. Acme Nice must be absent: a
    // line whose student is unknown does not leave a company behind.
    ASSERT_EQ(EntreprisesNommees(Servie(), u"Acme Lyon"_qs).size(), 1u);
    EXPECT_EQ(EntreprisesNommees(Servie(), u"Acme Paris"_qs).size(), 1u);
    EXPECT_TRUE(EntreprisesNommees(Servie(), u"Acme Nice"_qs).empty());

    // A client finds the companies in its copy of the base and renames one.
    test::TClientEssai& client = *admin;
    // A client that already holds a copy catches up with the changes made by the import. Otherwise
    // it fetches the copy for the first time.
    if (client.CopieBase())
        client.RattraperCopieBase();
    else
        client.RecupererCopieBase();
    ASSERT_NE(client.CopieBase(), nullptr);
    // The number is taken from the client's own copy, since that is the one the client sends in
    // the rename.
    const std::vector<uint32_t> lyon = EntreprisesNommees(*client.CopieBase(), u"Acme Lyon"_qs);
    ASSERT_EQ(lyon.size(), 1u);
    EXPECT_EQ(EntreprisesNommees(*client.CopieBase(), u"Acme Paris"_qs).size(), 1u);
    EXPECT_EQ(client.MessageRefus<IServiceEntreprise>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceEntreprise::ModifierNom>(s, TNumero<TXiEntreprise>(lyon.front()),
                                                         u"Acme Rhône"_qs);
    }),
              QString());

    // A further hour brings the next export, now after the rename.
    Horloge->Avancer(cHeureStagesMs + 5);
    QFile exporte(TPath::Make(exports, u"entreprises.csv"_qs));
    ASSERT_TRUE(exporte.open(QIODevice::ReadOnly));
    const QString texte = TEncoding::UTF8()->GetString(exporte.readAll());
    EXPECT_TRUE(texte.contains(u"Acme Rhône;69001"_qs)) << texte.toStdString();
    // The old name must be gone, which shows that the run rewrote the file instead of adding to
    // it.
    EXPECT_FALSE(texte.contains(u"Acme Lyon"_qs)) << texte.toStdString();
    EXPECT_TRUE(texte.contains(u"Acme Paris;75001"_qs)) << texte.toStdString();
}

TEST_F(StagesEtParentsServiTest, TheTimerExportsTheCurriculaOnceTheBaseActivatesThem) {
    ASSERT_NE(Banc.AjouterUtilisateur(u"ADMIN"_qs, u"admin"_qs, GA_Admin), 0u);
    const auto admin = Banc.Client(u"ADMIN"_qs, u"admin"_qs);
    ASSERT_TRUE(admin);
    // Set directly on the served base, before the timers follow it and before the export is
    // scheduled.
    Servie().ObjetRequis<TParametresConfiguration>()->SetModulesEtCursusActives(true);
    ASSERT_NO_FATAL_FAILURE(Programmer());
    const QString exports = TPath::Make(TPath::Dossier(Base->GetCheminFichier()), u"Exports"_qs);
    ASSERT_TRUE(QDir().mkpath(exports));
    ASSERT_EQ(admin->MessageRefus<IServiceParametresTaches>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceParametresTaches::ModifierParametresExportASCII>(
            s, TypeExportAsciiAutomatique::teaCursus, QString(), exports, u"cursus"_qs, u".csv"_qs, true,
            TF::FE_IntervalleRegulier, TDateTime(0), int32_t(1));
    }),
              QString());
    // Lets the timers take in the new schedule, as in the internships' test, before the hour is
    // counted.
    Horloge->Avancer(1);
    ASSERT_NO_FATAL_FAILURE(
        EnregistrerColonnesExport(TypeExportAsciiAutomatique::teaCursus, exports,
                                  {u"NUMERO", u"CURNOM", u"MODNOM", u"NATURE", u"MATIERE~NOM_MAT"}));
    Horloge->Avancer(cHeureStagesMs + 5);
    EXPECT_TRUE(Journaux->Evenements.contains(
        u"Export|Informations|Export automatique : Cursus et Modules|Succès de l'opération|1"_qs))
        << Journaux->Evenements.join(u'\n').toStdString();
    QFile exporte(TPath::Make(exports, u"cursus.csv"_qs));
    ASSERT_TRUE(exporte.open(QIODevice::ReadOnly));
    // UTF-8 with its byte-order mark.
    const QByteArray octets = exporte.readAll();
    // The mark is three bytes long. It is checked, then cut off by mid(3), so that the first label
    // compares equal to NUMERO.
    ASSERT_TRUE(octets.startsWith("\xEF\xBB\xBF"));
    const QStringList lignes =
        TEncoding::UTF8()->GetString(octets.mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // The label line and at least two lines of data, so an export that wrote its labels alone
    // would fail.
    ASSERT_GT(lignes.size(), 2);
    // The labels differ from the names used to choose the columns (CURNOM gives CUR_NOM), and so
    // does the order: NATURE was chosen before the subject but comes after it. In the line that
    // follows, the empty field between Cursus 1 and Unité 1 is MOD_NOM.
    EXPECT_EQ(lignes[0], u"NUMERO;CUR_NOM;MOD_NOM;LIBELLE_MAT;NATURE"_qs);
    // The generated curricula's own subjects, the label line first.
    EXPECT_TRUE(lignes[1].startsWith(u"1.1.1;Cursus 1;;Unité 1;Obligatoire à choix"_qs))
        << lignes[1].toStdString();
}

TEST_F(StagesEtParentsServiTest, AConsultantsImportOfResponsiblesChangesNothingAndReportsEveryLine) {
    // The number is kept because the import below runs under this user's identity without opening
    // a client connection.
    const uint32_t lecteur = Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult);
    ASSERT_NE(lecteur, 0u);
    auto& responsables = *Servie().ObjetRequis<TXiResponsable>();
    ASSERT_GT(responsables.NombreArticles(), 0);
    const uint32_t numero = responsables.ListeNumeros().front();
    // Copied before the import, so that the last check compares with the old e-mail and not with
    // the row itself.
    const TypeResponsable connu = *responsables.GetPointeurArticleExistant(numero);
    const int32_t avant = responsables.NombreArticles();
    // A known responsible with a new e-mail, and a new one.
    QByteArray octets = "Nom;Prenom;Email\r\n" + connu.Nom.toUtf8() + ';' + connu.Prenoms.toUtf8() +
                        ";nouveau@exemple.fr\r\nInconnu;Parent;p@exemple.fr\r\n";
    // The buffer reads octets in place through a pointer, and the source in turn points to the
    // buffer and to the options. These locals must outlive the import.
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    TOptionsFormatImportOV options;
    TSourceImportTxt source(&tampon, u';', 1, &options, TEncoding::UTF8());
    auto import = TImportExport::Creer<TImportParent>(&Servie());
    std::unique_ptr<TCorrespondanceImport> corresp;
    source.InitialiserCorrespondance(corresp);
    ASSERT_TRUE(corresp);
    // Ranks from 1, in the order of the header: Nom is "1", Prenom "2" and Email "3".
    int k = 1;
    for (const char16_t* champ : {u"Nom", u"Prenom", u"Email"})
        corresp->Associer(QString::number(k++),
                          import->GetChampParPath(import->GetPathChampParNomRef(QString::fromUtf16(champ))));
    std::vector<std::pair<int, int>> codes;  // code, line
    // Starts at -1 so that the expected 0 can come from the import alone: had the order not run,
    // the value would still be -1.
    int acceptees = -1;
    // Runs the import as an order whose caller is the consultant with consultation rights. The
    // lambda fills locals by reference and they are read straight after, so the order must be
    // finished when this call returns.
    Banc.Pipeline->ExecuterOrdre(
        {nullptr, nullptr, TypeAppelant(lecteur, AutoriseConsult), 1}, [&](const TContexteAppel&) {
            Ref<ITransactionBase> transaction;
            Servie().DebuterTransaction(false, transaction);
            acceptees =
                import->LancerImport(source, *corresp,
                                     [&](TypeCodeValidationImportExport ACode, const void*,
                                         const EExceptionImportExport*, int ALigne, const QStringList&) {
                                         // Keeps the code and the line of each report, which is
                                         // enough to show that no line was passed over in silence.
                                         codes.push_back({ACode, ALigne});
                                     });
            // The transaction is committed, not rolled back. The base is unchanged because the
            // lines were refused, not because their effects were undone.
            transaction->Valider();
        });
    EXPECT_EQ(acceptees, 0);
    // The two data lines are numbered 1 and 2, so the header is not counted.
    EXPECT_EQ(codes, (std::vector<std::pair<int, int>>{{CVIE_TupleRefuse, 1}, {CVIE_TupleRefuse, 2}}));
    // The same count shows that the new responsible was not added, and the old e-mail that the
    // known one was not modified.
    EXPECT_EQ(responsables.NombreArticles(), avant);
    EXPECT_EQ(responsables.GetPointeurArticleExistant(numero)->EMail, connu.EMail);
}

}  // namespace
}  // namespace orv
