// Questions about curricula and modules: the subjects a student's curriculum brings, which
// optional subject bears a label, and whether a subject or a label is taught in given
// curricula or in their modules.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "model/planning/Cursus.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/RessourceCursus.h"
#include "xi/BaseXi.h"

namespace orv {

class TRequetesCursus : public TRequetesXi {
    ORV_CLASSE(TRequetesCursus, TRequetesXi)
public:
    TRequetesCursus(TXiCursus* ACursus, TXiModule* AModules, TXiRelationCursusModule* ARelationsCursusModule,
                    TXiMatiereCursus* AMatieresCursus, TXiApportCursus* AApports,
                    TXiPersonnalisationCursus* APersonnalisations, TXiRessourceCursus* ARessourcesCursus,
                    TXiLibelleMatiereCursus* ALibelles)
        : FCursus(ACursus),
          FModules(AModules),
          FRelationsCursusModule(ARelationsCursusModule),
          FMatieresCursus(AMatieresCursus),
          FApports(AApports),
          FPersonnalisations(APersonnalisations),
          FRessourcesCursus(ARessourcesCursus),
          FLibelles(ALibelles) {}

    // The subject entries of the record's curriculum and of each of its modules; empty
    // when the resource-curriculum record is not a row.
    void GetMatieresCursusDeRessourceCursus(uint32_t ARessourceCursus, TypeEnsembleCardinal& AMatieres);
    // The label of the first optional subject entry of the element (in key order) whose
    // label's text is ALibelle, case ignored; 0 when none.
    uint32_t GetLibelleAuChoixDeElement(uint32_t AElement, TypeGenreApport AGenre, const QString& ALibelle);
    // The element of the first subject entry bearing that label; 0 when none does.
    // Raises EExceptionArticleInexistant when the label's entry cannot be read.
    uint32_t GetElementDuLibelle(uint32_t ALibelle);
    // Subject AMatiere is taught in one of the curricula, else in one of their modules.
    bool MatiereDansCursus(uint32_t AMatiere, const TCardinalDynArray& ACursus);
    // A subject entry of the curricula, or of their modules, bears a label of that text.
    bool LibelleUtiliseDansCursus(const QString& ALibelle, const TCardinalDynArray& ACursus);
    // A subject entry of the module bears a label of that text.
    bool LibelleUtiliseDansModule(const QString& ALibelle, uint32_t AModule);

private:
    // The modules of the curricula in their order, a module met twice kept twice.
    std::vector<uint32_t> ModulesDesCursus(const TCardinalDynArray& ACursus);
    // An entry of the element that can be read bears one of the labels.
    bool LibelleDansElement(uint32_t AElement, TypeGenreApport AGenre,
                            const std::vector<uint32_t>& ALibelles);

    TXiCursus* FCursus;
    TXiModule* FModules;
    TXiRelationCursusModule* FRelationsCursusModule;
    TXiMatiereCursus* FMatieresCursus;
    TXiApportCursus* FApports;
    TXiPersonnalisationCursus* FPersonnalisations;
    TXiRessourceCursus* FRessourcesCursus;
    TXiLibelleMatiereCursus* FLibelles;
};

}  // namespace orv
