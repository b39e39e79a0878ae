/*
 * Builds two modal boxes, one describing the program and one describing the open base, and picks
 * the logo pictures. The program's kind drives both boxes: it selects the picture, and it decides
 * whether the base's folder is listed. Each constructor prepares the frame, then FormCreate places
 * the children at pixel positions computed by hand, so moving one means checking those below it.
 * The base box first gathers its text from the import reports and the identity card, then stacks
 * the panels by running heights. The Afficher functions at the end open the boxes over the active
 * window.
 */
#include "admin/about/APropos.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "admin/entries/PanelTarquoMessage.h"
#include "admin/frame/ContexteAdministration.h"
#include "admin/scheduled/InformationImportAuto.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "model/planning/RapportsImport.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/CarteIdentite.h"
#include "persistance/NetBase.h"
#include "platform/Shell.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/SkinMemo.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

// Client sizes in pixels. The first box is fixed at 345 by 620; the base box has only a fixed
// width, its height being summed at the end of its FormCreate.
constexpr int cLargeurAPropos = 345;
constexpr int cHauteurAPropos = 620;
constexpr int cLargeurAProposBase = 420;
constexpr int cHauteurMemoAProposBase = 330;
constexpr int cHauteurBoutonsAProposBase = 40;
// The program's kind when no application information says otherwise: the server.
constexpr uint8_t cGenreServeurAPropos = 2;

// Resource names for one kind of program: Accueil is read by NomGraphique, APropos by
// NomGraphiqueAPropos.
struct TLogoGenre {
    const char16_t* Accueil;
    const char16_t* APropos;
};
// Indexed by the program's kind, so the order of the rows matters. Kind 3 has a row with empty
// names to keep kinds 4 to 6 at their places; removing it would shift their pictures.
constexpr TLogoGenre cLogosParGenre[] = {
    {u"AccueilOVMonoposte", u"APropos_OVMonoposte"},
    {u"AccueilOVClient", u"APropos_OVClient"},
    {u"AccueilOVServeur", u"APropos_OVServeur"},
    {u"", u""},
    {u"AccueilOVNet", u"APropos_OVNet"},
    {u"AccueilOVControleur", u"APropos_OVControleur"},
    {u"AccueilOVServiceWeb", u"APropos_OVServiceWeb"},
};

// The top bit of the kind is masked off before the lookup: 0x82 gives row 2, the server's. A kind
// of 7 or more has no row and gives null, which both name functions turn into an empty name.
const TLogoGenre* LogoDuGenre(uint8_t AGenre) {
    const size_t n = AGenre & 0x7F;
    return n < std::size(cLogosParGenre) ? &cLogosParGenre[n] : nullptr;
}

uint8_t GenreProgrammeAPropos() {
    const Ref<IInformationApplication> info = InformationApplication();
    return info ? info->GenreApplication() : cGenreServeurAPropos;
}

// Height of the screen holding the active window, or of the primary screen when no window is
// active. Without a screen it is 0, which NomGraphique treats as the smallest size.
int HauteurEcranAPropos() {
    const QWidget* fenetre = QApplication::activeWindow();
    const QScreen* ecran =
        fenetre && fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    return ecran ? ecran->geometry().height() : 0;
}

// The version with four numbers, joined by ".".
QString VersionQuatreNumeros(const TypeVersion& AVersion) {
    // Brings the version to four numbers whatever it was given with.
    const TypeVersion v(AVersion, 4);
    QStringList numeros;
    // The numbers are stored as char, which may be signed: without the cast to uint8_t, a number
    // of 200 would be written -56.
    for (const char n : v.Numeros) numeros << QString::number(uint8_t(n));
    return numeros.join(u'.');
}

// The boxes' frame: a close button, nothing else in the band, the skin applied.
void PreparerBoiteAPropos(TKXSkinFormArrondie& ABoite, const char* ANom) {
    // Called from the constructors before FormCreate, so the skin is applied here to the frame
    // while it has no content yet.
    ABoite.setObjectName(QString::fromLatin1(ANom));
    ABoite.SetConfiguration(false);
    ABoite.SetAide(false);
    ABoite.SetFermer(true);
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(&ABoite, 0);
}

// Word wrap is on by default here; a caller that sizes the label to its text has to turn it off
// first, as the links do.
QLabel* LabelAPropos(QWidget* AParent, const char* ANom, bool AGras = false) {
    auto* label = new QLabel(AParent);
    label->setObjectName(QString::fromLatin1(ANom));
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    police.setBold(AGras);
    label->setFont(police);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// --- pictures ---

TGestionLogo::TGestionLogo() = default;
TGestionLogo::~TGestionLogo() = default;

// Name of the welcome picture, with a suffix for the smallest listed height that holds the screen:
// 768 gives _768x1229, 900 gives _1024x1639, and 1440 gets no suffix, so the plain name serves
// above 1200. An unknown kind, or one with an empty name, gives an empty string.
QString TGestionLogo::NomGraphique(uint8_t AGenre, int AHauteurEcran) {
    const TLogoGenre* logo = LogoDuGenre(AGenre);
    if (!logo) return {};
    QString nom = QString::fromUtf16(logo->Accueil);
    // Only the stand-alone and client pictures come in sizes of screen.
    if (!nom.isEmpty() && AGenre < 2) {
        if (AHauteurEcran <= 768)
            nom += u"_768x1229";
        else if (AHauteurEcran <= 1024)
            nom += u"_1024x1639";
        else if (AHauteurEcran <= 1200)
            nom += u"_1200x1920";
    }
    return nom;
}

QString TGestionLogo::NomGraphiqueAPropos(uint8_t AGenre) {
    const TLogoGenre* logo = LogoDuGenre(AGenre);
    return logo ? QString::fromUtf16(logo->APropos) : QString();
}

// Both getters keep their picture in FGraphic, each replacing the one before. The pointer returned
// should therefore not be kept past the next call of either.
TGraphique* TGestionLogo::GetGraphic() {
    FGraphic = ChargerGraphiqueRessource(TClasseGraphique::Png,
                                         NomGraphique(GenreProgrammeAPropos(), HauteurEcranAPropos()));
    return FGraphic.get();
}

TGraphique* TGestionLogo::GetGraphicAPropos() {
    FGraphic = ChargerGraphiqueRessource(TClasseGraphique::Png, NomGraphiqueAPropos(GenreProgrammeAPropos()));
    return FGraphic.get();
}

// French is the default: a distribution country other than ANGLETERRE and ITALIE keeps it.
QString TexteVersionPays() {
    QString langue = LoadResString(EcrPropo_RS_Francaise);
    if (GetPaysDistribution() == ANGLETERRE)
        langue = LoadResString(EcrPropo_RS_Anglaise);
    else if (GetPaysDistribution() == ITALIE)
        langue = LoadResString(EcrPropo_RS_Italienne);
    return LoadResString(EcrPropo_RS_Version) + u' ' + LoadResString(EcrPropo_RS_Reseau) + u' ' + langue;
}

// --- about box ---

TAboutBox::TAboutBox(QWidget* AOwner) : TKXSkinFormArrondie(AOwner), FLogo(std::make_unique<TGestionLogo>()) {
    // FLogo is already built by the initialiser list, which FormCreate relies on to load its
    // picture.
    PreparerBoiteAPropos(*this, "AboutBox");
    FormCreate();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate() {
    SetCaption(LoadResString(EcrPropo_RS_Caption));
    SetClientWidth(cLargeurAPropos);
    SetClientHeight(cHauteurAPropos);
    // The widgets below are created with a parent, which deletes them under Qt's ownership rule;
    // the members only point at them.
    QWidget* c = Client();
    ImageLogo = new QLabel(c);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setAlignment(Qt::AlignCenter);
    ImageLogo->setPixmap(QPixmap::fromImage(FLogo->GetGraphicAPropos()->ImageAffichable()));
    ImageLogo->setGeometry(0, 8, cLargeurAPropos, 300);

    const Ref<IInformationApplication> info = InformationApplication();
    ProductName = LabelAPropos(c, "ProductName", true);
    // Without application information the line stays empty, but the label keeps its place.
    ProductName->setText(info ? info->NomProduit() + u' ' + VersionQuatreNumeros(info->Version())
                              : QString());
    ProductName->setGeometry(15, 320, cLargeurAPropos - 30, 20);
    Version = LabelAPropos(c, "Version");
    Version->setText(TexteVersionPays());
    Version->setGeometry(15, 342, cLargeurAPropos - 30, 20);

    Contact = LabelAPropos(c, "Contact");
    Contact->setText(QStringList{LoadResString(EcrPropo_RS_Contacter), LoadResString(EcrPropo_RS_NomEditeur),
                                 LoadResString(EcrPropo_RS_AdresseEditeur),
                                 LoadResString(EcrPropo_RS_TelephoneEditeur),
                                 LoadResString(EcrPropo_RS_FaxEditeur)}
                         .join(u'\n'));
    // Ends at 480, which leaves 10 pixels before the first link's row at 490. A longer address
    // block would need both link rows moved down.
    Contact->setGeometry(15, 380, cLargeurAPropos - 30, 100);
    // Each link stands 5 pixels right of its label.
    const auto lien = [&](const char* ANomLabel, const QString& ALibelle, const char* ANomLien,
                          const QString& ALien, int AHaut) {
        QLabel* libelle = LabelAPropos(c, ANomLabel);
        // Wrapping goes off before adjustSize so that the width is that of the text on one line.
        // The link is placed from it: a label 60 pixels wide puts its link at 15 + 60 + 5 = 80.
        libelle->setWordWrap(false);
        libelle->setText(ALibelle);
        libelle->adjustSize();
        libelle->move(15, AHaut);
        auto* l = new TLabelCliquable(c);
        l->setObjectName(QString::fromLatin1(ANomLien));
        l->setFont(libelle->font());
        l->setText(ALien);
        l->setStyleSheet(QStringLiteral("color: #0000ff; text-decoration: underline;"));
        l->setCursor(Qt::PointingHandCursor);
        l->adjustSize();
        l->move(15 + libelle->width() + 5, AHaut);
        return l;
    };
    LabelWeb = lien("LabelSiteWeb", LoadResString(EcrPropo_RS_SiteWeb), "LabelWeb",
                    LoadResString(EcrPropo_RS_SiteEditeur), 490);
    LabelWeb->OnClick = [this](QObject*) { LabelWebClick(); };
    LabelEMail = lien("LabelTitreEMail", LoadResString(EcrPropo_RS_EMail), "LabelEMail",
                      LoadResString(EcrPropo_RS_EMailEditeur), 512);
    LabelEMail->OnClick = [this](QObject*) { LabelEMailClick(); };

    OkButton = new TKXbsSkinButton(c);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->SetCaption(LoadResString(EcrPropo_RS_Fermer));
    // Centred: (345 - 75) / 2 puts it at 135. Its top is 584 and its bottom 610, 10 pixels above
    // the box's lower edge.
    OkButton->setGeometry((cLargeurAPropos - 75) / 2, cHauteurAPropos - 36, 75, 26);
    // No click handler is set; the button's effect on the box comes from this result.
    OkButton->ModalResult = mrOk;
    OkButton->SetDefault(true);
}

// Opens the text shown, so the resource string is at once the caption and the target.
void TAboutBox::LabelWebClick() {
    platform::Shell::Open(LabelWeb->text());
}

void TAboutBox::LabelEMailClick() {
    platform::Shell::Open(u"mailto:"_qs + LabelEMail->text());
}

// --- base information box ---

TAProposBase::TAProposBase(TNetBase* ABase, QWidget* AOwner) : TKXSkinFormArrondie(AOwner), FBase(ABase) {
    // ABase may be null: FormCreate tests it and then leaves the card empty.
    PreparerBoiteAPropos(*this, "AProposBase");
    FormCreate();
}

// Builds the card's lines as label, tab, value; the tab is what FormCreate's tab stop aligns. It
// works from its arguments and the application information, not from the box's widgets.
QStringList TAProposBase::LignesCarteIdentite(TNetBase& ABase, TBaseXiOV& ABaseOV, uint8_t AGenreProgramme) {
    const QString chemin = ABase.GetChemin();
    TCarteIdentiteBaseOV carte;
    carte.Remplir(ABaseOV, TPath::NomFichier(CheminSansExtension(chemin)));
    const Ref<IInformationApplication> info = InformationApplication();
    QStringList lignes;
    lignes << QString();
    // LibelleVersion words the version when there is application information; otherwise the four
    // plain numbers are shown.
    lignes << LoadResString(EcrPropoBase_RS_VersionBase) + u'\t' +
                  (info ? info->LibelleVersion(ABase.GetVersionOrigine(), 4, 1)
                        : VersionQuatreNumeros(ABase.GetVersionOrigine()));
    // The base records no date of its own: the file's last write stands for its last change.
    const TDateTime modification =
        chemin.isEmpty() || !TFile::Exists(chemin) ? 0 : TFile::LastWriteTime(chemin);
    // A date of 0 means no path or no file on disk: the label is still written, with an empty
    // value. In the pattern, mm is the month and nn the minutes.
    lignes << LoadResString(EcrPropoBase_RS_DerniereModification) + u'\t' +
                  (modification > 0 ? FormatDateTime(u"dd/mm/yyyy hh:nn", modification) : QString());
    // Only kinds 0 and 2, the stand-alone and server rows of the logo table, show the folder. The
    // top bit is ignored here too, so 0x82 counts as 2.
    if ((AGenreProgramme & 0x7F) == 0 || (AGenreProgramme & 0x7F) == 2)
        // One tab, as the other values: the memo's tab stop is past the widest label, so a
        // second one would push the folder to the next stop, far right.
        lignes << LoadResString(EcrPropoBase_RS_Emplacement) + u'\t' + TPath::Dossier(chemin);
    lignes << QString() << QString() << LoadResString(EcrPropoBase_RS_Recapitulatif);
    // Paired by index with carte.Comptes: a value of 12 at index 1 gives " - 12 enseignants". Keep
    // both in the same order. If cNombreComptes grows without a text added here, the code still
    // compiles but the last entry is a null pointer.
    static const char16_t* const textes[TCarteIdentiteOV::cNombreComptes] = {u" - %s matières",
                                                                             u" - %s enseignants",
                                                                             u" - %s promotions",
                                                                             u" - %s TDs",
                                                                             u" - %s options",
                                                                             u" - %s regroupements",
                                                                             u" - %s salles",
                                                                             u" - %s sites",
                                                                             u" - %s étudiants",
                                                                             u" - %s parents",
                                                                             u" - %s cours",
                                                                             u" - %s modules",
                                                                             u" - %s cursus",
                                                                             u" - %s demandes de réservation",
                                                                             u" - %s ensembles de contenus",
                                                                             u" - %s absences d'étudiants",
                                                                             u" - %s documents joints"};
    for (int i = 0; i < TCarteIdentiteOV::cNombreComptes; ++i)
        lignes << Format(QStringView(textes[i]), {QString::number(carte.Comptes[size_t(i)])});
    return lignes;
}

// One line per import report, newest first. The list is empty when the base has no report table,
// which hides the whole panel in FormCreate.
QStringList TAProposBase::HistoriqueImports(TBaseXiOV& ABaseOV) {
    QStringList lignes;
    auto* rapports = ABaseOV.Objet<TXiRapportDImport>();
    if (!rapports) return lignes;
    std::vector<TypeRapportDImport> liste;
    // Nul makes an absent article come back as a null pointer, which is skipped. The reports are
    // copied, so sorting leaves the table's own order alone.
    for (const uint32_t n : rapports->ListeNumeros())
        if (const TypeRapportDImport* r = rapports->GetPointeurArticle(n, TModeArticleAbsent::Nul))
            liste.push_back(*r);
    // The sort is stable: reports with the same date stay in the order of ListeNumeros.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const auto& a, const auto& b) { return a.Date > b.Date; });
    for (const TypeRapportDImport& r : liste)
        lignes << FormatDateTime(u"dd/mm/yyyy hh:nn", r.Date) + QStringLiteral("  ") + r.Libelle;
    return lignes;
}

void TAProposBase::FormCreate() {
    QWidget* c = Client();
    // Null when there is no base or when it is of another type; the history and the card are then
    // left empty.
    TBaseXiOV* baseOV = FBase ? dynamic_cast<TBaseXiOV*>(FBase->BaseXi()) : nullptr;
    const QString chemin = FBase ? FBase->GetChemin() : QString();
    SetCaption(Format(LoadResString(EcrPropoBase_RS_Caption), {TPath::NomFichier(chemin)}));
    SetClientWidth(cLargeurAProposBase);

    const QStringList historique = baseOV ? HistoriqueImports(*baseOV) : QStringList();
    PanelHistoImport = new QWidget(c);
    PanelHistoImport->setObjectName(QStringLiteral("PanelHistoImport"));
    // 18 pixels a line, with one line to spare, plus 50: three reports give 18 * 4 + 50 = 122, and
    // the memo inside gets 106. With no report the height is 0, hence the max that keeps the
    // memo's from being -16.
    const int hauteurHistorique = historique.isEmpty() ? 0 : 18 * (int(historique.size()) + 1) + 50;
    PanelHistoImport->setGeometry(0, 0, cLargeurAProposBase, hauteurHistorique);
    PanelHistoImport->setVisible(!historique.isEmpty());
    MemoHistoImport = new TKXSkinMemo(PanelHistoImport);
    MemoHistoImport->setObjectName(QStringLiteral("MemoHistoImport"));
    MemoHistoImport->setReadOnly(true);
    MemoHistoImport->setPlainText(historique.join(u'\n'));
    MemoHistoImport->setGeometry(8, 8, cLargeurAProposBase - 16, std::max(0, hauteurHistorique - 16));

    // The automatic imports' last outcomes, below the reports, when there is one.
    FrameInformationImportAuto = new TFrameInformationImportAuto(baseOV, c);
    const int nombreAuto = FrameInformationImportAuto->NombreImportsAuto();
    const int hauteurAuto = nombreAuto > 0 ? FrameInformationImportAuto->Modele().HauteurPanneau() : 0;
    // The box is not shown yet, so isVisible would be false for each child; isVisibleTo tells
    // whether the panel will show once its parent does. A hidden panel takes no height.
    const int hautAuto = PanelHistoImport->isVisibleTo(c) ? hauteurHistorique : 0;
    FrameInformationImportAuto->setGeometry(8, hautAuto + 8, cLargeurAProposBase - 16,
                                            std::max(0, hauteurAuto - 16));
    FrameInformationImportAuto->setVisible(nombreAuto > 0);
    // Running top of the card: with 122 pixels of history and no automatic import it is 122, and
    // with neither it is 0.
    const int hautMemo = hautAuto + hauteurAuto;
    MemoCarteIdentite = new TKXSkinMemo(c);
    MemoCarteIdentite->setObjectName(QStringLiteral("MemoCarteIdentite"));
    MemoCarteIdentite->setReadOnly(true);
    MemoCarteIdentite->clear();
    if (FBase && baseOV)
        MemoCarteIdentite->setPlainText(
            LignesCarteIdentite(*FBase, *baseOV, GenreProgrammeAPropos()).join(u'\n'));
    MemoCarteIdentite->setGeometry(8, hautMemo + 8, cLargeurAProposBase - 16, cHauteurMemoAProposBase);
    // Every value after its label's tab starts at one column, past the widest label.
    int largeurLibelles = 0;
    // The folder's label is measured even for the kinds that don't list it, so the column doesn't
    // depend on the kind. The widths come from the memo's current font; a font set after this
    // would need the stop computed again.
    for (const TResourceString* l :
         {&EcrPropoBase_RS_VersionBase, &EcrPropoBase_RS_DerniereModification, &EcrPropoBase_RS_Emplacement})
        largeurLibelles =
            std::max(largeurLibelles, MemoCarteIdentite->fontMetrics().horizontalAdvance(LoadResString(*l)));
    MemoCarteIdentite->setTabStopDistance(largeurLibelles + 12);

    PanelBoutons = new QWidget(c);
    PanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
    PanelBoutons->setGeometry(0, hautMemo + cHauteurMemoAProposBase + 16, cLargeurAProposBase,
                              cHauteurBoutonsAProposBase);
    BtnFermer = new TKXbsSkinButton(PanelBoutons);
    BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
    BtnFermer->SetCaption(LoadResString(EcrPropoBase_RS_Fermer));
    // Its right edge is at 337 + 75 = 412, in line with the memos, which run from 8 to 412.
    BtnFermer->setGeometry(cLargeurAProposBase - 83, 7, 75, 26);
    BtnFermer->ModalResult = mrOk;
    BtnFermer->SetDefault(true);
    // Done last, once the panels' heights are known. With hautMemo at 0, the card spans 8 to 338,
    // the button panel 346 to 386, and the client height is 420.
    SetClientHeight(hautMemo + cHauteurMemoAProposBase + cHauteurBoutonsAProposBase + 50);
}

void AfficherAPropos() {
    TAboutBox boite(QApplication::activeWindow());
    boite.ShowModal();
}

void AfficherAProposBase() {
    // Base is a callable that may not be set; it is tested before the call, and the box then opens
    // on a null base.
    const TContexteAdministration& contexte = ContexteAdministration();
    TAProposBase boite(contexte.Base ? contexte.Base() : nullptr, QApplication::activeWindow());
    boite.ShowModal();
}

}  // namespace orv
