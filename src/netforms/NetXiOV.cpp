#include "netforms/NetXiOV.h"

#include <algorithm>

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

uint32_t ResoudreNetXiOV(uint32_t AValeur, bool AZeroManquant, uint32_t ADefaut, bool AAvecDefaut,
                         Ref<IResultat>& AErreur, TXiClientServeur_* ATable,
                         TXiClientServeur_* ATableAppelante, bool ADepuisIdent) {
    if (AValeur == 0 && !AZeroManquant) return 0;
    if (AValeur != 0 && ATable) {
        const uint32_t r = ADepuisIdent ? ATable->NumeroParIdent(AValeur) : ATable->IdentParNumero(AValeur);
        if (r != 0) return r;
    }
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

}  // namespace

uint32_t NumeroDepuisIdent(TXiClientServeur_* ATable, uint32_t AIdent, bool AZeroManquant, uint32_t ADefaut,
                           bool AAvecDefaut, Ref<IResultat>& AErreur, TXiClientServeur_* ATableAppelante) {
    return ResoudreNetXiOV(AIdent, AZeroManquant, ADefaut, AAvecDefaut, AErreur, ATable, ATableAppelante,
                           true);
}

uint32_t IdentDepuisNumero(TXiClientServeur_* ATable, uint32_t ANumero, bool AZeroManquant, uint32_t ADefaut,
                           bool AAvecDefaut, Ref<IResultat>& AErreur, TXiClientServeur_* ATableAppelante) {
    return ResoudreNetXiOV(ANumero, AZeroManquant, ADefaut, AAvecDefaut, AErreur, ATable, ATableAppelante,
                           false);
}

}  // namespace orv
