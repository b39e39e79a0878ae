// The course-typology service: the kinds of teaching, with their name, usual length,
// colour and attendance rule. The typology "Aucun" stands for none: it keeps its
// attendance rule ("Modification impossible") and is never deleted.
//
// The usage profile has no right of its own for typologies: a caller who only consults is
// refused ("Droits insuffisants") by every method that changes something. Other refusals
// raise: "Contexte d'appel incorrect" for an empty name; "L'élement est déjà affecté" for
// deleting "Aucun" or a typology a course, curriculum contribution, course model or booking
// history names; EExceptionArticleInexistant for a number that is no live row.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiTypologieCours;

class TServiceTypologieCours : public TServiceOV, public virtual IServiceTypologieCours {
    ORV_INTERFACES(TServiceOV, IServiceTypologieCours)
public:
    // The base must hold the typology table.
    TServiceTypologieCours(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // Starts from the table's defaults: one hour of places, attendance not stated.
    void Creer(const QString& ANom, TNumero<TXiTypologieCours>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiTypologieCours> ANumeroTypologieCours, const QString& ANom) override;
    void ModifierDuree(TNumero<TXiTypologieCours> ANumeroTypologieCours, int32_t ADuree) override;
    void ModifierCouleur(TNumero<TXiTypologieCours> ANumeroTypologieCours, TColor ACouleur) override;
    void ModifierAppelObligatoire(TNumero<TXiTypologieCours> ANumeroTypologieCours,
                                  TypeAppelObligTypologieCours AAppelObligatoire) override;
    Ref<IResultat> ModifierAppelObligatoireTableau(
        const TTableauNumeros<TXiTypologieCours>& ATableauTypologieCours,
        TypeAppelObligTypologieCours AAppelObligatoire, O AOption) override;
    void Supprimer(TNumero<TXiTypologieCours> ANumeroTypologieCours) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiTypologieCours>& ATableauTypologieCours,
                                    O AOption) override;

private:
    // Reads the typology (after the modifiability test when AVerifier), lets AChanger set
    // its field and writes it back with the table's checks.
    template <class C>
    void Modifier(uint32_t ANumero, bool AVerifier, C&& AChanger);

    TXiTypologieCours* FTypologies;  // not owned
};

}  // namespace orv
