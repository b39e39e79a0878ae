/*
 * Opens the kit's windows one at a time on the real desktop and saves the part of the screen each
 * one covers. CapturerFenetresVivantes walks a table of cases, each with a function that opens a
 * window and one that closes it. AttendreAffichee serves events until the window is exposed, then
 * Ecran grabs its rectangle. The opening functions share the menus and owning pointers declared
 * before the table. A case that fails is reported and the next ones still run, but the result is
 * then false.
 */
#include "CaptureVivante.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <memory>

#include "PageAideSelection.h"
#include "PageOptions.h"
#include "ui/kit/controls/Hints.h"
#include "ui/kit/forms/AideFiches.h"
#include "ui/kit/forms/MessagesNCheckBox.h"
#include "ui/kit/forms/Patience.h"
#include "ui/kit/forms/SkinFormArrondie.h"
#include "ui/kit/skin/JeuxCouleurs.h"
#include "ui/kit/skin/Menus.h"
#include "ui/kit/workspace/FicheSelection.h"
#include "ui/kit/workspace/MenuPrincipal.h"

namespace galerie {

using namespace orv;

namespace {

// Serves the events until the window is on the screen and has painted there, then a little
// longer for the window manager; false when it never showed (10 s).
bool AttendreAffichee(QWidget* AFenetre) {
    const QDeadlineTimer limite(10000);
    while (!limite.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The handle is null until the widget has a native window, so it is tested before
        // isExposed().
        if (AFenetre->windowHandle() && AFenetre->windowHandle()->isExposed()) {
            // Ten rounds with a 20 ms sleep each leave at least 200 ms for the frame to be drawn
            // before the grab.
            for (int k = 0; k < 10; ++k) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(20);
            }
            return true;
        }
    }
    return false;
}

// The window's rectangle of the screen, its frame with it (its own rectangle while the
// window manager has not told the frame yet).
QPixmap Ecran(QWidget* AFenetre) {
    QRect r = AFenetre->frameGeometry();
    if (r.width() < AFenetre->width() || r.height() < AFenetre->height()) r = AFenetre->geometry();
    QScreen* ecran = AFenetre->screen() ? AFenetre->screen() : QGuiApplication::primaryScreen();
    // Window 0 means the desktop itself: the picture comes from the screen, so it holds the frame
    // and whatever lies over the window.
    return ecran->grabWindow(0, r.x(), r.y(), r.width(), r.height());
}

}  // namespace

bool CapturerFenetresVivantes(const QString& ADossier, int AJeu, TKXbsSkinData* ASkin, QString& AHtml) {
    struct Cas {
        const char* nom;
        const char* titre;
        // Opens the window and answers it; the capture closes it afterwards.
        std::function<QWidget*()> ouvrir;
        std::function<void(QWidget*)> fermer;
    };
    // The table's functions capture these locals by reference, so they are declared before it and
    // must live until the loop is over.
    TKXPopupMenu menu;
    TKXMainMenu principal;
    std::unique_ptr<QWidget> hoteMenu;
    std::unique_ptr<QWidget> fenetre;
    std::unique_ptr<TKXTraductionEditeur> aide;
    std::unique_ptr<TSrvFicheSelection> selection;
    // On a free area of 1920 x 1080 at the origin the centre is (959, 539), so windows placed here
    // start at (809, 439).
    const QPoint coin = QGuiApplication::primaryScreen()->availableGeometry().center() - QPoint(150, 100);
    auto fermer = [](QWidget* w) { w->close(); };
    const Cas cas[] = {
        {"menu-contextuel", "Menu contextuel",
         [&]() -> QWidget* {
             RemplirMenuContextuel(menu, AJeu);
             QMenu* vue = menu.ConstruireVue();
             // popup() returns at once, where exec() would block the loop before the grab.
             vue->popup(coin);
             return vue;
         },
         fermer},
        {"menu-principal", "Menu principal déroulé",
         [&]() -> QWidget* {
             PreparerMenuPlanning(principal);
             hoteMenu = std::make_unique<QWidget>();
             QMenuBar* barre = principal.ConstruireBarre(hoteMenu.get());
             // The first entry's menu is popped up on its own; its bar and host widget are never
             // shown.
             QMenu* deroulante = barre->actions().front()->menu();
             deroulante->popup(coin);
             return deroulante;
         },
         fermer},
        {"confirmation", "Confirmation",
         [&]() -> QWidget* {
             auto* b = new TKXConfirmationNCheckBox(nullptr, Boutons({KXBYes, KXBNo}), ASkin);
             fenetre.reset(b);
             INCheckBoxable* c = NCheckBoxable(b);
             c->SetTitreMessage(QStringLiteral("Suppression"));
             c->SetTexteMessage(QStringLiteral("Supprimer les cours sélectionnés ?"));
             b->show();
             return b;
         },
         fermer},
        {"information", "Information",
         [&]() -> QWidget* {
             auto* b = new TKXInformationNCheckBox(nullptr, ASkin);
             fenetre.reset(b);
             INCheckBoxable* i = NCheckBoxable(b);
             i->SetTitreMessage(QStringLiteral("Enregistrement"));
             i->SetTexteMessage(QStringLiteral("Le planning est enregistré."));
             b->show();
             return b;
         },
         fermer},
        {"attente", "Fiche d'attente",
         [&]() -> QWidget* {
             // The closing function casts back to TKXSkinPatience, which holds because this same
             // object is returned.
             TKXSkinPatience* p = TKXSkinPatience::CreateAvecOptions(
                 nullptr, QStringLiteral("Opération longue"),
                 TypeOptionsProgression(optJaugeInfinie | optBoutonInterrompre), ASkin);
             fenetre.reset(p);
             p->Afficher();
             return p;
         },
         [](QWidget* w) { static_cast<TKXSkinPatience*>(w)->Masquer(); }},
        {"bulle", "Bulle",
         [&]() -> QWidget* {
             auto* b = new TKXHintBulle;
             fenetre.reset(b);
             const QString texte = QStringLiteral("Une bulle d'aide qui désigne son contrôle");
             QRect r = b->CalcHintRect(TKXHintBulle::LargeurMaximale, texte, nullptr);
             r.moveTopLeft(coin);
             b->ActivateHintData(r, texte, nullptr);
             return b;
         },
         [](QWidget* w) { w->hide(); }},
        {"fiche-aide", "Fiche d'aide",
         [&]() -> QWidget* {
             // The editor is kept in its own pointer because the window returned is the dialogue
             // it hosts. Null is answered when the resource does not load or no dialogue is
             // hosted.
             aide = std::make_unique<TKXTraductionEditeur>(nullptr, ASkin, true);
             if (!aide->ChargerDepuisRessource(QStringLiteral("AideExemple")) || !aide->DialogueHeberge())
                 return nullptr;
             aide->DialogueHeberge()->show();
             return aide->DialogueHeberge();
         },
         fermer},
        {"fiche-arrondie", "Fiche arrondie",
         [&]() -> QWidget* {
             auto* f = new TKXSkinFormArrondie;
             fenetre.reset(f);
             f->SetCaption(QStringLiteral("Fiche arrondie"));
             f->SetAide(true);
             f->SetKXSkinData(ASkin);
             f->show();
             return f;
         },
         fermer},
    };
    bool ok = true;
    int n = 0;
    for (const Cas& c : cas) {
        QWidget* w = c.ouvrir();
        // The number grows even for a case that fails, so a kind keeps its number: the first is
        // live-01-menu-contextuel.png.
        const QString fichier = QStringLiteral("live-%1-%2.png").arg(++n, 2, 10, QLatin1Char('0')).arg(c.nom);
        // Tested in this order: a null window is not waited for, and only an exposed one is
        // grabbed.
        if (!w || !AttendreAffichee(w) || !Ecran(w).save(QDir(ADossier).filePath(fichier))) {
            std::fprintf(stderr, "orv-kit-gallery: %s did not show on the display\n", c.nom);
            ok = false;
        } else {
            AHtml += QStringLiteral("<h2>%1 (sur le bureau)</h2>\n<img src=\"%2\" alt=\"%1\">\n")
                         .arg(QString::fromUtf8(c.titre).toHtmlEscaped(), fichier);
        }
        if (w) c.fermer(w);
        // Lets the closing take effect before the window is destroyed and the next one opens over
        // the same place.
        QCoreApplication::processEvents();
        fenetre.reset();
    }
    return ok;
}

}  // namespace galerie
