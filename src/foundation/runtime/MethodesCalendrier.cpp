/*
 * Turns dates into week and month numbers relative to a first date P, and back, and builds the
 * matching texts. The date arithmetic works on whole day numbers: differences from P are divided
 * by 7 for weeks, and month shifts are carried into years. The calculation of a week's month first
 * decides which month owns the week, then asks the month calculation for its range and trims the
 * weeks shared with its neighbours. Nothing is stored between calls; month and day names are read
 * from the format settings at each call.
 */
#include "foundation/runtime/MethodesCalendrier.h"

#include <cmath>

#include "foundation/runtime/Exception.h"
#include "platform/Locale.h"

namespace orv {

namespace {

constexpr int Dimanche = 1, Lundi = 2, Mercredi = 4, Vendredi = 6, Samedi = 7;

long long Jour(TDateTime d) {
    return JourEntier(d);
}

// Floor division, because C++ rounds toward zero: the day before P has difference -1, and -1 / 7
// would give 0 and put it in week 1. Here it gives -1, hence week 0.
long long DivBas(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Year and month of P's month shifted by `decalage` months.
void MoisDecale(TDateTime p, int decalage, int& annee, int& mois) {
    int jour;
    DecodeDate(p, annee, mois, jour);
    // Counting months from 0 lets one floor division carry the year both ways: September shifted
    // by 4 gives 12, so January of the next year; shifted by -9 it gives -1, so December of the
    // year before.
    const int total = mois - 1 + decalage;
    annee += int(DivBas(total, 12));
    mois = int(total - DivBas(total, 12) * 12) + 1;
}

// The Thursday of a Monday-based week decides its ISO year and number. Sunday 1 January 2017 has
// isoJour 7, so its Thursday is 29 December 2016, 363 days after 1 January 2016: 363 / 7 + 1 =
// week 52.
int SemaineIso(TDateTime d) {
    const long long j = Jour(d);
    const int isoJour = (DayOfWeek(d) + 5) % 7 + 1;  // Monday 1 ... Sunday 7
    const TDateTime jeudi = double(j + 4 - isoJour);
    int annee, mois, jour;
    DecodeDate(jeudi, annee, mois, jour);
    return int((Jour(jeudi) - Jour(EncodeDate(annee, 1, 1))) / 7) + 1;
}

}  // namespace

TypeNombreJours TMethodesCalendrier::NombreJours(int AAnnee, int AMois) {
    return DaysInAMonth(AAnnee, AMois);
}

int TMethodesCalendrier::NumeroSemaine(TDateTime ADate, TDateTime APremiereDate, bool ACalendaire) {
    if (ACalendaire) return SemaineIso(ADate);
    return int(DivBas(Jour(ADate) - Jour(APremiereDate), 7)) + 1;
}

void TMethodesCalendrier::DateEnSemaineEtJour(TDateTime ADate, TDateTime APremiereDate, int& ASemaine,
                                              int& AJour) {
    const long long ecart = Jour(ADate) - Jour(APremiereDate);
    // The floored quotient keeps the remainder within 0..6 even before P: a difference of -1 gives
    // week 0, day 6.
    const long long q = DivBas(ecart, 7);
    ASemaine = int(q) + 1;
    AJour = int(ecart - q * 7);
}

TDateTime TMethodesCalendrier::ChaineEnDate(QStringView AChaine) {
    TDateTime r;
    return TryStrToDate(AChaine, r) ? r : -1.0;
}

TDateTime TMethodesCalendrier::LundiLePlusProche(TDateTime ADate) {
    return PremierJourSemaineLePlusProche(Lundi, ADate);
}

TDateTime TMethodesCalendrier::PremierJourSemaineLePlusProche(int APremierJourSemaine, TDateTime ADate) {
    // The remainder is 0..6, so the result lies at most three days either side of ADate. For
    // Monday (2), a Thursday gives 7 % 7 - 3 = -3 and a Friday 6 - 3 = +3. Adding 10 keeps the
    // left operand positive for weekdays 1..7.
    return double(Jour(ADate) + (APremierJourSemaine + 10 - DayOfWeek(ADate)) % 7 - 3);
}

TDateTime TMethodesCalendrier::DernierJourSemaineLePlusProche(int APremierJourSemaine, TDateTime ADate) {
    // Same formula aimed one weekday earlier, the last day of a week that begins on
    // APremierJourSemaine: for Monday (2), a Thursday gives 6 - 3 = +3, the following Sunday.
    return double(Jour(ADate) + (APremierJourSemaine + 9 - DayOfWeek(ADate)) % 7 - 3);
}

TDateTime TMethodesCalendrier::PremierJourAnneeScolaireParDefaut(TDateTime ADate) {
    int annee, mois, jour;
    DecodeDate(ADate, annee, mois, jour);
    const TDateTime septembre = EncodeDate(mois >= 8 ? annee : annee - 1, 9, 1);
    // For 1 September 2016, a Thursday, recul is 3 and the year starts on Monday 5 September; for
    // 2015, a Tuesday, recul is 1 and it starts on 31 August.
    const int recul = (DayOfWeek(septembre) + 5) % 7;  // days back to the Monday before
    const TDateTime lundi = septembre - recul;
    return recul >= 3 ? lundi + 7 : lundi;
}

QString TMethodesCalendrier::StrAnneeScolaire(TDateTime ADate) {
    int annee, mois, jour;
    DecodeDate(ADate, annee, mois, jour);
    return QString::number(annee) + u'-' + QString::number(annee + 1);
}

QString TMethodesCalendrier::NumeroSemaineEnChaine(int ANumeroSemaine, TDateTime APremiereDate,
                                                   bool ACalendaire) {
    // The ISO number is taken from the first day of the relative week, P + 7(N-1).
    if (ACalendaire) return QString::number(SemaineIso(Jour(APremiereDate) + 7.0 * (ANumeroSemaine - 1)));
    return QString::number(ANumeroSemaine);
}

QString TMethodesCalendrier::PlusXSemainesEnChaine(TDateTime ADate, int ANombreSemaines) {
    return DateToStr(ADate + 7.0 * ANombreSemaines);
}

int TMethodesCalendrier::NumeroDuMoisDeRang(TDateTime APremiereDate, int ARangMois) {
    int annee, mois, jour;
    DecodeDate(APremiereDate, annee, mois, jour);
    // One subtraction of 12 suffices for ranks 1 to 13: from September, rank 5 gives 13, hence 1.
    mois += ARangMois - 1;
    return mois > 12 ? mois - 12 : mois;
}

TDateTime TMethodesCalendrier::PremierJourDuMois(TDateTime APremiereDate, int ARangMois,
                                                 bool AChercherLundi) {
    int annee, mois;
    MoisDecale(APremiereDate, ARangMois - 1, annee, mois);
    const TDateTime premier = EncodeDate(annee, mois, 1);
    // Steps back to the Monday on or before the 1st, so the result may lie in the previous month.
    return AChercherLundi ? premier - (DayOfWeek(premier) + 5) % 7 : premier;
}

QString TMethodesCalendrier::ConvertirLeMoisEnFrancais(QStringView AChaineDate, bool AvecMoisLong,
                                                       bool APremiereLettreMajuscule) {
    const qsizetype espace = AChaineDate.indexOf(u' ');
    const QStringView chiffres = espace < 0 ? QStringView() : AChaineDate.mid(espace + 1, 2);
    // As the platform's integer reading: leading blanks allowed, nothing after the digits.
    const QStringView nombre = chiffres.trimmed();
    // Without a space in the text, chiffres is empty and the first test keeps back() from being
    // called. "15 09 2013" and "15  9 2013" pass, but "15 9 2013" yields "9 " and is refused for
    // its trailing blank.
    bool ok = !nombre.isEmpty() && !chiffres.back().isSpace();
    const int mois = ok ? nombre.toInt(&ok) : 0;
    if (!ok) throw EConvertError(SysConst_SInvalidInteger, {chiffres});
    if (mois < 1 || mois > 12) throw EConvertError(Calendrier_RS_MoisIncorrect, {mois});
    return AChaineDate.left(espace + 1).toString() +
           StrNumeroMoisEnFrancais(mois, AvecMoisLong, APremiereLettreMajuscule) +
           AChaineDate.mid(espace + 1 + chiffres.size()).toString();
}

QString TMethodesCalendrier::StrNumeroMoisEnFrancais(int ANumeroDuMois, bool AvecMoisLong,
                                                     bool APremiereLettreMajuscule) {
    if (ANumeroDuMois < 1 || ANumeroDuMois > 12) return {};
    const TFormatSettings& fs = FormatSettings();
    // The settings' tables start at 0, hence the - 1. The language of the name is that of these
    // settings.
    QString nom = AvecMoisLong ? fs.LongMonthNames[ANumeroDuMois - 1] : fs.ShortMonthNames[ANumeroDuMois - 1];
    if (APremiereLettreMajuscule && !nom.isEmpty()) nom = AnsiUpperCase(nom.left(1)) + nom.mid(1);
    return nom;
}

QString TMethodesCalendrier::JourDelphiToStr(int AJourDelphi, bool NomLong) {
    if (AJourDelphi < 1 || AJourDelphi > 7) return {};
    const TFormatSettings& fs = FormatSettings();
    return NomLong ? fs.LongDayNames[AJourDelphi - 1] : fs.ShortDayNames[AJourDelphi - 1];
}

// Gives every week that touches the month, so neighbouring months can share one. With P on Monday
// 2 September 2013, month 1 gives weeks 1 to 5 and month 2 weeks 5 to 9.
void TMethodesCalendrier::CalculerSemainesDuMoisNumero(int AMois, TDateTime APremiereDate, int& ADebut,
                                                       int& AFin, bool ACorrigerHorsAnnee) {
    int annee, mois;
    MoisDecale(APremiereDate, AMois - 1, annee, mois);
    const long long p = Jour(APremiereDate);
    const long long premier = Jour(EncodeDate(annee, mois, 1));
    const long long dernier = premier + DaysInAMonth(annee, mois) - 1;
    // Truncation toward zero, as the weeks of a month before P all count as week 1.
    ADebut = std::max(int((premier - p) / 7) + 1, 1);
    AFin = int((dernier - p) / 7) + 1;
    if (ACorrigerHorsAnnee) AFin = std::min(AFin, 52);
}

void TMethodesCalendrier::CalculerSemainesEtMoisPourLaSemaineNumero(int ANumeroSemaine,
                                                                    TDateTime APremiereDate, int& ADebut,
                                                                    int& AFin, int& AMois, int& ANumeroMois) {
    const TDateTime debut = Jour(APremiereDate) + 7.0 * (ANumeroSemaine - 1);
    // When the week ends in another month, the day number of its last day is the count of its days
    // there: 30 September to 6 October has six in October.
    const TDateTime fin = debut + 6;
    int aD, mD, jD, aF, mF, jF;
    DecodeDate(debut, aD, mD, jD);
    DecodeDate(fin, aF, mF, jF);
    // The week belongs to the month that holds at least four of its days.
    const bool versFin = (aD != aF || mD != mF) && jF >= 4;
    const int annee = versFin ? aF : aD;
    const int mois = versFin ? mF : mD;

    // With weeks starting on Monday, a month that begins on Friday or later has at most three days
    // in its first week, which then belongs to the month before.
    const int jourPremier = DayOfWeek(EncodeDate(annee, mois, 1));
    const int decalageDebut =
        (jourPremier == Vendredi || jourPremier == Samedi || jourPremier == Dimanche) ? 1 : 0;

    int aP, mP, jP;
    DecodeDate(APremiereDate, aP, mP, jP);
    int moisCompte = mois;
    // Months of the following year count on from 12, so that the rank keeps growing: with P in
    // September, January becomes 13 and its rank 13 + 1 - 9 = 5.
    if (annee != aP || (ANumeroSemaine == 52 && mois == mP)) moisCompte += 12;

    // Likewise, a month ending Monday to Wednesday leaves its last week to the next month.
    const int jourDernier = DayOfWeek(EncodeDate(annee, mois, DaysInAMonth(annee, mois)));
    const int decalageFin = (jourDernier >= Lundi && jourDernier <= Mercredi) ? -1 : 0;

    const int rang = moisCompte + 1 - mP;
    CalculerSemainesDuMoisNumero(rang, APremiereDate, ADebut, AFin, false);
    // Month 1 keeps its first week, as no earlier month could own it. With P on 2 September 2013,
    // November starts on a Friday, so its range 9 to 13 becomes 10 to 13.
    if (rang > 1) ADebut += decalageDebut;
    if (rang <= 12) AFin += decalageFin;
    AFin = std::min(AFin, 52);
    AMois = (moisCompte - 1) % 12 + 1;
    ANumeroMois = rang;
}

void TMethodesCalendrier::AnalyserMois(TypeNombreMois AMoisRelatif, TDateTime APremiereDate, int& AAnnee,
                                       int& AMois, TypeNombreJours& APremierJour, int& ADernierJour) {
    DecodeDate(APremiereDate, AAnnee, AMois, APremierJour);
    // The year is carried once, which covers relative months 1 to 13.
    AMois += AMoisRelatif - 1;
    if (AMois > 12) {
        ++AAnnee;
        AMois -= 12;
    }
    // Months 1 and 13 share P's calendar month: with P on 2 September, month 1 starts on the 2nd
    // and month 13 ends on the 1st. When P is the 1st, month 13 ends on day 0 and so holds no day.
    // This must come before APremierJour is reset to 1, since it still needs P's day.
    ADernierJour = AMoisRelatif == 13 ? APremierJour - 1 : NombreJours(AAnnee, AMois);
    if (AMoisRelatif != 1) APremierJour = 1;
}

void TMethodesCalendrier::AnalyserMois(TypeNombreMois AMoisRelatif, TDateTime APremiereDate, int& AAnnee,
                                       int& AMois) {
    TypeNombreJours premier;
    int dernier;
    AnalyserMois(AMoisRelatif, APremiereDate, AAnnee, AMois, premier, dernier);
}

int TMethodesCalendrier::GetNumeroMoisAbsolu(TypeNombreMois AMoisRelatif, TDateTime APremiereDate) {
    int annee, mois;
    AnalyserMois(AMoisRelatif, APremiereDate, annee, mois);
    return mois;
}

}  // namespace orv
