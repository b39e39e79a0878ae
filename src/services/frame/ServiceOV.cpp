/*
 * Stores the record being edited in a table's window, either over its own article or as a new one.
 * The public methods only choose a table and pass it to one of two shared routines. Both copy the
 * window, cancel the edition and then give the copy to the table; the copy must come first, as
 * cancelling discards the edits. A refused record raises nothing to the caller, but a lack of
 * memory does.
 */
#include "services/frame/ServiceOV.h"

#include <cstring>
#include <memory>

#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/schema/BaseXiOV.h"
#include "xi/XiClientServeur.h"

namespace orv {

namespace {
// A copy of a record of ATable, with its managed fields, ended with it.
class TCopieArticleOV {
public:
    // Keeps a reference to the table's description, so the table must outlive the copy.
    TCopieArticleOV(const TXiClientServeur_* ATable, const void* ASource)
        : FDescription(ATable->Description()),
          FOctets(new (std::align_val_t(alignof(std::max_align_t))) char[FDescription.TailleContenu]) {
        if (FDescription.AFinaliser)
            FDescription.Construire(FOctets.get(), ASource);
        else
            std::memcpy(FOctets.get(), ASource, FDescription.TailleContenu);
    }
    ~TCopieArticleOV() {
        if (FDescription.AFinaliser) FDescription.Reinitialiser(FOctets.get(), false);
    }
    // Two copies sharing one buffer would end its managed fields twice.
    TCopieArticleOV(const TCopieArticleOV&) = delete;
    TCopieArticleOV& operator=(const TCopieArticleOV&) = delete;
    void* Donnees() const { return FOctets.get(); }

private:
    struct Liberer {
        void operator()(char* p) const {
            ::operator delete[](p, std::align_val_t(alignof(std::max_align_t)));
        }
    };
    // Must stay declared before FOctets, whose allocation reads its size: members are initialised
    // in order of declaration.
    const TypeDescriptionArticle& FDescription;
    std::unique_ptr<char[], Liberer> FOctets;
};
}  // namespace

TServiceOV::TServiceOV(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServicesBaseTransactionnel(AListe, ABaseOV), FBaseOV(ABaseOV), FNetBase(ANetBase) {}

void TServiceOV::EnregistrerCourant(TXiClientServeur_* ATable) {
    TGestionCourant_* courant = ATable ? ATable->GestionCourant() : nullptr;
    // A nil table or one without a current record manager does nothing, so callers pass their
    // lookup unchecked.
    if (!courant) return;
    try {
        TCopieArticleOV copie(ATable, courant->Fenetre());
        courant->AnnulerModifications();
        ATable->ModifierArticle(courant->NumeroArticleCourant(), copie.Donnees());
    } catch (const std::bad_alloc&) {
        // This handler has to precede the general one, since bad_alloc is itself a std::exception.
        throw;
    } catch (const std::exception&) {
        // The caller goes on with the stored article: the edition is lost, the base stays whole.
    }
}

void TServiceOV::EnregistrerCourantCommeNouveau(TXiClientServeur_* ATable) {
    TGestionCourant_* courant = ATable ? ATable->GestionCourant() : nullptr;
    if (!courant) return;
    uint32_t nouveau = 0;
    try {
        TCopieArticleOV copie(ATable, courant->Fenetre());
        courant->AnnulerModifications();
        nouveau = ATable->AjouterArticle(copie.Donnees());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A copy the table refuses leaves no current record.
        nouveau = 0;
    }
    // Makes the added article current. It is outside the try block, so an exception raised here
    // reaches the caller.
    courant->Acceder(nouveau);
}

void TServiceOV::EnregistrerCoursCourant() {
    EnregistrerCourant(FBaseOV->GetTableFromType<TXiCours>());
}

void TServiceOV::EnregistrerRelationCoursCourante() {
    EnregistrerCourant(FBaseOV->GetTableFromType<TXiRelationCours>());
}

void TServiceOV::EnregistrerDisponibiliteCoursCourante() {
    EnregistrerCourant(FBaseOV->GetTableFromType<TXiDisponibiliteCours>());
}

void TServiceOV::EnregistrerCoursCourantCommeNouveau() {
    EnregistrerCourantCommeNouveau(FBaseOV->GetTableFromType<TXiCours>());
}

}  // namespace orv
