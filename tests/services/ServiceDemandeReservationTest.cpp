// Room-booking requests on the tiny generated planning in service: one teacher and a
// colleague, one secretary of the rooms' user group, an administrator and a consultant.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Matiere.h"
#include "model/queries/RequetesCours.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/courses/ServiceDemandeReservation.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using EtatDR = TypeEtatDemandeReservation;
// Failures are gathered in the returned result instead of undoing the call, so the tests read them
// with RefusElement.
constexpr auto cContinuerDR = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

// Builds a set of weeks from one interval; the tests use the same bounds again where a lock or a
// granted room must match the weeks requested.
TypeDomaine SemainesDR(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// The message of the first element an array call reports; empty when it reports none.
QString RefusElement(const Ref<IResultat>& AResultat) {
    // A null result and one without error both mean success here, and give an empty string.
    if (!AResultat || !AResultat->EstErreur()) return {};
    const TypeTableauResultats r = AResultat->GetTousLesResultats();
    // The overall result can be in its own list, so it is skipped to reach the message of an
    // element. If no element is in error, the overall message is used, as when a call is refused
    // before it looks at its elements.
    for (const Ref<IResultat>& x : r)
        if (x && x.get() != AResultat.get() && x->EstErreur()) return x->GetMessage();
    return AResultat->GetMessage();
}

// The message of the refusal a direct call raises; empty when it raises none.
QString RefusDe(const std::function<void()>& AAppel) {
    // Only EResultat is turned into a message; another kind of exception goes through and fails
    // the test.
    try {
        AAppel();
    } catch (const EResultat& e) {
        return e.Message();
    }
    return {};
}

// Two bases work together here: U holds the original users and groups, S the planning with its
// copies of them. Requests name the copies, so tests pass CopieSecretaire or GroupeSalles to the
// service and the originals to Connecter.
class ServiceDemandeReservationTest : public testing::Test {
protected:
    // The order matters: groups come before the users assigned to them, and originals before their
    // copies, which record the original's number. The administrator is connected last, so each
    // test starts with those rights.
    ServiceDemandeReservationTest() {
        const uint32_t profil = U.Profil(u"Planning"_qs, u"4000"_qs);
        U.Enregistrer(profil);
        const QByteArray aucun(32, '\0');
        // The rooms' managers may ask for rooms, which planners by default may not.
        TypeDroitGroupeUtilisateurs droits = EnsembleEnDroits(DroitsParDefautAutorisation(GA_Modif));
        droits.CreationDemande = true;
        // The group receives its rights as bytes, so the changed structure goes back through the
        // set form first. The array is passed by address and must outlive the call.
        const QByteArray octets = DroitsEnOctets(DroitsEnEnsemble(droits));
        const uint32_t gestion = U.Groupe(u"Gestion des salles"_qs, GA_Modif, &octets);
        GroupeSalles = CopieGroupe(gestion);
        const uint32_t admins = U.Groupe(u"Administrateurs"_qs, GA_Admin);
        const uint32_t lecteurs = U.Groupe(u"Lecteurs"_qs, GA_Consult, &aucun);
        Admin = U.Utilisateur(u"ADMIN"_qs);
        Secretaire = U.Utilisateur(u"SECRETAIRE"_qs);
        Consultant = U.Utilisateur(u"LECTEUR"_qs);
        U.Affecter(Admin, profil, admins);
        U.Affecter(Secretaire, profil, gestion);
        U.Affecter(Consultant, profil, lecteurs);
        CopieAdmin = Copie(Admin, 0);
        // The secretary's copy is tied to the copied group, and this link is what lets a user and
        // a group replace each other as recipients.
        CopieSecretaire = Copie(Secretaire, GroupeSalles);
        // The consultant belongs to no recipient group: only forcing could let them answer.
        CopieConsultant = Copie(Consultant, 0);
        // The generated rooms include room groups. Leaving these out gives tests rooms that can be
        // requested and placed one by one.
        for (const uint32_t s : S.P.Salles)
            if (std::find(S.P.GroupesSalles.begin(), S.P.GroupesSalles.end(), s) == S.P.GroupesSalles.end())
                Salles.push_back(s);
        Connecter(Admin);
    }
    // The body runs before the members are destroyed, so the user base is detached while the
    // planning base given to Connecter still exists.
    ~ServiceDemandeReservationTest() override { U.Deconnecter(); }

    // Makes the planning's own row for a user group; the returned number is the copy's, not
    // AGroupe.
    uint32_t CopieGroupe(uint32_t AGroupe) {
        TypeCopieGroupeUtilisateur g;
        Groupes->InitialiserArticle(&g);
        g.NoOriginal = AGroupe;
        g.Nom = u"Gestion des salles"_qs;
        return Groupes->AjouterArticle(g);
    }
    uint32_t Copie(uint32_t AUtilisateur, uint32_t AGroupe) {
        TypeCopieUtilisateur c;
        Copies->InitialiserArticle(&c);
        c.NoOriginal = AUtilisateur;
        // The name is read from the original, so AUtilisateur must already exist in the user base.
        c.Nom = U.Utilisateurs().GetPointeurArticleExistant(AUtilisateur)->Nom;
        c.NoCopieGroupe = AGroupe;
        return Copies->AjouterArticle(c);
    }
    // Calls run for AUtilisateur, and the base makes its rows for them.
    void Connecter(uint32_t AUtilisateur) {
        // The connected user is recorded in two places, the planning and the user base. Both must
        // change together, or rights would be judged for one user and rows made for another.
        S.P.Connecte->Ident = U.Ident(AUtilisateur);
        S.P.Connecte->Numero = AUtilisateur;
        U.Connecter(AUtilisateur, &S.Base());
    }

    // A teacher's request for ASalles (none: one request without a room) on a new course
    // holding AAutres; the lowest request made.
    uint32_t DemandeProfesseur(uint32_t AProfesseur, const TCardinalDynArray& ARessources,
                               TypeDomaine ASemaines = SemainesDR(10, 12), uint32_t* ACours = nullptr) {
        TNumero<TXiDemandeReservation> n;
        TNumero<TXiCours> cours;
        Service->CreerSansCourExistant(TypeDemandeurDemandeReservation::ddrProfesseur, AProfesseur, 2,
                                       ASemaines, 0, 0, 0, TColor(0x00FF00), TypeGenreCalendrier::P1, 0, 0, 0,
                                       TypeEtatLorsDemande::eld_Libre, ARessources, {}, {}, u"Merci"_qs,
                                       cours, n);
        // Not reached when the creation is refused, since the exception leaves first; the caller's
        // variable then keeps its value.
        if (ACours) *ACours = cours;
        return n;
    }
    // The request is made in the name of the secretary's copy, but the rights are those of whoever
    // is connected. Tests therefore call Connecter(Secretaire) beforehand.
    uint32_t DemandeSecretaire(const TCardinalDynArray& ARessources, uint32_t* ACours = nullptr) {
        TNumero<TXiDemandeReservation> n;
        TNumero<TXiCours> cours;
        Service->CreerSansCourExistant(TypeDemandeurDemandeReservation::ddrUtilisateur, CopieSecretaire, 2,
                                       SemainesDR(10, 12), 0, 0, 0, TColor(0), TypeGenreCalendrier::P1, 0, 0,
                                       0, TypeEtatLorsDemande::eld_Libre, ARessources, {}, {}, QString(),
                                       cours, n);
        if (ACours) *ACours = cours;
        return n;
    }
    // Sends one request through the array call. AProfesseur 0 means that the connected user acts,
    // another value that the teacher does. A refusal comes back in the result instead of being
    // raised, and the count of problems is dropped.
    Ref<IResultat> Changer(uint32_t ADemande, EtatDR AEtat, uint32_t AProfesseur = 0, bool AForce = false,
                           bool ASupprimerCours = false) {
        int32_t problemes = 0;
        return Service->ModifierEtatDemandeTableau({ADemande}, AEtat, AProfesseur, ASupprimerCours, problemes,
                                                   AForce, cContinuerDR);
    }
    const TypeDemandeReservation& Demande(uint32_t n) const {
        return *Demandes->GetPointeurArticleExistant(n);
    }
    // Asks for groups and users together, because a request may be addressed to either kind.
    std::vector<TypeAdministre> Destinataires(uint32_t n) const {
        return S.Base().ObjetRequis<TXiRelationDemandeReservationDestinataire>()->GetDestinatairesDeDemande(
            n, {TypeGenreAdministre::Grp, TypeGenreAdministre::User});
    }
    TCardinalDynArray RessourcesCours(uint32_t ACours) const {
        TCardinalDynArray r;
        S.Base().ObjetRequis<TRequetesCours>()->GetRessourcesDuCours(ACours, r);
        // Sorted so that tests can compare with a list without depending on the order of the
        // query.
        std::sort(r.begin(), r.end());
        return r;
    }

    // U is declared before S, so it is built first and destroyed last. The pointers and the
    // service below are taken from S and must stay after it.
    test::TBaseUtilisateursEssai U;
    test::TPlanningServicesCours S;
    TXiDemandeReservation* Demandes = S.Base().ObjetRequis<TXiDemandeReservation>();
    TXiCopieUtilisateur* Copies = S.Base().ObjetRequis<TXiCopieUtilisateur>();
    TXiCopieGroupeUtilisateur* Groupes = S.Base().ObjetRequis<TXiCopieGroupeUtilisateur>();
    TXiCours* Cours = S.Base().ObjetRequis<TXiCours>();
    Ref<IServiceDemandeReservation> Service = ServiceDeLaBaseRequis<IServiceDemandeReservation>(*S.Liste());
    uint32_t GroupeSalles = 0, Admin = 0, Secretaire = 0, Consultant = 0;
    uint32_t CopieAdmin = 0, CopieSecretaire = 0, CopieConsultant = 0;
    std::vector<uint32_t> Salles;  // plain rooms, no room groups
};

TEST_F(ServiceDemandeReservationTest, ATeacherAsksOneRequestPerRoomOnOneCourseHoldingTheOtherResources) {
    ASSERT_GE(Salles.size(), 2u);
    const uint32_t basse = std::min(Salles[0], Salles[1]), haute = std::max(Salles[0], Salles[1]);
    const uint32_t classe = S.P.Classes.front(), prof = S.P.Professeurs.front();
    // The generated planning may already hold requests of this teacher, so the new ones are found
    // by comparing with this list.
    const std::vector<uint32_t> avant =
        Demandes->GetDemandesDuDemandeur(prof, TypeDemandeurDemandeReservation::ddrProfesseur);
    uint32_t cours = 0;
    // The higher room is given first and twice, with a class between: the service has to sort out
    // rooms from other resources, drop the repeat and order the rooms itself.
    const uint32_t n = DemandeProfesseur(prof, {haute, classe, basse, haute}, SemainesDR(10, 12), &cours);

    std::vector<uint32_t> siennes;
    for (const uint32_t d :
         Demandes->GetDemandesDuDemandeur(prof, TypeDemandeurDemandeReservation::ddrProfesseur))
        if (std::find(avant.begin(), avant.end(), d) == avant.end()) siennes.push_back(d);
    // Two distinct rooms make two requests, although three room entries were given.
    ASSERT_EQ(siennes.size(), 2u);
    EXPECT_EQ(n, siennes.front());
    auto* initiales = S.Base().ObjetRequis<TXiRelationDemandeReservationSalleInitiale>();
    // Gives 0 unless there is exactly one link, so a request with no initial room and one with
    // several both fail the checks below.
    const auto salleInitiale = [&](uint32_t d) {
        const std::vector<uint32_t> liens = initiales->GetSallesInitialesDeDemande(d);
        return liens.size() == 1 ? initiales->GetPointeurArticleExistant(liens.front())->NumeroRessource : 0u;
    };
    // Requests are made in rising order of room number, so the lowest request, the one returned,
    // carries the lower room.
    EXPECT_EQ(salleInitiale(siennes[0]), basse);
    EXPECT_EQ(salleInitiale(siennes[1]), haute);
    for (const uint32_t d : siennes) {
        EXPECT_EQ(Demande(d).NumeroCours, cours);
        EXPECT_EQ(Demande(d).EtatDemande, EtatDR::tdrDemandeAttente);
        EXPECT_EQ(Demande(d).CommentaireDemandeur, u"Merci"_qs);
    }
    // For a teacher the rooms stay wishes on the requests; the course itself receives just the
    // class.
    EXPECT_EQ(RessourcesCours(cours), TCardinalDynArray{classe});
    // No subject given: the booking subject, made once and found again.
    const uint32_t matiere = Cours->GetPointeurArticleExistant(cours)->NumeroMatiere;
    EXPECT_EQ(S.Base().ObjetRequis<TXiMatiere>()->GetPointeurArticleExistant(matiere)->Libelle,
              u"Réservation de salles"_qs);
    uint32_t autreCours = 0;
    DemandeProfesseur(prof, {classe}, SemainesDR(20, 21), &autreCours);
    EXPECT_EQ(Cours->GetPointeurArticleExistant(autreCours)->NumeroMatiere, matiere);
    // A free room's request goes to every user group, the course protected for them.
    const std::vector<TypeAdministre> dest = Destinataires(n);
    // Searched for, not compared as a whole list, because the other groups of the planning are
    // recipients too.
    EXPECT_TRUE(std::any_of(dest.begin(), dest.end(), [&](const TypeAdministre& a) {
        return a.Genre == TypeGenreAdministre::Grp && a.NumeroAdministre == GroupeSalles;
    }));
    EXPECT_EQ(Cours->GetPointeurArticleExistant(cours)->Protection, TypeProtectionAcces::AccesProtege);
}

TEST_F(ServiceDemandeReservationTest, CreationRefusals) {
    const uint32_t prof = S.P.Professeurs.front();
    // Counted once before the loop: no case may leave a request or a course behind, so the same
    // figures hold after each of them.
    const int32_t demandesAvant = Demandes->NombreArticles(), coursAvant = Cours->NombreArticles();
    struct Cas {
        const char* Nom;
        std::function<void()> Appel;
        const char16_t* Message;
    };
    // The cases share one fixture and run in order. The lock set by the second and the user
    // connected by the third stay in force, so a case added at the end would inherit both.
    const std::vector<Cas> cas = {
        {"a teacher's request naming a class as the teacher",
         [&] { DemandeProfesseur(S.P.Classes.front(), {Salles.front()}); }, u"Contexte d'appel incorrect"},
        {"weeks that are all locked",
         [&] {
             // Locks exactly the weeks 10 to 12 that the request asks for, which leaves no week to
             // place the course in.
             S.Base().ObjetRequis<TParametresTemps>()->SetDomaineVerrouillage(SemainesDR(10, 12));
             DemandeProfesseur(prof, {Salles.front()});
         },
         u"Erreur sur traitement comptabilisée dans les Echecs"},
        {"a user without the booking right",
         [&] {
             // The weeks are still locked from the case before, yet the message is about rights:
             // the right to book is what gets reported first.
             Connecter(Consultant);
             TNumero<TXiCours> cours;
             TNumero<TXiDemandeReservation> n;
             Service->CreerSansCourExistant(TypeDemandeurDemandeReservation::ddrUtilisateur, CopieConsultant,
                                            2, SemainesDR(10, 12), 0, 0, 0, TColor(0),
                                            TypeGenreCalendrier::P1, 0, 0, 0, TypeEtatLorsDemande::eld_Libre,
                                            {Salles.front()}, {}, {}, QString(), cours, n);
         },
         u"Droits insuffisants"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(test::MessageRefus(c.Appel), QString::fromUtf16(c.Message));
        EXPECT_EQ(Demandes->NombreArticles(), demandesAvant);
        EXPECT_EQ(Cours->NombreArticles(), coursAvant);
    }
}

TEST_F(ServiceDemandeReservationTest, AUserWithFreeRoomsMakesOneRequestWhoseCourseHoldsTheRooms) {
    Connecter(Secretaire);
    uint32_t cours = 0;
    const uint32_t n = DemandeSecretaire({Salles[0], Salles[1]}, &cours);
    // Two rooms still give a single request, unlike a teacher's, which is split by room.
    EXPECT_EQ(
        Demandes->GetDemandesDuDemandeur(CopieSecretaire, TypeDemandeurDemandeReservation::ddrUtilisateur),
        std::vector<uint32_t>{n});
    // The rooms are already on the course, so none is recorded as a wish still to be answered.
    EXPECT_TRUE(S.Base()
                    .ObjetRequis<TXiRelationDemandeReservationSalleInitiale>()
                    ->GetSallesInitialesDeDemande(n)
                    .empty());
    TCardinalDynArray salles{Salles[0], Salles[1]};
    std::sort(salles.begin(), salles.end());
    EXPECT_EQ(RessourcesCours(cours), salles);
    // Without any resource, the course is made all the same.
    uint32_t vide = 0;
    // The number of the request is not needed; what counts is that an empty list of resources
    // still yields a course.
    DemandeSecretaire({}, &vide);
    EXPECT_TRUE(Cours->ArticleExiste(vide));
    EXPECT_TRUE(RessourcesCours(vide).isEmpty());
}

TEST_F(ServiceDemandeReservationTest, StatesFollowTheTableOfChanges) {
    const uint32_t prof = S.P.Professeurs[0], collegue = S.P.Professeurs[1];
    const QString echec = u"Erreur sur traitement comptabilisée dans les Echecs"_qs;
    // One row of the table: the change to try on a fresh request, the refusal expected, then the
    // state and signature the request must show.
    struct Cas {
        const char* Nom;
        std::function<Ref<IResultat>(uint32_t)> Changement;
        QString Refus;  // empty: done
        EtatDR Etat;
        bool TraiteeParAdmin;
    };
    // Most rows turn on who acts. The last argument but one of Changer is the force flag in two of
    // them, where forcing must not help: there is no room to accept, or the user may not force.
    const std::vector<Cas> cas = {
        {"a colleague cannot cancel",
         [&](uint32_t d) { return Changer(d, EtatDR::tdrDemandeAnnulee, collegue); }, echec,
         EtatDR::tdrDemandeAttente, false},
        {"the requester cancels",
         [&](uint32_t d) { return Changer(d, EtatDR::tdrDemandeAnnulee, prof); },
         {},
         EtatDR::tdrDemandeAnnulee,
         false},
        {"an administrator refuses",
         [&](uint32_t d) { return Changer(d, EtatDR::tdrDemandeRefusee); },
         {},
         EtatDR::tdrDemandeRefusee,
         true},
        {"a refusal for a teacher is not signed",
         [&](uint32_t d) { return Changer(d, EtatDR::tdrDemandeRefusee, prof); },
         {},
         EtatDR::tdrDemandeRefusee,
         false},
        {"no room given: no acceptance, even forced",
         [&](uint32_t d) { return Changer(d, EtatDR::tdrDemandeValidee, 0, true); }, echec,
         EtatDR::tdrDemandeAttente, false},
        {"nothing goes back to waiting", [&](uint32_t d) { return Changer(d, EtatDR::tdrDemandeAttente); },
         u"Contexte d'appel incorrect"_qs, EtatDR::tdrDemandeAttente, false},
        {"a consultant's forced refusal is not forced",
         [&](uint32_t d) {
             // Switched inside the change, after the request has been made, so that only the
             // answer is given with the consultant's rights.
             Connecter(Consultant);
             return Changer(d, EtatDR::tdrDemandeRefusee, 0, true);
         },
         echec, EtatDR::tdrDemandeAttente, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A row may have left another user connected, so the administrator is restored before each
        // new request.
        Connecter(Admin);
        uint32_t cours = 0;
        // Each row needs a new request because an answer is final. It holds a class and no room,
        // which is why the acceptance row is refused.
        const uint32_t d = DemandeProfesseur(prof, {S.P.Classes.front()}, SemainesDR(10, 12), &cours);
        EXPECT_EQ(RefusElement(c.Changement(d)), c.Refus);
        const TypeDemandeReservation& x = Demande(d);
        EXPECT_EQ(x.EtatDemande, c.Etat);
        // Cancellations, untouched requests and refusals made for a teacher all keep 0; the
        // administrator's copy appears just where that user answered.
        EXPECT_EQ(x.TraiteePar, c.TraiteeParAdmin ? CopieAdmin : 0u);
        if (c.Etat == EtatDR::tdrDemandeAttente) {
            // A refused change must leave the request attached to its course.
            EXPECT_EQ(x.NumeroCours, cours);
            continue;
        }
        // Answered once and for all: the course is let go, its state recorded.
        EXPECT_EQ(x.NumeroCours, 0u);
        // Stops the test here, since the record with this number is dereferenced next.
        ASSERT_NE(x.HistoriqueCours, 0u);
        EXPECT_EQ(S.Base()
                      .ObjetRequis<TXiDemandeReservationHistoriqueCours>()
                      ->GetPointeurArticleExistant(x.HistoriqueCours)
                      ->DureeDemande,
                  2);
        // The request lets go of the course without deleting it, because Changer was not asked to.
        EXPECT_TRUE(Cours->ArticleExiste(cours));
        Connecter(Admin);
        // Even an administrator cannot answer again, whether the request was cancelled or refused
        // before.
        EXPECT_EQ(RefusElement(Changer(d, EtatDR::tdrDemandeRefusee)), echec);
    }
}

TEST_F(ServiceDemandeReservationTest, AGrantedRoomLetsTheRequestBeAccepted) {
    const uint32_t prof = S.P.Professeurs[0];
    uint32_t cours = 0;
    const uint32_t d =
        DemandeProfesseur(prof, {S.P.Classes.front(), Salles.front()}, SemainesDR(10, 12), &cours);
    // The room is granted for the weeks of a placed course, so the rest of the test makes no sense
    // if the generated planning could not place it.
    ASSERT_TRUE(EtatCoursPlace(Cours->GetPointeurArticleExistant(cours)->Etat));
    // The weeks match those of the request. The grant puts the room on the course and links it to
    // the request, and this link is what makes acceptance possible.
    Service->AjouterSalleDansCoursAssocie(d, Salles.front(), SemainesDR(10, 12), false);
    auto* liens = S.Base().ObjetRequis<TXiRelationDemandeReservationRelationCours>();
    ASSERT_EQ(liens->GetRelationsDeDemande(d).size(), 1u);
    // Rooms given in answer keep the requester from cancelling unless forced.
    EXPECT_FALSE(RefusElement(Changer(d, EtatDR::tdrDemandeAnnulee, prof)).isEmpty());
    Connecter(Consultant);
    // With a room granted, nothing in the request itself prevents acceptance any longer, so this
    // refusal is due to the user, forced or not.
    EXPECT_FALSE(RefusElement(Changer(d, EtatDR::tdrDemandeValidee, 0, true)).isEmpty());
    Connecter(Admin);
    EXPECT_EQ(RefusElement(Changer(d, EtatDR::tdrDemandeValidee)), QString());
    EXPECT_EQ(Demande(d).EtatDemande, EtatDR::tdrDemandeValidee);
    EXPECT_EQ(Demande(d).TraiteePar, CopieAdmin);
    // Acceptance clears the links between request and granted room but leaves the room on the
    // course.
    EXPECT_TRUE(liens->GetRelationsDeDemande(d).empty());
    EXPECT_TRUE(RessourcesCours(cours).contains(Salles.front()));
    // The picture holds the class and the room given.
    TypeEnsembleCardinal ressources;
    // The history rows give resource numbers one by one; gathering them in a set makes the check
    // independent of their order.
    auto* historique = S.Base().ObjetRequis<TXiRelationDemandeReservationHistoriqueCoursRessource>();
    for (const uint32_t l : historique->GetRessourcesDeHistorique(Demande(d).HistoriqueCours))
        ressources.Add(historique->GetPointeurArticleExistant(l)->NumeroRessource);
    EXPECT_TRUE(ressources.Contains(S.P.Classes.front()));
    EXPECT_TRUE(ressources.Contains(Salles.front()));
}

TEST_F(ServiceDemandeReservationTest, CancellingWithDeletionKeepsACourseStillInUse) {
    Connecter(Secretaire);
    uint32_t vide = 0, plein = 0;
    const uint32_t a = DemandeSecretaire({}, &vide);
    TNumero<TXiDemandeReservation> b;
    // Attaches a second request to the empty course made for the first, so that course has two
    // users and no resource.
    Service->CreerAvecCoursExistant(TypeDemandeurDemandeReservation::ddrUtilisateur, CopieSecretaire, vide,
                                    SemainesDR(10, 12), 0, 0, TypeGenreCalendrier::P1, 0,
                                    TypeEtatLorsDemande::eld_Libre, {}, {}, QString(), b);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(Demande(b).NumeroCours, vide);
    // This course has a single request but holds a room, the other reason to keep a course.
    const uint32_t c = DemandeSecretaire({Salles.front()}, &plein);

    // The last argument asks for the course to be deleted. The request is cancelled without error
    // even though the course stays.
    EXPECT_EQ(RefusElement(Changer(a, EtatDR::tdrDemandeAnnulee, 0, false, true)), QString());
    EXPECT_TRUE(Cours->ArticleExiste(vide)) << "another request still uses it";
    // With b gone too, the empty course has no request left, and the same call now deletes it.
    EXPECT_EQ(RefusElement(Changer(b, EtatDR::tdrDemandeAnnulee, 0, false, true)), QString());
    EXPECT_FALSE(Cours->ArticleExiste(vide));
    EXPECT_EQ(RefusElement(Changer(c, EtatDR::tdrDemandeAnnulee, 0, false, true)), QString());
    EXPECT_TRUE(Cours->ArticleExiste(plein)) << "it holds a room";
}

TEST_F(ServiceDemandeReservationTest, RecipientsReplaceEachOtherAndTheLastOneStays) {
    const uint32_t d = DemandeProfesseur(S.P.Professeurs.front(), {S.P.Classes.front()});
    TCardinalDynArray utilisateurs, groupes;
    // Sorts the present recipients into the two lists that the removal call takes, users and
    // groups.
    for (const TypeAdministre& a : Destinataires(d))
        (a.Genre == TypeGenreAdministre::User ? utilisateurs : groupes).append(a.NumeroAdministre);
    // Leaving this group out of the removal keeps one recipient, without which the call would be
    // refused.
    groupes.removeAll(GroupeSalles);
    EXPECT_EQ(RefusElement(Service->SupprimerDestinatairesTableau({d}, utilisateurs, groupes, cContinuerDR)),
              QString());
    // Checks the kind as well as the number: users and groups are numbered in separate tables, so
    // the same number may exist in both.
    const auto seul = [&](TypeGenreAdministre AGenre, uint32_t n) {
        const std::vector<TypeAdministre> v = Destinataires(d);
        return v.size() == 1 && v.front().Genre == AGenre && v.front().NumeroAdministre == n;
    };
    EXPECT_TRUE(seul(TypeGenreAdministre::Grp, GroupeSalles));
    // Changing the recipients counts as a transfer and is signed with the connected user's copy.
    EXPECT_EQ(Demande(d).TransfererPar, CopieAdmin);

    // The secretary belongs to this group, so adding the user takes the group's place; adding the
    // group afterwards takes the user's.
    Service->AjouterDestinatairesTableau({d}, {CopieSecretaire}, {}, cContinuerDR);
    EXPECT_TRUE(seul(TypeGenreAdministre::User, CopieSecretaire)) << "a user replaces its group";
    Service->AjouterDestinatairesTableau({d}, {}, {GroupeSalles}, cContinuerDR);
    EXPECT_TRUE(seul(TypeGenreAdministre::Grp, GroupeSalles)) << "a group replaces its users";
    // The group is the sole recipient at this point, so removing it would leave the request with
    // nobody to answer it.
    EXPECT_EQ(RefusElement(Service->SupprimerDestinatairesTableau({d}, {}, {GroupeSalles}, cContinuerDR)),
              u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    EXPECT_TRUE(seul(TypeGenreAdministre::Grp, GroupeSalles));
    // Removed by its link, a recipient goes only while another one stays (a decision: the
    // link's own removal keeps the last recipient as the removal by name does).
    auto* liens = S.Base().ObjetRequis<TXiRelationDemandeReservationDestinataire>();
    const auto lien = [&](TypeGenreAdministre AGenre, uint32_t n) {
        return liens->ChercherRelation({AGenre, n}, d);
    };
    EXPECT_EQ(
        RefusDe([&] {
            // This call raises its refusal where the array calls return theirs, hence RefusDe
            // around it.
            Service->SupprimerDemandeReservationDestinataire(lien(TypeGenreAdministre::Grp, GroupeSalles));
        }),
        u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    EXPECT_TRUE(seul(TypeGenreAdministre::Grp, GroupeSalles));
    // The administrator's copy has no group, so it joins the list without replacing anyone. With
    // two recipients, the link to the group can now be removed.
    Service->AjouterDestinatairesTableau({d}, {CopieAdmin}, {}, cContinuerDR);
    Service->SupprimerDemandeReservationDestinataire(lien(TypeGenreAdministre::Grp, GroupeSalles));
    EXPECT_TRUE(seul(TypeGenreAdministre::User, CopieAdmin));
}

TEST_F(ServiceDemandeReservationTest, TransferMotivesAndDeletions) {
    const uint32_t d = DemandeProfesseur(S.P.Professeurs.front(), {S.P.Classes.front()});
    struct Motif {
        QString Donne, Attendu;
    };
    // The order matters, as each motive starts from the one stored before. The second has two
    // markers, and both become "Salle trop petite", giving "Salle trop petite ; vu : Salle trop
    // petite". The third has no marker and replaces the whole text.
    for (const Motif& m : {Motif{u"Salle trop petite"_qs, u"Salle trop petite"_qs},
                           Motif{u"<<CHAINEAREMPLACER>> ; vu : <<CHAINEAREMPLACER>>"_qs,
                                 u"Salle trop petite ; vu : Salle trop petite"_qs},
                           Motif{u"Autre"_qs, u"Autre"_qs}}) {
        Service->ModifierMotifTransfertTableau({d}, m.Donne, cContinuerDR);
        EXPECT_EQ(Demande(d).MotifTransfert, m.Attendu);
    }
    // A consultant neither changes the motive nor forces a deletion.
    Connecter(Consultant);
    EXPECT_FALSE(RefusElement(Service->ModifierMotifTransfertTableau({d}, u"X"_qs, cContinuerDR)).isEmpty());
    // The force flag does not make up for missing rights: the consultant is refused before the
    // state of the request matters.
    EXPECT_EQ(RefusElement(Service->SupprimerTableau({d}, true, cContinuerDR)), u"Droits insuffisants"_qs);
    // An administrator deletes an answered request, never a waiting one unless forced.
    Connecter(Admin);
    EXPECT_EQ(RefusElement(Service->SupprimerTableau({d}, false, cContinuerDR)),
              u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    // Refusing the request makes it answered, and the deletion that has just failed then succeeds
    // without force.
    Changer(d, EtatDR::tdrDemandeRefusee);
    // Read before the deletion, since the request that holds this number will be gone.
    const uint32_t historique = Demande(d).HistoriqueCours;
    EXPECT_EQ(RefusElement(Service->SupprimerTableau({d}, false, cContinuerDR)), QString());
    EXPECT_FALSE(Demandes->ArticleExiste(d));
    // The recorded state of the course and the list of recipients go with the request, so no row
    // is left naming it.
    EXPECT_FALSE(S.Base().ObjetRequis<TXiDemandeReservationHistoriqueCours>()->ArticleExiste(historique));
    EXPECT_TRUE(Destinataires(d).empty());
    Connecter(Secretaire);
    const uint32_t e = DemandeProfesseur(S.P.Professeurs.front(), {S.P.Classes.front()});
    // The secretary may not delete a request plainly, but may force it, even while it is waiting.
    // This is where the secretary differs from the consultant.
    EXPECT_EQ(RefusElement(Service->SupprimerTableau({e}, false, cContinuerDR)), u"Droits insuffisants"_qs);
    EXPECT_EQ(RefusElement(Service->SupprimerTableau({e}, true, cContinuerDR)), QString());
    EXPECT_FALSE(Demandes->ArticleExiste(e));
}

TEST_F(ServiceDemandeReservationTest, OnlyTheConnectedAdministratorOfThePlanningInServiceAdministers) {
    // Obtained once, before the users change, so the loop also shows that this object follows each
    // new connection.
    IGestionUtilisateurConnecte* connecte = S.Base().UtilisateurConnecte();
    for (const auto& [utilisateur, administre] :
         {std::pair{Admin, true}, std::pair{Secretaire, false}, std::pair{Consultant, false}}) {
        Connecter(utilisateur);
        EXPECT_EQ(connecte->ConnecteEstAdministrateur(), administre) << utilisateur;
        // The user of the current call is reached by another path than the base's connected user,
        // and both must give the same answer.
        EXPECT_EQ(UtilisateurAppelEnCours(&S.Base())->ConnecteEstAdministrateur(), administre) << utilisateur;
    }
}

}  // namespace
}  // namespace orv
