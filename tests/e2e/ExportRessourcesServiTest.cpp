// The resource export fields on a served planning: an export of the served courses, run
// in the server's process as its screens and automatic runs do, writes each course's
// subject, teachers, rooms and groups or classes, compared with the file kept under
// tests/exchange/goldens (ORV_GOLDENS=ecrire rewrites it); a client's change over loopback
// shows in the next export.
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>

#include "e2e/GoldensEchanges.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Cours.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// One line per course, by number: the resource fields of its subject and of its
// resources on the course's weeks.
class ExportCoursServis : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override {
        TExportOV::DeclarerChamps();
        FMatiere = AjouterChamp(std::make_unique<TChampExportMatieres>(u"MAT"_qs));
        FEnseignants = AjouterChamp(std::make_unique<TChampExportEnseignants>(u"ENS"_qs));
        FSalles = AjouterChamp(std::make_unique<TChampExportSalles>(u"SAL"_qs));
        FPromotions = AjouterChamp(std::make_unique<TChampExportPromotions>(u"DIP"_qs));
    }
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override {
        for (TChampExportRessources* c : {static_cast<TChampExportRessources*>(FMatiere),
                                          static_cast<TChampExportRessources*>(FEnseignants),
                                          static_cast<TChampExportRessources*>(FSalles),
                                          static_cast<TChampExportRessources*>(FPromotions)})
            if (c->Nom() == ANomColonne) return c->ListePathSousChampSelonAffichage();
        return {};
    }
    void InitialiserExport(TCibleExport&) override {
        FNumeros = FXiBase->ObjetRequis<TXiCours>()->ListeNumeros();
        std::sort(FNumeros.begin(), FNumeros.end());
        FCptData = 0;
    }
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
        if (FCptData >= int(FNumeros.size())) return false;
        auto* cours = FXiBase->ObjetRequis<TXiCours>();
        const uint32_t n = FNumeros[size_t(FCptData++)];
        const TypeDomaine semaines = cours->GetDomaine(n);
        InitialiserChamps();
        FMatiere->SetUneValeur(FXiBase, cours->GetPointeurArticleExistant(n)->NumeroMatiere);
        FEnseignants->SetValeursPourLeCours(FXiBase, n, semaines);
        FSalles->SetValeursPourLeCours(FXiBase, n, semaines);
        FPromotions->SetValeursPourLeCours(FXiBase, n, semaines);
        return true;
    }

private:
    std::vector<uint32_t> FNumeros;
    TChampExportMatieres* FMatiere = nullptr;
    TChampExportEnseignants* FEnseignants = nullptr;
    TChampExportSalles* FSalles = nullptr;
    TChampExportPromotions* FPromotions = nullptr;
};

class ExportRessourcesServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    // The served courses as a CSV file with a header.
    QByteArray Exporter() {
        auto exportation = TImportExport::Creer<ExportCoursServis>(Banc.BaseServie());
        exportation->SetNombreTuple(-1);  // every course
        TCorrespondanceExport corresp(u"Cours"_qs);
        for (const char* p : {"MAT~NOM_MAT", "ENS", "ENS~NOM_ENS", "ENS~PRENOM_ENS", "SAL~NOMO_SAL",
                              "DIP~NOMO_DIP", "DIP~Code_DIP"})
            corresp.AjouterChampAExporter(exportation->GetChampParPath(QString::fromLatin1(p)));
        TOptionsFormatImportExport options;
        options.FSeparateurListe = u',';
        QBuffer flux;
        flux.open(QIODevice::WriteOnly);
        {
            TCibleExportTxt cible(&flux, TEncoding::UTF8(), u';', &options);
            cible.SetAvecEntete(true);
            std::vector<int> codes;
            const int ecrits =
                exportation->LancerExport(cible, corresp,
                                          [&](int ACode, const void*, const EExceptionImportExport*, int,
                                              const QStringList&) { codes.push_back(ACode); },
                                          {});
            EXPECT_EQ(ecrits, Banc.BaseServie()->ObjetRequis<TXiCours>()->NombreArticles());
            EXPECT_TRUE(codes.empty());
        }
        return flux.data();
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ExportRessourcesServiTest, TheServedCoursesResourcesAreExportedAndFollowAClientsRename) {
    const QByteArray avant = Exporter();
    EXPECT_TRUE(test::ConformeAuFichier(avant, u"cours_ressources.csv"_qs));

    // A client renames a teacher of the export through the resource service.
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    auto* ressources = Banc.BaseServie()->ObjetRequis<TXiRessource>();
    uint32_t professeur = 0;
    for (uint32_t n : ressources->Numeros())
        if (ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur &&
            avant.contains((u';' + ressources->GetPointeurArticleExistant(n)->Nom + u';').toUtf8())) {
            professeur = n;
            break;
        }
    ASSERT_NE(professeur, 0u);
    // Its courses list it alone: its name and first name stand side by side.
    const TypeRessource& r = *ressources->GetPointeurArticleExistant(professeur);
    const QString ancien = u';' + r.Nom + u';' + r.Prenom + u';', nouveau = u";Renommé;"_qs + r.Prenom + u';';
    EXPECT_EQ(client->MessageRefus<IServiceRessource>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceRessource::ModifierNom>(s, professeur, u"Renommé"_qs);
    }),
              QString());
    QByteArray attendu = avant;
    attendu.replace(ancien.toUtf8(), nouveau.toUtf8());
    ASSERT_NE(attendu, avant);
    EXPECT_EQ(Exporter(), attendu);
}

}  // namespace
}  // namespace orv
