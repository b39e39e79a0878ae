// Results of operations that can be refused, and the exceptions that carry them.
//
// A result is a serialisable node holding sub-results, so one refusal carries the
// detailed refusals that caused it; errors say they are errors, cancellations that
// they are cancellations. An operation that gives up raises its result (`Lever`) as an
// `EResultat`; the exception is itself serialisable, travels back to the client and
// is raised there again with its class. On this side the result raised is an
// `ERefusService`, told apart from the failures that are no refusal.
//
// Exceptions stay values (thrown by copy, outside reference counting): the serialisable
// ones answer the formatter's interfaces with counting that does nothing, and are
// rebuilt on reading through the exception registry (class name -> factory) rather
// than through meta-information instantiators, which make only counted objects.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/types/Formatter.h"

namespace orv {

// Messages of the reading of a base.
ORV_RESOURCESTRING(ExceptionsNet_RS_LectureImpossibleVersionUlterieure,
                   u"Cette base est illisible car enregistrée avec une version ultérieure !");
ORV_RESOURCESTRING(ExceptionsNet_RS_LectureImpossibleCommandeSurConversion,
                   u"La base n'est pas correctement compactée.\\r\\nVeuillez l'enregistrer à nouveau avec la "
                   u"dernière version de %s pour pouvoir l'ouvrir dans %s.");
ORV_RESOURCESTRING(ExceptionsNet_RS_LectureImpossibleRaisonInconnue,
                   u"Votre installation ne vous permet pas de lire cette base !");

struct IResultat;
using TypeTableauResultats = std::vector<Ref<IResultat>>;

struct IResultat : virtual IInterface {
    ORV_INTERFACE_ID("{AC15BF1D-9D54-4066-8558-52E28EF62EC8}");
    virtual QString GetMessage() = 0;
    virtual bool EstErreur() = 0;
    virtual bool EstAnnulation() = 0;
    virtual int32_t NombreResultats() = 0;
    // Direct sub-results, in the order they were added.
    virtual TypeTableauResultats GetResultats() = 0;
    // The whole tree below this result, depth first, each node before its descendants;
    // the result itself is not in it.
    virtual TypeTableauResultats GetTousLesResultats() = 0;
    // Raises this result: EResultatAnnulation for a cancellation, else ERefusService.
    [[noreturn]] virtual void Lever() = 0;
    // Nil is ignored.
    virtual void AjouterResultat(IResultat* resultat) = 0;
    // Appends this result under `resultat`; nil is ignored.
    virtual void AjouterDansResultat(IResultat* resultat) = 0;
};

struct IErreur : virtual IResultat {
    ORV_INTERFACE_ID("{7EDE7C0D-59E9-48A2-9F86-DB5750D81117}");
    // Gathers errors under one mother error, made (a TErreur with `message`) by the
    // first call while `mere` is nil; this error is then appended to it.
    virtual void AjouterAErreurMere(Ref<IErreur>& mere, const QString& message) = 0;
};

struct IExceptionAvecResultat : virtual IInterface {
    ORV_INTERFACE_ID("{C275F90D-68F5-418E-82DF-A3280560C496}");
    virtual Ref<IResultat> GetResultat() = 0;
};

// Marker: after such an exception the server must stop. The request dispatcher
// answers the client with it, then lets it escape from the handling of the request.
struct IArretServeurNecessaire : virtual IInterface {
    ORV_INTERFACE_ID("{511D0675-E0BC-4961-9430-12E78C7B8C2E}");
};

// ---------------------------------------------------------------------------
// Results

// A result: its sub-results and nothing else. Built self-freeing: it lives as long as
// somebody holds it.
class TResultat : public TObjetSerialisable, public virtual IResultat {
    ORV_CLASSE(TResultat, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, IResultat)
public:
    explicit TResultat(bool libererAZero = true) : TObjetSerialisable(libererAZero) {}

    // Count (32-bit), then each sub-result as an object in the same format.
    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    // A count of 0 or less reads nothing more; objects that are not results are dropped.
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

    QString GetMessage() override { return {}; }
    bool EstErreur() override { return false; }
    bool EstAnnulation() override { return false; }
    [[noreturn]] void Lever() override;

    int32_t NombreResultats() override { return int32_t(FResultats.size()); }
    TypeTableauResultats GetResultats() override { return FResultats; }
    TypeTableauResultats GetTousLesResultats() override;
    void AjouterResultat(IResultat* resultat) override;
    void AjouterDansResultat(IResultat* resultat) override;

private:
    TypeTableauResultats FResultats;
};

class TErreur_ : public TResultat, public virtual IErreur {
    ORV_CLASSE(TErreur_, TResultat)
    ORV_INTERFACES(TResultat, IErreur)
public:
    using TResultat::TResultat;
    bool EstErreur() override { return true; }
    void AjouterAErreurMere(Ref<IErreur>& mere, const QString& message) override;
};

// An error with its message.
class TErreur : public TErreur_ {
    ORV_CLASSE(TErreur, TErreur_)
public:
    explicit TErreur(bool libererAZero = true) : TErreur_(libererAZero) {}
    explicit TErreur(QString message, bool libererAZero = true)
        : TErreur_(libererAZero), FMessage(std::move(message)) {}
    explicit TErreur(const char16_t* message, bool libererAZero = true)
        : TErreur(QString::fromUtf16(message), libererAZero) {}
    TErreur(const char*, bool = true) = delete;  // would silently pick the bool constructor

    // The result's form, then the message.
    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    QString GetMessage() override { return FMessage; }

protected:
    QString FMessage;
};

class TErreurAnnulation : public TErreur {
    ORV_CLASSE(TErreurAnnulation, TErreur)
public:
    using TErreur::TErreur;
    bool EstAnnulation() override { return true; }
};

// A new self-freeing result of class R, held.
template <class R, class... Args>
Ref<IResultat> NouveauResultat(Args&&... args) {
    return Ref<IResultat>(static_cast<IResultat*>(Creer<R>(std::forward<Args>(args)...)));
}

// A new error with that message, held.
inline Ref<IErreur> NouvelleErreur(const QString& AMessage) {
    return Ref<IErreur>(static_cast<IErreur*>(Creer<TErreur>(AMessage)));
}

// The message of any exception: ours carry their own, others their what().
inline QString MessageDe(const std::exception& e) {
    if (const auto* x = dynamic_cast<const Exception*>(&e)) return x->Message();
    return QString::fromUtf8(e.what());
}

// ---------------------------------------------------------------------------
// Serialisable exceptions

// Base of the exceptions that travel. Its wire body is its message; descendants add
// theirs after it. Not reference-counted: addRef and release answer 1.
class EExceptionSerialisable : public Exception,
                               public virtual IFSComplet,
                               public virtual IAvecMetaInfoClasse {
    ORV_CLASSE_EXCEPTION(EExceptionSerialisable, Exception)
    using TExceptionSerialisableDeclaree = EExceptionSerialisable;
    using Exception::Exception;

    static const TClasse& ClassType();
    virtual const TClasse& GetClass() const { return ClassType(); }

    HRESULT queryInterface(const TGUID& iid, void** obj) override;
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }

    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    // The class's descriptor (named after the class in upper case).
    Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

protected:
    virtual bool ChercherInterface(const TGUID& iid, void** obj);
};

}  // namespace orv

// In the body of a serialisable exception class: as ORV_CLASSE_EXCEPTION, with its class
// reference under the same name. Register the class with TRegistreExceptions::Recenser
// so that it is rebuilt with its class when read.
#define ORV_CLASSE_EXCEPTION_SERIALISABLE(Name, Base)                            \
    ORV_CLASSE_EXCEPTION(Name, Base)                                             \
    using TExceptionSerialisableDeclaree = Name;                                 \
    static const ::orv::TClasse& ClassType() {                                   \
        static const ::orv::TClasse c(NomClasseException(), &Base::ClassType()); \
        return c;                                                                \
    }                                                                            \
    const ::orv::TClasse& GetClass() const override {                            \
        return ClassType();                                                      \
    }

// Declares a serialisable exception that adds nothing: as ORV_DECLARE_EXCEPTION, with its
// class reference.
#define ORV_DECLARE_EXCEPTION_SERIALISABLE(Name, Base) \
    class Name : public Base {                         \
        ORV_CLASSE_EXCEPTION_SERIALISABLE(Name, Base)  \
        using Base::Base;                              \
    }

namespace orv {

// An exception holding a result; its message is the result's.
class EResultat : public EExceptionSerialisable, public virtual IExceptionAvecResultat {
    ORV_CLASSE_EXCEPTION_SERIALISABLE(EResultat, EExceptionSerialisable)
    using EExceptionSerialisable::EExceptionSerialisable;
    // Empty message and no result for nil.
    explicit EResultat(Ref<IResultat> resultat = nullptr);

    // The message, then the result as an object ("NIL" for none).
    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    // A result read back replaces the message with its own; nil or an object that is
    // not a result keeps the message that travelled.
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

    // Wraps the carried result in `parent` (not nil), which becomes the carried result.
    void AjouterResultatParent(const Ref<IResultat>& parent);
    Ref<IResultat> GetResultat() const { return FResultat; }
    Ref<IResultat> GetResultat() override { return FResultat; }

protected:
    bool ChercherInterface(const TGUID& iid, void** obj) override;

private:
    Ref<IResultat> FResultat;
};

// A refusal of a service: what Lever raises, hence what the rights checks and the
// planning services' refusals raise. A service calling another in process answers its
// default for this class alone (model/interfaces/AppelLocal.h); any other failure is a
// fault and goes on, so that the client's whole call rolls back. It is EResultat on the
// wire (its class reference is EResultat's): peers read the same bytes as before and
// raise EResultat again, so it is never registered to travel under its own name.
class ERefusService : public EResultat {
    ORV_CLASSE_EXCEPTION(ERefusService, EResultat)
    using EResultat::EResultat;
};

// A refusal that is a cancellation.
ORV_DECLARE_EXCEPTION_SERIALISABLE(EResultatAnnulation, ERefusService);

// Network and file exceptions.
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionNet, EResultat);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionAbandonUtilisateur, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionDeserializationNetDonnee, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionLectureStream, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionLectureFichier, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionFormatFichierInconnu, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionFichierManquant, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionLectureCommandesSurConversion, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionSerializationNetDonnee, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionEcritureFichier, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionEcritureFichierPhysique, EExceptionEcritureFichier);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionEcritureCommande, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionSerialisationArticle, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionDeserialisationArticle, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionVerrouillageFichier, EExceptionNet);
ORV_DECLARE_EXCEPTION_SERIALISABLE(EExceptionControlePostLecture, EExceptionNet);

// Why the reading of a base was given up; one byte.
enum class TypeCauseAbandonLecture : uint8_t {
    PasDErreur = 0,
    VersionUlterieure = 3,
    VersionTropAncienne = 4,
    ResterSilencieux = 8,  // no further message: the user was told, or declined to go on
    ErreurInconnue = 9,
    CommandeSurConversion = 10
};

// Aborts the reading of a base. Cause and title do not travel.
class EExceptionAbandonLecture : public EExceptionNet {
    ORV_CLASSE_EXCEPTION_SERIALISABLE(EExceptionAbandonLecture, EExceptionNet)
    using EExceptionNet::EExceptionNet;
    EExceptionAbandonLecture(TypeCauseAbandonLecture cause, Ref<IResultat> erreur)
        : EExceptionNet(std::move(erreur)), FCause(cause) {}

    TypeCauseAbandonLecture Cause() const { return FCause; }
    const QString& Titre() const { return FTitre; }
    void SetTitre(QString titre) { FTitre = std::move(titre); }
    // The longer explanation shown under the message.
    const QString& TexteDetail() const { return FTexteDetail; }
    void SetTexteDetail(QString texte) { FTexteDetail = std::move(texte); }

private:
    TypeCauseAbandonLecture FCause = TypeCauseAbandonLecture::PasDErreur;
    QString FTitre;
    QString FTexteDetail;
};

class EExceptionArretServeurNecessaire : public EExceptionNet, public virtual IArretServeurNecessaire {
    ORV_CLASSE_EXCEPTION_SERIALISABLE(EExceptionArretServeurNecessaire, EExceptionNet)
    using EExceptionNet::EExceptionNet;

protected:
    bool ChercherInterface(const TGUID& iid, void** obj) override;
};

// ---------------------------------------------------------------------------
// Exception registry: class name (any case) -> a factory of an empty instance, so that
// an exception read back is raised again with its class. Filled at start-up with the
// platform's kinds and the serialisable exceptions of the foundation; other layers
// register theirs when they start. Main thread only once started.
class TRegistreExceptions {
public:
    using TFabrique = std::unique_ptr<Exception> (*)();
    static void Recenser(const char* nomClasse, TFabrique fabrique);
    // Keyed on the name E declared itself with; a class that did not declare itself
    // (or, travelling, did not declare its class reference) would take its parent's
    // place, so it does not compile.
    template <class E>
    static void Recenser() {
        static_assert(ExceptionDeclaree<E>,
                      "the exception does not declare itself with ORV_CLASSE_EXCEPTION");
        if constexpr (std::is_base_of_v<EExceptionSerialisable, E>)
            static_assert(std::is_same_v<typename E::TExceptionSerialisableDeclaree, E>,
                          "the exception does not declare itself with ORV_CLASSE_EXCEPTION_SERIALISABLE");
        Recenser(E::NomClasseException(), [] { return std::unique_ptr<Exception>(std::make_unique<E>()); });
    }
    // An empty exception of that class; nullptr when the name is unknown.
    static std::unique_ptr<Exception> Creer(QStringView nomClasse);
};

// The exception that travels for `e`: a serialisable exception as it is, any other
// replaced by an EExceptionSerialisable with the same message.
std::unique_ptr<EExceptionSerialisable> ExceptionTransportable(const std::exception& e);
// Writes ExceptionTransportable(e) as an object (class name, then body).
void EcrireException(IFormatter* formatter, const std::exception& e);
// Reads an exception written as an object; nullptr for "NIL". A serialisable class
// reads its body; a platform kind reads the message that starts every body and comes
// back as that kind. A class name that is not registered raises the unknown
// meta-information error (nothing after the name is read); a name or a platform kind's
// message that cannot be read raises EReadError, whatever raise-on-error says.
std::unique_ptr<Exception> LireException(IFormatter* formatter);

// ---------------------------------------------------------------------------
// Comparison

using TypeResultatComparaison = int8_t;  // -2..2; comparisons answer -1, 0 or 1

struct IComparable : virtual IInterface {
    ORV_INTERFACE_ID("{1ED26CE5-2DC2-4CB2-BB76-45997728BDC6}");
    // Mode 1 asks for the reverse order.
    virtual TypeResultatComparaison ComparerAvec(TObjetInterfacable* autre, int32_t mode) = 0;
};

class TCustomComparable : public TObjetInterfacable, public virtual IComparable {
    ORV_INTERFACES(TObjetInterfacable, IComparable)
public:
    using TObjetInterfacable::TObjetInterfacable;
    // The first comparable's answer (the second's, negated, when only it is
    // comparable), else the addresses as unsigned numbers, reversed in mode 1.
    static TypeResultatComparaison Comparer(TObjetInterfacable* valeur1, TObjetInterfacable* valeur2,
                                            int32_t mode);
};

}  // namespace orv
