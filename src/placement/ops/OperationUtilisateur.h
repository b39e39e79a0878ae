// User operations on courses: the label of each kind, the marker that records the running
// operation on the course table for its whole duration (so that the courses it changes are
// stamped with their author), and the two parameter records of course changes that the
// course service receives from clients.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/ParametresServiceCours.h"
#include "model/planning/Cours.h"

namespace orv {

// Holding a reference means a course operation is running; it has no operation of its own.
struct INotifieurDebutFinOperationCours : virtual IInterface {
    ORV_INTERFACE_ID("{E169C631-1A9B-4E7B-BAE5-E05E3F8DB8D4}");
};

// Asks the course table to record the operation when made and clears it when freed, but
// only if its own request was the one accepted: a nested operation leaves the outer one.
class TNotifieurDebutFinOperationCours : public TObjetInterfacable,
                                         public virtual INotifieurDebutFinOperationCours {
    ORV_INTERFACES(TObjetInterfacable, INotifieurDebutFinOperationCours)
public:
    TNotifieurDebutFinOperationCours(TypeOperationUtilisateur ATypeOperation, TXiCours* AXiCours,
                                     uint32_t ANumeroModifiant, TypeGenreModifiant AGenreDernierModifiant);
    ~TNotifieurDebutFinOperationCours() override;

    bool Enregistre() const { return FEnregistre; }
    TypeOperationUtilisateur TypeOperation() const { return FTypeOperation; }

private:
    bool FEnregistre = false;  // this marker's request was the one the table accepted
    TXiCours* FXiCours;
    TypeOperationUtilisateur FTypeOperation;
};

class TOperationUtilisateur : public TClasseNonInstanciable {
public:
    // The kind's label; the text "Traitement inconnu (%x)", as it stands, for the unnamed
    // kinds and any value outside the enumeration.
    static QString IntituleOperation(TypeOperationUtilisateur ATypeOperation);
    // A new marker for the course table; the caller keeps it for the operation's duration.
    static Ref<INotifieurDebutFinOperationCours> SetOperation(TypeOperationUtilisateur ATypeOperation,
                                                              TXiCours* AXiCours, uint32_t ANumeroModifiant,
                                                              TypeGenreModifiant AGenreDernierModifiant);
};

}  // namespace orv
