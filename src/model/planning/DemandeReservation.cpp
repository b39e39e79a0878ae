/*
 * Builds the indexes of the booking request table and of the tables attached to it, and runs their
 * lookups. A lookup fills a default record with the wanted key fields and hands it to an index,
 * which gives a record number, 0 for none, or a list of numbers. The link tables answer with the
 * numbers of their own links, which the caller reads to reach the other side. Recipients and
 * course relations can also be had directly, gathered from those links. Requests and recipients
 * each declare a reference whose target table depends on a genre held in the record.
 */
#include "model/planning/DemandeReservation.h"

#include <algorithm>

#include "foundation/runtime/EnsembleCardinal.h"
#include "model/parameters/HorlogeParametres.h"

namespace orv {

namespace {

// Shared body of the four conversions below; the enumeration type picks the list of names given to
// ORV_ENUMERATION.
template <class E>
void NomValeurDemandeEnChaine(E AValeur, QString& ATexte) {
    // A null string marks a value without a name. ATexte is assigned only past this test, so a
    // caller can put a fallback text in it beforehand and keep it for an unknown value.
    if (QString nom = NomValeurEnumeration(AValeur); !nom.isNull()) ATexte = std::move(nom);
}

}  // namespace

void DemandeurDemandeReservationEnChaine(TypeDemandeurDemandeReservation AValeur, QString& ATexte) {
    NomValeurDemandeEnChaine(AValeur, ATexte);
}

void EtatDemandeReservationEnChaine(TypeEtatDemandeReservation AValeur, QString& ATexte) {
    NomValeurDemandeEnChaine(AValeur, ATexte);
}

void EtatLorsDemandeEnChaine(TypeEtatLorsDemande AValeur, QString& ATexte) {
    NomValeurDemandeEnChaine(AValeur, ATexte);
}

void EtatRessourceDemandeEnChaine(TypeEtatRessourceDemande AValeur, QString& ATexte) {
    NomValeurDemandeEnChaine(AValeur, ATexte);
}

// --- requests ---

TXiDemandeReservation_Base::TXiDemandeReservation_Base(TXiCalendrier* ACalendriers,
                                                       TXiCopieUtilisateur* ACopiesUtilisateur,
                                                       TXiCours* ACours,
                                                       TXiDemandeReservationHistoriqueCours* AHistoriques,
                                                       TXiRessource* ARessources, TXiSite* ASites)
    : FCalendriers(ACalendriers),
      FCopiesUtilisateur(ACopiesUtilisateur),
      FCours(ACours),
      FHistoriques(AHistoriques),
      FRessources(ARessources),
      FSites(ASites) {
    // None of the seven indexes is unique: one person may make several requests, and several may
    // concern the same course, site or calendar or have been handled by the same user copy.
    FCleDemandeur = CreerIndex<TCleDemandeur>(false);
    FCleCours = CreerIndex<TCleCours>(false);
    FCleHistorique = CreerIndex<TCleHistorique>(false);
    FCleCalendrier = CreerIndex<TCleCalendrier>(false);
    FCleTraiteePar = CreerIndex<TCleTraiteePar>(false);
    FCleTransfererPar = CreerIndex<TCleTransfererPar>(false);
    FCleSite = CreerIndex<TCleSite>(false);
}

void TXiDemandeReservation_Base::DeclarerReferences() {
    // The base call declares the references whose table is fixed; the one to the requester is
    // added after it because its table changes with GenreDemandeur. Leaving out the base call
    // would drop the others.
    TXiClientServeur<TypeDemandeReservation>::DeclarerReferences();
    // A teacher or a user copy, through the base's genre map.
    DeclarerReferencesParGenre<TypeDemandeurDemandeReservation>(false, false, u"GenreDemandeur",
                                                                u"NumeroDemandeur");
}

std::vector<uint32_t> TXiDemandeReservation_Base::GetDemandesDuDemandeur(
    uint32_t ADemandeur, TypeDemandeurDemandeReservation AGenre) {
    TypeDemandeReservation cle;
    // Teachers and user copies are numbered in separate tables, so the number alone is ambiguous:
    // 12 may be a teacher in one request and a user copy in another. Both key fields must be set.
    cle.GenreDemandeur = AGenre;
    cle.NumeroDemandeur = ADemandeur;
    return FCleDemandeur->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiDemandeReservation_Base::GetDemandesTraiteesPar(uint32_t ACopie) {
    TypeDemandeReservation cle;
    // The other fields of cle keep their defaults and play no part, since this index compares
    // TraiteePar alone.
    cle.TraiteePar = ACopie;
    return FCleTraiteePar->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiDemandeReservation_Base::GetDemandesTransfereesPar(uint32_t ACopie) {
    TypeDemandeReservation cle;
    cle.TransfererPar = ACopie;
    return FCleTransfererPar->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiDemandeReservation_Base::GetDemandesDuCours(uint32_t ACours) {
    TypeDemandeReservation cle;
    // NumeroCours goes back to 0 once a request is answered, so this finds the requests still tied
    // to the live course, not those already answered about it.
    cle.NumeroCours = ACours;
    return FCleCours->ListeNumerosCle(cle);
}

void TXiDemandeReservation::RemplirValeursParDefaut(TypeDemandeReservation& ADemande) {
    // The base fills the record first, and the three values below then replace whatever it put
    // there. The requester is not set here and is left to the caller.
    TXiDemandeReservation_Base::RemplirValeursParDefaut(ADemande);
    ADemande.EtatDemande = TypeEtatDemandeReservation::tdrDemandeAttente;
    // Taken from the model's clock rather than straight from the system, so that request dates
    // agree with the other dates the model produces from it.
    ADemande.DateDemande = MaintenantParametres();
    ADemande.PeriodeCalendrier = TypeGenreCalendrier::P1;
}

// --- course histories ---

TXiDemandeReservationHistoriqueCours_Base::TXiDemandeReservationHistoriqueCours_Base(
    TXiMatiere* AMatieres, TXiTypologieCours* ATypologies)
    : FMatieres(AMatieres), FTypologies(ATypologies) {
    FCleMatiere = CreerIndex<TCleMatiere>(false);
    FCleTypologie = CreerIndex<TCleTypologie>(false);
}

std::vector<uint32_t> TXiDemandeReservationHistoriqueCours_Base::GetHistoriquesDeTypologie(
    uint32_t ATypologie) {
    TypeDemandeReservationHistoriqueCours cle;
    cle.NumeroTypologie = ATypologie;
    return FCleTypologie->ListeNumerosCle(cle);
}

bool TXiDemandeReservationHistoriqueCours_Base::EstMatiereUtilisee(uint32_t AMatiere) {
    TypeDemandeReservationHistoriqueCours cle;
    cle.NumeroMatiere = AMatiere;
    // One match is enough for the answer, so the search stops at the first history with this
    // subject instead of building a list.
    return FCleMatiere->ChercherPremier(cle) != 0;
}

// --- resources of course histories ---

TXiRelationDemandeReservationHistoriqueCoursRessource_Base::
    TXiRelationDemandeReservationHistoriqueCoursRessource_Base(
        TXiDemandeReservationHistoriqueCours* AHistoriques, TXiRessource* ARessources)
    : FHistoriques(AHistoriques), FRessources(ARessources) {
    FCleHistorique = CreerIndex<TCleHistorique>(false);
    FCleRessource = CreerIndex<TCleRessource>(false);
}

std::vector<uint32_t> TXiRelationDemandeReservationHistoriqueCoursRessource_Base::GetRessourcesDeHistorique(
    uint32_t AHistorique) {
    TypeRelationDemandeReservationHistoriqueCoursRessource cle;
    cle.NumeroDemandeReservationHistoriqueCours = AHistorique;
    // The numbers are those of the link records, not of the resources: read NumeroRessource, and
    // DomaineRessource for the weeks, from each one.
    return FCleHistorique->ListeNumerosCle(cle);
}

// --- initial rooms ---

TXiRelationDemandeReservationSalleInitiale_Base::TXiRelationDemandeReservationSalleInitiale_Base(
    TXiDemandeReservation* ADemandes, TXiRessource* ARessources)
    : FDemandes(ADemandes), FRessources(ARessources) {
    FCleDemande = CreerIndex<TCleDemande>(false);
    FCleRessource = CreerIndex<TCleRessource>(false);
}

std::vector<uint32_t> TXiRelationDemandeReservationSalleInitiale_Base::GetSallesInitialesDeDemande(
    uint32_t ADemande) {
    TypeRelationDemandeReservationSalleInitiale cle;
    cle.NumeroDemandeReservation = ADemande;
    // Gives link numbers; the room and its state at the time are fields of each link.
    return FCleDemande->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationDemandeReservationSalleInitiale_Base::GetDemandesDeSalle(uint32_t ASalle) {
    TypeRelationDemandeReservationSalleInitiale cle;
    cle.NumeroRessource = ASalle;
    // Gives link numbers too, found from the room's side; NumeroDemandeReservation in each link
    // leads to the request.
    return FCleRessource->ListeNumerosCle(cle);
}

// --- sub-families ---

TXiRelationDemandeReservationSousFamille_Base::TXiRelationDemandeReservationSousFamille_Base(
    TXiDemandeReservation* ADemandes, TXiSousFamille* ASousFamilles)
    : FDemandes(ADemandes), FSousFamilles(ASousFamilles) {
    // Unique on the pair, so a request cannot hold the same sub-family twice, while a sub-family
    // may serve many requests.
    FCleDemandeSousFamille = CreerIndex<TCleDemandeSousFamille>(true);
    FCleSousFamille = CreerIndex<TCleSousFamille>(false);
}

std::vector<uint32_t> TXiRelationDemandeReservationSousFamille_Base::GetSousFamillesDeDemande(
    uint32_t ADemande) {
    TypeRelationDemandeReservationSousFamille cle;
    cle.NumeroDemandeReservation = ADemande;
    // Only the first key field, the request, is compared. The second then sets the order: if link
    // 5 holds sub-family 8 and link 6 holds sub-family 3, the result is 6, 5, not ascending link
    // numbers.
    return FCleDemandeSousFamille->ListeNumerosCle(cle, 1);
}

// --- recipients ---

TXiRelationDemandeReservationDestinataire_Base::TXiRelationDemandeReservationDestinataire_Base(
    TXiCopieGroupeUtilisateur* ACopiesGroupe, TXiCopieUtilisateur* ACopiesUtilisateur,
    TXiDemandeReservation* ADemandes)
    : FCopiesGroupe(ACopiesGroupe), FCopiesUtilisateur(ACopiesUtilisateur), FDemandes(ADemandes) {
    // Needed beside the unique index below, whose key starts with the recipient and so cannot be
    // searched by request alone.
    FCleDemande = CreerIndex<TCleDemande>(false);
    FCleDestinataireDemande = CreerIndex<TCleDestinataireDemande>(true);
    FCleDestinataire = CreerIndex<TCleDestinataire>(false);
    // The key is given as field paths because it reaches inside Destinataire. These strings must
    // follow the names of the fields, as must the two in DeclarerReferences.
    FCleGenreNumeroDestinataire = CreerIndex(false, {"Destinataire.Genre", "Destinataire.NumeroAdministre"});
}

void TXiRelationDemandeReservationDestinataire_Base::DeclarerReferences() {
    // As for requests, the fixed reference comes from the base call, and the one that depends on
    // the recipient's genre is added to it.
    TXiClientServeur<TypeRelationDemandeReservationDestinataire>::DeclarerReferences();
    // The copy table is the one the base's genre map gives for the recipient's genre.
    DeclarerReferencesParGenre<TypeGenreAdministre>(false, false, u"Destinataire.Genre",
                                                    u"Destinataire.NumeroAdministre");
}

uint32_t TXiRelationDemandeReservationDestinataire_Base::ChercherRelation(const TypeAdministre& ADestinataire,
                                                                          uint32_t ADemande) {
    TypeRelationDemandeReservationDestinataire cle;
    cle.Destinataire = ADestinataire;
    cle.NumeroDemandeReservation = ADemande;
    // The whole key of a unique index is given, so there is at most one match and the first is the
    // only one.
    return FCleDestinataireDemande->ChercherPremier(cle);
}

std::vector<uint32_t> TXiRelationDemandeReservationDestinataire_Base::GetRelationsDeAdministre(
    const TypeAdministre& ADestinataire) {
    TypeRelationDemandeReservationDestinataire cle;
    cle.Destinataire = ADestinataire;
    // Compares the recipient as a whole, unlike GetRelationsDuDestinataire, which goes through the
    // index on its genre and number only.
    return FCleDestinataire->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationDemandeReservationDestinataire_Base::GetRelationsDuDestinataire(
    uint32_t ADestinataire, TypeGenreAdministre AGenre) {
    TypeRelationDemandeReservationDestinataire cle;
    cle.Destinataire.Genre = AGenre;
    cle.Destinataire.NumeroAdministre = ADestinataire;
    return FCleGenreNumeroDestinataire->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationDemandeReservationDestinataire_Base::GetRelationsDeDemande(
    uint32_t ADemande, TypeEnsembleGenreAdministre AGenres) {
    // Gathering into a set of numbers, not straight into a vector, is what makes the result
    // ascending and free of repeats.
    TypeEnsembleCardinal relations;
    // With no genre accepted nothing could be kept, so the walk is skipped.
    if (AGenres.EstVide()) return {};
    TypeRelationDemandeReservationDestinataire cle;
    cle.NumeroDemandeReservation = ADemande;
    TypeParcoursIndexType<TypeRelationDemandeReservationDestinataire> parcours;
    // Starts the walk at this request's links. The 1 covers the single field of this key, and cle
    // stays in scope for the whole walk.
    parcours.InitSurCle(FCleDemande, &cle, 1);
    while (parcours.Suivant()) {
        const TypeRelationDemandeReservationDestinataire& r = parcours.Article();
        // Links are ordered by request here, so the first one of another request ends the group;
        // going on would add links of later requests.
        if (r.NumeroDemandeReservation != ADemande) break;
        // The genre is not part of this index and has to be tested on each link. With links 7
        // (user) and 9 (group), a set holding only the user genre keeps 7.
        if (AGenres.Contient(r.Destinataire.Genre)) relations.Add(parcours.Numero);
    }
    const auto items = relations.Items();
    return {items.begin(), items.end()};
}

std::vector<TypeAdministre> TXiRelationDemandeReservationDestinataire_Base::GetDestinatairesDeDemande(
    uint32_t ADemande, TypeEnsembleGenreAdministre AGenres) {
    std::vector<TypeAdministre> destinataires;
    // Keeps the order of the links and removes nothing; no recipient can repeat, because the
    // unique index allows one link per recipient and request.
    for (uint32_t n : GetRelationsDeDemande(ADemande, AGenres))
        destinataires.push_back(GetPointeurArticleExistant(n)->Destinataire);
    return destinataires;
}

// --- course relations ---

TXiRelationDemandeReservationRelationCours_Base::TXiRelationDemandeReservationRelationCours_Base(
    TXiDemandeReservation* ADemandes, TXiRelationCours* ARelationsCours)
    : FDemandes(ADemandes), FRelationsCours(ARelationsCours) {
    FCleDemande = CreerIndex<TCleDemande>(false);
    FCleRelationCours = CreerIndex<TCleRelationCours>(false);
}

std::vector<uint32_t> TXiRelationDemandeReservationRelationCours_Base::GetRelationsDeDemande(
    uint32_t ADemande) {
    TypeRelationDemandeReservationRelationCours cle;
    cle.NumeroDemandeReservation = ADemande;
    return FCleDemande->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationDemandeReservationRelationCours_Base::GetRelationsDeRelationCours(
    uint32_t ARelationCours) {
    TypeRelationDemandeReservationRelationCours cle;
    cle.NumeroRelationCours = ARelationCours;
    return FCleRelationCours->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationDemandeReservationRelationCours_Base::GetRelationsCoursDeDemande(
    uint32_t ADemande) {
    // Two links may name the same course relation, since neither index of this table is unique.
    // Links holding 40, 12 and 40 give 12, 40.
    TypeEnsembleCardinal relationsCours;
    for (uint32_t n : GetRelationsDeDemande(ADemande))
        relationsCours.Add(GetPointeurArticleExistant(n)->NumeroRelationCours);
    const auto items = relationsCours.Items();
    return {items.begin(), items.end()};
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiDemandeReservationHistoriqueCours::~TXiDemandeReservationHistoriqueCours() = default;
TXiRelationDemandeReservationDestinataire::~TXiRelationDemandeReservationDestinataire() = default;
TXiRelationDemandeReservationRelationCours::~TXiRelationDemandeReservationRelationCours() = default;
TXiRelationDemandeReservationSalleInitiale::~TXiRelationDemandeReservationSalleInitiale() = default;
TXiRelationDemandeReservationSousFamille::~TXiRelationDemandeReservationSousFamille() = default;
TXiRelationDemandeReservationHistoriqueCoursRessource::
    ~TXiRelationDemandeReservationHistoriqueCoursRessource() = default;

}  // namespace orv
