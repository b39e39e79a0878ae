/*
 * Exercises a block of parameters and the net form that stores it in a base. The block's setter
 * warns its persistence, changes the number, then records a command unless recording is off.
 * Through the form, the base keeps copies for rollback, recognises misplaced readings and marks
 * its session modified. The fixture ties one block, one base and one form together, and the tests
 * watch the number, the recorded commands and the session.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "persistance/NetParametresBase.h"
#include "persistance/NetXi.h"
#include "support/NetBaseCommandes.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// A block of one number whose setter goes through its persistence, as the model's do.
class TBlocParam : public TParametresBase {
public:
    void InitialiserValeurs() override { FValeur = 0; }
    void AppliquerParametre(uint32_t, TDictionnaireParametres& AParametres) override {
        AParametres.TryGetInteger(u"Valeur"_qs, FValeur);
    }
    void SetValeur(int32_t AValeur) {
        // Has to come before the assignment: a copy saved for rollback must hold the old number.
        // Going from 1 to 5, it must save 1.
        AvantModification();
        FValeur = AValeur;
        // The number has already changed here, so this test holds back only the command. The name
        // in the command must be the one AppliquerParametre looks up.
        if (!SansEnregistrement())
            EnregistrerCommande(0, {CreerParametreInteger(AValeur, u"Valeur"_qs)}, false);
    }
    int32_t FValeur = 0;
};

// Its net form: the tag, the marker, the number.
class TNetBlocParam : public TNetParametresBase {
    ORV_CLASSE(TNetBlocParam, TNetParametresBase)
public:
    TNetBlocParam(TNetBase* ANetBase, TBlocParam* ABloc) : TNetParametresBase(ANetBase, u"BLOC"_qs, ABloc) {}
    void Lire(IFormatter* AFormatter) override {
        // The reading order mirrors Ecrire: tag, marker, number. A change to one needs the same
        // change to the other.
        TNetParametresBase::Lire(AFormatter);
        // Checked before the number is read, so a shifted stream raises while the block still has
        // its old value.
        VerifierCanary(AFormatter);
        AFormatter->ReadInteger(static_cast<TBlocParam*>(Parametres())->FValeur);
    }
    void Ecrire(IFormatter* AFormatter) override {
        // Raised before a byte is written, to play a copy that cannot be made.
        if (EchecEcriture) throw EWriteError(u"plein"_qs);
        TNetParametresBase::Ecrire(AFormatter);
        EcrireCanary(AFormatter);
        AFormatter->WriteInteger(static_cast<TBlocParam*>(Parametres())->FValeur);
    }
    bool EchecEcriture = false;
};

// The blocks' datum alone.
class TNetBaseParam : public test::TNetBaseCommandesGardees {
public:
    TNetBaseParam() { AjouterParamBase(); }
};

struct NetParametresBaseTest : ::testing::Test {
    // Declared before the base so that it is destroyed after it: the form that the base holds
    // points to this block.
    TBlocParam Bloc;
    TNetBaseParam NetBase;
    TNetBlocParam* Forme = nullptr;
    void SetUp() override {
        // Forme stays a plain pointer for the tests, while ownership passes to ParamBase on the
        // next line.
        Forme = Creer<TNetBlocParam>(&NetBase, &Bloc);
        NetBase.ParamBase->AjouterNetParametres(Possede<TNetParametresBase>(Forme));
    }
};

// Gives the message of a reading error, or an empty string when the read succeeds. Another kind of
// exception passes through and fails the test.
QString MessageLecture(TNetParametresBase& AForme, const QByteArray& AOctets) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    f.GetStream()->Memoire()->Charger(AOctets);
    try {
        AForme.Lire(&f);
    } catch (const EExceptionLectureFichier& e) {
        return e.Message();
    }
    return {};
}

}  // namespace

TEST_F(NetParametresBaseTest, AMisplacedReadingStopsAtTheNameOrTheMarker) {
    Bloc.FValeur = 9;
    TBinaryFormatter f(TEncoding::UTF8(), true);
    Forme->Ecrire(&f);
    const QByteArray octets = f.GetStream()->Memoire()->Donnees();
    // The tag, then the marker's bytes AB CD EF FF, then the value.
    TBinaryFormatter tag(TEncoding::UTF8(), true);
    tag.WriteString(u"BLOC"_qs);
    const QByteArray debut = tag.GetStream()->Memoire()->Donnees();
    ASSERT_TRUE(octets.startsWith(debut));
    EXPECT_EQ(octets.mid(debut.size(), 4), QByteArray("\xAB\xCD\xEF\xFF", 4));

    // Cleared so that the 9 found afterwards can only come from the bytes.
    Bloc.FValeur = 0;
    EXPECT_EQ(MessageLecture(*Forme, octets), QString());
    EXPECT_EQ(Bloc.FValeur, 9);

    QByteArray marqueurAbime = octets;
    // Damages the second byte of the marker, which begins right after the tag. Below, the last
    // letter of the tag changes from C to K with the length kept, so only the name is wrong.
    marqueurAbime[debut.size() + 1] = '\x00';
    QByteArray autreNom = octets;
    autreNom[debut.size() - 1] = 'K';
    struct Cas {
        const char* Quoi;
        QByteArray Octets;
        QString Message;
    } cas[] = {
        {"marker", marqueurAbime, u"Canary non vérifié (décalage ?)"_qs},
        {"truncated marker", octets.left(debut.size() + 2), u"Canary non vérifié (décalage ?)"_qs},
        {"name", autreNom, u"Nom de paramètres de base incorrect (décalage ?)"_qs},
    };
    for (const Cas& c : cas) EXPECT_EQ(MessageLecture(*Forme, c.Octets), c.Message) << c.Quoi;
}

TEST_F(NetParametresBaseTest, ARollbackRestoresTheBlockAsTheTransactionFirstSawIt) {
    Bloc.SetValeur(1);  // outside any transaction: nothing saved
    // The outer transaction saves 1 before the change to 5, and the inner one saves 5 before the
    // change to 7. The change to 9 must not replace that copy. The rollbacks therefore give 5,
    // then 1.
    NetBase.Debuter();
    Bloc.SetValeur(5);
    NetBase.Debuter();
    Bloc.SetValeur(7);
    Bloc.SetValeur(9);
    NetBase.Annuler();
    EXPECT_EQ(Bloc.FValeur, 5);
    NetBase.Annuler();
    EXPECT_EQ(Bloc.FValeur, 1);

    // Changed only inside the inner one, which commits: the outer rollback still undoes it.
    NetBase.Debuter();
    NetBase.Debuter();
    Bloc.SetValeur(4);
    NetBase.Valider();
    NetBase.Annuler();
    EXPECT_EQ(Bloc.FValeur, 1);

    // A copy that cannot be made is not kept: the next change saves the block.
    NetBase.Debuter();
    Forme->EchecEcriture = true;
    // The failed copy does not stop the change, so the block holds 5. The change to 6 then saves
    // that 5, and the rollback returns to it instead of to the 1 that stood before the
    // transaction.
    EXPECT_NO_THROW(Bloc.SetValeur(5));
    Forme->EchecEcriture = false;
    Bloc.SetValeur(6);
    NetBase.Annuler();
    EXPECT_EQ(Bloc.FValeur, 5);
}

TEST_F(NetParametresBaseTest, ASetterRecordsACommandOnlyWhileCommandsAreWritten) {
    Bloc.SetValeur(3);
    ASSERT_EQ(NetBase.Commandes.size(), 1u);
    auto* c = dynamic_cast<TDonneesCommandeParametreBase*>(NetBase.Commandes[0].get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetDonnee(), NetBase.ParamBase);
    EXPECT_EQ(c->NomParametresBase(), u"BLOC"_qs);
    int32_t valeur = 0;
    EXPECT_TRUE(c->Valeurs().TryGetInteger(u"Valeur"_qs, valeur));
    EXPECT_EQ(valeur, 3);

    NetBase.SetEcritureCommandes(false);
    EXPECT_TRUE(Forme->CommandesInactives());
    Bloc.SetValeur(4);
    EXPECT_EQ(NetBase.Commandes.size(), 1u);
    // A forced change is recorded all the same, to be written without being sent.
    Bloc.EnregistrerCommande(0, {TParametresBase::CreerParametreInteger(5, u"Valeur"_qs)}, true);
    // One entry per recorded command: 0 for the change to 3, 1 for the forced one. The change to 4
    // left none.
    EXPECT_EQ(NetBase.Modes, (std::vector<int32_t>{0, 1}));
}

TEST_F(NetParametresBaseTest, WithCommandsOffAChangeOfALoadedBaseStillMarksItModified) {
    auto* session = TPersonnalisationFactice::SessionDe(NetBase);
    ASSERT_NE(session, nullptr);
    NetBase.SetEcritureCommandes(false);
    EXPECT_FALSE(Forme->BaseChargee());
    Bloc.SetValeur(4);
    EXPECT_FALSE(session->Modifiee) << "a base being built is not modified";
    NetBase.ActiverOption(onb_Chargee);
    EXPECT_TRUE(Forme->BaseChargee());
    Bloc.SetValeur(5);
    EXPECT_TRUE(session->Modifiee);
    // The modified mark therefore does not depend on a command having been recorded.
    EXPECT_TRUE(NetBase.Commandes.empty());
    EXPECT_EQ(Forme->NumeroBase(), 0u);
}

TEST_F(NetParametresBaseTest, TheFormIsTheBlocksPersistenceUnlessTheBaseIsACopy) {
    EXPECT_EQ(Bloc.Persistance(), static_cast<IPersistanceParametresBase*>(Forme));
    TBlocParam autre;
    TNetBase copie(1, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()),
                   cOptionNetBaseCopie, nullptr);
    {
        // On a base opened as a copy, the form does not make itself the block's persistence.
        TNetBlocParam forme(&copie, &autre);
        EXPECT_EQ(autre.Persistance(), nullptr);
    }
    {
        TNetBlocParam forme(&NetBase, &autre);
        EXPECT_NE(autre.Persistance(), nullptr);
    }
    // The form withdrew from the block when it was destroyed. The block outlives it here and would
    // otherwise keep a dangling pointer.
    EXPECT_EQ(autre.Persistance(), nullptr);
}
