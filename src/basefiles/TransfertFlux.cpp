/*
 * Keeps the server's side of chunked stream transfers in one map and gives the network commands
 * their wire form and their server-side action. A sending transfer is produced, and normally
 * compressed, in full when it is opened, then read by position. A receiving one is filled by
 * position and reaches its handler only when it is ended as complete. Each command calls the
 * registered manager from Traiter, and its write and read methods must keep the same field order.
 * The manager's operations that open, read, write or end a transfer first free the abandoned ones,
 * so an identifier that has expired is already unknown when it is looked up.
 */
#include "basefiles/TransfertFlux.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "network/ends/KxExtremites.h"
#include "network/ends/Serveur.h"

namespace orv {

namespace {

// AIdent fills the message's single %d; most callers pass a transfer identifier, the size checks
// pass a byte count instead.
[[noreturn]] void ErreurTransfert(const TResourceString& AMessage, int64_t AIdent) {
    throw Exception(Format(LoadResString(AMessage), {AIdent}));
}

// The stream compressed whole in the zlib format, at the default level.
QByteArray Comprimer(TMemoryStream& ASource) {
    // compressBound gives the worst-case length, so compress2 cannot run out of room even when the
    // data does not shrink. taille goes in as the capacity and comes back as the real length.
    uLongf taille = compressBound(uLong(ASource.Size()));
    QByteArray sortie(qsizetype(taille), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(sortie.data()), &taille,
                  reinterpret_cast<const Bytef*>(ASource.Memory()), uLong(ASource.Size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        throw Exception(QStringLiteral("zlib"));
    // Drops the unused tail of the worst-case buffer; without this, uninitialised bytes would
    // travel after the zlib stream.
    sortie.resize(qsizetype(taille));
    return sortie;
}

// A zlib stream inflated into ACible; more than AMaximum bytes out is refused before they
// are kept, so that a small hostile stream cannot fill the memory.
void Decomprimer(TMemoryStream& ASource, TMemoryStream& ACible, int64_t AMaximum) {
    // The braces zero the structure: null allocator fields make zlib use its own allocation
    // functions.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw std::bad_alloc();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ASource.Memory()));
    // The whole input is given at once, so the loop below never refills it. avail_in has 32 bits,
    // which the default 1 GiB cap on received streams fits.
    z.avail_in = uInt(ASource.Size());
    char tampon[65536];
    int r = Z_OK;
    try {
        do {
            z.next_out = reinterpret_cast<Bytef*>(tampon);
            z.avail_out = sizeof(tampon);
            r = inflate(&z, Z_NO_FLUSH);
            // A truncated or empty source ends here too: once inflate can make no progress it
            // returns Z_BUF_ERROR, which is neither of the two accepted codes.
            if (r != Z_OK && r != Z_STREAM_END) throw EReadError(QStringLiteral("zlib"));
            // avail_out is the room left, so the difference is what this turn gave: 65436 left of
            // 65536 means 100 bytes.
            const int64_t produit = int64_t(sizeof(tampon) - z.avail_out);
            // Tested before the write, so ACible never grows past AMaximum; at most one 64 KiB
            // buffer is inflated beyond it. Reaching the cap exactly is accepted.
            if (ACible.Size() + produit > AMaximum)
                throw Exception(
                    Format(LoadResString(TransfertFlux_RS_TailleRefusee), {ACible.Size() + produit}));
            ACible.Write(tampon, produit);
            // Without output or input left another turn could bring nothing, so a stream that
            // lacks its end mark is an error rather than an endless loop.
            if (r == Z_OK && produit == 0 && z.avail_in == 0) throw EReadError(QStringLiteral("zlib"));
        } while (r != Z_STREAM_END);
    } catch (...) {
        // inflateInit allocated state that no destructor frees, so both this path and the normal
        // exit must call inflateEnd.
        inflateEnd(&z);
        throw;
    }
    inflateEnd(&z);
}

// Gives null both for a null object and for an object of another class, so a command's description
// may be null after reading and later code has to allow for it.
Ref<TInfosFlux> InfosDe(const Ref<IInterface>& AObjet) {
    return Ref<TInfosFlux>(dynamic_cast<TInfosFlux*>(AObjet.get()));
}

}  // namespace

// ---------------------------------------------------------------------------
// Descriptions

void TInfosFlux::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->WriteBoolean(SansCompression);
}

void TInfosFlux::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->ReadBoolean(SansCompression);
}

QString TInfosFlux::LibelleInitialisation() const {
    return LoadResString(TransfertFlux_RS_Initialisation);
}

QString TInfosFlux::LibelleTransfert() const {
    return LoadResString(TransfertFlux_RS_Transfert);
}

// ---------------------------------------------------------------------------
// Manager

struct TGestionnaireTransfertFluxServeur::TTransfert {
    // Set once when the transfer is opened; Transfert compares it with the connection asking
    // before it hands the transfer out.
    int32_t FIdentClient = 0;
    // The bytes as they travel, hence compressed unless the description says otherwise. Its
    // position is shared by all users, so each one sets it before reading or writing.
    TMemoryStream FFlux;
    Ref<TInfosFlux> FInfosProductionFlux;  // the client's request (sending)
    Ref<TInfosFlux> FInfosFluxProduit;     // produced (sending) or received (receiving)
    // Chosen when the transfer is opened and kept, so that the handler that accepted the
    // description is also the one that consumes the stream.
    Ref<IGestionFlux> FGestionFlux;
    bool FTransfertComplet = false;
    // Only a receiving transfer takes chunks in EcrireMorceau and is consumed in Liberer.
    bool FReception = false;
    int64_t FTailleAnnoncee = 0;  // receiving: no chunk goes past it
    // Set by Stocker and never renewed; NombreTransfertsAnterieurs compares it.
    TDateTime FDateCreation = 0;
    // Renewed by Transfert at each access by the owner; the inactivity delay runs from it.
    TDateTime FDerniereActivite = 0;
};

TGestionnaireTransfertFluxServeur::TGestionnaireTransfertFluxServeur(IServeur* AServeur)
    : TObjetInterfacable(true), FServeur(AServeur) {
    AbonnerServeur(true);
}

// The subscription holds a bare pointer to this manager, so it must be withdrawn before the object
// goes; otherwise the server's next event would call a destroyed object.
TGestionnaireTransfertFluxServeur::~TGestionnaireTransfertFluxServeur() {
    AbonnerServeur(false);
}

// One method serves both directions so that the event and the callback given when unsubscribing
// match those given when subscribing. Without a server it does nothing, and only the inactivity
// delay then frees abandoned transfers.
void TGestionnaireTransfertFluxServeur::AbonnerServeur(bool AAbonner) {
    if (!FServeur) return;
    // Held in a named variable because the event below is built from a pointer into this list,
    // which has to stay alive during the call.
    const QStringList sujet =
        TPublisherClientServeur::EvenementClientServeur(ECS_OnChangementClientsConnectes);
    FServeur->Publisher().AbonnerOuDesabonner(
        AAbonner, TypeEvenement(sujet.constData(), size_t(sujet.size())),
        TypeCallbackNotification(this, &TGestionnaireTransfertFluxServeur::ClientsConnectesChanges));
}

void TGestionnaireTransfertFluxServeur::ClientsConnectesChanges(TPublisher*, TypeEvenement, void* AArgument) {
    const auto* c = static_cast<const TypeChangementClientsConnectes*>(AArgument);
    // Only removals matter here. The transfers of that connection are dropped at once, without
    // waiting for the next sweep.
    if (c && c->Genre == GCCC_Suppression) AbandonnerTransfertsClient(c->IdentConnexion);
}

// Null handlers are left out, so the search below can call every entry unchecked. Registration
// order is priority: the first handler to accept a description hides later ones.
void TGestionnaireTransfertFluxServeur::AjouterGestionFlux(const Ref<IGestionFlux>& AGestionFlux) {
    if (AGestionFlux) FGestionsFlux.push_back(AGestionFlux);
}

// AInfos is passed on as it is, null included, so EstGere has to cope with a missing description.
Ref<IGestionFlux> TGestionnaireTransfertFluxServeur::ChercherGestionFlux(TInfosFlux* AInfos,
                                                                         bool AReception) {
    for (const Ref<IGestionFlux>& g : FGestionsFlux)
        if (g->EstGere(AInfos, AReception)) return g;
    return nullptr;
}

// Works in two passes, since Liberer erases from the map and would invalidate the iteration. The
// clock is read once so that all transfers are judged at the same instant.
void TGestionnaireTransfertFluxServeur::LibererTransfertsAbandonnes() {
    const TDateTime maintenant = Horloge();
    std::vector<uint32_t> abandonnes;
    for (const auto& [ident, t] : FTransferts) {
        TypeClientIP client;
        // Times are in days: the default delay is 30 / 1440, about 0.02083, so 31 idle minutes
        // (0.02153) free the transfer while exactly the delay does not. With a server, a client it
        // cannot find is enough, however recent the activity.
        if (maintenant - t->FDerniereActivite > DelaiInactivite ||
            (FServeur && !FServeur->LireClient(t->FIdentClient, client)))
            abandonnes.push_back(ident);
    }
    for (uint32_t ident : abandonnes) Liberer(ident, false);
}

// Takes ownership, starts both dates at the same instant and returns the key of the new entry.
uint32_t TGestionnaireTransfertFluxServeur::Stocker(std::unique_ptr<TTransfert> ATransfert) {
    ATransfert->FDateCreation = ATransfert->FDerniereActivite = Horloge();
    // Incremented before use, so the first transfer is 1 and the 0 that commands start with names
    // none until the 32-bit counter wraps.
    const uint32_t ident = ++FDernierIdent;
    FTransferts[ident] = std::move(ATransfert);
    return ident;
}

// The common gate to a transfer: it must exist and belong to the caller. The reference stays valid
// only until the entry is erased.
TGestionnaireTransfertFluxServeur::TTransfert& TGestionnaireTransfertFluxServeur::Transfert(
    int32_t AIdentClient, uint32_t AIdent) {
    const auto it = FTransferts.find(AIdent);
    if (it == FTransferts.end()) ErreurTransfert(TransfertFlux_RS_TransfertInconnu, AIdent);
    if (it->second->FIdentClient != AIdentClient) ErreurTransfert(TransfertFlux_RS_AutreConnexion, AIdent);
    // Renewed after the ownership test, so that another connection's refused requests do not keep
    // a transfer alive.
    it->second->FDerniereActivite = Horloge();
    return *it->second;
}

uint32_t TGestionnaireTransfertFluxServeur::CommencerEnvoi(int32_t AIdentClient, TInfosFlux* AInfos,
                                                           Ref<TInfosFlux>& AInfosProduit, int64_t& ATaille) {
    LibererTransfertsAbandonnes();
    // The outputs are reset before anything can throw, so a caller never sees values from an
    // earlier call.
    AInfosProduit = nullptr;
    ATaille = 0;
    Ref<IGestionFlux> gestion = ChercherGestionFlux(AInfos, false);
    if (!gestion) throw Exception(TransfertFlux_RS_GestionFluxNonTrouve);
    auto t = std::make_unique<TTransfert>();
    t->FIdentClient = AIdentClient;
    t->FInfosProductionFlux = Ref<TInfosFlux>(AInfos);
    t->FGestionFlux = gestion;
    try {
        Ref<TInfosFlux> produit;
        // A null description counts as compressed.
        if (AInfos && AInfos->SansCompression) {
            gestion->Produire(AIdentClient, AInfos, &t->FFlux, produit);
        } else {
            // Compression needs the complete stream, so it is produced apart first. A producer
            // that fails here leaves FFlux empty, whereas the branch above keeps the bytes already
            // written.
            TMemoryStream brut;
            gestion->Produire(AIdentClient, AInfos, &brut, produit);
            const QByteArray comprime = Comprimer(brut);
            t->FFlux.Write(comprime.constData(), comprime.size());
        }
        // Assigned only after production succeeded, so a null description tells the client of a
        // failure. It comes before ApresProduction, whose failure therefore loses neither the
        // bytes nor the description.
        t->FInfosFluxProduit = produit;
        gestion->ApresProduction(AIdentClient, AInfos);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so it needs its own clause, placed first, to
        // escape the silent one below.
        throw;
    } catch (const std::exception&) {
        // Not reported: the client gets what was written.
    }
    t->FFlux.SetPosition(0);
    // The size of the stream as it travels, after compression if there was any: the length the
    // client has to pull, not the inflated one.
    ATaille = t->FFlux.Size();
    AInfosProduit = t->FInfosFluxProduit;
    return Stocker(std::move(t));
}

int32_t TGestionnaireTransfertFluxServeur::LireMorceau(int32_t AIdentClient, uint32_t AIdent,
                                                       uint32_t APosition, void* ATampon, int32_t ANombre) {
    LibererTransfertsAbandonnes();
    TTransfert& t = Transfert(AIdentClient, AIdent);
    // Reading at or past the end is no error and leaves ATampon untouched. The identifier and the
    // owner have been checked by then, so a wrong transfer still raises.
    if (ANombre <= 0 || int64_t(APosition) >= t.FFlux.Size()) return 0;
    t.FFlux.SetPosition(APosition);
    return int32_t(t.FFlux.Read(ATampon, ANombre));
}

uint32_t TGestionnaireTransfertFluxServeur::CommencerReception(int32_t AIdentClient, TInfosFlux* AInfos,
                                                               int64_t ATaille) {
    LibererTransfertsAbandonnes();
    Ref<IGestionFlux> gestion = ChercherGestionFlux(AInfos, true);
    if (!gestion) throw Exception(TransfertFlux_RS_GestionFluxNonTrouve);
    // Zero is accepted, and so is exactly TailleMaximale. Nothing is reserved here: FFlux grows as
    // chunks arrive.
    if (ATaille < 0 || ATaille > TailleMaximale) ErreurTransfert(TransfertFlux_RS_TailleRefusee, ATaille);
    auto t = std::make_unique<TTransfert>();
    t->FIdentClient = AIdentClient;
    // The received description goes into the field Liberer reads; FInfosProductionFlux stays null
    // for a reception.
    t->FInfosFluxProduit = Ref<TInfosFlux>(AInfos);
    t->FGestionFlux = gestion;
    t->FReception = true;
    t->FTailleAnnoncee = ATaille;
    return Stocker(std::move(t));
}

int32_t TGestionnaireTransfertFluxServeur::EcrireMorceau(int32_t AIdentClient, uint32_t AIdent,
                                                         uint32_t APosition, const void* ATampon,
                                                         int32_t ANombre) {
    LibererTransfertsAbandonnes();
    TTransfert& t = Transfert(AIdentClient, AIdent);
    // The sum is made in 64 bits: position 4294967295 plus 10 would wrap to 9 in 32 bits and pass.
    // With 100 bytes announced, 10 bytes at 90 are accepted and 11 are refused.
    if (ANombre < 0 || !t.FReception || int64_t(APosition) + ANombre > t.FTailleAnnoncee)
        ErreurTransfert(TransfertFlux_RS_HorsLimites, AIdent);
    // An empty chunk still goes through the checks above and renews the activity date, but does
    // not extend the stream.
    if (ANombre == 0) return 0;
    // Chunks may come in any order: a gap reads as zeros until it is written.
    if (t.FFlux.Size() < APosition) t.FFlux.SetSize(APosition);
    t.FFlux.SetPosition(APosition);
    return int32_t(t.FFlux.Write(ATampon, ANombre));
}

void TGestionnaireTransfertFluxServeur::TerminerTransfert(int32_t AIdentClient, uint32_t AIdent,
                                                          bool AComplet) {
    LibererTransfertsAbandonnes();
    // Tested first because Transfert raises for an unknown identifier, while ending a transfer
    // twice, or one just swept away, must do nothing.
    if (!FTransferts.count(AIdent)) return;
    Transfert(AIdentClient, AIdent);  // another connection's transfer is refused
    Liberer(AIdent, AComplet);
}

// The single way out for a transfer. Only a complete reception with a description goes on to its
// handler; the others are just destroyed.
void TGestionnaireTransfertFluxServeur::Liberer(uint32_t AIdent, bool AComplet) {
    const auto it = FTransferts.find(AIdent);
    if (it == FTransferts.end()) return;
    // Taken out of the map before the handler runs: the handler cannot find the transfer again by
    // calling back into the manager, and the local pointer frees it on every exit, exceptions
    // included.
    std::unique_ptr<TTransfert> t = std::move(it->second);
    FTransferts.erase(it);
    t->FTransfertComplet = AComplet;
    if (!AComplet || !t->FReception || !t->FInfosFluxProduit) return;
    // A consumer that could not store what it received says so to the sender, once the
    // transfer is closed; a stream that does not inflate stays unconsumed, silently.
    std::exception_ptr echec;
    // Keeps the handler's failure aside instead of letting it out, so that the clean-up step below
    // still runs. Its std::bad_alloc is kept the same way.
    const auto exploiter = [&](TStream* AFlux) {
        try {
            t->FGestionFlux->Exploiter(t->FIdentClient, t->FInfosFluxProduit.get(), AFlux);
        } catch (const std::exception&) {
            echec = std::current_exception();
        }
    };
    try {
        // The last chunk left the position after its own bytes; the consumer must start from the
        // first.
        t->FFlux.SetPosition(0);
        if (t->FInfosFluxProduit->SansCompression) {
            exploiter(&t->FFlux);
        } else {
            TMemoryStream brut;
            // The cap on announced sizes also limits the inflated size, since a stream announced
            // at 1 MiB may inflate to far more.
            Decomprimer(t->FFlux, brut, TailleMaximale);
            brut.SetPosition(0);
            exploiter(&brut);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The handler's own failure, kept above, is what the caller hears.
    }
    // Runs whether the handler succeeded, failed or was never called because the stream did not
    // inflate.
    try {
        t->FGestionFlux->ApresExploitation(t->FIdentClient, t->FInfosFluxProduit.get());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Cleaning up must not hide the handler's failure rethrown below.
    }
    // Comes last, when the entry is gone from the map and the clean-up is over, so the sender can
    // hear of the failure but cannot end the same transfer again.
    if (echec) std::rethrow_exception(echec);
}

void TGestionnaireTransfertFluxServeur::AbandonnerTransfertsClient(int32_t AIdentClient) {
    std::vector<uint32_t> idents;
    for (const auto& [ident, t] : FTransferts)
        if (t->FIdentClient == AIdentClient) idents.push_back(ident);
    // The identifiers were gathered first because each call erases an entry from the map. Passing
    // false means that not even a fully received stream is consumed.
    for (uint32_t ident : idents) Liberer(ident, false);
}

// The comparison is strict: a transfer opened exactly at ADate is not counted.
int32_t TGestionnaireTransfertFluxServeur::NombreTransfertsAnterieurs(TDateTime ADate) {
    return int32_t(std::count_if(FTransferts.begin(), FTransferts.end(),
                                 [&](const auto& t) { return t.second->FDateCreation < ADate; }));
}

int64_t TGestionnaireTransfertFluxServeur::TailleTotaleTransferts() {
    int64_t total = 0;
    // Counts the bytes held now: compressed lengths for compressed streams and, for receptions,
    // what has been written so far, gaps included, not the announced size.
    for (const auto& [ident, t] : FTransferts) total += t->FFlux.Size();
    return total;
}

// Looked up in the registry at each call and not cached.
Ref<IGestionnaireTransfertFluxServeur> GestionnaireTransfertFlux() {
    return Supports<IGestionnaireTransfertFluxServeur>(
        TSingletonDictionnaireExtensions::GetExtension(IGestionnaireTransfertFluxServeur::IID));
}

// ---------------------------------------------------------------------------
// Commands

namespace {

// Turns a missing manager into an exception, so that the commands below can use the result without
// a test.
Ref<IGestionnaireTransfertFluxServeur> GestionnaireRequis() {
    Ref<IGestionnaireTransfertFluxServeur> g = GestionnaireTransfertFlux();
    if (!g) throw Exception(TransfertFlux_RS_PasDeGestionnaire);
    return g;
}

uint32_t LireCardinal(IFormatter* AFormatter) {
    uint32_t v = 0;
    AFormatter->ReadCardinal(v);
    return v;
}

// ANombre raw bytes, refused when the stream cannot hold them.
QByteArray LireOctets(IFormatter* AFormatter, uint32_t ANombre) {
    TStream* flux = AFormatter->GetStream();
    // Checked before the allocation: a count of 4 billion with ten bytes left must not reserve
    // that memory. Without a stream only the chunk limit applies, which also keeps the count
    // within int32_t.
    if (ANombre > cTailleMaximaleMorceauFlux || (flux && int64_t(ANombre) > flux->Reste())) ErreurLecture();
    QByteArray o(qsizetype(ANombre), Qt::Uninitialized);
    if (ANombre > 0) AFormatter->ReadBuffer(o.data(), int32_t(ANombre));
    return o;
}

}  // namespace

Ref<IResultat> TCommandeDemanderInfosFlux::Traiter() {
    SetResultatTraiter({});
    Ref<IGestionnaireTransfertFluxServeur> g = GestionnaireRequis();
    // The whole stream is produced, and compressed if needed, during this call, so the answer can
    // already give the final size. The transfer is tied to IdentConnexion.
    IdentTransfert = g->CommencerEnvoi(int32_t(IdentConnexion), Infos.get(), InfosProduit, Taille);
    return {};
}

void TCommandeDemanderInfosFlux::EcrireRequete(IFormatter* AFormatter,
                                               TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteObject(static_cast<IFSComplet*>(Infos.get()), AFormat);
}

void TCommandeDemanderInfosFlux::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    // An object that is not a TInfosFlux becomes null here; whether that is acceptable is left to
    // the handlers' EstGere.
    Infos = InfosDe(AFormatter->ReadObject(AFormat, &TInfosFlux::ClassType()));
}

void TCommandeDemanderInfosFlux::EcrireReponse(IFormatter* AFormatter,
                                               TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireReponse(AFormatter, AFormat);
    AFormatter->WriteCardinal(IdentTransfert);
    AFormatter->WriteInt64(Taille);
    // Carries the description made by the producer, not the one from the request; it is null if
    // production failed.
    AFormatter->WriteObject(static_cast<IFSComplet*>(InfosProduit.get()), AFormat);
}

void TCommandeDemanderInfosFlux::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireReponse(AFormatter, AFormat);
    IdentTransfert = LireCardinal(AFormatter);
    AFormatter->ReadInt64(Taille);
    InfosProduit = InfosDe(AFormatter->ReadObject(AFormat, &TInfosFlux::ClassType()));
}

Ref<IResultat> TCommandeDemanderFlux::Traiter() {
    SetResultatTraiter({});
    Ref<IGestionnaireTransfertFluxServeur> g = GestionnaireRequis();
    // Refused before the buffer is allocated and before the count is narrowed to int32_t.
    if (Nombre > cTailleMaximaleMorceauFlux) ErreurTransfert(TransfertFlux_RS_HorsLimites, IdentTransfert);
    // The answer always carries the count asked: past the end of the stream, zeros.
    Octets = QByteArray(qsizetype(Nombre), '\0');
    // The number read is dropped, so a client must use the size from the opening answer to find
    // the end: for a 100-byte stream, 64 bytes asked at 90 give 10 real bytes and 54 zeros.
    g->LireMorceau(int32_t(IdentConnexion), IdentTransfert, Position, Octets.data(), int32_t(Nombre));
    return {};
}

void TCommandeDemanderFlux::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteCardinal(IdentTransfert);
    AFormatter->WriteCardinal(Position);
    AFormatter->WriteCardinal(Nombre);
}

void TCommandeDemanderFlux::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    IdentTransfert = LireCardinal(AFormatter);
    Position = LireCardinal(AFormatter);
    Nombre = LireCardinal(AFormatter);
}

void TCommandeDemanderFlux::EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireReponse(AFormatter, AFormat);
    AFormatter->WriteCardinal(uint32_t(Octets.size()));
    if (!Octets.isEmpty()) AFormatter->WriteBuffer(Octets.constData(), int32_t(Octets.size()));
}

void TCommandeDemanderFlux::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireReponse(AFormatter, AFormat);
    // The count comes from the peer, so LireOctets bounds it before allocating.
    Octets = LireOctets(AFormatter, LireCardinal(AFormatter));
}

Ref<IResultat> TCommandeEnvoyerInfosFlux::Traiter() {
    SetResultatTraiter({});
    Ref<IGestionnaireTransfertFluxServeur> g = GestionnaireRequis();
    // Only opens the transfer. The identifier it returns must accompany each chunk and the final
    // signal.
    IdentTransfert = g->CommencerReception(int32_t(IdentConnexion), Infos.get(), Taille);
    return {};
}

void TCommandeEnvoyerInfosFlux::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteObject(static_cast<IFSComplet*>(Infos.get()), AFormat);
    AFormatter->WriteInt64(Taille);
}

void TCommandeEnvoyerInfosFlux::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    Infos = InfosDe(AFormatter->ReadObject(AFormat, &TInfosFlux::ClassType()));
    AFormatter->ReadInt64(Taille);
}

void TCommandeEnvoyerInfosFlux::EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireReponse(AFormatter, AFormat);
    AFormatter->WriteCardinal(IdentTransfert);
}

void TCommandeEnvoyerInfosFlux::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireReponse(AFormatter, AFormat);
    IdentTransfert = LireCardinal(AFormatter);
}

Ref<IResultat> TCommandeEnvoyerFlux::Traiter() {
    SetResultatTraiter({});
    Ref<IGestionnaireTransfertFluxServeur> g = GestionnaireRequis();
    // The chunk's length was bounded when the request was read; its place within the announced
    // size is checked by EcrireMorceau, which raises rather than writing a part.
    g->EcrireMorceau(int32_t(IdentConnexion), IdentTransfert, Position, Octets.constData(),
                     int32_t(Octets.size()));
    return {};
}

void TCommandeEnvoyerFlux::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteCardinal(IdentTransfert);
    AFormatter->WriteCardinal(Position);
    AFormatter->WriteCardinal(uint32_t(Octets.size()));
    if (!Octets.isEmpty()) AFormatter->WriteBuffer(Octets.constData(), int32_t(Octets.size()));
}

void TCommandeEnvoyerFlux::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    IdentTransfert = LireCardinal(AFormatter);
    Position = LireCardinal(AFormatter);
    Octets = LireOctets(AFormatter, LireCardinal(AFormatter));
}

Ref<IResultat> TCommandeSignalerTransfertFluxTermine::Traiter() {
    SetResultatTraiter({});
    Ref<IGestionnaireTransfertFluxServeur> g = GestionnaireRequis();
    // For a complete reception the handler runs inside this call, and its failure leaves Traiter
    // as an exception.
    g->TerminerTransfert(int32_t(IdentConnexion), IdentTransfert, Complet);
    return {};
}

void TCommandeSignalerTransfertFluxTermine::EcrireRequete(IFormatter* AFormatter,
                                                          TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteCardinal(IdentTransfert);
    AFormatter->WriteBoolean(Complet);
}

void TCommandeSignalerTransfertFluxTermine::LireRequete(IFormatter* AFormatter,
                                                        TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    IdentTransfert = LireCardinal(AFormatter);
    AFormatter->ReadBoolean(Complet);
}

// The cast is unchecked, so each pointer must be non-null and designate the class object of a
// serialisable class.
void DeclarerClassesSerialisables(std::initializer_list<const TClasse*> AClasses) {
    for (const TClasse* c : AClasses) static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
}

// TInfosFlux is declared with the commands because descriptions travel as objects inside them.
// Classes derived from it are not covered and need their own declaration.
void DeclarerCommandesTransfertFlux() {
    DeclarerClassesSerialisables(
        {&TCommandeDemanderInfosFlux::ClassType(), &TCommandeDemanderFlux::ClassType(),
         &TCommandeEnvoyerInfosFlux::ClassType(), &TCommandeEnvoyerFlux::ClassType(),
         &TCommandeSignalerTransfertFluxTermine::ClassType(), &TInfosFlux::ClassType()});
}

}  // namespace orv
