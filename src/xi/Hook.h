// Hooks of a table: told of every change, they may refuse an insertion or a
// modification beforehand. The only hooks of the system are indexes: TIndexXi is the
// walkable index, TIndexCreation_ the ascending-number order every table has.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "xi/Xi.h"

namespace orv {

class THookXi : public TObjIntf {
    ORV_CLASSE(THookXi, TObjIntf)
public:
    explicit THookXi(TXi* xi) : FXi(xi) {}
    ~THookXi() override = default;

    virtual bool AvantCreation(uint32_t n, const void* record) {
        (void)n, (void)record;
        return true;
    }
    virtual void ApresCreation(uint32_t n) { (void)n; }
    virtual bool AvantModification(uint32_t n, const void* stocke, const void* nouveau) {
        (void)n, (void)stocke, (void)nouveau;
        return true;
    }
    virtual void ApresModification(uint32_t n) { (void)n; }
    virtual bool AvantSuppression(uint32_t n, const void* stocke) {
        (void)n, (void)stocke;
        return true;
    }
    virtual void ApresSuppression(uint32_t n) { (void)n; }
    // Takes out the removals noted while they were grouped (TSuppressionsGroupees).
    virtual void AppliquerSuppressionsDifferees() {}
    // At the end of grouped modifications (TModificationsGroupees): puts the entries that
    // the group's modifications left out of order back in key order. False when a unique
    // key now appears twice.
    virtual bool TerminerModificationsGroupees() { return true; }
    virtual void Vider() {}
    // Prepares the hook for a new transaction level of its table; answers what the hook
    // keeps for that level, or nullptr.
    virtual std::unique_ptr<TSauvegardeHook> DebuterTransactionHook() = 0;
    virtual void AnnulerTransactionHook(TSauvegardeHook* sauvegarde) = 0;
    virtual void ValiderTransactionHook(TSauvegardeHook* sauvegarde) = 0;
    // What names this hook in the message of a change it refused; empty when nothing.
    virtual QString TexteRefus() const { return {}; }

    TXi* Xi() const { return FXi; }
    // Whether AvantCreation accepts every article and keeps nothing for ApresCreation:
    // the table then does not ask. Set by the class whose AvantCreation that is.
    bool AccepteToutesCreations() const { return FAccepteToutesCreations; }

protected:
    TXi* FXi;
    bool FAccepteToutesCreations = false;
};

class TIndexXi : public THookXi {
    ORV_CLASSE(TIndexXi, THookXi)
public:
    using THookXi::THookXi;

    std::unique_ptr<TSauvegardeHook> DebuterTransactionHook() override { return nullptr; }

    // Steps a walk: rank and number become those of the next entry (number 0 at the end).
    virtual void Suivant(int32_t& rang, uint32_t& numero) = 0;
    // The number at a 1-based rank; 0 outside 1..Nombre.
    virtual uint32_t NumeroDeRang(int32_t rang) = 0;
    // The rank of a number; 0 when the number is not in the index.
    virtual int32_t RangDeNumero(uint32_t numero) = 0;
    virtual void ListeNumeros(std::vector<uint32_t>& numeros) = 0;
    virtual int32_t Nombre() = 0;
    // The key comparison of two records on nbChamps leading fields (0: all); number
    // order has no key and answers 0.
    virtual int32_t ComparerCles(const void* r1, const void* r2, int32_t nbChamps) {
        (void)r1, (void)r2, (void)nbChamps;
        return 0;
    }

    // What describes the index (its key), empty when nothing.
    virtual QString Description() const { return {}; }
    virtual QString ToString() const {
        const QString d = Description();
        return d.isEmpty() ? ClassName() : ClassName() + u' ' + d;
    }
    // A refusing index names itself with its key.
    QString TexteRefus() const override { return ToString(); }
};

// Ascending number order, computed from the table's free numbers alone; not a hook.
class TIndexCreation_ : public TIndexXi {
    ORV_CLASSE(TIndexCreation_, TIndexXi)
public:
    using TIndexXi::TIndexXi;
    void AnnulerTransactionHook(TSauvegardeHook*) override {}
    void ValiderTransactionHook(TSauvegardeHook*) override {}
    void Suivant(int32_t& rang, uint32_t& numero) override {
        ++rang;
        numero = FXi->NumeroDeRangCreation(uint32_t(rang));
    }
    uint32_t NumeroDeRang(int32_t rang) override {
        return rang < 1 ? 0 : FXi->NumeroDeRangCreation(uint32_t(rang));
    }
    int32_t RangDeNumero(uint32_t numero) override {
        return FXi->ArticleExiste(numero) ? int32_t(FXi->RangDeNumeroCreation(numero)) : 0;
    }
    void ListeNumeros(std::vector<uint32_t>& numeros) override { numeros = FXi->ListeNumeros(); }
    int32_t Nombre() override { return FXi->NombreArticles(); }
};

}  // namespace orv
