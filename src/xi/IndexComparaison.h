// The sorted indexes of a table as their users hold them: the base class every sorted
// index derives from, with the queries every kind answers, the lookup of a table's index
// on given fields, and the walk in index order. Holding, querying or walking an index
// needs nothing of the index algorithms (IndexComparaisonImpl.h).
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "xi/ComparaisonsIndex.h"
#include "xi/Hook.h"
#include "xi/InfosChamps.h"
#include "xi/StockageEntreesIndex.h"
#include "xi/Xi.h"

namespace orv {

// A search hint of an index. Readers may search a table that nobody changes from
// several threads at once (a base's tables read side by side), each moving the hint:
// every use reads it once and checks it against the entries before trusting it.
class TIndiceRecherche {
public:
    explicit TIndiceRecherche(int32_t AValeur) : FValeur(AValeur) {}
    TIndiceRecherche(const TIndiceRecherche& AAutre) : FValeur(int32_t(AAutre)) {}
    TIndiceRecherche& operator=(const TIndiceRecherche& AAutre) {
        *this = int32_t(AAutre);
        return *this;
    }
    operator int32_t() const { return FValeur.load(std::memory_order_relaxed); }
    int32_t operator=(int32_t AValeur) {
        FValeur.store(AValeur, std::memory_order_relaxed);
        return AValeur;
    }

private:
    std::atomic<int32_t> FValeur;
};

// Base of the sorted indexes: their state and the queries every kind answers.
class TIndexComparaison_ : public TIndexXi {
    ORV_CLASSE(TIndexComparaison_, TIndexXi)
public:
    TIndexComparaison_(TXi* xi, std::unique_ptr<TObjetIndex> objetPossede, TypeDeclaration declaration)
        : TIndexXi(xi), FObjetPossede(std::move(objetPossede)), FDeclaration(declaration) {
        if (declaration.Routine == &TAuxDeclIndex::DeclIndexUnique) FDeclConstante = cDeclCleUnique;
        if (declaration.Routine == &TAuxDeclIndex::DeclIndexNonUnique) FDeclConstante = cDeclCleNonUnique;
        // Every new article waits, unchecked, among the entries not yet placed.
        FAccepteToutesCreations = FDeclConstante == cDeclCleNonUnique;
    }

    // First 1-based position whose key is not below `cle` on the first nbChamps fields
    // (0: all); Nombre+1 when every key is below. `egal`: an equal key exists.
    virtual int32_t Position(const void* cle, int32_t nbChamps, bool& egal) = 0;
    virtual int32_t NombreCle(const void* cle, int32_t nbChamps) = 0;
    virtual void ListeNumerosCle(const void* cle, int32_t nbChamps, std::vector<uint32_t>& numeros) = 0;
    virtual void ListeArticlesCle(const void* cle, int32_t nbChamps, std::vector<TArticleXi_*>& articles) = 0;
    // Number of the first entry with an equal key, or 0.
    virtual uint32_t ChercherPremier(const void* cle, int32_t nbChamps) = 0;
    // The same for a key declared one Cardinal (DeclarerCleCardinal), given as its value,
    // with no record to build; false, numero untouched, for any other key.
    virtual bool ChercherPremierCardinal(uint32_t valeur, uint32_t& numero) {
        (void)valeur, (void)numero;
        return false;
    }
    // The given live numbers that the index holds, in entry order.
    virtual void TrierNumeros(const std::vector<uint32_t>& numeros, std::vector<uint32_t>& resultat,
                              bool sansDoublons) = 0;
    // Raises when the placed entries are out of order.
    virtual void VerifierTri() = 0;

    // A table read into it from empty (see TChargementIndexes): until TerminerChargement,
    // unique entries created outside transactions are appended unchecked and placed, all
    // at once, before any other use. Requires: the index holds no entry.
    virtual void DebuterChargement() {}
    // Places what the load appended. False when two entries of the index tie on a unique
    // key, or when a creation this index let through unchecked was refused by a later
    // hook: a search at each creation might then have refused otherwise.
    virtual bool TerminerChargement() { return true; }
    // The sort of what a load appended, in parts that may run side by side on several
    // threads before TerminerChargement (TChargementIndexes). A part reads records and
    // writes only its own entries, the runs it merges and their notes of a repeated key.
    // The number of appended entries still to sort.
    virtual int32_t NombreChargesATrier() const { return 0; }
    // Whether a load is under way (DebuterChargement to TerminerChargement): unique keys
    // may tie until it ends.
    virtual bool EnChargement() const { return false; }
    // Cuts them into at most `parties` parts; answers how many (0: nothing to sort).
    virtual int32_t PreparerTriCharges(int32_t parties) {
        (void)parties;
        return 0;
    }
    // Sorts part k of those PreparerTriCharges made, and merges it with the others as
    // they end; parts may be sorted side by side, each by one thread.
    virtual void TrierPartieCharges(int32_t k) { (void)k; }
    // Forgets the parts (one raised): TerminerChargement then sorts everything itself.
    virtual void AbandonnerTriCharges() {}

    QString Description() const override {
        if (FComparateurChamps) return FComparateurChamps->ToString();
        return FObjetPossede ? FObjetPossede->ToString() : QString();
    }

    // The key fields, for lookups by references (empty when the key is a routine on
    // fields the descriptions do not know).
    const std::vector<const TInfoChamp*>& Champs() const { return FChamps; }
    void SetChamps(std::vector<const TInfoChamp*> champs) { FChamps = std::move(champs); }
    const TComparateurChamps* ComparateurChamps() const { return FComparateurChamps.get(); }

    const TypeDeclaration& Declaration() const { return FDeclaration; }
    bool SansFiltre() const { return FDeclConstante != 0; }
    bool Unique() const { return FDeclConstante == cDeclCleUnique; }
    int32_t NombreEnAttente() const { return FEnAttente.Count(); }
    virtual int32_t NombrePlaces() const = 0;

protected:
    int32_t Decl(const void* record) const {
        return FDeclConstante ? FDeclConstante : FDeclaration.Routine(FDeclaration.Donnees, record);
    }

    // Takes over the comparator of a key built from field names.
    void AdopterComparateur(std::unique_ptr<TComparateurChamps> comparateur) {
        FChamps = comparateur->GetChamps();
        FComparateurChamps = std::move(comparateur);
    }

    std::vector<const TInfoChamp*> FChamps;
    std::unique_ptr<TComparateurChamps> FComparateurChamps;  // keys from field names
    TEntreesEnAttente FEnAttente;                            // entries not yet placed
    std::unique_ptr<TObjetIndex> FObjetPossede;
    TypeDeclaration FDeclaration;
    int32_t FDeclConstante = cDeclHorsIndex;  // the declaration of every article when unfiltered
    TIndiceRecherche FDernierRang{0};         // hint: rank found by the last search
    TIndiceRecherche FPlaceVue{-1};           // hint: 0-based place where the last search found no equal key

    // Working state between a "before" and the matching "after" notification.
    enum TypeAncien : uint8_t { aAucun, aEnAttente, aPlace };
    bool FRien = false;
    TypeAncien FAncien = aAucun;
    int32_t FDecl = 0;
    int32_t FPlaceAncienne = 0;  // 0-based, in FEnAttente or FListeTriee
    int32_t FPlaceNouvelle = 0;  // 0-based, in FListeTriee
    uint64_t FPrefixeNouveau = 0;
};

// The first unfiltered index of the table whose leading key fields are exactly these
// fields, in any order: a unique one when there is one, else a non-unique one; nullptr
// when none.
TIndexComparaison_* ChercherIndexSurChamps(const TXi* xi, const std::vector<const TInfoChamp*>& champs);

// Walk in index order. The walk does not stop at the end of equal keys: callers compare
// keys themselves.
struct TypeParcoursIndex {
    enum TypeEtat : uint8_t { epPositionne, epEnCours, epTermine };
    TypeEtat Etat = epTermine;
    int32_t Rang = 0;
    uint32_t Numero = 0;  // current article
    TIndexXi* Index = nullptr;
    TXi* Xi = nullptr;

    void InitAuPremier(TIndexXi* index) {
        Index = index;
        Xi = index->Xi();
        Rang = 1;
        Numero = index->NumeroDeRang(1);
        Etat = epPositionne;
    }
    // Positions the walk on the first key not below `cle`; answers whether it is equal.
    bool InitSurCle(TIndexComparaison_* index, const void* cle, int32_t nbChamps) {
        Index = index;
        Xi = index->Xi();
        bool egal;
        Rang = index->Position(cle, nbChamps, egal);
        Numero = index->NumeroDeRang(Rang);
        Etat = epPositionne;
        return egal;
    }
    // Moves to the next article (the first one after InitXxx); False at the end.
    bool Suivant() {
        switch (Etat) {
            case epPositionne:
                if (Xi->ArticleExiste(Numero)) {
                    Etat = epEnCours;
                    return true;
                }
                Etat = epTermine;
                return false;
            case epEnCours:
                Index->Suivant(Rang, Numero);
                if (Numero != 0) return true;
                Etat = epTermine;
                return false;
            case epTermine:
                break;
        }
        return false;
    }
    bool SuivantAvecDonnees(void* record) {
        if (!Suivant()) return false;
        Xi->EssayerLireArticle(Numero, record);
        return true;
    }
};

}  // namespace orv
