// The subject service: the subjects' fields, their daily and weekly maxima in places of
// the week grid, and their deletion, which first has the programme, incompatibility,
// curriculum-subject, family and resource services remove everything that names the
// subject. A new subject is paired with itself as incompatible, unless it is one of the
// two default subjects (room bookings, subject to be specified).
//
// Refusals (raised; what the call did is rolled back): "Droits insuffisants" without the
// profile's right on subjects; "Le traitement n'est pas autorisé sur un article par
// défaut"; "Modification impossible" for a maximum out of bounds; "Cet identifiant est
// déjà affecté à un autre élément"; "Erreur(s) lors de la suppression d'un article" for a
// subject that a course or a booking request's history uses.
#pragma once

#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiMatiere;
struct TypeMatiere;

class TServiceMatiere : public TServiceOV, public virtual IServiceMatiere {
    ORV_INTERFACES(TServiceOV, IServiceMatiere)
public:
    // The base must hold the subject table.
    TServiceMatiere(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ACode, const QString& ALibelle, TColor ACouleur,
               TNumero<TXiMatiere>& ANumeroCree) override;
    // Every field in one write, with neither bound nor uniqueness checked.
    void ModifierChampsImportation(TNumero<TXiMatiere> ANumeroMatiere, const QString& ACode,
                                   const QString& ALibelle, const QString& ALibelleLong,
                                   int32_t AMaxHeuresJour, int32_t AMaxHeuresHebdo,
                                   const QString& AIdentifiant) override;
    // The three texts are written only when they change (exact comparison).
    void ModifierCode(TNumero<TXiMatiere> ANumeroMatiere, const QString& ACode) override;
    void ModifierLibelle(TNumero<TXiMatiere> ANumeroMatiere, const QString& ALibelle) override;
    void ModifierNomComplet(TNumero<TXiMatiere> ANumeroMatiere, const QString& ANomComplet) override;
    // A non-empty identifier held by another subject is refused; the empty one clears.
    void ModifierIdentifiant(TNumero<TXiMatiere> ANumeroMatiere, const QString& AIdentifiant) override;
    void ModifierCoeff(TNumero<TXiMatiere> ANumeroMatiere, uint32_t ACoeff) override;
    Ref<IResultat> ModifierMHJDuTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                        int32_t AMaxHeuresJour, TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierMHHDuTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                        int32_t AMaxHeuresHebdo, TypeOptionOperationTableau AOption) override;
    // 0 up to the places of a day, or of the week's working days.
    void ModifierMaxHeuresJour(TNumero<TXiMatiere> ANumeroMatiere, int32_t AMaxHeuresJour) override;
    void ModifierMaxHeuresHebdo(TNumero<TXiMatiere> ANumeroMatiere, int32_t AMaxHeuresHebdo) override;
    void ModifierCouleur(TNumero<TXiMatiere> ANumeroMatiere, TColor ACouleur) override;
    Ref<IResultat> ModifierCouleurTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                          TColor ACouleur, TypeOptionOperationTableau AOption) override;
    void ModifierPublication(TNumero<TXiMatiere> ANumeroMatiere, bool AEstPublie) override;
    Ref<IResultat> ModifierPublicationTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                              bool AEstPublie, TypeOptionOperationTableau AOption) override;
    void ModifierNonImprimable(TNumero<TXiMatiere> ANumeroMatiere, bool ANonImprimable) override;
    void ModifierProprio(TNumero<TXiMatiere> ANumeroMatiere,
                         TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) override;
    Ref<IResultat> ModifierProprioTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                          TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                          TypeOptionOperationTableau AOption) override;
    Ref<IResultat> EffacerIdentifiantTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                             TypeOptionOperationTableau AOption) override;
    // The cascade, then the subject; answers what deleting its incompatibilities answered.
    Ref<IResultat> Supprimer(TNumero<TXiMatiere> ANumeroMatiere) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                    TypeOptionOperationTableau AOption) override;

private:
    // The common frame of one subject's change: the modification right, a modifiable
    // subject, AVerifier's own checks, then the record read, changed by AChanger and
    // written back (not written when AChanger answers false).
    template <class V, class C>
    void Modifier(TNumero<TXiMatiere> ANumeroMatiere, V&& AVerifier, C&& AChanger);
    template <class C>
    void Modifier(TNumero<TXiMatiere> ANumeroMatiere, C&& AChanger) {
        Modifier(
            ANumeroMatiere, [] {}, std::forward<C>(AChanger));
    }
    template <class F>
    Ref<IResultat> ModifierTableau(const TCardinalDynArray& ATableau, TypeOptionOperationTableau AOption,
                                   F&& AElement);
    void SupprimerLiens(TNumero<TXiMatiere> ANumeroMatiere, Ref<IResultat>& AResultat);

    TXiMatiere* FMatieres;  // not owned
};

}  // namespace orv
