// The service that deletes a user's settings file, or print-settings file, beside the
// served base, unless that user is connected. Only the user, or an administrator of the
// served profile, may ask for it. The missing right is the one refusal, raised as
// EResultat as every service's (ServicesBase.h); a connected user or a missing file is
// answered in the out-parameters, and the Ref<IResultat> the wire carries is always nil.
#pragma once

#include "model/interfaces/services/ServicesDocuments.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TServiceFichierParametreUtilisateur : public TServiceOV,
                                            public virtual IServiceFichierParametreUtilisateur {
    ORV_INTERFACES(TServiceOV, IServiceFichierParametreUtilisateur)
public:
    using TServiceOV::TServiceOV;
    // Both methods with the option word 12, offered to every client.
    void DeclarerProxies() override;

    // AFichierInexistant: the file did not exist before the call. A connected user's file
    // stays; a failed deletion is ignored. Another user's file without the right raises
    // "Droits insuffisants". The answer is nil.
    Ref<IResultat> SupprimerFichierParametreUtilisateur(uint32_t ANumeroUtilisateur,
                                                        bool& AUtilisateurConnecte,
                                                        bool& AFichierInexistant) override;
    Ref<IResultat> SupprimerFichierParametreImpression(uint32_t ANumeroUtilisateur,
                                                       bool& AUtilisateurConnecte,
                                                       bool& AFichierInexistant) override;

    // Whether that user (an ident of the users base) is connected: to the registered
    // server component, else as the caller of the call running on the base.
    bool UtilisateurConnecte(uint32_t ANumeroUtilisateur) const;

private:
    Ref<IResultat> Supprimer(const QString& AChemin, uint32_t ANumeroUtilisateur, bool& AUtilisateurConnecte,
                             bool& AFichierInexistant);
};

}  // namespace orv
