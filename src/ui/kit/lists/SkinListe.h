// The list control of the administration screens: the kit's own grid (the inner list) in a
// rounded skinned panel, with its own skinned scroll bars, a column of tool and accumulation
// level buttons above the vertical bar, two count labels in front of the horizontal bar and
// room for a sort band on top. Every event of the inner list reaches the owner through the
// skinned list, which first lays itself out, follows the view with its bars and keeps the
// cell hints.
#pragma once

#include <QCursor>
#include <QDrag>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <functional>

#include "foundation/runtime/ObjetInterfacable.h"
#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/BoutonImagePlat.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/MenuSkin.h"
#include "ui/kit/lists/AscenseursListe.h"
#include "ui/kit/lists/CurseurTri.h"
#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/skin/SkinData.h"

class QMenu;

namespace orv {

class TKXSkinListe;

// A panel holding one of the list's skinned scroll bars and the controls beside it.
class TKXAscenseurListe : public QWidget {
public:
    TKXAscenseurListe(TKXSkinListe* AListe, Qt::Orientation AOrientation);

    TKXbsSkinScrollBar* Barre() const { return FBarre; }
    // The extra buttons screens add (owned by the panel).
    QList<TKXFlatBoutonImage*>& BoutonsSupplementaires() { return FBoutons; }
    // Between a press on the bar and its release.
    bool Glissement() const { return FGlissement; }
    const TBornesAscenseur& Bornes() const { return FBornes; }

    // Lays out the panel's children.
    virtual void PositionnerControles() = 0;
    // Sends one scroll request to the inner list.
    virtual void Defiler(TCodeDefilement ACode);
    // Pulls the view back so that no empty space shows after the last column and row, then
    // (in the two panels) recomputes the bar's range.
    virtual void ActualiserBornes();
    // Moves the thumb to the inner list's view.
    virtual void ActualiserPosition() {}
    // Shows the panel when it has something to show, lays it out and the list around it.
    virtual void MettreAJourVisibilite() = 0;
    // The thumb moved while dragged.
    virtual void PouceDeplace(int /*APosition*/) {}

protected:
    void resizeEvent(QResizeEvent*) override;
    // Installs a range on the bar: Windows-style bounds over a Qt range of thumb positions.
    void InstallerBornes(const TBornesAscenseur& ABornes);
    void FixerPosition(int APosition);

    TKXSkinListe* FListe;
    TKXbsSkinScrollBar* FBarre;
    QList<TKXFlatBoutonImage*> FBoutons;
    TBornesAscenseur FBornes;
    bool FGlissement = false;
    bool FMajPosition = false;  // the thumb is being set from the view
};

class TKXAscenseurHListe : public TKXAscenseurListe {
public:
    explicit TKXAscenseurHListe(TKXSkinListe* AListe);
    QLabel* LabelExtraction() const { return FExtraction; }
    QLabel* LabelSelection() const { return FSelection; }
    void PositionnerControles() override;
    void Defiler(TCodeDefilement ACode) override;
    void ActualiserBornes() override;
    void ActualiserPosition() override;
    void MettreAJourVisibilite() override;
    void PouceDeplace(int APosition) override;

private:
    QLabel* FExtraction;
    QLabel* FSelection;
};

class TKXAscenseurVListe : public TKXAscenseurListe {
public:
    explicit TKXAscenseurVListe(TKXSkinListe* AListe);
    void PositionnerControles() override;
    void Defiler(TCodeDefilement ACode) override;
    void ActualiserBornes() override;
    void ActualiserPosition() override;
    void MettreAJourVisibilite() override;
    void PouceDeplace(int APosition) override;

    // The five tool buttons (key, pencil, bin, expand, statistics) and the six level places
    // (5 is the no-accumulation button); null where not made.
    TKXFlatBoutonImage* Outils[5] = {};
    TKXFlatBoutonImage* Niveaux[6] = {};
};

enum TBoutonOutilListe : uint8_t { boCle, boCrayon, boPoubelle, boDeploiement, boStat };

// One count label in front of the horizontal bar (rows, selected rows). Automatic, the list
// writes its count into it whenever it shows its information.
class TInfosLibelle {
public:
    TInfosLibelle(TKXSkinListe* AListe, QLabel* ALabel) : FListe(AListe), FLabel(ALabel) {}
    QLabel* Label() const { return FLabel; }
    bool Automatique = true;
    QString Caption() const { return FLabel->text(); }
    // With Autosize the label then takes the text's width + 10.
    void SetCaption(const QString& ATexte);
    bool Autosize() const { return FAutosize; }
    // True: the label takes the text's width (without the 10 of a caption).
    void SetAutosize(bool AAutosize);
    int Width() const { return FLabel->width(); }
    // Ignored with Autosize.
    void SetWidth(int ALargeur);
    bool Visible() const { return !FLabel->isHidden(); }
    void SetVisible(bool AVisible);
    QString Hint() const { return FLabel->toolTip(); }
    void SetHint(const QString& ATexte) { FLabel->setToolTip(ATexte); }

private:
    void Disposer();
    TKXSkinListe* FListe;
    QLabel* FLabel;
    bool FAutosize = false;
};

// The free zone: a message centred in the empty space under the last row, shown only while
// the first data row shows and the space holds the text's line.
class TInfosZoneLibre {
public:
    explicit TInfosZoneLibre(TKXSkinListe* AListe);
    QWidget* Panneau() const { return FPanneau; }
    QLabel* Label() const { return FLabel; }
    QString Caption() const { return FLabel->text(); }
    void SetCaption(const QString& ATexte);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AVisible);
    void SetCouleurFond(TColor ACouleur);
    QString Hint() const { return FLabel->toolTip(); }
    void SetHint(const QString& ATexte) { FLabel->setToolTip(ATexte); }
    void Actualiser();

private:
    TKXSkinListe* FListe;
    QWidget* FPanneau;
    QLabel* FLabel;
    bool FVisible = false;
};

// Held by a screen while it rebuilds a list's columns with the list hidden: the last release
// shows the list again when it was visible.
struct IRestaurationVisibilite : virtual IInterface {
    ORV_INTERFACE_ID("{CF872633-D6C4-4C7F-9D33-D6E6A770DD31}");
};

class TRestaurationVisibilite : public TObjetInterfacable, public virtual IRestaurationVisibilite {
    ORV_INTERFACES(TObjetInterfacable, IRestaurationVisibilite)
public:
    // Self-freeing; notes whether the list is visible now.
    explicit TRestaurationVisibilite(QWidget* AListe);
    ~TRestaurationVisibilite() override;

private:
    QPointer<QWidget> FListe;
    bool FVisible;
};

class TKXSkinListe : public TKXPanelArrondi, public ISkinnable {
public:
    explicit TKXSkinListe(QWidget* AOwner = nullptr);
    ~TKXSkinListe() override;
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    TKXCustomSkinnable& KXSkinInformations() { return FSkinnable; }

    // The inner list and the owner of its events (the screen).
    TTarquoStringList* Liste() const { return FListe; }
    void SetEvenements(TEvenementsListe* AEvenements) { FEvenements = AEvenements; }
    TEvenementsListe* Evenements() const { return FEvenements; }
    TKXAscenseurVListe* AscenseurV() const { return FAscV; }
    TKXAscenseurHListe* AscenseurH() const { return FAscH; }

    // Which skinned bars show.
    void SetScrollBars(bool AHorizontale, bool AVerticale);
    bool AvecBarreHorizontale() const;
    bool AvecBarreVerticale() const;

    // Removes every column. With AMasquer, a list shown on screen is hidden first and the
    // answer, once released, shows it again; otherwise the answer is nil.
    Ref<IRestaurationVisibilite> ViderColonnes(bool AMasquer);

    // The count labels (rows, selected rows) and the free zone.
    TInfosLibelle& LibelleExtraction() { return *FLibelleExtraction; }
    TInfosLibelle& LibelleSelection() { return *FLibelleSelection; }
    TInfosZoneLibre& LibelleZoneLibre() { return *FZoneLibre; }
    // Writes the counts into the automatic labels that show.
    void ActualiserLibelles();

    // Sorting: 0 to 2 cursors on the band on top, dragged by the user over the column titles.
    int NombreTris() const { return FNombreTris; }
    void SetNombreTris(int ANombre);
    // Cursor 1 or 2; null when not made yet.
    TCurseurTri* CurseurTri(int ANumero) const;
    QString GetLibelleParNumTri(int ANumero) const;
    void SetLibelleParNumTri(int ANumero, const QString& ATexte);
    QString GetNomColParNumTri(int ANumero) const;
    void SetNomColParNumTri(int ANumero, const QString& ANom);
    // The menu of the band's click with two cursors; null until then.
    TKXSkinPopupMenu* MenuTri() const { return FMenuTri.get(); }
    // The user's choices: a cursor dropped at a point of the band (its picture's centre), a
    // click on the band (one cursor moves there; two pop the menu up), an item of that menu,
    // a double click on a cursor.
    void LacherCurseurTri(TCurseurTri* ACurseur, int APoint);
    void CliquerBandeTri(int AX);
    void ChoisirDansMenuTri(int ANumero);
    void DoubleCliquerCurseurTri(TCurseurTri* ACurseur);
    // The user drags a cursor past an edge of the band: one column on or back.
    void DefilerPourCurseur(int ASens);
    // Converts between the inner list's unscrolled x and the band's x.
    int VersBande(int AXNonDefile) const;
    int DepuisBande(int AXBande) const;
    // Each cursor on its own column again, off hidden ones.
    void VerifierCurseursTri();
    // Hides or shows a column, then checks the cursors.
    void SetColVisibleParNum(int ANumero, bool AVisible);

    // The sort band on top.
    QWidget* BandeTri() const { return FBandeTri; }
    void SetBandeTriVisible(bool AVisible);
    // The band's height + 1 when it shows, else 0.
    int HauteurPanneauTri() const;
    // Places the band, the two panels and the inner list.
    void PositionnerListe();
    // The outline: a rounded bottom-right corner when both panels show, else none.
    void MettreAJourCoins();

    // Tool buttons.
    bool AvecBouton(TBoutonOutilListe ABouton) const;
    void SetAvecBouton(TBoutonOutilListe ABouton, bool AAvec);
    bool EstDeployee() const;
    void SetEstDeployee(bool ADown);
    bool EstStatistique() const;
    void SetEstStatistique(bool ADown);
    std::function<void()> OnBoutonCleClick, OnBoutonCrayonClick, OnBoutonPoubelleClick,
        OnBoutonDeploiementClick, OnBoutonStatClick, OnBoutonNiveauClick;
    // A button of the screen's own on one of the panels, at APosition in its extra buttons
    // (appended when APosition is negative or beyond them).
    TKXFlatBoutonImage* AjouterBouton(bool AVertical, int APosition);

    // Accumulation levels: 0 to 5 buttons captioned from the highest level down to 1, and
    // the optional no-accumulation button (level 0).
    int NombreNiveaux() const { return FNombreNiveaux; }
    void SetNombreNiveaux(int ANombre);
    int NiveauCourant() const { return FNiveauCourant; }
    void SetNiveauCourant(int ANiveau);
    bool AvecBoutonSansCumul() const;
    void SetAvecBoutonSansCumul(bool AAvec);
    // The level button showing ANiveau (0: the no-accumulation button); null when missing.
    TKXFlatBoutonImage* BoutonNiveau(int ANiveau) const;
    QString GetHintBoutonNiveau(int ANiveau) const;
    void SetHintBoutonNiveau(int ANiveau, const QString& ATexte);

    // Cell hints (with ShowHint): the owner's text for a cell, and whether a text that fits
    // is shown all the same.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v) { FShowHint = v; }
    std::function<QString(int AColonne, int ALigne, QString& ANomCol, int& ALargeurSup)> SurAccederHint;
    std::function<bool(int ANumLigne, const QString& ANomCol)> SurAutoriserHint;
    // The mouse moved over the inner list (a point of the inner list).
    void MouvementSouris(QPoint APosition);
    // The display rank and data row of the hint shown, (-1, -1) while none.
    QPoint DerniereCelluleHint() const { return FDerniereCelluleHint; }
    QString TexteHint() const { return FTexteHint; }

    // The right-button menu; it opens only over a selected row (or from the keyboard). A
    // plain menu, or the skinned one once MenuSkin has been read; setting one drops the other.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* AMenu);
    TKXPopupMenu* PopupMenuSkin() const { return FPopupMenuSkin; }
    bool AutoPopup = true;
    // A context menu asked at a point of the list (AClavier: from the keyboard); answers
    // whether the request was consumed.
    bool GererMenuContextuel(QPoint APointClient, bool AClavier);
    // The skinned popup menu: made on first reading (owned by the list) and installed as the
    // right-button menu; a menu written here is only stored (not owned, not installed).
    TKXSkinPopupMenu* MenuSkin();
    void SetMenuSkin(TKXSkinPopupMenu* AMenu) { FMenuSkin = AMenu; }
    // The context menu built on MenuSkin, made on first use.
    TMenuContextuel* MenuContextuel();

    // An object screens keep with the list (not owned).
    QObject* ObjetAssocie = nullptr;

    // Pass-through to the inner list. Enabled: the inner list's own state (the panel stays
    // enabled, so its bars and buttons still answer).
    bool Enabled() const;
    void SetEnabled(bool AEnabled);
    // The cursor shown over the list while something is dragged over it, on both.
    QCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(const QCursor& ACurseur);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool ACtl3D);
    // Scales the list by AMultiplicateur / ADiviseur: its place and size, then every column
    // width and row height of the inner list (rounded to the nearest).
    void ChangeScale(int AMultiplicateur, int ADiviseur);

    // Drag and drop over the list or any control inside it, reaching the owner with the list
    // as source when the drag started inside it and the point in the list's coordinates.
    bool GlisserAuDessus(QObject* ASource, QPoint APoint);
    void Deposer(QObject* ASource, QPoint APoint);
    // The end of a drag started from the list or a control inside it, passed on unchanged.
    void FinirGlissement(QObject* ACible, QPoint APoint);

    // Pass-through to the inner list, with the range kept up to date.
    void SetColCount(int ACount);
    int AjouterColonneAvecMethodes(const QString& ANom, int ALargeur, TTarquoDrawCellProcObj ATitre,
                                   TTarquoDrawCellProcObj ACreation, TTarquoDrawCellProcObj ACellule,
                                   TTarquoEditCellProcObj AEdition, const QString& AHintTitre);
    void DefinirNombreLignes(int ANombre, int AMode, int ALigneHaut);
    int NombreColonnes() const { return FListe->NombreColonnes(); }

    // The width the list needs to show every column whole, and the width column n would
    // need for the columns to fill the list exactly (0 for an unknown name).
    int LargeurIdeale() const;
    int GetLargeurColIdealeParNum(int ANumero) const;
    int GetLargeurColIdealeParNom(const QString& ANom) const;

    // Colours: the skin's set, or the kit's default set until a skin is applied.
    bool SkinInitialise() { return FSkinnable.IsInitialized(); }
    TColor CouleurLegere();
    TColor CouleurLight();
    virtual TColor CouleurFondDefaut() const { return 0xFFFFFF; }
    virtual QColor CouleurTexteListe() const;
    // Applies a colour set to the list, its inner list, panels and labels.
    void AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu);

    // For cell painters that only hold the inner list.
    static TKXSkinListe* ListeSkinneeProprietaire(const TTarquoStringList* AListe);
    static TColor CouleurNiveau(const TTarquoStringList* AListe, int ANiveau, int ANombreNiveaux = -1);
    static TColor CouleurLegereListe(const TTarquoStringList* AListe);
    static TColor CouleurLightListe(const TTarquoStringList* AListe);
    static void JeuCouleursListe(const TTarquoStringList* AListe, TJeuxCouleurs& ACouleurs);

protected:
    // Makes the inner list (called once, from the constructor).
    virtual TTarquoStringList* CreerListe(QWidget* AOwner);
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    TCurseurTri* CreerCurseurTri(int ANumero);
    // Moves a cursor to column n (by the nearest visible column when n is hidden or
    // excluded), then notifies.
    void DeplacerCurseurTri(TCurseurTri* ACurseur, int ANumero);
    void DeplacerCurseurTriParNom(TCurseurTri* ACurseur, const QString& ANom);
    void NotifierTri(TCurseurTri* ACurseur, bool AForcer, int ANouvelle, int AAncienne);
    void PlacerCurseurTri(TCurseurTri* ACurseur);
    void ReconstruireMenuTri();
    class TRelais;
    friend class TKXAscenseurVListe;
    void AnnulerHint();
    void CliquerNiveau(int ATag);
    void AppliquerSkin(TKXbsSkinData* ASkinData);
    TJeuxCouleurs JeuEnVigueur();

    TKXCustomSkinnable FSkinnable;
    TEvenementsListe* FEvenements = nullptr;
    std::unique_ptr<TRelais> FRelais;
    TTarquoStringList* FListe = nullptr;
    QWidget* FBandeTri = nullptr;
    TKXAscenseurVListe* FAscV = nullptr;
    TKXAscenseurHListe* FAscH = nullptr;
    int FNombreNiveaux = 0;
    int FNiveauCourant = 0;
    bool FShowHint = true;
    QPoint FDerniereCelluleHint{-1, -1};
    QString FTexteHint;
    // The plain menu's actions as shown, in the kit's skinned menu.
    std::unique_ptr<TKXSkinPopupMenu> FMenuDesActions;
    QPointer<QMenu> FPopupMenu;
    TKXPopupMenu* FPopupMenuSkin = nullptr;
    // The context menu is freed before the skinned menu it is built on.
    std::unique_ptr<TKXSkinPopupMenu> FMenuSkinPropre;
    TKXSkinPopupMenu* FMenuSkin = nullptr;
    std::unique_ptr<TMenuContextuel> FMenuContextuel;
    int FNombreTris = 0;
    TCurseurTri* FCurseurs[2] = {};
    TTrisChanges FTrisChanges = 0;
    bool FDemandeUtilisateur = false;
    std::unique_ptr<TKXSkinPopupMenu> FMenuTri;
    QString FNomColonneClic;
    std::unique_ptr<TInfosLibelle> FLibelleExtraction, FLibelleSelection;
    std::unique_ptr<TInfosZoneLibre> FZoneLibre;
    QCursor FDragCursor;
    bool FCtl3D = true;
    bool FDestruction = false;
};

// Controls of a screen start their drags here, so that a skinned list around the source hears
// the drag's end as its own (the source is the list, as for drops): Glisser runs the drag and
// then tells the list, TerminerGlissement only tells it.
Qt::DropAction Glisser(QWidget* ASource, QDrag& AGlissement, Qt::DropActions AActions);
void TerminerGlissement(QWidget* ASource, QObject* ACible, QPoint APoint);

}  // namespace orv
