// Room-booking requests: a teacher or a user asks for rooms over some weeks, for an existing
// course or for one made with the request. A request waits until one of its recipients
// accepts or refuses it, or its requester cancels it; while it waits, its course is
// protected for the recipients only, and the rooms they grant are put into the course and
// linked to the request. Every change of a course goes through the course service.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesCours.h"
#include "services/frame/ServiceOV.h"

namespace orv {

// Forward declarations are enough here: the class holds these types by pointer or uses them to tag
// TNumero and TTableauNumeros. Code that reads through one of the pointers has to include the full
// type.
class TParametresTemps;
class TRequetesCours;
class TRequetesDemandeReservation;
class TXiCopieGroupeUtilisateur;
class TXiCopieUtilisateur;
class TXiCours;
class TXiMatiere;
class TXiRelationCours;
class TXiRessource;
class TXiSite;
class TXiSousFamille;
class TXiTypologieCours;

// The public methods take typed numbers, which keep a room from being passed as a site, while the
// private ones take raw uint32_t, where the compiler catches no swapped argument. When calling a
// private method, check the order of its numbers by hand.
class TServiceDemandeReservation : public TServiceOV, public virtual IServiceDemandeReservation {
    ORV_INTERFACES(TServiceOV, IServiceDemandeReservation)
public:
    // The base must hold the booking tables, the courses and the resources.
    TServiceDemandeReservation(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                               TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // Subject, colour, duration, typology and place are all asked for because no course exists yet
    // to supply them. Nothing is returned, so the caller learns the two new numbers, course and
    // request, through the last two references.
    void CreerSansCourExistant(TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur,
                               int32_t ADureeDemande, TypeDomaine ADomaineDemande,
                               TNumero<TXiMatiere> ANumeroMatiere, TNumero<TXiSite> ANumeroSite,
                               TNumero<TXiCalendrier> ANumeroCalendrier, TColor ACouleurMatiere,
                               TypeGenreCalendrier APeriodeCalendrier,
                               TNumero<TXiTypologieCours> ANumeroTypologie, int32_t AEffectif, int32_t APlace,
                               TypeEtatLorsDemande AEtatLorsDemande,
                               const TTableauNumeros<TXiRessource>& ATableauRessource,
                               const TTableauNumeros<TXiRessource>& ATableauRessourceProbleme,
                               const TTableauNumeros<TXiSousFamille>& ATableauSousFamille,
                               const QString& ACommentaireDemandeur, TNumero<TXiCours>& ANumeroCoursCree,
                               TNumero<TXiDemandeReservation>& ANumeroCree) override;
    // The course number stands in for the subject, colour, duration, typology and place of the
    // other creation, and no course number comes back. AEffectif is unsigned here but signed
    // there, so a value carried from one to the other is converted.
    void CreerAvecCoursExistant(TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur,
                                TNumero<TXiCours> ANumeroCours, TypeDomaine ADomaineDemande,
                                TNumero<TXiSite> ANumeroSite, TNumero<TXiCalendrier> ANumeroCalendrier,
                                TypeGenreCalendrier APeriodeCalendrier, uint32_t AEffectif,
                                TypeEtatLorsDemande AEtatLorsDemande,
                                const TTableauNumeros<TXiRessource>& ATableauSalle,
                                const TTableauNumeros<TXiSousFamille>& ATableauSousFamille,
                                const QString& ACommentaireDemandeur,
                                TNumero<TXiDemandeReservation>& ANumeroCree) override;
    // No request number is passed, so nothing in this call says which request the history row
    // belongs to. The private CreerHistoriqueCoursDeDemande is the form that starts from a request
    // and a state.
    Ref<IResultat> CreerHistoriqueCours(int32_t ADureeDemande, TNumero<TXiMatiere> ANumeroMatiere,
                                        TNumero<TXiTypologieCours> ANumeroTypologie, int32_t APlace,
                                        TNumero<TXiDemandeReservationHistoriqueCours>& ANumeroCree) override;
    // Records one resource of a history row, so a course with three resources takes three calls.
    // The history row has to be created first, as its number is an input here.
    Ref<IResultat> CreerRelationReservationHistoriqueCoursRessource(
        TNumero<TXiDemandeReservationHistoriqueCours> ANumeroDemandeReservationHistoriqueCours,
        TNumero<TXiRessource> ANumeroRessource, TypeDomaine ADomaineRessource,
        TNumero<TXiRelationDemandeReservationHistoriqueCoursRessource>& ANumeroCree) override;
    // Users and groups come in two arrays because their copies live in two tables: number 7 in one
    // array and 7 in the other are different recipients.
    Ref<IResultat> AjouterDestinatairesTableau(
        const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation,
        const TTableauNumeros<TXiCopieUtilisateur>& ATableauCopieUtilisateur,
        const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauCopieGroupeUtilisateur,
        TypeOptionOperationTableau AOption) override;
    Ref<IResultat> SupprimerDestinatairesTableau(
        const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation,
        const TTableauNumeros<TXiCopieUtilisateur>& ATableauCopieUtilisateur,
        const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauCopieGroupeUtilisateur,
        TypeOptionOperationTableau AOption) override;
    // ANombreCoursProbleme is a count for the whole array, whereas the private ModifierEtatDemande
    // reports a single yes or no for its one request. AOnForce is a wish, which ForceAccordee
    // turns down for a caller who only consults.
    Ref<IResultat> ModifierEtatDemandeTableau(
        const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation,
        TypeEtatDemandeReservation AEtatDemande, TNumero<TXiRessource> ANumeroDemandeurProfesseur,
        bool AAvecSupprDuCoursPourAnnulation, int32_t& ANombreCoursProbleme, bool AOnForce,
        TypeOptionOperationTableau AOption) override;
    Ref<IResultat> CopierSallesDansCoursAssociePourTableau(
        const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation,
        TypeOptionOperationTableau AOption) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation,
                                    bool AOnforce, TypeOptionOperationTableau AOption) override;
    // Works from the number of the recipient row itself, so the caller needs neither the request
    // nor the kind of recipient, unlike the private SupprimerDestinataire, which is given both.
    void SupprimerDemandeReservationDestinataire(TNumero<TXiRelationDemandeReservationDestinataire>
                                                     ANumeroRelationDemandeReservationDestinataire) override;
    // The new text may quote the old one through the marker cChaineARemplacer. With a previous
    // motive "Room closed", a new text made of "See: " followed by the marker becomes "See: Room
    // closed".
    Ref<IResultat> ModifierMotifTransfertTableau(
        const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation,
        const QString& AMotifTransfert, TypeOptionOperationTableau AOption) override;
    // Takes one room, where the private AjouterSallesDansCoursAssocie takes an array with the same
    // domain and the same partial flag.
    Ref<IResultat> AjouterSalleDansCoursAssocie(TNumero<TXiDemandeReservation> ANumeroDemandeReservation,
                                                TNumero<TXiRessource> ANumeroSalle, TypeDomaine ADomaine,
                                                bool AAffectationPartielle) override;

    // The text that a new transfer motive may hold, replaced by the previous motive.
    static constexpr const char16_t* cChaineARemplacer = u"<<CHAINEAREMPLACER>>";

private:
    // Obtained on each call rather than kept in a field. FCours and FRelationsCours give direct
    // access to the same data, but changes have to pass through this service.
    TServiceLocal<IServiceCours> ServiceCours() const;
    uint32_t CopieConnectee() const;
    // A force asked by the caller, unless the caller only consults.
    bool ForceAccordee(bool AForce) const;
    // Refused (TResultatBaseAnnulationTraitementAvecErreur) unless the request waits and
    // the connected user may answer it.
    void ExigerDemandeTraitable(uint32_t ADemande);

    // Takes a single room, although the public creations receive arrays. The problem rooms are a
    // set, so a room listed twice counts once, while the sub-families stay an array.
    uint32_t CreerUneDemande(TypeDemandeurDemandeReservation AGenre, uint32_t ADemandeur,
                             TypeDomaine ADomaine, uint32_t ASite, uint32_t ACalendrier,
                             TypeGenreCalendrier APeriode, uint32_t AEffectif,
                             TypeEtatLorsDemande AEtatLorsDemande, uint32_t ASalle,
                             const TypeEnsembleCardinal& ASallesProbleme,
                             const TCardinalDynArray& ASousFamilles, const QString& ACommentaire);
    // The request number is an input and the course number is the return value, so the request row
    // has to exist before its course.
    uint32_t CreerCoursAssocie(uint32_t ADemande, int32_t APlace, int32_t ADuree, uint32_t ATypologie,
                               uint32_t AMatiere, TColor ACouleur, const TCardinalDynArray& ARessources);
    void AssocierCoursADemande(uint32_t ADemande, uint32_t ACours);
    // Not const, so a caller should not count on it as a mere lookup that leaves the data
    // untouched.
    uint32_t MatiereReservation(TColor ACouleur);
    // Hands back users and groups in two separate arrays, the same split that AjouterDestinataires
    // expects.
    void DestinatairesParDefautSalle(uint32_t ASalle, TCardinalDynArray& AUtilisateurs,
                                     TCardinalDynArray& AGroupes);
    // TypeAdministre carries the kind along with the number, since a number alone could point to a
    // user copy or to a group copy.
    void AjouterDestinataire(uint32_t ADemande, const TypeAdministre& AAdministre);
    void AjouterDestinataires(uint32_t ADemande, const TCardinalDynArray& AUtilisateurs,
                              const TCardinalDynArray& AGroupes, bool ASansControle);
    void SupprimerDestinataire(uint32_t ADemande, const TypeAdministre& AAdministre);
    // Refused (TResultatBaseAnnulationTraitementAvecErreur) when the request has one recipient.
    void ExigerAutreDestinataire(uint32_t ADemande) const;
    void SupprimerDestinataires(uint32_t ADemande, const TCardinalDynArray& AUtilisateurs,
                                const TCardinalDynArray& AGroupes);
    // The course is protected for the recipients of the waiting request, so adding or removing one
    // leaves that protection out of date until it is carried over to the course.
    void ReporterDestinatairesSurCours(uint32_t ADemande);
    void ModifierTransferePar(uint32_t ADemande, uint32_t ACopie);
    void ModifierEtatDemande(uint32_t ADemande, TypeEtatDemandeReservation AEtat, uint32_t AProfesseur,
                             bool ASupprimerCours, bool AForce, bool& AUnCoursEnProbleme);
    uint32_t CreerHistoriqueCoursDeDemande(uint32_t ADemande, TypeEtatDemandeReservation AEtat);
    uint32_t AjouterSallesDansCoursAssocie(uint32_t ADemande, const TCardinalDynArray& ASalles,
                                           TypeDomaine ADomaine, bool AAffectationPartielle);
    // Returns a domain rather than a yes or no, so the answer can be a part of the weeks asked
    // for.
    TypeDomaine DomaineLibrePourSalles(TypeDomaine ADomaine, uint32_t ADemande);
    // Lets a caller avoid linking the same course relation to a request twice.
    bool RelationCoursDejaLieeADemande(uint32_t ADemande, uint32_t ARelationCours);
    void SupprimerDemande(uint32_t ADemande, bool AForce);
    // Concerns the links between the request and the course relations of its granted rooms, held
    // in FRelationsCoursDemande.
    void SupprimerRelationsCoursDeDemande(uint32_t ADemande);
    void ModifierMotifTransfert(uint32_t ADemande, const QString& AMotif);

    TXiDemandeReservation* FDemandes;  // not owned, nor are the others
    TXiRelationDemandeReservationSalleInitiale* FSallesInitiales;
    TXiRelationDemandeReservationSousFamille* FSousFamillesDemande;
    TXiRelationDemandeReservationDestinataire* FDestinataires;
    // These links tell the rooms granted through a request from the other resources of the same
    // course.
    TXiRelationDemandeReservationRelationCours* FRelationsCoursDemande;
    TXiDemandeReservationHistoriqueCours* FHistoriques;
    // Each row depends on a row of FHistoriques, whose number it is created with.
    TXiRelationDemandeReservationHistoriqueCoursRessource* FRessourcesHistorique;
    TXiRessource* FRessources;
    TXiCours* FCours;
    TXiRelationCours* FRelationsCours;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiCopieGroupeUtilisateur* FCopiesGroupe;
    TXiSite* FSites;
    TXiSousFamille* FSousFamilles;
    TXiMatiere* FMatieres;
    TXiTypologieCours* FTypologies;
    TXiCalendrier* FCalendriers;
    TParametresTemps* FParametresTemps;
    TRequetesDemandeReservation* FRequetes;
    TRequetesCours* FRequetesCours;
};

}  // namespace orv
