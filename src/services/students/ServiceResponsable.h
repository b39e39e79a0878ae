// The guardian service and the student-guardian link service: a guardian's own record and
// its deletion with its links to students; one link's rank, kinship and recipient flags.
//
// Refusals (raised; what the call did is rolled back): "Droits insuffisants" without the
// profile's right on guardians, and for a consultation profile on the links;
// "Contexte d'appel incorrect" for a link whose rank is neither 1 nor 2. Returned, not
// raised: the refusal of SMS to a guardian without a mobile number.
#pragma once

#include "model/interfaces/services/ServicesEleves.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiResponsable;
class TXiRelationEleveResponsable;

class TServiceResponsable : public TServiceOV, public virtual IServiceResponsable {
    ORV_INTERFACES(TServiceOV, IServiceResponsable)
public:
    // The base must hold the guardian table.
    TServiceResponsable(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void CreerSurModele(TypeResponsable& AResponsable, TNumero<TXiResponsable>& ANumeroCree) override;
    void Modifier(TNumero<TXiResponsable> ANumeroResponsable, TypeResponsable& AResponsable) override;
    void ModifierVille(TNumero<TXiResponsable> ANumeroResponsable, TNumero<TXiLieu> ANumeroVille) override;
    Ref<IResultat> ModifierVilleTableau(const T& ATableauResponsables, TNumero<TXiLieu> ANumeroVille,
                                        O AOption) override;
    void ModifierPays(TNumero<TXiResponsable> ANumeroResponsable, TNumero<TXiPays> ANumeroPays) override;
    Ref<IResultat> ModifierPaysTableau(const T& ATableauResponsables, TNumero<TXiPays> ANumeroPays,
                                       O AOption) override;
    void ModifierDestinataireEnvoiInfo(TNumero<TXiResponsable> ANumeroResponsable,
                                       bool ADestinataireEnvoiInfo) override;
    Ref<IResultat> ModifierDestinataireEnvoiInfoTableau(const T& ATableauResponsables,
                                                        bool ADestinataireEnvoiInfo, O AOption) override;
    void ModifierSituation(TNumero<TXiResponsable> ANumeroResponsable,
                           TNumero<TXiSituation> ANumeroSituation) override;
    Ref<IResultat> ModifierSituationTableau(const T& ATableauResponsables,
                                            TNumero<TXiSituation> ANumeroSituation, O AOption) override;
    void ModifierProfession(TNumero<TXiResponsable> ANumeroResponsable,
                            TNumero<TXiProfession> ANumeroProfession) override;
    Ref<IResultat> ModifierProfessionTableau(const T& ATableauResponsables,
                                             TNumero<TXiProfession> ANumeroProfession, O AOption) override;
    Ref<IResultat> ModifierAutorisationSMS(TNumero<TXiResponsable> ANumeroResponsable,
                                           bool AAutorisationSMS) override;
    Ref<IResultat> ModifierAutorisationSMSTableau(const T& ATableauResponsables, bool AAutorisationSMS,
                                                  O AOption) override;
    void ModifierCivilite(TNumero<TXiResponsable> ANumeroResponsable,
                          TNumero<TXiCivilite> ANumeroCivilite) override;
    Ref<IResultat> ModifierCiviliteTableau(const T& ATableauResponsables,
                                           TNumero<TXiCivilite> ANumeroCivilite, O AOption) override;
    void ModifierProvince(TNumero<TXiResponsable> ANumeroResponsable,
                          TNumero<TXiProvince> ANumeroProvince) override;
    Ref<IResultat> ModifierProvinceTableau(const T& ATableauResponsables,
                                           TNumero<TXiProvince> ANumeroProvince, O AOption) override;
    // The guardian's links to students go first; nothing goes when one of them cannot.
    void Supprimer(TNumero<TXiResponsable> ANumeroResponsable) override;
    Ref<IResultat> SupprimerTableau(const T& ATableauResponsables, O AOption) override;
    void ModifierTelephonePortableIndicatif(TNumero<TXiResponsable> ANumeroResponsable,
                                            const QString& AIndicatif) override;
    Ref<IResultat> ModifierTelephonePortableIndicatifTableau(const T& ATableauResponsables,
                                                             const QString& AIndicatif, O AOption) override;

private:
    // Reads the guardian (the modification right first), applies AChanger and writes it
    // back; a reference is 0 or a live row of ATable.
    template <class C>
    void ModifierChamp(TNumero<TXiResponsable> ANumeroResponsable, TXiClientServeur_* ATable,
                       uint32_t ANumero, C&& AChanger);
    template <class F>
    Ref<IResultat> ModifierTableau(const T& ATableau, O AOption, F&& AElement);
    void VerifierReferences(const TypeResponsable& AResponsable) const;

    TXiResponsable* FResponsables;  // not owned
};

class TServiceRelationEleveResponsable : public TServiceOV, public virtual IServiceRelationEleveResponsable {
    ORV_INTERFACES(TServiceOV, IServiceRelationEleveResponsable)
public:
    // The base must hold the student-guardian link table.
    TServiceRelationEleveResponsable(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                     TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void CreerSurModele(TypeRelationEleveResponsable& ARelationEleveResponsable,
                        TNumero<TXiRelationEleveResponsable>& ANumeroCree) override;
    void Modifier(TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable,
                  TypeRelationEleveResponsable& ARelationEleveResponsable) override;
    void ModifierDestinataireBulletin(TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable,
                                      bool ADestinataireBulletin) override;
    Ref<IResultat> ModifierDestinataireBulletinTableau(const T& ATableauRelationsEleveResponsable,
                                                       bool ADestinataireBulletin, O AOption) override;
    void ModifierDestinataireCourrier(TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable,
                                      bool ADestinataireCourrier) override;
    Ref<IResultat> ModifierDestinataireCourrierTableau(const T& ATableauRelationsEleveResponsable,
                                                       bool ADestinataireCourrier, O AOption) override;
    void ModifierLienParente(TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable,
                             TNumero<TXiLienParente> ANumeroLienParente) override;
    Ref<IResultat> ModifierLienParenteTableau(const T& ATableauRelationsEleveResponsable,
                                              TNumero<TXiLienParente> ANumeroLienParente, O AOption) override;
    void Supprimer(TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable) override;
    Ref<IResultat> SupprimerTableau(const T& ATableauRelationsEleveResponsable, O AOption) override;

private:
    template <class C>
    void ModifierChamp(uint32_t ANumeroRelation, C&& AChanger);
    template <class F>
    Ref<IResultat> ModifierTableau(const T& ATableau, O AOption, F&& AElement);
    // A live student and guardian, a kinship 0 or live, a rank of 1 or 2.
    void VerifierRelation(const TypeRelationEleveResponsable& ARelation) const;

    TXiRelationEleveResponsable* FRelations;  // not owned
};

}  // namespace orv
