/*
 * Tests the option sets, which tie global option records to named trees of values that can be
 * listed, edited, saved as XML and loaded again. Initialiser fills the trees from the variables,
 * editing changes the trees alone, and Valider copies them back; FromFile loads a file and updates
 * the variables itself. Loading depends on the rights on the file and its folder, on a yes to a
 * question, and for some options on developer mode. The records, the registered extensions and
 * developer mode are global, so the fixture restores them after each test. Small fakes stand in
 * for the question box and the value editor.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/application/ApplicationKestrany.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "foundation/settings/OptionsCommunProduits.h"
#include "foundation/settings/OptionsDebug.h"
#include "foundation/settings/OptionsTestParametrables.h"
#include "foundation/settings/OptionsWrapperLibrairies.h"

using namespace orv;
using namespace Qt::StringLiterals;

// Google Test calls this to print a QString in a failure message. It stays outside the anonymous
// namespace so that argument-dependent lookup finds it next to QString.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using TV = TProprietes::TypeValeurProp;

// Records the questions it is asked and answers a fixed button.
class TGestionQuestions : public TObjetInterfacable, public IGestionMessageSimple {
    ORV_INTERFACES(TObjetInterfacable, IGestionMessageSimple)
public:
    TGestionQuestions(QStringList* questions, int reponse)
        : TObjetInterfacable(true), m_questions(questions), m_reponse(reponse) {}
    int AfficherMessageSimple(bool, const QString& message, const QString& titre, int genre, int boutons,
                              QObject*, bool, bool) override {
        // One line per question, as title|message|kind|buttons. An empty title gives a line that
        // starts with "|", as in the save and load test.
        m_questions->append(u"%1|%2|%3|%4"_s.arg(titre, message).arg(genre).arg(boutons));
        return m_reponse;
    }
    void AfficherMessageSimpleTemporise(const QString&, const QString&, int, int, int, bool) override {}
    bool EstDisponible() override { return true; }

private:
    // Not owned: this is the fixture's list, so the object must not be asked anything once the
    // fixture is gone.
    QStringList* m_questions;
    int m_reponse;
};

// A value editor that answers what the test sets up.
class TEditeurValeur : public TObjetInterfacable, public IOptionSaisiesDiverses {
    ORV_INTERFACES(TObjetInterfacable, IOptionSaisiesDiverses)
public:
    TEditeurValeur() : TObjetInterfacable(true) {}
    bool SaisirValeur(TV& AValeur, const QString& ACaption, const TypeListeString& AListeEnum,
                      QObject*) override {
        // Counted even when the edit is refused, which lets a test prove that the editor was not
        // opened at all.
        ++appels;
        caption = ACaption;
        noms = AListeEnum.Items();
        // On a refusal the caller's value is left exactly as it came in.
        if (accepter) AValeur = nouvelle;
        return accepter;
    }
    int appels = 0;
    QString caption;
    TStringDynArray noms;
    bool accepter = true;
    TV nouvelle;
};

// Exposes the binding step, to bind twice without emptying the trees.
class TOptionsExposees : public TOptionsWrapperTest {
public:
    using TOptionsWrapperTest::BindOptions;
};

// One option holding a tree of the program's own.
class TOptionsArbre : public TOptionsWrapper {
public:
    TOptionsArbre() { FNomOptions = u"Arbre"_s; }
    // The first tree is the program's variable and the second its default value.
    TProprietes arbre, defaut;

protected:
    // The name given here becomes a path prefix: an entry "a" in the tree is listed as "arbre.a".
    void BindOptions(TypeModeLiaison AMode) override { Bind(u"arbre", arbre, defaut, u"un arbre"_s, AMode); }
};

// Finds an option's number by path, so tests do not depend on its rank. An unknown path records a
// failure without stopping the test, and the caller goes on with -1.
int NumeroDe(const TOptionsWrapper& o, const QString& path) {
    for (int i = 0; i < o.GetNbOptions(); ++i)
        if (o.GetStrIdentifiant(i) == path) return i;
    ADD_FAILURE() << "no option " << path.toStdString();
    return -1;
}

class OptionsWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        // Valider and FromFile write into these global records. The copies let TearDown put them
        // back, so values set by one test do not reach the next.
        libs = OptionsLibrairies;
        communs = OptionsCommunProduits;
        test = OptionsTestParametrables;
        debug = OptionsDebug;
    }
    void TearDown() override {
        // Drops the question handler while the list it points to still exists, since fixture
        // members are destroyed after TearDown.
        TSingletonDictionnaireExtensions::ViderExtensions();
        DefinirModeDeveloppeurOptions(false);
        OptionsLibrairies = libs;
        OptionsCommunProduits = communs;
        OptionsTestParametrables = test;
        OptionsDebug = debug;
    }
    // Registers a handler that gives the same answer to every question. A test that skips this
    // call has nobody to ask, and FromFile then reads nothing.
    void Repondre(int reponse) {
        TSingletonDictionnaireExtensions::AjouterExtension(
            IPileGestionMessageSimple::IID,
            static_cast<IPileGestionMessageSimple*>(
                Creer<TPileGestionMessageSimple>(Creer<TGestionQuestions>(&questions, reponse))));
    }
    template <class C>
    void Preparer(C& o, const QString& nom = {}) {
        // An empty name keeps the one the set gave itself. Two sets prepared with the same name
        // share one file.
        if (!nom.isEmpty()) o.SetNomOptions(nom);
        o.SetDossier(dossier.path());
    }
    // A failed ASSERT here leaves this helper only, not the test that called it. The file is
    // closed on return, so its content is complete before a set reads it.
    void EcrireFichier(const TOptionsWrapper& o, const QByteArray& contenu) {
        QFile f(o.FichierSauvegarde());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    QByteArray LireFichier(const TOptionsWrapper& o) {
        QFile f(o.FichierSauvegarde());
        // A file that cannot be opened gives an empty array, so the checks on its content fail
        // instead of stopping the run.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dossier;
    QStringList questions;
    TypeOptionsLibrairies libs;
    TypeOptionsCommunProduits communs;
    TypeTestOptionsParametrables test;
    TypeOptionsDebug debug;
};

}  // namespace

TEST_F(OptionsWrapper, LibrarySetFindsItsEighteenOptionsInPathOrder) {
    TOptionsWrapperLibrairies o;
    EXPECT_EQ(o.NomOptions(), u"Options Librairies"_s);
    o.Initialiser();
    ASSERT_EQ(o.GetNbOptions(), 18);
    QStringList paths;
    for (int i = 0; i < o.GetNbOptions(); ++i) paths.append(o.GetStrIdentifiant(i));
    // The order ignores case: "GestionTransfertFlux" falls between "debug" and "netbase", and
    // "xi.IgnoreCheckCurrent" between "xi.decalagenumeros" and "xi.verifindexes". A plain
    // comparison by character code would put the capitals first.
    EXPECT_EQ(paths, (QStringList{u"assertions.asm_int_3"_s, u"database.coutVerificateurs"_s, u"debug"_s,
                                  u"GestionTransfertFlux.CalculEmpreinteFluxComplet"_s,
                                  u"netbase.affichageTrace"_s, u"netbase.verificationpostlecture"_s,
                                  u"reseau.TaillePaquetsFlux"_s, u"reseau.TraceChargementBase"_s,
                                  u"resultatbase.profondeurpileappels"_s, u"resultatbase.tracer"_s,
                                  u"resultatbase.tracerpileappel"_s, u"serveurhttp.TracesThreadEcoute"_s,
                                  u"trace.actif"_s, u"xi.debugxi"_s, u"xi.decalagenumeros"_s,
                                  u"xi.IgnoreCheckCurrent"_s, u"xi.verifindexes"_s, u"xi.verifximodifie"_s}));
    // Option 0 is assertions.asm_int_3. An enumeration is shown by the name of its constant, not
    // by its number.
    EXPECT_EQ(o.GetStrValeur(0), u"cAssertStd"_s);
    EXPECT_EQ(o.GetStrType(0), u"TypeOptionAssert"_s);
    EXPECT_EQ(o.GetStrDescription(0), u"Point d'arrêt automatique sur assertion fausse"_s);
    const int ignore = NumeroDe(o, u"xi.IgnoreCheckCurrent"_s);
    EXPECT_EQ(o.GetStrValeur(ignore), u"TRUE"_s);
    EXPECT_EQ(o.GetStrDescription(ignore), u"ignore interdiction usage article \"courant\""_s);
    EXPECT_EQ(o.GetStrValeur(NumeroDe(o, u"debug"_s)), u"FALSE"_s);
    EXPECT_EQ(o.GetStrValeur(NumeroDe(o, u"resultatbase.profondeurpileappels"_s)), u"-1"_s);
    EXPECT_EQ(o.GetStrType(NumeroDe(o, u"reseau.TaillePaquetsFlux"_s)), u"Cardinal"_s);
    for (int i = 0; i < o.GetNbOptions(); ++i) EXPECT_TRUE(o.GetEstValeurParDefaut(i)) << i;
    Preparer(o);
    EXPECT_EQ(o.FichierSauvegarde(), QDir(dossier.path()).filePath(u"Options Librairies.xml"_s));
}

TEST_F(OptionsWrapper, CommonProductsSetBindsItsRecord) {
    TOptionsWrapperCommunProduits o;
    EXPECT_EQ(o.NomOptions(), u"Options CommunProduits"_s);
    o.Initialiser();
    EXPECT_EQ(o.GetNbOptions(), 26);
    EXPECT_EQ(o.GetStrValeur(NumeroDe(o, u"SMS.PortServeurTest"_s)), u"80"_s);
    EXPECT_EQ(o.GetStrType(NumeroDe(o, u"majautoserviceweb.urltest"_s)), u"STRING"_s);
    // An option without a description gives an empty text. The library set has an option with this
    // same path, so the two sets are independent.
    EXPECT_EQ(o.GetStrDescription(NumeroDe(o, u"serveurhttp.TracesThreadEcoute"_s)), QString());
}

TEST_F(OptionsWrapper, ValueTextsFollowTheKindOfEachOption) {
    TOptionsWrapperTest o;
    o.Initialiser();
    EXPECT_EQ(o.GetNbOptions(), 11);
    struct Cas {
        const char16_t* path;
        const char16_t* type;
        const char16_t* valeur;
    };
    // Each kind has its own text form. A set of numbers is shortened to ranges, so 1, 2, 3, 8, 9
    // reads "[1..3,8..9]", while a set over a named enumeration lists its names. The Extended
    // value uses a decimal comma.
    const Cas cas[] = {
        {u"NotreBool", u"Boolean", u"FALSE"},
        {u"NotreInt", u"Integer", u"3"},
        {u"MesOptions.MaChaine", u"STRING", u"Yep"},
        {u"MesOptions.MonEnum", u"TypeEnumPourTest", u"Deux"},
        {u"MesOptions.MesSemaines", u"Set", u"[1..52]"},
        {u"MesOptions.UnCardinal", u"Cardinal", u"1500"},
        {u"MesOptions.UnInt64", u"Int64", u"99999999999"},
        {u"MesOptions.UnExtended", u"Extended", u"3,14159265358979"},
        {u"TesOptions.TonSetOfType", u"set of TypeEnumPourTest", u"[Un, Quatre]"},
        {u"TesOptions.TonSetOfNonType", u"Set", u"[1..3,8..9]"},
        {u"TesOptions.UneDate", u"TDateTime", u"05/11/2001"},
    };
    for (const Cas& c : cas) {
        const int n = NumeroDe(o, QString::fromUtf16(c.path));
        EXPECT_EQ(o.GetStrType(n), QString::fromUtf16(c.type)) << QString::fromUtf16(c.path).toStdString();
        EXPECT_EQ(o.GetStrValeur(n), QString::fromUtf16(c.valeur))
            << QString::fromUtf16(c.path).toStdString();
    }
    EXPECT_EQ(o.GetStrDescription(NumeroDe(o, u"TesOptions.TonSetOfType"_s)), u"set of typé"_s);
    // Eleven options are numbered 0 to 10, so 11 is one past the end. It gives an empty path and
    // the text "0" instead of an exception.
    EXPECT_EQ(o.GetStrIdentifiant(11), QString());
    EXPECT_EQ(o.GetStrValeur(11), u"0"_s);
}

TEST_F(OptionsWrapper, EditingABooleanTogglesItAndTheVariableWaitsForValider) {
    TOptionsWrapperTest o;
    TEditeurValeur editeur;
    o.SetOptionSaisiesDiverses(&editeur);
    o.Initialiser();
    const int n = NumeroDe(o, u"NotreBool"_s);
    EXPECT_TRUE(o.EditerOptionNumero(n, nullptr));
    // A boolean has only one other value, so it is flipped without opening the editor.
    EXPECT_EQ(editeur.appels, 0);
    EXPECT_EQ(o.GetStrValeur(n), u"TRUE"_s);
    EXPECT_FALSE(o.GetEstValeurParDefaut(n));
    // The edit lives in the set's tree until Valider; the program's variable still holds the old
    // value.
    EXPECT_FALSE(OptionsTestParametrables.NotreBool);
    o.Valider();
    EXPECT_TRUE(OptionsTestParametrables.NotreBool);
    // Going back to the default is also a pending change, and the variable follows at the next
    // Valider.
    EXPECT_TRUE(o.AffecterValeurParDefautAOptionNumero(n));
    EXPECT_TRUE(o.GetEstValeurParDefaut(n));
    o.Valider();
    EXPECT_FALSE(OptionsTestParametrables.NotreBool);
}

TEST_F(OptionsWrapper, OtherKindsAreEditedThroughTheValueEditor) {
    TOptionsWrapperTest o;
    TEditeurValeur editeur;
    o.SetOptionSaisiesDiverses(&editeur);
    o.Initialiser();
    const int n = NumeroDe(o, u"MesOptions.MonEnum"_s);
    // Enumerations travel as their position counted from 0: Un is 0, so 4 is Cinq.
    editeur.nouvelle = TV(int32_t(4));
    EXPECT_TRUE(o.EditerOptionNumero(n, nullptr));
    EXPECT_EQ(editeur.caption, u"Modification de MesOptions.MonEnum (TypeEnumPourTest)"_s);
    // The editor receives the names in position order, which lets it turn a chosen name into the
    // number it must return.
    EXPECT_EQ(editeur.noms,
              (TStringDynArray{u"Un"_s, u"Deux"_s, u"Trois"_s, u"Quatre"_s, u"Cinq"_s, u"Six"_s, u"Sept"_s}));
    EXPECT_EQ(o.GetStrValeur(n), u"Cinq"_s);
    EXPECT_EQ(OptionsTestParametrables.MesOptions.MonEnum, TypeEnumPourTest::Deux);
    o.Valider();
    EXPECT_EQ(OptionsTestParametrables.MesOptions.MonEnum, TypeEnumPourTest::Cinq);

    const int chaine = NumeroDe(o, u"MesOptions.MaChaine"_s);
    editeur.accepter = false;  // refused: the value stays
    editeur.nouvelle = TV(u"Non"_s);
    EXPECT_TRUE(o.EditerOptionNumero(chaine, nullptr));
    EXPECT_EQ(o.GetStrValeur(chaine), u"Yep"_s);
    editeur.accepter = true;  // accepted but of another kind: not taken
    editeur.nouvelle = TV(int32_t(1));
    EXPECT_TRUE(o.EditerOptionNumero(chaine, nullptr));
    EXPECT_EQ(o.GetStrValeur(chaine), u"Yep"_s);
    // A refused value and one of the wrong kind both returned true above. False here tells that no
    // option has this number.
    EXPECT_FALSE(o.EditerOptionNumero(o.GetNbOptions(), nullptr));
}

TEST_F(OptionsWrapper, BindingTwiceWithoutEmptyingFailsOnTheDuplicate) {
    TOptionsExposees o;
    o.Initialiser();
    // The trees still hold the names bound by Initialiser, and adding the same names again raises
    // the error.
    EXPECT_THROW(o.BindOptions(mlInitWrapper), EStringListError);
    o.Initialiser();  // empties first
    EXPECT_EQ(o.GetNbOptions(), 11);
}

TEST_F(OptionsWrapper, SavedFileRestoresEveryKindOfVariable) {
    Repondre(MS_ReponseOui);
    TOptionsWrapperTest o;
    Preparer(o, u"Test"_s);
    // A reference to the global record, so the assignments below change the very variables the set
    // is bound to. Each one differs from its default, otherwise the comparison after loading would
    // prove nothing.
    auto& t = OptionsTestParametrables;
    t.NotreBool = true;
    t.NotreInt = -12;
    // XML parsers turn a raw CR LF into a single LF, and "<" and "&" are markup, so this text
    // survives only if the writer escapes it.
    t.MesOptions.MaChaine = u"ligne 1\r\nligne 2 <&>"_s;
    t.MesOptions.MonEnum = TypeEnumPourTest::Sept;
    t.MesOptions.MesSemaines = {};
    t.MesOptions.MesSemaines.Inclure(2);
    // Week 55 lies outside the default range 1..52, so the stored set is not limited to that
    // range.
    t.MesOptions.MesSemaines.Inclure(55);
    // Above 2147483647, the largest signed 32-bit number, so the value must be written and read as
    // unsigned.
    t.MesOptions.UnCardinal = 4000000000u;
    t.MesOptions.UnInt64 = -5;
    t.MesOptions.UnExtended = 0.1;
    t.TesOptions.TonSetOfType = TypeSetPourTest{TypeEnumPourTest::Sept};
    t.TesOptions.TonSetOfNonType = {};
    t.TesOptions.TonSetOfNonType.Inclure(31);
    t.TesOptions.UneDate = 45000.5;
    const TypeTestOptionsParametrables sauve = t;
    // Has to follow the assignments: it copies the variables into the trees, and ToFile writes the
    // trees.
    o.Initialiser();
    o.ToFile();
    const QByteArray xml = LireFichier(o);
    EXPECT_TRUE(xml.contains("<Options>")) << xml.constData();
    // True is stored as -1.
    EXPECT_TRUE(xml.contains("<Boolean nom=\"NotreBool\" val=\"-1\"/>")) << xml.constData();
    // An enumeration is stored as an Integer holding its position: Sept is the seventh name, hence
    // 6.
    EXPECT_TRUE(xml.contains("<Integer nom=\"MonEnum\" val=\"6\"/>")) << xml.constData();

    // Puts the defaults back, so whatever matches the saved copy below can only have come from the
    // file.
    t = TypeTestOptionsParametrables{};
    TOptionsWrapperTest lecteur;
    Preparer(lecteur, u"Test"_s);
    // Called without Initialiser before it or Valider after it: FromFile binds the options and
    // updates the variables by itself.
    lecteur.FromFile();
    EXPECT_EQ(t.NotreBool, sauve.NotreBool);
    EXPECT_EQ(t.NotreInt, sauve.NotreInt);
    EXPECT_EQ(t.MesOptions.MaChaine, sauve.MesOptions.MaChaine);
    EXPECT_EQ(t.MesOptions.MonEnum, sauve.MesOptions.MonEnum);
    EXPECT_EQ(t.MesOptions.MesSemaines, sauve.MesOptions.MesSemaines);
    EXPECT_EQ(t.MesOptions.UnCardinal, sauve.MesOptions.UnCardinal);
    EXPECT_EQ(t.MesOptions.UnInt64, sauve.MesOptions.UnInt64);
    EXPECT_EQ(double(t.MesOptions.UnExtended), double(sauve.MesOptions.UnExtended));
    EXPECT_EQ(t.TesOptions.TonSetOfType, sauve.TesOptions.TonSetOfType);
    EXPECT_EQ(t.TesOptions.TonSetOfNonType, sauve.TesOptions.TonSetOfNonType);
    EXPECT_EQ(t.TesOptions.UneDate, sauve.TesOptions.UneDate);
    // Saving and loading together ask a single question, the one about reading the file.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0],
              u"|Voulez-vous lire le fichier xml (TOptionsWrapperTest) d'options alors que le logiciel "
              u"a été compilé en mode release\r\net que le fichier xml ne contient pas forcément les "
              u"options de production ?|3|3"_s);
    EXPECT_TRUE(QFile::exists(o.FichierSauvegarde()));
    o.DeleteFile();
    EXPECT_FALSE(QFile::exists(o.FichierSauvegarde()));
    o.DeleteFile();  // absent: nothing to do
}

TEST_F(OptionsWrapper, FileIsReadOnlyWhenSomeoneAgrees) {
    TOptionsWrapperLibrairies o;
    Preparer(o);
    // Would set debug to true, so the option staying false shows that the file was not read.
    EcrireFichier(o, R"(<Options><Boolean nom="debug" val="-1"/></Options>)");
    o.FromFile();  // nobody to ask: not read
    EXPECT_FALSE(OptionsLibrairies.debug);
    EXPECT_TRUE(questions.isEmpty());
    Repondre(7);  // no
    o.FromFile();
    EXPECT_FALSE(OptionsLibrairies.debug);
    EXPECT_EQ(questions.size(), 1);
    // Refusing leaves the file in place, unlike a failed load, which deletes it.
    EXPECT_TRUE(QFile::exists(o.FichierSauvegarde()));
}

TEST_F(OptionsWrapper, FileThatOthersCanChangeIsNotRead) {
    Repondre(MS_ReponseOui);
    TOptionsWrapperLibrairies o;
    Preparer(o);
    EcrireFichier(o, R"(<Options><Boolean nom="debug" val="-1"/></Options>)");
    const QByteArray fichier = QFile::encodeName(o.FichierSauvegarde());
    const QByteArray rep = QFile::encodeName(dossier.path());
    struct Cas {
        const char* nom;
        mode_t modeFichier, modeDossier;
    };
    // Each case loosens the rights on only one of the two, file or folder, so either is enough to
    // stop the load.
    for (const Cas& c :
         {Cas{"file writable by all", 0666, 0700}, Cas{"folder writable by all", 0644, 0777}}) {
        ASSERT_EQ(::chmod(fichier.constData(), c.modeFichier), 0);
        ASSERT_EQ(::chmod(rep.constData(), c.modeDossier), 0);
        o.FromFile();
        EXPECT_FALSE(OptionsLibrairies.debug) << c.nom;
        // The rights are checked before anyone is asked: a yes is registered, yet no question is
        // recorded.
        EXPECT_TRUE(questions.isEmpty()) << c.nom;
    }
    ::chmod(fichier.constData(), 0644);
    ::chmod(rep.constData(), 0700);
    // The same file with tighter rights is now read, so the rights alone had prevented it.
    o.FromFile();
    EXPECT_TRUE(OptionsLibrairies.debug);
}

TEST_F(OptionsWrapper, FileThatCannotBeLoadedIsDeleted) {
    Repondre(MS_ReponseOui);
    struct Cas {
        const char* nom;
        const char* xml;
    };
    // Each content is rejected for a different reason: wrong kind, unknown element, broken or
    // empty XML, a position beyond the enumeration, or text where a number is expected. The answer
    // is yes throughout, so every load really starts.
    const Cas cas[] = {
        {"Boolean option given as Integer", R"(<Options><Integer nom="debug" val="1"/></Options>)"},
        {"unknown element", R"(<Options><Real nom="debug" val="1"/></Options>)"},
        {"malformed XML", R"(<Options><Boolean nom="debug" val="-1"></Options>)"},
        {"empty file", ""},
        {"enumeration out of range",
         R"(<Options><Proprietes nom="assertions"><Integer nom="asm_int_3" val="200"/></Proprietes></Options>)"},
        {"enumeration given as String",
         R"(<Options><Proprietes nom="assertions"><String nom="asm_int_3">2</String></Proprietes></Options>)"},
    };
    for (const Cas& c : cas) {
        // A new set for each case, so nothing loaded or bound for one case carries over to the
        // next.
        TOptionsWrapperLibrairies o;
        Preparer(o);
        EcrireFichier(o, c.xml);
        o.FromFile();
        // A rejected file is removed, so the next start does not meet it again, and the variables
        // keep the values they had.
        EXPECT_FALSE(QFile::exists(o.FichierSauvegarde())) << c.nom;
        EXPECT_FALSE(OptionsLibrairies.debug) << c.nom;
        EXPECT_EQ(OptionsLibrairies.assertions.asm_int_3, cAssertStd) << c.nom;
    }
}

TEST_F(OptionsWrapper, FileWithSomeOptionsLeavesTheOthersAlone) {
    Repondre(MS_ReponseOui);
    // Set by the program and absent from the file, so it must come through the load as it stands.
    OptionsLibrairies.reseau.TaillePaquetsFlux = 99;
    TOptionsWrapperLibrairies o;
    Preparer(o);
    EcrireFichier(o, R"(<?xml version="1.0"?>
<Options>
  <Proprietes nom="xi"><Boolean nom="debugxi" val="-1"/></Proprietes>
  <Proprietes nom="assertions"><Integer nom="asm_int_3" val="2"/></Proprietes>
  <Integer nom="inconnue" val="5"/>
</Options>)");
    o.Initialiser();
    o.FromFile();
    EXPECT_TRUE(OptionsLibrairies.xi.debugxi);
    EXPECT_EQ(OptionsLibrairies.assertions.asm_int_3, cAssertDialogue);
    EXPECT_EQ(OptionsLibrairies.reseau.TaillePaquetsFlux, 99u);
    EXPECT_TRUE(OptionsLibrairies.xi.IgnoreCheckCurrent);
    // The values now are the file's; an option the set does not bind has no default.
    const int inconnue = NumeroDe(o, u"inconnue"_s);
    // A plain EXPECT_THROW would not give access to the message, which must name the missing
    // option. An unknown name does not make the load fail: it joins the values but has no default
    // to compare with.
    try {
        o.GetEstValeurParDefaut(inconnue);
        ADD_FAILURE();
    } catch (const EExceptionProprieteInexistante& e) {
        EXPECT_EQ(e.Message(), u"Propriété non trouvée : inconnue"_s);
    }
    EXPECT_THROW(o.AffecterValeurParDefautAOptionNumero(inconnue), EExceptionProprieteInexistante);
}

TEST_F(OptionsWrapper, SetBitsBeyondTheEnumerationAreNotRead) {
    Repondre(MS_ReponseOui);
    TOptionsWrapperTest o;
    Preparer(o, u"Test"_s);
    EcrireFichier(
        o,
        R"(<Options><Proprietes nom="TesOptions"><Set nom="TonSetOfType">FF</Set></Proprietes></Options>)");
    o.FromFile();
    // FF sets eight bits, but the enumeration has seven names, at positions 0 to 6. Bit 7 is
    // dropped, which leaves 0x7F, and the rest of the set is still taken.
    EXPECT_EQ(OptionsTestParametrables.TesOptions.TonSetOfType.Octets()[0], 0x7F);
}

TEST_F(OptionsWrapper, DeveloperOptionsTakeEffectOnlyInDeveloperMode) {
    Repondre(MS_ReponseOui);
    TOptionsWrapperCommunProduits o;
    Preparer(o);
    // Mixes ordinary options, debug and timersleep, with others reserved for developer mode, so a
    // single load shows both treatments.
    const QByteArray xml = R"(<Options>
  <Boolean nom="debug" val="-1"/>
  <Boolean nom="autoriser_mdpSPR_vide" val="-1"/>
  <Boolean nom="autoriser_motdepasseadminvide" val="-1"/>
  <Proprietes nom="majautoserviceweb">
    <Boolean nom="urltestactive" val="-1"/>
    <String nom="urltest">https://ailleurs.example/</String>
    <Boolean nom="testserveurmaj" val="-1"/>
    <Cardinal nom="timersleep" val="250"/>
  </Proprietes>
  <Proprietes nom="SMS"><Boolean nom="ModeTest" val="-1"/><String nom="NomServeurTest">ailleurs</String></Proprietes>
</Options>)";
    EcrireFichier(o, xml);
    o.FromFile();
    // A reference, not a copy: the checks after the second load see the new values through it.
    const TypeOptionsCommunProduits& c = OptionsCommunProduits;
    EXPECT_TRUE(c.debug);
    EXPECT_EQ(c.majautoserviceweb.timersleep, 250u);
    EXPECT_FALSE(c.autoriser_mdpSPR_vide);
    EXPECT_FALSE(c.autoriser_motdepasseadminvide);
    EXPECT_FALSE(c.majautoserviceweb.urltestactive);
    EXPECT_FALSE(c.majautoserviceweb.testserveurmaj);
    // Outside developer mode the reserved text keeps its default, as the reserved switches do,
    // while the rest of the file still applies.
    EXPECT_EQ(c.majautoserviceweb.urltest, OptionsCommunProduitsDefaut.majautoserviceweb.urltest);
    EXPECT_FALSE(c.SMS.ModeTest);
    EXPECT_EQ(c.SMS.NomServeurTest, u"sms.test.invalid"_s);

    // The checks that follow depend on this switch, so a refusal ends the test. TearDown turns the
    // mode off again.
    ASSERT_TRUE(DefinirModeDeveloppeurOptions(true));
    EXPECT_TRUE(ModeDeveloppeurOptions());
    // Reads the same file a second time; only the mode has changed, so the mode explains the
    // different result.
    o.FromFile();
    EXPECT_TRUE(c.autoriser_mdpSPR_vide);
    EXPECT_TRUE(c.majautoserviceweb.urltestactive);
    EXPECT_EQ(c.majautoserviceweb.urltest, u"https://ailleurs.example/"_s);
    EXPECT_EQ(c.SMS.NomServeurTest, u"ailleurs"_s);
}

TEST_F(OptionsWrapper, DebugSwitchesStartFromTheLibraryDebugOption) {
    OptionsLibrairies.debug = true;
    InitialiserOptionsDebug(dossier.path());
    EXPECT_TRUE(OptionsDebug.NumeroCoursDansColonne);
    EXPECT_EQ(OptionsDebug.LimiteNbMessagesNouveauCalculateur, 2);
    // Not every switch follows the library's debug option: this one stays off while the others
    // checked here are on.
    EXPECT_FALSE(OptionsDebug.SauvegardeEnMinutes);
    // Built once and questioned after both initialisations below, to show that its answers follow
    // the current switches and are not fixed when it is created.
    TFonctionnaliteOV f(FRANCE);
    EXPECT_TRUE(f.GestionDemandeReservation());
    EXPECT_TRUE(f.ObligationSuiviPublicationHTML());

    OptionsLibrairies.debug = false;
    Repondre(MS_ReponseOui);
    // Used first to find the file that InitialiserOptionsDebug will read, which has the same
    // folder and the same set name.
    TOptionsWrapperDebug o;
    Preparer(o);
    EXPECT_EQ(o.FichierSauvegarde(), QDir(dossier.path()).filePath(u"Options OV Debug.xml"_s));
    // The stored option name contains spaces and differs from the field it fills,
    // EspaceMobileAppariteur.
    EcrireFichier(o, R"(<Options><Boolean nom="Espace mobile appariteur" val="-1"/></Options>)");
    // A second call starts again from the library's debug option, now off, and then applies the
    // file on top. One switch therefore goes off and the one named in the file comes on.
    InitialiserOptionsDebug(dossier.path());
    EXPECT_FALSE(OptionsDebug.NumeroCoursDansColonne);
    EXPECT_TRUE(OptionsDebug.EspaceMobileAppariteur);
    EXPECT_FALSE(f.GestionDemandeReservation());
    f.SetGestionDemandeReservation(true);
    EXPECT_TRUE(f.GestionDemandeReservation());
    o.Initialiser();
    EXPECT_EQ(o.GetNbOptions(), 10);
    // Holds only if none of the defaults is TRUE: an option showing TRUE must differ from its
    // default, and any other must equal it.
    for (int i = 0; i < o.GetNbOptions(); ++i)
        EXPECT_EQ(o.GetStrValeur(i) == u"TRUE"_s, !o.GetEstValeurParDefaut(i));
}

TEST_F(OptionsWrapper, FileLivesInTheApplicationsDataFolderByDefault) {
    // Releases any application instance already registered, so the first check really runs without
    // one.
    TInstanceApplicationKestrany::Liberer();
    TOptionsWrapperLibrairies o;
    EXPECT_EQ(o.FichierSauvegarde(), QString());  // no application, no folder: no file
    const QString donnees = QDir(dossier.path()).filePath(u"donnees"_s);
    // With no folder set on the option set, the path comes from the application, which takes its
    // data folder from -datadir.
    TCmdLine::DefinirParametres({u"serveur"_s, u"-datadir"_s, donnees});
    auto app = CreerPossede<TApplicationKestrany>();
    app->EnregistrerCommeInstance();
    EXPECT_EQ(o.FichierSauvegarde(), donnees + u"/Options Librairies.xml"_s);
    app.reset();
    // The parameters are global too, so they are emptied before the test goes on.
    TCmdLine::DefinirParametres({});
    o.SetNomOptions(u"../ailleurs"_s);  // a name never leaves the folder
    o.SetDossier(dossier.path());
    // Even with a valid folder set, a name that climbs out of it gives no path at all.
    EXPECT_EQ(o.FichierSauvegarde(), QString());
}

TEST_F(OptionsWrapper, TreeOptionKeepsTheProgramsTreeItsOwn) {
    Repondre(MS_ReponseOui);
    TOptionsArbre o;
    Preparer(o);
    o.arbre.Affecter(u"a", int32_t(1));
    o.Initialiser();
    EXPECT_EQ(o.GetStrIdentifiant(0), u"arbre.a"_s);
    o.Vider();  // frees the set's copy only
    // Get returns the 0 passed to it when the entry is missing, so 1 proves that the program's
    // tree kept its content.
    EXPECT_EQ(o.arbre.Get(u"a", int32_t(0)), 1);
    EcrireFichier(o, R"(<Options><Proprietes nom="arbre"><Integer nom="b" val="2"/></Proprietes></Options>)");
    o.FromFile();
    // A tree is replaced as a whole by the file's version: "a" disappears because the file lacks
    // it. For options bound one by one, those missing from the file stay as they were.
    EXPECT_FALSE(o.arbre.ProprieteExiste(u"a"));
    EXPECT_EQ(o.arbre.Get(u"b", int32_t(0)), 2);
}
