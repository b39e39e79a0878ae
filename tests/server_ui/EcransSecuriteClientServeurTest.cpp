// The security tab's screens over real security settings: the whole settings text read into
// the frame and written back, the address lists, the application filters, the level's texts
// and the monitoring panel's report, offscreen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>

#include "foundation/runtime/Minuterie.h"
#include "server/fenetre/EcransSecuriteClientServeur.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/SaisiesEnPlaceEssai.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/lists/SkinListe.h"

using namespace orv;

namespace {

// Drives the security frame and the monitoring panel from settings texts and compares the text
// that comes back, letter by letter. A text is built from cEntete, then Ip entries, then a closing
// semicolon; it goes into a SecuriteEssai, whose settings object is shared with the frame under
// test. A change in the frame goes through its model, which writes the whole text back into the
// settings, where TSecuriteTemoin counts the writes. The panel takes its level from the same
// settings, but its rows come from a separate report text.
const QString cPrivilegiee = u"ParametreSecuriteClientServeur_AdressePrivilegiee"_qs;
// These names are part of the settings text itself, so their spelling must match what the program
// reads and writes.
const QString cInterdite = u"ParametreSecuriteClientServeur_AdresseInderdite"_qs;
const QString cControlee = u"ParametreSecuriteClientServeur_AdresseControlee"_qs;
const QString cAucune = u"ParametreSecuriteClientServeur_Aucune"_qs;

// The settings as the program makes them, counting the texts given to them.
class TSecuriteTemoin : public TParametreSecuriteClientServeur {
public:
    explicit TSecuriteTemoin(IFabriqueMinuteries* AMinuteries)
        : TParametreSecuriteClientServeur({}, false, AMinuteries) {}
    // Counts the write, then passes it on, so the settings really take the new level and text and
    // can be read back after the frame has changed them.
    void AppliquerTexteParametres(const QString& ATexte) override {
        ++Ecritures;
        TParametreSecuriteClientServeur::AppliquerTexteParametres(ATexte);
    }
    int Ecritures = 0;
};

// Member order matters. Horloge comes first because the settings receive its address on creation,
// and Ref_ comes last because it takes hold of them. Destruction runs the other way: the reference
// is released while the timers still exist.
struct SecuriteEssai {
    SecuriteEssai() : Parametres(Creer<TSecuriteTemoin>(&Horloge)), Ref_(Parametres) {}
    // The count is set back to zero after the starting text is applied, so Ecritures holds only
    // the writes that follow.
    explicit SecuriteEssai(const QString& ATexte) : SecuriteEssai() {
        Parametres->AppliquerTexteParametres(ATexte);
        Parametres->Ecritures = 0;
    }
    TMinuteriesVirtuelles Horloge;
    TSecuriteTemoin* Parametres;
    Ref<IAdminParametresSecuriteClientServeur> Ref_;  // self-freeing
};

// Builds one range entry: first address, last address, kind, interdiction. With empty addresses it
// gives an entry starting with IP::: followed by the kind, which is the form the application
// filters use.
QString Ip(const QString& A1, const QString& A2, const QString& AType,
           const QString& AInterdiction = cAucune) {
    return u"IP:"_qs + A1 + u':' + A2 + u':' + AType + u':' + AInterdiction + u';';
}

// Each arg() call fills the lowest marker left, so the order is level, interdiction, filtering:
// arg(3).arg(1).arg(0) gives NiveauSecurite:3, GererParInterdiction:1 and
// FiltrageDesApplications:0. Callers add the entries and then one more semicolon to end the text.
const QString cEntete =
    u"version 1.0;NiveauSecurite:%1;BOOLEAN:GererParInterdiction:%2;BOOLEAN:FiltrageDesApplications:%3;"_qs;

}  // namespace

TEST(ParametreSecuriteClientServeurFrame, TheSettingsTextRoundTripsAndAnyOtherStartClearsTheFrame) {
    // What a cleared frame writes: level 3, both flags at 0 and no entry.
    const QString cleared = cEntete.arg(3).arg(0).arg(0) + u';';
    // A null Sortie means that the text must come back unchanged. The test is isNull, not isEmpty,
    // so an expected empty text would still be compared as such.
    const struct {
        const char* Nom;
        QString Entree, Sortie;
    } cas[] = {
        {"level 2, interdiction, a filter, ranges of two kinds",
         cEntete.arg(2).arg(1).arg(1) + Ip(u"10.0.0.1"_qs, u"10.0.0.9"_qs, cPrivilegiee) +
             Ip(u"192.168.1.1"_qs, u"192.168.1.20"_qs, cInterdite) +
             Ip({}, {}, u"ParametreSecuriteClientServeur_AdresseServeurHttp"_qs,
                u"ParametreSecuriteClientServeur_AdresseClient"_qs) +
             u';',
         {}},
        {"level 4, authorisation, the hidden group's filter kept",
         cEntete.arg(4).arg(0).arg(0) + Ip(u"172.16.0.1"_qs, u"172.16.0.1"_qs, cControlee) +
             Ip({}, {}, u"ParametreSecuriteClientServeur_AdresseServeur"_qs,
                u"ParametreSecuriteClientServeur_AdresseServiceWeb"_qs) +
             u';',
         {}},
        {"a range whose interdiction is not Aucune stays",
         cEntete.arg(1).arg(1).arg(0) +
             Ip(u"1.2.3.4"_qs, u"1.2.3.5"_qs, cInterdite,
                u"ParametreSecuriteClientServeur_AdresseClient"_qs) +
             u';',
         {}},
        {"the accounts a kind is admitted with stay, though the frame does not show them",
         cEntete.arg(3).arg(1).arg(1) +
             Ip(u"127.0.0.1"_qs, u"127.0.0.1"_qs, u"ParametreSecuriteClientServeur_AdresseServiceWeb"_qs) +
             u"COMPTE:ParametreSecuriteClientServeur_AdresseServiceWeb:FRONTAL;;"_qs,
         {}},
        {"another version", u"version 2.0;NiveauSecurite:1;BOOLEAN:GererParInterdiction:1;"_qs, cleared},
        {"no text", QString(), cleared},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Made without settings, the model works on the text alone, so reading and writing are
        // tested without the frame's controls.
        TModeleParametreSecuriteClientServeur m(nullptr);
        m.LireTexte(c.Entree);
        EXPECT_EQ(m.EcrireTexte(), c.Sortie.isNull() ? c.Entree : c.Sortie);
    }
    // Cleared: slider 3, no rows, no box ticked, whatever was read before.
    TModeleParametreSecuriteClientServeur m(nullptr);
    m.LireTexte(cas[0].Entree);
    // The capital V is enough to make this another start: its level 1 is ignored, and the level 2,
    // rows and filter read just before are dropped.
    m.LireTexte(u"Version 1.0;NiveauSecurite:1;"_qs);
    EXPECT_EQ(m.Niveau(), 3);
    EXPECT_TRUE(m.Table().Lignes().empty());
    EXPECT_FALSE(m.FiltrageActif() || m.Filtre(TypeFiltreSecurite::NetPourClient));
}

TEST(ParametreSecuriteClientServeurFrame, FillingWritesNothingAndEachChangeGivesTheSettingsTheWholeText) {
    // Starts at level 2 so that moving the slider to 4 is a real change; a slider set to the value
    // it already has would signal nothing.
    SecuriteEssai e(cEntete.arg(2).arg(1).arg(0) + Ip(u"10.0.0.1"_qs, u"10.0.0.2"_qs, cInterdite) + u';');
    TFicheParametreSecuriteClientServeur fiche(nullptr, e.Parametres);
    // Filling the controls from the text must not count as a change by the user, or opening the
    // frame would already write to the settings.
    EXPECT_EQ(e.Parametres->Ecritures, 0);
    EXPECT_EQ(fiche.TrackBarNiveauSecurite->value(), 2);
    EXPECT_TRUE(fiche.RadioButtonadresseinterdiction->Checked());
    fiche.TrackBarNiveauSecurite->setValue(4);
    EXPECT_EQ(e.Parametres->Ecritures, 1);
    // The settings applied it: their level and text are the frame's.
    EXPECT_EQ(e.Parametres->GetNiveauSecurite(), 4);
    EXPECT_EQ(e.Parametres->GetTexteParametres(),
              cEntete.arg(4).arg(1).arg(0) + Ip(u"10.0.0.1"_qs, u"10.0.0.2"_qs, cInterdite) + u';');
    EXPECT_EQ(fiche.LabelTitreTexteNiveauSecurite->text(), u"Niveau élevé"_qs);
    // The array starts at 0 and the levels at 1, so index 3 is level 4, now in bold, and index 1
    // is level 2, no longer so.
    EXPECT_TRUE(fiche.TextesNiveaux[3]->font().bold());
    EXPECT_FALSE(fiche.TextesNiveaux[1]->font().bold());
}

TEST(ParametreSecuriteClientServeurFrame, FilterGroupsOffDisableTheirListsKeepTheirContentAndWriteZero) {
    const QString net =
        Ip(u"10.1.0.1"_qs, u"10.1.0.5"_qs, u"ParametreSecuriteClientServeur_AdresseServeurHttp"_qs);
    // A filter is stored as an entry without addresses. This one, from AdresseServeurHttp with the
    // interdiction AdresseClient, is what ticks the NetPourClient box.
    const QString filtre = Ip({}, {}, u"ParametreSecuriteClientServeur_AdresseServeurHttp"_qs,
                              u"ParametreSecuriteClientServeur_AdresseClient"_qs);
    SecuriteEssai e(cEntete.arg(3).arg(1).arg(1) + net + filtre + u';');
    TFicheParametreSecuriteClientServeur fiche(nullptr, e.Parametres);
    EXPECT_TRUE(fiche.GroupBoxadresseorvelanenet->CBChecked());
    EXPECT_FALSE(fiche.GroupBoxAdresseServeur->CBChecked()) << "the hidden group stays unticked";
    EXPECT_TRUE(fiche.CheckBoxes[size_t(TypeFiltreSecurite::NetPourClient)]->isEnabled());

    // Unticking the group changes only FiltrageDesApplications from 1 to 0. The range, the ticked
    // box and both entries stay, so nothing has to be typed again when the group is ticked once
    // more.
    fiche.GroupBoxadresseorvelanenet->SetCBChecked(false);
    for (TKXSkinCheckBox* c : fiche.CheckBoxes) EXPECT_FALSE(c->isEnabled());
    for (auto l : {TypeListeSecurite::Net, TypeListeSecurite::ServiceWeb, TypeListeSecurite::Serveur})
        EXPECT_FALSE(fiche.Listes[size_t(l)]->Enabled());
    // The privileged list does not belong to the filter groups, so it stays enabled.
    EXPECT_TRUE(fiche.Listes[size_t(TypeListeSecurite::Privilegiees)]->Enabled());
    EXPECT_TRUE(fiche.CheckBoxes[size_t(TypeFiltreSecurite::NetPourClient)]->Checked());
    EXPECT_EQ(fiche.Modele().LignesListe(TypeListeSecurite::Net).size(), 1u);
    EXPECT_EQ(e.Parametres->GetTexteParametres(), cEntete.arg(3).arg(1).arg(0) + net + filtre + u';');
    // Equal components, so a grey: the list is drawn as inactive although it still holds its row.
    EXPECT_EQ(fiche.Modele().CouleurListe(TypeListeSecurite::Net), 0x808080u);
}

TEST(ParametreSecuriteClientServeurFrame, ARangeIsTypedInTwoCellsAndAnInvalidAddressIsRefused) {
    test::MessagesSimplesTemoin messages;
    SecuriteEssai e(cEntete.arg(3).arg(1).arg(0) + u';');
    TFicheParametreSecuriteClientServeur fiche(nullptr, e.Parametres);
    const auto privilegiees = TypeListeSecurite::Privilegiees;

    // The first address is only kept waiting and writes nothing. A wrong second address drops it,
    // so each pass has to start again from column 0.
    for (const QString& faute : {u"10.0.0.300"_qs, u"abc"_qs}) {
        SCOPED_TRACE(faute.toStdString());
        EXPECT_TRUE(fiche.SaisirAdresse(privilegiees, 0, u"10.0.0.1"_qs).isEmpty());
        EXPECT_EQ(fiche.SaisirAdresse(privilegiees, 1, faute), u"Adresse invalide"_qs);
        EXPECT_TRUE(fiche.Modele().AdresseEnAttente().isEmpty());
    }
    // A wrong first address is refused at once, without waiting for the second. With the two
    // refusals of the loop, that makes the three messages expected below, and still no write.
    EXPECT_EQ(fiche.SaisirAdresse(privilegiees, 0, u"10.0.0.300"_qs), u"Adresse invalide"_qs);
    EXPECT_EQ(messages->Messages,
              (QStringList{u"Adresse invalide"_qs, u"Adresse invalide"_qs, u"Adresse invalide"_qs}));
    EXPECT_EQ(e.Parametres->Ecritures, 0);

    EXPECT_TRUE(fiche.SaisirAdresse(privilegiees, 0, u"10.0.0.1"_qs).isEmpty());
    EXPECT_TRUE(fiche.SaisirAdresse(privilegiees, 1, u"10.0.0.40"_qs).isEmpty());
    // Two cells typed, one write: the settings get the text only when the range is complete.
    EXPECT_EQ(e.Parametres->Ecritures, 1);
    EXPECT_TRUE(
        e.Parametres->GetTexteParametres().contains(Ip(u"10.0.0.1"_qs, u"10.0.0.40"_qs, cPrivilegiee)));
    // One range gives three rows because the fixed rows are counted too. The next test expects
    // FixedRows() + 1 for the same list, which makes two fixed rows.
    EXPECT_EQ(fiche.Listes[size_t(privilegiees)]->Liste()->RowCount(), 3);

    // Deleting the row writes the text without it.
    fiche.Modele().SupprimerLigne(privilegiees, 0);
    EXPECT_EQ(e.Parametres->GetTexteParametres(), cEntete.arg(3).arg(1).arg(0) + u';');
}

TEST(ParametreSecuriteClientServeurFrame, ARangeTypedInTheGridShowsAtOnceInAListOfSeveralRows) {
    test::MessagesSimplesTemoin messages;
    SecuriteEssai e(cEntete.arg(3).arg(1).arg(0) + u';');
    TFicheParametreSecuriteClientServeur fiche(nullptr, e.Parametres);
    // The frame needs a real size and must be shown, since the click position and the viewport
    // heights checked below both come from its layout.
    fiche.resize(900, 520);
    fiche.show();
    TTarquoStringList& grille = *fiche.Listes[size_t(TypeListeSecurite::Privilegiees)]->Liste();
    {
        // One answer for each in-place edit, used in order: the first address, then the last.
        std::deque<test::ReponsesAuxSaisiesEnPlace::TReponseSaisie> reponses;
        // The text is captured by value, because the answers run during the click, after this loop
        // and its list are gone.
        for (const QString& texte : {u"10.0.0.1"_qs, u"10.0.0.20"_qs})
            reponses.push_back([texte](QLineEdit& AEdit) {
                AEdit.setText(texte);
                // The key press goes straight to the edit, so the answer does not depend on which
                // window has the focus.
                QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(&AEdit, &entree);
            });
        // Must exist before the click, which opens the first edit; the second opens in its turn
        // once the first address is accepted, without another click.
        test::ReponsesAuxSaisiesEnPlace saisies(std::move(reponses));
        // Cell rectangles are relative to the viewport, so the click is sent there and not to the
        // grid itself.
        QTest::mouseClick(grille.viewport(), Qt::LeftButton, {},
                          grille.RectCellule(0, grille.LigneCreation()).center());
    }
    EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u'\n').toStdString();
    EXPECT_TRUE(
        e.Parametres->GetTexteParametres().contains(Ip(u"10.0.0.1"_qs, u"10.0.0.20"_qs, cPrivilegiee)));
    EXPECT_EQ(grille.RowCount(), grille.FixedRows() + 1) << "shown without leaving the tab";
    // The lists ranges are typed in show their titles, their new row and two ranges.
    for (const auto liste : {TypeListeSecurite::Controlees, TypeListeSecurite::Privilegiees}) {
        TTarquoStringList& l = *fiche.Listes[size_t(liste)]->Liste();
        // Two fixed rows, the titles and the new row, plus two ranges: at least four row heights
        // must be visible without scrolling.
        EXPECT_GE(l.viewport()->height(), l.DefaultRowHeight() * (2 + 2)) << int(liste);
    }
}

TEST(ParametreSecuriteClientServeurFrame, TheControlledListShowsKind4ByInterdictionAndKind2ByAuthorisation) {
    const QString ranges =
        Ip(u"10.0.0.2"_qs, u"10.0.0.3"_qs, cControlee) + Ip(u"10.0.0.4"_qs, u"10.0.0.5"_qs, cInterdite);
    SecuriteEssai e(cEntete.arg(3).arg(0).arg(0) + ranges + u';');
    TFicheParametreSecuriteClientServeur fiche(nullptr, e.Parametres);
    // A function and not a stored result, so that the rows are read again after the mode has
    // changed.
    const auto lignes = [&] { return fiche.Modele().LignesListe(TypeListeSecurite::Controlees); };
    ASSERT_EQ(lignes().size(), 1u);
    EXPECT_EQ(lignes()[0].first, u"10.0.0.2"_qs);
    EXPECT_EQ(fiche.Modele().CouleurListe(TypeListeSecurite::Controlees), 0x008000u);
    fiche.RadioButtonadresseinterdiction->SetChecked(true);
    ASSERT_EQ(lignes().size(), 1u);
    EXPECT_EQ(lignes()[0].first, u"10.0.0.4"_qs);
    EXPECT_EQ(fiche.Modele().CouleurListe(TypeListeSecurite::Controlees), 0x0000FFu);
    // Only the flag goes from 0 to 1. The range no longer shown stays in the text, in its place,
    // so switching modes loses nothing.
    EXPECT_EQ(e.Parametres->GetTexteParametres(), cEntete.arg(3).arg(1).arg(0) + ranges + u';');
}

TEST(ParametreSecuriteClientServeurFrame, EachLevelHasItsTitleAndThreeLines) {
    const struct {
        int Niveau;
        const char16_t *Titre, *Identifiants, *Tentatives;
    } cas[] = {
        {1, u"Désactivé", u"- Aucune protection des identifiants et mots de passe",
         u"- Aucune protection contre les tentatives de saturation du serveur (dénis de service)"},
        {2, u"Niveau faible",
         u"- Protection des identifiants et mots de passe des utilisateurs (1 minute de blocage après 5 "
         u"essais)",
         u"- Limitation du nombre de tentatives de connexion UDP par seconde (200)"},
        {3, u"Niveau moyen",
         u"- Protection des identifiants et mots de passe des utilisateurs (1 minute de blocage après 3 "
         u"essais)",
         u"- Limitation du nombre de tentatives de connexion UDP par seconde (100)"},
        {4, u"Niveau élevé",
         u"- Protection des identifiants et mots de passe des utilisateurs (5 minutes de blocage après 3 "
         u"essais)",
         u"- Limitation du nombre de tentatives de connexion UDP par seconde (50)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Niveau);
        const TDescriptionNiveauSecurite d = DescriptionNiveauSecurite(c.Niveau);
        EXPECT_EQ(d.Titre, QString::fromUtf16(c.Titre));
        EXPECT_EQ(d.Identifiants, QString::fromUtf16(c.Identifiants));
        EXPECT_EQ(d.Tentatives, QString::fromUtf16(c.Tentatives));
        EXPECT_EQ(d.TitreRouge, c.Niveau == 1);
        // Three outcomes for four levels: level 1 logs nothing, level 4 logs every 10 minutes, and
        // levels 2 and 3 share the 30 minutes.
        EXPECT_TRUE(d.Saturation.contains(c.Niveau == 1   ? u"Aucune journalisation"_qs
                                          : c.Niveau == 4 ? u"toutes les 10 minutes"_qs
                                                          : u"toutes les 30 minutes"_qs));
    }
}

TEST(PanneauControleSecuriteClientServeur, TheReminderAndHeadingFollowTheLevelReadAtCreation) {
    const struct {
        int Niveau;
        const char16_t *Rappel, *Titre;
    } cas[] = {
        {1, u"Rappel du niveau de sécurité : Désactivé", u"Dernières connexions (60 dernières minutes)"},
        {2, u"Rappel du niveau de sécurité : Faible (seuil de 200 connexions/seconde)",
         u"Dernières connexions (30 dernières minutes)"},
        {3, u"Rappel du niveau de sécurité : Moyen (seuil de 100 connexions/seconde)",
         u"Dernières connexions (30 dernières minutes)"},
        {4, u"Rappel du niveau de sécurité : Elevé (seuil de 50 connexions/seconde)",
         u"Dernières connexions (10 dernières minutes)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Niveau);
        // The level has to be in the settings before the model is made, because the model reads it
        // at creation. Each pass therefore builds new settings and a new model.
        SecuriteEssai e(cEntete.arg(c.Niveau).arg(1).arg(0) + u';');
        TModelePanneauControleSecuriteClientServeur m(e.Parametres);
        EXPECT_EQ(m.Rappel(), QString::fromUtf16(c.Rappel));
        EXPECT_EQ(m.TitreConnectes(), QString::fromUtf16(c.Titre));
    }
}

TEST(PanneauControleSecuriteClientServeur, TheReportIsReadIntoRowsSortedByTheChosenColumn) {
    TModelePanneauControleSecuriteClientServeur m(nullptr);
    // Sections are a name and a content separated by question marks. A machine takes six fields:
    // state, address, machine name, time, number of suspensions, and a last number not checked
    // here. The three machines are given out of time order, and the third has an unreadable
    // address.
    m.LireRapport(
        u"IPPosteConnecte?No Black-Liste;10.0.0.9;;10:00:05;0;12;En Black-Liste;10.0.0.2;PC1;10:00:07;3;400;"
        u"No Black-Liste;pas une adresse;PC2;09:59:00;1;0;?PosteConnecteIdentifie??"
        u"DateHeureSaturation?20/12/2026 10:01:00;19/12/2026 23:00:30;?"_qs);
    // The machine with the invalid address is kept as a row, not dropped, so the count stays at
    // three.
    ASSERT_EQ(m.Connectes().size(), 3u);
    // By time: the invalid address (four zeros) came first.
    EXPECT_EQ(TModelePanneauControleSecuriteClientServeur::TexteAdresse(m.Connectes()[0]),
              u"0.0.0.0 - PC2"_qs);
    // Second by time, at 10:00:05. Its machine name is empty, so the address stands alone, without
    // the dash seen for PC2.
    EXPECT_EQ(TModelePanneauControleSecuriteClientServeur::TexteAdresse(m.Connectes()[1]), u"10.0.0.9"_qs);
    m.TrierParColonne(u"ColPosteconnecteIP"_qs);
    EXPECT_EQ(m.Connectes()[1].IdentifiantMachine, u"PC1"_qs);
    // Blacklisted machines come first. PC1 is the only one, with its 3 suspensions.
    m.TrierParColonne(u"ColPosteconnecteEtat"_qs);
    EXPECT_TRUE(m.Connectes()[0].EnBlackListe);
    EXPECT_EQ(m.Connectes()[0].NombreSuspension, 3u);
    // The counts are 3, 1 and 0, so 1 is in the middle whichever way the sort runs: this checks
    // the column, not the direction.
    m.TrierParColonne(u"ColPosteconnecteNbSusp"_qs);
    EXPECT_EQ(m.Connectes()[1].NombreSuspension, 1u);
    // An unknown column name falls back to sorting by time instead of keeping the previous sort.
    m.TrierParColonne(u"ColInconnue"_qs);
    EXPECT_EQ(m.Tri(), TypeTriPosteConnecte::Heure);
    ASSERT_EQ(m.Saturations().size(), 2u);
    // The report gives the 20th before the 19th, so finding the 19th first shows that these dates
    // are sorted as well. In this format nn stands for minutes, since mm is the month.
    EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn:ss", m.Saturations()[0].DateHeureSaturation),
              u"19/12/2026 23:00:30"_qs);
}

TEST(ParametreSecuriteClientServeurFrame, TheFrameAtLevel3AndItsPanelAreDrawn) {
    SecuriteEssai e(cEntete.arg(3).arg(1).arg(1) + Ip(u"10.0.0.1"_qs, u"10.0.0.20"_qs, cPrivilegiee) +
                    Ip(u"192.168.0.7"_qs, u"192.168.0.9"_qs, cInterdite) + u';');
    // The images are written beside the test program, so the place does not depend on the
    // directory it is started from. The folder is created first because saving an image does not
    // create it.
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    TFicheParametreSecuriteClientServeur fiche(nullptr, e.Parametres);
    fiche.resize(900, 520);
    fiche.show();
    EXPECT_EQ(fiche.LabelTitreTexteNiveauSecurite->text(), u"Niveau moyen"_qs);
    TFichePanneauControleSecuriteClientServeur panneau(nullptr, e.Parametres);
    panneau.resize(900, 400);
    panneau.show();
    panneau.Modele().LireRapport(
        u"IPPosteConnecte?No Black-Liste;127.0.0.1;POSTE-A;10:00:05;0;12;En "
        u"Black-Liste;192.168.0.7;;10:00:07;2;400;"
        u"?PosteConnecteIdentifie??DateHeureSaturation?20/12/2026 09:41:00;?"_qs);
    // Reading the report fills only the model; Afficher comes after it so that the panel is drawn
    // with the new rows.
    panneau.Afficher();
    EXPECT_EQ(panneau.LabelRappelNiveau->text(),
              u"Rappel du niveau de sécurité : Moyen (seuil de 100 connexions/seconde)"_qs);
    // Trimmed because only the wording matters here, not the spaces the caption may have around
    // it.
    EXPECT_EQ(panneau.GroupBoxConnectes->Caption().trimmed(),
              u"Dernières connexions (30 dernières minutes)"_qs);
    for (auto [w, nom] : {std::pair<QWidget*, QString>{&fiche, u"SecuriteNiveau3.png"_qs},
                          std::pair<QWidget*, QString>{&panneau, u"SecuritePanneauNiveau3.png"_qs}}) {
        const QImage image = w->grab().toImage();
        QSet<QRgb> couleurs;
        // One pixel in three each way, about a ninth of the image, is enough to tell a drawn
        // screen from a blank one. More than four colours are required, since a bare background
        // with a border would have fewer.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) couleurs.insert(image.pixel(x, y));
        EXPECT_GT(couleurs.size(), 4);
        EXPECT_TRUE(image.save(dossier + nom));
    }
}
