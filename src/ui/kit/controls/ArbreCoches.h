// The tree of check boxes, radio buttons and labels: a plain model of nodes with their
// checking rules (linked boxes keep one checked, propagating boxes pass their state up and
// down, radio buttons exclude their siblings) and their validity (a node is usable only under
// a usable, checked parent), ordered sets whose nodes the user may reorder, and the control
// that shows the model in a QTreeWidget through a delegate.
#pragma once

#include <QFont>
#include <QString>
#include <QTreeWidget>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/kit/skin/Couleurs.h"

class QToolButton;

namespace orv {

// An order of elements: Count positions, each holding an element number or -1.
class TOrdresNodeTreeControl {
public:
    explicit TOrdresNodeTreeControl(int ALength);
    virtual ~TOrdresNodeTreeControl() = default;

    int Count() const { return int(FListe.size()); }
    void Vider();
    void Copie(const TOrdresNodeTreeControl& AOrdres);
    std::vector<int> Items() const { return FListe; }
    int GetElement(int AOrdre) const { return FListe.at(size_t(AOrdre)); }
    void SetElement(int AOrdre, int AValue) { FListe.at(size_t(AOrdre)) = AValue; }
    // The first position holding AElement, -1 when none.
    int GetOrdre(int AElement) const;
    // Moves AEltOrigine before or after AEltCible; answers whether the order changed.
    bool Inserer(int AEltOrigine, int AEltCible, bool AAvantCible);

private:
    std::vector<int> FListe;
};

enum class TypeControlNoeud : uint8_t {
    cCaseCocherLier,
    cCaseCocherPropager,
    cCaseCocher,
    cRadioBouton,
    cLibelle
};

class TKXSkinDataNoeud {
public:
    TKXSkinDataNoeud(TKXSkinDataNoeud* APere, TOrdresNodeTreeControl* AOrdresNoeud, int AElementOrdonne,
                     TypeControlNoeud ANodeTypeControl, int AIdent);

    TKXSkinDataNoeud* Pere;
    TOrdresNodeTreeControl* OrdresNoeud;  // not owned; nil when not ordered
    int ElementOrdonne;
    TypeControlNoeud NodeTypeControl;
    int Ident;
    bool ReductionPossible = true;
    QString Texte;
    QString FontName = QStringLiteral("Arial");
    bool Gras = false, Italique = false;
    bool AvecHint = false;
    QString TexteHint;
    bool Coche = false;
    bool Valide = true;
    bool Manuel = false;  // a propagating box not driven by its relatives
    TColor CouleurValide = clBlack;
    TColor CouleurInvalide = 0x808080;  // the platform's grey text

    // Children in creation order; Enfants in the order shown (sorted by order).
    int NombreFils() const { return int(FFils.size()); }
    TKXSkinDataNoeud* IemeFils(int I) const {
        return I >= 0 && I < NombreFils() ? FFils[size_t(I)] : nullptr;
    }
    void AjouterFils(TKXSkinDataNoeud* AFils) { FFils.push_back(AFils); }
    std::vector<TKXSkinDataNoeud*> Enfants;
    // The element's position in its order set, -1 without a set.
    int GetOrdre() const { return OrdresNoeud ? OrdresNoeud->GetOrdre(ElementOrdonne) : -1; }
    bool EstOrdonne() const { return OrdresNoeud && ElementOrdonne >= 0; }
    // The name of the node's picture.
    QString ImageIndex(bool AEtatClique) const;
    bool EstAncetreDe(const TKXSkinDataNoeud* ANoeud) const;

    void* Vue = nullptr;  // the item that shows it
    bool Deploye = false;

private:
    std::vector<TKXSkinDataNoeud*> FFils;
};

// The nodes and their rules, without widgets.
class TArbreCochesModele {
public:
    TKXSkinDataNoeud* Ajouter(TKXSkinDataNoeud* APere, TypeControlNoeud ATypeControl, bool ACheck,
                              const QString& ATexte, int AIdent, TOrdresNodeTreeControl* AOrdresNoeud,
                              int AElementOrdonne);
    void Vider();
    const std::vector<TKXSkinDataNoeud*>& Racines() const { return FRacines; }
    int Nombre() const { return int(FNoeuds.size()); }
    // In tree order.
    TKXSkinDataNoeud* NoeudParIdent(int AIdent) const;
    // Every level sorted by order; unordered nodes keep their places.
    void Trier();
    void TrierFreres(TKXSkinDataNoeud* APere);

    // AMode: 0 from a child, 1 from the user or the caller, 2 from a parent.
    void Cocher(TKXSkinDataNoeud* ANoeud, bool AValeur, int AMode);
    void PropagerValidite(TKXSkinDataNoeud* ANoeud);
    // A valid node that is not a label changes state as the user asks.
    bool Basculer(TKXSkinDataNoeud* ANoeud);
    bool RacinesVisibles = false;  // checking a propagating box expands it then
    std::function<void(TKXSkinDataNoeud*)> OnDeployer;

    // Reordering: the target for a node dragged over ASous (nil when refused), and the move.
    TKXSkinDataNoeud* CibleGlisser(TKXSkinDataNoeud* AGlisse, TKXSkinDataNoeud* ASous) const;
    bool Deplacer(TKXSkinDataNoeud* ANoeud, TKXSkinDataNoeud* ACible, bool AAvantCible);
    // The siblings a move button would go past; nil when the button is disabled.
    TKXSkinDataNoeud* FrerePrecedentOrdonne(const TKXSkinDataNoeud* ANoeud) const;
    TKXSkinDataNoeud* FrereSuivantOrdonne(const TKXSkinDataNoeud* ANoeud) const;
    const std::vector<TKXSkinDataNoeud*>& Freres(const TKXSkinDataNoeud* ANoeud) const;

private:
    void Valider(TKXSkinDataNoeud* ANoeud);
    std::vector<std::unique_ptr<TKXSkinDataNoeud>> FNoeuds;
    std::vector<TKXSkinDataNoeud*> FRacines;
};

// The control: the model under a QTreeWidget, two move buttons and the bars.
class TKXSkinTreeControl : public QWidget {
public:
    explicit TKXSkinTreeControl(QWidget* AParent = nullptr);
    ~TKXSkinTreeControl() override;

    TKXSkinDataNoeud* AjouterNoeud(TKXSkinDataNoeud* APere, TypeControlNoeud ATypeControl, bool ACheck,
                                   const QString& ATexte, int AIdent,
                                   TOrdresNodeTreeControl* AOrdresNoeud = nullptr, int AElementOrdonne = -1,
                                   bool AReductible = true);
    void ViderArbre();
    TKXSkinDataNoeud* PremierNoeud() const;
    TKXSkinDataNoeud* NoeudA(int X, int Y) const;
    TKXSkinDataNoeud* NoeudParIdent(int AIdent) const { return FModele.NoeudParIdent(AIdent); }
    bool EstCoche(int AIdent) const;
    bool EstValide(int AIdent) const;
    void CocherIdent(int AIdent, bool AValeur);
    void ToutDeployer();
    void ToutReduire();
    void Monter();
    void Descendre();
    void Deplacer(TKXSkinDataNoeud* ANoeud, TKXSkinDataNoeud* ACible, bool AAvantCible);

    int Indent() const;
    // The font a node's text is drawn in: the control's, with the node's face and style.
    QFont PoliceNoeud(const TKXSkinDataNoeud* ANoeud) const;
    int EcartGauche = 1, EcartHaut = 0;
    bool AvecChoixReduction() const { return FAvecChoixReduction; }
    void SetAvecChoixReduction(bool A);
    bool AvecGlisserDeplacer() const { return FAvecGlisserDeplacer; }
    void SetAvecGlisserDeplacer(bool A);
    bool ToutDeploye = true;
    TColor CouleurTraitInsertion = 0xD77800;
    std::function<void(QMouseEvent*)> OnMouseUp;

    TArbreCochesModele& Modele() { return FModele; }
    QTreeWidget* Arbre() const { return FArbre; }
    QToolButton* BoutonMonter() const { return FMonter; }
    QToolButton* BoutonDescendre() const { return FDescendre; }
    TKXSkinDataNoeud* Selection() const;
    QRect RectangleNoeud(const TKXSkinDataNoeud* ANoeud) const;

    enum class TypeZone : uint8_t { Dehors, BoutonDeploiement, Glisser, Case };
    TypeZone Zone(const TKXSkinDataNoeud* ANoeud, int X) const;

protected:
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    friend class DelegueArbreCoches;
    TKXSkinDataNoeud* NoeudDe(const QTreeWidgetItem* AItem) const;
    void AppliquerOrdre(QTreeWidgetItem* AParent, const std::vector<TKXSkinDataNoeud*>& AEnfants);
    void AppliquerOrdreArbre();
    void RedeployerDescendants(QTreeWidgetItem* AItem);
    void Deployer(QTreeWidgetItem* AParent, bool ADeployer);
    void MettreAJourBoutons();
    void MettreAJourBarres();
    void Disposer();
    void Selectionner(TKXSkinDataNoeud* ANoeud);
    // The drop place under a point of the viewport, nil when refused.
    TKXSkinDataNoeud* CibleSous(const QPoint& APoint, bool& AAvant) const;

    TArbreCochesModele FModele;
    QTreeWidget* FArbre;
    QToolButton* FMonter;
    QToolButton* FDescendre;
    bool FAvecChoixReduction = false;
    bool FAvecGlisserDeplacer = false;
    bool FEtatClique = false;
    bool FDoubleClic = false;
    bool FGlisse = false;  // the mouse moved with a dragged node
    TKXSkinDataNoeud* FNoeudGlisse = nullptr;
    TKXSkinDataNoeud* FNoeudAppuye = nullptr;
    void AfficherTrait();
    QRect FTraitInsertion;  // in the viewport; empty when none
    QWidget* FTrait;
};

}  // namespace orv
