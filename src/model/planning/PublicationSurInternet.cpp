/*
 * Reads publication settings kept as a tree in one table, where a row is found by its parent's
 * Ident, its name and its index, and parent 0 is the root. The Autoriser getters go down from a
 * space, through a tab or subcategory where there is one, to a named variable. Searches for a
 * variable give a row number, while searches for a category give an Ident, which is what the next
 * step down needs as parent. A missing category gives 0, and the callers stop there because 0
 * would otherwise send the search back to the root.
 */
#include "model/planning/PublicationSurInternet.h"

#include <algorithm>

#include "xi/XiType.h"

namespace orv {

namespace {

// Names of the categories on the path to a setting; they must match the Nom of the stored rows.
const QString cEspace = QStringLiteral("Espace");
const QString cOnglet = QStringLiteral("Onglet");
const QString cReservationDeSalle = QStringLiteral("ReservationDeSalle");

// A name matches as the key compares names; an empty name asked for matches any.
bool NomConvient(const QString& ANomCherche, const QString& ANom) {
    return ANomCherche.isEmpty() || ComparerValeurs(ANomCherche, ANom) == 0;
}

}  // namespace

TXiPublicationSurInternet_Base::TXiPublicationSurInternet_Base() {
    // Unique, so a parent, a name and an index lead to one row at most and ChercherPremier has no
    // choice to make.
    FCleChemin = CreerIndex<TCleChemin>(true);
}

void TXiPublicationSurInternet_Base::DeclarerReferences() {
    TXiClientServeur<TypePublicationSurInternet>::DeclarerReferences();
    // The parent is a row of this same table, referred to by its Ident and not by its row number.
    DeclarerReferencesParIdentParChamp(u"IdentPere", this, true);
}

uint32_t TXiPublicationSurInternet_Base::ChercherVariable(uint32_t AIdentPere, const QString& ANom,
                                                          uint32_t AIndice) {
    // An empty name with index 0 stands for the parent itself: asked under Ident 12, the result is
    // the number of row 12's record. The root has no row, hence 0.
    if (ANom.isEmpty() && AIndice == 0) return AIdentPere == 0 ? 0 : NumeroParIdent(AIdentPere);
    TypePublicationSurInternet cle;
    cle.IdentPere = AIdentPere;
    cle.Nom = ANom;
    cle.Indice = AIndice;
    return FCleChemin->ChercherPremier(cle);
}

uint32_t TXiPublicationSurInternet_Base::ChercherCategorie(uint32_t AIdentPere, const QString& ANom,
                                                           uint32_t AIndice) {
    const TypePublicationSurInternet* p =
        GetPointeurArticle(ChercherVariable(AIdentPere, ANom, AIndice), TModeArticleAbsent::Nul);
    // A row of another type counts as absent. The Ident is returned, not the row number, so that
    // it can serve as IdentPere in the next search.
    return p && p->TypeVariable == TypeHttpVariable::TypeHttpCategorie ? p->Ident : 0;
}

QString TXiPublicationSurInternet_Base::GetValeurTexte(TypeHttpVariable ATypeVariable, uint32_t AIdentPere,
                                                       const QString& ANom, uint32_t AIndice) {
    const TypePublicationSurInternet* p =
        GetPointeurArticle(ChercherVariable(AIdentPere, ANom, AIndice), TModeArticleAbsent::Nul);
    // The stored type must be the one asked for: a boolean read as a cardinal gives an empty text,
    // just as a missing row does.
    return p && p->TypeVariable == ATypeVariable ? p->Valeur : QString();
}

uint32_t TXiPublicationSurInternet_Base::GetValeurCardinal(uint32_t AIdentPere, const QString& ANom,
                                                           uint32_t AIndice) {
    // A missing row or one of another type reaches the conversion as an empty text, so the caller
    // cannot tell these cases apart. The other typed getters work the same way.
    return THttpChaine::StringToCardinal(
        GetValeurTexte(TypeHttpVariable::TypeHttpCardinal, AIdentPere, ANom, AIndice));
}

bool TXiPublicationSurInternet_Base::GetValeurBooleen(uint32_t AIdentPere, const QString& ANom,
                                                      uint32_t AIndice) {
    return THttpChaine::StringToBoolean(
        GetValeurTexte(TypeHttpVariable::TypeHttpBoolean, AIdentPere, ANom, AIndice));
}

TypeDomaine TXiPublicationSurInternet_Base::GetValeurDomaine(uint32_t AIdentPere, const QString& ANom,
                                                             uint32_t AIndice) {
    return THttpChaine::StringToTypeDomaine(
        GetValeurTexte(TypeHttpVariable::TypeHttpDomaine, AIdentPere, ANom, AIndice));
}

TypeEnsembleHttp TXiPublicationSurInternet_Base::GetValeurEnsemble(uint32_t AIdentPere, const QString& ANom,
                                                                   uint32_t AIndice) {
    return THttpChaine::StringToTypeEnsemble(
        GetValeurTexte(TypeHttpVariable::TypeHttpEnsemble, AIdentPere, ANom, AIndice), 80);
}

// Takes a row number, while children refer to their parent by Ident, so the parent row is read
// first. An unknown number gives an empty list.
std::vector<uint32_t> TXiPublicationSurInternet_Base::ListeFils(uint32_t ANumero) const {
    std::vector<uint32_t> r;
    const TypePublicationSurInternet* pere = GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
    if (!pere) return r;
    TypePublicationSurInternet cle;
    cle.IdentPere = pere->Ident;
    r = FCleChemin->ListeNumerosCle(cle, 1);
    // The index gives the children in key order; sorting puts them in ascending row number.
    std::sort(r.begin(), r.end());
    return r;
}

// Goes down two levels at most: the children, and with ARecursif the grandchildren, listed right
// after their own parent. The result stays in key order, unlike that of ListeFils.
void TXiPublicationSurInternet_Base::ListeVariables(uint32_t AIdentPere, const QString& ANom,
                                                    uint32_t AIndice, bool ARecursif,
                                                    std::vector<uint32_t>& AListe) {
    AListe.clear();
    TypePublicationSurInternet cle;
    cle.IdentPere = AIdentPere;
    for (uint32_t fils : FCleChemin->ListeNumerosCle(cle, 1)) {
        const TypePublicationSurInternet* f = GetPointeurArticleExistant(fils);
        // Index 0 asks for any index. A child that does not match is left out of the list, but its
        // own children are still looked at.
        if (NomConvient(ANom, f->Nom) && (AIndice == 0 || f->Indice == AIndice)) AListe.push_back(fils);
        if (!ARecursif) continue;
        TypePublicationSurInternet clePetitFils;
        // The link goes through the child's Ident; fils is its row number and would not do as a
        // parent.
        clePetitFils.IdentPere = f->Ident;
        for (uint32_t petitFils : FCleChemin->ListeNumerosCle(clePetitFils, 1))
            if (NomConvient(ANom, GetPointeurArticleExistant(petitFils)->Nom)) AListe.push_back(petitFils);
    }
}

uint32_t TXiPublicationSurInternet_Base::IdentEspace(TypeHttpEspace AEspace) {
    // The enumeration's value is the index in the stored key, so renumbering TypeHttpEspace would
    // make existing rows unreachable.
    return ChercherCategorie(0, cEspace, uint32_t(AEspace));
}

uint32_t TXiPublicationSurInternet_Base::IdentEspaceOuOnglet(TypeHttpEspace AEspace,
                                                             TypeHttpRessourceInternet AGenreRessource) {
    const uint32_t espace = IdentEspace(AEspace);
    // Just one space is divided into tabs; for the others the space itself holds the settings. A
    // missing space must return here, or the tab would be searched at the root.
    if (AEspace != TypeHttpEspace::HttpEspace_Tarquo || espace == 0) return espace;
    return ChercherCategorie(espace, cOnglet, uint32_t(OngletInternetDeRessource(AGenreRessource)));
}

bool TXiPublicationSurInternet_Base::BooleenSous(uint32_t AIdentPere, const QString& ANom) {
    // Without the test on 0, a missing category would have the variable read at the root. A
    // missing category thus means false.
    return AIdentPere != 0 && GetValeurBooleen(AIdentPere, ANom, 0);
}

bool TXiPublicationSurInternet_Base::BooleenSousReservation(uint32_t AIdentPere, const QString& ANom) {
    if (AIdentPere == 0) return false;
    // When the reservation category is missing, ChercherCategorie gives 0 and BooleenSous answers
    // false.
    return BooleenSous(ChercherCategorie(AIdentPere, cReservationDeSalle, 0), ANom);
}

uint32_t TXiPublicationSurInternet_Base::IdentEnseignants(TypeHttpEspace AEspace) {
    // The resource kind matters for HttpEspace_Tarquo, where it selects the tab; elsewhere it is
    // ignored.
    return IdentEspaceOuOnglet(AEspace, TypeHttpRessourceInternet::RessourceInternetEnseignants);
}

bool TXiPublicationSurInternet_Base::GetAutoriserCreationCours(TypeHttpEspace AEspace) {
    return BooleenSous(IdentEnseignants(AEspace), QStringLiteral("AutoriserCreationCours"));
}

bool TXiPublicationSurInternet_Base::GetAutoriserSuppressionCours(TypeHttpEspace AEspace) {
    return BooleenSous(IdentEnseignants(AEspace), QStringLiteral("AutoriserSuppressionCours"));
}

bool TXiPublicationSurInternet_Base::GetAutoriserModificationCours(TypeHttpEspace AEspace) {
    return BooleenSous(IdentEnseignants(AEspace), QStringLiteral("AutoriserModificationCours"));
}

bool TXiPublicationSurInternet_Base::GetAutoriserReservationSalle(TypeHttpEspace AEspace) {
    return BooleenSous(IdentEnseignants(AEspace), QStringLiteral("AutoriserReservationSalle"));
}

bool TXiPublicationSurInternet_Base::GetAutoriserSaisieInvalide(TypeHttpEspace AEspace) {
    return BooleenSousReservation(IdentEnseignants(AEspace), QStringLiteral("AutoriserSaisieInvalide"));
}

bool TXiPublicationSurInternet_Base::GetAutoriserJourFerieInvalide(TypeHttpEspace AEspace) {
    // Starts from the space itself and not from the teachers' tab, which makes a difference in
    // HttpEspace_Tarquo.
    return BooleenSousReservation(IdentEspace(AEspace), QStringLiteral("AutoriserJourFerieInvalide"));
}

uint32_t TXiPublicationSurInternet_Base::GetLongueurMotDePasse() {
    const uint32_t espace = IdentEspace(TypeHttpEspace::HttpEspace_Enseignants);
    // Read in the teachers' space whatever space the caller is dealing with; 0 when that space is
    // missing.
    return espace == 0 ? 0 : GetValeurCardinal(espace, QStringLiteral("LongueurMotDePasse"), 0);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiPublicationSurInternet::~TXiPublicationSurInternet() = default;

}  // namespace orv
