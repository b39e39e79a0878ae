// The staff service: ushers and the staff rows standing for users of the planning, with
// their web space (login, generated or typed password, CAS identifier, kind of space) and
// the rooms an usher looks after. Deleting an usher removes its room links and clears its
// number from the letters and SMS sent to or about it.
//
// Refusals (raised; what the call did is rolled back): "Droits insuffisants" for a caller
// whose profile only consults (no right of the profile covers the staff); "Modification
// impossible" for a login another staff member holds, a password shorter than the
// publication's length, a CAS identifier another staff member holds, and a web space
// given to someone whose password is too short or whose profile only consults; the plain
// "Modification de l'identifiant CAS interdite car une valeur est déjà renseignée".
//
// Also here: the plain calls through which the server changes a staff member as a client
// would, each answering whether it worked.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "model/interfaces/services/ServicesRessources.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiPersonnel;
class TXiRelationLogisticienSalle;
class TXiRessource;
struct TypePersonnel;

class TServicePersonnel : public TServiceOV, public virtual IServicePersonnel {
    ORV_INTERFACES(TServiceOV, IServicePersonnel)
public:
    // The base must hold the staff, usher-room link and resource tables.
    TServicePersonnel(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // An usher with a login from the surname (the first free one) and a generated password.
    void Creer(const QString& ANom, const QString& APrenoms, TNumero<TXiPersonnel>& ANumeroCree) override;
    void Supprimer(TNumero<TXiPersonnel> ANumeroPersonnel) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiPersonnel>& ATableauPersonnels,
                                    O AOption) override;
    void ModifierCivilite(TNumero<TXiPersonnel> ANumeroPersonnel,
                          TNumero<TXiCivilite> ANumeroCivilite) override;
    void ModifierNom(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& ANom) override;
    void ModifierPrenoms(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& APrenoms) override;
    void ModifierEmail(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& AEmail) override;
    void ModifierTelephoneFixe(TNumero<TXiPersonnel> ANumeroPersonnel,
                               const QString& ATelephoneFixe) override;
    void ModifierTelephonePortableIndicatif(TNumero<TXiPersonnel> ANumeroPersonnel,
                                            const QString& ATelephonePortableIndicatif) override;
    void ModifierTelephonePortableNumero(TNumero<TXiPersonnel> ANumeroPersonnel,
                                         const QString& ATelephonePortableNumero) override;
    // The text loses its blanks; an empty text clears the login.
    void ModifierIdentifiantConnexion(TNumero<TXiPersonnel> ANumeroPersonnel,
                                      const QString& AIdentifiant) override;
    void ModifierMotDePasse(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& AMotDePasse) override;
    Ref<IResultat> ModifierMotDePasseDuTableau(const TTableauNumeros<TXiPersonnel>& ATableauPersonnels,
                                               const QString& AMotDePasse, O AOption) override;
    void ModifierEspacePNet(TNumero<TXiPersonnel> ANumeroPersonnel, TypeEspacePointNet AEspacePNet) override;
    Ref<IResultat> ModifierEspacePNetDuTableau(const TTableauNumeros<TXiPersonnel>& ATableauPersonnels,
                                               TypeEspacePointNet AEspacePNet, O AOption) override;
    Ref<IResultat> GenererAutomatiquementMotDePasseTableau(const TTableauNumeros<TXiPersonnel>& ATableau,
                                                           int32_t ANbCaracteres, O AOption) override;
    // Room groups and rooms already linked are passed over; a number that is no resource
    // fails the whole call.
    void AssocierLesSalles(TNumero<TXiPersonnel> ANumeroPersonnel,
                           const TTableauNumeros<TXiRessource>& ATableauSalle) override;
    void AssocierLesSallesPourTableau(const TTableauNumeros<TXiPersonnel>& ATableauLogisticiens,
                                      const TTableauNumeros<TXiRessource>& ATableauSalle, O AOption) override;
    void EnleverLesSallesAssociees(TNumero<TXiPersonnel> ANumeroPersonnel,
                                   const TTableauNumeros<TXiRessource>& ATableauSalle) override;
    void EnleverLesSallesAssocieesPourTableau(const TTableauNumeros<TXiPersonnel>& ATableauLogisticiens,
                                              const TTableauNumeros<TXiRessource>& ATableauSalle,
                                              O AOption) override;
    // Set once: a stored identifier is only cleared, never replaced by another.
    void ModifierIdentifiantCAS(TNumero<TXiPersonnel> ANumeroPersonnel,
                                const QString& AIdentifiantCAS) override;
    Ref<IResultat> EffacerIdentifiantCASTableau(const TTableauNumeros<TXiPersonnel>& ATableau,
                                                O AOption) override;

private:
    // Reads the staff member (after the consultants' refusal and the modifiability check),
    // applies AChanger and writes it back.
    template <class C>
    void Modifier(uint32_t ANumeroPersonnel, C&& AChanger);
    template <class F>
    Ref<IResultat> ModifierTableau(const T& ATableau, O AOption, F&& AElement);
    // The password whose length decides whether a web space may be given; false when a
    // user copy's profile only consults.
    bool MotDePasseEspace(const TypePersonnel& APersonnel, QString& AMotDePasse) const;

    TXiPersonnel* FPersonnels;                // not owned
    TXiRelationLogisticienSalle* FRelations;  // not owned
    TXiRessource* FRessources;                // not owned
};

// Calls of the staff service of ABase, each in a transaction of its own: true when the
// call returned, false when it raised (nothing of it then remains) or the base has no
// such service. Memory running out still raises.
bool CreerPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase, const QString& ANom,
                              const QString& APrenoms, uint32_t& ANumeroCree);
bool ModifierCivilitePersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t APersonnel,
                                         uint32_t ACivilite);
bool ModifierEmailPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t APersonnel,
                                      const QString& AEmail);
bool ModifierTelephoneFixePersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                              uint32_t APersonnel, const QString& ATelephone);
bool ModifierTelephonePortableIndicatifPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                                           uint32_t APersonnel, const QString& AIndicatif);
bool ModifierTelephonePortableNumeroPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                                        uint32_t APersonnel, const QString& ANumero);
bool ModifierMotDePassePersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                           uint32_t APersonnel, const QString& AMotDePasse);
bool AssocierLesSallesPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t APersonnel,
                                          const std::vector<uint32_t>& ASalles);
// True without a call when APersonnels is empty; the failures of single staff members
// go to the service's result, which is not read.
bool EnleverLesSallesAssocieesPourTableauParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                                    const std::vector<uint32_t>& APersonnels,
                                                    const std::vector<uint32_t>& ASalles);
bool ModifierIdentifiantCASPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                               uint32_t APersonnel, const QString& AIdentifiantCAS);

}  // namespace orv
