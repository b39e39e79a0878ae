#include "netforms/NetXiOV.h"

#include <algorithm>
#include <cstring>

#include "foundation/runtime/Format.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

bool VersionAvantSeuil(const TypeVersion& AVersion, const TypeVersion& AVersionSeuil) {
    return TypeVersion(AVersion, 3) < AVersionSeuil;
}

TypeOptionsFormatNet DonnerOptionsFormat(TypeProduitKestrany AProduit, const TypeVersion& AVersion) {
    TypeOptionsFormatNet o;  // False, True, True
    const auto depuis = [&AVersion](std::initializer_list<uint8_t> ASeuil) {
        return !VersionAvantSeuil(AVersion, TypeVersion(ASeuil));
    };
    switch (AProduit) {
        case PKX_Tarquo:
            o.AvecCanary = depuis({16, 0, 0});
            o.SerialisationParRTTI = depuis({15, 0, 0});
            break;
        case PKX_Semravel:
            o.AvecCanary = depuis({11, 0, 0});
            o.SerialisationParRTTI = depuis({11, 0, 0});
            break;
        case PKX_OV:
            o.AvecCanary = depuis({8, 0, 2});
            o.SerialisationParRTTI = depuis({8, 0, 0});
            break;
        default:  // the defaults, for the tester and for products without their own history
            break;
    }
    return o;
}

bool TypeSansDonneesGerees(const TypeDesc* AType) {
    if (!AType) return true;
    switch (AType->Kind) {
        case TTypeKind::tkRecord:
            return std::all_of(AType->Champs.begin(), AType->Champs.end(),
                               [](const TChampDesc& c) { return TypeSansDonneesGerees(c.TypeChamp()); });
        case TTypeKind::tkArray:
            return !AType->Element || TypeSansDonneesGerees(AType->Element());
        case TTypeKind::tkInteger:
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkFloat:
        case TTypeKind::tkSet:
        case TTypeKind::tkInt64:
            return true;
        default:  // strings, dynamic arrays, references and whatever else owns memory
            return false;
    }
}

// ---------------------------------------------------------------------------
// TDepaquetageNet

namespace {

// Whether a field of the raw image is its C++ storage as it stands: what the raw
// transfer moves as bytes when both sizes agree (little-endian ordinals, Single, Double,
// Currency, Comp, and values without fields such as week sets). A set holds its wire
// bytes, so one of the same size is bytes too; a set padded on the wire (3 bytes in 4)
// and Extended convert.
bool BrutEstStockageNet(const TypeDesc& AType) {
    if (AType.Taille != AType.Taille32 || AType.Taille == 0) return false;
    switch (AType.Kind) {
        case TTypeKind::tkFloat:
            return AType.FloatType != TFloatType::ftExtended;
        case TTypeKind::tkSet:
            return true;
        case TTypeKind::tkRecord:
            return AType.Champs.empty();
        default:
            return true;
    }
}

// ATaille bytes, with moves of known size up to 32 (two overlapping ones) so that the
// short runs of a record cost no library call.
inline void CopierOctetsNet(char* ADestination, const uint8_t* ASource, uint32_t ATaille) {
    const auto deux = [&](auto AMot) {
        constexpr uint32_t k = sizeof AMot;
        std::memcpy(&AMot, ASource, k);
        std::memcpy(ADestination, &AMot, k);
        std::memcpy(&AMot, ASource + ATaille - k, k);
        std::memcpy(ADestination + ATaille - k, &AMot, k);
    };
    struct TSeize {
        uint64_t Mots[2];
    };
    if (ATaille > 32)
        std::memcpy(ADestination, ASource, ATaille);
    else if (ATaille >= 16)
        deux(TSeize());
    else if (ATaille >= 8)
        deux(uint64_t());
    else if (ATaille >= 4)
        deux(uint32_t());
    else if (ATaille >= 2)
        deux(uint16_t());
    else if (ATaille == 1)
        *ADestination = char(*ASource);
}

}  // namespace

std::unique_ptr<const TDepaquetageNet> TDepaquetageNet::Construire(const TypeDesc* AType) {
    if (!AType || AType->Kind != TTypeKind::tkRecord || AType->Champs.empty()) return nullptr;
    auto d = std::unique_ptr<TDepaquetageNet>(new TDepaquetageNet);
    // Offsets come from the field accessors, which only add to the address they get.
    TStockageValeur modele(AType->Taille);
    char* base = static_cast<char*>(modele.Adresse());
    d->Ajouter(AType, base, base, 0);
    return d;
}

void TDepaquetageNet::Ajouter(const TypeDesc* AType, char* ABase, char* AValeur, uint32_t ABrut) {
    const auto valeur = uint32_t(AValeur - ABase);
    if (BrutEstStockageNet(*AType)) {
        // Bytes that follow bytes on both sides are copied at once.
        if (!FCopies.empty()) {
            TCopie& c = FCopies.back();
            if (c.Brut + c.Taille == ABrut && c.Valeur + c.Taille == valeur) {
                c.Taille += AType->Taille32;
                return;
            }
        }
        FCopies.push_back({ABrut, valeur, AType->Taille32});
    } else if (AType->Kind == TTypeKind::tkRecord && !AType->Champs.empty()) {
        for (const TChampDesc& c : AType->Champs)
            if (const TypeDesc* t = c.TypeChamp(); t && c.Offset32 + t->Taille32 <= AType->Taille32)
                Ajouter(t, ABase, static_cast<char*>(c.Dans(AValeur)), ABrut + c.Offset32);
    } else if (AType->Kind == TTypeKind::tkSet && AType->EcrireOctetsEnsemble) {
        FEnsembles.push_back({ABrut, valeur, AType->EcrireOctetsEnsemble});
    } else {
        // The raw serialiser's own plan for this one field keeps its conversion exact.
        Ref<ISerialisateurParametre> s(
            ::orv::Creer<TSerialisateurParametreRaw>(int32_t(AType->Taille32), true));
        FConversions.push_back({ABrut, valeur, PlanTransfert(s.get(), AType), s});
    }
}

void TDepaquetageNet::Depaqueter(const uint8_t* ABrut, void* AValeur) const {
    char* v = static_cast<char*>(AValeur);
    for (const TCopie& c : FCopies) CopierOctetsNet(v + c.Valeur, ABrut + c.Brut, c.Taille);
    for (const TEtapeEnsemble& e : FEnsembles) e.Ecrire(v + e.Valeur, ABrut + e.Brut);
    for (const TConversion& c : FConversions) c.Plan->DepuisNatif(ABrut + c.Brut, v + c.Valeur);
}

void LeverEcritureFormeAncienne(const QString& ATag) {
    throw EInvalidOperation(QStringLiteral("%1 : forme ancienne en lecture seule").arg(ATag));
}

// ---------------------------------------------------------------------------

TypeOptionsFormatNet TNetXiCommunProduits::DonnerOptionsFormat() {
    return orv::DonnerOptionsFormat(ProduitBase(), VersionBase());
}

TypeProduitKestrany TNetXiCommunProduits::ProduitBase() const {
    if (Ref<IProduitNetBase> p = Supports<IProduitNetBase>(Proprietaire())) return p->GetProduitBase();
    return PKX_NONASSIGNE;
}

TypeVersion TNetXiCommunProduits::VersionBase() const {
    return InfosNetBase() ? InfosNetBase()->GetVersionBase() : TypeVersion();
}

TNetXiOV::TNetXiOV(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
                   const QString& ATag, Ref<ISignalModificationNetXi> ASignal, const QByteArray& AVersion)
    : TNetXiCommunProduits(ANetBase, ABase, ATable, ATag, std::move(ASignal), AVersion),
      FBaseOV(dynamic_cast<TBaseXiOV*>(ABase)) {
    if (!FBaseOV) throw EInvalidCast(SysConst_SInvalidCast);
}

// ---------------------------------------------------------------------------
// Resolvers

namespace {

QString NomTableAppelanteNetXiOV(TXiClientServeur_* ATable) {
    return ATable ? ATable->ClassName() : LoadResString(NetXiOV_RS_TableObsolete);
}

// An ident's number as the table itself finds it (IdentDepuisNumero is the other way).
uint32_t NumeroParIdentDeTable(uint32_t AIdent, bool AZeroManquant, uint32_t ADefaut, bool AAvecDefaut,
                               Ref<IResultat>& AErreur, TXiClientServeur_* ATable,
                               TXiClientServeur_* ATableAppelante) {
    if (AIdent != 0 && ATable)
        if (const uint32_t n = ATable->NumeroParIdent(AIdent)) return n;
    return ReferenceManquante(AIdent, AZeroManquant, ADefaut, AAvecDefaut, AErreur, ATable, ATableAppelante,
                              true);
}

}  // namespace

// A zero, or a value the table has no article for: 0, the default, or 0 and the error.
uint32_t ReferenceManquante(uint32_t AValeur, bool AZeroManquant, uint32_t ADefaut, bool AAvecDefaut,
                            Ref<IResultat>& AErreur, TXiClientServeur_* ATable,
                            TXiClientServeur_* ATableAppelante, bool ADepuisIdent) {
    if (AValeur == 0 && !AZeroManquant) return 0;
    if (AAvecDefaut) return ADefaut;
    const QString inexistant =
        Format(LoadResString(NetXiOV_RS_ArticleInexistant), {ATable ? ATable->ClassName() : QString()});
    const QString detail =
        Format(LoadResString(ADepuisIdent ? NetXiOV_RS_DetailIdent : NetXiOV_RS_DetailNumero),
               {inexistant, int32_t(AValeur)});
    AjouterResultatAErreurFmt(
        NouveauResultat<TErreur>(detail).get(), AErreur,
        LoadResString(ADepuisIdent ? NetXiOV_RS_ErreurDeserialisation : NetXiOV_RS_ErreurSerialisation),
        {NomTableAppelanteNetXiOV(ATableAppelante)});
    return 0;
}

uint32_t NumeroDepuisIdent(TXiClientServeur_* ATable, uint32_t AIdent, bool AZeroManquant, uint32_t ADefaut,
                           bool AAvecDefaut, Ref<IResultat>& AErreur, TXiClientServeur_* ATableAppelante) {
    // A table being read resolves through the numbers remembered for its read.
    if (AIdent != 0)
        if (TResolutionIdents* idents = TPorteeResolutionsIdents::ResolutionIdents(ATable))
            if (const uint32_t n = idents->Numero(AIdent)) return n;
    return NumeroParIdentDeTable(AIdent, AZeroManquant, ADefaut, AAvecDefaut, AErreur, ATable,
                                 ATableAppelante);
}

uint32_t TTableReferencee::NumeroDepuisIdent(uint32_t AIdent, bool AZeroManquant, uint32_t ADefaut,
                                             bool AAvecDefaut, Ref<IResultat>& AErreur,
                                             TXiClientServeur_* ATableAppelante) {
    // Without a read under way the table itself is asked.
    if (AIdent != 0)
        if (TResolutionIdents* r = Resolutions()) {
            if (const uint32_t n = r->Numero(AIdent)) return n;
            if (AAvecDefaut) return ADefaut;
        }
    return NumeroParIdentDeTable(AIdent, AZeroManquant, ADefaut, AAvecDefaut, AErreur, FTable,
                                 ATableAppelante);
}

}  // namespace orv
