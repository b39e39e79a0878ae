/*
 * Checks that staff, user copies, user groups and small reference lists survive conversion between
 * the model and the network record forms of several base versions. Most tests call Ouvrir with a
 * version and then reach a table by its tag, to write it, read it or describe it in SQL, so Ouvrir
 * has to come before Table. The model keeps its rows when Ouvrir is called again, which lets a
 * test read bytes under a second version. References travel as idents and come back as row
 * numbers, with 0 meaning no row.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Traces.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "netforms/NetRelationsCours.h"
#include "netforms/NetTablesPersonnes.h"
#include "support/BancFormesNet.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/FormesAnciennesNet.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using orv::test::TGestionBaseUtilisateursFactice;
using orv::test::TPersonnalisationFactice;

namespace {

// An old owner login as bases before 8.0.0 stored it: 36 scrambled ANSI bytes.
class NetTablesPersonnes : public test::TBancFormesNet {
protected:
    // The forms are declared before the base is created. The fake manager is built on the users
    // base and registered here because copies of users refer to rows of that second base, and
    // converting them needs a way to reach it.
    void SetUp() override {
        DeclarerFormesNetPersonnes();
        CreerBase();
        Gestion = Creer<TGestionBaseUtilisateursFactice>(Utilisateurs.Base.get());
        Gestion->Enregistrer();
    }
    // These registrations sit behind free functions and a singleton, so they outlive one fixture
    // and have to be undone before the next test. NetBase is released first, while the forms are
    // still declared.
    void TearDown() override {
        NetBase.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
        // An empty function replaces the civility creator. One test installs a lambda that holds a
        // reference to its own local list, and that reference would dangle if the lambda stayed
        // registered after the test.
        DeclarerCreationCiviliteOV({});
        for (const char16_t* tag : {u"PERSONNEL", u"COPIEUTILISATEUR", u"CopieGroupeUtilisateur", u"CIVILITE",
                                    u"PON", u"SIT", u"PAYS", u"LIEU", u"PROVINCE", u"MODALITEADMISSION"})
            RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    // The bytes of one table whose records come as old raw images.

    test::TBaseUtilisateursEssai Utilisateurs{false};
    // Declared after Utilisateurs, so this reference is released before the users base, whose raw
    // pointer the fake was given.
    Ref<TGestionBaseUtilisateursFactice> Gestion;
};

}  // namespace

// Nine tables are written, emptied and read back, then followed from row to row. The checks go
// through the references (staff to civility, staff to copy, place to country) because a row could
// return with the right text and still point at the wrong row or at none.
TEST_F(NetTablesPersonnes, EveryTableRoundTripsWithItsReferences) {
    TypeCivilite civ{0, u"Mme"_qs};
    // AjouterArticle returns the number of the new row, which the rows added later store as their
    // reference. That fixes the order here: the country before the place, the group before the
    // copy, the civility and the copy before the staff member.
    const uint32_t c = Xi<TXiCivilite>().AjouterArticle(civ);
    TypePays pays{0, u"FR"_qs, u"France"_qs, u"Française"_qs};
    const uint32_t p = Xi<TXiPays>().AjouterArticle(pays);
    TypeLieu lieu{0, p, u"Lyon"_qs};
    Xi<TXiLieu>().AjouterArticle(lieu);
    TypeCopieGroupeUtilisateur groupe{0, 0, u"Profs"_qs};
    const uint32_t g = Xi<TXiCopieGroupeUtilisateur>().AjouterArticle(groupe);
    TypeCopieUtilisateur copie{0, 0, u"Durand"_qs, u"Anne"_qs, g};
    const uint32_t u = Xi<TXiCopieUtilisateur>().AjouterArticle(copie);
    TypePersonnel pers;
    pers.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
    pers.NoTableExterne = u;
    pers.EspacePNet = TypeEspacePointNet::EPN_Secretariat;
    pers.NumeroCivilite = c;
    pers.Nom = u"Durand"_qs;
    pers.TelephonePortable = {u"+33"_qs, u"600"_qs};
    pers.IdentifiantConnexion = u"adurand"_qs;
    pers.MotDePasse = u"s3cret"_qs;
    Xi<TXiPersonnel>().AjouterArticle(pers);
    TypeModaliteAdmission m;
    m.Libelle = u"Sur dossier"_qs;
    Xi<TXiModaliteAdmission>().AjouterArticle(m);
    TypeProfession prof{0, u"Médecin"_qs};
    Xi<TXiProfession>().AjouterArticle(prof);
    TypeProvince prov{0, u"Québec"_qs};
    Xi<TXiProvince>().AjouterArticle(prov);

    Ouvrir({10, 0, 2, 0});
    // Referenced tables first, so that the references resolve on reading.
    const QStringList tags{u"CIVILITE"_qs,
                           u"PAYS"_qs,
                           u"LIEU"_qs,
                           u"CopieGroupeUtilisateur"_qs,
                           u"COPIEUTILISATEUR"_qs,
                           u"PERSONNEL"_qs,
                           u"MODALITEADMISSION"_qs,
                           u"PON"_qs,
                           u"PROVINCE"_qs};
    // The nine byte arrays are taken before the first table is emptied, since a reference can be
    // written as an ident only while the row it points at still exists.
    std::vector<QByteArray> octets;
    for (const QString& t : tags) octets.push_back(test::EcrireNetTableEssai(Table(t)));
    // The tables are emptied in the reverse of the reading order, so a referring row goes before
    // the row it refers to. The condition tests i and then lowers it: the body sees 8 down to 0,
    // and the unsigned index ends the loop without being used after it wraps.
    for (size_t i = tags.size(); i-- > 0;) Table(tags[i]).Table()->Vider();
    for (size_t i = 0; i < size_t(tags.size()); ++i)
        EXPECT_TRUE(test::LireNetTableEssai(Table(tags[qsizetype(i)]), octets[i]).isEmpty())
            << tags[qsizetype(i)].toStdString();

    auto& personnels = Xi<TXiPersonnel>();
    // Stops the test here if the staff row did not return, because the reads below would otherwise
    // use the number of a row that does not exist.
    ASSERT_EQ(personnels.NombreArticles(), 1);
    TypePersonnel lu;
    // The row is looked up by its ident, which the bytes carry. The number it had before the table
    // was emptied is not relied on after the reading.
    personnels.LireArticle(personnels.NumeroParIdent(1), lu);
    EXPECT_EQ(Xi<TXiCivilite>().NomCivilite(lu.NumeroCivilite), u"Mme"_qs);
    TypeCopieUtilisateur copieLue;
    Xi<TXiCopieUtilisateur>().LireArticle(lu.NoTableExterne, copieLue);
    EXPECT_EQ(copieLue.Prenom, u"Anne"_qs);
    // Only the presence of the group is checked: a reference that failed to resolve would have
    // been read as 0.
    EXPECT_NE(copieLue.NoCopieGroupe, 0u);
    EXPECT_EQ(lu.MotDePasse, u"s3cret"_qs);  // kept in the file form
    EXPECT_EQ(lu.TelephonePortable.Numero, u"600"_qs);
    EXPECT_EQ(lu.EspacePNet, TypeEspacePointNet::EPN_Secretariat);
    TypeLieu lieuLu;
    Xi<TXiLieu>().LireArticle(Xi<TXiLieu>().NumeroParIdent(1), lieuLu);
    EXPECT_EQ(Xi<TXiPays>().NomPays(lieuLu.NumeroPays), u"France"_qs);
    TypeModaliteAdmission mLue;
    Xi<TXiModaliteAdmission>().LireArticle(Xi<TXiModaliteAdmission>().NumeroParIdent(1), mLue);
    EXPECT_EQ(mLue.Libelle.VersChaine(), u"Sur dossier"_qs);
}

// Runs one body over several old layouts. A record is encoded from named values by the layout
// itself and read under the matching version. The text expected back is the same in the four
// cases, though it sits in the label for one table and in the name for the others, so a single
// comparison serves them.
TEST_F(NetTablesPersonnes, OldFormsAreReadFromTheirLayouts) {
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        QString Tag;
        const TDispositionForme& Forme;
        QVariantMap Valeurs;
    } cas[] = {
        {"civility 7.x, ANSI short string",
         {7, 5, 0},
         u"CIVILITE"_qs,
         DispositionCiviliteAvant8(),
         {{u"Ident"_qs, 4}, {u"Nom"_qs, u"Mlle"_qs}}},
        {"civility 10.0.1, wide short string",
         {10, 0, 1},
         u"CIVILITE"_qs,
         DispositionCiviliteAvant10_0_2(),
         {{u"Ident"_qs, 4}, {u"Nom"_qs, u"Mlle"_qs}}},
        {"country 7.x",
         {7, 0, 0},
         u"PAYS"_qs,
         DispositionPaysAvant8(),
         {{u"Ident"_qs, 4},
          {u"Code"_qs, u"BE"_qs},
          {u"Nom"_qs, u"Mlle"_qs},
          {u"Nationalite"_qs, u"Belge"_qs}}},
        {"admission mode 7.x",
         {7, 0, 0},
         u"MODALITEADMISSION"_qs,
         DispositionModaliteAdmissionAvant8(),
         {{u"Ident"_qs, 4}, {u"Libelle"_qs, u"Mlle"_qs}}},
    };
    for (const Cas& c : cas) {
        TNetBaseOV& net = Ouvrir(c.Version);
        (void)net;
        TNetXiOV& t = Table(c.Tag);
        // The cases share one model and use ident 4 each time, so what an earlier case left has to
        // go before the count of one row can mean anything.
        t.Table()->Vider();
        const QByteArray record = EncoderDisposition(c.Forme, c.Valeurs);
        // A record whose length differs from the declared size would shift whatever follows it in
        // the table, so the case stops before such bytes are read.
        ASSERT_EQ(record.size(), c.Forme.Taille) << c.Nom;
        // Tables from 8.0.2 on are built with this flag set. For 7.5.0 the comparison with 8.0.2
        // holds and canari is false; for 10.0.1 it does not and canari is true.
        const bool canari = !VersionAvantSeuil(c.Version, {8, 0, 2});
        EXPECT_TRUE(test::LireNetTableEssai(t, test::TableAncienneEssai(4, {record}, canari)).isEmpty())
            << c.Nom;
        ASSERT_EQ(t.Table()->NombreArticles(), 1) << c.Nom;
        // The row has ident 4, the figure also given to TableAncienneEssai. That argument follows
        // the highest ident in the table and not the number of records, which is one here.
        const uint32_t n = t.Table()->NumeroParIdent(4);
        // Starts empty, so a case whose tag has no branch below fails the comparison instead of
        // passing unread.
        QString texte;
        if (c.Tag == u"CIVILITE"_qs) texte = Xi<TXiCivilite>().NomCivilite(n);
        if (c.Tag == u"PAYS"_qs) texte = Xi<TXiPays>().NomPays(n);
        if (c.Tag == u"MODALITEADMISSION"_qs) {
            TypeModaliteAdmission m;
            Xi<TXiModaliteAdmission>().LireArticle(n, m);
            texte = m.Libelle.VersChaine();
        }
        EXPECT_EQ(texte, u"Mlle"_qs) << c.Nom;
    }
}

// A reference that cannot be resolved costs the place its country but not its row, and a country
// ident of 0 is a plain absence that reports nothing under that number.
TEST_F(NetTablesPersonnes, AnOldPlaceWithAnUnknownCountryReadsWithoutCountryAndOneError) {
    Ouvrir({7, 0, 0});
    const auto lieu = [](uint32_t AIdent, uint32_t APays, const QString& ALibelle) {
        return EncoderDisposition(
            DispositionLieuAvant8(),
            {{u"Ident"_qs, AIdent}, {u"IdentPays"_qs, APays}, {u"Libelle"_qs, ALibelle}});
    };
    // The first place has country 0 and the second has country 77, which no row holds. Both must
    // be read; only the second gives a message.
    const QStringList erreurs = test::LireNetTableEssai(
        Table(u"LIEU"_qs),
        test::TableAncienneEssai(2, {lieu(1, 0, u"Nulle part"_qs), lieu(2, 77, u"Ailleurs"_qs)}));
    // The messages are filtered on the ident, so the count is about this one reference, and the
    // full list is printed if it differs from one.
    EXPECT_EQ(erreurs.filter(u"IDENT = 77"_qs).size(), 1) << erreurs.join(u'\n').toStdString();
    auto& lieux = Xi<TXiLieu>();
    ASSERT_EQ(lieux.NombreArticles(), 2);
    for (uint32_t ident : {1u, 2u}) {
        TypeLieu l;
        lieux.LireArticle(lieux.NumeroParIdent(ident), l);
        EXPECT_EQ(l.NumeroPays, 0u);
    }
}

// A copy is tied to its original by ident, but the tie is kept on reading only if the names still
// agree. The test changes a name between writing and reading, then calls the converter directly to
// show the mode that skips this comparison.
TEST_F(NetTablesPersonnes, ACopyNoLongerStandsForAUserWhoseNamesChanged) {
    const uint32_t anne = Utilisateurs.Utilisateur(u"Durand"_qs);
    const uint32_t paul = Utilisateurs.Utilisateur(u"Martin"_qs);
    // The idents are noted because they are what the bytes hold, while the copies in the model
    // refer to their users by row number.
    const uint32_t identAnne = Utilisateurs.Utilisateurs().IdentParNumero(anne);
    const uint32_t identPaul = Utilisateurs.Utilisateurs().IdentParNumero(paul);
    TypeCopieUtilisateur a{0, anne, u"Durand"_qs, {}, 0};
    TypeCopieUtilisateur b{0, paul, u"Martin"_qs, {}, 0};
    Xi<TXiCopieUtilisateur>().AjouterArticle(a);
    Xi<TXiCopieUtilisateur>().AjouterArticle(b);
    Ouvrir({10, 0, 0});
    const QByteArray octets = test::EcrireNetTableEssai(Table(u"COPIEUTILISATEUR"_qs));
    // Looks for the four bytes of the ident as they lie in memory, which proves that the written
    // copy names its original by ident.
    EXPECT_NE(octets.indexOf(QByteArray(reinterpret_cast<const char*>(&identPaul), 4)), -1);
    // Paul is renamed in the users base meanwhile; a user that vanished reads as none.
    TypeUtilisateur u;
    // The whole row is read, one field changed and the row stored again, so the user keeps both
    // its ident and its number. Only the name can then explain a lost link.
    Utilisateurs.Utilisateurs().LireArticle(paul, u);
    u.Nom = u"Martin-Roy"_qs;
    Utilisateurs.Utilisateurs().ModifierArticle(paul, u);
    Xi<TXiCopieUtilisateur>().Vider();
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"COPIEUTILISATEUR"_qs), octets).isEmpty());
    auto& copies = Xi<TXiCopieUtilisateur>();
    TypeCopieUtilisateur lu;
    copies.LireArticle(copies.NumeroParIdent(1), lu);
    // The first user was not renamed, so its copy finds it again. The second copy still says
    // Martin while the user is now Martin-Roy, so its original becomes 0.
    EXPECT_EQ(lu.NoOriginal, Utilisateurs.Utilisateurs().NumeroParIdent(identAnne));
    copies.LireArticle(copies.NumeroParIdent(2), lu);
    EXPECT_EQ(lu.NoOriginal, 0u);

    // A conversion whose mode byte is set keeps the user unchecked.
    TNetXiOV& net = Table(u"COPIEUTILISATEUR"_qs);
    const TypeNetCopieUtilisateur ancien{9, identPaul, u"Martin"_qs, {}, 0};
    // This buffer belongs to the table's own record container. VersFormeNative fills it from the
    // typed record, and NetVersArticle then converts from it without a byte stream in between.
    void* natif = net.ConteneurArticle()->AdresseValeur();
    VersFormeNative(net.SerialisateurArticle(), TypeInfo<TypeNetCopieUtilisateur>(), &ancien, natif);
    Ref<IResultat> erreur;
    // The same record gives both results. With mode false the old name is compared with the new
    // one and the original becomes 0; with mode true the ident alone decides and the original is
    // the second user.
    for (bool mode : {false, true}) {
        TypeCopieUtilisateur c;
        net.NetVersArticle(natif, &c, erreur, mode);
        EXPECT_EQ(c.NoOriginal, mode ? paul : 0u) << mode;
    }
}

// Converting an old login creates a user copy the first time and finds that copy again afterwards.
// Without the lookup, rows that share an owner would each get a separate copy.
TEST_F(NetTablesPersonnes, OldOwnerLoginsBecomeOneCopyPerLogin) {
    const QByteArray login = test::LoginAncienCrypte("dupont");
    const uint32_t premier = NumeroCopieUtilisateurDepuisLogin(*Base, login);
    ASSERT_NE(premier, 0u);
    EXPECT_EQ(NumeroCopieUtilisateurDepuisLogin(*Base, login), premier);
    // The count is taken after two calls with the same login, so one row shows that the second
    // call added nothing.
    EXPECT_EQ(Xi<TXiCopieUtilisateur>().NombreArticles(), 1);
    TypeCopieUtilisateur c;
    Xi<TXiCopieUtilisateur>().LireArticle(premier, c);
    EXPECT_EQ(c.Nom, u"DUPONT"_qs);  // logins are kept upper-cased
    EXPECT_EQ(c.NoOriginal, 0u);
    // A blank field and a scrambled empty login both mean that there is no owner, and both give 0,
    // the value of an absent reference.
    EXPECT_EQ(NumeroCopieUtilisateurDepuisLogin(*Base, QByteArray(36, '\0')), 0u);
    EXPECT_EQ(NumeroCopieUtilisateurDepuisLogin(*Base, test::LoginAncienCrypte("")), 0u);
    // Group names likewise.
    const uint32_t g = NumeroCopieGroupeDepuisNom(*Base, u"Profs"_qs);
    EXPECT_EQ(NumeroCopieGroupeDepuisNom(*Base, u"Profs"_qs), g);
    EXPECT_EQ(NumeroCopieGroupeDepuisNom(*Base, {}), 0u);
}

// An old administered party holds a genre and a field of bytes read in two ways: a group name as a
// short string, or a scrambled login. The test covers both readings, a name not yet known and
// genres outside the range.
TEST_F(NetTablesPersonnes, AnOldAdministeredPartyBecomesTheCopyOfItsGroupOrUser) {
    // Both copies are made beforehand so their numbers can be expected below. The conversion then
    // has to find these rows and not add new ones.
    const uint32_t profs = NumeroCopieGroupeDepuisNom(*Base, u"Profs"_qs);
    const uint32_t dupont = NumeroCopieUtilisateurDepuisLogin(*Base, test::LoginAncienCrypte("dupont"));
    // The bytes are copied raw to the front of the name field, so ANom must not be longer than
    // that field. The genre is cast without a check, which is how values such as 2 and 7 can be
    // built at all.
    const auto ancien = [](uint8_t AGenre, const QByteArray& ANom) {
        TypeNetAdministreAnsi n;
        n.Genre = TypeGenreAdministre(AGenre);
        std::copy(ANom.begin(), ANom.end(), n.Nom.begin());
        return n;
    };
    // A group name starts with its length: the byte 5 stands before the five letters of Profs. The
    // out-of-range case expects group 0, so its row is told from the others by Numero being 0.
    struct Cas {
        const char* Nom;
        TypeNetAdministreAnsi Net;
        TypeGenreAdministre Genre;
        uint32_t Numero;
    } cas[] = {
        {"group by its ANSI name", ancien(0, QByteArray("\x05Profs")), TypeGenreAdministre::Grp, profs},
        {"user by its login", ancien(1, test::LoginAncienCrypte("dupont")), TypeGenreAdministre::User,
         dupont},
        {"genre out of range", ancien(2, {}), TypeGenreAdministre::Grp, 0},
    };
    for (const Cas& c : cas) {
        // The target starts with a user numbered 99 and an error already set. A conversion that
        // left a field untouched, or did not clear the error on success, would therefore show.
        TypeAdministre a{TypeGenreAdministre::User, 99};
        Ref<IErreur> erreur = NouvelleErreur(u"avant"_qs);
        AdministreDepuisNetAdministreAnsi(*Base, c.Net, a, erreur);
        EXPECT_EQ(a.Genre, c.Genre) << c.Nom;
        EXPECT_EQ(a.NumeroAdministre, c.Numero) << c.Nom;
        // One expression covers both outcomes: an error must remain when the expected number is 0
        // and be gone when a copy was found.
        EXPECT_EQ(bool(erreur), c.Numero == 0) << c.Nom;
    }
    // A new group name adds its copy.
    TypeAdministre a;
    Ref<IErreur> erreur;
    // The literal is split after the length byte because A and d are hexadecimal digits and would
    // otherwise be taken into the escape. The 5 before Profs needs no split, as P is not such a
    // digit.
    AdministreDepuisNetAdministreAnsi(*Base,
                                      ancien(0, QByteArray("\x06"
                                                           "Admins")),
                                      a, erreur);
    // The helper finds the copy that the conversion has just added, so equal numbers show that the
    // name was decoded properly.
    EXPECT_EQ(a.NumeroAdministre, NumeroCopieGroupeDepuisNom(*Base, u"Admins"_qs));
    EXPECT_NE(a.NumeroAdministre, profs);
    Ref<IErreur> horsBornes;
    // The message quotes the raw value, so 7 is still known after the range check has rejected it.
    AdministreDepuisNetAdministreAnsi(*Base, ancien(7, {}), a, horsBornes);
    ASSERT_TRUE(horsBornes);
    EXPECT_EQ(horsBornes->GetMessage(), u"Valeur hors bornes TypeGenreAdministre (7)"_qs);
}

// The initial civilities are made through a registered function, not by the table itself. The test
// runs the pass without that function, with it on an empty table, on a table that already has a
// row, and in lookup-only mode.
TEST_F(NetTablesPersonnes, AnEmptyCivilityTableGetsTheThreeCivilitiesThroughTheService) {
    QStringList creees;
    Ouvrir({10, 0, 2});
    // Without the service: nothing made, and the pass says why.
    QStringList journal;
    // The handler writes into a local list through a reference, so it is taken off right after the
    // pass and before that list goes out of scope.
    TraceurParDefaut()->SetOnTraceChangeEvent(
        [&journal](TCustomTraceur*, const QString& s) { journal << s; });
    Base->CreerArticlesInitiaux(Xi<TXiCivilite>().ClasseTable(), false);
    TraceurParDefaut()->SetOnTraceChangeEvent({});
    EXPECT_EQ(Xi<TXiCivilite>().NombreArticles(), 0);
    EXPECT_EQ(journal.filter(u"service des civilités"_qs).size(), 1);

    // The replacement notes the name asked for, adds the row to the base it is given and returns
    // the number of that row.
    DeclarerCreationCiviliteOV([&creees](TBaseXiOV& ABase, const QString& ANom) {
        creees << ANom;
        TypeCivilite c{0, ANom};
        return ABase.Objet<TXiCivilite>()->AjouterArticle(c);
    });
    Base->CreerArticlesInitiaux(Xi<TXiCivilite>().ClasseTable(), false);
    EXPECT_EQ(creees, (QStringList{u"M."_qs, u"Mlle"_qs, u"Mme"_qs}));
    // A table that holds any row gets nothing more; nor does a lookup-only pass.
    Xi<TXiCivilite>().Vider();
    // Creation is decided on the table being empty and not name by name: one row is enough to stop
    // the other two civilities from being added.
    TypeCivilite mme{0, u"Mme"_qs};
    Xi<TXiCivilite>().AjouterArticle(mme);
    creees.clear();
    Base->CreerArticlesInitiaux(Xi<TXiCivilite>().ClasseTable(), false);
    // The table is empty again here, so the mode passed as true is the one thing that keeps the
    // civilities from being created.
    Xi<TXiCivilite>().Vider();
    Base->CreerArticlesInitiaux(Xi<TXiCivilite>().ClasseTable(), true);
    EXPECT_TRUE(creees.isEmpty());
}

// Describes the staff table for SQL and then fills one row. Column order matters, because the
// values are checked by position further down.
TEST_F(NetTablesPersonnes, StaffSQLKeepsItsNamesAndLeavesTheLoginAndPasswordOut) {
    Ouvrir({10, 0, 2});
    TStructureTable civ(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"CIVILITE"_qs).DeclarerStructureSQL({}, civ));
    // A foreign key can be declared only towards a table found in this map under its class name.
    // The map holds a pointer to civ, so civ must stay alive as long as the key of t is used.
    TypeStructuresTables structures{{u"TXiCivilite"_qs, &civ}};
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"PERSONNEL"_qs).DeclarerStructureSQL(structures, t));
    EXPECT_EQ(t.NomTable(), u"ORV_PERSONNEL"_qs);
    QStringList colonnes;
    for (int32_t i = 0; i < t.NombreChamps(); ++i) colonnes << t.GetChampDepuisIndex(i)->Nom();
    EXPECT_EQ(colonnes,
              (QStringList{u"IDENT"_qs, u"NOM"_qs, u"PRENOMS"_qs, u"IDENTCIVILITE"_qs,
                           u"IDENTCUTILISATEUR"_qs, u"GENRE"_qs, u"ESPACEPNET"_qs, u"MAIL"_qs, u"TELFIXE"_qs,
                           u"TELPORTINDICATIF"_qs, u"TELPORTNUMERO"_qs, u"IDENTIFIANTCAS"_qs}));
    EXPECT_EQ(t.ContraintePK()->Nom(), u"PK_ORV_PERSONNEL"_qs);
    // The civilities are described, the copies not: only the first key can be made.
    ASSERT_EQ(t.NombreContraintesFK(), 1);
    EXPECT_EQ(t.GetContrainteFK(0)->Nom(), u"FK_PERSONNELCIV"_qs);
    // The pointers are compared, not the names: the key has to lead to this very structure and to
    // its own column object.
    EXPECT_EQ(t.GetContrainteFK(0)->TableFK(), &civ);
    EXPECT_EQ(t.GetContrainteFK(0)->ChampFK(), civ.GetChampDepuisNom(u"IDENT"));
    EXPECT_EQ(t.GetContrainteFK(0)->Champ(), t.GetChampDepuisNom(u"IDENTCIVILITE"));
    EXPECT_EQ(t.GetIndex(0)->Nom(), u"IX_ORV_PERSONNEL"_qs);
    EXPECT_FALSE(t.GetIndex(0)->Unique());

    // A row: the genre and web space by their texts, no column for the password.
    TDictionnaireStructureChamp champs;
    // The dictionary is built over the columns of t, so RemplirLigneSQL leaves its values in t and
    // they can be read back from there.
    champs.AjouterColonnes(t);
    TypeNetPersonnel n;
    n.Ident = 7;
    n.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
    n.EspacePNet = TypeEspacePointNet::EPN_Appariteur;
    n.Nom = u"Roy"_qs;
    n.TelephonePortable = {u"+33"_qs, u"600"_qs};
    n.MotDePasse = u"s3cret"_qs;
    Table(u"PERSONNEL"_qs).RemplirLigneSQL(champs, &n);
    QStringList valeurs;
    for (int32_t i = 0; i < t.NombreChamps(); ++i) valeurs << t.GetChampDepuisIndex(i)->GetValeur();
    // Positions follow the list above: 0 is the ident, 5 the genre, 6 the web space and 10 the
    // mobile number. The ident comes out bare, while texts are put in quotes.
    EXPECT_EQ(valeurs[0], u"7"_qs);
    EXPECT_EQ(valeurs[5], u"'Utilisateur'"_qs);
    EXPECT_EQ(valeurs[6], u"'Appariteur'"_qs);
    EXPECT_EQ(valeurs[10], u"'600'"_qs);
    EXPECT_FALSE(valeurs.join(u' ').contains(u"s3cret"_qs));
}

// The 9.0 record of a copy has no first name, so the copy is read with an empty one and compared
// with the user as it stands. A user with a first name no longer matches and the link is lost; one
// without still matches.
TEST_F(NetTablesPersonnes, ANineBaseCopySurvivesOnlyWhenItsUserHasNoFirstName) {
    const uint32_t anne = Utilisateurs.Utilisateur(u"Durand"_qs);
    TypeUtilisateur u;
    Utilisateurs.Utilisateurs().LireArticle(anne, u);
    u.Prenom = u"Anne"_qs;
    Utilisateurs.Utilisateurs().ModifierArticle(anne, u);
    const uint32_t paul = Utilisateurs.Utilisateur(u"Martin"_qs);
    Ouvrir({9, 0, 0});
    test::TEcrivainFormesAnciennes e;
    // The table is written by hand here, head included. A record holds its ident, the ident of the
    // user, the name and a group of 0, and the same constant comes before both records.
    e.Cardinal(2).Cardinal(2);
    e.Cardinal(0x69547241u)
        .Cardinal(1)
        .Cardinal(Utilisateurs.Utilisateurs().IdentParNumero(anne))
        .Chaine(u"Durand"_qs)
        .Cardinal(0);
    e.Cardinal(0x69547241u)
        .Cardinal(2)
        .Cardinal(Utilisateurs.Utilisateurs().IdentParNumero(paul))
        .Chaine(u"Martin"_qs)
        .Cardinal(0);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"COPIEUTILISATEUR"_qs), e.Octets()).isEmpty());
    auto& copies = Xi<TXiCopieUtilisateur>();
    TypeCopieUtilisateur c;
    copies.LireArticle(copies.NumeroParIdent(1), c);
    // The first copy has an empty first name against Anne in the users base, so its original is 0.
    // The row itself is kept.
    EXPECT_EQ(c.NoOriginal, 0u);
    EXPECT_TRUE(c.Prenom.isEmpty());
    copies.LireArticle(copies.NumeroParIdent(2), c);
    EXPECT_EQ(c.NoOriginal, paul);
}

// Each derived row as the hand-written forms filled it, the short-string label as text.
TEST_F(NetTablesPersonnes, TheRowsOfTheReferenceListsFillEveryColumn) {
    Ouvrir({10, 0, 2});
    const TypeNetLibelleSimple province{6, u"Txt"_qs};
    const TypeNetPays pays{7, u"FR"_qs, u"France"_qs, u"Fr"_qs};
    const TypeNetLieu lieu{8, 9, u"Lieu"_qs};
    const TypeNetModaliteAdmission modalite{10, TypeChaineCourte60(u"Mod"_qs)};
    // Net is an untyped pointer, so its record must be of the type that the table behind Tag
    // expects; nothing here would catch a wrong pairing. The columns need not follow the record:
    // the place {8, 9, Lieu} gives 8, 'Lieu', 9.
    const struct {
        const char16_t* Tag;
        const void* Net;
        QStringList Valeurs;
    } cas[] = {
        {u"PROVINCE", &province, {u"6"_qs, u"'Txt'"_qs}},
        {u"PAYS", &pays, {u"7"_qs, u"'FR'"_qs, u"'France'"_qs, u"'Fr'"_qs}},
        {u"LIEU", &lieu, {u"8"_qs, u"'Lieu'"_qs, u"9"_qs}},
        {u"MODALITEADMISSION", &modalite, {u"10"_qs, u"'Mod'"_qs}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ValeursLigneSQL(QString::fromUtf16(c.Tag), c.Net), c.Valeurs)
            << QString::fromUtf16(c.Tag).toStdString();
}
