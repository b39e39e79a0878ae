// The base users recap over a served base and a small users base: the rows and their order,
// hints, the popup menu's items, what may be deleted, and the actions through the base's own
// services; then the frame offscreen and its grab.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdlib>

#include "BaseRecapitulatif.h"
#include "admin/frame/ContexteAdministration.h"
#include "admin/plannings/GestionConflitsBase.h"
#include "foundation/runtime/Chemins.h"
#include "persistance/NetBase.h"
#include "platform/Shell.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/lists/SkinListe.h"

using namespace orv;
using namespace orv::test;

namespace {

using A = TActionGestionConflitsBase;

// Builds a users base and a served base for each test, then a model over them. The ranks used in
// the checks are looked up again at each call, because a deletion shifts the rows under it.
class Recapitulatif : public testing::Test {
protected:
    // The order matters: the users and the group must exist before the copies are filled from
    // their numbers, and the model is refreshed last, once all the rows it shows are in place.
    void SetUp() override {
        Utilisateurs.Enregistrer(Utilisateurs.Profil(u"Planning"_qs, u"4000"_qs));
        Groupe = Utilisateurs.Groupe(u"Planificateurs"_qs, GA_Modif);
        Durand = Utilisateurs.Utilisateur(u"durand"_qs);
        Martin = Utilisateurs.Utilisateur(u"martin"_qs);
        S.Creer();
        C = RemplirCopiesRecapitulatif(S, Groupe, Durand, Martin);
        Superviseur = Utilisateurs.Ident(Utilisateurs.Utilisateurs().NumeroSuperviseur());
        // The model asks for the caller through this closure, which reads the fixture. M is
        // declared after the members it uses and is therefore destroyed before them.
        M = std::make_unique<TModeleGestionConflitsBase>(
            S.Net(), [this] { return TypeAppelant(Superviseur, AutoriseModif); });
        M->Actualiser();
    }
    // The rank of a copy's row; -1 when not shown.
    int Rang(TypeGenreAdministre AGenre, uint32_t ANumero) const {
        // Both the kind and the number must match, as users and groups are numbered apart: number
        // 0 is the pseudo-group when the kind is a group.
        for (int i = 0; i < M->Nombre(); ++i)
            if (M->Ligne(i)->Administre.Genre == AGenre &&
                M->Ligne(i)->Administre.NumeroAdministre == ANumero)
                return i;
        return -1;
    }
    int RangU(uint32_t ACopie) const { return Rang(TypeGenreAdministre::User, ACopie); }
    int RangG(uint32_t ACopie) const { return Rang(TypeGenreAdministre::Grp, ACopie); }

    TBaseUtilisateursEssai Utilisateurs;
    uint32_t Groupe = 0, Durand = 0, Martin = 0, Superviseur = 0;
    TBaseServieVide S;
    TCopiesRecapitulatif C;
    std::unique_ptr<TModeleGestionConflitsBase> M;
    MessagesSimplesTemoin Messages;
};

TEST_F(Recapitulatif, TheSupervisorComesFirstGroupsThenUsersWithoutProfileAndTheGuestNever) {
    // The rows this test made, in display order (the base's own copies of the users and
    // groups it was made with come between them); the pseudo-group is group copy 0.
    const std::vector<int> rangs = {
        RangU(C.Superviseur), RangG(C.Enseignants), RangG(C.Secretariat), RangU(C.Durand), RangG(0),
        RangU(C.Ancien),      RangU(C.Martin),      RangU(C.Parti)};
    // A missing row gives -1, which would pass the sorted check if it came first, so the front
    // must be 0 exactly.
    EXPECT_EQ(rangs.front(), 0);
    // Prints the index in the list, which tells the row that is missing; the sorted check alone
    // would not say.
    for (size_t i = 0; i < rangs.size(); ++i) EXPECT_GE(rangs[i], 0) << i;
    EXPECT_TRUE(std::is_sorted(rangs.begin(), rangs.end()));
    // Every real group comes before the pseudo-group, every user without group after it.
    for (int i = 0; i < M->Nombre(); ++i) {
        // This loop also covers the rows the test did not make, so the order is checked on the
        // whole list and not just on the eight ranks above.
        const TypeAffichageGestionConflitsBase& l = *M->Ligne(i);
        if (l.Administre.Genre == TypeGenreAdministre::Grp && l.Administre.NumeroAdministre != 0)
            EXPECT_LT(i, RangG(0)) << qPrintable(l.NomAdministre);
        // The run of 69 z is the group name given to users without a group. In text order it comes
        // after ordinary names, which keeps them behind the real groups.
        if (l.NomGroupe == QString(69, u'z') && l.Administre.Genre == TypeGenreAdministre::User)
            EXPECT_GT(i, RangG(0)) << qPrintable(l.NomAdministre);
    }
    // The guest has a copy in the base, but the model leaves it out of the rows.
    EXPECT_EQ(RangU(C.Invite), -1);
    const TypeAffichageGestionConflitsBase& sansProfil = *M->Ligne(RangG(0));
    EXPECT_EQ(sansProfil.NomAdministre, u"Sans profil d'utilisation"_qs);
    EXPECT_EQ(sansProfil.NomGroupe, QString(69, u'z'));
    // The pseudo-group stands for no copy of its own, yet it counts as existing so that it is not
    // taken for an orphan.
    EXPECT_TRUE(sansProfil.ExisteDansTableUtilisateur);
    // The ticks: on the network, owner, modifier.
    EXPECT_TRUE(M->Ligne(RangU(C.Durand))->CocheReseau);
    // An orphan fails both tests, the network tick and the presence in the users table.
    EXPECT_FALSE(M->Ligne(RangU(C.Ancien))->CocheReseau);
    EXPECT_FALSE(M->Ligne(RangU(C.Ancien))->ExisteDansTableUtilisateur);
    EXPECT_TRUE(M->Ligne(RangU(C.Parti))->CocheProprietaire);
    EXPECT_FALSE(M->Ligne(RangU(C.Durand))->CocheProprietaire);
    // The replacing owner: users on the network, never the guest nor a copy whose source left.
    EXPECT_EQ(M->CandidatsRemplacant(), (std::vector<uint32_t>{C.Durand, C.Martin, C.Superviseur}));
    EXPECT_EQ(M->Ligne(RangU(C.Durand))->NomGroupe, u"Secrétariat"_qs);
    // The supervisor has an empty group name, not the run of z, and so does not fall among the
    // users without a group.
    EXPECT_TRUE(M->Ligne(RangU(C.Superviseur))->NomGroupe.isEmpty());
}

TEST_F(Recapitulatif, TheReplacingOwnerIsChosenAmongTheCandidates) {
    // The choice list is driven directly, with a null list widget, so its answers are checked
    // without a window.
    TFrameDecoSelecRemplacant contenu(*M);
    TEnsembleLignes coches, decoches;
    int n = 0;
    // Returns the row to select and writes the number of rows into n. Nothing is ticked on the
    // first call, and the set stays empty.
    EXPECT_EQ(contenu.Remplir(nullptr, coches, 0, n, decoches), 0);
    ASSERT_EQ(n, 3);
    EXPECT_TRUE(coches.empty());
    QString titre, texte;
    bool figee = false;
    contenu.TitreColonne(nullptr, 0, titre);
    EXPECT_EQ(titre, u"Utilisateurs"_qs);
    // Rows follow the order of the candidates: 0 is Durand, 1 Martin, 2 the supervisor.
    contenu.TexteCellule(nullptr, 0, texte, figee, 1);
    EXPECT_EQ(texte, M->NomCopie(C.Martin));
    // Searching gives the row of the name that matches what was typed, or -1 when there is none,
    // so the result must be tested before it is used as a row.
    EXPECT_EQ(contenu.ChercherTexte(nullptr, u"mar"_qs), 1);
    EXPECT_EQ(contenu.ChercherTexte(nullptr, u"zz"_qs), -1);
    // A refresh keeps the row selected, now found again among the candidates.
    coches = {1};
    contenu.Remplir(nullptr, coches, 1, n, decoches);
    EXPECT_EQ(coches, TEnsembleLignes{1});
    EXPECT_TRUE(contenu.Valider(nullptr, coches, decoches));
    EXPECT_EQ(contenu.Choix(), C.Martin);
    // Validating with nothing ticked is accepted and clears the earlier choice. Choix then returns
    // 0, which callers must read as no replacing owner.
    EXPECT_TRUE(contenu.Valider(nullptr, {}, decoches));
    EXPECT_EQ(contenu.Choix(), 0u);
}

TEST_F(Recapitulatif, HintsTellWhatARowIsAndOrphansAlwaysShowTheirs) {
    const QString ancien = M->NomCopie(C.Ancien);
    // Two things vary apart: whether the hint shows even when the name fits its column, and
    // whether the mouse cursor changes. The pseudo-group has the first without the second, an
    // orphan has both, and ordinary rows have neither.
    const struct {
        int Rang;
        QString Bulle;
        bool Toujours;
        bool Curseur;
    } cas[] = {
        {RangG(0),
         u"Libellé permettant de regrouper les utilisateurs de la base sans profil d'utilisation"_qs, true,
         false},
        {RangU(C.Ancien),
         ancien + u" existe dans la base alors qu'il n'existe plus en tant qu'utilisateur du réseau."_qs,
         true, true},
        {RangU(C.Durand), M->NomCopie(C.Durand), false, false},
        {RangG(C.Secretariat), u"Secrétariat"_qs, false, false},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(M->TexteBulle(c.Rang), c.Bulle) << c.Rang;
        EXPECT_EQ(M->BulleToujours(c.Rang), c.Toujours) << c.Rang;
        EXPECT_EQ(M->CurseurBulle(c.Rang), c.Curseur) << c.Rang;
    }
}

TEST_F(Recapitulatif, TheMenuOffersWhatTheSelectionAllows) {
    // The captions are compared letter for letter, so a change of wording in the menu has to be
    // made here too.
    const QString transferer = u"Transférer ses données à ..."_qs, supprimer = u"Supprimer"_qs,
                  reinit = u"Réinitialiser ses préférences"_qs,
                  voir = u"Voir le fichier de ses préférences"_qs,
                  reinitImpr = u"Réinitialiser ses préférences d'impression"_qs,
                  voirImpr = u"Voir le fichier de ses préférences d'impression"_qs;
    // Each item as caption, then "+" enabled or "-" disabled.
    const struct {
        // Parti is an orphan that still owns data: the transfer is offered and the deletion is
        // shown disabled. Ancien owns nothing, so the deletion is enabled and no transfer appears.
        // The items that open a file are there just for a single user on the network.
        std::vector<int> Selection;
        QStringList Items;
    } cas[] = {
        {{RangU(C.Durand)}, {reinit + u'+', voir + u'+', reinitImpr + u'+', voirImpr + u'+'}},
        {{RangU(C.Parti)}, {transferer + u'+', supprimer + u'-', reinit + u'-', reinitImpr + u'-'}},
        {{RangU(C.Ancien)}, {supprimer + u'+', reinit + u'-', reinitImpr + u'-'}},
        // Two rows, one on the network: the orphan (the last looked at) decides the deletion.
        {{RangU(C.Durand), RangU(C.Ancien)}, {supprimer + u'+', reinit + u'-', reinitImpr + u'-'}},
        {{RangU(C.Durand), RangU(C.Parti)},
         {transferer + u'+', supprimer + u'-', reinit + u'-', reinitImpr + u'-'}},
        {{RangG(C.Secretariat)}, {}},
        {{}, {}},
    };
    // The lists are compared whole, so the order of the items counts as well as their state.
    // Groups and an empty selection give no item at all.
    for (const auto& c : cas) {
        QStringList items;
        for (const TItemMenuGestionConflitsBase& i : M->ItemsMenu(c.Selection))
            items << i.Caption + (i.Enabled ? u'+' : u'-');
        EXPECT_EQ(items, c.Items) << c.Selection.size();
    }
}

TEST_F(Recapitulatif, OnlyCopiesThatNothingNamesCanBeDeleted) {
    // This asks solely whether something in the base still names the copy. Durand may be deleted
    // by this rule although the menu of his row has no such item, because the menu also looks at
    // the network.
    const struct {
        int Rang;
        bool Supprimable;
    } cas[] = {
        {RangU(C.Ancien), true},       {RangU(C.Parti), false}, {RangU(C.Durand), true}, {RangG(0), false},
        {RangG(C.Secretariat), false},  // DURAND belongs to it
        {RangG(C.Enseignants), true},
    };
    for (const auto& c : cas) EXPECT_EQ(M->PeutSupprimer(c.Rang), c.Supprimable) << c.Rang;
}

TEST_F(Recapitulatif, DeletingAsksFirstAndGoesThroughTheCopyService) {
    // The name is kept first, since the row it is read from disappears during the test.
    const QString nom = M->NomCopie(C.Ancien);
    // One answer is queued, so it serves the first call. The second deletion below gets the
    // default answer, which lets it go ahead.
    Messages->Reponses = {7};  // No: nothing happens
    EXPECT_FALSE(M->Supprimer(RangU(C.Ancien)));
    EXPECT_NE(RangU(C.Ancien), -1);
    EXPECT_EQ(Messages->Messages.last(), u"Confirmez-vous la suppression de "_qs + nom + u'?');
    EXPECT_EQ(Messages->Titres.last(), u"Suppression"_qs);
    EXPECT_TRUE(M->Supprimer(RangU(C.Ancien)));
    EXPECT_EQ(RangU(C.Ancien), -1);
    // Checks the table itself, as a row gone from the model would not prove that the copy was
    // deleted.
    EXPECT_FALSE(S.Table<TXiCopieUtilisateur>().ArticleExiste(C.Ancien));
    // A copy that owns a subject is refused by the service and stays, without more said.
    const int avant = Messages->Messages.size();
    // The question is asked and accepted, then the service refuses. The count grows by one for
    // that question, so no second message follows the refusal.
    EXPECT_FALSE(M->Supprimer(RangU(C.Parti)));
    EXPECT_NE(RangU(C.Parti), -1);
    EXPECT_EQ(Messages->Messages.size(), avant + 1);
    // A group copy without members goes through the group copies' service.
    EXPECT_TRUE(M->Supprimer(RangG(C.Enseignants)));
    // User and group copies live in separate tables, and the kind of the row decides which one the
    // deletion goes to.
    EXPECT_FALSE(S.Table<TXiCopieGroupeUtilisateur>().ArticleExiste(C.Enseignants));
}

TEST_F(Recapitulatif, TheTransferAsksThenHandsTheOwnedDataOver) {
    const QString question = u"Confirmez-vous le remplacement de "_qs + M->NomCopie(C.Parti) + u" par "_qs +
                             M->NomCopie(C.Durand) + u" en tant que propriétaire de données?"_qs;
    // The refusal is tried first, on unchanged data, so the same transfer can then be run with the
    // default answer.
    Messages->Reponses = {7};
    EXPECT_FALSE(M->TransfererDonnees(RangU(C.Parti), C.Durand));
    EXPECT_EQ(Messages->Messages.last(), question);
    EXPECT_EQ(Messages->Titres.last(), u"Remplacement"_qs);
    // The owner is read from the subject's record, which must still name the old copy after a No.
    EXPECT_EQ(S.Table<TXiMatiere>().GetPointeurArticleExistant(C.Matiere)->Proprietaire, C.Parti);

    EXPECT_TRUE(M->TransfererDonnees(RangU(C.Parti), C.Durand));
    EXPECT_EQ(S.Table<TXiMatiere>().GetPointeurArticleExistant(C.Matiere)->Proprietaire, C.Durand);
    // The ticks have moved without a call to Actualiser here, so the transfer refreshes the model
    // by itself.
    EXPECT_FALSE(M->Ligne(RangU(C.Parti))->CocheProprietaire);
    EXPECT_TRUE(M->Ligne(RangU(C.Durand))->CocheProprietaire);
    // Owning nothing now, the orphan can go.
    EXPECT_TRUE(M->PeutSupprimer(RangU(C.Parti)));
}

TEST_F(Recapitulatif, SettingsFilesAreResetThroughTheServiceAndShownByTheirFolder) {
    QStringList ouverts;
    // The opener is shared by the whole program and SetOpener returns the one it replaces. This
    // one writes to a local list, so the former opener is put back at the end.
    const platform::Shell::Opener avant = platform::Shell::SetOpener([&](const QString& t) {
        ouverts << t;
        return true;
    });
    const int rang = RangU(C.Durand);
    // The boolean chooses the file: false for the preferences, true for the printing preferences.
    // With no file yet, both viewing and resetting answer by a message.
    M->VoirPreferences(rang, false);
    EXPECT_EQ(Messages->Messages.last(), u"Cet utilisateur n'a pas de fichier de préférences"_qs);
    EXPECT_EQ(Messages->Titres.last(), u"Visualisation impossible"_qs);
    M->ReinitialiserPreferences(rang, false);
    EXPECT_EQ(Messages->Titres.last(), u"Réinitialisation impossible"_qs);

    // The base names the file from the copy's source user.
    const QString chemin = S.Net()->CheminFichierUtilisateur(0, Durand);
    ASSERT_FALSE(chemin.isEmpty());
    // The folder may not exist yet, and opening a file for writing does not create it.
    QDir().mkpath(TPath::Dossier(chemin));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("preferences");
    f.close();
    M->VoirPreferences(rang, false);
    // The folder is what gets opened, not the file.
    EXPECT_EQ(ouverts, QStringList{TPath::Dossier(chemin)});
    const int messages = Messages->Messages.size();
    // A reset that succeeds deletes the file and says nothing, hence the same number of messages
    // before and after.
    M->ReinitialiserPreferences(rang, false);
    EXPECT_FALSE(QFile::exists(chemin));
    EXPECT_EQ(Messages->Messages.size(), messages);
    // The launcher that cannot start is told.
    QFile g(S.Net()->CheminFichierImpressionUtilisateur(0, Durand));
    // An empty file is enough, as viewing depends on its presence and not on its content.
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    platform::Shell::SetOpener([](const QString&) { return false; });
    M->VoirPreferences(rang, true);
    EXPECT_EQ(Messages->Messages.last(), u"Il est impossible de lancer l'explorateur."_qs);
    platform::Shell::SetOpener(avant);
}

TEST_F(Recapitulatif, TheFrameShowsTheRowsAndGreysTheOrphansInItsGrab) {
    // The context is shared by the program, and its closures read this fixture. It is filled
    // before the frame is built and emptied after the inner block has destroyed the frame, so that
    // nothing keeps a pointer to a finished test.
    TContexteAdministration& contexte = ContexteAdministration();
    contexte.Base = [this] { return S.Net(); };
    contexte.Appelant = [this] { return TypeAppelant(Superviseur, AutoriseModif); };
    {
        TFicheGestionConflitsBase fiche;
        fiche.resize(600, 320);
        fiche.show();
        // Lets the events raised by show() be handled, so the list has its size and rows before it
        // is measured.
        QCoreApplication::processEvents();
        TTarquoStringList* liste = fiche.ListeCopiesUtilisateurs->Liste();
        // The fixed rows are headings: a rank of the model becomes a row of the list by adding
        // FixedRows(), here and in the checks below.
        EXPECT_EQ(liste->RowCount() - liste->FixedRows(), M->Nombre());
        EXPECT_EQ(fiche.ListeCopiesUtilisateurs->NombreColonnes(), 4);
        EXPECT_EQ(liste->GetLargeurColParNom(u"Nom"_qs), 250);

        const QImage ecran = fiche.grab().toImage();
        // The picture is kept beside the test program, in a folder created when needed.
        const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
        QDir().mkpath(dossier);
        EXPECT_TRUE(ecran.save(dossier + u"recapitulatif_copie_orpheline.png"_qs));
        // The name cell of an orphan's row holds grey text; a network user's, black text.
        const auto couleurs = [&](int ARang) {
            // Taking 2 off each side keeps the borders of the cell out of the count.
            QRect r = liste->RectCellule(0, ARang + liste->FixedRows()).adjusted(2, 2, -2, -2);
            // The cell is given in the viewport's coordinates but the picture is of the whole
            // frame, so the corner has to be translated before pixels are read.
            r.moveTopLeft(liste->viewport()->mapTo(&fiche, r.topLeft()));
            int gris = 0, noir = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = ecran.pixelColor(x, y);
                    // Neutral means that neighbouring channels differ by less than 16. For example
                    // (128, 128, 128) counts as grey and (60, 60, 60) as black, while (0, 0, 128)
                    // is dropped for its blue.
                    const bool neutre =
                        std::abs(c.red() - c.green()) < 16 && std::abs(c.green() - c.blue()) < 16;
                    if (neutre && c.red() >= 110 && c.red() <= 190) ++gris;
                    if (neutre && c.red() < 80) ++noir;
                }
            return std::pair{gris, noir};
        };
        const auto [grisOrphelin, noirOrphelin] = couleurs(RangU(C.Ancien));
        // Black text's smoothed edges are grey too: only the dark pixels tell it.
        const int noirDurand = couleurs(RangU(C.Durand)).second;
        // The orphan needs grey pixels and not one dark pixel, so ordinary black text would fail
        // here.
        EXPECT_GT(grisOrphelin, 0);
        EXPECT_EQ(noirOrphelin, 0);
        EXPECT_GT(noirDurand, 0);

        // Hints under the mouse: an orphan's always, a name that fits its column none.
        const auto survoler = [&](int ARang) {
            // Calls the list's mouse handler directly with the middle of the cell, so the result
            // does not depend on where the real pointer is.
            const QRect r = liste->RectCellule(0, ARang + liste->FixedRows());
            fiche.ListeCopiesUtilisateurs->MouvementSouris(r.center());
            return fiche.ListeCopiesUtilisateurs->TexteHint();
        };
        EXPECT_EQ(survoler(RangU(C.Ancien)), M->TexteBulle(RangU(C.Ancien)));
        EXPECT_EQ(survoler(RangG(0)), M->TexteBulle(RangG(0)));
        EXPECT_EQ(survoler(RangU(C.Durand)), QString());
        // A column always hinted shows even a name that fits.
        const QPoint durand = liste->RectCellule(0, RangU(C.Durand) + liste->FixedRows()).center();
        // The list {0} names the columns whose hint shows even if the text fits, which turns the
        // empty hint just checked into the name.
        GererBulleListe(fiche.ListeCopiesUtilisateurs, durand.x(), durand.y(), {0}, u"Nom"_qs);
        EXPECT_EQ(fiche.ListeCopiesUtilisateurs->TexteHint(), M->NomCopie(C.Durand));
        fiche.OnMouseMove(Qt::NoModifier,
                          liste->RectCellule(0, RangU(C.Ancien) + liste->FixedRows()).center().x(),
                          liste->RectCellule(0, RangU(C.Ancien) + liste->FixedRows()).center().y());
        // An orphan's row sets a cursor on the viewport, the part of the list that receives the
        // mouse.
        EXPECT_TRUE(liste->viewport()->testAttribute(Qt::WA_SetCursor));

        // The menu of two selected rows, then "Supprimer" on the first only: the orphan.
        ASSERT_LT(RangU(C.Ancien), RangU(C.Martin));
        // Martin is given first, yet the action below takes the orphan, which has the lower rank:
        // the order in which rows are selected does not count.
        liste->DefinirSelection({uint32_t(RangU(C.Martin)), uint32_t(RangU(C.Ancien))});
        // Builds the items without opening the menu, which would wait for a person.
        fiche.ConstruireMenu();
        QStringList items;
        for (const auto& i : fiche.ListeCopiesUtilisateurs->MenuSkin()->Items.Items) items << i->Caption;
        EXPECT_TRUE(items.contains(u"Supprimer"_qs));
        fiche.Executer(A::Supprimer, QRect());
        EXPECT_FALSE(S.Table<TXiCopieUtilisateur>().ArticleExiste(C.Ancien));
        // Both rows were selected, so this shows that the deletion stops after one.
        EXPECT_TRUE(S.Table<TXiCopieUtilisateur>().ArticleExiste(C.Martin));
        // The frame has refreshed its own rows, while the model of the fixture was not told and
        // still counts the deleted one, hence the - 1.
        EXPECT_EQ(liste->RowCount() - liste->FixedRows(), M->Nombre() - 1);
    }
    contexte = {};
}

}  // namespace
