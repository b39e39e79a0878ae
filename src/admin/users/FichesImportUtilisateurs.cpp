/*
 * Runs two dialogs that import users, one from a text file and one from an LDAP directory. The
 * base class builds the common controls, loads and saves the import format, and executes the
 * import; each derived dialog keeps its options in a simulation view, rebuilds the preview grid in
 * ActualiserApercu and passes a new source to Executer from Importer. Correspondance holds the
 * field mapping the grid starts from, and FormatModifie decides whether saving is offered on
 * closing. Preparer has to run before the dialog is shown, because it loads the format and fills
 * the controls from it.
 */
#include "admin/users/FichesImportUtilisateurs.h"

#include <QApplication>
#include <QLabel>

#include "exchange/formats/FormatsTexte.h"
#include "exchange/screens/FrameImportSelectionChamps.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/RegistreParametres.h"
#include "persistance/NetBase.h"
#include "platform/Fichiers.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/forms/Patience.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

namespace {

// The parent owns the new control, so callers keep plain pointers and never delete them. The
// rectangle is in the parent's coordinates, and the type needs a constructor that takes the parent
// alone.
template <class W>
W* Controle(QWidget* AParent, const char* ANom, QRect AGeometrie) {
    auto* w = new W(AParent);
    w->setObjectName(QString::fromLatin1(ANom));
    w->setGeometry(AGeometrie);
    return w;
}

QLabel* Libelle(QWidget* AParent, const char* ANom, const QString& ATexte, QRect AGeometrie) {
    auto* l = Controle<QLabel>(AParent, ANom, AGeometrie);
    l->setText(ATexte);
    return l;
}

TKXbsSkinButton* Bouton(QWidget* AParent, const char* ANom, const QString& ATexte, QRect AGeometrie) {
    auto* b = Controle<TKXbsSkinButton>(AParent, ANom, AGeometrie);
    b->SetCaption(ATexte);
    return b;
}

template <class C>
C* Case(QWidget* AParent, const char* ANom, const QString& ATexte, QRect AGeometrie) {
    auto* c = Controle<C>(AParent, ANom, AGeometrie);
    c->SetCaption(ATexte);
    return c;
}

QString FiltreFormat() {
    const QString t = LoadResString(FichesImport_RS_FiltreFormat);
    // %2 appears twice and both are filled, giving "text (*.xml)|*.xml". Passing both values in
    // one arg() call keeps a percent sign in the resource text from being taken for a place
    // marker.
    return QStringLiteral("%1 (*.%2)|*.%2").arg(t, QStringLiteral("xml"));
}

constexpr int cLargeurFiche = 760;
constexpr int cHauteurFiche = 560;
constexpr int cHauteurBas = 40;  // the buttons' band

}  // namespace

// --- TFicheImportUtilisateursBase ---

TFicheImportUtilisateursBase::TFicheImportUtilisateursBase(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    SetClientWidth(cLargeurFiche);
    SetClientHeight(cHauteurFiche);
    QWidget* c = Client();
    ViewBase = TViewImportExportBase::Creer<TViewImportBaseUtilisateurs>();
    // The active table and the first entry of the combo box below go together: position 0 in both.
    ViewBase->SetTableActive(0);
    Libelle(c, "LabelChoixDonnees", QStringLiteral("Type de données à importer :"), {10, 8, 170, 20});
    CBChoixDonnees = Controle<TKXbsSkinComboBox>(c, "CBChoixDonnees", {180, 6, 160, 22});
    for (int i = 0; i < ViewBase->GetNombreTables(); ++i)
        CBChoixDonnees->addItem(ViewBase->GetLibelleTableParPosition(i));
    CBChoixDonnees->setCurrentIndex(0);
    Libelle(c, "LabelFormat", QStringLiteral("Format d'import :"), {360, 8, 100, 20});
    LabelNomFormat = Libelle(c, "LabelNomFormat", {}, {460, 8, 120, 20});
    BtnLoadFormat = Bouton(c, "BtnLoadFormat", QStringLiteral("Ouvrir"), {585, 5, 80, 24});
    BtnSaveFormat = Bouton(c, "BtnSaveFormat", QStringLiteral("Enregistrer"), {670, 5, 80, 24});
    CBToutVisualiser = Case<TKXSkinCheckBox>(
        c, "CBToutVisualiser", QStringLiteral("Visualiser toutes les données"), {10, 0, 220, 20});
    // Controls given an empty rectangle here get their place in resizeEvent, since it depends on
    // the height of the derived dialog's upper part.
    PanelFondVisualisation = Controle<QWidget>(c, "PanelFondVisualisation", {});
    FrameChamps = new TFrameImportSelectionChamps(PanelFondVisualisation);
    // Importing makes sense once at least one field is mapped: the button goes off at 0
    // associations and on again at 1. The LDAP dialog wraps this function and has to keep calling
    // it.
    FrameChamps->SurModification = [this] {
        FormatModifie = true;
        if (BtnImporter && FrameChamps->GetCorrespondance())
            BtnImporter->setEnabled(FrameChamps->GetCorrespondance()->NbChampsAssocies() > 0);
    };
    CheckBoxFermerImport = Case<TKXSkinCheckBox>(
        c, "CheckBoxFermerImport",
        QStringLiteral("Fermer automatiquement cette fenêtre une fois l'import terminé"), {});
    BtnImporter = Bouton(c, "BtnImporter", QStringLiteral("Importer"), {});
    BtnFermer = Bouton(c, "BtnFermer", QStringLiteral("Fermer"), {});
    // "Fermer" closes with OK, so that a changed format is offered for saving.
    BtnFermer->OnClick = [this] { accept(); };
    BtnImporter->OnClick = [this] {
        // When the window is going to close by itself, the LDAP dialog asks about saving before
        // the run. The flag is then cleared even if the user declined, otherwise done() would ask
        // the same question again after the import.
        if (FProposerAvantImport && CheckBoxFermerImport->Checked()) {
            if (FormatModifie && ConfirmerEnregistrementFormat()) EnregistrerFormatAvecDialogue();
            FormatModifie = false;
        }
        // Memory exhaustion is passed on. Other application errors are shown and end there, which
        // means that the automatic closing below also happens after a failed run.
        try {
            Importer();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const Exception& e) {
            // A refusal of the users service ends the run: the rows applied before stay, and
            // the reason is shown as the application shows its errors.
            MessageSimple(true, e.Message(), {}, MS_Erreur, MS_BoutonsOK);
        }
        if (CheckBoxFermerImport->Checked()) accept();
    };
    BtnSaveFormat->OnClick = [this] { EnregistrerFormatAvecDialogue(); };
    BtnLoadFormat->OnClick = [this] {
        QString nom;
        if (TKXDialogueFichiers::ChoisirFichier(nom, FiltreFormat(), QStringLiteral("xml"),
                                                TPath::Dossier(FichierFormat), QString(), QString(),
                                                QFileDialog::Options(), this))
            ChargerFormat(nom);
    };
}

TFicheImportUtilisateursBase::~TFicheImportUtilisateursBase() = default;

bool TFicheImportUtilisateursBase::ConfirmerEnregistrementFormat() {
    return MessageSimple(true, LoadResString(FichesImport_RS_EnregistrerAvantDeQuitter), {}, MS_Question,
                         MS_BoutonsOuiNon) == MS_ReponseOui;
}

// Returns false when the user cancels the file dialog or declines to replace a file, true once the
// format is written. done() ignores the result, so a cancelled save does not keep the window open.
bool TFicheImportUtilisateursBase::EnregistrerFormatAvecDialogue() {
    QString nom = FichierFormat;
    // The replacement is asked below, by name, so the file dialog does not ask it too.
    if (!TKXDialogueFichiers::ChoisirFichierPourSauvegarde(
            nom, FiltreFormat(), QStringLiteral("xml"), TPath::Dossier(FichierFormat), QString(), QString(),
            QFileDialog::DontConfirmOverwrite, this))
        return false;
    // Names are compared without folder, last extension or case: "import.xml" and "IMPORT.XML" are
    // both "IMPORT". Saving again under the current name therefore asks nothing, while a different
    // name that already exists needs a yes.
    const auto court = [](const QString& AChemin) {
        return TPath::NomSansDerniereExtension(TPath::NomFichier(AChemin)).toUpper();
    };
    if (court(nom) != court(FichierFormat) && TFile::Exists(nom) &&
        MessageSimple(true, LoadResString(FichesImport_RS_RemplacerFormat), {}, MS_Question,
                      MS_BoutonsOuiNon) != MS_ReponseOui)
        return false;
    EnregistrerFormat(nom);
    return true;
}

// Closing with OK offers to save a changed format; with another result the changes are dropped
// without a question. The base class is called in both cases, since it is what really closes the
// window.
void TFicheImportUtilisateursBase::done(int AResultat) {
    if (AResultat == mrOk && FormatModifie && ConfirmerEnregistrementFormat())
        EnregistrerFormatAvecDialogue();
    TKXSkinFormArrondie::done(AResultat);
}

// Looks first at the path kept for the session under CleFormat(), then for the default file name
// in the folder of the open base. Without a base, or with a base that has no folder, the bare file
// name is returned. The Base callback itself may be unset, hence the two tests.
QString TFicheImportUtilisateursBase::FormatInitial() const {
    const QString lu = LireValeurSession(CleFormat());
    if (!lu.isEmpty()) return lu;
    const TContexteAdministration& c = ContexteAdministration();
    TNetBase* base = c.Base ? c.Base() : nullptr;
    const QString dossier = base ? TPath::Dossier(base->GetCheminFichier()) : QString();
    return dossier.isEmpty() ? FichierFormatParDefaut() : TPath::Make(dossier, FichierFormatParDefaut());
}

QString TFicheImportUtilisateursBase::NomFormatAffiche() const {
    return TPath::NomSansDerniereExtension(TPath::NomFichier(FichierFormat));
}

void TFicheImportUtilisateursBase::EnregistrerFormat(const QString& AFichier) {
    TViewSourceSimulation source(Simulation());
    // The grid's mapping is preferred because it holds the user's latest associations; before a
    // grid has been filled, the mapping last loaded is written instead.
    SauvegardeFormat.EcrireLesParametresDImport(
        AFichier, ViewBase.get(), &source,
        FrameChamps->GetCorrespondance() ? FrameChamps->GetCorrespondance() : &Correspondance);
    // The member takes over what was just saved, because the next preview starts the grid from it
    // and would otherwise bring back the earlier associations.
    SauvegardeFormat.LireLaCorrespondance(ViewBase.get(), &Correspondance);
    FichierFormat = AFichier;
    LabelNomFormat->setText(NomFormatAffiche());
    EcrireValeurSession(CleFormat(), AFichier);
    FormatModifie = false;
}

void TFicheImportUtilisateursBase::ChargerFormat(const QString& AFichier, bool AInitialisation) {
    TViewSourceSimulation source(Simulation());
    SauvegardeFormat.LireLesParametresDImport(AFichier, ViewBase.get(), &source, &Correspondance,
                                              AInitialisation);
    FichierFormat = AFichier;
    LabelNomFormat->setText(NomFormatAffiche());
    // A format loaded while the dialog opens is not recorded: a default file name would otherwise
    // become the remembered choice without the user having picked it.
    if (!AInitialisation) EcrireValeurSession(CleFormat(), AFichier);
    // What is on screen now equals the file, so closing must not offer to save it.
    FormatModifie = false;
}

// Applies the grid's mapping to the given source, runs the import for real and shows the final
// report, which is also returned. The result is empty when the active table has no users import.
// The source stays the caller's and has to outlive the call.
QString TFicheImportUtilisateursBase::Executer(TSourceImport& ASource) {
    TImportUtilisateurs* import = ViewBase->ImportUtilisateurs();
    if (!import) return {};
    std::unique_ptr<TCorrespondanceImport> corresp;
    ASource.InitialiserCorrespondance(corresp);
    // A source may supply no mapping; an empty one is then made so that the loop below has
    // something to fill.
    if (!corresp) corresp = std::make_unique<TCorrespondanceImport>(true);
    const TCorrespondanceImport* grille = FrameChamps->GetCorrespondance();
    // Fields are matched by name, because the grid was built from another source object than the
    // one being run. The grid's choice replaces the source's own; with no grid mapping, the loop
    // does nothing and the source's mapping stands.
    for (int i = 0; grille && i < corresp->NbChampsSources(); ++i)
        corresp->Associer(corresp->GetChampSource(i), grille->GetAssocie(corresp->GetChampSource(i)));
    corresp->SetAutoCorrection(false);
    QString rapport;
    // The caller's list is refreshed on leaving, even through an exception, since rows applied
    // before an error stay. Being declared before the gauge, this guard is destroyed last, so the
    // refresh happens once the gauge is hidden.
    struct TApres {
        IActualisable* A;
        ~TApres() {
            if (A) A->Actualiser();
        }
    } apres{Actualisable};
    // The wait gauge follows the source's lines and goes whatever happens.
    const Ref<IProgression> jauge(
        TKXSkinPatience::CreateAvecOptions(this, LoadResString(FichesImport_RS_Traitement), 0, nullptr));
    jauge->Afficher();
    // The source belongs to the caller and lives longer than the gauge, so it has to let go of it
    // before the function ends. This guard is declared after the gauge's reference and is
    // destroyed before it, which keeps P valid here.
    struct TMasquer {
        IProgression& P;
        TSourceImport& S;
        ~TMasquer() {
            S.SetProgression({});
            P.Masquer();
        }
    } masquer{*jauge, ASource};
    ASource.SetProgression(jauge);
    import->SetEnSimulation(false);
    import->LancerImport(ASource, *corresp, nullptr);
    rapport = import->RecupererRapportFinal();
    // Both guards act when the function returns, so the caller's screen is refreshed after this
    // message, not behind it.
    MessageSimple(true, rapport, LoadResString(FichesImport_RS_RapportImport), MS_Information, MS_BoutonsOK);
    return rapport;
}

// FHautHaut is the height taken by the derived dialog's own controls. For a client area of 760 by
// 560 and a value of 122, the preview starts at 146 and is 740 wide and 560 - 122 - 24 - 40 = 374
// high. The floor at 0 keeps a very low window from giving a negative height.
void TFicheImportUtilisateursBase::resizeEvent(QResizeEvent* AEvent) {
    TKXSkinFormArrondie::resizeEvent(AEvent);
    QWidget* c = Client();
    const int l = c->width(), h = c->height();
    CBToutVisualiser->move(10, FHautHaut);
    PanelFondVisualisation->setGeometry(10, FHautHaut + 24, l - 20,
                                        std::max(0, h - FHautHaut - 24 - cHauteurBas));
    FrameChamps->setGeometry(PanelFondVisualisation->rect());
    CheckBoxFermerImport->setGeometry(10, h - cHauteurBas + 10, 420, 20);
    BtnImporter->setGeometry(l - 180, h - cHauteurBas + 8, 80, 24);
    BtnFermer->setGeometry(l - 90, h - cHauteurBas + 8, 80, 24);
}

// --- TFicheImportAsciiUtilisateurOV ---

TFicheImportAsciiUtilisateurOV::TFicheImportAsciiUtilisateurOV(QWidget* AOwner)
    : TFicheImportUtilisateursBase(AOwner),
      ViewSimulation(std::make_unique<TViewImportSimulationUtilisateurs>()) {
    setObjectName(QStringLiteral("FicheImportAsciiUtilisateurOV"));
    SetCaption(LoadResString(FichesImport_RS_Caption));
    QWidget* c = Client();
    Libelle(c, "LabelChoixFichier", QStringLiteral("Choix du fichier à importer :"), {10, 38, 170, 20});
    LabelNomFichier = Libelle(c, "LabelNomFichier", {}, {180, 38, 480, 20});
    BtnChangerSource = Bouton(c, "BtnChangerSource", QStringLiteral("Parcourir ..."), {670, 35, 80, 24});
    Libelle(c, "LabelSeparateur", QStringLiteral("Séparateur de champs :"), {10, 66, 150, 20});
    SelTab = Case<TKXSkinRadioButton>(c, "SelTab", QStringLiteral("Tabulation"), {160, 66, 90, 20});
    SelPointVirgule =
        Case<TKXSkinRadioButton>(c, "SelPointVirgule", QStringLiteral("Point virgule"), {250, 66, 100, 20});
    SelEspace = Case<TKXSkinRadioButton>(c, "SelEspace", QStringLiteral("Espace"), {350, 66, 70, 20});
    SelVirgule = Case<TKXSkinRadioButton>(c, "SelVirgule", QStringLiteral("Virgule"), {420, 66, 70, 20});
    SelAutre = Case<TKXSkinRadioButton>(c, "SelAutre", QStringLiteral("Autre :"), {490, 66, 70, 20});
    EditAutre = Controle<TKXbsSkinEdit>(c, "EditAutre", {560, 65, 30, 22});
    CBChampsPremiereLigne = Case<TKXSkinCheckBox>(c, "CBChampsPremiereLigne",
                                                  QStringLiteral("Ne pas importer les "), {10, 94, 140, 20});
    ComboLignesIgnorees = Controle<TKXbsSkinComboBox>(c, "ComboLignesIgnorees", {155, 92, 45, 22});
    for (int i = 1; i <= 5; ++i) ComboLignesIgnorees->addItem(QString::number(i));
    Libelle(c, "LabelPremieresLignes", QStringLiteral(" premières lignes"), {205, 94, 120, 20});
    // The encoding a file without byte-order mark is read in, as the exports write it.
    Libelle(c, "LabelEncodage", QStringLiteral("Encodage :"), {340, 94, 70, 20});
    RBUTF8 = Case<TKXSkinRadioButton>(c, "RBUTF8", QStringLiteral("UTF-8"), {410, 94, 70, 20});
    RBUnicode = Case<TKXSkinRadioButton>(c, "RBUnicode", QStringLiteral("UTF-16"), {480, 94, 75, 20});
    RBAscii = Case<TKXSkinRadioButton>(c, "RBAscii", QStringLiteral("ANSI"), {555, 94, 70, 20});
    // Has to stay below the lowest control above, which ends at 116; a new row of options needs a
    // larger value, or the preview will cover it.
    FHautHaut = 122;
    const std::pair<TKXSkinRadioButton*, QChar> separateurs[] = {
        {SelTab, u'\t'}, {SelPointVirgule, u';'}, {SelEspace, u' '}, {SelVirgule, u','}};
    for (const auto& [bouton, sep] : separateurs) {
        // A plain copy is needed because a structured binding cannot be captured directly by a
        // lambda before C++20; the encodings below do it with "e = e".
        const QChar s = sep;
        bouton->OnClick = [this, s](QObject*) { ChoisirSeparateur(s); };
    }
    // Choosing "Autre" with an empty field changes nothing yet; the separator is set when the user
    // types one.
    SelAutre->OnClick = [this](QObject*) {
        if (!EditAutre->text().isEmpty()) ChoisirSeparateur(EditAutre->text().at(0));
    };
    // textEdited is sent for the user's typing and not for setText, so AfficherOptions can fill
    // the field without changing the format. The first character counts: "|x" gives "|". An
    // emptied field gives the null character, which AfficherOptions shows as no separator chosen.
    QObject::connect(EditAutre, &QLineEdit::textEdited, EditAutre, [this](const QString& t) {
        if (SelAutre->Checked()) ChoisirSeparateur(t.isEmpty() ? QChar(0) : t.at(0));
    });
    const std::pair<TKXSkinRadioButton*, TypeEncodageFichier> encodages[] = {
        {RBUTF8, TypeEncodageFichier::TEF_Utf8},
        {RBUnicode, TypeEncodageFichier::TEF_Unicode},
        {RBAscii, TypeEncodageFichier::TEF_ANSI}};
    for (const auto& [bouton, e] : encodages) {
        bouton->GroupeIndex = 1;  // apart from the separators
        bouton->OnClick = [this, e = e](QObject*) { ChoisirEncodage(e); };
    }
    CBChampsPremiereLigne->OnClick = [this](QObject*) {
        SetPremiereLigneTitres(CBChampsPremiereLigne->Checked(), ComboLignesIgnorees->currentText().toInt());
    };
    QObject::connect(ComboLignesIgnorees, &QComboBox::activated, ComboLignesIgnorees, [this](int) {
        SetPremiereLigneTitres(CBChampsPremiereLigne->Checked(), ComboLignesIgnorees->currentText().toInt());
    });
    CBToutVisualiser->OnClick = [this](QObject*) {
        // -1 means every line, 10 is the usual preview length; AfficherOptions ticks the box by
        // testing for this same -1.
        if (ViewSimulation->ViewSource())
            ViewSimulation->ViewSource()->FNombreLignesASimuler = CBToutVisualiser->Checked() ? -1 : 10;
        FormatModifie = true;
        ActualiserApercu();
    };
    BtnChangerSource->OnClick = [this] {
        QString nom = NomFichierSource;
        if (TKXDialogueFichiers::ChoisirFichier(nom, ViewSimulation->GetFiltreSource(),
                                                ViewSimulation->GetExtensionSource(), TPath::Dossier(nom),
                                                LoadResString(FichesImport_RS_ChoisirFichier), QString(),
                                                QFileDialog::Options(), this))
            OuvrirSource(nom);
    };
}

// The order matters: the format fills the simulation view, then the controls copy the view, then
// the preview is refreshed. With no file opened yet, that last step just empties the grid.
void TFicheImportAsciiUtilisateurOV::Preparer() {
    ChargerFormat(FormatInitial(), true);
    AfficherOptions();
    ActualiserApercu();
}

// The values are set without clicks, since the click handlers would mark the format as modified
// and rebuild the preview for each control.
void TFicheImportAsciiUtilisateurOV::AfficherOptions() {
    const TViewSourceImportTxt* v = ViewSimulation->ViewSourceTxt();
    if (!v) return;
    const QChar s = v->FSeparateurChamps;
    SelTab->SetCheckedSansClic(s == u'\t');
    SelPointVirgule->SetCheckedSansClic(s == u';');
    SelEspace->SetCheckedSansClic(s == u' ');
    SelVirgule->SetCheckedSansClic(s == u',');
    // A separator outside the four fixed ones, for example "|", ticks "Autre" and appears in its
    // field. A null one leaves the five buttons unticked.
    const bool autre = s != u'\t' && s != u';' && s != u' ' && s != u',' && !s.isNull();
    SelAutre->SetCheckedSansClic(autre);
    EditAutre->setText(autre ? QString(s) : QString());
    RBUTF8->SetCheckedSansClic(v->FEncodage == TypeEncodageFichier::TEF_Utf8);
    RBUnicode->SetCheckedSansClic(v->FEncodage == TypeEncodageFichier::TEF_Unicode);
    RBAscii->SetCheckedSansClic(v->FEncodage == TypeEncodageFichier::TEF_ANSI);
    CBChampsPremiereLigne->SetCheckedSansClic(v->FAvecEntete);
    // The list offers 1 to 5. A stored number that is not among them, such as 0 or 7, selects
    // index 1, which reads "2"; the view keeps its own number until the user changes the option.
    const int i = ComboLignesIgnorees->findText(QString::number(v->FNePasImporterXPremieresLignes));
    ComboLignesIgnorees->setCurrentIndex(i >= 0 ? i : 1);
    ComboLignesIgnorees->setEnabled(v->FAvecEntete);
    CBToutVisualiser->SetCheckedSansClic(v->FNombreLignesASimuler == -1);
    CheckBoxFermerImport->SetCheckedSansClic(ViewSimulation->OptionsFormat() &&
                                             ViewSimulation->OptionsFormat()->FFermerApresAction);
}

bool TFicheImportAsciiUtilisateurOV::OuvrirSource(const QString& AFichier) {
    QByteArray octets;
    int erreur = 0;
    // The whole file is read into memory before anything else is touched, so that a failed read
    // leaves the name, the data and the preview as they were.
    if (!platform::SystemeFichiers::Courant().LireTout(TPath::VersDisque(AFichier), octets, erreur)) {
        // The former source stays in use.
        MessageSimple(true, platform::TexteErreurSysteme(erreur), {}, MS_Erreur, MS_BoutonsOK);
        return false;
    }
    // Opening the same file again, for instance after editing it elsewhere, refreshes its content
    // without counting as a change of format.
    if (AFichier != NomFichierSource) FormatModifie = true;
    // Closed before the new data is set, because a QBuffer does not accept data while it is open.
    FFluxSource.close();
    FFluxSource.setData(octets);
    FFluxSource.open(QIODevice::ReadOnly);
    NomFichierSource = AFichier;
    if (ViewBase->ViewTable()) ViewBase->ViewTable()->SetNomFichier(AFichier);
    LabelNomFichier->setText(AFichier);
    ActualiserApercu();
    return true;
}

void TFicheImportAsciiUtilisateurOV::ChoisirSeparateur(QChar ASeparateur) {
    // Same course for each text option: write it into the view, mark the format, rebuild the
    // preview. The preview and the import both create their source from that view, so they see the
    // same settings.
    if (TViewSourceImportTxt* v = ViewSimulation->ViewSourceTxt()) v->FSeparateurChamps = ASeparateur;
    FormatModifie = true;
    ActualiserApercu();
}

void TFicheImportAsciiUtilisateurOV::ChoisirEncodage(TypeEncodageFichier AEncodage) {
    if (TViewSourceImportTxt* v = ViewSimulation->ViewSourceTxt()) v->FEncodage = AEncodage;
    FormatModifie = true;
    ActualiserApercu();
}

void TFicheImportAsciiUtilisateurOV::SetPremiereLigneTitres(bool AValeur, int ALignesIgnorees) {
    if (TViewSourceImportTxt* v = ViewSimulation->ViewSourceTxt()) {
        v->FAvecEntete = AValeur;
        // A combo text that is not a number arrives as 0 and leaves the former count in place.
        if (ALignesIgnorees > 0) v->FNePasImporterXPremieresLignes = ALignesIgnorees;
    }
    ComboLignesIgnorees->setEnabled(AValeur);
    FormatModifie = true;
    ActualiserApercu();
}

void TFicheImportAsciiUtilisateurOV::ActualiserApercu() {
    // No file opened yet: the grid is emptied and the simulation view is not asked for a source it
    // could not read.
    if (!FFluxSource.isOpen()) {
        FrameChamps->Vider();
        return;
    }
    ViewSimulation->SetFichier(&FFluxSource, TPath::NomFichier(NomFichierSource));
    // The source's columns, as a fresh source names them.
    const std::unique_ptr<TSourceImport> s = ViewSimulation->InitSourceImport(true);
    const QStringList colonnes = s ? s->ChampsSource() : QStringList();
    FrameChamps->Initialiser(ViewSimulation.get(), ViewBase->ViewTable(), ViewBase->ImportUtilisateurs(),
                             &Correspondance, colonnes);
    // A rebuilt grid may have lost its associations, for example when another separator turns
    // several columns into one, so the button is set again here.
    BtnImporter->setEnabled(FrameChamps->GetCorrespondance() &&
                            FrameChamps->GetCorrespondance()->NbChampsAssocies() > 0);
}

QString TFicheImportAsciiUtilisateurOV::Importer() {
    if (!FFluxSource.isOpen()) return {};
    // The buffer is handed over again and a new source created, so the run does not continue from
    // wherever the preview stopped reading.
    ViewSimulation->SetFichier(&FFluxSource, TPath::NomFichier(NomFichierSource));
    const std::unique_ptr<TSourceImport> source = ViewSimulation->InitSourceImport(false);
    if (!source) return {};
    const QString rapport = Executer(*source);
    // Skipped when Executer throws; the error then goes to the Import button's handler, which
    // shows it.
    ActualiserApercu();
    return rapport;
}

// --- TFicheImportUtilisateurOV ---

TFicheImportUtilisateurOV::TFicheImportUtilisateurOV(QWidget* AOwner)
    : TFicheImportUtilisateursBase(AOwner), ViewSimulation(std::make_unique<TViewImportSimulationLDAP>()) {
    setObjectName(QStringLiteral("FicheImportUtilisateurOV"));
    // Makes the Import button offer to save a changed format before the run when the window is set
    // to close afterwards.
    FProposerAvantImport = true;
    SetCaption(LoadResString(FichesImport_RS_CaptionLDAP));
    QWidget* c = Client();
    Libelle(c, "LabelConnexion", QStringLiteral("Connexion au serveur LDAP :"), {10, 36, 200, 20});
    Libelle(c, "LabelURL", QStringLiteral("URL du serveur LDAP :"), {10, 60, 140, 20});
    EditURL = Controle<TKXbsSkinEdit>(c, "EditURL", {150, 58, 220, 22});
    Libelle(c, "LabelRacine", QStringLiteral("Racine :"), {390, 60, 60, 20});
    EditRacine = Controle<TKXbsSkinEdit>(c, "EditRacine", {450, 58, 300, 22});
    Libelle(c, "LabelLogin", QStringLiteral("Login :"), {10, 86, 140, 20});
    EditLogin = Controle<TKXbsSkinEdit>(c, "EditLogin", {150, 84, 220, 22});
    Libelle(c, "LabelPwd", QStringLiteral("Mot de passe :"), {390, 86, 90, 20});
    EditPwd = Controle<TKXbsSkinPasswordEdit>(c, "EditPwd", {480, 84, 150, 22});
    CBAnonyme =
        Case<TKXSkinCheckBox>(c, "CBAnonyme", QStringLiteral("Connexion anonyme"), {150, 110, 160, 20});
    CBMemoriserMdp = Case<TKXSkinCheckBox>(c, "CBMemoriserMdp", QStringLiteral("Mémoriser le mot de passe"),
                                           {320, 110, 190, 20});
    BtnConnexion = Bouton(c, "BtnConnexion", QStringLiteral("Se connecter"), {650, 108, 100, 24});
    Libelle(c, "LabelDefinition", QStringLiteral("Définition des rubriques à importer"), {10, 140, 240, 20});
    Libelle(c, "LabelObjet", QStringLiteral("Objet :"), {10, 164, 50, 20});
    CBObjectClass = Controle<TKXbsSkinComboBox>(c, "CBObjectClass", {65, 162, 200, 22});
    Libelle(c, "LabelFiltre", QStringLiteral("Filtre (facultatif) :"), {275, 164, 120, 20});
    EditFiltre = Controle<TKXbsSkinEdit>(c, "EditFiltre", {395, 162, 250, 22});
    BtnApply = Bouton(c, "BtnApply", QStringLiteral("Appliquer"), {650, 161, 100, 24});
    FHautHaut = 190;
    // The base's handler is kept and called after the columns are stored. Replacing it outright
    // would lose the modified mark and the state of the Import button.
    const std::function<void()> changement = FrameChamps->SurModification;
    FrameChamps->SurModification = [this, changement] {
        ViewSimulation->FColonnes = FrameChamps->Modele().Colonnes();
        if (changement) changement();
    };
    BtnConnexion->OnClick = [this] { Connecter(); };
    BtnApply->OnClick = [this] { AppliquerFiltre(EditFiltre->text()); };
    // An anonymous connection greys the login and password but does not erase them, so unticking
    // the box brings them back.
    CBAnonyme->OnClick = [this](QObject*) {
        const bool a = CBAnonyme->Checked();
        EditLogin->setEnabled(!a);
        EditPwd->setEnabled(!a);
        CBMemoriserMdp->setEnabled(!a);
        ViewSimulation->Vue().FAnonyme = a;
        FormatModifie = true;
    };
    CBMemoriserMdp->OnClick = [this](QObject*) {
        ViewSimulation->Vue().FMemoPwd = CBMemoriserMdp->Checked();
        FormatModifie = true;
    };
    CBToutVisualiser->OnClick = [this](QObject*) {
        ViewSimulation->Vue().FNombreLignesASimuler = CBToutVisualiser->Checked() ? -1 : 10;
        FormatModifie = true;
        ActualiserApercu();
    };
    QObject::connect(CBObjectClass, &QComboBox::activated, CBObjectClass, [this](int AIndex) {
        // Entry 0 is the "several classes" line that Connecter puts first, not a class, so
        // choosing it does nothing. The signal is sent for the user's choices alone;
        // setCurrentIndex in ChoisirClasses does not come back here.
        if (AIndex > 0) ChoisirClasses({CBObjectClass->itemText(AIndex)});
    });
}

// No preview is built here: there is nothing to read until the user connects.
void TFicheImportUtilisateurOV::Preparer() {
    ChargerFormat(FormatInitial(), true);
    AfficherOptions();
}

void TFicheImportUtilisateurOV::AfficherOptions() {
    const TViewSourceImportLDAP& v = ViewSimulation->Vue();
    // A source opened with the former settings no longer matches what the controls are about to
    // show, so it is dropped and the grid emptied.
    Deconnecter();
    CBToutVisualiser->SetCheckedSansClic(v.FNombreLignesASimuler == -1);
    EditURL->setText(v.FURLServeur);
    EditRacine->setText(v.FRacine);
    EditLogin->setText(v.FLogin);
    EditPwd->setText(v.FPwd);
    CBAnonyme->SetCheckedSansClic(v.FAnonyme);
    CBMemoriserMdp->SetCheckedSansClic(v.FMemoPwd);
    EditLogin->setEnabled(!v.FAnonyme);
    EditPwd->setEnabled(!v.FAnonyme);
    EditFiltre->setText(v.FFiltre);
    // The classes are kept in a member because the combo box stays without entries until Connecter
    // has read them from the server.
    ClassesChoisies = v.FObjet;
}

// Copies the controls into the view. It has to run before a source is created or a preview built,
// because typing in the text fields does not update the view by itself. The normalised URL is
// written back so that the user sees the address really used.
void TFicheImportUtilisateurOV::PrendreChamps() {
    TViewSourceImportLDAP& v = ViewSimulation->Vue();
    v.FURLServeur = URLNormalisee(EditURL->text());
    EditURL->setText(v.FURLServeur);
    v.FRacine = EditRacine->text();
    v.FLogin = EditLogin->text();
    v.FPwd = EditPwd->text();
    v.FAnonyme = CBAnonyme->Checked();
    v.FMemoPwd = CBMemoriserMdp->Checked();
    v.FFiltre = EditFiltre->text();
    v.FObjet = ClassesChoisies;
}

// A null SourceLDAP is the disconnected state that the other methods test; the grid and the Import
// button are switched off with it.
void TFicheImportUtilisateurOV::Deconnecter() {
    SourceLDAP.reset();
    FrameChamps->Vider();
    PanelFondVisualisation->setEnabled(false);
    BtnImporter->setEnabled(false);
}

bool TFicheImportUtilisateurOV::Connecter() {
    // Comes before the source is created, which is built from the view and not from the controls.
    PrendreChamps();
    try {
        VueModele().Patienter(LoadResString(FichesImport_RS_ConnexionLDAP), [&](IProgression&) {
            SourceLDAP = ViewSimulation->CreerSourceLDAP();
            ClassesObjet.clear();
            SourceLDAP->ListerObjectClasses(ClassesObjet);
        });
        CBObjectClass->ViderListe();
        // This entry takes index 0, so the class at position 2 of ClassesObjet is item 3 of the
        // combo box.
        CBObjectClass->addItem(LoadResString(FichesImport_RS_SelectionMultiple));
        CBObjectClass->addItems(ClassesObjet);
        // With no class in the saved format, the first one the server lists is taken, so that the
        // grid has something to show.
        if (ClassesChoisies.isEmpty() && !ClassesObjet.isEmpty()) ClassesChoisies = {ClassesObjet.front()};
        PanelFondVisualisation->setEnabled(true);
        // Called inside the try block so that an error while reading the classes is shown and
        // disconnects, like a failed connection.
        ChoisirClasses(ClassesChoisies);
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const Exception& e) {
        // A failed bind or search leaves the dialog disconnected, with its reason shown.
        // An error box: a question box with only "Fermer" asks nothing.
        MessageSimple(true, e.Message(), {}, MS_Erreur, MS_BoutonsOK);
        Deconnecter();
        return false;
    }
}

void TFicheImportUtilisateurOV::ChoisirClasses(const QStringList& AClasses) {
    ClassesChoisies = AClasses;
    // One class is looked up in the combo box. Several classes, none, or one the server does not
    // list (findText gives -1, raised to 0) all show entry 0.
    const int i = AClasses.size() == 1 ? CBObjectClass->findText(AClasses.front()) : 0;
    CBObjectClass->setCurrentIndex(std::max(i, 0));
    // While disconnected the choice is just remembered; Connecter passes it here again once the
    // source exists.
    if (!SourceLDAP) return;
    VueModele().Patienter(LoadResString(FichesImport_RS_LectureLDAP), [&](IProgression&) { LireClasses(); });
}

// Needs a connected source; ChoisirClasses tests for it before calling. The column choice is
// offered all the attributes of the chosen classes, while the grid starts with those selected
// below.
void TFicheImportUtilisateurOV::LireClasses() {
    SourceLDAP->InitialiserListeChamps(ClassesChoisies);
    std::vector<std::pair<QString, QString>> offerts;
    for (const TypeChampSelection& c : SourceLDAP->TousChampsSource())
        offerts.emplace_back(c.Table, c.Champs);
    FrameChamps->ActiverChoixColonnes(std::move(offerts));
    // The attributes the saved mapping names become the columns. Without a saved mapping
    // every attribute of the chosen classes is shown, so that each can be mapped from the
    // grid's header; the grid's column choice narrows them.
    QStringList colonnes;
    // An attribute found in two of the classes is listed once: "mail" in both gives a single
    // column.
    for (const TypeChampSelection& c : SourceLDAP->TousChampsSource())
        if (Correspondance.GetAssocie(c.Champs) && !colonnes.contains(c.Champs)) colonnes << c.Champs;
    if (colonnes.isEmpty()) colonnes = SourceLDAP->ChampsSource();
    ViewSimulation->FColonnes = colonnes;
    FormatModifie = true;
    ActualiserApercu();
}

void TFicheImportUtilisateurOV::AppliquerFiltre(const QString& AFiltre) {
    // The field is filled as well as the view, because PrendreChamps, run by the preview, copies
    // the field over the view and would undo a filter set in the view alone.
    EditFiltre->setText(AFiltre);
    ViewSimulation->Vue().FFiltre = AFiltre;
    FormatModifie = true;
    if (!SourceLDAP) return;
    VueModele().Patienter(LoadResString(FichesImport_RS_LectureLDAP),
                          [&](IProgression&) { ActualiserApercu(); });
}

// The columns come from FColonnes, set by LireClasses or by the user's choice in the grid, and not
// from the source as in the text dialog.
void TFicheImportUtilisateurOV::ActualiserApercu() {
    if (!SourceLDAP) return;
    PrendreChamps();
    FrameChamps->Initialiser(ViewSimulation.get(), ViewBase->ViewTable(), ViewBase->ImportUtilisateurs(),
                             &Correspondance, ViewSimulation->FColonnes);
    BtnImporter->setEnabled(FrameChamps->GetCorrespondance() &&
                            FrameChamps->GetCorrespondance()->NbChampsAssocies() > 0);
}

QString TFicheImportUtilisateurOV::Importer() {
    if (!SourceLDAP) return {};
    PrendreChamps();
    // The run gets its own source, made from the fields as they stand now; SourceLDAP goes on
    // serving the preview.
    std::unique_ptr<TSourceImportLDAP> source = ViewSimulation->CreerSourceLDAP();
    source->SetNombreLignes(0);
    // An import engine error is absorbed here, after Executer's guards have hidden the gauge and
    // refreshed the caller. Other errors go up to the Import button's handler, which shows them.
    try {
        return Executer(*source);
    } catch (const EExceptionImportExport&) {
        // A failed search at the start ends the run without a message, as the engine's
        // errors do.
        return {};
    }
}

// --- the users list's buttons ---

void OuvrirImportAsciiUtilisateurs(IActualisable* AActualisable, QWidget* AOwner) {
    // The dialog is created and prepared before the file is asked for, because the filter and
    // extension come from its simulation view. If the user cancels, or the chosen file cannot be
    // read, it goes away without having been shown.
    TFicheImportAsciiUtilisateurOV fiche(AOwner);
    fiche.Actualisable = AActualisable;
    fiche.Preparer();
    QString nom;
    if (!TKXDialogueFichiers::ChoisirFichier(nom, fiche.ViewSimulation->GetFiltreSource(),
                                             fiche.ViewSimulation->GetExtensionSource(), QString(),
                                             LoadResString(FichesImport_RS_ChoisirFichier), QString(),
                                             QFileDialog::Options(), AOwner) ||
        !fiche.OuvrirSource(nom))
        return;
    fiche.ShowModal();
}

void OuvrirImportLDAPUtilisateurs(IActualisable* AActualisable, QWidget* AOwner) {
    TFicheImportUtilisateurOV fiche(AOwner);
    // Set before the dialog is shown, since Executer refreshes this object after a run; it has to
    // live until ShowModal returns.
    fiche.Actualisable = AActualisable;
    fiche.Preparer();
    fiche.ShowModal();
}

}  // namespace orv
