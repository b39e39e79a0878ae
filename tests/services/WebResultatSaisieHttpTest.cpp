// The results of web entries: their messages, the outcome of a gatherer, and article
// results travelling as table name and ident.
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/types/BinaryFormatter.h"
#include "persistance/CommandesModification.h"
#include "services/frame/ResultatBase.h"
#include "services/web/ResultatSaisieHttp.h"
#include "support/NetBaseFactice.h"
#include "support/SallesTrans.h"

namespace orv {
namespace {

// R cannot be deduced from the argument, so callers name the result class; the interface reference
// returned lets different classes sit in one list.
template <class R>
Ref<IResultat> ResultatHttp(const QString& AMessage = {}) {
    return NouveauResultat<R>(AMessage);
}

// What AAppel raised, as the result its EResultatSaisieHttp carried; nil when nothing.
template <class F>
Ref<IResultat> ResultatLeve(F&& AAppel) {
    // Other exception types are not caught here, so they escape and fail the calling test instead
    // of passing for "nothing raised".
    try {
        AAppel();
    } catch (const EResultatSaisieHttp& e) {
        return e.GetResultat();
    }
    return nullptr;
}

TEST(ResultatSaisieHttp, MessagesNameTheKindThenTheText) {
    EXPECT_EQ(ResultatHttp<TErreurSaisieHttp>(u"Domaine vide"_qs)->GetMessage(),
              u"ResultatSaisieHttp [Erreur] Domaine vide"_qs);
    // With no text the space after the bracket stays, which is why the success messages expected
    // elsewhere end with one.
    EXPECT_EQ(ResultatHttp<TSuccesSaisieHttp>()->GetMessage(), u"ResultatSaisieHttp [Succes] "_qs);
    EXPECT_EQ(ResultatHttp<TErreurCritiqueSaisieHttp>(u"x"_qs)->GetMessage(),
              u"ResultatSaisieHttp [Erreur Critique] x"_qs);
    EXPECT_EQ(ResultatHttp<TAnnulationSaisieHttp>(u"x"_qs)->GetMessage(),
              u"ResultatSaisieHttp [Annulation] x"_qs);
    // The XML error has a prefix of its own, with neither the common heading nor a kind in
    // brackets, though it is also a critical error by its class name.
    EXPECT_EQ(ResultatHttp<TErreurCritiqueXmlSaisieHttp>(u"Erreur xml"_qs)->GetMessage(),
              u"Erreur deserialisation Xml Erreur xml"_qs);
    // Raising one raises the web-entry exception carrying it.
    const Ref<IResultat> annulation = ResultatHttp<TAnnulationSaisieHttp>();
    // References are compared, so it must be the very same result that travels in the exception,
    // not an equal one.
    EXPECT_EQ(ResultatLeve([&] { annulation->Lever(); }), annulation);
}

// The four answers exclude one another: an error next to a critical error gives critical true and
// error false, and a success counts when nothing worse is there.
TEST(ResultatSaisieHttp, AGathererTakesTheFirstOutcomeOfCriticalErrorCancellationSuccess) {
    struct Cas {
        std::vector<Ref<IResultat>> Sous;
        bool Critique, Erreur, Annulation, Succes;
    };
    const auto succes = [] { return ResultatHttp<TSuccesSaisieHttp>(); };
    const auto annulation = [] { return ResultatHttp<TAnnulationSaisieHttp>(); };
    const auto erreur = [] { return ResultatHttp<TErreurSaisieHttp>(); };
    const auto critique = [] { return ResultatHttp<TErreurCritiqueSaisieHttp>(); };
    for (const Cas& c :
         {Cas{{annulation(), succes()}, false, false, true, false},
          Cas{{erreur(), critique()}, true, false, false, false},
          Cas{{succes(), erreur()}, false, true, false, false}, Cas{{succes()}, false, false, false, true},
          // A refusal of a service is an error too, though not a web-entry one.
          Cas{{succes(), NouveauResultat<TResultatBaseDroitsInsuffisants>()}, false, true, false, false}}) {
        auto* operation = Creer<TResultatOperationSaisieHttp>();
        // Takes a reference before anything else uses the object, so that it stays alive through
        // the loop and is released at the end of the case. The cast goes by way of
        // IResultatSaisieHttp to reach the IResultat of that interface.
        const Ref<IResultat> garde(static_cast<IResultat*>(static_cast<IResultatSaisieHttp*>(operation)));
        for (const Ref<IResultat>& r : c.Sous) operation->AjouterResultat(r.get());
        EXPECT_EQ(operation->EstErreurCritique(), c.Critique);
        EXPECT_EQ(operation->EstErreur(), c.Erreur);
        EXPECT_EQ(operation->EstAnnulation(), c.Annulation);
        EXPECT_EQ(operation->EstSucces(), c.Succes);
    }
}

TEST(ResultatSaisieHttp, AGathererRecordsOutcomesAndRaisesItselfOnAnError) {
    const Ref<IResultatOperationSaisieHttp> g = CreerResultatOperationSaisieHttp();
    Ref<IResultat> final;
    // With nothing gathered there is no final result: the call answers false and the reference
    // stays nil.
    EXPECT_FALSE(g->ResultatFinal(final));
    EXPECT_EQ(final, nullptr);
    // The answer says whether the entry may go on, not whether the result was recorded: a success
    // gives true, a cancellation gives false, and the two results left out below give true as
    // well.
    EXPECT_TRUE(g->AjouterResultatSaisie(ResultatHttp<TSuccesSaisieHttp>().get()));
    EXPECT_FALSE(g->AjouterResultatSaisie(ResultatHttp<TAnnulationSaisieHttp>().get()));
    // Neither a plain result nor a service's refusal is recorded.
    EXPECT_TRUE(g->AjouterResultatSaisie(NouveauResultat<TResultat>().get()));
    EXPECT_TRUE(g->AjouterException(EResultat(NouveauResultat<TResultatBaseDroitsInsuffisants>())));
    // The success and the cancellation.
    EXPECT_EQ(g->NombreResultats(), 2);
    // A gatherer given to a gatherer adds what it holds, one level down.
    const Ref<IResultatOperationSaisieHttp> deux = CreerResultatOperationSaisieHttp();
    deux->AjouterResultatSaisie(ResultatHttp<TSuccesSaisieHttp>().get());
    deux->AjouterResultatSaisie(ResultatHttp<TSuccesSaisieHttp>().get());
    g->AjouterResultatSaisie(Supports<IResultat>(Ref<IInterface>(deux.get())).get());
    // The two already held plus the two successes of the second gatherer; counting that gatherer
    // itself as one would give 3.
    EXPECT_EQ(g->NombreResultats(), 4);
    EXPECT_TRUE(g->ResultatFinal(final));
    // Three successes do not outweigh the one cancellation.
    EXPECT_TRUE(final->EstAnnulation());

    // An error does not come back as false: the call raises, and the lambda lets ResultatLeve
    // catch what it carries.
    const Ref<IResultat> leve = ResultatLeve(
        [&] { g->AjouterResultatSaisie(ResultatHttp<TErreurSaisieHttp>(u"Domaine vide"_qs).get()); });
    ASSERT_TRUE(leve);
    // What is raised is the gatherer itself, the same object as the final result taken earlier,
    // and its message is now that of the error.
    EXPECT_EQ(leve, final);
    EXPECT_EQ(leve->GetMessage(), u"ResultatSaisieHttp [Erreur] Domaine vide"_qs);
    // The error was recorded before the exception left, so the count went from 4 to 5.
    EXPECT_EQ(g->NombreResultats(), 5);
    // An exception without a result becomes a critical error with its message.
    const Ref<IResultat> panne = ResultatLeve([&] { g->AjouterException(std::runtime_error("panne")); });
    ASSERT_TRUE(panne);
    EXPECT_TRUE(EstErreurCritiqueSaisieHttp(panne.get()));
    EXPECT_EQ(panne->GetMessage(), u"ResultatSaisieHttp [Erreur Critique] panne"_qs);
}

// A base of rooms whose table travels as "SALLES".
struct PosteSaisieHttp {
    // NetBase keeps pointers to Application and BaseXi, so both are declared before it: members
    // are destroyed in reverse order, and it goes first.
    TMulticastEventsManager Application;
    std::unique_ptr<test::TBaseSallesTrans> BaseXi{TBaseXi::Creer<test::TBaseSallesTrans>()};
    std::unique_ptr<test::TNetBaseSallesTrans> NetBase{std::make_unique<test::TNetBaseSallesTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
        BaseXi.get())};
    PosteSaisieHttp() { NetBase->InstancierNetTables(); }
    // The context holds a pointer to NetBase, so a formatter made here must be used while the
    // poste is alive.
    Possede<TBinaryFormatter> Formateur(const QByteArray& AOctets = {}) {
        Possede<TBinaryFormatter> f(Creer<TBinaryFormatter>(TEncoding::UTF8(), true));
        f->SetContext(
            Ref<IInterface>(static_cast<IContexteNetDonnees*>(Creer<TContexteNetBase>(NetBase.get()))));
        f->GetStream()->Memoire()->Charger(AOctets);
        return f;
    }
};

// Several 32-bit words in a row, low byte first: {7, 6} gives 07 00 00 00 06 00 00 00.
QByteArray MotsLE(std::initializer_list<uint32_t> AMots) {
    QByteArray o;
    for (uint32_t m : AMots)
        for (int i = 0; i < 4; ++i) o.append(char((m >> (8 * i)) & 0xFF));
    return o;
}

TEST(ResultatSaisieHttp, AnArticleResultTravelsAsTableNameAndIdent) {
    PosteSaisieHttp poste;
    // The freed first row is taken again under a new ident: idents, not rows, travel.
    test::TypeSalleTrans s{0, 1, 0};
    poste.BaseXi->Salles->SupprimerArticle(poste.BaseXi->Salles->AjouterArticle(s));
    const uint32_t n = poste.BaseXi->Salles->AjouterArticle(s);
    const uint32_t ident = poste.BaseXi->Salles->IdentParNumero(n);
    // If ident and row number were equal, the byte comparison below could not tell which of them
    // was written.
    ASSERT_NE(ident, n);
    auto* resultat = Creer<TErreurArticleSaisieHttp>(7u, poste.BaseXi->Salles, n);
    const Ref<IResultat> garde(static_cast<IResultat*>(resultat));
    Possede<TBinaryFormatter> ecrivain = poste.Formateur();
    resultat->Serialiser(ecrivain.get(), {});
    const QByteArray octets = ecrivain->GetStream()->Memoire()->Donnees();
    // No sub-result, an empty message, code 7, "SALLES", the ident.
    EXPECT_EQ(octets.toHex(), (MotsLE({0, 0, 7, 6}) + QByteArray("SALLES") + MotsLE({ident})).toHex());

    // Starts without table, row or code, so whatever is checked below came from the bytes.
    auto* relu = Creer<TErreurArticleSaisieHttp>();
    const Ref<IResultat> gardeRelu(static_cast<IResultat*>(relu));
    relu->Deserialiser(poste.Formateur(octets).get(), {});
    EXPECT_EQ(relu->GetNumeroArticle(), n);
    EXPECT_EQ(relu->Xi(), poste.BaseXi->Salles);
    EXPECT_EQ(relu->GetCode(), 7u);
    EXPECT_TRUE(relu->EstErreur());

    // Once the row is gone, writing has no ident to give for it and reading finds no row for the
    // ident; both must raise, not yield a result about nothing.
    poste.BaseXi->Salles->SupprimerArticle(n);
    EXPECT_THROW(resultat->Serialiser(poste.Formateur().get(), {}), EExceptionArticleInexistant);
    EXPECT_THROW(relu->Deserialiser(poste.Formateur(octets).get(), {}), EExceptionArticleInexistant);
}

TEST(ResultatSaisieHttp, AResultReadBackByItsClassNameIsTheSameKindOfResult) {
    // As a peer reads what a call answers: a result of the class its name gives.
    for (const Ref<IResultat>& r :
         {ResultatHttp<TSuccesSaisieHttp>(u"ok"_qs),
          ResultatHttp<TErreurCritiqueSaisieHttp>(u"Noeud _Signature_ non trouvé"_qs),
          NouveauResultat<TResultatOperationSaisieHttp>()}) {
        SCOPED_TRACE(r->GetMessage().toStdString());
        // No context is set on these formatters, unlike those of the poste: the results sent here
        // refer to no article.
        Possede<TBinaryFormatter> ecrivain(Creer<TBinaryFormatter>(TEncoding::UTF8(), true));
        // WriteObject puts the class name in the stream along with the data, and ReadObject builds
        // the object from it, so both sides must use the same format.
        ecrivain->WriteObject(r.get(), TFSComplet::Format());
        Possede<TBinaryFormatter> lecteur(Creer<TBinaryFormatter>(TEncoding::UTF8(), true));
        lecteur->GetStream()->Memoire()->Charger(ecrivain->GetStream()->Memoire()->Donnees());
        const Ref<IResultat> relu = Supports<IResultat>(lecteur->ReadObject(TFSComplet::Format()));
        // Supports gives nil if the object read is not a result, and the lines below would then go
        // through a nil reference.
        ASSERT_TRUE(relu);
        EXPECT_EQ(relu->GetMessage(), r->GetMessage());
        EXPECT_EQ(EstErreurCritiqueSaisieHttp(relu.get()), EstErreurCritiqueSaisieHttp(r.get()));
        EXPECT_EQ(Supports<IResultatSaisieHttp>(relu)->EstSucces(),
                  Supports<IResultatSaisieHttp>(r)->EstSucces());
    }
}

}  // namespace
}  // namespace orv
