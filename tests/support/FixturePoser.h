// The placement fixture with what walking and placing need beyond it: links between
// resources, parts of classes and their links, parent and child courses, and short reads
// of a course. Each test builds the few rows that show its case.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>

#include "model/planning/Cours.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "support/FixturePlacement.h"

namespace orv::test {

struct FixturePoser : ::testing::Test {
    FixturePoser() : B(&F.Base()) {
        CoursT = B->ObjetRequis<TXiCours>();
        Ressources = B->ObjetRequis<TXiRessource>();
        Liens = B->ObjetRequis<TXiRelationRessources>();
        Parente = B->ObjetRequis<TXiRelationParenteCours>();
        RelationsCours = B->ObjetRequis<TXiRelationCours>();
    }

    static TypeDomaine S(int ADebut, int AFin) { return TFixturePlacement::Semaines(ADebut, AFin); }

    // The whole first, the member second.
    uint32_t Lier(uint32_t ATout, uint32_t AMembre) {
        TypeRelationRessources l;
        Liens->InitialiserArticle(&l);
        l.GenreRessource1 = Ressources->GetGenre(ATout);
        l.NumeroRessource1 = ATout;
        l.GenreRessource2 = Ressources->GetGenre(AMembre);
        l.NumeroRessource2 = AMembre;
        return Liens->AjouterArticle(l);
    }
    // A part of the class in the partition of that name.
    uint32_t Partie(uint32_t AClasse, TypeGenreRessource AGenre = TypeGenreRessource::TD,
                    const QString& APartition = QStringLiteral("P")) {
        auto* partitions = B->ObjetRequis<TXiPartition>();
        const uint32_t partie = F.Ressource(AGenre);
        uint32_t partition = partitions->ChercherPartition(AClasse, APartition);
        if (!partition) {
            TypePartition p;
            p.Nom = APartition;
            p.NumeroClasse = AClasse;
            partition = partitions->AjouterArticle(p);
        }
        TypeRelationRessourcePartition rp;
        rp.NumeroRessource = partie;
        rp.NumeroPartition = partition;
        B->ObjetRequis<TXiRelationRessourcePartition>()->AjouterArticle(rp);
        Lier(AClasse, partie);
        return partie;
    }
    uint32_t LierParties(uint32_t A, uint32_t B_) {
        TypeLiensPartie l;
        l.NumeroRessource1 = A;
        l.NumeroRessource2 = B_;
        return B->ObjetRequis<TXiLiensPartie>()->AjouterArticle(l);
    }
    // Makes APere a parent and AFils its child.
    uint32_t Filiation(uint32_t APere, uint32_t AFils) {
        Changer(APere, [](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursPere; });
        Changer(AFils, [](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursFils; });
        TypeRelationParenteCours r;
        r.NumeroCoursPere = APere;
        r.NumeroCoursFils = AFils;
        return Parente->AjouterArticle(r);
    }
    TypeCours Lire(uint32_t ACours) const {
        TypeCours c;
        CoursT->LireArticle(ACours, c);
        return c;
    }
    template <class Fn>
    void Changer(uint32_t ACours, Fn AChanger) {
        TypeCours c = Lire(ACours);
        AChanger(c);
        CoursT->ModifierArticle(ACours, c);
    }

    TFixturePlacement F;
    TBaseXiOV* B;
    TXiCours* CoursT = nullptr;
    TXiRessource* Ressources = nullptr;
    TXiRelationRessources* Liens = nullptr;
    TXiRelationParenteCours* Parente = nullptr;
    TXiRelationCours* RelationsCours = nullptr;
};

}  // namespace orv::test
