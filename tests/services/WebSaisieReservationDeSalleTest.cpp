// Withdrawals of booking requests from the web (entry kind 2), fed as documents through the
// web-entry service of the tiny generated planning in service.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServicePointNet.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Eleve.h"
#include "model/planning/Ressource.h"
#include "model/users/CopieUtilisateur.h"
#include "services/web/ResultatSaisieHttp.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using EtatWeb = TypeEtatDemandeReservation;

TypeDomaine SemainesWeb(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// Member initialisers and the constructor build a planning with a connected administrator. Each
// test creates requests through Reservations, sends XML entries through PointNet and reads the
// outcome straight from Demandes.
class SaisieReservationDeSalleTest : public testing::Test {
protected:
    // The administrator is created in the users base first, then mirrored in the planning by a
    // copy whose NoOriginal holds the same user number. Only then is it made the connected user
    // and the link opened on the planning's base.
    SaisieReservationDeSalleTest() {
        const uint32_t profil = U.Profil(u"Planning"_qs, u"4000"_qs);
        U.Enregistrer(profil);
        Admin = U.Utilisateur(u"ADMIN"_qs);
        U.Affecter(Admin, profil, U.Groupe(u"Administrateurs"_qs, GA_Admin));
        TypeCopieUtilisateur c;
        Copies->InitialiserArticle(&c);
        c.NoOriginal = Admin;
        c.Nom = u"ADMIN"_qs;
        Copies->AjouterArticle(c);
        S.P.Connecte->Ident = U.Ident(Admin);
        S.P.Connecte->Numero = Admin;
        U.Connecter(Admin, &S.Base());
        Prof = S.P.Professeurs[0];
        Collegue = S.P.Professeurs[1];
    }
    // A destructor body runs before the members are destroyed, so the link is dropped while the
    // planning it was opened on still exists.
    ~SaisieReservationDeSalleTest() override { U.Deconnecter(); }

    // Creates a request by this teacher for weeks 10 to 12 on the first class and returns its
    // number. The tests rely on it starting in the waiting state; the course number the call also
    // takes is not used.
    uint32_t Demande(uint32_t AProfesseur) {
        TNumero<TXiDemandeReservation> n;
        TNumero<TXiCours> cours;
        Reservations->CreerSansCourExistant(TypeDemandeurDemandeReservation::ddrProfesseur, AProfesseur, 2,
                                            SemainesWeb(10, 12), 0, 0, 0, TColor(0), TypeGenreCalendrier::P1,
                                            0, 0, 0, TypeEtatLorsDemande::eld_Libre, {S.P.Classes.front()},
                                            {}, {}, QString(), cours, n);
        return n;
    }
    EtatWeb Etat(uint32_t n) const { return Demandes->GetPointeurArticleExistant(n)->EtatDemande; }
    uint32_t Ident(uint32_t n) const { return Demandes->IdentParNumero(n); }
    // A signer's entry of kind 2 with these elements.
    QString Entree(const QString& AElements, int AGenreUtilisateur = 0, uint32_t AIdentUtilisateur = 0,
                   int AEspace = 0) const {
        // A zero ident means the default signer, Prof. Signatures carry idents, not the numbers
        // the fixture works with, hence the conversion.
        const uint32_t ident = AIdentUtilisateur ? AIdentUtilisateur
                                                 : S.Base().ObjetRequis<TXiRessource>()->IdentParNumero(Prof);
        // Each arg() fills the lowest marker left in the text, so the elements go in last: a
        // marker inside them would otherwise be filled by a later call.
        return u"<Racine><_Signature_><Saisie G=\"2\"/><Utilisateur G=\"%1\" N=\"%2\"/><Espace G=\"%3\"/>"
               u"</_Signature_>%4</Racine>"_qs.arg(AGenreUtilisateur)
                   .arg(ident)
                   .arg(AEspace)
                   .arg(AElements);
    }
    // State 2 is the modification that withdraws a request; the tests pass 1 and 3 to show that
    // these have no effect.
    QString Element(uint32_t n, int AEtat = 2) const {
        return u"<Demande N=\"%1\" E=\"%2\"/>"_qs.arg(Ident(n)).arg(AEtat);
    }
    // The messages the answer holds, its own first.
    static QStringList Messages(const Ref<IResultat>& AResultat) {
        // A null answer gives an empty list, so the failure messages can be built even when the
        // service answered nothing.
        QStringList m;
        if (!AResultat) return m;
        for (const Ref<IResultat>& r : AResultat->GetTousLesResultats()) m << r->GetMessage();
        return m;
    }

    // U and S must stay first: members are built in declaration order, and the initialisers below
    // already read S.
    test::TBaseUtilisateursEssai U;
    test::TPlanningServicesCours S;
    TXiDemandeReservation* Demandes = S.Base().ObjetRequis<TXiDemandeReservation>();
    TXiCopieUtilisateur* Copies = S.Base().ObjetRequis<TXiCopieUtilisateur>();
    Ref<IServiceDemandeReservation> Reservations =
        ServiceDeLaBaseRequis<IServiceDemandeReservation>(*S.Liste());
    Ref<IServicePointNet> PointNet = ServiceDeLaBaseRequis<IServicePointNet>(*S.Liste());
    uint32_t Admin = 0, Prof = 0, Collegue = 0;
};

TEST_F(SaisieReservationDeSalleTest, ATeacherWithdrawsOwnWaitingRequestsOnly) {
    const uint32_t sienne = Demande(Prof), autre = Demande(Prof), repondue = Demande(Prof);
    const uint32_t collegue = Demande(Collegue);
    int32_t problemes = 0;
    // Refusing this request beforehand gives the test one that is no longer waiting, which a
    // withdrawal must leave as it is.
    Reservations->ModifierEtatDemandeTableau({repondue}, EtatWeb::tdrDemandeRefusee, 0, false, problemes,
                                             false, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    const QString nonSaisissable = u"Demande non saisissable, n'appartient pas à l'utilisateur"_qs;
    struct Cas {
        const char* Nom;
        QString Elements;
        int Annulations;  // elements answered as not the signer's
    };
    // The cases run in turn on the same planning. Only the last one changes anything, and its
    // valid element sits after a refused one, so a refusal must not stop the elements that follow.
    // The colleague's request and the element without N make the 2 expected cancellations.
    const std::vector<Cas> cas = {
        {"another state than a modification does nothing", Element(autre, 1) + Element(autre, 3), 0},
        {"an answered request stays answered, silently", Element(repondue), 0},
        {"an ident of no request is passed over", u"<Demande N=\"999999\" E=\"2\"/>"_qs, 0},
        {"no element answers nothing", QString(), 0},
        {"the signer's request goes, a colleague's is refused, one without a number too",
         Element(collegue) + Element(sienne) + u"<Demande E=\"2\"/>"_qs, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const Ref<IResultat> r = PointNet->TraiterSaisiesNet(Entree(c.Elements), nullptr);
        if (c.Annulations == 0) {
            EXPECT_FALSE(r) << Messages(r).join(u'|').toStdString();
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->EstAnnulation());
        // filter() keeps the messages that contain the text, so whatever precedes it in a message
        // does not matter.
        EXPECT_EQ(Messages(r).filter(nonSaisissable).size(), c.Annulations)
            << Messages(r).join(u'|').toStdString();
    }
    // The withdrawal is kept although the entry recorded cancellations.
    EXPECT_EQ(Etat(sienne), EtatWeb::tdrDemandeAnnulee);
    EXPECT_EQ(Etat(autre), EtatWeb::tdrDemandeAttente);
    EXPECT_EQ(Etat(repondue), EtatWeb::tdrDemandeRefusee);
    EXPECT_EQ(Etat(collegue), EtatWeb::tdrDemandeAttente);
    EXPECT_NE(Demandes->GetPointeurArticleExistant(sienne)->HistoriqueCours, 0u);
}

// Signs as a student, user kind 2 in space 1, and tries to withdraw a teacher's request. The
// refusal comes back as a returned error, not as an exception, and the request keeps waiting.
TEST_F(SaisieReservationDeSalleTest, AStudentSignerIsRefused) {
    const uint32_t d = Demande(Prof);
    auto* eleves = S.Base().ObjetRequis<TXiEleve>();
    const Ref<IResultat> r = PointNet->TraiterSaisiesNet(
        Entree(Element(d), 2, eleves->IdentParNumero(S.P.Eleves.front()), 1), nullptr);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_TRUE(r->GetMessage().contains(u"Genre utilisateur incorrect"_qs)) << r->GetMessage().toStdString();
    EXPECT_EQ(Etat(d), EtatWeb::tdrDemandeAttente);
}

}  // namespace
}  // namespace orv
