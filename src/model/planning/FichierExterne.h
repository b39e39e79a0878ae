// External files: documents kept as files in one folder per kind beside the base (letter
// models, sent letters, print formats, attached documents, photos, import reports...),
// each described by one article with its kind, its path relative to the kind's folder,
// its size and its MD5 digest. The tables owning such documents hold the article's number.
//
// Relative paths are stored with "\" and read with "/" at the file-system boundary; they
// are compared once both sides are in the stored form. Every path that reaches the disk
// goes through TPath::MakeConfine against the kind's folder, or, for the files the file
// service reads in place, through the same checks of the name and an opening the system
// keeps beneath that folder; so a stored or received name never leads out of it.
//
// Which folder a kind lives in is the configuration's business (IConfigurationFichierExterne),
// made on first use by the instantiator the server gives the table.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/Formatter.h"
#include "foundation/types/Resultat.h"
#include "model/values/AssociationCardinalObjet.h"
#include "xi/XiClientServeur.h"

namespace orv {

// Messages of the result codes.
ORV_RESOURCESTRING(FichierExterne_RS_Succes, u"Succès");
ORV_RESOURCESTRING(FichierExterne_RS_ErreurIndetermine, u"Erreur indéterminée");
ORV_RESOURCESTRING(FichierExterne_RS_FichierInexistant, u"Le fichier externe n'existe pas dans la base");
ORV_RESOURCESTRING(FichierExterne_RS_FichierVerrouille,
                   u"Le fichier externe est utilisé par un autre processus");
ORV_RESOURCESTRING(FichierExterne_RS_FichierDesynchroniseBase,
                   u"Le fichier physique est desynchronisé des informations de la base");
ORV_RESOURCESTRING(FichierExterne_RS_ErreurCopieFlux, u"Erreur de copie de flux");
ORV_RESOURCESTRING(FichierExterne_RS_ArticleInexistant, u"L'article n'existe pas dans la base");
ORV_RESOURCESTRING(FichierExterne_RS_ErreurCreationRepertoire, u"Erreur lors de la création des répertoires");
ORV_RESOURCESTRING(FichierExterne_RS_ErreurRenommageFichierPhysique,
                   u"Erreur lors du renommage du fichier physique");
ORV_RESOURCESTRING(FichierExterne_RS_ErreurSuppressionFichierPhysique,
                   u"Erreur lors de la suppression du fichier physique");

// --- result of an external-file operation ---

enum class TypeCompteRenduActionFichierExterne : uint8_t {
    CRFEX_OK = 0,
    CRFEX_ErreurIndetermine = 1,
    CRFEX_FichierInexistant = 2,
    CRFEX_FichierVerrouille = 3,
    CRFEX_FichierDesynchroniseBase = 4,
    CRFEX_ErreurCopieFlux = 5,
    CRFEX_ArticleInexistant = 6,
    CRFEX_ErreurCreationRepertoire = 7,
    CRFEX_ErreurRenommageFichierPhysique = 8,
    CRFEX_ErreurSuppressionFichierPhysique = 9,
};
ORV_ENUMERATION(TypeCompteRenduActionFichierExterne, "CRFEX_OK", "CRFEX_ErreurIndetermine",
                "CRFEX_FichierInexistant", "CRFEX_FichierVerrouille", "CRFEX_FichierDesynchroniseBase",
                "CRFEX_ErreurCopieFlux", "CRFEX_ArticleInexistant", "CRFEX_ErreurCreationRepertoire",
                "CRFEX_ErreurRenommageFichierPhysique", "CRFEX_ErreurSuppressionFichierPhysique");

// The message of a code; "Erreur indéterminée" for a value outside the table.
QString MessageCompteRenduFichierExterne(TypeCompteRenduActionFichierExterne ACode);

struct IResultatFichierExterne : virtual IResultat {
    ORV_INTERFACE_ID("{AB878C28-291E-44AC-9131-89B6525DA2CE}");
    virtual TypeCompteRenduActionFichierExterne GetCompteRendu() = 0;
};

class TResultatFichierExterne : public TResultat, public virtual IResultatFichierExterne {
    ORV_CLASSE(TResultatFichierExterne, TResultat)
    ORV_INTERFACES(TResultat, IResultatFichierExterne)
public:
    explicit TResultatFichierExterne(bool libererAZero = true) : TResultat(libererAZero) {}
    TResultatFichierExterne(TypeCompteRenduActionFichierExterne ACode, QString ADetail,
                            bool libererAZero = true)
        : TResultat(libererAZero), FCompteRendu(ACode), FDetail(std::move(ADetail)) {}

    TypeCompteRenduActionFichierExterne GetCompteRendu() override { return FCompteRendu; }
    const QString& Detail() const { return FDetail; }
    // The code's message, followed by " (detail)" when there is a detail.
    QString GetMessage() override;
    bool EstErreur() override { return FCompteRendu != TypeCompteRenduActionFichierExterne::CRFEX_OK; }

    // The result's form, then the code as 4 bytes and the detail.
    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

    // Raises such a result (as EResultat).
    [[noreturn]] static void Lever(TypeCompteRenduActionFichierExterne ACode, const QString& ADetail = {});
    using TResultat::Lever;

private:
    TypeCompteRenduActionFichierExterne FCompteRendu = TypeCompteRenduActionFichierExterne::CRFEX_OK;
    QString FDetail;
};

// The code carried by an exception raised by TResultatFichierExterne::Lever; CRFEX_OK when
// it carries none.
TypeCompteRenduActionFichierExterne CompteRenduDe(const EResultat& AException);

// --- the stream that carries file contents in orders and service calls ---

// A memory stream that travels whole: its content in the formatter's stream form (4-byte
// size, then the bytes), written without moving the position, then the position as an
// Int64. Reading loads the content, then sets the position read.
class TFluxSerialisable : public TObjetSerialisable {
    ORV_CLASSE(TFluxSerialisable, TObjetSerialisable)
public:
    explicit TFluxSerialisable(bool libererAZero = true) : TObjetSerialisable(libererAZero) {}

    TMemoryStream& Flux() { return FFlux; }
    const TMemoryStream& Flux() const { return FFlux; }

    void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
    void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

private:
    TMemoryStream FFlux;
};

// --- kinds of external file and their folders ---

enum class TypeOptionGenreFichierExterne : uint8_t {
    OGFEX_ASynchroniser = 0,
    OGFEX_SuppressionFichiersObsoletes = 1,
    OGFEX_APublier = 2,
};
ORV_ENUMERATION(TypeOptionGenreFichierExterne, "OGFEX_ASynchroniser", "OGFEX_SuppressionFichiersObsoletes",
                "OGFEX_APublier");
using TypeOptionsGenreFichierExterne = TEnsemble<TypeOptionGenreFichierExterne>;

// One kind: its folder is the sub-folder joined to the main root folder.
class TInfosGenreFichierExterne : public TObjetInterfacable {
public:
    TInfosGenreFichierExterne(uint32_t AGenre, QString ARepertoireRacinePrincipal,
                              QString ASousRepertoireGenre, TypeOptionsGenreFichierExterne AOptions = {})
        : TObjetInterfacable(false),
          FGenre(AGenre),
          FRepertoireRacinePrincipal(std::move(ARepertoireRacinePrincipal)),
          FSousRepertoireGenre(std::move(ASousRepertoireGenre)),
          FOptions(AOptions) {}

    uint32_t Genre() const { return FGenre; }
    const QString& RepertoireRacinePrincipal() const { return FRepertoireRacinePrincipal; }
    const QString& SousRepertoireGenre() const { return FSousRepertoireGenre; }
    TypeOptionsGenreFichierExterne Options() const { return FOptions; }
    // The kind's folder (not expanded); empty when the main root folder is empty.
    QString GetRepertoireRacine() const;

private:
    uint32_t FGenre;
    QString FRepertoireRacinePrincipal;
    QString FSousRepertoireGenre;
    TypeOptionsGenreFichierExterne FOptions;
};

// The folders of the kinds of one base.
struct IConfigurationFichierExterne : virtual IInterface {
    ORV_INTERFACE_ID("{5CBCA2FA-A2BB-4396-AAEE-0015AA1E7079}");
    // The kind's description; nullptr for a kind that is not declared.
    virtual TInfosGenreFichierExterne* GetInfosGenre(uint32_t AGenre) = 0;
    // Every declared kind, by kind; owned by the configuration.
    virtual TAssociationCardinalObjet& GetInfosGenres() = 0;
    // Declares the kinds for the base file at that path.
    virtual void Initialiser(const QString& ACheminBase) = 0;
    virtual QString RepertoirePrincipal() = 0;
};

struct IInstanciateurConfigurationFichierExterne : virtual IInterface {
    ORV_INTERFACE_ID("{A2045AA7-C830-43EF-BE0C-9DE226E488F1}");
    // A new configuration, not yet initialised.
    virtual Ref<IConfigurationFichierExterne> CreerConfiguration() = 0;
};

class TInstanciateurConfigurationFichierExterne : public TObjetInterfacable,
                                                  public virtual IInstanciateurConfigurationFichierExterne {
    ORV_INTERFACES(TObjetInterfacable, IInstanciateurConfigurationFichierExterne)
public:
    explicit TInstanciateurConfigurationFichierExterne(bool libererAZero = true)
        : TObjetInterfacable(libererAZero) {}
};

// --- the table ---

struct TypeFichierExterne {
    uint32_t Ident = 0;
    uint32_t Genre = 0;     // the kind, which gives the folder
    QString CheminRelatif;  // inside the kind's folder, sub-folders allowed, "\" between parts
    int64_t Taille = 0;     // bytes
    QString Checksum;       // MD5 of the content, hexadecimal
};
ORV_RECORD(TypeFichierExterne, ORV_CHAMP(Ident), ORV_CHAMP(Genre), ORV_CHAMP(CheminRelatif),
           ORV_CHAMP(Taille), ORV_CHAMP(Checksum));

class TXiFichierExterne_Base : public TXiClientServeur<TypeFichierExterne> {
    ORV_CLASSE(TXiFichierExterne_Base, TXiClientServeur<TypeFichierExterne>)
public:
    using TCleGenreChemin =
        TCle<Champ<&TypeFichierExterne::Genre>, Champ<&TypeFichierExterne::CheminRelatif>>;

    TXiFichierExterne_Base();

protected:
    TIndexComparaison<TypeFichierExterne, TCleGenreChemin>* FCleGenreChemin;  // unique
};

class TXiFichierExterne : public TXiFichierExterne_Base {
    ORV_CLASSE(TXiFichierExterne, TXiFichierExterne_Base)
public:
    using TXiFichierExterne_Base::TXiFichierExterne_Base;
    ~TXiFichierExterne() override;

    // The stored form of a relative path ("\" between parts) and the form on disk ("/").
    static QString CheminStocke(QStringView AChemin);
    static QString CheminDisque(QStringView AChemin);

    // Relative paths are stored in their stored form whatever form they arrive in.
    uint32_t Inserer(const void* record) override;
    bool Modifier(uint32_t n, const void* record) override;

    // The server's instantiator of configurations; the configuration is made from it on
    // first use and kept.
    void SetInstanciateurConfiguration(IInstanciateurConfigurationFichierExterne* AInstanciateur);
    // Drops the kept configuration and makes a new one for the base file at that path.
    void InitialiserConfiguration(const QString& ACheminBase);
    // The configuration; nil when no instantiator was given.
    IConfigurationFichierExterne* Configuration();

    // The configuration's kinds; nullptr without a configuration.
    TAssociationCardinalObjet* InfosGenres();
    // Empty without a configuration.
    QString RepertoireRacinePrincipal();
    // The kind's folder; empty for a kind that is not declared or without a configuration.
    QString RepertoireRacine(uint32_t AGenre);
    QString SousRepertoireGenre(uint32_t AGenre);

    // Reading the table: 0, false or empty for a missing article, never raising.
    bool ExisteFichier(uint32_t AGenre, const QString& ACheminRelatif);
    // The kind's files in order of relative path.
    void FichiersDuGenre(uint32_t AGenre, std::vector<uint32_t>& AListe);
    // 1-based position of n in order of kind then relative path.
    int32_t RangFichier(uint32_t n);
    int64_t GetTaille(uint32_t n);
    // The file's name without its folders.
    QString NomFichierPhysique(uint32_t n);
    // The relative path as stored, or joined to the kind's sub-folder.
    QString GetChemin(uint32_t n, bool AAvecSousRepertoire);
    // The full path on disk, confined to the kind's folder; empty when the path would
    // lead out of it or the kind has no folder.
    QString CheminComplet(uint32_t n);
    // The part of AChemin after ARacine and a separator.
    static QString CheminRelatifDepuisRacine(const QString& AChemin, const QString& ARacine);
    // Whether a file with that description must be sent again.
    bool EstModifie(uint32_t n, const TypeFichierExterne& ADescription);

    // The file's content, checked against its size and digest, positioned at 0. Raises a
    // TResultatFichierExterne: code 6 for a missing article, 5 when the file cannot be
    // read, 4 when size or digest differ, 1 for anything else. ACheminComplet, when given,
    // is what CheminComplet(n) answered the caller, so the path is not confined twice.
    Possede<TFluxSerialisable> ChargerContenu(uint32_t n, const QString& ACheminComplet = {});
    // APresent: the file exists with its size and digest. False only when reading failed.
    bool VerifierPresence(uint32_t n, bool& APresent);
    // The kind's files whose relative path is not on disk, ascending.
    void FichiersAbsents(uint32_t AGenre, std::vector<uint32_t>& AListe);

    // The content matches the stored size and digest (digest without regard to case).
    static bool ContenuConforme(const TMemoryStream& AFlux, const TypeFichierExterne& AFichier);

private:
    Ref<IInstanciateurConfigurationFichierExterne> FInstanciateurConfiguration;
    Ref<IConfigurationFichierExterne> FConfiguration;
};

}  // namespace orv
