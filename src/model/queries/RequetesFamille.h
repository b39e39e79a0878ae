// Questions about sub-families, and the course-template queries, which keep their tables
// for the display texts and services to come.
#pragma once

#include <cstdint>

#include "model/planning/Famille.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/RelationFamille.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/BaseXi.h"

namespace orv {

class TRequetesFamille : public TRequetesXi {
    ORV_CLASSE(TRequetesFamille, TRequetesXi)
public:
    TRequetesFamille(TXiSousFamille* ASousFamilles, TXiRelationFamille* ARelationsFamille)
        : FSousFamilles(ASousFamilles), FRelationsFamille(ARelationsFamille) {}

    // The family of a sub-family; 0 when it is not a row.
    uint32_t GetFamilleDeSousFamille(uint32_t ASousFamille) const;

private:
    TXiSousFamille* FSousFamilles;
    TXiRelationFamille* FRelationsFamille;
};

class TRequetesModelesCours : public TRequetesXi {
    ORV_CLASSE(TRequetesModelesCours, TRequetesXi)
public:
    TRequetesModelesCours(TXiModeleCours* AModeles, TXiCopieGroupeUtilisateur* ACopiesGroupe,
                          TXiCopieUtilisateur* ACopiesUtilisateur, TXiProtectionModeleCours* AProtections)
        : FModeles(AModeles),
          FCopiesGroupe(ACopiesGroupe),
          FCopiesUtilisateur(ACopiesUtilisateur),
          FProtections(AProtections) {}

private:
    TXiModeleCours* FModeles;
    TXiCopieGroupeUtilisateur* FCopiesGroupe;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiProtectionModeleCours* FProtections;
};

}  // namespace orv
