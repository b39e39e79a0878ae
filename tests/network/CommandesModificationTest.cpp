/*
 * Checks how changes to a table become commands, and how these travel to clients and into the
 * journal. A change goes through the table's delegate to the net base, which records a command
 * holding the article. One side writes the command, and another side reads it with a formatter
 * whose context names its own base, where applying it records no further command. A one-table base
 * of rooms and a one-number parameter block serve as the model. The older journal forms, the batch
 * for clients and the lookup of command classes are covered too.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "network/tables/OrdresModification.h"
#include "persistance/CommandesModification.h"
#include "persistance/NetParametresBase.h"
#include "persistance/NetXiTrans.h"
#include "support/NetBaseCommandes.h"
#include "xi/BaseXi.h"

using namespace orv;

namespace {

// Ident stays 0 in a new room: the table gives it its ident when the article is added.
struct TypeSalleCmd {
    uint32_t Ident = 0;
    int32_t Code = 0;
    int32_t Places = 0;
};
ORV_RECORD(TypeSalleCmd, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Places));

// A table of rooms whose deletion can be made to fail or to bring about another one. Both settings
// are -1 by default, a code the tests give to no room, so the table behaves normally until a test
// sets them.
class TXiSalleCmd : public TXiClientServeur<TypeSalleCmd> {
    ORV_CLASSE(TXiSalleCmd, TXiClientServeur<TypeSalleCmd>)
public:
    TXiSalleCmd() { ParCode = CreerIndex(true, {"Code"}); }
    TIndexComparaison<TypeSalleCmd>* ParCode;
    // A room of this code cannot be deleted.
    int32_t CodeProtege = -1;
    // Deleting a room of code Cascade.first deletes the room of code Cascade.second
    // first, through the delegate.
    std::pair<int32_t, int32_t> Cascade{-1, -1};
    // Reads the room before anything is removed, since both special cases depend on its code. The
    // refusal sets a status and returns false, and SupprimerArticle, which the tests call, then
    // raises EResultat.
    bool Supprimer(uint32_t n) override {
        const TArticleXi_* a = Article(n);
        const auto* s = a ? static_cast<const TypeSalleCmd*>(ContenuArticle(a)) : nullptr;
        if (s && s->Code == CodeProtege) {
            SetStatut(cStatutSuppressionRefusee);
            return false;
        }
        if (s && s->Code == Cascade.first) {
            // The number is noted during the loop and the deletion done after it, so the table
            // does not change while its numbers are being walked. 0 stands for not found.
            uint32_t autre = 0;
            for (uint32_t m : Numeros())
                if (GetPointeurArticleExistant(m)->Code == Cascade.second) autre = m;
            // Goes through SupprimerArticle and not Supprimer, so that the second deletion passes
            // through the delegate and gets its own command.
            if (autre != 0) SupprimerArticle(autre);
        }
        // The room itself goes last, after any deletion it brought about has ended.
        return TXiClientServeur<TypeSalleCmd>::Supprimer(n);
    }
};

// A block of one number, set through its persistence as the model's blocks are.
class TBlocCmd : public TParametresBase {
public:
    void InitialiserValeurs() override { FValeur = 0; }
    void AppliquerParametre(uint32_t, TDictionnaireParametres& AParametres) override {
        // Reads just this name: a command may carry other values, as the last test does with Nom
        // and Actif.
        AParametres.TryGetInteger(u"Valeur"_qs, FValeur);
    }
    int32_t FValeur = 0;
};

class TBaseSallesCmd : public TBaseXi {
public:
    TBaseSallesCmd() : TBaseXi(0) {}
    // Salles is a plain pointer to a table handed over to the base. It stays null until this
    // method has run, and TCoteCmd and the net base both read it right after the base is created.
    void DeclarerTables() override { Salles = AjouterTable(std::make_unique<TXiSalleCmd>()); }
    TXiSalleCmd* Salles = nullptr;
};

// The net form of the rooms table, under the name SALLES that commands write to designate it. The
// two conversions below use the same serialiser and type description in opposite directions, so a
// room must come back unchanged.
class TNetSalleCmd : public TNetXiTrans {
    ORV_CLASSE(TNetSalleCmd, TNetXiTrans)
public:
    TNetSalleCmd(TNetBase* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable)
        : TNetXiTrans(ANetBase, ABase, ATable, u"SALLES"_qs, nullptr, QByteArray("\x01", 1)) {}
    Ref<ISerialisateurParametre> CreerSerialisateurArticle(int32_t AOptions) override {
        return SerialisateurParametrePourType(TypeInfo<TypeSalleCmd>(), sizeof(TypeSalleCmd), AOptions);
    }
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>&, bool) override {
        DepuisFormeNative(SerialisateurArticle(), TypeInfo<TypeSalleCmd>(), ANet, AArticle);
    }
    void ArticleVersNet(const void* AArticle, void* ANet, Ref<IResultat>&, uint32_t, bool) override {
        VersFormeNative(SerialisateurArticle(), TypeInfo<TypeSalleCmd>(), AArticle, ANet);
    }
};

// The rooms' net table, then the blocks' datum.
class TNetBaseCmd : public test::TNetBaseCommandesGardees {
public:
    // ABaseXi must already have its tables, because Salles is passed on here.
    explicit TNetBaseCmd(TBaseSallesCmd* ABaseXi) : TNetBaseCommandesGardees(ABaseXi) {
        Net = Creer<TNetSalleCmd>(this, ABaseXi, ABaseXi->Salles);
        AjouterNetDonnee(Net);
        AjouterParamBase();
    }
    // Gives null when the command at i is of another class, and at() throws when there is no such
    // command. The pointer stays owned by Commandes.
    TDonneesCommandeArticle* Article(size_t i) const {
        return dynamic_cast<TDonneesCommandeArticle*>(Commandes.at(i).get());
    }

    TNetSalleCmd* Net;
};

// One side: a base of rooms with its net base.
struct TCoteCmd {
    // The order of these members matters: NetBase and Salles are both initialised from BaseXi.
    std::unique_ptr<TBaseSallesCmd> BaseXi = TBaseXi::Creer<TBaseSallesCmd>();
    std::unique_ptr<TNetBaseCmd> NetBase = std::make_unique<TNetBaseCmd>(BaseXi.get());
    TXiSalleCmd* Salles = BaseXi->Salles;

    // The net base refers to BaseXi, so it has to go first.
    ~TCoteCmd() { NetBase.reset(); }
    uint32_t Ajouter(int32_t ACode, int32_t APlaces) {
        TypeSalleCmd s{0, ACode, APlaces};
        // Returns the article's number in this table, which is not its ident: the number serves
        // for local access, the ident travels in commands.
        return Salles->AjouterArticle(s);
    }
    // A formatter whose context is this side's base, over AOctets.
    Possede<TBinaryFormatter> Lecteur(const QByteArray& AOctets) {
        // The context is what lets a command being read find the table or block it names, so the
        // same bytes read with another side's formatter resolve to that side's objects.
        Possede<TBinaryFormatter> f(Creer<TBinaryFormatter>(TEncoding::UTF8(), true));
        f->SetContext(
            Ref<IInterface>(static_cast<IContexteNetDonnees*>(Creer<TContexteNetBase>(NetBase.get()))));
        f->GetStream()->Memoire()->Charger(AOctets);
        return f;
    }
};

// The container must hold a room, as the cast is not checked. The reference points into the
// container and is good for no longer than its value.
const TypeSalleCmd& SalleDe(TConteneurParametre* AConteneur) {
    return *static_cast<const TypeSalleCmd*>(AConteneur->AdresseValeur());
}

QByteArray OctetsDe(TBinaryFormatter& AFormatter) {
    return AFormatter.GetStream()->Memoire()->Donnees();
}

}  // namespace

TEST(CommandesModification, ChangesThroughTheDelegateBecomeCommandsAndArePublished) {
    TCoteCmd serveur;
    QStringList publies;
    // Notes each event without its first part, joined by slashes, so a creation ends up as
    // ApresCreation/1. Events with no article number, such as AvantCreation, leave a single word.
    struct TAbonneCmd {
        QStringList* Recus;
        void Recevoir(TPublisher*, TypeEvenement AEvenement, void*) {
            *Recus << QStringList(AEvenement.begin() + 1, AEvenement.end()).join(u'/');  // after the class
        }
    } abonne{&publies};
    serveur.BaseXi->Publisher().AbonnerTable(nullptr, cNotifGenerique, 0, {&abonne, &TAbonneCmd::Recevoir});

    const uint32_t n = serveur.Ajouter(3, 20);
    // A copy: the stored room must keep its old value until ModifierArticle replaces it.
    TypeSalleCmd s = *serveur.Salles->GetPointeurArticleExistant(n);
    s.Places = 25;
    serveur.Salles->ModifierArticle(n, s);
    serveur.Salles->SupprimerArticle(n);

    ASSERT_EQ(serveur.NetBase->Commandes.size(), 3u);
    for (int32_t genre = 0; genre < 3; ++genre) {
        TDonneesCommandeArticle* c = serveur.NetBase->Article(size_t(genre));
        ASSERT_NE(c, nullptr);
        // The three changes were made in the order of the genres, so the index is also the
        // expected genre: 0 creation, 1 modification, 2 deletion.
        EXPECT_EQ(c->GetGenre(), genre);
        EXPECT_EQ(c->GetIdent(), 1u);
        EXPECT_EQ(c->GetDonnee(), serveur.NetBase->Net);
    }
    // The deletion carries the article as it was just before it went.
    EXPECT_EQ(SalleDe(serveur.NetBase->Article(2)->GetConteneur()).Places, 25);
    EXPECT_EQ(serveur.NetBase->Modes, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(publies,
              (QStringList{u"AvantCreation"_qs, u"ApresCreation/1"_qs, u"AvantModification/1"_qs,
                           u"ApresModification/1"_qs, u"AvantSuppression/1"_qs, u"ApresSuppression"_qs}));
}

TEST(CommandesModification, NoCommandUnlessTheBaseRecordsWithBothSwitchesOn) {
    struct Cas {
        bool Suivi, Ecriture, Enregistre;
        // All three conditions must hold: the first case has them all and gives one command, and
        // each of the others turns off just one and gives none.
        size_t Attendu;
    } cas[] = {{true, true, true, 1}, {false, true, true, 0}, {true, false, true, 0}, {true, true, false, 0}};
    for (const Cas& c : cas) {
        TCoteCmd serveur;
        serveur.NetBase->SetSuiviModifications(c.Suivi);
        serveur.NetBase->SetEcritureCommandes(c.Ecriture);
        serveur.NetBase->Enregistre = c.Enregistre;
        serveur.Ajouter(1, 1);
        EXPECT_EQ(serveur.NetBase->Commandes.size(), c.Attendu) << c.Suivi << c.Ecriture << c.Enregistre;
    }
}

TEST(CommandesModification, ARefusedDeletionIsNeverHandedToTheBase) {
    TCoteCmd serveur;
    const uint32_t protegee = serveur.Ajouter(7, 1);
    const uint32_t libre = serveur.Ajouter(8, 1);
    // Drops the two creation commands, so what is counted below comes from the deletions alone.
    serveur.NetBase->Commandes.clear();
    serveur.Salles->CodeProtege = 7;
    // A batch that goes on after the refusal.
    EXPECT_THROW(serveur.Salles->SupprimerArticle(protegee), EResultat);
    serveur.Salles->SupprimerArticle(libre);
    EXPECT_TRUE(serveur.Salles->ArticleExiste(protegee));
    // The refused deletion must leave nothing behind that the next one would hand over with its
    // own. The single command carries ident 2, the room that was really deleted.
    ASSERT_EQ(serveur.NetBase->Commandes.size(), 1u);
    EXPECT_EQ(serveur.NetBase->Article(0)->GetGenre(), cGenreCommandeSuppression);
    EXPECT_EQ(serveur.NetBase->Article(0)->GetIdent(), 2u);
}

TEST(CommandesModification, ADeletionThatDeletesAnotherArticleInTurnHandsBothCommandsToTheBase) {
    TCoteCmd serveur;
    serveur.Ajouter(1, 1);
    const uint32_t salle = serveur.Ajouter(2, 1);
    serveur.Ajouter(3, 1);
    serveur.NetBase->Commandes.clear();
    // Deleting the room of code 2 now deletes the one of code 3 first. The room of code 1 takes no
    // part and must yield no command.
    serveur.Salles->Cascade = {2, 3};
    serveur.Salles->SupprimerArticle(salle);
    ASSERT_EQ(serveur.NetBase->Commandes.size(), 2u);
    // The inner deletion ends first.
    EXPECT_EQ(SalleDe(serveur.NetBase->Article(0)->GetConteneur()).Code, 3);
    EXPECT_EQ(SalleDe(serveur.NetBase->Article(1)->GetConteneur()).Code, 2);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(serveur.NetBase->Article(i)->GetGenre(), cGenreCommandeSuppression);
}

TEST(CommandesModification, TheRequestCarriesTheArticleAsASizedBlockDecodedOnFirstUse) {
    TCoteCmd serveur, client;
    // The next ident becomes 41 while this is the table's first article, so an ident mistaken for
    // an article number would show.
    serveur.Salles->SetDernierIdent(40);
    serveur.Ajouter(3, 20);
    // The command moves into the order, which leaves an empty pointer in Commandes.
    TCommandeModificationArticle envoyee(std::move(serveur.NetBase->Commandes.at(0)));
    TBinaryFormatter ecrivain(TEncoding::UTF8(), true);
    envoyee.EcrireRequete(&ecrivain, TFSModeRequete::Format());
    const QByteArray octets = OctetsDe(ecrivain);

    // The layout, read back field by field.
    {
        Possede<TBinaryFormatter> f = client.Lecteur(octets);
        bool avecReponse = true, tete = true;
        QString nom;
        int32_t genre = -1, taille = -1, tailleRecord = -1;
        uint32_t ident = 0;
        f->ReadBoolean(avecReponse);
        f->ReadString(nom);
        f->ReadInteger(genre);
        f->ReadInteger(taille);
        EXPECT_FALSE(avecReponse);
        EXPECT_EQ(nom, u"SALLES"_qs);
        EXPECT_EQ(genre, 0);
        // The size covers all that follows it: a flag, the ident, the record size and the article.
        // A reader can therefore take the block as it stands and decode it later.
        EXPECT_EQ(taille, f->GetStream()->Reste());
        f->ReadBoolean(tete);
        f->ReadCardinal(ident);
        f->ReadInteger(tailleRecord);
        EXPECT_FALSE(tete);
        EXPECT_EQ(ident, 41u);
        // The size of the net record is written with the article, and must match the one the
        // client's table uses.
        EXPECT_EQ(tailleRecord, client.NetBase->Net->TailleArticleNet());
        TConteneurParametre* c = client.NetBase->Net->ConteneurArticle();
        client.NetBase->Net->LireArticleFlux(f.get(), c);
        EXPECT_EQ(SalleDe(c).Places, 20);
        EXPECT_EQ(f->GetStream()->Reste(), 0);
    }

    Possede<TBinaryFormatter> f = client.Lecteur(octets);
    TCommandeModificationArticle recue;
    recue.LireRequete(f.get(), TFSModeRequete::Format());
    ASSERT_NE(recue.Article(), nullptr);
    EXPECT_EQ(recue.Article()->GetDonnee(), client.NetBase->Net);
    // Reading the request just keeps the block. Asking for the ident decodes it, after which the
    // article is no longer deferred, so the order of these three checks matters.
    EXPECT_TRUE(recue.Article()->ArticleDiffere());
    EXPECT_EQ(recue.Article()->GetIdent(), 41u);
    EXPECT_FALSE(recue.Article()->ArticleDiffere());

    // Applied at the client: the article arrives, no command is recorded there.
    EXPECT_FALSE(recue.TraiterLocalement());
    ASSERT_EQ(client.Salles->NombreArticles(), 1);
    // The client's own number for the room is looked up from the ident, the one value both sides
    // share.
    EXPECT_EQ(client.Salles->GetPointeurArticleExistant(client.Salles->NumeroParIdent(41))->Places, 20);
    EXPECT_TRUE(client.NetBase->Commandes.empty());
}

// The commit writes each command once, for the journal, and the batch for the clients
// copies those bytes: they must be the ones the batch would have written itself.
TEST(CommandesModification, ABatchCarriesTheJournalBytesOfItsCommandsUnchanged) {
    TCoteCmd serveur;
    const uint32_t a = serveur.Ajouter(1, 10);
    serveur.Ajouter(2, 20);
    TypeSalleCmd s = *serveur.Salles->GetPointeurArticleExistant(a);
    s.Places = 11;
    serveur.Salles->ModifierArticle(a, s);
    serveur.Salles->SupprimerArticle(a);
    ASSERT_EQ(serveur.NetBase->Commandes.size(), 4u);

    TNotificationsReseau lot;
    // release() gives up the order's pointer to the batch, and Commandes is left with empty
    // entries.
    for (auto& c : serveur.NetBase->Commandes) lot.Ajouter(OrdreDeCommande(std::move(c)).release());
    // A formatter of UTF-16 strings writes other bytes: it writes the commands itself.
    auto enUtf16 = [&lot] {
        TBinaryFormatter f(TEncoding::Unicode(), true);
        lot.EcrireRequete(&f, TFSModeRequete::Format());
        return OctetsDe(f);
    };
    // Both forms are written before any command keeps its bytes, which gives the reference for the
    // comparison after the loop.
    const QByteArray ecrit = EcrireRequeteOrdre(lot), ecritEnUtf16 = enUtf16();
    for (int32_t i = 0; i < lot.NombreSousOrdres(); ++i) {
        auto* c = static_cast<TCommandeModification*>(lot.SousOrdre(i));
        // Writing the batch did not make the command keep its bytes; the call to OctetsRequete
        // does. RequeteEcrite then gives the address of those kept bytes, not of a copy.
        EXPECT_FALSE(c->RequeteEcrite());
        EXPECT_EQ(c->OctetsRequete(), EcrireRequeteOrdre(*c));
        EXPECT_EQ(c->RequeteEcrite(), &c->OctetsRequete());
    }
    // This time the batch finds the bytes already written and must give the same result. The
    // UTF-16 formatter cannot use them, as they hold UTF-8 strings, so its output must not change
    // either.
    EXPECT_EQ(EcrireRequeteOrdre(lot), ecrit);
    EXPECT_EQ(enUtf16(), ecritEnUtf16);
}

TEST(CommandesModification, TheGenreIsKeptOnSevenBits) {
    TCoteCmd serveur;
    const uint32_t n = serveur.Ajouter(1, 1);
    // The low seven bits are kept: 130 is 128 + 2 and gives 2, 128 gives 0, and 255 gives 127.
    const std::pair<int32_t, int32_t> cas[] = {{130, 2}, {128, 0}, {255, 127}, {1, 1}};
    for (const auto& [donne, garde] : cas)
        EXPECT_EQ(TDonneesCommandeArticle(serveur.NetBase->Net, donne, n).GetGenre(), garde) << donne;
}

TEST(CommandesModification, TheJournalReadsItsCurrentFormAndBothOlderOnes) {
    TCoteCmd serveur, client;
    serveur.Ajouter(3, 20);
    TDonneesCommandeArticle* commande = serveur.NetBase->Article(0);

    TBinaryFormatter courant(TEncoding::UTF8(), true);
    // The journal form is written through the command's journal interface, which leaves out the
    // reply flag that an order puts first.
    TFSFichierCommandes::Format()->Serialiser(static_cast<IFSFichierCommandes*>(commande), &courant);
    {
        // The datum's name then the genre: no order header.
        Possede<TBinaryFormatter> f = client.Lecteur(OctetsDe(courant));
        QString nom;
        f->ReadString(nom);
        EXPECT_EQ(nom, u"SALLES"_qs);
    }

    // The older forms carry the article inline, after what they used to write first.
    TBinaryFormatter inline_(TEncoding::UTF8(), true);
    inline_.WriteString(u"SALLES"_qs);
    // Genre 1 here, against 0 in the command written in the current form, so a mix-up between the
    // forms would show in the genre read.
    inline_.WriteInteger(1);
    TArticleNetXiSerialise(serveur.NetBase->Net, 1).Serialiser(&inline_, TFSFichierCommandes::Format());
    TBinaryFormatter plusFormat(TEncoding::UTF8(), true), avantArticle(TEncoding::UTF8(), true);
    // One older form starts with a format name and a flag, the other with the flag alone. The same
    // body follows in both, so each format must skip exactly its own start.
    plusFormat.WriteString(u"TFSComplet"_qs);
    plusFormat.WriteBoolean(true);
    avantArticle.WriteBoolean(true);
    const QByteArray corps = OctetsDe(inline_);

    struct Cas {
        const char* Forme;
        QByteArray Octets;
        TypeClasseFormatSerialisation Format;
        int32_t Genre;
        bool Differe;
    } cas[] = {
        {"courante", OctetsDe(courant), TFSFichierCommandes::Format(), 0, true},
        {"plus format", OctetsDe(plusFormat) + corps, TFSFichierCommandesPlusFormat::Format(), 1, false},
        {"avant article", OctetsDe(avantArticle) + corps,
         TFSFichierCommandesAvantArticleNetXiSerialise::Format(), 1, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Forme);
        Possede<TBinaryFormatter> f = client.Lecteur(c.Octets);
        TDonneesCommandeArticle lue;
        c.Format->Deserialiser(static_cast<IFSFichierCommandes*>(&lue), f.get());
        // Nothing may be left over: the journal holds entries one after another, and a wrong
        // length would shift the reading of the next.
        EXPECT_EQ(f->GetStream()->Reste(), 0);
        EXPECT_EQ(lue.GetGenre(), c.Genre);
        // Has to come before GetIdent, which decodes a deferred article. The older forms have no
        // size before the article, so it is decoded at once.
        EXPECT_EQ(lue.ArticleDiffere(), c.Differe);
        EXPECT_EQ(lue.GetIdent(), 1u);
        EXPECT_EQ(SalleDe(lue.GetConteneur()).Code, 3);
    }
    // Only the current form is written.
    TBinaryFormatter refus(TEncoding::UTF8(), true);
    EXPECT_THROW(TFSFichierCommandesPlusFormat::Format()->Serialiser(
                     static_cast<IFSFichierCommandes*>(commande), &refus),
                 Exception);
}

TEST(CommandesModification, EachCommandClassAndItsJournalAliasFindEachOther) {
    EXPECT_EQ(ClasseCommandeParAlias(u"MA"_qs), &TDonneesCommandeArticle::ClassType());
    // The alias is found whatever its case, and the class name below as well. An unknown alias
    // gives null, not an exception.
    EXPECT_EQ(ClasseCommandeParAlias(u"mp"_qs), &TDonneesCommandeParametreBase::ClassType());
    EXPECT_EQ(ClasseCommandeParAlias(u"MZ"_qs), nullptr);
    // The journal's former entries name the order that carried the command, as the wire does.
    EXPECT_EQ(ClasseCommandeParOrdre(TCommandeModificationArticle::ClassType().NomClasse().toUpper()),
              &TDonneesCommandeArticle::ClassType());
    EXPECT_EQ(ClasseCommandeParOrdre(TCommandeModificationParametreBase::ClassType().NomClasse()),
              &TDonneesCommandeParametreBase::ClassType());
    // The batch is an order too, but it is not the order of a single command class, so it has none
    // to return.
    EXPECT_EQ(ClasseCommandeParOrdre(u"TNotificationsReseau"_qs), nullptr);
    TDonneesCommandeParametreBase commande;
    Ref<IAvecAliasCommande> avecAlias = Supports<IAvecAliasCommande>(commande.GetMetaInfoClasse());
    ASSERT_TRUE(avecAlias);
    EXPECT_EQ(avecAlias->GetMetaInfoAlias()->GetNom(), u"MP"_qs);
}

TEST(CommandesModification, AParameterBlockCommandCarriesEachValueUnderItsName) {
    TBlocCmd bloc;  // outlives the base whose net form it is given
    TCoteCmd serveur, client;
    // The client alone declares the TEMPS block. The server can still build and write the command,
    // since it needs no more than the block's name and the values.
    client.NetBase->ParamBase->AjouterNetParametres(
        Possede<TNetParametresBase>(Creer<TNetParametresBase>(client.NetBase.get(), u"TEMPS"_qs, &bloc)));
    const ICustomParametres valeurs{TParametresBase::CreerParametreInteger(12, u"Valeur"_qs),
                                    TParametresBase::CreerParametreString(u"matin"_qs, u"Nom"_qs),
                                    TParametresBase::CreerParametreBooleen(true, u"Actif"_qs)};
    TDonneesCommandeParametreBase envoyee(serveur.NetBase->ParamBase, u"TEMPS"_qs, 4, valeurs);
    TBinaryFormatter ecrivain(TEncoding::UTF8(), true);
    TFSFichierCommandes::Format()->Serialiser(static_cast<IFSFichierCommandes*>(&envoyee), &ecrivain);
    {
        Possede<TBinaryFormatter> f = client.Lecteur(OctetsDe(ecrivain));
        // This bloc is the name read from the journal, and hides the parameter block of the same
        // name until the closing brace.
        QString donnee, bloc;
        int32_t numero = 0, nombre = 0;
        f->ReadString(donnee);
        f->ReadString(bloc);
        f->ReadInteger(numero);
        f->ReadInteger(nombre);
        // The datum's name comes first, then the block's, its number and the count of values.
        EXPECT_EQ(QStringList({donnee, bloc}), QStringList({u"PARAMBASE"_qs, u"TEMPS"_qs}));
        EXPECT_EQ(numero, 4);
        EXPECT_EQ(nombre, 3);
    }
    Possede<TBinaryFormatter> f = client.Lecteur(OctetsDe(ecrivain));
    TDonneesCommandeParametreBase recue;
    TFSFichierCommandes::Format()->Deserialiser(static_cast<IFSFichierCommandes*>(&recue), f.get());
    EXPECT_EQ(recue.Valeurs().Count(), 3);
    // Each value must have kept its own name, and the dictionary must file it under that same
    // name.
    for (const auto& [nom, valeur] : recue.Valeurs()) EXPECT_EQ(valeur->GetNom(), nom);
    QString texte;
    EXPECT_TRUE(recue.Valeurs().TryGetChaine(u"Nom"_qs, texte));
    EXPECT_EQ(texte, u"matin"_qs);

    // As with an article, false does not mean that nothing was done: the block now holds 12. The
    // unknown block below gives the same answer, so the result does not tell the two apart.
    EXPECT_FALSE(recue.Appliquer());
    EXPECT_EQ(bloc.FValeur, 12);
    // A block this base does not have is left alone, without error.
    TDonneesCommandeParametreBase inconnue(client.NetBase->ParamBase, u"SITES"_qs, 0, valeurs);
    EXPECT_FALSE(inconnue.Appliquer());
}
