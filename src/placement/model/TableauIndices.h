// A growable array of article numbers, kept sorted or not as the caller chooses, that
// travels whole through a formatter (the iCal export carries the numbers of the resources
// and courses to export in it). Positions count from 1 unless a name says 0.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/Formatter.h"

namespace orv {

class TTableauIndices;

// The class reference: instances made by class get the step of 16.
class TMetaclasseTableauIndices : public TClasseSerialisable {
public:
    using TClasseSerialisable::TClasseSerialisable;
    TObjetSerialisable* Create(bool ALibererAZero) const override;
    // TInstanciateurTableauIndices under the serialisable instantiators' identifiers.
    void DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfo) const override;
};

class TInstanciateurTableauIndices : public TInstanciateurObjetSerialisable {
public:
    explicit TInstanciateurTableauIndices(const TClasseSerialisable* AClasse)
        : TInstanciateurObjetSerialisable(AClasse) {}
    // An empty array with the step of 16.
    TObjetSerialisable* Instancier(bool ALibererAZero) override;
};

class TTableauIndices : public TObjetSerialisable {
    ORV_CLASSE(TTableauIndices, TObjetSerialisable)
public:
    template <class C>
    using Metaclasse = TMetaclasseTableauIndices;

    static constexpr int32_t cPasParDefaut = 16;

    explicit TTableauIndices(bool ALibererAZero = false, int32_t APas = cPasParDefaut);
    ~TTableauIndices() override;

    // Puts the class in the registry so that a reader can make arrays by its name.
    static void DeclarerInstanciateurs();

    int32_t Nombre() const { return FNombre; }
    int32_t Capacite() const { return FCapacite; }
    int32_t Pas() const { return FPas; }
    void SetPas(int32_t APas) { FPas = APas; }

    // Requires: 0 <= AIndex < Nombre().
    uint32_t GetElement0(int32_t AIndex) const;
    void Vider();
    // First position whose entry is not below n (Nombre() + 1 when none); the array must be
    // sorted.
    int32_t PositionTriee(uint32_t n) const;
    bool ChercherTrie(uint32_t n, int32_t& APosition) const;
    // Linear search for the first entry equal to n.
    bool IndiceDe(uint32_t n, int32_t& APosition) const;
    // Inserts n at its sorted place unless present; true when inserted.
    bool AjouterTrie(uint32_t n);
    void AjouterTries(std::span<const uint32_t> AValeurs);
    // Appends n, duplicates allowed.
    bool Ajouter(uint32_t n);
    // Keeps the first occurrence of each number, in order.
    void SupprimerDoublons();
    void Copier(const TTableauIndices& AAutre);
    void Concatener(const TTableauIndices& AAutre);
    TCardinalDynArray VersTableau() const;

    // The count, then each entry.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // A count below 0 or beyond what the stream holds is a read error, before anything is
    // allocated. The capacity becomes the count rounded up to the step.
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

private:
    void Reallouer(int32_t ACapacite);
    void Grandir(int32_t ANombreVoulu);

    int32_t FCapacite = 0;
    int32_t FNombre = 0;
    std::unique_ptr<uint32_t[]> FEntrees;
    int32_t FPas;
};

}  // namespace orv
