// The list of plannings over a small users base: its rules (who may create, change and
// delete, what each refusal says, how the cells are drawn, the texts and the buttons), then
// the frame offscreen with its in-place inputs, questions and a grab; and the users chooser
// that puts users in a planning's group. The profile and
// assignment services are recording fakes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <cstring>

#include "admin/frame/ContexteAdministration.h"
#include "admin/plannings/ListeProfilsServeur.h"
#include "admin/plannings/ModeleListeProfilsServeur.h"
#include "admin/selection/EcranSelection.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "support/SaisiesEnPlaceEssai.h"
#include "support/ServicesBaseUtilisateursFactices.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/lists/SaisieDynamique.h"
#include "ui/kit/lists/SkinListe.h"

using namespace orv;
using namespace orv::test;

namespace {

using C = TypeColonneProfil;

// Alpha closed, Beta open, Gamma in service here, Delta closed and bound to another computer.
// ADM administers Alpha, STD is in Modification there, INV (the guest) has every flag a copy
// of the base could give it.
struct TPlanningsEssai {
    // The base is registered and the fake services are offered first, then plannings and users are
    // created, then their assignments, which need the numbers of both. The context's functions
    // come last because they refer to these plannings.
    TPlanningsEssai() {
        b.Enregistrer(0);
        Profils = Ref<TServiceProfilServeurFactice>(Creer<TServiceProfilServeurFactice>());
        Affectations =
            Ref<TServiceAffectationUtilisateurFactice>(Creer<TServiceAffectationUtilisateurFactice>());
        OffrirService<IServiceProfilServeur>(b.Proxies, Profils.get());
        OffrirService<IServiceAffectationUtilisateur>(b.Proxies, Affectations.get());
        // The supervisor, the guest and the administrators' group already exist in the base. The
        // other users, plannings and the Modif group are created here.
        Spr = b.Utilisateurs().NumeroSuperviseur();
        Inv = b.Utilisateurs().NumeroInvite();
        Admin = b.Groupes().NumeroGroupeAdministration();
        const uint32_t modif = b.Groupe(u"Modif"_qs, GA_Modif);
        Alpha = b.Profil(u"Alpha"_qs, u"49500"_qs);
        // An open planning has Charge set. The one in service has EnService as well, so Beta and
        // Gamma differ by that flag alone and tests can tell a rule about open plannings from one
        // about the planning in service.
        Beta = Profil(u"Beta"_qs, u"49501"_qs, [](TypeProfilServeur& p) { p.Charge = true; });
        Gamma = Profil(u"Gamma"_qs, u"49502"_qs, [](TypeProfilServeur& p) {
            p.Charge = true;
            p.EnService = true;
        });
        // The recorded host is what places Delta on another computer. Copying the four bytes keeps
        // them in the order in which the address is written, whatever the machine's byte order.
        Delta = Profil(u"Delta"_qs, u"49503"_qs, [](TypeProfilServeur& p) {
            p.PosteHote = u"autre"_qs;
            const uint8_t octets[4] = {10, 0, 0, 7};
            std::memcpy(&p.AdresseHote.Adresse, octets, 4);
        });
        Adm = b.Utilisateur(u"ADM"_qs);
        Std = b.Utilisateur(u"STD"_qs);
        Marquer(Adm, true);
        Marquer(Std, false);
        // The guest gets the flag here and the administrators' group below, so that every refusal
        // he meets comes from being the guest and not from a missing right.
        Marquer(Inv, true);
        b.Affecter(Adm, Alpha, Admin);
        b.Affecter(Std, Alpha, modif);
        b.Affecter(Inv, Alpha, Admin);
        // POT could administer, but every potential administrator is in another group in Gamma.
        Pot = b.Utilisateur(u"POT"_qs);
        Marquer(Pot, true);
        Modif = modif;
        // In Gamma both potential administrators already belong to the Modif group, which leaves
        // nobody to offer there as administrator.
        b.Affecter(Pot, Gamma, modif);
        b.Affecter(Adm, Gamma, modif);
        ContexteAdministration() = {};
        ContexteAdministration().IdentProfilServeurEnService = [this] {
            return b.Profils().IdentParNumero(Gamma);
        };
        // A planning counts as being on this computer when no host is recorded, which holds for
        // Alpha, Beta and Gamma.
        ContexteAdministration().ProfilSurCePoste = [](const TypeProfilServeur& p) {
            return p.PosteHote.isEmpty();
        };
        // The member is read at each call and not copied, so a test can change the mode in the
        // middle of its checks.
        ContexteAdministration().ModeService = [this] { return ModeService; };
    }
    // The context is global and its functions hold a pointer to this object. Emptying it prevents
    // a later test from calling into an object that no longer exists. For the same reason two
    // instances must not live at once.
    ~TPlanningsEssai() { ContexteAdministration() = {}; }
    // The planning is created with its name and port, then read, changed and written back, so the
    // values set by the creation are kept.
    uint32_t Profil(const QString& ANom, const QString& APort,
                    const std::function<void(TypeProfilServeur&)>& AChangement) {
        const uint32_t n = b.Profil(ANom, APort);
        TypeProfilServeur p;
        b.Profils().EssayerLireArticle(n, p);
        AChangement(p);
        b.Profils().ModifierArticle(n, p);
        return n;
    }
    void Marquer(uint32_t AUtilisateur, bool AAdminPotentiel) {
        TypeUtilisateur u;
        b.Utilisateurs().EssayerLireArticle(AUtilisateur, u);
        u.AdminPotentiel = AAdminPotentiel;
        b.Utilisateurs().ModifierArticle(AUtilisateur, u);
    }

    TBaseUtilisateursEssai b;
    Ref<TServiceProfilServeurFactice> Profils;
    Ref<TServiceAffectationUtilisateurFactice> Affectations;
    // The test tables name these members through pointers to members and read them with
    // e.*c.Utilisateur or e.*c.Profil. A new user or planning has to be a member too if a table is
    // to refer to it.
    uint32_t Spr = 0, Inv = 0, Admin = 0, Modif = 0, Adm = 0, Std = 0, Pot = 0;
    uint32_t Alpha = 0, Beta = 0, Gamma = 0, Delta = 0;
    bool ModeService = false;
};

const QString kPasAdmin = u"n'est pas un administrateur de ce planning !"_qs;

}  // namespace

// Rights depend on the user and on the planning at once: ADM may rename Alpha but not Beta, where
// he has no assignment, although he may create plannings of his own.
TEST(ModeleListeProfilsServeur, RequestsAnswerByUserAndPlanning) {
    TPlanningsEssai e;
    struct Cas {
        const char* Nom;
        uint32_t TPlanningsEssai::*Utilisateur;
        std::function<TDecisionProfil(TModeleListeProfilsServeur&)> Requete;
        bool Accepte;
        QString Message;
    };
    // There are two kinds of refusal. A missing right gives a sentence with the user's login,
    // while the state column and the deletion of an open planning are refused without a text, even
    // for the supervisor.
    const Cas cas[] = {
        {"the supervisor creates",
         &TPlanningsEssai::Spr,
         [](auto& m) { return m.RequeteCreation(); },
         true,
         {}},
        {"a potential administrator creates",
         &TPlanningsEssai::Adm,
         [](auto& m) { return m.RequeteCreation(); },
         true,
         {}},
        {"a standard user does not", &TPlanningsEssai::Std, [](auto& m) { return m.RequeteCreation(); },
         false, u"L'utilisateur STD ne peut pas administrer de planning !"_qs},
        {"nor the guest, flags or not", &TPlanningsEssai::Inv, [](auto& m) { return m.RequeteCreation(); },
         false, u"L'utilisateur INV ne peut pas administrer de planning !"_qs},
        {"the state column is never edited",
         &TPlanningsEssai::Spr,
         [&e](auto& m) { return m.RequeteModification(e.Alpha, C::Etat); },
         false,
         {}},
        {"an administrator renames",
         &TPlanningsEssai::Adm,
         [&e](auto& m) { return m.RequeteModification(e.Alpha, C::Nom); },
         true,
         {}},
        {"only his planning", &TPlanningsEssai::Adm,
         [&e](auto& m) { return m.RequeteModification(e.Beta, C::Nom); }, false,
         u"L'utilisateur ADM "_qs + kPasAdmin},
        {"a member is no administrator", &TPlanningsEssai::Std,
         [&e](auto& m) { return m.RequeteModification(e.Alpha, C::PortTcp); }, false,
         u"L'utilisateur STD "_qs + kPasAdmin},
        {"the guest in the administrators' group still only consults", &TPlanningsEssai::Inv,
         [&e](auto& m) { return m.RequeteModification(e.Alpha, C::Administrateurs); }, false,
         u"L'utilisateur INV "_qs + kPasAdmin},
        {"an open planning is not deleted from the list",
         &TPlanningsEssai::Spr,
         [&e](auto& m) { return m.RequeteSuppression(e.Beta); },
         false,
         {}},
        {"a closed one is, by its administrator",
         &TPlanningsEssai::Adm,
         [&e](auto& m) { return m.RequeteSuppression(e.Alpha); },
         true,
         {}},
        {"not by a member", &TPlanningsEssai::Std, [&e](auto& m) { return m.RequeteSuppression(e.Alpha); },
         false, u"L'utilisateur STD "_qs + kPasAdmin},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A new model is built for each case because the user is fixed when the model is
        // constructed.
        TModeleListeProfilsServeur m(e.*c.Utilisateur);
        const TDecisionProfil d = c.Requete(m);
        EXPECT_EQ(d.Accepte, c.Accepte);
        EXPECT_EQ(d.Message, c.Message);
    }
}

// Unlike the requests above, most of these actions take the typed value and call the service
// themselves, so each case also checks the call recorded by the fake.
TEST(ModeleListeProfilsServeur, NamesPortsAndDeletionsAreRefusedWithTheirMessages) {
    TPlanningsEssai e;
    TModeleListeProfilsServeur m(e.Spr);
    // Accepte tells whether the action was done or may go on, and Question that the user must
    // still agree. When both are true the model has called nothing: the caller asks, then acts.
    struct Cas {
        const char* Nom;
        std::function<TDecisionProfil()> Action;
        bool Accepte;
        bool Question;
        QString Message, Titre;
        QString Appel;  // the service call made; empty for none
    };
    // Names lose the blanks around them before the comparison: "  Alpha \t" becomes "Alpha" and
    // collides when typed for Beta. Ports lose inner blanks too: "495 01" becomes 49501, which is
    // Beta's, and " 49 500 " is Alpha's own port, so nothing is sent. The number 0 stands for a
    // planning still to be created.
    const Cas cas[] = {
        {"another planning's name with blanks around",
         [&] { return m.Renommer(e.Beta, u"  Alpha \t"_qs); },
         false,
         false,
         u"Ce nom est déjà utilisé dans la liste !"_qs,
         {},
         {}},
        {"a new planning under a used name",
         [&] { return m.Renommer(0, u"Delta "_qs); },
         false,
         false,
         u"Ce nom est déjà utilisé dans la liste !"_qs,
         {},
         {}},
        {"its own name is accepted",
         [&] { return m.Renommer(e.Alpha, u" Alpha"_qs); },
         true,
         false,
         {},
         {},
         QStringLiteral("ModifierNom(%1,Alpha)").arg(e.Alpha)},
        {"the planning in service keeps its name",
         [&] { return m.Renommer(e.Gamma, u"Autre"_qs); },
         false,
         false,
         {},
         {},
         {}},
        {"the same port, blanks ignored",
         [&] { return m.ChangerPort(e.Alpha, u" 49 500 "_qs); },
         false,
         false,
         {},
         {},
         {}},
        {"another planning's port",
         [&] { return m.ChangerPort(e.Alpha, u"495 01"_qs); },
         false,
         false,
         u"Ce numéro de port TCP est déjà utilisé par un autre planning !"_qs,
         {},
         {}},
        {"a free port",
         [&] { return m.ChangerPort(e.Alpha, u"50 000"_qs); },
         true,
         false,
         {},
         {},
         QStringLiteral("ModifierPortTcp(%1,50000)").arg(e.Alpha)},
        {"the planning in service keeps its port",
         [&] { return m.ChangerPort(e.Gamma, u"50001"_qs); },
         false,
         false,
         u"Ce planning est en service."_qs,
         u"Modification impossible !"_qs,
         {}},
        {"an open planning is not deleted",
         [&] { return m.DemandeSuppression(e.Beta); },
         false,
         false,
         u"Il est impossible de supprimer un planning ouvert !"_qs,
         {},
         {}},
        {"a closed one is asked",
         [&] { return m.DemandeSuppression(e.Alpha); },
         true,
         true,
         u"Voulez-vous vraiment supprimer le planning sélectionné ?"_qs,
         {},
         {}},
        {"the host of an open planning stays",
         [&] { return m.DemandeSuppressionPoste(e.Beta); },
         false,
         false,
         u"Ce planning est ouvert."_qs,
         u"Modification impossible !"_qs,
         {}},
        {"a recorded host is asked for",
         [&] { return m.DemandeSuppressionPoste(e.Delta); },
         true,
         true,
         u"Pour modifier le poste associé à un planning, vous devez le supprimer afin de pouvoir charger le "
         u"planning à partir du nouveau poste à associer. Voulez-vous supprimer le poste associé à ce planning ?"_qs,
         u"Impossible de modifier le poste associé à un planning !"_qs,
         {}},
        {"without a host the rule is told",
         [&] { return m.DemandeSuppressionPoste(e.Alpha); },
         false,
         false,
         u"Pour modifier le poste associé à un planning, vous devez le supprimer afin de pouvoir charger le "
         u"planning à partir du nouveau poste à associer."_qs,
         u"Impossible de modifier le poste associé à un planning !"_qs,
         {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Cleared for each case, the journal must then hold exactly the expected call or be empty.
        // A refused action that still reached the service would fail here.
        e.Profils->Journal.clear();
        const TDecisionProfil d = c.Action();
        EXPECT_EQ(d.Accepte, c.Accepte);
        EXPECT_EQ(d.Question, c.Question);
        EXPECT_EQ(d.Message, c.Message);
        EXPECT_EQ(d.Titre, c.Titre);
        EXPECT_EQ(e.Profils->Journal, c.Appel.isEmpty() ? QStringList() : QStringList{c.Appel});
    }
    // A refused call is not done, and says nothing more.
    e.Profils->Refus.insert(u"ModifierNom"_qs);
    // The name is free and the user has the right, so the refusal comes from the service alone.
    // The model passes it on through Accepte without adding a message.
    const TDecisionProfil refus = m.Renommer(e.Alpha, u"Omega"_qs);
    EXPECT_FALSE(refus.Accepte);
    EXPECT_TRUE(refus.Message.isEmpty());
}

TEST(ModeleListeProfilsServeur, TheFirstPlanningGetsTheDefaultPort) {
    {
        // The first planning of a base gets 49500; the supervisor needs no assignment.
        TBaseUtilisateursEssai b;
        // TPlanningsEssai would bring its four plannings, so the base and the two services are set
        // up by hand to start from an empty list.
        b.Enregistrer(0);
        auto profils = Ref<TServiceProfilServeurFactice>(Creer<TServiceProfilServeurFactice>());
        auto affectations =
            Ref<TServiceAffectationUtilisateurFactice>(Creer<TServiceAffectationUtilisateurFactice>());
        OffrirService<IServiceProfilServeur>(b.Proxies, profils.get());
        OffrirService<IServiceAffectationUtilisateur>(b.Proxies, affectations.get());
        TModeleListeProfilsServeur m(b.Utilisateurs().NumeroSuperviseur());
        EXPECT_TRUE(m.Renommer(0, u" Premier "_qs).Accepte);
        // The blanks around the name are gone in the call. With no planning in the base there is
        // no used port to move past, so the default one is taken.
        EXPECT_EQ(profils->Journal, QStringList{u"Creer(Premier,49500)"_qs});
        EXPECT_TRUE(affectations->Journal.isEmpty());
    }
}

TEST(ModeleListeProfilsServeur, CreationProposesAFreePortAndMakesTheCreatorAdministrator) {
    TPlanningsEssai e;
    // The new profile, once in the base, is the creator's to administer.
    e.Profils->ProchainNumero = e.Delta;
    // The fake returns the number set just above, Delta's, as that of the new planning. It
    // designates a profile that exists in the base, which the assignment following the creation
    // can refer to.
    TModeleListeProfilsServeur adm(e.Adm);
    EXPECT_TRUE(adm.Renommer(0, u"Nouveau"_qs).Accepte);
    // The four plannings hold ports 49500 to 49503, so the next free one is 49504.
    EXPECT_EQ(e.Profils->Journal, QStringList{u"Creer(Nouveau,49504)"_qs});
    // ADM is not the supervisor and would have no right on his own planning without this
    // assignment. The arguments are the planning, the user and the group.
    EXPECT_EQ(e.Affectations->Journal,
              QStringList{QStringLiteral("Creer(%1,%2,%3)").arg(e.Delta).arg(e.Adm).arg(e.Admin)});
    // A refused creation leaves no assignment.
    e.Profils->Journal.clear();
    e.Affectations->Journal.clear();
    e.Profils->Refus.insert(u"Creer"_qs);
    // The assignment is made only after a successful creation, otherwise it would refer to a
    // planning that does not exist.
    EXPECT_FALSE(adm.Renommer(0, u"Encore"_qs).Accepte);
    EXPECT_TRUE(e.Affectations->Journal.isEmpty());
}

TEST(ModeleListeProfilsServeur, CellsShowWhatMayChange) {
    TPlanningsEssai e;
    // The flags are given by position, so a field added in the middle of TDessinCelluleProfil
    // would shift them all. In these cases the second flag goes with the cells that this user
    // cannot change.
    const TDessinCelluleProfil normal{}, leger{false, true, false, false, false};
    const TDessinCelluleProfil service{false, true, true, true, false},
        serviceAdmin{false, false, true, true, false};
    // The first flag goes with a planning bound to another computer. The host column of such a
    // planning has a drawing of its own, since it is the place where the host can be removed.
    const TDessinCelluleProfil ailleurs{true, false, false, false, false},
        ailleursPoste{true, true, false, false, true};
    struct Cas {
        uint32_t TPlanningsEssai::*Utilisateur;
        uint32_t TPlanningsEssai::*Profil;
        C Colonne;
        TDessinCelluleProfil Dessin;
    };
    // Being in service locks Gamma's name but not its administrators, so two cells of the same row
    // are drawn differently. Alpha's name is normal for the supervisor and for ADM, and light for
    // STD, who is a mere member, and for the guest.
    const Cas cas[] = {
        {&TPlanningsEssai::Spr, &TPlanningsEssai::Alpha, C::Nom, normal},
        {&TPlanningsEssai::Spr, &TPlanningsEssai::Alpha, C::Base, leger},
        {&TPlanningsEssai::Spr, &TPlanningsEssai::Alpha, C::Poste, leger},
        {&TPlanningsEssai::Spr, &TPlanningsEssai::Beta, C::Nom, normal},
        {&TPlanningsEssai::Spr, &TPlanningsEssai::Beta, C::PortTcp, normal},
        {&TPlanningsEssai::Spr, &TPlanningsEssai::Beta, C::Etat, leger},
        {&TPlanningsEssai::Spr, &TPlanningsEssai::Gamma, C::Nom, service},
        {&TPlanningsEssai::Spr, &TPlanningsEssai::Gamma, C::Administrateurs, serviceAdmin},
        {&TPlanningsEssai::Spr, &TPlanningsEssai::Delta, C::Nom, ailleurs},
        {&TPlanningsEssai::Spr, &TPlanningsEssai::Delta, C::Poste, ailleursPoste},
        {&TPlanningsEssai::Adm, &TPlanningsEssai::Alpha, C::Nom, normal},
        {&TPlanningsEssai::Std, &TPlanningsEssai::Alpha, C::Nom, leger},
        {&TPlanningsEssai::Inv, &TPlanningsEssai::Alpha, C::Nom, leger},
    };
    for (const Cas& c : cas) {
        // The trace prints the numbers of the user, the planning and the column, because these
        // cases have no name.
        SCOPED_TRACE(testing::Message() << e.*c.Utilisateur << " " << e.*c.Profil << " " << int(c.Colonne));
        TModeleListeProfilsServeur m(e.*c.Utilisateur);
        EXPECT_EQ(m.DessinCellule(e.*c.Profil, c.Colonne), c.Dessin);
    }
}

TEST(ModeleListeProfilsServeur, TextsHintsAndButtons) {
    TPlanningsEssai e;
    TModeleListeProfilsServeur m(e.Spr);
    // Rows by name; the guest's assignment makes no administrator of him.
    EXPECT_EQ(m.Profils(), (std::vector<uint32_t>{e.Alpha, e.Beta, e.Delta, e.Gamma}));
    TypeProfilServeur delta;
    m.LireProfil(e.Delta, delta);
    EXPECT_EQ(TModeleListeProfilsServeur::TextePosteHote(delta), u"autre (10.0.0.7)"_qs);
    // Alpha has three assignments but one administrator to show: STD is there in the Modif group,
    // and the guest is left out although he is in the administrators' group.
    EXPECT_EQ(m.TexteCellule(e.Alpha, C::Administrateurs), u"ADM"_qs);
    // Both separators are recognised whatever system the test runs on, because a base's path may
    // come from a server on the other one.
    EXPECT_EQ(TModeleListeProfilsServeur::NomFichierBase(u"C:\\Bases\\Essai.orv"_qs), u"Essai.orv"_qs);
    EXPECT_EQ(TModeleListeProfilsServeur::NomFichierBase(u"/var/lib/orv/Essai.orv"_qs), u"Essai.orv"_qs);
    struct CasBulle {
        uint32_t TPlanningsEssai::*Profil;
        C Colonne;
        QString Texte;
        bool Toujours;
        QString Image;
    };
    // The state column always gives its hint, and the other columns tested here leave Toujours
    // false. A closed planning has a hint for its state but no image.
    const CasBulle bulles[] = {
        {&TPlanningsEssai::Alpha, C::Etat, u"Planning fermé"_qs, true, {}},
        {&TPlanningsEssai::Beta, C::Etat, u"Planning arrêté"_qs, true, u"PlanningCharge"_qs},
        {&TPlanningsEssai::Gamma, C::Etat, u"Planning en service sur ce serveur"_qs, true,
         u"PlanningPublieIci"_qs},
        {&TPlanningsEssai::Delta, C::Poste, u"autre (10.0.0.7)"_qs, false, {}},
        {&TPlanningsEssai::Alpha, C::PortTcp, u"49500"_qs, false, {}},
    };
    for (const CasBulle& c : bulles) {
        SCOPED_TRACE(c.Texte.toStdString());
        // BulleCellule answers through this reference as well as by its result, so the variable
        // starts from false again in each case.
        bool toujours = false;
        EXPECT_EQ(m.BulleCellule(e.*c.Profil, c.Colonne, toujours), c.Texte);
        EXPECT_EQ(toujours, c.Toujours);
        TypeProfilServeur p;
        m.LireProfil(e.*c.Profil, p);
        // The image depends on the planning's state and not on the column, so it is compared only
        // in the rows of the table that describe a state.
        if (c.Colonne == C::Etat) EXPECT_EQ(TModeleListeProfilsServeur::ImageEtat(p), c.Image);
    }
    // The shortcut: one row of a planning of this computer, outside the service mode.
    EXPECT_TRUE(m.RaccourciActif({e.Alpha}));
    // Three conditions are tried one at a time: the planning must belong to this computer, exactly
    // one row must be selected, and the service mode must be off. Alpha alone passes until the
    // mode changes.
    EXPECT_FALSE(m.RaccourciActif({e.Delta}));
    EXPECT_FALSE(m.RaccourciActif({e.Alpha, e.Beta}));
    e.ModeService = true;
    EXPECT_FALSE(m.RaccourciActif({e.Alpha}));
    // The deletion: one closed planning the user administers.
    EXPECT_TRUE(m.SuppressionActive({e.Alpha}));
    // The first refusal comes from the planning, which is open, and the second from the user: STD
    // is a member of Alpha without being its administrator.
    EXPECT_FALSE(m.SuppressionActive({e.Beta}));
    EXPECT_FALSE(TModeleListeProfilsServeur(e.Std).SuppressionActive({e.Alpha}));
    // What the shortcut's outcome says.
    const std::pair<int, QString> resultats[] = {
        {0, u"Raccourci créé."_qs},
        {1, u"Le raccourci n'a pas pu être créé !"_qs},
        {2, u"Impossible de créer le raccourci car un raccourci portant le même nom existe déjà."_qs},
        {3, u"Le nom du planning ne doit pas comporter les caractères suivants : _:*?\"<>|"_qs},
    };
    // The codes are those returned by the context's function that creates the shortcut. Changing
    // their order would give the user the wrong explanation.
    for (const auto& [r, texte] : resultats)
        EXPECT_EQ(TModeleListeProfilsServeur::ResultatRaccourci(r).Message, texte);
    EXPECT_EQ(TModeleListeProfilsServeur::ResultatRaccourci(3).Titre, u"Echec à la création du raccourci"_qs);
}

TEST(FrameListeProfilsServeur, InPlaceInputsAndQuestionsReachTheServices) {
    TPlanningsEssai e;
    test::MessagesSimplesTemoin messages;
    // The context's functions are set before the frame is built, so the frame works with the
    // supervisor as its user from the first display.
    ContexteAdministration().UtilisateurConnecte = [&e] { return e.Spr; };
    uint32_t selectionne = 0;
    ContexteAdministration().SelectionnerPlanning = [&](uint32_t AIdent) { selectionne = AIdent; };
    TFrameListeProfilsServeur f;
    f.resize(640, 260);
    f.show();
    TTarquoStringList* liste = f.ListeProfils->Liste();
    // Two rows come before the four plannings, the creation row being one of them. The first
    // planning is therefore on row 2, and rows must be found through LigneDeProfil and not by the
    // planning's position.
    ASSERT_EQ(liste->RowCount(), 2 + 4);
    EXPECT_EQ(f.ProfilDeLigne(2), e.Alpha);

    // The creation row: the name typed, a free port proposed.
    TaperDansSaisieEnPlace(u"  Epsilon "_qs);
    f.EditerNom(liste->LigneCreation());
    EXPECT_EQ(e.Profils->Journal, QStringList{u"Creer(Epsilon,49504)"_qs});
    // A name in use is refused with its message.
    e.Profils->Journal.clear();
    TaperDansSaisieEnPlace(u"Gamma"_qs);
    f.EditerNom(f.LigneDeProfil(e.Alpha));
    EXPECT_TRUE(e.Profils->Journal.isEmpty());
    // value(0) gives an empty text when no message came, so a missing message fails the comparison
    // instead of reading outside the list.
    EXPECT_EQ(messages->Messages.value(0), u"Ce nom est déjà utilisé dans la liste !"_qs);
    // The port typed in its cell.
    TaperDansSaisieEnPlace(u"50010"_qs);
    f.EditerPort(f.LigneDeProfil(e.Alpha));
    EXPECT_EQ(e.Profils->Journal, QStringList{QStringLiteral("ModifierPortTcp(%1,50010)").arg(e.Alpha)});
    // The port of the planning in service: no input, the message.
    messages->Messages.clear();
    messages->Titres.clear();
    // No text is prepared because the input must not open at all: the refusal comes before the
    // typing and not after it.
    f.EditerPort(f.LigneDeProfil(e.Gamma));
    EXPECT_EQ(messages->Messages, QStringList{u"Ce planning est en service."_qs});
    EXPECT_EQ(messages->Titres, QStringList{u"Modification impossible !"_qs});

    // Selection: the window hears the planning, the buttons follow.
    f.SelectionnerProfil(e.Beta);
    // The context receives the planning's identifier, while the frame's own methods work with its
    // number in the base.
    EXPECT_EQ(selectionne, e.b.Profils().IdentParNumero(e.Beta));
    // Beta is open but on this computer, so a shortcut is possible while the deletion is not. The
    // two buttons follow separate rules.
    EXPECT_TRUE(f.BtnCreerRaccourci->isEnabled());
    EXPECT_FALSE(f.BtnSupprimerPlanning->isEnabled());
    // An open planning is not deleted, from the button or the menu.
    messages->Messages.clear();
    e.Profils->Journal.clear();
    // Calling the method directly goes past the disabled button and shows that the rule is applied
    // again in the action itself. Building the menu must add no second message.
    f.SupprimerPlanningSelectionne();
    f.ConstruireMenuContextuel(f.LigneDeProfil(e.Beta));
    const QList<QAction*> actions = f.MenuListe->actions();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.last()->text(), u"Supprimer le planning"_qs);
    EXPECT_FALSE(actions.last()->isEnabled());
    EXPECT_EQ(messages->Messages, QStringList{u"Il est impossible de supprimer un planning ouvert !"_qs});
    // A closed one is asked: No keeps it, Yes deletes it.
    f.SelectionnerProfil(e.Alpha);
    EXPECT_TRUE(f.BtnSupprimerPlanning->isEnabled());
    // The replies are used in order, one for each question. The first is any value other than Yes,
    // so the first request must leave the journal empty.
    messages->Reponses = {MS_ReponseOui + 1, MS_ReponseOui};
    f.SupprimerPlanningSelectionne();
    EXPECT_TRUE(e.Profils->Journal.isEmpty());
    // The selection is set again before the second request, so that it does not depend on what the
    // list did after the first one.
    f.SelectionnerProfil(e.Alpha);
    f.SupprimerPlanningSelectionne();
    EXPECT_EQ(e.Profils->Journal, QStringList{QStringLiteral("Supprimer(%1)").arg(e.Alpha)});

    // The base column opens the planning, asking for a base when it has none; with no
    // planning in service the menu of another one offers to open it, without asking.
    std::vector<std::pair<uint32_t, bool>> ouvertures;
    ContexteAdministration().OuvrirPlanning = [&](uint32_t AIdent, bool ADemander) {
        ouvertures.emplace_back(AIdent, ADemander);
        return true;
    };
    const uint32_t identDelta = e.b.Profils().IdentParNumero(e.Delta);
    f.EditerBase(f.LigneDeProfil(e.Delta));
    // The menu offers "Ouvrir" only when no planning is in service, which the identifier 0
    // expresses. Here the fixture's function, which answers Gamma, is replaced.
    ContexteAdministration().IdentProfilServeurEnService = [] { return 0u; };
    f.ConstruireMenuContextuel(f.LigneDeProfil(e.Delta));
    ASSERT_EQ(f.MenuListe->actions().value(0)->text(), u"Ouvrir"_qs);
    f.MenuListe->actions().value(0)->trigger();
    // Both gestures open the same planning and differ in the flag: the base column passes true,
    // which asks for a base when there is none, and the menu passes false.
    EXPECT_EQ(ouvertures, (std::vector<std::pair<uint32_t, bool>>{{identDelta, true}, {identDelta, false}}));

    // The shortcut goes through the window's operation with the profile's number.
    uint32_t raccourci = 0;
    // This function receives the profile's number, unlike OuvrirPlanning, which takes the
    // identifier. The result 2 must lead to the message about a name already used.
    ContexteAdministration().CreerRaccourciVersPlanning = [&](uint32_t n) {
        raccourci = n;
        return 2;
    };
    messages->Messages.clear();
    f.SelectionnerProfil(e.Delta);
    f.BtnCreerRaccourciClick();
    EXPECT_EQ(raccourci, e.Delta);
    EXPECT_EQ(messages->Messages,
              QStringList{
                  u"Impossible de créer le raccourci car un raccourci portant le même nom existe déjà."_qs});
}

// Mouse events are sent to the viewport itself, so these checks cover the way from a click to the
// right input, where the test above called the inputs directly.
TEST(FrameListeProfilsServeur, TheListsGesturesOpenTheirColumnsInputs) {
    TPlanningsEssai e;
    test::MessagesSimplesTemoin messages;
    ContexteAdministration().UtilisateurConnecte = [&e] { return e.Spr; };
    TFrameListeProfilsServeur f;
    f.resize(640, 260);
    f.show();
    TTarquoStringList* liste = f.ListeProfils->Liste();
    // A click on the creation row types the name only.
    TaperDansSaisieEnPlace(u"Zeta"_qs);
    // The rectangle of a cell is given in the viewport's coordinates, the ones mouseClick expects.
    // A single click is enough on the creation row, while existing plannings need a double click.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->RectCellule(1, liste->LigneCreation()).center());
    EXPECT_EQ(e.Profils->Journal, QStringList{u"Creer(Zeta,49504)"_qs});
    // A double click on a port cell types the port; on a name cell, the name.
    e.Profils->Journal.clear();
    TaperDansSaisieEnPlace(u"50020"_qs);
    // Column 5 holds the port, column 1 the name and column 0 the state. Moving a column in the
    // list means changing these numbers.
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {},
                       liste->RectCellule(5, f.LigneDeProfil(e.Alpha)).center());
    TaperDansSaisieEnPlace(u"Alef"_qs);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {},
                       liste->RectCellule(1, f.LigneDeProfil(e.Delta)).center());
    // Both calls are compared together, so their order counts too: the text prepared for the port
    // must not end up in the name.
    EXPECT_EQ(e.Profils->Journal, (QStringList{QStringLiteral("ModifierPortTcp(%1,50020)").arg(e.Alpha),
                                               QStringLiteral("ModifierNom(%1,Alef)").arg(e.Delta)}));
    // The state column answers nothing.
    e.Profils->Journal.clear();
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {},
                       liste->RectCellule(0, f.LigneDeProfil(e.Alpha)).center());
    EXPECT_TRUE(e.Profils->Journal.isEmpty());
    EXPECT_TRUE(messages->Messages.isEmpty());
}

TEST(FrameListeProfilsServeur, ThePlanningInServiceShowsInBold) {
    TPlanningsEssai e;
    ContexteAdministration().UtilisateurConnecte = [&e] { return e.Spr; };
    TFrameListeProfilsServeur f;
    f.resize(640, 220);
    f.show();
    // The picture is that of the frame alone, without the window around it, so the places computed
    // below are relative to the frame.
    const QImage ecran = f.grab().toImage();
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    EXPECT_TRUE(ecran.save(dossier + u"ListePlannings.png"_qs));
    // The name cells of two closed rows look alike; the row in service stands out, with
    // white text on its own background.
    TTarquoStringList* liste = f.ListeProfils->Liste();
    const QPoint origine = liste->viewport()->mapTo(&f, QPoint(0, 0));
    // The cell is moved from the viewport's coordinates to the frame's, then reduced by one pixel
    // on each side so that grid lines do not count as ink or background.
    const auto cellule = [&](uint32_t AProfil) {
        return liste->RectCellule(1, f.LigneDeProfil(AProfil)).translated(origine).adjusted(1, 1, -1, -1);
    };
    // Counts the pixels of each colour in the cell. The background, the presence of white and the
    // state's picture are all judged from this count.
    const auto couleurs = [&](const QRect& r) {
        QMap<QRgb, int> c;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) ++c[ecran.pixel(x, y)];
        return c;
    };
    // The background is taken as the most frequent colour, since the letters cover less of a cell
    // than what is behind them. Starting from -1 makes the first colour count whatever its number
    // of pixels.
    const auto fond = [&](const QRect& r) {
        const QMap<QRgb, int> c = couleurs(r);
        QRgb plus = 0;
        int n = -1;
        for (auto i = c.begin(); i != c.end(); ++i)
            if (i.value() > n) n = i.value(), plus = i.key();
        return plus;
    };
    const QRect alpha = cellule(e.Alpha), beta = cellule(e.Beta), gamma = cellule(e.Gamma);
    // An empty rectangle has no pixel and would give meaningless colours, so the test stops here
    // if Gamma's row is not displayed.
    ASSERT_FALSE(gamma.isEmpty());
    EXPECT_EQ(fond(alpha), fond(beta));
    EXPECT_NE(fond(gamma), fond(alpha));
    EXPECT_TRUE(couleurs(gamma).contains(qRgb(255, 255, 255)));
    // Bold ink covers more of its cell than the plain ink of the same length would.
    int encreGamma = 0, encreAlpha = 0;
    // Ink is each pixel that differs from its own cell's background, because the two rows do not
    // share one. The pairs carry pointers so that the loop adds to the two counters. "Gamma" and
    // "Alpha" both have five letters, which makes the comparison fair.
    for (auto [r, n] : {std::pair{gamma, &encreGamma}, std::pair{alpha, &encreAlpha}}) {
        const QRgb f0 = fond(r);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) *n += ecran.pixel(x, y) != f0;
    }
    EXPECT_GT(encreGamma, encreAlpha);
    // The state column: a closed planning shows no picture, an open one its own.
    const auto etat = [&](uint32_t AProfil) {
        return couleurs(
                   liste->RectCellule(0, f.LigneDeProfil(AProfil)).translated(origine).adjusted(1, 1, -1, -1))
            .size();
    };
    // A single colour means that the cell holds nothing but its background. A picture adds at
    // least one more.
    EXPECT_EQ(etat(e.Alpha), 1);
    EXPECT_GT(etat(e.Beta), 1);
    EXPECT_GT(etat(e.Gamma), 1);
}

TEST(EcranSelection, RowsAreTheEligibleUsersInLoginOrder) {
    TPlanningsEssai e;
    // Writes the rows in sorted order as logins, with a star after the ticked ones, so that one
    // comparison covers who is offered, in which order and with which tick.
    const auto lignes = [](const TXiSelec& s) {
        QStringList r;
        for (int i = 0; i < s.Nombre(); ++i)
            r << GetXiUtilisateur()->LireLogin(s.ParTri(i).NoElement).VersChaine() +
                     (s.ParTri(i).EstCoche ? u"*"_qs : u""_qs);
        return r;
    };
    struct Cas {
        const char* Nom;
        bool Administrateurs;
        uint32_t TPlanningsEssai::*Groupe;
        uint32_t TPlanningsEssai::*Profil;
        QStringList Lignes;
        QString Message;
    };
    // In Alpha, ADM is already an administrator and comes ticked, while POT has no assignment and
    // comes unticked. STD lacks the flag. The group's chooser offers instead the users without a
    // place in the planning, and for the administrators' group it also requires the flag.
    const Cas cas[] = {
        {"administrators ticked, members and the guest left out",
         true,
         nullptr,
         &TPlanningsEssai::Alpha,
         {u"ADM*"_qs, u"POT"_qs},
         {}},
        {"a planning without assignments", true, nullptr, &TPlanningsEssai::Beta, {u"ADM"_qs, u"POT"_qs}, {}},
        {"every potential administrator in another group",
         true,
         nullptr,
         &TPlanningsEssai::Gamma,
         {},
         u"Pas d'administrateur disponible."_qs},
        {"users not yet assigned",
         false,
         &TPlanningsEssai::Modif,
         &TPlanningsEssai::Beta,
         {u"ADM"_qs, u"POT"_qs, u"STD"_qs},
         {}},
        {"an administrators' group takes potential administrators",
         false,
         &TPlanningsEssai::Admin,
         &TPlanningsEssai::Beta,
         {u"ADM"_qs, u"POT"_qs},
         {}},
        {"nobody left", false, &TPlanningsEssai::Modif, &TPlanningsEssai::Gamma, {u"STD"_qs}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TXiSelec s;
        QString message, titre;
        // Only the chosen branch is evaluated. This matters because Groupe is a null pointer to
        // member in the administrators' cases and must not be applied to e.
        const bool lignesPresentes =
            c.Administrateurs
                ? RemplirSelectionAdministrateurs(s, e.*c.Profil, message, titre)
                : RemplirSelectionUtilisateursGroupe(s, e.*c.Groupe, e.*c.Profil, message, titre);
        EXPECT_EQ(lignes(s), c.Lignes);
        EXPECT_EQ(lignesPresentes, !c.Lignes.isEmpty());
        // The message and its title explain an empty list, so they are compared only in the case
        // that expects one.
        if (!c.Message.isEmpty()) {
            EXPECT_EQ(message, c.Message);
            EXPECT_EQ(titre, u"Affectation impossible !"_qs);
        }
    }
    // Every user assigned: the users' list has nobody either.
    e.b.Affecter(e.Std, e.Gamma, e.Modif);
    // STD was the last user without a place in Gamma. Now that ADM, POT and STD all have one, the
    // function returns false and explains why.
    TXiSelec vide;
    QString message, titre;
    EXPECT_FALSE(RemplirSelectionUtilisateursGroupe(vide, e.Modif, e.Gamma, message, titre));
    EXPECT_EQ(message, u"Pas d'utilisateur disponible."_qs);
}

TEST(EcranSelection, ValidationAssignsTheTickedAndRemovesOnlyAdministrators) {
    TPlanningsEssai e;
    // Alpha: ADM ticked is unticked; Beta: POT ticked.
    TXiSelec alpha;
    QString message, titre;
    ASSERT_TRUE(RemplirSelectionAdministrateurs(alpha, e.Alpha, message, titre));
    // Rows are in login order, so row 0 is ADM, whose tick is removed. POT stays unticked and has
    // no assignment to lose, which leaves one deletion.
    alpha.Basculer(0);
    ValiderSelectionAdministrateurs(alpha, e.Alpha);
    TypeAffectationUtilisateur a;
    // The number can still be read after the validation because the fake service records the
    // deletion without carrying it out in the base.
    const uint32_t affectationAdm = e.b.Affectations().ChercherAffectation(e.Adm, e.Alpha, a);
    EXPECT_EQ(e.Affectations->Journal, QStringList{QStringLiteral("Supprimer(%1)").arg(affectationAdm)});
    // An unticked member of another group keeps his assignment.
    e.Affectations->Journal.clear();
    TXiSelec gamma;
    // ADM belongs to Modif in Gamma. Unticked here means "not an administrator", which he already
    // is not, so his membership must survive.
    gamma.Ajouter({e.Adm, 1, false});
    ValiderSelectionAdministrateurs(gamma, e.Gamma);
    EXPECT_TRUE(e.Affectations->Journal.isEmpty());
    // Ticked: put in the administrators' group; a user gone from the base is skipped.
    TXiSelec beta;
    beta.Ajouter({e.Pot, 2, true});
    // No user has the number 9999. It stands for someone deleted while the window was open, and
    // the validation passes over him and still handles the others.
    beta.Ajouter({9999, 1, true});
    ValiderSelectionAdministrateurs(beta, e.Beta);
    EXPECT_EQ(e.Affectations->Journal,
              QStringList{QStringLiteral("Creer(%1,%2,%3)").arg(e.Beta).arg(e.Pot).arg(e.Admin)});
    e.Affectations->Journal.clear();
    // This variant receives the chosen numbers directly instead of a ticked list. It only adds
    // users to the group and skips an unknown number in the same way.
    ValiderSelectionUtilisateursGroupe({e.Std, 9999}, e.Modif, e.Beta);
    EXPECT_EQ(e.Affectations->Journal,
              QStringList{QStringLiteral("Creer(%1,%2,%3)").arg(e.Beta).arg(e.Std).arg(e.Modif)});
}

// The placement is a plain computation on rectangles, so it is tested with a made-up screen and
// does not depend on the one where the tests run.
TEST(EcranSelection, TheWindowOpensBesideItsAnchorInsideTheScreen) {
    const QRect ecran(0, 0, 1024, 768);
    const QSize taille(240, 200);
    struct Cas {
        const char* Nom;
        QRect Ancre;
        QPoint Place;
    };
    // Right of the anchor: x = 100 + 50 = 150 and y = 100 - 12 = 88. Near the edge 950 + 240
    // exceeds 1024, so x = 900 - 240 = 660. Too low, 688 + 200 exceeds 768, so y = (768 - 200) / 2
    // = 284. With no side free, x = (1024 - 240) / 2 = 392.
    const Cas cas[] = {
        {"right of the anchor, 12 above its top", QRect(100, 100, 50, 20), QPoint(150, 88)},
        {"near the right edge, left of it", QRect(900, 100, 50, 20), QPoint(660, 88)},
        {"too low: centred vertically", QRect(100, 700, 50, 20), QPoint(150, 284)},
        {"no room on either side: centred", QRect(200, 100, 800, 20), QPoint(392, 88)},
        {"an anchor at 0 leaves the place", QRect(0, 0, 50, 20), QPoint(7, 9)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The last argument is the place the window already has. It comes back unchanged when the
        // anchor is at 0, as (7, 9) shows.
        EXPECT_EQ(PlacerEcranSelec(c.Ancre, taille, ecran, QPoint(7, 9)), c.Place);
    }
}

TEST(EcranSelection, ChoosingAdministratorsThroughTheWindow) {
    TPlanningsEssai e;
    test::MessagesSimplesTemoin messages;
    // Nobody to choose: the message, no window, false.
    EXPECT_FALSE(ChoisirAdministrateurs(nullptr, e.Gamma, false));
    // The handler that answers the window is installed only after this check, because this first
    // call must end with the message alone.
    EXPECT_EQ(messages->Messages, QStringList{u"Pas d'administrateur disponible."_qs});
    // Beta: POT ticked in the window, then validated.
    test::ReponsesAuxFenetresDe<TEcranSelec> choix({[&](TEcranSelec& fenetre) {
        TEcranSelec* f = &fenetre;
        // The list has one row besides the two users offered, ADM and POT. ModifierLigne does not
        // count that row: it takes the position among the users, so 1 is POT.
        EXPECT_EQ(f->ListeSelection->Liste()->RowCount(), 1 + 2);
        f->ModifierLigne(1);
        f->BoutonValider->OnClick();
    }});
    QWidget ancre;
    ancre.setGeometry(300, 200, 100, 30);
    ancre.show();
    // True means that the choice was validated. The anchor has to be a placed widget here, since
    // the window is positioned from it.
    EXPECT_TRUE(ChoisirAdministrateurs(&ancre, e.Beta, true));
    EXPECT_EQ(e.Affectations->Journal,
              QStringList{QStringLiteral("Creer(%1,%2,%3)").arg(e.Beta).arg(e.Pot).arg(e.Admin)});
}

TEST(EcranSelection, AddingUsersToAGroupThroughTheWindow) {
    TPlanningsEssai e;
    test::MessagesSimplesTemoin messages;
    // Nobody left to add: the message, false.
    e.b.Affecter(e.Std, e.Gamma, e.Modif);
    // Both the refusal and the absence of a window are expected here, as no handler is installed
    // yet to answer one.
    EXPECT_FALSE(ChoisirUtilisateursGroupe(nullptr, e.Modif, e.Gamma));
    EXPECT_EQ(messages->Messages, QStringList{u"Pas d'utilisateur disponible."_qs});
    EXPECT_EQ(messages->Titres, QStringList{u"Affectation impossible !"_qs});
    // Beta: ADM and STD selected (rows 1 and 3 of ADM, POT, STD), then validated.
    test::ReponsesAuxFenetresDe<TEcranSelec> choix({[&](TEcranSelec& fenetre) {
        TEcranSelec* f = &fenetre;
        TTarquoStringList* liste = f->ListeSelection->Liste();
        // This chooser has no extra row, unlike the administrators' one: three rows for three
        // users, so row 0 is ADM and row 2 is STD.
        EXPECT_EQ(liste->RowCount(), 3);
        // Users are chosen here by selecting several rows and not by ticking them, which is why
        // the two rows are added to the selection one after the other.
        liste->AjouterLigneSelectionnee(0);
        liste->AjouterLigneSelectionnee(2);
        f->BoutonValider->OnClick();
    }});
    EXPECT_TRUE(ChoisirUtilisateursGroupe(nullptr, e.Modif, e.Beta));
    // Each selected user gives one creation, in the order of the rows. POT was not selected and
    // must not appear.
    EXPECT_EQ(e.Affectations->Journal,
              (QStringList{QStringLiteral("Creer(%1,%2,%3)").arg(e.Beta).arg(e.Adm).arg(e.Modif),
                           QStringLiteral("Creer(%1,%2,%3)").arg(e.Beta).arg(e.Std).arg(e.Modif)}));
}
