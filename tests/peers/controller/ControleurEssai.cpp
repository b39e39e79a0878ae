/*
 * Plays the controller's part in a login and serves a users base held in a file, within one
 * process. The server end takes identification, authentication and login decision in that order,
 * and each step reads what the previous one stored for the connection, so a step taken too early
 * is refused unless a test forces the answer. Incoming orders are sorted by class: some are
 * answered here, the rest run in the server end. Changes to the base run in one transaction, then
 * go out as change orders. The users manager, the server end and the interlocutor are built in
 * that order and released in reverse, since each relies on the one before.
 */
#include "peers/controller/ControleurEssai.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <array>
#include <cstring>

#include "foundation/runtime/Extensions.h"
#include "messaging/CommandeFichierProfils.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/ends/AutorisationOrdres.h"
#include "network/frames/ChainesReseau.h"
#include "network/frames/ChiffreurClientServeur.h"
#include "network/frames/CryptageInternet.h"
#include "network/orders/OrdreReseau.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "peers/controller/PresenceEssai.h"
#include "peers/controller/ProfilsMessagerieEssai.h"
#include "support/EcouteursReseau.h"

namespace orv::test {

namespace {

// What one connection has established so far. Identification resets it and fills the pair, the
// mask and the challenge; authentication checks the proof against them; the login decision wants
// both Authentifie and Utilisateur.
struct TEtatLoginControleur {
    uint32_t Utilisateur = 0;        // number in the users table of the login; 0 until identified
    uint32_t UtilisateurEtendu = 0;  // of the extended login; 0 when there is none
    // Sent by the peer in its identification. The low five bits of each byte give a position in
    // the clear bytes of the authentication, where the matching byte of the proof lies.
    std::array<uint8_t, 16> Masque{};
    TChiffreurClientServeur::TypeChallenge Challenge{};
    bool Authentifie = false;
    uint32_t IdentProfil = 0;  // the planning the login asked for
};

// Failure and exception both come back as an empty array. Callers compare the size with the exact
// length they expect, so they need no separate error path.
QByteArray ControleurEssai_Dechiffrer(TChiffreurClientServeur& AChiffreur, const uint8_t* ABloc,
                                      uint32_t ATaille) {
    try {
        // Inside the try because the size is worked out from the received block, which may be
        // malformed.
        const int32_t n = TChiffreurClientServeur::TailleApresDechiffrement(ABloc, int32_t(ATaille));
        QByteArray clair(n, '\0');
        if (!AChiffreur.TryDechiffrer(ABloc, int32_t(ATaille), clair.data(), n)) return {};
        return clair;
    } catch (const std::exception&) {
        return {};
    }
}

// What the stand-in runs of its peers' orders: a known sender's, a request only on a link
// its login ciphered, as the server end of a controller decides. No exclusive mode here.
TAutorisationOrdresServeurDonnees& AutorisationControleurEssai() {
    static TAutorisationOrdresServeurDonnees autorisation;
    return autorisation;
}

}  // namespace

// The partnerless server end of the stand-in.
class TKxServeurControleur : public TKxServeur {
public:
    explicit TKxServeurControleur(TControleurEssai& AControleur)
        : TKxServeur(nullptr, AutorisationControleurEssai()), FControleur(AControleur) {
        DefinirGenreProcess(GP_Controleur);
        TCommunicationTcpServeur& c = CommunicationTcpServeur();
        // The data server's own delay to log in is not the controller's: a person may
        // take longer than that to type the supervisor's login.
        c.DeconnecterClientsNonLogues = false;
        // Both handlers pass on the connection number alone; everything else known about the peer
        // is looked up again from it.
        c.AjouterOrdre(
            CM_DEMANDER_IDENTIFICATION, QStringLiteral("CM_DEMANDER_IDENTIFICATION"), 1, 501,
            [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t n) {
                Identifier(i.IdentConnexion, p, n);
                return true;
            });
        c.AjouterOrdre(
            CM_DEMANDER_AUTHENTIFICATION, QStringLiteral("CM_DEMANDER_AUTHENTIFICATION"), 0, 800,
            [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t n) {
                Authentifier(i.IdentConnexion, p, n);
                return true;
            });
        // A relayed client: the server end tells the data server the number it is known by here.
        FEcouteurTcp.Poser(c);
        // This hook stands in front of the listener that was there before, so it has to pass every
        // call on to Suivant, including those with a zero token, which are not recorded.
        FEcouteurTcp.AttributionIdentConnexion = [this](TCommunicationTcp& s, int32_t jeton, int32_t n) {
            if (jeton != 0) Noter(QStringLiteral("IdentConnexion"), n);
            FEcouteurTcp.Suivant->OnAttributionIdentConnexion(s, jeton, n);
        };
    }

protected:
    // The base class fills the record first, then the version is overwritten. It is read from
    // FControleur at each call, so a test can change it after construction.
    void RemplirHostServeur(TCommunicationIp& ACommunication, TypeEnvoiHostServeur& AHost) override {
        TKxServeur::RemplirHostServeur(ACommunication, AHost);
        AHost.VersionBase = TypeNetVersion(FControleur.Version);
    }
    // True means the order has been dealt with here, false leaves it to the server end to run. The
    // order of the tests matters: the two file and base requests are declared classes and one of
    // them is allowed before login, so they are caught ahead of the tests on unknown classes and
    // on login.
    bool IntercepterOrdreReseau(const QString& AClasse, uint32_t, uint32_t AIdentInterlocuteur,
                                const uint8_t* ADonnees, uint32_t ATaille, int32_t AOrigine) override {
        // Recorded before any test, so that orders dropped or refused below also show in Appels.
        Noter(QStringLiteral("Ordre %1").arg(AClasse), AOrigine);
        TypeClientIP client;
        // The connection may already be gone; the order is then dropped without an answer.
        if (!CommunicationTcpServeur().ChercherClient(AOrigine, client)) return true;
        if (AClasse == TCommandeRecupererBaseUtilisateurs::ClassType().NomClasse()) {
            FournirBase(client, ADonnees, ATaille);
            return true;
        }
        if (AClasse == TCommandeFichierProfils::ClassType().NomClasse()) {
            FournirFichierProfils(client, ADonnees, ATaille);
            return true;
        }
        // Placed before the login test, so an order of an unknown class gets its answer even on a
        // connection that has not logged in.
        if (!TrouverClasseOrdre(AClasse)) {
            const QByteArray requete(reinterpret_cast<const char*>(ADonnees), qsizetype(ATaille));
            const QByteArray reponse =
                FControleur.TraiterOrdreInconnu ? FControleur.TraiterOrdreInconnu(AClasse, requete) : requete;
            CommunicationTcp()->RepondreOrdreReseau({AOrigine, GE_Unique},
                                                    TypeChaineCourte128::DepuisChaine(AClasse),
                                                    reponse.constData(), uint32_t(reponse.size()));
            return true;
        }
        // Known orders run here, for logged-in connections only.
        if (!client.EstLogue()) return true;
        // The refusal goes back as an exception order, so the caller receives an error in place of
        // a result, and returning true keeps the service from running.
        if (AIdentInterlocuteur == uint32_t(cInterlocuteurBaseUtilisateurs) &&
            AClasse == TOrdreInvocationService::ClassType().NomClasse() && !PeutAdministrerBase(client)) {
            TOrdreDeclencherException refus(
                Exception(QStringLiteral("Droits insuffisants pour modifier la base des utilisateurs")));
            RepondreOrdreReseau(cModeEnvoiTcp, refus, AOrigine);
            return true;
        }
        return false;
    }

private:
    TEcouteurTcpEssai FEcouteurTcp;

    void Noter(const QString& AQuoi, int32_t AIdentConnexion) {
        FControleur.Appels.append(QStringLiteral("%1 #%2").arg(AQuoi).arg(AIdentConnexion));
    }

    TXiUtilisateur& Utilisateurs() const { return *FControleur.Base().Utilisateurs(); }

    // The users base is changed by the data servers themselves and, through them, by the
    // administrators of their planning alone.
    bool PeutAdministrerBase(const TypeClientIP& AClient) const {
        if (AClient.EstDirect()) return true;
        if (AClient.Statut != AutoriseModif) return false;
        TBaseXiUtilisateurs& base = FControleur.Base();
        const uint32_t utilisateur = Utilisateurs().NumeroParIdent(AClient.IdentUtilisateur);
        // Looked up with find, because operator[] would create a record and cannot be used in a
        // const method.
        const auto etat = FEtats.find(AClient.IdentConnexion);
        // The login gave the planning by its ident, while assignments are keyed by number, hence
        // the conversion. With no record the number is 0, which the test below refuses.
        const uint32_t profil =
            etat == FEtats.end() ? 0 : base.ProfilsServeur()->NumeroParIdent(etat->second.IdentProfil);
        TypeGroupeUtilisateurs groupe;
        // The sequence counts: both numbers are checked before the assignment is read, and groupe
        // is looked at only once LireGroupeUtilisateur has returned nonzero. A user assigned to
        // the planning through a group other than GA_Admin gets false.
        return utilisateur != 0 && profil != 0 &&
               base.Affectations()->LireGroupeUtilisateur(utilisateur, profil, groupe) != 0 &&
               groupe.Autorisations == GA_Admin;
    }

    // The whole base after a login, its server profiles alone before.
    void FournirBase(const TypeClientIP& AClient, const uint8_t* ADonnees, uint32_t ATaille) {
        Possede<TOrdreReseau> lu = LireRequeteOrdre(ADonnees, ATaille);
        // The cast gives null when nothing could be read as well as when another class came;
        // neither case is answered. The order stays owned by lu, so commande is good only within
        // this method.
        auto* commande = dynamic_cast<TCommandeRecupererBaseUtilisateurs*>(lu.get());
        if (!commande) return;
        commande->IdentConnexion = uint32_t(AClient.IdentConnexion);
        // A request limited to the server profiles passes without login; one that includes the
        // users is refused with an exception order.
        if (!AClient.EstLogue() && !commande->SansUtilisateurs) {
            TOrdreDeclencherException refus(
                Exception(QStringLiteral("Base des utilisateurs refusée avant le login")));
            RepondreOrdreReseau(cModeEnvoiTcp, refus, AClient.IdentConnexion);
            return;
        }
        // The request doubles as the answer: its stream is filled and the same object is sent
        // back.
        FControleur.Gestion().EcrireFlux(commande->Flux(), commande->SansUtilisateurs);
        RepondreOrdreReseau(cModeEnvoiTcp, *commande, AClient.IdentConnexion);
    }

    // The users and profiles file as it lies on disk, to the data servers linked directly.
    void FournirFichierProfils(const TypeClientIP& AClient, const uint8_t* ADonnees, uint32_t ATaille) {
        Possede<TOrdreReseau> lu = LireRequeteOrdre(ADonnees, ATaille);
        auto* commande = dynamic_cast<TCommandeFichierProfils*>(lu.get());
        if (!commande) return;
        if (!AClient.EstDirect()) {
            TOrdreDeclencherException refus(Exception(QStringLiteral("Fichier des profils refusé")));
            RepondreOrdreReseau(cModeEnvoiTcp, refus, AClient.IdentConnexion);
            return;
        }
        const QString chemin = FControleur.Gestion().GetNomFichier();
        // The file name without its folder, so the path on this machine does not travel.
        commande->NomFichier = QFileInfo(chemin).fileName();
        QFile fichier(chemin);
        // When the file cannot be opened the answer still goes, with the name and nothing written
        // to its content, so the data server is not left waiting.
        if (fichier.open(QIODevice::ReadOnly)) {
            const QByteArray octets = fichier.readAll();
            commande->Contenu().Write(octets.constData(), octets.size());
        }
        RepondreOrdreReseau(cModeEnvoiTcp, *commande, AClient.IdentConnexion);
    }

    // The message names no login: after a flag byte comes a block that is tried against the logins
    // of the base until one pair yields a 16-byte mask. At least one byte is required, since the
    // flag is read and 1 is taken off the size without a test.
    void Identifier(int32_t AOrigine, const uint8_t* AOctets, uint32_t ATaille) {
        Noter(QStringLiteral("Identification"), AOrigine);
        TypeClientIP client;
        if (!CommunicationTcpServeur().ChercherClient(AOrigine, client)) return;
        TEtatLoginControleur& etat = FEtats[AOrigine];
        // A repeated identification starts from nothing, so an authentication proved earlier on
        // this connection no longer counts.
        etat = {};
        // The pair whose key text deciphers the mask: a user's login alone, then the
        // guest's login with another user's login as the extended one.
        QByteArray masque;
        // Tries one pair; AEtendu 0 means no extended login. The mask is overwritten at each
        // attempt, but the pair is stored only when the clear text has exactly 16 bytes.
        const auto essayer = [&](uint32_t ALogin, uint32_t AEtendu) {
            TChiffreurClientServeur chiffreur(
                Utilisateurs().LireLogin(ALogin),
                AEtendu ? Utilisateurs().LireLogin(AEtendu) : TypeLoginCrypte());
            masque = ControleurEssai_Dechiffrer(chiffreur, AOctets + 1, ATaille - 1);
            if (masque.size() != 16) return false;
            etat.Utilisateur = ALogin;
            etat.UtilisateurEtendu = AEtendu;
            return true;
        };
        const std::vector<uint32_t> numeros = Utilisateurs().ListeNumeros();
        const uint32_t invite = Utilisateurs().NumeroInvite();
        bool trouve = false;
        // Stops at the first pair that works. With users 1, 2, 3 and guest 2, the attempts are
        // (1,0), (2,0), (3,0), then (2,1) and (2,3); the guest is not paired with itself.
        for (uint32_t n : numeros)
            if ((trouve = essayer(n, 0))) break;
        if (!trouve && invite)
            for (uint32_t n : numeros)
                if (n != invite && (trouve = essayer(invite, n))) break;
        // Built from the pair that was found, ahead of any forced result, so a test sees what the
        // peer sent and not what it was answered.
        TControleurEssai::TIdentificationRecue recue;
        recue.IdentConnexion = AOrigine;
        recue.Drapeau = AOctets[0];
        if (trouve) {
            recue.Login = Utilisateurs().LireLogin(etat.Utilisateur).VersChaine();
            if (etat.UtilisateurEtendu)
                recue.LoginEtendu = Utilisateurs().LireLogin(etat.UtilisateurEtendu).VersChaine();
        }
        FControleur.Identifications.push_back(recue);
        if (FControleur.SurIdentification) FControleur.SurIdentification(recue);
        uint8_t resultat = trouve ? 0 : 4;
        if (FControleur.ReponseIdentification) resultat = *FControleur.ReponseIdentification;
        QByteArray reponse(cTailleMinReponseIdentification, '\0');
        reponse[cOffsetResultatIdentification] = char(resultat);
        // A forced 0 with no pair found skips this block: the reply is then the zero-filled fixed
        // part, without a challenge.
        if (resultat == 0 && trouve) {
            std::memcpy(etat.Masque.data(), masque.constData(), 16);
            TypeUtilisateur u, e;
            Utilisateurs().LireArticle(etat.Utilisateur, u);
            if (etat.UtilisateurEtendu) Utilisateurs().LireArticle(etat.UtilisateurEtendu, e);
            // The user the login is decided for: the extended login's when there is one.
            const TypeUtilisateur& decide = etat.UtilisateurEtendu ? e : u;
            reponse[0] = char(decide.GenreUtilisateur);
            qToLittleEndian(decide.Ident, reponse.data() + 4);
            // The kind and ident above come from the deciding user, but the login stays that of
            // the first of the pair. For a guest with an extended login, the reply thus holds the
            // other user's ident next to the guest's login.
            std::memcpy(reponse.data() + 8, u.LoginUtilisateur.FValeurCryptee.data(),
                        TypeLoginCrypte::Taille);
            // Sixteen characters in Latin-1 make sixteen bytes, the exact length copied just
            // below.
            const QByteArray tirage = TCustomCodage::GetRandomString(16, false, true, true).toLatin1();
            std::memcpy(etat.Challenge.data(), tirage.constData(), 16);
            // Identification used the logins alone; from here the passwords take part too, so
            // reading the challenge already requires them. The challenge has to be in etat first,
            // as Authentifier computes the expected proof from it.
            TChiffreurClientServeur chiffreur = ChiffreurAuthentification(etat);
            reponse +=
                chiffreur.Chiffrer(QByteArray(reinterpret_cast<const char*>(etat.Challenge.data()), 16));
            // client is a local copy; the server's own record changes only with ModifierClient at
            // the end.
            client.GenreUtilisateur = uint8_t(decide.GenreUtilisateur);
            client.IdentUtilisateur = decide.Ident;
            client.Login = u.LoginUtilisateur;
            client.LoginEtendu = etat.UtilisateurEtendu ? e.LoginUtilisateur : TypeLoginCrypte();
            CommunicationTcpServeur().ModifierClient(AOrigine, client);
        }
        CommunicationTcpServeur().EnvoyerOrdre({AOrigine, GE_Unique}, CM_REPONDRE_IDENTIFICATION,
                                               reponse.constData(), uint32_t(reponse.size()));
    }

    // Under the passwords the users base holds for the identified pair.
    TChiffreurClientServeur ChiffreurAuthentification(const TEtatLoginControleur& AEtat) const {
        // The challenge, the proof and the session key all go through a cipher built here, from
        // rows read afresh each time. A password changed between two steps therefore changes the
        // cipher, and the proof made under the old one fails.
        TypeUtilisateur u, e;
        Utilisateurs().LireArticle(AEtat.Utilisateur, u);
        if (AEtat.UtilisateurEtendu) Utilisateurs().LireArticle(AEtat.UtilisateurEtendu, e);
        return TChiffreurClientServeur(u.LoginUtilisateur, u.MotDePasse,
                                       AEtat.UtilisateurEtendu ? e.LoginUtilisateur : TypeLoginCrypte(),
                                       AEtat.UtilisateurEtendu ? e.MotDePasse : TypeMotDePasseCrypte());
    }

    // Deciphers the proof under the pair's passwords and compares it with the one computed from
    // the stored challenge. Success yields a session key, which also ciphers a direct link from
    // then on.
    void Authentifier(int32_t AOrigine, const uint8_t* AOctets, uint32_t ATaille) {
        Noter(QStringLiteral("Authentification"), AOrigine);
        TypeClientIP client;
        if (!CommunicationTcpServeur().ChercherClient(AOrigine, client)) return;
        // Creates an empty record when no identification came first; Utilisateur is then 0 and the
        // result stays at 3.
        TEtatLoginControleur& etat = FEtats[AOrigine];
        uint8_t resultat = 3;
        TypeUtilisateur u;
        if (etat.Utilisateur) {
            // The same choice as in Identifier: the extended user if there is one. This row also
            // supplies the kind and ident of the reply.
            Utilisateurs().LireArticle(etat.UtilisateurEtendu ? etat.UtilisateurEtendu : etat.Utilisateur, u);
            TChiffreurClientServeur chiffreur = ChiffreurAuthentification(etat);
            const QByteArray clair = ControleurEssai_Dechiffrer(chiffreur, AOctets, ATaille);
            if (clair.size() == 48) {
                const TChiffreurClientServeur::TypeChallenge attendue =
                    TChiffreurClientServeur::PreuveChallenge(etat.Challenge);
                bool egale = true;
                // The proof's bytes are scattered among the clear ones, at places given by the
                // mask. A mask byte of 0x47 gives 0x47 & 31 = 7, so clair[7] is compared; an index
                // goes up to 31 at most, well inside the 48 bytes.
                for (int i = 0; i < 16; ++i)
                    egale = egale && uint8_t(clair[etat.Masque[size_t(i)] & 31]) == attendue[size_t(i)];
                if (egale) resultat = 0;
            }
        }
        // Applied after the real check and before Authentifie is set, so a forced 0 also opens the
        // way to the login decision, provided a user was identified.
        if (FControleur.ReponseAuthentification) resultat = *FControleur.ReponseAuthentification;
        etat.Authentifie = resultat == 0;
        QByteArray reponse(cOffsetBlocCle, '\0');
        reponse[0] = char(resultat);
        // A refusal ends here with the fixed part and two zero bytes: no key is drawn and the
        // link's stream settings are left as they were.
        if (resultat != 0) {
            reponse.append(2, '\0');
            CommunicationTcpServeur().EnvoyerOrdre({AOrigine, GE_Unique}, CM_REPONDRE_AUTHENTIFICATION,
                                                   reponse.constData(), uint32_t(reponse.size()));
            return;
        }
        reponse[4] = char(u.GenreUtilisateur);
        qToLittleEndian(u.Ident, reponse.data() + 8);
        const TypeChaineCourte60 cle =
            TypeChaineCourte60::DepuisChaine(TCustomCodage::GetRandomString(60, false, true, true));
        QByteArray octetsCle;
        cle.EcrireOctets(octetsCle);
        // Replaces as many bytes as it inserts, so the fixed offsets after the key do not move.
        reponse.replace(cOffsetCleAuthentification, octetsCle.size(), octetsCle);
        TChiffreurClientServeur chiffreur = ChiffreurAuthentification(etat);
        const QByteArray bloc = chiffreur.Chiffrer(octetsCle);
        // Size of the ciphered key, which follows directly after the fixed part.
        qToLittleEndian(uint32_t(bloc.size()), reponse.data() + cOffsetTailleBlocCle);
        reponse += bloc;
        // Has to leave before the link is switched to the cipher below, because the peer gets the
        // key from this very reply.
        CommunicationTcpServeur().EnvoyerOrdre({AOrigine, GE_Unique}, CM_REPONDRE_AUTHENTIFICATION,
                                               reponse.constData(), uint32_t(reponse.size()));
        // A direct link is ciphered from now on; a relayed one rides its carrier's cipher.
        if (client.EstDirect()) {
            TypeInfosFluxDonnees flux;
            for (TypeFormatFluxDonnees& f : flux.Format) {
                f.Mode = cModeFluxChiffre;
                f.Cle = cle;
            }
            CommunicationTcpServeur().SetInfosFluxDonnees(AOrigine, flux);
        }
    }

    TBaseXiUtilisateurs* BaseUtilisateursLogin() const override { return &FControleur.Base(); }

    // The users-base traffic is the stand-in's own, not the data server's of this process.
    Ref<IInterlocuteurComplet> InterlocuteurOrdre(int32_t ANumero) override {
        // FInterlocuteurBase is set after the server end is built and cleared before it is
        // destroyed, so this answer holds between those two moments.
        if (ANumero == cInterlocuteurBaseUtilisateurs)
            return Supports<IInterlocuteurComplet>(FControleur.FInterlocuteurBase);
        return TKxServeur::InterlocuteurOrdre(ANumero);
    }

    void TraiterAnnulationLogin(int32_t AOrigine) override {
        Noter(QStringLiteral("AnnulerLogin"), AOrigine);
        // Without its record the connection has to identify and authenticate again before a login
        // can pass.
        FEtats.erase(AOrigine);
        TKxServeur::TraiterAnnulationLogin(AOrigine);
    }

    // The server end's own decision on the record, once the password was proved; no
    // other exception (a test that wants one forces the answer).
    void DeciderLogin(TypeClientIP& AClient, uint32_t AIdentProfil, uint8_t& AStatut,
                      uint8_t& AResultat) override {
        // Notes the status asked for; the second note, after the decision, gives the outcome.
        Noter(QStringLiteral("Login %1").arg(AStatut), AClient.IdentConnexion);
        TEtatLoginControleur& etat = FEtats[AClient.IdentConnexion];
        // Kept for PeutAdministrerBase, which later looks up the user's rights on this planning.
        etat.IdentProfil = AIdentProfil;
        // Both are tested because a forced authentication can set Authentifie on a connection with
        // no identified user.
        if (!etat.Authentifie || !etat.Utilisateur) {
            AStatut = NonAutorise;
            AResultat = MotDePasseIncorrect;
        } else {
            TKxServeur::DeciderLogin(AClient, AIdentProfil, AStatut, AResultat);
        }
        // Replaces status and result together, whichever branch set them.
        if (FControleur.ReponseLogin) std::tie(AStatut, AResultat) = *FControleur.ReponseLogin;
        Noter(QStringLiteral("Decision %1,%2").arg(AStatut).arg(AResultat), AClient.IdentConnexion);
        if (FControleur.SurDecisionLogin)
            FControleur.SurDecisionLogin(AClient.IdentConnexion, AStatut, AResultat);
    }

    TControleurEssai& FControleur;
    // By connection number. An entry is created at first access, reset by an identification and
    // erased when the login is cancelled.
    std::map<int32_t, TEtatLoginControleur> FEtats;
};

TControleurEssai::TControleurEssai(const QString& ADossier)
    : TControleurEssai(QDir(ADossier).filePath(QStringLiteral("controleur.uti")), NomProduitKestrany(PKX_OV),
                       true) {}

TControleurEssai::TControleurEssai(const QString& ACheminUtilisateurs, const QString& AApplication,
                                   bool AFixture) {
    // The order classes are declared before the server end exists, so they are known by the time a
    // peer can send one.
    TCommandeRecupererBaseUtilisateurs::Declarer();
    TCommandeFichierProfils::Declarer();
    TOrdreDeclencherException::Declarer();
    FGestion = std::make_unique<TGestionBaseUtilisateurs>(
        InstanciateurBaseUtilisateursStandard(AApplication, nullptr),
        QFileInfo(ACheminUtilisateurs).absoluteFilePath());
    // The supervisor of a new users file takes its password from the program's source.
    if (!ExtensionEnregistree<ISourceMotDePasseSuperviseur>())
        TSingletonDictionnaireExtensions::AjouterExtension(
            ISourceMotDePasseSuperviseur::IID,
            Ref<ISourceMotDePasseSuperviseur>(
                Creer<TSourceMotDePasseSuperviseurFixe>(QString::fromUtf16(MotDePasseSuperviseurEssai))));
    // Comes after the password source is registered, since loading a missing file creates the
    // supervisor.
    FGestion->Charger(false);
    TBaseXiUtilisateurs& base = Base();
    // Found by name, as their numbers depend on the file. AjouterUtilisateur uses
    // GroupeModification, so this precedes the fixture.
    GroupeModification = base.Groupes()->ChercherParNom(QString::fromUtf16(NomGroupeModification));
    GroupeConsultation = base.Groupes()->ChercherParNom(QString::fromUtf16(NomGroupeConsultation));
    if (AFixture) {
        TypeProfilServeur p;
        base.ProfilsServeur()->InitialiserArticle(&p);
        p.Nom = QStringLiteral("Planning d'essai");
        p.PortTcpEcoute = QStringLiteral("0");
        ProfilEssai = base.ProfilsServeur()->AjouterArticle(p);
        IdentProfilEssai = base.ProfilsServeur()->IdentParNumero(ProfilEssai);
        // Needs ProfilEssai, set just above: the new user's assignment refers to it.
        UtilisateurModification = AjouterUtilisateur(QString::fromUtf16(LoginModificationEssai),
                                                     QString::fromUtf16(MotDePasseModificationEssai));
    }
    FServeur = std::make_unique<TKxServeurControleur>(*this);
    auto liste = std::make_unique<TListeProxiesServicesApplicatifServeur>();
    // The plain pointer is taken before the list is moved into the interlocutor, and stays valid
    // as long as the interlocutor owns the list.
    FServicesBase = liste.get();
    DeclarerClassesInvocation();
    TOrdreModificationBaseUtilisateurs::Declarer();
    DeclarerServicesBaseUtilisateursEssai(
        FServicesBase, [this](const std::function<void(TChangementsBaseUtilisateursEssai&)>& AChangement) {
            AppliquerChangements(AChangement);
        });
    // The messaging profiles, kept beside the users file.
    DeclarerServiceProfilsMessagerieEssai(
        FServicesBase,
        QFileInfo(ACheminUtilisateurs).absoluteDir().filePath(QStringLiteral("profils_messagerie.json")),
        &Appels);
    FInterlocuteurBase =
        CreerInterlocuteurDiffusionTCP(cInterlocuteurBaseUtilisateurs, FServeur.get(), std::move(liste));
}

TControleurEssai::~TControleurEssai() {
    // The interlocutor goes first because it was given the server end's pointer, then the server
    // end, which reads the base, and the manager last.
    FInterlocuteurBase = nullptr;
    FServeur.reset();
    FGestion.reset();
}

TListeProxiesServicesInvocables& TControleurEssai::ServicesBase() const {
    return *FServicesBase;
}

namespace {

// While the stand-in writes its orders, its own manager is the process's: the orders
// write references through the registered base, and the data server of this process
// has registered its copy.
class TGardeBaseControleurEssai {
public:
    explicit TGardeBaseControleurEssai(TGestionBaseUtilisateurs& AGestion) {
        // May be null when nothing was registered; then nothing is removed here and nothing is put
        // back at the end. The reference also keeps the earlier manager alive while it is out of
        // the dictionary.
        FAvant = Supports<IGestionBaseUtilisateurs>(
            TSingletonDictionnaireExtensions::GetExtension(IGestionBaseUtilisateurs::IID));
        if (FAvant) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
        TSingletonDictionnaireExtensions::AjouterExtension(IGestionBaseUtilisateurs::IID,
                                                           static_cast<IGestionBaseUtilisateurs*>(&AGestion));
    }
    ~TGardeBaseControleurEssai() {
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
        if (FAvant)
            TSingletonDictionnaireExtensions::AjouterExtension(IGestionBaseUtilisateurs::IID, FAvant.get());
    }
    // A copy would remove and restore the registration a second time.
    TGardeBaseControleurEssai(const TGardeBaseControleurEssai&) = delete;
    TGardeBaseControleurEssai& operator=(const TGardeBaseControleurEssai&) = delete;

private:
    Ref<IGestionBaseUtilisateurs> FAvant;
};

// Builds the change order O for a row of type T and sends it to the connections chosen by
// ASelecteur.
template <class O, class T>
void ControleurEssai_Envoyer(IInterlocuteur* AInterlocuteur, TXiUtilisateurs_<T>& ATable,
                             const TChangementsBaseUtilisateursEssai::TChangement& AChangement,
                             uint32_t ASelecteur) {
    T r{};
    // A deleted row can no longer be read, so its order carries a default row and the ident. Other
    // rows are read after the commit: if a call changes the same row twice, both orders hold its
    // final content.
    if (AChangement.Genre != cGenreModificationSuppression)
        ATable.EssayerLireArticle(ATable.NumeroParIdent(AChangement.Ident), &r);
    O ordre(AInterlocuteur, r, AChangement.Ident, AChangement.Genre);
    Ref<IResultat> resultat;
    Supports<IComportementAsynchrone>(Ref<IInterface>(AInterlocuteur))
        ->EnvoyerOrdreAsynchrone(&ordre, ASelecteur, resultat);
}

}  // namespace

void TControleurEssai::AppliquerChangements(
    const std::function<void(TChangementsBaseUtilisateursEssai&)>& AChangement) {
    TBaseXiUtilisateurs& base = Base();
    TChangementsBaseUtilisateursEssai changements(base);
    // One write of the users file for the whole call, once it is committed.
    TNetBaseUtilisateurs& net = *FGestion->GetNetBase();
    // Starts before the transaction, and both ways out below must end it, or later changes would
    // stay unsaved.
    net.DiffererEnregistrement();
    TypeTransactionBaseXi transaction;
    TSetupBaseXi::DebuterTransaction(base, transaction);
    try {
        AChangement(changements);
        transaction.Valider();
    } catch (...) {
        // The rollback comes before the deferred save ends, so that a write at that point finds
        // the restored base.
        transaction.Annuler();
        net.TerminerEnregistrementDiffere();
        throw;
    }
    net.TerminerEnregistrementDiffere();
    // Set up once the changes have succeeded, and undone on leaving the method, even if a send
    // raises.
    TGardeBaseControleurEssai garde(*FGestion);
    // Sent in the order the changes were made, so a user added before its assignment also arrives
    // before it.
    for (const TChangementsBaseUtilisateursEssai::TChangement& c : changements.Changements) {
        // The table's address picks the order class. Profiles go to every connected server, in
        // line with FournirBase, which hands them out before login; the other three tables wait
        // for it.
        if (c.Table == base.ProfilsServeur())
            ControleurEssai_Envoyer<TOrdreModificationProfilServeur>(
                FInterlocuteurBase.get(), *base.ProfilsServeur(), c, cSelecteurTousConnectes);
        else if (c.Table == base.Utilisateurs())
            ControleurEssai_Envoyer<TOrdreModificationUtilisateur>(
                FInterlocuteurBase.get(), *base.Utilisateurs(), c, cSelecteurTousLogues);
        else if (c.Table == base.Groupes())
            ControleurEssai_Envoyer<TOrdreModificationGroupeUtilisateurs>(
                FInterlocuteurBase.get(), *base.Groupes(), c, cSelecteurTousLogues);
        else if (c.Table == base.Affectations())
            ControleurEssai_Envoyer<TOrdreModificationAffectationUtilisateur>(
                FInterlocuteurBase.get(), *base.Affectations(), c, cSelecteurTousLogues);
    }
}

// Writes straight to the base without going through AppliquerChangements, so no change order is
// sent from here. ProfilEssai and GroupeModification must already be set for the assignment to
// mean anything.
uint32_t TControleurEssai::AjouterUtilisateur(const QString& ALogin, const QString& AMotDePasse) {
    TBaseXiUtilisateurs& base = Base();
    TypeUtilisateur u;
    // Defaults first, or they would overwrite the fields set below.
    base.Utilisateurs()->InitialiserArticle(&u);
    u.GenreUtilisateur = GU_Standard;
    u.Nom = ALogin;
    u.LoginUtilisateur.DepuisChaine(ALogin);
    u.MotDePasse.SetValeur(AMotDePasse);
    const uint32_t n = base.Utilisateurs()->AjouterArticle(u);
    TypeAffectationUtilisateur a;
    base.Affectations()->InitialiserArticle(&a);
    a.NumeroUtilisateur = n;
    a.NumeroProfilServeur = ProfilEssai;
    a.NumeroGroupeUtilisateurs = GroupeModification;
    base.Affectations()->AjouterArticle(a);
    return n;
}

bool TControleurEssai::Demarrer(uint16_t APort, uint16_t APortUdp) {
    FServeur->CommunicationTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
    FServeur->DefinirPortTcpLocal(QString::number(APort));
    // The presence side starts only if TCP opened, and the address and port above have to be set
    // before that.
    return FServeur->OuvrirCommunications(cCommunicationTcp) &&
           DemarrerPresenceEssai(*FServeur, AdresseUdp, APortUdp,
                                 QString::fromUtf16(cVersionAttendueControleur));
}

uint16_t TControleurEssai::PortTcp() const {
    return FServeur->PortEcoute();
}

uint16_t TControleurEssai::PortUdp() const {
    return FServeur->PortEcouteUdp();
}

void TControleurEssai::Fermer(uint8_t ACause) {
    // Works from the list of numbers and looks each one up again, since a connection may be gone
    // by its turn. Relayed clients are passed over: they have no link of their own to close.
    for (int32_t n : FServeur->CommunicationTcpServeur().ClientsConnectes().Numeros()) {
        TypeClientIP client;
        if (FServeur->CommunicationTcpServeur().ChercherClient(n, client) && client.EstDirect())
            FServeur->CommunicationTcpServeur().DeconnecterClient(n, ACause);
    }
}

TKxServeur& TControleurEssai::Serveur() const {
    return *FServeur;
}

}  // namespace orv::test
