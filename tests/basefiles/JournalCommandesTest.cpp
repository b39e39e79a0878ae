// The base file's command journal as the transactional base writes and replays it: each
// entry is the command in its journal form, opening with its alias, and reads in a
// process that has declared nothing yet; entries in the former request form still
// replay; a command that does not replay stops the load saying which and why; a file an
// older version wrote is written whole before a command lands behind it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/Extensions.h"
#include "foundation/types/MetaInfo.h"
#include "network/tables/OrdresModification.h"
#include "support/JournauxTemoin.h"
#include "support/NetBaseFactice.h"
#include "support/SallesTrans.h"

using namespace orv;
using test::TBaseSallesTrans;
using test::TNetBaseSallesTrans;
using test::TypeSalleTrans;

namespace {

// A base of rooms on its file, changes journaled.
struct TPosteJournal {
    TMulticastEventsManager Application;
    std::unique_ptr<TBaseSallesTrans> BaseXi{TBaseXi::Creer<TBaseSallesTrans>()};
    std::unique_ptr<TNetBaseSallesTrans> NetBase{std::make_unique<TNetBaseSallesTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
        BaseXi.get())};

    void Journaliser() {
        NetBase->SetSuiviModifications(true);
        NetBase->SetEcritureCommandes(true);
    }
    // Created outside a transaction: committed, hence journaled, at once.
    uint32_t Ajouter(int32_t ACode) {
        TypeSalleTrans s{0, ACode, 0};
        return BaseXi->Salles->AjouterArticle(s);
    }
    QList<int32_t> Codes() const {
        QList<int32_t> codes;
        for (uint32_t n : BaseXi->Salles->Numeros())
            codes << BaseXi->Salles->GetPointeurArticleExistant(n)->Code;
        return codes;
    }
};

QByteArray OctetsJournalCommandes(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void RemplacerJournalCommandes(const QString& AChemin, const QByteArray& AOctets) {
    QFile f(AChemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(AOctets), AOctets.size());
}

QByteArray Le32JournalCommandes(int32_t AValeur) {
    return QByteArray(reinterpret_cast<const char*>(&AValeur), 4);
}

// A string as the file writes it: its 32-bit length, then its UTF-8 bytes.
QByteArray ChaineJournalCommandes(const QByteArray& ATexte) {
    return Le32JournalCommandes(int32_t(ATexte.size())) + ATexte;
}

// The messages of the results a failed read carries, its own first.
QStringList MessagesJournalCommandes(const EExceptionNet& AEchec) {
    QStringList messages{AEchec.Message()};
    if (const Ref<IResultat> r = AEchec.GetResultat())
        for (const Ref<IResultat>& sous : r->GetTousLesResultats()) messages << sous->GetMessage();
    return messages;
}

class JournalCommandesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDossier.isValid());
        test::DefinirInformationApplication(TypeVersion{7, 2, 0});
    }
    void TearDown() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }

    QString Chemin() const { return FDossier.filePath(u"salles.base"_qs); }
    // A new base of rooms written whole at Chemin(), journaling from then on.
    void CreerFichier(TPosteJournal& APoste) {
        Ref<IErreur> resultat;
        APoste.NetBase->CreerBaseVide(Chemin(), {}, resultat);
        ASSERT_FALSE(resultat) << resultat->GetMessage().toStdString();
        APoste.Journaliser();
        FTailleCreee = QFile(Chemin()).size();
    }
    // A fresh base reading Chemin(): the base written whole, then its journal replayed.
    void Lire(TPosteJournal& APoste) {
        Ref<IErreur> resultat;
        try {
            APoste.NetBase->LireFichierBase(Chemin(), {}, resultat);
        } catch (const EExceptionNet& e) {
            ADD_FAILURE() << MessagesJournalCommandes(e).join(u'\n').toStdString();
        }
        EXPECT_FALSE(resultat) << resultat->GetMessage().toStdString();
    }

    QTemporaryDir FDossier;
    int64_t FTailleCreee = 0;
};

}  // namespace

TEST_F(JournalCommandesTest, EachCommandIsJournaledWithItsAliasAndReadWhereNoneWasDeclared) {
    {
        TPosteJournal poste;
        ASSERT_NO_FATAL_FAILURE(CreerFichier(poste));
        poste.Ajouter(3);
        poste.Ajouter(5);
    }
    // "CMD", the size, then the command as an object in the journal form: its alias, the
    // datum's name, the genre (creation), the article as a sized block.
    const QByteArray journal = OctetsJournalCommandes(Chemin()).mid(FTailleCreee);
    ASSERT_TRUE(journal.startsWith(ChaineJournalCommandes("CMD"))) << journal.toHex().toStdString();
    EXPECT_EQ(journal.mid(11, 20), ChaineJournalCommandes("MA") + ChaineJournalCommandes("SALLES") +
                                       Le32JournalCommandes(cGenreCommandeCreation))
        << journal.toHex().toStdString();

    // A process that made no command: nothing declared but what the read declares itself.
    TSingletonMetaInfo::Restaurer(TListeMetaInfo());
    {
        TPosteJournal relu;
        ASSERT_NO_FATAL_FAILURE(Lire(relu));
        EXPECT_EQ(relu.Codes(), (QList<int32_t>{3, 5}));
    }

    // A crash in the middle of the second append: the first command alone replays.
    RemplacerJournalCommandes(Chemin(), OctetsJournalCommandes(Chemin()).chopped(3));
    TPosteJournal coupe;
    ASSERT_NO_FATAL_FAILURE(Lire(coupe));
    EXPECT_EQ(coupe.Codes(), QList<int32_t>{3});
}

TEST_F(JournalCommandesTest, EntriesInTheFormerRequestFormStillReplay) {
    TPosteJournal poste;
    ASSERT_NO_FATAL_FAILURE(CreerFichier(poste));
    poste.Ajouter(3);
    // The same command as the journal held it before: the order in request form.
    TPosteJournal autre;
    autre.NetBase->SetVersion(TypeVersion{7, 2, 0}, true);  // which makes its net tables
    auto* salles = dynamic_cast<TNetXi*>(autre.NetBase->GetNetDonneeParNom(u"SALLES"_qs));
    ASSERT_TRUE(salles);
    autre.Ajouter(8);  // the ident of this base's own room
    TCommandeModificationArticle ancienne(
        CreerPossede<TDonneesCommandeArticle>(salles, cGenreCommandeCreation, autre.Ajouter(9)));
    const QByteArray requete = ancienne.OctetsRequete();
    ASSERT_TRUE(requete.contains("TCOMMANDEMODIFICATIONARTICLE"));
    poste.NetBase->Fichier()->AjouterJournal({requete});
    poste.NetBase->FermerFichier();

    TSingletonMetaInfo::Restaurer(TListeMetaInfo());
    TPosteJournal relu;
    ASSERT_NO_FATAL_FAILURE(Lire(relu));
    EXPECT_EQ(relu.Codes(), (QList<int32_t>{3, 9}));
}

TEST_F(JournalCommandesTest, ACommandThatDoesNotReplayStopsTheLoadSayingWhichAndWhy) {
    auto journaux = Ref<test::TJournauxTemoin>(Creer<test::TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    {
        TPosteJournal poste;
        ASSERT_NO_FATAL_FAILURE(CreerFichier(poste));
        poste.Ajouter(3);
        // An article command for a table this base does not have, then a good one.
        poste.NetBase->Fichier()->AjouterJournal({ChaineJournalCommandes("MA") +
                                                  ChaineJournalCommandes("INCONNUE") +
                                                  Le32JournalCommandes(0) + Le32JournalCommandes(0)});
        poste.Ajouter(5);
    }
    const QString cause =
        u"La commande 2 du journal de salles.base n'a pas pu être rejouée : Commande de modification sans "
        u"donnée réseau"_qs;
    TPosteJournal relu;
    Ref<IErreur> resultat;
    try {
        relu.NetBase->LireFichierBase(Chemin(), {}, resultat);
        ADD_FAILURE() << "read";
    } catch (const EExceptionNet& e) {
        const QStringList messages = MessagesJournalCommandes(e);
        EXPECT_TRUE(messages.contains(cause)) << messages.join(u'\n').toStdString();
    }
    EXPECT_FALSE(relu.NetBase->EstChargee());
    ASSERT_EQ(journaux->Evenements.size(), 1);
    EXPECT_EQ(journaux->Evenements[0],
              u"Base|Anomalie|Commande du journal non rejouée|"_qs + cause + u"|1"_qs);
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
}

// Commands behind the header of an older version would be refused by the next read: the
// first change of such a base writes it whole, and the following ones are journaled.
TEST_F(JournalCommandesTest, AFileOfAnOlderVersionIsWrittenWholeBeforeItsFirstCommand) {
    test::DefinirInformationApplication(TypeVersion{7, 1, 0});
    {
        TPosteJournal ancienne;
        ASSERT_NO_FATAL_FAILURE(CreerFichier(ancienne));
        ancienne.Ajouter(3);
        ancienne.NetBase->EcrireBase(nullptr);  // as that version left it: whole
    }
    test::DefinirInformationApplication(TypeVersion{7, 2, 0});
    {
        TPosteJournal poste;
        ASSERT_NO_FATAL_FAILURE(Lire(poste));
        poste.Journaliser();
        poste.Ajouter(4);
        EXPECT_FALSE(OctetsJournalCommandes(Chemin()).contains("CMD"));
        poste.Ajouter(6);
        EXPECT_TRUE(OctetsJournalCommandes(Chemin()).contains("CMD"));
    }
    TPosteJournal relu;
    ASSERT_NO_FATAL_FAILURE(Lire(relu));
    EXPECT_EQ(relu.Codes(), (QList<int32_t>{3, 4, 6}));
    EXPECT_EQ(relu.NetBase->GetVersionBase(), (TypeVersion{7, 2, 0}));
}
