/*
 * Checks the numbered list of bases, in which each entry pairs a base of tables with its persisted
 * base, and the process-wide instance of that list. The fakes and the subscriber write to one
 * shared journal, so a single comparison shows the order of creation, linking, announcement and
 * destruction. Most tests go through Instancier, which asks an instantiator for both halves, and
 * then FreeNetBase, which announces the removal before freeing, or Vider, which frees without
 * announcing. Destructors write to the journal too, so it has to outlive the bases.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/runtime/Exception.h"
#include "persistance/ListeBases.h"
#include "xi/BaseXi.h"

using namespace orv;

namespace {

// What happened to the bases, in order.
using TypeJournal = std::vector<QString>;

// Has no tables; it exists to leave a line in the journal when it is destroyed, which shows when
// the list frees this half of an entry.
class TBaseXiEssai : public TBaseXi {
public:
    TBaseXiEssai(int32_t ANumero, TypeJournal* AJournal) : TBaseXi(ANumero), FJournal(AJournal) {}
    ~TBaseXiEssai() override { FJournal->push_back(QStringLiteral("~BaseXi %1").arg(Numero())); }
    void DeclarerTables() override {}

private:
    // Not owned, and used in the destructor, so the journal must still exist when the list lets
    // the base go.
    TypeJournal* FJournal;
};

// The persisted half of an entry. Tests set its public fields directly to choose what it answers;
// its number is its own copy, so the destructor's line does not depend on the list.
class TNetBaseEssai : public INetBaseListe {
public:
    TNetBaseEssai(int32_t ANumero, TypeJournal* AJournal) : FNumero(ANumero), FJournal(AJournal) {}
    ~TNetBaseEssai() override { FJournal->push_back(QStringLiteral("~NetBase %1").arg(FNumero)); }
    void SetBaseXi(TBaseXi* ABaseXi) override { FBaseXi = ABaseXi; }
    bool EstChargee() override { return FChargee; }
    bool EstBaseModifiee() override { return FModifiee; }
    QString GetNomAffichage() override { return FNomAffichage; }
    QString GetChemin() override { return FChemin; }

    int32_t FNumero;
    TypeJournal* FJournal;
    // A plain pointer to the other half, set by the list when it links the entry and not owned;
    // this is why the persisted base should go first.
    TBaseXi* FBaseXi = nullptr;
    bool FChargee = false;
    bool FModifiee = false;
    QString FNomAffichage;
    QString FChemin;
};

class TInstanciateurEssai : public TObjetInterfacable, public virtual IInstanciateurBase {
    ORV_INTERFACES(TObjetInterfacable, IInstanciateurBase)
public:
    explicit TInstanciateurEssai(TypeJournal* AJournal) : TObjetInterfacable(true), FJournal(AJournal) {}

    // Both results go straight into the caller's pointers. The base of tables is stored before the
    // optional failure, so a raise leaves it there with no persisted base beside it.
    void InstancierBase(int32_t ANumero, std::unique_ptr<TBaseXi>& ABaseXi,
                        std::unique_ptr<INetBaseListe>& ANetBase) override {
        FJournal->push_back(QStringLiteral("Instancier %1").arg(ANumero));
        ABaseXi = TBaseXi::Creer<TBaseXiEssai>(ANumero, FJournal);
        if (FEchouerApresBaseXi) throw Exception(QStringLiteral("échec"));
        ANetBase = std::make_unique<TNetBaseEssai>(ANumero, FJournal);
    }
    // Raises when nothing is published instead of returning null, so a caller never has to test
    // the result.
    INetBaseListe* GetNetBasePubliee() override {
        if (!FPubliee) throw Exception(ListeBases_RS_AucuneBasePubliee);
        return FPubliee;
    }
    // Publishing the same base again or passing null is accepted. Replacing one base by another
    // takes two steps, null first, otherwise it raises.
    void SetNetBasePubliee(INetBaseListe* ANetBase) override {
        if (FPubliee && ANetBase && FPubliee != ANetBase) throw Exception(ListeBases_RS_DeuxBasesPubliees);
        FPubliee = ANetBase;
    }

    TypeJournal* FJournal;
    bool FEchouerApresBaseXi = false;
    INetBaseListe* FPubliee = nullptr;
};

// Records the events of the list with what the entry held at that moment.
class TAbonne {
public:
    // Subscribes to every event for as long as the object lives; tests keep it as a local variable
    // so that it ends before the list it listens to.
    TAbonne(TPublisher& APublisher, TypeJournal* AJournal) : FPublisher(APublisher), FJournal(AJournal) {
        FPublisher.AbonnerATout(TypeCallbackNotification(this, &TAbonne::Recevoir));
    }
    // The callback is built again from the same object and method, which is how the publisher
    // recognises the one to remove.
    ~TAbonne() { FPublisher.Desabonner({}, TypeCallbackNotification(this, &TAbonne::Recevoir)); }
    // Turns an event into a line such as "ELB_Suppression 2 lié=1": the name, its number, and 1
    // when both halves are present and the persisted one points to the other. The argument arrives
    // untyped and is taken to be the list's entry.
    void Recevoir(TPublisher*, TypeEvenement AEvenement, void* AArg) {
        auto couple = static_cast<TypeCoupleBaseXiNetBase*>(AArg);
        auto netBase = static_cast<TNetBaseEssai*>(couple->NetBase.get());
        QString texte = AEvenement.size() == 1 ? AEvenement[0] : QStringLiteral("?");
        FJournal->push_back(QStringLiteral("%1 %2 lié=%3")
                                .arg(texte)
                                .arg(TPublisherListeBases::QuelEvenementListeBases(texte))
                                .arg(netBase && couple->BaseXi && netBase->FBaseXi == couple->BaseXi.get()));
        // Runs after the line is written, so the journal shows the entry as it was before the
        // action changed the list.
        if (FAction) FAction();
    }
    TPublisher& FPublisher;
    TypeJournal* FJournal;
    std::function<void()> FAction;
};

class ListeBasesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is the one that keeps it alive; the raw pointer lets tests change its behaviour
        // while the list uses it.
        FInstanciateur = Creer<TInstanciateurEssai>(&FJournal);
        FListe.SetInstanciateurBase(FInstanciateur);
    }
    // The cast holds because the fixture's instantiator makes nothing but TNetBaseEssai. For an
    // empty entry the result is null.
    TNetBaseEssai* NetBase(int32_t ANumero) {
        return static_cast<TNetBaseEssai*>(FListe.GetNetBase(ANumero));
    }

    // Must stay declared before FListe: members are destroyed in reverse order, and the bases
    // freed with the list still write their last lines here.
    TypeJournal FJournal;
    TInstanciateurEssai* FInstanciateur = nullptr;  // held by the list
    TListeNetBases FListe;
};

}  // namespace

// Names are compared exactly: another case or an empty text gives -1, which belongs to no event.
TEST(ListeBases, EventPathsAreTheOneWordNamesOfTheEvents) {
    EXPECT_EQ(TPublisherListeBases::EvenementListeBases(ELB_AjoutCreation), QStringList{"ELB_AjoutCreation"});
    EXPECT_EQ(TPublisherListeBases::EvenementListeBases(ELB_AjoutManuel), QStringList{"ELB_AjoutManuel"});
    EXPECT_EQ(TPublisherListeBases::EvenementListeBases(ELB_Suppression), QStringList{"ELB_Suppression"});
    EXPECT_EQ(TPublisherListeBases::QuelEvenementListeBases(u"ELB_Suppression"), ELB_Suppression);
    EXPECT_EQ(TPublisherListeBases::QuelEvenementListeBases(u"ELB_AjoutManuel"), ELB_AjoutManuel);
    EXPECT_EQ(TPublisherListeBases::QuelEvenementListeBases(u"elb_suppression"), -1);
    EXPECT_EQ(TPublisherListeBases::QuelEvenementListeBases(u""), -1);
}

// The subscriber sees lié=1, so the two halves are linked before the announcement, and a
// subscriber can use the whole entry at once.
TEST_F(ListeBasesFixture, InstancierCreatesLinksAndAnnouncesTheBase) {
    TAbonne abonne(FListe.Publisher(), &FJournal);
    INetBaseListe* netBase = FListe.Instancier(0);

    ASSERT_NE(netBase, nullptr);
    EXPECT_EQ(netBase, FListe.GetNetBase(0));
    ASSERT_NE(FListe.GetBaseXi(0), nullptr);
    EXPECT_EQ(NetBase(0)->FBaseXi, FListe.GetBaseXi(0));
    EXPECT_EQ(FListe.GetBaseXi(0)->Numero(), 0);
    EXPECT_EQ(FJournal, (TypeJournal{"Instancier 0", "ELB_AjoutCreation 0 lié=1"}));
}

TEST_F(ListeBasesFixture, NumbersAreTakenFromTheFirstFreeEntryAndTheListGrowsOnDemand) {
    EXPECT_EQ(FListe.RangLibre(), 0);
    FListe.Instancier(0);
    // Skips number 1 on purpose: the list grows to three entries, and the hole is the next free
    // number.
    FListe.Instancier(2);
    EXPECT_EQ(FListe.Longueur(), 3);
    EXPECT_EQ(FListe.RangLibre(), 1);

    FJournal.clear();
    FListe.FreeNetBase(1);  // an empty entry: nothing happens
    EXPECT_TRUE(FJournal.empty());
    EXPECT_EQ(FListe.Longueur(), 3);

    // Asking past the end answers null without growing the list; Instancier is what brings the
    // length to 6, leaving 3 and 4 empty.
    EXPECT_EQ(FListe.GetNetBase(5), nullptr);
    EXPECT_EQ(FListe.GetBaseXi(5), nullptr);
    FListe.Instancier(5);
    EXPECT_EQ(FListe.Longueur(), 6);
    EXPECT_FALSE(FListe.NetBaseAssignee(3));
    EXPECT_FALSE(FListe.NetBaseAssignee(4));
    EXPECT_EQ(FListe.GetBaseXi(4), nullptr);
    EXPECT_EQ(FListe.RangLibre(), 1);

    FListe.Instancier(1);
    FListe.Instancier(3);
    FListe.Instancier(4);
    EXPECT_EQ(FListe.RangLibre(), 6);  // every entry taken: the length
}

// The order matters at both points: a subscriber can still reach the base being removed, and the
// persisted base, which points to the other half, is destroyed before it.
TEST_F(ListeBasesFixture, FreeNetBaseTellsSubscribersWhileTheEntryIsWholeThenFreesPersistedBaseFirst) {
    FListe.Instancier(0);
    FListe.Instancier(1);
    TAbonne abonne(FListe.Publisher(), &FJournal);
    // Drops the two creation lines, so the comparison starts at the removal.
    FJournal.clear();

    FListe.FreeNetBase(1);
    EXPECT_EQ(FJournal, (TypeJournal{"ELB_Suppression 2 lié=1", "~NetBase 1", "~BaseXi 1"}));
    // The length stays at 2 though the last entry was freed; the number is simply free again.
    EXPECT_EQ(FListe.Longueur(), 2);
    EXPECT_FALSE(FListe.NetBaseAssignee(1));
    EXPECT_EQ(FListe.GetBaseXi(1), nullptr);
    EXPECT_TRUE(FListe.NetBaseAssignee(0));
    EXPECT_EQ(FListe.RangLibre(), 1);
}

// The subscriber is in place and yet no event line appears. Entry 1 was never filled and leaves no
// trace, and the length goes back to 0, unlike after FreeNetBase.
TEST_F(ListeBasesFixture, ViderFreesEveryEntryInNumberOrderWithoutEvents) {
    FListe.Instancier(0);
    FListe.Instancier(2);
    TAbonne abonne(FListe.Publisher(), &FJournal);
    FJournal.clear();

    FListe.Vider();
    EXPECT_EQ(FJournal, (TypeJournal{"~NetBase 0", "~BaseXi 0", "~NetBase 2", "~BaseXi 2"}));
    EXPECT_EQ(FListe.Longueur(), 0);
    EXPECT_EQ(FListe.RangLibre(), 0);
    EXPECT_EQ(FListe.GetNetBase(0), nullptr);
}

TEST_F(ListeBasesFixture, RangNetBaseFindsTheNumberOfABase) {
    // The empty entry 0 gives the null search below its meaning: null must answer -1 and not the
    // number of the first empty entry.
    FListe.Instancier(1);  // entry 0 stays empty
    EXPECT_EQ(FListe.RangNetBase(FListe.GetNetBase(1)), 1);
    EXPECT_EQ(FListe.RangNetBase(nullptr), -1);
    // The search goes by address, so a base that was never in the list is not found, whatever
    // number it carries.
    TNetBaseEssai etrangere(9, &FJournal);
    EXPECT_EQ(FListe.RangNetBase(&etrangere), -1);
}

TEST_F(ListeBasesFixture, QueriesAnswerFromTheLoadedBaseOnly) {
    FListe.Instancier(0);
    NetBase(0)->FChemin = QStringLiteral("/srv/bases/Planning 2024.orv");
    NetBase(0)->FNomAffichage = QStringLiteral("Planning 2024");
    NetBase(0)->FModifiee = true;

    // Assigned but not loaded: only the path answers.
    EXPECT_TRUE(FListe.NetBaseAssignee(0));
    EXPECT_FALSE(FListe.NetBaseChargee(0));
    // The modified flag is passed on for a base that is not loaded as well.
    EXPECT_TRUE(FListe.NetBaseModifiee(0));
    EXPECT_EQ(FListe.NomFichierNetBase(0), QString());
    EXPECT_EQ(FListe.RepertoireNetBase(0), QString());
    EXPECT_EQ(FListe.NomAffichageNetBase(0), QString());
    EXPECT_EQ(FListe.CheminNetBase(0), QStringLiteral("/srv/bases/Planning 2024.orv"));

    NetBase(0)->FChargee = true;
    EXPECT_TRUE(FListe.NetBaseChargee(0));
    // The path is cut after its last separator, which stays with the folder: "/srv/bases/" and
    // "Planning 2024.orv" joined give the path again.
    EXPECT_EQ(FListe.NomFichierNetBase(0), QStringLiteral("Planning 2024.orv"));
    EXPECT_EQ(FListe.RepertoireNetBase(0), QStringLiteral("/srv/bases/"));
    EXPECT_EQ(FListe.NomAffichageNetBase(0), QStringLiteral("Planning 2024"));

    // Out of the list, below 0 included: nil, false, empty, never an exception.
    for (int32_t numero : {-1, 1, 1000}) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(FListe.GetNetBase(numero), nullptr);
        EXPECT_EQ(FListe.GetBaseXi(numero), nullptr);
        EXPECT_FALSE(FListe.NetBaseAssignee(numero));
        EXPECT_FALSE(FListe.NetBaseChargee(numero));
        EXPECT_FALSE(FListe.NetBaseModifiee(numero));
        EXPECT_EQ(FListe.NomFichierNetBase(numero), QString());
        EXPECT_EQ(FListe.RepertoireNetBase(numero), QString());
        EXPECT_EQ(FListe.NomAffichageNetBase(numero), QString());
        EXPECT_EQ(FListe.CheminNetBase(numero), QString());
    }
}

// The instantiator given with the call serves that call: its journal gets the line, and the one
// set on the list is not asked.
TEST_F(ListeBasesFixture, AGivenInstantiatorIsUsedInPlaceOfTheDefaultOne) {
    TypeJournal autreJournal;
    Ref<IInstanciateurBase> autre(Creer<TInstanciateurEssai>(&autreJournal));
    FListe.Instancier(3, autre.get());
    EXPECT_EQ(autreJournal.front(), QStringLiteral("Instancier 3"));
    EXPECT_TRUE(FJournal.empty());
    FListe.Vider();  // the bases write to autreJournal, which goes before the fixture
}

// Two refusals with two exception types, and in both the list stays at length 0: no entry is added
// before the checks.
TEST_F(ListeBasesFixture, InstancierWithoutAnyInstantiatorOrWithANegativeNumberRaises) {
    TListeNetBases liste;
    EXPECT_THROW(liste.Instancier(0), Exception);
    EXPECT_EQ(liste.Longueur(), 0);
    EXPECT_THROW(FListe.Instancier(-1), ERangeError);
    EXPECT_EQ(FListe.Longueur(), 0);
}

TEST_F(ListeBasesFixture, AFailingInstantiatorLeavesWhatItStoredAndPublishesNothing) {
    TAbonne abonne(FListe.Publisher(), &FJournal);
    FInstanciateur->FEchouerApresBaseXi = true;
    EXPECT_THROW(FListe.Instancier(0), Exception);
    EXPECT_EQ(FJournal, TypeJournal{"Instancier 0"});
    // The half already made stays in the entry, but an entry counts as taken by its persisted
    // base, so number 0 is still the first free one.
    EXPECT_NE(FListe.GetBaseXi(0), nullptr);
    EXPECT_FALSE(FListe.NetBaseAssignee(0));
    EXPECT_EQ(FListe.RangLibre(), 0);

    // The number can be taken again; the stray base of tables is replaced.
    FInstanciateur->FEchouerApresBaseXi = false;
    FListe.Instancier(0);
    EXPECT_TRUE(FListe.NetBaseAssignee(0));
    // The link must lead to the new base of tables, not to the one left by the failed attempt.
    EXPECT_EQ(NetBase(0)->FBaseXi, FListe.GetBaseXi(0));
}

// Reusing a number is a full removal followed by a creation: subscribers hear of the former base
// and it is destroyed before the instantiator is asked for the new one.
TEST_F(ListeBasesFixture, InstancierOnATakenNumberFreesTheFormerBaseTheOrdinaryWay) {
    FListe.Instancier(0);
    TAbonne abonne(FListe.Publisher(), &FJournal);
    FJournal.clear();

    INetBaseListe* nouvelle = FListe.Instancier(0);
    EXPECT_EQ(FJournal, (TypeJournal{"ELB_Suppression 2 lié=1", "~NetBase 0", "~BaseXi 0", "Instancier 0",
                                     "ELB_AjoutCreation 0 lié=1"}));
    EXPECT_EQ(FListe.RangNetBase(nouvelle), 0);
}

TEST_F(ListeBasesFixture, SubscribersMayChangeTheListWhileTheyAreTold) {
    TAbonne abonne(FListe.Publisher(), &FJournal);
    // Growing the list from inside the announcement must not move the announced entry.
    abonne.FAction = [this, &abonne] {
        abonne.FAction = nullptr;
        FListe.Instancier(50);
    };
    INetBaseListe* netBase = FListe.Instancier(0);
    EXPECT_EQ(netBase, FListe.GetNetBase(0));
    EXPECT_TRUE(FListe.NetBaseAssignee(50));

    // Emptying the list from inside a removal leaves nothing to free twice.
    abonne.FAction = [this] { FListe.Vider(); };
    // The subscriber empties the list while FreeNetBase is at work on entry 0, which must then
    // notice that the entry is gone. Vider announces nothing, so the action is not called again.
    FListe.FreeNetBase(0);
    EXPECT_EQ(FListe.Longueur(), 0);
    abonne.FAction = nullptr;
}

// The list does not keep the published base itself; it asks the instantiator set on it, so
// publishing through that object is enough for the list to answer.
TEST_F(ListeBasesFixture, ThePublishedBaseComesFromTheDefaultInstantiator) {
    EXPECT_THROW(FListe.NetBasePubliee(), Exception);
    FListe.Instancier(0);
    FInstanciateur->SetNetBasePubliee(FListe.GetNetBase(0));
    EXPECT_EQ(FListe.NetBasePubliee(), FListe.GetNetBase(0));

    // With no instantiator to ask, the list raises by itself, with a readable text and no null
    // access.
    TListeNetBases sansInstanciateur;
    try {
        sansInstanciateur.NetBasePubliee();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Aucune base n'est publiée"));
    }
}

TEST(ListeBasesGlobale, FreeFunctionsReachTheProcessWideListAndTheCurrentBase) {
    // Local to the test while the list is process-wide, so the bases must be freed by Finaliser
    // before the function ends, or they would write to a journal that is gone.
    TypeJournal journal;
    TListeNetBases& liste = ListeNetBasesGlobale();
    EXPECT_EQ(&liste, &TSingletonListeNetBases::GetListeNetBases());
    liste.SetInstanciateurBase(Creer<TInstanciateurEssai>(&journal));

    EXPECT_EQ(RangLibreNetBase(), 0);
    liste.Instancier(0);
    liste.Instancier(1);
    static_cast<TNetBaseEssai*>(NetBaseDeNumero(1))->FChemin = QStringLiteral("/b/copie.orv");
    // The current number is 0 without having been set, so the first base instantiated is the
    // current one.
    EXPECT_EQ(NumeroBaseCourante(), 0);
    EXPECT_EQ(NetBaseCourante(), NetBaseDeNumero(0));
    SetNumeroBaseCourante(1);
    EXPECT_EQ(NetBaseCourante(), NetBaseDeNumero(1));
    // Put back because the current number is shared by the whole process and not by this list
    // object alone.
    SetNumeroBaseCourante(0);

    EXPECT_TRUE(EstNetBaseAssignee(1));
    EXPECT_FALSE(EstNetBaseChargee(1));
    EXPECT_EQ(NomFichierDeNetBase(1), QString());
    EXPECT_EQ(RepertoireDeNetBase(1), QString());
    EXPECT_EQ(CheminDeNetBase(1), QStringLiteral("/b/copie.orv"));
    static_cast<TNetBaseEssai*>(NetBaseDeNumero(1))->FChargee = true;
    EXPECT_TRUE(EstNetBaseChargee(1));
    EXPECT_EQ(NomFichierDeNetBase(1), QStringLiteral("copie.orv"));
    EXPECT_EQ(RepertoireDeNetBase(1), QStringLiteral("/b/"));

    LibererNetBase(1);
    EXPECT_FALSE(EstNetBaseAssignee(1));
    EXPECT_EQ(RangLibreNetBase(), 1);

    // Finalisation frees the bases and the list; the next use makes a new one.
    TSingletonListeNetBases::Finaliser();
    // Base 1 was freed earlier, and within entry 0 the base of tables goes last, which makes this
    // the final line.
    EXPECT_EQ(journal.back(), QStringLiteral("~BaseXi 0"));
    EXPECT_EQ(ListeNetBasesGlobale().Longueur(), 0);
    EXPECT_EQ(ListeNetBasesGlobale().InstanciateurBase(), nullptr);
}

namespace {
// Notes which number the tables' globals are updated for, and whether they receive a base or are
// reset with nil.
class TMajGlobalesEssai : public TObjetInterfacable, public virtual IMajGlobalesTablesXi {
    ORV_INTERFACES(TObjetInterfacable, IMajGlobalesTablesXi)
public:
    explicit TMajGlobalesEssai(TypeJournal* AJournal) : TObjetInterfacable(true), FJournal(AJournal) {}
    void MettreAJour(int ANumero, TBaseXi* ABaseXi) override {
        FJournal->push_back(QStringLiteral("Globales %1 %2").arg(ANumero).arg(ABaseXi ? "base" : "nil"));
    }
    TypeJournal* FJournal;
};
}  // namespace

// The globals are set before subscribers hear of a creation and reset before they hear of a
// removal, so a subscriber finds them up to date in both cases. The base itself is destroyed after
// both.
TEST_F(ListeBasesFixture, TheGlobalsFollowCreationBeforeSubscribersAndRemovalBeforeThem) {
    FListe.SetMajGlobalesTablesXi(Creer<TMajGlobalesEssai>(&FJournal));
    TAbonne abonne(FListe.Publisher(), &FJournal);
    FListe.Instancier(2);
    FListe.FreeNetBase(2);
    FListe.Instancier(1);
    // Takes out a line that says nothing about the globals, which shortens the expected journal
    // below.
    FJournal.erase(std::remove(FJournal.begin(), FJournal.end(), QStringLiteral("Instancier 1")),
                   FJournal.end());
    FListe.Vider();  // the shutdown step leaves the globals alone
    EXPECT_EQ(FJournal,
              (TypeJournal{"Instancier 2", "Globales 2 base", "ELB_AjoutCreation 0 lié=1", "Globales 2 nil",
                           "ELB_Suppression 2 lié=1", "~NetBase 2", "~BaseXi 2", "Globales 1 base",
                           "ELB_AjoutCreation 0 lié=1", "~NetBase 1", "~BaseXi 1"}));
}

namespace {
// A persisted base that also offers what the scheduled tasks need.
class TNetBaseTachesEssai : public TNetBaseEssai, public INetBaseTaches {
public:
    using TNetBaseEssai::TNetBaseEssai;
    // Null is enough here: the test compares addresses and does not open or write anything.
    IFichierNetBaseTaches* GetFichierNetBase() override { return nullptr; }
    void EcrireBase(TStream*) override {}
};
}  // namespace

TEST(ListeBasesGlobale, TheProcessWideListIsHowTheScheduledTasksReachTheBases) {
    TypeJournal journal;
    TListeNetBases& liste = ListeNetBasesGlobale();
    // The function returns the list registered before, and this is the way to read it: null is put
    // in for a moment, and the next line restores what was there.
    IListeNetBasesTaches* enregistree = DefinirListeNetBasesTaches(nullptr);
    DefinirListeNetBasesTaches(enregistree);
    EXPECT_EQ(enregistree, &liste);

    liste.SetInstanciateurBase(Creer<TInstanciateurEssai>(&journal));
    liste.Instancier(0);
    auto taches = std::make_unique<TNetBaseTachesEssai>(1, &journal);
    // The address is taken before ownership passes to the entry, since taches is empty afterwards.
    TNetBaseTachesEssai* netBase = taches.get();
    // Replaces the persisted base made by Instancier, which is destroyed here, with one that also
    // offers the tasks' interface. Assigned directly, it is not linked to the base of tables.
    liste.Couple(0)->NetBase = std::move(taches);
    // The cast matters: INetBaseTaches is the second base class, so its address inside the object
    // may differ from that of the object.
    EXPECT_EQ(enregistree->NetBaseDeNumero(0), static_cast<INetBaseTaches*>(netBase));
    EXPECT_EQ(enregistree->NetBaseDeNumero(1), nullptr);
    liste.Instancier(1);  // a persisted base without the tasks' side
    // A base is there, but it does not implement INetBaseTaches, and the answer is null just as
    // for a number past the end.
    EXPECT_EQ(enregistree->NetBaseDeNumero(1), nullptr);

    TSingletonListeNetBases::Finaliser();
    // Finaliser also withdraws the registration, so the scheduled tasks are not left with a
    // pointer to the freed list.
    EXPECT_EQ(DefinirListeNetBasesTaches(nullptr), nullptr);
}
