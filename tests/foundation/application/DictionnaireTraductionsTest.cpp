/*
 * Tests the translation table and the dictionary built on it. Language modules supply texts by
 * name, DRC listings tie numeric identifiers to those names, and a lookup by identifier needs both
 * the number and the module handle. The first tests feed the parsers straight into a
 * TTableTraductions; later ones go through TDictionnaireTraductions, where a language change is
 * prepared and then confirmed. The fixture frees the handles and code modules its tests create.
 * The last test drives the process-wide dictionary behind LoadResString, so it must install and
 * undo that shared state itself, in order.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "foundation/application/DictionnaireTraductions.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Traces.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

// Puts the signature line and the CHAINES section header before the entries. With an empty
// argument it gives a well-formed module that holds no translation, a case the language change
// must refuse.
QByteArray Module(const QByteArray& chaines) {
    return TModulesDeRessources::Signature + "\n#RESSOURCE CHAINES\n" + chaines;
}

// A DRC listing: two strings with texts, one with an empty text.
const QByteArray kDRC =
    "#define Unite_RS_A 65535\r\n#define Unite_RS_B 00042\r\n#define Unite_RS_Vide 00043\r\n"
    "STRINGTABLE\r\nBEGIN\r\n"
    "\tUnite_RS_A,\t\"source A\"\r\n"
    "\tUnite_RS_B,\tL\"caf\\x00e9 \\\"cit\\x00E9\\\" \\\\ \\q\\n2\\xZZ\"\r\n"
    "\tUnite_RS_Vide,\t\"\"\r\n"
    "END\r\n";

class DictionnaireTraductionsTest : public ::testing::Test {
protected:
    // Runs after the test body, so the dictionaries held there by local Refs are already released
    // when the modules they read from are freed. The temporary folder is a member and is deleted
    // later still.
    void TearDown() override {
        for (TypeHandleModule h : m_handles) TModulesDeRessources::Liberer(h);
        for (TypeHandleModule m : m_modulesCode) TModulesDeCode::Desenregistrer(m);
    }
    // The file name comes from the number of handles so far (0.lng, 1.lng and so on); as the
    // vector grows with each call, no file is overwritten while still loaded. Checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    TypeHandleModule Charger(const QByteArray& octets) {
        const QString nom = m_dossier.filePath(QString::number(m_handles.size()) + u".lng"_s);
        QFile f(nom);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        // Closing flushes the QFile buffer; without it the loader could read a file still short or
        // empty.
        f.close();
        m_handles.push_back(TModulesDeRessources::ChargerCommeDonnees(nom));
        EXPECT_NE(m_handles.back(), 0u);
        return m_handles.back();
    }
    // Registers the listing under a lower-case resource name, while other tests use upper case:
    // the dictionary has to find both.
    TypeHandleModule ModuleCodeAvecDRC(const QByteArray& drc) {
        m_modulesCode.push_back(TModulesDeCode::Enregistrer({{u"drc"_s, drc}}));
        return m_modulesCode.back();
    }

    QTemporaryDir m_dossier;
    std::vector<TypeHandleModule> m_handles;
    std::vector<TypeHandleModule> m_modulesCode;
};

// Changes the text in place through the reference, which is how a customised text gets back into
// the table.
class TMajuscules : public TObjetInterfacable, public IPersonnalisationTraductions {
    ORV_INTERFACES(TObjetInterfacable, IPersonnalisationTraductions)
public:
    TMajuscules() : TObjetInterfacable(true) {}
    void PersonnaliserTraduction(QString& ATexte) override { ATexte = ATexte.toUpper(); }
};

}  // namespace

// Four opening tags leave two articles: the second repeats the first name in another case, and the
// last has no closing tag. Text between the entries is ignored.
TEST_F(DictionnaireTraductionsTest, ChainesEntriesAreDecodedAndTheFirstOfADuplicateNameWins) {
    TTableTraductions table;
    ChargerChaines(
        Charger(Module("avant <chaine cle=\"Unite_RS_A\">premi&#232;re\nligne &amp; &lt;b&gt;</chaine>"
                       " entre <chaine cle=\"unite_rs_a\">seconde</chaine>\n"
                       "<chaine cle=\"Nom&quot;Guillemet\">&#x263A;</chaine><chaine cle=\"sans fin\">x")),
        table);
    EXPECT_EQ(table.NombreArticles(), 2);
    ASSERT_NE(table.ChercherTraduction(u"UNITE_RS_A"_s), nullptr);
    // Shows the decoding: &#232; gives è, &amp; and &lt;b&gt; become & and <b>, and the lone line
    // feed turns into a CR LF pair.
    EXPECT_EQ(table.ChercherTraduction(u"UNITE_RS_A"_s)->FValeur, u"première\r\nligne & <b>");
    // Lookup ignores case, but the record keeps the spelling of the entry that came first.
    EXPECT_EQ(table.ChercherTraduction(u"Unite_RS_A"_s)->FCle, u"Unite_RS_A");
    ASSERT_NE(table.ChercherTraduction(u"nom\"guillemet"_s), nullptr);
    EXPECT_EQ(table.ChercherTraduction(u"nom\"guillemet"_s)->FValeur, QString(QChar(0x263A)));
}

TEST_F(DictionnaireTraductionsTest, DrcBindsTranslatedNamesAndAddsTheSourceTextOfTheOthers) {
    TTableTraductions table;
    // Identifier 0 and module 0 mark a translation known by name and not yet bound to a number.
    // The DRC analysis below fills in the pair.
    ASSERT_TRUE(table.CreerTraduction(u"unite_rs_a"_s, 0, 0, u"translated A"_s));
    // The 7 serves as the module half of the lookup key; no module needs to be loaded for it.
    AnalyserDRC(table, QString::fromLatin1(kDRC), 7);

    const TTraduction* a = table.ChercherTraduction(65535, 7);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FValeur, u"translated A") << "the translation stays";
    const TTraduction* b = table.ChercherTraduction(42, 7);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FValeur, u"café \"cité\" \\ q\r\n2xZZ");
    // A string with empty source text creates no article, so neither its identifier nor its name
    // is found and the count stays at two.
    EXPECT_EQ(table.ChercherTraduction(43, 7), nullptr);
    EXPECT_EQ(table.ChercherTraduction(u"Unite_RS_Vide"_s), nullptr);
    EXPECT_EQ(table.NombreArticles(), 2);

    // Rebinding moves the pair index.
    table.ModifierTraduction(table.ChercherTraduction(u"Unite_RS_B"_s), 44, 8);
    EXPECT_EQ(table.ChercherTraduction(42, 7), nullptr);
    // b was fetched before the rebinding and is still read here, so ModifierTraduction must update
    // the record in place; replacing it would leave b dangling.
    EXPECT_EQ(table.ChercherTraduction(44, 8)->FValeur, b->FValeur);
}

TEST_F(DictionnaireTraductionsTest, NameDefinedTwiceOrMalformedIdentifierStopsTheBuilding) {
    TTableTraductions table;
    // Binds Unite_RS_A to module 1. A name may be bound when its pair is still 0 and 0, as in the
    // test above, but a second listing that defines it again is refused even under another module.
    AnalyserDRC(table, QString::fromLatin1(kDRC), 1);
    // EXPECT_THROW would check the type alone; the catch also checks that the message names the
    // first duplicate.
    try {
        AnalyserDRC(table, QString::fromLatin1(kDRC), 2);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Chaîne de ressource dupliquée Unite_RS_A");
    }
    TTableTraductions autre;
    // The #define line is enough to raise: the letter inside 12a45 fails the number conversion
    // with no string table present.
    EXPECT_THROW(AnalyserDRC(autre, u"#define X 12a45\r\n"_s, 1), EConvertError);
}

TEST_F(DictionnaireTraductionsTest, LanguageChangeIsPreparedThenConfirmed) {
    const TypeHandleModule code = ModuleCodeAvecDRC(kDRC);
    Ref<IDictionnaireTraductions> d(Creer<TDictionnaireTraductions>(QString()));
    EXPECT_EQ(d->TraductionParIdRessource(42, code), u"café \"cité\" \\ q\r\n2xZZ")
        << "the code module's DRC";
    // An unknown name gives an empty text and raises nothing.
    EXPECT_EQ(d->TraductionParCle(u"inconnu"_s), u"");

    // A module without entries is refused at the preparation step, whether its section is empty or
    // absent, and the current texts stay in use.
    EXPECT_FALSE(d->AvantChangementDeLangue(Charger(Module("pas d'entrée"))));
    EXPECT_FALSE(d->AvantChangementDeLangue(Charger(TModulesDeRessources::Signature)));

    const TypeHandleModule en = Charger(Module("<chaine cle=\"Unite_RS_B\">coffee</chaine>"));
    EXPECT_TRUE(d->AvantChangementDeLangue(en));
    EXPECT_NE(d->TraductionParCle(u"unite_rs_b"_s), u"coffee") << "not before the change is confirmed";
    d->ApresChangementDeLangue(en);
    EXPECT_EQ(d->TraductionParCle(u"unite_rs_b"_s), u"coffee");
    // The new module holds names but no numbers; identifier 42 still resolves because the binding
    // from the code module's DRC is applied to the new texts.
    EXPECT_EQ(d->TraductionParIdRessource(42, code), u"coffee");
    // Unite_RS_A has no translation in this module, so its source text from the DRC fills the gap.
    EXPECT_EQ(d->TraductionParIdRessource(65535, code), u"source A");

    Ref<IPersonnalisationTraductions> majuscules(Creer<TMajuscules>());
    d->PersonnaliserTraductions(majuscules.get());
    // Customising rewrites the texts already held, so coffee reads COFFEE without another language
    // change.
    EXPECT_EQ(d->TraductionParCle(u"Unite_RS_B"_s), u"COFFEE");
}

TEST_F(DictionnaireTraductionsTest, ValidModuleNeedsALanguageModuleWithBothMarks) {
    const TypeHandleModule principal = TModulesDeCode::ModulePrincipal();
    TModulesDeCode::DefinirRessourcesPropres(principal, {{u"DRC"_s, kDRC}});
    const QByteArray marque = "<chaine cle=\"ChangementDeLangue_RS_LocaleModuleDeRessources\">en-GB</chaine>";
    {
        // The program's own texts in use: never valid, however complete.
        TModulesDeCode::DefinirRessourcesPropres(principal, {{u"DRC"_s, kDRC}, {u"CHAINES"_s, marque}});
        Ref<IDictionnaireTraductions> d(Creer<TDictionnaireTraductions>(QString()));
        EXPECT_FALSE(d->ModuleDeRessourcesValide());
    }
    Ref<IDictionnaireTraductions> d(Creer<TDictionnaireTraductions>(QString()));
    const TypeHandleModule complet = Charger(Module(marque));
    const TypeHandleModule sansMarque = Charger(Module("<chaine cle=\"Unite_RS_A\">A</chaine>"));
    // This module has an entry but lacks the locale name, so the DRC of the main module alone does
    // not make it valid.
    d->AvantChangementDeLangue(sansMarque);
    d->ApresChangementDeLangue(sansMarque);
    EXPECT_FALSE(d->ModuleDeRessourcesValide());
    d->AvantChangementDeLangue(complet);
    d->ApresChangementDeLangue(complet);
    EXPECT_TRUE(d->ModuleDeRessourcesValide());
    // The main module is shared by the whole process, so its resources are emptied for the tests
    // that follow. The checks above are EXPECT, so a failed one does not skip this line.
    TModulesDeCode::DefinirRessourcesPropres(principal, {});
}

TEST_F(DictionnaireTraductionsTest, MissingDrcFileNamedAtCreationRaises) {
    EXPECT_THROW(Creer<TDictionnaireTraductions>(m_dossier.filePath(u"absent.drc"_s)), EFOpenError);

    QFile f(m_dossier.filePath(u"programme.drc"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kDRC);
    f.close();
    Ref<IDictionnaireTraductions> d(Creer<TDictionnaireTraductions>(f.fileName()));
    // A listing read from a file is bound to the main module's handle, so the lookup uses that
    // handle.
    EXPECT_EQ(d->TraductionParIdRessource(65535, TModulesDeCode::ModulePrincipal()), u"source A");
}

TEST_F(DictionnaireTraductionsTest, SharedTextsAreTracedExceptPlatformOnes) {
    TTableTraductions table;
    // Texts made at run time: literals carry no reference count.
    table.CreerTraduction(u"Unite_RS_A"_s, 0, 0, QString::fromLatin1("a"));
    // This text is kept by the customiser too and has the same count as Unite_RS_A; its absence
    // from the trace comes from its name, not from its count.
    table.CreerTraduction(u"SysConst_X"_s, 0, 0, QString::fromLatin1("s"));
    table.CreerTraduction(u"Unite_RS_Seul"_s, 0, 0, u"seul"_s);
    // Keeps a copy of each text except seul. QString copies share their data, so a kept text
    // counts two references: one in the table, one in gardes.
    struct TGarder : TObjetInterfacable, IPersonnalisationTraductions {
        ORV_INTERFACES(TObjetInterfacable, IPersonnalisationTraductions)
    public:
        TGarder() : TObjetInterfacable(true) {}
        void PersonnaliserTraduction(QString& t) override {
            if (t != u"seul") gardes.push_back(t);
        }
        std::vector<QString> gardes;
    };
    auto* garder = Creer<TGarder>();
    // Holds the customiser, and with it the copies in gardes, until the counts have been checked.
    Ref<IPersonnalisationTraductions> ref(garder);
    table.PersonnaliserTraductions(garder);
    TCustomTraceur traceur;
    table.VerifierCompteursDeReferences(&traceur);
    const QString traces = QString::fromUtf8(qobject_cast<QBuffer*>(traceur.Stream())->data());
    EXPECT_TRUE(traces.contains(u"Le compteur de références de Txt_('Unite_RS_A') est 2"));
    EXPECT_FALSE(traces.contains(u"SysConst_X"));
    EXPECT_FALSE(traces.contains(u"Unite_RS_Seul"));
}

// The process's dictionary behind LoadResString, across a language change.
TEST(DictionnaireDuProcessus, FollowsLanguageChangesAndServesOtherThreadsBeforeAndAfterItExists) {
    QTemporaryDir dossier;
    auto ecrire = [&](const QString& nom, const QByteArray& octets) {
        QFile f(dossier.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    };
    auto chaines = [](const char* locale) {
        return Module(QByteArray("<chaine cle=\"ChangementDeLangue_RS_LocaleModuleDeRessources\">") + locale +
                      "</chaine>");
    };
    // No fr.lng is written. The text en-GB exists only in en.lng, so reading it back below shows
    // that the Defaut line was followed.
    ecrire(u"Config.lng"_s, "fr-FR=fr.lng\r\nDefaut=en.lng\r\n");
    ecrire(u"en.lng"_s, chaines("en-GB"));
    ecrire(u"de.lng"_s, chaines("de-DE"));
    ecrire(u"vide.lng"_s, Module(""));
    TChangementDeLangue::DefinirDossierModules(dossier.path());

    InstallerTraductions();
    QString autreFil;
    // This lookup must come before the first one on the main thread, which builds the dictionary;
    // afterwards the thread would read en-GB. The immediate join makes autreFil readable here.
    std::thread([&] { autreFil = LoadResString(ChangementDeLangue_RS_LocaleModuleDeRessources); }).join();
    EXPECT_EQ(autreFil, u"fr-FR") << "the dictionary is only built on the main thread";
    EXPECT_EQ(LoadResString(ChangementDeLangue_RS_LocaleModuleDeRessources), u"en-GB");
    EXPECT_EQ(LoadResString(ChangementDeLangue_RS_ConfigIncorrect), u"Fichier Config.lng incorrect")
        << "untranslated names keep their French text";

    TCustomTraceur traceur;
    EXPECT_TRUE(TChangementDeLangue::ChargerModuleDeRessources(dossier.filePath(u"de.lng"_s), &traceur));
    EXPECT_EQ(LoadResString(ChangementDeLangue_RS_LocaleModuleDeRessources), u"de-DE");
    EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(dossier.filePath(u"vide.lng"_s), nullptr))
        << "a module without translations is refused";
    // The refused load leaves the German module in place.
    EXPECT_EQ(LoadResString(ChangementDeLangue_RS_LocaleModuleDeRessources), u"de-DE");
    EXPECT_THROW(VerifierModuleDeRessources(), Exception) << "the module lacks the program's DRC mark";

    // A base's load translates its messages on its worker threads, all at once: the
    // dictionary made, they read it side by side (ThreadSanitizer, scripts/test-tsan.sh,
    // reports any write one of them makes to it) and it outlives them all.
    const TypeHandleModule principal = TModulesDeCode::ModulePrincipal();
    // Read before the threads start, as the reference they compare with, whatever text the main
    // module gives for this identifier.
    const QString parId = TraduireChaineRessource(65535, principal);
    std::atomic<int> ecarts{0};
    // Holds the threads until all four exist, so their loops overlap instead of running one after
    // the other.
    std::atomic<bool> partez{false};
    std::vector<std::thread> fils;
    for (int i = 0; i < 4; ++i)
        fils.emplace_back([&] {
            while (!partez) std::this_thread::yield();
            for (int n = 0; n < 500; ++n) {
                if (LoadResString(ChangementDeLangue_RS_LocaleModuleDeRessources) != u"de-DE") ++ecarts;
                if (TraduireRessourceParNom("ChangementDeLangue_RS_LocaleModuleDeRessources") != u"de-DE")
                    ++ecarts;
                if (TraduireChaineRessource(65535, principal) != parId) ++ecarts;
            }
        });
    partez = true;
    // Joining comes before reading the counter and before Finaliser below, which would otherwise
    // destroy a dictionary still being read.
    for (std::thread& f : fils) f.join();
    EXPECT_EQ(ecarts, 0);
    EXPECT_EQ(LoadResString(ChangementDeLangue_RS_LocaleModuleDeRessources), u"de-DE");

    // Undoes the process-wide setup: the dictionary goes, then the translator hook, then the main
    // module is made its own resource module again and the folder is cleared.
    TSingletonDictionnaireTraductions::Finaliser();
    DefinirTraducteurRessources(nullptr);
    const TypeHandleModule p = TModulesDeCode::ModulePrincipal();
    TModulesDeCode::DefinirHandleRessources(p, p);
    TChangementDeLangue::DefinirDossierModules({});
    // A handle leaked by the language changes above, or by an earlier test in the same process,
    // would show up here.
    EXPECT_EQ(TModulesDeRessources::NombreCharges(), 0);
}
