// The users-base services of the controller's stand-in. Each call changes the stand-in's
// users base in one transaction (nothing changes when it raises), saves its users file,
// then sends the change orders to the data servers linked to it. Numbers are those of
// the stand-in's own base.
#pragma once

#include <functional>
#include <vector>

#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/invocation/InvocationServices.h"

namespace orv::test {

// The changes of one call, noted for the orders that follow it.
class TChangementsBaseUtilisateursEssai {
public:
    explicit TChangementsBaseUtilisateursEssai(TBaseXiUtilisateurs& ABase) : Base(ABase) {}

    // Raise what the table raises (unknown number, broken reference, ...).
    template <class Table, class R>
    uint32_t Ajouter(Table& ATable, R& ARecord) {
        const uint32_t n = ATable.AjouterArticle(ARecord);
        Noter(ATable, 0, ATable.IdentParNumero(n));
        return n;
    }
    template <class T, class F>
    void Modifier(TXiUtilisateurs_<T>& ATable, uint32_t ANumero, F&& AChangement) {
        T r;
        if (!ATable.EssayerLireArticle(ANumero, &r)) Inconnu(ANumero);
        AChangement(r);
        ATable.ModifierArticle(ANumero, r);
        Noter(ATable, 1, ATable.IdentParNumero(ANumero));
    }
    template <class Table>
    void Supprimer(Table& ATable, uint32_t ANumero) {
        if (!ATable.ArticleExiste(ANumero)) Inconnu(ANumero);
        const uint32_t ident = ATable.IdentParNumero(ANumero);
        ATable.SupprimerArticle(ANumero);
        Noter(ATable, 2, ident);
    }
    // Deletes the assignments of one user, group or planning first.
    void SupprimerAffectations(const std::vector<uint32_t>& AAffectations);

    struct TChangement {
        const TXiClientServeur_* Table;
        uint8_t Genre;  // 0 creation, 1 modification, 2 deletion
        uint32_t Ident;
    };
    TBaseXiUtilisateurs& Base;
    std::vector<TChangement> Changements;

private:
    [[noreturn]] static void Inconnu(uint32_t ANumero);
    void Noter(const TXiClientServeur_& ATable, uint8_t AGenre, uint32_t AIdent) {
        Changements.push_back({&ATable, AGenre, AIdent});
    }
};

using TAppliquerChangementsEssai =
    std::function<void(const std::function<void(TChangementsBaseUtilisateursEssai&)>&)>;

// Registers the four services in AListe; each call runs through AAppliquer.
void DeclarerServicesBaseUtilisateursEssai(TListeProxiesServicesInvocables* AListe,
                                           const TAppliquerChangementsEssai& AAppliquer);

}  // namespace orv::test
