/*
 * Builds a small tree of group, tabs and displays and checks what passes along it. IDs, addresses
 * and current selections lead down from the collection of groups to a display. Colours and
 * activation requests go the other way: tabs and displays take colours from their group, and an
 * activation must be accepted at the top before anything becomes current. So most tests set state
 * at the top and read its effect lower down.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QWidget>
#include <array>
#include <vector>

#include "ui/kit/workspace/GroupesDeTravail.h"

namespace orv {
namespace {

// Logs the ID of each object whose activation is asked for, then turns down the one named in
// refuse, so a refused object is in demandes too. Without a refusal AAccepter keeps what the
// caller put in it.
class TGroupesDeTravailEssai : public TGroupesDeTravail {
public:
    TGroupesDeTravailEssai() : TGroupesDeTravail(nullptr) {}
    void OnQueryActivation(TObjetAffichage* AObjet, bool, bool& AAccepter) override {
        demandes.push_back(AObjet->ID());
        if (AObjet->ID() == refuse) AAccepter = false;
    }
    std::vector<QString> demandes;
    QString refuse;
};

// The main window's workspace: "PRINCIPAL" with its four tabs and some of their displays.
struct EspaceTravail {
    EspaceTravail() {
        // principal is ready here although declared after groupes: member initialisers run before
        // this body.
        groupes.Ajouter(principal);
        TJeuxCouleurs c;
        // Four different values, so that a colour check shows which shade was picked. The three
        // bytes of each are equal, so red-blue order plays no part.
        c.CouleurLight = 0x010101;
        c.CouleurMoyen1 = 0x020202;
        c.CouleurFoncee = 0x030303;
        c.CouleurSombre = 0x040404;
        principal->SetCouleurs(c);
        for (const char* id : {"PLANGS", "UTLS", "PRM_CNX", "PRM_SECR"})
            new TKXOnglet(principal->Onglets(), id);
        new TKXAffichage(onglet("PLANGS")->Affichages(), "LISTE");
        new TKXAffichage(onglet("UTLS")->Affichages(), "LST_UTIL");
        new TKXAffichage(onglet("UTLS")->Affichages(), "LST_PRF_UTIL");
        new TKXAffichage(onglet("UTLS")->Affichages(), "AFF_UTL");
    }
    TOnglet* onglet(const QString& id) { return principal->Onglets()->GetItemFromID(id); }

    TGroupesDeTravailEssai groupes;
    TKXGroupeDeTravail* principal = new TKXGroupeDeTravail("PRINCIPAL");
};

TEST(GroupesDeTravail, BuildsTheMainWindowsTree) {
    EspaceTravail e;
    ASSERT_EQ(e.principal->Onglets()->Nombre(), 4);
    EXPECT_EQ(e.principal->Onglets()->GetItemFromIndex(3)->ID(), "PRM_SECR");
    EXPECT_EQ(e.onglet("UTLS")->GroupeDeTravail(), e.principal);
    EXPECT_EQ(e.principal->GroupesDeTravail(), &e.groupes);
    EXPECT_EQ(e.onglet("PLANGS")->Affichages()->GetItemFromID("liste")->ID(), "LISTE");

    // A second display under one ID stays outside: the tab still shows one.
    auto* doublon = new TKXAffichage(e.onglet("PLANGS")->Affichages(), "LISTE");
    EXPECT_EQ(doublon->Collection(), nullptr);
    EXPECT_EQ(e.onglet("PLANGS")->Affichages()->Nombre(), 1);
    // In no collection, the duplicate has no owner to free it, so the test does.
    TObjetInterfacable::Liberer(doublon);
}

TEST(GroupesDeTravail, AddressesAndLookups) {
    EspaceTravail e;
    TAffichage* lstUtil = e.onglet("UTLS")->Affichages()->GetItemFromID("LST_UTIL");
    EXPECT_EQ(TGroupesDeTravail::Adresse("PRINCIPAL", "UTLS", "LST_UTIL"), "PRINCIPAL.UTLS.LST_UTIL");
    // Joining stops at the first empty part: without a tab the display ID is dropped too, since
    // "PRINCIPAL.LST_UTIL" would read as a tab.
    EXPECT_EQ(TGroupesDeTravail::Adresse("PRINCIPAL", "", "LST_UTIL"), "PRINCIPAL");
    EXPECT_EQ(TGroupesDeTravail::Adresse("PRINCIPAL", "UTLS", ""), "PRINCIPAL.UTLS");

    EXPECT_EQ(e.groupes.OngletFromAdresse("PRINCIPAL"), nullptr);
    EXPECT_EQ(e.groupes.OngletFromAdresse("PRINCIPAL.UTLS.LST_UTIL"), e.onglet("UTLS"));
    EXPECT_EQ(e.groupes.OngletFromAdresse("AUTRE.UTLS"), nullptr);

    EXPECT_EQ(e.groupes.AffichageFromAdresse("principal.utls.lst_util"), lstUtil);
    EXPECT_EQ(e.groupes.AffichageFromAdresse("PRINCIPAL.UTLS.AUCUN"), nullptr);
    EXPECT_EQ(e.groupes.AffichageFromAdresse(""), nullptr);
    EXPECT_EQ(e.groupes.AffichageFromAdresse("PRINCIPAL.UTLS.LST_UTIL.PLUS"), nullptr);
    // Too short an address is an error, not a miss: one that stops at the group or tab throws,
    // while an unknown, empty or four-part one gives null.
    EXPECT_THROW(e.groupes.AffichageFromAdresse("PRINCIPAL.UTLS"), EInvalidCast);
    EXPECT_THROW(e.groupes.AffichageFromAdresse("PRINCIPAL"), EInvalidCast);

    // Empty IDs mean the current tab and display.
    EXPECT_EQ(e.groupes.Affichage("PRINCIPAL", "", ""), nullptr);
    e.principal->Onglets()->SetOngletCourant(e.onglet("UTLS"));
    e.onglet("UTLS")->Affichages()->SetAffichageCourant(lstUtil);
    EXPECT_EQ(e.groupes.Affichage("PRINCIPAL", "", ""), lstUtil);
    EXPECT_EQ(e.groupes.Affichage("PRINCIPAL", "UTLS", "AFF_UTL")->ID(), "AFF_UTL");
    // PLANGS does hold a display, but none was made current, and an empty ID does not fall back on
    // the first.
    EXPECT_EQ(e.groupes.Affichage("PRINCIPAL", "PLANGS", ""), nullptr);
    EXPECT_EQ(e.groupes.Onglet("AUTRE", "UTLS"), nullptr);
}

TEST(GroupesDeTravail, ColoursFollowTheGroupAndItsGreyMode) {
    EspaceTravail e;
    TOnglet* utls = e.onglet("UTLS");
    TAffichage* vue = utls->Affichages()->GetItemFromID("AFF_UTL");
    EXPECT_EQ(e.principal->CouleurCourant(), 0x020202);
    EXPECT_EQ(utls->CouleurCourant(), 0x040404);
    EXPECT_EQ(utls->CouleurFinDegrade(), 0x020202);
    EXPECT_EQ(utls->CouleurSelection(), 0x030303);
    EXPECT_EQ(utls->CouleurFondMenu(), 0x010101);
    EXPECT_EQ(vue->CouleurCourant(), 0x020202);
    EXPECT_EQ(vue->CouleurFinDegrade(), cCouleurSystemeFaceBouton);

    e.groupes.AffichageEnGris = true;
    TJeuxCouleurs autre;
    autre.CouleurSombre = 0x777777;
    // This set arrives while grey is on and is not kept: once grey is off the tab is back at
    // 0x040404, not 0x777777.
    e.principal->SetCouleurs(autre);
    TJeuxCouleurs montre;
    e.principal->GetCouleurs(montre);
    EXPECT_TRUE(montre.MemesCouleurs(JeuxCouleursGris));
    EXPECT_EQ(utls->CouleurCourant(), 0x4D4D4D);
    e.groupes.AffichageEnGris = false;
    EXPECT_EQ(utls->CouleurCourant(), 0x040404);

    // A tab outside any group.
    TOnglet seul(nullptr, "SEUL");
    EXPECT_EQ(seul.CouleurCourant(), 0);
    EXPECT_EQ(seul.CouleurFondMenu(), cCouleurSystemeSelection);
}

TEST(GroupesDeTravail, KitObjectsAskTheGroupsCollectionBeforeActivation) {
    EspaceTravail e;
    TAffichage* vue = e.onglet("UTLS")->Affichages()->GetItemFromID("LST_PRF_UTIL");
    e.groupes.refuse = "UTLS";
    // The request starts on the display but its tab is asked first. The refusal at "UTLS" ends it
    // there: the display is never asked and no tab becomes current.
    EXPECT_FALSE(vue->Activer(true, true));
    EXPECT_EQ(e.groupes.demandes, (std::vector<QString>{"UTLS"}));
    EXPECT_EQ(e.principal->Onglets()->OngletCourant(), nullptr);
    e.groupes.refuse.clear();
    EXPECT_TRUE(vue->Activer(true, true));
    EXPECT_EQ(e.principal->Onglets()->OngletCourant(), e.onglet("UTLS"));
    EXPECT_EQ(e.onglet("UTLS")->Affichages()->AffichageCourant(), vue);
}

TEST(GroupesDeTravail, MenuBitmapIsTheStripsFourthCellKeptOnceBuilt) {
    TAffichages affichages(nullptr);
    auto* vue = new TAffichage(&affichages, "VUE");
    EXPECT_TRUE(vue->ImageProprietaire());
    EXPECT_EQ(vue->ImageMenu(), nullptr);  // an empty picture has no cell

    // Six 20-px cells, each filled with its own grey.
    QImage bande(120, 20, QImage::Format_RGB32);
    // x / 20 is a whole division giving the cell number: x from 60 to 79 gives 3, hence grey 30 in
    // the fourth cell.
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 20; ++y) bande.setPixel(x, y, qRgb(x / 20 * 10, x / 20 * 10, x / 20 * 10));
    // The next two pixels mark opposite corners of that cell, so a cut one pixel off shows.
    bande.setPixel(60, 0, qRgb(1, 2, 3));
    bande.setPixel(79, 19, qRgb(4, 5, 6));
    vue->SetImage(&bande);
    EXPECT_FALSE(vue->ImageProprietaire());
    const QImage* menu = vue->ImageMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->size(), QSize(20, 20));
    EXPECT_EQ(QColor(menu->pixel(0, 0)), QColor(1, 2, 3));
    EXPECT_EQ(QColor(menu->pixel(19, 19)), QColor(4, 5, 6));
    EXPECT_EQ(QColor(menu->pixel(10, 10)), QColor(30, 30, 30));

    QImage autre(60, 10, QImage::Format_RGB32);
    autre.fill(Qt::red);
    vue->SetImage(&autre);
    // Still the cell cut from the first strip: a later SetImage leaves it as built. The null
    // answer above was not kept that way, or the first strip would never have been cut.
    EXPECT_EQ(vue->ImageMenu(), menu);
}

TEST(GroupesDeTravail, ProductDisplaysMakeTheirScreenClass) {
    TGroupesDeTravailEssai groupes;
    auto* groupe = new TGroupeDeTravailOV("PRINCIPAL");
    groupes.Ajouter(groupe);
    auto* onglet = new TKXOnglet(groupe->Onglets(), "UTLS");
    auto* vue = new TAffichageOV(onglet->Affichages(), "LST_UTIL");
    EXPECT_EQ(vue->Etat.Drapeaux, (std::array<bool, 6>{false, false, false, true, true, false}));
    EXPECT_EQ(vue->Etat.Mots[2], nullptr);
    EXPECT_EQ(vue->FicheAffichee(), nullptr);
    EXPECT_EQ(vue->CreerFiche(nullptr, vue->ClasseFiche()), nullptr);

    QWidget proprietaire;
    // The screen class is a function making the widget. It passes AOwner as parent, so Qt deletes
    // the screen with proprietaire and the test does not.
    vue->SetClasseFiche([](QWidget* AOwner) {
        auto* f = new QWidget(AOwner);
        f->setObjectName("EcranUtilisateurs");
        return f;
    });
    EXPECT_NE(vue->Etat.Mots[2], nullptr);
    QWidget* fiche = vue->CreerFiche(&proprietaire, vue->ClasseFiche());
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->parentWidget(), &proprietaire);
    EXPECT_EQ(fiche->objectName(), "EcranUtilisateurs");
    vue->SetClasseFiche({});
    EXPECT_EQ(vue->Etat.Mots[2], nullptr);

    // The product's objects ask the groups' collection as the kit's do.
    groupes.refuse = "LST_UTIL";
    EXPECT_FALSE(vue->Activer(true, true));
    // The tab accepted before the display refused, so both are logged, the outer one first.
    EXPECT_EQ(groupes.demandes, (std::vector<QString>{"UTLS", "LST_UTIL"}));
}

TEST(GroupesDeTravail, PictureResourcesAreCachedByNameWithoutCase) {
    EspaceTravail e;
    auto* onglet = static_cast<TKXOnglet*>(e.onglet("UTLS"));
    const QImage& image = onglet->ImageRessource("BtnVide");
    EXPECT_FALSE(image.isNull());
    // Addresses are compared, not pixels: the second spelling must reach the same cached picture,
    // not an equal copy.
    EXPECT_EQ(&onglet->ImageRessource("btnvide"), &image);
    EXPECT_THROW(onglet->ImageRessource("PasUneImageDuProgramme"), EResNotFound);
}

}  // namespace
}  // namespace orv
