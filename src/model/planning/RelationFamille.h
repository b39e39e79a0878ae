// The classification of elements of every kind in sub-families: one row per element put
// in a sub-family of a family. The element's number designates an article of the table
// of its genre (subjects, resources, students, curricula, modules or courses), through
// the base's genre map; the row does not check that the sub-family belongs to the family
// nor that the family classifies that genre.
#pragma once

#include <cstdint>
#include <vector>

#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TXiCours;
class TXiCursus;
class TXiEleve;
class TXiModule;
class TXiRessource;

struct TypeRelationFamille {
    uint32_t Ident = 0;
    uint32_t NumeroElement = 0;  // in the table of GenreFamille
    TypeGenreFamilles GenreFamille = TypeGenreFamilles::GF_Matieres;
    uint32_t NumeroFamille = 0;
    uint32_t NumeroSousFamille = 0;  // a sub-family of that family
};
ORV_RECORD(TypeRelationFamille, ORV_CHAMP(Ident), ORV_CHAMP(NumeroElement), ORV_CHAMP(GenreFamille),
           ORV_CHAMP(NumeroFamille), ORV_CHAMP(NumeroSousFamille));
ORV_REFERENCES(TypeRelationFamille,
               ORV_VERS_SELON(NumeroElement, TXiCours, TXiCursus, TXiEleve, TXiMatiere, TXiModule,
                              TXiRessource),
               ORV_VERS(NumeroFamille, TXiFamille), ORV_VERS(NumeroSousFamille, TXiSousFamille));

class TXiRelationFamille_Base : public TXiClientServeur<TypeRelationFamille> {
    ORV_CLASSE(TXiRelationFamille_Base, TXiClientServeur<TypeRelationFamille>)
public:
    using R = TypeRelationFamille;
    using TCleElementFamilleGenreSousFamille = TCle<Champ<&R::NumeroElement>, Champ<&R::NumeroFamille>,
                                                    Champ<&R::GenreFamille>, Champ<&R::NumeroSousFamille>>;
    using TCleFamilleGenreSousFamille =
        TCle<Champ<&R::NumeroFamille>, Champ<&R::GenreFamille>, Champ<&R::NumeroSousFamille>>;
    using TCleFamilleGenreElement =
        TCle<Champ<&R::NumeroFamille>, Champ<&R::GenreFamille>, Champ<&R::NumeroElement>>;
    using TCleFamilleSousFamille = TCle<Champ<&R::NumeroFamille>, Champ<&R::NumeroSousFamille>>;
    using TCleElementGenre = TCle<Champ<&R::NumeroElement>, Champ<&R::GenreFamille>>;
    using TCleSousFamille = TCle<Champ<&R::NumeroSousFamille>>;

    // The tables of the elements are reached through the base's genre map; the base passes
    // them all the same, in its fixed order.
    TXiRelationFamille_Base(TXiCours* ACours, TXiCursus* ACursus, TXiEleve* AEleves, TXiFamille* AFamilles,
                            TXiMatiere* AMatieres, TXiModule* AModules, TXiRessource* ARessources,
                            TXiSousFamille* ASousFamilles);
    void DeclarerReferences() override;

protected:
    TXiFamille* FFamilles;
    TXiSousFamille* FSousFamilles;
    TIndexComparaison<R, TCleElementFamilleGenreSousFamille>* FCleElementFamilleGenreSousFamille;  // unique
    TIndexComparaison<R, TCleFamilleGenreSousFamille>* FCleFamilleGenreSousFamille;
    TIndexComparaison<R, TCleFamilleGenreElement>* FCleFamilleGenreElement;
    TIndexComparaison<R, TCleFamilleSousFamille>* FCleFamilleSousFamille;
    TIndexComparaison<R, TCleElementGenre>* FCleElementGenre;
    TIndexComparaison<R, TCleSousFamille>* FCleSousFamille;
};

class TXiRelationFamille : public TXiRelationFamille_Base {
    ORV_CLASSE(TXiRelationFamille, TXiRelationFamille_Base)
public:
    ~TXiRelationFamille() override;
    using TXiRelationFamille_Base::TXiRelationFamille_Base;

    // Lists of rows, in the order of the key walked (equal keys by ascending number).
    // The element's rows, by ascending number.
    std::vector<uint32_t> ListerRelationsDElement(uint32_t AElement, TypeGenreFamilles AGenre);
    // The family's rows, by sub-family.
    std::vector<uint32_t> RelationsDeFamille(uint32_t AFamille);
    std::vector<uint32_t> RelationsDeSousFamille(uint32_t ASousFamille);
    // The family's rows of elements of that genre, by element.
    std::vector<uint32_t> RelationsDeFamilleParGenre(uint32_t AFamille, TypeGenreFamilles AGenre);
    std::vector<uint32_t> RelationsDeFamilleEtElement(uint32_t AFamille, uint32_t AElement,
                                                      TypeGenreFamilles AGenre);
    // The sub-families the element is in, each once, in the order of its rows.
    std::vector<uint32_t> SousFamillesDElement(uint32_t AElement, TypeGenreFamilles AGenre);
    // The same within family AFamille.
    std::vector<uint32_t> SousFamillesDElementDansFamille(uint32_t AFamille, uint32_t AElement,
                                                          TypeGenreFamilles AGenre);
};

}  // namespace orv
