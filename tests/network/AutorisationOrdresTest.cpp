// The data server's one decision object, asked as the server end asks it: the route of an
// order before its body is read, then whether the order read may run on its link.
#include <gtest/gtest.h>

#include "network/ends/AutorisationOrdres.h"
#include "network/ends/KxServeurDonnees.h"
#include "network/invocation/InvocationServices.h"
#include "network/services/GestionModeExclusif.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"

using namespace orv;

// Builds one order per row and compares the route chosen. The rows vary the client record, its
// login status, the order class and whether the interlocutor is this server, and so show which
// condition wins when several apply.
TEST(AutorisationOrdresServeurDonnees, RoutesOnTheConnectionTheLoginTheClassAndTheInterlocutor) {
    TAutorisationOrdresServeurDonnees autorisation;
    TypeClientIP logue, nonLogue;
    logue.Statut = AutoriseModif;
    nonLogue.Statut = NonAutorise;
    const TClasse* requete = &TOrdreInvocationService::ClassType();
    const TClasse* baseUtilisateurs = &TOrdreModificationUtilisateur::ClassType();
    const TClasse* recuperation = &TCommandeRecupererBaseUtilisateurs::ClassType();
    // Precedence shows in pairs of rows. Without a client record the order is ignored even for a
    // local interlocutor. A users-base order is refused even after login. Fetching the users base
    // before login is relayed when the interlocutor is elsewhere and refused when it is local.
    const struct {
        const char* nom;
        const TypeClientIP* client;
        const TClasse* classe;
        bool local;
        TypeRouteOrdre route;
        bool refusNomme;  // the refusal names the order
    } lignes[] = {
        {"connection without record", nullptr, requete, true, TypeRouteOrdre::Ignorer, false},
        {"users-base order", &logue, baseUtilisateurs, true, TypeRouteOrdre::Refuser, true},
        {"before login", &nonLogue, requete, true, TypeRouteOrdre::Refuser, false},
        {"users base fetched before login", &nonLogue, recuperation, false, TypeRouteOrdre::Relayer, false},
        {"users base fetched from this server's copy", &nonLogue, recuperation, true, TypeRouteOrdre::Refuser,
         true},
        {"unknown class", &logue, nullptr, true, TypeRouteOrdre::Relayer, false},
        {"another server's interlocutor", &logue, requete, false, TypeRouteOrdre::Relayer, false},
        {"served here", &logue, requete, true, TypeRouteOrdre::Executer, false},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.nom);
        TypeOrdreARouter ordre;
        ordre.IdentConnexion = 3;
        ordre.Client = l.client;
        // An unknown class has no descriptor, so the order carries a bare name, as it would for a
        // class this program cannot resolve.
        ordre.Classe = l.classe ? l.classe->NomClasse() : u"TOrdreInconnu"_qs;
        ordre.ClasseOrdre = l.classe;
        ordre.InterlocuteurLocal = l.local;
        const TypeDecisionOrdre d = autorisation.Router(ordre);
        EXPECT_EQ(d.Route, l.route);
        // Looks for the class name within the refusal text, so the rest of the wording may change
        // without breaking the test.
        EXPECT_EQ(d.Refus.contains(ordre.Classe), l.refusNomme) << d.Refus.toStdString();
    }
}

// Two kinds of order go through the same links: the service invocation needs a ciphered link and
// no exclusive mode held by another, while the mode command needs no more than a link.
TEST(AutorisationOrdresServeurDonnees,
     AnOrderReadRunsOnlyOnItsLinkAndARequestOnlyCipheredAndOutsideAnothersMode) {
    TAutorisationOrdresServeurDonnees autorisation;
    const Ref<TGestionEtatModeExclusifServeur> mode(Creer<TGestionEtatModeExclusifServeur>());
    autorisation.DefinirModeExclusif(mode.get());
    TypeInfosFluxDonnees clair, chiffre, demi;
    // Ciphered means that all entries of Format are in ciphered mode; demi sets just one of them
    // and must be treated like a clear link.
    for (TypeFormatFluxDonnees& f : chiffre.Format) f.Mode = cModeFluxChiffre;
    demi.Format[1].Mode = cModeFluxChiffre;
    TOrdreInvocationService requete;
    TDemanderModeExclusif commande;
    const struct {
        const char* nom;
        TOrdreReseau* ordre;
        const TypeInfosFluxDonnees* flux;
        bool exclusif;  // held by the program, so by another than the sender
        bool permis;
    } lignes[] = {
        {"request without link", &requete, nullptr, false, false},
        {"command without link", &commande, nullptr, false, false},
        {"request on a clear link", &requete, &clair, false, false},
        {"request on a link ciphered one way", &requete, &demi, false, false},
        {"command on a clear link", &commande, &clair, false, true},
        {"request on a ciphered link", &requete, &chiffre, false, true},
        {"request under another's exclusive mode", &requete, &chiffre, true, false},
        {"command under another's exclusive mode", &commande, &chiffre, true, true},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.nom);
        // The mode keeps its state from row to row and is switched only when a row differs. With
        // the present order that happens once, before the last two rows.
        if (l.exclusif != mode->GetModeExclusif()) {
            ASSERT_TRUE(mode->ChangerModeExclusif(l.exclusif, GP_Serveur, 0));
        }
        // The order comes from connection 3, while the mode was taken with 0 as its holder, so the
        // sender is not the holder.
        EXPECT_EQ(autorisation.Autoriser({*l.ordre, 3, l.flux}), l.permis);
    }
    // The decision object was given a raw pointer. As mode is declared after it and destroyed
    // before it, the pointer is withdrawn first.
    autorisation.DefinirModeExclusif(nullptr);
}
