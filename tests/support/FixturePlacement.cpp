/*
 * Generates a planning emptied of its own resources and courses, then adds rows to it through the
 * base's tables. A new record takes its table's defaults, then the fields given here, and the
 * number AjouterArticle answers is what later calls take. Salle and CoursPlace add a plain row
 * first, then read it back and rewrite it. Relier reads both the course and the resource, so they
 * must exist before they are related.
 */
#include "support/FixturePlacement.h"

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"

namespace orv::test {

namespace {

TDescriptionPlanning DescriptionFixture(int32_t ANombreJours, int32_t APlacesParJour) {
    TDescriptionPlanning d = TDescriptionPlanning::Minuscule();
    d.Nom = QStringLiteral("Placement");
    d.Grille.Jours = ANombreJours;
    d.Grille.PlacesParJour = APlacesParJour;
    d.Grille.HeuresParJour = 1;
    TTaillesPlanning& t = d.Tailles;
    t.Professeurs = t.Classes = t.TD = t.Salles = t.GroupesSalles = 0;
    t.Eleves = t.ElevesGrandeClasse = t.TDGrandeClasse = 0;
    t.Cursus = t.Modules = t.Cours = 0;
    // One subject has to remain: the constructor takes the first of the list and each course
    // refers to it.
    t.Matieres = 1;
    d.Occupation = {};
    return d;
}

// Gives the base's own object, not a copy, so a write through the reference changes the planning.
template <class T>
T& Requis(TBaseXiOV& ABase) {
    return *ABase.ObjetRequis<T>();
}

}  // namespace

TFixturePlacement::TFixturePlacement(int32_t ANombreJours, int32_t APlacesParJour)
    : FPlanning(GenererPlanning(DescriptionFixture(ANombreJours, APlacesParJour))),
      FNombreJours(ANombreJours),
      FPlacesParJour(APlacesParJour) {
    FMatiere = FPlanning.Matieres.at(0);
}

TParametresTemps& TFixturePlacement::Temps() const {
    return Requis<TParametresTemps>(Base());
}

TParametresDemiPension& TFixturePlacement::DemiPension() const {
    return Requis<TParametresDemiPension>(Base());
}

// The bounds are set before the activation, so the period is not switched on over the previous
// ones.
void TFixturePlacement::DemiPensionActive(int32_t ADebut, int32_t AFin) {
    TParametresDemiPension& dp = DemiPension();
    dp.SetDebut(ADebut);
    dp.SetFin(AFin);
    dp.SetActivation(true);
}

// Start and end are not written here; a test that needs other bounds sets them through
// DemiPensionActive.
void TFixturePlacement::DemiPensionInactive(int32_t APlaceDemiJournee) {
    TParametresDemiPension& dp = DemiPension();
    dp.SetActivation(false);
    dp.SetPlaceDemiJournee(APlaceDemiJournee);
}

uint32_t TFixturePlacement::Ressource(TypeGenreRessource AGenre) {
    auto& table = Requis<TXiRessource>(Base());
    TypeRessource r;
    table.InitialiserArticleDeGenre(r, AGenre);
    // One counter serves all the genres, so names and codes do not repeat: a teacher then a class
    // made first get the codes R1 and R2.
    ++FNombreRessources;
    r.Nom = QStringLiteral("%1 %2").arg(GenreRessourceEnTexte(AGenre)).arg(FNombreRessources);
    r.Code = QStringLiteral("R%1").arg(FNombreRessources);
    return table.AjouterArticle(r);
}

uint32_t TFixturePlacement::Salle(int32_t ANombreSalles) {
    const uint32_t n = Ressource(TypeGenreRessource::Salle);
    if (ANombreSalles > 1) {
        auto& table = Requis<TXiRessource>(Base());
        TypeRessource r;
        // The stored row is read back so that the change keeps the name, code and defaults already
        // written. A count of 1 or less skips this and leaves the table's default.
        table.LireArticle(n, r);
        r.NombreSalles = ANombreSalles;
        table.ModifierArticle(n, r);
    }
    return n;
}

uint32_t TFixturePlacement::Cours(int32_t ADuree, const TypeDomaine& ASemaines) {
    auto& table = Requis<TXiCours>(Base());
    TypeCours c;
    table.InitialiserArticle(&c);
    c.NumeroMatiere = FMatiere;
    c.Duree = ADuree;
    c.DomainePotentiel = ASemaines;
    c.DansDomaine = true;
    c.Etat = APoser;
    // An unplaced course pairs the state APoser with the undefined place. DomaineCours is left at
    // its default here, and CoursPlace fills it.
    c.Place = Temps().PlaceIndefinie();
    return table.AjouterArticle(c);
}

uint32_t TFixturePlacement::CoursPlace(int32_t ADuree, int32_t APlace, const TypeDomaine& ASemaines,
                                       TypeEtatCours AEtat) {
    auto& table = Requis<TXiCours>(Base());
    const uint32_t n = Cours(ADuree, ASemaines);
    TypeCours c;
    table.LireArticle(n, c);
    // APlace counts from the start of the week: with 20 places a day, Place(2, 3) is 2 * 20 + 3 =
    // 43.
    c.Place = APlace;
    c.Etat = AEtat;
    c.DomaineCours = ASemaines;
    // The count comes from the same weeks as DomaineCours, so the two fields agree.
    c.NombreSemaines = ASemaines.NombreSemaines();
    table.ModifierArticle(n, c);
    return n;
}

uint32_t TFixturePlacement::Relier(uint32_t ACours, uint32_t ARessource, const TypeDomaine& ASemaines) {
    TypeCours c;
    Requis<TXiCours>(Base()).LireArticle(ACours, c);
    TypeRessource r;
    Requis<TXiRessource>(Base()).LireArticle(ARessource, r);
    auto& relations = Requis<TXiRelationCours>(Base());
    TypeRelationCours rel;
    relations.InitialiserArticle(&rel);
    rel.NumeroCours = ACours;
    rel.NumeroRessource = ARessource;
    rel.Genre = r.Genre;
    // The fallback is the potential weeks, which an unplaced course has too. Weeks that are given
    // are stored as they are, without being cut to those of the course.
    rel.DomaineRelation = ASemaines.EstVide() ? c.DomainePotentiel : ASemaines;
    return relations.AjouterArticle(rel);
}

TypeDomaine TFixturePlacement::Semaines(int32_t ADebut, int32_t AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

}  // namespace orv::test
