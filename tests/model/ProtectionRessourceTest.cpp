// Who protects a resource, and the wish and availability weeks of resources at a place.
#include <gtest/gtest.h>

#include "model/planning/ProtectionRessource.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

using GenreP = TypeGenreRessource;

TypeDomaine SemainesP(std::initializer_list<int> semaines) {
    TypeDomaine d;
    for (int s : semaines) d.AjouterSemaine(unsigned(s));
    return d;
}

// Each test starts with one room, one teacher, one user copy and two group copies, and with no
// protection or range. The helpers add those and return their numbers, or let the table's refusal
// through as an exception.
class ProtectionRessource : public ::testing::Test {
protected:
    ProtectionRessource() {
        TypeRessource r;
        ressources->InitialiserArticleDeGenre(r, GenreP::Salle);
        salle = ressources->AjouterArticle(r);
        // The same record is initialised again for the second genre before it is added as another
        // article.
        ressources->InitialiserArticleDeGenre(r, GenreP::Professeur);
        prof = ressources->AjouterArticle(r);
        TypeCopieUtilisateur u;
        u.NoOriginal = 1;
        copieUtilisateur = copiesUtilisateur->AjouterArticle(u);
        TypeCopieGroupeUtilisateur g;
        g.NoOriginal = 1;
        copieGroupe = copiesGroupe->AjouterArticle(g);
        g.NoOriginal = 2;
        copieGroupe2 = copiesGroupe->AjouterArticle(g);
    }
    uint32_t Proteger(uint32_t ressource, TypeGenreAdministre genre, uint32_t copie) {
        TypeProtectionRessource p;
        protections->InitialiserArticle(&p);
        // The genre is looked up from the resource rather than passed in, so it always agrees with
        // the number stored beside it.
        p.GenreRessource = ressources->GetGenre(ressource);
        p.NumeroRessource = ressource;
        p.Administre = {genre, copie};
        return protections->AjouterArticle(p);
    }
    // debut and fin are both part of the range: the tests below find a range from 10 to 12 at
    // place 12 and no longer at 13.
    uint32_t Plage(uint32_t ressource, TypeGenreDisponibilite genre, int32_t debut, int32_t fin,
                   TypeDomaine semaines) {
        TypeDisponibiliteRessource d;
        disponibilites->InitialiserArticle(&d);
        d.Genre = genre;
        d.NumeroRessource = ressource;
        d.PlaceDebut = debut;
        d.PlaceFin = fin;
        d.DomaineDisponibilite = semaines;
        return disponibilites->AjouterArticle(d);
    }

    // Declared before the table pointers, which are taken from it during initialisation.
    test::TBaseReferences b{{"TXiProtectionRessource", "TXiDisponibiliteRessource"}};
    TXiRessource* ressources = b.Table<TXiRessource>();
    TXiProtectionRessource* protections = b.Table<TXiProtectionRessource>();
    TXiDisponibiliteRessource* disponibilites = b.Table<TXiDisponibiliteRessource>();
    TXiCopieUtilisateur* copiesUtilisateur = b.Table<TXiCopieUtilisateur>();
    TXiCopieGroupeUtilisateur* copiesGroupe = b.Table<TXiCopieGroupeUtilisateur>();
    uint32_t salle = 0, prof = 0, copieUtilisateur = 0, copieGroupe = 0, copieGroupe2 = 0;
};

constexpr auto UserP = TypeGenreAdministre::User;
constexpr auto GrpP = TypeGenreAdministre::Grp;
constexpr auto VoeuP = TypeGenreDisponibilite::GRVoeu;
constexpr auto DispoP = TypeGenreDisponibilite::GRDisponibilite;

}  // namespace

TEST_F(ProtectionRessource, APartyProtectsAResourceOnceAndUserAndGroupOfOneNumberDiffer) {
    // Both copies must have the same number, or the test would not show that the genre separates a
    // user from a group.
    ASSERT_EQ(copieUtilisateur, copieGroupe);
    const uint32_t parUtilisateur = Proteger(salle, UserP, copieUtilisateur);
    // The same party cannot protect the same resource twice. The group of equal number can protect
    // the room too, and the user can protect another resource.
    EXPECT_THROW(Proteger(salle, UserP, copieUtilisateur), EExceptionCreationImpossible);
    const uint32_t parGroupe = Proteger(salle, GrpP, copieGroupe);
    const uint32_t autreRessource = Proteger(prof, UserP, copieUtilisateur);
    EXPECT_NE(parGroupe, 0u);

    std::vector<uint32_t> liste;
    protections->ListerProtectionsDeAdministre({UserP, copieUtilisateur}, liste);
    EXPECT_EQ(liste, (std::vector<uint32_t>{parUtilisateur, autreRessource}));
    protections->ListerProtectionsDeAdministre({GrpP, copieGroupe}, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{parGroupe});
    // The list still holds the previous answer here, so finding it empty shows that each call
    // replaces the contents.
    protections->ListerProtectionsDeAdministre({GrpP, copieGroupe2}, liste);
    EXPECT_TRUE(liste.empty());
}

TEST_F(ProtectionRessource, TheAdministeredNumberIsCheckedInTheCopyTableOfItsGenre) {
    // Group copy 2 exists, user copy 2 does not.
    EXPECT_NE(Proteger(salle, GrpP, copieGroupe2), 0u);
    EXPECT_THROW(Proteger(salle, UserP, copieGroupe2), EExceptionReferencementInvalide);
    EXPECT_THROW(Proteger(salle, UserP, 0), EExceptionReferencementInvalide);
    EXPECT_THROW(Proteger(0, UserP, copieUtilisateur), EExceptionReferencementInvalide);
    // The protection added at the top of the test refers to both this group copy and the room, so
    // neither can be deleted.
    EXPECT_THROW(copiesGroupe->SupprimerArticle(copieGroupe2), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(ressources->SupprimerArticle(salle), EExceptionReferencementArticleSurSuppression);
}

TEST_F(ProtectionRessource, RangesAtAPlaceBringAllTheirWeeksWhenTheyMeetTheWeeksAsked) {
    Plage(prof, DispoP, 10, 12, SemainesP({1, 2}));
    Plage(prof, VoeuP, 11, 11, SemainesP({5, 6}));
    Plage(prof, DispoP, 12, 20, SemainesP({40}));
    Plage(salle, DispoP, 0, 100, SemainesP({30}));  // another resource
    // Each of the teacher's ranges shares exactly one week with this set: 2, 5 and 40.
    const TypeDomaine demande = SemainesP({2, 5, 40});
    struct Cas {
        int32_t place;
        TypeDomaine dispo, voeu;
    };
    // Week 1 was not asked for but comes along with week 2, as a range that meets the request
    // gives all its weeks. At place 12 two availabilities overlap and give 1, 2 and 40, while the
    // wish covers place 11 alone.
    const Cas cas[] = {
        {9, {}, {}},
        {10, SemainesP({1, 2}), {}},
        {11, SemainesP({1, 2}), SemainesP({5, 6})},
        {12, SemainesP({1, 2, 40}), {}},
        {13, SemainesP({40}), {}},
        {21, {}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.place);
        // The sets are added to, not emptied.
        TypeDomaine dispo = SemainesP({52}), voeu = SemainesP({52});
        disponibilites->DomainesEnPlace(prof, c.place, demande, dispo, voeu);
        EXPECT_EQ(dispo, c.dispo + SemainesP({52}));
        EXPECT_EQ(voeu, c.voeu + SemainesP({52}));
    }
    TypeDomaine dispo, voeu;
    // Place 11 lies inside two ranges, but weeks 3 and 4 meet neither {1, 2} nor {5, 6}, so
    // nothing is added.
    disponibilites->DomainesEnPlace(prof, 11, SemainesP({3, 4}), dispo, voeu);
    EXPECT_TRUE(dispo.EstVide());
    EXPECT_TRUE(voeu.EstVide());
}

TEST_F(ProtectionRessource, UnionsOverResourcesStartEmpty) {
    Plage(prof, DispoP, 0, 5, SemainesP({1}));
    Plage(salle, DispoP, 3, 3, SemainesP({2}));
    Plage(salle, VoeuP, 3, 4, SemainesP({3}));
    // Weeks 50 and 51 must disappear, even for an empty list of resources, whereas DomainesEnPlace
    // keeps what the sets already hold.
    TypeDomaine dispo = SemainesP({50}), voeu = SemainesP({51});
    disponibilites->DomainesEnPlaceDeRessources({}, 3, cDomainePlein, dispo, voeu);
    EXPECT_TRUE(dispo.EstVide());
    EXPECT_TRUE(voeu.EstVide());
    // 99 names no resource and simply adds nothing. At place 3 the teacher gives week 1, and the
    // room gives week 2 and its wish of week 3.
    disponibilites->DomainesEnPlaceDeRessources({prof, salle, 99}, 3, cDomainePlein, dispo, voeu);
    EXPECT_EQ(dispo, SemainesP({1, 2}));
    EXPECT_EQ(voeu, SemainesP({3}));
}

TEST_F(ProtectionRessource, RangesOnWeeksListWishesFirstThenAvailabilities) {
    const uint32_t d1 = Plage(prof, DispoP, 0, 1, SemainesP({1, 2}));
    const uint32_t v1 = Plage(prof, VoeuP, 0, 1, SemainesP({2}));
    const uint32_t horsSemaines = Plage(prof, VoeuP, 0, 1, SemainesP({9}));
    const uint32_t d2 = Plage(prof, DispoP, 4, 6, SemainesP({2, 3}));
    Plage(salle, VoeuP, 0, 1, SemainesP({2}));
    // The 42 put in beforehand must not survive the call.
    std::vector<uint32_t> liste{42};
    disponibilites->ListerDisponibilitesSurDomaine(prof, SemainesP({2}), liste);
    // d1 was created before v1 but follows it, since wishes come first. The wish of week 9 is left
    // out because it does not meet week 2, and the room's wish because it has another owner.
    EXPECT_EQ(liste, (std::vector<uint32_t>{v1, d1, d2}));
    disponibilites->ListerDisponibilitesSurDomaine(prof, {}, liste);
    EXPECT_TRUE(liste.empty());
    disponibilites->ListerDisponibilitesSurDomaine(99, cDomainePlein, liste);
    EXPECT_TRUE(liste.empty());
    (void)horsSemaines;
}

// The probe through the first availability answers what listing the wishes answers, as
// entries of both kinds and of neighbouring owners come and go (its remembered rank
// going stale in between).
TEST_F(ProtectionRessource, WishProbeAgreesWithTheListingOfWishes) {
    std::vector<uint32_t> voeux;
    auto verifier = [&](const char* etape) {
        // Besides the two owners it asks for 0 and 99, which never have entries, so the probe must
        // also answer no for numbers below and above those in the table.
        for (const uint32_t r : {salle, prof, uint32_t(0), uint32_t(99)}) {
            disponibilites->ListerDisponibilitesDuGenre(r, VoeuP, voeux);
            EXPECT_EQ(disponibilites->PossedeVoeux(r), !voeux.empty()) << etape << ", owner " << r;
        }
    };
    verifier("empty table");
    const uint32_t dProf = Plage(prof, DispoP, 4, 6, SemainesP({1}));
    verifier("one availability");
    const uint32_t vSalle = Plage(salle, VoeuP, 0, 1, SemainesP({2}));
    verifier("a wish of the other owner");
    // The teacher now has both kinds, so the probe has to find a wish although an availability of
    // the same owner exists.
    const uint32_t vProf = Plage(prof, VoeuP, 8, 9, SemainesP({2}));
    verifier("a wish before the availability");
    Plage(salle, DispoP, 2, 3, SemainesP({2}));
    verifier("availabilities of both");
    // Takes away the teacher's only wish while both owners keep an availability: the answer must
    // change for the teacher and stay the same for the room.
    disponibilites->SupprimerArticle(vProf);
    verifier("the wish taken away");
    // The teacher has no entry left after this, while the room still has a wish and an
    // availability, so an answer drawn from a neighbour's entry would show.
    disponibilites->SupprimerArticle(dProf);
    verifier("no availability left");
    disponibilites->SupprimerArticle(vSalle);
    verifier("the other wish taken away");
}
