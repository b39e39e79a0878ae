/*
 * Keeps sets of weeks of a 52-week year, one bit per week in a 64-bit image where bit k is week k,
 * and converts them to and from text, dates and serialised values. Set operations work on a masked
 * copy of the bits and rebuild the set from it; several peel off one run of consecutive weeks at a
 * time until no bit is left. Week numbers count from a first date given by the caller. Date texts
 * reduce a letter pattern to counts, then format one or two days from them.
 */
#include "foundation/types/TypeDomaine.h"

#include <algorithm>

#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/MethodesCalendrier.h"
#include "foundation/runtime/Traces.h"
#include "foundation/types/Formatter.h"
#include "foundation/types/MetaInfo.h"

namespace orv {

namespace {

constexpr uint64_t cMasque = TypeDomaine::cMasque;

uint64_t Bits(TypeDomaine d) {
    return uint64_t(d.Image());
}
TypeDomaine DeBits(uint64_t b) {
    return TypeDomaine::DepuisImage(int64_t(b));
}

// The first run of a set of bits (weeks 1..52 only): its first and last week; false when empty.
bool PremiereSuite(uint64_t b, uint32_t& d, uint32_t& f) {
    b &= cMasque;
    if (b == 0) return false;
    d = uint32_t(std::countr_zero(b));
    // Shifting by d puts the run at bit 0, so the count of trailing ones is its length: for weeks
    // 3, 4, 5 and 9, d is 3, the length 3 and f 5.
    f = d + uint32_t(std::countr_one(b >> d)) - 1;
    return true;
}

// Writes elements 1..n of a bit string as runs "a..b" separated by ",".
template <class EstPresent, class Nombre>
QString TexteParSuites(int n, EstPresent present, Nombre nombre) {
    QString s(u'[');
    bool premier = true;
    int k = 1;
    while (k <= n) {
        if (!present(k)) {
            ++k;
            continue;
        }
        int fin = k;
        while (fin + 1 <= n && present(fin + 1)) ++fin;
        if (!premier) s += u',';
        premier = false;
        s += nombre(k);
        if (fin > k) {
            s += u"..";
            s += nombre(fin);
        }
        // Element fin + 1 is absent or past n, so the next search can start there without testing
        // the run again.
        k = fin + 1;
    }
    s += u']';
    return s;
}

// The Monday of calendar (ISO 8601) week `semaine` of year `annee`; false when that year
// has no such week. Week 1 starts on the Monday nearest 1 January, and 28 December always
// lies in the last week.
bool LundiSemaineCalendaire(int annee, int semaine, TDateTime& lundi) {
    TDateTime nouvelAn, finAnnee;
    // 28 December is needed as well as 1 January, because the number of its week is the number of
    // weeks in the year, 52 or 53.
    if (!TryEncodeDate(annee, 1, 1, nouvelAn) || !TryEncodeDate(annee, 12, 28, finAnnee)) return false;
    if (semaine < 1 || semaine > TMethodesCalendrier::NumeroSemaine(finAnnee, finAnnee, true)) return false;
    lundi = TMethodesCalendrier::LundiLePlusProche(nouvelAn) + 7.0 * (semaine - 1);
    return true;
}

// --- Date texts -----------------------------------------------------------------------

// The counts of a date pattern: J day-name letters, D day digits, M month letters, Y year
// digits; an optional year is shown only when the two dates of a span differ in year.
struct Comptes {
    int J = 0, D = 0, M = 0, Y = 0;
    bool AnneeOptionnelle = false;
};

// Counts the letters c at the front of the pattern and removes them together with the blanks that
// follow, so that the next call finds its own letter in front. A pattern that starts with another
// letter gives 0.
int Prefixe(QString& motif, QChar c) {
    qsizetype n = 0;
    while (n < motif.size() && motif[n] == c) ++n;
    motif = Rogner(motif.mid(n));
    return int(n);
}

// Letters are read in the fixed order j, d, m, y with only blanks between the groups, since each
// count is taken at the front of what the previous one left. "jjj dd mmmm yyyy" gives 3, 2, 4 and
// 4.
Comptes LireComptes(QString motif) {
    Comptes c;
    if (motif.contains(u'j')) c.J = Prefixe(motif, u'j');
    c.D = Prefixe(motif, u'd');
    c.M = Prefixe(motif, u'm');
    // Tested before the plain year: the leading f would make Prefixe count no y at all. Y stays 0
    // here, and ToStrDate raises it when the years differ.
    if (motif.startsWith(u"fyy", Qt::CaseInsensitive)) {
        c.AnneeOptionnelle = true;
        c.Y = 0;
    } else if (motif.contains(u'y')) {
        c.Y = Prefixe(motif, u'y');
    }
    return c;
}

QString FormaterJour(long long jour, int J, int D, int M, int Y) {
    // Exactly two month digits mean a numeric date with slashes; other month lengths use spaces.
    // Counts D 2, M 2, Y 4 build "dd/mm/yyyy".
    const QString s = M == 2 ? QStringLiteral("/") : QStringLiteral(" ");
    QString f = QString(J, u'd') + u' ' + QString(D, u'd') + s + QString(M, u'm') + s + QString(Y, u'y');
    f = Rogner(f).toString();
    // With no year the pattern ends in a separator: "dd/mm/" becomes "dd/mm". A trailing space has
    // already gone with the trimming above.
    if (f.endsWith(u'/')) f.chop(1);
    return Rogner(FormatDateTime(f, TDateTime(jour)));
}

// Week 1 begins on APremiereDate itself, hence the minus one: week 3 with ajout 4 is 18 days after
// it. The unsigned week becomes a double before the subtraction, so week 0 gives one week earlier
// instead of wrapping round.
long long JourDeSemaine(TDateTime APremiereDate, uint32_t semaine, int ajout) {
    return JourEntier(APremiereDate + 7.0 * (double(semaine) - 1.0) + ajout);
}

QString AvecEspace(const QString& mot) {
    return mot.isEmpty() ? mot : mot + u' ';
}

}  // namespace

// --- TypeDomaine ----------------------------------------------------------------------

std::vector<int> TypeDomaine::ToDynArray() const {
    std::vector<int> r;
    // The mask covers bits 1 to 55, the range of the loop below, which is wider than the 52 weeks
    // that the texts show. It only sizes the reservation.
    r.reserve(size_t(std::popcount(m_image & 0x00FFFFFFFFFFFFFEull)));
    for (int k = 1; k <= 55; ++k)
        if (Contient(unsigned(k))) r.push_back(k);
    return r;
}

QString TypeDomaine::ToString() const {
    const uint64_t b = m_image & cMasque;
    return TexteParSuites(
        52, [b](int k) { return (b >> k) & 1; }, [](int k) { return QString::number(k); });
}

// Reads the form written by ToString. The set is emptied first and filled element by element, so
// after a false result it may hold the weeks read before the bad element: "[3,60]" returns false
// with week 3 present.
bool TypeDomaine::FromString(QStringView AChaine) {
    Vider();
    if (AChaine.size() < 2 || AChaine.front() != u'[' || AChaine.back() != u']') return false;
    const QStringView contenu = AChaine.mid(1, AChaine.size() - 2);
    // "[]" is a valid text for the empty set. Without this exit the tokenizer would yield one
    // empty element, which is not a number.
    if (contenu.isEmpty()) return true;
    for (QStringView element : contenu.tokenize(u',')) {
        int debut = 0, fin = 0;
        const qsizetype pp = element.indexOf(u"..");
        if (pp >= 0) {
            if (!TryStrToInt(element.left(pp), debut) || !TryStrToInt(element.mid(pp + 2), fin)) return false;
            if (debut < 1 || debut > 52 || fin < 1 || fin > 52) return false;
            AjouterIntervalle(debut, fin);
        } else {
            if (!TryStrToInt(element, debut) || debut < 1 || debut > 52) return false;
            AjouterSemaine(unsigned(debut));
        }
    }
    return true;
}

// Lists each week by itself, where ToString groups them in runs: weeks 1, 2 and 3 give "[1,2,3]"
// here and "[1..3]" there.
QString ToStringReprDomaine(TypeDomaine d) {
    QString s(u'[');
    bool premier = true;
    for (int k = 1; k <= 52; ++k) {
        if (!d.Contient(unsigned(k))) continue;
        if (!premier) s += u',';
        premier = false;
        s += QString::number(k);
    }
    s += u']';
    return s;
}

// --- Attributes, descriptor and value methods: the week set as its 64-bit image --------

TComparateur_ TComparerDomaine::GetComparateur() const {
    return [](const void* a, const void* b) {
        return ComparerDomaines(*static_cast<const TypeDomaine*>(a), *static_cast<const TypeDomaine*>(b));
    };
}

// One entry point for both directions, chosen by AMode; AContenu must point to a TypeDomaine,
// which is read in one mode and overwritten in the other. The formatter's result code is handed
// back to the caller.
int32_t SerialiserDomaine(TypeModeSerialisation AMode, void* AContenu, IFormatterTypesSimples& AFormatter) {
    TypeDomaine& d = *static_cast<TypeDomaine*>(AContenu);
    switch (AMode) {
        case mSerialise:
            return AFormatter.WriteInt64(d.Image());
        case mDeserialise: {
            int64_t image = 0;
            const int32_t r = AFormatter.ReadInt64(image);
            // A negative result means the read failed; the target then keeps its previous value.
            if (r >= 0) d = TypeDomaine::DepuisImage(image);
            return r;
        }
    }
    return 0;
}

QString TStringReprDomaine::ToStringRepr(const void* AContenu) const {
    return ToStringReprDomaine(*static_cast<const TypeDomaine*>(AContenu));
}

// The pointer argument is not used: its type alone selects this overload. The descriptor is built
// once, on the first call, and later calls return the same object.
const TypeDesc& orvTypeDesc(TypeDomaine*) {
    static const TypeDesc d = [] {
        TypeDesc r;
        r.Kind = TTypeKind::tkRecord;
        r.Nom = QString::fromUtf16(TMethodesTypeDomaine::NomType);
        r.Taille = sizeof(TypeDomaine);
        r.Taille32 = 8;
        r.Alignement32 = 1;  // seven bytes of weeks and one byte
        r.Ops = detail::OpsParDefaut<TypeDomaine>();
        r.Ops.Comparer = ClasseDecl<TComparerDomaine>()->GetComparateur();
        r.Ops.Texte = [](const void* p) { return static_cast<const TypeDomaine*>(p)->ToString(); };
        r.Ops.Serialiser = [](IFormatterTypesSimples& f, const void* p) {
            return f.WriteInt64(static_cast<const TypeDomaine*>(p)->Image());
        };
        r.Ops.Deserialiser = [](IFormatterTypesSimples& f, void* p) {
            return SerialiserDomaine(mDeserialise, p, f);
        };
        return r;
    }();
    // A separate static, initialised after d, because the attributes are attached to the final
    // address of the descriptor and not to the local r it is built from. Being static also keeps
    // them from being attached again on each call.
    static const bool attributs = [] {
        AttacherAttribut(&d, DefaultComparer(ClasseDecl<TComparerDomaine>()));
        AttacherAttribut(&d, DefaultSerializer(ClasseDecl<TSerializerDomaine>()));
        AttacherAttribut(&d, DefaultStringRepr(ClasseDecl<TStringReprDomaine>()));
        return true;
    }();
    (void)attributs;
    return d;
}

QString TMethodesTypeDomaine::Tracer(TypeDomaine AValeur, bool, TCustomTraceur* ATraceur) {
    // Without a tracer there is nowhere to get the markup from, so the text is empty.
    if (!ATraceur) return {};
    QString texte = ATraceur->TracerDebutParagraphe(u"Donnee", NomType);
    texte += ATraceur->TracerAttribut(u"Valeur", AValeur.ToString());
    texte += ATraceur->TracerFinParagraphe(u"Donnee");
    return texte;
}

int32_t TMethodesTypeDomaine::Serialiser(TypeDomaine AValeur, IFormatter* AFormateur,
                                         const TCustomFormatSerialisation*) {
    return AFormateur->WriteInt64(AValeur.Image());
}

TypeDomaine TMethodesTypeDomaine::Deserialiser(IFormatter* AFormateur, const TCustomFormatSerialisation*) {
    // Starting from 0 gives the image of the empty set if the read stores nothing.
    int64_t image = 0;
    AFormateur->ReadInt64(image);
    return TypeDomaine::DepuisImage(image);
}

Ref<IMetaInfo> TMethodesTypeDomaine::DeclarerMetaInfo() {
    return TSingletonMetaInfo::GetMetaInfo(GuidType, QString::fromUtf16(NomType));
}

// --- TMethodesDomaine -----------------------------------------------------------------

bool TMethodesDomaine::EstContinu(TypeDomaine ADomaine) {
    uint32_t d, f;
    if (!PremiereSuite(Bits(ADomaine), d, f)) return false;
    // The set is continuous when its first run is the whole set: 3, 4, 5 qualifies, while 3, 5 has
    // 3..3 as first run and does not. The empty set has no run and counts as not continuous.
    return (Bits(ADomaine) & cMasque) == TypeDomaine::Intervalle(d, f);
}

void TMethodesDomaine::RendreContinu(TypeDomaine& ADomaine) {
    // An empty set has no first or last week to span, so it is left alone. Otherwise the holes are
    // filled: weeks 3 and 7 become 3..7.
    if (ADomaine.EstVide()) return;
    ADomaine =
        DeBits(TypeDomaine::Intervalle(ADomaine.PremiereSemaine(), ADomaine.DerniereSemaine()) & cMasque);
}

// Looks only at the start of the set for single weeks two apart. Weeks 2, 4, 6, 9 give 2, 6 and
// true, the 9 being left for the caller. When there is no such pattern the bounds are those of the
// first run, with false; an empty set gives 0, 0 and false.
void TMethodesDomaine::EstEnQuinzaine(TypeDomaine ADomaine, uint32_t& ADebut, uint32_t& AFin,
                                      bool& AEstEnQuinzaine) {
    ADebut = AFin = 0;
    AEstEnQuinzaine = false;
    uint64_t copie = Bits(ADomaine) & cMasque;
    uint32_t d, f;
    if (!PremiereSuite(copie, d, f)) return;
    ADebut = d;
    AFin = f;
    // A run of two weeks or more cannot open a fortnightly series, and a set of one week has no
    // second week to compare with.
    if (f > d || copie == TypeDomaine::Intervalle(d, f)) return;
    copie &= ~TypeDomaine::Intervalle(d, d);
    uint32_t d2 = 0, f2 = 0;
    PremiereSuite(copie, d2, f2);
    // The second run must also be a single week: 2, 4, 5 is refused here because its second run is
    // 4..5.
    if (d2 != d + 2 || f2 != d2) return;  // the copy is not empty: the set was not one run
    uint32_t precedente = d;
    // The first pass accepts again the week just checked, so precedente reaches at least d + 2.
    // The series stops at a wrong gap, at a longer run or when the copy is empty: 2, 4, 6, 7 ends
    // at 4.
    while (PremiereSuite(copie, d2, f2) && d2 == f2 && d2 == precedente + 2) {
        copie &= ~TypeDomaine::Intervalle(d2, d2);
        precedente = d2;
    }
    AFin = precedente;
    AEstEnQuinzaine = true;
}

void TMethodesDomaine::RemplirLesSemainesEnQuinzaine(TypeDomaine& ADomaine) {
    // The scan works on a copy, so the weeks added to ADomaine are not taken for members while
    // later series are searched. Weeks 2, 4, 6, 9 become 2..6 and 9.
    uint64_t copie = Bits(ADomaine) & cMasque;
    while (copie != 0) {
        uint32_t debut, fin;
        bool quinzaine;
        EstEnQuinzaine(DeBits(copie), debut, fin, quinzaine);
        if (quinzaine)
            ADomaine.AjouterIntervalle(int(debut), int(fin));
        else
            PremiereSuite(copie, debut, fin);
        // Clears the series or run just handled. It begins at the lowest week left, so each pass
        // removes at least one bit and the loop ends.
        copie &= ~TypeDomaine::Intervalle(debut, fin);
    }
}

void TMethodesDomaine::SupprimerLesSemaines(uint32_t ADebut, uint32_t AFin, TypeDomaine& ADomaine) {
    ADomaine = DeBits(Bits(ADomaine) & ~TypeDomaine::Intervalle(ADebut, AFin) & cMasque);
}

void TMethodesDomaine::InverserLesSemaines(TypeDomaine& ADomaine, TypeDomaine AMasque) {
    // Exclusive or flips just the weeks of AMasque and leaves the others as they were: 1, 2 with
    // mask 2, 3 gives 1, 3.
    ADomaine = DeBits((Bits(ADomaine) ^ Bits(AMasque)) & cMasque);
}

// The rank is counted among the weeks of the same kind, present or absent, up to and including
// ASemaine. With weeks 2, 5, 6 in the set, week 5 has rank 2, and week 4, which is absent, has
// rank 3 after 1 and 3.
uint32_t TMethodesDomaine::RangSemaine(uint32_t ASemaine, TypeDomaine ADomaine) {
    const uint64_t jusque = TypeDomaine::Intervalle(1, ASemaine) & cMasque;
    const uint64_t b = Bits(ADomaine) & cMasque;
    if (ADomaine.Contient(ASemaine)) return uint32_t(std::popcount(b & jusque));
    // The complement also sets bit 0 and the bits above 52; jusque starts at week 1 and is masked,
    // so they are not counted.
    return uint32_t(std::popcount(~b & jusque));
}

bool TMethodesDomaine::PlusTardQue(TypeDomaine ADomaine1, TypeDomaine ADomaine2) {
    // Comparing images as numbers lets the highest week that differs decide: week 10 alone is
    // later than 1..9, and 9, 10 is later than 10 alone.
    return ADomaine1.Image() > ADomaine2.Image();
}

TypeDomaine TMethodesDomaine::PremieresSemaines(TypeDomaine ADomaine, int ANombreSemaines) {
    uint64_t reste = Bits(ADomaine) & cMasque, r = 0;
    for (int i = 0; i < ANombreSemaines && reste != 0; ++i) {
        // A value and its two's complement share only their lowest set bit, so this isolates the
        // earliest week left. Weeks 3, 4, 9 with a count of 2 give 3, 4; a count of zero or less
        // gives the empty set.
        const uint64_t bas = reste & (~reste + 1);
        r |= bas;
        reste ^= bas;
    }
    return DeBits(r);
}

// Widens each run by the given numbers of weeks, kept within 1..52, and tells whether the set
// changed. ADomaine is passed by value, so the same variable may serve as source and result.
bool TMethodesDomaine::Etendre(int ANombreSemainesAvant, int ANombreSemainesApres, TypeDomaine ADomaine,
                               TypeDomaine& ADomaineEtendu) {
    uint64_t etendu = 0;
    uint64_t copie = Bits(ADomaine) & cMasque;
    uint32_t d, f;
    while (PremiereSuite(copie, d, f)) {
        // Comparing before subtracting keeps the start at week 1 or later: run 3..4 with 5 weeks
        // before starts at 1. If the bounds meet or cross, as negative counts can make them do,
        // only the start week is added.
        const int64_t debut = ANombreSemainesAvant < int64_t(d) ? int64_t(d) - ANombreSemainesAvant : 1;
        const int64_t fin = std::min<int64_t>(int64_t(f) + ANombreSemainesApres, 52);
        etendu |=
            (debut < fin ? TypeDomaine::Intervalle(debut, fin) : TypeDomaine::Intervalle(debut, debut)) &
            cMasque;
        // The run itself leaves the copy too, so that a negative extension cannot loop forever.
        copie &= ~etendu & ~TypeDomaine::Intervalle(d, f);
    }
    ADomaineEtendu = DeBits(etendu);
    return ADomaineEtendu != ADomaine;
}

TypeDomaine TMethodesDomaine::CreerDepuisDate(TDateTime ADate, TDateTime APremiereDate, bool AOnRemplit,
                                              bool ADateComprise) {
    const int n = TMethodesCalendrier::NumeroSemaine(ADate, APremiereDate, false);
    if (n <= 0) return cDomaineVide;
    // Past week 52 the whole year lies before the date, so filling up to it gives all the weeks;
    // without filling, the date has no week of its own in the set.
    if (n > 52) return AOnRemplit ? cDomainePlein : cDomaineVide;
    TypeDomaine r;
    if (!AOnRemplit)
        r.AjouterSemaine(unsigned(n));
    else
        r.AjouterIntervalle(1, ADateComprise ? n : n - 1);
    return r;
}

TypeDomaine TMethodesDomaine::CreerDepuisDates(TDateTime ADateDebut, TDateTime ADateFin,
                                               TDateTime APremiereDate) {
    int a = TMethodesCalendrier::NumeroSemaine(ADateDebut, APremiereDate, false);
    int b = TMethodesCalendrier::NumeroSemaine(ADateFin, APremiereDate, false);
    // A date outside the 52 weeks gives the empty set; the span is not cut to the part inside the
    // year. Dates in reverse order are accepted and swapped below.
    if (a < 1 || a > 52 || b < 1 || b > 52) return cDomaineVide;
    if (b < a) std::swap(a, b);
    TypeDomaine r;
    r.AjouterIntervalle(a, b);
    return r;
}

TypeDomaine TMethodesDomaine::CreerDepuisString(QStringView AValeur) {
    TypeDomaine r;
    // The text is positional, character k - 1 standing for week k, so a shorter one is refused
    // whole. Characters after the 52nd are ignored, and a character other than '0' marks its week
    // as present.
    if (AValeur.size() < 52) return r;
    for (int k = 1; k <= 52; ++k)
        if (AValeur[k - 1] != u'0') r.AjouterSemaine(unsigned(k));
    return r;
}

QString TMethodesDomaine::ToStringWithoutBracket(TypeDomaine AValeur) {
    // The inverse of CreerDepuisString: 52 characters, '1' for a week present and '0' for one
    // absent.
    QString s(52, u'0');
    for (int k = 1; k <= 52; ++k)
        if (AValeur.Contient(unsigned(k))) s[k - 1] = u'1';
    return s;
}

QString TMethodesDomaine::ToStrDomaine(TypeDomaine ADomaine, bool ACalendaire, TDateTime APremiereDate) {
    const uint64_t b = Bits(ADomaine) & cMasque;
    // Runs are found on the weeks of the set and only their ends are renumbered, so with calendar
    // numbers a run may read "50..3". CreerDepuisStrDomaine accepts such a range.
    return TexteParSuites(
        52, [b](int k) { return (b >> k) & 1; },
        [&](int k) { return TMethodesCalendrier::NumeroSemaineEnChaine(k, APremiereDate, ACalendaire); });
}

TypeDomaine TMethodesDomaine::CreerDepuisStrDomaine(QStringView AValeur, bool ACalendaire,
                                                    TDateTime APremiereDate) {
    const QStringView texte = Rogner(AValeur);
    // The first closing bracket must be the last character, which rules out both a missing bracket
    // and text after it.
    if (texte.isEmpty() || texte.front() != u'[' || texte.indexOf(u']') != texte.size() - 1)
        return cDomaineVide;

    // Numbers are gathered first: one bad piece makes the whole text give no week.
    uint64_t produits = 0;  // bit n: number n (0..63) was produced; others are never weeks
    auto produire = [&](int64_t debut, int64_t fin) { produits |= TypeDomaine::Intervalle(debut, fin); };

    QStringView reste = texte.mid(1, texte.size() - 2);
    bool intervalleOuvert = false;
    int debutIntervalle = 0;
    while (!reste.isEmpty()) {
        const qsizetype point = reste.indexOf(u'.');
        const qsizetype virgule = reste.indexOf(u',');
        // A piece ends at the nearer of the next dot and the next comma. For "3..5,8" the pieces
        // are 3, an empty one between the dots, 5 and 8: the first opens a range, 5 closes it and
        // 8 stands alone.
        const bool avantPoint = point >= 0 && !(virgule >= 0 && virgule < point);
        const qsizetype finPiece = avantPoint ? point : (virgule >= 0 ? virgule : reste.size());
        const QStringView piece = Rogner(reste.left(finPiece));
        reste = reste.mid(std::min(finPiece + 1, reste.size()));
        if (avantPoint && piece.isEmpty()) continue;  // between the two dots of ".."
        int n = 0;
        if (!TryStrToInt(piece, n)) return cDomaineVide;
        if (intervalleOuvert) {
            intervalleOuvert = false;
            // 53 is allowed because a calendar year may have that many weeks; the number is
            // filtered further down when it has no place in the set.
            if (n < 1 || n > 53 || debutIntervalle > 53) return cDomaineVide;
            if (debutIntervalle <= n) {
                produire(debutIntervalle, n);
            } else {  // the range goes round the year: 53 is followed by 1
                // "50..3" gives 50..53 and 1..3. In a year without a week 53 that number is
                // dropped later, by the mask or by LundiSemaineCalendaire.
                produire(debutIntervalle, 53);
                produire(1, n);
            }
        } else if (avantPoint) {
            intervalleOuvert = true;
            debutIntervalle = n;
        } else {
            produire(n, n);
        }
    }

    TypeDomaine r;
    // Without calendar numbering the numbers are already weeks of the set, so masking off 0 and 53
    // upward is enough.
    if (!ACalendaire) return DeBits(produits & cMasque);
    int anneeP, moisP, jourP;
    DecodeDate(APremiereDate, anneeP, moisP, jourP);
    const int semaineP = TMethodesCalendrier::NumeroSemaine(APremiereDate, APremiereDate, true);
    for (int c = 1; c <= 53; ++c) {
        if (!((produits >> c) & 1)) continue;
        TDateTime lundi;
        // Calendar numbers below that of the first date belong to the next year: if the first date
        // is in week 36, number 40 is taken in its year and number 2 in the following one. The
        // Monday found is then turned back into a week of the set.
        if (!LundiSemaineCalendaire(c < semaineP ? anneeP + 1 : anneeP, c, lundi)) continue;
        r.AjouterDomaine(CreerDepuisDates(lundi, lundi, APremiereDate));
    }
    return r;
}

// Months 1..13 go to bits 0..12, one position lower than their number: month 3 gives 4 and month
// 13 gives 4096. CardinalToTypeDomaineMensuel reverses this and ignores higher bits.
uint32_t TMethodesDomaine::TypeDomaineMensuelToCardinal(TypeDomaineMensuel ADomaine) {
    uint32_t r = 0;
    for (unsigned k = 1; k <= 13; ++k)
        if (ADomaine.Contient(k)) r |= 1u << (k - 1);
    return r;
}

TypeDomaineMensuel TMethodesDomaine::CardinalToTypeDomaineMensuel(uint32_t AValeur) {
    TypeDomaineMensuel r;
    for (unsigned k = 1; k <= 13; ++k)
        if (AValeur & (1u << (k - 1))) r.Ajouter(k);
    return r;
}

TypeDomaine TMethodesDomaine::SemainesDuMois(uint8_t AMois, TDateTime APremiereDate) {
    TypeDomaine r;
    if (AMois < 1 || AMois > 13) return r;
    // A month past the last year a date can hold has no weeks; the calendar would raise.
    int annee, mois;
    TMethodesCalendrier::AnalyserMois(AMois, APremiereDate, annee, mois);
    if (annee > 9999) return r;
    int debut, fin;
    TMethodesCalendrier::CalculerSemainesDuMoisNumero(AMois, APremiereDate, debut, fin, true);
    // An end before the start leaves the set empty, and the mask cuts off weeks beyond the 52.
    if (fin >= debut) r = DeBits(TypeDomaine::Intervalle(debut, fin) & cMasque);
    return r;
}

QString TMethodesDomaine::ToStrSemaineDomaine(TypeDomaine ADomaine, TDateTime APremiereDate,
                                              bool AAvecSemainesCalendaires) {
    const uint32_t premiere = ADomaine.PremiereSemaine(), derniere = ADomaine.DerniereSemaine();
    QString s =
        LoadResString(TypeDomaine_RS_Semaine) + u' ' +
        TMethodesCalendrier::NumeroSemaineEnChaine(int(premiere), APremiereDate, AAvecSemainesCalendaires);
    // Only the first and last weeks are named and holes between them do not show: 3, 5, 9 reads as
    // 3 - 9. A single week is written once.
    if (derniere != premiere)
        s += QStringLiteral(" - ") + TMethodesCalendrier::NumeroSemaineEnChaine(int(derniere), APremiereDate,
                                                                                AAvecSemainesCalendaires);
    return s;
}

// Element k is bit k % 8 of byte k / 8, so element 10 is bit 2 of byte 1. Bit 0 of the first byte
// is not shown, and ABits must hold ANombreElements / 8 + 1 bytes: 7 for 52 elements.
QString TMethodesDomaine::TraceDebug(const uint8_t* ABits, int ANombreElements) {
    ORV_REQUIRE(ABits != nullptr);
    return TexteParSuites(
        ANombreElements, [ABits](int k) { return (ABits[k / 8] >> (k % 8)) & 1; },
        [](int k) { return QString::number(k); });
}

QString TMethodesDomaine::ToStrDatePremiereSemaine(TypeDomaine ADomaine, int AJourDebut,
                                                   TDateTime APremiereDate, TDateTime ADateMin,
                                                   QStringView AFormat) {
    if (ADomaine == cDomaineVide) return QStringLiteral("?");
    QString motif = Rogner(AFormat).toString().toLower();
    QString prefixe;
    if (motif.startsWith(u"le")) {
        prefixe = LoadResString(TypeDomaine_RS_DomaineLe);
        // The keyword must go before the counts are read, as LireComptes expects pattern letters
        // at the front.
        motif = motif.mid(2);
    }
    const Comptes c = LireComptes(Rogner(motif).toString());
    // The later of the two days wins, so the text does not show a day before ADateMin.
    const long long jour =
        std::max(JourDeSemaine(APremiereDate, ADomaine.PremiereSemaine(), AJourDebut), JourEntier(ADateMin));
    return AvecEspace(prefixe) + FormaterJour(jour, c.J, c.D, c.M, c.Y);
}

// Writes the span from AJourDebut of the first week to AJourFin of the last, ignoring holes. A
// keyword in the pattern picks the linking words; one week with equal start and end days gives a
// single date.
QString TMethodesDomaine::ToStrDate(TypeDomaine ADomaine, int AJourDebut, int AJourFin,
                                    TDateTime APremiereDate, TDateTime ADateMin, TDateTime ADateMax,
                                    QStringView AFormat) {
    if (ADomaine == cDomaineVide) return QStringLiteral("?");
    const bool unJour = ADomaine.NombreSemaines() == 1 && AJourDebut == AJourFin;
    QString motif = Rogner(AFormat).toString().toLower();
    QString prefixe, milieu;
    bool tiret = false;
    if (motif.contains(u"au")) {
        if (!unJour) milieu = LoadResString(TypeDomaine_RS_DomaineAu);
        if (motif.contains(u"du")) {
            prefixe = LoadResString(unJour ? TypeDomaine_RS_DomaineLe : TypeDomaine_RS_DomaineDu);
            // Keywords are cut off by length from the front, so they must open the pattern: 4
            // letters for "duau", 2 for "au", 7 for "entrele" and 5 for "tiret".
            motif = motif.mid(4);
        } else {
            motif = motif.mid(2);
        }
    } else if (motif.contains(u"entrele")) {
        if (unJour) {
            prefixe = LoadResString(TypeDomaine_RS_DomaineLe);
        } else {
            prefixe = LoadResString(TypeDomaine_RS_DomaineEntreLe);
            milieu = LoadResString(TypeDomaine_RS_DomaineEtLe);
        }
        motif = motif.mid(7);
    } else if (motif.contains(u"tiret")) {
        tiret = true;
        if (!unJour) milieu = QStringLiteral("-");
        motif = motif.mid(5);
    }
    Comptes c = LireComptes(Rogner(motif).toString());

    const long long debut =
        std::max(JourDeSemaine(APremiereDate, ADomaine.PremiereSemaine(), AJourDebut), JourEntier(ADateMin));
    const long long fin =
        std::min(JourDeSemaine(APremiereDate, ADomaine.DerniereSemaine(), AJourFin), JourEntier(ADateMax));
    if (unJour) return Rogner(AvecEspace(prefixe) + FormaterJour(debut, c.J, c.D, c.M, c.Y)).toString();

    int anneeD, moisD, jourD, anneeF, moisF, jourF;
    DecodeDate(TDateTime(debut), anneeD, moisD, jourD);
    DecodeDate(TDateTime(fin), anneeF, moisF, jourF);
    const bool memeAnnee = anneeD == anneeF;
    const bool memeMois = memeAnnee && moisD == moisF;
    // An optional year appears, with two digits, only when the span crosses into another year.
    if (c.AnneeOptionnelle && c.Y == 0 && !memeAnnee) c.Y = 2;
    const QString texteFin = FormaterJour(fin, c.J, c.D, c.M, c.Y);
    int mDebut = c.M, yDebut = c.Y;
    // With a month in letters, what both dates share is written once, in the end date: 3 to 7
    // March 2025 shortens the start to its day. Numeric months and the dash form keep both dates
    // whole. The same month implies the same year, so a start without month has no year either.
    if (!tiret) {
        if (c.Y > 0 && c.M > 2 && memeAnnee) yDebut = 0;
        if (c.M > 2 && memeMois) mDebut = 0;
    }
    const QString texteDebut = FormaterJour(debut, c.J, c.D, mDebut, yDebut);
    // Without a middle word the two dates still need a space between them.
    const QString entre = milieu.isEmpty() ? QStringLiteral(" ") : u' ' + milieu + u' ';
    return Rogner(AvecEspace(prefixe) + texteDebut + entre + texteFin).toString();
}

QString TMethodesDomaine::ToStrDates(TypeDomaine ADomaine, int AJourDebut, int AJourFin,
                                     TDateTime APremiereDate, TDateTime ADateMin, TDateTime ADateMax,
                                     QStringView AFormat, QStringView ASeparateur) {
    if (ADomaine == cDomaineVide) return QStringLiteral("?");
    QString s;
    uint64_t reste = Bits(ADomaine) & cMasque;
    uint32_t d, f;
    // Each run becomes its own span through ToStrDate, so holes show here: weeks 2, 3 and 7 give
    // two texts joined by ASeparateur.
    while (PremiereSuite(reste, d, f)) {
        const uint64_t suite = TypeDomaine::Intervalle(d, f);
        if (!s.isEmpty()) s += u' ' + ASeparateur.toString() + u' ';
        s += ToStrDate(DeBits(suite), AJourDebut, AJourFin, APremiereDate, ADateMin, ADateMax, AFormat);
        reste &= ~suite;
    }
    return s;
}

// --- TMethodesIntegerParSemaine -------------------------------------------------------

TypeDomaine TMethodesIntegerParSemaine::DomaineDepassantSeuil(const TypeIntegerParSemaine& AValeurs,
                                                              int32_t ASeuil, TypeDomaine ADomaine) {
    TypeDomaine r;
    for (int k = 1; k <= 52; ++k)
        if (ADomaine.Contient(unsigned(k)) && AValeurs[k] > ASeuil) r.AjouterSemaine(unsigned(k));
    return r;
}

}  // namespace orv
