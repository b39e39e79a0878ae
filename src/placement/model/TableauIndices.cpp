/*
 * Holds 32-bit numbers in one heap block of FCapacite entries, of which the first FNombre are in
 * use. Appending and inserting go through Grandir, which has Reallouer swap in a larger block when
 * needed, so pointers into the block must be fetched after it. Nothing records whether the array
 * is sorted: PositionTriee, ChercherTrie and AjouterTrie rely on ascending order, which Ajouter
 * and Concatener do not keep.
 */
#include "placement/model/TableauIndices.h"

#include <algorithm>
#include <unordered_set>

#include "foundation/runtime/Assertions.h"
#include "foundation/types/MetaInfo.h"

namespace orv {

TObjetSerialisable* TMetaclasseTableauIndices::Create(bool ALibererAZero) const {
    return Creer<TTableauIndices>(ALibererAZero, TTableauIndices::cPasParDefaut);
}

// Makes two separate instantiators, one per identifier, both bound to this class reference.
void TMetaclasseTableauIndices::DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfo) const {
    AMetaInfo->AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurTableauIndices>(this));
    AMetaInfo->AjouterExtension(IInstanciateurObjetSerialisable::IID,
                                Creer<TInstanciateurTableauIndices>(this));
}

TObjetSerialisable* TInstanciateurTableauIndices::Instancier(bool ALibererAZero) {
    return Creer<TTableauIndices>(ALibererAZero, TTableauIndices::cPasParDefaut);
}

TTableauIndices::TTableauIndices(bool ALibererAZero, int32_t APas)
    : TObjetSerialisable(ALibererAZero), FPas(APas) {}

TTableauIndices::~TTableauIndices() = default;

void TTableauIndices::DeclarerInstanciateurs() {
    static_cast<const TClasseSerialisable&>(ClassType()).DeclarerMetaInfoClasse();
}

uint32_t TTableauIndices::GetElement0(int32_t AIndex) const {
    ORV_REQUIRE(AIndex >= 0 && AIndex < FNombre);
    return FEntrees[size_t(AIndex)];
}

void TTableauIndices::Vider() {
    FEntrees.reset();
    FNombre = 0;
    FCapacite = 0;
}

// With 3, 7, 9 stored, 7 gives 2, 8 gives 3 and 10 gives 4.
int32_t TTableauIndices::PositionTriee(uint32_t n) const {
    const uint32_t* debut = FEntrees.get();
    return int32_t(std::lower_bound(debut, debut + FNombre, n) - debut) + 1;
}

// APosition is set even when n is absent: it is then where AjouterTrie puts n. The bound is tested
// first because position FNombre + 1 has no entry to read.
bool TTableauIndices::ChercherTrie(uint32_t n, int32_t& APosition) const {
    APosition = PositionTriee(n);
    return APosition <= FNombre && FEntrees[size_t(APosition - 1)] == n;
}

// APosition keeps its former value when nothing matches.
bool TTableauIndices::IndiceDe(uint32_t n, int32_t& APosition) const {
    for (int32_t i = 0; i < FNombre; ++i)
        if (FEntrees[size_t(i)] == n) {
            APosition = i + 1;
            return true;
        }
    return false;
}

bool TTableauIndices::AjouterTrie(uint32_t n) {
    int32_t position;
    if (ChercherTrie(n, position)) return false;
    Grandir(FNombre + 1);
    uint32_t* d = FEntrees.get();
    // Copying from the end keeps the overlapping move correct. Adding 5 to 3, 7, 9 gives position
    // 2: 7 and 9 move up one, then 5 takes d[1].
    std::copy_backward(d + position - 1, d + FNombre, d + FNombre + 1);
    d[position - 1] = n;
    ++FNombre;
    return true;
}

void TTableauIndices::AjouterTries(std::span<const uint32_t> AValeurs) {
    for (uint32_t n : AValeurs) AjouterTrie(n);
}

bool TTableauIndices::Ajouter(uint32_t n) {
    Grandir(FNombre + 1);
    FEntrees[size_t(FNombre++)] = n;
    return true;
}

void TTableauIndices::SupprimerDoublons() {
    std::unordered_set<uint32_t> vus;
    int32_t garde = 0;
    // garde never passes i, so no unread entry is overwritten: 5, 3, 5, 2 becomes 5, 3, 2. The
    // capacity stays as it was.
    for (int32_t i = 0; i < FNombre; ++i)
        if (vus.insert(FEntrees[size_t(i)]).second) FEntrees[size_t(garde++)] = FEntrees[size_t(i)];
    FNombre = garde;
}

void TTableauIndices::Copier(const TTableauIndices& AAutre) {
    // Vider would otherwise empty the source before it is read.
    if (&AAutre == this) return;
    Vider();
    Reallouer(AAutre.FCapacite);
    std::copy_n(AAutre.FEntrees.get(), AAutre.FNombre, FEntrees.get());
    FNombre = AAutre.FNombre;
}

void TTableauIndices::Concatener(const TTableauIndices& AAutre) {
    const int32_t n = AAutre.FNombre;  // the other array may be this one
    Grandir(FNombre + n);
    // The source pointer is read after Grandir: when both arrays are the same object, the old
    // block may be gone by now.
    std::copy_n(AAutre.FEntrees.get(), n, FEntrees.get() + FNombre);
    FNombre += n;
}

TCardinalDynArray TTableauIndices::VersTableau() const {
    TCardinalDynArray res(FNombre);
    std::copy_n(FEntrees.get(), FNombre, res.data());
    return res;
}

void TTableauIndices::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TObjetSerialisable::Serialiser(AFormatter, AFormat);
    AFormatter->WriteInteger(FNombre);
    for (int32_t i = 0; i < FNombre; ++i) AFormatter->WriteCardinal(FEntrees[size_t(i)]);
}

void TTableauIndices::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TObjetSerialisable::Deserialiser(AFormatter, AFormat);
    Vider();
    int32_t nombre = 0;
    if (AFormatter->ReadInteger(nombre) < 0) {
        if (AFormatter->GetRaiseOnError()) ErreurLecture();
        return;
    }
    if (nombre < 0) ErreurLecture();
    // Each entry takes four bytes of the stream.
    if (TStream* flux = AFormatter->GetStream(); flux && int64_t(nombre) * 4 > flux->Reste()) ErreurLecture();
    if (FPas <= 0) FPas = cPasParDefaut;
    // A count of 20 with a step of 16 gives a capacity of 32; the sum is done in 64 bits so that
    // it cannot overflow.
    Reallouer(int32_t((int64_t(nombre) + FPas - 1) / FPas * FPas));
    for (int32_t i = 0; i < nombre; ++i) {
        uint32_t v = 0;
        if (AFormatter->ReadCardinal(v) < 0) {
            if (AFormatter->GetRaiseOnError()) ErreurLecture();
            return;
        }
        // FNombre rises only after a successful read, so a failure midway leaves the entries read
        // so far.
        FEntrees[size_t(FNombre++)] = v;
    }
}

void TTableauIndices::Reallouer(int32_t ACapacite) {
    if (ACapacite == FCapacite) return;
    auto bloc = std::make_unique<uint32_t[]>(size_t(ACapacite));
    // After Vider FNombre is 0, so nothing is copied from the null block.
    std::copy_n(FEntrees.get(), std::min(FNombre, ACapacite), bloc.get());
    FEntrees = std::move(bloc);
    FCapacite = ACapacite;
}

void TTableauIndices::Grandir(int32_t ANombreVoulu) {
    if (ANombreVoulu <= FCapacite) return;
    // A step of 0 or less would never grow: one entry at a time then.
    const int32_t pas = std::max(FPas, 1);
    int32_t capacite = FCapacite;
    while (capacite < ANombreVoulu) capacite += pas;
    Reallouer(capacite);
}

}  // namespace orv
