/*
 * Builds and runs Qt file dialogs; the static choosers hand the confirmed paths back through their
 * reference arguments. The file choosers each create a local dialog, set its mode and pass it to
 * ExecuterDialogueFichier, which applies folder, filters and suffix, loops over the overwrite
 * question and leaves the answer in the dialog for the caller to read. Dialogs with panels
 * rearrange Qt's own grid once, in the constructor, then take panel heights and visibility from
 * public fields at each show. The two export methods put a chooser between PreparerRepertoire and
 * a cleanup that removes a folder created for nothing.
 */
#include "ui/kit/workspace/DialoguesFichiers.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QScreen>
#include <new>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "platform/DossiersStandard.h"
#include "platform/Fichiers.h"
#include "platform/Shell.h"
#include "ui/kit/lists/SaisiesEnPlace.h"

namespace orv {

ORV_RESOURCESTRING(DialoguesFichiers_RS_Parametres, u"Paramètres");
// The trailing space matters: the box number is appended directly, giving "Parametre 1",
// "Parametre 2" and so on.
ORV_RESOURCESTRING(DialoguesFichiers_RS_Parametre, u"Parametre ");
ORV_RESOURCESTRING(DialoguesFichiers_RS_BaseACompacter, u"Base à compacter");
ORV_RESOURCESTRING(DialoguesFichiers_RS_Parcourir, u"Parcourir");
ORV_RESOURCESTRING(DialoguesFichiers_RS_OptionsCompactage, u"Options de compactage");
ORV_RESOURCESTRING(DialoguesFichiers_RS_AvecPhotos, u"Avec les photos");
ORV_RESOURCESTRING(DialoguesFichiers_RS_AvecLettresTypes, u"Avec les lettres types");
ORV_RESOURCESTRING(DialoguesFichiers_RS_AvecCourriers, u"Avec les courriers archivés");
ORV_RESOURCESTRING(DialoguesFichiers_RS_AvecDocuments, u"Avec les documents joints");
ORV_RESOURCESTRING(DialoguesFichiers_RS_Fichiers, u"Fichiers");
ORV_RESOURCESTRING(DialoguesFichiers_RS_EnregistrerLesFichiers, u"Enregistrer les fichiers");
ORV_RESOURCESTRING(DialoguesFichiers_RS_Sous, u"sous");
ORV_RESOURCESTRING(DialoguesFichiers_RS_EnregistrerDans, u"Enregistrer dans");
ORV_RESOURCESTRING(DialoguesFichiers_RS_Valider, u"Valider");
ORV_RESOURCESTRING(DialoguesFichiers_RS_Dossier, u"Dossier");
ORV_RESOURCESTRING(DialoguesFichiers_RS_Lecteur, u"Lecteur");
// %s receives the bare file name, without its folder.
ORV_RESOURCESTRING(DialoguesFichiers_RS_Remplacer, u"Le fichier %s existe déjà.\nVoulez-vous le remplacer ?");
ORV_RESOURCESTRING(DialoguesFichiers_RS_Enregistrer, u"Enregistrer");

// Reads label and pattern pairs: "Fichiers PDF|*.pdf|Tous|*.*" gives "Fichiers PDF (*.pdf)" and
// "Tous (*.*)". A last label with no pattern after it is dropped, because the loop needs both i
// and i + 1 to exist.
QStringList FiltresDialogue(const QString& AFiltre) {
    const QStringList morceaux = AFiltre.split(u'|');
    QStringList res;
    for (qsizetype i = 0; i + 1 < morceaux.size(); i += 2) {
        const QString& motifs = morceaux[i + 1];
        const QString separes = QString(motifs).replace(u';', u' ');
        QString libelle = morceaux[i];
        // A label that already shows its patterns ("Fichiers XML (*.xml)") is not given them
        // twice; the dialog reads the patterns between its last brackets, space-separated.
        for (const QString& deja : {motifs, separes}) {
            // Both spellings are tried because a label may show its patterns with semicolons or
            // spaces. "Images (*.png;*.jpg)" with "*.png;*.jpg" is cut to "Images", then becomes
            // "Images (*.png *.jpg)".
            const QString fin = u'(' + deja + u')';
            if (libelle.endsWith(fin)) {
                libelle.chop(fin.size());
                libelle = libelle.trimmed();
                break;
            }
        }
        // The two-argument arg() fills both places in one pass, so a label that itself contains
        // "%2" is not substituted again.
        res << QStringLiteral("%1 (%2)").arg(libelle, separes);
    }
    return res;
}

namespace {

// An empty path stays empty; adding the separator would turn "no folder" into the root "/".
QString AvecSeparateur(const QString& AChemin) {
    return AChemin.isEmpty() || AChemin.endsWith(u'/') ? AChemin : AChemin + u'/';
}

// Removes a folder prepared for a choice, only while it is empty: one that holds anything
// (the user saved into it meanwhile) stays, which is what a failure here means.
void SupprimerDossierVide(const QString& ADossier) {
    // The error code is required by the call but not looked at: a folder that could not be removed
    // simply stays.
    int erreur = 0;
    platform::SystemeFichiers::Courant().SupprimerDossier(TPath::VersDisque(ADossier), erreur);
}

// The size, kind and date columns of the file list in French: Qt writes sizes and dates in the
// process's locale, and its French translation lacks the kind of a folder.
class TTextesFichiersFrancais : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& AIndex, int ARole) const override {
        auto* fichiers = qobject_cast<QFileSystemModel*>(sourceModel());
        // The name column and every role but the displayed text (icons, alignment) pass through
        // unchanged. The guard also limits the switch below to columns 1 to 3, so its default case
        // is the date column.
        if (ARole != Qt::DisplayRole || !fichiers || AIndex.column() < 1 || AIndex.column() > 3)
            return QIdentityProxyModel::data(AIndex, ARole);
        // What the model already read of the entry: nothing here reaches the disk again.
        const QModelIndex source = mapToSource(AIndex);
        // The file system model only understands its own indexes, hence the mapping to the source
        // index before any question to it.
        const bool dossier = fichiers->isDir(source);
        const QLocale francais(QLocale::French, QLocale::France);
        switch (AIndex.column()) {
            case 1:
                return dossier ? QString() : francais.formattedDataSize(fichiers->size(source));
            case 2:
                if (dossier)
                    return LoadResString(fichiers->filePath(source) == u"/"_qs
                                             ? DialoguesFichiers_RS_Lecteur
                                             : DialoguesFichiers_RS_Dossier);
                // A file's kind is its type's description, which follows the default locale
                // (French, set by the kit).
                return QIdentityProxyModel::data(AIndex, ARole);
            default:
                return francais.toString(fichiers->lastModified(source), QLocale::ShortFormat);
        }
    }
};

// Every dialog here is the toolkit's own, so that panels can be added and tests drive it.
void Preparer(QFileDialog& ADialogue) {
    // The option must come before the rest: Qt ignores a proxy model while the native dialog is in
    // use, and layout() and findChild() find the inner widgets only once the widget version
    // exists.
    ADialogue.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the proxy's parent and so frees it.
    ADialogue.setProxyModel(new TTextesFichiersFrancais(&ADialogue));
}

// Inserts a row for the upper panel above everything and one for the middle panel under
// the file list, moving the dialog's own rows down.
void InsererPanneaux(QFileDialog& ADialogue, QWidget* AHaut, QWidget* AMilieu) {
    // A grid layout cannot insert a row, so the items are all taken out, then put back lower down.
    // Old rows 0 and 1 become 1 and 2, old rows 2 and 3 become 4 and 5, which leaves rows 0 and 3
    // free for the panels. Without a grid nothing is moved and the panels stay outside the layout.
    auto* grille = qobject_cast<QGridLayout*>(ADialogue.layout());
    if (!grille) return;
    struct Place {
        QLayoutItem* item;
        int ligne, colonne, lignes, colonnes;
    };
    std::vector<Place> places;
    while (grille->count() > 0) {
        Place p{};
        // The position must be read before takeAt(0), since afterwards index 0 is the next item.
        // takeAt also hands over ownership of the item, which addItem gives back to the grid
        // below.
        grille->getItemPosition(0, &p.ligne, &p.colonne, &p.lignes, &p.colonnes);
        p.item = grille->takeAt(0);
        places.push_back(p);
    }
    // Row 0: look-in and tool bar; row 1: the file list; then the name and type rows.
    for (const Place& p : places)
        grille->addItem(p.item, p.ligne + (p.ligne >= 2 ? 2 : 1), p.colonne, p.lignes, p.colonnes);
    // Counted after the items are back, so that both panels span the dialog's full width.
    const int colonnes = std::max(grille->columnCount(), 1);
    grille->addWidget(AHaut, 0, 0, 1, colonnes);
    grille->addWidget(AMilieu, 3, 0, 1, colonnes);
}

QFrame* NouveauPanneau(QWidget* AParent, const char* ANom) {
    auto* p = new QFrame(AParent);
    p->setObjectName(QString::fromLatin1(ANom));
    p->setFrameShape(QFrame::NoFrame);
    return p;
}

}  // namespace

// --- Folder chooser ---

TChoixRepertoireDialog::TChoixRepertoireDialog(QWidget* AOwner) : QFileDialog(AOwner) {
    // Must run before the searches for Qt's inner widgets and before the connection to the list's
    // selection model, which is replaced when the view receives a new model.
    Preparer(*this);
    setFileMode(QFileDialog::Directory);
    auto* panneau = NouveauPanneau(this, "PanelNew");
    FBouton = new QPushButton(panneau);
    FBouton->setObjectName(QStringLiteral("ButtonAction"));
    auto* l = new QHBoxLayout(panneau);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(FBouton);
    if (auto* boutons = findChild<QDialogButtonBox*>()) {
        // The action button takes OK's place and its default role.
        for (QAbstractButton* b : boutons->buttons())
            if (boutons->buttonRole(b) == QDialogButtonBox::AcceptRole) b->hide();
        // addButton moves the button out of its panel into the button box. With the action role a
        // click does not make the box emit accepted(), so ButtonActionClick alone ends the dialog
        // through this button.
        boutons->addButton(FBouton, QDialogButtonBox::ActionRole);
    }
    FBouton->setDefault(true);
    // The answer comes from the list selection and the current folder, so the name and type fields
    // have no part in it. They are looked up by Qt's inner object names, and one that is not found
    // is skipped.
    for (const char* nom : {"fileNameEdit", "fileTypeCombo", "fileNameLabel", "fileTypeLabel"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(nom))) w->hide();
    QObject::connect(FBouton, &QPushButton::clicked, this, [this] { ButtonActionClick(); });
    // The selection is followed in the list of items, as a click leaves it.
    if (auto* vue = findChild<QAbstractItemView*>(QStringLiteral("listView")); vue && vue->selectionModel())
        QObject::connect(vue->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, vue] {
            // selectedRows gives one index per row, in the name column, so data() is the item's
            // bare name and not a path.
            const QModelIndexList lignes = vue->selectionModel()->selectedRows();
            FSelection = lignes.isEmpty() ? QString() : lignes.constFirst().data().toString();
            ChangementSelection();
        });
    QObject::connect(this, &QFileDialog::directoryEntered, this, [this] {
        // The remembered name belongs to the folder just left. Kept, it would be joined to the new
        // folder's path and point to another place.
        FSelection.clear();
        ChangementSelection();
    });
}

// The caption is read here rather than in the constructor, so LabelToButtonAction can be set up to
// the moment of the call. The button's state is then computed for the starting folder, before any
// selection signal has come.
int TChoixRepertoireDialog::exec() {
    FBouton->setText(LabelToButtonAction.isEmpty() ? labelText(QFileDialog::Accept) : LabelToButtonAction);
    ChangementSelection();
    return QFileDialog::exec();
}

// While the user browses, FullPath holds only the folder shown, with its final "/"; the selected
// name is added just for the existence test. In /data with "Export" selected, FullPath is "/data/"
// and the folder tested is "/data/Export".
void TChoixRepertoireDialog::ChangementSelection() {
    FullPath = AvecSeparateur(directory().absolutePath());
    const QString cible = FSelection.isEmpty() ? FullPath : FullPath + FSelection;
    FBouton->setEnabled(TDirectory::Exists(cible));
}

void TChoixRepertoireDialog::ButtonActionClick() {
    // Resets FullPath to the folder shown, so that the name is appended once even if this method
    // runs again. The result is "/data/Export" with a selection, or "/data/" without one.
    ChangementSelection();
    if (!FSelection.isEmpty()) FullPath += FSelection;
    // done() closes the dialog directly, without the checks QFileDialog::accept() makes on the
    // name field, which is hidden here. Callers read FullPath, not selectedFiles().
    done(QDialog::Accepted);
}

// --- Dialogs with panels ---

TCustomConteneursOpenDialog::TCustomConteneursOpenDialog(QWidget* AOwner) : QFileDialog(AOwner) {
    Preparer(*this);
    FPanelHaut = NouveauPanneau(this, "MonConteneurHaut");
    FPanelMilieu = NouveauPanneau(this, "MonConteneurMilieu");
    InsererPanneaux(*this, FPanelHaut, FPanelMilieu);
}

// The public heights and visibilities take effect only here, so a change made while the dialog is
// open waits for the next show. An override must set its values before calling this version.
void TCustomConteneursOpenDialog::PreparerAffichage() {
    FPanelHaut->setVisible(PanelHautVisible);
    FPanelHaut->setFixedHeight(HauteurPanelHaut);
    FPanelMilieu->setVisible(PanelMilieuVisible);
    FPanelMilieu->setFixedHeight(HauteurPanelMilieu);
}

void TCustomConteneursOpenDialog::showEvent(QShowEvent* AEvent) {
    // Before the base class's handling, so that the dialog appears with its panels already sized.
    PreparerAffichage();
    QFileDialog::showEvent(AEvent);
}

void TCustomConteneursOpenDialog::resizeEvent(QResizeEvent* AEvent) {
    // The base class handles the new size first; the two hooks then run in a fixed order,
    // DoRedimensionnement before DoApresRedimensionnement.
    QFileDialog::resizeEvent(AEvent);
    DoRedimensionnement();
    DoApresRedimensionnement();
}

TCustomCheckBoxOpenDialog::TCustomCheckBoxOpenDialog(QWidget* AOwner) : TCustomConteneursOpenDialog(AOwner) {
    HauteurPanelMilieu = 30;
    PanelHautVisible = false;
    PanelMilieuVisible = true;
    FGroupe = new QGroupBox(LoadResString(DialoguesFichiers_RS_Parametres), PanelMilieu());
    FGroupe->setObjectName(QStringLiteral("GroupBoxParametres"));
    QFont gras = FGroupe->font();
    gras.setBold(true);
    FGroupe->setFont(gras);
    auto* l = new QHBoxLayout(PanelMilieu());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(FGroupe);
    // Child widgets inherit the group box's bold font, so each box is given an explicitly non-bold
    // copy and only the title stays bold.
    QFont normal = gras;
    normal.setBold(false);
    // All ten boxes are created once, whatever number is in use, so Parametre(1) to Parametre(10)
    // are valid before the first show. Numbers start at 1, array slots at 0.
    for (int i = 1; i <= 10; ++i) {
        auto* c = new QCheckBox(LoadResString(DialoguesFichiers_RS_Parametre) + QString::number(i), FGroupe);
        c->setFont(normal);
        c->move(10, 20 * i);
        FCases[size_t(i - 1)] = c;
    }
}

void TCustomCheckBoxOpenDialog::PreparerAffichage() {
    // The boxes are in no layout, so their width is set by hand at each show, from the group box's
    // current width.
    for (unsigned i = 1; i <= 10; ++i) {
        QCheckBox* c = FCases[i - 1];
        // At least the caption's width: the group box may not be laid out yet.
        c->setGeometry(10, 20 * int(i), std::max(FGroupe->width() - 15, c->sizeHint().width()), 20);
        c->setVisible(i <= FNombre);
    }
    // Computed before the base version applies it, and it replaces any height set by a caller.
    // Four boxes give 20 * 4 + 30 = 110; the last one covers 80 to 100, which leaves 10 below it.
    HauteurPanelMilieu = 20 * int(FNombre) + 30;
    TCustomConteneursOpenDialog::PreparerAffichage();
}

TCustomCheckBoxSaveDialog::TCustomCheckBoxSaveDialog(QWidget* AOwner) : TCustomCheckBoxOpenDialog(AOwner) {
    // ExecuterDialogueFichier reads this mode to decide whether the overwrite question applies.
    setAcceptMode(QFileDialog::AcceptSave);
}

// --- Save dialog of a compacted base ---

TParametreZipSaveDialog::TParametreZipSaveDialog(QWidget* AOwner) : TCustomCheckBoxSaveDialog(AOwner) {
    // Set before the controls below are built, because the path field and the browse button copy
    // this height at once.
    HauteurPanelHaut = 25;
    PanelHautVisible = true;
    SetNombreDeParametre(4);
    auto* ligne = new QHBoxLayout(PanelHaut());
    ligne->setContentsMargins(0, 0, 0, 0);
    auto* gauche = NouveauPanneau(PanelHaut(), "PanelGauche");
    auto* libelle = new QLabel(LoadResString(DialoguesFichiers_RS_BaseACompacter), gauche);
    libelle->adjustSize();
    libelle->move(0, 5);
    // 93 pixels, or the label's width where the font is wider.
    gauche->setFixedWidth(std::max(93, libelle->sizeHint().width() + 4));
    FChemin = new TPanelEdit(PanelHaut());
    FChemin->setFixedHeight(HauteurPanelHaut);
    FChemin->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A label does not paint its background by itself; without this the white set in the palette
    // would not show.
    FChemin->setAutoFillBackground(true);
    QPalette p = FChemin->palette();
    p.setColor(QPalette::Window, Qt::white);
    FChemin->setPalette(p);
    FChemin->OnDblClick = [this] { ChampCheminDblClick(); };
    auto* droit = NouveauPanneau(PanelHaut(), "PanelDroit");
    droit->setFixedWidth(90);
    FParcourir = new QPushButton(LoadResString(DialoguesFichiers_RS_Parcourir), droit);
    FParcourir->setGeometry(10, 0, 80, HauteurPanelHaut);
    QObject::connect(FParcourir, &QPushButton::clicked, this, [this] { ParcourirClick(); });
    ligne->addWidget(gauche);
    ligne->addWidget(FChemin, 1);
    ligne->addWidget(droit);
    const TResourceString* libelles[] = {
        &DialoguesFichiers_RS_AvecPhotos, &DialoguesFichiers_RS_AvecLettresTypes,
        &DialoguesFichiers_RS_AvecCourriers, &DialoguesFichiers_RS_AvecDocuments};
    for (int i = 0; i < 4; ++i) Parametre(i + 1)->setText(LoadResString(*libelles[i]));
    TitreGroupe = LoadResString(DialoguesFichiers_RS_OptionsCompactage);
    // A child of this dialog, created once and reused at each click on the browse button, so it is
    // freed with its parent.
    FParcourirDialogue = new QFileDialog(this);
    Preparer(*FParcourirDialogue);
}

// For "Lycee.abc", mid(1) drops the dot to give "abc", and the last four characters are cut to
// give "Lycee". The cut is fixed, so it fits an extension of three characters. The minimum covers
// names shorter than four, because chopped() must not be asked for more than the length.
QString TParametreZipSaveDialog::NomZipPourBase(const QString& ABase) {
    const QString extension = TPath::Extension(ABase).mid(1);
    return ABase.chopped(std::min<qsizetype>(4, ABase.size())) + u'(' + extension + QStringLiteral(").zip");
}

void TParametreZipSaveDialog::BaseChoisie(const QString& ABase) {
    // The leading space is part of the field's text, so code that reads the field back gets it
    // too.
    FChemin->setText(u' ' + ABase);
    selectFile(NomZipPourBase(ABase));
}

void TParametreZipSaveDialog::PreparerAffichage() {
    // Done at each show, so that a TitreGroupe assigned after construction replaces the
    // compaction's caption.
    GroupBoxParametre()->setTitle(TitreGroupe);
    TCustomCheckBoxSaveDialog::PreparerAffichage();
}

void TParametreZipSaveDialog::ParcourirClick() {
    // setOptions replaces the browser's whole set. The options copied include DontUseNativeDialog,
    // set by Preparer, so the browser stays a widget dialog.
    FParcourirDialogue->setOptions(options());
    // The browser opens at half the screen's width and a quarter of its height.
    if (QScreen* ecran = screen()) {
        const QRect g = ecran->geometry();
        // On a 1920 x 1080 screen whose corner is at (0, 0) this gives (960, 270). Adding left()
        // and top() keeps the browser on the same screen when several are side by side.
        FParcourirDialogue->move(g.left() + g.width() / 2, g.top() + g.height() / 4);
    }
    if (FParcourirDialogue->exec() == QDialog::Accepted && !FParcourirDialogue->selectedFiles().isEmpty())
        BaseChoisie(FParcourirDialogue->selectedFiles().constFirst());
}

void TParametreZipSaveDialog::ChampCheminDblClick() {
    // The editor works on a copy of the text, written back to the field only when the input is
    // reported as confirmed.
    QString texte = FChemin->text();
    TypeToucheDeValidation fin = tvAucune;
    if (SaisirTexteDansControle(FChemin, 255, true, false, ValidationParEntree, fin, texte))
        FChemin->setText(texte);
}

// --- The choices ---

namespace {

// Runs a file dialog set up as the single-file choosers share.
bool ExecuterDialogueFichier(QFileDialog& ADialogue, const QString& AFilter, const QString& AExtension,
                             const QString& AInitialRep, const QString& ATitre, const QString& ALabelButton,
                             QFileDialog::Options AOptions, const QString& ANomFile) {
    // The replacement is asked in the kit's box, not in Qt's own.
    const bool confirmer = ADialogue.acceptMode() == QFileDialog::AcceptSave &&
                           !AOptions.testFlag(QFileDialog::DontConfirmOverwrite);
    // setOptions replaces earlier flags, so the non-native flag is given again. Qt's own overwrite
    // question is turned off in all cases; otherwise the user could be asked twice.
    ADialogue.setOptions(AOptions | QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    Preparer(ADialogue);
    if (!ALabelButton.isEmpty()) ADialogue.setLabelText(QFileDialog::Accept, ALabelButton);
    // Qt adds this suffix to a name typed without one, so the existence test below looks at the
    // completed name.
    ADialogue.setDefaultSuffix(AExtension);
    ADialogue.setNameFilters(FiltresDialogue(AFilter));
    // Must precede selectFile: an absolute ANomFile moves the dialog to its own folder and so wins
    // over AInitialRep, while a bare name is taken in the folder set here.
    if (!AInitialRep.isEmpty()) ADialogue.setDirectory(AInitialRep);
    if (!ATitre.isEmpty()) ADialogue.setWindowTitle(ATitre);
    if (!ANomFile.isEmpty()) ADialogue.selectFile(ANomFile);
    // Ends with false on cancel, or true once a name is new, needs no confirmation or is accepted
    // for replacement. When it answers true, selectedFiles() is not empty, and the callers rely on
    // that for constFirst().
    for (;;) {
        if (ADialogue.exec() != QDialog::Accepted || ADialogue.selectedFiles().isEmpty()) return false;
        const QString choisi = ADialogue.selectedFiles().constFirst();
        if (!confirmer || !TFile::Exists(choisi)) return true;
        const QString question =
            Format(LoadResString(DialoguesFichiers_RS_Remplacer), {TPath::NomFichier(choisi)});
        if (MessageSimple(true, question, LoadResString(DialoguesFichiers_RS_Enregistrer), MS_Question,
                          MS_BoutonsOuiNon) == MS_ReponseOui)
            return true;
        // No: the same dialog again, on the same folder and name.
        ADialogue.selectFile(choisi);
    }
}

}  // namespace

// ANomPath is the starting folder on entry and the answer on return, ending with "/". A cancel
// leaves it unchanged.
bool TKXDialogueFichiers::ChoisirRepertoire(QString& ANomPath, const QString& ATitre,
                                            const QString& ALabelButton, QWidget* AOwner) {
    QFileDialog d(AOwner);
    Preparer(d);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    if (!ATitre.isEmpty()) d.setWindowTitle(ATitre);
    if (!ALabelButton.isEmpty()) d.setLabelText(QFileDialog::Accept, ALabelButton);
    d.setDirectory(ANomPath);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    ANomPath = AvecSeparateur(d.selectedFiles().constFirst());
    return true;
}

bool TKXDialogueFichiers::ChoisirFichier(QString& ANomFile, const QString& AFilter, const QString& AExtension,
                                         const QString& AInitialRep, const QString& ATitre,
                                         const QString& ALabelButton, QFileDialog::Options AOptions,
                                         QWidget* AOwner) {
    QFileDialog d(AOwner);
    // The accept mode stays at its default, open, so the overwrite question is never asked here.
    d.setFileMode(QFileDialog::ExistingFile);
    if (!ExecuterDialogueFichier(d, AFilter, AExtension, AInitialRep, ATitre, ALabelButton, AOptions,
                                 ANomFile))
        return false;
    // Reached only after confirmation: on a cancel the caller keeps the name it passed in.
    ANomFile = d.selectedFiles().constFirst();
    return true;
}

bool TKXDialogueFichiers::ChoisirFichiers(QStringList& AFiles, const QString& AFilter,
                                          const QString& AExtension, const QString& AInitialRep,
                                          const QString& ATitre, const QString& ALabelButton,
                                          QFileDialog::Options AOptions, QWidget* AOwner) {
    QFileDialog d(AOwner);
    d.setFileMode(QFileDialog::ExistingFiles);
    if (!ExecuterDialogueFichier(d, AFilter, AExtension, AInitialRep, ATitre, ALabelButton, AOptions, {}))
        return false;
    // The list is replaced, not extended, and its earlier content is not preselected in the
    // dialog.
    AFiles = d.selectedFiles();
    return true;
}

bool TKXDialogueFichiers::ChoisirFichierPourSauvegarde(QString& ANomFile, const QString& AFilter,
                                                       const QString& AExtension, const QString& AInitialRep,
                                                       const QString& ATitre, const QString& ALabelButton,
                                                       QFileDialog::Options AOptions, QWidget* AOwner) {
    QFileDialog d(AOwner);
    // Must be set before ExecuterDialogueFichier, which skips the overwrite question in open mode.
    // The file mode stays at Qt's default, which accepts a name that does not exist yet.
    d.setAcceptMode(QFileDialog::AcceptSave);
    const QString extension = AExtension.startsWith(u'.') ? AExtension.mid(1) : AExtension;
    if (!ExecuterDialogueFichier(d, AFilter, extension, AInitialRep, ATitre, ALabelButton, AOptions,
                                 ANomFile))
        return false;
    ANomFile = d.selectedFiles().constFirst();
    return true;
}

bool TKXDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
    QString& ANomFile, const QString& AFilter, const QString& AExtension, const QString& ATitreGroupe,
    const QStringList& ALibelles, std::vector<bool>& ACoches, const QString& AInitialRep,
    const QString& ATitre, QFileDialog::Options AOptions, QWidget* AOwner) {
    TParametreZipSaveDialog d(AOwner);
    // Hides the base path and the browse button. The field is read when the dialog shows, so
    // setting it after construction is enough.
    d.PanelHautVisible = false;
    d.SetNombreDeParametre(unsigned(ACoches.size()));
    // The caller's caption is kept when the dialog shows (the compaction's would replace it,
    // leaving the caller's title unused).
    d.TitreGroupe = ATitreGroupe;
    // The count never exceeds the size of ACoches, which keeps the indexing here and after the
    // dialog within range.
    const int nombre = std::min<int>(int(d.NombreDeParametre()), 5);
    for (int i = 0; i < nombre; ++i) {
        // value() gives an empty caption when there are fewer labels than states, where operator[]
        // would go out of range.
        d.Parametre(i + 1)->setText(ALibelles.value(i));
        d.Parametre(i + 1)->setChecked(ACoches[size_t(i)]);
    }
    if (!ExecuterDialogueFichier(d, AFilter, AExtension, AInitialRep, ATitre, {}, AOptions, ANomFile))
        return false;
    ANomFile = d.selectedFiles().constFirst();
    // States are copied back only after confirmation; a cancel leaves the caller's vector as it
    // was.
    for (int i = 0; i < nombre; ++i) ACoches[size_t(i)] = d.Parametre(i + 1)->isChecked();
    return true;
}

// Answers true only when it created the folder itself, which tells the caller to remove it if
// nothing is saved there. A folder already present gives false. False with ADossier emptied means
// that the default folder could not be made either.
bool TKXDialogueFichiers::PreparerRepertoire(QString& ADossier, const QString& ATypeFichier) {
    for (;;) {
        if (!ADossier.isEmpty() && TPath::Exists(ADossier)) return false;
        if (!ADossier.isEmpty() && TDirectory::CreateDirectory(ADossier)) return true;
        // Reached when no folder was given or it could not be created. The default folder is made,
        // removed if empty, then judged by the next pass: gone, it is created again and answers
        // true; still there with files in it, it answers false. An empty default folder left from
        // before thus counts as newly created.
        ADossier = RepertoireFichierLocalParDefaut(ATypeFichier);
        if (!TDirectory::CreateDirectory(ADossier)) {
            ADossier.clear();
            return false;
        }
        // Made anew below when empty; found existing (false) when it holds files.
        SupprimerDossierVide(ADossier);
    }
}

bool TKXDialogueFichiers::EnregistrerLeFichierSous(QString& ANomRepertoire, QString& ANomFichier,
                                                   bool AConfirmationEcrasement, const QString& ATypeFichier,
                                                   const QString& AExtension) {
    try {
        // The caller's name is rewritten at once, so it keeps the converted form even if the
        // dialog is then cancelled.
        ANomFichier = ChaineVersNomFichier(ANomFichier);
        const bool cree = PreparerRepertoire(ANomRepertoire, ATypeFichier);
        // Keeps the prepared folder's name for the cleanup, which compares it with the folder
        // finally chosen.
        const QString prepare = ANomRepertoire;
        QString chemin = ANomFichier;
        const QString type = ATypeFichier.toUpper();
        QFileDialog::Options options;
        if (!AConfirmationEcrasement) options |= QFileDialog::DontConfirmOverwrite;
        // ATypeFichier serves three times: for the default folder, in capitals in the filter's
        // label, and as the default suffix.
        const bool ok = ChoisirFichierPourSauvegarde(
            chemin,
            LoadResString(DialoguesFichiers_RS_Fichiers) + u' ' + type + QStringLiteral("|*") + AExtension,
            ATypeFichier, AvecSeparateur(ANomRepertoire),
            LoadResString(DialoguesFichiers_RS_EnregistrerLesFichiers) + QStringLiteral(" *") + AExtension +
                u' ' + LoadResString(DialoguesFichiers_RS_Sous) + QStringLiteral(" :"),
            {}, options, nullptr);
        QString dossier;
        if (ok) {
            dossier = TPath::Make({}, TPath::Dossier(TPath::Make({}, chemin, true)), true);
            ANomFichier = chemin.chopped(std::min<qsizetype>(chemin.size(), AExtension.size() + 1));
        }
        // A folder prepared for nothing goes again (only while empty: nothing of the user's is lost).
        if (cree && TDirectory::Exists(prepare) && (!ok || !dossier.startsWith(prepare)))
            SupprimerDossierVide(prepare);
        // After a cancel dossier is still empty, so the caller's folder comes back empty rather
        // than as it was given.
        ANomRepertoire = dossier;
        return ok;
    } catch (const std::bad_alloc&) {
        // Running out of memory is not turned into "not saved"; it goes on to the caller.
        throw;
    } catch (...) {
        // Saving exported files is the caller's choice to make again: any failure while
        // preparing or asking is a plain "not saved".
        return false;
    }
}

bool TKXDialogueFichiers::EnregistrerLesFichiersDans(QString& ANomRepertoire, const QString& ATypeFichier) {
    try {
        const bool cree = PreparerRepertoire(ANomRepertoire, ATypeFichier);
        const QString prepare = ANomRepertoire;
        QString copie = ANomRepertoire;
        const bool ok = ChoisirRepertoire(copie, LoadResString(DialoguesFichiers_RS_EnregistrerDans),
                                          LoadResString(DialoguesFichiers_RS_Valider), nullptr);
        // Removes the final "/" added by ChoisirRepertoire, so "/data/PDF/" comes back as
        // "/data/PDF".
        if (ok) copie = QDir::cleanPath(copie);
        // The prepared folder is kept when the choice is that folder or lies inside it; after a
        // cancel or a choice elsewhere it is removed, if empty.
        if (cree && TDirectory::Exists(prepare) && (!ok || !copie.startsWith(prepare)))
            SupprimerDossierVide(prepare);
        // After a cancel copie still holds the starting folder, so only the return value tells
        // that nothing was chosen.
        ANomRepertoire = copie;
        return ok;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Saving exported files is the caller's choice to make again: any failure while
        // preparing or asking is a plain "not saved".
        return false;
    }
}

QString TKXDialogueFichiers::RepertoireFichierLocalParDefaut(const QString& ATypeFichier) {
    // Without a process context, the user's application data folder serves as the base.
    QString base = ContexteProcessus()
                       ? ContexteProcessus()->RepertoireDonnees()
                       : platform::DossierUtilisateur(platform::DossierStandard::DonneesApplication);
    // Only the letters A to Z are kept after the change to capitals: "xml-2" gives "XML". A type
    // with none of them gives the data folder itself, and separators cannot add a folder level.
    QString type;
    for (QChar c : ATypeFichier.toUpper())
        if (c >= u'A' && c <= u'Z') type += c;
    return AvecSeparateur(base) + type;
}

bool TKXDialogueFichiers::SupprimerFichierExistant(const QString& ANomFichier) {
    // False covers both a file that was not there and one that could not be deleted; callers
    // cannot tell them apart.
    return TFile::Exists(ANomFichier) && TFile::Delete(ANomFichier);
}

void TKXDialogueFichiers::OuvertureExplorateur(const QString& ARepertoire) {
    platform::Shell::Open(ARepertoire);
}

}  // namespace orv
