/*
 * Builds and runs the two settings dialogs for exporting and importing tables as files, plus a
 * preview window for the export. Each dialog works on a model held by reference: the controls
 * write to the model as the user acts, and Afficher copies the model back to the controls while
 * FAffichage keeps the click handlers quiet. The automatic-run settings shared by both dialogs
 * pass through AfficherAutomatique and LireAutomatique, the latter marking the model modified when
 * something differs. Saving asks for a settings file and hands its name to the model.
 * TParametresAutoBaseServie stores the settings through the tasks service and starts runs on the
 * served base. The two functions at the end assemble service, model and form, fill the form, clear
 * the modified flag and show it modally.
 */
#include "admin/scheduled/FichesParametresAuto.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>

#include "admin/frame/ContexteAdministration.h"
#include "exchange/screens/FrameExportSelectionChamps.h"
#include "exchange/screens/FrameImportSelectionChamps.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTaches.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetBase.h"
#include "services/frame/AppelBaseServie.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

namespace {

using F = TypeFrequenceImportExport;
using S = TypeSeparateurAffiche;

// The controls are placed with absolute coordinates computed for this client size, so changing it
// means going through the geometries of both constructors as well.
constexpr int cLargeurClient = 790;      // pixels: the whole form fits an 800 x 600 screen
constexpr int cHauteurClient = 570;      // pixels
// Equals the height given to the option check boxes; Afficher uses it as the step when it stacks
// them.
constexpr int cHauteurOption = 20;       // one box of the options
// The first automatic controls start at 459, so a preview ending at 454 leaves a gap of 5 pixels.
constexpr int cHautVisualisation = 454;  // where the preview ends, above the automatic panel
constexpr int cLargeurApercu = 640;      // the preview window's client
constexpr int cHauteurApercu = 400;

// Creates a control that its Qt parent owns and deletes; callers may drop the pointer. T needs a
// constructor taking just the parent widget. The name is read as Latin-1, so it should stay plain
// ASCII.
template <class T>
T* ControleAuto(QWidget* AParent, const char* ANom, QRect AGeometrie) {
    auto* c = new T(AParent);
    c->setObjectName(QString::fromLatin1(ANom));
    c->setGeometry(AGeometrie);
    return c;
}

// The group number separates the questions of one form: the export uses 1 for the format, 2 for
// the field separator, 3 for the encoding and 4 for the families. A new question needs a number
// not yet used in its form.
TKXSkinRadioButton* RadioAuto(QWidget* AParent, const char* ANom, const QString& ACaption, QRect AGeometrie,
                              int AGroupe) {
    auto* r = ControleAuto<TKXSkinRadioButton>(AParent, ANom, AGeometrie);
    r->SetCaption(ACaption);
    r->GroupeIndex = AGroupe;
    return r;
}

TKXSkinCheckBox* CaseAuto(QWidget* AParent, const char* ANom, const QString& ACaption, QRect AGeometrie) {
    auto* c = ControleAuto<TKXSkinCheckBox>(AParent, ANom, AGeometrie);
    c->SetCaption(ACaption);
    return c;
}

// Sets no object name; callers that need to find the label by name set it themselves, as is done
// for the label of the settings file.
QLabel* LibelleAuto(QWidget* AParent, const QString& ATexte, QRect AGeometrie) {
    auto* l = new QLabel(ATexte, AParent);
    l->setGeometry(AGeometrie);
    return l;
}

TKXbsSkinButton* BoutonAuto(QWidget* AParent, const char* ANom, const QString& ACaption, QRect AGeometrie) {
    auto* b = ControleAuto<TKXbsSkinButton>(AParent, ANom, AGeometrie);
    b->SetCaption(ACaption);
    return b;
}

// True for an explicit yes alone: whatever else the message returns counts as a no.
bool QuestionAuto(const QString& ATexte, const QString& ATitre = {}) {
    return MessageSimple(true, ATexte, ATitre, MS_Question, MS_BoutonsOuiNon) == MS_ReponseOui;
}

// The settings file to write: the save dialog on the shown name in the current file's folder,
// and the replacement question. Empty when the user gave up.
QString ChoisirFichierFormat(const QString& AFichierCourant, const QString& AAffiche, const QString& AType,
                             QWidget* AParent, const std::function<bool(const QString&)>& ADemander) {
    // The proposed path joins the folder of the current file and the shown name: for a current
    // file in folder D and a shown name "notes", it is "notes.xml" in D. The dialog then replaces
    // it with the user's choice.
    QString fichier = TPath::Make(TPath::Dossier(AFichierCourant), AAffiche + u".xml"_qs);
    // The replacement is asked below, once: not by the dialog as well.
    if (!TKXDialogueFichiers::ChoisirFichierPourSauvegarde(
            fichier, Format(u"%s (*.%s)|*.%s"_qs, {AType, u"xml"_qs, u"xml"_qs}), u"xml"_qs,
            TPath::Dossier(AFichierCourant), QString(), QString(), QFileDialog::DontConfirmOverwrite,
            AParent) ||
        fichier.isEmpty())
        return {};
    // ADemander tells whether the chosen file calls for the question, so a file it does not report
    // is accepted at once. A refusal gives the same empty result as a cancelled dialog; the user
    // is not sent back to choose another name.
    if (ADemander(fichier) && !QuestionAuto(LoadResString(FichesParametresAuto_RS_QuestionRemplacer)))
        return {};
    return fichier;
}

// Starts in the folder of the current settings file. A cancelled dialog gives an empty name, which
// both callers test before loading.
QString ChoisirFichierFormatExistant(const QString& AFichierCourant, const QString& AType, QWidget* AParent) {
    QString fichier;
    if (!TKXDialogueFichiers::ChoisirFichier(
            fichier, Format(u"%s (*.%s)|*.%s"_qs, {AType, u"xml"_qs, u"xml"_qs}), u"xml"_qs,
            TPath::Dossier(AFichierCourant), QString(), QString(), QFileDialog::Options(), AParent))
        return {};
    return fichier;
}

// Null for a null base and also when the object behind it is not a TBaseXiOV, since dynamic_cast
// gives null in both cases. Callers test the single result.
TBaseXiOV* BaseXiDe(TNetBase* ABase) {
    return ABase ? dynamic_cast<TBaseXiOV*>(ABase->BaseXi()) : nullptr;
}

// When the context supplies no caller function, falls back on identity 0 with the consultation
// right instead of calling an empty std::function.
TypeAppelant AppelantParametresAuto() {
    const TContexteAdministration& c = ContexteAdministration();
    return c.Appelant ? c.Appelant() : TypeAppelant(0, AutoriseConsult);
}

}  // namespace

// --- the preview

TFicheApercuExport::TFicheApercuExport(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    // The window is laid out once for its fixed client size; the list takes the width less 5
    // pixels on each side and leaves 40 pixels at the bottom for the button.
    setObjectName(u"FicheApercuExport"_qs);
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    SetCaption(u"Aperçu de l'export"_qs);
    SetClientWidth(cLargeurApercu);
    SetClientHeight(cHauteurApercu);
    Liste =
        ControleAuto<TKXSkinListe>(Client(), "ListeApercu", {5, 5, cLargeurApercu - 10, cHauteurApercu - 45});
    // Without fixed rows or columns, list row 0 is the first exported line, which lets the drawing
    // callback index FLignes directly with the row number.
    Liste->Liste()->SetFixedRows(0);
    Liste->Liste()->SetFixedCols(0);
    // Without an export action, "Fermer" alone at the right edge.
    BtnFermer =
        BoutonAuto(Client(), "BtnFermer", u"Fermer"_qs, {cLargeurApercu - 90, cHauteurApercu - 35, 80, 26});
    // The button has no handler of its own: its modal result closes the window, and Cancel ties it
    // to the Escape key.
    BtnFermer->ModalResult = mrCancel;
    BtnFermer->Cancel = true;
}

// Shows the lines in a single wide column. The lines are copied into the member first because the
// drawing callback reads them at each repaint, long after the caller's list may be gone.
void TFicheApercuExport::AfficherApercu(const QStringList& ALignes) {
    FLignes = ALignes;
    Liste->ViderColonnes(false);
    // The old column is already removed here, so an empty export leaves a blank list with no row
    // to draw.
    if (FLignes.isEmpty()) {
        Liste->DefinirNombreLignes(0, 0, 0);
        return;
    }
    const QFontMetrics mesure(Liste->Liste()->font());
    qsizetype longueur = 0;
    // The column width is estimated from the longest line as if it were made of W, a wide letter,
    // so that usual text fits without measuring each line. With a W of 12 pixels, 100 characters
    // give 1200; 20 characters give 240 and are raised to the list's width; 5000 give 60000 and
    // are cut to 32000.
    for (const QString& l : FLignes) longueur = std::max(longueur, l.size());
    const int largeur =
        std::min(32000, std::max(Liste->width(), int(longueur) * mesure.horizontalAdvance(u'W')));
    Liste->AjouterColonneAvecMethodes(
        u"1"_qs, largeur, {}, {},
        [this](TTarquoStringList* l, int, int ARow, QRect& r, TListTarquoDrawState) {
            // A repaint may come without a canvas or for a row outside the lines; both are skipped
            // so that FLignes is not read out of bounds.
            QPainter* p = l->Canvas();
            if (!p || ARow < 0 || ARow >= FLignes.size()) return;
            p->setPen(Qt::black);
            DessinerTexteCellule(*p, r, 2, 2, FLignes[ARow], ftGauche);
        },
        {}, {});
    // The row count comes last, once the column that draws the rows exists.
    Liste->DefinirNombreLignes(int(FLignes.size()), 0, 0);
}

// --- both

TFicheParametresAuto::TFicheParametresAuto(TModeleFicheAuto& AModele, QWidget* AOwner)
    : TFicheExportAutoCommune(AOwner), FModeleAuto(AModele) {
    // Emptied first so that the list holds just the automatic intervals: the position in this list
    // is what the model keeps as IndexIntervalle, and a leftover entry would shift it.
    CBFrequence->clear();
    for (int i = 0; i < cNombreIntervallesAuto; ++i) CBFrequence->addItem(TexteIntervalleAuto(i));
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling
    // the form does not write back to the model.
    connect(CBFrequence, &QComboBox::activated, this, [this](int) { LireAutomatique(); });
    // A validation that returns false leaves the dialog open with its contents untouched.
    BtnValider->OnClick = [this] {
        if (BtnValiderClick()) done(mrOk);
    };
}

// Copies the automatic-run settings from the model to the controls inherited from the common form.
// Both Afficher methods call it while FAffichage is set.
void TFicheParametresAuto::AfficherAutomatique() {
    const TEtatAutomatique& a = FModeleAuto.Automatique();
    // The variants without click change the box without running its handler, which would otherwise
    // read half-filled controls back into the model.
    CheckBoxActiver->SetCheckedSansClic(a.Actif);
    RadioHeureFixe->SetCheckedSansClic(a.Frequence == F::FE_HeureFixe);
    RadioIntervalleHeures->SetCheckedSansClic(a.Frequence == F::FE_IntervalleRegulier);
    // LireAutomatique takes the time from FHeure and not from the text of the panel, so this
    // member has to follow the model along with the label.
    FHeure = a.Heure;
    PanelHeureExport->findChild<QLabel*>()->setText(FormatDateTime(u"hh:nn", a.Heure));
    CBFrequence->setCurrentIndex(a.IndexIntervalle);
    // The qualified call applies the enabling rules of the base class and bypasses the override
    // below, which would go on to read the controls.
    TFicheExportAutoCommune::AppliquerActivation();
}

// Runs after the switch or a frequency changes. Besides enabling the controls, it carries the
// user's change into the model, except while the form is being filled.
void TFicheParametresAuto::AppliquerActivation() {
    TFicheExportAutoCommune::AppliquerActivation();
    if (!FAffichage) LireAutomatique();
}

// Copies the automatic controls into the model and raises Modifie on a real difference. It does
// not lower the flag, so earlier changes elsewhere in the form stay recorded, and calling it
// several times in a row is harmless. The save, run and close paths call it first in order not to
// miss a pending value.
void TFicheParametresAuto::LireAutomatique() {
    TEtatAutomatique& a = FModeleAuto.Automatique();
    // A copy, not a reference: a is overwritten just below and the comparison needs the former
    // values.
    const TEtatAutomatique avant = a;
    a.Actif = CheckBoxActiver->Checked();
    a.Frequence = FrequenceChoisie();
    a.Heure = FHeure;
    a.IndexIntervalle = CBFrequence->currentIndex();
    if (a.Actif != avant.Actif || a.Frequence != avant.Frequence || a.Heure != avant.Heure ||
        a.IndexIntervalle != avant.IndexIntervalle)
        FModeleAuto.Modifie = true;
}

// Decides whether the dialog may close. With nothing modified it closes without saving. Otherwise
// a save is attempted first; if it fails or is given up, the dialog stays open when the automatic
// run is active and closes when it is off. For example, a cancelled save with the switch on
// returns false, with the switch off true.
bool TFicheParametresAuto::BtnValiderClick() {
    LireAutomatique();
    if (!FModeleAuto.Modifie) return true;
    return Enregistrer() || !FModeleAuto.Automatique().Actif;
}

// Runs the export or import at once with the settings shown. EnTest is raised before the save, so
// both the save and the run see it.
void TFicheParametresAuto::ButtonTesterClick() {
    LireAutomatique();
    FModeleAuto.EnTest = true;
    // The destructor lowers EnTest on leaving the method, including when the save or the run
    // throws; a plain assignment at the end would be skipped by an exception.
    struct TFinTest {
        bool& EnTest;
        ~TFinTest() { EnTest = false; }
    } fin{FModeleAuto.EnTest};
    // An unmodified model runs straight away, with no file dialog. A modified one has to be saved
    // first, and a save that returns false cancels the run.
    if (!FModeleAuto.Modifie || Enregistrer()) FModeleAuto.LancerMaintenant();
}

// --- export

TFicheNewExport::TFicheNewExport(TModeleFicheNewExport& AModele, QWidget* AOwner)
    : TFicheParametresAuto(AModele, AOwner), FModele(AModele) {
    // The constructor creates the controls, moves those inherited from the common form, then
    // attaches the handlers. It shows no model value apart from the list of tables, so Afficher
    // has to be called before the form is shown.
    setObjectName(u"FicheNewExport"_qs);
    SetCaption(u"Export des données"_qs);
    SetClientWidth(cLargeurClient);
    SetClientHeight(cHauteurClient);
    QWidget* c = Client();
    LabelTypeDonneesExport = LibelleAuto(c, u"Type de données à exporter"_qs, {9, 7, 189, 18});
    CBTypeDonnees = ControleAuto<TKXbsSkinComboBox>(c, "CBTypeDonnees", {9, 24, 189, 22});
    LibelleAuto(c, u"Choix du format de fichier"_qs, {215, 7, 258, 18});
    auto* pFormat = ControleAuto<QWidget>(c, "PanelTypeExport", {215, 24, 275, 79});
    RBExportDBase = RadioAuto(pFormat, "RBExportDBase", u"DBase (*.DBF)"_qs, {0, 0, 275, 20}, 1);
    RBExportTexteFixe = RadioAuto(pFormat, "RBExportTexteFixe",
                                  u"Texte (*.txt) avec champs de longueur fixe"_qs, {0, 19, 275, 20}, 1);
    RBExportTexteAvecSeparateur =
        RadioAuto(pFormat, "RBExportTexteAvecSeparateur", u"Texte (*.txt) avec le séparateur suivant :"_qs,
                  {0, 38, 275, 20}, 1);
    RBExportXml = RadioAuto(pFormat, "RBExportXml", u"Format XML (*.xml)"_qs, {0, 57, 275, 20}, 1);
    PanelSeparateurChamp = ControleAuto<QWidget>(c, "PanelSeparateurChamp", {232, 105, 275, 41});
    RBSeparateurTabulation =
        RadioAuto(PanelSeparateurChamp, "RBSeparateurTabulation", u"Tabulation"_qs, {0, 0, 86, 20}, 2);
    RBSeparateurPointVirgule =
        RadioAuto(PanelSeparateurChamp, "RBSeparateurPointVirgule", u"Point virgule"_qs, {86, 0, 94, 20}, 2);
    RBSeparateurEspace =
        RadioAuto(PanelSeparateurChamp, "RBSeparateurEspace", u"Espace"_qs, {180, 0, 77, 20}, 2);
    RBSeparateurVirgule =
        RadioAuto(PanelSeparateurChamp, "RBSeparateurVirgule", u"Virgule"_qs, {0, 21, 86, 20}, 2);
    RBSeparateurAutre =
        RadioAuto(PanelSeparateurChamp, "RBSeparateurAutre", u"Autre :"_qs, {86, 21, 60, 20}, 2);
    EditAutre = ControleAuto<TKXbsSkinEdit>(PanelSeparateurChamp, "EditAutre", {148, 19, 21, 22});
    // The model keeps the separator as a single QChar, hence one character at the most.
    EditAutre->setMaxLength(1);
    PanelCodage = ControleAuto<QWidget>(c, "PanelCodage", {515, 7, 172, 79});
    LibelleAuto(PanelCodage, u"Choix du type d'encodage"_qs, {0, 0, 172, 18});
    RBUTF8 = RadioAuto(PanelCodage, "RBUTF8", u"UTF-8"_qs, {0, 19, 129, 20}, 3);
    RBUnicode = RadioAuto(PanelCodage, "RBUnicode", u"UTF-16"_qs, {0, 38, 129, 20}, 3);
    RBAscii = RadioAuto(PanelCodage, "RBAscii", u"ANSI"_qs, {0, 57, 129, 20}, 3);
    CBChampsPremiereLigne =
        CaseAuto(c, "CBChampsPremiereLigne", u"Nom des champs sur la première ligne"_qs, {515, 105, 258, 20});

    GBOptions = ControleAuto<TKXSkinGroupBox>(c, "GBOptions", {9, 152, 773, 130});
    GBOptions->SetCaption(u" Options "_qs);
    PanelSeparateurListe = ControleAuto<QWidget>(GBOptions, "PanelSeparateurListe", {9, 17, 369, 24});
    LibelleAuto(PanelSeparateurListe, u"Séparateur de ressources multiples"_qs, {0, 2, 198, 18});
    EditSeparateurListe =
        ControleAuto<TKXbsSkinEdit>(PanelSeparateurListe, "EditSeparateurListe", {202, 0, 21, 22});
    EditSeparateurListe->setMaxLength(1);
    // This panel and the one for the teacher's name are both created at height 40; Afficher moves
    // whichever panels the table offers so that they do not overlap.
    PanelOptionsFamille = ControleAuto<QWidget>(GBOptions, "PanelOptionsFamille", {9, 40, 369, 78});
    CBToutesLesFamilles = CaseAuto(PanelOptionsFamille, "CBToutesLesFamilles",
                                   u"Exporter toutes les familles"_qs, {0, 0, 369, 20});
    RBFamilleEnColonne = RadioAuto(PanelOptionsFamille, "RBFamilleEnColonne", u"une colonne par famille"_qs,
                                   {17, 19, 343, 20}, 4);
    RBFamilleEnLigne = RadioAuto(PanelOptionsFamille, "RBFamilleEnLigne",
                                 u"autant de ligne que de famille"_qs, {17, 38, 343, 20}, 4);
    RBFamilleEnListe = RadioAuto(PanelOptionsFamille, "RBFamilleEnListe",
                                 u"toutes les familles dans la même colonne"_qs, {17, 57, 343, 20}, 4);
    PanelProfPersonnalise = ControleAuto<QWidget>(GBOptions, "PanelProfPersonnalise", {9, 40, 369, 24});
    LibelleAuto(PanelProfPersonnalise, u"Enseignant - Personnalisé :"_qs, {0, 2, 146, 18});
    CBProfAvecCivilite =
        CaseAuto(PanelProfPersonnalise, "CBProfAvecCivilite", u"Civilité"_qs, {150, 0, 69, 20});
    CBProfAvecNom = CaseAuto(PanelProfPersonnalise, "CBProfAvecNom", u"Nom"_qs, {223, 0, 60, 20});
    CBProfAvecPrenom = CaseAuto(PanelProfPersonnalise, "CBProfAvecPrenom", u"Prénom"_qs, {288, 0, 77, 20});
    // The seven boxes of the right column all start at the same place: Afficher hides those the
    // table does not offer and stacks the others. A new box must also be added to its list there,
    // or it stays on top of the group's frame.
    CBDureeEnDecimal = CaseAuto(GBOptions, "CBDureeEnDecimal", u"Durées en décimales"_qs, {395, 0, 369, 20});
    CBDeployerRessource =
        CaseAuto(GBOptions, "CBDeployerRessource", u"Déployer les ressources"_qs, {395, 0, 369, 20});
    CBDetailParSeance = CaseAuto(GBOptions, "CBDetailParSeance",
                                 u"Détailler les cours par séance d'enseignement"_qs, {395, 0, 369, 20});
    CBUniquementPromo =
        CaseAuto(GBOptions, "CBUniquementPromo", u"Uniquement les promotions"_qs, {395, 0, 369, 20});
    CBNomCompletTDOptions =
        CaseAuto(GBOptions, "CBNomCompletTDOptions", u"Nom complet des TD et options"_qs, {395, 0, 369, 20});
    CBAvecNomGroupeSalle = CaseAuto(GBOptions, "CBAvecNomGroupeSalle", u"Avec le nom des groupes de salle"_qs,
                                    {395, 0, 369, 20});
    CBExportExportTiers =
        CaseAuto(GBOptions, "CBExportExportTiers",
                 u"Export pour ExportTiers (décocher/cocher pour réinitialiser)"_qs, {395, 0, 369, 20});

    LabelVisualisation = LibelleAuto(c, u"Visualisation :"_qs, {9, 288, 86, 18});
    CBToutVisualiser =
        CaseAuto(c, "CBToutVisualiser", u"Visualiser toutes les données"_qs, {103, 287, 258, 20});
    PanelVisualisation = ControleAuto<QWidget>(c, "PanelVisualisation", {9, 307, 773, 147});
    // Not in a Qt layout: its geometry has to be set again by hand each time the panel around it
    // is resized, as Afficher does.
    FrameChamps = new TFrameExportSelectionChamps(PanelVisualisation);
    FrameChamps->setGeometry(PanelVisualisation->rect());

    // The automatic panel of the base class, laid out under the preview.
    CheckBoxActiver->SetCaption(u"Activer l'export automatique"_qs);
    // The inherited controls have their places in the common form; they are moved here one by one
    // to fit under the preview.
    CheckBoxActiver->setGeometry(9, 461, 240, 20);
    RadioFermeture->SetCaption(u"A chaque fermeture"_qs);
    RadioHeureFixe->setGeometry(17, 482, 94, 20);
    RadioIntervalleHeures->setGeometry(17, 504, 94, 20);
    PanelHeureExport->setGeometry(116, 482, 52, 21);
    CBFrequence->setGeometry(116, 504, 94, 22);
    LabelCheminPrincipal->setText(u"Exporter dans le répertoire : "_qs);
    LabelCheminPrincipal->setGeometry(258, 461, 172, 18);
    EditChemin1Etab->setObjectName(u"EditCheminExport"_qs);
    EditChemin1Etab->setGeometry(429, 459, 318, 22);
    ParcourirOne->setObjectName(u"ParcourirChemin"_qs);
    ParcourirOne->setGeometry(751, 459, 26, 22);
    LibelleAuto(c, u"Nom du fichier : "_qs, {258, 485, 172, 18});
    EditNomFichierExport = ControleAuto<TKXbsSkinEdit>(c, "EditNomFichierExport", {429, 484, 318, 22});
    LibelleAuto(c, u"Format d'export :"_qs, {258, 510, 103, 18});
    LabelNomFichierFormat = LibelleAuto(c, QString(), {361, 510, 172, 18});
    LabelNomFichierFormat->setObjectName(u"LabelNomFichierFormat"_qs);
    BtnLoadFormat = BoutonAuto(c, "BtnLoadFormat", u"Ouvrir"_qs, {541, 508, 69, 24});
    BtnSaveFormat = BoutonAuto(c, "BtnSaveFormat", u"Enregistrer"_qs, {614, 508, 77, 24});
    BtnAppercu = BoutonAuto(c, "BtnAppercu", u"Aperçu"_qs, {9, 541, 77, 26});
    ButtonTester = BoutonAuto(c, "ButtonTester", u"Exporter maintenant"_qs, {94, 541, 129, 26});
    BtnValider->setObjectName(u"BtnExporter"_qs);
    BtnValider->setGeometry(618, 541, 77, 26);
    BtnFermer->setObjectName(u"ButtonFermer"_qs);
    BtnFermer->setGeometry(704, 541, 77, 26);
    BtnFermer->SetCaption(u"Fermer"_qs);
    // With no modal result of its own, the button leaves the closing to BtnFermerClick, which can
    // offer to save first.
    BtnFermer->ModalResult = mrNone;

    // The position in this list is passed as it is to ChoisirTable and set from TableActive, so
    // the entries have to keep the order of the model's tables.
    for (const QString& l : FModele.LibellesTables()) CBTypeDonnees->addItem(l);
    // The frame receives the addresses of objects inside the model, so the model must outlive the
    // form. The callback reports changes made in the frame, which do not pass through the form's
    // own handlers.
    FrameChamps->Initialiser(&FModele.Vue(), &FModele.Cible(), [this] { FModele.Modifie = true; });

    // The handlers: each control sets its setting, then the controls follow the model.
    connect(CBTypeDonnees, &QComboBox::activated, this, [this](int i) { ChoixTypeDonneesChange(i); });
    // The pairs tie each radio button to its value; the loop gives each one a handler that owns a
    // copy of that value, since the loop variables are gone by the time of a click.
    const std::pair<TKXSkinRadioButton*, TypeCibleExport> formats[] = {
        {RBExportDBase, tceDBASE},
        {RBExportTexteFixe, tceTexteLongueurFixe},
        {RBExportTexteAvecSeparateur, tceTexteAvecSeparateur},
        {RBExportXml, tceXML}};
    for (const auto& [radio, type] : formats)
        radio->OnClick = [this, t = type](QObject*) {
            // A click reported while Afficher fills the form must not be taken for a choice by the
            // user.
            if (FAffichage) return;
            FModele.SetTypeCible(t);
            ChangementFormat();
        };
    const std::pair<TKXSkinRadioButton*, S> separateurs[] = {{RBSeparateurTabulation, S::Tabulation},
                                                             {RBSeparateurPointVirgule, S::PointVirgule},
                                                             {RBSeparateurEspace, S::Espace},
                                                             {RBSeparateurVirgule, S::Virgule},
                                                             {RBSeparateurAutre, S::Autre}};
    for (const auto& [radio, s] : separateurs)
        radio->OnClick = [this, s = s](QObject*) {
            if (FAffichage) return;
            // The text of the free field goes along with the choice, so that picking "Autre" takes
            // up a character already typed there.
            FModele.ChoisirSeparateur(s, EditAutre->text());
            ChangementFormat();
        };
    // textEdited is emitted for typing and not for setText, so Afficher can rewrite the field
    // without coming back here; no test of FAffichage is needed.
    connect(EditAutre, &QLineEdit::textEdited, this, [this](const QString& t) {
        FModele.SetTexteAutre(t);
        ChangementFormat();
    });
    const std::pair<TKXSkinRadioButton*, TypeEncodageFichier> encodages[] = {
        {RBUTF8, TypeEncodageFichier::TEF_Utf8},
        {RBUnicode, TypeEncodageFichier::TEF_Unicode},
        {RBAscii, TypeEncodageFichier::TEF_ANSI}};
    // Changing the encoding updates the model without redrawing the form or the field frame.
    for (const auto& [radio, e] : encodages)
        radio->OnClick = [this, e = e](QObject*) {
            if (!FAffichage) FModele.SetEncodage(e);
        };
    connect(EditSeparateurListe, &QLineEdit::textEdited, this, [this](const QString& t) {
        FModele.SetSeparateurListe(t);
        ChangementFormat();
    });
    CBToutesLesFamilles->OnClick = [this](QObject*) {
        if (FAffichage) return;
        FModele.SetToutesLesFamilles(CBToutesLesFamilles->Checked());
        ChangementFormat();
    };
    const std::pair<TKXSkinRadioButton*, TypeFormatExportListe> familles[] = {
        {RBFamilleEnColonne, tfelUneParColonne},
        {RBFamilleEnLigne, tfelUneParLigne},
        {RBFamilleEnListe, tfelEnListe}};
    for (const auto& [radio, f] : familles)
        radio->OnClick = [this, f = f](QObject*) {
            if (FAffichage) return;
            FModele.SetOptionListe(f);
            ChangementFormat();
        };
    // Each box is tied here to its model value; the reverse direction is the table of pairs in
    // Afficher, and the two have to stay in step.
    Option(CBChampsPremiereLigne, TypeCaseExport::Entete);
    Option(CBDureeEnDecimal, TypeCaseExport::DureeEnDecimal);
    Option(CBDeployerRessource, TypeCaseExport::DeployerRessource);
    Option(CBDetailParSeance, TypeCaseExport::DetailParSeance);
    Option(CBUniquementPromo, TypeCaseExport::UniquementPromo);
    Option(CBNomCompletTDOptions, TypeCaseExport::NomCompletTDOptions);
    Option(CBAvecNomGroupeSalle, TypeCaseExport::AvecNomGroupeSalle);
    Option(CBProfAvecCivilite, TypeCaseExport::ProfAvecCivilite);
    Option(CBProfAvecNom, TypeCaseExport::ProfAvecNom);
    Option(CBProfAvecPrenom, TypeCaseExport::ProfAvecPrenom);
    // Has its own setter in the model, so it does not go through Option. The whole form is redrawn
    // after it, as the other settings may have to follow.
    CBExportExportTiers->OnClick = [this](QObject*) {
        if (FAffichage) return;
        FModele.SetExportTiers(CBExportExportTiers->Checked());
        ChangementFormat();
    };
    CBToutVisualiser->OnClick = [this](QObject*) {
        if (FAffichage) return;
        FModele.SetToutVisualiser(CBToutVisualiser->Checked());
        // Only the amount of data shown changes, so the frame is refreshed and the rest of the
        // form is left alone.
        FrameChamps->Actualiser();
    };
    connect(EditNomFichierExport, &QLineEdit::textEdited, this, [this](const QString& t) {
        // The model returns the name it accepted. The field is rewritten when that differs from
        // the typed text, and otherwise left alone because setText would send the cursor to the
        // end at each key.
        const QString sur = FModele.SetNomFichier(t);
        if (sur != t) EditNomFichierExport->setText(sur);
        ButtonTester->setEnabled(FModele.ExporterMaintenantActif());
    });
    ParcourirOne->OnClick = [this] { ParcourirCheminClick(); };
    BtnLoadFormat->OnClick = [this] { BtnLoadFormatClick(); };
    // The button drops the result of the save; BtnValiderClick and ButtonTesterClick are the
    // callers that act on it.
    BtnSaveFormat->OnClick = [this] { Enregistrer(); };
    BtnAppercu->OnClick = [this] { BtnAppercuClick(); };
    ButtonTester->OnClick = [this] { ButtonTesterClick(); };
    BtnFermer->OnClick = [this] { BtnFermerClick(); };
}

// Gives a check box the usual handler: ignore clicks while filling, store the state under AQuoi,
// then redraw. The lambda keeps the box's pointer, which stays valid as long as the form that owns
// both.
void TFicheNewExport::Option(TKXSkinCheckBox* ACase, TypeCaseExport AQuoi) {
    ACase->OnClick = [this, ACase, AQuoi](QObject*) {
        if (FAffichage) return;
        FModele.SetCase(AQuoi, ACase->Checked());
        ChangementFormat();
    };
}

// Called after a setting that may change others. Afficher goes first because it also sets the size
// of the frame, which then redraws its fields at that size.
void TFicheNewExport::ChangementFormat() {
    Afficher();
    FrameChamps->Actualiser();
}

// Rewrites the controls from the model, so a rule applied by the model after a choice becomes
// visible at once. Also lays out the options for the current table. Neither the model nor the
// contents of the field frame are changed here.
void TFicheNewExport::Afficher() {
    // Raised for the whole method and lowered on its last line; an early return added in between
    // would leave the handlers deaf.
    FAffichage = true;
    TModeleFicheNewExport& m = FModele;
    CBTypeDonnees->setCurrentIndex(m.TableActive());
    RBExportDBase->SetCheckedSansClic(m.TypeCible() == tceDBASE);
    RBExportTexteFixe->SetCheckedSansClic(m.TypeCible() == tceTexteLongueurFixe);
    RBExportTexteAvecSeparateur->SetCheckedSansClic(m.TypeCible() == tceTexteAvecSeparateur);
    RBExportXml->SetCheckedSansClic(m.TypeCible() == tceXML);
    const S s = m.SeparateurCoche();
    RBSeparateurTabulation->SetCheckedSansClic(s == S::Tabulation);
    RBSeparateurPointVirgule->SetCheckedSansClic(s == S::PointVirgule);
    RBSeparateurEspace->SetCheckedSansClic(s == S::Espace);
    RBSeparateurVirgule->SetCheckedSansClic(s == S::Virgule);
    RBSeparateurAutre->SetCheckedSansClic(s == S::Autre);
    // The field is filled just when "Autre" is the choice, so a character typed earlier survives a
    // passage through another separator. A null character is shown as an empty field, not as an
    // invisible one.
    if (s == S::Autre) EditAutre->setText(m.Separateur() == QChar(0) ? QString() : QString(m.Separateur()));
    for (QWidget* w :
         {static_cast<QWidget*>(RBSeparateurTabulation), static_cast<QWidget*>(RBSeparateurPointVirgule),
          static_cast<QWidget*>(RBSeparateurEspace), static_cast<QWidget*>(RBSeparateurAutre),
          static_cast<QWidget*>(EditAutre)})
        w->setEnabled(m.SeparateursActifs());
    // The comma has a rule of its own and is therefore left out of the loop above: it can be
    // disabled while the other separators stay available.
    RBSeparateurVirgule->setEnabled(m.VirguleActive());
    PanelCodage->setVisible(m.PanelCodageVisible());
    RBUTF8->SetCheckedSansClic(m.Encodage() == TypeEncodageFichier::TEF_Utf8);
    RBUnicode->SetCheckedSansClic(m.Encodage() == TypeEncodageFichier::TEF_Unicode);
    RBAscii->SetCheckedSansClic(m.Encodage() == TypeEncodageFichier::TEF_ANSI);
    CBChampsPremiereLigne->SetCheckedSansClic(m.Case(TypeCaseExport::Entete));
    EditSeparateurListe->setText(m.SeparateurListe());
    const std::pair<TKXSkinCheckBox*, TypeCaseExport> cases[] = {
        {CBDureeEnDecimal, TypeCaseExport::DureeEnDecimal},
        {CBDeployerRessource, TypeCaseExport::DeployerRessource},
        {CBDetailParSeance, TypeCaseExport::DetailParSeance},
        {CBUniquementPromo, TypeCaseExport::UniquementPromo},
        {CBNomCompletTDOptions, TypeCaseExport::NomCompletTDOptions},
        {CBAvecNomGroupeSalle, TypeCaseExport::AvecNomGroupeSalle},
        {CBProfAvecCivilite, TypeCaseExport::ProfAvecCivilite},
        {CBProfAvecNom, TypeCaseExport::ProfAvecNom},
        {CBProfAvecPrenom, TypeCaseExport::ProfAvecPrenom}};
    for (const auto& [box, quoi] : cases) box->SetCheckedSansClic(m.Case(quoi));
    CBDureeEnDecimal->setEnabled(m.DureeEnDecimalActive());
    CBToutesLesFamilles->SetCheckedSansClic(m.ToutesLesFamilles());
    RBFamilleEnColonne->SetCheckedSansClic(m.OptionListe() == tfelUneParColonne);
    RBFamilleEnLigne->SetCheckedSansClic(m.OptionListe() == tfelUneParLigne);
    // The single-value option has no button of its own and is shown under the list layout.
    // Clicking that button stores tfelEnListe.
    RBFamilleEnListe->SetCheckedSansClic(m.OptionListe() == tfelEnListe ||
                                         m.OptionListe() == tfelValeurUnique);
    // The layout of the families matters only when all of them are exported.
    for (TKXSkinRadioButton* r : {RBFamilleEnColonne, RBFamilleEnLigne, RBFamilleEnListe})
        r->setEnabled(m.ToutesLesFamilles());
    CBExportExportTiers->SetCheckedSansClic(m.ExportTiers());
    CBToutVisualiser->SetCheckedSansClic(m.ToutVisualiser());

    // The options the table offers, stacked in their two columns.
    PanelSeparateurListe->setVisible(m.OptionVisible(toeAvecListe));
    PanelOptionsFamille->setVisible(m.OptionVisible(toeFamilles));
    PanelProfPersonnalise->setVisible(m.OptionVisible(toePersonnaliserEnseignant));
    // Stacks the left panels from height 20 with 2 pixels between them. With the list panel (24
    // high) and the families (78 high), they land at 20 and 46, and the next free height is 126.
    // isHidden is tested rather than isVisible because the latter is false for all children until
    // the form itself is on screen.
    int gauche = 20;
    for (QWidget* p : {PanelSeparateurListe, PanelOptionsFamille, PanelProfPersonnalise})
        if (!p->isHidden()) {
            p->move(10, gauche);
            gauche += p->height() + 2;
        }
    const std::pair<TKXSkinCheckBox*, TypeOptionsExport> visibles[] = {
        {CBDureeEnDecimal, toeDureeEnDecimal},           {CBDeployerRessource, toeDeployerRessource},
        {CBDetailParSeance, toeDetailParSeance},         {CBUniquementPromo, toeUniquementPromotion},
        {CBNomCompletTDOptions, toeNomCompletTDOptions}, {CBAvecNomGroupeSalle, toeAvecNomGroupeSalle},
        {CBExportExportTiers, toeChampsExportTiers}};
    // Same stacking for the right column, in steps of 20 without a gap: three offered boxes land
    // at 20, 40 and 60 and leave 80 as the next height.
    int droite = 20;
    for (const auto& [box, option] : visibles) {
        box->setVisible(m.OptionVisible(option));
        if (box->isHidden()) continue;
        box->move(395, droite);
        droite += cHauteurOption;
    }
    // The group is as high as its longer column plus a margin of 10: left 126 and right 80 give
    // 136. With no option at all both stay at 20 and the group shrinks to 30.
    GBOptions->resize(GBOptions->width(), std::max(gauche, droite) + 10);
    // The preview takes what the options leave above the automatic panel.
    const int bas = GBOptions->geometry().bottom() + 6;
    LabelVisualisation->move(LabelVisualisation->x(), bas + 2);
    CBToutVisualiser->move(CBToutVisualiser->x(), bas);
    // Keeps the lower edge at 454 whatever the options take. A group at 152 and 136 high has its
    // bottom at 287, since QRect counts the last pixel inside; bas is 293, the preview starts at
    // 315 and is 139 high. With all options the group is 170 high and 105 pixels remain, so the
    // floor of 60 matters only if options are added.
    PanelVisualisation->setGeometry(PanelVisualisation->x(), bas + 22, PanelVisualisation->width(),
                                    std::max(60, cHautVisualisation - bas - 22));
    FrameChamps->setGeometry(PanelVisualisation->rect());

    // Still under FAffichage, so the enabling rules applied there do not lead to a read of the
    // controls.
    AfficherAutomatique();
    EditChemin1Etab->setText(m.Repertoire());
    EditNomFichierExport->setText(m.NomFichier());
    ButtonTester->setEnabled(m.ExporterMaintenantActif());
    LabelNomFichierFormat->setText(m.NomFormatAffiche());
    FAffichage = false;
}

// Offers to save the settings of the table being left. This comes before ChoisirTable, while the
// model still describes that table. A no, or a save that does not succeed, does not hold back the
// change.
void TFicheNewExport::ChoixTypeDonneesChange(int APosition) {
    if (FModele.Modifie && QuestionAuto(LoadResString(FichesParametresAuto_RS_QuestionChangementExport)))
        Enregistrer();
    FModele.ChoisirTable(APosition);
    Afficher();
    FrameChamps->Actualiser();
}

// Asks for the file, then saves under it. The name given as proposal is the one shown in the form.
// When the user gives up, the empty name is still passed on and the model's answer decides the
// result.
bool TFicheNewExport::Enregistrer() {
    LireAutomatique();
    const QString fichier = ChoisirFichierFormat(
        FModele.FichierFormat(), FModele.NomFormatAffiche(), u"Fichiers de format d'export"_qs, this,
        [this](const QString& f) { return FModele.RemplacementADemander(f); });
    return EnregistrerSous(fichier);
}

// The saving itself, without a dialog, for a caller that already has the file name. It reads the
// automatic controls again because it can be called without going through Enregistrer.
bool TFicheNewExport::EnregistrerSous(const QString& AFichier) {
    LireAutomatique();
    const bool r = FModele.Enregistrer(AFichier);
    // Read again whatever the outcome, so the label shows the name the model holds after the
    // attempt.
    LabelNomFichierFormat->setText(FModele.NomFormatAffiche());
    return r;
}

// Reads the automatic controls first so that a last change there counts for the question. The
// dialog then closes with mrCancel whether the user saved, refused or gave up the save; a caller
// cannot tell these apart from the modal result.
void TFicheNewExport::BtnFermerClick() {
    LireAutomatique();
    if (FModele.Modifie && QuestionAuto(LoadResString(FichesParametresAuto_RS_QuestionQuitterExport)))
        Enregistrer();
    done(mrCancel);
}

// The lines come from the model as it stands, unsaved changes included. The window is a local
// object: ShowModal returns when it is closed, and it is destroyed right after.
void TFicheNewExport::BtnAppercuClick() {
    TFicheApercuExport apercu(this);
    apercu.AfficherApercu(FModele.LignesApercu());
    apercu.ShowModal();
}

void TFicheNewExport::BtnLoadFormatClick() {
    const QString fichier =
        ChoisirFichierFormatExistant(FModele.FichierFormat(), u"Fichiers de format d'export"_qs, this);
    // A cancelled choice or a file the model does not load leaves the form as it was; the redraw
    // below takes place only after a successful load.
    if (fichier.isEmpty() || !FModele.ChargerFormat(fichier)) return;
    Afficher();
    FrameChamps->Actualiser();
}

// The local copy starts the dialog at the current folder and protects the model: a cancelled
// choice changes nothing.
void TFicheNewExport::ParcourirCheminClick() {
    QString dossier = FModele.Repertoire();
    if (!TKXDialogueFichiers::ChoisirRepertoire(dossier, u"Choix du répertoire d'export"_qs, u"Valider"_qs,
                                                this))
        return;
    FModele.SetRepertoire(dossier);
    // Read back from the model rather than taken from the dialog, so the field shows the folder as
    // the model keeps it.
    EditChemin1Etab->setText(FModele.Repertoire());
}

// --- import

TFicheNewImport::TFicheNewImport(TModeleFicheNewImport& AModele, QWidget* AOwner)
    : TFicheParametresAuto(AModele, AOwner), FModele(AModele) {
    // Same order as for the export: controls, inherited controls moved, handlers. Here too the
    // values appear only once Afficher has run, and the data once ActualiserVisualisation has run.
    setObjectName(u"FicheNewImport"_qs);
    SetCaption(u"Import de données"_qs);
    SetClientWidth(cLargeurClient);
    SetClientHeight(cHauteurClient);
    QWidget* c = Client();
    LabelTypeDonnees = LibelleAuto(c, u"Type de données à importer :"_qs, {9, 7, 189, 18});
    CBChoixDonnees = ControleAuto<TKXbsSkinComboBox>(c, "CBChoixDonnees", {9, 24, 189, 22});
    LibelleAuto(c, u"Séparateur de champs :"_qs, {215, 7, 258, 18});
    PanelSeparateur = ControleAuto<QWidget>(c, "PanelSeparateur", {215, 24, 283, 41});
    SelTab = RadioAuto(PanelSeparateur, "SelTab", u"Tabulation"_qs, {0, 0, 86, 20}, 1);
    SelPointVirgule = RadioAuto(PanelSeparateur, "SelPointVirgule", u"Point virgule"_qs, {86, 0, 94, 20}, 1);
    SelEspace = RadioAuto(PanelSeparateur, "SelEspace", u"Espace"_qs, {180, 0, 77, 20}, 1);
    SelVirgule = RadioAuto(PanelSeparateur, "SelVirgule", u"Virgule"_qs, {0, 21, 86, 20}, 1);
    SelAutre = RadioAuto(PanelSeparateur, "SelAutre", u"Autre :"_qs, {86, 21, 60, 20}, 1);
    EditAutre = ControleAuto<TKXbsSkinEdit>(PanelSeparateur, "EditAutre", {148, 19, 21, 22});
    EditAutre->setMaxLength(1);
    CBChampsPremiereLigne =
        CaseAuto(c, "CBChampsPremiereLigne", u"Ne pas importer les "_qs, {496, 7, 152, 20});
    ComboLignesIgnorees = ControleAuto<TKXbsSkinComboBox>(c, "ComboLignesIgnorees", {650, 5, 40, 22});
    // The model keeps the position and not the number: position 0 stands for 1 skipped line,
    // position 4 for 5.
    for (int i = 1; i <= 5; ++i) ComboLignesIgnorees->addItem(QString::number(i));
    LabelFinLignesIgnorees = LibelleAuto(c, u" premières lignes"_qs, {694, 7, 94, 18});
    CBAvecFichiersLog =
        CaseAuto(c, "CBAvecFichiersLog", u"Générer les fichiers de trace"_qs, {496, 29, 280, 20});
    // The encoding a data file without byte-order mark is read in, as the export writes it.
    PanelCodage = ControleAuto<QWidget>(c, "PanelCodage", {496, 50, 286, 20});
    LibelleAuto(PanelCodage, u"Encodage :"_qs, {0, 1, 70, 18});
    RBUTF8 = RadioAuto(PanelCodage, "RBUTF8", u"UTF-8"_qs, {72, 0, 66, 20}, 4);
    RBUnicode = RadioAuto(PanelCodage, "RBUnicode", u"UTF-16"_qs, {140, 0, 72, 20}, 4);
    RBAscii = RadioAuto(PanelCodage, "RBAscii", u"ANSI"_qs, {214, 0, 66, 20}, 4);

    GroupBoxOptionsImport = ControleAuto<TKXSkinGroupBox>(c, "GroupBoxOptionsImport", {9, 73, 773, 95});
    GroupBoxOptionsImport->SetCaption(u" Options "_qs);
    PanelOptionsSeparateurListe =
        ControleAuto<QWidget>(GroupBoxOptionsImport, "PanelOptionsSeparateurListe", {9, 17, 369, 24});
    LibelleAuto(PanelOptionsSeparateurListe, u"Séparateur de ressources multiples :"_qs, {0, 2, 198, 18});
    EditSeparateurListe =
        ControleAuto<TKXbsSkinEdit>(PanelOptionsSeparateurListe, "EditSeparateurListe", {202, 0, 21, 22});
    EditSeparateurListe->setMaxLength(1);
    // Shares its place in the group with the panel for the assignment of students below. Afficher
    // shows each according to the table's options, and nothing moves them apart if a table were to
    // offer both.
    PanelModeImportation =
        ControleAuto<QWidget>(GroupBoxOptionsImport, "PanelModeImportation", {386, 17, 378, 74});
    LibelleAuto(PanelModeImportation, u"Mode d'import des données :"_qs, {0, 0, 378, 18});
    RBAjouterDonnees = RadioAuto(PanelModeImportation, "RBAjouterDonnees",
                                 u"Ajouter les liens importés aux liens existants"_qs, {9, 17, 369, 20}, 2);
    RBRemplacerPartiellementDonnees =
        RadioAuto(PanelModeImportation, "RBRemplacerPartiellementDonnees",
                  u"Mettre à jour les liens par les liens importés"_qs, {9, 36, 369, 20}, 2);
    RBRemplacerTotalementDonnees =
        RadioAuto(PanelModeImportation, "RBRemplacerTotalementDonnees",
                  u"Remplacer tous les liens par les liens importés"_qs, {9, 55, 369, 20}, 2);
    PanelAffectationEtudiant =
        ControleAuto<QWidget>(GroupBoxOptionsImport, "PanelAffectationEtudiant", {386, 17, 378, 55});
    LibelleAuto(PanelAffectationEtudiant, u"Affectation des étudiants aux Promotions/TD/Options :"_qs,
                {0, 0, 378, 18});
    RBAjouterAffectation =
        RadioAuto(PanelAffectationEtudiant, "RBAjouterAffectation",
                  u"Ajouter les affectations importées aux affectations existantes"_qs, {9, 17, 369, 20}, 3);
    RBRemplacerAffectation = RadioAuto(PanelAffectationEtudiant, "RBRemplacerAffectation",
                                       u"Remplacer toutes les affectations par les affectations importées"_qs,
                                       {9, 36, 369, 20}, 3);

    LibelleAuto(c, u"Définitions des rubriques à importer :"_qs, {9, 174, 215, 18});
    CBToutVisualiser =
        CaseAuto(c, "CBToutVisualiser", u"Visualiser toutes les données"_qs, {232, 173, 258, 20});
    PanelFondVisualisation = ControleAuto<QWidget>(c, "PanelFondVisualisation", {9, 193, 773, 259});
    FrameChamps = new TFrameImportSelectionChamps(PanelFondVisualisation);
    FrameChamps->setGeometry(PanelFondVisualisation->rect());
    // Changes to the column matching are made inside the frame and would not otherwise mark the
    // model as modified.
    FrameChamps->SurModification = [this] { FModele.Modifie = true; };

    CheckBoxActiver->SetCaption(u"Activer l'import automatique"_qs);
    CheckBoxActiver->setGeometry(9, 461, 240, 20);
    RadioHeureFixe->setGeometry(17, 482, 94, 20);
    RadioIntervalleHeures->setGeometry(17, 504, 94, 20);
    PanelHeureExport->setObjectName(u"PanelHeureImport"_qs);
    PanelHeureExport->setGeometry(116, 482, 52, 21);
    CBFrequence->setGeometry(116, 504, 94, 22);
    LabelCheminPrincipal->setText(u"Récupérer les données dans le fichier :"_qs);
    LabelCheminPrincipal->setGeometry(258, 461, 215, 18);
    // The field inherited for a folder holds the path of a data file in this dialog, which is why
    // its browse button gets another handler below.
    EditChemin1Etab->setObjectName(u"EditCheminImport"_qs);
    EditChemin1Etab->setGeometry(258, 480, 489, 22);
    ParcourirOne->setObjectName(u"ParcourirChemin"_qs);
    ParcourirOne->setGeometry(751, 480, 26, 22);
    LibelleAuto(c, u"Format d'import :"_qs, {258, 510, 103, 18});
    LabelNomFormat = LibelleAuto(c, QString(), {361, 510, 172, 18});
    LabelNomFormat->setObjectName(u"LabelNomFormat"_qs);
    BtnLoadFormat = BoutonAuto(c, "BtnLoadFormat", u"Ouvrir"_qs, {541, 508, 69, 24});
    BtnSaveFormat = BoutonAuto(c, "BtnSaveFormat", u"Enregistrer"_qs, {614, 508, 77, 24});
    ButtonTester = BoutonAuto(c, "ButtonTester", u"Importer maintenant"_qs, {9, 541, 129, 26});
    BtnValider->setObjectName(u"BtnImporter"_qs);
    BtnValider->setGeometry(618, 541, 77, 26);
    BtnFermer->setGeometry(704, 541, 77, 26);

    // As in the export, the positions of this list are the model's table positions.
    for (const QString& l : FModele.LibellesTables()) CBChoixDonnees->addItem(l);
    connect(CBChoixDonnees, &QComboBox::activated, this, [this](int i) { ChoixTypeDonneesChange(i); });
    const std::pair<TKXSkinRadioButton*, S> separateurs[] = {{SelTab, S::Tabulation},
                                                             {SelPointVirgule, S::PointVirgule},
                                                             {SelEspace, S::Espace},
                                                             {SelVirgule, S::Virgule},
                                                             {SelAutre, S::Autre}};
    // Another separator cuts the same lines into other columns, so the data shown is prepared
    // again after the choice.
    for (const auto& [radio, s] : separateurs)
        radio->OnClick = [this, s = s](QObject*) {
            if (FAffichage) return;
            FModele.ChoisirSeparateur(s, EditAutre->text());
            ActualiserVisualisation();
        };
    connect(EditAutre, &QLineEdit::textEdited, this, [this](const QString& t) {
        FModele.SetTexteAutre(t);
        ActualiserVisualisation();
    });
    CBChampsPremiereLigne->OnClick = [this](QObject*) {
        if (FAffichage) return;
        FModele.SetAvecEntete(CBChampsPremiereLigne->Checked());
        // The number of lines to skip has a meaning only with the box checked; its list is enabled
        // from the value the model kept.
        ComboLignesIgnorees->setEnabled(FModele.AvecEntete());
        ActualiserVisualisation();
    };
    connect(ComboLignesIgnorees, &QComboBox::activated, this, [this](int i) {
        FModele.SetIndexLignesIgnorees(i);
        ActualiserVisualisation();
    });
    // Stored without refreshing the data shown, unlike the field separator.
    connect(EditSeparateurListe, &QLineEdit::textEdited, this,
            [this](const QString& t) { FModele.SetSeparateurListe(t); });
    CBAvecFichiersLog->OnClick = [this](QObject*) {
        if (!FAffichage) FModele.SetAvecFichiersLog(CBAvecFichiersLog->Checked());
    };
    const std::pair<TKXSkinRadioButton*, TypeEncodageFichier> encodages[] = {
        {RBUTF8, TypeEncodageFichier::TEF_Utf8},
        {RBUnicode, TypeEncodageFichier::TEF_Unicode},
        {RBAscii, TypeEncodageFichier::TEF_ANSI}};
    for (const auto& [radio, e] : encodages)
        radio->OnClick = [this, e = e](QObject*) {
            if (FAffichage) return;
            FModele.SetEncodage(e);
            // The bytes of the file may read as different characters in another encoding, so the
            // preview has to be rebuilt.
            ActualiserVisualisation();
        };
    const std::pair<TKXSkinRadioButton*, TypeModeCreationImport> modes[] = {
        {RBAjouterDonnees, mciAjout},
        {RBRemplacerPartiellementDonnees, mciRemplacementPartiel},
        {RBRemplacerTotalementDonnees, mciRemplacementTotal}};
    // The import mode does not affect how the file is read, so storing it is enough; the same goes
    // for the two assignment buttons that follow.
    for (const auto& [radio, mode] : modes)
        radio->OnClick = [this, mode = mode](QObject*) {
            if (!FAffichage) FModele.SetModeCreation(mode);
        };
    // Two buttons for one boolean: this one stores false and the next one true.
    RBAjouterAffectation->OnClick = [this](QObject*) {
        if (!FAffichage) FModele.SetRemplacerAffectations(false);
    };
    RBRemplacerAffectation->OnClick = [this](QObject*) {
        if (!FAffichage) FModele.SetRemplacerAffectations(true);
    };
    CBToutVisualiser->OnClick = [this](QObject*) {
        if (FAffichage) return;
        FModele.SetToutVisualiser(CBToutVisualiser->Checked());
        ActualiserVisualisation();
    };
    ParcourirOne->OnClick = [this] { ParcourirCheminClick(); };
    BtnLoadFormat->OnClick = [this] { BtnLoadFormatClick(); };
    BtnSaveFormat->OnClick = [this] { Enregistrer(); };
    ButtonTester->OnClick = [this] { ButtonTesterClick(); };
}

// Fills the controls from the model, with FAffichage raised until the last line. The table of data
// is not touched: its callers run ActualiserVisualisation afterwards.
void TFicheNewImport::Afficher() {
    FAffichage = true;
    TModeleFicheNewImport& m = FModele;
    CBChoixDonnees->setCurrentIndex(m.TableActive());
    const S s = m.SeparateurCoche();
    SelTab->SetCheckedSansClic(s == S::Tabulation);
    SelPointVirgule->SetCheckedSansClic(s == S::PointVirgule);
    SelEspace->SetCheckedSansClic(s == S::Espace);
    SelVirgule->SetCheckedSansClic(s == S::Virgule);
    SelAutre->SetCheckedSansClic(s == S::Autre);
    // As in the export, the typed character is left in place when another separator is chosen, and
    // a null one is shown as empty.
    if (s == S::Autre) EditAutre->setText(m.Separateur() == QChar(0) ? QString() : QString(m.Separateur()));
    EditSeparateurListe->setText(m.SeparateurListe());
    CBAvecFichiersLog->SetCheckedSansClic(m.AvecFichiersLog());
    RBUTF8->SetCheckedSansClic(m.Encodage() == TypeEncodageFichier::TEF_Utf8);
    RBUnicode->SetCheckedSansClic(m.Encodage() == TypeEncodageFichier::TEF_Unicode);
    RBAscii->SetCheckedSansClic(m.Encodage() == TypeEncodageFichier::TEF_ANSI);
    CBChampsPremiereLigne->SetCheckedSansClic(m.AvecEntete());
    ComboLignesIgnorees->setCurrentIndex(m.IndexLignesIgnorees());
    ComboLignesIgnorees->setEnabled(m.AvecEntete());
    CBToutVisualiser->SetCheckedSansClic(m.ToutVisualiser());
    RBAjouterDonnees->SetCheckedSansClic(m.ModeCreation() == mciAjout);
    RBRemplacerPartiellementDonnees->SetCheckedSansClic(m.ModeCreation() == mciRemplacementPartiel);
    RBRemplacerTotalementDonnees->SetCheckedSansClic(m.ModeCreation() == mciRemplacementTotal);
    // Both buttons are set from the same boolean, so exactly one of them is checked.
    RBAjouterAffectation->SetCheckedSansClic(!m.RemplacerAffectations());
    RBRemplacerAffectation->SetCheckedSansClic(m.RemplacerAffectations());
    PanelOptionsSeparateurListe->setVisible(m.OptionVisible(toiAvecListe));
    PanelModeImportation->setVisible(m.OptionVisible(toiModeCreation));
    PanelAffectationEtudiant->setVisible(m.OptionVisible(toiAffectationEtudiant));

    AfficherAutomatique();
    EditChemin1Etab->setText(m.FichierDonnees());
    // The full path stays readable in the tooltip when it is longer than the field.
    EditChemin1Etab->setToolTip(m.FichierDonnees());
    ButtonTester->setEnabled(m.ImporterMaintenantActif());
    LabelNomFormat->setText(m.NomFormatAffiche());
    FAffichage = false;
}

// Has the model prepare the data, then gives the frame the source, the table and the saved
// matching to show. It runs after each setting that changes how the file is read or how much of it
// is shown.
void TFicheNewImport::ActualiserVisualisation() {
    const QStringList colonnes = FModele.PreparerVisualisation();
    // No column means there is nothing to match, so the frame is emptied rather than left with the
    // columns of a former file.
    if (colonnes.isEmpty()) {
        FrameChamps->Vider();
        return;
    }
    // The static_cast is unchecked: it relies on the table behind the import model's view being a
    // TImport. The frame is handed pointers into the model, which must therefore stay alive as
    // long as the form.
    FrameChamps->Initialiser(&FModele.Source(), FModele.Vue().ViewTable(),
                             static_cast<TImport*>(FModele.Vue().Table()), &FModele.Sauvegardee(), colonnes);
}

// Same order as for the export: offer to save what belongs to the table being left, then switch,
// whatever the answer.
void TFicheNewImport::ChoixTypeDonneesChange(int APosition) {
    if (FModele.Modifie && QuestionAuto(LoadResString(FichesParametresAuto_RS_QuestionChangementImport)))
        Enregistrer();
    FModele.ChoisirTable(APosition);
    Afficher();
    ActualiserVisualisation();
}

// Same path as the export's save; the empty name of a cancelled choice is likewise passed on to
// the model.
bool TFicheNewImport::Enregistrer() {
    LireAutomatique();
    const QString fichier = ChoisirFichierFormat(
        FModele.FichierFormat(), FModele.NomFormatAffiche(), u"Fichiers de format d'import"_qs, this,
        [this](const QString& f) { return FModele.RemplacementADemander(f); });
    return EnregistrerSous(fichier);
}

bool TFicheNewImport::EnregistrerSous(const QString& AFichier) {
    LireAutomatique();
    // The matching between file columns and fields is held by the frame, so it is fetched at the
    // moment of saving.
    const bool r = FModele.Enregistrer(AFichier, FrameChamps->GetCorrespondance());
    LabelNomFormat->setText(FModele.NomFormatAffiche());
    return r;
}

void TFicheNewImport::BtnLoadFormatClick() {
    const QString fichier =
        ChoisirFichierFormatExistant(FModele.FichierFormat(), u"Fichiers de format d'import"_qs, this);
    // Nothing is redrawn after a cancelled choice or a failed load. After a successful one the
    // data is prepared again too, since the loaded settings may read the file differently.
    if (fichier.isEmpty() || !FModele.ChargerFormat(fichier)) return;
    Afficher();
    ActualiserVisualisation();
}

void TFicheNewImport::ParcourirCheminClick() {
    // An import reads a file that is there: the chooser opens, never saves, and starts
    // beside the data file or the base rather than in the data folder.
    QString fichier = FModele.FichierDonnees();
    // The model proposes the starting folder; when it has none, the default local folder is used.
    QString dossier = FModele.DossierChoixFichier();
    if (dossier.isEmpty()) dossier = TKXDialogueFichiers::RepertoireFichierLocalParDefaut(QString());
    // A confirmed dialog with an empty name is treated as a cancellation, so the present data file
    // is kept.
    if (!TKXDialogueFichiers::ChoisirFichier(fichier, FModele.FiltreChoixFichier(), QString(), dossier,
                                             u"Importer"_qs, u"Importer"_qs, QFileDialog::Options(), this) ||
        fichier.isEmpty())
        return;
    ChoisirFichier(fichier);
}

// The part of the choice that needs no dialog. The model takes the file first; the field, the
// tooltip, the run button and the preview then follow from it.
void TFicheNewImport::ChoisirFichier(const QString& AFichier) {
    FModele.ChoisirFichierDonnees(AFichier);
    EditChemin1Etab->setText(FModele.FichierDonnees());
    EditChemin1Etab->setToolTip(FModele.FichierDonnees());
    ButtonTester->setEnabled(FModele.ImporterMaintenantActif());
    ActualiserVisualisation();
}

// --- the served base

TParametresAutoBaseServie::TParametresAutoBaseServie(TNetBase* ABase, const TypeAppelant& AAppelant)
    : FBase(ABase), FAppelant(AAppelant) {}

// Finds the message after a call has not gone through. It checks the folder again itself, because
// the call reports just that it was not done, without a reason.
QString TParametresAutoBaseServie::MotifRefus(const QString& ARepertoire) const {
    // The service refuses a folder outside the places the server writes to: named, so that
    // the person knows which choice to change.
    TBaseXiOV* base = BaseXiDe(FBase);
    TParametresTaches* bloc = base ? base->Objet<TParametresTaches>() : nullptr;
    // An empty answer for a folder that is not empty means that it is refused. The test uses the
    // trimmed text while the message repeats the folder as it was given. A blank folder, or a base
    // without this parameter block, gets the general message.
    if (bloc && !ARepertoire.trimmed().isEmpty() && bloc->RepertoireConfine(ARepertoire.trimmed()).isEmpty())
        return Format(LoadResString(FichesAuto_RS_RepertoireRefuse), {ARepertoire});
    return LoadResString(FichesAuto_RS_ConfigurationIncomplete);
}

// Sends the record field by field to the tasks service on the served base, in the name of the
// caller received at construction.
void TParametresAutoBaseServie::StockerExport(TypeExportAsciiAutomatique AType,
                                              const TParametresExportAutoASCII& p) {
    const TypeAppelServi appel = AppelerServiceBaseServie<IServiceParametresTaches>(
        FBase, FAppelant, [&](IServiceParametresTaches& S) {
            S.ModifierParametresExportASCII(AType, p.NomFormat, p.Repertoire, p.NomFichier, p.Extension,
                                            p.Actif, p.Frequence, p.Heure, p.Intervalle);
        });
    // Any outcome other than Fait becomes an exception, so the caller cannot take a refused record
    // for a stored one.
    if (appel != TypeAppelServi::Fait) throw Exception(MotifRefus(p.Repertoire));
}

// Counterpart for the import. The record has no separate file name or extension to send, unlike
// the export's.
void TParametresAutoBaseServie::StockerImport(TypeImportAsciiAutomatique AType,
                                              const TParametresImportAutoASCII& p) {
    const TypeAppelServi appel = AppelerServiceBaseServie<IServiceParametresTaches>(
        FBase, FAppelant, [&](IServiceParametresTaches& S) {
            S.ModifierParametresImportASCII(AType, p.NomFormat, p.Repertoire, p.Actif, p.Frequence, p.Heure,
                                            p.Intervalle);
        });
    if (appel != TypeAppelServi::Fait) throw Exception(MotifRefus(p.Repertoire));
}

// Starts the export at once on the served base, and does nothing when there is no usable base. It
// works from AType alone, so settings changed in the form have to be stored beforehand, as
// ButtonTesterClick arranges.
void TParametresAutoBaseServie::LancerExport(TypeExportAsciiAutomatique AType) {
    TBaseXiOV* base = BaseXiDe(FBase);
    if (!base) return;
    // A named local, so that it lasts until the end of the function and covers the run; an unnamed
    // temporary would be destroyed before the next line.
    const TAppelAuNomDe auNomDe(base, FAppelant);
    const Ref<TImportExportAutomatique> runs(Creer<TImportExportAutomatique>(base));
    // The run is launched as a fixed-time one whatever frequency is stored.
    runs->LancerExportAutomatique(AType, F::FE_HeureFixe, true);
}

// Same sequence for the import: no base, no run; the caller's identity is held for the duration of
// the run.
void TParametresAutoBaseServie::LancerImport(TypeImportAsciiAutomatique AType) {
    TBaseXiOV* base = BaseXiDe(FBase);
    if (!base) return;
    const TAppelAuNomDe auNomDe(base, FAppelant);
    const Ref<TImportExportAutomatique> runs(Creer<TImportExportAutomatique>(base));
    runs->LancerImportAutomatique(AType, F::FE_HeureFixe, true);
}

// Opens the export dialog on the served base, or does nothing if the context gives none. The order
// of the locals matters: they are destroyed in reverse, so the form goes before the model it
// refers to, and the model before the service object it was given.
void OuvrirParametresExportAutomatique() {
    const TContexteAdministration& c = ContexteAdministration();
    TNetBase* base = c.Base ? c.Base() : nullptr;
    TBaseXiOV* xi = BaseXiDe(base);
    if (!xi) return;
    TParametresAutoBaseServie servis(base, AppelantParametresAuto());
    TModeleFicheNewExport modele(xi, servis);
    // Before the form is built, since its constructor already reads the list of tables and takes
    // addresses inside the model.
    modele.Initialiser();
    TFicheNewExport fiche(modele, QApplication::activeWindow());
    fiche.Afficher();
    fiche.FrameChamps->Actualiser();
    // Filling the form and the frame may raise the flag; it is lowered once they are done so that
    // closing at once does not ask to save.
    modele.Modifie = false;
    fiche.ShowModal();
}

// Same assembly for the import, with the same constraint on the lifetime of service, model and
// form.
void OuvrirParametresImportAutomatique() {
    const TContexteAdministration& c = ContexteAdministration();
    TNetBase* base = c.Base ? c.Base() : nullptr;
    TBaseXiOV* xi = BaseXiDe(base);
    if (!xi) return;
    TParametresAutoBaseServie servis(base, AppelantParametresAuto());
    TModeleFicheNewImport modele(xi, servis);
    modele.Initialiser();
    TFicheNewImport fiche(modele, QApplication::activeWindow());
    fiche.Afficher();
    // Separate from Afficher, which leaves the frame empty; without this call a data file already
    // set would not be shown on opening.
    fiche.ActualiserVisualisation();
    // Has to come after the two calls above, for the same reason as in the export.
    modele.Modifie = false;
    fiche.ShowModal();
}

}  // namespace orv
