/*
 * Shows the rows of a content object in a grid and keeps the user's choice, as ticks or as the
 * grid's selection. The content supplies texts, states and decisions; the list holds the row count
 * and two sets, FCoches and FDecoches, whose rows override the content's own tick state.
 * Initialiser comes first: it sorts, fills and sets up the grid. Later changes pass through
 * NotifierCoches or Rafraichir to ApresChangement, which brings grid, header mark and host into
 * step. Valider offers both sets to the content and reports the outcome to the host, which also
 * applies the sizes worked out here.
 */
#include "admin/selection/ListeSelec.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cfenv>
#include <cmath>

#include "admin/selection/KXLabel.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/runtime/ResourceString.h"
#include "platform/Locale.h"
#include "ui/kit/controls/BoutonImagePlat.h"
#include "ui/kit/controls/MenuSkin.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

ORV_RESOURCESTRING(ListeSelec_RS_Nouveau, u"Nouveau");
ORV_RESOURCESTRING(ListeSelec_RS_CumulPar, u"Cumul par : ");

namespace {

constexpr int cColonneAucune = INT32_MAX;
// The skinned list around its grid: the vertical bar's panel and the outline.
constexpr int cLargeurHorsGrille = 18;
constexpr int cHauteurHorsGrille = 2;
constexpr int cHauteurLigne = 18;

// The program's pictures are drawn over fuchsia, their transparent colour.
QImage ImageCoche(const char16_t* ANom) {
    std::unique_ptr<TGraphique> g =
        ChargerGraphiqueRessource(TClasseGraphique::Png, QString::fromUtf16(ANom));
    g->Transparent = true;
    g->CouleurTransparente = clFuchsia;
    return g->ImageAffichable();
}

int64_t MaintenantMsSelec() {
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

// A positive width is a weight that shares the space, a negative one is fixed, and zero stays
// zero. The last weighted column takes what rounding leaves, so the sum is exact: three weights of
// 100 over 200 give 67, 67 and 66. With {100, -50, 200} over 260, 210 is shared as 70 and 140
// around the fixed 50. The answer is false, with AResultat untouched, when a share falls below the
// least column width.
bool RepartirLargeurs(const std::vector<int>& ALargeurs, int AReste, std::vector<int>& AResultat) {
    int fixes = 0;
    int64_t poids = 0;
    int derniere = -1;
    for (size_t i = 0; i < ALargeurs.size(); ++i) {
        if (ALargeurs[i] > 0) {
            poids += ALargeurs[i];
            derniere = int(i);
        } else {
            fixes += -ALargeurs[i];
        }
    }
    std::vector<int> resultat(ALargeurs.size());
    for (size_t i = 0; i < ALargeurs.size(); ++i) resultat[i] = std::abs(ALargeurs[i]);
    // Fixed columns only: they keep their widths whatever AReste is.
    if (derniere < 0) {
        AResultat = resultat;
        return true;
    }
    const int reste = AReste - fixes;
    int donne = 0;
    for (int i = 0; i < derniere; ++i) {
        if (ALargeurs[size_t(i)] <= 0) continue;
        // nearbyint rounds halves to even under the default rounding mode.
        const int part = int(std::nearbyint(double(ALargeurs[size_t(i)]) / double(poids) * reste));
        if (part < cLargeurMinColonne) return false;
        resultat[size_t(i)] = part;
        donne += part;
    }
    const int dernierePart = reste - donne;
    if (dernierePart < cLargeurMinColonne) return false;
    resultat[size_t(derniere)] = dernierePart;
    AResultat = resultat;
    return true;
}

// With AOrdonnee it answers the first searchable text not before ATexte, or the first searchable
// one when all come before; otherwise the first text beginning with ATexte, or -1. In Alpha,
// Delta, Mango, an ordered C gives 1 and Z gives 0, while an unordered C gives -1.
int ChercherLigneSelec(const QStringList& ATextes, const std::vector<bool>& ACherchables,
                       const QString& ATexte, bool AOrdonnee) {
    int premiere = -1;
    for (int i = 0; i < ATextes.size(); ++i) {
        if (size_t(i) < ACherchables.size() && !ACherchables[size_t(i)]) continue;
        if (premiere < 0) premiere = i;
        if (AOrdonnee ? AnsiCompareText(ATextes[i], ATexte) >= 0
                      : ATextes[i].startsWith(ATexte, Qt::CaseInsensitive))
            return i;
    }
    return AOrdonnee ? premiere : -1;
}

TListeSelec::TListeSelec(QWidget* AOwner, IContainerListeSelec* AConteneur)
    : QWidget(AOwner), FConteneur(AConteneur) {
    setObjectName(QStringLiteral("ListeSelec"));
    FCocheVerte = ImageCoche(u"COCHEVERTE");
    FCocheVerteCadre = ImageCoche(u"COCHEVERTEAVECCADRE");
    FCocheGrise = ImageCoche(u"CocheGrise");
    FCocheGriseCadre = ImageCoche(u"CocheGriseAvecCadre");
    FCocheVideCadre = ImageCoche(u"CocheVideAvecCadre");

    FPanelTri = new QWidget(this);
    FPanelTri->setObjectName(QStringLiteral("PanelTri"));
    FPanelTri->setGeometry(0, 0, width(), cHauteurBandeTri);
    FPanelTri->hide();
    FBoutonTri = new TKXFlatBoutonImage(FPanelTri);
    FBoutonTri->setObjectName(QStringLiteral("imgBtnPopupTri"));
    FBoutonTri->ChargerImage(QStringLiteral("TriListeSelec"));
    FBoutonTri->move(1, 0);
    FBoutonTri->OnClick = [this] {
        const QPoint coin = FListeChoix->mapToGlobal(QPoint(0, 0));
        FPopupTri->Popup(coin.x(), coin.y());
    };
    FLabelPar = new TKXLabel(FPanelTri);
    FLabelPar->setObjectName(QStringLiteral("LabelPar"));
    FLabelTri = new TKXLabel(FPanelTri);
    FLabelTri->setObjectName(QStringLiteral("LabelTri"));
    QFont gras = FLabelTri->font();
    gras.setBold(true);
    FLabelTri->setFont(gras);
    FPopupTri = std::make_unique<TKXSkinPopupMenu>(this);

    FListeChoix = new TKXSkinListe(this);
    FListeChoix->setObjectName(QStringLiteral("ListeChoix"));
    FListeChoix->SetEvenements(this);
    FListeChoix->SetScrollBars(false, true);
    TTarquoStringList* g = Grille();
    g->SetFixedCols(0);
    g->SetDefaultRowHeight(cHauteurLigne);
    g->SetRowCount(2);
    g->SetFixedRows(1);
    // Two filters, because mouse events go to the viewport and key events to the grid itself.
    g->viewport()->installEventFilter(this);
    g->installEventFilter(this);
    // Last, since it reads the tick picture's width and builds its columns in the grid.
    SetColonnes({0}, {150});
}

TListeSelec::~TListeSelec() {
    // The grid's events stop reaching a half-destroyed owner.
    FListeChoix->SetEvenements(nullptr);
}

TTarquoStringList* TListeSelec::Grille() const {
    return FListeChoix->Liste();
}

// The creation row counts as fixed and lies below the headers, so data row 0 is grid row
// LignesFixes().
int TListeSelec::LignesFixes() const {
    return int(FFacteursEntetes.size()) + (AvecCreation() ? 1 : 0);
}

// In tick mode grid column 0 holds the ticks and the others shift by one: with identifiers 7 and
// 9, column 1 is 7, column 2 is 9 and column 3 is none.
int TListeSelec::IdentifiantColonne(int AColGrille) const {
    if (ModeCoches()) {
        if (AColGrille == 0) return cColonneCoche;
        --AColGrille;
    }
    return AColGrille >= 0 && size_t(AColGrille) < FIdentifiants.size() ? FIdentifiants[size_t(AColGrille)]
                                                                        : cColonneAucune;
}

// Headers count upwards from 0, the one nearest the data. With two headers and a creation row,
// grid rows 0, 1 and 2 give 1, 0 and -1, the last being no header. Without the creation row, grid
// rows 0 and 1 give 1 and 0.
int TListeSelec::NumeroEntete(int ARangee) const {
    // Row space: the last fixed row is -1; the creation row, when there is one, is -1.
    const int ligne = ARangee - LignesFixes();
    return AvecCreation() ? -ligne - 2 : -ligne - 1;
}

// ALigne is a data row, or -1 for the creation row just above the data. An unknown column, or the
// tick column outside tick mode, gives a null rectangle, which ModifierLigneSelectionnee takes as
// a reason to stop.
QRect TListeSelec::RectCellule(int AColonne, int ALigne) const {
    int col = -1;
    if (AColonne == cColonneCoche) {
        if (ModeCoches()) col = 0;
    } else {
        for (size_t i = 0; i < FIdentifiants.size(); ++i)
            if (FIdentifiants[i] == AColonne) col = int(i) + (ModeCoches() ? 1 : 0);
    }
    if (col < 0) return {};
    return Grille()->RectCellule(col, ALigne + LignesFixes());
}

// Ticks and grid selection exclude each other: tick mode switches the grid's selection off and
// drops the multiple choice.
void TListeSelec::SetOptions(uint32_t AOptions) {
    if (AOptions & cSelecCoches) {
        AOptions |= cSelecSansSelection;
        AOptions &= ~cSelecMultiple;
    }
    FOptions = AOptions;
    if (FContenu) AppliquerOptions();
}

void TListeSelec::SetTailleMin(int ALargeurMin, int AHauteurMin) {
    FLargeurMin = ALargeurMin;
    FHauteurMin = AHauteurMin;
}

void TListeSelec::SetTailleMax(int ALargeurMax, int AHauteurMax) {
    FLargeurMax = ALargeurMax;
    FHauteurMax = AHauteurMax;
}

void TListeSelec::SetNbLignesVisiblesMax(int AN) {
    FNbLignesVisiblesMax = std::max(AN, 1);
}

// Turns the present height into the row limit, so that TailleIdeale keeps it. At a height of 200,
// with one 18-pixel header, 1-pixel lines and no sort band, (200 - 2 - 19) / 19 gives 9 rows.
void TListeSelec::RecompterLignesVisibles() {
    const TTarquoStringList* g = Grille();
    const int hauteur = height() - cHauteurHorsGrille - HauteurEntetes();
    FNbLignesVisiblesMax =
        std::max(FNbLignesVisiblesMin, hauteur / std::max(1, g->DefaultRowHeight() + g->ListLineWidth()));
}

void TListeSelec::SetHauteursEntetes(const std::vector<double>& AFacteurs) {
    FFacteursEntetes = AFacteurs;
    if (FContenu) AppliquerOptions();
}

void TListeSelec::SetRecherche(bool AOrdonnee, int ALigneDepart, int AColonne) {
    FRechercheOrdonnee = AOrdonnee;
    FRechercheDepart = std::max(ALigneDepart, 0);
    FRechercheColonne = AColonne;
}

void TListeSelec::SetTriColonnes(int ATri1, int ATri2) {
    FTri1 = ATri1;
    FTri2 = ATri2;
}

void TListeSelec::SetTris(const QStringList& ALibelles, const QString& ALibellePar,
                          std::function<void(TListeSelec*, int)> ASurTri, int ANumero) {
    FLibellesTri = ALibelles;
    SurTri = std::move(ASurTri);
    FPopupTri->Items.Items.clear();
    for (int i = 0; i < ALibelles.size(); ++i) {
        TMenuItem* item = FPopupTri->Items.Ajouter(ALibelles[i], [this, i] { ChoisirTri(i); });
        item->Tag = i;
    }
    FLabelPar->setText(ALibellePar.isEmpty() ? LoadResString(ListeSelec_RS_CumulPar) : ALibellePar);
    FLabelTri->setText(ANumero >= 0 && ANumero < ALibelles.size() ? ALibelles[ANumero] : QString());
    const int xPar = FBoutonTri->x() + FBoutonTri->width() + 3;
    FLabelPar->setGeometry(xPar, 0, FLabelPar->fontMetrics().horizontalAdvance(FLabelPar->text()) + 2,
                           cHauteurBandeTri);
    FLabelTri->setGeometry(FLabelPar->x() + FLabelPar->width() + 3, 0,
                           std::max(10, width() - FLabelPar->x() - FLabelPar->width() - 3), cHauteurBandeTri);
    FPanelTri->setHidden(ALibelles.isEmpty());
    // Called directly because showing or hiding the band moves the grid without changing this
    // widget's size; the handler does not read its argument.
    resizeEvent(nullptr);
    if (FContenu) AjusterTaille();
}

void TListeSelec::ChoisirTri(int ANumero) {
    if (ANumero < 0 || ANumero >= FLibellesTri.size()) return;
    FLabelTri->setText(FLibellesTri[ANumero]);
    if (SurTri) SurTri(this, ANumero);
}

// The part of the width that is not data: the surround, a line per column and the tick column. Two
// columns, 1-pixel lines and a 16-pixel tick picture give 18 + 2 + 19 = 39.
int TListeSelec::PartieFixe() const {
    const int ligne = AOption(cSelecSansLignesVerticales) ? 0 : Grille()->ListLineWidth();
    int fixe = cLargeurHorsGrille + ligne * int(FIdentifiants.size());
    if (ModeCoches()) fixe += FCocheVerte.width() + ligne + 2;
    return fixe;
}

// A width of 0 keeps the one the same identifier had before, so the old arrays are read before
// being replaced. Other widths are raised to the least column width with their sign kept, since a
// negative one marks a fixed column.
void TListeSelec::SetColonnes(const std::vector<int>& AIdentifiants, const std::vector<int>& ALargeurs) {
    std::vector<int> largeurs(AIdentifiants.size(), 0);
    for (size_t i = 0; i < AIdentifiants.size(); ++i) {
        int l = i < ALargeurs.size() ? ALargeurs[i] : 0;
        const auto ancienne = std::find(FIdentifiants.begin(), FIdentifiants.end(), AIdentifiants[i]);
        if (l == 0 && ancienne != FIdentifiants.end())
            l = FLargeurs[size_t(ancienne - FIdentifiants.begin())];
        else if (l != 0 && std::abs(l) < cLargeurMinColonne)
            l = l < 0 ? -cLargeurMinColonne : cLargeurMinColonne;
        largeurs[i] = l;
    }
    FIdentifiants = AIdentifiants;
    FLargeurs = largeurs;
    FLargeursCourantes.assign(largeurs.size(), 0);
    for (size_t i = 0; i < largeurs.size(); ++i) FLargeursCourantes[i] = std::abs(largeurs[i]);
    int total = PartieFixe();
    for (int l : FLargeursCourantes) total += l;
    // The last weighted column takes what is missing, in its weight too. With a least width of
    // 159, a single column of 100 and a fixed part of 19 make 119, so the column becomes 140.
    if (total < FLargeurMin) {
        for (size_t i = FLargeurs.size(); i-- > 0;)
            if (FLargeurs[i] > 0) {
                FLargeurs[i] += FLargeurMin - total;
                FLargeursCourantes[i] = FLargeurs[i];
                total = FLargeurMin;
                break;
            }
    }
    // Sort columns that no longer exist.
    auto existe = [this](int AId) {
        return std::find(FIdentifiants.begin(), FIdentifiants.end(), AId) != FIdentifiants.end();
    };
    // A sort on a removed column falls back to the first or second remaining one, without sorting
    // twice on the same.
    if (FTri1 >= 0 && !existe(FTri1)) FTri1 = FIdentifiants.empty() ? -1 : FIdentifiants[0];
    if (FTri2 >= 0 && !existe(FTri2)) {
        FTri2 = FIdentifiants.size() > 1 ? FIdentifiants[1] : -1;
        if (FTri2 == FTri1) FTri2 = -1;
    }
    ConstruireColonnes();
    // Keeps resizeEvent from sharing out again the widths just set.
    FEnRepartition = true;
    resize(total, height());
    FEnRepartition = false;
}

// The column names carry the identifiers; SurTrierColonnes finds them again by the same pattern,
// so both must change together.
void TListeSelec::ConstruireColonnes() {
    FListeChoix->ViderColonnes(false);
    auto cellule = [this](TTarquoStringList*, int c, int r, QRect& rect, TListTarquoDrawState e) {
        DessinerCellule(c, r, rect, e);
    };
    auto titre = [this](TTarquoStringList*, int c, int r, QRect& rect, TListTarquoDrawState) {
        DessinerEnteteCellule(c, r, rect);
    };
    if (ModeCoches())
        FListeChoix->AjouterColonneAvecMethodes(QStringLiteral("Check"), FCocheVerte.width() + 2, titre, {},
                                                cellule, {}, QString());
    for (size_t i = 0; i < FIdentifiants.size(); ++i)
        FListeChoix->AjouterColonneAvecMethodes(QStringLiteral("TListeSelec_%1").arg(FIdentifiants[i]),
                                                FLargeursCourantes[i], titre, {}, cellule, {}, QString());
    AppliquerLargeurs();
    if (FContenu) FContenu->ColonnesConstruites(this);
}

// Columns are addressed by display rank, which starts at 1; the tick column takes rank 1 when
// there is one.
void TListeSelec::AppliquerLargeurs() {
    TTarquoStringList* g = Grille();
    const int decalage = ModeCoches() ? 1 : 0;
    if (ModeCoches()) g->SetLargeurColParNum(g->GetNumColParRangAffiche(1), FCocheVerte.width() + 2);
    for (size_t i = 0; i < FLargeursCourantes.size(); ++i)
        g->SetLargeurColParNum(g->GetNumColParRangAffiche(int(i) + 1 + decalage), FLargeursCourantes[i]);
}

// Shares out from FLargeurs, the widths as set, and not from the current ones, so rounding does
// not build up over repeated resizes. When a column would get too narrow it answers false and
// leaves the columns as they were.
bool TListeSelec::RepartirColonnes(int ALargeur) {
    const int fixe = PartieFixe();
    const int disponible = std::max(ALargeur - fixe, FLargeurMin - fixe);
    std::vector<int> largeurs;
    if (!RepartirLargeurs(FLargeurs, disponible, largeurs)) return false;
    if (largeurs != FLargeursCourantes) {
        FLargeursCourantes = largeurs;
        AppliquerLargeurs();
    }
    return true;
}

int TListeSelec::HauteurEntetes() const {
    const TTarquoStringList* g = Grille();
    int h = FPanelTri->isHidden() ? 0 : cHauteurBandeTri;
    for (int r = 0; r < LignesFixes() && r < g->RowCount(); ++r) h += g->RowHeights(r) + g->ListLineWidth();
    return h;
}

// The rows shown are the data rows kept between the two limits. With 50 rows, a limit of 10, one
// header, 18-pixel rows and 1-pixel lines, the height is 190 + 19 + 1 + 2 = 212. The least height
// wins over the greatest if they conflict.
QSize TListeSelec::TailleIdeale() {
    const TTarquoStringList* g = Grille();
    int largeur = PartieFixe();
    for (int l : FLargeursCourantes) largeur += l;
    const int lignes = std::max(FNbLignesVisiblesMin, std::min(FN, FNbLignesVisiblesMax));
    int hauteur = lignes * (g->DefaultRowHeight() + g->ListLineWidth()) + HauteurEntetes() +
                  g->ListLineWidth() + cHauteurHorsGrille;
    hauteur = std::max(FHauteurMin, std::min(hauteur, FHauteurMax));
    largeur = std::min(largeur, FLargeurMax);
    return {largeur, hauteur};
}

// With a host the list does not resize itself: the host lays out its window and sets the list's
// geometry in return.
void TListeSelec::AjusterTaille() {
    const QSize t = TailleIdeale();
    if (t != FTailleIdeale) {
        FTailleIdeale = t;
        updateGeometry();
    }
    if (FConteneur)
        FConteneur->Redimensionner(this, t.width(), t.height());
    else
        resize(t);
}

void TListeSelec::resizeEvent(QResizeEvent*) {
    const int haut = FPanelTri->isHidden() ? 0 : cHauteurBandeTri;
    FPanelTri->setGeometry(0, 0, width(), cHauteurBandeTri);
    FListeChoix->setGeometry(0, haut, width(), std::max(0, height() - haut));
    // A refusal is ignored here: the columns then keep their widths.
    if (!AOption(cSelecSansRepartition) && !FEnRepartition) RepartirColonnes(width());
}

// False means nothing to show, either without a content or when Remplir answers 1. The options
// come first because they decide on the tick column, and the sort is given before the filling so
// that the content knows it when it supplies the rows.
bool TListeSelec::Initialiser(TContenuSelec* AContenu, uint32_t AOptions) {
    SetOptions(AOptions);
    FContenu = AContenu;
    if (!FContenu) return false;
    FContenu->Initialiser(this);
    if (FTri1 >= 0) FContenu->Trier(this, FTri1, FTri2);
    TEnsembleLignes coches, decoches;
    int n = 0;
    if (FContenu->Remplir(this, coches, 0, n, decoches) == 1) return false;
    FN = std::max(n, 0);
    FCoches = coches;
    FDecoches = decoches;
    FEtatEntete = FContenu->EtatCocheEntete(this);
    AppliquerOptions();
    return true;
}

// For contents whose row count and ticks come from the caller, which replace what Remplir gave.
// Outside tick mode the multiple selection is forced on.
bool TListeSelec::InitialiserStrings(TContenuSelec* AContenu, int AN, int ALargeur, uint32_t AOptions,
                                     const TEnsembleLignes& ACoches) {
    if (AOptions & cSelecCoches) {
        AOptions |= cSelecCoches | cSelecSansSelection;
    } else {
        AOptions |= cSelecMultiple;
        AOptions &= ~cSelecSansSelection;
    }
    SetOptions(AOptions);
    // After SetOptions, because the fixed part depends on tick mode; the single column fills the
    // rest.
    SetColonnes({0}, {std::max(cLargeurMinColonne, ALargeur - PartieFixe())});
    if (!Initialiser(AContenu, AOptions)) return false;
    FN = std::max(AN, 0);
    FCoches = ACoches;
    AppliquerOptions();
    return true;
}

// Sets the grid up again from the options, header factors, columns and FN. It is needed when the
// fixed rows or the options change; Rafraichir is enough when only the data do.
void TListeSelec::AppliquerOptions() {
    TTarquoStringList* g = Grille();
    TTarquoOptions options = 0;
    if (AOption(cSelecSansSelection))
        options |= OptT(SansSelection);
    else if (AOption(cSelecMultiple))
        options |= OptT(AvecMultiSelec);
    if (AOption(cSelecSuppression)) options |= OptT(AvecSuppression);
    if (AvecCreation()) options |= OptT(TTarquoOption::AvecCreation);
    // The rows: headers, the creation row, then the data (the grid keeps one row at least).
    const int fixes = LignesFixes();
    // With FN at 0 one empty data row remains, which is why rows taken from the grid are checked
    // against FN before use.
    g->SetRowCount(fixes + std::max(FN, 1));
    g->SetFixedRows(fixes);
    g->SetTarquoOptions(options);
    g->SetEditable(true);
    if (AvecCreation()) {
        g->SetLibelleCreationCourt(LoadResString(ListeSelec_RS_Nouveau));
        g->SetLibelleCreationLong(LoadResString(ListeSelec_RS_Nouveau));
    }
    // With factors 1 and 2.5 and 18-pixel rows, the top row gets 45 and the one below 18; a factor
    // of 0 or less gives the default height.
    for (int r = 0; r < int(FFacteursEntetes.size()); ++r) {
        // The headers are on top, the lowest one being header 0.
        const double facteur = FFacteursEntetes[FFacteursEntetes.size() - 1 - size_t(r)];
        g->SetRowHeights(
            r, facteur > 0 ? int(std::floor(g->DefaultRowHeight() * facteur)) : g->DefaultRowHeight());
    }
    TListOptions lignes = g->Options();
    if (AOption(cSelecSansLignesVerticales))
        lignes &= ~Opt(goVertLine);
    else
        lignes |= Opt(goVertLine);
    g->SetOptions(lignes);
    FListeChoix->SetAvecBouton(boCrayon, AOption(cSelecCrayon));
    FListeChoix->SetAvecBouton(boPoubelle, AOption(cSelecPoubelle));
    FListeChoix->OnBoutonCrayonClick = [this] { ModifierLigneSelectionnee(); };
    FListeChoix->OnBoutonPoubelleClick = [this] { Supprimer(); };
    FListeChoix->SetShowHint(AOption(cSelecHints | cSelecHintsCellules));
    if (AOption(cSelecHintsCellules))
        FListeChoix->SurAccederHint = [this](int ACol, int ARow, QString&, int&) {
            QString texte;
            if (FContenu) FContenu->TexteBulle(this, IdentifiantColonne(ACol), texte, LigneDeGrille(ARow));
            return texte;
        };
    else
        FListeChoix->SurAccederHint = nullptr;
    FListeChoix->LibelleSelection().Automatique = !ModeCoches();
    ConstruireColonnes();
    FListeChoix->DefinirNombreLignes(std::max(FN, 1), 0, 0);
    if (!AOption(cSelecSansSelection)) g->ViderSelection();
    ApresChangement();
    if (FContenu)
        for (size_t i = 0; i < FIdentifiants.size(); ++i) {
            QString bulle;
            FContenu->BulleColonne(this, FIdentifiants[i], bulle);
            if (!bulle.isEmpty()) g->SetBulleTitre(int(i) + 1 + (ModeCoches() ? 1 : 0), bulle);
        }
    AjusterTaille();
}

// Remplir works on copies, so an answer of 1 leaves the rows and ticks as they were. The columns
// and options are not rebuilt; AMode goes to the content as it is.
int TListeSelec::Rafraichir(int AMode) {
    if (!FContenu) return 1;
    TEnsembleLignes coches = FCoches, decoches = FDecoches;
    int n = FN;
    const int reponse = FContenu->Remplir(this, coches, AMode, n, decoches);
    if (reponse == 1) return reponse;
    FN = std::max(n, 0);
    FCoches = coches;
    FDecoches = decoches;
    TTarquoStringList* g = Grille();
    g->SetRowCount(LignesFixes() + std::max(FN, 1));
    FListeChoix->DefinirNombreLignes(std::max(FN, 1), 0, 0);
    ApresChangement();
    g->viewport()->update();
    AjusterTaille();
    return reponse;
}

TEnsembleLignes TListeSelec::SelectionGrille() const {
    TEnsembleLignes lignes;
    const int fixes = LignesFixes();
    for (uint32_t r : Grille()->Selection().Lignes())
        if (int(r) - fixes >= 0 && int(r) - fixes < FN) lignes.insert(int(r) - fixes);
    return lignes;
}

void TListeSelec::DefinirSelectionGrille(const TEnsembleLignes& ALignes) {
    std::vector<uint32_t> numeros;
    for (int l : ALignes)
        if (l >= 0 && l < FN) numeros.push_back(uint32_t(l));
    Grille()->DefinirSelection(numeros);
}

// Common last step after ticks or rows change. FSelectionAvant keeps the state against which
// SurSelection later tells an addition from a removal.
void TListeSelec::ApresChangement() {
    if (!FContenu) return;
    if (!ModeCoches() && !AOption(cSelecSansSelection)) DefinirSelectionGrille(FCoches);
    FSelectionAvant = FCoches;
    FEtatEntete = FContenu->EtatCocheEntete(this);
    if (ModeCoches()) FListeChoix->LibelleSelection().SetCaption(QString::number(FCoches.size()));
    if (FConteneur) FConteneur->SelectionChangee(this);
}

bool TListeSelec::ValidationPossible() {
    if (AOption(cSelecValidationToujours)) return true;
    return FContenu && FContenu->ValidationPossible(this, FCoches, FDecoches);
}

// A row in either set shows that set's state; for the rest the content's own state stands.
uint8_t TListeSelec::EtatAffiche(int ALigne) {
    if (FCoches.count(ALigne)) return cEtatCoche;
    if (FDecoches.count(ALigne)) return cEtatDecoche;
    return FContenu ? FContenu->EtatCoche(this, ALigne) : cEtatDecoche;
}

// The sets hold departures from the content's own state. A row ticked by the content goes to
// FDecoches on the first click and leaves it on the second. A partial one goes to FCoches, then to
// FDecoches, then back to partial. A fixed tick found in neither set matches no branch and is left
// alone. FContenu must not be null.
void TListeSelec::Basculer(int ALigne) {
    const uint8_t propre = FContenu->EtatCoche(this, ALigne);
    if (FCoches.erase(ALigne)) {
        if (propre != cEtatDecoche) FDecoches.insert(ALigne);
    } else if (FDecoches.erase(ALigne)) {
    } else if (propre == cEtatDecoche || propre == cEtatPartiel) {
        FCoches.insert(ALigne);
    } else if (propre == cEtatCoche) {
        FDecoches.insert(ALigne);
    }
}

// Only ticked and partial rows are looked at, so a fixed tick stays even if incompatible.
void TListeSelec::DecocherIncompatibles(int ALigne) {
    for (int k = 0; k < FN; ++k) {
        if (k == ALigne) continue;
        const uint8_t etat = EtatAffiche(k);
        if ((etat != cEtatCoche && etat != cEtatPartiel) || FContenu->Compatibles(this, ALigne, k)) continue;
        FCoches.erase(k);
        // Taking the row out of FCoches would let the content's own tick show again.
        if (FContenu->EtatCoche(this, k) != cEtatDecoche) FDecoches.insert(k);
    }
}

void TListeSelec::CliquerCoche(int ALigne) {
    if (!FContenu || ALigne < 0 || ALigne >= FN) return;
    const uint8_t avant = EtatAffiche(ALigne);
    Basculer(ALigne);
    const bool ajout = EtatAffiche(ALigne) == cEtatCoche && avant != cEtatCoche;
    if (ajout) DecocherIncompatibles(ALigne);
    NotifierCoches(ajout, ALigne);
}

// True from the content asks for the rows to be filled again. ApresChangement follows in both
// cases, because Rafraichir returns before its own call to it when the content answers 1.
void TListeSelec::NotifierCoches(bool AAjout, int) {
    if (FContenu->CochesModifiees(this, AAjout, FDecoches, FCoches))
        Rafraichir(1);
    else
        Grille()->viewport()->update();
    ApresChangement();
}

// FCoches alone misses the rows the content itself reports as ticked; they are added unless they
// have been unticked. Fixed ticks are not added.
TEnsembleLignes TListeSelec::LignesSelectionnees() {
    TEnsembleLignes lignes = FCoches;
    if (ModeCoches() && FContenu)
        for (int i = 0; i < FN; ++i)
            if (FContenu->EtatCoche(this, i) == cEtatCoche && !FDecoches.count(i)) lignes.insert(i);
    return lignes;
}

void TListeSelec::GetCoches(TEnsembleLignes& ACoches, TEnsembleLignes& ADecoches) const {
    ACoches = FCoches;
    ADecoches = FDecoches;
}

void TListeSelec::SetCoches(const TEnsembleLignes& ACoches, const TEnsembleLignes& ADecoches) {
    FCoches = ACoches;
    FDecoches = ADecoches;
    Grille()->viewport()->update();
    ApresChangement();
}

// Freeing the content is now up to the caller; from here on, handlers that need one return at
// once.
TContenuSelec* TListeSelec::DetacherContenu() {
    TContenuSelec* contenu = FContenu;
    FContenu = nullptr;
    return contenu;
}

// Answers 0 when the content accepts, 2 when it refuses and the list has been filled again, and 1
// when there is no content or that filling says nothing is left to show. The host hears the code,
// except in the case without content. Until a step succeeds code stays 1, so a failure reaches the
// host as an ending without a choice.
int TListeSelec::Valider() {
    if (!FContenu) return 1;
    int code = 1;
    try {
        if (FContenu->Valider(this, FCoches, FDecoches)) {
            code = 0;
        } else {
            TEnsembleLignes coches = FCoches, decoches = FDecoches;
            int n = FN;
            if (FContenu->Remplir(this, coches, 0, n, decoches) == 1) {
                code = 1;
            } else {
                FN = std::max(n, 0);
                FCoches = coches;
                FDecoches = decoches;
                AppliquerOptions();
                code = 2;
            }
        }
    } catch (...) {
        // The host still hears that the list is done, then the failure goes on to the caller.
        if (FConteneur) FConteneur->Terminer(this, code);
        throw;
    }
    if (FConteneur) FConteneur->Terminer(this, code);
    return code;
}

// A direct call to Valider lets the exception out; the click handlers come through here so that it
// stops with a message.
void TListeSelec::ValiderDepuisInterface() {
    try {
        Valider();
    } catch (const Exception& e) {
        // A refusal raised by the content while validating from a click: the user is told.
        MessageSimple(true, e.Message(), QString(), MS_Erreur, MS_BoutonsOK);
    }
}

void TListeSelec::Nouveau() {
    if (FContenu && FContenu->Nouveau(this, Grille()->viewport()->rect())) Rafraichir(1);
}

void TListeSelec::Erreur(int AOperation, const Exception& AErreur) {
    if (FContenu) FContenu->AfficherErreur(this, AOperation, AErreur);
}

void TListeSelec::Supprimer() {
    if (!FContenu) return;
    const TEnsembleLignes lignes = LignesSelectionnees();
    if (lignes.empty()) return;
    try {
        if (FContenu->Supprimer(this, lignes)) Rafraichir(1);
    } catch (const Exception& e) {
        // The content's refusal is its to show; the deletion is abandoned.
        Erreur(3, e);
    }
}

bool TListeSelec::EstColonneModifiable(int AColonne) const {
    return std::find(FColonnesModifiables.begin(), FColonnesModifiables.end(), AColonne) !=
           FColonnesModifiables.end();
}

// Needs exactly one chosen row. DebutFinModification opens the change with 2, and closes it with 1
// when the editable columns were all gone through or 0 when one stopped it.
void TListeSelec::ModifierLigneSelectionnee() {
    if (!FContenu) return;
    const TEnsembleLignes lignes = LignesSelectionnees();
    if (lignes.size() != 1) return;
    const int ligne = *lignes.begin();
    try {
        if (!FContenu->DebutFinModification(this, 2, ligne)) return;
        int issue = 1;
        for (int colonne : FColonnesModifiables) {
            bool figee = FContenu->LigneFigee(this, ligne);
            QString texte;
            FContenu->TexteCellule(this, colonne, texte, figee, ligne);
            const QRect rect = RectCellule(colonne, ligne);
            // A column not displayed has a null rectangle and ends the walk, just as a frozen cell
            // or an editor answering 0 does.
            if (figee || rect.isNull() || FContenu->ModifierCellule(this, 1, rect, colonne, ligne) == 0) {
                issue = 0;
                break;
            }
        }
        if (FContenu->DebutFinModification(this, issue, ligne)) Rafraichir(1);
    } catch (const Exception& e) {
        // The content's refusal is its to show; the modification is abandoned.
        Erreur(1, e);
    }
}

// Edits the columns one by one on the creation row, between DebutFinCreation calls with 2 to open
// and 1 or 0 to close. With chained creations a completed row starts the next one; a stopped or
// failed one ends the chain.
void TListeSelec::CreerParLigneCreation() {
    if (!FContenu) return;
    const std::vector<int> colonnes = FColonnesCreation.empty() ? FIdentifiants : FColonnesCreation;
    int issue = 0;
    do {
        issue = 0;
        try {
            FContenu->DebutFinCreation(this, 2);
            issue = 1;
            for (int colonne : colonnes) {
                const QRect rect = RectCellule(colonne, -1);
                if (FContenu->ModifierCellule(this, 2, rect, colonne, -1) == 0) {
                    issue = 0;
                    break;
                }
            }
            FContenu->DebutFinCreation(this, issue);
        } catch (const Exception& e) {
            // The content's refusal is its to show; the creation is abandoned.
            Erreur(2, e);
            issue = 0;
        }
        Rafraichir(1);
    } while (issue == 1 && AOption(cSelecCreationsEnchainees) && FContenu);
}

std::optional<bool> TListeSelec::SurRequeteSelection(TListCoord ACellule) {
    const int ligne = LigneDeGrille(ACellule.Y);
    if (!FContenu || ligne < 0 || ligne >= FN) return false;
    const bool multiple = AOption(cSelecMultiple) && (DernierEtatTouches & Qt::ShiftModifier);
    return FContenu->LigneSelectionnable(this, ligne, multiple, IdentifiantColonne(ACellule.X));
}

std::optional<bool> TListeSelec::SurRequeteCreation(TListCoord) {
    // The creation runs through the content, not through the grid's own loop.
    CreerParLigneCreation();
    return false;
}

std::optional<bool> TListeSelec::SurRequeteSuppression(TListCoord) {
    if (!FContenu) return false;
    QString refus;
    FContenu->MessageSuppression(this, LignesSelectionnees(), refus);
    FTexteRefusSuppression = refus;
    if (!refus.isEmpty()) {
        QToolTip::showText(QCursor::pos(), refus, this);
        return false;
    }
    return true;
}

void TListeSelec::SurSuppression() {
    Supprimer();
}

// In selection mode FCoches is simply the grid's selection and FDecoches stays empty.
// FEnChangement is held because removing rows and ApresChangement both alter the grid's selection,
// which could call this again.
void TListeSelec::SurSelection() {
    if (!FContenu || ModeCoches() || FEnChangement) return;
    FEnChangement = true;
    TEnsembleLignes selection = SelectionGrille();
    const int cliquee = FLigneCliquee;
    // The clicked row wins: rows it does not go with are unselected. After a key there is no
    // clicked row (-1) and nothing is removed.
    if (cliquee >= 0 && selection.count(cliquee)) {
        for (int l : TEnsembleLignes(selection))
            if (l != cliquee && !FContenu->Compatibles(this, cliquee, l)) {
                Grille()->RetirerLigneSelectionnee(uint32_t(l + LignesFixes()));
                selection.erase(l);
            }
    }
    // Going from {2, 5} to {7} is an addition although the set shrank, because 7 is new; going
    // from {2, 5} to {2} is a removal.
    const bool ajout = (selection.size() == 1 && !FSelectionAvant.count(*selection.begin())) ||
                       selection.size() >= FSelectionAvant.size();
    FCoches = selection;
    FDecoches.clear();
    NotifierCoches(ajout, cliquee);
    FEnChangement = false;
}

// The content may search by itself: its row number or its miss is taken as given, and only -2
// makes the list compare the texts.
void TListeSelec::Rechercher(const QString& ATexte) {
    FLigneRecherche = -1;
    if (!FContenu) return;
    int ligne = FContenu->ChercherTexte(this, ATexte);
    if (ligne == -2) {
        const int colonne =
            FRechercheColonne == INT32_MIN && !FIdentifiants.empty() ? FIdentifiants[0] : FRechercheColonne;
        QStringList textes;
        std::vector<bool> cherchables;
        for (int i = FRechercheDepart; i < FN; ++i) {
            bool figee = FContenu->LigneFigee(this, i);
            QString texte;
            FContenu->TexteCellule(this, colonne, texte, figee, i);
            textes << texte.trimmed();
            cherchables.push_back(FContenu->LigneCherchable(this, i));
        }
        const int trouvee = ChercherLigneSelec(textes, cherchables, ATexte, FRechercheOrdonnee);
        // The texts start at FRechercheDepart: with a start of 2, index 3 is row 5.
        ligne = trouvee >= 0 ? FRechercheDepart + trouvee : -1;
    }
    if (ligne < 0 || ligne >= FN) return;
    FLigneRecherche = ligne;
    if (ModeCoches()) FContenu->AllerALigne(this, ligne);
}

// No value means that no search took place, -1 that there is no row to move to; otherwise the
// answer is the data row counted from 1.
std::optional<int> TListeSelec::SurParseur(const QString& ATexte) {
    if (AOption(cSelecSansRecherche) || FN == 0 || ATexte.isEmpty()) return std::nullopt;
    Rechercher(ATexte);
    // In tick mode the content was told; the grid itself has no selection to move.
    if (ModeCoches() || FLigneRecherche < 0) return -1;
    return FLigneRecherche + 1;
}

void TListeSelec::OnMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers, int X, int Y) {
    if (!FContenu || AButton != Qt::LeftButton) return;
    const TListCoord cellule = Grille()->MouseCoord(X, Y);
    if (cellule.X < 0 || cellule.Y < 0) return;
    const int colonne = IdentifiantColonne(cellule.X);
    if (cellule.Y < LignesFixes()) {
        if (cellule.Y == Grille()->LigneCreation()) return;
        const int entete = NumeroEntete(cellule.Y);
        if (ModeCoches() && colonne == cColonneCoche && entete == FEnteteCoche) {
            TEnsembleLignes lignes;
            // The content answers with the rows that should end up ticked, and only rows that
            // differ are toggled: with row 1 ticked and an answer of {0, 1, 2}, rows 0 and 2
            // change.
            if (FContenu->CocherTout(this, FEtatEntete, lignes))
                for (int i = 0; i < FN; ++i) {
                    const uint8_t etat = EtatAffiche(i);
                    const bool coche = etat == cEtatCoche || etat == cEtatCocheFige;
                    if (coche != bool(lignes.count(i))) Basculer(i);
                }
            Rafraichir(1);
        } else {
            FContenu->ClicEntete(this, entete, colonne);
        }
        return;
    }
    const int ligne = LigneDeGrille(cellule.Y);
    if (ligne >= FN) return;
    // Otherwise the second press would undo the tick made by the first.
    if (FAppuiDouble) return;  // the double click's own handling follows
    FDoubleClicPermis = true;
    if (ModeCoches()) {
        if (!FContenu->LigneSelectionnable(this, ligne, false, colonne)) {
            FClicCocheEnAttente = false;
            return;
        }
        if (colonne != cColonneCoche && EstColonneModifiable(colonne)) {
            ModifierCelluleCliquee(colonne, ligne);
            return;
        }
        // Noted before the tick changes: OnDblClick needs to know whether this click made the only
        // tick.
        FHeureClicCoche = MaintenantMsSelec();
        FCochesVidesAvantClic = FCoches.empty() && FDecoches.empty();
        FClicCocheEnAttente = true;
        CliquerCoche(ligne);
    } else if (AOption(cSelecModification) && EstColonneModifiable(colonne)) {
        ModifierCelluleCliquee(colonne, ligne);
    }
}

void TListeSelec::ModifierCelluleCliquee(int AColonne, int ALigne) {
    bool figee = FContenu->LigneFigee(this, ALigne);
    QString texte;
    FContenu->TexteCellule(this, AColonne, texte, figee, ALigne);
    if (figee) return;
    // A double click on an edited cell must not validate the list.
    FDoubleClicPermis = false;
    try {
        if (FContenu->ModifierCellule(this, 0, RectCellule(AColonne, ALigne), AColonne, ALigne) == 1 &&
            isVisible())
            Rafraichir(1);
    } catch (const Exception& e) {
        // The content's refusal is its to show; the modification is abandoned.
        Erreur(0, e);
    }
}

// In tick mode a double click validates only if its first press ticked this row with both sets
// empty before. On row 3 with nothing ticked, the first press gives {3}, the second is ignored by
// OnMouseDown, and the double click then validates {3} if it came in time.
void TListeSelec::OnDblClick() {
    if (!FContenu || FLigneCliquee < 0) return;
    if (ModeCoches()) {
        const bool seule = FCoches.size() == 1 && *FCoches.begin() == FLigneCliquee && FDecoches.empty();
        const bool aTemps = MaintenantMsSelec() - FHeureClicCoche <= QApplication::doubleClickInterval();
        if (FClicCocheEnAttente && seule && FCochesVidesAvantClic && aTemps && ValidationPossible()) {
            FClicCocheEnAttente = false;
            ValiderDepuisInterface();
        }
        return;
    }
    const bool touches = QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (!FClicCocheEnAttente && FDoubleClicPermis && !touches && !EstColonneModifiable(FColonneCliquee) &&
        ValidationPossible())
        ValiderDepuisInterface();
}

void TListeSelec::OnKeyDown(int& AKey, Qt::KeyboardModifiers) {
    if (AKey == Qt::Key_Delete && AOption(cSelecToucheSuppr) && !AOption(cSelecSuppression)) {
        Supprimer();
        AKey = 0;
    } else if (AKey == Qt::Key_F2) {
        ModifierLigneSelectionnee();
        AKey = 0;
    }
}

// The rows are ordered by the content, not by the grid: the sorted columns' names are turned back
// into identifiers, -1 when there is none, and the rows are then filled again.
void TListeSelec::SurTrierColonnes(TTrisChanges) {
    if (!FContenu) return;
    auto identifiant = [this](const QString& ANom) {
        for (int id : FIdentifiants)
            if (ANom == QStringLiteral("TListeSelec_%1").arg(id)) return id;
        return -1;
    };
    FTri1 = identifiant(FListeChoix->GetNomColParNumTri(1));
    FTri2 = identifiant(FListeChoix->GetNomColParNumTri(2));
    FContenu->Trier(this, FTri1, FTri2);
    Rafraichir(1);
}

// Sees presses before the grid does, so the clicked row is known when the grid's own events
// arrive.
bool TListeSelec::eventFilter(QObject* AObjet, QEvent* AEvenement) {
    TTarquoStringList* g = Grille();
    if (AObjet == g && AEvenement->type() == QEvent::KeyPress) {
        // A row reached by key was not clicked.
        FLigneCliquee = -1;
    } else if (AObjet == g->viewport()) {
        switch (AEvenement->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                const auto* m = static_cast<QMouseEvent*>(AEvenement);
                const QPoint pos = m->position().toPoint();
                const TListCoord c = g->MouseCoord(pos.x(), pos.y());
                FAppuiDouble = AEvenement->type() == QEvent::MouseButtonDblClick;
                // A header, the creation row or the space past the data clears the clicked row.
                if (c.Y >= LignesFixes() && LigneDeGrille(c.Y) < FN) {
                    FLigneCliquee = LigneDeGrille(c.Y);
                    FColonneCliquee = IdentifiantColonne(c.X);
                } else {
                    FLigneCliquee = -1;
                }
                // Consumed, so the grid does not act on the right click itself.
                if (m->button() == Qt::RightButton && SurClicDroit && FContenu) {
                    SurClicDroit(this, c.Y >= 0 ? LigneDeGrille(c.Y) : -1, IdentifiantColonne(c.X));
                    return true;
                }
                break;
            }
            case QEvent::ContextMenu:
                if (SurClicDroit) return true;
                if (SurDemandeMenu && FContenu) {
                    if (TKXPopupMenu* menu = SurDemandeMenu(this, FCoches, FDecoches)) {
                        const QPoint p = static_cast<QContextMenuEvent*>(AEvenement)->globalPos();
                        menu->Popup(p.x(), p.y());
                        return true;
                    }
                }
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(AObjet, AEvenement);
}

// A row without a tick has no picture, while the header shows a framed one in every state. The
// picture is centred: 16 pixels wide in a 20-pixel cell, it starts 2 pixels in.
void TListeSelec::DessinerMarque(QPainter& p, const QRect& ARect, uint8_t AEtat, bool AEntete) {
    const QImage* image = nullptr;
    if (AEntete) {
        image = AEtat == cEtatDecoche   ? &FCocheVideCadre
                : AEtat == cEtatPartiel ? &FCocheGriseCadre
                                        : &FCocheVerteCadre;
    } else if (AEtat == cEtatCoche || AEtat == cEtatCocheFige) {
        image = &FCocheVerte;
    } else if (AEtat == cEtatPartiel) {
        image = &FCocheGrise;
    }
    if (!image || image->isNull()) return;
    p.drawImage(ARect.left() + (ARect.width() - image->width()) / 2,
                ARect.top() + (ARect.height() - image->height()) / 2, *image);
}

// The content prepares the cell, where it may change text, colours, font and alignment, and draws
// last, over the text. It gets a copy of the rectangle, so ARect keeps the grid's value.
void TListeSelec::DessinerCellule(int AColGrille, int ARangee, QRect& ARect, TListTarquoDrawState AEtat) {
    QPainter* p = Grille()->Canvas();
    if (!p) return;
    const int ligne = LigneDeGrille(ARangee);
    const QColor legere = VersQColor(FListeChoix->CouleurLegere());
    if (!FContenu || ligne < 0 || ligne >= FN) {
        p->fillRect(ARect, Grille()->Color());
        return;
    }
    const int colonne = IdentifiantColonne(AColGrille);
    if (colonne == cColonneCoche) {
        p->fillRect(ARect, legere);
        const uint8_t etat = EtatAffiche(ligne);
        // True from the content asks for the standard picture; false means it needs none.
        if (FContenu->DessinerCoche(this, ligne, *p, etat, ARect)) DessinerMarque(*p, ARect, etat, false);
        return;
    }
    bool figee = FContenu->LigneFigee(this, ligne);
    QString texte;
    FContenu->TexteCellule(this, colonne, texte, figee, ligne);
    const bool selectionnee = (AEtat & gdSelected) && !ModeCoches();
    const bool editable =
        !figee && EstColonneModifiable(colonne) && AOption(cSelecModification | cSelecCrayon);
    QBrush pinceau = p->brush();
    if (!selectionnee && !editable) pinceau = QBrush(legere);
    int alignement = AOption(cSelecCentre) ? 1 : 0;
    QRect rect = ARect;
    QFont police = p->font();
    FContenu->PreparerCellule(this, colonne, alignement, rect, texte, pinceau, police, selectionnee, ligne);
    p->setBrush(pinceau);
    p->setFont(police);
    // 1 is centred, 2 right, and another value left; in the headers another value gives centred
    // and 0 is left.
    const TFormatTexte format = alignement == 1   ? TFormatTexte(ftCentre)
                                : alignement == 2 ? ftDroite
                                                  : ftGauche;
    DessinerTexteCellule(*p, rect, 2, 2, texte, format);
    FContenu->ApresCellule(this, colonne, rect, *p, selectionnee, ligne);
}

// Only header 0 receives a column title; higher headers and the creation row start with an empty
// text, which PreparerEntete may fill.
void TListeSelec::DessinerEnteteCellule(int AColGrille, int ARangee, QRect& ARect) {
    QPainter* p = Grille()->Canvas();
    if (!p || !FContenu) return;
    const int entete = NumeroEntete(ARangee);
    const int colonne = IdentifiantColonne(AColGrille);
    if (colonne == cColonneCoche) {
        p->fillRect(ARect, p->brush());
        // The content gets the header as a row number above the data: header 0 becomes -1 and
        // header 1 becomes -2.
        if (entete == FEnteteCoche && FContenu->DessinerCoche(this, -1 - entete, *p, FEtatEntete, ARect))
            DessinerMarque(*p, ARect, FEtatEntete, true);
        return;
    }
    QString texte;
    if (entete == 0 && !AOption(cSelecEntetesNonDessines)) FContenu->TitreColonne(this, colonne, texte);
    int alignement = 1;
    QRect rect = ARect;
    QBrush pinceau = p->brush();
    QFont police = p->font();
    police.setBold(AOption(cSelecEntetesGras));
    FContenu->PreparerEntete(this, entete, alignement, rect, texte, pinceau, police, colonne);
    p->setBrush(pinceau);
    p->setFont(police);
    const TFormatTexte format = alignement == 0   ? TFormatTexte(ftGauche)
                                : alignement == 2 ? ftDroite
                                                  : ftCentre;
    DessinerTexteCellule(*p, rect, 2, 2, texte, format);
    FContenu->DessinerEntete(this, entete, rect, *p, colonne);
}

// A data row gives its cell's text, a header its column title. Row -1 is the creation row when
// there is one and then has no hint; otherwise it is the lowest header.
void TContenuSelec::TexteBulle(TListeSelec* AListe, int AColonne, QString& ATexte, int ALigne) {
    ATexte.clear();
    if (ALigne >= 0) {
        bool figee = LigneFigee(AListe, ALigne);
        TexteCellule(AListe, AColonne, ATexte, figee, ALigne);
    } else if (!(ALigne == -1 && AListe && AListe->AvecCreation())) {
        TitreColonne(AListe, AColonne, ATexte);
    }
}

}  // namespace orv
