/*
 * Writes and reads back the descriptions that accompany a base stream, and produces the stream of
 * the served base for a client that asks for it. Each description puts its inherited part first,
 * then its own fields in a fixed order, so a Serialiser and its Deserialiser must change together.
 * Produire passes the request's digests and exclusions to the skeleton manager, sends the bytes it
 * gets back and describes them. ApresProduction then declares the base to the registered server.
 */
#include "basefiles/FluxNetBase.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "network/ends/Serveur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "persistance/ListeBases.h"

namespace orv {

namespace {

void EcrireNoms(IFormatter* AFormatter, const QStringList& ANoms) {
    AFormatter->WriteInteger(int32_t(ANoms.size()));
    for (const QString& n : ANoms) AFormatter->WriteString(n);
}

// A count is refused when the stream cannot hold that many names (4 bytes each at least).
QStringList LireNoms(IFormatter* AFormatter) {
    int32_t n = 0;
    AFormatter->ReadInteger(n);
    TStream* flux = AFormatter->GetStream();
    // The product is taken in 64 bits, since a count of 0x40000000 times 4 no longer fits in 32.
    // With 10 bytes left, 2 names pass (8) and 3 are refused (12). Without a stream only the sign
    // can be checked.
    if (n < 0 || (flux && int64_t(n) * 4 > flux->Reste())) ErreurLecture();
    QStringList noms;
    for (int32_t i = 0; i < n; ++i) {
        QString s;
        AFormatter->ReadString(s);
        noms << s;
    }
    return noms;
}

}  // namespace

void TInfosProductionFluxNetBase::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TInfosFlux::Serialiser(AFormatter, AFormat);
    AFormatter->WriteInteger(int32_t(Empreintes.size()));
    if (!Empreintes.isEmpty()) AFormatter->WriteBuffer(Empreintes.constData(), int32_t(Empreintes.size()));
    EcrireNoms(AFormatter, DonneesExclues);
}

void TInfosProductionFluxNetBase::Deserialiser(IFormatter* AFormatter,
                                               TypeClasseFormatSerialisation AFormat) {
    TInfosFlux::Deserialiser(AFormatter, AFormat);
    int32_t n = 0;
    AFormatter->ReadInteger(n);
    TStream* flux = AFormatter->GetStream();
    // Checked before the resize, so that a false length cannot ask for more memory than the stream
    // has bytes left. A length of 0 passes and empties the former Empreintes.
    if (n < 0 || (flux && n > flux->Reste())) ErreurLecture();
    Empreintes.resize(n);
    if (n > 0) AFormatter->ReadBuffer(Empreintes.data(), n);
    DonneesExclues = LireNoms(AFormatter);
}

void TInfosFluxNetBaseProduit::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TInfosFlux::Serialiser(AFormatter, AFormat);
    AFormatter->WriteString(CheminBase);
    AFormatter->WriteBoolean(FluxMinimal);
}

void TInfosFluxNetBaseProduit::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TInfosFlux::Deserialiser(AFormatter, AFormat);
    AFormatter->ReadString(CheminBase);
    AFormatter->ReadBoolean(FluxMinimal);
}

void TInfosExploitationFluxNetBase::Serialiser(IFormatter* AFormatter,
                                               TypeClasseFormatSerialisation AFormat) {
    TInfosFlux::Serialiser(AFormatter, AFormat);
    EcrireNoms(AFormatter, NomsDonnees);
    AFormatter->WriteBoolean(AvecFichiersExternes);
}

void TInfosExploitationFluxNetBase::Deserialiser(IFormatter* AFormatter,
                                                 TypeClasseFormatSerialisation AFormat) {
    TInfosFlux::Deserialiser(AFormatter, AFormat);
    NomsDonnees = LireNoms(AFormatter);
    AFormatter->ReadBoolean(AvecFichiersExternes);
}

// A reception is refused whatever the description. A nil AInfos gives false too, as the cast of
// nil is nil.
bool TGestionProductionFluxNetBase::EstGere(TInfosFlux* AInfos, bool AReception) {
    return !AReception && dynamic_cast<TInfosProductionFluxNetBase*>(AInfos);
}

void TGestionProductionFluxNetBase::Produire(int32_t, TInfosFlux* AInfos, TStream* AFlux,
                                             Ref<TInfosFlux>& AInfosProduit) {
    // Nil first: a request of another class, or no base to serve, leaves the caller without a
    // description and AFlux untouched.
    AInfosProduit = nullptr;
    auto* demande = dynamic_cast<TInfosProductionFluxNetBase*>(AInfos);
    TGestionSqueletteNetBase* gestion = FGestion ? FGestion() : nullptr;
    if (!demande || !gestion || !gestion->Base()) return;
    auto produit =
        Ref<TInfosFluxNetBaseProduit>(Creer<TInfosFluxNetBaseProduit>(true, demande->SansCompression));
    produit->CheminBase = gestion->Base()->GetCheminFichier();
    QByteArray octets;
    bool complet = true;
    gestion->FabriquerFlux(demande->Empreintes, demande->DonneesExclues, octets, complet);
    // complet starts true, so the stream is announced as minimal only when FabriquerFlux says so.
    produit->FluxMinimal = !complet;
    AFlux->WriteBuffer(octets.constData(), octets.size());
    // Set last, so that a write that raises leaves AInfosProduit nil.
    AInfosProduit = Ref<TInfosFlux>(produit.get());
}

void TGestionProductionFluxNetBase::ApresProduction(int32_t AIdentClient, TInfosFlux*) {
    TGestionSqueletteNetBase* gestion = FGestion ? FGestion() : nullptr;
    if (!gestion || !gestion->Base()) return;
    if (const Ref<IServeur> serveur = ExtensionEnregistree<IServeur>())
        serveur->DefinirBaseDemandee(AIdentClient, GBD_BasePubliee,
                                     TPath::NomFichier(gestion->Base()->GetCheminFichier()));
}

TGestionSqueletteNetBase* GestionSqueletteBaseServie() {
    auto* base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    // An absent base 0, one that is no TNetBase and a skeleton manager of another class all end as
    // nil.
    return base ? dynamic_cast<TGestionSqueletteNetBase*>(base->GetGestionSquelette().get()) : nullptr;
}

void DeclarerInfosFluxNetBase() {
    DeclarerClassesSerialisables({&TInfosProductionFluxNetBase::ClassType(),
                                  &TInfosFluxNetBaseProduit::ClassType(),
                                  &TInfosExploitationFluxNetBase::ClassType()});
}

}  // namespace orv
