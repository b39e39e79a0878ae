/*
 * Builds the search indexes of three tables (guardians, kinds of kinship, student-guardian links)
 * and answers lookups through them. The base class constructors create the indexes, and the
 * lookups of the derived classes rely on them. A lookup fills one field of a blank record and
 * hands it to the index on that field, which returns the numbers of the matching articles. The
 * link lookups return link numbers, except ResponsablesDEleve, which goes on to the guardians
 * behind the links.
 */
#include "model/planning/Responsable.h"

namespace orv {

TXiResponsable_Base::TXiResponsable_Base(TXiCivilite* ACivilites, TXiLieu* ALieux, TXiPays* APays,
                                         TXiProfession* AProfessions, TXiProvince* AProvinces,
                                         TXiSituation* ASituations)
    : FCivilites(ACivilites),
      FLieux(ALieux),
      FPays(APays),
      FProfessions(AProfessions),
      FProvinces(AProvinces),
      FSituations(ASituations) {
    // Unique on the four fields together: two guardians with the same names and first address line
    // can coexist if their civilities differ.
    FCleIdentite = CreerIndex(true, {"Nom", "Prenoms", "Adresse.Adresse1", "NumeroCivilite"});
    FCleVille = CreerIndex(false, {"Adresse.Ville"});
    FClePays = CreerIndex(false, {"Adresse.NumeroPays"});
    FCleIndicatifPortable = CreerIndex(false, {"TelephonePortable.Indicatif"});
    FCleCivilite = CreerIndex<TCleCivilite>(false);
    FCleProfession = CreerIndex<TCleProfession>(false);
    FCleProvince = CreerIndex(false, {"Adresse.NumeroProvince"});
    FCleSituation = CreerIndex<TCleSituation>(false);
}

std::vector<uint32_t> TXiResponsable::ResponsablesDeCivilite(uint32_t ACivilite) {
    TypeResponsable cle;
    cle.NumeroCivilite = ACivilite;
    return FCleCivilite->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiResponsable::ResponsablesDeVille(uint32_t ALieu) {
    TypeResponsable cle;
    // The probe fills the same sub-record field that the path "Adresse.Ville" names in the
    // constructor; the two must change together.
    cle.Adresse.Ville = ALieu;
    return FCleVille->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiResponsable::ResponsablesDuPays(uint32_t APays) {
    TypeResponsable cle;
    cle.Adresse.NumeroPays = APays;
    return FClePays->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiResponsable::ResponsablesDeProfession(uint32_t AProfession) {
    TypeResponsable cle;
    cle.NumeroProfession = AProfession;
    return FCleProfession->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiResponsable::ResponsablesDeProvince(uint32_t AProvince) {
    TypeResponsable cle;
    cle.Adresse.NumeroProvince = AProvince;
    return FCleProvince->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiResponsable::ResponsablesDeSituation(uint32_t ASituation) {
    TypeResponsable cle;
    cle.NumeroSituation = ASituation;
    return FCleSituation->ListeNumerosCle(cle);
}

TXiLienParente_Base::TXiLienParente_Base() {
    FCleLibelle = CreerIndex<TCleLibelle>(true);
}

TXiRelationEleveResponsable_Base::TXiRelationEleveResponsable_Base(TXiEleve* AEleves,
                                                                   TXiLienParente* ALiensParente,
                                                                   TXiResponsable* AResponsables)
    : FEleves(AEleves), FLiensParente(ALiensParente), FResponsables(AResponsables) {
    // Unique on the pair, so a student is linked to a given guardian at most once.
    FCleEleveResponsable = CreerIndex<TCleEleveResponsable>(true);
    FCleResponsableEleve = CreerIndex<TCleResponsableEleve>(false);
    // Also unique: if student 12 has a link of rank 1, no other link of student 12 can take rank
    // 1, while student 13 can have its own.
    FCleEleveNiveau = CreerIndex<TCleEleveNiveau>(true);
    FCleNiveau = CreerIndex<TCleNiveau>(false);
    FCleLienParente = CreerIndex<TCleLienParente>(false);
}

// The 1 limits the comparison to the first key field, NumeroEleve. Without it the blank Niveau
// would count too, and the search would look for rank 0.
std::vector<uint32_t> TXiRelationEleveResponsable::RelationsDEleve(uint32_t AEleve) {
    TypeRelationEleveResponsable cle;
    cle.NumeroEleve = AEleve;
    return FCleEleveNiveau->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiRelationEleveResponsable::RelationsDeResponsable(uint32_t AResponsable) {
    TypeRelationEleveResponsable cle;
    cle.NumeroResponsable = AResponsable;
    return FCleResponsableEleve->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiRelationEleveResponsable::RelationsDeLienParente(uint32_t ALienParente) {
    TypeRelationEleveResponsable cle;
    cle.NumeroLienParente = ALienParente;
    return FCleLienParente->ListeNumerosCle(cle);
}

// Goes through the student-guardian index rather than the rank index, which decides the order:
// links to guardian 40 at rank 1 and guardian 7 at rank 2 give 7, 40. The unique pair keeps a
// guardian from appearing twice.
std::vector<uint32_t> TXiRelationEleveResponsable::ResponsablesDEleve(uint32_t AEleve) {
    TypeRelationEleveResponsable cle;
    cle.NumeroEleve = AEleve;
    std::vector<uint32_t> r;
    for (uint32_t n : FCleEleveResponsable->ListeNumerosCle(cle, 1))
        r.push_back(GetPointeurArticleExistant(n)->NumeroResponsable);
    return r;
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiLienParente::~TXiLienParente() = default;
TXiRelationEleveResponsable::~TXiRelationEleveResponsable() = default;
TXiResponsable::~TXiResponsable() = default;

}  // namespace orv
