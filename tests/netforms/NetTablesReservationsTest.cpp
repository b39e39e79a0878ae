/*
 * Checks the network forms of room requests and their links in the current form and in those of
 * 7.x, 8.0.x and 9.x bases. Old requests can need a course history, which a service creates during
 * the read, and a request that cannot be carried over is dropped with its links. Requests must
 * therefore be read before their recipients, sub-families and rooms, which rely on what became of
 * them. Some work waits until the tables are read: the converters filter recipients, and a
 * question may be put to the user. The older grid is shared state, which the fixture resets.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetTablesReservations.h"
#include "support/BancFormesNet.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"
#include "support/ServicesFormesNetFactices.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// The tags withdrawn after a test. Tables from other form groups that the tests use, such as
// resources, do not belong here.
const char16_t* const cTagsReservations[] = {u"DEMRESERVATION",
                                             u"DEMRESHISTORIQUECOURS",
                                             u"DEMRESERVATIONDESTINATAIRE",
                                             u"DEMRESERVATIONRESSOURCE",
                                             u"DEMRESERVATIONFAMILLE",
                                             u"RELATIONDEMANDERESERVATIONRELATIONCOURS",
                                             u"RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE"};

class NetTablesReservations : public test::TBancFormesNet {
protected:
    void SetUp() override {
        DeclarerFormesNetReservations();
        CreerBase();
    }
    void TearDown() override {
        NetBase.reset();
        // One test replaces this shared grid through the returned reference. It is put back to its
        // default so that later tests do not convert places from a grid they did not set.
        AncienneGrilleHoraire() = TGrilleHoraire();
        for (const char16_t* tag : cTagsReservations) RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    uint32_t Salle(const QString& ANom) {
        TypeRessource r;
        Xi<TXiRessource>().InitialiserArticle(&r);
        r.Nom = ANom;
        r.Genre = TypeGenreRessource::Salle;
        return Xi<TXiRessource>().AjouterArticle(r);
    }
    // Builds a request that differs from the defaults in many fields, so a round trip has
    // something to lose. The requester is declared as a teacher whatever the resource is, and
    // callers here pass a room. Only the requester and the state vary.
    uint32_t Demande(uint32_t ADemandeur, TypeEtatDemandeReservation AEtat) {
        TypeDemandeReservation d;
        Xi<TXiDemandeReservation>().InitialiserArticle(&d);
        d.GenreDemandeur = TypeDemandeurDemandeReservation::ddrProfesseur;
        d.NumeroDemandeur = ADemandeur;
        d.DomaineDemande.AjouterIntervalle(2, 6);
        d.Effectif = 30;
        d.PeriodeCalendrier = TypeGenreCalendrier::P3;
        d.EtatLorsDemande = TypeEtatLorsDemande::eld_Problemes;
        // A quarter has an exact binary form, so this date can be compared for equality after it
        // has been written and read.
        d.DateDemande = 45100.25;
        d.EtatDemande = AEtat;
        d.CommentaireDemandeur = u"Vidéoprojecteur"_qs;
        return Xi<TXiDemandeReservation>().AjouterArticle(d);
    }
};

}  // namespace

// Writes four related tables and reads them back, then checks the SQL side of the request and the
// names used by its related tables.
TEST_F(NetTablesReservations, CurrentFormsRoundTripAndFillTheirSQLRows) {
    // The declared sizes count packed bytes. The link to a history and a resource, for instance,
    // has three idents of 4 and weeks of 8, which makes 20.
    EXPECT_EQ(TailleDeclareeNet<TypeNetDemandeReservationHistoriqueCours>(), 20);
    EXPECT_EQ(TailleDeclareeNet<TypeNetRelationDemandeReservationHistoriqueCoursRessource>(), 20);
    EXPECT_EQ(TailleDeclareeNet<TypeNetRelationDemandeReservationDestinataire>(), 13);
    EXPECT_EQ(TailleDeclareeNet<TypeNetRelationDemandeReservationSalleInitiale>(), 21);
    EXPECT_EQ(TailleDeclareeNet<TypeNetRelationDemandeReservationSousFamille>(), 12);

    const uint32_t salle = Salle(u"B12"_qs);
    const uint32_t demande = Demande(salle, TypeEtatDemandeReservation::tdrDemandeValidee);
    // The second value is the duration and the last is the place, where -1 means that the history
    // is not placed on the grid.
    TypeDemandeReservationHistoriqueCours h{0, 4, 0, 0, -1};
    const uint32_t historique = Xi<TXiDemandeReservationHistoriqueCours>().AjouterArticle(h);
    TypeDemandeReservation d;
    // The request was added before the history existed, so it is read, given the reference and
    // stored again.
    Xi<TXiDemandeReservation>().LireArticle(demande, d);
    d.HistoriqueCours = historique;
    Xi<TXiDemandeReservation>().ModifierArticle(demande, d);
    TypeRelationDemandeReservationHistoriqueCoursRessource hr{0, historique, salle, {}};
    hr.DomaineRessource.AjouterSemaine(3);
    Xi<TXiRelationDemandeReservationHistoriqueCoursRessource>().AjouterArticle(hr);
    TypeRelationDemandeReservationSalleInitiale si{0, demande, salle, TypeEtatRessourceDemande::erd_Affectes};
    Xi<TXiRelationDemandeReservationSalleInitiale>().AjouterArticle(si);

    Ouvrir({10, 0, 2});
    // The history comes first because the request refers to it, and the two link tables come after
    // the rows they point at. Emptying below runs in the opposite order.
    const QStringList tags{u"DEMRESHISTORIQUECOURS"_qs, u"DEMRESERVATION"_qs,
                           u"RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE"_qs,
                           u"DEMRESERVATIONRESSOURCE"_qs};
    std::vector<QByteArray> octets;
    for (const QString& tag : tags) octets.push_back(test::EcrireNetTableEssai(Table(tag)));
    for (qsizetype i = tags.size(); i-- > 0;) Table(tags[i]).Table()->Vider();
    for (qsizetype i = 0; i < tags.size(); ++i)
        EXPECT_TRUE(test::LireNetTableEssai(Table(tags[i]), octets[size_t(i)]).isEmpty())
            << tags[i].toStdString();
    TypeDemandeReservation lu;
    Xi<TXiDemandeReservation>().LireArticle(Xi<TXiDemandeReservation>().NumeroParIdent(1), lu);
    // The resource table was not emptied, so the requester's ident must lead back to the room
    // added at the start.
    EXPECT_EQ(lu.NumeroDemandeur, Xi<TXiRessource>().NumeroParIdent(1));
    EXPECT_EQ(lu.DomaineDemande, d.DomaineDemande);
    EXPECT_EQ(lu.PeriodeCalendrier, TypeGenreCalendrier::P3);
    EXPECT_EQ(lu.EtatLorsDemande, TypeEtatLorsDemande::eld_Problemes);
    EXPECT_EQ(lu.EtatDemande, TypeEtatDemandeReservation::tdrDemandeValidee);
    EXPECT_EQ(lu.DateDemande, 45100.25);
    EXPECT_EQ(lu.CommentaireDemandeur, u"Vidéoprojecteur"_qs);
    EXPECT_NE(lu.HistoriqueCours, 0u);
    EXPECT_EQ(Xi<TXiRelationDemandeReservationHistoriqueCoursRessource>().NombreArticles(), 1);
    TypeRelationDemandeReservationSalleInitiale sil;
    Xi<TXiRelationDemandeReservationSalleInitiale>().LireArticle(
        Xi<TXiRelationDemandeReservationSalleInitiale>().NumeroParIdent(1), sil);
    EXPECT_EQ(sil.EtatRessourceDemande, TypeEtatRessourceDemande::erd_Affectes);

    // The request's row: the enumerations by name, the picture under its short column.
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"DEMRESERVATION"_qs).DeclarerStructureSQL({}, t));
    EXPECT_EQ(t.NomTable(), u"ORV_DEMANDERESERVATION"_qs);
    EXPECT_EQ(t.NombreChamps(), 18);
    EXPECT_EQ(t.GetIndex(0), nullptr);
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(t);
    // Enumerations are plain numbers in this record and become names in the row. The numbering
    // starts at 0, so calendar period 4 comes out as gcP5.
    TypeNetDemandeReservation n;
    n.GenreDemandeur = 1;
    n.PeriodeCalendrier = 4;
    n.EtatDemande = 3;
    n.IdentHistoriqueCours = 9;
    Table(u"DEMRESERVATION"_qs).RemplirLigneSQL(champs, &n);
    EXPECT_EQ(t.GetChampDepuisNom(u"GENREDEMANDEUR")->GetValeur(), u"'ddrUtilisateur'"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"PERIODECALENDRIER")->GetValeur(), u"'gcP5'"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"ETATDEMANDE")->GetValeur(), u"'tdrDemandeRefusee'"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"IDENTDEMRESHITOCOURS")->GetValeur(), u"9"_qs);

    // The names are spelled out because they cannot be derived from one another: the key names
    // shorten the table names in different ways.
    struct Cas {
        const char16_t* Tag;
        const char16_t* Table;
        const char16_t* Cle;
    } cas[] = {
        {u"DEMRESHISTORIQUECOURS", u"ORV_DEMANDERESERVATIONHISCOURS", u"PK_ORV_DEMANDERESERVATIONHIS"},
        {u"RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE", u"ORV_REL_DEMANDERESHISTCOURSRES",
         u"PK_ORV_REL_DEMRESHISTO"},
        {u"RELATIONDEMANDERESERVATIONRELATIONCOURS", u"ORV_REL_DEMRESERVRELCOURS",
         u"PK_ORVREL_DEMRESRELCOURS"},
        {u"DEMRESERVATIONFAMILLE", u"ORV_REL_DEMANDERESSOUSFAMILLE", u"PK_ORV_DEMRESFAMILLE"},
        {u"DEMRESERVATIONDESTINATAIRE", u"ORV_REL_DEMANDERESDESTIN", u"PK_ORV_DEMANDERESDESTIN"},
        {u"DEMRESERVATIONRESSOURCE", u"ORV_REL_DEMANDERESSALLEINITIAL", u"PK_ORV_DEMANDERESERVATIONRESS"},
    };
    for (const Cas& c : cas) {
        // Adds the tag to a failure message, since the checks below are the same for the six
        // tables.
        SCOPED_TRACE(QString::fromUtf16(c.Tag).toStdString());
        TStructureTable s(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        ASSERT_TRUE(Table(QString::fromUtf16(c.Tag)).DeclarerStructureSQL({}, s));
        EXPECT_EQ(s.NomTable(), QString::fromUtf16(c.Table));
        EXPECT_EQ(s.ContraintePK()->Nom(), QString::fromUtf16(c.Cle));
    }
}

// The first half reads a 9.5 request and the second converts histories from one time grid to
// another. They share the base but use different tables.
TEST_F(NetTablesReservations, ANineXRequestDropsItsOwnKindAndAPictureOffTheGridStaysUnplaced) {
    const uint32_t salle = Salle(u"B12"_qs);
    Ouvrir({9, 5, 0});
    test::TEcrivainFormesAnciennes e;
    e.Cardinal(1).Entier(6).Cardinal(0).Cardinal(Xi<TXiRessource>().IdentParNumero(salle));
    e.Cardinal(0x3C).Cardinal(0).Cardinal(77).Cardinal(88).Cardinal(25).Cardinal(0).Cardinal(0).Cardinal(1);
    // The 2 between the two dates is the state, read as validated. The idents 77, 88 and 99 belong
    // to no row added here, yet the read must finish without an error.
    e.Cardinal(0).Double(45000).Cardinal(2).Double(45001).Cardinal(0).Cardinal(0).Cardinal(99);
    e.Chaine(u"salle au calme"_qs).Chaine({}).Cardinal(0).Cardinal(0);
    EXPECT_TRUE(
        test::LireNetTableEssai(Table(u"DEMRESERVATION"_qs), test::TableAncienneEssai(1, {e.Octets()}, true))
            .isEmpty());
    TypeDemandeReservation d;
    Xi<TXiDemandeReservation>().LireArticle(Xi<TXiDemandeReservation>().NumeroParIdent(1), d);
    EXPECT_EQ(d.NumeroDemandeur, salle);
    EXPECT_EQ(d.Effectif, 25u);
    EXPECT_EQ(d.PeriodeCalendrier, TypeGenreCalendrier::P2);
    EXPECT_EQ(d.EtatDemande, TypeEtatDemandeReservation::tdrDemandeValidee);
    EXPECT_EQ(d.CommentaireDemandeur, u"salle au calme"_qs);
    EXPECT_EQ(d.HistoriqueCours, 0u);

    // Pictures under the time-grid option: an unplaced one stays so, a placed one moves.
    TypeDemandeReservationHistoriqueCours pose{0, 4, 0, 0, 8}, nonPose{0, 4, 0, 0, -1};
    Xi<TXiDemandeReservationHistoriqueCours>().AjouterArticle(pose);
    Xi<TXiDemandeReservationHistoriqueCours>().AjouterArticle(nonPose);
    Ouvrir({10, 0, 2});
    const QByteArray octets = test::EcrireNetTableEssai(Table(u"DEMRESHISTORIQUECOURS"_qs));
    Xi<TXiDemandeReservationHistoriqueCours>().Vider();
    const TGrilleHoraire nouvelle = TGrilleHoraire::DepuisParametres(*Base->Objet<TParametresTemps>());
    // The older grid has twice as many places per day and per hour as the present one, so
    // durations and places read from it are halved. It has to be set before the read that uses it.
    AncienneGrilleHoraire() = TGrilleHoraire{nouvelle.PlacesParJour * 2, nouvelle.PlacesParHeure * 2,
                                             nouvelle.PlacesParJour * 2 * 7, nouvelle.JoursOuvres};
    // The second argument switches the grid conversion on for this opening. The bytes themselves
    // were written without it and have not changed.
    Ouvrir({10, 0, 2}, 0x40);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"DEMRESHISTORIQUECOURS"_qs), octets).isEmpty());
    auto& historiques = Xi<TXiDemandeReservationHistoriqueCours>();
    TypeDemandeReservationHistoriqueCours a, b;
    historiques.LireArticle(historiques.NumeroParIdent(1), a);
    historiques.LireArticle(historiques.NumeroParIdent(2), b);
    // The duration goes from 4 to 2 for both, and the place from 8 to 4 for the first. Halving -1
    // would give 0 in integer division and turn an unplaced history into a placed one, so that
    // value has to be passed over.
    EXPECT_EQ(a.DureeDemande, 2);
    EXPECT_EQ(a.Place, 4);
    EXPECT_EQ(b.DureeDemande, 2);
    EXPECT_EQ(b.Place, -1);
}

// Up to 9.x, naming a group and one of its users as recipients keeps the group alone. The rule is
// applied to the model after reading, so the test adds the links directly and runs the converters
// without a byte stream.
TEST_F(NetTablesReservations, BelowTenZeroOneAUserBesideTheirGroupKeepsOnlyTheGroup) {
    TypeCopieGroupeUtilisateur g{0, 0, u"Profs"_qs};
    const uint32_t groupe = Xi<TXiCopieGroupeUtilisateur>().AjouterArticle(g);
    // The user is a member of the group through the last field. That membership is what makes the
    // user's own link redundant.
    TypeCopieUtilisateur u{0, 0, u"Roy"_qs, {}, groupe};
    const uint32_t utilisateur = Xi<TXiCopieUtilisateur>().AjouterArticle(u);
    const uint32_t demande = Demande(Salle(u"B12"_qs), TypeEtatDemandeReservation::tdrDemandeAttente);
    auto& liens = Xi<TXiRelationDemandeReservationDestinataire>();
    // The user is added first and gets link 1; the group gets link 2. The order tells the two
    // apart by ident at the end.
    for (const TypeAdministre& a : {TypeAdministre{TypeGenreAdministre::User, utilisateur},
                                    TypeAdministre{TypeGenreAdministre::Grp, groupe}}) {
        TypeRelationDemandeReservationDestinataire l{0, demande, a};
        liens.AjouterArticle(l);
    }
    Ouvrir({10, 0, 1});
    ASSERT_NE(NetBase->Convertisseurs(), nullptr);
    // At 10.0.1 both links stay. Opening the same rows as 9.5.0 next shows that the version
    // decides and not the data.
    NetBase->Convertisseurs()->TraiterPostLecture();
    EXPECT_EQ(liens.NombreArticles(), 2);

    Ouvrir({9, 5, 0});
    NetBase->Convertisseurs()->TraiterPostLecture();
    ASSERT_EQ(liens.NombreArticles(), 1);
    TypeRelationDemandeReservationDestinataire reste;
    // Link 2 is the group's, so the single row left is the right one as well as the right count.
    liens.LireArticle(liens.NumeroParIdent(2), reste);
    EXPECT_EQ(reste.Destinataire.Genre, TypeGenreAdministre::Grp);
}

namespace {

// A request of a 7.x base (102 bytes, read as one buffer).
QByteArray DemandeAvant8Reservations(uint32_t AIdent, uint32_t AProf, int32_t ADuree, uint32_t ATypologie,
                                     uint32_t AMatiere, int32_t APlace, uint8_t AEtat, uint32_t ACours) {
    // The weeks are a 64-bit image written as two 32-bit halves, the low one first. Callers match
    // these weeks, 5 to 7, when they check what the service was asked to create.
    TypeDomaine semaines;
    semaines.AjouterIntervalle(5, 7);
    test::TEcrivainFormesAnciennes e;
    e.Entier(0).Cardinal(AIdent).Cardinal(AProf).Entier(ADuree);
    e.Cardinal(uint32_t(semaines.Image())).Cardinal(uint32_t(uint64_t(semaines.Image()) >> 32));
    e.Cardinal(ATypologie).Cardinal(AMatiere).Cardinal(20).Cardinal(0).Entier(APlace).Octet(0).Double(45000);
    e.Octet(AEtat).Double(45001);
    // The fields so far take 62 bytes: eleven of 4, one domain's worth counted as two of them, two
    // single bytes and two doubles of 8. The 36 zero bytes, an empty login field, bring it to 98,
    // and the course completes the 102.
    QByteArray o = e.Octets() + QByteArray(36, '\0');
    test::TEcrivainFormesAnciennes fin;
    return o + fin.Cardinal(ACours).Octets();
}

QByteArray SalleAvant8Reservations(uint32_t AIdent, uint32_t ADemande, uint32_t ARessource, uint8_t AEtat) {
    // The fields are a leading 0, the link's own ident, the request, the room and a state byte, 17
    // bytes together.
    test::TEcrivainFormesAnciennes e;
    return e.Entier(0).Cardinal(AIdent).Cardinal(ADemande).Cardinal(ARessource).Octet(AEtat).Octets();
}

}  // namespace

// The current model has no room for some 7.x requests. The test reads requests, then their rooms,
// checks what was dropped or handed to the service, and follows the question that lets the user
// refuse the conversion.
TEST_F(NetTablesReservations, SevenXRequestsLoseWhatTheNewModelCannotHoldAndAskWhy) {
    const uint32_t salle1 = Salle(u"B12"_qs), salle2 = Salle(u"B13"_qs);
    TypeRessource r;
    Xi<TXiRessource>().InitialiserArticle(&r);
    r.Nom = u"DUPONT"_qs;
    r.Genre = TypeGenreRessource::Professeur;
    const uint32_t prof = Xi<TXiRessource>().AjouterArticle(r);
    TypeMatiere m;
    Xi<TXiMatiere>().InitialiserArticle(&m);
    m.Libelle = u"Chimie"_qs;
    const uint32_t matiere = Xi<TXiMatiere>().AjouterArticle(m);
    TypeTypologieCours t;
    Xi<TXiTypologieCours>().InitialiserArticle(&t);
    t.Nom = u"TP"_qs;
    const uint32_t typologie = Xi<TXiTypologieCours>().AjouterArticle(t);
    TypePonderation p{0, 60, 60};
    const uint32_t ponderation = Xi<TXiPonderation>().AjouterArticle(p);
    TypeCours c;
    Xi<TXiCours>().InitialiserArticle(&c);
    c.NumeroMatiere = matiere;
    c.NumeroTypologie = typologie;
    c.NumeroPonderation = c.NumeroPonderationT2 = ponderation;
    const uint32_t cours = Xi<TXiCours>().AjouterArticle(c);
    // Turns a row number into the ident that an old record has to contain, for whichever table is
    // passed.
    const auto id = [](auto& ATable, uint32_t n) { return ATable.IdentParNumero(n); };
    const uint32_t iProf = id(Xi<TXiRessource>(), prof), iCours = id(Xi<TXiCours>(), cours);
    const uint32_t iMatiere = id(Xi<TXiMatiere>(), matiere),
                   iTypologie = id(Xi<TXiTypologieCours>(), typologie);

    Ouvrir({7, 5, 0});
    test::TListeServicesFormesNetFactices services;
    // The services must be attached before the read, because an accepted request has its history
    // created while it is being read.
    services.Servir(*Base);
    // Waiting without course; waiting with a course and two rooms; accepted.
    EXPECT_TRUE(test::LireNetTableEssai(
                    Table(u"DEMRESERVATION"_qs),
                    test::TableAncienneEssai(
                        3, {DemandeAvant8Reservations(1, iProf, 2, 0, 0, 0, 0, 0),
                            DemandeAvant8Reservations(2, iProf, 2, 0, 0, 0, 0, iCours),
                            DemandeAvant8Reservations(3, iProf, 4, iTypologie, iMatiere, 10, 2, 0)}))
                    .isEmpty());
    auto& demandes = Xi<TXiDemandeReservation>();
    EXPECT_EQ(demandes.NumeroParIdent(1), 0u);
    ASSERT_NE(demandes.NumeroParIdent(3), 0u);
    // Request 3 alone leads to a call, with its duration 4, the subject, the course type and its
    // place 10. Subject and type were idents in the record and are row numbers by now.
    EXPECT_EQ(
        services->Appels,
        QStringList{u"DemandeReservation.CreerHistoriqueCours 4 %1 %2 10"_qs.arg(matiere).arg(typologie)});
    TypeDemandeReservation acceptee;
    demandes.LireArticle(demandes.NumeroParIdent(3), acceptee);
    EXPECT_NE(acceptee.HistoriqueCours, 0u);

    services->Appels.clear();
    // Room link 1 belongs to the dropped request 1, links 2 and 3 both belong to waiting request
    // 2, and link 4 belongs to accepted request 3.
    const uint32_t i1 = id(Xi<TXiRessource>(), salle1), i2 = id(Xi<TXiRessource>(), salle2);
    test::LireNetTableEssai(
        Table(u"DEMRESERVATIONRESSOURCE"_qs),
        test::TableAncienneEssai(
            4, {SalleAvant8Reservations(1, 1, i1, 0), SalleAvant8Reservations(2, 2, i1, 0),
                SalleAvant8Reservations(3, 2, i2, 0), SalleAvant8Reservations(4, 3, i2, 2)}));
    auto& salles = Xi<TXiRelationDemandeReservationSalleInitiale>();
    // Link 2 alone remains. Link 1 goes with its request, link 3 is a second room for a waiting
    // request, and link 4 becomes a resource of the created history.
    EXPECT_EQ(salles.NombreArticles(), 1);
    EXPECT_NE(salles.NumeroParIdent(2), 0u);
    TypeDomaine semaines;
    semaines.AjouterIntervalle(5, 7);
    // The call joins data from two reads: the history and the weeks come from request 3, the room
    // from link 4.
    EXPECT_EQ(services->Appels,
              QStringList{u"DemandeReservation.CreerRelationReservationHistoriqueCoursRessource %1 %2 %3"_qs
                              .arg(acceptee.HistoriqueCours)
                              .arg(salle2)
                              .arg(semaines.ToString())});
    // The converter is fetched by name from the list of the open base, since the reasons gathered
    // during both reads are stored in it.
    auto* conversion = dynamic_cast<TConvertionDemandeReservationAvant900*>(
        NetBase->Convertisseurs()->Get(QString::fromUtf16(TConvertionDemandeReservationAvant900::cNom)));
    ASSERT_NE(conversion, nullptr);
    // Both reasons appear because both occurred: request 1 was waiting without a course, and
    // request 2 asked for two rooms.
    EXPECT_EQ(
        conversion->GetString(),
        u"Le module des demandes de reservation de salle a été modifié, certaines demandes ne seront pas "
        u"récupérées:\r\n- \"en attente\" sans cours\r\n- \"en attente\" avec plusieurs salles demandées\r\n"
        u"Nous vous conseillons de les traiter avec la version 2010 avant d'ouvrir la base avec la version "
        u"2011.\r\n\r\nConfirmez-vous l'ouverture de la base en supprimant les demandes concernées ?"_qs);
    // A converter that has met no such request has nothing to ask, and an empty text means that no
    // question is put.
    EXPECT_TRUE(TConvertionDemandeReservationAvant900().GetString().isEmpty());
    // Put once the base is read, through the message handlers; a no ends the read silently.
    {
        test::MessagesSimplesTemoin messages;
        Ref<IErreur> r;
        // The first pass goes through with the witness's default answer. Its message is compared
        // with the converter's text before the answer is changed for the second pass.
        EXPECT_NO_THROW(NetBase->ApresInstanciation(r));
        ASSERT_EQ(messages->Messages.size(), 1);
        EXPECT_EQ(messages->Messages[0], conversion->GetString());
        EXPECT_EQ(messages->Titres.value(0), u"Conversion d'une base"_qs);
        // Adding one gives an answer other than yes, and the code must treat it as a refusal.
        messages->Reponse = MS_ReponseOui + 1;
        try {
            NetBase->ApresInstanciation(r);
            // Reached only if no exception came, so a read that went on after the refusal is
            // reported as a failure.
            ADD_FAILURE() << "read not abandoned";
        } catch (const EExceptionAbandonLecture& e) {
            EXPECT_EQ(e.Cause(), TypeCauseAbandonLecture::ResterSilencieux);
        }
    }

    // Safe form: the service refusing a picture drops that request alone, reported.
    demandes.Vider();
    Xi<TXiDemandeReservationHistoriqueCours>().Vider();
    // Makes the fake refuse to create a history. Request 2 already has a course and needs no such
    // call, so it stays; request 3 needs one and is dropped with an error.
    services->EchecHistorique = true;
    EXPECT_FALSE(test::LireNetTableEssai(
                     Table(u"DEMRESERVATION"_qs),
                     test::TableAncienneEssai(
                         3, {DemandeAvant8Reservations(2, iProf, 2, 0, 0, 0, 0, iCours),
                             DemandeAvant8Reservations(3, iProf, 4, iTypologie, iMatiere, 10, 2, 0)}))
                     .isEmpty());
    EXPECT_NE(demandes.NumeroParIdent(2), 0u);
    EXPECT_EQ(demandes.NumeroParIdent(3), 0u);
}

// The request record changed between 8.0.4 and 8.0.5. The same request is written in both forms,
// and the result must be identical, so choosing the wrong form for a version would show in the
// requester or the head count.
TEST_F(NetTablesReservations, EightZeroFourReadsTheFormNamedAfterEightFiveAndEightZeroFiveTheNext) {
    const uint32_t salle = Salle(u"B12"_qs);
    const uint32_t iSalle = Xi<TXiRessource>().IdentParNumero(salle);
    // Below 8.0.5 the requester comes third; from 8.0.5 a kind comes before it.
    test::TEcrivainFormesAnciennes a, b;
    // The two records differ by one value of 0 placed before the requester in b. Read with the
    // earlier form, b would give requester 0 and move the fields after it by one, so the head
    // count of 7 would be lost too.
    a.Cardinal(1).Entier(2).Cardinal(iSalle).Cardinal(0).Cardinal(0).Cardinal(0).Cardinal(0).Cardinal(7);
    a.Cardinal(0).Cardinal(0).Cardinal(0).Entier(0).Cardinal(0).Double(0).Cardinal(1).Double(0).Cardinal(0);
    a.Cardinal(0).Chaine({}).Chaine({}).Cardinal(0);
    b.Cardinal(1).Entier(2).Cardinal(0).Cardinal(iSalle).Cardinal(0).Cardinal(0).Cardinal(0).Cardinal(0);
    b.Cardinal(7).Cardinal(0).Cardinal(0).Cardinal(0).Entier(0).Cardinal(0).Double(0).Cardinal(1).Double(0);
    b.Cardinal(0).Cardinal(0).Chaine({}).Chaine({}).Cardinal(0);
    struct Cas {
        TypeVersion Version;
        QByteArray Record;
    } cas[] = {{{8, 0, 4}, a.Octets()}, {{8, 0, 5}, b.Octets()}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Version.EnChaine().toStdString());
        // Both records use ident 1, so the first case's request must be gone before the second is
        // read.
        Xi<TXiDemandeReservation>().Vider();
        Ouvrir(c.Version);
        // Created inside the loop, so the count of calls below concerns this version alone.
        test::TListeServicesFormesNetFactices services;
        services.Servir(*Base);
        EXPECT_TRUE(test::LireNetTableEssai(Table(u"DEMRESERVATION"_qs),
                                            test::TableAncienneEssai(1, {c.Record}, true))
                        .isEmpty());
        TypeDemandeReservation d;
        Xi<TXiDemandeReservation>().LireArticle(Xi<TXiDemandeReservation>().NumeroParIdent(1), d);
        EXPECT_EQ(d.NumeroDemandeur, salle);
        EXPECT_EQ(d.Effectif, 7u);
        // The state is written as 1 and read as cancelled. One call to the service is still
        // expected, since this request brings no history of its own.
        EXPECT_EQ(d.EtatDemande, TypeEtatDemandeReservation::tdrDemandeAnnulee);
        EXPECT_EQ(services->Appels.size(), 1);
    }
}

// When the service refuses a history, the request is dropped and reported once. Its recipients,
// sub-family and room must then go without further messages, while a link to a request that was
// not in the file at all is still an error.
TEST_F(NetTablesReservations, AnEightXRequestWhosePictureFailsGoesWithItsLinks) {
    TypeCopieGroupeUtilisateur g{0, 0, u"Profs"_qs};
    const uint32_t groupe = Xi<TXiCopieGroupeUtilisateur>().AjouterArticle(g);
    const uint32_t salle = Salle(u"B12"_qs);
    const uint32_t iSalle = Xi<TXiRessource>().IdentParNumero(salle);
    auto& demandes = Xi<TXiDemandeReservation>();
    auto& liens = Xi<TXiRelationDemandeReservationDestinataire>();
    // Requests 1 and 2, each with a recipient; the recipients in today's form, which 8.x reads.
    for (int i = 0; i < 2; ++i) {
        TypeRelationDemandeReservationDestinataire l{
            0, Demande(salle, TypeEtatDemandeReservation::tdrDemandeAnnulee),
            TypeAdministre{TypeGenreAdministre::Grp, groupe}};
        liens.AjouterArticle(l);
    }
    // The records below name requests 1 and 2 by ident, so the test first makes sure that the
    // model numbered them that way.
    ASSERT_EQ(demandes.IdentParNumero(demandes.NumeroParIdent(2)), 2u);
    Ouvrir({10, 0, 2});
    // The recipients are written while their requests still exist; afterwards both tables are
    // emptied and only the bytes remain.
    const QByteArray destinataires = test::EcrireNetTableEssai(Table(u"DEMRESERVATIONDESTINATAIRE"_qs));
    liens.Vider();
    demandes.Vider();

    Ouvrir({8, 0, 4});
    test::TListeServicesFormesNetFactices services;
    services.Servir(*Base);
    services->EchecHistorique = true;
    test::TEcrivainFormesAnciennes a;
    // The record has ident 1 and the layout used below 8.0.5. Request 2 is deliberately left out
    // of the table.
    a.Cardinal(1).Entier(2).Cardinal(iSalle).Cardinal(0).Cardinal(0).Cardinal(0).Cardinal(0).Cardinal(7);
    a.Cardinal(0).Cardinal(0).Cardinal(0).Entier(0).Cardinal(0).Double(0).Cardinal(1).Double(0).Cardinal(0);
    a.Cardinal(0).Chaine({}).Chaine({}).Cardinal(0);
    EXPECT_FALSE(
        test::LireNetTableEssai(Table(u"DEMRESERVATION"_qs), test::TableAncienneEssai(1, {a.Octets()}, true))
            .isEmpty());
    ASSERT_EQ(demandes.NombreArticles(), 0);

    // The dropped request's recipient goes silently; request 2, never in the file, still reports.
    const QStringList erreurs =
        test::LireNetTableEssai(Table(u"DEMRESERVATIONDESTINATAIRE"_qs), destinataires);
    // The link to request 1 is gone. The error list is not empty because of the link to request 2,
    // and the last check makes sure that none of its messages speaks of a dropped request.
    EXPECT_EQ(liens.NumeroParIdent(1), 0u);
    EXPECT_FALSE(erreurs.isEmpty());
    EXPECT_TRUE(erreurs.filter(u"écartée"_qs).isEmpty()) << erreurs.join(u'|').toStdString();

    // So does its wanted sub-family, whose row the base never had: the link is dropped before
    // either reference is looked for (the course relations' links, from 9.0.0, share the form).
    test::TEcrivainFormesAnciennes f;
    // The fields are the link, request 1 and sub-family 5. Looking up the family first would
    // report an unknown reference, so an empty error list shows that the dropped request is
    // checked before it.
    f.Cardinal(1).Cardinal(1).Cardinal(5);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"DEMRESERVATIONFAMILLE"_qs),
                                        test::TableAncienneEssai(1, {f.Octets()}, true))
                    .isEmpty());
    EXPECT_EQ(Xi<TXiRelationDemandeReservationSousFamille>().NombreArticles(), 0);

    // Its room goes too, without a reason for the question about waiting requests.
    test::TEcrivainFormesAnciennes r;
    // The state is 2, the value that leads to a call to the service for an accepted 7.x request.
    // Here the request was dropped, so neither a row nor a call may result.
    r.Cardinal(1).Cardinal(1).Cardinal(iSalle).Cardinal(0x3C).Cardinal(0).Octet(2);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"DEMRESERVATIONRESSOURCE"_qs),
                                        test::TableAncienneEssai(1, {r.Octets()}, true))
                    .isEmpty());
    EXPECT_EQ(Xi<TXiRelationDemandeReservationSalleInitiale>().NombreArticles(), 0);
    auto* conversion = dynamic_cast<TConvertionDemandeReservationAvant900*>(
        NetBase->Convertisseurs()->Get(QString::fromUtf16(TConvertionDemandeReservationAvant900::cNom)));
    ASSERT_NE(conversion, nullptr);
    // The question is about waiting requests that could not be kept. A request lost to a refused
    // history is reported as an error and must not add a reason to it.
    EXPECT_TRUE(conversion->GetString().isEmpty());
    EXPECT_TRUE(services->Appels.filter(u"CreerRelationReservationHistoriqueCoursRessource"_qs).isEmpty());
}
