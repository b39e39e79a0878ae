#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

#include "foundation/runtime/Extensions.h"
#include "model/interfaces/IServiceCours.h"
#include "model/schema/BaseXiOV.h"
#include "services/ResultatOperationTableau.h"
#include "support/PlanningServicesCours.h"
#include "support/RecensementServiceLocal.h"

namespace orv {
namespace {

// The course service of an empty base of its own: every method not overridden raises; the
// array methods below count their calls and fail the courses named in Echecs.
class TServiceCoursAppelsLocaux : public TObjetInterfacable, public virtual IServiceCours {
    ORV_INTERFACES(TObjetInterfacable, IServiceCours)
public:
    TServiceCoursAppelsLocaux()
        : TObjetInterfacable(false),
          Base(TBaseXi::Creer<TBaseXiOV>(0, nullptr, TSchemaBaseXiOV(TOrdreBaseXiOV{}))),
          FRecensement(std::make_unique<test::TRecensementServiceLocal<IServiceCours>>(*Base, this)) {}
    ~TServiceCoursAppelsLocaux() override { FRecensement.reset(); }

    Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ACours, TypeDomaine, bool, bool, bool, uint32_t,
                                    TypeOptionOperationTableau AOption) override {
        ++Appels;
        Ref<IEditionResultatOperationTableau> collecteur;
        CreerResultatSuppressionTableauPartielle(false, collecteur);
        return ExecuterOperationTableau(collecteur, nullptr, ACours, AOption, [&](uint32_t n) {
            if (Echecs.contains(n)) throw Exception(u"refusé"_qs);
        });
    }
    Ref<IResultat> CompacterTableau(const TCardinalDynArray& ACours, TCardinalDynArray& ADest,
                                    TypeOptionOperationTableau) override {
        ++Appels;
        ADest.clear();
        for (uint32_t n : ACours) ADest.append(n + 100);
        return {};
    }
    Ref<IResultat> ModifierDomainesTableau(const TCardinalDynArray& ACours,
                                           const TypeParamModifExistenceCours&, bool, uint32_t,
                                           TCardinalDynArray& ADest, TypeOptionOperationTableau) override {
        ++Appels;
        ADest = ACours;
        return {};
    }

    // Out of memory or a failure of the standard library when asked, a refusal otherwise.
    Ref<IResultat> Fractionner(uint32_t, TypeDomaine, int32_t, uint32_t&, uint32_t&) override {
        if (ManqueMemoire) throw std::bad_alloc();
        if (Panne) throw std::runtime_error("panne");
        throw Exception(u"refusé"_qs);
    }

    std::unique_ptr<TBaseXiOV> Base;
    int32_t Appels = 0;
    TCardinalDynArray Echecs;
    bool ManqueMemoire = false;
    bool Panne = false;

private:
    std::unique_ptr<test::TRecensementServiceLocal<IServiceCours>> FRecensement;
};

TEST(ServiceCoursAppelsLocaux, EveryCallSwallowsTheServicesRefusalAndAnswersItsFallback) {
    TServiceCoursAppelsLocaux service;  // raises for everything but the three above
    const TBaseXi* b = service.Base.get();
    const TypeDomaine d = cDomainePlein;
    uint32_t n = 7;
    int32_t nombre = 5;
    TCardinalDynArray dest{9};
    const std::vector<std::pair<const char*, std::function<bool()>>> cas = {
        {"CreerCoursMobile",
         [&] {
             return !CreerCoursMobileParService(b, 1, 2, {{3, d}}, false, d, 4, false, n);
         }},
        {"CreerCoursFixe",
         [&] {
             return !CreerCoursFixeParService(b, 1, 2, {{3, d}}, false, d, n) && n == 7;
         }},
        {"AffecterCursus", [&] { return !AffecterCursusParService(b, 4, 5); }},
        {"ModifierPonderation", [&] { return ModifierPonderationParService(b, 4, 1, d) == 4; }},
        {"ModifierTypologie", [&] { return ModifierTypologieParService(b, 4, 1, d) == 4; }},
        {"ModifierSite", [&] { return ModifierSiteParService(b, 4, 1, d) == 4; }},
        {"ModifierMemo", [&] { return ModifierMemoParService(b, 4, u"m"_qs, d) == 4; }},
        {"DepositionnerCours", [&] { return DepositionnerCoursParService(b, 4, false, d, 0) == 4; }},
        {"ModifierProtection",
         [&] { return !ModifierProtectionParService(b, 4, TypeProtectionAcces::AccesProtege, 1); }},
        {"MAJRelationsCoursPourPere", [&] { return MAJRelationsCoursPourPereParService(b, 4), true; }},
        {"DepositionnerCoursTableau",
         [&] {
             return DepositionnerCoursTableauParService(b, {4, 5}, false, d, 0, nombre) ==
                    TCardinalDynArray{4, 5};
         }},
        {"DeverrouillerCoursTableau", [&] { return !DeverrouillerCoursTableauParService(b, {4}, nombre); }},
        {"RemplacerRessources",
         [&] { return !RemplacerRessourcesParService(b, {4}, 1, {2}, d, false, dest); }},
        {"ModifierEffectif", [&] { return !ModifierEffectifParService(b, 4, 30); }},
        {"AjouterDisponibilite",
         [&] { return !AjouterDisponibiliteParService(b, 4, 0, 1, d, TypeGenreDisponibilite::GRVoeu); }},
        {"EnleverDisponibilite",
         [&] { return !EnleverDisponibiliteParService(b, 4, 0, 1, d, TypeGenreDisponibilite::GRVoeu); }},
        {"SupprimerDisponibilitesDuGenre",
         [&] { return !SupprimerDisponibilitesDuGenreParService(b, 4, TypeGenreDisponibilite::GRVoeu); }},
        {"Fractionner", [&] { return !FractionnerCoursParService(b, 4, d, 2, n, n) && n == 0; }},
        {"ModifierDomaineRessource",
         [&] {
             return ModifierDomaineRessourceParService(b, {4}, 1, TypeParamModifDomaineRessource{}) == 0;
         }},
        {"CreerRelationCours", [&] { return !CreerRelationCoursParService(b, 4, 1, d, n); }},
        {"ModifierRelationCours", [&] { return !ModifierRelationCoursParService(b, 4, d); }},
        {"SupprimerRelationCours", [&] { return !SupprimerRelationCoursParService(b, 4, true); }},
        {"SupprimerRelationCoursPourRessource",
         [&] { return !SupprimerRelationCoursPourRessourceParService(b, 4, 1); }},
        {"ModifierAppelOblig", [&] { return !ModifierAppelObligParService(b, 4, true); }},
    };
    for (const auto& [nom, appel] : cas) EXPECT_TRUE(appel()) << nom;
}

TEST(ServiceCoursAppelsLocaux, EveryFailureButRunningOutOfMemoryIsAnsweredWithTheFallback) {
    TServiceCoursAppelsLocaux service;
    const TBaseXi* b = service.Base.get();
    uint32_t dans = 7, hors = 7;
    EXPECT_FALSE(FractionnerCoursParService(b, 4, cDomainePlein, 2, dans, hors));  // the refusal
    service.Panne = true;  // not this system's Exception: still the fallback
    EXPECT_FALSE(FractionnerCoursParService(b, 4, cDomainePlein, 2, dans, hors));
    service.ManqueMemoire = true;
    EXPECT_THROW(FractionnerCoursParService(b, 4, cDomainePlein, 2, dans, hors), std::bad_alloc);
}

TEST(ServiceCoursAppelsLocaux, ArrayCallsCountAndSkipWhatTheyNeedNot) {
    TServiceCoursAppelsLocaux service;
    const TBaseXi* b = service.Base.get();
    int32_t enErreur = -1;
    service.Echecs = {12};
    EXPECT_FALSE(SupprimerCoursTableauParService(b, {11, 12, 13}, cDomainePlein, false, false, 0, enErreur));
    EXPECT_EQ(enErreur, 1);
    service.Echecs.clear();
    EXPECT_TRUE(SupprimerCoursParService(b, 11, cDomainePlein, false, false, 0));

    // A parameter that asks for nothing makes no call.
    service.Appels = 0;
    EXPECT_TRUE(ModifierDomainesCoursParService(b, {11}, TypeParamModifExistenceCours{}, false, 0).isEmpty());
    EXPECT_EQ(service.Appels, 0);
    TypeParamModifExistenceCours p;
    p.NouvNbSeances = 2;
    EXPECT_EQ(ModifierDomainesCoursParService(b, {11}, p, false, 0), TCardinalDynArray{11});

    // Compaction: none while suspended.
    service.Appels = 0;
    SuspendreCompactageCours();
    EXPECT_EQ(CompacterCours(b, 11), 11u);
    TCardinalDynArray compactes;
    CompacterCoursTableau(b, {11, 12}, compactes);
    EXPECT_EQ(compactes, (TCardinalDynArray{11, 12}));
    ReprendreCompactageCours();
    EXPECT_EQ(service.Appels, 0);
    EXPECT_EQ(CompacterCours(b, 11), 111u);
}

// A course service the process knows of is not a base's: only the base's list is asked.
TEST(ServiceCoursAppelsLocaux, OnlyTheBasesOwnListOfServicesIsAsked) {
    TServiceCoursAppelsLocaux service;
    TSingletonDictionnaireExtensions::AjouterExtension(IServiceCours::IID,
                                                       static_cast<IServiceCours*>(&service));
    const auto autre = TBaseXi::Creer<TBaseXiOV>(0, nullptr, TSchemaBaseXiOV(TOrdreBaseXiOV{}));
    EXPECT_FALSE(GetServiceCours(autre.get()));
    EXPECT_FALSE(GetServiceCours(nullptr));
    EXPECT_EQ(CompacterCours(autre.get(), 11), 11u);
    EXPECT_EQ(service.Appels, 0);
    EXPECT_EQ(GetServiceCours(service.Base.get()).get(), static_cast<IServiceCours*>(&service));
    EXPECT_EQ(CompacterCours(service.Base.get(), 11), 111u);
    TSingletonDictionnaireExtensions::SupprimerExtension(IServiceCours::IID);
}

// Through the registry of a generated planning: the batch event is told, then the parents compacted.
TEST(ServiceCoursAppelsLocaux, CreationAndBatchCompactionReachTheBasesService) {
    test::TPlanningServicesCours s;
    uint32_t n = 0;
    EXPECT_TRUE(CreerCoursFixeParService(&s.Base(), s.P.Matieres.at(0), 2,
                                         {{s.P.Professeurs.at(0), cDomainePlein}}, false, cDomainePlein, n));
    EXPECT_NE(n, 0u);
    uint32_t relation = 0;
    EXPECT_TRUE(CreerRelationCoursParService(&s.Base(), n, s.P.Salles.at(0), cDomainePlein, relation));
    EXPECT_TRUE(SupprimerRelationCoursParService(&s.Base(), relation, false));
    EXPECT_FALSE(SupprimerRelationCoursParService(&s.Base(), relation, false));

    int32_t dits = 0;
    struct TCompteur {
        int32_t* Dits;
        void Dire() { ++*Dits; }
    } compteur{&dits};
    GetEvenementBatchCours(s.Base()).Add(TEvenementBatchCours(&compteur, &TCompteur::Dire));
    CompacterTousLesCoursPeres(&s.Base());
    EXPECT_EQ(dits, 1);
}

}  // namespace
}  // namespace orv
