/*
 * Builds two pages: a tab strip over a small work group, with a log of its activations, and
 * pictures of the reopen menu drawn from a temporary registry. On the first, the page fills the
 * group with tabs and displays and then hands the tabs to the strip, whose callbacks write to the
 * log; the two check boxes only change flags held by the groups object. The second sets up the
 * shared registry and the global count of bases again at each call, and this has to happen before
 * its menus are built.
 */
#include "PageEspaceTravail.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "foundation/settings/RegistreParametres.h"
#include "platform/Registry.h"
#include "ui/kit/workspace/ControleOnglets.h"
#include "ui/kit/workspace/FicheNombreBases.h"
#include "ui/kit/workspace/ReouvertureBases.h"

namespace galerie {

namespace {

using namespace orv;

// The gallery's groups grant every activation unless the page's switch refuses them.
class GroupesGalerie : public TGroupesDeTravail {
public:
    GroupesGalerie() : TGroupesDeTravail(nullptr) {}
    // The flag is read at each query, so the page's check box takes effect from the next
    // activation without any other call.
    void OnQueryActivation(TObjetAffichage*, bool, bool& AAccepter) override { AAccepter = !Refuser; }
    bool Refuser = false;
};

// A display button's picture strip: six states side by side, 16 × 16 each, the display's
// initial on a square of one of the set's colours.
QImage BandeImages(const QString& AID, int AJeu) {
    const TJeuxCouleurs jeu = JeuCouleursPredefini(AJeu);
    // The position in this array is the position of the cell in the strip, and the pen colours
    // chosen in the loop rely on the same order.
    const TColor fonds[] = {jeu.CouleurMoyen1, jeu.CouleurClaire, jeu.CouleurFoncee,
                            jeu.CouleurLight,  jeu.CouleurMoyen2, jeu.CouleurSombre};
    QImage bande(6 * 16, 16, QImage::Format_RGB32);
    QPainter p(&bande);
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(11);
    police.setBold(true);
    p.setFont(police);
    // Takes the letter after the first underscore: for "LST_UTIL" the index is 3, left(5) gives
    // "LST_U" and right(1) gives "U". Without an underscore the index is -1, so left(1) keeps the
    // first letter, "L" for "LISTE".
    const QString lettre = AID.left(AID.indexOf(u'_') + 2).right(1);
    for (int k = 0; k < 6; ++k) {
        const QRect r(k * 16, 0, 16, 16);
        p.fillRect(r, VersQColor(fonds[k]));
        // Cells 2 and 5 lie on the CouleurFoncee and CouleurSombre backgrounds and take a white
        // letter; cell 3 has a grey one, the others a black one.
        p.setPen(k == 3 ? QColor(Qt::gray) : (k == 2 || k == 5 ? QColor(Qt::white) : QColor(Qt::black)));
        p.drawText(r, Qt::AlignCenter, lettre);
    }
    return bande;
}

// Owns the model, which must outlive the strip drawing it.
class PageEspace : public QWidget {
public:
    explicit PageEspace(int AJeu) {
        auto* principal = new TKXGroupeDeTravail(QStringLiteral("PRINCIPAL"));
        FGroupes.Ajouter(principal);
        principal->SetCouleurs(JeuCouleursPredefini(AJeu));
        struct Onglet {
            const char* id;
            const char* libelle;
            const char* court;
            std::vector<const char*> affichages;
        };
        // The set includes a tab with several displays and one with neither a short label nor a
        // display. The id "UTLS" is looked up again below and the result used directly, so it must
        // stay in this table.
        const Onglet onglets[] = {
            {"PLANGS", "Plannings", "Plan.", {"LISTE"}},
            {"UTLS", "Utilisateurs", "Util.", {"LST_UTIL", "LST_PRF_UTIL", "AFF_UTL", "GST_CONFLITBASE"}},
            {"PRM_CNX", "Paramètres de connexion", "Conn.", {"RECAPITULATIF"}},
            {"PRM_SECR", "Sécurité", "", {}},
        };
        for (const Onglet& o : onglets) {
            auto* onglet = new TKXOnglet(principal->Onglets(), QString::fromUtf8(o.id));
            onglet->SetLibelle(QString::fromUtf8(o.libelle));
            onglet->SetLibelleCourt(QString::fromUtf8(o.court));
            for (const char* a : o.affichages) {
                auto* affichage = new TKXAffichage(onglet->Affichages(), QString::fromUtf8(a));
                // Each image has its own allocation, so the pointer given to the display stays
                // good when the vector grows and moves its elements.
                FImages.push_back(std::make_unique<QImage>(BandeImages(QString::fromUtf8(a), AJeu)));
                affichage->SetImage(FImages.back().get());
                affichage->SetLibelle(QString::fromUtf8(a));
                affichage->SetInfobulle(QString::fromUtf8(a));
            }
        }
        // The current display is chosen in the tab's own list, the current tab in the group's
        // list. Both are set before the strip receives the tabs and before its callbacks exist, so
        // this choice is not logged.
        principal->Onglets()
            ->GetItemFromID(QStringLiteral("UTLS"))
            ->Affichages()
            ->SetObjetAffichageCourant(principal->Onglets()
                                           ->GetItemFromID(QStringLiteral("UTLS"))
                                           ->Affichages()
                                           ->GetItemFromIndex(1));
        principal->Onglets()->SetObjetAffichageCourant(
            principal->Onglets()->GetItemFromID(QStringLiteral("UTLS")));

        auto* v = new QVBoxLayout(this);
        FBande = new TKXControleOngletsEtAffichages;
        FBande->setMinimumWidth(640);
        v->addWidget(FBande);
        auto* gris = new QCheckBox(QStringLiteral("Affichage en gris"));
        auto* refus = new QCheckBox(QStringLiteral("Refuser les activations"));
        auto* journal = new QListWidget;
        journal->setMinimumHeight(120);
        v->addWidget(gris);
        v->addWidget(refus);
        v->addWidget(journal);
        FBande->OnPageActivate = [journal](QObject*, TObjetAffichage* o) {
            journal->addItem(QStringLiteral("Onglet activé : %1").arg(o->ID()));
        };
        // A null display is accepted here and logged as "aucun", whereas the tab callback above
        // reads the object directly.
        FBande->OnAffichageActivate = [journal](QObject*, TObjetAffichage* o) {
            journal->addItem(
                QStringLiteral("Affichage activé : %1").arg(o ? o->ID() : QStringLiteral("aucun")));
        };
        // The flag belongs to the groups, not to the strip, so the strip is given the same tabs
        // again once the flag has changed.
        QObject::connect(gris, &QCheckBox::toggled, this, [this, principal](bool b) {
            FGroupes.AffichageEnGris = b;
            FBande->AffecterOnglets(principal->Onglets());
        });
        QObject::connect(refus, &QCheckBox::toggled, this, [this](bool b) { FGroupes.Refuser = b; });
        FBande->resize(640, FBande->height());
        FBande->AffecterOnglets(principal->Onglets());
    }
    // The destructor's body runs before the members are destroyed, while QWidget would delete its
    // children only after them. Deleting the strip here makes it go while the groups and the
    // images still exist, and also takes it off the list of children, so it is not deleted twice.
    ~PageEspace() override { delete FBande; }

private:
    // The displays' strips, which the displays show without owning: they outlive them.
    std::vector<std::unique_ptr<QImage>> FImages;
    // Declared after the images so as to be destroyed before them, since members go in reverse
    // order of declaration.
    GroupesGalerie FGroupes;
    TKXControleOngletsEtAffichages* FBande;
};

}  // namespace

QWidget* PageEspaceTravail(int AJeu) {
    return new PageEspace(AJeu);
}

QWidget* PageReouverture(int AJeu) {
    // The gallery's own registry, never the user's.
    static QTemporaryDir dossier;
    // The folder is chosen first, then the registry in use is released and a new one initialised.
    // The temporary folder is static because the dialog behind the button can be opened long after
    // this function has returned.
    platform::Registry::SetFolder(dossier.path() + QStringLiteral("/config"));
    LibererRegistre();
    InitialiserRegistre(TypeVersion({1, 0}, "Galerie"), cMaxBasesMemorisees);
    // Matches the twelve paths written by the loop below.
    NombreBasesMemorisees = 12;
    for (int i = 1; i <= 12; ++i) {
        const QString chemin = QDir(dossier.path()).filePath(QStringLiteral("Planning %1.pla").arg(i));
        // The fourth is gone: the menu drops it and the others move up.
        if (i != 4) QFile(chemin).open(QIODevice::WriteOnly);
        // The path is recorded even when no file was created for it, so twelve entries stand
        // against eleven empty files.
        EcrireValeurSession(QStringLiteral("Base %1").arg(i), chemin);
    }
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    for (bool avecDate : {false, true}) {
        // Each pass builds a menu of its own, first without and then with dates, and keeps only a
        // picture of it in a label.
        TKXPopupMenu menu;
        menu.UseSystemFont = false;
        TMenuContextuel::AppliquerCouleursDegrade(menu, JeuCouleursPredefini(AJeu));
        TElementsBases elements{};
        CreerMenuBases(elements, &menu.Items);
        MettreAJourMenuBases(elements, avecDate);
        QMenu* vue = menu.ConstruireVue();
        // The view is not shown on the screen, so it has to be given its size before grab() draws
        // it.
        vue->adjustSize();
        auto* v = new QVBoxLayout;
        v->addWidget(new QLabel(avecDate ? QStringLiteral("Avec les dates") : QStringLiteral("Numérotées")));
        auto* image = new QLabel;
        image->setPixmap(QPixmap::fromImage(vue->grab().toImage()));
        v->addWidget(image);
        v->addStretch();
        h->addLayout(v);
        // The view goes before the local menu it was built from, which ends with this pass; the
        // label holds its own pixmap.
        delete vue;
    }
    auto* bouton = new QPushButton(QStringLiteral("Nombre de bases..."));
    QObject::connect(bouton, &QPushButton::clicked, page, [page] { OuvrirParametrageBases(page); });
    h->addWidget(bouton, 0, Qt::AlignTop);
    return page;
}

}  // namespace galerie
