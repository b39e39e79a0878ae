/*
 * Holds a base's tables, parameter blocks, queries and singletons, and runs their declaration,
 * initial articles, purge, notifications and nested transactions. Declarer sets everything up
 * once, in an order where references come after the tables and genres they may name. The tables
 * share one transaction frame: TSetupBaseXi opens a level in it, and the TypeTransactionBaseXi it
 * fills closes that level by validating or cancelling the tables that joined. The publisher counts
 * subscriptions per table, so that a change nobody listens to costs almost nothing.
 */
#include "xi/BaseXi.h"

namespace orv {

// --- TypeTransactionBaseXi ---

void TypeTransactionBaseXi::Fermer(bool AValider) {
    // Levels count from 1, so level 1 keeps its tables in Niveaux[0]; 0 means there is nothing to
    // close. The level is reset only after the tables are done: if one raises, a later call goes
    // through them again, and the singletons are still waiting for their turn.
    if (FNiveau != 0) {
        TCadreTransactionsXi& cadre = FBase->FCadreTransactions;
        // No table joins a transaction being closed: a change made meanwhile (after a
        // close that raised) belongs to the enclosing one.
        if (cadre.Profondeur == FNiveau) --cadre.Profondeur;
        std::vector<TypeTransactionXi>& tables = cadre.Niveaux[FNiveau - 1];
        for (TypeTransactionXi& t : tables) AValider ? t.Valider() : t.Annuler();
        tables.clear();
        FNiveau = 0;
        FBase = nullptr;
    }
    if (FSingletons) {
        AValider ? FSingletons->Commit() : FSingletons->Rollback();
        FSingletons = nullptr;
    }
}

// Lets go without validating or cancelling anything. No pointer is followed, so this works even
// after the base has been destroyed.
void TypeTransactionBaseXi::Oublier() {
    FNiveau = 0;
    FSingletons = nullptr;
    FBase = nullptr;  // the base may be gone
}

// --- TPublisherBaseXi ---

bool TPublisherBaseXi::NotificationsBloquees() {
    return FBase && FBase->EstEnSimulation();
}

bool TPublisherBaseXi::AbonnerTable(const TXiClientServeur_* ATable, TypeOperation AOperation,
                                    uint32_t ANumero, const TypeCallbackNotification& ACallback) {
    // Only a subscription that was accepted is counted, which keeps the counts equal to what
    // DesabonnerTable can take back. A subscription without a table is counted under nullptr.
    if (!Abonner(CheminEvenementTable(ATable, AOperation, ANumero), ACallback)) return false;
    ++FAbonnementsParTable[ATable];
    return true;
}

bool TPublisherBaseXi::DesabonnerTable(const TXiClientServeur_* ATable, TypeOperation AOperation,
                                       uint32_t ANumero, const TypeCallbackNotification& ACallback) {
    if (!Desabonner(CheminEvenementTable(ATable, AOperation, ANumero), ACallback)) return false;
    auto it = FAbonnementsParTable.find(ATable);
    // The entry goes with its last subscription, because NotifierTable tests for the presence of
    // the key and not for its count.
    if (it != FAbonnementsParTable.end() && --it.value() <= 0) FAbonnementsParTable.erase(it);
    return true;
}

void TPublisherBaseXi::NotifierTable(const TXiClientServeur_* ATable, TypeOperation AOperation, void* AData,
                                     uint32_t ANumero) {
    // Checked first: the path is built only when someone listens.
    if (FAbonnementsParTable.isEmpty()) return;
    // A listener registered under nullptr lets the notifications of any table through.
    if (!FAbonnementsParTable.contains(ATable) && !FAbonnementsParTable.contains(nullptr)) return;
    if (NotificationsBloquees()) return;
    Notifier(CheminEvenementTable(ATable, AOperation, ANumero), AData);
}

TStringDynArray TPublisherBaseXi::CheminEvenementTable(const TXiClientServeur_* ATable,
                                                       TypeOperation AOperation, uint32_t ANumero) {
    TStringDynArray r{cEvenementXics};
    if (ATable) r.append(ATable->ClassName());
    // A number is never put without an operation word before it: article 12 with the generic
    // operation gives four parts, while the generic operation with number 0 stops at the class
    // name.
    if (AOperation != cNotifGenerique || ANumero != 0) r.append(MotOperation(AOperation));
    if (ANumero != 0) r.append(QString::number(ANumero));
    return r;
}

// --- TBaseXi ---

TBaseXi::TBaseXi(int32_t ANumero)
    : FSingletons(std::make_unique<TCollectionSingletonsTransactionnels>()),
      FNumero(ANumero),
      FGenres(std::make_unique<TAssocParGenreValeurEtTable>()),
      FPublisher(std::make_unique<TPublisherBaseXi>(this)),
      FEvenements(std::make_unique<TMulticastEventsManager>()) {}

TBaseXi::~TBaseXi() {
    // Managers and singletons may still look at the tables; queries read them too.
    FGestionnairesArticlesInitiaux.clear();
    FSingletons.reset();
    while (!FRequetes.empty()) FRequetes.pop_back();
    // Both maps hold bare pointers to tables owned by FListeTables, so they are emptied first. The
    // tables go before the genres they were given, and the parameter blocks before the publisher
    // they point to.
    FTablesParClasse.clear();
    FTablesHeritees.clear();
    FListeTables.clear();
    FParametresBase.clear();
    FPublisher.reset();
    FEvenements.reset();
    FGenres.reset();
    FDonneesParClasse.clear();
    // Each object is released by the function recorded with it, once the tables and queries are
    // gone.
    for (const TDonneePossedee& d : FDonneesPossedees) d.FLiberer(d.FObjet);
    FDonneesPossedees.clear();
}

void TBaseXi::Declarer() {
    if (FDeclaree) return;
    // Set before the steps run: a call made from inside one of them returns at once, and a step
    // that raises is not run again by a later call.
    FDeclaree = true;
    DeclarerParametresBase();
    DeclarerTables();
    DeclarerGenres();
    RelierReferences();
    DeclarerRequetes();
    DeclarerRequetesVisu();
}

void TBaseXi::RelierReferences() {
    for (const auto& t : FListeTables) t->SetAssocGenres(FGenres.get());
    // Every table and genre exists by now: a reference may name any of them.
    for (size_t i = 0; i < FListeTables.size(); ++i) {
        FListeTables[i]->DeclarerReferencesDeclarees(*this);
        FListeTables[i]->DeclarerReferences();
    }
}

TParametresBase* TBaseXi::AjouterParametresBase(Possede<TParametresBase> ABloc) {
    if (!ABloc) return nullptr;
    ABloc->SetPublisher(FPublisher.get());
    FParametresBase.push_back(std::move(ABloc));
    return FParametresBase.back().get();
}

TXiClientServeur_* TBaseXi::AjouterTable(std::unique_ptr<TXiClientServeur_> ATable, bool AChaqueTransaction) {
    if (!ATable) return nullptr;
    TXiClientServeur_* t = ATable.get();
    FListeTables.push_back(std::move(ATable));
    t->AttacherCadreTransactions(&FCadreTransactions);
    if (AChaqueTransaction) FTablesChaqueTransaction.push_back(t);
    // A second table of the same class takes over the lookup by class, while the first stays in
    // the list and is still emptied, loaded and destroyed with it.
    FTablesParClasse[t->ClasseTable()] = t;
    return t;
}

int32_t TBaseXi::AjouterRequetes(Possede<TRequetesXi> ARequetes) {
    FRequetes.push_back(std::move(ARequetes));
    // The answer is the position in FRequetes, 0 for the first one added.
    return int32_t(FRequetes.size()) - 1;
}

TXiClientServeur_* TBaseXi::GetTableFromType(const TClasse* AClasse) const {
    auto it = FTablesParClasse.find(AClasse);
    return it == FTablesParClasse.end() ? nullptr : it->second;
}

TXiClientServeur_* TBaseXi::GetTableHeritantDe(const TClasse* AClasse) {
    // The exact class wins, then an answer found earlier, then the first table in order of
    // addition whose class inherits from AClasse. A failed search is not remembered, so a table
    // added later can still be found.
    if (TXiClientServeur_* t = GetTableFromType(AClasse)) return t;
    if (auto it = FTablesHeritees.find(AClasse); it != FTablesHeritees.end()) return it->second;
    for (const auto& t : FListeTables)
        if (t->GetClass().HeriteDe(AClasse)) {
            FTablesHeritees.emplace(AClasse, t.get());
            return t.get();
        }
    return nullptr;
}

void TBaseXi::DeclarerGestionnaireArticlesInitiaux(const TClasse* AClasseTable,
                                                   Ref<IGestionnaireArticlesInitiaux> AGestionnaire) {
    FGestionnairesArticlesInitiaux[AClasseTable] = std::move(AGestionnaire);
}

void TBaseXi::CreerArticlesInitiaux(const TClasse* AClasseTable, bool ASansCreation) {
    if (!AClasseTable) {
        // By index: a manager may add nothing to the list, but stay safe if it does.
        for (size_t i = 0; i < FListeTables.size(); ++i)
            CreerArticlesInitiaux(FListeTables[i]->ClasseTable(), ASansCreation);
        return;
    }
    auto it = FGestionnairesArticlesInitiaux.find(AClasseTable);
    if (it == FGestionnairesArticlesInitiaux.end() || !it->second) return;
    TXiClientServeur_* table = GetTableFromType(AClasseTable);
    if (!table) return;
    // Held for the run: a manager may replace itself in the registry.
    Ref<IGestionnaireArticlesInitiaux> gestionnaire = it->second;
    // Taken before the manager adds anything, so that the completion step can tell how many
    // articles were there already.
    const int32_t nombreAvant = table->NombreArticles();
    try {
        gestionnaire->PreparerArticlesInitiaux(ASansCreation);
        gestionnaire->CreerArticlesInitiaux(ASansCreation);
        if (!ASansCreation) gestionnaire->CompleterArticlesInitiaux(nombreAvant);
    } catch (const std::bad_alloc&) {
        // This handler and the next must stay ahead of the general one, which would otherwise
        // swallow both kinds. What the manager did before raising is not undone here.
        throw;
    } catch (const std::logic_error&) {
        throw;  // a fault of this program (a step that names no caller, ...), not of the base
    } catch (const std::exception&) {
        // A base must open even when one table's defaults cannot be made.
    }
}

bool TBaseXi::ArticlesInitiauxHorsTable(const TClasse* AClasseTable, bool ASansCreation) {
    auto it = FGestionnairesArticlesInitiaux.find(AClasseTable);
    if (it == FGestionnairesArticlesInitiaux.end() || !it->second || !GetTableFromType(AClasseTable))
        return false;
    try {
        return it->second->ArticlesInitiauxHorsTable(ASansCreation);
    } catch (const std::bad_alloc&) {
        // Only a memory failure gets out; unlike in CreerArticlesInitiaux, a logic_error is
        // answered with true.
        throw;
    } catch (const std::exception&) {
        // A manager that cannot tell is taken as keeping its defaults outside the table.
        return true;
    }
}

void TBaseXi::ViderTables() {
    for (const auto& t : FListeTables) t->Vider();
    FSingletons->Initialiser();
}

void TBaseXi::TerminerChargement() {
    for (size_t i = 0; i < FListeTables.size(); ++i) FListeTables[i]->ApresChargement();
}

void TBaseXi::Purger() {
    std::vector<const TClasse*> classes;
    // The order of the classes matters: a table whose articles refer to another should come first,
    // so that its deletions can free those of the other.
    ClassesTablesAPurger(classes);
    for (const TClasse* classe : classes) {
        TXiClientServeur_* table = GetTableFromType(classe);
        if (!table) continue;
        for (uint32_t n : table->ListeNumeros()) {
            // Read just before each deletion, so it takes account of the earlier ones. An article
            // skipped here is not looked at again unless its class is listed twice.
            if (table->NombreReferencants(n) != 0) continue;
            try {
                table->SupprimerArticle(n);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // A refused deletion leaves the article where it is.
            }
        }
    }
}

void TBaseXi::DebuterTransaction(bool ASimulation, Ref<ITransactionBase>& ATransaction) {
    if (!FBaseTrans) throw Exception(BaseXi_RS_SansGestionnaireTransactions);
    FBaseTrans->DebuterTransaction(ASimulation, ATransaction);
}

// --- TSetupBaseXi ---

void TSetupBaseXi::DebuterTransaction(TBaseXi& ABase, TypeTransactionBaseXi& ATransaction) {
    // Opening over an open transaction would lose the level it has to close.
    if (ATransaction.EstOuverte()) throw Exception(BaseXi_RS_TransactionDejaOuverte);
    TCadreTransactionsXi& cadre = ABase.FCadreTransactions;
    // Closed levels are emptied but kept for reuse, so one more entry is enough. From depth 0 the
    // first opening uses Niveaux[0] and gets level 1; one nested in it uses Niveaux[1] and gets
    // level 2.
    if (cadre.Niveaux.size() <= cadre.Profondeur) cadre.Niveaux.emplace_back();
    // Left over from a transaction forgotten half-closed: its tables keep their level.
    cadre.Niveaux[cadre.Profondeur].clear();
    ++cadre.Profondeur;
    // Filled in before the tables join: if one of them raises, Fermer can still close the level.
    ATransaction.FBase = &ABase;
    ATransaction.FNiveau = cadre.Profondeur;
    for (TXiClientServeur_* t : ABase.FTablesChaqueTransaction) t->RejoindreTransactionsBase();
    ABase.FSingletons->InitTransaction();
    // Set only once the singletons' transaction has started, so that Fermer does not end one that
    // never began.
    ATransaction.FSingletons = ABase.FSingletons.get();
}

}  // namespace orv
