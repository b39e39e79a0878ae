// Block allocators: fixed-size elements handed out from blocks that grow by half plus
// one, recycled through a free list and given back to the heap only when cleared.
// Record tables take their articles, backup copies and record buffers from them, so
// that creating and deleting articles never reaches the general heap after warm-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/runtime/Assertions.h"

namespace orv {

class TAllocateurParBloc {
public:
    // A first block of 0 elements is taken as 1. Requires: tailleElement > 0.
    TAllocateurParBloc(uint32_t tailleElement, uint32_t nbElementsPremierBloc);
    virtual ~TAllocateurParBloc();
    TAllocateurParBloc(const TAllocateurParBloc&) = delete;
    TAllocateurParBloc& operator=(const TAllocateurParBloc&) = delete;

    // An element of at least the element size, aligned on 16 bytes. Its contents are
    // whatever the previous holder left (nothing is cleared).
    void* Allouer() {
        void* e;
        if (FAddrRecyclage) {
            e = FAddrRecyclage;
            FAddrRecyclage = *static_cast<void**>(e);
        } else {
            if (FNbElemsAvantNouvelleAlloc == 0) NouveauBloc();
            e = FAddrElementLibre;
            FAddrElementLibre += FPas;
            --FNbElemsAvantNouvelleAlloc;
        }
        ++FNbElemsAlloues;
        if (FOffsetOwner) *reinterpret_cast<void**>(static_cast<char*>(e) + FOffsetOwner) = this;
        return e;
    }
    // n elements in a row, handed out as n Allouer would but with nothing written in
    // them, so that fresh pages are first touched where the elements are filled; each
    // one's owner word is set by MarquerElement before it is used or given back. Nil,
    // nothing handed out, when recycled elements wait (they go first) or the block under
    // way cannot hold n.
    char* AllouerSuite(uint32_t n) {
        if (FAddrRecyclage || n == 0) return nullptr;
        if (FNbElemsAvantNouvelleAlloc == 0 && FNbElementsProchaineAlloc >= n) NouveauBloc();
        if (FNbElemsAvantNouvelleAlloc < n) return nullptr;
        char* e = FAddrElementLibre;
        FAddrElementLibre += size_t(n) * FPas;
        FNbElemsAvantNouvelleAlloc -= n;
        FNbElemsAlloues += n;
        return e;
    }
    // The owner word of an element AllouerSuite handed out; touches nothing else.
    void MarquerElement(void* element) const {
        if (FOffsetOwner) *reinterpret_cast<const void**>(static_cast<char*>(element) + FOffsetOwner) = this;
    }
    // From one element to the next in a block.
    uint32_t Pas() const { return FPas; }
    // Gives an element back; its bytes other than the first word stay as they are.
    // Requires: element was handed out by this allocator and not given back since.
    void Liberer(void* element) {
        ORV_REQUIRE(element != nullptr && FNbElemsAlloues > 0);
        // Elements with an owner word tell a second release apart.
        ORV_REQUIRE(!FOffsetOwner || Owner(element) == this);
        if (FOffsetOwner) *reinterpret_cast<void**>(static_cast<char*>(element) + FOffsetOwner) = nullptr;
        *static_cast<void**>(element) = FAddrRecyclage;
        FAddrRecyclage = element;
        --FNbElemsAlloues;
    }
    // Frees every block; the allocator starts again as new.
    virtual void Clear();
    // The next block holds at least n elements when the elements at hand are fewer.
    void Reserver(uint32_t n) {
        if (FNbElemsAvantNouvelleAlloc < n && FAddrRecyclage == nullptr &&
            FNbElementsProchaineAlloc < n - FNbElemsAvantNouvelleAlloc)
            FNbElementsProchaineAlloc = n - FNbElemsAvantNouvelleAlloc;
    }

    // Adds n bytes to each element and answers where they start in the element.
    // Requires: no block allocated yet.
    uint32_t AjouterMotParElement(uint32_t n);

    uint32_t TailleElement() const { return FTailleBloc; }
    uint32_t NbElemsAlloues() const { return FNbElemsAlloues; }
    uint32_t NbElementsProchaineAlloc() const { return FNbElementsProchaineAlloc; }
    uint32_t NbBlocs() const;

protected:
    struct TypeBlocMemoire {
        char* Adresse;                   // first element
        uint32_t NbElems;                // elements in the block
        TypeBlocMemoire* BlocPrecedent;  // blocks are chained backwards
    };
    // The owner word of an element, or nullptr when elements carry none.
    void* Owner(void* element) const {
        return FOffsetOwner ? *reinterpret_cast<void**>(static_cast<char*>(element) + FOffsetOwner) : nullptr;
    }

    TypeBlocMemoire* FDernierBloc = nullptr;
    uint32_t FNbElemsAlloues = 0;
    uint32_t FTailleBloc;       // size of one element in bytes
    uint32_t FPas;              // element size rounded up to 16 bytes
    uint32_t FOffsetOwner = 0;  // 0: no owner word
    uint32_t FNbElementsPremierBloc;
    uint32_t FNbElementsProchaineAlloc;
    uint32_t FNbElemsAvantNouvelleAlloc = 0;
    void* FAddrRecyclage = nullptr;     // head of the free list
    char* FAddrElementLibre = nullptr;  // next never-used element of the last block

private:
    void NouveauBloc();
};

// Elements that are objects: zero-filled when handed out, and, when they need
// finalisation, carrying an owner word so that Clear can finalise every live one.
class TAllocateurRawObjects : public TAllocateurParBloc {
public:
    using TFinaliseur = void (*)(void* objet, void* donnees);

    // finaliseur: called on an object's contents before it is given back, when
    // destructeurNecessaire or cleanupNecessaire is set.
    TAllocateurRawObjects(uint32_t tailleInstance, bool destructeurNecessaire, bool cleanupNecessaire,
                          uint32_t tailleBlocInitial, TFinaliseur finaliseur = nullptr,
                          void* donneesFinaliseur = nullptr);
    ~TAllocateurRawObjects() override;

    void* AllouerObjet();
    void DetruireObjet(void* objet);
    void DetruireTousLesObjets();
    void Clear() override;

    bool DestructeurNecessaire() const { return FDestructeurNecessaire; }
    bool CleanupNecessaire() const { return FCleanupNecessaire; }

private:
    uint32_t FTailleInstance;
    bool FDestructeurNecessaire;
    bool FCleanupNecessaire;
    TFinaliseur FFinaliseur;
    void* FDonneesFinaliseur;
};

// Temporary record buffers of a table.
using TAllocateurBufferTmp = TAllocateurParBloc;

}  // namespace orv
