/*
 * Checks the bonds a resource can have through IServiceRessource: links between parts, relations
 * between containing and contained resources, subjects, partitions, labels and protections. The
 * fixture builds two small classes with their partitions and TD groups, mostly through direct
 * writes to the tables, and the tests add students, courses or user groups where a rule depends on
 * them. The service is then called, and its effect is read in the tables themselves and not only
 * in its answer. Refusals are told apart by their message, so a case must fail on the one rule it
 * is meant to show.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Cours.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/users/CopieUtilisateur.h"
#include "services/frame/ResultatOperationTableau.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServiceRessource.h"

namespace orv {
namespace {

using OptionRelations = TypeOptionOperationTableau;

// Two classes of their own, A with two TD groups and B with one, none in any course.
class ServiceRessourceRelationsTest : public testing::Test {
protected:
    // The parts are made here because PartieDe needs the service, the classes and the partitions,
    // all of them members initialised before this body runs.
    ServiceRessourceRelationsTest() {
        A1 = PartieDe(ClasseA, PartitionA, u"A TD1"_qs);
        A2 = PartieDe(ClasseA, PartitionA, u"A TD2"_qs);
        B1 = PartieDe(ClasseB, PartitionB, u"B TD1"_qs);
    }
    // Called from the initialisers of PartitionA and PartitionB, before the members declared after
    // them exist; it may use R but not A1, A2, B1 or Liens.
    uint32_t Partition(uint32_t AClasse) {
        auto* partitions = R.Base().ObjetRequis<TXiPartition>();
        TypePartition p;
        partitions->InitialiserArticle(&p);
        p.Nom = u"Groupes"_qs;
        p.NumeroClasse = AClasse;
        return partitions->AjouterArticle(p);
    }
    // Makes a TD, relates it to the class with the class as the containing side, then puts it in
    // the partition. The two arrays given to AjouterPartitionsAuTableau are matched by position,
    // one partition for one resource.
    uint32_t PartieDe(uint32_t AClasse, uint32_t APartition, const QString& ANom) {
        const uint32_t td = R.Nouvelle(TypeGenreRessource::TD, ANom);
        TNumero<TXiRelationRessources> cree;
        Service.CreerRelationRessources(AClasse, td, cree);
        Service.AjouterPartitionsAuTableau({td}, {APartition}, OptionRelations::OOT_AnnulerSiErreur);
        return td;
    }
    void Inscrire(uint32_t AEleve, uint32_t APartie) {
        auto* t = R.Base().ObjetRequis<TXiRelationRessourceEleve>();
        TypeRelationRessourceEleve r;
        t->InitialiserArticle(&r);
        // The genre is read from the part itself, so the record agrees with the resource it points
        // to.
        r.GenreRessource = R.Lire(APartie).Genre;
        r.NumeroRessource = APartie;
        r.NumeroEleve = AEleve;
        t->AjouterArticle(r);
    }
    // A course placed at APlace for two places over weeks 1 to 10, with the resource.
    void CoursPlace(uint32_t ARessource, int32_t APlace) {
        auto* cours = R.Base().ObjetRequis<TXiCours>();
        // Copies an existing course to get a complete record; the changes below touch the copy,
        // and AjouterArticle stores it as a new course numbered n.
        TypeCours c = *cours->GetPointeurArticleExistant(R.P().CoursPose);
        c.ParenteCours = TypeParenteCours::CoursSimple;
        c.Place = APlace;
        c.Duree = 2;
        c.DomaineCours = test::SemainesRessource(1, 10);
        const uint32_t n = cours->AjouterArticle(c);
        auto* relations = R.Base().ObjetRequis<TXiRelationCours>();
        TypeRelationCours rel;
        relations->InitialiserArticle(&rel);
        rel.NumeroCours = n;
        rel.NumeroRessource = ARessource;
        rel.Genre = R.Lire(ARessource).Genre;
        // The relation covers the same weeks as the course, so the resource is busy in all of
        // them.
        rel.DomaineRelation = test::SemainesRessource(1, 10);
        relations->AjouterArticle(rel);
    }
    // Returns the number written by the service, which is 0 when the two parts were already
    // linked. A refusal leaves by exception and returns nothing.
    uint32_t Lien(uint32_t AP1, uint32_t AP2) {
        TNumero<TXiLiensPartie> cree;
        Service.AjouterLien(AP1, AP2, cree);
        return cree;
    }

    // The order of these members matters: the service comes from R, the classes from R, and the
    // partitions from the classes.
    test::TPlanningServiceRessource R;
    IServiceRessource& Service = *R.Service;
    uint32_t ClasseA = R.Nouvelle(TypeGenreRessource::Classe, u"Classe A"_qs);
    uint32_t ClasseB = R.Nouvelle(TypeGenreRessource::Classe, u"Classe B"_qs);
    uint32_t PartitionA = Partition(ClasseA);
    uint32_t PartitionB = Partition(ClasseB);
    uint32_t A1 = 0, A2 = 0, B1 = 0;
    TXiLiensPartie* Liens = R.Base().ObjetRequis<TXiLiensPartie>();
};

TEST_F(ServiceRessourceRelationsTest, LinksAreRefusedWithTheirReason) {
    const uint32_t eleve = R.P().Eleves.at(0);
    Inscrire(eleve, A1);
    Inscrire(eleve, B1);
    // A third part of class A, holding the same student as B1 and placed in the same group as B1.
    // The group is what sets the pair a3 and B1 apart from A1 and B1, which share the student
    // only.
    const uint32_t a3 = PartieDe(ClasseA, PartitionA, u"A TD3"_qs);
    Inscrire(eleve, a3);
    const uint32_t groupe = R.Nouvelle(TypeGenreRessource::Groupe, u"Groupe"_qs);
    TNumero<TXiRelationRessources> cree;
    Service.CreerRelationRessources(groupe, a3, cree);
    Service.CreerRelationRessources(groupe, B1, cree);
    struct Cas {
        uint32_t P1, P2;
        const char16_t* Message;
    };
    // A1 is a part of ClasseA itself. A2 and B1 belong to different classes and have no student in
    // common. The pair a3 and B1 has a common student but also a common group, which is the reason
    // given for it. The last case links a part to itself.
    const Cas cas[] = {
        {A1, ClasseA,
         u"On ne peut pas créer de PointeurLiensPartie entre une classe et un de ses TD/options"},
        {A2, B1, u"On ne peut pas créer de PointeurLiensPartie entre une classe et un de ses TD/options"},
        {a3, B1, u"Incompatibilité d'affiliation"},
        {A1, A1, u"Cet article existe déjà"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.P2);
        EXPECT_EQ(test::MessageRefus([&] { Lien(c.P1, c.P2); }), QString::fromUtf16(c.Message));
    }
    CoursPlace(A1, 4);
    // Both courses last two places over weeks 1 to 10: places 4 and 5 for A1, 5 and 6 for B1. They
    // meet at place 5, and with a common student and no common group the timetable is the only
    // obstacle left.
    CoursPlace(B1, 5);
    EXPECT_EQ(test::MessageRefus([&] { Lien(A1, B1); }),
              u"Les ressources ont un emploi du temps incompatible");
    // The refusal came before anything was stored.
    EXPECT_EQ(Liens->ChercherLien(A1, B1), 0u);
    {
        const test::TAppelEssai consultant(&R.Base(), 99u);
        // A1 and A2 can be linked by a caller with rights, as the next test does, so the refusal
        // here is due to user 99 alone.
        EXPECT_EQ(test::MessageRefus([&] { Lien(A1, A2); }), u"Droits insuffisants");
    }
}

TEST_F(ServiceRessourceRelationsTest, ASecondIdenticalLinkAnswersZeroAndRemovalFollowsTheStudents) {
    const uint32_t lien = Lien(A1, A2);
    EXPECT_NE(lien, 0u);
    // A link has no direction: A2 to A1 is the link already made, answered with 0 and not with an
    // exception.
    EXPECT_EQ(Lien(A2, A1), 0u);
    EXPECT_EQ(Liens->PartenairesDe(A1), std::vector<uint32_t>{A2});
    int32_t crees = 0;
    EXPECT_FALSE(Service.AjouterLiensAvecTableau({A2}, A1, crees, OptionRelations::OOT_AnnulerSiErreur));
    EXPECT_EQ(crees, 1);  // the call succeeded, creating nothing
    EXPECT_FALSE(Service.SupprimerTousLesLiens(A1, false, OptionRelations::OOT_AnnulerSiErreur));
    EXPECT_EQ(Liens->ChercherLien(A1, A2), 0u);
    // Having no link left to remove is not an error, even under the strict option.
    EXPECT_FALSE(Service.SupprimerTousLesLiens(A1, false, OptionRelations::OOT_AnnulerSiErreur));
}

TEST_F(ServiceRessourceRelationsTest, RelationsAreMadeFromTheContainingSide) {
    auto* relations = R.Base().ObjetRequis<TXiRelationRessources>();
    const uint32_t td = R.Nouvelle(TypeGenreRessource::TD, u"Libre"_qs);
    TNumero<TXiRelationRessources> cree = 7;
    // The call is made from the contained side. It throws nothing, but no relation starting from
    // the TD is stored.
    Service.CreerRelationRessources(td, ClasseB, cree);
    EXPECT_EQ(relations->ChercherRelationEntre(td, ClasseB), 0u);
    Service.CreerRelationRessources(ClasseB, td, cree);
    // The number handed back is that of the stored relation, with the class as its first resource.
    EXPECT_EQ(relations->ChercherRelationEntre(ClasseB, td), cree);
    // Neither of two TD groups can contain the other, nor can a teacher contain a class; unlike
    // the reversed pair above, these are refused aloud.
    EXPECT_EQ(test::MessageRefus([&] { Service.CreerRelationRessources(td, A1, cree); }),
              u"Contexte d'appel incorrect");
    EXPECT_EQ(
        test::MessageRefus([&] { Service.CreerRelationRessources(R.P().Professeurs.at(0), ClasseB, cree); }),
        u"Contexte d'appel incorrect");
    // Removal takes the pair in either order: the relation runs from ClasseB to td and is found
    // although td is given first.
    Service.SupprimerRelationsEntreLesRessources(td, ClasseB);
    EXPECT_EQ(relations->ChercherRelationEntre(ClasseB, td), 0u);
    // A second removal throws, so callers cannot repeat it blindly as they can
    // SupprimerTousLesLiens.
    EXPECT_EQ(test::MessageRefus([&] { Service.SupprimerRelationsEntreLesRessources(td, ClasseB); }),
              u"Article Inexistant");
}

TEST_F(ServiceRessourceRelationsTest, SubjectsAreHeldOnceAndPartitionsNeedArraysOfOneLength) {
    const uint32_t matiere = R.P().Matieres.at(0);
    const uint32_t autre = R.P().Matieres.at(1);
    TNumero<TXiRelationRessourceMatiere> rel;
    Service.AjouterMatiere(ClasseA, matiere, TypeGenreRessource::Classe, rel, 0);
    EXPECT_NE(rel, 0u);
    EXPECT_EQ(test::MessageRefus(
                  [&] { Service.AjouterMatiere(ClasseA, matiere, TypeGenreRessource::Classe, rel, 0); }),
              u"Cet article existe déjà");
    // The genre passed must be that of the resource. This subject is not held yet, so the wrong
    // genre is the only ground for refusal.
    EXPECT_EQ(
        test::MessageRefus([&] { Service.AjouterMatiere(ClasseA, autre, TypeGenreRessource::TD, rel, 0); }),
        u"Contexte d'appel incorrect");
    EXPECT_EQ(test::MessageRefus([&] { Service.EnleverMatiere(ClasseA, TypeGenreRessource::Classe, autre); }),
              u"Article Inexistant");
    // A personalised subject, then back to the plain one.
    Service.ModifierMatierePerso(ClasseA, autre, matiere, false);
    auto* matieres = R.Base().ObjetRequis<TXiRelationRessourceMatiere>();
    // The personalised subject is a relation of its own beside the first, hence two.
    EXPECT_EQ(matieres->ListerRelationsDeRessource(ClasseA).size(), 2u);
    // With 0 as the third argument the extra relation goes, and one EnleverMatiere afterwards is
    // enough to empty the list.
    Service.ModifierMatierePerso(ClasseA, autre, 0, false);
    Service.EnleverMatiere(ClasseA, TypeGenreRessource::Classe, matiere);
    EXPECT_TRUE(matieres->ListerRelationsDeRessource(ClasseA).empty());

    auto* membres = R.Base().ObjetRequis<TXiRelationRessourcePartition>();
    const uint32_t td1 = R.Nouvelle(TypeGenreRessource::TD, u"X"_qs);
    const uint32_t td2 = R.Nouvelle(TypeGenreRessource::TD, u"Y"_qs);
    const int32_t avant = membres->NombreArticles();
    // Two resources against three partitions cannot be paired. The whole call is refused, even
    // under the tolerant option, and the unchanged count shows that the first pairs were not
    // stored either.
    EXPECT_EQ(test::MessageRefus([&] {
                  Service.AjouterPartitionsAuTableau({td1, td2}, {PartitionA, PartitionA, PartitionB},
                                                     OptionRelations::OOT_ContinuerSiErreur);
              }),
              u"Contexte d'appel incorrect");
    EXPECT_EQ(membres->NombreArticles(), avant);
    // A class joins no partition; the TD beside it does under the tolerant option.
    const Ref<IResultatOperationTableau> r =
        Supports<IResultatOperationTableau>(Service.AjouterPartitionsAuTableau(
            {ClasseB, td1}, {PartitionB, PartitionB}, OptionRelations::OOT_ContinuerSiErreur));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ArticlesEnErreur(), TCardinalDynArray{ClasseB});
    // The TD was never related to ClasseB; joining one of its partitions does not ask for that.
    EXPECT_EQ(membres->GetPartitionDeRessource(td1), PartitionB);
}

TEST_F(ServiceRessourceRelationsTest, LabelsAndProtectionsNeedTheRightsOfTheGenre) {
    TNumero<TXiLibelleClasse> libelle;
    Service.AjouterLibelleClasse(A1, u"Groupe A1"_qs, false, libelle);
    TNumero<TXiLibelleClasse> encore;
    // A class has one label at most: the second call changes the first label and hands back its
    // number.
    Service.AjouterLibelleClasse(A1, u"Groupe A un"_qs, false, encore);
    EXPECT_EQ(encore, libelle);
    EXPECT_EQ(
        test::MessageRefus([&] { Service.AjouterLibelleClasse(R.P().Salles.at(0), u"x"_qs, false, encore); }),
        u"Contexte d'appel incorrect");
    Service.EffacerLibelleClasse(A1);
    EXPECT_EQ(R.Base().ObjetRequis<TXiLibelleClasse>()->ChercherLibelleDeClasse(A1), 0u);

    auto* protections = R.Base().ObjetRequis<TXiProtectionRessource>();
    const uint32_t salle = R.Nouvelle(TypeGenreRessource::Salle, u"Labo"_qs, 1);
    const uint32_t copie = R.P().Utilisateurs.at(1);
    // The arrays are, in order, the resources, the user groups and the users; here one room is
    // protected for one user and no group.
    EXPECT_FALSE(
        Service.AjouterProtectionsAuTableau({salle}, {}, {copie}, OptionRelations::OOT_AnnulerSiErreur));
    std::vector<uint32_t> liste;
    protections->ListerProtectionsDeAdministre(TypeAdministre{TypeGenreAdministre::User, copie}, liste);
    uint32_t protection = 0;
    // The list holds the protections of this user for whatever resource, so the one on the new
    // room has to be picked out.
    for (const uint32_t n : liste)
        if (protections->GetPointeurArticleExistant(n)->NumeroRessource == salle) protection = n;
    // Stops the test here, since the calls below would otherwise act on number 0.
    ASSERT_NE(protection, 0u);
    {
        // The refused removals stay in this block, so the protection is still there for the
        // successful one that follows it.
        const test::TAppelEssai consultant(&R.Base(), 99u);
        EXPECT_EQ(test::MessageRefus([&] { Service.SupprimerProtection(protection); }),
                  u"Droits insuffisants");
        EXPECT_EQ(test::MessageRefus([&] {
                      Service.EnleverProtections(salle, {}, {copie}, OptionRelations::OOT_AnnulerSiErreur);
                  }),
                  u"Droits insuffisants");
    }
    EXPECT_FALSE(Service.EnleverToutesLesProtections(salle, OptionRelations::OOT_AnnulerSiErreur));
    EXPECT_FALSE(protections->ArticleExiste(protection));
    // The protection is already gone. Removing it again counts as an error for the one user named,
    // reported in the result because the option goes on.
    const Ref<IResultatOperationTableau> r = Supports<IResultatOperationTableau>(
        Service.EnleverProtections(salle, {}, {copie}, OptionRelations::OOT_ContinuerSiErreur));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->NombreArticlesEnErreur(), 1);
}

TEST_F(ServiceRessourceRelationsTest, ChangesOnceLeftUncheckedNeedTheModifyRightOfTheGenre) {
    const uint32_t matiere = R.P().Matieres.at(0);
    const uint32_t td = R.Nouvelle(TypeGenreRessource::TD, u"Libre"_qs);
    auto* relations = R.Base().ObjetRequis<TXiRelationRessources>();
    auto* matieres = R.Base().ObjetRequis<TXiRelationRessourceMatiere>();
    // The sum of both tables is enough to show that none of the refused calls added a row.
    const int32_t avant = relations->NombreArticles() + matieres->NombreArticles();
    const test::TAppelEssai consultant(&R.Base(), 99u);
    TNumero<TXiRelationRessources> cree;
    TNumero<TXiRelationRessourceMatiere> relation;
    const std::function<void()> appels[] = {
        [&] { Service.CreerRelationRessources(ClasseB, td, cree); },
        [&] { Service.CreerRelationRessources(ClasseB, ClasseB, cree); },
        [&] { Service.AjouterMatiere(ClasseA, matiere, TypeGenreRessource::Classe, relation, 0); },
        [&] { Service.ModifierMatierePerso(ClasseA, matiere, R.P().Matieres.at(1), false); },
    };
    for (const auto& appel : appels) EXPECT_EQ(test::MessageRefus(appel), u"Droits insuffisants");
    EXPECT_EQ(relations->NombreArticles() + matieres->NombreArticles(), avant);
}

TEST_F(ServiceRessourceRelationsTest, NoProtectionHoldsAgainstAdministratorsOrConsultants) {
    test::TBaseUtilisateursEssai utilisateurs;
    const uint32_t profil = utilisateurs.Profil(u"Planning"_qs, u"5000"_qs);
    utilisateurs.Enregistrer(profil);
    auto* copies = R.Base().ObjetRequis<TXiCopieGroupeUtilisateur>();
    const auto copie = [&](TypeGenreAutorisation AAutorisation, const QString& ANom) {
        TypeCopieGroupeUtilisateur c;
        copies->InitialiserArticle(&c);
        // The authorisation belongs to the group in the user base. The planning's copy only points
        // to it through NoOriginal, so that link decides how the service treats the copy.
        c.NoOriginal = utilisateurs.Groupe(ANom, AAutorisation);
        c.Nom = ANom;
        return copies->AjouterArticle(c);
    };
    const uint32_t admins = copie(GA_Admin, u"Admins"_qs);
    const uint32_t lecteurs = copie(GA_Consult, u"Lecteurs"_qs);
    const uint32_t profs = copie(GA_Modif, u"Profs"_qs);
    auto* protections = R.Base().ObjetRequis<TXiProtectionRessource>();
    const uint32_t salle = R.Nouvelle(TypeGenreRessource::Salle, u"Labo"_qs, 1);
    // Counts the protections on the room, whoever they are for; the comparison adds 1 for a match
    // and 0 otherwise.
    const auto deLaSalle = [&] {
        int n = 0;
        for (const uint32_t p : protections->Numeros())
            n += protections->GetPointeurArticleExistant(p)->NumeroRessource == salle;
        return n;
    };
    // The element is undone at the first group that may not be kept out, and counts as done.
    for (const TCardinalDynArray& groupes : {TCardinalDynArray{admins}, TCardinalDynArray{profs, lecteurs}}) {
        const Ref<IResultatOperationTableau> r =
            Supports<IResultatOperationTableau>(Service.AjouterProtectionsAuTableau(
                {salle}, groupes, {}, OptionRelations::OOT_ContinuerSiErreurRetourSucces));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->NombreArticlesEnErreur(), 0);
        EXPECT_EQ(deLaSalle(), 0);
    }
    // The same group alone gives one protection, so the zeros above came from the groups that
    // stood beside it and not from the room.
    Service.AjouterProtectionsAuTableau({salle}, {profs}, {}, OptionRelations::OOT_AnnulerSiErreur);
    EXPECT_EQ(deLaSalle(), 1);
}

}  // namespace
}  // namespace orv
