// Network order objects: what one end builds, serialises into a carrier order and the
// other end reads back into an object of the same class and executes, usually sending
// the same object back with its result.
//
// An order's content is declared, not coded: each indexed published property of its
// class is one typed parameter (TSerializable), and its request and answer forms follow
// from that list:
//   request: the class's meta-information name, AvecReponse (1 byte), then parameters
//            1, 2... each in complete form;
//   answer:  the class's meta-information name, then parameter 0 (ResultatTraiter),
//            its value an object ("NIL" for no result).
// Behaviours (synchronous, asynchronous, local) say how an order is executed; they are
// used through their one process-wide instance and hold no state.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/types/ProprietesPubliees.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/ValeursTypees.h"
#include "network/tcp/CommunicationIp.h"

namespace orv {

struct TContexteAppel;
// The call pipeline of a data server's end (network/invocation/InvocationServices.h).
struct IPipelineAppels;

// What the end that runs a received order hands it: who the order runs for, set by a data
// server's end from the client's login, and that end's call pipeline. Nil at a client end and
// for an order run by hand.
struct TExecutionOrdre {
    const TContexteAppel* Contexte = nullptr;  // not owned
    IPipelineAppels* Pipeline = nullptr;       // not owned
    // Contexte; EContexteAppelAbsent, journaled, for an order run for nobody.
    const TContexteAppel& ContexteRequis() const;
};

ORV_RESOURCESTRING(OrdreReseau_RS_ComportementNonImplemente,
                   u"Le comportement client serveur %s n'est pas implémenté par la classe");
ORV_RESOURCESTRING(OrdreReseau_RS_PasUnOrdreReseau, u"L'objet de classe %s n'est pas un TOrdreReseau");
ORV_RESOURCESTRING(OrdreReseau_RS_MecanismeObsolete,
                   u"Le mécanisme de traitement des ordres réseau de la classe %s est obsolète");

class TOrdreReseau;
class TComportementCS;
using TypeClasseComportement = const TComportementCS*;

// ---------------------------------------------------------------------------
// Serialisable objects whose content is their parameters

class TSerializable : public TObjetSerialisable, public virtual ITracable {
    ORV_CLASSE(TSerializable, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, ITracable)
public:
    explicit TSerializable(bool ALibererAZero = false) : TObjetSerialisable(ALibererAZero) {}
    ~TSerializable() override;

    // The class's meta-information, with the recipe of its parameters on first use.
    // Raises "Les méta-informations de nom ... sont incomplètes ou manquantes." with the
    // type name of a published property no parameter class serves (an empty entry of
    // the list included); the recipe is then not kept, so every later use raises too.
    static Ref<IMetaInfoClasse> DeclarerMetaInfoClasse(const TClasseSerialisable& AClasse);
    // Makes sure the parameter classes an order may publish are declared.
    static void DeclarerTypesParametres();
    // The recipe: one (property name, parameter instantiator) per published property.
    static void DeclarerParametres(const TClasse& AClasse, IInstanciateurParametres& AInstanciateur);
    Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

    // Parameter i belongs to the published property of index i. Built on first use from
    // the object's class (a constructor cannot see the class being built), under the
    // meta-information lock; raises as DeclarerMetaInfoClasse.
    const ICustomParametres& Parametres();
    int32_t NombreParametres() { return int32_t(Parametres().size()); }
    TCustomParametre* Parametre(int32_t AIndex);  // EListError outside the list

    // Every parameter, index 0 first, through the format; no count is written: both
    // ends know the class.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    // Typed accessors of the published properties; a parameter of another class raises
    // EInvalidCast.
    uint32_t GetParametreCardinal(int32_t AIndex);
    void SetParametreCardinal(int32_t AIndex, uint32_t AValeur);
    bool GetParametreBooleen(int32_t AIndex);
    void SetParametreBooleen(int32_t AIndex, bool AValeur);
    QString GetParametreString(int32_t AIndex);
    void SetParametreString(int32_t AIndex, const QString& AValeur);
    Ref<IInterface> GetParametreInterface(int32_t AIndex);
    void SetParametreInterface(int32_t AIndex, const Ref<IInterface>& AValeur);
    // Any typed parameter class P (TParametreDuree, TParametreObject...).
    template <class P>
    typename P::TypeValeur GetParametre(int32_t AIndex) {
        return ParametreDe<P>(AIndex).GetValeur();
    }
    template <class P>
    void SetParametre(int32_t AIndex, const typename P::TypeValeur& AValeur) {
        ParametreDe<P>(AIndex).SetValeur(AValeur);
    }

    // Tracing: a paragraph "classe" named after the class with the parameters' traces.
    bool GetTraceActive() override;
    void SetTraceActive(bool AValeur) override;
    QString TracerAttributs(TCustomTraceur* ATraceur) override;
    QString TracerValeur(bool AComplet, TCustomTraceur* ATraceur) override;
    QString Tracer(bool AComplet, TCustomTraceur* ATraceur) override;
    QString TracerParDefaut() override;
    QString EnChaine() { return TracerParDefaut(); }

protected:
    template <class P>
    P& ParametreDe(int32_t AIndex) {
        auto* p = dynamic_cast<P*>(Parametre(AIndex));
        if (!p) throw EInvalidCast(SysConst_SInvalidCast);
        return *p;
    }

private:
    ICustomParametres FParametres;
    bool FParametresCrees = false;
    std::unique_ptr<TCustomTracable> FTrace;  // made on first use
};

// ---------------------------------------------------------------------------
// Request and answer forms

struct IFSModeRequete : virtual IInterface {
    ORV_INTERFACE_ID("{5D0E8B47-21C3-4A9F-8E62-B7F4C1D3A058}");
    virtual void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) = 0;
    virtual void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) = 0;
};

struct IFSModeReponse : virtual IInterface {
    ORV_INTERFACE_ID("{A3C91F06-7E4B-4D28-95B1-2F6E0D8C7B34}");
    virtual void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) = 0;
    virtual void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) = 0;
};

// The request form of an object offering it; any other object in its complete form,
// still with this format, so that objects nested in a request are in request form too.
class TFSModeRequete : public TFSComplet {
public:
    static TypeClasseFormatSerialisation Format();
    void Serialiser(IInterface* AObjet, IFormatter* AFormatter) const override;
    void Deserialiser(IInterface* AObjet, IFormatter* AFormatter) const override;
};

class TFSModeReponse : public TFSComplet {
public:
    static TypeClasseFormatSerialisation Format();
    void Serialiser(IInterface* AObjet, IFormatter* AFormatter) const override;
    void Deserialiser(IInterface* AObjet, IFormatter* AFormatter) const override;
};

// ---------------------------------------------------------------------------
// Behaviours and what they ask of an interlocutor

struct IComportementLocal : virtual IInterface {
    ORV_INTERFACE_ID("{E6B20D94-3F71-4C85-A0D9-81C54E2B7F13}");
    // Runs the order here and gives its result (nil for none).
    virtual Ref<IResultat> TraiterLocalement() = 0;
};

// Sends the order and waits for its answer (synchronous) or not (asynchronous); the
// result is the answer's, or a refusal of the send, or nil. The two operations are
// named apart so that one interlocutor class can offer both.
struct IComportementSynchrone : virtual IInterface {
    ORV_INTERFACE_ID("{0AE82C36-8AF5-41E1-84AA-1FBB65383F4D}");
    virtual void EnvoyerOrdreSynchrone(TOrdreReseau* AOrdre, uint32_t ASelecteur,
                                       Ref<IResultat>& AResultat) = 0;
};
struct IComportementAsynchrone : virtual IInterface {
    ORV_INTERFACE_ID("{1D9F4BD9-D2A7-47D6-AA38-51750D1E6469}");
    virtual void EnvoyerOrdreAsynchrone(TOrdreReseau* AOrdre, uint32_t ASelecteur,
                                        Ref<IResultat>& AResultat) = 0;
};

// What orders ask of the interlocutor registered as IInterlocuteur: the behaviour and the
// proxy list it was given at its creation.
struct IInterlocuteurOrdres : virtual IInterface {
    ORV_INTERFACE_ID("{8F4D2A61-B95C-4E07-93A2-C61E7D05F8B9}");
    virtual TypeClasseComportement GetComportementDefaut() = 0;            // nullptr for none
    virtual TListeProxiesServicesInvocables* GetListeProxiesDefaut() = 0;  // not owned; nullptr for none
};

class TComportementCS {
public:
    virtual ~TComportementCS() = default;
    virtual QString NomClasse() const = 0;
    // Never raises for a missing capability: the refusal is the result.
    virtual Ref<IResultat> ExecuterOrdre(TObjetInterfacable* AOrdre, IInterlocuteur* AInterlocuteur,
                                         uint32_t ASelecteur) const = 0;
};

class TComportementSynchrone : public TComportementCS {
public:
    static TypeClasseComportement Classe();
    QString NomClasse() const override { return QStringLiteral("TComportementSynchrone"); }
    Ref<IResultat> ExecuterOrdre(TObjetInterfacable* AOrdre, IInterlocuteur* AInterlocuteur,
                                 uint32_t ASelecteur) const override;
};

class TComportementAsynchrone : public TComportementCS {
public:
    static TypeClasseComportement Classe();
    QString NomClasse() const override { return QStringLiteral("TComportementAsynchrone"); }
    Ref<IResultat> ExecuterOrdre(TObjetInterfacable* AOrdre, IInterlocuteur* AInterlocuteur,
                                 uint32_t ASelecteur) const override;
};

class TComportementLocal : public TComportementCS {
public:
    static TypeClasseComportement Classe();
    QString NomClasse() const override { return QStringLiteral("TComportementLocal"); }
    Ref<IResultat> ExecuterOrdre(TObjetInterfacable* AOrdre, IInterlocuteur* AInterlocuteur,
                                 uint32_t ASelecteur) const override;
};

// ---------------------------------------------------------------------------
// Orders

class TOrdreReseau : public TSerializable,
                     public virtual IComportementLocal,
                     public virtual IFSModeRequete,
                     public virtual IFSModeReponse {
    ORV_CLASSE(TOrdreReseau, TSerializable)
    ORV_INTERFACES(TSerializable, IComportementLocal, IFSModeRequete, IFSModeReponse)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(ResultatTraiter, Ref<IResultat>, 0))
public:
    // Owned by its creator. The reader of the wire makes orders with the first form.
    explicit TOrdreReseau(bool ALibererAZero = false) : TSerializable(ALibererAZero) {}
    explicit TOrdreReseau(IInterlocuteur* AInterlocuteur, bool ALibererAZero = false)
        : TSerializable(ALibererAZero), FInterlocuteur(AInterlocuteur) {}

    // The order's work at the receiving end: a result or nil.
    virtual Ref<IResultat> Traiter() = 0;
    // The same, handed what the end runs it with; an order that needs its caller or the
    // pipeline overrides this one. Traiter here.
    virtual Ref<IResultat> TraiterPour(const TExecutionOrdre&) { return Traiter(); }
    // Which parameters each form carries: every one but 0 in a request, 0 alone in an
    // answer. Either may change the format a parameter is written with.
    virtual bool ParametreDansRequete(int32_t AIndex, TypeClasseFormatSerialisation& AFormat);
    virtual bool ParametreDansReponse(int32_t AIndex, TypeClasseFormatSerialisation& AFormat);
    // AvecReponse then the request's parameters. A subclass carrying more calls these
    // first and appends its own values.
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    virtual void AvantTraiter() {}
    virtual void ApresTraiter() {}
    // AvantTraiter, Traiter (its result kept in ResultatTraiter), ApresTraiter.
    Ref<IResultat> TraiterLocalement() override;
    // The same with TraiterPour(AExecution), as a receiving end runs an order.
    Ref<IResultat> TraiterLocalement(const TExecutionOrdre& AExecution);

    // Executes with the given behaviour, else the interlocutor's default one; with none,
    // nil and nothing done. AvecReponse holds AttendReponse, or True for the synchronous
    // behaviour, during the call and gets its former value back however the call ends.
    // The selector goes unchanged to the interlocutor's send.
    virtual Ref<IResultat> Executer(TypeClasseComportement AComportement, uint32_t ASelecteur);
    // Run at the sender on the answer of an order sent asynchronously; nil here.
    virtual Ref<IResultat> TraiterReponse() { return {}; }
    // The order as an object in request form (EcrireRequeteOrdre's bytes) when it keeps
    // them written, so that a composite carrying it copies them; nullptr otherwise.
    virtual const QByteArray* RequeteEcrite() const { return nullptr; }
    TypeClasseComportement GetComportement(TypeClasseComportement AComportement) const;

    Ref<IResultat> GetResultatTraiter();
    void SetResultatTraiter(const Ref<IResultat>& AResultat);

    IInterlocuteur* Interlocuteur() const { return FInterlocuteur.get(); }
    void SetInterlocuteur(IInterlocuteur* AInterlocuteur) {
        FInterlocuteur = Ref<IInterlocuteur>(AInterlocuteur);
    }
    uint32_t IdentConnexion = 0;  // the connection the order came on, set by the receiving end
    bool AttendReponse = true;    // whether the order always asks for an answer
    bool AvecReponse = false;     // the first value of a request: must the receiver answer

private:
    Ref<IInterlocuteur> FInterlocuteur;
};

// A command asks for an answer only when it is sent synchronously.
class TCommandeReseau : public TOrdreReseau {
    ORV_CLASSE(TCommandeReseau, TOrdreReseau)
public:
    explicit TCommandeReseau(bool ALibererAZero = false) : TOrdreReseau(ALibererAZero) {
        AttendReponse = false;
    }
    explicit TCommandeReseau(IInterlocuteur* AInterlocuteur, bool ALibererAZero = false)
        : TOrdreReseau(AInterlocuteur, ALibererAZero) {
        AttendReponse = false;
    }
};

// Marks the commands that notify a modification.
class TNotificationReseau : public TCommandeReseau {
    ORV_CLASSE(TNotificationReseau, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
};

// Sub-orders executed locally in order; the request carries them, the answer nothing.
class TCommandeReseauComposee : public TCommandeReseau {
    ORV_CLASSE(TCommandeReseauComposee, TCommandeReseau)
public:
    explicit TCommandeReseauComposee(bool ALibererAZero) : TCommandeReseau(ALibererAZero) {}
    explicit TCommandeReseauComposee(IInterlocuteur* AInterlocuteur = nullptr, bool AAttendReponse = false)
        : TCommandeReseau(AInterlocuteur) {
        AttendReponse = AAttendReponse;
    }
    ~TCommandeReseauComposee() override;

    // The composite owns the sub-order from now on.
    void Ajouter(TOrdreReseau* ACommande);
    int32_t NombreSousOrdres() const { return int32_t(FSousOrdres.size()); }
    TOrdreReseau* SousOrdre(int32_t AIndex) const { return FSousOrdres[size_t(AIndex)].get(); }

    // Each sub-order's non-nil result is gathered under one error without message; nil
    // when none gave one.
    Ref<IResultat> Traiter() override;
    // The inherited request, the count (32-bit), then each sub-order as an object (the
    // bytes a sub-order keeps written, when the formatter is the plain UTF-8 one). A
    // count that the rest of the stream cannot hold, an object that is not an order, or
    // composites nested more than 64 deep fail the read, which then keeps no sub-order.
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter*, TypeClasseFormatSerialisation) override {}
    void LireReponse(IFormatter*, TypeClasseFormatSerialisation) override {}

private:
    std::vector<Possede<TOrdreReseau>> FSousOrdres;
};

class TNotificationsReseau : public TCommandeReseauComposee {
    ORV_CLASSE(TNotificationsReseau, TCommandeReseauComposee)
public:
    using TCommandeReseauComposee::TCommandeReseauComposee;
};

// ---------------------------------------------------------------------------
// The bytes of an order inside its carrier (UTF-8 binary formatter)

// The order as an object in request or answer form.
QByteArray EcrireRequeteOrdre(TOrdreReseau& AOrdre);
QByteArray EcrireReponseOrdre(TOrdreReseau& AOrdre);
// A new order read from a request's bytes: only classes deriving from TOrdreReseau are
// made. Raises EReadError (or the formatter's errors) on bytes that are not such an
// order; nothing is allocated beyond what the bytes hold.
Possede<TOrdreReseau> LireRequeteOrdre(const uint8_t* ADonnees, uint32_t ATaille);
// Reads an answer into the order that was sent, when the answer names its class (any
// case); false, the order untouched, when it names another class.
bool LireReponseOrdre(const uint8_t* ADonnees, uint32_t ATaille, TOrdreReseau& AOrdre);

// The carriers: a request in CM_ENVOYER_OrdreReseau (with the selector as its Valeur
// and the interlocutor's number), an answer in CM_REPONDRE_OrdreReseau, each headed by
// the order's class name. A receiver reads the carrier's data with LireRequeteOrdre or
// LireReponseOrdre.
void EnvoyerOrdreReseau(TCommunicationIp& ACommunication, const TypeInfosEchange& ADestination,
                        TOrdreReseau& AOrdre, uint32_t ASelecteur, uint32_t AIdentInterlocuteur);
void RepondreOrdreReseau(TCommunicationIp& ACommunication, const TypeInfosEchange& ADestination,
                         TOrdreReseau& AOrdre);

}  // namespace orv
