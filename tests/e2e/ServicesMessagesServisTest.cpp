// The letter and SMS services as clients reach them: over loopback, on a generated
// planning served as the program serves it.
#include <gtest/gtest.h>

#include <optional>

#include "e2e/PlanningMinusculeServi.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Eleve.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/ContexteAppelEssai.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

using GIM = TypeGenreIndividuMessage;

// Table looks into the served base in this process, while Appeler goes through the client's
// connection. The tests act through the second and check through the first, so what they see is
// the served rows and not the client's copy.
class ServicesMessagesServisTest : public test::TPlanningMinusculeServiTest {
protected:
    // Hands out the served base's own table by reference, so rows added in a setup are the very
    // rows the services then work on. The result of ObjetRequis is dereferenced without a test.
    template <class T>
    T& Table() const {
        return *Banc.BaseServie()->ObjetRequis<T>();
    }
    // Returns the refusal's message as text. An accepted call gives an empty string, which is why
    // the tests compare with QString() to say that the service agreed.
    template <class I, class F>
    QString Appeler(F&& AAppel) {
        return Client->template MessageRefus<I>(std::forward<F>(AAppel));
    }
};

TEST_F(ServicesMessagesServisTest, ADeletedTeacherKeepsTheNamesOfItsLettersAndSmsWithNumberZero) {
    // Held in an optional so that reset() can end the server's call context in mid-test, before
    // the client calls. A plain local would last until the end of the test and overlap those
    // calls.
    std::optional<test::TAppelEssai> serveur(std::in_place, Banc.BaseServie(),
                                             AppelantServeur());  // the setup
    // A teacher without course, and a letter about them in the log.
    TypeRessource r;
    // Initialise first, set the fields after: the other order would risk losing what was set.
    Table<TXiRessource>().InitialiserArticle(&r);
    r.Nom = u"DURAND"_qs;
    r.Genre = TypeGenreRessource::Professeur;
    const uint32_t prof = Table<TXiRessource>().AjouterArticle(r);
    TypeLettreEnvoyeeCP l;
    Table<TXiLettreEnvoyee>().InitialiserArticle(&l);
    // The letter keeps the teacher twice, as a copied name and as a number. The deletion must
    // clear the number and leave the name, so both are filled here.
    l.NomCible = u"DURAND"_qs;
    l.NumeroCible = prof;
    const uint32_t lettre = Table<TXiLettreEnvoyee>().AjouterArticle(l);
    serveur.reset();
    // The SMS is sent through the service, the teacher's number travelling by its kind.
    EXPECT_EQ(Appeler<IServiceSMSEnvoye>([&](TProxyServiceInvocable& s) {
                  // Receives the number of the new SMS but is not used afterwards: the row is
                  // found again by its identifier M1.
                  uint32_t cree = 0;
                  AppelerDistant<&IServiceSMSEnvoye::Creer>(
                      s, u"M1"_qs, 46000.0, GIM::GIM_Enseignant, u"DURAND"_qs, QString(), prof,
                      GIM::GIM_Enseignant, u"DURAND"_qs, u"0611223344"_qs, prof, QString(), 0u, u"Bonjour"_qs,
                      cree);
              }),
              QString());
    // Searches the served table by the identifier given in the call. Zero means that no row was
    // found, hence the assertion before the number is used.
    const uint32_t sms = Table<TXiSMSEnvoye>().ChercherParSMSMID(u"M1"_qs);
    ASSERT_NE(sms, 0u);
    // Without this check the zeros expected after the deletion would prove nothing, since the
    // number might never have reached the row.
    ASSERT_EQ(Table<TXiSMSEnvoye>().GetPointeurArticleExistant(sms)->NumeroCible, prof);

    EXPECT_EQ(Appeler<IServiceRessource>(
                  [&](TProxyServiceInvocable& s) { AppelerDistant<&IServiceRessource::Supprimer>(s, prof); }),
              QString());
    EXPECT_FALSE(Table<TXiRessource>().ArticleExiste(prof));
    // Fetched after the deletion, so the reference shows the row as the service left it.
    const TypeLettreEnvoyeeCP& lue = *Table<TXiLettreEnvoyee>().GetPointeurArticleExistant(lettre);
    EXPECT_EQ(lue.NumeroCible, 0u);
    EXPECT_EQ(lue.NomCible, u"DURAND"_qs);
    const TypeSMSEnvoyeCP& envoye = *Table<TXiSMSEnvoye>().GetPointeurArticleExistant(sms);
    // The SMS names the teacher in two places, as target and as recipient. Both numbers must fall
    // to zero, while the name and the telephone stay readable in the log.
    EXPECT_EQ(envoye.NumeroCible, 0u);
    EXPECT_EQ(envoye.NumeroDestinataire, 0u);
    EXPECT_EQ(envoye.NomDestinataire, u"DURAND"_qs);
    EXPECT_EQ(envoye.TelDestinataire, u"0611223344"_qs);
}

TEST_F(ServicesMessagesServisTest, ADeletedStudentOrGuardianLeavesTheLettersAboutThemWithTheirNames) {
    std::optional<test::TAppelEssai> serveur(std::in_place, Banc.BaseServie(),
                                             AppelantServeur());  // the setup
    TypeEleve e;
    Table<TXiEleve>().InitialiserArticle(&e);
    e.Nom = u"MARTIN"_qs;
    const uint32_t eleve = Table<TXiEleve>().AjouterArticle(e);
    TypeResponsable p;
    Table<TXiResponsable>().InitialiserArticle(&p);
    p.Nom = u"MARTIN"_qs;
    const uint32_t parent = Table<TXiResponsable>().AjouterArticle(p);
    // A letter to the guardian about the student.
    TypeLettreEnvoyeeCP l;
    Table<TXiLettreEnvoyee>().InitialiserArticle(&l);
    // The kinds are stored as plain integers, hence the casts. Recipient and target each have a
    // kind, a name and a number, and the two deletions below touch one pair each.
    l._GenreDestinataire = int32_t(GIM::GIM_Parent);
    l.NomDestinataire = u"MARTIN"_qs;
    l.NumeroDestinataire = parent;
    l._GenreCible = int32_t(GIM::GIM_Etudiant);
    l.NomCible = u"MARTIN"_qs;
    l.NumeroCible = eleve;
    const uint32_t lettre = Table<TXiLettreEnvoyee>().AjouterArticle(l);
    serveur.reset();
    // Reads the row again at each call and returns a copy, so the checks after the second deletion
    // cannot see values kept from the first.
    const auto lue = [&] { return *Table<TXiLettreEnvoyee>().GetPointeurArticleExistant(lettre); };

    EXPECT_EQ(Appeler<IServiceEleve>(
                  [&](TProxyServiceInvocable& s) { AppelerDistant<&IServiceEleve::Supprimer>(s, eleve); }),
              QString());
    EXPECT_FALSE(Table<TXiEleve>().ArticleExiste(eleve));
    EXPECT_EQ(lue().NumeroCible, 0u);
    // Deleting the student clears the target's number and must not touch the recipient's, although
    // both people have the same name.
    EXPECT_EQ(lue().NumeroDestinataire, parent);

    EXPECT_EQ(Appeler<IServiceResponsable>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceResponsable::Supprimer>(s, parent);
              }),
              QString());
    EXPECT_FALSE(Table<TXiResponsable>().ArticleExiste(parent));
    // With the guardian gone too, neither number refers to anyone. The two names are what is left
    // to say whom the letter concerned.
    EXPECT_EQ(lue().NumeroDestinataire, 0u);
    EXPECT_EQ(lue().NomDestinataire, u"MARTIN"_qs);
    EXPECT_EQ(lue().NomCible, u"MARTIN"_qs);
}

TEST_F(ServicesMessagesServisTest, AProtectedSmsTemplateTakesANewTextButNotANewLabelFromAClient) {
    auto& modeles = Table<TXiSMSType>();
    TypeSMSTypeCP m;
    modeles.InitialiserArticle(&m);
    m.Libelle = u"Rentrée"_qs;
    m.Texte = u"Bonne rentrée"_qs;
    const uint32_t n = modeles.AjouterArticle(m);
    // Protection is set on the row once it exists, with its first label and text already in place.
    // The two calls that follow therefore differ just by the field they change.
    modeles.ProtegerSMSType(n);
    EXPECT_EQ(Appeler<IServiceSMSType>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceSMSTypeCP::ModifierTexte>(s, n, u"Bienvenue"_qs);
              }),
              QString());
    EXPECT_EQ(Appeler<IServiceSMSType>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceSMSTypeCP::ModifierLibelle>(s, n, u"Autre"_qs);
              }),
              u"Le traitement n'est pas autorisé sur un article par défaut"_qs);
    // The accepted text and the refused label are both read from the served row: the refusal must
    // leave the label as it was, not merely report a message.
    EXPECT_EQ(modeles.GetPointeurArticleExistant(n)->Texte, u"Bienvenue"_qs);
    EXPECT_EQ(modeles.GetPointeurArticleExistant(n)->Libelle, u"Rentrée"_qs);
}

}  // namespace
}  // namespace orv
