// Calendars with their default periods, owner and default calendar; public holidays.
#include <gtest/gtest.h>

#include "model/reference/Calendrier.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// Gives the expected value of a period as one or two week ranges. The defaults of the second range
// run from 0 to -1, an end below its start, so a call with two arguments relies on
// AjouterIntervalle adding nothing for it.
TypeDomaine SemainesCalendrier(int debut, int fin, int debut2 = 0, int fin2 = -1) {
    TypeDomaine d;
    d.AjouterIntervalle(debut, fin);
    d.AjouterIntervalle(debut2, fin2);
    return d;
}

class Calendriers : public ::testing::Test {
protected:
    // InitialiserArticle has to run before the two fields are set, since it clears both the name
    // and the default flag. The result is the number the table gave.
    uint32_t Ajouter(const QString& libelle, bool parDefaut = false) {
        TypeCalendrier c;
        calendriers->InitialiserArticle(&c);
        c.Libelle = libelle;
        c.EstParDefaut = parDefaut;
        return calendriers->AjouterArticle(c);
    }

    // Stays the first member: the two pointers below are initialised from it, in order of
    // declaration.
    test::TBaseReferences b{{"TXiCalendrier", "TXiJourFerie"}};
    TXiCalendrier* calendriers = b.Table<TXiCalendrier>();
    TXiCopieUtilisateur* copies = b.Table<TXiCopieUtilisateur>();
};

}  // namespace

TEST_F(Calendriers, ANewCalendarHasTwoSemestersAndTheYearAndBelongsToItsMaker) {
    TypeCopieUtilisateur u;
    u.NoOriginal = 8;
    copies->AjouterArticle(u);
    u.NoOriginal = 5;
    const uint32_t copie = copies->AjouterArticle(u);
    // The connection holds a user's number, while the owner of a calendar is the number of that
    // user's copy, here the second one added.
    b.Connecte->Numero = 5;

    TypeCalendrier c;
    // Leftovers put in on purpose: InitialiserArticle must wipe a used record, not merely fill a
    // blank one.
    c.Libelle = "reste";
    c.LibPeriodes[TypeGenreCalendrier::P4] = "reste";
    c.EstParDefaut = true;
    calendriers->InitialiserArticle(&c);
    EXPECT_EQ(c.Calendrier[TypeGenreCalendrier::P1], SemainesCalendrier(1, 15));
    EXPECT_EQ(c.Calendrier[TypeGenreCalendrier::P2], SemainesCalendrier(19, 33));
    // The year is the two semesters together, 15 + 15 = 30 weeks; weeks 16 to 18 belong to no
    // period.
    EXPECT_EQ(c.Calendrier[TypeGenreCalendrier::P3], SemainesCalendrier(1, 15, 19, 33));
    EXPECT_EQ(c.Calendrier[TypeGenreCalendrier::P4], TypeDomaine());
    EXPECT_EQ(c.Calendrier[TypeGenreCalendrier::P5], TypeDomaine());
    EXPECT_TRUE(c.Libelle.isEmpty());
    EXPECT_TRUE(c.LibPeriodes[TypeGenreCalendrier::P4].isEmpty());
    EXPECT_FALSE(c.EstParDefaut);
    EXPECT_EQ(c.Proprietaire, copie);

    const uint32_t n = calendriers->AjouterArticle(c);
    EXPECT_EQ(calendriers->ListerCalendriersDeProprietaire(copie), (std::vector<uint32_t>{n}));
    // A user without a copy makes calendars that belong to nobody.
    b.Connecte->Numero = 6;
    // The record still carries the previous owner, so a 0 here shows that the owner is written
    // even when no copy is found.
    calendriers->InitialiserArticle(&c);
    EXPECT_EQ(c.Proprietaire, 0u);
}

TEST_F(Calendriers, TheDefaultCalendarIsTheLowestFlaggedAndCannotBeDeleted) {
    const uint32_t a = Ajouter("Annuel");
    EXPECT_EQ(calendriers->GetCalendrierParDefaut(), 0u);
    EXPECT_TRUE(calendriers->EstSupprimable(a));  // none flagged: any may go

    const uint32_t s = Ajouter("Semestres", true);
    const uint32_t t = Ajouter("Trimestres", true);
    // Both s and t are flagged; the lower number wins, and only that one is locked against
    // deletion.
    EXPECT_EQ(calendriers->GetCalendrierParDefaut(), s);
    EXPECT_FALSE(calendriers->EstSupprimable(s));
    EXPECT_TRUE(calendriers->EstSupprimable(t));
    EXPECT_TRUE(calendriers->EstSupprimable(0));

    TypeCalendrier c;
    // Removing the flag hands the default on to t at once and frees s.
    calendriers->LireArticle(s, c);
    c.EstParDefaut = false;
    calendriers->ModifierArticle(s, c);
    EXPECT_EQ(calendriers->GetCalendrierParDefaut(), t);
    EXPECT_TRUE(calendriers->EstSupprimable(s));

    // Names are unique in any case, the empty name of a new calendar included.
    Ajouter("");
    // The first empty name was accepted, the second is a duplicate.
    EXPECT_THROW(Ajouter(""), EExceptionCreationImpossible);
    EXPECT_THROW(Ajouter("ANNUEL"), EExceptionCreationImpossible);
}

TEST(GenreCalendrier, TextsCarryThePrefix) {
    const char* attendus[] = {"gcP1", "gcP2", "gcP3", "gcP4", "gcP5"};
    for (int i = 0; i < 5; ++i) {
        QString texte;
        GenreCalendrierEnChaine(TypeGenreCalendrier(i), texte);
        EXPECT_EQ(texte, attendus[i]);
    }
    // One past the last value: the text must come back untouched.
    QString texte = "inchangé";
    GenreCalendrierEnChaine(TypeGenreCalendrier(5), texte);
    EXPECT_EQ(texte, "inchangé");
}

TEST_F(Calendriers, HolidaysStartAtDistinctMomentsAndAreWalkedInOrder) {
    auto* feries = b.Table<TXiJourFerie>();
    const TDateTime noel = 46381, paques = 46118, jour = 46000;
    auto ajouter = [&](TDateTime debut, TDateTime fin) {
        TypeJourFerie j{0, debut, fin};
        return feries->AjouterArticle(j);
    };
    // Added out of date order, so that the walk below can't pass by following the order of
    // creation.
    const uint32_t n1 = ajouter(noel, noel + 13);
    const uint32_t n2 = ajouter(paques, paques + 1);
    const uint32_t n3 = ajouter(jour, paques + 1);  // ends with another one
    EXPECT_THROW(ajouter(paques, paques + 3), EExceptionCreationImpossible);
    const uint32_t n4 = ajouter(paques + 0.5, paques + 3);  // same day, other moment

    TypeParcoursIndexType<TypeJourFerie> parcours;
    // The cursor starts ahead of the first entry and Suivant moves it before Numero is read.
    // Starts come out as 46000, 46118, 46118.5, 46381.
    parcours.InitAuPremier(feries->CleDateDebut());
    std::vector<uint32_t> ordre;
    while (parcours.Suivant()) ordre.push_back(parcours.Numero);
    EXPECT_EQ(ordre, (std::vector<uint32_t>{n3, n2, n4, n1}));
}
