/*
 * Checks a persisted base, TNetBase, apart from real tables: its options, path, ways of opening a
 * file, version, events, unloading and writing. The fixture builds it on an empty base of tables
 * and a dummy personalisation, with the application registered as version 7.2.0. Events of the
 * base and open/close notices of the tables go into one list, FEvenements, so a test can compare
 * their order across both sources. Tests that need a file first have EcrireFichier make one with a
 * second TNetBase, then call ChangerChemin before OuvrirFichierBase. Failures are switched on
 * through the personalisation or through a replaced file system.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "basefiles/FichierNetBase.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/FabriqueGuid.h"
#include "foundation/runtime/InformationApplication.h"
#include "persistance/NetBase.h"
#include "platform/Fichiers.h"
#include "support/JournauxTemoin.h"
#include "support/NetBaseFactice.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;
using test::TPersonnalisationFactice;

namespace {

// A base of tables without tables: what the persisted base needs of one.
class TBaseVide : public TBaseXi {
public:
    explicit TBaseVide(int32_t ANumero) : TBaseXi(ANumero) {}
    void DeclarerTables() override {}
};

// Records what the opening of the file reports.
class TGestionOuvertureEssai : public TObjetInterfacable, public virtual IGestionResultatVerrouillageFichier {
    ORV_INTERFACES(TObjetInterfacable, IGestionResultatVerrouillageFichier)
public:
    TGestionOuvertureEssai() : TObjetInterfacable(true) {}
    // Modes are logged by number. Failing in mode 3 with mode 1 to try next gives "echec 3 suivant
    // 1"; when the list of modes is used up, the next one is 0.
    void EchecOuverture(TNetBase*, TypeModeOuvertureFichier AMode, IFichierNetBase*,
                        TypeModeOuvertureFichier ASuivant) override {
        FJournal << QStringLiteral("echec %1 suivant %2").arg(AMode).arg(ASuivant);
    }
    void SuccesOuverture(TNetBase*, TypeModeOuvertureFichier AMode) override {
        FJournal << QStringLiteral("succes %1").arg(AMode);
    }
    // Failures and successes share this list in call order, so comparing it whole checks both the
    // modes tried and their sequence.
    QStringList FJournal;
};

// A network datum that reads and writes nothing.
class TDonneeVide : public TCustomNetDonnee {
    ORV_CLASSE(TDonneeVide, TCustomNetDonnee)
public:
    using TCustomNetDonnee::TCustomNetDonnee;
    void LireEntete(IFormatter*, Ref<IResultat>&) override {}
    void LireDonnees(IFormatter*, Ref<IResultat>&) override {}
    void EcrireEntete(IFormatter*, Ref<IResultat>&) override {}
    void EcrireDonnees(IFormatter*, Ref<IResultat>&) override {}
};

// Counts the requests to rebuild the skeleton, which lets a test tell a setting that really
// changed from one merely set again.
class TSqueletteEssai : public TObjetInterfacable, public virtual IGestionSqueletteNetBase {
    ORV_INTERFACES(TObjetInterfacable, IGestionSqueletteNetBase)
public:
    TSqueletteEssai() : TObjetInterfacable(true) {}
    void RafraichirSquelette(TNetBase*) override { ++FRafraichissements; }
    int FRafraichissements = 0;
};

// FNetBase is given the addresses of the events manager and of the base of tables, and handlers
// bound to this fixture. Those two members are therefore declared before it and outlive it.
class NetBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDossier.isValid());
        // Version 7.2.0 is the yardstick of the version tests: a 7.3.0 file is refused as later,
        // and a base set to 7.1.0 counts as under conversion.
        TSingletonDictionnaireExtensions::AjouterExtension(
            IInformationApplication::IID,
            static_cast<IInformationApplication*>(
                Creer<TInformationApplication>(TypeVersion{7, 2, 0}, u"Essai"_qs)));
        // Only a bare pointer is kept, so that tests can set failures and read counters. The Ref
        // handed to FNetBase below holds the object, so use the pointer only while FNetBase lives.
        FPersonnalisation = Creer<TPersonnalisationFactice>();
        FBaseXi = TBaseXi::Creer<TBaseVide>(0);
        FNetBase = std::make_unique<TNetBase>(
            0, &FEvenementsApplication, Ref<IPersonnalisationNetBase>(FPersonnalisation), 0, FBaseXi.get());
        // The two subscriptions use different managers: the base's own one tells its events, while
        // the application's one, passed to the constructor, tells the opening and closing of the
        // base of tables.
        GetEvenementNetBase(FNetBase->GestionnaireEvenements()).Add({this, &NetBaseTest::SurEvenement});
        GetEvenementNotifOpenCloseBaseXi(FEvenementsApplication).Add({this, &NetBaseTest::SurOuverture});
    }
    void TearDown() override {
        // Destroying the base fires DestructionBase, which SurEvenement appends to FEvenements.
        // That list is declared after FNetBase, so leaving the destruction to the members' own
        // order would append to a list already gone.
        FNetBase.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }

    void SurEvenement(TNetBase*, TypeEvenementNetBase AEvenement) {
        // The event's value is the index in this array, so the names must stay in the order of the
        // enumeration and cover all the values fired.
        static const char* const noms[] = {"NomBaseChange",  "ChargementBaseChange", "FinLectureDonnees",
                                           "FinLectureBase", "FinLectureParametres", "DestructionBase"};
        FEvenements << QString::fromLatin1(noms[AEvenement]);
    }
    void SurOuverture(TBaseXi* ABase, TypeOperationOuverture AOperation) {
        static const char* const noms[] = {"AvantOuverture", "ApresOuverture", "AvantFermeture",
                                           "ApresFermeture"};
        // The notice must carry the fixture's own base of tables. The second base made by
        // EcrireFichier has neither tables nor events manager and so adds nothing to the list.
        EXPECT_EQ(ABase, FBaseXi.get());
        FEvenements << QString::fromLatin1(noms[AOperation]);
    }

    QString Chemin(const QString& ANom) const { return FDossier.filePath(ANom); }
    // Writes a container file of that version.
    void EcrireFichier(const QString& AChemin, const TypeVersion& AVersion) {
        // This base is separate from FNetBase and local, so the file it opens is let go on return
        // and a test can then open it in an exclusive mode. The ASSERT macros below leave only
        // this helper when they fail, not the test that called it.
        TNetBase autre(1, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0,
                       nullptr);
        autre.SetVersion(AVersion, true);
        ASSERT_TRUE(autre.ChangerChemin(AChemin, false));
        // Without a creating or writing option, opening a missing file leaves nothing on disk. The
        // option is raised just for the opening and lowered before the write.
        autre.ActiverOption(onb_Ecriture);
        autre.OuvrirFichierBase(autre.ModesOuvertureFichier());
        autre.DesactiverOption(onb_Ecriture);
        ASSERT_NO_THROW(autre.EcrireBase(nullptr));
    }

    QTemporaryDir FDossier;
    TMulticastEventsManager FEvenementsApplication;
    TPersonnalisationFactice* FPersonnalisation = nullptr;
    std::unique_ptr<TBaseVide> FBaseXi;
    std::unique_ptr<TNetBase> FNetBase;
    // Filled by both handlers. Setting a path already adds an entry, so tests interested in later
    // events clear the list first.
    QStringList FEvenements;
};

TEST_F(NetBaseTest, ANewBaseHasNoPathNoOpenFileNoVersionAndIsNotLoaded) {
    EXPECT_TRUE(FNetBase->GetChemin().isEmpty());
    EXPECT_EQ(FNetBase->GetModeOuverture(), GOF_Aucun);
    EXPECT_TRUE(FNetBase->GetVersionBase().Numeros.isEmpty());
    EXPECT_FALSE(FNetBase->EstChargee());
    EXPECT_FALSE(FNetBase->EstBaseModifiee());
    // The file object exists from construction, before there is a path or an open file. It is
    // reached here through the class and then through the INetBaseTaches interface.
    EXPECT_NE(FNetBase->GetFichierNetBase().get(), nullptr);
    EXPECT_NE(static_cast<INetBaseTaches*>(FNetBase.get())->GetFichierNetBase(), nullptr);
}

// The first constructor argument decides: the fixture's base has number 0 and is real, the copy
// has number 2 and is a simulation.
TEST_F(NetBaseTest, SimulationFollowsTheNumberOfTheBase) {
    EXPECT_FALSE(FNetBase->EstEnSimulation());
    TNetBase copie(2, nullptr, Ref<IPersonnalisationNetBase>(FPersonnalisation), 0, nullptr);
    EXPECT_TRUE(copie.EstEnSimulation());
}

// Options are bits of one integer. onb_Chargee is bit 15, so the value is 32768 whether it is set
// once or twice, and clearing an option that is not set leaves it alone. Bit 23 is the last one
// accepted: 24 and -1 raise ERangeError and change nothing, which leaves 32768 + 8388608 =
// 8421376.
TEST_F(NetBaseTest, OptionsChangeOnlyWhenTheyChangeAndStayWithinTwentyFourBits) {
    FNetBase->ActiverOption(onb_Chargee);
    FNetBase->ActiverOption(onb_Chargee);
    EXPECT_EQ(FNetBase->GetOptions(), 1u << 15);
    EXPECT_TRUE(FNetBase->EstChargee());
    FNetBase->DesactiverOption(onb_Lecture);
    EXPECT_EQ(FNetBase->GetOptions(), 1u << 15);
    FNetBase->ActiverOption(23);
    EXPECT_THROW(FNetBase->ActiverOption(24), ERangeError);
    EXPECT_THROW(FNetBase->DesactiverOption(-1), ERangeError);
    EXPECT_EQ(FNetBase->GetOptions(), (1u << 15) | (1u << 23));
}

TEST_F(NetBaseTest, StreamReadingIsToldOnlyWithoutTheProductsOption) {
    FNetBase->ActiverOption(onb_LectureDeFlux);
    EXPECT_TRUE(FNetBase->EstEnLectureDeFlux());
    // The second option masks the first without clearing it: onb_LectureDeFlux is still set when
    // EstEnLectureDeFlux answers false.
    FNetBase->ActiverOption(onb_FluxNonSignale);
    EXPECT_FALSE(FNetBase->EstEnLectureDeFlux());
}

TEST_F(NetBaseTest, IdentityIsHiddenWhileTheVerificationAsksIt) {
    FNetBase->RenouvelerIdentifiant();
    const QString id = FNetBase->GetIdentifiantBase();
    EXPECT_EQ(id.size(), 38);
    // The option hides the identity but does not erase it: once the option is lowered the same
    // text comes back, not a new one.
    FNetBase->ActiverOption(onb_SansIdentifiant);
    EXPECT_TRUE(FNetBase->GetIdentifiantBase().isEmpty());
    FNetBase->DesactiverOption(onb_SansIdentifiant);
    EXPECT_EQ(FNetBase->GetIdentifiantBase(), id);
}

TEST_F(NetBaseTest, ChangingThePathFiresTheNameEventOnlyWhenItChanges) {
    EXPECT_TRUE(FNetBase->ChangerChemin(Chemin(u"a.base"_qs), false));
    EXPECT_EQ(FNetBase->GetChemin(), Chemin(u"a.base"_qs));
    EXPECT_EQ(FNetBase->GetCheminFichier(), Chemin(u"a.base"_qs));
    EXPECT_EQ(FNetBase->GetNomAffichage(), u"a.base"_qs);
    // Setting the same path again succeeds as well, but the list below still holds a single event.
    EXPECT_TRUE(FNetBase->ChangerChemin(Chemin(u"a.base"_qs), false));
    EXPECT_EQ(FEvenements, QStringList{u"NomBaseChange"_qs});

    // Until a display name is given, the file name without its folder stands in for it; afterwards
    // the given text wins over the path.
    FNetBase->SetNomAffichage(u"Planning 2024"_qs);
    EXPECT_EQ(FNetBase->GetNomAffichage(), u"Planning 2024"_qs);
}

TEST_F(NetBaseTest, APathRefusedByTheFileObjectKeepsTheOldOne) {
    ASSERT_TRUE(FNetBase->ChangerChemin(Chemin(u"a.base"_qs), false));
    FEvenements.clear();
    // The dummy file object turns this name down. The refusal is told by the return value alone:
    // no exception, no event, and both the base and its file object stay on a.base.
    EXPECT_FALSE(FNetBase->ChangerChemin(Chemin(u"refuse.base"_qs), false));
    EXPECT_EQ(FNetBase->GetChemin(), Chemin(u"a.base"_qs));
    EXPECT_EQ(FNetBase->GetCheminFichier(), Chemin(u"a.base"_qs));
    EXPECT_TRUE(FEvenements.isEmpty());
    // Without file the path is only remembered.
    EXPECT_TRUE(FNetBase->ChangerChemin(Chemin(u"refuse.base"_qs), true));
    EXPECT_EQ(FNetBase->GetChemin(), Chemin(u"refuse.base"_qs));
}

TEST_F(NetBaseTest, AMissingFileIsCreatedOnlyWhenAnOptionAsksIt) {
    auto gestion = Ref<TGestionOuvertureEssai>(Creer<TGestionOuvertureEssai>());
    FNetBase->SetGestionResultatOuverture(Ref<IGestionResultatVerrouillageFichier>(gestion.get()));
    const QString chemin = Chemin(u"nouvelle.base"_qs);
    ASSERT_TRUE(FNetBase->ChangerChemin(chemin, false));

    // No option asks for a creation here, so the mode is recorded and the opening is reported as a
    // success although no file is open. Code that needs the file must ask FichierOuvert and not
    // rely on the mode.
    FNetBase->OuvrirFichierBase(FNetBase->ModesOuvertureFichier());
    EXPECT_EQ(FNetBase->GetModeOuverture(), GOF_LectureEcriture);
    EXPECT_FALSE(FNetBase->FichierOuvert());
    EXPECT_FALSE(QFile::exists(chemin));

    // Each option must be enough by itself. The file is closed and deleted before each pass and
    // the option lowered after it, so no pass profits from the one before.
    for (int option : {onb_Creation, onb_CreationEnregistrerSous, onb_Ecriture}) {
        SCOPED_TRACE(option);
        FNetBase->FermerFichier();
        QFile::remove(chemin);
        FNetBase->ActiverOption(option);
        FNetBase->OuvrirFichierBase(FNetBase->ModesOuvertureFichier());
        FNetBase->DesactiverOption(option);
        EXPECT_TRUE(FNetBase->FichierOuvert());
        EXPECT_TRUE(QFile::exists(chemin));
    }
    // One report for the opening that found no file, plus one for each of the three options. The 2
    // in the last entry is GOF_LectureEcriture.
    EXPECT_EQ(gestion->FJournal.size(), 4);
    EXPECT_EQ(gestion->FJournal.last(), u"succes 2"_qs);
}

TEST_F(NetBaseTest, AFileHeldExclusivelyElsewhereOpensInTheNextMode) {
    const QString chemin = Chemin(u"tenue.base"_qs);
    EcrireFichier(chemin, TypeVersion{7, 2, 0});
    TFileStream autre(chemin, GOF_LectureEcriture);  // others may only read
    auto gestion = Ref<TGestionOuvertureEssai>(Creer<TGestionOuvertureEssai>());
    ASSERT_TRUE(FNetBase->ChangerChemin(chemin, false));
    // Modes are tried in list order. The exclusive one, 3, collides with the stream held above and
    // fails with 1 announced as next; read-only, 1, is compatible with that stream and succeeds.
    // The mode kept is the one that worked, not the one asked for first.
    FNetBase->OuvrirFichierBase(TModeOuvertureFichierDynArray{GOF_LectureEcritureExclusive, GOF_LectureSeule},
                                gestion.get());
    EXPECT_EQ(gestion->FJournal, (QStringList{u"echec 3 suivant 1"_qs, u"succes 1"_qs}));
    EXPECT_EQ(FNetBase->GetModeOuverture(), GOF_LectureSeule);
    EXPECT_TRUE(FNetBase->FichierOuvert());
}

TEST_F(NetBaseTest, EveryModeFailingLeavesTheModeAndRaisesNothing) {
    const QString chemin = Chemin(u"tenue.base"_qs);
    EcrireFichier(chemin, TypeVersion{7, 2, 0});
    TFileStream autre(chemin, GOF_LectureEcritureExclusive);
    auto gestion = Ref<TGestionOuvertureEssai>(Creer<TGestionOuvertureEssai>());
    ASSERT_TRUE(FNetBase->ChangerChemin(chemin, false));
    // With a single mode in the list there is nothing to fall back on, so the next mode is logged
    // as 0. The failure reaches the caller only through the handler and the state: the mode stays
    // GOF_Aucun and nothing is thrown.
    FNetBase->OuvrirFichierBase(TModeOuvertureFichierDynArray{GOF_LectureEcriture}, gestion.get());
    EXPECT_EQ(gestion->FJournal, QStringList{u"echec 2 suivant 0"_qs});
    EXPECT_EQ(FNetBase->GetModeOuverture(), GOF_Aucun);
    EXPECT_FALSE(FNetBase->FichierOuvert());
}

// One row of the table below: which file to prepare, the code TesterFichier must put in its output
// parameter, and the text of the exception it must throw, if there is one.
struct CasTest {
    const char* nom;
    int contenu;  // 0 missing, 1 garbage, 2 version 7.2.0, 3 version 7.3.0, 4 version 7.2.0.1
    int32_t code;
    const char16_t* message;  // nullptr: no error
};

TEST_F(NetBaseTest, TestingAFileMapsItsCodeToTheUsersMessage) {
    const CasTest cas[] = {
        {"missing", 0, -3, u"Le fichier n'existe pas !"},
        {"not a base", 1, -1, u"Fichier invalide"},
        {"same version", 2, 0, nullptr},
        {"later version", 3, 1, u"Lecture de base ultérieure impossible"},
        {"same three numbers", 4, 0, nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = Chemin(QString::fromLatin1(c.nom) + u".base"_qs);
        if (c.contenu == 1) {
            // The file object lives only in this block, so its bytes are written and the file
            // closed before TesterFichier opens it.
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("pas une base");
        } else if (c.contenu >= 2) {
            const TypeVersion versions[] = {{7, 2, 0}, {7, 3, 0}, {7, 2, 0, 1}};
            EcrireFichier(chemin, versions[c.contenu - 2]);
        }
        // No row expects 99, so a call that forgot to set the code would be caught.
        int32_t code = 99;
        uint8_t format = 0;
        TypeVersion version;
        if (!c.message) {
            EXPECT_NO_THROW(FNetBase->TesterFichier(chemin, code, format, version));
            EXPECT_EQ(format, TSupFormatterOrvMonoFichier::GenreProduit());
        } else {
            try {
                FNetBase->TesterFichier(chemin, code, format, version);
                ADD_FAILURE() << "no exception";
            } catch (const EExceptionNet& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf16(c.message));
            }
        }
        // Checked for the refused files too: the code is filled in before the exception leaves, so
        // a caller that catches it can still read the cause, for example -3 for a missing file.
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(NetBaseTest, TestingTheOpenFileNeedsAnOpenFile) {
    int32_t code = 0;
    uint32_t info = 0;
    TypeVersion version;
    // Having no open file is answered by the return value -1, not by an exception, unlike
    // TesterFichier, which takes a path and throws.
    EXPECT_EQ(FNetBase->TesterFichierOuvert(code, version, info), -1);
    const QString chemin = Chemin(u"ouverte.base"_qs);
    EcrireFichier(chemin, TypeVersion{7, 1});
    ASSERT_TRUE(FNetBase->ChangerChemin(chemin, false));
    FNetBase->OuvrirFichierBase(FNetBase->ModesOuvertureFichier());
    EXPECT_EQ(FNetBase->TesterFichierOuvert(code, version, info), 0);
    // The header holds four numbers: a version reads back with at least three.
    EXPECT_EQ(version, (TypeVersion{7, 1, 0}));
}

TEST_F(NetBaseTest, AVersionMovesTheIdentityOnlyWhenItsFirstTwoNumbersRise) {
    FNetBase->SetVersion(TypeVersion{7, 1, 0}, true);
    EXPECT_TRUE(FNetBase->Option(onb_Conversion));
    EXPECT_TRUE(FNetBase->ConversionEnCours());
    FNetBase->RenouvelerIdentifiant();
    const QString id = FNetBase->GetIdentifiantBase();

    FNetBase->SetVersion(TypeVersion{7, 1, 0, 4}, false);  // same three numbers
    EXPECT_EQ(FNetBase->GetIdentifiantBase(), id);
    EXPECT_EQ(FNetBase->GetVersionBase(), (TypeVersion{7, 1, 0, 4}));
    EXPECT_EQ(FNetBase->GetVersionOrigine(), (TypeVersion{7, 1, 0}));

    FNetBase->SetVersion(TypeVersion{7, 1, 3}, false);  // third number only
    EXPECT_EQ(FNetBase->GetIdentifiantBase(), id);

    // Going from 7.1 to 7.2 raises the second number, so a new identity is drawn, whereas 7.1.0 to
    // 7.1.3 kept the old one. Reaching the application's version also clears the conversion
    // option.
    FNetBase->SetVersion(TypeVersion{7, 2, 0}, false);
    EXPECT_NE(FNetBase->GetIdentifiantBase(), id);
    EXPECT_FALSE(FNetBase->Option(onb_Conversion));
    EXPECT_TRUE(FNetBase->ConversionEnCours());  // until the read that converts ends
}

TEST_F(NetBaseTest, AProcessingStepOpensOnceAndTheNetworkNotifierCollectsDuringIt) {
    FNetBase->CreerNotifiantReseau(10, 3, 0);
    const TNetNotifiantReseau* notifiant = FNetBase->NotifiantReseau();
    EXPECT_TRUE(FNetBase->CommencerTraitement());
    EXPECT_TRUE(notifiant->EnCollecte());
    // A step is already open, so this call answers false and opens nothing. One TerminerTraitement
    // is then enough to end the step and the collecting, and a new step can begin.
    EXPECT_FALSE(FNetBase->CommencerTraitement());
    FNetBase->TerminerTraitement();
    EXPECT_FALSE(notifiant->EnCollecte());
    EXPECT_TRUE(FNetBase->CommencerTraitement());
}

TEST_F(NetBaseTest, BothVersionsEmptyChangeNothing) {
    // The datum serves as a witness: had SetVersion rebuilt the network data, it would no longer
    // be the single one, found by name at the same address.
    auto* donnee = Creer<TDonneeVide>(FNetBase.get(), u"Essai"_qs);
    FNetBase->AjouterNetDonnee(donnee);
    FNetBase->SetVersion(TypeVersion(), false);
    EXPECT_EQ(FNetBase->NombreNetDonnees(), 1);
    EXPECT_EQ(FNetBase->GetNetDonneeParNom(u"Essai"_qs), donnee);
    EXPECT_FALSE(FNetBase->ConversionEnCours());
}

TEST_F(NetBaseTest, AFailedFlushUnloadsTheBaseAndAsksTheServerToStop) {
    auto journaux = Ref<test::TJournauxTemoin>(Creer<test::TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    // The journal sits in a process-wide dictionary. This guard takes it out on every way out of
    // the test, including an ASSERT that returns early, so later tests do not log into it.
    struct Retrait {
        ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
    } retrait;
    ASSERT_TRUE(FNetBase->ChangerChemin(Chemin(u"a.base"_qs), false));
    // The option is raised by hand so that the base passes for loaded without a file having been
    // read; the unloading then has something to undo.
    FNetBase->ActiverOption(onb_Chargee);
    FPersonnalisation->Pannes().EchecFlush = true;
    ASSERT_TRUE(FNetBase->CommencerTraitement());
    try {
        // Ending the step flushes the file. When the flush fails, the base is unloaded and its
        // path cleared before the exception goes out.
        FNetBase->TerminerTraitement();
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionArretServeurNecessaire& e) {
        EXPECT_EQ(e.Message(), u"Erreur écriture fichier : Flush"_qs);
    }
    EXPECT_FALSE(FNetBase->EstChargee());
    EXPECT_TRUE(FNetBase->GetChemin().isEmpty());
    // The step was closed despite the exception, otherwise this call would answer false.
    EXPECT_TRUE(FNetBase->CommencerTraitement());
    EXPECT_EQ(journaux->Evenements, QStringList{u"Base|Anomalie|Erreur écriture fichier : fermeture base|"
                                                u"Flush en erreur : disque retiré|1"_qs});
}

TEST_F(NetBaseTest, UnloadingFiresItsEventsInOrder) {
    ASSERT_TRUE(FNetBase->ChangerChemin(Chemin(u"a.base"_qs), false));
    FNetBase->ActiverOption(onb_Chargee);
    // Drops the name event of ChangerChemin above, which would otherwise come before the four
    // events of the unloading.
    FEvenements.clear();
    FNetBase->ViderBase();
    EXPECT_EQ(FEvenements, (QStringList{u"AvantFermeture"_qs, u"ChargementBaseChange"_qs, u"NomBaseChange"_qs,
                                        u"ApresFermeture"_qs}));
    EXPECT_FALSE(FNetBase->EstChargee());
    EXPECT_TRUE(FNetBase->GetChemin().isEmpty());
    EXPECT_EQ(FPersonnalisation->Depublications, 1);
}

TEST_F(NetBaseTest, DestructionIsTheLastEvent) {
    // The base was not loaded, so no closing events come first. TearDown resets the pointer again,
    // which does nothing on an empty one.
    FNetBase.reset();
    EXPECT_EQ(FEvenements, QStringList{u"DestructionBase"_qs});
}

TEST_F(NetBaseTest, WritingReplacesTheFileWholeAndKeepsItOpen) {
    const QString chemin = Chemin(u"b.base"_qs);
    EcrireFichier(chemin, TypeVersion{7, 0});
    auto squelette = Ref<TSqueletteEssai>(Creer<TSqueletteEssai>());
    FNetBase->SetGestionSquelette(Ref<IGestionSqueletteNetBase>(squelette.get()));
    FNetBase->SetEcritureCommandes(true);
    EXPECT_EQ(squelette->FRafraichissements, 1);
    // Setting the same value again must not rebuild the skeleton: the counter stays at 1 and goes
    // to 2 only with the write further down.
    FNetBase->SetEcritureCommandes(true);
    EXPECT_EQ(squelette->FRafraichissements, 1);

    ASSERT_TRUE(FNetBase->ChangerChemin(chemin, false));
    FNetBase->OuvrirFichierBase(TModeOuvertureFichierDynArray{GOF_LectureEcritureExclusive});
    FNetBase->SetVersion(TypeVersion{7, 2, 0}, true);
    FNetBase->RenouvelerIdentifiant();
    // The modified state is read from the session, so it is set there; a successful write clears
    // it.
    TPersonnalisationFactice::SessionDe(*FNetBase)->Modifiee = true;
    EXPECT_TRUE(FNetBase->EstBaseModifiee());

    // A null stream means the base's own file; a stream given here receives the image instead.
    FNetBase->EcrireBase(nullptr);
    EXPECT_FALSE(FNetBase->Option(onb_Ecriture));
    EXPECT_FALSE(FNetBase->EstBaseModifiee());
    EXPECT_EQ(squelette->FRafraichissements, 2);
    EXPECT_TRUE(FNetBase->FichierOuvert());
    // The whole folder is listed, so a temporary file left behind by the replacement would show.
    EXPECT_EQ(QDir(FDossier.path()).entryList(QDir::Files), QStringList{u"b.base"_qs});

    // Held exclusively: only the open file can be tested.
    int32_t code = 0;
    uint8_t format = 0;
    TypeVersion version;
    // Testing by path has to open the file a second time, which the exclusive mode forbids: code
    // -2 and an exception. TesterFichierOuvert goes through the file already open and succeeds.
    EXPECT_THROW(FNetBase->TesterFichier(chemin, code, format, version), EExceptionNet);
    EXPECT_EQ(code, -2);
    uint32_t info = 0;
    EXPECT_EQ(FNetBase->TesterFichierOuvert(code, version, info), 0);
    EXPECT_EQ(version, (TypeVersion{7, 2, 0}));
}

TEST_F(NetBaseTest, AFailedWriteRaisesItsErrorAndTheSessionStaysModified) {
    ASSERT_TRUE(FNetBase->ChangerChemin(Chemin(u"c.base"_qs), false));
    FPersonnalisation->Pannes().EchecEcriture = true;
    TPersonnalisationFactice::SessionDe(*FNetBase)->Modifiee = true;
    // Declared outside the try so that the error taken from the exception can still be examined
    // after the handler has ended.
    Ref<IErreur> erreur;
    try {
        FNetBase->EcrireBase(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionEcritureFichier& e) {
        erreur = Supports<IErreur>(e.GetResultat());
        EXPECT_EQ(e.Message(), u"Erreur écriture base"_qs);
    }
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(), u"Erreur écriture base"_qs);
    // The error is a small tree: the general message on top, and one nested result that holds the
    // cause told by the file object.
    ASSERT_EQ(erreur->NombreResultats(), 1);
    EXPECT_EQ(erreur->GetResultats()[0]->GetMessage(), u"disque plein"_qs);
    EXPECT_TRUE(FNetBase->EstBaseModifiee());
    EXPECT_FALSE(FNetBase->Option(onb_Ecriture));
}

// Each write, flush and rename of a save fails in turn: the failure is reported, the
// former file stays byte for byte with nothing left beside it, and the base keeps it
// open; the save that gets through replaces it.
TEST_F(NetBaseTest, EachFailingWriteFlushOrRenameOfASaveLeavesTheFormerFileWhole) {
    using Operation = test::SystemeFichiersDefaillant::Operation;
    const QString chemin = Chemin(u"d.base"_qs);
    EcrireFichier(chemin, TypeVersion{7, 0});
    ASSERT_TRUE(FNetBase->ChangerChemin(chemin, false));
    FNetBase->OuvrirFichierBase(TModeOuvertureFichierDynArray{GOF_LectureEcritureExclusive});
    FNetBase->SetVersion(TypeVersion{7, 2, 0}, true);
    // Gives an empty array when the file cannot be opened, which would make two failed reads look
    // equal; hence the check below that the former bytes are not empty.
    const auto octets = [&] {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Hidden files are listed too, so that a temporary file with a leading dot cannot go
    // unnoticed.
    const auto fichiers = [&] { return QDir(FDossier.path()).entryList(QDir::Files | QDir::Hidden); };

    for (const Operation operation :
         {Operation::Ecriture, Operation::Synchronisation, Operation::Renommage}) {
        FNetBase->RenouvelerIdentifiant();  // so that every save changes the file
        const QByteArray ancien = octets();
        ASSERT_FALSE(ancien.isEmpty());
        // The rank tells which operation of that kind fails. If a save made two writes, ranks 1
        // and 2 would fail and rank 3 would find nothing to break, so the save would succeed and
        // end the loop.
        for (int rang = 1;; ++rang) {
            SCOPED_TRACE(testing::Message() << "operation " << int(operation) << ", rang " << rang);
            // The loop has no other bound: without this, a save that failed at every rank would
            // run for ever.
            ASSERT_LE(rang, 10);
            test::SystemeFichiersDefaillant systeme(operation, rang);
            Ref<IErreur> erreur;
            {
                // The replacement lasts for this block only, so the checks below, and the next
                // pass, do not run on the failing system.
                platform::SystemeFichiersRemplace remplace(systeme);
                try {
                    FNetBase->EcrireBase(nullptr);
                } catch (const EExceptionEcritureFichier& e) {
                    erreur = Supports<IErreur>(e.GetResultat());
                    EXPECT_TRUE(erreur);
                }
            }
            EXPECT_EQ(fichiers(), QStringList{u"d.base"_qs});
            EXPECT_TRUE(FNetBase->FichierOuvert());
            // AEchoue is not asked in this branch because, as told below, a save may succeed
            // although the chosen operation did fail.
            if (!erreur) {
                // Only after every earlier one failed; a folder that cannot be synced
                // once the new file is in place does not undo the save.
                EXPECT_GT(rang, 1);
                EXPECT_NE(octets(), ancien);
                int32_t code = -9;
                TypeVersion version;
                uint32_t info = 0;
                FNetBase->TesterFichierOuvert(code, version, info);
                EXPECT_EQ(code, 0);
                EXPECT_EQ(version, (TypeVersion{7, 2, 0}));
                break;
            }
            // Makes sure the error comes from the failure that was injected and not from something
            // else that went wrong.
            EXPECT_TRUE(systeme.AEchoue());
            ASSERT_TRUE(erreur);
            EXPECT_EQ(erreur->GetMessage(), u"Erreur écriture base"_qs);
            EXPECT_EQ(octets(), ancien);
        }
    }
}

TEST_F(NetBaseTest, WritingToAStreamLeavesTheFileAlone) {
    TMemoryStream flux;
    FNetBase->SetVersion(TypeVersion{7, 2, 0}, true);
    FNetBase->EcrireBase(&flux);
    EXPECT_GT(flux.Size(), 0);
    Ref<TListeNetFormatterClassMono> formats(Creer<TListeNetFormatterClassMono>(
        ClasseNetFormatter<TSupFormatterOrvMonoFichier>(), TypeVersion{7, 2, 0}));
    TFichierReseau f(&flux, ClasseFormatter<TBinaryFormatter>(), false);
    int32_t code = -9;
    uint32_t info = 0;
    uint8_t format = 0;
    TypeVersion version;
    // The outputs come in another order than in TNetBase::TesterFichierOuvert: code, info, format,
    // version here, against code, version, info there.
    formats->TesterFichierOuvert(&f, code, info, format, version);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(version, (TypeVersion{7, 2, 0}));
}

TEST_F(NetBaseTest, AbandonTextsByCause) {
    EXPECT_EQ(TNetBase::TexteCauseAbandon(TypeCauseAbandonLecture::VersionUlterieure),
              u"Cette base est illisible car enregistrée avec une version ultérieure !"_qs);
    // This text is handed out with its %s still in it, so whoever shows it has to fill it in.
    EXPECT_TRUE(
        TNetBase::TexteCauseAbandon(TypeCauseAbandonLecture::CommandeSurConversion).contains(u"%s"_qs));
    EXPECT_FALSE(TNetBase::TexteCauseAbandon(TypeCauseAbandonLecture::ErreurInconnue).isEmpty());
}

TEST_F(NetBaseTest, ForcedLocalProxiesGoToTheBaseOfTables) {
    auto locaux = std::make_unique<TListeProxiesServicesInvocables>();
    auto distants = std::make_unique<TListeProxiesServicesInvocables>();
    // The raw addresses are taken before the lists are moved into the base, since the unique
    // pointers are empty afterwards.
    auto* l = locaux.get();
    auto* d = distants.get();
    FNetBase->SetProxiesLocaux(std::move(locaux));
    EXPECT_EQ(FBaseXi->ProxiesServices(), l);
    FNetBase->SetProxiesDistants(std::move(distants));
    EXPECT_EQ(FBaseXi->ProxiesServices(), d);
    FNetBase->ForcerProxiesLocaux();
    EXPECT_EQ(FBaseXi->ProxiesServices(), l);
    FNetBase->RelacherProxiesLocaux();
    // Forcing is counted. If this extra release took the count to -1, the next ForcerProxiesLocaux
    // would only bring it back to 0 and the remote list would stay in use.
    FNetBase->RelacherProxiesLocaux();  // never below zero
    EXPECT_EQ(FBaseXi->ProxiesServices(), d);
    FNetBase->ForcerProxiesLocaux();
    EXPECT_EQ(FBaseXi->ProxiesServices(), l);
}

}  // namespace

TEST_F(NetBaseTest, NetworkDataReadTheBaseThroughItsInformationInterface) {
    FNetBase->SetVersion(TypeVersion({3, 1}), true);
    FNetBase->ActiverOption(onb_LectureDeFlux);
    // The query starts from another interface of the same object, as a caller that holds only the
    // IBaseDeDonnees would do. The values read through it must match those of the class.
    Ref<IInfosNetBase> infos = Supports<IInfosNetBase>(static_cast<IBaseDeDonnees*>(FNetBase.get()));
    ASSERT_TRUE(infos);
    EXPECT_EQ(TypeVersion::Comparer(infos->GetVersionBase(), TypeVersion({3, 1})), 0);
    EXPECT_EQ(infos->GetOptions(), FNetBase->GetOptions());
    EXPECT_TRUE(infos->EstEnLectureDeFlux());
}
