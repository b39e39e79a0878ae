/*
 * Sets up the indexes of the subject table and of the table of incompatible pairs, and answers
 * searches through them. A search fills a blank record with the leading fields of a key and says
 * how many of them count; the fields left out then give the order of the results. The pair table
 * also reads the subject table, because a subject's daily maximum decides whether it excludes
 * itself.
 */
#include "model/planning/Matiere.h"

#include <algorithm>

namespace orv {

TXiMatiere_Base::TXiMatiere_Base(TXiCopieUtilisateur* ACopiesUtilisateur)
    : FCopiesUtilisateur(ACopiesUtilisateur) {
    // Passing true makes the index unique: two subjects may share a label or a code, but not both.
    // The other indexes accept duplicates.
    FCleLibelleCode = CreerIndex<TCleLibelleCode>(true);
    FCleCodeLibelle = CreerIndex<TCleCodeLibelle>(false);
    FCleNomCompletLibelleCode = CreerIndex<TCleNomCompletLibelleCode>(false);
    FCleIdentifiant = CreerIndex<TCleIdentifiant>(false);
    FCleProprietaireLibelleCode = CreerIndex<TCleProprietaireLibelleCode>(false);
    FCleCouleurLibelleCode = CreerIndex<TCleCouleurLibelleCode>(false);
}

void TXiMatiere::RemplirValeursParDefaut(TypeMatiere& AMatiere) {
    // The base fills the record first, so that the values set below are the ones that remain.
    TXiMatiere_Base::RemplirValeursParDefaut(AMatiere);
    AMatiere.EstPublie = true;
    if (FCopiesUtilisateur) AMatiere.Proprietaire = FCopiesUtilisateur->NumeroCopieUtilisateurConnecte();
    AMatiere.CouleurMatiere = cCouleurMatiereParDefaut;
}

uint32_t TXiMatiere::ChercherCodeLibelle(const QString& ACode, const QString& ALibelle) {
    TypeMatiere cle;
    cle.CodeMatiere = ACode;
    cle.Libelle = ALibelle;
    return FCleCodeLibelle->ChercherPremier(&cle, 2);
}

std::vector<uint32_t> TXiMatiere::MatieresDuProprietaire(uint32_t ACopie) {
    TypeMatiere cle;
    cle.Proprietaire = ACopie;
    return FCleProprietaireLibelleCode->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiMatiere::MatieresDIdentifiant(const QString& AIdentifiant) {
    TypeMatiere cle;
    cle.Identifiant = AIdentifiant;
    std::vector<uint32_t> r;
    // The key compares as the index does; only the exact text counts here.
    for (const uint32_t n : FCleIdentifiant->ListeNumerosCle(cle, 1))
        if (GetPointeurArticleExistant(n)->Identifiant == AIdentifiant) r.push_back(n);
    // Callers are promised ascending numbers, which the sort ensures whatever order the index
    // gives among equal keys.
    std::sort(r.begin(), r.end());
    return r;
}

TXiRelationMatieres_Base::TXiRelationMatieres_Base(TXiMatiere* AMatieres) : FMatieres(AMatieres) {
    // The order within the pair counts: (3, 7) and (7, 3) are two different keys, so both
    // directions can be stored, but (3, 7) only once.
    FCle12 = CreerIndex<TCle12>(true);
    FCle21 = CreerIndex<TCle21>(false);
}

std::vector<uint32_t> TXiRelationMatieres::RelationsParPremiereMatiere(uint32_t AMatiere) {
    TypeRelationMatieres cle;
    cle.NumeroMatiere1 = AMatiere;
    return FCle12->ListeNumerosCle(cle, 1);
}

uint32_t TXiRelationMatieres::RelationMatieres(uint32_t AMatiere1, uint32_t AMatiere2) {
    TypeRelationMatieres cle;
    cle.NumeroMatiere1 = AMatiere1;
    cle.NumeroMatiere2 = AMatiere2;
    return FCle12->ChercherPremier(&cle, 2);
}

// With rows (5, 3), (5, 5) and (5, 9), subject 5 gives 3, 5, 9 when its daily maximum is 0, and 3,
// 9 when that maximum is 4. The index orders the rows by second subject, so the result needs no
// sort.
std::vector<uint32_t> TXiRelationMatieres::MatieresIncompatibles(uint32_t AMatiere) {
    std::vector<uint32_t> r;
    const TypeMatiere* matiere = FMatieres->GetPointeurArticle(AMatiere, TModeArticleAbsent::Nul);
    if (!matiere) return r;
    TypeRelationMatieres cle;
    cle.NumeroMatiere1 = AMatiere;
    TypeParcoursIndexType<TypeRelationMatieres> parcours;
    parcours.InitSurCle(FCle12, &cle, 1);
    while (parcours.Suivant()) {
        const TypeRelationMatieres& relation = parcours.Article();
        // Rows with the same first subject are adjacent in this index, so the first row of another
        // subject ends the walk.
        if (relation.NumeroMatiere1 != AMatiere) break;
        // With a daily maximum the subject may meet itself up to that maximum.
        if (relation.NumeroMatiere2 != AMatiere || matiere->MaxHeuresJour == 0)
            r.push_back(relation.NumeroMatiere2);
    }
    return r;
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiRelationMatieres::~TXiRelationMatieres() = default;

}  // namespace orv
