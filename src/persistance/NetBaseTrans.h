// The transactional net base: every change of the base runs in a transaction opened on
// all record tables and transactional singletons of its base of tables. Transactions
// nest; the modification commands that changes produce climb the chain at each commit
// and, at the outermost one, are appended to the base file's command journal and
// handed on to be sent to the other clients (DiffuserCommandes). A rollback
// undoes the tables, the singletons and the extra participants (parameter blocks) and
// drops the commands. A simulation is always undone and records nothing.
//
// Main thread only; the base has one current transaction.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/InfosTransaction.h"
#include "foundation/runtime/MulticastEvent.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "persistance/CommandesModification.h"
#include "persistance/NetBase.h"
#include "persistance/NetParametresBase.h"
#include "persistance/NetXi.h"
#include "xi/BaseXi.h"

namespace orv {

ORV_RESOURCESTRING(NetBaseTrans_RS_OubliFinTransaction, u"GestionOubliFinTransaction");
ORV_RESOURCESTRING(NetBaseTrans_RS_AucuneTransaction, u"Aucune transaction en cours sur la base");
ORV_RESOURCESTRING(NetBaseTrans_RS_ExceptionEcritureCommande, u"EExceptionEcritureCommande");
ORV_RESOURCESTRING(NetBaseTrans_RS_ExceptionInattendue, u"Exception inattendue sur CommitCommandes");
ORV_RESOURCESTRING(NetBaseTrans_RS_ReconnexionEnEchec, u"TentativeReconnexion en échec");
ORV_RESOURCESTRING(NetBaseTrans_RS_ErreurEcritureArticle, u"Erreur écriture article mode client/serveur");
ORV_RESOURCESTRING(NetBaseTrans_RS_AnnulationFinTraitement, u"Annulation en fin de traitement en échec");

class TNetBaseTrans;
class TNetTransaction;

// Fired on the base's events manager when a transaction opens, commits or rolls back.
struct TEvenementTransaction
    : TMethode<void(ITransactionBase* ATransaction, TypeEvenementTransaction ACode)> {
    using TMethode::TMethode;
};
TMulticastEvent<TEvenementTransaction>& GetEvenementTransaction(TMulticastEventsManager& AGestionnaire);

// Fired on the base's events manager when the simulation counter moves.
struct TEvenementSimulationNetBase : TMethode<void(TNetBaseTrans* ABase, int32_t ANombreSimulations)> {
    using TMethode::TMethode;
};
TMulticastEvent<TEvenementSimulationNetBase>& GetEvenementSimulationNetBase(
    TMulticastEventsManager& AGestionnaire);

using TCommandesModification = std::vector<Possede<TDonneesCommande>>;

class TTransactionBaseMemoire : public TObjetInterfacable, public virtual ITransactionBase {
    ORV_INTERFACES(TObjetInterfacable, ITransactionBase)
public:
    // Self-freeing. Becomes ABase's current transaction and opens the tables.
    TTransactionBaseMemoire(TNetBaseTrans* ABase, bool ASimulation);
    ~TTransactionBaseMemoire() override;

    int32_t GetNiveau() override { return FNiveau; }
    void Annuler() override;
    void Valider() override;
    void DebuterTransactionImbriquee(Ref<ITransactionBase>& ATransaction) override;
    void AjouterInfos(std::unique_ptr<TInfosTransactionSupplementaire> AInfos) override;
    TInfosTransactionSupplementaire* ChercherInfos(const QString& ANom) override;
    Ref<ITransactionBase> GetParent() override { return FParent; }
    bool EstSimulation() override { return FSimulation; }

    // Between opening and the end of Valider or Annuler.
    bool EstTerminee() const { return FTerminee; }

protected:
    // Opens the table transactions; run by the base once this is its current one.
    void OuvrirTables();
    virtual void AnnulerTransaction();
    virtual void ValiderTransaction();
    virtual void RetablirParent();

    TNetBaseTrans* FBase;  // not owned; outlives its transactions
    Ref<ITransactionBase> FParent;
    int32_t FNiveau;
    bool FSimulation;

private:
    friend class TNetBaseTrans;
    // The current transaction must be this one; otherwise the chain above is rolled
    // back down to it, it too, and "GestionOubliFinTransaction" is raised.
    void VerifierTransactionCourante();
    void Terminer(bool AValider);
    // Makes a finished transaction nobody else holds a new outermost one, as its
    // constructor would with no transaction open; what the last one left is dropped.
    void Reprendre(bool ASimulation);

    TypeTransactionBaseXi FTables;
    std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> FInfos;
    bool FTerminee = false;
};

class TNetTransaction : public TTransactionBaseMemoire, public virtual ITransactionNetBase {
    ORV_INTERFACES(TTransactionBaseMemoire, ITransactionNetBase)
public:
    using TTransactionBaseMemoire::TTransactionBaseMemoire;

    // The transaction owns them from now on, after those it holds.
    void AjouterCommandes(TCommandesModification ACommandes);
    const TCommandesModification& Commandes() const { return FCommandes; }

protected:
    void AnnulerTransaction() override;
    void ValiderTransaction() override;
    void RetablirParent() override;

private:
    friend class TNetBaseTrans;
    TCommandesModification FCommandes;
};

class TNetBaseTrans : public TNetBase,
                      public virtual IBaseTransXi,
                      public virtual INetBaseTrans,
                      public virtual IGestionCommandesNetBase,
                      public virtual IGestionNetModifParametreBase {
    ORV_INTERFACES(TNetBase, IBaseTransXi, IBaseTrans, INetBaseTrans, IGestionCommandesNetBase,
                   IGestionNetModifParametreBase)
public:
    TNetBaseTrans(uintptr_t ANumero, TMulticastEventsManager* AGestionnaireEvenementsApplication,
                  Ref<IPersonnalisationNetBase> APersonnalisation, TypeOptionsNetBase AOptions,
                  TBaseXi* ABaseXi);
    ~TNetBaseTrans() override;

    // --- IBaseTrans ---
    // A simulation when asked, else in the simulation of the current chain.
    void DebuterTransaction(bool ASimulation, Ref<ITransactionBase>& ATransaction) override;
    void DebuterTransactionSimulation(Ref<ITransactionBase>& ATransaction) {
        DebuterTransaction(true, ATransaction);
    }
    // The inherited test (a copy of a base) or a simulated transaction open.
    bool EstOccupee() override;
    Ref<ITransactionBase> GetTransactionCourante() const { return FTransactionCourante; }
    void SetTransactionCourante(const Ref<ITransactionBase>& ATransaction) {
        FTransactionCourante = ATransaction;
    }
    ITransactionBase* TransactionOuverte() override { return FTransactionCourante.get(); }
    // The server's own work names its caller here while no transaction is open; the
    // transactions opened meanwhile read it below their own.
    TPileAuteurs* AuteursHorsTransaction() override { return FAuteursHorsTransaction.get(); }
    TMulticastEventsManager& GetGestionnaireEvenements() { return GestionnaireEvenements(); }

    // --- INetBaseTrans ---
    void DebuterSimulation();
    // Not below 0.
    void TerminerSimulation();
    int32_t NombreSimulations() const { return FNombreSimulations; }
    // Appends the commands to the journal (when commands are written) and hands them on
    // to be sent (DiffuserCommandes). A journal failure is retried once after reopening the file
    // when AReconnexion; a failure that remains raises EExceptionArretServeurNecessaire.
    // AMode 1 with command writing off: journal only, nothing sent.
    void CommitCommandes(TCommandesModification ACommandes, bool AReconnexion, int32_t AMode);

    // Commands are recorded: the base is loaded and not busy, neither of its first two
    // options is set, and the application does not hold the journal back.
    bool DoitEnregistrerCommandes() override;
    // Joins the current transaction; outside one, committed at once.
    void AjouterCommande(Possede<TDonneesCommande> ACommande, int32_t AMode) override;

    // --- IGestionNetModifParametreBase ---
    void EnregistrerModificationParametreBase(const QString& ANomParametresBase, int32_t ANumero,
                                              const ICustomParametres& AValeurs, bool AForcer) override {
        EnregistrerModificationParametreBaseSur(this, ANomParametresBase, ANumero, AValeurs, AForcer);
    }
    std::vector<TInfosTransactionSupplementaire*> InfosTransactionsOuvertes(const QString& ANom) override;

    // The subscribers of the base of tables' publisher are let go (not for a copy, which
    // shares the original's): nobody stays subscribed to changes this base no longer
    // makes. Run first by the destructor.
    void AvantLiberation();

    // --- overrides of the persisted base ---
    void SetBaseXi(TBaseXi* ABaseXi) override;
    bool EstEnSimulation() override { return EstOccupee(); }
    bool TransactionEnCours() override { return bool(FTransactionCourante); }
    // Rolls back every transaction still open, then ends the step, even when a rollback
    // raises (reported in the events journal).
    void TerminerTraitement() override;
    // Reads the journal's command (LireCommandeJournal) and executes it here, with the
    // local behaviour. Raises when it does not read, or with the error it gives.
    void RejouerEntreeJournal(const QByteArray& AEntree) override;

protected:
    // The transaction object of this base.
    virtual Ref<TTransactionBaseMemoire> NouvelleTransaction(bool ASimulation);
    // What a commit recorded, journaled and now to be told to the other clients; nobody
    // here (the network's base sends them, network/tables/NetBaseTransReseau.h).
    virtual void DiffuserCommandes(TCommandesModification ACommandes) { (void)ACommandes; }

private:
    friend class TTransactionBaseMemoire;
    void EcrireJournal(const TCommandesModification& ACommandes);

    Ref<ITransactionBase> FTransactionCourante;
    // The last outermost transaction made, kept to serve again once nobody else holds it.
    Ref<TNetTransaction> FTransactionLibre;
    // The events manager lives as long as the base, and its events as long as it.
    TMulticastEvent<TEvenementTransaction>* FEvenementTransaction;
    TBaseXi* FBaseXiAttachee = nullptr;  // the base of tables this object manages
    Ref<TPileAuteurs> FAuteursHorsTransaction{Creer<TPileAuteurs>()};
    int32_t FNombreSimulations = 0;
};

}  // namespace orv
