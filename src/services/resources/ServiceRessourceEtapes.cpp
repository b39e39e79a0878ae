// The steps of the creation, duplication and deletion of a resource that reach beyond the
// resources' own rows, in the order they run. The services they call are registered with
// every planning base: a missing one raises ("Service non recensé") rather than skipping its
// step, so that a lost registration cannot pass for a done step.
#include <set>
#include <vector>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/Famille.h"
#include "model/planning/Messages.h"
#include "model/planning/Partition.h"
#include "model/planning/Programmes.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/documents/ServiceLettres.h"
#include "services/resources/ServiceRessource.h"

namespace orv {

namespace {

using G = TypeGenreRessource;
// The genre lists say which genres a step applies to. An entry of the step tables pairs one of
// them, or a list written in place, with the step's name and its function, so a genre missing from
// a list goes without the steps that use it.
constexpr TypeListeGenreRessource cTous{G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle};
// The class and its two kinds of part. GenreFamilleDe sends these three genres to GF_Classes,
// which is why the sub-family step of the duplication can name that kind outright.
constexpr TypeListeGenreRessource cDiplomes{G::Classe, G::TD, G::Option};
constexpr TypeListeGenreRessource cParties{G::TD, G::Option};
// Leaves Groupe out for the sub-family step: GenreFamilleDe has no case for a group and would file
// it under GF_Classes.
constexpr TypeListeGenreRessource cTousSaufGroupe{G::Professeur, G::Classe, G::TD, G::Option, G::Salle};

// The programmes the resource takes part in through a teaching service lose their
// services (all of them, as the programme service removes a programme's services at once).
void EnleverServicesAssociesDesProgrammes(TServiceRessource& AService, uint32_t ARessource) {
    // Works in two passes: the first reads the links and gathers the programmes, the second calls
    // the service. The removals start once the reading is over, not in the middle of it. Without
    // the link table the step ends before the programme service is asked for.
    auto* liens = AService.BaseOV()->Objet<TXiRelationProgrammeRessource>();
    if (!liens) return;
    const auto programmes = AService.Local<IServiceProgramme>();
    // A set, because a programme may be linked to the resource by several rows while one call
    // empties it. Links to P1, P1 and P2 give {P1, P2} and two calls, not three.
    std::set<uint32_t> concernes;
    // The rows are fetched in the mode that gives null for an absent one, so a number without a
    // row is passed over instead of ending the step.
    for (const uint32_t l : liens->ListeNumeros())
        if (const auto* lien = liens->GetPointeurArticle(l, TModeArticleAbsent::Nul);
            lien && lien->NumeroRessource == ARessource)
            concernes.insert(lien->NumeroProgramme);
    for (const uint32_t p : concernes) programmes->EnleverLeServiceAssocie(p);
}

// Best effort: a document that cannot go is reported by the documents' table refusing the
// resource's own deletion.
void SupprimerDocumentsJoints(TServiceRessource& AService, uint32_t ARessource) {
    auto* documents = AService.BaseOV()->Objet<TXiDocumentJoint>();
    if (!documents) return;
    const std::vector<uint32_t> liste = documents->GetDocumentsDeRessource(ARessource);
    // The service is asked for only when there is something to delete. OOT_ContinuerSiErreur lets
    // the remaining documents go when one of them is refused.
    if (!liste.empty())
        AService.Local<IServiceDocumentJoint>()->SupprimerTableau(
            CreerTableauCardinal(liste), TypeOptionOperationTableau::OOT_ContinuerSiErreur);
}

// Same shape as the documents, but with OOT_AnnulerSiErreur: a programme that cannot go cancels
// the array instead of being left behind on its own.
void SupprimerProgrammes(TServiceRessource& AService, uint32_t ARessource) {
    auto* table = AService.BaseOV()->Objet<TXiProgramme>();
    if (!table) return;
    const std::vector<uint32_t> liste = table->GetProgrammesDeRessource(ARessource);
    if (!liste.empty())
        AService.Local<IServiceProgramme>()->SupprimerTableau(
            CreerTableauCardinal(liste), TypeOptionOperationTableau::OOT_AnnulerSiErreur);
}

// Dereferences the base without a test, so the steps must run on a service attached to one.
// Through it they fetch tables with Objet, tested for null, or with ObjetRequis where the step
// cannot do without the table.
TBaseXiOV& BaseDe(TServiceRessource& AService) {
    return *AService.BaseOV();
}

// Gives 0 when the base has no membership table, the value RattacherALaClasse reads as "no
// partition", so its caller need not tell the two cases apart.
uint32_t PartitionDe(TServiceRessource& AService, uint32_t ARessource) {
    auto* appartenances = BaseDe(AService).Objet<TXiRelationRessourcePartition>();
    return appartenances ? appartenances->GetPartitionDeRessource(ARessource) : 0;
}

// The relations in which the resource is the whole (first member).
std::vector<uint32_t> RelationsDepuis(TXiRelationRessources& ARelations, const TypeRessource& ARessource,
                                      uint32_t ANumero) {
    // The key holds the genre as well as the number, so the record passed must be the one that
    // belongs to ANumero. The second member is left unset: the rows match whatever the resource is
    // linked to.
    TypeRelationRessources cle;
    cle.GenreRessource1 = ARessource.Genre;
    cle.NumeroRessource1 = ANumero;
    std::vector<uint32_t> r;
    ARelations.CleRessource1Ressource2()->ListeNumerosCle(&cle, 2, r);
    return r;
}

// Classes, TDs and options reach GF_Classes through the default. A new genre would land there too,
// so it needs its own case if its families are kept apart.
TypeGenreFamilles GenreFamilleDe(G AGenre) {
    switch (AGenre) {
        case G::Professeur:
            return TypeGenreFamilles::GF_Professeurs;
        case G::Salle:
            return TypeGenreFamilles::GF_Salles;
        default:
            return TypeGenreFamilles::GF_Classes;
    }
}

// Runs twice over the defaults of the resource's genre, first the unavailabilities, then the
// wishes, and turns them into entries of the resource itself. Without the parameters the resource
// simply starts with neither.
void DisponibilitesParDefaut(TServiceRessource& AService, uint32_t ARessource, const TypeRessource& ARecord) {
    const auto* parametres = BaseDe(AService).Objet<TParametresIndispoParDefaut>();
    if (!parametres) return;
    // One set serves both passes: the getter called at the start of a pass must replace what the
    // previous one left, or the unavailable places would be added again as wishes.
    TypeEnsembleInteger places;
    for (const TypeGenreDisponibilite genre :
         {TypeGenreDisponibilite::GRDisponibilite, TypeGenreDisponibilite::GRVoeu}) {
        if (genre == TypeGenreDisponibilite::GRDisponibilite)
            parametres->IndisposParDefautDuGenre(ARecord.Genre, places);
        else
            parametres->VoeuxParDefautDuGenre(ARecord.Genre, places);
        // One call per place, over the full domain, with the place given in both place arguments.
        // Defaults on places 3 and 4 make two calls, one with 3 and 3, the other with 4 and 4.
        for (int32_t i = 0; i < places.Count(); ++i) {
            // A fresh result for each call, dropped unread: what the call reports there does not
            // stop the step, only an exception would.
            Ref<IResultat> ignore;
            AService.AjouterDisponibiliteRessource(ARessource, places[i], ignore, genre, cDomainePlein,
                                                   places[i]);
        }
    }
}

// Gives the resource a row that links it to itself, with the same genre, number, code and name on
// both sides. Code that walks the relations has to expect it: a rename must change both halves,
// and a deletion meets the row from either direction.
void RelationAvecElleMeme(TServiceRessource& AService, uint32_t ARessource, const TypeRessource& ARecord) {
    auto* relations = BaseDe(AService).Objet<TXiRelationRessources>();
    if (!relations) return;
    TypeRelationRessources r;
    // Comes before the assignments, since it prepares the whole row and would otherwise undo them.
    relations->InitialiserArticle(&r);
    r.GenreRessource1 = r.GenreRessource2 = ARecord.Genre;
    r.NumeroRessource1 = r.NumeroRessource2 = ARessource;
    r.CodeRessource1 = r.CodeRessource2 = ARecord.Code;
    r.NomRessource1 = r.NomRessource2 = ARecord.Nom;
    // True for teachers, groups, classes and rooms, false for the two kinds of part that
    // RattacherALaClasse links to a class.
    r.EstExtrait = ARecord.Genre != G::TD && ARecord.Genre != G::Option;
    r.EstVisualisable = true;
    relations->AjouterArticle(r);
}

// The part joins its class; a TD created with its links is linked to the class's TDs of
// the other partitions.
void RattacherALaClasse(TServiceRessource& AService, uint32_t ARessource, const TypeRessource& ARecord,
                        uint32_t ACreerRelationsTDs) {
    // The membership row must exist before this step runs, as the class is found through it:
    // resource to partition, then partition to class. A part without a partition is left unlinked.
    const uint32_t partition = PartitionDe(AService, ARessource);
    if (partition == 0) return;
    auto* partitions = BaseDe(AService).ObjetRequis<TXiPartition>();
    const uint32_t classe = partitions->GetPointeurArticleExistant(partition)->NumeroClasse;
    TNumero<TXiRelationRessources> relation;
    // Done before the class's relations are read below, so the new part may already be among them;
    // that is why the loop leaves out ARessource.
    AService.CreerRelationRessources(classe, ARessource, relation);
    auto* ressources = BaseDe(AService).ObjetRequis<TXiRessource>();
    const TypeRessource& c = *ressources->GetPointeurArticleExistant(classe);
    // The last argument of a creation step is a flag, and this step is the one that reads it: 0
    // means no links between TDs. Options stop at the link with their class, whatever the flag.
    if (ARecord.Genre == G::TD && c.Genre == G::Classe && ACreerRelationsTDs != 0) {
        TCardinalDynArray tds;
        if (auto* relations = BaseDe(AService).Objet<TXiRelationRessources>())
            for (const uint32_t n : RelationsDepuis(*relations, c, classe)) {
                // Take a class with TDs A1 and A2 in one partition, and B1 just created beside B2
                // in another. The relations lead to the class, A1, A2, B1 and B2; the genre test
                // drops the class, the others drop B1 itself and B2 of its own partition, and A1
                // and A2 remain.
                const uint32_t membre = relations->GetPointeurArticleExistant(n)->NumeroRessource2;
                if (membre != ARessource && ressources->GetGenre(membre) == G::TD &&
                    PartitionDe(AService, membre) != partition)
                    tds.append(membre);
            }
        int32_t crees = 0;
        if (!tds.isEmpty())
            AService.AjouterLiensAvecTableau(tds, ARessource, crees,
                                             TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    }
    // Runs whether or not TDs were linked, because the arrival of the part is enough to change the
    // class's partitions.
    AService.MettreAJourCouleursPartitions(classe);
}

// Removes the membership row and leaves the partition in place. A number of 0 means no membership,
// or no table, and must not reach SupprimerArticle.
void QuitterLaPartition(TServiceRessource& AService, uint32_t ARessource) {
    auto* appartenances = BaseDe(AService).Objet<TXiRelationRessourcePartition>();
    const uint32_t n = appartenances ? appartenances->ChercherRelationDeRessource(ARessource) : 0;
    if (n != 0) appartenances->SupprimerArticle(n);
}

// The right to modify students is asked after the empty test: deleting a resource that has no
// students does not need it, while one student is enough to require it.
void RetirerLesEleves(TServiceRessource& AService, uint32_t ARessource) {
    auto* relations = BaseDe(AService).Objet<TXiRelationRessourceEleve>();
    if (!relations) return;
    const std::vector<uint32_t> lignes = relations->RelationsDeRessource(ARessource);
    if (lignes.empty()) return;
    ExigerDroit(DroitModifierDesEtudiants(AService.Appelant()));
    const auto eleves = AService.Local<IServiceEleve>();
    // Remembers the students already handled, as several rows may tie the same student to the
    // resource. Rows for E1, E1 and E2 give two calls, in the order the students first appear.
    std::vector<uint32_t> vus;
    for (const uint32_t n : lignes) {
        const uint32_t eleve = relations->GetPointeurArticleExistant(n)->NumeroEleve;
        if (std::find(vus.begin(), vus.end(), eleve) != vus.end()) continue;
        vus.push_back(eleve);
        eleves->RetirerDeLaRessource(eleve, ARessource, true,
                                     TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    }
}

// Gathers the rows in both directions, then removes them in one array operation. Rows 10 (5 with
// 5), 11 (5 with 8) and 12 (3 with 5) for resource 5 give 10 and 11 from the first list, then 12
// from the second.
void SupprimerRelationsRessources(TServiceRessource& AService, uint32_t ARessource,
                                  const TypeRessource& ARecord) {
    auto* relations = BaseDe(AService).Objet<TXiRelationRessources>();
    if (!relations) return;
    std::vector<uint32_t> lignes = RelationsDepuis(*relations, ARecord, ARessource);
    // The row of a resource with itself belongs to both directions. Listed twice, it would be
    // deleted twice, and the second attempt would meet an absent row in an operation that cancels
    // on error.
    for (const uint32_t n : relations->ListerRelationsVersRessource(ARessource))
        if (std::find(lignes.begin(), lignes.end(), n) == lignes.end()) lignes.push_back(n);
    TCardinalDynArray tableau;
    for (const uint32_t n : lignes) tableau.append(n);
    AService.SupprimerLignesRelationsRessources(tableau);
}

// Serves both ends of the relation. ACommeProfesseur picks the column compared with ARessource:
// the teacher's when a teacher is deleted, the degree's when a class, TD or option is.
void SupprimerRelationsProfesseurDiplome(TServiceRessource& AService, uint32_t ARessource,
                                         bool ACommeProfesseur) {
    auto* relations = BaseDe(AService).Objet<TXiRelationProfesseurDiplome>();
    if (!relations) return;
    for (const uint32_t n : relations->ListeNumeros()) {
        const TypeRelationProfesseurDiplome& r = *relations->GetPointeurArticleExistant(n);
        if ((ACommeProfesseur ? r.NumeroProfesseur : r.NumeroDiplome) == ARessource)
            relations->SupprimerArticle(n);
    }
}

// Same choice of side as for the teacher and degree relations, but the table has its own listing
// for each, so no full scan is needed.
void SupprimerCoutsProfesseur(TServiceRessource& AService, uint32_t ARessource, bool ACommeProfesseur) {
    auto* couts = BaseDe(AService).Objet<TXiRelationCoutProfesseur>();
    if (!couts) return;
    const std::vector<uint32_t> lignes = ACommeProfesseur ? couts->ListerRelationsDeProfesseur(ARessource)
                                                          : couts->ListerRelationsDePromotion(ARessource);
    for (const uint32_t n : lignes) couts->SupprimerArticle(n);
}

}  // namespace

// The numbers are relation rows, not resources, hence the table given as last argument, which the
// array operations on resources leave out. Each row is deleted inside its own DansTransaction
// call.
void TServiceRessource::SupprimerLignesRelationsRessources(const TCardinalDynArray& ALignes) {
    auto* relations = BaseOV()->ObjetRequis<TXiRelationRessources>();
    OperationTableau(
        TypeOperationTableau::Suppression, ALignes, TypeOptionOperationTableau::OOT_AnnulerSiErreur,
        [&](uint32_t n) { DansTransaction([&] { relations->SupprimerArticle(n); }); }, relations);
}

// The table is built on the first call and shared by the service's instances. Its functions
// therefore capture nothing: the service, the number, the record and a last argument proper to the
// table come with each call. The order of the entries is the order of the steps.
const TTableEtapesRessource& TServiceRessource::EtapesCreation() const {
    static const TTableEtapesRessource etapes = {
        {"AjouterQuotites",
         {G::Professeur},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             // The call requires somewhere to put the number of the row it creates; the step has
             // no use for it. The other creation steps do the same.
             TNumero<TXiQuotitesProfesseur> quotites;
             s.Local<IServiceProfesseur>()->AjouterQuotites(n, quotites);
         }},
        {"AjouterLibelleClasse", cDiplomes,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             // A new class, TD or option starts with an empty label, where the duplication step of
             // the same name passes on the label of the source.
             TNumero<TXiLibelleClasse> libelle;
             s.AjouterLibelleClasse(n, {}, true, libelle);
         }},
        {"AjouterLibelleSalle",
         {G::Salle},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             TNumero<TXiLibelleSalle> libelle;
             s.Local<IServiceSalle>()->AjouterLibelleSalle(n, {}, true, libelle);
         }},
        {"DisponibilitesParDefaut",
         {G::Professeur, G::Classe},
         [](TServiceRessource& s, uint32_t n, const TypeRessource& r, uint32_t) {
             DisponibilitesParDefaut(s, n, r);
         }},
        {"CreerPartitionSansNom",
         {G::Classe},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             // The class gets a partition with an empty name as soon as it is created, before a
             // part could be attached to it.
             TNumero<TXiPartition> partition;
             s.Local<IServicePartition>()->Creer({}, n, partition);
         }},
        {"RelationAvecElleMeme", cTous,
         [](TServiceRessource& s, uint32_t n, const TypeRessource& r, uint32_t) {
             RelationAvecElleMeme(s, n, r);
         }},
        {"RattacherALaClasse", cParties, RattacherALaClasse},
    };
    return etapes;
}

// Here the last argument is the number of the resource copied from, not a flag as in the creation
// table: the two meanings must not be mixed when a step is moved from one table to the other.
const TTableEtapesRessource& TServiceRessource::EtapesDuplication() const {
    static const TTableEtapesRessource etapes = {
        {"AjouterLibelleClasse", cDiplomes,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t source) {
             auto* libelles = BaseDe(s).Objet<TXiLibelleClasse>();
             // l stays 0 when the table is absent or the source has no label. A non-zero l thus
             // proves that libelles is not null, which the next call relies on; otherwise the copy
             // gets an empty label.
             const uint32_t l = libelles ? libelles->ChercherLibelleDeClasse(source) : 0;
             TNumero<TXiLibelleClasse> libelle;
             s.AjouterLibelleClasse(n, l ? libelles->GetPointeurArticleExistant(l)->NomComplet : QString(),
                                    true, libelle);
         }},
        {"AjouterSousFamilleAElement", cDiplomes,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t source) {
             auto* relations = BaseDe(s).Objet<TXiRelationFamille>();
             if (!relations) return;
             const auto familles = s.Local<IServiceFamille>();
             for (const uint32_t sousFamille :
                  relations->SousFamillesDElement(source, TypeGenreFamilles::GF_Classes)) {
                 TNumero<TXiRelationFamille> cree;
                 familles->AjouterSousFamilleAElement(sousFamille, TypeGenreFamilles::GF_Classes, n, cree);
             }
         }},
        {"AffecterLesCursusDeLaRessource", cDiplomes,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t source) {
             // The source comes first, the copy second. OOT_ContinuerSiErreur accepts a partial
             // copy: a curriculum that cannot be assigned does not prevent the others.
             s.Local<IServiceRessourceCursus>()->AffecterLesCursusDeLaRessource(
                 source, n, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
         }},
        {"DupliquerPartitionsPourLaClasse",
         {G::Classe},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t source) {
             auto* partitions = BaseDe(s).Objet<TXiPartition>();
             if (!partitions) return;
             const auto service = s.Local<IServicePartition>();
             // Goes through the partitions of the source and attaches each copy to the new class,
             // so the copies do not join the list being read.
             for (const uint32_t p : partitions->GetPartitionsDeClasse(source)) {
                 TNumero<TXiPartition> copie;
                 service->DupliquerPourLaClasse(p, n, copie);
             }
         }},
    };
    return etapes;
}

// No step here reads the last argument. Several need the record, for its genre or to recognise a
// group of rooms, so it has to be handed over as it stood before the deletion.
const TTableEtapesRessource& TServiceRessource::EtapesSuppression() const {
    static const TTableEtapesRessource etapes = {
        {"DissocierLesSallesDuGroupe",
         {G::Salle},
         [](TServiceRessource& s, uint32_t n, const TypeRessource& r, uint32_t) {
             // A plain room has nothing to dissociate and leaves before the room service is asked
             // for.
             if (!TRequetesSalles::EstGroupeDeSalles(r)) return;
             s.Local<IServiceSalle>()->DissocierLesSallesDuGroupe(n);
         }},
        {"SupprimerPartitions",
         {G::Classe},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             // The partitions go before the class's own students, relations and links are dealt
             // with by the later steps. An empty list makes no call.
             auto* partitions = BaseDe(s).Objet<TXiPartition>();
             if (!partitions) return;
             TCardinalDynArray liste;
             for (const uint32_t p : partitions->GetPartitionsDeClasse(n)) liste.append(p);
             if (!liste.isEmpty())
                 s.Local<IServicePartition>()->SupprimerTableau(
                     liste, true, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
         }},
        {"EnleverLeServiceAssocieDesProgrammes", cDiplomes,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             EnleverServicesAssociesDesProgrammes(s, n);
         }},
        {"QuitterLaPartition", cParties,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) { QuitterLaPartition(s, n); }},
        {"RetirerLesEleves", cTous,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) { RetirerLesEleves(s, n); }},
        {"EnleverTousLesCursusDeLaRessource", cTous,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             s.Local<IServiceRessourceCursus>()->EnleverTousLesCursusDeLaRessource(
                 n, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
         }},
        {"EnleverToutesLesProtections", cTous,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             s.EnleverToutesLesProtections(n, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
         }},
        {"SupprimerRelationsRessources", cTous,
         [](TServiceRessource& s, uint32_t n, const TypeRessource& r, uint32_t) {
             SupprimerRelationsRessources(s, n, r);
         }},
        {"SupprimerTousLesLiens", cTous,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             s.SupprimerTousLesLiens(n, true, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
         }},
        {"EffacerLibelleClasse", cDiplomes,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             // Clears what the degree side holds: the label, the relations with teachers and the
             // costs by promotion. The false picks the degree's column in both helpers; the last
             // step of the table does the same with true for a teacher.
             s.EffacerLibelleClasse(n);
             SupprimerRelationsProfesseurDiplome(s, n, false);
             SupprimerCoutsProfesseur(s, n, false);
         }},
        {"EffacerLibelleSalle",
         {G::Salle},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             s.Local<IServiceSalle>()->EffacerLibelleSalle(n);
         }},
        {"EnleverLesSallesAssocieesDuPersonnel",
         {G::Salle},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             auto* liens = BaseDe(s).Objet<TXiRelationLogisticienSalle>();
             if (!liens) return;
             // The links are stored per staff member, so those tied to the room are listed first,
             // then one call removes the room, passed as an array of one, from them together.
             const std::vector<uint32_t> logisticiens = liens->GetLogisticiensDeSalle(n);
             if (!logisticiens.empty())
                 s.Local<IServicePersonnel>()->EnleverLesSallesAssocieesPourTableau(
                     CreerTableauCardinal(std::span<const uint32_t>(logisticiens)), CreerTableauCardinal({n}),
                     TypeOptionOperationTableau::OOT_AnnulerSiErreur);
         }},
        {"SupprimerDisponibilitesEtMatieres", cTous,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             Ref<IResultat> ignore;
             s.SupprimerDisponibilitesRessource(n, ignore);
             s.EnleverToutesLesMatieres(n, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
         }},
        {"EnleverSousFamilles", cTousSaufGroupe,
         [](TServiceRessource& s, uint32_t n, const TypeRessource& r, uint32_t) {
             s.Local<IServiceFamille>()->EnleverSousFamillesAElementDuGenre(
                 GenreFamilleDe(r.Genre), n, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
         }},
        {"SupprimerDocumentsJoints", cTous,
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             SupprimerDocumentsJoints(s, n);
         }},
        {"EnleverQuotitesEtAffectations",
         {G::Professeur},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             const auto professeurs = s.Local<IServiceProfesseur>();
             // Undoes the AjouterQuotites step of the creation, then removes the cost assignments,
             // with one service for both.
             professeurs->EnleverQuotites(n);
             professeurs->SupprimerAffectationsCoutPromo(n);
         }},
        {"SupprimerProgrammes",
         {G::Professeur},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) { SupprimerProgrammes(s, n); }},
        // The letters and SMS sent to or about the teacher keep their names, lose the number.
        {"GererSuppressionCibleOuDestinataire",
         {G::Professeur},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             GererSuppressionMessages(*s.Liste(), s.Appel(), TypeGenreIndividuMessage::GIM_Enseignant, n);
         }},
        {"SupprimerRelationsDuProfesseur",
         {G::Professeur},
         [](TServiceRessource& s, uint32_t n, const TypeRessource&, uint32_t) {
             SupprimerRelationsProfesseurDiplome(s, n, true);
             SupprimerCoutsProfesseur(s, n, true);
         }},
    };
    return etapes;
}

}  // namespace orv
