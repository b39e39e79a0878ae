/*
 * Checks how message headers, letter, SMS and mail templates, and sent letters and SMS pass
 * between the planning tables, the binary net tables and SQL rows. A test fills or empties the
 * in-memory tables, opens the net base at a chosen version, then reads octets through the table of
 * a tag and looks at the stored article and the returned errors. The version opened decides how
 * old rows are understood, so it must be set before they are read. Octets refer to other articles
 * by ident while articles in memory refer to them by number, so the tests convert between the two.
 * Old rows are built by hand, either from a layout of offsets or field by field with a writer.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/Traces.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/Ressource.h"
#include "model/planning/Stage.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/DispositionsAnciennes.h"
#include "netforms/NetTablesMessages.h"
#include "netforms/NetTablesMessagesEnvoyes.h"
#include "support/BancFormesNet.h"
#include "support/ContexteCourriers.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using C = TypeChampDisposition;
using GIM = TypeGenreIndividuMessage;

namespace {

// TearDown withdraws these tags one by one, so the list has to follow what the two declaration
// calls in SetUp register. Withdrawal goes by tag alone, not through the fixture's own objects.
constexpr const char16_t* cTagsMessages[] = {u"ENTETE",   u"LETTRETYPE",    u"SMSTYPE",
                                             u"MAILTYPE", u"LETTREENVOYEE", u"SMSENVOYE"};

// Fixture that registers the message forms for the length of one test, and offers helpers to
// create referenced articles, to run a table through its octets and to fill one SQL row.
class NetTablesMessages : public test::TBancFormesNet {
protected:
    void SetUp() override {
        DeclarerFormesNetMessages();
        DeclarerFormesNetMessagesEnvoyes();
        CreerBase();
    }
    // Undoes SetUp backwards: the net base goes before the base, and the forms are withdrawn only
    // once neither exists any more.
    void TearDown() override {
        NetBase.reset();
        Base.reset();
        for (const char16_t* tag : cTagsMessages) RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    // Starts from the table's own defaults, then sets name and kind. The result is the article's
    // number, which is what message articles store; a test that builds octets must first turn it
    // into an ident.
    uint32_t Professeur(const QString& ANom) {
        TypeRessource r;
        Xi<TXiRessource>().InitialiserArticle(&r);
        r.Nom = ANom;
        r.Genre = TypeGenreRessource::Professeur;
        return Xi<TXiRessource>().AjouterArticle(r);
    }
    // Only the path differs between calls. Message articles keep the returned number in
    // NumeroFichierExterne, so the file has to be added before the letter that refers to it.
    uint32_t Fichier(const QString& AChemin) {
        TypeFichierExterne f{0, 2, AChemin, 3, u"abc"_qs};
        return Xi<TXiFichierExterne>().AjouterArticle(f);
    }
    // Goes from the number used in memory to the ident written in octets. ATable must be the table
    // that gave the number, since a number means nothing in another one.
    uint32_t Ident(auto& ATable, uint32_t ANumero) { return ATable.IdentParNumero(ANumero); }
    // Written then read back: what the read reported.
    QStringList AllerRetour(const QString& ATag, auto& AXi) {
        // The octets are taken before the table is emptied, so what the table holds afterwards can
        // only come from the reading. An empty list means that the reading reported no error.
        const QByteArray octets = test::EcrireNetTableEssai(Table(ATag));
        AXi.Vider();
        return test::LireNetTableEssai(Table(ATag), octets);
    }
    // The SQL table of a tag and a row filled from ANet.
    template <class N>
    std::unique_ptr<TStructureTable> LigneSQL(const QString& ATag, const N& ANet) {
        // The columns are declared first because the dictionary is built from them, and the row is
        // then filled through the dictionary. N has to be the net record of ATag: the template
        // itself does not tie the two together. The check is an EXPECT because a gtest ASSERT
        // cannot be used in a function that returns a value.
        auto t = std::make_unique<TStructureTable>(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        EXPECT_TRUE(Table(ATag).DeclarerStructureSQL({}, *t));
        TDictionnaireStructureChamp champs;
        champs.AjouterColonnes(*t);
        Table(ATag).RemplirLigneSQL(champs, &ANet);
        return t;
    }
};

}  // namespace

TEST_F(NetTablesMessages, CurrentRecordsHaveTheirDeclaredSizes) {
    // These sizes are those of the rows as stored, so adding, removing or widening a field of a
    // current record shows up here. The 78 of a sent SMS can be recounted from the row written by
    // hand in the supervisor test at the end.
    EXPECT_EQ(TailleDeclareeNet<net_messages::TypeNetEnteteCP>(), 100);
    EXPECT_EQ(TailleDeclareeNet<TypeNetLettreTypeCP>(), 55);
    EXPECT_EQ(TailleDeclareeNet<TypeNetSMSTypeCP>(), 30);
    EXPECT_EQ(TailleDeclareeNet<TypeNetMailTypeCP>(), 29);
    EXPECT_EQ(TailleDeclareeNet<TypeNetLettreEnvoyeeCP>(), 62);
    EXPECT_EQ(TailleDeclareeNet<TypeNetSMSEnvoyeCP>(), 78);
}

// Builds one article per table, linked to each other, then sends each table out and back at the
// current version. Referenced articles are added first because the links are the numbers returned
// by AjouterArticle.
TEST_F(NetTablesMessages, EveryTableRoundTripsAndAPersonOfNoKindStaysZeroWithoutError) {
    TypeEnteteCP h;
    Xi<TXiEntete>().InitialiserArticle(&h);
    h.Libelle = u"Lettres"_qs;
    h.Police = {u"Arial"_qs, u"Verdana"_qs};
    h.Couleur[4] = 0x123456;
    // The length is given because the data holds a zero byte: six bytes in all, where a plain C
    // string would stop after the first four. The round trip thus also shows that a logo is not
    // cut at a zero.
    h.Logo = QByteArray("\x89PNG\0\x01", 6);
    const uint32_t entete = Xi<TXiEntete>().AjouterArticle(h);
    TypeLettreTypeCP l;
    Xi<TXiLettreType>().InitialiserArticle(&l);
    l.Libelle = u"Convocation"_qs;
    l.NumeroFichierExterne = Fichier(u"convocation.cou"_qs);
    l.NumeroEntete = entete;
    l._OptionsVisibilite = 1;
    l.EstExtrait = true;  // what every read says
    const uint32_t lettre = Xi<TXiLettreType>().AjouterArticle(l);
    TypeSMSTypeCP s;
    Xi<TXiSMSType>().InitialiserArticle(&s);
    s.Libelle = u"Absence"_qs;
    s.Texte = u"Votre enfant est absent"_qs;
    const uint32_t sms = Xi<TXiSMSType>().AjouterArticle(s);
    TypeMailTypeCP m;
    Xi<TXiMailType>().InitialiserArticle(&m);
    m.Libelle = u"Fiche"_qs;
    m.Objet = u"Objet"_qs;
    Xi<TXiMailType>().AjouterArticle(m);
    const uint32_t prof = Professeur(u"DUPONT"_qs);
    TypeLettreEnvoyeeCP le;
    Xi<TXiLettreEnvoyee>().InitialiserArticle(&le);
    le._GenreDestinataire = int32_t(GIM::GIM_Enseignant);
    le.NumeroDestinataire = prof;
    le._GenreCible = 6;           // outside the kinds: no table, no error
    le.NumeroFichierExterne = 0;  // its document not kept: no error either way
    le.NumeroLettreType = lettre;
    le.NumeroEntete = entete;
    le.Media = {TypeMediaMessage::MLE_Lettre, TypeMediaMessage::MLE_Courriel};
    Xi<TXiLettreEnvoyee>().AjouterArticle(le);
    TypeSMSEnvoyeCP se;
    Xi<TXiSMSEnvoye>().InitialiserArticle(&se);
    se.SMSMID = u"ABC"_qs;
    se._GenreDestinataire = int32_t(GIM::GIM_Enseignant);
    se.NumeroDestinataire = prof;
    se._GenreCible = int32_t(GIM::GIM_Enseignant);
    se.NumeroCible = prof;
    se.NumeroSMSType = sms;
    se.Cout = 0.07;
    Xi<TXiSMSEnvoye>().AjouterArticle(se);

    Ouvrir({10, 0, 2});
    // Runs one table through AllerRetour and compares the single article found with AAvant, field
    // by field through the type's description. AAvant must be a copy taken beforehand, since the
    // table is emptied on the way. The ASSERT leaves only this lambda, so a failure on one table
    // does not stop the checks of the next ones.
    const auto verifier = [&](const QString& ATag, auto& AXi, const auto& AAvant) {
        SCOPED_TRACE(ATag.toStdString());
        EXPECT_TRUE(AllerRetour(ATag, AXi).isEmpty());
        ASSERT_EQ(AXi.NombreArticles(), 1);
        std::remove_cvref_t<decltype(AAvant)> apres;
        AXi.LireArticle(1, apres);
        const TypeDesc& type = *TypeInfo<std::remove_cvref_t<decltype(AAvant)>>();
        EXPECT_EQ(ComparerValeurs(type, &apres, &AAvant), 0) << TexteValeur(type, &apres).toStdString();
    };
    // Sent messages first: their templates and headers stay in place meanwhile.
    TypeLettreEnvoyeeCP leLu;
    // The expected value is read from the table rather than taken from le, so whatever the table
    // settles when an article is added belongs to the comparison.
    Xi<TXiLettreEnvoyee>().LireArticle(1, leLu);
    verifier(u"LETTREENVOYEE"_qs, Xi<TXiLettreEnvoyee>(), leLu);
    TypeSMSEnvoyeCP seLu;
    Xi<TXiSMSEnvoye>().LireArticle(1, seLu);
    verifier(u"SMSENVOYE"_qs, Xi<TXiSMSEnvoye>(), seLu);
    // The checks below empty the template tables, so the messages that refer to those templates
    // are removed first.
    Xi<TXiLettreEnvoyee>().Vider();
    Xi<TXiSMSEnvoye>().Vider();
    // The inner lambda is called on the spot: its result is a copy made before verifier empties
    // the table, and it stays alive until the call ends.
    verifier(u"MAILTYPE"_qs, Xi<TXiMailType>(), [&] {
        TypeMailTypeCP r;
        Xi<TXiMailType>().LireArticle(1, r);
        return r;
    }());
    verifier(u"SMSTYPE"_qs, Xi<TXiSMSType>(), [&] {
        TypeSMSTypeCP r;
        Xi<TXiSMSType>().LireArticle(1, r);
        return r;
    }());
    verifier(u"LETTRETYPE"_qs, Xi<TXiLettreType>(), [&] {
        TypeLettreTypeCP r;
        Xi<TXiLettreType>().LireArticle(1, r);
        return r;
    }());
    // The letter template refers to the header, so it goes before the header table is emptied. The
    // header is compared with h itself, which means it must be stored exactly as it was given.
    Xi<TXiLettreType>().Vider();
    verifier(u"ENTETE"_qs, Xi<TXiEntete>(), h);
}

TEST_F(NetTablesMessages, OlderLetterTemplatesTellThePasswordLetterAndTheirVisibility) {
    const uint32_t fichier = Fichier(u"mdp.cou"_qs);
    const uint32_t identFichier = Ident(Xi<TXiFichierExterne>(), fichier);
    // A short Ansi string takes one length byte plus its capacity: the label starts at 4 and takes
    // 1 + 40, so the category starts at 45. Bytes 57 to 65 are left out of the layout, and the
    // flag at 66 closes the 67 bytes.
    const TDispositionForme avant8{u"TypeNetLettreTypeAvant8_0_0",
                                   67,
                                   {{u"Ident", C::cdCardinal, 0},
                                    {u"Libelle", C::cdChaineCourteAnsi, 4, 40},
                                    {u"Categorie", C::cdEntier, 45},
                                    {u"Destinataire", C::cdEntier, 49},
                                    {u"Fichier", C::cdCardinal, 53},
                                    {u"EstDefaut", C::cdBooleen, 66}}};
    Ouvrir({7, 5, 0});
    // The second for teachers: the label is unique by recipient whatever its case.
    const auto encoder = [&](uint32_t AIdent, const QString& ALibelle) {
        // Both rows share category, file and default flag. They differ in the case of the label
        // and in the old recipient kind: 1 for ident 1, which must read as a student, and 0 for
        // ident 2, which must read as a teacher.
        return EncoderDisposition(avant8, {{u"Ident"_qs, AIdent},
                                           {u"Libelle"_qs, ALibelle},
                                           {u"Categorie"_qs, 1},
                                           {u"Destinataire"_qs, AIdent == 1 ? 1 : 0},
                                           {u"Fichier"_qs, identFichier},
                                           {u"EstDefaut"_qs, true}});
    };
    // The first argument of TableAncienneEssai follows the highest ident, not the number of rows:
    // 2 here for idents 1 and 2, but 3 further down for a single row of ident 3. Rows made by the
    // field writer also pass true as the last argument, which rows made from a layout do not.
    const QStringList erreurs = test::LireNetTableEssai(
        Table(u"LETTRETYPE"_qs),
        test::TableAncienneEssai(2, {encoder(1, u"Mot de passe"_qs), encoder(2, u"mot de passe"_qs)}));
    EXPECT_TRUE(erreurs.isEmpty()) << erreurs.join(u'\n').toStdString();
    auto& lettres = Xi<TXiLettreType>();
    TypeLettreTypeCP a, b;
    // Articles are looked up by ident because the number is given by the table on reading.
    lettres.LireArticle(lettres.NumeroParIdent(1), a);
    lettres.LireArticle(lettres.NumeroParIdent(2), b);
    // The old layout has no origin field, so the origin is deduced from the rest of the row. The
    // same category 1 gives the predefined password letter for the student row and a plain user
    // template for the teacher row.
    EXPECT_EQ(a._OrigineCreation, int32_t(TypeOrigineCreationLettreType::OCLT_Pre_EnsMotDePasse));
    EXPECT_EQ(b._OrigineCreation, int32_t(TypeOrigineCreationLettreType::OCLT_Utilisateur));
    EXPECT_EQ(b._GenreDestinataire, int32_t(GIM::GIM_Enseignant));
    EXPECT_EQ(b._OptionsVisibilite, 0u);
    EXPECT_EQ(a._Categorie, int32_t(TypeCategorieMessage::CM_MotDePasse));
    EXPECT_EQ(a._GenreDestinataire, int32_t(GIM::GIM_Etudiant));
    EXPECT_EQ(a._GenreCible, int32_t(GIM::GIM_Etudiant));
    // Visibility is not in the old layout either: the student template gets 1 where the teacher
    // one gets 0.
    EXPECT_EQ(a._OptionsVisibilite, 1u);
    EXPECT_TRUE(a.ProduitsUtilisateurs.Contient(int64_t(TypeProduitMessage::PKX_OV)));
    EXPECT_EQ(a.NumeroFichierExterne, fichier);
    EXPECT_TRUE(a.ProposeeParDefaut);
    EXPECT_TRUE(a.EstExtrait);

    // The 51-byte forms: options 2 are no set before 9.0.0, kept from 9.0.0.
    for (const auto& [version, attendu] : {std::pair{TypeVersion{8, 5, 0}, 0u}, {TypeVersion{9, 5, 0}, 2u}}) {
        SCOPED_TRACE(version.Numeros.toHex().toStdString());
        // Removes the rows of the previous step, so that ident 3 can only be the one read in this
        // pass.
        lettres.Vider();
        Ouvrir(version);
        // The same octets are read under both versions, so only the version can explain a
        // different result. Counting a string as 4 bytes, the fields add up to 51. The 2 after the
        // date is the recipient kind, kept as it is, and the last 2 is the options.
        test::TEcrivainFormesAnciennes o;
        o.Cardinal(3)
            .Entier(0)
            .Chaine(u"Relance"_qs)
            .Entier(1)
            .Cardinal(0)
            .Cardinal(0)
            .Cardinal(identFichier);
        o.Double(45000).Entier(2).Entier(1).Booleen(false).Octet(16).Entier(2).Booleen(true);
        EXPECT_TRUE(
            test::LireNetTableEssai(Table(u"LETTRETYPE"_qs), test::TableAncienneEssai(3, {o.Octets()}, true))
                .isEmpty());
        TypeLettreTypeCP r;
        lettres.LireArticle(lettres.NumeroParIdent(3), r);
        EXPECT_EQ(r._OptionsVisibilite, attendu);
        EXPECT_EQ(r._GenreDestinataire, 2);
        EXPECT_TRUE(r.FichierPresent);
        EXPECT_EQ(r.NumeroEntete, 0u);
    }
}

TEST_F(NetTablesMessages, OlderSmsTemplatesReadTheirRecipientCategoryAndOptions) {
    // The offsets follow from the string capacities: 12 + 1 + 20 = 33 for the text, then 33 + 1 +
    // 160 = 194 for the flag, which makes 195 bytes.
    const TDispositionForme avant8{u"TypeNetSMSTypeAvant8_0_0",
                                   195,
                                   {{u"Ident", C::cdCardinal, 0},
                                    {u"Genre", C::cdEntier, 4},
                                    {u"Categorie", C::cdEntier, 8},
                                    {u"Libelle", C::cdChaineCourteAnsi, 12, 20},
                                    {u"Texte", C::cdChaineCourteAnsi, 33, 160},
                                    {u"EstDefaut", C::cdBooleen, 194}}};
    Ouvrir({7, 2, 0});
    // Exactly the capacity of the old field, so a text cut by even one character would fail the
    // comparison.
    const QString texte(160, u'x');
    // SMS templates number their recipients differently from the letter templates of the same era:
    // teacher is 2 here and 0 there, while student is 1 in both. Fields left out of a row, such as
    // the default flag, are not part of what is checked.
    EXPECT_TRUE(
        test::LireNetTableEssai(
            Table(u"SMSTYPE"_qs),
            test::TableAncienneEssai(2, {EncoderDisposition(avant8, {{u"Ident"_qs, 1},
                                                                     {u"Genre"_qs, 2},
                                                                     {u"Categorie"_qs, 0},
                                                                     {u"Libelle"_qs, u"Bonne rentrée"_qs},
                                                                     {u"Texte"_qs, texte}}),
                                         EncoderDisposition(avant8, {{u"Ident"_qs, 2},
                                                                     {u"Genre"_qs, 1},
                                                                     {u"Categorie"_qs, 1},
                                                                     {u"Libelle"_qs, u"Code"_qs}})}))
            .isEmpty());
    auto& modeles = Xi<TXiSMSType>();
    TypeSMSTypeCP a, b;
    modeles.LireArticle(modeles.NumeroParIdent(1), a);
    modeles.LireArticle(modeles.NumeroParIdent(2), b);
    EXPECT_EQ(a._GenreDestinataire, int32_t(GIM::GIM_Enseignant));
    EXPECT_EQ(a._OptionsVisibilite, 0u);
    // As with letters, the origin is deduced: the teacher template labelled "Bonne rentrée" is
    // recognised as the predefined one, while "Code" stays a user template.
    EXPECT_EQ(a._OrigineCreation, int32_t(TypeOrigineCreationSMSType::OCSMST_Expl_EnsBonneRentree));
    EXPECT_EQ(a._Categorie, int32_t(TypeCategorieMessage::CM_Divers));
    EXPECT_EQ(a.Texte, texte);
    EXPECT_EQ(b._GenreDestinataire, int32_t(GIM::GIM_Etudiant));
    EXPECT_EQ(b._OptionsVisibilite, 1u);
    EXPECT_EQ(b._Categorie, int32_t(TypeCategorieMessage::CM_MotDePasse));
    EXPECT_EQ(b._OrigineCreation, int32_t(TypeOrigineCreationSMSType::OCSMST_Utilisateur));

    // An 8.5 template's options 3 read as the empty set.
    modeles.Vider();
    Ouvrir({8, 5, 0});
    test::TEcrivainFormesAnciennes o;
    // With strings counted as 4 bytes this row takes 30, the declared size of the current record
    // too. Its length therefore cannot tell that it is old, and the version opened just above has
    // to.
    o.Cardinal(4)
        .Entier(0)
        .Entier(0)
        .Entier(1)
        .Chaine(u"Info"_qs)
        .Chaine(u"Texte"_qs)
        .Booleen(false)
        .Octet(16);
    o.Entier(3);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"SMSTYPE"_qs), test::TableAncienneEssai(4, {o.Octets()}, true))
                    .isEmpty());
    TypeSMSTypeCP c;
    modeles.LireArticle(modeles.NumeroParIdent(4), c);
    EXPECT_EQ(c._OptionsVisibilite, 0u);
    EXPECT_EQ(c.Libelle, u"Info"_qs);
}

TEST_F(NetTablesMessages, OlderSentLettersAndSmsResolveTheirRecipientAsBeforeThem) {
    const uint32_t prof = Professeur(u"DUPONT"_qs);
    const uint32_t identProf = Ident(Xi<TXiRessource>(), prof);
    const uint32_t fichier = Fichier(u"envoi.pdf"_qs);
    const uint32_t identFichier = Ident(Xi<TXiFichierExterne>(), fichier);
    // 79 bytes: an unknown old kind 7 is a teacher; a template ident 0 is no template.
    const TDispositionForme lettreAvant8{u"TypeNetLettreEnvoyeeAvant8_0_0",
                                         79,
                                         {{u"Ident", C::cdCardinal, 0},
                                          {u"Genre", C::cdEntier, 4},
                                          {u"Ressource", C::cdCardinal, 8},
                                          {u"Commentaire", C::cdChaineCourteAnsi, 20, 50},
                                          {u"Fichier", C::cdCardinal, 71},
                                          {u"Modele", C::cdCardinal, 75}}};
    Ouvrir({7, 5, 0});
    EXPECT_TRUE(
        test::LireNetTableEssai(
            Table(u"LETTREENVOYEE"_qs),
            test::TableAncienneEssai(1, {EncoderDisposition(lettreAvant8, {{u"Ident"_qs, 1},
                                                                           {u"Genre"_qs, 7},
                                                                           {u"Ressource"_qs, identProf},
                                                                           {u"Commentaire"_qs, u"x"_qs},
                                                                           {u"Fichier"_qs, identFichier},
                                                                           {u"Modele"_qs, 0}})}))
            .isEmpty());
    auto& lettres = Xi<TXiLettreEnvoyee>();
    TypeLettreEnvoyeeCP l;
    lettres.LireArticle(lettres.NumeroParIdent(1), l);
    // The old row names one person only, who becomes both the recipient and the target. The row
    // has no name, so both names come from the teacher's own article.
    EXPECT_EQ(l._GenreDestinataire, int32_t(GIM::GIM_Enseignant));
    EXPECT_EQ(l.NumeroDestinataire, prof);
    EXPECT_EQ(l.NumeroCible, prof);
    EXPECT_EQ(l.NomDestinataire, u"DUPONT"_qs);
    EXPECT_EQ(l.NomCible, u"DUPONT"_qs);
    EXPECT_TRUE(l.LibelleLettreType.isEmpty());
    // The layout describes neither category nor media, so these are the values given to any such
    // letter: miscellaneous, and paper only.
    EXPECT_EQ(l._Categorie, int32_t(TypeCategorieMessage::CM_Divers));
    EXPECT_EQ(l.Media, TypeMediaLettreEnvoyee{TypeMediaMessage::MLE_Lettre});
    EXPECT_EQ(l.NumeroFichierExterne, fichier);

    // 335 bytes: an identifier of 15 characters and a phone of 20 kept whole.
    const TDispositionForme smsAvant8{u"TypeNetSMSEnvoyeAvant8_0_0",
                                      335,
                                      {{u"Ident", C::cdCardinal, 0},
                                       {u"SMSMID", C::cdChaineCourteAnsi, 4, 15},
                                       {u"Genre", C::cdEntier, 28},
                                       {u"Destinataire", C::cdCardinal, 32},
                                       {u"Modele", C::cdCardinal, 36},
                                       {u"Telephone", C::cdChaineCourteAnsi, 40, 20},
                                       {u"Statut", C::cdEntier, 61},
                                       {u"Erreur", C::cdChaineCourteAnsi, 65, 100},
                                       {u"Texte", C::cdChaineCourteAnsi, 174, 160}}};
    // Version 7.5.0 is still open from the letter above. Kind 0 is a teacher here, and template
    // ident 0 gives no template and an empty label without any error.
    EXPECT_TRUE(test::LireNetTableEssai(
                    Table(u"SMSENVOYE"_qs),
                    test::TableAncienneEssai(
                        1, {EncoderDisposition(smsAvant8, {{u"Ident"_qs, 1},
                                                           {u"SMSMID"_qs, u"123456789012345"_qs},
                                                           {u"Genre"_qs, 0},
                                                           {u"Destinataire"_qs, identProf},
                                                           {u"Modele"_qs, 0},
                                                           {u"Telephone"_qs, u"+3360000000000000012"_qs},
                                                           {u"Statut"_qs, 3},
                                                           {u"Texte"_qs, u"Bonjour"_qs}})}))
                    .isEmpty());
    auto& sms = Xi<TXiSMSEnvoye>();
    TypeSMSEnvoyeCP s;
    sms.LireArticle(sms.NumeroParIdent(1), s);
    EXPECT_EQ(s.SMSMID, u"123456789012345"_qs);
    EXPECT_EQ(s.TelDestinataire, u"+3360000000000000012"_qs);
    EXPECT_EQ(s.NumeroDestinataire, prof);
    EXPECT_EQ(s.NumeroSMSType, 0u);
    EXPECT_TRUE(s.LibelleSMSType.isEmpty());
    EXPECT_EQ(s.ProduitEnvoyeur, TypeProduitMessage::PKX_OV);
    EXPECT_TRUE(s.EstExtrait);
    EXPECT_EQ(s.CodeStatut, 3);

    // 60 bytes at 8.5: product 260 reads 4; a staff member (kind 3) is not looked up yet.
    lettres.Vider();
    Ouvrir({8, 5, 0});
    test::TEcrivainFormesAnciennes o;
    // The recipient comes first, kind 3 with ident 99, then the target, kind 0 with the teacher's
    // ident. No article has ident 99, yet no error is expected, because that kind is not searched
    // at this version. The last field is the product, four bytes wide, of which the low byte
    // counts: 260 = 256 + 4.
    o.Cardinal(2)
        .Entier(3)
        .Chaine(u"X"_qs)
        .Cardinal(99)
        .Entier(0)
        .Chaine(u"DUPONT"_qs)
        .Chaine({})
        .Cardinal(identProf);
    o.Entier(1).Double(45000).Cardinal(identFichier).Chaine({}).Cardinal(0).Cardinal(260);
    EXPECT_TRUE(
        test::LireNetTableEssai(Table(u"LETTREENVOYEE"_qs), test::TableAncienneEssai(2, {o.Octets()}, true))
            .isEmpty());
    lettres.LireArticle(lettres.NumeroParIdent(2), l);
    EXPECT_EQ(l.ProduitEnvoyeur, TypeProduitMessage::PKX_OV);
    // The recipient was not searched, so its number stays 0, while the target is resolved on its
    // own.
    EXPECT_EQ(l.NumeroDestinataire, 0u);
    EXPECT_EQ(l.NumeroCible, prof);
    EXPECT_EQ(l.NumeroEntete, 0u);
}

// Between 8.0.0 and 10.0.0 a teacher of ident 0 is missing for a letter, which then is a
// paper letter with no header, and nothing for an SMS.
TEST_F(NetTablesMessages, OlderSentLettersTakeAZeroPersonForMissingAndSmsDoNot) {
    const uint32_t prof = Professeur(u"DUPONT"_qs);
    const uint32_t identProf = Ident(Xi<TXiRessource>(), prof);
    Ouvrir({8, 5, 0});
    // Only the recipient's ident changes between the two calls. The target is a valid teacher both
    // times, so an error can only come from the recipient.
    const auto lettre = [&](uint32_t ADestinataire) {
        test::TEcrivainFormesAnciennes o;
        o.Cardinal(1)
            .Entier(0)
            .Chaine({})
            .Cardinal(ADestinataire)
            .Entier(0)
            .Chaine({})
            .Chaine({})
            .Cardinal(identProf);
        o.Entier(1).Double(45000).Cardinal(0).Chaine({}).Cardinal(0).Cardinal(2);
        return test::TableAncienneEssai(1, {o.Octets()}, true);
    };
    EXPECT_FALSE(test::LireNetTableEssai(Table(u"LETTREENVOYEE"_qs), lettre(0)).isEmpty());
    auto& lettres = Xi<TXiLettreEnvoyee>();
    // Clears whatever the failed reading may have left, so that ident 1 below is the letter of the
    // second reading.
    lettres.Vider();
    ASSERT_TRUE(test::LireNetTableEssai(Table(u"LETTREENVOYEE"_qs), lettre(identProf)).isEmpty());
    TypeLettreEnvoyeeCP l;
    lettres.LireArticle(lettres.NumeroParIdent(1), l);
    EXPECT_EQ(l.NumeroDestinataire, prof);
    EXPECT_EQ(l.NumeroEntete, 0u);
    EXPECT_EQ(l.Media, TypeMediaLettreEnvoyee{TypeMediaMessage::MLE_Lettre});

    test::TEcrivainFormesAnciennes o;
    // An SMS row gives the target before the recipient, the reverse of a letter row. The teacher's
    // ident on this line is therefore the target, and the recipient is the ident 0 of the next
    // line.
    o.Cardinal(1).Chaine(u"ID1"_qs).Double(45000).Entier(0).Chaine({}).Chaine({}).Cardinal(identProf);
    o.Entier(0).Chaine({}).Chaine({}).Cardinal(0).Chaine({}).Cardinal(0);
    o.Chaine({}).Entier(0).Chaine({}).Double(0).Cardinal(2).Booleen(false);
    EXPECT_TRUE(
        test::LireNetTableEssai(Table(u"SMSENVOYE"_qs), test::TableAncienneEssai(1, {o.Octets()}, true))
            .isEmpty());
    TypeSMSEnvoyeCP s;
    Xi<TXiSMSEnvoye>().LireArticle(Xi<TXiSMSEnvoye>().NumeroParIdent(1), s);
    // The same zero that is an error for a letter simply leaves the SMS without a recipient
    // number, and the target is still found.
    EXPECT_EQ(s.NumeroDestinataire, 0u);
    EXPECT_EQ(s.NumeroCible, prof);
}

TEST_F(NetTablesMessages, SqlRowsNameKindsMediaProductsAndTheFirstFontOnly) {
    Ouvrir({10, 0, 2});
    // The net records are built directly and only the fields of interest are set, so the other
    // columns show defaults, such as the sending product. GetValeur gives the SQL literal: text
    // comes with its quotes, numbers without.
    TypeNetLettreEnvoyeeCP le;
    le.Media = {TypeMediaMessage::MLE_Lettre, TypeMediaMessage::MLE_Courriel};
    le._GenreDestinataire = 2;
    le._Categorie = 2;
    auto t = LigneSQL(u"LETTREENVOYEE"_qs, le);
    EXPECT_EQ(t->GetChampDepuisNom(u"MEDIA")->GetValeur(), u"'Courrier et e-mail'"_qs);
    EXPECT_EQ(t->GetChampDepuisNom(u"PRODUITENVOYEUR")->GetValeur(), u"'Orvelane'"_qs);
    EXPECT_EQ(t->GetChampDepuisNom(u"GENREDESTINATAIRE")->GetValeur(), u"'Parent'"_qs);
    EXPECT_EQ(t->GetChampDepuisNom(u"CATEGORIE")->GetValeur(), u"'Absence'"_qs);
    EXPECT_EQ(t->NombreChamps(), 16);

    TypeNetSMSEnvoyeCP se;
    se._GenreDestinataire = 2;
    se._GenreCible = 1;
    // Sent SMS write their kinds as bare numbers, where the same kind 2 gave 'Parent' for a
    // letter. Assigning t frees the previous row, so no column pointer may be kept from one block
    // to the next.
    t = LigneSQL(u"SMSENVOYE"_qs, se);
    EXPECT_EQ(t->GetChampDepuisNom(u"GENREDESTINATAIRE")->GetValeur(), u"2"_qs);
    EXPECT_EQ(t->GetChampDepuisNom(u"GENRECIBLE")->GetValeur(), u"1"_qs);
    EXPECT_EQ(t->GetIndex(0)->Nom(), u"IX_ORV_SMSENVOYE"_qs);

    TypeNetMailTypeCP m;
    m._Categorie = 3;
    t = LigneSQL(u"MAILTYPE"_qs, m);
    EXPECT_EQ(t->GetChampDepuisNom(u"PRODUITS")->GetValeur(), u"'OV'"_qs);
    EXPECT_EQ(t->GetChampDepuisNom(u"CATEGORIE")->GetValeur(), u"'Annulation de cours'"_qs);

    net_messages::TypeNetEnteteCP h;
    h.Police = {u"Arial"_qs, u"Verdana"_qs};
    h.Couleur[4] = 255;
    t = LigneSQL(u"ENTETE"_qs, h);
    // 37 columns make 36 the last index, which the check on ALIGNEMENTTEXTE uses to fix the end of
    // the table. The second font is set above precisely to show that it gets no column.
    EXPECT_EQ(t->NombreChamps(), 37);
    EXPECT_EQ(t->GetChampDepuisNom(u"POLICE_1")->GetValeur(), u"'Arial'"_qs);
    EXPECT_EQ(t->GetChampDepuisNom(u"POLICE_2"), nullptr);
    EXPECT_EQ(t->GetChampDepuisIndex(36)->Nom(), u"ALIGNEMENTTEXTE"_qs);

    TypeNetLettreTypeCP l;
    l._OrigineCreation = 7;
    l._OptionsVisibilite = 1;
    l._GenreDestinataire = 5;
    t = LigneSQL(u"LETTRETYPE"_qs, l);
    // The apostrophe inside the label is doubled, as an SQL literal requires.
    EXPECT_EQ(t->GetChampDepuisNom(u"ORIGINECREATION")->GetValeur(), u"'Suivi de l''absentéisme'"_qs);
    EXPECT_EQ(t->GetChampDepuisNom(u"OPTIONSVISIBILITE")->GetValeur(), u"'Etudiants'"_qs);
    EXPECT_EQ(t->GetChampDepuisNom(u"GENREDESTINATAIRE")->GetValeur(), u"'Maître de stage'"_qs);
    EXPECT_EQ(t->GetIndex(0)->Nom(), u"IX_ORV_LETTRETYPE"_qs);

    TypeNetSMSTypeCP s;
    s._OrigineCreation = 1;
    t = LigneSQL(u"SMSTYPE"_qs, s);
    EXPECT_EQ(t->GetChampDepuisNom(u"ORIGINECREATION")->GetValeur(), u"'Bonne rentrée'"_qs);
    EXPECT_EQ(t->GetIndex(0)->Nom(), u"IX_ORV_SMSTYPE"_qs);
}

// The rows made through the real services are tested with the services
// (ServicesMessagesTest); without them each step is skipped and says so.
TEST_F(NetTablesMessages, InitialRowsWithoutTheirServicesAreJournalledAndNothingIsMade) {
    test::TContexteCourriers contexte;
    Ouvrir({10, 0, 2});
    auto& entetes = Xi<TXiEntete>();
    auto& lettres = Xi<TXiLettreType>();
    auto& modeles = Xi<TXiSMSType>();
    QStringList journal;
    // The default tracer outlives this test and the handler holds a reference to the local
    // journal, so the handler must be removed before the test ends.
    TraceurParDefaut()->SetOnTraceChangeEvent(
        [&journal](TCustomTraceur*, const QString& s) { journal << s; });
    // Puts the letters folder in place, so that its absence cannot be the reason why nothing is
    // made; the next test leaves this call out.
    contexte.CreerCourriers();
    Base->CreerArticlesInitiaux(entetes.ClasseTable(), false);
    Base->CreerArticlesInitiaux(lettres.ClasseTable(), false);
    Base->CreerArticlesInitiaux(modeles.ClasseTable(), false);
    TraceurParDefaut()->SetOnTraceChangeEvent({});
    EXPECT_EQ(entetes.NombreArticles() + lettres.NombreArticles() + modeles.NombreArticles(), 0);
    // The total covers the three calls together, so adding or removing an initial row in any of
    // these tables changes it. On failure the whole journal is printed.
    EXPECT_EQ(journal.filter(u"service absent"_qs).size(), 11) << journal.join(u'\n').toStdString();
}

TEST_F(NetTablesMessages, WithoutTheCourrierFolderNoTemplateIsMadeOrTouched) {
    // CreerCourriers is not called here, which is what leaves the folder missing.
    test::TContexteCourriers contexte;
    Ouvrir({10, 0, 2});
    auto& lettres = Xi<TXiLettreType>();
    TypeLettreTypeCP l;
    lettres.InitialiserArticle(&l);
    l.Libelle = u"Mot de passe"_qs;
    l.NumeroFichierExterne = Fichier(u"perdu.cou"_qs);
    const uint32_t existante = lettres.AjouterArticle(l);
    Base->CreerArticlesInitiaux(lettres.ClasseTable(), false);
    // Still one article: the existing template was neither removed nor joined by initial ones.
    EXPECT_EQ(lettres.NombreArticles(), 1);
    EXPECT_TRUE(lettres.EstProtegee(existante));
}

TEST_F(NetTablesMessages, AnSmsToASupervisorIsResolvedFromTenZeroZeroOnly) {
    TypeEntreprise e;
    Xi<TXiEntreprise>().InitialiserArticle(&e);
    e.Nom = u"Acme"_qs;
    TypeMaitreDeStage m;
    Xi<TXiMaitreDeStage>().InitialiserArticle(&m);
    m.Nom = u"LEROY"_qs;
    // The company is added within the assignment, since the supervisor needs its number before
    // being added in turn.
    m.NumeroEntreprise = Xi<TXiEntreprise>().AjouterArticle(e);
    const uint32_t maitre = Xi<TXiMaitreDeStage>().AjouterArticle(m);
    const uint32_t identMaitre = Ident(Xi<TXiMaitreDeStage>(), maitre);
    // The current record and the 81-byte one of 8.5 hold the same fields up to the cost.
    const auto sms = [&](bool ACourant) {
        // The target comes first with empty name and phone, then the recipient as LEROY. Up to the
        // cost the fields take 76 bytes, with strings counted as 4. The product then takes one
        // byte in the current record, 76 + 1 + 1 = 78, and four in the older one, 76 + 4 + 1 = 81.
        test::TEcrivainFormesAnciennes o;
        o.Cardinal(1).Chaine(u"ID1"_qs).Double(45000).Entier(5).Chaine({}).Chaine({}).Cardinal(identMaitre);
        o.Entier(5).Chaine(u"LEROY"_qs).Chaine(u"0600"_qs).Cardinal(identMaitre).Chaine({}).Cardinal(0);
        o.Chaine(u"Texte"_qs).Entier(0).Chaine({}).Double(0.07);
        if (ACourant)
            o.Octet(4).Booleen(true);
        else
            o.Cardinal(4).Booleen(true);
        return test::TableAncienneEssai(1, {o.Octets()}, true);
    };
    auto& envoyes = Xi<TXiSMSEnvoye>();
    // The second value is the number expected for both persons: the supervisor's at 10.0.2, and 0
    // at 8.5.0, where the ident is ignored without an error.
    for (const auto& [version, attendu] :
         {std::pair{TypeVersion{10, 0, 2}, maitre}, {TypeVersion{8, 5, 0}, 0u}}) {
        SCOPED_TRACE(version.Numeros.toHex().toStdString());
        envoyes.Vider();
        Ouvrir(version);
        // The layout has to match the version just opened, so it is chosen from the first version
        // number.
        EXPECT_TRUE(test::LireNetTableEssai(Table(u"SMSENVOYE"_qs), sms(version.Numeros[0] == 10)).isEmpty());
        TypeSMSEnvoyeCP s;
        envoyes.LireArticle(envoyes.NumeroParIdent(1), s);
        EXPECT_EQ(s.NumeroDestinataire, attendu);
        EXPECT_EQ(s.NumeroCible, attendu);
        // The name comes from the row itself, so it is kept even at 8.5.0, where the supervisor is
        // not resolved.
        EXPECT_EQ(s.NomDestinataire, u"LEROY"_qs);
        EXPECT_EQ(s.ProduitEnvoyeur, TypeProduitMessage::PKX_OV);
    }
}
