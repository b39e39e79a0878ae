/*
 * Exercises the two calls that fetch the users base over an interlocutor, without opening a link.
 * A fake manager, registered as the process's extension, serves both as the holder that writes the
 * base and as the requester that reads it, so its single list of calls shows the whole exchange in
 * order. The fake interlocutor encodes the request, runs the decoded order, then decodes the
 * answer into the order it was given. The tests compare that list and the request bytes, first for
 * fetches that succeed and then for two that fail.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/Extensions.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"

using namespace orv;

namespace {

// A users-base manager that writes a base named after the flag and notes every call.
class TGestionBaseUtilisateursEssaiRecuperation : public TObjetInterfacable,
                                                  public virtual IGestionNetBaseUtilisateurs {
    ORV_INTERFACES(TObjetInterfacable, IGestionBaseUtilisateurs, IGestionNetBaseUtilisateurs)
public:
    TGestionBaseUtilisateursEssaiRecuperation() : TObjetInterfacable(true) {}
    TBaseXiUtilisateurs* GetBaseXi() override { return nullptr; }
    void Instancier() override { Appels.push_back(QStringLiteral("Instancier")); }
    void Liberer() override { Appels.push_back(QStringLiteral("Liberer")); }
    void EcrireFlux(TStream& flux, bool sansUtilisateurs) override {
        // A bool passed to arg is written as 1 or 0, which gives entries such as "EcrireFlux 1".
        Appels.push_back(QStringLiteral("EcrireFlux %1").arg(sansUtilisateurs));
        // The two texts differ so that the reading side can show which kind of base crossed.
        const QByteArray base = sansUtilisateurs ? "profils" : "base entiere";
        flux.WriteBuffer(base.constData(), base.size());
    }
    void LireFlux(TStream& flux, bool sansUtilisateurs) override {
        // Takes all that is left in the stream, so bytes too many or too few would show in the
        // recorded text.
        QByteArray lu(int(flux.Reste()), '\0');
        flux.ReadBuffer(lu.data(), lu.size());
        Appels.push_back(QStringLiteral("LireFlux %1 %2").arg(QString::fromLatin1(lu)).arg(sansUtilisateurs));
    }
    std::vector<QString> Appels;
};

// Interlocutor 8: what it is given to send crosses as bytes, is run by the holder of
// the base (this process's manager) and its answer is read back into the order.
class TInterlocuteurEssaiRecuperation : public TObjetInterfacable,
                                        public virtual IInterlocuteur,
                                        public virtual IComportementSynchrone {
    ORV_INTERFACES(TObjetInterfacable, IInterlocuteur, IComportementSynchrone)
public:
    TInterlocuteurEssaiRecuperation() : TObjetInterfacable(true) {}
    void EnvoyerOrdreSynchrone(TOrdreReseau* ordre, uint32_t selecteur, Ref<IResultat>& resultat) override {
        Selecteurs.push_back(selecteur);
        Requetes.push_back(EcrireRequeteOrdre(*ordre));
        // The request is already recorded here, but the order is not run and no answer is read: a
        // refusal leaves neither EcrireFlux nor LireFlux in the manager's list.
        if (Refus) {
            resultat = Refus;
            return;
        }
        const QByteArray& requete = Requetes.back();
        // The order that runs is rebuilt from the bytes alone, so a field that the encoding drops
        // cannot reach TraiterLocalement.
        Possede<TOrdreReseau> recu =
            LireRequeteOrdre(reinterpret_cast<const uint8_t*>(requete.constData()), uint32_t(requete.size()));
        recu->TraiterLocalement();
        const QByteArray reponse = EcrireReponseOrdre(*recu);
        EXPECT_TRUE(LireReponseOrdre(reinterpret_cast<const uint8_t*>(reponse.constData()),
                                     uint32_t(reponse.size()), *ordre));
    }
    std::vector<uint32_t> Selecteurs;
    std::vector<QByteArray> Requetes;
    Ref<IResultat> Refus;
};

struct RecuperationBaseUtilisateurs : ::testing::Test {
    void SetUp() override {
        TCommandeRecupererBaseUtilisateurs::Declarer();
        // The manager is held by the fixture's own reference, which outlives TearDown, so it still
        // exists when the extension is withdrawn.
        TSingletonDictionnaireExtensions::AjouterExtension(
            IGestionBaseUtilisateurs::IID, static_cast<IGestionBaseUtilisateurs*>(gestion.get()));
    }
    void TearDown() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
    }

    Ref<TGestionBaseUtilisateursEssaiRecuperation> gestion =
        Creer<TGestionBaseUtilisateursEssaiRecuperation>();
    Ref<TInterlocuteurEssaiRecuperation> interlocuteur = Creer<TInterlocuteurEssaiRecuperation>();
};

}  // namespace

TEST_F(RecuperationBaseUtilisateurs, TheFirstFetchRemakesThePairThenReadsOnlyTheServerProfiles) {
    EXPECT_TRUE(RecupererBaseUtilisateursInitiale(interlocuteur.get()));
    // The old pair is released and remade before anything is sent; the flag 1 then appears on the
    // writing side and on the reading side.
    EXPECT_EQ(gestion->Appels,
              (std::vector<QString>{"Liberer", "Instancier", "EcrireFlux 1", "LireFlux profils 1"}));
    EXPECT_EQ(interlocuteur->Selecteurs, (std::vector<uint32_t>{2}));
    // The request asks for an answer and ends with the flag.
    ASSERT_EQ(interlocuteur->Requetes.size(), 1u);
    EXPECT_TRUE(interlocuteur->Requetes[0].endsWith('\x01'));

    // Requetes is not cleared with the calls, so the second request is found at index 1 below.
    gestion->Appels.clear();
    RecupererBaseUtilisateurs(interlocuteur.get());
    // This fetch leaves the pair in place: no Liberer or Instancier, and the flag 0 asks for the
    // entire base.
    EXPECT_EQ(gestion->Appels, (std::vector<QString>{"EcrireFlux 0", "LireFlux base entiere 0"}));
    EXPECT_TRUE(interlocuteur->Requetes[1].endsWith('\x00'));
}

TEST_F(RecuperationBaseUtilisateurs, AFetchThatFailsLeavesTheNewBaseEmpty) {
    // Refused by the link, then with no link held under its number.
    interlocuteur->Refus = Ref<IResultat>(NouvelleErreur(QStringLiteral("lien coupé")));
    EXPECT_FALSE(RecupererBaseUtilisateursInitiale(interlocuteur.get()));
    // The pair is remade even though the fetch fails, and nothing is read into it afterwards.
    EXPECT_EQ(gestion->Appels, (std::vector<QString>{"Liberer", "Instancier"}));

    gestion->Appels.clear();
    EXPECT_FALSE(RecupererBaseUtilisateursInitiale(nullptr));
    EXPECT_EQ(gestion->Appels, (std::vector<QString>{"Liberer", "Instancier"}));
}
