// The scheduled teacher export and import in the served planning, set by an administrator
// over loopback with the call the settings dialogs make, run by the server's own timers
// (on a virtual clock) through the runs the program registers: the export file appears
// under the base's folder, a teacher file is imported once and a client sees the teacher,
// the same file left in place is not imported again, and a folder outside the allowed
// roots is refused; each outcome is journaled.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTime>
#include <cmath>

#include "e2e/LancementServeur.h"
#include "e2e/ParametresImportEssai.h"
#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/RapportsImport.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "server/TachesAutomatiquesServeur.h"
#include "support/BoucleEvenements.h"
#include "support/ClassesInvocationEssai.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"

namespace orv {
namespace {

using TF = TypeFrequenceImportExport;
constexpr int64_t cUneHeureMs = 3600 * 1000;

bool ProfesseurNomme(TBaseXiOV& ABase, const QString& ANom) {
    std::vector<uint32_t> l;
    auto& ressources = *ABase.ObjetRequis<TXiRessource>();
    ressources.ListerRessourcesDeGenre(TypeGenreRessource::Professeur, l);
    return std::any_of(l.begin(), l.end(),
                       [&](uint32_t n) { return ressources.GetPointeurArticleExistant(n)->Nom == ANom; });
}

// The first name of the teacher named ANom; "?" when there is none.
QString PrenomDuProfesseur(TBaseXiOV& ABase, const QString& ANom) {
    std::vector<uint32_t> l;
    auto& ressources = *ABase.ObjetRequis<TXiRessource>();
    ressources.ListerRessourcesDeGenre(TypeGenreRessource::Professeur, l);
    for (const uint32_t n : l)
        if (const auto* r = ressources.GetPointeurArticleExistant(n); r->Nom == ANom) return r->Prenom;
    return u"?"_qs;
}

TEST(ImportExportAutomatiqueServi, TheTimersExportAndImportTeachersOnceAndRefuseFoldersOutsideTheRoots) {
    test::TBancServeurDonnees banc;
    ASSERT_TRUE(banc.Pret());
    ASSERT_TRUE(banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    ASSERT_NE(banc.AjouterUtilisateur(u"ADMIN"_qs, u"admin"_qs, GA_Admin), 0u);
    const auto admin = banc.Client(u"ADMIN"_qs, u"admin"_qs);
    ASSERT_TRUE(admin);
    auto* base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    ASSERT_NE(base, nullptr);
    TBaseXiOV& servie = *banc.BaseServie();

    const Ref<test::TJournauxTemoin> journaux = Creer<test::TJournauxTemoin>();
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    // As the server program registers them at start-up, on the planning in service.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionImportExportAutoASCII::IID,
        static_cast<IExecutionImportExportAutoASCII*>(Creer<TImportExportAutomatique>()));

    const QString dossier = TPath::Dossier(base->GetCheminFichier());
    const QString exports = TPath::Make(dossier, u"Exports"_qs),
                  imports = TPath::Make(dossier, u"Imports"_qs);
    ASSERT_TRUE(QDir().mkpath(exports));
    ASSERT_TRUE(QDir().mkpath(imports));

    TMinuteriesVirtuelles horloge(46000.0 + 10.0 / 24.0);
    const Ref<TTachesAutomatiquesServeur> taches(Creer<TTachesAutomatiquesServeur>(&horloge));
    taches->PlanningEnService = [] { return true; };
    taches->SuivreBase(base);

    const auto envoyer = [&](auto&& AAppel) { return admin->MessageRefus<IServiceParametresTaches>(AAppel); };
    // Both every hour.
    ASSERT_EQ(envoyer([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceParametresTaches::ModifierParametresExportASCII>(
                      s, TypeExportAsciiAutomatique::teaEnseignant, QString(), exports, u"profs"_qs,
                      u".txt"_qs, true, TF::FE_IntervalleRegulier, TDateTime(0), int32_t(1));
              }),
              QString());
    const QString fichier = TPath::Make(imports, u"nouveaux.csv"_qs);
    ASSERT_EQ(envoyer([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceParametresTaches::ModifierParametresImportASCII>(
                      s, TypeImportAsciiAutomatique::tiaEnseignant, QString(), fichier, true,
                      TF::FE_IntervalleRegulier, TDateTime(0), int32_t(1));
              }),
              QString());
    // A file outside the folders the server may read: refused, saying which and where to put it.
    const QString horsDossiers = envoyer([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceParametresTaches::ModifierParametresImportASCII>(
            s, TypeImportAsciiAutomatique::tiaEtudiant, QString(), u"/etc/passwd"_qs, true,
            TF::FE_IntervalleRegulier, TDateTime(0), int32_t(1));
    });
    EXPECT_TRUE(horsDossiers.startsWith(u"Emplacement non autorisé : /etc/passwd. "_qs))
        << horsDossiers.toStdString();
    EXPECT_TRUE(horsDossiers.contains(TPath::Dossier(base->GetCheminFichier())))
        << horsDossiers.toStdString();
    EXPECT_FALSE(servie.ObjetRequis<TParametresTaches>()
                     ->ImportAutoASCII(TypeImportAsciiAutomatique::tiaEtudiant)
                     ->Actif);
    horloge.Avancer(1);  // the commit's refresh arms the timers

    test::EcrireParametresImportNomPrenom(servie, imports);
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NOM;PRENOM\r\nNouvelleRecrue;Zo\xC3\xA9\r\n");
    }

    // The generated planning's own records of other files.
    const auto historique = [&] {
        int n = 0;
        auto* h = servie.ObjetRequis<TXiSourceImportAuto>();
        for (const uint32_t r : h->ListeNumeros())
            n += h->GetPointeurArticleExistant(r)->NomFichier == u"nouveaux.csv";
        return n;
    };
    ASSERT_EQ(historique(), 0);
    horloge.Avancer(cUneHeureMs + 5);
    EXPECT_TRUE(QFile::exists(TPath::Make(exports, u"profs.txt"_qs)));
    EXPECT_TRUE(journaux->Evenements.contains(
        u"Export|Informations|Export automatique : Enseignants|Succès de l'opération|1"_qs))
        << journaux->Evenements.join(u'\n').toStdString();
    EXPECT_TRUE(journaux->Evenements.contains(
        u"Import|Informations|Import automatique : Enseignants|Succès de l'opération|1"_qs));
    for (const QString& e : journaux->Evenements) EXPECT_FALSE(e.contains(u"rien ne"_qs)) << e.toStdString();
    EXPECT_TRUE(ProfesseurNomme(servie, u"NouvelleRecrue"_qs));
    // A client sees the new teacher in its copy of the base.
    test::TClientEssai& client = *admin;
    client.RecupererCopieBase();
    ASSERT_NE(client.CopieBase(), nullptr);
    EXPECT_TRUE(ProfesseurNomme(*client.CopieBase(), u"NouvelleRecrue"_qs));
    EXPECT_EQ(historique(), 1);

    // The same file left in place: not imported again, nothing recorded.
    journaux->Evenements.clear();
    horloge.Avancer(cUneHeureMs + 5);
    EXPECT_TRUE(journaux->Evenements.contains(
        u"Import|Anomalie|Import automatique|Echec de l'opération:Fichier déjà traité|1"_qs))
        << journaux->Evenements.join(u'\n').toStdString();
    EXPECT_EQ(historique(), 1);

    // A folder outside the allowed roots, whoever stored it: refused at run time.
    servie.ObjetRequis<TParametresTaches>()->SetExportAutoASCII(
        TypeExportAsciiAutomatique::teaEnseignant,
        {QString(), u"/etc"_qs, u"profs"_qs, u".txt"_qs, true, TF::FE_IntervalleRegulier, 0, 1});
    journaux->Evenements.clear();
    horloge.Avancer(cUneHeureMs + 5);
    EXPECT_TRUE(journaux->Evenements.contains(
        u"Export|Anomalie|Export automatique|Echec de l'opération:Fichier d'export non autorisé : /etc/profs.txt|1"_qs))
        << journaux->Evenements.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(u"/etc/profs.txt"_qs));

    taches->SuivreBase(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionImportExportAutoASCII::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
}

// The same runs as the server program makes them on the demo: set for a time of day a few
// seconds ahead, they fire from the program's own timers. The export file appears beside the
// base, and a client then sees the imported teacher in its copy of the base.
TEST(ImportExportAutomatiqueServi, TheProgramsTimersExportTheTeachersAndImportAFileAClientThenSees) {
    test::DeclarerClassesInvocationEssai();  // the proxies' classes, whichever test ran first
    test::TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());
    test::TClientEssai admin(run.PortDonnees);
    ASSERT_TRUE(admin.Connecter());
    const auto r = admin.Loguer(u"SPR"_qs, run.Demo.MotDePasseSuperviseur, DemandeModif);
    ASSERT_TRUE(r && r->second == LoginOk);
    ASSERT_NO_THROW(admin.ChargerProxiesDistants(true));
    ASSERT_NE(admin.CopieBase(), nullptr);

    const QString dossier = TPath::Dossier(run.Base);
    const QString exports = TPath::Make(dossier, u"Exports"_qs),
                  imports = TPath::Make(dossier, u"Imports"_qs);
    ASSERT_TRUE(QDir().mkpath(exports));
    ASSERT_TRUE(QDir().mkpath(imports));
    const QString fichier = TPath::Make(imports, u"nouveaux.csv"_qs);
    test::EcrireParametresImportNomPrenom(*admin.CopieBase(), imports);
    {
        // Two teachers, names only (no civility), in UTF-8 with its mark.
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBFNOM;PRENOM\r\nNouvelleRecrue;Zo\xC3\xA9\r\nSecondeRecrue;Ana\r\n");
    }

    // Both once a day, at a time of day a few seconds from now.
    using TF = TypeFrequenceImportExport;
    const TDateTime heure(
        std::fmod(double(QTime::currentTime().msecsSinceStartOfDay() + 6000) / 86400000.0, 1.0));
    const auto envoyer = [&](auto&& AAppel) { return admin.MessageRefus<IServiceParametresTaches>(AAppel); };
    ASSERT_EQ(envoyer([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceParametresTaches::ModifierParametresExportASCII>(
                      s, TypeExportAsciiAutomatique::teaEnseignant, QString(), exports, u"profs"_qs,
                      u".txt"_qs, true, TF::FE_HeureFixe, heure, int32_t(1));
              }),
              QString());
    ASSERT_EQ(envoyer([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceParametresTaches::ModifierParametresImportASCII>(
                      s, TypeImportAsciiAutomatique::tiaEnseignant, QString(), fichier, true,
                      TF::FE_HeureFixe, heure, int32_t(1));
              }),
              QString());

    const QString exporte = TPath::Make(exports, u"profs.txt"_qs);
    // The demo's teachers, one line each after the header, once the run has written them.
    QByteArray octets;
    EXPECT_TRUE(test::AttendreQue(
        [&] {
            QFile f(exporte);
            octets = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return octets.count('\n') > 1;
        },
        60000))
        << octets.toStdString() << run.Erreurs.toStdString();
    // The import ran on the server: a client reading its copy afresh finds the teacher.
    EXPECT_TRUE(test::AttendreQue(
        [&] {
            test::TClientEssai lecteur(run.PortDonnees);
            if (!lecteur.Connecter()) return false;
            const auto l = lecteur.Loguer(u"SPR"_qs, run.Demo.MotDePasseSuperviseur, DemandeConsult);
            if (!l || l->second != LoginOk) return false;
            lecteur.ChargerProxiesDistants(true);
            return lecteur.CopieBase() && ProfesseurNomme(*lecteur.CopieBase(), u"NouvelleRecrue"_qs);
        },
        60000));
    // Saved, the server started again: both read back with their names.
    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur());
    {
        test::TClientEssai lecteur(run.PortDonnees);
        ASSERT_TRUE(lecteur.Connecter());
        const auto l = lecteur.Loguer(u"SPR"_qs, run.Demo.MotDePasseSuperviseur, DemandeConsult);
        ASSERT_TRUE(l && l->second == LoginOk);
        ASSERT_NO_THROW(lecteur.ChargerProxiesDistants(true));
        ASSERT_NE(lecteur.CopieBase(), nullptr);
        EXPECT_EQ(PrenomDuProfesseur(*lecteur.CopieBase(), u"NouvelleRecrue"_qs), u"Zoé"_qs);
        EXPECT_EQ(PrenomDuProfesseur(*lecteur.CopieBase(), u"SecondeRecrue"_qs), u"Ana"_qs);
    }
    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
}

}  // namespace
}  // namespace orv
