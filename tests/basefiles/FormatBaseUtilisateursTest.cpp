// The users file: the product its header names, and the older header-less file of four
// blocks of fixed-size records.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "basefiles/FormatBaseUtilisateurs.h"
#include "model/users/DroitsUtilisateurs.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "platform/CodePage.h"

using namespace orv;

namespace {

// Little-endian bytes of an older users file.
struct TAncienUtilisateurs {
    // The file under construction. Everything is appended, so the order of the calls in a test is
    // the layout of the file.
    QByteArray Octets;
    // Goes through a four-byte buffer, so the bytes come out in the same order whatever the
    // machine that runs the test.
    void U32(uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        Octets.append(b, 4);
    }
    // A record of ATaille bytes, filled by AEcrire at its offsets.
    void Enregistrement(int ATaille, const std::function<void(QByteArray&)>& AEcrire) {
        // Starts zeroed, so a test sets only the fields it needs and the rest of the record reads
        // as zero. AEcrire must leave the size at ATaille, or the records and markers that follow
        // would shift.
        QByteArray r(ATaille, '\0');
        AEcrire(r);
        Octets += r;
    }
    // Writes straight into the buffer without checking bounds: the four bytes from o must lie
    // inside the record.
    static void PoserU32(QByteArray& r, int o, uint32_t v) { qToLittleEndian(v, r.data() + o); }
    // One length byte, then the ANSI characters without a terminator: "ENT" at 37 puts 3 at offset
    // 37 and the letters at 38 to 40. The length has to fit in that single byte.
    static void PoserAnsi(QByteArray& r, int o, const QString& s) {
        const QByteArray a = VersAnsi(s);
        r[o] = char(a.size());
        r.replace(o + 1, a.size(), a);
    }
    // A 16-bit count of UTF-16 units, not of bytes, then the units: "Serveur" at 4 puts 7 at
    // offsets 4 and 5 and the text at 6 to 19.
    static void PoserUnicode(QByteArray& r, int o, const QString& s) {
        qToLittleEndian(uint16_t(s.size()), r.data() + o);
        for (int i = 0; i < s.size(); ++i) qToLittleEndian(s[i].unicode(), r.data() + o + 2 + 2 * i);
    }
};

// Gives each test an empty base of its own and a temporary folder. Lire carries bytes through a
// real file into that base, and Base() then gives access to the tables that were filled.
class FormatBaseUtilisateursTest : public ::testing::Test {
protected:
    // Held by pointer so that a test can put a fresh base in its place between two reads.
    std::unique_ptr<TGestionBaseUtilisateurs> Gestion{std::make_unique<TGestionBaseUtilisateurs>(
        InstanciateurBaseUtilisateursStandard(u"Orvelane"_qs, nullptr))};
    QTemporaryDir Dossier;

    // Instancier comes before any read; a test that builds another base to read with has to call
    // it as well.
    FormatBaseUtilisateursTest() { Gestion->Instancier(); }
    // Reads the bytes as a users file; the message of the failure, empty when read.
    QString Lire(const QByteArray& AOctets) {
        // The name is the same for each call: opening with WriteOnly truncates, so nothing of a
        // longer earlier file remains.
        const QString chemin = Dossier.filePath(u"ancien.profils"_qs);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AOctets);
        // Closed before the read, so that no byte is still in the buffer when the base opens the
        // path.
        f.close();
        return LireChemin(*Gestion, chemin);
    }
    // The messages of the failure and of its results, empty when read.
    static QString LireChemin(TGestionBaseUtilisateurs& AGestion, const QString& AChemin) {
        // Success is the absence of an exception: a read that returns normally gives the empty
        // string the tests compare with.
        try {
            Ref<IErreur> resultat;
            AGestion.GetNetBase()->LireFichierBase(AChemin, {}, resultat);
            return {};
        } catch (const EExceptionNet& e) {
            // The outer message is followed by the result's own and those of its sub-results,
            // joined by " / ". A caller can so look for a block's message with contains(),
            // whatever the level it was reported at.
            QString messages = e.Message();
            if (const Ref<IResultat> r = e.GetResultat()) {
                messages += u" / "_qs + r->GetMessage();
                for (const Ref<IResultat>& sous : r->GetTousLesResultats())
                    messages += u" / "_qs + sous->GetMessage();
            }
            return messages;
        } catch (const std::exception& e) {
            return MessageDe(e);
        }
    }
    // The reference belongs to the current Gestion and must not be kept once that pointer is
    // replaced.
    TBaseXiUtilisateurs& Base() { return *Gestion->GetBaseXi(); }

    // A profiles block of version 5 (one profile 7 "Serveur"), users of version 9 read
    // as 10 (user 11 "SPR", user 12 "DUPONT"), groups likewise (group 21 "Profs"),
    // assignments (one whole, one naming an unknown group), with their end markers.
    static TAncienUtilisateurs Fichier() {
        using A = TAncienUtilisateurs;
        A a;
        // A block opens with three 32-bit numbers, 12 bytes: its version, its number of records,
        // and a third value. The records follow, then an end marker: 555 for profiles and
        // assignments, 666 for users and groups.
        a.U32(5), a.U32(1), a.U32(7);
        a.Enregistrement(808, [](QByteArray& r) {
            A::PoserU32(r, 0, 7);
            A::PoserUnicode(r, 4, u"Serveur"_qs);
            A::PoserUnicode(r, 70, u"8080"_qs);
            // The last byte of the 808; the test finds it again as DemarrerEnService.
            r[807] = 1;
        });
        a.U32(555);
        a.U32(9), a.U32(2), a.U32(12);
        for (const auto& paire : {std::pair{11u, u"SPR"_qs}, std::pair{12u, u"DUPONT"_qs}}) {
            const uint32_t ident = paire.first;
            const QString& login = paire.second;
            a.Enregistrement(168, [&](QByteArray& r) {
                A::PoserU32(r, 0, ident);
                A::PoserUnicode(r, 4, login == u"SPR"_qs ? u"Superviseur"_qs : u"Dupont"_qs);
                TypeLoginCrypte l;
                l.DepuisChaine(login);
                // The encrypted login goes in as raw bytes, hence the way through hexadecimal. It
                // must be exactly 68 bytes: replace() with another length would resize the record
                // and move the password, which starts at 70 + 68 = 138.
                r.replace(70, 68, QByteArray::fromHex(l.VersHexa().toLatin1()));
                TypeMotDePasseCrypte m;
                m.SetValeur(u"secret"_qs);
                // Same rule for the password: 28 bytes from 138 end just before the byte at 166.
                r.replace(138, 28, QByteArray::fromHex(m.GetValeurHexa().toLatin1()));
                r[166] = 1;
            });
        }
        a.U32(666);
        a.U32(9), a.U32(1), a.U32(21);
        a.Enregistrement(108, [](QByteArray& r) {
            A::PoserU32(r, 0, 21);
            A::PoserUnicode(r, 4, u"Profs"_qs);
            r[70] = 3;                  // consultation
            // The rights run from 71 to 102, 32 bytes or 256 bits, lowest bit first: 0x05 sets
            // bits 0 and 2 of the first byte.
            r[71] = char(0x05);         // rights 0 and 2
            r[103] = 1;                 // automatic disconnection
            A::PoserU32(r, 104, 1200);  // after 20 minutes
        });
        a.U32(666);
        a.U32(1), a.U32(2), a.U32(31);
        for (uint32_t groupe : {21u, 99u})
            a.Enregistrement(16, [&](QByteArray& r) {
                // The identifier follows the group, 31 for the known one and 32 for the unknown
                // one, so the test can tell which assignment was kept.
                A::PoserU32(r, 0, groupe == 21 ? 31 : 32);
                A::PoserU32(r, 4, 7);
                A::PoserU32(r, 8, groupe);
                A::PoserU32(r, 12, 12);
            });
        a.U32(555);
        return a;
    }
};

TEST_F(FormatBaseUtilisateursTest, TheOlderFileIsReadBlockByBlock) {
    ASSERT_EQ(Lire(Fichier().Octets), QString());
    TXiProfilServeur* profils = Base().ProfilsServeur();
    // The tables are addressed by article number, not by the identifier stored in the file, so
    // each lookup converts the identifier first.
    const auto* p = profils->GetPointeurArticle(profils->NumeroParIdent(7), TModeArticleAbsent::Nul);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Nom, u"Serveur"_qs);
    EXPECT_EQ(p->PortTcpEcoute, u"8080"_qs);
    EXPECT_TRUE(p->DemarrerEnService);

    TXiUtilisateur* utilisateurs = Base().Utilisateurs();
    const auto* dupont =
        utilisateurs->GetPointeurArticle(utilisateurs->NumeroParIdent(12), TModeArticleAbsent::Nul);
    ASSERT_NE(dupont, nullptr);
    EXPECT_EQ(dupont->Nom, u"Dupont"_qs);
    EXPECT_EQ(dupont->LoginUtilisateur.VersChaine(), u"DUPONT"_qs);
    // The expected password is encrypted from the same clear text, and the two encrypted values
    // are compared.
    TypeMotDePasseCrypte secret;
    secret.SetValeur(u"secret"_qs);
    EXPECT_EQ(dupont->MotDePasse.GetValeur(), secret.GetValeur());
    EXPECT_EQ(dupont->GenreUtilisateur, GU_Standard);
    EXPECT_TRUE(dupont->MDPModifiable);
    const auto* spr =
        utilisateurs->GetPointeurArticle(utilisateurs->NumeroParIdent(11), TModeArticleAbsent::Nul);
    ASSERT_NE(spr, nullptr);
    // The two user records differ only in identifier, name and login, yet this one comes out as
    // the super user while DUPONT is a standard one.
    EXPECT_EQ(spr->GenreUtilisateur, GU_SuperUtilisateur);

    TXiGroupeUtilisateurs* groupes = Base().Groupes();
    const auto* profs = groupes->GetPointeurArticle(groupes->NumeroParIdent(21), TModeArticleAbsent::Nul);
    ASSERT_NE(profs, nullptr);
    EXPECT_EQ(profs->Autorisations, GA_Consult);
    // The rights of an older file are stored in the current numbering: bits 0 and 2 as
    // read, the rights the older numbering implied (6 to 23, 26, 30 to 32, 103; 24 and 25
    // for bit 2, not 27 and 33 without bit 1) and the marker.
    TypeEnsembleDroits attendus = TypeEnsembleDroits::DePlages({{6, 26}, {30, 32}});
    for (uint32_t d : {0u, 2u, DroitFormatCourant, 103u}) attendus.Inclure(d);
    EXPECT_EQ(OctetsEnDroits(profs->Droits), attendus);
    // The same 32 bytes as in the record, although the numbering of the rights has changed.
    EXPECT_EQ(profs->Droits.size(), 32);
    EXPECT_TRUE(profs->DeconnexionAuto);
    EXPECT_EQ(profs->DelaiDeconnexion, 1200u);
    // The groups block's version (9 read as 10) is the version the file was written in.
    EXPECT_EQ(Gestion->GetNetBase()->GetVersionOrigine(), (TypeVersion{1, 0, 0, 10}));

    // The assignment naming group 99 is dropped.
    TXiAffectationUtilisateur* affectations = Base().Affectations();
    EXPECT_NE(affectations->NumeroParIdent(31), 0u);
    EXPECT_EQ(affectations->NumeroParIdent(32), 0u);
}

TEST_F(FormatBaseUtilisateursTest, TheFirstLayoutsTakeTheirFieldsAtTheirOwnOffsets) {
    using A = TAncienUtilisateurs;
    A a;
    a.U32(1), a.U32(1), a.U32(3);
    a.Enregistrement(372, [](QByteArray& r) {
        A::PoserU32(r, 0, 3);
        A::PoserAnsi(r, 4, u"Salle des profs"_qs);
        // This layout holds the port as a 16-bit number at 38, where version 5 holds text. It is
        // still expected back as the text "8080".
        qToLittleEndian(uint16_t(8080), r.data() + 38);
        A::PoserAnsi(r, 40, u"C:\\Bases\\Planning.orv"_qs);
        r[368] = 1;  // iconified, not started as a service
    });
    a.U32(555);
    a.U32(1), a.U32(1), a.U32(4);
    a.Enregistrement(80, [](QByteArray& r) {
        A::PoserU32(r, 0, 4);
        // The name field covers offsets 4 to 36, a length byte and at most 32 characters, so a
        // length of 40 cannot be valid.
        r[4] = char(40);  // a name longer than its field: the login stands for it
        A::PoserAnsi(r, 37, u"ENT"_qs);
        r[79] = 1;
    });
    a.U32(666);
    a.U32(2), a.U32(3), a.U32(9);
    // Identifier and authorisation of each group; the last pair has identifier 0.
    for (const auto& paire : {std::pair{5u, 1}, std::pair{6u, 2}, std::pair{0u, 0}}) {
        const uint32_t ident = paire.first;
        const int autorisation = paire.second;
        a.Enregistrement(72, [&](QByteArray& r) {
            A::PoserU32(r, 0, ident);
            A::PoserAnsi(r, 4, u"G"_qs + QString::number(ident));
            r[37] = char(autorisation);
        });
    }
    a.U32(666);
    // A block without records still has its three opening numbers and its end marker.
    a.U32(1), a.U32(0), a.U32(0);
    a.U32(555);
    ASSERT_EQ(Lire(a.Octets), QString());

    TXiProfilServeur* profils = Base().ProfilsServeur();
    const auto* p = profils->GetPointeurArticle(profils->NumeroParIdent(3), TModeArticleAbsent::Nul);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Nom, u"Salle des profs"_qs);
    EXPECT_EQ(p->PortTcpEcoute, u"8080"_qs);
    EXPECT_EQ(p->BaseAssociee, u"C:\\Bases\\Planning.orv"_qs);
    EXPECT_TRUE(p->Iconifier);
    EXPECT_FALSE(p->DemarrerEnService);
    TXiUtilisateur* utilisateurs = Base().Utilisateurs();
    const auto* u =
        utilisateurs->GetPointeurArticle(utilisateurs->NumeroParIdent(4), TModeArticleAbsent::Nul);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Nom, u"ENT"_qs);
    EXPECT_EQ(u->GenreUtilisateur, GU_ENT);
    EXPECT_TRUE(u->AdminPotentiel);
    // Version 2 groups: 0 and 1 administer, 2 modifies; no automatic disconnection after
    // 900 s; a group without identifier is left out.
    TXiGroupeUtilisateurs* groupes = Base().Groupes();
    const auto* g5 = groupes->GetPointeurArticle(groupes->NumeroParIdent(5), TModeArticleAbsent::Nul);
    const auto* g6 = groupes->GetPointeurArticle(groupes->NumeroParIdent(6), TModeArticleAbsent::Nul);
    ASSERT_TRUE(g5 && g6);
    EXPECT_EQ(g5->Autorisations, GA_Admin);
    EXPECT_EQ(g6->Autorisations, GA_Modif);
    EXPECT_FALSE(g6->DeconnexionAuto);
    EXPECT_EQ(g6->DelaiDeconnexion, 900u);
    // Looked up by name, since identifier 0 could not tell a stored group from a missing one; 0 is
    // the answer for not found.
    EXPECT_EQ(groupes->ChercherParNom(u"G0"_qs), 0u);
    // The other three blocks are of version 1, so the 2 can only come from the groups block.
    EXPECT_EQ(Gestion->GetNetBase()->GetVersionOrigine(), (TypeVersion{1, 0, 0, 2}));
}

TEST_F(FormatBaseUtilisateursTest, EachBlockRefusesAnUnknownVersionAWrongEndOrACountTooLarge) {
    const QByteArray bon = Fichier().Octets;
    // Offsets in the fixture: profiles at 0, users at 12 + 808 + 4, groups and
    // assignments after them.
    const int utilisateurs = 12 + 808 + 4;
    // With the users at 824, the groups start at 824 + 12 + 336 + 4 = 1176 and the assignments at
    // 1176 + 12 + 108 + 4 = 1300. A change to Fichier() must be carried over to these sums.
    const int groupes = utilisateurs + 12 + 2 * 168 + 4;
    const int affectations = groupes + 12 + 108 + 4;
    // One 32-bit word of the good file to overwrite, and the text its refusal must contain.
    struct Cas {
        int Position;
        uint32_t Valeur;
        const char16_t* Message;
    };
    // Each case damages one version, end marker or count. The markers are also swapped, 555 for
    // 666 and the reverse, so a block must accept its own only. The last count, 0x7FFFFFFF records
    // of 16 bytes, makes 34,359,738,352 bytes, more than 32 bits can hold.
    for (const Cas& c : std::initializer_list<Cas>{
             {0, 6, u"Version ProfilServeur inconnue"},
             {12 + 808, 556, u"Un problème est survenu lors de la lecture des profils serveur !"},
             {4, 1000, u"Un problème est survenu lors de la lecture des profils serveur !"},
             {utilisateurs, 3, u"Version Utilisateurs inconnue"},
             {groupes - 4, 555, u"Un problème est survenu lors de la lecture des utilisateurs !"},
             {groupes, 11, u"Version groupe utilisateurs inconnue"},
             {affectations - 4, 555, u"Problème de lecture des groupes utilisateurs"},
             {int(bon.size()) - 4, 666, u"Problème de lecture de l'affectation utilisateur"},
             {affectations + 4, 0x7FFFFFFF, u"Problème de lecture de l'affectation utilisateur"},
         }) {
        // The copy is detached by the non-const data(), so bon stays whole for the next case.
        QByteArray octets = bon;
        qToLittleEndian(c.Valeur, octets.data() + c.Position);
        // A new base for each case, so that blocks read before the previous failure cannot
        // influence this one.
        Gestion = std::make_unique<TGestionBaseUtilisateurs>(
            InstanciateurBaseUtilisateursStandard(u"Orvelane"_qs, nullptr));
        Gestion->Instancier();
        const QString message = Lire(octets);
        EXPECT_TRUE(message.contains(QString::fromUtf16(c.Message)))
            << c.Position << " " << message.toStdString();
    }
}

TEST_F(FormatBaseUtilisateursTest, AProfilesFileOfAnotherProductIsRefused) {
    // A file written by this base, then read by a base of another product.
    const QString chemin = Dossier.filePath(u"utilisateurs.profils"_qs);
    {
        // The writer lives in its own block and is destroyed before the file is read by another
        // base.
        TGestionBaseUtilisateurs ecrivain(InstanciateurBaseUtilisateursStandard(u"Autre"_qs, nullptr),
                                          chemin);
        ASSERT_TRUE(ecrivain.Charger(true));
    }
    const QString message = LireChemin(*Gestion, chemin);
    EXPECT_TRUE(message.contains(u"Fichier profils avec mauvais nom de produit"_qs)) << message.toStdString();
    // The name is compared without regard to case.
    TGestionBaseUtilisateurs memeProduit(InstanciateurBaseUtilisateursStandard(u"AUTRE"_qs, nullptr));
    // Differs from the writer's "Autre" by case alone, and reads the same file that was just
    // refused.
    memeProduit.Instancier();
    EXPECT_EQ(LireChemin(memeProduit, chemin), QString());
}

}  // namespace
