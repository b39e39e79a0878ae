// Meta-constraints of the kinds whose unit has not landed yet: each generates nothing, as
// a kind that does not apply. A kind's unit removes its accessor from here when it lands.
#include "placement/constraints/FamillesContraintes.h"

namespace orv {

namespace {
class TMetaContrainteAVenir : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval*) const override { return {}; }
};
}  // namespace

#define ORV_FAMILLE_A_VENIR(NOM)                  \
    TMetaContrainteClass NOM() {                  \
        static const TMetaContrainteAVenir cMeta; \
        return &cMeta;                            \
    }

ORV_FAMILLE_A_VENIR(MetaContrainteIndispo)
ORV_FAMILLE_A_VENIR(MetaContrainteJourFerie)
ORV_FAMILLE_A_VENIR(MetaContrainteDemiPension)
ORV_FAMILLE_A_VENIR(MetaContrainteMaxHoraireSemaineMatiere)
ORV_FAMILLE_A_VENIR(MetaContrainteMaxHoraireJourMatiere)
ORV_FAMILLE_A_VENIR(MetaContrainteIncompatibiliteMatiere)
ORV_FAMILLE_A_VENIR(MetaContrainteMaxHoraireSemaineRessource)
ORV_FAMILLE_A_VENIR(MetaContrainteMaxHoraireJourRessource)
ORV_FAMILLE_A_VENIR(MetaContrainteSiteTrajet)
ORV_FAMILLE_A_VENIR(MetaContrainteSiteTrajetLong)
ORV_FAMILLE_A_VENIR(MetaContrainteSitePauses)
ORV_FAMILLE_A_VENIR(MetaContrainteSiteNbChangements)
ORV_FAMILLE_A_VENIR(MetaContrainteValeurPlace)
ORV_FAMILLE_A_VENIR(MetaContrainteSuperposerTD)
ORV_FAMILLE_A_VENIR(MetaContrainteMaxPresenceAnnuelle)
ORV_FAMILLE_A_VENIR(MetaContrainteDJT)
ORV_FAMILLE_A_VENIR(MetaContrainteEspacementCours)
ORV_FAMILLE_A_VENIR(MetaContrainteRecreation)

#undef ORV_FAMILLE_A_VENIR

}  // namespace orv
