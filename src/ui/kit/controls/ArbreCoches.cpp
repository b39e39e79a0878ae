/*
 * Draws and runs a tree of check boxes, radio buttons and labels whose siblings can be reordered.
 * An order set holds ranks, the model holds the nodes with their checks and validity, and the
 * control mirrors the model in a QTreeWidget whose items and nodes point at each other. A click or
 * key goes through eventFilter to Basculer, which sets the check with Cocher and then refreshes
 * validity with PropagerValidite. A drag or an arrow button changes a rank through Deplacer, which
 * sorts the siblings before the items are realigned. A parent must be added before its children,
 * and node pointers die with ViderArbre.
 */
#include "ui/kit/controls/ArbreCoches.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>

namespace orv {

// --- The order sets ---

TOrdresNodeTreeControl::TOrdresNodeTreeControl(int ALength) : FListe(size_t(std::max(ALength, 0)), -1) {}

// The number of slots stays as constructed; -1 marks a slot that no element holds.
void TOrdresNodeTreeControl::Vider() {
    std::fill(FListe.begin(), FListe.end(), -1);
}

// Takes the other set's length as well as its contents.
void TOrdresNodeTreeControl::Copie(const TOrdresNodeTreeControl& AOrdres) {
    FListe = AOrdres.FListe;
}

// The rank is the position in the list, the element is the value stored there. An absent element
// gives -1; when one appears twice, the lowest rank wins.
int TOrdresNodeTreeControl::GetOrdre(int AElement) const {
    const auto i = std::find(FListe.begin(), FListe.end(), AElement);
    return i == FListe.end() ? -1 : int(i - FListe.begin());
}

// Moves one element next to another and returns true only if the list changed. Both must be
// present and distinct. From [10, 11, 12, 13], placing 10 after 12 gives [11, 12, 10, 13], and
// placing 13 before 11 gives [10, 13, 11, 12].
bool TOrdresNodeTreeControl::Inserer(int AEltOrigine, int AEltCible, bool AAvantCible) {
    const int o = GetOrdre(AEltOrigine), c = GetOrdre(AEltCible);
    if (o < 0 || c < 0 || o == c) return false;
    // Insertion point counted while the moved element is still in the list: for 10 after 12 above,
    // c is 2 and t is 3.
    const int t = AAvantCible ? c : c + 1;
    if (o < c) {
        if (t - o == 1) return false;  // already in place
        // Moving down closes the gap left at o, so everything up to the target shifts one place
        // back and the element lands at t - 1, not t.
        for (int i = o; i < t - 1; ++i) FListe[size_t(i)] = FListe[size_t(i + 1)];
        FListe[size_t(t - 1)] = AEltOrigine;
    } else {
        if (o == t) return false;
        // Moving up shifts the elements from t to o - 1 one place forward, starting from the end
        // so that none is overwritten before it is copied.
        for (int i = o; i > t; --i) FListe[size_t(i)] = FListe[size_t(i - 1)];
        FListe[size_t(t)] = AEltOrigine;
    }
    return true;
}

// --- Nodes ---

TKXSkinDataNoeud::TKXSkinDataNoeud(TKXSkinDataNoeud* APere, TOrdresNodeTreeControl* AOrdresNoeud,
                                   int AElementOrdonne, TypeControlNoeud ANodeTypeControl, int AIdent)
    : Pere(APere),
      OrdresNoeud(AOrdresNoeud),
      ElementOrdonne(AElementOrdonne),
      NodeTypeControl(ANodeTypeControl),
      Ident(AIdent) {}

// Builds a picture name from kind, check and state. The state words agree in gender with the noun,
// so a checked, valid, unpressed radio gives BoutonRadioCocheActif and such a box gives
// BoiteCocheeActive.
QString TKXSkinDataNoeud::ImageIndex(bool AEtatClique) const {
    if (NodeTypeControl == TypeControlNoeud::cLibelle) return QStringLiteral("DeploiementIcone");
    const bool radio = NodeTypeControl == TypeControlNoeud::cRadioBouton;
    QString etat;
    // Invalid wins over pressed, so a disabled node keeps its inactive picture under the mouse.
    if (!Valide)
        etat = radio ? QStringLiteral("Inactif") : QStringLiteral("Inactive");
    else if (AEtatClique)
        etat = radio ? QStringLiteral("Enfonce") : QStringLiteral("Enfoncee");
    else
        etat = radio ? QStringLiteral("Actif") : QStringLiteral("Active");
    if (radio)
        return (Coche ? QStringLiteral("BoutonRadioCoche") : QStringLiteral("BoutonRadioNonCoche")) + etat;
    return (Coche ? QStringLiteral("BoiteCochee") : QStringLiteral("BoiteNonCochee")) + etat;
}

// Strict: a node is not its own ancestor, and null has none.
bool TKXSkinDataNoeud::EstAncetreDe(const TKXSkinDataNoeud* ANoeud) const {
    for (const TKXSkinDataNoeud* p = ANoeud ? ANoeud->Pere : nullptr; p; p = p->Pere)
        if (p == this) return true;
    return false;
}

// --- The model ---

TKXSkinDataNoeud* TArbreCochesModele::Ajouter(TKXSkinDataNoeud* APere, TypeControlNoeud ATypeControl,
                                              bool ACheck, const QString& ATexte, int AIdent,
                                              TOrdresNodeTreeControl* AOrdresNoeud, int AElementOrdonne) {
    // FNoeuds owns every node, while Enfants and FRacines hold plain pointers. Each node is
    // allocated separately, so its address survives the growth of the vector.
    FNoeuds.push_back(
        std::make_unique<TKXSkinDataNoeud>(APere, AOrdresNoeud, AElementOrdonne, ATypeControl, AIdent));
    TKXSkinDataNoeud* n = FNoeuds.back().get();
    n->Coche = ACheck;
    n->Texte = ATexte;
    if (APere) {
        APere->AjouterFils(n);
        APere->Enfants.push_back(n);
    } else {
        FRacines.push_back(n);
    }
    // Needs the parent link and the check to be set already. The node goes last among its siblings
    // whatever its rank; only Trier puts it in place.
    Valider(n);
    return n;
}

// Destroys the nodes, so every pointer to one held outside the model, such as those stored in the
// view's items, is dead afterwards.
void TArbreCochesModele::Vider() {
    FRacines.clear();
    FNoeuds.clear();
}

// Searches depth first, a parent before its children and siblings in their current order. With
// duplicate identifiers the first one met is returned, and null when there is none.
TKXSkinDataNoeud* TArbreCochesModele::NoeudParIdent(int AIdent) const {
    std::function<TKXSkinDataNoeud*(const std::vector<TKXSkinDataNoeud*>&)> chercher =
        [&](const std::vector<TKXSkinDataNoeud*>& ANoeuds) -> TKXSkinDataNoeud* {
        for (TKXSkinDataNoeud* n : ANoeuds) {
            if (n->Ident == AIdent) return n;
            if (TKXSkinDataNoeud* t = chercher(n->Enfants)) return t;
        }
        return nullptr;
    };
    return chercher(FRacines);
}

// The list contains the node itself. It is the model's own list, so sorting the level or adding to
// it shows through the reference.
const std::vector<TKXSkinDataNoeud*>& TArbreCochesModele::Freres(const TKXSkinDataNoeud* ANoeud) const {
    return ANoeud->Pere ? ANoeud->Pere->Enfants : FRacines;
}

// Sorts one level by rank; a null parent means the roots. Nodes without a rank keep their
// position: ranks 2, none, 0, 1 become 0, none, 1, 2.
void TArbreCochesModele::TrierFreres(TKXSkinDataNoeud* APere) {
    std::vector<TKXSkinDataNoeud*>& liste = APere ? APere->Enfants : FRacines;
    // Most levels are in order already (the whole tree is sorted at every insertion).
    int precedent = -1;
    // One pass finds whether any ranked node has a lower rank than the ranked node before it.
    // Equal ranks count as sorted.
    bool trie = true;
    for (const TKXSkinDataNoeud* n : liste)
        if (const int o = n->GetOrdre(); o >= 0) {
            if (o < precedent) {
                trie = false;
                break;
            }
            precedent = o;
        }
    if (trie) return;
    // Only ordered nodes trade places, among the places they hold.
    std::vector<size_t> places;
    std::vector<TKXSkinDataNoeud*> ordonnes;
    for (size_t i = 0; i < liste.size(); ++i)
        if (liste[i]->GetOrdre() >= 0) {
            places.push_back(i);
            ordonnes.push_back(liste[i]);
        }
    // Stable, so that siblings with the same rank, possible when they use different order sets,
    // keep their relative order.
    std::stable_sort(
        ordonnes.begin(), ordonnes.end(),
        [](const TKXSkinDataNoeud* a, const TKXSkinDataNoeud* b) { return a->GetOrdre() < b->GetOrdre(); });
    for (size_t i = 0; i < places.size(); ++i) liste[places[i]] = ordonnes[i];
}

// The roots need a call of their own, as no node is their parent. The levels are independent, so
// the order in which the nodes are visited does not matter.
void TArbreCochesModele::Trier() {
    TrierFreres(nullptr);
    for (const auto& n : FNoeuds) TrierFreres(n.get());
}

// Applies a check and what follows from it on other nodes, by kind. AMode steers propagating boxes
// only: 1 is a direct change that goes down and up, 2 comes from the parent and goes only down, 0
// comes from a child and goes only up. This is what keeps the recursion from running back where it
// came from. Validity of the node itself is left to the caller, through PropagerValidite.
void TArbreCochesModele::Cocher(TKXSkinDataNoeud* ANoeud, bool AValeur, int AMode) {
    if (!ANoeud) return;
    switch (ANoeud->NodeTypeControl) {
        case TypeControlNoeud::cCaseCocherLier: {
            if (AValeur) {
                ANoeud->Coche = true;
                break;
            }
            // At least one box of a linked group stays checked.
            const std::vector<TKXSkinDataNoeud*>& freres = Freres(ANoeud);
            // A root or an only child has no group to hand the check to, so the box stays as it
            // was.
            if (!ANoeud->Pere || freres.size() < 2) break;
            const bool autreCoche = std::any_of(freres.begin(), freres.end(), [&](const TKXSkinDataNoeud* f) {
                return f != ANoeud && f->Coche;
            });
            ANoeud->Coche = false;
            if (!autreCoche) {
                // The check passes to the first sibling, or to the second when the node is itself
                // the first. With A and B where only B is checked, unchecking B checks A, and
                // unchecking A then checks B.
                TKXSkinDataNoeud* premier = freres.front() != ANoeud ? freres.front() : freres[1];
                premier->Coche = true;
                // The sibling's own children depend on its check, and the caller refreshes only
                // the node it asked to change.
                PropagerValidite(premier);
            }
            break;
        }
        case TypeControlNoeud::cCaseCocherPropager: {
            // Manual or invalid boxes refuse the change, so one coming down from a parent stops
            // here and leaves their subtree alone.
            if (ANoeud->Manuel || !ANoeud->Valide) return;
            // Unfolds the node so that the boxes about to be checked below it can be seen.
            // Unchecking never folds it.
            if (AValeur && RacinesVisibles && OnDeployer) OnDeployer(ANoeud);
            if (AMode != 0)
                for (TKXSkinDataNoeud* f : ANoeud->Enfants) Cocher(f, AValeur, 2);
            // Must be set before the siblings are scanned below, since that scan includes this
            // node.
            ANoeud->Coche = AValeur;
            TKXSkinDataNoeud* pere = ANoeud->Pere;
            if (pere && AMode != 2) {
                // A parent is checked as long as one child is. With A and B both checked,
                // unchecking A leaves the parent checked; unchecking B as well makes voulu false,
                // and the parent is unchecked in mode 0, which climbs on without touching its
                // children.
                const bool voulu = AValeur || std::any_of(pere->Enfants.begin(), pere->Enfants.end(),
                                                          [](const TKXSkinDataNoeud* f) { return f->Coche; });
                if (voulu != pere->Coche) {
                    Cocher(pere, voulu, 0);
                    PropagerValidite(pere);
                }
            } else if (!pere && AMode == 0) {
                // The climb has reached a root, whose subtree is then validated again.
                PropagerValidite(ANoeud);
            }
            break;
        }
        case TypeControlNoeud::cCaseCocher:
            ANoeud->Coche = AValeur;
            break;
        case TypeControlNoeud::cRadioBouton:
            // A radio button is switched off only by choosing another one, so a request to uncheck
            // it does nothing.
            if (!AValeur || ANoeud->Coche) return;
            for (TKXSkinDataNoeud* f : Freres(ANoeud))
                if (f != ANoeud && f->NodeTypeControl == TypeControlNoeud::cRadioBouton && f->Coche) {
                    // Written directly, because Cocher ignores false for a radio button. The
                    // subtree of the button switched off must then be validated again.
                    f->Coche = false;
                    PropagerValidite(f);
                }
            ANoeud->Coche = true;
            break;
        case TypeControlNoeud::cLibelle:
            break;
    }
}

// Recomputes validity from the node down. A child is valid when its parent is valid and is either
// checked or a label; a propagating child does not need the parent's check, as it is what can
// check that parent again. Roots and manual propagating boxes keep the value they have.
void TArbreCochesModele::Valider(TKXSkinDataNoeud* ANoeud) {
    const bool propager = ANoeud->NodeTypeControl == TypeControlNoeud::cCaseCocherPropager;
    if (!(propager && ANoeud->Manuel) && ANoeud->Pere) {
        const TKXSkinDataNoeud* p = ANoeud->Pere;
        ANoeud->Valide =
            (p->Coche || propager || p->NodeTypeControl == TypeControlNoeud::cLibelle) && p->Valide;
    }
    // The children read this node's Valide, so they come after it.
    for (TKXSkinDataNoeud* f : ANoeud->Enfants) Valider(f);
}

// Goes down through the subtree first, then up. Each ancestor looks at its children once the one
// on the path is up to date, hence the climb from the nearest to the farthest.
void TArbreCochesModele::PropagerValidite(TKXSkinDataNoeud* ANoeud) {
    if (!ANoeud) return;
    Valider(ANoeud);
    // A propagating box is usable while one of its children is.
    for (TKXSkinDataNoeud* p = ANoeud->Pere; p; p = p->Pere)
        if (p->NodeTypeControl == TypeControlNoeud::cCaseCocherPropager && !p->Enfants.empty())
            p->Valide = std::any_of(p->Enfants.begin(), p->Enfants.end(),
                                    [](const TKXSkinDataNoeud* f) { return f->Valide; });
}

// The user's toggle. True means that the node accepted the click, not that something changed: a
// radio button already checked returns true and stays checked.
bool TArbreCochesModele::Basculer(TKXSkinDataNoeud* ANoeud) {
    if (!ANoeud || !ANoeud->Valide || ANoeud->NodeTypeControl == TypeControlNoeud::cLibelle) return false;
    Cocher(ANoeud, !ANoeud->Coche, 1);
    PropagerValidite(ANoeud);
    return true;
}

// Finds the sibling of the dragged node that a drop would be relative to, or null when the drop is
// refused. Dragging root A over a child of root B climbs from that child to B, which becomes the
// target.
TKXSkinDataNoeud* TArbreCochesModele::CibleGlisser(TKXSkinDataNoeud* AGlisse, TKXSkinDataNoeud* ASous) const {
    if (!AGlisse) return nullptr;
    TKXSkinDataNoeud* t = ASous;
    while (t && t->Pere != AGlisse->Pere) t = t->Pere;
    if (!t || t == AGlisse || t->EstAncetreDe(AGlisse) || AGlisse->EstAncetreDe(t)) return nullptr;
    // Ranks can be compared only within one set, so both nodes must be ordered by the same one and
    // stand for different elements.
    if (!AGlisse->EstOrdonne() || !t->EstOrdonne() || AGlisse->OrdresNoeud != t->OrdresNoeud ||
        AGlisse->ElementOrdonne == t->ElementOrdonne)
        return nullptr;
    // A drop on the dragged node's own descendant is refused as well.
    if (AGlisse->EstAncetreDe(ASous)) return nullptr;
    return t;
}

// Changes the rank, then sorts this level to match. False means that nothing moved, also when the
// node was already in place, and the caller can then leave the view alone.
bool TArbreCochesModele::Deplacer(TKXSkinDataNoeud* ANoeud, TKXSkinDataNoeud* ACible, bool AAvantCible) {
    if (!ANoeud || !ACible || !ANoeud->OrdresNoeud || ANoeud->OrdresNoeud != ACible->OrdresNoeud)
        return false;
    if (!ANoeud->OrdresNoeud->Inserer(ANoeud->ElementOrdonne, ACible->ElementOrdonne, AAvantCible))
        return false;
    // Only this level is sorted; another level that uses the same set follows at the next Trier.
    TrierFreres(ANoeud->Pere);
    return true;
}

// The node that Monter would jump over, or null when the move is not possible. ANoeud must not be
// null, since Freres reads its parent.
TKXSkinDataNoeud* TArbreCochesModele::FrerePrecedentOrdonne(const TKXSkinDataNoeud* ANoeud) const {
    const std::vector<TKXSkinDataNoeud*>& freres = Freres(ANoeud);
    const auto i = std::find(freres.begin(), freres.end(), ANoeud);
    if (i == freres.end() || i == freres.begin() || !ANoeud->EstOrdonne()) return nullptr;
    // The button needs the node just before in the same set; the move goes past the
    // nearest ordered one.
    if ((*(i - 1))->OrdresNoeud != ANoeud->OrdresNoeud) return nullptr;
    // The iterator steps back before it is read, so the search starts at the neighbour and
    // includes the first sibling.
    for (auto j = i; j != freres.begin();)
        if ((*--j)->EstOrdonne()) return *j;
    return nullptr;
}

// Mirror of FrerePrecedentOrdonne, used by Descendre: the immediate neighbour must share the order
// set, then the nearest ordered node after this one is returned.
TKXSkinDataNoeud* TArbreCochesModele::FrereSuivantOrdonne(const TKXSkinDataNoeud* ANoeud) const {
    const std::vector<TKXSkinDataNoeud*>& freres = Freres(ANoeud);
    const auto i = std::find(freres.begin(), freres.end(), ANoeud);
    if (i == freres.end() || i + 1 == freres.end() || !ANoeud->EstOrdonne()) return nullptr;
    if ((*(i + 1))->OrdresNoeud != ANoeud->OrdresNoeud) return nullptr;
    for (auto j = i + 1; j != freres.end(); ++j)
        if ((*j)->ElementOrdonne != -1) return *j;
    return nullptr;
}

// --- The control ---

namespace {

// Side of the box in pixels. The strokes of the check mark are drawn at fixed offsets that reach
// 9, so they must be changed along with it.
constexpr int cCoteCase = 11;
// Width kept for the triangle. The painting and the hit test in Zone both use it, so what is drawn
// and what reacts stay aligned.
constexpr int cLargeurDeploiement = 9;
constexpr TColor cCouleurCadre = 0xB3B3B3;  // the kit's grey CouleurMoyen1

// Reads back the pointer that AjouterNoeud stored in the item as an integer. A null item, or one
// without that data, gives null.
TKXSkinDataNoeud* NoeudItem(const QTreeWidgetItem* AItem) {
    return AItem ? reinterpret_cast<TKXSkinDataNoeud*>(AItem->data(0, Qt::UserRole).value<quintptr>())
                 : nullptr;
}

}  // namespace

// Paints a node: its expand state, its box, radio or label picture, and its text.
class DelegueArbreCoches : public QStyledItemDelegate {
public:
    explicit DelegueArbreCoches(TKXSkinTreeControl* AControle)
        : QStyledItemDelegate(AControle), FControle(AControle) {}

    // The base class measures only the text, so the box, its gap and the triangle are added: 11 +
    // 4, plus 9 when nodes can be folded.
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        QSize s = QStyledItemDelegate::sizeHint(AOption, AIndex);
        s.setHeight(std::max(s.height(), 16));
        s.rwidth() += cCoteCase + 4 + (FControle->AvecChoixReduction() ? cLargeurDeploiement : 0);
        return s;
    }

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override {
        const QTreeWidgetItem* item = FControle->FArbre->itemFromIndex(AIndex);
        const TKXSkinDataNoeud* n = NoeudItem(item);
        if (!n) return;
        QPainter& p = *APainter;
        p.save();
        const QRect r = AOption.rect;
        // The base paint is not called, so nothing else erases the row or draws the style's own
        // selection.
        p.fillRect(r, Qt::white);
        int x = r.left();
        if (FControle->AvecChoixReduction()) {
            if (!n->Enfants.empty()) {
                // A small triangle: down when expanded, right when collapsed.
                const int cy = r.center().y();
                QPolygon t;
                if (item->isExpanded())
                    t << QPoint(x + 1, cy - 2) << QPoint(x + 8, cy - 2) << QPoint(x + 4, cy + 2);
                else
                    t << QPoint(x + 2, cy - 4) << QPoint(x + 6, cy) << QPoint(x + 2, cy + 4);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0x60, 0x60, 0x60));
                p.drawPolygon(t);
            }
            // Leaves skip the same width, so that their boxes line up with those of siblings that
            // have children.
            x += cLargeurDeploiement;
        }
        // The pressed look needs both the flag and the node where the press began.
        const bool clique = FControle->FEtatClique && n == FControle->FNoeudAppuye;
        // Centred in the row: with a height of 16, (16 - 11) / 2 leaves 2 pixels above the box.
        const QRect cse(x, r.top() + (r.height() - cCoteCase) / 2, cCoteCase, cCoteCase);
        const QColor cadre = n->Valide ? QColor(0x40, 0x40, 0x40) : QColor(0xA0, 0xA0, 0xA0);
        const QColor fond = clique ? QColor(0xD0, 0xD0, 0xD0) : Qt::white;
        // Smoothing helps the circles, but would blur the straight edges of the boxes.
        p.setRenderHint(QPainter::Antialiasing, n->NodeTypeControl == TypeControlNoeud::cRadioBouton);
        switch (n->NodeTypeControl) {
            case TypeControlNoeud::cRadioBouton:
                p.setPen(cadre);
                p.setBrush(fond);
                // An outline with a one-pixel pen extends one pixel past its rectangle to the
                // right and below, so 10 by 10 is passed to cover 11 by 11.
                p.drawEllipse(cse.adjusted(0, 0, -1, -1));
                if (n->Coche) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(cadre);
                    p.drawEllipse(cse.adjusted(3, 3, -3, -3));
                }
                break;
            case TypeControlNoeud::cLibelle:
                p.fillRect(cse.adjusted(2, 2, -2, -2), cadre);
                break;
            // The three kinds of check box look the same; they differ only in how Cocher treats
            // them.
            default:
                p.fillRect(cse, fond);
                p.setPen(cadre);
                p.setBrush(Qt::NoBrush);
                p.drawRect(cse.adjusted(0, 0, -1, -1));
                if (n->Coche) {
                    p.setPen(QPen(cadre, 2));
                    p.drawLine(cse.left() + 2, cse.top() + 5, cse.left() + 4, cse.top() + 8);
                    p.drawLine(cse.left() + 4, cse.top() + 8, cse.left() + 9, cse.top() + 2);
                }
                break;
        }
        const QFont f = FControle->PoliceNoeud(n);
        p.setFont(f);
        const bool choisi = AOption.state & QStyle::State_Selected;
        QRect texte(cse.right() + 4, r.top(), r.right() - cse.right() - 4, r.height());
        // The highlight covers the text only: the rectangle shrinks to the measured width plus 4
        // pixels and starts 2 pixels earlier.
        if (choisi) {
            texte.setWidth(QFontMetrics(f).horizontalAdvance(n->Texte) + 4);
            p.fillRect(texte.adjusted(-2, 0, 0, 0), QColor(0xE0, 0xE8, 0xF4));
        }
        p.setPen(VersQColor(n->Valide ? n->CouleurValide : n->CouleurInvalide));
        p.drawText(texte, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, n->Texte);
        p.restore();
    }

private:
    TKXSkinTreeControl* FControle;
};

TKXSkinTreeControl::TKXSkinTreeControl(QWidget* AParent)
    : QWidget(AParent),
      FArbre(new QTreeWidget(this)),
      FMonter(new QToolButton(this)),
      FDescendre(new QToolButton(this)) {
    FArbre->setObjectName(QStringLiteral("TreeControl"));
    FArbre->setHeaderHidden(true);
    // Roots start at the left edge, without an indent of their own. Zone relies on this when it
    // works out where a node begins.
    FArbre->setRootIsDecorated(false);
    FArbre->setIndentation(16);
    FArbre->setFrameShape(QFrame::NoFrame);
    FArbre->setUniformRowHeights(true);
    FArbre->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FArbre->setSelectionMode(QAbstractItemView::SingleSelection);
    FArbre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FArbre->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view does not take ownership of a delegate; the control does, as its parent.
    FArbre->setItemDelegate(new DelegueArbreCoches(this));
    FArbre->setAutoFillBackground(true);
    // Mouse events arrive at the viewport and key events at the tree itself, so both are watched.
    FArbre->viewport()->installEventFilter(this);
    FArbre->installEventFilter(this);
    // The insertion line of a drag, over the items.
    FTrait = new QWidget(FArbre->viewport());
    // The line lies under the pointer during a drag and must let mouse events through to the
    // viewport.
    FTrait->setAttribute(Qt::WA_TransparentForMouseEvents);
    FTrait->setAutoFillBackground(true);
    FTrait->hide();
    // The expanded state is kept on the node, as the view forgets it when an item moves.
    QObject::connect(FArbre, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* i) {
        if (auto* n = NoeudItem(i)) n->Deploye = true;
    });
    QObject::connect(FArbre, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* i) {
        if (auto* n = NoeudItem(i)) n->Deploye = false;
    });
    // The model knows nothing of the view and asks for a node to be unfolded through this
    // callback. Vue can still be null for a node that has no item yet.
    FModele.OnDeployer = [](TKXSkinDataNoeud* n) {
        if (auto* item = static_cast<QTreeWidgetItem*>(n->Vue)) item->setExpanded(true);
    };
    FMonter->setArrowType(Qt::UpArrow);
    FDescendre->setArrowType(Qt::DownArrow);
    FMonter->setToolTip(QStringLiteral("Monter l'élément sélectionné"));
    FDescendre->setToolTip(QStringLiteral("Descendre l'élément sélectionné"));
    FMonter->setAutoRaise(true);
    FDescendre->setAutoRaise(true);
    for (QToolButton* b : {FMonter, FDescendre}) {
        // Clicking an arrow leaves the keyboard focus on the tree.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 16);
        b->hide();
    }
    QObject::connect(FMonter, &QToolButton::clicked, this, [this] { Monter(); });
    QObject::connect(FDescendre, &QToolButton::clicked, this, [this] { Descendre(); });
    // The bar's state depends on whether there is something to scroll, which changes with the
    // contents, the folding and the size.
    QObject::connect(FArbre->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                     [this] { MettreAJourBarres(); });
    MettreAJourBoutons();
}

TKXSkinTreeControl::~TKXSkinTreeControl() {
    // The child widgets are deleted later, by QWidget's destructor; without this, their last
    // events would still be sent to a control that is being torn down.
    FArbre->viewport()->removeEventFilter(this);
    FArbre->removeEventFilter(this);
}

QFont TKXSkinTreeControl::PoliceNoeud(const TKXSkinDataNoeud* ANoeud) const {
    // The control's own font, in its unit: a skin gives fonts in pixels, whose point size
    // reads -1 and, copied as points, left the node in the application's larger default.
    QFont f = font();
    f.setFamily(ANoeud->FontName);
    f.setBold(ANoeud->Gras);
    f.setItalic(ANoeud->Italique);
    return f;
}

int TKXSkinTreeControl::Indent() const {
    return FArbre->indentation();
}

TKXSkinDataNoeud* TKXSkinTreeControl::NoeudDe(const QTreeWidgetItem* AItem) const {
    return NoeudItem(AItem);
}

// Adds the node to the model, gives it an item, then sorts and realigns the whole view. Folding is
// reset as well: each insertion unfolds or folds every node again, whatever the user had set.
TKXSkinDataNoeud* TKXSkinTreeControl::AjouterNoeud(TKXSkinDataNoeud* APere, TypeControlNoeud ATypeControl,
                                                   bool ACheck, const QString& ATexte, int AIdent,
                                                   TOrdresNodeTreeControl* AOrdresNoeud, int AElementOrdonne,
                                                   bool AReductible) {
    TKXSkinDataNoeud* n =
        FModele.Ajouter(APere, ATypeControl, ACheck, ATexte, AIdent, AOrdresNoeud, AElementOrdonne);
    // Decided once, at insertion: switching SetAvecChoixReduction on later does not make nodes
    // already added foldable.
    n->ReductionPossible = AReductible && FAvecChoixReduction;
    n->FontName = font().family();
    auto* item = new QTreeWidgetItem(QStringList{ATexte});
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(n)));
    // Must be set before the realignment below, which reads the item of every node.
    n->Vue = item;
    if (APere)
        static_cast<QTreeWidgetItem*>(APere->Vue)->addChild(item);
    else
        FArbre->addTopLevelItem(item);
    // Each insertion sorts the whole tree.
    FModele.Trier();
    AppliquerOrdreArbre();
    // A sort can bring another node to the front, so the selection is moved to the first node
    // after each insertion.
    if (TKXSkinDataNoeud* premier = PremierNoeud(); premier && Selection() != premier) Selectionner(premier);
    // Without the folding option no triangle is drawn and the user could not open a closed node,
    // so everything stays open.
    if (ToutDeploye || !FAvecChoixReduction)
        Deployer(nullptr, true);
    else
        Deployer(nullptr, false);
    return n;
}

// Makes the items under AParent, or the top level when null, follow the order of AEnfants, then
// does the same below. After step i, places 0 to i are final: for items A, B, C and a wanted order
// C, A, B, only C moves. Each node's item must already be under AParent.
void TKXSkinTreeControl::AppliquerOrdre(QTreeWidgetItem* AParent,
                                        const std::vector<TKXSkinDataNoeud*>& AEnfants) {
    auto item = [&](int i) { return AParent ? AParent->child(i) : FArbre->topLevelItem(i); };
    // Only misplaced items move (a new node usually): taking an item out of the tree costs
    // the view a layout, and collapses it.
    for (int i = 0; i < int(AEnfants.size()); ++i) {
        auto* voulu = static_cast<QTreeWidgetItem*>(AEnfants[size_t(i)]->Vue);
        if (item(i) == voulu) continue;
        // Read before the item leaves the tree, as it loses this state once taken out.
        const bool deploye = voulu->isExpanded();
        if (AParent) {
            AParent->takeChild(AParent->indexOfChild(voulu));
            AParent->insertChild(i, voulu);
        } else {
            FArbre->takeTopLevelItem(FArbre->indexOfTopLevelItem(voulu));
            FArbre->insertTopLevelItem(i, voulu);
        }
        voulu->setExpanded(deploye);
        RedeployerDescendants(voulu);
    }
    for (TKXSkinDataNoeud* e : AEnfants) AppliquerOrdre(static_cast<QTreeWidgetItem*>(e->Vue), e->Enfants);
}

void TKXSkinTreeControl::RedeployerDescendants(QTreeWidgetItem* AItem) {
    // A moved item's descendants come back collapsed.
    for (int i = 0; i < AItem->childCount(); ++i) {
        QTreeWidgetItem* f = AItem->child(i);
        const auto* n = NoeudItem(f);
        // The flag on the node is used because the item itself no longer knows. Parents are opened
        // before their children are visited.
        if (n && n->Deploye) f->setExpanded(true);
        RedeployerDescendants(f);
    }
}

void TKXSkinTreeControl::AppliquerOrdreArbre() {
    AppliquerOrdre(nullptr, FModele.Racines());
}

// The pointers of a press or drag under way are dropped first, then the items that refer to nodes,
// and last the nodes themselves.
void TKXSkinTreeControl::ViderArbre() {
    FNoeudGlisse = FNoeudAppuye = nullptr;
    FArbre->clear();
    FModele.Vider();
    MettreAJourBoutons();
}

TKXSkinDataNoeud* TKXSkinTreeControl::PremierNoeud() const {
    return FModele.Racines().empty() ? nullptr : FModele.Racines().front();
}

// Coordinates are those of the viewport; null where there is no row.
TKXSkinDataNoeud* TKXSkinTreeControl::NoeudA(int X, int Y) const {
    return NoeudItem(FArbre->itemAt(X, Y));
}

// An unknown identifier reads as unchecked.
bool TKXSkinTreeControl::EstCoche(int AIdent) const {
    const TKXSkinDataNoeud* n = NoeudParIdent(AIdent);
    return n && n->Coche;
}

bool TKXSkinTreeControl::EstValide(int AIdent) const {
    const TKXSkinDataNoeud* n = NoeudParIdent(AIdent);
    return n && n->Valide;
}

// Sets a check from the program. Unlike Basculer it does not test validity first, so a plain box
// can be set while disabled, whereas a propagating one still refuses in Cocher. An unknown
// identifier is ignored.
void TKXSkinTreeControl::CocherIdent(int AIdent, bool AValeur) {
    TKXSkinDataNoeud* n = NoeudParIdent(AIdent);
    if (!n) return;
    FModele.Cocher(n, AValeur, 1);
    FModele.PropagerValidite(n);
    FArbre->viewport()->update();
}

// Folds or unfolds everything below AParent, or the whole tree when null. The recursion goes on
// under items that already have the right state, since their descendants may not.
void TKXSkinTreeControl::Deployer(QTreeWidgetItem* AParent, bool ADeployer) {
    // Only the items that change are touched: each change costs the view a layout.
    const int n = AParent ? AParent->childCount() : FArbre->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* item = AParent ? AParent->child(i) : FArbre->topLevelItem(i);
        if (item->childCount() == 0) continue;
        if (item->isExpanded() != ADeployer) item->setExpanded(ADeployer);
        Deployer(item, ADeployer);
    }
}

void TKXSkinTreeControl::ToutDeployer() {
    Deployer(nullptr, true);
}

void TKXSkinTreeControl::ToutReduire() {
    Deployer(nullptr, false);
}

void TKXSkinTreeControl::SetAvecChoixReduction(bool A) {
    FAvecChoixReduction = A;
    // Lets the model unfold a propagating box when it is checked.
    FModele.RacinesVisibles = A;
    FArbre->viewport()->update();
}

void TKXSkinTreeControl::SetAvecGlisserDeplacer(bool A) {
    FAvecGlisserDeplacer = A;
    FMonter->setVisible(A);
    FDescendre->setVisible(A);
    // Also lays the control out again, which makes or takes back the room for the arrows.
    MettreAJourBarres();
    MettreAJourBoutons();
}

TKXSkinDataNoeud* TKXSkinTreeControl::Selection() const {
    const QList<QTreeWidgetItem*> s = FArbre->selectedItems();
    return s.isEmpty() ? nullptr : NoeudItem(s.front());
}

void TKXSkinTreeControl::Selectionner(TKXSkinDataNoeud* ANoeud) {
    FArbre->clearSelection();
    if (ANoeud) {
        auto* item = static_cast<QTreeWidgetItem*>(ANoeud->Vue);
        item->setSelected(true);
        // NoUpdate moves the keyboard position without touching the selection just made.
        FArbre->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
}

QRect TKXSkinTreeControl::RectangleNoeud(const TKXSkinDataNoeud* ANoeud) const {
    return ANoeud ? FArbre->visualItemRect(static_cast<QTreeWidgetItem*>(ANoeud->Vue)) : QRect();
}

// Tells which part of a node's row the abscissa X falls on, in viewport coordinates. With an
// indent of 16, no scrolling, folding and dragging on, a box with children at the second level
// starts at l = 16: 16 to 24 is the triangle, 25 to 36 the box, and from 37 on the text, which
// drags.
TKXSkinTreeControl::TypeZone TKXSkinTreeControl::Zone(const TKXSkinDataNoeud* ANoeud, int X) const {
    if (!ANoeud) return TypeZone::Dehors;
    int profondeur = 1;
    for (const TKXSkinDataNoeud* p = ANoeud->Pere; p; p = p->Pere) ++profondeur;
    const int l = Indent() * (profondeur - 1) - FArbre->horizontalScrollBar()->value();
    const bool feuille = ANoeud->Enfants.empty();
    // A leaf has no triangle, so the empty space kept for one does not react.
    if (X < l || (FAvecChoixReduction && feuille && X < l + cLargeurDeploiement)) return TypeZone::Dehors;
    // A label has nothing to check, so its picture unfolds it too and the zone widens to 20
    // pixels.
    if (FAvecChoixReduction && !feuille &&
        X < l + (ANoeud->NodeTypeControl == TypeControlNoeud::cLibelle ? 20 : cLargeurDeploiement))
        return TypeZone::BoutonDeploiement;
    // Without reordering the text belongs to the box, and a click on it toggles the node.
    if (FAvecGlisserDeplacer && X > l + 20) return TypeZone::Glisser;
    return TypeZone::Case;
}

// Moves the node in the model, then realigns the items of that level only. A refused move leaves
// the view and the selection as they are.
void TKXSkinTreeControl::Deplacer(TKXSkinDataNoeud* ANoeud, TKXSkinDataNoeud* ACible, bool AAvantCible) {
    if (!FModele.Deplacer(ANoeud, ACible, AAvantCible)) return;
    AppliquerOrdre(ANoeud->Pere ? static_cast<QTreeWidgetItem*>(ANoeud->Pere->Vue) : nullptr,
                   FModele.Freres(ANoeud));
    // Taking an item out of the tree can lose its selection, and the arrows act on the selected
    // node.
    Selectionner(ANoeud);
    MettreAJourBoutons();
}

// Places the selected node before the nearest ordered sibling above it; Descendre places it after
// the nearest one below.
void TKXSkinTreeControl::Monter() {
    TKXSkinDataNoeud* n = Selection();
    if (TKXSkinDataNoeud* f = n && FAvecGlisserDeplacer ? FModele.FrerePrecedentOrdonne(n) : nullptr)
        Deplacer(n, f, true);
}

void TKXSkinTreeControl::Descendre() {
    TKXSkinDataNoeud* n = Selection();
    if (TKXSkinDataNoeud* f = n && FAvecGlisserDeplacer ? FModele.FrereSuivantOrdonne(n) : nullptr)
        Deplacer(n, f, false);
}

// To be called after each change of selection or order, as the arrows depend on both. The test of
// possible comes first because the model's searches read the node without checking for null.
void TKXSkinTreeControl::MettreAJourBoutons() {
    const TKXSkinDataNoeud* n = Selection();
    const bool possible = n && FAvecGlisserDeplacer && n->EstOrdonne();
    FMonter->setEnabled(possible && FModele.FrerePrecedentOrdonne(n));
    FDescendre->setEnabled(possible && FModele.FrereSuivantOrdonne(n));
}

void TKXSkinTreeControl::MettreAJourBarres() {
    QScrollBar* barre = FArbre->verticalScrollBar();
    // A maximum of 0 means that all the rows fit.
    const bool utile = barre->maximum() > 0;
    // With reordering the bar keeps its place, usable only when needed.
    FArbre->setVerticalScrollBarPolicy(FAvecGlisserDeplacer ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    barre->setEnabled(!FAvecGlisserDeplacer || utile);
    Disposer();
}

// Leaves one pixel around the tree for the painted frame, and 18 on the right for the arrows when
// reordering is on. In a control 200 wide without margins, the tree is then 180 wide and the
// arrows stand at x = 182.
void TKXSkinTreeControl::Disposer() {
    const int droite = FAvecGlisserDeplacer ? 18 : 0;
    // Clamped at 0, because a very small control would give a negative size.
    FArbre->setGeometry(1 + EcartGauche, 1 + EcartHaut, std::max(width() - 2 - EcartGauche - droite, 0),
                        std::max(height() - 2 - EcartHaut, 0));
    FMonter->move(width() - 1 - droite + 1, 1);
    FDescendre->move(width() - 1 - droite + 1, 1 + FMonter->height() + 1);
}

// Shows FTraitInsertion; an empty rectangle hides the line, which is how the end of a drag or a
// refused target clears it.
void TKXSkinTreeControl::AfficherTrait() {
    FTrait->setVisible(!FTraitInsertion.isEmpty());
    if (FTraitInsertion.isEmpty()) return;
    QPalette palette = FTrait->palette();
    palette.setColor(QPalette::Window, VersQColor(CouleurTraitInsertion));
    FTrait->setPalette(palette);
    FTrait->setGeometry(FTraitInsertion);
    FTrait->raise();
}

void TKXSkinTreeControl::resizeEvent(QResizeEvent*) {
    Disposer();
}

void TKXSkinTreeControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(VersQColor(cCouleurCadre));
    // The half-pixel inset centres the one-pixel line on the pixels, so that it stays sharp and
    // inside the control.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

// Finds the drop target under a point and the side to insert on. AAvant is written only when a
// target is found, so callers give it a value first.
TKXSkinDataNoeud* TKXSkinTreeControl::CibleSous(const QPoint& APoint, bool& AAvant) const {
    TKXSkinDataNoeud* sous = NoeudA(APoint.x(), APoint.y());
    TKXSkinDataNoeud* cible = FModele.CibleGlisser(FNoeudGlisse, sous);
    if (!cible) return nullptr;
    const QRect r = RectangleNoeud(cible);
    // The upper half of the target's row means before it. For a row at 32 with a height of 16, y =
    // 39 is before and y = 40 after. Over a child of the target the point is below that row, hence
    // after.
    AAvant = APoint.y() < r.top() + r.height() / 2;
    return cible;
}

// Replaces the tree's own handling of clicks, drags and activation keys. Returning true keeps the
// event from the tree; anything else goes on to it as usual.
bool TKXSkinTreeControl::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (AObjet == FArbre) {
        if (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease) {
            const auto* e = static_cast<QKeyEvent*>(AEvent);
            if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                Selection()) {
                // The press only shows the pressed look and the release toggles, as with the
                // mouse.
                if (AEvent->type() == QEvent::KeyPress) {
                    FEtatClique = true;
                    FNoeudAppuye = Selection();
                } else if (!e->isAutoRepeat()) {
                    FEtatClique = false;
                    FModele.Basculer(Selection());
                }
                FArbre->viewport()->update();
                return true;
            }
        }
        return false;
    }
    if (AObjet != FArbre->viewport()) return false;
    switch (AEvent->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(AEvent);
            const QPoint pt = e->position().toPoint();
            // Clears what an unfinished press or drag may have left.
            FNoeudGlisse = FNoeudAppuye = nullptr;
            FGlisse = false;
            TKXSkinDataNoeud* n = NoeudA(pt.x(), pt.y());
            const TypeZone zone = Zone(n, pt.x());
            if (zone == TypeZone::BoutonDeploiement) {
                auto* item = static_cast<QTreeWidgetItem*>(n->Vue);
                // Folding needs the node's permission, while unfolding is always possible.
                if (item->isExpanded() && n->ReductionPossible)
                    item->setExpanded(false);
                else if (!item->isExpanded())
                    item->setExpanded(true);
            } else if (zone == TypeZone::Glisser) {
                FNoeudGlisse = n;
            } else if (zone == TypeZone::Case) {
                FNoeudAppuye = n;
            }
            // With reordering on, pressing anything but the text of the selected node drops the
            // selection; the release then makes the new one.
            if (Selection() != FNoeudGlisse && FAvecGlisserDeplacer) FArbre->clearSelection();
            // The tree never sees this press, so it would not take the focus by itself.
            FArbre->setFocus(Qt::MouseFocusReason);
            if (e->button() == Qt::LeftButton && zone == TypeZone::Case) FEtatClique = true;
            MettreAJourBoutons();
            FArbre->viewport()->update();
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(AEvent);
            // A drag starts only from a press on the text, with the left button still down; other
            // moves are left to the tree.
            if (!FNoeudGlisse || !(e->buttons() & Qt::LeftButton)) return false;
            FGlisse = true;
            bool avant = false;
            const TKXSkinDataNoeud* cible = CibleSous(e->position().toPoint(), avant);
            // Emptied first, so that the line disappears when the pointer is over a place where a
            // drop is refused.
            FTraitInsertion = QRect();
            if (cible) {
                QRect r = RectangleNoeud(cible);
                if (!avant) {
                    // Below the target's last visible descendant.
                    const TKXSkinDataNoeud* dernier = cible;
                    // Dropping after a node also means after its whole subtree, so the line goes
                    // under its last visible row: for an open target with two leaves, under the
                    // second leaf.
                    while (!dernier->Enfants.empty() &&
                           static_cast<QTreeWidgetItem*>(dernier->Vue)->isExpanded())
                        dernier = dernier->Enfants.back();
                    r = RectangleNoeud(dernier);
                }
                const int y = avant ? r.top() : r.bottom();
                const int x = FAvecChoixReduction ? Indent() / 2 : 0;
                FTraitInsertion = QRect(x, y - 1, FArbre->viewport()->width() - 3 - x, 2);
            }
            AfficherTrait();
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // Qt sends this event in place of the second press. The flag keeps the second release
            // from toggling again, so a double click toggles once instead of twice.
            FDoubleClic = true;
            return true;
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(AEvent);
            const QPoint pt = e->position().toPoint();
            FEtatClique = false;
            // Read and reset together, so that the flag covers this release only.
            const bool doubleClic = std::exchange(FDoubleClic, false);
            if (FGlisse && FNoeudGlisse) {
                bool avant = false;
                // The target is worked out again at the release point. Without one, the drag ends
                // and nothing moves.
                if (TKXSkinDataNoeud* cible = CibleSous(pt, avant)) Deplacer(FNoeudGlisse, cible, avant);
                FNoeudGlisse = nullptr;
                FGlisse = false;
                FTraitInsertion = QRect();
                AfficherTrait();
            } else {
                // The pressed node keeps priority even if the pointer has slid to another row;
                // only X is compared with its zones.
                TKXSkinDataNoeud* n = FNoeudAppuye ? FNoeudAppuye : NoeudA(pt.x(), pt.y());
                const TypeZone zone = Zone(n, pt.x());
                // A null node gives Dehors, so n can be used below.
                if (zone != TypeZone::Dehors && zone != TypeZone::BoutonDeploiement) {
                    // Clicking a disabled node clears the selection instead of selecting it.
                    Selectionner(n->Valide ? n : nullptr);
                    if (!doubleClic && zone == TypeZone::Case) FModele.Basculer(n);
                }
            }
            FNoeudAppuye = nullptr;
            // Called after the toggle or move is done, so the handler sees the new state. The
            // lines that follow read the selection afresh instead of using n.
            if (OnMouseUp) OnMouseUp(e);
            MettreAJourBoutons();
            MettreAJourBarres();
            FArbre->viewport()->update();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace orv
