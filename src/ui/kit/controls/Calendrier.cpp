/*
 * Holds the chosen day in FDate, which a click in the painted grid or a change in the header boxes
 * moves through SetDate. SetDate clamps the value, then writes the header boxes back while
 * FMiseAJour mutes their signals, so the two directions don't feed each other. Painting leaves the
 * grid's measures behind for the mouse hit test, which finds no day until a first painting. The
 * date edit keeps its own copy of the bounds and weekdays and hands each change on to its popup,
 * whose set of forbidden days it reads back when it checks a typed date.
 */
#include "ui/kit/controls/Calendrier.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/Locale.h"
#include "ui/kit/skin/Couleurs.h"

namespace orv {

// DayOfWeek counts from 1 for Sunday, so taking 1 away gives the bit number used in TJoursSemaine.
int JourSemaine(TDateTime ADate) {
    return DayOfWeek(ADate) - 1;
}

namespace {

// Disposer sizes the header with this height and Dessiner starts the day names below it, so the
// panel doesn't cover the grid.
constexpr int HauteurEntete = 29;
// Years the year box takes into account.
constexpr int AnneeMin = 1761, AnneeMax = 9999;

// A date's whole part is the day and its fraction the time, so two moments of one day compare
// equal once both pass through here.
TDateTime Jour(TDateTime ADate) {
    return std::floor(ADate);
}

int Annee(TDateTime ADate) {
    int a, m, j;
    DecodeDate(ADate, a, m, j);
    return a;
}

// The day's date in another month, its day clamped to that month's length.
TDateTime MemeJourDans(TDateTime ADate, int AAnnee, int AMois) {
    // 31 January 2023 moved to February gives 28 February, since EncodeDate needs a day that
    // exists in the month. The time of day is added back unchanged.
    int a, m, j;
    DecodeDate(ADate, a, m, j);
    return EncodeDate(AAnnee, AMois, std::min(j, DaysInAMonth(AAnnee, AMois))) + (ADate - Jour(ADate));
}

// A bound of 0 is skipped, and a null ADates means there are no forbidden days to look up. The
// bounds are compared with their time of day included, while the set is searched by day alone.
bool Interdite(TDateTime ADate, TDateTime AMin, TDateTime AMax, TJoursSemaine AJours,
               const TypeEnsembleDateTime* ADates) {
    if (AMin != 0 && ADate < AMin) return true;
    if (AMax != 0 && ADate > AMax) return true;
    if (AJours & (1u << JourSemaine(ADate))) return true;
    return ADates && ADates->Contains(Jour(ADate));
}

// The loop drawn around a day: the ring of the selected day, or the open stroke of today.
void DessinerBoucle(QImage& AImage, QPainter& p, int cx, int cy, int ALargeur, int AHauteur, bool ASelection,
                    const QColor& ACouleur) {
    // Each row is left, top, right, bottom as offsets from the cell's centre, with right and
    // bottom excluded: {2, -6, 8, -4} covers 6 by 2 pixels. Both loops share these pieces.
    static constexpr int Commun[15][4] = {
        {2, -6, 8, -4},   {7, -5, 11, -3},  {11, -4, 13, -3}, {11, -3, 14, -2},  {12, -2, 14, 3},
        {10, 3, 13, 4},   {6, 4, 11, 6},    {-10, 5, 7, 7},   {-12, 4, -9, 6},   {-14, 3, -12, 5},
        {-15, 2, -13, 3}, {-16, 1, -14, 2}, {-15, 0, -13, 1}, {-14, -2, -12, 0}, {-12, -3, -10, -1}};
    // These pieces close the upper left of the ring. Some meet only at a corner, which still holds
    // the fill below because it spreads to four neighbours and not diagonally.
    static constexpr int Selection[3][4] = {{-10, -4, -7, -2}, {-7, -5, -5, -4}, {-5, -6, 2, -5}};
    static constexpr int Jour[2][4] = {{-10, -4, -8, -2}, {-16, -7, 3, -5}};
    QRegion region;
    const auto ajouter = [&](const int(&r)[4]) {
        // QRect built from two points includes both of them, hence the 1 taken off the excluded
        // right and bottom.
        region += QRect(QPoint(cx + r[0], cy + r[1]), QPoint(cx + r[2] - 1, cy + r[3] - 1));
    };
    for (const auto& r : Commun) ajouter(r);
    if (ASelection)
        for (const auto& r : Selection) ajouter(r);
    else
        for (const auto& r : Jour) ajouter(r);
    // The loop has a fixed size, so a cell smaller than it cuts the loop off here instead of
    // letting it run over its neighbours.
    const QRect limites(cx - 16, cy - 7, ALargeur, AHauteur);
    region &= limites;
    p.save();
    p.setClipRegion(region);
    p.fillRect(limites, ACouleur);
    p.restore();
    if (!ASelection) return;
    // The inside of the ring, up to the ring's colour, within the loop's bounds.
    p.end();
    const QRect zone = limites & AImage.rect();
    // One point lies on the ring and gives the colour to stop at, the other lies inside it and
    // starts the fill. If a small cell leaves either out, the ring stays unfilled.
    const QPoint bord(cx + 2, cy - 6), depart(cx - 11, cy + 1);
    if (zone.contains(bord) && zone.contains(depart)) {
        const QRgb limite = AImage.pixel(bord);
        const QRgb remplissage = ACouleur.rgb();
        std::vector<QPoint> pile{depart};
        while (!pile.empty()) {
            const QPoint q = pile.back();
            pile.pop_back();
            if (!zone.contains(q)) continue;
            const QRgb c = AImage.pixel(q);
            // Stopping at the fill colour as well is what ends the loop: a pixel already filled
            // would otherwise push its neighbours again without end.
            if (c == limite || c == remplissage) continue;
            AImage.setPixel(q, remplissage);
            pile.insert(pile.end(), {q + QPoint(1, 0), q - QPoint(1, 0), q + QPoint(0, 1), q - QPoint(0, 1)});
        }
    }
    // Starting the painter again resets its font and pen, so a caller must set both after drawing
    // a selected day.
    p.begin(&AImage);
}

}  // namespace

// --- Month calendar ---

TKXbsSkinMonthCalendar::TKXbsSkinMonthCalendar(QWidget* AParent, const QString& AElement)
    : TKXbsSkinPack<QWidget>(AElement, AParent), FCouleurs(JeuCouleursPredefini(JeuGris)) {
    FEntete = new TKXPanelArrondi(this);
    FEntete->SetRayonCourbure(8);
    FEntete->SetParentRayonCourbure(false);
    FEntete->SetParentCoinsArrondis(false);
    FEntete->SetCoinsArrondis(Coin(akBasGauche) | Coin(akBasDroit));
    FEntete->Color = FCouleurs.CouleurFoncee;
    FBoiteMois = new TKXbsSkinComboBox(FEntete);
    FBoiteMois->resize(100, 17);
    FBoiteMois->setMaxVisibleItems(12);
    // The box itself is the connection's context, so the lambda is disconnected when the box is
    // destroyed.
    QObject::connect(FBoiteMois, &QComboBox::currentIndexChanged, FBoiteMois, [this] { ChangementMois(); });
    FBoiteAnnee = new TKXbsSkinSpinEdit(FEntete);
    FBoiteAnnee->resize(60, 17);
    FBoiteAnnee->setRange(0, 9999);  // four characters; years outside 1761..9999 are ignored
    QObject::connect(FBoiteAnnee, &QSpinBox::valueChanged, FBoiteAnnee, [this] { ChangementAnnee(); });
    resize(200, 150);
    // FDate must hold a real day before the header is refreshed, because the year and the month
    // list are decoded from it.
    FDate = Jour(Aujourdhui());
    RafraichirEntete();
}

// The maximum is applied last, so it wins if the bounds cross. Forbidden weekdays and days are not
// looked at here; mouseReleaseEvent tests them before it calls this.
void TKXbsSkinMonthCalendar::SetDate(TDateTime ADate) {
    if (FDateMin != 0 && ADate < FDateMin) ADate = FDateMin;
    if (FDateMax != 0 && ADate > FDateMax) ADate = FDateMax;
    FDate = ADate;
    RafraichirEntete();
}

// The current date stays put even if its weekday becomes forbidden. The grid then draws it as a
// forbidden day, without the ring.
void TKXbsSkinMonthCalendar::SetJoursInterdits(TJoursSemaine AJours) {
    FJoursInterdits = AJours;
    update();
}

void TKXbsSkinMonthCalendar::AjouterDateInterdite(TDateTime ADate) {
    FDatesInterdites.Add(Jour(ADate));
    update();
}

void TKXbsSkinMonthCalendar::AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) {
    // From day 10 at 18:00 to day 12 at 00:00 this adds 10, 11 and 12. An end before the start's
    // day adds nothing.
    for (TDateTime d = Jour(ADebut); d <= AFin; d += 1) FDatesInterdites.Add(d);
    update();
}

void TKXbsSkinMonthCalendar::AjouterDatesInterdites(std::span<const TDateTime> ADates) {
    for (TDateTime d : ADates) AjouterDateInterdite(d);
}

void TKXbsSkinMonthCalendar::DefinirDatesInterdites(std::span<const TDateTime> ADates) {
    FDatesInterdites = TypeEnsembleDateTime();
    AjouterDatesInterdites(ADates);
    // Needed for an empty span, where no added date has asked for a repaint.
    update();
}

void TKXbsSkinMonthCalendar::SetDateMin(TDateTime ADate) {
    // The bound is stored before the year box learns of it, because the box may raise its value
    // and signal at once. With 5 January 2020 and a minimum of 10 March 2022, the box goes to
    // 2022, the date follows to 5 January 2022, and SetDate clamps that to 10 March.
    FDateMin = ADate;
    // A bound taken away gives the year box its full range back.
    FBoiteAnnee->setMinimum(FDateMin != 0 ? Annee(FDateMin) : 0);
    // Passing the current date back in is enough, as SetDate does the clamping.
    if (FDateMin != 0 && FDate < FDateMin) SetDate(FDate);
    // The month list can change even when the date is already within the bounds.
    RafraichirEntete();
}

void TKXbsSkinMonthCalendar::SetDateMax(TDateTime ADate) {
    FDateMax = ADate;
    FBoiteAnnee->setMaximum(FDateMax != 0 ? Annee(FDateMax) : 9999);
    if (FDateMax != 0 && FDate > FDateMax) SetDate(FDate);
    RafraichirEntete();
}

// Day 3 sets bit 3, value 8, and leaves the other days as they were.
void TKXbsSkinMonthCalendar::AjouterJourInterdit(int AJour) {
    SetJoursInterdits(FJoursInterdits | TJoursSemaine(1u << AJour));
}

bool TKXbsSkinMonthCalendar::EstDateInterdite(TDateTime ADate) const {
    return Interdite(ADate, FDateMin, FDateMax, FJoursInterdits, &FDatesInterdites);
}

// Months are cut only in the year of a bound. With a minimum of 15 March 2020, the year 2020 lists
// 3 to 12 followed by two zeros, and 2021 lists all twelve.
bool TKXbsSkinMonthCalendar::ConstruireListeMois(int AAnnee) {
    std::array<int, 12> mois{};
    int n = 0;
    int aMin = 0, mMin = 0, jMin = 0, aMax = 0, mMax = 0, jMax = 0;
    if (FDateMin != 0) DecodeDate(FDateMin, aMin, mMin, jMin);
    if (FDateMax != 0) DecodeDate(FDateMax, aMax, mMax, jMax);
    for (int m = 1; m <= 12; ++m)
        if ((FDateMin == 0 || AAnnee != aMin || m >= mMin) && (FDateMax == 0 || AAnnee != aMax || m <= mMax))
            mois[size_t(n++)] = m;
    if (mois == FMoisListes) return false;
    FMoisListes = mois;
    // The earlier value is put back rather than false, since RafraichirEntete calls this with the
    // flag already set and still needs it afterwards.
    const bool avant = FMiseAJour;
    FMiseAJour = true;
    FBoiteMois->ViderListe();
    for (int m : FMoisListes)
        if (m) FBoiteMois->addItem(FormatSettings().LongMonthNames[size_t(m - 1)]);
    FMiseAJour = avant;
    return true;
}

// Picks the last listed month not after the date's own: with 3 to 12 listed, May gives entry 2. A
// month before the list falls on entry 0.
void TKXbsSkinMonthCalendar::RafraichirEntete() {
    int a, m, j;
    DecodeDate(FDate, a, m, j);
    const bool avant = FMiseAJour;
    FMiseAJour = true;
    FBoiteAnnee->setValue(a);
    const bool change = ConstruireListeMois(a);
    int entree = 0, dernier = 0;
    for (int i = 0; i < 12 && FMoisListes[size_t(i)]; ++i) {
        dernier = i;
        if (FMoisListes[size_t(i)] <= m) entree = i;
    }
    if (m > FMoisListes[size_t(dernier)]) entree = dernier;
    FBoiteMois->setCurrentIndex(entree);
    FMiseAJour = avant;
    // Runs once the flag is restored, so that a date whose month is no longer listed moves to the
    // entry just picked. The refresh this causes finds the same list and goes no further.
    if (change) ChangementMois();
    update();
}

// OnClick comes after SetDate, so its handler reads the new date.
void TKXbsSkinMonthCalendar::DeplacerVers(int AAnnee, int AMois) {
    SetDate(MemeJourDans(FDate, AAnnee, AMois));
    if (OnClick) OnClick();
}

void TKXbsSkinMonthCalendar::ChangementMois() {
    if (FMiseAJour) return;
    const int i = FBoiteMois->currentIndex();
    // The index is -1 when the box is empty, and a zero marks the end of the listed months.
    if (i < 0 || i >= 12 || FMoisListes[size_t(i)] == 0) return;
    int a, m, j;
    DecodeDate(FDate, a, m, j);
    if (FMoisListes[size_t(i)] != m) DeplacerVers(a, FMoisListes[size_t(i)]);
}

void TKXbsSkinMonthCalendar::ChangementAnnee() {
    if (FMiseAJour) return;
    const int v = FBoiteAnnee->value();
    // Typing 2024 can pass through 2, 20 and 202, which must not move the date on the way.
    if (v < AnneeMin || v > AnneeMax) return;
    int a, m, j;
    DecodeDate(FDate, a, m, j);
    if (v != a) DeplacerVers(v, m);
}

void TKXbsSkinMonthCalendar::Disposer() {
    FEntete->setGeometry(1, 1, width() - 1, HauteurEntete);
    FBoiteMois->move(8, HauteurEntete / 2 - FBoiteMois->height() / 2);
    // right() is the last column inside the box, so the 1 steps past it before the gap of 8. With
    // a month box 100 wide at 8, the year box starts at 116.
    FBoiteAnnee->move(FBoiteMois->geometry().right() + 1 + 8, HauteurEntete / 2 - FBoiteAnnee->height() / 2);
}

void TKXbsSkinMonthCalendar::resizeEvent(QResizeEvent* AEvent) {
    TKXbsSkinPack<QWidget>::resizeEvent(AEvent);
    Disposer();
}

void TKXbsSkinMonthCalendar::SetSkinData(TKXbsSkinData* ASkinData) {
    TKXbsSkinPack<QWidget>::SetSkinData(ASkinData);
    FBoiteMois->SetSkinData(ASkinData);
    FBoiteAnnee->SetSkinData(ASkinData);
    // Without skin data the calendar keeps the colours it already has.
    if (ASkinData) FCouleurs = ASkinData->SkinJeuxCouleurs();
    FEntete->Color = FCouleurs.CouleurFoncee;
    FEntete->update();
    update();
}

void TKXbsSkinMonthCalendar::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0) return;
    FSkinnable.InitSiNecessaire();
    // The calendar is drawn into an image first because filling the selected day's ring reads
    // pixels back.
    QImage image(size(), QImage::Format_RGB32);
    Dessiner(image);
    QPainter(this).drawImage(0, 0, image);
}

void TKXbsSkinMonthCalendar::Dessiner(QImage& AImage) {
    const QRect r = AImage.rect();
    QPainter p(&AImage);
    p.fillRect(r, VersQColor(FCouleurs.CouleurLight));
    QFont police = font();
    police.setBold(false);
    police.setItalic(false);
    p.setFont(police);
    const TFormatSettings& fs = FormatSettings();
    // Day names.
    const int cw = (r.width() - 4) / 7;
    const int y = HauteurEntete + r.top() + 8;
    const QFontMetrics fm(police);
    for (int i = 0; i < 7; ++i) {
        // With FirstDayOfWeek at 1 the columns run 1 to 6, then 0, so Sunday comes last.
        const int d = (FirstDayOfWeek + i) % 7;
        p.setPen((FJoursInterdits & (1u << d)) ? VersQColor(FCouleurs.CouleurLegere) : QColor(Qt::black));
        p.drawText(QRect(r.left() + 2 + i * cw, y, cw, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   fs.ShortDayNames[size_t(d)]);
    }
    const int l = fm.height() + y + 1;
    p.setPen(VersQColor(FCouleurs.CouleurFoncee));
    p.drawLine(r.left() + 1, l, r.right() - 1, l);
    const int rh = (r.bottom() + 1 - l - 4) / 6;
    // DateAuPoint divides by these, so the hit test follows the grid as last painted.
    FLargeurColonne = cw;
    FHauteurLigne = rh;
    FLigne = l;
    // The grid: the first cell's number from the weekday of the 1st.
    int a, m, j;
    DecodeDate(FDate, a, m, j);
    const TDateTime premier = EncodeDate(a, m, 1);
    // e is the column of the 1st counted from 1, with 0 standing for the seventh. In a
    // Monday-first grid, a 1st on Wednesday gives e = 3 and f = -1, so the third cell is day 1; a
    // 1st on Sunday gives e = 0 and f = -5, so the seventh is.
    const int e = (DayOfWeek(premier) - FirstDayOfWeek + 7) % 7;
    const int f = e == 0 ? -5 : 2 - e;
    const int jours = DaysInAMonth(a, m);
    const TDateTime aujourdhui = Jour(Aujourdhui());
    for (int ligne = 0; ligne < 6; ++ligne)
        for (int c = 0; c < 7; ++c) {
            // Numbers below 1 fall in the month before and those above jours in the month after.
            // Even from -5 the last of the 42 cells reaches 36, so every month fits.
            const int n = f + c + 7 * ligne;
            const TDateTime date = premier + n - 1;
            const int bas = l + rh + 3 + ligne * rh;
            const int x = r.left() + 2 + c * cw;
            const int cx = x + cw / 2, cy = bas - rh / 2;
            const bool interdite = EstDateInterdite(date);
            QFont pc = police;
            pc.setBold(BoldDays);
            QColor couleur;
            // Being forbidden takes precedence over being selected, so a forbidden current date
            // gets no ring.
            if (Jour(date) != Jour(FDate) || interdite) {
                if (interdite) {
                    couleur = VersQColor(FCouleurs.CouleurClaire);
                    pc.setItalic(true);
                } else if (n >= 1 && n <= jours)
                    couleur = VersQColor(FCouleurs.CouleurFoncee);
                else {
                    couleur = VersQColor(FCouleurs.CouleurMoyen2);
                    pc.setItalic(true);
                }
            } else {
                DessinerBoucle(AImage, p, cx, cy, cw, rh, true, palette().color(QPalette::Highlight));
                couleur = Qt::white;
            }
            // Set after the ring, whose drawing restarts the painter, and before the number, which
            // must lie on top of the fill.
            p.setFont(pc);
            p.setPen(couleur);
            int ja, jm, jj;
            DecodeDate(date, ja, jm, jj);
            p.drawText(QRect(cx - cw / 2, cy - rh / 2, cw, rh), Qt::AlignCenter, QString::number(jj));
            // Tested apart from the selection, so today's stroke is also drawn when today is the
            // selected day.
            if (Jour(date) == aujourdhui)
                DessinerBoucle(AImage, p, cx, cy, cw, rh, false, VersQColor(FCouleurs.CouleurFoncee));
        }
}

TDateTime TKXbsSkinMonthCalendar::DateAuPoint(QPoint APoint) const {
    const QRect r = rect();
    if (!r.contains(APoint) || FLargeurColonne <= 0 || FHauteurLigne <= 0) return 0;
    const int dx = APoint.x() - (r.left() + 1), dy = APoint.y() - (FLigne + 3);
    // Integer division rounds toward zero, so a point just left of or above the grid would
    // otherwise count as column or row 0.
    if (dx < 0 || dy < 0) return 0;
    const int c = dx / FLargeurColonne, ligne = dy / FHauteurLigne;
    if (c > 6 || ligne > 5) return 0;
    int a, m, j;
    DecodeDate(FDate, a, m, j);
    const TDateTime premier = EncodeDate(a, m, 1);
    // Must stay the same sum as in Dessiner, or a click would take another day than the one drawn.
    // With columns of 28, rows of 15 and a 1st on Wednesday, an offset of 59 by 19 gives column 2,
    // row 1 and so the 8th.
    const int e = (DayOfWeek(premier) - FirstDayOfWeek + 7) % 7;
    const int f = e == 0 ? -5 : 2 - e;
    return premier + (f + c + 7 * ligne) - 1;
}

void TKXbsSkinMonthCalendar::mouseReleaseEvent(QMouseEvent* AEvent) {
    TKXbsSkinPack<QWidget>::mouseReleaseEvent(AEvent);
    if (AEvent->button() != Qt::LeftButton) return;
    const TDateTime d = DateAuPoint(AEvent->position().toPoint());
    // Days of the neighbouring months are taken too, and SetDate then turns the calendar to their
    // month.
    if (d == 0 || EstDateInterdite(d)) return;
    SetDate(d);
    if (OnNumberClick) OnNumberClick();
}

// --- Popup calendar ---

TKXbsSkinPopupMonthCalendar::TKXbsSkinPopupMonthCalendar(QWidget* AParent)
    : TKXbsSkinMonthCalendar(AParent, QStringLiteral("Calendar")), FContour(this) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    FContour.SetRayonCourbure(8);
    FContour.SetParentRayonCourbure(false);
    FContour.SetParentCoinsArrondis(false);
    // The upper left corner is left out: OuvrirCalendrier puts it against the lower left corner of
    // the edit.
    FContour.SetCoinsArrondis(Coin(akBasGauche) | Coin(akHautDroit) | Coin(akBasDroit));
    FContour.SetBordure(true);
    FContour.SetLargeurBordure(1);
    FContour.SetMAJRegion(true);
    // event() calls this without testing it, so a replacement must not be empty.
    PositionPointeur = [] { return QCursor::pos(); };
}

bool TKXbsSkinPopupMonthCalendar::event(QEvent* AEvent) {
    const bool r = TKXbsSkinMonthCalendar::event(AEvent);
    // A deactivation with the pointer still over the calendar leaves it open.
    if (AEvent->type() == QEvent::WindowDeactivate && !frameGeometry().contains(PositionPointeur())) hide();
    return r;
}

void TKXbsSkinPopupMonthCalendar::paintEvent(QPaintEvent* AEvent) {
    // The days are painted first and that painter is closed on return, so a second one can open on
    // the widget and lay the outline over them.
    TKXbsSkinMonthCalendar::paintEvent(AEvent);
    QPainter p(this);
    QRegion region;
    FContour.AppliquerArrondis(true, &p, region, rect(), true);
}

void TKXbsSkinPopupMonthCalendar::resizeEvent(QResizeEvent* AEvent) {
    TKXbsSkinMonthCalendar::resizeEvent(AEvent);
    update();
}

void TKXbsSkinPopupMonthCalendar::SetSkinData(TKXbsSkinData* ASkinData) {
    // Comes first because Couleurs() returns what this call stores.
    TKXbsSkinMonthCalendar::SetSkinData(ASkinData);
    FContour.GetCouleurBordure().SetCouleurActive(Couleurs().CouleurFoncee);
    FContour.GetCouleurBordure().SetCouleurInactive(Couleurs().CouleurFoncee);
}

// --- Date edit ---

TKXbsSkinDateEdit::TKXbsSkinDateEdit(QWidget* AParent)
    : TKXbsSkinPack<QLineEdit>(QStringLiteral("dateedit"), AParent) {
    setInputMask(TraduireMasque(QStringLiteral("!99/99/0000;1; ")));
    resize(width(), 17);
    FCalendrier = new TKXbsSkinPopupMonthCalendar(this);
    // The calendar has already refused forbidden days when this runs. SetDate also calls
    // OnDateChange, before the popup is hidden.
    FCalendrier->OnNumberClick = [this] {
        SetDate(FCalendrier->Date());
        FCalendrier->hide();
    };
    QAction* bouton = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    QObject::connect(bouton, &QAction::triggered, this, [this] { OuvrirCalendrier(); });
}

TKXbsSkinDateEdit::~TKXbsSkinDateEdit() = default;

TDateTime TKXbsSkinDateEdit::Date() const {
    TDateTime d = 0;
    // An unfinished text keeps its blanks and fails to parse, which gives 0.
    return TryStrToDate(displayText(), d) ? d : 0;
}

// Takes the date as it is, without testing bounds or forbidden days, and calls the handler even if
// the date is unchanged.
void TKXbsSkinDateEdit::SetDate(TDateTime ADate) {
    setText(ADate == 0 ? QString() : DateToStr(ADate));
    // Called through a copy: the handler may detach and restore itself meanwhile.
    if (const auto evenement = OnDateChange) evenement();
}

void TKXbsSkinDateEdit::SetDateSansEvenement(TDateTime ADate) {
    // The destructor puts the handler back even if SetDate throws. A handler assigned while this
    // one is detached is overwritten at that moment.
    struct Detache {
        std::function<void()>& evenement;
        std::function<void()> garde;
        ~Detache() { evenement = std::move(garde); }
    } detache{OnDateChange, std::exchange(OnDateChange, {})};
    SetDate(ADate);
}

void TKXbsSkinDateEdit::SetJoursInterdits(TJoursSemaine AJours) {
    FJoursInterdits = AJours;
    FCalendrier->SetJoursInterdits(AJours);
}

// The bound is stored here for checking typed dates and in the calendar for its grid, so both must
// be set together. The text already in the edit is left alone.
void TKXbsSkinDateEdit::SetMinDate(TDateTime ADate) {
    FMinDate = ADate;
    FCalendrier->SetDateMin(ADate);
}

void TKXbsSkinDateEdit::SetMaxDate(TDateTime ADate) {
    FMaxDate = ADate;
    FCalendrier->SetDateMax(ADate);
}

void TKXbsSkinDateEdit::AjouterDateInterdite(TDateTime ADate) {
    FCalendrier->AjouterDateInterdite(ADate);
}

void TKXbsSkinDateEdit::AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) {
    FCalendrier->AjouterPeriodeInterdite(ADebut, AFin);
}

void TKXbsSkinDateEdit::AjouterDatesInterdites(std::span<const TDateTime> ADates) {
    FCalendrier->AjouterDatesInterdites(ADates);
}

void TKXbsSkinDateEdit::DefinirDatesInterdites(std::span<const TDateTime> ADates) {
    FCalendrier->DefinirDatesInterdites(ADates);
}

void TKXbsSkinDateEdit::AjouterJourInterdit(int AJour) {
    // Kept in step with the calendar's own set, since EstDateInterdite reads this copy.
    FJoursInterdits |= TJoursSemaine(1u << AJour);
    FCalendrier->AjouterJourInterdit(AJour);
}

bool TKXbsSkinDateEdit::EstDateInterdite(TDateTime ADate) const {
    return Interdite(ADate, FMinDate, FMaxDate, FJoursInterdits,
                     FCalendrier ? &FCalendrier->DatesInterdites() : nullptr);
}

bool TKXbsSkinDateEdit::TexteAcceptable(const QString& ATexte) const {
    const TFormatSettings& fs = FormatSettings();
    const QChar sep = fs.DateSeparator;
    // This date has 31, 12 and 9999 (or 99) as its fields, so each value tells which field is the
    // day, the month or the year in the current format.
    const QString reference = DateToStr(EncodeDate(9999, 12, 31));
    QString sansBlancs = ATexte;
    sansBlancs.remove(u' ');
    const auto numerique = [&](const QString& s) {
        for (QChar c : s)
            if (!c.isDigit() && c != u' ' && c != sep) return false;
        return true;
    };
    // A format that writes the month in letters needs letters in the text as well, and an
    // all-digit format refuses them.
    if (numerique(reference) != numerique(sansBlancs)) return false;
    const QStringList champsRef = reference.split(sep);
    QStringList champs = ATexte.split(sep);
    while (champs.size() > 3) champs[2] += sep + champs.takeLast();
    if (champsRef.size() != 3 || champs.size() != 3) return false;
    int jour = 0, mois = 0, annee = 0;
    bool jourJuste = false, moisJuste = false, anneeJuste = false;
    bool jourBlanc = false, moisBlanc = false, anneeBlanc = false;
    const int anneeMax = champsRef[2].toInt();
    for (int i = 0; i < 3; ++i) {
        const QString& ref = champsRef[i];
        const QString& part = champs[i];
        QString chiffres = part;
        chiffres.remove(u' ');
        bool ok = false;
        const int v = chiffres.toInt(&ok);
        const int vr = ref.toInt();
        // Blanks are removed for the number but remembered here, because a field still holding one
        // is judged differently at the end.
        const bool blanc = part.contains(u' ');
        bool okRef = false;
        ref.toInt(&okRef);
        if (!okRef) {  // a month written as text
            moisJuste = true;
            moisBlanc = blanc;
            continue;
        }
        if (vr == 12) {
            mois = v;
            moisBlanc = blanc;
            moisJuste = ok && (chiffres.size() == 1 ? v < 2 : v > 0 && v <= 12);
        } else if (vr == 31) {
            jour = v;
            jourBlanc = blanc;
            jourJuste = ok && (chiffres.size() == 1 ? v < 4 : v > 0 && v <= 31);
        } else {
            annee = v;
            anneeBlanc = blanc;
            anneeJuste = ok && v > 0 && v <= (vr == 99 ? 99 : anneeMax);
        }
    }
    // While the text has a blank, a field with a blank passes whatever its digits are, and a full
    // field must be in range: "31/1 /    " passes and "45/1 /    " doesn't. A text without blanks
    // must be a real date, which rules out 31/02/2024, and one that is not forbidden.
    if (ATexte.contains(u' '))
        return (anneeJuste || anneeBlanc) && (moisJuste || moisBlanc) && (jourJuste || jourBlanc);
    TDateTime d = 0;
    return anneeJuste && moisJuste && jourJuste && TryEncodeDate(annee, mois, jour, d) &&
           !EstDateInterdite(d);
}

void TKXbsSkinDateEdit::keyPressEvent(QKeyEvent* AEvent) {
    const QString t = AEvent->text();
    const int touche = AEvent->key();
    if (t.size() == 1 && t[0] == FormatSettings().DateSeparator) {
        AEvent->accept();  // the mask holds the separators
        return;
    }
    // Keys without a printable character, such as the arrows and Backspace, skip the check and go
    // to the base class.
    if (t.size() == 1 && t[0].isPrint() && touche != Qt::Key_Return && touche != Qt::Key_Enter &&
        touche != Qt::Key_Backspace) {
        // The text the key would make: the character at the caret, past a separator.
        QString candidat = displayText();
        // With "31/  /    " and the caret on the first separator, typing 2 lands at position 3 and
        // gives "31/2 /    ". A following 9 would make month 29 and is refused with a beep.
        qsizetype pos = hasSelectedText() ? selectionStart() : cursorPosition();
        while (pos < candidat.size() && candidat[pos] == FormatSettings().DateSeparator) ++pos;
        if (pos >= candidat.size() || !t[0].isDigit() || !TexteAcceptable(candidat.replace(pos, 1, t[0]))) {
            AEvent->accept();
            QApplication::beep();
            return;
        }
    }
    TKXbsSkinPack<QLineEdit>::keyPressEvent(AEvent);
}

void TKXbsSkinDateEdit::changeEvent(QEvent* AEvent) {
    TKXbsSkinPack<QLineEdit>::changeEvent(AEvent);
    if (AEvent->type() == QEvent::EnabledChange && isVisible()) update();
}

void TKXbsSkinDateEdit::OuvrirCalendrier() {
    const TDateTime d = Date();
    // An empty or unfinished text leaves the calendar on its last date. A typed date outside the
    // bounds is clamped in the calendar only; the text changes once a day is clicked.
    if (d != 0) FCalendrier->SetDate(d);
    // The popup is a window of its own, so it is placed in screen coordinates although the edit is
    // its parent.
    FCalendrier->move(mapToGlobal(QPoint(0, height())));
    FCalendrier->show();
}

}  // namespace orv
