// The web-entry service as its callers reach it: over loopback, on a generated planning
// served as the program serves it, from the web front end's link and from a desktop
// client's, each entry a document with its files as named streams.
#include <gtest/gtest.h>

#include <type_traits>

#include "foundation/settings/PersistanceParametres.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/IServicePointNet.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "services/web/ServicePointNet.h"
#include "support/BoucleEvenements.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Stands for the handler of one kind of entry: notes who it ran for and the stream it was
// given, adds a room in the call's transaction and answers a success.
class TSaisieSalleServie : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;
    int Appels = 0;
    uint32_t Appelant = 0;
    QByteArray Justificatif;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override {
        ++Appels;
        Appelant = AppelantDe(FBaseXi).Ident;
        Justificatif.clear();
        if (AParametres.DictionnaireFlux)
            if (TFluxSerialisable* f = AParametres.DictionnaireFlux->GetFlux(u"justificatif.pdf"_qs))
                Justificatif = f->Flux().Donnees();
        TXiRessource* r = FBaseXi->ObjetRequis<TXiRessource>();
        TypeRessource salle;
        r->InitialiserArticleDeGenre(salle, TypeGenreRessource::Salle);
        salle.Nom = u"Salle web %1"_qs.arg(Appels);
        r->AjouterArticle(salle);
        return NouveauResultat<TSuccesSaisieHttp>(u"Salle ajoutée"_qs);
    }
};

class PointNetServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
        // Handlers are filed with the served base's own service, as the handlers of each
        // kind of entry file themselves.
        const Ref<IServicePointNet> service =
            ServiceDeLaBase<IServicePointNet>(Banc.BaseServie()->ProxiesServices());
        auto* objet = dynamic_cast<TServicePointNet*>(service.get());
        ASSERT_NE(objet, nullptr);
        auto saisie = std::make_unique<TSaisieSalleServie>(Banc.BaseServie(), &objet->XmlDonnee());
        Saisie = saisie.get();
        objet->AjouterSaisie(TypeHttpSaisieClientLeger::HttpSaisieClientLeger_Indisponibilite,
                             std::move(saisie));
    }
    TXiRessource* Ressources() const { return Banc.BaseServie()->ObjetRequis<TXiRessource>(); }
    bool SalleExiste(const QString& ANom) const {
        for (uint32_t n : Ressources()->Numeros())
            if (Ressources()->GetPointeurArticleExistant(n)->Nom == ANom) return true;
        return false;
    }
    uint32_t IdentProfesseur() const {
        for (uint32_t n : Ressources()->Numeros())
            if (Ressources()->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur)
                return Ressources()->IdentParNumero(n);
        return 0;
    }
    // The number, in the data server's users base, of the user with that login.
    uint32_t NumeroUtilisateur(const char16_t* ALogin) const {
        TypeLoginCrypte login;
        login.DepuisChaine(QString::fromUtf16(ALogin));
        return Banc.BaseServeur->GetBaseXi()->Utilisateurs()->ChercherParLogin(login);
    }
    uint32_t IdentUtilisateur(const char16_t* ALogin) const {
        return Banc.BaseServeur->GetBaseXi()->Utilisateurs()->IdentParNumero(NumeroUtilisateur(ALogin));
    }
    // A copy of that user in the served planning, as the planning holds one for each user
    // of its profile; its ident, which the web front end signs an administrative user's
    // entries with.
    uint32_t IdentCopie(const char16_t* ALogin) const {
        TXiCopieUtilisateur* copies = Banc.BaseServie()->ObjetRequis<TXiCopieUtilisateur>();
        TypeCopieUtilisateur c;
        copies->InitialiserArticle(&c);
        c.NoOriginal = NumeroUtilisateur(ALogin);
        c.Nom = QString::fromUtf16(ALogin);
        return copies->IdentParNumero(copies->AjouterArticle(c));
    }
    static QString Entree(const QString& ASignature) {
        return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Racine>\n  <_Signature_>\n    "_qs +
               ASignature + u"\n  </_Signature_>\n  <Indisponibilites/>\n</Racine>\n"_qs;
    }
    QString EntreeProfesseur() const {
        return Entree(
            u"<Saisie G=\"1\"/><Utilisateur G=\"0\" N=\"%1\"/><Espace G=\"0\"/>"_qs.arg(IdentProfesseur()));
    }
    // An administrative user's entry in the secretariat's space, signed with AIdent.
    static QString EntreeAdministratif(uint32_t AIdent) {
        return Entree(u"<Saisie G=\"1\"/><Utilisateur G=\"6\" N=\"%1\"/><Espace G=\"7\"/>"_qs.arg(AIdent));
    }
    // The message of the critical result the call was refused with; empty when it was not.
    static QString Critique(test::TClientEssai& AClient, const QString& AXml) {
        try {
            AClient.TraiterSaisiesNet(AXml);
        } catch (const EResultatSaisieHttp& e) {
            EXPECT_TRUE(EstErreurCritiqueSaisieHttp(e.GetResultat().get()));
            return e.GetResultat() ? e.GetResultat()->GetMessage() : QString();
        }
        return {};
    }

    test::TBancServeurDonnees Banc;
    TSaisieSalleServie* Saisie = nullptr;
};

TEST_F(PointNetServiTest, FromTheWebLinkAnUnsignedEntryIsRefusedAndASignedOneCommitsForItsSigner) {
    auto web = Banc.ClientWeb();
    ASSERT_TRUE(web);
    const int32_t avant = Ressources()->NombreArticles();
    EXPECT_EQ(Critique(*web, u"<Racine><Indisponibilites/></Racine>"_qs),
              u"ResultatSaisieHttp [Erreur Critique] Noeud _Signature_ non trouvé"_qs);
    EXPECT_EQ(Saisie->Appels, 0);
    EXPECT_EQ(Ressources()->NombreArticles(), avant);

    // A teacher's entry runs for the link's own user, the supervisor the guest acts as.
    TBaseXiUtilisateurs& utilisateurs = *Banc.BaseServeur->GetBaseXi();
    const uint32_t superviseur =
        utilisateurs.Utilisateurs()->IdentParNumero(utilisateurs.Utilisateurs()->NumeroSuperviseur());
    ASSERT_TRUE(web->TraiterSaisiesNet(EntreeProfesseur()));
    EXPECT_EQ(Saisie->Appelant, superviseur);

    // An administrative signer acts as the user its copy was made from, on the web link
    // whoever it is; the entry's file comes with it.
    const uint32_t modif = IdentUtilisateur(test::LoginModificationEssai);
    ASSERT_NE(modif, superviseur);
    const QByteArray pdf("%PDF-1.4\n\0\x01\x02", 12);
    const Ref<IResultat> r =
        web->TraiterSaisiesNet(EntreeAdministratif(IdentCopie(test::LoginModificationEssai)),
                               {{u"justificatif.pdf"_qs, pdf}, {u"vide"_qs, QByteArray()}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetMessage(), u"ResultatSaisieHttp [Succes] Salle ajoutée"_qs);
    EXPECT_EQ(Saisie->Appels, 2);
    EXPECT_EQ(Saisie->Appelant, modif);
    EXPECT_EQ(Saisie->Justificatif, pdf);
    EXPECT_TRUE(SalleExiste(u"Salle web 2"_qs));

    // The link's own user is back for the next entry.
    ASSERT_TRUE(web->TraiterSaisiesNet(EntreeProfesseur()));
    EXPECT_EQ(Saisie->Appelant, superviseur);
    EXPECT_EQ(Ressources()->NombreArticles(), avant + 3);
}

TEST_F(PointNetServiTest, FromADesktopLinkAnAdministrativeSignerMustBeTheLinksOwnUser) {
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    const int32_t avant = Ressources()->NombreArticles();
    EXPECT_EQ(Critique(*client, EntreeAdministratif(IdentCopie(test::LoginServeurDonneesEssai))),
              u"ResultatSaisieHttp [Erreur Critique] ident utilisateur non trouvé"_qs);
    EXPECT_EQ(Saisie->Appels, 0);
    EXPECT_EQ(Ressources()->NombreArticles(), avant);

    ASSERT_TRUE(client->TraiterSaisiesNet(EntreeAdministratif(IdentCopie(test::LoginModificationEssai))));
    EXPECT_EQ(Saisie->Appelant, IdentUtilisateur(test::LoginModificationEssai));
    EXPECT_EQ(Ressources()->NombreArticles(), avant + 1);
}

// The rows of who may sign for the supervisor's copy: the declared kind, whether the
// security settings list the link's address for web services, the account, what it tries
// (always an administrative entry signed as the supervisor's copy), what it gets.
enum class TCompteSignature : uint8_t { FrontalWeb, Ordinaire };
enum class TReponseSignature : uint8_t { Acceptee, Refusee, Deconnecte };
struct TCasSignature {
    const char* Nom;
    uint8_t Genre;
    bool AdresseListee;
    TCompteSignature Compte;
    TReponseSignature Attendue;
};

class PointNetServiAdmissionTest : public PointNetServiTest,
                                   public testing::WithParamInterface<TCasSignature> {};

TEST_P(PointNetServiAdmissionTest, OnlyALinkAdmittedAsTheWebFrontEndSignsForAnotherUser) {
    const TCasSignature& k = GetParam();
    // The default settings, with the web front end's account named; the unlisted case
    // lists another address for web services, so that this link's is outside the range.
    TMinuteriesVirtuelles minuteries;
    Ref<TParametreSecuriteClientServeur> parametres = Creer<TParametreSecuriteClientServeur>(
        Ref<IPersistanceParametresApplicatif>(
            Creer<TPersistanceParametresApplicatif>(Banc.Dossier.filePath(u"securite.xcfg"_qs))),
        false, &minuteries);
    parametres->DossierProgramme = Banc.Dossier.path();
    Banc.Serveur->BrancherSecurite(parametres.get());
    QString texte = TParametreSecuriteClientServeur::TexteParDefaut() +
                    u"COMPTE:ParametreSecuriteClientServeur_AdresseServiceWeb:%1;"_qs.arg(
                        QString::fromUtf16(test::LoginServeurDonneesEssai));
    if (!k.AdresseListee)
        texte.replace(u"IP:127.0.0.1:127.0.0.1:ParametreSecuriteClientServeur_AdresseServiceWeb"_qs,
                      u"IP:127.0.0.2:127.0.0.2:ParametreSecuriteClientServeur_AdresseServiceWeb"_qs);
    parametres->AppliquerTexteParametres(texte);

    const uint32_t copie = IdentCopie(test::LoginServeurDonneesEssai);
    const int32_t avant = Ressources()->NombreArticles();
    test::TClientEssai client(Banc.Serveur->PortEcoute(), k.Genre);
    const bool connecte = client.Connecter();
    if (k.Attendue == TReponseSignature::Deconnecte) {
        // Its kind is refused at its address as soon as it says what it is, before any login.
        EXPECT_TRUE(test::AttendreQue([&] { return !client.CausesDeconnexion.empty(); }));
        EXPECT_EQ(client.CausesDeconnexion, std::vector<uint8_t>{MDA_AdresseIpInterditeACeTypeDeClient});
        EXPECT_EQ(Saisie->Appels, 0);
        EXPECT_EQ(Ressources()->NombreArticles(), avant);
        Banc.Serveur->BrancherSecurite(nullptr);
        return;
    }
    ASSERT_TRUE(connecte);
    const auto reponse =
        k.Compte == TCompteSignature::FrontalWeb
            ? client.Loguer(QString::fromUtf16(LoginInvite), QString(),
                            QString::fromUtf16(test::LoginServeurDonneesEssai),
                            QString::fromUtf16(test::MotDePasseSuperviseurEssai), DemandeInvite,
                            DemandeInvite)
            : client.Loguer(QString::fromUtf16(test::LoginModificationEssai),
                            QString::fromUtf16(test::MotDePasseModificationEssai), DemandeAutomatique);
    {
        ASSERT_TRUE(reponse);
        ASSERT_EQ(reponse->second, LoginOk);
        client.ChargerProxiesDistants();
        if (k.Attendue == TReponseSignature::Acceptee) {
            ASSERT_TRUE(client.TraiterSaisiesNet(EntreeAdministratif(copie)));
            EXPECT_EQ(Saisie->Appelant, IdentUtilisateur(test::LoginServeurDonneesEssai));
            EXPECT_EQ(Ressources()->NombreArticles(), avant + 1);
        } else {
            EXPECT_EQ(Critique(client, EntreeAdministratif(copie)),
                      u"ResultatSaisieHttp [Erreur Critique] ident utilisateur non trouvé"_qs);
            EXPECT_EQ(Saisie->Appels, 0);
            EXPECT_EQ(Ressources()->NombreArticles(), avant);
        }
    }
    Banc.Serveur->BrancherSecurite(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Liens, PointNetServiAdmissionTest,
    testing::Values(TCasSignature{"FrontEndListedWithItsAccount", GP_ServiceWeb, true,
                                  TCompteSignature::FrontalWeb, TReponseSignature::Acceptee},
                    TCasSignature{"DeclaredFrontEndListedWithAnOrdinaryAccount", GP_ServiceWeb, true,
                                  TCompteSignature::Ordinaire, TReponseSignature::Refusee},
                    TCasSignature{"FrontEndAccountFromAnUnlistedAddress", GP_ServiceWeb, false,
                                  TCompteSignature::FrontalWeb, TReponseSignature::Deconnecte},
                    TCasSignature{"DeclaredFrontEndUnlistedWithAnOrdinaryAccount", GP_ServiceWeb, false,
                                  TCompteSignature::Ordinaire, TReponseSignature::Deconnecte},
                    TCasSignature{"DesktopClientWithAnOrdinaryAccount", GP_Client, true,
                                  TCompteSignature::Ordinaire, TReponseSignature::Refusee}),
    [](const testing::TestParamInfo<TCasSignature>& AInfo) { return std::string(AInfo.param.Nom); });

// The web front end's guest acts as the supervisor only on a link admitted as the front end's.
TEST_F(PointNetServiTest, TheGuestRuleHoldsOnlyForALinkAdmittedAsTheWebFrontEnd) {
    TXiUtilisateur& u = *Banc.BaseServeur->GetBaseXi()->Utilisateurs();
    ASSERT_NE(u.NumeroInvite(), 0u);
    const uint32_t invite = u.IdentParNumero(u.NumeroInvite());
    const uint32_t superviseur = u.IdentParNumero(u.NumeroSuperviseur());
    struct Cas {
        const char* Nom;
        uint8_t Genre;
        bool Admis;
        uint32_t Appelant;
    };
    for (const Cas& k :
         {Cas{"admitted front end", GP_ServiceWeb, true, superviseur},
          Cas{"declared front end", GP_ServiceWeb, false, invite},
          Cas{"admitted relay", GP_Relais, true, invite}, Cas{"client", GP_Client, false, invite}}) {
        SCOPED_TRACE(k.Nom);
        TypeClientIP c;
        c.GenreClient = k.Genre;
        c.GenreAdmis = k.Admis;
        c.Statut = AutoriseModif;
        c.IdentUtilisateur = invite;
        EXPECT_EQ(AppelantDuClient(c).Ident, k.Appelant);
    }
}

// No end runs a peer's order without a decision: none can be built without one.
static_assert(!std::is_default_constructible_v<TKxClient>);
static_assert(!std::is_constructible_v<TKxClient, IFabriqueMinuteries*>);
static_assert(!std::is_constructible_v<TKxServeur, IFabriqueMinuteries*>);
static_assert(!std::is_constructible_v<TKxServeurDonnees, IFabriqueMinuteries*>);

}  // namespace
}  // namespace orv
