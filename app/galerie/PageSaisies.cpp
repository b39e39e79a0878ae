/*
 * Shows the integer and time edits in a form, then the inputs that open over another control. Two
 * buttons open an input inside the framed panel, and a double click on the list opens one over a
 * cell. Each in-place call returns once the input has ended, with its result and the new value. An
 * accepted value is copied to what the page shows, while an abandoned one leaves it unchanged. The
 * buttons also write their outcome to the line at the bottom.
 */
#include "PageSaisies.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/controls/EditEntierHeure.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/lists/TexteCellule.h"

namespace galerie {

namespace {

using namespace orv;

// A small list whose cells show their texts; a double click types in place over the cell.
class ListeSaisiesGalerie : public TEvenementsListe {
public:
    // The list calls back into this object, both for its events and through the drawing function
    // that captures it, so the object must stay at one address while the list is in use. Textes is
    // declared after Liste but is already filled when this body runs, so the row count is 3.
    explicit ListeSaisiesGalerie(QWidget* AParent) : Liste(new TTarquoStringList(AParent)) {
        Liste->SetEvenements(this);
        Liste->SetFixedCols(0);
        Liste->AjouterColonneAvecMethodes(
            QStringLiteral("Salle"), 160,
            // The title cell names the column.
            [](TTarquoStringList* l, int, int, QRect& r, TListTarquoDrawState) {
                DessinerTexteCellule(*l->Canvas(), r, 3, 2, QStringLiteral("Salle"), ftGauche);
            },
            {},
            [this](TTarquoStringList* l, int, int row, QRect& r, TListTarquoDrawState) {
                // List rows include the fixed ones, so they are taken off to get the index. For a
                // row outside Textes, value() gives an empty text.
                DessinerTexteCellule(*l->Canvas(), r, 3, 2, Textes.value(row - l->FixedRows()), ftGauche);
            },
            {}, QString());
        Liste->DefinirNombreLignes(Textes.size(), 0, 0);
        Liste->setMinimumSize(220, 120);
    }
    // With one fixed row, a cell at Y = 2 edits Textes[1], "Salle 101"; title cells and rows past
    // the end are turned away. The input works on a copy, stored only when it is accepted, and the
    // repaint then draws from Textes. The answer is false either way, as the editing is already
    // over by then.
    std::optional<bool> SurRequeteModification(TListCoord ACellule) override {
        TypeToucheDeValidation fin = tvAucune;
        const int i = ACellule.Y - Liste->FixedRows();
        if (i < 0 || i >= Textes.size()) return false;
        QString texte = Textes[i];
        if (SaisirTexteDansCellule(Liste, ACellule.X, ACellule.Y, 40, true, true,
                                   ValidationParEntreeOuTabulation, fin, texte))
            Textes[i] = texte;
        Liste->viewport()->update();
        return false;
    }
    TTarquoStringList* Liste;
    QStringList Textes = {QStringLiteral("Amphi A"), QStringLiteral("Salle 101"), QStringLiteral("Labo 3")};
};

}  // namespace

QWidget* PageSaisies() {
    auto* page = new QWidget;
    auto* colonne = new QVBoxLayout(page);
    auto* formulaire = new QFormLayout;
    colonne->addLayout(formulaire);

    // The bounds are set before the value, here and below; the second edit passes true first, with
    // a range that goes below zero.
    auto* mois = new TKXEditEntier;
    mois->SetBornes(false, 1, 12);
    mois->SetValeur(9);
    formulaire->addRow(QStringLiteral("Mois (1 à 12)"), mois);
    auto* decalage = new TKXEditEntier;
    decalage->SetBornes(true, -5, 10);
    decalage->SetValeur(-2);
    formulaire->addRow(QStringLiteral("Décalage (-5 à 10)"), decalage);
    auto* vide = new TKXEditEntier;
    vide->SetTexteVide(QString());
    formulaire->addRow(QStringLiteral("Sans valeur"), vide);
    auto* heure = new TKXEditHeure;
    // Times are fractions of a day: 8.5 / 24 is 08:30.
    heure->SetHeure(8.5 / 24);
    formulaire->addRow(QStringLiteral("Début"), heure);

    // Made before the buttons because their handlers copy this pointer, though it joins the layout
    // last.
    auto* journal = new QLabel(QStringLiteral("Double-cliquez une salle, ou saisissez dans le panneau."));
    // The facade: a framed panel that looks like an edit box; the inputs open inside it.
    auto* facade = new QFrame;
    facade->setFrameShape(QFrame::Box);
    facade->setFixedSize(120, 24);
    auto* valeurFacade = new QLabel(QStringLiteral("25"), facade);
    valeurFacade->setGeometry(4, 2, 110, 20);
    auto* boutonEntier = new QPushButton(QStringLiteral("Saisir un nombre de places"));
    // Starts from the number the panel shows, 25 at first, with bounds of 1 and 500.
    QObject::connect(boutonEntier, &QPushButton::clicked, [=] {
        int valeur = valeurFacade->text().toInt();
        TypeToucheDeValidation fin = tvAucune;
        const bool ok =
            SaisirEntierDansControle(facade, false, 1, 500, true, false, {}, fin, valeur, false, {});
        if (ok) valeurFacade->setText(QString::number(valeur));
        journal->setText(ok ? QStringLiteral("Places : %1").arg(valeur)
                            : QStringLiteral("Saisie abandonnée"));
    });
    auto* boutonHeure = new QPushButton(QStringLiteral("Saisir une heure"));
    // Starts from 14:00 on every click, whatever the panel shows. The accepted time comes back as
    // text too, with ':' as separator, and that text is what gets displayed.
    QObject::connect(boutonHeure, &QPushButton::clicked, [=] {
        TDateTime h = 14.0 / 24;
        QString texte;
        TypeToucheDeValidation fin = tvAucune;
        const bool ok = SaisirHeureDansControle(facade, u':', false, false, {}, fin, h, texte);
        if (ok) valeurFacade->setText(texte);
        journal->setText(ok ? QStringLiteral("Heure : %1").arg(texte) : QStringLiteral("Saisie abandonnée"));
    });
    formulaire->addRow(QStringLiteral("Panneau"), facade);
    formulaire->addRow(boutonEntier);
    formulaire->addRow(boutonHeure);

    // This object is not a widget, so the layout receives its Liste member, and the page's
    // destruction has to free the object separately.
    auto* liste = new ListeSaisiesGalerie(page);
    colonne->addWidget(liste->Liste);
    colonne->addWidget(journal);
    // The owner lives as long as the page.
    QObject::connect(page, &QObject::destroyed, [liste] { delete liste; });
    return page;
}

}  // namespace galerie
