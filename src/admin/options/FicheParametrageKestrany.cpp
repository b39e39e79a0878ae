/*
 * Shows sets of options as a four-column list and edits them, either one set in a modal run or
 * several in a standalone window. The index of the combo box picks the current set in
 * FListeOptions; drawing, hints, search and editing read that set directly, so no text is copied
 * into the list. Sets must be added before the form is shown, because showEvent fills the combo
 * box and loads the current set. The standalone window validates a set after each change, while a
 * modal run only answers its result and leaves validation to the caller.
 */
#include "admin/options/FicheParametrageKestrany.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>

#include "admin/options/ElargissementsColonnes.h"
#include "foundation/settings/OptionsCommunProduits.h"
#include "foundation/settings/OptionsDebug.h"
#include "foundation/settings/OptionsImpression.h"
#include "foundation/settings/OptionsTestParametrables.h"
#include "foundation/settings/OptionsWrapperLibrairies.h"
#include "platform/Locale.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/MenuSkin.h"
#include "ui/kit/forms/SaisieDiverse.h"
#include "ui/kit/lists/SaisieDynamique.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"

namespace orv {

namespace {

// Indexed by genre, the 0 to 3 that TexteCellule switches on.
constexpr const char16_t* cTitresOptions[4] = {u"Identifiant", u"Description", u"Type", u"Valeur"};
// Heights of the bands around the list: the choice of the set above it, then the default-value
// buttons and the closing buttons below. Disposer gives the list what remains.
constexpr int cHauteurChoix = 33;
constexpr int cHauteurValeursParDefaut = 36;
constexpr int cHauteurBoutons = 41;

QString NomColonneOption(int AGenre) {
    return QString::fromUtf16(cColonnesOptions[size_t(AGenre)]);
}

}  // namespace

// These widths live as long as the process: InitialiserListe starts from them and
// MemoriserLargeurs writes them back, so the next form opens with the widths the last one left.
std::array<int, 4>& LargeursColonnesOptions() {
    static std::array<int, 4> largeurs = {150, 250, 70, 120};
    return largeurs;
}

// The value editor the sets call: the kit's generic one, with the form's skin.
class TKXFicheParametrageKestrany::TSaisieValeurs : public TObjetInterfacable,
                                                    public virtual IOptionSaisiesDiverses {
    ORV_INTERFACES(TObjetInterfacable, IOptionSaisiesDiverses)
public:
    explicit TSaisieValeurs(TKXFicheParametrageKestrany& AFiche) : TObjetInterfacable(true), FFiche(AFiche) {}
    bool SaisirValeur(TProprietes::TypeValeurProp& AValeur, const QString& ACaption,
                      const TypeListeString& AListeEnum, QObject* AParent) override {
        return EditerValeurPropriete(FFiche.GetKXSkinData(), AValeur, ACaption, AListeEnum,
                                     qobject_cast<QWidget*>(AParent));
    }

private:
    TKXFicheParametrageKestrany& FFiche;
};

class TKXFicheParametrageKestrany::TEvenements : public TEvenementsListe {
public:
    explicit TEvenements(TKXFicheParametrageKestrany& AFiche) : FFiche(AFiche) {}
    std::optional<int> SurParseur(const QString& ATexte) override {
        return FFiche.ListeParamSurParseur(ATexte);
    }

private:
    TKXFicheParametrageKestrany& FFiche;
};

TKXFicheParametrageKestrany::TKXFicheParametrageKestrany(QWidget* AOwner)
    : TKXSkinFormArrondie(AOwner),
      FEvenements(std::make_unique<TEvenements>(*this)),
      FSaisie(Creer<TSaisieValeurs>(*this)) {
    setObjectName(QStringLiteral("KXFicheParametrageKestrany"));
    SetCaption(LoadResString(ParametrageKestrany_RS_Caption));
    Resizeable = true;
    QWidget* c = Client();
    PanelChoix = new TKXbsSkinPanel(c);
    PanelChoix->setObjectName(QStringLiteral("PanelChoix"));
    ComboOptions = new TKXbsSkinComboBox(PanelChoix);
    ComboOptions->setObjectName(QStringLiteral("ComboOptions"));
    // Qt sends activated for the user's own choices only, so code that sets the index must call
    // ComboOptionsChange itself, as showEvent does.
    connect(ComboOptions, &QComboBox::activated, this, [this] { ComboOptionsChange(); });
    ListeParam = new TKXSkinListe(c);
    ListeParam->setObjectName(QStringLiteral("ListeParam"));
    ListeParam->SetEvenements(FEvenements.get());
    TTarquoStringList* liste = ListeParam->Liste();
    liste->SetFixedCols(0);
    liste->SetRowCount(2);
    // The fixed row holds the titles, hence the shift between rows and options: row 1 is option 0.
    liste->SetFixedRows(1);
    liste->SetDefaultRowHeight(17);
    liste->SetEditable(true);
    liste->SetTarquoOptions(OptT(AvecMultiSelec) | OptT(AvecModification));
    // AColonne is taken as counting from 1, while GenreColonne counts from 0; the row includes the
    // title row, so row 3 asks for option 2.
    ListeParam->SurAccederHint = [this](int AColonne, int ALigne, QString& ANomCol, int&) {
        const int genre = GenreColonne(AColonne - 1);
        ANomCol = NomColonneOption(genre);
        bool gras = false;
        return TexteCellule(genre, ALigne - 1, gras);
    };
    TMenuItem* defaut = ListeParam->MenuSkin()->Items.Ajouter(QStringLiteral("Valeur par défaut"),
                                                              [this] { CmdValeurParDefautClick(); });
    defaut->Tag = 1;
    const auto bouton = [c](const char* ANom, const QString& ACaption) {
        auto* b = new TKXbsSkinButton(c);
        b->setObjectName(QString::fromLatin1(ANom));
        b->SetCaption(ACaption);
        return b;
    };
    BtnValeursParDefaut =
        bouton("BtnValeursParDefaut", QStringLiteral("Réinitialiser les valeurs par defaut"));
    BtnValeursParDefaut->OnClick = [this] { BtnValeursParDefautClick(); };
    BtnSave = bouton("BtnSave", QStringLiteral("Sauvegarder"));
    BtnSave->setToolTip(QStringLiteral("Sauvegarder les options"));
    BtnSave->OnClick = [this] { BtnSaveClick(); };
    KXbsSkinButton1 = bouton("KXbsSkinButton1", QStringLiteral("Supprimer sauvegarde"));
    KXbsSkinButton1->setToolTip(QStringLiteral("Sauvegarder les options"));
    KXbsSkinButton1->OnClick = [this] { SupprimerSauvegardeClick(); };
    BtnDemo = bouton("BtnDemo", QStringLiteral("Exemple"));
    BtnDemo->OnClick = [this] { BtnDemoClick(); };
    BtnAnnuler = bouton("BtnAnnuler", QStringLiteral("Annuler"));
    BtnAnnuler->ModalResult = mrCancel;
    BtnFermer = bouton("BtnFermer", QStringLiteral("Ok"));
    BtnFermer->ModalResult = mrOk;
    // AfficherOptions sets this button's ModalResult to 0, so the standalone window has to be
    // closed here; a modal run ends through mrOk instead.
    BtnFermer->OnClick = [this] {
        if (FAutonome) close();
    };
    InitialiserListe();
    // Sizing comes last because a resize leads to Disposer, which needs every control to exist.
    SetClientWidth(821);
    SetClientHeight(301);
}

// A set given to EditerOptions outlives the form, so it must drop the editor that refers to the
// form. The list must drop the events object too: as a child widget it is destroyed after the
// members, FEvenements among them.
TKXFicheParametrageKestrany::~TKXFicheParametrageKestrany() {
    for (TOptionsWrapper* o : FListeOptions) o->SetOptionSaisiesDiverses(nullptr);
    ListeParam->SetEvenements(nullptr);
}

void TKXFicheParametrageKestrany::InitialiserListe() {
    ListeParam->ViderColonnes(false);
    for (int genre = 0; genre < 4; ++genre)
        ListeParam->AjouterColonneAvecMethodes(
            NomColonneOption(genre), LargeursColonnesOptions()[size_t(genre)],
            [this](TTarquoStringList* l, int ACol, int, QRect& r, TListTarquoDrawState) {
                DessinerTitre(l, ACol, r);
            },
            {},
            [this](TTarquoStringList* l, int ACol, int ARow, QRect& r, TListTarquoDrawState) {
                DessinerCellule(l, ACol, ARow, r);
            },
            [this](TTarquoStringList*, int, int ARow, TypeToucheDeValidation& AFin, bool&) {
                // The value is edited through the set and not inside the cell, so no validating
                // key is reported to the list.
                AFin = tvAucune;
                EditerCellule(ARow);
            },
            QString());
}

// The caller must see to the deletion: EditerOptions holds the form in a unique_ptr,
// AfficherOptions relies on WA_DeleteOnClose. A null ASkinData leaves the form the skin it was
// built with.
TKXFicheParametrageKestrany* TKXFicheParametrageKestrany::CreerFicheParametrage(const QString& ACaption,
                                                                                TKXbsSkinData* ASkinData,
                                                                                bool AAvecExemple) {
    auto* fiche = new TKXFicheParametrageKestrany(QApplication::activeWindow());
    if (ASkinData) fiche->SetKXSkinData(ASkinData);
    fiche->SetCaption(ACaption);
    fiche->BtnDemo->setVisible(AAvecExemple);
    return fiche;
}

// The set stays the caller's and is edited in place. Nothing is validated here: the caller does it
// on mrOk, as BtnDemoClick shows.
int TKXFicheParametrageKestrany::EditerOptions(TOptionsWrapper& AOptions, const QString& ACaption,
                                               TKXbsSkinData* ASkinData, bool AAvecExemple) {
    const std::unique_ptr<TKXFicheParametrageKestrany> fiche(
        CreerFicheParametrage(ACaption, ASkinData, AAvecExemple));
    fiche->AjouterOptions(&AOptions);
    // Read before the form is shown, hence before the Initialiser that showEvent leads to.
    AOptions.FromFile();
    return fiche->ShowModal();
}

TKXFicheParametrageKestrany* TKXFicheParametrageKestrany::AfficherOptions(
    std::vector<std::unique_ptr<TOptionsWrapper>> AOptions, const QString& ACaption, bool AAvecExemple,
    TKXbsSkinData* ASkinData) {
    TKXFicheParametrageKestrany* fiche = CreerFicheParametrage(ACaption, ASkinData, AAvecExemple);
    for (std::unique_ptr<TOptionsWrapper>& o : AOptions) {
        fiche->AjouterOptions(o.get());
        // Moving the unique_ptr does not move the set itself, so the plain pointer just stored in
        // FListeOptions stays good.
        fiche->FPossedees.push_back(std::move(o));
    }
    // Changes are validated as they are made, which leaves nothing to cancel.
    fiche->BtnAnnuler->hide();
    fiche->BtnFermer->SetCaption(QStringLiteral("Fermer"));
    fiche->BtnFermer->ModalResult = 0;
    fiche->FAutonome = true;
    // Closing destroys the form and, through FPossedees, its sets; the pointer returned is good
    // only until then.
    fiche->setAttribute(Qt::WA_DeleteOnClose);
    fiche->setModal(false);
    fiche->show();
    return fiche;
}

// Keeps a plain pointer, so the set must outlive the form, whose destructor still calls it. Its
// place in FListeOptions is its index in the combo box.
void TKXFicheParametrageKestrany::AjouterOptions(TOptionsWrapper* AOptions) {
    AOptions->SetOptionSaisiesDiverses(FSaisie.get());
    FListeOptions.push_back(AOptions);
}

// Null while the combo box has no choice (index -1), as before the first show, so callers test the
// answer.
TOptionsWrapper* TKXFicheParametrageKestrany::OptionsCourantes() const {
    const int i = ComboOptions->currentIndex();
    return i >= 0 && i < int(FListeOptions.size()) ? FListeOptions[size_t(i)] : nullptr;
}

// ACol counts from 0 and display ranks from 1. Going through the name keeps the genre right when
// columns change places: with the value column displayed first, ACol 0 asks for rank 1 and gives
// 3. An unknown name falls back to 0, the identifier.
int TKXFicheParametrageKestrany::GenreColonne(int ACol) const {
    const QString nom = ListeParam->Liste()->GetNomColParRangAffiche(ACol + 1);
    for (int genre = 0; genre < 4; ++genre)
        if (nom == NomColonneOption(genre)) return genre;
    return 0;
}

// Answers the row of the first option whose identifier does not come before ATexte, the added 1
// skipping the title row. With Alpha, Delta and Sigma, "D" gives row 2 and "Z" gives 4, one past
// the last option. The scan follows the set's own order, so the answer is an alphabetical position
// only if the set is sorted.
int TKXFicheParametrageKestrany::ListeParamSurParseur(const QString& ATexte) const {
    const TOptionsWrapper* o = OptionsCourantes();
    const int n = o ? o->GetNbOptions() : 0;
    for (int i = 0; i < n; ++i)
        if (AnsiCompareText(o->GetStrIdentifiant(i), ATexte) >= 0) return i + 1;
    return n + 1;
}

// Serves both the cells and the hints. An option out of range, such as -1 for the title row, gives
// an empty text that is not bold. AGras depends on the option alone, so a value other than the
// default puts its whole row in bold.
QString TKXFicheParametrageKestrany::TexteCellule(int AGenre, int AOption, bool& AGras) const {
    const TOptionsWrapper* o = OptionsCourantes();
    AGras = false;
    if (!o || AOption < 0 || AOption >= o->GetNbOptions()) return {};
    AGras = !o->GetEstValeurParDefaut(AOption);
    switch (AGenre) {
        case 1:
            return o->GetStrDescription(AOption);
        case 2:
            return o->GetStrType(AOption);
        case 3:
            return o->GetStrValeur(AOption);
        default:
            return o->GetStrIdentifiant(AOption);
    }
}

void TKXFicheParametrageKestrany::DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter* p = AListe->Canvas();
    if (!p) return;
    p->fillRect(ARect, p->brush());
    DessinerTexteCellule(*p, ARect, 2, 2, QString::fromUtf16(cTitresOptions[GenreColonne(ACol)]), ftCentre);
}

void TKXFicheParametrageKestrany::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow,
                                                  QRect& ARect) {
    QPainter* p = AListe->Canvas();
    if (!p) return;
    bool gras = false;
    const QString texte = TexteCellule(GenreColonne(ACol), ARow - AListe->FixedRows(), gras);
    QFont police = p->font();
    // Set in both directions, so that the bold of one row does not carry over to the next cell
    // drawn.
    police.setBold(gras);
    p->setFont(police);
    DessinerTexteCellule(*p, ARect, 2, 2, texte, ftGauche);
}

// The set edits its own option, calling back the editor AjouterOptions gave it when it needs one.
void TKXFicheParametrageKestrany::EditerCellule(int ARow) {
    TOptionsWrapper* o = OptionsCourantes();
    if (!o) return;
    o->EditerOptionNumero(ARow - ListeParam->Liste()->FixedRows(), this);
    AppliquerSiAutonome();
    // The whole row is redrawn, since leaving or regaining the default value changes the bold of
    // all its cells.
    ListeParam->Liste()->InvaliderLigne(ARow);
}

// Does nothing in a modal run, where the changes wait for the caller's decision.
void TKXFicheParametrageKestrany::AppliquerSiAutonome() {
    if (TOptionsWrapper* o = OptionsCourantes(); o && FAutonome) o->Valider();
}

void TKXFicheParametrageKestrany::ComboOptionsChange() {
    TOptionsWrapper* o = OptionsCourantes();
    if (!o) return;
    // Comes before Actualiser, which takes the number of rows from the set.
    o->Initialiser();
    ElargirColonnes();
    Actualiser();
}

void TKXFicheParametrageKestrany::Actualiser() {
    const TOptionsWrapper* o = OptionsCourantes();
    ListeParam->DefinirNombreLignes(o ? o->GetNbOptions() : 0, 2, 0);
    // Two sets may have the same number of options and differ only in their texts, so the repaint
    // is asked for explicitly.
    ListeParam->Liste()->viewport()->update();
}

void TKXFicheParametrageKestrany::ElargirColonnes() {
    const int ideale = ListeParam->LargeurIdeale();
    // Columns are widened to fill the list, never narrowed.
    if (ideale >= ListeParam->width()) return;
    TTableElargissementsColonnes table;
    // The coefficients add up to 9. Of 100 free pixels the identifier gets 100 * 3 / 9 = 33, then
    // the others 67 * 2 / 6 = 22, 45 * 2 / 4 = 22 and the last 23, so the divisions lose nothing.
    const int coefficients[4] = {3, 2, 2, 2};
    for (int genre = 0; genre < 4; ++genre)
        table.DefinirElargissement(NomColonneOption(genre), coefficients[genre], 0);
    table.Elargir(*ListeParam->Liste(), ListeParam->width() - ideale);
}

// Read by name, so each width returns to its own genre whatever the display order.
void TKXFicheParametrageKestrany::MemoriserLargeurs() {
    for (int genre = 0; genre < 4; ++genre)
        LargeursColonnesOptions()[size_t(genre)] =
            ListeParam->Liste()->GetLargeurColParNom(NomColonneOption(genre));
}

// Resets the current set only; the others in the combo box keep their values.
void TKXFicheParametrageKestrany::BtnValeursParDefautClick() {
    TOptionsWrapper* o = OptionsCourantes();
    if (!o) return;
    for (int i = 0; i < o->GetNbOptions(); ++i) o->AffecterValeurParDefautAOptionNumero(i);
    AppliquerSiAutonome();
    ListeParam->Liste()->viewport()->update();
}

void TKXFicheParametrageKestrany::CmdValeurParDefautClick() {
    TOptionsWrapper* o = OptionsCourantes();
    if (!o) return;
    const TTarquoStringList* liste = ListeParam->Liste();
    // Selected lines are numbered from 1 and hold row numbers: with rows 2 and 4 selected, options
    // 1 and 3 are reset.
    for (uint32_t k = 1; k <= liste->NombreLignesSelectionnees(); ++k)
        o->AffecterValeurParDefautAOptionNumero(int(liste->GetLigneSelectionnee(k)) - liste->FixedRows());
    AppliquerSiAutonome();
    ListeParam->Liste()->viewport()->update();
}

// Writes at once, whichever button closes the form later.
void TKXFicheParametrageKestrany::BtnSaveClick() {
    if (const TOptionsWrapper* o = OptionsCourantes()) o->ToFile();
}

// Nothing is reloaded afterwards, so the list goes on showing the set's present values.
void TKXFicheParametrageKestrany::SupprimerSauvegardeClick() {
    if (const TOptionsWrapper* o = OptionsCourantes()) o->DeleteFile();
}

void TKXFicheParametrageKestrany::BtnDemoClick() {
    TOptionsWrapperTest test;
    test.SetNomOptions(QStringLiteral("Test"));
    test.Initialiser();
    // The set is local, which works because the modal run is over and its form deleted before this
    // function returns. Passing false hides the example button, so an example cannot open another.
    if (EditerOptions(test, LoadResString(ParametrageKestrany_RS_JeuxDeTests), GetKXSkinData(), false) ==
        mrOk)
        test.Valider();
}

void TKXFicheParametrageKestrany::showEvent(QShowEvent* AEvent) {
    TKXSkinFormArrondie::showEvent(AEvent);
    // A form shown again must store its widths again when it closes.
    FLargeursMemorisees = false;
    // Decided before Disposer, which reserves the band only when the panel is not hidden.
    PanelChoix->setVisible(FListeOptions.size() > 1);
    // Read before clear, which resets the index to -1; a first show, or an index past the end,
    // selects the first set.
    const int ancien = ComboOptions->currentIndex();
    {
        // Filling moves the index several times; with the signals held back, the single
        // ComboOptionsChange below loads the set once.
        const QSignalBlocker bloque(ComboOptions);
        ComboOptions->clear();
        for (const TOptionsWrapper* o : FListeOptions) ComboOptions->addItem(o->NomOptions());
        ComboOptions->setCurrentIndex(ancien < 0 || ancien >= int(FListeOptions.size()) ? 0 : ancien);
    }
    // The list needs its width before ComboOptionsChange shares out the free space.
    Disposer();
    ComboOptionsChange();
}

void TKXFicheParametrageKestrany::resizeEvent(QResizeEvent* AEvent) {
    TKXSkinFormArrondie::resizeEvent(AEvent);
    Disposer();
    ElargirColonnes();
}

void TKXFicheParametrageKestrany::Disposer() {
    const QRect zone = Client()->rect();
    int haut = 0;
    // isHidden tells the panel's own state, whereas isVisible would also be false while a parent
    // is not shown.
    if (!PanelChoix->isHidden()) {
        PanelChoix->setGeometry(0, 0, zone.width(), cHauteurChoix);
        ComboOptions->setGeometry(6, 5, 305, cHauteurChoix - 10);
        haut = cHauteurChoix;
    }
    // In a client area 301 high the list ends at 301 - 41 - 36 = 224; with the choice band it
    // starts at 33 and is 191 high. The maximum below keeps the height from going negative in a
    // very small window.
    const int basListe = zone.height() - cHauteurBoutons - cHauteurValeursParDefaut;
    ListeParam->setGeometry(0, haut, zone.width(), std::max(0, basListe - haut));
    const int yDefaut = basListe + (cHauteurValeursParDefaut - 26) / 2;
    BtnValeursParDefaut->setGeometry(6, yDefaut, 209, 26);
    // QRect's right() is the last pixel inside, here 6 + 209 - 1 = 214, so adding 7 starts the
    // next button at 221 and leaves a gap of 6.
    BtnSave->setGeometry(BtnValeursParDefaut->geometry().right() + 7, yDefaut, 100, 26);
    KXbsSkinButton1->setGeometry(BtnSave->geometry().right() + 7, yDefaut, 140, 26);
    const int yBoutons = zone.height() - cHauteurBoutons + (cHauteurBoutons - 26) / 2;
    BtnDemo->setGeometry(6, yBoutons, 75, 26);
    // Placed from the right edge: 75 for the button and 6 of margin.
    BtnFermer->setGeometry(zone.width() - 81, yBoutons, 75, 26);
    BtnAnnuler->setGeometry(BtnFermer->x() - 81, yBoutons, 75, 26);
}

void TKXFicheParametrageKestrany::closeEvent(QCloseEvent* AEvent) {
    if (!FLargeursMemorisees) MemoriserLargeurs();
    // Set before the base call, so that a call to done during the closing does not store the
    // widths a second time.
    FLargeursMemorisees = true;
    TKXSkinFormArrondie::closeEvent(AEvent);
}

void TKXFicheParametrageKestrany::done(int AResultat) {
    // A modal run ends here without a close event.
    if (!FLargeursMemorisees) MemoriserLargeurs();
    FLargeursMemorisees = true;
    TKXSkinFormArrondie::done(AResultat);
}

// The order of the sets here is their order in the combo box, so the first one added is shown
// first. The form takes them over and frees them when it closes.
TKXFicheParametrageKestrany* AfficherOptionsDynamiques() {
    std::vector<std::unique_ptr<TOptionsWrapper>> jeux;
    jeux.push_back(std::make_unique<TOptionsWrapperLibrairies>());
    jeux.push_back(std::make_unique<TOptionsWrapperCommunProduits>());
    jeux.push_back(std::make_unique<TOptionsWrapperDebug>());
    jeux.push_back(std::make_unique<TOptionsWrapperImpressionOV>());
    return TKXFicheParametrageKestrany::AfficherOptions(
        std::move(jeux), LoadResString(ParametrageKestrany_RS_OptionsDynamiques), true, nullptr);
}

}  // namespace orv
