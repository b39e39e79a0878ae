// The generator's tiny planning with makers of the rows the course queries read: courses
// of chosen weeks and places, their resources, parent links, memberships, protections and
// cancellations. Header only, over orv_model and orv_test_generateur.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "support/FabriqueRessources.h"
#include "support/GenerateurPlanning.h"

namespace orv::test {

inline TypeDomaine SemainesRC(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// The resource takes part in the course on the weeks.
inline uint32_t AjouterRelationCours(TBaseXiOV& ABase, uint32_t ACours, uint32_t ARessource,
                                     TypeGenreRessource AGenre, TypeDomaine ASemaines) {
    auto* relations = ABase.ObjetRequis<TXiRelationCours>();
    TypeRelationCours r;
    relations->InitialiserArticle(&r);
    r.NumeroCours = ACours;
    r.NumeroRessource = ARessource;
    r.Genre = AGenre;
    r.DomaineRelation = ASemaines;
    return relations->AjouterArticle(r);
}

// A fixed course placed (Pose) at APlace over the weeks, one place long, taking the resource
// ATimes times (a room group's rooms), in any base (a served one too).
inline uint32_t AjouterCoursPlace(TBaseXiOV& ABase, int32_t APlace, TypeDomaine ASemaines,
                                  uint32_t ARessource, TypeGenreRessource AGenre, int AFois = 1) {
    auto* cours = ABase.ObjetRequis<TXiCours>();
    TypeCours c;
    cours->InitialiserArticle(&c);
    c.Duree = 1;
    c.Etat = Pose;
    c.Place = APlace;
    c.DomaineCours = c.DomainePotentiel = ASemaines;
    c.NombreSemaines = ASemaines.NombreSemaines();
    const uint32_t n = cours->AjouterArticle(c);
    for (int i = 0; i < AFois; ++i) AjouterRelationCours(ABase, n, ARessource, AGenre, ASemaines);
    return n;
}

// The same, of a teacher of its own named ANomProfesseur.
inline uint32_t AjouterCoursPlaceDeProfesseur(TBaseXiOV& ABase, int32_t APlace, TypeDomaine ASemaines,
                                              const QString& ANomProfesseur) {
    const uint32_t prof =
        AjouterRessource(ABase.ObjetRequis<TXiRessource>(), TypeGenreRessource::Professeur, ANomProfesseur);
    return AjouterCoursPlace(ABase, APlace, ASemaines, prof, TypeGenreRessource::Professeur);
}

struct TPlanningRequetesCours {
    TPlanningGenere P = GenererPlanning(TDescriptionPlanning::Minuscule());
    TBaseXiOV& B = *P.Base;
    TXiCours* Cours = B.ObjetRequis<TXiCours>();
    TXiRelationCours* Relations = B.ObjetRequis<TXiRelationCours>();
    TXiRelationParenteCours* Parentes = B.ObjetRequis<TXiRelationParenteCours>();
    TXiRessource* Ressources = B.ObjetRequis<TXiRessource>();
    TXiEleve* Eleves = B.ObjetRequis<TXiEleve>();
    TXiRelationRessourceEleve* Membres = B.ObjetRequis<TXiRelationRessourceEleve>();
    TParametresTemps* Temps = B.ObjetRequis<TParametresTemps>();

    // A course with the table's defaults, unplaced, then what AModifier says.
    uint32_t NouveauCours(const std::function<void(TypeCours&)>& AModifier = {}) {
        TypeCours c;
        Cours->InitialiserArticle(&c);
        if (AModifier) AModifier(c);
        return Cours->AjouterArticle(c);
    }
    // Placed (Pose) at APlace over the weeks.
    uint32_t CoursPlace(int32_t APlace, TypeDomaine ASemaines,
                        const std::function<void(TypeCours&)>& AModifier = {}) {
        return NouveauCours([&](TypeCours& c) {
            c.Etat = Pose;
            c.Place = APlace;
            c.DomaineCours = ASemaines;
            c.DomainePotentiel = ASemaines;
            c.NombreSemaines = ASemaines.NombreSemaines();
            if (AModifier) AModifier(c);
        });
    }
    void Modifier(uint32_t ACours, const std::function<void(TypeCours&)>& AModifier) {
        TypeCours c;
        Cours->LireArticle(ACours, c);
        AModifier(c);
        Cours->ModifierArticle(ACours, c);
    }
    uint32_t Relier(uint32_t ACours, uint32_t ARessource, TypeDomaine ASemaines) {
        TypeRelationCours r;
        Relations->InitialiserArticle(&r);
        r.NumeroCours = ACours;
        r.NumeroRessource = ARessource;
        r.Genre = Ressources->GetGenre(ARessource);
        r.DomaineRelation = ASemaines;
        return Relations->AjouterArticle(r);
    }
    // Makes the course a child of the parent (both marked so).
    void Lier(uint32_t APere, uint32_t AFils) {
        Modifier(APere, [](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursPere; });
        Modifier(AFils, [](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursFils; });
        TypeRelationParenteCours l;
        Parentes->InitialiserArticle(&l);
        l.NumeroCoursPere = APere;
        l.NumeroCoursFils = AFils;
        Parentes->AjouterArticle(l);
    }
    uint32_t Ressource(TypeGenreRessource AGenre, const QString& ANom) {
        return AjouterRessource(Ressources, AGenre, ANom);
    }
    uint32_t Eleve(const QString& ANom) { return AjouterEleve(Eleves, ANom); }
    uint32_t Membre(uint32_t AEleve, uint32_t ARessource, TDateTime AEntree = 0, TDateTime ASortie = 0) {
        TypeRelationRessourceEleve r;
        Membres->InitialiserArticle(&r);
        r.NumeroEleve = AEleve;
        r.NumeroRessource = ARessource;
        r.GenreRessource = Ressources->GetGenre(ARessource);
        r.DateEntree = AEntree;
        r.DateSortie = ASortie;
        return Membres->AjouterArticle(r);
    }
    // Day ADay (0 = the first day) of week ASemaine (from 1).
    TDateTime Date(int ASemaine, int AJour) const {
        return Temps->PremiereDate() + 7 * (ASemaine - 1) + AJour;
    }
    // The first place of the grid day of that rank.
    int32_t PlaceDuJour(int32_t ARang) const { return ARang * Temps->PlacesParJour(); }
};

}  // namespace orv::test
