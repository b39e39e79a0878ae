// orv-kit-gallery: a page per control family of the interface kit, in every state, unskinned
// and skinned, with a bar for the colour set, the skin data and right-to-left, and the
// family the font "Arial" became.
//
//   orv-kit-gallery               interactive (a desktop, or xvfb-run with a window manager)
//   orv-kit-gallery --capture DIR every page as DIR/NN-name.png, offscreen, with DIR/index.html
//   --capture DIR --live          also the kit's windows as the display shows them, as
//                                 DIR/live-NN-kind.png (a display: a desktop, or Xvfb with openbox)
//   --page NAME                   opens on that page (its file name without number: "fenetres")
//   --jeu N                       the colour set (1 to 15; 7 unless told), for every page
//   --sans-skin, --droite-a-gauche  the bar's other two choices
//   --help                        these options, then exits
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "CaptureVivante.h"
#include "PageAideSelection.h"
#include "PageApercu.h"
#include "PageDialoguesFichiers.h"
#include "PageEditsDates.h"
#include "PageEspaceTravail.h"
#include "PageFenetres.h"
#include "PageListes.h"
#include "PageListesSelection.h"
#include "PageOptions.h"
#include "PagePanneauxMessage.h"
#include "PageSaisies.h"
#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/BoutonImagePlat.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/CorrecteurOrthographique.h"
#include "ui/kit/controls/DialogueCouleur.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/controls/Hints.h"
#include "ui/kit/controls/PageControl.h"
#include "ui/kit/controls/PanneauBiseaute.h"
#include "ui/kit/controls/SpeedButton.h"
#include "ui/kit/forms/BoiteDeDialogue.h"
#include "ui/kit/forms/EcranPatience.h"
#include "ui/kit/forms/GestionMessageSimpleSkin.h"
#include "ui/kit/forms/MessagesAvecDelai.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/forms/Patience.h"
#include "ui/kit/forms/SkinFormArrondie.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/Graphiques.h"
#include "ui/kit/skin/Menus.h"
#include "ui/kit/skin/Polices.h"

namespace {

using namespace orv;

// What the bar chooses.
struct Reglages {
    // Stays between 1 and NombreJeuxPredefinis: main clamps the option and the bar offers only
    // these numbers.
    int Jeu = 7;
    // When false, DonneesSkinGalerie answers null; the "Avec skin" columns are still built with
    // the chosen colour set.
    bool DonneesSkin = true;
    bool DroiteAGauche = false;
};

// One entry of the gallery. Nom is the file name in a capture and what --page is compared with;
// Titre is the tab's text and the heading in index.html. Construire returns a new widget without a
// parent, which the caller must own: Capturer holds it in a unique_ptr, Fenetre gives it to a
// scroll area.
struct Page {
    QString Nom, Titre;
    std::function<QWidget*(const Reglages&, TGestionSkin&)> Construire;
};

QLabel* Titre(const QString& t) {
    auto* l = new QLabel(t);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The label keeps its own pixmap, so a page can paint a window or a menu that lives only for a
// moment, destroy it, and still show its picture.
QLabel* ImageEtiquette(const QImage& i) {
    auto* l = new QLabel;
    l->setPixmap(QPixmap::fromImage(i));
    return l;
}

// Two columns: without skin (the grey set), with the chosen set.
QWidget* DeuxColonnes(const Reglages& r, const std::function<QWidget*(const TJeuxCouleurs&, bool)>& colonne) {
    // Calls colonne twice before returning, first with the grey set and false, then with set r.Jeu
    // and true. The functions given to it may therefore capture the page's arguments by reference,
    // as long as they don't keep those references in a signal handler.
    auto* w = new QWidget;
    auto* g = new QHBoxLayout(w);
    for (bool skin : {false, true}) {
        auto* c = new QWidget;
        auto* v = new QVBoxLayout(c);
        v->addWidget(
            Titre(skin ? QStringLiteral("Avec skin (jeu %1)").arg(r.Jeu) : QStringLiteral("Sans skin")));
        v->addWidget(colonne(JeuCouleursPredefini(skin ? r.Jeu : JeuGris), skin));
        // Takes up the spare height, so that the shorter of the two columns stays at the top
        // beside the other.
        v->addStretch();
        g->addWidget(c);
    }
    return w;
}

QWidget* PagePlanche(const Reglages& r, TGestionSkin& gestion) {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    QStringList noms;
    // The names come from the resource folder itself, so a picture added there appears without a
    // change here. completeBaseName() drops only the last extension: "a.b.png" gives "a.b".
    for (QDirIterator it(QStringLiteral(":/images")); it.hasNext();)
        noms << QFileInfo(it.next()).completeBaseName();
    // A fixed order, whatever the case of the letters, keeps each picture at the same place from
    // one capture to the next.
    noms.sort(Qt::CaseInsensitive);
    int n = 0;
    for (const QString& nom : noms) {
        // Starts from the picture in the resources, which stays in use when the skin manager
        // answers null for this name.
        QImage image = ChargerGraphiqueRessource(TClasseGraphique::Png, nom)->Image;
        // Skinned: the picture as the skin data of position 0 holds it, when it does.
        if (r.DonneesSkin)
            if (QImage* propre = gestion.GetImage(nom, 0)) image = *propre;
        // Goes through a TGraphique marked transparent, so that the sheet shows what
        // ImageAffichable() answers and not the raw picture.
        TGraphique gr;
        gr.Image = image;
        gr.Transparent = true;
        auto* cellule = new QWidget;
        auto* v = new QVBoxLayout(cellule);
        v->addWidget(ImageEtiquette(gr.ImageAffichable()), 0, Qt::AlignHCenter);
        // Long names break between their words (at each capital, "+" or "_"), never cut.
        QString coupable;
        // Puts a zero-width space, where a line may break, before each such character except the
        // first. "MonsieurFiche" can break before "Fiche"; the C of "CroixPourFermetureFenetre"
        // gets none, since a break before the first letter would be of no use.
        for (qsizetype i = 0; i < nom.size(); ++i) {
            if (i > 0 && (nom[i].isUpper() || nom[i] == u'+' || nom[i] == u'_')) coupable += QChar(0x200B);
            coupable += nom[i];
        }
        auto* l = new QLabel(coupable);
        l->setWordWrap(true);
        QFont f = l->font();
        f.setPointSize(7);
        l->setFont(f);
        // The fixed width makes the word wrap work at the same point in every cell and keeps the
        // eight columns even.
        l->setFixedWidth(110);
        l->setAlignment(Qt::AlignHCenter);
        v->addWidget(l);
        // Eight pictures to a row: the tenth has n = 9 and goes to row 1, column 1.
        g->addWidget(cellule, n / 8, n % 8);
        ++n;
    }
    return w;
}

// Takes no account of the bar: every predefined set is drawn, one row each, whatever the chosen
// one. The row is the set's own number, so the grid's row 0 stays empty.
QWidget* PageCouleurs(const Reglages&, TGestionSkin&) {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    for (int n = 1; n <= NombreJeuxPredefinis; ++n) {
        g->addWidget(new QLabel(QStringLiteral("Jeu %1%2")
                                    .arg(n)
                                    .arg(n == JeuGris        ? " (gris)"
                                         : n == JeuReference ? " (référence)"
                                                             : "")),
                     n, 0);
        const TJeuxCouleurs j = JeuCouleursPredefini(n);
        // Walks the colours from fcLight to fcSombre by their enumeration values, both ends
        // included. The column is f + 1 because column 0 holds the set's label.
        for (int f = fcLight; f <= fcSombre; ++f) {
            QImage i(40, 18, QImage::Format_RGB32);
            i.fill(VersQColor(j.Couleur(f)));
            g->addWidget(ImageEtiquette(i), n, f + 1);
        }
    }
    return w;
}

// Paints a menu into a picture without popping it up, which also works offscreen. The view has
// never been shown, so it is given its size by adjustSize() before the grab. The image doesn't
// depend on the menu, and callers may let the menu go right after.
QImage ImageMenu(TKXPopupMenu& m) {
    QMenu* vue = m.ConstruireVue();
    vue->adjustSize();
    if (!vue->actions().isEmpty()) vue->setActiveAction(vue->actions()[1]);
    return vue->grab().toImage();
}

// Fills a menu with one entry for each look to compare: plain, with a shortcut, default, checked
// and disabled, with a "-" entry between. Ajouter answers the new entry, on which the property is
// set directly. The functions do nothing, as the menu is only painted.
void RemplirMenu(TKXPopupMenu& m, bool droiteAGauche) {
    m.BiDiRightToLeft = droiteAGauche;
    m.UseSystemFont = false;
    m.Items.Ajouter(QStringLiteral("&Planning"));
    m.Items.Ajouter(QStringLiteral("Ouvrir un planning"), [] {})->ShortCut = QStringLiteral("Ctrl+O");
    m.Items.Ajouter(QStringLiteral("Enregistrer"), [] {})->Default = true;
    m.Items.Ajouter(QStringLiteral("-"));
    m.Items.Ajouter(QStringLiteral("Créer une copie"), [] {})->Checked = true;
    m.Items.Ajouter(QStringLiteral("Archiver"), [] {})->Enabled = false;
}

QWidget* PageMenus(const Reglages& r, TGestionSkin& gestion) {
    return DeuxColonnes(r, [&](const TJeuxCouleurs& jeu, bool skin) -> QWidget* {
        auto* c = new QWidget;
        auto* v = new QVBoxLayout(c);
        // Both menus are local to the column and gone when it returns; the page keeps only their
        // pictures, in labels.
        TKXPopupMenu popup;
        RemplirMenu(popup, r.DroiteAGauche);
        // The left column skips this call, so its first menu shows the component's values at
        // creation.
        if (skin) TMenuContextuel::AppliquerCouleursDegrade(popup, jeu);
        v->addWidget(new QLabel(skin ? QStringLiteral("Menu contextuel, dégradé du skin")
                                     : QStringLiteral("Valeurs à la création du menu : les défauts\n"
                                                      "du composant, qu'aucun écran ne garde")));
        v->addWidget(ImageEtiquette(ImageMenu(popup)));
        TKXPopupMenu plat;
        RemplirMenu(plat, r.DroiteAGauche);
        if (skin && r.DonneesSkin) {
            // The set is stored at position 0 first, because the next call colours the menu from
            // that position. This changes the manager that all the pages share, and the set stays
            // there afterwards; here it is the bar's set, since this branch is only taken in the
            // skinned column.
            gestion.SetJeuCouleurs(0, jeu);
            gestion.AppliquerCouleursMenu(&plat, 0);
        } else {
            // Without skin data nothing else sets this menu's colours, so the gradient is turned
            // off by hand to make it plain like its caption says.
            plat.Degrade = false;
        }
        v->addWidget(new QLabel(QStringLiteral("Couleurs planes")));
        v->addWidget(ImageEtiquette(ImageMenu(plat)));
        return c;
    });
}

QWidget* PagePanneauxArrondis(const Reglages& r, TGestionSkin&) {
    return DeuxColonnes(r, [&](const TJeuxCouleurs& jeu, bool) -> QWidget* {
        auto* c = new QWidget;
        // The panels are placed by hand and not by a layout, so the holder must state the room
        // they need. Four panels of 60 on a step of 70 start at 0, 70, 140 and 210 and end at 270.
        c->setMinimumSize(260, 300);
        struct Cas {
            QString legende;
            int rayon;
            TCoinsArrondis coins;
            int bordure;
            bool actif;
        };
        // Each case changes one thing or two from the first: the corners, the border with a wider
        // radius, then the disabled state with a thin border.
        const Cas cas[] = {{"Rayon 8, défaut", 8, CoinsArrondisDefaut, 0, true},
                           {"Quatre coins", 8, CoinsArrondisDefaut | Coin(akHautGauche), 0, true},
                           {"Bordure 2", 12, CoinsArrondisDefaut, 2, true},
                           {"Inactif, bordure 1", 8, CoinsArrondisDefaut, 1, false}};
        int y = 0;
        for (const Cas& k : cas) {
            auto* p = new TKXPanelArrondi(c);
            p->setGeometry(10, y, 200, 60);
            p->Color = jeu.CouleurLight;
            p->Caption = k.legende;
            p->SetRayonCourbure(k.rayon);
            p->SetCoinsArrondis(k.coins);
            // A width of 0 in the table means no border: the border is switched off, and the width
            // is passed on all the same.
            p->SetBordure(k.bordure > 0);
            p->SetLargeurBordure(k.bordure);
            p->GetCouleurBordure().SetCouleurActive(jeu.CouleurFoncee);
            p->setEnabled(k.actif);
            p->setLayoutDirection(r.DroiteAGauche ? Qt::RightToLeft : Qt::LeftToRight);
            y += 70;
        }
        return c;
    });
}

QWidget* PageBoutonsRapides(const Reglages& r, TGestionSkin&) {
    return DeuxColonnes(r, [&](const TJeuxCouleurs& jeu, bool) -> QWidget* {
        auto* c = new QWidget;
        // Room for buttons placed by hand. In the first row the fourth starts at 5 + 3 * 92 = 281
        // and ends at 369; in the second block the fourth starts at 55 + 3 * 40 = 175 and ends at
        // 209.
        c->setMinimumSize(375, 220);
        const QImage glyphe =
            ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("GalerieBoutonRapide"))->Image;
        const char* etats[] = {"Levé", "Inactif", "Enfoncé", "Exclusif"};
        for (int k = 0; k < 4; ++k) {
            auto* b = new TTarquoSpeedButton(c);
            b->setGeometry(5 + k * 92, 5, 88, 40);
            b->SetGlyphTransparentColor(clFuchsia);
            b->SetGlyph(glyphe);
            b->Caption = QString::fromUtf8(etats[k]);
            b->Transparent = false;
            b->ColorBtn.fill(jeu.CouleurLegere);
            b->setLayoutDirection(r.DroiteAGauche ? Qt::RightToLeft : Qt::LeftToRight);
            if (k == 1) b->setEnabled(false);
            // The last two are both held down. Each takes its own k as group index, 2 and 3, so
            // they don't belong to one group in which a single button may be down.
            if (k >= 2) {
                b->SetGroupIndex(k);
                b->SetDown(true);
            }
        }
        // Glyph side first, caption side second; one button below is built for each pair, in this
        // order.
        const std::pair<TTarquoButtonAlign, TTarquoButtonAlign> alignements[] = {
            {baLeft, baLeft}, {baLeft, baRight}, {baCenter, baCenter}, {baRight, baLeft}};
        for (int k = 0; k < 4; ++k) {
            auto* b = new TTarquoSpeedButton(c);
            b->setGeometry(5, 55 + k * 40, 160, 34);
            b->SetGlyphTransparentColor(clFuchsia);
            b->SetGlyph(glyphe);
            b->Caption = QStringLiteral("Glyphe et légende");
            b->GlyphAlign = alignements[k].first;
            b->CaptionAlign = alignements[k].second;
            b->SetGlyphHorizMargin(4);
            b->SetCaptionHorizMargin(4);
            // The last two buttons of the block also show a state: the third is the default one,
            // the fourth is flat.
            b->Flat = k == 3;
            b->Default = k == 2;
            b->Transparent = false;
            b->ColorBtn.fill(jeu.CouleurLight);
            b->setLayoutDirection(r.DroiteAGauche ? Qt::RightToLeft : Qt::LeftToRight);
        }
        return c;
    });
}

QWidget* PagePanneauxBiseautes(const Reglages& r, TGestionSkin&) {
    return DeuxColonnes(r, [&](const TJeuxCouleurs& jeu, bool) -> QWidget* {
        auto* c = new QWidget;
        // Must hold the four panels below, which no layout measures: the last one starts at 210
        // and ends at 270.
        c->setMinimumSize(220, 280);
        struct Cas {
            const char* legende;
            TBevelCut exterieur, interieur;
            int largeur, bordure;
            bool actif;
        };
        // The two numbers are the bevel width, then the border width: the second panel has a bevel
        // of 2 and a border of 3, as its caption says.
        const Cas cas[] = {{"Relevé", bvRaised, bvNone, 1, 0, true},
                           {"Abaissé, relevé, 2 et 3", bvLowered, bvRaised, 2, 3, true},
                           {"Inactif", bvRaised, bvLowered, 1, 1, false},
                           {"Sans biseau", bvNone, bvNone, 1, 0, true}};
        int y = 0;
        for (const Cas& k : cas) {
            auto* p = new TTarquoPanel(c);
            p->setGeometry(10, y, 185, 60);
            p->SetBevelOuter(k.exterieur);
            p->SetBevelInner(k.interieur);
            p->SetBevelWidth(k.largeur);
            p->SetBorderWidth(k.bordure);
            p->Color = jeu.CouleurClaire;
            // Lighter than the caption's disabled grey, so that it stays readable.
            p->DisabledColor = jeu.CouleurLight;
            p->BevelOuterShadowColor = p->BevelInnerShadowColor = jeu.CouleurSombre;
            p->SetCaption(QString::fromUtf8(k.legende));
            // Reading direction is shown here through the caption's alignment, right or centred,
            // and not through the widget's layout direction as on the other panel page.
            p->Alignment = r.DroiteAGauche ? taRightJustifyP : taCenterP;
            p->setEnabled(k.actif);
            y += 70;
        }
        return c;
    });
}

// Skin data of the chosen set over the skin file, for the pages that show skinned controls.
TKXbsSkinData* DonneesSkinGalerie(TGestionSkin& gestion, const Reglages& r) {
    // Null is a valid answer and means "no skin data"; callers pass it on as it is.
    if (!r.DonneesSkin) return nullptr;
    // One object serves the whole program: the caller doesn't own it and must not delete it. Pages
    // built earlier hold the same pointer, so a call with another set recolours the data they use
    // too. The file and the common pictures are loaded on the first call only, from the manager
    // given then.
    static TKXbsSkinData d;
    static bool chargee = false;
    if (!chargee) {
        d.ChargerFichierSkin(gestion.FichierSkin());
        // The pictures every skin data holds (the title bands' buttons), drawn in the
        // reference set and recoloured with each set given after it.
        gestion.AjouterImagesCommunes(d);
        d.SetSkinJeuxCouleurs(JeuCouleursPredefini(JeuReference));
        chargee = true;
    }
    // Done on each call, after the loading, so that the data follows the set chosen in the bar.
    d.SetSkinJeuxCouleurs(JeuCouleursPredefini(r.Jeu));
    return &d;
}

// A skinnable holder, so that the skinned controls under it find the skin data.
class ConteneurSkin : public QWidget, public ISkinnable {
public:
    ConteneurSkin() : FSkinnable(this) {}
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    TKXCustomSkinnable FSkinnable;
};

// A page of controls that find their skin data from their parents, under a holder of the
// chosen set's skin data (none without skin data): the page follows the bar's colour set.
QWidget* Habiller(QWidget* APage, TKXbsSkinData* ASkin) {
    // The holder takes ownership of APage through its layout. It is created even when ASkin is
    // null, so a page has the same structure with and without skin data.
    auto* c = new ConteneurSkin;
    auto* v = new QVBoxLayout(c);
    // Without margins the holder adds nothing around the page, in the tab or in the captured
    // picture.
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(APage);
    if (ASkin) c->SetKXSkinData(ASkin);
    return c;
}

QWidget* PageBoutons(const Reglages& r, TGestionSkin& gestion) {
    return DeuxColonnes(r, [&](const TJeuxCouleurs&, bool skin) -> QWidget* {
        auto* c = new ConteneurSkin;
        c->setMinimumSize(340, 200);
        const char* etats[] = {"Normal", "Inactif", "Enfoncé", "Défaut"};
        // Four states side by side, 82 pixels apart: the buttons start at 5, 87, 169 and 251. They
        // are only moved, so they keep the size they have by themselves.
        for (int k = 0; k < 4; ++k) {
            auto* b = new TKXbsSkinButton(c);
            b->move(5 + k * 82, 5);
            b->SetCaption(QString::fromUtf8(etats[k]));
            if (k == 1) b->setEnabled(false);
            if (k == 2) {
                // The button joins a group before it is pressed, as a button held down is a
                // group's choice and not a click.
                b->SetGroupIndex(1);
                b->SetDown(true);
            }
            if (k == 3) b->SetDefault(true);
        }
        const QImage glyphe =
            ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("GalerieBoutonRapide"))->Image;
        const TButtonLayout dispositions[] = {blGlyphLeftSkin, blGlyphRightSkin, blGlyphTopSkin,
                                              blGlyphBottomSkin};
        // One button for each position of the glyph. Unlike the row above, the size is given here:
        // 78 wide on a step of 82 leaves 4 pixels between them, and the last ends at 329, inside
        // the minimum width of 340.
        for (int k = 0; k < 4; ++k) {
            auto* b = new TKXbsSkinButton(c);
            b->SetCharteGraphique(false);
            b->setGeometry(5 + k * 82, 40, 78, 44);
            b->SetGlyph(glyphe);
            b->SetNumGlyphs(4);
            b->Layout = dispositions[k];
            b->Spacing = 2;
            b->SetCaption(QStringLiteral("Glyphe"));
        }
        // An alignment group: the caption can be edited, the others stay beside it.
        auto* edition = new QLineEdit(QStringLiteral("Enregistrer"), c);
        edition->setGeometry(5, 95, 150, 22);
        TKXbsSkinButton* groupe[3];
        // The middle button starts with the field's text and the two others with "OK". All three
        // share alignment index 1, which makes them one group.
        for (int k = 0; k < 3; ++k) {
            groupe[k] = new TKXbsSkinButton(c);
            groupe[k]->move(5 + k * 80, 125);
            groupe[k]->SetCaption(k == 1 ? edition->text() : QStringLiteral("OK"));
            groupe[k]->SetGroupeAlignementIndex(1);
        }
        // The button is copied into the function because the array is gone when the column
        // returns. It is also the connection's context, so the link is cut when the button is
        // destroyed and the pointer is never used after that.
        QObject::connect(edition, &QLineEdit::textChanged, groupe[1],
                         [b = groupe[1]](const QString& t) { b->SetCaption(t); });
        // Given to the holder, from which the buttons under it find it; the left column gets none
        // and shows the unskinned look.
        if (skin) c->SetKXSkinData(DonneesSkinGalerie(gestion, r));
        return c;
    });
}

QWidget* PageBoutonsPlats(const Reglages& r, TGestionSkin&) {
    return DeuxColonnes(r, [&](const TJeuxCouleurs& jeu, bool) -> QWidget* {
        auto* c = new QWidget;
        c->setMinimumSize(220, 60);
        QPalette p = c->palette();
        p.setColor(QPalette::Window, VersQColor(jeu.CouleurFoncee));
        c->setPalette(p);
        // A plain child widget doesn't paint its palette's background unless told to; without this
        // the dark colour set above would not show behind the buttons.
        c->setAutoFillBackground(true);
        const char* noms[] = {"CroixPourFermetureFenetre", "MonsieurFiche", "OutilsPourBandeauTitre",
                              "PunaisePourBandeauTitre", "PhotoPourBandeauTitre"};
        for (int k = 0; k < 5; ++k) {
            auto* b = new TKXFlatBoutonImage(c);
            b->ChargerBitmap(QString::fromLatin1(noms[k]));
            b->move(5 + k * 26, 5);
            if (k == 1) b->setEnabled(false);
            // The last two form a group with one choice made: the fourth is down, the fifth is up.
            // The second button shows the disabled state.
            if (k >= 3) {
                b->GroupIndex = 1;
                b->SetDown(k == 3);
            }
        }
        return c;
    });
}

QWidget* PageBandeaux(const Reglages& r, TGestionSkin& gestion) {
    return DeuxColonnes(r, [&](const TJeuxCouleurs&, bool skin) -> QWidget* {
        auto* c = new ConteneurSkin;
        auto* v = new QVBoxLayout(c);
        // With skin, the first two are TKXSkinPanelTitre, and the cast further down to set the
        // second one's title type relies on it. The third needs its cast to the base class because
        // the two sides of the conditional are different types.
        TKXCustomPanelTitre* bandes[] = {
            skin ? new TKXSkinPanelTitre : new TKXPanelTitre,
            skin ? new TKXSkinPanelTitre : new TKXPanelTitre,
            skin ? static_cast<TKXCustomPanelTitre*>(new TKXSkinPanelTitreDlg) : new TKXPanelTitre};
        const char* titres[] = {"Utilisateurs", "Connexion au contrôleur", "Une boîte de dialogue"};
        for (int k = 0; k < 3; ++k) {
            bandes[k]->setMinimumWidth(320);
            bandes[k]->SetCaption(QString::fromUtf8(titres[k]));
            bandes[k]->SetBouton(btFermer, true);
            // The middle band goes without the help button, to show a title beside the close
            // button alone.
            bandes[k]->SetBouton(btAide, k != 1);
            bandes[k]->setLayoutDirection(r.DroiteAGauche ? Qt::RightToLeft : Qt::LeftToRight);
            v->addWidget(bandes[k]);
        }
        if (skin) {
            static_cast<TKXSkinPanelTitre*>(bandes[1])->SetTypeTitre(TT_Secondaire);
            // Set on the holder once the bands are its children, so they find the data through
            // their parent.
            c->SetKXSkinData(DonneesSkinGalerie(gestion, r));
        }
        return c;
    });
}

QWidget* PageFormes(const Reglages& r, TGestionSkin& gestion) {
    return DeuxColonnes(r, [&](const TJeuxCouleurs&, bool skin) -> QWidget* {
        // The form lives only for this call and is never shown: grab() paints it into a picture,
        // and the page keeps that picture alone.
        std::unique_ptr<TKXCustomFormArrondie> f(skin ? new TKXSkinFormArrondie : new TKXCustomFormArrondie);
        f->SetCaption(QStringLiteral("Fiche arrondie"));
        f->SetAide(true);
        if (skin)
            if (auto* s = dynamic_cast<TKXSkinFormArrondie*>(f.get()))
                s->SetKXSkinData(DonneesSkinGalerie(gestion, r));
        return ImageEtiquette(f->grab().toImage());
    });
}

QWidget* PageBoitesDialogue(const Reglages& r, TGestionSkin& gestion) {
    return DeuxColonnes(r, [&](const TJeuxCouleurs&, bool skin) -> QWidget* {
        auto* c = new QWidget;
        auto* v = new QVBoxLayout(c);
        // The sets run from two to five buttons, so that the pictures show how a box makes room
        // for its row of buttons.
        const TKXBDBoutons jeux[] = {Boutons({KXBYes, KXBNo}), Boutons({KXBOK, KXBCancel}),
                                     Boutons({KXBYes, KXBYesToAll, KXBNo, KXBNoToAll, KXBCancel}),
                                     Boutons({KXBRetry, KXBFermer}),
                                     Boutons({KXBCreer, KXBInterrompre, KXBExporter})};
        for (TKXBDBoutons b : jeux) {
            // Each box is built, painted and destroyed within its turn. It is never executed, so
            // it waits for no answer.
            std::unique_ptr<TKXCustomBoiteDeDialogue> d(
                skin ? new TKXSkinBoiteDeDialogue(nullptr, b, QStringLiteral("Question"), nullptr,
                                                  DonneesSkinGalerie(gestion, r))
                     : new TKXCustomBoiteDeDialogue(nullptr, b, QStringLiteral("Question"), nullptr, QImage(),
                                                    nullptr));
            v->addWidget(ImageEtiquette(d->grab().toImage()));
        }
        return c;
    });
}

QWidget* PageBullesEtOrthographe(const Reglages&, TGestionSkin&) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(Titre(QStringLiteral("Bulles")));
    auto* ligne = new QWidget;
    auto* h = new QHBoxLayout(ligne);
    const QString texte = QStringLiteral("Une bulle d'aide qui désigne son contrôle");
    // One bubble for each corner value, 0 to 3, with the same text, so that only the corner
    // differs between the pictures.
    for (int coin = 0; coin < 4; ++coin) {
        TKXHintBulle bulle;
        bulle.CoinBulle = coin;
        // Computes the rectangle the text needs, with 500 as the width limit; only its size is
        // used, since the bubble is painted and not placed on a screen.
        const QRect r = bulle.CalcHintRect(500, texte, nullptr);
        bulle.resize(r.size());
        bulle.ActivateHintData(QRect(QPoint(0, 0), r.size()), texte, nullptr);
        // The corner is given again after the activation and the region marked for rebuilding, so
        // that the grab paints this turn's corner whatever the activation left there.
        bulle.CoinBulle = coin;
        bulle.RegionAReconstruire = true;
        h->addWidget(ImageEtiquette(bulle.grab().toImage()));
        bulle.hide();
    }
    v->addWidget(ligne);
    v->addWidget(Titre(QStringLiteral("Orthographe (français)")));
    auto* champ = new QTextEdit;
    auto& module = TSingletonCorrecteurOrthographique::GetModuleCorrecteurOrthographique();
    const QStringList mots = {QStringLiteral("Bonjoure"), QStringLiteral("les"), QStringLiteral("élèves")};
    QString html;
    for (const QString& m : mots) {
        // A word the checker accepts is written as it is. Another is underlined in red and
        // followed by at most its first three suggestions; mid(0, 3) takes fewer when there are
        // fewer, and none leaves empty brackets.
        if (module.Verifier(m))
            html += m + u' ';
        else
            html += QStringLiteral("<u style=\"color:red\">%1</u> (%2) ")
                        .arg(m, module.Suggestions(m).mid(0, 3).join(u", "));
    }
    champ->setHtml(html);
    champ->setMaximumHeight(60);
    v->addWidget(champ);
    v->addStretch();
    return w;
}

// Every kind and button set through the skinned handler, a timed box, a box with choices,
// check boxes and radio buttons in every state, and a wait form over a pretend operation.
QWidget* PageMessages(const Reglages& r, TGestionSkin& gestion) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(Titre(QStringLiteral("Messages simples (genre × boutons)")));
    auto* grille = new QGridLayout;
    const int genres[] = {0, 1, 2, 3, 4};
    // Button sets as sums of bits: 8 | 16 is 24 and 1 | 2 | 4 is 7. The push buttons are labelled
    // with these sums, so the fourth of the first row reads "0 × 24".
    const int boutons[] = {3, 8, 12, 8 | 16, 1 | 2 | 4};
    for (int g = 0; g < 5; ++g)
        for (int b = 0; b < 5; ++b) {
            auto* bouton = new QPushButton(QStringLiteral("%1 × %2").arg(genres[g]).arg(boutons[b]));
            // Kind and buttons are copied into the function, since the loop's variables are gone
            // when the click comes.
            QObject::connect(bouton, &QPushButton::clicked, bouton, [genre = genres[g], octet = boutons[b]] {
                // A new handler is made for each click and held by the Ref for the length of the
                // call.
                Ref<IGestionMessageSimple> h(Creer<TGestionMessageSimpleSkin>(true));
                const int reponse = h->AfficherMessageSimple(
                    true, QStringLiteral("Un message de genre %1.\nSa deuxième ligne.").arg(genre),
                    QStringLiteral("Titre"), genre, octet, nullptr, true, true);
                // The answer has no place on the page, so it goes to the error stream for whoever
                // tries the boxes.
                std::fprintf(stderr, "réponse %d\n", reponse);
            });
            grille->addWidget(bouton, g, b);
        }
    v->addLayout(grille);
    auto* temporise = new QPushButton(QStringLiteral("Message qui se ferme après 5 s"));
    QObject::connect(temporise, &QPushButton::clicked, temporise, [] {
        Ref<IGestionMessageSimple> h(Creer<TGestionMessageSimpleSkin>(true));
        h->AfficherMessageSimpleTemporise(QStringLiteral("Fermeture dans 5 secondes."), QString(), 5000, 0, 8,
                                          true);
    });
    v->addWidget(temporise);
    auto* patience = new QPushButton(QStringLiteral("Fiche d'attente (progression, infinie, décompte)"));
    QObject::connect(patience, &QPushButton::clicked, patience, [] {
        // Shows three forms in turn, each with its own options. Interrupting one ends only that
        // one; the next still opens.
        for (TypeOptionsProgression options : {TypeOptionsProgression(optBoutonInterrompre | optPourcentage),
                                               TypeOptionsProgression(optJaugeInfinie | optBoutonInterrompre),
                                               TypeOptionsProgression(optDecompte | optTexteProgression)}) {
            Ref<IProgression> p(TKXSkinPatience::CreateAvecOptions(
                nullptr, QStringLiteral("Opération longue"), options, nullptr));
            p->SetValeurMin(0);
            p->SetValeurMax(100);
            p->Afficher();
            // Each step sleeps 20 ms, so a form stays about two seconds when it is left alone.
            for (int i = 0; i < 100 && !p->EstInterrompu(); ++i) {
                p->Avancer();
                QThread::msleep(20);
                // The loop holds the interface's thread: without serving events here the form
                // would not repaint, and a click on its button would not be seen by
                // EstInterrompu().
                QCoreApplication::processEvents();
            }
            p->Masquer();
        }
    });
    v->addWidget(patience);

    v->addWidget(Titre(QStringLiteral("Les boîtes telles qu'elles s'ouvrent")));
    auto* boites = new QWidget;
    auto* hb = new QHBoxLayout(boites);
    {
        // The three windows of this block are locals, painted into labels and destroyed at its
        // end; none is opened on the screen.
        TKXInformationNCheckBox information(nullptr, DonneesSkinGalerie(gestion, r));
        INCheckBoxable* i = NCheckBoxable(&information);
        i->SetTitreMessage(QStringLiteral("Enregistrement"));
        i->SetTexteMessage(QStringLiteral("Le planning est enregistré."));
        hb->addWidget(ImageEtiquette(information.grab().toImage()), 0, Qt::AlignTop);
        TKXConfirmationNCheckBox confirmation(nullptr, Boutons({KXBYes, KXBNo}),
                                              DonneesSkinGalerie(gestion, r));
        INCheckBoxable* c = NCheckBoxable(&confirmation);
        c->SetTitreMessage(QStringLiteral("Suppression"));
        c->SetTexteMessage(QStringLiteral("Supprimer les cours sélectionnés ?"));
        hb->addWidget(ImageEtiquette(confirmation.grab().toImage()), 0, Qt::AlignTop);
        std::unique_ptr<TKXSkinPatience> attente(TKXSkinPatience::CreateAvecOptions(
            nullptr, QStringLiteral("Opération longue"),
            TypeOptionsProgression(optBoutonInterrompre | optPourcentage), DonneesSkinGalerie(gestion, r)));
        attente->SetValeurMin(0);
        attente->SetValeurMax(100);
        // Forty steps on a range of 0 to 100 leave the gauge partly filled, so that the picture
        // shows both of its parts.
        for (int k = 0; k < 40; ++k) attente->Avancer();
        hb->addWidget(ImageEtiquette(attente->grab().toImage()), 0, Qt::AlignTop);
        hb->addStretch();
    }
    v->addWidget(boites);

    v->addWidget(Titre(QStringLiteral("Boîte à choix")));
    TKXConfirmationNCheckBox choix(nullptr, Boutons({KXBYes, KXBNo}), DonneesSkinGalerie(gestion, r));
    // Filled as callers do, through the interface every box of the family offers.
    INCheckBoxable* remplir = NCheckBoxable(&choix);
    remplir->SetTitreMessage(QStringLiteral("Suppression"));
    remplir->SetTexteMessage(QStringLiteral("Supprimer les cours sélectionnés ?"));
    remplir->AjouterUneCheckBox(QStringLiteral("&Garder les cours verrouillés"), 0, QString(), -1, true, {});
    // The two radio buttons are given the same number, 1, and only the first is given true: one
    // choice of the two is made.
    remplir->AjouterUnRadioButton(QStringLiteral("&Toutes les semaines"), 1, QString(), -1, true, {});
    remplir->AjouterUnRadioButton(QStringLiteral("&Semaine courante"), 1, QString(), -1, false, {});
    remplir->SetTexteCheckBoxBas(QStringLiteral("Ne plus poser la question"));
    v->addWidget(ImageEtiquette(choix.grab().toImage()));

    v->addWidget(Titre(QStringLiteral("Cases à cocher et boutons radio")));
    auto* cases = new QWidget;
    auto* h = new QHBoxLayout(cases);
    for (bool actif : {true, false})
        for (TCheckBoxState etat : {cbUnchecked, cbChecked, cbGrayed}) {
            auto* c = new TKXSkinCheckBox;
            // Grey is allowed before the state is set, because the third state of the loop is the
            // grey one.
            c->SetAllowGrayed(true);
            c->SetState(etat);
            c->SetCaption(actif ? QStringLiteral("&Actif") : QStringLiteral("Inactif"));
            c->setEnabled(actif);
            h->addWidget(c);
        }
    for (bool actif : {true, false})
        for (bool coche : {false, true}) {
            auto* radio = new TKXSkinRadioButton;
            // Enabled and disabled radio buttons are kept in separate groups, 1 and 2, so that a
            // checked one can stand in each.
            radio->GroupeIndex = actif ? 1 : 2;
            radio->SetCheckedSansClic(coche);
            radio->SetCaption(QStringLiteral("Radio"));
            radio->setEnabled(actif);
            h->addWidget(radio);
        }
    v->addWidget(cases);

    v->addWidget(Titre(QStringLiteral("Boîtes de groupe et classeur")));
    auto* groupes = new QWidget;
    auto* hg = new QHBoxLayout(groupes);
    auto* groupe = new TKXSkinGroupBox;
    groupe->SetCaption(QStringLiteral("Options"));
    // This page has no skinnable holder above it, so the boxes and tab controls here are given the
    // data directly.
    groupe->SetKXSkinData(DonneesSkinGalerie(gestion, r));
    groupe->setFixedSize(140, 70);
    hg->addWidget(groupe);
    auto* groupeCase = new TKXSkinCheckBoxGroupBox;
    groupeCase->SetCaption(QStringLiteral("Exporter"));
    groupeCase->SetKXSkinData(DonneesSkinGalerie(gestion, r));
    groupeCase->setFixedSize(140, 70);
    hg->addWidget(groupeCase);
    auto* classeur = new TKXbsSkinPageControl;
    classeur->SetKXSkinData(DonneesSkinGalerie(gestion, r));
    classeur->AjouterPage(QStringLiteral("Contenu"));
    classeur->AjouterPage(QStringLiteral("Ordre"));
    classeur->AjouterPage(QStringLiteral("Inactif"))->setEnabled(false);
    // More tabs than the band holds: the arrows' panel at its right end.
    classeur->AjouterPage(QStringLiteral("Champs"));
    classeur->AjouterPage(QStringLiteral("Options"));
    classeur->setFixedSize(220, 90);
    hg->addWidget(classeur);
    // Tabs at the left, turned, more than the band holds: the arrows at its bottom end.
    auto* classeurGauche = new TKXbsSkinPageControl;
    // The side is chosen before the pages are added; four turned tabs then have to fit in a height
    // of 90.
    classeurGauche->setTabPosition(QTabWidget::West);
    classeurGauche->SetKXSkinData(DonneesSkinGalerie(gestion, r));
    for (const char* titre : {"Contenu", "Ordre", "Champs", "Options"})
        classeurGauche->AjouterPage(QString::fromUtf8(titre));
    classeurGauche->setFixedSize(160, 90);
    hg->addWidget(classeurGauche);
    hg->addStretch();
    v->addWidget(groupes);
    v->addStretch();
    return w;
}

// The colour dialog: a button opens it, the swatch and the twelve custom colours show what
// it answered.
QWidget* PageDialogueCouleur(const Reglages& r, TGestionSkin& gestion) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* bouton = new QPushButton(QStringLiteral("Choisir une &couleur..."));
    auto* echantillon = new QLabel;
    auto* perso = new QLabel;
    // Shared by the two functions below, because the dialogue must outlive this call. The click
    // handler keeps it, and lets it go when the page is destroyed and the connection with it.
    auto dialogue = std::make_shared<TKXbsSkinColorDialog>();
    dialogue->SkinData = DonneesSkinGalerie(gestion, r);
    dialogue->Color = JeuCouleursPredefini(r.Jeu).CouleurFoncee;
    // Fills the custom colours from the predefined sets in turn: k = 0 takes set 1, k = 11 takes
    // set 12. The remainder returns to set 1 if there are more colours than sets.
    for (size_t k = 0; k < dialogue->CouleursPersonnalisees.size(); ++k)
        dialogue->CouleursPersonnalisees[k] =
            JeuCouleursPredefini(int(k % NombreJeuxPredefinis) + 1).CouleurMoyen1;
    // Redraws both labels from the dialogue's present values. The labels are captured as plain
    // pointers, which is enough: they become children of the page, and the handler is tied to that
    // page.
    auto afficher = [dialogue, echantillon, perso] {
        QImage i(120, 30, QImage::Format_RGB32);
        i.fill(VersQColor(dialogue->Color));
        echantillon->setPixmap(QPixmap::fromImage(i));
        // Twelve squares of 20 side by side make 240 x 20: the square k = 3 covers the columns 60
        // to 79.
        QImage p(12 * 20, 20, QImage::Format_RGB32);
        for (int k = 0; k < 12; ++k)
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    p.setPixelColor(k * 20 + x, y, VersQColor(dialogue->CouleursPersonnalisees[size_t(k)]));
        perso->setPixmap(QPixmap::fromImage(p));
    };
    // A first drawing, so that the page shows the starting colours before the dialogue has ever
    // been opened.
    afficher();
    QObject::connect(bouton, &QPushButton::clicked, w, [dialogue, afficher, w] {
        // Execute answers false when nothing was chosen, and the labels then stay as they are.
        if (dialogue->Execute(w)) afficher();
    });
    v->addWidget(new QLabel(QStringLiteral("La couleur choisie et les douze couleurs personnalisées :")));
    v->addWidget(echantillon);
    v->addWidget(perso);
    v->addWidget(bouton, 0, Qt::AlignLeft);
    v->addStretch();
    return w;
}

// The order of this list matters twice: it gives the numbers in a capture (the fourteenth entry
// becomes 14-listes.png) and the index of each tab in Fenetre. An entry put in the middle renames
// the pictures after it. The list is built anew on each call and holds no widget; nothing is
// created until Construire is called.
std::vector<Page> Pages() {
    return {{"planche", "Planche d'images", PagePlanche},
            {"couleurs", "Jeux de couleurs", PageCouleurs},
            {"menus", "Menus", PageMenus},
            {"panneaux-arrondis", "Panneaux arrondis", PagePanneauxArrondis},
            {"boutons-rapides", "Boutons rapides", PageBoutonsRapides},
            {"panneaux-biseautes", "Panneaux biseautés", PagePanneauxBiseautes},
            {"boutons", "Boutons", PageBoutons},
            {"boutons-plats", "Boutons plats", PageBoutonsPlats},
            {"bandeaux", "Bandeaux de titre", PageBandeaux},
            {"formes", "Fiches arrondies", PageFormes},
            {"dialogues", "Boîtes de dialogue", PageBoitesDialogue},
            {"bulles-orthographe", "Bulles et orthographe", PageBullesEtOrthographe},
            {"messages", "Messages, cases à cocher et attente", PageMessages},
            {"listes", "Grille",
             [](const Reglages& r, TGestionSkin& g) {
                 // Pages written without any knowledge of the skin are put under a holder here,
                 // and look for its data through their parents.
                 return Habiller(galerie::PageListes(), DonneesSkinGalerie(g, r));
             }},
            {"espace-travail", "Espace de travail et onglets",
             [](const Reglages& r, TGestionSkin&) { return galerie::PageEspaceTravail(r.Jeu); }},
            {"reouverture", "Bases à rouvrir",
             [](const Reglages& r, TGestionSkin&) { return galerie::PageReouverture(r.Jeu); }},
            {"saisies", "Saisies en place",
             [](const Reglages& r, TGestionSkin& g) {
                 return Habiller(galerie::PageSaisies(), DonneesSkinGalerie(g, r));
             }},
            {"edits", "Champs de saisie",
             [](const Reglages& r, TGestionSkin& g) {
                 return Habiller(galerie::PageEdits(), DonneesSkinGalerie(g, r));
             }},
            {"calendrier", "Calendrier et date",
             [](const Reglages& r, TGestionSkin& g) {
                 return Habiller(galerie::PageCalendrier(), DonneesSkinGalerie(g, r));
             }},
            {"dialogues-fichiers", "Dialogues de fichiers",
             [](const Reglages&, TGestionSkin&) { return galerie::PageDialoguesFichiers(); }},
            {"menu-principal", "Menu principal",
             [](const Reglages&, TGestionSkin&) { return galerie::PageMenuPrincipal(); }},
            {"arbre-options", "Arbre d'options",
             [](const Reglages&, TGestionSkin&) { return galerie::PageArbreOptions(); }},
            {"saisie-valeur", "Saisie d'une valeur",
             [](const Reglages& r, TGestionSkin& g) {
                 return Habiller(galerie::PageSaisieValeur(), DonneesSkinGalerie(g, r));
             }},
            {"fiche-aide", "Fiche d'aide",
             [](const Reglages& r, TGestionSkin& g) {
                 return Habiller(galerie::PageFicheAide(), DonneesSkinGalerie(g, r));
             }},
            {"fiche-selection", "Fenêtre de sélection",
             [](const Reglages&, TGestionSkin&) { return galerie::PageFicheSelection(); }},
            {"dialogue-couleur", "Dialogue de couleur", PageDialogueCouleur},
            {"apercu", "Aperçu avant impression",
             [](const Reglages&, TGestionSkin&) { return galerie::PageApercu(); }},
            {"fenetres", "Fenêtres du kit",
             [](const Reglages& r, TGestionSkin& g) {
                 // No holder here: the page is given the set's number and the skin data as
                 // arguments.
                 return galerie::PageFenetres(r.Jeu, DonneesSkinGalerie(g, r));
             }},
            {"listes-selection", "Listes de sélection",
             [](const Reglages& r, TGestionSkin& g) {
                 return Habiller(galerie::PageListesSelection(), DonneesSkinGalerie(g, r));
             }},
            {"panneaux-message", "Panneaux de message à options", [](const Reglages& r, TGestionSkin& g) {
                 return Habiller(galerie::PagePanneauxMessage(), DonneesSkinGalerie(g, r));
             }}};
}

// QFontInfo tells the family really found for the request, which may differ from the name asked
// for; a capture thus records the font it was painted with.
QString PoliceArial() {
    return QStringLiteral("« Arial » est %1").arg(QFontInfo(QFont(QStringLiteral("Arial"))).family());
}

// Writes the pages, then the live windows if wanted, then the index. The answer is the program's
// exit code: 0 when everything was written, 1 at the first failure. A run that stops early leaves
// the pictures already written but writes no index.
int Capturer(const QString& ADossier, const Reglages& r, TGestionSkin& gestion, bool AVivantes) {
    // Creates the missing parents too, and succeeds when the folder is already there.
    if (!QDir().mkpath(ADossier)) {
        std::fprintf(stderr, "orv-kit-gallery: cannot create %s\n", qPrintable(ADossier));
        return 1;
    }
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
                       "<title>Galerie du kit</title></head><body>\n<p>%1</p>\n")
                       .arg(PoliceArial().toHtmlEscaped());
    int n = 0;
    for (const Page& p : Pages()) {
        // The page is destroyed at the end of its turn, before the next one is built.
        std::unique_ptr<QWidget> page(p.Construire(r, gestion));
        // The direction is set before the size is computed and the page painted, as it changes how
        // the layouts place their children.
        page->setLayoutDirection(r.DroiteAGauche ? Qt::RightToLeft : Qt::LeftToRight);
        page->adjustSize();
        // Two digits with a leading zero keep the files in page order when sorted by name:
        // 01-planche.png comes before 10-formes.png.
        const QString fichier = QStringLiteral("%1-%2.png").arg(++n, 2, 10, QLatin1Char('0')).arg(p.Nom);
        if (!page->grab().save(QDir(ADossier).filePath(fichier))) {
            std::fprintf(stderr, "orv-kit-gallery: cannot write %s\n", qPrintable(fichier));
            return 1;
        }
        html += QStringLiteral("<h2>%1</h2>\n<img src=\"%2\" alt=\"%1\">\n")
                    .arg(p.Titre.toHtmlEscaped(), fichier);
    }
    // Comes after the pages, so the live sections are added to the same text, below theirs and
    // before the closing tags.
    if (AVivantes &&
        !galerie::CapturerFenetresVivantes(ADossier, r.Jeu, DonneesSkinGalerie(gestion, r), html))
        return 1;
    html += QStringLiteral("</body></html>\n");
    QFile index(QDir(ADossier).filePath(QStringLiteral("index.html")));
    if (!index.open(QIODevice::WriteOnly | QIODevice::Truncate) || index.write(html.toUtf8()) < 0) return 1;
    return 0;
}

// The interactive window: a bar of choices over one tab for each page. Each change in the bar is
// stored in FReglages and then rebuilds all the tabs, so a page never has to follow a change
// itself. The skin manager is held by reference and must outlive the window.
class Fenetre : public QWidget {
public:
    Fenetre(TGestionSkin& gestion, const Reglages& AReglages, const QString& APage)
        : FGestion(gestion), FReglages(AReglages) {
        setWindowTitle(QStringLiteral("Galerie du kit"));
        auto* v = new QVBoxLayout(this);
        auto* barre = new QHBoxLayout;
        auto* jeux = new QComboBox;
        for (int n = 1; n <= NombreJeuxPredefinis; ++n) jeux->addItem(QStringLiteral("Jeu %1").arg(n), n);
        // Set n sits at index n - 1, so the default 7 selects index 6. This is done before the
        // signal is connected, so it triggers no rebuild while the tabs don't exist yet.
        jeux->setCurrentIndex(FReglages.Jeu - 1);
        auto* skin = new QCheckBox(QStringLiteral("Données de skin"));
        skin->setChecked(FReglages.DonneesSkin);
        auto* rtl = new QCheckBox(QStringLiteral("De droite à gauche"));
        barre->addWidget(new QLabel(QStringLiteral("Jeu de couleurs :")));
        barre->addWidget(jeux);
        barre->addWidget(skin);
        barre->addWidget(rtl);
        barre->addStretch();
        barre->addWidget(new QLabel(PoliceArial()));
        v->addLayout(barre);
        FOnglets = new QTabWidget;
        v->addWidget(FOnglets);
        // Connected only once FOnglets is created, because the handlers rebuild its tabs.
        QObject::connect(jeux, &QComboBox::currentIndexChanged, this, [this, jeux] {
            // Reads the number stored with the entry and not its index, which is one less.
            FReglages.Jeu = jeux->currentData().toInt();
            Reconstruire();
        });
        QObject::connect(skin, &QCheckBox::toggled, this, [this](bool b) {
            FReglages.DonneesSkin = b;
            Reconstruire();
        });
        QObject::connect(rtl, &QCheckBox::toggled, this, [this](bool b) {
            FReglages.DroiteAGauche = b;
            Reconstruire();
        });
        // The tabs must exist before one of them can be selected below.
        Reconstruire();
        const std::vector<Page> pages = Pages();
        // Tabs are in the order of Pages(), so the position in the list is the tab's index. A name
        // that matches no page, or none given, leaves the first tab open.
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].Nom == APage) FOnglets->setCurrentIndex(int(i));
    }

private:
    void Reconstruire() {
        // Remembered before the tabs go, so that the user stays on the same page. Deleting a tab's
        // widget also takes it out of the tab control, which is why the loop below always deletes
        // number 0 and ends.
        const int courant = FOnglets->currentIndex();
        while (FOnglets->count()) delete FOnglets->widget(0);
        for (const Page& p : Pages()) {
            auto* defilement = new QScrollArea;
            QWidget* page = p.Construire(FReglages, FGestion);
            page->setLayoutDirection(FReglages.DroiteAGauche ? Qt::RightToLeft : Qt::LeftToRight);
            // The scroll area owns the page from here and the tab control owns the scroll area, so
            // deleting the latter at the next rebuild frees both.
            defilement->setWidget(page);
            FOnglets->addTab(defilement, p.Titre);
        }
        // On the first call there was no tab and courant is -1, which becomes 0.
        FOnglets->setCurrentIndex(std::max(courant, 0));
    }
    TGestionSkin& FGestion;
    Reglages FReglages;
    QTabWidget* FOnglets;
};

// Printed on the standard output for --help, and on the error stream after an argument that is
// refused. It must follow the options that main reads.
constexpr char cUsageGalerie[] =
    "usage: orv-kit-gallery [--page NAME] [--jeu N] [--sans-skin] [--droite-a-gauche]\n"
    "       orv-kit-gallery --capture DIR [--live] [--jeu N] [--sans-skin] [--droite-a-gauche]\n"
    "\n"
    "A page per control family of the interface kit, unskinned and skinned.\n"
    "  (no option)        interactive: a desktop, or Xvfb with a window manager\n"
    "  --page NAME        opens on that page (its file name without number: \"fenetres\")\n"
    "  --capture DIR      every page as DIR/NN-name.png, offscreen, with DIR/index.html\n"
    "  --live             with --capture, also the kit's windows as the display shows them\n"
    "                     (DIR/live-NN-kind.png; needs a display)\n"
    "  --jeu N            the colour set, 1 to 15 (7 unless told)\n"
    "  --sans-skin        without the skin's pictures\n"
    "  --droite-a-gauche  right to left\n"
    "  --help             these options\n";

}  // namespace

// Reads the options, prepares the application and the skin manager, then either captures and exits
// or opens the window. Exit codes: 0 for --help, 2 for an argument that is refused, Capturer's own
// for a capture, otherwise the event loop's.
int main(int argc, char** argv) {
    QString capture, page;
    bool vivantes = false;
    Reglages reglages;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        // An option that takes a value is matched only when an argument follows. "--jeu" in last
        // place therefore falls through to the unknown options and ends with 2.
        const bool suivant = i + 1 < argc;
        // A value is converted and then limited: "--jeu 99" gives the last set, and "--jeu abc"
        // reads as 0 and gives set 1.
        if (a == "--capture" && suivant)
            capture = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--page" && suivant)
            page = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--jeu" && suivant)
            reglages.Jeu = std::clamp(QByteArray(argv[++i]).toInt(), 1, NombreJeuxPredefinis);
        else if (a == "--live")
            vivantes = true;
        else if (a == "--sans-skin")
            reglages.DonneesSkin = false;
        else if (a == "--droite-a-gauche")
            reglages.DroiteAGauche = true;
        else if (a == "--help" || a == "-h") {
            // Before any application: no display is needed to read the options.
            std::fputs(cUsageGalerie, stdout);
            return 0;
        } else if (a.startsWith("--")) {
            // Qt's own options start with one dash and are left to the application.
            std::fprintf(stderr, "orv-kit-gallery: unknown option or missing value: %s\n%s", argv[i],
                         cUsageGalerie);
            return 2;
        }
    }
    // The capture paints offscreen, unless the live windows are wanted: they need the display.
    if (!capture.isEmpty() && !vivantes) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One style for every system, so that the unskinned controls don't vary with the desktop's
    // own.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Comes before the first widget, so that the pages and the line about Arial find the fonts
    // already installed.
    InstallerPolicesKit();
    Ref<TGestionSkinOV> gestion(Creer<TGestionSkinOV>(QStringLiteral("OVSkin2012.skn")));
    // Position 0 holds the chosen set, from which the picture sheet and the menus take theirs;
    // position 1 holds the grey one.
    gestion->SetJeuCouleurs(0, JeuCouleursPredefini(reglages.Jeu));
    gestion->SetJeuCouleurs(1, JeuCouleursPredefini(JeuGris));
    // A capture never enters the event loop, and --page has no effect on it.
    if (!capture.isEmpty()) return Capturer(capture, reglages, *gestion, vivantes);
    // Declared after the application and the manager, so it is destroyed before both.
    Fenetre f(*gestion, reglages, page);
    f.resize(1000, 700);
    f.show();
    return app.exec();
}
