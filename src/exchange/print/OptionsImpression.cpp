/*
 * Carries the print options to and from a property tree, and works out margins in pixels and
 * document sizes in millimetres. Each LireProps binds members to keys in reading mode and the
 * matching EcrireProps adds the same keys, so a key has to be changed in both. Target classes call
 * their base class first, and all levels share one tree. Values that are not plain integers, such
 * as enumerations and fonts, go through the Lier helpers at the top.
 */
#include "exchange/print/OptionsImpression.h"

#include <cmath>

#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

namespace {

using S = TProprietes::TypeSensLiaison;

// Control characters and the space count as blank, and so does an empty text. A non-breaking space
// (160) counts as visible text.
bool EstBlanc(const QString& ATexte) {
    for (QChar c : ATexte)
        if (c.unicode() > 32) return false;
    return true;
}

// The tree works with 32-bit integers, so the value passes through a local one that starts from
// the current value. Coming back it keeps only its low 16 bits: 65537 would become 1.
void LierEntier(TProprietes& AProps, QStringView AChemin, uint16_t& AVal, S AMode) {
    int32_t v = AVal;
    AProps.Lier(AChemin, v, AMode);
    AVal = uint16_t(v);
}

// Enumerations are stored as their ordinal, so reordering their members changes the meaning of
// saved trees. The number read is converted without being compared with the known members.
template <class E>
void LierOrdinal(TProprietes& AProps, QStringView AChemin, E& AVal, S AMode) {
    int32_t v = int32_t(AVal);
    AProps.Lier(AChemin, v, AMode);
    AVal = E(v);
}

// A font occupies a sub-tree of its own. Writing builds a new one and hands its ownership to
// AProps; reading changes the font only if the sub-tree exists. One signature serves both
// directions, so APolice is not const and the const writers pass a copy.
void LierPolice(TProprietes& AProps, QStringView AChemin, TPoliceImpression& APolice, S AMode) {
    if (AMode == TProprietes::sEcrire) {
        auto sous = std::make_unique<TProprietes>();
        APolice.EcrireProps(*sous);
        AProps.Ajouter(AChemin, std::move(sous));
    } else if (TProprietes* sous = AProps.Get(AChemin, static_cast<TProprietes*>(nullptr))) {
        APolice.LireProps(*sous);
    }
}

}  // namespace

void TPoliceImpression::LireProps(TProprietes& AProps) {
    AProps.Lier(u"TailleSouhaitee", FTailleSouhaitee, TProprietes::sLire);
    AProps.Lier(u"TailleMin", FTailleMin, TProprietes::sLire);
    AProps.Lier(u"Nom", FNom, TProprietes::sLire);
}

void TPoliceImpression::EcrireProps(TProprietes& AProps) const {
    AProps.Ajouter(u"TailleSouhaitee", int32_t(FTailleSouhaitee));
    AProps.Ajouter(u"TailleMin", int32_t(FTailleMin));
    AProps.Ajouter(u"Nom", FNom);
}

int TMarges::EnPixels(int AIndex, const TConvertisseurUnitesImp& AConv) const {
    const long double v = FVals[size_t(AIndex)];
    // The margins are held as left, top, right, bottom: even indexes use the horizontal resolution
    // and odd ones the vertical, which can differ on a printer.
    const bool horizontal = AIndex % 2 == 0;
    switch (FUnite) {
        case impCentimetre:
            return horizontal ? AConv.CentimetresEnPixelsX(v) : AConv.CentimetresEnPixelsY(v);
        case impPixel:
            // Rounds to the nearest pixel with halves going up: 12.5 gives 13, and -12.5 gives
            // -12.
            return int(std::floor(v + 0.5L));
        case impInch:
            return horizontal ? AConv.InchesEnPixelsX(v) : AConv.InchesEnPixelsY(v);
    }
    return 0;
}

// The unit is common to the four margins. After the first call EnPixels reads the other three as
// pixels as well, so obtain all four pixel values before setting any of them.
void TMarges::SetEnPixels(int AIndex, int APixels) {
    FVals[size_t(AIndex)] = APixels;
    FUnite = impPixel;
}

// The named formats are given upright, width first; orientation is not applied here. A custom size
// is held in screen pixels and converted with the screen's resolution, then rounded to whole
// millimetres.
QSize TRenduImage::TailleDocumentMM(const TConvertisseurUnitesImp& AConv) const {
    switch (FFormatDocument) {
        case impA5:
            return {148, 210};
        case impA4:
            return {210, 297};
        case impA3:
            return {297, 420};
        case impPersonnalise:
            return {int(std::lround(
                        double(AConv.PixelsEcranXEnMillimetres(FTailleDocumentPersonnalise.width())))),
                    int(std::lround(
                        double(AConv.PixelsEcranYEnMillimetres(FTailleDocumentPersonnalise.height()))))};
    }
    // Reached only by a value outside the enumeration, which LierOrdinal can let in from a tree;
    // the default QSize is invalid, at -1 × -1.
    return {};
}

void TOptionsCible::LireProps(TProprietes& AProps) {
    AProps.Lier(u"UnDocumentParRessource", FUnDocumentParRessource, TProprietes::sLire);
}
void TOptionsCible::EcrireProps(TProprietes& AProps) const {
    AProps.Ajouter(u"UnDocumentParRessource", FUnDocumentParRessource);
}

void TOptionsCibleImprimante::LireProps(TProprietes& AProps) {
    TOptionsCible::LireProps(AProps);
    AProps.Lier(u"CopiesTriees", FCopiesTriees, TProprietes::sLire);
    LierEntier(AProps, u"FormatPapier", FFormatPapier, TProprietes::sLire);
    AProps.Lier(u"NoirEtBlanc", FNoirEtBlanc, TProprietes::sLire);
}
void TOptionsCibleImprimante::EcrireProps(TProprietes& AProps) const {
    TOptionsCible::EcrireProps(AProps);
    AProps.Ajouter(u"CopiesTriees", FCopiesTriees);
    AProps.Ajouter(u"FormatPapier", int32_t(FFormatPapier));
    AProps.Ajouter(u"NoirEtBlanc", FNoirEtBlanc);
}

// Looks the current code up among the available formats: the first match wins, and a code absent
// from the list gives an empty text.
QString TOptionsCibleImprimante::GetTexteFormatPapier() const {
    for (const auto& [nom, code] : FFormatPapierDisponible)
        if (code == FFormatPapier) return nom;
    return {};
}

void TOptionsCibleImage::LireProps(TProprietes& AProps) {
    TOptionsCible::LireProps(AProps);
    // Older trees kept the image keys in a sub-tree of their own.
    TProprietes* source = AProps.Get(u"ImageHTML", static_cast<TProprietes*>(nullptr));
    // When the sub-tree exists all the image keys are read from it alone, even if AProps holds
    // some too. Keys of the base and derived classes still come from AProps.
    TProprietes& p = source ? *source : AProps;
    LierOrdinal(p, u"FormatDocument", FRenduImage.FFormatDocument, TProprietes::sLire);
    // Lier needs variables to write into and QSize offers only values here, so the two sides pass
    // through locals that start from the current size.
    int32_t x = FRenduImage.FTailleDocumentPersonnalise.width();
    int32_t y = FRenduImage.FTailleDocumentPersonnalise.height();
    p.Lier(u"TailleDocumentPersonnaliseX", x, TProprietes::sLire);
    p.Lier(u"TailleDocumentPersonnaliseY", y, TProprietes::sLire);
    FRenduImage.FTailleDocumentPersonnalise = QSize(std::min(x, 3000), std::max(y, 300));
    LierOrdinal(p, u"UniteDocumentPersonnalise", FRenduImage.FUniteDocumentPersonnalise, TProprietes::sLire);
}
// The image keys are written directly under AProps, never in the ImageHTML sub-tree that LireProps
// also accepts.
void TOptionsCibleImage::EcrireProps(TProprietes& AProps) const {
    TOptionsCible::EcrireProps(AProps);
    AProps.Ajouter(u"FormatDocument", int32_t(FRenduImage.FFormatDocument));
    AProps.Ajouter(u"TailleDocumentPersonnaliseX", int32_t(FRenduImage.FTailleDocumentPersonnalise.width()));
    AProps.Ajouter(u"TailleDocumentPersonnaliseY", int32_t(FRenduImage.FTailleDocumentPersonnalise.height()));
    AProps.Ajouter(u"UniteDocumentPersonnalise", int32_t(FRenduImage.FUniteDocumentPersonnalise));
}

void TOptionsCiblePDF::LireProps(TProprietes& AProps) {
    TOptionsCibleImage::LireProps(AProps);
    AProps.Lier(u"OuvertureDossier", FOuvertureDossier, TProprietes::sLire);
    AProps.Lier(u"PDFModifiable", FPDFModifiable, TProprietes::sLire);
    AProps.Lier(u"PDFImprimable", FPDFImprimable, TProprietes::sLire);
}
void TOptionsCiblePDF::EcrireProps(TProprietes& AProps) const {
    TOptionsCibleImage::EcrireProps(AProps);
    AProps.Ajouter(u"OuvertureDossier", FOuvertureDossier);
    AProps.Ajouter(u"PDFModifiable", FPDFModifiable);
    AProps.Ajouter(u"PDFImprimable", FPDFImprimable);
}

// The key OuvertureDossier, like the inherited ones, is also used by TOptionsCiblePDF, so the two
// kinds of target need separate trees to keep separate values.
void TOptionsCibleICAL::LireProps(TProprietes& AProps) {
    TOptionsCibleImage::LireProps(AProps);
    const S l = TProprietes::sLire;
    AProps.Lier(u"AjoutDateNomFichier", FAjoutDateNomFichier, l);
    AProps.Lier(u"GestionFuseauHoraire", FGestionFuseauHoraire, l);
    AProps.Lier(u"OuvertureDossier", FOuvertureDossier, l);
    AProps.Lier(u"IgnorerCalendrierVide", FIgnorerCalendrierVide, l);
    AProps.Lier(u"NomFichierAvecUID", FNomFichierAvecUID, l);
    AProps.Lier(u"NomFichierAvecCleUnique", FNomFichierAvecCleUnique, l);
}
void TOptionsCibleICAL::EcrireProps(TProprietes& AProps) const {
    TOptionsCibleImage::EcrireProps(AProps);
    AProps.Ajouter(u"AjoutDateNomFichier", FAjoutDateNomFichier);
    AProps.Ajouter(u"GestionFuseauHoraire", FGestionFuseauHoraire);
    AProps.Ajouter(u"OuvertureDossier", FOuvertureDossier);
    AProps.Ajouter(u"IgnorerCalendrierVide", FIgnorerCalendrierVide);
    AProps.Ajouter(u"NomFichierAvecUID", FNomFichierAvecUID);
    AProps.Ajouter(u"NomFichierAvecCleUnique", FNomFichierAvecCleUnique);
}

// Both folders start at the local default for their kind of file, so they are usable before
// LireOptions has been called.
TOptionsImpressionCommun::TOptionsImpressionCommun()
    : FRepertoirePDF(TKXDialogueFichiers::RepertoireFichierLocalParDefaut(QStringLiteral("pdf"))),
      FRepertoireICAL(TKXDialogueFichiers::RepertoireFichierLocalParDefaut(QStringLiteral("ical"))) {}

void TOptionsImpressionCommun::LireOptions(TProprietes& AProps) {
    const S l = TProprietes::sLire;
    AProps.Lier(u"RepertoirePDF", FRepertoirePDF, l);
    AProps.Lier(u"RepertoireICAL", FRepertoireICAL, l);
    AProps.Lier(u"PublipostageAvecEtiquettes", FPublipostageAvecEtiquettes, l);
    AProps.Lier(u"NumeroEnteteRemplace", FNumeroEnteteRemplace, l);
    AProps.Lier(u"ObjetMailPublipostage", FObjetMailPublipostage, l);
}
void TOptionsImpressionCommun::EcrireOptions(TProprietes& AProps) const {
    AProps.Ajouter(u"RepertoirePDF", FRepertoirePDF);
    AProps.Ajouter(u"RepertoireICAL", FRepertoireICAL);
    AProps.Ajouter(u"PublipostageAvecEtiquettes", FPublipostageAvecEtiquettes);
    AProps.Ajouter(u"NumeroEnteteRemplace", FNumeroEnteteRemplace);
    AProps.Ajouter(u"ObjetMailPublipostage", FObjetMailPublipostage);
}

TOptionsRapport::TOptionsRapport() = default;

// The base name and the establishment need both their option and a visible text: with FAvecBase
// set and a name made of spaces, that part asks for no header. The date, page number and logo need
// only their option, and FVersionTemporaireOrigineClientServeur is enough by itself.
bool TOptionsRapport::EnTetePagePresente() const {
    return FAvecDate || FAvecPage || FAvecLogo || (FAvecBase && !EstBlanc(FNomBase)) ||
           (FAvecEtablissement && !EstBlanc(FEnteteGauche)) || FVersionTemporaireOrigineClientServeur;
}

void TOptionsRapport::LireProps(TProprietes& AProps) {
    const S l = TProprietes::sLire;
    LierOrdinal(AProps, u"Orientation", FOrientation, l);
    AProps.Lier(u"Page.AvecPied", FAvecPied, l);
    // An absent key leaves the present footer alone, whereas a key holding an empty text clears
    // it. The empty case is treated apart because split would give a list of one empty line rather
    // than an empty list.
    if (AProps.ProprieteExiste(u"Page.Pied")) {
        QString pied = AProps.Get(u"Page.Pied", QString());
        FPied = pied.isEmpty() ? QStringList() : pied.split(QStringLiteral("\r\n"));
    }
    AProps.Lier(u"Page.Entete.NomBase", FAvecBase, l);
    AProps.Lier(u"Page.Entete.Logo", FAvecLogo, l);
    AProps.Lier(u"Page.Entete.LogoIdent", FLogoIdent, l);
    AProps.Lier(u"Page.Entete.NomEtablissement", FAvecEtablissement, l);
    AProps.Lier(u"Page.Entete.NumPage", FAvecPage, l);
    AProps.Lier(u"Page.Entete.Date", FAvecDate, l);
    // The indexes follow the order left, top, right, bottom, not the order of these keys. FUnite
    // is not stored with the values, so they are taken in the unit the object already has.
    AProps.Lier(u"Page.Marges.Haut", FMargesPage.FVals[1], l);
    AProps.Lier(u"Page.Marges.Bas", FMargesPage.FVals[3], l);
    AProps.Lier(u"Page.Marges.Gauche", FMargesPage.FVals[0], l);
    AProps.Lier(u"Page.Marges.Droite", FMargesPage.FVals[2], l);
    LierPolice(AProps, u"PolicePied", FPolicePied, l);
}

void TOptionsRapport::EcrireProps(TProprietes& AProps) const {
    AProps.Ajouter(u"Orientation", int32_t(FOrientation));
    // Each parent node is added before the dotted keys beneath it: Page first, then Page.Entete
    // and Page.Marges. Keep that order when adding a group.
    AProps.Ajouter(u"Page", std::make_unique<TProprietes>());
    AProps.Ajouter(u"Page.AvecPied", FAvecPied);
    // The lines are joined with the same separator that LireProps splits on; two lines "a" and "b"
    // come back as two. A footer made of one empty line comes back as no line at all.
    AProps.Ajouter(u"Page.Pied", FPied.join(QStringLiteral("\r\n")));
    AProps.Ajouter(u"Page.Entete", std::make_unique<TProprietes>());
    AProps.Ajouter(u"Page.Entete.NomBase", FAvecBase);
    AProps.Ajouter(u"Page.Entete.Logo", FAvecLogo);
    AProps.Ajouter(u"Page.Entete.LogoIdent", FLogoIdent);
    AProps.Ajouter(u"Page.Entete.NomEtablissement", FAvecEtablissement);
    AProps.Ajouter(u"Page.Entete.NumPage", FAvecPage);
    AProps.Ajouter(u"Page.Entete.Date", FAvecDate);
    AProps.Ajouter(u"Page.Marges", std::make_unique<TProprietes>());
    AProps.Ajouter(u"Page.Marges.Haut", FMargesPage.FVals[1]);
    AProps.Ajouter(u"Page.Marges.Bas", FMargesPage.FVals[3]);
    AProps.Ajouter(u"Page.Marges.Gauche", FMargesPage.FVals[0]);
    AProps.Ajouter(u"Page.Marges.Droite", FMargesPage.FVals[2]);
    // The copy is there because LierPolice takes a modifiable font and this method is const;
    // writing does not alter it.
    TPoliceImpression pied = FPolicePied;
    LierPolice(AProps, u"PolicePied", pied, TProprietes::sEcrire);
}

TOptionsImprimable::TOptionsImprimable() = default;

void TOptionsImprimable::LireProps(TProprietes& AProps) {
    LierOrdinal(AProps, u"GestionRenvois", FGestionRenvois, TProprietes::sLire);
    LierPolice(AProps, u"Police", FPolice, TProprietes::sLire);
    AProps.Lier(u"EstRenvoisParBloc", FEstRenvoisParBloc, TProprietes::sLire);
    // The title's font lies one level deeper than the other two, under RenduTitre, and each font
    // missing from the tree keeps its present value.
    LierPolice(AProps, u"RenduTitre.Police", FPoliceTitre, TProprietes::sLire);
    LierPolice(AProps, u"PoliceCommentaire", FPoliceCommentaire, TProprietes::sLire);
}

void TOptionsImprimable::EcrireProps(TProprietes& AProps) const {
    AProps.Ajouter(u"GestionRenvois", int32_t(FGestionRenvois));
    TPoliceImpression police = FPolice, titre = FPoliceTitre, commentaire = FPoliceCommentaire;
    LierPolice(AProps, u"Police", police, TProprietes::sEcrire);
    AProps.Ajouter(u"EstRenvoisParBloc", FEstRenvoisParBloc);
    // The parent node has to be there for the font that LierPolice adds beneath it on the next
    // line.
    AProps.Ajouter(u"RenduTitre", std::make_unique<TProprietes>());
    LierPolice(AProps, u"RenduTitre.Police", titre, TProprietes::sEcrire);
    LierPolice(AProps, u"PoliceCommentaire", commentaire, TProprietes::sEcrire);
}

}  // namespace orv
