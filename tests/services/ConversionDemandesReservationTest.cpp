// Old booking requests read from a 7.x base: an accepted one gets its course picture and the
// rooms it was given through the booking service itself.
#include <gtest/gtest.h>

#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetTablesReservations.h"
#include "services/courses/ServiceDemandeReservation.h"
#include "support/BancFormesNet.h"
#include "support/FormesAnciennesNet.h"
#include "support/NetTablesEssai.h"

namespace orv {
namespace {

// TearDown withdraws the form of each of these tags, so that what SetUp declares does not stay
// registered for the tests that follow.
const char16_t* const cTagsConversionDemandes[] = {u"DEMRESERVATION",
                                                   u"DEMRESHISTORIQUECOURS",
                                                   u"DEMRESERVATIONDESTINATAIRE",
                                                   u"DEMRESERVATIONRESSOURCE",
                                                   u"DEMRESERVATIONFAMILLE",
                                                   u"RELATIONDEMANDERESERVATIONRELATIONCOURS",
                                                   u"RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE"};

// Serves both to write the weeks into the old request and to state the weeks expected on the room,
// so the two cannot drift apart.
TypeDomaine SemainesConversion(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// A request of a 7.x base (102 bytes, read as one buffer), over weeks 5 to 7.
QByteArray DemandeSeptX(uint32_t AIdent, uint32_t AProf, int32_t ADuree, uint32_t ATypologie,
                        uint32_t AMatiere, int32_t APlace, uint8_t AEtat) {
    const TypeDomaine semaines = SemainesConversion(5, 7);
    test::TEcrivainFormesAnciennes e;
    // With four bytes for each integer, this line writes 16 bytes. The week image is a 64-bit
    // value stored as two 32-bit halves, low half first, which brings the record to 24.
    e.Entier(0).Cardinal(AIdent).Cardinal(AProf).Entier(ADuree);
    e.Cardinal(uint32_t(semaines.Image())).Cardinal(uint32_t(uint64_t(semaines.Image()) >> 32));
    e.Cardinal(ATypologie).Cardinal(AMatiere).Cardinal(20).Cardinal(0).Entier(APlace).Octet(0).Double(45000);
    e.Octet(AEtat).Double(45001);
    // The fields written so far take 62 bytes; 36 zero bytes bring the record to 98, and the last
    // four-byte value to the 102 it must have. Adding a field above means shortening this filler
    // by the same amount.
    QByteArray o = e.Octets() + QByteArray(36, '\0');
    test::TEcrivainFormesAnciennes fin;
    return o + fin.Cardinal(0).Octets();
}

// A record of 17 bytes: four integers and the state. It names its request and its resource by
// ident and carries no weeks of its own.
QByteArray SalleSeptX(uint32_t AIdent, uint32_t ADemande, uint32_t ARessource, uint8_t AEtat) {
    test::TEcrivainFormesAnciennes e;
    return e.Entier(0).Cardinal(AIdent).Cardinal(ADemande).Cardinal(ARessource).Octet(AEtat).Octets();
}

class ConversionDemandesReservation : public test::TBancFormesNet {
protected:
    // The base has to exist before the service, which is created on it and put in the list that a
    // test later hands to the base.
    void SetUp() override {
        DeclarerFormesNetReservations();
        CreerBase();
        CreerServiceInvocable<TServiceDemandeReservation>(&Liste, nullptr, Base.get());
    }
    // The net base opened, the base's services are the booking service alone.
    void OuvrirAvecService(TypeVersion AVersion) {
        Ouvrir(AVersion);
        Base->SetProxiesServices(&Liste);
    }
    // The net base goes first, then the global former time grid is reset so that the next test
    // does not inherit it. The base lets go of the service list before the list is emptied, so it
    // never points at services already destroyed.
    void TearDown() override {
        NetBase.reset();
        AncienneGrilleHoraire() = TGrilleHoraire();
        Base->SetProxiesServices(nullptr);
        Liste.Vider();
        for (const char16_t* tag : cTagsConversionDemandes) RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    // Returns the number of the new article in its table. Old records need its ident instead,
    // which the test looks up separately.
    uint32_t Ressource(TypeGenreRessource AGenre, const QString& ANom) {
        TypeRessource r;
        Xi<TXiRessource>().InitialiserArticle(&r);
        r.Nom = ANom;
        r.Genre = AGenre;
        return Xi<TXiRessource>().AjouterArticle(r);
    }

    // Being a member of the derived class, the list is destroyed before the base inherited from
    // the bench, hence the need to detach it in TearDown.
    TListeProxiesServicesInvocables Liste;
};

TEST_F(ConversionDemandesReservation, AnAcceptedSevenXRequestGetsItsPictureAndRoomFromTheService) {
    const uint32_t prof = Ressource(TypeGenreRessource::Professeur, u"DUPONT"_qs);
    const uint32_t salle = Ressource(TypeGenreRessource::Salle, u"B12"_qs);
    TypeMatiere m;
    Xi<TXiMatiere>().InitialiserArticle(&m);
    m.Libelle = u"Chimie"_qs;
    const uint32_t matiere = Xi<TXiMatiere>().AjouterArticle(m);
    TypeTypologieCours t;
    Xi<TXiTypologieCours>().InitialiserArticle(&t);
    t.Nom = u"TP"_qs;
    const uint32_t typologie = Xi<TXiTypologieCours>().AjouterArticle(t);
    // Turns a table number into the ident that the 7.x records use for their references.
    const auto id = [](auto& ATable, uint32_t n) { return ATable.IdentParNumero(n); };

    // The resources, subject and course type are added before the opening, so the idents written
    // in the request already have their articles when it is read.
    OuvrirAvecService({7, 5, 0});
    EXPECT_TRUE(test::LireNetTableEssai(
                    Table(u"DEMRESERVATION"_qs),
                    test::TableAncienneEssai(1, {DemandeSeptX(1, id(Xi<TXiRessource>(), prof), 4,
                                                              id(Xi<TXiTypologieCours>(), typologie),
                                                              id(Xi<TXiMatiere>(), matiere), 10, 2)}))
                    .isEmpty());
    auto& demandes = Xi<TXiDemandeReservation>();
    // The request is found by the ident written in its record, 1, which need not be its number in
    // the table; 0 would mean that it was not found.
    ASSERT_NE(demandes.NumeroParIdent(1), 0u);
    // Copied by value, so that the link to the picture can still be used after the next table has
    // been read.
    const TypeDemandeReservation acceptee = *demandes.GetPointeurArticleExistant(demandes.NumeroParIdent(1));
    ASSERT_NE(acceptee.HistoriqueCours, 0u);
    const TypeDemandeReservationHistoriqueCours& h =
        *Xi<TXiDemandeReservationHistoriqueCours>().GetPointeurArticleExistant(acceptee.HistoriqueCours);
    // The picture repeats the request's duration 4 and place 10, and its idents have become table
    // numbers again.
    EXPECT_EQ(h.DureeDemande, 4);
    EXPECT_EQ(h.NumeroMatiere, matiere);
    EXPECT_EQ(h.NumeroTypologie, typologie);
    EXPECT_EQ(h.Place, 10);

    // The room it was given (state 2) becomes a resource of the picture over its weeks.
    EXPECT_TRUE(test::LireNetTableEssai(
                    Table(u"DEMRESERVATIONRESSOURCE"_qs),
                    test::TableAncienneEssai(1, {SalleSeptX(1, 1, id(Xi<TXiRessource>(), salle), 2)}))
                    .isEmpty());
    auto& ressources = Xi<TXiRelationDemandeReservationHistoriqueCoursRessource>();
    const std::vector<uint32_t> liens = ressources.GetRessourcesDeHistorique(acceptee.HistoriqueCours);
    // Stops the test before the calls to front() below if no link was made; a second link would
    // fail here too.
    ASSERT_EQ(liens.size(), 1u);
    EXPECT_EQ(ressources.GetPointeurArticleExistant(liens.front())->NumeroRessource, salle);
    // These weeks can only come from the request, since the room's record holds none.
    EXPECT_EQ(ressources.GetPointeurArticleExistant(liens.front())->DomaineRessource,
              SemainesConversion(5, 7));
}

}  // namespace
}  // namespace orv
