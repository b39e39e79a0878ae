// The rooms' and families' tables in the served generated planning. The scheduled rooms
// import and export, set by an administrator over loopback, run from their timers' ticks
// (on a virtual clock) through the runs the program registers: the imported rooms and their
// group reach a client's copy of the base, the client renames one, and the next scheduled
// export writes the new name. A consultant's import of families changes nothing, every line
// reported refused; a modifier's goes in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "e2e/ImportPourAppelant.h"
#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "exchange/tables/ImportExportFamille.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Famille.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "server/TachesAutomatiquesServeur.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"

namespace orv {
namespace {

using TF = TypeFrequenceImportExport;
// Imports and exports rooms and families on a served planning by two routes. Rooms go through
// scheduled runs: an administrator's client sets an import and an export, the test writes their
// settings and a CSV file, then moves a virtual clock on by an hour twice, with a rename by the
// client in between. Families go straight through the import engine on behalf of a given user,
// whose rights decide whether the lines enter. Results are read in the served base, the client's
// copy, the logged events and the exported file.
constexpr int64_t cHeureSallesMs = 3600 * 1000;

// The room of that name in ABase; 0 when none.
uint32_t SalleNommee(TBaseXiOV& ABase, const QString& ANom) {
    std::vector<uint32_t> l;
    auto& ressources = *ABase.ObjetRequis<TXiRessource>();
    // Groups of rooms are listed under the same genre, so this finds the group Bâtiment Z as well
    // as the rooms in it.
    ressources.ListerRessourcesDeGenre(TypeGenreRessource::Salle, l);
    for (const uint32_t n : l)
        if (ressources.GetPointeurArticleExistant(n)->Nom == ANom) return n;
    return 0;
}

class SallesFamillesServiesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TBaseXiOV& Servie() const { return *Banc.BaseServie(); }

    // The families' lines imported for AAppelant, as one of his orders runs on the served
    // base; the codes the engine reported go to Codes.
    int ImporterFamillesPour(const TypeAppelant& AAppelant, const QByteArray& ALignes) {
        auto import = TImportExport::Creer<TImportFamille>(&Servie());
        // The field names follow the order of the columns: in the line Niveau;Salles;Rez the
        // family is Niveau, its genre Salles and its sub-family Rez. The result is the number of
        // lines that went in, 0 when all are refused.
        return test::ImporterPourAppelant(Banc, *import, AAppelant, ALignes, 0,
                                          {u"FAMILLES"_qs, u"genres"_qs, u"Rub"_qs}, Codes);
    }

    test::TBancServeurDonnees Banc;
    std::vector<int> Codes;
};

TEST_F(SallesFamillesServiesTest, TheTimersImportRoomsAClientRenamesOneAndTheNextExportWritesItsNewName) {
    ASSERT_NE(Banc.AjouterUtilisateur(u"ADMIN"_qs, u"admin"_qs, GA_Admin), 0u);
    const auto admin = Banc.Client(u"ADMIN"_qs, u"admin"_qs);
    ASSERT_TRUE(admin);
    auto* base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    ASSERT_NE(base, nullptr);

    const Ref<test::TJournauxTemoin> journaux = Creer<test::TJournauxTemoin>();
    // Collects the events that the runs log, one text line each, so that the test can look for
    // their success.
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    // As the server program registers it at start-up.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionImportExportAutoASCII::IID,
        static_cast<IExecutionImportExportAutoASCII*>(Creer<TImportExportAutomatique>()));
    // The dictionary is global, so the entries are removed on leaving the test, even through a
    // failed ASSERT. Declared after journaux and before the clock and the tasks, it is destroyed
    // once the tasks are gone and while the witness still exists.
    struct TRetrait {
        ~TRetrait() {
            TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionImportExportAutoASCII::IID);
            TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
        }
    } retrait;

    const QString dossier = TPath::Dossier(base->GetCheminFichier());
    const QString exports = TPath::Make(dossier, u"ExportsSalles"_qs),
                  imports = TPath::Make(dossier, u"ImportsSalles"_qs);
    ASSERT_TRUE(QDir().mkpath(exports));
    ASSERT_TRUE(QDir().mkpath(imports));
    // Dates count in days, so 10/24 is ten in the morning. The tasks keep the address of this
    // clock, which must therefore be declared before them to outlive them.
    TMinuteriesVirtuelles horloge(46000.0 + 10.0 / 24.0);
    const Ref<TTachesAutomatiquesServeur> taches(Creer<TTachesAutomatiquesServeur>(&horloge));
    taches->PlanningEnService = [] { return true; };
    taches->SuivreBase(base);

    // Gives the server's refusal message; an empty string means the settings were accepted.
    const auto envoyer = [&](auto&& AAppel) { return admin->MessageRefus<IServiceParametresTaches>(AAppel); };
    const QString fichier = TPath::Make(imports, u"salles.csv"_qs);
    ASSERT_EQ(envoyer([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceParametresTaches::ModifierParametresImportASCII>(
                      s, TypeImportAsciiAutomatique::tiaSalle, QString(), fichier, true,
                      TF::FE_IntervalleRegulier, TDateTime(0), int32_t(1));
              }),
              QString());
    // The import was given one full file path, while the export takes folder, name and extension
    // apart; together they make ExportsSalles/salles.csv, the file read at the end.
    ASSERT_EQ(envoyer([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceParametresTaches::ModifierParametresExportASCII>(
                      s, TypeExportAsciiAutomatique::teaSalle, QString(), exports, u"salles"_qs, u".csv"_qs,
                      true, TF::FE_IntervalleRegulier, TDateTime(0), int32_t(1));
              }),
              QString());
    horloge.Avancer(1);  // the commit's refresh arms the timers

    // Both runs' settings beside their files, as the settings dialogs save them.
    {
        TViewImportBaseOV vue(true, &Servie());
        ASSERT_TRUE(vue.SetTableActivePourImportAutomatique(TypeImportAsciiAutomatique::tiaSalle));
        TViewImportSimulationOV source(tsiTexteAvecSeparateur);
        // Must be the separator used in salles.csv, or the columns would not be told apart.
        source.ViewSourceTxt()->FSeparateurChamps = u';';
        TSourceSauvegardeeOV sauvegardee(source);
        TCorrespondanceImport correspondance(true);
        auto* import = static_cast<TImport*>(vue.Table());
        // Columns are known by their rank, starting at 1: NOM is "1", CODE "2" and CAPACITE "3",
        // the order of the columns in salles.csv.
        int k = 1;
        for (const char16_t* champ : {u"NOM", u"CODE", u"CAPACITE"})
            correspondance.Associer(
                QString::number(k++),
                import->GetChampParPath(import->GetPathChampParNomRef(QString::fromUtf16(champ))));
        TImportExportSauvegardeFormat().EcrireLesParametresDImport(
            TPath::Make(imports, u"DefautImportAuto.xml"_qs), &vue, &sauvegardee, &correspondance);
    }
    {
        TViewExportBaseOV vue(true, &Servie());
        ASSERT_TRUE(vue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaSalle));
        for (const char16_t* c : {u"NUMERO", u"CODE", u"NOM", u"CAPACITE"}) {
            // An unknown field name would give a negative position, so a mistyped name stops the
            // test here instead of leaving a column out of the file.
            ASSERT_GE(vue.ViewTable()->GetPositionChampParNom(QString::fromUtf16(c)), 0);
            vue.ViewTable()->SetExportChampParNom(QString::fromUtf16(c));
        }
        TViewExportCibleOV cible;
        // The export is written in UTF-8, unlike the imported file, and is decoded as such when it
        // is read back.
        cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
        TImportExportSauvegardeFormat().EcrireLesParametresDExport(
            TPath::Make(exports, u"DefautExportAuto.xml"_qs), &vue, &cible);
    }
    {
        // The block closes the file, and so flushes it, before the clock moves and the import
        // reads it. The part in angle brackets names the group and what follows names the room, so
        // the first line gives room Z1, code Z01, capacity 24, in the group Bâtiment Z. Byte E2 is
        // the â of the ANSI code page, and finding the group by its accented name later checks
        // that it was decoded properly.
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A header line, which the run skips, then the rooms, in the ANSI code page it reads.
        f.write("NOM;CODE;CAPACITE\r\n<B\xE2timent Z>Z1;<BZ>Z01;24\r\n<B\xE2timent Z>Z2;<BZ>Z02;18\r\n");
    }
    // Moves 3,600,005 ms, just past the hour that the interval of 1 stands for. No real time is
    // waited: the timers due tick on the virtual clock.
    horloge.Avancer(cHeureSallesMs + 5);
    EXPECT_TRUE(journaux->Evenements.contains(
        u"Import|Informations|Import automatique : Salles|Succès de l'opération|1"_qs))
        << journaux->Evenements.join(u'\n').toStdString();
    const uint32_t z1 = SalleNommee(Servie(), u"Z1"_qs), groupe = SalleNommee(Servie(), u"Bâtiment Z"_qs);
    ASSERT_NE(z1, 0u);
    ASSERT_NE(groupe, 0u);
    // Finding both names is not enough: the room must also be attached to the group created from
    // its prefix.
    EXPECT_EQ(Servie().ObjetRequis<TRequetesSalles>()->GroupeDeSalle(z1), groupe);

    // A client finds the rooms and their group in its copy, and renames one.
    test::TClientEssai& client = *admin;
    client.RattraperCopieBase();  // the changes the runs sent, replayed by its copy
    TBaseXiOV* copie = client.CopieBase();
    ASSERT_NE(copie, nullptr);
    // The copy holds these articles under the same numbers as the served base, so z1 and groupe
    // can be compared directly and z1 is passed as it is to the rename.
    EXPECT_EQ(SalleNommee(*copie, u"Z1"_qs), z1);
    EXPECT_NE(SalleNommee(*copie, u"Z2"_qs), 0u);
    EXPECT_EQ(SalleNommee(*copie, u"Bâtiment Z"_qs), groupe);
    EXPECT_EQ(copie->ObjetRequis<TRequetesSalles>()->GroupeDeSalle(z1), groupe);
    EXPECT_EQ(client.MessageRefus<IServiceRessource>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceRessource::ModifierNom>(s, z1, u"Z1 renommée"_qs);
    }),
              QString());

    // The export has the same interval as the import and may already have logged a success in the
    // first hour. Emptying the list makes sure that the line found below comes from the second
    // one.
    journaux->Evenements.clear();
    horloge.Avancer(cHeureSallesMs + 5);
    EXPECT_TRUE(journaux->Evenements.contains(
        u"Export|Informations|Export automatique : Salles|Succès de l'opération|1"_qs))
        << journaux->Evenements.join(u'\n').toStdString();
    QFile exporte(TPath::Make(exports, u"salles.csv"_qs));
    ASSERT_TRUE(exporte.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(exporte.readAll());
    // The exported fields are NUMERO, CODE, NOM and CAPACITE, so each text sought starts at the
    // separator after the number, which the test does not fix.
    EXPECT_TRUE(texte.contains(u";Z01;Z1 renommée;24\r\n"_qs)) << texte.toStdString();
    EXPECT_TRUE(texte.contains(u";Z02;Z2;18\r\n"_qs)) << texte.toStdString();
    // With a separator on both sides only the exact old name matches: in ";Z1 renommée;" a space
    // follows Z1.
    EXPECT_FALSE(texte.contains(u";Z1;"_qs)) << texte.toStdString();
    // Lets go of the base while it, the clock and the bench still exist.
    taches->SuivreBase(nullptr);
}

TEST_F(SallesFamillesServiesTest, AConsultantsImportOfFamiliesChangesNothingAndAModifiersGoesThrough) {
    const uint32_t lecteur = Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult);
    const uint32_t modif = Banc.AjouterUtilisateur(u"REDACTEUR"_qs, u"redaction"_qs, GA_Modif);
    ASSERT_NE(lecteur, 0u);
    ASSERT_NE(modif, 0u);
    // Two lines, each with a new family and one sub-family. The second lists two genres separated
    // by a comma, which stay inside one column because columns are split on semicolons.
    const QByteArray lignes = "Niveau;Salles;Rez\r\nUsage;Enseignants,Cours;TP\r\n";
    auto& familles = *Servie().ObjetRequis<TXiFamille>();
    auto& sousFamilles = *Servie().ObjetRequis<TXiSousFamille>();
    const int32_t avant = familles.NombreArticles(), sousAvant = sousFamilles.NombreArticles();

    // The consultant goes first with the same lines: as the counts do not move here, the two
    // families found later can only come from the modifier's import.
    EXPECT_EQ(ImporterFamillesPour(TypeAppelant(lecteur, AutoriseConsult), lignes), 0);
    // One refusal code for each of the two lines: the engine goes on after the first instead of
    // giving up the whole import.
    EXPECT_EQ(Codes, (std::vector<int>{CVIE_TupleRefuse, CVIE_TupleRefuse}));
    EXPECT_EQ(familles.NombreArticles(), avant);
    EXPECT_EQ(sousFamilles.NombreArticles(), sousAvant);

    EXPECT_EQ(ImporterFamillesPour(TypeAppelant(modif, AutoriseModif), lignes), 2);
    // Codes shows the last import alone: the two refusals of the consultant's run are no longer in
    // it.
    EXPECT_TRUE(Codes.empty());
    EXPECT_EQ(familles.NombreArticles(), avant + 2);
    EXPECT_EQ(sousFamilles.NombreArticles(), sousAvant + 2);
}

}  // namespace
}  // namespace orv
