/*
 * Keeps the families and sub-families and guards those of the apprenticeship centre. Searches use
 * the name, owner and family indexes, while a search by genre has to test every family, in number
 * or in name order. The protection rests on two pieces of state, the centre's family number in
 * TXiFamille and the set of marked rows in TXiSousFamille, and applies only while the
 * configuration has the mode on. TXiSousFamille reads the first through its family table. Both are
 * cleared by Vider and follow the transaction states.
 */
#include "model/planning/Famille.h"

#include "foundation/runtime/EnsembleCardinal.h"

namespace orv {

namespace {

// What a transaction level of the families gives back at rollback.
struct TEtatFamilles : TEtatXiClientServeur {
    uint32_t NumeroFamilleCFA = 0;
};

// ... and of the sub-families.
struct TEtatSousFamilles : TEtatXiClientServeur {
    // A full copy of the set, so marks added after the save disappear when it is copied back.
    TypeEnsembleCardinal SousFamillesProtegees;
};

}  // namespace

void GenreFamillesEnTexte(TypeGenreFamilles AGenre, QString& ATexte) {
    ATexte = NomValeurEnumeration(AGenre);
}

void GenresFamillesEnTexte(const TypeGenresFamilles& AGenres, QString& ATexte) {
    // A set of GF_Matieres and GF_Classes gives "GF_Matieres, GF_Classes", whatever the order in
    // which they were added.
    ATexte = NomsEnsembleEnumeration(AGenres);
}

// --- families ---

TXiFamille_Base::TXiFamille_Base(TParametresConfiguration* AConfiguration,
                                 TXiCopieUtilisateur* ACopiesUtilisateur)
    : FConfiguration(AConfiguration), FCopiesUtilisateur(ACopiesUtilisateur) {
    FCleNom = CreerIndex<TCleNom>(true);
    FCleProprietaire = CreerIndex<TCleProprietaire>(false);
}

void TXiFamille::RemplirValeursParDefaut(TypeFamille& AFamille) {
    TXiFamille_Base::RemplirValeursParDefaut(AFamille);
    AFamille.EstPublie = true;
    // Without a table of user copies the owner keeps the value the base gave it.
    if (FCopiesUtilisateur) AFamille.Proprietaire = FCopiesUtilisateur->NumeroCopieUtilisateurConnecte();
}

bool TXiFamille::EstFamilleCFAProtegee(uint32_t n) const {
    // The test on 0 comes first because FNumeroFamilleCFA is also 0 when there is no centre's
    // family, and the two would match. A missing configuration counts as the mode being off.
    return n != 0 && n == FNumeroFamilleCFA && FConfiguration && FConfiguration->ActivationCFA();
}

std::vector<uint32_t> TXiFamille::FamillesDuProprietaire(uint32_t ACopie) {
    TypeFamille cle;
    // Owner 0 lists the families that belong to nobody.
    cle.Proprietaire = ACopie;
    return FCleProprietaire->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiFamille::FamillesDuGenre(TypeGenreFamilles AGenre) {
    std::vector<uint32_t> r;
    // Genres is a set and no index covers it, so each call goes through the whole table.
    for (uint32_t n : Numeros())
        if (GetPointeurArticleExistant(n)->Genres.Contient(AGenre)) r.push_back(n);
    return r;
}

int32_t TXiFamille::NombreFamillesDuGenre(TypeGenreFamilles AGenre) {
    // Builds the full list just to count it; a caller needing both should keep the list.
    return int32_t(FamillesDuGenre(AGenre).size());
}

std::vector<uint32_t> TXiFamille::FamillesDuGenreParNom(TypeGenreFamilles AGenre) {
    std::vector<uint32_t> r;
    TypeParcoursIndexType<TypeFamille> parcours;
    parcours.InitAuPremier(FCleNom);
    while (parcours.Suivant())
        if (parcours.Article().Genres.Contient(AGenre)) r.push_back(parcours.Numero);
    return r;
}

uint32_t TXiFamille::FamilleDuGenreParRang(int32_t ARang, TypeGenreFamilles AGenre) {
    // The counter below starts at 1, so such a rank could never match; leaving here saves a walk
    // through the whole index.
    if (ARang <= 0) return 0;
    int32_t rang = 0;
    TypeParcoursIndexType<TypeFamille> parcours;
    parcours.InitAuPremier(FCleNom);
    while (parcours.Suivant()) {
        const TypeFamille& famille = parcours.Article();
        if (!famille.Genres.Contient(AGenre)) continue;
        // Only families of the genre advance the rank. With A and C in the genre and B outside it,
        // rank 2 skips B and answers C. A family with an empty name still uses up its rank but
        // answers 0, so a 0 does not prove that the list has ended.
        if (++rang == ARang) return famille.Nom.isEmpty() ? 0 : parcours.Numero;
    }
    return 0;
}

void TXiFamille::Vider() {
    TXiFamille_Base::Vider();
    FNumeroFamilleCFA = 0;
}

std::unique_ptr<TEtatXi> TXiFamille::CreerEtat() const {
    // SauverEtat and CopierEtat cast to this type without a check, so the three must change
    // together.
    return std::make_unique<TEtatFamilles>();
}

void TXiFamille::SauverEtat(TEtatXi& ADestination) const {
    TXiFamille_Base::SauverEtat(ADestination);
    static_cast<TEtatFamilles&>(ADestination).NumeroFamilleCFA = FNumeroFamilleCFA;
}

void TXiFamille::CopierEtat(const TEtatXi& ASource) {
    TXiFamille_Base::CopierEtat(ASource);
    // Set directly, since SetNumeroFamilleCFA would announce a change during the restoration.
    FNumeroFamilleCFA = static_cast<const TEtatFamilles&>(ASource).NumeroFamilleCFA;
}

// --- sub-families ---

TXiSousFamille_Base::TXiSousFamille_Base(TParametresConfiguration* AConfiguration, TXiFamille* AFamilles)
    : FConfiguration(AConfiguration), FFamilles(AFamilles) {
    // The family leads the key, so two families may each have a sub-family of the same name; the
    // index on the name alone is therefore not unique.
    FCleFamilleNom = CreerIndex<TCleFamilleNom>(true);
    FCleNom = CreerIndex<TCleNom>(false);
}

bool TXiSousFamille::EstSupprimable(uint32_t n) {
    // Leaves before the row is read, so with the mode off even a number without a row answers
    // true.
    if (!FConfiguration || !FConfiguration->ActivationCFA()) return true;
    const TypeSousFamille* sousFamille = GetPointeurArticleExistant(n);
    const uint32_t familleCFA = FFamilles ? FFamilles->NumeroFamilleCFA() : 0;
    // Both conditions are needed: a sub-family added later to the centre's family is not marked
    // and can be deleted, and a mark has no effect outside that family.
    return !(sousFamille->NumeroFamille == familleCFA && FSousFamillesProtegees.Contains(n));
}

std::vector<uint32_t> TXiSousFamille::SousFamillesDeFamille(uint32_t AFamille) {
    TypeSousFamille cle;
    cle.NumeroFamille = AFamille;
    // Compares only the first key field, the family; the name, second in the key, then gives the
    // order.
    return FCleFamilleNom->ListeNumerosCle(cle, 1);
}

void TXiSousFamille::Vider() {
    TXiSousFamille_Base::Vider();
    // Marks are bare row numbers, so any left behind could protect unrelated rows added after the
    // emptying.
    FSousFamillesProtegees.Clear();
}

std::unique_ptr<TEtatXi> TXiSousFamille::CreerEtat() const {
    return std::make_unique<TEtatSousFamilles>();
}

void TXiSousFamille::SauverEtat(TEtatXi& ADestination) const {
    TXiSousFamille_Base::SauverEtat(ADestination);
    static_cast<TEtatSousFamilles&>(ADestination).SousFamillesProtegees = FSousFamillesProtegees;
}

void TXiSousFamille::CopierEtat(const TEtatXi& ASource) {
    TXiSousFamille_Base::CopierEtat(ASource);
    FSousFamillesProtegees = static_cast<const TEtatSousFamilles&>(ASource).SousFamillesProtegees;
}

}  // namespace orv
