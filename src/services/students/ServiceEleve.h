// The student service: the students' fields, their three logins (each unique among the
// students), generated web passwords, SMS consent, their memberships of resources over
// dated periods of the year with the links between parts that shared students drive,
// and their deletion with every row that names them.
//
// Refusals (raised; what the call did is rolled back): "Droits insuffisants" without the
// profile's right on students (on the resource's kind for a membership); "Modification
// impossible" for a short password, a login or identifier held by another student, a
// date outside the year or periods that would overlap; "Cet article existe déjà" for a
// membership already held on the date or a part that may not be linked. Returned, not
// raised: "Modification impossible" for a national number held by another student, and
// the refusal of SMS to a student without a mobile number.
#pragma once

#include <vector>

#include "model/interfaces/services/ServicesEleves.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiEleve;
class TXiRelationRessourceEleve;
class TXiRessource;
struct TypeEleve;
struct TypeRelationRessourceEleve;

class TServiceEleve : public TServiceOV, public virtual IServiceEleve {
    ORV_INTERFACES(TServiceOV, IServiceEleve)
public:
    // The base must hold the student, resource and membership tables.
    TServiceEleve(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // A login from the surname, the first free one, and a generated password.
    void Creer(const QString& ANom, const QString& APrenom, TDateTime ADate, bool ASexe,
               TNumero<TXiEleve>& ANumeroCree) override;
    void InsererDansLaRessource(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiRessource> ANumeroRessource,
                                TDateTime ADateEntree,
                                TNumero<TXiRelationRessourceEleve>& ANumeroCree) override;
    Ref<IResultat> InsererTableauDansLaRessource(const T& ATableauEleves,
                                                 TNumero<TXiRessource> ANumeroRessource,
                                                 TDateTime ADateEntree, O AOption) override;
    Ref<IResultat> InsererTableauDansTableauRessource(const T& ATableauEleves,
                                                      const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                      TDateTime ADateEntree, O AOption) override;
    void ModifierCivilite(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiCivilite> ANumeroCivilite) override;
    Ref<IResultat> ModifierCiviliteTableau(const T& ATableauEleves, TNumero<TXiCivilite> ANumeroCivilite,
                                           O AOption) override;
    void ModifierNom(TNumero<TXiEleve> ANumeroEleve, const QString& ANom) override;
    void ModifierNomJF(TNumero<TXiEleve> ANumeroEleve, const QString& ANom) override;
    void ModifierPrenom(TNumero<TXiEleve> ANumeroEleve, const QString& APrenom) override;
    Ref<IResultat> ModifierNumeroNational(TNumero<TXiEleve> ANumeroEleve,
                                          const QString& ANumeroNational) override;
    void ModifierDate(TNumero<TXiEleve> ANumeroEleve, TDateTime ADate) override;
    void ModifierLieu(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiLieu> ANumeroLieu) override;
    Ref<IResultat> ModifierLieuTableau(const T& ATableauEleves, TNumero<TXiLieu> ANumeroLieu,
                                       O AOption) override;
    void ModifierPays(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiPays> ANumeroPays) override;
    Ref<IResultat> ModifierPaysTableau(const T& ATableauEleves, TNumero<TXiPays> ANumeroPays,
                                       O AOption) override;
    void ModifierSexe(TNumero<TXiEleve> ANumeroEleve, bool ASexe) override;
    Ref<IResultat> ModifierSexeTableau(const T& ATableauEleves, bool ASexe, O AOption) override;
    void ModifierCursus(TNumero<TXiEleve> ANumeroEleve, const QString& ACursus) override;
    void ModifierRedoublant(TNumero<TXiEleve> ANumeroEleve, bool ARedoublant) override;
    Ref<IResultat> ModifierRedoublantTableau(const T& ATableauEleves, bool ARedoublant, O AOption) override;
    void ModifierModaliteAdmission(TNumero<TXiEleve> ANumeroEleve,
                                   TNumero<TXiModaliteAdmission> ANumeroModaliteAdmission) override;
    Ref<IResultat> ModifierModaliteAdmissionTableau(const T& ATableauEleves,
                                                    TNumero<TXiModaliteAdmission> ANumeroModalite,
                                                    O AOption) override;
    void ModifierEmail(TNumero<TXiEleve> ANumeroEleve, const QString& AEmail) override;
    void ModifierAdresse1(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse1) override;
    void ModifierAdresse2(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse2) override;
    void ModifierAdresse3(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse3) override;
    void ModifierAdresse4(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse4) override;
    void ModifierCodePostal(TNumero<TXiEleve> ANumeroEleve, const QString& ACodePostal) override;
    void ModifierVille(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiLieu> ANumeroVille) override;
    Ref<IResultat> ModifierVilleTableau(const T& ATableauEleves, TNumero<TXiLieu> ANumeroVille,
                                        O AOption) override;
    void ModifierPaysAdresse(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiPays> ANumeroPays) override;
    void ModifierProvinceAdresse(TNumero<TXiEleve> ANumeroEleve,
                                 TNumero<TXiProvince> ANumeroProvince) override;
    void ModifierTelephoneFixe(TNumero<TXiEleve> ANumeroEleve, const QString& ATelephone) override;
    void ModifierTelephonePortable(TNumero<TXiEleve> ANumeroEleve, const QString& ATelephone) override;
    void ModifierTelephonePortableIndicatif(TNumero<TXiEleve> ANumeroEleve,
                                            const QString& AIndicatif) override;
    Ref<IResultat> ModifierTelephonePortableIndicatifTableau(const T& ATableauEleves,
                                                             const QString& AIndicatif, O AOption) override;
    void ModifierProprio(TNumero<TXiEleve> ANumeroEleve,
                         TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) override;
    Ref<IResultat> ModifierProprioTableau(const T& ATableauEleves,
                                          TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                          O AOption) override;
    Ref<IResultat> ModifierReceptionSMS(TNumero<TXiEleve> ANumeroEleve, bool AAvecReceptionSMS) override;
    Ref<IResultat> ModifierReceptionSMSTableau(const T& ATableauEleves, bool AAvecReceptionSMS,
                                               O AOption) override;
    void ModifierDestinataireEnvoiInfo(TNumero<TXiEleve> ANumeroEleve, bool ADestinataireEnvoiInfo) override;
    Ref<IResultat> ModifierDestinataireEnvoiInfoEleveTabeauPourTableau(const T& ATableauEleves,
                                                                       bool ADestinataireEnvoiInfo,
                                                                       O AOption) override;
    void ModifierIdentifiant(TNumero<TXiEleve> ANumeroEleve, const QString& AIdentifiant) override;
    // Blanks are removed first.
    void ModifierIdentifiantConnexion(TNumero<TXiEleve> ANumeroEleve, const QString& AIdentifiant) override;
    void ModifierMotDePasse(TNumero<TXiEleve> ANumeroEleve, const QString& AMotDePasse) override;
    Ref<IResultat> ModifierMotDePasseDuTableau(const T& ATableauEleves, const QString& AMotDePasse,
                                               O AOption) override;
    Ref<IResultat> GenererAutomatiquementMotDePasseTableau(const TTableauNumeros<TXiEleve>& ATableau,
                                                           int32_t ANbCaracteres, O AOption) override;
    void ModifierDateEntreeDansLaPromoEleve(TNumero<TXiRelationRessourceEleve> ANoRelationRessourceEleve,
                                            TDateTime ADate) override;
    Ref<IResultat> ModifierDateEntreeDansTableauPromoEleve(
        const TTableauNumeros<TXiRelationRessourceEleve>& ATableauRelRessourcesEleves, TDateTime ADate,
        O AOption) override;
    void ModifierDateSortieDansLaPromoEleve(TNumero<TXiRelationRessourceEleve> ANoRelationRessourceEleve,
                                            TDateTime ADate) override;
    Ref<IResultat> ModifierDateSortieDansTableauPromoEleve(
        const TTableauNumeros<TXiRelationRessourceEleve>& ATableauRelRessourcesEleves, TDateTime ADate,
        O AOption) override;
    Ref<IResultat> EffacerIdentifiantTableau(const T& ATableauEleves, O AOption) override;
    void SupprimerPromotionsAffecteesHorsDate(TDateTime ADateDebut, TDateTime ADateFin) override;
    void ModifierIdentifiantCAS(TNumero<TXiEleve> ANumeroEleve, const QString& AIdentifiantCAS) override;
    Ref<IResultat> EffacerIdentifiantCASTableau(const T& ATableauEleves, O AOption) override;
    Ref<IResultat> EffacerIdentifiantConnexionTableau(const T& ATableauEleves, O AOption) override;
    void ModifierPublication(TNumero<TXiEleve> ANumeroEleve, bool AEstPublie) override;
    Ref<IResultat> ModifierPublicationTableau(const T& ATableauEleves, bool AEstPublie, O AOption) override;
    Ref<IResultat> ModifierPromotionsTableau(
        const T& ATableauEleves, TDateTime ADateChangement,
        const TTableauNumeros<TXiRessource>& ATabPromosAAjouterSurAnnee,
        const TTableauNumeros<TXiRessource>& ATabPromosASupprimerSurAnnee,
        const TTableauNumeros<TXiRessource>& ATabPromosEntree,
        const TTableauNumeros<TXiRessource>& ATabPromosSortie, O AOption) override;
    void Supprimer(TNumero<TXiEleve> ANumeroEleve) override;
    Ref<IResultat> SupprimerTableau(const T& ATableauEleves, O AOption) override;
    Ref<IResultat> SupprimerTous(O AOption) override;
    Ref<IResultat> RetirerDeLaRessource(TNumero<TXiEleve> ANumeroEleve,
                                        TNumero<TXiRessource> ANumeroRessource, bool ASupprimerLiensAuto,
                                        O AOption) override;
    Ref<IResultat> RetirerTableauDeLaRessource(const T& ATableauEleves,
                                               TNumero<TXiRessource> ANumeroRessource, O AOption) override;
    Ref<IResultat> RetirerTableauDuTableauRessources(const T& ATableauEleves,
                                                     const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                     O AOption) override;
    Ref<IResultat> SupprimerTableauRelationsRessourceEleve(
        const TTableauNumeros<TXiRelationRessourceEleve>& ATableauRelationsRessourceEleve,
        O AOption) override;

private:
    // The frame of one student's change: the modification right (checked after the read
    // when ALireAvantDroit), the student read, AChanger applied and the record written.
    template <class C>
    void Modifier(uint32_t ANumeroEleve, C&& AChanger, bool ALireAvantDroit = false);
    // The same with a reference field: 0 or a live row of ATable.
    template <class C>
    void ModifierReference(uint32_t ANumeroEleve, TXiClientServeur_* ATable, uint32_t ANumero, C&& AChanger);
    // An array operation over a partial-modification collector on ATable (the students by
    // default).
    template <class F>
    Ref<IResultat> ModifierTableau(const TCardinalDynArray& ATableau, O AOption, F&& AElement,
                                   TXiClientServeur_* ATable = nullptr);
    // A login of the students' kind: AIdentifiant is taken unless another student holds it.
    template <class Cle>
    void ModifierIdentifiantUnique(uint32_t ANumeroEleve, const QString& AIdentifiant, Cle&& ACle,
                                   QString TypeEleve::*AChamp, bool ARefuserSiPris);

    // Memberships.
    void ExigerDateDansLAnnee(TDateTime ADate, bool ACreation) const;
    // The resources to link to ARessource for the student's period [ADebut, AFin]; False
    // when one may not be linked.
    bool PartiesALierPourEleve(uint32_t AEleve, uint32_t ARessource, TDateTime ADebut, TDateTime AFin,
                               TCardinalDynArray& AALier);
    bool LienImpossibleEntreParties(uint32_t ARessource, uint32_t AAutre);
    void LierParties(const TCardinalDynArray& AALier, uint32_t ARessource);
    void SupprimerRelationRessourceEleve(uint32_t ARelation, bool ASupprimerLiensAuto);
    // Its steps, in the caller's transaction: for a caller whose own bracket already rolls
    // everything back when one of them raises.
    void RetirerRelationRessourceEleve(uint32_t ARelation, bool ASupprimerLiensAuto);
    // Drops the links with other classes' parts no student (but AEleveExclu) justifies.
    void SupprimerLiensAutresClassesSansEleve(uint32_t ARessource, uint32_t AEleveExclu);
    void MettreAJourLiensApresChangementDeDates(uint32_t ARelation);
    // The relations of the same student with the same resource, ARelation left out.
    std::vector<uint32_t> AutresRelations(const TypeRelationRessourceEleve& ARelation, uint32_t ARelation_);
    // ADroitModifier: whether the caller may modify students.
    Ref<IResultat> ModifierPromotionsEleve(uint32_t AEleve, TDateTime ADate,
                                           const TCardinalDynArray& AAjouter,
                                           const TCardinalDynArray& ASupprimer,
                                           const TCardinalDynArray& AEntree, const TCardinalDynArray& ASortie,
                                           O AOption, bool ADroitModifier);
    void SortirEleveALaDate(uint32_t AEleve, uint32_t ARessource, TDateTime ADate);
    void AffecterEleveSurAnnee(uint32_t AEleve, uint32_t ARessource);

    TXiEleve* FEleves;                      // not owned
    TXiRelationRessourceEleve* FRelations;  // not owned
    TXiRessource* FRessources;              // not owned
};

// Defined here: the membership operations, in a file of their own, use it too.
template <class F>
Ref<IResultat> TServiceEleve::ModifierTableau(const TCardinalDynArray& ATableau, O AOption, F&& AElement,
                                              TXiClientServeur_* ATable) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, ATable ? ATable : FEleves, ATableau, AOption,
                                    std::forward<F>(AElement));
}

}  // namespace orv
