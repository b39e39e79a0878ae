// The scheduled courses export of the served demo planning, set by an administrator over
// loopback with the call the settings dialog makes and run by the server's own timer (on
// a virtual clock) through the runs the program registers: the file appears under the
// base's folder with the columns and options saved beside it, one line per resource of
// each course that is not a parent and has weeks, compared with the file kept under tests/exchange/goldens;
// the run is journaled.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "e2e/GoldensEchanges.h"
#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTaches.h"
#include "model/planning/Cours.h"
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
constexpr int64_t cHeureCoursMs = 3600 * 1000;

TEST(ExportCoursAutomatiqueServi, TheTimerExportsTheDemoCoursesWithTheirSavedColumnsAndOptions) {
    test::TBancServeurDonnees banc;
    ASSERT_TRUE(banc.Pret());
    ASSERT_TRUE(banc.ServirPlanning(test::TDescriptionPlanning::Demo()));
    ASSERT_NE(banc.AjouterUtilisateur(u"ADMIN"_qs, u"admin"_qs, GA_Admin), 0u);
    const auto admin = banc.Client(u"ADMIN"_qs, u"admin"_qs);
    ASSERT_TRUE(admin);
    auto* base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    ASSERT_NE(base, nullptr);
    TBaseXiOV& servie = *banc.BaseServie();

    const Ref<test::TJournauxTemoin> journaux = Creer<test::TJournauxTemoin>();
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    // As the server program registers them at start-up.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionImportExportAutoASCII::IID,
        static_cast<IExecutionImportExportAutoASCII*>(Creer<TImportExportAutomatique>()));

    const QString exports = TPath::Make(TPath::Dossier(base->GetCheminFichier()), u"Exports"_qs);
    ASSERT_TRUE(QDir().mkpath(exports));
    TMinuteriesVirtuelles horloge(46000.0 + 10.0 / 24.0);
    const Ref<TTachesAutomatiquesServeur> taches(Creer<TTachesAutomatiquesServeur>(&horloge));
    taches->PlanningEnService = [] { return true; };
    taches->SuivreBase(base);

    ASSERT_EQ(admin->MessageRefus<IServiceParametresTaches>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceParametresTaches::ModifierParametresExportASCII>(
            s, TypeExportAsciiAutomatique::teaCours, QString(), exports, u"cours"_qs, u".csv"_qs, true,
            TF::FE_IntervalleRegulier, TDateTime(0), int32_t(1));
    }),
              QString());
    horloge.Avancer(1);  // the commit's refresh arms the timers

    // The columns and options beside the file, as the settings dialog saves them.
    {
        TViewExportBaseOV vue(true, &servie);
        ASSERT_TRUE(vue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaCours));
        for (const char16_t* c : {u"NUMERO", u"DUREE", u"CUMUL", u"DTDEBUT", u"CAL_DOMAINE", u"CAL_PERIODE",
                                  u"NBSEANCES", u"JOUR", u"HRDEBUT", u"HRFIN", u"Matiere~NOM_MAT",
                                  u"Profs~NOM_ENS", u"Promos~NOMO_DIP", u"Salles~NOMO_SAL", u"EFFCALC"}) {
            ASSERT_GE(vue.ViewTable()->GetPositionChampParNom(QString::fromUtf16(c)), 0);
            vue.ViewTable()->SetExportChampParNom(QString::fromUtf16(c));
        }
        TViewExportCibleOV cible;
        cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
        cible.OptionsFormat().FDeployerLesRessources = true;
        TImportExportSauvegardeFormat().EcrireLesParametresDExport(
            TPath::Make(exports, u"DefautExportAuto.xml"_qs), &vue, &cible);
    }

    horloge.Avancer(cHeureCoursMs + 5);
    EXPECT_TRUE(journaux->Evenements.contains(
        u"Export|Informations|Export automatique : Cours|Succès de l'opération|1"_qs))
        << journaux->Evenements.join(u'\n').toStdString();
    QFile fichier(TPath::Make(exports, u"cours.csv"_qs));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray octets = fichier.readAll();
    EXPECT_TRUE(test::ConformeAuFichier(octets, u"cours_demo.csv"_qs));
    // Every course that is not a parent starts a line numbered "n.1".
    const QString texte = QString::fromUtf8(octets);
    int premieres = 0;
    for (const QString& l : texte.split(u"\r\n"_qs, Qt::SkipEmptyParts))
        premieres += l.section(u';', 0, 0).endsWith(u".1");
    int cours = 0;
    auto& table = *servie.ObjetRequis<TXiCours>();
    for (const uint32_t n : table.ListeNumeros()) {
        const TypeCours& c = *table.GetPointeurArticleExistant(n);
        const bool place = c.Etat == Impose || c.Etat == TjsPose || c.Etat == Pose;
        cours += c.ParenteCours != TypeParenteCours::CoursPere &&
                 !(place ? c.DomaineCours : c.DomainePotentiel).EstVide();
    }
    EXPECT_EQ(premieres, cours);

    taches->SuivreBase(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionImportExportAutoASCII::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
}

// Saved with the outside tool's layout ticked, as the dialog saves it, the courses are written
// by the tick in that layout: its eight tab-separated columns (the two it adds included) and
// its teachers' name form, the lines the dialog's own export gives.
TEST(ExportCoursAutomatiqueServi, TheTimerAppliesTheOutsideToolsLayoutAgainAtEachRun) {
    test::TBancServeurDonnees banc;
    ASSERT_TRUE(banc.Pret());
    ASSERT_TRUE(banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    auto* base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    ASSERT_NE(base, nullptr);
    TBaseXiOV& servie = *banc.BaseServie();
    const Ref<test::TJournauxTemoin> journaux = Creer<test::TJournauxTemoin>();
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionImportExportAutoASCII::IID,
        static_cast<IExecutionImportExportAutoASCII*>(Creer<TImportExportAutomatique>()));
    const QString exports = TPath::Make(TPath::Dossier(base->GetCheminFichier()), u"Exports"_qs);
    ASSERT_TRUE(QDir().mkpath(exports));
    TMinuteriesVirtuelles horloge(46000.0 + 10.0 / 24.0);
    const Ref<TTachesAutomatiquesServeur> taches(Creer<TTachesAutomatiquesServeur>(&horloge));
    taches->PlanningEnService = [] { return true; };
    taches->SuivreBase(base);
    TParametresExportAutoASCII p;
    p.Repertoire = exports + u'/';
    p.NomFichier = u"tiers"_qs;
    p.Extension = u".txt"_qs;
    p.Actif = true;
    p.Frequence = TF::FE_IntervalleRegulier;
    p.Intervalle = 1;
    servie.ObjetRequis<TParametresTaches>()->SetExportAutoASCII(TypeExportAsciiAutomatique::teaCours, p);
    taches->ProgrammerTachesAutomatiques();

    // The dialog's views with the box ticked: what it saves, and what its export writes.
    QByteArray attendu;
    {
        TViewExportBaseOV vue(true, &servie);
        ASSERT_TRUE(vue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaCours));
        TViewExportCibleOV cible;
        cible.InitialiserExportTiers(true);
        vue.InitialiserExportTiers(true);
        TImportExportSauvegardeFormat().EcrireLesParametresDExport(
            TPath::Make(exports, u"DefautExportAuto.xml"_qs), &vue, &cible);
        QBuffer tampon(&attendu);
        tampon.open(QIODevice::WriteOnly);
        std::unique_ptr<TCibleExport> c = cible.InitCibleExport(&tampon, vue.ViewTable(), false);
        const std::unique_ptr<TCorrespondanceExport> correspondance = vue.CreerCorrespondanceExport();
        ASSERT_TRUE(c && correspondance);
        static_cast<TExport*>(vue.Table())->LancerExport(*c, *correspondance, {}, {});
    }

    horloge.Avancer(cHeureCoursMs + 5);
    EXPECT_TRUE(journaux->Evenements.contains(
        u"Export|Informations|Export automatique : Cours|Succès de l'opération|1"_qs))
        << journaux->Evenements.join(u'\n').toStdString();
    QFile fichier(TPath::Make(exports, u"tiers.txt"_qs));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray ecrit = fichier.readAll();
    const QStringList lignes =
        DecoderTexte(ecrit, TEncoding::Unicode()).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_FALSE(lignes.isEmpty());
    bool codesPromotion = false;
    for (const QString& l : lignes) {
        const QStringList champs = l.split(u'\t');
        ASSERT_EQ(champs.size(), 8) << l.toStdString();
        codesPromotion |= !champs[6].isEmpty();
    }
    EXPECT_TRUE(codesPromotion);
    EXPECT_EQ(ecrit, attendu);

    taches->SuivreBase(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionImportExportAutoASCII::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
}

}  // namespace
}  // namespace orv
