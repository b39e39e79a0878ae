/*
 * Shows and stores the settings of two scheduled exports, one for the marks service and one as an
 * SQL script. A common dialog base builds the switch, the frequency choice, the time and the
 * interval, and each derived dialog adds its own controls and validation. Settings go in through
 * InitialiserParametres, which fills the controls, and come out through Parametres, which a
 * successful validation rebuilds by calling InitialiserParametres again. The two commands at the
 * end read the tasks block of the served base, run the dialog modally, then send Parametres
 * through the tasks service. The marks dialog has a folder mode and a hosted mode, so ModeHeberge
 * must be set before its settings are loaded.
 */
#include "admin/scheduled/ExportationsAutomatiques.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "admin/scheduled/ArchivageEtSauvegarde.h"
#include "exchange/tables/ModeleFichesAuto.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Etablissement.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetBase.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

namespace {

using F = TypeFrequenceImportExport;

constexpr int cDecalageConserver = 16;  // pixels: the keeping choice's second line

// Gives a pointer into the base's own data, not a copy to own or delete. It is null without a
// base, when BaseXi is not a TBaseXiOV, or when that object holds no tasks block, so callers test
// it before reading.
TParametresTaches* BlocTachesExport(TNetBase* ABase) {
    auto* xi = ABase ? dynamic_cast<TBaseXiOV*>(ABase->BaseXi()) : nullptr;
    return xi ? xi->Objet<TParametresTaches>() : nullptr;
}

// The folder of the base file, with its trailing separator; empty without a base.
QString DossierBaseExport(TNetBase* ABase) {
    // The empty path is caught here, so TPath::Dossier is not asked for the folder of nothing.
    const QString chemin = ABase ? ABase->GetCheminFichier() : QString();
    return chemin.isEmpty() ? QString() : TPath::Dossier(chemin);
}

// A blank text is turned down before the disk is consulted, so a folder never chosen counts as
// missing just like one that has been removed.
bool DossierExistantExport(const QString& ADossier) {
    return !ADossier.trimmed().isEmpty() && TDirectory::Exists(ADossier);
}

// Either separator is accepted at the end, and a slash is added when there is none: "D:/Bases"
// becomes "D:/Bases/", while "D:/Bases/" is left as it is. An empty text stays empty, since a lone
// "/" would name the root folder and pass the existence test on some systems.
QString AvecSeparateurExport(const QString& ADossier) {
    if (ADossier.isEmpty()) return ADossier;
    return ADossier.endsWith(u'/') || ADossier.endsWith(u'\\') ? ADossier : ADossier + u'/';
}

void RepertoireAbsentExport(const QString& ADossier) {
    MessageSimple(true, Format(LoadResString(ExportationsAutomatiques_RS_RepertoireAbsent), {ADossier}),
                  LoadResString(ExportationsAutomatiques_RS_ConfigurationIncomplete), MS_Erreur,
                  MS_BoutonsOK);
}

// When the context supplies no caller, the service is called as user 0 with consultation rights
// only, so there is always an identity to pass on.
TypeAppelant AppelantExport() {
    const TContexteAdministration& c = ContexteAdministration();
    return c.Appelant ? c.Appelant() : TypeAppelant(0, AutoriseConsult);
}

// The first main establishment of the base; 0 when none.
uint32_t EtablissementPrincipalExport(TNetBase* ABase, TypeEtablissement* AEtablissement) {
    auto* xi = ABase ? dynamic_cast<TBaseXiOV*>(ABase->BaseXi()) : nullptr;
    auto* table = xi ? xi->Objet<TXiEtablissement>() : nullptr;
    const uint32_t n = table ? table->PremierEtablissementDeRang(0) : 0;
    // A null AEtablissement asks only for the number and skips the reading. When a record is
    // wanted and cannot be read, 0 is returned, so a non-zero result means the record was filled.
    if (n && AEtablissement && !table->EssayerLireArticle(n, AEtablissement)) return 0;
    return n;
}

}  // namespace

// The list starts at two hours, so position 0 reads "2 heures" and position 3 reads "5 heures".
// The offset of 2 is repeated in AfficherFrequence and IntervalleChoisi, and the three must change
// together.
QString TexteIntervalleExport(int APosition) {
    return QString::number(APosition + 2) + u" heures"_qs;
}

// --- common

TFicheExportAutoCommune::TFicheExportAutoCommune(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    SetClientWidth(500);
    SetClientHeight(340);
    QWidget* client = Client();
    const auto nommer = [](QWidget* AControle, const char* ANom, QRect AGeometrie) {
        AControle->setObjectName(QString::fromLatin1(ANom));
        AControle->setGeometry(AGeometrie);
    };
    CheckBoxActiver = new TKXSkinCheckBox(client);
    nommer(CheckBoxActiver, "CheckBoxActiver", {10, 8, 480, 20});
    RadioFermeture = new TKXSkinRadioButton(client);
    // The closing, saving and fixed time buttons share the same place at the top of the column.
    // They do not overlap on screen because the first two are hidden further down; offering one
    // again means giving it its own position.
    nommer(RadioFermeture, "RadioFermeture", {20, 36, 150, 20});
    RadioSave = new TKXSkinRadioButton(client);
    nommer(RadioSave, "RadioSave", {20, 36, 150, 20});
    RadioHeureFixe = new TKXSkinRadioButton(client);
    nommer(RadioHeureFixe, "RadioHeureFixe", {20, 36, 110, 20});
    RadioIntervalleHeures = new TKXSkinRadioButton(client);
    nommer(RadioIntervalleHeures, "RadioIntervalleHeures", {20, 62, 110, 20});
    PanelHeureExport = new TKXbsSkinPanelEdit(client);
    nommer(PanelHeureExport, "PanelHeureExport", {135, 36, 60, 21});
    // This label carries the displayed time and is found again with findChild<QLabel*>(). A second
    // label placed inside the panel could be picked up instead.
    auto* texte = new QLabel(PanelHeureExport);
    auto* disposition = new QHBoxLayout(PanelHeureExport);
    disposition->setContentsMargins(3, 0, 3, 0);
    disposition->addWidget(texte);
    CBFrequence = new TKXbsSkinComboBox(client);
    nommer(CBFrequence, "CBFrequence", {135, 62, 110, 22});
    LabelCheminPrincipal = new QLabel(client);
    EditChemin1Etab = new TKXbsSkinEdit(client);
    // The path cannot be typed, so it changes only through the browse button or when settings are
    // loaded.
    EditChemin1Etab->setReadOnly(true);
    ParcourirOne = new TKXbsSkinButton(client);
    BtnValider = new TKXbsSkinButton(client);
    nommer(BtnValider, "BtnValider", {320, 306, 80, 26});
    BtnFermer = new TKXbsSkinButton(client);
    nommer(BtnFermer, "BtnFermer", {410, 306, 80, 26});
    BtnFermer->Cancel = true;
    // Only the cancel button closes by itself. BtnValider gets no ModalResult here because each
    // derived dialog gives it a handler that may refuse and keep the dialog open.
    BtnFermer->ModalResult = mrCancel;
    BtnValider->SetCaption(u"Valider"_qs);
    BtnFermer->SetCaption(u"Annuler"_qs);
    RadioSave->SetCaption(u"A chaque enregistrement"_qs);
    RadioHeureFixe->SetCaption(u"A heure fixe"_qs);
    RadioIntervalleHeures->SetCaption(u"Toutes les"_qs);
    ParcourirOne->SetCaption(u"..."_qs);
    // The first two frequencies are not offered: a stored one stays selected unseen.
    RadioFermeture->hide();
    RadioSave->hide();
    for (int i = 0; i < cNombreIntervallesExport; ++i) CBFrequence->addItem(TexteIntervalleExport(i));
    // Nothing is selected until AfficherFrequence runs; up to then IntervalleChoisi answers with
    // the stored FIntervalle.
    CBFrequence->setCurrentIndex(-1);
    // The switch and the four frequency buttons lead to the same refresh, because the time and the
    // interval depend on both: the export must be on and their own button checked.
    CheckBoxActiver->OnClick = [this](QObject*) { AppliquerActivation(); };
    for (TKXSkinRadioButton* r : {RadioFermeture, RadioSave, RadioHeureFixe, RadioIntervalleHeures})
        r->OnClick = [this](QObject*) { AppliquerActivation(); };
    PanelHeureExport->installEventFilter(this);
}

// The panel has no click handler of its own, so the filter installed by the constructor turns a
// mouse release on it into a call to PanelHeureExportClick. The event is consumed in that case;
// everything else goes on to the form.
bool TFicheExportAutoCommune::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (AObjet == PanelHeureExport && AEvent->type() == QEvent::MouseButtonRelease &&
        PanelHeureExport->isEnabled()) {
        PanelHeureExportClick();
        return true;
    }
    return TKXSkinFormArrondie::eventFilter(AObjet, AEvent);
}

// Recomputes the enabled state from the controls alone, so it can be called at any time and in any
// number. With the export on and the interval chosen, for example, the list is usable and the time
// panel is greyed.
void TFicheExportAutoCommune::AppliquerActivation() {
    const bool actif = CheckBoxActiver->Checked();
    for (TKXSkinRadioButton* r : {RadioFermeture, RadioSave, RadioHeureFixe, RadioIntervalleHeures})
        r->setEnabled(actif);
    PanelHeureExport->setEnabled(actif && RadioHeureFixe->Checked());
    CBFrequence->setEnabled(actif && RadioIntervalleHeures->Checked());
}

// The entry works on a copy of FHeure. If it is abandoned, the function leaves before touching
// either the field or the label, so the time shown and the time stored stay in step.
void TFicheExportAutoCommune::PanelHeureExportClick() {
    TypeToucheDeValidation fin = tvAucune;
    TDateTime heure = FHeure;
    QString texte;
    if (!SaisirHeureDansControle(PanelHeureExport, u':', true, true, ValidationParEntree, fin, heure, texte))
        return;
    FHeure = heure;
    PanelHeureExport->findChild<QLabel*>()->setText(texte);
}

// Puts a stored frequency on the controls. CheckBoxActiver must already be set, because its state
// decides whether an unoffered frequency is replaced by the fixed time. With the export on, a
// closing or saving frequency remains checked on its hidden button, and FrequenceChoisie will
// return it unchanged.
void TFicheExportAutoCommune::AfficherFrequence(TypeFrequenceImportExport AFrequence, TDateTime AHeure,
                                                int32_t AIntervalle) {
    const TKXSkinRadioButton* choisi = AFrequence == F::FE_Fermeture        ? RadioFermeture
                                       : AFrequence == F::FE_Enregistrement ? RadioSave
                                       : AFrequence == F::FE_HeureFixe      ? RadioHeureFixe
                                                                            : RadioIntervalleHeures;
    // Each button is set explicitly, the others being unchecked, without going through the click
    // handlers; this is why AppliquerActivation is called at the end.
    for (TKXSkinRadioButton* r : {RadioFermeture, RadioSave, RadioHeureFixe, RadioIntervalleHeures})
        r->SetCheckedSansClic(r == choisi);
    FHeure = AHeure;
    PanelHeureExport->findChild<QLabel*>()->setText(FormatDateTime(u"hh:nn", AHeure));
    // Kept as the fallback for IntervalleChoisi. The list position is the interval minus 2, held
    // within the list: 6 hours gives position 4 if the list reaches that far, and 0 gives -2,
    // brought back to position 0, that is 2 hours.
    FIntervalle = AIntervalle;
    // An interval the list lacks (0 for settings never made) shows its nearest item, which a
    // validation then keeps: the list never shows nothing chosen.
    CBFrequence->setCurrentIndex(std::clamp(AIntervalle - 2, 0, cNombreIntervallesExport - 1));
    // Nothing to see while off: the fixed time is offered.
    if (!CheckBoxActiver->Checked() && !RadioHeureFixe->Checked() && !RadioIntervalleHeures->Checked()) {
        for (TKXSkinRadioButton* r : {RadioFermeture, RadioSave, RadioHeureFixe, RadioIntervalleHeures})
            r->SetCheckedSansClic(r == RadioHeureFixe);
    }
    AppliquerActivation();
}

// Reverses the offset used for display: position 4 gives 6 hours. Without a selection the loaded
// interval is returned, so nothing is invented.
int32_t TFicheExportAutoCommune::IntervalleChoisi() const {
    const int position = CBFrequence->currentIndex();
    return position >= 0 ? position + 2 : FIntervalle;
}

// The two hidden buttons are tested as well, which lets a stored frequency that is no longer
// offered survive a validation. The regular interval is the answer when none of the other three is
// checked.
TypeFrequenceImportExport TFicheExportAutoCommune::FrequenceChoisie() const {
    if (RadioFermeture->Checked()) return F::FE_Fermeture;
    if (RadioSave->Checked()) return F::FE_Enregistrement;
    if (RadioHeureFixe->Checked()) return F::FE_HeureFixe;
    return F::FE_IntervalleRegulier;
}

// --- export to the marks product

TFicheExportationAutoSemravel::TFicheExportationAutoSemravel(TNetBase* ABase, QWidget* AOwner)
    : TFicheExportAutoCommune(AOwner), FBase(ABase) {
    setObjectName(u"FicheExportationAutoSemravel"_qs);
    QWidget* client = Client();
    SetCaption(u"Export automatisé vers Semravel"_qs);
    CheckBoxActiver->SetCaption(u"Activer l'automatisation de l'export vers Semravel"_qs);
    LabelCommentaire =
        new QLabel(u"Les séances de cours antérieures à la date de l'export sont ignorées."_qs, client);
    LabelCommentaire->setGeometry(20, 92, 470, 18);
    LabelModification = new QLabel(
        u"L'export vers Semravel peut entraîner la création de regroupements nécessaires aux services de "
        u"notation, vous pouvez :"_qs,
        client);
    LabelModification->setWordWrap(true);
    LabelModification->setGeometry(20, 116, 470, 34);
    // Two lines: the caption is longer than the dialog is wide. Its accents restored.
    RadioConserver = new TKXSkinRadioButton(client);
    // The keeping choice has a group index of its own, apart from the frequency buttons in the
    // same parent, so that choosing here does not uncheck the frequency.
    RadioConserver->GroupeIndex = 1;
    RadioConserver->SetWordWrap(true);
    RadioConserver->setGeometry(20, 152, 470, 20 + cDecalageConserver);
    RadioConserver->SetCaption(
        u"Conserver ces regroupements dans Orvelane, ils apparaîtront dans la liste des regroupements "
        u"(recommandé)"_qs);
    RadioConserver->SetCheckedSansClic(true);
    RadioSupprimer = new TKXSkinRadioButton(client);
    RadioSupprimer->GroupeIndex = 1;
    RadioSupprimer->setGeometry(20, 174 + cDecalageConserver, 470, 20);
    RadioSupprimer->SetCaption(u"Supprimer ces regroupements à l'issue de l'export"_qs);
    pnlRepertoire = new TKXbsSkinPanel(client);
    pnlRepertoire->setGeometry(10, 204 + cDecalageConserver, 480, 90);
    // The taller keeping button pushes down everything below it by 16 pixels: the deleting button
    // goes to 190, the panel to 220 and its bottom to 310. The dialog therefore grows from 340 to
    // 356 and its buttons move from 306 to 322, still under the panel.
    SetClientHeight(ClientHeight() + cDecalageConserver);
    for (QWidget* b : {static_cast<QWidget*>(BtnValider), static_cast<QWidget*>(BtnFermer)})
        b->move(b->x(), b->y() + cDecalageConserver);
    // The common path controls are moved into the panel, so hiding the panel hides them too. Their
    // geometry is set after the change of parent because it is relative to the panel from then on.
    LabelCheminPrincipal->setParent(pnlRepertoire);
    LabelCheminPrincipal->setGeometry(8, 6, 460, 18);
    LabelCheminPrincipal->setText(u"Générer les fichiers pour Semravel dans le répertoire :"_qs);
    EditChemin1Etab->setParent(pnlRepertoire);
    EditChemin1Etab->setGeometry(8, 28, 420, 21);
    ParcourirOne->setParent(pnlRepertoire);
    ParcourirOne->setGeometry(434, 26, 30, 24);
    // Takes the same area as the path controls. FormShow displays one or the other, never both.
    Label4 = new QLabel(pnlRepertoire);
    Label4->setWordWrap(true);
    Label4->setGeometry(8, 6, pnlRepertoire->width() - 8 - 10, 60);
    pnlNumHeberge = new TKXbsSkinPanel(client);
    lblNumHeberge = new QLabel(u"Numéro d'hébergement :"_qs, pnlNumHeberge);
    lblNumHeberge->setGeometry(8, 6, 200, 18);
    EditNumHeberge = new TKXbsSkinEdit(pnlNumHeberge);
    EditNumHeberge->setMaxLength(12);
    EditNumHeberge->setGeometry(210, 4, 140, 21);
    ParcourirOne->OnClick = [this] { ParcourirOneClick(); };
    BtnValider->OnClick = [this] {
        if (BtnValiderClick()) accept();
    };
    // Applied once the controls exist, so that the skin service finds them all; without a skin
    // service the dialog keeps its plain look.
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
    // A first layout with the mode known so far. The command sets ModeHeberge only after
    // construction, so showEvent lays the panels out again.
    FormShow();
}

// Read from the base at each call, so it reflects a number just written by the validation. It is
// empty when there is no main establishment or its record cannot be read.
QString TFicheExportationAutoSemravel::NumeroHebergement() const {
    TypeEtablissement e;
    return EtablissementPrincipalExport(FBase, &e) ? e.NumeroHebergement : QString();
}

void TFicheExportationAutoSemravel::showEvent(QShowEvent* AEvent) {
    FormShow();
    TFicheExportAutoCommune::showEvent(AEvent);
}

// Arranges the panels for the current mode. Hosted, the number panel takes the exact place of the
// folder panel. In folder mode, a hosting number already present in the base replaces the path
// controls with a message sending the user to the hosted command. It can be run repeatedly, as
// each branch sets both panels.
void TFicheExportationAutoSemravel::FormShow() {
    if (ModeHeberge) {
        pnlRepertoire->hide();
        Label4->hide();
        pnlNumHeberge->setGeometry(pnlRepertoire->geometry());
        pnlNumHeberge->show();
    } else {
        pnlNumHeberge->hide();
        pnlRepertoire->show();
        Label4->setText(
            u"Vous exportez déjà vers un serveur hébergé pour cet établissement.\r\n"
            u"Lancez la commande \"Fichier > Vers Semravel HEBERGE > Export automatisé\" pour "
            u"désactiver cet export."_qs);
        Label4->setVisible(!NumeroHebergement().isEmpty());
    }
    // isHidden tells what was explicitly asked of the widget itself. isVisible would also depend
    // on its parents and would be false while the dialog is not yet on screen, as during the
    // constructor's call.
    const bool chemin = !pnlRepertoire->isHidden() && Label4->isHidden();
    for (QWidget* w : {static_cast<QWidget*>(LabelCheminPrincipal), static_cast<QWidget*>(EditChemin1Etab),
                       static_cast<QWidget*>(ParcourirOne)})
        w->setVisible(chemin);
    SetCaption(u"Export automatisé vers Semravel"_qs);
}

void TFicheExportationAutoSemravel::AppliquerActivation() {
    TFicheExportAutoCommune::AppliquerActivation();
    const bool actif = CheckBoxActiver->Checked();
    for (QWidget* w : {static_cast<QWidget*>(LabelModification), static_cast<QWidget*>(RadioConserver),
                       static_cast<QWidget*>(RadioSupprimer)})
        w->setEnabled(actif);
}

// Copies the settings, then fills the controls from the copy. The switch comes first because
// AfficherFrequence reads it. A folder that no longer exists is replaced by the base's folder in
// Parametres as well as on screen, so the replacement is what the command gets back. The hosting
// number is shown only while the export is on.
void TFicheExportationAutoSemravel::InitialiserParametres(const TParametresExportAutoSemravel& AParametres) {
    Parametres = AParametres;
    CheckBoxActiver->SetCheckedSansClic(Parametres.Actif);
    AppliquerActivation();
    if (ModeHeberge) {
        EditNumHeberge->clear();
        if (Parametres.Actif) EditNumHeberge->setText(NumeroHebergement());
    } else {
        if (!DossierExistantExport(Parametres.Repertoire)) Parametres.Repertoire = DossierBaseExport(FBase);
        EditChemin1Etab->setText(Parametres.Repertoire);
    }
    const bool supprimer = Parametres.GestionGroupe == TypeGestionGroupeExportVersSemravel::GGEP_Suppression;
    RadioSupprimer->SetCheckedSansClic(supprimer);
    RadioConserver->SetCheckedSansClic(!supprimer);
    AfficherFrequence(Parametres.Frequence, Parametres.Heure, Parametres.Intervalle);
}

// The current path is passed in as the starting text. Cancelling or getting an empty folder
// returns false and keeps the previous path; otherwise the path is stored with its trailing
// separator.
bool TFicheExportAutoCommune::ParcourirRepertoire() {
    QString dossier = EditChemin1Etab->text();
    if (!TKXDialogueFichiers::ChoisirRepertoire(dossier, u"Choix du répertoire d'export"_qs, u"Valider"_qs,
                                                this) ||
        dossier.isEmpty())
        return false;
    EditChemin1Etab->setText(AvecSeparateurExport(dossier));
    return true;
}

void TFicheExportationAutoSemravel::ParcourirOneClick() {
    ParcourirRepertoire();
}

// Returns true when the dialog may close. While the export is on, a missing hosting number or
// folder is reported and false keeps the dialog open. Parametres is replaced only after the checks
// have passed, so a refused validation leaves it as it was.
bool TFicheExportationAutoSemravel::BtnValiderClick() {
    const bool actif = CheckBoxActiver->Checked();
    bool valide = false;
    QString repertoire;
    if (ModeHeberge) {
        const QString numero = EditNumHeberge->text();
        // Refused with its reason, on screen and in the journal, rather than left unsaid.
        if (numero.isEmpty() && actif) {
            EditNumHeberge->setFocus();
            SignalerChoixRefuse(u"Export"_qs,
                                LoadResString(ExportationsAutomatiques_RS_ConfigurationIncomplete),
                                LoadResString(ExportationsAutomatiques_RS_SansNumeroHebergement));
        } else {
            // The hosting number is written at once; switched off, it is erased.
            const uint32_t etablissement = EtablissementPrincipalExport(FBase, nullptr);
            // Without a main establishment there is no record to carry the number, and the service
            // is not called.
            if (etablissement)
                AppelerServiceBaseServie<IServiceEtablissement>(
                    FBase, AppelantExport(), [&](IServiceEtablissement& AService) {
                        AService.ModifierNumeroHebergement(etablissement, actif ? numero : QString());
                    });
            valide = true;
        }
    } else {
        repertoire = EditChemin1Etab->text();
        valide = DossierExistantExport(repertoire);
        if (!valide && actif) RepertoireAbsentExport(repertoire);
    }
    // Not validated: open while the export is on; closed with the values given otherwise.
    if (!valide) return !actif;
    TParametresExportAutoSemravel p;
    p.Repertoire = ModeHeberge ? QString() : repertoire;
    p.Actif = actif;
    p.Frequence = FrequenceChoisie();
    p.Heure = FHeure;
    p.Intervalle = IntervalleChoisi();
    p.GestionGroupe = RadioSupprimer->Checked()
                          ? TypeGestionGroupeExportVersSemravel::GGEP_Suppression
                          : TypeGestionGroupeExportVersSemravel::GGEP_ConservationDansListeGroupe;
    // Stores the new values in Parametres, where the command will read them. In folder mode the
    // folder has just been found, so it is kept; in hosted mode the number field is filled again
    // from the base, hence after the service call above.
    InitialiserParametres(p);
    return true;
}

// --- SQL export

TFicheExportAutoSQL::TFicheExportAutoSQL(TNetBase* ABase, QWidget* AOwner)
    : TFicheExportAutoCommune(AOwner), FBase(ABase) {
    setObjectName(u"FicheExportAutoSQL"_qs);
    SetAide(true);
    SetIdentifiantAide(u"MFicheExportAutoSQL"_qs);
    QWidget* client = Client();
    SetCaption(u"Export automatisé de la base au format SQL"_qs);
    CheckBoxActiver->SetCaption(u"Activer l'automatisation de l'export de votre base au format SQL"_qs);
    RadioFermeture->SetCaption(u"A chaque fermeture"_qs);
    LabelFormat = new QLabel(u"Format spécifique du SQL"_qs, client);
    LabelFormat->setGeometry(20, 96, 200, 20);
    CBFormat = new TKXbsSkinComboBox(client);
    CBFormat->setGeometry(230, 94, 120, 22);
    CBFormat->addItem(u"MySQL"_qs);
    CBFormat->addItem(u"Oracle"_qs);
    // Left without a choice until InitialiserParametres selects a format; position 0 is MySQL and
    // position 1 Oracle, an order that loading and validation both rely on.
    CBFormat->setCurrentIndex(-1);
    LabelCheminPrincipal->setGeometry(20, 126, 470, 18);
    LabelCheminPrincipal->setText(
        u"Enregistrer le script permettant la génération de votre base au format SQL dans :"_qs);
    EditChemin1Etab->setGeometry(20, 148, 430, 21);
    ParcourirOne->setGeometry(456, 146, 30, 24);
    LblChoixEncodage = new QLabel(u"Encodage du fichier de sortie :"_qs, client);
    LblChoixEncodage->setGeometry(20, 184, 250, 20);
    RBUTF8 = new TKXSkinRadioButton(client);
    RBUnicode = new TKXSkinRadioButton(client);
    RBAscii = new TKXSkinRadioButton(client);
    int x = 20;
    // The pairs hold pointers to the captions rather than arrays, which gives them one common type
    // despite the different text lengths. The buttons land at 20, 120 and 220.
    for (auto [r, t] :
         {std::pair{RBUTF8, u"UTF-8"}, std::pair{RBUnicode, u"UTF-16"}, std::pair{RBAscii, u"ANSI"}}) {
        // A separate group from the frequency buttons, so an encoding and a frequency can both be
        // checked.
        r->GroupeIndex = 2;
        r->SetCaption(QString::fromUtf16(t));
        r->setGeometry(x, 208, 90, 20);
        x += 100;
    }
    // The time and the interval line up 5 pixels right of the wider of their radio buttons.
    const int gauche =
        RadioHeureFixe->x() + std::max(RadioHeureFixe->width(), RadioIntervalleHeures->width()) + 5;
    // With the 110 pixel widths given by the common constructor this is 20 + 110 + 5 = 135. Taking
    // the wider of the two keeps the time and the list aligned and clear of both captions.
    PanelHeureExport->move(gauche, PanelHeureExport->y());
    CBFrequence->move(gauche, CBFrequence->y());
    ParcourirOne->OnClick = [this] { ParcourirOneClick(); };
    BtnValider->OnClick = [this] {
        if (BtnValiderClick()) accept();
    };
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
}

// The format follows the switch in addition to the common controls; the path and the encoding are
// not touched here.
void TFicheExportAutoSQL::AppliquerActivation() {
    TFicheExportAutoCommune::AppliquerActivation();
    const bool actif = CheckBoxActiver->Checked();
    LabelFormat->setEnabled(actif);
    CBFormat->setEnabled(actif);
}

void TFicheExportAutoSQL::InitialiserParametres(const TParametresExportAutoSQL& AParametres) {
    Parametres = AParametres;
    CheckBoxActiver->SetCheckedSansClic(Parametres.Actif);
    AppliquerActivation();
    if (!DossierExistantExport(Parametres.Repertoire)) Parametres.Repertoire = DossierBaseExport(FBase);
    // The folder and the name are joined as they are, so Repertoire must end with a separator:
    // "D:/Bases/" and "base.sql" give "D:/Bases/base.sql". BtnValiderClick adds it before storing.
    EditChemin1Etab->setText(Parametres.Repertoire + Parametres.NomFichier);
    CBFormat->setCurrentIndex(Parametres.Format == TypeFormatSpecifiqueSQL::FSSQL_Oracle ? 1 : 0);
    using E = TypeEncodageFichier;
    RBAscii->SetCheckedSansClic(Parametres.Encodage == E::TEF_ANSI);
    RBUnicode->SetCheckedSansClic(Parametres.Encodage == E::TEF_Unicode);
    // UTF-8 is the default for a stored encoding that is neither of the other two. It is set last
    // because it looks at the two buttons just updated.
    RBUTF8->SetCheckedSansClic(!RBAscii->Checked() && !RBUnicode->Checked());
    AfficherFrequence(Parametres.Frequence, Parametres.Heure, Parametres.Intervalle);
}

// The dialog starts in the folder of the current file. Cancelling or an empty answer leaves the
// path alone; the chosen file's folder is checked at validation.
void TFicheExportAutoSQL::ParcourirOneClick() {
    QString fichier = EditChemin1Etab->text();
    if (TKXDialogueFichiers::ChoisirFichierPourSauvegarde(
            fichier, u"fichiers sql (*.sql) | *.sql"_qs, u"sql"_qs, TPath::Dossier(fichier),
            u"Enregistrer le script SQL dans le fichier"_qs, QString(), QFileDialog::Options(), this) &&
        !fichier.isEmpty())
        EditChemin1Etab->setText(fichier);
}

// Splits the single path shown into the folder and the file name that the settings hold
// separately. Only the folder must exist, since the script itself may not have been written yet. A
// missing folder keeps the dialog open while the export is on; when it is off, the dialog closes
// with Parametres as last loaded.
bool TFicheExportAutoSQL::BtnValiderClick() {
    const bool actif = CheckBoxActiver->Checked();
    const QString chemin = EditChemin1Etab->text();
    const QString dossier = AvecSeparateurExport(TPath::Dossier(chemin));
    if (!DossierExistantExport(dossier)) {
        if (actif) RepertoireAbsentExport(dossier);
        return !actif;
    }
    TParametresExportAutoSQL p;
    p.Repertoire = dossier;
    p.Actif = actif;
    p.Frequence = FrequenceChoisie();
    p.Heure = FHeure;
    p.Intervalle = IntervalleChoisi();
    p.Format = CBFormat->currentIndex() == 1 ? TypeFormatSpecifiqueSQL::FSSQL_Oracle
                                             : TypeFormatSpecifiqueSQL::FSSQL_MySQL;
    p.NomFichier = TPath::NomFichier(chemin);
    // Tests the buttons in turn, with UTF-16 as the remaining case; InitialiserParametres has
    // always checked one of the three.
    p.Encodage = RBUTF8->Checked()    ? TypeEncodageFichier::TEF_Utf8
                 : RBAscii->Checked() ? TypeEncodageFichier::TEF_ANSI
                                      : TypeEncodageFichier::TEF_Unicode;
    // Makes these values the new Parametres and redisplays them. The folder was tested above, so
    // it is not replaced by the base's.
    InitialiserParametres(p);
    return true;
}

// --- the commands

void AfficherExportationAutoSemravel(bool AModeHeberge) {
    const TContexteAdministration& c = ContexteAdministration();
    TNetBase* base = c.Base ? c.Base() : nullptr;
    const TParametresTaches* bloc = BlocTachesExport(base);
    // Without a served base or a tasks block there is nothing to show or to store, and the command
    // ends silently.
    if (!bloc) return;
    TParametresExportAutoSemravel p;
    {
        TFicheExportationAutoSemravel fiche(base, QApplication::activeWindow());
        // Must come before InitialiserParametres, which reads the mode to decide between the
        // hosting number and the folder.
        fiche.ModeHeberge = AModeHeberge;
        fiche.InitialiserParametres(bloc->ExportAutoSemravel());
        // The modal result is not consulted: Parametres is taken whatever the close. After a
        // cancel it holds the settings as loaded, including a folder substituted for a missing
        // one.
        fiche.ShowModal();
        // Copied out before the closing brace destroys the dialog, so that the service call works
        // on values that outlive it.
        p = fiche.Parametres;
    }
    // A validated hosted export already has no folder, but after a cancel Parametres still holds
    // the one loaded from the block. Clearing it here gives the same result in both cases.
    if (AModeHeberge) p.Repertoire.clear();
    // A refusal is ignored: the base keeps its values (a folder outside the places the server
    // writes to is refused there).
    AppelerServiceBaseServie<IServiceParametresTaches>(
        base, AppelantExport(), [&](IServiceParametresTaches& S) {
            S.ModifierParametresExportationSemravel(p.Repertoire, p.Actif, p.Frequence, p.Heure, p.Intervalle,
                                                    p.GestionGroupe);
        });
}

void AfficherExportAutoSQL() {
    const TContexteAdministration& c = ContexteAdministration();
    TNetBase* base = c.Base ? c.Base() : nullptr;
    const TParametresTaches* bloc = BlocTachesExport(base);
    if (!bloc) return;
    TParametresExportAutoSQL p;
    {
        // The same sequence as the marks command: load from the block, show, copy the settings
        // out, and let the dialog be destroyed before the service is called.
        TFicheExportAutoSQL fiche(base, QApplication::activeWindow());
        fiche.InitialiserParametres(bloc->ExportAutoSQL());
        fiche.ShowModal();
        p = fiche.Parametres;
    }
    AppelerServiceBaseServie<IServiceParametresTaches>(
        base, AppelantExport(), [&](IServiceParametresTaches& S) {
            // The folder and the file name travel as separate values, as BtnValiderClick split
            // them.
            S.ModifierParametresExportAutoSQL(p.Repertoire, p.Actif, p.Frequence, p.Heure, p.Intervalle,
                                              p.Format, p.NomFichier, p.Encodage);
        });
}

}  // namespace orv
