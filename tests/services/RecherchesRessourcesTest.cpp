// The lookups other subsystems call on resources: labels, teacher-degree relations and
// timetable compatibility, on a small generated planning.
#include <gtest/gtest.h>

#include "model/planning/Cours.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "placement/ops/Parcours.h"
#include "services/resources/CompatibiliteEmploisDuTemps.h"
#include "services/resources/LibellesRessources.h"
#include "services/resources/RelationProfesseurDiplome.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// GoogleTest builds a new fixture for each test, so the rows a test adds or deletes in the
// generated planning never reach another test.
class RecherchesRessourcesTest : public testing::Test {
protected:
    // The row is first initialised for its kind and only then named. The returned row number is
    // what the tests pass to the lookups.
    uint32_t Ressource(TypeGenreRessource AGenre, const QString& ANom) {
        TypeRessource r;
        Ressources->InitialiserArticleDeGenre(r, AGenre);
        r.Nom = ANom;
        return Ressources->AjouterArticle(r);
    }
    // The degree is the number of a class resource. Nothing here checks the kinds of the two
    // numbers, so callers must pass the teacher first.
    uint32_t RelationDiplome(uint32_t AProfesseur, uint32_t ADiplome) {
        TypeRelationProfesseurDiplome r;
        Diplomes->InitialiserArticle(&r);
        r.NumeroProfesseur = AProfesseur;
        r.NumeroDiplome = ADiplome;
        return Diplomes->AjouterArticle(r);
    }
    // The resources of the course other than AAutre, groups left out.
    std::vector<uint32_t> AutresRessourcesDuCours(uint32_t ACours, uint32_t AAutre) {
        // Scans the whole relation table, so the result follows the order of Numeros() and keeps a
        // resource twice if two relations name it.
        std::vector<uint32_t> r;
        auto* relations = P.Base->ObjetRequis<TXiRelationCours>();
        for (uint32_t n : relations->Numeros()) {
            const TypeRelationCours* rel = relations->GetPointeurArticleExistant(n);
            // Both callers pass 0 as AAutre, the number used here for no row, so that no resource
            // of the course is excluded.
            if (rel->NumeroCours == ACours && rel->NumeroRessource != AAutre &&
                rel->Genre != TypeGenreRessource::Groupe)
                r.push_back(rel->NumeroRessource);
        }
        return r;
    }
    // Turns a refusal into its message so that it can be compared in one expression. An empty
    // string means that the call went through, which fails a comparison with an expected message.
    static QString MessageRefus(const std::function<void()>& AAppel) {
        try {
            AAppel();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    // Must stay declared before the two table pointers: members are initialised in declaration
    // order, and both pointers are read from P.Base.
    test::TPlanningGenere P = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 0);
    TXiRessource* Ressources = P.Base->ObjetRequis<TXiRessource>();
    TXiRelationProfesseurDiplome* Diplomes = P.Base->ObjetRequis<TXiRelationProfesseurDiplome>();
};

// Labels are looked up by number, without going through the tables' current rows, which callers
// may be relying on.
TEST_F(RecherchesRessourcesTest, LabelsAreEmptyForAMissingResourceAndLeaveTheCursorsAlone) {
    auto* libelles = P.Base->ObjetRequis<TXiLibelleClasse>();
    const uint32_t classe = Ressource(TypeGenreRessource::Classe, u"L1"_qs);
    const uint32_t sansLibelle = Ressource(TypeGenreRessource::Classe, u"Sans"_qs);
    TypeLibelleClasse l;
    libelles->InitialiserArticle(&l);
    l.NumeroClasse = classe;
    l.NomComplet = u"Licence première année"_qs;
    const uint32_t libelle = libelles->AjouterArticle(l);
    // Whatever label the class may already have is removed, so that the second class really is one
    // without a label.
    if (const uint32_t autre = libelles->ChercherLibelleDeClasse(sansLibelle))
        libelles->SupprimerArticle(autre);

    // Both cursors are parked on known rows before the lookups; a lookup that moved one and did
    // not put it back would show in the two checks after the loop.
    ASSERT_TRUE(Ressources->GestionCourant()->Acceder(P.Professeurs.at(0)));
    ASSERT_TRUE(libelles->GestionCourant()->Acceder(libelle));
    EXPECT_EQ(LibelleClasse(*P.Base, classe), u"Licence première année");
    EXPECT_EQ(NumeroLibelleClasse(*P.Base, classe), libelle);
    // Three ways of having no label: an existing class without one, the number 0, and a number
    // beyond the highest row. Each gives an empty text and label number 0 rather than an
    // exception.
    for (uint32_t sans : {sansLibelle, 0u, Ressources->NumeroMax() + 5}) {
        EXPECT_TRUE(LibelleClasse(*P.Base, sans).isEmpty()) << sans;
        EXPECT_EQ(NumeroLibelleClasse(*P.Base, sans), 0u) << sans;
    }
    EXPECT_EQ(Ressources->GestionCourant()->NumeroArticleCourant(), P.Professeurs.at(0));
    EXPECT_EQ(libelles->GestionCourant()->NumeroArticleCourant(), libelle);

    // A room just created has no label either, and asking for it gives an empty text.
    const uint32_t salle = Ressource(TypeGenreRessource::Salle, u"Amphi"_qs);
    EXPECT_FALSE(SalleALibelle(*P.Base, salle));
    EXPECT_TRUE(LibelleSalle(*P.Base, salle).isEmpty());
    // Without a room service the label cannot be made; the walk still goes on.
    EXPECT_EQ(CompleterLibelleSalle(*P.Base, salle), 0);
}

// Reading the relations takes no caller, while deleting them takes one and checks first its
// rights, then the kinds of the resources named.
TEST_F(RecherchesRessourcesTest, TeacherDegreeRelationsListAscendingAndNeedTheRightToModifyTeachers) {
    const uint32_t p1 = Ressource(TypeGenreRessource::Professeur, u"P1"_qs);
    const uint32_t p2 = Ressource(TypeGenreRessource::Professeur, u"P2"_qs);
    const uint32_t c1 = Ressource(TypeGenreRessource::Classe, u"C1"_qs);
    const uint32_t c2 = Ressource(TypeGenreRessource::Classe, u"C2"_qs);
    const uint32_t salle = Ressource(TypeGenreRessource::Salle, u"S"_qs);
    // The relations are made out of order on purpose: p1 receives c2 before c1, and c1 receives p2
    // before p1. Lists in creation order would read {c2, c1} and {p2, p1}, so the ascending
    // results below prove a sort.
    RelationDiplome(p2, c1);
    const uint32_t p1c2 = RelationDiplome(p1, c2);
    RelationDiplome(p1, c1);
    EXPECT_EQ(TRelationProfesseurDiplome::ListeDiplome(*P.Base, p1), (std::vector<uint32_t>{c1, c2}));
    EXPECT_EQ(TRelationProfesseurDiplome::ListeProfesseur(*P.Base, c1), (std::vector<uint32_t>{p1, p2}));
    EXPECT_EQ(TRelationProfesseurDiplome::GetNumeroRelationProfesseurDiplome(*P.Base, p1, c2), p1c2);
    // Both p2 and c2 have relations, but not with each other: the lookup needs the exact pair and
    // answers 0 without it.
    EXPECT_EQ(TRelationProfesseurDiplome::GetNumeroRelationProfesseurDiplome(*P.Base, p2, c2), 0u);

    test::TBaseUtilisateursEssai utilisateurs;
    const uint32_t profil = utilisateurs.Profil(u"Planning"_qs, u"4000"_qs);
    utilisateurs.Enregistrer(profil);
    const QByteArray aucun(32, '\0');
    const uint32_t lecteur = utilisateurs.Utilisateur(u"lecteur"_qs);
    utilisateurs.Affecter(lecteur, profil, utilisateurs.Groupe(u"Lecteurs"_qs, GA_Consult, &aucun));
    // The call itself claims AutoriseModif, but its user is assigned to a consultation group, and
    // the deletion must still be refused.
    const TypeAppelant consultant(utilisateurs.Ident(lecteur), AutoriseModif);

    // Reference count for the whole test: the refused calls must leave it unchanged, and the
    // accepted ones must lower it by exactly the three relations made above.
    const int32_t avant = Diplomes->NombreArticles();
    EXPECT_EQ(MessageRefus([&] { SupprimerRelationsProfesseurDiplome(*P.Base, consultant, c1); }),
              u"Droits insuffisants");
    EXPECT_EQ(Diplomes->NombreArticles(), avant);

    // The server's own caller has the rights, so the refusals that follow can only come from the
    // arguments.
    const TypeAppelant serveur = AppelantServeur();
    struct Cas {
        const char* Nom;
        std::function<void()> Appel;
    };
    // A room is neither a teacher nor a degree, and the deletion of one relation expects the
    // teacher, then the degree: (c1, p1) has them reversed and (p1, p2) gives a teacher in the
    // degree's place.
    const Cas refus[] = {
        {"a room", [&] { SupprimerRelationsProfesseurDiplome(*P.Base, serveur, salle); }},
        {"swapped", [&] { SupprimerRelationProfesseurDiplome(*P.Base, serveur, c1, p1); }},
        {"a teacher as degree", [&] { SupprimerRelationProfesseurDiplome(*P.Base, serveur, p1, p2); }},
    };
    for (const Cas& c : refus) EXPECT_EQ(MessageRefus(c.Appel), u"Contexte d'appel incorrect") << c.Nom;
    EXPECT_EQ(Diplomes->NombreArticles(), avant);

    // The same function deletes from either end. From the degree c1 it removes the relations of p1
    // and p2, leaving p1 with c2.
    SupprimerRelationsProfesseurDiplome(*P.Base, serveur, c1);
    EXPECT_TRUE(TRelationProfesseurDiplome::ListeProfesseur(*P.Base, c1).empty());
    EXPECT_EQ(TRelationProfesseurDiplome::ListeDiplome(*P.Base, p1), std::vector<uint32_t>{c2});
    // From the teacher's end it removes the last one, p1 with c2: two relations, then one, make
    // the three missing from the count.
    SupprimerRelationsProfesseurDiplome(*P.Base, serveur, p1);
    EXPECT_EQ(Diplomes->NombreArticles(), avant - 3);
}

TEST_F(RecherchesRessourcesTest, TimetablesConflictWhereTheOtherIsBusyOrInTheSameUnplacedCourse) {
    TParcoursPlanning parcours(*P.Base);
    // The walk is set on a class and a placed course so that its cursors have a state worth
    // restoring; the copy taken next is compared after the calls.
    parcours.PositionnerRessource(P.Classes.at(0));
    parcours.PositionnerCours(P.CoursPose);
    const TypeCurseursPlanning curseurs = parcours.Curseurs();

    // A new teacher with no relation to any course, hence never busy.
    const uint32_t libre = Ressource(TypeGenreRessource::Professeur, u"Libre"_qs);
    const std::vector<uint32_t> pose = AutresRessourcesDuCours(P.CoursPose, 0);
    // The cases below index the first two resources, so the test has to stop here if the course
    // has fewer.
    ASSERT_GE(pose.size(), 2u);
    const std::vector<uint32_t> nonPose = AutresRessourcesDuCours(P.CoursNonPose, 0);
    ASSERT_GE(nonPose.size(), 2u);
    struct Cas {
        const char* Nom;
        uint32_t R1, R2;
        bool Compatibles;
    };
    // An unplaced course occupies no place, yet two resources sharing it conflict, since they will
    // have to be free together. A resource that does not exist is compatible with nothing.
    const Cas cas[] = {
        {"busy at the same place", pose[0], pose[1], false},
        {"against a free teacher", P.ProfesseurOccupe, libre, true},
        {"from a teacher without courses", libre, P.ProfesseurOccupe, true},
        {"in the same unplaced course", nonPose[0], nonPose[1], false},
        {"missing first", Ressources->NumeroMax() + 1, libre, false},
    };
    // The cursors are checked after each case, including those that answer false, where the search
    // may end early.
    for (const Cas& c : cas) {
        EXPECT_EQ(EmploisDuTempsCompatibles(parcours, c.R1, c.R2, false), c.Compatibles) << c.Nom;
        EXPECT_EQ(parcours.Curseurs(), curseurs) << c.Nom;
    }
    // A missing second resource gives false as well, while a teacher with no unavailability
    // accepts the other's courses.
    EXPECT_FALSE(CoursCompatiblesAvecDisponibilites(parcours, libre, Ressources->NumeroMax() + 1));
    EXPECT_TRUE(CoursCompatiblesAvecDisponibilites(parcours, libre, P.ProfesseurOccupe));
    // Unavailable where the busy teacher's course is: its courses do not fit.
    auto* dispos = P.Base->ObjetRequis<TXiDisponibiliteRessource>();
    TypeDisponibiliteRessource d;
    dispos->InitialiserArticle(&d);
    d.Genre = TypeGenreDisponibilite::GRDisponibilite;
    d.NumeroRessource = libre;
    // Equal start and end make the period a single place, the one the busy teacher's course
    // occupies.
    d.PlaceDebut = d.PlaceFin = P.PlaceOccupee;
    d.DomaineDisponibilite = P.SemainesOccupees;
    dispos->AjouterArticle(d);
    // The same call answered true above; the row just added is the only difference.
    EXPECT_FALSE(CoursCompatiblesAvecDisponibilites(parcours, libre, P.ProfesseurOccupe));
    EXPECT_EQ(parcours.Curseurs(), curseurs);
}

}  // namespace
}  // namespace orv
