// Room-booking requests as their callers reach them: over loopback, on a generated planning
// served as the program serves it; desktop clients through the booking service, the web
// front end through its withdrawal entries.
#include <gtest/gtest.h>

#include <optional>

#include "e2e/PlanningMinusculeServi.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Matiere.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/controller/ControleurEssai.h"
#include "support/ContexteAppelEssai.h"
#include "support/GenerateurPlanning.h"
#include "support/ReglagesEspacesWeb.h"

namespace orv {
namespace {

using EtatServi = TypeEtatDemandeReservation;

// Builds the domain from a single interval, so a call names its two bounds: (10, 12) for the
// requests made by desktop clients, (40, 41) for the web entry.
TypeDomaine SemainesServies(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// Calls go out through Appeler and a client's proxy, or through a web client's entry, while
// results are read straight from the tables of the served base. The services and the web entries
// name rows by ident and the tables by number, so each helper converts with IdentParNumero before
// a call, and Demande converts the answer back with NumeroParIdent.
class DemandesReservationServiesTest : public test::TPlanningMinusculeServiTest {
protected:
    void SetUp() override {
        // A fatal assertion only leaves the function it stands in; without this wrapper a failed
        // base SetUp would go on into the loop below.
        ASSERT_NO_FATAL_FAILURE(TPlanningMinusculeServiTest::SetUp());
        for (const uint32_t n : Ressources()->Numeros()) {
            const TypeRessource& r = *Ressources()->GetPointeurArticleExistant(n);
            // Every teacher is kept, because one test needs a signer and a colleague; for the
            // class and the room the first one found is enough, 0 meaning none yet.
            if (r.Genre == TypeGenreRessource::Professeur) Professeurs.push_back(n);
            if (r.Genre == TypeGenreRessource::Classe && Classe == 0) Classe = n;
            // A room row with NombreSalles of 2 or more is passed over, even when it comes first;
            // 0 and 1 are both accepted.
            if (r.Genre == TypeGenreRessource::Salle && Salle == 0 && r.NombreSalles <= 1) Salle = n;
        }
        ASSERT_GE(Professeurs.size(), 2u);
        // The product is 0 as soon as either number is, so one check covers both. A fatal failure
        // here keeps the test body from running.
        ASSERT_NE(Classe * Salle, 0u);
    }
    TXiRessource* Ressources() const { return Banc.BaseServie()->ObjetRequis<TXiRessource>(); }
    TXiDemandeReservation* Demandes() const {
        return Banc.BaseServie()->ObjetRequis<TXiDemandeReservation>();
    }
    uint32_t IdentRessource(uint32_t n) const { return Ressources()->IdentParNumero(n); }
    // A copy in the served planning of the users-base user with that login, as the planning
    // holds one for each user of its profile.
    void Copie(const QString& ALogin) const {
        TXiCopieUtilisateur* copies = Banc.BaseServie()->ObjetRequis<TXiCopieUtilisateur>();
        // The users base is searched by the login in its TypeLoginCrypte form, so the plain text
        // is converted first.
        TypeLoginCrypte login;
        login.DepuisChaine(ALogin);
        TypeCopieUtilisateur c;
        copies->InitialiserArticle(&c);
        // Ties the copy to its original by number: the user must already be in the users base when
        // Copie is called, which is why ClientAvecCopie adds it first.
        c.NoOriginal = Banc.BaseServeur->GetBaseXi()->Utilisateurs()->ChercherParLogin(login);
        c.Nom = ALogin;
        copies->AjouterArticle(c);
    }
    // The refusal's message; empty when the call went through.
    template <class F>
    static QString Appeler(test::TClientEssai& AClient, F&& AAppel) {
        TProxyServiceInvocable* service = AClient.Proxy<IServiceDemandeReservation>();
        // A missing service gives a text rather than an empty string, or it would read as a call
        // that went through.
        if (!service) return u"pas de service"_qs;
        try {
            AAppel(*service);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }
    // A teacher's request for the room, on a new course of the class, made by a client; its
    // number in the served base.
    uint32_t Demande(test::TClientEssai& AClient, uint32_t AProfesseur) {
        uint32_t cours = 0, cree = 0;
        // A refusal is recorded without stopping the helper, which still returns a number; the
        // tests therefore check that number with ASSERT_NE before using it.
        EXPECT_EQ(
            Appeler(AClient,
                    [&](TProxyServiceInvocable& s) {
                        // Teacher, class and room leave as idents. Weeks 10 to 12 are the ones the
                        // first test later gives the room on.
                        AppelerDistant<&IServiceDemandeReservation::CreerSansCourExistant>(
                            s, TypeDemandeurDemandeReservation::ddrProfesseur, IdentRessource(AProfesseur), 2,
                            SemainesServies(10, 12), 0u, 0u, 0u, TColor(0), TypeGenreCalendrier::P1, 0u, 0, 0,
                            TypeEtatLorsDemande::eld_Libre,
                            TCardinalDynArray{IdentRessource(Classe), IdentRessource(Salle)},
                            TCardinalDynArray{}, TCardinalDynArray{}, u"Vidéoprojecteur"_qs, cours, cree);
                    }),
            QString());
        // The service answers with an ident in cree, while the table lookups of the tests want the
        // row number.
        return Demandes()->NumeroParIdent(cree);
    }
    QString Accepter(test::TClientEssai& AClient, uint32_t ADemande, bool AForce) {
        // The request goes alone in its array, so the text returned concerns that one only. The
        // value left in problemes is not looked at: a refusal shows through the exception.
        return Appeler(AClient, [&](TProxyServiceInvocable& s) {
            int32_t problemes = 0;
            AppelerDistant<&IServiceDemandeReservation::ModifierEtatDemandeTableau>(
                s, TCardinalDynArray{Demandes()->IdentParNumero(ADemande)}, EtatServi::tdrDemandeValidee, 0u,
                false, problemes, AForce, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        });
    }
    // A client of a new users-base user of that authorisation, who has its copy in the
    // served planning; nil when it could not log in.
    std::unique_ptr<test::TClientEssai> ClientAvecCopie(const QString& ALogin, const QString& AMotDePasse,
                                                        TypeGenreAutorisation AAutorisation) {
        // The order matters: the user is added, then copied into the planning by a search on its
        // login, and only then logs in. A 0 from the first step ends in nil, which the tests
        // assert on.
        if (Banc.AjouterUtilisateur(ALogin, AMotDePasse, AAutorisation) == 0) return nullptr;
        Copie(ALogin);
        return Banc.Client(ALogin, AMotDePasse);
    }
    // The room of the fixture given in answer to the request, over ASemaines.
    QString DonnerSalle(test::TClientEssai& AClient, uint32_t ADemande, TypeDomaine ASemaines) {
        return Appeler(AClient, [&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceDemandeReservation::AjouterSalleDansCoursAssocie>(
                s, Demandes()->IdentParNumero(ADemande), IdentRessource(Salle), ASemaines, false);
        });
    }
    // Reads the row in the served base itself, so the state seen is the server's and not a
    // client's view of it. The request must exist.
    EtatServi Etat(uint32_t n) const { return Demandes()->GetPointeurArticleExistant(n)->EtatDemande; }

    // Row numbers, in the order of the table: [0] signs the withdrawal entry and [1] is the
    // colleague.
    std::vector<uint32_t> Professeurs;
    // Row numbers, not idents; SetUp stops the test when either is still 0.
    uint32_t Classe = 0, Salle = 0;
};

// Both users try the same change on one request, the consultant first: had the administrator gone
// first, the request would already be accepted and the refusal would prove nothing about its
// state.
TEST_F(DemandesReservationServiesTest, ATeachersRequestIsAcceptedByAnAdministratorNotByAConsultant) {
    const uint32_t d = Demande(*Client, Professeurs[0]);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(Etat(d), EtatServi::tdrDemandeAttente);
    // Read before the acceptance, which sets the request's NumeroCours back to 0, as the last
    // check shows.
    const uint32_t cours = Demandes()->GetPointeurArticleExistant(d)->NumeroCours;
    ASSERT_TRUE(Banc.BaseServie()->ObjetRequis<TXiCours>()->ArticleExiste(cours));

    const auto admin = ClientAvecCopie(u"ADMIN"_qs, u"admin"_qs, GA_Admin);
    const auto lecteur = ClientAvecCopie(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult);
    ASSERT_TRUE(admin && lecteur);

    // The room is given in answer, then the request is answered.
    EXPECT_EQ(DonnerSalle(*admin, d, SemainesServies(10, 12)), QString());
    // The consultant asks with AForce true and the administrator with false, so the different
    // outcomes cannot come from the administrator having forced the call.
    EXPECT_FALSE(Accepter(*lecteur, d, true).isEmpty()) << "a consultant's call is never forced";
    EXPECT_EQ(Etat(d), EtatServi::tdrDemandeAttente);
    EXPECT_EQ(Accepter(*admin, d, false), QString());
    EXPECT_EQ(Etat(d), EtatServi::tdrDemandeValidee);
    EXPECT_EQ(Demandes()->GetPointeurArticleExistant(d)->NumeroCours, 0u);
}

TEST_F(DemandesReservationServiesTest, AWebWithdrawalOfAColleaguesRequestAnswersItsMessageAndChangesNothing) {
    // Only the colleague's request is named in the entry; the signer's own one is there to show
    // that it is not withdrawn in its place.
    const uint32_t collegue = Demande(*Client, Professeurs[1]);
    const uint32_t sienne = Demande(*Client, Professeurs[0]);
    ASSERT_NE(collegue * sienne, 0u);
    auto web = Banc.ClientWeb();
    ASSERT_TRUE(web);
    // %1 is the ident of the first teacher, who signs, and %2 that of the request made for the
    // second: the mismatch between the two is what the entry is refused for.
    const QString entree =
        u"<Racine><_Signature_><Saisie G=\"2\"/><Utilisateur G=\"0\" N=\"%1\"/><Espace "
        u"G=\"0\"/></_Signature_>"
        u"<Demande N=\"%2\" E=\"2\"/></Racine>"_qs.arg(IdentRessource(Professeurs[0]))
            .arg(Demandes()->IdentParNumero(collegue));
    // The refusal comes back as a cancelled result and not as an exception, so it is read from r.
    const Ref<IResultat> r = web->TraiterSaisiesNet(entree);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstAnnulation());
    QStringList messages;
    // The messages of all the results are gathered, and the expected one must appear exactly once
    // among them, wherever it was attached.
    for (const Ref<IResultat>& x : r->GetTousLesResultats()) messages << x->GetMessage();
    EXPECT_EQ(messages.filter(u"Demande non saisissable, n'appartient pas à l'utilisateur"_qs).size(), 1)
        << messages.join(u'|').toStdString();
    EXPECT_EQ(Etat(collegue), EtatServi::tdrDemandeAttente);
    EXPECT_EQ(Etat(sienne), EtatServi::tdrDemandeAttente);
}

TEST_F(DemandesReservationServiesTest, AWebCourseEntryAsksForARoomThatAnAdministratorFindsAndAccepts) {
    // Held in an optional so that reset() can end this server-side call before the web client
    // connects, while the function goes on.
    std::optional<test::TAppelEssai> serveur(std::in_place, Banc.BaseServie(),
                                             AppelantServeur());  // the setup
    // The teachers may create courses and ask for rooms from their space.
    TXiPublicationSurInternet* pub = Banc.BaseServie()->ObjetRequis<TXiPublicationSurInternet>();
    // The entry creates a course and asks for a room inside it, so both permissions are switched
    // on for the teachers' space.
    for (const char16_t* nom : {u"AutoriserCreationCours", u"AutoriserReservationSalle"})
        test::ReglerBooleenWeb(*pub, TypeHttpEspace::HttpEspace_Enseignants, QString::fromUtf16(nom), true);
    // A teacher of its own, free all week, signs the entry.
    TypeRessource prof;
    Ressources()->InitialiserArticleDeGenre(prof, TypeGenreRessource::Professeur);
    prof.Nom = u"Professeur web"_qs;
    // Gives the row number; the entry names the teacher by ident, hence IdentRessource(professeur)
    // below.
    const uint32_t professeur = Ressources()->AjouterArticle(prof);
    serveur.reset();
    TXiMatiere* matieres = Banc.BaseServie()->ObjetRequis<TXiMatiere>();
    // One value serves three times: written in the entry, passed on when the room is given, and
    // compared with the weeks of the final relation.
    const TypeDomaine semaines = SemainesServies(40, 41);
    auto web = Banc.ClientWeb();
    ASSERT_TRUE(web);
    // The course and the request both carry N="-1" since neither exists yet. The markers take, in
    // order, the teacher's ident, the weeks as text, the ident of the first subject and the ident
    // of the room.
    const QString entree =
        u"<Racine><_Signature_><Saisie G=\"6\"/><Utilisateur G=\"0\" N=\"%1\"/><Espace "
        u"G=\"0\"/></_Signature_>"
        u"<Cours E=\"1\" N=\"-1\"><DomainePlacement T=\"8\">%2</DomainePlacement><Place T=\"20\">1</Place>"
        u"<Duree T=\"20\">1</Duree><Matiere N=\"%3\"/>"
        u"<Demande N=\"-1\" E=\"1\"><Salle N=\"%4\"/><Commentaire T=\"3\">Vidéoprojecteur</Commentaire>"
        u"</Demande></Cours></Racine>"_qs.arg(IdentRessource(professeur))
            .arg(THttpChaine::TypeDomaineToStringCourte(semaines))
            .arg(matieres->IdentParNumero(matieres->ListeNumeros().front()))
            .arg(IdentRessource(Salle));
    const Ref<IResultat> r = web->TraiterSaisiesNet(entree);
    ASSERT_TRUE(r);
    QStringList messages;
    for (const Ref<IResultat>& x : r->GetTousLesResultats()) messages << x->GetMessage();
    // An entry can fail as an error or as a cancellation, so both are excluded; the gathered
    // messages are printed if either occurs.
    EXPECT_FALSE(r->EstErreur() || r->EstAnnulation()) << messages.join(u'|').toStdString();

    // The request was committed: the administrator finds it, the teacher's, waiting, on the
    // course the entry created, and accepts it once the room is given.
    uint32_t d = 0;
    // The new request's number is not taken from the result, so it is searched for by requester.
    // The teacher was created by this test, so a match can only come from this entry.
    for (const uint32_t n : Demandes()->Numeros()) {
        const TypeDemandeReservation& x = *Demandes()->GetPointeurArticleExistant(n);
        if (x.GenreDemandeur == TypeDemandeurDemandeReservation::ddrProfesseur &&
            x.NumeroDemandeur == professeur)
            d = n;
    }
    ASSERT_NE(d, 0u) << messages.join(u'|').toStdString();
    EXPECT_EQ(Etat(d), EtatServi::tdrDemandeAttente);
    // Kept now because the acceptance clears the request's link to its course, and the relations
    // of that course are listed afterwards.
    const uint32_t cours = Demandes()->GetPointeurArticleExistant(d)->NumeroCours;
    ASSERT_TRUE(Banc.BaseServie()->ObjetRequis<TXiCours>()->ArticleExiste(cours));
    EXPECT_EQ(Demandes()->GetPointeurArticleExistant(d)->CommentaireDemandeur, u"Vidéoprojecteur"_qs);

    const auto admin = ClientAvecCopie(u"ADMIN"_qs, u"admin"_qs, GA_Admin);
    ASSERT_TRUE(admin);
    EXPECT_EQ(DonnerSalle(*admin, d, semaines), QString());
    EXPECT_EQ(Accepter(*admin, d, false), QString());
    EXPECT_EQ(Etat(d), EtatServi::tdrDemandeValidee);
    // The course holds the room on the weeks asked for.
    std::vector<uint32_t> salles;
    Banc.BaseServie()->ObjetRequis<TXiRelationCours>()->ListerRelationsDuCoursParGenre(
        cours, TypeGenreRessource::Salle, salles);
    // Fatal, because front() on an empty list would be undefined.
    ASSERT_EQ(salles.size(), 1u);
    const TypeRelationCours& salle =
        *Banc.BaseServie()->ObjetRequis<TXiRelationCours>()->GetPointeurArticleExistant(salles.front());
    // The relation holds the room's row number, so it is compared with Salle directly and not with
    // its ident.
    EXPECT_EQ(salle.NumeroRessource, Salle);
    EXPECT_EQ(salle.DomaineRelation, semaines);
}

}  // namespace
}  // namespace orv
