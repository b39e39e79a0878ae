// Streams moved between clients and the server in chunks: the description of a stream,
// the producers and consumers that handle each kind, the server's transfer manager and
// the five network commands that drive it.
//
// A client asks the server to produce a stream (TCommandeDemanderInfosFlux), pulls it
// chunk by chunk (TCommandeDemanderFlux) and ends it (TCommandeSignalerTransfertFluxTermine);
// or announces a stream (TCommandeEnvoyerInfosFlux), pushes it (TCommandeEnvoyerFlux) and
// ends it as complete to have it consumed. Streams travel zlib-compressed unless the
// description says SansCompression.
//
// A transfer belongs to the connection that opened it: chunks and the end from any other
// connection are refused. Transfers of a connection that is gone, and transfers idle for
// longer than the time-out, are freed without being consumed. Positions, announced sizes
// and what a received stream inflates to are bounded.
//
// Main thread only.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/Formatter.h"
#include "foundation/types/Publisher.h"
#include "network/orders/OrdreReseau.h"

namespace orv {

struct IServeur;

ORV_RESOURCESTRING(TransfertFlux_RS_PasDeGestionnaire,
                   u"Erreur interne : Pas de gestionnaire de transfert de flux");
ORV_RESOURCESTRING(TransfertFlux_RS_GestionFluxNonTrouve, u"GestionFlux non trouvé");
ORV_RESOURCESTRING(TransfertFlux_RS_TransfertInconnu, u"Transfert de flux %d inconnu");
ORV_RESOURCESTRING(TransfertFlux_RS_AutreConnexion,
                   u"Le transfert de flux %d appartient à une autre connexion");
ORV_RESOURCESTRING(TransfertFlux_RS_HorsLimites, u"Morceau hors des limites du transfert de flux %d");
ORV_RESOURCESTRING(TransfertFlux_RS_TailleRefusee, u"Taille de flux refusée : %d octets");
ORV_RESOURCESTRING(TransfertFlux_RS_Initialisation, u"Initialisation du transfert ...");
ORV_RESOURCESTRING(TransfertFlux_RS_Transfert, u"Transfert en cours ...");

// The description of a stream. Serialised body: SansCompression (1 byte).
class TInfosFlux : public TObjetSerialisable {
    ORV_CLASSE(TInfosFlux, TObjetSerialisable)
public:
    explicit TInfosFlux(bool ALibererAZero = true, bool ASansCompression = false)
        : TObjetSerialisable(ALibererAZero), SansCompression(ASansCompression) {}
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    virtual QString LibelleInitialisation() const;
    virtual QString LibelleTransfert() const;

    bool SansCompression = false;  // the stream travels as produced
};

// A producer or consumer of one kind of stream.
struct IGestionFlux : virtual IInterface {
    ORV_INTERFACE_ID("{8F804BE7-88AE-48A3-B9D2-15257E0FCD48}");
    // AReception: the client pushes the stream.
    virtual bool EstGere(TInfosFlux* AInfos, bool AReception) = 0;
    // Writes the stream asked for into AFlux; may describe what it wrote.
    // For client AIdentClient's connection.
    virtual void Produire(int32_t AIdentClient, TInfosFlux* AInfos, TStream* AFlux,
                          Ref<TInfosFlux>& AInfosProduit) = 0;
    virtual void ApresProduction(int32_t AIdentClient, TInfosFlux* AInfos) = 0;
    virtual void Exploiter(int32_t AIdentClient, TInfosFlux* AInfos, TStream* AFlux) = 0;
    // Also when there was nothing to consume.
    virtual void ApresExploitation(int32_t AIdentClient, TInfosFlux* AInfos) = 0;
};

// EstGere is for each kind to say; the other steps do nothing.
class TGestionFlux : public TObjetInterfacable, public virtual IGestionFlux {
    ORV_INTERFACES(TObjetInterfacable, IGestionFlux)
public:
    TGestionFlux() : TObjetInterfacable(true) {}
    void Produire(int32_t, TInfosFlux*, TStream*, Ref<TInfosFlux>& AInfosProduit) override {
        AInfosProduit = nullptr;
    }
    void ApresProduction(int32_t, TInfosFlux*) override {}
    void Exploiter(int32_t, TInfosFlux*, TStream*) override {}
    void ApresExploitation(int32_t, TInfosFlux*) override {}
};

// The server's transfers in progress. Every operation on a transfer names the connection
// asking: a transfer answers only the connection that opened it. Failures raise Exception
// carrying the message (no producer, unknown transfer, another connection's, size or
// bytes out of bounds), which the commands below send back as the order's error; the
// counts they answer are never an error code.
struct IGestionnaireTransfertFluxServeur : virtual IInterface {
    ORV_INTERFACE_ID("{FDBEB8D4-81BA-421D-B91F-C1B9A3273B45}");
    // Produces the stream at once; raises "GestionFlux non trouvé" when no producer
    // handles the description. A failing production is not reported: the transfer
    // holds what was written and no produced description.
    virtual uint32_t CommencerEnvoi(int32_t AIdentClient, TInfosFlux* AInfos, Ref<TInfosFlux>& AInfosProduit,
                                    int64_t& ATaille) = 0;
    // Up to ANombre bytes at APosition; the number read.
    virtual int32_t LireMorceau(int32_t AIdentClient, uint32_t AIdent, uint32_t APosition, void* ATampon,
                                int32_t ANombre) = 0;
    // Refuses a size below 0 or above the cap.
    virtual uint32_t CommencerReception(int32_t AIdentClient, TInfosFlux* AInfos, int64_t ATaille) = 0;
    // Refuses bytes past the announced size.
    virtual int32_t EcrireMorceau(int32_t AIdentClient, uint32_t AIdent, uint32_t APosition,
                                  const void* ATampon, int32_t ANombre) = 0;
    // A complete reception is consumed first; the consumer's failure is raised once the
    // transfer is freed. An unknown identifier does nothing.
    virtual void TerminerTransfert(int32_t AIdentClient, uint32_t AIdent, bool AComplet) = 0;
    virtual void AbandonnerTransfertsClient(int32_t AIdentClient) = 0;
    virtual int32_t NombreTransferts() = 0;
    virtual std::array<uint8_t, 32> StatistiquesTransfert() = 0;
    virtual int32_t NombreTransfertsAnterieurs(TDateTime ADate) = 0;
    virtual int64_t TailleTotaleTransferts() = 0;
};

class TGestionnaireTransfertFluxServeur : public TObjetInterfacable,
                                          public virtual IGestionnaireTransfertFluxServeur {
    ORV_INTERFACES(TObjetInterfacable, IGestionnaireTransfertFluxServeur)
public:
    // AServeur, when given (not owned, must outlive the manager): transfers of a
    // connection it no longer knows are freed, at once when the server says the
    // connection is gone.
    explicit TGestionnaireTransfertFluxServeur(IServeur* AServeur = nullptr);
    ~TGestionnaireTransfertFluxServeur() override;

    void AjouterGestionFlux(const Ref<IGestionFlux>& AGestionFlux);
    // The first registered producer that handles it, or nil.
    Ref<IGestionFlux> ChercherGestionFlux(TInfosFlux* AInfos, bool AReception);

    uint32_t CommencerEnvoi(int32_t AIdentClient, TInfosFlux* AInfos, Ref<TInfosFlux>& AInfosProduit,
                            int64_t& ATaille) override;
    int32_t LireMorceau(int32_t AIdentClient, uint32_t AIdent, uint32_t APosition, void* ATampon,
                        int32_t ANombre) override;
    uint32_t CommencerReception(int32_t AIdentClient, TInfosFlux* AInfos, int64_t ATaille) override;
    int32_t EcrireMorceau(int32_t AIdentClient, uint32_t AIdent, uint32_t APosition, const void* ATampon,
                          int32_t ANombre) override;
    void TerminerTransfert(int32_t AIdentClient, uint32_t AIdent, bool AComplet) override;
    void AbandonnerTransfertsClient(int32_t AIdentClient) override;
    int32_t NombreTransferts() override { return int32_t(FTransferts.size()); }
    std::array<uint8_t, 32> StatistiquesTransfert() override { return FStatistiques; }
    int32_t NombreTransfertsAnterieurs(TDateTime ADate) override;
    int64_t TailleTotaleTransferts() override;

    // Frees the transfers of vanished connections and those idle for longer than the
    // time-out; every operation above does it first.
    void LibererTransfertsAbandonnes();

    // Limits; the defaults suit a planning base.
    std::function<TDateTime()> Horloge = [] { return Now(); };
    TDateTime DelaiInactivite = 30.0 / (24 * 60);  // in days
    int64_t TailleMaximale = int64_t(1) << 30;     // announced or inflated, in bytes

private:
    struct TTransfert;
    TTransfert& Transfert(int32_t AIdentClient, uint32_t AIdent);
    uint32_t Stocker(std::unique_ptr<TTransfert> ATransfert);
    void Liberer(uint32_t AIdent, bool AComplet);
    void ClientsConnectesChanges(TPublisher* ASender, TypeEvenement AEvenement, void* AArgument);
    void AbonnerServeur(bool AAbonner);

    IServeur* FServeur;                            // not owned; may be nil
    std::vector<Ref<IGestionFlux>> FGestionsFlux;  // in registration order
    uint32_t FDernierIdent = 0;
    std::map<uint32_t, std::unique_ptr<TTransfert>> FTransferts;
    std::array<uint8_t, 32> FStatistiques{};  // nothing fills it
};

// The manager registered in the extension registry, or nil.
Ref<IGestionnaireTransfertFluxServeur> GestionnaireTransfertFlux();

// ---------------------------------------------------------------------------
// Commands. Each raises, where it runs, "Erreur interne : Pas de gestionnaire de transfert
// de flux" when no manager is registered; the error travels back as the order's.

// Request: description (object). Answer: identifier, size (64-bit), produced description.
class TCommandeDemanderInfosFlux : public TCommandeReseau {
    ORV_CLASSE(TCommandeDemanderInfosFlux, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    Ref<TInfosFlux> Infos;
    uint32_t IdentTransfert = 0;
    int64_t Taille = 0;
    Ref<TInfosFlux> InfosProduit;
};

// Request: identifier, position, count. Answer: count, then that many bytes (zeros past
// the end of the stream).
class TCommandeDemanderFlux : public TCommandeReseau {
    ORV_CLASSE(TCommandeDemanderFlux, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    uint32_t IdentTransfert = 0;
    uint32_t Position = 0;
    uint32_t Nombre = 0;
    QByteArray Octets;
};

// Request: description (object), size (64-bit). Answer: identifier.
class TCommandeEnvoyerInfosFlux : public TCommandeReseau {
    ORV_CLASSE(TCommandeEnvoyerInfosFlux, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    Ref<TInfosFlux> Infos;
    int64_t Taille = 0;
    uint32_t IdentTransfert = 0;
};

// Request: identifier, position, count, then the bytes. No answer.
class TCommandeEnvoyerFlux : public TCommandeReseau {
    ORV_CLASSE(TCommandeEnvoyerFlux, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    uint32_t IdentTransfert = 0;
    uint32_t Position = 0;
    QByteArray Octets;
};

// Request: identifier, complete (1 byte). No answer.
class TCommandeSignalerTransfertFluxTermine : public TCommandeReseau {
    ORV_CLASSE(TCommandeSignalerTransfertFluxTermine, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    uint32_t IdentTransfert = 0;
    bool Complet = true;
};

// Declares the five commands and TInfosFlux; again is harmless.
void DeclarerCommandesTransfertFlux();
// Declares serialisable classes so that peers' objects of them can be read.
void DeclarerClassesSerialisables(std::initializer_list<const TClasse*> AClasses);

// The largest chunk one command moves, in bytes.
inline constexpr uint32_t cTailleMaximaleMorceauFlux = 4u << 20;

}  // namespace orv
