/*
 * Exercises TServiceDonnee on real tables: availabilities of resources and courses, partition
 * colours, records under edition, and the removal of a course relation with its booking links.
 * Tests mostly add their rows straight through the tables, call the service, then read the tables
 * back. Availability rows are flattened into sorted tuples of kind, places and weeks, so
 * expectations do not depend on article numbers or insertion order. The service works on the same
 * base as the tables, which therefore has to be built before it and outlive it. The last test runs
 * one series of changes on a resource and on a course and requires equal entries after each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "foundation/runtime/InformationApplication.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "persistance/NetBaseTrans.h"
#include "services/resources/ServiceDonnee.h"
#include "support/BaseReferences.h"
#include "support/NetBaseFactice.h"

namespace orv {
namespace {

using GenreDispoDonnee = TypeGenreDisponibilite;

// Both ends are included: (1, 4) gives weeks 1 to 4, and (2, 2) gives week 2 alone.
TypeDomaine SemainesDonnee(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// Members are built in declaration order, so the base, the net base and the list exist before the
// constructor creates the service from them.
class ServiceDonneeTest : public testing::Test {
protected:
    // Registering no proxy, the service is held here rather than by the list.
    ServiceDonneeTest()
        : Service(Creer<TServiceDonnee>(&Liste, nullptr, b.Base.get())),
          Garde(static_cast<IInterface*>(Service)) {}
    // The destructor body runs before any member is destroyed, so the list is emptied while the
    // service, the net base and the tables still exist.
    ~ServiceDonneeTest() override { Liste.Vider(); }

    // Adds a resource straight through the table and returns its article number, which is what the
    // service's calls take as owner.
    uint32_t Ressource(TypeGenreRessource AGenre, const QString& ANom) {
        TypeRessource r;
        // The record is initialised first and its own fields are set afterwards, so that
        // initialisation cannot overwrite them.
        b.Table<TXiRessource>()->InitialiserArticle(&r);
        r.Genre = AGenre;
        r.Nom = ANom;
        return b.Table<TXiRessource>()->AjouterArticle(r);
    }
    // (kind, first, last, first week, last week) of every entry of r, sorted.
    std::vector<std::tuple<int, int, int, uint32_t, uint32_t>> Entrees(uint32_t r) {
        // Only the first and last week of each domain are kept, so weeks missing between the two
        // would not show in a comparison.
        std::vector<std::tuple<int, int, int, uint32_t, uint32_t>> v;
        auto* t = b.Table<TXiDisponibiliteRessource>();
        for (uint32_t n : t->Numeros()) {
            const TypeDisponibiliteRessource& d = *t->GetPointeurArticleExistant(n);
            if (d.NumeroRessource == r)
                v.emplace_back(int(d.Genre), d.PlaceDebut, d.PlaceFin,
                               d.DomaineDisponibilite.PremiereSemaine(),
                               d.DomaineDisponibilite.DerniereSemaine());
        }
        // Table order depends on how the service splits and merges rows; sorting puts the kind
        // first, then the first place, and makes the expected lists stable.
        std::sort(v.begin(), v.end());
        return v;
    }

    // A course of the one subject, with the default weighting and typology.
    uint32_t Cours() {
        // The subject, weighting and typology are created together on the first call only; an
        // empty subject table stands for all three being absent. Later calls just add another
        // course.
        if (b.Table<TXiMatiere>()->NombreArticles() == 0) {
            TypeMatiere m;
            b.Table<TXiMatiere>()->InitialiserArticle(&m);
            m.Libelle = u"Chimie"_qs;
            b.Table<TXiMatiere>()->AjouterArticle(m);
            TypePonderation p{0, 1, 1};
            // The new weighting's number goes directly to the default setter, so the row is added
            // before it becomes the default.
            b.Table<TXiPonderation>()->SetPonderationParDefaut(b.Table<TXiPonderation>()->AjouterArticle(p));
            TypeTypologieCours t;
            b.Table<TXiTypologieCours>()->InitialiserArticle(&t);
            t.Nom = u"Cours"_qs;
            b.Table<TXiTypologieCours>()->SetTypologieParDefaut(
                b.Table<TXiTypologieCours>()->AjouterArticle(t));
        }
        TypeCours c;
        b.Table<TXiCours>()->InitialiserArticle(&c);
        c.Duree = 2;
        return b.Table<TXiCours>()->AjouterArticle(c);
    }
    // (kind, first, last, first week, last week) of every entry of course c, sorted.
    std::vector<std::tuple<int, int, int, uint32_t, uint32_t>> EntreesCours(uint32_t c) {
        // The tuples have the same layout as those of Entrees, which lets the last test compare a
        // course with a resource directly.
        std::vector<std::tuple<int, int, int, uint32_t, uint32_t>> v;
        auto* t = b.Table<TXiDisponibiliteCours>();
        for (uint32_t n : t->Numeros()) {
            const TypeDisponibiliteCours& d = *t->GetPointeurArticleExistant(n);
            if (d.NumeroCours == c)
                v.emplace_back(int(d.Genre), d.PlaceDebut, d.PlaceFin,
                               d.DomaineDisponibilite.PremiereSemaine(),
                               d.DomaineDisponibilite.DerniereSemaine());
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    // Tables the fixture asks for by name; TXiRessource, TXiMatiere and TXiPonderation are used by
    // the helpers without being listed here.
    test::TBaseReferences b{{"TXiDisponibiliteRessource", "TXiPartition", "TXiRelationRessourcePartition",
                             "TXiCours", "TXiDisponibiliteCours", "TXiRelationCours", "TXiDemandeReservation",
                             "TXiRelationDemandeReservationRelationCours"}};
    TMulticastEventsManager Application;
    // It is built on Application and on the base, so it has to be declared after both; reverse
    // destruction then removes it first.
    std::unique_ptr<TNetBaseTrans> NetBase{std::make_unique<TNetBaseTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
        b.Base.get())};
    TListeProxiesServicesInvocables Liste;
    // Plain pointer used for the calls; it owns nothing and stays valid as long as Garde holds its
    // reference.
    TServiceDonnee* Service;
    Ref<IInterface> Garde;
    // Passed to each availability call to receive a result; the tests expect it to stay empty
    // after ordinary additions.
    Ref<IResultat> Resultat;
};

// In these calls the first place comes second and the last place comes at the very end, after the
// weeks, so the two are easy to swap by mistake.
TEST_F(ServiceDonneeTest, AvailabilitiesOfAResourceAreStoredNormalisedInTheTable) {
    const uint32_t prof = Ressource(TypeGenreRessource::Professeur, u"Dupont"_qs);
    const auto dispo = GenreDispoDonnee::GRDisponibilite;
    Service->AjouterDisponibiliteRessource(prof, 15, Resultat, dispo, SemainesDonnee(1, 2), 25);
    Service->AjouterDisponibiliteRessource(prof, 10, Resultat, dispo, SemainesDonnee(1, 4), 20);
    EXPECT_FALSE(Resultat);
    using E = std::vector<std::tuple<int, int, int, uint32_t, uint32_t>>;
    // The additions are 15-25 for weeks 1-2 and 10-20 for weeks 1-4. Places 10 to 20 end up with
    // weeks 1-4, because the overlap 15-20 takes the union of the weeks, and 21-25 keeps weeks
    // 1-2. The rows therefore no longer overlap.
    EXPECT_EQ(Entrees(prof), (E{{1, 10, 20, 1, 4}, {1, 21, 25, 1, 2}}));
    // Removing places 12 and 13 over weeks 1-52 cuts 10-20 into 10-11 and 14-20; the removal may
    // name more weeks than the row holds.
    Service->EnleverDisponibiliteRessource(prof, 12, Resultat, dispo, SemainesDonnee(1, 52), 13);
    EXPECT_EQ(Entrees(prof), (E{{1, 10, 11, 1, 4}, {1, 14, 20, 1, 4}, {1, 21, 25, 1, 2}}));

    const uint32_t copie = Ressource(TypeGenreRessource::Professeur, u"Durand"_qs);
    Service->DupliquerDisponibilitesRessource(prof, copie, Resultat);
    EXPECT_EQ(Entrees(copie), Entrees(prof));
    // The copy has rows of its own, so deleting the source's availabilities leaves the copy's
    // three in place.
    Service->SupprimerDisponibilitesRessource(prof, Resultat);
    EXPECT_TRUE(Entrees(prof).empty());
    EXPECT_EQ(Entrees(copie).size(), 3u);
    // Nobody to act on: nothing happens.
    Service->AjouterDisponibiliteRessource(999, 1, Resultat, dispo, SemainesDonnee(1, 2), 5);
    Service->SupprimerDisponibilitesRessource(999, Resultat);
    // The three rows left are those of copie, which shows that the calls for owner 999 neither
    // added nor removed anything.
    EXPECT_EQ(b.Table<TXiDisponibiliteRessource>()->NombreArticles(), 3);
}

TEST_F(ServiceDonneeTest, PartitionsOfAClassAreRecolouredNamedOnesFirst) {
    const uint32_t classe = Ressource(TypeGenreRessource::Classe, u"L1"_qs);
    auto* partitions = b.Table<TXiPartition>();
    // Each partition starts with its own small colour number, so one that the service leaves
    // untouched can be recognised afterwards.
    auto partition = [&](const QString& ANom, TColor ACouleur) {
        TypePartition p;
        partitions->InitialiserArticle(&p);
        p.Nom = ANom;
        p.NumeroClasse = classe;
        p.CouleurParties = ACouleur;
        return partitions->AjouterArticle(p);
    };
    // Creates a new TD resource for each member and links it to the partition; the class itself is
    // tied to the partition through NumeroClasse instead.
    auto membre = [&](uint32_t APartition, const QString& ANom) {
        TypeRelationRessourcePartition r;
        r.NumeroRessource = Ressource(TypeGenreRessource::TD, ANom);
        r.NumeroPartition = APartition;
        b.Table<TXiRelationRessourcePartition>()->AjouterArticle(r);
    };
    // The unnamed partition is created first on purpose for the check: being first in the table
    // does not make it first in line for a colour.
    const uint32_t u = partition(QString(), 1), a = partition(u"A"_qs, 2), bb = partition(u"B"_qs, 3),
                   c = partition(u"C"_qs, 4);
    membre(a, u"TD1"_qs);
    membre(c, u"TD2"_qs);
    Service->MettreAJourCouleursPartitions(classe);
    auto couleur = [&](uint32_t n) {
        return uint32_t(partitions->GetPointeurArticleExistant(n)->CouleurParties);
    };
    EXPECT_EQ(couleur(a), 8421376u);
    // bb has a name but no member, and it keeps the 3 it was created with, whereas a and c, with
    // one member each, are recoloured.
    EXPECT_EQ(couleur(bb), 3u);
    EXPECT_EQ(couleur(c), 8388736u);
    // The unnamed partition receives a colour although it has no member either, so having no
    // member is not by itself what leaves bb unchanged.
    EXPECT_EQ(couleur(u), 65535u);
}

// The course calls take their arguments in the same order as the resource calls, and the table is
// TXiDisponibiliteCours.
TEST_F(ServiceDonneeTest, AvailabilitiesOfACourseFollowTheSameRules) {
    const uint32_t cours = Cours();
    const auto dispo = GenreDispoDonnee::GRDisponibilite, voeu = GenreDispoDonnee::GRVoeu;
    using E = std::vector<std::tuple<int, int, int, uint32_t, uint32_t>>;
    // Adjacent with equal weeks: one entry; a wish keeps only what no availability covers.
    Service->AjouterDisponibiliteCours(cours, 10, Resultat, dispo, SemainesDonnee(1, 2), 12);
    // 13-15 starts right after 10-12 and has the same weeks 1-2, so the two become the single
    // entry 10-15.
    Service->AjouterDisponibiliteCours(cours, 13, Resultat, dispo, SemainesDonnee(1, 2), 15);
    // The wish asks for 14-18, but 14 and 15 are already available in the same weeks, which leaves
    // 16-18.
    Service->AjouterDisponibiliteCours(cours, 14, Resultat, voeu, SemainesDonnee(1, 2), 18);
    EXPECT_FALSE(Resultat);
    EXPECT_EQ(EntreesCours(cours), (E{{0, 16, 18, 1, 2}, {1, 10, 15, 1, 2}}));
    // The kind is part of the removal: the availability 10-15 splits into 10-11 and 14-15, and the
    // wish 16-18 is untouched.
    Service->EnleverDisponibiliteCours(cours, 12, Resultat, dispo, SemainesDonnee(1, 52), 13);
    EXPECT_EQ(EntreesCours(cours), (E{{0, 16, 18, 1, 2}, {1, 10, 11, 1, 2}, {1, 14, 15, 1, 2}}));
    // Only week 2 of the whole span goes.
    Service->EnleverDisponibiliteCours(cours, 10, Resultat, dispo, SemainesDonnee(2, 2), 11);
    // Taking week 2 from weeks 1-2 leaves week 1 on places 10-11; the row is kept with fewer
    // weeks, not deleted.
    EXPECT_EQ(EntreesCours(cours), (E{{0, 16, 18, 1, 2}, {1, 10, 11, 1, 1}, {1, 14, 15, 1, 2}}));

    const uint32_t copie = Cours();
    Service->DupliquerDisponibilitesCours(cours, copie, Resultat);
    EXPECT_EQ(EntreesCours(copie), EntreesCours(cours));
    // Deletes by kind: the copied wish goes and the copied availabilities stay.
    Service->SupprimerDisponibilitesCoursDuGenre(copie, voeu, Resultat);
    EXPECT_EQ(EntreesCours(copie), (E{{1, 10, 11, 1, 1}, {1, 14, 15, 1, 2}}));
    Service->SupprimerDisponibilitesCours(cours, Resultat);
    EXPECT_TRUE(EntreesCours(cours).empty());
    // A course that does not exist: nothing happens.
    Service->AjouterDisponibiliteCours(999, 1, Resultat, dispo, SemainesDonnee(1, 2), 5);
    Service->EnleverDisponibiliteCours(999, 1, Resultat, dispo, SemainesDonnee(1, 2), 5);
    Service->SupprimerDisponibilitesCours(999, Resultat);
    // The two rows left are the availabilities of copie, since cours has just lost all of its own.
    EXPECT_EQ(b.Table<TXiDisponibiliteCours>()->NombreArticles(), 2);
}

// These calls take their input from the table's cursor instead of from arguments, so the window or
// the current article has to be set first.
TEST_F(ServiceDonneeTest, CourseCallbacksWriteTheRecordsUnderEdition) {
    const uint32_t cours = Cours();
    auto* dispos = b.Table<TXiDisponibiliteCours>();
    // The window is the cursor's untyped record buffer, and the cast gives it the table's record
    // type. Filling it adds nothing to the table until the service is called.
    auto* fenetre = static_cast<TypeDisponibiliteCours*>(dispos->GestionCourant()->Fenetre());
    fenetre->NumeroCours = cours;
    fenetre->PlaceDebut = 4;
    fenetre->PlaceFin = 6;
    Service->CreerDisponibiliteCoursDepuisCourant();
    // After a successful creation the cursor stands on the new article, which is how its number is
    // found.
    const uint32_t nouvelle = dispos->GestionCourant()->NumeroArticleCourant();
    // A fatal check, because the lookup that follows needs an existing article.
    ASSERT_NE(nouvelle, 0u);
    EXPECT_EQ(dispos->GetPointeurArticleExistant(nouvelle)->PlaceFin, 6);
    // A record that names no course is refused, and the cursor is on no article.
    static_cast<TypeDisponibiliteCours*>(dispos->GestionCourant()->Fenetre())->NumeroCours = 0;
    // The refusal is not raised: it shows only in the cursor's number 0 and in the count, which
    // stays at one.
    EXPECT_NO_THROW(Service->CreerDisponibiliteCoursDepuisCourant());
    EXPECT_EQ(dispos->GestionCourant()->NumeroArticleCourant(), 0u);
    EXPECT_EQ(dispos->NombreArticles(), 1);

    auto* tableCours = b.Table<TXiCours>();
    // The service acts on the current course, so the cursor must be placed on it before the call.
    ASSERT_TRUE(tableCours->GestionCourant()->Acceder(cours));
    TypeEnsembleCompactabilite compactabilite;
    compactabilite.Inclure(TypeGenreCompactabilite::NonCompactable);
    // The call answers 0 here, and the set is then found in the table's own record, not only in
    // the window.
    EXPECT_EQ(Service->AffecterCompactabiliteCoursCourant(compactabilite), 0);
    EXPECT_EQ(tableCours->GetPointeurArticleExistant(cours)->Compactabilite, compactabilite);
}

// Two relations share one booking request, so the test can tell links removed with their relation
// from links that must stay.
TEST_F(ServiceDonneeTest, ACourseRelationGoesWithItsBookingLinks) {
    const uint32_t cours = Cours();
    const uint32_t salle = Ressource(TypeGenreRessource::Salle, u"B12"_qs);
    TypeRelationCours rc;
    b.Table<TXiRelationCours>()->InitialiserArticle(&rc);
    rc.NumeroCours = cours;
    rc.NumeroRessource = salle;
    rc.Genre = TypeGenreRessource::Salle;
    const uint32_t relation = b.Table<TXiRelationCours>()->AjouterArticle(rc);
    // The same record is added a second time and yields another article with the same course and
    // room, so only the article number separates the two relations.
    const uint32_t autre = b.Table<TXiRelationCours>()->AjouterArticle(rc);
    TypeDemandeReservation demande;
    b.Table<TXiDemandeReservation>()->InitialiserArticle(&demande);
    // The requester is designated by a kind and a number together; here the number is that of a
    // new teacher resource.
    demande.GenreDemandeur = TypeDemandeurDemandeReservation::ddrProfesseur;
    demande.NumeroDemandeur = Ressource(TypeGenreRessource::Professeur, u"Dupont"_qs);
    const uint32_t numeroDemande = b.Table<TXiDemandeReservation>()->AjouterArticle(demande);
    auto* liens = b.Table<TXiRelationDemandeReservationRelationCours>();
    for (const uint32_t r : {relation, autre}) {
        TypeRelationDemandeReservationRelationCours lien{0, numeroDemande, r};
        liens->AjouterArticle(lien);
    }

    Service->SupprimerRelationCoursAvecReservations(relation);
    EXPECT_FALSE(b.Table<TXiRelationCours>()->ArticleExiste(relation));
    EXPECT_TRUE(liens->GetRelationsDeRelationCours(relation).empty());
    // The link left is that of autre: links are removed by relation, not by booking request, which
    // both links have in common.
    EXPECT_EQ(liens->NombreArticles(), 1);
    // A relation that is not there: the whole deletion is refused.
    EXPECT_ANY_THROW(Service->SupprimerRelationCoursAvecReservations(relation));
    // The refused deletion left the other relation's link alone.
    EXPECT_EQ(liens->NombreArticles(), 1);
}

// The resources' store spares the wishes' search for an owner it knows has none; the
// courses' store always searches. The same changes give both the same entries, a
// neighbouring owner's wishes included.
TEST_F(ServiceDonneeTest, AvailabilitiesOverWishesGiveResourcesWhatTheyGiveCourses) {
    // The neighbour is there so that wishes exist in the table while prof itself has none, a state
    // in which a search by owner and a search of the whole table differ.
    const uint32_t voisin = Ressource(TypeGenreRessource::Professeur, u"Martin"_qs);
    const uint32_t prof = Ressource(TypeGenreRessource::Professeur, u"Dupont"_qs);
    const uint32_t coursVoisin = Cours(), cours = Cours();
    const auto dispo = GenreDispoDonnee::GRDisponibilite, voeu = GenreDispoDonnee::GRVoeu;
    // One change, applied alike to a resource and to a course: Voisin chooses the owner, and Ajout
    // chooses between adding and removing.
    struct Etape {
        bool Voisin, Ajout;
        TypeGenreDisponibilite Genre;
        int Debut, Fin, Semaine1, Semaine2;
    };
    // Order matters. Step two adds an availability for prof, who has no wish yet while the
    // neighbour has one. Step three gives prof a first wish, kept only where step two left room:
    // 10-11 and 15-20 for weeks 1-4, and 12-14 for weeks 3-4. Steps four and seven lay
    // availabilities over those wishes, and the last one covers the neighbour's.
    const Etape etapes[] = {
        {true, true, voeu, 10, 20, 1, 4},   {false, true, dispo, 12, 14, 1, 2},
        {false, true, voeu, 10, 20, 1, 4},  {false, true, dispo, 15, 25, 1, 2},
        {false, true, dispo, 30, 31, 1, 1}, {false, false, dispo, 16, 30, 1, 52},
        {false, true, dispo, 8, 22, 1, 4},  {true, true, dispo, 0, 30, 1, 52},
    };
    for (const Etape& e : etapes) {
        const TypeDomaine semaines = SemainesDonnee(e.Semaine1, e.Semaine2);
        const uint32_t r = e.Voisin ? voisin : prof, c = e.Voisin ? coursVoisin : cours;
        if (e.Ajout) {
            Service->AjouterDisponibiliteRessource(r, e.Debut, Resultat, e.Genre, semaines, e.Fin);
            Service->AjouterDisponibiliteCours(c, e.Debut, Resultat, e.Genre, semaines, e.Fin);
        } else {
            Service->EnleverDisponibiliteRessource(r, e.Debut, Resultat, e.Genre, semaines, e.Fin);
            Service->EnleverDisponibiliteCours(c, e.Debut, Resultat, e.Genre, semaines, e.Fin);
        }
        // Both owners are compared after each step, so a change that spills over to the other
        // owner is caught at the step that caused it.
        EXPECT_EQ(Entrees(prof), EntreesCours(cours)) << "step at " << e.Debut;
        EXPECT_EQ(Entrees(voisin), EntreesCours(coursVoisin)) << "step at " << e.Debut;
    }
    // The wishes the last availabilities covered went, on both.
    EXPECT_TRUE(Entrees(voisin).size() == 1 && std::get<0>(Entrees(voisin)[0]) == int(dispo));
}

}  // namespace
}  // namespace orv
