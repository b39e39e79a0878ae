/*
 * Cell painters that share one canvas, the owning list's painter, which Canevas fetches again for
 * each call. A painter first lets Fond choose the brush, then fills the cell with it and draws
 * over the fill, so that order matters. The single-line text painters all end in AfficherChaine.
 * Pen, bold and other font changes stay on the canvas for whatever is drawn next. The static
 * helpers pack the arguments of a draw or edit call into a struct and hand back the values that
 * may have changed.
 */
#include "ui/kit/lists/ColonnesGraphiques.h"

#include <QPainter>

#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

// Writes all four attributes both ways, so an empty set makes the font plain again instead of
// leaving it as found. Family and size stay those of the canvas.
void AppliquerStyle(QPainter& ACanvas, TFontStyles AStyle) {
    QFont f = ACanvas.font();
    f.setBold(AStyle.Contient(TFontStyle::fsBold));
    f.setItalic(AStyle.Contient(TFontStyle::fsItalic));
    f.setUnderline(AStyle.Contient(TFontStyle::fsUnderline));
    f.setStrikeOut(AStyle.Contient(TFontStyle::fsStrikeOut));
    ACanvas.setFont(f);
}

}  // namespace

void TKXInfoColonneClientGraphique::InitialiserParametresEdition(TypeInfosEdition& AInfosEdition, int ACol,
                                                                 int ARow,
                                                                 TypeToucheDeValidation AToucheFinale,
                                                                 bool AContinuerEdition, bool ATrier) {
    // Filled by position, so the values must follow the declaration order of the struct's fields.
    AInfosEdition = {ACol, ARow, AToucheFinale, AContinuerEdition, ATrier};
}

// Hands back the two values that an edition procedure receives by reference; column, row and sort
// flag stay in the struct.
void TKXInfoColonneClientGraphique::RestituerParametresEdition(TypeToucheDeValidation& AToucheFinale,
                                                               bool& AContinuerEdition,
                                                               const TypeInfosEdition& AInfosEdition) {
    AToucheFinale = AInfosEdition.ToucheFinale;
    AContinuerEdition = AInfosEdition.ContinuerEdition;
}

void TKXInfoColonneClientGraphique::InitialiserParametresCellule(TypeInfosCellule& AInfosCellule, int ACol,
                                                                 int ARow, const QRect& ARect,
                                                                 TListTarquoDrawState AState) {
    AInfosCellule = {ACol, ARow, ARect, AState};
}

// Carries a moved rectangle back to the drawing call's own ARect, for instance after
// AfficherImageGauche has shifted its left edge.
void TKXInfoColonneClientGraphique::RestituerParametresCellule(QRect& ARect,
                                                               const TypeInfosCellule& AInfosCellule) {
    ARect = AInfosCellule.Rect;
}

// A column has no list until TColonnesListe::AjouterColonne sets the pointer, so it is tested
// before the canvas is asked for.
QPainter* TKXInfoColonneClientGraphique::Canevas() const {
    return TarquoStringList ? TarquoStringList->Canvas() : nullptr;
}

// Changes only the brush and paints nothing, so it must run before the fill. A selected cell keeps
// the brush it came with, which leaves the selection visible on non-editable cells.
void TKXInfoColonneClientGraphique::Fond(QPainter& ACanvas, const TypeInfosCellule& AInfosCellule,
                                         bool ACouleurNonEditable) const {
    if (ACouleurNonEditable && !(AInfosCellule.State & gdSelected))
        ACanvas.setBrush(VersQColor(CouleurNonEditable()));
}

void TKXInfoColonneClientGraphique::AfficherTitre(const QRect& ARect, const QString& AChaine) {
    QPainter* c = Canevas();
    if (!c) return;
    AfficherTitreEnCouleurSurFondEnCouleur(ARect, AChaine, c->pen().color(), c->brush().color());
}

void TKXInfoColonneClientGraphique::AfficherTitreEnCouleurSurFondEnCouleur(const QRect& ARect,
                                                                           const QString& AChaine,
                                                                           const QColor& ACouleurTexte,
                                                                           const QColor& ACouleurFond) {
    QPainter* c = Canevas();
    if (!c) return;
    // Bold, pen and brush are not put back: a painter called afterwards on the same canvas
    // inherits them.
    QFont f = c->font();
    f.setBold(true);
    c->setFont(f);
    c->setPen(ACouleurTexte);
    c->setBrush(ACouleurFond);
    DessinerTexteCentreMultiLigne(*c, ARect, AChaine, TarquoStringList->isEnabled());
}

// Fills with the colour directly, without Fond or the brush, so selected and non-editable cells
// show it too.
void TKXInfoColonneClientGraphique::AfficherCouleur(const TypeInfosCellule& AInfosCellule,
                                                    const QColor& ACouleur) {
    if (QPainter* c = Canevas()) c->fillRect(AInfosCellule.Rect, ACouleur);
}

void TKXInfoColonneClientGraphique::AfficherImage(const TypeInfosCellule& AInfosCellule,
                                                  bool ACouleurNonEditable, const QImage& AImage) {
    QPainter* c = Canevas();
    if (!c) return;
    Fond(*c, AInfosCellule, ACouleurNonEditable);
    const QRect& r = AInfosCellule.Rect;
    c->fillRect(r, c->brush());
    if (AImage.isNull()) return;
    // Half of the spare room goes on each side: an image 16 wide in a cell 100 wide starts 42
    // pixels in. A larger image gives a negative offset and overlaps both sides; 60 in 40 starts
    // 10 pixels before the cell.
    c->drawImage(
        QPoint(r.left() + (r.width() - AImage.width()) / 2, r.top() + (r.height() - AImage.height()) / 2),
        AImage);
}

void TKXInfoColonneClientGraphique::AfficherImageGauche(TypeInfosCellule& AInfosCellule,
                                                        bool ACouleurNonEditable, const QImage& AImage) {
    QPainter* c = Canevas();
    if (!c) return;
    Fond(*c, AInfosCellule, ACouleurNonEditable);
    QRect& r = AInfosCellule.Rect;
    c->fillRect(r, c->brush());
    // Without an image Rect stays whole, so a following text starts at the cell's usual left edge.
    if (AImage.isNull()) return;
    c->drawImage(QPoint(r.left() + 3, r.top() + (r.height() - AImage.height()) / 2), AImage);
    // Only the left edge moves, the right one stays. With the cell at 100 and an image 16 wide,
    // the image covers 103 to 118 and Rect now starts at 121, so filling the rest for a text does
    // not cover the image.
    r.setLeft(r.left() + AImage.width() + 5);
}

void TKXInfoColonneClientGraphique::AfficherChaine(const TypeInfosCellule& AInfosCellule,
                                                   bool ACouleurNonEditable, const QString& ATexte,
                                                   TFormatTexte AFormat) {
    QPainter* c = Canevas();
    if (!c) return;
    Fond(*c, AInfosCellule, ACouleurNonEditable);
    DessinerTexteCellule(*c, AInfosCellule.Rect, 2, 2, ATexte, AFormat);
}

void TKXInfoColonneClientGraphique::AfficherChaineEnCouleur(const TypeInfosCellule& AInfosCellule,
                                                            bool ACouleurNonEditable,
                                                            const QColor& ACouleurTexte,
                                                            bool AConditionCouleurTxt, const QString& ATexte,
                                                            TFormatTexte AFormat) {
    QPainter* c = Canevas();
    if (!c) return;
    // When the condition is false the text keeps the pen as found; when true the colour also stays
    // on the canvas afterwards.
    if (AConditionCouleurTxt) c->setPen(ACouleurTexte);
    AfficherChaine(AInfosCellule, ACouleurNonEditable, ATexte, AFormat);
}

void TKXInfoColonneClientGraphique::AfficherChaineSurFondDeCouleur(
    const TypeInfosCellule& AInfosCellule, bool ACouleurNonEditable, const QColor& ACouleurFond,
    bool AConditionCouleurFond, const QString& ATexte, TFormatTexte AFormat, TFontStyles AStyleFont) {
    QPainter* c = Canevas();
    if (!c) return;
    // Saved before the first change, because Fond inside AfficherChaine may replace the brush as
    // well.
    const QBrush garde = c->brush();
    // For a non-editable cell that is not selected, Fond then puts the non-editable colour over
    // this one.
    if (AConditionCouleurFond) c->setBrush(ACouleurFond);
    AppliquerStyle(*c, AStyleFont);
    AfficherChaine(AInfosCellule, ACouleurNonEditable, ATexte, AFormat);
    c->setBrush(garde);
}

void TKXInfoColonneClientGraphique::AfficherChaineMultiLigne(const TypeInfosCellule& AInfosCellule,
                                                             bool ACouleurNonEditable, const QString& ATexte,
                                                             TFormatTexte AFormat) {
    QPainter* c = Canevas();
    if (!c) return;
    QStringList lignes;
    // The limit comes from the column's Largeur, not from Rect, less the two margins of 2 pixels
    // used for drawing: a column of 100 gives lines of at most 96.
    TKXEcrireTexte::DecomposerTexteAvecRetourChariot(MesureSelonPolice(c->font()), ATexte, Largeur - 4,
                                                     QStringLiteral(" "), &lignes);
    AppliquerStyle(*c, {});
    Fond(*c, AInfosCellule, ACouleurNonEditable);
    // With no line the loop below would paint nothing and leave the cell without its background.
    if (lignes.isEmpty()) {
        c->fillRect(AInfosCellule.Rect, c->brush());
        return;
    }
    const int hauteur = TarquoStringList->DefaultRowHeight();
    for (int i = 0; i < lignes.size(); ++i) {
        QRect r = AInfosCellule.Rect;
        // Each line's rectangle reaches down to the cell's bottom, so its fill covers what lies
        // below and leaves the earlier lines alone. With rows of 20, the third line starts 40
        // pixels down.
        r.setTop(r.top() + i * hauteur);  // the bottom stays
        DessinerTexteCellule(*c, r, 2, 2, lignes[i], AFormat);
    }
}

TColor TKXInfoColonneSkinnee::CouleurNonEditable() const {
    return TKXSkinListe::CouleurLegereListe(TarquoStringList);
}

}  // namespace orv
