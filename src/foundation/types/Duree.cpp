/*
 * Holds durations as a double number of days and converts them to and from whole units and text.
 * Conversions multiply or divide by a number of units per day: 1440 for minutes, 2400 for
 * hundredths of an hour. Hundredths also pass through a grid that places whole minutes on whole
 * hundredths, and back. Each formatter's TryChaineEnDuree answers an empty reference on success
 * and an error object otherwise; its failures go through ErreurDuree, which also sets the duration
 * to NaN. The raising and defaulting parsers of the base class are built on that call.
 */
#include "foundation/types/Duree.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

namespace orv {

using TMath = TMethodesMathematique;

// --- TypeDuree ---

bool TypeDuree::EstInfinie() const {
    return std::isinf(FValeur);
}

bool TypeDuree::EstNAN() const {
    return std::isnan(FValeur);
}

int TypeDuree::ComparerAvec(double AAutre) const {
    // Exact equality comes first because the difference of two equal infinities is NaN, which
    // would fail the tolerance test below.
    if (FValeur == AAutre) return 0;
    if (std::abs(FValeur - AAutre) <= Tolerance) return 0;
    return FValeur < AAutre ? -1 : 1;
}

int32_t Div(TypeDuree a, TypeDuree b) {
    // A zero divisor answers PlusInfini whatever the dividend, its sign included.
    if (b.FValeur == 0) return TMath::PlusInfini;
    return TMath::PartieEntiere(a.FValeur / b.FValeur);
}

int ComparerDurees(const void* A, const void* B) {
    // Identical bytes are equal at once, whatever they hold. Beyond that a NaN sorts before every
    // number and two NaNs are equal, which gives a sort a consistent order; no tolerance applies,
    // unlike ComparerAvec.
    if (std::memcmp(A, B, sizeof(double)) == 0) return 0;
    double a, b;
    std::memcpy(&a, A, sizeof a);
    std::memcpy(&b, B, sizeof b);
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// --- Whole units ---

int32_t DureeVersEntier(TypeDuree ADuree, int32_t AUnitesParJour) {
    return TMath::ReelEnEntier(ADuree.FValeur * AUnitesParJour, ArrondiAuPlusProche);
}

TypeDuree EntierVersDuree(int32_t AValeur, int32_t AUnitesParJour) {
    return TypeDuree(double(AValeur) / AUnitesParJour);
}

TypeDuree EntierVersDuree(double AValeur, int32_t AUnitesParJour) {
    return TypeDuree(AValeur / AUnitesParJour);
}

void EntierVersDuree(TypeDuree& ADuree, int64_t AUnitesParJour, int64_t AValeur) {
    ADuree.FValeur = double(AValeur) / double(AUnitesParJour);
}

int64_t DureeVersEntier(const TypeDuree& ADuree, int64_t AUnitesParJour) {
    const double v = std::round(ADuree.FValeur * double(AUnitesParJour));
    if (std::isnan(v)) return 0;
    // Both limits lie just inside the int64_t range, about 9.22e18, because casting a double
    // outside it is undefined. Infinities end up here too; NaN fails every comparison and is
    // answered first.
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return int64_t(v);
}

// --- Grids: blocks of 12 quarter minutes = 20 quarter hundredths ---

TypeDuree VersGrilleCentiemes(TypeDuree ADuree) {
    // The bound times 5760 is 2147483647, so q stays within 32 bits for the block number. Larger
    // durations, infinities and NaN come back unchanged.
    if (std::isnan(ADuree.FValeur) || std::abs(ADuree.FValeur) > 372827.0220486111) return ADuree;
    const double q = ADuree.FValeur * 5760;
    const int32_t k = TMath::PartieEntiere(q / 12);
    // Position inside a three-minute block, in quarter minutes. The pieces below meet at their
    // ends and rise by 1 or 5, so a tiny rounding error at a boundary causes no jump. Minutes 1, 2
    // and 3 (g = 4, 8, 12) land on 8, 12 and 20 quarter hundredths, that is 2, 3 and 5 hundredths.
    const double g = q - 12.0 * k;
    double g2;
    if (g < 3)
        g2 = g;
    else if (g < 4)
        g2 = 5 * g - 12;
    else if (g < 8)
        g2 = g + 4;
    else if (g < 9)
        g2 = 5 * g - 28;
    else
        g2 = g + 8;
    return TypeDuree((20.0 * k + g2) / 9600);
}

TypeDuree VersGrilleMinutes(TypeDuree ADuree) {
    // Same 32-bit limit as in VersGrilleCentiemes, here for a factor of 9600.
    if (std::isnan(ADuree.FValeur) || std::abs(ADuree.FValeur) > 223696.2132291667) return ADuree;
    const double q = ADuree.FValeur * 9600;
    const int32_t k = TMath::PartieEntiere(q / 20);
    // Inverts VersGrilleCentiemes piece by piece, so the breakpoints here are its results: 3, 8,
    // 12 and 17. Changing one function requires changing the other, or whole minutes no longer
    // survive a round trip.
    const double g = q - 20.0 * k;
    double g2;
    if (g < 3)
        g2 = g;
    else if (g < 8)
        g2 = (g + 12) / 5;
    else if (g < 12)
        g2 = g - 4;
    else if (g < 17)
        g2 = (g + 28) / 5;
    else
        g2 = g - 8;
    return TypeDuree((12.0 * k + g2) / 5760);
}

int32_t DureeEnCentiemesDHeure(TypeDuree ADuree) {
    // The grid comes before the rounding: 61 minutes is 244 quarter minutes, block 20 with g = 4,
    // which becomes 408 quarter hundredths and so 102.
    return DureeVersEntier(VersGrilleCentiemes(ADuree), 2400);
}

TypeDuree CentiemesDHeureEnDuree(int32_t ACentiemes) {
    // 2 hundredths are 8 quarter hundredths, which the grid turns into 4 quarter minutes: exactly
    // one minute.
    return VersGrilleMinutes(EntierVersDuree(ACentiemes, 2400));
}

TypeDuree CentiemesDHeureEnDuree(double ACentiemes) {
    return VersGrilleMinutes(EntierVersDuree(ACentiemes, 2400));
}

// --- TErreurChaineEnDuree ---

TErreurChaineEnDuree::TErreurChaineEnDuree(QStringView AChaine, const QString& AComplement)
    : TErreur(Format(LoadResString(Duree_RS_ChaineEnDuree), {AChaine.toString()}) +
              (AComplement.isEmpty() ? QString() : u' ' + AComplement)) {}

TErreurChaineEnDuree::TErreurChaineEnDuree(QStringView AChaine, const TResourceString& AFormat,
                                           std::initializer_list<FormatArg> AArgs)
    : TErreurChaineEnDuree(AChaine, Format(LoadResString(AFormat), AArgs)) {}

// --- TCustomFormateurDuree ---

TypeDuree TCustomFormateurDuree::ChaineEnDuree(QStringView AChaine) const {
    TypeDuree d;
    if (Ref<IErreur> erreur = TryChaineEnDuree(AChaine, d)) throw Exception(erreur->GetMessage());
    return d;
}

TypeDuree TCustomFormateurDuree::ChaineEnDureeDef(QStringView AChaine, TypeDuree ADefaut) const {
    TypeDuree d;
    // A non-empty reference means failure, so the default replaces the NaN left in d.
    return TryChaineEnDuree(AChaine, d) ? ADefaut : d;
}

namespace {

constexpr double NaNDuree = std::numeric_limits<double>::quiet_NaN();

Ref<IErreur> ErreurDuree(QStringView AChaine, TypeDuree& ADuree, const QString& AComplement = {}) {
    // Overwrites the caller's duration, so a failed parse does not leave an earlier value that
    // could pass for a result.
    ADuree.FValeur = NaNDuree;
    return Ref<IErreur>(Creer<TErreurChaineEnDuree>(AChaine, AComplement));
}

QString CaractereInattenduDuree(QStringView AChaine, qsizetype APosition) {
    return Format(LoadResString(Duree_RS_CaractereInattendu),
                  {AChaine.mid(APosition, 1).toString(), AChaine.left(APosition).toString()});
}

}  // namespace

// --- TFormateurDureeEnHeuresEtMinutes ---

TFormateurDureeEnHeuresEtMinutes::TFormateurDureeEnHeuresEtMinutes(const QString& AUniteHeures,
                                                                   const QString& AUniteMinutes,
                                                                   const QString& ASeparateurMilliers)
    : FUniteHeures(AUniteHeures), FUniteMinutes(AUniteMinutes), FSeparateurMilliers(ASeparateurMilliers) {
    const QString unites = FUniteHeures + FUniteMinutes;
    // Both letter cases are stored so that the parser can test one character at a time without
    // converting the text.
    FMasqueUnites = unites.toLower() + unites.toUpper();
    FMasqueSeparateurMilliers = FSeparateurMilliers.toLower() + FSeparateurMilliers.toUpper();
}

QString TFormateurDureeEnHeuresEtMinutes::DureeEnChaine(TypeDuree ADuree) const {
    if (ADuree.EstNAN() || ADuree.EstInfinie()) return {};
    // Widened to 64 bits before the absolute value, since the lowest 32-bit integer has no
    // positive counterpart in 32 bits.
    const int64_t m = std::abs(int64_t(DureeVersEntier(ADuree, 1440)));
    const QString chiffres = QString::number(m / 60);
    QString heures;
    for (qsizetype i = 0; i < chiffres.size(); ++i) {
        // Counts the digits still to come, so groups form from the right: 1234567 gets a separator
        // before the 2 and before the 5.
        if (i > 0 && (chiffres.size() - i) % 3 == 0) heures += FSeparateurMilliers;
        heures += chiffres[i];
    }
    const int minutes = int(m % 60);
    const QString texte = heures + FUniteHeures + (minutes < 10 ? QStringLiteral("0") : QString()) +
                          QString::number(minutes) + FUniteMinutes;
    return ADuree.FValeur < 0 ? Format(LoadResString(Duree_RS_DureeNegative), {texte}) : texte;
}

Ref<IErreur> TFormateurDureeEnHeuresEtMinutes::TryChaineEnDuree(QStringView AChaine,
                                                                TypeDuree& ADuree) const {
    // Reads optional opening brackets and signs, then groups made of a number and a unit. Hours
    // may appear once and must precede minutes; a number without a unit counts as minutes. With
    // "h" as hour unit, "(-1h05)" gives 1 hour, 5 minutes and a minus.
    const qsizetype n = AChaine.size();
    qsizetype i = 0;
    auto sauter = [&](QStringView caracteres) {
        while (i < n && caracteres.contains(AChaine[i])) ++i;
    };
    auto estChiffre = [&](qsizetype p) { return p < n && AChaine[p] >= u'0' && AChaine[p] <= u'9'; };

    sauter(u" (");
    QString signes;
    while (i < n && (AChaine[i] == u'+' || AChaine[i] == u'-')) signes += AChaine[i++];
    sauter(u" (");

    // -1 means not read yet, which keeps an explicit 0 distinct from an absent part.
    int64_t heures = -1, minutes = -1;
    bool rienLu = true;
    while (i < n) {
        const qsizetype debut = i;
        int64_t nombre = 0;
        bool chiffres = false;
        qsizetype positionSeparateur = -1;
        while (i < n) {
            if (estChiffre(i)) {
                // Capped at each digit so that a long run cannot overflow, and so that 60 times
                // the hours still fits in 64 bits below.
                nombre = std::min<int64_t>(nombre * 10 + (AChaine[i].unicode() - u'0'), INT32_MAX);
                chiffres = true;
                ++i;
            } else if (chiffres && !FSeparateurMilliers.isEmpty() &&
                       FMasqueSeparateurMilliers.contains(AChaine[i]) && estChiffre(i + 1) &&
                       estChiffre(i + 2) && estChiffre(i + 3) && !estChiffre(i + 4)) {
                // A separator is accepted only between a digit and exactly three more. The first
                // position is kept because only hours may have one, and the unit is not known yet.
                if (positionSeparateur < 0) positionSeparateur = i;
                ++i;
            } else {
                break;
            }
        }
        sauter(u" ");
        const qsizetype debutUnite = i;
        while (i < n && !FMasqueUnites.isEmpty() && FMasqueUnites.contains(AChaine[i])) ++i;
        const QStringView unite = AChaine.sliced(debutUnite, i - debutUnite);
        sauter(u" ");
        bool parenthese = false;
        while (i < n && (AChaine[i] == u')' || AChaine[i] == u' ')) {
            parenthese = parenthese || AChaine[i] == u')';
            ++i;
        }
        // This pass consumed nothing, so continuing would loop forever on the same character.
        if (i == debut) return ErreurDuree(AChaine, ADuree, CaractereInattenduDuree(AChaine, i));
        // A closing bracket must end the text; only blanks and more closing brackets may follow
        // it.
        if (parenthese && i < n) return ErreurDuree(AChaine, ADuree, CaractereInattenduDuree(AChaine, i));
        if (!chiffres) return ErreurDuree(AChaine, ADuree, CaractereInattenduDuree(AChaine, debut));
        rienLu = false;

        if (!FUniteHeures.isEmpty() && unite.compare(FUniteHeures, Qt::CaseInsensitive) == 0) {
            if (heures >= 0 || minutes >= 0) return ErreurDuree(AChaine, ADuree);
            heures = nombre;
        } else if (positionSeparateur >= 0) {
            return ErreurDuree(AChaine, ADuree, CaractereInattenduDuree(AChaine, positionSeparateur));
        } else if (unite.isEmpty() || unite.compare(FUniteMinutes, Qt::CaseInsensitive) == 0) {
            if (minutes >= 0) return ErreurDuree(AChaine, ADuree);
            // Minutes stop at 59 even when they stand alone, so "90" is refused rather than read
            // as 1 hour 30.
            if (nombre >= 60)
                return ErreurDuree(AChaine, ADuree,
                                   Format(LoadResString(Duree_RS_MinutesIncorrectes), {int(nombre)}));
            minutes = nombre;
        } else if (!FUniteMinutes.isEmpty()) {
            return ErreurDuree(AChaine, ADuree,
                               Format(LoadResString(Duree_RS_UniteInconnue),
                                      {unite.toString(), FUniteHeures, FUniteMinutes}));
        } else {
            return ErreurDuree(
                AChaine, ADuree,
                Format(LoadResString(Duree_RS_SeparateurInconnu), {unite.toString(), FUniteHeures}));
        }
    }
    // Reached when the text is empty or holds only blanks, opening brackets and signs.
    if (rienLu) return ErreurDuree(AChaine, ADuree);
    // An absent part, still -1, counts as 0. For 1 hour 5 minutes the total is 65, stored as
    // 65/1440 of a day.
    const int64_t total = std::max<int64_t>(minutes, 0) + 60 * std::max<int64_t>(heures, 0);
    ADuree = EntierVersDuree(double(total), 1440);
    if (signes == u"-") ADuree.FValeur = -ADuree.FValeur;
    return {};
}

// --- TFormateurDureeEnNombreDecimalDHeures ---

QString TFormateurDureeEnNombreDecimalDHeures::DureeEnChaine(TypeDuree ADuree) const {
    if (ADuree.EstNAN() || ADuree.EstInfinie()) return {};
    // French decimal comma, whatever the process locale.
    return QString::number(ADuree.FValeur * 24, 'f', 2).replace(u'.', u',');
}

Ref<IErreur> TFormateurDureeEnNombreDecimalDHeures::TryChaineEnDuree(QStringView AChaine,
                                                                     TypeDuree& ADuree) const {
    bool ok = false;
    const double heures = AChaine.trimmed().toString().replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(heures)) return ErreurDuree(AChaine, ADuree);
    ADuree = TypeDuree(heures / 24);
    return {};
}

// --- TFormateurDureePourDebogage ---

namespace {

void AjouterUniteDebogage(QString& texte, int64_t valeur, const char16_t* singulier,
                          const char16_t* pluriel) {
    // Zero units are left out, so 1.5 days reads "1.5 soit 1 jour 12 heures".
    if (valeur == 0) return;
    texte += u' ' + QString::number(valeur) + u' ' + QString::fromUtf16(valeur == 1 ? singulier : pluriel);
}

}  // namespace

QString TFormateurDureePourDebogage::DureeEnChaine(TypeDuree ADuree) const {
    const double v = ADuree.FValeur;
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("+ infini") : QStringLiteral("- infini");
    if (v == 0) return QStringLiteral("0");
    QString texte = QString::number(v, 'g', 15) + QStringLiteral(" soit");
    if (v < 0) texte += QStringLiteral(" -");
    // Whole milliseconds first, so that 1/1440 reads as one minute and not 59.999 seconds.
    const double ms = std::round(std::abs(v) * 86400000.0);
    // Too large for a 64-bit count of milliseconds: the text then stops at the number of days,
    // without the breakdown.
    if (ms >= 9.2e18) return texte;
    int64_t reste = int64_t(ms);
    AjouterUniteDebogage(texte, reste / 86400000, u"jour", u"jours");
    reste %= 86400000;
    AjouterUniteDebogage(texte, reste / 3600000, u"heure", u"heures");
    reste %= 3600000;
    AjouterUniteDebogage(texte, reste / 60000, u"minute", u"minutes");
    reste %= 60000;
    AjouterUniteDebogage(texte, reste / 1000, u"seconde", u"secondes");
    AjouterUniteDebogage(texte, reste % 1000, u"milli-seconde", u"milli-secondes");
    return texte;
}

Ref<IErreur> TFormateurDureePourDebogage::TryChaineEnDuree(QStringView AChaine, TypeDuree& ADuree) const {
    if (AChaine == u"NAN") {
        ADuree.FValeur = NaNDuree;
        return {};
    }
    // Compared whole before the cut at the first space, because these words contain a space
    // themselves.
    if (AChaine == u"+ infini" || AChaine == u"- infini") {
        ADuree.FValeur = (AChaine[0] == u'+' ? 1 : -1) * std::numeric_limits<double>::infinity();
        return {};
    }
    const qsizetype espace = AChaine.indexOf(u' ');
    bool ok = false;
    // Only the number before the first space is read; the breakdown after it is ignored, so the
    // value returns with the 15 digits DureeEnChaine wrote.
    const double v = (espace < 0 ? AChaine : AChaine.left(espace)).toString().toDouble(&ok);
    if (!ok) return ErreurDuree(AChaine, ADuree);
    ADuree = TypeDuree(v);
    return {};
}

}  // namespace orv
