// The import/export engine on a served planning. An export walks the served subjects in the
// server's process, as its screens and automatic runs do, and writes each text format,
// compared with the files kept under tests/exchange/goldens (ORV_GOLDENS=ecrire rewrites
// them). An import creates civilities through the base's own service, each row one call
// that commits as a client's does; a client over loopback then renames them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <functional>

#include "e2e/GoldensEchanges.h"
#include "exchange/engine/ChampsImportExport.h"
#include "exchange/engine/ViewsImportExport.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/formats/ImportExportDBase.h"
#include "exchange/import/ImportAvecRapport.h"
#include "exchange/import/SimulationImport.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Matiere.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"
#include "support/InvocateurBoucleEssai.h"

namespace orv {
namespace {

// --- The export of the served subjects

class ExportMatieresServies : public TExport {
public:
    explicit ExportMatieresServies(TBaseXiOV* ABase) : FBase(ABase) {}

    // The fields pass to the export through AjouterChamp; the pointers kept here only let
    // ProchainTupleExport fill them. The eight keys are the ones CatalogueMatieresServies lists,
    // so a key changed here has to change there too, while the labels may differ, as those of
    // COEFF do.
    void DeclarerChamps() override {
        FCode = AjouterChamp(std::make_unique<TChampExportString>(u"CODE"_qs, u"Code"_qs, true));
        FLibelle = AjouterChamp(std::make_unique<TChampExportString>(u"LIBELLE"_qs, u"Libellé"_qs, false));
        FNomComplet =
            AjouterChamp(std::make_unique<TChampExportString>(u"NOMCOMPLET"_qs, u"Nom complet"_qs, false));
        FCoefficient =
            AjouterChamp(std::make_unique<TChampExportDouble>(u"COEFF"_qs, u"Coefficient (CCCA)"_qs, false));
        FMaxJour = AjouterChamp(std::make_unique<TChampExportInteger>(u"MAXJOUR"_qs, u"Max. jour"_qs, false));
        FMaxSemaine =
            AjouterChamp(std::make_unique<TChampExportInteger>(u"MAXSEMAINE"_qs, u"Max. semaine"_qs, false));
        FPublie = AjouterChamp(std::make_unique<TChampExportBoolean>(u"PUBLIE"_qs, u"Publiée"_qs, false));
        FIncompatibles = AjouterChamp(
            std::make_unique<TChampExportListeSimple>(u"INCOMPATIBLES"_qs, u"Incompatibles"_qs, false));
    }
    // The subjects by code, as the subjects' screen lists them.
    void InitialiserExport(TCibleExport&) override {
        auto* matieres = FBase->ObjetRequis<TXiMatiere>();
        FNumeros = matieres->ListeNumeros();
        // Only the row numbers are sorted; the comparison looks up both codes in the table. The
        // goldens depend on this order, and two subjects with the same code would come out in an
        // unspecified order, since std::sort is not stable.
        std::sort(FNumeros.begin(), FNumeros.end(), [&](uint32_t a, uint32_t b) {
            return matieres->GetPointeurArticleExistant(a)->CodeMatiere <
                   matieres->GetPointeurArticleExistant(b)->CodeMatiere;
        });
        // The cursor goes back to the start with the fresh list, which lets one export object be
        // run several times, as the format test does.
        FCptData = 0;
    }
    // Loads one subject into the fields and returns true, or returns false once the cursor has
    // passed the last number, leaving the fields as they were. A base without subjects ends at the
    // first call.
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
        if (FCptData >= int(FNumeros.size())) return false;
        auto* matieres = FBase->ObjetRequis<TXiMatiere>();
        // The cursor advances before the row is read, so the next call goes on to the following
        // subject.
        const uint32_t n = FNumeros[size_t(FCptData++)];
        const TypeMatiere& m = *matieres->GetPointeurArticleExistant(n);
        InitialiserChamps();
        FCode->FVal = m.CodeMatiere;
        FLibelle->FVal = m.Libelle;
        FNomComplet->FVal = m.NomComplet;
        // The coefficient is held in hundredths: 150 is exported as 1.5. Dividing by 100.0 keeps
        // the decimals, which an integer division would drop.
        FCoefficient->FVal = m.CoeffCCCA / 100.0;
        FMaxJour->FVal = m.MaxHeuresJour;
        FMaxSemaine->FVal = m.MaxHeuresHebdo;
        FPublie->SetVal(m.EstPublie);
        QStringList incompatibles;
        auto* relations = FBase->ObjetRequis<TXiRelationMatieres>();
        for (uint32_t r : relations->Numeros()) {
            const TypeRelationMatieres& rel = *relations->GetPointeurArticleExistant(r);
            // Only relations that have this subject on their first side count. A row linking 3 to
            // 5 puts the label of 5 under subject 3; subject 5 lists 3 only if another row links 5
            // to 3.
            if (rel.NumeroMatiere1 == n)
                incompatibles.append(matieres->GetPointeurArticleExistant(rel.NumeroMatiere2)->Libelle);
        }
        // Relations are walked in the order of their own table, so the labels are sorted to keep
        // the exported text independent of the order in which relations were entered.
        incompatibles.sort();
        FIncompatibles->FVal = incompatibles;
        return true;
    }
    // The cursor may stay where it is: with the list empty, ProchainTupleExport returns false
    // until InitialiserExport fills the list again.
    void FinaliserExport() override { FNumeros.clear(); }

private:
    // Not owned: the base belongs to the bench and has to outlive the export.
    TBaseXiOV* FBase;
    std::vector<uint32_t> FNumeros;
    // These pointers, like the ones below, are null until DeclarerChamps has run, and they do not
    // own the fields.
    TChampExportString *FCode = nullptr, *FLibelle = nullptr, *FNomComplet = nullptr;
    TChampExportDouble* FCoefficient = nullptr;
    TChampExportInteger *FMaxJour = nullptr, *FMaxSemaine = nullptr;
    TChampExportBoolean* FPublie = nullptr;
    TChampExportListeSimple* FIncompatibles = nullptr;
};

// Describes the subjects' export to the engine: one table, its default file name, its columns in
// output order with their widths, and how to build the export that fills them. The fixed-width and
// dBASE targets take their column widths from this list.
class CatalogueMatieresServies : public TViewExportBase {
public:
    explicit CatalogueMatieresServies(TBaseXiOV* ABase) : FBase(ABase) {}
    void DeclarerTables() override {
        // The factory below copies this local pointer instead of capturing the catalogue itself,
        // so it depends on the base's lifetime and not on the catalogue's.
        TBaseXiOV* base = FBase;
        DeclarerTable(
            u"Matieres"_qs, u"Matières"_qs, u"matieres.txt"_qs,
            std::vector<TypeViewImportExportChamp>{
                {u"CODE"_qs, u"Code"_qs, 6},
                {u"LIBELLE"_qs, u"Libellé"_qs, 12},
                {u"NOMCOMPLET"_qs, u"Nom complet"_qs, 14},
                {u"COEFF"_qs, u"Coefficient"_qs, 7},
                {u"MAXJOUR"_qs, u"Max. jour"_qs, 4},
                {u"MAXSEMAINE"_qs, u"Max. semaine"_qs, 4},
                {u"PUBLIE"_qs, u"Publiée"_qs, 3},
                {u"INCOMPATIBLES"_qs, u"Incompatibles"_qs, 20},
            },
            [base] {
                return std::unique_ptr<TImportExport>(TImportExport::Creer<ExportMatieresServies>(base));
            });
    }

private:
    TBaseXiOV* FBase;
};

// --- The import of civilities

ORV_RESOURCESTRING(EchangesServis_RS_CiviliteCreee, u"Une civilité a été créée");
// The plural form, where %d takes the count: four creations read "4 civilités ont été créées" in
// the final report.
ORV_RESOURCESTRING(EchangesServis_RS_CivilitesCreees, u"%d civilités ont été créées");

// One mandatory name per line; the accepted names are created after the run, each through
// ACreer, which raises when the service refuses the row, and counted in the report.
class ImportCivilitesServies : public TImportAvecRapport {
public:
    using TCreer = std::function<uint32_t(const QString&)>;
    // The entity name given to the report is the key ValiderEtTransfererImport counts under, so
    // the two strings have to stay identical.
    explicit ImportCivilitesServies(TCreer ACreer) : FCreer(std::move(ACreer)) {
        InitialiserTexteRapport(
            {{u"Civilités"_qs, &EchangesServis_RS_CiviliteCreee, &EchangesServis_RS_CivilitesCreees}});
    }

    // The name is mandatory and limited to 20 characters. "Inspectrice générale honoraire" has 30
    // and is cut to "Inspectrice générale"; blanks around a name are removed as well.
    void DeclarerChamps() override {
        FNom = AjouterChamp(std::make_unique<TChampImportString>(u"NOM"_qs, true, 20));
    }
    // The parent prepares its own state first, then the lists are emptied. The same object can
    // thus go through a dry run and a real import without the names of the first being created by
    // the second.
    void InitialiserImport(TCorrespondanceImport& ACorresp) override {
        TImportAvecRapport::InitialiserImport(ACorresp);
        FNoms.clear();
        Crees.clear();
        Refusees.clear();
    }
    // Only sets the name aside; the service is not called here, so reading and checking the lines
    // changes nothing in the base. A line whose mandatory name is empty adds nothing to the list.
    bool ValiderTuple(int, TCorrespondanceImport&, const TypeHandlerImportExport&) override {
        FNoms.append(FNom->StrValeur());
        return true;
    }
    // Each name is a separate call with its own transaction, so a refusal undoes none of the rows
    // created before it. Only Exception and its descendants are caught; anything else would stop
    // the loop.
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {
        for (const QString& nom : FNoms) {
            try {
                // A refusal leaves by exception before the number is kept and before the creation
                // is counted, so Crees and the report's count stay equal.
                Crees.push_back(FCreer(nom));
                AjouterCreationEntite(u"Civilités"_qs, true);
            } catch (const Exception& e) {
                // A refused row is kept aside with the service's reason; the others go on.
                Refusees.append(nom + QStringLiteral(" : ") + e.Message());
            }
        }
    }

    // Row numbers of the created civilities, in the order of the file; the tests use them to
    // rename the rows.
    std::vector<uint32_t> Crees;
    // One text per refused row, the name and then the service's reason, as in "M. : " followed by
    // the message.
    QStringList Refusees;

private:
    TCreer FCreer;
    TChampImportString* FNom = nullptr;
    QStringList FNoms;
};

// The bench whose pipeline runs the import's calls (an invoker takes a plain function).
test::TBancServeurDonnees* BancDesAppelsLocaux = nullptr;

// Each call of the import becomes an order of the server's own work run through the
// pipeline, as the server end runs a client's: its transaction is opened, committed and
// journaled by the same steps.
void InvoquerCommeUnOrdre(TListeProxiesServicesInvocables& AListe, const TGUID& AService, int32_t AIndice,
                          const QByteArray& ARequete, const QByteArray& ADonneesAnnexes,
                          QByteArray& AReponse) {
    TOrdreInvocationService ordre;
    ordre.Service = AService;
    ordre.IndiceMethode = AIndice;
    ordre.Parametres = ARequete;
    ordre.DonneesAnnexes = ADonneesAnnexes;
    // The caller named here is the server itself, not a client's session.
    const TContexteAppel contexte{nullptr, nullptr, AppelantServeur(), 0};
    test::TPipelineEssai& pipeline = *BancDesAppelsLocaux->Pipeline;
    // The lambda holds references to the local order and to AReponse, so it has to run before
    // ExecuterOrdre returns; the proxy then finds its answer in AReponse.
    pipeline.ExecuterOrdre(
        contexte, [&](const TContexteAppel& AOrdre) { pipeline.Invoquer(AOrdre, ordre, AListe, AReponse); });
}

// googletest builds a new fixture for each test, so every test starts from its own bench and a
// freshly served planning, and no civility created by one is seen by another.
class EchangesPlanningServiTest : public testing::Test {
protected:
    // A failed assertion here is fatal, and googletest then skips the test body, which could not
    // run without a served base.
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    // The bench is destroyed with the fixture after this call, so the global pointer is cleared
    // first and cannot be left pointing at it.
    void TearDown() override { BancDesAppelsLocaux = nullptr; }

    // Reads the names straight from the served table. They are sorted, so the expected lists are
    // written in that order, "M." before "Me" before "Mme", whatever the row numbers are.
    QStringList Civilites() const {
        QStringList r;
        auto* table = Banc.BaseServie()->ObjetRequis<TXiCivilite>();
        for (uint32_t n : table->Numeros()) r << table->GetPointeurArticleExistant(n)->Nom;
        r.sort();
        return r;
    }
    // Creates a civility through the served base's own service and its proxy, whose table
    // writes and reads the row numbers as the wire does.
    uint32_t CreerCivilite(const QString& ANom) {
        TListeProxiesServicesInvocables* liste = Banc.BaseServie()->ProxiesServices();
        auto* proxy = dynamic_cast<TProxyServiceInvocable*>(liste->GetProxy(IServiceCivilite::IID).get());
        // The cast gives null both when there is no proxy and when it has another type. During an
        // import this exception is caught like a service refusal and ends up in Refusees.
        if (!proxy) throw Exception(u"Service des civilités absent"_qs);
        Ref<test::TInvocateurBoucleEssai> invocateur(Creer<test::TInvocateurBoucleEssai>(liste));
        invocateur->Executer = &InvoquerCommeUnOrdre;
        // The invoker takes a plain function, which can capture nothing, so the bench has to be
        // set before the call goes through.
        BancDesAppelsLocaux = &Banc;
        // Gives the proxy its former invoker back on leaving the method, including when the call
        // raises for a refused row. Without it, the proxy shared by the base would keep the test's
        // invoker for later calls.
        struct TRetour {
            TProxyServiceInvocable* Proxy;
            Ref<IInvocateurService> Avant;
            ~TRetour() { Proxy->SetInvocateur(Avant); }
        } retour{proxy, proxy->GetInvocateur()};
        // The guard above has to be built first: it reads the former invoker, which this line
        // replaces.
        proxy->SetInvocateur(Ref<IInvocateurService>(invocateur.get()));
        uint32_t cree = 0;
        // The new row number comes back through cree. A refusal leaves by exception, so the
        // initial 0 is not returned as if it were a row.
        AppelerDistant<&IServiceCivilite::Creer>(*proxy, ANom, cree);
        return cree;
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(EchangesPlanningServiTest, TheServedSubjectsAreExportedInEachTextFormat) {
    auto catalogue = TViewImportExportBase::Creer<CatalogueMatieresServies>(Banc.BaseServie());
    catalogue->SetTableActive(0);
    TProprietes sansReglages;
    catalogue->LireOptions(sansReglages);  // every field, in the catalogue's order
    catalogue->SetNombreDeLignes(true);
    // The cast holds because the catalogue declares a single table, whose factory builds an
    // ExportMatieresServies.
    auto* exportation = static_cast<TExport*>(catalogue->Table());

    // Pairs the name of a golden file with the function that builds its target, so one loop can
    // run the same export through each format.
    struct CasFormat {
        const char* Fichier;
        std::function<std::unique_ptr<TCibleExport>(QIODevice*, TOptionsFormatImportExport*)> Cible;
    };
    const std::vector<CasFormat> formats = {
        {"matieres.csv",
         [](QIODevice* f, TOptionsFormatImportExport* o) {
             auto c = std::make_unique<TCibleExportTxt>(f, TEncoding::UTF8(), u';', o);
             c->SetAvecEntete(true);
             return std::unique_ptr<TCibleExport>(std::move(c));
         }},
        {"matieres.txt",
         [&](QIODevice* f, TOptionsFormatImportExport* o) {
             auto c = std::make_unique<TCibleExportTxtColonnesFixes>(f, TEncoding::ANSI(), o);
             c->SetAvecEntete(true);
             // The widths come from the catalogue: 6 for the code, 12 for the label, and so on in
             // the order of its columns.
             c->SetTableLongueur(catalogue->ViewTable()->ListeViewChamps());
             return std::unique_ptr<TCibleExport>(std::move(c));
         }},
        {"matieres.xml",
         [](QIODevice* f, TOptionsFormatImportExport* o) {
             return std::unique_ptr<TCibleExport>(
                 std::make_unique<TCibleExportTxtXML>(f, TEncoding::UTF8(), o));
         }},
        // A dBASE table: every column a character field as wide as the catalogue says.
        {"matieres.dbf",
         [&](QIODevice* f, TOptionsFormatImportExport* o) {
             auto c = std::make_unique<TCibleExportDBase>(f, o);
             c->SetTableLongueur(catalogue->ViewTable()->ListeViewChamps());
             return std::unique_ptr<TCibleExport>(std::move(c));
         }},
    };
    for (const CasFormat& c : formats) {
        SCOPED_TRACE(c.Fichier);
        TOptionsFormatImportExport options;
        // The incompatible subjects are joined by commas, which keeps the list distinct from the
        // semicolons that separate the CSV columns.
        options.FSeparateurListe = u',';
        QBuffer flux;
        flux.open(QIODevice::WriteOnly);
        auto corresp = catalogue->CreerCorrespondanceExport();
        auto cible = c.Cible(&flux, &options);
        // Gathers the codes the engine reports during the run; the list has to stay empty, since
        // no row should raise a problem.
        std::vector<int> codes;
        const int ecrits =
            exportation->LancerExport(*cible, *corresp,
                                      [&](int ACode, const void*, const EExceptionImportExport*, int,
                                          const QStringList&) { codes.push_back(ACode); },
                                      {});
        // The target writes into flux, so it is destroyed before the buffer is read: whatever it
        // may still write when it ends is then part of the compared bytes.
        cible.reset();
        EXPECT_EQ(ecrits, Banc.BaseServie()->ObjetRequis<TXiMatiere>()->NombreArticles());
        EXPECT_TRUE(codes.empty());
        // A difference does not stop the loop, so one run shows which of the formats differ, each
        // named by its trace.
        EXPECT_TRUE(test::ConformeAuFichier(flux.data(), QString::fromLatin1(c.Fichier)));
    }
}

TEST_F(EchangesPlanningServiTest, ImportedCivilitiesCommitAsCallsAndAClientRenamesThem) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    ASSERT_EQ(Civilites(), QStringList({u"M."_qs, u"Mme"_qs}));

    // A header, a blank line refused by the mandatory name, a name with blanks corrected,
    // and one the base already holds, which its service refuses.
    QBuffer texte;
    // The bytes are single-byte ANSI text, where E9 is "é".
    texte.setData("Civilit\xE9\r\nDr\r\n\r\nPr\r\n  Me \r\nM.\r\n");
    texte.open(QIODevice::ReadOnly);
    TOptionsFormatImportExport options;
    TSourceImportTxt source(&texte, u';', 1, &options, nullptr);
    auto import = TImportExport::Creer<ImportCivilitesServies>(
        [this](const QString& ANom) { return CreerCivilite(ANom); });
    std::unique_ptr<TCorrespondanceImport> corresp;
    source.InitialiserCorrespondance(corresp);
    ASSERT_TRUE(corresp);
    // Ties the first column of the file to the import's only field, the name.
    corresp->Associer(u"1"_qs, static_cast<TChampImport*>(import->GetChamp(0)));
    std::vector<std::pair<int, int>> rapports;
    const int acceptes =
        import->LancerImport(source, *corresp,
                             [&](int ACode, const void*, const EExceptionImportExport*, int ANumero,
                                 const QStringList&) { rapports.emplace_back(ACode, ANumero); });
    // Dr, Pr, Me and M. pass the field's checks. M. is refused only later, by the service, which
    // is why four accepted lines give three creations and one refusal.
    EXPECT_EQ(acceptes, 4);
    EXPECT_EQ(rapports, (std::vector<std::pair<int, int>>{{CVIE_ExceptionImport, 2}}));
    ASSERT_EQ(import->Crees.size(), 3u);
    ASSERT_EQ(import->Refusees.size(), 1);
    EXPECT_TRUE(import->Refusees[0].startsWith(u"M. : "_qs)) << import->Refusees[0].toStdString();
    EXPECT_EQ(Civilites(), QStringList({u"Dr"_qs, u"M."_qs, u"Me"_qs, u"Mme"_qs, u"Pr"_qs}));
    // Each call ended its transaction: nothing is left open on the base.
    EXPECT_EQ(AppelCourant(), nullptr);

    auto* civilites = Banc.BaseServie()->ObjetRequis<TXiCivilite>();
    for (uint32_t n : import->Crees) {
        const QString nom = civilites->NomCivilite(n) + QStringLiteral(" (importée)");
        // An empty message means the server accepted the call. The client addresses the rows by
        // the numbers the import received, which shows that they are the ones the base really
        // holds.
        EXPECT_EQ(client->MessageRefus<IServiceCivilite>([&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceCivilite::ModifierNom>(s, n, nom);
        }),
                  QString());
    }
    const QStringList attendues = {u"Dr (importée)"_qs, u"M."_qs, u"Me (importée)"_qs, u"Mme"_qs,
                                   u"Pr (importée)"_qs};
    EXPECT_EQ(Civilites(), attendues);
    // Saved and read again as the server reads its base: every change was committed.
    ASSERT_TRUE(Banc.EnregistrerEtRelire());
    EXPECT_EQ(Civilites(), attendues);
}

TEST_F(EchangesPlanningServiTest, ADryRunChangesNothingServedAndTheImportCreatesEveryLineItPassed) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    const QStringList avant = Civilites();
    // Taken after the client has connected, so that only orders received from here on would change
    // the count.
    const qsizetype ordresAvant = client->OrdresRecus.size();

    // A header; a name; an empty one; one with blanks; another; one too long for the field.
    QBuffer fichier;
    fichier.setData(
        "Civilit\xE9\r\nDr\r\n\r\n  Ma\xEEtre \r\nPr\r\nInspectrice g\xE9n\xE9rale honoraire\r\n");
    fichier.open(QIODevice::ReadOnly);
    TViewImportSimulation vue(tsiTexteAvecSeparateur);
    TProprietes general;
    // The separator is given as an integer, the character code of the semicolon.
    general.Affecter(u"SEPARATEUR", int32_t(';'));
    vue.LireOptions(general);
    vue.SetFichier(&fichier, u"civilites.csv"_qs);
    auto import = TImportExport::Creer<ImportCivilitesServies>(
        [this](const QString& ANom) { return CreerCivilite(ANom); });
    std::unique_ptr<TCorrespondanceImport> corresp;
    vue.InitSourceImport(false)->InitialiserCorrespondance(corresp);
    ASSERT_TRUE(corresp);
    corresp->Associer(u"1"_qs, static_cast<TChampImport*>(import->GetChamp(0)));

    // Five lines are read: the header is not counted, the empty line is.
    ASSERT_EQ(vue.LancerSimulation(*import, *corresp), 5);
    std::vector<TypeSolutionErreurImportation> solutions;
    int aImporter = 0;
    // Lines are numbered from 1, so the last one is included.
    for (int ligne = 1; ligne <= vue.GetNbLignes(); ++ligne) {
        QString valeur;
        TypeSolutionErreurImportation s = SEI_OK;
        vue.GetInfosChamp(u"1"_qs, ligne, valeur, s, nullptr);
        solutions.push_back(s);
        if (s != SEI_PasDeSolution) ++aImporter;
    }
    // In file order: Dr is kept; the empty name has no solution; "  Maître " loses its blanks; Pr
    // is kept; the last name is cut to 20 characters.
    EXPECT_EQ(solutions, (std::vector<TypeSolutionErreurImportation>{
                             SEI_OK, SEI_PasDeSolution, SEI_Modification, SEI_OK, SEI_Modification}));
    EXPECT_TRUE(import->Crees.empty());
    EXPECT_EQ(Civilites(), avant);
    EXPECT_EQ(AppelCourant(), nullptr);
    // No order came to the client from the dry run: one round trip brings it whatever the
    // server sent before.
    client->RattraperCopieBase();
    EXPECT_EQ(client->OrdresRecus.size(), ordresAvant);
    // The client's calls find the base as it was: the name the dry run read is still free.
    uint32_t docteur = 0;
    EXPECT_EQ(client->MessageRefus<IServiceCivilite>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceCivilite::Creer>(s, u"Dr"_qs, docteur);
    }),
              QString());
    // The row is removed again, otherwise the import below would find "Dr" already taken and have
    // it refused. The call uses the number filled in by the creation just above.
    EXPECT_EQ(client->MessageRefus<IServiceCivilite>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceCivilite::Supprimer>(s, docteur);
    }),
              QString());
    EXPECT_EQ(Civilites(), avant);

    // The dry run has read its source to the end, so the view is asked for another one on the same
    // file. The correspondence made for the dry run serves again.
    auto source = vue.InitSourceImport(false);
    TImportAvecRapport* rapport = import.get();
    // The handler passes each reported code to the report; this is how the empty line comes to be
    // counted as ignored in the final text.
    const int acceptes =
        import->LancerImport(*source, *corresp,
                             [rapport](int ACode, const void*, const EExceptionImportExport*, int,
                                       const QStringList&) { rapport->CompterRefus(ACode); });
    // The dry run's forecast and the real import have to agree: 4 lines accepted, then 4 rows
    // created.
    EXPECT_EQ(acceptes, aImporter);
    EXPECT_EQ(int(import->Crees.size()), aImporter);
    EXPECT_TRUE(import->Refusees.isEmpty());
    QStringList attendues = avant;
    attendues << u"Dr"_qs << u"Ma\u00EEtre"_qs << u"Pr"_qs << u"Inspectrice g\u00E9n\u00E9rale"_qs;
    attendues.sort();
    EXPECT_EQ(Civilites(), attendues);
    // Four creations take the plural text and the single ignored line the singular one. The two
    // corrected names are counted as ordinary creations.
    EXPECT_EQ(import->RecupererRapportFinal(),
              u"\r\n- 4 civilités ont été créées\r\n\r\nUne ligne a été ignorée"_qs);
}

}  // namespace
}  // namespace orv
