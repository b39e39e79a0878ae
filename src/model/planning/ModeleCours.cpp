/*
 * Keeps three linked tables: course templates, their classification in sub-families, and the users
 * or groups a reserved template is open to. Each constructor stores the tables it refers to and
 * creates the indexes that the searches rely on. A search fills the key fields of a blank record
 * and hands it to the index that orders by those fields. Single lookups give an article number,
 * with 0 for no match, while lists give the numbers of the matching records.
 */
#include "model/planning/ModeleCours.h"

namespace orv {

// --- templates ---

TXiModeleCours_Base::TXiModeleCours_Base(TXiCopieUtilisateur* ACopiesUtilisateur,
                                         TXiPonderation* APonderations, TXiSite* ASites,
                                         TXiTypologieCours* ATypologies)
    : FCopiesUtilisateur(ACopiesUtilisateur),
      FPonderations(APonderations),
      FSites(ASites),
      FTypologies(ATypologies) {
    // True makes the index unique, so two templates cannot share a name; the other keys may
    // repeat, since many templates can have the same owner, weighting, site or typology.
    FCleNom = CreerIndex<TCleNom>(true);
    FCleProprietaire = CreerIndex<TCleProprietaire>(false);
    FClePonderation = CreerIndex<TClePonderation>(false);
    FCleSite = CreerIndex<TCleSite>(false);
    FCleTypologie = CreerIndex<TCleTypologie>(false);
}

void TXiModeleCours::RemplirValeursParDefaut(TypeModeleCours& AModele) {
    // Runs first, so that the assignments below have the last word on the fields they set. Fields
    // not set here, such as the name or the course protection, stay as this call leaves them.
    TXiModeleCours_Base::RemplirValeursParDefaut(AModele);
    // Each related table may be null; its field then keeps the value left by the base call.
    if (FCopiesUtilisateur) AModele.ProprietaireModele = FCopiesUtilisateur->NumeroCopieUtilisateurConnecte();
    if (FTypologies) AModele.NumeroTypologie = FTypologies->TypologieParDefaut();
    if (FPonderations) AModele.NumeroPonderation = FPonderations->PonderationParDefaut();
    if (FSites) AModele.NumeroSite = FSites->GetSiteParDefaut(cGenreDemandeSiteModeleCours);
    AModele.Effectif = 0;
    AModele.Memo.clear();
    AModele.CoursMobile = false;
    AModele.Fractionnement = TypeGenreFractionnement::NonFractionnable;
    AModele.StatutExportationSemravel = TypeStatusExportationSemravel::SSM_ExporterNotation;
}

std::vector<uint32_t> TXiModeleCours::ModelesDuProprietaire(uint32_t ACopie) {
    TypeModeleCours cle;
    cle.ProprietaireModele = ACopie;
    return FCleProprietaire->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiModeleCours::ModelesDeTypologie(uint32_t ATypologie) {
    TypeModeleCours cle;
    cle.NumeroTypologie = ATypologie;
    return FCleTypologie->ListeNumerosCle(cle);
}

// --- sub-families of templates ---

TXiRelationModeleCoursFamille_Base::TXiRelationModeleCoursFamille_Base(TXiModeleCours* AModeles,
                                                                       TXiSousFamille* ASousFamilles)
    : FModeles(AModeles), FSousFamilles(ASousFamilles) {
    // Uniqueness on the pair keeps a template from being classified twice in the same sub-family.
    FCleModeleSousFamille = CreerIndex<TCleModeleSousFamille>(true);
    FCleSousFamille = CreerIndex<TCleSousFamille>(false);
}

uint32_t TXiRelationModeleCoursFamille::RelationDuModeleEtSousFamille(uint32_t AModele,
                                                                      uint32_t ASousFamille) {
    TypeRelationModeleCoursFamille cle;
    cle.NumeroModeleCours = AModele;
    cle.NumeroSousFamille = ASousFamille;
    return FCleModeleSousFamille->ChercherPremier(cle);
}

std::vector<uint32_t> TXiRelationModeleCoursFamille::RelationsDuModele(uint32_t AModele) {
    TypeRelationModeleCoursFamille cle;
    cle.NumeroModeleCours = AModele;
    // The 1 limits the comparison to the first key field, so the sub-family left at 0 plays no
    // part. With pairs (7, 3), (7, 5) and (8, 3), asking for template 7 gives the relations of the
    // first two, in that order.
    return FCleModeleSousFamille->ListeNumerosCle(cle, 1);
}

// --- reservations of templates ---

TXiProtectionModeleCours_Base::TXiProtectionModeleCours_Base(TXiCopieGroupeUtilisateur* ACopiesGroupe,
                                                             TXiCopieUtilisateur* ACopiesUtilisateur,
                                                             TXiModeleCours* AModeles)
    : FCopiesGroupe(ACopiesGroupe), FCopiesUtilisateur(ACopiesUtilisateur), FModeles(AModeles) {
    FCleModeleAdministre = CreerIndex<TCleModeleAdministre>(true);
    // Built from field paths inside Administre instead of a typed key, hence the plain
    // TIndexComparaison in its declaration.
    FCleGenreNumeroAdministre = CreerIndex(false, {"Administre.Genre", "Administre.NumeroAdministre"});
    FCleModele = CreerIndex<TCleModele>(false);
    FCleAdministre = CreerIndex<TCleAdministre>(false);
}

void TXiProtectionModeleCours_Base::DeclarerReferences() {
    TXiClientServeur<TypeProtectionModeleCours>::DeclarerReferences();
    // The copy table is the one the base's genre map gives for the administered genre.
    DeclarerReferencesParGenre<TypeGenreAdministre>(false, false, u"Administre.Genre",
                                                    u"Administre.NumeroAdministre");
}

std::vector<uint32_t> TXiProtectionModeleCours_Base::GetProtectionsDuModele(uint32_t AModele) {
    TypeProtectionModeleCours cle;
    cle.NumeroModeleCours = AModele;
    return FCleModele->ListeNumerosCle(cle);
}

// Genre and number both count in the match, so a user and a group with the same number remain
// distinct.
uint32_t TXiProtectionModeleCours::ProtectionDuModelePourAdministre(uint32_t AModele,
                                                                    const TypeAdministre& AAdministre) {
    TypeProtectionModeleCours cle;
    cle.NumeroModeleCours = AModele;
    cle.Administre = AAdministre;
    return FCleModeleAdministre->ChercherPremier(cle);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiProtectionModeleCours::~TXiProtectionModeleCours() = default;
TXiRelationModeleCoursFamille::~TXiRelationModeleCoursFamille() = default;

}  // namespace orv
