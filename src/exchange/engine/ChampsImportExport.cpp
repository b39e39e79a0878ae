/*
 * Turns text cells into typed field values on import, and typed values back into text on export.
 * On import, a field's SetFrom trims and reads the text, then checks it against the field's
 * bounds. A failed check either throws an exception carrying a status or, with AAutoCorrection,
 * puts a default, a cut text or a nearby valid value in place. InitialiserValeur brings a field
 * back to its starting value, and LaValeurEstChangee then tells whether a stored value needs
 * updating. On export, GetAs writes the text for the string format; list and family fields also
 * keep a position that moves on from call to call, so their values must be set before reading
 * starts.
 */
#include "exchange/engine/ChampsImportExport.h"

#include <QLocale>
#include <climits>
#include <cmath>

#include "exchange/text/TexteDelimite.h"
#include "foundation/runtime/FonctionsChaines.h"

namespace orv {

namespace {

QString Msg(const TResourceString& ARes, std::initializer_list<FormatArg> AArgs) {
    return Format(LoadResString(ARes), AArgs);
}

// The hours unit of the time formats and the decimal separator of hours.
constexpr QChar UniteHeures = u'h';

// A duration is held as a fraction of a day, so comparisons on whole minutes go through this
// rounding: 1.5 hours is 0.0625 day, which gives 90. The argument must be finite, which is why
// SetFrom tests the step for infinity before converting it.
int64_t EnMinutes(TypeDuree d) {
    return int64_t(std::llround(d.FValeur * MinutesParJour));
}

TypeDuree DeMinutes(int64_t m) {
    return TypeDuree(double(m) / MinutesParJour);
}

// Infinity marks a missing bound or a missing step in the duration fields; the code tests it with
// EstInfinie before comparing or converting.
const TypeDuree DureeInfinie{std::numeric_limits<double>::infinity()};

// A strict decimal reading with the given separator: an optional sign, digits, at most one
// separator, digits, an optional exponent; nothing else.
bool LireReel(QStringView ATexte, QChar ASeparateur, double& AValeur) {
    // The usual form, an optional minus, at most 15 digits and at most one separator, is
    // read here: its digits make an exact integer and its power of ten is exact, so one
    // division gives the correctly rounded value the general reading below gives too.
    {
        // Digits are gathered into one integer and the decimals counted: 12,5 gives mantisse 125
        // and decimales 1, then 125 / 10 = 12.5. Empty text or a lone minus leaves simple false
        // and falls to the general reading.
        qsizetype i = 0;
        const qsizetype n = ATexte.size();
        const bool negatif = n > 0 && ATexte[0] == u'-';
        if (negatif) i = 1;
        int64_t mantisse = 0;
        int chiffres = 0, decimales = 0;
        bool separateur = false, simple = i < n;
        for (; i < n && simple; ++i) {
            const char16_t c = ATexte[i].unicode();
            if (c >= u'0' && c <= u'9') {
                mantisse = mantisse * 10 + (c - u'0');
                ++chiffres;
                if (separateur) ++decimales;
            } else {
                // A separator is accepted here once, with a digit before it and at least one
                // character after it. Forms such as ",5" or "5," are left to the general reading
                // below.
                simple = c == ASeparateur && !separateur && chiffres > 0 && i + 1 < n;
                separateur = true;
            }
        }
        // An integer of 15 digits is below 2^53, so its conversion to double is exact. The limit
        // also keeps decimales within the 16 entries of the table.
        if (simple && chiffres <= 15) {
            static constexpr double Puissances[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            const double v = double(mantisse) / Puissances[decimales];
            AValeur = negatif ? -v : v;
            return true;
        }
    }
    QString t = ATexte.toString();
    const QChar autre = ASeparateur == u',' ? u'.' : u',';
    // The other separator is refused instead of converted. Without this test the C locale could
    // take a comma as a grouping mark, and a mixed form such as 1.234,5 has no single meaning
    // here.
    if (t.contains(autre)) return false;
    t.replace(ASeparateur, u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The conversion also accepts words such as inf and nan, which the finiteness test turns away.
    // AValeur is written on success alone, so the caller's variable is unchanged after a failure.
    if (!ok || !std::isfinite(v)) return false;
    AValeur = v;
    return true;
}

// The value without its surrounding blanks; shared, not copied, when it has none.
QString SansBlancs(const QString& AVal) {
    const QStringView r = Rogner(AVal);
    return r.size() == AVal.size() ? AVal : r.toString();
}

// The common checks of an empty value; answers false when the caller takes its default.
void VerifierVide(const TChampImportExport& AChamp, bool AAutoCorrection) {
    // A field whose value is required throws even with AAutoCorrection, because no default may
    // stand in for it. A field that is merely mandatory throws only without correction. A normal
    // return means that the caller goes on to assign its default.
    if (AChamp.ValeurEstObligatoire())
        throw EExceptionImportExportChaineObligatoireVide(
            SEI_PasDeSolution, Msg(ChampsIE_RS_ChaineObligatoireVide, {AChamp.Nom()}), AChamp.Nom());
    if (AChamp.EstObligatoire() && !AAutoCorrection)
        throw EExceptionImportExportChaineVide(SEI_ValeurDefaut, Msg(ChampsIE_RS_ChaineVide, {AChamp.Nom()}),
                                               AChamp.Nom());
}

}  // namespace

// --- Exceptions ---

EExceptionImportExportChaineTropLongue::EExceptionImportExportChaineTropLongue(const QString& AValeur,
                                                                               int ALongueurMax)
    : EExceptionImportStatut(SEI_Modification, Msg(ChampsIE_RS_ChaineTropLongue, {AValeur, ALongueurMax}),
                             AValeur),
      FLongueurMax(ALongueurMax) {}

// Unlike the too-long case, which carries SEI_Modification because a cut solves it, this one
// carries SEI_AIgnorer.
EExceptionImportExportChaineTropCourte::EExceptionImportExportChaineTropCourte(const QString& AValeur,
                                                                               int ALongueurMin)
    : EExceptionImportStatut(SEI_AIgnorer, Msg(ChampsIE_RS_ChaineTropCourte, {AValeur, ALongueurMin}),
                             AValeur),
      FLongueurMin(ALongueurMin) {}

// An empty string stands for a missing bound, so callers pass an empty QString for a limit that is
// not set. With neither bound the sentence is empty. The date list calls this directly to build
// its own grouped message.
QString EExceptionImportExportHorsBornes::PhraseBornes(const QString& AValMin, const QString& AValMax) {
    if (!AValMin.isEmpty() && !AValMax.isEmpty()) return Msg(ChampsIE_RS_BornesMinMax, {AValMin, AValMax});
    if (!AValMin.isEmpty()) return Msg(ChampsIE_RS_BorneMin, {AValMin});
    if (!AValMax.isEmpty()) return Msg(ChampsIE_RS_BorneMax, {AValMax});
    return {};
}

EExceptionImportExportHorsBornes::EExceptionImportExportHorsBornes(const QString& AValMin,
                                                                   const QString& AValMax,
                                                                   const QString& AValeur)
    : EExceptionImportStatut(
          SEI_ValeurDefaut,
          LoadResString(ChampsIE_RS_HorsBornes) + FinLigneCRLF() + PhraseBornes(AValMin, AValMax), AValeur),
      FValMin(AValMin),
      FValMax(AValMax) {}

EExceptionImportExportDureeMultiplePasHoraire::EExceptionImportExportDureeMultiplePasHoraire(
    const QString& AValeur, const QString& APasHoraire)
    : EExceptionImportStatut(SEI_Modification, Msg(ChampsIE_RS_DureeMultiplePasHoraire, {APasHoraire}),
                             AValeur),
      FPasHoraire(APasHoraire) {}

QString DureeEnHeuresMinutes(TypeDuree ADuree) {
    // Built once, at the first call, and reused for the later ones.
    static const TFormateurDureeEnHeuresEtMinutes formateur{QString(UniteHeures), QString(),
                                                            QString(SeparateurMilliers)};
    return formateur.DureeEnChaine(ADuree);
}

QString DureeEnHeuresDecimales(TypeDuree ADuree) {
    // NaN and infinity have no written form and give an empty text. Otherwise days are turned into
    // hours: 0.0625 day is written as 1.5 hours, with the import/export decimal separator.
    if (ADuree.EstNAN() || ADuree.EstInfinie()) return {};
    return ReelEnTexte(ADuree.FValeur * HeuresParJour);
}

// QString::number writes a point whatever the locale, so replacing that one character is enough.
// The 'f' form has neither exponent nor grouping: 12.5 with two decimals becomes 12,50 when the
// separator is a comma.
QString ReelEnTexte(double AValeur, int ADecimales) {
    return QString::number(AValeur, 'f', ADecimales)
        .replace(u'.', FormatSettingsImportExport().DecimalSeparator);
}

// --- TChampImportString ---

TChampImportString::TChampImportString(const QString& ANom, bool AObligatoire, int ALgMax, int ALgMin)
    : TChampImport(ANom, AObligatoire), FLongueurMax(ALgMax), FLongueurMin(ALgMin) {}

void TChampImportString::InitialiserValeur() {
    TChampImport::InitialiserValeur();
    FVal = FValDefaut;
}

// The steps run in a fixed order: emptiness, blanks, maximum length, minimum length, each working
// on the result of the one before. FVal receives the text before the checks, so after an exception
// it holds the refused text and not the previous value. With a format other than string, the
// checks run on the value already in FVal.
void TChampImportString::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                 bool AAutoCorrection) {
    if (AFormat.FTypeFormat == ieFormatString) FVal = AVal;
    if (FVal.isEmpty()) {
        if (ValeurEstObligatoire())
            throw EExceptionImportExportChaineObligatoireVide(
                SEI_PasDeSolution, Msg(ChampsIE_RS_ChaineObligatoireVide, {FNom}), FNom);
        if (!FAccepterChaineVide) {
            // Correction needs a default that is not empty; without one the exception is thrown
            // even in automatic mode.
            if (AAutoCorrection && !FValDefaut.isEmpty())
                FVal = FValDefaut;
            else
                throw EExceptionImportExportChaineVide(SEI_ValeurDefaut, Msg(ChampsIE_RS_ChaineVide, {FNom}),
                                                       FNom);
        }
    }
    // Surrounding blanks count as a fault to report when correction is off. The text is quoted in
    // the exception so that the blanks can be seen.
    if (FTrim) {
        const QStringView r = Rogner(FVal);
        if (r.size() != FVal.size()) {
            if (!AAutoCorrection)
                throw EExceptionImportExportTrim(SEI_Modification, LoadResString(ChampsIE_RS_Trim),
                                                 u'"' + FVal + u'"');
            FVal = r.toString();
        }
    }
    // A maximum of zero or less means no limit. With a maximum of 5, "Bonjour" is corrected to
    // "Bonjo".
    if (FLongueurMax > 0 && FVal.size() > FLongueurMax) {
        if (!AAutoCorrection) throw EExceptionImportExportChaineTropLongue(FVal, FLongueurMax);
        FVal.truncate(FLongueurMax);
    }
    // An accepted empty text is exempt from the minimum; otherwise an optional field with a
    // minimum length could not be left empty. A short text cannot be repaired by cutting, so the
    // default replaces it.
    if (FLongueurMin > 0 && FVal.size() < FLongueurMin && !(FVal.isEmpty() && FAccepterChaineVide)) {
        if (!AAutoCorrection) throw EExceptionImportExportChaineTropCourte(FVal, FLongueurMin);
        FVal = FValDefaut;
    }
}

// Copies the imported value into AOldValue and answers true when there is a value and it differs.
// With ASSIOldVide, an old value other than the default counts as filled in and is kept. The
// integer, double, date and Boolean versions apply the same test.
bool TChampImportString::LaValeurEstChangee(QString& AOldValue, bool ASSIOldVide) const {
    if (!ValeurEstRenseignee() || (ASSIOldVide && AOldValue != FValDefaut) || AOldValue == FVal) return false;
    AOldValue = FVal;
    return true;
}

// --- TChampImportInteger ---

TChampImportInteger::TChampImportInteger(const QString& ANom, bool AObligatoire)
    : TChampImport(ANom, AObligatoire), FValMin(INT_MIN), FValMax(INT_MAX) {}

// The value starts at the default, before a first InitialiserValeur. INT_MIN or INT_MAX passed as
// a bound means that side is not checked.
TChampImportInteger::TChampImportInteger(const QString& ANom, bool AObligatoire, int AValMin, int AValMax,
                                         int ADefaut)
    : TChampImport(ANom, AObligatoire),
      FVal(ADefaut),
      FValDefaut(ADefaut),
      FValMin(AValMin),
      FValMax(AValMax) {}

void TChampImportInteger::InitialiserValeur() {
    TChampImport::InitialiserValeur();
    FVal = FValDefaut;
}

// With a format other than string the field is left as it is. Blank text goes through VerifierVide
// and then takes the default, without a bounds check.
void TChampImportInteger::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                  bool AAutoCorrection) {
    if (AFormat.FTypeFormat != ieFormatString) return;
    const QString t = SansBlancs(AVal);
    if (t.isEmpty()) {
        VerifierVide(*this, AAutoCorrection);
        FVal = FValDefaut;
        return;
    }
    int64_t v = 0;
    if (!TryStrToIntBits(t, 32, v)) {
        if (!AAutoCorrection)
            throw EExceptionImportExportFormatEntier(SEI_ValeurDefaut, Msg(ChampsIE_RS_FormatEntier, {AVal}),
                                                     t);
        FVal = FValDefaut;
        return;
    }
    FVal = int(v);
    // INT_MIN and INT_MAX stand for absent bounds. An out-of-range number is not brought to the
    // nearest bound: with bounds 1 and 10, a corrected 12 becomes the default. When an exception
    // is thrown, FVal already holds the refused number.
    if ((FValMin != INT_MIN && FVal < FValMin) || (FValMax != INT_MAX && FVal > FValMax)) {
        if (!AAutoCorrection)
            throw EExceptionImportExportHorsBornes(FValMin != INT_MIN ? QString::number(FValMin) : QString(),
                                                   FValMax != INT_MAX ? QString::number(FValMax) : QString(),
                                                   AVal);
        FVal = FValDefaut;
    }
}

bool TChampImportInteger::LaValeurEstChangee(int& AOldValue, bool ASSIOldVide) const {
    if (!ValeurEstRenseignee() || (ASSIOldVide && AOldValue != FValDefaut) || AOldValue == FVal) return false;
    AOldValue = FVal;
    return true;
}

// --- TChampImportDouble ---

TChampImportDouble::TChampImportDouble(const QString& ANom, bool AObligatoire, double AValMax, double ADefaut)
    : TChampImport(ANom, AObligatoire), FVal(ADefaut), FValDefaut(ADefaut), FValMax(AValMax) {}

void TChampImportDouble::InitialiserValeur() {
    TChampImport::InitialiserValeur();
    FVal = FValDefaut;
}

// Empty text has no branch of its own: neither reading accepts it, so it follows the same path as
// unreadable text, with a format exception or the default.
void TChampImportDouble::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                 bool AAutoCorrection) {
    if (AFormat.FTypeFormat != ieFormatString) return;
    const QString t = SansBlancs(AVal);
    const QChar sep = FormatSettingsImportExport().DecimalSeparator;
    // Read with the decimal comma, then with the point: 12,5 and 12.5 read alike.
    const QChar echange = sep == u',' ? u'.' : (sep == u'.' ? u',' : sep);
    double v = 0;
    // LireReel refuses the separator it was not given, so at most one of the two readings fits a
    // text holding a comma or a point. 1.234,5 fails both.
    if (LireReel(t, sep, v) || LireReel(t, echange, v)) {
        FVal = v;
    } else {
        if (!AAutoCorrection)
            throw EExceptionImportExportFormatDouble(SEI_ValeurDefaut, Msg(ChampsIE_RS_FormatDouble, {AVal}),
                                                     t);
        FVal = FValDefaut;
    }
    // Zero is a fixed lower bound; the upper one applies only when FValMax is positive. A default
    // taken after a failed reading passes through this test too.
    if (FVal < 0 || (FValMax > 0 && FVal > FValMax)) {
        if (!AAutoCorrection)
            throw EExceptionImportExportHorsBornes(QStringLiteral("0"),
                                                   FValMax > 0 ? ReelEnTexte(FValMax) : QString(), t);
        FVal = FValDefaut;
    }
}

bool TChampImportDouble::LaValeurEstChangee(double& AOldValue, bool ASSIOldVide) const {
    if (!ValeurEstRenseignee() || (ASSIOldVide && AOldValue != FValDefaut) || AOldValue == FVal) return false;
    AOldValue = FVal;
    return true;
}

// --- Dates ---

bool LireDateImport(const QString& ATexte, TDateTime& ADate) {
    // Dates follow the general format settings, not the import/export settings that numbers and
    // durations use.
    const TFormatSettings& fs = FormatSettings();
    QString t = ATexte;
    int entier = 0;
    // The integer reading only proves that the text is a plain number. The slices below are taken
    // from the text itself, so a leading zero survives: 010324 is cut as 01, 03, 24.
    if (!t.contains(fs.DateSeparator) && TryStrToInt(t, entier)) {
        const int lgAnnee = t.size() <= 6 ? 2 : 4;
        const QChar s = fs.DateSeparator;
        // The order of the short date format decides the cut. Year first, 20240315 becomes 2024,
        // 03, 15 and 240315 becomes 24, 03, 15. Otherwise the year comes last and takes what
        // remains after four digits, so 150324 and 15032024 both work.
        if (fs.ShortDateFormat.startsWith(QStringLiteral("yy"), Qt::CaseInsensitive))
            t = t.mid(0, lgAnnee) + s + t.mid(lgAnnee, 2) + s + t.mid(lgAnnee + 2, 2);
        else
            t = t.mid(0, 2) + s + t.mid(2, 2) + s + t.mid(4);
    }
    return TryStrToDate(t, ADate, fs);
}

TChampImportDate::TChampImportDate(const QString& ANom, bool AObligatoire)
    : TChampImport(ANom, AObligatoire) {}

void TChampImportDate::InitialiserValeur() {
    TChampImport::InitialiserValeur();
    FVal = FValDefaut;
}

// The format argument is not consulted: the text is read as a date whatever the format type,
// unlike the numeric fields.
void TChampImportDate::SetFrom(const QString& AVal, TOptionsFormatImportExport&, bool AAutoCorrection) {
    const QString t = SansBlancs(AVal);
    if (t.isEmpty()) {
        VerifierVide(*this, AAutoCorrection);
        FVal = FValDefaut;
        return;
    }
    TDateTime d = 0;
    if (!LireDateImport(t, d)) {
        if (!AAutoCorrection)
            throw EExceptionImportExportFormatDate(
                SEI_ValeurDefaut, Msg(ChampsIE_RS_FormatDate, {FinLigneCRLF(), DateToStr(Today())}), t);
        FVal = FValDefaut;
        return;
    }
    FVal = d;
    // A bound of -1 means none. As with integers, a corrected date outside the bounds becomes the
    // default and not the nearest bound, whereas the list of dates takes the bound.
    if ((FValMin != -1 && d < FValMin) || (FValMax != -1 && d > FValMax)) {
        if (!AAutoCorrection)
            throw EExceptionImportExportHorsBornes(FValMin != -1 ? DateToStr(FValMin) : QString(),
                                                   FValMax != -1 ? DateToStr(FValMax) : QString(), t);
        FVal = FValDefaut;
    }
}

bool TChampImportDate::LaValeurEstChangee(TDateTime& AOldValue, bool ASSIOldVide) const {
    if (!ValeurEstRenseignee() || (ASSIOldVide && AOldValue != FValDefaut) || AOldValue == FVal) return false;
    AOldValue = FVal;
    return true;
}

// --- TChampImportDuree ---

TChampImportDuree::TChampImportDuree(const QString& ANom, bool AObligatoire)
    : TChampImport(ANom, AObligatoire),
      FValMin(-DureeInfinie),
      FValMax(DureeInfinie),
      FDureePasHoraire(DureeInfinie) {}

void TChampImportDuree::InitialiserValeur() {
    TChampImport::InitialiserValeur();
    FVal = FValDefaut;
}

// Registers a text that SetFrom looks up before ordinary reading, so it need not look like a
// duration. The value is kept in days. It must not be -1, which SetFrom takes to mean that the
// text is not registered.
void TChampImportDuree::AjouterValeurSpeciale(const QString& AValeur, TypeDuree ADuree) {
    FValeursSpeciale.SetValeur(AValeur, ADuree.FValeur);
}

// Reads an optional sign, then hours and minutes or decimal hours, told apart by the first
// character that is not a digit. 1h30 gives 90 minutes, 1,25 gives 1 hour 15, and 8 alone gives 8
// hours.
TypeDuree TChampImportDuree::LireDuree(QString ATexte, bool AAutoCorrection) const {
    const TFormatSettings& fs = FormatSettingsImportExport();
    int signe = 1;
    if (ATexte.startsWith(u'+')) {
        ATexte.remove(0, 1);
    } else if (ATexte.startsWith(u'-')) {
        signe = -1;
        ATexte.remove(0, 1);
    }
    // Grouping marks go before the scan, which would otherwise take one for the separator between
    // hours and minutes or decimals.
    ATexte.remove(fs.ThousandSeparator);
    enum { Aucun, HeuresMinutes, Decimal, Erreur } genre = Aucun;
    qsizetype pos = -1;
    for (qsizetype i = 0; i < ATexte.size() && genre != Erreur; ++i) {
        const QChar c = ATexte[i];
        if (EstChiffre(c)) continue;
        // One separator is allowed in the whole text. A second non-digit, as in 1h30m, makes the
        // text an error and ends the loop.
        if (pos >= 0) {
            genre = Erreur;
        } else {
            pos = i;
            // The point is taken as a decimal separator too, so that 1.25 reads as 1,25.
            if (c == UniteHeures || c == fs.TimeSeparator)
                genre = HeuresMinutes;
            else if (c == fs.DecimalSeparator || c == u'.')
                genre = Decimal;
            else
                genre = Erreur;
        }
    }
    // Text made of digits alone is read as whole hours; pos stays at -1, which tells the next
    // branch that there are no minutes.
    if (genre == Aucun) genre = HeuresMinutes;
    TypeDuree d;
    bool ok = genre != Erreur;
    if (genre == HeuresMinutes) {
        const QStringView heures = pos < 0 ? QStringView(ATexte) : QStringView(ATexte).left(pos);
        const QStringView minutes = pos < 0 ? QStringView() : QStringView(ATexte).mid(pos + 1);
        int h = 0, m = 0;
        // Minutes may be missing, so 1h is one hour. A part that is not an integer raises
        // EConvertError whatever AAutoCorrection says, so callers must expect that type besides
        // the import exceptions.
        if (!TryStrToInt(heures, h) || (!minutes.isEmpty() && !TryStrToInt(minutes, m)))
            throw EConvertError(SysConst_SInvalidInteger, {ATexte});
        // Minutes stop at 59: 1h75 is refused instead of being carried over to 2h15.
        if (m > 59)
            ok = false;
        else
            d = DeMinutes(int64_t(h) * 60 + m);
    } else if (genre == Decimal) {
        double x = 0;
        QString t = ATexte;
        // The separator found may be the configured one or a point; writing a point in its place
        // lets one reading serve both. The result in hours is passed on in hundredths, so 1.25
        // becomes 125.
        t[pos] = u'.';
        ok = LireReel(t, u'.', x);
        if (ok) d = CentiemesDHeureEnDuree(x * 100);
    }
    if (!ok) {
        if (!AAutoCorrection)
            throw EExceptionImportExportDureeIncorrecte(
                SEI_ValeurDefaut,
                Msg(ChampsIE_RS_DureeIncorrecte, {ATexte, FinLigneCRLF(), UniteHeures, fs.DecimalSeparator}),
                ATexte);
        d = FValDefaut;
    }
    // The sign was set aside at the start and is applied to the whole duration, so -1h30 is minus
    // 90 minutes and not minus one hour plus 30 minutes.
    return signe < 0 ? -d : d;
}

// A format other than string is treated as empty text here, so the field goes to its default or
// throws, where the numeric fields would keep their value.
void TChampImportDuree::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                bool AAutoCorrection) {
    const QString t = AFormat.FTypeFormat == ieFormatString ? SansBlancs(AVal) : QString();
    if (t.isEmpty()) {
        VerifierVide(*this, AAutoCorrection);
        FVal = FValDefaut;
        return;
    }
    // Special texts are tried first and bypass both the bounds and the step.
    const double speciale = FValeursSpeciale.GetValeur(t);
    if (speciale != -1) {
        FVal = TypeDuree(speciale);
        return;
    }
    TypeDuree d = LireDuree(t, AAutoCorrection);
    const bool sousMin = !FValMin.EstInfinie() && d < FValMin;
    const bool surMax = !FValMax.EstInfinie() && d > FValMax;
    if (sousMin || surMax) {
        if (!AAutoCorrection)
            throw EExceptionImportExportHorsBornes(
                FValMin.EstInfinie() ? QString() : DureeEnHeuresMinutes(FValMin),
                FValMax.EstInfinie() ? QString() : DureeEnHeuresMinutes(FValMax), t);
        // A duration out of range is corrected to the bound it passed, not to the default.
        d = sousMin ? FValMin : FValMax;
    }
    if (!FDureePasHoraire.EstInfinie()) {
        const int64_t pas = EnMinutes(FDureePasHoraire);
        const int64_t m = EnMinutes(d);
        // A step shorter than half a minute rounds to zero; skipping it avoids a division by zero.
        if (pas != 0) {
            // Halves go to the even multiple.
            const int64_t k = int64_t(std::nearbyint(double(m) / double(pas)));
            // The comparison is made on whole minutes, free of the rounding errors of day
            // fractions. With a step of 15, 68 minutes gives 4.53, so k is 5 and the value becomes
            // 75. With a step of 10, 25 minutes gives 2.5 and becomes 20, while 35 becomes 40.
            if (k * pas != m) {
                if (!AAutoCorrection)
                    throw EExceptionImportExportDureeMultiplePasHoraire(
                        t, DureeEnHeuresMinutes(FDureePasHoraire));
                d = DeMinutes(k * pas);
            }
        }
    }
    // The field is written last, so an exception from the reading, the bounds or the step leaves
    // the previous value in place.
    FVal = d;
}

// --- Lists ---

TChampImportListe::TChampImportListe(const QString& ANom, bool AObligatoire, int ALgMax)
    : TChampImport(ANom, AObligatoire), FTailleMax(ALgMax) {}

void TChampImportListe::InitialiserValeur() {
    TChampImport::InitialiserValeur();
    FVal.clear();
    FCurrentIndex = 0;
}

// Joins with the separator of the latest reading, which LireListe stores, since this method
// receives no format.
QString TChampImportListe::StrValeur() const {
    return JoindreLigneDelimitee(FVal, FDernierSeparateur);
}

// Blanks are cut on access while FVal keeps them. An index outside the list gives an empty text,
// so callers may ask without testing the count.
QString TChampImportListe::GetValeur(int AIndex) const {
    if (AIndex < 0 || AIndex >= FVal.size()) return {};
    return Rogner(FVal[AIndex]).toString();
}

// Length faults are added to AMessages instead of being thrown one by one, so a single import
// reports the whole list. The caller must then pass the messages to LeverSiMessages.
void TChampImportListe::LireListe(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                  bool AAutoCorrection, QStringList& AMessages) {
    FDernierSeparateur = AFormat.FSeparateurListe;
    FVal = DecouperLigneDelimitee(AFormat.FTypeFormat == ieFormatString ? AVal : QString(),
                                  AFormat.FSeparateurListe);
    if (FTailleMax > 0)
        for (QString& v : FVal)
            if (v.size() > FTailleMax) {
                if (AAutoCorrection)
                    v.truncate(FTailleMax);
                else
                    AMessages.append(Msg(ChampsIE_RS_ChaineTropLongue, {v, FTailleMax}));
            }
    // Removes elements that are strictly empty; one holding only spaces stays in the list.
    if (!FAvecBlancAutorise) FVal.removeAll(QString());
}

// Throws one exception holding the messages one per line, or returns quietly when there are none.
void TChampImportListe::LeverSiMessages(const QStringList& AMessages, const QString& AValeur) {
    if (!AMessages.isEmpty())
        throw EExceptionImportStatut(SEI_Modification, AMessages.join(FinLigneCRLF()), AValeur);
}

void TChampImportListe::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                bool AAutoCorrection) {
    QStringList messages;
    LireListe(AVal, AFormat, AAutoCorrection, messages);
    LeverSiMessages(messages, AVal);
}

// The plain list reading comes first, and if it throws for a length the dates are not examined.
// The elements remain texts; GetValeurDate reads them again on demand.
void TChampImportListeDate::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                    bool AAutoCorrection) {
    TChampImportListe::SetFrom(AVal, AFormat, AAutoCorrection);
    QStringList messages;
    for (QString& v : FVal) {
        const QString t = Rogner(v).toString();
        if (t.isEmpty()) continue;
        TDateTime d = 0;
        if (!LireDateImport(t, d)) {
            // An unreadable date is emptied in place and not removed, so the other elements keep
            // their index.
            if (AAutoCorrection)
                v.clear();
            else
                messages.append(Msg(ChampsIE_RS_FormatDateValeur, {v}));
            continue;
        }
        if ((FValMin != -1 && d < FValMin) || (FValMax != -1 && d > FValMax)) {
            // The value is moved to the bound it passed; when it is not above the maximum, it can
            // only be below the minimum.
            if (AAutoCorrection)
                v = DateToStr(FValMax != -1 && d > FValMax ? FValMax : FValMin);
            else
                messages.append(LoadResString(ChampsIE_RS_HorsBornes) + FinLigneCRLF() +
                                EExceptionImportExportHorsBornes::PhraseBornes(
                                    FValMin != -1 ? DateToStr(FValMin) : QString(),
                                    FValMax != -1 ? DateToStr(FValMax) : QString()));
        }
    }
    LeverSiMessages(messages, AVal);
}

// Zero stands for no date: an index out of range, a blank element and an unreadable text give the
// same answer.
TDateTime TChampImportListeDate::GetValeurDate(int AIndex) const {
    TDateTime d = 0;
    const QString t = GetValeur(AIndex);
    if (t.isEmpty() || !LireDateImport(t, d)) return 0;
    return d;
}

// --- Enumerations and Booleans ---

QString ListeValeursEnumere(const QStringList& AValeurs) {
    QString r;
    for (qsizetype i = 0; i < AValeurs.size(); ++i) {
        r += AValeurs[i];
        const bool dernier = i + 1 == AValeurs.size();
        r += dernier ? QStringLiteral(".") : QStringLiteral(", ");
        const qsizetype rang = i + 1;
        // Breaks long lists into lines: after the 11th value, then the 21st, the 31st and so on,
        // but not after the last one, which ends with a full stop.
        if (!dernier && rang > 10 && rang % 10 == 1) r += FinLigneCRLF();
    }
    return r;
}

// The two lists are read with the same index, so the objects are brought to the size of the texts:
// missing ones become null and surplus pointers are dropped without being freed.
void TChampImportEnumere::SetListeValeurs(QStringList AValeurs, std::vector<void*> AObjets) {
    FListeValeurs = std::move(AValeurs);
    FObjets = std::move(AObjets);
    FObjets.resize(size_t(FListeValeurs.size()), nullptr);
}

// For an enumeration, having a value means that the text is in the list, ignoring case. SetFrom
// relies on this as its validity test.
bool TChampImportEnumere::ValeurEstRenseignee() const {
    for (const QString& v : FListeValeurs)
        if (AnsiSameText(v, FVal)) return true;
    return false;
}

// Finds the object by position; if a text appears twice, the first match wins. Null means either
// that the text is unknown or that no object was given for it.
void* TChampImportEnumere::GetValeurObjet() const {
    for (qsizetype i = 0; i < FListeValeurs.size(); ++i)
        if (AnsiSameText(FListeValeurs[i], FVal)) return FObjets[size_t(i)];
    return nullptr;
}

// The string checks run first, so a fault of length or blanks is reported before membership in the
// list. An empty text that they accept is still refused unless the list contains it.
void TChampImportEnumere::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                  bool AAutoCorrection) {
    TChampImportString::SetFrom(AVal, AFormat, AAutoCorrection);
    if (ValeurEstRenseignee()) return;
    if (!AAutoCorrection) {
        const QString liste = ListeValeursEnumere(FListeValeurs);
        throw EExceptionImportExportEnumere(SEI_ValeurDefaut,
                                            Msg(ChampsIE_RS_Enumere, {FinLigneCRLF(), liste}), liste);
    }
    FVal = FValDefaut;
}

TChampImportBoolean::TChampImportBoolean(const QString& ANom, bool AObligatoire)
    : TChampImport(ANom, AObligatoire) {
    // The table serves both to recognise a text and, in this order, to list the accepted values in
    // the error message.
    FListeValeurs = {{QStringLiteral("1"), true},    {QStringLiteral("0"), false},
                     {QStringLiteral("OUI"), true},  {QStringLiteral("NON"), false},
                     {QStringLiteral("O"), true},    {QStringLiteral("N"), false},
                     {QStringLiteral("VRAI"), true}, {QStringLiteral("FAUX"), false},
                     {QStringLiteral("V"), true},    {QStringLiteral("F"), false}};
}

void TChampImportBoolean::InitialiserValeur() {
    TChampImport::InitialiserValeur();
    FVal = FValDefaut;
}

// The first entry equal to the trimmed text, ignoring case, gives the value. Empty text has no
// entry in the tables set here, so it is handled like an unknown one.
void TChampImportBoolean::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                  bool AAutoCorrection) {
    if (AFormat.FTypeFormat != ieFormatString) return;
    const QStringView t = Rogner(AVal);
    for (const TCouple& c : FListeValeurs)
        if (AnsiSameText(c.Texte, t)) {
            FVal = c.Valeur;
            return;
        }
    if (!AAutoCorrection) {
        QStringList textes;
        for (const TCouple& c : FListeValeurs) textes.append(c.Texte);
        const QString liste = ListeValeursEnumere(textes);
        throw EExceptionImportExportEnumere(SEI_ValeurDefaut,
                                            Msg(ChampsIE_RS_Enumere, {FinLigneCRLF(), liste}), liste);
    }
    FVal = FValDefaut;
}

bool TChampImportBoolean::LaValeurEstChangee(bool& AOldValue, bool ASSIOldVide) const {
    if (!ValeurEstRenseignee() || (ASSIOldVide && AOldValue != FValDefaut) || AOldValue == FVal) return false;
    AOldValue = FVal;
    return true;
}

TChampImportSexe::TChampImportSexe(const QString& ANom, bool AObligatoire)
    : TChampImportBoolean(ANom, AObligatoire) {
    // Replaces the table of the base class, in which two texts have the opposite meaning: F is
    // false and 1 is true there, while here F is true and 1 is false. The reading itself is
    // inherited.
    FListeValeurs = {{QStringLiteral("F"), true},       {QStringLiteral("M"), false},
                     {QStringLiteral("G"), false},      {QStringLiteral("H"), false},
                     {QStringLiteral("Feminin"), true}, {QStringLiteral("Masculin"), false},
                     {QStringLiteral("Féminin"), true}, {QStringLiteral("Fille"), true},
                     {QStringLiteral("Garçon"), false}, {QStringLiteral("2"), true},
                     {QStringLiteral("1"), false}};
}

namespace {

// An empty text passes, since it holds no wrong character; emptiness is left to the string checks.
bool TelephonePropre(const QString& AVal) {
    return std::all_of(AVal.begin(), AVal.end(), [](QChar c) { return EstChiffre(c) || c == u'+'; });
}

}  // namespace

// In this general version a fault is thrown and null means success. An override may return the
// fault instead, so callers have to handle both the returned object and an exception.
std::unique_ptr<EExceptionImportStatut> TChampImport::SetFromSansCorrection(
    const QString& AVal, TOptionsFormatImportExport& AFormat) {
    SetFrom(AVal, AFormat, false);
    return nullptr;
}

std::unique_ptr<EExceptionImportStatut> TChampImportTelephone::CaractereIncorrect(const QString& AVal) {
    if (TelephonePropre(AVal)) return nullptr;
    return std::make_unique<EExceptionImportExportCaractereIncorrect>(
        SEI_Modification, Msg(ChampsIE_RS_CaractereIncorrect, {AVal}), AVal);
}

// A wrong character is returned as an object, not thrown. Faults found afterwards by the string
// checks, such as a length, still arrive as exceptions.
std::unique_ptr<EExceptionImportStatut> TChampImportTelephone::SetFromSansCorrection(
    const QString& AVal, TOptionsFormatImportExport& AFormat) {
    if (AFormat.FTypeFormat == ieFormatString)
        if (std::unique_ptr<EExceptionImportStatut> e = CaractereIncorrect(AVal)) return e;
    TChampImportString::SetFrom(AVal, AFormat, false);
    return nullptr;
}

void TChampImportTelephone::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                    bool AAutoCorrection) {
    if (AFormat.FTypeFormat != ieFormatString) {
        TChampImportString::SetFrom(AVal, AFormat, AAutoCorrection);
        return;
    }
    QString v = AVal;
    if (!TelephonePropre(v)) {
        if (!AAutoCorrection)
            throw EExceptionImportExportCaractereIncorrect(SEI_Modification,
                                                           Msg(ChampsIE_RS_CaractereIncorrect, {AVal}), AVal);
        // Keeps digits and plus signs in their order: "01 23.45" becomes 012345. The string checks
        // then apply to this shortened text, so its length is measured without the punctuation.
        QString garde;
        for (QChar c : v)
            if (EstChiffre(c) || c == u'+') garde += c;
        v = garde;
    }
    TChampImportString::SetFrom(v, AFormat, AAutoCorrection);
}

// --- Rooms and families ---

namespace {

// "<a> b" gives a and b, trimmed, b cut to 255 characters; false for any other text.
bool DecomposerChevrons(const QString& ATexte, QString& AAvant, QString& AApres) {
    const QString t = Rogner(ATexte).toString();
    // The first closing chevron ends the first part. In "<Bat A> 101" it is at index 6, so five
    // characters from index 1 give "Bat A" and the rest gives "101". On failure the outputs are
    // untouched, and the callers fill them.
    const qsizetype fin = t.indexOf(u'>');
    if (!t.startsWith(u'<') || fin < 0) return false;
    AAvant = Rogner(QStringView(t).mid(1, fin - 1)).toString();
    AApres = Rogner(QStringView(t).mid(fin + 1)).left(255).toString();
    return true;
}

}  // namespace

// Text without chevrons is taken as a room with no group, and is passed on whole, neither trimmed
// nor cut.
void DecomposerGroupeEtSalle(const QString& ATexte, QString& AGroupe, QString& ASalle) {
    if (!DecomposerChevrons(ATexte, AGroupe, ASalle)) {
        AGroupe.clear();
        ASalle = ATexte;
    }
}

void TChampImportSalle::InitialiserValeur() {
    TChampImportString::InitialiserValeur();
    FGroupe.clear();
    FSalle.clear();
}

// FVal keeps the full text and the two parts are derived from it after the checks. If the checks
// throw, the parts keep what they held before.
void TChampImportSalle::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                bool AAutoCorrection) {
    TChampImportString::SetFrom(AVal, AFormat, AAutoCorrection);
    DecomposerGroupeEtSalle(FVal, FGroupe, FSalle);
}

void TChampImportSalles::InitialiserValeur() {
    TChampImportListe::InitialiserValeur();
    FGroupe.clear();
    FSalle.clear();
}

// One group and one room are added for each element kept in FVal, blank or not, so the three lists
// share the same index.
void TChampImportSalles::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                 bool AAutoCorrection) {
    TChampImportListe::SetFrom(AVal, AFormat, AAutoCorrection);
    FGroupe.clear();
    FSalle.clear();
    for (const QString& v : FVal) {
        QString g, s;
        DecomposerGroupeEtSalle(v, g, s);
        FGroupe.append(g);
        FSalle.append(s);
    }
}

QString TChampImportSalles::GetGroupe(int AIndex) const {
    return AIndex >= 0 && AIndex < FGroupe.size() ? Rogner(FGroupe[AIndex]).toString() : QString();
}

QString TChampImportSalles::GetSalle(int AIndex) const {
    return AIndex >= 0 && AIndex < FSalle.size() ? Rogner(FSalle[AIndex]).toString() : QString();
}

void TChampImportFamille::DecomposerFamilleEtValeur(const QString& ATexte, QString& AFamille,
                                                    QString& AValeur) {
    if (!DecomposerChevrons(ATexte, AFamille, AValeur)) {
        AFamille.clear();
        AValeur = ATexte;
    }
}

// Must run before the values are read, as it decides whether the field holds its values itself or
// through one list per source column. Columns are matched by the name of their associated field.
void TChampImportFamille::InitialiserImport(TCorrespondanceImport& ACorresp) {
    FNbCreationFamille = 0;
    FNbCreationSousFamille = 0;
    QStringList colonnes;
    for (int i = 0; i < ACorresp.NbChampsSources(); ++i) {
        TChampImport* c = ACorresp.GetAssocie(i);
        if (c && c->Nom() == FNom) colonnes.append(ACorresp.GetChampSource(i));
    }
    // The column names have been copied by now, because an associated field may itself be a
    // sub-field destroyed here. Afterwards the association is only compared with this, not read
    // through.
    DeleteTousLesSousChamps();
    if (colonnes.size() <= 1) {
        // The column may have fed a sub-field of a previous run: it feeds the field again.
        if (colonnes.size() == 1 && ACorresp.GetAssocie(colonnes[0]) != this)
            ACorresp.Associer(colonnes[0], this);
        return;
    }
    // With several columns, each gets its own list named after it and the association moves from
    // this field to that list. Ownership goes to the field with the unique_ptr; the returned
    // pointer serves for the association.
    for (const QString& col : colonnes) {
        auto* sous =
            static_cast<TChampImport*>(AddSousChamp(std::make_unique<TChampImportListe>(col, false)));
        ACorresp.Associer(col, sous);
    }
}

// FNomSousChamp tells which source the value being processed comes from: the field's own name when
// it is simple, the column name when it is composite. It must be set before CreerEtAssocierFamille
// is called.
void TChampImportFamille::CreerEtAssocierFamilles(uint32_t ARessource) {
    FNomSousChamp = FNom;
    if (!EstComposite()) {
        for (const QString& v : FVal) CreerEtAssocierFamille(v, ARessource);
        return;
    }
    for (TChampImportExport* s : GetListeSousChamps()) {
        // The cast relies on InitialiserImport, which adds sub-fields of this list type; another
        // type added here would break it.
        auto* liste = static_cast<TChampImportListe*>(s);
        if (liste->NbValeurs() == 0) continue;
        FNomSousChamp = liste->Nom();
        for (int i = 0; i < liste->NbValeurs(); ++i) CreerEtAssocierFamille(liste->GetValeur(i), ARessource);
    }
}

// --- Export kinds ---

void TChampExportInteger::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    if (AFormat.FTypeFormat == ieFormatString) AVal = QString::number(FVal);
}

void TChampExportString::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    if (AFormat.FTypeFormat == ieFormatString) AVal = FVal;
}

void TChampExportDouble::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    if (AFormat.FTypeFormat == ieFormatString) AVal = ReelEnTexte(FVal);
}

void TChampExportDate::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    // Zero or a negative number means no date and is exported as empty text.
    if (AFormat.FTypeFormat == ieFormatString) AVal = FVal > 0 ? DateToStr(FVal) : QString();
}

void TChampExportDuree::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    if (AFormat.FTypeFormat == ieFormatString)
        AVal = AFormat.FDureeEnDecimal ? DureeEnHeuresDecimales(FVal) : DureeEnHeuresMinutes(FVal);
}

// Clears the flag as well, so a record for which nothing is set exports an empty cell and not the
// previous answer.
void TChampExportBoolean::InitialiserValeur() {
    TChampExport::InitialiserValeur();
    FEstRenseignee = false;
}

void TChampExportBoolean::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    if (AFormat.FTypeFormat != ieFormatString) return;
    // Three outcomes: empty when not set, otherwise O or N, both of which TChampImportBoolean
    // accepts on import.
    AVal = !FEstRenseignee ? QString() : (FVal ? QStringLiteral("O") : QStringLiteral("N"));
}

QString TChampExportListe::Joindre(const QStringList& AValeurs, const TOptionsFormatImportExport& AFormat) {
    // A space follows each separator; the import side drops it again when GetValeur trims the
    // element.
    return AValeurs.join(QString(AFormat.FSeparateurListe) + u' ');
}

void TChampExportListe::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    if (AFormat.FTypeFormat != ieFormatString) return;
    AVal.clear();
    if (FVal.isEmpty()) return;
    switch (AFormat.FOptionListe) {
        case tfelValeurUnique:
        case tfelUneParLigne:
            // Each call delivers one value and moves on. Once the list is exhausted the index
            // still advances and the text stays empty, so the index must return to zero before
            // another pass.
            if (FCurrentIndex >= 0 && FCurrentIndex < FVal.size()) AVal = FVal[FCurrentIndex];
            ++FCurrentIndex;
            break;
        case tfelUneParColonne:
        case tfelEnListe:
            AVal = Joindre(FVal, AFormat);
            break;
    }
}

// Joins the whole list whatever the list option, and leaves the reading position alone.
void TChampExportListeSimple::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    if (AFormat.FTypeFormat == ieFormatString) AVal = Joindre(FVal, AFormat);
}

void TChampExportListeComplexe::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    // The list option belongs to the caller's format, so it is changed just for the inherited call
    // and put back afterwards; other fields may be written with the same object.
    const TypeFormatExportListe avant = AFormat.FOptionListe;
    AFormat.FOptionListe = FAvecUneValeurParLigne ? tfelUneParLigne : tfelEnListe;
    TChampExportListe::GetAs(AVal, AFormat);
    AFormat.FOptionListe = avant;
}

TChampExportFamille::TChampExportFamille(const QString& ANom, const QString& AColonne, bool)
    : TChampExportListe(ANom, AColonne, false) {}

// Prepares the export before SetValeur is used: the number of families, then the column names. Old
// sub-fields are dropped in each mode, and new ones are made only for one family per column. Their
// names end in #1, #2 and so on, matching the ranks that SetValeur looks up.
void TChampExportFamille::Initialiser(TOptionsFormatImportExport& AFormat) {
    FNombreFamilles = InitialiserNombreFamille();
    const TypeListeString noms = InitialiserSousChamps(AFormat);
    DeleteTousLesSousChamps();
    if (AFormat.FOptionListe != tfelUneParColonne) return;
    for (int i = 0; i < noms.Count(); ++i)
        AddSousChamp(
            std::make_unique<TChampExportListe>(FNom + u'#' + QString::number(i + 1), noms.GetVal(i), false));
}

// Loads the values of one resource after clearing those of the previous one, sub-fields included.
// A resource number of 0 leaves the field empty. In single-value mode only the family at ARang is
// read; ARang is not used in the other modes.
void TChampExportFamille::SetValeur(TOptionsFormatImportExport& AFormat, uint32_t ANumRessource, int ARang) {
    FVal.clear();
    for (TChampImportExport* s : GetListeSousChamps()) static_cast<TChampExportListe*>(s)->FVal.clear();
    FCurrentIndex = 0;
    FCurrentFamille = 0;
    FNbValeursParFamille.clear();
    if (ANumRessource == 0) return;
    auto ajouter = [&](const TypeListeString& v) {
        for (int k = 0; k < v.Count(); ++k) FVal.append(v.GetVal(k));
    };
    if (AFormat.FOptionListe == tfelValeurUnique) {
        if (FNombreFamilles > 0) {
            const TypeListeString v = GetValeurParRang(ANumRessource, ARang);
            if (!FQueRenseignees || v.Count() > 0) ajouter(v);
        }
        return;
    }
    // Ranks start at 1, like the suffixes of the sub-fields.
    for (int i = 1; i <= FNombreFamilles; ++i) {
        const TypeListeString v = GetValeurParRang(ANumRessource, i);
        if (FQueRenseignees && v.Count() == 0) continue;
        ajouter(v);
        // Only families with values are counted, one entry per output line. Counts of 2, 0 and 3
        // give the entries 2 and 3, while FVal holds the five values in a row.
        if (AFormat.FOptionListe == tfelUneParLigne && v.Count() > 0)
            FNbValeursParFamille.push_back(v.Count());
        if (AFormat.FOptionListe == tfelUneParColonne)
            if (auto* s = static_cast<TChampExportListe*>(GetSousChamp(FNom + u'#' + QString::number(i))))
                for (int k = 0; k < v.Count(); ++k) s->FVal.append(v.GetVal(k));
    }
}

// Places the reading at the start of a family by adding the counts before it. With entries 2 and
// 3, family 1 starts at index 2. A number out of range returns to the first family.
void TChampExportFamille::SetCurrentFamille(int AValeur) {
    FCurrentIndex = 0;
    if (AValeur >= 0 && AValeur < int(FNbValeursParFamille.size())) {
        FCurrentFamille = AValeur;
        for (int i = 0; i < AValeur; ++i) FCurrentIndex += FNbValeursParFamille[size_t(i)];
    } else {
        FCurrentFamille = 0;
    }
}

void TChampExportFamille::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    if (AFormat.FTypeFormat != ieFormatString) return;
    AVal.clear();
    if (AFormat.FOptionListe == tfelUneParLigne) {
        // Beyond the last family the text is empty, which covers a resource without values too.
        if (FCurrentFamille < 0 || FCurrentFamille >= int(FNbValeursParFamille.size())) return;
        QStringList v;
        const int n = FNbValeursParFamille[size_t(FCurrentFamille)];
        // Takes the current family's values and leaves the index on the first value of the next,
        // so successive calls yield successive lines without SetCurrentFamille. With entries 2 and
        // 3, the first call joins two values and the second joins three.
        for (int k = 0; k < n && FCurrentIndex < FVal.size(); ++k) v.append(FVal[FCurrentIndex++]);
        ++FCurrentFamille;
        AVal = Joindre(v, AFormat);
        return;
    }
    QStringList v;
    // In the other modes the full list goes into one text, empty values left out so that no
    // separators stand side by side. The reading position is neither used nor moved.
    for (const QString& s : FVal)
        if (!s.isEmpty()) v.append(s);
    AVal = Joindre(v, AFormat);
}

}  // namespace orv
