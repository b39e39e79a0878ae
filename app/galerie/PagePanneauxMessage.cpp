/*
 * Builds four message panels, each through a different creation method, and sets them out two by
 * two under bold captions. Every panel goes through the same steps: it is made, filled by its
 * creation method, wrapped by Legende and placed in the grid. The sample options and weeks come
 * from two helpers, each shared by two of the panels.
 */
#include "PagePanneauxMessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "admin/entries/PanelTarquoMessage.h"
#include "foundation/runtime/DateHeure.h"

namespace galerie {

using namespace orv;

namespace {

// Call this after the panel's creation method: it freezes the panel at the size it has at that
// moment, so the layout cannot stretch it. The stretch below takes the spare height and keeps
// caption and panel together at the top. The cell has no parent until the grid takes it.
QWidget* Legende(QWidget* APanneau, const QString& ALegende) {
    auto* cellule = new QWidget;
    auto* v = new QVBoxLayout(cellule);
    auto* titre = new QLabel(ALegende);
    QFont police = titre->font();
    police.setBold(true);
    titre->setFont(police);
    v->addWidget(titre);
    APanneau->setFixedSize(APanneau->size());
    v->addWidget(APanneau);
    v->addStretch();
    return cellule;
}

// The first option starts ticked and the second alone carries a date, 14 September 2026, which
// lies within its bounds of 1 September 2026 and 30 June 2027. The panel with the combo box passes
// a count of 1 with this table, the radio panel a count of 3.
TTableauOptionsDatePanel OptionsGroupes() {
    TTableauOptionsDatePanel o;
    o[0].Texte = QStringLiteral("Garder les groupes créés par l'export");
    o[0].Checked = true;
    o[1].Texte = QStringLiteral("Supprimer les groupes à partir du");
    o[1].AvecComboDate = true;
    o[1].Date = EncodeDate(2026, 9, 14);
    o[1].MinDate = EncodeDate(2026, 9, 1);
    o[1].MaxDate = EncodeDate(2027, 6, 30);
    o[2].Texte = QStringLiteral("Demander à chaque export");
    return o;
}

// Built on the first call and kept until the program ends, so the reference stays valid. The last
// text is much longer than the others, which shows how the drop-down copes with uneven widths.
const QStringList& Semaines() {
    static const QStringList semaines = {QStringLiteral("Semaine 37"), QStringLiteral("Semaine 38"),
                                         QStringLiteral("Toutes les semaines de l'année")};
    return semaines;
}

}  // namespace

QWidget* PagePanneauxMessage() {
    auto* page = new QWidget;
    auto* grille = new QGridLayout(page);

    auto* options = new TFichePanelTarquoMessage;
    // The count of 2 passed below must match the entries filled here; the first starts ticked, the
    // second not.
    TTableauOptionsPanel deux;
    deux[0] = {QStringLiteral("Récupérer tous les utilisateurs associés au planning"), {}, true};
    deux[1] = {QStringLiteral("Créer une copie de la base de données et l'associer au planning"), {}, false};
    options->CreerPanelTarquoMessageAvecCheckBox(
        QStringLiteral("Vous pouvez en même temps :"),
        QStringLiteral("La duplication du planning consiste à créer un nouveau planning à partir du planning "
                       "ouvert."),
        418, 118, 418, false, false, 2, deux);
    grille->addWidget(Legende(options, QStringLiteral("Cases à cocher")), 0, 0);

    auto* combo = new TFichePanelTarquoMessage;
    combo->CreerPanelTarquoMessageAvecCheckBoxEtComboBox(
        QStringLiteral("Export des groupes"), QStringLiteral("Choisissez la période exportée."), 418, 118,
        418, false, false, true, 1, OptionsGroupes(), QStringLiteral("Période :"), 1, 0, 0, Semaines());
    grille->addWidget(Legende(combo, QStringLiteral("Liste déroulante et cases à cocher")), 0, 1);

    auto* dates = new TFichePanelTarquoMessage;
    dates->CreerPanelTarquoMessageAvecCheckBoxEtComboDateAssocie(
        QStringLiteral("Groupes"), QStringLiteral("Que faire des groupes créés par l'export ?"), 418, 118,
        418, false, true, 3, OptionsGroupes());
    grille->addWidget(Legende(dates, QStringLiteral("Boutons radio et dates")), 1, 0);

    auto* seule = new TFichePanelTarquoMessage;
    seule->CreerPanelTarquoMessageAvecComboBox(QStringLiteral("Semaine"),
                                               QStringLiteral("Choisissez la semaine à publier."), 418, 118,
                                               418, 0, 0, 0, Semaines());
    grille->addWidget(Legende(seule, QStringLiteral("Liste déroulante seule")), 1, 1);
    return page;
}

}  // namespace galerie
