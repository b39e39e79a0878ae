// The public-holiday service: day ranges of the planning year, both ends included. Adding
// a range merges it with every holiday it overlaps or touches (a holiday ending the day
// before, or starting the day after); removing a range cuts or splits the holidays it
// meets; keeping only the planning year clips those astride its ends and deletes those
// outside. The operations that compute these changes read the table and change nothing,
// so that the changes are applied in one place, inside one transaction.
//
// The usage profile has no right of its own for holidays: a caller who only consults is
// refused ("Droits insuffisants"). A range that starts after it ends is refused
// ("Erreur sur traitement comptabilisée dans les Echecs"); a number that is no holiday
// raises EExceptionArticleInexistant.
#pragma once

#include <vector>

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiJourFerie;

// One holiday to write: Numero 0 for a holiday to create.
struct TypeModifJours {
    uint32_t Numero = 0;
    TypeJourFerie Contenu;
};
using TypeListeModifsJours = std::vector<TypeModifJours>;

// The holidays that overlap or touch [ADebut, AFin], by ascending end; ARange becomes the
// union of that range and theirs.
std::vector<uint32_t> JoursFeriesContigus(TXiJourFerie* ATable, TypeJourFerie& ARange, TDateTime ADebut,
                                          TDateTime AFin);
// What removing [ADebut, AFin] from the holidays does: the holidays to delete, and those to
// change or create (a holiday the range lies strictly inside is split in two).
void ModifsPourSupprimerPeriode(TXiJourFerie* ATable, std::vector<uint32_t>& ASupprimes,
                                TypeListeModifsJours& AModifs, TDateTime ADebut, TDateTime AFin);
// What keeping only [ADebut, AFin] of the holidays does.
void ModifsPourSupprimerHorsDates(TXiJourFerie* ATable, std::vector<uint32_t>& ASupprimes,
                                  TypeListeModifsJours& AModifs, TDateTime ADebut, TDateTime AFin);

class TServiceJourFerie : public TServiceOV, public virtual IServiceJourFerie {
    ORV_INTERFACES(TServiceOV, IServiceJourFerie)
public:
    // The base must hold the holiday table.
    TServiceJourFerie(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Ajouter(TDateTime ADebut, TDateTime AFin, TNumero<TXiJourFerie>& ANumeroCree) override;
    void Supprimer(TNumero<TXiJourFerie> ANumeroJourFerie) override;
    void SupprimerPeriode(TDateTime ADebut, TDateTime AFin) override;
    void SupprimerHorsDates(TDateTime ADebut, TDateTime AFin) override;

private:
    // Not a consultant, and a range in order.
    void VerifierAppel(TDateTime ADebut, TDateTime AFin) const;
    void Appliquer(const std::vector<uint32_t>& ASupprimes, const TypeListeModifsJours& AModifs);
    // The changes ACalcul gives for [ADebut, AFin], checked and applied in one transaction.
    using TCalculModifsJours = void (*)(TXiJourFerie*, std::vector<uint32_t>&, TypeListeModifsJours&,
                                        TDateTime, TDateTime);
    void AppliquerCalcul(TCalculModifsJours ACalcul, TDateTime ADebut, TDateTime AFin);

    TXiJourFerie* FJoursFeries;  // not owned
};

}  // namespace orv
