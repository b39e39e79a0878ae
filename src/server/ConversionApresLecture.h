// The post-read conversion of a planning base: what the server runs after every read of
// a base file, most steps depending on the version the file was written in. A step that
// raises is passed over and the next goes on; steps that go through a remote service
// run when the base offers that service.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"

namespace orv {

class TBaseXiOV;
class TNetBase;

// Base option: the read converts the base to a new time grid.
inline constexpr int32_t onb_ConversionGrilleHoraire = 6;

// AModifie: the conversion changed what must be saved. ACoursModifies receives the
// courses it rewrote, when given.
void ConvertirApresLecture(TNetBase& ANetBase, bool& AModifie,
                           std::vector<uint32_t>* ACoursModifies = nullptr);

// What the server registers as the served base's after-read hook: the conversion, then
// the base marked modified when it changed something or was read from an earlier
// version (cut to three numbers), so that it is saved before it is served.
void ConvertirApresLectureBaseServeur(TNetBase& ANetBase);
// Registers ConvertirApresLectureBaseServeur where the served base finds it.
void InstallerConversionApresLecture();

// Bases older than 10.0.0: the places of the week coloured unavailable or wished for the
// teacher and the class without a name become the default unavailabilities and wishes of
// their genre (through the default-unavailabilities service, when the base offers it);
// then every resource without a name is deleted through the resource service. A refused
// call is passed over and journaled.
void ConvertirIndisponibilitesParDefaut(TNetBase& ANetBase);
// The family relations of element 0 are deleted through the family service.
void SupprimerRelationsFamilleSansElement(TNetBase& ANetBase);
// Every subject without a label is deleted through the subject service (bases before
// 10.0.0); a subject it refuses stays and the events journal says why.
void SupprimerMatieresSansLibelle(TNetBase& ANetBase);
// Every curriculum contribution of quota 0 is removed with the students' ticks on it
// (bases from 8.0.0 on), through the curriculum-subject service.
void SupprimerApportsCursusSansQuotite(TNetBase& ANetBase);
// Bases older than 6.0.6: each part of a class in a family of classes gets the class's
// sub-family when it has not, through the family service.
void AjouterFamillesPartiesClasses(TNetBase& ANetBase);
// Bases older than 6.0.0: a subject family named "CFA" (any case) switches the CFA
// parameter on.
void ActiverCFASelonFamilles(TNetBase& ANetBase);
// With CFA on and the teacher-status quotas not yearly: every teacher's service quota is
// multiplied by 52 and copied into T1, written without reference checks.
void QuotitesProfesseursEnAnnuel(TNetBase& ANetBase);
// Courses of duration 0 get the default duration (one hour of places) and fail their
// placement. Under the time-grid conversion, a course placed in the former grid takes the
// place and weeks recorded for it when that place is free for it (else it fails), a parent
// course the weeks only. Each course changed is written without reference checks.
void ReplacerCoursApresConversion(TNetBase& ANetBase, std::vector<uint32_t>* ACoursModifies);
// True when no resource of course ACours is busy at APlace to APlace + ADuree in the weeks
// of ASemaines it takes part in. A class, TD group, option or group is tested with its
// components (a group itself only through them); a room standing for several rooms is
// busy when its courses and its rooms' courses at a place of the span, in a week, exceed
// its rooms less those the course takes from it that week; any other resource, when one
// of its placed courses shares a week and meets the span.
bool PlaceCoursLibre(TBaseXiOV& ABase, uint32_t ACours, int32_t APlace, int32_t ADuree,
                     const TypeDomaine& ASemaines);
// Drops the part link (b, a) of every link (a, b) that has one.
void SupprimerLiensPartieInverses(TNetBase& ANetBase);
// The automatic work of a base just read: with the automatic closing on, the elapsed
// weeks are closed and the closing's timer armed again (the closing alone without the
// process's globals); with the trace kept, the journal of course operations starts again.
void ReprendreTachesApresLecture(TBaseXiOV& ABase);
// Drops the course availabilities of course 0 and the resource availabilities of
// resource 0.
void SupprimerDisponibilitesOrphelines(TNetBase& ANetBase);

}  // namespace orv
