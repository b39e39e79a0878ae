// Calendar of a school year: a planning starts on a first date P (the first day of its
// week 1); these functions turn dates into week numbers relative to P and back, find
// the months a week belongs to, the nearest Monday, and name months and days.
//
// "Day" means the whole part of a date-time, truncated toward zero. Weekdays number
// 1 = Sunday ... 7 = Saturday. Week N relative to P holds the days P + 7(N-1) to
// P + 7(N-1) + 6; the week before week 1 is week 0. Relative month 1 is P's month,
// month 13 is P's month one year later.
#pragma once

#include <QString>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

using TypeNombreJours = int;  // 1..31
using TypeNombreMois = int;   // 1..13

ORV_RESOURCESTRING(Calendrier_RS_MoisIncorrect, u"Le numéro de mois %d est incorrect");

class TMethodesCalendrier : public TClasseNonInstanciable {
public:
    // Requires: 1 <= AMois <= 12.
    static TypeNombreJours NombreJours(int AAnnee, int AMois);
    // With ACalendaire the ISO 8601 week of the year of ADate, else its week relative to P.
    static int NumeroSemaine(TDateTime ADate, TDateTime APremiereDate, bool ACalendaire);
    // Relative week, and day within it (0..6), by floor division of the day difference.
    static void DateEnSemaineEtJour(TDateTime ADate, TDateTime APremiereDate, int& ASemaine, int& AJour);
    // The date read with the short date format; -1.0 for a text that is not a date.
    static TDateTime ChaineEnDate(QStringView AChaine);
    static TDateTime LundiLePlusProche(TDateTime ADate);
    static TDateTime PremierJourSemaineLePlusProche(int APremierJourSemaine, TDateTime ADate);
    static TDateTime DernierJourSemaineLePlusProche(int APremierJourSemaine, TDateTime ADate);
    // The Monday of the week of 1 September when that day falls Monday to Wednesday,
    // else the following Monday; 1 September of the year of ADate from August on, of the
    // year before until July.
    static TDateTime PremierJourAnneeScolaireParDefaut(TDateTime ADate);
    // "2013-2014" for any date of 2013.
    static QString StrAnneeScolaire(TDateTime ADate);
    static QString NumeroSemaineEnChaine(int ANumeroSemaine, TDateTime APremiereDate, bool ACalendaire);
    static QString PlusXSemainesEnChaine(TDateTime ADate, int ANombreSemaines);
    static int NumeroDuMoisDeRang(TDateTime APremiereDate, int ARangMois);
    static TDateTime PremierJourDuMois(TDateTime APremiereDate, int ARangMois, bool AChercherLundi);
    // Replaces the two characters after the first space (a month number) by the month's
    // name. Raises EConvertError when they are not a number from 1 to 12.
    static QString ConvertirLeMoisEnFrancais(QStringView AChaineDate, bool AvecMoisLong,
                                             bool APremiereLettreMajuscule);
    // Empty for a month outside 1..12.
    static QString StrNumeroMoisEnFrancais(int ANumeroDuMois, bool AvecMoisLong,
                                           bool APremiereLettreMajuscule);
    // Empty for a weekday outside 1..7.
    static QString JourDelphiToStr(int AJourDelphi, bool NomLong);
    static void CalculerSemainesDuMoisNumero(int AMois, TDateTime APremiereDate, int& ADebut, int& AFin,
                                             bool ACorrigerHorsAnnee);
    // The month owning relative week ANumeroSemaine (the one holding at least four of
    // its days) and the weeks that month owns.
    static void CalculerSemainesEtMoisPourLaSemaineNumero(int ANumeroSemaine, TDateTime APremiereDate,
                                                          int& ADebut, int& AFin, int& AMois,
                                                          int& ANumeroMois);
    static void AnalyserMois(TypeNombreMois AMoisRelatif, TDateTime APremiereDate, int& AAnnee, int& AMois,
                             TypeNombreJours& APremierJour, int& ADernierJour);
    static void AnalyserMois(TypeNombreMois AMoisRelatif, TDateTime APremiereDate, int& AAnnee, int& AMois);
    static int GetNumeroMoisAbsolu(TypeNombreMois AMoisRelatif, TDateTime APremiereDate);
};

}  // namespace orv
