/*
 * Makes a new planning from an existing one: a server profile under a free copy name and port,
 * then, as chosen, a copy of the base file and the source's user assignments. DupliquerPlanning
 * drives it in an order that matters: source profile, confirmation, assignments read, profile
 * created, base copied and associated, assignments created. Up to the profile's creation a failure
 * ends the run with 0; after it, a refusal is journaled and the rest goes on. The confirmation is
 * one setting for the process, read when a duplication starts.
 */
#include "server/DuplicationPlanning.h"

#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/TablesUtilisateurs.h"
#include "network/users/ProfilsServeurPoste.h"
#include "persistance/NetBase.h"
#include "placement/model/DocumentJoint.h"
#include "server/GestionnaireFichier.h"

namespace orv {

namespace {

// Held in a function's static, built at the first call, so that it can be set or read whatever the
// order in which the program's units are initialised.
TConfirmationDuplication& ConfirmationDuplication() {
    static TConfirmationDuplication confirmation;
    return confirmation;
}

// A change the controller refused is worth a line in the events journal: the duplication
// goes on without it.
void JournaliserRefus(const QString& AQuoi, const std::exception& AErreur) {
    // Without a journal the refusal is dropped silently: the duplication must not fail for want of
    // a place to write.
    Ref<IJournauxEvenements> journaux;
    if (JournauxEvenementsDisponibles(journaux))
        journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteWarning), AQuoi,
                                   MessageDe(AErreur), 1);
}

}  // namespace

void DefinirConfirmationDuplication(TConfirmationDuplication AConfirmation) {
    ConfirmationDuplication() = std::move(AConfirmation);
}

// Empty candidates are passed over. When the tries run out, the last candidate comes back even if
// a profile carries it; the creation by the controller is then what decides.
QString NomProfilCopie(TBaseXiUtilisateurs& AUtilisateurs, const QString& ANom) {
    TNomCopie copie;
    copie.Init(ANom, QString(), QString(), 32, 100, false);
    QString nom;
    while (!copie.NombreMaximalEssaiAtteint()) {
        nom = copie.ProchainNomDestination();
        if (!nom.isEmpty() && AUtilisateurs.ProfilsServeur()->ChercherParNom(nom) == 0) break;
    }
    return nom;
}

QString NomFichierCopieBase(const QString& ACheminBase) {
    const QString dossier = TPath::Dossier(ACheminBase);
    const QString extension = QString::fromUtf16(cExtensionBase);
    TNomCopie copie;
    copie.Init(TPath::NomFichier(CheminSansExtension(ACheminBase)), dossier, extension, 1000, 100, false);
    QString chemin;
    while (!copie.NombreMaximalEssaiAtteint()) {
        const QString nom = copie.ProchainNomDestination();
        // Skipping here leaves chemin at the last real candidate, so the result is empty only if
        // the sequence gave no name at all; DupliquerPlanning tests for that before copying.
        if (nom.isEmpty()) continue;
        chemin = dossier + nom + extension;
        if (!TFile::Exists(chemin)) break;
    }
    return chemin;
}

uint32_t DupliquerPlanning(uint32_t AIdentPlanning, TBaseXiUtilisateurs& AUtilisateurs,
                           TNetBase* ABaseCourante, const TypeAppelant& AAppelant, int32_t AIdentConnexion,
                           const TModifierBaseAssociee& AModifierBaseAssociee,
                           const TListeProxiesServicesInvocables* AServices) {
    const TListeProxiesServicesInvocables* services = AServices ? AServices : AUtilisateurs.ProxiesServices();
    TXiProfilServeur& profils = *AUtilisateurs.ProfilsServeur();
    // An Ident of 0 is not looked up: it gives number 0, which the test below treats like an
    // unknown planning.
    const uint32_t numeroSource = AIdentPlanning ? profils.NumeroParIdent(AIdentPlanning) : 0;
    TypeProfilServeur source;
    if (numeroSource == 0 || !profils.EssayerLireArticle(numeroSource, &source)) return 0;
    const QString cheminBase =
        ABaseCourante && ABaseCourante->EstChargee() ? ABaseCourante->GetChemin() : QString();
    const bool avecFichier = !cheminBase.isEmpty();

    // The users' box starts ticked by the type's default, the base's box only when there is a file
    // to copy.
    TChoixDuplication choix;
    choix.Base = avecFichier;
    const TConfirmationDuplication& confirmer = ConfirmationDuplication();
    const QString texte = LoadResString(DuplicationPlanning_RS_Confirmation);
    const QString enMemeTemps = LoadResString(DuplicationPlanning_RS_EnMemeTemps);
    // The window confirms with its options; without one, the view's headless answer is no.
    if (!(confirmer
              ? confirmer(texte, enMemeTemps, avecFichier, choix)
              : VueModele().Demander(QString(), texte, false, TypeReponseVue::Non) == TypeReponseVue::Oui))
        return 0;

    // The assignments to copy, read before the new profile's rows arrive.
    std::vector<TypeAffectationUtilisateur> affectations;
    if (choix.Utilisateurs) {
        TXiAffectationUtilisateur& table = *AUtilisateurs.Affectations();
        TypeAffectationUtilisateur a;
        for (const uint32_t n : table.ListeNumeros())
            if (table.EssayerLireArticle(n, &a) && a.NumeroProfilServeur == numeroSource)
                affectations.push_back(a);
    }

    // Chosen after the answer, as the window may stay open for long. Both can still be taken
    // before the call below, hence the refusal handled there.
    const QString nom = NomProfilCopie(AUtilisateurs, source.Nom);
    const QString port = QString::number(PortTcpLibre(profils, cPortTcpProfilParDefaut));
    uint32_t numero = 0;
    try {
        if (!AppelerServiceBaseUtilisateurs<&IServiceProfilServeur::Creer>(services, nom, port, numero))
            return 0;
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, from which it derives: running out of memory is not a
        // refusal by the controller and must reach the caller.
        throw;
    } catch (const std::exception& e) {
        // Refused by the controller (a name or port taken meanwhile): nothing is duplicated.
        JournaliserRefus(nom, e);
        return 0;
    }
    // A call that succeeds without giving a number counts as a failure too: the steps below need
    // the new profile's number.
    if (numero == 0) return 0;

    // The file is tested again because the window may hand back the base's box ticked when there
    // is nothing to copy.
    if (choix.Base && avecFichier) {
        const QString copie = NomFichierCopieBase(cheminBase);
        const bool copiee = !copie.isEmpty() &&
                            CreerGestionnaireFichier(QString(), ABaseCourante, AAppelant)
                                ->CreerCopie(copie, false, LoadResString(DuplicationPlanning_RS_CopieBase));
        // A copy that could not be written is not associated: the planning would name a
        // base that is not there.
        if (copiee) {
            // The window's function knows the planning by its Ident, the service by its number:
            // hence the conversion in the first case alone.
            try {
                if (AModifierBaseAssociee)
                    AModifierBaseAssociee(profils.IdentParNumero(numero), copie, true);
                else
                    AppelerServiceBaseUtilisateurs<&IServiceProfilServeur::ModifierBaseAssociee>(
                        services, numero, AIdentConnexion, copie, true);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception& e) {
                // The new planning stays without a base; the copy stays on disk.
                JournaliserRefus(copie, e);
            }
        }
    }

    // The try is inside the loop, so that one refusal does not stop the next rows. User and group
    // keep their numbers; only the profile's changes.
    for (const TypeAffectationUtilisateur& a : affectations) {
        try {
            uint32_t creee = 0;
            AppelerServiceBaseUtilisateurs<&IServiceAffectationUtilisateur::Creer>(
                services, numero, a.NumeroUtilisateur, a.NumeroGroupeUtilisateurs, creee);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            // One user refused (removed meanwhile): the others are still copied.
            JournaliserRefus(nom, e);
        }
    }
    // Not 0 even if the base's copy or some assignments failed: the answer says that the profile
    // exists, not that the duplication is complete.
    return numero;
}

}  // namespace orv
