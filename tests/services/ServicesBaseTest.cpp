#include <gtest/gtest.h>

#include "support/ServicesEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

// The message of what the call raised, with a check of its class.
template <class E, class F>
QString MessageLeveFrame(F&& AAppel) {
    try {
        AAppel();
    } catch (const E& e) {
        return e.Message();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "another class: " << e.what();
        return {};
    }
    ADD_FAILURE() << "nothing raised";
    return {};
}

class TransactionAppelTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSalle = FPoste.AjouterSalle(1);
        FProf = FPoste.AjouterProf(1);
    }
    void ExpectInchangee() {
        EXPECT_EQ(FPoste.Salle(FSalle).Code, 1);
        EXPECT_EQ(FPoste.Salle(FSalle).Places, 0);
        EXPECT_EQ(FPoste.Prof(FProf).Niveau, 1);
        EXPECT_FALSE(FPoste.NetBase->TransactionEnCours());
        EXPECT_FALSE(FPoste.BaseXi->EstEnSimulation());
    }
    TPosteServicesEssai FPoste;
    uint32_t FSalle = 0;
    uint32_t FProf = 0;
};

TEST_F(TransactionAppelTest, ACallIsCommittedWhenItReturns) {
    FPoste.Appeler<&IServiceEssaiFrame::ModifierCode>(FSalle, 7);
    EXPECT_EQ(FPoste.Salle(FSalle).Code, 7);
    EXPECT_FALSE(FPoste.NetBase->TransactionEnCours());
}

TEST_F(TransactionAppelTest, ARefusalRollsBackEveryTableIncludingWhatAnotherServiceChanged) {
    EXPECT_EQ(MessageLeveFrame<EResultat>(
                  [&] { FPoste.Appeler<&IServiceEssaiFrame::ModifierToutPuisRefuser>(FSalle, FProf, 5); }),
              u"Article protégé");
    ExpectInchangee();
}

TEST_F(TransactionAppelTest, ASimulationCallThatReturnsLeavesTheBaseUnchanged) {
    FPoste.Invocateur->DonneesAnnexes = "SIMULATION";
    FPoste.Appeler<&IServiceEssaiFrame::ModifierCode>(FSalle, 7);
    ExpectInchangee();
}

TEST_F(TransactionAppelTest, AnnexDataOtherThanNothingOrSimulationIsRefusedBeforeTheMethodRuns) {
    for (const QByteArray& annexes : {QByteArray("SIMULATIO"), QByteArray("SIMULATION "),
                                      QByteArray("simulation"), QByteArray("\0", 1)}) {
        FPoste.Invocateur->DonneesAnnexes = annexes;
        EXPECT_EQ(MessageLeveFrame<Exception>(
                      [&] { FPoste.Appeler<&IServiceEssaiFrame::ModifierCode>(FSalle, 7); }),
                  LoadResString(InvocationReseau_RS_DonneesAnnexesInvalides))
            << annexes.toStdString();
        ExpectInchangee();
    }
}

TEST_F(TransactionAppelTest, ANestedTransactionStandsOrFallsWithinTheCall) {
    // Committed inside: both steps stay once the call commits.
    FPoste.Appeler<&IServiceEssaiFrame::ModifierEnDeuxTemps>(FSalle, 2, 0);
    EXPECT_EQ(FPoste.Salle(FSalle).Code, 2);
    EXPECT_EQ(FPoste.Salle(FSalle).Places, 20);
    // Refused inside: only the nested steps are undone, the call's own change stays.
    FPoste.Appeler<&IServiceEssaiFrame::ModifierEnDeuxTemps>(FSalle, 3, 1);
    EXPECT_EQ(FPoste.Salle(FSalle).Code, 3);
    EXPECT_EQ(FPoste.Salle(FSalle).Places, 20);
    // Under a simulation call the nested commit is undone with the call.
    FPoste.Invocateur->DonneesAnnexes = "SIMULATION";
    FPoste.Appeler<&IServiceEssaiFrame::ModifierEnDeuxTemps>(FSalle, 4, 0);
    EXPECT_EQ(FPoste.Salle(FSalle).Code, 3);
    EXPECT_EQ(FPoste.Salle(FSalle).Places, 20);
}

TEST_F(TransactionAppelTest, AForgottenNestedTransactionRollsEverythingBackAndSaysSo) {
    EXPECT_EQ(MessageLeveFrame<Exception>(
                  [&] { FPoste.Appeler<&IServiceEssaiFrame::OublierFinTransaction>(FSalle); }),
              u"GestionOubliFinTransaction");
    ExpectInchangee();
}

TEST_F(TransactionAppelTest, TheOptionWordTravelsWithItsMethodAndComesBackWithEachCall) {
    FPoste.Appeler<&IServiceEssaiFrame::ModifierCode>(FSalle, 7);
    EXPECT_EQ(FPoste.Invocateur->DernierDrapeaux, 12);
    FPoste.Appeler<&IServiceEssaiFrame::ModifierEnDeuxTemps>(FSalle, 2, 0);
    EXPECT_EQ(FPoste.Invocateur->DernierDrapeaux, 0);
    EXPECT_THROW(TServicesBaseTransactionnel::DefinirOptionsMethode(
                     FPoste.Liste.GetProxy(IServiceEssaiFrame::IID).get(), u"Inconnue"_qs, 4),
                 Exception);
}

TEST(ServicesBaseTransactionnel, OptionWordsAllowTheExclusiveModeByTheirBits) {
    struct Cas {
        int32_t Options;
        bool HorsModeExclusif, EnModeExclusif;
    };
    for (const Cas& c : {Cas{0, false, false}, Cas{4, true, false}, Cas{8, false, true}, Cas{12, true, true},
                         Cas{5, true, false}, Cas{9, false, true}}) {
        EXPECT_EQ(TServicesBaseTransactionnel::AutoriseHorsModeExclusif(c.Options), c.HorsModeExclusif)
            << c.Options;
        EXPECT_EQ(TServicesBaseTransactionnel::AutoriseEnModeExclusif(c.Options), c.EnModeExclusif)
            << c.Options;
    }
    EXPECT_TRUE(TServicesBaseTransactionnel::OptionsContiennent(7, 0));
    EXPECT_FALSE(TServicesBaseTransactionnel::OptionsContiennent(4, 12));
}

TEST(ServicesBaseTransactionnel, EndingByResultRollsBackOnlyOnAnError) {
    TPosteServicesEssai poste;
    const uint32_t salle = poste.AjouterSalle(1);
    auto terminerApresChangement = [&](const Ref<IResultat>& resultat) {
        Ref<ITransactionBase> t;
        poste.BaseXi->DebuterTransaction(false, t);
        TypeSalleTrans s = poste.Salle(salle);
        ++s.Code;
        poste.BaseXi->Salles->ModifierArticle(salle, &s);
        TServicesBaseTransactionnel::TerminerTransactionSelonResultat(t.get(), resultat.get());
        EXPECT_FALSE(poste.NetBase->TransactionEnCours());
        return poste.Salle(salle).Code;
    };
    EXPECT_EQ(terminerApresChangement(nullptr), 2);
    EXPECT_EQ(terminerApresChangement(NouveauResultat<TResultatBaseAnnulationTraitementSansErreur>()), 3);
    EXPECT_EQ(terminerApresChangement(NouveauResultat<TResultatBaseArticleProtege>()), 3);
    TServicesBaseTransactionnel::TerminerTransactionSelonResultat(nullptr, nullptr);
}

TEST(ServicesBase, RefusalChecksAskForALiveArticleThenWhetherTheTableAllowsIt) {
    TPosteServicesEssai poste;
    const uint32_t prof = poste.AjouterProf(1);
    const uint32_t parDefaut = poste.AjouterProf(-1);
    TXiProfEssai* profs = poste.BaseXi->Profs;
    for (auto verifier :
         {&TServicesBase::VerifierArticleSupprimable, &TServicesBase::VerifierArticleModifiable}) {
        EXPECT_NO_THROW(verifier(profs, prof));
        EXPECT_THROW(verifier(profs, 0), EExceptionArticleInexistant);
        EXPECT_THROW(verifier(profs, 99), EExceptionArticleInexistant);
        try {
            verifier(profs, parDefaut);
            ADD_FAILURE();
        } catch (const EResultat& e) {
            EXPECT_EQ(e.Message(), u"Le traitement n'est pas autorisé sur un article par défaut");
        }
    }
}

}  // namespace

// A service still holding the caller of its own call, suspended in a synchronous wait, is
// reached by another client's order nested in that wait: by a local call, which passes that
// client, or by a table's step, which passes nothing but runs in the nested order's call,
// named on the base's transaction chain (by the pipeline on the open transaction, then by
// the invocation step on the nested order's own). Either way the service judges that
// client while the nested order runs, then its own caller again once the nested
// transaction and order end. Called directly, it reads the call under way on the base's
// transactions or, between them, the server's own work; with nothing at all it raises.
TEST(ServicesBase, AServiceJudgesTheNewestCallItIsReachedInThenItsOwnAgain) {
    TPosteServicesEssai poste;
    auto* service = dynamic_cast<TServicesBase*>(
        Supports<IServiceEssaiProf>(poste.Liste.GetService(IServiceEssaiProf::IID)).get());
    ASSERT_TRUE(service);
    TBaseXi* base = poste.BaseXi.get();
    EXPECT_THROW(service->Appelant(), EContexteAppelAbsent);
    {
        const TAppelAuNomDe serveur(base, TypeAppelant(33, AutoriseModif));
        EXPECT_EQ(service->Appelant().Ident, 33u);
    }
    // Its own call, as the invocation step gives it: its transaction opened, named on it,
    // then given to the service.
    Ref<ITransactionBase> sienne;
    base->DebuterTransaction(false, sienne);
    const TContexteAppel x{base, sienne, TypeAppelant(11, AutoriseModif), 1};
    {
        const TAppelOuvert nommeX(base, x);
        EXPECT_EQ(service->Appelant().Ident, 11u);
        {
            const TContexteAppel y{base, nullptr, TypeAppelant(22, AutoriseConsult), 2};
            const TAppelOuvert ordre(base, y);  // the nested order, on x's transaction
            EXPECT_EQ(service->Appelant().Ident, 22u);
            Ref<ITransactionBase> imbriquee;
            base->DebuterTransaction(false, imbriquee);
            const TContexteAppel yAppel{base, imbriquee, y.Appelant, y.Connexion};
            {
                const TAppelOuvert nommeY(base, yAppel);
                EXPECT_EQ(service->Appelant().Ident, 22u);  // reached from a table's step
                const uint32_t vu = AppelerServiceLocal<IServiceEssaiProf, TypeRepliAppelLocal::SurRefus>(
                    &poste.Liste, yAppel, 0u, [&](IServiceEssaiProf&) { return service->Appelant().Ident; });
                EXPECT_EQ(vu, 22u);  // reached by a local call
            }
            imbriquee->Valider();
            EXPECT_EQ(service->Appelant().Ident, 22u);
        }
        EXPECT_EQ(service->Appelant().Ident, 11u);
        // A local call of its own call passing another caller: that caller while it is held.
        {
            const TContexteAppel y{base, sienne, TypeAppelant(22, AutoriseConsult), 2};
            const TServiceLocal<IServiceEssaiProf> local =
                ServiceLocalRequis<IServiceEssaiProf>(poste.Liste, y);
            EXPECT_EQ(service->Appelant().Statut, AutoriseConsult);
        }
        EXPECT_EQ(service->Appelant().Ident, 11u);
    }
    sienne->Valider();
    EXPECT_THROW(service->Appelant(), EContexteAppelAbsent);
}

// The server's own work names its caller on the base's manager, between transactions: the
// rows it writes there open no transaction (so the journal groups nothing new), and every
// transaction opened inside it reads it below its own calls, innermost first, until each
// ends. A base without a manager keeps its named calls itself; a scope outlives the base and
// manager it named on (an order may free the base it runs on).
TEST(ServicesBase, TheServersOwnWorkIsReadBelowTheTransactionsItOpensInnermostFirst) {
    TPosteServicesEssai poste;
    TBaseXi* base = poste.BaseXi.get();
    const auto ident = [&] { return AppelantDe(base).Ident; };
    {
        const TAppelAuNomDe serveur(base, TypeAppelant(5, AutoriseModif));
        EXPECT_EQ(ident(), 5u);
        poste.AjouterSalle(3);  // written in the server's name, outside any transaction
        EXPECT_FALSE(poste.NetBase->TransactionEnCours());
        Ref<ITransactionBase> t1;
        base->DebuterTransaction(false, t1);
        EXPECT_EQ(ident(), 5u);  // inherited
        {
            const TContexteAppel appel7{base, t1, TypeAppelant(7, AutoriseModif), 1};
            const TAppelOuvert nomme7(base, appel7);
            EXPECT_EQ(ident(), 7u);
            Ref<ITransactionBase> t2;
            base->DebuterTransaction(false, t2);
            EXPECT_EQ(ident(), 7u);
            {
                const TAppelAuNomDe serveurImbrique(base, TypeAppelant(9, AutoriseModif));
                EXPECT_EQ(ident(), 9u);
                Ref<ITransactionBase> t3;
                base->DebuterTransaction(false, t3);
                EXPECT_EQ(ident(), 9u);
                t3->Annuler();
                EXPECT_EQ(ident(), 9u);
            }
            EXPECT_EQ(ident(), 7u);
            t2->Valider();
            EXPECT_EQ(ident(), 7u);
            t1->Valider();  // before the scope that named 7 on it ends
            EXPECT_EQ(ident(), 5u);
        }
        EXPECT_EQ(ident(), 5u);
    }
    EXPECT_THROW(ident(), EContexteAppelAbsent);

    std::unique_ptr<TBaseFrameEssai> modele{TBaseXi::Creer<TBaseFrameEssai>()};
    ASSERT_EQ(modele->BaseTrans(), nullptr);
    {
        const TAppelAuNomDe surLeModele(modele.get(), TypeAppelant(4, AutoriseModif));
        EXPECT_EQ(AppelantDe(modele.get()).Ident, 4u);
        EXPECT_THROW(ident(), EContexteAppelAbsent);  // another base's work
        const TAppelAuNomDe libere(base, TypeAppelant(6, AutoriseModif));
        poste.NetBase.reset();
        poste.Liste.Vider();
        poste.BaseXi.reset();
    }
    EXPECT_THROW(AppelantDe(modele.get()), EContexteAppelAbsent);
}
