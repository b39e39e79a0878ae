// The tiny generated planning with helpers to add the resources, links, partitions,
// students and memberships the resource and student query tests need; each test builds
// the few rows that show its case.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>

#include "foundation/types/TypeDomaine.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "support/GenerateurPlanning.h"

namespace orv::test {

inline TypeDomaine SemainesRequetes(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// The test framework builds a new fixture for each test, so rows added by one test are not seen by
// the next. Tables are looked up once in the constructor, and the helpers share those pointers.
struct FixtureRequetesRessources : ::testing::Test {
    FixtureRequetesRessources() : P(GenererPlanning(TDescriptionPlanning::Minuscule(), 0)) {
        B = P.Base.get();
        Ressources = B->ObjetRequis<TXiRessource>();
        Liens = B->ObjetRequis<TXiRelationRessources>();
        Partitions = B->ObjetRequis<TXiPartition>();
        Rangements = B->ObjetRequis<TXiRelationRessourcePartition>();
        LiensPartie = B->ObjetRequis<TXiLiensPartie>();
        Eleves = B->ObjetRequis<TXiEleve>();
        Membres = B->ObjetRequis<TXiRelationRessourceEleve>();
        Temps = B->ObjetRequis<TParametresTemps>();
    }

    uint32_t Nouvelle(TypeGenreRessource AGenre, const QString& ANom, TColor ACouleur = 0) {
        TypeRessource r;
        Ressources->InitialiserArticleDeGenre(r, AGenre);
        r.Nom = ANom;
        // The colour is written even when left out, so 0 replaces the one the genre's defaults
        // gave.
        r.Couleur = ACouleur;
        return Ressources->AjouterArticle(r);
    }
    // Reads the whole record, lets AChanger edit it and writes it back. AChanger must take its
    // argument by reference, or its edits are lost. The number is handed back so that the call can
    // wrap Nouvelle.
    uint32_t Modifier(uint32_t ARessource, auto AChanger) {
        TypeRessource r;
        Ressources->LireArticle(ARessource, r);
        AChanger(r);
        Ressources->ModifierArticle(ARessource, r);
        return ARessource;
    }
    // The whole first, the member second.
    uint32_t Lier(uint32_t ATout, uint32_t AMembre) {
        TypeRelationRessources l;
        Liens->InitialiserArticle(&l);
        // Both genres are read from the resources themselves, so the two must already be in the
        // table.
        l.GenreRessource1 = Ressources->GetGenre(ATout);
        l.NumeroRessource1 = ATout;
        l.GenreRessource2 = Ressources->GetGenre(AMembre);
        l.NumeroRessource2 = AMembre;
        return Liens->AjouterArticle(l);
    }
    // A part of the class, in a partition of that name (empty: the options' partition).
    uint32_t NouvellePartie(uint32_t AClasse, TypeGenreRessource AGenre, const QString& ANom,
                            const QString& APartition) {
        // Each call makes a new part, but the partition is shared: two calls with the same class
        // and partition name give two parts in one partition.
        const uint32_t partie = Nouvelle(AGenre, ANom);
        uint32_t partition = Partitions->ChercherPartition(AClasse, APartition);
        // Zero means that the class has no partition of that name yet, so one is created.
        if (!partition) {
            TypePartition p;
            p.Nom = APartition;
            p.NumeroClasse = AClasse;
            partition = Partitions->AjouterArticle(p);
        }
        TypeRelationRessourcePartition rp;
        rp.NumeroRessource = partie;
        rp.NumeroPartition = partition;
        Rangements->AjouterArticle(rp);
        // Being placed in a partition does not link the part to its class; that takes this
        // separate row, with the class as the whole.
        Lier(AClasse, partie);
        return partie;
    }
    // Writes one row with A first and adds none for the reverse order. B_ has its underscore
    // because B is the fixture's base.
    uint32_t LierParties(uint32_t A, uint32_t B_) {
        TypeLiensPartie l;
        l.NumeroRessource1 = A;
        l.NumeroRessource2 = B_;
        return LiensPartie->AjouterArticle(l);
    }
    uint32_t NouvelEleve(const QString& ANom, const QString& AEmail = {}) {
        TypeEleve e;
        Eleves->InitialiserArticle(&e);
        e.Nom = ANom;
        e.Email = AEmail;
        return Eleves->AjouterArticle(e);
    }
    uint32_t Inscrire(uint32_t AEleve, uint32_t ARessource, TDateTime AEntree = 0, TDateTime ASortie = 0) {
        TypeRelationRessourceEleve m;
        Membres->InitialiserArticle(&m);
        m.NumeroEleve = AEleve;
        m.NumeroRessource = ARessource;
        // The genre is taken from the resource, so the membership cannot disagree with it; the
        // resource must exist first.
        m.GenreRessource = Ressources->GetGenre(ARessource);
        // Dates left out are still written, as 0, over the table's defaults.
        m.DateEntree = AEntree;
        m.DateSortie = ASortie;
        return Membres->AjouterArticle(m);
    }

    // Keeps alive the base that B and the table pointers below refer to; they are borrowed and
    // must not be freed.
    TPlanningGenere P;
    TBaseXiOV* B = nullptr;
    TXiRessource* Ressources = nullptr;
    TXiRelationRessources* Liens = nullptr;
    TXiPartition* Partitions = nullptr;
    TXiRelationRessourcePartition* Rangements = nullptr;
    TXiLiensPartie* LiensPartie = nullptr;
    TXiEleve* Eleves = nullptr;
    TXiRelationRessourceEleve* Membres = nullptr;
    TParametresTemps* Temps = nullptr;
};

}  // namespace orv::test
