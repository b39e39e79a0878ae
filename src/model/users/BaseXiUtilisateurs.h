// The users base: the second, small base the server holds beside the planning base. It
// says which plannings the server offers, which usage profiles exist and what each may
// do, who the users are and who works in which profile in which planning. It follows a
// master copy received from the controller: the manager reads the copy into a second
// base and merges it (SynchroniserBaseUtilisateurs).
//
// Everything else reaches the users base through the accessors below, which go through
// the registered manager every time.
#pragma once

#include <cstdint>

#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/TablesUtilisateurs.h"
#include "xi/BaseXi.h"

namespace orv {

// Where the supervisor's first password comes from (the credentials file, the demo
// description). Registered in the extension registry by the program, or given to one
// base; an empty answer means there is none.
struct ISourceMotDePasseSuperviseur : virtual IInterface {
    ORV_INTERFACE_ID("{3C8E5A21-7F4D-4B19-A6E2-9D0B7C1F5E38}");
    virtual QString MotDePasseSuperviseur() = 0;
};

// A password known beforehand (read from the credentials file by the program).
class TSourceMotDePasseSuperviseurFixe : public TObjetInterfacable,
                                         public virtual ISourceMotDePasseSuperviseur {
    ORV_INTERFACES(TObjetInterfacable, ISourceMotDePasseSuperviseur)
public:
    explicit TSourceMotDePasseSuperviseurFixe(QString AMotDePasse)
        : TObjetInterfacable(true), FMotDePasse(std::move(AMotDePasse)) {}
    QString MotDePasseSuperviseur() override { return FMotDePasse; }

private:
    QString FMotDePasse;
};

ORV_RESOURCESTRING(BaseXiUtilisateurs_RS_SuperviseurSansMotDePasse,
                   u"Le superviseur ne peut pas être créé sans mot de passe : aucun fichier d'identifiants "
                   u"ni description de démonstration ne lui en donne un");

class TBaseXiUtilisateurs : public TBaseXi {
public:
    // ANumero as TBaseXi takes it; AIndicateurBase goes unchanged to every table. Made by
    // TBaseXi::Creer<TBaseXiUtilisateurs>, which declares the tables.
    TBaseXiUtilisateurs(int32_t ANumero, bool AIndicateurBase);

    // The five tables in this order (their places in the base), and the managers that
    // find or make the built-in users and groups.
    void DeclarerTables() override;

    // The three steps of the merge, each over the tables in the order above.
    void MarquerNonSynchronises();
    void SynchroniserDepuis(const TBaseXiUtilisateurs& ASource);
    void SupprimerNonSynchronises();

    // The supervisor is made only with a password: this base's source, else the one
    // registered; with neither (or an empty password) making it raises
    // BaseXiUtilisateurs_RS_SuperviseurSansMotDePasse. The guest is made without one.
    void SetSourceMotDePasseSuperviseur(Ref<ISourceMotDePasseSuperviseur> ASource) {
        FSourceMotDePasse = std::move(ASource);
    }
    // The password the supervisor is made with; empty when no source gives one.
    QString MotDePasseSuperviseurInitial() const;

    bool IndicateurBase() const { return FIndicateurBase; }
    TXiVilmoth* Vilmoth() const { return FVilmoth; }
    TXiUtilisateur* Utilisateurs() const { return FUtilisateurs; }
    TXiGroupeUtilisateurs* Groupes() const { return FGroupes; }
    TXiProfilServeur* ProfilsServeur() const { return FProfils; }
    TXiAffectationUtilisateur* Affectations() const { return FAffectations; }

private:
    bool FIndicateurBase;
    Ref<ISourceMotDePasseSuperviseur> FSourceMotDePasse;
    TXiVilmoth* FVilmoth = nullptr;
    TXiUtilisateur* FUtilisateurs = nullptr;
    TXiGroupeUtilisateurs* FGroupes = nullptr;
    TXiProfilServeur* FProfils = nullptr;
    TXiAffectationUtilisateur* FAffectations = nullptr;
};

// The merge of a received master copy into ALocale: mark every local row, copy every
// row of the copy over, look the built-in rows up again (nothing is created), then delete
// what the copy no longer has, even rows that others still reference.
void SynchroniserBaseUtilisateurs(TBaseXiUtilisateurs& ALocale, const TBaseXiUtilisateurs& ACopie);

// Names of the built-in rows made when a base may create its initial articles.
inline constexpr char16_t NomSuperviseur[] = u"Superviseur";
inline constexpr char16_t LoginSuperviseur[] = u"SPR";
inline constexpr char16_t NomInvite[] = u"Invité";
inline constexpr char16_t LoginInvite[] = u"INV";
inline constexpr char16_t NomGroupeAdministration[] = u"Administration";
inline constexpr char16_t NomGroupeModification[] = u"Modification";
inline constexpr char16_t NomGroupeConsultation[] = u"Consultation";

// --- accessors: the manager's current base's tables; nil when no manager is registered,
// it has no base, or anything raises on the way ---
TXiProfilServeur* GetXiProfilServeur();
TXiGroupeUtilisateurs* GetXiGroupeUtilisateurs();
TXiUtilisateur* GetXiUtilisateur();
TXiAffectationUtilisateur* GetXiAffectationUtilisateur();
TXiVilmoth* GetXiVilmoth();
// True, with the table in ATable, when a manager with a base is registered and that base
// has the table; else False and ATable untouched. Errors are not turned into a result.
bool EssayerGetXiProfilServeur(TXiProfilServeur*& ATable);

}  // namespace orv
