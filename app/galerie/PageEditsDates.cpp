/*
 * Builds two demonstration pages and returns each as a widget without a parent, which then belongs
 * to the caller. The first page lays out preset edits, and its numeric edit reports a correction
 * in the label on the last row. On the second, a text field and seven check boxes feed one lambda,
 * which reads them all afresh at each change and gives the same forbidden dates and weekdays to
 * the calendar and to the date edit.
 */
#include "PageEditsDates.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <vector>

#include "platform/Locale.h"
#include "ui/kit/controls/Calendrier.h"
#include "ui/kit/controls/EditsSkin.h"

using namespace orv;

namespace galerie {

QWidget* PageEdits() {
    auto* page = new QWidget;
    auto* formulaire = new QFormLayout(page);
    auto* combo = new TKXbsSkinComboBox;
    combo->setFixedWidth(100);
    combo->addItems({QStringLiteral("Court"), QStringLiteral("Un choix bien plus long que la boîte")});
    formulaire->addRow(QStringLiteral("Liste (100 px)"), combo);
    auto* edit = new TKXbsSkinEdit;
    edit->setText(QStringLiteral("Clic droit : menu en français"));
    // Position 0 keeps the beginning of the text in view when the field is narrower than the text.
    edit->setCursorPosition(0);
    formulaire->addRow(QStringLiteral("Texte"), edit);
    auto* lecture = new TKXbsSkinEdit;
    lecture->setText(QStringLiteral("Lecture seule"));
    lecture->setReadOnly(true);
    formulaire->addRow(QStringLiteral("Lecture seule"), lecture);
    auto* journal = new QLabel(QStringLiteral("Quittez le nombre avec 12 pour voir l'avertissement."));
    auto* nombre = new TKXbsSkinNumericEdit;
    nombre->Decimaux = true;
    nombre->MinValue = 1;
    nombre->MaxValue = 10;
    nombre->SetValue(3.5);
    // The pointers are copied, since the callback runs long after this function has returned; the
    // message quotes the text held at the time of the call.
    nombre->OnAutoCorrectionMinMax = [=](QObject*) {
        journal->setText(QStringLiteral("« %1 » hors de 1 à 10 : corrigé").arg(nombre->text()));
    };
    formulaire->addRow(QStringLiteral("Nombre (1 à 10, « . » tapé donne « , »)"), nombre);
    auto* masque = new TKXbsSkinMaskEdit;
    masque->SetEditMask(QStringLiteral("!90:00;1; "));
    formulaire->addRow(QStringLiteral("Masque « !90:00;1; »"), masque);
    auto* motDePasse = new TKXbsSkinPasswordEdit;
    motDePasse->setText(QStringLiteral("secret"));
    formulaire->addRow(QStringLiteral("Mot de passe"), motDePasse);
    auto* compteur = new TKXbsSkinSpinEdit;
    compteur->setValue(7);
    formulaire->addRow(QStringLiteral("Compteur"), compteur);
    formulaire->addRow(journal);
    return page;
}

QWidget* PageCalendrier() {
    auto* page = new QWidget;
    auto* lignes = new QHBoxLayout(page);
    auto* calendrier = new TKXbsSkinMonthCalendar;
    calendrier->setFixedSize(200, 150);
    lignes->addWidget(calendrier, 0, Qt::AlignTop);

    auto* reglages = new QFormLayout;
    lignes->addLayout(reglages);
    auto* dates = new QLineEdit;
    dates->setPlaceholderText(QStringLiteral("jj/mm/aaaa; jj/mm/aaaa; …"));
    auto* jours = new QHBoxLayout;
    std::vector<QCheckBox*> cases;
    for (int i = 0; i < 7; ++i) {
        // Day names are indexed from Sunday as 0: i = 0 gives d = 1 and i = 6 gives d = 0.
        const int d = (i + 1) % 7;  // Monday first
        auto* c = new QCheckBox(FormatSettings().ShortDayNames[size_t(d)]);
        cases.push_back(c);
        jours->addWidget(c);
    }
    auto* edition = new TKXbsSkinDateEdit;
    edition->setFixedWidth(120);
    // The lambda takes its own copy of the vector, so it has to stand after the loop that fills
    // it.
    const auto appliquer = [=] {
        std::vector<TDateTime> interdites;
        // Empty pieces, such as the one after a final semicolon, are skipped, and a piece that
        // does not parse as a date is dropped silently.
        for (const QString& t : dates->text().split(u';', Qt::SkipEmptyParts)) {
            TDateTime d = 0;
            if (TryStrToDate(t.trimmed(), d)) interdites.push_back(d);
        }
        // Bit 0 stands for Sunday: box 5 sets bit 6 and box 6 sets bit 0, so both together give
        // 65.
        TJoursSemaine semaine = 0;
        for (int i = 0; i < 7; ++i)
            if (cases[size_t(i)]->isChecked()) semaine |= TJoursSemaine(1u << ((i + 1) % 7));
        for (IGestionCalendrier* g :
             {static_cast<IGestionCalendrier*>(calendrier), static_cast<IGestionCalendrier*>(edition)})
            g->DefinirDatesInterdites(interdites);
        calendrier->SetJoursInterdits(semaine);
        edition->SetJoursInterdits(semaine);
    };
    QObject::connect(dates, &QLineEdit::editingFinished, dates, appliquer);
    for (QCheckBox* c : cases) QObject::connect(c, &QCheckBox::toggled, c, appliquer);
    reglages->addRow(QStringLiteral("Dates interdites"), dates);
    reglages->addRow(QStringLiteral("Jours interdits"), jours);
    reglages->addRow(QStringLiteral("Date (▼ ouvre le calendrier)"), edition);
    // Checked after the connections are made, so that the toggles run the lambda and both widgets
    // start with Saturday and Sunday forbidden.
    cases[5]->setChecked(true);
    cases[6]->setChecked(true);
    return page;
}

}  // namespace galerie
