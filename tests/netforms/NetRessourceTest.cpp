/*
 * Tests how a base's resource rows travel to and from the versioned records of the net tables. The
 * usual path puts rows in a TBaseXiOV, has Ouvrir build a TNetBaseOV at a chosen version, writes
 * or reads bytes through its RESSOURCE table and looks the rows up by ident. Records name other
 * rows by ident, the base by number, so references are resolved both ways and can fail. Declared
 * forms, the old time grid and the default tracer outlive a test and must be put back. The last
 * test compares two ways of reading four other planning tables.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>
#include <set>

#include "foundation/runtime/Traces.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cursus.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/FormesNetPlanning.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetRessource.h"
#include "netforms/NetTablesDocuments.h"
#include "netforms/NetTablesEleves.h"
#include "netforms/NetTablesMatieres.h"
#include "netforms/NetTablesPersonnes.h"
#include "support/ContexteAppelEssai.h"
#include "support/FormesAnciennesNet.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// Gives a test a new base holding two sites, two calendars, one civility and two statuses. The
// members named after these rows keep row numbers; a wire record wants idents, which IdentDe
// supplies.
class NetRessource : public ::testing::Test {
protected:
    // The resource form must be declared before Ouvrir asks for its table by name; TearDown
    // withdraws it again.
    void SetUp() override {
        DeclarerFormeNetRessource();
        Base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
        Appel.emplace(Base.get(), AppelantServeur());
        TypeSite s;
        Xi<TXiSite>().InitialiserArticle(&s);
        s.Nom = u"Nord"_qs;
        // Nord is the first row and not the default, so a fallback that took the first site would
        // yield SiteAutre and fail the checks against SiteDefaut. The calendars are the other way
        // round: there the default is the first row.
        SiteAutre = Xi<TXiSite>().AjouterArticle(s);
        s.Nom = u"Principal"_qs;
        s.EstParDefaut = true;
        SiteDefaut = Xi<TXiSite>().AjouterArticle(s);
        TypeCalendrier c;
        c.Libelle = u"Annuel"_qs;
        c.EstParDefaut = true;
        CalendrierDefaut = Xi<TXiCalendrier>().AjouterArticle(c);
        c.Libelle = u"Semestres"_qs;
        c.EstParDefaut = false;
        CalendrierAutre = Xi<TXiCalendrier>().AjouterArticle(c);
        TypeCivilite civ{0, u"Mme"_qs};
        Civilite = Xi<TXiCivilite>().AjouterArticle(civ);
        // Coefficients (Q - T1 - T2 - T3) / T1 x 10000: 6000 and 4900, the second the standard.
        StatutLoin = Statut(u"Loin"_qs, 160000, 100000);
        StatutStandard = Statut(u"Standard"_qs, 143500, 84000);
    }
    // The net base goes first, while the form and the base it was built on still exist. The old
    // time grid is reached through a function and not owned by the fixture, so the value one test
    // assigns would scale the maxima read by the next if it were not reset.
    void TearDown() override {
        NetBase.reset();
        AncienneGrilleHoraire() = TGrilleHoraire();
        RetirerFormeNetTableOV(u"RESSOURCE"_qs);
    }
    uint32_t Statut(const QString& ANom, int32_t AQuotite, int32_t AT1) {
        TypeStatutProfesseur s;
        s.Nom = ANom;
        s.Quotite = AQuotite;
        s.T1 = AT1;
        s.T3 = 18450;
        return Xi<TXiStatutProfesseur>().AjouterArticle(s);
    }
    // The reference points into Base and is good for as long as Base lives.
    template <class X>
    X& Xi() {
        return *Base->Objet<X>();
    }
    // Builds a net base at AVersion over Base and returns its resource table; the version decides
    // which record form the table reads. The table belongs to NetBase, so a new call leaves
    // references from an earlier one dangling. A table of another class makes the cast throw
    // std::bad_cast.
    TNetXiOV& Ouvrir(TypeVersion AVersion, TypeOptionsNetBase AOptions = 0) {
        // Destroying the old net base first keeps two of them from standing over the same Base
        // while the new one is built.
        NetBase.reset();
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), AOptions,
            Base.get());
        NetBase->SetVersion(AVersion, true);
        return dynamic_cast<TNetXiOV&>(*NetBase->GetNetTableParNom(u"RESSOURCE"_qs));
    }
    // The row first receives the initial values of its genre, then ARemplir overrides what the
    // test cares about. The result is a row number; Lue expects an ident instead.
    uint32_t Ajouter(TypeGenreRessource AGenre, const std::function<void(TypeRessource&)>& ARemplir) {
        TypeRessource r;
        Xi<TXiRessource>().InitialiserArticleDeGenre(r, AGenre);
        ARemplir(r);
        return Xi<TXiRessource>().AjouterArticle(r);
    }
    // Reads by ident, the key that the bytes carry, so a row can be found again after the table
    // was emptied and read back.
    TypeRessource Lue(uint32_t AIdent) {
        TypeRessource r;
        Xi<TXiRessource>().LireArticle(Xi<TXiRessource>().NumeroParIdent(AIdent), r);
        return r;
    }
    // The inverse of the lookup in Lue: from a row number to the ident that a wire record must
    // hold.
    uint32_t IdentDe(auto& ATable, uint32_t ANumero) { return ATable.IdentParNumero(ANumero); }

    // Declared first and so destroyed last: Appel and NetBase were both given a bare pointer to
    // it.
    std::unique_ptr<TBaseXiOV> Base;
    std::optional<test::TAppelEssai> Appel;  // the server's own work, until a call names another
    std::unique_ptr<TNetBaseOV> NetBase;
    uint32_t SiteDefaut = 0, SiteAutre = 0, CalendrierDefaut = 0, CalendrierAutre = 0, Civilite = 0;
    uint32_t StatutLoin = 0, StatutStandard = 0;
};

}  // namespace

// Pins the declared sizes of the four forms, so that one growing or shrinking shows here before
// any bytes are compared. From the current form back, the steps are 4, 1 and 4 bytes.
TEST_F(NetRessource, RecordsHaveTheSizesOfTheirForms) {
    EXPECT_EQ(TailleDeclareeNet<TypeNetRessource>(), 210);
    EXPECT_EQ(TailleDeclareeNet<TypeNetRessourceAvant_10_0_0>(), 206);
    EXPECT_EQ(TailleDeclareeNet<TypeNetRessourceAvant_9_0_0>(), 205);
    EXPECT_EQ(TailleDeclareeNet<TypeNetRessourceAvant_8_0_5>(), 201);
}

// Each genre keeps its own fields through the wire and drops those of the others.
TEST_F(NetRessource, EachGenreRoundTripsItsOwnFieldsOnly) {
    // The five resources added here get the idents 1 to 5 in this order, which the Lue calls below
    // rely on.
    Ajouter(TypeGenreRessource::Professeur, [&](TypeRessource& r) {
        r.Nom = u"DUPONT"_qs;
        r.Prenom = u"Anne"_qs;
        r.IdentifiantConnexion = u"ADUPONT"_qs;
        r.MotDePasse = u"s3cret"_qs;
        r.NumeroCivilite = Civilite;
        r.NumeroStatut = StatutLoin;
        r.QuotiteT2 = 1200;
        r.ModeCalculHS = TypeModeCalculHS::CalculReel;
        r.Adresse.Adresse1 = u"1 rue Haute"_qs;
        r.Telephone.Portable = {u"+33"_qs, u"612345678"_qs};
        r.InfoNaissance.Date = 30000;
        r.AvecReceptionEMAIL = true;
        r.NumeroSite = SiteAutre;  // not a teacher's field
    });
    Ajouter(TypeGenreRessource::Classe, [&](TypeRessource& r) {
        r.Nom = u"6A"_qs;
        r.Prenom = u"x"_qs;  // dropped on writing
        // Dropped for a class but kept for the TD below, so the same field has to come back false
        // from row 2 and true from row 3.
        r.HorsEnseignement = true;
        r.NumeroCalendrier = CalendrierAutre;
        r.Couleur = 0x123456;
        r.LiensSelonEleves = true;
        r.MotDePasse = u"jamais"_qs;
    });
    Ajouter(TypeGenreRessource::TD, [&](TypeRessource& r) {
        r.Nom = u"TD1"_qs;
        r.HorsEnseignement = true;
    });
    Ajouter(TypeGenreRessource::Salle, [&](TypeRessource& r) {
        r.Nom = u"B12"_qs;
        r.NombreSalles = 3;
        r.NumeroSite = SiteAutre;
        r.Protection = TypeProtectionAcces::AccesProtege;
        r.AccessibleALAReservation = true;
    });
    // With no site given, this room must come back on the default one.
    Ajouter(TypeGenreRessource::Salle, [&](TypeRessource& r) { r.Nom = u"Sans site"_qs; });

    TNetXiOV& net = Ouvrir({10, 0, 0});
    // The table is written, emptied and read back through the same net table, so the rows checked
    // below can come from the bytes alone. An empty list from the read means that it reported
    // nothing.
    const QByteArray octets = test::EcrireNetTableEssai(net);
    Xi<TXiRessource>().Vider();
    ASSERT_EQ(test::LireNetTableEssai(net, octets), QStringList());

    const TypeRessource p = Lue(1);
    EXPECT_EQ(p.Genre, TypeGenreRessource::Professeur);
    EXPECT_EQ(p.Prenom, u"Anne"_qs);
    EXPECT_EQ(p.IdentifiantConnexion, u"ADUPONT"_qs);
    EXPECT_EQ(p.MotDePasse, u"s3cret"_qs);
    EXPECT_EQ(p.NumeroCivilite, Civilite);
    EXPECT_EQ(p.NumeroStatut, StatutLoin);
    EXPECT_EQ(p.QuotiteT2, 1200);
    EXPECT_EQ(p.ModeCalculHS, TypeModeCalculHS::CalculReel);
    EXPECT_EQ(p.Adresse.Adresse1, u"1 rue Haute"_qs);
    // A leading plus does not survive the trip: "+33" went in and "33" comes back, while the
    // number itself is unchanged.
    EXPECT_EQ(p.Telephone.Portable.Indicatif, u"33"_qs);
    EXPECT_EQ(p.Telephone.Portable.Numero, u"612345678"_qs);
    EXPECT_EQ(p.InfoNaissance.Date, 30000);
    EXPECT_TRUE(p.AvecReceptionEMAIL);

    const TypeRessource c = Lue(2);
    // The first name "x" and the password were set on the class before writing; neither may reach
    // the row read back.
    EXPECT_EQ(c.Prenom, QString());
    EXPECT_FALSE(c.HorsEnseignement);
    EXPECT_EQ(c.NumeroCalendrier, CalendrierAutre);
    EXPECT_EQ(c.Couleur, TColor(0x123456));
    EXPECT_TRUE(c.LiensSelonEleves);
    EXPECT_EQ(c.MotDePasse, QString());
    EXPECT_TRUE(Lue(3).HorsEnseignement);

    const TypeRessource s = Lue(4);
    EXPECT_EQ(s.NombreSalles, 3);
    EXPECT_EQ(s.NumeroSite, SiteAutre);
    EXPECT_EQ(s.Protection, TypeProtectionAcces::AccesProtege);
    EXPECT_TRUE(s.AccessibleALAReservation);
    EXPECT_EQ(Lue(5).NumeroSite, SiteDefaut);
}

// The bytes of the current form, field by field, as an independent writer lays them out.
TEST_F(NetRessource, TheCurrentFormIsWrittenInTheOrderOfItsRecord) {
    Ajouter(TypeGenreRessource::Professeur, [&](TypeRessource& r) {
        r.Nom = u"MARTIN"_qs;
        r.Code = u"MA"_qs;
        r.NumeroCivilite = Civilite;
        r.QuotiteService = 7;
        r.JoursParSemaineMaximum = 4;
        r.Telephone.Fixe = u"0102"_qs;
        // The value has bits 1, 2 and 32 set, so a domain cut to 32 bits would come out as 6 and
        // the bytes would differ.
        r.DomaineModifie = TypeDomaine::DepuisImage(0x1'0000'0006);
        // The expected record below does not set these two fields, so the article is brought to
        // the values that the record starts with: false and 0.
        r.EstPublie = false;
        r.NombreMoisDeTravail = 0;
    });
    TNetXiOV& net = Ouvrir({10, 0, 0});
    TypeNetRessource n;
    n.Ident = 1;
    n.Nom = u"MARTIN"_qs;
    n.Code = u"MA"_qs;
    // The article holds the civility's row number; the record holds its ident.
    n.IdentCivilite = IdentDe(Xi<TXiCivilite>(), Civilite);
    n.QuotiteService = 7;
    n.JoursParSemaineMaximum = 4;
    n.Telephone.Fixe = u"0102"_qs;
    n.DomaineModifie = TypeDomaine::DepuisImage(0x1'0000'0006);
    const QByteArray octets = test::EcrireNetTableEssai(net);
    // The table's stream has more in front of its rows, so the comparison is with its end, where
    // the single row lies.
    EXPECT_TRUE(octets.endsWith(test::EncoderRessourceAncienne(n))) << octets.toHex().toStdString();
}

// The table's own container is read straight into the typed record; any other (a
// command's, applied later) through the native form. Interleaved, both convert alike.
TEST_F(NetRessource, ARecordConvertsAlikeFromTheTablesContainerOrAnother) {
    TNetXiOV& net = Ouvrir({10, 0, 0});
    TypeNetRessource prof;
    prof.Ident = 11;
    prof.Nom = u"DURAND"_qs;
    prof.Prenom = u"Zoé"_qs;
    prof.Adresse.Adresse1 = u"3 rue Basse"_qs;
    prof.Telephone.Portable.Numero = u"0611"_qs;
    prof.IdentCivilite = IdentDe(Xi<TXiCivilite>(), Civilite);
    TypeNetRessource salle;
    salle.Ident = 12;
    salle.Nom = u"B12"_qs;
    salle.Genre = uint32_t(TypeGenreRessource::Salle);
    salle.IdentSite = IdentDe(Xi<TXiSite>(), SiteAutre);
    // This container belongs to the net table. The second one is created here, and has to be
    // handed back with LibererConteneurArticle before its unique_ptr destroys it.
    TConteneurParametre* propre = net.ConteneurArticle();
    std::unique_ptr<TConteneurParametre> autre =
        net.CreerConteneurArticle(net.GestionnaireConteneurs(), u"Autre"_qs);
    // Encodes a record by the test's own writer and has the table read it into the given
    // container. Nothing may be left in the stream: a field skipped or read too short would leave
    // bytes behind.
    auto lire = [&](const TypeNetRessource& n, TConteneurParametre* c) {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.GetStream()->Memoire()->Charger(test::EncoderRessourceAncienne(n));
        net.LireArticleFlux(&f, c);
        EXPECT_EQ(f.GetStream()->Reste(), 0);
    };
    // Converts into a new article on each call, so no field can carry over from an earlier
    // conversion; the error must stay null.
    auto convertir = [&](TConteneurParametre* c) {
        TypeRessource r;
        Ref<IResultat> e;
        net.ConvertirNetVersArticle(c, &r, e, false);
        EXPECT_FALSE(e);
        return r;
    };
    // Compares the fields that the two records fill or that tell them apart, with genre and
    // references included, rather than whole articles.
    auto egales = [](const TypeRessource& a, const TypeRessource& b) {
        EXPECT_EQ(a.Ident, b.Ident);
        EXPECT_EQ(a.Genre, b.Genre);
        EXPECT_EQ(a.Nom, b.Nom);
        EXPECT_EQ(a.Prenom, b.Prenom);
        EXPECT_EQ(a.Adresse.Adresse1, b.Adresse.Adresse1);
        EXPECT_EQ(a.Telephone.Portable.Numero, b.Telephone.Portable.Numero);
        EXPECT_EQ(a.NumeroCivilite, b.NumeroCivilite);
        EXPECT_EQ(a.NumeroSite, b.NumeroSite);
    };

    // Both containers are filled before either is converted, and they are converted in the
    // opposite order. If reading the room disturbed the teacher held by the table's container, p
    // would show it.
    lire(prof, propre);
    lire(salle, autre.get());
    const TypeRessource s = convertir(autre.get());
    const TypeRessource p = convertir(propre);
    EXPECT_EQ(s.Nom, u"B12"_qs);
    EXPECT_EQ(s.NumeroSite, SiteAutre);
    EXPECT_EQ(p.Prenom, u"Zoé"_qs);
    EXPECT_EQ(p.Adresse.Adresse1, u"3 rue Basse"_qs);
    EXPECT_EQ(p.NumeroCivilite, Civilite);
    // The records now change places: the teacher goes through the other container and the room
    // through the table's own, and each must equal the article obtained by the other way.
    lire(prof, autre.get());
    egales(convertir(autre.get()), p);
    lire(salle, propre);
    egales(convertir(propre), s);

    // Written into, the table's container converts what was written.
    Ref<IResultat> e;
    // The table's container still holds the room that was read straight into it. After this write
    // the conversion must give the teacher, and not the record left from that read.
    net.ConvertirArticleVersNet(&p, propre, e, 0, false);
    egales(convertir(propre), p);
    net.LibererConteneurArticle(autre.get());
}

// Resolutions with a default never report; those without report and give 0.
TEST_F(NetRessource, ReferencesFallBackToTheirDefaultsOrReport) {
    // Net spoils or completes one wire record, and Verifier checks the article that the read makes
    // of it. The genres used are 0 for a teacher, 1 for a group, 2 for another non-teacher and 5
    // for a room.
    struct Cas {
        const char* Nom;
        std::function<void(TypeNetRessource&)> Net;
        std::function<void(const TypeRessource&)> Verifier;
    } cas[] = {
        {"room with an unknown site gets the default site",
         [](TypeNetRessource& n) { n.Genre = 5, n.IdentSite = 999; },
         [&](const TypeRessource& r) { EXPECT_EQ(r.NumeroSite, SiteDefaut); }},
        {"group with calendar 0 gets the default calendar",
         [](TypeNetRessource& n) { n.Genre = 1, n.IdentCalendrier = 0; },
         [&](const TypeRessource& r) { EXPECT_EQ(r.NumeroCalendrier, CalendrierDefaut); }},
        {"teacher with civility 0 reads 0, status 0 stays 0", [](TypeNetRessource& n) { n.Genre = 0; },
         [&](const TypeRessource& r) {
             // A status ident of 0 means no status and stays 0, whereas 999, in the next case,
             // names a missing row and falls back to the standard status. The two must not be
             // merged.
             EXPECT_EQ(r.NumeroCivilite, 0u);
             EXPECT_EQ(r.NumeroStatut, 0u);
         }},
        {"teacher with an unknown status gets the standard one",
         [](TypeNetRessource& n) { n.Genre = 0, n.IdentStatut = 999; },
         [&](const TypeRessource& r) { EXPECT_EQ(r.NumeroStatut, StatutStandard); }},
        {"\"0033\" keeps its zeros, a non-teacher's first name is kept",
         [](TypeNetRessource& n) { n.Genre = 0, n.Telephone.Portable.Indicatif = u"0033"_qs; },
         [&](const TypeRessource& r) { EXPECT_EQ(r.Telephone.Portable.Indicatif, u"0033"_qs); }},
        {"a non-teacher's first name written by another writer is read",
         [](TypeNetRessource& n) { n.Genre = 2, n.Prenom = u"Paul"_qs; },
         [&](const TypeRessource& r) { EXPECT_EQ(r.Prenom, u"Paul"_qs); }},
    };
    TNetXiOV& net = Ouvrir({10, 0, 0});
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The cases share ident 7, so the row of the previous case has to go before the next is
        // read.
        Xi<TXiRessource>().Vider();
        TypeNetRessource n;
        n.Ident = 7;
        n.Nom = u"X"_qs;
        c.Net(n);
        // The row is wrapped as a whole table, with the highest ident among its rows as first
        // argument. The read has to stay silent for each case, since these are fallbacks and not
        // errors.
        ASSERT_EQ(test::LireNetTableEssai(
                      net, test::TableAncienneEssai(7, {test::EncoderRessourceAncienne(n)}, true)),
                  QStringList());
        c.Verifier(Lue(7));
    }

    // The places of a teacher's address fall back to 0 without a word.
    Xi<TXiRessource>().Vider();
    TypeNetRessource n;
    n.Ident = 8;
    n.Genre = 0;
    n.Adresse.IdentLieu = 4242;  // a place that does not exist: default 0, no error
    ASSERT_EQ(
        test::LireNetTableEssai(net, test::TableAncienneEssai(8, {test::EncoderRessourceAncienne(n)}, true)),
        QStringList());
    // The record's IdentLieu arrives in the article as Ville, a row number, and 0 there means no
    // place.
    EXPECT_EQ(Lue(8).Adresse.Ville, 0u);
}

// The teacher named SANS, without a first name or a civility, as the conversion report names him.
const QString cSansCivilite =
    u"Enseignant sans civilité : SANS. Il est enregistré sans civilité ; choisissez-en une dans sa fiche "
    u"pour "
    u"que ce message ne revienne plus."_qs;

// The error comes back through the reference parameter, not as an exception, and the record is
// completed all the same. A caller must therefore test the error; a filled record does not prove a
// clean conversion.
TEST_F(NetRessource, ATeacherWithoutCivilityIsWrittenWithAnError) {
    const uint32_t numero =
        Ajouter(TypeGenreRessource::Professeur, [](TypeRessource& r) { r.Nom = u"SANS"_qs; });
    TNetXiOV& net = Ouvrir({10, 0, 0});
    TypeRessource a;
    Xi<TXiRessource>().LireArticle(numero, a);
    Ref<IResultat> erreur;
    TypeNetRessource n;
    // The cast reaches the typed conversion, which fills a TypeNetRessource directly without going
    // through a container.
    static_cast<TNetXiOVType<TypeRessource, TypeNetRessource>&>(net).ConvertirArticleEnNet(a, n, erreur,
                                                                                           numero, false);
    EXPECT_TRUE(erreur);
    EXPECT_EQ(n.IdentCivilite, 0u);
}

// A change recorded for that teacher exports him as he stands: the reported error does not
// refuse it, and goes to the gathering when one is open.
TEST_F(NetRessource, ATeacherWithoutCivilityIsExportedForAChangeWithTheErrorGathered) {
    // The direct conversion gives the expected record; the export through a container must then
    // produce the same bytes, first without a gathering and then with one open.
    const uint32_t numero =
        Ajouter(TypeGenreRessource::Professeur, [](TypeRessource& r) { r.Nom = u"SANS"_qs; });
    const TypeRessource& a = *Xi<TXiRessource>().GetPointeurArticleExistant(numero);
    TNetXiOV& net = Ouvrir({10, 0, 0});
    Ref<IResultat> erreur;
    TypeNetRessource attendu;
    static_cast<TNetXiOVType<TypeRessource, TypeNetRessource>&>(net).ConvertirArticleEnNet(a, attendu, erreur,
                                                                                           numero, false);
    // Checks the model before it is used: were the conversion to stop at the error, an empty
    // record would be compared with another empty one.
    ASSERT_EQ(attendu.Nom, u"SANS"_qs);
    ASSERT_EQ(attendu.IdentCivilite, 0u);
    TGestionnaireConteneurs gestionnaire;
    std::unique_ptr<TConteneurParametre> conteneur = net.CreerConteneurArticle(gestionnaire, u"c"_qs);
    for (const bool avecRecueil : {false, true}) {
        SCOPED_TRACE(avecRecueil);
        // The gathering is open for as long as this object lives, so here it covers one pass of
        // the loop and closes at its end.
        std::optional<TRecueilErreursConversionEcriture> recueil;
        if (avecRecueil) recueil.emplace();
        uint32_t ident = 0;
        // The export must not throw for a reported reference, with or without a gathering, and
        // gives the article's ident through its second argument.
        ASSERT_NO_THROW(net.ExporterArticle(numero, ident, conteneur.get()));
        EXPECT_EQ(ident, a.Ident);
        TBinaryFormatter f(TEncoding::UTF8(), true);
        net.EcrireArticleFlux(&f, conteneur.get());
        EXPECT_EQ(f.GetStream()->Memoire()->Donnees(), test::EncoderRessourceAncienne(attendu));
        // In the pass without a gathering there is no list to inspect; the bytes compared above
        // are the whole check.
        if (!recueil) continue;
        ASSERT_TRUE(recueil->Erreurs());
        QStringList signales;
        for (const Ref<IResultat>& r : recueil->Erreurs()->GetTousLesResultats()) signales << r->GetMessage();
        // The messages run from the outermost context to the cause: the table, the teacher
        // concerned, the row conversion, then the missing reference.
        EXPECT_EQ(signales, QStringList({u"Erreur écriture données de la table RESSOURCE"_qs, cSansCivilite,
                                         u"Erreur conversion sérialisation TXiRessource"_qs,
                                         u"Article inexistant TXiCivilite - Numero = 0"_qs}));
    }
    net.LibererConteneurArticle(conteneur.get());
}

// Each reference the current form cannot resolve on writing is reported as a conversion
// error and written as 0, the rest of the record as it stands: the table's write does not
// fail for it while a whole write gathers such errors.
TEST_F(NetRessource, UnresolvedReferencesAreWrittenAsZeroAndGatheredWithoutFailingTheWrite) {
    // The expected records need idents; they are looked up once here, since the loop empties the
    // resources but not the civilities or the calendars.
    const uint32_t identCivilite = IdentDe(Xi<TXiCivilite>(), Civilite);
    const uint32_t identCalendrier = IdentDe(Xi<TXiCalendrier>(), CalendrierAutre);
    // Article breaks one reference in a valid row, and Net gives the fields that the written
    // record still holds. The broken reference is not set by Net, so the expected record keeps 0
    // for it.
    struct Cas {
        const char* Detail;  // the reported reference
        // Filled for the missing civility alone. With an empty value the report goes straight from
        // the table's message to the conversion's.
        QString Rangee;      // the row it is reported under, when named
        TypeGenreRessource Genre;
        std::function<void(TypeRessource&)> Article;
        std::function<void(TypeNetRessource&)> Net;  // what is written besides the common fields
    } cas[] = {
        {"Article inexistant TXiCivilite - Numero = 0", cSansCivilite, TypeGenreRessource::Professeur,
         [](TypeRessource& r) { r.NumeroCivilite = 0; }, [](TypeNetRessource&) {}},
        {"Article inexistant TXiStatutProfesseur - Numero = 999",
         {},
         TypeGenreRessource::Professeur,
         [&](TypeRessource& r) { r.NumeroCivilite = Civilite, r.NumeroStatut = 999; },
         [&](TypeNetRessource& n) { n.IdentCivilite = identCivilite; }},
        {"Article inexistant TXiCopieUtilisateur - Numero = 999",
         {},
         TypeGenreRessource::Professeur,
         [&](TypeRessource& r) { r.NumeroCivilite = Civilite, r.Proprietaire = 999; },
         [&](TypeNetRessource& n) { n.IdentCivilite = identCivilite; }},
        {"Article inexistant TXiCoutHoraire - Numero = 999",
         {},
         TypeGenreRessource::Professeur,
         [&](TypeRessource& r) { r.NumeroCivilite = Civilite, r.CoutHoraireDefaut = 999; },
         [&](TypeNetRessource& n) { n.IdentCivilite = identCivilite; }},
        {"Article inexistant TXiCalendrier - Numero = 999",
         {},
         TypeGenreRessource::Classe,
         [](TypeRessource& r) { r.NumeroCalendrier = 999, r.LiensSelonEleves = true; },
         [](TypeNetRessource& n) { n.LiensSelonEleves = true; }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Detail);
        Xi<TXiRessource>().Vider();
        // The row is added in a valid state first and broken afterwards. EstPublie and
        // NombreMoisDeTravail take the values that the expected record starts with, as that record
        // does not set them.
        const uint32_t numero = Ajouter(c.Genre, [&](TypeRessource& r) {
            r.Nom = u"SANS"_qs;
            r.Code = u"SA"_qs;
            r.EstPublie = false;
            r.NombreMoisDeTravail = 0;
        });
        // A number that is no row gets past the table only unchecked.
        TypeRessource a = *Xi<TXiRessource>().GetPointeurArticleExistant(numero);
        c.Article(a);
        // ModifierArticle's usual checks would stand in the way of a reference such as 999, hence
        // the unchecked variant; the assertion makes sure that the broken row is really stored.
        ASSERT_TRUE(Xi<TXiRessource>().ModifierArticleSansControle(numero, a));
        // A second resource, fully resolved, written after the first as it stands.
        const uint32_t suivant = Ajouter(TypeGenreRessource::Classe, [&](TypeRessource& r) {
            r.Nom = u"K"_qs;
            r.EstPublie = false;
            r.NumeroCalendrier = CalendrierAutre;
        });
        // A reference into the table itself, where a above is a copy. The idents, domains and
        // colours expected below are taken from these two articles.
        const TypeRessource& b = *Xi<TXiRessource>().GetPointeurArticleExistant(suivant);
        TNetXiOV& net = Ouvrir({10, 0, 0});
        TypeNetRessource premier, second;
        premier.Ident = a.Ident;
        premier.Nom = u"SANS"_qs;
        premier.Code = u"SA"_qs;
        premier.Genre = uint32_t(c.Genre);
        premier.DomaineModifie = a.DomaineModifie;
        // The colour is expected in a class's record; for a teacher the record keeps its initial
        // colour.
        if (c.Genre == TypeGenreRessource::Classe) premier.Couleur = a.Couleur;
        c.Net(premier);
        second.Ident = b.Ident;
        second.Nom = u"K"_qs;
        second.Genre = uint32_t(TypeGenreRessource::Classe);
        second.DomaineModifie = b.DomaineModifie;
        second.IdentCalendrier = identCalendrier;
        second.LiensSelonEleves = b.LiensSelonEleves;
        second.Couleur = b.Couleur;

        QByteArray octets;
        QStringList signales;
        {
            // The block limits the gathering to this one write. The messages are copied out before
            // it closes, and the second write further down must run without it.
            TRecueilErreursConversionEcriture recueil;
            ASSERT_NO_THROW(octets = test::EcrireNetTableEssai(net));
            ASSERT_TRUE(recueil.Erreurs());
            for (const Ref<IResultat>& r : recueil.Erreurs()->GetTousLesResultats())
                signales << r->GetMessage();
        }
        // The teacher's name, when given, above the conversion it is reported for.
        QStringList attendus = {u"Erreur écriture données de la table RESSOURCE"_qs};
        // The named row, where there is one, stands second, between the table's message and the
        // conversion's.
        if (!c.Rangee.isEmpty()) attendus << c.Rangee;
        attendus << u"Erreur conversion sérialisation TXiRessource"_qs << QString::fromUtf8(c.Detail);
        EXPECT_EQ(signales, attendus);
        // Both rows must be there in full: the failed reference costs the first row that one
        // field, and the second row is written after it as if nothing had happened.
        EXPECT_EQ(octets, test::TableAncienneEssai(second.Ident,
                                                   {test::EncoderRessourceAncienne(premier),
                                                    test::EncoderRessourceAncienne(second)},
                                                   true))
            << octets.toHex().toStdString();

        // Without a gathering the same error is the table's write error, as it always was.
        try {
            // The same rows are written again, now with no gathering open. The write has to throw,
            // so reaching the next statement is itself the failure, and the exception must carry
            // the result that describes the error.
            test::EcrireNetTableEssai(net);
            ADD_FAILURE() << "the table's write did not report";
        } catch (const EExceptionSerializationNetDonnee& e) {
            EXPECT_TRUE(e.GetResultat());
        }
    }
}

// The older forms read like the current one, less what they lack.
TEST_F(NetRessource, OlderFormsReadTheirFieldsAndMakeTeachersLogins) {
    TypeNetRessourceAvant_10_0_0 dix;
    dix.Ident = 1;
    dix.Nom = u"DURAND"_qs;
    dix.IdentifiantConnexion = u"durand.p"_qs;
    dix.Genre = 0;
    dix.AvecReceptionEMAIL = true;
    dix.Telephone.Portable.Indicatif = u"+41"_qs;
    dix.Adresse.Adresse2 = u"Bât. C"_qs;
    // At 9.5.0 the table reads the form used before 10.0.0, the type that dix is encoded from.
    TNetXiOV& net10 = Ouvrir({9, 5, 0});
    ASSERT_EQ(test::LireNetTableEssai(
                  net10, test::TableAncienneEssai(1, {test::EncoderRessourceAncienne(dix)}, true)),
              QStringList());
    const TypeRessource lu10 = Lue(1);
    // This form carries a login, so "durand.p" is kept and no login is made from the name DURAND.
    EXPECT_EQ(lu10.IdentifiantConnexion, u"durand.p"_qs);
    EXPECT_TRUE(lu10.AvecReceptionEMAIL);
    EXPECT_EQ(lu10.Telephone.Portable.Indicatif, u"41"_qs);
    EXPECT_EQ(lu10.Adresse.Adresse2, u"Bât. C"_qs);
    EXPECT_EQ(lu10.CoutHoraireDefaut, 0u);

    // Before 9.0.0 a teacher's login is made from the name, free among the resources.
    const auto ancien = [](auto n, uint32_t AIdent, const QString& ANom, uint32_t AGenre) {
        n.Ident = AIdent;
        n.Nom = ANom;
        n.Genre = AGenre;
        n.EffectifCalcule = 99;
        n.AccessibleALaReservation = true;
        n.Adresse.CodePostal = u"75001"_qs;
        return test::EncoderRessourceAncienne(n);
    };
    for (TypeVersion v : {TypeVersion{8, 5, 0}, TypeVersion{8, 0, 3}}) {
        SCOPED_TRACE(v.Numeros.size());
        // The logins made in the first pass would otherwise count as taken in the second, and
        // DUPONT would no longer be free.
        Xi<TXiRessource>().Vider();
        TNetXiOV& net = Ouvrir(v);
        // Tells the two versions apart by their second number: 8.5.0 uses the form before 9.0.0,
        // and 8.0.3 the one before 8.0.5. Adding a version to the loop means looking at this test
        // again.
        const bool avecProvince = v.Numeros[1] == 5;
        const auto enc = [&](uint32_t i, const QString& nom, uint32_t g) {
            return avecProvince ? ancien(TypeNetRessourceAvant_9_0_0{}, i, nom, g)
                                : ancien(TypeNetRessourceAvant_8_0_5{}, i, nom, g);
        };
        ASSERT_EQ(
            test::LireNetTableEssai(
                net, test::TableAncienneEssai(
                         3, {enc(1, u"DUPONT"_qs, 0), enc(2, u"DU PONT"_qs, 0), enc(3, u"B12"_qs, 5)}, true)),
            QStringList());
        // "DUPONT" is free and taken as it is. "DU PONT" loses its space, gives the same login,
        // finds it in use and becomes "DUPONT2". The order of the rows thus decides who gets the
        // suffix.
        EXPECT_EQ(Lue(1).IdentifiantConnexion, u"DUPONT"_qs);
        EXPECT_EQ(Lue(2).IdentifiantConnexion, u"DUPONT2"_qs);
        EXPECT_EQ(Lue(2).Adresse.CodePostal, u"75001"_qs);
        // The room has a name too, but logins are made for teachers and it must stay without one.
        EXPECT_EQ(Lue(3).IdentifiantConnexion, QString());
        EXPECT_TRUE(Lue(3).AccessibleALAReservation);
        EXPECT_EQ(Lue(3).NumeroSite, SiteDefaut);
    }
}

// Older forms serve for reading. The table holds one ordinary room, so that the write has a row to
// convert, and it must end in an exception rather than in bytes of the 9.0.0 form.
TEST_F(NetRessource, WritingThroughAnOlderFormIsRefused) {
    Ajouter(TypeGenreRessource::Salle, [](TypeRessource& r) { r.Nom = u"S"_qs; });
    TNetXiOV& net = Ouvrir({9, 0, 0});
    EXPECT_ANY_THROW(test::EcrireNetTableEssai(net));
}

TEST_F(NetRessource, ANewTimeGridScalesMaximaAndCapsTeachersDays) {
    const auto& temps = Xi<TParametresTemps>();
    ASSERT_GE(temps.PlacesParHeure(), 2);
    Ajouter(TypeGenreRessource::Professeur, [&](TypeRessource& r) {
        r.Nom = u"P"_qs;
        r.NumeroCivilite = Civilite;
        r.MaxHeuresJour = 5;
        r.MaxHeuresHebdo = 21;
        r.JoursParSemaineMaximum = 9;
        r.DemiJoursParSemaineMaximum = 19;
    });
    // The bytes are made while the old grid is still at its reset value. The reading net base is
    // opened only after the old grid has been assigned.
    const QByteArray octets = test::EcrireNetTableEssai(Ouvrir({10, 0, 0}));
    Xi<TXiRessource>().Vider();
    // Written with twice as many places an hour as the grid now has.
    AncienneGrilleHoraire() = TGrilleHoraire{temps.PlacesParJour() * 2, temps.PlacesParHeure() * 2, 0, 0x3E};
    ASSERT_EQ(test::LireNetTableEssai(Ouvrir({10, 0, 0}, 0x40), octets), QStringList());
    const TypeRessource r = Lue(1);
    // Places in a week over places in a day gives the number of days in the grid.
    const int32_t jours = temps.NombrePlacesSemaine() / temps.PlacesParJour();
    // The ratio is 1/2 and the result is rounded down: 5 gives 2.5 and so 2, and 21 gives 10.5 and
    // so 10.
    EXPECT_EQ(r.MaxHeuresJour, 2);
    EXPECT_EQ(r.MaxHeuresHebdo, 10);
    // Days are not scaled by the places, merely capped by the grid. With a week of 5 days, 9 days
    // become 5, and 19 half-days become 10, twice the number of days.
    EXPECT_EQ(r.JoursParSemaineMaximum, std::min(9, jours));
    EXPECT_EQ(r.DemiJoursParSemaineMaximum, std::min(19, 2 * jours));
}

TEST_F(NetRessource, TheSqlRowNamesEnumerationsAndCarriesNoPassword) {
    TNetXiOV& net = Ouvrir({10, 0, 0});
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(net.DeclarerStructureSQL({}, t));
    EXPECT_EQ(t.NomTable(), u"ORV_RESSOURCE"_qs);
    // Indexes start at 0, so field 53 is the last of the 54. A column added to the table changes
    // this count, and one added at the end changes the name expected next as well.
    ASSERT_EQ(t.NombreChamps(), 54);
    EXPECT_EQ(t.GetChampDepuisIndex(53)->Nom(), u"IDENTCOUTDEFAUT"_qs);
    EXPECT_EQ(t.ContraintePK()->Nom(), u"PK_ORV_RESSOURCE"_qs);
    EXPECT_FALSE(t.GetIndex(0)->Unique());

    // Gives access by name to the columns of t, so the structure must be declared before the
    // dictionary is filled from it.
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(t);
    TypeNetRessource n;
    n.Ident = 3;
    n.Genre = 5;
    n.Protection = 1;
    n.ModeCalculHS = 7;  // out of its enumeration: no value
    n.MotDePasse = u"s3cret"_qs;
    n.Adresse.IdentProvince = 12;
    net.RemplirLigneSQL(champs, &n);
    // Reads the current value of a column, which the next RemplirLigneSQL replaces.
    const auto valeur = [&](const QString& ANom) { return champs.GetItem(ANom)->GetValeur(); };
    // Enumerations go into the row by name, as quoted text, while idents stay bare numbers: genre
    // 5 becomes 'Salle', province 12 stays 12.
    EXPECT_EQ(valeur(u"GENRE"_qs), u"'Salle'"_qs);
    EXPECT_EQ(valeur(u"PROTECTION"_qs), u"'AccesProtege'"_qs);
    EXPECT_EQ(valeur(u"IDENTPROVINCE"_qs), u"12"_qs);
    // Copied before the row is filled again; read afterwards, it would be compared with itself.
    const QString horsEnumeration = valeur(u"MODECALCULHS"_qs);
    n.ModeCalculHS = 1;
    net.RemplirLigneSQL(champs, &n);
    EXPECT_EQ(valeur(u"MODECALCULHS"_qs), u"'CalculReel'"_qs);
    EXPECT_NE(horsEnumeration, valeur(u"MODECALCULHS"_qs));
    QStringList valeurs;
    // Joins the values of the whole row, so that the password is looked for in every column and
    // not just in one whose name suggests it.
    for (int32_t i = 0; i < t.NombreChamps(); ++i) valeurs << t.GetChampDepuisIndex(i)->GetValeur();
    EXPECT_FALSE(valeurs.join(u' ').contains(u"s3cret"_qs));
}

// Rooms of bases before 10.0.0 name their managers by e-mail; each becomes a staff member
// in charge of the room.
TEST_F(NetRessource, RoomManagersEmailsBecomeLogisticians) {
    auto& personnels = Xi<TXiPersonnel>();
    TypePersonnel existant;
    personnels.InitialiserArticle(&existant);
    // This name equals the part of "a@x" before the at sign, so the first address must find this
    // person and not create a second one.
    existant.Nom = u"a"_qs;
    const uint32_t a = personnels.AjouterArticle(existant);

    TypeNetRessourceAvant_10_0_0 salle;
    salle.Ident = 4;
    salle.Nom = u"B12"_qs;
    salle.Genre = 5;
    // The list is split at the semicolons, blanks and tabs around an entry are trimmed, and empty
    // entries are skipped. What is left is "a@x" and "b@y".
    salle.EmailResponsable = u"a@x;  ;\tb@y ;"_qs;
    TNetXiOV& net = Ouvrir({9, 5, 0});
    ASSERT_EQ(test::LireNetTableEssai(
                  net, test::TableAncienneEssai(4, {test::EncoderRessourceAncienne(salle)}, true)),
              QStringList());

    // Two and not three: the person who was there before the read, and the one created for "b@y".
    ASSERT_EQ(personnels.NombreArticles(), 2);
    // The new person's surname is the address up to the at sign, with no first name.
    const uint32_t b = personnels.ChercherParNomPrenoms(u"b"_qs, QString());
    ASSERT_NE(b, 0u);
    TypePersonnel nouveau;
    personnels.LireArticle(b, nouveau);
    EXPECT_EQ(nouveau.Email, u"b@y"_qs);
    EXPECT_EQ(nouveau.Genre, TypeGenrePersonnel::GP_Appariteur);
    EXPECT_EQ(nouveau.EspacePNet, TypeEspacePointNet::EPN_Appariteur);
    EXPECT_EQ(nouveau.IdentifiantConnexion, u"b"_qs);
    // The password made for the new person has 8 characters, and the set below has 8 elements as
    // well, so none of them occurs twice.
    EXPECT_EQ(nouveau.MotDePasse.size(), 8);
    EXPECT_EQ(QSet<QChar>(nouveau.MotDePasse.begin(), nouveau.MotDePasse.end()).size(), 8);

    auto& relations = Xi<TXiRelationLogisticienSalle>();
    ASSERT_EQ(relations.NombreArticles(), 2);
    const uint32_t room = Xi<TXiRessource>().NumeroParIdent(4);
    std::vector<uint32_t> numeros;
    relations.ListeNumerosParIdent(numeros);
    // A set, because the order in which the relations are listed is not part of what is checked.
    std::set<uint32_t> logisticiens;
    for (uint32_t n : numeros) {
        TypeRelationLogisticienSalle r;
        relations.LireArticle(n, r);
        EXPECT_EQ(r.NumeroSalle, room);
        logisticiens.insert(r.NumeroLogisticien);
    }
    // The existing person and the new one are both linked to the room, so reusing a staff member
    // must not skip the relation.
    EXPECT_EQ(logisticiens, (std::set<uint32_t>{a, b}));
}

namespace {

// The raw resource records of bases before 8.0.0, as far as these tests fill them.
TDispositionForme DispositionRessourceAvant8NetRessource(bool AAvant7_0_2) {
    using enum TypeChampDisposition;
    // A short string takes its capacity plus one byte for its length, so a country code of 20
    // characters takes 21 bytes. Whatever follows it lies that much further on in the later
    // layout; the fields before it keep their offsets.
    const int32_t d = AAvant7_0_2 ? 0 : 21;  // the mobile's country code
    // The two sizes differ by 22 bytes: 21 for the country code and 1 for the SMS flag, which is
    // the last byte, at 677 of 678.
    TDispositionForme f{u"TypeNetRessourceAvant8",
                        AAvant7_0_2 ? 656 : 678,
                        {{u"Ident", cdCardinal, 0},
                         {u"Nom", cdChaineCourteAnsi, 85, 30},
                         {u"Code", cdChaineCourteAnsi, 116, 16},
                         {u"IdentPartition", cdCardinal, 133},
                         {u"Genre", cdOctet, 207},
                         {u"IdentCivilite", cdCardinal, 241},
                         {u"MotDePasse", cdChaineCourteAnsi, 249, 30},
                         {u"Prenom", cdChaineCourteAnsi, 280, 30},
                         {u"CodePostal", cdChaineCourteAnsi, 393 + 122, 5},
                         {u"Fixe", cdChaineCourteAnsi, 525, 20},
                         {u"Portable", cdChaineCourteAnsi, 525 + 21 + d, 20},
                         {u"IdentCalendrier", cdCardinal, 575 + d},
                         {u"IdentCursus", cdCardinal, 579 + d},
                         {u"IdentSite", cdCardinal, 589 + d},
                         {u"EmailResponsable", cdChaineCourteAnsi, 593 + d, 50},
                         {u"JoursParAnMaximum", cdEntier, 644 + d}}};
    if (!AAvant7_0_2) {
        // Fixe ends at 525 + 21 = 546. There the country code begins in the later layout, pushing
        // Portable to 567; in the earlier one Portable itself begins at 546.
        f.Champs.push_back({u"Indicatif", cdChaineCourteAnsi, 546, 20});
        f.Champs.push_back({u"AvecReceptionSMS", cdBooleen, 677});
    }
    return f;
}

}  // namespace

namespace {

// Carries the service object for the list of proxies. The test reaches the service through the
// interface given to SetService, so the invocation by bytes has nothing to do.
class TProxyPartitionsRessourcesTemoin : public TProxyServiceInvocable {
    ORV_CLASSE(TProxyPartitionsRessourcesTemoin, TProxyServiceInvocable)
public:
    void Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&, TPoigneeAppel) override {}
};

// Keeps the pairs it is handed and refuses them all.
class TServicePartitionsRessourcesTemoin : public TObjetInterfacable, public virtual IServiceRessource {
    ORV_INTERFACES(TObjetInterfacable, IServiceRessource)
public:
    TServicePartitionsRessourcesTemoin() : TObjetInterfacable(true) {}
    Ref<IResultat> AjouterPartitionsAuTableau(const TTableauNumeros<TXiRessource>& ARessources,
                                              const TTableauNumeros<TXiPartition>& APartitions,
                                              TypeOptionOperationTableau AOption) override {
        // The arguments are copied, so the test can examine them after the caller's arrays are
        // gone. The error returned last is the text that the journal is searched for.
        Ressources = ARessources;
        Partitions = APartitions;
        Option = AOption;
        return Ref<IResultat>(NouvelleErreur(u"partition inconnue"_qs));
    }
    // clang-format off
    void AjouterLien(TNumero<TXiRessource>, TNumero<TXiRessource>, TNumero<TXiLiensPartie>&) override {}
    // These overrides have no effect of their own; they are there because the interface is
    // abstract and the class has to be created.
    void AjouterLibelleClasse(TNumero<TXiRessource>, const QString&, bool, TNumero<TXiLibelleClasse>&) override {}
    void Modifier(TNumero<TXiRessource>, TypeRessource&) override {}
    void ModifierNom(TNumero<TXiRessource>, const QString&) override {}
    void ModifierEffectifSaisi(TNumero<TXiRessource>, int32_t) override {}
    void ModifierIdentifiant(TNumero<TXiRessource>, const QString&) override {}
    void MettreAJourDomaineModifie(TNumero<TXiRessource>, bool, TypeDomaine) override {}
    Ref<IResultat> AjouterUneDisponibilite(TNumero<TXiRessource>, TypeGenreDisponibilite, TypeDomaine, int32_t, int32_t, int32_t, int32_t, TypeResultatModificationDisponibilite&) override { return {}; }
    void SupprimerDisponibilites(TNumero<TXiRessource>) override {}
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiRessource>&, TypeOptionOperationTableau) override { return {}; }
    void SupprimerLien(TNumero<TXiRessource>, TNumero<TXiRessource>, bool) override {}
    Ref<IResultat> SupprimerTousLesLiens(TNumero<TXiRessource>, bool, TypeOptionOperationTableau) override { return {}; }
    Ref<IResultat> EnleverProtectionsAuTableau(const TTableauNumeros<TXiRessource>&, const TTableauNumeros<TXiCopieGroupeUtilisateur>&, const TTableauNumeros<TXiCopieUtilisateur>&, TypeOptionOperationTableau) override { return {}; }
    Ref<IResultat> EnleverUneDisponibilite(TNumero<TXiRessource>, TypeGenreDisponibilite, TypeDomaine, int32_t, int32_t, int32_t, int32_t, TypeResultatModificationDisponibilite&) override { return {}; }
    void ModifierIdentifiantCAS(TNumero<TXiRessource>, const QString&) override {}
    // clang-format on

    TCardinalDynArray Ressources, Partitions;
    // Starts at the opposite of what the test expects, so finding OOT_ContinuerSiErreur shows that
    // the call really passed it.
    TypeOptionOperationTableau Option = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
};

}  // namespace

// Before 8.0.0 a resource row itself held its partition, its curriculum and its room manager's
// address. The test reads such rows in both raw layouts and looks for these data in the link,
// staff and relation tables, or with the resource service.
TEST_F(NetRessource, RawFormsOfSevenBasesConvertWhatNowLivesElsewhere) {
    TypeCursus cursus{0, u"Licence"_qs, u"L1"_qs, 0};
    const uint32_t numeroCursus = Xi<TXiCursus>().AjouterArticle(cursus);
    const uint32_t identCursus = IdentDe(Xi<TXiCursus>(), numeroCursus);
    const uint32_t identCalendrier = IdentDe(Xi<TXiCalendrier>(), CalendrierAutre);
    for (const bool avant702 : {true, false}) {
        SCOPED_TRACE(avant702 ? "7.0.0" : "7.5.0");
        // The passes use the same idents and names, so the four tables filled by the first have to
        // be emptied. The curriculum added above stays.
        Xi<TXiRessource>().Vider();
        Xi<TXiRessourceCursus>().Vider();
        Xi<TXiPersonnel>().Vider();
        Xi<TXiRelationLogisticienSalle>().Vider();
        const TDispositionForme forme = DispositionRessourceAvant8NetRessource(avant702);
        // The country code and the SMS flag are given in both passes, but the earlier layout has
        // no place for them. The checks on p therefore differ between the passes.
        const QByteArray prof =
            EncoderDisposition(forme, {{u"Ident"_qs, 1},
                                       {u"Nom"_qs, u"DU PONT"_qs},
                                       {u"Genre"_qs, 0},
                                       {u"IdentCivilite"_qs, IdentDe(Xi<TXiCivilite>(), Civilite)},
                                       {u"MotDePasse"_qs, u"vieux"_qs},
                                       {u"Prenom"_qs, u"Zoé"_qs},
                                       {u"CodePostal"_qs, u"13001"_qs},
                                       {u"Portable"_qs, u"0612"_qs},
                                       {u"Indicatif"_qs, u"+41"_qs},
                                       {u"AvecReceptionSMS"_qs, true},
                                       {u"JoursParAnMaximum"_qs, 200}});
        const QByteArray classe = EncoderDisposition(forme, {{u"Ident"_qs, 2},
                                                             {u"Nom"_qs, u"6A"_qs},
                                                             {u"Genre"_qs, 2},
                                                             {u"IdentPartition"_qs, 9},
                                                             {u"IdentCalendrier"_qs, identCalendrier},
                                                             {u"IdentCursus"_qs, identCursus}});
        const QByteArray salle = EncoderDisposition(forme, {{u"Ident"_qs, 3},
                                                            {u"Nom"_qs, u"B12"_qs},
                                                            {u"Genre"_qs, 5},
                                                            {u"EmailResponsable"_qs, u"concierge@lycee"_qs}});
        // The version has to match the layout of the bytes: 7.0.0 reads rows of 656 bytes, 7.5.0
        // rows of 678.
        TNetXiOV& net = Ouvrir(avant702 ? TypeVersion{7, 0, 0} : TypeVersion{7, 5, 0});
        ASSERT_EQ(test::LireNetTableEssai(net, test::TableAncienneEssai(3, {prof, classe, salle})),
                  QStringList());

        const TypeRessource p = Lue(1);
        EXPECT_EQ(p.IdentifiantConnexion, u"DUPONT"_qs);
        EXPECT_EQ(p.IdentifiantCAS, QString());
        EXPECT_EQ(p.Proprietaire, 0u);
        EXPECT_EQ(p.NumeroCivilite, Civilite);
        EXPECT_EQ(p.MotDePasse, u"vieux"_qs);
        EXPECT_EQ(p.Prenom, u"Zoé"_qs);
        EXPECT_EQ(p.Adresse.CodePostal, u"13001"_qs);
        EXPECT_EQ(p.Telephone.Portable.Numero, u"0612"_qs);
        // Without the field the article keeps "+33", plus sign included. With it, "+41" is read
        // and loses its plus, as in the later forms.
        EXPECT_EQ(p.Telephone.Portable.Indicatif, avant702 ? u"+33"_qs : u"41"_qs);
        EXPECT_EQ(p.AvecReceptionSMS, !avant702);
        EXPECT_EQ(p.JoursParAnMaximum, 200);

        // The class follows its curriculum on its calendar.
        const uint32_t numeroClasse = Xi<TXiRessource>().NumeroParIdent(2);
        // The calendar ident in the old row is used twice: for the class itself, and for the link
        // to its curriculum below.
        EXPECT_EQ(Lue(2).NumeroCalendrier, CalendrierAutre);
        ASSERT_EQ(Xi<TXiRessourceCursus>().NombreArticles(), 1);
        std::vector<uint32_t> liens;
        Xi<TXiRessourceCursus>().ListeNumerosParIdent(liens);
        TypeRessourceCursus lien;
        Xi<TXiRessourceCursus>().LireArticle(liens.front(), lien);
        // The link holds row numbers, so the three idents of the old row must all have been
        // resolved by now.
        EXPECT_EQ(lien.NumeroRessource, numeroClasse);
        EXPECT_EQ(lien.NumeroCursus, numeroCursus);
        EXPECT_EQ(lien.NumeroCalendrier, CalendrierAutre);

        // The room's manager, and its site by default.
        EXPECT_EQ(Lue(3).NumeroSite, SiteDefaut);
        EXPECT_NE(Xi<TXiPersonnel>().ChercherParNomPrenoms(u"concierge"_qs, QString()), 0u);
        EXPECT_EQ(Xi<TXiRelationLogisticienSalle>().NombreArticles(), 1);

        // The partition the class named waits for the resource service.
        QStringList journal;
        // The tracer is shared and the handler holds a reference to the local journal, so it must
        // be taken off before the journal goes out of scope.
        TraceurParDefaut()->SetOnTraceChangeEvent(
            [&journal](TCustomTraceur*, const QString& s) { journal << s; });
        // Reading alone did not settle the partition: the pair of class and partition was set
        // aside. With no service at hand, this call leaves one line in the journal and keeps the
        // pair, as the second call below shows.
        ConvertirIdentPartitionEnRelationPartition(&net);
        TraceurParDefaut()->SetOnTraceChangeEvent({});
        EXPECT_EQ(journal.filter(u"service des ressources absent"_qs).size(), 1);

        // With the service, the pairs go to it; what it refuses is journalled, not lost.
        TListeProxiesServicesInvocables liste;
        Ref<TServicePartitionsRessourcesTemoin> service(Creer<TServicePartitionsRessourcesTemoin>());
        Ref<TProxyPartitionsRessourcesTemoin> proxy(Creer<TProxyPartitionsRessourcesTemoin>());
        // The cast names the interface explicitly, because the service is also a
        // TObjetInterfacable.
        proxy->SetService(Ref<IInterface>(static_cast<IServiceRessource*>(service.get())));
        liste.SetProxy(IServiceRessource::IID, Ref<IProxyServiceInvocable>(proxy.get()));
        // The base is given the address of a local list; it is set back to null below, before the
        // list is destroyed at the end of the pass.
        Base->SetProxiesServices(&liste);
        journal.clear();
        TraceurParDefaut()->SetOnTraceChangeEvent(
            [&journal](TCustomTraceur*, const QString& s) { journal << s; });
        ConvertirIdentPartitionEnRelationPartition(&net);
        TraceurParDefaut()->SetOnTraceChangeEvent({});
        Base->SetProxiesServices(nullptr);
        // The two arrays run in parallel: the resource at one index goes with the partition at the
        // same index. Here there is one pair, the class and partition number 0.
        EXPECT_EQ(service->Ressources, TCardinalDynArray({numeroClasse}));
        EXPECT_EQ(service->Partitions, TCardinalDynArray({0u}));  // ident 9 names no partition
        EXPECT_EQ(service->Option, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        EXPECT_EQ(journal.filter(u"Partitions de ressources non converties : partition inconnue"_qs).size(),
                  1);
    }
}

namespace orv {
namespace {

// A form read straight into its typed record from the table's own container and the
// same form read through the native form of another container give the same article:
// each article read either way writes back the bytes it was read from, also when the
// two containers are read in turn.
template <class TXi, class TArticle, class TNet>
void VerifierLectureDirecteNet(TNetBaseOV& ANetBase, TBaseXiOV& ABase, const QString& ATag) {
    // Writes each row of a table to bytes, reads those bytes back through both containers and
    // writes the result again. Comparing bytes covers whatever the form carries without naming a
    // field, so one template serves different tables.
    SCOPED_TRACE(ATag.toStdString());
    auto* table = ABase.ObjetRequis<TXi>();
    auto* net = dynamic_cast<TNetXi*>(ANetBase.GetNetTableParNom(ATag));
    ASSERT_TRUE(net);
    // Without a plan for TNet, the table's own container would be read like the other one, and the
    // comparison below would show nothing about direct reads.
    ASSERT_TRUE(TPlanLectureDirecte::Construire(net->SerialisateurArticle(), TypeInfo<TNet>()));
    auto ecrire = [&](const TArticle& a, uint32_t n) {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        net->EcrireArticleVersFlux(&a, n, &f);
        return f.GetStream()->Memoire()->Donnees();
    };
    std::vector<std::pair<uint32_t, QByteArray>> records;
    // Numbers start at 1 and can have gaps; in the Nul mode an absent row gives a null pointer and
    // is passed over.
    for (uint32_t n = 1; n <= table->NumeroMax(); ++n)
        if (const TArticle* a = table->GetPointeurArticle(n, TModeArticleAbsent::Nul))
            records.emplace_back(n, ecrire(*a, n));
    // Each record is read together with its successor. With a single record the successor would be
    // the record itself, and a mix-up between the containers would go unseen.
    ASSERT_GE(records.size(), 2u);

    TConteneurParametre* propre = net->ConteneurArticle();
    std::unique_ptr<TConteneurParametre> autre =
        net->CreerConteneurArticle(net->GestionnaireConteneurs(), u"Autre"_qs);
    auto lire = [&](const QByteArray& AOctets, TConteneurParametre* c) {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.GetStream()->Memoire()->Charger(AOctets);
        net->LireArticleFlux(&f, c);
        EXPECT_EQ(f.GetStream()->Reste(), 0);
    };
    auto convertir = [&](TConteneurParametre* c) {
        TArticle a{};
        // The article starts from what the table gives for number 0, and the conversion then
        // writes the form's fields over it.
        table->EssayerLireArticle(0, &a);
        Ref<IResultat> e;
        net->ConvertirNetVersArticle(c, &a, e, false);
        EXPECT_FALSE(e);
        return a;
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& [n, octets] = records[i];
        // The last record takes the first as its successor: with 3 records the pairs are 0 and 1,
        // 1 and 2, 2 and 0.
        const auto& [nSuivant, octetsSuivant] = records[(i + 1) % records.size()];
        lire(octets, propre);
        lire(octetsSuivant, autre.get());
        // The container filled second is converted first, so the record read straight must outlast
        // both the read and the conversion of another one.
        const TArticle suivant = convertir(autre.get());
        const TArticle direct = convertir(propre);
        EXPECT_EQ(ecrire(direct, n), octets) << n;
        EXPECT_EQ(ecrire(suivant, nSuivant), octetsSuivant) << nSuivant;
        // The same record now goes through the other container, which ties both ways of reading to
        // the same bytes.
        lire(octets, autre.get());
        EXPECT_EQ(ecrire(convertir(autre.get()), n), octets) << n;
    }
    net->LibererConteneurArticle(autre.get());
}

TEST(LectureDirecteNet, FormsReadStraightGiveTheArticlesOfTheNativeRead) {
    DeclarerFormesNetPlanning();
    test::TPlanningGenere p = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    {
        // The inner block ends the net base before the forms are withdrawn and while the generated
        // base it points to still exists.
        TNetBaseOV netBase(0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()),
                           0, p.Base.get());
        netBase.SetVersion(TypeVersion{10, 0, 5}, true);
        // Each tag goes with the row, article and record types of its table. The record type has
        // to be the one that the table uses at this version, or no reading plan could be built for
        // it.
        const struct {
            const char16_t* Tag;
            std::function<void(TNetBaseOV&, TBaseXiOV&, const QString&)> Verifier;
        } formes[] = {
            {u"RSP", VerifierLectureDirecteNet<TXiResponsable, TypeResponsable, TypeNetResponsable>},
            {u"MATIERE", VerifierLectureDirecteNet<TXiMatiere, TypeMatiere, TypeNetMatiere>},
            {u"PERSONNEL", VerifierLectureDirecteNet<TXiPersonnel, TypePersonnel, TypeNetPersonnel>},
            {u"FICHIEREXTERNE",
             VerifierLectureDirecteNet<TXiFichierExterne, TypeFichierExterne, TypeNetFichierExterneCP>},
        };
        for (const auto& f : formes) f.Verifier(netBase, *p.Base, QString::fromUtf16(f.Tag));
    }
    // Withdraws the forms by walking the full list of tables, so that the declarations made at the
    // start do not reach tests run later in the same process.
    for (const TLigneNetBaseOV& l : TNetBaseOV::Lignes()) RetirerFormeNetTableOV(QString::fromUtf16(l.Tag));
}

}  // namespace
}  // namespace orv
