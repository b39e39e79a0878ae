#include "xi/Allocateur.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/GrandsBlocs.h"

namespace orv {

namespace {
constexpr uint32_t kAlignement = 16;  // what platform::AllouerBloc gives at least
uint32_t Arrondir(uint32_t n) {
    if (n < sizeof(void*)) n = sizeof(void*);  // a free element holds the next free one
    return (n + kAlignement - 1) & ~(kAlignement - 1);
}
constexpr size_t kTailleEntete = (sizeof(void*) * 3 + kAlignement - 1) & ~size_t(kAlignement - 1);
}  // namespace

TAllocateurParBloc::TAllocateurParBloc(uint32_t tailleElement, uint32_t nbElementsPremierBloc)
    : FTailleBloc(tailleElement),
      FPas(Arrondir(tailleElement)),
      FNbElementsPremierBloc(nbElementsPremierBloc ? nbElementsPremierBloc : 1),
      FNbElementsProchaineAlloc(FNbElementsPremierBloc) {
    ORV_REQUIRE(tailleElement > 0);
}

TAllocateurParBloc::~TAllocateurParBloc() {
    TAllocateurParBloc::Clear();
}

void TAllocateurParBloc::NouveauBloc() {
    const uint32_t n = FNbElementsProchaineAlloc;
    // A block of a large table read whole (its articles reserved at once) is a fresh
    // mapping whatever the allocator: it takes huge pages, where the system has them,
    // rather than a page fault every 4 KiB. Smaller blocks reuse the heap's mapped pages.
    void* mem = platform::AllouerBloc(kTailleEntete + size_t(n) * FPas);
    // Filled from its start on: its pages are made ready ahead of the filling.
    platform::PreparerBlocEnFond(mem, kTailleEntete + size_t(n) * FPas);
    auto* bloc = static_cast<TypeBlocMemoire*>(mem);
    bloc->Adresse = static_cast<char*>(mem) + kTailleEntete;
    bloc->NbElems = n;
    bloc->BlocPrecedent = FDernierBloc;
    FDernierBloc = bloc;
    FAddrElementLibre = bloc->Adresse;
    FNbElemsAvantNouvelleAlloc = n;
    FNbElementsProchaineAlloc = n + n / 2 + 1;
}

void TAllocateurParBloc::Clear() {
    while (FDernierBloc) {
        TypeBlocMemoire* prec = FDernierBloc->BlocPrecedent;
        platform::LibererBloc(FDernierBloc, kTailleEntete + size_t(FDernierBloc->NbElems) * FPas);
        FDernierBloc = prec;
    }
    FNbElemsAlloues = 0;
    FNbElemsAvantNouvelleAlloc = 0;
    FAddrRecyclage = nullptr;
    FAddrElementLibre = nullptr;
    FNbElementsProchaineAlloc = FNbElementsPremierBloc;
}

uint32_t TAllocateurParBloc::AjouterMotParElement(uint32_t n) {
    ORV_REQUIRE(FDernierBloc == nullptr);
    const uint32_t ancienne = FTailleBloc;
    FTailleBloc += n;
    FPas = Arrondir(FTailleBloc);
    return ancienne;
}

uint32_t TAllocateurParBloc::NbBlocs() const {
    uint32_t n = 0;
    for (auto* b = FDernierBloc; b; b = b->BlocPrecedent) ++n;
    return n;
}

TAllocateurRawObjects::TAllocateurRawObjects(uint32_t tailleInstance, bool destructeurNecessaire,
                                             bool cleanupNecessaire, uint32_t tailleBlocInitial,
                                             TFinaliseur finaliseur, void* donneesFinaliseur)
    : TAllocateurParBloc(tailleInstance, tailleBlocInitial),
      FTailleInstance(tailleInstance),
      FDestructeurNecessaire(destructeurNecessaire),
      FCleanupNecessaire(cleanupNecessaire),
      FFinaliseur(finaliseur),
      FDonneesFinaliseur(donneesFinaliseur) {
    // Elements to be visited at Clear carry an owner word: live ones hold the allocator.
    if (FDestructeurNecessaire || FCleanupNecessaire) {
        const uint32_t taille = (FTailleInstance + 7) & ~7u;
        FTailleBloc = taille;
        FOffsetOwner = AjouterMotParElement(sizeof(void*));
    }
}

TAllocateurRawObjects::~TAllocateurRawObjects() {
    TAllocateurRawObjects::Clear();
}

void* TAllocateurRawObjects::AllouerObjet() {
    void* o = Allouer();
    std::memset(o, 0, FTailleInstance);
    return o;
}

void TAllocateurRawObjects::DetruireObjet(void* objet) {
    if ((FDestructeurNecessaire || FCleanupNecessaire) && FFinaliseur) FFinaliseur(objet, FDonneesFinaliseur);
    Liberer(objet);
}

void TAllocateurRawObjects::DetruireTousLesObjets() {
    if (!FOffsetOwner) return;
    for (auto* b = FDernierBloc; b; b = b->BlocPrecedent) {
        // Only the elements of the last block up to the first never-used one were handed out.
        uint32_t n = b->NbElems;
        if (b == FDernierBloc) n -= FNbElemsAvantNouvelleAlloc;
        for (uint32_t i = 0; i < n; ++i) {
            char* e = b->Adresse + size_t(i) * FPas;
            if (Owner(e) == this) DetruireObjet(e);
        }
    }
}

void TAllocateurRawObjects::Clear() {
    if (FNbElemsAlloues > 0 && (FDestructeurNecessaire || FCleanupNecessaire)) DetruireTousLesObjets();
    TAllocateurParBloc::Clear();
}

}  // namespace orv
