/*
 * Tests how the occupation of a resource over the weeks is computed, coded and written back. A
 * table has one row per week and one column per place, with row 0 kept for a summary; each cell
 * packs a value with flags for blocking and wishes. For a plain resource the value is a course
 * number, for a room group a count of courses. Calculations start from the resource or course on
 * which the planning walk is positioned, so positioning comes first. A course's availabilities are
 * written through the course service, as runs of consecutive places.
 */
#include <gtest/gtest.h>

#include "model/planning/ProtectionRessource.h"
#include "model/planning/SatellitesCours.h"
#include "placement/ops/Occupation.h"
#include "support/FixturePoser.h"
#include "support/ServiceCoursFactice.h"

namespace orv {
namespace {

using GD = TypeGenreDisponibilite;

// The value sits in the low 26 bits, under four flags: blocked 0x40000000, blocked on the whole
// domain 0x20000000, wish 0x10000000, wish on the whole domain 0x08000000. With everything set,
// bit 26 still stays clear, which gives 0x7BFFFFFF.
TEST(Occupation, CodageDesCellules) {
    const struct {
        bool Bloque, BloqueTout, Voeu, VoeuTout;
        uint32_t Valeur, Cellule;
    } cas[] = {
        {false, false, false, false, 5, 0x00000005},
        {true, false, false, false, 5, 0x40000005},
        {true, true, false, false, 0, 0x60000000},
        {false, true, false, false, 7, 0x00000007},  // "whole domain" without its flag is dropped
        {false, false, true, false, 1, 0x10000001},
        {false, false, false, true, 1, 0x00000001},
        {true, true, true, true, 0xFFFFFFFF, 0x7BFFFFFF},  // the value keeps 26 bits
    };
    for (const auto& c : cas) {
        // Starts dirty to show that encoding replaces the whole cell and does not merge into it.
        uint32_t cellule = 0xDEADBEEF;
        EncoderOccupation(c.Bloque, c.BloqueTout, c.Voeu, c.VoeuTout, c.Valeur, cellule);
        EXPECT_EQ(cellule, c.Cellule) << std::hex << c.Cellule;
        const TypeDecodageOccupation d = DecoderOccupation(cellule);
        EXPECT_EQ(d.Valeur, c.Valeur & cMasqueValeurOccupation);
        EXPECT_EQ(d.Bloque, c.Bloque);
        EXPECT_EQ(d.BloqueSurToutLeDomaine, c.Bloque && c.BloqueTout);
        EXPECT_EQ(d.Voeu, c.Voeu);
        EXPECT_EQ(d.VoeuSurToutLeDomaine, c.Voeu && c.VoeuTout);
    }
    // A "whole domain" bit alone does not read as set.
    EXPECT_FALSE(DecoderOccupation(cBitBloqueSurToutLeDomaine).BloqueSurToutLeDomaine);
    EXPECT_FALSE(DecoderOccupation(cBitVoeuSurToutLeDomaine).VoeuSurToutLeDomaine);
    // The mark for several courses is the largest value the 26 bits can hold, so a course with
    // that number could not be told from it.
    EXPECT_EQ(cOccupationPlusieursCours, 0x03FFFFFFu);
}

TEST(Occupation, PlagesDePlaces) {
    TypeOccupation o;
    InitialiserTypeOccupation(o, 100);
    EXPECT_EQ(o.size(), 4u);
    // Places 31, 32 and 33 straddle a 32-bit word boundary and must still come out as one run.
    for (int p : {0, 1, 2, 31, 32, 33, 99}) OccuperPlace(o, p);
    EXPECT_EQ(PlagesDeOccupation(o, 99), (std::vector<TypePlageOccupation>{{0, 2}, {31, 33}, {99, 99}}));
    // Places past the last one considered are left out.
    EXPECT_EQ(PlagesDeOccupation(o, 32), (std::vector<TypePlageOccupation>{{0, 2}, {31, 32}}));
    // Across time grids: an old grid of 10 places a day onto 20 a day; runs of the old
    // grid's last day have no counterpart.
    const TConvertisseurPlage doubler = [](int32_t& APremiere, int32_t& ADerniere) {
        if (ADerniere >= 90) return false;
        APremiere *= 2;
        ADerniere = ADerniere * 2 + 1;
        return true;
    };
    // 31 to 33 becomes 62 to 67: the end is doubled plus one to cover both new places of the last
    // old one. The run at 99 is refused by the converter and left out.
    EXPECT_EQ(PlagesDeOccupation(o, 99, doubler), (std::vector<TypePlageOccupation>{{0, 5}, {62, 67}}));
}

struct OccupationTest : test::FixturePoser {
    OccupationTest() : Parcours(*B), Occupation(Parcours) {}

    // Places are inclusive at both ends. Nothing here checks that ADebut is not after AFin, and
    // one test relies on that.
    uint32_t Dispo(uint32_t ARessource, GD AGenre, int32_t ADebut, int32_t AFin, TypeDomaine ASemaines) {
        TypeDisponibiliteRessource d;
        auto* t = B->ObjetRequis<TXiDisponibiliteRessource>();
        t->InitialiserArticle(&d);
        d.Genre = AGenre;
        d.NumeroRessource = ARessource;
        d.PlaceDebut = ADebut;
        d.PlaceFin = AFin;
        d.DomaineDisponibilite = ASemaines;
        return t->AjouterArticle(d);
    }
    // Needs a table already calculated: TableOccupation is null once it has been released. Row 0
    // is the summary, rows from 1 on are weeks.
    TypeDecodageOccupation Cellule(int ASemaine, int APlace) const {
        return DecoderOccupation(Occupation.TableOccupation()->Lignes[size_t(ASemaine)][size_t(APlace)]);
    }
    // The group is itself a room resource, made for 2 rooms and linked to both. A course linked to
    // either room then counts for the group.
    uint32_t GroupeDeSalles(uint32_t& ASalle1, uint32_t& ASalle2) {
        const uint32_t g = F.Salle(2);
        ASalle1 = F.Salle();
        ASalle2 = F.Salle();
        Lier(g, ASalle1);
        Lier(g, ASalle2);
        return g;
    }

    // Must stay declared before Occupation, which is built from it, because members are
    // constructed in declaration order.
    TParcoursPlanning Parcours;
    TOccupationRessource Occupation;
};

TEST_F(OccupationTest, TableDUneRessource) {
    const uint32_t prof = F.Professeur();
    Dispo(prof, GD::GRDisponibilite, 3, 4, S(1, 2));
    Dispo(prof, GD::GRVoeu, 8, 8, S(1, 52));
    Dispo(prof, GD::GRDisponibilite, 12, 10, S(1, 52));  // end before start: nothing
    const uint32_t c = F.CoursPlace(2, 4, S(2, 3));
    F.Relier(c, prof);
    const uint32_t pere = F.CoursPlace(1, 30, S(1, 52));
    F.Relier(pere, prof);
    Changer(pere, [](TypeCours& x) { x.ParenteCours = TypeParenteCours::CoursPere; });

    Parcours.PositionnerRessource(prof);
    // The calculation must leave the walk's cursors where the caller had put them.
    const TypeCurseursPlanning avant = Parcours.Curseurs();
    Occupation.CalculerOccupationRessource(true, S(1, 52));
    EXPECT_EQ(Parcours.Curseurs(), avant);
    ASSERT_NE(Occupation.TableOccupation(), nullptr);

    EXPECT_TRUE(Cellule(1, 3).Bloque);
    EXPECT_FALSE(Cellule(1, 3).BloqueSurToutLeDomaine);
    EXPECT_EQ(Cellule(1, 3).Valeur, 0u);
    // A course written on a blocked cell keeps the flag.
    EXPECT_TRUE(Cellule(2, 4).Bloque);
    EXPECT_EQ(Cellule(2, 4).Valeur, c);
    EXPECT_EQ(Cellule(3, 5).Valeur, c);
    EXPECT_FALSE(Cellule(3, 5).Bloque);
    EXPECT_EQ(Cellule(1, 4).Valeur, 0u);
    // A wish blocks the week cells as an availability does.
    EXPECT_TRUE(Cellule(20, 8).Bloque);
    EXPECT_TRUE(Cellule(20, 8).BloqueSurToutLeDomaine);
    EXPECT_FALSE(Cellule(20, 8).Voeu);
    for (int w = 1; w <= 52; ++w) EXPECT_EQ(Cellule(w, 11).Valeur + Cellule(w, 11).Bloque, 0u) << w;
    EXPECT_EQ(Cellule(5, 30).Valeur, 0u);  // parent courses are left out
    // For a single resource the summary row stays at zero.
    for (uint32_t v : Occupation.TableOccupation()->Lignes[0]) EXPECT_EQ(v, 0u);

    // Over weeks 1 and 2 the first availability covers the whole domain.
    Occupation.CalculerOccupationRessource(true, S(1, 2));
    EXPECT_TRUE(Cellule(1, 3).BloqueSurToutLeDomaine);
    EXPECT_EQ(Cellule(3, 5).Valeur, 0u);
    Occupation.LibererOccupationRessource();
    EXPECT_EQ(Occupation.TableOccupation(), nullptr);
}

TEST_F(OccupationTest, GroupeDeSallesCompteLesCours) {
    uint32_t s1 = 0, s2 = 0;
    const uint32_t g = GroupeDeSalles(s1, s2);
    F.Relier(F.CoursPlace(1, 10, S(5, 5)), s1);
    F.Relier(F.CoursPlace(2, 9, S(5, 6)), s2);
    F.Relier(F.CoursPlace(1, 40, S(1, 52)), g);
    Dispo(g, GD::GRVoeu, 60, 61, S(1, 52));
    Dispo(g, GD::GRDisponibilite, 61, 62, S(1, 10));

    Parcours.PositionnerRessource(g);
    Occupation.CalculerOccupationRessource(true, S(1, 52));
    // In a group's table the value counts courses: at place 10 in week 5, the course of each room.
    EXPECT_EQ(Cellule(5, 10).Valeur, 2u);
    EXPECT_EQ(Cellule(5, 9).Valeur, 1u);
    EXPECT_EQ(Cellule(6, 10).Valeur, 1u);
    EXPECT_EQ(Cellule(5, 40).Valeur, 1u);
    // The summary takes the highest week, not the sum: place 10 has 2 in week 5 and 1 in week 6,
    // and gives 2.
    EXPECT_EQ(Cellule(0, 10).Valeur, 2u);
    EXPECT_EQ(Cellule(0, 40).Valeur, 1u);
    // Unlike the week rows, the summary keeps wishes and blocking apart: at place 61 the wish
    // covers all 52 weeks, the availability only 10 of them.
    const TypeDecodageOccupation p61 = Cellule(0, 61);
    EXPECT_TRUE(p61.Voeu && p61.VoeuSurToutLeDomaine);
    EXPECT_TRUE(p61.Bloque);
    EXPECT_FALSE(p61.BloqueSurToutLeDomaine);
    EXPECT_FALSE(Cellule(0, 60).Bloque);

    // The summary only looks at the weeks of the table.
    Occupation.CalculerOccupationRessource(false, S(6, 52));
    EXPECT_EQ(Cellule(0, 10).Valeur, 1u);
    // The wish covers weeks 6 to 52 entirely, so it is the false argument that leaves it out.
    EXPECT_FALSE(Cellule(0, 61).Voeu);
}

TEST_F(OccupationTest, LigneParPlace) {
    const uint32_t prof = F.Professeur();
    Dispo(prof, GD::GRDisponibilite, 0, 0, S(1, 10));
    Dispo(prof, GD::GRVoeu, 0, 1, S(1, 10));
    Dispo(prof, GD::GRVoeu, 2, 2, S(1, 52));
    const uint32_t a = F.CoursPlace(2, 10, S(1, 4));
    const uint32_t b = F.CoursPlace(1, 11, S(3, 3));
    const uint32_t c = F.CoursPlace(1, 20, S(1, 4));
    const uint32_t apart = F.CoursPlace(1, 30, S(20, 30));
    const uint32_t nonPose = F.Cours(1, S(1, 4));
    // a and b meet at place 11 in week 3; c is linked twice; apart lies outside weeks 1 to 10;
    // nonPose has no place to fill.
    for (uint32_t n : {a, b, c, c, apart, nonPose}) F.Relier(n, prof);

    Parcours.PositionnerRessource(prof);
    TypeLigneOccupation ligne;
    Occupation.CalculerDisponibilitesParPlace(S(1, 10), ligne);
    ASSERT_EQ(ligne.size(), 100u);
    const TypeDecodageOccupation p0 = DecoderOccupation(ligne[0]);
    EXPECT_TRUE(p0.Bloque && p0.BloqueSurToutLeDomaine);
    EXPECT_FALSE(p0.Voeu);  // the wish lies under the availability
    const TypeDecodageOccupation p1 = DecoderOccupation(ligne[1]);
    EXPECT_TRUE(p1.Voeu && p1.VoeuSurToutLeDomaine);
    EXPECT_FALSE(p1.Bloque);
    EXPECT_EQ(DecoderOccupation(ligne[10]).Valeur, a);
    EXPECT_EQ(ligne[11], cOccupationPlusieursCours);
    EXPECT_EQ(ligne[20], c);  // the same course twice is still that course
    EXPECT_EQ(ligne[30], 0u);
    EXPECT_EQ(Occupation.MaxOccupationSurPlaces(S(1, 10), 19, 25), c);

    Occupation.CalculerDisponibilitesParPlace(S(1, 52), ligne);
    EXPECT_FALSE(DecoderOccupation(ligne[0]).BloqueSurToutLeDomaine);
    EXPECT_EQ(ligne[30], apart);

    // For a room group, its summary row; the shared table is left as it was.
    uint32_t s1 = 0, s2 = 0;
    const uint32_t g = GroupeDeSalles(s1, s2);
    F.Relier(F.CoursPlace(1, 50, S(2, 2)), s1);
    F.Relier(F.CoursPlace(1, 50, S(2, 2)), s2);
    Occupation.CalculerOccupationRessource(true, S(1, 52));
    const TypeTableOccupation* partagee = Occupation.TableOccupation();
    Parcours.PositionnerRessource(g);
    Occupation.CalculerDisponibilitesParPlace(S(1, 52), ligne);
    // Two courses at the same place in different rooms: the group's row gives their count, not the
    // mark for several courses.
    EXPECT_EQ(ligne[50], 2u);
    EXPECT_EQ(Occupation.TableOccupation(), partagee);
}

TEST_F(OccupationTest, LigneParPlaceParLesRessourcesLiees) {
    const uint32_t classe = F.Classe();
    const uint32_t td = Partie(classe);
    const uint32_t coursClasse = F.CoursPlace(1, 3, S(1, 52));
    const uint32_t coursTD = F.CoursPlace(1, 5, S(1, 52));
    F.Relier(coursClasse, classe);
    F.Relier(coursTD, td);
    Dispo(td, GD::GRDisponibilite, 7, 7, S(1, 52));
    Parcours.PositionnerRessource(classe);
    TypeLigneOccupation ligne;
    Occupation.CalculerDisponibilitesParPlace(S(1, 52), ligne);
    EXPECT_EQ(ligne[3], coursClasse);
    // The part's own course shows only when linked resources are asked for, by passing true as
    // below.
    EXPECT_EQ(ligne[5], 0u);
    Occupation.CalculerDisponibilitesParPlace(S(1, 52), ligne, true);
    EXPECT_EQ(ligne[3], coursClasse);
    EXPECT_EQ(ligne[5], coursTD);
    EXPECT_TRUE(DecoderOccupation(ligne[7]).BloqueSurToutLeDomaine);
    EXPECT_EQ(Parcours.RessourceCourante(), classe);
}

TEST_F(OccupationTest, ComptesDesGroupesDeSalles) {
    uint32_t s1 = 0, s2 = 0;
    const uint32_t g = GroupeDeSalles(s1, s2);
    const uint32_t c = F.CoursPlace(1, 5, S(1, 10));
    F.Relier(c, g, S(1, 10));
    F.Relier(c, s1, S(1, 3));
    F.Relier(c, s1, S(2, 5));
    F.Relier(c, F.Salle(), S(1, 10));  // a room of no group
    Parcours.PositionnerCours(c);
    // Weeks 2 and 3 are covered by both links to s1, so the maximum is 2; from week 4 on only the
    // second link remains.
    EXPECT_EQ(Occupation.NombreMaxAffectationsSalle(s1, S(1, 52)), 2);
    EXPECT_EQ(Occupation.NombreMaxAffectationsSalle(s1, S(4, 10)), 1);
    // The link to the group itself and the two to s1 count; the room outside the group does not.
    EXPECT_EQ(Occupation.NombreAffectationsAuGroupe(g), 3);
    int32_t maximum = 0;
    std::array<int32_t, 52> nombres{};
    Occupation.CompterSallesDuGroupeParSemaine(g, S(1, 52), maximum, nombres);
    EXPECT_EQ(maximum, 3);
    // Index 0 is week 1, unlike the table's rows. Week 1 has the group and one link to s1, week 2
    // the group and both links, week 6 the group alone.
    EXPECT_EQ(nombres[0], 2);
    EXPECT_EQ(nombres[1], 3);
    EXPECT_EQ(nombres[5], 1);
    EXPECT_EQ(nombres[10], 0);
    EXPECT_EQ(Occupation.NombreSallesDuGroupe(g), 2);

    Parcours.PositionnerRessource(g);
    // The need can exceed the 2 rooms of the group: it equals the 3 of the busiest week.
    EXPECT_EQ(Occupation.NombreSallesNecessaires(), 3);
}

TEST_F(OccupationTest, PlacesDesDisponibilitesDUnCours) {
    const uint32_t c = F.Cours(1, S(1, 52));
    auto* t = B->ObjetRequis<TXiDisponibiliteCours>();
    for (auto [genre, debut, fin] :
         {std::tuple{GD::GRVoeu, 2, 4}, {GD::GRVoeu, 7, 7}, {GD::GRDisponibilite, 9, 9}}) {
        TypeDisponibiliteCours d;
        t->InitialiserArticle(&d);
        d.Genre = genre;
        d.NumeroCours = c;
        d.PlaceDebut = debut;
        d.PlaceFin = fin;
        d.DomaineDisponibilite = S(1, 52);
        t->AjouterArticle(d);
    }
    TypeOccupation o;
    Occupation.LirePlacesDisponibilitesCours(c, o, GD::GRVoeu);
    EXPECT_EQ(PlagesDeOccupation(o, 99), (std::vector<TypePlageOccupation>{{2, 4}, {7, 7}}));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST_F(OccupationTest, EcritureDesDisponibilitesDUnCoursParLeService) {
    test::TServiceCoursFactice service(*B);
    TypeOccupation o;
    InitialiserTypeOccupation(o, 100);
    for (int p : {2, 3, 4, 9}) OccuperPlace(o, p);
    Occupation.EcrireDisponibilitesCours(5, o, GD::GRVoeu, S(1, 52));
    const QString semaines = S(3, 4).ToString();
    Occupation.EcrireDisponibilitesCours(6, o, GD::GRDisponibilite, S(3, 4));
    // For all 52 weeks the whole genre is deleted in one call. For part of them only those weeks
    // are removed, over places 0 to 99, so the other weeks keep their rows. Either way the removal
    // comes before the additions.
    EXPECT_EQ(service.Journal, (QStringList{
                                   "SupprimerDisponibilitesDuGenre(5,0)",
                                   "AjouterDisponibilite(5,0,2-4," + S(1, 52).ToString() + ")",
                                   "AjouterDisponibilite(5,0,9-9," + S(1, 52).ToString() + ")",
                                   "EnleverDisponibilite(6,1,0-99," + semaines + ")",
                                   "AjouterDisponibilite(6,1,2-4," + semaines + ")",
                                   "AjouterDisponibilite(6,1,9-9," + semaines + ")",
                               }));

    // Every call is tried even when the service refuses.
    service.Journal.clear();
    service.RefuserDisponibilites = true;
    EXPECT_NO_THROW(Occupation.EcrireDisponibilitesCours(5, o, GD::GRVoeu, S(1, 52)));
    EXPECT_EQ(service.Journal.size(), 3);

    // Converted from an old grid of 5 places a day (25 a week) to the fixture's 20.
    service.Journal.clear();
    service.RefuserDisponibilites = false;
    // Each old place becomes 4 new ones. Places 2 to 4 give 2 * 4 = 8 to 4 * 4 + 3 = 19; place 9,
    // slot 4 of day 1, gives 20 + 16 = 36 to 39. A run spanning two days is refused.
    const TConvertisseurPlage convertir = [](int32_t& APremiere, int32_t& ADerniere) {
        if (APremiere / 5 != ADerniere / 5) return false;
        APremiere = APremiere / 5 * 20 + APremiere % 5 * 4;
        ADerniere = ADerniere / 5 * 20 + ADerniere % 5 * 4 + 3;
        return true;
    };
    // 24 is the last place of the old grid, whose places run from 0.
    Occupation.EcrireDisponibilitesCours(5, o, GD::GRVoeu, S(1, 52), 24, convertir);
    EXPECT_EQ(service.Journal, (QStringList{"SupprimerDisponibilitesDuGenre(5,0)",
                                            "AjouterDisponibilite(5,0,8-19," + S(1, 52).ToString() + ")",
                                            "AjouterDisponibilite(5,0,36-39," + S(1, 52).ToString() + ")"}));
}

}  // namespace
}  // namespace orv
