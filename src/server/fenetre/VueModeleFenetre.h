// The model's view for a person in front of the screen: questions and messages in the
// kit's skinned boxes (through the simple-message stack), waits in its skinned wait form,
// the identification and login dialogs, and the administration window's display (when it
// is made) following the main-window model. The application installs it with the skinned
// handlers; a service keeps the headless view.
#pragma once

#include "server/VueServeurPrincipal.h"

namespace orv {

class TVueModeleFenetre : public TObjetInterfacable, public virtual IVueServeurPrincipal {
    ORV_INTERFACES(TObjetInterfacable, IVueModele, IVueServeurPrincipal)
public:
    TVueModeleFenetre() : TObjetInterfacable(true) {}
    // Someone answers while the message stack's top handler shows its boxes.
    bool Interactive() override;
    // Answered by the box; closed without an answer it is "Non" (or "Annuler" when offered).
    TypeReponseVue Demander(const QString& ATitre, const QString& AQuestion, bool AAvecAnnuler,
                            TypeReponseVue ASansPersonne) override;
    void Informer(const QString& ATitre, const QString& ATexte, bool AErreur) override;
    // The skinned wait form with its endless gauge, which AAction drives as its progress.
    void Patienter(const QString& ATexte, const std::function<void(IProgression&)>& AAction) override;
    bool SaisirIdentification(QString& ALogin, QString& AMotDePasse) override;
    uint32_t SaisirLoginAdministrateur(uint8_t AMode, uint32_t AIdentPlanning) override;
    void ActualiserAffichage(bool AImmediat) override;
    void ApresEtape() override;
    void RafraichirAffichageCourant() override;
};

}  // namespace orv
