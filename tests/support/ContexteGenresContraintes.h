// Evaluation contexts for the tests of the constraint kinds: a course of a placement fixture
// evaluated over some weeks, its evaluated resources by number, the cousins a test declares
// by hand (a course of the resource, placed where its record says), and the findings of a
// constraint at a coordinate as (symptom, weeks) pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/engine/ContexteEvalCours.h"
#include "placement/engine/DiagnosticPlaceCours.h"
#include "support/FixturePlacement.h"

namespace orv::test {

// The course evaluated over ASemaines with ADuree slots (0: its own duration).
inline std::unique_ptr<TContexteEvalCours> ContexteDuCours(TFixturePlacement& AFixture, uint32_t ACours,
                                                           const TypeDomaine& ASemaines = cDomainePlein,
                                                           int32_t ADuree = 0) {
    TypeCours c;
    AFixture.Base().ObjetRequis<TXiCours>()->LireArticle(ACours, c);
    auto* master =
        new TContexteMasterOV(AFixture.NombreJours(), AFixture.PlacesParJour(), ASemaines, &AFixture.Base());
    return std::make_unique<TContexteEvalCours>(master, ACours, ADuree ? ADuree : int32_t(c.Duree),
                                                TypeDomaine());
}

// The evaluated resource of that number; nil when the course has none.
inline TRessourceEvalueeOV* Evaluee(TContexteEval& AContexte, uint32_t ARessource) {
    for (TRessourceEvaluee* r : AContexte.FRessourcesEvaluees) {
        auto* ov = static_cast<TRessourceEvalueeOV*>(r);
        if (ov->FNumero == ARessource) return ov;
    }
    return nullptr;
}

// ACours as a cousin of the evaluated resource through its relation with ARessourceCousine
// (the evaluated resource itself when 0), over the relation's weeks within those evaluated.
inline TCousinageOV* DeclarerCousin(TContexteEvalCours& AContexte, TRessourceEvalueeOV* AEvaluee,
                                    uint32_t ACours, uint32_t ARessourceCousine = 0,
                                    TypeDependanceCousinage ADependance = TypeDependanceCousinage::cFixe) {
    TBaseXiOV* base = AContexte.Base();
    TypeCours c;
    base->ObjetRequis<TXiCours>()->LireArticle(ACours, c);
    const uint32_t ressource = ARessourceCousine ? ARessourceCousine : AEvaluee->FNumero;
    auto* relations = base->ObjetRequis<TXiRelationCours>();
    std::vector<uint32_t> liste;
    relations->ListerRelationsDuCours(ACours, liste);
    for (uint32_t n : liste) {
        TypeRelationCours rel;
        relations->LireArticle(n, rel);
        if (rel.NumeroRessource != ressource) continue;
        TypeDomaine semaines = rel.DomaineRelation * c.DomaineCours;
        if (ADependance == TypeDependanceCousinage::cFixe) semaines = semaines * AContexte.FDomaineEvalue;
        return AContexte.CreerCousinage(AEvaluee, AContexte.GetRessourceOV(ressource), n, ACours, semaines, c,
                                        ADependance);
    }
    return nullptr;
}

using TypeConstats = std::vector<std::pair<TypeSymptome, TypeDomaine>>;

// The findings of AContrainte at (AJour, AHoraire) over ASemaines.
inline TypeConstats Constats(TContrainte& AContrainte, int32_t AJour, TypeHoraire AHoraire,
                             const TypeDomaine& ASemaines = cDomainePlein) {
    TDiagnosticPlaceCours diag(ASemaines, false);
    AContrainte.CalculerDiagnostic(TypeCoordGrille::Creer(AJour, AHoraire), &diag);
    TypeConstats r;
    for (int32_t i = 0; i < diag.NbElements(); ++i)
        r.emplace_back(diag.Element(i).Symptome, diag.Element(i).Domaine);
    return r;
}

// The weeks of the findings of that symptom, together.
inline TypeDomaine SemainesDe(const TypeConstats& AConstats, TypeSymptome ASymptome) {
    TypeDomaine d;
    for (const auto& [s, semaines] : AConstats)
        if (s == ASymptome) d.AjouterDomaine(semaines);
    return d;
}

}  // namespace orv::test
