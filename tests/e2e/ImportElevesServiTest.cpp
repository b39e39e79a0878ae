// The students' table in the served generated planning. The scheduled students import, set
// by an administrator over loopback, runs from its timer's tick (on a virtual clock) through
// the run the program registers: it journals its success, a client sees the new students,
// their class and their responsible in its copy of the base, and no trace of the run holds
// a password. The same lines imported for a consultant change nothing, every line reported
// refused; for a modifier they go in.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "e2e/ImportPourAppelant.h"
#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "exchange/tables/ImportExportEleve.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Responsable.h"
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
constexpr char cMotDePasse[] = "cle-secrete-9";

// The student of that name in ABase; 0 when none.
uint32_t EleveNomme(TBaseXiOV& ABase, const QString& ANom) {
    auto& eleves = *ABase.ObjetRequis<TXiEleve>();
    for (const uint32_t n : eleves.ListeNumeros())
        if (eleves.GetPointeurArticleExistant(n)->Nom == ANom) return n;
    return 0;
}

// The name of the first class of ABase.
QString PremiereClasse(TBaseXiOV& ABase) {
    std::vector<uint32_t> classes;
    auto& ressources = *ABase.ObjetRequis<TXiRessource>();
    ressources.ListerRessourcesDeGenre(TGenre::Classe, classes);
    return classes.empty() ? QString() : ressources.GetPointeurArticleExistant(classes.front())->Nom;
}

class ImportElevesServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TBaseXiOV& Servie() const { return *Banc.BaseServie(); }

    // The lines imported by the students' table for AAppelant, as one of his orders runs on
    // the served base; the codes the engine reported go to Codes.
    int ImporterPour(const TypeAppelant& AAppelant, const QByteArray& ALignes) {
        auto import = TImportExport::Creer<TImportEleve>(&Servie());
        return test::ImporterPourAppelant(Banc, *import, AAppelant, ALignes, 1,
                                          {u"NOM"_qs, u"PRENOM"_qs, u"PROMOTION"_qs}, Codes);
    }

    test::TBancServeurDonnees Banc;
    std::vector<int> Codes;
};

TEST_F(ImportElevesServiTest, TheTimersImportStudentsWithTheirClassAndResponsibleAndTraceNoPassword) {
    ASSERT_NE(Banc.AjouterUtilisateur(u"ADMIN"_qs, u"admin"_qs, GA_Admin), 0u);
    const auto admin = Banc.Client(u"ADMIN"_qs, u"admin"_qs);
    ASSERT_TRUE(admin);
    auto* base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    ASSERT_NE(base, nullptr);
    const QString classe = PremiereClasse(Servie());
    ASSERT_FALSE(classe.isEmpty());

    const Ref<test::TJournauxTemoin> journaux = Creer<test::TJournauxTemoin>();
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    // As the server program registers it at start-up.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IExecutionImportExportAutoASCII::IID,
        static_cast<IExecutionImportExportAutoASCII*>(Creer<TImportExportAutomatique>()));
    struct TRetrait {
        ~TRetrait() {
            TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionImportExportAutoASCII::IID);
            TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
        }
    } retrait;

    const QString imports = TPath::Make(TPath::Dossier(base->GetCheminFichier()), u"Imports"_qs);
    ASSERT_TRUE(QDir().mkpath(imports));
    TMinuteriesVirtuelles horloge(46000.0 + 10.0 / 24.0);
    const Ref<TTachesAutomatiquesServeur> taches(Creer<TTachesAutomatiquesServeur>(&horloge));
    taches->PlanningEnService = [] { return true; };
    taches->SuivreBase(base);

    const QString fichier = TPath::Make(imports, u"eleves.csv"_qs);
    ASSERT_EQ(admin->MessageRefus<IServiceParametresTaches>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceParametresTaches::ModifierParametresImportASCII>(
            s, TypeImportAsciiAutomatique::tiaEtudiant, QString(), fichier, true, TF::FE_IntervalleRegulier,
            TDateTime(0), int32_t(1));
    }),
              QString());
    horloge.Avancer(1);  // the commit's refresh arms the timer

    // The import's settings beside its file, as the settings dialog saves them, traces on.
    const QStringList champs = {u"NOM"_qs, u"PRENOM"_qs, u"PROMOTION"_qs,
                                u"MDP"_qs, u"R1_Nom"_qs, u"R1_Prenom"_qs};
    {
        TViewImportBaseOV vue(true, &Servie());
        ASSERT_TRUE(vue.SetTableActivePourImportAutomatique(TypeImportAsciiAutomatique::tiaEtudiant));
        TViewImportSimulationOV source(tsiTexteAvecSeparateur);
        source.ViewSourceTxt()->FSeparateurChamps = u';';
        source.SetAvecFichierDeLog(true);
        TSourceSauvegardeeOV sauvegardee(source);
        TCorrespondanceImport correspondance(true);
        auto* import = static_cast<TImport*>(vue.Table());
        for (qsizetype i = 0; i < champs.size(); ++i)
            correspondance.Associer(QString::number(i + 1),
                                    import->GetChampParPath(import->GetPathChampParNomRef(champs[i])));
        TImportExportSauvegardeFormat().EcrireLesParametresDImport(
            TPath::Make(imports, u"DefautImportAuto.xml"_qs), &vue, &sauvegardee, &correspondance);
    }
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NOM;PRENOM;PROMOTION;MDP;R1_Nom;R1_Prenom;DATEDENAIS\r\n");
        f.write("Nouvelle;Zo\xC3\xA9;" + classe.toUtf8() + ";" + cMotDePasse + ";Parent;Paul;\r\n");
        // A password too short for the field: dropped, the student made.
        f.write("Autre;Eve;" + classe.toUtf8() + ";abc;;;\r\n");
    }
    horloge.Avancer(3600 * 1000 + 5);  // past the hour
    EXPECT_TRUE(journaux->Evenements.contains(
        u"Import|Informations|Import automatique : Etudiants|Succès de l'opération|1"_qs))
        << journaux->Evenements.join(u'\n').toStdString();
    const uint32_t eleve = EleveNomme(Servie(), u"Nouvelle"_qs);
    ASSERT_NE(eleve, 0u);
    EXPECT_EQ(Servie().ObjetRequis<TXiEleve>()->GetPointeurArticleExistant(eleve)->MotDePasse,
              QString::fromUtf8(cMotDePasse));
    const uint32_t autre = EleveNomme(Servie(), u"Autre"_qs);
    ASSERT_NE(autre, 0u);
    EXPECT_NE(Servie().ObjetRequis<TXiEleve>()->GetPointeurArticleExistant(autre)->MotDePasse, u"abc"_qs);
    // The traces the run leaves beside its file name no password.
    for (const char16_t* trace : {u"eleves.log", u"eleves.err"}) {
        QFile f(TPath::Make(imports, QString::fromUtf16(trace)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << QString::fromUtf16(trace).toStdString();
        const QByteArray texte = f.readAll();
        EXPECT_FALSE(texte.contains(cMotDePasse) || texte.contains(";abc;")) << texte.toStdString();
    }

    // A client sees the student, its class and its responsible in its copy of the base.
    test::TClientEssai& client = *admin;
    client.RecupererCopieBase();
    TBaseXiOV* copie = client.CopieBase();
    ASSERT_NE(copie, nullptr);
    const uint32_t vu = EleveNomme(*copie, u"Nouvelle"_qs);
    ASSERT_EQ(vu, eleve);
    const std::vector<uint32_t> classes =
        copie->ObjetRequis<TXiRelationRessourceEleve>()->RessourcesDEleve(vu);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(copie->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(classes.front())->Nom, classe);
    const std::vector<uint32_t> parents =
        copie->ObjetRequis<TXiRelationEleveResponsable>()->ResponsablesDEleve(vu);
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(copie->ObjetRequis<TXiResponsable>()->GetPointeurArticleExistant(parents.front())->Nom,
              u"Parent"_qs);
    taches->SuivreBase(nullptr);
}

TEST_F(ImportElevesServiTest, AConsultantsImportChangesNothingAndAModifiersGoesThrough) {
    const uint32_t lecteur = Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult);
    const uint32_t modif = Banc.AjouterUtilisateur(u"REDACTEUR"_qs, u"redaction"_qs, GA_Modif);
    ASSERT_NE(lecteur, 0u);
    ASSERT_NE(modif, 0u);
    const QString classe = PremiereClasse(Servie());
    const QByteArray lignes = "NOM;PRENOM;PROMOTION\r\nArrivant;Un;" + classe.toUtf8() +
                              "\r\nArrivant;Deux;" + classe.toUtf8() + "\r\n";
    auto& eleves = *Servie().ObjetRequis<TXiEleve>();
    const int32_t avant = eleves.NombreArticles();
    const int32_t liens = Servie().ObjetRequis<TXiRelationRessourceEleve>()->NombreArticles();

    EXPECT_EQ(ImporterPour(TypeAppelant(lecteur, AutoriseConsult), lignes), 0);
    EXPECT_EQ(Codes, (std::vector<int>{CVIE_TupleRefuse, CVIE_TupleRefuse}));
    EXPECT_EQ(eleves.NombreArticles(), avant);
    EXPECT_EQ(Servie().ObjetRequis<TXiRelationRessourceEleve>()->NombreArticles(), liens);

    EXPECT_EQ(ImporterPour(TypeAppelant(modif, AutoriseModif), lignes), 2);
    EXPECT_TRUE(Codes.empty());
    EXPECT_EQ(eleves.NombreArticles(), avant + 2);
    EXPECT_EQ(Servie().ObjetRequis<TXiRelationRessourceEleve>()->NombreArticles(), liens + 2);
}

}  // namespace
}  // namespace orv
