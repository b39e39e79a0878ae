/*
 * Checks how a weighting, a fraction of an hour, is turned into text and how a new one is created
 * through a service. The first test feeds plain fractions to the formatter; the others use rows in
 * a base and watch the cursor of the weightings table. Reading the weighting of a course must put
 * that cursor back, whereas a successful creation leaves it on the new row for the display to
 * read. The creation test replaces the real service with a stub registered in a proxy list.
 */
#include <gtest/gtest.h>

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/ReferencesCours.h"
#include "placement/model/AffichagePonderation.h"
#include "placement/ops/Parcours.h"
#include "support/FixturePoser.h"

namespace orv {
namespace {

// One fraction, the display type to apply and the exact text expected, including the padding
// spaces.
struct CasTextePonderation {
    int32_t Numerateur;
    int32_t Denominateur;
    uint8_t Type;
    const char16_t* Attendu;
};

TEST(AffichagePonderation, TexteSelonLeType) {
    const QString ellipse = QString(QChar(0x2026));
    // Types 1 and 2 give a duration: 1/7 of an hour is 8.57 minutes, so type 1 writes 8min 34s,
    // padded to two places. For -7/2 both the hours and the minutes carry the sign. Types 0 and 3
    // give the fraction, shortened when the numerator is 0 or the denominator is 1. Types 4 and 5
    // give one term, and 6 and 7 three decimals after a comma. A zero denominator empties the text
    // for types 1, 2, 6 and 7, while type 3 still writes 1/0.
    const CasTextePonderation cas[] = {
        {3, 2, 2, u"1h 30min"},   {90, 60, 2, u"1h 30min"},
        {2, 1, 2, u"2h"},         {60, 60, 2, u"1h"},
        {45, 60, 2, u"0h 45min"}, {1, 7, 1, u"0h  8min 34s"},
        {1, 3, 1, u"0h 20min"},   {2, 1, 1, u"2h"},
        {0, 5, 3, u"0"},          {4, 1, 3, u"4"},
        {3, 2, 3, u"3/2"},        {0, 5, 0, u"0"},
        {4, 1, 0, u"4"},          {3, 2, 0, u"3/2"},
        {3, 2, 4, u"3"},          {3, 2, 5, u"2"},
        {2, 1, 6, u"2,000"},      {1, 3, 6, u"0,333"},
        {2, 1, 7, u"2,000"},      {-7, 2, 2, u"-3h -30min"},
        {1, 0, 1, u""},           {1, 0, 2, u""},
        {1, 0, 6, u""},           {1, 0, 7, u""},
        {1, 0, 3, u"1/0"},
    };
    for (const auto& c : cas) {
        // The text starts non-empty so that the cases expecting an empty string prove it was
        // cleared.
        QString texte = QStringLiteral("avant");
        TextePonderation(TypePonderation{0, c.Numerateur, c.Denominateur}, c.Type, texte);
        EXPECT_EQ(texte, QString::fromUtf16(c.Attendu))
            << c.Numerateur << "/" << c.Denominateur << " type " << int(c.Type);
    }
    QString texte;
    TextePonderation(TypePonderation{0, 3, 2}, 7, texte);
    // Type 7 adds an ellipsis to 1,500, whereas the table above expects none after 2,000.
    EXPECT_EQ(texte, QStringLiteral("1,500") + ellipse);
    texte = QStringLiteral("inchangé");
    // Type 8 has no format, and the text passed in must come back as it was.
    TextePonderation(TypePonderation{0, 3, 2}, 8, texte);
    EXPECT_EQ(texte, u"inchangé");
}

class TProxyPonderationTest : public TProxyServiceInvocable {
    ORV_CLASSE(TProxyPonderationTest, TProxyServiceInvocable)
public:
    void Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&, TPoigneeAppel) override {}
};

// Answers the row made beforehand; refuses a fraction above 10, as the weightings service does.
class TServicePonderationTest : public TObjetInterfacable, public virtual IServicePonderation {
    ORV_INTERFACES(TObjetInterfacable, IServicePonderation)
public:
    // ACree must be the number of a row already in the base, since this stub inserts nothing
    // itself.
    explicit TServicePonderationTest(uint32_t ACree) : TObjetInterfacable(true), FCree(ACree) {}
    void CreerPonderation(int32_t n, int32_t d, TNumero<TXiPonderation>& ANumeroCree) override {
        // The zero test comes first to protect the integer division. 7/3 gives 2 and passes; 99/2
        // gives 49 and is refused.
        if (d == 0 || n / d > 10) throw EResultat(NouvelleErreur(QStringLiteral("refusée")));
        ANumeroCree = FCree;
    }
    // The display only creates weightings.
    void ModifierPonderation(TNumero<TXiPonderation>, int32_t, int32_t) override {}
    void SupprimerPonderation(TNumero<TXiPonderation>) override {}
    Ref<IResultat> SupprimerTableauPonderations(const TTableauNumeros<TXiPonderation>&,
                                                TypeOptionOperationTableau) override {
        return nullptr;
    }

private:
    uint32_t FCree;
};

struct AffichagePonderationBaseTest : test::FixturePoser {
    // The base class is built before these members, so B is ready when they are initialised from
    // it.
    AffichagePonderationBaseTest() : Parcours(*B), Ponderations(*B->ObjetRequis<TXiPonderation>()) {}

    uint32_t Ponderation(int32_t n, int32_t d) {
        TypePonderation p;
        Ponderations.InitialiserArticle(&p);
        p.Numerateur = n;
        p.Denominateur = d;
        return Ponderations.AjouterArticle(p);
    }

    TParcoursPlanning Parcours;
    TXiPonderation& Ponderations;
};

TEST_F(AffichagePonderationBaseTest, CoursCourantOmetLaPonderationParDefautEtRendLeCurseur) {
    // A result of 0 means that no default is set, and one is then created. The text 60/60 expected
    // below also requires an existing default to hold that fraction.
    uint32_t defaut = Ponderations.PonderationParDefaut();
    if (!defaut) {
        defaut = Ponderation(60, 60);
        Ponderations.SetPonderationParDefaut(defaut);
    }
    const uint32_t tiers = Ponderation(1, 3);
    const uint32_t cours = F.Cours(1, S(1, 3));
    Changer(cours, [defaut](TypeCours& c) { c.NumeroPonderation = defaut; });
    // Parks the cursor on a row other than the weighting of the course, so that a read which
    // failed to restore it would show.
    ASSERT_TRUE(Ponderations.GestionCourant()->Acceder(tiers));

    Parcours.PositionnerCours(cours);
    QString texte = QStringLiteral("x");
    // With true, a course that has the default weighting gets an empty text; with false the same
    // course shows 60/60, not reduced.
    TextePonderationCoursCourant(Parcours, true, texte);
    EXPECT_EQ(texte, u"");
    EXPECT_EQ(Ponderations.GestionCourant()->NumeroArticleCourant(), tiers);
    TextePonderationCoursCourant(Parcours, false, texte);
    EXPECT_EQ(texte, u"60/60");
    EXPECT_EQ(Ponderations.GestionCourant()->NumeroArticleCourant(), tiers);

    // The flag that omits the default has no effect here, as 1/3 is not the default: 60 / 3 gives
    // 20 minutes.
    TextePonderationNumero(Ponderations, tiers, 1, true, texte);
    EXPECT_EQ(texte, u"0h 20min");
    TextePonderationNumero(Ponderations, 999999, 1, false, texte);
    EXPECT_EQ(texte, u"");
    // Without a current course the earlier text must be cleared, not kept.
    Parcours.PositionnerCours(0);
    texte = QStringLiteral("x");
    TextePonderationCoursCourant(Parcours, false, texte);
    EXPECT_EQ(texte, u"");
}

TEST_F(AffichagePonderationBaseTest, CreationParLeService) {
    EXPECT_FALSE(CreerPonderationCourante(ContexteEnCours(), *B, 3, 2));  // no service
    TListeProxiesServicesInvocables liste;
    // The 7/3 row is inserted beforehand and the stub hands back its number, so the requested
    // fraction and the stored one must agree.
    Ref<TServicePonderationTest> service(Creer<TServicePonderationTest>(Ponderation(7, 3)));
    Ref<TProxyPonderationTest> proxy(Creer<TProxyPonderationTest>());
    proxy->SetService(Ref<IInterface>(static_cast<IServicePonderation*>(service.get())));
    liste.SetProxy(IServicePonderation::IID, Ref<IProxyServiceInvocable>(proxy.get()));
    B->SetProxiesServices(&liste);
    EXPECT_TRUE(CreerPonderationCourante(ContexteEnCours(), *B, 7, 3));
    QString texte;
    // Reads the row under the cursor, which shows that the creation moved it there.
    TextePonderationCourante(Ponderations, 3, false, texte);
    EXPECT_EQ(texte, u"7/3");
    EXPECT_FALSE(CreerPonderationCourante(ContexteEnCours(), *B, 99, 2));
    TextePonderationCourante(Ponderations, 3, false, texte);
    EXPECT_EQ(texte, u"7/3");  // the cursor stays
    // The list is local to this test, so the base must let go of its address before it is
    // destroyed.
    B->SetProxiesServices(nullptr);
}

}  // namespace
}  // namespace orv
