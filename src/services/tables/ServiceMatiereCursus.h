// The curriculum-subject service: the subjects of curricula and modules (compulsory or
// elective, with credits and the label that groups electives), and their quotas per
// course type (contributions) with the students' ticks on them. No subject reaches a
// curriculum twice, directly or through its modules, and no label text twice.
//
// Refusals (raised; what the call did is rolled back): "Droits insuffisants" without the
// right to modify curricula and modules; "Le cursus contient déjà au moins une matière de
// ce module"; "Le libellé existe déjà dans les cursus liés"; "Cet article existe déjà" for
// an empty label; "Le traitement n'est pas autorisé sur un article par défaut".
#pragma once

#include "model/interfaces/IServiceMatiereCursus.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiMatiereCursus;
class TXiLibelleMatiereCursus;
class TXiApportCursus;
class TRequetesCursus;

class TServiceMatiereCursus : public TServiceOV, public virtual IServiceMatiereCursus {
    ORV_INTERFACES(TServiceOV, IServiceMatiereCursus)
public:
    // The base must hold the curriculum-subject, label and contribution tables.
    TServiceMatiereCursus(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // No right asked, no uniqueness checked.
    void CreerLibelle(const QString& ALibelle, double AECTS,
                      TNumero<TXiLibelleMatiereCursus>& ANumeroCree) override;
    void CreerPourLElementDuGenre(TNumero<TXiMatiere> ANumeroMatiere, TypeGenreApport AGenre,
                                  uint32_t ANumeroElement, TypeNatureApport ANature, double AECTS,
                                  TNumero<TXiLibelleMatiereCursus> ANumeroLibelle,
                                  TNumero<TXiMatiereCursus>& ANumeroCree) override;
    // An elective label of that text (case ignored) already in an element is reused there.
    Ref<IResultat> AjouterMatieresPourElementsDuGenre(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                      TypeGenreApport AGenre,
                                                      const TCardinalDynArray& ATableauElements,
                                                      TypeNatureApport ANature, const QString& ALibelle,
                                                      double AECTS,
                                                      TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierMatieresDesLibelles(
        const TTableauNumeros<TXiMatiere>& ATableauMatieresAjoutees,
        const TTableauNumeros<TXiMatiere>& ATableauMatieresEnlevees, TypeGenreApport AGenre,
        const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles,
        TypeOptionOperationTableau AOption) override;
    // Rows sharing a label in the source share one new label in the copy.
    void DupliquerLesMatieresDeLElementDuGenre(uint32_t ANumeroElementADupliquer, TypeGenreApport AGenre,
                                               uint32_t ANouvelElement) override;
    void ModifierNatureEtECTS(TNumero<TXiMatiereCursus> ANumeroMatiereCursus, TypeNatureApport ANature,
                              double AECTS) override;
    // ADuree 0 removes the contribution (ANumeroCree 0).
    void ModifierQuotite(TNumero<TXiMatiereCursus> ANumeroMatiereCursus,
                         TNumero<TXiTypologieCours> ANumeroType, int32_t ADuree,
                         TNumero<TXiApportCursus>& ANumeroCree) override;
    Ref<IResultat> ModifierQuotitesPourTableau(
        const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
        TNumero<TXiTypologieCours> ANumeroType, int32_t ADuree, TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierTableauLibelles(const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles,
                                           const QString& ALibelle, TypeGenreApport AGenreApport,
                                           TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierNaturePourTableau(const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
                                             TypeNatureApport ANature,
                                             TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierECTSPourTableau(const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
                                           double AECTS, TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierECTSPourTableauLibelles(
        const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles, double AECTS,
        TypeOptionOperationTableau AOption) override;
    // With its contributions; a label no other row uses goes too.
    void Supprimer(TNumero<TXiMatiereCursus> ANumeroMatiereCursus) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
                                    TypeOptionOperationTableau AOption) override;
    void SupprimerMatieresPourTableau(const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
                                      const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles,
                                      int32_t& ANombreEchecs, TypeOptionOperationTableau AOption) override;
    void SupprimerApportsDeLElementDuGenre(TypeGenreApport AGenre, uint32_t ANumeroElement,
                                           TypeOptionOperationTableau AOption) override;
    void SupprimerApportDeLElementDuGenreEtMatiere(uint32_t ANumeroElement, TypeGenreApport AGenre,
                                                   TNumero<TXiMatiere> ANumeroMatiere) override;
    Ref<IResultat> SupprimerApportsDeLElementDuGenreEtTableauMatieres(
        const TTableauNumeros<TXiMatiere>& ATableauMatieres, uint32_t ANumeroElement, TypeGenreApport AGenre,
        TypeOptionOperationTableau AOption) override;
    // With the students' ticks on it.
    void EnleverApportCursus(TNumero<TXiApportCursus> ANumeroApportCursus) override;
    Ref<IResultat> EnleverTableauApportsCursus(const TTableauNumeros<TXiApportCursus>& ATableauApportsCursus,
                                               TypeOptionOperationTableau AOption) override;

private:
    void ExigerDroitCursus() const;
    TXiClientServeur_* TableDuGenre(TypeGenreApport AGenre) const;
    // The curricula an element concerns: a curriculum itself, or those holding a module.
    TCardinalDynArray CursusConcernes(TypeGenreApport AGenre, uint32_t AElement) const;
    // The one-field setters: rights, the row modifiable, AChanger on a copy, one write.
    template <class X, class F>
    void ModifierUnChamp(X* ATable, uint32_t ANumero, F&& AChanger);
    void ModifierNature(TNumero<TXiMatiereCursus> ANumeroMatiereCursus, TypeNatureApport ANature);
    void ModifierECTS(TNumero<TXiMatiereCursus> ANumeroMatiereCursus, double AECTS);
    void ModifierECTSLibelle(uint32_t ANumeroLibelle, double AECTS);
    void ModifierTexteLibelle(uint32_t ANumeroLibelle, const QString& ATexte, TypeGenreApport AGenre);
    void SupprimerLibelle(uint32_t ANumeroLibelle);
    Ref<IResultat> SupprimerLibellesTableau(const TCardinalDynArray& ALibelles,
                                            TypeOptionOperationTableau AOption);
    void DupliquerApports(uint32_t ASource, uint32_t ANouvelle);
    template <class F>
    Ref<IResultat> Modifications(TXiClientServeur_* ATable, const TCardinalDynArray& ATableau,
                                 TypeOptionOperationTableau AOption, F&& AElement);
    template <class F>
    Ref<IResultat> Suppressions(TXiClientServeur_* ATable, const TCardinalDynArray& ATableau,
                                TypeOptionOperationTableau AOption, F&& AElement);

    TXiMatiereCursus* FMatieresCursus;   // not owned
    TXiLibelleMatiereCursus* FLibelles;  // not owned
    TXiApportCursus* FApports;           // not owned
    TRequetesCursus* FRequetes;          // not owned
};

}  // namespace orv
