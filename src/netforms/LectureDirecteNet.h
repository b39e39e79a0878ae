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
// generic over it). Only the table's own article container is read this way: its
// readers convert it at once (a whole table, one article of an order) and never write
// it out as read. Any other container, such as a command's kept to be applied later,
// and a form the plan cannot read (raw images, read with a conversion of their own) go
// the general way, through the native form. Not for a form whose
// ApresConversionArticle reads the net record it is given.
template <class Base, class TArticle, class TNet>
class TNetXiLectureDirecte : public Base {
public:
    using Base::Base;

    void LireArticleFlux(IFormatter* AFormatter, TConteneurParametre* AConteneur) override {
        if (AConteneur != this->ConteneurArticle()) return Base::LireArticleFlux(AFormatter, AConteneur);
        FNetLu = false;
        const TPlanLectureDirecte* plan = PlanLecture();
        if (!plan) return Base::LireArticleFlux(AFormatter, AConteneur);
        try {
            plan->Lire(AFormatter, &FNet, AConteneur);
        } catch (const std::exception& e) {
            throw EExceptionLectureFichier(MessageDe(e));
        }
        FNetLu = true;
    }

    // While FNet holds the record read last into the own container, it stands for that
    // container's native form, which such a read leaves as it was.
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AMode) override {
        if (FNetLu && ANet == this->ConteneurArticle()->AdresseValeur()) {
            this->ConvertirNetEnArticle(FNet, *static_cast<TArticle*>(AArticle), AErreur, AMode);
            return;
        }
        Base::NetVersArticle(ANet, AArticle, AErreur, AMode);
    }
    void ArticleVersNet(const void* AArticle, void* ANet, Ref<IResultat>& AErreur, uint32_t ANumero,
                        bool AMode) override {
        if (ANet == this->ConteneurArticle()->AdresseValeur()) FNetLu = false;  // its own record again
        Base::ArticleVersNet(AArticle, ANet, AErreur, ANumero, AMode);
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
    bool FNetLu = false;  // FNet holds the own container's record
    std::shared_ptr<const TPlanLectureDirecte> FPlan;
    ISerialisateurParametre* FSerialisateurPlan = nullptr;
    bool FPlanFait = false;
};

}  // namespace orv
