// Orders a client sends about the served base: a piece of one of its external files
// (attachments), the whole base as a stream, and the text of a verification of it. The
// external files are served by the base's provider, which keeps a file being downloaded
// open once for every client downloading it.
//
// A client reaches only the served base (number 0), loaded; the data server has already
// checked that the connection is logged in.
//
// Main thread only.
#pragma once

#include <map>
#include <set>

#include "foundation/types/Publisher.h"
#include "network/invocation/InvocationServices.h"
#include "persistance/NetBase.h"

namespace orv {

struct IServeur;
class TBaseXi;
class TFluxSerialisable;
class TXiFichierExterne;

ORV_RESOURCESTRING(OrdresNetBase_RS_BaseRefusee, u"La base %d n'est pas accessible");

// Result codes of a piece.
enum TypeCodeTelechargement : uint32_t {
    CTFE_Succes = 0,
    CTFE_Echec = 1,
    CTFE_FichierAbsent = 2,
    CTFE_ErreurCopie = 5,
    CTFE_IdentInconnu = 6,
};

struct IFournisseurFichiersExternes : virtual IInterface {
    ORV_INTERFACE_ID("{5B0E3C71-2F8A-4D6B-9E14-7A3C1D8F0B26}");
    // Copies into ACible the piece of file AIdent at APosition, of ATaille bytes or what
    // remains; the code tells how it went. Never raises.
    virtual void FournirMorceau(int32_t AConnexion, uint32_t AIdent, uint32_t& ACode, TStream* ACible,
                                int64_t ATaille, int64_t APosition) = 0;
    // Forgets the connection in every open file; true when no file stays open.
    virtual bool SupprimerConnexion(int32_t AConnexion) = 0;
};

// What a persisted base that serves external files offers.
class INetBaseFichiersExternes {
public:
    virtual ~INetBaseFichiersExternes() = default;
    virtual IFournisseurFichiersExternes* FournisseurFichiersExternes() = 0;
};

class TFournisseurFichiersExternes : public TObjetInterfacable, public virtual IFournisseurFichiersExternes {
    ORV_INTERFACES(TObjetInterfacable, IFournisseurFichiersExternes)
public:
    // AServeur (may be nil): a client that leaves is forgotten. The base's external-files
    // table, when it has one: a file whose row changes or goes is closed.
    TFournisseurFichiersExternes(TBaseXi* ABaseXi, IServeur* AServeur);
    ~TFournisseurFichiersExternes() override;

    void FournirMorceau(int32_t AConnexion, uint32_t AIdent, uint32_t& ACode, TStream* ACible,
                        int64_t ATaille, int64_t APosition) override;
    bool SupprimerConnexion(int32_t AConnexion) override;
    // Files open now.
    int32_t NombreFichiersOuverts() const { return int32_t(FFlux.size()); }

private:
    struct TInfosStream;
    void AbonnerTable(bool AAbonner);
    void ClientsConnectesChanges(TPublisher*, TypeEvenement, void* AArgument);
    void ArticleChange(TPublisher*, TypeEvenement AEvenement, void*);

    TBaseXi* FBaseXi;                                         // not owned
    TXiFichierExterne* FTable;                                // not owned; nil when the base has none
    IServeur* FServeur;                                       // not owned
    std::map<uint32_t, std::unique_ptr<TInfosStream>> FFlux;  // by external file's ident
};

// Request: base number (u32), file ident (u32), name (string), position (i64), size
// (i64). Answer: base number, ident, name, the piece (stream), result code (u32).
// Every failure, an inaccessible base included, is only the code (CTFE_Echec unless the
// provider says more); nothing is raised to the client.
class TOrdreTelechargementFichierExterne : public TRequeteReseau {
    ORV_CLASSE(TOrdreTelechargementFichierExterne, TRequeteReseau)
public:
    using TRequeteReseau::TRequeteReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    uint32_t NumeroBase = 0;
    uint32_t IdentFichier = 0;
    QString NomFichier;
    int64_t Position = 0;
    int64_t Taille = 0;
    QByteArray Morceau;
    uint32_t Code = CTFE_Echec;
};

// Request: base number (i32), mode (u32). Answer: the base stream: the base's path, then
// the base file image as a sized stream (mode 1 without the base's identifier).
// An inaccessible base raises (the order's error); a write that fails answers what was
// written before it.
class TOrdreGetStreamBase : public TRequeteReseau {
    ORV_CLASSE(TOrdreGetStreamBase, TRequeteReseau)
public:
    using TRequeteReseau::TRequeteReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    int32_t NumeroBase = 0;
    uint32_t Mode = 0;
    QByteArray Flux;
};

// Request: base number (i32). Answer: the verification's text (string, empty when the
// base is sound). An inaccessible base raises (the order's error); a verification that
// fails answers the text known so far.
class TOrdreVerifierBase : public TRequeteReseau {
    ORV_CLASSE(TOrdreVerifierBase, TRequeteReseau)
public:
    using TRequeteReseau::TRequeteReseau;
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    int32_t NumeroBase = 0;
    QString Texte;
};

// The served base when ANumero names it and it is loaded; raises "La base %d n'est pas
// accessible" otherwise.
TNetBase* NetBaseAccessibleClient(int64_t ANumero);
// Declares the three orders so that the server reads and executes them.
void DeclarerOrdresNetBase();

}  // namespace orv
