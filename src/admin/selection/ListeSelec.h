// The selection list of the administration screens: a frame around the kit's skinned list
// whose rows, columns and texts come from a content (ContenuSelec.h). It works as a list with
// single or multiple selection, or as a list of tick marks (a first "Check" column), searches a
// row as the user types, offers a sort menu on a band above the list, a creation row, deletion
// and in-place modification through its content, and computes its own ideal size, which it
// hands to its host (TKXSelec) or takes itself.
//
// The ticks: the content gives each row's own state (0 unticked, 1 ticked, 2 partly ticked,
// 3 ticked and fixed); the list keeps two sets that override it, the rows the user ticked and
// the rows the user unticked. The state shown is 1 for the first set, 0 for the second, else
// the row's own. In selection mode the ticked set is the selection.
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "admin/selection/ContenuSelec.h"
#include "ui/kit/lists/ColonnesListe.h"
#include "ui/kit/lists/ProtocoleListe.h"

class QLabel;

namespace orv {

class TKXSkinListe;
class TKXFlatBoutonImage;
class TKXSkinPopupMenu;
class TKXPopupMenu;
class TKXLabel;
class TTarquoStringList;

// Options of a list, a set of these bits.
enum : uint32_t {
    cSelecMultiple = 1,
    cSelecCoches = 2,  // sets cSelecSansSelection and clears cSelecMultiple
    cSelecCreation = 4,
    cSelecCentre = 8,
    cSelecSansLignesVerticales = 16,
    cSelecSansRecherche = 32,
    cSelecModification = 64,  // not with the tick column
    cSelecCrayon = 128,
    cSelecPoubelle = 256,
    cSelecSuppression = 512,
    cSelecToucheSuppr = 1024,  // when cSelecSuppression is not set
    cSelecHints = 2048,
    cSelecSansSelection = 4096,
    cSelecValidationToujours = 8192,
    cSelecHintsCellules = 16384,
    cSelecEntetesGras = 32768,
    cSelecEntetesNonDessines = 65536,
    cSelecCreationsEnchainees = 131072,
    cSelecSansRepartition = 262144,
};

// The identifier of the tick column among the column identifiers.
constexpr int cColonneCoche = INT32_MIN;
// No column is narrower than this.
constexpr int cLargeurMinColonne = 10;
// The sort band's height when the sort menu has items.
constexpr int cHauteurBandeTri = 17;

// Shares AReste pixels among the weighted columns: a positive entry of ALargeurs is a weight,
// an entry of 0 or less a fixed width of its absolute value (kept). Each weighted column gets
// its share of what the fixed widths leave, to the nearest (ties to even), the last weighted
// one the remainder. False, ALargeurs unchanged, when a weighted column would get less than
// cLargeurMinColonne; AResultat then is left alone.
bool RepartirLargeurs(const std::vector<int>& ALargeurs, int AReste, std::vector<int>& AResultat);

// The row the search by typing lands on among ATextes (the trimmed texts of the search
// column, from the start row, with -1 for a row the content does not let the search reach):
// in ordered mode the first whose text is not before ATexte (case-insensitive, French
// collation), else the first acceptable row; otherwise the first that starts with ATexte
// (case-insensitive), else -1. The answer is an index in ATextes.
int ChercherLigneSelec(const QStringList& ATextes, const std::vector<bool>& ACherchables,
                       const QString& ATexte, bool AOrdonnee);

class TListeSelec : public QWidget, public TEvenementsListe {
public:
    // AConteneur may be null: the list then sizes itself.
    TListeSelec(QWidget* AOwner, IContainerListeSelec* AConteneur);
    ~TListeSelec() override;

    // Loads the content: false, nothing else done, when its first Remplir answers 1.
    bool Initialiser(TContenuSelec* AContenu, uint32_t AOptions);
    // For a content over strings: tick options become ticks without selection, others a
    // multiple selection; AN rows, ACoches ticked, one column of ALargeur (fixed part included).
    bool InitialiserStrings(TContenuSelec* AContenu, int AN, int ALargeur, uint32_t AOptions,
                            const TEnsembleLignes& ACoches);

    // Columns by identifier with their widths (see RepartirLargeurs); a width of 0 keeps the
    // width of a column that existed.
    void SetColonnes(const std::vector<int>& AIdentifiants, const std::vector<int>& ALargeurs);
    void SetNbLignesVisiblesMax(int AN);
    int NbLignesVisiblesMax() const { return FNbLignesVisiblesMax; }
    // The most rows the list's present height shows (at least the minimum) become the most
    // visible rows.
    void RecompterLignesVisibles();
    // One factor per header row (a multiple of the default row height; 0 the default).
    void SetHauteursEntetes(const std::vector<double>& AFacteurs);
    void SetRecherche(bool AOrdonnee, int ALigneDepart, int AColonne);
    // The sort menu on the band: one item per caption (numbered from 0), ALibellePar before the
    // current item's caption ("Cumul par : " when empty).
    void SetTris(const QStringList& ALibelles, const QString& ALibellePar,
                 std::function<void(TListeSelec*, int)> ASurTri, int ANumero);
    void SetOptions(uint32_t AOptions);
    uint32_t Options() const { return FOptions; }
    bool AOption(uint32_t AOption) const { return FOptions & AOption; }
    void SetTailleMin(int ALargeurMin, int AHauteurMin);
    void SetTailleMax(int ALargeurMax, int AHauteurMax);
    void SetLignesModifiables(const std::vector<int>& AColonnes) { FColonnesModifiables = AColonnes; }
    void SetColonnesCreation(const std::vector<int>& AColonnes) { FColonnesCreation = AColonnes; }
    void SetTriColonnes(int ATri1, int ATri2);

    std::function<void(TListeSelec*, int)> SurTri;
    std::function<void(TListeSelec*, int ALigne, int AColonne)> SurClicDroit;
    std::function<TKXPopupMenu*(TListeSelec*, const TEnsembleLignes& ACoches,
                                const TEnsembleLignes& ADecoches)>
        SurDemandeMenu;

    // Reloads from the content (AMode 1 a refresh); answers Remplir's answer.
    int Rafraichir(int AMode);
    // Validates through the content and tells the host how it ended (0, 1 or 2).
    int Valider();
    // Valider from a click or a key: a refusal raised by the content is shown to the user.
    void ValiderDepuisInterface();
    // The content's (always with cSelecValidationToujours).
    bool ValidationPossible();
    // The host's third button.
    void Nouveau();
    void Supprimer();
    // The ticked rows; in tick mode also each row whose own state is 1 and that is not unticked.
    TEnsembleLignes LignesSelectionnees();
    void GetCoches(TEnsembleLignes& ACoches, TEnsembleLignes& ADecoches) const;
    void SetCoches(const TEnsembleLignes& ACoches, const TEnsembleLignes& ADecoches);
    const TEnsembleLignes& Coches() const { return FCoches; }
    const TEnsembleLignes& Decoches() const { return FDecoches; }
    TContenuSelec* Contenu() const { return FContenu; }
    // Gives the content back and forgets it.
    TContenuSelec* DetacherContenu();
    int NombreLignes() const { return FN; }
    bool ModeCoches() const { return AOption(cSelecCoches); }
    bool AvecCreation() const { return AOption(cSelecCreation); }

    // The state shown for a row.
    uint8_t EtatAffiche(int ALigne);
    uint8_t EtatEntete() const { return FEtatEntete; }
    // A click on the tick of a data row, as the mouse gives it.
    void CliquerCoche(int ALigne);

    // Sizes: the fixed part of the width (bar, grid lines, tick column), the ideal size, and
    // the redistribution of the weighted columns to a new width of the frame (false when one
    // would get below 10 pixels: the previous widths stay).
    int PartieFixe() const;
    QSize TailleIdeale();
    // Sends the ideal size to the host, or takes it.
    void AjusterTaille();
    bool RepartirColonnes(int ALargeur);
    // The current pixel width of each column, in the identifiers' order.
    std::vector<int> LargeursColonnes() const { return FLargeursCourantes; }
    int HauteurEntetes() const;
    // The search by typing (as the list's typeahead hands it).
    void Rechercher(const QString& ATexte);
    // The row where a search landed in tick mode, -1 before any.
    int LigneRecherche() const { return FLigneRecherche; }

    TKXSkinListe* ListeChoix() const { return FListeChoix; }
    TTarquoStringList* Grille() const;
    QWidget* PanelTri() const { return FPanelTri; }
    TKXLabel* LabelPar() const { return FLabelPar; }
    TKXLabel* LabelTri() const { return FLabelTri; }
    TKXSkinPopupMenu* PopupTri() const { return FPopupTri.get(); }
    TKXFlatBoutonImage* BoutonPopupTri() const { return FBoutonTri; }
    // Chooses an item of the sort menu, as the user does.
    void ChoisirTri(int ANumero);

    // The grid rows and data rows.
    int LignesFixes() const;
    int LigneDeGrille(int ARangee) const { return ARangee - LignesFixes(); }
    int IdentifiantColonne(int AColGrille) const;
    // The rectangle of a data cell (column identifier, or cColonneCoche) in the frame.
    QRect RectCellule(int AColonne, int ALigne) const;

    // The skinned list's events.
    std::optional<bool> SurRequeteSelection(TListCoord ACellule) override;
    std::optional<bool> SurRequeteCreation(TListCoord ACellule) override;
    std::optional<bool> SurRequeteSuppression(TListCoord ACellule) override;
    void SurSuppression() override;
    void SurSelection() override;
    std::optional<int> SurParseur(const QString& ATexte) override;
    void OnMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, int X, int Y) override;
    void OnDblClick() override;
    void OnKeyDown(int& AKey, Qt::KeyboardModifiers AShift) override;
    void SurTrierColonnes(TTrisChanges) override;

    // The ideal size last computed, for a layout that holds the list.
    QSize sizeHint() const override { return FTailleIdeale; }

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

private:
    void AppliquerOptions();
    void ConstruireColonnes();
    void AppliquerLargeurs();
    void ApresChangement();
    void Basculer(int ALigne);
    void DecocherIncompatibles(int ALigne);
    void NotifierCoches(bool AAjout, int ALigne);
    void ModifierLigneSelectionnee();
    void ModifierCelluleCliquee(int AColonne, int ALigne);
    void CreerParLigneCreation();
    bool EstColonneModifiable(int AColonne) const;
    void DessinerCellule(int AColGrille, int ARangee, QRect& ARect, TListTarquoDrawState AEtat);
    void DessinerEnteteCellule(int AColGrille, int ARangee, QRect& ARect);
    void DessinerMarque(QPainter& p, const QRect& ARect, uint8_t AEtat, bool AEntete);
    int NumeroEntete(int ARangee) const;
    void Erreur(int AOperation, const Exception& AErreur);
    TEnsembleLignes SelectionGrille() const;
    void DefinirSelectionGrille(const TEnsembleLignes& ALignes);

    IContainerListeSelec* FConteneur;
    TContenuSelec* FContenu = nullptr;
    uint32_t FOptions = 0;
    int FN = 0;
    TEnsembleLignes FCoches, FDecoches;
    std::vector<int> FIdentifiants;       // display order
    std::vector<int> FLargeurs;           // as given: > 0 weight, <= 0 fixed
    std::vector<int> FLargeursCourantes;  // pixels
    std::vector<int> FColonnesModifiables;
    std::vector<int> FColonnesCreation;
    std::vector<double> FFacteursEntetes{0.0};
    int FNbLignesVisiblesMax = 25;
    int FNbLignesVisiblesMin = 2;
    int FLargeurMin = 0, FHauteurMin = 0;
    int FLargeurMax = INT32_MAX, FHauteurMax = INT32_MAX;
    int FTri1 = -1, FTri2 = -1;  // column identifiers; -1 none
    bool FRechercheOrdonnee = true;
    int FRechercheDepart = 0;
    int FRechercheColonne = INT32_MIN;  // the first column when none
    int FLigneRecherche = -1;
    uint8_t FEtatEntete = cEtatCocheFige;
    int FEnteteCoche = 0;  // the header number holding the tick for all rows
    int64_t FHeureClicCoche = 0;
    bool FCochesVidesAvantClic = false;
    bool FClicCocheEnAttente = false;
    bool FDoubleClicPermis = true;
    bool FAppuiDouble = false;
    int FLigneCliquee = -1, FColonneCliquee = -1;
    int FNbSelectionnesAvant = 0;
    bool FEnRepartition = false;
    bool FEnChangement = false;
    TEnsembleLignes FSelectionAvant;
    QString FTexteRefusSuppression;
    QImage FCocheVerte, FCocheVerteCadre, FCocheGrise, FCocheGriseCadre, FCocheVideCadre;

    TKXSkinListe* FListeChoix;
    QWidget* FPanelTri;
    TKXFlatBoutonImage* FBoutonTri;
    TKXLabel* FLabelPar;
    TKXLabel* FLabelTri;
    std::unique_ptr<TKXSkinPopupMenu> FPopupTri;
    QStringList FLibellesTri;
    QSize FTailleIdeale{150, 100};
};

}  // namespace orv
