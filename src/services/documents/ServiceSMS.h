// The SMS services: the SMS templates (some protected: their text may change, nothing
// else) and the log of SMS sent, which keeps the names and phone number as text so that
// it stays readable once the people are deleted. Each registers the planning's interface,
// which carries the common one's methods first.
//
// Rights: the templates need the usage profile's right on letter and SMS templates; the
// profile has none for the SMS sent, which a caller who only consults may not change.
// Refusals raise ("Droits insuffisants", "Contexte d'appel incorrect" for an SMS without
// phone number, "Le traitement n'est pas autorisé sur un article par défaut") and roll
// the method's transaction back.
#pragma once

#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiSMSEnvoye;
class TXiSMSType;

class TServiceSMSType : public TServiceOV, public virtual IServiceSMSType {
    ORV_INTERFACES(TServiceOV, IServiceSMSTypeCP, IServiceSMSType)
public:
    // The base must hold the SMS templates.
    TServiceSMSType(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    Ref<IResultat> ModifierLibelle(TNumero<TXiSMSType> ANumeroSMSType, const QString& ALibelle) override;
    // Without the modifiability test: a protected template's text may change.
    Ref<IResultat> ModifierTexte(TNumero<TXiSMSType> ANumeroSMSType, const QString& ATexte) override;
    Ref<IResultat> ModifierProposeParDefaut(TNumero<TXiSMSType> ANumeroSMSType,
                                            bool AProposeParDefaut) override;
    Ref<IResultat> ModifierProposeParDefautTableau(const TTableauNumeros<TXiSMSType>& ATableauSMSTypes,
                                                   bool AProposeParDefaut,
                                                   TypeOptionOperationTableau AOption) override;
    // The SMS sent and the absences that name it hold 0, then the template goes.
    Ref<IResultat> Supprimer(TNumero<TXiSMSType> ANumeroSMSType) override;
    Ref<IResultat> Creer(TypeOrigineCreationSMSType AOrigineCreation,
                         TypeGenreIndividuMessage AGenreDestinataire, TypeCategorieMessage ACategorie,
                         const QString& ALibelle, const QString& ATexte,
                         TypeOptionsVisibiliteMessage AOptionsVisibilite,
                         TNumero<TXiSMSType>& ANumeroCree) override;
    Ref<IResultat> Modifier(TNumero<TXiSMSType> ANumeroSMSType, TypeOrigineCreationSMSType AOrigineCreation,
                            TypeGenreIndividuMessage AGenreDestinataire, TypeCategorieMessage ACategorie,
                            const QString& ALibelle, const QString& ATexte, bool AProposeParDefaut,
                            TypeOptionsVisibiliteMessage AOptionsVisibilite) override;
    Ref<IResultat> ModifierGenreDestinataire(TNumero<TXiSMSType> ANumeroSMSType,
                                             TypeGenreIndividuMessage AGenreDestinataire) override;
    Ref<IResultat> ModifierCategorie(TNumero<TXiSMSType> ANumeroSMSType,
                                     TypeCategorieMessage ACategorie) override;

private:
    template <class C>
    Ref<IResultat> ModifierModele(uint32_t ANumeroSMSType, bool AVerifierModifiable, C&& AChanger);

    TXiSMSType* FModeles;  // not owned
};

class TServiceSMSEnvoye : public TServiceOV, public virtual IServiceSMSEnvoye {
    ORV_INTERFACES(TServiceOV, IServiceSMSEnvoyeCP, IServiceSMSEnvoye)
public:
    // The base must hold the SMS sent and the templates.
    TServiceSMSEnvoye(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    Ref<IResultat> ModifierSMSType(TNumero<TXiSMSEnvoye> ANumeroSMSEnvoye,
                                   TNumero<TXiSMSType> ANumeroSMSType) override;
    Ref<IResultat> ModifierSMSTypeTableau(const TTableauNumeros<TXiSMSEnvoye>& ATableauSMSEnvoyes,
                                          TNumero<TXiSMSType> ANumeroSMSType,
                                          TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierEtat(TNumero<TXiSMSEnvoye> ANumeroSMSEnvoye, int32_t ACodeStatut,
                                const QString& AErreur, double ACout) override;
    Ref<IResultat> Supprimer(TNumero<TXiSMSEnvoye> ANumeroSMSEnvoye) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiSMSEnvoye>& ATableauSMSEnvoyes,
                                    TypeOptionOperationTableau AOption) override;
    Ref<IResultat> SupprimerTous(TypeOptionOperationTableau AOption) override;
    Ref<IResultat> Creer(const QString& ASMSMID, TDateTime ADateEnvoi, TypeGenreIndividuMessage AGenreCible,
                         const QString& ANomCible, const QString& ANomClasseCible, uint32_t ANumeroCible,
                         TypeGenreIndividuMessage AGenreDestinataire, const QString& ANomDestinataire,
                         const QString& ATelDestinataire, uint32_t ANumeroDestinataire,
                         const QString& ALibelleSMSType, TNumero<TXiSMSType> ANumeroSMSType,
                         const QString& ATexte, TNumero<TXiSMSEnvoye>& ANumeroCree) override;
    void GererSuppressionCibleOuDestinataire(TypeGenreIndividuMessage AGenreCibleOuDestinataire,
                                             uint32_t ANumeroCibleOuDestinataire) override;

private:
    template <class C>
    Ref<IResultat> ModifierEnvoye(uint32_t ANumeroSMSEnvoye, bool AVerifierModifiable, C&& AChanger);

    TXiSMSEnvoye* FEnvoyes;  // not owned
    TXiSMSType* FModeles;    // not owned
};

}  // namespace orv
