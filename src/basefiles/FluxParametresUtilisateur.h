// A user's settings file beside the served base ("UTILISATEURS" folder), fetched by a
// client when it opens the base and sent back when its settings change, through the
// stream transfer. A client reaches only its own file, unless it is an administrator
// of the server's profile.
#pragma once

#include <functional>

#include "basefiles/TransfertFlux.h"
#include "model/interfaces/ContexteAppel.h"
#include "network/tcp/CommunicationTcpServeur.h"

namespace orv {

ORV_RESOURCESTRING(FluxParametresUtilisateur_RS_Libelle,
                   u"Transfert des paramètres utilisateur en cours ...");
ORV_RESOURCESTRING(FluxParametresUtilisateur_RS_AccesRefuse,
                   u"Accès refusé aux paramètres d'un autre utilisateur");
ORV_RESOURCESTRING(FluxParametresUtilisateur_RS_EcritureImpossible,
                   u"Impossible d'enregistrer les paramètres utilisateur dans %s");

// Serialised body, without the inherited SansCompression (always false: these streams
// always travel compressed): GenreUtilisateur (1 byte), NumeroUtilisateur (u32),
// NumeroAutreGenre (u32), GenreBase (u32), IdentifiantBaseDemandee (string).
class TInfosFluxParametresUtilisateur : public TInfosFlux {
    ORV_CLASSE(TInfosFluxParametresUtilisateur, TInfosFlux)
public:
    explicit TInfosFluxParametresUtilisateur(bool ALibererAZero = true) : TInfosFlux(ALibererAZero) {}
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    QString LibelleTransfert() const override;

    // The number the file is named after: NumeroUtilisateur for a user of the users base
    // (kind 0), NumeroAutreGenre for any other kind.
    uint32_t NumeroFichier() const { return GenreUtilisateur == 0 ? NumeroUtilisateur : NumeroAutreGenre; }

    uint8_t GenreUtilisateur = 0;
    uint32_t NumeroUtilisateur = 0;
    uint32_t NumeroAutreGenre = 0;
    TypeGenreBaseDemandee GenreBase = GBD_Nul;
    QString IdentifiantBaseDemandee;
};

class TGestionFluxParametresUtilisateur : public TGestionFlux {
public:
    // Whether the user of client connection AIdentClient may reach the settings of user
    // (genre, number): the default allows the user's own file (kind 0, the connected
    // ident) and an administrator of the served profile every file.
    using TAutorisation = std::function<bool(int32_t AIdentClient, uint8_t AGenre, uint32_t ANumero)>;
    explicit TGestionFluxParametresUtilisateur(TAutorisation AAutorisation = {});

    // The base file's path and the settings file's path of the description; false
    // without a base path (only the served base has one). AExiste: the file exists.
    static bool CheminFichierParametresUtilisateur(const TInfosFluxParametresUtilisateur& AInfos,
                                                   QString& ACheminBase, QString& ACheminFichier,
                                                   bool& AExiste);
    // The default authorisation: the rule below for the user the controller granted the
    // connection (nobody when the connection is gone).
    static bool AutoriseParDefaut(int32_t AIdentClient, uint8_t AGenre, uint32_t ANumero);
    // The rule of AutoriseParDefaut for a given caller.
    static bool AutorisePour(const TypeAppelant& AAppelant, uint8_t AGenre, uint32_t ANumero);

    bool EstGere(TInfosFlux* AInfos, bool AReception) override;
    // The file as a 32-bit size and its bytes; a single 32-bit 0 when there is none, it
    // cannot be read, or it is another user's.
    void Produire(int32_t AIdentClient, TInfosFlux* AInfos, TStream* AFlux,
                  Ref<TInfosFlux>& AInfosProduit) override;
    // The client holds its settings now: state value 0 of kind 3 for its connection, when
    // an exclusive-mode state is registered.
    void ApresProduction(int32_t AIdentClient, TInfosFlux* AInfos) override;
    // Replaces the file with the received bytes through a temporary file, creating the
    // folder; nothing when the base file is gone. Raises when the file is another user's
    // or cannot be written (the former file then stays whole).
    void Exploiter(int32_t AIdentClient, TInfosFlux* AInfos, TStream* AFlux) override;

private:
    TAutorisation FAutorisation;
};

}  // namespace orv
