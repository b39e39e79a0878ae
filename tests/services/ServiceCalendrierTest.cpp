/*
 * Checks the calendar and civility services on a base holding just calendars, civilities and
 * resources. Most tests call the service objects directly, then read the tables to see what was
 * really stored. Refusals are compared by their message, and a null result stands for an operation
 * that had nothing to report. One test goes the long way round instead, through proxy, loop
 * invoker and call pipeline, to show that rights follow the context of each order. That path
 * relies on two file-level pointers, which must be set before a call is invoked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "foundation/runtime/InformationApplication.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Ressource.h"
#include "model/reference/ListesPersonnes.h"
#include "persistance/NetBaseTrans.h"
#include "services/frame/PipelineAppels.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/tables/ServiceCalendrier.h"
#include "support/BaseReferences.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/InvocateurBoucleEssai.h"
#include "support/NetBaseFactice.h"

namespace orv {
namespace {

// Calendars, civilities and resources of a small planning, with the two services on it.
class ServicesReferencesTest : public testing::Test {
protected:
    // The services are created in the constructor's body because by then the base, its
    // transactions and the list they are given have all been built.
    ServicesReferencesTest() {
        Calendriers = CreerServiceInvocable<TServiceCalendrier>(&Liste, nullptr, b.Base.get());
        Civilites = CreerServiceInvocable<TServiceCivilite>(&Liste, nullptr, b.Base.get());
    }
    // The list is emptied here, while every member of the fixture still exists, and not left to
    // the order in which the members are destroyed.
    ~ServicesReferencesTest() override { Liste.Vider(); }

    // Returns the number of the new calendar. A refusal is not caught here, so that the caller can
    // wrap the call in MessageRefus.
    uint32_t Calendrier(const QString& ALibelle, bool AParDefaut = false) {
        TNumero<TXiCalendrier> n;
        Calendriers->Creer(ALibelle, 0, AParDefaut, n);
        return n;
    }
    bool ParDefaut(uint32_t n) { return TableCalendriers->GetPointeurArticleExistant(n)->EstParDefaut; }
    // Writes a class straight into the resource table, without a service, to make a calendar or a
    // civility count as in use. 0 leaves the class without the one or the other.
    uint32_t Classe(uint32_t ACalendrier, uint32_t ACivilite = 0) {
        TypeRessource r;
        b.Table<TXiRessource>()->InitialiserArticle(&r);
        r.Genre = TypeGenreRessource::Classe;
        r.Nom = u"L1"_qs;
        r.NumeroCalendrier = ACalendrier;
        r.NumeroCivilite = ACivilite;
        return b.Table<TXiRessource>()->AjouterArticle(r);
    }
    // A user of a consultation group without any right, in the planning in service.
    void ConnecterConsultation() { Utilisateurs.ConnecterConsultation(b.Base.get()); }
    // Runs the call and returns the message of its refusal, or an empty string when it went
    // through. Only Exception and its descendants are caught; anything else goes on to the test.
    template <class F>
    static QString MessageRefus(F&& AAppel) {
        try {
            AAppel();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    // Must stay the first member: NetBase and the two table pointers are initialised from it.
    test::TBaseReferences b{{"TXiCalendrier", "TXiCivilite", "TXiRessource"}};
    // Gives the base its transactions.
    TMulticastEventsManager Application;
    std::unique_ptr<TNetBaseTrans> NetBase{std::make_unique<TNetBaseTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
        b.Base.get())};
    test::TBaseUtilisateursEssai Utilisateurs;
    TXiCalendrier* TableCalendriers = b.Table<TXiCalendrier>();
    TXiCivilite* TableCivilites = b.Table<TXiCivilite>();
    TListeProxiesServicesInvocables Liste;
    TServiceCalendrier* Calendriers = nullptr;
    TServiceCivilite* Civilites = nullptr;
};

TEST_F(ServicesReferencesTest, OnlyTheFirstCalendarOfAnEmptyTableMayBeCreatedAsDefault) {
    const uint32_t a = Calendrier(u"Année"_qs, true);
    EXPECT_TRUE(ParDefaut(a));
    // The table is no longer empty, so asking for a default calendar is refused even with a new
    // name.
    EXPECT_EQ(MessageRefus([&] { Calendrier(u"Bis"_qs, true); }), u"Modification impossible");
    // A calendar without a name is refused as a wrong call, with another message than the one for
    // a second default.
    EXPECT_EQ(MessageRefus([&] { Calendrier(QString()); }), u"Contexte d'appel incorrect");
    const uint32_t b2 = Calendrier(u"Semestre"_qs);
    EXPECT_FALSE(ParDefaut(b2));
    // Only "Année" and "Semestre" were stored; the two refused creations left no row.
    EXPECT_EQ(TableCalendriers->NombreArticles(), 2);
}

TEST_F(ServicesReferencesTest, TheDefaultMovesOnlyToAnotherCalendar) {
    const uint32_t a = Calendrier(u"A"_qs, true), b2 = Calendrier(u"B"_qs);
    // Naming the calendar that is already the default neither throws nor cancels: the call returns
    // a result that carries an explanation, and the flags stay as they were.
    const Ref<IResultat> meme = Calendriers->ModifierParDefaut(a);
    ASSERT_TRUE(meme);
    EXPECT_FALSE(meme->EstAnnulation());
    EXPECT_EQ(meme->GetMessage(), u"Pour modifier le calendrier par défaut, vous devez désigner le nouveau.");
    EXPECT_TRUE(ParDefaut(a));
    EXPECT_FALSE(ParDefaut(b2));

    // The null result means the move was made with nothing to report. The flag leaves A as it
    // reaches B, so a single calendar keeps it.
    EXPECT_FALSE(Calendriers->ModifierParDefaut(b2));
    EXPECT_FALSE(ParDefaut(a));
    EXPECT_TRUE(ParDefaut(b2));
}

TEST_F(ServicesReferencesTest, WithoutADefaultCalendarNamingOneFailsAndChangesNothing) {
    const uint32_t a = Calendrier(u"A"_qs);
    // The calendar named does exist. What is missing is a current default to take the flag from,
    // and the call fails before it sets the flag on the new one.
    EXPECT_THROW(Calendriers->ModifierParDefaut(a), EExceptionArticleInexistant);
    EXPECT_FALSE(ParDefaut(a));
}

TEST_F(ServicesReferencesTest, ModifyingKeepsTheStoredIdentAndDefaultFlag) {
    const uint32_t a = Calendrier(u"A"_qs, true);
    const uint32_t ident = TableCalendriers->GetPointeurArticleExistant(a)->Ident;
    // A copy of the row, so that the stored calendar can change only through Modifier.
    TypeCalendrier c = *TableCalendriers->GetPointeurArticleExistant(a);
    // The identifier and the flag are altered on purpose: the service must take the new name and
    // ignore these two.
    c.Ident = 999;
    c.EstParDefaut = false;
    c.Libelle = u"Autre"_qs;
    Calendriers->Modifier(a, c);
    // The row is fetched again after the call, so the checks read what is stored now.
    const TypeCalendrier& stocke = *TableCalendriers->GetPointeurArticleExistant(a);
    EXPECT_EQ(stocke.Ident, ident);
    EXPECT_TRUE(stocke.EstParDefaut);
    EXPECT_EQ(stocke.Libelle, u"Autre");
}

TEST_F(ServicesReferencesTest, ACalendarInUseOrTheDefaultOneIsNotDeleted) {
    const uint32_t parDefaut = Calendrier(u"A"_qs, true), utilise = Calendrier(u"B"_qs),
                   libre = Calendrier(u"C"_qs);
    // The class is what makes B a calendar in use; A is protected by its default flag and C by
    // nothing.
    Classe(utilise);
    EXPECT_EQ(MessageRefus([&] { Calendriers->Supprimer(utilise); }), u"L'élement est déjà affecté");
    EXPECT_EQ(MessageRefus([&] { Calendriers->Supprimer(parDefaut); }),
              u"Le traitement n'est pas autorisé sur un article par défaut");
    Calendriers->Supprimer(libre);
    EXPECT_FALSE(TableCalendriers->ArticleExiste(libre));
    // A and B remain, as both refusals left their row in place.
    EXPECT_EQ(TableCalendriers->NombreArticles(), 2);
}

TEST_F(ServicesReferencesTest, DeletingAnArrayGoesOnPastARefusedCalendarAndNamesIt) {
    Calendrier(u"A"_qs, true);
    const uint32_t utilise = Calendrier(u"B"_qs), libre = Calendrier(u"C"_qs);
    Classe(utilise);
    // The refused calendar comes first in the array, so the deletion of the second proves that the
    // loop went on.
    const Ref<IResultat> r = Calendriers->SupprimerTableau(TCardinalDynArray{utilise, libre},
                                                           TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    auto tableau = Supports<IResultatOperationTableau>(r);
    // Of the two calendars one is deleted and one is refused. The refused number and its message
    // are both found in the result, the message in a result of its own.
    EXPECT_EQ(tableau->NombreSucces(), 1);
    EXPECT_EQ(tableau->ArticlesEnErreur(), TCardinalDynArray{utilise});
    ASSERT_EQ(r->NombreResultats(), 1);
    EXPECT_EQ(r->GetResultats()[0]->GetMessage(), u"L'élement est déjà affecté");
    EXPECT_FALSE(TableCalendriers->ArticleExiste(libre));
}

TEST_F(ServicesReferencesTest, CancellingOnErrorRefusesTheArrayAndTheCallRollsBackWhatWasDone) {
    Calendrier(u"A"_qs, true);
    const uint32_t c1 = Calendrier(u"B"_qs), c2 = Calendrier(u"C"_qs), utilise = Calendrier(u"D"_qs),
                   c4 = Calendrier(u"E"_qs);
    Classe(utilise);
    // The transaction is opened by the test around the array call, because the service stops at
    // the error without restoring what it had already deleted.
    Ref<ITransactionBase> appel;
    Calendriers->DebuterTransaction(false, appel);
    try {
        // B and C are deleted, D is refused because a class uses it, and E is not tried: two
        // successes and one number in error.
        Calendriers->SupprimerTableau(TCardinalDynArray{c1, c2, utilise, c4},
                                      TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        FAIL() << "no refusal";
    } catch (const EResultat& e) {
        // The exception carries the same kind of array result that a call which goes on would have
        // returned.
        auto tableau = Supports<IResultatOperationTableau>(e.GetResultat());
        ASSERT_TRUE(tableau);
        EXPECT_EQ(tableau->NombreSucces(), 2);
        EXPECT_EQ(tableau->ArticlesEnErreur(), TCardinalDynArray{utilise});
    }
    EXPECT_TRUE(TableCalendriers->ArticleExiste(c4));  // never reached
    // Rolling back brings B and C back, which makes five calendars again with A, D and E.
    appel->Annuler();
    EXPECT_EQ(TableCalendriers->NombreArticles(), 5);
}

TEST_F(ServicesReferencesTest, AConsultationProfileChangesNoCalendarNorCreatesACivility) {
    const uint32_t a = Calendrier(u"A"_qs, true), b2 = Calendrier(u"B"_qs);
    // Connected only after the two calendars exist, since the same creations would be refused from
    // here on.
    ConnecterConsultation();
    TNumero<TXiCalendrier> n;
    TNumero<TXiCivilite> civilite;
    EXPECT_EQ(MessageRefus([&] { Calendriers->Creer(u"C"_qs, 0, false, n); }), u"Droits insuffisants");
    EXPECT_EQ(MessageRefus([&] { Calendriers->ModifierParDefaut(b2); }), u"Droits insuffisants");
    EXPECT_EQ(MessageRefus([&] { Calendriers->ModifierProprietaire(b2, 0); }), u"Droits insuffisants");
    EXPECT_EQ(MessageRefus([&] { Calendriers->Supprimer(b2); }), u"Droits insuffisants");
    EXPECT_EQ(MessageRefus([&] { Civilites->Creer(u"M."_qs, civilite); }), u"Droits insuffisants");
    // The refusals must also leave the data alone: A is still the default, and neither table has
    // gained or lost a row.
    EXPECT_TRUE(ParDefaut(a));
    EXPECT_EQ(TableCalendriers->NombreArticles(), 2);
    EXPECT_EQ(TableCivilites->NombreArticles(), 0);
}

// The pipeline that runs the calls of ServicesReferencesTest.EachCall...: each call's bytes
// become an invocation order carrying the context of the order under way, as the server end
// hands them on.
TPipelineAppels* PipelineReferences = nullptr;
// The context of the order under way, or null outside any order. It is borrowed from ExecuterOrdre
// and holds only while that order's steps run.
const TContexteAppel* OrdreReferences = nullptr;
// Captures nothing, so it finds the pipeline and the current order through the two pointers above.
// PipelineReferences must be set before the first call.
void InvoquerParPipelineReferences(TListeProxiesServicesInvocables& AListe, const TGUID& AService,
                                   int32_t AIndice, const QByteArray& ARequete,
                                   const QByteArray& ADonneesAnnexes, QByteArray& AReponse) {
    TOrdreInvocationService ordre;
    ordre.Service = AService;
    ordre.IndiceMethode = AIndice;
    ordre.Parametres = ARequete;
    ordre.DonneesAnnexes = ADonneesAnnexes;
    // The caller is taken from the order under way and not from the request's bytes. Outside an
    // order the pointer is null and there is no context to hand on.
    PipelineReferences->Invoquer(TExecutionOrdre{OrdreReferences, nullptr}.ContexteRequis(), ordre, AListe,
                                 AReponse);
}

TEST_F(ServicesReferencesTest, EachCallIsCheckedAgainstTheCallerOfItsOwnContext) {
    // A reader without any right and a planner, both in the planning in service.
    const uint32_t profil = Utilisateurs.Profil(u"Planning"_qs, u"4000"_qs);
    Utilisateurs.Enregistrer(profil);
    const QByteArray aucun(32, '\0');
    const uint32_t lecteur = Utilisateurs.Utilisateur(u"lecteur"_qs);
    Utilisateurs.Affecter(lecteur, profil, Utilisateurs.Groupe(u"Lecteurs"_qs, GA_Consult, &aucun));
    const uint32_t planificateur = Utilisateurs.Utilisateur(u"planificateur"_qs);
    Utilisateurs.Affecter(planificateur, profil, Utilisateurs.Groupe(u"Planificateurs"_qs, GA_Modif));

    InstallerTransactionsAppels(Liste, b.Base.get());
    Ref<TPipelineAppels> pipeline(Creer<TPipelineAppels>([this] { return b.Base.get(); }));
    PipelineReferences = pipeline.get();
    Ref<test::TInvocateurBoucleEssai> invocateur(Creer<test::TInvocateurBoucleEssai>(&Liste));
    invocateur->Executer = &InvoquerParPipelineReferences;
    const Ref<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceCalendrier::IID);
    proxy->SetInvocateur(Ref<IInvocateurService>(invocateur.get()));
    // Calls through the proxy, unlike the fixture's Calendrier helper, so the arguments travel as
    // bytes to the invoker. An empty answer means the calendar was created.
    const auto creer = [&](const QString& ALibelle) {
        return MessageRefus([&] {
            TNumero<TXiCalendrier> n;
            AppelerDistant<&IServiceCalendrier::Creer>(*dynamic_cast<TProxyServiceInvocable*>(proxy.get()),
                                                       ALibelle, TNumero<TXiCalendrier>(), false, n);
        });
    };
    // Both clients get AutoriseModif, and only their identity and connection differ. The different
    // answers must therefore come from the rights of their groups.
    const auto client = [&](uint32_t AUtilisateur, int32_t AConnexion) {
        return TContexteAppel{nullptr, nullptr, TypeAppelant(Utilisateurs.Ident(AUtilisateur), AutoriseModif),
                              AConnexion};
    };

    // Each order's calls carry its context, as the server end gives it to the orders it reads.
    const auto ordre = [&](const TContexteAppel& AClient, const std::function<void()>& AEtapes) {
        pipeline->ExecuterOrdre(AClient, [&](const TContexteAppel& AOrdre) {
            // The outer order is saved and put back after the steps, so orders can be nested: once
            // the planner's inner order ends, the reader's context is current again for the
            // creation of C.
            const TContexteAppel* precedent = std::exchange(OrdreReferences, &AOrdre);
            AEtapes();
            OrdreReferences = precedent;
        });
    };
    QStringList refus;
    ordre(client(lecteur, 1), [&] {
        refus << creer(u"A"_qs);
        // The planner's order runs while the reader's waits on a synchronous send.
        ordre(client(planificateur, 2), [&] { refus << creer(u"B"_qs); });
        refus << creer(u"C"_qs);
    });
    ordre(client(planificateur, 2), [&] { refus << creer(u"D"_qs); });
    // Outside any order the call names nobody: refused, never run as the server's own work.
    EXPECT_THROW(creer(u"E"_qs), EContexteAppelAbsent);
    // The proxy lets go of the invoker, and the file-level pointer of the pipeline, before both go
    // out of scope with the test.
    proxy->SetInvocateur(nullptr);
    PipelineReferences = nullptr;

    // In the order of the calls: A refused, B created inside the reader's order, C refused again,
    // D created. C is the telling one, since it would pass if the planner's context had stayed
    // behind.
    EXPECT_EQ(refus,
              QStringList({u"Droits insuffisants"_qs, QString(), u"Droits insuffisants"_qs, QString()}));
    // The two calendars are B and D; the call made outside any order added none.
    EXPECT_EQ(TableCalendriers->NombreArticles(), 2);
    // No call leaves its context behind: the base is back to the test's own work.
    EXPECT_EQ(AppelCourant(), &b.Appel.Contexte());
}

TEST_F(ServicesReferencesTest, CivilitiesAreUniqueByNameAndKeptWhileInUse) {
    TNumero<TXiCivilite> m, mme;
    Civilites->Creer(u"M."_qs, m);
    Civilites->Creer(u"Mme"_qs, mme);
    TNumero<TXiCivilite> doublon;
    // The name "M." is already taken, so the second creation throws and the table keeps its two
    // rows.
    EXPECT_THROW(Civilites->Creer(u"M."_qs, doublon), Exception);
    EXPECT_EQ(TableCivilites->NombreArticles(), 2);
    Civilites->ModifierNom(mme, u"Mlle"_qs);
    EXPECT_EQ(TableCivilites->NomCivilite(mme), u"Mlle");

    // A class that uses civility M. and no calendar. It blocks the deletion, which is refused with
    // the message for default rows, not the one a calendar in use gets.
    Classe(0, m);
    EXPECT_EQ(MessageRefus([&] { Civilites->Supprimer(m); }),
              u"Le traitement n'est pas autorisé sur un article par défaut");
    const Ref<IResultat> r = Civilites->SupprimerTableau(TCardinalDynArray{mme},
                                                         TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // A null result: every deletion of the array went through. A refusal would have returned a
    // result naming the row.
    EXPECT_FALSE(r);
    EXPECT_FALSE(TableCivilites->ArticleExiste(mme));
    EXPECT_TRUE(TableCivilites->ArticleExiste(m));
}

}  // namespace
}  // namespace orv
