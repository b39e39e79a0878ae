/*
 * Runs nested in-memory transactions over a base of tables and carries the modification commands
 * gathered in them to the journal file, then to the broadcast. The base holds only the innermost
 * transaction, and each one points to its parent, so ending one makes its parent current again.
 * Committing a nested transaction hands its commands to the parent; committing the outermost one
 * writes them as a single batch. Transactions must therefore end from the innermost outwards, and
 * one ended out of turn is rolled back with those opened inside it.
 */
#include "persistance/NetBaseTrans.h"

#include <exception>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/JournauxEvenements.h"

namespace orv {

namespace {

// Marked noreturn because the catch handlers of CommitCommandes end with this call and must not
// fall through to the broadcast.
[[noreturn]] void ArreterServeurNetBaseTrans(const QString& AMessage) {
    throw EExceptionArretServeurNecessaire(Ref<IResultat>(NouvelleErreur(AMessage)));
}

}  // namespace

TMulticastEvent<TEvenementTransaction>& GetEvenementTransaction(TMulticastEventsManager& AGestionnaire) {
    return AGestionnaire.Event<TEvenementTransaction>();
}

TMulticastEvent<TEvenementSimulationNetBase>& GetEvenementSimulationNetBase(
    TMulticastEventsManager& AGestionnaire) {
    return AGestionnaire.Event<TEvenementSimulationNetBase>();
}

// ---------------------------------------------------------------------------
// TTransactionBaseMemoire

TTransactionBaseMemoire::TTransactionBaseMemoire(TNetBaseTrans* ABase, bool ASimulation)
    : TObjetInterfacable(true), FBase(ABase), FParent(ABase->GetTransactionCourante()) {
    // An outermost transaction has level 0, its child 1, and so on. VerifierTransactionCourante
    // compares these levels to find transactions left open.
    FNiveau = FParent ? FParent->GetNiveau() + 1 : 0;
    // A transaction opened inside a simulation is a simulation too, whatever the caller asked for.
    FSimulation = ASimulation || (FParent && FParent->EstSimulation());
}

TTransactionBaseMemoire::~TTransactionBaseMemoire() {
    FTables.Oublier();
}

// Puts a finished transaction back in the state the constructor gives an outermost one. No parent
// and level 0 are right because NouvelleTransaction reuses an object only when no transaction is
// open.
void TTransactionBaseMemoire::Reprendre(bool ASimulation) {
    FTables.Oublier();
    FInfos.clear();
    FParent = nullptr;
    FNiveau = 0;
    FSimulation = ASimulation;
    FTerminee = false;
}

void TTransactionBaseMemoire::OuvrirTables() {
    // Without a base of tables the transaction still runs, with its events, infos and commands,
    // but opens no tables.
    if (TBaseXi* b = FBase->BaseXi()) TSetupBaseXi::DebuterTransaction(*b, FTables);
}

void TTransactionBaseMemoire::Annuler() {
    Terminer(false);
}

void TTransactionBaseMemoire::Valider() {
    Terminer(true);
}

void TTransactionBaseMemoire::VerifierTransactionCourante() {
    if (!FTerminee && FBase->FTransactionCourante.get() == static_cast<ITransactionBase*>(this)) return;
    Ref<ITransactionBase> courante = FBase->GetTransactionCourante();
    // Finishing twice, or a transaction of a chain already closed: the levels are gone.
    if (FTerminee || !courante) throw Exception(NetBaseTrans_RS_AucuneTransaction);
    if (courante->GetNiveau() == FNiveau) return;
    // Reached when transactions opened inside this one were not ended. For example, Valider on
    // level 0 while level 2 is current rolls back 2, then 1, and stops at 0.
    while (courante && courante->GetNiveau() != FNiveau) {
        courante->Annuler();
        Ref<ITransactionBase> suivante = FBase->GetTransactionCourante();
        if (suivante == courante) break;  // it could not finish: do not spin
        courante = suivante;
    }
    // This transaction is rolled back as well, even if the caller asked to commit. It is now the
    // current one, so the nested check passes at once, and the exception below tells the caller
    // that the commit did not happen.
    Terminer(false);
    throw Exception(NetBaseTrans_RS_OubliFinTransaction);
}

void TTransactionBaseMemoire::Terminer(bool AValider) {
    VerifierTransactionCourante();
    Ref<ITransactionBase> garde(this);  // the base drops its reference on the way
    // Set before the work starts, so a second Valider or Annuler raises instead of running twice,
    // even if it comes from an event subscriber or after a failure.
    FTerminee = true;
    try {
        if (AValider)
            ValiderTransaction();
        else
            AnnulerTransaction();
    } catch (...) {
        // A failed commit or rollback also gives the place back to the parent; otherwise the base
        // would keep a finished transaction as its current one.
        RetablirParent();
        throw;
    }
    RetablirParent();
}

void TTransactionBaseMemoire::ValiderTransaction() {
    // The tables go first: if they raise, neither the subscribers nor the infos are told of a
    // commit.
    FTables.Valider();
    FBase->FEvenementTransaction->Diffuser(this, evtTransactionCommit);
    for (auto& i : FInfos) i->Commit();
}

void TTransactionBaseMemoire::AnnulerTransaction() {
    FTables.Annuler();
    FBase->FEvenementTransaction->Diffuser(this, evtTransactionRollback);
    for (auto& i : FInfos) i->Rollback();
}

void TTransactionBaseMemoire::RetablirParent() {
    FBase->SetTransactionCourante(FParent);
}

void TTransactionBaseMemoire::DebuterTransactionImbriquee(Ref<ITransactionBase>& ATransaction) {
    // Passing false does not leave a simulation, since the new transaction takes that state from
    // its parent.
    FBase->DebuterTransaction(false, ATransaction);
}

void TTransactionBaseMemoire::AjouterInfos(std::unique_ptr<TInfosTransactionSupplementaire> AInfos) {
    if (AInfos) FInfos.push_back(std::move(AInfos));
}

TInfosTransactionSupplementaire* TTransactionBaseMemoire::ChercherInfos(const QString& ANom) {
    // The first match wins when a name was added twice. The pointer stays owned by this
    // transaction and is lost when Reprendre clears the list.
    for (auto& i : FInfos)
        if (i->FNom == ANom) return i.get();
    return nullptr;
}

// ---------------------------------------------------------------------------
// TNetTransaction

void TNetTransaction::AjouterCommandes(TCommandesModification ACommandes) {
    // Null commands are dropped here, because EcrireJournal dereferences each one without a test.
    for (auto& c : ACommandes)
        if (c) FCommandes.push_back(std::move(c));
}

void TNetTransaction::ValiderTransaction() {
    // The tables are committed before any command moves on, so a failure there sends nothing to
    // the parent or the journal.
    TTransactionBaseMemoire::ValiderTransaction();
    if (FCommandes.empty()) return;
    TCommandesModification commandes = std::move(FCommandes);
    FCommandes.clear();
    // With a parent nothing is written yet. If level 1 commits 2 commands and level 0 already
    // holds 3, level 0 later writes 5 in one batch; if level 0 rolls back, all 5 are dropped.
    if (auto* parent = dynamic_cast<TNetTransaction*>(FParent.get()))
        parent->AjouterCommandes(std::move(commandes));
    else
        FBase->CommitCommandes(std::move(commandes), true, 0);
}

void TNetTransaction::AnnulerTransaction() {
    // Dropped first, so that no command survives even if undoing the tables raises.
    FCommandes.clear();
    TTransactionBaseMemoire::AnnulerTransaction();
}

void TNetTransaction::RetablirParent() {
    TTransactionBaseMemoire::RetablirParent();
    // Balances the DebuterSimulation made at opening. As Terminer calls this method on success and
    // on failure, the count goes down in both cases.
    if (FSimulation) FBase->TerminerSimulation();
}

// ---------------------------------------------------------------------------
// TNetBaseTrans

TNetBaseTrans::TNetBaseTrans(uintptr_t ANumero, TMulticastEventsManager* AGestionnaireEvenementsApplication,
                             Ref<IPersonnalisationNetBase> APersonnalisation, TypeOptionsNetBase AOptions,
                             TBaseXi* ABaseXi)
    : TNetBase(ANumero, AGestionnaireEvenementsApplication, std::move(APersonnalisation), AOptions, ABaseXi),
      FEvenementTransaction(&GetEvenementTransaction(GestionnaireEvenements())) {
    // The inherited constructor could not reach this class's SetBaseXi.
    if (!(GetOptions() & cOptionNetBaseCopie) && ABaseXi) {
        TSetupBaseXi::SetBaseTrans(*ABaseXi, this);
        FBaseXiAttachee = ABaseXi;
    }
}

TNetBaseTrans::~TNetBaseTrans() {
    AvantLiberation();
    // Whatever is still open is undone: nothing half-done outlives the base.
    for (int i = 0; i < 1000 && FTransactionCourante; ++i) {
        // This reference keeps the transaction alive through its own rollback and allows the
        // comparison below.
        Ref<ITransactionBase> t = FTransactionCourante;
        try {
            t->Annuler();
        } catch (const std::bad_alloc&) {
            // Out of memory while tearing down: the program ends, as a rethrow out of a
            // destructor would make it.
            std::terminate();
        } catch (...) {
            // The base is going away; an undo that fails has nothing left to restore.
        }
        // If the rollback did not move on to the parent, the chain is dropped here so that the
        // loop ends.
        if (FTransactionCourante == t) FTransactionCourante = nullptr;
    }
    // Released before the base of tables is detached below, since the destructor of a transaction
    // still touches its tables.
    FTransactionLibre = nullptr;
    // Detached only if it still points here: another base may have taken it over since.
    if (FBaseXiAttachee && FBaseXiAttachee->BaseTrans() == static_cast<IBaseTransXi*>(this))
        TSetupBaseXi::SetBaseTrans(*FBaseXiAttachee, nullptr);
}

void TNetBaseTrans::AvantLiberation() {
    // A copy shares its base of tables with the original, whose subscribers stay.
    if (GetOptions() & cOptionNetBaseCopie) return;
    if (TBaseXi* b = BaseXi()) b->Publisher().ViderAbonnes();
}

void TNetBaseTrans::SetBaseXi(TBaseXi* ABaseXi) {
    if (!(GetOptions() & cOptionNetBaseCopie)) {
        // The former base of tables is released before the new one is attached, and only if it
        // still refers to this object. Passing null just detaches.
        if (FBaseXiAttachee && FBaseXiAttachee != ABaseXi &&
            FBaseXiAttachee->BaseTrans() == static_cast<IBaseTransXi*>(this))
            TSetupBaseXi::SetBaseTrans(*FBaseXiAttachee, nullptr);
        FBaseXiAttachee = ABaseXi;
        if (ABaseXi) TSetupBaseXi::SetBaseTrans(*ABaseXi, this);
    }
    TNetBase::SetBaseXi(ABaseXi);
}

Ref<TTransactionBaseMemoire> TNetBaseTrans::NouvelleTransaction(bool ASimulation) {
    // Most calls open one outermost transaction at a time: the last one serves again
    // rather than a new object per call. Nested ones are made anew.
    if (FTransactionCourante) return Ref<TTransactionBaseMemoire>(Creer<TNetTransaction>(this, ASimulation));
    // A count of 1 means that only this field holds the object. If a caller still keeps the
    // finished transaction, reusing it would bring it back to life in their hands, so a new one is
    // made.
    if (FTransactionLibre && FTransactionLibre->Compteur() == 1) {
        // Cleared apart because Reprendre belongs to the parent class, which does not know the
        // commands.
        FTransactionLibre->FCommandes.clear();
        FTransactionLibre->Reprendre(ASimulation);
    } else {
        FTransactionLibre = Ref<TNetTransaction>(Creer<TNetTransaction>(this, ASimulation));
    }
    return Ref<TTransactionBaseMemoire>(FTransactionLibre.get());
}

void TNetBaseTrans::DebuterTransaction(bool ASimulation, Ref<ITransactionBase>& ATransaction) {
    // Typed as what it is: no cast to find it again on every call.
    Ref<TTransactionBaseMemoire> memoire = NouvelleTransaction(ASimulation);
    ORV_REQUIRE(memoire);
    memoire->OuvrirTables();  // raises, nothing changed, when the tables cannot open
    Ref<ITransactionBase> t(memoire.get());
    // Made current before the event goes out, so subscribers already find it through the base.
    FTransactionCourante = t;
    FEvenementTransaction->Diffuser(t.get(), evtTransactionDebut);
    if (t->EstSimulation()) DebuterSimulation();
    // The parameters datum, when the base has one, attaches its own infos, which are then
    // committed or rolled back with the transaction.
    if (auto* p = dynamic_cast<TNetDonneeParametresBase*>(GetNetDonneeParNom(cNomDonneeParametresBase)))
        t->AjouterInfos(p->CreerInfosTransaction());
    ATransaction = t;
}

bool TNetBaseTrans::EstOccupee() {
    // Looking at the innermost transaction is enough, as the simulation state passes from parent
    // to child.
    return TNetBase::EstEnSimulation() || (FTransactionCourante && FTransactionCourante->EstSimulation());
}

void TNetBaseTrans::DebuterSimulation() {
    // Counts every open simulated transaction, nested ones included: a simulation with one child
    // gives 2. Subscribers receive the count after the change.
    ++FNombreSimulations;
    GetEvenementSimulationNetBase(GestionnaireEvenements()).Diffuser(this, FNombreSimulations);
}

void TNetBaseTrans::TerminerSimulation() {
    if (FNombreSimulations > 0) --FNombreSimulations;
    GetEvenementSimulationNetBase(GestionnaireEvenements()).Diffuser(this, FNombreSimulations);
}

bool TNetBaseTrans::DoitEnregistrerCommandes() {
    if (EstOccupee()) return false;
    if (Ref<IModeCommit> mode = ModeCommit(); mode && mode->EstJournalSuspendu()) return false;
    // Both low option bits must be clear: options 4 passes, while 5 and 6 do not.
    return (GetOptions() & 3u) == 0 && EstChargee();
}

std::vector<TInfosTransactionSupplementaire*> TNetBaseTrans::InfosTransactionsOuvertes(const QString& ANom) {
    std::vector<TInfosTransactionSupplementaire*> infos;
    // Goes from the innermost transaction outwards, so the result is in that order. The pointers
    // belong to the transactions and must not outlive them.
    for (Ref<ITransactionBase> t = FTransactionCourante; t; t = t->GetParent())
        if (TInfosTransactionSupplementaire* i = t->ChercherInfos(ANom)) infos.push_back(i);
    return infos;
}

void TNetBaseTrans::AjouterCommande(Possede<TDonneesCommande> ACommande, int32_t AMode) {
    if (!ACommande) return;
    TCommandesModification commandes;
    commandes.push_back(std::move(ACommande));
    // Inside a transaction the command waits for the outermost commit and AMode is not used, since
    // that commit passes 0. Outside one it is committed at once, as a batch of one.
    if (auto* t = dynamic_cast<TNetTransaction*>(FTransactionCourante.get()))
        t->AjouterCommandes(std::move(commandes));
    else
        CommitCommandes(std::move(commandes), true, AMode);
}

void TNetBaseTrans::EcrireJournal(const TCommandesModification& ACommandes) {
    IFichierNetBaseComplet* fichier = Fichier();
    // With no file nothing is written and no error is raised, so CommitCommandes goes on to its
    // broadcast.
    if (!fichier) return;
    std::vector<QByteArray> entrees;
    entrees.reserve(ACommandes.size());
    for (const auto& c : ACommandes) entrees.push_back(c->OctetsJournal());
    // The whole batch goes to the file in one call, in the order in which the commands were added.
    fichier->AjouterJournal(entrees);
}

void TNetBaseTrans::CommitCommandes(TCommandesModification ACommandes, bool AReconnexion, int32_t AMode) {
    if (ACommandes.empty()) return;
    // When command writing is on, the batch is journaled and broadcast whatever the mode. When it
    // is off, mode 1 still journals but does not broadcast, and any other mode drops the batch.
    const bool sansDiffusion = AMode == 1 && !GetEcritureCommandes();
    if (!GetEcritureCommandes() && !sansDiffusion) return;  // neither written nor sent
    try {
        EcrireJournal(ACommandes);
    } catch (const EExceptionEcritureCommande&) {
        // The server stops: a journal that cannot be written cannot keep changes safe.
        ArreterServeurNetBaseTrans(LoadResString(NetBaseTrans_RS_ExceptionEcritureCommande));
    } catch (const EExceptionEcritureFichier& e) {
        Ref<IJournauxEvenements> journaux;
        const QString texte = LoadResString(NetBaseTrans_RS_ErreurEcritureArticle);
        if (JournauxEvenementsDisponibles(journaux)) {
            const Ref<IResultat> r = e.GetResultat();
            const QString message = r && !r->GetMessage().isEmpty() ? r->GetMessage() : texte;
            journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteErreur), message, texte,
                                       1);
        }
        // The second attempt passes false, so another write failure leaves from here instead of
        // reconnecting again: one reconnection at most per batch.
        if (!AReconnexion) throw;
        try {
            Fichier()->Reconnecter();
            CommitCommandes(std::move(ACommandes), false, 0);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The server stops with the reason.
            ArreterServeurNetBaseTrans(LoadResString(NetBaseTrans_RS_ReconnexionEnEchec));
        }
        // The commands were moved into the second attempt, so nothing is left here to broadcast.
        return;
    } catch (const EExceptionArretServeurNecessaire&) {
        // Passed on unchanged, ahead of the general handler below, which would replace its message
        // with that of an unexpected error.
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The server stops with the reason.
        ArreterServeurNetBaseTrans(LoadResString(NetBaseTrans_RS_ExceptionInattendue));
    }
    if (sansDiffusion) return;  // the commands end here
    // Comes after the journal step, so a batch whose writing raised is not announced to anyone.
    DiffuserCommandes(std::move(ACommandes));
}

void TNetBaseTrans::TerminerTraitement() {
    // A rollback that raises must not leave the step open: the notifier would keep
    // collecting and the next step could not begin. The failure goes to the events
    // journal; only a request to stop the server goes on, once the step has ended.
    std::exception_ptr arret;
    while (FTransactionCourante) {
        Ref<ITransactionBase> t = FTransactionCourante;
        try {
            t->Annuler();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            // Only the first stop request is kept; later ones are still noted in the events
            // journal.
            if (dynamic_cast<const IArretServeurNecessaire*>(&e) && !arret) arret = std::current_exception();
            Ref<IJournauxEvenements> journaux;
            if (JournauxEvenementsDisponibles(journaux))
                journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteErreur),
                                           LoadResString(NetBaseTrans_RS_AnnulationFinTraitement),
                                           MessageDe(e), 1);
        }
        // Clears a transaction that failed to give up its place, without which this loop would try
        // it forever.
        if (FTransactionCourante == t) FTransactionCourante = nullptr;
    }
    TNetBase::TerminerTraitement();
    if (arret) std::rethrow_exception(arret);
}

void TNetBaseTrans::RejouerEntreeJournal(const QByteArray& AEntree) {
    // A command names its datum: found among this base's data.
    Possede<TDonneesCommande> commande = LireCommandeJournal(
        AEntree, Ref<IInterface>(static_cast<IContexteNetDonnees*>(Creer<TContexteNetBase>(this))));
    // A null result means the command was applied; any other result is raised, so the caller does
    // not go on as if the entry had been replayed.
    if (Ref<IResultat> r = commande->Appliquer()) throw EExceptionNet(r);
}

}  // namespace orv
