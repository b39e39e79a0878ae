// The skeleton manager of an open base: keeps the skeleton of its base file and makes,
// for a client that holds an older copy, the minimal stream that brings it up to date,
// or the full base stream when that is not possible.
//
// The skeleton is rebuilt when journaling starts and after each whole write (the base
// calls RafraichirSquelette); a skeleton that no longer matches the file's whole-write
// generation is rebuilt before it is used, so a minimal stream never reads stale offsets.
//
// Main thread only.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <memory>

#include "basefiles/SqueletteNetFichier.h"
#include "persistance/NetBase.h"

namespace orv {

ORV_RESOURCESTRING(GestionSqueletteNetBase_RS_ErreurFluxMinimal, u"Erreur de fabrication du flux minimal");

class TGestionSqueletteNetBase : public TObjetInterfacable, public virtual IGestionSqueletteNetBase {
    ORV_INTERFACES(TObjetInterfacable, IGestionSqueletteNetBase)
public:
    // ABase: the base served, not owned (it holds this manager); may be given later by
    // RafraichirSquelette. ADecoupeur: the server's is a 32768-byte standard cutter.
    TGestionSqueletteNetBase(TNetBase* ABase, Ref<IDecoupeurDonneesBrutes> ADecoupeur);
    ~TGestionSqueletteNetBase() override;

    void RafraichirSquelette(TNetBase* ABase) override;
    // Frees the skeleton and builds the one of the open base file; any failure leaves none.
    void ActualiserSquelette();
    // The minimal stream for the client's digests and the names it leaves out, or the
    // full base stream (AComplet true) when the digests cannot be used.
    void FabriquerFlux(const QByteArray& AEmpreintes, const QStringList& AExclus, QByteArray& AFlux,
                       bool& AComplet);
    // The full base stream: the base path, then the base as a sized stream (the whole
    // base, or a copy of its file without the excluded data sections). Never raises: a
    // failure leaves what was written.
    void EcrireFluxCompletBase(TStream* AFlux, const QStringList& AExclus);

    const TSqueletteNetFichier* Squelette() const { return FSquelette.get(); }
    TNetBase* Base() const { return FBase; }

private:
    // The format reading the open base file, over its formatter; nil without one.
    std::unique_ptr<TNetDatabaseFormatter, LibererObjetInterfacable> Lecteur();
    bool SqueletteAJour();

    TNetBase* FBase;  // not owned
    Ref<IDecoupeurDonneesBrutes> FDecoupeur;
    std::unique_ptr<TSqueletteNetFichier> FSquelette;
    uint64_t FGeneration = 0;  // the file's whole-write generation the skeleton was built on
};

}  // namespace orv
