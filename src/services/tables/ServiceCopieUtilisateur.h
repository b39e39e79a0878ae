// The planning's copies of the users and user groups of the users base: owners,
// protections and booking-request recipients name these copies. Made, renamed, deleted
// once nothing names them, and a user copy's data handed over to another copy.
#pragma once

#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiCopieUtilisateur;
class TXiCopieGroupeUtilisateur;

// Every method refuses a caller who only consults ("Droits insuffisants"), as every other
// change of the planning does; no other right is asked.
class TServiceCopieUtilisateur : public TServiceOV, public virtual IServiceCopieUtilisateur {
    ORV_INTERFACES(TServiceOV, IServiceCopieUtilisateur)
public:
    // The base must hold both copy tables.
    TServiceCopieUtilisateur(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(uint32_t AOriginal, const QString& ANom, TNumero<TXiCopieUtilisateur>& ANumeroCree) override;
    void ModifierIdentite(TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur, const QString& ANom,
                          const QString& APrenom) override;
    // "L'élement est déjà affecté" while the copy owns anything or is named by a course or
    // a booking request; its protections go with it.
    void Supprimer(TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) override;
    // Each kind of owned data handed over through its service, a kind's failure leaving
    // the next ones to go on; "Modification impossible" when the copy still owns anything.
    void TransfererLesDonneesProprietairesA(TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                            TNumero<TXiCopieUtilisateur> ANoRemplacant) override;

private:
    TXiCopieUtilisateur* FCopies;  // not owned
};

class TServiceCopieGroupeUtilisateur : public TServiceOV, public virtual IServiceCopieGroupeUtilisateur {
    ORV_INTERFACES(TServiceOV, IServiceCopieGroupeUtilisateur)
public:
    TServiceCopieGroupeUtilisateur(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                   TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(uint32_t AOriginal, const QString& ANom,
               TNumero<TXiCopieGroupeUtilisateur>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiCopieGroupeUtilisateur> ANumeroCopieGroupeUtilisateur,
                     const QString& ANom) override;
    // "L'élement est déjà affecté" while a user copy belongs to the group or it receives a
    // booking request.
    void Supprimer(TNumero<TXiCopieGroupeUtilisateur> ANumeroCopieGroupeUtilisateur) override;

private:
    TXiCopieGroupeUtilisateur* FGroupes;  // not owned
};

}  // namespace orv
