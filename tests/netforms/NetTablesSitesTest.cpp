/*
 * Runs the network forms of sites, journeys, calendars, holidays and labels through stream reading
 * and writing, the creation of initial records, and the building of SQL columns and rows. Ouvrir
 * sets the version first, and that version decides which record layout Table(tag) expects in a
 * stream. Old streams are built by hand, read into Base through the table form, then checked on
 * the Base objects, where a refused read shows as a non-empty error list. Form registrations and
 * the calendar creation service live outside the fixture, so they are withdrawn after each test.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/runtime/Traces.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetTablesSites.h"
#include "support/BancFormesNet.h"
#include "support/FormesAnciennesNet.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// The site from 8.0.0 to 8.0.5: a wide name, no default flag.
const TDispositionForme DispositionSiteAvant8_0_6NetSites{
    u"TypeNetSiteAvant8_0_6",
    70,
    {{u"Ident", TypeChampDisposition::cdCardinal, 0},
     {u"Nom", TypeChampDisposition::cdChaineCourte, 4, 30},
     {u"Couleur", TypeChampDisposition::cdCardinal, 66}}};

// Base holds the records and outlives a call to Ouvrir: tests add records before it, or call it
// again with another version and keep using the same object pointers.
class NetTablesSites : public test::TBancFormesNet {
protected:
    void SetUp() override {
        DeclarerFormesNetSites();
        CreerBase();
    }
    // NetBase is released before the tags are withdrawn, so that it does not outlast the forms
    // registered for it. The creation service is cleared because a test may leave one that
    // captures its own locals, and because another test counts on starting without any.
    void TearDown() override {
        NetBase.reset();
        DeclarerCreationCalendrierOV({});
        for (const char16_t* tag :
             {u"SITE", u"TRAJETSITE", u"CALENDRIER", u"JOURFERIE", u"LIBELLECLASSE", u"LIBELLESALLE"})
            RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    // Goes from ident to record number, then copies the record out. AIdent must be present in the
    // base, as the number found is not checked.
    TypeCalendrier Calendrier(uint32_t AIdent) {
        auto* c = Base->Objet<TXiCalendrier>();
        TypeCalendrier r;
        c->LireArticle(c->NumeroParIdent(AIdent), r);
        return r;
    }
    // InitialiserArticle runs first so that the fields not set here, such as the colour, hold
    // their initial values. The result is a record number, not an ident: it is what journeys store
    // and what GetNomSite expects.
    uint32_t Site(const QString& ANom, bool ADefaut) {
        TypeSite s;
        Base->Objet<TXiSite>()->InitialiserArticle(&s);
        s.Nom = ANom;
        s.EstParDefaut = ADefaut;
        return Base->Objet<TXiSite>()->AjouterArticle(s);
    }
};

}  // namespace

TEST_F(NetTablesSites, CurrentFormsRoundTrip) {
    const uint32_t a = Site(u"Nord"_qs, true);
    const uint32_t b = Site(u"Sud"_qs, false);
    TypeTrajetSite t{0, a, b, 25};
    Base->Objet<TXiTrajetSite>()->AjouterArticle(t);
    TypeCalendrier c;
    c.Libelle = u"Semestres"_qs;
    // The image is a bit mask: 0x0F0 sets bits 4 to 7.
    c.Calendrier[TypeGenreCalendrier::P2] = TypeDomaine::DepuisImage(0x0F0);
    c.LibPeriodes[TypeGenreCalendrier::P2] = u"S2"_qs;
    Base->Objet<TXiCalendrier>()->AjouterArticle(c);
    TypeJourFerie j{0, 46000, 46001};
    Base->Objet<TXiJourFerie>()->AjouterArticle(j);

    Ouvrir({10, 0, 0});
    const QStringList tags{u"SITE"_qs, u"TRAJETSITE"_qs, u"CALENDRIER"_qs, u"JOURFERIE"_qs};
    std::vector<QByteArray> octets;
    // All four tables are written before any is emptied, since a journey can only be written while
    // its two sites are still there.
    for (const QString& tag : tags) octets.push_back(test::EcrireNetTableEssai(Table(tag)));
    // Emptying goes backwards, so journeys leave before the sites they point to. Reading then goes
    // forwards, so the sites are back when the journeys look for them.
    for (qsizetype i = tags.size(); i-- > 0;) Table(tags[i]).Table()->Vider();
    for (qsizetype i = 0; i < tags.size(); ++i)
        EXPECT_TRUE(test::LireNetTableEssai(Table(tags[i]), octets[size_t(i)]).isEmpty())
            << tags[i].toStdString();

    auto* trajets = Base->Objet<TXiTrajetSite>();
    TypeTrajetSite tl;
    trajets->LireArticle(trajets->NumeroParIdent(1), tl);
    // The site is checked by name, through the number stored in the journey, which proves that the
    // link was rebuilt and not just the duration.
    EXPECT_EQ(Base->Objet<TXiSite>()->GetNomSite(tl.NumeroSiteB), u"Sud"_qs);
    EXPECT_EQ(tl.DureeTrajet, 25);
    EXPECT_TRUE(Base->Objet<TXiSite>()->EstSiteParDefaut(tl.NumeroSiteA));
    const TypeCalendrier cl = Calendrier(1);
    EXPECT_EQ(cl.LibPeriodes[TypeGenreCalendrier::P2], u"S2"_qs);
    EXPECT_EQ(cl.Calendrier[TypeGenreCalendrier::P2].Image(), 0x0F0);
    EXPECT_EQ(Base->Objet<TXiJourFerie>()->NombreArticles(), 1);
}

TEST_F(NetTablesSites, BeforeEightZeroSixOnlyASiteNamedPrincipalIsTheDefault) {
    Ouvrir({8, 0, 3});
    // This layout has no default flag, so the reader can only derive it from the name. The name
    // takes bytes 4 to 65, which is 31 units of two bytes for 30 characters, and the colour ends
    // the record at 70.
    const auto site = [](uint32_t AIdent, const QString& ANom) {
        return EncoderDisposition(DispositionSiteAvant8_0_6NetSites,
                                  {{u"Ident"_qs, AIdent}, {u"Nom"_qs, ANom}, {u"Couleur"_qs, 0xFF}});
    };
    EXPECT_TRUE(test::LireNetTableEssai(
                    Table(u"SITE"_qs),
                    test::TableAncienneEssai(2, {site(1, u"Annexe"_qs), site(2, u"Principal"_qs)}, true))
                    .isEmpty());
    auto* sites = Base->Objet<TXiSite>();
    EXPECT_FALSE(sites->EstSiteParDefaut(sites->NumeroParIdent(1)));
    EXPECT_TRUE(sites->EstSiteParDefaut(sites->NumeroParIdent(2)));

    // Below 8.0.0, an ANSI name; the only site is not the default for being alone.
    Base->Objet<TXiSite>()->Vider();
    Ouvrir({7, 0, 0});
    const QByteArray ancien =
        EncoderDisposition(DispositionSiteAvant8(), {{u"Ident"_qs, 3}, {u"Nom"_qs, u"Lycée"_qs}});
    // The first argument follows the highest ident, not the number of records: 3 here for a single
    // site. The last one is false for the streams below 8.0.0 and true for the 8.0.x ones.
    EXPECT_TRUE(
        test::LireNetTableEssai(Table(u"SITE"_qs), test::TableAncienneEssai(3, {ancien}, false)).isEmpty());
    const uint32_t lycee = sites->NumeroParIdent(3);
    EXPECT_EQ(sites->GetNomSite(lycee), u"Lycée"_qs);
    EXPECT_FALSE(sites->EstSiteParDefaut(lycee));
    // So the pass after reading gives the base its default site.
    EXPECT_EQ(sites->GetNomSite(sites->GetSiteParDefaut(0)), u"Principal"_qs);
}

TEST_F(NetTablesSites, OldCalendarsWithoutLabelGiveOneDefaultAndDistinctLabels) {
    Ouvrir({7, 5, 0});
    // The layout numbers its periods from 0, so Calendrier1 and LibPeriode1 land in P2.
    const auto calendrier = [](uint32_t AIdent, const QString& ALibelle) {
        return EncoderDisposition(DispositionCalendrierAvant8(), {{u"Ident"_qs, AIdent},
                                                                  {u"Libelle"_qs, ALibelle},
                                                                  {u"Calendrier1"_qs, 0x06},
                                                                  {u"LibPeriode1"_qs, u"T2"_qs}});
    };
    const QByteArray octets = test::TableAncienneEssai(
        3, {calendrier(1, {}), calendrier(2, u"Stages"_qs), calendrier(3, {})}, false);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"CALENDRIER"_qs), octets).isEmpty());
    // The first calendar without a label takes "Défaut" and the default flag. The next one finds
    // that label taken and gets the suffix 2, which is a rank and not its ident 3. A calendar with
    // its own label keeps it and is not the default.
    struct Attendu {
        uint32_t Ident;
        QString Libelle;
        bool Defaut;
    } attendus[] = {{1, u"Défaut"_qs, true}, {2, u"Stages"_qs, false}, {3, u"Défaut (2)"_qs, false}};
    for (const Attendu& a : attendus) {
        const TypeCalendrier c = Calendrier(a.Ident);
        EXPECT_EQ(c.Libelle, a.Libelle) << a.Ident;
        EXPECT_EQ(c.EstParDefaut, a.Defaut) << a.Ident;
        EXPECT_EQ(c.Calendrier[TypeGenreCalendrier::P2].Image(), 0x06) << a.Ident;
        EXPECT_EQ(c.LibPeriodes[TypeGenreCalendrier::P2], u"T2"_qs) << a.Ident;
    }
}

TEST_F(NetTablesSites, ACalendarBelowEightZeroFiveIsReadWithItsOwnStreamLayout) {
    Ouvrir({8, 0, 4});
    test::TEcrivainFormesAnciennes e;
    e.Cardinal(5).Chaine({});
    // Each period is two cardinals for the mask, then a label. Labels count from 0 and the
    // enumeration from 1: the last turn, i = 4, writes 1 << 5 = 0x20 and "P4", found again under
    // P5.
    for (int i = 0; i < 5; ++i) e.Cardinal(uint32_t(1) << (i + 1)).Cardinal(0).Chaine(u"P%1"_qs.arg(i));
    EXPECT_TRUE(
        test::LireNetTableEssai(Table(u"CALENDRIER"_qs), test::TableAncienneEssai(5, {e.Octets()}, true))
            .isEmpty());
    const TypeCalendrier c = Calendrier(5);
    EXPECT_EQ(c.Libelle, u"Défaut"_qs);
    EXPECT_TRUE(c.EstParDefaut);
    EXPECT_EQ(c.Calendrier[TypeGenreCalendrier::P5].Image(), 0x20);
    EXPECT_EQ(c.LibPeriodes[TypeGenreCalendrier::P5], u"P4"_qs);

    // Cut in the middle of a period: an error, and no calendar made of what was read.
    Base->Objet<TXiCalendrier>()->Vider();
    const QByteArray tronque = test::TableAncienneEssai(5, {e.Octets().left(30)}, true);
    EXPECT_FALSE(test::LireNetTableEssai(Table(u"CALENDRIER"_qs), tronque).isEmpty());
    // The table was emptied just before, so any record counted here would come from the truncated
    // stream.
    EXPECT_EQ(Base->Objet<TXiCalendrier>()->NombreArticles(), 0);
}

TEST_F(NetTablesSites, ANewBaseGetsItsDefaultSiteAndTravelTimesInModeZeroOnly) {
    Ouvrir({10, 0, 0});
    auto* sites = Base->Objet<TXiSite>();
    // With true no site is created; with false the default site appears.
    Base->CreerArticlesInitiaux(sites->ClasseTable(), true);
    EXPECT_EQ(sites->NombreArticles(), 0);
    Base->CreerArticlesInitiaux(sites->ClasseTable(), false);
    const uint32_t a = sites->GetSiteParDefaut(0);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(sites->GetNomSite(a), u"Principal"_qs);
    EXPECT_EQ(sites->GetCouleurSite(a), clBtnFace);

    const uint32_t b = Site(u"B"_qs, false);
    const uint32_t c = Site(u"C"_qs, false);
    auto* trajets = Base->Objet<TXiTrajetSite>();
    // A journey entered beforehand, to show that the creation of travel times keeps an existing
    // duration.
    TypeTrajetSite ba{0, b, a, 12};
    trajets->AjouterArticle(ba);
    Base->CreerArticlesInitiaux(trajets->ClasseTable(), false);
    // Only the pairs joining the default site to another are completed, in both directions: 2
    // other sites x 2 = 4. The journey from b to a is among them and is not duplicated.
    EXPECT_EQ(trajets->NombreArticles(), 4);
    for (auto [x, y, duree] : {std::tuple{a, b, 0}, {b, a, 12}, {a, c, 0}, {c, a, 0}}) {
        const uint32_t n = trajets->ChercherTrajet(x, y);
        ASSERT_NE(n, 0u);
        TypeTrajetSite t;
        trajets->LireArticle(n, t);
        EXPECT_EQ(t.DureeTrajet, duree);
    }
    // Neither b nor c is the default site, so nothing links them and the search returns 0.
    EXPECT_EQ(trajets->ChercherTrajet(b, c), 0u);
}

TEST_F(NetTablesSites, TheDefaultCalendarComesFromTheServiceInEitherModeAndIsSkippedWithout) {
    Ouvrir({10, 0, 0});
    auto* calendriers = Base->Objet<TXiCalendrier>();
    QStringList journal;
    TraceurParDefaut()->SetOnTraceChangeEvent(
        [&journal](TCustomTraceur*, const QString& s) { journal << s; });
    Base->CreerArticlesInitiaux(calendriers->ClasseTable(), false);
    // The handler refers to the local journal, so it is removed as soon as the traced call is
    // over.
    TraceurParDefaut()->SetOnTraceChangeEvent({});
    EXPECT_EQ(calendriers->NombreArticles(), 0);
    EXPECT_EQ(journal.filter(u"service des calendriers"_qs).size(), 1);

    QStringList appels;
    // The service creates the record itself and returns its number. It stays declared until
    // TearDown.
    DeclarerCreationCalendrierOV(
        [&appels](TBaseXiOV& ABase, const QString& ALibelle, uint32_t AModele, bool ADefaut) {
            appels << u"%1 %2 %3"_qs.arg(ALibelle).arg(AModele).arg(ADefaut);
            TypeCalendrier c;
            c.Libelle = ALibelle;
            c.EstParDefaut = ADefaut;
            return ABase.Objet<TXiCalendrier>()->AjouterArticle(c);
        });
    Base->CreerArticlesInitiaux(calendriers->ClasseTable(), true);
    Base->CreerArticlesInitiaux(calendriers->ClasseTable(), false);
    // One call for two requests: the first, in mode true, creates the calendar, and the second
    // finds a default already there. The text reads label, model 0, and the default flag printed
    // as 1.
    EXPECT_EQ(appels, QStringList{u"Défaut 0 1"_qs});
    EXPECT_NE(calendriers->GetCalendrierParDefaut(), 0u);
}

TEST_F(NetTablesSites, TheCalendarTableHasTenPeriodColumnsBetweenLabelAndDefault) {
    Ouvrir({10, 0, 0});
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"CALENDRIER"_qs).DeclarerStructureSQL({}, t));
    QStringList colonnes;
    for (int32_t i = 0; i < t.NombreChamps(); ++i) colonnes << t.GetChampDepuisIndex(i)->Nom();
    EXPECT_EQ(colonnes.join(u' '),
              u"IDENT LIBELLE LIBPERIODES0 CALENDRIER0 LIBPERIODES1 CALENDRIER1 LIBPERIODES2 CALENDRIER2 "
              "LIBPERIODES3 CALENDRIER3 LIBPERIODES4 CALENDRIER4 PARDEFAUT IDENTPROPRIO"_qs);
    // A period's label has no bound in the base: its column holds any length.
    EXPECT_EQ(t.GetChampDepuisNom(u"LIBPERIODES3")->GetDeclaration(), u"TEXT"_qs);

    // The dictionary refers to the fields of t, so the values written by RemplirLigneSQL are read
    // back from t itself.
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(t);
    TypeNetCalendrier n;
    n.Ident = 3;
    n.LibPeriodes[TypeGenreCalendrier::P1] = u"T1"_qs;
    n.EstParDefaut = true;
    Table(u"CALENDRIER"_qs).RemplirLigneSQL(champs, &n);
    EXPECT_EQ(t.GetChampDepuisNom(u"LIBPERIODES0")->GetValeur(), u"'T1'"_qs);
    // The owner was not set in n, and its column receives NULL rather than 0.
    EXPECT_EQ(t.GetChampDepuisNom(u"IDENTPROPRIO")->GetValeur(), u"NULL"_qs);
}

TEST_F(NetTablesSites, ALabelNamesItsResourceAndAMissingOneIsReported) {
    Ouvrir({7, 0, 0});
    // With one byte per character, 73 characters take 74 bytes from offset 8, hence the size of
    // 82.
    const TDispositionForme forme{u"TypeNetLibelleClasseAvant8_0_0",
                                  82,
                                  {{u"Ident", TypeChampDisposition::cdCardinal, 0},
                                   {u"IdentClasse", TypeChampDisposition::cdCardinal, 4},
                                   {u"NomComplet", TypeChampDisposition::cdChaineCourteAnsi, 8, 73}}};
    const QByteArray octets = test::TableAncienneEssai(
        1,
        {EncoderDisposition(
            forme, {{u"Ident"_qs, 1}, {u"IdentClasse"_qs, 40}, {u"NomComplet"_qs, u"Terminale"_qs}})},
        false);
    const QStringList erreurs = test::LireNetTableEssai(Table(u"LIBELLECLASSE"_qs), octets);
    // No class 40 exists in the base, so the read must name that ident, and only once.
    EXPECT_EQ(erreurs.filter(u"IDENT = 40"_qs).size(), 1) << erreurs.join(u'\n').toStdString();

    Ouvrir({10, 0, 0});
    // The foreign key needs the structure of the table it targets, so a minimal one with just
    // IDENT is supplied under the class name TXiRessource.
    TStructureTable ressources(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ressources.AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs);
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"LIBELLESALLE"_qs).DeclarerStructureSQL({{u"TXiRessource"_qs, &ressources}}, t));
    EXPECT_EQ(t.GetChampDepuisIndex(1)->Nom(), u"IDENTSALLE"_qs);
    EXPECT_EQ(t.GetContrainteFK(0)->Nom(), u"FK_LIBELLESALLERESSOURCE"_qs);
    EXPECT_EQ(t.GetIndex(0)->Nom(), u"IX_ORV_LIBELLESALLE"_qs);
}

// Each derived row as the hand-written forms filled it: the short-string name as text,
// the colour as its integer, the dates as date-times.
TEST_F(NetTablesSites, TheRowsOfSitesJourneysAndHolidaysFillEveryColumn) {
    Ouvrir({10, 0, 0});
    const TypeNetSite site{{7, TypeChaineCourte30(u"Nord"_qs), 0x123456}, true};
    const TypeNetTrajetSite trajet{3, 4, 5, -6};
    // Dates count days, with the time as a fraction: 46000.5 is noon on day 46000, and .25 is six
    // in the morning.
    const TypeNetJourFerie jour{2, 46000.5, 46002.25};
    const struct {
        const char16_t* Tag;
        // The type is lost here, so each address must be that of the structure belonging to the
        // tag beside it.
        const void* Net;
        QStringList Valeurs;
    } cas[] = {
        {u"SITE", &site, {u"7"_qs, u"'Nord'"_qs, u"1193046"_qs, u"'oui'"_qs}},
        {u"TRAJETSITE", &trajet, {u"3"_qs, u"4"_qs, u"5"_qs, u"-6"_qs}},
        {u"JOURFERIE", &jour, {u"2"_qs, u"'2025-12-09 12:00:00'"_qs, u"'2025-12-11 06:00:00'"_qs}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ValeursLigneSQL(QString::fromUtf16(c.Tag), c.Net), c.Valeurs)
            << QString::fromUtf16(c.Tag).toStdString();
}
