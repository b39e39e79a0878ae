// Site queries: journeys in places, the sites of a course from its own site or its
// rooms, and the site of a room through its room group.
#include <gtest/gtest.h>

#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/queries/RequetesSites.h"
#include "model/reference/Site.h"
#include "support/FixtureRequetesRessources.h"

namespace orv {
namespace {

// Checks how travel times and sites are worked out for rooms and courses. The fixture adds sites,
// journeys, courses and room relations as rows, and the queries are then asked, for courses, about
// a span of weeks. A course's site comes from its own record when one is set, else from its
// related rooms, where two sites in one week make a conflict. A room's site in turn gives way to
// that of its room group. The course test keeps adding relations to one course, so the order of
// its steps matters.
std::vector<uint32_t> VecteurRs(const TypeEnsembleCardinal& AEnsemble) {
    std::vector<uint32_t> v;
    for (uint32_t x : AEnsemble) v.push_back(x);
    return v;
}

using GRs = TypeGenreRessource;
using test::SemainesRequetes;

struct RequetesSites : test::FixtureRequetesRessources {
    RequetesSites() {
        Requetes = B->ObjetRequis<TRequetesSites>();
        Sites = B->ObjetRequis<TXiSite>();
        Trajets = B->ObjetRequis<TXiTrajetSite>();
    }
    uint32_t NouveauSite(const QString& ANom, TColor ACouleur) {
        TypeSite s;
        Sites->InitialiserArticle(&s);
        s.Nom = TypeChaineCourte30(ANom);
        s.Couleur = ACouleur;
        return Sites->AjouterArticle(s);
    }
    // The duration is stored raw, negative values included, and the direction counts. The trailing
    // underscore keeps the parameter apart from B, the fixture's base.
    uint32_t NouveauTrajet(uint32_t A, uint32_t B_, int32_t ADuree) {
        TypeTrajetSite t;
        t.NumeroSiteA = A;
        t.NumeroSiteB = B_;
        t.DureeTrajet = ADuree;
        return Trajets->AjouterArticle(t);
    }
    // ASite 0 leaves the course without a site of its own. The same weeks serve as potential and
    // actual weeks, and the week count is derived from them, so the three agree.
    uint32_t NouveauCours(uint32_t ASite, const TypeDomaine& ADomaine) {
        auto* cours = B->ObjetRequis<TXiCours>();
        TypeCours c;
        cours->InitialiserArticle(&c);
        c.NumeroMatiere = P.Matieres.at(0);
        c.Duree = 2;
        c.Etat = Pose;
        c.Place = 0;
        c.DomainePotentiel = ADomaine;
        c.DomaineCours = ADomaine;
        c.NombreSemaines = ADomaine.NombreSemaines();
        c.NumeroSite = ASite;
        return cours->AjouterArticle(c);
    }
    void Relier(uint32_t ACours, uint32_t ARessource, const TypeDomaine& ADomaine) {
        auto* relations = B->ObjetRequis<TXiRelationCours>();
        TypeRelationCours r;
        relations->InitialiserArticle(&r);
        r.NumeroCours = ACours;
        r.NumeroRessource = ARessource;
        // The relation repeats the kind of its resource, so the resource is created before it is
        // related.
        r.Genre = Ressources->GetGenre(ARessource);
        r.DomaineRelation = ADomaine;
        relations->AjouterArticle(r);
    }
    uint32_t SalleSurSite(const QString& ANom, uint32_t ASite) {
        return Modifier(Nouvelle(GRs::Salle, ANom), [&](TypeRessource& r) { r.NumeroSite = ASite; });
    }
    TRequetesSites* Requetes;
    TXiSite* Sites;
    TXiTrajetSite* Trajets;
};

TEST_F(RequetesSites, JourneysInPlacesLookOnlyFromAToB) {
    Temps->SetPlacesParJour(40);
    Temps->SetHeuresParJour(10);  // 4 places an hour
    const uint32_t a = NouveauSite("A", 1), b = NouveauSite("B", 2), c = NouveauSite("C", 3);
    EXPECT_FALSE(Requetes->ExisteTrajetSpecial());
    struct Cas {
        int32_t Duree;
        uint8_t Genre;
        int32_t Valeur;
    };
    // At 15 minutes a place, 45 minutes make 3 places and 46 are rounded up to 4. A duration of 0
    // gives kind 0. Among the negatives, the three from 0x80000001 on give kind 3 with 1, 2 and 4,
    // while -30 gives kind 2 with 30, not converted to places.
    const Cas cas[] = {{45, 1, 3},
                       {46, 1, 4},
                       {60, 1, 4},
                       {0, 0, 0},
                       {int32_t(0x80000001), 3, 1},
                       {int32_t(0x80000002), 3, 2},
                       {int32_t(0x80000003), 3, 4},
                       {-30, 2, 30}};
    for (const Cas& k : cas) {
        // Emptied each round, so that a to b has a single journey and the special one of an
        // earlier case cannot linger.
        Trajets->Vider();
        NouveauTrajet(a, b, k.Duree);
        // Starting values that no case expects, so an output left unwritten shows up.
        uint8_t genre = 99;
        int32_t valeur = -1;
        Requetes->GetTrajetEnPlaces(a, b, genre, valeur);
        EXPECT_EQ(genre, k.Genre) << k.Duree;
        EXPECT_EQ(valeur, k.Valeur) << k.Duree;
        EXPECT_EQ(Requetes->ExisteTrajetSpecial(), k.Duree < 0) << k.Duree;
    }
    NouveauTrajet(c, a, 45);  // recorded from C to A only
    uint8_t genre = 99;
    int32_t valeur = -1;
    Requetes->GetTrajetEnPlaces(a, c, genre, valeur);
    EXPECT_EQ(genre, 0);
    EXPECT_EQ(valeur, 0);
}

TEST_F(RequetesSites, SitesOfACourseComeFromItsOwnSiteOrItsRooms) {
    const uint32_t nord = NouveauSite("Nord", 0x10), sud = NouveauSite("Sud", 0x20);
    const uint32_t sn = SalleSurSite("SN", nord), ss = SalleSurSite("SS", sud), sans = SalleSurSite("S0", 0);

    // Its own site: the rooms are not looked at.
    const uint32_t propre = NouveauCours(sud, SemainesRequetes(1, 10));
    Relier(propre, sn, SemainesRequetes(1, 10));
    uint32_t site = 0;
    bool avecSalles = true, conflit = true;
    std::vector<TypeCardinalDomaine> paires;
    Requetes->GetSitesDuCours(propre, SemainesRequetes(5, 20), 0, site, avecSalles, paires);
    EXPECT_EQ(site, sud);
    EXPECT_FALSE(avecSalles);
    ASSERT_EQ(paires.size(), 1u);
    EXPECT_EQ(paires[0].Numero, sud);
    // Weeks 5 to 20 are asked and the course holds 1 to 10: the overlap, 5 to 10, is returned.
    EXPECT_EQ(paires[0].Domaine, SemainesRequetes(5, 10));

    const uint32_t c = NouveauCours(0, SemainesRequetes(1, 10));
    Relier(c, sn, SemainesRequetes(1, 4));
    Relier(c, ss, SemainesRequetes(5, 10));
    Relier(c, sans, SemainesRequetes(9, 9));
    Requetes->GetSitesDuCoursAvecConflit(c, SemainesRequetes(3, 6), site, conflit, avecSalles, paires);
    EXPECT_EQ(site, 0u);
    EXPECT_TRUE(avecSalles);
    // Within weeks 3 to 6, sn covers 3 and 4, ss covers 5 and 6: two sites, but no week in common.
    EXPECT_FALSE(conflit);
    std::sort(paires.begin(), paires.end());
    // Each room's whole weeks; the room outside the weeks asked is not met.
    ASSERT_EQ(paires.size(), 2u);
    EXPECT_EQ(paires[0].Numero, nord);
    EXPECT_EQ(paires[0].Domaine, SemainesRequetes(1, 4));
    EXPECT_EQ(paires[1].Numero, sud);
    // Nord starts in week 1 and sud in week 5.
    EXPECT_EQ(Requetes->SiteDeLaPremiereSemaine(paires), nord);
    EXPECT_EQ(Requetes->GetCouleurSiteDuCours(c, 0, SemainesRequetes(3, 6), false), 0x10);
    EXPECT_EQ(Requetes->GetCouleurSiteDuCours(c, ss, SemainesRequetes(3, 6), true), 0x20);

    // Sud now also covers week 3, in which sn is at nord, so the question asked before meets a
    // conflict.
    Relier(c, SalleSurSite("SN2", sud), SemainesRequetes(2, 3));
    Requetes->GetSitesDuCoursAvecConflit(c, SemainesRequetes(3, 6), site, conflit, avecSalles, paires);
    EXPECT_TRUE(conflit);
    EXPECT_EQ(Requetes->GetCouleurSiteDuCours(c, 0, SemainesRequetes(3, 6), false), cCouleurSiteIndefini);
    TypeEnsembleCardinal numeros;
    Requetes->GetSitesPourSalle(c, sn, SemainesRequetes(3, 6), false, numeros);
    EXPECT_EQ(VecteurRs(numeros), (std::vector<uint32_t>{nord, sud}));
    Requetes->GetSitesPourSalle(propre, sn, SemainesRequetes(3, 6), true, numeros);
    EXPECT_EQ(VecteurRs(numeros), std::vector<uint32_t>{sud});
    // ss is already at the course's own site, so nothing is listed; sn, at nord, gave sud just
    // above.
    Requetes->GetSitesPourSalle(propre, ss, SemainesRequetes(3, 6), true, numeros);
    EXPECT_EQ(numeros.Count(), 0);

    TAssociationCardinalDomaine parSite;
    EXPECT_TRUE(Requetes->GetDomainesParSite(c, SemainesRequetes(3, 6), parSite, false));
    // Three rooms with a site meet these weeks, but ss and SN2 share sud, hence two keys.
    EXPECT_EQ(parSite.NombreCles(), 2);
    EXPECT_FALSE(Requetes->GetDomainesParSite(99999, cDomainePlein, parSite, false));
}

TEST_F(RequetesSites, ARoomInAGroupIsAtTheGroupsSite) {
    const uint32_t nord = NouveauSite("Nord", 1), sud = NouveauSite("Sud", 2);
    const uint32_t groupe = Modifier(SalleSurSite("Bloc", sud), [](TypeRessource& r) { r.NombreSalles = 2; });
    const uint32_t salle = SalleSurSite("S", nord);
    EXPECT_EQ(Requetes->SiteDeSalle(salle), nord);
    Lier(groupe, salle);
    // The room's record still says nord; the link to the group alone changes the answer.
    EXPECT_EQ(Requetes->SiteDeSalle(salle), sud);
    EXPECT_EQ(Requetes->SiteDeSalle(groupe), sud);
    EXPECT_EQ(Requetes->SiteDeSalle(Nouvelle(GRs::Classe, "C")), 0u);
    EXPECT_EQ(Requetes->SiteDeSalle(99999), 0u);
}

}  // namespace
}  // namespace orv
