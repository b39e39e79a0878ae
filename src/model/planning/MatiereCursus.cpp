/*
 * Indexes and searches four linked tables: labels, subject entries, contributions and
 * personalisations. The record number found in one table is the key into the next, so going from a
 * curriculum to its ticks means calling GetMatieresDeElement, then GetApportsDeMatiereCursus for
 * each entry, then GetPersonnalisationsDeApport for each contribution. Searches for a single row
 * use a unique index and give 0 when nothing matches. The others return lists of record numbers,
 * which the caller still has to read.
 */
#include "model/planning/MatiereCursus.h"

namespace orv {

void GenreApportEnChaine(TypeGenreApport AGenre, QString& ATexte) {
    // A null name means the value is outside the enumeration; the test then keeps the text the
    // caller passed in.
    if (QString nom = NomValeurEnumeration(AGenre); !nom.isNull()) ATexte = std::move(nom);
}

void NatureApportEnChaine(TypeNatureApport ANature, QString& ATexte) {
    // The registered names of this enumeration begin with NA_, which these texts lack, so the
    // names cannot be reused as GenreApportEnChaine does.
    switch (ANature) {
        case TypeNatureApport::NA_Obligatoire:
            ATexte = QStringLiteral("Obligatoire");
            break;
        case TypeNatureApport::NA_AuChoix:
            ATexte = QStringLiteral("AuChoix");
            break;
    }
}

// --- labels ---

TXiLibelleMatiereCursus::TXiLibelleMatiereCursus() {
    // Two labels may have the same text, for instance with different credits, so a search by text
    // returns a list and not one number.
    FCleLibelle = CreerIndex<TCleLibelle>(false);
}

std::vector<uint32_t> TXiLibelleMatiereCursus::GetNumerosDeLibelle(const QString& ALibelle) {
    TypeLibelleMatiereCursus cle;
    cle.Libelle = ALibelle;
    return FCleLibelle->ListeNumerosCle(cle);
}

// --- subject entries ---

TXiMatiereCursus_Base::TXiMatiereCursus_Base(TXiCursus* ACursus, TXiLibelleMatiereCursus* ALibelles,
                                             TXiMatiere* AMatieres, TXiModule* AModules)
    : FCursus(ACursus), FLibelles(ALibelles), FMatieres(AMatieres), FModules(AModules) {
    // The genre is part of the key because curriculum 4 and module 4 are different elements with
    // the same number. Being unique, the index allows a subject once in each element.
    FCleGenreElementMatiere = CreerIndex<TCleGenreElementMatiere>(true);
    FCleMatiere = CreerIndex<TCleMatiere>(false);
    FCleLibelle = CreerIndex<TCleLibelle>(false);
}

// NumeroElement points into one of two tables, and the GenreApport of the same record tells which.
// The base's own declarations are kept by calling it first.
void TXiMatiereCursus_Base::DeclarerReferences() {
    TXiClientServeur<TypeMatiereCursus>::DeclarerReferences();
    // Curriculum or module, through the base's genre map.
    DeclarerReferencesParGenre<TypeGenreApport>(false, false, u"GenreApport", u"NumeroElement");
}

uint32_t TXiMatiereCursus_Base::ChercherMatiereCursus(TypeGenreApport AGenre, uint32_t AElement,
                                                      uint32_t AMatiere) {
    TypeMatiereCursus cle;
    cle.GenreApport = AGenre;
    cle.NumeroElement = AElement;
    cle.NumeroMatiere = AMatiere;
    return FCleGenreElementMatiere->ChercherPremier(cle);
}

std::vector<uint32_t> TXiMatiereCursus_Base::GetMatieresDeElement(uint32_t AElement, TypeGenreApport AGenre) {
    TypeMatiereCursus cle;
    cle.GenreApport = AGenre;
    cle.NumeroElement = AElement;
    // Only genre and element are compared; the subject left at 0 in the key plays no part, and
    // orders the entries found.
    return FCleGenreElementMatiere->ListeNumerosCle(cle, 2);
}

std::vector<uint32_t> TXiMatiereCursus_Base::GetMatieresDeLibelle(uint32_t ALibelle) {
    TypeMatiereCursus cle;
    cle.NumeroLibelle = ALibelle;
    // An entry without a label holds 0 in this field, so asking for label 0 finds the entries that
    // have none.
    return FCleLibelle->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiMatiereCursus_Base::GetMatieresCursusDeMatiere(uint32_t AMatiere) {
    TypeMatiereCursus cle;
    cle.NumeroMatiere = AMatiere;
    return FCleMatiere->ListeNumerosCle(cle);
}

// Counts by the same key as GetMatieresCursusDeMatiere lists, for callers that need no numbers.
int32_t TXiMatiereCursus_Base::NombreMatieresCursusDeMatiere(uint32_t AMatiere) {
    TypeMatiereCursus cle;
    cle.NumeroMatiere = AMatiere;
    return FCleMatiere->NombreCle(cle);
}

// The list holds numbers of entries, not of subjects, so each one has to be read to learn its
// subject. An empty list gives false without reading anything.
bool TXiMatiereCursus_Base::ContientMatiere(const std::vector<uint32_t>& AMatieresCursus, uint32_t AMatiere) {
    TypeMatiereCursus entree;
    for (uint32_t n : AMatieresCursus) {
        LireArticle(n, entree);
        if (entree.NumeroMatiere == AMatiere) return true;
    }
    return false;
}

// --- contributions ---

TXiApportCursus_Base::TXiApportCursus_Base(TXiMatiereCursus* AMatieresCursus, TXiTypologieCours* ATypologies)
    : FMatieresCursus(AMatieresCursus), FTypologies(ATypologies) {
    // One entry has at most one quota per course type: entry 12 may have a row for type 1 and
    // another for type 2, but not two for type 1.
    FCleMatiereCursusType = CreerIndex<TCleMatiereCursusType>(true);
    FCleMatiereCursus = CreerIndex<TCleMatiereCursus>(false);
    FCleType = CreerIndex<TCleType>(false);
}

uint32_t TXiApportCursus_Base::ChercherApport(uint32_t AMatiereCursus, uint32_t AType) {
    TypeApportCursus cle;
    cle.NumeroMatiereCursus = AMatiereCursus;
    cle.NumeroType = AType;
    return FCleMatiereCursusType->ChercherPremier(cle);
}

std::vector<uint32_t> TXiApportCursus_Base::GetApportsDeMatiereCursus(uint32_t AMatiereCursus) {
    TypeApportCursus cle;
    cle.NumeroMatiereCursus = AMatiereCursus;
    // This index has the entry as its single field. The unique index would find the same rows
    // through its first field, but ordered by course type and not by number.
    return FCleMatiereCursus->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiApportCursus_Base::GetApportsDeTypologie(uint32_t AType) {
    TypeApportCursus cle;
    cle.NumeroType = AType;
    return FCleType->ListeNumerosCle(cle);
}

// --- personalisations ---

TXiPersonnalisationCursus_Base::TXiPersonnalisationCursus_Base(TXiApportCursus* AApports,
                                                               TXiRessourceCursus* ARessourcesCursus)
    : FApports(AApports), FRessourcesCursus(ARessourcesCursus) {
    // A tick is the existence of a row, so the unique pair keeps a contribution from being ticked
    // twice for one assignment.
    FCleRessourceCursusApport = CreerIndex<TCleRessourceCursusApport>(true);
    FCleApport = CreerIndex<TCleApport>(false);
}

std::vector<uint32_t> TXiPersonnalisationCursus_Base::GetPersonnalisationsDeApport(uint32_t AApport) {
    TypePersonnalisationCursus cle;
    cle.NoApportCursus = AApport;
    return FCleApport->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiPersonnalisationCursus_Base::GetPersonnalisationsDeRessourceCursus(
    uint32_t ARessourceCursus) {
    TypePersonnalisationCursus cle;
    cle.NoRessourceCursus = ARessourceCursus;
    // One field of the two counts here, so this returns every tick of the assignment, ordered by
    // contribution, without needing a separate index.
    return FCleRessourceCursusApport->ListeNumerosCle(cle, 1);
}

uint32_t TXiPersonnalisationCursus_Base::ChercherPersonnalisation(uint32_t ARessourceCursus,
                                                                  uint32_t AApport) {
    TypePersonnalisationCursus cle;
    cle.NoRessourceCursus = ARessourceCursus;
    cle.NoApportCursus = AApport;
    return FCleRessourceCursusApport->ChercherPremier(cle);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiApportCursus::~TXiApportCursus() = default;
TXiMatiereCursus::~TXiMatiereCursus() = default;
TXiPersonnalisationCursus::~TXiPersonnalisationCursus() = default;

}  // namespace orv
