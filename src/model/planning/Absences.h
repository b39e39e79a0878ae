// Absences of students, their motives, and the roll calls taken at courses: a motive
// says whether it justifies and which letters and SMS to send; an absence runs from a
// place of one week to a place of another; a roll call marks one course in one week.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/ConversionChaine.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TXiCours;
class TXiEleve;
class TXiLettreType;
class TXiSMSType;

// The labels of the motives every base is created with.
ORV_RESOURCESTRING(TableOV_MotifAbsence_RS_ArticleDefaut10, u"Justifié");
ORV_RESOURCESTRING(TableOV_MotifAbsence_RS_ArticleDefaut11, u"Injustifié");

// --- motives of absence ---

struct TypeMotifAbsence {
    uint32_t Ident = 0;
    TColor Couleur = 0;  // 0x00BBGGRR
    QString Libelle;
    bool EstJustifie = false;
    bool EstParDefaut = false;
    uint32_t LettreTypeEleve = 0;        // letter template for the student, 0 for none
    uint32_t LettreTypeResponsable = 0;  // for the guardians, 0 for none
    uint32_t SMSTypeEleve = 0;           // SMS template for the student, 0 for none
    uint32_t SMSTypeResponsable = 0;     // for the guardians, 0 for none
};
ORV_RECORD(TypeMotifAbsence, ORV_CHAMP(Ident), ORV_CHAMP(Couleur), ORV_CHAMP(Libelle), ORV_CHAMP(EstJustifie),
           ORV_CHAMP(EstParDefaut), ORV_CHAMP(LettreTypeEleve), ORV_CHAMP(LettreTypeResponsable),
           ORV_CHAMP(SMSTypeEleve), ORV_CHAMP(SMSTypeResponsable));
ORV_REFERENCES(TypeMotifAbsence, ORV_VERS_OU_ZERO(LettreTypeEleve, TXiLettreType),
               ORV_VERS_OU_ZERO(LettreTypeResponsable, TXiLettreType),
               ORV_VERS_OU_ZERO(SMSTypeEleve, TXiSMSType), ORV_VERS_OU_ZERO(SMSTypeResponsable, TXiSMSType));

// A light green: red 128, green 255, blue 128.
inline constexpr TColor cCouleurMotifAbsenceParDefaut = 8454016;

class TXiMotifAbsence_Base : public TXiClientServeur<TypeMotifAbsence> {
    ORV_CLASSE(TXiMotifAbsence_Base, TXiClientServeur<TypeMotifAbsence>)
public:
    using M = TypeMotifAbsence;
    using TCleLibelle = TCle<Champ<&M::Libelle>>;
    using TCleParDefaut = TCle<Champ<&M::EstParDefaut>>;
    using TCleLettreTypeEleve = TCle<Champ<&M::LettreTypeEleve>>;
    using TCleLettreTypeResponsable = TCle<Champ<&M::LettreTypeResponsable>>;
    using TCleSMSTypeEleve = TCle<Champ<&M::SMSTypeEleve>>;
    using TCleSMSTypeResponsable = TCle<Champ<&M::SMSTypeResponsable>>;

    TXiMotifAbsence_Base(TXiLettreType* ALettresTypes, TXiSMSType* ASMSTypes);
    TIndexComparaison<M, TCleLibelle>* CleLibelle() const { return FCleLibelle; }

protected:
    TXiLettreType* FLettresTypes;
    TXiSMSType* FSMSTypes;
    TIndexComparaison<M, TCleLibelle>* FCleLibelle;  // unique
    TIndexComparaison<M, TCleParDefaut>* FCleParDefaut;
    TIndexComparaison<M, TCleLettreTypeEleve>* FCleLettreTypeEleve;
    TIndexComparaison<M, TCleLettreTypeResponsable>* FCleLettreTypeResponsable;
    TIndexComparaison<M, TCleSMSTypeEleve>* FCleSMSTypeEleve;
    TIndexComparaison<M, TCleSMSTypeResponsable>* FCleSMSTypeResponsable;
};

class TXiMotifAbsence : public TXiMotifAbsence_Base {
    ORV_CLASSE(TXiMotifAbsence, TXiMotifAbsence_Base)
public:
    using TXiMotifAbsence_Base::TXiMotifAbsence_Base;

    // Light green, justified, not the default.
    void RemplirValeursParDefaut(TypeMotifAbsence& AMotif) override;

    // The lowest-numbered motive flagged as default; 0 when none.
    uint32_t GetMotifParDefaut();
    // The motive labelled with the running language's "Justifié" ("Injustifié"), case
    // aside; 0 when none.
    uint32_t GetMotifJustifie();
    uint32_t GetMotifInjustifie();
    // False for 0 or a number that is not a motive.
    bool MotifEstJustifie(uint32_t AMotif);
};

// --- absences of students ---

struct TypeAbsenceEleve {
    uint32_t Ident = 0;
    uint32_t SemaineDebut = 0;
    int32_t PlaceDebut = 0;
    uint32_t SemaineFin = 0;
    int32_t PlaceFin = 0;
    uint32_t NumeroEleve = 0;  // mandatory
    bool Reglee = false;       // settled
    uint32_t NumeroMotifAbsence = 0;
    uint32_t NumeroLettreTypeEleve = 0;
    uint32_t NumeroLettreTypeResponsable = 0;
    uint32_t NumeroSMSTypeEleve = 0;
    uint32_t NumeroSMSTypeResponsable = 0;
    int32_t CompteurLettresEnvoyees = 0;
    int32_t CompteurSMSEnvoyes = 0;
};
ORV_RECORD(TypeAbsenceEleve, ORV_CHAMP(Ident), ORV_CHAMP(SemaineDebut), ORV_CHAMP(PlaceDebut),
           ORV_CHAMP(SemaineFin), ORV_CHAMP(PlaceFin), ORV_CHAMP(NumeroEleve), ORV_CHAMP(Reglee),
           ORV_CHAMP(NumeroMotifAbsence), ORV_CHAMP(NumeroLettreTypeEleve),
           ORV_CHAMP(NumeroLettreTypeResponsable), ORV_CHAMP(NumeroSMSTypeEleve),
           ORV_CHAMP(NumeroSMSTypeResponsable), ORV_CHAMP(CompteurLettresEnvoyees),
           ORV_CHAMP(CompteurSMSEnvoyes));
ORV_REFERENCES(TypeAbsenceEleve, ORV_VERS(NumeroEleve, TXiEleve),
               ORV_VERS_OU_ZERO(NumeroMotifAbsence, TXiMotifAbsence),
               ORV_VERS_OU_ZERO(NumeroLettreTypeEleve, TXiLettreType),
               ORV_VERS_OU_ZERO(NumeroLettreTypeResponsable, TXiLettreType),
               ORV_VERS_OU_ZERO(NumeroSMSTypeEleve, TXiSMSType),
               ORV_VERS_OU_ZERO(NumeroSMSTypeResponsable, TXiSMSType));

class TXiAbsenceEleve_Base : public TXiClientServeur<TypeAbsenceEleve> {
    ORV_CLASSE(TXiAbsenceEleve_Base, TXiClientServeur<TypeAbsenceEleve>)
public:
    using A = TypeAbsenceEleve;
    using TCleEleveFin = TCle<Champ<&A::NumeroEleve>, Champ<&A::SemaineFin>, Champ<&A::PlaceFin>>;
    using TCleDebut = TCle<Champ<&A::SemaineDebut>, Champ<&A::PlaceDebut>>;
    using TCleFin = TCle<Champ<&A::SemaineFin>, Champ<&A::PlaceFin>>;
    using TCleLettreTypeEleve = TCle<Champ<&A::NumeroLettreTypeEleve>>;
    using TCleLettreTypeResponsable = TCle<Champ<&A::NumeroLettreTypeResponsable>>;
    using TCleMotif = TCle<Champ<&A::NumeroMotifAbsence>>;
    using TCleSMSTypeEleve = TCle<Champ<&A::NumeroSMSTypeEleve>>;
    using TCleSMSTypeResponsable = TCle<Champ<&A::NumeroSMSTypeResponsable>>;

    TXiAbsenceEleve_Base(TXiEleve* AEleves, TXiLettreType* ALettresTypes, TXiMotifAbsence* AMotifs,
                         TXiSMSType* ASMSTypes);

    // Unique: a student's absences never end at the same week and place.
    TIndexComparaison<A, TCleEleveFin>* CleEleveFin() const { return FCleEleveFin; }
    TIndexComparaison<A, TCleDebut>* CleDebut() const { return FCleDebut; }
    TIndexComparaison<A, TCleFin>* CleFin() const { return FCleFin; }

protected:
    TXiEleve* FEleves;
    TXiLettreType* FLettresTypes;
    TXiMotifAbsence* FMotifs;
    TXiSMSType* FSMSTypes;
    TIndexComparaison<A, TCleEleveFin>* FCleEleveFin;
    TIndexComparaison<A, TCleDebut>* FCleDebut;
    TIndexComparaison<A, TCleFin>* FCleFin;
    TIndexComparaison<A, TCleLettreTypeEleve>* FCleLettreTypeEleve;
    TIndexComparaison<A, TCleLettreTypeResponsable>* FCleLettreTypeResponsable;
    TIndexComparaison<A, TCleMotif>* FCleMotif;
    TIndexComparaison<A, TCleSMSTypeEleve>* FCleSMSTypeEleve;
    TIndexComparaison<A, TCleSMSTypeResponsable>* FCleSMSTypeResponsable;
};

class TXiAbsenceEleve : public TXiAbsenceEleve_Base {
    ORV_CLASSE(TXiAbsenceEleve, TXiAbsenceEleve_Base)
public:
    ~TXiAbsenceEleve() override;
    using TXiAbsenceEleve_Base::TXiAbsenceEleve_Base;

    // The student's absences by end week, then end place.
    std::vector<uint32_t> AbsencesDEleve(uint32_t AEleve);
    // The absences naming that template, in ascending number: whether it is still used.
    std::vector<uint32_t> AbsencesDeLettreTypeEleve(uint32_t ALettreType);
    std::vector<uint32_t> AbsencesDeLettreTypeResponsable(uint32_t ALettreType);
    std::vector<uint32_t> AbsencesDeSMSTypeEleve(uint32_t ASMSType);
    std::vector<uint32_t> AbsencesDeSMSTypeResponsable(uint32_t ASMSType);
};

// --- roll calls ---

struct TypeAppel {
    uint32_t Ident = 0;
    uint32_t NumeroCours = 0;  // mandatory
    uint32_t Semaine = 0;
};
ORV_RECORD(TypeAppel, ORV_CHAMP(Ident), ORV_CHAMP(NumeroCours), ORV_CHAMP(Semaine));
ORV_REFERENCES(TypeAppel, ORV_VERS(NumeroCours, TXiCours));

class TXiAppel_Base : public TXiClientServeur<TypeAppel> {
    ORV_CLASSE(TXiAppel_Base, TXiClientServeur<TypeAppel>)
public:
    using TCleCoursSemaine = TCle<Champ<&TypeAppel::NumeroCours>, Champ<&TypeAppel::Semaine>>;

    explicit TXiAppel_Base(TXiCours* ACours);

protected:
    TXiCours* FCours;
    TIndexComparaison<TypeAppel, TCleCoursSemaine>* FCleCoursSemaine;  // unique
};

class TXiAppel : public TXiAppel_Base {
    ORV_CLASSE(TXiAppel, TXiAppel_Base)
public:
    ~TXiAppel() override;
    using TXiAppel_Base::TXiAppel_Base;

    // The roll call of that course in that week; 0 when none.
    uint32_t AppelDuCoursEnSemaine(uint32_t ACours, uint32_t ASemaine);
    // The course's roll calls by week.
    std::vector<uint32_t> AppelsDuCours(uint32_t ACours);
};

}  // namespace orv
