// The family every net table of the planning stands on. A planning table travels (in
// client/server orders and in the base file) as one packed net record; its net table
// converts between that record and the memory article. The format options (canary
// before each article, record written field by field or as its raw image) depend on the
// product and the version that wrote the base, and are fixed once per net table.
//
// References travel as idents and live in memory as article numbers; the two resolvers
// at the bottom turn one into the other and gather what they cannot resolve.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/NetDonnee.h"
#include "foundation/types/ParametresBase.h"
#include "foundation/types/SerialisateursParametres.h"
#include "foundation/types/TypeDesc.h"
#include "load/DeclarationLecture.h"
#include "model/sql/GestionStructure.h"
#include "persistance/NetBase.h"
#include "persistance/NetXiTrans.h"
#include "xi/ReferencesDeclarees.h"

namespace orv {

class TBaseXiOV;
struct TDescriptionSQLDeclaree;

ORV_RESOURCESTRING(NetXiOV_RS_ErreurDeserialisation, u"Erreur conversion déserialisation %s");
ORV_RESOURCESTRING(NetXiOV_RS_ErreurSerialisation, u"Erreur conversion sérialisation %s");
ORV_RESOURCESTRING(NetXiOV_RS_DetailIdent, u"%s - IDENT = %d");
ORV_RESOURCESTRING(NetXiOV_RS_DetailNumero, u"%s - Numero = %d");
ORV_RESOURCESTRING(NetXiOV_RS_ArticleInexistant, u"Article inexistant %s");
ORV_RESOURCESTRING(NetXiOV_RS_TableObsolete, u"Table obsolète et supprimée");

// The three format options of a net table under their names in the planning's net
// forms: LectureSpecifique is AvecConversionNet, AvecCanari AvecCanary, ParChamps
// SerialisationParRTTI.
using TypeOptionsFormatNet = TypeOptionsArticleNet;

// The product kind that wrote the base, from the base file's header. A net base that
// does not offer it is taken for a base without product (default options).
struct IProduitNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{6B0E2F4A-93C1-4D7E-A85B-1C3F7D92E064}");
    virtual TypeProduitKestrany GetProduitBase() = 0;
};

// Options of a base written by AProduit at AVersion (cut or padded to three numbers).
TypeOptionsFormatNet DonnerOptionsFormat(TypeProduitKestrany AProduit, const TypeVersion& AVersion);

// True when AVersion, cut or padded to three numbers, is below the three-number AVersionSeuil.
bool VersionAvantSeuil(const TypeVersion& AVersion, const TypeVersion& AVersionSeuil);

// Writing through an older form: EInvalidOperation naming the table's tag.
[[noreturn]] void LeverEcritureFormeAncienne(const QString& ATag);

// Base of every net table of the planning, the common-product tables included.
class TNetXiCommunProduits : public TNetXiTrans {
    ORV_CLASSE(TNetXiCommunProduits, TNetXiTrans)
public:
    using TNetXiTrans::TNetXiTrans;

    TypeOptionsArticleNet OptionsArticle() override { return DonnerOptionsFormat(); }
    // By the owner's product kind and base version; an older form may force
    // LectureSpecifique.
    virtual TypeOptionsFormatNet DonnerOptionsFormat();

    // PKX_NONASSIGNE when the owner does not tell.
    TypeProduitKestrany ProduitBase() const;
    // Empty without an owner that tells.
    TypeVersion VersionBase() const;

    // A cleared net record of the table's own type, handed with its descriptor to AFaire,
    // for a caller that reaches a record through its descriptor alone (the SQL export and
    // the tests of its rows); false, AFaire not called, for a table without a typed net
    // record.
    virtual bool AvecRecordNet(const std::function<void(const TypeDesc& AType, void* ANet)>& AFaire) {
        (void)AFaire;
        return false;
    }
    // Article ANumero converted as ExporterArticle converts it, straight into ANet, a net
    // record of the type AvecRecordNet hands (all of it set again), without the detour
    // through the serialiser's form and back; false, ANet untouched, when ANumero is not an
    // article or the table has no typed net record. Errors go where ExporterArticle sends
    // them.
    virtual bool ExporterRecordNet(uint32_t ANumero, void* ANet) {
        (void)ANumero, (void)ANet;
        return false;
    }

protected:
    // True where the typed conversion ExporterRecordNet makes sets every field of the net
    // record, as a declared form's checked correspondence does: the export then reuses one
    // record for a table's rows without clearing it for each, which for a large record cost
    // as much as the conversion. Declared here once: typed conversions may nest.
    virtual bool ConversionCouvreLeNet() const { return false; }
};

// The table that field M (&Record::Champ) refers to, as its record declares it
// (ORV_REFERENCES): a hand-written form looks a reference up there, as a declared form's
// Reference<&A::Champ> does, rather than naming the table again.
template <auto M>
requires(!std::is_void_v<TTableReferenceePar<M>>) using TTableDe = TTableReferenceePar<M>;

// A planning net table: reaches the other record tables through the planning base.
class TNetXiOV : public TNetXiCommunProduits {
    ORV_CLASSE(TNetXiOV, TNetXiCommunProduits)
public:
    // ABase must be a TBaseXiOV: any other raises EInvalidCast.
    TNetXiOV(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable, const QString& ATag,
             Ref<ISignalModificationNetXi> ASignal, const QByteArray& AVersion);

    TBaseXiOV* BaseOV() const { return FBaseOV; }

    // For DeclarerLecture: the tables and parameter blocks of classes X of the planning
    // base, which a form's read looks its references and values up in; false without the
    // base.
    template <class... X, class B = TBaseXiOV>
    bool Consulter(TDeclarationLecture& ALecture) const {
        B* base = FBaseOV;  // whole where a form names its tables
        if (!base) return false;
        [[maybe_unused]] const auto ajouter = [&](auto* AObjet) {
            if (!AObjet) return;
            if constexpr (std::is_base_of_v<TParametresBase, std::remove_pointer_t<decltype(AObjet)>>)
                ALecture.Blocs.push_back(AObjet);
            else
                ALecture.Tables.push_back(AObjet);
        };
        (ajouter(base->template Objet<X>()), ...);
        return true;
    }

    // The table's SQL table for the SQL export: none here (False); a table that has one
    // fills ATable and answers True.
    virtual bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) {
        (void)AStructures, (void)ATable;
        return false;
    }
    // The named fields of one SQL row from one net record (in the table's net record
    // type); nothing here.
    virtual void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
        (void)AChamps, (void)ANet;
    }
    // The declaration RemplirLigneSQL fills every row from and nothing else, for the
    // export to write rows straight from it; nullptr for a filler with logic of its own.
    virtual const TDescriptionSQLDeclaree* LigneSQLDeclaree() const { return nullptr; }

private:
    TBaseXiOV* FBaseOV;  // the base's, not owned
};

// Packed net records: fields follow each other without alignment, so the declared size
// (the raw image) is the sum of the field sizes. Used in place of ORV_RECORD.
namespace detail {
inline TypeDesc PaqueterRecordNet(TypeDesc d) {
    uint32_t offset = 0;
    for (TChampDesc& c : d.Champs) {
        c.Offset32 = offset;
        offset += c.TypeChamp()->Taille32;
    }
    d.Taille32 = offset;
    d.Alignement32 = 1;
    return d;
}
}  // namespace detail

template <class R>
TypeDesc DecrireRecordNet(const char* ANom, std::initializer_list<TChampDesc> AChamps) {
    return detail::PaqueterRecordNet(DecrireRecord<R>(ANom, AChamps));
}

// A net record R that derives from net record B and adds AChamps after B's fields: a
// later layout that an older one is the beginning of, its fields stated once. B's field
// accessors take R's address, so B must sit at R's start (single, non-virtual).
template <class R, class B>
TypeDesc DecrireRecordNetSuite(const char* ANom, std::initializer_list<TChampDesc> AChamps) {
    static_assert(std::is_base_of_v<B, R> && !std::is_polymorphic_v<R>);
    static const R modele{};
    if (static_cast<const void*>(static_cast<const B*>(&modele)) != static_cast<const void*>(&modele))
        throw EInvalidOperation(u"Record net "_qs + QString::fromLatin1(ANom) + u" : base décalée"_qs);
    TypeDesc d = DecrireRecord<R>(ANom, AChamps);
    const std::vector<TChampDesc>& debut = TypeInfo<B>()->Champs;
    d.Champs.insert(d.Champs.begin(), debut.begin(), debut.end());
    return detail::PaqueterRecordNet(std::move(d));
}

#define ORV_RECORD_NET(R, ...)                                                          \
    inline const ::orv::TypeDesc& orvTypeDesc(R*) {                                     \
        using Self = R;                                                                 \
        static const ::orv::TypeDesc d = ::orv::DecrireRecordNet<R>(#R, {__VA_ARGS__}); \
        return d;                                                                       \
    }                                                                                   \
    static_assert(true)
// R derives from net record B: B's fields, then those listed.
#define ORV_RECORD_NET_SUITE(R, B, ...)                                                         \
    inline const ::orv::TypeDesc& orvTypeDesc(R*) {                                             \
        using Self = R;                                                                         \
        static const ::orv::TypeDesc d = ::orv::DecrireRecordNetSuite<R, B>(#R, {__VA_ARGS__}); \
        return d;                                                                               \
    }                                                                                           \
    static_assert(true)

// The bytes of one net record in the base's form (its raw image, or its fields one by
// one): what the article serialiser of a table with these options reads and writes.
template <class TNet>
int32_t TailleDeclareeNet() {
    return int32_t(TypeInfo<TNet>()->Taille32);
}

// A packed net record's raw image unpacked into its typed record, as the transfer plan
// of a raw serialiser of that size would leave it. Reading a table moves every record
// this way: fields whose bytes are their C++ storage are copied in runs of known size,
// sets through their descriptor, and the others (Extended) through a plan of their own.
class TDepaquetageNet {
public:
    // The unpacking of AType's raw image; nil when AType is not a record with fields.
    static std::unique_ptr<const TDepaquetageNet> Construire(const TypeDesc* AType);
    // ABrut: the record's Taille32 bytes.
    void Depaqueter(const uint8_t* ABrut, void* AValeur) const;
    // True when every field's bytes in the raw image are its C++ storage as it stands, so
    // that a field may be read from the image by copying its bytes.
    bool ChampsEnOctets() const { return FEnsembles.empty() && FConversions.empty(); }

private:
    struct TCopie {
        uint32_t Brut;    // offset in the raw image
        uint32_t Valeur;  // offset in the C++ record
        uint32_t Taille;  // in bytes
    };
    struct TConversion {
        uint32_t Brut;
        uint32_t Valeur;
        std::shared_ptr<const TPlanTransfert> Plan;  // of a raw serialiser kept in Serialisateur
        Ref<ISerialisateurParametre> Serialisateur;
    };
    struct TEtapeEnsemble {
        uint32_t Brut;
        uint32_t Valeur;
        void (*Ecrire)(void* p, const uint8_t* in);  // the set's EcrireOctetsEnsemble
    };
    void Ajouter(const TypeDesc* AType, char* ABase, char* AValeur, uint32_t ABrut);

    std::vector<TCopie> FCopies;
    std::vector<TEtapeEnsemble> FEnsembles;
    std::vector<TConversion> FConversions;
};

namespace detail {
// Moves a typed net record to and from the serialiser's native form, through the plan
// worked out once per serialiser. The native form of a raw serialiser of the record's
// size is its raw image: that one is unpacked straight into the typed record.
template <class TNet>
class TPassageNet {
public:
    void VersNatif(ISerialisateurParametre* s, const TNet& ANet, void* ANatif) {
        Plan(s).VersNatif(&ANet, ANatif);
    }
    void DepuisNatif(ISerialisateurParametre* s, const void* ANatif, TNet& ANet) {
        if (const TDepaquetageNet* d = DepaquetageDe(s))
            d->Depaqueter(static_cast<const uint8_t*>(ANatif), &ANet);
        else
            Plan(s).DepuisNatif(ANatif, &ANet);
    }
    // Nil unless the native form of s is the record's raw image.
    const TDepaquetageNet* DepaquetageDe(ISerialisateurParametre* s) {
        if (s != FSerialisateurDepaquetage) {
            FDepaquetage = EstImageBrute(s) ? Depaquetage() : nullptr;
            FSerialisateurDepaquetage = s;
        }
        return FDepaquetage;
    }

private:
    static bool EstImageBrute(ISerialisateurParametre* s) {
        return dynamic_cast<TSerialisateurParametreRaw*>(s) &&
               s->Taille() == int32_t(TypeInfo<TNet>()->Taille32);
    }
    static const TDepaquetageNet* Depaquetage() {
        static const std::unique_ptr<const TDepaquetageNet> d = TDepaquetageNet::Construire(TypeInfo<TNet>());
        return d.get();
    }
    const TPlanTransfert& Plan(ISerialisateurParametre* s) {
        if (!FPlan || s != FSerialisateur) {
            FPlan = PlanTransfert(s, TypeInfo<TNet>());
            FSerialisateur = s;
        }
        return *FPlan;
    }
    std::shared_ptr<const TPlanTransfert> FPlan;
    ISerialisateurParametre* FSerialisateur = nullptr;
    const TDepaquetageNet* FDepaquetage = nullptr;
    ISerialisateurParametre* FSerialisateurDepaquetage = nullptr;
};
}  // namespace detail

// True when no field of the type, at any depth, holds managed data (strings, dynamic
// arrays, references): its fields one by one are then exactly its raw image.
bool TypeSansDonneesGerees(const TypeDesc* AType);

// Article serialiser of net record TNet with the table's options. A record without
// managed data moves as one block even field by field: the bytes are the same, and the
// block is a single copy instead of one formatter call per field.
template <class TNet>
Ref<ISerialisateurParametre> SerialisateurArticleNet(int32_t AOptions) {
    static const bool sansDonneesGerees = TypeSansDonneesGerees(TypeInfo<TNet>());
    if (sansDonneesGerees) AOptions &= ~(0xFF << 16);
    return SerialisateurParametrePourType(TypeInfo<TNet>(), TailleDeclareeNet<TNet>(), AOptions);
}

namespace detail {
// The typed conversions over Base: the serialiser of TNet and the net record moved
// between the serialiser's native form and the typed record the table converts.
template <class Base, class TArticle, class TNet>
class TNetXiConversions : public Base {
public:
    using Base::Base;

    Ref<ISerialisateurParametre> CreerSerialisateurArticle(int32_t AOptions) override {
        return SerialisateurArticleNet<TNet>(AOptions);
    }
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AMode) override {
        ISerialisateurParametre* s = this->SerialisateurArticle();
        // An unpacked raw image sets every field: the record it lands in is not cleared
        // first, which for a large record costs as much as the unpacking.
        if (const TDepaquetageNet* d = FPassage.DepaquetageDe(s)) {
            d->Depaqueter(static_cast<const uint8_t*>(ANet), &FNetDepaquete);
            ConvertirNetEnArticle(FNetDepaquete, *static_cast<TArticle*>(AArticle), AErreur, AMode);
            return;
        }
        TNet net{};
        FPassage.DepuisNatif(s, ANet, net);
        ConvertirNetEnArticle(net, *static_cast<TArticle*>(AArticle), AErreur, AMode);
    }
    void ArticleVersNet(const void* AArticle, void* ANet, Ref<IResultat>& AErreur, uint32_t ANumero,
                        bool AMode) override {
        TNet net{};
        ConvertirArticleEnNet(*static_cast<const TArticle*>(AArticle), net, AErreur, ANumero, AMode);
        FPassage.VersNatif(this->SerialisateurArticle(), net, ANet);
    }

    bool AvecRecordNet(const std::function<void(const TypeDesc& AType, void* ANet)>& AFaire) override {
        TNet net{};
        AFaire(*TypeInfo<TNet>(), &net);
        return true;
    }
    bool ExporterRecordNet(uint32_t ANumero, void* ANet) override {
        TXiClientServeur_* table = this->Table();
        const TArticleXi_* article = table ? table->Article(ANumero) : nullptr;
        if (!article) return false;
        TNet& net = *static_cast<TNet*>(ANet);
        if (!this->ConversionCouvreLeNet()) net = TNet{};
        Ref<IResultat> erreur;
        ConvertirArticleEnNet(*static_cast<const TArticle*>(table->ContenuArticle(article)), net, erreur,
                              ANumero, false);
        this->SignalerErreurExport(erreur.get());
        return true;
    }

    // A raw image is its own native form: read where it lies, it is unpacked from there.
    // Decided once for the serialiser, which comes with the options.
    const void* LireNetEnPlace(IFormatter* AFormatter) override {
        // Tested positive, the size spares the stream's own test for a negative count.
        if (this->SerialisateurArticle() == FSerialisateurEnPlace && FTailleEnPlace > 0) [[likely]]
            return AFormatter->LireEnPlaceDirect(FTailleEnPlace);
        return LireNetEnPlaceApresDecision(AFormatter);
    }

protected:
    // True when the serialiser's native form is the raw image and each of its fields is
    // its storage as it stands: a form may then read its fields straight from the image.
    // Decided once for the serialiser, which comes with the options.
    bool NatifEnImageOctets() {
        ISerialisateurParametre* s = this->SerialisateurArticle();
        if (s != FSerialisateurImage) [[unlikely]]
            DeciderImageOctets(s);
        return FImageOctets;
    }
    // The empty article moved as a block of known size: through the table's copy, its
    // size and kind are looked up for each record read, which cost as much as the move.
    void PreparerArticleLu(void* ARecord) override {
        if (!this->template CopierArticleVide<TArticle>(ARecord)) Base::PreparerArticleLu(ARecord);
    }
    // LireEtConvertirEnPlace for F, the final form this is: its three steps are direct
    // calls the compiler can inline, where each costs a call through the table otherwise;
    // F::ConvertirLu is its NetVersArticle, inline.
    template <class F>
    bool LireEtConvertirEnPlaceDe(void* ARecord, IFormatter* AFormatter, Ref<IResultat>& AErreur) {
        static_assert(std::is_final_v<F>);
        F& forme = static_cast<F&>(*this);
        const void* net = forme.LireNetEnPlace(AFormatter);
        if (!net) return false;
        forme.PreparerArticleLu(ARecord);
        forme.ConvertirLu(net, ARecord, AErreur, false);
        return true;
    }

public:
    virtual void ConvertirNetEnArticle(const TNet& ANet, TArticle& AArticle, Ref<IResultat>& AErreur,
                                       bool AMode) = 0;
    // ANet arrives cleared, or holds the previous article's where ConversionCouvreLeNet.
    virtual void ConvertirArticleEnNet(const TArticle& AArticle, TNet& ANet, Ref<IResultat>& AErreur,
                                       uint32_t ANumero, bool AMode) = 0;

private:
    // Kept out of the reads that ask, which then save no registers.
    [[gnu::noinline]] void DeciderEnPlace(ISerialisateurParametre* s) {
        FTailleEnPlace =
            !this->GetOptionsArticle().AvecConversionNet && FPassage.DepaquetageDe(s) ? s->Taille() : 0;
        FSerialisateurEnPlace = s;
    }
    // LireNetEnPlace off its usual path: a new serialiser, or no read in place.
    [[gnu::noinline]] const void* LireNetEnPlaceApresDecision(IFormatter* AFormatter) {
        ISerialisateurParametre* s = this->SerialisateurArticle();
        if (s != FSerialisateurEnPlace) DeciderEnPlace(s);
        return FTailleEnPlace ? AFormatter->LireEnPlace(FTailleEnPlace) : nullptr;
    }
    [[gnu::noinline]] void DeciderImageOctets(ISerialisateurParametre* s) {
        const TDepaquetageNet* d = FPassage.DepaquetageDe(s);
        FImageOctets = d && d->ChampsEnOctets();
        FSerialisateurImage = s;
    }

    TPassageNet<TNet> FPassage;
    TNet FNetDepaquete{};  // the raw image unpacked last
    ISerialisateurParametre* FSerialisateurImage = nullptr;
    bool FImageOctets = false;  // for FSerialisateurImage
    ISerialisateurParametre* FSerialisateurEnPlace = nullptr;
    int32_t FTailleEnPlace = 0;  // of the raw image read in place; 0: not read in place
};
}  // namespace detail

// Generic of the common-product tables: the two conversions, without the planning base.
template <class TArticle, class TNet>
class TNetXiCommunProduitsType : public detail::TNetXiConversions<TNetXiCommunProduits, TArticle, TNet> {
public:
    using detail::TNetXiConversions<TNetXiCommunProduits, TArticle, TNet>::TNetXiConversions;
};

// Current form of a planning table.
template <class TArticle, class TNet>
class TNetXiOVType : public detail::TNetXiConversions<TNetXiOV, TArticle, TNet> {
public:
    using detail::TNetXiConversions<TNetXiOV, TArticle, TNet>::TNetXiConversions;
};

// Read-only older form of a planning table: no base is ever written in it, so writing
// is a programming error (EInvalidOperation).
template <class TArticle, class TNet>
class TNetXiOVTypeAncien : public detail::TNetXiConversions<TNetXiOV, TArticle, TNet> {
public:
    using detail::TNetXiConversions<TNetXiOV, TArticle, TNet>::TNetXiConversions;
    void ArticleVersNet(const void*, void*, Ref<IResultat>&, uint32_t, bool) final {
        LeverEcritureFormeAncienne(this->Nom());
    }
    void ConvertirArticleEnNet(const TArticle&, TNet&, Ref<IResultat>&, uint32_t, bool) final {
        LeverEcritureFormeAncienne(this->Nom());
    }
};

// What the net base calls to create net table N (constructor as TNetXiOV's) under
// ATag, its version of introduction AVersion.
template <class N>
TInstanciateurNetXi InstanciateurNetXiOV(const QString& ATag, const QByteArray& AVersion = {}) {
    return [ATag, AVersion](TNetBase* ANetBase, const TypeVersion&, const TypeVersion&,
                            ISessionDeTravail* ASession, const QString&, TXiClientServeur_* ATable,
                            TBaseXi* ABaseXi) -> TNetXi* {
        return Creer<N>(ANetBase, ABaseXi, ATable, ATag, Supports<ISignalModificationNetXi>(ASession),
                        AVersion);
    };
}

// Reference resolvers. ATable: the referenced table; AZeroManquant: a zero value counts
// as missing; ADefaut returned, without error, when AAvecDefaut; otherwise a missing
// reference answers 0 and adds its error to AErreur (a heading naming ATableAppelante,
// nil for an obsolete table, over one detail per failure).
uint32_t NumeroDepuisIdent(TXiClientServeur_* ATable, uint32_t AIdent, bool AZeroManquant, uint32_t ADefaut,
                           bool AAvecDefaut, Ref<IResultat>& AErreur, TXiClientServeur_* ATableAppelante);
// Past a value found in the table (ADepuisIdent: an ident, else a number): 0 for a zero
// that is not missing, else ADefaut or 0 and the error.
uint32_t ReferenceManquante(uint32_t AValeur, bool AZeroManquant, uint32_t ADefaut, bool AAvecDefaut,
                            Ref<IResultat>& AErreur, TXiClientServeur_* ATable,
                            TXiClientServeur_* ATableAppelante, bool ADepuisIdent);
// A found ident inline: the SQL script converts every reference of every row.
inline uint32_t IdentDepuisNumero(TXiClientServeur_* ATable, uint32_t ANumero, bool AZeroManquant,
                                  uint32_t ADefaut, bool AAvecDefaut, Ref<IResultat>& AErreur,
                                  TXiClientServeur_* ATableAppelante) {
    if (ANumero != 0 && ATable)
        if (const uint32_t r = TPorteeIdentsParNumero::IdentParNumero(ATable, ANumero)) return r;
    return ReferenceManquante(ANumero, AZeroManquant, ADefaut, AAvecDefaut, AErreur, ATable, ATableAppelante,
                              false);
}

// A table a form refers to record after record. The numbers remembered for the table
// read under way are looked up once per read instead of once per reference.
class TTableReferencee {
public:
    explicit TTableReferencee(TXiClientServeur_* ATable) : FTable(ATable) {}
    TXiClientServeur_* Table() const { return FTable; }
    // Those of the innermost open scope; nil when none is open or without table.
    TResolutionIdents* Resolutions() {
        const uint64_t serie = TPorteeResolutionsIdents::SerieCourante();
        if (serie != FSerie) {
            TResolutionIdents* r = TPorteeResolutionsIdents::ResolutionIdents(FTable);
            if (!r) return nullptr;
            FResolutions = r;
            FSerie = serie;
        }
        return FResolutions;
    }
    // Whether they were looked up for the scope of serie ASerie, read by the caller; then
    // ResolutionsVues gives them without a test for nil, which they never are then: only a
    // scope's own resolutions are kept under its serie.
    bool VuesDans(uint64_t ASerie) const { return FSerie == ASerie; }
    // Requires: VuesDans the current scope's serie.
    const TResolutionIdents& ResolutionsVues() const { return *FResolutions; }

    // The way beyond the remembered numbers, for what the inline NumeroDepuisIdent below
    // did not answer: looking further, defaults, errors.
    uint32_t NumeroDepuisIdent(uint32_t AIdent, bool AZeroManquant, uint32_t ADefaut, bool AAvecDefaut,
                               Ref<IResultat>& AErreur, TXiClientServeur_* ATableAppelante);

private:
    TXiClientServeur_* FTable;  // not owned
    TResolutionIdents* FResolutions = nullptr;
    // Of the scope FResolutions belongs to; never 0 (no scope) nor a serie whose scope had
    // no resolutions for the table, so that a match alone tells FResolutions is there.
    uint64_t FSerie = ~uint64_t(0);
};

// The table of class X that a form refers to record after record, found in the planning
// base when the form first converts: forms made through their parent's constructor have
// no other place to find it once.
template <class X>
class TTableReferenceeDe {
public:
    template <class B>
    TTableReferencee& Pour(B* ABase) {
        if (!FTrouvee) {
            FTable = TTableReferencee(ABase ? ABase->template Objet<X>() : nullptr);
            FTrouvee = true;
        }
        return FTable;
    }

private:
    TTableReferencee FTable{nullptr};
    bool FTrouvee = false;
};

// NumeroDepuisIdent through ATable's remembered numbers, the same answers. The usual
// cases, a reference found among them or none given, cost no call; always inlined, as
// the compiler otherwise keeps it out of the large conversions that call it a dozen
// times per record, where the call costs as much as the lookup. ASerie: the current
// scope's (TPorteeResolutionsIdents::SerieCourante), which a conversion may read once
// per record, as no call it makes leaves the scope it found open.
[[gnu::always_inline]] inline uint32_t NumeroDepuisIdent(TTableReferencee& ATable, uint64_t ASerie,
                                                         uint32_t AIdent, bool AZeroManquant,
                                                         uint32_t ADefaut, bool AAvecDefaut,
                                                         Ref<IResultat>& AErreur,
                                                         TXiClientServeur_* ATableAppelante) {
    if (AIdent != 0) {
        if (ATable.VuesDans(ASerie))
            if (const uint32_t n = ATable.ResolutionsVues().NumeroRetenu(AIdent)) return n;
    } else if (!AZeroManquant) {
        return 0;
    } else if (AAvecDefaut) {
        return ADefaut;
    }
    return ATable.NumeroDepuisIdent(AIdent, AZeroManquant, ADefaut, AAvecDefaut, AErreur, ATableAppelante);
}
[[gnu::always_inline]] inline uint32_t NumeroDepuisIdent(TTableReferencee& ATable, uint32_t AIdent,
                                                         bool AZeroManquant, uint32_t ADefaut,
                                                         bool AAvecDefaut, Ref<IResultat>& AErreur,
                                                         TXiClientServeur_* ATableAppelante) {
    return NumeroDepuisIdent(ATable, TPorteeResolutionsIdents::SerieCourante(), AIdent, AZeroManquant,
                             ADefaut, AAvecDefaut, AErreur, ATableAppelante);
}

}  // namespace orv
