// Stand-ins for what the planning model asks of the layers above it: the connected user,
// the users-base manager and the planning in service. Header only, over orv_model, which
// whoever includes this links. Each registers itself in the extension registry on demand;
// the test isolation takes the registrations back after each test.
#pragma once

#include <cstdint>

#include "foundation/runtime/Extensions.h"
#include "foundation/types/MotDePasse.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/PlanningEnService.h"

namespace orv::test {

// A planning base's fixed user (given to the base at construction): an ident and a
// users-table number.
class TGestionUtilisateurConnecteFactice : public TObjetInterfacable,
                                           public virtual IGestionUtilisateurConnecte {
    ORV_INTERFACES(TObjetInterfacable, IGestionUtilisateurConnecte)
public:
    TGestionUtilisateurConnecteFactice(uint32_t AIdent = 0, uint32_t ANumero = 0)
        : TObjetInterfacable(true), Ident(AIdent), Numero(ANumero) {}
    uint32_t GetIdent() override { return Ident; }
    uint32_t GetNumeroArticle() override { return Numero; }
    bool ConnecteEstAdministrateur() override { return UtilisateurAdministrePlanningEnService(Numero); }

    uint32_t Ident;   // 0: nobody
    uint32_t Numero;  // in the users table
};

// A users-base manager holding whatever base the test gives it (nil by default).
class TGestionBaseUtilisateursFactice : public TObjetInterfacable, public virtual IGestionBaseUtilisateurs {
    ORV_INTERFACES(TObjetInterfacable, IGestionBaseUtilisateurs)
public:
    explicit TGestionBaseUtilisateursFactice(TBaseXiUtilisateurs* ABase = nullptr)
        : TObjetInterfacable(true), Base(ABase) {}
    TBaseXiUtilisateurs* GetBaseXi() override { return Base; }
    void Enregistrer() {
        TSingletonDictionnaireExtensions::AjouterExtension(IGestionBaseUtilisateurs::IID,
                                                           static_cast<IGestionBaseUtilisateurs*>(this));
    }

    TBaseXiUtilisateurs* Base;  // not owned
};

// The planning put in service: its server-profile number.
class TPlanningEnServiceFactice : public TObjetInterfacable, public virtual IPlanningEnService {
    ORV_INTERFACES(TObjetInterfacable, IPlanningEnService)
public:
    explicit TPlanningEnServiceFactice(uint32_t ANumero = 0) : TObjetInterfacable(true), Numero(ANumero) {}
    uint32_t GetNumeroProfilServeurEnService() override { return Numero; }
    void Enregistrer() {
        TSingletonDictionnaireExtensions::AjouterExtension(IPlanningEnService::IID,
                                                           static_cast<IPlanningEnService*>(this));
    }

    uint32_t Numero;  // 0: none in service
};

}  // namespace orv::test
