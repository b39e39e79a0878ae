// What a web entry gives back: one outcome per result (success, cancellation, error or
// critical error), article results naming the article concerned, and the operation result
// that gathers the outcomes of an entry treating several items. A handler stops an entry by
// raising a result (Lever raises an EResultatSaisieHttp carrying it); the web-entry service
// decides from the carried result whether the call ends normally or with the exception.
#pragma once

#include <QString>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "foundation/types/Resultat.h"
#include "xi/XiClientServeur.h"

namespace orv {

struct IResultatSaisieHttp : virtual IResultat {
    ORV_INTERFACE_ID("{452FB69A-D354-42DB-B472-252D0A93F4F6}");
    virtual bool EstErreurCritique() = 0;
    virtual bool EstSucces() = 0;
    virtual uint32_t GetCode() = 0;
};

struct IResultatOperationSaisieHttp : virtual IResultat {
    ORV_INTERFACE_ID("{C86BBF0A-C80E-4B60-966A-BD0CCCEAFDE5}");
    // The result AException carries goes to AjouterResultatSaisie (a result that is not a
    // web-entry one is not recorded); an exception without a result becomes a critical
    // error with its message, which raises. True when nothing was raised.
    virtual bool AjouterException(const std::exception& AException) = 0;
    // Records a web-entry result of some outcome (its direct sub-results instead when it has
    // any). An error or a critical error copies its message and raises this result; else
    // True for a success, False for a cancellation; True for what is not recorded.
    virtual bool AjouterResultatSaisie(IResultat* AResultat) = 0;
    // This result when it holds something and has an outcome; else False and nil.
    virtual bool ResultatFinal(Ref<IResultat>& AResultat) = 0;
};

struct IResultatArticleSaisieHttp : virtual IResultatSaisieHttp {
    ORV_INTERFACE_ID("{EE5134E1-BAC7-4A62-97AE-07A06C2BB3BE}");
    virtual uint32_t GetNumeroArticle() = 0;
};

ORV_DECLARE_EXCEPTION_SERIALISABLE(EResultatSaisieHttp, ERefusService);

// The base of the single results: a message and a code (0 unless the entry gives one).
class TResultatSaisieHttp_ : public TResultat, public virtual IResultatSaisieHttp {
    ORV_CLASSE(TResultatSaisieHttp_, TResultat)
    ORV_INTERFACES(TResultat, IResultatSaisieHttp)
public:
    TResultatSaisieHttp_() = default;
    // The self-freeing flag, as a result read back from a peer is made (by class name). Only
    // a Boolean matches, so that a message given as characters is never taken for it.
    template <class B>
    requires std::same_as<B, bool>
    explicit TResultatSaisieHttp_(B ALibererAZero) : TResultat(ALibererAZero) {}
    explicit TResultatSaisieHttp_(QString AMessage) : FMessage(std::move(AMessage)) {}
    TResultatSaisieHttp_(uint32_t ACode, QString AMessage) : FMessage(std::move(AMessage)), FCode(ACode) {}

    // After the result's own part: the message, then the code (32-bit).
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // "ResultatSaisieHttp ", the kind tag, " ", the message.
    QString GetMessage() override;
    [[noreturn]] void Lever() override;
    bool EstErreurCritique() override { return false; }
    bool EstSucces() override { return false; }
    uint32_t GetCode() override { return FCode; }

protected:
    QString FMessage;
    uint32_t FCode = 0;
};

#define ORV_RESULTAT_SAISIE_HTTP(Nom, Parent, ...) \
    class Nom : public Parent {                    \
        ORV_CLASSE(Nom, Parent)                    \
    public:                                        \
        using Parent::Parent;                      \
        __VA_ARGS__                                \
    }

ORV_RESULTAT_SAISIE_HTTP(
    TErreurSaisieHttp, TResultatSaisieHttp_, bool EstErreur() override { return true; });
ORV_RESULTAT_SAISIE_HTTP(
    TErreurCritiqueSaisieHttp, TResultatSaisieHttp_, bool EstErreurCritique() override { return true; });
// A critical error about the document itself.
ORV_RESULTAT_SAISIE_HTTP(TErreurCritiqueXmlSaisieHttp, TErreurCritiqueSaisieHttp,
                         QString GetMessage() override;);
ORV_RESULTAT_SAISIE_HTTP(
    TAnnulationSaisieHttp, TResultatSaisieHttp_, bool EstAnnulation() override { return true; });
ORV_RESULTAT_SAISIE_HTTP(
    TSuccesSaisieHttp, TResultatSaisieHttp_, bool EstSucces() override { return true; });

// A result about one article of a table; on the wire the article is its table's net name
// and its ident, never its number.
class TResultatArticleSaisieHttp_ : public TResultatSaisieHttp_, public virtual IResultatArticleSaisieHttp {
    ORV_CLASSE(TResultatArticleSaisieHttp_, TResultatSaisieHttp_)
    ORV_INTERFACES(TResultatSaisieHttp_, IResultatArticleSaisieHttp)
public:
    TResultatArticleSaisieHttp_() = default;
    template <class B>
    requires std::same_as<B, bool>
    explicit TResultatArticleSaisieHttp_(B ALibererAZero) : TResultatSaisieHttp_(ALibererAZero) {}
    // The table is not owned and outlives the result.
    TResultatArticleSaisieHttp_(uint32_t ACode, TXiClientServeur_* AXi, uint32_t ANumeroArticle)
        : TResultatSaisieHttp_(ACode, QString()), FNumeroArticle(ANumeroArticle), FXi(AXi) {}

    // After the single result's form: the table's net name, then the article's ident;
    // EExceptionArticleInexistant when the article no longer exists.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // The table is found by name in the formatter's context and the ident turned back into
    // its number (EExceptionArticleInexistant when no article has it). A context that does
    // not know the table keeps the ident as it came, as the array results do.
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    uint32_t GetNumeroArticle() override { return FNumeroArticle; }
    TXiClientServeur_* Xi() const { return FXi; }

private:
    uint32_t FNumeroArticle = 0;
    TXiClientServeur_* FXi = nullptr;  // not owned
};

ORV_RESULTAT_SAISIE_HTTP(
    TErreurArticleSaisieHttp, TResultatArticleSaisieHttp_, bool EstErreur() override { return true; });
ORV_RESULTAT_SAISIE_HTTP(
    TAnnulationArticleSaisieHttp, TResultatArticleSaisieHttp_,
    bool EstAnnulation() override { return true; });
ORV_RESULTAT_SAISIE_HTTP(
    TSuccesArticleSaisieHttp, TResultatArticleSaisieHttp_, bool EstSucces() override { return true; });

// The gatherer of an entry that treats several items. Its outcome is read from its direct
// sub-results, at most one of the four, with this precedence: critical error, error,
// cancellation, success.
class TResultatOperationSaisieHttp : public TResultat,
                                     public virtual IResultatOperationSaisieHttp,
                                     public virtual IResultatSaisieHttp {
    ORV_CLASSE(TResultatOperationSaisieHttp, TResultat)
    ORV_INTERFACES(TResultat, IResultatOperationSaisieHttp, IResultatSaisieHttp)
public:
    TResultatOperationSaisieHttp() = default;
    explicit TResultatOperationSaisieHttp(bool ALibererAZero) : TResultat(ALibererAZero) {}

    // After the result's own part: the message.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    QString GetMessage() override { return FMessage; }
    bool EstErreur() override;
    bool EstAnnulation() override;
    [[noreturn]] void Lever() override;
    bool EstErreurCritique() override;
    bool EstSucces() override;
    uint32_t GetCode() override { return 0; }

    bool AjouterException(const std::exception& AException) override;
    bool AjouterResultatSaisie(IResultat* AResultat) override;
    bool ResultatFinal(Ref<IResultat>& AResultat) override;

private:
    // The four outcomes of a result, at most one of them true.
    struct TypeBilan {
        bool Critique = false;
        bool Erreur = false;
        bool Annulation = false;
        bool Succes = false;
    };
    // This gatherer's outcome, from one walk of its direct sub-results.
    TypeBilan Bilan();
    // AResultat's outcome as the gatherer reads it: a gatherer's by its own walk, any other
    // result's by asking it.
    static TypeBilan BilanDe(IResultat* AResultat);

    QString FMessage;
};

// A new gatherer, held through its building interface.
Ref<IResultatOperationSaisieHttp> CreerResultatOperationSaisieHttp();

// A new result of class R, raised (as EResultatSaisieHttp).
template <class R, class... Args>
[[noreturn]] void LeverResultatSaisieHttp(Args&&... AArgs) {
    const Ref<IResultat> r(static_cast<IResultat*>(Creer<R>(std::forward<Args>(AArgs)...)));
    r->Lever();
    std::abort();  // not reached: GCC does not carry a virtual's [[noreturn]] to its caller
}

// Whether AResultat is a web-entry result that is a critical error (an operation result
// holding one included).
bool EstErreurCritiqueSaisieHttp(IResultat* AResultat);

}  // namespace orv
