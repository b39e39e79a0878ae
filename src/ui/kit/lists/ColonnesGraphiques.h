// Column descriptions with a toolbox of cell painters: the administration screens derive
// their columns from these. Every painter draws on the owning string list's canvas during
// its painting; a skinned column takes the grey of non-editable cells from the skinned list
// that shows it.
#pragma once

#include <QFont>
#include <QImage>

#include "foundation/types/ConversionChaine.h"
#include "ui/kit/lists/ColonnesListe.h"
#include "ui/kit/lists/TexteCellule.h"

namespace orv {

struct TypeInfosCellule {
    int Col = 0;
    int Row = 0;
    QRect Rect;
    TListTarquoDrawState State = 0;
};

struct TypeInfosEdition {
    int Col = 0;
    int Row = 0;
    TypeToucheDeValidation ToucheFinale = tvAucune;
    bool ContinuerEdition = false;
    bool Trier = false;
};

class TKXInfoColonneClientGraphique : public TInfoColonne {
public:
    using TInfoColonne::TInfoColonne;

    // The background of cells that are not editable.
    virtual TColor CouleurNonEditable() const { return 0x808080; }

    static void InitialiserParametresEdition(TypeInfosEdition& AInfosEdition, int ACol, int ARow,
                                             TypeToucheDeValidation AToucheFinale, bool AContinuerEdition,
                                             bool ATrier);
    static void RestituerParametresEdition(TypeToucheDeValidation& AToucheFinale, bool& AContinuerEdition,
                                           const TypeInfosEdition& AInfosEdition);
    static void InitialiserParametresCellule(TypeInfosCellule& AInfosCellule, int ACol, int ARow,
                                             const QRect& ARect, TListTarquoDrawState AState);
    static void RestituerParametresCellule(QRect& ARect, const TypeInfosCellule& AInfosCellule);

    // The title in the canvas's current pen and brush colours.
    void AfficherTitre(const QRect& ARect, const QString& AChaine);
    // Bold, centred and word-wrapped; engraved while the list is disabled.
    void AfficherTitreEnCouleurSurFondEnCouleur(const QRect& ARect, const QString& AChaine,
                                                const QColor& ACouleurTexte, const QColor& ACouleurFond);
    void AfficherCouleur(const TypeInfosCellule& AInfosCellule, const QColor& ACouleur);
    // Fills the cell, then centres the image when there is one.
    void AfficherImage(const TypeInfosCellule& AInfosCellule, bool ACouleurNonEditable, const QImage& AImage);
    // Fills the cell; an image is drawn at the left and Rect moves past it so a text can follow.
    void AfficherImageGauche(TypeInfosCellule& AInfosCellule, bool ACouleurNonEditable, const QImage& AImage);
    // Fills the cell and draws the text with margins of 2 pixels.
    void AfficherChaine(const TypeInfosCellule& AInfosCellule, bool ACouleurNonEditable,
                        const QString& ATexte, TFormatTexte AFormat);
    void AfficherChaineEnCouleur(const TypeInfosCellule& AInfosCellule, bool ACouleurNonEditable,
                                 const QColor& ACouleurTexte, bool AConditionCouleurTxt,
                                 const QString& ATexte, TFormatTexte AFormat);
    // The brush is put back as it was found; the font style stays AStyleFont.
    void AfficherChaineSurFondDeCouleur(const TypeInfosCellule& AInfosCellule, bool ACouleurNonEditable,
                                        const QColor& ACouleurFond, bool AConditionCouleurFond,
                                        const QString& ATexte, TFormatTexte AFormat, TFontStyles AStyleFont);
    // Lines cut at line breaks and to the column's width, one row height apart.
    void AfficherChaineMultiLigne(const TypeInfosCellule& AInfosCellule, bool ACouleurNonEditable,
                                  const QString& ATexte, TFormatTexte AFormat);

    // The owning list's canvas; null outside its painting (the painters then do nothing).
    QPainter* Canevas() const;

private:
    // The brush of non-editable cells, unless the cell is selected.
    void Fond(QPainter& ACanvas, const TypeInfosCellule& AInfosCellule, bool ACouleurNonEditable) const;
};

class TKXInfoColonneSkinnee : public TKXInfoColonneClientGraphique {
public:
    using TKXInfoColonneClientGraphique::TKXInfoColonneClientGraphique;
    // The skinned list's light colour; white outside a skinned list.
    TColor CouleurNonEditable() const override;
};

}  // namespace orv
