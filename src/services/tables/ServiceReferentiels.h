// The small referentials that students' and guardians' records point to (kinship links,
// places, admission modes, countries, provinces, professions) and two parameter objects
// of the base edited the same way (the hour labels of the day, the users' own wording of
// labels).
//
// Rights: the kinship links are guarded by the profile's rights on parents; the usage
// profile has no right for the others, so a caller who only consults is refused by every
// method that changes something. Both refusals raise "Droits insuffisants".
// A number that is no live row raises EExceptionArticleInexistant; a place, country or
// province still used is refused with "Erreur(s) lors de la suppression d'un article".
#pragma once

#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TParametresLibelleHeure;
class TParametresModificationTraduction;
class TXiLienParente;
class TXiLieu;
class TXiModaliteAdmission;
class TXiPays;
class TXiProfession;
class TXiProvince;

// The key that stands for an empty slot of a grouped change of translations, and ends
// the list where a client sends it.
inline const QString cMarqueurTraductionVide = QStringLiteral("%§.?/a9#{|[]}");

class TServiceLibelleHeure : public TServiceOV, public virtual IServiceLibelleHeure {
    ORV_INTERFACES(TServiceOV, IServiceLibelleHeure)
public:
    // The base must hold the block of hour labels.
    TServiceLibelleHeure(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void ModifierHoraire(P APosition, int32_t APlace, const QString& AHoraire) override;
    void ModifierVisibleEcranTarquo(P APosition, int32_t APlace, bool AVisible) override;
    void ModifierVisibleImpressionTarquo(P APosition, int32_t APlace, bool AVisible) override;
    void ModifierVisibleEcranPlanning(P APosition, int32_t APlace, bool AVisible) override;
    void ModifierVisibleImpressionPlanning(P APosition, int32_t APlace, bool AVisible) override;
    // Arrays shorter than the places are refused ("Contexte d'appel incorrect").
    void ModifierTableauHoraire(const TIntegerDynArray& ATableauPlaces,
                                const TDynArray<QString>& ATableauHorairesDebut,
                                const TDynArray<QString>& ATableauHorairesFin) override;
    void ModifierTableauVisibleEcranTarquo(const TIntegerDynArray& ATableauPlaces,
                                           const B& ATableauVisiblesDebut,
                                           const B& ATableauVisiblesFin) override;
    void ModifierTableauVisibleImpressionTarquo(const TIntegerDynArray& ATableauPlaces,
                                                const B& ATableauVisiblesDebut,
                                                const B& ATableauVisiblesFin) override;
    void ModifierTableauVisibleEcranPlanning(const TIntegerDynArray& ATableauPlaces,
                                             const B& ATableauVisiblesDebut,
                                             const B& ATableauVisiblesFin) override;
    void ModifierTableauVisibleImpressionPlanning(const TIntegerDynArray& ATableauPlaces,
                                                  const B& ATableauVisiblesDebut,
                                                  const B& ATableauVisiblesFin) override;

private:
    using TSetter = void (TParametresLibelleHeure::*)(TypePositionPlage, int32_t, bool);
    void Modifier(TSetter ASetter, P APosition, int32_t APlace, bool AVisible);
    void ParcourirBornes(TSetter ASetter, const TIntegerDynArray& APlaces, const B& ADebut, const B& AFin);

    TParametresLibelleHeure* FBloc;  // not owned
};

class TServiceLienParente : public TServiceOV, public virtual IServiceLienParente {
    ORV_INTERFACES(TServiceOV, IServiceLienParente)
public:
    // The base must hold the kinship links.
    TServiceLienParente(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void CreerSurModele(TypeLienParente& ALienParente, TNumero<TXiLienParente>& ANumeroCree) override;
    void Creer(const QString& ALibelle, TNumero<TXiLienParente>& ANumeroCree) override;
    void Modifier(TNumero<TXiLienParente> ANumeroLienParente, TypeLienParente& ALienParente) override;
    void ModifierLibelle(TNumero<TXiLienParente> ANumeroLienParente, const QString& ALibelle) override;
    void Supprimer(TNumero<TXiLienParente> ANumeroLienParente) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiLienParente>& ATableauLiensParente,
                                    TypeOptionOperationTableau AOption) override;

private:
    TXiLienParente* FLiens;  // not owned
};

class TServiceLieu : public TServiceOV, public virtual IServiceLieu {
    ORV_INTERFACES(TServiceOV, IServiceLieu)
public:
    // The base must hold the places and the countries.
    TServiceLieu(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ALibelle, TNumero<TXiPays> ANumeroPays, TNumero<TXiLieu>& ANumeroCree) override;
    void ModifierLibelle(TNumero<TXiLieu> ANumeroLieu, const QString& ALibelle) override;
    void ModifierPays(TNumero<TXiLieu> ANumeroLieu, TNumero<TXiPays> ANumeroPays) override;
    Ref<IResultat> ModifierPaysTableau(const TTableauNumeros<TXiLieu>& ATableauLieux,
                                       TNumero<TXiPays> ANumeroPays,
                                       TypeOptionOperationTableau AOption) override;
    void Supprimer(TNumero<TXiLieu> ANumeroLieu) override;

private:
    TXiLieu* FLieux;  // not owned
    TXiPays* FPays;   // not owned
};

class TServiceModaliteAdmission : public TServiceOV, public virtual IServiceModaliteAdmission {
    ORV_INTERFACES(TServiceOV, IServiceModaliteAdmission)
public:
    // The base must hold the admission modes.
    TServiceModaliteAdmission(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                              TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ALibelle, TNumero<TXiModaliteAdmission>& ANumeroCree) override;
    void ModifierLibelle(TNumero<TXiModaliteAdmission> ANumeroModaliteAdmission,
                         const QString& ALibelleModalite) override;
    void Supprimer(TNumero<TXiModaliteAdmission> ANumeroModaliteAdmission) override;

private:
    TXiModaliteAdmission* FModalites;  // not owned
};

class TServiceModificationTraduction : public TServiceOV, public virtual IServiceModificationTraduction {
    ORV_INTERFACES(TServiceOV, IServiceModificationTraduction)
public:
    // The base must hold the block of translations.
    TServiceModificationTraduction(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                   TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void ModifierAvecRemplacement(bool AAvecRemplacement) override;
    // More than eight keys raise ERangeError, fewer translations than keys "Contexte
    // d'appel incorrect", both before anything changes.
    void ModifierOuAjouterTraductions(const TDynArray<QString>& AClef,
                                      const TDynArray<QString>& AValeur) override;

private:
    TParametresModificationTraduction* FBloc;  // not owned
};

class TServicePays : public TServiceOV, public virtual IServicePays {
    ORV_INTERFACES(TServiceOV, IServicePays)
public:
    // The base must hold the countries and the query of their uses.
    TServicePays(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ANom, const QString& ANationalite, const QString& ACode,
               TNumero<TXiPays>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiPays> ANumeroPays, const QString& ANomPays) override;
    void ModifierNationalite(TNumero<TXiPays> ANumeroPays, const QString& ANationalitePays) override;
    void ModifierCode(TNumero<TXiPays> ANumeroPays, const QString& ACodePays) override;
    void Supprimer(TNumero<TXiPays> ANumeroPays) override;

private:
    TXiPays* FPays;  // not owned
};

class TServiceProvince : public TServiceOV, public virtual IServiceProvince {
    ORV_INTERFACES(TServiceOV, IServiceProvince)
public:
    // The base must hold the provinces and the query of their uses.
    TServiceProvince(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ANom, TNumero<TXiProvince>& ANumeroCree) override;
    void Modifier(TNumero<TXiProvince> ANumeroProvince, const QString& ANomProvince) override;
    void Supprimer(TNumero<TXiProvince> ANumeroProvince) override;

private:
    TXiProvince* FProvinces;  // not owned
};

class TServiceProfession : public TServiceOV, public virtual IServiceProfession {
    ORV_INTERFACES(TServiceOV, IServiceProfession)
public:
    // The base must hold the professions.
    TServiceProfession(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void CreerSurModele(TypeProfession& AProfession, TNumero<TXiProfession>& ANumeroCree) override;
    void Creer(const QString& ALibelle, TNumero<TXiProfession>& ANumeroCree) override;
    void ModifierLibelle(TNumero<TXiProfession> ANumeroProfession, const QString& ALibelle) override;
    void Supprimer(TNumero<TXiProfession> ANumeroProfession) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiProfession>& ATableauProfessions,
                                    TypeOptionOperationTableau AOption) override;

private:
    TXiProfession* FProfessions;  // not owned
};

}  // namespace orv
