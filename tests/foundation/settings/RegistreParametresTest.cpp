/*
 * Checks how settings, remembered bases and window placements are kept in a registry held in a
 * folder, and the two classes that read and write it directly. The fixture points the registry at
 * a temporary folder before each test. InitialiserRegistre then sets the versioned root under
 * which the session and window functions work; until that call they store and restore nothing.
 * Valeur and direct Registry calls look past the tested code, to see what is really stored and
 * under which root. Two small classes stand for a window and for the screens, so that placements
 * are checked as plain numbers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "foundation/settings/RegistreParametres.h"
#include "platform/Registry.h"

using namespace orv;
using platform::Registry;
using platform::RegistryRoot;

namespace {

constexpr RegistryRoot M = RegistryRoot::LocalMachine;
constexpr RegistryRoot U = RegistryRoot::CurrentUser;

class RegistreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a valid folder the path below would become "/config". A fatal failure here also
        // keeps gtest from running the test body.
        ASSERT_TRUE(dir.isValid());
        Registry::SetFolder(dir.path() + "/config");
    }
    void TearDown() override {
        // The settings object is released while the registry still points at the test's folder;
        // only then is the folder setting put back to empty.
        LibererRegistre();
        Registry::SetFolder({});
    }
    // The root already ends with a backslash. It is empty before InitialiserRegistre, so the key
    // is meaningful only after that call.
    static QString Session() { return RacineRegistre() + "Session"; }
    // The marker keeps a value that was never written apart from one stored as an empty string.
    static QString Valeur(RegistryRoot r, const QString& cle, const QString& nom) {
        QString v;
        return Registry::ReadString(r, cle, nom, v) == platform::REG_OK ? v : QStringLiteral("<absent>");
    }
    QTemporaryDir dir;
};

using ObjRegistre = RegistreFixture;
using ModuleRegistre = RegistreFixture;
using VCLRegis = RegistreFixture;

// A window as the view would show it.
class FenetreEssai : public TFenetrePlacable {
public:
    QString NomClasse() const override { return "TFormEssai"; }
    bool LirePlacement(TPlacementFenetre& p) const override {
        if (!PlacementDisponible) return false;
        p = Placement;
        return true;
    }
    // Records the placement without touching Rect, so a test can tell a restored placement from a
    // move made by Deplacer.
    bool AppliquerPlacement(const TPlacementFenetre& p) override {
        Placement = p;
        ++Applications;
        return true;
    }
    TRectangle Rectangle() const override { return Rect; }
    void Deplacer(int x, int y) override {
        // The new corners are worked out from the old size before Rect is assigned, so the window
        // moves without being resized.
        Rect = {x, y, x + Rect.Width(), y + Rect.Height()};
        ++Deplacements;
    }
    TFenetrePlacable* Proprietaire() const override { return Owner; }

    bool PlacementDisponible = true;
    TPlacementFenetre Placement;
    TRectangle Rect{0, 0, 200, 100};
    TFenetrePlacable* Owner = nullptr;
    int Applications = 0;
    int Deplacements = 0;
};

class EcranEssai : public TEnvironnementFenetres {
public:
    // The second screen lies to the left of the main one, so valid positions may be negative. The
    // width and height below are those of the main screen alone.
    TRectangle Bureau() const override { return {-1920, 0, 1920, 1080}; }  // two screens
    int LargeurEcran() const override { return 1920; }
    int HauteurEcran() const override { return 1080; }
    TFenetrePlacable* FenetrePrincipale() const override { return Principale; }
    TFenetrePlacable* Principale = nullptr;
};

}  // namespace

TEST_F(ObjRegistre, ValuesReadBackAndFailuresAreRecordedWithoutRaising) {
    objregistre::TRegistre r;
    EXPECT_FALSE(r.WasError());
    EXPECT_TRUE(r.ErrorMessage().isEmpty());

    EXPECT_EQ(r.LireClef(R"(Software\A)", "Nom"), QString());
    EXPECT_TRUE(r.WasError());
    EXPECT_EQ(r.ErrorMessage(), R"(OpenKey failed for path "Software\A")");

    // This write succeeds and wipes the error left by the failed read: the error state describes
    // the latest call, not the whole life of the object.
    r.EcrireClef(R"(Software\A)", "Nom", "machine");
    r.EcrireUserClef(R"(Software\A)", "Nom", "utilisateur");
    EXPECT_FALSE(r.WasError());
    // Machine and user values share path and name but live under separate roots, so neither
    // overwrites the other.
    EXPECT_EQ(r.LireClef(R"(Software\A)", "Nom"), "machine");
    EXPECT_EQ(r.LireUserClef(R"(Software\A)", "Nom"), "utilisateur");

    EXPECT_EQ(r.LireClef(R"(Software\A)", "Autre"), QString());
    EXPECT_EQ(r.ErrorMessage(), R"(Key "Autre" not found in path "Software\A")");
    r.LireClef(R"(Software\A)", "Nom");
    EXPECT_FALSE(r.WasError());
    EXPECT_TRUE(r.ErrorMessage().isEmpty());
}

TEST_F(ObjRegistre, AValueTooLongToBeReadBackIsRefused) {
    objregistre::TRegistre r;
    const QString plein(8191, u'x');  // 16 382 bytes: the most a read takes
    r.EcrireClef("K", "Plein", plein);
    EXPECT_FALSE(r.WasError());
    EXPECT_EQ(r.LireClef("K", "Plein"), plein);

    // One character more makes 16384 bytes. The write is refused as a whole, with nothing stored,
    // so a value that could not be read back never gets in.
    r.EcrireClef("K", "Trop", plein + u'x');
    EXPECT_TRUE(r.WasError());
    EXPECT_EQ(r.ErrorMessage(), R"(RegSetValueEx failed for path "K" key "Trop")");
    EXPECT_EQ(Valeur(M, "K", "Trop"), "<absent>");

    r.EcrireClef(QString(16384, u'k'), "N", "v");
    EXPECT_TRUE(r.ErrorMessage().startsWith("CreateKey failed for path"));
}

TEST_F(ModuleRegistre, InitialisationSetsTheRootAndHalfTheMaximumOfBases) {
    EXPECT_EQ(RacineRegistre(), QString());
    // A version with one number counts its second as 0, hence 7.0 in the root. Half of the maximum
    // of 10 gives 5, which is also written to the session key.
    InitialiserRegistre(TypeVersion({7}, "Serveur"), 10);
    EXPECT_EQ(RacineRegistre(), R"(Software\Kestrany\Serveur\7.0\)");
    EXPECT_EQ(NombreBasesMemorisees, 5);
    EXPECT_EQ(Valeur(M, Session(), "NombreBasesMemorisees"), "5");

    Registry::WriteString(M, Session(), "NombreBasesMemorisees", "12");
    LibererRegistre();
    // The root takes the first two numbers only, so 7.2.9 works under 7.2. The 12 written above
    // stays under the 7.0 key and plays no part here.
    InitialiserRegistre(TypeVersion({7, 2, 9}, "Serveur"), 10);
    EXPECT_EQ(RacineRegistre(), R"(Software\Kestrany\Serveur\7.2\)");
    // A stored number takes the place of half the maximum. Text that is not a number raises, and
    // does not fall back to the default.
    Registry::WriteString(M, Session(), "NombreBasesMemorisees", "3");
    LireNombreBasesMemorisees(10);
    EXPECT_EQ(NombreBasesMemorisees, 3);

    Registry::WriteString(M, Session(), "NombreBasesMemorisees", "trois");
    EXPECT_THROW(LireNombreBasesMemorisees(10), EConvertError);
}

TEST_F(ModuleRegistre, SessionValuesAreWrittenForTheMachineAndReadFromTheUserWhenAbsent) {
    EcrireValeurSession("Format", "avant");  // no settings object yet: nothing
    EXPECT_EQ(LireValeurSession("Format"), QString());
    InitialiserRegistre(TypeVersion({1, 0}, "Serveur"), 10);
    EXPECT_EQ(Valeur(M, Session(), "Format"), "<absent>");

    EcrireValeurSession("Format", "CSV");
    EXPECT_EQ(Valeur(M, Session(), "Format"), "CSV");
    EXPECT_EQ(Valeur(U, Session(), "Format"), "<absent>");
    // Stored for the user alone, so reading has to go on to the user root once the machine has no
    // such value.
    Registry::WriteString(U, Session(), "Maj", "oui");
    EXPECT_EQ(LireValeurSession("Format"), "CSV");
    EXPECT_EQ(LireValeurSession("Maj"), "oui");
    EXPECT_EQ(LireValeurSession("Absente"), QString());
}

TEST_F(ModuleRegistre, RememberedBasesFormAMostRecentlyUsedListOfTwenty) {
    InitialiserRegistre(TypeVersion({1, 0}, "Serveur"), 10);
    // Reads positions from 1 and stops at the first empty one. It goes one beyond the maximum, so
    // that an entry left at position 21 would show in the count.
    auto liste = [] {
        QStringList l;
        for (int i = 1; i <= NbMaxBasesMemorisees + 1; ++i) {
            const QString b = LireBaseMemorisee(i);
            if (b.isEmpty()) break;
            l << b;
        }
        return l;
    };
    MemoriserBase("/b/A.pla");
    EXPECT_EQ(liste(), QStringList({"/b/A.pla"}));
    QStringList noms;
    Registry::ValueNames(M, Session(), noms);
    // No empty values may be written for the positions that are still free.
    EXPECT_EQ(noms.filter(QRegularExpression("^Base ")), QStringList({"Base 1"}));

    for (const char* b : {"/b/B.pla", "/b/C.pla", "/b/D.pla"}) MemoriserBase(b);
    EXPECT_EQ(liste(), QStringList({"/b/D.pla", "/b/C.pla", "/b/B.pla", "/b/A.pla"}));
    // The entries ahead of it, D and C, each move down one place; A, which came after it, keeps
    // position 4.
    MemoriserBase("/b/B.pla");  // position 3 moves to the head
    EXPECT_EQ(liste(), QStringList({"/b/B.pla", "/b/D.pla", "/b/C.pla", "/b/A.pla"}));
    // Paths are compared without regard to case, and the new spelling is the one that stays.
    MemoriserBase("/B/d.PLA");  // same path in another case replaces position 2
    EXPECT_EQ(liste(), QStringList({"/B/d.PLA", "/b/B.pla", "/b/C.pla", "/b/A.pla"}));

    // Fills the list from /n/19.pla at position 1 to /n/0.pla at position 20. The new head then
    // pushes /n/0.pla out, which leaves /n/1.pla last. The remembered number, 5 here, does not
    // shorten the list.
    for (int i = 1; i <= 20; ++i)
        EcrireValeurSession(QStringLiteral("Base %1").arg(i), QStringLiteral("/n/%1.pla").arg(20 - i));
    const QStringList pleine = liste();
    ASSERT_EQ(pleine.size(), 20);
    EXPECT_EQ(pleine.first(), "/n/19.pla");
    EXPECT_EQ(pleine.last(), "/n/0.pla");
    MemoriserBase("/n/nouvelle.pla");
    EXPECT_EQ(liste().size(), 20);
    EXPECT_EQ(liste().last(), "/n/1.pla");
}

TEST_F(ModuleRegistre, TheLastBaseFolderGivesAFileMaskWhenTheBaseIsGone) {
    InitialiserRegistre(TypeVersion({1, 0}, "Serveur"), 10);
    EXPECT_EQ(MasqueFichierDossierDerniereBase("pla", "Bases/", false),
              "*.pla");  // program folder has no Bases/
    EXPECT_EQ(MasqueFichierDossierDerniereBase("pla", "", false), DossierApplication() + "*.pla");
    // With true no mask is built: the answer is the path of the base or an empty string.
    EXPECT_EQ(MasqueFichierDossierDerniereBase("pla", "", true), QString());

    const QString base = dir.path() + "/Plan.pla";
    // Opening for writing creates an empty file, and its presence is all that the next checks
    // need.
    QFile(base).open(QIODevice::WriteOnly);
    MemoriserBase(base);
    EXPECT_EQ(MasqueFichierDossierDerniereBase(".PLA", "", true), base);   // same extension: the path itself
    EXPECT_EQ(MasqueFichierDossierDerniereBase(".xml", "", false), base);  // file exists

    // This file does not exist. The same extension still gives its path, while another extension
    // gives a mask in its folder.
    MemoriserBase(dir.path() + "/Partie.pla");
    EXPECT_EQ(MasqueFichierDossierDerniereBase(".pla", "", false), dir.path() + "/Partie.pla");
    EXPECT_EQ(MasqueFichierDossierDerniereBase("xml", "", false), dir.path() + "/*.xml");
    EXPECT_EQ(MasqueFichierDossierDerniereBase("xml", "", true), QString());
    // The folder is missing too, so the mask is left without one.
    MemoriserBase("/nulle/part/Plan.pla");
    EXPECT_EQ(MasqueFichierDossierDerniereBase("xml", "", false), "*.xml");
}

TEST_F(ModuleRegistre, APlacementIsSavedAsFiveNumbersUnderTheWindowsKey) {
    FenetreEssai f;
    // The rectangle is left, top, right, bottom, but the text holds flag, top, left, bottom,
    // right: 20, 10, 220, 110 becomes "0;10;20;110;220". Reading relies on the same order.
    f.Placement = {false, {20, 10, 220, 110}};
    SauverPositionFenetre(f, {"Admin", "Listes"}, "_1");  // no settings object: nothing
    InitialiserRegistre(TypeVersion({1, 0}, "Serveur"), 10);
    // The names make sub-keys below Windows, and the suffix follows the class name, so several
    // windows of one class can be kept apart.
    SauverPositionFenetre(f, {"Admin", "Listes"}, "_1");
    EXPECT_EQ(Valeur(U, RacineRegistre() + R"(Windows\Admin\Listes)", "TFormEssai_1"), "0;10;20;110;220");
    f.Placement.Maximise = true;
    SauverPositionFenetre(f, {}, "");
    EXPECT_EQ(Valeur(U, RacineRegistre() + "Windows", "TFormEssai"), "1;10;20;110;220");
}

TEST_F(ModuleRegistre, ASavedPlacementAppliesOnlyWhenWellFormedAndOnTheDesktop) {
    EcranEssai ecran;
    // The former environment is put back at the end, since ecran is a local object and must not
    // stay registered after the test.
    TEnvironnementFenetres* avant = DefinirEnvironnementFenetres(&ecran);
    FenetreEssai rien;
    // Without a settings object the default position is not applied either, so the window does not
    // move.
    EXPECT_FALSE(RestaurerPositionFenetre(rien, poScreenCenter, {}, ""));  // no settings object
    EXPECT_EQ(rien.Deplacements, 0);

    InitialiserRegistre(TypeVersion({1, 0}, "Serveur"), 10);
    const QString cle = RacineRegistre() + "Windows";
    // The fields are flag, top, left, bottom, right. In the second row the right edge, 2000, lies
    // beyond the desktop's 1920, so the placement is refused unless the flag says maximised.
    const struct {
        const char* donnees;
        bool applique;
        bool maximise;
    } cas[] = {
        {"0;10;-100;110;100", true, false},    // across both screens, inside the desktop
        {"0;10;1800;110;2000", false, false},  // partly off the desktop
        {"1;10;1800;110;2000", true, true},    // maximised: accepted anyway
        {"2;10;20;110;220", true, true},       // any non-zero flag shows maximised
        {"0;10;20;110", false, false},        {"0;10;20;110;220;5", false, false},
        {"0;10;x;110;220", false, false},
    };
    for (const auto& c : cas) {
        Registry::WriteString(U, cle, "TFormEssai", c.donnees);
        FenetreEssai f;
        EXPECT_EQ(RestaurerPositionFenetre(f, poScreenCenter, {}, ""), c.applique) << c.donnees;
        EXPECT_EQ(f.Applications, c.applique ? 1 : 0) << c.donnees;
        // A refused placement falls back to the position asked for, here the screen centre, which
        // makes exactly one move.
        EXPECT_EQ(f.Deplacements, c.applique ? 0 : 1) << c.donnees;
        if (c.applique) {
            EXPECT_EQ(f.Placement.Maximise, c.maximise) << c.donnees;
        }
    }
    FenetreEssai f;
    Registry::WriteString(U, cle, "TFormEssai", "0;10;20;110;220");
    ASSERT_TRUE(RestaurerPositionFenetre(f, poDesigned, {}, ""));
    EXPECT_EQ(f.Placement.Normal, (TRectangle{20, 10, 220, 110}));
    DefinirEnvironnementFenetres(avant);
}

TEST_F(ModuleRegistre, WithoutASavedPlacementTheDefaultPositionPlacesTheWindow) {
    EcranEssai ecran;
    TEnvironnementFenetres* avant = DefinirEnvironnementFenetres(&ecran);
    InitialiserRegistre(TypeVersion({1, 0}, "Serveur"), 10);
    FenetreEssai principale;
    principale.Rect = {100, 50, 700, 450};
    FenetreEssai proprietaire;
    proprietaire.Rect = {-1900, 10, -1500, 210};
    // The window is 200 by 100. Screen centre: (1920 - 200) / 2 = 860 and (1080 - 100) / 2 = 490.
    // Main form centre: 100 + (600 - 200) / 2 = 300 and 50 + (400 - 100) / 2 = 200. Owner centre:
    // -1900 + (400 - 200) / 2 = -1800 and 10 + (200 - 100) / 2 = 60. Without a main form, the
    // screen centre is used.
    const struct {
        const char* nom;
        TPosition position;
        bool avecPrincipale;
        int x, y;
    } cas[] = {
        {"screen centre", poScreenCenter, false, 860, 490},
        {"desktop centre", poDesktopCenter, false, 1820, 490},
        {"main form centre", poMainFormCenter, true, 300, 200},
        {"main form missing", poMainFormCenter, false, 860, 490},
        {"owner centre", poOwnerFormCenter, false, -1800, 60},
        {"default", poDefault, false, 0, 0},
        {"default size only", poDefaultSizeOnly, false, 0, 0},
    };
    for (const auto& c : cas) {
        ecran.Principale = c.avecPrincipale ? &principale : nullptr;
        FenetreEssai f;
        f.Rect = {5, 5, 205, 105};
        f.Owner = &proprietaire;
        // The result says whether a saved placement was applied, so it is false even though the
        // window has been placed.
        EXPECT_FALSE(RestaurerPositionFenetre(f, c.position, {"Absent"}, ""));
        EXPECT_EQ(f.Rect, (TRectangle{c.x, c.y, c.x + 200, c.y + 100})) << c.nom;
    }
    FenetreEssai concue;
    concue.Rect = {5, 5, 205, 105};
    // poDesigned keeps the window where it was drawn, without even a move to the same place.
    RestaurerPositionFenetre(concue, poDesigned, {}, "");
    EXPECT_EQ(concue.Deplacements, 0);
    DefinirEnvironnementFenetres(avant);
}

TEST_F(VCLRegis, ValuesLiveUnderRacineInEitherRoot) {
    QObject proprietaire;
    auto* r = new vclregis::TRegistre(&proprietaire);  // freed with its owner
    r->SetRacine(R"(Software\Kestrany\Serveur)");
    EXPECT_EQ(r->LireChaineMachine("Hote", "defaut"), "defaut");
    EXPECT_EQ(r->ErrorMessage(),
              R"(Échec à l'ouverture de la clé de registre "Software\Kestrany\Serveur". Erreur #2)");

    r->EcrireChaineMachine("Hote", "serveur.local");
    r->EcrireEntierUtilisateur("Port", 8080);
    EXPECT_FALSE(r->WasError());
    EXPECT_EQ(r->LireChaineMachine("Hote", "d"), "serveur.local");
    EXPECT_EQ(r->LireEntierUtilisateur("Port", 1), 8080);
    // The port was written for the user only. The machine key exists by now, so the error speaks
    // of a missing value and no longer of a key that cannot be opened.
    EXPECT_EQ(r->LireEntierMachine("Port", 1), 1);
    EXPECT_EQ(r->ErrorMessage(), R"(Key "Port" not found in path "Software\Kestrany\Serveur")");
    EXPECT_EQ(r->LireChaineMachine("Absent", "d"), "d");
    // A missing string has another message than a missing integer, and its path includes the name
    // of the value.
    EXPECT_EQ(
        r->ErrorMessage(),
        R"(Impossible de lire la valeur chaîne de la clé "Software\Kestrany\Serveur\Absent". Erreur #2)");
}

TEST_F(VCLRegis, AStringOverTwoHundredFiftyFiveBytesIsNeitherReadNorWritten) {
    vclregis::TRegistre r;
    r.SetRacine("K");
    // Written directly to the registry, past the limit that the class sets on its own writes.
    // Characters take two bytes here: 128 make 256, one over the limit, while the 127 used below
    // make 254 and pass.
    Registry::WriteString(M, "K", "Long", QString(128, u'x'));  // 256 bytes
    EXPECT_EQ(r.LireChaineMachine("Long", "defaut"), "defaut");
    EXPECT_EQ(r.ErrorMessage(), R"(Impossible de lire la valeur chaîne de la clé "K\Long". Erreur #234)");

    r.EcrireChaineMachine("Juste", QString(127, u'y'));
    EXPECT_EQ(r.LireChaineMachine("Juste", ""), QString(127, u'y'));
    r.EcrireChaineMachine("Trop", QString(128, u'y'));
    EXPECT_EQ(r.ErrorMessage(), R"(RegSetValueEx failed for path "K" key "Trop")");
    EXPECT_EQ(Valeur(M, "K", "Trop"), "<absent>");
}

TEST_F(VCLRegis, CombinedOperationsUseBothRootsInOrder) {
    vclregis::TRegistre r;
    r.SetRacine(R"(Software\Kestrany\Serveur)");
    r.EcrireChaineMachine("Niveau", "machine");
    r.EcrireChaineUtilisateur("Niveau", "utilisateur");
    r.EcrireEntierMachine("Trace", 1);
    // The second root named has the last word: machine then user gives the user's value. The first
    // root's value remains when the second has none, as Trace shows.
    EXPECT_EQ(r.LireChaine("Niveau", "d", OLC_MachineUser), "utilisateur");
    EXPECT_EQ(r.LireChaine("Niveau", "d", OLC_UserMachine), "machine");
    // An order outside the enumeration reads neither root, so the default comes back.
    EXPECT_EQ(r.LireChaine("Niveau", "d", TypeOrdreLectureClefs(7)), "d");
    EXPECT_EQ(r.LireEntier("Trace", 0, OLC_MachineUser), 1);  // the user has none

    // Writing without naming a root stores the value under both.
    r.EcrireEntier("Commun", 3);
    EXPECT_EQ(r.LireEntierMachine("Commun", 0), 3);
    EXPECT_EQ(r.LireEntierUtilisateur("Commun", 0), 3);

    r.SetRacine(R"(Software\Kestrany\Serveur\Connexion)");
    r.EcrireChaine("Hote", "h");
    // DetruireClef takes a name below the current root, so Racine must go back to the parent
    // first. The key then disappears for machine and user alike, and the parent's own values stay.
    r.SetRacine(R"(Software\Kestrany\Serveur)");
    r.DetruireClef("Connexion");
    EXPECT_FALSE(Registry::KeyExists(M, R"(Software\Kestrany\Serveur\Connexion)"));
    EXPECT_FALSE(Registry::KeyExists(U, R"(Software\Kestrany\Serveur\Connexion)"));
    EXPECT_EQ(r.LireEntierMachine("Commun", 0), 3);
}
