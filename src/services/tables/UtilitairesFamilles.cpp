/*
 * Finds, walks and changes the links between families, their sub-families and the elements they
 * classify. Reads go straight to the tables: a list of numbers is taken, then rows are looked up
 * or made current for a callback, which receives just the base and the caller's value and so finds
 * its row through the table's cursor. Additions and deletions go through the family service
 * instead. The conversion joins both ways, comparing relations in the tables and having the
 * service add those that are missing.
 */
#include "services/tables/UtilitairesFamilles.h"

#include <optional>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/planning/RelationFamille.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

// Some functions take the kind as a plain byte; a value above this one is turned away before it is
// cast to TypeGenreFamilles.
constexpr uint8_t cDernierGenreFamilles = uint8_t(TypeGenreFamilles::GF_Cours);

// Puts the cursor back where it was when the walk began, whatever the callback did.
class TCurseurSauveFamilles {
public:
    // A null table leaves FCourant null, which turns both the save and the restore into no-ops.
    explicit TCurseurSauveFamilles(TXiClientServeur_* ATable)
        : FCourant(ATable ? ATable->GestionCourant() : nullptr) {
        if (FCourant) FCourant->Sauver();
    }
    // Runs on an early stop and on an exception from the callback as well as at the normal end, so
    // the saved position does not stay pending.
    ~TCurseurSauveFamilles() {
        if (FCourant) FCourant->Restaurer();
    }
    // A copy would restore the same saved position a second time.
    TCurseurSauveFamilles(const TCurseurSauveFamilles&) = delete;
    TCurseurSauveFamilles& operator=(const TCurseurSauveFamilles&) = delete;

private:
    TGestionCourant_* FCourant;
};

// The family service of the base's list of services; nil when the base has no list.
Ref<IServiceFamille> ServiceFamilleDeBase(TBaseXiOV& ABase) {
    // A null answer is left to the callers: the add and delete functions return false on it, the
    // conversion raises.
    const TListeProxiesServicesInvocables* liste = ABase.ProxiesServices();
    return liste ? ServiceDeLaBaseRequis<IServiceFamille>(*liste) : nullptr;
}

// Makes each row current and calls back; a row gone since the list was taken is passed
// over.
int32_t ParcourirRangsFamilles(TBaseXiOV& ABase, TXiClientServeur_& ATable,
                               const std::vector<uint32_t>& ARangs, const TypeRappelFamilles& ARappel,
                               intptr_t AValeur) {
    for (const uint32_t n : ARangs) {
        // Existence is tested at each step, not once for the list, because an earlier callback may
        // have deleted the row. With rows 4, 7 and 9, if the callback for 4 deletes 7, the walk
        // goes on to 9.
        if (!ATable.ArticleExiste(n) || !ATable.GestionCourant()->Acceder(n)) continue;
        if (const int32_t r = ARappel(ABase, AValeur)) return r;
    }
    return 0;
}

}  // namespace

uint32_t ChercherRelationFamille(TBaseXiOV& ABase, uint32_t ASousFamille, uint32_t AElement,
                                 TypeGenreFamilles AGenre) {
    auto* sousFamilles = ABase.ObjetRequis<TXiSousFamille>();
    // Both tests must come before the next line, which reads through the row's pointer without
    // checking it.
    if (!ASousFamille || !sousFamilles->ArticleExiste(ASousFamille)) return 0;
    const uint32_t famille = sousFamilles->GetPointeurArticleExistant(ASousFamille)->NumeroFamille;
    auto* relations = ABase.ObjetRequis<TXiRelationFamille>();
    // The lookup is by family, so it can return the element's relation to a sibling sub-family.
    // With sub-families 3 and 4 in one family and the element in 3 alone, asking for 4 meets the
    // relation of 3, rejects it and ends with 0.
    for (const uint32_t n : relations->RelationsDeFamilleEtElement(famille, AElement, AGenre))
        if (relations->GetPointeurArticleExistant(n)->NumeroSousFamille == ASousFamille) return n;
    return 0;
}

void RelationsDuGenre(TBaseXiOV& ABase, uint8_t AGenre, TypeEnsembleCardinal& ARelations) {
    if (AGenre > cDernierGenreFamilles) return;
    auto* familles = ABase.ObjetRequis<TXiFamille>();
    auto* relations = ABase.ObjetRequis<TXiRelationFamille>();
    // Numbers are added to what ARelations already holds, so a caller can gather several kinds in
    // one set by calling again.
    for (const uint32_t f : familles->FamillesDuGenre(TypeGenreFamilles(AGenre)))
        for (const uint32_t n : relations->RelationsDeFamille(f)) ARelations.Add(n);
}

int32_t ParcourirRelationsDeFamille(TBaseXiOV& ABase, uint32_t AFamille, const TypeRappelFamilles& ARappel,
                                    intptr_t AValeur) {
    auto* relations = ABase.ObjetRequis<TXiRelationFamille>();
    TCurseurSauveFamilles garde(relations);
    return ParcourirRangsFamilles(ABase, *relations, relations->RelationsDeFamille(AFamille), ARappel,
                                  AValeur);
}

int32_t ParcourirRelationsDeFamilleCourante(TBaseXiOV& ABase, const TypeRappelFamilles& ARappel,
                                            intptr_t AValeur) {
    auto* familles = ABase.ObjetRequis<TXiFamille>();
    // The number is read once, before the walk, so a callback that moves the families' cursor does
    // not change which family is being walked.
    const uint32_t courante = familles->GestionCourant()->NumeroArticleCourant();
    return courante ? ParcourirRelationsDeFamille(ABase, courante, ARappel, AValeur) : 0;
}

bool AccederFamilleParNom(TBaseXiOV& ABase, const QString& ANom, uint8_t AGenre) {
    if (AGenre > cDernierGenreFamilles) return false;
    auto* familles = ABase.ObjetRequis<TXiFamille>();
    // The first match in list order decides: the answer of Acceder is returned for it and no later
    // family is tried.
    for (const uint32_t n : familles->FamillesDuGenreParNom(TypeGenreFamilles(AGenre)))
        if (familles->GetPointeurArticleExistant(n)->Nom.compare(ANom, Qt::CaseInsensitive) == 0)
            return familles->GestionCourant()->Acceder(n);
    return false;
}

int32_t ParcourirFamillesDuGenre(TBaseXiOV& ABase, uint8_t AGenre, const TypeRappelFamilles& ARappel,
                                 intptr_t AValeur, bool AGarderCurseur) {
    if (AGenre > cDernierGenreFamilles) return 0;
    auto* familles = ABase.ObjetRequis<TXiFamille>();
    // The optional lets the guard exist just when asked for and still be destroyed on return.
    // Without it the cursor stays where the walk or its callback left it.
    std::optional<TCurseurSauveFamilles> garde;
    if (AGarderCurseur) garde.emplace(familles);
    return ParcourirRangsFamilles(
        ABase, *familles, familles->FamillesDuGenreParNom(TypeGenreFamilles(AGenre)), ARappel, AValeur);
}

int32_t ListerFamillesDuGenre(TBaseXiOV& ABase, uint8_t AGenre, std::vector<uint32_t>& AListe) {
    // Emptied before the kind is tested, so that a rejected kind gives an empty list and 0, not
    // the caller's earlier content.
    AListe.clear();
    if (AGenre <= cDernierGenreFamilles)
        AListe = ABase.ObjetRequis<TXiFamille>()->FamillesDuGenre(TypeGenreFamilles(AGenre));
    return int32_t(AListe.size());
}

bool AjouterRelationFamille(TBaseXiOV& ABase, uint32_t ASousFamille, uint32_t AElement,
                            TypeGenreFamilles AGenre) {
    try {
        Ref<IServiceFamille> service = ServiceFamilleDeBase(ABase);
        if (!service) return false;
        TNumero<TXiRelationFamille> cree;
        service->AjouterSousFamilleAElement(ASousFamille, AGenre, AElement, cree);
        // A number of 0 counts as a refusal, and is tested first so that the cursor is not moved
        // for it.
        return cree != 0 && ABase.ObjetRequis<TXiRelationFamille>()->GestionCourant()->Acceder(cree);
    } catch (const std::bad_alloc&) {
        // Lack of memory is not a refusal. This handler must stay ahead of the catch-all, which
        // would turn it into false.
        throw;
    } catch (...) {
        // The contract answers false when the relation cannot be made.
        return false;
    }
}

bool SupprimerRelationsFamille(TBaseXiOV& ABase, const TCardinalDynArray& ARelations) {
    // Answered before the service is looked up, so an empty list succeeds even in a base that has
    // no list of services.
    if (ARelations.isEmpty()) return true;
    try {
        Ref<IServiceFamille> service = ServiceFamilleDeBase(ABase);
        if (!service) return false;
        const Ref<IResultat> resultat = service->SupprimerTableauRelationsFamille(
            ARelations, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        // A null result counts as success.
        return !resultat || !resultat->EstErreur();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers false when the relation cannot be made.
        return false;
    }
}

void ConvertirFamillesPartiesDeClasses(TBaseXiOV& ABase, const TypeVersion& AVersion) {
    // A base read as 6.0.5 goes on to be converted; one read as 6.0.6 returns here, before the
    // service is required.
    if (!(TypeVersion(AVersion, 3) < TypeVersion({6, 0, 6}))) return;
    Ref<IServiceFamille> service = ServiceFamilleDeBase(ABase);
    // Raised before any relation is added, so a base without the service is not left half
    // converted.
    if (!service) throw ENotSupportedException(QStringLiteral("IServiceFamille"));
    auto* familles = ABase.ObjetRequis<TXiFamille>();
    auto* relations = ABase.ObjetRequis<TXiRelationFamille>();
    auto* ressources = ABase.ObjetRequis<TXiRessource>();
    auto* classes = ABase.ObjetRequis<TRequetesClasses>();
    // The relations are listed first: the ones the service adds need no visit.
    std::vector<TypeRelationFamille> deClasses;
    for (const uint32_t f : familles->FamillesDuGenre(TypeGenreFamilles::GF_Classes))
        for (const uint32_t n : relations->RelationsDeFamille(f)) {
            // r refers to a row inside the table. The list keeps copies, so the second loop does
            // not depend on rows staying in place while the service adds others.
            const TypeRelationFamille& r = *relations->GetPointeurArticleExistant(n);
            // The resource may be gone; this mode then gives null, which is tested below before
            // Genre is read.
            const TypeRessource* classe =
                ressources->GetPointeurArticle(r.NumeroElement, TModeArticleAbsent::Nul);
            if (r.GenreFamille == TypeGenreFamilles::GF_Classes && classe &&
                classe->Genre == TypeGenreRessource::Classe)
                deClasses.push_back(r);
        }
    for (const TypeRelationFamille& r : deClasses) {
        TypeEnsembleCardinal parties;
        classes->PartiesDeClasse(r.NumeroElement, parties);
        for (const uint32_t partie : parties.GetItems()) {
            // Looked up again for each part, so relations added earlier in this loop count too. If
            // a class in sub-family 3 has parts 11 and 12 and 11 is already there, just 12 is
            // added; a part shared by two classes of that sub-family is added once.
            if (ChercherRelationFamille(ABase, r.NumeroSousFamille, partie, TypeGenreFamilles::GF_Classes))
                continue;
            TNumero<TXiRelationFamille> cree;
            // The service is called directly, not through AjouterRelationFamille, so an exception
            // it raises reaches the caller and stops the conversion instead of becoming false.
            service->AjouterSousFamilleAElement(r.NumeroSousFamille, TypeGenreFamilles::GF_Classes, partie,
                                                cree);
        }
    }
}

}  // namespace orv
