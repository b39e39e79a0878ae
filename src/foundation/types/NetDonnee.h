// Network data: a base travels (to a client, to and from its file) as a sequence of
// network data, one per record table and one per block of base parameters. A datum is
// written and read in fixed steps; every step runs, the errors they report are gathered
// into one result titled with the datum's name, and that result is raised once at the
// end. Errors raised by a step itself go through unchanged.
//
// TCustomNetTable adds what a record table needs: the serialiser of its net record,
// the container that holds one net record while it travels, and the conversions
// between the net record and the memory article that concrete tables provide.
//
// Partial sending switches a datum between sending everything and sending a selection.
#pragma once

#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/runtime/Format.h"
#include "foundation/runtime/MulticastEvent.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/SerialisateursParametres.h"

namespace orv {

ORV_RESOURCESTRING(NetDonnee_RS_ErreurSerialisation, u"Erreur de sérialisation NetDonnee %s");
ORV_RESOURCESTRING(NetDonnee_RS_ErreurDeserialisation, u"Erreur de désérialisation NetDonnee %s");
ORV_RESOURCESTRING(NetDonnee_RS_SansSerialisateurArticle,
                   u"%s : le type des articles n'a pas de sérialiseur");

struct INetEnvoiPartiel : virtual IInterface {
    ORV_INTERFACE_ID("{79809FF8-A5A9-47E5-A885-26BF29C359D1}");
    virtual void DebuterEnvoiPartiel() = 0;
    virtual void TerminerEnvoiPartiel() = 0;
    virtual bool GetEnvoiPartiel() = 0;
    virtual void SetEnvoiPartiel(bool AValeur) = 0;
};

// Options of a persisted base: bit n set when option n is on.
using TypeOptionsNetBase = uint32_t;

// What a persisted base tells its data about itself; the base implements it.
struct IInfosNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{3F1C2B7E-8D45-4A62-9E0B-6C7D2A1F5B93}");
    virtual TypeVersion GetVersionOrigine() = 0;
    virtual TypeVersion GetVersionBase() = 0;
    virtual TypeVersion GetVersionEcriture() = 0;
    virtual TypeOptionsNetBase GetOptions() = 0;
    virtual uintptr_t GetNumero() = 0;
    virtual bool EstEnLectureDeFlux() = 0;
};

class TCustomNetDonnee;
struct TOnDeleteCustomNetDonnee : TMethode<void(TCustomNetDonnee*)> {
    using TMethode::TMethode;
};

class TCustomNetDonnee : public TObjetSerialisable, public virtual INetEnvoiPartiel {
    ORV_CLASSE(TCustomNetDonnee, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, INetEnvoiPartiel)
public:
    // The owner (the base) is not owned; its IInfosNetBase, when it has one, is kept
    // without a counted reference, since the owner outlives its data.
    TCustomNetDonnee(TObjetInterfacable* AProprietaire, const QString& ANom, bool ALibererAZero = false);
    // Tells every FOnDelete handler first.
    ~TCustomNetDonnee() override;

    // AvantEcriture, EcrireEntete, EcrireDonnees, ApresEcriture; the errors they report
    // are raised together as EExceptionSerializationNetDonnee.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // AvantLecture, LireEntete, LireDonnees, ApresLecture; the errors they report are
    // raised together as EExceptionDeserializationNetDonnee.
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    void DebuterEnvoiPartiel() override {}
    void TerminerEnvoiPartiel() override {}
    bool GetEnvoiPartiel() override { return FEnvoiPartiel; }
    // A change to true starts partial sending, a change to false ends it.
    void SetEnvoiPartiel(bool AValeur) override;

    // The steps. Each reports its error (nil: none) through AErreur, which is nil on entry.
    virtual void LireEntete(IFormatter* AFormatter, Ref<IResultat>& AErreur) = 0;
    virtual void LireDonnees(IFormatter* AFormatter, Ref<IResultat>& AErreur) = 0;
    virtual void AvantLecture(Ref<IResultat>& /*AErreur*/) {}
    virtual void ApresLecture(Ref<IResultat>& /*AErreur*/) {}
    virtual void EcrireEntete(IFormatter* AFormatter, Ref<IResultat>& AErreur) = 0;
    virtual void EcrireDonnees(IFormatter* AFormatter, Ref<IResultat>& AErreur) = 0;
    virtual void AvantEcriture(Ref<IResultat>& /*AErreur*/) {}
    virtual void ApresEcriture(Ref<IResultat>& /*AErreur*/) {}
    // What the progress indicator shows while the datum is read.
    virtual QString LibelleAvancement() { return {}; }
    // Applies a modification command received from a client; nothing here.
    virtual void ExecuterCommande(TObjetInterfacable* /*ACommande*/, Ref<IErreur>& /*AErreur*/) {}

    void SetVersion(std::initializer_list<uint8_t> ANumeros) { FVersion = TypeVersion(ANumeros); }
    void SetVersion(const QByteArray& ANumeros) { FVersion = TypeVersion(ANumeros); }
    const TypeVersion& Version() const { return FVersion; }
    const QString& Nom() const { return FNom; }
    TObjetInterfacable* Proprietaire() const { return FProprietaire; }
    IInfosNetBase* InfosNetBase() const { return FInfosNetBase; }
    TMulticastEvent<TOnDeleteCustomNetDonnee>& OnDelete() { return *FOnDelete; }

private:
    // Deserialiser in two halves, for a read whose last step runs on another thread: the
    // bulk load's alone (load/DeclarationLecture.h).
    friend class TAccesLectureDonnee;
    void LireSansTerminer(IFormatter* AFormatter, Ref<IResultat>& ACollecte);
    void TerminerLecture(Ref<IResultat>& ACollecte);

    std::unique_ptr<TMulticastEvent<TOnDeleteCustomNetDonnee>> FOnDelete;
    bool FEnvoiPartiel = false;
    QString FNom;
    TObjetInterfacable* FProprietaire;
    IInfosNetBase* FInfosNetBase = nullptr;  // the owner's, not counted
    TypeVersion FVersion;
};

// Options of the articles of a network table.
struct TypeOptionsArticleNet {
    bool AvecConversionNet = false;    // articles go through NetVersArticle / ArticleVersNet
    bool AvecCanary = true;            // each article on the stream follows a 4-byte canary
    bool SerialisationParRTTI = true;  // the article serialiser comes from type information

    // One byte each, as CreerSerialisateurArticle receives them: the first two in the
    // low 16 bits, SerialisationParRTTI in bits 16 to 23.
    int32_t Packer() const {
        return int32_t(AvecConversionNet) | int32_t(AvecCanary) << 8 | int32_t(SerialisationParRTTI) << 16;
    }
    static bool SerialisationParRTTIDe(int32_t AOptions) { return ((AOptions >> 16) & 0xFF) != 0; }
};

// Operations of a client's command on an article.
inline constexpr int32_t cOperationArticleCreation = 0;
inline constexpr int32_t cOperationArticleModification = 1;
inline constexpr int32_t cOperationArticleSuppression = 2;

class TCustomNetTable : public TCustomNetDonnee {
    ORV_CLASSE(TCustomNetTable, TCustomNetDonnee)
public:
    // The serialiser and the article's container come from virtual operations, so they
    // are made on first need (Preparer), once the object is whole.
    TCustomNetTable(TObjetInterfacable* AProprietaire, std::initializer_list<uint8_t> AVersion,
                    const QString& ANom, bool ALibererAZero = false);
    ~TCustomNetTable() override;

    virtual TypeOptionsArticleNet OptionsArticle() { return {}; }
    virtual Ref<ISerialisateurParametre> CreerSerialisateurArticle(int32_t AOptions) = 0;
    virtual void AvantCommandeArticle(int32_t /*AOperation*/, uint32_t /*ANumero*/) {}
    virtual void ApresCommandeArticle(int32_t /*AOperation*/, uint32_t /*ANumero*/) {}
    // ANet is the net record in the serialiser's native form, AArticle the memory article.
    virtual void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AOption) = 0;
    virtual void ArticleVersNet(const void* AArticle, void* ANet, Ref<IResultat>& AErreur, uint32_t ANumero,
                                bool AOption) = 0;
    virtual int32_t NombreArticlesNet() = 0;
    virtual void OptionActivee(int32_t /*AOption*/) {}
    virtual void OptionDesactivee(int32_t /*AOption*/) {}
    virtual void Reinitialiser() {}
    virtual void ApresConversionArticle(void* /*ANet*/, uint32_t /*ANumero*/, Ref<IResultat>& /*AErreur*/,
                                        void* /*AArticle*/) {}

    // Options, serialiser and the article's container; does nothing the second time.
    void Preparer();

    // A container for one net record made by the article serialiser; the caller owns it
    // and hands it back to LibererConteneurArticle before it ends.
    std::unique_ptr<TConteneurParametre> CreerConteneurArticle(TGestionnaireConteneurs& AGestionnaire,
                                                               const QString& ANom);
    // Ends the value held (objects held by reference are not freed).
    void LibererConteneurArticle(TConteneurParametre* AConteneur);
    int32_t TailleArticleNet();
    void ConvertirNetVersArticle(TConteneurParametre* AConteneur, void* AArticle, Ref<IResultat>& AErreur,
                                 bool AOption);
    // Empties the net record first, then converts into it.
    void ConvertirArticleVersNet(const void* AArticle, TConteneurParametre* AConteneur,
                                 Ref<IResultat>& AErreur, uint32_t ANumero, bool AOption);

    // Asked for each article read: the test stays inline, the preparation out of line.
    const TypeOptionsArticleNet& GetOptionsArticle() {
        if (!FPrepare) [[unlikely]]
            Preparer();
        return FOptionsArticle;
    }
    ISerialisateurParametre* SerialisateurArticle() {
        if (!FSerialisateurArticle) Preparer();
        return FSerialisateurArticle.get();
    }
    TConteneurParametre* ConteneurArticle() {
        if (!FPrepare) [[unlikely]]
            Preparer();
        return FConteneurArticle.get();
    }
    TGestionnaireConteneurs& GestionnaireConteneurs() { return *FGestionnaireConteneurs; }

private:
    bool FPrepare = false;
    TypeOptionsArticleNet FOptionsArticle;
    Ref<ISerialisateurParametre> FSerialisateurArticle;
    std::unique_ptr<TGestionnaireConteneurs> FGestionnaireConteneurs;
    std::unique_ptr<TConteneurParametre> FConteneurArticle;  // ends before the manager
};

// The usual CreerSerialisateurArticle of a table: from the net record's type
// information when SerialisationParRTTI is packed in AOptions, else ATaille raw bytes.
Ref<ISerialisateurParametre> SerialisateurParametrePourType(const TypeDesc* ATypeInfo, int32_t ATaille,
                                                            int32_t AOptions);

// Gathering results into one error. Each does nothing for a nil result or object (or an
// object that is no result); the receiving error is made, with its title, only when
// the first result arrives.
void AjouterObjetResultatAErreur(TObjetInterfacable* AObjet, Ref<IErreur>& AErreur, const QString& ATitre);
void AjouterResultatAErreur(IResultat* AResultat, Ref<IErreur>& AErreur, const QString& ATitre);
void AjouterObjetResultatAErreurFmt(TObjetInterfacable* AObjet, Ref<IErreur>& AErreur, QStringView AFormat,
                                    std::initializer_list<FormatArg> AArgs);
void AjouterResultatAErreurFmt(IResultat* AResultat, Ref<IResultat>& AReceveur, QStringView AFormat,
                               std::initializer_list<FormatArg> AArgs);

}  // namespace orv
