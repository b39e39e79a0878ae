// Reading a planning table's net records straight into their typed form. A record read
// field by field goes from the stream into the typed net record the conversion works
// on, instead of into the serialiser's native form and then, field by field again,
// into a copy of it: one copy of every text less per article on a base load.
#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/types/Resultat.h"
#include "foundation/types/SerialisateursParametres.h"
#include "netforms/NetXiOV.h"

namespace orv {

// Where a form's conversion takes the fields of its net record TNet, asked for by member
// in the record's order: the typed record, or (TChampsImageNet) the raw image itself.
// One conversion over either serves the general path and the direct read alike.
template <class TNet>
class TChampsNet {
public:
    explicit TChampsNet(const TNet& ANet) : FNet(ANet) {}
    template <class T>
    T operator()(T TNet::*AChamp) {
        return FNet.*AChamp;
    }

private:
    const TNet& FNet;
};

// The fields of a packed net record read straight from its raw image, each from the
// bytes that follow the last one read: so the conversion asks for every field, in the
// record's order, those it drops included. Only for a record whose fields are all their
// storage as it stands (TDepaquetageNet::ChampsEnOctets), which makes each field's wire
// size its C++ size. Inlined, the offsets are known where the fields are read.
template <class TNet>
class TChampsImageNet {
public:
    explicit TChampsImageNet(const void* AImage) : FPosition(static_cast<const uint8_t*>(AImage)) {}
    template <class T>
    T operator()(T TNet::*) {
        static_assert(std::is_trivially_copyable_v<T>, "a field of a raw image is its bytes");
        T valeur;
        std::memcpy(&valeur, FPosition, sizeof valeur);
        FPosition += sizeof valeur;
        return valeur;
    }

private:
    const uint8_t* FPosition;  // the next field's bytes
};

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
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            throw EExceptionLectureFichier(MessageDe(e));
        }
        FNetLu = true;
    }

    // While FNet holds the record read last into the own container, it stands for that
    // container's native form, which such a read leaves as it was. Every reader converts
    // the record it read once, so the conversion may take FNet's texts (the next read sets
    // every field again).
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AMode) override {
        if (FNetLu && ANet == this->ConteneurArticle()->AdresseValeur()) {
            ConvertirNetLuEnArticle(FNet, *static_cast<TArticle*>(AArticle), AErreur, AMode);
            return;
        }
        Base::NetVersArticle(ANet, AArticle, AErreur, AMode);
    }
    void ArticleVersNet(const void* AArticle, void* ANet, Ref<IResultat>& AErreur, uint32_t ANumero,
                        bool AMode) override {
        if (ANet == this->ConteneurArticle()->AdresseValeur()) FNetLu = false;  // its own record again
        Base::ArticleVersNet(AArticle, ANet, AErreur, ANumero, AMode);
    }

protected:
    // The conversion of the record read straight, which the form may move its texts out
    // of rather than copy them; by default the usual conversion.
    virtual void ConvertirNetLuEnArticle(TNet& ANet, TArticle& AArticle, Ref<IResultat>& AErreur,
                                         bool AMode) {
        this->ConvertirNetEnArticle(ANet, AArticle, AErreur, AMode);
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
