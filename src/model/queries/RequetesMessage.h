// The message queries: they keep the tables of letter and SMS models, sent letters and
// their files for the message services to come.
#pragma once

#include "model/planning/FichierExterne.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "xi/BaseXi.h"

namespace orv {

class TRequetesMessage : public TRequetesXi {
    ORV_CLASSE(TRequetesMessage, TRequetesXi)
public:
    TRequetesMessage(TXiFichierExterne* AFichiersExternes, TXiLettreType* ALettresTypes,
                     TXiLettreEnvoyee* ALettresEnvoyees, TXiSMSType* ASMSTypes)
        : FFichiersExternes(AFichiersExternes),
          FLettresTypes(ALettresTypes),
          FLettresEnvoyees(ALettresEnvoyees),
          FSMSTypes(ASMSTypes) {}

private:
    TXiFichierExterne* FFichiersExternes;
    TXiLettreType* FLettresTypes;
    TXiLettreEnvoyee* FLettresEnvoyees;
    TXiSMSType* FSMSTypes;
};

}  // namespace orv
