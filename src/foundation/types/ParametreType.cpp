#include "foundation/types/ParametreType.h"

namespace orv {

// ---------------------------------------------------------------------------
// Links between class and data-type descriptors

TAvecMetaInfoTypeDonnee::~TAvecMetaInfoTypeDonnee() {
    // The host class descriptor is being destroyed: nothing is asked of it, only its
    // address compared, so that the data type is left with no link to freed memory.
    if (!FMetaInfo || !FHote) return;
    if (Ref<IAvecClasseParametre> avec = Supports<IAvecClasseParametre>(FMetaInfo)) {
        auto* lien = dynamic_cast<TAvecClasseParametre*>(avec.get());
        if (lien ? lien->Lien() == FHote : false) avec->SetMetaInfoClasseParametre(nullptr);
    }
}

void TClasseParametre::DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfo) const {
    AMetaInfo->AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurParametre>(this));
    AMetaInfo->AjouterExtension(IInstanciateurParametre::IID, Creer<TInstanciateurParametre>(this));
    // Whichever way the class is declared first, its data type gets linked.
    LierTypeDonnee(AMetaInfo);
}

Ref<IMetaInfoClasse> TClasseParametre::DeclarerMetaInfoClasse() const {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> mc = TClasseSerialisable::DeclarerMetaInfoClasse();
    LierTypeDonnee(mc.get());
    return mc;
}

void TClasseParametre::LierTypeDonnee(IMetaInfoClasse* AMetaInfo) const {
    if (!AMetaInfo || Supports<IAvecMetaInfoTypeDonnee>(AMetaInfo)) return;
    Ref<IMetaInfo> type = DeclarerMetaInfoTypeDonnee();
    if (!type) return;  // abstract class: no data type
    AMetaInfo->AjouterExtension(IAvecMetaInfoTypeDonnee::IID,
                                Creer<TAvecMetaInfoTypeDonnee>(type, AMetaInfo));
    // The first parameter class declared for a data type stays attached to it. A data type
    // outliving the descriptor it was linked to (a registry put back, say) has lost its
    // link: the class declared now takes the place.
    if (Ref<IAvecClasseParametre> avec = Supports<IAvecClasseParametre>(type)) {
        if (!avec->GetMetaInfoClasseParametre()) avec->SetMetaInfoClasseParametre(AMetaInfo);
    } else {
        type->AjouterExtension(IAvecClasseParametre::IID, Creer<TAvecClasseParametre>(AMetaInfo));
    }
}

TObjetInterfacable* TInstanciateurParametre::CreerInstance() {
    // Made without self-freeing: a reader that hands the object to an owner
    // (ReadObjectInstance) would otherwise end it on letting its own reference go;
    // ReadObject marks it to end with its last reference, as a self-freeing one would.
    return static_cast<const TClasseParametre*>(FClasse)->CreerParametre(QString(), false);
}

Ref<ICustomParametre> TInstanciateurParametre::Instancier(const QString& ANom) {
    return Ref<ICustomParametre>(static_cast<const TClasseParametre*>(FClasse)->CreerParametre(ANom, true));
}

// ---------------------------------------------------------------------------
// TCustomParametre

TCustomParametre::~TCustomParametre() = default;

void TCustomParametre::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    if (dynamic_cast<const TFSElements*>(AFormat)) return SerialiserValeur(AFormatter, AFormat);
    AFormatter->WriteBoolean(false);
    AFormatter->WriteString(FNom);
    AFormatter->WriteBoolean(FLibererValeur);
    AFormatter->WriteLongInt(FNumero);
    SerialiserValeur(AFormatter, AFormat);
}

void TCustomParametre::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    if (dynamic_cast<const TFSElements*>(AFormat)) return DeserialiserValeur(AFormatter, AFormat);
    bool marqueur;
    AFormatter->ReadBoolean(marqueur);
    FNom.clear();
    AFormatter->ReadString(FNom);
    AFormatter->ReadBoolean(FLibererValeur);
    AFormatter->ReadLongInt(FNumero);
    DeserialiserValeur(AFormatter, AFormat);
}

Ref<IMetaInfoClasse> TCustomParametre::GetMetaInfoClasse() {
    return static_cast<const TClasseParametre&>(GetClass()).DeclarerMetaInfoClasse();
}

void TCustomParametre::Assigner(TCustomParametre* ASource) {
    if (!ASource) return;
    FNom = ASource->FNom;
    FLibererValeur = ASource->FLibererValeur;
}

TCustomTracable& TCustomParametre::EtatTrace() {
    if (!FTrace) FTrace = CreerPossede<TCustomTracable>();
    return *FTrace;
}

bool TCustomParametre::GetTraceActive() {
    return EtatTrace().GetTraceActive();
}

void TCustomParametre::SetTraceActive(bool AValeur) {
    EtatTrace().SetTraceActive(AValeur);
}

QString TCustomParametre::TracerAttributs(TCustomTraceur*) {
    return {};
}

QString TCustomParametre::TracerValeur(bool, TCustomTraceur*) {
    return {};
}

QString TCustomParametre::Tracer(bool AComplet, TCustomTraceur* ATraceur) {
    return TracerObjet(*this, ClassName(), AComplet, ATraceur);
}

QString TCustomParametre::TracerParDefaut() {
    return GetTraceActive() ? Tracer(false, nullptr) : QString();
}

}  // namespace orv
