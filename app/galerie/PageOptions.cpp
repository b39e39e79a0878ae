/*
 * Fills the kit's menus, options tree and value editor with sample entries, each chosen to show
 * one state or kind. The menu page fills its model first, then builds the bar from it and shows a
 * picture of one drop-down. The tree page builds three root nodes and hangs the others below them
 * through the pointers that AjouterNoeud returns. The value page runs a table of cases through one
 * loop. Two further functions fill a menu that the caller owns. Menu items here carry empty
 * functions, so choosing one runs no action of the gallery.
 */
#include "PageOptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "ui/kit/controls/ArbreCoches.h"
#include "ui/kit/forms/SaisieDiverse.h"
#include "ui/kit/skin/JeuxCouleurs.h"
#include "ui/kit/skin/Menus.h"
#include "ui/kit/workspace/MenuPrincipal.h"

namespace galerie {

namespace {

using namespace orv;

// Owns the menu model, which must outlive its views.
class PageMenu : public QWidget {
public:
    // The administration settings come first, then the entries, and the bar is built once the
    // model is complete. Ajouter returns the new entry, so its shortcut, tick or disabled state is
    // set on the same line.
    PageMenu() {
        m.ReglerMenuAdministration();
        TMenuItem* bases = m.Items.Ajouter(QStringLiteral("&Bases"));
        bases->Ajouter(QStringLiteral("&Sessions"));
        bases->Ajouter(QStringLiteral("&Ouvrir..."), [] {})->ShortCut = QStringLiteral("Ctrl+O");
        bases->Ajouter(QStringLiteral("Mémoriser"), [] {})->Checked = true;
        bases->Ajouter(QStringLiteral("Fermer"), [] {})->Enabled = false;
        bases->Ajouter(QStringLiteral("-"));
        bases->Ajouter(QStringLiteral("Quitter"), [] {});
        m.Items.Ajouter(QStringLiteral("&Utilisateurs"))->Ajouter(QStringLiteral("Liste"), [] {});
        auto* v = new QVBoxLayout(this);
        QMenuBar* barre = m.ConstruireBarre(this);
        v->addWidget(barre);
        // The drop-down as it shows, its second item under the mouse.
        QMenu* deroulante = barre->actions().front()->menu();
        // The drop-down is never popped up, so adjustSize gives it the size of its contents before
        // grab paints it into a pixmap. The page therefore shows a still picture below the live
        // bar.
        deroulante->adjustSize();
        deroulante->setActiveAction(deroulante->actions()[1]);
        auto* image = new QLabel;
        image->setPixmap(deroulante->grab());
        v->addWidget(image);
        v->addStretch();
    }
    TKXMainMenu m;
};

class PageArbre : public QWidget {
public:
    // Fills the order table in reverse, 0 to 4 becoming 4 to 0, before the nodes receive its
    // address. It is a member because that address is handed out beyond the constructor's own
    // locals.
    PageArbre() : FOrdres(5) {
        for (int i = 0; i < 5; ++i) FOrdres.SetElement(i, 4 - i);
        auto* v = new QVBoxLayout(this);
        auto* arbre = new TKXSkinTreeControl;
        arbre->SetAvecGlisserDeplacer(true);
        arbre->setFixedSize(320, 260);
        using enum TypeControlNoeud;
        // A null parent makes a root. Roots are numbered 1 to 3 and their children from 10, 20 and
        // 30, so no number occurs twice in the tree.
        TKXSkinDataNoeud* texte =
            arbre->AjouterNoeud(nullptr, cCaseCocherPropager, true, "Texte de l'événement", 1);
        const char* pieces[] = {"Matière", "Enseignants", "Salles", "Groupes", "Mémo"};
        // The first four pieces pass true and "Mémo" false, so the group starts out mixed. Each
        // piece gets the shared order table and its own index in it; the table's size, the array
        // and the loop's bound must stay at the same count, 5.
        for (int i = 0; i < 5; ++i)
            arbre->AjouterNoeud(texte, cCaseCocherPropager, i != 4, QString::fromUtf8(pieces[i]), 10 + i,
                                &FOrdres, i);
        TKXSkinDataNoeud* titre = arbre->AjouterNoeud(nullptr, cLibelle, false, "Titre", 2);
        arbre->AjouterNoeud(titre, cCaseCocherLier, true, "Matière", 20);
        arbre->AjouterNoeud(titre, cCaseCocherLier, false, "Libellé long", 21);
        // Of the two radio nodes just one starts as true.
        TKXSkinDataNoeud* alarme = arbre->AjouterNoeud(nullptr, cCaseCocher, false, "Alarme", 3);
        arbre->AjouterNoeud(alarme, cRadioBouton, true, "15 minutes avant", 30);
        arbre->AjouterNoeud(alarme, cRadioBouton, false, "Une heure avant", 31);
        v->addWidget(arbre);
        v->addStretch();
    }
    TOrdresNodeTreeControl FOrdres;
};

}  // namespace

// Applies the settings before adding the entries, as the menu page does. AMenu stays the caller's.
void PreparerMenuPlanning(TKXMainMenu& AMenu) {
    AMenu.ReglerMenuAdministration();
    TMenuItem* planning = AMenu.Items.Ajouter(QStringLiteral("&Planning"));
    planning->Ajouter(QStringLiteral("&Ouvrir..."), [] {})->ShortCut = QStringLiteral("Ctrl+O");
    planning->Ajouter(QStringLiteral("Enregistrer"), [] {});
    planning->Ajouter(QStringLiteral("-"));
    planning->Ajouter(QStringLiteral("Quitter"), [] {});
}

// Adds its entries without clearing those AMenu already has, so it is meant for an empty menu. The
// colours go on last, and AJeu is passed on unchecked: the caller must give a valid colour set.
void RemplirMenuContextuel(TKXPopupMenu& AMenu, int AJeu) {
    AMenu.UseSystemFont = false;
    AMenu.Items.Ajouter(QStringLiteral("&Planning"));
    AMenu.Items.Ajouter(QStringLiteral("Ouvrir un planning"), [] {})->ShortCut = QStringLiteral("Ctrl+O");
    AMenu.Items.Ajouter(QStringLiteral("Enregistrer"), [] {})->Default = true;
    AMenu.Items.Ajouter(QStringLiteral("-"));
    AMenu.Items.Ajouter(QStringLiteral("Archiver"), [] {})->Enabled = false;
    TMenuContextuel::AppliquerCouleursDegrade(AMenu, JeuCouleursPredefini(AJeu));
}

QWidget* PageMenuPrincipal() {
    return new PageMenu;
}

QWidget* PageArbreOptions() {
    return new PageArbre;
}

// Each case gives a kind, a first value, a size and whether choices are offered. The size is 32
// for the two sets and 0 elsewhere.
QWidget* PageSaisieValeur() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    using V = TProprietes::TypeValeurProp;
    TypeListeString choix;
    choix.Assign({QStringLiteral("Lundi"), QStringLiteral("Mardi"), QStringLiteral("Mercredi"),
                  QStringLiteral("Jeudi")});
    V ensemble;
    ensemble.TypeProp = TProprietes::tvSet;
    // 0x05 is 101 in binary, so elements 0 and 2 of the set are in.
    ensemble.VSet[0] = 0x05;
    const struct {
        const char* titre;
        int genre;
        V valeur;
        int taille;
        bool avecChoix;
    } cas[] = {
        {"Entier", TFrameDeSaisieDiverse::gsInteger, V(int32_t(42)), 0, false},
        {"Cardinal parmi des choix", TFrameDeSaisieDiverse::gsCardinal, V(uint32_t(1)), 0, true},
        {"Entier 64 bits", TFrameDeSaisieDiverse::gsInt64, V(int64_t(9000000000LL)), 0, false},
        {"Réel", TFrameDeSaisieDiverse::gsExtended, V(3.25), 0, false},
        {"Texte", TFrameDeSaisieDiverse::gsString, V(QStringLiteral("Salle B12")), 0, false},
        {"Ensemble en texte", TFrameDeSaisieDiverse::gsSet, ensemble, 32, false},
        {"Ensemble parmi des choix", TFrameDeSaisieDiverse::gsSet, ensemble, 32, true},
        {"Date", TFrameDeSaisieDiverse::gsDateTime, V::DeDateTime(EncodeDate(2026, 9, 1)), 0, false},
    };
    int n = 0;
    for (const auto& c : cas) {
        auto* cadre = new TFrameDeSaisieDiverse;
        // A case without choices passes an empty list. The frame's size is fixed only after this
        // call, so that a size set while preparing is kept and the grid cannot stretch the frame.
        cadre->PreparerSaisie(c.genre, c.valeur, c.taille, c.avecChoix ? choix : TypeListeString());
        cadre->setFixedSize(cadre->size());
        // Two cases stand side by side, each caption one grid row above its frame. For n = 5 the
        // caption goes to row 4, column 1, and the frame to row 5, column 1.
        g->addWidget(new QLabel(QString::fromUtf8(c.titre)), (n / 2) * 2, n % 2);
        g->addWidget(cadre, (n / 2) * 2 + 1, n % 2);
        ++n;
    }
    return page;
}

}  // namespace galerie
