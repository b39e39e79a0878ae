/*
 * Records the changes of a net table as commands for its owner, tells subscribers about them, and
 * applies the commands it is given. A creation or modification goes to the owner at once; a
 * deletion's command waits in FSuppressionsEnAttente until TerminerCommandeSuppression sends or
 * drops it, so a recorded deletion needs that closing call. The owner is looked up again at each
 * use, through the interfaces it offers.
 */
#include "persistance/NetXiTrans.h"

#include "persistance/NetBase.h"
#include "xi/BaseXi.h"

namespace orv {

TNetXiTrans::~TNetXiTrans() = default;

IGestionCommandesNetBase* TNetXiTrans::GestionCommandes() const {
    // The cast answers nil for a nil owner as well as for one that lacks the interface, so one
    // test covers both.
    return dynamic_cast<IGestionCommandesNetBase*>(Proprietaire());
}

bool TNetXiTrans::DoitCreerCommande() const {
    auto* controle = dynamic_cast<IControleBase*>(Proprietaire());
    IGestionCommandesNetBase* gestion = GestionCommandes();
    return controle && gestion && controle->GetSuiviModifications() && gestion->DoitEnregistrerCommandes() &&
           controle->GetEcritureCommandes();
}

void TNetXiTrans::EnregistrerCommandeModification(int32_t AOperation, uint32_t ANumero) {
    if (!DoitCreerCommande()) return;
    Possede<TDonneesCommande> commande(Creer<TDonneesCommandeArticle>(this, AOperation, ANumero));
    if (AOperation == cOperationNetXiSuppression)
        FSuppressionsEnAttente.emplace_back(ANumero, std::move(commande));
    else
        GestionCommandes()->AjouterCommande(std::move(commande), 0);
}

void TNetXiTrans::TerminerCommandeSuppression(uint32_t ANumero, bool ASupprime) {
    Possede<TDonneesCommande> commande;
    // Searched from the end, so that the latest deletion of a number closes first: with 5, 8, 5
    // waiting, closing 5 takes the third entry. The loop must stop after erase, which invalidates
    // the iterator.
    for (auto i = FSuppressionsEnAttente.end(); i != FSuppressionsEnAttente.begin();) {
        if ((--i)->first != ANumero) continue;
        commande = std::move(i->second);
        FSuppressionsEnAttente.erase(i);
        break;
    }
    // The entry has left the list even when the deletion did not happen; its command is then
    // destroyed here unsent.
    if (!commande || !ASupprime) return;
    if (IGestionCommandesNetBase* gestion = GestionCommandes())
        gestion->AjouterCommande(std::move(commande), 0);
}

void TNetXiTrans::ExecuterCommande(TObjetInterfacable* ACommande, Ref<IErreur>& AErreur) {
    AErreur = nullptr;
    auto* commande = dynamic_cast<TDonneesCommandeArticle*>(ACommande);
    if (!commande) return;
    try {
        Ref<IResultat> erreur;
        AppliquerCommande(commande->GetConteneur(), commande->GetGenre(), commande->GetIdent(), erreur);
        if (erreur) {
            AErreur = Supports<IErreur>(erreur);
            // A result that is not itself an error is wrapped in one, so the caller still hears of
            // it.
            if (!AErreur) AErreur = NouvelleErreur(erreur->GetMessage());
        }
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, whose handler would turn it into a
        // returned error.
        throw;
    } catch (const std::exception& e) {
        // The failure is the error this operation returns.
        AErreur = NouvelleErreur(MessageDe(e));
    }
}

TypeOperation TNetXiTrans::OperationAvant(int32_t AGenre) {
    switch (AGenre) {
        case cOperationNetXiCreation:
            return cNotifAvantCreation;
        case cOperationNetXiModification:
            return cNotifAvantModification;
        default:
            return cNotifAvantSuppression;
    }
}

TypeOperation TNetXiTrans::OperationApres(int32_t AGenre) {
    switch (AGenre) {
        case cOperationNetXiCreation:
            return cNotifApresCreation;
        case cOperationNetXiModification:
            return cNotifApresModification;
        default:
            return cNotifApresSuppression;
    }
}

void TNetXiTrans::AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) {
    if (Base() && Table()) {
        // A deletion's subscribers get the number alone.
        void* donnees = AOperation == cOperationNetXiSuppression ? nullptr : const_cast<void*>(ARecord);
        Base()->Publisher().NotifierTable(Table(), OperationAvant(AOperation), donnees, ANumero);
    }
    TNetXi::AvantOperationArticle(AOperation, ANumero, ARecord);
}

void TNetXiTrans::ApresOperationArticle(int32_t AOperation, uint32_t ANumero) {
    // After a deletion the number goes out as 0; the notification sent before it carried the real
    // one.
    if (Base() && Table())
        Base()->Publisher().NotifierTable(Table(), OperationApres(AOperation), nullptr,
                                          AOperation == cOperationNetXiSuppression ? 0 : ANumero);
    TNetXi::ApresOperationArticle(AOperation, ANumero);
}

}  // namespace orv
