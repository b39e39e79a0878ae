/*
 * Checks the setters of a resource's properties on IServiceRessource: names and codes, hour
 * limits, head counts, logins, identifiers, colours and modified weeks. The tests call a setter,
 * then read the resource back with R.Lire, or catch the refusal and compare its message. Array
 * variants are run under several options to tell a cancelled batch from one that goes on past an
 * error. Where rights matter, a TAppelEssai object changes the caller for as long as it lives, so
 * its scope decides which calls are made without rights.
 */
#include <gtest/gtest.h>

#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/RelationsRessource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServiceRessource.h"

namespace orv {
namespace {

class ServiceRessourceProprietesTest : public testing::Test {
protected:
    // Must stay first, since the members below are initialised from it in declaration order.
    test::TPlanningServiceRessource R;
    IServiceRessource& Service = *R.Service;
    uint32_t Classe = R.P().GrandeClasse;
    uint32_t TD1 = R.P().TD.at(0);
    uint32_t TD2 = R.P().TD.at(1);
    uint32_t Prof = R.P().Professeurs.at(0);
    uint32_t Prof2 = R.P().Professeurs.at(1);
    int32_t PlacesParJour = R.Base().ObjetRequis<TParametresTemps>()->PlacesParJour();
};

TEST_F(ServiceRessourceProprietesTest, RenamingAClassReachesItsRelationsAndTheSameNameAsksNoRight) {
    {
        // Lives only to the end of this block; the renamings after it are made with the usual
        // rights again.
        const test::TAppelEssai consultant(&R.Base(), 99u);
        const QString nom = R.Lire(Classe).Nom;
        // Giving the name already borne passes even for this caller, while a different name is
        // refused just below.
        Service.ModifierNom(Classe, nom);
        EXPECT_EQ(test::MessageRefus([&] { Service.ModifierNom(Classe, u"Autre"_qs); }),
                  u"Droits insuffisants");
        EXPECT_EQ(R.Lire(Classe).Nom, nom);
    }
    Service.ModifierNom(Classe, u"Licence 1"_qs);
    Service.ModifierCode(Classe, u"L1"_qs);
    EXPECT_EQ(R.Lire(Classe).Nom, u"Licence 1");
    // Relations carry their own copy of the name and code of the resource, so a renaming has to be
    // carried into them as well.
    auto* relations = R.Base().ObjetRequis<TXiRelationRessources>();
    int vues = 0;
    for (const uint32_t n : relations->Numeros()) {
        const TypeRelationRessources& rel = *relations->GetPointeurArticleExistant(n);
        if (rel.NumeroRessource1 != Classe) continue;
        ++vues;
        EXPECT_EQ(rel.NomRessource1, u"Licence 1");
        EXPECT_EQ(rel.CodeRessource1, u"L1");
    }
    // Without this the loop would pass even if it had met no relation of the class.
    EXPECT_GT(vues, 0);
}

TEST_F(ServiceRessourceProprietesTest, ANameBorneInTheSamePartitionIsRefusedAndArraysFollowTheirOption) {
    // Name, first name and code make the key.
    const QString nom2 = R.Lire(TD2).Nom;
    // Accepted, since the codes of TD1 and TD2 still differ. The name is then moved away so that
    // the code can be made equal, leaving the name alone to tell the two apart when it is tried
    // again.
    Service.ModifierNom(TD1, nom2);
    Service.ModifierNom(TD1, u"Autre"_qs);
    Service.ModifierCode(TD1, R.Lire(TD2).Code);
    EXPECT_EQ(test::MessageRefus([&] { Service.ModifierNom(TD1, nom2); }), u"Cet article existe déjà");
    // The same key in another partition is no clash.
    const uint32_t ailleurs = R.P().TD.back();
    Service.ModifierCode(ailleurs, R.Lire(TD2).Code);
    Service.ModifierNom(ailleurs, nom2);
    EXPECT_EQ(R.Lire(ailleurs).Nom, nom2);

    // Both renamed alike: the second clashes with the first.
    const QString nom1 = R.Lire(TD1).Nom;
    // TD1 and TD2 share a code by now, so one common name makes them clash. Under
    // OOT_AnnulerSiErreur the batch throws, and the renaming of TD1, done first, is undone.
    EXPECT_THROW(Service.ModifierNomTableau({TD1, TD2}, u"Groupe A"_qs,
                                            TypeOptionOperationTableau::OOT_AnnulerSiErreur),
                 Exception);
    EXPECT_EQ(R.Lire(TD1).Nom, nom1);
    // The same batch under the tolerant option keeps the renaming of TD1 and reports TD2 alone as
    // failed.
    const Ref<IResultat> r = Service.ModifierNomTableau({TD1, TD2}, u"Groupe A"_qs,
                                                        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    const Ref<IResultatOperationTableau> tableau = Supports<IResultatOperationTableau>(r);
    ASSERT_TRUE(tableau);
    EXPECT_EQ(tableau->NombreSucces(), 1);
    EXPECT_EQ(tableau->ArticlesEnErreur(), TCardinalDynArray{TD2});
    EXPECT_EQ(R.Lire(TD1).Nom, u"Groupe A");
    // This option returns a result object even when nothing failed; the name given is the one TD1
    // already bears.
    EXPECT_TRUE(Service.ModifierNomTableau({TD1}, u"Groupe A"_qs,
                                           TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces));
}

TEST_F(ServiceRessourceProprietesTest, BoundsOfMaximumHoursAndHeadCount) {
    struct Cas {
        int32_t Valeur;
        bool Accepte;
    };
    // Both ends of the range are accepted: 0 and a full day of places pass, one below and one
    // above do not.
    for (const Cas c :
         {Cas{PlacesParJour + 1, false}, Cas{-1, false}, Cas{0, true}, Cas{PlacesParJour, true}}) {
        SCOPED_TRACE(c.Valeur);
        const QString m = test::MessageRefus([&] { Service.ModifierMaxHeuresJour(Prof, c.Valeur); });
        EXPECT_EQ(m, c.Accepte ? QString() : u"Modification impossible"_qs);
        if (c.Accepte) {
            EXPECT_EQ(R.Lire(Prof).MaxHeuresJour, c.Valeur);
        }
    }
    // The weekly limit follows the same rule, with the number of places in a week as its highest
    // value.
    const int32_t semaine = R.Base().ObjetRequis<TParametresTemps>()->NombrePlacesSemaine();
    EXPECT_EQ(test::MessageRefus([&] { Service.ModifierMaxHeuresHebdo(Prof, semaine + 1); }),
              u"Modification impossible");
    Service.ModifierMaxHeuresHebdo(Prof, semaine);

    // Head counts run up to 99999. The accepted value comes last, and the check after the loop
    // reads it back.
    for (const Cas c : {Cas{100000, false}, Cas{-1, false}, Cas{99999, true}}) {
        SCOPED_TRACE(c.Valeur);
        const QString m = test::MessageRefus([&] { Service.ModifierEffectifSaisi(Classe, c.Valeur); });
        EXPECT_EQ(m, c.Accepte ? QString() : u"Modification impossible"_qs);
    }
    EXPECT_EQ(R.Lire(Classe).EffectifSaisi, 99999);
    // A teacher has no head count: the genre is refused with another message than an out-of-range
    // value, though 10 would be in range.
    EXPECT_EQ(test::MessageRefus([&] { Service.ModifierEffectifSaisi(Prof, 10); }),
              u"Contexte d'appel incorrect");
}

TEST_F(ServiceRessourceProprietesTest, ARoomHoldsAtLeastItsGroupsHeadCount) {
    const uint32_t groupe = R.Nouvelle(TypeGenreRessource::Salle, u"Amphis"_qs, 2);
    const uint32_t salle = R.Nouvelle(TypeGenreRessource::Salle, u"Amphi A"_qs, 1);
    TNumero<TXiRelationRessources> cree;
    Service.CreerRelationRessources(groupe, salle, cree);
    // 0 counts as no limit on both sides: an unlimited group has only unlimited rooms.
    EXPECT_EQ(test::MessageRefus([&] { Service.ModifierEffectifSaisi(salle, 50); }),
              u"Modification impossible");
    Service.ModifierEffectifSaisi(groupe, 40);
    Service.ModifierEffectifSaisi(salle, 50);
    // The group is at 40 and its room at 50, so the group cannot rise to 60, nor the room fall to
    // 30.
    EXPECT_EQ(test::MessageRefus([&] { Service.ModifierEffectifSaisi(groupe, 60); }),
              u"Modification impossible");
    EXPECT_EQ(test::MessageRefus([&] { Service.ModifierEffectifSaisi(salle, 30); }),
              u"Modification impossible");
    // At 0 the room is unlimited, which lifts the bound on the group: 60, refused above, now
    // passes.
    Service.ModifierEffectifSaisi(salle, 0);
    Service.ModifierEffectifSaisi(groupe, 60);
}

TEST_F(ServiceRessourceProprietesTest, LoginsLoseTheirBlanksAndStayUnique) {
    Service.ModifierIdentifiantConnexion(Prof, u"a b"_qs);
    EXPECT_EQ(R.Lire(Prof).IdentifiantConnexion, u"ab");
    // The teacher is not counted as a rival for his own login, and the stored spelling stays in
    // lower case.
    Service.ModifierIdentifiantConnexion(Prof, u"AB"_qs);  // its own, whatever the case
    EXPECT_EQ(R.Lire(Prof).IdentifiantConnexion, u"ab");
    // Blanks go before logins are compared: \"a b\" becomes \"ab\", which Prof already bears.
    EXPECT_EQ(test::MessageRefus([&] { Service.ModifierIdentifiantConnexion(Prof2, u"a b"_qs); }),
              u"Modification impossible");
    Service.EffacerIdentifiantConnexionTableau({Prof}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    EXPECT_TRUE(R.Lire(Prof).IdentifiantConnexion.isEmpty());
    EXPECT_EQ(test::MessageRefus([&] { Service.ModifierIdentifiantConnexion(Classe, u"x"_qs); }),
              u"Droits insuffisants");
    EXPECT_EQ(test::MessageRefus([&] { Service.ModifierIdentifiantCAS(Classe, u"x"_qs); }),
              u"Droits insuffisants");
}

TEST_F(ServiceRessourceProprietesTest, IdentifiersOfClassesTDAndOptionsDoNotMixGenres) {
    const uint32_t option = R.Nouvelle(TypeGenreRessource::Option, u"Latin"_qs);
    Service.ModifierIdentifiant(option, u"OPT-1"_qs);
    Service.ModifierIdentifiant(TD2, u"TD-2"_qs);
    // An option bears this identifier, and a TD may not take it.
    EXPECT_EQ(test::MessageRefus([&] { Service.ModifierIdentifiant(TD1, u"OPT-1"_qs); }),
              u"Modification impossible");
    // The two clashes end differently: one with another genre throws, one within the genre returns
    // quietly and leaves the field empty.
    Service.ModifierIdentifiant(TD1, u"TD-2"_qs);  // borne by a TD: left as it was, no error
    EXPECT_TRUE(R.Lire(TD1).Identifiant.isEmpty());
    Service.ModifierIdentifiant(Prof, u"OPT-1"_qs);  // a teacher is of none of the three
    EXPECT_EQ(R.Lire(Prof).Identifiant, u"OPT-1");
}

TEST_F(ServiceRessourceProprietesTest, ColoursChangeOnlyGroupsClassesAndParts) {
    const TColor couleurProf = R.Lire(Prof).Couleur;
    // The teacher is passed over without counting as an error. Otherwise OOT_AnnulerSiErreur would
    // have cancelled the batch and the class would not have its new colour.
    EXPECT_FALSE(Service.ModifierCouleurTableau({Prof, Classe}, TColor(0x123456),
                                                TypeOptionOperationTableau::OOT_AnnulerSiErreur));
    EXPECT_EQ(R.Lire(Prof).Couleur, couleurProf);
    EXPECT_EQ(R.Lire(Classe).Couleur, TColor(0x123456));
}

TEST_F(ServiceRessourceProprietesTest, ModifiedWeeksNeedTheRightOfTheGenre) {
    // The flag tells adding from removing: false takes weeks away, and taking them from an empty
    // set leaves it empty.
    Service.MettreAJourDomaineModifie(Prof, false, cDomainePlein);
    EXPECT_TRUE(R.Lire(Prof).DomaineModifie.EstVide());
    Service.MettreAJourDomaineModifie(Prof, true, test::SemainesRessource(3, 5));
    EXPECT_EQ(R.Lire(Prof).DomaineModifie, test::SemainesRessource(3, 5));
    // Only week 5 is common to 3 to 5 and 5 to 9, so 3 to 4 remain; weeks never held are ignored.
    Service.MettreAJourDomaineModifie(Prof, false, test::SemainesRessource(5, 9));
    EXPECT_EQ(R.Lire(Prof).DomaineModifie, test::SemainesRessource(3, 4));
    const test::TAppelEssai consultant(&R.Base(), 99u);
    EXPECT_EQ(test::MessageRefus(
                  [&] { Service.MettreAJourDomaineModifie(Prof, true, test::SemainesRessource(9, 9)); }),
              u"Droits insuffisants");
    EXPECT_EQ(R.Lire(Prof).DomaineModifie, test::SemainesRessource(3, 4));
}

}  // namespace
}  // namespace orv
