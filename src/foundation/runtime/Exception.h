// The one exception hierarchy of the server. Every exception carries its French
// message, knows its class name, can be copied and rethrown with its dynamic type
// (so that an exception read back from the wire is raised again as what it was).
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <memory>
#include <type_traits>

#include "foundation/runtime/Format.h"
#include "foundation/runtime/ResourceString.h"

// The class name an exception answers, spelt from its declared token.
#define ORV_NOM_CLASSE_EXCEPTION(Name)                  \
    static constexpr const char* NomClasseException() { \
        return #Name;                                   \
    }

// In the body of every exception class, before its own members: its parent, its name
// (the class token itself, never typed twice) and raising and copying it as its own
// class. A class that leaves it out would answer its parent's name and be copied and
// rethrown as its parent; it cannot be the parent of a declared exception nor be
// registered to travel (both are checked when compiling).
#define ORV_CLASSE_EXCEPTION(Name, Base)                                                     \
public:                                                                                      \
    using TExceptionParente = Base;                                                          \
    using TExceptionDeclaree = Name;                                                         \
    static_assert(::orv::ExceptionDeclaree<Base>,                                            \
                  "the parent exception does not declare itself with ORV_CLASSE_EXCEPTION"); \
    ORV_NOM_CLASSE_EXCEPTION(Name)                                                           \
    const char* ClassName() const override {                                                 \
        return NomClasseException();                                                         \
    }                                                                                        \
    [[noreturn]] void Raise() const override {                                               \
        throw *this;                                                                         \
    }                                                                                        \
    std::unique_ptr<::orv::Exception> Clone() const override {                               \
        return std::make_unique<Name>(*this);                                                \
    }

// Declares an exception class that adds nothing: its base's constructors and its name.
#define ORV_DECLARE_EXCEPTION(Name, Base) \
    class Name : public Base {            \
        ORV_CLASSE_EXCEPTION(Name, Base)  \
        using Base::Base;                 \
    }

namespace orv {

// E declared its own class, not only inherited its parent's declaration.
template <class E>
concept ExceptionDeclaree = std::is_same_v<typename E::TExceptionDeclaree, E>;

class Exception : public std::exception {
public:
    using TExceptionDeclaree = Exception;
    ORV_NOM_CLASSE_EXCEPTION(Exception)

    explicit Exception(QString message = {});
    Exception(QStringView fmt, std::initializer_list<FormatArg> args);            // CreateFmt
    explicit Exception(const TResourceString& rs);                                // CreateRes
    Exception(const TResourceString& rs, std::initializer_list<FormatArg> args);  // CreateResFmt

    const QString& Message() const { return m_message; }
    void SetMessage(QString message);

    const char* what() const noexcept override { return m_utf8.constData(); }

    virtual const char* ClassName() const { return NomClasseException(); }
    // Throws a copy of this exception with its dynamic type.
    [[noreturn]] virtual void Raise() const { throw *this; }
    virtual std::unique_ptr<Exception> Clone() const { return std::make_unique<Exception>(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
};

}  // namespace orv

namespace orv {

// The runtime's own kinds of error.
ORV_DECLARE_EXCEPTION(EAbort, Exception);  // quiet: ends an operation without a message
ORV_DECLARE_EXCEPTION(EListError, Exception);
ORV_DECLARE_EXCEPTION(EStringListError, Exception);
ORV_DECLARE_EXCEPTION(EIntError, Exception);
ORV_DECLARE_EXCEPTION(ERangeError, EIntError);
ORV_DECLARE_EXCEPTION(EIntOverflow, EIntError);
ORV_DECLARE_EXCEPTION(EDivByZero, EIntError);
ORV_DECLARE_EXCEPTION(EConvertError, Exception);
ORV_DECLARE_EXCEPTION(EStreamError, Exception);
ORV_DECLARE_EXCEPTION(EFilerError, EStreamError);
ORV_DECLARE_EXCEPTION(EReadError, EFilerError);
ORV_DECLARE_EXCEPTION(EWriteError, EFilerError);
ORV_DECLARE_EXCEPTION(EFOpenError, EStreamError);
ORV_DECLARE_EXCEPTION(EFCreateError, EStreamError);
ORV_DECLARE_EXCEPTION(EInvalidCast, Exception);
ORV_DECLARE_EXCEPTION(EInvalidOperation, Exception);
ORV_DECLARE_EXCEPTION(EInvalidPointer, Exception);
ORV_DECLARE_EXCEPTION(EAssertionFailed, Exception);
ORV_DECLARE_EXCEPTION(EArgumentException, Exception);
ORV_DECLARE_EXCEPTION(ENotSupportedException, Exception);
ORV_DECLARE_EXCEPTION(EOSError, Exception);
ORV_DECLARE_EXCEPTION(EOutOfMemory, Exception);

// French texts of the platform's run-time messages.
ORV_RESOURCESTRING(SysConst_SOperationAborted, u"Opération annulée");
ORV_RESOURCESTRING(SysConst_SInvalidFormat, u"Le format '%s' est incorrect ou incompatible avec l'argument");
ORV_RESOURCESTRING(SysConst_SArgumentMissing, u"Aucun argument pour le format '%s'");
ORV_RESOURCESTRING(SysConst_SInvalidInteger, u"'%s' n'est pas une valeur entière correcte");
ORV_RESOURCESTRING(SysConst_SInvalidFloat, u"'%s' n'est pas une valeur en virgule flottante correcte");
ORV_RESOURCESTRING(SysConst_SInvalidDate, u"'%s' n'est pas une date correcte");
ORV_RESOURCESTRING(SysConst_SInvalidCast, u"Transtypage incorrect");
ORV_RESOURCESTRING(SysConst_SRangeError, u"Erreur de vérification d'étendue");
ORV_RESOURCESTRING(SysConst_SIntOverflow, u"Débordement d'entier");
ORV_RESOURCESTRING(SysConst_SDivByZero, u"Division par zéro");
ORV_RESOURCESTRING(SysConst_SAssertionFailed, u"Échec de l'assertion");
ORV_RESOURCESTRING(SysConst_SAssertError, u"%s (%s, ligne %d)");
ORV_RESOURCESTRING(SysConst_SOutOfMemory, u"Mémoire insuffisante");
ORV_RESOURCESTRING(SysConst_SOSError, u"Erreur système. Code : %d.\n%s");
ORV_RESOURCESTRING(RTLConsts_SListIndexError, u"Index de liste hors limites (%d)");
ORV_RESOURCESTRING(RTLConsts_SListCapacityError, u"Capacité de la liste hors limites (%d)");
ORV_RESOURCESTRING(RTLConsts_SListCountError, u"Nombre d'éléments de la liste hors limites (%d)");
ORV_RESOURCESTRING(RTLConsts_SDuplicateString, u"La liste de chaînes n'autorise pas les doublons");
ORV_RESOURCESTRING(RTLConsts_SSortedListError, u"Opération non autorisée sur les listes de chaînes triées");
ORV_RESOURCESTRING(RTLConsts_SReadError, u"Erreur de lecture du flux");
ORV_RESOURCESTRING(RTLConsts_SWriteError, u"Erreur d'écriture dans le flux");
ORV_RESOURCESTRING(RTLConsts_SFOpenErrorEx, u"Impossible d'ouvrir le fichier \"%s\". %s");
ORV_RESOURCESTRING(RTLConsts_SFCreateErrorEx, u"Impossible de créer le fichier \"%s\". %s");

}  // namespace orv
