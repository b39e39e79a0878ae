// The letter services: the letter templates, documents the client fills in (an external
// file of kind 2 each; the predefined ones are protected), and the log of letters sent
// (an external file of kind 3 each). Each registers the planning's interface, which
// carries the common one's methods first, and its server interface that hands documents
// back to callers of the served base.
//
// A file name a client gives is reduced to its last component (after its last backslash,
// slash or colon) and must stay a plain name inside the kind's folder: "..", control
// characters and names that would leave the folder are refused before any file is written.
//
// Rights: the templates need the usage profile's right on letter and SMS templates; the
// profile has none for letters sent, which a caller who only consults may not change.
// Refusals raise ("Droits insuffisants", "Contexte d'appel incorrect" for a missing name
// or document, "Le traitement n'est pas autorisé sur un article par défaut") and roll the
// method's transaction back, files included.
#pragma once

#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiFichierExterne;
class TXiLettreEnvoyee;
class TXiLettreType;
struct TypeLettreTypeCP;
struct TypeLettreEnvoyeeCP;

class TServiceLettreType : public TServiceOV,
                           public virtual IServiceLettreType,
                           public virtual IServiceLettreTypeServeur {
    ORV_INTERFACES(TServiceOV, IServiceLettreTypeCP, IServiceLettreType, IServiceLettreTypeServeur)
public:
    // The base must hold the templates and the external files.
    TServiceLettreType(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    // Both interfaces with mask 4, RecupererStreamFichier with the option word 12.
    void DeclarerProxies() override;

    Ref<IResultat> ModifierNomFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                      const QString& ANomFichier) override;
    Ref<IResultat> ModifierStreamFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                         TFluxSerialisable* AStreamFichier,
                                         bool AFichierPhysiqueSeulement) override;
    Ref<IResultat> ModifierEnregistrementStreamFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                                       TFluxSerialisable* AStreamFichier) override;
    Ref<IResultat> ModifierLibelle(TNumero<TXiLettreType> ANumeroLettreType,
                                   const QString& ALibelle) override;
    Ref<IResultat> ModifierIdentLettreTypeSuivante(TNumero<TXiLettreType> ANumeroLettreType,
                                                   uint32_t AIdentLettreTypeSuivante) override;
    Ref<IResultat> ModifierDelaiLettreTypeSuivante(TNumero<TXiLettreType> ANumeroLettreType,
                                                   uint32_t ADelaiLettreTypeSuivante) override;
    Ref<IResultat> ModifierProposeeParDefaut(TNumero<TXiLettreType> ANumeroLettreType,
                                             bool AProposeeParDefaut) override;
    Ref<IResultat> ModifierProposeeParDefautTableau(
        const TTableauNumeros<TXiLettreType>& ATableauLettresTypes, bool AProposeeParDefaut,
        TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierFichierPresent(TNumero<TXiLettreType> ANumeroLettreType,
                                          bool AFichierPresent) override;
    Ref<IResultat> ModifierEntete(TNumero<TXiLettreType> ANumeroLettreType, uint32_t ANumeroEntete) override;
    Ref<IResultat> RestaurerLettreOriginale(TNumero<TXiLettreType> ANumeroLettreType) override;
    // The templates that follow it lose the link, the letters sent and the absences that
    // name it hold 0, then the template and its document go.
    Ref<IResultat> Supprimer(TNumero<TXiLettreType> ANumeroLettreType) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiLettreType>& ATableauLettresTypes,
                                    TypeOptionOperationTableau AOption) override;
    Ref<IResultat> SupprimerToutes(TypeOptionOperationTableau AOption) override;
    Ref<IResultat> Creer(const QString& ANomFichier, TFluxSerialisable* AStreamFichier,
                         TypeOrigineCreationLettreType AOrigineCreation, const QString& ALibelle,
                         TypeCategorieMessage ACategorie, TDateTime ADateCreation,
                         TypeGenreIndividuMessage AGenreDestinataire, TypeGenreIndividuMessage AGenreCible,
                         TypeOptionsVisibiliteMessage AOptionsVisibilite,
                         TNumero<TXiLettreType>& ANumeroCree) override;
    Ref<IResultat> ModifierCategorie(TNumero<TXiLettreType> ANumeroLettreType,
                                     TypeCategorieMessage ACategorie) override;
    // Reads the plain name's file in the "Courrier" folder of the data folder; a name that
    // would leave it is as good as missing.
    bool LireFichierLettreTypePredefinie(const QString& ANomFichier, QByteArray& AContenu) override;

    // For a caller with access to the served base.
    Ref<IResultat> RecupererStreamFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                          TFluxSerialisable*& AStreamFichier) override;

private:
    // The right, the modifiability test when asked, the row read, changed, written.
    template <class C>
    Ref<IResultat> Modifier(uint32_t ANumeroLettreType, bool AVerifierModifiable, C&& AChanger);

    TXiLettreType* FLettres;       // not owned
    TXiFichierExterne* FFichiers;  // not owned
};

class TServiceLettreEnvoyee : public TServiceOV,
                              public virtual IServiceLettreEnvoyee,
                              public virtual IServiceLettreEnvoyeeServeur {
    ORV_INTERFACES(TServiceOV, IServiceLettreEnvoyeeCP, IServiceLettreEnvoyee, IServiceLettreEnvoyeeServeur)
public:
    // The base must hold the letters sent, the templates and the external files. The
    // deletion mode starts on: a deleted letter takes its document with it.
    TServiceLettreEnvoyee(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    Ref<IResultat> ModifierLettreType(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                      TNumero<TXiLettreType> ANumeroLettreType) override;
    Ref<IResultat> ModifierLettreTypeTableau(const TTableauNumeros<TXiLettreEnvoyee>& ATableauLettresEnvoyees,
                                             TNumero<TXiLettreType> ANumeroLettreType,
                                             TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierDateEnvoi(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                     TDateTime ADateEnvoi) override;
    Ref<IResultat> ModifierMedia(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                 TypeMediaLettreEnvoyee AMedia) override;
    Ref<IResultat> ModifierMediaTableau(const TTableauNumeros<TXiLettreEnvoyee>& ATableauLettresEnvoyees,
                                        TypeMediaLettreEnvoyee AMedia,
                                        TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ChangeModeSuppressionFichierExterne(bool AOn, bool& AOnPrecedent) override;
    Ref<IResultat> SupprimerToutesAvant(TDateTime ADateLimite, TypeOptionOperationTableau AOption) override;
    // With the deletion mode off, the document's file stays on disk (its row goes).
    Ref<IResultat> Supprimer(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiLettreEnvoyee>& ATableauLettresEnvoyees,
                                    TypeOptionOperationTableau AOption) override;
    Ref<IResultat> SupprimerToutes(TypeOptionOperationTableau AOption) override;
    Ref<IResultat> Creer(const QString& ANomFichier, TFluxSerialisable* AStreamFichier,
                         TypeGenreIndividuMessage AGenreDestinataire, const QString& ANomDestinataire,
                         uint32_t ANumeroDestinataire, TypeGenreIndividuMessage AGenreCible,
                         const QString& ANomCible, const QString& ANomClasseCible, uint32_t ANumeroCible,
                         TypeCategorieMessage ACategorie, TDateTime ADateEnvoi,
                         const QString& ALibelleLettreType, TNumero<TXiLettreType> ANumeroLettreType,
                         TNumero<TXiEntete> ANumeroEntete, TypeMediaLettreEnvoyee AMedia,
                         TNumero<TXiLettreEnvoyee>& ANumeroCree) override;
    void GererSuppressionCibleOuDestinataire(TypeGenreIndividuMessage AGenreCibleOuDestinataire,
                                             uint32_t ANumeroCibleOuDestinataire) override;

    Ref<IResultat> RecupererStreamFichier(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                          TFluxSerialisable*& AStreamFichier) override;

private:
    template <class C>
    Ref<IResultat> Modifier(uint32_t ANumeroLettreEnvoyee, C&& AChanger);
    Ref<IResultat> SupprimerNumeros(const TCardinalDynArray& ALettres, TypeOptionOperationTableau AOption);

    TXiLettreEnvoyee* FLettres;    // not owned
    TXiLettreType* FModeles;       // not owned
    TXiFichierExterne* FFichiers;  // not owned
    bool FModeSuppression = true;
};

// Before a person is deleted: the letters, then the SMS sent to or about them keep their
// names and lose the number, through the services registered in AListe (a missing one
// raises).
void GererSuppressionMessages(const TListeProxiesServicesInvocables& AListe, const TContexteAppel& AAppel,
                              TypeGenreIndividuMessage AGenre, uint32_t ANumero);

// Where the letter template ALettre keeps its file named ANom: the name itself while no other
// stored file of the templates bears it (AFichierPropre, the template's own file, aside),
// else the name under a folder of the template's number, so that no two templates share one
// stored file.
QString CheminFichierLettreType(TXiFichierExterne& AFichiers, uint32_t ALettre, uint32_t AFichierPropre,
                                const QString& ANom);
// The templates of an older base that share a stored file with a template of a lower
// number, in ascending order.
std::vector<uint32_t> LettresTypesAFichierPartage(TBaseXiOV& ABase);
// The template ALettre given a copy of its shared file of its own, through the external
// files' service; the copy's stored path.
QString SeparerFichierLettreType(TBaseXiOV& ABase, uint32_t ALettre);

// The tables of the kinds of person a message names, in the order of the kinds.
std::vector<TXiClientServeur_*> TablesGenresIndividusMessage(TBaseXiOV& ABase);
// Declares ANumero of AMethode a number of the table of the kind given in AGenre.
void DeclarerNumeroIndividuMessage(IProxyServiceInvocable* AProxy, TBaseXiOV& ABase, const char16_t* AMethode,
                                   const char16_t* ANumero, const char16_t* AGenre);

}  // namespace orv
