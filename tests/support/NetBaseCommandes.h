// A persisted base standing in for the transactional one where net data record their
// changes: it keeps the commands it is given, with their modes, and a stack of open
// transactions, each with the participant of its parameter blocks ("PARAMBASE"). Needs
// orv_network, which whoever includes this links.
#pragma once

#include <memory>
#include <vector>

#include "persistance/CommandesModification.h"
#include "persistance/NetParametresBase.h"
#include "support/NetBaseFactice.h"

namespace orv::test {

class TNetBaseCommandesGardees : public TNetBase,
                                 public virtual IGestionCommandesNetBase,
                                 public virtual IGestionNetModifParametreBase {
    ORV_INTERFACES(TNetBase, IGestionCommandesNetBase, IGestionNetModifParametreBase)
public:
    // Both switches on; ABaseXi may be nil.
    explicit TNetBaseCommandesGardees(TBaseXi* ABaseXi = nullptr)
        : TNetBase(0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, ABaseXi) {
        SetSuiviModifications(true);
        SetEcritureCommandes(true);
    }
    ~TNetBaseCommandesGardees() override { Commandes.clear(); }

    bool DoitEnregistrerCommandes() override { return Enregistre; }
    void AjouterCommande(Possede<TDonneesCommande> ACommande, int32_t AMode) override {
        Modes.push_back(AMode);
        Commandes.push_back(std::move(ACommande));
    }
    void EnregistrerModificationParametreBase(const QString& ANom, int32_t ANumero,
                                              const ICustomParametres& AValeurs, bool AForcer) override {
        EnregistrerModificationParametreBaseSur(this, ANom, ANumero, AValeurs, AForcer);
    }
    std::vector<TInfosTransactionSupplementaire*> InfosTransactionsOuvertes(const QString& ANom) override {
        std::vector<TInfosTransactionSupplementaire*> r;
        for (auto it = Transactions.rbegin(); it != Transactions.rend(); ++it)
            if ((*it)->FNom == ANom) r.push_back(it->get());
        return r;
    }

    // The datum of the parameter blocks, added after whatever the subclass added first.
    void AjouterParamBase() {
        ParamBase = Creer<TNetDonneeParametresBase>(this);
        AjouterNetDonnee(ParamBase);
    }
    // A transaction opens, commits or rolls back (the blocks' participant with it).
    void Debuter() { Transactions.push_back(ParamBase->CreerInfosTransaction()); }
    void Valider() { Transactions.pop_back(); }
    void Annuler() {
        Transactions.back()->Rollback();
        Transactions.pop_back();
    }

    bool Enregistre = true;  // what DoitEnregistrerCommandes answers
    TNetDonneeParametresBase* ParamBase = nullptr;
    std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> Transactions;  // outermost first
    std::vector<Possede<TDonneesCommande>> Commandes;
    std::vector<int32_t> Modes;
};

}  // namespace orv::test
