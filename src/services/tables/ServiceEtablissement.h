// The establishments the planning is made for and their kinds, edited field by field.
//
// The usage profile has no right of its own for them: a caller who only consults is
// refused ("Droits insuffisants") by every method that changes something. The main
// establishment may not be deleted here (no method deletes), and a kind may be deleted
// only once no establishment has it ("Le traitement n'est pas autorisé sur un article par
// défaut"). A number that is no live row raises EExceptionArticleInexistant.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiEtablissement;
class TXiGenreEtablissement;

class TServiceEtablissement : public TServiceOV, public virtual IServiceEtablissement {
    ORV_INTERFACES(TServiceOV, IServiceEtablissement)
public:
    // The base must hold the establishments and their kinds.
    TServiceEtablissement(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(uint32_t ARangEtablissement, const QString& ANumeroRNE,
               TNumero<TXiEtablissement>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& ANom) override;
    void ModifierRang(TNumero<TXiEtablissement> ANumeroEtablissement, uint32_t ARangEtablissement) override;
    void ModifierAdresse(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& AAdresse) override;
    void ModifierGenreEtablissement(TNumero<TXiEtablissement> ANumeroEtablissement,
                                    TNumero<TXiGenreEtablissement> ANumeroGenreEtablissement) override;
    void ModifierNumeroRNE(TNumero<TXiEtablissement> ANumeroEtablissement,
                           const QString& ANumeroRNE) override;
    void ModifierCP(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& ACodePostal) override;
    void ModifierVille(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& AVille) override;
    void ModifierTelSecretariat(TNumero<TXiEtablissement> ANumeroEtablissement,
                                const QString& ATelSecretariat) override;
    void ModifierFax(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& AFax) override;
    void ModifierOrigineConstruction(TNumero<TXiEtablissement> ANumeroEtablissement,
                                     TypeOrigineConstruction AOrigineConstruction) override;
    void ModifierCheminExportSemravel(TNumero<TXiEtablissement> ANumeroEtablissement,
                                      const QString& ACheminExportSemravel) override;
    void ModifierNumeroHebergement(TNumero<TXiEtablissement> ANumeroEtablissement,
                                   const QString& ANumeroHebergement) override;

private:
    // The frame of every setter: not a consultant, a modifiable establishment, read,
    // changed by AChanger, written whole.
    template <class C>
    void Modifier(TNumero<TXiEtablissement> ANumeroEtablissement, C&& AChanger);

    TXiEtablissement* FEtablissements;  // not owned
    TXiGenreEtablissement* FGenres;     // not owned
};

class TServiceGenreEtablissement : public TServiceOV, public virtual IServiceGenreEtablissement {
    ORV_INTERFACES(TServiceOV, IServiceGenreEtablissement)
public:
    // The base must hold the kinds.
    TServiceGenreEtablissement(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                               TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void CreerSurModele(TypeGenreEtablissement& AGenreEtablissement,
                        TNumero<TXiGenreEtablissement>& ANumeroCree) override;
    void Creer(const QString& ALibelle, TNumero<TXiGenreEtablissement>& ANumeroCree) override;
    void ModifierLibelle(TNumero<TXiGenreEtablissement> ANumeroGenreEtablissement,
                         const QString& ALibelle) override;
    void Supprimer(TNumero<TXiGenreEtablissement> ANumeroGenreEtablissement) override;

private:
    TXiGenreEtablissement* FGenres;  // not owned
};

}  // namespace orv
