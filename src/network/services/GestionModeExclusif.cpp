/*
 * Holds the server's record of who has the exclusive mode and who must reload, and runs the orders
 * that change it. A take or release order reaches the manager through the registered extension,
 * changes one client's entry, signals that change, then recomputes the program's own mode or lock
 * from the client entries. That recomputation re-enters the same change methods at server level,
 * where it stops. The action, the validation flag and the holder's identifier are shared by the
 * signals, so their values at the moment of a change are the ones announced.
 */
#include "network/services/GestionModeExclusif.h"

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Extensions.h"

namespace orv {

bool EssayerManipulationEtatModeExclusif(Ref<IManipulationEtatModeExclusif>& AManipulation) {
    AManipulation = ExtensionEnregistree<IManipulationEtatModeExclusif>();
    return bool(AManipulation);
}

bool EssayerGestionModeExclusifServeur(Ref<IGestionModeExclusifServeur>& AGestion) {
    AGestion = ExtensionEnregistree<IGestionModeExclusifServeur>();
    return bool(AGestion);
}

TGestionEtatModeExclusifServeur::TGestionEtatModeExclusifServeur() : TObjetInterfacable(true) {}

bool TGestionEtatModeExclusifServeur::GetModeExclusifClient(int32_t AIdentConnexion) {
    auto it = FClients.find(AIdentConnexion);
    return it != FClients.end() && it->second.ModeExclusif;
}

bool TGestionEtatModeExclusifServeur::GetVerrouModeExclusifClient(int32_t AIdentConnexion) {
    auto it = FClients.find(AIdentConnexion);
    return it != FClients.end() && it->second.VerrouModeExclusif;
}

// True for the first value of a kind, even 0, and for a different value later. With kind 3: 0
// gives true, 0 again gives false, then 1 gives true.
bool TGestionEtatModeExclusifServeur::ModifierEtatClient(uint8_t AValeur, uint8_t AGenre,
                                                         int32_t AIdentConnexion) {
    auto it = FClients.find(AIdentConnexion);
    if (it == FClients.end()) return false;
    // try_emplace leaves an existing value untouched, so the old one can still be compared with
    // the new one below.
    auto [etat, nouveau] = it->second.Etats.try_emplace(AGenre, AValeur);
    if (!nouveau && etat->second == AValeur) return false;
    etat->second = AValeur;
    return true;
}

// The listener hears of the change first, then the notifier if one is registered. Without a
// listener the notifier is still called, but with a nil interlocutor.
void TGestionEtatModeExclusifServeur::SignalerMode(bool AValeur, TypeGenreProcess AGenre, int32_t AIdent) {
    IInterlocuteur* interlocuteur =
        FEcouteur ? FEcouteur->InterlocuteurModeExclusif(AGenre, AIdent) : nullptr;
    if (FEcouteur)
        FEcouteur->ChangementModeExclusif(AValeur, AGenre, AIdent, FModificationsValidees, FAction,
                                          FIdentDemandeur);
    Ref<IGestionModeExclusifServeur> gestion;
    if (EssayerGestionModeExclusifServeur(gestion))
        gestion->NotifierChangementModeExclusif(interlocuteur, AValeur, FModificationsValidees, FAction,
                                                FIdentDemandeur, AGenre, AIdent);
}

void TGestionEtatModeExclusifServeur::SignalerVerrou(bool AValeur, TypeGenreProcess AGenre, int32_t AIdent) {
    IInterlocuteur* interlocuteur =
        FEcouteur ? FEcouteur->InterlocuteurModeExclusif(AGenre, AIdent) : nullptr;
    if (FEcouteur) FEcouteur->ChangementVerrouModeExclusif(AValeur, AGenre, AIdent);
    Ref<IGestionModeExclusifServeur> gestion;
    if (EssayerGestionModeExclusifServeur(gestion))
        gestion->NotifierChangementVerrouModeExclusif(interlocuteur, AValeur, AGenre, AIdent);
}

// Applies the change at one level and signals it only if something really changed; any other
// process kind changes nothing. When client 7 takes the mode, its entry is set and signalled at
// client level, then the recomputation turns the program's mode on and signals that at server
// level.
bool TGestionEtatModeExclusifServeur::ChangerModeExclusif(bool AModeExclusif, TypeGenreProcess AGenreProcess,
                                                          int32_t AIdentConnexion) {
    bool change = false;
    if (AGenreProcess == GP_Serveur) {
        // The program's lock freezes its mode in both directions: while it is set, the mode can be
        // turned neither on nor off here.
        change = FModeExclusif != AModeExclusif && !FVerrouModeExclusif;
        if (change) FModeExclusif = AModeExclusif;
    } else if (AGenreProcess == GP_Client) {
        change = ChangerModeClient(AModeExclusif, AIdentConnexion);
    }
    if (!change) return false;
    SignalerMode(AModeExclusif, AGenreProcess, AIdentConnexion);
    // Only a client change triggers the recomputation. The recomputation itself calls back at
    // server level, so the recursion is one step deep.
    if (AGenreProcess == GP_Client) RecalculerMode();
    return true;
}

// Same path as the mode, except that the program's lock can change whatever the state of the mode.
bool TGestionEtatModeExclusifServeur::ChangerVerrouModeExclusif(bool AVerrou, TypeGenreProcess AGenreProcess,
                                                                int32_t AIdentConnexion) {
    bool change = false;
    if (AGenreProcess == GP_Serveur) {
        change = FVerrouModeExclusif != AVerrou;
        if (change) FVerrouModeExclusif = AVerrou;
    } else if (AGenreProcess == GP_Client) {
        change = ChangerVerrouClient(AVerrou, AIdentConnexion);
    }
    if (!change) return false;
    // A lock for every client is not sent to each: they learn it from the program's
    // lock, which the recomputation below announces.
    if (!(AGenreProcess == GP_Client && AIdentConnexion == 0))
        SignalerVerrou(AVerrou, AGenreProcess, AIdentConnexion);
    else if (FEcouteur)
        FEcouteur->ChangementVerrouModeExclusif(AVerrou, AGenreProcess, AIdentConnexion);
    // Must follow the update of the entries, since the program's lock is derived from them.
    if (AGenreProcess == GP_Client) RecalculerVerrou();
    return true;
}

// Taking is refused while the program's mode or lock is on, which keeps a second client from
// taking it; giving back is not subject to that test. An unknown client, a status from
// AutoriseConsult upwards or an unchanged value gives false.
bool TGestionEtatModeExclusifServeur::ChangerModeClient(bool AValeur, int32_t AIdent) {
    if (AValeur && (FModeExclusif || FVerrouModeExclusif)) return false;
    auto it = FClients.find(AIdent);
    if (it == FClients.end() || it->second.Statut >= AutoriseConsult) return false;
    if (it->second.ModeExclusif == AValeur) return false;
    it->second.ModeExclusif = AValeur;
    // Set before the caller signals, so the listeners already receive the new holder. A release
    // leaves it in place, because the locks that follow still need to know who held the mode.
    if (AValeur) FIdentDemandeur = AIdent;
    return true;
}

// Identifier 0 addresses the group of qualifying clients, any other one a single client. The group
// form returns true even if no entry changed, so the caller goes on to recompute the program's
// lock.
bool TGestionEtatModeExclusifServeur::ChangerVerrouClient(bool AValeur, int32_t AIdent) {
    if (AIdent != 0) {
        auto it = FClients.find(AIdent);
        if (it == FClients.end() || it->second.VerrouModeExclusif == AValeur) return false;
        it->second.VerrouModeExclusif = AValeur;
        return true;
    }
    for (auto& [ident, etat] : FClients) {
        // The status tests rely on the order of the enumeration. This one includes
        // AutoriseConsult, whereas taking the mode excludes it.
        if (etat.Statut <= AutoriseConsult &&
            (etat.GenreProcess == GP_Client || etat.GenreProcess == GP_ServeurHttp ||
             etat.GenreProcess == GP_ServiceWeb) &&
            etat.GenreBaseDemandee == GBD_BasePubliee)
            etat.VerrouModeExclusif = AValeur;
    }
    return true;
}

// The program's mode is on when at least one client with a status below DemandeModif holds it. An
// unchanged result is dropped by the server-level call, without any signal.
void TGestionEtatModeExclusifServeur::RecalculerMode() {
    bool mode = false;
    for (const auto& [ident, etat] : FClients)
        if (etat.Statut < DemandeModif && etat.ModeExclusif) mode = true;
    ChangerModeExclusif(mode, GP_Serveur, 0);
}

// Same derivation for the lock: with no client left, or none locked below DemandeModif, it goes
// off.
void TGestionEtatModeExclusifServeur::RecalculerVerrou() {
    bool verrou = false;
    for (const auto& [ident, etat] : FClients)
        if (etat.Statut < DemandeModif && etat.VerrouModeExclusif) verrou = true;
    ChangerVerrouModeExclusif(verrou, GP_Serveur, 0);
}

// An entry already present under this identifier is replaced, with its flags and state values
// reset.
void TGestionEtatModeExclusifServeur::ClientCree(int32_t AIdentConnexion, TypeStatutConnection AStatut,
                                                 TypeGenreProcess AGenre, TypeGenreBaseDemandee ABase) {
    FClients[AIdentConnexion] = TypeEtatModeExclusif{AStatut, AGenre, ABase, false, false, {}};
    // The mode itself does not change here, so no other signal would tell the newcomer that it is
    // already on. Its own identifier goes with the server level instead of the 0 used by the
    // recomputation.
    if (FModeExclusif) SignalerMode(true, GP_Serveur, AIdentConnexion);
}

void TGestionEtatModeExclusifServeur::ClientModifie(int32_t AIdentConnexion, TypeStatutConnection AStatut,
                                                    TypeGenreProcess AGenre, TypeGenreBaseDemandee ABase) {
    auto it = FClients.find(AIdentConnexion);
    if (it == FClients.end()) return;
    // Compares the old status with the new one, so it must be computed before the entry is
    // overwritten. It is true only on the passage from DemandeModif or above to below it, not on
    // later updates below that limit.
    const bool entre = it->second.Statut >= DemandeModif && AStatut < DemandeModif;
    it->second.Statut = AStatut;
    it->second.GenreProcess = AGenre;
    it->second.GenreBaseDemandee = ABase;
    if (FModeExclusif && entre) SignalerMode(true, GP_Serveur, AIdentConnexion);
}

// The entry is erased before the recomputations so that a departing holder, or the last locked
// client, no longer counts. An unknown identifier changes nothing.
void TGestionEtatModeExclusifServeur::ClientSupprime(int32_t AIdentConnexion) {
    if (FClients.erase(AIdentConnexion) == 0) return;
    RecalculerMode();
    RecalculerVerrou();
}

bool TGestionEtatModeExclusifServeur::DemanderModeExclusif(int32_t AIdentConnexion,
                                                           TypeActionExclusive AAction) {
    if (!ChangerModeExclusif(true, GP_Client, AIdentConnexion)) return false;
    FAction = AAction;
    FModificationsValidees = false;
    return true;
}

// Gives the mode back, then decides who is locked. If clients 1, 2 and 3 qualify and 2 releases
// with validated modifications, all three are locked and 2 is unlocked again, leaving 1 and 3;
// without validation only 2 is locked.
bool TGestionEtatModeExclusifServeur::LibererModeExclusif(int32_t AIdentConnexion,
                                                          bool AModificationsValidees,
                                                          TypeActionExclusive AAction) {
    // Once true, the flag is not lowered by a later release; the next accepted take resets it. It
    // is set before the change below so that the signals carry it.
    if (!FModificationsValidees) FModificationsValidees = AModificationsValidees;
    FAction = AAction;
    // The mode must go off before any lock is set, because the program's lock would then block the
    // change of its mode.
    if (!ChangerModeExclusif(false, GP_Client, AIdentConnexion)) return false;
    if (AModificationsValidees) {
        ChangerVerrouModeExclusif(true, GP_Client, 0);
        // Recomputes the program's lock a second time: it stays on if another client is still
        // locked, and goes off again if the holder was the only one.
        ChangerVerrouModeExclusif(false, GP_Client, FIdentDemandeur);
    } else {
        ChangerVerrouModeExclusif(true, GP_Client, FIdentDemandeur);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The orders

namespace {

// Raises an exception when no manager is registered or when it is of another class. The local Ref
// ends with the call, so something else must still hold the manager while the caller uses the
// reference.
TGestionEtatModeExclusifServeur& EtatServeurModeExclusif() {
    Ref<IManipulationEtatModeExclusif> manipulation;
    if (!EssayerManipulationEtatModeExclusif(manipulation))
        throw Exception(ModeExclusif_RS_PasDeGestionnaire);
    // The take and release rules are not part of the interface, and a static_cast cannot go down
    // from a virtual base.
    auto* etat = dynamic_cast<TGestionEtatModeExclusifServeur*>(manipulation.get());
    if (!etat) throw Exception(ModeExclusif_RS_PasDeGestionnaire);
    return *etat;
}

// Maps a number read from the wire to one of two actions; any value other than
// AE_ChangementConnexion becomes the manual change.
TypeActionExclusive ActionLue(int32_t AValeur) {
    return AValeur == AE_ChangementConnexion ? AE_ChangementConnexion : AE_ChangementManuelMode;
}

}  // namespace

// A refusal is not an error: it travels back as Accepte false, while a missing manager raises an
// exception.
Ref<IResultat> TDemanderModeExclusif::Traiter() {
    SetResultatTraiter({});
    Accepte = EtatServeurModeExclusif().DemanderModeExclusif(int32_t(IdentConnexion), ActionLue(Action));
    return {};
}

void TDemanderModeExclusif::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteLongInt(Action);
}

// Reads must follow the exact order and widths of the writes, inherited part first; otherwise the
// following values are misread. The same holds for the other orders.
void TDemanderModeExclusif::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    AFormatter->ReadLongInt(Action);
}

void TDemanderModeExclusif::EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireReponse(AFormatter, AFormat);
    AFormatter->WriteBoolean(Accepte);
}

void TDemanderModeExclusif::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireReponse(AFormatter, AFormat);
    AFormatter->ReadBoolean(Accepte);
}

Ref<IResultat> TLibererModeExclusif::Traiter() {
    SetResultatTraiter({});
    Ref<IConsultationEtatModeExclusif> consultation;
    if (!EssayerConsultationEtatModeExclusif(consultation))
        throw Exception(ModeExclusif_RS_PasDeGestionnaire);
    Accepte = EtatServeurModeExclusif().LibererModeExclusif(int32_t(IdentConnexion), ModificationsValidees,
                                                            ActionLue(Action));
    return {};
}

void TLibererModeExclusif::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteBoolean(ModificationsValidees);
    AFormatter->WriteLongInt(Action);
}

void TLibererModeExclusif::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    AFormatter->ReadBoolean(ModificationsValidees);
    AFormatter->ReadLongInt(Action);
}

void TLibererModeExclusif::EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireReponse(AFormatter, AFormat);
    AFormatter->WriteBoolean(Accepte);
}

void TLibererModeExclusif::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireReponse(AFormatter, AFormat);
    AFormatter->ReadBoolean(Accepte);
}

Ref<IResultat> TNotifierChangementModeExclusif::Traiter() {
    SetResultatTraiter({});
    Ref<IManipulationEtatModeExclusif> manipulation;
    if (!EssayerManipulationEtatModeExclusif(manipulation))
        throw Exception(ModeExclusif_RS_PasDeGestionnaire);
    // The three values are set before the change, since a manager like the one above announces
    // them while it makes the change.
    manipulation->SetModificationsValidees(ModificationsValidees);
    manipulation->SetAction(ActionLue(Action));
    manipulation->SetIdentDemandeur(IdentDemandeur);
    manipulation->ChangerModeExclusif(ModeExclusif, TypeGenreProcess(GenreProcess), IdentConnexionCible);
    return {};
}

void TNotifierChangementModeExclusif::EcrireRequete(IFormatter* AFormatter,
                                                    TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteLongInt(GenreProcess);
    AFormatter->WriteLongInt(IdentConnexionCible);
    AFormatter->WriteBoolean(ModeExclusif);
    AFormatter->WriteBoolean(ModificationsValidees);
    AFormatter->WriteLongInt(Action);
    AFormatter->WriteLongInt(IdentDemandeur);
}

void TNotifierChangementModeExclusif::LireRequete(IFormatter* AFormatter,
                                                  TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    AFormatter->ReadLongInt(GenreProcess);
    AFormatter->ReadLongInt(IdentConnexionCible);
    AFormatter->ReadBoolean(ModeExclusif);
    AFormatter->ReadBoolean(ModificationsValidees);
    AFormatter->ReadLongInt(Action);
    AFormatter->ReadLongInt(IdentDemandeur);
}

Ref<IResultat> TNotifierChangementVerrouModeExclusif::Traiter() {
    SetResultatTraiter({});
    Ref<IManipulationEtatModeExclusif> manipulation;
    if (!EssayerManipulationEtatModeExclusif(manipulation))
        throw Exception(ModeExclusif_RS_PasDeGestionnaire);
    manipulation->ChangerVerrouModeExclusif(VerrouModeExclusif, TypeGenreProcess(GenreProcess),
                                            IdentConnexionCible);
    return {};
}

void TNotifierChangementVerrouModeExclusif::EcrireRequete(IFormatter* AFormatter,
                                                          TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteLongInt(GenreProcess);
    AFormatter->WriteLongInt(IdentConnexionCible);
    AFormatter->WriteBoolean(VerrouModeExclusif);
}

void TNotifierChangementVerrouModeExclusif::LireRequete(IFormatter* AFormatter,
                                                        TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    AFormatter->ReadLongInt(GenreProcess);
    AFormatter->ReadLongInt(IdentConnexionCible);
    AFormatter->ReadBoolean(VerrouModeExclusif);
}

// The static local runs the declarations on the first call only; later calls do nothing.
void DeclarerOrdresModeExclusif() {
    static const bool declares = [] {
        TSerializable::DeclarerMetaInfoClasse(
            static_cast<const TClasseSerialisable&>(TDemanderModeExclusif::ClassType()));
        TSerializable::DeclarerMetaInfoClasse(
            static_cast<const TClasseSerialisable&>(TLibererModeExclusif::ClassType()));
        TSerializable::DeclarerMetaInfoClasse(
            static_cast<const TClasseSerialisable&>(TNotifierChangementModeExclusif::ClassType()));
        TSerializable::DeclarerMetaInfoClasse(
            static_cast<const TClasseSerialisable&>(TNotifierChangementVerrouModeExclusif::ClassType()));
        return true;
    }();
    (void)declares;
}

}  // namespace orv
