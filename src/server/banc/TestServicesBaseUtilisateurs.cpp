/*
 * Checks the services that create, change and delete server profiles, user groups, users and their
 * assignments, by calling them on a users base and reading the rows back. Calls go through Appeler
 * when they must succeed and through AttendreRefus when they must be refused; both turn a wrong
 * outcome into EEchecTest, which the bench shows. The creating helpers note the rows they make so
 * that TearDown can delete them. Suite gives each test an object of its own with SetUp before and
 * TearDown after, and the launcher hands the suite to the runner window unless the base is the one
 * in service.
 */
#include "server/banc/TestServicesBaseUtilisateurs.h"

#include <functional>
#include <random>

#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/TablesUtilisateurs.h"
#include "network/users/ProfilsServeurPoste.h"
#include "server/banc/GUITestRunnerKestrany.h"
#include "server/banc/RandomMot.h"

namespace orv {

namespace {

// One generator for the helpers below, seeded at its first use, so each run of the program works
// with other words and ports.
std::mt19937& Hasard() {
    static std::mt19937 generateur{std::random_device{}()};
    return generateur;
}

QString Mot(int32_t AMax) {
    // The maximum is not reached: 10 gives at most 9 letters and 5 at most 4. The fallback makes
    // sure a name or login is never empty.
    QString mot = TRandomMot::GetMot(Hasard(), AMax);
    return mot.isEmpty() ? u"x"_qs : mot;
}

// A random word that AEstLibre accepts: words of a few letters meet again within a run, and
// a key the table already holds would fail the creation, not the service.
QString MotLibre(int32_t AMax, const std::function<bool(const QString&)>& AEstLibre) {
    // The loop ends only when a word is accepted, so AEstLibre must leave some words of that
    // length free.
    for (;;)
        if (QString mot = Mot(AMax); AEstLibre(mot)) return mot;
}

// A call that must go through: a refusal is the test's failure, with its message.
template <auto M, class... P>
void Appeler(const TContexteTestsBaseUtilisateurs& AContexte, P&&... AArguments) {
    // Stays false when the call reports that it found no service, which is told apart from a
    // refusal: a refusal arrives as an exception.
    bool present = false;
    try {
        // The arguments are forwarded, so a number passed as an lvalue is still the caller's
        // variable when the service fills it in.
        present = AppelerServiceBaseUtilisateurs<M>(AContexte.Services, std::forward<P>(AArguments)...);
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the service, so it goes through unchanged; it
        // must be caught before std::exception, its base class.
        throw;
    } catch (const std::exception& e) {
        // The service refused: the test fails with the reason.
        throw EEchecTest(MessageDe(e));
    }
    // Without this check, a call that reached no service would look like a success.
    Verifier(present, u"Service absent"_qs);
}

// A call that must be refused; AMessage is the failure when it goes through.
template <auto M, class... P>
void AttendreRefus(const TContexteTestsBaseUtilisateurs& AContexte, const QString& AMessage,
                   P&&... AArguments) {
    // The returned flag is not looked at: a service that is absent raises nothing, so it ends on
    // the throw below and fails the test instead of passing for a refusal.
    try {
        AppelerServiceBaseUtilisateurs<M>(AContexte.Services, std::forward<P>(AArguments)...);
    } catch (const EEchecTest&) {
        // A check that failed inside the call is the test's failure and must not be counted as the
        // refusal that was hoped for.
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Refused, as expected.
        return;
    }
    // Reached only when the call returned normally, since the handler for a refusal returns from
    // the function.
    throw EEchecTest(AMessage);
}

template <class R, class T>
R Lire(T* ATable, uint32_t ANumero) {
    // The row is read into a local and handed back by value, so it shows the table at this moment:
    // a test must call Lire again after each service call to see its effect.
    R r;
    Verifier(ATable && ATable->EssayerLireArticle(ANumero, &r),
             Format(u"Ligne %d absente de %s", {int(ANumero), ATable->ClassName()}));
    return r;
}

template <class R, class T>
bool Existe(T* ATable, uint32_t ANumero) {
    R r;
    // A null table or the number 0 counts as no row. The creation tests lean on this: their number
    // starts at 0, so a service that returns without setting it is caught here.
    return ATable && ANumero && ATable->EssayerLireArticle(ANumero, &r);
}

// Builds the stored form of a login from plain text, both for the calls and for the values the
// tests compare with MemeValeurQue.
TypeLoginCrypte Login(const QString& ATexte) {
    TypeLoginCrypte l;
    l.DepuisChaine(ATexte);
    return l;
}

QByteArray Octets(int ANombre, char AValeur) {
    return QByteArray(ANombre, AValeur);
}

}  // namespace

TTestServicesBaseUtilisateurs::TTestServicesBaseUtilisateurs(const TContexteTestsBaseUtilisateurs& AContexte)
    : FContexte(AContexte) {}

// Forgets any row noted before, so that TearDown deletes only what this test made. The lists hold
// row numbers, one list for each kind of row.
void TTestServicesBaseUtilisateurs::SetUp() {
    FListeProfilServeurASupprimer.clear();
    FListeUtilisateurASupprimer.clear();
    FListeGroupeUtilisateursASupprimer.clear();
    FListeAffectationUtilisateurASupprimer.clear();
}

// Deletes the noted rows through the same services the tests exercise. Assignments go first
// because they point to a profile, a user and a group; the rows they point to follow. One refusal
// stops the cleaning there and becomes a failure of the test.
void TTestServicesBaseUtilisateurs::TearDown() {
    try {
        // The base is used without a null check here: LancerTestsServicesBaseUtilisateurs refuses
        // a null one before any test is built.
        TBaseXiUtilisateurs& b = *FContexte.Base;
        // Rows a test deleted itself, or that went with another row, are passed over.
        for (uint32_t n : FListeAffectationUtilisateurASupprimer)
            if (Existe<TypeAffectationUtilisateur>(b.Affectations(), n))
                AppelerServiceBaseUtilisateurs<&IServiceAffectationUtilisateur::Supprimer>(FContexte.Services,
                                                                                           n);
        // Deleting a profile is expected to take its assignments along, as
        // TestSupprimerProfilServeur checks, which is why the existence test matters for each
        // list.
        for (uint32_t n : FListeProfilServeurASupprimer)
            if (Existe<TypeProfilServeur>(b.ProfilsServeur(), n))
                AppelerServiceBaseUtilisateurs<&IServiceProfilServeur::Supprimer>(FContexte.Services, n);
        for (uint32_t n : FListeUtilisateurASupprimer)
            if (Existe<TypeUtilisateur>(b.Utilisateurs(), n))
                AppelerServiceBaseUtilisateurs<&IServiceUtilisateur::Supprimer>(FContexte.Services, n);
        for (uint32_t n : FListeGroupeUtilisateursASupprimer)
            if (Existe<TypeGroupeUtilisateurs>(b.Groupes(), n))
                AppelerServiceBaseUtilisateurs<&IServiceGroupeUtilisateurs::Supprimer>(FContexte.Services, n);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The rows left behind make this test's failure.
        throw EEchecTest(u"Problème nettoyage au TearDown"_qs);
    }
}

// Creates a profile with a free name and a free port, checks that its row exists and returns its
// number. AEnregistrer false keeps it off the cleaning list, for a test that deletes the profile
// itself.
uint32_t TTestServicesBaseUtilisateurs::CreerProfilServeur(bool AEnregistrer) {
    uint32_t n = 0;
    // A port no profile listens on: two profiles may not share one.
    const QString port = QString::number(PortTcpLibre(*FContexte.Base->ProfilsServeur(), 49000));
    // ChercherParNom answers 0 when no profile has the name, which is what makes a drawn word
    // acceptable.
    const QString nom = MotLibre(
        10, [&](const QString& AMot) { return FContexte.Base->ProfilsServeur()->ChercherParNom(AMot) == 0; });
    Appeler<&IServiceProfilServeur::Creer>(FContexte, nom, port, n);
    Verifier(Existe<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n), u"Profil serveur non créé"_qs);
    // Noted only after the check, so the list holds numbers whose rows were really seen in the
    // table.
    if (AEnregistrer) FListeProfilServeurASupprimer.push_back(n);
    return n;
}

// Creates a group under a name not yet taken, with both sets of rights at ten zero bytes. The kind
// is GA_Modif because a second GA_Admin group is expected to be refused, as
// TestCreerGroupeUtilisateurs checks.
uint32_t TTestServicesBaseUtilisateurs::CreerGroupeUtilisateurs(bool AEnregistrer) {
    uint32_t n = 0;
    const QString nom = MotLibre(
        10, [&](const QString& AMot) { return FContexte.Base->Groupes()->ChercherParNom(AMot) == 0; });
    Appeler<&IServiceGroupeUtilisateurs::Creer>(FContexte, GA_Modif, nom, Octets(10, 0), Octets(10, 0), n);
    Verifier(Existe<TypeGroupeUtilisateurs>(FContexte.Base->Groupes(), n),
             u"Groupe d'utilisateurs non créé"_qs);
    if (AEnregistrer) FListeGroupeUtilisateursASupprimer.push_back(n);
    return n;
}

// Creates a standard user with an empty civility. The login is at most 4 letters, so it is drawn
// until the table has none like it; tests that need a given civility or name call the service
// directly.
uint32_t TTestServicesBaseUtilisateurs::CreerUtilisateur(bool AEnregistrer) {
    uint32_t n = 0;
    const QString login = MotLibre(5, [&](const QString& AMot) {
        // The search takes the stored form, so the drawn word is converted first, just as it is
        // for the creation below.
        return FContexte.Base->Utilisateurs()->ChercherParLogin(Login(AMot)) == 0;
    });
    Appeler<&IServiceUtilisateur::Creer>(FContexte, QString(), Mot(10), Mot(10), Login(login), GU_Standard,
                                         n);
    Verifier(Existe<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n), u"Utilisateur non créé"_qs);
    if (AEnregistrer) FListeUtilisateurASupprimer.push_back(n);
    return n;
}

// Creates an assignment, which ties a user to a group on a profile. A 0 for any of the three means
// that this helper supplies the row, so CreerAffectationUtilisateur(0, 0, g) gets a profile and a
// new user but keeps the group g. AEnregistrer concerns the assignment alone, not the rows made on
// the way.
uint32_t TTestServicesBaseUtilisateurs::CreerAffectationUtilisateur(uint32_t AProfil, uint32_t AUtilisateur,
                                                                    uint32_t AGroupe, bool AEnregistrer) {
    if (!AProfil) AProfil = ProfilDeTest();
    if (!AUtilisateur) AUtilisateur = CreerUtilisateur();
    if (!AGroupe) AGroupe = CreerGroupeUtilisateurs();
    uint32_t n = 0;
    Appeler<&IServiceAffectationUtilisateur::Creer>(FContexte, AProfil, AUtilisateur, AGroupe, n);
    Verifier(Existe<TypeAffectationUtilisateur>(FContexte.Base->Affectations(), n),
             u"Affectation non créée"_qs);
    if (AEnregistrer) FListeAffectationUtilisateurASupprimer.push_back(n);
    return n;
}

// Gives the profile an assignment can use. With a single profile, creation is refused, so the
// base's own first profile serves; it is not put on the cleaning list, and so TearDown leaves it
// in place. Otherwise each call makes a new profile.
uint32_t TTestServicesBaseUtilisateurs::ProfilDeTest() {
    if (!FContexte.MonoProfil) return CreerProfilServeur();
    const std::vector<uint32_t> numeros = FContexte.Base->ProfilsServeur()->ListeNumeros();
    // front() on an empty vector is undefined, so a base without a profile must fail the test
    // here.
    Verifier(!numeros.empty(), u"Aucun profil serveur"_qs);
    return numeros.front();
}

// --- server profiles

void TTestServicesBaseUtilisateurs::TestCreerProfilServeur() {
    uint32_t n = 0;
    // With a single profile the only thing to check is that a second one is refused, even with a
    // name and port of its own.
    if (FContexte.MonoProfil) {
        AttendreRefus<&IServiceProfilServeur::Creer>(
            FContexte, u"Création de profil serveur en mono profil impossible"_qs, u"PrTest"_qs, u"49999"_qs,
            n);
        return;
    }
    Appeler<&IServiceProfilServeur::Creer>(FContexte, u"PrTest"_qs, u"49999"_qs, n);
    Verifier(Existe<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n), u"Profil serveur non créé"_qs);
    uint32_t autre = 0;
    // Each of the two refusals repeats one value only: here the name with a new port, next the
    // port with a new name. The refusal can then come from nothing but the repeated value.
    AttendreRefus<&IServiceProfilServeur::Creer>(FContexte, u"doublon non autorisé sur le nom"_qs,
                                                 u"PrTest"_qs, u"50000"_qs, autre);
    AttendreRefus<&IServiceProfilServeur::Creer>(FContexte, u"doublon non autorisé sur le port tcp"_qs,
                                                 u"PrTest2"_qs, u"49999"_qs, autre);
}

void TTestServicesBaseUtilisateurs::TestModificationEtatChargeProfilServeur() {
    // With a single profile no other can be made, so this test and the other profile tests return
    // at once, and the bench counts them as passed.
    if (FContexte.MonoProfil) return;
    const uint32_t n = CreerProfilServeur();
    const QString poste = Mot(10);
    Appeler<&IServiceProfilServeur::ModifierPlanningCharge>(FContexte, n, FContexte.IdentConnexion, true,
                                                            poste);
    TypeProfilServeur p = Lire<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n);
    Verifier(p.Charge && p.PosteHote == poste, u"Planning non chargé"_qs);
    // Unloading passes the same host again, so the check below expects the loaded flag to change
    // and the host to stay.
    Appeler<&IServiceProfilServeur::ModifierPlanningCharge>(FContexte, n, FContexte.IdentConnexion, false,
                                                            poste);
    p = Lire<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n);
    Verifier(!p.Charge && p.PosteHote == poste, u"Planning non déchargé"_qs);
}

// Loads a new profile's planning, puts it in service, then takes it out again, reading the row
// after each change of the service flag.
void TTestServicesBaseUtilisateurs::TestModificationEtatEnServiceProfilServeur() {
    if (FContexte.MonoProfil) return;
    const uint32_t n = CreerProfilServeur();
    Appeler<&IServiceProfilServeur::ModifierPlanningCharge>(FContexte, n, FContexte.IdentConnexion, true,
                                                            Mot(10));
    Appeler<&IServiceProfilServeur::ModifierPlanningEnService>(FContexte, n, FContexte.IdentConnexion, true);
    Verifier(Lire<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n).EnService,
             u"Planning non en service"_qs);
    Appeler<&IServiceProfilServeur::ModifierPlanningEnService>(FContexte, n, FContexte.IdentConnexion, false);
    Verifier(!Lire<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n).EnService,
             u"Planning toujours en service"_qs);
}

void TTestServicesBaseUtilisateurs::TestModificationNomProfilServeur() {
    if (FContexte.MonoProfil) return;
    // Two profiles are needed: the first takes the new name, then the second tries to take it too.
    const uint32_t n = CreerProfilServeur(), autre = CreerProfilServeur();
    // Drawn words hold letters only, so the added digit makes sure the name differs from the one
    // the helper gave. A service that changed nothing could not pass the check.
    const QString nom = Mot(10) + u"1"_qs;
    Appeler<&IServiceProfilServeur::ModifierNom>(FContexte, n, nom);
    Verifier(Lire<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n).Nom == nom, u"Nom non modifié"_qs);
    AttendreRefus<&IServiceProfilServeur::ModifierNom>(FContexte, u"doublon non autorisé sur le nom"_qs,
                                                       autre, nom);
}

void TTestServicesBaseUtilisateurs::TestModificationPortTcpProfilServeur() {
    if (FContexte.MonoProfil) return;
    const uint32_t n = CreerProfilServeur(), autre = CreerProfilServeur();
    // Draws a port from 48000 to 48999, both included. The row stores the port as text, hence the
    // conversion.
    const QString port = QString::number(48000 + std::uniform_int_distribution<int>(0, 999)(Hasard()));
    Appeler<&IServiceProfilServeur::ModifierPortTcp>(FContexte, n, port);
    Verifier(Lire<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n).PortTcpEcoute == port,
             u"Port non modifié"_qs);
    AttendreRefus<&IServiceProfilServeur::ModifierPortTcp>(FContexte, u"doublon non autorisé sur le port"_qs,
                                                           autre, port);
}

void TTestServicesBaseUtilisateurs::TestSupprimerAssociationPosteHote() {
    if (FContexte.MonoProfil) return;
    const uint32_t n = CreerProfilServeur();
    Appeler<&IServiceProfilServeur::ModifierPlanningCharge>(FContexte, n, FContexte.IdentConnexion, true,
                                                            Mot(10));
    // The planning is unloaded, with an empty host, before the association is removed, so the
    // profile is no longer loaded when the last call comes.
    Appeler<&IServiceProfilServeur::ModifierPlanningCharge>(FContexte, n, FContexte.IdentConnexion, false,
                                                            QString());
    Appeler<&IServiceProfilServeur::SupprimerAssociationPosteHote>(FContexte, n);
    Verifier(Lire<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n).PosteHote.isEmpty(),
             u"Poste hôte toujours associé"_qs);
}

void TTestServicesBaseUtilisateurs::TestModifierBaseAssociee() {
    if (FContexte.MonoProfil) return;
    const uint32_t n = CreerProfilServeur();
    // The test creates no such file: it compares only the path kept in the profile's row.
    const QString base = u"/srv/bases/"_qs + Mot(10) + u".orv"_qs;
    Appeler<&IServiceProfilServeur::ModifierPlanningCharge>(FContexte, n, FContexte.IdentConnexion, true,
                                                            Mot(10));
    Appeler<&IServiceProfilServeur::ModifierBaseAssociee>(FContexte, n, FContexte.IdentConnexion, base,
                                                          false);
    Verifier(Lire<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n).BaseAssociee == base,
             u"Base associée non modifiée"_qs);
}

void TTestServicesBaseUtilisateurs::TestSupprimerProfilServeur() {
    if (FContexte.MonoProfil) return;
    // Made without noting it for TearDown, since deleting it is the test itself. This first
    // profile has no assignments; the second one below checks that they go with it.
    const uint32_t n = CreerProfilServeur(false);
    Appeler<&IServiceProfilServeur::Supprimer>(FContexte, n);
    Verifier(!Existe<TypeProfilServeur>(FContexte.Base->ProfilsServeur(), n), u"Profil non supprimé"_qs);
    const uint32_t p = CreerProfilServeur(false);
    // Both assignments share the profile p, but each gets a user and a group of its own, so the
    // pair differs in more than its number.
    const uint32_t a1 = CreerAffectationUtilisateur(p), a2 = CreerAffectationUtilisateur(p);
    Appeler<&IServiceProfilServeur::Supprimer>(FContexte, p);
    Verifier(!Existe<TypeAffectationUtilisateur>(FContexte.Base->Affectations(), a1) &&
                 !Existe<TypeAffectationUtilisateur>(FContexte.Base->Affectations(), a2),
             u"Affectations du profil non supprimées"_qs);
}

// --- user groups

void TTestServicesBaseUtilisateurs::TestCreerGroupeUtilisateurs() {
    uint32_t n = 0, autre = 0;
    Appeler<&IServiceGroupeUtilisateurs::Creer>(FContexte, GA_Modif, u"GrTest"_qs, Octets(10, 0),
                                                Octets(10, 0), n);
    Verifier(Existe<TypeGroupeUtilisateurs>(FContexte.Base->Groupes(), n), u"Groupe non créé"_qs);
    AttendreRefus<&IServiceGroupeUtilisateurs::Creer>(FContexte, u"doublon non autorisé sur le nom"_qs,
                                                      GA_Modif, u"GrTest"_qs, Octets(10, 0), Octets(10, 0),
                                                      autre);
    // The name is new, so only the kind can cause the refusal. No administrators' group is created
    // here: the base given to the tests must already hold one.
    AttendreRefus<&IServiceGroupeUtilisateurs::Creer>(
        FContexte, u"doublon non autorisé sur le genre Admin"_qs, GA_Admin, u"Autres administrateurs"_qs,
        Octets(10, 0), Octets(10, 0), autre);
}

void TTestServicesBaseUtilisateurs::TestModifierAutorisationsGroupeUtilisateurs() {
    const uint32_t n = CreerGroupeUtilisateurs();
    // The helper creates the group with GA_Modif, so starting with GA_Consult makes both passes a
    // real change: to GA_Consult, then back to GA_Modif.
    for (TypeGenreAutorisation a : {GA_Consult, GA_Modif}) {
        Appeler<&IServiceGroupeUtilisateurs::ModifierAutorisations>(FContexte, n, a);
        Verifier(Lire<TypeGroupeUtilisateurs>(FContexte.Base->Groupes(), n).Autorisations == a,
                 u"Autorisations non modifiées"_qs);
    }
}

void TTestServicesBaseUtilisateurs::TestModifierDroitsGroupeUtilisateurs() {
    const uint32_t n = CreerGroupeUtilisateurs();
    // The helper's rights are all 0, so 1 comes first; with 0 first, a service that wrote nothing
    // would pass that round.
    for (char v : {char(1), char(0)}) {
        Appeler<&IServiceGroupeUtilisateurs::ModifierDroits>(FContexte, n, Octets(10, v));
        // Only the first ten bytes are compared, as many as were sent; the stored rights may be
        // longer.
        Verifier(Lire<TypeGroupeUtilisateurs>(FContexte.Base->Groupes(), n).Droits.left(10) == Octets(10, v),
                 u"Droits non modifiés"_qs);
        Appeler<&IServiceGroupeUtilisateurs::ModifierDroitsTarquo>(FContexte, n, Octets(10, v));
        Verifier(
            Lire<TypeGroupeUtilisateurs>(FContexte.Base->Groupes(), n).DroitsTarquo.left(10) == Octets(10, v),
            u"Droits emploi du temps non modifiés"_qs);
    }
}

void TTestServicesBaseUtilisateurs::TestModifierNomGroupeUtilisateurs() {
    const uint32_t n = CreerGroupeUtilisateurs(), autre = CreerGroupeUtilisateurs();
    QString nom;
    for (int i = 0; i < 2; ++i) {
        // The digit makes the two names differ from each other, ending in 0 then 1, and from the
        // group's first name. After the loop nom is the name the group now has, which the other
        // group must not get.
        nom = Mot(10) + QString::number(i);
        Appeler<&IServiceGroupeUtilisateurs::ModifierNom>(FContexte, n, nom);
        Verifier(Lire<TypeGroupeUtilisateurs>(FContexte.Base->Groupes(), n).Nom == nom,
                 u"Nom non modifié"_qs);
    }
    AttendreRefus<&IServiceGroupeUtilisateurs::ModifierNom>(FContexte, u"doublon non autorisé sur le nom"_qs,
                                                            autre, nom);
}

void TTestServicesBaseUtilisateurs::TestModifierOptionsDeconnexionAutomatiqueGroupeUtilisateurs() {
    const uint32_t n = CreerGroupeUtilisateurs();
    // Both values change from one pass to the next, false with 12 then true with 20, so a service
    // that stored only one of them would be caught.
    for (auto [actif, delai] : {std::pair{false, 12}, std::pair{true, 20}}) {
        Appeler<&IServiceGroupeUtilisateurs::ModifierOptionsDeconnexionAutomatique>(FContexte, n, actif,
                                                                                    delai);
        const TypeGroupeUtilisateurs g = Lire<TypeGroupeUtilisateurs>(FContexte.Base->Groupes(), n);
        Verifier(g.DeconnexionAuto == actif && g.DelaiDeconnexion == uint32_t(delai),
                 u"Options de déconnexion automatique non modifiées"_qs);
    }
}

void TTestServicesBaseUtilisateurs::TestSupprimerGroupeUtilisateurs() {
    const uint32_t n = CreerGroupeUtilisateurs(false);
    Appeler<&IServiceGroupeUtilisateurs::Supprimer>(FContexte, n);
    Verifier(!Existe<TypeGroupeUtilisateurs>(FContexte.Base->Groupes(), n), u"Groupe non supprimé"_qs);
    const uint32_t g = CreerGroupeUtilisateurs(false);
    // The zeros ask for a profile and a new user each time. With a single profile both assignments
    // share it, but their users still differ.
    const uint32_t a1 = CreerAffectationUtilisateur(0, 0, g), a2 = CreerAffectationUtilisateur(0, 0, g);
    Appeler<&IServiceGroupeUtilisateurs::Supprimer>(FContexte, g);
    Verifier(!Existe<TypeAffectationUtilisateur>(FContexte.Base->Affectations(), a1) &&
                 !Existe<TypeAffectationUtilisateur>(FContexte.Base->Affectations(), a2),
             u"Affectations du groupe non supprimées"_qs);
}

// --- users

void TTestServicesBaseUtilisateurs::TestCreerUtilisateur() {
    // The names are kept in variables because the row is compared with them, and the refusals
    // below repeat some of them on purpose.
    const QString civilite = u"M."_qs, nom = Mot(10), prenom = Mot(10), login = Mot(5) + u"1"_qs;
    uint32_t n = 0, autre = 0;
    Appeler<&IServiceUtilisateur::Creer>(FContexte, civilite, nom, prenom, Login(login), GU_Standard, n);
    // This user does not come from the helper, so it is noted by hand, and before the checks: if
    // one fails, TearDown still deletes the row.
    FListeUtilisateurASupprimer.push_back(n);
    const TypeUtilisateur u = Lire<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n);
    Verifier(u.Civilite == civilite && u.Nom == nom && u.Prenom == prenom &&
                 u.GenreUtilisateur == GU_Standard && u.LoginUtilisateur.MemeValeurQue(Login(login)),
             u"Utilisateur mal créé"_qs);
    // Repeats the civility, name and first name under a new login, so the refusal can only concern
    // the person's name.
    AttendreRefus<&IServiceUtilisateur::Creer>(FContexte, u"doublon non autorisé sur le nom"_qs, civilite,
                                               nom, prenom, Login(login + u"2"_qs), GU_Standard, autre);
    // Now the login is the repeated value, and the digit 2 keeps the name apart from the first
    // user's, which has no digit.
    AttendreRefus<&IServiceUtilisateur::Creer>(FContexte, u"doublon non autorisé sur le login"_qs, civilite,
                                               Mot(10) + u"2"_qs, prenom, Login(login), GU_Standard, autre);
    // Name and login are both new, which leaves the kind GU_SuperUtilisateur as the reason for the
    // refusal.
    AttendreRefus<&IServiceUtilisateur::Creer>(FContexte, u"doublon non autorisé sur certains genres"_qs,
                                               civilite, Mot(10) + u"3"_qs, prenom, Login(login + u"3"_qs),
                                               GU_SuperUtilisateur, autre);
}

void TTestServicesBaseUtilisateurs::TestModifierLoginUtilisateur() {
    const uint32_t n = CreerUtilisateur(), autre = CreerUtilisateur();
    // Accented capitals, a hyphen, a dot and an apostrophe check that a login with more than plain
    // letters is stored and found equal again.
    const TypeLoginCrypte login = Login(u"ÉTÉ-à.l'"_qs + Mot(5));
    Appeler<&IServiceUtilisateur::ModifierLogin>(FContexte, n, login);
    Verifier(Lire<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n).LoginUtilisateur.MemeValeurQue(login),
             u"Login non modifié"_qs);
    AttendreRefus<&IServiceUtilisateur::ModifierLogin>(FContexte, u"doublon non autorisé sur le login"_qs,
                                                       autre, login);
}

void TTestServicesBaseUtilisateurs::TestModifierMotDePasseUtilisateur() {
    const uint32_t n = CreerUtilisateur();
    TypeMotDePasseCrypte mdp;
    // The value mixes capitals, small letters and digits. The row is then compared through
    // MemeValeurQue, as for logins, and not as plain text.
    mdp.SetValeur(u"Ab3dEf7h");
    Appeler<&IServiceUtilisateur::ModifierMotDePasse>(FContexte, n, mdp);
    Verifier(Lire<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n).MotDePasse.MemeValeurQue(mdp),
             u"Mot de passe non modifié"_qs);
}

void TTestServicesBaseUtilisateurs::TestModifierAdminPotentielUtilisateur() {
    const uint32_t n = CreerUtilisateur();
    // Both values are written in turn, so whatever the flag was at creation, at least one pass has
    // to change it.
    for (bool v : {false, true}) {
        Appeler<&IServiceUtilisateur::ModifierAdminPotentiel>(FContexte, n, v);
        Verifier(Lire<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n).AdminPotentiel == v,
                 u"AdminPotentiel non modifié"_qs);
    }
}

void TTestServicesBaseUtilisateurs::TestModifierMDPModifiableUtilisateur() {
    const uint32_t n = CreerUtilisateur();
    // Two passes for the same reason as above: one of them must differ from the value the user was
    // created with.
    for (bool v : {false, true}) {
        Appeler<&IServiceUtilisateur::ModifierMDPModifiable>(FContexte, n, v);
        Verifier(Lire<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n).MDPModifiable == v,
                 u"MDPModifiable non modifié"_qs);
    }
}

void TTestServicesBaseUtilisateurs::TestModifierEmailUtilisateur() {
    const uint32_t n = CreerUtilisateur();
    // The domain ends in .test, a name reserved for tests, so the address cannot belong to a real
    // mailbox.
    const QString email = Mot(10) + u"@exemple.test"_qs;
    Appeler<&IServiceUtilisateur::ModifierEmail>(FContexte, n, email);
    Verifier(Lire<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n).Email == email,
             u"Email non modifié"_qs);
}

void TTestServicesBaseUtilisateurs::TestModifierIdentifiantLDAPUtilisateur() {
    const uint32_t n = CreerUtilisateur();
    // The text has the form of a directory attribute, but the test only compares what the row
    // keeps.
    const QString identifiant = u"uid="_qs + Mot(10);
    Appeler<&IServiceUtilisateur::ModifierIdentifiantLDAP>(FContexte, n, identifiant);
    Verifier(Lire<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n).IdentifiantLDAP == identifiant,
             u"Identifiant LDAP non modifié"_qs);
}

void TTestServicesBaseUtilisateurs::TestModifierNomUtilisateur() {
    const uint32_t n = CreerUtilisateur(), autre = CreerUtilisateur();
    // Read before the renaming, for the first name that the second user must share further down.
    const TypeUtilisateur u = Lire<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n);
    const QString nom = Mot(10) + u"1"_qs;
    Appeler<&IServiceUtilisateur::ModifierNom>(FContexte, n, nom);
    Verifier(Lire<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n).Nom == nom, u"Nom non modifié"_qs);
    // The same name, first name and civility as the first one.
    Appeler<&IServiceUtilisateur::ModifierPrenom>(FContexte, autre, u.Prenom);
    // Both users were created with an empty civility and now have the same first name, so taking
    // this name would make them the same person to the service. Without the shared first name, the
    // refusal could not be expected.
    AttendreRefus<&IServiceUtilisateur::ModifierNom>(FContexte, u"doublon non autorisé sur le nom"_qs, autre,
                                                     nom);
}

void TTestServicesBaseUtilisateurs::TestSupprimerUtilisateur() {
    const uint32_t n = CreerUtilisateur(false);
    Appeler<&IServiceUtilisateur::Supprimer>(FContexte, n);
    Verifier(!Existe<TypeUtilisateur>(FContexte.Base->Utilisateurs(), n), u"Utilisateur non supprimé"_qs);
    const uint32_t u = CreerUtilisateur(false);
    std::vector<uint32_t> affectations{CreerAffectationUtilisateur(0, u)};
    // With a single profile both assignments would tie the same user to the same profile, so only
    // one is made; otherwise each gets a new profile.
    if (!FContexte.MonoProfil) affectations.push_back(CreerAffectationUtilisateur(0, u));
    Appeler<&IServiceUtilisateur::Supprimer>(FContexte, u);
    for (uint32_t a : affectations)
        Verifier(!Existe<TypeAffectationUtilisateur>(FContexte.Base->Affectations(), a),
                 u"Affectations de l'utilisateur non supprimées"_qs);
}

// --- assignments

void TTestServicesBaseUtilisateurs::TestCreerAffectationUtilisateur() {
    // The helper already fails the test when the service refuses or the row is missing, so nothing
    // is left to check.
    CreerAffectationUtilisateur();
}

void TTestServicesBaseUtilisateurs::TestModifierGroupeAffectationUtilisateur() {
    const uint32_t a = CreerAffectationUtilisateur();
    // A new group, different from the one the assignment was made with, so the comparison shows a
    // real change.
    const uint32_t g = CreerGroupeUtilisateurs();
    Appeler<&IServiceAffectationUtilisateur::ModifierGroupe>(FContexte, a, g);
    Verifier(
        Lire<TypeAffectationUtilisateur>(FContexte.Base->Affectations(), a).NumeroGroupeUtilisateurs == g,
        u"Groupe de l'affectation non modifié"_qs);
}

void TTestServicesBaseUtilisateurs::TestSupprimerAffectationUtilisateur() {
    // The last argument keeps the assignment off the cleaning list, since the test deletes it. The
    // profile, user and group it needs are supplied by the helper.
    const uint32_t a = CreerAffectationUtilisateur(0, 0, 0, false);
    Appeler<&IServiceAffectationUtilisateur::Supprimer>(FContexte, a);
    Verifier(!Existe<TypeAffectationUtilisateur>(FContexte.Base->Affectations(), a),
             u"Affectation non supprimée"_qs);
}

// Builds the bench's list of tests, in the order of the table. Each entry keeps a copy of the
// context, but the base inside is a pointer, so the base must outlive the suite.
std::vector<TTestBanc> TTestServicesBaseUtilisateurs::Suite(const TContexteTestsBaseUtilisateurs& AContexte) {
    using T = TTestServicesBaseUtilisateurs;
    // The names are written beside the method pointers by hand, and nothing else finds the tests:
    // a new test runs only once it has a row here.
    static const std::pair<const char*, void (T::*)()> tests[] = {
        {"TestCreerProfilServeur", &T::TestCreerProfilServeur},
        {"TestModificationEtatChargeProfilServeur", &T::TestModificationEtatChargeProfilServeur},
        {"TestModificationEtatEnServiceProfilServeur", &T::TestModificationEtatEnServiceProfilServeur},
        {"TestModificationNomProfilServeur", &T::TestModificationNomProfilServeur},
        {"TestModificationPortTcpProfilServeur", &T::TestModificationPortTcpProfilServeur},
        {"TestSupprimerAssociationPosteHote", &T::TestSupprimerAssociationPosteHote},
        {"TestModifierBaseAssociee", &T::TestModifierBaseAssociee},
        {"TestSupprimerProfilServeur", &T::TestSupprimerProfilServeur},
        {"TestCreerGroupeUtilisateurs", &T::TestCreerGroupeUtilisateurs},
        {"TestModifierAutorisationsGroupeUtilisateurs", &T::TestModifierAutorisationsGroupeUtilisateurs},
        {"TestModifierDroitsGroupeUtilisateurs", &T::TestModifierDroitsGroupeUtilisateurs},
        {"TestModifierNomGroupeUtilisateurs", &T::TestModifierNomGroupeUtilisateurs},
        {"TestModifierOptionsDeconnexionAutomatiqueGroupeUtilisateurs",
         &T::TestModifierOptionsDeconnexionAutomatiqueGroupeUtilisateurs},
        {"TestSupprimerGroupeUtilisateurs", &T::TestSupprimerGroupeUtilisateurs},
        {"TestCreerUtilisateur", &T::TestCreerUtilisateur},
        {"TestModifierLoginUtilisateur", &T::TestModifierLoginUtilisateur},
        {"TestModifierMotDePasseUtilisateur", &T::TestModifierMotDePasseUtilisateur},
        {"TestModifierAdminPotentielUtilisateur", &T::TestModifierAdminPotentielUtilisateur},
        {"TestModifierMDPModifiableUtilisateur", &T::TestModifierMDPModifiableUtilisateur},
        {"TestModifierEmailUtilisateur", &T::TestModifierEmailUtilisateur},
        {"TestModifierIdentifiantLDAPUtilisateur", &T::TestModifierIdentifiantLDAPUtilisateur},
        {"TestModifierNomUtilisateur", &T::TestModifierNomUtilisateur},
        {"TestSupprimerUtilisateur", &T::TestSupprimerUtilisateur},
        {"TestCreerAffectationUtilisateur", &T::TestCreerAffectationUtilisateur},
        {"TestModifierGroupeAffectationUtilisateur", &T::TestModifierGroupeAffectationUtilisateur},
        {"TestSupprimerAffectationUtilisateur", &T::TestSupprimerAffectationUtilisateur},
    };
    std::vector<TTestBanc> suite;
    for (const auto& [nom, test] : tests)
        suite.push_back(
            {u"TTestServicesBaseUtilisateurs"_qs, QString::fromLatin1(nom), [AContexte, test = test] {
                 // A new object for each run, so the rows noted by one test cannot be deleted by
                 // the cleaning of another, and a test can be run again.
                 T cas(AContexte);
                 cas.SetUp();
                 try {
                     (cas.*test)();
                 } catch (...) {
                     // The rows made so far go all the same; the test's own outcome wins.
                     try {
                         // Only a cleaning failure is swallowed; running out of memory passes
                         // through and replaces the test's own exception.
                         cas.TearDown();
                     } catch (const EEchecTest&) {
                         // The test's failure says more than the cleaning's.
                     }
                     // Rethrows the exception of the test itself, as the inner handler is over by
                     // now, so the bench can sort it by its class.
                     throw;
                 }
                 // Reached only when the test passed, and outside the try so that it cannot run
                 // twice: a failed cleaning here makes the test fail.
                 cas.TearDown();
             }});
    return suite;
}

// Opens the runner window on the suite, for a base kept apart from the one in service. A null base
// is refused with the same message. The tests themselves start only from the window's button.
void LancerTestsServicesBaseUtilisateurs(const TContexteTestsBaseUtilisateurs& AContexte) {
    // The tests create and delete rows: on the users base the server runs on, they would
    // reach the controller and every planning.
    if (!AContexte.Base || AContexte.Base == GetBaseXiUtilisateurs()) {
        MessageSimple(true, LoadResString(TestServicesBaseUtilisateurs_RS_BaseServie), QString(), MS_Erreur,
                      MS_BoutonsOK);
        return;
    }
    // The window keeps a reference to this bench, so it must live until the modal call returns.
    TExecuteurTests executeur;
    for (TTestBanc& t : TTestServicesBaseUtilisateurs::Suite(AContexte)) executeur.Ajouter(std::move(t));
    ExecuterTestsGUI(executeur);
}

}  // namespace orv
