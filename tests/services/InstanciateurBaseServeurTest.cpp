// The served base made by its instantiator: loading publishes it with its registry of
// local services on the broadcast interlocutor, unloading withdraws them, and one
// instantiator never publishes two bases.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "basefiles/VerificateursTables.h"
#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/ApplicationDB.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Extensions.h"
#include "model/planning/CumulFamille.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "network/ends/KxServeurDonnees.h"
#include "network/services/Interlocuteurs.h"
#include "network/tables/NotifiantReseau.h"
#include "persistance/CommandesModification.h"
#include "persistance/SessionDeTravail.h"
#include "placement/engine/Diagnostics.h"
#include "services/frame/FicheGlobales.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "services/registry/NetFichierParametresOV.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ContexteAppelEssai.h"
#include "support/NetBaseFactice.h"
#include "support/VueModeleEssai.h"

using namespace orv;

namespace {

QString MessageLevePublication(const std::function<void()>& AAction) {
    try {
        AAction();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// The instantiator is given a broadcast interlocutor, as the server start-up gives its own.
class InstanciateurBaseServeurTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::DefinirInformationApplication(TypeVersion{10, 0, 5});
        Diffusion = Ref<TInterlocuteur>(Creer<TInterlocuteur>(1));
        Instanciateur->DefinirInterlocuteurPublication(
            Ref<IInterlocuteur>(static_cast<IInterlocuteurComplet*>(Diffusion.get())));
    }
    void TearDown() override {
        for (auto& b : Bases) b.NetBase.reset();
        Bases.clear();
        Instanciateur->DefinirInterlocuteurPublication(nullptr);
    }
    struct TBaseFaite {
        std::unique_ptr<TBaseXi> BaseXi;
        std::unique_ptr<INetBaseListe> NetBase;
        TSupNetBaseServeur* Net() const { return dynamic_cast<TSupNetBaseServeur*>(NetBase.get()); }
    };
    TSupNetBaseServeur* Instancier(int32_t ANumero) {
        TBaseFaite& b = Bases.emplace_back();
        Instanciateur->InstancierBase(ANumero, b.BaseXi, b.NetBase);
        return b.Net();
    }
    void CreerVide(TSupNetBaseServeur* ABase, const QString& ANom) {
        Ref<IErreur> resultat;
        ABase->CreerBaseVide(Dossier.filePath(ANom), {}, resultat);
        ASSERT_TRUE(ABase->EstChargee());
    }

    QTemporaryDir Dossier;
    Ref<TInterlocuteur> Diffusion;
    Ref<TInstanciateurBaseServeur> Instanciateur{Creer<TInstanciateurBaseServeur>(nullptr)};
    std::vector<TBaseFaite> Bases;
};

TEST_F(InstanciateurBaseServeurTest, LoadingTheServedBasePublishesItWithTheServersRegistry) {
    TSupNetBaseServeur* base = Instancier(0);
    EXPECT_TRUE(base->GetSuiviModifications());
    // Its notifications go to the clients through the same interlocutor.
    auto* notifiant = dynamic_cast<TNetNotifiantReseauClients*>(base->NotifiantReseau());
    ASSERT_NE(notifiant, nullptr);
    EXPECT_EQ(notifiant->Interlocuteur().get(), static_cast<IInterlocuteur*>(Diffusion.get()));
    EXPECT_EQ(base->ModesOuvertureFichier(), TModeOuvertureFichierDynArray{GOF_LectureEcritureExclusive});
    EXPECT_EQ(MessageLevePublication([&] { Instanciateur->GetBasePubliee(); }),
              u"Aucune base n'est publiée"_qs);

    CreerVide(base, u"Planning.orv"_qs);
    EXPECT_EQ(Instanciateur->GetBasePubliee(), base);
    auto* registre = dynamic_cast<TProxiesServicesLocauxServeurOV*>(base->ProxiesLocaux());
    ASSERT_NE(registre, nullptr);
    EXPECT_TRUE(registre->GestionDonneesAnnexes());
    EXPECT_EQ(Diffusion->GetListeProxies(registre->IdentifiantReseau()), registre);
    // Objects read on the interlocutor bind to this base.
    const Ref<IContexteNetDonnees> contexte = Supports<IContexteNetDonnees>(Diffusion->GetContexte());
    ASSERT_TRUE(contexte);

    // Unloading takes everything back from the interlocutor.
    base->ViderBase();
    EXPECT_EQ(MessageLevePublication([&] { Instanciateur->GetBasePubliee(); }),
              u"Aucune base n'est publiée"_qs);
    EXPECT_THROW(Diffusion->GetListeProxies(registre->IdentifiantReseau()), Exception);
    EXPECT_FALSE(Diffusion->GetContexte());
}

TEST_F(InstanciateurBaseServeurTest, PublishingIsOnceAndForOneBaseAtATime) {
    TSupNetBaseServeur* premiere = Instancier(0);
    TSupNetBaseServeur* seconde = Instancier(0);
    Instanciateur->Publier(premiere);
    const Ref<IInterface> contexte = Diffusion->GetContexte();
    Instanciateur->Publier(premiere);
    EXPECT_EQ(Diffusion->GetContexte(), contexte);  // nothing was done again
    EXPECT_EQ(MessageLevePublication([&] { Instanciateur->Publier(seconde); }),
              u"Impossible de publier deux bases"_qs);
    EXPECT_EQ(MessageLevePublication([&] { Instanciateur->SetNetBasePubliee(seconde); }),
              u"Impossible de publier deux bases"_qs);
    EXPECT_EQ(Instanciateur->GetNetBasePubliee(), premiere);
    // Unloading a base that is not the published one leaves the publication alone.
    Instanciateur->DepublierBase(seconde);
    EXPECT_EQ(Instanciateur->GetBasePubliee(), premiere);
    Instanciateur->Publier(nullptr);
    Instanciateur->Publier(seconde);
    EXPECT_EQ(Instanciateur->GetBasePubliee(), seconde);
}

TEST_F(InstanciateurBaseServeurTest, ASimulationCopyIsNeverPublishedAndGetsThePlainRegistry) {
    TSupNetBaseServeur* copie = Instancier(1);
    CreerVide(copie, u"Copie.orv"_qs);
    EXPECT_EQ(MessageLevePublication([&] { Instanciateur->GetBasePubliee(); }),
              u"Aucune base n'est publiée"_qs);
    ASSERT_NE(copie->ProxiesLocaux(), nullptr);
    EXPECT_EQ(dynamic_cast<TProxiesServicesLocauxServeurOV*>(copie->ProxiesLocaux()), nullptr);
    EXPECT_FALSE(copie->ProxiesLocaux()->GestionDonneesAnnexes());
    EXPECT_FALSE(Diffusion->GetContexte());
}

TEST_F(InstanciateurBaseServeurTest, AFreedBaseIsNoLongerPublished) {
    TSupNetBaseServeur* base = Instancier(0);
    CreerVide(base, u"Liberee.orv"_qs);
    Bases.back().NetBase.reset();
    EXPECT_EQ(MessageLevePublication([&] { Instanciateur->GetBasePubliee(); }),
              u"Aucune base n'est publiée"_qs);
    EXPECT_FALSE(Diffusion->GetContexte());
    // The next base of that number is published in its place.
    CreerVide(Instancier(0), u"Suivante.orv"_qs);
    EXPECT_NO_THROW(Instanciateur->GetBasePubliee());
}

TEST_F(InstanciateurBaseServeurTest, WithoutAnInterlocutorTheBaseIsStillPublished) {
    Instanciateur->DefinirInterlocuteurPublication(nullptr);
    TSupNetBaseServeur* base = Instancier(0);
    EXPECT_FALSE(dynamic_cast<TNetNotifiantReseauClients&>(*base->NotifiantReseau()).Interlocuteur());
    CreerVide(base, u"Seule.orv"_qs);
    EXPECT_EQ(Instanciateur->GetBasePubliee(), base);
    base->ViderBase();
    EXPECT_EQ(MessageLevePublication([&] { Instanciateur->GetBasePubliee(); }),
              u"Aucune base n'est publiée"_qs);
}

}  // namespace

namespace {

TEST_F(InstanciateurBaseServeurTest, TheDataServerServesBaseZeroForAsLongAsItLives) {
    TAutorisationOrdresServeurDonnees autorisation;
    TKxServeurDonnees serveur(nullptr, autorisation);
    TSingletonDictionnaireExtensions::AjouterExtension(IServeur::IID, static_cast<IServeur*>(&serveur));
    TSupNetBaseServeur* copie = Instancier(1);
    EXPECT_EQ(serveur.SupportBase(), nullptr);
    TSupNetBaseServeur* base = Instancier(0);
    EXPECT_EQ(serveur.SupportBase(), static_cast<IBaseDeDonnees*>(base));
    // A copy object of the served base (a save under another name) leaves it served.
    CreerVide(base, u"Servie.orv"_qs);
    base->Cloner().reset();
    EXPECT_EQ(serveur.SupportBase(), static_cast<IBaseDeDonnees*>(base));
    Bases.back().NetBase.reset();
    EXPECT_EQ(serveur.SupportBase(), nullptr);
    (void)copie;
    // The bases hold on to the server component: they go first.
    Bases.clear();
    TSingletonDictionnaireExtensions::SupprimerExtension(IServeur::IID);
}

}  // namespace

namespace {

// Reading the served base's file drops the placement diagnostics and the family totals
// made for the base it replaces; while another base is the current one, they stay. The
// served base unloaded, both are freed.
TEST_F(InstanciateurBaseServeurTest, ReadingTheParametersResetsTheDiagnosticsOfTheServedBaseOnly) {
    TSupNetBaseServeur* base = Instancier(0);
    CreerVide(base, u"Diagnostics.orv"_qs);
    const QString chemin = base->GetCheminFichier();
    base->FermerFichier();
    base->ViderBase();

    TDiagnostics* anciens = CreerDiagnosticsPartages(10);
    CreerCumulFamille();
    TypeCumulFamille total;
    total.NumeroElement = 4;
    ASSERT_NE(CumulFamille()->Inserer(total), 0u);
    SetNumeroBaseCourante(1);
    ReinitialiserDiagnostics();
    LibererDiagnostics();
    EXPECT_EQ(DiagnosticsPartages(), anciens);
    ASSERT_NE(CumulFamille(), nullptr);
    EXPECT_EQ(CumulFamille()->NombreArticles(), 1);
    SetNumeroBaseCourante(0);

    Ref<IErreur> resultat;
    base->LireFichierBase(chemin, {}, resultat);
    EXPECT_NE(DiagnosticsPartages(), anciens);
    // The totals of the former base are gone: the table is there, empty.
    ASSERT_NE(CumulFamille(), nullptr);
    EXPECT_EQ(CumulFamille()->NombreArticles(), 0);

    base->Decharger();
    EXPECT_EQ(DiagnosticsPartages(), nullptr);
    EXPECT_EQ(CumulFamille(), nullptr);
}

// The copies the load made for the users base are written whole before the first command
// that may name them is appended: after a crash the file still replays it.
TEST_F(InstanciateurBaseServeurTest, CopiesMadeAtLoadAreWrittenBeforeCommandsAre) {
    TSupNetBaseServeur* base = Instancier(0);
    CreerVide(base, u"Copies.orv"_qs);  // no users base yet: no copy
    const QString chemin = base->GetCheminFichier();
    base->FermerFichier();
    base->ViderBase();

    test::TBaseUtilisateursEssai utilisateurs;
    const uint32_t profil = utilisateurs.Profil(u"Essai"_qs, u"49500"_qs);
    utilisateurs.Enregistrer(profil);
    const uint32_t demo = utilisateurs.Utilisateur(u"DEMO"_qs);
    const auto copies = [](TNetBase* ABase) {
        return dynamic_cast<TBaseXiOV*>(ABase->BaseXi())->ObjetRequis<TXiCopieUtilisateur>();
    };
    Ref<IErreur> resultat;
    base->LireFichierBase(chemin, {}, resultat);
    ASSERT_TRUE(base->EstChargee());
    ASSERT_NE(copies(base)->GetCopieDeUtilisateur(demo), 0u);
    EXPECT_FALSE(base->EstBaseModifiee());  // no save is asked before the planning goes in service
    base->SetEcritureCommandes(true);
    base->FermerFichier();

    TSupNetBaseServeur* relue = Instancier(1);  // not the served base: its load makes no copy
    relue->LireFichierBase(chemin, {}, resultat);
    ASSERT_TRUE(relue->EstChargee());
    EXPECT_NE(copies(relue)->GetCopieDeUtilisateur(demo), 0u);
}

// The settings of the verification at load: the report joins the read's result; with
// correction the planted defect is gone once the base is loaded, and the person is told
// that a repair was needed.
TEST_F(InstanciateurBaseServeurTest, VerifyingAtLoadReportsADefectAndCorrectingAtLoadRemovesIt) {
    TSupNetBaseServeur* base = Instancier(0);
    CreerVide(base, u"Verifiee.orv"_qs);
    const test::TAppelEssai serveur(base->BaseXi(), AppelantServeur());  // the test's own work on the base
    const QString chemin = base->GetCheminFichier();
    const auto ressources = [&] {
        return dynamic_cast<TBaseXiOV*>(base->BaseXi())->ObjetRequis<TXiRessource>();
    };
    const auto sansNom = [&] {
        int n = 0;
        for (uint32_t a : ressources()->ListeNumeros())
            n += ressources()->GetPointeurArticleExistant(a)->Nom.isEmpty();
        return n;
    };
    TypeRessource r;
    ressources()->InitialiserArticleDeGenre(r, TypeGenreRessource::Salle);
    ressources()->AjouterArticle(r);
    TMemoryStream image;
    base->EcrireBase(&image, nullptr);
    base->FermerFichier();
    base->ViderBase();
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(static_cast<const char*>(image.Memory()), image.Size()), image.Size());
    }
    const TypeOptionsVerificationChargement avant = OptionsVerificationChargement;
    for (const auto& [verifier, corriger] : {std::pair{false, false}, {true, false}, {false, true}}) {
        OptionsVerificationChargement = {verifier, corriger};
        Ref<IErreur> resultat;
        QStringList informations;
        {
            test::TVueModeleInstallee vue;
            base->LireFichierBase(chemin, {}, resultat);
            informations = vue->TextesMessages();
        }
        EXPECT_EQ(informations,
                  corriger ? QStringList{u"Une réparation de la base a été nécessaire."_qs} : QStringList())
            << verifier;
        ASSERT_TRUE(base->EstChargee());
        const QString rapport = resultat ? MessageResultatComplet(resultat.get(), u"\n"_qs) : QString();
        EXPECT_EQ(rapport.contains(u"ERREURS VERIFICATIONS FIN LECTURE"_qs), verifier || corriger)
            << verifier;
        EXPECT_EQ(rapport.contains(u"a un nom vide."_qs), verifier || corriger) << rapport.toStdString();
        EXPECT_EQ(sansNom(), corriger ? 0 : 1);
        base->FermerFichier();
        base->ViderBase();
    }
    OptionsVerificationChargement = avant;
}

}  // namespace

// A base made while the globals exist has its work-session changes followed by them; one
// made before they exist (and not current) is not.
TEST_F(InstanciateurBaseServeurTest, ABaseMadeOnceTheGlobalsExistIsFollowedByThem) {
    TSupNetBaseServeur* avant = Instancier(1);
    TMinuteriesVirtuelles horloge;
    TFicheGlobales fiche([] {}, [] { return TDateTime(0); }, &horloge);
    int noms = 0;
    fiche.FOnFichierTarquoNomFichier = [&] { ++noms; };
    TSupNetBaseServeur* apres = Instancier(1);
    GetEvenementSessionDeTravail(avant->GestionnaireEvenements()).Diffuser(nullptr);
    EXPECT_EQ(noms, 0);
    GetEvenementSessionDeTravail(apres->GestionnaireEvenements()).Diffuser(nullptr);
    EXPECT_EQ(noms, 1);
}
