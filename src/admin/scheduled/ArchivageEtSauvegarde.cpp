/*
 * Lets an administrator set the automatic backup and the daily archiving of a base, and works out
 * the disk space the archives need. The dialog edits a working copy, FModele, taken from the
 * base's tasks block; the handlers change that copy, and Actualiser shows it again or a handler
 * updates its own text. Nothing is written to the base until the dialog is destroyed, when Envoyer
 * passes the copy to the tasks service. AfficherArchivageEtSauvegarde relies on that order: it
 * replans the tasks and purges old archives only after the dialog has gone. A pointer to the open
 * dialog lets other code have it refreshed.
 */
#include "admin/scheduled/ArchivageEtSauvegarde.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <new>

#include "basefiles/SauvegardeNetBaseOV.h"
#include "exchange/tables/ModeleFichesAuto.h"
#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/OptionsDebug.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/HorlogeParametres.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "persistance/NetBase.h"
#include "platform/EspaceDisque.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

namespace {

constexpr int64_t cKo = 1024;
constexpr int64_t cMo = cKo * 1024;
constexpr int64_t cGo = cMo * 1024;

// The text a facade panel shows: the label that fills it.
QLabel* TexteDuPanneauTaches(TKXbsSkinPanelEdit* APanel) {
    // Gives null when the panel has no label directly inside it. The callers use the result
    // untested, so they must pass panels built by PanneauTextuelTaches.
    return APanel->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

// The panel belongs to AParent, and the label and layout belong to the panel, so Qt frees them all
// with the parent. ANom is read as Latin-1.
TKXbsSkinPanelEdit* PanneauTextuelTaches(QWidget* AParent, const char* ANom, Qt::Alignment AAlignement) {
    auto* panel = new TKXbsSkinPanelEdit(AParent);
    panel->setObjectName(QString::fromLatin1(ANom));
    auto* texte = new QLabel(panel);
    texte->setAlignment(AAlignement | Qt::AlignVCenter);
    auto* disposition = new QHBoxLayout(panel);
    disposition->setContentsMargins(3, 0, 3, 0);
    disposition->addWidget(texte);
    return panel;
}

bool ModeExclusifTaches() {
    // No exclusive mode where the program registered none.
    const Ref<IConsultationEtatModeExclusif> etat = ExtensionEnregistree<IConsultationEtatModeExclusif>();
    return etat && etat->GetModeExclusif();
}

// The base's tasks block; nil without a base.
TParametresTaches* BlocTachesDe(TNetBase* ABase) {
    // A dynamic_cast of a null pointer gives null, so a base whose BaseXi is missing or of another
    // type ends up as nil too, just like no base at all.
    auto* xi = ABase ? dynamic_cast<TBaseXiOV*>(ABase->BaseXi()) : nullptr;
    return xi ? xi->Objet<TParametresTaches>() : nullptr;
}

// The dialog shown now; nil without one.
TFicheArchivageEtSauvegarde*& FicheOuverte() {
    // Returned by reference so that the dialog's constructor and destructor can write it. It holds
    // one dialog: a second one built while the first is open would take its place.
    static TFicheArchivageEtSauvegarde* fiche = nullptr;
    return fiche;
}

}  // namespace

// The search starts at 1 because position 0 is also the answer for a frequency that is not in the
// table. A caller therefore cannot tell an unknown value from the first entry.
int PositionFrequenceSauvegarde(uint32_t AFrequence) {
    for (size_t i = 1; i < cFrequencesSauvegarde.size(); ++i)
        if (cFrequencesSauvegarde[i] == AFrequence) return int(i);
    return 0;
}

QString TexteFrequenceSauvegarde(int APosition, bool AEnMinutes) {
    // An out-of-range position is brought back to the nearest end, so -1 reads entry 0 and 9 reads
    // entry 5. The table must keep at least six entries for this to stay within bounds.
    const uint32_t f = cFrequencesSauvegarde[size_t(std::clamp(APosition, 0, 5))];
    const QString unite = AEnMinutes ? u"Min"_qs : u"heures"_qs;
    if (f == 1) return AEnMinutes ? u"Toutes les Min"_qs : u"Toutes les heures"_qs;
    return u"Toutes les %1 %2"_qs.arg(f).arg(unite);
}

// The division drops the remainder and the comparisons are strict. 1536 gives "1 Ko", while
// exactly 1024 is not above cKo and gives "1024 octets". The text is for display; comparisons must
// use the byte counts.
QString TexteTailleOctets(int64_t AOctets) {
    if (AOctets > cGo) return u"%1 Go"_qs.arg(AOctets / cGo);
    if (AOctets > cMo) return u"%1 Mo"_qs.arg(AOctets / cMo);
    if (AOctets > cKo) return u"%1 Ko"_qs.arg(AOctets / cKo);
    return u"%1 octets"_qs.arg(AOctets);
}

// Adds up the files that share the base's name, whatever their last extension. The pattern alone
// would let too much through: for a base named client, "client.log" counts, but "client.2.log"
// also matches "client.*" and is dropped because its name without the last extension is
// "client.2". A negative size counts as 0, so it cannot reduce the total.
int64_t TailleFichiersDeLaBase(const QString& ACheminBase) {
    if (ACheminBase.isEmpty()) return 0;
    const QString dossier = TPath::Dossier(ACheminBase);
    const QString nom = TPath::NomSansDerniereExtension(TPath::NomFichier(ACheminBase));
    int64_t total = 0;
    for (const QString& f : TDirectory::GetFiles(dossier, nom + u".*"_qs, true))
        if (TPath::NomSansDerniereExtension(f).compare(nom, Qt::CaseInsensitive) == 0)
            total += std::max<int64_t>(TFile::GetSize(TPath::Make(dossier, f)), 0);
    return total;
}

// --- the model

void TModeleArchivageEtSauvegarde::ChoisirFrequence(int APosition, TDateTime AMaintenant, bool AEnMinutes) {
    // A position outside the table changes nothing, neither the frequency nor the next date.
    if (APosition < 0 || APosition >= int(cFrequencesSauvegarde.size())) return;
    const uint32_t f = cFrequencesSauvegarde[size_t(APosition)];
    Sauvegarde.FrequenceSauvegarde = f;
    if (AEnMinutes) {
        // Dates count in days, so f minutes are f / 1440. In this mode the next backup is always
        // set again from now, even if it was due sooner.
        Sauvegarde.SetDateProchaineSauvegarde(AMaintenant + double(f) / (24.0 * 60.0));
        return;
    }
    const TDateTime periode = double(f) / 24.0;
    // In hours the next backup is only ever brought closer. With a frequency of 6 the period is
    // 0.25 day: a backup due in 10 hours moves to 6 hours from now, while one due in 2 hours
    // stays, so changing the frequency does not put off a backup that is nearly due.
    if (Sauvegarde.DateProchaineSauvegarde - AMaintenant > periode)
        Sauvegarde.SetDateProchaineSauvegarde(AMaintenant + periode);
}

void TModeleArchivageEtSauvegarde::ChoisirHeureArchivage(TDateTime AHeure) {
    // Only the fraction of the day is kept, and the next archiving keeps its day and takes the new
    // time. A date of 45000.75 with a time of 0.5 becomes 45000.5.
    const TDateTime heure = AHeure - std::floor(AHeure);
    Archivage.HeureArchivage = heure;
    Archivage.SetDateProchainArchivage(std::floor(Archivage.DateProchainArchivage) + heure);
}

// Spaces are removed first, so "1 20" reads as 120. Text that is not a number, empty text
// included, falls back on the current count, which then goes through the same range check. On
// refusal the count stays as it was and AMessage gives the accepted range; on success AMessage is
// emptied.
bool TModeleArchivageEtSauvegarde::SaisirNombreArchives(const QString& ATexte, QString& AMessage) {
    QString texte = ATexte;
    texte.remove(u' ');
    bool lu = false;
    const qlonglong valeur = texte.toLongLong(&lu);
    const qlonglong n = lu ? valeur : qlonglong(Archivage.NombreArchives);
    if (n <= 0 || n > qlonglong(cNombreArchivesMax)) {
        AMessage =
            LoadResString(ArchivageEtSauvegarde_RS_ValeurInvalide) + u" 1 et %1."_qs.arg(cNombreArchivesMax);
        return false;
    }
    Archivage.NombreArchives = uint32_t(n);
    AMessage.clear();
    return true;
}

// True only when a server profile is named, that profile still exists in the users' base, and the
// service is installed. A callback left unset in the context counts as a no, and so does a missing
// users' base.
bool ServicePourPlanningEnService(const TContexteAdministration& AContexte) {
    const uint32_t ident =
        AContexte.IdentProfilServeurEnService ? AContexte.IdentProfilServeurEnService() : 0;
    TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs();
    return ident != 0 && utilisateurs && utilisateurs->ProfilsServeur()->NumeroParIdent(ident) != 0 &&
           AContexte.ServiceInstalle && AContexte.ServiceInstalle();
}

// Stores the trimmed folder in the backup settings for tag 1 and in the archive settings for any
// other tag. Both tests come before the assignment, so a refusal leaves the old folder in place
// and explains itself in AMessage. An unset callback skips its test.
bool TModeleArchivageEtSauvegarde::ChoisirRepertoire(
    int ATag, const QString& AChoisi, bool AServicePlanning,
    const std::function<bool(const QString&)>& ASurLecteurReseau, QString& AMessage) {
    const QString choisi = AChoisi.trimmed();
    // A network drive is refused only when the planning service is to do the work; without the
    // service the same folder passes this test.
    if (AServicePlanning && ASurLecteurReseau && ASurLecteurReseau(choisi)) {
        AMessage = LoadResString(ArchivageEtSauvegarde_RS_ServiceReseau);
        return false;
    }
    // Checked when chosen rather than dropped by the service when the dialog closes.
    if (Autorise && !Autorise(choisi)) {
        AMessage = Format(LoadResString(ArchivageEtSauvegarde_RS_RepertoireRefuse), {choisi});
        return false;
    }
    AMessage.clear();
    (ATag == 1 ? Sauvegarde.RepertoireSauvegarde : Archivage.RepertoireArchivage) = choisi;
    return true;
}

QString TModeleArchivageEtSauvegarde::MessageEspaceArchives(int64_t ATailleBase, const QString& ARepertoire,
                                                            int64_t ALibre) const {
    const uint32_t n = Archivage.NombreArchives;
    // The need is the base's present size times the number of archives kept, and the verdict below
    // compares exact bytes, not the rounded texts. For 300 Mo and 5 archives the need is 1500 Mo,
    // shown as "1 Go"; free space exactly equal to the need counts as enough.
    const int64_t necessaire = ATailleBase * int64_t(n);
    QStringList lignes{
        LoadResString(ArchivageEtSauvegarde_RS_TailleBase) + u' ' + TexteTailleOctets(ATailleBase),
        LoadResString(ArchivageEtSauvegarde_RS_EspaceNecessaire) + u' ' + QString::number(n) + u' ' +
            (n <= 1 ? u"base :"_qs : u"bases :"_qs) + u' ' + TexteTailleOctets(necessaire)};
    // No folder has no free space to tell: saying "0 octets" of nothing would mislead.
    if (ARepertoire.trimmed().isEmpty())
        lignes << LoadResString(ArchivageEtSauvegarde_RS_AucunRepertoire)
               << LoadResString(ArchivageEtSauvegarde_RS_ChoisirRepertoire);
    else
        lignes << LoadResString(ArchivageEtSauvegarde_RS_EspaceDisponible) + u' ' + ARepertoire + u" : "_qs +
                      TexteTailleOctets(ALibre)
               << LoadResString(necessaire > ALibre ? ArchivageEtSauvegarde_RS_TropPeuDePlace
                                                    : ArchivageEtSauvegarde_RS_AssezDePlace);
    return lignes.join(u"\r\n"_qs);
}

void TModeleArchivageEtSauvegarde::Envoyer(TNetBase* ABase, const TypeAppelant& AAppelant) const {
    // Each call on its own: a refused backup folder leaves the archive's settings to go.
    AppelerServiceBaseServie<IServiceParametresTaches>(
        ABase, AAppelant, [this](IServiceParametresTaches& AService) {
            // The next date goes with the other settings, so whatever the working copy holds
            // replaces the base's. This is why SuivreEcheances has to keep that date up to date
            // while the dialog is open.
            AService.ModifierParametresSauvegardeServeur(
                Sauvegarde.SauvegardeActive, Sauvegarde.FrequenceSauvegarde, Sauvegarde.RepertoireSauvegarde,
                Sauvegarde.DateProchaineSauvegarde);
        });
    AppelerServiceBaseServie<IServiceParametresTaches>(
        ABase, AAppelant, [this](IServiceParametresTaches& AService) {
            AService.ModifierParametresArchivageServeur(
                Archivage.ArchivageActif, Archivage.HeureArchivage, Archivage.NombreArchives,
                Archivage.RepertoireArchivage, Archivage.DateProchainArchivage, Archivage.AvecFichierExterne);
        });
}

// --- the dialog

TFicheArchivageEtSauvegarde::TFicheArchivageEtSauvegarde(TNetBase* ABase, QWidget* AOwner)
    : TKXSkinFormArrondie(AOwner), FBase(ABase) {
    setObjectName(u"FicheArchivageEtSauvegarde"_qs);
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    SetClientWidth(470);
    SetClientHeight(380);
    // Without a tasks block the dialog still opens, on a default-built model. The two dates seen
    // here are the reference SuivreEcheances later uses to notice that the base's dates have
    // moved.
    if (const TParametresTaches* bloc = BlocTachesDe(FBase)) {
        FModele = TModeleArchivageEtSauvegarde(bloc->SauvegardeServeur(), bloc->ArchivageServeur());
        FEcheanceSauvegardeVue = bloc->SauvegardeServeur().DateProchaineSauvegarde;
        FEcheanceArchivageVue = bloc->ArchivageServeur().DateProchainArchivage;
    }
    FModele.Autorise = [this](const QString& ADossier) {
        // The block is looked up at each call rather than kept. An empty result from
        // RepertoireSauvegardeConfine means the folder is refused; without a block there is
        // nothing to check against, and the folder is accepted.
        TParametresTaches* taches = BlocTachesDe(FBase);
        return !taches || !RepertoireSauvegardeConfine(*taches, ADossier).isEmpty();
    };
    QWidget* client = Client();
    const auto nommer = [](QWidget* AControle, const char* ANom, QRect AGeometrie) {
        AControle->setObjectName(QString::fromLatin1(ANom));
        AControle->setGeometry(AGeometrie);
    };

    CheckBoxActiverSauvegarde = new TKXSkinCheckBoxGroupBox(client);
    nommer(CheckBoxActiverSauvegarde, "CheckBoxActiverSauvegarde", {10, 8, 450, 100});
    LabelFrequenceSauvegarde = new QLabel(CheckBoxActiverSauvegarde);
    nommer(LabelFrequenceSauvegarde, "LabelFrequenceSauvegarde", {12, 28, 170, 20});
    ComboBoxFrequenceSauvegardes = new TKXbsSkinComboBox(CheckBoxActiverSauvegarde);
    nommer(ComboBoxFrequenceSauvegardes, "ComboBoxFrequenceSauvegardes", {190, 26, 170, 22});
    LabelRepertoireDestinationSauv = new QLabel(CheckBoxActiverSauvegarde);
    nommer(LabelRepertoireDestinationSauv, "LabelRepertoireDestinationSauv", {12, 58, 170, 20});
    LabelCheminRepertoireSauv = new TKXbsSkinEdit(CheckBoxActiverSauvegarde);
    nommer(LabelCheminRepertoireSauv, "LabelCheminRepertoireSauv", {12, 76, 340, 21});
    BtnParcourir = new TKXbsSkinButton(CheckBoxActiverSauvegarde);
    nommer(BtnParcourir, "BtnParcourir", {360, 74, 80, 24});

    CheckBoxActiverArchivage = new TKXSkinCheckBoxGroupBox(client);
    nommer(CheckBoxActiverArchivage, "CheckBoxActiverArchivage", {10, 118, 450, 160});
    LabelHeureArchivage = new QLabel(CheckBoxActiverArchivage);
    nommer(LabelHeureArchivage, "LabelHeureArchivage", {12, 28, 200, 20});
    PanelHoraireArchivage =
        PanneauTextuelTaches(CheckBoxActiverArchivage, "PanelHoraireArchivage", Qt::AlignLeft);
    PanelHoraireArchivage->setGeometry(220, 26, 60, 21);
    LabelNbArchivesConservees = new QLabel(CheckBoxActiverArchivage);
    nommer(LabelNbArchivesConservees, "LabelNbArchivesConservees", {12, 56, 200, 20});
    PanelNbArchivesConservees =
        PanneauTextuelTaches(CheckBoxActiverArchivage, "PanelNbArchivesConservees", Qt::AlignRight);
    PanelNbArchivesConservees->setGeometry(220, 54, 60, 21);
    LabelRepertoireDestinationArch = new QLabel(CheckBoxActiverArchivage);
    nommer(LabelRepertoireDestinationArch, "LabelRepertoireDestinationArch", {12, 84, 200, 20});
    LabelCheminRepertoireArch = new TKXbsSkinEdit(CheckBoxActiverArchivage);
    nommer(LabelCheminRepertoireArch, "LabelCheminRepertoireArch", {12, 102, 340, 21});
    BtnParcourirBis = new TKXbsSkinButton(CheckBoxActiverArchivage);
    nommer(BtnParcourirBis, "BtnParcourirBis", {360, 100, 80, 24});
    CBAvecFichierExterne = new TKXSkinCheckBox(CheckBoxActiverArchivage);
    nommer(CBAvecFichierExterne, "CBAvecFichierExterne", {12, 132, 430, 20});

    LabelModificationImpossible = new QLabel(client);
    nommer(LabelModificationImpossible, "LabelModificationImpossible", {10, 284, 450, 34});
    LabelModificationImpossible->setWordWrap(true);
    LabelModificationImpossible->hide();
    BtnDefaut = new TKXbsSkinButton(client);
    nommer(BtnDefaut, "BtnDefaut", {10, 340, 200, 26});
    OkButton = new TKXbsSkinButton(client);
    nommer(OkButton, "OkButton", {380, 340, 80, 26});
    // One button serves as both default and cancel, since there is no way to abandon changes:
    // closing sends the working copy either way.
    OkButton->SetDefault(true);
    OkButton->Cancel = true;

    // The paths can be read and copied but not typed, so a folder picked by the user goes through
    // ChoisirRepertoire.
    for (QLineEdit* e : {static_cast<QLineEdit*>(LabelCheminRepertoireSauv),
                         static_cast<QLineEdit*>(LabelCheminRepertoireArch)})
        e->setReadOnly(true);

    // Texts.
    OkButton->SetCaption(u"Fermer"_qs);
    SetCaption(u' ' + LoadResString(ArchivageEtSauvegarde_RS_Caption));
    CheckBoxActiverSauvegarde->SetCaption(u"Activer la sauvegarde automatique"_qs);
    LabelFrequenceSauvegarde->setText(u"Fréquence des sauvegardes :"_qs);
    LabelRepertoireDestinationSauv->setText(u"Répertoire de destination :"_qs);
    BtnParcourir->SetCaption(u"Parcourir"_qs);
    RemplirComboBoxFrequenceSauvegardes();
    CheckBoxActiverArchivage->SetCaption(u"Activer l'archivage de la base"_qs);
    LabelHeureArchivage->setText(u"Archivage chaque jour à :"_qs);
    LabelNbArchivesConservees->setText(u"Nombre d'archives conservées :"_qs);
    LabelRepertoireDestinationArch->setText(u"Répertoire de destination :"_qs);
    BtnParcourirBis->SetCaption(u"Parcourir"_qs);
    CBAvecFichierExterne->SetCaption(
        u"Archiver les fichiers liés à la base (courriers, document joints ...)"_qs);
    LabelModificationImpossible->setText(
        u"Modification impossible ! Un utilisateur est passé en mode \"Usage Exclusif\"."_qs);
    BtnDefaut->SetCaption(u"Réinitialiser les paramètres"_qs);

    // Handlers.
    QObject::connect(ComboBoxFrequenceSauvegardes, QOverload<int>::of(&QComboBox::activated), this,
                     [this](int) { ComboBoxFrequenceChange(); });
    // The number tells the shared handler which group was clicked: 1 for the backup, 2 for the
    // archiving. The browse buttons below use the same numbers.
    CheckBoxActiverSauvegarde->SetOnCBClick([this](QObject*) { CheckBoxActiverSauvegardeClick(1); });
    CheckBoxActiverArchivage->SetOnCBClick([this](QObject*) { CheckBoxActiverSauvegardeClick(2); });
    CBAvecFichierExterne->OnClick = [this](QObject*) { CBAvecFichierExterneClick(); };
    BtnParcourir->OnClick = [this] { BtnParcourirClick(1); };
    BtnParcourirBis->OnClick = [this] { BtnParcourirClick(2); };
    BtnDefaut->OnClick = [this] { BtnDefautClick(); };
    OkButton->OnClick = [this] { OkButtonClick(); };
    // The two panels act as clickable fields through eventFilter, which recognises them by
    // pointer.
    for (TKXbsSkinPanelEdit* p : {PanelHoraireArchivage, PanelNbArchivesConservees})
        p->installEventFilter(this);

    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
    // Needs all the controls to exist, as it writes to nearly every one. The dialog is made known
    // as the open one only afterwards, so a refresh from elsewhere cannot reach it half built.
    Actualiser();
    FicheOuverte() = this;
}

TFicheArchivageEtSauvegarde::~TFicheArchivageEtSauvegarde() {
    // Done first, so that a refresh set off while the settings are being sent no longer finds this
    // dialog. The pointer is left alone if another dialog has taken it over.
    if (FicheOuverte() == this) FicheOuverte() = nullptr;
    // Whatever the close, the working copy goes to the base through its service.
    const TContexteAdministration& c = ContexteAdministration();
    // FBase must still be alive here, so the base has to outlast the dialog. When the context
    // names no caller, one with identifier 0 and AutoriseConsult is used.
    FModele.Envoyer(FBase, c.Appelant ? c.Appelant() : TypeAppelant(0, AutoriseConsult));
}

// Turns a left-button release on one of the two panels into a click and consumes it. The enabled
// test keeps a greyed panel from opening its entry; other events go on to the parent class.
bool TFicheArchivageEtSauvegarde::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (AEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        if (AObjet == PanelHoraireArchivage && PanelHoraireArchivage->isEnabled()) {
            PanelHoraireArchivageClick();
            return true;
        }
        if (AObjet == PanelNbArchivesConservees && PanelNbArchivesConservees->isEnabled()) {
            PanelNbArchivesConserveesClick();
            return true;
        }
    }
    return TKXSkinFormArrondie::eventFilter(AObjet, AEvent);
}

QString TFicheArchivageEtSauvegarde::CheminBase() const {
    return FBase ? FBase->GetCheminFichier() : QString();
}

void TFicheArchivageEtSauvegarde::RemplirComboBoxFrequenceSauvegardes() {
    ComboBoxFrequenceSauvegardes->ViderListe();
    // Items are added in table order, so an item's index is also its position in
    // cFrequencesSauvegarde. ComboBoxFrequenceChange and Actualiser depend on that match; sorting
    // or skipping items would select the wrong frequency.
    for (int i = 0; i < int(cFrequencesSauvegarde.size()); ++i)
        ComboBoxFrequenceSauvegardes->addItem(TexteFrequenceSauvegarde(i, OptionsDebug.SauvegardeEnMinutes));
}

void TFicheArchivageEtSauvegarde::SuivreEcheances() {
    const TParametresTaches* bloc = BlocTachesDe(FBase);
    if (!bloc) return;
    const TDateTime sauvegarde = bloc->SauvegardeServeur().DateProchaineSauvegarde;
    const TDateTime archivage = bloc->ArchivageServeur().DateProchainArchivage;
    // A date is taken from the base only if it changed there since the last look; otherwise the
    // working copy keeps its own, possibly moved by the user. Say 45000.5 was seen and the user's
    // choice gave 45000.25: the base still says 45000.5, so 45000.25 stays. If the base then moves
    // to 45001, the copy takes 45001.
    if (sauvegarde != FEcheanceSauvegardeVue) FModele.Sauvegarde.SetDateProchaineSauvegarde(sauvegarde);
    if (archivage != FEcheanceArchivageVue) FModele.Archivage.SetDateProchainArchivage(archivage);
    FEcheanceSauvegardeVue = sauvegarde;
    FEcheanceArchivageVue = archivage;
}

void TFicheArchivageEtSauvegarde::Actualiser() {
    SuivreEcheances();
    // While this is set, the check box handlers return at once. Without it, a click raised by
    // writing a control could change the model and call this method again from within itself.
    FAffichage = true;
    const bool exclusif = ModeExclusifTaches();
    const TypeParametresSauvegarde& s = FModele.Sauvegarde;
    const TypeParametresArchivage& a = FModele.Archivage;
    LabelModificationImpossible->setVisible(exclusif);
    BtnDefaut->setVisible(true);
    CheckBoxActiverSauvegarde->setEnabled(!exclusif);
    CheckBoxActiverArchivage->setEnabled(!exclusif);
    CheckBoxActiverSauvegarde->CheckBox()->SetCheckedSansClic(s.SauvegardeActive);
    CheckBoxActiverArchivage->CheckBox()->SetCheckedSansClic(a.ArchivageActif);
    // A stored frequency missing from the table shows as the first item, but the model keeps its
    // value: the combo box is connected to activated, which Qt emits for a user's choice and not
    // for setCurrentIndex.
    ComboBoxFrequenceSauvegardes->setCurrentIndex(PositionFrequenceSauvegarde(s.FrequenceSauvegarde));
    LabelCheminRepertoireSauv->setText(s.RepertoireSauvegarde);
    TexteDuPanneauTaches(PanelHoraireArchivage)->setText(FormatDateTime(u"hh:nn", a.HeureArchivage));
    TexteDuPanneauTaches(PanelNbArchivesConservees)->setText(QString::number(a.NombreArchives));
    LabelCheminRepertoireArch->setText(a.RepertoireArchivage);
    CBAvecFichierExterne->SetCheckedSansClic(a.AvecFichierExterne);
    const bool sauvegarde = s.SauvegardeActive && !exclusif;
    ComboBoxFrequenceSauvegardes->setEnabled(sauvegarde);
    BtnParcourir->setEnabled(sauvegarde);
    // The controls of a group follow both its own check box and the exclusive mode, so switching
    // archiving off greys its fields while the box itself can still be ticked again.
    const bool archivage = a.ArchivageActif && !exclusif;
    for (QWidget* w :
         {static_cast<QWidget*>(PanelHoraireArchivage), static_cast<QWidget*>(PanelNbArchivesConservees),
          static_cast<QWidget*>(BtnParcourirBis), static_cast<QWidget*>(CBAvecFichierExterne)})
        w->setEnabled(archivage);
    // The label's colour is set by hand so that the text of these panels looks enabled or disabled
    // along with them.
    for (TKXbsSkinPanelEdit* p : {PanelHoraireArchivage, PanelNbArchivesConservees}) {
        QPalette palette = TexteDuPanneauTaches(p)->palette();
        palette.setColor(QPalette::WindowText, archivage ? Qt::black : Qt::gray);
        TexteDuPanneauTaches(p)->setPalette(palette);
    }
    FAffichage = false;
}

void TFicheArchivageEtSauvegarde::ComboBoxFrequenceChange() {
    const int position = ComboBoxFrequenceSauvegardes->currentIndex();
    if (position < 0) return;
    FModele.ChoisirFrequence(position, MaintenantParametres(), OptionsDebug.SauvegardeEnMinutes);
}

void TFicheArchivageEtSauvegarde::CheckBoxActiverSauvegardeClick(int ATag) {
    if (FAffichage) return;
    if (ATag == 1) FModele.Sauvegarde.SauvegardeActive = CheckBoxActiverSauvegarde->CBChecked();
    if (ATag == 2) FModele.Archivage.ArchivageActif = CheckBoxActiverArchivage->CBChecked();
    // Redisplayed at once because the tick decides which of the group's controls are enabled.
    Actualiser();
}

void TFicheArchivageEtSauvegarde::CBAvecFichierExterneClick() {
    if (FAffichage) return;
    FModele.Archivage.AvecFichierExterne = CBAvecFichierExterne->Checked();
    Actualiser();
}

void TFicheArchivageEtSauvegarde::BtnParcourirClick(int ATag) {
    // Deals first with an entry still open in one of the panels; a true result drops the click.
    if (TerminerSaisieEnCours(false)) return;
    const QString base = CheminBase();
    QString p = ATag == 1 ? FModele.Sauvegarde.RepertoireSauvegarde : FModele.Archivage.RepertoireArchivage;
    if (p.isEmpty() && !base.isEmpty()) p = TPath::Dossier(base);
    // The folder dialog needs an existing place to start from. A missing folder is created, and if
    // that fails a folder beside the base is used: for client.xi and tag 1, "Sauvegardes_client"
    // in the base's folder. This happens before the user confirms, so a created folder remains
    // even after a cancel.
    if (!p.isEmpty() && !TDirectory::Exists(p) && !TDirectory::CreateDirectory(p) && !base.isEmpty()) {
        p = TPath::Make(TPath::Dossier(base), (ATag == 1 ? u"Sauvegardes_"_qs : u"Archives_"_qs) +
                                                  TPath::NomSansDerniereExtension(TPath::NomFichier(base)));
        TDirectory::CreateDirectory(p);
    }
    if (!TKXDialogueFichiers::ChoisirRepertoire(
            p, ATag == 1 ? u"Sauvegarder dans :"_qs : u"Archiver dans :"_qs, u"Valider"_qs, this) ||
        p.isEmpty())
        return;
    // The chosen folder is taken as is: the tasks service refuses, when the dialog sends it,
    // a folder outside the data folder, the base's folder and the backup roots, and the
    // timers confine what they write the same way.
    const TContexteAdministration& c = ContexteAdministration();
    QString message;
    if (!FModele.ChoisirRepertoire(ATag, p, ServicePourPlanningEnService(c), c.SurLecteurReseau, message)) {
        SignalerChoixRefuse(LoadResString(ATag == 1 ? IdSauvegarde : IdArchivage),
                            LoadResString(ArchivageEtSauvegarde_RS_TitreRefus), message);
        return;
    }
    Actualiser();
}

void TFicheArchivageEtSauvegarde::PanelHoraireArchivageClick() {
    TypeToucheDeValidation fin = tvAucune;
    TDateTime heure = FModele.Archivage.HeureArchivage;
    QString texte;
    if (!SaisirHeureDansControle(PanelHoraireArchivage, u':', true, true, ValidationParEntree, fin, heure,
                                 texte))
        return;
    // The model takes the time and moves the next archiving with it. The panel is then given the
    // text of the entry directly, without a full refresh.
    FModele.ChoisirHeureArchivage(heure);
    TexteDuPanneauTaches(PanelHoraireArchivage)->setText(texte);
}

void TFicheArchivageEtSauvegarde::PanelNbArchivesConserveesClick() {
    const int64_t taille = TailleFichiersDeLaBase(CheminBase());
    TypeToucheDeValidation fin = tvAucune;
    QString texte = QString::number(FModele.Archivage.NombreArchives);
    // Giving up the entry does not end the method: the space report still appears, for the count
    // already set. Only an invalid count stops here, after its error message.
    if (SaisirTexteDansControle(PanelNbArchivesConservees, 3, true, false, ValidationParEntreeOuTabulation,
                                fin, texte)) {
        QString message;
        if (!FModele.SaisirNombreArchives(texte, message)) {
            MessageSimple(true, message, QString(), MS_Erreur, MS_BoutonsOK);
            return;
        }
        TexteDuPanneauTaches(PanelNbArchivesConservees)
            ->setText(QString::number(FModele.Archivage.NombreArchives));
    }
    // The folder is read from the field on display, which Actualiser fills from the model. Free
    // space is measured after the entry, so the report uses the count just accepted.
    const QString dossier = LabelCheminRepertoireArch->text();
    const int64_t libre = platform::EspaceDisqueLibre(dossier);
    MessageSimple(true, FModele.MessageEspaceArchives(taille, dossier, libre),
                  LoadResString(ArchivageEtSauvegarde_RS_TitreArchivage), MS_Information, MS_BoutonsOK);
}

void TFicheArchivageEtSauvegarde::BtnDefautClick() {
    if (TerminerSaisieEnCours(false)) return;
    // The defaults are worked out on a block of their own: like every other change here,
    // they reach the base only through the service when the dialog goes.
    TParametresTaches defauts;
    defauts.InitialiserSauvegardeEtArchivage(CheminBase());
    FModele = TModeleArchivageEtSauvegarde(defauts.SauvegardeServeur(), defauts.ArchivageServeur());
    // The dates last seen are not touched by the reset, so this refresh keeps the default dates
    // unless the base's own dates have moved in the meantime.
    Actualiser();
}

void TFicheArchivageEtSauvegarde::OkButtonClick() {
    if (TerminerSaisieEnCours(false)) return;
    // Rejecting discards nothing here, because the destructor sends the working copy whatever the
    // result code.
    reject();
}

void AfficherArchivageEtSauvegarde() {
    const TContexteAdministration& c = ContexteAdministration();
    {
        // The inner block matters: the dialog's destructor sends the settings, so it must run
        // before the replanning and the purge below, which would otherwise work from the old ones.
        TFicheArchivageEtSauvegarde fiche(c.Base ? c.Base() : nullptr, QApplication::activeWindow());
        fiche.ShowModal();
    }
    if (c.ReplanifierSauvegardeEtArchivage) c.ReplanifierSauvegardeEtArchivage();
    PurgerAnciennesArchives(c.Base ? c.Base() : nullptr);
}

// Works from the settings held in the base, not from a dialog's working copy. Without a tasks
// block it does nothing.
void PurgerAnciennesArchives(TNetBase* ABase) {
    TParametresTaches* bloc = BlocTachesDe(ABase);
    if (!bloc) return;
    const TypeParametresArchivage& a = bloc->ArchivageServeur();
    // A count of 0 is no setting the dialog gives: it would remove every archive.
    if (a.NombreArchives == 0) return;
    // The stored folder is confined again just before deletion. An empty result means it was
    // refused, and a refused or missing folder is left alone, with nothing purged.
    const QString dossier = RepertoireSauvegardeConfine(*bloc, a.RepertoireArchivage.trimmed());
    if (dossier.isEmpty() || !TDirectory::Exists(dossier)) return;
    PurgerArchives(dossier, a.NombreArchives);
}

void ActualiserFicheArchivageOuverte() {
    // Does nothing when no dialog is open, so it can be called after any change to the tasks. It
    // is how new dates in the base, or a change of exclusive mode, reach a dialog already on
    // screen.
    if (TFicheArchivageEtSauvegarde* fiche = FicheOuverte()) fiche->Actualiser();
}

}  // namespace orv
