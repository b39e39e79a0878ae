#pragma once

#include <cstring>
#include <memory>
#include <type_traits>

#include "foundation/types/Formatter.h"
#include "foundation/types/SerialisateursParametres.h"
#include "netforms/NetXiOV.h"
#include "persistance/NetXi.h"

namespace orv {

// The net records of a form whose record is a raw image, for one thread of a table read
// on several threads (TNetXi::CreerLotArticlesNet): each read where it lies, passed over
// by its size, unpacked into a net record of its own, and converted with references of
// its own, so that nothing of the form is written. The article's record takes the
// table's empty article first, as in the read one by one. AConvertir(references, net
// record, article, error) sets the article's fields.
template <class TNet, class TArticle, class TReferences, class TConvertir>
class TLotImageNet final : public TLotArticlesNet {
public:
    TLotImageNet(int32_t ATaille, std::unique_ptr<const TDepaquetageNet> ADepaquetage, const void* AVide,
                 TConvertir AConvertir)
        : FTaille(ATaille),
          FDepaquetage(std::move(ADepaquetage)),
          FVide(AVide),
          FConvertir(std::move(AConvertir)) {}
    bool Passer(TMemoryStream& AFlux) const override { return AFlux.Prendre(FTaille) != nullptr; }
    void Lire(IFormatter* AFormatter) override {
        const char* image = AFormatter->LireEnPlaceDirect(FTaille);
        if (!image) ErreurLecture();
        FDepaquetage->Depaqueter(reinterpret_cast<const uint8_t*>(image), &FNet);
    }
    void Convertir(void* ARecord, Ref<IResultat>& AErreur) override {
        std::memcpy(ARecord, FVide, sizeof(TArticle));
        FConvertir(FReferences, FNet, *static_cast<TArticle*>(ARecord), AErreur);
    }

private:
    int32_t FTaille;  // of the raw image
    std::unique_ptr<const TDepaquetageNet> FDepaquetage;
    const void* FVide;  // the table's empty article's record
    TConvertir FConvertir;
    TReferences FReferences;
    TNet FNet{};
};

// Those of form AForme, whose net record TNet is read as its raw image; nil where the
// form would not read it so.
template <class TNet, class TArticle, class TReferences, class TConvertir>
std::unique_ptr<TLotArticlesNet> LotImageNet(TNetXi& AForme, TConvertir AConvertir) {
    static_assert(std::is_trivially_copyable_v<TArticle>);
    ISerialisateurParametre* s = AForme.SerialisateurArticle();
    TXiClientServeur_* t = AForme.Table();
    if (AForme.GetOptionsArticle().AvecConversionNet || !dynamic_cast<TSerialisateurParametreRaw*>(s) ||
        s->Taille() != int32_t(TypeInfo<TNet>()->Taille32) || !t ||
        t->Description().TailleContenu != sizeof(TArticle))
        return nullptr;
    std::unique_ptr<const TDepaquetageNet> depaquetage = TDepaquetageNet::Construire(TypeInfo<TNet>());
    if (!depaquetage) return nullptr;
    return std::make_unique<TLotImageNet<TNet, TArticle, TReferences, TConvertir>>(
        s->Taille(), std::move(depaquetage), t->ContenuArticle(t->ArticleVide()), std::move(AConvertir));
}

// The net records of a current form read straight (a form over TNetXiLectureDirecte),
// for one thread of a table read on several threads: the form's read plan into a net
// record of its own, and its conversion, with references of its own, so that nothing of
// the form is written. AConvertir(references, net record, article, error) sets every
// field of the article and may take the record's texts.
template <class TNet, class TArticle, class TReferences, class TConvertir>
class TLotPlanNet final : public TLotArticlesNet {
public:
    TLotPlanNet(TCustomNetTable& AForme, std::shared_ptr<const TPlanLectureDirecte> APlan,
                TConvertir AConvertir)
        : FForme(AForme),
          FPlan(std::move(APlan)),
          FConteneur(AForme.CreerConteneurArticle(FGestionnaire, AForme.ClassName())),
          FConvertir(std::move(AConvertir)) {}
    ~TLotPlanNet() override { FForme.LibererConteneurArticle(FConteneur.get()); }
    bool Passer(TMemoryStream& AFlux) const override { return FPlan->Passer(AFlux); }
    void Lire(IFormatter* AFormatter) override { FPlan->Lire(AFormatter, &FNet, FConteneur.get()); }
    void Convertir(void* ARecord, Ref<IResultat>& AErreur) override {
        FConvertir(FReferences, FNet, *static_cast<TArticle*>(ARecord), AErreur);
    }

private:
    TCustomNetTable& FForme;
    std::shared_ptr<const TPlanLectureDirecte> FPlan;
    TGestionnaireConteneurs FGestionnaire;
    std::unique_ptr<TConteneurParametre> FConteneur;  // ends before FGestionnaire
    TConvertir FConvertir;
    TReferences FReferences;
    TNet FNet{};  // the record read last; each read sets every field
};

// Those of form AForme over net record TNet; nil where the form's read would not go
// straight into the typed record.
template <class TNet, class TArticle, class TReferences, class TConvertir>
std::unique_ptr<TLotArticlesNet> LotPlanNet(TCustomNetTable& AForme, TConvertir AConvertir) {
    if (AForme.GetOptionsArticle().AvecConversionNet) return nullptr;
    std::shared_ptr<const TPlanLectureDirecte> plan =
        TPlanLectureDirecte::Construire(AForme.SerialisateurArticle(), TypeInfo<TNet>());
    if (!plan) return nullptr;
    return std::make_unique<TLotPlanNet<TNet, TArticle, TReferences, TConvertir>>(AForme, std::move(plan),
                                                                                  std::move(AConvertir));
}

}  // namespace orv
