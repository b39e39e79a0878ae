/*
 * Checks the wrappers through which the program's own code calls the course service of a base, and
 * what they answer when the service is absent, refuses or fails. Most tests use a test service
 * that registers itself on an empty base and is steered by its public fields: which courses to
 * refuse, how to fail, and how many array calls arrived. Each wrapper has a fallback, such as
 * false, 0 or the course it was given. The fallback must stand for an absent service or a refusal,
 * while real failures must reach the caller. The last two tests use a generated planning instead,
 * to follow calls through to stored data.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/Extensions.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceCours.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "support/PlanningServicesCours.h"
#include "support/RecensementServiceLocal.h"

namespace orv {
namespace {

// A call on ABase (nil: on no base) for nobody in particular: what a wrapper is given by
// its caller; the stand-in service judges no rights.
TContexteAppel AppelSur(const TBaseXi* ABase) {
    // The context wants a base it may change, hence the cast; a null base stays null and stands
    // for a call on no base. The caller is user 0 with consultation rights.
    return {const_cast<TBaseXi*>(ABase), nullptr, TypeAppelant(0, AutoriseConsult), 0};
}

// The course service of an empty base of its own: every method not overridden raises
// ENotSupportedException; the array methods below count their calls and fail the courses
// named in Echecs.
class TServiceCoursAppelsLocaux : public TObjetInterfacable, public virtual IServiceCours {
    ORV_INTERFACES(TObjetInterfacable, IServiceCours)
public:
    // The base is built before the registration, which is given both the base and this object.
    TServiceCoursAppelsLocaux()
        : TObjetInterfacable(false),
          Base(TBaseXi::Creer<TBaseXiOV>(0, nullptr, TSchemaBaseXiOV(TOrdreBaseXiOV{}))),
          FRecensement(std::make_unique<test::TRecensementServiceLocal<IServiceCours>>(*Base, this)) {}
    // The registration is withdrawn first, while the object and its base are still whole.
    ~TServiceCoursAppelsLocaux() override { FRecensement.reset(); }

    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCours>& ACours, TypeDomaine, bool, bool, bool,
                                    TNumero<TXiMotifAnnulation>,
                                    TypeOptionOperationTableau AOption) override {
        ++Appels;
        Ref<IEditionResultatOperationTableau> collecteur;
        CreerResultatSuppressionTableauPartielle(false, collecteur);
        // Runs the ordinary array operation with a body that throws for the courses in Echecs, so
        // successes and errors are collected as they would be for a real deletion.
        return ExecuterOperationTableau(collecteur, nullptr, ACours, AOption, [&](uint32_t n) {
            if (Echecs.contains(n)) throw Exception(u"refusé"_qs);
        });
    }
    Ref<IResultat> CompacterTableau(const TTableauNumeros<TXiCours>& ACours, TTableauNumeros<TXiCours>& ADest,
                                    TypeOptionOperationTableau) override {
        ++Appels;
        ADest.clear();
        // The shift by 100 makes a compacted course easy to tell from the one given: 11 becomes
        // 111, while a call that never arrived leaves 11.
        for (uint32_t n : ACours) ADest.append(n + 100);
        return {};
    }
    Ref<IResultat> ModifierDomainesTableau(const TTableauNumeros<TXiCours>& ACours,
                                           const TypeParamModifExistenceCours&, bool,
                                           TNumero<TXiMotifAnnulation>, TTableauNumeros<TXiCours>& ADest,
                                           TypeOptionOperationTableau) override {
        ++Appels;
        // Answers the courses it was given, with a null result for no error.
        ADest = ACours;
        return {};
    }

    // Fails as Echec says.
    Ref<IResultat> Fractionner(TNumero<TXiCours> ACours, TypeDomaine, int32_t, TNumero<TXiCours>&,
                               TNumero<TXiCours>&) override {
        // One way of failing for each value of Echec, so that a test can choose what the wrapper
        // meets.
        switch (Echec) {
            case TypeEchec::Refus:
                NouvelleErreur(u"refusé"_qs)->Lever();
                std::abort();  // not reached: GCC does not see a virtual call's [[noreturn]]
            case TypeEchec::ArticleAbsent:
                throw EExceptionArticleInexistant(nullptr, ACours);
            case TypeEchec::Exigence:
                // The tests split course 4, so this requirement is broken and raises the assertion
                // failure. Course 0 alone would pass it.
                ORV_REQUIRE(ACours == 0);
                return {};
            case TypeEchec::Panne:
                throw std::runtime_error("panne");
            case TypeEchec::ManqueMemoire:
                throw std::bad_alloc();
            case TypeEchec::NonOffert:
                // Fails as the methods that are not overridden do, by raising
                // ENotSupportedException.
                ServiceCoursNonOffert("Fractionner");
        }
        return {};
    }

    enum class TypeEchec { Refus, ArticleAbsent, Exigence, Panne, ManqueMemoire, NonOffert };
    std::unique_ptr<TBaseXiOV> Base;
    // Counts the calls of the three array methods. Fractionner does not add to it.
    int32_t Appels = 0;
    // Read only by SupprimerTableau; the courses named here are refused and the others succeed.
    TCardinalDynArray Echecs;
    // Read only by Fractionner.
    TypeEchec Echec = TypeEchec::Refus;

private:
    // Declared after Base, from which it is initialised.
    std::unique_ptr<test::TRecensementServiceLocal<IServiceCours>> FRecensement;
};

// Each call's fallback, answered when the base offers no course service; a method the
// service does not offer is a fault, which goes on to the caller.
TEST(ServiceCoursAppelsLocaux, EveryCallAnswersItsFallbackWithoutTheServiceAndLetsAFaultGoOn) {
    TServiceCoursAppelsLocaux service;  // raises for everything but the methods above
    // Without this, Fractionner would raise a refusal, which its wrapper answers with the
    // fallback, and the test needs a fault here.
    service.Echec = TServiceCoursAppelsLocaux::TypeEchec::NonOffert;
    // A base on which nobody registers a course service.
    const auto sansService = TBaseXi::Creer<TBaseXiOV>(0, nullptr, TSchemaBaseXiOV(TOrdreBaseXiOV{}));
    // The cases capture this variable by reference, so the same calls can be run first on the base
    // without a service and then on the one with it.
    const TBaseXi* b = nullptr;
    const TypeDomaine d = cDomainePlein;
    // Starts away from 0, so that a wrapper which leaves it alone can be told from one that clears
    // it.
    uint32_t n = 7;
    int32_t nombre = 5;
    TCardinalDynArray dest{9};
    // Each case returns true when the wrapper gave its fallback. The order matters: CreerCoursFixe
    // expects n to be still 7, and the later Fractionner case expects it to be set to 0.
    const std::vector<std::pair<const char*, std::function<bool()>>> cas = {
        {"CreerCoursMobile",
         [&] {
             return !CreerCoursMobileParService(AppelSur(b), 1, 2, {{3, d}}, false, d, 4, false, n);
         }},
        {"CreerCoursFixe",
         [&] {
             // The fallback is false, and the number passed by reference is left as it was.
             return !CreerCoursFixeParService(AppelSur(b), 1, 2, {{3, d}}, false, d, n) && n == 7;
         }},
        {"AffecterCursus", [&] { return !AffecterCursusParService(AppelSur(b), 4, 5); }},
        {"ModifierPonderation", [&] { return ModifierPonderationParService(AppelSur(b), 4, 1, d) == 4; }},
        {"ModifierTypologie", [&] { return ModifierTypologieParService(AppelSur(b), 4, 1, d) == 4; }},
        {"ModifierSite", [&] { return ModifierSiteParService(AppelSur(b), 4, 1, d) == 4; }},
        {"ModifierMemo", [&] { return ModifierMemoParService(AppelSur(b), 4, u"m"_qs, d) == 4; }},
        {"DepositionnerCours",
         [&] { return DepositionnerCoursParService(AppelSur(b), 4, false, d, 0) == 4; }},
        {"ModifierProtection",
         [&] { return !ModifierProtectionParService(AppelSur(b), 4, TypeProtectionAcces::AccesProtege, 1); }},
        {"MAJRelationsCoursPourPere",
         [&] { return MAJRelationsCoursPourPereParService(AppelSur(b), 4), true; }},
        {"DepositionnerCoursTableau",
         [&] {
             // The array call falls back on the very list it was given, just as the calls on one
             // course answer that course, so the caller can go on with the same numbers.
             return DepositionnerCoursTableauParService(AppelSur(b), {4, 5}, false, d, 0, nombre) ==
                    TCardinalDynArray{4, 5};
         }},
        {"DeverrouillerCoursTableau",
         [&] { return !DeverrouillerCoursTableauParService(AppelSur(b), {4}, nombre); }},
        {"RemplacerRessources",
         [&] { return !RemplacerRessourcesParService(AppelSur(b), {4}, 1, {2}, d, false, dest); }},
        {"ModifierEffectif", [&] { return !ModifierEffectifParService(AppelSur(b), 4, 30); }},
        {"AjouterDisponibilite",
         [&] {
             return !AjouterDisponibiliteParService(AppelSur(b), 4, 0, 1, d, TypeGenreDisponibilite::GRVoeu);
         }},
        {"EnleverDisponibilite",
         [&] {
             return !EnleverDisponibiliteParService(AppelSur(b), 4, 0, 1, d, TypeGenreDisponibilite::GRVoeu);
         }},
        {"SupprimerDisponibilitesDuGenre",
         [&] {
             return !SupprimerDisponibilitesDuGenreParService(AppelSur(b), 4, TypeGenreDisponibilite::GRVoeu);
         }},
        {"Fractionner", [&] { return !FractionnerCoursParService(AppelSur(b), 4, d, 2, n, n) && n == 0; }},
        {"ModifierDomaineRessource",
         [&] {
             // This wrapper answers a number, and 0 is its fallback.
             return ModifierDomaineRessourceParService(AppelSur(b), {4}, 1,
                                                       TypeParamModifDomaineRessource{}) == 0;
         }},
        {"CreerRelationCours", [&] { return !CreerRelationCoursParService(AppelSur(b), 4, 1, d, n); }},
        {"ModifierRelationCours", [&] { return !ModifierRelationCoursParService(AppelSur(b), 4, d); }},
        {"SupprimerRelationCours", [&] { return !SupprimerRelationCoursParService(AppelSur(b), 4, true); }},
        {"SupprimerRelationCoursPourRessource",
         [&] { return !SupprimerRelationCoursPourRessourceParService(AppelSur(b), 4, 1); }},
        {"ModifierAppelOblig", [&] { return !ModifierAppelObligParService(AppelSur(b), 4, true); }},
    };
    for (const auto& [nom, appel] : cas) {
        // First without a service, where the fallback is due; then with one that does not offer
        // the method, where the exception must come through.
        b = sansService.get();
        EXPECT_TRUE(appel()) << nom;
        b = service.Base.get();
        EXPECT_THROW(appel(), ENotSupportedException) << nom;
    }
}

// A local call answers its caller's fallback for the service's refusal, and for a missing
// row only where the caller reads it as nothing done (the course wrappers do); a broken
// requirement and every other failure go on, so that the client's call rolls back whole.
TEST(ServiceCoursAppelsLocaux, OnlyARefusalOrWhereAllowedAMissingRowIsAnsweredWithTheFallback) {
    using E = TServiceCoursAppelsLocaux::TypeEchec;
    TServiceCoursAppelsLocaux service;
    const TBaseXi* b = service.Base.get();
    // What answers: the course wrapper, then a local call that admits refusals alone.
    const auto parWrapper = [&] {
        // A split fills two course numbers; only the yes or no answer matters to this test.
        uint32_t dans = 7, hors = 7;
        return FractionnerCoursParService(AppelSur(b), 4, cDomainePlein, 2, dans, hors);
    };
    // Makes the same call without the wrapper. SurRefus limits the fallback, false here, to
    // refusals, so a missing row goes on to the caller.
    const auto refusSeul = [&] {
        return AppelerServiceLocal<IServiceCours, TypeRepliAppelLocal::SurRefus>(
            b->ProxiesServices(), AppelSur(b), false, [](IServiceCours& s) {
                TNumero<TXiCours> hors;
                TNumero<TXiCours> dans;
                s.Fractionner(4, cDomainePlein, 2, dans, hors);
                return true;
            });
    };
    // One failure of the service with what each of the two callers should do about it.
    struct Cas {
        const char* nom;
        E echec;
        bool repliWrapper, repliRefusSeul;  // false: the failure goes on
    };
    // The missing row is the one case where the two callers differ: the wrapper answers false, the
    // other lets the exception through. The last three go on from both.
    for (const Cas& c :
         {Cas{"refusal", E::Refus, true, true}, Cas{"missing row", E::ArticleAbsent, true, false},
          Cas{"broken requirement", E::Exigence, false, false},
          Cas{"standard library", E::Panne, false, false},
          Cas{"out of memory", E::ManqueMemoire, false, false}}) {
        SCOPED_TRACE(c.nom);
        service.Echec = c.echec;
        // Pairs each caller with its own expectation, so both are tried against the same failure.
        for (const auto& [appel, repli] : {std::pair{std::function<bool()>(parWrapper), c.repliWrapper},
                                           std::pair{std::function<bool()>(refusSeul), c.repliRefusSeul}}) {
            if (repli) {
                EXPECT_FALSE(appel());
                continue;
            }
            // No fallback is due here, so returning at all is a failure of the test. Each handler
            // then checks that the exception is the one this case raises; a type not listed below
            // would leave the test and fail it.
            try {
                appel();
                ADD_FAILURE() << "answered with the fallback";
            } catch (const ERefusService&) {
                ADD_FAILURE() << "a refusal went on";
            } catch (const EAssertionFailed&) {
                EXPECT_EQ(c.echec, E::Exigence);
            } catch (const EExceptionArticleInexistant&) {
                EXPECT_EQ(c.echec, E::ArticleAbsent);
            } catch (const std::bad_alloc&) {
                EXPECT_EQ(c.echec, E::ManqueMemoire);
            } catch (const std::runtime_error&) {
                EXPECT_EQ(c.echec, E::Panne);
            }
        }
    }
}

TEST(ServiceCoursAppelsLocaux, ArrayCallsCountAndSkipWhatTheyNeedNot) {
    TServiceCoursAppelsLocaux service;
    const TBaseXi* b = service.Base.get();
    // Starts at -1, so that the 1 expected below can only have been written by the call.
    int32_t enErreur = -1;
    service.Echecs = {12};
    // Of 11, 12 and 13 only 12 is refused: the answer is false and one course is counted in error.
    EXPECT_FALSE(
        SupprimerCoursTableauParService(AppelSur(b), {11, 12, 13}, cDomainePlein, false, false, 0, enErreur));
    EXPECT_EQ(enErreur, 1);
    service.Echecs.clear();
    // The service offers deletion for arrays only, so the wrapper for one course has to go through
    // the array method.
    EXPECT_TRUE(SupprimerCoursParService(AppelSur(b), 11, cDomainePlein, false, false, 0));

    // A parameter that asks for nothing makes no call.
    service.Appels = 0;
    // A parameter left at its defaults changes nothing. The answer is an empty list, not the list
    // of courses given.
    EXPECT_TRUE(ModifierDomainesCoursParService(AppelSur(b), {11}, TypeParamModifExistenceCours{}, false, 0)
                    .isEmpty());
    EXPECT_EQ(service.Appels, 0);
    TypeParamModifExistenceCours p;
    // One value to change is enough for the call to be made, and the answer now holds the course
    // the service reported.
    p.NouvNbSeances = 2;
    EXPECT_EQ(ModifierDomainesCoursParService(AppelSur(b), {11}, p, false, 0), TCardinalDynArray{11});

    // Compaction: none while suspended.
    service.Appels = 0;
    // The suspension is set on the base and not on a call, so it holds for the single and the
    // array form until it is lifted below.
    SuspendreCompactageCours(*service.Base);
    // While suspended the course answers for itself: 11, not the 111 the service would give.
    EXPECT_EQ(CompacterCours(AppelSur(b), 11), 11u);
    TCardinalDynArray compactes;
    CompacterCoursTableau(AppelSur(b), {11, 12}, compactes);
    // The output list is still filled, with the courses as given, so a caller can use it whether
    // or not compaction ran.
    EXPECT_EQ(compactes, (TCardinalDynArray{11, 12}));
    ReprendreCompactageCours(*service.Base);
    // Neither the suspended calls nor the resumption reached the service: what was held back is
    // not replayed.
    EXPECT_EQ(service.Appels, 0);
    // Compaction works again, and the service's shift gives 11 + 100.
    EXPECT_EQ(CompacterCours(AppelSur(b), 11), 111u);
}

// A course service the process knows of is not a base's: only the base's list is asked.
TEST(ServiceCoursAppelsLocaux, OnlyTheBasesOwnListOfServicesIsAsked) {
    TServiceCoursAppelsLocaux service;
    // The service is now known to the whole process, besides being registered on its own base.
    TSingletonDictionnaireExtensions::AjouterExtension(IServiceCours::IID,
                                                       static_cast<IServiceCours*>(&service));
    const auto autre = TBaseXi::Creer<TBaseXiOV>(0, nullptr, TSchemaBaseXiOV(TOrdreBaseXiOV{}));
    // The other base has no course service, and the one known to the process must not be found in
    // its place. A call on no base finds none either.
    EXPECT_FALSE(GetServiceCours(AppelSur(autre.get())));
    EXPECT_FALSE(GetServiceCours(AppelSur(nullptr)));
    // With no service the course is answered unchanged, and the counter below confirms that the
    // known service was not called.
    EXPECT_EQ(CompacterCours(AppelSur(autre.get()), 11), 11u);
    EXPECT_EQ(service.Appels, 0);
    EXPECT_EQ(GetServiceCours(AppelSur(service.Base.get())).get(), static_cast<IServiceCours*>(&service));
    EXPECT_EQ(CompacterCours(AppelSur(service.Base.get()), 11), 111u);
    // The dictionary serves the whole process while the service is local to this test, so the
    // entry must go before the service does.
    TSingletonDictionnaireExtensions::SupprimerExtension(IServiceCours::IID);
}

// The service judges the caller the wrapper is given, not the call under way on the base:
// a consultant's creation is refused while the base runs in the server's name.
TEST(ServiceCoursAppelsLocaux, TheServiceJudgesTheCallerTheWrapperIsGiven) {
    test::TPlanningServicesCours s;
    // Names the same base as the call under way, so only the caller's rights differ between the
    // two creations below.
    const TContexteAppel consultant{&s.Base(), nullptr, TypeAppelant(0, AutoriseConsult), 0};
    const auto creer = [&](const TContexteAppel& AAppel) {
        // Starts at 0, so a creation that is refused leaves 0 as the answer.
        uint32_t n = 0;
        CreerCoursFixeParService(AAppel, s.P.Matieres.at(0), 2, {{s.P.Professeurs.at(0), cDomainePlein}},
                                 false, cDomainePlein, n);
        return n;
    };
    // The refusal does not reach the test as an exception: the wrapper turns it into its fallback.
    EXPECT_EQ(creer(consultant), 0u);
    // The same creation in the context under way succeeds, which shows that the arguments were not
    // the cause of the refusal.
    EXPECT_NE(creer(ContexteEnCours()), 0u);
}

// Through the registry of a generated planning: the batch event is told, then the parents compacted.
TEST(ServiceCoursAppelsLocaux, CreationAndBatchCompactionReachTheBasesService) {
    test::TPlanningServicesCours s;
    uint32_t n = 0;
    // The wrapper's true answer and the number it writes are both checked, as the number is used
    // for the relation that follows.
    EXPECT_TRUE(CreerCoursFixeParService(ContexteEnCours(), s.P.Matieres.at(0), 2,
                                         {{s.P.Professeurs.at(0), cDomainePlein}}, false, cDomainePlein, n));
    EXPECT_NE(n, 0u);
    uint32_t relation = 0;
    EXPECT_TRUE(
        CreerRelationCoursParService(ContexteEnCours(), n, s.P.Salles.at(0), cDomainePlein, relation));
    EXPECT_TRUE(SupprimerRelationCoursParService(ContexteEnCours(), relation, false));
    // The relation is already gone. The wrapper reads the missing row as nothing done and answers
    // false without throwing.
    EXPECT_FALSE(SupprimerRelationCoursParService(ContexteEnCours(), relation, false));

    int32_t dits = 0;
    // Counts through a pointer, so the total stays in the test's own variable whatever the event
    // does with its handler.
    struct TCompteur {
        int32_t* Dits;
        void Dire() { ++*Dits; }
    } compteur{&dits};
    GetEvenementBatchCours(s.Base()).Add(TEvenementBatchCours(&compteur, &TCompteur::Dire));
    // One notice for the whole batch, however many parent courses are compacted.
    CompacterTousLesCoursPeres(ContexteEnCours());
    EXPECT_EQ(dits, 1);
}

}  // namespace
}  // namespace orv
