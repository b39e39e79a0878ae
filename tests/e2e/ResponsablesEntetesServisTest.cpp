// Guardians and letter headers as a client program edits them: it holds its copy of the
// served base, fetched on connection, reads a row there and sends it whole through the
// service; the rows travel in their tables' net form, their references as idents.
#include <gtest/gtest.h>

#include "e2e/PlanningMinusculeServi.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Absences.h"
#include "model/planning/Cours.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Responsable.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/BoucleEvenements.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class ResponsablesEntetesServisTest : public test::TPlanningMinusculeServiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TPlanningMinusculeServiTest::SetUp());
        Copie = Client->CopieBase();
        ASSERT_TRUE(Copie);
    }
    template <class T>
    T* Servie() const {
        return Banc.BaseServie()->ObjetRequis<T>();
    }
    template <class T>
    T* DansCopie() const {
        return Copie->ObjetRequis<T>();
    }
    // The copy's row of the served row AServie, once the copy has replayed it; 0 when it
    // never came.
    template <class T>
    uint32_t Replique(uint32_t AServie) {
        const uint32_t ident = Servie<T>()->IdentParNumero(AServie);
        uint32_t n = 0;
        test::AttendreQue([&] { return (n = DansCopie<T>()->NumeroParIdent(ident)) != 0; });
        return n;
    }
    // The served row whose ident is that of the copy's row ACopie.
    template <class T>
    uint32_t Serveur(uint32_t ACopie) const {
        return Servie<T>()->NumeroParIdent(DansCopie<T>()->IdentParNumero(ACopie));
    }
    // A civility both bases hold, as the copy numbers it.
    uint32_t Civilite() {
        auto* civilites = DansCopie<TXiCivilite>();
        if (civilites->NombreArticles() == 0) {
            TypeCivilite c;
            Servie<TXiCivilite>()->InitialiserArticle(&c);
            c.Nom = u"Mme"_qs;
            return Replique<TXiCivilite>(Servie<TXiCivilite>()->AjouterArticle(c));
        }
        return *civilites->Numeros().begin();
    }
    template <class I, class F>
    QString Appeler(F&& AAppel) {
        return Client->MessageRefus<I>(std::forward<F>(AAppel));
    }

    TBaseXiOV* Copie = nullptr;
};

TEST_F(ResponsablesEntetesServisTest, AGuardianCreatedWholeIsReadFromTheCopyAndChangedWhole) {
    const uint32_t civilite = Civilite();
    ASSERT_NE(civilite, 0u);
    TypeResponsable modele;
    DansCopie<TXiResponsable>()->InitialiserArticle(&modele);
    modele.Nom = u"Martin"_qs;
    modele.Prenoms = u"Claire"_qs;
    modele.NumeroCivilite = civilite;
    modele.TelephonePortable.Numero = u"0601020304"_qs;
    uint32_t cree = 0;
    ASSERT_EQ(Appeler<IServiceResponsable>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceResponsable::CreerSurModele>(s, modele, cree);
              }),
              QString());
    // The number that comes back is the client's own, once its copy holds the row.
    uint32_t servi = 0;
    for (const uint32_t n : Servie<TXiResponsable>()->Numeros())
        if (Servie<TXiResponsable>()->GetPointeurArticleExistant(n)->Nom == u"Martin"_qs) servi = n;
    ASSERT_NE(servi, 0u);
    const TypeResponsable& cote = *Servie<TXiResponsable>()->GetPointeurArticleExistant(servi);
    EXPECT_EQ(cote.Prenoms, u"Claire"_qs);
    EXPECT_EQ(cote.TelephonePortable.Numero, u"0601020304"_qs);
    EXPECT_EQ(cote.NumeroCivilite, Serveur<TXiCivilite>(civilite));
    ASSERT_EQ(Replique<TXiResponsable>(servi), cree);

    TypeResponsable lu = *DansCopie<TXiResponsable>()->GetPointeurArticleExistant(cree);
    EXPECT_EQ(lu.Nom, u"Martin"_qs);
    lu.Prenoms = u"Claire-Marie"_qs;
    lu.TelephoneFixe = u"0102030405"_qs;
    EXPECT_EQ(Appeler<IServiceResponsable>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceResponsable::Modifier>(s, cree, lu);
              }),
              QString());
    const TypeResponsable& change = *Servie<TXiResponsable>()->GetPointeurArticleExistant(servi);
    EXPECT_EQ(change.Prenoms, u"Claire-Marie"_qs);
    EXPECT_EQ(change.TelephoneFixe, u"0102030405"_qs);
    EXPECT_EQ(change.NumeroCivilite, Serveur<TXiCivilite>(civilite));
    EXPECT_TRUE(test::AttendreQue([&] {
        return DansCopie<TXiResponsable>()->GetPointeurArticleExistant(cree)->Prenoms == u"Claire-Marie"_qs;
    }));
}

TEST_F(ResponsablesEntetesServisTest, AHeaderReadFromTheCopyIsWrittenBackWholeAndKeepsItsIdent) {
    TypeEnteteCP modele;
    DansCopie<TXiEntete>()->InitialiserArticle(&modele);
    modele.Libelle = u"Courrier de rentrée"_qs;
    modele.Texte[0] = u"Université"_qs;
    modele.Logo = QByteArray("\x89PNG\r\n", 6);
    uint32_t cree = 0;
    ASSERT_EQ(Appeler<IServiceEntete>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceEntete::CreerSurModele>(s, modele, cree);
              }),
              QString());
    ASSERT_NE(cree, 0u);
    ASSERT_NE(Serveur<TXiEntete>(cree), 0u);

    TypeEnteteCP lu = *DansCopie<TXiEntete>()->GetPointeurArticleExistant(cree);
    EXPECT_EQ(lu.Logo, QByteArray("\x89PNG\r\n", 6));
    const uint32_t ident = lu.Ident;
    lu.Ident = ident + 1000;
    lu.Libelle = u"Courrier de fin d'année"_qs;
    lu.Texte[4] = u"Le service de scolarité"_qs;
    lu.AlignementTexte = TypeAlignementTexte::at_Droit;
    EXPECT_EQ(Appeler<IServiceEntete>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceEntete::ModifierSurModele>(s, cree, lu);
              }),
              QString());
    // The record comes back with the stored ident, and the server's row keeps it.
    EXPECT_EQ(lu.Ident, ident);
    const uint32_t apres = Serveur<TXiEntete>(cree);
    ASSERT_NE(apres, 0u);
    const TypeEnteteCP& cote = *Servie<TXiEntete>()->GetPointeurArticleExistant(apres);
    EXPECT_EQ(cote.Ident, ident);
    EXPECT_EQ(cote.Libelle, u"Courrier de fin d'année"_qs);
    EXPECT_EQ(cote.Texte[0], u"Université"_qs);
    EXPECT_EQ(cote.Texte[4], u"Le service de scolarité"_qs);
    EXPECT_EQ(cote.AlignementTexte, TypeAlignementTexte::at_Droit);
    EXPECT_EQ(cote.Logo, QByteArray("\x89PNG\r\n", 6));
}

// The other records sent whole travel the same way: a roll call names its course as the
// client's copy numbers it, and the server's row names the server's course.
TEST_F(ResponsablesEntetesServisTest, ARollCallSentWholeNamesItsCourseByTheCopysNumber) {
    auto* cours = DansCopie<TXiCours>();
    ASSERT_GT(cours->NombreArticles(), 0);
    const uint32_t unCours = *cours->Numeros().begin();
    TypeAppel modele;
    DansCopie<TXiAppel>()->InitialiserArticle(&modele);
    modele.NumeroCours = unCours;
    modele.Semaine = 3;
    uint32_t cree = 0;
    ASSERT_EQ(Appeler<IServiceAppel>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceAppel::CreerSurModele>(s, modele, cree);
              }),
              QString());
    ASSERT_NE(cree, 0u);
    const uint32_t servi = Serveur<TXiAppel>(cree);
    ASSERT_NE(servi, 0u);
    const TypeAppel& cote = *Servie<TXiAppel>()->GetPointeurArticleExistant(servi);
    EXPECT_EQ(cote.NumeroCours, Serveur<TXiCours>(unCours));
    EXPECT_EQ(cote.Semaine, 3u);
}

}  // namespace
}  // namespace orv
