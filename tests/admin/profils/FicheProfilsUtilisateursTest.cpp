// The usage profiles and assignments frames offscreen over a small users base whose service
// calls apply at once: what their controls show, the clicks that reach the base, and a grab of
// the rights of a "MODIF" profile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSet>

#include "BaseProfilsEssai.h"
#include "admin/users/FicheListesAffectationUtilisateurs.h"
#include "admin/users/FicheProfilsUtilisateurs.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/skin/GestionSkin.h"

using namespace orv;
using namespace orv::test;

namespace {

// Counts the different colours in a part of a picture: a plain background gives very few, while
// text and ticks add their smoothed shades. The rectangle is clipped to the picture first, so one
// lying wholly outside gives 0. QRect's bottom() and right() are inclusive, hence the <= in both
// loops.
int CouleursFiche(const QImage& AImage, const QRect& ARect) {
    QSet<QRgb> couleurs;
    const QRect r = ARect.intersected(AImage.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) couleurs.insert(AImage.pixel(x, y));
    return int(couleurs.size());
}

// GroupeDeLigne gives 0 after the last profile, which ends the loop; -1 means the profile is not
// listed.
int LigneDuProfil(TFicheProfilsUtilisateurs& AFiche, uint32_t AGroupe) {
    for (int l = 0; AFiche.GroupeDeLigne(l) != 0; ++l)
        if (AFiche.GroupeDeLigne(l) == AGroupe) return l;
    return -1;
}

// Selects the profile's row, then calls the screen's selection handler directly to show its
// details. The profile must be listed: a row of -1 would become 4294967295 in the cast.
void ChoisirProfil(TFicheProfilsUtilisateurs& AFiche, uint32_t AGroupe) {
    AFiche.ListeProfilsUtilisateurs->Liste()->DefinirSelection({uint32_t(LigneDuProfil(AFiche, AGroupe))});
    AFiche.ListeProfilsUtilisateursSurSelection();
}

}  // namespace

TEST(FicheProfilsUtilisateurs, TheRightsOfAModifProfileShownTickedAndGrabbed) {
    // Declared before the screen so that it is destroyed after it: the base and its services are
    // still registered while the screen goes.
    TBaseProfilsEssai e;
    // The connected user is set before the screen is built, as what can be edited depends on who
    // is connected.
    e.Connecter(e.Chef);
    MessagesSimplesTemoin messages;
    TFicheProfilsUtilisateurs fiche;
    fiche.resize(900, 560);
    fiche.show();
    // With no profile selected there are no details, and the title is the general one.
    EXPECT_FALSE(fiche.PanelDetailsAutorisations->isVisible());
    EXPECT_EQ(fiche.PanelTitreAutorisations->GetCaption(), u" Autorisations de profil de modification"_qs);
    ChoisirProfil(fiche, e.Modification);
    ASSERT_TRUE(fiche.PanelDetailsAutorisations->isVisible());
    EXPECT_EQ(fiche.PanelTitreAutorisations->GetCaption(),
              u" Autorisations du profil \"Saisie\" - Type MODIF"_qs);
    // RowCount counts the fixed rows too, so they are taken off to leave the categories: 10 for a
    // modification profile, and 7 for a consultation one further down.
    EXPECT_EQ(fiche.ListeCategorie->Liste()->RowCount() - fiche.ListeCategorie->Liste()->FixedRows(), 10);
    // The general box with both panels, its boxes ticked by the defaults.
    TKXSkinGroupBox* generale = fiche.Boite(bdGeneralites);
    ASSERT_TRUE(generale->isVisible());
    EXPECT_TRUE(fiche.Case(u"SBActiverUsageExclusif1"_qs)->isVisible());
    EXPECT_TRUE(fiche.Case(u"SBActiverUsageExclusif1"_qs)->Checked());
    // Not every right is granted by default: sending SMS starts unticked.
    EXPECT_FALSE(fiche.Case(u"SBActiverEnvoiSMS1"_qs)->Checked());
    EXPECT_TRUE(fiche.Case(u"SBActiverImpressions1"_qs)->isVisible());
    EXPECT_EQ(fiche.Case(u"SBActiverImpressions1"_qs)->Caption(), u" Autoriser les impressions"_qs);
    EXPECT_EQ(fiche.CBDeconnexionAutomatique->Caption(),
              u"Déconnecter les utilisateurs de ce profil en cas d'inactivité supérieure à "_qs);
    EXPECT_EQ(fiche.LabelFinDeconnexionAutomatique->text(), u"mn."_qs);
    // The delay is shown even while automatic disconnection is off; only its editing is disabled.
    EXPECT_EQ(fiche.EditDelaiDeconnexion->text(), u"15"_qs);
    EXPECT_FALSE(fiche.EditDelaiDeconnexion->isEnabled());

    // The grab shows the box's captions and ticks: far more than its background.
    const QImage image = fiche.PanelDetailsAutorisations->grab().toImage();
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    EXPECT_TRUE(image.save(dossier + u"DroitsProfilModif.png"_qs));
    // Mapped to the panel that was grabbed, as the picture's pixels are counted from that panel's
    // corner.
    const QRect boite(generale->mapTo(fiche.PanelDetailsAutorisations, QPoint(0, 0)), generale->size());
    EXPECT_GT(CouleursFiche(image, boite), 8);
    const QRect cases(
        fiche.Case(u"SBActiverUsageExclusif1"_qs)->mapTo(fiche.PanelDetailsAutorisations, QPoint(0, 0)),
        fiche.Case(u"SBActiverUsageExclusif1"_qs)->size());
    // The area of a single check box: more than two colours means that more than a flat box on a
    // flat background was drawn.
    EXPECT_GT(CouleursFiche(image, cases), 2);

    // The rooms' category: its box alone, with the room switches and both notes.
    fiche.ListeCategorie->Liste()->DefinirSelection({5});
    // Setting the selection by code is followed by a direct call to its handler, which swaps the
    // boxes shown.
    fiche.ListeCategorieSurSelection();
    TKXSkinGroupBox* salles = fiche.Boite(bdSalleModif);
    ASSERT_TRUE(salles->isVisible());
    EXPECT_FALSE(generale->isVisible());
    EXPECT_TRUE(
        fiche.PanelDetailsAutorisations->grab().toImage().save(dossier + u"DroitsProfilModifSalles.png"_qs));
    // The labels are gathered from every depth of the box and looked up by text, so neither their
    // order nor their nesting matters.
    QStringList textes;
    for (QLabel* l : salles->findChildren<QLabel*>()) textes << l->text();
    EXPECT_TRUE(
        textes.contains(u"(*) Autorisations utilisées aussi lors de la connexion à l'Espace Secrétariat"_qs));
    EXPECT_TRUE(textes.contains(u"Gestion des salles dans les cours"_qs));
    // Back to the first category, where the exclusive use box is, for the steps that follow.
    fiche.ListeCategorie->Liste()->DefinirSelection({0});
    fiche.ListeCategorieSurSelection();

    // Unticking exclusive use clears and disables the two switches under it.
    TKXSkinCheckBox* exclusif = fiche.Case(u"SBActiverUsageExclusif1"_qs);
    // The fixture's services apply a change during the call itself, so the base and the dependent
    // boxes are read straight away, with no waiting.
    exclusif->SetChecked(false);
    EXPECT_FALSE(DroitsGroupe(e.Modification).ActiverUsageExclusif);
    EXPECT_FALSE(fiche.Case(u"SBPlacementAutomatique1"_qs)->Checked());
    EXPECT_FALSE(fiche.Case(u"SBPlacementAutomatique1"_qs)->isEnabled());
    EXPECT_FALSE(fiche.Case(u"SBRepartirSalles1"_qs)->isEnabled());
    // A consultation profile shows the other family's boxes.
    ChoisirProfil(fiche, e.Consultation);
    EXPECT_EQ(fiche.ListeCategorie->Liste()->RowCount() - fiche.ListeCategorie->Liste()->FixedRows(), 7);
    // The printing box is there for both kinds of profile, while the exclusive use box belongs to
    // modification profiles only.
    EXPECT_FALSE(fiche.Case(u"SBActiverUsageExclusif1"_qs)->isVisible());
    EXPECT_TRUE(fiche.Case(u"SBActiverImpressions1"_qs)->isVisible());
    // Two rows selected: no details.
    fiche.ListeProfilsUtilisateurs->Liste()->DefinirSelection(
        {uint32_t(LigneDuProfil(fiche, e.Modification)), uint32_t(LigneDuProfil(fiche, e.Consultation))});
    fiche.ListeProfilsUtilisateursSurSelection();
    EXPECT_FALSE(fiche.PanelDetailsAutorisations->isVisible());
    // Nothing done above, the change of a right included, should have raised a message.
    EXPECT_TRUE(messages->Messages.isEmpty());
}

TEST(FicheProfilsUtilisateurs, AnAssignedProfileIsLockedForAnyoneButTheSupervisor) {
    TBaseProfilsEssai e;
    // One user assigned in one planning is enough to lock the profile for Chef, although he is a
    // potential administrator.
    e.b.Affecter(e.Alice, e.Planning, e.Modification);
    e.Connecter(e.Chef);
    MessagesSimplesTemoin messages;
    TFicheProfilsUtilisateurs fiche;
    fiche.show();
    ChoisirProfil(fiche, e.Modification);
    EXPECT_FALSE(fiche.Case(u"SBActiverImpressions1"_qs)->isEnabled());
    EXPECT_FALSE(fiche.ListeProfilsUtilisateursSurRequeteModification(LigneDuProfil(fiche, e.Modification)));
    // Exactly one message: selecting the locked profile says nothing, and only the request to
    // modify it explains the refusal.
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Messages[0],
              u"Impossible de modifier ou de supprimer un profil d'utilisation dans lequel sont affectés des "
              u"utilisateurs pour au moins un planning !"_qs);
    // A second screen is built after the change of user, so that it starts with the supervisor's
    // rights. The first one stays open but is not used again.
    e.Connecter(e.Superviseur);
    TFicheProfilsUtilisateurs superviseur;
    superviseur.show();
    ChoisirProfil(superviseur, e.Modification);
    EXPECT_TRUE(superviseur.Case(u"SBActiverImpressions1"_qs)->isEnabled());
    EXPECT_TRUE(superviseur.ListeProfilsUtilisateursSurRequeteModification(
        LigneDuProfil(superviseur, e.Modification)));
    // Deleted after its question: the profile goes, its user stays.
    superviseur.ListeProfilsUtilisateursSurSuppression();
    // The refusal shown by the first screen is still in the list, so the question is read from its
    // end.
    EXPECT_TRUE(messages->Messages.last().startsWith(u"Des utilisateurs sont affectés"_qs));
    EXPECT_FALSE(e.b.Groupes().ArticleExiste(e.Modification));
    EXPECT_TRUE(e.b.Utilisateurs().ArticleExiste(e.Alice));
}

TEST(FicheListesAffectationUtilisateurs, AHeadingClickOpensTheChooserForItsProfileAndPlanning) {
    // The program's skin, whose "+" picture the headings draw.
    struct TSkinDuProgramme {
        // True only when no skin is registered yet. The destructor relies on it to remove the skin
        // it added itself and to leave one set up by someone else.
        const bool Pose = !GestionSkin();
        TSkinDuProgramme() {
            if (Pose)
                TSingletonDictionnaireExtensions::AjouterExtension(
                    IGestionSkin::IID, Ref<IGestionSkin>(static_cast<IGestionSkin*>(
                                           Creer<TGestionSkinOV>(u"OVSkin2012.skn"_qs))));
        }
        ~TSkinDuProgramme() {
            if (Pose) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
        }
    } skinDuProgramme;
    const QImage* ajout = GestionSkin()->GetImage(u"+AjoutItem"_qs, 0);
    // Without a real picture, finding no fuchsia in the list further down would prove nothing.
    ASSERT_TRUE(ajout && !ajout->isNull());
    TBaseProfilsEssai e;
    // Chef has to administer a planning for the list to offer him one.
    e.b.Affecter(e.Chef, e.Planning, e.Administration);
    e.Connecter(e.Chef);
    MessagesSimplesTemoin messages;
    TFicheListesAffectationUtilisateurs fiche;
    fiche.resize(900, 560);
    fiche.show();
    EXPECT_EQ(fiche.TitreListeProfils->GetCaption(), u" Sélectionnez un planning"_qs);
    ASSERT_EQ(fiche.ListeProfilsServeur->Liste()->RowCount(), 2);
    fiche.ListeProfilsServeur->Liste()->DefinirSelection({0});
    fiche.ListeProfilsServeurSurSelection();
    EXPECT_EQ(fiche.TitreListeProfils->GetCaption(), u" Planning Planning A"_qs);
    std::vector<std::pair<uint32_t, uint32_t>> appels;
    // Stands in for the chooser: it records the profile and planning it is asked about. Returning
    // false reports that nobody was assigned, and the base stays as it was.
    fiche.ChoisirUtilisateurs = [&](QWidget* AListe, uint32_t AGroupe, uint32_t AProfil) {
        EXPECT_EQ(AListe, fiche.ListeProfilsUtilEtUtil);
        appels.push_back({AGroupe, AProfil});
        return false;
    };
    const TModeleAffectationUtilisateurs& m = fiche.Modele();
    int entete = -1;
    for (size_t i = 0; i < m.Lignes().size(); ++i)
        if (m.EstEntete(int(i)) && m.NomProfil(int(i)) == u"Lecture"_qs) entete = int(i);
    ASSERT_GE(entete, 0);
    // The headings' "+" pictures are drawn on fuchsia, which never shows.
    const auto fuchsia = [](const QImage& AImage) {
        int n = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x) n += (AImage.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
        return n;
    };
    // The source picture must contain the colour for its absence from the drawn list to mean that
    // it was made transparent.
    EXPECT_GT(fuchsia(*ajout), 0);
    EXPECT_EQ(fuchsia(fiche.ListeProfilsUtilEtUtil->grab().toImage()), 0);
    fiche.ListeProfilsUtilEtUtil->Liste()->DefinirSelection({uint32_t(entete)});
    fiche.ListeProfilsUtilEtUtilSurSelection();
    const int h = fiche.ListeProfilsUtilEtUtil->Liste()->DefaultRowHeight();
    // The 1 skips the list's title row and h / 2 aims at the middle of the row: for heading 2 with
    // rows 20 high, y = (2 + 1) x 20 + 10 = 70.
    const int y = (entete + 1) * h + h / 2;
    EXPECT_EQ(fiche.LigneSousPoint(y), entete);
    // A press and a release at the same point make a click and not a drag, which is what opens the
    // chooser.
    fiche.ListeProfilsUtilEtUtilMouseDown(10, y);
    fiche.ListeProfilsUtilEtUtilMouseUp(10, y);
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0], std::make_pair(e.Consultation, e.Planning));
}
