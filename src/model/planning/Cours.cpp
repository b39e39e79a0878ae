/*
 * Turns course enumerations into text, ranks and converts course states, and implements the course
 * table. A listing method sets the fields of one key in a blank TypeCours and hands it to the
 * matching index. The tests and readings fetch a record by number and answer false or empty when
 * it is absent. DebuterOperation, MarquerCoursModifie and TerminerOperation share the operation
 * context and are meant to be called in that order.
 */
#include "model/planning/Cours.h"

#include <exception>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Matiere.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/reference/Site.h"
#include "model/users/CopieUtilisateur.h"
#include "model/values/TexteMemoMisEnForme.h"

namespace orv {

namespace {

// The value's name as declared; unchanged text for a value out of range.
template <class E>
void NomValeurEnChaine(E AValeur, QString& ATexte) {
    // A null QString means the value has no name; ATexte then keeps what the caller put there,
    // which can serve as a fallback.
    if (QString nom = NomValeurEnumeration(AValeur); !nom.isNull()) ATexte = std::move(nom);
}

// Ranks of the states when merging: a failure prevails over everything, a course that
// cannot be placed over nothing.
constexpr uint8_t kRangEtat[] = {6, 2, 3, 4, 5, 1};
// Indexed by the state's ordinal, like the ranks above, so a state added to the enumeration needs
// an entry in both tables. TjsPose (2) gives 3 and Pose (3) gives 4; APoser and NonPlacable both
// give 5, so the number cannot be turned back into one state.
constexpr uint8_t kEtatAnterieur[] = {0, 1, 3, 4, 5, 5};

}  // namespace

void EtatCoursEnChaine(TypeEtatCours AEtat, QString& ATexte) {
    // This text differs from the declared name, so it has to be chosen before the general lookup.
    if (AEtat == TjsPose)
        ATexte = QStringLiteral("Toujours posé");
    else
        NomValeurEnChaine(AEtat, ATexte);
}

void GenreCompactabiliteEnChaine(TypeGenreCompactabilite AGenre, QString& ATexte) {
    NomValeurEnChaine(AGenre, ATexte);
}

void EnsembleCompactabiliteEnChaine(TypeEnsembleCompactabilite AEnsemble, QString& ATexte) {
    ATexte = NomsEnsembleEnumeration(AEnsemble);
}

void GenreFractionnementEnChaine(TypeGenreFractionnement AGenre, QString& ATexte) {
    NomValeurEnChaine(AGenre, ATexte);
}

void GenreModifiantEnChaine(TypeGenreModifiant AGenre, QString& ATexte) {
    // Cleared first because NomValeurEnChaine keeps the old text for an unknown value, and here
    // such a value must give an empty one.
    ATexte.clear();
    NomValeurEnChaine(AGenre, ATexte);
}

void ParenteCoursEnChaine(TypeParenteCours AParente, QString& ATexte) {
    NomValeurEnChaine(AParente, ATexte);
}

void ProtectionAccesEnChaine(TypeProtectionAcces AProtection, QString& ATexte) {
    NomValeurEnChaine(AProtection, ATexte);
}

void RaisonEchecEnChaine(TypeRaisonEchec ARaison, QString& ATexte) {
    NomValeurEnChaine(ARaison, ATexte);
}

void StatusExportationSemravelEnChaine(TypeStatusExportationSemravel AStatus, QString& ATexte) {
    NomValeurEnChaine(AStatus, ATexte);
}

TypeEtatCours EtatCoursDominant(TypeEtatCours A, TypeEtatCours B) {
    // A value outside the table gets rank 0, below NonPlacable's 1, so it loses to each known
    // state and the array is not read past its end.
    const auto rang = [](TypeEtatCours e) { return size_t(e) < std::size(kRangEtat) ? kRangEtat[e] : 0; };
    // Pose (4) against APoser (5) gives APoser in either order. The known ranks are all different,
    // so a tie between two distinct values arises only when both are out of range.
    return rang(A) > rang(B) ? A : B;
}

uint8_t EtatCoursFormatAnterieur(TypeEtatCours AEtat) {
    return size_t(AEtat) < std::size(kEtatAnterieur) ? kEtatAnterieur[AEtat] : uint8_t(AEtat);
}

// --- the table ---

TXiCours_Base::TXiCours_Base(TParametresTemps* AParametresTemps, TXiCopieUtilisateur* ACopiesUtilisateur,
                             TXiMatiere* AMatieres, TXiMemoCours* AMemos, TXiPonderation* APonderations,
                             TXiRegroupementCours* ARegroupements, TXiRessource* ARessources, TXiSite* ASites,
                             TXiTypologieCours* ATypologies)
    : FParametresTemps(AParametresTemps),
      FCopiesUtilisateur(ACopiesUtilisateur),
      FMatieres(AMatieres),
      FMemos(AMemos),
      FPonderations(APonderations),
      FRegroupements(ARegroupements),
      FRessources(ARessources),
      FSites(ASites),
      FTypologies(ATypologies) {
    // Descending on DansDomaine, so courses in the domain come first, then by Etat and
    // ParenteCours. The false given to each CreerIndex makes the key non-unique, since many
    // courses may share a subject, a place or a site.
    FCleDomaineEtatParente = CreerIndex<TCleDomaineEtatParente>(false);
    FCleMatiere = CreerIndex<TCleMatiere>(false);
    FClePlace = CreerIndex<TClePlace>(false);
    FCleDernierModifiant = CreerIndex<TCleDernierModifiant>(false);
    FCleParente = CreerIndex<TCleParente>(false);
    FCleProprietaire = CreerIndex<TCleProprietaire>(false);
    FCleMemo = CreerIndex<TCleMemo>(false);
    FCleCreateur = CreerIndex<TCleCreateur>(false);
    FCleModifiant = CreerIndex<TCleModifiant>(false);
    FCleCoursCopie = CreerIndex<TCleCoursCopie>(false);
    FClePonderation = CreerIndex<TClePonderation>(false);
    FClePonderationT2 = CreerIndex<TClePonderationT2>(false);
    FCleRegroupement = CreerIndex<TCleRegroupement>(false);
    FCleRessourceEchec = CreerIndex<TCleRessourceEchec>(false);
    FCleSite = CreerIndex<TCleSite>(false);
    FCleTypologie = CreerIndex<TCleTypologie>(false);
}

void TXiCours_Base::DeclarerReferences() {
    TXiClientServeur<TypeCours>::DeclarerReferences();
    DeclarerReferencesParChamp(u"NumeroCoursCopie", this, true);
    // Createur holds the number of a user copy or of a resource depending on GenreCreateur, so the
    // two fields are declared as a pair; the last modifier below works the same way.
    DeclarerReferencesParGenre<TypeGenreModifiant>(false, true, u"GenreCreateur", u"Createur");
    DeclarerReferencesParGenre<TypeGenreModifiant>(false, true, u"GenreDernierModifiant",
                                                   u"DernierModifiant");
}

void TXiCours_Base::ListerCoursCrees(uint32_t ACreateur, TypeGenreModifiant AGenre,
                                     std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.GenreCreateur = AGenre;
    cle.Createur = ACreateur;
    // Both key fields are compared, hence the 2: user copy 5 and resource 5 are different authors.
    FCleCreateur->ListeNumerosCle(&cle, 2, AListe);
}

void TXiCours_Base::ListerCoursModifies(uint32_t AModifiant, TypeGenreModifiant AGenre,
                                        std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.GenreDernierModifiant = AGenre;
    cle.DernierModifiant = AModifiant;
    // FCleDernierModifiant would not do here: it is keyed on the number alone and mixes the two
    // genres.
    FCleModifiant->ListeNumerosCle(&cle, 2, AListe);
}

void TXiCours_Base::ListerCoursDuProprietaire(uint32_t AProprietaire, std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.Proprietaire = AProprietaire;
    // The 1 limits the comparison to Proprietaire, the first of the key's two fields; with 2, the
    // AccesLibre that a blank record holds would filter the result.
    FCleProprietaire->ListeNumerosCle(&cle, 1, AListe);
}

void TXiCours_Base::ListerCopiesDuCours(uint32_t ACours, std::vector<uint32_t>& AListe) {
    TypeCours cle;
    // 0 marks a course that copies none, so passing 0 asks for those courses and not for copies.
    cle.NumeroCoursCopie = ACours;
    FCleCoursCopie->ListeNumerosCle(&cle, 1, AListe);
}

void TXiCours_Base::ListerCoursDeMatiere(uint32_t AMatiere, std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.NumeroMatiere = AMatiere;
    FCleMatiere->ListeNumerosCle(&cle, 1, AListe);
}

void TXiCours_Base::ListerCoursDuMemo(uint32_t AMemo, std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.NumeroMemo = AMemo;
    FCleMemo->ListeNumerosCle(&cle, 1, AListe);
}

void TXiCours_Base::ListerCoursDePonderation(uint32_t APonderation, std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.NumeroPonderation = APonderation;
    FClePonderation->ListeNumerosCle(&cle, 1, AListe);
}

void TXiCours_Base::ListerCoursDePonderationT2(uint32_t APonderation, std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.NumeroPonderationT2 = APonderation;
    FClePonderationT2->ListeNumerosCle(&cle, 1, AListe);
}

void TXiCours_Base::ListerCoursDuRegroupement(uint32_t ARegroupement, std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.NumeroRegroupement = ARegroupement;
    FCleRegroupement->ListeNumerosCle(&cle, 1, AListe);
}

void TXiCours_Base::ListerCoursDuSite(uint32_t ASite, std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.NumeroSite = ASite;
    FCleSite->ListeNumerosCle(&cle, 1, AListe);
}

void TXiCours_Base::ListerCoursDeTypologie(uint32_t ATypologie, std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.NumeroTypologie = ATypologie;
    FCleTypologie->ListeNumerosCle(&cle, 1, AListe);
}

void TXiCours::RemplirValeursParDefaut(TypeCours& ACours) {
    // Runs first so that the assignments below prevail over what the base sets.
    TXiCours_Base::RemplirValeursParDefaut(ACours);
    // TypeCours itself starts as CoursPere and EnEchec, so a new course has to be given its kind
    // and state here.
    ACours.ParenteCours = TypeParenteCours::CoursSimple;
    ACours.Etat = APoser;
    ACours.Place = FParametresTemps->PlaceIndefinie();
    ACours.Fractionnement = TypeGenreFractionnement::NonFractionnable;
    ACours.NumeroMatiere = 1;
    ACours.NumeroPonderation = FPonderations->PonderationParDefaut();
    // Reads the field set just above, so it must stay after it; a new course starts with the same
    // weighting twice.
    ACours.NumeroPonderationT2 = ACours.NumeroPonderation;
    ACours.NumeroTypologie = FTypologies->TypologieParDefaut();
    ACours.Protection = TypeProtectionAcces::AccesLibre;
    ACours.NumeroSite = FSites->GetSiteParDefaut(cGenreDemandeSiteCours);
    ACours.Persistance = TypePersistance::epBase;
    ACours.NumeroCoursCopie = 0;
}

bool TXiCours::EstCoursVerrouille(uint32_t n) const {
    // The Nul mode makes an absent number come back as a null pointer, which the return turns into
    // false; the other readings rely on it too.
    const TypeCours* c = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return c && EtatCoursVerrouille(c->Etat);
}

bool TXiCours::EstCoursPlace(uint32_t n) const {
    const TypeCours* c = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return c && EtatCoursPlace(c->Etat);
}

bool TXiCours::EstCoursPere(uint32_t n) const {
    const TypeCours* c = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return c && c->ParenteCours == TypeParenteCours::CoursPere;
}

bool TXiCours::EstCoursFils(uint32_t n) const {
    const TypeCours* c = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return c && c->ParenteCours == TypeParenteCours::CoursFils;
}

bool TXiCours::EstCoursSuperposable(uint32_t n) const {
    const TypeCours* c = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return c && c->Fractionnement == TypeGenreFractionnement::Superposable;
}

void TXiCours::ListerCoursPeres(std::vector<uint32_t>& AListe) {
    TypeCours cle;
    cle.ParenteCours = TypeParenteCours::CoursPere;
    FCleParente->ListeNumerosCle(&cle, 1, AListe);
}

int32_t TXiCours::NombreCoursDeParente(TypeParenteCours AParente) {
    TypeCours cle;
    cle.ParenteCours = AParente;
    return FCleParente->NombreCle(cle, 1);
}

TypeDomaine TXiCours::GetDomaine(uint32_t n) const {
    const TypeCours* c = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!c) return {};
    // A course in EnEchec, APoser or NonPlacable answers with the weeks wanted, one in Impose,
    // TjsPose or Pose with the weeks it takes place.
    return EtatCoursPlace(c->Etat) ? c->DomaineCours : c->DomainePotentiel;
}

QString TXiCours::LireTexteMemoCours(uint32_t n) const {
    const TypeCours* c = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!c) return {};
    const TypeMemoCours* m = FMemos->GetPointeurArticle(c->NumeroMemo, TModeArticleAbsent::Nul);
    return m ? m->Texte : QString();
}

QString TXiCours::LireMemoCours(uint32_t n, int AMode, const QString& ASeparateur, int ALigne) const {
    const TypeCours* c = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    QString texte;
    bool coupe = false;
    if (c) FMemos->LireMemoFormate(c->NumeroMemo, AMode, ASeparateur, ALigne, texte, coupe);
    return texte;
}

int32_t TXiCours::NombreLignesMemoCours(uint32_t n) const {
    // Counts the lines of the stored text, not of the shaped text that LireMemoCours returns.
    return int32_t(LignesDuMemo(LireTexteMemoCours(n)).size());
}

bool TXiCours::DebuterOperation(TypeOperationUtilisateur AOperation, TypeGenreModifiant AGenre,
                                uint32_t ANumero) {
    // With an outer TO_CoursPlacement in progress, an inner TO_CoursMemo gets false here, and its
    // TerminerOperation(false) leaves the outer one running until the outer caller passes true.
    if (AvecOperation()) return false;
    // AOperation must differ from TO_OperationNulle, which AvecOperation reads as no operation:
    // the call would answer true yet leave none in progress.
    FOperation = AOperation;
    FGenreAuteur = AGenre;
    FNumeroAuteur = ANumero;
    return true;
}

void TXiCours::TerminerOperation(bool ADebutee) {
    // Callers pass the answer of their own DebuterOperation; a constant true would end an outer
    // operation early.
    if (!ADebutee) return;
    FOperation = TypeOperationUtilisateur::TO_OperationNulle;
    FNumeroAuteur = 0;
}

void TXiCours::MarquerCoursModifie(uint32_t n) noexcept {
    if (!AvecOperation()) return;
    const TypeCours* c = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!c) return;
    try {
        // The write gets a separate copy, so its argument does not point into the record being
        // written.
        const TypeCours copie = *c;
        ModifierArticle(n, copie);
    } catch (const std::bad_alloc&) {
        // Out of memory where nothing may throw: the program ends, as the rethrow would make it.
        std::terminate();
    } catch (...) {
        // The stamp is a courtesy to the course's writer: a refusal changes nothing.
    }
}

}  // namespace orv
