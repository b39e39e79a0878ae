/*
 * Answers two families of questions over one planning base: whether a room is closed to a given
 * user, and which resources, groups and personal details belong to a student. The room checks and
 * the walks over a student's resources work through the cursor of the shared TParcoursPlanning, so
 * code that moves it saves its position first and has it restored on leaving. A second cursor,
 * FRelationEleve, designates one membership record; the lookups move it and their wrappers put it
 * back. Lookups that find nothing answer 0 or an empty text, so callers need not test for
 * existence beforehand.
 */
#include "placement/ops/ProtectionEleves.h"

#include <algorithm>

#include "foundation/runtime/DateHeure.h"
#include "model/planning/Eleve.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/ops/AccesAdministre.h"

namespace orv {

// The three tables are looked up once here and kept as pointers for the life of the object, which
// therefore must not outlive the base behind AParcours.
TProtectionEleves::TProtectionEleves(TParcoursPlanning& AParcours)
    : FParcours(AParcours),
      FEleves(AParcours.Base().ObjetRequis<TXiEleve>()),
      FRelationsEleve(AParcours.Base().ObjetRequis<TXiRelationRessourceEleve>()),
      FProtections(AParcours.Base().ObjetRequis<TXiProtectionRessource>()) {}

// --- protection of rooms ---

bool TProtectionEleves::AccesAutorise(const TypeAdministre& AAdministre) {
    // The room is not a parameter: it is whatever resource the cursor stands on, so callers must
    // position FParcours first. A resource that does not exist, is not a room or has free access
    // is open to everybody, and no protection record is read for it.
    const uint32_t salle = FParcours.RessourceCourante();
    const TypeRessource* r = FParcours.TableRessources().GetPointeurArticle(salle, TModeArticleAbsent::Nul);
    if (!r || r->Genre != TypeGenreRessource::Salle || r->Protection == TypeProtectionAcces::AccesLibre)
        return true;
    // For a restricted room the decision is delegated, with the owner passed along. The lambda
    // lets the callee ask about whichever administré it chooses, and any nonzero record number
    // counts as a right on this room.
    return AccesAdministreAutorise(
        FParcours.Base(), AAdministre, r->Proprietaire,
        [&](const TypeAdministre& A) { return ProtectionDeRessourcePourAdministre(salle, A) != 0; });
}

// Asks for the copy of the connected user. Unlike RessourceEstProtegee, it makes no exception for
// simulation.
bool TProtectionEleves::RessourceCouranteEstProtegee() {
    const uint32_t copie =
        FParcours.Base().ObjetRequis<TXiCopieUtilisateur>()->NumeroCopieUtilisateurConnecte();
    return !AccesAutorise(TypeAdministre{TypeGenreAdministre::User, copie});
}

// In simulation nothing is reported as protected, and neither is an unknown resource. Both cases
// leave before the cursor is touched.
bool TProtectionEleves::RessourceEstProtegee(uint32_t ANumeroRessource) {
    if (FParcours.Base().EstEnSimulation() || !FParcours.TableRessources().ArticleExiste(ANumeroRessource))
        return false;
    // Must be constructed before the move below: its destructor brings the cursor back to the
    // caller's resource once the answer has been computed.
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    FParcours.PositionnerRessource(ANumeroRessource);
    return RessourceCouranteEstProtegee();
}

// Same test on the current resource for a user other than the connected one; the caller has to
// position the cursor itself.
bool TProtectionEleves::RessourceCouranteEstProtegeePour(uint32_t ACopieUtilisateur) {
    return !AccesAutorise(TypeAdministre{TypeGenreAdministre::User, ACopieUtilisateur});
}

// Scans the whole protection table, so the cost follows its size and not the number of records of
// the resource. Only the administrés of the requested kind are kept, as the numbers of their
// copies.
TypeEnsembleCardinal TProtectionEleves::AdministresDeRessource(uint32_t ANumeroRessource,
                                                               TypeGenreAdministre AGenreAdministre) {
    TypeEnsembleCardinal administres;
    for (uint32_t n = 1, fin = FProtections->NumeroMax(); n <= fin; ++n)
        if (const TypeProtectionRessource* p = FProtections->GetPointeurArticle(n, TModeArticleAbsent::Nul))
            if (p->NumeroRessource == ANumeroRessource && p->Administre.Genre == AGenreAdministre)
                administres.Add(p->Administre.NumeroAdministre);
    return administres;
}

uint32_t TProtectionEleves::ProtectionDeRessourcePourAdministre(uint32_t ANumeroRessource,
                                                                const TypeAdministre& AAdministre) {
    // The resource's records in the order of their administré; the first at or after
    // AAdministre answers when it names the same kind of copy under the same name.
    std::vector<uint32_t> protections;
    // Article numbers start at 1 and may have gaps, hence the tolerant access that skips the
    // missing ones.
    for (uint32_t n = 1, fin = FProtections->NumeroMax(); n <= fin; ++n)
        if (const TypeProtectionRessource* p = FProtections->GetPointeurArticle(n, TModeArticleAbsent::Nul))
            if (p->NumeroRessource == ANumeroRessource) protections.push_back(n);
    const auto administre = [this](uint32_t n) {
        return FProtections->GetPointeurArticleExistant(n)->Administre;
    };
    // The stable sort keeps records that compare equal in ascending article number, so among
    // duplicates the lowest number is the one returned.
    std::stable_sort(protections.begin(), protections.end(), [&](uint32_t a, uint32_t b) {
        return ComparerAdministre(administre(a), administre(b)) < 0;
    });
    const auto it = std::find_if(protections.begin(), protections.end(), [&](uint32_t n) {
        return ComparerAdministre(administre(n), AAdministre) >= 0;
    });
    if (it == protections.end()) return 0;
    const TypeAdministre trouve = administre(*it);
    if (trouve.Genre != AAdministre.Genre) return 0;
    // The same copy number settles the match at once. Otherwise two different copies may still
    // carry the same name, which the rest compares after reading both names from the table of
    // their kind.
    if (trouve.NumeroAdministre == AAdministre.NumeroAdministre) return *it;
    TBaseXiOV& base = FParcours.Base();
    QString nomTrouve, nomCherche;
    if (trouve.Genre == TypeGenreAdministre::User) {
        auto* copies = base.ObjetRequis<TXiCopieUtilisateur>();
        nomTrouve = copies->NomComplet(trouve.NumeroAdministre);
        nomCherche = copies->NomComplet(AAdministre.NumeroAdministre);
    } else {
        auto* copies = base.ObjetRequis<TXiCopieGroupeUtilisateur>();
        if (const auto* g = copies->GetPointeurArticle(trouve.NumeroAdministre, TModeArticleAbsent::Nul))
            nomTrouve = g->Nom;
        if (const auto* g = copies->GetPointeurArticle(AAdministre.NumeroAdministre, TModeArticleAbsent::Nul))
            nomCherche = g->Nom;
    }
    // An empty searched name never matches. Without that test, two group copies absent from the
    // table would both give empty texts and be taken for the same group. Letter case is ignored,
    // so "Staff" matches "STAFF".
    return !nomCherche.isEmpty() && nomTrouve.compare(nomCherche, Qt::CaseInsensitive) == 0 ? *it : 0;
}

// --- student memberships ---

bool TProtectionEleves::PositionnerSurRelationEleve(uint32_t ANumeroEleve, TypeGenreRessource AGenre,
                                                    uint32_t ANumeroRessource) {
    // The kind is checked on the relation itself as well as the resource number. FRelationEleve
    // changes only on a match; after a False it still designates the previous relation.
    for (uint32_t n : FRelationsEleve->RelationsDEleveDansRessource(ANumeroEleve, ANumeroRessource)) {
        const TypeRelationRessourceEleve& r = *FRelationsEleve->GetPointeurArticleExistant(n);
        if (r.GenreRessource != AGenre) continue;
        FRelationEleve = n;
        return true;
    }
    return false;
}

uint32_t TProtectionEleves::RelationEleveRessource(uint32_t ANumeroRessource, uint32_t ANumeroEleve) {
    // The kind to look for is taken from the resource, so the caller supplies only its number; an
    // unknown resource gives 0.
    const TypeRessource* r =
        FParcours.TableRessources().GetPointeurArticle(ANumeroRessource, TModeArticleAbsent::Nul);
    if (!r) return 0;
    // The search reports its result by moving FRelationEleve, so the number is copied out before
    // the previous position is put back, and the caller sees no change.
    const uint32_t sauvee = FRelationEleve;
    const uint32_t trouvee =
        PositionnerSurRelationEleve(ANumeroEleve, r->Genre, ANumeroRessource) ? FRelationEleve : 0;
    FRelationEleve = sauvee;
    return trouvee;
}

bool TProtectionEleves::EleveDansClasse(uint32_t ANumeroEleve, uint32_t ANumeroClasse) {
    const uint32_t sauvee = FRelationEleve;
    const bool dedans = PositionnerSurRelationEleve(ANumeroEleve, TypeGenreRessource::Classe, ANumeroClasse);
    FRelationEleve = sauvee;
    return dedans;
}

// A part may be a TD or an option, and the number alone does not say which. Both kinds are tried,
// the option only when the TD search fails.
bool TProtectionEleves::EleveDansPartie(uint32_t ANumeroEleve, uint32_t ANumeroPartie) {
    const uint32_t sauvee = FRelationEleve;
    const bool dedans = PositionnerSurRelationEleve(ANumeroEleve, TypeGenreRessource::TD, ANumeroPartie) ||
                        PositionnerSurRelationEleve(ANumeroEleve, TypeGenreRessource::Option, ANumeroPartie);
    FRelationEleve = sauvee;
    return dedans;
}

bool TProtectionEleves::ParcourirDeGenre(uint32_t ANumeroEleve, TypeGenreRessource AGenre,
                                         const TRappelParcours& AFonction, void* ADonnees) {
    // The resources are collected before the first callback, so a callback that changes the
    // student's memberships does not disturb the loop. Relations whose resource no longer exists
    // are dropped here.
    std::vector<uint32_t> ressources;
    for (uint32_t n : FRelationsEleve->RelationsDEleve(ANumeroEleve)) {
        const TypeRelationRessourceEleve& r = *FRelationsEleve->GetPointeurArticleExistant(n);
        if (r.GenreRessource == AGenre && FParcours.TableRessources().ArticleExiste(r.NumeroRessource))
            ressources.push_back(r.NumeroRessource);
    }
    // The callback reads its resource from the cursor. The saved position comes back on both
    // exits, whether the callback stopped the walk by answering True or the list ran out.
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    for (uint32_t r : ressources) {
        FParcours.PositionnerRessource(r);
        if (AFonction(FParcours, ADonnees)) return true;
    }
    return false;
}

bool TProtectionEleves::ParcourirClassesEleve(uint32_t ANumeroEleve, const TRappelParcours& AFonction,
                                              void* ADonnees) {
    return ParcourirDeGenre(ANumeroEleve, TypeGenreRessource::Classe, AFonction, ADonnees);
}

bool TProtectionEleves::ParcourirTDEleve(uint32_t ANumeroEleve, const TRappelParcours& AFonction,
                                         void* ADonnees) {
    return ParcourirDeGenre(ANumeroEleve, TypeGenreRessource::TD, AFonction, ADonnees);
}

bool TProtectionEleves::ParcourirOptionsEleve(uint32_t ANumeroEleve, const TRappelParcours& AFonction,
                                              void* ADonnees) {
    return ParcourirDeGenre(ANumeroEleve, TypeGenreRessource::Option, AFonction, ADonnees);
}

// Classes come first, then TD, then options. A callback answering True ends the whole walk, since
// the || skips the remaining kinds. Each kind reads the relations afresh, so changes made by
// callbacks during one kind are seen by the next.
bool TProtectionEleves::ParcourirPromotionsEleve(uint32_t ANumeroEleve, const TRappelParcours& AFonction,
                                                 void* ADonnees) {
    return ParcourirClassesEleve(ANumeroEleve, AFonction, ADonnees) ||
           ParcourirTDEleve(ANumeroEleve, AFonction, ADonnees) ||
           ParcourirOptionsEleve(ANumeroEleve, AFonction, ADonnees);
}

// Walks the relations of every kind in the order the table gives them and, unlike the walks by
// kind, also places FRelationEleve on the membership being visited, so a callback can reach both
// the resource and the relation.
bool TProtectionEleves::ParcourirRessourcesEleve(uint32_t ANumeroEleve, const TRappelParcours& AFonction,
                                                 void* ADonnees) {
    const std::vector<uint32_t> relations = FRelationsEleve->RelationsDEleve(ANumeroEleve);
    const uint32_t sauvee = FRelationEleve;
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    bool resultat = false;
    for (uint32_t n : relations) {
        // The list of numbers was taken before the walk, and a callback may have deleted a
        // relation since; such a number is skipped.
        const TypeRelationRessourceEleve* r = FRelationsEleve->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!r) continue;
        FRelationEleve = n;
        FParcours.PositionnerRessource(r->NumeroRessource);
        if ((resultat = AFonction(FParcours, ADonnees))) break;
    }
    FRelationEleve = sauvee;
    return resultat;
}

// "First" means the smallest resource number, whatever its kind: 12, 5 and 9 give 5. A student
// without class, TD or option gives 0.
uint32_t TProtectionEleves::PremiereRessourceEleve(uint32_t ANumeroEleve) {
    const std::vector<uint32_t> r = FRelationsEleve->ClassesTDEtOptionsDEleve(ANumeroEleve);
    return r.empty() ? 0 : *std::min_element(r.begin(), r.end());
}

// Gathers into one set the groups of each class, TD and option of the student, so the result
// depends on memberships alone.
TypeEnsembleCardinal TProtectionEleves::GroupesEleve(uint32_t ANumeroEleve) {
    TypeEnsembleCardinal groupes;
    auto* classes = FParcours.Base().ObjetRequis<TRequetesClasses>();
    for (uint32_t r : FRelationsEleve->ClassesTDEtOptionsDEleve(ANumeroEleve))
        groupes.Add(classes->GroupesDeRessource(r));
    return groupes;
}

// --- students ---

namespace {

// The index finds the candidates (its comparison may ignore case); the field must then
// equal the text exactly.
template <class Index, class Champ>
uint32_t ElevePar(TXiEleve* AEleves, Index* AIndex, Champ TypeEleve::*AChamp, const QString& ATexte) {
    // A blank student holding only the searched field serves as the key. If the index offers
    // "AB12" and then "ab12" for the text "ab12", the first is passed over and the second
    // returned; with no exact match the answer is 0.
    TypeEleve cle;
    cle.*AChamp = ATexte;
    for (uint32_t n : AIndex->ListeNumerosCle(cle, 1))
        if (AEleves->GetPointeurArticleExistant(n)->*AChamp == ATexte) return n;
    return 0;
}

}  // namespace

uint32_t TProtectionEleves::EleveParIdentifiant(const QString& AIdentifiant) {
    return ElevePar(FEleves, FEleves->CleIdentifiant(), &TypeEleve::Identifiant, AIdentifiant);
}

uint32_t TProtectionEleves::EleveParIdentifiantCAS(const QString& AIdentifiant) {
    return ElevePar(FEleves, FEleves->CleIdentifiantCAS(), &TypeEleve::IdentifiantCAS, AIdentifiant);
}

uint32_t TProtectionEleves::EleveParIdentifiantConnexion(const QString& AIdentifiant) {
    return ElevePar(FEleves, FEleves->CleIdentifiantConnexion(), &TypeEleve::IdentifiantConnexion,
                    AIdentifiant);
}

QString TProtectionEleves::IdentifiantEleve(uint32_t ANumeroEleve) {
    const TypeEleve* e = FEleves->GetPointeurArticle(ANumeroEleve, TModeArticleAbsent::Nul);
    return e ? e->Identifiant : QString();
}

namespace {

// The text of the article of table X that a field of the student names; empty when the
// student or the article does not exist.
template <class X, class FNumero, class FTexte>
QString EleveTexteReference(TXiEleve* AEleves, TBaseXiOV& ABase, uint32_t ANumeroEleve, FNumero ANumero,
                            FTexte ATexte) {
    // ANumero is applied only to an existing student, and ATexte only to an existing article, so
    // the two functions passed in need no null test.
    const TypeEleve* e = AEleves->GetPointeurArticle(ANumeroEleve, TModeArticleAbsent::Nul);
    const auto* a =
        e ? ABase.ObjetRequis<X>()->GetPointeurArticle(ANumero(*e), TModeArticleAbsent::Nul) : nullptr;
    return a ? ATexte(*a) : QString();
}

}  // namespace

QString TProtectionEleves::CiviliteEleve(uint32_t ANumeroEleve) {
    return EleveTexteReference<TXiCivilite>(
        FEleves, FParcours.Base(), ANumeroEleve, [](const TypeEleve& e) { return e.NumeroCivilite; },
        [](const TypeCivilite& c) { return c.Nom; });
}

QString TProtectionEleves::DateNaissanceEleve(uint32_t ANumeroEleve, bool AAvecTirets) {
    const TypeEleve* e = FEleves->GetPointeurArticle(ANumeroEleve, TModeArticleAbsent::Nul);
    // A date of 0 means no known birth date and gives an empty text instead of a formatted day
    // zero.
    if (!e || e->InfoNaissance.Date == 0) return {};
    QString texte = DateToStr(e->InfoNaissance.Date);
    // Only slashes are replaced, so a text such as 05/09/2008 becomes 05-09-2008, while one
    // written with another separator is left as it is.
    if (AAvecTirets) texte.replace(u'/', u'-');
    return texte;
}

// Takes the number of the admission mode directly, so it also serves callers that have no student
// at hand; ModaliteAdmissionEleve goes through it.
QString TProtectionEleves::LibelleModaliteAdmission(uint32_t ANumeroModalite) {
    const TypeModaliteAdmission* m = FParcours.Base().ObjetRequis<TXiModaliteAdmission>()->GetPointeurArticle(
        ANumeroModalite, TModeArticleAbsent::Nul);
    return m ? m->Libelle.Vue().toString() : QString();
}

QString TProtectionEleves::ModaliteAdmissionEleve(uint32_t ANumeroEleve) {
    const TypeEleve* e = FEleves->GetPointeurArticle(ANumeroEleve, TModeArticleAbsent::Nul);
    return e ? LibelleModaliteAdmission(e->InfoAnnee.NumeroModaliteAdmission) : QString();
}

QString TProtectionEleves::LieuNaissanceEleve(uint32_t ANumeroEleve) {
    return EleveTexteReference<TXiLieu>(
        FEleves, FParcours.Base(), ANumeroEleve,
        [](const TypeEleve& e) { return e.InfoNaissance.NumeroLieu; },
        [](const TypeLieu& l) { return l.Libelle; });
}

// A nationality is stored as the number of a country, and its wording is a field of that country,
// distinct from the country's name.
QString TProtectionEleves::NationalitePays(uint32_t ANumeroPays) {
    const TypePays* p =
        FParcours.Base().ObjetRequis<TXiPays>()->GetPointeurArticle(ANumeroPays, TModeArticleAbsent::Nul);
    return p ? p->Nationalite : QString();
}

QString TProtectionEleves::NationaliteEleve(uint32_t ANumeroEleve) {
    const TypeEleve* e = FEleves->GetPointeurArticle(ANumeroEleve, TModeArticleAbsent::Nul);
    return e ? NationalitePays(e->InfoNaissance.Nationalite) : QString();
}

QString TProtectionEleves::VilleEleve(uint32_t ANumeroEleve) {
    return EleveTexteReference<TXiLieu>(
        FEleves, FParcours.Base(), ANumeroEleve, [](const TypeEleve& e) { return e.Adresse.Ville; },
        [](const TypeLieu& l) { return l.Libelle; });
}

// Uses the country of the address and its name, whereas NationaliteEleve uses the country recorded
// with the birth details.
QString TProtectionEleves::PaysEleve(uint32_t ANumeroEleve) {
    return EleveTexteReference<TXiPays>(
        FEleves, FParcours.Base(), ANumeroEleve, [](const TypeEleve& e) { return e.Adresse.NumeroPays; },
        [](const TypePays& p) { return p.Nom; });
}

// Lists the existing students in ascending number, skipping gaps: with articles 1, 2 and 4 the
// loop runs to 4 and returns those three.
std::vector<uint32_t> TProtectionEleves::ListerEleves() {
    std::vector<uint32_t> eleves;
    for (uint32_t n = 1, fin = FEleves->NumeroMax(); n <= fin; ++n)
        if (FEleves->ArticleExiste(n)) eleves.push_back(n);
    return eleves;
}

}  // namespace orv
