/*
 * Ties parameter blocks to the streams, commands and transactions of their base. A form attaches
 * itself to its block, has open transactions copy the block before a change, and passes the change
 * on as a command. Commands coming in take the reverse path: the datum finds the form by name in
 * its dictionary and hands the values to the block. Rollback uses that same dictionary and the
 * same Lire and Ecrire as the file, so what a subclass adds to both is restored too. The copy must
 * be taken before the block changes, or rollback would restore the new values.
 */
#include "persistance/NetParametresBase.h"

#include <exception>

#include "persistance/NetBase.h"
#include "persistance/NetXi.h"

namespace orv {

// Two gates decide. The first (a base that handles commands, tracks changes and wants them
// recorded) holds even with AForcer; the second, GetEcritureCommandes, is what AForcer overrides.
// A null base ends at the first, since the cast of null gives null.
void EnregistrerModificationParametreBaseSur(TNetBase* ANetBase, const QString& ANomParametresBase,
                                             int32_t ANumero, const ICustomParametres& AValeurs,
                                             bool AForcer) {
    auto* gestion = dynamic_cast<IGestionCommandesNetBase*>(ANetBase);
    if (!gestion || !ANetBase->GetSuiviModifications() || !gestion->DoitEnregistrerCommandes()) return;
    if (!ANetBase->GetEcritureCommandes() && !AForcer) return;
    Possede<TDonneesCommande> commande(Creer<TDonneesCommandeParametreBase>(
        ANetBase->GetNetDonneeParNom(cNomDonneeParametresBase), ANomParametresBase, ANumero, AValeurs));
    gestion->AjouterCommande(std::move(commande), AForcer ? 1 : 0);
}

// ---------------------------------------------------------------------------
// TNetParametresBase

TNetParametresBase::TNetParametresBase(TNetBase* ANetBase, const QString& ANom, TParametresBase* AParametres)
    : TObjetInterfacable(false), FNom(ANom), FNetBase(ANetBase), FParametres(AParametres) {
    // A form on a copy can still read and write the block, but leaves the block's current
    // persistence in place.
    FPersistance = FParametres && !(FNetBase && (FNetBase->GetOptions() & cOptionNetBaseCopie));
    if (FPersistance) FParametres->SetPersistance(this);
}

// Detaches only if the block still points here, so a form attached later keeps its place. The
// block must outlive an attached form, because it is consulted here.
TNetParametresBase::~TNetParametresBase() {
    if (FPersistance && FParametres->Persistance() == static_cast<IPersistanceParametresBase*>(this))
        FParametres->SetPersistance(nullptr);
}

void TNetParametresBase::Lire(IFormatter* AFormatter) {
    QString nom;
    AFormatter->ReadString(nom);
    if (nom != FNom)
        throw EExceptionLectureFichier(
            NouveauResultat<TErreur>(LoadResString(NetParametresBase_RS_NomIncorrect)));
}

void TNetParametresBase::Ecrire(IFormatter* AFormatter) {
    AFormatter->WriteString(FNom);
}

void TNetParametresBase::EcrireCanary(IFormatter* AFormatter) {
    AFormatter->WriteCardinal(cCanaryParametresBase);
}

void TNetParametresBase::VerifierCanary(IFormatter* AFormatter) {
    // Starts at a value that differs from the marker, and a failed read ends in the same exception
    // as a wrong marker; only memory exhaustion passes through unchanged.
    uint32_t marqueur = 0;
    bool lu = false;
    try {
        lu = AFormatter->ReadCardinal(marqueur) >= 0;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A missing marker is checked just below.
        lu = false;
    }
    if (!lu || marqueur != cCanaryParametresBase)
        throw EExceptionLectureFichier(
            NouveauResultat<TErreur>(LoadResString(NetParametresBase_RS_CanaryNonVerifie)));
}

void TNetParametresBase::PreparerModification() {
    auto* gestion = dynamic_cast<IGestionNetModifParametreBase*>(FNetBase);
    if (!gestion) return;
    // With nested transactions each level keeps its own copy, so an inner rollback and an outer
    // one can return to different states.
    for (TInfosTransactionSupplementaire* infos :
         gestion->InfosTransactionsOuvertes(cNomInfosRollbackParametresBase))
        if (auto* rollback = dynamic_cast<TInfosRollbackParametresBase*>(infos))
            rollback->AddBackupSiNecessaire(this);
}

void TNetParametresBase::EnregistrerModification(int32_t AIndice, const ICustomParametres& AValeurs,
                                                 int32_t AOption) {
    if (auto* gestion = dynamic_cast<IGestionNetModifParametreBase*>(FNetBase))
        gestion->EnregistrerModificationParametreBase(FNom, AIndice, AValeurs, AOption != 0);
}

bool TNetParametresBase::ModificationNonEnregistree() {
    if (!FNetBase) return true;
    if (FNetBase->GetEcritureCommandes()) return false;
    if (FNetBase->Option(onb_Chargee))
        if (auto* signal = dynamic_cast<ISignalModificationNetXi*>(FNetBase->Session()))
            signal->ArticleModifie(nullptr);
    return true;
}

uintptr_t TNetParametresBase::NumeroBase() const {
    return FNetBase ? FNetBase->GetNumero() : 0;
}

bool TNetParametresBase::BaseChargee() const {
    return FNetBase && FNetBase->EstChargee();
}

QString TNetParametresBase::CheminFichierBase() {
    return FNetBase ? FNetBase->GetCheminFichier() : QString();
}

// ---------------------------------------------------------------------------

void TDictionnaireNetParametresBase::AjouterNetParametresBase(Possede<TNetParametresBase> AForme) {
    if (!AForme) return;
    const QString nom = AForme->Nom();
    FFormes[nom] = std::move(AForme);
}

TNetParametresBase* TDictionnaireNetParametresBase::GetParametre(const QString& ANom) const {
    auto it = FFormes.find(ANom);
    return it == FFormes.end() ? nullptr : it->second.get();
}

TNetDonneeParametresBase::TNetDonneeParametresBase(TObjetInterfacable* ANetBase)
    : TCustomNetDonnee(ANetBase, cNomDonneeParametresBase) {}

void TNetDonneeParametresBase::AjouterNetParametres(Possede<TNetParametresBase> AForme) {
    FDictionnaire.AjouterNetParametresBase(std::move(AForme));
}

std::unique_ptr<TInfosTransactionSupplementaire> TNetDonneeParametresBase::CreerInfosTransaction() {
    // The participant keeps the address of this datum's dictionary, so the datum must still exist
    // when it rolls back.
    return std::make_unique<TInfosRollbackParametresBase>(&FDictionnaire);
}

void TNetDonneeParametresBase::ExecuterCommande(TObjetInterfacable* ACommande, Ref<IErreur>& AErreur) {
    AErreur = nullptr;
    auto* commande = dynamic_cast<TDonneesCommandeParametreBase*>(ACommande);
    if (!commande) return;
    TNetParametresBase* forme = FDictionnaire.GetParametre(commande->NomParametresBase());
    if (forme && forme->Parametres())
        forme->Parametres()->ExecuterCommande(uint32_t(commande->NumeroElement()), commande->Valeurs());
}

// ---------------------------------------------------------------------------
// TInfosRollbackParametresBase

TInfosRollbackParametresBase::TInfosRollbackParametresBase(TDictionnaireNetParametresBase* ADictionnaire)
    : TInfosTransactionSupplementaire(cNomInfosRollbackParametresBase), FDictionnaire(ADictionnaire) {}

TInfosRollbackParametresBase::~TInfosRollbackParametresBase() = default;

void TInfosRollbackParametresBase::AddBackupSiNecessaire(TNetParametresBase* AForme) {
    // The first copy wins: if a value goes from 1 to 2, then to 3 in one transaction, the copy
    // made before the first change holds 1, and rollback returns to 1.
    if (!AForme || FCopies.count(AForme->Nom())) return;
    Possede<TBinaryFormatter> copie(Creer<TBinaryFormatter>(TEncoding::UTF8(), true));
    try {
        AForme->Ecrire(copie.get());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return;  // as if no copy had been asked for
    }
    // Stored only once Ecrire has finished, so a partly written copy is never read back.
    FCopies[AForme->Nom()] = std::move(copie);
}

void TInfosRollbackParametresBase::Rollback() {
    // Every block is put back even when one fails; the first failure is then raised.
    std::exception_ptr premiere;
    for (auto& [nom, copie] : FCopies) {
        TNetParametresBase* forme = FDictionnaire ? FDictionnaire->GetParametre(nom) : nullptr;
        if (!forme) continue;
        try {
            // Writing left the position at the end of the copy; Lire must start at the name tag.
            copie->GetStream()->SetPosition(0);
            forme->Lire(copie.get());
        } catch (...) {
            if (!premiere) premiere = std::current_exception();
        }
    }
    if (premiere) std::rethrow_exception(premiere);
}

}  // namespace orv
