// The course-typology and situation services on a generated planning in service.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Responsable.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;
using A = TypeAppelObligTypologieCours;

// Drives the typology and situation services and reads the rows back from the tables of the same
// served base, so the checks bear on what was stored and not on what a call answered. Refusals are
// compared by their message, and are followed by a look at the row or the row count to show that
// nothing moved. Array calls mix a refused number with an accepted one to show that the second
// still goes through. Where a consultant is connected, the rows needed are created first, since
// creation is refused from then on.
class ServiceTypologieCoursTest : public testing::Test {
protected:
    // The number comes back through Creer's out parameter. Callers testing a refusal drop the
    // return value and rely on the exception.
    uint32_t Nouvelle(const QString& ANom) {
        TNumero<TXiTypologieCours> n;
        Typologies->Creer(ANom, n);
        return n;
    }
    // Looks the row up at each call, so a check made after a change holds no reference taken
    // before it.
    const TypeTypologieCours& Lue(uint32_t n) { return *Table->GetPointeurArticleExistant(n); }

    // Must stay ahead of the members below: they are initialised in declaration order from S, and
    // Aucun is read through Table.
    test::TPlanningServicesCours S;
    Ref<IServiceTypologieCours> Typologies = ServiceDeLaBaseRequis<IServiceTypologieCours>(*S.Liste());
    TXiTypologieCours* Table = S.Base().ObjetRequis<TXiTypologieCours>();
    uint32_t Aucun = Table->TypologieParDefaut();
};

TEST_F(ServiceTypologieCoursTest, ANewTypologyLastsTheBasePlacesPerHour) {
    auto* temps = S.Base().ObjetRequis<TParametresTemps>();
    const int32_t placesParJour = temps->PlacesParJour();
    struct Cas {
        int32_t HeuresParJour;
        const char16_t* Nom;
    };
    // With 10 places per day, 10 hours give a duration of 10 / 10 = 1 and 5 hours give 10 / 5 = 2.
    // The division is an integer one, and a day of fewer than 2 places would make the second case
    // divide by zero.
    for (const Cas c : {Cas{placesParJour, u"Heure"}, Cas{placesParJour / 2, u"Demi"}}) {
        SCOPED_TRACE(c.HeuresParJour);
        // Set before the creation, because the expected duration follows the setting in force when
        // the typology is made.
        temps->SetHeuresParJour(c.HeuresParJour);
        const uint32_t n = Nouvelle(QString::fromUtf16(c.Nom));
        EXPECT_EQ(Lue(n).Duree, placesParJour / c.HeuresParJour);
        EXPECT_EQ(Lue(n).AppelObligatoire, A::aotcNonRenseignee);
    }
    // Counted after the loop's own creations, so the refused empty name alone is measured.
    const int32_t avant = Table->NombreArticles();
    EXPECT_EQ(MessageRefus([&] { Nouvelle({}); }), u"Contexte d'appel incorrect"_qs);
    EXPECT_EQ(Table->NombreArticles(), avant);
}

TEST_F(ServiceTypologieCoursTest, AucunKeepsItsAttendanceRuleAndIsNeverDeleted) {
    ASSERT_NE(Aucun, 0u);
    const uint32_t tp = Nouvelle(u"Atelier"_qs);
    const A avant = Lue(Aucun).AppelObligatoire;
    EXPECT_EQ(MessageRefus([&] { Typologies->ModifierAppelObligatoire(Aucun, A::aotcNon); }),
              u"Modification impossible"_qs);
    EXPECT_EQ(Lue(Aucun).AppelObligatoire, avant);
    // Over an array the others change.
    const Ref<IResultat> res = Typologies->ModifierAppelObligatoireTableau(
        {Aucun, tp}, A::aotcOui, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // A result is returned because Aucun was refused. It stands first in the array, so tp changing
    // shows that the run continued past the refusal.
    ASSERT_TRUE(res);
    EXPECT_EQ(Lue(tp).AppelObligatoire, A::aotcOui);
    EXPECT_EQ(Lue(Aucun).AppelObligatoire, avant);
    // Deletion gives the message of a typology in use, not the one a refused modification gives.
    EXPECT_EQ(MessageRefus([&] { Typologies->Supprimer(Aucun); }), u"L'élement est déjà affecté"_qs);
    EXPECT_TRUE(Table->ArticleExiste(Aucun));
    // The other setters write their field.
    Typologies->ModifierNom(tp, u"Travaux"_qs);
    Typologies->ModifierDuree(tp, 7);
    Typologies->ModifierCouleur(tp, 0x123456);
    EXPECT_EQ(Lue(tp).Nom, u"Travaux"_qs);
    EXPECT_EQ(Lue(tp).Duree, 7);
    EXPECT_EQ(Lue(tp).Couleur, 0x123456);
}

TEST_F(ServiceTypologieCoursTest, ATypologyACourseUsesStaysAnUnusedOneGoes) {
    const uint32_t utilisee = Nouvelle(u"Examen final"_qs);
    const uint32_t libre = Nouvelle(u"Libre"_qs);
    auto* cours = S.Base().ObjetRequis<TXiCours>();
    // A copy is edited and written back with ModifierArticle; from then on a course refers to
    // utilisee.
    TypeCours c = *cours->GetPointeurArticleExistant(S.P.CoursPose);
    c.NumeroTypologie = utilisee;
    cours->ModifierArticle(S.P.CoursPose, c);
    EXPECT_EQ(MessageRefus([&] { Typologies->Supprimer(utilisee); }), u"L'élement est déjà affecté"_qs);
    const Ref<IResultat> res =
        Typologies->SupprimerTableau({utilisee, libre}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(res);
    EXPECT_TRUE(Table->ArticleExiste(utilisee));
    EXPECT_FALSE(Table->ArticleExiste(libre));
    // A number whose row is gone raises an exception of its own class.
    EXPECT_THROW(Typologies->Supprimer(libre), EExceptionArticleInexistant);
}

TEST_F(ServiceTypologieCoursTest, AConsultantChangesNothing) {
    const uint32_t n = Nouvelle(u"Atelier"_qs);
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { Nouvelle(u"Autre"_qs); }), u"Droits insuffisants"_qs);
    EXPECT_EQ(MessageRefus([&] { Typologies->ModifierDuree(n, 9); }), u"Droits insuffisants"_qs);
    EXPECT_EQ(MessageRefus([&] { Typologies->Supprimer(n); }), u"Droits insuffisants"_qs);
    EXPECT_TRUE(Table->ArticleExiste(n));
}

// ---- situations

TEST(ServiceSituation, ASituationAGuardianHasIsRefusedAndStays) {
    test::TPlanningServicesCours S;
    const Ref<IServiceSituation> situations = ServiceDeLaBaseRequis<IServiceSituation>(*S.Liste());
    auto* table = S.Base().ObjetRequis<TXiSituation>();
    TNumero<TXiSituation> mariee, seule;
    situations->Creer(u"Mariée"_qs, mariee);
    TypeSituation modele;
    modele.Libelle = u"Seule"_qs;
    situations->CreerSurModele(modele, seule);
    // Renamed after its creation from the model, so the label read back can't be the model's
    // "Seule".
    situations->ModifierLibelle(seule, u"Célibataire"_qs);
    EXPECT_EQ(table->GetPointeurArticleExistant(seule)->Libelle, u"Célibataire"_qs);

    auto* responsables = S.Base().ObjetRequis<TXiResponsable>();
    TypeResponsable r;
    responsables->InitialiserArticle(&r);
    r.Nom = u"Durand"_qs;
    r.NumeroSituation = mariee;
    responsables->AjouterArticle(r);
    // The message speaks of a default article, although here a guardian's row refers to the
    // situation; seule, which no guardian was given, is deleted below.
    EXPECT_EQ(MessageRefus([&] { situations->Supprimer(mariee); }),
              u"Le traitement n'est pas autorisé sur un article par défaut"_qs);
    EXPECT_TRUE(table->ArticleExiste(mariee));
    const Ref<IResultat> res =
        situations->SupprimerTableau({mariee, seule}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(res);
    EXPECT_TRUE(table->ArticleExiste(mariee));
    EXPECT_FALSE(table->ArticleExiste(seule));

    // Connected last, as the creations and deletions above need rights a consultant lacks.
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    TNumero<TXiSituation> autre;
    EXPECT_EQ(MessageRefus([&] { situations->Creer(u"Veuve"_qs, autre); }), u"Droits insuffisants"_qs);
}

}  // namespace
}  // namespace orv
