// The information feed: news and links the maker publishes for the users of its
// programs. The manager is registered under IID_GestionInfosDynamiques; the application
// registers the one its CreerGestionInfosDynamiques makes (the server's fetches, caches
// and shows the feed; the default one only keeps the status).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/LoginCrypte.h"

namespace orv {

// The kit's menu item: only its pointer is passed here.
class TMenuItem;

// The identifier the application registers the manager under.
inline constexpr TGUID IID_GestionInfosDynamiques = TGUID::FromText("{EDC47E24-E551-47FE-AEDD-FD39FD8F4516}");

// Audiences of the feed; a set is one byte, bit n for value n.
enum TypeCibleInfosDyn : uint8_t {
    CID_Tous,
    CID_Professeur,
    CID_Administrateur,
    CID_SPR,
    CID_Consultant,
    CID_Autre,
};
using TypeEnsCibleInfosDyn = uint8_t;
inline constexpr TypeEnsCibleInfosDyn CiblesToutes = 63;
constexpr TypeEnsCibleInfosDyn Cible(TypeCibleInfosDyn ACible) {
    return TypeEnsCibleInfosDyn(1u << ACible);
}

// What the program tells the feed's service about itself.
struct TypeDemandeInfosDynamiques {
    QString Produit;
    QString Composant;
    QString IDLangue;
    QString PaysDistribution;
    bool Vs = false;
    TypeVersion Version;
};

struct IGestionInfosDynamiques : virtual IInterface {
    ORV_INTERFACE_ID("{1604CC38-76C3-4581-A5F2-0873C4C3F36E}");
    virtual int32_t GetStatut() = 0;
    // Takes the feed's status as stored at the last run (0 turns it off).
    virtual void SetStatut(int32_t AStatut) = 0;
    // Starts a download of the feed into its cache; nothing when the status is 0.
    virtual void LancerRecuperation(const TypeDemandeInfosDynamiques& ADemande) = 0;
    // Shows the cached messages of these priorities (all with none) once as the rules
    // say; with AForceAffichage the window opens even when nothing is to be shown.
    virtual void AfficherInformations(const std::vector<int32_t>& APriorites, bool AForceAffichage) = 0;
    // Adds the feed's items to the menu that holds AMenuAncre (an item of the kit's menu
    // tree), at its place; ADetruire removes them instead.
    virtual void ConstruireMenus(TMenuItem* AMenuAncre, bool ABaseChargee, bool ADetruire) = 0;
    virtual void NotificationUtilisateurChange(TypeEnsCibleInfosDyn ATypeUsers,
                                               const TypeLoginCrypte& ALogin) = 0;
};

// The manager of a program without a feed: keeps the status, does nothing else.
class TGestionInfosDynamiquesInactive : public TObjetInterfacable, public virtual IGestionInfosDynamiques {
    ORV_INTERFACES(TObjetInterfacable, IGestionInfosDynamiques)
public:
    TGestionInfosDynamiquesInactive() : TObjetInterfacable(true) {}
    void SetStatut(int32_t AStatut) override { FStatut = AStatut; }
    int32_t GetStatut() override { return FStatut; }
    void LancerRecuperation(const TypeDemandeInfosDynamiques&) override {}
    void AfficherInformations(const std::vector<int32_t>&, bool) override {}
    void ConstruireMenus(TMenuItem*, bool, bool) override {}
    void NotificationUtilisateurChange(TypeEnsCibleInfosDyn, const TypeLoginCrypte&) override {}

private:
    int32_t FStatut = 0;
};

// The feed's status in the "Infos Dynamiques" value of the application's "Session" key:
// 0 turns the feed off, 1 and 2 leave it on.
class TStatutInfosDynamiques {
public:
    TStatutInfosDynamiques() = delete;
    // 2 when absent, not an integer or outside 0 to 2.
    static int32_t LireStatut();
    // Anything outside 0 to 2 is written as 2.
    static void EcrireStatut(int32_t AStatut);
};

// The manager registered under IID_GestionInfosDynamiques; empty when none.
Ref<IGestionInfosDynamiques> GetGestionInfosDynamiques();

}  // namespace orv
