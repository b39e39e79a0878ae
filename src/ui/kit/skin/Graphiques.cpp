/*
 * Loads named pictures from the compiled-in resources, writes and paints on them, sizes controls
 * to their text and cuts texts to a width. A load goes through the resource path and, in
 * colour-blind mode, the shared list of declared variants, so a variant must be declared before
 * the picture it replaces is loaded. The TGraphique that comes back records whether fuchsia stands
 * for transparency, and ImageAffichable turns that mark into clear pixels. The text cutters take
 * their widths from a TMesureTexte function and so need no painter or widget. The variant list and
 * the mode are shared without a lock.
 */
#include "ui/kit/skin/Graphiques.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QResource>
#include <QWidget>
#include <stdexcept>

// The pictures drawn by orv-art, compiled into this library.
static void InitialiserRessourcesImagesKit() {
    // Q_INIT_RESOURCE declares an external function, so it must be used outside any namespace;
    // that is why this wrapper stands before orv.
    Q_INIT_RESOURCE(images);
}

namespace orv {

namespace {

// Built at the first call, so a variant can be declared while other static objects are still being
// initialised.
QStringList& ListeVariantes() {
    static QStringList liste;
    return liste;
}

// The class is part of the key: a variant declared for Png, "TKXPngImage-#Fond", does not count
// for a Bitmap "Fond".
QString CleVariante(TClasseGraphique AClasse, const QString& ANom) {
    return NomClasseGraphique(AClasse) + QStringLiteral("-#") + ANom;
}

QString CheminRessource(const QString& ANom, TClasseGraphique AClasse) {
    // Runs the registration once, at the first path asked for; a path read before it might not be
    // found.
    static const bool init = (InitialiserRessourcesImagesKit(), true);
    (void)init;
    return QStringLiteral(":/images/") + ANom +
           (AClasse == TClasseGraphique::Jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
}

}  // namespace

bool ModeDaltonien = false;

QString NomClasseGraphique(TClasseGraphique AClasse) {
    switch (AClasse) {
        case TClasseGraphique::Bitmap:
            return QStringLiteral("TBitmap");
        case TClasseGraphique::Png:
            return QStringLiteral("TKXPngImage");
        case TClasseGraphique::Icone:
            return QStringLiteral("TIcon");
        case TClasseGraphique::Jpeg:
            return QStringLiteral("TJPEGImage");
        case TClasseGraphique::Autre:
            break;
    }
    return QStringLiteral("TGraphic");
}

// The comparison leaves the alpha byte out, so a half-transparent pixel of that colour is cleared
// too. The caller's picture stays intact: scanLine detaches the copy before it is written to.
QImage ImageSansCouleurTransparente(const QImage& AImage, TColor ACouleur) {
    QImage r = AImage.convertToFormat(QImage::Format_ARGB32);
    const uint32_t transparent = TUtilitairesCouleur::GetRGB(ACouleur);
    for (int y = 0; y < r.height(); ++y) {
        auto* ligne = reinterpret_cast<uint32_t*>(r.scanLine(y));
        for (int x = 0; x < r.width(); ++x)
            if ((ligne[x] & 0xFFFFFF) == transparent) ligne[x] = 0;
    }
    return r;
}

QImage TGraphique::ImageAffichable() const {
    if (!Transparent) return Image;
    return ImageSansCouleurTransparente(Image, CouleurTransparente);
}

void DeclarerVarianteDaltonien(TClasseGraphique AClasse, const QString& ANomRessource) {
    ListeVariantes() << CleVariante(AClasse, ANomRessource);
}

// Class and resource name are both compared without regard to case.
bool ExisteVarianteDaltonien(TClasseGraphique AClasse, const QString& ANom) {
    return ListeVariantes().contains(CleVariante(AClasse, ANom), Qt::CaseInsensitive);
}

const QStringList& VariantesDaltonien() {
    return ListeVariantes();
}

void OublierVariantesDaltonien() {
    ListeVariantes().clear();
}

// Looks for the ".png" path alone: a picture present as ".jpg" only is answered false.
bool ExisteRessourceImage(const QString& ANom) {
    return QResource(CheminRessource(ANom, TClasseGraphique::Png)).isValid();
}

std::unique_ptr<TGraphique> ChargerGraphiqueRessource(TClasseGraphique AClasse, const QString& ANom) {
    const QString nom =
        ModeDaltonien && ExisteVarianteDaltonien(AClasse, ANom) ? QStringLiteral("Daltonien") + ANom : ANom;
    auto g = std::make_unique<TGraphique>();
    g->Classe = AClasse;
    if (AClasse == TClasseGraphique::Autre) return g;
    QImage image(CheminRessource(nom, AClasse));
    // A missing resource gives white pixels with Transparent left false, so callers can draw the
    // result without testing for null.
    if (image.isNull()) {
        image = QImage(2, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
    } else if (image.hasAlphaChannel()) {
        // The alpha channel already carries the transparency, so Transparent stays false and
        // fuchsia pixels would be drawn as they are.
        image = image.convertToFormat(QImage::Format_ARGB32);
    } else {
        image = image.convertToFormat(QImage::Format_RGB32);
        g->Transparent = AClasse != TClasseGraphique::Jpeg;
    }
    g->Image = image;
    return g;
}

// A Bitmap is written on directly and keeps its transparency mark. Other classes are first
// flattened on fuchsia, because the working picture has no alpha channel; a Png is then marked
// transparent in fuchsia, so its clear areas come back when it is drawn.
void EcrireTexteSurGraphique(TGraphique& AGraphique, const QString& ATexte, const QString& AFontName,
                             QFont::Weight AStyle, TColor AFontColor, int AFontSize) {
    const bool bitmap = AGraphique.Classe == TClasseGraphique::Bitmap;
    QImage travail;
    if (bitmap) {
        travail = AGraphique.Image.convertToFormat(QImage::Format_RGB32);
    } else {
        travail = QImage(AGraphique.Image.size(), QImage::Format_RGB32);
        travail.fill(VersQColor(clFuchsia));
        QPainter p(&travail);
        p.drawImage(0, 0, AGraphique.ImageAffichable());
    }
    {
        QPainter p(&travail);
        QFont police(AFontName);
        police.setPointSize(AFontSize);
        police.setWeight(AStyle);
        p.setFont(police);
        p.setPen(VersQColor(AFontColor));
        const QFontMetrics m(police);
        // Centres by halves: a picture 100 wide and a text 40 wide give x = 50 - 20 = 30. A text
        // wider than the picture gets a negative x and loses both ends.
        const int x = travail.width() / 2 - m.horizontalAdvance(ATexte) / 2;
        const int y = travail.height() / 2 - m.height() / 2;
        p.drawText(QRect(x, y, m.horizontalAdvance(ATexte) + 1, m.height()), Qt::AlignLeft | Qt::AlignTop,
                   ATexte);
    }
    AGraphique.Image = travail;
    if (!bitmap && AGraphique.Classe == TClasseGraphique::Png) {
        AGraphique.Transparent = true;
        AGraphique.CouleurTransparente = clFuchsia;
    }
}

std::unique_ptr<TGraphique> TTraitementImageEcriture::Traitement() {
    auto g = ChargerGraphiqueRessource(FClassGraphic, FNomRessource);
    if (g) EcrireTexteSurGraphique(*g, FTexte, FFontName, FFontStyle, FFontColor, FFontSize);
    return g;
}

// Half-transparent pixels are blended with the transparent colour and come out opaque; just the
// pixels that end up exactly that colour are cleared, including those that had it from the start.
QImage TKXPngImage::InitTransparentBitmap(const QImage& APng, TColor ATransparentColor) {
    QImage r(APng.size(), QImage::Format_RGB32);
    r.fill(VersQColor(ATransparentColor));
    {
        QPainter p(&r);
        p.drawImage(0, 0, APng);
    }
    return ImageSansCouleurTransparente(r, ATransparentColor);
}

// --- Sizes ---

int TKXRetaillageObjet::LargeurTexteSelonPolice(const QFont& AFont, const QString& ATexte) {
    return QFontMetrics(AFont).horizontalAdvance(ATexte);
}

// The height of one line of the font; the text has no influence on it.
int TKXRetaillageObjet::HauteurTexteSelonPolice(const QFont& AFont, const QString&) {
    return QFontMetrics(AFont).height();
}

void TKXRetaillageObjet::RetaillerBoutonPourTexte(QAbstractButton* AButton, const QString& ATexte,
                                                  bool ACharte) {
    if (!AButton) return;
    if (ACharte) {
        QFont police(QStringLiteral("Arial"));
        police.setPointSize(8);
        AButton->setFont(police);
        // A text 40 wide gives the minimum of 75, one 60 wide gives 90. The width is measured in
        // the font just set, not in the button's former one.
        AButton->resize(LargeurBoutonCharte(LargeurTexteSelonPolice(police, ATexte)), 26);
    } else {
        // The width becomes exactly that of the text, without a margin, and the height is kept.
        AButton->resize(LargeurTexteSelonPolice(AButton->font(), ATexte), AButton->height());
    }
}

void TKXRetaillageObjet::RetaillerComboFonctionContenu(QComboBox* ACombo, bool ACharte) {
    if (!ACombo) return;
    int hauteur = ACombo->height();
    if (ACharte) {
        QFont police(QStringLiteral("Arial"));
        police.setPointSize(8);
        police.setBold(true);
        // The font must be set before the loop below, which measures the entries with the combo's
        // own font.
        ACombo->setFont(police);
        hauteur = 20;
    }
    int large = 0;
    for (int i = 0; i < ACombo->count(); ++i)
        large = std::max(large, LargeurTexteSelonPolice(ACombo->font(), ACombo->itemText(i)));
    // With no entry selected, the text shown may not be in the list, so it is measured as well.
    if (ACombo->currentIndex() < 0)
        large = std::max(large, LargeurTexteSelonPolice(ACombo->font(), ACombo->currentText()));
    ACombo->resize(large + 25, hauteur);
}

// --- Drawing ---

void TKXDessinerObjet::DoTrans(QPainter& APainter, QWidget* AControl, bool APaint) {
    QWidget* parent = AControl ? AControl->parentWidget() : nullptr;
    if (!parent) return;
    APainter.save();
    // Moves the origin so that parent coordinates can be used: for a control at (10, 20), the
    // parent's point (10, 20) lands on the control's top-left corner.
    APainter.translate(-AControl->pos());
    APainter.setClipRect(parent->rect());
    const QRect zone = AControl->geometry();
    // The parent's background alone, or with its own painting, under the control.
    APainter.fillRect(zone, parent->palette().brush(parent->backgroundRole()));
    // Its own painting without its children: the control is not drawn into itself.
    if (APaint) parent->render(&APainter, zone.topLeft(), QRegion(zone), QWidget::RenderFlags());
    APainter.restore();
}

void TKXDessinerObjet::DrawGradient(QPainter& APainter, const QRect& ARect, const QList<TColor>& ACouleurs,
                                    bool AHorizontal) {
    const int n = int(ACouleurs.size());
    if (n < 2) return;
    const int w = ARect.width(), h = ARect.height();
    // Each limit is computed from the full length, so rounding errors do not add up and
    // neighbouring bands share a limit. Four colours over 100 pixels give 0, 33, 67 and 100.
    auto pos = [&](int i) { return int(std::nearbyint(double(AHorizontal ? w : h) / (n - 1) * i)); };
    for (int i = 0; i + 1 < n; ++i) {
        const int a = pos(i), b = pos(i + 1);
        // With more colours than pixels, some limits coincide and their band is skipped.
        if (b <= a) continue;
        const QRect zone = AHorizontal ? QRect(a, 0, b - a, h) : QRect(0, a, w, b - a);
        QLinearGradient g(AHorizontal ? QPointF(a, 0) : QPointF(0, a),
                          AHorizontal ? QPointF(b, 0) : QPointF(0, b));
        g.setColorAt(0, VersQColor(ACouleurs[i]));
        g.setColorAt(1, VersQColor(ACouleurs[i + 1]));
        APainter.fillRect(zone, g);
    }
}

void TKXDessinerObjet::DessinerHachures(QImage& ABitmap, const QRect& ARect, int AEspacement, int AEpaisseur,
                                        TColor ACouleur) {
    // The right and bottom limits are exclusive; QRect::right() and bottom() would fall one pixel
    // short.
    const int gauche = ARect.left(), haut = ARect.top(), droite = ARect.left() + ARect.width(),
              bas = ARect.top() + ARect.height();
    if (haut < 0 || gauche < 0 || bas - 1 < 0) throw std::out_of_range("DessinerHachures");
    const uint32_t pixel = 0xFF000000 | TUtilitairesCouleur::GetRGB(ACouleur);
    // Clips at the right and bottom edges only; the check above has already ruled out negative
    // coordinates.
    auto poser = [&](int x, int y) {
        if (x < ABitmap.width() && y < ABitmap.height()) ABitmap.setPixel(x, y, pixel);
    };
    for (int y = haut; y < bas; ++y) {
        // The first painted run grows by one pixel per row, which makes the stripes slant. With
        // AEspacement 3 and AEpaisseur 1, row 0 paints x = 0 and leaves 1 blank, row 1 paints 0
        // and 1 and leaves 2 blank, and row 3 starts with its blank. AEspacement + 1 is a divisor,
        // so -1 is not allowed.
        const int premier = (y - haut + 1) % (AEspacement + 1);
        int x = gauche;
        for (int k = 0; k < premier && x < droite; ++k, ++x) poser(x, y);
        bool plein = false;
        int fait = 0;
        for (; x < droite; ++x) {
            // Painted runs are AEspacement long and blank ones AEpaisseur long. A run of length 0
            // never ends: with AEpaisseur 0, nothing is painted after the first run.
            const int longueur = plein ? AEspacement : AEpaisseur;
            if (longueur != 0 && fait >= longueur) plein = !plein, fait = 0;
            if (plein) poser(x, y);
            ++fait;
        }
    }
}

// --- Texts ---

TMesureTexte MesureSelonPolice(const QFont& AFont) {
    // The metrics are captured by value, so the function stays usable after AFont is gone.
    return [m = QFontMetrics(AFont)](const QString& s) { return m.horizontalAdvance(s); };
}

void TKXEcrireTexte::AfficherChaineDansCanvas(QPainter& APainter, QRect ARect, int AFormat,
                                              const QString& AText) {
    const QFontMetrics m(APainter.font());
    // In a rectangle 50 wide, a text of 47 stays centred (51 < 51 is false), while one of 48 is
    // drawn from the left, 3 pixels inside the edges, so that its beginning stays visible.
    if ((AFormat & Qt::AlignHCenter) && ARect.width() + 1 < m.horizontalAdvance(AText) + 4) {
        ARect.adjust(3, 3, -3, -3);
        AFormat &= ~Qt::AlignHCenter;
    }
    if (!(AFormat & Qt::TextWordWrap)) AFormat |= Qt::TextSingleLine;
    APainter.save();
    APainter.setBackgroundMode(Qt::TransparentMode);
    APainter.drawText(ARect, AFormat, AText);  // "&" drawn as it stands: Qt::TextShowMnemonic left out
    APainter.restore();
}

// The result is strictly narrower than ATaille. At 10 per character with "..." and ATaille 60,
// "abcdefgh" becomes "ab...", since "abc..." measures exactly 60. A width of zero or less empties
// the text instead of leaving it unchanged.
void TKXEcrireTexte::Truncate(QString& AChaine, const TMesureTexte& AMesure,
                              const QString& AStrAAjouterSiDepassement, int ATaille) {
    if (AChaine.isEmpty() || !AMesure) return;
    if (ATaille <= 0) {
        AChaine.clear();
        return;
    }
    QString prefixe = AChaine, courant = AChaine;
    while (AMesure(courant) >= ATaille && !prefixe.isEmpty()) {
        prefixe.chop(1);
        courant = prefixe + AStrAAjouterSiDepassement;
    }
    if (!prefixe.isEmpty()) AChaine = courant;
}

QString TKXEcrireTexte::TruncatePath(const QString& APath, const TMesureTexte& AMesure, int ATaille) {
    if (!AMesure || AMesure(APath) <= ATaille) return APath;
    // Positions count from 1, as the path is told.
    auto position = [&](int depuis, int rang) {  // position of the rang-th "/" from depuis
        for (int k = depuis; k <= APath.size(); ++k)
            if (APath[k - 1] == u'/' && --rang == 0) return k;
        return 0;
    };
    const bool reseau = APath.startsWith(QStringLiteral("//"));
    // In "//host/share/" the root ends at the fourth slash, otherwise at the first. A path without
    // that slash is returned whole.
    const int racine = position(1, reseau ? 4 : 1);
    if (racine == 0) return APath;
    const int i = racine + 1;
    int derniere = 0, avant = 0;
    for (int k = int(APath.size()); k >= i; --k)
        if (APath[k - 1] == u'/') {
            if (!derniere)
                derniere = k;
            else {
                avant = k;
                break;
            }
        }
    // The dots replace the three characters before the next-to-last slash, or before the last one
    // when that would come too close to the root. If neither leaves room, the path is returned
    // whole.
    int c = avant - 1;
    if (c <= i + 3) c = derniere - 1;
    if (c <= i + 3) return APath;
    QString r = APath.left(c - 3) + QStringLiteral("...") + APath.mid(c);
    // j counts the characters before the dots. Those are removed first, backwards to the root,
    // then those after the dots. At 1 per character and ATaille 20, "/home/user/docs/notes.txt"
    // starts as "/home/u.../docs/notes.txt" and ends as "/.../docs/notes.txt", 19 wide. The result
    // can still be too wide once nothing is left to remove.
    int j = c - 3;
    while (j >= i && AMesure(r) >= ATaille) r.remove(--j, 1);
    while (r.size() >= j + 4 && AMesure(r) >= ATaille) r.remove(j + 3, 1);
    return r;
}

namespace {

// Characters below 33 go at both ends.
QString RognerTexte(const QString& S) {
    qsizetype d = 0, f = S.size();
    while (d < f && S[d].unicode() < 33) ++d;
    while (f > d && S[f - 1].unicode() < 33) --f;
    return S.mid(d, f - d);
}

// AFin is exclusive, and ASeparateur is a set of characters, not a string to find.
qsizetype DernierSeparateur(const QString& S, qsizetype AFin, const QString& ASeparateur) {
    for (qsizetype k = AFin - 1; k >= 0; --k)
        if (ASeparateur.contains(S[k])) return k;
    return -1;
}

}  // namespace

// Peels words off the end of s into report until the head fits, writes the head as a line, then
// starts again with report. At 1 per character and width 10, "le chat dort ici" sheds "ici", then
// "dort", writes "le chat" and finishes with "dort ici".
bool TKXEcrireTexte::DecomposerTexte(const TMesureTexte& AMesure, const QString& AChaineADecouper,
                                     int ALargeurMax, const QString& ASeparateur,
                                     QStringList* ATableauChaine) {
    if (!ATableauChaine || !AMesure) return false;
    QString s = RognerTexte(AChaineADecouper);
    if (s.isEmpty()) {
        ATableauChaine->append(QString());
        return true;
    }
    const auto tient = [&](const QString& t) { return AMesure(t) <= ALargeurMax; };
    QStringList lignes;  // added only when no tail came out empty
    QString report;      // what follows the current line, already trimmed
    bool entier = true;
    // The text is placed from its end: the words that do not fit go to the front of the
    // carry, which is placed once the head has been written. A width too narrow for any
    // character ends with the carry dropped: every piece of the head was moved out.
    while (!s.isEmpty()) {
        if (tient(s)) {
            lignes.append(s);
            break;
        }
        qsizetype p = DernierSeparateur(s, s.size(), ASeparateur);
        // A separator at the very end would leave an empty tail, so the one before it is used. The
        // separator stays with the head, so a hyphen ends its line.
        if (p == s.size() - 1 && s.size() > 1) p = DernierSeparateur(s, s.size() - 1, ASeparateur);
        QString queue = RognerTexte(p < 0 ? s : s.mid(p + 1));
        // s is already trimmed, so this happens only when it is a single separator wider than the
        // line. The lines collected so far are dropped with it.
        if (queue.isEmpty()) return false;
        QString tete = p < 0 ? QString() : RognerTexte(s.left(p + 1));
        // The last word alone is too wide: all of s is cut again, at spaces first, then character
        // by character. At width 5, "ab cdefgh" gives "ab", "cdefg" and "h", and the answer is
        // false.
        if (!tient(queue) && tient(tete)) {
            tete = s;
            queue.clear();
            entier = false;
            while (!tete.isEmpty() && !tient(tete)) {
                qsizetype c = tete.lastIndexOf(u' ');
                if (c < 0 || c == tete.size() - 1) c = tete.size() - 1;
                queue = RognerTexte(tete.mid(c)) + queue;
                tete = RognerTexte(tete.left(c));
            }
        }
        // Carried pieces are rejoined with one space, so a longer run of blanks between them
        // shrinks to one.
        report = report.isEmpty() ? queue : queue + u' ' + report;
        s = tete;
        if (!s.isEmpty() && tient(s)) {
            lignes.append(s);
            s = report;
            report.clear();
        }
    }
    ATableauChaine->append(lignes);
    return entier;
}

bool TKXEcrireTexte::DecomposerTexteAvecRetourChariot(const TMesureTexte& AMesure,
                                                      const QString& AChaineADecouper, int ALargeurMax,
                                                      const QString& ASeparateur,
                                                      QStringList* ATableauChaine) {
    if (!ATableauChaine) return false;
    bool entier = true;
    // Trimming comes before the split, so line breaks at either end add no empty lines, while an
    // empty paragraph in the middle adds one. A lone LF does not split.
    const QStringList paragraphes = RognerTexte(AChaineADecouper).split(QStringLiteral("\r\n"));
    // A paragraph answered false does not stop the following ones; their lines are still added.
    for (const QString& p : paragraphes)
        if (!DecomposerTexte(AMesure, p, ALargeurMax, ASeparateur, ATableauChaine)) entier = false;
    return entier;
}

bool TKXEcrireTexte::DecomposerTexteAvecRetourChariot(const TMesureTexte& AMesure,
                                                      const QString& AChaineADecouper, int ALargeurMax,
                                                      const QString& ASeparateur,
                                                      TypeListeString* ATableauChaine) {
    if (!ATableauChaine) return false;
    ATableauChaine->Clear();
    QStringList lignes;
    // The lines are copied whatever the answer, so after false the list still holds what could be
    // wrapped.
    const bool entier =
        DecomposerTexteAvecRetourChariot(AMesure, AChaineADecouper, ALargeurMax, ASeparateur, &lignes);
    for (const QString& l : lignes) ATableauChaine->Append(l);
    return entier;
}

}  // namespace orv
