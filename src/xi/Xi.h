// Record tables: fixed-size records ("articles") of one record type, numbered from 1,
// held in block allocators (an article never moves), with hooks (the sorted indexes)
// told of every change and able to refuse it, and nested copy-on-write transactions
// that cost a counter increment until their first change. Tables belong to the thread
// that owns their base and take no lock.
#pragma once

#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/runtime/AccesLecture.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/OptionsLibrairies.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/TypeDesc.h"
#include "xi/Allocateur.h"
#include "xi/CollectionTransactionnelle.h"
#include "xi/InfosChamps.h"

namespace orv {

ORV_RESOURCESTRING(XiObj_RS_ArticleInexistant, u"Article inexistant");

class TXi;
class TSuppressionsGroupees;
class TModificationsGroupees;
class THookXi;
class TIndexCreation_;
struct TInfosTransaction;

// Base of tables and hooks: answers the interfaces it implements but counts no
// reference; its owner destroys it explicitly. Each class names itself with ORV_CLASSE:
// tables are found, verified and saved under their class.
class TObjIntf : public virtual IInterface {
    ORV_CLASSE_RACINE(TObjIntf, TObject)
public:
    virtual ~TObjIntf() = default;
    HRESULT queryInterface(const TGUID& iid, void** obj) override {
        if (ChercherInterface(iid, obj)) return S_OK;
        *obj = nullptr;
        return E_NOINTERFACE;
    }
    int32_t addRef() override { return -1; }
    int32_t release() override { return -1; }

protected:
    virtual bool ChercherInterface(const TGUID& iid, void** obj) {
        return TrouverInterface<IInterface>(this, iid, obj);
    }
};

// Header of every article.
struct TArticleXi_ {
    int32_t FMarqueTransaction;  // see TInfosTransaction; -1 once destroyed
    uint32_t FNumeroArticle;     // 0 only in the table's empty default article
};

// How a table handles the record of its articles.
struct TypeDescriptionArticle {
    const TypeDesc* TypeInfo = nullptr;  // the record type's descriptor, when it has one
    bool AFinaliser = false;             // records hold fields needing finalisation
    bool DestructeurNecessaire = false;  // always false for typed articles
    uint32_t OffsetContenu = 0;          // record position in the article, in bytes
    uint32_t TailleContenu = 0;          // record size in bytes
    // Copies a record onto a live one: assignment when AFinaliser, else bytes.
    void (*Copier)(const void* source, void* destination) = nullptr;
    // Finalises a record (its lifetime ends), then, when vider, makes it a fresh one.
    void (*Reinitialiser)(void* record, bool vider) = nullptr;
    // Records with managed fields only: makes a record in raw memory, a copy of source
    // or, when source is nullptr, a fresh one.
    void (*Construire)(void* record, const void* source) = nullptr;
};

// The state a transaction level saves at its materialisation and gives back at rollback.
// Tables with more transactional state derive from it (see CreerEtat).
struct TEtatXi {
    virtual ~TEtatXi() = default;
    TInfosTransaction* FTransaction = nullptr;
    uint32_t FNombreArticles = 0;
    int32_t FTransactionsEnAttente = 0;
};

// What a hook keeps for one transaction level, when anything.
struct TSauvegardeHook {
    virtual ~TSauvegardeHook() = default;
};

// One materialised transaction level of a table. Marks of articles: stamp+1 created in
// this level, stamp+2 saved (backed up) in it, -2 created in a committed outermost level.
struct TInfosTransaction {
    struct TBackup {
        TArticleXi_* Article;  // the saved article
        TArticleXi_* Copie;    // its copy; the copy's mark is the article's mark before the save
    };
    std::unique_ptr<TEtatXi> Etat;  // the snapshot
    int32_t Stamp = 0;
    std::vector<TBackup> Backups;
    std::vector<TArticleXi_*> Crees;    // created in this level
    std::vector<TArticleXi_*> Liberes;  // released in this level, still allocated
    std::vector<std::unique_ptr<TSauvegardeHook>> SauvegardesHooks;

    bool EstCree(const TArticleXi_* a) const { return a->FMarqueTransaction == Stamp + 1; }
    bool EstSauve(const TArticleXi_* a) const { return a->FMarqueTransaction == Stamp + 2; }
};

// One table holding a level of a base transaction.
struct TypeTransactionXi {
    TXi* FXi = nullptr;

    // Commits (rolls back) the table's level, then forgets the table; nothing once
    // forgotten. A table that raised stays held.
    void Valider();
    void Annuler();
};

// The base transactions open over the tables of one base, outermost first. A table
// attached to it takes its levels of them at its first change inside them, so that a
// transaction costs only the tables it changes.
struct TCadreTransactionsXi {
    // Niveaux[k] lists the tables holding a level of the (k+1)-th open transaction; a
    // table holding one holds every enclosing one. Lists past Profondeur keep their
    // storage for the next transactions (and, after a close that raised, what remains).
    std::vector<std::vector<TypeTransactionXi>> Niveaux;
    uint32_t Profondeur = 0;  // open transactions
};

class EExceptionArticleInexistant : public Exception {
    ORV_CLASSE_EXCEPTION(EExceptionArticleInexistant, Exception)
    EExceptionArticleInexistant(const TXi* xi, uint32_t numero);
    const TXi* Xi() const { return FXi; }
    uint32_t Numero() const { return FNumero; }

private:
    const TXi* FXi;
    uint32_t FNumero;
};

// Statuses left by the last operation.
enum : int32_t {
    cStatutInsertion = 1,
    cStatutModificationOuSuppression = 0,
    cStatutCreationRefusee = -2,
    cStatutSuppressionInexistant = -3,
    cStatutModificationInexistant = -4,
    cStatutModificationRefusee = -5,
    cStatutSuppressionRefusee = -6,
};

// What GetPointeurArticle answers for a number that is not live.
enum class TModeArticleAbsent : uint8_t {
    Nul,        // nullptr
    Exception,  // raises EExceptionArticleInexistant
    Vide,       // the table's empty article
};

class TXi : public TObjIntf {
    ORV_CLASSE(TXi, TObjIntf)
public:
    explicit TXi(const TypeDescriptionArticle& description);
    ~TXi() override;
    TXi(const TXi&) = delete;
    TXi& operator=(const TXi&) = delete;

    // Transactions. Callers pair every DebuterTransaction with exactly one
    // ValiderTransaction or AnnulerTransaction, innermost first.
    // Requires (Valider, Annuler): EstEnTransaction().
    // A table attached to base transactions first takes the levels of those it missed.
    virtual TXi* DebuterTransaction() {
        RejoindreTransactionsBase();
        ++FTransactionsEnAttente;
        return this;
    }
    // A level still pending (nothing changed in it) ends here, inline, so that the
    // compiler may spare the call for a table that does not override these.
    virtual void ValiderTransaction() {
        if (FTransactionsEnAttente > 0) {
            --FTransactionsEnAttente;
            return;
        }
        ValiderNiveau();
    }
    virtual void AnnulerTransaction() {
        if (FTransactionsEnAttente > 0) {
            --FTransactionsEnAttente;
            return;
        }
        AnnulerNiveau();
    }
    bool EstEnTransaction() const {
        return FTransaction || FTransactionsEnAttente > 0 || (FCadre && FCadre->Profondeur > 0);
    }
    // Attaches the table to the transactions of its base (nullptr detaches it).
    // Requires: no base transaction open.
    void AttacherCadreTransactions(TCadreTransactionsXi* cadre) {
        FCadre = cadre;
        FNiveauxBase = 0;
    }
    // Takes a level (pending) of each open base transaction the table holds none of,
    // innermost last, and is listed in each. The base does it when the transaction opens
    // for a table that must hear of every one; the others, at their first change.
    void RejoindreTransactionsBase() {
        if (FCadre && FCadre->Profondeur > FNiveauxBase) RejoindreTransactionsManquees();
    }
    // Snapshot of the transactional state; tables with more state override all three.
    virtual std::unique_ptr<TEtatXi> CreerEtat() const { return std::make_unique<TEtatXi>(); }
    virtual void SauverEtat(TEtatXi& destination) const;
    virtual void CopierEtat(const TEtatXi& source);

    // Changes. Inserer answers the new number, or 0 when a hook refused. Given the record
    // of the article a table loader prepared (src/load), it keeps that article rather than
    // a copy.
    virtual uint32_t Inserer(const void* record);
    // False when n is not live or a hook refused.
    virtual bool Modifier(uint32_t n, const void* record);
    // False when n is not live (or, never with indexes, a hook refused).
    virtual bool Supprimer(uint32_t n);
    virtual void Vider();
    virtual void InitialiserArticle(void* record) { (void)record; }
    virtual bool EstModifiable(uint32_t n) {
        (void)n;
        return true;
    }
    virtual bool EstSupprimable(uint32_t n) {
        (void)n;
        return true;
    }

    // Hooks: the table owns them and tells them of changes in registration order.
    void AjouterHook(std::unique_ptr<THookXi> hook);
    template <class H, class... A>
    H* CreerHook(A&&... args) {
        static_assert(ClasseDeclaree<H>, "the hook does not declare itself with ORV_CLASSE");
        auto h = std::make_unique<H>(this, std::forward<A>(args)...);
        H* r = h.get();
        AjouterHook(std::move(h));
        return r;
    }
    int32_t NombreHooks() const { return int32_t(FHooks.size()); }
    THookXi* Hook(int32_t i) const { return FHooks[i].get(); }
    // Whether removals are grouped (TSuppressionsGroupees): the indexes then note each
    // removal and take the noted entries out in one pass, at the first other use.
    bool SuppressionsGroupees() const { return FSuppressionsGroupees > 0; }
    // Takes the noted removals out of every index now.
    void AppliquerSuppressionsDifferees();
    // Whether modifications are grouped (TModificationsGroupees): the indexes then leave
    // the entry of a changed key where it is and re-sort their entries once, later.
    bool ModificationsGroupees() const { return FModificationsGroupees > 0; }
    THookXi* HookRefus() const { return FHookRefus; }
    int32_t Statut() const { return FStatut; }
    void SetStatut(int32_t s) { FStatut = s; }

    // Moves at every change after which an article may no longer hold what it held: a
    // modification, a deletion, emptying, a state restored. An insertion leaves it, so
    // that while it stays, what was found in the table still stands.
    uint64_t Generation() const { return FGeneration; }

    // Lookups.
    int32_t NombreArticles() const { return int32_t(FNombreArticles); }
    static int32_t NombreArticles(const TXi* xi) { return xi ? xi->NombreArticles() : 0; }
    // Highest number in use.
    uint32_t NumeroMax() const { return FNombreArticles + uint32_t(FNumerosLibres.Count()); }
    bool ArticleExiste(uint32_t n) const {
        return n >= 1 && n <= uint32_t(FArticles.Count()) && FArticles.GetVal(int32_t(n - 1)) != nullptr;
    }
    // Raises EExceptionArticleInexistant unless n is live (0 passes when admitted).
    void VerifierArticle(uint32_t n, bool zeroAdmis) const { VerifierArticle(this, n, zeroAdmis); }
    static void VerifierArticle(const TXi* xi, uint32_t n, bool zeroAdmis);
    // The article n; when not live, what the mode says.
    TArticleXi_* GetPointeurArticle(uint32_t n, TModeArticleAbsent mode) const {
        ORV_OBSERVER_ACCES(this);  // a lookup a read beside others may make
        if (ArticleExiste(n)) return FArticles.GetVal(int32_t(n - 1));
        return ArticleAbsent(n, mode);
    }
    // The live article n, or nullptr.
    TArticleXi_* Article(uint32_t n) const {
        return n >= 1 && n <= uint32_t(FArticles.Count()) ? FArticles.GetVal(int32_t(n - 1)) : nullptr;
    }
    // The slots: slot n-1 holds article n or nullptr; valid until the next change.
    TArticleXi_* const* Emplacements() const { return FArticles.begin(); }
    void* ContenuArticle(const TArticleXi_* article) const {
        return const_cast<char*>(reinterpret_cast<const char*>(article)) + FDescription.OffsetContenu;
    }
    // Copies article n (the empty article when n is not live) into record; True only
    // when n is live.
    bool EssayerLireArticle(uint32_t n, void* record) const;
    std::vector<uint32_t> ListeNumeros() const;
    void FiltrerArticlesExistants(const std::vector<uint32_t>& numeros,
                                  std::vector<uint32_t>& resultat) const;
    const TypeDescriptionArticle& Description() const { return FDescription; }
    // The field descriptions of the record type, built on first call (none when the
    // record type has no descriptor).
    const TInfosChamps* GetInfosChamps() const;
    const TArticleXi_* ArticleVide() const { return FArticleVide; }
    TIndexCreation_* IndexCreation() const { return FIndexCreation.get(); }

    // Number order: rank (1-based) to number and back, from the free numbers alone.
    uint32_t NumeroDeRangCreation(uint32_t rang) const;
    uint32_t RangDeNumeroCreation(uint32_t n) const;

    // Walk over the live numbers in ascending order: for (uint32_t n : xi.Numeros()).
    struct TypeParcoursNumerosXi {
        struct iterator {
            const TXi* FXi;
            uint32_t FPos;
            uint32_t operator*() const { return FPos; }
            iterator& operator++() {
                const uint32_t h = FXi->NumeroMax();
                do ++FPos;
                while (FPos <= h && !FXi->ArticleExiste(FPos));
                return *this;
            }
            bool operator!=(const iterator& o) const { return FPos != o.FPos; }
        };
        const TXi* FXi;
        iterator begin() const { return ++iterator{FXi, 0}; }
        iterator end() const { return iterator{FXi, FXi->NumeroMax() + 1}; }
    };
    TypeParcoursNumerosXi Numeros() const { return {this}; }

    // Temporary record buffers, zero-filled on request. A buffer of a record with managed
    // fields is always a fresh record, and LibererTampon always finalises it.
    void* AllouerTampon(bool zero);
    void LibererTampon(void* tampon, bool finaliser);

    // Allocation figures, for tests and tuning.
    const TAllocateurRawObjects& AllocateurArticles() const { return FAllocateurArticles; }
    const TAllocateurRawObjects& AllocateurBackups() const { return FAllocateurBackups; }
    const TEnsemble_Transactionnel& NumerosLibres() const { return FNumerosLibres; }
    const TInfosTransaction* Transaction() const { return FTransaction; }
    int32_t TransactionsEnAttente() const { return FTransactionsEnAttente; }

protected:
    void CopierContenu(const void* source, void* destination) const {
        if (FDescription.AFinaliser)
            FDescription.Copier(source, destination);
        else
            std::memcpy(destination, source, FDescription.TailleContenu);
    }
    // Makes a copy of source in the raw memory of destination.
    void ConstruireContenu(const void* source, void* destination) const {
        if (FDescription.AFinaliser)
            FDescription.Construire(destination, source);
        else
            std::memcpy(destination, source, FDescription.TailleContenu);
    }
    void FinaliserContenu(void* record) const {
        if (FDescription.AFinaliser) FDescription.Reinitialiser(record, false);
    }
    // Finaliser of the allocators: the record of an article left allocated at Clear.
    static void FinaliserArticle(void* article, void* description);
    void DemarrerTransactionEnAttente();
    // A table's own state is about to change: the pending transaction level saves it first.
    // Every setter of a state that SauverEtat keeps calls this before changing it.
    void AvantChangementEtat() {
        RejoindreTransactionsBase();
        if (FTransactionsEnAttente > 0) DemarrerTransactionEnAttente();
    }
    void LibererArticle(TArticleXi_* article);
    void DetruireArticle(TArticleXi_* article);
    TArticleXi_* ArticleAbsent(uint32_t n, TModeArticleAbsent mode) const;
    void RejoindreTransactionsManquees();
    // The end of the innermost materialised level, once no level is pending.
    void ValiderNiveau();
    void AnnulerNiveau();

    TInfosTransaction* FTransaction = nullptr;  // innermost materialised level
    // What a transaction that changes nothing reads and writes, beside the object's header:
    // one cache line per table, however many tables a base begins and commits.
    int32_t FTransactionsEnAttente = 0;
    uint32_t FNiveauxBase = 0;               // open base transactions the table holds a level of
    TCadreTransactionsXi* FCadre = nullptr;  // the base's transactions, when attached
    TAllocateurRawObjects FAllocateurBackups;
    TAllocateurRawObjects FAllocateurArticles;
    TAllocateurBufferTmp FAllocateurTampons;
    TypeDescriptionArticle FDescription;
    uint32_t FNombreArticles = 0;
    std::vector<std::unique_ptr<THookXi>> FHooks;
    TListeArticlesXi FArticles;  // slot n-1 holds article n
    TArticleXi_* FArticleVide = nullptr;
    TEnsemble_Transactionnel FNumerosLibres;
    std::unique_ptr<TIndexCreation_> FIndexCreation;
    THookXi* FHookRefus = nullptr;
    int32_t FStatut = 0;
    int32_t FSuppressionsGroupees = 0;
    int32_t FModificationsGroupees = 0;
    uint64_t FGeneration = 0;                                      // never restored: it only ever moves on
    std::vector<std::unique_ptr<TInfosTransaction>> FInfosLibres;  // recycled level records
    mutable std::unique_ptr<TInfosChamps> FInfosChamps;

    friend struct TypeTransactionXi;
    friend class TSuppressionsGroupees;
    friend class TModificationsGroupees;

private:
    TArticleXi_* FArticlePrepare = nullptr;  // allocated, in no slot: a loader's

    // Fills a table in bulk: its prepared and reserved articles, its deferred creations.
    friend class TChargeurTable;
};

// Many removals from one table in a row (a purge): a sorted index would shift all the
// entries after each one removed; while this is open, it notes them instead and takes
// them out together, at the end or at its first other use, whichever comes first.
class TSuppressionsGroupees {
public:
    explicit TSuppressionsGroupees(TXi& xi) : FXi(xi) { ++FXi.FSuppressionsGroupees; }
    ~TSuppressionsGroupees() {
        if (!FTermine) --FXi.FSuppressionsGroupees;
    }
    TSuppressionsGroupees(const TSuppressionsGroupees&) = delete;
    TSuppressionsGroupees& operator=(const TSuppressionsGroupees&) = delete;
    // Ends the group, the noted removals taken out.
    void Terminer() {
        if (FTermine) return;
        FTermine = true;
        --FXi.FSuppressionsGroupees;
        FXi.AppliquerSuppressionsDifferees();
    }

private:
    TXi& FXi;
    bool FTermine = false;
};

// Many modifications of one table in a row (every row moved by a shift of the year): a
// sorted index would move the entry of each changed key, one search and one shift of
// the entries between its two places each. While this is open, the indexes leave the
// entries where they are, marked out of order, and re-sort them once: at the end or at
// their first other use (a query, a creation, a removal outside a group, a transaction
// level's start or end), whichever comes first. A rollback gives back the rows and the
// entries as they were when the level began.
// A unique key is checked only when its index re-sorts: the modifications must run inside
// a transaction that the caller rolls back when Terminer answers false.
class TModificationsGroupees {
public:
    explicit TModificationsGroupees(TXi& xi) : FXi(xi) { ++FXi.FModificationsGroupees; }
    // Left open (an exception), the indexes re-sort at their next use.
    ~TModificationsGroupees() {
        if (!FTermine) --FXi.FModificationsGroupees;
    }
    TModificationsGroupees(const TModificationsGroupees&) = delete;
    TModificationsGroupees& operator=(const TModificationsGroupees&) = delete;
    // Ends the group, every index that a modification changed back in key order. False
    // when one of them now holds a unique key twice (HookRefus names it, the statut is
    // cStatutModificationRefusee): its entries stay in order, ties side by side, until
    // the caller's rollback.
    bool Terminer();

private:
    TXi& FXi;
    bool FTermine = false;
};

}  // namespace orv
