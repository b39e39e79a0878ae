// Room-booking requests: the texts of their states, a new request's defaults and the
// references it must hold, the recipients a request is forwarded to and their filtering
// by genre, the course histories of answered requests, and the rooms, sub-families and
// course relations hung on a request.
#include <gtest/gtest.h>

#include "model/planning/DemandeReservation.h"
#include "model/schema/HorlogeModele.h"
#include "support/ArticlesReferences.h"

using namespace orv;
using namespace orv::test;

TEST(DemandeReservationTextes, EveryValueGivesItsOwnNameAndOthersLeaveTheText) {
    // The same text is passed from one value to the next without being emptied, so the comparison
    // also shows that each name replaces the previous text instead of being appended to it.
    QString t = "avant";
    const struct {
        // The four functions take different enumeration types. Lambdas without captures give them
        // one signature, which lets them share a table as plain function pointers. Entries of noms
        // beyond valeurs are null, and the loop stops before reaching them.
        void (*enChaine)(int, QString&);
        int valeurs;
        const char* noms[4];
    } enumerations[] = {
        {[](int v, QString& s) {
             DemandeurDemandeReservationEnChaine(TypeDemandeurDemandeReservation(v), s);
         },
         2,
         {"ddrProfesseur", "ddrUtilisateur"}},
        {[](int v, QString& s) { EtatDemandeReservationEnChaine(TypeEtatDemandeReservation(v), s); },
         4,
         {"tdrDemandeAttente", "tdrDemandeAnnulee", "tdrDemandeValidee", "tdrDemandeRefusee"}},
        {[](int v, QString& s) { EtatLorsDemandeEnChaine(TypeEtatLorsDemande(v), s); },
         2,
         {"eld_Libre", "eld_Problemes"}},
        {[](int v, QString& s) { EtatRessourceDemandeEnChaine(TypeEtatRessourceDemande(v), s); },
         3,
         {"erd_InitialLibre", "erd_InitialProblemes", "erd_Affectes"}},
    };
    for (const auto& e : enumerations) {
        for (int v = 0; v < e.valeurs; ++v) {
            e.enChaine(v, t);
            EXPECT_EQ(t, e.noms[v]);
        }
        // The text is reset because the loop left the last name in it. The value just past the
        // last one must then leave "avant" untouched.
        t = "avant";
        e.enChaine(e.valeurs, t);
        EXPECT_EQ(t, "avant");
    }
}

namespace {

constexpr TDateTime cMaintenant = 46370.375;  // 14 December 2026, 9:00

// Members are built in the order they are declared: the fixed clock, then the base, then the table
// pointers taken from that base, and last the numbers, which the constructor body fills. Keep that
// order, since a table pointer initialised before b would read a base that does not exist yet.
// Tables the tests also use, such as TXiRessource and TXiCours, are not in the list given to the
// base and come with it.
class DemandesReservation : public ::testing::Test {
protected:
    DemandesReservation() {
        prof = AjouterRessource(b, TypeGenreRessource::Professeur, "Durand");
        salle = AjouterRessource(b, TypeGenreRessource::Salle, "B12");
        user = AjouterCopieUtilisateur(b, 1, "Petit");
        groupe = AjouterCopieGroupe(b, 1, "Scolarité");
        autreUser = AjouterCopieUtilisateur(b, 2, "Roux");
        // The tests on recipients depend on this equality. With different numbers, a search that
        // ignored the genre would still find the right row, and mixing up users and groups would
        // go unnoticed.
        EXPECT_EQ(user, groupe);  // the same number in both copy tables
    }
    // Builds a request from the table's own defaults and sets just the requester. Nothing is
    // stored, so a test can still alter the record before adding it.
    TypeDemandeReservation Nouvelle(TypeDemandeurDemandeReservation genre, uint32_t demandeur) {
        TypeDemandeReservation d;
        demandes->InitialiserArticle(&d);
        d.GenreDemandeur = genre;
        d.NumeroDemandeur = demandeur;
        return d;
    }
    // Stores a request and returns its number. A demandeur of 0 stands for prof, so a request
    // without requester has to be built through Nouvelle, as the test of mandatory references
    // does.
    uint32_t Demande(uint32_t demandeur = 0) {
        TypeDemandeReservation d =
            Nouvelle(TypeDemandeurDemandeReservation::ddrProfesseur, demandeur ? demandeur : prof);
        return demandes->AjouterArticle(d);
    }
    // Links a request to a recipient and returns the number of the link, not that of the
    // recipient. Nothing is checked here: refusals come from AjouterArticle and reach the caller
    // as exceptions.
    uint32_t Destinataire(uint32_t demande, TypeGenreAdministre genre, uint32_t numero) {
        TypeRelationDemandeReservationDestinataire r{0, demande, {genre, numero}};
        return destinataires->AjouterArticle(r);
    }

    THorlogeFixe horloge{cMaintenant};
    TBaseReferences b{{"TXiDemandeReservation", "TXiRelationDemandeReservationDestinataire",
                       "TXiRelationDemandeReservationHistoriqueCoursRessource",
                       "TXiRelationDemandeReservationSalleInitiale",
                       "TXiRelationDemandeReservationSousFamille",
                       "TXiRelationDemandeReservationRelationCours"}};
    TXiDemandeReservation* demandes = b.Table<TXiDemandeReservation>();
    TXiRelationDemandeReservationDestinataire* destinataires =
        b.Table<TXiRelationDemandeReservationDestinataire>();
    TXiDemandeReservationHistoriqueCours* historiques = b.Table<TXiDemandeReservationHistoriqueCours>();
    uint32_t prof = 0, salle = 0, user = 0, groupe = 0, autreUser = 0;
};

}  // namespace

TEST_F(DemandesReservation, ANewRequestWaitsAndIsDatedByTheModelsClock) {
    TypeDemandeReservation d = Nouvelle(TypeDemandeurDemandeReservation::ddrProfesseur, prof);
    EXPECT_EQ(d.EtatDemande, TypeEtatDemandeReservation::tdrDemandeAttente);
    EXPECT_EQ(d.DateDemande, cMaintenant);
    EXPECT_EQ(d.PeriodeCalendrier, TypeGenreCalendrier::P1);
    EXPECT_EQ(d.DateReponse, 0.0);
    EXPECT_EQ(d.NumeroCours, 0u);
    EXPECT_EQ(d.HistoriqueCours, 0u);
    // Moving the clock one day on shows that the date is read each time a record is initialised,
    // not once when the table is created.
    horloge.Definir(cMaintenant + 1);
    EXPECT_EQ(Nouvelle(TypeDemandeurDemandeReservation::ddrProfesseur, prof).DateDemande, cMaintenant + 1);
}

TEST_F(DemandesReservation, TheRequesterIsMandatoryInTheTableItsGenreNames) {
    using G = TypeDemandeurDemandeReservation;
    // The genre selects the table in which the number is looked up: resources for ddrProfesseur,
    // user copies for ddrUtilisateur. Number 99 exists in neither. The two accepted rows are
    // stored as requests 1 and 2, which the searches further down rely on.
    const struct {
        const char* quoi;
        G genre;
        uint32_t numero;
        bool accepte;
    } cas[] = {
        {"no requester", G::ddrProfesseur, 0, false},
        {"a missing resource", G::ddrProfesseur, 99, false},
        {"a user copy that does not exist", G::ddrUtilisateur, 99, false},
        {"a teacher", G::ddrProfesseur, prof, true},
        {"a user copy", G::ddrUtilisateur, autreUser, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        TypeDemandeReservation d = Nouvelle(c.genre, c.numero);
        if (c.accepte)
            EXPECT_NE(demandes->AjouterArticle(d), 0u);
        else
            EXPECT_THROW(demandes->AjouterArticle(d), EExceptionReferencementInvalide);
    }
    // Every other reference may be 0, but what is named must exist.
    for (auto casser : {+[](TypeDemandeReservation& d) { d.NumeroSite = 5; },
                        +[](TypeDemandeReservation& d) { d.NumeroCalendrier = 5; },
                        +[](TypeDemandeReservation& d) { d.NumeroCours = 5; },
                        +[](TypeDemandeReservation& d) { d.TraiteePar = 5; },
                        +[](TypeDemandeReservation& d) { d.TransfererPar = 5; },
                        +[](TypeDemandeReservation& d) { d.HistoriqueCours = 5; }}) {
        // Each round starts from a request that would be accepted and breaks one reference, so the
        // exception can only come from that field. The unary + turns each lambda into a function
        // pointer; without it the lambdas would have six different types and the braced list could
        // not be deduced.
        TypeDemandeReservation d = Nouvelle(G::ddrProfesseur, prof);
        casser(d);
        EXPECT_THROW(demandes->AjouterArticle(d), EExceptionReferencementInvalide);
    }
    // Only the two accepted cases are stored: a refused request leaves no row behind.
    EXPECT_EQ(demandes->NombreArticles(), 2);

    const uint32_t deux = Demande();
    // The search takes number and genre together. The same number asked for as a user finds
    // nothing, although prof has two requests.
    EXPECT_EQ(demandes->GetDemandesDuDemandeur(prof, G::ddrProfesseur), (std::vector<uint32_t>{1, deux}));
    EXPECT_EQ(demandes->GetDemandesDuDemandeur(autreUser, G::ddrUtilisateur), std::vector<uint32_t>{2});
    EXPECT_TRUE(demandes->GetDemandesDuDemandeur(prof, G::ddrUtilisateur).empty());
    // The row is read back whole before it is changed, because ModifierArticle takes a full
    // record: the requester and the date must go back in with the two new references.
    TypeDemandeReservation traitee;
    demandes->LireArticle(deux, traitee);
    traitee.TraiteePar = autreUser;
    traitee.TransfererPar = user;
    demandes->ModifierArticle(deux, traitee);
    // Both searches find the request although the references were set by a modification and not
    // when it was added.
    EXPECT_EQ(demandes->GetDemandesTraiteesPar(autreUser), std::vector<uint32_t>{deux});
    EXPECT_EQ(demandes->GetDemandesTransfereesPar(user), std::vector<uint32_t>{deux});
    EXPECT_THROW(b.Table<TXiRessource>()->SupprimerArticle(prof),
                 EExceptionReferencementArticleSurSuppression);
    // The request names user in TransfererPar and nowhere else, so this optional reference is
    // enough by itself to block the deletion.
    EXPECT_THROW(b.Table<TXiCopieUtilisateur>()->SupprimerArticle(user),
                 EExceptionReferencementArticleSurSuppression);
}

TEST_F(DemandesReservation, EachRecipientReceivesARequestOnceAndIsFilteredByGenre) {
    const uint32_t d1 = Demande(), d2 = Demande();
    const uint32_t aUser = Destinataire(d1, TypeGenreAdministre::User, user);
    // The same user may receive another request: what must be unique is the pair of request and
    // recipient.
    const uint32_t ailleurs = Destinataire(d2, TypeGenreAdministre::User, user);
    const uint32_t aGroupe = Destinataire(d1, TypeGenreAdministre::Grp, groupe);  // same number, other genre
    const uint32_t aAutre = Destinataire(d1, TypeGenreAdministre::User, autreUser);
    // The three refusals have different causes: a pair already stored, a group that does not
    // exist, and request 0, which is not accepted as "none" here. The first raises its own
    // exception type.
    EXPECT_THROW(Destinataire(d1, TypeGenreAdministre::User, user), EExceptionCreationImpossible);
    EXPECT_THROW(Destinataire(d1, TypeGenreAdministre::Grp, 7), EExceptionReferencementInvalide);
    EXPECT_THROW(Destinataire(0, TypeGenreAdministre::User, user), EExceptionReferencementInvalide);

    EXPECT_EQ(destinataires->ChercherRelation({TypeGenreAdministre::Grp, groupe}, d1), aGroupe);
    // A pair that is not stored gives 0, which is therefore never the number of a link.
    EXPECT_EQ(destinataires->ChercherRelation({TypeGenreAdministre::Grp, groupe}, d2), 0u);
    EXPECT_EQ(destinataires->GetRelationsDeAdministre({TypeGenreAdministre::User, user}),
              (std::vector<uint32_t>{aUser, ailleurs}));
    EXPECT_EQ(destinataires->GetRelationsDuDestinataire(groupe, TypeGenreAdministre::Grp),
              std::vector<uint32_t>{aGroupe});

    const TypeEnsembleGenreAdministre tous{TypeGenreAdministre::Grp, TypeGenreAdministre::User};
    // These are numbers of link rows in the order they were added. The row of d2 lies between them
    // and must not appear.
    EXPECT_EQ(destinataires->GetRelationsDeDemande(d1, tous),
              (std::vector<uint32_t>{aUser, aGroupe, aAutre}));
    EXPECT_EQ(destinataires->GetRelationsDeDemande(d1, {TypeGenreAdministre::User}),
              (std::vector<uint32_t>{aUser, aAutre}));
    const auto recus = destinataires->GetDestinatairesDeDemande(d1, tous);
    // An ASSERT, because the loop below reads three elements and must not run on a shorter vector.
    ASSERT_EQ(recus.size(), 3u);
    const TypeAdministre attendus[] = {{TypeGenreAdministre::User, user},
                                       {TypeGenreAdministre::Grp, groupe},
                                       {TypeGenreAdministre::User, autreUser}};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ComparerAdministre(recus[i], attendus[i]), 0) << i;
    const auto utilisateurs = destinataires->GetDestinatairesDeDemande(d1, {TypeGenreAdministre::User});
    ASSERT_EQ(utilisateurs.size(), 2u);
    EXPECT_EQ(utilisateurs[1].NumeroAdministre, autreUser);
    // An empty set of genres selects nothing; it does not mean "no filter". A request number that
    // does not exist gives an empty answer too, not an exception.
    EXPECT_TRUE(destinataires->GetDestinatairesDeDemande(d1, {}).empty());
    EXPECT_TRUE(destinataires->GetDestinatairesDeDemande(d2 + 1, tous).empty());

    EXPECT_THROW(demandes->SupprimerArticle(d1), EExceptionReferencementArticleSurSuppression);
    // The links must go first. While one of them names the request, its deletion is refused, and
    // it does not take its links with it.
    for (uint32_t r : {aUser, aGroupe, aAutre}) destinataires->SupprimerArticle(r);
    EXPECT_NO_THROW(demandes->SupprimerArticle(d1));
}

TEST_F(DemandesReservation, AnAnsweredRequestKeepsItsCourseHistoryWithItsResources) {
    const uint32_t matiere = AjouterMatiere(b, "Chimie");
    const uint32_t typologie = AjouterTypologie(b, "TP");
    EXPECT_EQ(TXiDemandeReservationHistoriqueCours::PlaceIndefinie(), -1);
    TypeDemandeReservationHistoriqueCours h{0, 120, typologie, matiere,
                                            TXiDemandeReservationHistoriqueCours::PlaceIndefinie()};
    const uint32_t historique = historiques->AjouterArticle(h);
    // Type and subject may both be 0, but a subject that is named must exist, as the next record
    // shows with 99.
    TypeDemandeReservationHistoriqueCours sansRien{0, 60, 0, 0, 14};
    historiques->AjouterArticle(sansRien);
    TypeDemandeReservationHistoriqueCours mauvaiseMatiere{0, 60, 0, 99, 14};
    EXPECT_THROW(historiques->AjouterArticle(mauvaiseMatiere), EExceptionReferencementInvalide);
    EXPECT_TRUE(historiques->EstMatiereUtilisee(matiere));
    // The new subject exists but no history names it, so the answer depends on use and not on
    // existence.
    EXPECT_FALSE(historiques->EstMatiereUtilisee(AjouterMatiere(b, "Latin")));
    EXPECT_EQ(historiques->GetHistoriquesDeTypologie(typologie), std::vector<uint32_t>{historique});

    TXiRelationDemandeReservationHistoriqueCoursRessource* ressources =
        b.Table<TXiRelationDemandeReservationHistoriqueCoursRessource>();
    TypeDomaine semaines;
    // The domain is compared as a whole after LireArticle, so it must survive storage with its
    // interval intact.
    semaines.AjouterIntervalle(3, 9);
    TypeRelationDemandeReservationHistoriqueCoursRessource r{0, historique, salle, semaines};
    const uint32_t lien = ressources->AjouterArticle(r);
    EXPECT_EQ(ressources->GetRessourcesDeHistorique(historique), std::vector<uint32_t>{lien});
    TypeRelationDemandeReservationHistoriqueCoursRessource lu;
    ressources->LireArticle(lien, lu);
    EXPECT_EQ(lu.DomaineRessource, semaines);

    TypeDemandeReservation d = Nouvelle(TypeDemandeurDemandeReservation::ddrProfesseur, prof);
    d.EtatDemande = TypeEtatDemandeReservation::tdrDemandeValidee;
    d.HistoriqueCours = historique;
    demandes->AjouterArticle(d);
    // The history is held from two sides, by the link to the room and by the request just added.
    EXPECT_THROW(historiques->SupprimerArticle(historique), EExceptionReferencementArticleSurSuppression);
    // The subject is protected through the history that names it; the request itself does not
    // refer to it directly.
    EXPECT_THROW(b.Table<TXiMatiere>()->SupprimerArticle(matiere),
                 EExceptionReferencementArticleSurSuppression);
}

TEST_F(DemandesReservation, RoomsSubFamiliesAndCourseRelationsHangOnARequest) {
    const uint32_t d = Demande(), autre = Demande();

    TXiRelationDemandeReservationSalleInitiale* salles =
        b.Table<TXiRelationDemandeReservationSalleInitiale>();
    TypeRelationDemandeReservationSalleInitiale s{0, d, salle,
                                                  TypeEtatRessourceDemande::erd_InitialProblemes};
    TypeRelationDemandeReservationSalleInitiale s2{0, autre, salle,
                                                   TypeEtatRessourceDemande::erd_InitialLibre};
    // The declarators are evaluated from left to right, so the link of d is added before that of
    // autre. Both searches below are compared with numbers of link rows, in that order.
    const uint32_t si = salles->AjouterArticle(s), si2 = salles->AjouterArticle(s2);
    EXPECT_EQ(salles->GetSallesInitialesDeDemande(d), std::vector<uint32_t>{si});
    EXPECT_EQ(salles->GetDemandesDeSalle(salle), (std::vector<uint32_t>{si, si2}));

    TXiRelationDemandeReservationSousFamille* sousFamilles =
        b.Table<TXiRelationDemandeReservationSousFamille>();
    const uint32_t sf1 = AjouterSousFamille(b, "Examens"), sf2 = AjouterSousFamille(b, "Colloques");
    // The second sub-family is linked first on purpose. Insertion order would give lf2 before lf1,
    // so the expected order can only come from sorting by sub-family. The record encore repeats
    // the pair of f2 and must be refused.
    TypeRelationDemandeReservationSousFamille f2{0, d, sf2}, f1{0, d, sf1}, encore{0, d, sf2};
    const uint32_t lf2 = sousFamilles->AjouterArticle(f2), lf1 = sousFamilles->AjouterArticle(f1);
    EXPECT_THROW(sousFamilles->AjouterArticle(encore), EExceptionCreationImpossible);
    EXPECT_EQ(sousFamilles->GetSousFamillesDeDemande(d), (std::vector<uint32_t>{lf1, lf2}));  // by sub-family

    // A course relation linked twice to the request comes back once.
    b.Table<TXiPonderation>()->SetPonderationParDefaut(AjouterPonderation(b, 1, 1));
    // The default weighting and type are set, and a subject added, before InitialiserArticle fills
    // the course, which is then stored as it stands.
    b.Table<TXiTypologieCours>()->SetTypologieParDefaut(AjouterTypologie(b, "Cours"));
    AjouterMatiere(b, "Chimie");
    TypeCours c;
    b.Table<TXiCours>()->InitialiserArticle(&c);
    const uint32_t cours = b.Table<TXiCours>()->AjouterArticle(c);
    TXiRelationCours* relationsCours = b.Table<TXiRelationCours>();
    TypeRelationCours rc{0, salle, cours, TypeGenreRessource::Salle, {}};
    TypeRelationCours rcProf{0, prof, cours, TypeGenreRessource::Professeur, {}};
    const uint32_t relationSalle = relationsCours->AjouterArticle(rc);
    const uint32_t relationProf = relationsCours->AjouterArticle(rcProf);
    TXiRelationDemandeReservationRelationCours* liens = b.Table<TXiRelationDemandeReservationRelationCours>();
    std::vector<uint32_t> faits;
    // relationSalle comes twice. Unlike the sub-families, this table accepts the repeated pair, so
    // three rows are stored.
    for (uint32_t relation : {relationSalle, relationProf, relationSalle}) {
        TypeRelationDemandeReservationRelationCours l{0, d, relation};
        faits.push_back(liens->AjouterArticle(l));
    }
    EXPECT_EQ(liens->GetRelationsDeDemande(d), faits);
    // Asked from the course relation, both repeated links come back; GetRelationsCoursDeDemande
    // just below returns the course relations themselves and removes the repeat.
    EXPECT_EQ(liens->GetRelationsDeRelationCours(relationSalle), (std::vector<uint32_t>{faits[0], faits[2]}));
    EXPECT_EQ(liens->GetRelationsCoursDeDemande(d), (std::vector<uint32_t>{relationSalle, relationProf}));
    EXPECT_TRUE(liens->GetRelationsCoursDeDemande(autre).empty());
    EXPECT_THROW(relationsCours->SupprimerArticle(relationSalle),
                 EExceptionReferencementArticleSurSuppression);
    // Rooms, sub-families and course relations still hang on d, and any of these rows is enough to
    // keep it.
    EXPECT_THROW(demandes->SupprimerArticle(d), EExceptionReferencementArticleSurSuppression);
}
