// The recap in the real administration window, against the controller's stand-in, over a
// planning base loaded in process: the display "UTLS"/"GST_CONFLITBASE" shows it, an orphan
// copy is deleted and a copy's data handed over, as the connected supervisor.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>

#include "BaseRecapitulatif.h"
#include "admin/plannings/GestionConflitsBase.h"
#include "peers/BancFenetreServeur.h"
#include "ui/kit/lists/SkinListe.h"

using namespace orv;
using namespace orv::test;

namespace {

int RangDe(TModeleGestionConflitsBase& AModele, uint32_t ACopie) {
    for (int i = 0; i < AModele.Nombre(); ++i)
        if (AModele.Ligne(i)->Administre.Genre == TypeGenreAdministre::User &&
            AModele.Ligne(i)->Administre.NumeroAdministre == ACopie)
            return i;
    return -1;
}

TEST(FenetreRecapitulatif, TheWindowsRecapDeletesAnOrphanAndHandsACopysDataOver) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    // Made once the server runs, and gone before it.
    TBaseServieVide S;
    S.Creer();
    const uint32_t modif = UtilisateurDeLogin(QString::fromUtf16(LoginModificationEssai));
    ASSERT_NE(modif, 0u);
    ASSERT_NE(GetXiGroupeUtilisateurs(), nullptr);
    const uint32_t groupe = GetXiGroupeUtilisateurs()->ListeNumeros().front();
    const TCopiesRecapitulatif c = RemplirCopiesRecapitulatif(S, groupe, modif, 0);
    // The bench's model does not open a base file: the screen is given this one.
    ContexteAdministration().Base = [&S] { return S.Net(); };

    t.Fenetre->AfficherOnglet(u"UTLS"_qs, u"GST_CONFLITBASE"_qs, true);
    auto* fiche = dynamic_cast<TFicheGestionConflitsBase*>(
        t.Fenetre->findChild<QWidget*>(u"FicheGestionConflitsBase"_qs));
    ASSERT_NE(fiche, nullptr);
    ASSERT_TRUE(fiche->isVisible());
    TModeleGestionConflitsBase& m = fiche->Modele();
    ASSERT_NE(RangDe(m, c.Ancien), -1);
    EXPECT_EQ(RangDe(m, c.Invite), -1);

    EXPECT_GT(fiche->height(), 200);
    const QImage ecran = t.Grab();
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    EXPECT_TRUE(ecran.save(dossier + u"fenetre_recapitulatif.png"_qs));

    // The orphan goes through the copy service, asked first.
    TTarquoStringList* liste = fiche->ListeCopiesUtilisateurs->Liste();
    liste->DefinirSelection({uint32_t(RangDe(m, c.Ancien))});
    fiche->Executer(TActionGestionConflitsBase::Supprimer, QRect());
    EXPECT_TRUE(t.Messages->Messages.last().startsWith(u"Confirmez-vous la suppression de "_qs));
    EXPECT_FALSE(S.Table<TXiCopieUtilisateur>().ArticleExiste(c.Ancien));
    EXPECT_EQ(RangDe(m, c.Ancien), -1);

    // The subject of the copy that left goes to MODIF's copy.
    const int parti = RangDe(m, c.Parti);
    ASSERT_TRUE(m.Ligne(parti)->CocheProprietaire);
    const std::vector<uint32_t> candidats = m.CandidatsRemplacant();
    ASSERT_NE(std::find(candidats.begin(), candidats.end(), c.Durand), candidats.end());
    EXPECT_TRUE(m.TransfererDonnees(parti, c.Durand));
    EXPECT_TRUE(t.Messages->Messages.last().endsWith(u" en tant que propriétaire de données?"_qs));
    EXPECT_EQ(S.Table<TXiMatiere>().GetPointeurArticleExistant(c.Matiere)->Proprietaire, c.Durand);
    EXPECT_FALSE(m.Ligne(RangDe(m, c.Parti))->CocheProprietaire);
    delete fiche;
    ContexteAdministration().Base = {};

    // The about box is the window's command "A propos ...", enabled once its screen is there.
    t.Fenetre->MettreAJourMenus();
    QAction* aPropos = t.Fenetre->Action(TypeCommandeServeur::APropos);
    ASSERT_NE(aPropos, nullptr);
    EXPECT_EQ(aPropos->text(), u"A propos ..."_qs);
    EXPECT_TRUE(aPropos->isEnabled());
}

}  // namespace
