// The letter-header service on a generated planning in service, and the heading of an
// older base written over the principal header through it.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Etablissement.h"
#include "netforms/NetParametresOV.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

// Tests write through the service and read back straight from the table, so they check what was
// stored rather than what the service answers. A new fixture is built for each test, so no header
// carries over.
class ServiceEnteteTest : public testing::Test {
protected:
    // Hands back the number that Creer writes into its output argument. An exception from Creer
    // passes through, which the consultant test relies on.
    uint32_t Nouvelle(const QString& ALibelle) {
        TNumero<TXiEntete> n;
        Entetes->Creer(ALibelle, n);
        return n;
    }
    // Gives a reference to the row, so n must exist. A test that needs the values from before a
    // change has to copy them, as with avant below.
    const TypeEnteteCP& Lue(uint32_t n) { return *Table->GetPointeurArticleExistant(n); }

    // Must stay the first member: the two below are initialised from it, in declaration order.
    test::TPlanningServicesCours S;
    TXiEntete* Table = S.Base().ObjetRequis<TXiEntete>();
    Ref<IServiceEntete> Entetes = ServiceDeLaBaseRequis<IServiceEntete>(*S.Liste());
};

TEST_F(ServiceEnteteTest, ALineSetterChangesOnlyALineWithinItsRange) {
    const uint32_t n = Nouvelle(u"Courrier essai"_qs);
    const TypeEnteteCP avant = Lue(n);
    struct Cas {
        uint32_t Index;
        bool Change;
    };
    // Indexes count from 1, so 0 and 6 lie just outside the five lines while 1 and 5 are the
    // edges; index 5 is read back in Texte[4]. The calls outside the range must also return
    // without throwing, as an exception would fail the test.
    for (const Cas c : {Cas{0, false}, Cas{6, false}, Cas{1, true}, Cas{5, true}}) {
        SCOPED_TRACE(c.Index);
        Entetes->ModifierTexte(n, c.Index, u"ligne"_qs);
        Entetes->ModifierCouleur(n, c.Index, -7);
        if (c.Change) {
            EXPECT_EQ(Lue(n).Texte[c.Index - 1], u"ligne"_qs);
            EXPECT_EQ(Lue(n).Couleur[c.Index - 1], -7);
        }
    }
    // Lines 2 to 4 never moved, nor anything else.
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(Lue(n).Texte[i], avant.Texte[i]);
    // Two fonts only.
    Entetes->ModifierPolice(n, 3, u"Arial"_qs);
    // Index 3 has no slot and must leave the whole array as it was, while index 2 writes
    // Police[1].
    EXPECT_EQ(Lue(n).Police, avant.Police);
    Entetes->ModifierPolice(n, 2, u"Arial"_qs);
    EXPECT_EQ(Lue(n).Police[1], u"Arial"_qs);
}

TEST_F(ServiceEnteteTest, AWholeRecordKeepsTheStoredIdentAndTheLogoEmptiesEitherWay) {
    const uint32_t n = Nouvelle(u"Courrier essai"_qs);
    const uint32_t ident = Lue(n).Ident;
    TypeEnteteCP modele = Lue(n);
    // A wrong ident on purpose. The call must put the stored one back into the caller's record as
    // well as keep it in the table, hence the check on modele itself.
    modele.Ident = ident + 1000;
    modele.Libelle = u"Autre"_qs;
    // The escape ends at 89 because P is not a hex digit, so the array holds four bytes, the size
    // expected below.
    modele.Logo = QByteArray("\x89PNG", 4);
    Entetes->ModifierSurModele(n, modele);
    EXPECT_EQ(modele.Ident, ident);
    EXPECT_EQ(Lue(n).Ident, ident);
    EXPECT_EQ(Lue(n).Libelle, u"Autre"_qs);
    EXPECT_EQ(Lue(n).Logo.size(), 4);
    Entetes->SupprimerLogo(n);
    EXPECT_TRUE(Lue(n).Logo.isEmpty());
    // A logo is put back first, so that the empty result comes from the empty array and not from
    // the deletion above.
    Entetes->ModifierLogo(n, QByteArray("ab"));
    Entetes->ModifierLogo(n, {});
    EXPECT_TRUE(Lue(n).Logo.isEmpty());
}

TEST_F(ServiceEnteteTest, ThePrincipalHeaderStaysAMissingOneIsNamedAndAConsultantChangesNothing) {
    const uint32_t principal = Table->InitialiserEntetePrincipale();
    EXPECT_EQ(MessageRefus([&] { Entetes->_Supprimer(principal); }),
              u"Le traitement n'est pas autorisé sur un article par défaut"_qs);
    EXPECT_TRUE(Table->ArticleExiste(principal));
    EXPECT_THROW(Entetes->ModifierLibelle(987654, u"x"_qs), EExceptionArticleInexistant);
    const uint32_t n = Nouvelle(u"Courrier essai"_qs);
    Entetes->_Supprimer(n);
    EXPECT_FALSE(Table->ArticleExiste(n));

    // Connected only now, because the creation and deletion above need the right to write.
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { Entetes->ModifierLibelle(principal, u"x"_qs); }), u"Droits insuffisants"_qs);
    EXPECT_EQ(MessageRefus([&] { Nouvelle(u"Lecteur"_qs); }), u"Droits insuffisants"_qs);
}

TEST_F(ServiceEnteteTest, TheHeadingOfAnOlderBaseFillsThePrincipalHeader) {
    const uint32_t principal = Table->InitialiserEntetePrincipale();
    const QString libelle = Lue(principal).Libelle;
    TypeNetEnteteCP lue;
    lue.Logo = QByteArray("\x01\x02\x03", 3);
    lue.AfficherLogo = true;
    lue.LargeurLogo = 80;
    lue.HauteurLogo = 40;
    lue.Cadre = true;
    lue.AlignementTexte = 2;
    // Line i gets the text number i + 1 and the colour -i, so the fifth line reads "ligne 5" and
    // -4. Values that differ from line to line show a shifted one. The cast comes before the minus
    // to keep the arithmetic signed.
    for (size_t i = 0; i < lue.Lignes.size(); ++i) {
        lue.Lignes[i].Texte = u"ligne %1"_qs.arg(i + 1);
        lue.Lignes[i].Couleur = -int32_t(i);
    }
    lue.Lignes[1].Police = u"Arial"_qs;
    AppliquerEnteteAvant10(&S.Base(), lue);
    const TypeEnteteCP& e = Lue(principal);
    EXPECT_EQ(e.Libelle, libelle);
    EXPECT_EQ(e.OrigineCreation, TypeOrigineCreationEntete::OCE_Pre_Principal);
    EXPECT_EQ(e.Logo, lue.Logo);
    EXPECT_TRUE(e.AfficherLeLogo);
    // Width goes to TailleR and height to TailleB; 80 and 40 differ so that a swap would show.
    EXPECT_EQ(e.TailleR, 80u);
    EXPECT_EQ(e.TailleB, 40u);
    EXPECT_TRUE(e.AffichageCadre);
    EXPECT_EQ(e.AlignementTexte, TypeAlignementTexte::at_Droit);
    EXPECT_EQ(e.Texte[4], u"ligne 5"_qs);
    EXPECT_EQ(e.Couleur[4], -4);
    EXPECT_EQ(e.Police[1], u"Arial"_qs);
}

}  // namespace
}  // namespace orv
