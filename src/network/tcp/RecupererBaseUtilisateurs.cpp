/*
 * Copies the users base from the peer that holds it into the local manager. The request carries
 * one flag; the holder's Traiter has its own manager fill the command's stream, and the answer
 * brings back the flag and the stream. The fetch helper runs this synchronously and hands the
 * stream to the manager itself, while TraiterReponse does that step from within the command.
 * Fields must be read in exactly the order in which they are written.
 */
#include "network/tcp/RecupererBaseUtilisateurs.h"

#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"

namespace orv {

ORV_RESOURCESTRING(RecupererBaseUtilisateurs_RS_FormateurSansFlux,
                   u"Le formateur ne sait pas transporter la base utilisateurs");

namespace {

// Raises when the formatter has no binary interface, since the base travels as a stream that plain
// field calls cannot carry.
Ref<IBinaryFormatter> FormateurFluxBaseUtilisateurs(IFormatter* AFormatter) {
    Ref<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(AFormatter);
    if (!binaire) throw Exception(LoadResString(RecupererBaseUtilisateurs_RS_FormateurSansFlux));
    return binaire;
}

// Runs the command synchronously and hands what arrived to the manager; false when there
// is no link, the send reported an error or no manager can take the base.
bool RecupererBaseUtilisateursDepuisPair(IInterlocuteur* AVers, bool ASansUtilisateurs) {
    TCommandeRecupererBaseUtilisateurs commande;
    commande.SetInterlocuteur(AVers);
    // Without the link nothing is sent, and an empty answer must not pass for a base.
    if (!commande.Interlocuteur()) return false;
    commande.SansUtilisateurs = ASansUtilisateurs;
    const Ref<IResultat> resultat = commande.Executer(TComportementSynchrone::Classe(), 2);
    // A result object here is an error report; null means success.
    if (resultat) return false;
    const Ref<IGestionNetBaseUtilisateurs> gestion = GetGestionNetBaseUtilisateurs();
    if (!gestion) return false;
    // Rewound so that the manager reads from the first byte, wherever the reception left the
    // position.
    commande.Flux().SetPosition(0);
    gestion->LireFlux(commande.Flux(), ASansUtilisateurs);
    return true;
}

}  // namespace

TCommandeReseauBaseUtilisateurs::TCommandeReseauBaseUtilisateurs(bool ALibererAZero)
    : TCommandeReseau(ALibererAZero) {}

TCommandeRecupererBaseUtilisateurs::TCommandeRecupererBaseUtilisateurs(bool ALibererAZero)
    : TCommandeReseauBaseUtilisateurs(ALibererAZero) {
    AttendReponse = true;
}

// Created at the first call and then kept, so every step of one command works on the same stream.
TMemoryStream& TCommandeRecupererBaseUtilisateurs::Flux() {
    if (!FFlux) FFlux = std::make_unique<TMemoryStream>();
    return *FFlux;
}

Ref<IResultat> TCommandeRecupererBaseUtilisateurs::Traiter() {
    SetResultatTraiter({});
    // Emptied first, so a command processed twice does not keep bytes of the earlier base.
    Flux().Clear();
    if (const Ref<IGestionNetBaseUtilisateurs> gestion = GetGestionNetBaseUtilisateurs())
        gestion->EcrireFlux(Flux(), SansUtilisateurs);
    return {};
}

Ref<IResultat> TCommandeRecupererBaseUtilisateurs::TraiterReponse() {
    if (const Ref<IGestionNetBaseUtilisateurs> gestion = GetGestionNetBaseUtilisateurs()) {
        Flux().SetPosition(0);
        gestion->LireFlux(Flux(), SansUtilisateurs);
    }
    return {};
}

void TCommandeRecupererBaseUtilisateurs::EcrireRequete(IFormatter* AFormatter,
                                                       TypeClasseFormatSerialisation AFormat) {
    TCommandeReseauBaseUtilisateurs::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteBoolean(SansUtilisateurs);
}

void TCommandeRecupererBaseUtilisateurs::LireRequete(IFormatter* AFormatter,
                                                     TypeClasseFormatSerialisation AFormat) {
    TCommandeReseauBaseUtilisateurs::LireRequete(AFormatter, AFormat);
    AFormatter->ReadBoolean(SansUtilisateurs);
}

void TCommandeRecupererBaseUtilisateurs::EcrireReponse(IFormatter* AFormatter,
                                                       TypeClasseFormatSerialisation AFormat) {
    TCommandeReseauBaseUtilisateurs::EcrireReponse(AFormatter, AFormat);
    // The flag goes back with the base so that TraiterReponse reads the stream in the form in
    // which it was written.
    AFormatter->WriteBoolean(SansUtilisateurs);
    FormateurFluxBaseUtilisateurs(AFormatter)->WriteStream(Flux());
}

void TCommandeRecupererBaseUtilisateurs::LireReponse(IFormatter* AFormatter,
                                                     TypeClasseFormatSerialisation AFormat) {
    TCommandeReseauBaseUtilisateurs::LireReponse(AFormatter, AFormat);
    AFormatter->ReadBoolean(SansUtilisateurs);
    // The stream may already have content from an earlier use; only the received base must remain.
    Flux().Clear();
    FormateurFluxBaseUtilisateurs(AFormatter)->ReadStream(Flux());
}

void TCommandeRecupererBaseUtilisateurs::Declarer() {
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TCommandeRecupererBaseUtilisateurs::ClassType()));
}

// The reset comes before the link is tested, so after a false return the manager holds the newly
// made pair and not the former base.
bool RecupererBaseUtilisateursInitiale(IInterlocuteur* AVers) {
    if (const Ref<IGestionNetBaseUtilisateurs> gestion = GetGestionNetBaseUtilisateurs()) {
        gestion->Liberer();
        gestion->Instancier();
    }
    return RecupererBaseUtilisateursDepuisPair(AVers, true);
}

// No reset here: when the fetch stops early, the live base stays as it was.
void RecupererBaseUtilisateurs(IInterlocuteur* AVers) {
    RecupererBaseUtilisateursDepuisPair(AVers, false);
}

}  // namespace orv
