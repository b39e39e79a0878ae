/*
 * Checks how the internet publication nodes pass between stream bytes, the in-memory table and SQL
 * columns. The fixture declares the stream forms and creates a base. Each test then opens it at a
 * chosen version: 10.0.0 goes with the current record form and 7.5.0 with the fixed 560-byte one.
 * The read tests empty or start from an empty node table, feed it bytes and look the nodes up by
 * ident. The old time grid is state shared beyond the fixture, so it is set before a converting
 * read and reset after each test.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetPublicationSurInternet.h"
#include "support/BancFormesNet.h"
#include "support/FormesAnciennesNet.h"
#include "support/NetTablesEssai.h"

using namespace orv;

namespace {

// Byte offsets of the old raw record. A short string takes one length byte plus its capacity, so
// Nom covers bytes 8 to 38 and byte 39 only aligns Indice at 40. Likewise Valeur fills 44 to 299
// and ValeurParDefaut 300 to 555. Byte 559 belongs to no field and rounds the size up to 560.
const TDispositionForme DispositionPublicationAvant8{
    u"TypeNetPublicationSurInternetAvant8_0_0",
    560,
    {{u"Ident", TypeChampDisposition::cdCardinal, 0},
     {u"IdentPere", TypeChampDisposition::cdCardinal, 4},
     {u"Nom", TypeChampDisposition::cdChaineCourteAnsi, 8, 30},
     {u"Indice", TypeChampDisposition::cdCardinal, 40},
     {u"Valeur", TypeChampDisposition::cdChaineCourteAnsi, 44, 255},
     {u"ValeurParDefaut", TypeChampDisposition::cdChaineCourteAnsi, 300, 255},
     {u"TypeVariable", TypeChampDisposition::cdOctet, 556},
     {u"Publie", TypeChampDisposition::cdBooleen, 557},
     {u"Modifie", TypeChampDisposition::cdBooleen, 558}}};

class NetPublicationSurInternet : public test::TBancFormesNet {
protected:
    void SetUp() override {
        DeclarerFormesNetPublicationSurInternet();
        CreerBase();
    }
    // The grid is reached through a function and outlives the fixture, so a test that sets it
    // would otherwise change the conversions of the next one. The table form declared in SetUp is
    // withdrawn last, once the net base is gone.
    void TearDown() override {
        NetBase.reset();
        AncienneGrilleHoraire() = TGrilleHoraire();
        RetirerFormeNetTableOV(u"PUBLICATIONSURINTERNET"_qs);
    }
    TNetXiOV& Publication() { return Table(u"PUBLICATIONSURINTERNET"_qs); }
    TXiPublicationSurInternet& Noeuds() { return Xi<TXiPublicationSurInternet>(); }
    // Records are read by number, so the ident is translated first; the two need not be equal, as
    // with ident 5 alone in the table.
    TypePublicationSurInternet Lu(uint32_t AIdent) {
        TypePublicationSurInternet p;
        Noeuds().LireArticle(Noeuds().NumeroParIdent(AIdent), p);
        return p;
    }
    // A current record as the stream carries it, behind its canary.
    static QByteArray Courant(uint32_t AIdent, const QString& ANom, uint32_t AType, const QString& AValeur) {
        // The write order is the format: here the kind comes before the index, the reverse of the
        // old layout. The kind takes a full cardinal, which leaves room for 277. AValeur goes in
        // twice, so value and default start out equal and a change to just one of them shows.
        return test::TEcrivainFormesAnciennes()
            .Cardinal(AIdent)
            .Cardinal(0)
            .Chaine(ANom)
            .Cardinal(AType)
            .Cardinal(0)
            .Chaine(AValeur)
            .Chaine(AValeur)
            .Booleen(true)
            .Booleen(false)
            .Octets();
    }
};

TEST_F(NetPublicationSurInternet, TheCurrentFormRoundTripsAndReadsTheKindFromItsLowByte) {
    EXPECT_EQ(TailleDeclareeNet<TypeNetPublicationSurInternet>(), 30);
    EXPECT_EQ(TailleDeclareeNet<TypeNetPublicationSurInternetAvant8_0_0>(), 560);
    TypePublicationSurInternet cat;
    Noeuds().InitialiserArticle(&cat);
    cat.Nom = u"Espace"_qs;
    cat.Indice = 2;
    cat.Publie = true;
    const uint32_t nCat = Noeuds().AjouterArticle(cat);
    TypePublicationSurInternet html;
    Noeuds().InitialiserArticle(&html);
    // The parent link holds an ident, not the record number that AjouterArticle returns.
    html.IdentPere = Noeuds().IdentParNumero(nCat);
    html.Nom = u"MotDePasse"_qs;
    html.TypeVariable = TypeHttpVariable::TypeHttpHtml;
    html.Valeur = u"<b>x</b>"_qs;
    html.ValeurParDefaut = u""_qs;
    // Modifie is set and Publie is not, so a form that swapped the two booleans would fail below.
    html.Modifie = true;
    Noeuds().AjouterArticle(html);

    Ouvrir({10, 0, 0});
    const QByteArray octets = test::EcrireNetTableEssai(Publication());
    // Emptied after writing, so what is read next can come only from the bytes.
    Noeuds().Vider();
    ASSERT_TRUE(test::LireNetTableEssai(Publication(), octets).isEmpty());
    const TypePublicationSurInternet lu = Lu(2);
    EXPECT_EQ(lu.IdentPere, 1u);
    EXPECT_EQ(lu.Nom, u"MotDePasse"_qs);
    EXPECT_EQ(lu.TypeVariable, TypeHttpVariable::TypeHttpHtml);
    EXPECT_EQ(lu.Valeur, u"<b>x</b>"_qs);
    EXPECT_TRUE(lu.Modifie);
    EXPECT_FALSE(lu.Publie);
    EXPECT_EQ(Lu(1).Indice, 2u);

    // 277 is 0x115: only its low byte is the kind.
    Noeuds().Vider();
    // The low byte 0x15 is 21, the number of the Html kind. The closing true goes with records
    // built by Courant; the raw old record is passed without it.
    ASSERT_TRUE(test::LireNetTableEssai(Publication(),
                                        test::TableAncienneEssai(5, {Courant(5, u"Note"_qs, 277, {})}, true))
                    .isEmpty());
    EXPECT_EQ(Lu(5).TypeVariable, TypeHttpVariable::TypeHttpHtml);
}

TEST_F(NetPublicationSurInternet, UnderTheGridOptionOnlyTheTwoHourNodesMoveToTheNewGrid) {
    auto& temps = *Base->Objet<TParametresTemps>();
    temps.SetHeuresParJour(10);
    temps.SetPlacesParJour(40);
    ASSERT_EQ(temps.PlacesParHeure(), 4);
    // The old day has 20 places at 2 an hour and the new one 40 at 4, so an old place number
    // doubles. This must be set before the read that converts.
    AncienneGrilleHoraire() = TGrilleHoraire{20, 2, 60, cLundiASamedi};
    const QByteArray octets = test::TableAncienneEssai(3,
                                                       {Courant(1, u"HorairesGrille"_qs, 11, u"[2,23]"_qs),
                                                        Courant(2, u"HorairesGrilles"_qs, 11, u"[2,23]"_qs),
                                                        Courant(3, u"HorairesPlanning"_qs, 11, u"[0..1]"_qs)},
                                                       true);
    Ouvrir({10, 0, 0}, cOptionNetBaseConversionGrille);
    ASSERT_TRUE(test::LireNetTableEssai(Publication(), octets).isEmpty());
    // Place 2 becomes 4. Place 23 is one day of 20 plus 3, and 3 becomes 6: the day is dropped,
    // otherwise the result would be 46. The default value keeps its old numbers.
    EXPECT_EQ(Lu(1).Valeur, u"[4,6]"_qs);
    EXPECT_EQ(Lu(1).ValeurParDefaut, u"[2,23]"_qs);
    // One extra letter in the name is enough to leave the value alone, so the match is on the
    // exact name.
    EXPECT_EQ(Lu(2).Valeur, u"[2,23]"_qs);
    EXPECT_EQ(Lu(3).Valeur, u"[0,2]"_qs);

    // Without the option the places stay.
    Noeuds().Vider();
    // Same bytes and the old grid still set: only the option differs, so it alone decides whether
    // places are converted.
    Ouvrir({10, 0, 0});
    ASSERT_TRUE(test::LireNetTableEssai(Publication(), octets).isEmpty());
    EXPECT_EQ(Lu(1).Valeur, u"[2,23]"_qs);
}

TEST_F(NetPublicationSurInternet, ABaseBeforeEightReadsTheRawRecordAndIgnoresItsAlignmentByte) {
    // Exactly 30 characters, the full capacity, so the text runs right up to the alignment byte.
    const QString nom30 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"_qs;
    QByteArray record =
        EncoderDisposition(DispositionPublicationAvant8, {{u"Ident"_qs, 4},
                                                          {u"IdentPere"_qs, 0},
                                                          {u"Nom"_qs, nom30},
                                                          {u"Indice"_qs, 3},
                                                          {u"Valeur"_qs, u"#990000"_qs},
                                                          {u"ValeurParDefaut"_qs, u"#FFFFFF"_qs},
                                                          {u"TypeVariable"_qs, 4},
                                                          {u"Publie"_qs, 1}});
    ASSERT_EQ(record.size(), 560);
    // Non-zero filler in both unused bytes: a reader that took one as part of Nom, Indice or
    // Modifie would fail the checks below.
    record[39] = char(0x7F);
    record[559] = char(0x55);
    // The grid option is on here too, yet the colours must come through unchanged.
    Ouvrir({7, 5, 0}, cOptionNetBaseConversionGrille);
    ASSERT_TRUE(test::LireNetTableEssai(Publication(), test::TableAncienneEssai(4, {record})).isEmpty());
    const TypePublicationSurInternet lu = Lu(4);
    EXPECT_EQ(lu.Nom, nom30);
    EXPECT_EQ(lu.Indice, 3u);
    EXPECT_EQ(lu.Valeur, u"#990000"_qs);
    EXPECT_EQ(lu.ValeurParDefaut, u"#FFFFFF"_qs);
    EXPECT_EQ(lu.TypeVariable, TypeHttpVariable::TypeHttpColor);
    EXPECT_TRUE(lu.Publie);
    EXPECT_FALSE(lu.Modifie);
}

TEST_F(NetPublicationSurInternet, TheSQLRowNamesTheKindAndShowsAPasswordOnlyAsSet) {
    Ouvrir({10, 0, 0});
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Publication().DeclarerStructureSQL({}, t));
    EXPECT_EQ(t.NomTable(), u"ORV_PUBLICATIONSURINTERNET"_qs);
    EXPECT_EQ(t.NombreChamps(), 9);
    EXPECT_EQ(t.ContraintePK()->Nom(), u"PK_ORV_PUBLICATIONSURINTERNET"_qs);
    // Kinds 16 and 20 have no name to show and give an empty SQL literal instead of a number or an
    // error.
    struct Cas {
        uint32_t Type;
        const char16_t* Texte;
    } cas[] = {{0, u"'TypeHttpCategorie'"}, {11, u"'TypeHttpChampsDeBits'"}, {16, u"''"}, {20, u"''"},
               {21, u"'TypeHttpHtml'"},     {12, u"'TypeHttpLongNote'"}};
    for (const Cas& c : cas) {
        TDictionnaireStructureChamp champs;
        // Ties the dictionary to the columns of t, which is why the values filled in by
        // RemplirLigneSQL are read back from t.
        champs.AjouterColonnes(t);
        TypeNetPublicationSurInternet n;
        n.Ident = 7;
        n.Nom = u"Espace"_qs;
        n.TypeVariable = c.Type;
        Publication().RemplirLigneSQL(champs, &n);
        EXPECT_EQ(t.GetChampDepuisNom(u"TYPEVARIABLE")->GetValeur(), QString::fromUtf16(c.Texte)) << c.Type;
    }
    // A category carries no value; a password node's value shows only as set, never in clear.
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(t);
    TypeNetPublicationSurInternet n;
    n.Nom = u"Espace"_qs;
    Publication().RemplirLigneSQL(champs, &n);
    // Kept as a copy because the next fill overwrites the same column.
    const QString vide = t.GetChampDepuisNom(u"VALEUR")->GetValeur();
    n.Nom = u"MotDePasse"_qs;
    n.TypeVariable = 3;
    n.Valeur = u"secret"_qs;
    Publication().RemplirLigneSQL(champs, &n);
    // Eight stars for a six-letter value, so the mask does not give away the length.
    EXPECT_EQ(t.GetChampDepuisNom(u"VALEUR")->GetValeur(), u"'********'"_qs);
    // An emptied password must give an empty literal, not the mask, so that a row still tells set
    // from unset.
    n.Valeur.clear();
    Publication().RemplirLigneSQL(champs, &n);
    EXPECT_EQ(t.GetChampDepuisNom(u"VALEUR")->GetValeur(), u"''"_qs) << "none set";
    EXPECT_TRUE(vide == u"''"_qs || vide == u"NULL"_qs) << vide.toStdString();
}

}  // namespace
