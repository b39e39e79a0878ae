// The e-mail templates (subject and body, by category). The common part edits the texts
// and deletes; the product's part creates and rewrites a whole template, which then
// belongs to this product alone. The registry holds the product's interface only, which
// carries the common one's methods first.
//
// The usage profile has no right of its own for mail templates: a caller who only
// consults is refused ("Droits insuffisants") by every method. Every method answers nil;
// refusals raise: a number that is no live template EExceptionArticleInexistant, an
// ordinal outside its type ERangeError ("Valeur hors limites").
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiMailType;

class TServiceMailType : public TServiceOV, public virtual IServiceMailType {
    ORV_INTERFACES(TServiceOV, IServiceMailTypeCP, IServiceMailType)
public:
    // The base must hold the template table.
    TServiceMailType(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    Ref<IResultat> ModifierLibelle(TNumero<TXiMailType> ANumeroMailType, const QString& ALibelle) override;
    Ref<IResultat> ModifierObjet(TNumero<TXiMailType> ANumeroMailType, const QString& AObjet) override;
    Ref<IResultat> ModifierTexte(TNumero<TXiMailType> ANumeroMailType, const QString& ATexte) override;
    Ref<IResultat> Supprimer(TNumero<TXiMailType> ANumeroMailType) override;
    Ref<IResultat> Creer(TypeOrigineCreationMailType AOrigineCreation, TypeCategorieModeleMail ACategorie,
                         const QString& ALibelle, const QString& AObjet, const QString& ATexte,
                         TypeOptionsVisibiliteMessage AOptionsVisibilite,
                         TNumero<TXiMailType>& ANumeroCree) override;
    Ref<IResultat> Modifier(TNumero<TXiMailType> ANumeroMailType,
                            TypeOrigineCreationMailType AOrigineCreation, TypeCategorieModeleMail ACategorie,
                            const QString& ALibelle, const QString& AObjet, const QString& ATexte,
                            TypeOptionsVisibiliteMessage AOptionsVisibilite) override;

private:
    // Not a consultant, a modifiable template, read, changed by AChanger, written back with
    // the table's checks.
    template <class C>
    Ref<IResultat> ModifierChamps(uint32_t ANumeroMailType, C&& AChanger);

    TXiMailType* FMails;  // not owned
};

}  // namespace orv
