/*
 * Tests the checks made before a course's resources are edited: which weeks a resource is free,
 * whether it can be removed, and whether protection forbids the change. CalculerSemainesLibres
 * works on the resource and course the shared walker is positioned on, so the tests move the
 * walker before calling it. The protection answers also depend on the caller given to TSupEdite
 * when it is built, and on the connected user of the open call.
 */
#include <gtest/gtest.h>

#include <QString>

#include "model/planning/Cours.h"
#include "model/planning/ProtectionRessource.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/model/SupEdite.h"
#include "placement/ops/Parcours.h"
#include "support/ContexteAppelEssai.h"
#include "support/FixturePoser.h"
#include "support/ModeleFactice.h"

namespace orv {
namespace {

struct SupEditeTest : test::FixturePoser {
    SupEditeTest() : Parcours(*B), Edite(Parcours, AppelantServeur()) {}

    // Positions the walker on the resource and the course, then asks for the free weeks without
    // looking at the resource's own availability marks. The saved position keeps the move local to
    // this helper. AIgnoree is a relation to leave out of the occupation, 0 for none.
    TypeDomaine Libres(uint32_t ARessource, uint32_t ACours, TypeDomaine ASemaines, int32_t ASalles = 0,
                       uint32_t AIgnoree = 0) {
        TParcoursPlanning::TSauvegarde sauvegarde(Parcours);
        Parcours.PositionnerRessource(ARessource);
        Parcours.PositionnerCours(ACours);
        return Edite.CalculerSemainesLibres(false, ASemaines, ASalles, AIgnoree);
    }

    // Must stay declared before Edite, because members are built in declaration order and Edite is
    // constructed from it.
    TParcoursPlanning Parcours;
    TSupEdite Edite;
};

TEST_F(SupEditeTest, SemainesLibresDUnEnseignant) {
    const uint32_t prof = F.Professeur();
    // Two slots long from slot 2, so it also covers slot 3; that is why the one-slot course placed
    // there in weeks 2 and 3 conflicts.
    const uint32_t cours = F.CoursPlace(2, F.Place(0, 2), S(1, 6));
    const uint32_t relation = F.Relier(cours, prof);
    F.Relier(F.CoursPlace(1, F.Place(0, 3), S(2, 3)), prof);  // overlaps: blocks weeks 2 and 3
    F.Relier(F.CoursPlace(1, F.Place(0, 5), S(4, 4)), prof);  // another place
    F.Relier(F.Cours(1, S(1, 6)), prof);                      // not placed
    const uint32_t local = F.CoursPlace(1, F.Place(0, 2), S(5, 5));
    Changer(local, [](TypeCours& c) { c.Persistance = TypePersistance::epLocale; });
    F.Relier(local, prof);
    const uint32_t ignore = F.CoursPlace(1, F.Place(0, 2), S(6, 6));
    const uint32_t relationIgnoree = F.Relier(ignore, prof);

    Edite.RelationsExclues = {999};
    // Ignoring the week 6 relation frees that week. Week 5 stays free although a course occupies
    // the same place, because that course has local persistence.
    EXPECT_EQ(Libres(prof, cours, S(1, 6), 0, relationIgnoree), S(1, 1) + S(4, 6));
    // Ignoring the course's own relation instead lets the other course block week 6, leaving weeks
    // 1, 4 and 5.
    EXPECT_EQ(Libres(prof, cours, S(1, 6), 0, relation), S(1, 1) + S(4, 5));
    EXPECT_EQ(Edite.RelationsExclues, (TypeEnsembleCardinal{999}));  // put back
    EXPECT_EQ(Edite.NombreSallesDemandees, 0);

    TypeEnsembleCardinal partiels, complets, traites;
    const uint32_t sansConflit = F.CoursPlace(1, F.Place(1, 8), S(1, 6));
    F.Relier(sansConflit, prof);
    // Courses are sorted by result: cours is free in part of its weeks, sansConflit in all of
    // them, and the unknown 99999 appears in no set. The returned weeks are the union over the
    // courses, so sansConflit brings it to weeks 1-6.
    const TypeDomaine libres = Edite.CalculerDisponibiliteRessource(
        {cours, sansConflit, 99999}, prof, false, false, false, S(1, 52), partiels, complets, traites);
    EXPECT_EQ(partiels, (TypeEnsembleCardinal{cours}));
    EXPECT_EQ(complets, (TypeEnsembleCardinal{sansConflit}));
    EXPECT_EQ(traites, (TypeEnsembleCardinal{cours, sansConflit}));
    EXPECT_EQ(libres, S(1, 1) + S(4, 5) + S(1, 6));
}

TEST_F(SupEditeTest, GroupeDeSallesSelonLeNombreDeSallesDemandees) {
    const uint32_t groupe = F.Salle(3);
    const uint32_t s1 = F.Salle(), s2 = F.Salle(), s3 = F.Salle();
    for (uint32_t s : {s1, s2, s3}) Lier(groupe, s);
    const int32_t place = F.Place(2, 4);
    const uint32_t cours = F.CoursPlace(1, place, S(1, 4));
    const uint32_t relation = F.Relier(cours, groupe);
    F.Relier(F.CoursPlace(1, place, S(2, 2)), s1);
    // Two slots long and starting one slot earlier. Free rooms by week are then 3, 1, 2 and 3, so
    // asking for two rooms loses week 2 and asking for three loses weeks 2 and 3.
    F.Relier(F.CoursPlace(2, place - 1, S(2, 3)), s2);  // covers the place too

    EXPECT_EQ(Libres(groupe, cours, S(1, 4), 1, relation), S(1, 4));
    EXPECT_EQ(Libres(groupe, cours, S(1, 4), 2, relation), S(1, 1) + S(3, 4));
    EXPECT_EQ(Libres(groupe, cours, S(1, 4), 3, relation), S(1, 1) + S(4, 4));
    // the course's own relation counts when it is not ignored
    EXPECT_EQ(Libres(groupe, cours, S(1, 4), 3), TypeDomaine());

    // The group's availability records (an unavailability in week 4, a wish in week 1) mark
    // its occupation cells: they block only when its own marks do.
    auto* dispos = B->ObjetRequis<TXiDisponibiliteRessource>();
    for (auto genre : {TypeGenreDisponibilite::GRDisponibilite, TypeGenreDisponibilite::GRVoeu}) {
        TypeDisponibiliteRessource d;
        dispos->InitialiserArticle(&d);
        d.Genre = genre;
        d.NumeroRessource = groupe;
        d.PlaceDebut = d.PlaceFin = place;
        d.DomaineDisponibilite = genre == TypeGenreDisponibilite::GRDisponibilite ? S(4, 4) : S(1, 1);
        dispos->AjouterArticle(d);
    }
    EXPECT_EQ(Libres(groupe, cours, S(1, 4), 1, relation), S(1, 4));
    TParcoursPlanning::TSauvegarde sauvegarde(Parcours);
    Parcours.PositionnerRessource(groupe);
    Parcours.PositionnerCours(cours);
    // With true, the group's own marks block as well: the wish removes week 1 and the
    // unavailability week 4. Weeks 2 and 3 remain, since one free room is enough.
    EXPECT_EQ(Edite.CalculerSemainesLibres(true, S(1, 4), 1, relation), S(2, 3));
}

TEST_F(SupEditeTest, RetraitDUneRessource) {
    const uint32_t prof = F.Professeur();
    const uint32_t cours = F.CoursPlace(1, 0, S(1, 4));
    F.Relier(cours, prof);
    // The teacher is the course's sole resource at this point, so removal is refused; once a class
    // is related too, it is allowed.
    EXPECT_FALSE(Edite.PeutRetirerRessourceDuCours(prof, cours, S(1, 52)));
    const uint32_t classe = F.Classe();
    F.Relier(cours, classe);
    EXPECT_TRUE(Edite.PeutRetirerRessourceDuCours(prof, cours, S(1, 52)));

    const uint32_t groupe = F.Ressource(TypeGenreRessource::Groupe);
    Lier(groupe, classe);
    EXPECT_FALSE(Edite.PeutRetirerRessourceDuCours(groupe, cours, S(1, 52)));  // no relation
    F.Relier(cours, groupe);
    EXPECT_TRUE(Edite.PeutRetirerRessourceDuCours(groupe, cours, S(1, 52)));  // the teacher is not a member
    EXPECT_EQ(Edite.SemainesRessourceSurCours(classe, cours), S(1, 4));
}

TEST_F(SupEditeTest, ProtectionsDesSallesEtDesCoursPourLUtilisateurConnecte) {
    auto* copies = B->ObjetRequis<TXiCopieUtilisateur>();
    const auto copie = [copies](uint32_t AOriginal) {
        TypeCopieUtilisateur c;
        copies->InitialiserArticle(&c);
        c.Nom = QStringLiteral("Copie%1").arg(AOriginal);
        c.NoOriginal = AOriginal;
        return copies->AjouterArticle(c);
    };
    copie(5);  // the connected user's copy
    // The owner of the protected course and room is a user other than the connected one, so
    // ownership does not lift the protection.
    const uint32_t proprietaire = copie(9);
    // The server's own work holds the right over the rooms of protected courses; an ident the
    // users base does not know only consults.
    TContexteAppel appel = test::TAppelEssai::Contexte(&*B, 77);
    const TAppelOuvert nomme(&*B, appel);

    const uint32_t salle = F.Salle();
    const uint32_t prof = F.Professeur();
    const uint32_t cours = F.Cours(1, S(1, 2));
    struct Cas {
        bool Cours, Salle, Droit;
        bool ProfRefuse, SalleRefusee, CoursPourSalleRefuse;
    };
    // The rows follow three rules. A teacher is refused whenever the course is protected, right or
    // not. A room is refused if it is protected, or if the course is and the caller lacks the
    // right. Changing the course for a room is refused if the course is protected and either the
    // room is too or the right is missing. For example, a protected course with a free room and
    // the right refuses the teacher but not the room.
    const Cas cas[] = {
        {false, false, false, false, false, false}, {true, false, false, true, true, true},
        {true, false, true, true, false, false},    {false, true, true, false, true, false},
        {true, true, true, true, true, true},
    };
    for (const Cas& c : cas) {
        const auto acces = [&](bool AProtege) {
            return AProtege ? TypeProtectionAcces::AccesProtege : TypeProtectionAcces::AccesLibre;
        };
        Changer(cours, [&](TypeCours& x) {
            x.Protection = acces(c.Cours);
            x.Proprietaire = proprietaire;
        });
        TypeRessource r;
        Ressources->LireArticle(salle, r);
        r.Protection = acces(c.Salle);
        r.Proprietaire = proprietaire;
        Ressources->ModifierArticle(salle, r);
        appel.Appelant = c.Droit ? AppelantServeur() : TypeAppelant(77, AutoriseModif);
        // Built anew for each row because the caller is fixed at construction, and the walker is
        // shared.
        TSupEdite edite(Parcours, appel.Appelant);
        SCOPED_TRACE(::testing::Message() << c.Cours << c.Salle << c.Droit);
        EXPECT_EQ(edite.ModificationRessourceDuCoursRefusee(prof, cours), c.ProfRefuse);
        EXPECT_EQ(edite.ModificationRessourceDuCoursRefusee(salle, cours), c.SalleRefusee);
        EXPECT_EQ(edite.ModificationCoursPourRessourceRefusee(salle, cours), c.CoursPourSalleRefuse);
    }
    // An unknown resource is reported as not refused, rather than raising an error.
    EXPECT_FALSE(Edite.ModificationRessourceDuCoursRefusee(99999, cours));
}

}  // namespace
}  // namespace orv
