// The teacher-statute service: a statute's name, its service split (total, T1, flat T2,
// T3), its weekly quota and T1 maxima, its weeks, the default mark, and the deletion of a
// statute, whose teachers move first to the standard statute (the one whose coefficient
// is nearest 0.4887). Beside it, the functions other parts call to keep a single default
// statute and to find a statute by name.
//
// The usage profile has no right of its own for statutes: a caller who only consults is
// refused ("Droits insuffisants") by every method. Refusals raise: EExceptionArticleInexistant
// for a number that is no live statute; "Le traitement n'est pas autorisé sur un article par
// défaut" for an initial statute renamed or deleted.
#pragma once

#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiStatutProfesseur;

class TServiceStatutProfesseur : public TServiceOV, public virtual IServiceStatutProfesseur {
    ORV_INTERFACES(TServiceOV, IServiceStatutProfesseur)
public:
    // The base must hold the statute table and the resources' table.
    TServiceStatutProfesseur(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ANom, int32_t AQuotite, int32_t AT1, int32_t AT3,
               TNumero<TXiStatutProfesseur>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, const QString& ANom) override;
    void ModifierQuotite(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, int32_t AQuotite) override;
    void ModifierT1(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, int32_t AT1) override;
    void ModifierT2Forfait(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, int32_t AT2Forfait) override;
    void ModifierT3(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, int32_t AT3) override;
    // Only this statute's mark: two statutes may be default after it.
    void ModifierDefaut(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, bool ADefaut) override;
    void ModifierMaxT1ParSemaine(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                 int32_t AMaxT1) override;
    void ModifierMaxT1ParCycle(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, int32_t AMaxT1) override;
    // A domain without any week 1 to 52 writes nothing: a statute keeps at least one week.
    void ModifierDomaineApplication(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                    const TypeDomaine& ADomaine) override;
    Ref<IResultat> ModifierDomaineApplicationTableau(
        const TTableauNumeros<TXiStatutProfesseur>& ATableauStatutsProf, const TypeDomaine& ADomAAjouter,
        const TypeDomaine& ADomAEnlever, TypeOptionOperationTableau AOption) override;
    void ModifierQuotiteHebdo(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                              int32_t AQuotite) override;
    // The statute's teachers take the standard statute (with its weekly quotas), then the
    // statute goes; when it was the default, the standard one among those left becomes it.
    void Supprimer(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiStatutProfesseur>& ATableauStatuts,
                                    TypeOptionOperationTableau AOption) override;

private:
    // The frame of every setter: not a consultant, the statute read, changed, written whole.
    template <class C>
    void Modifier(uint32_t ANumeroStatutProfesseur, C&& AChanger);

    TXiStatutProfesseur* FStatuts;  // not owned
};

// The functions other parts call on a base, through the statute service of its proxy list.
// None raises but for a fault of the server's code (a broken requirement).

// ModifierDefaut; false when the service is missing or refused, or AStatut is no row.
bool ModifierDefautStatutParService(TBaseXiOV& ABase, uint32_t AStatut, bool ADefaut);
// The first statute marked default (in number order); 0 when none.
uint32_t ExisteStatutParDefaut(TBaseXiOV& ABase);
// AStatut becomes the default in place of the first one marked; false for 0 (nothing
// changed) or when marking AStatut failed.
bool DefinirStatutParDefaut(TBaseXiOV& ABase, uint32_t AStatut);
// DefinirStatutParDefaut on the statute whose coefficient × 10000 is nearest AValeur.
void DefinirStatutParDefautParCoefficient(TBaseXiOV& ABase, double AValeur);
// The statute of that name, letter case aside (the whole name, not a prefix); 0 when none.
uint32_t ChercherStatutParNom(TBaseXiOV& ABase, const QString& ANom);

}  // namespace orv
