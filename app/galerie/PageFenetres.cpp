/*
 * Builds a page on which each button opens one kind of window, and the windows that give an answer
 * have it written to a single label and to the error output. A local helper creates the buttons,
 * lays them out in a grid and connects their actions. The wait form works differently: it stays
 * open after the click has been handled, and a timer watches it until it is interrupted, then
 * removes it. The workspace page is embedded below, and one of the buttons opens a menu of its
 * strip.
 */
#include "PageFenetres.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "PageAideSelection.h"
#include "PageEspaceTravail.h"
#include "PageOptions.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/Hints.h"
#include "ui/kit/forms/AideFiches.h"
#include "ui/kit/forms/GestionMessageSimpleSkin.h"
#include "ui/kit/forms/Patience.h"
#include "ui/kit/forms/SkinFormArrondie.h"
#include "ui/kit/skin/JeuxCouleurs.h"
#include "ui/kit/skin/Menus.h"
#include "ui/kit/skin/SkinData.h"
#include "ui/kit/workspace/ControleOnglets.h"
#include "ui/kit/workspace/MenuPrincipal.h"

namespace galerie {

using namespace orv;

namespace {

// What the last window answered, on the page and on the error output (for a person who
// started the gallery from a terminal).
void Annoncer(QLabel* AReponse, const QString& ATexte) {
    AReponse->setText(ATexte);
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands. The buffer behind qPrintable lasts until the end of this statement.
    std::fprintf(stderr, "%s\n", qPrintable(ATexte));
    std::fflush(stderr);
}

class Page : public QWidget {
public:
    // The skin data is kept as a plain pointer and read again at later clicks; it is not deleted
    // here, so when it is not null it has to outlive the page.
    Page(int AJeu, TKXbsSkinData* ASkin) : FJeu(AJeu), FSkin(ASkin) {
        auto* v = new QVBoxLayout(this);
        // The administration window's main menu settings.
        PreparerMenuPlanning(FMenuPrincipal);
        // The bar is built once the menu has been prepared, and the menu is a member so that it
        // lives on after the constructor.
        v->addWidget(FMenuPrincipal.ConstruireBarre(this));
        v->addWidget(new QLabel(QStringLiteral(
            "Chaque bouton ouvre une fenêtre du kit sur le bureau ; Échap ferme les menus et les fiches.")));

        auto* grille = new QGridLayout;
        int n = 0;
        // The helper captures the grid and the counter by reference, so it can be used only while
        // the constructor runs; the action is copied into the connection because it runs later.
        // Three buttons fill a row: the fifth, with n = 4, goes to row 1, column 1.
        auto bouton = [&](const QString& ATitre, auto AAction) {
            auto* b = new QPushButton(ATitre);
            QObject::connect(b, &QPushButton::clicked, this, [this, b, AAction] { AAction(b); });
            grille->addWidget(b, n / 3, n % 3);
            ++n;
            return b;
        };
        FReponse = new QLabel(QStringLiteral("Réponse : aucune"));

        bouton(QStringLiteral("&Menu contextuel"), [this](QPushButton* b) {
            TKXPopupMenu menu;
            RemplirMenuContextuel(menu, FJeu);
            // Popup is given screen coordinates, here those of the button's bottom left corner.
            const QPoint coin = b->mapToGlobal(QPoint(0, b->height()));
            menu.Popup(coin.x(), coin.y());
        });
        bouton(QStringLiteral("&Confirmation"), [this](QPushButton*) {
            // A new message object is created for each click, and the value returned by the call
            // is what the label shows.
            Ref<IGestionMessageSimple> h(Creer<TGestionMessageSimpleSkin>(true));
            const int reponse =
                h->AfficherMessageSimple(true, QStringLiteral("Supprimer les cours sélectionnés ?"),
                                         QStringLiteral("Suppression"), 1, 1 | 2, nullptr, true, true);
            Annoncer(FReponse, QStringLiteral("Réponse : %1").arg(reponse));
        });
        bouton(QStringLiteral("&Information"), [this](QPushButton*) {
            Ref<IGestionMessageSimple> h(Creer<TGestionMessageSimpleSkin>(true));
            const int reponse =
                h->AfficherMessageSimple(true, QStringLiteral("Le planning est enregistré."),
                                         QStringLiteral("Enregistrement"), 0, 8, nullptr, true, true);
            Annoncer(FReponse, QStringLiteral("Réponse : %1").arg(reponse));
        });
        bouton(QStringLiteral("Fiche d'&attente"), [this](QPushButton*) {
            // It holds the other windows back until its button interrupts it.
            if (FPatience) return;
            // The pointer is remembered in FPatience, which blocks a second form while this one
            // exists. The timer's handler deletes the form after an interruption, and the
            // destructor does so if the page goes first.
            TKXSkinPatience* p = TKXSkinPatience::CreateAvecOptions(
                nullptr, QStringLiteral("Opération longue"),
                TypeOptionsProgression(optJaugeInfinie | optBoutonInterrompre), FSkin);
            FPatience = p;
            p->SetValeurMin(0);
            p->SetValeurMax(100);
            p->Afficher();
            // From here on, the form's state is checked every 100 ms.
            FSuiviPatience.start(100);
        });
        bouton(QStringLiteral("&Bulle"), [this](QPushButton* b) {
            // Opens, or closes when it shows.
            if (FBulle.isVisible()) {
                FBulle.hide();
                return;
            }
            const QString texte = QStringLiteral("Une bulle d'aide qui désigne son contrôle");
            // The rectangle is sized for the text first, then moved so that its top left corner
            // lies at the middle of the button's lower edge: for a button of 120 × 30, that is the
            // point (60, 30) inside it.
            QRect r = FBulle.CalcHintRect(TKXHintBulle::LargeurMaximale, texte, nullptr);
            r.moveTopLeft(b->mapToGlobal(QPoint(b->width() / 2, b->height())));
            FBulle.CoinBulle = 0;
            FBulle.ActivateHintData(r, texte, nullptr);
        });
        bouton(QStringLiteral("Fiche d'ai&de"), [this](QPushButton*) {
            TMonsieurFiche service;
            Annoncer(FReponse,
                     QStringLiteral("Réponse : %1").arg(service.AfficherAide(QStringLiteral("AideExemple"))));
        });
        bouton(QStringLiteral("Fenêtre de &sélection"), [this](QPushButton*) {
            Annoncer(FReponse, QStringLiteral("Réponse : %1").arg(OuvrirFicheSelection(this)));
        });
        bouton(QStringLiteral("Fiche a&rrondie"), [this](QPushButton*) {
            // The form is a local object, so it is destroyed once its result has been announced,
            // and each click starts from a new one.
            TKXSkinFormArrondie fiche;
            fiche.SetCaption(QStringLiteral("Fiche arrondie"));
            fiche.SetAide(true);
            fiche.SetKXSkinData(FSkin);
            Annoncer(FReponse, QStringLiteral("Réponse : %1").arg(fiche.ShowModal()));
        });
        // The workspace's tab strip: its tabs' popup opens on hovering a tab, or here.
        QWidget* espace = PageEspaceTravail(FJeu);
        bouton(QStringLiteral("Menu d'un &onglet"), [espace](QPushButton*) {
            // The strip's owner is a type private to its own page, so the strip is searched for by
            // its type among the children; if there is none, the click does nothing.
            if (auto* bande = espace->findChild<TKXControleOngletsEtAffichages*>()) bande->OuvrirMenu(1);
        });
        v->addLayout(grille);

        // The right-click menu of a skinned edit; the label gives it the focus (Alt+E), the
        // menu key or the right button opens its menu.
        auto* ligne = new QHBoxLayout;
        auto* etiquette = new QLabel(QStringLiteral("Champ skinné (&E) :"));
        auto* champ = new TKXbsSkinEdit;
        champ->setText(QStringLiteral("Salle B12"));
        champ->setMinimumWidth(200);
        etiquette->setBuddy(champ);
        ligne->addWidget(etiquette);
        ligne->addWidget(champ);
        ligne->addStretch();
        v->addLayout(ligne);
        v->addWidget(FReponse);
        v->addWidget(espace);
        v->addStretch();
        // While a form exists and has not been interrupted, the tick changes nothing. Otherwise
        // the timer stops, and if the form has already disappeared there is nothing to announce.
        // In the remaining case the form is hidden, deleted and reported.
        QObject::connect(&FSuiviPatience, &QTimer::timeout, this, [this] {
            if (FPatience && !FPatience->EstInterrompu()) return;
            FSuiviPatience.stop();
            if (!FPatience) return;
            FPatience->Masquer();
            delete FPatience.data();
            Annoncer(FReponse, QStringLiteral("Réponse : attente interrompue"));
        });
    }
    // Removes a wait form still open when the page is closed; with none, the pointer is null and
    // the delete has no effect.
    ~Page() override { delete FPatience.data(); }

private:
    int FJeu;
    TKXbsSkinData* FSkin;
    TKXMainMenu FMenuPrincipal;
    // One balloon serves all clicks, so its visibility tells whether the next click opens or
    // closes it.
    TKXHintBulle FBulle;
    // Becomes null by itself when the form is destroyed, whoever destroys it, and the button can
    // then open another.
    QPointer<TKXSkinPatience> FPatience;
    QTimer FSuiviPatience;
    QLabel* FReponse = nullptr;
};

}  // namespace

QWidget* PageFenetres(int AJeu, TKXbsSkinData* ASkin) {
    return new Page(AJeu, ASkin);
}

}  // namespace galerie
