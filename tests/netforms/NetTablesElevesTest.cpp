/*
 * Checks the net forms of students, guardians, their relations and photos, from the fixed layouts
 * of 7.x to the present ones. Records of old versions are built either from a layout with explicit
 * offsets or field by field with a writer, then read through a net base opened at the matching
 * version. The resulting rows are looked up by Ident and compared with what that version could
 * hold. Other tests write rows, read them back and compare the direct reading of a record with the
 * general conversion. Civilities, places and countries must be in the base before a record that
 * refers to them is converted.
 */
#include <gtest/gtest.h>

#include <array>

#include "foundation/runtime/Empreintes.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Photo.h"
#include "model/planning/Responsable.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetTablesEleves.h"
#include "support/BancFormesNet.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/FormesAnciennesNet.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

using enum TypeChampDisposition;

// The student of 7.0.2 to 7.0.4: the prefix has its own field.
const TDispositionForme DispositionEleveAvant7_0_5NetEleves{u"TypeNetEleveAvant7_0_5",
                                                            573,
                                                            {{u"Ident", cdCardinal, 0},
                                                             {u"Identifiant", cdChaineCourteAnsi, 4, 80},
                                                             {u"Nom", cdChaineCourteAnsi, 85, 25},
                                                             {u"Prenom", cdChaineCourteAnsi, 137, 25},
                                                             {u"Adresse1", cdChaineCourteAnsi, 163, 60},
                                                             {u"CodePostal", cdChaineCourteAnsi, 285, 5},
                                                             {u"IdentLieu", cdCardinal, 291},
                                                             {u"Indicatif", cdChaineCourteAnsi, 316, 20},
                                                             {u"Numero", cdChaineCourteAnsi, 337, 20},
                                                             {u"Sexe", cdBooleen, 391},
                                                             {u"Cursus", cdChaineCourteAnsi, 393, 60},
                                                             {u"Email", cdChaineCourteAnsi, 458, 60},
                                                             {u"Password", cdChaineCourteAnsi, 520, 15},
                                                             {u"AvecReceptionSMS", cdBooleen, 572}}};

// Below 7.0.2: one mobile number, no prefix.
const TDispositionForme DispositionEleveAvant7_0_2NetEleves{u"TypeNetEleveAvant7_0_2",
                                                            551,
                                                            {{u"Ident", cdCardinal, 0},
                                                             {u"Nom", cdChaineCourteAnsi, 85, 25},
                                                             {u"Portable", cdChaineCourteAnsi, 316, 20},
                                                             {u"Email", cdChaineCourteAnsi, 437, 60},
                                                             {u"EstPublie", cdBooleen, 498}}};

// 7.0.5 to 7.x: the civility inserted after the identifier.
const TDispositionForme DispositionEleveAvant8_0_0NetEleves{u"TypeNetEleveAvant8_0_0",
                                                            577,
                                                            {{u"Ident", cdCardinal, 0},
                                                             {u"IdentCivilite", cdCardinal, 85},
                                                             {u"Nom", cdChaineCourteAnsi, 89, 25},
                                                             {u"Indicatif", cdChaineCourteAnsi, 320, 20},
                                                             {u"Numero", cdChaineCourteAnsi, 341, 20},
                                                             {u"Email", cdChaineCourteAnsi, 462, 60},
                                                             {u"AvecReceptionSMS", cdBooleen, 576}}};

class NetTablesEleves : public test::TBancFormesNet {
protected:
    // The forms are declared before the tests open a net base, which needs them to offer its
    // tables.
    void SetUp() override {
        DeclarerFormesNetEleves();
        CreerBase();
    }
    // The net base is released before the forms of its tables are withdrawn.
    void TearDown() override {
        NetBase.reset();
        for (const char16_t* tag : {u"ELEVE", u"RSP", u"REB", u"LPA", u"PHO"})
            RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    // A record read from bytes keeps its Ident, while its row number belongs to the table, so rows
    // are looked up by Ident first.
    TypeEleve Eleve(uint32_t AIdent) {
        TypeEleve e;
        Xi<TXiEleve>().LireArticle(Xi<TXiEleve>().NumeroParIdent(AIdent), e);
        return e;
    }
    TypeResponsable Responsable(uint32_t AIdent) {
        TypeResponsable r;
        Xi<TXiResponsable>().LireArticle(Xi<TXiResponsable>().NumeroParIdent(AIdent), r);
        return r;
    }
    // The numbers of a civility, a country, a place in it and a province.
    std::array<uint32_t, 4> AjouterReferences() {
        TypeCivilite civ{0, u"Mme"_qs};
        const uint32_t c = Xi<TXiCivilite>().AjouterArticle(civ);
        TypePays pays{0, u"FR"_qs, u"France"_qs, u"Française"_qs};
        const uint32_t p = Xi<TXiPays>().AjouterArticle(pays);
        // A place stores the number of its country, so the country has to be inserted before it.
        TypeLieu lieu{0, p, u"Lyon"_qs};
        const uint32_t l = Xi<TXiLieu>().AjouterArticle(lieu);
        TypeProvince prov{0, u"Rhône"_qs};
        // Callers unpack the array by position as civility, country, place and province, and one
        // takes element 0 for the civility. The order is therefore part of the contract.
        return {c, p, l, Xi<TXiProvince>().AjouterArticle(prov)};
    }
    // Writes the article through the net table's conversion; the errors it reported.
    template <class TArticle>
    QStringList Ecrire(const QString& ATag, const TArticle& AArticle) {
        Ref<IResultat> erreur;
        QByteArray natif(1024, '\0');
        Table(ATag).ArticleVersNet(&AArticle, natif.data(), erreur, 1, false);
        QStringList l;
        // The result stays null when the conversion had nothing to report. Otherwise it may gather
        // several errors, and each one's message is returned; an empty list means a conversion
        // without errors.
        if (erreur)
            for (const Ref<IResultat>& r : erreur->GetTousLesResultats()) l << r->GetMessage();
        return l;
    }
};

}  // namespace

TEST_F(NetTablesEleves, CurrentFormsRoundTripWithTheirReferences) {
    const auto [c, p, l, pr] = AjouterReferences();

    TypeEleve e;
    Xi<TXiEleve>().InitialiserArticle(&e);
    e.IdentifiantConnexion = u"jmartin"_qs;
    e.NumeroCivilite = c;
    e.Nom = u"Martin"_qs;
    e.Prenom = u"Julie"_qs;
    // The last three values are row numbers: place, country and province. All the parts are
    // filled, so that a part lost or swapped on the way can show.
    e.Adresse = {u"1 rue A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"69001"_qs, l, p, pr};
    e.Telephone.Portable = {u"+41"_qs, u"0612"_qs};
    e.InfoNaissance = {40000, l, p, true};
    e.InfoAnnee.Cursus = u"L1"_qs;
    e.MotDePasse = u"secret"_qs;
    e.AvecReceptionSMS = true;
    const uint32_t ne = Xi<TXiEleve>().AjouterArticle(e);
    TypeResponsable r;
    Xi<TXiResponsable>().InitialiserArticle(&r);
    r.Nom = u"Martin"_qs;
    r.Prenoms = u"Paul"_qs;
    r.Adresse = e.Adresse;
    r.NumeroCivilite = c;
    r.TelephonePortable = {u"+33"_qs, u"0700"_qs};
    const uint32_t nr = Xi<TXiResponsable>().AjouterArticle(r);
    TypeLienParente lp{0, u"Père"_qs};
    const uint32_t nl = Xi<TXiLienParente>().AjouterArticle(lp);
    // Refers to the student, the guardian and the kind of relationship by number, so those three
    // rows had to be added first.
    TypeRelationEleveResponsable rel{0, ne, nr, 1, nl, true, false};
    Xi<TXiRelationEleveResponsable>().AjouterArticle(rel);

    Ouvrir({10, 0, 0});
    // REB comes last because a relation can be resolved on reading only when the student, guardian
    // and relationship rows are already back.
    const QStringList tags{u"ELEVE"_qs, u"RSP"_qs, u"LPA"_qs, u"REB"_qs};
    std::vector<QByteArray> octets;
    for (const QString& tag : tags) octets.push_back(test::EcrireNetTableEssai(Table(tag)));
    // All four tables have been written by now, so emptying them can no longer disturb a
    // reference. The loop goes from the last tag to the first, which removes the relations before
    // the rows they name.
    for (qsizetype i = tags.size(); i-- > 0;) Table(tags[i]).Table()->Vider();
    for (qsizetype i = 0; i < tags.size(); ++i)
        EXPECT_TRUE(test::LireNetTableEssai(Table(tags[i]), octets[size_t(i)]).isEmpty())
            << tags[i].toStdString();

    const TypeEleve el = Eleve(1);
    EXPECT_EQ(el.IdentifiantConnexion, u"jmartin"_qs);
    EXPECT_EQ(el.MotDePasse, u"secret"_qs);  // the file form keeps it
    // The civility, place and province tables were not emptied, so their original numbers must
    // come back unchanged.
    EXPECT_EQ(el.NumeroCivilite, c);
    EXPECT_EQ(el.Adresse.Adresse4, u"D"_qs);
    EXPECT_EQ(el.Adresse.NumeroProvince, pr);
    EXPECT_EQ(el.InfoNaissance.NumeroLieu, l);
    EXPECT_TRUE(el.InfoNaissance.Sexe);
    EXPECT_EQ(el.Telephone.Portable.Indicatif, u"41"_qs);  // the "+" goes on reading
    EXPECT_TRUE(el.AvecReceptionSMS);
    const TypeResponsable rl = Responsable(1);
    EXPECT_EQ(rl.Prenoms, u"Paul"_qs);
    EXPECT_EQ(rl.Adresse.Ville, l);
    EXPECT_EQ(rl.TelephonePortable.Indicatif, u"+33"_qs);  // a guardian's prefix is copied
    TypeRelationEleveResponsable rell;
    Xi<TXiRelationEleveResponsable>().LireArticle(Xi<TXiRelationEleveResponsable>().NumeroParIdent(1), rell);
    // Students, guardians and relationships were read back as new rows. The expected numbers are
    // therefore looked up again from Ident 1 instead of using ne, nr and nl.
    EXPECT_EQ(rell.NumeroEleve, Xi<TXiEleve>().NumeroParIdent(1));
    EXPECT_EQ(rell.NumeroLienParente, Xi<TXiLienParente>().NumeroParIdent(1));
    EXPECT_TRUE(rell.DestinataireBulletin);
}

TEST_F(NetTablesEleves, OldStudentFormsMakeLoginsAndDropThePassword) {
    TypeLieu lieu{0, 0, u"Brest"_qs};
    const uint32_t l = Xi<TXiLieu>().AjouterArticle(lieu);
    // The record needs the place's Ident; the number l is what the student must hold after
    // reading.
    const uint32_t identLieu = Xi<TXiLieu>().IdentParNumero(l);

    Ouvrir({7, 0, 4});
    const auto eleve = [&](uint32_t AIdent, const QString& AIndicatif) {
        // The three students share the name Le Du and differ by Ident, first name and prefix. A
        // password is filled in as well, to show that it does not reach the row.
        return EncoderDisposition(DispositionEleveAvant7_0_5NetEleves,
                                  {{u"Ident"_qs, AIdent},
                                   {u"Identifiant"_qs, u"ID%1"_qs.arg(AIdent)},
                                   {u"Nom"_qs, u"Le Du"_qs},
                                   {u"Prenom"_qs, u"Anne%1"_qs.arg(AIdent)},
                                   {u"Adresse1"_qs, u"Quai"_qs},
                                   {u"CodePostal"_qs, u"29200"_qs},
                                   {u"IdentLieu"_qs, identLieu},
                                   {u"Indicatif"_qs, AIndicatif},
                                   {u"Numero"_qs, u"0601"_qs},
                                   {u"Sexe"_qs, true},
                                   {u"Cursus"_qs, u"BTS"_qs},
                                   {u"Email"_qs, u"a@b.fr"_qs},
                                   {u"Password"_qs, u"ANCIEN"_qs},
                                   {u"AvecReceptionSMS"_qs, true}});
    };
    EXPECT_TRUE(test::LireNetTableEssai(
                    Table(u"ELEVE"_qs),
                    test::TableAncienneEssai(3, {eleve(1, u"+32"_qs), eleve(2, u"33"_qs), eleve(3, {})}))
                    .isEmpty());
    // The login is made from the name without its space. The second and third students would get
    // the same one, so they receive the suffixes 2 and 3; the first names play no part.
    const char16_t* logins[] = {u"LeDu", u"LeDu2", u"LeDu3"};
    for (uint32_t i = 1; i <= 3; ++i) {
        const TypeEleve e = Eleve(i);
        EXPECT_EQ(e.IdentifiantConnexion, QString::fromUtf16(logins[i - 1])) << i;
        EXPECT_TRUE(e.MotDePasse.isEmpty()) << i;
        EXPECT_EQ(e.Prenom, u"Anne%1"_qs.arg(i));
    }
    const TypeEleve e = Eleve(1);
    EXPECT_EQ(e.Identifiant, u"ID1"_qs);
    // The record held +32; the plus sign is dropped on reading.
    EXPECT_EQ(e.Telephone.Portable.Indicatif, u"32"_qs);
    EXPECT_EQ(e.Telephone.Portable.Numero, u"0601"_qs);
    EXPECT_EQ(e.Adresse.Adresse1, u"Quai"_qs);
    EXPECT_EQ(e.Adresse.CodePostal, u"29200"_qs);
    EXPECT_EQ(e.Adresse.Ville, l);
    EXPECT_TRUE(e.InfoNaissance.Sexe);
    EXPECT_EQ(e.InfoAnnee.Cursus, u"BTS"_qs);
    EXPECT_EQ(e.Email, u"a@b.fr"_qs);
    EXPECT_TRUE(e.AvecReceptionSMS);
    EXPECT_EQ(e.Proprietaire, 0u);  // an owner login never set names nobody
}

TEST_F(NetTablesEleves, AnOldOwnerLoginBecomesACopyOfItsUser) {
    // The base of users is local to the test, so the manager built on it must not stay registered
    // once the test ends.
    test::TBaseUtilisateursEssai utilisateurs{false};
    Ref<test::TGestionBaseUtilisateursFactice> gestion =
        Creer<test::TGestionBaseUtilisateursFactice>(utilisateurs.Base.get());
    // The manager must be registered before the table is read, as the owner's login is looked up
    // among its users during the reading.
    gestion->Enregistrer();
    Ouvrir({7, 0, 4});
    // The buffer has the full size of the field, so the replacement below keeps the record's
    // length and the offsets after it.
    QByteArray login(36, '\0');
    CrypterDonneesDansTampon("martin", 6, login.data(), 1, 36);
    QByteArray octets =
        EncoderDisposition(DispositionEleveAvant7_0_5NetEleves, {{u"Ident"_qs, 1}, {u"Nom"_qs, u"Roux"_qs}});
    // The layout does not name this field. It lies in the gap between Password, which starts at
    // 520 and takes 16 bytes, and the SMS flag at 572: 536 to 571, or 36 bytes.
    octets.replace(536, 36, login);
    const QStringList erreurs =
        test::LireNetTableEssai(Table(u"ELEVE"_qs), test::TableAncienneEssai(1, {octets}));
    // Removed before the assertions: a failing ASSERT leaves the test at once and would otherwise
    // leave the manager registered.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
    EXPECT_TRUE(erreurs.isEmpty());
    const TypeEleve e = Eleve(1);
    // The owner must be the number of a copied user, not 0. The login was written as martin, and
    // the copy bears the name MARTIN.
    ASSERT_NE(e.Proprietaire, 0u);
    TypeCopieUtilisateur c;
    Xi<TXiCopieUtilisateur>().LireArticle(e.Proprietaire, c);
    EXPECT_EQ(c.Nom, u"MARTIN"_qs);
}

TEST_F(NetTablesEleves, EachOlderStudentFormReadsItsOwnOffsets) {
    // The first row of each table gets Ident 1, which is the value the old records below use for
    // the civility and the province.
    TypeCivilite civ{0, u"M."_qs};
    const uint32_t c = Xi<TXiCivilite>().AjouterArticle(civ);
    TypeProvince prov{0, u"Bretagne"_qs};
    Xi<TXiProvince>().AjouterArticle(prov);

    // Holds the record of one version and what it must give. The expectations differ where a form
    // lacks a field: the oldest has no prefix, no civility and no SMS flag.
    struct Cas {
        TypeVersion Version;
        QByteArray Octets;
        bool Canari;
        QString Indicatif, Email;
        uint32_t Civilite;
        bool SMS;
    };
    // The forms with texts, written field by field.
    const auto chaines = [](bool AAdresseCourante, const QString& AIndicatif) {
        // Fields follow one another without names or offsets, so one left out or out of place
        // would shift everything after it.
        test::TEcrivainFormesAnciennes w;
        w.Cardinal(4)
            .Chaine(u"ID"_qs)
            .Chaine(u"CAS"_qs)
            .Cardinal(1)
            .Chaine(u"Kerr"_qs)
            .Chaine({})
            .Chaine(u"Yann"_qs);
        w.Chaine(u"Rue"_qs).Chaine({}).Chaine({}).Chaine({}).Chaine(u"29000"_qs).Cardinal(0).Cardinal(0);
        // This is the one difference between the two text forms: 8.5.0 has a province after the
        // country, 8.0.3 does not.
        if (AAdresseCourante) w.Cardinal(1);  // the province
        w.Chaine(u"0298"_qs).Chaine(AIndicatif).Chaine(u"0611"_qs).Chaine(u"NAT"_qs);
        w.Double(40100).Cardinal(0).Cardinal(0).Booleen(false);
        w.Booleen(true).Chaine(u"M1"_qs).Cardinal(0);
        w.Chaine(u"k@y.fr"_qs).Booleen(true);
        // The reader has to step over exactly 28 bytes here. The flags that follow are checked
        // below, so a wrong count would show there, and the row must still end up with an empty
        // password.
        for (int i = 0; i < 28; ++i) w.Octet(0x41);
        w.Cardinal(0).Booleen(true).Booleen(true);
        return w.Octets();
    };
    // The civility takes 4 bytes at 85 and pushes what follows: Nom moves from 85 to 89, Email
    // from 458 to 462, and the size from 573 to 577. The oldest form is shorter instead: without
    // the prefix's 21 bytes, Email lies at 437. Reading a record with a neighbouring layout would
    // give shifted texts.
    const Cas cas[] = {
        {{7, 0, 1},
         EncoderDisposition(DispositionEleveAvant7_0_2NetEleves, {{u"Ident"_qs, 4},
                                                                  {u"Nom"_qs, u"Kerr"_qs},
                                                                  {u"Portable"_qs, u"0611"_qs},
                                                                  {u"Email"_qs, u"k@y.fr"_qs},
                                                                  {u"EstPublie"_qs, true}}),
         false,
         u"+33"_qs,
         u"k@y.fr"_qs,
         0,
         false},
        {{7, 5, 0},
         EncoderDisposition(DispositionEleveAvant8_0_0NetEleves, {{u"Ident"_qs, 4},
                                                                  {u"IdentCivilite"_qs, 1},
                                                                  {u"Nom"_qs, u"Kerr"_qs},
                                                                  {u"Indicatif"_qs, u"+44"_qs},
                                                                  {u"Numero"_qs, u"0611"_qs},
                                                                  {u"Email"_qs, u"k@y.fr"_qs},
                                                                  {u"AvecReceptionSMS"_qs, true}}),
         false,
         u"44"_qs,
         u"k@y.fr"_qs,
         c,
         true},
        {{8, 0, 3}, chaines(false, u"+33"_qs), true, u"33"_qs, u"k@y.fr"_qs, c, true},
        {{8, 5, 0}, chaines(true, u"32"_qs), true, u"32"_qs, u"k@y.fr"_qs, c, true},
    };
    for (const Cas& k : cas) {
        // Shows the version in failure messages as one number: 8.0.3 becomes 803 and 7.0.1 becomes
        // 701.
        SCOPED_TRACE(k.Version.Numeros[0] * 100 + k.Version.Numeros[1] * 10 + k.Version.Numeros[2]);
        // The records all have Ident 4 and the same name. Without emptying the table the login
        // could not stay plain Kerr, as an existing one leads to a suffix.
        Xi<TXiEleve>().Vider();
        Ouvrir(k.Version);
        EXPECT_TRUE(
            test::LireNetTableEssai(Table(u"ELEVE"_qs), test::TableAncienneEssai(4, {k.Octets}, k.Canari))
                .isEmpty());
        const TypeEleve e = Eleve(4);
        EXPECT_EQ(e.Nom, u"Kerr"_qs);
        EXPECT_EQ(e.IdentifiantConnexion, u"Kerr"_qs);
        EXPECT_TRUE(e.MotDePasse.isEmpty());
        // For the oldest form the prefix is a default, +33, which keeps its plus sign. In the
        // other cases the prefix comes from the record and loses it.
        EXPECT_EQ(e.Telephone.Portable.Indicatif, k.Indicatif);
        EXPECT_EQ(e.Telephone.Portable.Numero, u"0611"_qs);
        EXPECT_EQ(e.Email, k.Email);
        // The record of 7.5.0 does not set this flag, so the condition exempts 7.x and really
        // tests the two 8.x forms.
        EXPECT_TRUE(e.EstPublie || k.Version.Numeros[0] == 7);
        EXPECT_EQ(e.NumeroCivilite, k.Civilite);
        EXPECT_EQ(e.AvecReceptionSMS, k.SMS);
        // These fields were filled only by the writer of the text forms, so the 7.x cases have
        // nothing to compare.
        if (k.Version.Numeros[0] == 8) {
            EXPECT_EQ(e.IdentifiantCAS, u"CAS"_qs);
            EXPECT_EQ(e.Adresse.CodePostal, u"29000"_qs);
            EXPECT_EQ(e.InfoAnnee.Cursus, u"M1"_qs);
            EXPECT_TRUE(e.DestinataireEnvoiInfo);
            // Ident 1 in the 8.5.0 record resolves to the one province added above; the 8.0.3
            // record has no such field and leaves 0.
            EXPECT_EQ(e.Adresse.NumeroProvince,
                      k.Version.Numeros[1] == 5 ? Xi<TXiProvince>().NumeroParIdent(1) : 0u);
        }
    }
}

TEST_F(NetTablesEleves, OldGuardianFormsIgnoreTheEmailFlag) {
    TypePays pays{0, u"FR"_qs, u"France"_qs, u"Française"_qs};
    const uint32_t p = Xi<TXiPays>().AjouterArticle(pays);
    // Two things vary: whether the address ends with a province, and the flag written after the
    // e-mail. The remaining fields are fixed, so the same expectations serve every combination.
    const auto responsable = [](bool AAdresseCourante, bool AEMailModifier) {
        test::TEcrivainFormesAnciennes w;
        w.Cardinal(2).Chaine(u"Kerr"_qs).Chaine(u"Lena"_qs);
        w.Chaine(u"Rue"_qs).Chaine({}).Chaine({}).Chaine({}).Chaine(u"29000"_qs).Cardinal(0).Cardinal(1);
        if (AAdresseCourante) w.Cardinal(0);
        w.Chaine(u"l@k.fr"_qs).Booleen(AEMailModifier).Cardinal(0).Cardinal(0);
        w.Chaine(u"0298"_qs).Booleen(true).Chaine(u"+33"_qs).Chaine(u"0622"_qs).Chaine(u"0299"_qs);
        w.Booleen(true).Booleen(false).Cardinal(0);
        return w.Octets();
    };
    // The first two cases differ by version and address form, the last two by the flag alone.
    // Since the e-mail must be the same in both of these, the flag cannot decide whether it is
    // kept.
    for (auto [version, courante, flag] : {std::tuple{TypeVersion{8, 0, 3}, false, true},
                                           {TypeVersion{9, 0, 0}, true, true},
                                           {TypeVersion{9, 0, 0}, true, false}}) {
        // The three records have the same Ident 2, so the previous guardian is removed first.
        Xi<TXiResponsable>().Vider();
        Ouvrir(version);
        EXPECT_TRUE(test::LireNetTableEssai(Table(u"RSP"_qs),
                                            test::TableAncienneEssai(2, {responsable(courante, flag)}, true))
                        .isEmpty());
        const TypeResponsable r = Responsable(2);
        EXPECT_EQ(r.EMail, u"l@k.fr"_qs);
        // The record holds country Ident 1, which is the only country in the base.
        EXPECT_EQ(r.Adresse.NumeroPays, p);
        EXPECT_EQ(r.Adresse.NumeroProvince, 0u);
        EXPECT_TRUE(r.PortableModifie);
        EXPECT_EQ(r.TelephonePortable.Numero, u"0622"_qs);
        EXPECT_EQ(r.TelephoneBureau, u"0299"_qs);
        EXPECT_TRUE(r.SMSAutorise);
    }
}

TEST_F(NetTablesEleves, WritingReportsUnresolvedReferencesAndKeepsEarlierErrors) {
    Ouvrir({10, 0, 0});
    TypeEleve e;
    Xi<TXiEleve>().InitialiserArticle(&e);
    e.Nom = u"X"_qs;
    // Neither 999 nor 777 is the number of an existing row, and the civility is left at 0. The
    // student thus has three unresolved references, each with its own number to recognise in the
    // messages.
    e.Proprietaire = 999;  // no such copy of a user
    e.InfoNaissance.NumeroLieu = 777;
    // The address conversion, between the two, keeps what the owner reported: both reach
    // the caller, and so does the missing civility.
    const QString erreurs = Ecrire(u"ELEVE"_qs, e).join(u'|');
    // The messages were joined into one text, so the checks do not depend on the order in which
    // the errors were reported.
    EXPECT_TRUE(erreurs.contains(u"Numero = 999"_qs)) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains(u"Numero = 777"_qs)) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains(u"Numero = 0"_qs)) << erreurs.toStdString();

    TypeCivilite civ{0, u"M."_qs};
    // Once a real civility is given, the owner and the birth place may be 0 without an error. Zero
    // therefore means none for those two, while a civility is required.
    e.NumeroCivilite = Xi<TXiCivilite>().AjouterArticle(civ);
    e.Proprietaire = 0;
    e.InfoNaissance.NumeroLieu = 0;
    EXPECT_TRUE(Ecrire(u"ELEVE"_qs, e).isEmpty());

    // A relation: student and guardian required on writing, read with default 0.
    TypeRelationEleveResponsable rel{7, 0, 0, 1, 0, false, false};
    // Here both the student and the guardian are 0, which the writing direction reports.
    EXPECT_FALSE(Ecrire(u"REB"_qs, rel).isEmpty());
    test::TEcrivainFormesAnciennes w;
    // No student has Ident 55 and no guardian 66. Reading is more lenient than writing: it reports
    // nothing, sets both references to 0 and still reads the flags behind them.
    w.Cardinal(7).Cardinal(55).Cardinal(66).Cardinal(1).Cardinal(0).Booleen(true).Booleen(false);
    EXPECT_TRUE(
        test::LireNetTableEssai(Table(u"REB"_qs), test::TableAncienneEssai(7, {w.Octets()}, true)).isEmpty());
    TypeRelationEleveResponsable lu;
    Xi<TXiRelationEleveResponsable>().LireArticle(Xi<TXiRelationEleveResponsable>().NumeroParIdent(7), lu);
    EXPECT_EQ(lu.NumeroEleve, 0u);
    EXPECT_EQ(lu.NumeroResponsable, 0u);
    EXPECT_TRUE(lu.DestinataireBulletin);
}

TEST_F(NetTablesEleves, SQLRowsNameTheSexAndLeaveThePasswordOut) {
    Ouvrir({10, 0, 0});
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    // Fills t with the columns, which the checks below then find by name or by position.
    ASSERT_TRUE(Table(u"ELEVE"_qs).DeclarerStructureSQL({}, t));
    EXPECT_EQ(t.GetChampDepuisNom(u"MOTDEPASSE"_qs), nullptr);
    // The positions fix the column order as well as the count. The address starts at 8 and the
    // telephone follows at 16, so the address takes eight columns, one for each of its parts.
    ASSERT_EQ(t.NombreChamps(), 32);
    EXPECT_EQ(t.GetChampDepuisIndex(8)->Nom(), u"ADRESSE1"_qs);
    EXPECT_EQ(t.GetChampDepuisIndex(16)->Nom(), u"TELEPHONEFIXE"_qs);
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(t);
    TypeNetEleve n;
    // The net record is filled directly, without a row in the base, because this conversion starts
    // from the net form.
    n.Nom = u"Kerr"_qs;
    n.InfoNaissance.Sexe = true;
    n.MotDePasse = u"secret"_qs;
    Table(u"ELEVE"_qs).RemplirLigneSQL(champs, &n);
    EXPECT_EQ(t.GetChampDepuisNom(u"NAISSANCESEXE")->GetValeur(), u"'Feminin'"_qs);
    n.InfoNaissance.Sexe = false;
    // Filling the same row a second time must replace the earlier value in the column.
    Table(u"ELEVE"_qs).RemplirLigneSQL(champs, &n);
    EXPECT_EQ(t.GetChampDepuisNom(u"NAISSANCESEXE")->GetValeur(), u"'Masculin'"_qs);

    TStructureTable r(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"REB"_qs).DeclarerStructureSQL({}, r));
    // The key's name does not follow from the tag REB, so it is checked literally.
    EXPECT_EQ(r.ContraintePK()->Nom(), u"PK_ORV_RELETUDIANTRESPONSABLE"_qs);
    TStructureTable g(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"RSP"_qs).DeclarerStructureSQL({}, g));
    // The address again takes eight columns, here from 6 to 13, with the e-mail next at 14.
    ASSERT_EQ(g.NombreChamps(), 21);
    EXPECT_EQ(g.GetChampDepuisIndex(6)->Nom(), u"ADRESSE1"_qs);
    EXPECT_EQ(g.GetChampDepuisIndex(14)->Nom(), u"EMAIL"_qs);
}

TEST_F(NetTablesEleves, GuardianTablesComeWithEightAndPhotosWithTen) {
    Ouvrir({7, 5, 0});
    EXPECT_NE(NetBase->GetNetTableParNom(u"ELEVE"_qs), nullptr);
    for (const QString& tag : {u"RSP"_qs, u"REB"_qs, u"LPA"_qs, u"PHO"_qs})
        EXPECT_EQ(NetBase->GetNetTableParNom(tag), nullptr) << tag.toStdString();
    // The guardians have arrived by 9.0.0 but the photos have not; the photo tests below open
    // their net base at 10.0.2.
    Ouvrir({9, 0, 0});
    EXPECT_NE(NetBase->GetNetTableParNom(u"RSP"_qs), nullptr);
    EXPECT_EQ(NetBase->GetNetTableParNom(u"PHO"_qs), nullptr);
}

TEST_F(NetTablesEleves, AnOldAddressReadFromAFormatterStopsAtTheFirstFailedRead) {
    test::TEcrivainFormesAnciennes w;
    w.Chaine(u"1"_qs)
        .Chaine(u"2"_qs)
        .Chaine(u"3"_qs)
        .Chaine(u"4"_qs)
        .Chaine(u"75001"_qs)
        .Cardinal(9)
        .Cardinal(8);
    // The second input lacks the last 2 of the 4 bytes of the country, so just the final read can
    // fail. The result must then be false, although the fields before it were read in full.
    for (const auto& [octets, attendu] : {std::pair{w.Octets(), true}, {w.Octets().chopped(2), false}}) {
        TBinaryFormatter f(TEncoding::UTF8(), false);  // answers -1 instead of raising
        f.GetStream()->Memoire()->Charger(octets);
        TypeNetAdresseAvant_8_0_5 a;
        // A value from before the call, to show that a field read successfully is replaced even
        // when the whole call ends in failure.
        a.Adresse1 = u"ancien"_qs;
        EXPECT_EQ(TAdresseNetHelperAvant_8_0_5::Lire(&f, a), attendu);
        EXPECT_EQ(a.Adresse1, u"1"_qs);
        EXPECT_EQ(a.CodePostal, u"75001"_qs);
        if (attendu) {
            // Checked for the complete input only; after a failure the test says nothing about the
            // two references.
            EXPECT_EQ(a.IdentLieu, 9u);
            EXPECT_EQ(a.IdentPays, 8u);
        }
    }
}

TEST_F(NetTablesEleves, StudentsAndGuardiansReadStraightIntoAUsedRecordAsTheGeneralConversionGivesThem) {
    const auto [c, p, l, pr] = AjouterReferences();
    // Admission mode, situation and profession join the common references, so that every reference
    // set below names an existing row.
    TypeModaliteAdmission modalite{0, TypeChaineCourte60(u"Concours"_qs)};
    const uint32_t m = Xi<TXiModaliteAdmission>().AjouterArticle(modalite);
    TypeSituation situation{0, u"Marié"_qs};
    const uint32_t s = Xi<TXiSituation>().AjouterArticle(situation);
    TypeProfession profession{0, u"Boulanger"_qs};
    const uint32_t pf = Xi<TXiProfession>().AjouterArticle(profession);
    const TypeAdresse adresse{u"1 rue A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"69001"_qs, l, p, pr};

    // Every text set, accented ones among them, then one with every text empty.
    TypeEleve e;
    // These records are handed straight to the net table instead of being added to the base, so
    // nothing assigns an Ident and the test sets one itself.
    e.Ident = 4;
    e.IdentifiantConnexion = u"jmartin"_qs;
    e.Identifiant = u"ID4"_qs;
    e.IdentifiantCAS = u"cas4"_qs;
    e.NumeroCivilite = c;
    e.Nom = u"Martin"_qs;
    e.NomJF = u"Lefèvre"_qs;
    e.Prenom = u"Zoé"_qs;
    e.Adresse = adresse;
    e.Telephone = {u"0400"_qs, {u"+41"_qs, u"0612"_qs}};
    e.NumeroNational = u"123456789"_qs;
    e.InfoNaissance = {40000, l, p, true};
    e.InfoAnnee = {true, u"L1"_qs, m};
    e.Email = u"z@m.fr"_qs;
    e.EstPublie = true;
    e.MotDePasse = u"secret"_qs;
    e.AvecReceptionSMS = true;
    e.DestinataireEnvoiInfo = true;
    TypeEleve vide;
    vide.Ident = 5;
    vide.NumeroCivilite = c;  // the one reference a student must have
    TypeResponsable r;
    r.Ident = 6;
    r.Nom = u"Martin"_qs;
    r.Prenoms = u"Paul André"_qs;
    r.Adresse = adresse;
    r.EMail = u"p@m.fr"_qs;
    r.NumeroSituation = s;
    r.NumeroCivilite = c;
    r.TelephoneFixe = u"0401"_qs;
    r.PortableModifie = true;
    r.TelephonePortable = {u"+33"_qs, u"0700"_qs};
    r.TelephoneBureau = u"0402"_qs;
    r.SMSAutorise = true;
    r.DestinataireEnvoiInfo = true;
    r.NumeroProfession = pf;
    TypeResponsable rVide;
    rVide.Ident = 7;

    Ouvrir({10, 0, 0});
    // Read again from each one's net record into a used record, one after the other.
    EXPECT_EQ(test::EcartsLectureDirecteEssai(Table(u"ELEVE"_qs), std::vector<TypeEleve>{e, vide, e}),
              QStringList());
    // A full record, an empty one and the full one again: going from full to empty reveals values
    // that were not cleared, and going back reveals values that were not set. The students above
    // follow the same pattern.
    EXPECT_EQ(test::EcartsLectureDirecteEssai(Table(u"RSP"_qs), std::vector<TypeResponsable>{r, rVide, r}),
              QStringList());
    // The values themselves: the prefix without its "+", accents and references kept.
    TypeEleve lu;
    // Created with true, unlike the formatter of the address test, so a failed read raises instead
    // of answering -1.
    TBinaryFormatter f(TEncoding::UTF8(), true);
    Table(u"ELEVE"_qs).EcrireArticleVersFlux(&e, 1, &f);
    // Writing leaves the position at the end of the stream; without going back to 0 there would be
    // nothing to read.
    f.GetStream()->SetPosition(0);
    Table(u"ELEVE"_qs).LireArticleDepuisFlux(&lu, &f);
    EXPECT_EQ(lu.Telephone.Portable.Indicatif, u"41"_qs);
    EXPECT_EQ(lu.NomJF, u"Lefèvre"_qs);
    EXPECT_EQ(lu.InfoAnnee.NumeroModaliteAdmission, m);
}

TEST_F(NetTablesEleves, APhotoReadStraightIntoAUsedRecordIsAsTheGeneralConversionGivesIt) {
    TypeEleve e;
    Xi<TXiEleve>().InitialiserArticle(&e);
    // The student needs a civility to be converted without an error, and element 0 of the array is
    // its number.
    e.NumeroCivilite = AjouterReferences()[0];
    e.Nom = u"Martin"_qs;
    const uint32_t ne = Xi<TXiEleve>().AjouterArticle(e);
    TypeFichierExterne f{0, 1, u"photos\\m.jpg"_qs, 5, u"ABC"_qs};
    const uint32_t nf = Xi<TXiFichierExterne>().AjouterArticle(f);
    Ouvrir({10, 0, 2});
    // The two photos share their student and file and differ by the path: the second has none, so
    // the accented text of the first must not remain in the record.
    const std::vector<TypePhoto> photos{{8, ne, nf, u"C:\\Photos\\é.jpg"_qs}, {9, ne, nf, {}}};
    EXPECT_EQ(test::EcartsLectureDirecteEssai(Table(u"PHO"_qs), photos), QStringList());
}

// A photo belongs to a student and stores a file: none of either (0) is reported like a
// missing one, written or read.
TEST_F(NetTablesEleves, APhotoWithoutItsStudentOrItsFileIsReportedBothWays) {
    TypeEleve e;
    Xi<TXiEleve>().InitialiserArticle(&e);
    e.Nom = u"Martin"_qs;
    const uint32_t ne = Xi<TXiEleve>().AjouterArticle(e);
    TypeFichierExterne f{0, 1, u"photos\\m.jpg"_qs, 5, u"ABC"_qs};
    const uint32_t nf = Xi<TXiFichierExterne>().AjouterArticle(f);
    // Both rows are read back to learn the Idents the table gave them, which the hand-made records
    // below need.
    Xi<TXiEleve>().LireArticle(ne, e);
    Xi<TXiFichierExterne>().LireArticle(nf, f);
    Ouvrir({10, 0, 2});
    // Each case holds row numbers, as the writing direction takes them; a 0 stands for no student
    // or no file.
    struct Cas {
        const char* Nom;
        uint32_t Eleve, Fichier;  // numbers
        bool Erreur;
    } cas[] = {{"both", ne, nf, false}, {"no student", 0, nf, true}, {"no file", ne, 0, true}};
    for (const Cas& c : cas) {
        EXPECT_EQ(Ecrire(u"PHO"_qs, TypePhoto{1, c.Eleve, c.Fichier, {}}).isEmpty(), !c.Erreur) << c.Nom;
        // The cases all read a photo of Ident 1, so the table is emptied between them.
        Xi<TXiPhoto>().Vider();
        // The bytes need Idents where the case has numbers: a number other than 0 is replaced by
        // the Ident of its row, and 0 stays 0.
        const QByteArray record = test::TEcrivainFormesAnciennes()
                                      .Cardinal(1)
                                      .Cardinal(c.Eleve ? e.Ident : 0)
                                      .Cardinal(c.Fichier ? f.Ident : 0)
                                      .Chaine(u"p.jpg"_qs)
                                      .Octets();
        // Reading must agree with writing on each case. This differs from the relations above,
        // where a missing student is reported on writing but not on reading.
        EXPECT_EQ(
            test::LireNetTableEssai(Table(u"PHO"_qs), test::TableAncienneEssai(1, {record}, true)).isEmpty(),
            !c.Erreur)
            << c.Nom;
    }
}
