/*
 * Sets up the indexes of three tables, absence motives, pupils' absences and roll calls, and
 * answers lookups on them. The base constructors create the indexes, and the queries of the
 * derived classes depend on them. A lookup fills the key fields of a blank record and passes it to
 * the matching index, which gives back one record number or a list of them. Only MotifEstJustifie
 * goes on to read the record itself.
 */
#include "model/planning/Absences.h"

#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Messages.h"

namespace orv {

// --- motives of absence ---

TXiMotifAbsence_Base::TXiMotifAbsence_Base(TXiLettreType* ALettresTypes, TXiSMSType* ASMSTypes)
    : FLettresTypes(ALettresTypes), FSMSTypes(ASMSTypes) {
    FCleLibelle = CreerIndex<TCleLibelle>(true);
    FCleParDefaut = CreerIndex<TCleParDefaut>(false);
    FCleLettreTypeEleve = CreerIndex<TCleLettreTypeEleve>(false);
    FCleLettreTypeResponsable = CreerIndex<TCleLettreTypeResponsable>(false);
    FCleSMSTypeEleve = CreerIndex<TCleSMSTypeEleve>(false);
    FCleSMSTypeResponsable = CreerIndex<TCleSMSTypeResponsable>(false);
}

void TXiMotifAbsence::RemplirValeursParDefaut(TypeMotifAbsence& AMotif) {
    TXiMotifAbsence_Base::RemplirValeursParDefaut(AMotif);
    // Set after the inherited defaults, so these three values stand whatever the base class put
    // there. A new motive is thus justified, and is not one that GetMotifParDefaut looks for.
    AMotif.Couleur = cCouleurMotifAbsenceParDefaut;
    AMotif.EstJustifie = true;
    AMotif.EstParDefaut = false;
}

uint32_t TXiMotifAbsence::GetMotifParDefaut() {
    TypeMotifAbsence cle;
    cle.EstParDefaut = true;
    return FCleParDefaut->ChercherPremier(cle);
}

uint32_t TXiMotifAbsence::GetMotifJustifie() {
    TypeMotifAbsence cle;
    // The search goes by the label text, not by the EstJustifie flag: a motive whose label no
    // longer equals this resource string is not found, even if it is flagged as justified.
    cle.Libelle = LoadResString(TableOV_MotifAbsence_RS_ArticleDefaut10);
    return FCleLibelle->ChercherPremier(cle);
}

uint32_t TXiMotifAbsence::GetMotifInjustifie() {
    TypeMotifAbsence cle;
    cle.Libelle = LoadResString(TableOV_MotifAbsence_RS_ArticleDefaut11);
    return FCleLibelle->ChercherPremier(cle);
}

bool TXiMotifAbsence::MotifEstJustifie(uint32_t AMotif) {
    TypeMotifAbsence m;
    // The order of the tests matters: number 0 means no motive and is never read, and the flag
    // counts only once the record has been read. Both failures answer false, the same as an
    // unjustified motive.
    return AMotif != 0 && EssayerLireArticle(AMotif, m) && m.EstJustifie;
}

// --- absences ---

TXiAbsenceEleve_Base::TXiAbsenceEleve_Base(TXiEleve* AEleves, TXiLettreType* ALettresTypes,
                                           TXiMotifAbsence* AMotifs, TXiSMSType* ASMSTypes)
    : FEleves(AEleves), FLettresTypes(ALettresTypes), FMotifs(AMotifs), FSMSTypes(ASMSTypes) {
    FCleEleveFin = CreerIndex<TCleEleveFin>(true);
    FCleDebut = CreerIndex<TCleDebut>(false);
    FCleFin = CreerIndex<TCleFin>(false);
    FCleLettreTypeEleve = CreerIndex<TCleLettreTypeEleve>(false);
    FCleLettreTypeResponsable = CreerIndex<TCleLettreTypeResponsable>(false);
    FCleMotif = CreerIndex<TCleMotif>(false);
    FCleSMSTypeEleve = CreerIndex<TCleSMSTypeEleve>(false);
    FCleSMSTypeResponsable = CreerIndex<TCleSMSTypeResponsable>(false);
}

std::vector<uint32_t> TXiAbsenceEleve::AbsencesDEleve(uint32_t AEleve) {
    TypeAbsenceEleve cle;
    cle.NumeroEleve = AEleve;
    return FCleEleveFin->ListeNumerosCle(cle, 1);
}

// Covers only the letter type held for the pupil. The one for the responsible person has its own
// field and index, so finding every use of a letter type takes both queries, and an absence using
// it in both roles appears in both lists. The SMS types work the same way.
std::vector<uint32_t> TXiAbsenceEleve::AbsencesDeLettreTypeEleve(uint32_t ALettreType) {
    TypeAbsenceEleve cle;
    cle.NumeroLettreTypeEleve = ALettreType;
    return FCleLettreTypeEleve->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiAbsenceEleve::AbsencesDeLettreTypeResponsable(uint32_t ALettreType) {
    TypeAbsenceEleve cle;
    cle.NumeroLettreTypeResponsable = ALettreType;
    return FCleLettreTypeResponsable->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiAbsenceEleve::AbsencesDeSMSTypeEleve(uint32_t ASMSType) {
    TypeAbsenceEleve cle;
    cle.NumeroSMSTypeEleve = ASMSType;
    return FCleSMSTypeEleve->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiAbsenceEleve::AbsencesDeSMSTypeResponsable(uint32_t ASMSType) {
    TypeAbsenceEleve cle;
    cle.NumeroSMSTypeResponsable = ASMSType;
    return FCleSMSTypeResponsable->ListeNumerosCle(cle);
}

// --- roll calls ---

TXiAppel_Base::TXiAppel_Base(TXiCours* ACours) : FCours(ACours) {
    FCleCoursSemaine = CreerIndex<TCleCoursSemaine>(true);
}

// Fills both parts of the key, course and week, so the search aims at a single roll call.
uint32_t TXiAppel::AppelDuCoursEnSemaine(uint32_t ACours, uint32_t ASemaine) {
    TypeAppel cle;
    cle.NumeroCours = ACours;
    cle.Semaine = ASemaine;
    return FCleCoursSemaine->ChercherPremier(cle);
}

std::vector<uint32_t> TXiAppel::AppelsDuCours(uint32_t ACours) {
    TypeAppel cle;
    cle.NumeroCours = ACours;
    // Same index as AppelDuCoursEnSemaine, but only the course is filled in; the 1 keeps the unset
    // week from narrowing the list. AbsencesDEleve does likewise with the pupil alone.
    return FCleCoursSemaine->ListeNumerosCle(cle, 1);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiAbsenceEleve::~TXiAbsenceEleve() = default;
TXiAppel::~TXiAppel() = default;

}  // namespace orv
