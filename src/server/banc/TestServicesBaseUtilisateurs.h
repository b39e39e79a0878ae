// The built-in test of the users-base services (test builds only): server profiles, user
// groups, users and assignments created, changed and deleted through the services, each
// result read back from the users base's tables. It runs on a copy of the users base with
// the services that serve that copy, never on the users base the server runs on: its rows
// would reach the controller and every planning.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "server/banc/BancEssais.h"

namespace orv {

class TBaseXiUtilisateurs;
class TListeProxiesServicesInvocables;

ORV_RESOURCESTRING(TestServicesBaseUtilisateurs_RS_BaseServie,
                   u"Les tests des services de la base utilisateurs ne s'exécutent que sur une copie de la "
                   u"base utilisateurs.");

// What the tests run against.
struct TContexteTestsBaseUtilisateurs {
    TBaseXiUtilisateurs* Base = nullptr;                        // the copy, read back
    const TListeProxiesServicesInvocables* Services = nullptr;  // the services that change it
    int32_t IdentConnexion = 0;  // the connection the planning states are declared for
    bool MonoProfil = false;     // a base of one profile: the profile tests use that one
};

class TTestServicesBaseUtilisateurs {
public:
    explicit TTestServicesBaseUtilisateurs(const TContexteTestsBaseUtilisateurs& AContexte);

    // Empties the lists of rows to delete.
    void SetUp();
    // Deletes the rows recorded: assignments, profiles, users, then groups. A failure there
    // is the test's failure "Problème nettoyage au TearDown".
    void TearDown();

    // The tests, in their order of declaration.
    void TestCreerProfilServeur();
    void TestModificationEtatChargeProfilServeur();
    void TestModificationEtatEnServiceProfilServeur();
    void TestModificationNomProfilServeur();
    void TestModificationPortTcpProfilServeur();
    void TestSupprimerAssociationPosteHote();
    void TestModifierBaseAssociee();
    void TestSupprimerProfilServeur();
    void TestCreerGroupeUtilisateurs();
    void TestModifierAutorisationsGroupeUtilisateurs();
    void TestModifierDroitsGroupeUtilisateurs();
    void TestModifierNomGroupeUtilisateurs();
    void TestModifierOptionsDeconnexionAutomatiqueGroupeUtilisateurs();
    void TestSupprimerGroupeUtilisateurs();
    void TestCreerUtilisateur();
    void TestModifierLoginUtilisateur();
    void TestModifierMotDePasseUtilisateur();
    void TestModifierAdminPotentielUtilisateur();
    void TestModifierMDPModifiableUtilisateur();
    void TestModifierEmailUtilisateur();
    void TestModifierIdentifiantLDAPUtilisateur();
    void TestModifierNomUtilisateur();
    void TestSupprimerUtilisateur();
    void TestCreerAffectationUtilisateur();
    void TestModifierGroupeAffectationUtilisateur();
    void TestSupprimerAffectationUtilisateur();

    // Each test as one of the bench, in its own instance between SetUp and TearDown.
    static std::vector<TTestBanc> Suite(const TContexteTestsBaseUtilisateurs& AContexte);

private:
    uint32_t CreerProfilServeur(bool AEnregistrer = true);
    uint32_t CreerGroupeUtilisateurs(bool AEnregistrer = true);
    uint32_t CreerUtilisateur(bool AEnregistrer = true);
    uint32_t CreerAffectationUtilisateur(uint32_t AProfil = 0, uint32_t AUtilisateur = 0,
                                         uint32_t AGroupe = 0, bool AEnregistrer = true);
    // The profile the profile tests work on: a new one, or the base's one in single-profile mode.
    uint32_t ProfilDeTest();

    TContexteTestsBaseUtilisateurs FContexte;
    std::vector<uint32_t> FListeProfilServeurASupprimer;
    std::vector<uint32_t> FListeUtilisateurASupprimer;
    std::vector<uint32_t> FListeGroupeUtilisateursASupprimer;
    std::vector<uint32_t> FListeAffectationUtilisateurASupprimer;
};

// Refuses the users base the server runs on (TestServicesBaseUtilisateurs_RS_BaseServie);
// otherwise builds the suite over the copy and shows it in the runner window.
void LancerTestsServicesBaseUtilisateurs(const TContexteTestsBaseUtilisateurs& AContexte);

}  // namespace orv
