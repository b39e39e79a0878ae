// The users-base tables: the built-in rows, the unique keys, and the questions the
// server asks about a user in a planning.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/runtime/Extensions.h"
#include "model/schema/BaseXiOV.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/JournauxTemoin.h"

using namespace orv;
using namespace orv::test;

namespace {

// Every test gets a new instance, so a base changed by one test is never seen by another. The row
// numbers kept beside the base are plain copies: they don't follow a later change to the tables.
class TablesUtilisateurs : public ::testing::Test {
protected:
    // The built-in rows already exist once e is built, so their numbers are only looked up here.
    // The two plannings differ in both name and port because each of these is a unique key of its
    // own.
    TablesUtilisateurs() {
        superviseur = e.Utilisateurs().NumeroSuperviseur();
        invite = e.Utilisateurs().NumeroInvite();
        admin = e.Groupes().NumeroGroupeAdministration();
        modif = e.Groupes().ChercherParNom("Modification");
        consult = e.Groupes().ChercherParNom("Consultation");
        p1 = e.Profil("Planning 1", "9001");
        p2 = e.Profil("Planning 2", "9002");
    }
    TBaseUtilisateursEssai e;
    uint32_t superviseur, invite, admin, modif, consult, p1, p2;
};

}  // namespace

// A number of 0 means that the row was not found, so the first assertions stop the test before any
// row is read through a bad number.
TEST_F(TablesUtilisateurs, TheBuiltInRowsAreMadeOnceProtectedAndFoundAgainWithoutCreating) {
    ASSERT_NE(superviseur, 0u);
    ASSERT_NE(invite, 0u);
    ASSERT_NE(admin, 0u);
    ASSERT_NE(modif, 0u);
    ASSERT_NE(consult, 0u);
    TypeUtilisateur u;
    e.Utilisateurs().LireArticle(superviseur, u);
    EXPECT_EQ(u.GenreUtilisateur, GU_SuperUtilisateur);
    EXPECT_EQ(u.LoginUtilisateur.VersChaine(), "SPR");
    e.Utilisateurs().LireArticle(invite, u);
    EXPECT_EQ(u.Nom, QString::fromUtf16(u"Invité"));
    EXPECT_EQ(u.LoginUtilisateur.VersChaine(), "INV");
    TypeGroupeUtilisateurs g;
    e.Groupes().LireArticle(admin, g);
    EXPECT_EQ(g.Autorisations, GA_Admin);
    // The rights are stored in the row as bytes and must be turned back into a set before they can
    // be compared.
    EXPECT_EQ(OctetsEnDroits(g.Droits), TousLesDroits);
    EXPECT_TRUE(e.Groupes().EstGroupeAdministration(admin));
    EXPECT_FALSE(e.Groupes().EstGroupeAdministration(modif));
    // An unknown number raises instead of answering false, so a caller cannot mistake a missing
    // group for an ordinary one.
    EXPECT_THROW(e.Groupes().EstGroupeAdministration(999), EExceptionArticleInexistant);

    // An ordinary user serves as the counter-example: it can be deleted, while the two built-in
    // users refuse both change and deletion.
    const uint32_t standard = e.Utilisateur("Durand");
    for (uint32_t n : {superviseur, invite}) {
        EXPECT_FALSE(e.Utilisateurs().EstModifiable(n));
        EXPECT_FALSE(e.Utilisateurs().EstSupprimable(n));
    }
    EXPECT_TRUE(e.Utilisateurs().EstSupprimable(standard));
    EXPECT_FALSE(e.Groupes().EstModifiable(admin));
    EXPECT_FALSE(e.Groupes().EstSupprimable(admin));
    // Being made with the base is not what protects a group: this one is found from the start too,
    // yet it may be deleted.
    EXPECT_TRUE(e.Groupes().EstSupprimable(modif));

    // Running the managers again, even allowed to create, makes nothing new.
    const int32_t nbUtilisateurs = e.Utilisateurs().NombreArticles(),
                  nbGroupes = e.Groupes().NombreArticles();
    // The second argument set to true forbids creation and set to false allows it. Both calls must
    // find the existing rows and leave the counts and the remembered numbers as they were.
    e.Base->CreerArticlesInitiaux(nullptr, false);
    e.Base->CreerArticlesInitiaux(nullptr, true);
    EXPECT_EQ(e.Utilisateurs().NombreArticles(), nbUtilisateurs);
    EXPECT_EQ(e.Groupes().NombreArticles(), nbGroupes);
    EXPECT_EQ(e.Utilisateurs().NumeroSuperviseur(), superviseur);
    EXPECT_EQ(e.Groupes().NumeroGroupeAdministration(), admin);

    // A base that may not create finds nothing and makes nothing.
    TBaseUtilisateursEssai vide(false);
    // The base was built with false, so it holds no rows yet. A lookup that may not create has to
    // leave both tables empty and the numbers at 0.
    vide.Base->CreerArticlesInitiaux(nullptr, true);
    EXPECT_EQ(vide.Utilisateurs().NombreArticles(), 0);
    EXPECT_EQ(vide.Utilisateurs().NumeroSuperviseur(), 0u);
    EXPECT_EQ(vide.Groupes().NumeroGroupeAdministration(), 0u);
}

TEST(TablesUtilisateursMotDePasse, TheSupervisorIsMadeOnlyWithAPasswordAndTheGuestWithout) {
    // Reads the password as the row holds it, so that the tests check the stored value and not
    // merely that a source was asked.
    const auto motDePasse = [](TBaseUtilisateursEssai& AEssai, uint32_t ANumero) {
        TypeUtilisateur u;
        AEssai.Utilisateurs().LireArticle(ANumero, u);
        return u.MotDePasse.GetValeur();
    };
    // Passes the clear text through the same type as the row does, so the two sides compare equal
    // whatever form GetValeur returns.
    const auto attendu = [](const QString& AClair) {
        TypeMotDePasseCrypte m;
        m.SetValeur(AClair);
        return m.GetValeur();
    };
    // The base's own source.
    TBaseUtilisateursEssai propre;
    EXPECT_EQ(motDePasse(propre, propre.Utilisateurs().NumeroSuperviseur()),
              attendu(QString::fromUtf16(MotDePasseSuperviseurFactice)));
    // The guest is made even though it has no password, and its row keeps an empty one.
    EXPECT_TRUE(motDePasse(propre, propre.Utilisateurs().NumeroInvite()).isEmpty());

    // Without one, the registered source; with neither, or an empty password, no supervisor.
    for (const QString& enregistre : {u"credentials"_qs, QString()}) {
        // Building with false delays the creation of the rows, which leaves time to change the
        // password source before CreerArticlesInitiaux needs it.
        TBaseUtilisateursEssai sans(false);
        // The base's own source comes first, so it has to be removed for the registered one to be
        // used.
        sans.Base->SetSourceMotDePasseSuperviseur({});
        // A null string stands for the pass with no source at all: nothing is registered then, and
        // the supervisor must be missing at the end.
        if (!enregistre.isNull())
            TSingletonDictionnaireExtensions::AjouterExtension(
                ISourceMotDePasseSuperviseur::IID,
                Ref<ISourceMotDePasseSuperviseur>(Creer<TSourceMotDePasseSuperviseurFixe>(enregistre)));
        if (enregistre.isEmpty()) {
            // The base still opens, with its guest; the refusal goes to the journals.
            Ref<TJournauxTemoin> journaux = Creer<TJournauxTemoin>();
            // The witness is registered around this single call only, so the one event counted
            // below can come from nothing else.
            TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux.get());
            sans.Base->CreerArticlesInitiaux(nullptr, false);
            TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
            // The search by kind looks at the rows themselves. The remembered number alone could
            // be 0 while a supervisor row was left in the table.
            EXPECT_EQ(sans.Utilisateurs().PremierDuGenre(GU_SuperUtilisateur), 0u);
            EXPECT_EQ(sans.Utilisateurs().NumeroSuperviseur(), 0u);
            EXPECT_NE(sans.Utilisateurs().NumeroInvite(), 0u);
            ASSERT_EQ(journaux->Evenements.size(), 1);
            EXPECT_TRUE(journaux->Evenements[0].contains(
                LoadResString(BaseXiUtilisateurs_RS_SuperviseurSansMotDePasse)));
        } else {
            sans.Base->CreerArticlesInitiaux(nullptr, false);
            EXPECT_EQ(motDePasse(sans, sans.Utilisateurs().NumeroSuperviseur()), attendu(enregistre));
        }
        // The extension dictionary outlives the local base, so the source is taken out after each
        // pass. This also runs on the pass that registered nothing.
        TSingletonDictionnaireExtensions::SupprimerExtension(ISourceMotDePasseSuperviseur::IID);
    }
}

namespace {

// The users service as the controller runs it: a creation adds the row, a password is
// written into it, a deletion removes it; each step may be refused.
class TServiceUtilisateurInitiauxEssai : public TServiceUtilisateurFactice {
public:
    // The service keeps a reference to the table and does not own it, so the base holding the
    // table must outlive the use of the service.
    explicit TServiceUtilisateurInitiauxEssai(TXiUtilisateur& ATable) : FTable(ATable) {}
    // The parent is called first: it writes the call in the journal and raises if the call is to
    // be refused, so a refused creation adds no row. The number it sets in cree is then replaced
    // by that of the real row, which the following calls need.
    void Creer(const QString& c, const QString& n, const QString& p, const TypeLoginCrypte& l,
               TypeGenreUtilisateur g, uint32_t& cree) override {
        TServiceUtilisateurFactice::Creer(c, n, p, l, g, cree);
        TypeUtilisateur r;
        FTable.InitialiserArticle(&r);
        r.Nom = n;
        r.LoginUtilisateur = l;
        r.GenreUtilisateur = g;
        cree = FTable.AjouterArticle(r);
    }
    // The whole row is read before it is written back, so that only the password changes. A
    // refusal raised by the parent leaves the row as it was.
    void ModifierMotDePasse(uint32_t u, const TypeMotDePasseCrypte& m) override {
        TServiceUtilisateurFactice::ModifierMotDePasse(u, m);
        TypeUtilisateur r;
        FTable.LireArticle(u, r);
        r.MotDePasse = m;
        FTable.ModifierArticle(u, r);
    }
    // The journal entry and the possible refusal come before the deletion, so a refused deletion
    // keeps the row.
    void Supprimer(uint32_t u) override {
        TServiceUtilisateurFactice::Supprimer(u);
        FTable.SupprimerArticle(u);
    }

private:
    TXiUtilisateur& FTable;
};

}  // namespace

TEST(TablesUtilisateursService, TheBuiltInRowsAreMadeThroughTheServicesWhoseFailuresAreIgnored) {
    const QString spr = QString::number(GU_SuperUtilisateur), inv = QString::number(GU_Invite);
    // Each case names the calls that each service refuses, the exact calls expected on the users
    // service in their order, and which of the two built-in users must exist at the end.
    struct Cas {
        const char* Nom;
        QSet<QString> RefusUtilisateur, RefusGroupe;
        bool AvecMotDePasse;
        QStringList JournalUtilisateur;
        bool Superviseur, Invite;
    };
    // The full sequence when nothing is refused. The supervisor is created without its password,
    // which is set by a second call, and the guest comes last. A refused call is still journaled,
    // which is why a refused Creer appears in the expected lists.
    const QStringList creations = {u"Creer(,Superviseur,,SPR,"_qs + spr + u')', u"ModifierMotDePasse(1)"_qs,
                                   u"Creer(,Invité,,INV,"_qs + inv + u')'};
    for (const Cas& c : std::initializer_list<Cas>{
             {"all made", {}, {}, true, creations, true, true},
             {"every creation refused",
              {u"Creer"_qs},
              {u"Creer"_qs},
              true,
              {u"Creer(,Superviseur,,SPR,"_qs + spr + u')', u"Creer(,Invité,,INV,"_qs + inv + u')'},
              false,
              false},
             // A supervisor whose password cannot be set is taken away again.
             {"password refused",
              {u"ModifierMotDePasse"_qs},
              {},
              true,
              {creations[0], creations[1], u"Supprimer(1)"_qs, u"Creer(,Invité,,INV,"_qs + inv + u')'},
              false,
              true},
             // Without a password the supervisor is not even asked for.
             {"no password", {}, {}, false, {u"Creer(,Invité,,INV,"_qs + inv + u')'}, false, true},
         }) {
        SCOPED_TRACE(c.Nom);
        // Each case has a new empty base, so the first user added gets number 1. That is the
        // number seen in ModifierMotDePasse(1) and Supprimer(1).
        TBaseUtilisateursEssai e(false);
        // A source that gives an empty password counts as having no password, so this replaces the
        // one the base was built with.
        if (!c.AvecMotDePasse)
            e.Base->SetSourceMotDePasseSuperviseur(
                Ref<ISourceMotDePasseSuperviseur>(Creer<TSourceMotDePasseSuperviseurFixe>(QString())));
        Ref<TServiceUtilisateurInitiauxEssai> utilisateurs =
            Creer<TServiceUtilisateurInitiauxEssai>(e.Utilisateurs());
        Ref<TServiceGroupeUtilisateursFactice> groupes = Creer<TServiceGroupeUtilisateursFactice>();
        // The refusals must be in place before the rows are made, since a service looks at them
        // when it is called.
        utilisateurs->Refus = c.RefusUtilisateur;
        groupes->Refus = c.RefusGroupe;
        OffrirService<IServiceUtilisateur>(e.Proxies, utilisateurs.get());
        OffrirService<IServiceGroupeUtilisateurs>(e.Proxies, groupes.get());
        // From here on the base asks the services for its built-in rows instead of adding them
        // itself.
        e.Base->SetProxiesServices(&e.Proxies);

        // A refused call raises inside the service, but it must not come out of here: a base has
        // to open even when some of its built-in rows could not be made.
        EXPECT_NO_THROW(e.Base->CreerArticlesInitiaux(nullptr, false));
        EXPECT_EQ(utilisateurs->Journal, c.JournalUtilisateur);
        EXPECT_EQ(e.Utilisateurs().NumeroSuperviseur() != 0, c.Superviseur);
        EXPECT_EQ(e.Utilisateurs().NumeroInvite() != 0, c.Invite);
        if (c.Superviseur) {
            TypeUtilisateur u;
            e.Utilisateurs().LireArticle(e.Utilisateurs().NumeroSuperviseur(), u);
            TypeMotDePasseCrypte attendu;
            attendu.SetValeur(QString::fromUtf16(MotDePasseSuperviseurFactice));
            EXPECT_EQ(u.MotDePasse.GetValeur(), attendu.GetValeur());
        }
        // The groups are asked for with their rights; none is added here but by the service.
        ASSERT_EQ(groupes->Journal.size(), 3);
        // The three groups are requested in every case, even when the service refuses each Creer,
        // so one failure does not stop the next request. The rights are compared as hexadecimal
        // text.
        EXPECT_EQ(groupes->Journal[0], u"Creer(0,Administration,"_qs +
                                           QString::fromLatin1(DroitsEnOctets(TousLesDroits).toHex()) +
                                           u",)"_qs);
        EXPECT_TRUE(groupes->Journal[1].startsWith(u"Creer(1,Modification,"_qs));
        EXPECT_TRUE(groupes->Journal[2].startsWith(u"Creer(3,Consultation,"_qs));
        // This group service only keeps a journal. A row found here would mean that the base had
        // added it directly, besides asking the service.
        EXPECT_EQ(e.Groupes().NombreArticles(), 0);
        // The list of services belongs to e, so the base lets go of it before both are destroyed
        // at the end of the pass.
        e.Base->SetProxiesServices(nullptr);
    }
}

// Four answers are checked for each pair of user and planning: the group, the level, whether the
// user administers the planning and whether the user may enter it.
TEST_F(TablesUtilisateurs,
       TheSupervisorWorksInTheAdministrationGroupWithoutAssignmentAndTheGuestNeverAdministers) {
    const uint32_t durand = e.Utilisateur("Durand");
    // This user has the supervisor's kind without being the built-in supervisor. It shows that the
    // administration group is given by the remembered number and not by the kind.
    const uint32_t autreSuper = e.Utilisateur("Martin", GU_SuperUtilisateur);
    e.Affecter(durand, p1, admin);
    e.Affecter(invite, p1, admin);  // even assigned to the administration group
    e.Affecter(durand, p2, consult);

    struct Cas {
        const char* nom;
        uint32_t utilisateur, profil, groupe;
        TypeGenreAutorisation niveau;
        bool administrateur, autorise;
    };
    // The level alone does not say whether a user may enter: an unknown user or planning still
    // gets GA_Consult, and only the last column refuses it. In the same way, the guest keeps
    // GA_Admin as its level when assigned to that group, but is never an administrator.
    const Cas cas[] = {
        {"supervisor, p1", superviseur, p1, admin, GA_Admin, true, true},
        {"supervisor, p2", superviseur, p2, admin, GA_Admin, true, true},
        {"guest assigned as admin", invite, p1, admin, GA_Admin, false, true},
        {"guest not assigned", invite, p2, 0, GA_Consult, false, true},
        {"admin assignment", durand, p1, admin, GA_Admin, true, true},
        {"consultation assignment", durand, p2, consult, GA_Consult, false, true},
        {"other supervisor-kind user", autreSuper, p1, 0, GA_Consult, false, true},
        {"no such user", 999, p1, 0, GA_Consult, false, false},
        {"no such planning", durand, 999, 0, GA_Consult, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(e.Affectations().GroupeUtilisateur(c.utilisateur, c.profil), c.groupe);
        EXPECT_EQ(e.Affectations().AutorisationUtilisateur(c.utilisateur, c.profil), c.niveau);
        EXPECT_EQ(e.Affectations().EstAdministrateur(c.utilisateur, c.profil), c.administrateur);
        EXPECT_EQ(e.Affectations().EstAutoriseDansProfil(c.utilisateur, c.profil), c.autorise);
    }
    EXPECT_TRUE(e.Affectations().EstAdministrateurDUnProfil(superviseur));
    // Administering one planning is enough: this user administers p1 and only consults p2.
    EXPECT_TRUE(e.Affectations().EstAdministrateurDUnProfil(durand));
    EXPECT_FALSE(e.Affectations().EstAdministrateurDUnProfil(invite));
    // The second supervisor-kind user has no assignment row and still answers 1, while a user made
    // with the default kind and an unknown number both give 0.
    EXPECT_EQ(e.Affectations().EstAffecte(autreSuper), 1);
    EXPECT_EQ(e.Affectations().EstAffecte(e.Utilisateur("Petit")), 0);
    EXPECT_EQ(e.Affectations().EstAffecte(999), 0);

    TypeGroupeUtilisateurs g;
    EXPECT_EQ(e.Affectations().LireGroupeUtilisateur(durand, p2, g), consult);
    EXPECT_EQ(g.Nom, "Consultation");
    // The same g is used again while it still holds "Consultation", so the empty name below proves
    // that a failed read clears the row.
    EXPECT_EQ(e.Affectations().LireGroupeUtilisateur(durand, 999, g), 0u);
    EXPECT_TRUE(g.Nom.isEmpty());
    EXPECT_EQ(e.Affectations().AffectationsDeUtilisateur(durand).size(), 2u);
    // The two rows are those of Durand and the guest. The supervisor's place in the administration
    // group is worked out and never stored, so it is not counted.
    EXPECT_EQ(e.Affectations().AffectationsDuProfilServeur(p1).size(), 2u);
    EXPECT_FALSE(e.Affectations().GroupeSansAffectation(admin));
    EXPECT_TRUE(e.Affectations().GroupeSansAffectation(modif));

    // Without its administration group the supervisor only consults.
    e.Groupes().SetNumeroGroupeAdministration(0);
    // The supervisor had GA_Admin in this planning a moment ago. The level is worked out from the
    // group number on each question, so the change acts at once.
    EXPECT_EQ(e.Affectations().AutorisationUtilisateur(superviseur, p1), GA_Consult);
}

// Each case breaks one unique key and leaves the others free, so the exception can only come from
// the key that the case names.
TEST_F(TablesUtilisateurs, UniqueKeysRefuseASecondRowWithTheSameKey) {
    const uint32_t durand = e.Utilisateur("Durand");
    // This assignment is the one that the last case of the table runs into.
    e.Affecter(durand, p1, modif);
    struct Cas {
        const char* nom;
        std::function<void()> ajout;
    };
    const Cas cas[] = {
        {"same login, other case",
         [&] {
             TypeUtilisateur r;
             e.Utilisateurs().InitialiserArticle(&r);
             r.Nom = "Autre";
             // Spaces around the login and its case are ignored: this text and "Durand" give the
             // same key.
             r.LoginUtilisateur.DepuisChaine(u"  durand ");
             e.Utilisateurs().AjouterArticle(r);
         }},
        {"same surname and first name",
         [&] {
             TypeUtilisateur r;
             e.Utilisateurs().InitialiserArticle(&r);
             r.Nom = "DURAND";
             // A login of its own keeps the login key out of play, so the refusal comes from the
             // names, which are compared without regard to case.
             r.LoginUtilisateur.DepuisChaine(u"D2");
             e.Utilisateurs().AjouterArticle(r);
         }},
        {"same group name", [&] { e.Groupe("modification", GA_Consult); }},
        {"same profile name", [&] { e.Profil("planning 1", "9100"); }},
        {"same profile port", [&] { e.Profil("Planning 3", "9001"); }},
        {"two groups in one planning", [&] { e.Affecter(durand, p1, consult); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_THROW(c.ajout(), EExceptionCreationImpossible);
    }
    // The same user may have a group in another planning: the key joins user and planning, not the
    // user alone.
    EXPECT_NE(e.Affecter(durand, p2, consult), 0u);
    EXPECT_EQ(e.Utilisateurs().ChercherParLogin(e.Utilisateurs().LireLogin(durand)), durand);
    // The login was given as "Durand" and reads back in capitals, the form in which it is kept.
    EXPECT_EQ(e.Utilisateurs().LoginParIdent(e.Ident(durand)).VersChaine(), "DURAND");
    EXPECT_EQ(e.Utilisateurs().LireLogin(999).VersChaine(), "");
    // An assignment needs its three rows.
    EXPECT_THROW(e.Affecter(durand, 999, consult), EExceptionReferencementInvalide);
    // A user number of 0 is refused like an unknown one; it does not mean an assignment left
    // without a user.
    EXPECT_THROW(e.Affecter(0, p2, consult), EExceptionReferencementInvalide);
}

// Each login is scrambled with a key of its own, so equal logins never share bytes; the
// login key must still order and find them by their clear text, whether the first
// characters tell them apart or only a late one does.
TEST_F(TablesUtilisateurs, TheLoginKeyFindsEveryLoginByItsClearTextWhateverItsScrambling) {
    // The list is out of order on purpose and mixes hard neighbours: "0001" and "0002" differ only
    // at the last character, "00010" continues "0001", and "é~€" continues "é~". The accented ones
    // check that case is ignored beyond plain letters.
    const QString logins[] = {
        "b",
        "a",
        "ab",
        "ETUDIANT-2024-0002",
        "etudiant-2024-0001",
        "Etudiant-2024-00010",
        "ÉLÈVE",
        "eleve-x",
        "zoé",
        "a.b@c",
        "é~€",
        "é~",
    };
    std::vector<uint32_t> numeros;
    // The numbers are stored at the same index as their logins, which the loop below relies on.
    for (const QString& l : logins) numeros.push_back(e.Utilisateur(l));
    for (size_t i = 0; i < std::size(logins); ++i) {
        SCOPED_TRACE(logins[i].toStdString());
        TypeLoginCrypte cle;
        cle.DepuisChaine(logins[i].toLower());
        EXPECT_EQ(e.Utilisateurs().ChercherParLogin(cle), numeros[i]);
        // One more character must give no match: a search that compared only the beginning would
        // take "a!" for "a".
        cle.DepuisChaine(logins[i] + "!");
        EXPECT_EQ(e.Utilisateurs().ChercherParLogin(cle), 0u);
    }
    TypeUtilisateur r;
    e.Utilisateurs().InitialiserArticle(&r);
    r.Nom = "Autre";
    // The surname differs from the others, so only the login can cause the refusal. It must hold
    // even though this copy is scrambled with another key.
    r.LoginUtilisateur.DepuisChaine(u"etudiant-2024-0001");
    EXPECT_THROW(e.Utilisateurs().AjouterArticle(r), EExceptionCreationImpossible);
}

TEST_F(TablesUtilisateurs, AUserLabelIsTrimmedAndFallsBackOnTheClearLogin) {
    struct Cas {
        const char* civilite;
        const char* nom;
        const char* prenom;
        const char* login;
        const char* libelle;
    };
    // The parts are joined by single spaces and an empty one leaves no gap, as in "Mme Petit".
    // Without a surname the title and the first name are both dropped, and the login is given in
    // capitals: "ANNE".
    const Cas cas[] = {
        {"M.", "Durand", "Paul", "pdurand", "M. Durand Paul"},
        {"", "Dupont", "Paul", "pdupont", "Dupont Paul"},
        {"Mme", "Petit", "", "petit", "Mme Petit"},
        {"Mme", "", "Anne", "anne", "ANNE"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.libelle);
        TypeUtilisateur r;
        e.Utilisateurs().InitialiserArticle(&r);
        r.Civilite = c.civilite;
        r.Nom = c.nom;
        r.Prenom = c.prenom;
        r.LoginUtilisateur.DepuisChaine(QString::fromUtf8(c.login));
        EXPECT_EQ(e.Utilisateurs().LibelleUtilisateur(e.Utilisateurs().AjouterArticle(r)), c.libelle);
    }
    EXPECT_EQ(e.Utilisateurs().LibelleUtilisateur(999), "");
}

// Besides their rows, the tables remember the built-in numbers and a set of protected rows. A
// rollback has to restore both along with the rows.
TEST_F(TablesUtilisateurs, ARollbackGivesTheBuiltInNumbersBackAndEmptyingForgetsThem) {
    // Each table has its own transaction, so both are opened here and both are cancelled below.
    e.Utilisateurs().DebuterTransaction();
    e.Groupes().DebuterTransaction();
    const uint32_t durand = e.Utilisateur("Durand");  // materialises the level
    const uint32_t temporaire = e.Groupe("Temporaire", GA_Modif);
    e.Utilisateurs().SetNumeroSuperviseur(0);
    // The protection is put on rows that the rollback removes, so the marks must go with them.
    e.Utilisateurs().ProtegerArticle(durand);
    e.Groupes().ProtegerArticle(temporaire);
    e.Groupes().SetNumeroGroupeAdministration(0);
    e.Utilisateurs().AnnulerTransaction();
    e.Groupes().AnnulerTransaction();
    EXPECT_EQ(e.Utilisateurs().NumeroSuperviseur(), superviseur);
    EXPECT_FALSE(e.Utilisateurs().Proteges().Contains(durand));
    EXPECT_FALSE(e.Groupes().Proteges().Contains(temporaire));
    EXPECT_EQ(e.Groupes().NumeroGroupeAdministration(), admin);

    e.Utilisateurs().Vider();
    e.Groupes().Vider();
    EXPECT_EQ(e.Utilisateurs().NumeroSuperviseur(), 0u);
    EXPECT_EQ(e.Utilisateurs().NumeroInvite(), 0u);
    // The question is asked about a row that no longer exists. The answer is true because the
    // users table has dropped its protected set, and no exception is raised.
    EXPECT_TRUE(e.Utilisateurs().EstModifiable(superviseur));
    EXPECT_EQ(e.Groupes().NumeroGroupeAdministration(), 0u);
    EXPECT_FALSE(e.Groupes().EstSupprimable(admin));  // the groups keep their protected set
}

TEST(TablesUtilisateursPlanning, ThePlanningBaseHoldsTheAccountsTableToo) {
    ASSERT_NE(TSchemaBaseXiOV::Planning().Ligne("TXiVilmoth"), nullptr);
    // The base is built from a part of the planning schema with this one table, so no other table
    // is needed for the test.
    auto base =
        TBaseXi::Creer<TBaseXiOV>(0, nullptr, TSchemaBaseXiOV::Planning().SousEnsemble({"TXiVilmoth"}));
    TXiVilmoth* comptes = base->Objet<TXiVilmoth>();
    ASSERT_NE(comptes, nullptr);
    TypeVilmoth v;
    comptes->InitialiserArticle(&v);
    v.Email = "compte@ecole.fr";
    EXPECT_EQ(comptes->AjouterArticle(v), 1u);
}

// The accessors are asked in three states: no manager registered, a manager without a base, and a
// manager with a base. The first two give null pointers and no exception.
TEST(TablesUtilisateursAccesseurs, TheAccessorsFollowTheRegisteredManagersBaseAndNeverRaise) {
    // The order of this list matters, since it is compared place by place with the tables of the
    // base further down.
    const auto tables = [] {
        return std::vector<const void*>{GetXiVilmoth(), GetXiUtilisateur(), GetXiGroupeUtilisateurs(),
                                        GetXiProfilServeur(), GetXiAffectationUtilisateur()};
    };
    const std::vector<const void*> aucune(5, nullptr);
    // This address is only compared and never followed. It shows that a failed attempt leaves the
    // caller's pointer untouched instead of setting it to null.
    auto* sentinelle = reinterpret_cast<TXiProfilServeur*>(0x10);
    TXiProfilServeur* profils = sentinelle;
    EXPECT_EQ(tables(), aucune);
    EXPECT_FALSE(EssayerGetXiProfilServeur(profils));
    EXPECT_EQ(profils, sentinelle);

    Ref<TGestionBaseUtilisateursFactice> gestion(Creer<TGestionBaseUtilisateursFactice>());
    gestion->Enregistrer();
    EXPECT_EQ(tables(), aucune);
    EXPECT_FALSE(EssayerGetXiProfilServeur(profils));

    TBaseUtilisateursEssai e(false);
    // The manager gets a plain pointer; e still owns the base. The accessors must follow this
    // change without a new registration.
    gestion->Base = e.Base.get();
    // The tables in their places in the base.
    std::vector<const void*> attendues;
    for (int32_t i = 0; i < e.Base->NombreTables(); ++i) attendues.push_back(e.Base->GetTableFromIndex(i));
    EXPECT_EQ(tables(), attendues);
    // Checking both ends ties the order by index to known tables, so that two lists wrong in the
    // same way would not pass.
    EXPECT_EQ(attendues.front(), &e.Vilmoth());
    EXPECT_EQ(attendues.back(), &e.Affectations());
    EXPECT_TRUE(EssayerGetXiProfilServeur(profils));
    EXPECT_EQ(profils, &e.Profils());
}
