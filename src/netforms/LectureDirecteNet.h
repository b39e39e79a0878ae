// Reading a planning table's net records straight into their typed form. A record read
// field by field goes from the stream into the typed net record the conversion works
// on, instead of into the serialiser's native form and then, field by field again,
// into a copy of it: one copy of every text less per article on a base load.
#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "foundation/types/Resultat.h"
#include "foundation/types/SerialisateursParametres.h"
#include "netforms/NetXiOV.h"

namespace orv {

// Base: a TNetXiConversions over TArticle and TNet (TNetXiOVType, or a form's own
// generic over it). Only the table's own article container is read this way: every
// reader of that container converts it at once (a whole table, one article of an
// order). Any other container, such as a command's kept to be applied later, and a
// form the plan cannot read (raw images, read with a conversion of their own) go
// the general way, through the native form. Not for a form whose
// ApresConversionArticle reads the net record it is given.
template <class Base, class TArticle, class TNet>
class TNetXiLectureDirecte : public Base {
public:
    using Base::Base;

    void LireArticleFlux(IFormatter* AFormatter, TConteneurParametre* AConteneur) override {
        FNetLu = false;
        const TPlanLectureDirecte* plan = AConteneur == this->ConteneurArticle() ? PlanLecture() : nullptr;
        if (!plan) return Base::LireArticleFlux(AFormatter, AConteneur);
        try {
            plan->Lire(AFormatter, &FNet, AConteneur);
        } catch (const std::exception& e) {
            throw EExceptionLectureFichier(MessageDe(e));
        }
        FNetLu = true;
    }

    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AMode) override {
        // The typed record read last stands for the own container's record until
        // converted once; the container's native form was left as it was.
        if (std::exchange(FNetLu, false) && ANet == this->ConteneurArticle()->AdresseValeur()) {
            this->ConvertirNetEnArticle(FNet, *static_cast<TArticle*>(AArticle), AErreur, AMode);
            return;
        }
        Base::NetVersArticle(ANet, AArticle, AErreur, AMode);
    }

private:
    const TPlanLectureDirecte* PlanLecture() {
        if (this->GetOptionsArticle().AvecConversionNet) return nullptr;
        ISerialisateurParametre* s = this->SerialisateurArticle();
        if (!FPlanFait || s != FSerialisateurPlan) {
            FPlan = TPlanLectureDirecte::Construire(s, TypeInfo<TNet>());
            FSerialisateurPlan = s;
            FPlanFait = true;
        }
        return FPlan.get();
    }

    TNet FNet{};          // the record read last; each read sets every field
    bool FNetLu = false;  // FNet holds the own container's record, not yet converted
    std::shared_ptr<const TPlanLectureDirecte> FPlan;
    ISerialisateurParametre* FSerialisateurPlan = nullptr;
    bool FPlanFait = false;
};

}  // namespace orv
