// The room service on a generated planning in service: the number of rooms a room stands
// for against its group's member rooms and courses, the gathering of rooms in groups,
// sites, labels and booking access, and the callers that reach it in process (the
// local-call functions, the check that mends a room's site, the resource deletion).
#include <gtest/gtest.h>

#include "basefiles/VerificateursTables.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Cours.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Site.h"
#include "placement/model/AppelsLocauxServices.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningRequetesCours.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

// Rooms, groups and their changes go through the room service, while checks read the tables and
// queries of the same base. This way a test sees what was really stored and not just what the
// service answered.
class ServiceSalleTest : public testing::Test {
protected:
    // A room of that capacity (0: unlimited).
    uint32_t Salle(uint32_t AEffectif = 0) {
        TNumero<TXiRessource> n;
        // One counter serves the codes and names of the rooms and the names of the sites, so none
        // is repeated within a test.
        const int rang = ++FCompteur;
        Salles->Creer(u"ESSAI%1"_qs.arg(rang), u"Salle d'essai %1"_qs.arg(rang), AEffectif, n);
        return n;
    }
    // A group of ANombreSalles rooms with AMembres member rooms, made through the service.
    uint32_t Groupe(int32_t ANombreSalles, int AMembres, uint32_t AEffectif = 0) {
        // A group is an ordinary room whose count is above 1. The count is set before the members
        // are added, since a room can't join a single room, and the members get the group's own
        // capacity so that the capacity rule lets them in. ANombreSalles must be at least
        // AMembres.
        const uint32_t g = Salle(AEffectif);
        Salles->ModifierNombreSalles(g, ANombreSalles);
        TCardinalDynArray membres;
        for (int i = 0; i < AMembres; ++i) membres.push_back(Salle(AEffectif));
        Salles->ModifierGroupeDeSalleDuTableau(membres, g, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        return g;
    }
    // A course placed at APlace over the weeks, one place long, taking the room ATimes times.
    uint32_t CoursAvec(uint32_t ASalle, int32_t APlace, int ADebut, int AFin, int AFois = 1) {
        // Both weeks are included: 1 to 4 and 5 to 8 don't meet, while 1 to 4 and 3 to 8 share
        // weeks 3 and 4.
        return test::AjouterCoursPlace(S.Base(), APlace, test::SemainesRC(ADebut, AFin), ASalle,
                                       TypeGenreRessource::Salle, AFois);
    }
    const TypeRessource& Lire(uint32_t n) const { return *Ressources->GetPointeurArticleExistant(n); }
    int32_t Nombre(uint32_t n) const { return Lire(n).NombreSalles; }
    // The set is returned by value, so a test can keep the members it had before a call and
    // compare them with those it has after.
    TypeEnsembleCardinal Membres(uint32_t AGroupe) const {
        TypeEnsembleCardinal m;
        Requetes->SallesDuGroupe(AGroupe, m);
        return m;
    }
    uint32_t NouveauSite() {
        auto* sites = S.Base().ObjetRequis<TXiSite>();
        TypeSite s;
        sites->InitialiserArticle(&s);
        s.Nom = u"Annexe %1"_qs.arg(++FCompteur);
        return sites->AjouterArticle(s);
    }

    // S is declared first because the members below are obtained from it, and members are
    // destroyed in reverse order, so the service reference is released before the planning goes.
    test::TPlanningServicesCours S;
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    TRequetesSalles* Requetes = S.Base().ObjetRequis<TRequetesSalles>();
    TXiLibelleSalle* Libelles = S.Base().ObjetRequis<TXiLibelleSalle>();
    Ref<IServiceSalle> Salles = ServiceDeLaBaseRequis<IServiceSalle>(*S.Liste());

private:
    int FCompteur = 0;
};

TEST_F(ServiceSalleTest, TheRoomInterfaceFollowsTheResourceOnesSixtyMethods) {
    EXPECT_EQ(S.Base().ProxiesServices()->GetProxy(IServiceSalle::IID)->GetTypeDeClient(), 4u);
    const TInterfaceDesc& salle = DescInterface<IServiceSalle>();
    EXPECT_EQ(salle.IndiceMethode(u"CreerRessource"), 0);
    // The room interface's own methods are numbered after the 60 it inherits: Creer at 60, the
    // third at 62 and the tenth at 69.
    EXPECT_EQ(salle.IndiceMethode(u"Creer"), 60);
    EXPECT_EQ(salle.IndiceMethode(u"ModifierNombreSalles"), 62);
    EXPECT_EQ(salle.IndiceMethode(u"ModifierAccessibleALaReservationTableau"), 69);
}

TEST_F(ServiceSalleTest, TheRoomCountIsCheckedAgainstKindGroupAndMembers) {
    const uint32_t simple = Salle();
    // This group is full, three members for a count of 3, while libre below has one member for a
    // count of 2. That difference decides which reductions are accepted.
    const uint32_t trois = Groupe(3, 3);
    const uint32_t membre = Membres(trois)[0];
    const uint32_t libre = Groupe(2, 1);
    const uint32_t prof = S.P.Professeurs.at(0);
    // The cases run in order on the same rooms, so Apres is also the starting point of the next
    // case for that room: trois is refused 1 and 2, stays at 3, then grows to 6. A group of three
    // members can't fall to 2 or 1, but libre, with a single member, can fall to 1.
    const struct {
        uint32_t Ressource;
        int32_t Nombre;
        const char16_t* Refus;  // empty: accepted
        int32_t Apres;
    } cas[] = {
        // A count of 0 or less is refused before the kind is looked at.
        {prof, 0, u"Modification impossible", 0},
        {simple, -1, u"Modification impossible", 1},
        {prof, 2, u"Contexte d'appel incorrect", 0},
        {simple, 1, u"", 1},
        {trois, 3, u"", 3},
        {membre, 2, u"La ressource est déjà dans un groupe", 1},
        {trois, 1, u"Le groupe de salles est non vide", 3},
        {trois, 2, u"Le nombre de salles est trop faible", 3},
        {trois, 6, u"", 6},
        {libre, 1, u"", 1},
        {simple, 4, u"", 4},
    };
    for (const auto& c : cas) {
        // The empty text of an accepted case equals what MessageRefus gives when nothing is
        // thrown, so one comparison serves both outcomes.
        EXPECT_EQ(MessageRefus([&] { Salles->ModifierNombreSalles(c.Ressource, c.Nombre); }),
                  QString::fromUtf16(c.Refus))
            << c.Ressource << " " << c.Nombre;
        // The count of a teacher isn't compared, so Apres has no effect in those cases.
        if (c.Ressource != prof) {
            EXPECT_EQ(Nombre(c.Ressource), c.Apres) << c.Ressource << " " << c.Nombre;
        }
    }
}

TEST_F(ServiceSalleTest, AGroupShrinksToWhatItsCoursesUseAtOnce) {
    // With two members, the group could shrink to 2 if members alone counted; the refusal below
    // therefore comes from its courses.
    const uint32_t g = Groupe(5, 2);
    // Three courses at one place of the same weeks, another elsewhere: three at once.
    for (int i = 0; i < 3; ++i) CoursAvec(g, 4, 1, 10);
    // Four courses use the group, but this one is at another place, so three at most run together.
    // The lower limit is that peak and not the total, which is why 3 is accepted and 2 is not.
    CoursAvec(g, 9, 1, 10);
    EXPECT_EQ(MessageRefus([&] { Salles->ModifierNombreSalles(g, 2); }),
              u"Le nombre de salles est trop faible");
    EXPECT_EQ(Nombre(g), 5);
    Salles->ModifierNombreSalles(g, 3);
    EXPECT_EQ(Nombre(g), 3);
    // One course taking four of its rooms needs four.
    const uint32_t h = Groupe(5, 0);
    // A course counts for as many rooms as it takes: a single course in a single week is enough to
    // require four.
    CoursAvec(h, 2, 1, 1, 4);
    EXPECT_EQ(MessageRefus([&] { Salles->ModifierNombreSalles(h, 3); }),
              u"Le nombre de salles est trop faible");
}

TEST_F(ServiceSalleTest, AGroupBecomesASingleRoomOnlyWhenItsCoursesNeverTakeTwo) {
    const uint32_t deuxFois = Groupe(2, 1);
    // One course takes the room twice, which a single room can't provide. The message differs from
    // the one for two courses running together.
    CoursAvec(deuxFois, 0, 1, 4, 2);
    EXPECT_EQ(MessageRefus([&] { Salles->ModifierNombreSalles(deuxFois, 1); }),
              u"Plus d'une salle est utilisée");
    const uint32_t ensemble = Groupe(2, 0);
    CoursAvec(ensemble, 6, 1, 4);
    // Same place as the course above, and weeks 3 and 4 in common: two rooms are needed in those
    // weeks.
    CoursAvec(ensemble, 6, 3, 8);
    EXPECT_EQ(MessageRefus([&] { Salles->ModifierNombreSalles(ensemble, 1); }),
              u"Plus d'une salle simultanée");
    const uint32_t tourATour = Groupe(2, 0);
    CoursAvec(tourATour, 6, 1, 4);
    // Same place again, but the weeks follow each other without overlapping, so one room can serve
    // both courses in turn.
    CoursAvec(tourATour, 6, 5, 8);
    Salles->ModifierNombreSalles(tourATour, 1);
    EXPECT_EQ(Nombre(tourATour), 1);
    // The two refused groups keep their count of 2.
    EXPECT_EQ(Nombre(deuxFois), 2);
    EXPECT_EQ(Nombre(ensemble), 2);
}

TEST_F(ServiceSalleTest, RoomsJoinAGroupWithinItsCountAndCapacity) {
    const uint32_t g = Groupe(4, 2, 30);
    const TypeEnsembleCardinal avant = Membres(g);
    // Three rooms where two places are left: the whole call is undone.
    const TCardinalDynArray trois{Salle(40), Salle(40), Salle(40)};
    EXPECT_EQ(MessageRefus([&] {
                  Salles->ModifierGroupeDeSalleDuTableau(trois, g,
                                                         TypeOptionOperationTableau::OOT_ContinuerSiErreur);
              }),
              u"Le nombre de salles est trop faible");
    // Even with the option that goes on after an error, none of the three rooms was let in: the
    // count is judged for the call as a whole.
    EXPECT_EQ(Membres(g), avant);

    const uint32_t illimite = Groupe(3, 0, 0);
    const uint32_t sansLimite = Salle(0);
    // A room must hold at least as many as its group, and 0 counts as unlimited. So 20 is refused
    // for a group of 30 and for an unlimited one, 30 is accepted for 30, and an unlimited room
    // fits both. The two rooms admitted to g bring it to its count of 4.
    const struct {
        uint32_t Salle, Groupe;
        bool Admise;
    } cas[] = {
        {Salle(20), g, false}, {Salle(20), illimite, false}, {Salle(30), g, true},
        {sansLimite, g, true}, {Salle(0), illimite, true},
    };
    for (const auto& c : cas) {
        const QString refus = MessageRefus([&] {
            Salles->ModifierGroupeDeSalleDuTableau({c.Salle}, c.Groupe,
                                                   TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        });
        EXPECT_EQ(refus, c.Admise ? QString()
                                  : u"Cette salle a une capacité insuffisante pour appartenir au groupe."_qs)
            << Lire(c.Salle).EffectifSaisi;
        EXPECT_EQ(Requetes->GroupeDeSalle(c.Salle), c.Admise ? c.Groupe : 0u);
    }
    // A room moves from its group to another, and group 0 only takes it out.
    const uint32_t membre = sansLimite;
    // The room is still in g here: joining another group takes it out of the first without a
    // separate call.
    Salles->ModifierGroupeDeSalleDuTableau({membre}, illimite,
                                           TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    EXPECT_EQ(Requetes->GroupeDeSalle(membre), illimite);
    Salles->ModifierGroupeDeSalleDuTableau({membre}, 0, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    EXPECT_EQ(Requetes->GroupeDeSalle(membre), 0u);
    // Into a single room or a teacher: refused.
    EXPECT_EQ(MessageRefus([&] {
                  // Both rooms are unlimited, so capacity can't be the obstacle: a single room has
                  // a count of 1 and takes no members.
                  Salles->ModifierGroupeDeSalleDuTableau({membre}, Salle(),
                                                         TypeOptionOperationTableau::OOT_AnnulerSiErreur);
              }),
              u"Le nombre de salles est trop faible");
    EXPECT_EQ(MessageRefus([&] {
                  Salles->ModifierGroupeDeSalleDuTableau({membre}, S.P.Professeurs.at(0),
                                                         TypeOptionOperationTableau::OOT_AnnulerSiErreur);
              }),
              u"Contexte d'appel incorrect");
}

TEST_F(ServiceSalleTest, DissolvingAGroupFreesItsRooms) {
    const uint32_t g = Groupe(3, 2);
    // Read before the group is dissolved, because the same query answers an empty set afterwards
    // and the freed rooms are checked one by one.
    const TypeEnsembleCardinal membres = Membres(g);
    // A member is a room but not a group, and gets another message than a teacher, who isn't a
    // room at all.
    EXPECT_EQ(MessageRefus([&] { Salles->DissocierLesSallesDuGroupe(membres[0]); }),
              u"Modification impossible");
    EXPECT_EQ(MessageRefus([&] { Salles->DissocierLesSallesDuGroupe(S.P.Professeurs.at(0)); }),
              u"Contexte d'appel incorrect");
    Salles->DissocierLesSallesDuGroupe(g);
    EXPECT_EQ(Membres(g).Count(), 0);
    for (const uint32_t m : membres) EXPECT_EQ(Requetes->GroupeDeSalle(m), 0u);
}

TEST_F(ServiceSalleTest, AGroupsSiteReachesItsRoomsAndMarksTheCoursesThatTakeIt) {
    const uint32_t g = Groupe(3, 2);
    const uint32_t site = NouveauSite();
    // This course has no site given to it here, while the next one is given its own below. Their
    // weeks, 2 to 5 and 10 to 12, are kept apart so that the marks show which course caused them.
    const uint32_t cours = CoursAvec(g, 3, 2, 5);
    const uint32_t avecSite = CoursAvec(g, 7, 10, 12);
    {
        auto* t = S.Base().ObjetRequis<TXiCours>();
        TypeCours c = *t->GetPointeurArticleExistant(avecSite);
        c.NumeroSite = site;
        t->ModifierArticle(avecSite, c);
        // Weeks are marked only while the web pages' changes are followed; a new room starts with
        // every week marked: start from none to see what the change marks.
        S.Base().ObjetRequis<TParametresConfiguration>()->SetSuiviModificationPageHTML(true);
        auto* ressources = S.Base().ObjetRequis<TXiRessource>();
        TypeRessource r = *ressources->GetPointeurArticleExistant(g);
        r.DomaineModifie = cDomaineVide;
        ressources->ModifierArticle(g, r);
    }
    const auto siteAvant = Lire(g).NumeroSite;
    // Neither 0 nor a number without a site is accepted, so a site can't be removed from a room
    // this way. The refusals must leave the current site as it was.
    for (const uint32_t nul : {0u, 99999u})
        EXPECT_FALSE(MessageRefus([&] { Salles->ModifierSite(g, nul); }).isEmpty()) << nul;
    EXPECT_EQ(Lire(g).NumeroSite, siteAvant);
    EXPECT_EQ(MessageRefus([&] { Salles->ModifierSite(S.P.Professeurs.at(0), site); }),
              u"Contexte d'appel incorrect");

    Salles->ModifierSite(g, site);
    EXPECT_EQ(Lire(g).NumeroSite, site);
    for (const uint32_t m : Membres(g)) EXPECT_EQ(Lire(m).NumeroSite, site);
    // Only the course without a site of its own has its weeks marked on the group.
    EXPECT_TRUE(Lire(g).DomaineModifie.Contient(2u));
    EXPECT_TRUE(Lire(g).DomaineModifie.Contient(5u));
    EXPECT_FALSE(Lire(g).DomaineModifie.Contient(11u));
    (void)cours;

    // A room and then a teacher: the failed element is reported in the result, and the room still
    // gets its site.
    const TCardinalDynArray tableau{Salle(), S.P.Professeurs.at(0)};
    const Ref<IResultat> r =
        Salles->ModifierSiteDuTableau(tableau, site, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_EQ(Lire(tableau[0]).NumeroSite, site);
}

TEST_F(ServiceSalleTest, ARoomHasOneLabelWhichTheDeletionTakesAway) {
    const uint32_t s = Salle();
    // The creation gave it an empty one.
    const uint32_t libelle = Libelles->ChercherLibelleDeSalle(s);
    ASSERT_NE(libelle, 0u);
    TNumero<TXiLibelleSalle> n;
    // The room already has a label, so its row is given the new text and its number is returned;
    // no second row is made.
    Salles->AjouterLibelleSalle(s, u"Amphithéâtre Nord"_qs, false, n);
    EXPECT_EQ(n, libelle);
    EXPECT_EQ(Libelles->GetPointeurArticleExistant(n)->NomComplet, u"Amphithéâtre Nord");
    EXPECT_EQ(MessageRefus([&] { Salles->AjouterLibelleSalle(S.P.Professeurs.at(0), u"X"_qs, false, n); }),
              u"Contexte d'appel incorrect");
    Salles->EffacerLibelleSalle(s);
    EXPECT_EQ(Libelles->ChercherLibelleDeSalle(s), 0u);
    // The label was erased just above, so this call has to create a row again, this time through
    // the local function, which answers true on success.
    EXPECT_TRUE(AjouterLibelleSalleParService(ContexteEnCours(), S.Base(), s, u"Salle du conseil"_qs));
    const uint32_t repris = Libelles->ChercherLibelleDeSalle(s);
    ASSERT_NE(repris, 0u);

    // Deleting a group dissolves it and takes its label.
    const uint32_t g = Groupe(2, 1);
    const uint32_t membre = Membres(g)[0];
    const uint32_t libelleGroupe = Libelles->ChercherLibelleDeSalle(g);
    ASSERT_NE(libelleGroupe, 0u);
    // The deletion goes through the resource service and not the room service, yet the steps
    // particular to rooms still take place: the label goes and the member is left without a group.
    ServiceDeLaBaseRequis<IServiceRessource>(*S.Liste())->Supprimer(g);
    EXPECT_FALSE(Ressources->ArticleExiste(g));
    EXPECT_FALSE(Libelles->ArticleExiste(libelleGroupe));
    EXPECT_EQ(Requetes->GroupeDeSalle(membre), 0u);
}

TEST_F(ServiceSalleTest, BookingAccessChangesRoomsAndReportsTheOthers) {
    const uint32_t s = Salle();
    // The tests below ask for the opposite of the present value and then for the value itself, so
    // both calls are real changes whatever a new room starts with.
    const bool avant = Lire(s).AccessibleALAReservation;
    const Ref<IResultat> r = Salles->ModifierAccessibleALaReservationTableau(
        {s, S.P.Professeurs.at(0)}, !avant, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_EQ(Lire(s).AccessibleALAReservation, !avant);
    const Ref<IResultat> seule = Salles->ModifierAccessibleALaReservationTableau(
        {s}, avant, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    // A success may be answered by null or by a result that isn't an error; both are accepted
    // here.
    EXPECT_TRUE(!seule || !seule->EstErreur());
    EXPECT_EQ(Lire(s).AccessibleALAReservation, avant);
}

TEST_F(ServiceSalleTest, ACallerWithoutTheRoomRightsChangesNothing) {
    const uint32_t g = Groupe(3, 1);
    const uint32_t s = Salle();
    // The group and the room are created before this line, while the caller still has the rights
    // to do so. From here to the end of the test the caller is a user unknown to the base.
    const test::TAppelEssai inconnu(&S.Base(), 99u);
    EXPECT_EQ(MessageRefus([&] { Salles->ModifierNombreSalles(g, 4); }), u"Droits insuffisants");
    EXPECT_EQ(MessageRefus([&] { Salles->ModifierSite(s, S.P.Sites.at(0)); }), u"Droits insuffisants");
    TNumero<TXiLibelleSalle> n;
    EXPECT_EQ(MessageRefus([&] { Salles->AjouterLibelleSalle(s, u"X"_qs, true, n); }),
              u"Droits insuffisants");
    EXPECT_EQ(Nombre(g), 3);
}

TEST_F(ServiceSalleTest, TheLocalCallsReachTheRoomService) {
    const uint32_t s = CreerSalleParService(ContexteEnCours(), S.Base(), u"S99"_qs, u"Salle 99"_qs, 25);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(Lire(s).Genre, TypeGenreRessource::Salle);
    EXPECT_EQ(Lire(s).EffectifSaisi, 25);
    const uint32_t site = NouveauSite();
    EXPECT_TRUE(ModifierSiteSalleParService(ContexteEnCours(), S.Base(), s, site));
    EXPECT_EQ(Lire(s).NumeroSite, site);
    // The refusal of site 0 comes back as false and not as an exception, and the room keeps the
    // site it had.
    EXPECT_FALSE(ModifierSiteSalleParService(ContexteEnCours(), S.Base(), s, 0));
    EXPECT_EQ(Lire(s).NumeroSite, site);
    EXPECT_FALSE(AjouterLibelleSalleParService(ContexteEnCours(), S.Base(), S.P.Professeurs.at(0), u"X"_qs));
}

TEST_F(ServiceSalleTest, TheCheckGivesARoomItsGroupsSiteThroughTheService) {
    const uint32_t g = Groupe(2, 1);
    const uint32_t membre = Membres(g)[0];
    const uint32_t site = NouveauSite();
    // The group's site written alone, as an old base may hold it.
    TypeRessource r = Lire(g);
    // Writing the row directly is what creates the mismatch: ModifierSite would have passed the
    // site on to the member and left the check with nothing to mend.
    r.NumeroSite = site;
    Ressources->ModifierArticle(g, r);
    // Makes sure that the member really differs before the check runs, otherwise the final
    // comparison would prove nothing.
    ASSERT_NE(Lire(membre).NumeroSite, site);

    Possede<TVerificateurBaseOV> verificateur = TVerificateurBase::CreerVerificateur<TVerificateurBaseOV>(
        static_cast<TBaseXi*>(&S.Base()), false, TypeOptionsVerification{});
    Ref<IOptionsVerification> options;
    // Correction is added to the options because the test expects the check to change the room and
    // not merely to report it.
    CreerOptionsVerification(TypeOptionsVerification{OV_InvocationManuelle} + OV_AvecCorrection, options);
    Ref<IErreur> erreur;
    TVerificateurTable* v = verificateur->ChercherVerificateurDeTable(Ressources);
    ASSERT_NE(v, nullptr);
    // Runs the checks particular to the resource table alone, not a check of the whole base.
    v->VerifierSpecifiques(options.get(), nullptr, erreur);
    EXPECT_EQ(Lire(membre).NumeroSite, site);
}

}  // namespace
}  // namespace orv
