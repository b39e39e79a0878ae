// Date picking: a skinned month calendar drawn by the kit, its popup form shown under a date
// edit, and the date edit. All three restrict the dates a user may choose (a minimum, a
// maximum, forbidden weekdays and forbidden days) through one interface.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <array>
#include <functional>
#include <span>

#include "foundation/runtime/EnsembleDateTime.h"
#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

// A set of weekdays: bit n for day n, Sunday 0 to Saturday 6.
using TJoursSemaine = uint8_t;
// The weekday of a date, Sunday 0 to Saturday 6.
int JourSemaine(TDateTime ADate);

// {8ED1C7BE-EA83-47CD-B60F-952B7C235967}
struct IGestionCalendrier {
    virtual ~IGestionCalendrier() = default;
    // The date's day (its time of day dropped).
    virtual void AjouterDateInterdite(TDateTime ADate) = 0;
    // Every day from the start's day while it is not after the end.
    virtual void AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) = 0;
    virtual void AjouterDatesInterdites(std::span<const TDateTime> ADates) = 0;
    // Replaces the forbidden dates.
    virtual void DefinirDatesInterdites(std::span<const TDateTime> ADates) = 0;
    // 0: no bound.
    virtual void SetDateMin(TDateTime ADate) = 0;
    virtual void SetDateMax(TDateTime ADate) = 0;
    // Sunday 0 to Saturday 6.
    virtual void AjouterJourInterdit(int AJour) = 0;
};

class TKXbsSkinMonthCalendar : public TKXbsSkinPack<QWidget>, public IGestionCalendrier {
public:
    explicit TKXbsSkinMonthCalendar(QWidget* AParent = nullptr,
                                    const QString& AElement = QStringLiteral("KXCalendar"));

    TDateTime Date() const { return FDate; }
    // Clamped to DateMin and DateMax (each when set).
    void SetDate(TDateTime ADate);
    TDateTime DateMin() const { return FDateMin; }
    TDateTime DateMax() const { return FDateMax; }
    TJoursSemaine JoursInterdits() const { return FJoursInterdits; }
    void SetJoursInterdits(TJoursSemaine AJours);
    const TypeEnsembleDateTime& DatesInterdites() const { return FDatesInterdites; }

    void AjouterDateInterdite(TDateTime ADate) override;
    void AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) override;
    void AjouterDatesInterdites(std::span<const TDateTime> ADates) override;
    void DefinirDatesInterdites(std::span<const TDateTime> ADates) override;
    void SetDateMin(TDateTime ADate) override;
    void SetDateMax(TDateTime ADate) override;
    void AjouterJourInterdit(int AJour) override;

    bool EstDateInterdite(TDateTime ADate) const;
    // The date of the day drawn under the point (client coordinates); 0 outside the grid.
    TDateTime DateAuPoint(QPoint APoint) const;
    // The months listed by the month box for a year; whether the list changed.
    bool ConstruireListeMois(int AAnnee);
    // The month numbers the month box lists, in order, then zeros.
    const std::array<int, 12>& MoisListes() const { return FMoisListes; }

    TKXbsSkinComboBox* BoiteMois() const { return FBoiteMois; }
    TKXbsSkinSpinEdit* BoiteAnnee() const { return FBoiteAnnee; }
    TKXPanelArrondi* Entete() const { return FEntete; }

    void SetSkinData(TKXbsSkinData* ASkinData) override;
    const TJeuxCouleurs& Couleurs() const { return FCouleurs; }

    int FirstDayOfWeek = 1;  // Monday
    bool BoldDays = false;
    // Today, as drawn and as the starting date; replaceable so that a picture stays fixed.
    std::function<TDateTime()> Aujourdhui = [] { return Today(); };
    // The month or the year changed from the header.
    std::function<void()> OnClick;
    // A day was clicked and taken.
    std::function<void()> OnNumberClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    // Draws the calendar into the image (the client area).
    void Dessiner(QImage& AImage);

private:
    void RafraichirEntete();
    void ChangementMois();
    void ChangementAnnee();
    void Disposer();
    // Moves the date to another month or year, its day clamped.
    void DeplacerVers(int AAnnee, int AMois);

    TDateTime FDate = 0, FDateMin = 0, FDateMax = 0;
    TJoursSemaine FJoursInterdits = 0;
    TypeEnsembleDateTime FDatesInterdites;
    TJeuxCouleurs FCouleurs;
    TKXPanelArrondi* FEntete;
    TKXbsSkinComboBox* FBoiteMois;
    TKXbsSkinSpinEdit* FBoiteAnnee;
    std::array<int, 12> FMoisListes{};
    bool FMiseAJour = false;
    // The grid of the last painting, for the hit test.
    int FLargeurColonne = 0, FHauteurLigne = 0, FLigne = 0;
};

// The calendar that drops under a date edit: a tool window that never takes the focus and
// hides itself when deactivated with the pointer outside it.
class TKXbsSkinPopupMonthCalendar : public TKXbsSkinMonthCalendar {
public:
    explicit TKXbsSkinPopupMonthCalendar(QWidget* AParent = nullptr);
    TKXCustomArrondi& Contour() { return FContour; }
    // Where the pointer is, in global coordinates; replaceable for tests.
    std::function<QPoint()> PositionPointeur;
    void SetSkinData(TKXbsSkinData* ASkinData) override;

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    TKXCustomArrondi FContour;
};

// A date typed through the mask "00/00/9999; ", refused key by key when the text it would
// make cannot lead to an allowed date; a button drops the calendar.
class TKXbsSkinDateEdit : public TKXbsSkinPack<QLineEdit>, public IGestionCalendrier {
public:
    explicit TKXbsSkinDateEdit(QWidget* AParent = nullptr);
    ~TKXbsSkinDateEdit() override;

    // 0 while the text is no date.
    TDateTime Date() const;
    void SetDate(TDateTime ADate);
    // Sets the date with OnDateChange detached, so that its handler can correct the date.
    void SetDateSansEvenement(TDateTime ADate);
    std::function<void()> OnDateChange;

    TJoursSemaine JoursInterdits() const { return FJoursInterdits; }
    void SetJoursInterdits(TJoursSemaine AJours);
    TDateTime MinDate() const { return FMinDate; }
    TDateTime MaxDate() const { return FMaxDate; }
    void SetMinDate(TDateTime ADate);
    void SetMaxDate(TDateTime ADate);

    void AjouterDateInterdite(TDateTime ADate) override;
    void AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) override;
    void AjouterDatesInterdites(std::span<const TDateTime> ADates) override;
    void DefinirDatesInterdites(std::span<const TDateTime> ADates) override;
    void SetDateMin(TDateTime ADate) override { SetMinDate(ADate); }
    void SetDateMax(TDateTime ADate) override { SetMaxDate(ADate); }
    void AjouterJourInterdit(int AJour) override;

    bool EstDateInterdite(TDateTime ADate) const;
    // Whether a text (with the mask's blanks) can still lead to an allowed date.
    bool TexteAcceptable(const QString& ATexte) const;
    TKXbsSkinPopupMonthCalendar* Calendrier() const { return FCalendrier; }
    // Drops the calendar under the edit.
    void OuvrirCalendrier();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    TKXbsSkinPopupMonthCalendar* FCalendrier;
    TJoursSemaine FJoursInterdits = 0;
    TDateTime FMinDate = 0, FMaxDate = 0;
};

}  // namespace orv
