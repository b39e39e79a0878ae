// Service-invocation proxies: every call a client makes on a service of the server,
// and every call the server answers, passes through them.
//
// A service is an interface identified by its GUID. Each base holds a
// TListeProxiesServicesInvocables with one proxy per service interface. On the calling
// side a proxy turns a method call into request bytes for its invoker; on the
// executing side the list finds the proxy by GUID and lets it run the request against
// the service's implementation, producing answer bytes.
//
// The generic proxy runs methods through the typed executers that the interface's
// descriptor (ORV_INTERFACE in TypeDesc.h) builds from member-function pointers; the
// parameter descriptions it carries are what the server sends its clients about its
// services.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/Resultat.h"

namespace orv {

ORV_RESOURCESTRING(Proxies_RS_ServiceNonRecense, u"Service non recensé %s");
ORV_RESOURCESTRING(Proxies_RS_IndiceMethodeInvalide, u"L'indice de méthode %d est invalide");
ORV_RESOURCESTRING(Proxies_RS_ServiceSansImplementation, u"Le service %s n'a pas d'implémentation ici");
ORV_RESOURCESTRING(Proxies_RS_NomCompletEnDouble, u"Doublons non autorisés : %s");

struct IGestionDonneesAnnexes;
class TInfoParametreServiceInvocable;
class TGestionnaireConteneurs;
class TInfosParametresParNomComplet;

// The three methods of IInterface come first in every interface's slots.
inline constexpr int32_t cNombreMethodesIInterface = 3;

// Carries invocations to the peer.
struct IInvocateurService : virtual IInterface {
    ORV_INTERFACE_ID("{CE9E0713-0EB7-4B55-BEE5-1635DC1EADD8}");
    // Sends one invocation and gives the answer bytes in `reponse`; `drapeaux` are
    // or-ed with the invoker's own into the selector of the send.
    virtual void Invoquer(const TGUID& service, int32_t indiceMethode, const QByteArray& requete,
                          int32_t drapeaux, QByteArray& reponse) = 0;
    virtual uint32_t GetTypeDeClient() = 0;  // the client kind it serves
    virtual int32_t GetDrapeaux() = 0;
    virtual void SetDrapeaux(int32_t drapeaux) = 0;
    // The formatter context of the parameters (the interlocutor's).
    virtual Ref<IInterface> GetContexte() = 0;
    virtual Ref<IInterface> GetInterlocuteur() = 0;
    virtual Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
    virtual void SetGestionDonneesAnnexes(const Ref<IGestionDonneesAnnexes>& gestion) = 0;
    // Former names.
    int32_t GetOption() { return GetDrapeaux(); }
    void SetOption(int32_t option) { SetDrapeaux(option); }
};

// The bracket around each execution, from the annex bytes of the invocation order.
struct IGestionDonneesAnnexes : virtual IInterface {
    ORV_INTERFACE_ID("{92CBCDB6-8F4A-44B7-BB23-2BEBB36FE65E}");
    // Calling side: the bytes attached to every invocation order.
    virtual QByteArray DonneesAnnexes() = 0;
    // Executing side: opens the bracket, giving the context to close it with.
    virtual void DebuterInvocation(const QByteArray& donneesAnnexes, Ref<IInterface>& contexte) = 0;
    virtual void TerminerInvocation(IInterface* contexte, bool succes) = 0;
};

// Writes a readable description of services, methods and parameters as named blocks.
struct IFSTraceInfoInvocation : virtual IInterface {
    ORV_INTERFACE_ID("{D4A6F564-CD4E-408B-98B6-96CCB6025934}");
    virtual void TracerInfoInvocation(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
};

// One named block of a trace: its name, then what `contenu` writes.
void BlocTrace(IFormatter* formatter, const QString& nom, const std::function<void()>& contenu);

// The trace format: objects that trace themselves are described, others are
// serialised whole; reading in this format does nothing.
class TFSTraceInfoInvocation : public TFSComplet {
public:
    static TypeClasseFormatSerialisation Format();
    void Serialiser(IInterface* objet, IFormatter* formatter) const override;
    void Deserialiser(IInterface*, IFormatter*) const override {}
};

struct IProxyServiceInvocable : virtual IInterface {
    ORV_INTERFACE_ID("{B670E164-117C-42AD-A167-7BED7ED77EDA}");
    virtual TGUID GetIdentifiantService() = 0;
    virtual void SetIdentifiantService(const TGUID& service) = 0;
    // The local implementation; nil when the proxy only forwards to a peer.
    virtual Ref<IInterface> GetService() = 0;
    virtual void SetService(const Ref<IInterface>& service) = 0;
    virtual uint32_t GetTypeDeClient() = 0;  // mask of the client kinds it is offered to
    virtual void SetTypeDeClient(uint32_t masque) = 0;
    virtual Ref<IInvocateurService> GetInvocateur() = 0;
    virtual void SetInvocateur(const Ref<IInvocateurService>& invocateur) = 0;
    // Executes one invocation on this side for the call `appel` (the method runs in its
    // frame, TCadreAppel); `contexteFormat` is the formatter's (the interlocutor's).
    // `reponse` is left alone when it raises.
    virtual void Invoquer(int32_t indiceMethode, IInterface* contexteFormat, const QByteArray& requete,
                          QByteArray& reponse, TPoigneeAppel appel) = 0;
};

using TypeTableauProxies = std::vector<Ref<IProxyServiceInvocable>>;

// ---------------------------------------------------------------------------
// Parameter descriptions

// Holds one value of a parameter while it is copied, written or read. Each serialiser
// kind provides the storage in its own subclass.
class TConteneurParametre {
public:
    explicit TConteneurParametre(QString nom, void* adresseValeur = nullptr)
        : FNom(std::move(nom)), FAdresseValeur(adresseValeur) {}
    virtual ~TConteneurParametre() = default;
    const QString& Nom() const { return FNom; }
    void* AdresseValeur() const { return FAdresseValeur; }

protected:
    QString FNom;
    void* FAdresseValeur;
};

// The contract of a parameter serialiser (the kinds live with the serialisation from
// type information). Every serialiser is also a serialisable object and traces itself.
struct ISerialisateurParametre : virtual IInterface {
    ORV_INTERFACE_ID("{BAC53061-D6D5-4963-857D-48129418906F}");
    // A record's field or an array's elements; nullptr for simple kinds.
    virtual TInfoParametreServiceInvocable* SousParametre(const QString& nom) = 0;
    virtual void EnregistrerSousParametres(TInfosParametresParNomComplet& dictionnaire) = 0;
    // Once every description of a method is registered: finds sibling parameters.
    virtual void ResoudreReferences(TInfosParametresParNomComplet& dictionnaire) = 0;
    virtual TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& gestionnaire,
                                                const QString& nom) = 0;
    virtual void LibererConteneur(TConteneurParametre* conteneur, bool proprietaire) = 0;
    virtual void AvantAppel(void* frame, int32_t tailleFrame, TConteneurParametre* conteneur) = 0;
    virtual void ApresAppel(void* frame, int32_t tailleFrame, TConteneurParametre* conteneur) = 0;
    virtual void Copier(const void* source, void* destination, bool proprietaire) = 0;
    virtual void Finaliser(void* adresse, bool proprietaire) = 0;
    // `enPlace`: the content of an existing object instead of a new one.
    virtual void Ecrire(TConteneurParametre* conteneur, IFormatter* formatter, bool enPlace) = 0;
    virtual void Lire(TConteneurParametre* conteneur, IFormatter* formatter, bool enPlace) = 0;
    virtual int32_t Taille() = 0;  // bytes in a call frame or a record
};

// Bits of a parameter's mode.
inline constexpr uint8_t cModeEntree = 1;      // travels with the request
inline constexpr uint8_t cModeSortie = 2;      // comes back with the answer
inline constexpr uint8_t cModeParAdresse = 4;  // the frame holds its address

// One parameter (or record field, or array elements) of a service method.
class TInfoParametreServiceInvocable : public TObjetInterfacable,
                                       public virtual IFSTraceInfoInvocation,
                                       public virtual IFSComplet {
    ORV_INTERFACES(TObjetInterfacable, IFSTraceInfoInvocation, IFSComplet)
public:
    TInfoParametreServiceInvocable() : TObjetInterfacable(false) {}

    QString Nom;           // "Result" for a function result
    QString NomComplet;    // dotted: "Param.Champ", "Tableau.Elements.Champ"
    int32_t Decalage = 0;  // in the call frame (0 for a result in a register), or the record
    uint8_t Mode = 0;      // cModeEntree | cModeSortie | cModeParAdresse
    Ref<ISerialisateurParametre> Serialisateur;

    void SetSerialisateur(Ref<ISerialisateurParametre> s) { Serialisateur = std::move(s); }
    // The value's address in a frame: frame + Decalage, or the address stored there.
    void* AdresseValeur(void* frame) const;
    void EcrireAdresse(void* frame, void* adresse) const;
    bool EstEnPlace() const { return Mode == 3; }
    int32_t Taille() const { return Serialisateur ? Serialisateur->Taille() : 0; }
    int32_t TailleAlignee() const { return (Taille() + 3) / 4 * 4; }
    TInfoParametreServiceInvocable* SousParametre(const QString& nom) const {
        return Serialisateur ? Serialisateur->SousParametre(nom) : nullptr;
    }
    // Adds itself under NomComplet (a name already there raises), then its sub-parameters.
    void Enregistrer(TInfosParametresParNomComplet& dictionnaire);

    // Nom, NomComplet, Decalage (32-bit), Mode (byte), then the serialiser as an object.
    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void TracerInfoInvocation(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
};

// The descriptions of one method, in declaration order (the result first).
class TListeInfoParametresServiceInvocable : public TObjetInterfacable,
                                             public virtual IFSTraceInfoInvocation,
                                             public virtual IFSComplet {
    ORV_INTERFACES(TObjetInterfacable, IFSTraceInfoInvocation, IFSComplet)
public:
    TListeInfoParametresServiceInvocable() : TObjetInterfacable(false) {}

    int32_t NombreParametres() const { return int32_t(FParametres.size()); }
    // Frees the descriptions past the new end, adds blank ones up to it.
    void SetNombreParametres(int32_t nombre);
    TInfoParametreServiceInvocable* GetIemeParametre(int32_t indice) const {
        return FParametres.at(size_t(indice)).get();
    }
    // A plain name (any case) or a dotted one (then through the sub-parameters); nullptr
    // when nothing matches.
    TInfoParametreServiceInvocable* GetParametre(const QString& nom) const;
    void Enregistrer(TInfosParametresParNomComplet& dictionnaire);

    // The count (32-bit), then each description.
    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void TracerInfoInvocation(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

private:
    std::vector<Possede<TInfoParametreServiceInvocable>> FParametres;
};

// Descriptions of one method by full name; does not own them.
class TInfosParametresParNomComplet {
public:
    // Raises EListError when the full name is already there.
    void EnregistrerParametre(TInfoParametreServiceInvocable* parametre);
    TInfoParametreServiceInvocable* Trouver(const QString& nomComplet) const {
        return FParNom.value(nomComplet);
    }
    int32_t Nombre() const { return int32_t(FParNom.size()); }
    QList<TInfoParametreServiceInvocable*> Parametres() const { return FParNom.values(); }

private:
    QHash<QString, TInfoParametreServiceInvocable*> FParNom;
};

// One container per description for one invocation; owns them.
class TGestionnaireConteneurs {
public:
    TConteneurParametre* GetOrCreate(TInfoParametreServiceInvocable* info);
    // nullptr when none was made for that description.
    TConteneurParametre* Trouver(TInfoParametreServiceInvocable* info) const {
        return FConteneurs.value(info).get();
    }

private:
    QHash<TInfoParametreServiceInvocable*, std::shared_ptr<TConteneurParametre>> FConteneurs;
};

// ---------------------------------------------------------------------------
// Proxies

class TProxyServiceInvocable : public TObjetSerialisable,
                               public virtual IProxyServiceInvocable,
                               public virtual IFSTraceInfoInvocation {
    ORV_CLASSE(TProxyServiceInvocable, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, IProxyServiceInvocable, IFSTraceInfoInvocation)
public:
    // Every client kind; self-freeing.
    explicit TProxyServiceInvocable(bool libererAZero = true) : TObjetSerialisable(libererAZero) {}

    TGUID GetIdentifiantService() override { return FIdentifiantService; }
    void SetIdentifiantService(const TGUID& service) override { FIdentifiantService = service; }
    Ref<IInterface> GetService() override { return FService; }
    void SetService(const Ref<IInterface>& service) override { FService = service; }
    uint32_t GetTypeDeClient() override { return FTypeDeClient; }
    void SetTypeDeClient(uint32_t masque) override { FTypeDeClient = masque; }
    Ref<IInvocateurService> GetInvocateur() override { return FInvocateur; }
    void SetInvocateur(const Ref<IInvocateurService>& invocateur) override { FInvocateur = invocateur; }

    // The service GUID alone.
    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void TracerInfoInvocation(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&, TPoigneeAppel) override = 0;

    // Calling side: hands the invocation to the invoker with this proxy's service GUID.
    void InvoquerDistant(int32_t indiceMethode, const QByteArray& requete, int32_t drapeaux,
                         QByteArray& reponse);

protected:
    TGUID FIdentifiantService;
    Ref<IInterface> FService;
    uint32_t FTypeDeClient = 0xFFFFFFFFu;
    Ref<IInvocateurService> FInvocateur;
};

// Description of one method of a service, with the numbers of its argument frame in the
// 32-bit layout: the peer lays its calls out from them, so they are part of the
// protocol. A frame holds 8 bytes of call bookkeeping, then TaillePile bytes of
// arguments; positions count from the frame's start.
class TInfoMethodeServiceInvocable : public TObjetInterfacable,
                                     public virtual IFSTraceInfoInvocation,
                                     public virtual IFSComplet {
    ORV_INTERFACES(TObjetInterfacable, IFSTraceInfoInvocation, IFSComplet)
public:
    TInfoMethodeServiceInvocable() : TObjetInterfacable(false) {}

    QString Nom;
    uint16_t TaillePile = 0;   // bytes of arguments after the bookkeeping
    uint8_t AvecResultat = 0;  // 1: the result register goes into parameter 0
    int32_t Drapeaux = 0;      // or-ed into the selector of each invocation
    int32_t DecalageSelf = 0;  // position of the interface reference; not serialised
    TListeInfoParametresServiceInvocable Parametres;
    const TMethodeDesc* Desc = nullptr;  // executable here; nullptr when received from a peer
    // Former names.
    uint16_t& TailleFrame = TaillePile;
    uint8_t& ResultatRegistre = AvecResultat;
    int32_t& Option = Drapeaux;

    // Name, TaillePile (16-bit), AvecResultat (byte), Drapeaux (32-bit), parameters.
    // After reading, the descriptions are registered and their references resolved.
    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void TracerInfoInvocation(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

    // Builds the description of `m` by its calling convention: parameter 0 is the
    // stdcall result ("Result") or the safecall "HResult", whose result then comes
    // last; the interface reference follows the hidden result; modes and positions as
    // the declaration flags and sizes give them; serialisers from the installed
    // factory. The classes of object parameters are declared for reading.
    void Decrire(const TMethodeDesc& m);
    // The three methods of IInterface: "QueryInterface" (12), "_AddRef" and "_Release" (4).
    void DecrireMethodeIInterface(int32_t indice);
};

// The forms of one call of a method as its descriptions give them, on the calling side
// as on the executing one, so that every value takes exactly the bytes of its serialiser
// in the table the peer lays its calls out from:
// - a parameter whose serialiser is not of a kind that type information makes (a
//   service declared it, such as an article number) travels in that serialiser's form,
//   its value moved as the serialiser's native bytes;
// - a parameter whose type-driven bytes are not its serialiser's (a Boolean or an
//   enumeration, at any depth of a record or an array; a short string; a week set)
//   travels by its serialiser, its value moved through the serialiser's transfer plan;
//   when read, the enumerations it holds are checked against their bounds
//   (ERangeError), as the type-driven reading does, and a Boolean byte above 1 is true;
// - an open array of such elements goes element by element.
// Every other parameter goes by its type: its bytes are the same. Descriptions are
// matched by name, so that descriptions read from a peer serve too.
class TFormesDeclareesAppel final : public TFormesDeclarees {
public:
    // Binds the descriptions of `methode` to the parameters of `desc`; false when every
    // parameter goes by its type (the call then needs no binding).
    bool Preparer(const TMethodeDesc& desc, TInfoMethodeServiceInvocable& methode);
    bool Declaree(int32_t indice) const override;
    // Raises EInvalidOperation when a declared form does not hold a value of the type.
    void Lier(int32_t indice, const TypeDesc* type, void* valeur) override;
    void Lire(int32_t indice, IFormatter& f) override;
    void Ecrire(int32_t indice, IFormatter& f) override;
    void LireElement(int32_t indice, IFormatter& f, const TypeDesc* type, void* element) override;
    void EcrireElement(int32_t indice, IFormatter& f, const TypeDesc* type, const void* element) override;

private:
    struct TLien {
        enum TForme : uint8_t {
            ParType,           // the type's own bytes
            Declaree,          // a service's form, moved as its native bytes
            ParSerialisateur,  // the serialiser from the type, through its transfer plan
            ParElements        // an open array, each element by the elements' serialiser
        };
        TInfoParametreServiceInvocable* Info = nullptr;  // nullptr: not described
        TForme Forme = ParType;
        TInfoParametreServiceInvocable* InfoElements = nullptr;  // ParElements
        bool ElementsDeclares = false;  // ParElements: the elements' form is a service's
        const TypeDesc* Type = nullptr;
        void* Valeur = nullptr;  // the call's value, once bound
    };
    TLien& Lien(int32_t indice) { return FLiens[size_t(indice + 1)]; }
    const TLien& Lien(int32_t indice) const { return FLiens[size_t(indice + 1)]; }
    std::vector<TLien> FLiens;  // the result, then the parameters in declaration order
    TGestionnaireConteneurs FConteneurs;
};

// Makes a parameter's serialiser from its type, in place of the serialiser from type
// information (SerialisateurParametreAuto) that descriptions get by default; nullptr
// restores the default.
using TFabriqueSerialisateurParametre = Ref<ISerialisateurParametre> (*)(const TypeDesc* type);
void DefinirFabriqueSerialisateurParametre(TFabriqueSerialisateurParametre fabrique);

// The generic proxy of one service interface, built from its descriptor.
class TProxyGeneriqueServiceInvocable : public TProxyServiceInvocable {
    ORV_CLASSE(TProxyGeneriqueServiceInvocable, TProxyServiceInvocable)
public:
    explicit TProxyGeneriqueServiceInvocable(bool libererAZero = true)
        : TProxyServiceInvocable(libererAZero) {}
    explicit TProxyGeneriqueServiceInvocable(const TInterfaceDesc& desc, bool libererAZero = true);

    const QString& NomService() const { return FNomService; }
    int32_t NombreMethodes() const { return int32_t(FMethodes.size()); }  // with the three of IInterface
    TInfoMethodeServiceInvocable* Methode(int32_t indice) const { return FMethodes.at(size_t(indice)).get(); }
    // Any case; -1 when absent.
    int32_t IndiceMethode(const QString& nom) const;

    // Executing side. An index outside the service's own methods (the first slots are
    // reference counting) is refused with an error result "L'indice de méthode %d est
    // invalide" before anything is read, as is a method this side cannot run.
    void Invoquer(int32_t indiceMethode, IInterface* contexteFormat, const QByteArray& requete,
                  QByteArray& reponse, TPoigneeAppel appel) override;

    // The service GUID, the interface name, then the method descriptions.
    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void TracerInfoInvocation(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

private:
    void AjouterMethode(const TMethodeDesc& desc);
    QString FNomService;
    std::vector<Possede<TInfoMethodeServiceInvocable>> FMethodes;
};

// The automatic proxy: its table is built from an interface's descriptor on the side
// that implements it, and read from the wire on the side that calls it. Its class name
// travels with it, so that a peer reads it back as the same class.
class TProxyAutoServiceInvocable : public TProxyGeneriqueServiceInvocable {
    ORV_CLASSE(TProxyAutoServiceInvocable, TProxyGeneriqueServiceInvocable)
public:
    // Read from the wire: the table comes from the stream.
    explicit TProxyAutoServiceInvocable(bool libererAZero = true)
        : TProxyGeneriqueServiceInvocable(libererAZero) {}
    explicit TProxyAutoServiceInvocable(const TInterfaceDesc& desc, bool libererAZero = true)
        : TProxyGeneriqueServiceInvocable(desc, libererAZero) {}
};

template <class P, class I>
Ref<IProxyServiceInvocable> NouveauProxyDe(const Ref<IInterface>& service) {
    auto* p = Creer<P>(DescInterface<I>());
    Ref<IProxyServiceInvocable> r(static_cast<IProxyServiceInvocable*>(p));
    r->SetService(service);
    return r;
}
template <class I>
Ref<IProxyServiceInvocable> NouveauProxyGenerique(const Ref<IInterface>& service = nullptr) {
    return NouveauProxyDe<TProxyGeneriqueServiceInvocable, I>(service);
}
template <class I>
Ref<IProxyServiceInvocable> NouveauProxyAuto(const Ref<IInterface>& service = nullptr) {
    return NouveauProxyDe<TProxyAutoServiceInvocable, I>(service);
}

// ---------------------------------------------------------------------------
// The proxies of one base, by service GUID.
class TListeProxiesServicesInvocables {
public:
    TListeProxiesServicesInvocables();  // a new network identifier
    explicit TListeProxiesServicesInvocables(const TGUID& identifiantReseau)
        : FIdentifiantReseau(identifiantReseau) {}
    TListeProxiesServicesInvocables(const TListeProxiesServicesInvocables&) = delete;
    TListeProxiesServicesInvocables& operator=(const TListeProxiesServicesInvocables&) = delete;
    virtual ~TListeProxiesServicesInvocables() = default;  // lists with services of their own derive

    bool ProxyRecense(const TGUID& service) const { return FProxies.contains(service); }
    // Raises "Service non recensé %s" when none is registered.
    Ref<IProxyServiceInvocable> GetProxy(const TGUID& service) const;
    // Registers or replaces; nil removes the entry.
    void SetProxy(const TGUID& service, const Ref<IProxyServiceInvocable>& proxy);
    // The proxy's local implementation, else the proxy itself. Raises as GetProxy.
    Ref<IInterface> GetService(const TGUID& service) const;
    void Vider() { FProxies.clear(); }
    // The proxies offered to at least one of the kinds in `typeDeClient`.
    TypeTableauProxies TableauProxies(uint32_t typeDeClient) const;

    // Executes an invocation received from the network, inside the annex-data bracket
    // when a manager is set; the bracket is closed with failure when the proxy raises,
    // and the exception goes on to the caller with `reponse` unchanged. `appel` is the call
    // it runs for; empty on a list whose services read no caller (a client's, a stand-in's).
    void InvoquerViaProxy(const TGUID& service, int32_t indiceMethode, IInterface* contexte,
                          const QByteArray& requete, const QByteArray& donneesAnnexes, QByteArray& reponse,
                          TPoigneeAppel appel = {});

    const Ref<IGestionDonneesAnnexes>& GestionDonneesAnnexes() const { return FGestionDonneesAnnexes; }
    void SetGestionDonneesAnnexes(Ref<IGestionDonneesAnnexes> gestion) {
        FGestionDonneesAnnexes = std::move(gestion);
    }
    const TGUID& IdentifiantReseau() const { return FIdentifiantReseau; }

private:
    QHash<TGUID, Ref<IProxyServiceInvocable>> FProxies;
    Ref<IGestionDonneesAnnexes> FGestionDonneesAnnexes;
    TGUID FIdentifiantReseau;
};

// ---------------------------------------------------------------------------
// Calling side, typed: writes the value and var parameters, sends through the proxy's
// invoker, reads back var and out parameters (reverse order) and the result.
namespace detail {
template <class T>
struct TSignatureMethode;
template <class C, class R, class... Args>
struct TSignatureMethode<R (C::*)(Args...)> {
    using Interface = C;
    using Resultat = R;
    using Parametres = std::tuple<Args...>;
};

// The method whose executer this is, and its slot; the interface's descriptor must
// list it (checked).
const TMethodeDesc* MethodeParExecuteur(const TInterfaceDesc& desc, TExecuteurMethode executer,
                                        int32_t& indice);
// This side's description of a method, made once: the table of a call through a proxy
// that carries none.
TInfoMethodeServiceInvocable& DescriptionLocale(const TMethodeDesc& desc);

template <class Params>
struct TCopiesArguments;
template <class... A>
struct TCopiesArguments<std::tuple<A...>> {
    using Type = std::tuple<std::optional<std::remove_cvref_t<A>>...>;
};

template <class T>
inline constexpr bool cFormeDeclarable = !TObjetParametre<T>::value && !TTableauOuvert<T>::value;

// Binds an argument of parameter type T; one given as another type is converted into
// `copie` first, so that the bound value lives through the call.
template <class T, class A>
void LierArgument(TFormesDeclarees& formes, int32_t indice, A& argument, std::optional<T>& copie) {
    if constexpr (cFormeDeclarable<T>) {
        if constexpr (std::is_same_v<std::remove_cvref_t<A>, T>)
            formes.Lier(indice, TypeInfo<T>(), const_cast<T*>(&argument));
        else
            formes.Lier(indice, TypeInfo<T>(), &copie.emplace(argument));
    }
}
template <class T, class A>
void EcrireArgument(IFormatter& f, const A& argument, TFormesDeclarees* formes, int32_t indice) {
    if constexpr (cFormeDeclarable<T>) {
        if (formes && formes->Declaree(indice)) return formes->Ecrire(indice, f);
    } else if constexpr (TTableauOuvert<T>::value) {
        if (formes && formes->Declaree(indice)) {
            using E = typename TTableauOuvert<T>::Element;
            const T elements(argument);
            f.WriteLongInt(int32_t(elements.size()) - 1);  // count minus one, as the frame holds it
            for (const E& e : elements) formes->EcrireElement(indice, f, TypeInfo<E>(), &e);
            return;
        }
    }
    EcrireParametre<T>(f, argument);
}
template <class T>
void LireArgument(IFormatter& f, T& valeur, TFormesDeclarees* formes, int32_t indice) {
    if constexpr (cFormeDeclarable<T>)
        if (formes && formes->Declaree(indice)) return formes->Lire(indice, f);
    LireParametre(f, valeur);
}
}  // namespace detail

template <auto M, class... P>
auto AppelerDistant(TProxyServiceInvocable& proxy, P&&... args) {
    using Sig = detail::TSignatureMethode<decltype(M)>;
    using R = typename Sig::Resultat;
    using Params = typename Sig::Parametres;
    constexpr size_t N = std::tuple_size_v<Params>;
    static_assert(sizeof...(P) == N, "one argument per parameter");
    const TInterfaceDesc& desc = DescInterface<typename Sig::Interface>();
    int32_t indice = -1;
    const TMethodeDesc* md = detail::MethodeParExecuteur(desc, &detail::ExecuterMethode<M>, indice);
    auto arguments = std::forward_as_tuple(std::forward<P>(args)...);
    const Ref<IInvocateurService> invocateur = proxy.GetInvocateur();
    const Ref<IInterface> contexte = invocateur ? invocateur->GetContexte() : nullptr;
    using Resultat = std::conditional_t<std::is_void_v<R>, int, std::remove_cvref_t<R>>;
    [[maybe_unused]] Resultat resultat{};
    int32_t drapeaux = 0;  // the method's own selector bits
    TFormesDeclareesAppel formesAppel;
    TFormesDeclarees* formes = nullptr;
    // The values take the forms of the table the peer sent (or, for a proxy without
    // one, of this side's own description).
    TInfoMethodeServiceInvocable* table = nullptr;
    if (auto* g = dynamic_cast<TProxyGeneriqueServiceInvocable*>(&proxy); g && indice < g->NombreMethodes()) {
        drapeaux = g->Methode(indice)->Drapeaux;
        table = g->Methode(indice);
    }
    if (!table) table = &detail::DescriptionLocale(*md);
    if (formesAppel.Preparer(*md, *table)) formes = &formesAppel;
    typename detail::TCopiesArguments<Params>::Type copies;
    if (formes) {
        [&]<size_t... I>(std::index_sequence<I...>) {
            (detail::LierArgument<std::remove_cvref_t<std::tuple_element_t<I, Params>>>(
                 *formes, int32_t(I), std::get<I>(arguments), std::get<I>(copies)),
             ...);
        }
        (std::make_index_sequence<N>{});
        if constexpr (!std::is_void_v<R> && detail::cFormeDeclarable<Resultat>)
            formes->Lier(TFormesDeclarees::cIndiceResultat, TypeInfo<Resultat>(), &resultat);
    }
    TBinaryFormatter requete(TEncoding::UTF8(), true);
    requete.SetContext(contexte);
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((md->Parametres[I].Mode != TModeParametre::Out
              ? detail::EcrireArgument<std::remove_cvref_t<std::tuple_element_t<I, Params>>>(
                    requete, std::get<I>(arguments), formes, int32_t(I))
              : void()),
         ...);
    }
    (std::make_index_sequence<N>{});
    QByteArray reponse;
    proxy.InvoquerDistant(indice, static_cast<TMemoryStream*>(requete.GetStream())->Donnees(), drapeaux,
                          reponse);
    TMemoryStream flux;
    flux.Charger(reponse);
    TBinaryFormatter lecteur(TEncoding::UTF8(), true, &flux);
    lecteur.SetContext(contexte);
    // The answer in table order (see TExecuteurMethode).
    constexpr int32_t cResultat = TFormesDeclarees::cIndiceResultat;
    if constexpr (!std::is_void_v<R>)
        if (md->Convention == TConventionAppel::Safecall)
            detail::LireArgument(lecteur, resultat, formes, cResultat);
    [&]<size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                constexpr size_t J = N - 1 - I;
                using A = std::tuple_element_t<J, Params>;
                if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) {
                    detail::LireArgument(lecteur, std::get<J>(arguments), formes, int32_t(J));
                    // An argument of another type (a plain number for a typed one) was
                    // bound through its copy, which the declared form read into.
                    if (formes && formes->Declaree(int32_t(J)) && std::get<J>(copies))
                        std::get<J>(arguments) = *std::get<J>(copies);
                }
            }(),
            ...);
    }
    (std::make_index_sequence<N>{});
    if constexpr (!std::is_void_v<R>)
        if (md->Convention == TConventionAppel::Stdcall)
            detail::LireArgument(lecteur, resultat, formes, cResultat);
    if (md->Convention == TConventionAppel::Safecall) {
        int32_t hresult = 0;
        lecteur.ReadLongInt(hresult);
    }
    if constexpr (!std::is_void_v<R>) return resultat;
}

}  // namespace orv
