// Days of the week and the working days of a base. A day is 1 (Monday) to 7 (Sunday).
// The week grid holds working days only: a place is the day's rank among the working
// days times the places per day, plus the place within the day.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(JourOV_RS_Lundi, u"lundi");
ORV_RESOURCESTRING(JourOV_RS_Mardi, u"mardi");
ORV_RESOURCESTRING(JourOV_RS_Mercredi, u"mercredi");
ORV_RESOURCESTRING(JourOV_RS_Jeudi, u"jeudi");
ORV_RESOURCESTRING(JourOV_RS_Vendredi, u"vendredi");
ORV_RESOURCESTRING(JourOV_RS_Samedi, u"samedi");
ORV_RESOURCESTRING(JourOV_RS_Dimanche, u"dimanche");
ORV_RESOURCESTRING(JourOV_RS_LundiCourt, u"lun.");
ORV_RESOURCESTRING(JourOV_RS_MardiCourt, u"mar.");
ORV_RESOURCESTRING(JourOV_RS_MercrediCourt, u"mer.");
ORV_RESOURCESTRING(JourOV_RS_JeudiCourt, u"jeu.");
ORV_RESOURCESTRING(JourOV_RS_VendrediCourt, u"ven.");
ORV_RESOURCESTRING(JourOV_RS_SamediCourt, u"sam.");
ORV_RESOURCESTRING(JourOV_RS_DimancheCourt, u"dim.");

inline constexpr int cLundi = 1;
inline constexpr int cDimanche = 7;

// A set of days in one byte: bit d stands for day d (bit 0 unused).
using TypeEnsembleJoursOV = uint8_t;
inline constexpr TypeEnsembleJoursOV cLundiASamedi = 126;

// The two ends of a place.
enum TypePositionPlage : uint8_t { H_Debut, H_Fin };

class TJourOV : public TClasseNonInstanciable {
public:
    static int JourOVDuJourDeDate(TDateTime ADate);
    // The numbering of outside components: 0 = Monday.
    static int IJourOVEnIJourOuvreDesLibrairies(int AJour) { return AJour - 1; }
    // The date of AJour in the Monday-to-Sunday week of ADate, its time of day kept.
    static TDateTime DateDuJourOVDeLaMemeSemaineQueDate(int AJour, TDateTime ADate);
    // The date of AJour in week ASemaine (from 1) of a year whose week 1 holds
    // APremiereDate. The week of the last first date asked for is kept (see
    // ViderCacheSemaine).
    static TDateTime DateDuJourOVEtDeLaSemaineNumero(int AJour, int ASemaine, TDateTime APremiereDate);
    // Forgets the kept week.
    static void ViderCacheSemaine();
    // The day's name, long ("lundi") or short ("lun."); all in capitals, or only the
    // first letter. Empty outside 1 to 7.
    static QString JourToStr(int AJour, bool ALong, bool AMajuscules, bool APremiereMajuscule);
    // AJour moved by ADelta days without leaving the seven days that start at
    // APremierJour; AApplique receives the move really made.
    static int JourOVDecaleDeDeltaJoursMemeSemaine(int AJour, int ADelta, int APremierJour, int& AApplique);
    static uint32_t CompterJours(TypeEnsembleJoursOV AJours);
    // The lowest (highest) day of the set; Monday when it is empty.
    static int ChercherLePremierJour(TypeEnsembleJoursOV AJours);
    static int ChercherLeDernierJour(TypeEnsembleJoursOV AJours);
    // The stored form of the working days: the set in the low byte.
    static uint32_t EnsembleJoursOVEnCardinal(TypeEnsembleJoursOV AJours) { return AJours; }
    static TypeEnsembleJoursOV CardinalEnEnsembleJoursOV(uint32_t AValeur) {
        return TypeEnsembleJoursOV(AValeur & 0xFF);
    }
    static bool Contient(TypeEnsembleJoursOV AJours, int AJour) {
        return AJour >= cLundi && AJour <= cDimanche && (AJours >> AJour) & 1;
    }
};

// The working days of a base, Monday to Saturday when created.
class TJoursOuvres {
public:
    TJoursOuvres() = default;

    TypeEnsembleJoursOV Valeur() const { return FValeur; }
    void SetValeur(TypeEnsembleJoursOV AValeur);
    int32_t Count() const { return FCount; }
    int32_t CompterJoursOuvres() const { return int32_t(TJourOV::CompterJours(FValeur)); }

    // Monday when there is no working day.
    int RecupererLePremierJourOuvre() const;
    int RecupererLeDernierJourOuvre() const;
    // The working day of that rank (from 0, Monday first); Monday for a rank outside
    // 0 to Count - 1.
    int IJourDansLaGrilleEnIJourOV(int32_t ARang) const;
    // The grid rank of AJour counted from APremierJour: the days between them less
    // the days off among them; AJour - APremierJour when AJour comes first.
    int32_t IJourOVEnIJourDansLaGrille(int AJour, int APremierJour) const;
    bool EstUnJourOuvre(TDateTime ADate) const { return EstUnJourOuvre(TJourOV::JourOVDuJourDeDate(ADate)); }
    bool EstUnJourOuvre(int AJour) const { return TJourOV::Contient(FValeur, AJour); }
    // The grid ranks of the working days from ADebut to AFin (wrapping past Sunday);
    // false when the range holds no working day or a day lies outside 1 to 7.
    bool PlageJoursOVToPlageJoursGrille(int ADebut, int AFin, int APremierJour, int32_t& ARangFin,
                                        int32_t& ARangDebut) const;
    // The same for the first (AAuDebut) or last ANombre days of the seven days that
    // start at APremierJour; false when ANombre <= 0.
    bool PlageJoursOVToPlageJoursGrille(int32_t ANombre, bool AAuDebut, int APremierJour, int32_t& ARangFin,
                                        int32_t& ARangDebut) const;
    // "lundi, mardi, ..." for the working days, Monday first.
    QString JoursEnChaine() const;

private:
    TypeEnsembleJoursOV FValeur = cLundiASamedi;
    int32_t FCount = 6;  // the days in FValeur
};

}  // namespace orv
