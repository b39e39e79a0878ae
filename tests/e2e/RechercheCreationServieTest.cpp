// Imports of teachers with their country, class, families and weighting, and of the
// subjects of curricula with their labels and quotas, read from small delimited files by
// the generic import engine in the server's process, against the served planning: every
// object a row names is found or created through the base's own services, a client over
// loopback then reaches each through its service, and a second run of the file finds what
// the first created.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <set>

#include "exchange/formats/FormatsTexte.h"
#include "exchange/import/ImportAvecRapport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/RechercheCreationOV.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cursus.h"
#include "model/planning/Famille.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/Partition.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/Ressource.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// One teacher a line: name, first name, code, country, degree group, families, weighting.
class ImportEnseignantsServis : public TImportAvecRapport {
public:
    explicit ImportEnseignantsServis(TBaseXiOV* ABase) : FBase(ABase), FRecherche(*ABase) {}

    void DeclarerChamps() override {
        FNom = AjouterChamp(std::make_unique<TChampImportString>(u"NOM"_qs, true, 40));
        FPrenom = AjouterChamp(std::make_unique<TChampImportString>(u"PRENOM"_qs, false, 40));
        FCode = AjouterChamp(std::make_unique<TChampImportString>(u"CODE"_qs, false, 10));
        FPays = AjouterChamp(std::make_unique<TChampImportString>(u"PAYS"_qs, false, 40));
        FClasse = AjouterChamp(std::make_unique<TChampImportDiplomeOV>(u"CLASSE"_qs, false));
        FFamilles = AjouterChamp(std::make_unique<TChampImportFamillesOV>(
            u"FAMILLES"_qs, false, TypeGenreFamilles::GF_Professeurs, FBase));
        FPonderation =
            AjouterChamp(std::make_unique<TChampImportPonderationOV>(u"PONDERATION"_qs, false, 10, 1));
    }
    void InitialiserImport(TCorrespondanceImport& ACorresp) override {
        TImportAvecRapport::InitialiserImport(ACorresp);
        FFamilles->InitialiserImport(ACorresp);
        Professeurs.clear(), Homonymes.clear(), Classes.clear(), Ponderations.clear(), Pays.clear();
    }
    bool ValiderTuple(int, TCorrespondanceImport&, const TypeHandlerImportExport&) override {
        bool cree = false, homonyme = false;
        const uint32_t prof =
            FRecherche.TrouverOuCreerProfesseur(FNom->Val(), FCode->Val(), FPrenom->Val(), 0, cree, homonyme);
        if (!prof) return false;
        Professeurs.push_back(prof);
        if (homonyme) Homonymes.push_back(prof);
        if (!FPays->Val().isEmpty()) {
            const uint32_t pays = FRecherche.TrouverOuCreerPays(FPays->Val(), cree);
            Pays.push_back(pays);
            // The teacher's address names it, changed through the teacher's service.
            TypeRessource r = *FBase->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(prof);
            r.Adresse.NumeroPays = pays;
            ServiceDeLaBaseRequis<IServiceRessource>(*FBase->ProxiesServices())->Modifier(prof, r);
        }
        TypeCreationsPromotion crees;
        Classes.push_back(FRecherche.TrouverOuCreerPromotion(
            FClasse->Genre(), FClasse->Diplome(), {}, FClasse->Partition(), FClasse->Partie(), {}, crees));
        FFamilles->CreerEtAssocierFamilles(prof);
        Ponderations.push_back(FRecherche.TrouverOuCreerPonderation(FPonderation->Val(), cree));
        return true;
    }
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}

    std::vector<uint32_t> Professeurs, Homonymes, Classes, Ponderations, Pays;

private:
    TBaseXiOV* FBase;
    TRechercheCreationOV FRecherche;
    TChampImportString *FNom = nullptr, *FPrenom = nullptr, *FCode = nullptr, *FPays = nullptr;
    TChampImportDiplomeOV* FClasse = nullptr;
    TChampImportFamillesOV* FFamilles = nullptr;
    TChampImportPonderationOV* FPonderation = nullptr;
};

// One subject of a curriculum a line: curriculum and code, subject and code, elective
// label (may be empty), credits, course type and its quota in hundredths of an hour.
class ImportMatieresCursusServies : public TImportAvecRapport {
public:
    explicit ImportMatieresCursusServies(TBaseXiOV* ABase) : FRecherche(*ABase) {}

    void DeclarerChamps() override {
        // In the file's order: the credits come before the course type.
        const auto texte = [&](const char16_t* ANom) {
            FTextes.push_back(
                AjouterChamp(std::make_unique<TChampImportString>(QString::fromUtf16(ANom), false)));
        };
        for (const char16_t* nom : {u"CURSUS", u"CODECURSUS", u"MATIERE", u"CODEMATIERE", u"LIBELLE"})
            texte(nom);
        FECTS = AjouterChamp(std::make_unique<TChampImportDouble>(u"ECTS"_qs, false));
        texte(u"TYPE");
        FQuotite = AjouterChamp(std::make_unique<TChampImportInteger>(u"QUOTITE"_qs, false));
    }
    void InitialiserImport(TCorrespondanceImport& ACorresp) override {
        TImportAvecRapport::InitialiserImport(ACorresp);
        MatieresCursus.clear(), Crees.clear(), Quotites.clear();
    }
    bool ValiderTuple(int, TCorrespondanceImport&, const TypeHandlerImportExport&) override {
        bool cree = false;
        const uint32_t cursus = FRecherche.TrouverOuCreerCursus(Texte(0), Texte(1), cree);
        const uint32_t matiere = FRecherche.TrouverOuCreerMatiere(Texte(2), Texte(3), cree);
        if (!cursus || !matiere) return false;
        const uint32_t libelle = Texte(4).isEmpty() ? 0
                                                    : FRecherche.TrouverOuCreerLibelleMatiereCursus(
                                                          Texte(4), cursus, FECTS->Val(), cree);
        const uint32_t n = FRecherche.TrouverOuCreerMatiereCursus(
            matiere, cursus, TypeGenreApport::ApportCursus, libelle, FECTS->Val(), cree);
        if (!n) return false;
        MatieresCursus.push_back(n);
        if (cree) Crees.push_back(n);
        const uint32_t type = FRecherche.TrouverOuCreerTypologieCours(Texte(5), cree);
        Quotites.push_back(FRecherche.ModifierQuotiteMatiereCursus(n, type, FQuotite->Val()));
        return true;
    }
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}

    std::vector<uint32_t> MatieresCursus, Crees;
    std::vector<bool> Quotites;

private:
    QString Texte(size_t i) const { return FTextes[i]->Val(); }
    TRechercheCreationOV FRecherche;
    std::vector<TChampImportString*> FTextes;
    TChampImportDouble* FECTS = nullptr;
    TChampImportInteger* FQuotite = nullptr;
};

class RechercheCreationServieTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TBaseXiOV* Base() const { return Banc.BaseServie(); }

    // The file imported as the server's own work, in one transaction on the served base.
    std::unique_ptr<ImportEnseignantsServis> Importer() {
        QFile fichier(QStringLiteral(ORV_GOLDENS_ECHANGES "/enseignants_import.csv"));
        EXPECT_TRUE(fichier.open(QIODevice::ReadOnly));
        return Importer<ImportEnseignantsServis>(fichier, 7);
    }
    // The text of AFichier, first line skipped, its columns in the order of I's fields.
    template <class I>
    std::unique_ptr<I> Importer(QIODevice& AFichier, int ANombreColonnes) {
        TOptionsFormatImportExport options;
        TSourceImportTxt source(&AFichier, u';', 1, &options, nullptr);
        auto import = TImportExport::Creer<I>(Base());
        std::unique_ptr<TCorrespondanceImport> corresp;
        source.InitialiserCorrespondance(corresp);
        EXPECT_TRUE(corresp);
        if (!corresp) return import;
        for (int i = 0; i < ANombreColonnes; ++i)
            corresp->Associer(QString::number(i + 1), static_cast<TChampImport*>(import->GetChamp(i)));
        const TContexteAppel contexte{nullptr, nullptr, AppelantServeur(), 0};
        Codes.clear();
        Banc.Pipeline->ExecuterOrdre(contexte, [&](const TContexteAppel&) {
            Ref<ITransactionBase> transaction;
            Base()->DebuterTransaction(false, transaction);
            import->LancerImport(source, *corresp,
                                 [&](int ACode, const void*, const EExceptionImportExport*, int,
                                     const QStringList&) { Codes.push_back(ACode);
        });
        transaction->Valider();
    });
    return import;
} struct Comptes {
    int32_t Pays, Ressources, Familles, SousFamilles, Ponderations, Partitions;
    bool operator==(const Comptes&) const = default;
};
Comptes Compter() const {
    return {Base()->ObjetRequis<TXiPays>()->NombreArticles(),
            Base()->ObjetRequis<TXiRessource>()->NombreArticles(),
            Base()->ObjetRequis<TXiFamille>()->NombreArticles(),
            Base()->ObjetRequis<TXiSousFamille>()->NombreArticles(),
            Base()->ObjetRequis<TXiPonderation>()->NombreArticles(),
            Base()->ObjetRequis<TXiPartition>()->NombreArticles()};
}

// True when every number of ASecond is one of APremier's.
static bool Parmi(const std::vector<uint32_t>& ASecond, const std::vector<uint32_t>& APremier) {
    const std::set<uint32_t> premier(APremier.begin(), APremier.end());
    for (uint32_t n : ASecond)
        if (!premier.contains(n)) return false;
    return !ASecond.empty();
}

test::TBancServeurDonnees Banc;
std::vector<int> Codes;  // what the last run reported
};

TEST_F(RechercheCreationServieTest, AnImportFindsOrCreatesThroughTheServicesAndASecondRunCreatesNothingElse) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    // Two teachers of one name, without first name or code, created by a client.
    for (const QString& nom : {u"Martin"_qs, u"MARTIN"_qs})
        ASSERT_EQ(client->MessageRefus<IServiceProfesseur>([&](TProxyServiceInvocable& s) {
            uint32_t n = 0;
            AppelerDistant<&IServiceProfesseur::Creer>(s, QString(), nom, QString(), 0, n);
        }),
                  QString());
    const Comptes avant = Compter();

    auto premier = Importer();
    EXPECT_TRUE(Codes.empty());
    ASSERT_EQ(premier->Professeurs.size(), 3u);
    // "martin" alone: a third teacher of that name, a homonym.
    ASSERT_EQ(premier->Homonymes.size(), 1u);
    auto* ressources = Base()->ObjetRequis<TXiRessource>();
    const uint32_t homonyme = premier->Homonymes.front();
    EXPECT_EQ(ressources->GetPointeurArticleExistant(homonyme)->Nom, u"martin"_qs);
    const Comptes apres = Compter();
    EXPECT_EQ(apres.Pays, avant.Pays + 2);
    EXPECT_EQ(apres.Familles, avant.Familles + 2);  // "Statut" and "A renommer"
    EXPECT_EQ(apres.SousFamilles, avant.SousFamilles + 3);
    // "Langues", and the unnamed partition of options each new class gets.
    EXPECT_EQ(apres.Partitions, avant.Partitions + 3);
    // 3 teachers, 2 classes, 2 TD groups.
    EXPECT_EQ(apres.Ressources, avant.Ressources + 7);
    auto* ponderations = Base()->ObjetRequis<TXiPonderation>();
    const uint32_t cinqQuarts = premier->Ponderations.front();
    ASSERT_NE(cinqQuarts, 0u);
    EXPECT_EQ(ponderations->GetPointeurArticleExistant(cinqQuarts)->Numerateur, 5);
    EXPECT_EQ(ponderations->GetPointeurArticleExistant(cinqQuarts)->Denominateur, 4);
    for (const uint32_t c : premier->Classes) EXPECT_NE(c, 0u);
    auto* relations = Base()->ObjetRequis<TXiRelationFamille>();
    EXPECT_EQ(relations->SousFamillesDElement(homonyme, TypeGenreFamilles::GF_Professeurs).size(), 1u);

    // The same file again: the teachers named with a code or first name, the countries,
    // classes, families and weightings are found. "martin" alone would be a homonym
    // again, which the teacher service refuses, being the very same as the one created:
    // that row gives 0 and is left out.
    auto second = Importer();
    EXPECT_EQ(second->Professeurs, (std::vector<uint32_t>{premier->Professeurs[0], premier->Professeurs[2]}));
    EXPECT_TRUE(second->Homonymes.empty());
    EXPECT_TRUE(Parmi(second->Pays, premier->Pays));
    EXPECT_TRUE(Parmi(second->Classes, premier->Classes));
    EXPECT_TRUE(Parmi(second->Ponderations, premier->Ponderations));
    EXPECT_EQ(Compter(), apres);

    // The client reaches each created article through its own service.
    EXPECT_EQ(client->MessageRefus<IServiceProfesseur>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceProfesseur::ModifierPrenom>(s, homonyme, u"Homonyme"_qs);
    }),
              QString());
    EXPECT_EQ(ressources->GetPointeurArticleExistant(homonyme)->Prenom, u"Homonyme"_qs);
    EXPECT_EQ(client->MessageRefus<IServicePonderation>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServicePonderation::ModifierPonderation>(s, cinqQuarts, 5, 4);
    }),
              QString());
    EXPECT_EQ(client->MessageRefus<IServicePays>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServicePays::ModifierCode>(s, premier->Pays.back(), u"CH"_qs);
    }),
              QString());
    EXPECT_EQ(Base()->ObjetRequis<TXiPays>()->GetPointeurArticleExistant(premier->Pays.back())->Code,
              u"CH"_qs);
    EXPECT_EQ(client->MessageRefus<IServiceRessource>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceRessource::ModifierNom>(s, premier->Classes[1], u"Import L2 bis"_qs);
    }),
              QString());
    EXPECT_EQ(ressources->GetPointeurArticleExistant(premier->Classes[1])->Nom, u"Import L2 bis"_qs);
}

TEST_F(RechercheCreationServieTest,
       AnImportedCurriculumSubjectIsCreatedOnceAndReachedByAClientThroughItsService) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    auto* lignes = Base()->ObjetRequis<TXiMatiereCursus>();
    const auto importer = [&] {
        QByteArray texte =
            "Cursus;Code;Matiere;Code;Libelle;ECTS;Type;Quotite\r\n"
            "Cursus 1;CUR1;Thermodynamique;THE;Sciences;3;Cours magistral;1500\r\n";
        QBuffer fichier(&texte);
        EXPECT_TRUE(fichier.open(QIODevice::ReadOnly));
        return Importer<ImportMatieresCursusServies>(fichier, 8);
    };
    const int32_t avant = lignes->NombreArticles();
    auto premier = importer();
    EXPECT_TRUE(Codes.empty());
    ASSERT_EQ(premier->Crees.size(), 1u);
    const uint32_t n = premier->Crees.front();
    EXPECT_EQ(premier->Quotites, std::vector<bool>{true});
    EXPECT_EQ(lignes->NombreArticles(), avant + 1);
    const TypeMatiereCursus creee = *lignes->GetPointeurArticleExistant(n);
    EXPECT_EQ(creee.Nature, TypeNatureApport::NA_AuChoix);
    EXPECT_EQ(creee.ECTS, 3);
    auto* apports = Base()->ObjetRequis<TXiApportCursus>();
    ASSERT_EQ(apports->GetApportsDeMatiereCursus(n).size(), 1u);

    // The second run finds the entry, its label and its course type.
    auto second = importer();
    EXPECT_EQ(second->MatieresCursus, std::vector<uint32_t>{n});
    EXPECT_TRUE(second->Crees.empty());
    EXPECT_EQ(lignes->NombreArticles(), avant + 1);
    EXPECT_EQ(apports->GetApportsDeMatiereCursus(n).size(), 1u);

    // The client changes it through the curriculum-subject service.
    EXPECT_EQ(client->MessageRefus<IServiceMatiereCursus>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceMatiereCursus::ModifierNatureEtECTS>(s, n, TypeNatureApport::NA_Obligatoire,
                                                                     4.5);
    }),
              QString());
    EXPECT_EQ(lignes->GetPointeurArticleExistant(n)->Nature, TypeNatureApport::NA_Obligatoire);
    EXPECT_EQ(lignes->GetPointeurArticleExistant(n)->ECTS, 4.5);
}

}  // namespace
}  // namespace orv
