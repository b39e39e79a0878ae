// Option sets: a group of program variables (debugging switches, test addresses, tuning
// values) shown to the option editor and kept in an XML file. Each option is a dotted
// path bound to one variable, with a default and a description. Initialiser copies the
// variables and their defaults into two property trees; the editor changes the values
// tree only; Valider copies the values back into the variables.
//
// TOptionsWrapperRTTI finds its options by itself in the descriptor of an option record
// declared with ORV_RECORD_OPTIONS; other sets bind their variables by hand in
// BindOptions.
//
// Option files live in the application's data folder (or the folder given to the set),
// never next to the executable. A file is read only when neither it nor its folder can
// be written by other users, and never when nobody can answer the question asked
// before reading it (a service). Options that could weaken the server (an empty
// password accepted, a web service pointed at a test host) are declared with
// ORV_OPTION_DEVELOPPEUR: Valider leaves their variables alone outside developer mode,
// which a production start never turns on.
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ListeString.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/settings/Proprietes.h"
#include "foundation/types/TypeDesc.h"

class QObject;

namespace orv {

ORV_RESOURCESTRING(OptionsWrapper_RS_Modification, u"Modification de %s (%s)");
ORV_RESOURCESTRING(
    OptionsWrapper_RS_LireFichierRelease,
    u"Voulez-vous lire le fichier xml (%s) d'options alors que le logiciel a été compilé en mode "
    u"release\r\net que le fichier xml ne contient pas forcément les options de production ?");
ORV_RESOURCESTRING(OptionsWrapper_RS_FichierNonLuService,
                   u"Fichier d'options non lu (personne ne peut confirmer sa lecture) : %s");
ORV_RESOURCESTRING(
    OptionsWrapper_RS_FichierNonSur,
    u"Fichier d'options non lu (lui ou son dossier est modifiable par d'autres utilisateurs) : %s");
ORV_RESOURCESTRING(OptionsWrapper_RS_FichierIncorrect, u"Fichier d'options incorrect, supprimé : %s (%s)");
ORV_RESOURCESTRING(OptionsWrapper_RS_OptionDeveloppeurIgnoree,
                   u"Option réservée au mode développeur ignorée : %s");

// Options declared with ORV_OPTION_DEVELOPPEUR take effect only in developer mode. It is
// off at start and only a developer's start turns it on; a service never can.
bool ModeDeveloppeurOptions();
// Answers whether the mode is now as asked: turning it on in a service is refused.
bool DefinirModeDeveloppeurOptions(bool AActif);

enum TypeModeLiaison {
    mlInitWrapper,  // variables into the trees
    mlValidWrapper  // trees into the variables
};

// The editor of one value, given to the set by the option editor form.
struct IOptionSaisiesDiverses : virtual IInterface {
    ORV_INTERFACE_ID("{32DF87D5-B3FE-4235-A270-3162E2EDA608}");
    // Lets the user edit AValeur, replaced when accepted; AListeEnum names the values of
    // an enumeration (empty otherwise). True when the user accepted.
    virtual bool SaisirValeur(TProprietes::TypeValeurProp& AValeur, const QString& ACaption,
                              const TypeListeString& AListeEnum, QObject* AParent) = 0;
};

// What the editor shows of an option besides its value.
class TAutreInfo {
public:
    QString Description;
    QString StrDuType;          // name of an enumeration or set type; empty otherwise
    TypeListeString ListeEnum;  // names of the enumeration's values in ordinal order
};

class TOptionsWrapper {
public:
    TOptionsWrapper() = default;
    virtual ~TOptionsWrapper();
    TOptionsWrapper(const TOptionsWrapper&) = delete;
    TOptionsWrapper& operator=(const TOptionsWrapper&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TOptionsWrapper"); }

    const QString& NomOptions() const { return FNomOptions; }
    void SetNomOptions(const QString& ANom) { FNomOptions = ANom; }
    // Not owned: the editor form that gives it outlives its use.
    IOptionSaisiesDiverses* OptionSaisiesDiverses() const { return FOptionSaisiesDiverses; }
    void SetOptionSaisiesDiverses(IOptionSaisiesDiverses* AEditeur) { FOptionSaisiesDiverses = AEditeur; }
    // The folder of the option file; empty: the application's data folder.
    const QString& Dossier() const { return FDossier; }
    void SetDossier(const QString& ADossier) { FDossier = ADossier; }

    const TProprietes& ValeurOptions() const { return FValeurOptions; }
    const TProprietes& ValeursParDefaut() const { return FValeursParDefaut; }

    // Adds an empty sub-tree at the path to each tree that lacks it.
    void AddSubTree(QStringView ANomClef);
    // Empties both trees and forgets the descriptions.
    void Vider();
    // Vider, then fills the trees from the variables and their defaults.
    void Initialiser();
    // Copies the values of the tree into the variables; a value of another kind than
    // its variable raises EExceptionProprieteTypeMismatch, the variables bound before
    // keeping their new values.
    void Valider();

    // Options by number: rank among the leaves of the values tree, in path order.
    int GetNbOptions() const;
    int NbOptions() const { return GetNbOptions(); }
    // The path and value of an option; an empty path and the integer 0 beyond the last.
    void GetOptionNumero(int ANumero, QString& APath, TProprietes::TypeValeurProp& AValeur) const;
    QString GetStrIdentifiant(int ANumero) const;
    QString GetStrDescription(int ANumero) const;
    QString GetStrType(int ANumero) const;
    QString GetStrValeur(int ANumero) const;
    // Raises EExceptionProprieteInexistante when the option has no default.
    bool GetEstValeurParDefaut(int ANumero) const;
    // A Boolean is toggled; any other kind goes to the value editor. The variables change
    // only at the next Valider. True, except for a number beyond the last option.
    bool EditerOptionNumero(int ANumero, QObject* AParent);
    // Raises EExceptionProprieteInexistante when the option has no default.
    bool AffecterValeurParDefautAOptionNumero(int ANumero);

    // The option file: the folder, then the set's name and ".xml"; empty when there is
    // no folder or no name.
    QString FichierSauvegarde() const;
    // Saves the values (replacing the file at once); failures are only logged.
    void ToFile() const;
    // Reads the file, when there is one that may be read and the user agrees, into the
    // values and validates them. A file that cannot be read or validated is deleted.
    void FromFile();
    void DeleteFile() const;
    // Creates a set of class C, reads its file (from ADossier when given) and frees it.
    template <class C>
    static void ChargerDepuisFichier(const QString& ADossier = {}) {
        C options;
        if (!ADossier.isEmpty()) options.SetDossier(ADossier);
        options.FromFile();
    }

    static TProprietes::TypeSensLiaison SensLiaison(TypeModeLiaison AMode) {
        return AMode == mlInitWrapper ? TProprietes::sEcrire : TProprietes::sLire;
    }

protected:
    // Each set binds its options here, once per call.
    virtual void BindOptions(TypeModeLiaison AMode) = 0;

    // Binding, from BindOptions only: the variable to the path in the values tree (in
    // the direction of AMode) and, with mlInitWrapper, the default to the same path in
    // the defaults tree, with the description.
    void Bind(QStringView APathProp, int32_t& AVal, const int32_t& AValDef, const QString& ADescr,
              TypeModeLiaison AMode);
    void Bind(QStringView APathProp, uint32_t& AVal, const uint32_t& AValDef, const QString& ADescr,
              TypeModeLiaison AMode);
    void Bind(QStringView APathProp, int64_t& AVal, const int64_t& AValDef, const QString& ADescr,
              TypeModeLiaison AMode);
    void Bind(QStringView APathProp, Extended& AVal, const Extended& AValDef, const QString& ADescr,
              TypeModeLiaison AMode);
    void Bind(QStringView APathProp, QString& AVal, const QString& AValDef, const QString& ADescr,
              TypeModeLiaison AMode);
    void Bind(QStringView APathProp, bool& AVal, const bool& AValDef, const QString& ADescr,
              TypeModeLiaison AMode);
    // The tree keeps its own copy of the variable's tree; validation copies the leaves back.
    void Bind(QStringView APathProp, TProprietes& AVal, const TProprietes& AValDef, const QString& ADescr,
              TypeModeLiaison AMode);
    // TDateTime is a double: it has its own name so that no real binds as a date.
    void BindDateTime(QStringView APathProp, TDateTime& AVal, const TDateTime& AValDef, const QString& ADescr,
                      TypeModeLiaison AMode);
    // An enumeration stored as the integer of its ordinal. Without a descriptor the
    // variable is one byte. With one, its names go to the editor, and a stored value of
    // another kind or outside the enumeration is refused (EExceptionProprieteTypeMismatch,
    // ERangeError) rather than written into the variable.
    void BindEnum(QStringView APathProp, void* AVal, const void* AValDef, const TypeDesc* ATypeInfoEnum,
                  const QString& ADescr, TypeModeLiaison AMode);
    template <class E>
    requires EnumerationDeclaree<E>
    void BindEnum(QStringView APathProp, E& AVal, const E& AValDef, const QString& ADescr,
                  TypeModeLiaison AMode) {
        BindEnum(APathProp, &AVal, &AValDef, TypeInfo<E>(), ADescr, AMode);
    }
    // A set of ATaille bytes (element n is bit n mod 8 of byte n div 8). With a set
    // descriptor the bytes go through it, the element names go to the editor and bits
    // outside the set's bounds are not written into the variable.
    void BindSet(QStringView APathProp, void* AVal, const void* AValDef, int ATaille,
                 const TypeDesc* ATypeInfoSetof, const QString& ADescr, TypeModeLiaison AMode);
    void BindSet(QStringView APathProp, void* AVal, const void* AValDef, int ATaille, const QString& ADescr,
                 TypeModeLiaison AMode) {
        BindSet(APathProp, AVal, AValDef, ATaille, nullptr, ADescr, AMode);
    }

    QString FNomOptions;
    TProprietes FValeurOptions;     // current values, one leaf per option
    TProprietes FValeursParDefaut;  // defaults, same paths

private:
    template <class T>
    void BindValeur(QStringView APathProp, T& AVal, const T& AValDef, const QString& ADescr,
                    TypeModeLiaison AMode);
    TAutreInfo& AjouterAutreInfo(QStringView APathProp, const QString& ADescr);
    const TAutreInfo* AutreInfo(QStringView APathProp) const;
    bool PeutLireFichier(const QString& AFichier) const;

    std::vector<std::pair<QString, std::unique_ptr<TAutreInfo>>> FAutresInfos;  // in binding order
    IOptionSaisiesDiverses* FOptionSaisiesDiverses = nullptr;                   // not owned
    QString FDossier;
};

// ---------------------------------------------------------------------------
// Option records: the descriptor of a record whose fields carry option declarations.
//
//   ORV_RECORD_OPTIONS(TypeOptionsXi, nullptr,
//                      ORV_OPTION(debugxi, OptionsXi_RS_DebugXi));   // a description
//   ORV_RECORD_OPTIONS(TypeOptions, u"Options Test",                 // the set's name
//                      ORV_OPTION(debug, Options_RS_Debug),
//                      ORV_GROUPE_OPTIONS(xi));                       // a nested record
//
// Every field is listed, in declaration order; a nested option record is declared
// before the record that holds it. Descriptions are resource strings, read when a set
// is bound.

struct TAttributsOptions;

struct TChampOption {
    TChampDesc Champ;
    std::vector<TResourceString> Descriptions;            // one option per description
    bool Developpeur = false;                             // takes effect in developer mode only
    const TAttributsOptions* (*SousOptions)() = nullptr;  // the field's record declares options
};

struct TAttributsOptions {
    const char16_t* NomOptions = nullptr;  // the set's name; nullptr when the record has none
    std::vector<TChampOption> Champs;      // in declaration order
};

template <class R>
concept RecordOptions = requires {
    orvAttributsOptions(static_cast<R*>(nullptr));
};

template <auto M>
TChampOption DecrireChampOption(const char* nom, std::initializer_list<TResourceString> descriptions,
                                bool developpeur = false) {
    using F = typename TChampTraits<M>::Type;
    TChampOption c{DecrireChamp<M>(nom), {descriptions.begin(), descriptions.end()}, developpeur, nullptr};
    if constexpr (RecordOptions<F>)
        c.SousOptions = [] { return &orvAttributsOptions(static_cast<F*>(nullptr)); };
    return c;
}

template <class R>
TypeDesc DecrireRecordOptions(const char* nom, const TAttributsOptions& a) {
    TypeDesc d = DecrireRecord<R>(nom, {});
    for (const TChampOption& c : a.Champs) d.Champs.push_back(c.Champ);
    detail::CalculerDisposition32(d);
    return d;
}

// ---------------------------------------------------------------------------
// The set of an option record: the options are found in the record's descriptor, each
// bound to the field of the program's global record at the same place.
class TOptionsWrapperEnregistrement : public TOptionsWrapper {
public:
    struct TypeInfoOpt {
        QString Name;  // dotted path
        QString Descr;
        int32_t Offset = 0;  // of the field inside the record, in bytes
        int32_t Taille = 0;  // of the field's type, in bytes
        const TypeDesc* TypeInf = nullptr;
        bool Developpeur = false;
    };

    QString ClassName() const override { return QStringLiteral("TOptionsWrapperRTTI"); }
    const std::vector<TypeInfoOpt>& Opts() const { return FOpts; }

protected:
    // Requires: AGlobale and ADefauts are records described by AAttributs (only their
    // presence can be checked).
    void LierEnregistrement(void* AGlobale, void* ADefauts, const TAttributsOptions& AAttributs);
    void BindOptions(TypeModeLiaison AMode) override;

private:
    void RecenserChamps(const TAttributsOptions& AAttributs, const QString& APrefixe, char* ARecord);
    void AjouterInfoOpt(const QString& AName, const QString& ADescr, int32_t AOffset,
                        const TypeDesc* ATypeInf, bool ADeveloppeur);

    char* FAddrGlobale = nullptr;
    char* FDefauts = nullptr;
    std::vector<TypeInfoOpt> FOpts;
};

template <class T>
requires RecordOptions<T>
class TOptionsWrapperRTTI : public TOptionsWrapperEnregistrement {
public:
    // Binds the set to the program's global record; its defaults are copied.
    void LierEnregistrementGlobal(T* AAddrGlobale, const T& AOptionsDef) {
        FOptionsDef = AOptionsDef;
        LierEnregistrement(AAddrGlobale, &FOptionsDef, orvAttributsOptions(static_cast<T*>(nullptr)));
    }
    const T& OptionsDef() const { return FOptionsDef; }

private:
    T FOptionsDef{};
};

}  // namespace orv

#define ORV_RECORD_OPTIONS(R, NomOptions, ...)                                                 \
    inline const ::orv::TAttributsOptions& orvAttributsOptions(R*) {                           \
        using Self = R;                                                                        \
        static const ::orv::TAttributsOptions a{NomOptions, {__VA_ARGS__}};                    \
        return a;                                                                              \
    }                                                                                          \
    inline const ::orv::TypeDesc& orvTypeDesc(R*) {                                            \
        static const ::orv::TypeDesc d =                                                       \
            ::orv::DecrireRecordOptions<R>(#R, orvAttributsOptions(static_cast<R*>(nullptr))); \
        return d;                                                                              \
    }                                                                                          \
    static_assert(true)
#define ORV_OPTION(F, ...) ::orv::DecrireChampOption<&Self::F>(#F, {__VA_ARGS__})
#define ORV_OPTION_DEVELOPPEUR(F, ...) ::orv::DecrireChampOption<&Self::F>(#F, {__VA_ARGS__}, true)
#define ORV_GROUPE_OPTIONS(F) ::orv::DecrireChampOption<&Self::F>(#F, {})
