// The web entries of a user's password (kind 0), CAS identifier (kind 4) and personal
// details (kind 7), fed as documents through the web-entry service of the tiny generated
// planning in service, with a users base whose users service records its calls.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServicePointNet.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Eleve.h"
#include "model/planning/Ressource.h"
#include "model/reference/Personnel.h"
#include "model/users/CopieUtilisateur.h"
#include "services/web/ResultatSaisieHttp.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using R = TypeHttpRessourceInternet;
using E = TypeHttpEspace;

// Feeds signed XML entries to the web-entry service and checks where each change lands: in the
// planning's own tables for teachers and staff, in the users base for administrative users. The
// fixture prepares one signer of each sort, and the Entree helpers wrap the elements in that
// signer's signature. An outcome takes one of three forms: a null result when nothing is reported,
// a returned result for a refusal or cancellation, or an exception for a critical error. Changes
// to the users base are observed through the journal of calls, the others by reading the record
// again.
class SaisieInfosPersoTest : public testing::Test {
protected:
    SaisieInfosPersoTest() {
        const uint32_t profil = U.Profil(u"Planning"_qs, u"4000"_qs);
        U.Enregistrer(profil);
        Admin = U.Utilisateur(u"ADMIN"_qs);
        U.Affecter(Admin, profil, U.Groupe(u"Administrateurs"_qs, GA_Admin));
        // The record is copied, changed and written back through ModifierArticle. MDPModifiable
        // must be on for the password test, which later turns it off to obtain a refusal.
        TypeUtilisateur u = *U.Utilisateurs().GetPointeurArticleExistant(Admin);
        u.MotDePasse.SetValeur(u"Secret-Admin"_qs);
        u.MDPModifiable = true;
        U.Utilisateurs().ModifierArticle(Admin, u);
        TypeCopieUtilisateur c;
        Copies->InitialiserArticle(&c);
        // NoOriginal ties the planning's copy of the user to the record in the users base.
        // Administrative entries are signed with the copy's ident, while the journal shows the
        // number of the original.
        c.NoOriginal = Admin;
        c.Nom = u"ADMIN"_qs;
        Copie = Copies->AjouterArticle(c);
        // The connected user of the planning is given both the ident and the number of the
        // administrator before the users base is connected to this planning.
        S.P.Connecte->Ident = U.Ident(Admin);
        S.P.Connecte->Numero = Admin;
        U.Connecter(Admin, &S.Base());
        Prof = S.P.Professeurs[0];
        TypeRessource r = *Ressources->GetPointeurArticleExistant(Prof);
        r.MotDePasse = u"Ancien-Prof"_qs;
        Ressources->ModifierArticle(Prof, r);
        // Creer fills Appariteur with the number of the new staff member; the staff helpers below
        // rely on it.
        Personnels->Creer(u"Huissier"_qs, {}, Appariteur);
    }
    // The body runs before any member is destroyed, so the users base disconnects while the
    // planning it was connected to still exists.
    ~SaisieInfosPersoTest() override { U.Deconnecter(); }

    // An entry of kind AGenre signed by AUtilisateur (ident ANumero) from space AEspace.
    static QString Entree(int AGenre, R AUtilisateur, uint32_t AIdent, E AEspace, const QString& AElements) {
        // Each arg call replaces the lowest marker left, so the elements go in last: a percent
        // sign followed by a digit inside them cannot be taken for a marker. AIdent is the ident,
        // which callers get from the table number through IdentParNumero.
        return u"<Racine><_Signature_><Saisie G=\"%1\"/><Utilisateur G=\"%2\" N=\"%3\"/><Espace G=\"%4\"/>"
               u"</_Signature_>%5</Racine>"_qs.arg(AGenre)
                   .arg(int(AUtilisateur))
                   .arg(AIdent)
                   .arg(int(AEspace))
                   .arg(AElements);
    }
    static QString Texte(const QString& ANom, const QString& AValeur) {
        // The two-argument form of arg substitutes both texts in one pass, so a marker inside
        // AValeur stays as typed. The value is not escaped and must hold no markup characters.
        return u"<%1 T=\"3\">%2</%1>"_qs.arg(ANom, AValeur);
    }
    static QString MotsDePasse(const QString& AAncien, const QString& ANouveau) {
        return Texte(u"MotDePasseAncien"_qs, AAncien) + Texte(u"MotDePasseNouveau"_qs, ANouveau);
    }
    // The space can be overridden so that the same teacher may sign from the mobile space, which
    // treats some entries differently.
    QString EntreeProf(int AGenre, const QString& AElements, E AEspace = E::HttpEspace_Enseignants) const {
        return Entree(AGenre, R::RessourceInternetEnseignants, Ressources->IdentParNumero(Prof), AEspace,
                      AElements);
    }
    QString EntreeAdmin(int AGenre, const QString& AElements) const {
        return Entree(AGenre, R::RessourceInternetAdministratifs, Copies->IdentParNumero(Copie),
                      E::HttpEspace_Secretariat, AElements);
    }
    QString EntreePersonnel(int AGenre, const QString& AElements) const {
        return Entree(AGenre, R::RessourceInternetPersonnel, TablePersonnels->IdentParNumero(Appariteur),
                      E::HttpEspace_Appariteur, AElements);
    }
    Ref<IResultat> Saisir(const QString& ADocument) {
        return PointNet->TraiterSaisiesNet(ADocument, nullptr);
    }
    // The message of the critical error the entry raises; empty when it raises none.
    QString Critique(const QString& ADocument) {
        // Only EResultatSaisieHttp is caught; another exception would escape and fail the test. A
        // refusal that is returned rather than thrown also gives an empty text here.
        try {
            Saisir(ADocument);
        } catch (const EResultatSaisieHttp& e) {
            return e.GetResultat()->GetMessage();
        }
        return {};
    }
    static bool EstRefusMotDePasse(const Ref<IResultat>& AResultat) {
        // The cast of a null result gives null, so an accepted entry counts as not refused. The
        // message is compared with that of a freshly built error of code 0, which avoids copying
        // its wording here.
        auto* erreur = dynamic_cast<TErreurSaisieHttp*>(AResultat.get());
        return erreur && erreur->GetCode() == 0 &&
               erreur->GetMessage() == TErreurSaisieHttp(0u, QString()).GetMessage();
    }
    const TypePersonnel& LuPersonnel() const {
        return *TablePersonnels->GetPointeurArticleExistant(Appariteur);
    }
    // Returned by reference to the service's own list, which grows during a test; GoogleTest
    // builds a new fixture for each test.
    QStringList& Journal() { return U.ServiceUtilisateur->Journal; }

    // Declaration order matters: the tables and services below are initialised from S, so S must
    // come before them. They are ready when the constructor body runs.
    test::TBaseUtilisateursEssai U;
    test::TPlanningServicesCours S;
    TXiCopieUtilisateur* Copies = S.Base().ObjetRequis<TXiCopieUtilisateur>();
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    TXiPersonnel* TablePersonnels = S.Base().ObjetRequis<TXiPersonnel>();
    Ref<IServicePointNet> PointNet = ServiceDeLaBaseRequis<IServicePointNet>(*S.Liste());
    Ref<IServicePersonnel> Personnels = ServiceDeLaBaseRequis<IServicePersonnel>(*S.Liste());
    uint32_t Admin = 0, Copie = 0, Prof = 0;
    TNumero<TXiPersonnel> Appariteur;
};

TEST_F(SaisieInfosPersoTest, ATeachersPasswordChangesOnlyWithTheCurrentOneTypedExactly) {
    // The current password is typed with a difference in case only, which is enough for a refusal
    // in the case of a teacher.
    EXPECT_TRUE(
        EstRefusMotDePasse(Saisir(EntreeProf(0, MotsDePasse(u"ancien-prof"_qs, u"Nouveau-Prof"_qs)))));
    EXPECT_EQ(Ressources->GetPointeurArticleExistant(Prof)->MotDePasse, u"Ancien-Prof");
    // Here the current password is right, so the refusal concerns the new one. The next entry then
    // succeeds with the same current password, which shows that nothing had changed.
    EXPECT_TRUE(EstRefusMotDePasse(Saisir(EntreeProf(0, MotsDePasse(u"Ancien-Prof"_qs, u"court"_qs)))));
    EXPECT_EQ(Saisir(EntreeProf(0, MotsDePasse(u"Ancien-Prof"_qs, u"Nouveau-Prof"_qs))), nullptr);
    EXPECT_EQ(Ressources->GetPointeurArticleExistant(Prof)->MotDePasse, u"Nouveau-Prof");
    // A missing element is a critical error and not a plain refusal, and its message names the
    // element that is absent.
    EXPECT_EQ(Critique(EntreeProf(0, Texte(u"MotDePasseNouveau"_qs, u"x"_qs))),
              TErreurCritiqueXmlSaisieHttp(u"Erreur xml MotDePasseAncien"_qs).GetMessage());
    EXPECT_EQ(Critique(EntreeProf(0, Texte(u"MotDePasseAncien"_qs, u"x"_qs))),
              TErreurCritiqueXmlSaisieHttp(u"Erreur xml MotDePasseNouveau"_qs).GetMessage());
}

TEST_F(SaisieInfosPersoTest, AStaffMembersPasswordGoesThroughTheStaffService) {
    // The current password is read from the record, so the test assumes nothing about what the
    // service gave the new staff member.
    const QString actuel = LuPersonnel().MotDePasse;
    EXPECT_EQ(Saisir(EntreePersonnel(0, MotsDePasse(actuel, u"Nouveau-Huissier"_qs))), nullptr);
    EXPECT_EQ(LuPersonnel().MotDePasse, u"Nouveau-Huissier");
    EXPECT_TRUE(EstRefusMotDePasse(Saisir(EntreePersonnel(0, MotsDePasse(u"Nouveau-Huissier"_qs, u"x"_qs)))));
    EXPECT_EQ(LuPersonnel().MotDePasse, u"Nouveau-Huissier");
}

TEST_F(SaisieInfosPersoTest, AnAdministrativeUsersPasswordIsComparedWithoutCaseAndGoesToTheUsersBase) {
    const QString appel = u"ModifierMotDePasse(%1)"_qs.arg(Admin);
    // The typed password differs from the stored one in case only and is accepted, unlike a
    // teacher's. The change shows as a call to the users service.
    EXPECT_EQ(Saisir(EntreeAdmin(0, MotsDePasse(u"secret-admin"_qs, u"Nouveau-Admin"_qs))), nullptr);
    EXPECT_EQ(Journal(), QStringList{appel});
    EXPECT_TRUE(EstRefusMotDePasse(Saisir(EntreeAdmin(0, MotsDePasse(u"autre"_qs, u"Nouveau-Admin"_qs)))));
    TypeUtilisateur u = *U.Utilisateurs().GetPointeurArticleExistant(Admin);
    u.MDPModifiable = false;
    U.Utilisateurs().ModifierArticle(Admin, u);
    EXPECT_TRUE(
        EstRefusMotDePasse(Saisir(EntreeAdmin(0, MotsDePasse(u"Secret-Admin"_qs, u"Nouveau-Admin"_qs)))));
    // The journal still holds only the call of the first entry: a wrong current password and a
    // user with MDPModifiable off are both refused before the users service is called.
    EXPECT_EQ(Journal(), QStringList{appel});
}

TEST_F(SaisieInfosPersoTest, PersonalDetailsChangeOnlyWhatTheEntryHoldsForTheSignersKind) {
    TypePersonnel p = LuPersonnel();
    // An e-mail is stored first so that the next entry, which holds only a mobile number, would be
    // caught if it blanked the details it does not mention.
    p.Email = u"avant@exemple.fr"_qs;
    TablePersonnels->ModifierArticle(Appariteur, p);
    EXPECT_EQ(Saisir(EntreePersonnel(7, Texte(u"SMS"_qs, u"0611223344"_qs))), nullptr);
    EXPECT_EQ(LuPersonnel().TelephonePortable.Numero, u"0611223344");
    EXPECT_EQ(LuPersonnel().Email, u"avant@exemple.fr");
    // An administrative user's prefix is not read; the mobile goes to the users base.
    EXPECT_EQ(Saisir(EntreeAdmin(7, Texte(u"IndicatifTel"_qs, u"+33"_qs) + Texte(u"SMS"_qs, u"0699"_qs))),
              nullptr);
    // A single call is expected, carrying the number without the prefix that was sent beside it.
    EXPECT_EQ(Journal(), QStringList{u"ModifierTelephonePortable(%1,0699)"_qs.arg(Admin)});
    // Naming a method in Refus makes the users service refuse it. The entry then returns a
    // cancellation with its own message instead of throwing.
    U.ServiceUtilisateur->Refus.insert(u"ModifierEmail"_qs);
    const Ref<IResultat> r = Saisir(EntreeAdmin(7, Texte(u"Email"_qs, u"a@b.fr"_qs)));
    // Stops the test on a null result, which the next lines would otherwise dereference.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstAnnulation());
    EXPECT_EQ(r->GetMessage(), TAnnulationSaisieHttp(u"Erreur saisie email"_qs).GetMessage());
    // A detail the service refuses ends the entry.
    EXPECT_EQ(Critique(Entree(7, R::RessourceInternetPersonnel, 999999, E::HttpEspace_Appariteur,
                              Texte(u"Email"_qs, u"x@y.fr"_qs))),
              TErreurCritiqueXmlSaisieHttp(u"Erreur xml"_qs).GetMessage());
}

TEST_F(SaisieInfosPersoTest, ACasIdentifierIsSetFromTheUsherSpaceAndIgnoredFromTheMobileOne) {
    EXPECT_EQ(Saisir(EntreePersonnel(4, u"<login>cas-huissier</login>"_qs)), nullptr);
    EXPECT_EQ(LuPersonnel().IdentifiantCAS, u"cas-huissier");
    // Without "login" the identifier is cleared.
    EXPECT_EQ(Saisir(EntreePersonnel(4, QString())), nullptr);
    EXPECT_TRUE(LuPersonnel().IdentifiantCAS.isEmpty());
    const QString avant = Ressources->GetPointeurArticleExistant(Prof)->IdentifiantCAS;
    // A null result does not prove that something was written: from the mobile space the entry is
    // dropped without an error, so the stored identifier has to be compared as well.
    EXPECT_EQ(Saisir(EntreeProf(4, u"<login>cas-prof</login>"_qs, E::HttpMobile_Enseignants)), nullptr);
    EXPECT_EQ(Ressources->GetPointeurArticleExistant(Prof)->IdentifiantCAS, avant);
    EXPECT_EQ(Saisir(EntreeAdmin(4, u"<login>cas-admin</login>"_qs)), nullptr);
    // An administrative user's identifier goes to the users base, and the journal holds this one
    // call because the staff and teacher entries before it do not use that service.
    EXPECT_EQ(Journal(), QStringList{u"ModifierIdentifiantCAS(%1,cas-admin)"_qs.arg(Admin)});
}

}  // namespace
}  // namespace orv
