/*
 * Checks that subjects, families, sub-families, course kinds and weightings survive being written
 * to and read from their net forms, in the current layout and in older ones. A test opens the base
 * at a version with Ouvrir, picks a form by tag with Table, and feeds it bytes that were either
 * written by the form itself or built by hand to an older layout. LireNetTableEssai returns a list
 * that is empty when the read had nothing to report, so most reads are checked with isEmpty. The
 * results are then looked up in the tables behind Xi, where NumeroParIdent turns a record's ident
 * into the row number that LireArticle takes. Other tests look at the SQL rows, the initial rows
 * and the lookups a form declares.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Traces.h"
#include "foundation/types/BinaryFormatter.h"
#include "load/DeclarationLecture.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetTablesMatieres.h"
#include "netforms/NetTablesPersonnes.h"
#include "support/BancFormesNet.h"
#include "support/FormesAnciennesNet.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// The subject below 8.0.0 up to its owner login, which follows as 36 scrambled bytes.
const TDispositionForme DispositionMatiereAvant8NetMatieres{
    u"TypeNetMatiereAvant8_0_0",
    217,
    {{u"Ident", TypeChampDisposition::cdCardinal, 0},
     {u"CodeMatiere", TypeChampDisposition::cdChaineCourteAnsi, 4, 16},
     {u"Identifiant", TypeChampDisposition::cdChaineCourteAnsi, 21, 80},
     {u"Libelle", TypeChampDisposition::cdChaineCourteAnsi, 102, 30},
     {u"NomComplet", TypeChampDisposition::cdChaineCourteAnsi, 133, 65},
     {u"CouleurMatiere", TypeChampDisposition::cdCardinal, 199},
     {u"CoeffCCCA", TypeChampDisposition::cdCardinal, 203},
     {u"MaxHeuresJour", TypeChampDisposition::cdCardinal, 207},
     {u"MaxHeuresHebdo", TypeChampDisposition::cdCardinal, 211},
     {u"EstPublie", TypeChampDisposition::cdBooleen, 215},
     {u"NonImprimable", TypeChampDisposition::cdBooleen, 216}}};

// Offsets are packed, without padding: a short string of 13 characters takes 14 bytes with its
// length, so Nom at 8 ends where Duree starts, 8 + 14 = 22. Duree takes four bytes and Structure
// the last one, which gives the size of 27. A change to one field moves all the offsets after it.
const TDispositionForme DispositionTypologieAvant8NetMatieres{
    u"TypeNetTypologieCoursAvant8_0_0",
    27,
    {{u"Ident", TypeChampDisposition::cdCardinal, 0},
     {u"Couleur", TypeChampDisposition::cdCardinal, 4},
     {u"Nom", TypeChampDisposition::cdChaineCourteAnsi, 8, 13},
     {u"Duree", TypeChampDisposition::cdEntier, 22},
     {u"Structure", TypeChampDisposition::cdOctet, 26}}};

// Gives each test a fresh base with the forms of these tables declared, and withdraws both
// afterwards.
class NetTablesMatieres : public test::TBancFormesNet {
protected:
    // The forms are declared before the base is created, and withdrawn again in TearDown.
    void SetUp() override {
        DeclarerFormesNetMatieres();
        CreerBase();
    }
    // Takes things down in the reverse order of SetUp: the base goes first, while its forms are
    // still declared, then the five forms are withdrawn by tag. A form added to these tests needs
    // its tag in this list too.
    void TearDown() override {
        NetBase.reset();
        for (const char16_t* tag :
             {u"MATIERE", u"FAMILLE", u"SOUSFAMILLE", u"TYPOLOGIECOURS", u"PONDERATION"})
            RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    // The lines the default traceur receives while AAction runs.
    template <class F>
    static QStringList Journal(F AAction) {
        // The handler below holds a reference to this local, so it must not outlive the call.
        QStringList journal;
        TraceurParDefaut()->SetOnTraceChangeEvent(
            [&journal](TCustomTraceur*, const QString& s) { journal << s; });
        AAction();
        // Puts an empty handler in place before journal goes out of scope; a line traced later
        // would otherwise be appended to a dead list. A handler set before the call is not
        // restored.
        TraceurParDefaut()->SetOnTraceChangeEvent({});
        return journal;
    }
};

}  // namespace

TEST_F(NetTablesMatieres, CurrentFormsRoundTrip) {
    // Subjects and families name their owner by the row number of a user copy, so the copy has to
    // exist first.
    TypeCopieUtilisateur u{0, 0, u"Roy"_qs, {}, 0};
    const uint32_t copie = Xi<TXiCopieUtilisateur>().AjouterArticle(u);
    TypeMatiere m;
    Xi<TXiMatiere>().InitialiserArticle(&m);
    m.CodeMatiere = u"MATH"_qs;
    m.Libelle = u"Mathématiques"_qs;
    m.MaxHeuresJour = 6;
    m.NonImprimable = true;
    m.Proprietaire = copie;
    Xi<TXiMatiere>().AjouterArticle(m);
    TypeFamille f;
    Xi<TXiFamille>().InitialiserArticle(&f);
    f.Nom = u"Sciences"_qs;
    f.Genres.Inclure(TypeGenreFamilles::GF_Matieres);
    f.Proprietaire = copie;
    const uint32_t famille = Xi<TXiFamille>().AjouterArticle(f);
    TypeSousFamille sf{0, famille, u"Physique"_qs};
    Xi<TXiSousFamille>().AjouterArticle(sf);
    TypeTypologieCours t;
    Xi<TXiTypologieCours>().InitialiserArticle(&t);
    t.Nom = u"TP"_qs;
    t.AppelObligatoire = TypeAppelObligTypologieCours::aotcOui;
    Xi<TXiTypologieCours>().AjouterArticle(t);
    TypePonderation p{0, 45, 60};
    Xi<TXiPonderation>().AjouterArticle(p);

    Ouvrir({10, 0, 0});
    // The order matters when reading back: families come before the sub-families, whose read looks
    // up their family.
    const QStringList tags{u"FAMILLE"_qs, u"SOUSFAMILLE"_qs, u"MATIERE"_qs, u"TYPOLOGIECOURS"_qs,
                           u"PONDERATION"_qs};
    std::vector<QByteArray> octets;
    // All the tables are written before one is emptied, so that the rows they refer to are still
    // there.
    for (const QString& tag : tags) octets.push_back(test::EcrireNetTableEssai(Table(tag)));
    // Empties in reverse, so that sub-families go before the families they refer to. The condition
    // tests i and then lowers it, so the body sees 4 down to 0 and the loop ends without using a
    // negative index.
    for (qsizetype i = tags.size(); i-- > 0;) Table(tags[i]).Table()->Vider();
    for (qsizetype i = 0; i < tags.size(); ++i)
        EXPECT_TRUE(test::LireNetTableEssai(Table(tags[i]), octets[size_t(i)]).isEmpty())
            << tags[i].toStdString();

    TypeMatiere ml;
    Xi<TXiMatiere>().LireArticle(Xi<TXiMatiere>().NumeroParIdent(1), ml);
    EXPECT_EQ(ml.Libelle, u"Mathématiques"_qs);
    EXPECT_EQ(ml.MaxHeuresJour, 6);
    EXPECT_TRUE(ml.NonImprimable);
    // The user copies were not emptied, so the row number taken before the write still names the
    // same owner.
    EXPECT_EQ(ml.Proprietaire, copie);
    TypeSousFamille sfl;
    Xi<TXiSousFamille>().LireArticle(Xi<TXiSousFamille>().NumeroParIdent(1), sfl);
    // Checks that the family was found again, without requiring the row number it had before the
    // table was emptied.
    EXPECT_NE(sfl.NumeroFamille, 0u);
    TypeTypologieCours tl;
    Xi<TXiTypologieCours>().LireArticle(Xi<TXiTypologieCours>().NumeroParIdent(1), tl);
    EXPECT_EQ(tl.AppelObligatoire, TypeAppelObligTypologieCours::aotcOui);
    // The fraction is searched by its two terms, and 0 means that no row has it.
    EXPECT_NE(Xi<TXiPonderation>().ChercherFraction(45, 60), 0u);
}

// Old weightings hold one number, read as a numerator over 36000 and reduced: 27000/36000 divides
// by 9000 to give 3/4. Zero becomes 0/1, since the greatest common divisor of 0 and 36000 is 36000
// itself, so the denominator stays above zero.
TEST_F(NetTablesMatieres, AnOldWeightingIsAFractionOfThirtySixThousandReduced) {
    struct Cas {
        uint32_t Valeur;
        int32_t Numerateur, Denominateur;
    } cas[] = {{27000, 3, 4}, {36000, 1, 1}, {18000, 1, 2}, {0, 0, 1}};
    Ouvrir({9, 5, 0});
    std::vector<QByteArray> records;
    uint32_t ident = 0;
    for (const Cas& c : cas) {
        // A record is the ident followed by the old value; idents run from 1 in the order of the
        // cases.
        test::TEcrivainFormesAnciennes e;
        records.push_back(e.Cardinal(++ident).Cardinal(c.Valeur).Octets());
    }
    test::TEcrivainFormesAnciennes entete;
    // After the loop ident equals both the last ident and the number of records, 4 here, and it
    // fills both numbers of the header.
    QByteArray octets = entete.Cardinal(ident).Cardinal(ident).Octets();
    // In this version each record is preceded by the four bytes ArTi, so they are added by hand
    // here.
    for (const QByteArray& r : records) octets += QByteArray("ArTi") + r;
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"PONDERATION"_qs), octets).isEmpty());
    auto& ponderations = Xi<TXiPonderation>();
    // Starts again from 0 so that the second loop meets the same idents, 1 to 4, in the same order
    // as the cases.
    ident = 0;
    for (const Cas& c : cas) {
        TypePonderation p;
        ponderations.LireArticle(ponderations.NumeroParIdent(++ident), p);
        EXPECT_EQ(p.Numerateur, c.Numerateur) << c.Valeur;
        EXPECT_EQ(p.Denominateur, c.Denominateur) << c.Valeur;
    }
}

// The old record carries its owner as a login, where the current one refers to a user copy. Two
// subjects with the same login must therefore lead to one copy, not to one copy each.
TEST_F(NetTablesMatieres, OldSubjectsNamingOneOwnerLoginShareOneCopy) {
    Ouvrir({7, 0, 0});
    // The buffer has the full 36 bytes of the record's last field, although the login itself has
    // only six characters.
    QByteArray login(36, '\0');
    CrypterDonneesDansTampon("martin", 6, login.data(), 1, 36);
    // Lays out the described fields and appends the login, which the layout leaves out. The same
    // bytes go into both records, so the two subjects name the same owner.
    const auto matiere = [&login](uint32_t AIdent, const QString& ALibelle) {
        return EncoderDisposition(
                   DispositionMatiereAvant8NetMatieres,
                   {{u"Ident"_qs, AIdent}, {u"Libelle"_qs, ALibelle}, {u"MaxHeuresJour"_qs, 4}}) +
               login;
    };
    // Guards the hand-made layout before it is read: 217 bytes of fields plus 36 of login make
    // 253. With another size the reads below would say nothing about the conversion.
    ASSERT_EQ(matiere(1, {}).size(), 253);
    // The first argument of TableAncienneEssai equals the highest ident among the records, here 2;
    // the other calls in these tests keep to the same rule.
    EXPECT_TRUE(test::LireNetTableEssai(
                    Table(u"MATIERE"_qs),
                    test::TableAncienneEssai(2, {matiere(1, u"Latin"_qs), matiere(2, u"Grec"_qs)}))
                    .isEmpty());
    auto& copies = Xi<TXiCopieUtilisateur>();
    ASSERT_EQ(copies.NombreArticles(), 1);
    auto& matieres = Xi<TXiMatiere>();
    TypeMatiere a, b;
    matieres.LireArticle(matieres.NumeroParIdent(1), a);
    matieres.LireArticle(matieres.NumeroParIdent(2), b);
    EXPECT_EQ(a.Libelle, u"Latin"_qs);
    EXPECT_EQ(a.MaxHeuresJour, 4);
    // Without this check the comparison that follows would also hold for two subjects that both
    // lost their owner.
    EXPECT_NE(a.Proprietaire, 0u);
    EXPECT_EQ(a.Proprietaire, b.Proprietaire);
    EXPECT_EQ(copies.NomComplet(a.Proprietaire), u"MARTIN"_qs);
}

// A course kind with structure 1 is remembered in TypologiesFormatAnterieur, while one with
// structure 2 is not. The second row is still read in full: its name and duration are checked to
// show that just the structure is dropped.
TEST_F(NetTablesMatieres, AnOldCourseKindKeepsOnlyAClassStructure) {
    Ouvrir({7, 0, 0});
    const auto typologie = [](uint32_t AIdent, const QString& ANom, int AStructure) {
        return EncoderDisposition(
            DispositionTypologieAvant8NetMatieres,
            {{u"Ident"_qs, AIdent}, {u"Nom"_qs, ANom}, {u"Duree"_qs, 2}, {u"Structure"_qs, AStructure}});
    };
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"TYPOLOGIECOURS"_qs),
                                        test::TableAncienneEssai(2, {typologie(1, u"Classe"_qs, 1),
                                                                     typologie(2, u"Groupe"_qs, 2)}))
                    .isEmpty());
    auto& typologies = Xi<TXiTypologieCours>();
    const uint32_t classe = typologies.NumeroParIdent(1);
    const uint32_t groupe = typologies.NumeroParIdent(2);
    // The set holds row numbers, so the idents 1 and 2 of the records are translated first.
    EXPECT_TRUE(typologies.TypologiesFormatAnterieur().Contains(classe));
    EXPECT_FALSE(typologies.TypologiesFormatAnterieur().Contains(groupe));
    TypeTypologieCours t;
    typologies.LireArticle(groupe, t);
    EXPECT_EQ(t.Nom, u"Groupe"_qs);
    EXPECT_EQ(t.Duree, 2);
}

// Creating the initial rows has to leave the tables as they are while the services that would add
// or change rows are absent, and to trace a line for what was skipped.
TEST_F(NetTablesMatieres, InitialRowsWaitingForTheirServicesAreSkippedAndJournalled) {
    Ouvrir({10, 0, 0});
    // A family "CCCA" of subjects keeps its name until the family service can change it.
    TypeFamille ccca;
    Xi<TXiFamille>().InitialiserArticle(&ccca);
    ccca.Nom = u"CCCA"_qs;
    ccca.Genres.Inclure(TypeGenreFamilles::GF_Matieres);
    Xi<TXiFamille>().AjouterArticle(ccca);
    const QStringList journal = Journal([this] {
        // The second argument chooses the mode: false asks for missing rows to be created, and
        // true, used further down, just looks for existing ones.
        for (const TClasse* c : {Xi<TXiPonderation>().ClasseTable(), Xi<TXiTypologieCours>().ClasseTable(),
                                 Xi<TXiFamille>().ClasseTable()})
            Base->CreerArticlesInitiaux(c, false);
    });
    EXPECT_EQ(Xi<TXiPonderation>().NombreArticles(), 0);
    EXPECT_EQ(Xi<TXiTypologieCours>().NombreArticles(), 0);
    // filter keeps the lines that contain the text, so the counts are numbers of journalled lines:
    // 13 for weightings and 5 for course kinds. Adding or removing an initial row changes them.
    EXPECT_EQ(journal.filter(u"service des pondérations"_qs).size(), 13);
    EXPECT_EQ(journal.filter(u"service des typologies"_qs).size(), 5);
    EXPECT_EQ(journal.filter(u"« CCCA »"_qs).size(), 1);
    // The family is found by its name but not renamed, so no row is recorded as the CFA family and
    // the number stays 0.
    EXPECT_EQ(Xi<TXiFamille>().NumeroFamilleCFA(), 0u);

    // Rows that exist are found in either mode; nothing is journalled in mode 1.
    TypePonderation unite{0, 60, 60};
    // The row is added by hand, since the creation above was skipped; its number is what the
    // lookup must return as the default weighting.
    const uint32_t n = Xi<TXiPonderation>().AjouterArticle(unite);
    TypeTypologieCours aucun;
    Xi<TXiTypologieCours>().InitialiserArticle(&aucun);
    aucun.Nom = u"Aucun"_qs;
    const uint32_t a = Xi<TXiTypologieCours>().AjouterArticle(aucun);
    const QStringList lecture = Journal([this] {
        Base->CreerArticlesInitiaux(Xi<TXiPonderation>().ClasseTable(), true);
        Base->CreerArticlesInitiaux(Xi<TXiTypologieCours>().ClasseTable(), true);
    });
    EXPECT_TRUE(lecture.isEmpty()) << lecture.join(u'\n').toStdString();
    // The read-only pass does more than stay silent: it records the rows it finds as the defaults,
    // by row number.
    EXPECT_EQ(Xi<TXiPonderation>().PonderationParDefaut(), n);
    EXPECT_EQ(Xi<TXiTypologieCours>().TypologieParDefaut(), a);
}

// The set of genres is stored as one quoted text with the names joined by a comma and a space. An
// empty set gives a quoted empty text, not a missing value.
TEST_F(NetTablesMatieres, TheFamilySQLRowNamesItsGenres) {
    Ouvrir({10, 0, 0});
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"FAMILLE"_qs).DeclarerStructureSQL({}, t));
    TDictionnaireStructureChamp champs;
    // The dictionary refers to the columns of t, so what RemplirLigneSQL sets through champs can
    // be read back from t.
    champs.AjouterColonnes(t);
    TypeNetFamille n;
    n.Nom = u"F"_qs;
    n.Genres.Inclure(TypeGenreFamilles::GF_Matieres);
    n.Genres.Inclure(TypeGenreFamilles::GF_Salles);
    Table(u"FAMILLE"_qs).RemplirLigneSQL(champs, &n);
    EXPECT_EQ(t.GetChampDepuisNom(u"GENRES")->GetValeur(), u"'GF_Matieres, GF_Salles'"_qs);
    // The same structure is filled a second time, so this also shows that an empty set replaces
    // the text left by the previous row.
    n.Genres = {};
    Table(u"FAMILLE"_qs).RemplirLigneSQL(champs, &n);
    EXPECT_EQ(t.GetChampDepuisNom(u"GENRES")->GetValeur(), u"''"_qs);
}

// Maxima are counted in places of the time grid, so reading them under a finer grid multiplies
// them and then limits them to what a day or a week holds.
TEST_F(NetTablesMatieres, SubjectMaximaMoveToTheNewTimeGridWithinADayAndAWeek) {
    TypeMatiere m;
    Xi<TXiMatiere>().InitialiserArticle(&m);
    m.Libelle = u"EPS"_qs;
    m.MaxHeuresJour = 3;
    // Chosen far too large for a week, so that the weekly limit applies after the conversion.
    m.MaxHeuresHebdo = 1000;
    Xi<TXiMatiere>().AjouterArticle(m);
    Ouvrir({10, 0, 0});
    const QByteArray octets = test::EcrireNetTableEssai(Table(u"MATIERE"_qs));

    // Written with one place an hour; the grid now has more.
    const auto& temps = *Base->Objet<TParametresTemps>();
    // With one place an hour in both grids the conversion would change nothing and the test would
    // prove nothing. This check stops the test before the shared old grid is set, so an early
    // return does not leave it behind.
    ASSERT_GT(temps.PlacesParHeure(), 1);
    // This state lives outside the base and tells the read which grid the bytes were written with,
    // so it must be set before the read.
    AncienneGrilleHoraire() = TGrilleHoraire{10, 1, 60, 0x3E};
    // Emptied so that the subject found under ident 1 below is the one read from the bytes.
    Xi<TXiMatiere>().Vider();
    Ouvrir({10, 0, 0}, 0x40);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"MATIERE"_qs), octets).isEmpty());
    // Back to the default value, so that later reads do not convert again.
    AncienneGrilleHoraire() = TGrilleHoraire();
    TypeMatiere lu;
    Xi<TXiMatiere>().LireArticle(Xi<TXiMatiere>().NumeroParIdent(1), lu);
    // With 4 places an hour, for example, 3 becomes 12, or the number of places in a day if that
    // is smaller.
    EXPECT_EQ(lu.MaxHeuresJour, std::min(3 * temps.PlacesParHeure(), temps.PlacesParJour()));
    // At 2 places an hour or more, 1000 becomes at least 2000, which is cut down to the places of
    // a week.
    EXPECT_EQ(lu.MaxHeuresHebdo, temps.NombrePlacesSemaine());
}

// Neither old record has a field for publication or owner, so the values checked at the end come
// from the conversion: published, with owner 0.
TEST_F(NetTablesMatieres, OldFamiliesArePublishedAndWithoutOwner) {
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        QByteArray Record;
    } cas[] = {
        {"7.x, ANSI short string",
         {7, 0, 0},
         EncoderDisposition({u"TypeNetFamilleAvant8_0_0",
                             36,
                             {{u"Ident", TypeChampDisposition::cdCardinal, 0},
                              {u"Genres", TypeChampDisposition::cdOctet, 4},
                              {u"Nom", TypeChampDisposition::cdChaineCourteAnsi, 5, 30}}},
                            {{u"Ident"_qs, 3}, {u"Genres"_qs, 0x11}, {u"Nom"_qs, u"Langues"_qs}})},
        {"8.x, string",
         {8, 5, 0},
         test::TEcrivainFormesAnciennes().Cardinal(3).Octet(0x11).Chaine(u"Langues"_qs).Octets()},
    };
    for (const Cas& c : cas) {
        // Both cases use ident 3, so the row of the first must go before the second is read.
        Xi<TXiFamille>().Vider();
        Ouvrir(c.Version);
        // Records carry a marker from 8.0.2 on, so the 7.0.0 table is built without it and the
        // 8.5.0 table with it.
        const bool canari = !VersionAvantSeuil(c.Version, {8, 0, 2});
        EXPECT_TRUE(
            test::LireNetTableEssai(Table(u"FAMILLE"_qs), test::TableAncienneEssai(3, {c.Record}, canari))
                .isEmpty())
            << c.Nom;
        TypeFamille f;
        Xi<TXiFamille>().LireArticle(Xi<TXiFamille>().NumeroParIdent(3), f);
        EXPECT_EQ(f.Nom, u"Langues"_qs) << c.Nom;
        EXPECT_TRUE(f.Genres.Contient(TypeGenreFamilles::GF_Matieres)) << c.Nom;
        EXPECT_TRUE(f.EstPublie) << c.Nom;
        EXPECT_EQ(f.Proprietaire, 0u) << c.Nom;
    }
}

// What each form's read looks up: the owners' copies of the families, the families of the
// sub-families in every form, the configuration the after-read steps look at as a block.
TEST_F(NetTablesMatieres, EachFormDeclaresTheTablesAndBlocksItsReadLooksUp) {
    struct Cas {
        const char16_t* Tag;
        TypeVersion Version;
        // The answer expected from Declaration; when it is false, both lists are expected to stay
        // empty.
        bool Declare;
        std::vector<const void*> Tables, Blocs;
    };
    // Tables and blocks are compared by address, so the expected values must be the very objects
    // of this base.
    const void* configuration = Base->Objet<TParametresConfiguration>();
    const Cas cas[] = {
        {u"FAMILLE", {10, 0, 0}, true, {&Xi<TXiCopieUtilisateur>()}, {configuration}},
        {u"SOUSFAMILLE", {10, 0, 0}, true, {&Xi<TXiFamille>()}, {configuration}},
        {u"SOUSFAMILLE", {7, 0, 0}, true, {&Xi<TXiFamille>()}, {configuration}},
        {u"TYPOLOGIECOURS", {10, 0, 0}, true, {}, {}},
        {u"PONDERATION", {10, 0, 0}, true, {}, {}},
        {u"FAMILLE", {8, 5, 0}, false, {}, {}},
    };
    for (const Cas& c : cas) {
        Ouvrir(c.Version);
        // A new declaration for each case, so that nothing declared by the previous form is
        // counted for the next.
        TDeclarationLecture d;
        const QString trace = QString::fromUtf16(c.Tag) + u' ' + QString::number(c.Version.Numeros[0]);
        EXPECT_EQ(TAccesLectureDonnee::Declaration(&Table(QString::fromUtf16(c.Tag)), d), c.Declare)
            << trace.toStdString();
        // Vector equality also compares order, so a form with several tables would have to declare
        // them in the order listed.
        EXPECT_EQ(d.Tables, c.Tables) << trace.toStdString();
        EXPECT_EQ(d.Blocs, c.Blocs) << trace.toStdString();
    }
}

// The older family forms describe the current table and fill its row from a current record.
TEST_F(NetTablesMatieres, OldFamilyFormsDescribeTheCurrentSQLTable) {
    TypeNetFamille n{{4, {}, u"Arts"_qs}, true, 0};
    n.Genres.Inclure(TypeGenreFamilles::GF_Matieres);
    // Flattens what a form declares into a list that can be compared whole: table name, key name,
    // then one text per column with its declaration and value. If the form declares no SQL
    // structure the list stays empty.
    const auto decrire = [this, &n](TypeVersion AVersion) {
        Ouvrir(AVersion);
        TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        QStringList r;
        if (!Table(u"FAMILLE"_qs).DeclarerStructureSQL({}, t)) return r;
        TDictionnaireStructureChamp champs;
        champs.AjouterColonnes(t);
        Table(u"FAMILLE"_qs).RemplirLigneSQL(champs, &n);
        r << t.NomTable() << t.ContraintePK()->Nom();
        for (int32_t i = 0; i < t.NombreChamps(); ++i)
            r << t.GetChampDepuisIndex(i)->GetDeclaration() + u'=' + t.GetChampDepuisIndex(i)->GetValeur();
        return r;
    };
    const QStringList courante = decrire({10, 0, 0});
    // Two names plus five columns make 7. Checking the size first also keeps courante[0] valid and
    // prevents three empty lists from passing as equal.
    ASSERT_EQ(courante.size(), 7);
    EXPECT_EQ(courante[0], u"ORV_FAMILLE"_qs);
    EXPECT_EQ(decrire({8, 5, 0}), courante);
    EXPECT_EQ(decrire({7, 0, 0}), courante);
}

// The old record names its family by ident, while the row read from it holds the family's row
// number, so the read has to translate one into the other.
TEST_F(NetTablesMatieres, AnOldSubFamilyReadsItsShortNameAndItsFamily) {
    TypeFamille f;
    Xi<TXiFamille>().InitialiserArticle(&f);
    f.Nom = u"Langues"_qs;
    const uint32_t famille = Xi<TXiFamille>().AjouterArticle(f);
    // Reads the row back to obtain the ident the table holds for it, which the old record needs;
    // AjouterArticle returned the row number.
    Xi<TXiFamille>().LireArticle(famille, f);
    Ouvrir({7, 0, 0});
    // Two four-byte numbers put Nom at 8; its 30 characters and length byte make 31, hence 8 + 31
    // = 39.
    const TDispositionForme disposition{u"TypeNetSousFamilleAvant8_0_0",
                                        39,
                                        {{u"Ident", TypeChampDisposition::cdCardinal, 0},
                                         {u"IdentFamille", TypeChampDisposition::cdCardinal, 4},
                                         {u"Nom", TypeChampDisposition::cdChaineCourteAnsi, 8, 30}}};
    const auto sousFamille = [&disposition](uint32_t AIdent, uint32_t AFamille) {
        return EncoderDisposition(
            disposition, {{u"Ident"_qs, AIdent}, {u"IdentFamille"_qs, AFamille}, {u"Nom"_qs, u"Grec"_qs}});
    };
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"SOUSFAMILLE"_qs),
                                        test::TableAncienneEssai(1, {sousFamille(1, f.Ident)}))
                    .isEmpty());
    TypeSousFamille s;
    Xi<TXiSousFamille>().LireArticle(Xi<TXiSousFamille>().NumeroParIdent(1), s);
    EXPECT_EQ(s.Nom, u"Grec"_qs);
    EXPECT_EQ(s.NumeroFamille, famille);
    // Its family is required: none (0) is reported like a missing one.
    Xi<TXiSousFamille>().Vider();
    // Here a list that is not empty is the expected result: the read must report the sub-family
    // whose family is 0.
    EXPECT_FALSE(
        test::LireNetTableEssai(Table(u"SOUSFAMILLE"_qs), test::TableAncienneEssai(2, {sousFamille(2, 0)}))
            .isEmpty());
}

// The SQL export converts a table's rows into one net record, not cleared between them:
// a bare family after a full one reads as it does into a fresh record, nothing of the
// one before left in it.
TEST_F(NetTablesMatieres, AFamilyExportedAfterAnotherKeepsNothingOfIt) {
    TypeCopieUtilisateur u{0, 0, u"Roy"_qs, {}, 0};
    const uint32_t copie = Xi<TXiCopieUtilisateur>().AjouterArticle(u);
    TypeFamille pleine;
    Xi<TXiFamille>().InitialiserArticle(&pleine);
    pleine.Nom = u"Sciences"_qs;
    pleine.Genres.Inclure(TypeGenreFamilles::GF_Matieres);
    pleine.EstPublie = true;
    pleine.Proprietaire = copie;
    const uint32_t premiere = Xi<TXiFamille>().AjouterArticle(pleine);
    TypeFamille nue;
    // Left as initialised, so that whatever the full family had set would show up if it were not
    // overwritten.
    Xi<TXiFamille>().InitialiserArticle(&nue);
    const uint32_t seconde = Xi<TXiFamille>().AjouterArticle(nue);

    Ouvrir({10, 0, 2});
    TNetXiOV& forme = Table(u"FAMILLE"_qs);
    // Filled from a record that has held no other family, as the reference for the second pass. It
    // is a copy, because the record is handed out for the callback.
    TypeNetFamille seule;
    ASSERT_TRUE(forme.AvecRecordNet([&](const TypeDesc&, void* ANet) {
        ASSERT_TRUE(forme.ExporterRecordNet(seconde, ANet));
        seule = *static_cast<const TypeNetFamille*>(ANet);
    }));
    ASSERT_TRUE(forme.AvecRecordNet([&](const TypeDesc&, void* ANet) {
        // A reference to the record itself, not a copy, so it shows the result of whichever export
        // ran last.
        const auto& net = *static_cast<const TypeNetFamille*>(ANet);
        ASSERT_TRUE(forme.ExporterRecordNet(premiere, ANet));
        // Makes sure the first export did set an owner; otherwise finding 0 after the second would
        // prove nothing.
        ASSERT_NE(net.IdentProprio, 0u);
        // Exports into the same record without clearing it, so each field compared below must have
        // been written again by this call.
        ASSERT_TRUE(forme.ExporterRecordNet(seconde, ANet));
        EXPECT_EQ(net.Ident, seule.Ident);
        EXPECT_EQ(net.Nom, seule.Nom);
        EXPECT_TRUE(net.Genres == seule.Genres);
        EXPECT_EQ(net.EstPublie, seule.EstPublie);
        EXPECT_EQ(net.IdentProprio, 0u);
    }));
}
