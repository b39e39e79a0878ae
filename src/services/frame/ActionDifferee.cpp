/*
 * Runs work from timers that are switched off at each tick, so one arming gives one run.
 * TActionDifferee is armed on request and calls its derived class's ExecuterAction, while
 * TClotureAutomatique computes its next delay from the planning calendar and re-arms itself after
 * each closing. Both start idle: nothing runs before ArmerLancement or CloturerEtReprogrammer is
 * called. A separate function gives the display names of the kinds of family.
 */
#include "services/frame/ActionDifferee.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "foundation/runtime/MethodesCalendrier.h"
#include "foundation/runtime/ResourceString.h"
#include "model/parameters/JourOV.h"

namespace orv {

ORV_RESOURCESTRING(EcrGlobale_RS_GenreMatieres, u"Matières");
ORV_RESOURCESTRING(EcrGlobale_RS_GenreProfesseurs, u"Enseignants");
ORV_RESOURCESTRING(EcrGlobale_RS_GenreClasses, u"Promotions");
ORV_RESOURCESTRING(EcrGlobale_RS_GenreEleves, u"Étudiants");
ORV_RESOURCESTRING(EcrGlobale_RS_GenreSalles, u"Salles");
ORV_RESOURCESTRING(EcrGlobale_RS_GenreCursus, u"Cursus");
ORV_RESOURCESTRING(EcrGlobale_RS_GenreModules, u"Modules");
ORV_RESOURCESTRING(EcrGlobale_RS_GenreCours, u"Cours");

TActionDifferee::TActionDifferee(int32_t aDelai, IFabriqueMinuteries* AMinuteries)
    : FTimer((AMinuteries ? *AMinuteries : MinuteriesSysteme()).CreerMinuterie(aDelai, *this)) {
    FTimer->SetActif(false);
}

void TActionDifferee::Tick(IMinuterie&) {
    // Switched off before the action, so that an ArmerLancement made inside ExecuterAction stays
    // in force.
    FTimer->SetActif(false);
    ExecuterAction();
}

TActionDifferee::~TActionDifferee() = default;

void TActionDifferee::ArmerLancement() {
    FTimer->SetActif(false);
    FTimer->SetActif(true);
}

// FTimer is created through FMinuteries, which must therefore stay declared before it in the
// class.
TClotureAutomatique::TClotureAutomatique(std::function<void()> ACloturer,
                                         std::function<TDateTime()> APremiereDate,
                                         IFabriqueMinuteries* AMinuteries)
    : FCloturer(std::move(ACloturer)),
      FPremiereDate(std::move(APremiereDate)),
      FMinuteries(AMinuteries ? AMinuteries : &MinuteriesSysteme()),
      FTimer(FMinuteries->CreerMinuterie(1000, *this)) {
    FTimer->SetActif(false);
}

void TClotureAutomatique::Tick(IMinuterie&) {
    FTimer->SetActif(false);
    CloturerEtReprogrammer();
}

void TClotureAutomatique::CloturerEtReprogrammer() {
    // If FCloturer or FPremiereDate throws, the timer stays off and nothing is scheduled until the
    // next call.
    FTimer->SetActif(false);
    FCloturer();
    // Read after the closing, so that the time the closing took does not delay the next one.
    const TDateTime maintenant = FMinuteries->Maintenant();
    const TDateTime premiereDate = FPremiereDate();
    // The week after the current one: number 5 gives 6, while -3, before the first date, gives
    // max(1, -2) = 1.
    const int semaine = std::max(1, TMethodesCalendrier::NumeroSemaine(maintenant, premiereDate, false) + 1);
    const TDateTime debut =
        std::floor(TJourOV::DateDuJourOVEtDeLaSemaineNumero(cLundi, semaine, premiereDate));
    // Dates count in days: with debut two hours away, 3/24 of a day gives 10,800,000 ms.
    const double ms = std::round((debut + 1.0 / 24.0 - maintenant) * 86400000.0);
    // The limits keep the cast within int32_t, whose maximum is about 24.8 days. A longer wait is
    // covered in stages, as the tick at the limit closes and computes again; a moment already past
    // gives 1 ms.
    FTimer->SetIntervalle(int32_t(std::clamp(ms, 1.0, double(INT32_MAX))));
    FTimer->SetActif(true);
}

void LibelleGenreFamille(uint8_t AGenre, QString& ATexte) {
    // AGenre is the index, so the order is part of the contract: 0 gives Matières, 7 gives Cours,
    // and 8 is out of range.
    static constexpr const TResourceString* cLibelles[] = {
        &EcrGlobale_RS_GenreMatieres, &EcrGlobale_RS_GenreProfesseurs, &EcrGlobale_RS_GenreClasses,
        &EcrGlobale_RS_GenreEleves,   &EcrGlobale_RS_GenreSalles,      &EcrGlobale_RS_GenreCursus,
        &EcrGlobale_RS_GenreModules,  &EcrGlobale_RS_GenreCours,
    };
    if (AGenre < std::size(cLibelles)) ATexte = LoadResString(*cLibelles[AGenre]);
}

}  // namespace orv
