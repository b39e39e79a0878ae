// The user connected to this program: who it is, with which connection status, and the
// password check against the users base. The clear password is only held for the
// comparison, which takes the same time wherever the texts differ, and is never logged.
#pragma once

#include <cstdint>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"

namespace orv {

// Codes of VerifierMotDePasse.
inline constexpr int32_t cMotDePasseCorrect = 0;
inline constexpr int32_t cMotDePasseIncorrect = 3;
inline constexpr int32_t cLoginInconnu = 4;

struct TypeEtatUtilisateurConnecte {
    TypeStatutConnection Statut = NonAutorise;
    bool AvecIdentSubstitut = false;
    uint32_t Ident = 0;
    uint32_t IdentSubstitut = 0;
};

// The whole service; the planning model knows it as IGestionUtilisateurConnecte.
struct IGestionUtilisateurConnecteReseau : virtual IGestionUtilisateurConnecte {
    ORV_INTERFACE_ID("{E41B7D06-9A25-4C38-B7F1-6D0E2C95A3B8}");
    virtual bool AvecIdentSubstitut() = 0;
    virtual TypeLoginCrypte GetLogin() = 0;
    virtual uint32_t GetIdentSubstitut() = 0;
    // IdentSubstitut when the flag is set, else Ident.
    virtual uint32_t GetIdentEffectif() = 0;
    virtual TypeStatutConnection GetStatut() = 0;
    virtual TypeEtatUtilisateurConnecte GetEtat() = 0;
    // Stores them; the login is that of the user holding AIdent, empty when none does.
    virtual void Connecter(TypeStatutConnection AStatut, bool AAvecIdentSubstitut, uint32_t AIdent,
                           uint32_t AIdentSubstitut) = 0;
    // The first status, the users table's supervisor as the user; Ident 0 and an empty
    // login when the table has none.
    virtual void ConnecterUtilisateurParDefaut() = 0;
    // Nobody: NonAutorise, idents 0, empty login.
    virtual void Reinitialiser() = 0;
    virtual bool EstSuperUtilisateur() = 0;
    virtual bool Tester() = 0;
    // ANumero: the article of the user with that login (0 when none). Code 4 for an
    // unknown login, 3 for a wrong password, 0 and true when they match exactly.
    virtual bool VerifierMotDePasse(const TypeLoginCrypte& ALogin, const TypeMotDePasseCrypte& AMotDePasse,
                                    uint32_t& ANumero, int32_t& ACode) = 0;
};

class TGestionUtilisateurConnecte : public TObjetInterfacable, public virtual IGestionUtilisateurConnecteReseau {
    ORV_INTERFACES(TObjetInterfacable, IGestionUtilisateurConnecte, IGestionUtilisateurConnecteReseau)
public:
    // Nobody connected. Users are looked up in the manager's base at each call.
    explicit TGestionUtilisateurConnecte(Ref<IGestionBaseUtilisateurs> ABaseUtilisateurs);

    bool AvecIdentSubstitut() override { return FEtat.AvecIdentSubstitut; }
    TypeLoginCrypte GetLogin() override { return FLogin; }
    uint32_t GetIdent() override { return FEtat.Ident; }
    uint32_t GetNumeroArticle() override;
    uint32_t GetIdentSubstitut() override { return FEtat.IdentSubstitut; }
    uint32_t GetIdentEffectif() override {
        return FEtat.AvecIdentSubstitut ? FEtat.IdentSubstitut : FEtat.Ident;
    }
    TypeStatutConnection GetStatut() override { return FEtat.Statut; }
    TypeEtatUtilisateurConnecte GetEtat() override { return FEtat; }
    void Connecter(TypeStatutConnection AStatut, bool AAvecIdentSubstitut, uint32_t AIdent,
                   uint32_t AIdentSubstitut) override;
    void ConnecterUtilisateurParDefaut() override;
    void Reinitialiser() override;
    bool EstSuperUtilisateur() override;
    bool Tester() override { return true; }
    bool VerifierMotDePasse(const TypeLoginCrypte& ALogin, const TypeMotDePasseCrypte& AMotDePasse,
                            uint32_t& ANumero, int32_t& ACode) override;

private:
    Ref<IGestionBaseUtilisateurs> FBaseUtilisateurs;
    TypeEtatUtilisateurConnecte FEtat;
    TypeLoginCrypte FLogin;
};

// Equal clear texts, compared in a time that does not depend on where they differ.
bool MotsDePasseEgauxTempsConstant(const TypeMotDePasseCrypte& A, const TypeMotDePasseCrypte& B);

}  // namespace orv
