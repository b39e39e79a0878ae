/*
 * Builds two gallery pages, a sample help sheet and a selection pop-up, plus a function that opens
 * the pop-up directly. PreparerFiche sets up the pop-up for both the page and the direct call, so
 * the two show the same columns and rows. Cell text is not stored in the list: a drawing callback
 * looks it up in LignesSelection each time a cell is painted. The page shows a still picture of
 * the pop-up and runs the live one from a button.
 */
#include "PageAideSelection.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "ui/kit/forms/AideFiches.h"
#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/workspace/FicheSelection.h"

namespace galerie {

using namespace orv;

// The page is created without a parent, so the caller must take ownership. If the sheet can't be
// loaded, a message goes in above the editor, which is still added.
QWidget* PageFicheAide() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    QString titre;
    TMonsieurFiche service;
    service.TitreAide(QStringLiteral("AideExemple"), titre);
    v->addWidget(new QLabel(QStringLiteral("Titre lu par le service d'aide : « %1 »").arg(titre)));
    auto* editeur = new TKXTraductionEditeur(page);
    if (!editeur->ChargerDepuisRessource(QStringLiteral("AideExemple")))
        v->addWidget(new QLabel(QStringLiteral("Fiche d'aide introuvable")));
    // The sheet at the size of the box it was drawn in: its borders and close button whole.
    editeur->setMinimumSize(editeur->size().expandedTo(editeur->Header()).expandedTo(QSize(420, 220)));
    v->addWidget(editeur);
    v->addStretch();
    return page;
}

namespace {

// The vector is built once and lives until the program ends, so the drawing callback can read it
// long after PreparerFiche has returned.
const std::vector<QString>& LignesSelection() {
    static const std::vector<QString> lignes{QStringLiteral("Master 1"), QStringLiteral("Master 2"),
                                             QStringLiteral("Licence 3"), QStringLiteral("Doctorat"),
                                             QStringLiteral("Formation continue")};
    return lignes;
}

// The columns and rows of the gallery's selection: a number and a course.
void PreparerFiche(TSrvFicheSelection& AFiche) {
    TTarquoStringList* l = AFiche.SrvListeSelection;
    const int largeurs[] = {40, 110};
    for (int c = 0; c < 2; ++c)
        l->AjouterColonneAvecMethodes(
            QStringLiteral("col%1").arg(c), largeurs[c], {}, {},
            [c](TTarquoStringList* liste, int, int row, QRect& r, TListTarquoDrawState) {
                const std::vector<QString>& lignes = LignesSelection();
                // Grid rows include the fixed ones at the top, so these are subtracted: with one
                // fixed row, grid row 3 gives ligne 2, drawn as "3" and "Licence 3". Rows past the
                // last course get an empty text.
                const int ligne = row - liste->FixedRows();
                const QString texte = ligne < int(lignes.size())
                                          ? (c == 0 ? QString::number(ligne + 1) : lignes[size_t(ligne)])
                                          : QString();
                DessinerTexteCellule(*liste->Canvas(), r, 3, 1, texte, c == 0 ? ftDroite : ftGauche);
            },
            {}, QString());
    // The row count is set before CalculTailleFenetre so that the window is sized for the five
    // courses.
    AFiche.DefinirNombreLignes(int(LignesSelection().size()));
    AFiche.CalculTailleFenetre();
    AFiche.FormShow();
}

// Owns the pop-up, a top-level window, and its rows.
class PageSelection : public QWidget {
public:
    PageSelection() {
        // Passing the current flags back keeps the pop-up a separate window; setParent with the
        // parent alone would clear them and embed it in the page.
        FFiche.setParent(this, FFiche.windowFlags());
        PreparerFiche(FFiche);
        auto* v = new QVBoxLayout(this);
        auto* image = new QLabel;
        // The grab is taken once, before any click, so the picture doesn't follow what is later
        // selected in the live window.
        image->setPixmap(FFiche.grab());
        v->addWidget(image);
        auto* montrer = new QPushButton(QStringLiteral("Montrer la fenêtre de sélection"));
        auto* reponse = new QLabel;
        v->addWidget(montrer);
        v->addWidget(reponse);
        v->addStretch();
        QObject::connect(montrer, &QPushButton::clicked, this, [this, reponse] {
            // Clears the previous click's answer before the window opens again.
            FFiche.setResult(0);
            FFiche.exec();
            reponse->setText(QStringLiteral("Résultat : %1").arg(FFiche.result()));
        });
    }

private:
    // Held by value although the page is its Qt parent: members are destroyed before the QWidget
    // base deletes its children, so the pop-up has already detached itself and isn't deleted
    // twice.
    TSrvFicheSelection FFiche;
};

}  // namespace

// Uses a fresh pop-up on each call, so no selection carries over; exec blocks until it closes, and
// the result is read before the local is destroyed.
int OuvrirFicheSelection(QWidget* AParent) {
    TSrvFicheSelection fiche;
    fiche.setParent(AParent, fiche.windowFlags());
    PreparerFiche(fiche);
    fiche.setResult(0);
    fiche.exec();
    return fiche.result();
}

QWidget* PageFicheSelection() {
    return new PageSelection;
}

}  // namespace galerie
