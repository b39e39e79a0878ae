// The staff service on a generated planning in service: logins, passwords, CAS
// identifiers, web spaces, an usher's rooms and the deletion cascade, and the plain calls
// through which the server changes a staff member.
#include <gtest/gtest.h>

#include <QSet>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/reference/Personnel.h"
#include "services/resources/ServicePersonnel.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;
// The array calls below pass this option, so one refused member does not stop the others; the
// failures come back in the returned result.
constexpr auto cContinuer = TypeOptionOperationTableau::OOT_ContinuerSiErreur;
// The same text answers a login or CAS identifier already taken, a password that is too short, and
// a web space refused for its password.
const QString cImpossible = u"Modification impossible"_qs;

// GoogleTest builds a new fixture for each test, so no change carries over. S must stay declared
// first: the tables and the service below are taken from its base while the members are
// initialised in declaration order, and they are released before it.
class ServicePersonnelTest : public testing::Test {
protected:
    // A new usher; surname and first names are unique together, so each gets first names of its own.
    uint32_t Nouveau(const QString& ANom) {
        // Creer reports the new row's number through n, which then converts to the plain number
        // the tests work with.
        TNumero<TXiPersonnel> n;
        Personnels->Creer(ANom, u"Prénom %1"_qs.arg(++FPrenoms), n);
        return n;
    }
    // Gives a reference to the row itself, so the tests call it again after each change and copy a
    // field they want to compare later.
    const TypePersonnel& Lu(uint32_t n) { return *Table->GetPointeurArticleExistant(n); }
    void LongueurMotDePasse(uint32_t ALongueur) {
        // A fatal assertion in a helper leaves the helper alone, not the test that called it. The
        // comparison checks that the length asked for is the one obtained.
        ASSERT_EQ(test::DefinirLongueurMotDePasse(S.Base(), ALongueur), ALongueur);
    }
    // A room of AEffectif rooms (a group above 1).
    uint32_t Salle(const QString& ANom, uint32_t ANombreSalles = 1) {
        // InitialiserArticle runs before the fields are set, so nothing it writes can undo them.
        TypeRessource r;
        Ressources->InitialiserArticle(&r);
        r.Genre = TypeGenreRessource::Salle;
        r.Nom = ANom;
        r.NombreSalles = ANombreSalles;
        return Ressources->AjouterArticle(r);
    }
    // Reads the link table directly, so the tests see what was stored and not what the service
    // reports.
    std::vector<uint32_t> SallesDe(uint32_t n) { return Liens->ListerSallesDeLogisticien(n); }

    test::TPlanningServicesCours S;
    TXiPersonnel* Table = S.Base().ObjetRequis<TXiPersonnel>();
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    TXiRelationLogisticienSalle* Liens = S.Base().ObjetRequis<TXiRelationLogisticienSalle>();
    Ref<IServicePersonnel> Personnels = ServiceDeLaBaseRequis<IServicePersonnel>(*S.Liste());

private:
    int FPrenoms = 0;
};

// Both members bear the surname "Du Pont": the first login is the surname without its blank, and
// the second takes the suffix 2 because "DuPont" is already held.
TEST_F(ServicePersonnelTest, AnUsherGetsAFreeLoginFromItsSurnameAndAPasswordOfThePublicationsLength) {
    const uint32_t a = Nouveau(u"Du Pont"_qs), b = Nouveau(u"Du Pont"_qs);
    EXPECT_EQ(Lu(a).IdentifiantConnexion, u"DuPont");
    EXPECT_EQ(Lu(b).IdentifiantConnexion, u"DuPont2");
    EXPECT_EQ(Lu(a).Genre, TypeGenrePersonnel::GP_Appariteur);
    EXPECT_EQ(Lu(a).EspacePNet, TypeEspacePointNet::EPN_Appariteur);
    // A publication length of 0 still gives a generated password of 8 characters; 12 is followed
    // as it stands.
    for (const uint32_t longueur : {0u, 12u}) {
        LongueurMotDePasse(longueur);
        const QString motDePasse = Lu(Nouveau(u"Essai"_qs)).MotDePasse;
        EXPECT_EQ(motDePasse.size(), longueur == 0 ? 8 : 12);
        // The set drops repeats, so the two sizes agree only when no character occurs twice in the
        // password.
        EXPECT_EQ(QSet<QChar>(motDePasse.begin(), motDePasse.end()).size(), motDePasse.size());
    }
}

TEST_F(ServicePersonnelTest, LoginsLoseTheirBlanksAndStayUniqueAmongTheStaff) {
    const uint32_t a = Nouveau(u"Alpha"_qs), b = Nouveau(u"Beta"_qs);
    // The rows run in order on the same member, so a refused one must show the login left by the
    // row before it: "Al pha" becomes "Alpha", which a holds, and b keeps "Beta2".
    const struct {
        QString Texte;
        QString Refus;
        QString Stocke;
    } cas[] = {
        {u"Be ta 2"_qs, {}, u"Beta2"_qs},          // blanks removed
        {u"Al pha"_qs, cImpossible, u"Beta2"_qs},  // another member's login
        {u"Beta2"_qs, {}, u"Beta2"_qs},            // its own: no change
        {QString(), {}, QString()},                // cleared
    };
    for (const auto& c : cas) {
        // MessageRefus gives an empty string when the call goes through, which is why an accepted
        // row has an empty Refus.
        EXPECT_EQ(MessageRefus([&] { Personnels->ModifierIdentifiantConnexion(b, c.Texte); }), c.Refus)
            << c.Texte.toStdString();
        EXPECT_EQ(Lu(b).IdentifiantConnexion, c.Stocke) << c.Texte.toStdString();
    }
    EXPECT_EQ(Lu(a).IdentifiantConnexion, u"Alpha");
}

TEST_F(ServicePersonnelTest, PasswordsKeepThePublicationsMinimumAndGeneratedOnesTheirCount) {
    const uint32_t p = Nouveau(u"Essai"_qs);
    // Copied, because the row is read again after the refused change.
    const QString initial = Lu(p).MotDePasse;
    LongueurMotDePasse(0);
    // With a length of 0 the minimum is 8: seven letters are refused here, and eight are accepted
    // just below.
    EXPECT_EQ(MessageRefus([&] { Personnels->ModifierMotDePasse(p, u"abcdefg"_qs); }), cImpossible);
    EXPECT_EQ(Lu(p).MotDePasse, initial);
    Personnels->ModifierMotDePasse(p, u"abcdefgh"_qs);
    EXPECT_EQ(Lu(p).MotDePasse, u"abcdefgh");
    LongueurMotDePasse(10);
    // Nine characters against a minimum of ten. The array call does not throw as the single one
    // does; it hands back a result in error, and the eight-character password stored earlier stays
    // even though the minimum has since risen.
    const Ref<IResultat> r = Personnels->ModifierMotDePasseDuTableau({p}, u"123456789"_qs, cContinuer);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_EQ(Lu(p).MotDePasse, u"abcdefgh");
    // A null result means that no member failed. The count asked for, 14, is used rather than the
    // publication's 10.
    EXPECT_EQ(Personnels->GenererAutomatiquementMotDePasseTableau({p}, 14, cContinuer), nullptr);
    EXPECT_EQ(Lu(p).MotDePasse.size(), 14);
}

TEST_F(ServicePersonnelTest, ACasIdentifierIsSetOnceAndOneHeldByAnotherMemberIsRefused) {
    const uint32_t a = Nouveau(u"Alpha"_qs), b = Nouveau(u"Beta"_qs);
    Personnels->ModifierIdentifiantCAS(a, u"cas-a"_qs);
    EXPECT_EQ(Lu(a).IdentifiantCAS, u"cas-a");
    // Setting the value already held is accepted: an exception here, outside MessageRefus, would
    // fail the test.
    Personnels->ModifierIdentifiantCAS(a, u"cas-a"_qs);
    EXPECT_EQ(MessageRefus([&] { Personnels->ModifierIdentifiantCAS(a, u"cas-b"_qs); }),
              u"Modification de l'identifiant CAS interdite car une valeur est déjà renseignée");
    EXPECT_EQ(Lu(a).IdentifiantCAS, u"cas-a");
    // Refused rather than silently dropped.
    EXPECT_EQ(MessageRefus([&] { Personnels->ModifierIdentifiantCAS(b, u"cas-a"_qs); }), cImpossible);
    EXPECT_TRUE(Lu(b).IdentifiantCAS.isEmpty());
    // Clearing is what allows a new value after the first one. b has no identifier, and clearing
    // it is not an error.
    EXPECT_EQ(Personnels->EffacerIdentifiantCASTableau({a, b}, cContinuer), nullptr);
    EXPECT_TRUE(Lu(a).IdentifiantCAS.isEmpty());
    // The identifier refused to b above is free once a has lost it.
    Personnels->ModifierIdentifiantCAS(b, u"cas-a"_qs);
    EXPECT_EQ(Lu(b).IdentifiantCAS, u"cas-a");
}

TEST_F(ServicePersonnelTest, AWebSpaceNeedsAPasswordOfThePublicationsLength) {
    const uint32_t p = Nouveau(u"Essai"_qs);
    // The order matters: the eight-character password is accepted while the minimum is 8, and only
    // then does the length rise to 10, which leaves the member with a password too short for a web
    // space.
    LongueurMotDePasse(0);
    Personnels->ModifierMotDePasse(p, u"abcdefgh"_qs);
    LongueurMotDePasse(10);
    EXPECT_EQ(MessageRefus([&] { Personnels->ModifierEspacePNet(p, TypeEspacePointNet::EPN_Secretariat); }),
              cImpossible);
    EXPECT_EQ(Lu(p).EspacePNet, TypeEspacePointNet::EPN_Appariteur);
    // Back at 8, the same untouched password is long enough and the change goes through.
    LongueurMotDePasse(8);
    Personnels->ModifierEspacePNet(p, TypeEspacePointNet::EPN_Secretariat);
    EXPECT_EQ(Lu(p).EspacePNet, TypeEspacePointNet::EPN_Secretariat);
}

TEST_F(ServicePersonnelTest, AnUsherIsLinkedToPlainRoomsOnceAndAFailingRoomLeavesNoLink) {
    const uint32_t p = Nouveau(u"Essai"_qs);
    const uint32_t s1 = Salle(u"S1"_qs), s2 = Salle(u"S2"_qs), groupe = Salle(u"G"_qs, 3);
    // The group of three rooms is passed over without a refusal, and s1, given twice, is linked
    // once.
    Personnels->AssocierLesSalles(p, {s1, groupe, s1});
    EXPECT_EQ(SallesDe(p), std::vector<uint32_t>{s1});
    // The whole call goes with the number that is no resource: s2 is not kept.
    EXPECT_FALSE(MessageRefus([&] { Personnels->AssocierLesSalles(p, {s2, 999999}); }).isEmpty());
    EXPECT_EQ(SallesDe(p), std::vector<uint32_t>{s1});
    Personnels->AssocierLesSalles(p, {s2});
    // The group was never linked; naming it for removal does no harm, and s1 still goes.
    Personnels->EnleverLesSallesAssociees(p, {s1, groupe});
    EXPECT_EQ(SallesDe(p), std::vector<uint32_t>{s2});
}

TEST_F(ServicePersonnelTest, DeletingAnUsherRemovesItsRoomLinksAndItsNumberFromTheSmsSent) {
    const uint32_t p = Nouveau(u"Essai"_qs), autre = Nouveau(u"Autre"_qs);
    const uint32_t s = Salle(u"S1"_qs);
    Personnels->AssocierLesSallesPourTableau({p, autre}, {s}, cContinuer);
    TNumero<TXiSMSEnvoye> sms;
    // The member's number p is given twice, so that the deletion has two references to clear in
    // the same message.
    ServiceDeLaBaseRequis<IServiceSMSEnvoye>(*S.Liste())
        ->Creer(u"id"_qs, 46000, TypeGenreIndividuMessage::GIM_Personnel, u"ESSAI"_qs, {}, p,
                TypeGenreIndividuMessage::GIM_Personnel, u"ESSAI"_qs, u"0600000000"_qs, p, u"x"_qs, 0,
                u"Bonjour"_qs, sms);
    ASSERT_NE(sms, 0u);
    Personnels->Supprimer(p);
    EXPECT_FALSE(Table->ArticleExiste(p));
    EXPECT_TRUE(SallesDe(p).empty());
    // The other usher keeps its link to the same room.
    EXPECT_EQ(Liens->GetLogisticiensDeSalle(s), std::vector<uint32_t>{autre});
    // The message outlives the member: its row is still found, with both numbers back to 0.
    const auto& envoye = *S.Base().ObjetRequis<TXiSMSEnvoye>()->GetPointeurArticleExistant(sms);
    EXPECT_EQ(envoye.NumeroCible, 0u);
    EXPECT_EQ(envoye.NumeroDestinataire, 0u);
    // Deleting the room takes the remaining usher's link with it.
    ServiceDeLaBaseRequis<IServiceRessource>(*S.Liste())->Supprimer(s);
    EXPECT_TRUE(SallesDe(autre).empty());
}

TEST_F(ServicePersonnelTest, AConsultingCallerIsRefused) {
    // Created before the consulting user is connected, so that the preparation does not depend on
    // that user's rights.
    const uint32_t p = Nouveau(u"Essai"_qs);
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { Personnels->ModifierNom(p, u"Autre"_qs); }), u"Droits insuffisants");
    EXPECT_EQ(MessageRefus([&] { Personnels->Supprimer(p); }), u"Droits insuffisants");
    EXPECT_EQ(Lu(p).Nom, u"Essai");
}

TEST_F(ServicePersonnelTest, TheServersCallsAnswerWhetherTheChangeWasMadeAndLeaveNothingOfAFailure) {
    const uint32_t p = Nouveau(u"Essai"_qs);
    const uint32_t s1 = Salle(u"S1"_qs), s2 = Salle(u"S2"_qs);
    TBaseXiOV& b = S.Base();
    // These functions receive the context and the base explicitly and answer with a boolean, where
    // the service methods throw.
    EXPECT_TRUE(ModifierEmailPersonnelParService(ContexteEnCours(), b, p, u"a@b.fr"_qs));
    EXPECT_EQ(Lu(p).Email, u"a@b.fr");
    EXPECT_FALSE(ModifierEmailPersonnelParService(ContexteEnCours(), b, 999999, u"a@b.fr"_qs));
    EXPECT_FALSE(ModifierMotDePassePersonnelParService(ContexteEnCours(), b, p, u"court"_qs));
    // s1 is a valid room placed before the unknown number, so a link left behind by a partial run
    // would show in the next check.
    EXPECT_FALSE(AssocierLesSallesPersonnelParService(ContexteEnCours(), b, p, {s1, 999999}));
    EXPECT_TRUE(SallesDe(p).empty());
    EXPECT_TRUE(AssocierLesSallesPersonnelParService(ContexteEnCours(), b, p, {s1, s2}));
    // With no members the call succeeds and does nothing: both links are still there.
    EXPECT_TRUE(EnleverLesSallesAssocieesPourTableauParService(ContexteEnCours(), b, {}, {s1}));
    EXPECT_EQ(SallesDe(p).size(), 2u);
    // A member that fails inside the array call is the service's result, not this answer.
    EXPECT_TRUE(EnleverLesSallesAssocieesPourTableauParService(ContexteEnCours(), b, {999999, p}, {s1}));
    EXPECT_EQ(SallesDe(p), std::vector<uint32_t>{s2});
    uint32_t cree = 0;
    // Empty first names are accepted, and the new number comes back through cree.
    EXPECT_TRUE(CreerPersonnelParService(ContexteEnCours(), b, u"Nouveau"_qs, {}, cree));
    EXPECT_TRUE(Table->ArticleExiste(cree));
}

}  // namespace
}  // namespace orv
