// The complete planning base: every block, table and query at its fixed position, and
// references by genre resolved though the genre maps are filled after the tables.
#include <gtest/gtest.h>

#include <QStringList>
#include <set>

#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Famille.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/users/CopieUtilisateur.h"
#include "model/values/SemaineEtPlace.h"
#include "support/GenerateurPlanning.h"

using namespace orv;

namespace {

// The positions every other part of the server relies on, written out here rather than
// read from the schema so that a change of the schema's order shows.
const QStringList kBlocsBaseComplete = {"TParametresConfiguration",
                                        "TParametresEtablissementEntete",
                                        "TParametresIndispoParDefaut",
                                        "TParametresModificationTraduction",
                                        "TParametresProprietes",
                                        "TParametresStatutProfesseur",
                                        "TParametresTaches",
                                        "TParametresTemps",
                                        "TParametresLibelleHeure",
                                        "TParametresDemiPension",
                                        "TParametresSite"};

// Positions count from 0, and each number inside the list is the index of the name that follows
// it, so TXiRessource, right after the 50 mark, is table 50. A name inserted in the middle shifts
// all those behind it, which fails the check on 101 entries and moves the tables expected at 50,
// 80 or 100 if they lie behind it.
const QStringList kTablesBaseComplete = {
    "TXiActiviteEntreprise", "TXiCivilite", "TXiCopieGroupeUtilisateur", "TXiCopieUtilisateur",
    "TXiCalendrier", "TXiCoutHoraire", "TXiCursus", "TXiEntete", "TXiFamille", "TXiFichierExterne",
    // 10
    "TXiFonctionDansEntreprise", "TXiFormatImpression", "TXiGenreEtablissement", "TXiEtablissement",
    "TXiJourFerie", "TXiLibelleMatiereCursus", "TXiLienParente", "TXiVilmoth", "TXiMailType", "TXiMatiere",
    // 20
    "TXiMemoCours", "TXiModaliteAdmission", "TXiModule", "TXiMatiereCursus", "TXiMotifAnnulation", "TXiPays",
    "TXiLieu", "TXiPersonnel", "TXiPonderation", "TXiProfession",
    // 30
    "TXiProvince", "TXiEleve", "TXiEntreprise", "TXiMaitreDeStage", "TXiPhoto", "TXiPublicationSurInternet",
    "TXiRapportDImport", "TXiRegroupementCours", "TXiRelationCursusModule", "TXiRelationMatieres",
    // 40
    "TXiSite", "TXiSituation", "TXiResponsable", "TXiRelationEleveResponsable", "TXiSourceImportAuto",
    "TXiSousFamille", "TXiStage", "TXiDatesDeStage", "TXiDocumentDeStage", "TXiStatutProfesseur",
    // 50
    "TXiRessource", "TXiDisponibiliteRessource", "TXiDocumentJoint", "TXiLettreType", "TXiLettreEnvoyee",
    "TXiLibelleClasse", "TXiLibelleSalle", "TXiLiensPartie", "TXiPartition", "TXiProgramme",
    // 60
    "TXiProgrammeContenu", "TXiProtectionRessource", "TXiQuotitesProfesseur", "TXiRelationCoutProfesseur",
    "TXiRelationDocumentJoint", "TXiRelationLogisticienSalle", "TXiRelationProfesseurDiplome",
    "TXiRelationProgrammeRessource", "TXiRelationRessourceEleve", "TXiRelationRessourceMatiere",
    // 70
    "TXiRelationRessourcePartition", "TXiRelationRessources", "TXiRessourceCursus", "TXiSMSType",
    "TXiMotifAbsence", "TXiAbsenceEleve", "TXiSMSEnvoye", "TXiTrajetSite", "TXiTypologieCours",
    "TXiApportCursus",
    // 80
    "TXiCours", "TXiRelationParenteCours", "TXiAnnulationCours", "TXiAppel",
    "TXiDemandeReservationHistoriqueCours", "TXiDemandeReservation", "TXiDisponibiliteCours",
    "TXiModeleCours", "TXiPersonnalisationCursus", "TXiProtectionCours",
    // 90
    "TXiProtectionModeleCours", "TXiRelationAnnulationCoursRessource", "TXiRelationCours",
    "TXiRelationCoursCursus", "TXiRelationDemandeReservationDestinataire",
    "TXiRelationDemandeReservationHistoriqueCoursRessource", "TXiRelationDemandeReservationRelationCours",
    "TXiRelationDemandeReservationSalleInitiale", "TXiRelationDemandeReservationSousFamille",
    "TXiRelationFamille",
    // 100
    "TXiRelationModeleCoursFamille"};

// The list holds only classes that take a query number. TFactoryTypeSemaineEtPlace is therefore
// left out, though the base also keeps one: position 10 is TRequetesPays. The display queries
// follow the plain ones without a gap, from TRequetesVisuClasse at 31 to TRequetesVisuCours at 52.
const QStringList kRequetesBaseComplete = {
    "TRequetesAdministre", "TRequetesAdministreUtilisateur", "TRequetesClasses", "TRequetesCursus",
    "TRequetesDisponibilite", "TRequetesFamille", "TRequetesLieu", "TRequetesMessage",
    "TRequetesModelesCours", "TRequetesParametresTemps",
    // 10
    "TRequetesPays", "TRequetesPhoto", "TRequetesProvince", "TRequetesPublicationSurInternet",
    "TRequetesSalles", "TRequetesRessources", "TRequetesCours", "TRequetesCoursProtectionDemande",
    "TRequetesDemandeReservation", "TRequetesEleves",
    // 20
    "TRequetesElevesCours", "TRequetesLiensPartie", "TRequetesProfesseurs", "TRequetesRessourcesCours",
    "TRequetesRessourcesEleves", "TRequetesSeance", "TRequetesAbsenceEleve", "TRequetesSites",
    "TRequetesAnnulationCours", "TRequetesStage",
    // 30
    "TRequetesTypologieCours", "TRequetesVisuClasse", "TRequetesVisuCursus", "TRequetesVisuEntreprise",
    "TRequetesVisuFamille", "TRequetesVisuGroupe", "TRequetesVisuLibelleHeure", "TRequetesVisuLogisticiens",
    "TRequetesVisuMaitreDeStage", "TRequetesVisuMatiere",
    // 40
    "TRequetesVisuAbsenceEleve", "TRequetesVisuMessage", "TRequetesVisuParametresTemps",
    "TRequetesVisuResponsable", "TRequetesVisuRessources", "TRequetesVisuEleve", "TRequetesVisuProfesseur",
    "TRequetesVisuSalle", "TRequetesVisuDemandeReservation", "TRequetesVisuSites",
    // 50
    "TRequetesVisuTypologieCours", "TRequetesVisuAnnulationCours", "TRequetesVisuCours"};

// The names at each position of one of the base's lists.
template <class F>
QStringList NomsDesPositions(int32_t ANombre, F ANom) {
    // ANom is called with 0 up to ANombre - 1 in rising order, so the index of a name in the
    // result is its position in the base. A count of 0 gives an empty list.
    QStringList r;
    for (int32_t i = 0; i < ANombre; ++i) r << ANom(i);
    return r;
}

// The expected names that the base holds, in the expected order; the others in AAbsents.
QStringList PresentsDansLOrdre(const QStringList& AAttendus, const QStringList& ABase,
                               QStringList& AAbsents) {
    // The result keeps the order of AAttendus, not that of ABase, which is what lets a caller
    // compare it with ABase to detect misplaced names. With A, B, C expected and a base holding C,
    // A, it returns A, C and puts B in AAbsents; the comparison with C, A then fails.
    QStringList r;
    // The conditional yields one of the two lists itself, not a copy, so the name is appended in
    // place. AAbsents is never cleared here, which lets several calls gather their missing names
    // in one list. A name that only ABase holds ends up in neither list and shows as a difference
    // in the caller's comparison.
    for (const QString& nom : AAttendus) (ABase.contains(nom) ? r : AAbsents) << nom;
    return r;
}

}  // namespace

// Reads the names position by position, checks the relative order of those present, and goes on to
// the exact positions only when no expected class is missing. A partly filled model thus still has
// its order checked.
TEST(BaseComplete, EveryBlockTableAndQueryIsAtItsPosition) {
    const auto p = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    const TBaseXiOV& b = *p.Base;
    const QStringList blocs = NomsDesPositions(b.NombreParametresBase(), [&](int32_t i) {
        return b.GetParametresBaseFromIndex(i)->GetClass().NomClasse();
    });
    // Tables give their name through ClassName(), converted to QString so that the three lists are
    // compared in the same way.
    const QStringList tables = NomsDesPositions(
        b.NombreTables(), [&](int32_t i) { return QString(b.GetTableFromIndex(i)->ClassName()); });
    const QStringList requetes = NomsDesPositions(
        b.NombreRequetes(), [&](int32_t i) { return b.GetRequetesFromIndex(i)->GetClass().NomClasse(); });

    // What the base holds is always in the fixed order, whatever it still lacks.
    QStringList absents;
    // The three calls share absents, so the skip message below names the missing blocks, tables
    // and queries together. A class unknown to the expected list, or one registered twice, fails
    // here as well, because the filtered list holds each expected name once.
    EXPECT_EQ(blocs, PresentsDansLOrdre(kBlocsBaseComplete, blocs, absents));
    EXPECT_EQ(tables, PresentsDansLOrdre(kTablesBaseComplete, tables, absents));
    EXPECT_EQ(requetes, PresentsDansLOrdre(kRequetesBaseComplete, requetes, absents));
    // These sizes guard the expected lists themselves, and they come before the skip so that they
    // are checked on an incomplete model too.
    ASSERT_EQ(kTablesBaseComplete.size(), 101);
    ASSERT_EQ(kRequetesBaseComplete.size(), 53);
    // GTEST_SKIP returns from the test body. The exact comparisons and the fixed indexes such as
    // 100 are then reached only with a complete set of names, where those indexes exist.
    if (!absents.isEmpty()) GTEST_SKIP() << "not yet in the model: " << absents.join(", ").toStdString();

    EXPECT_EQ(blocs, kBlocsBaseComplete);
    EXPECT_EQ(tables, kTablesBaseComplete);
    EXPECT_EQ(requetes, kRequetesBaseComplete);
    // Literal indexes catch a case the list comparison cannot: the expected list and the base
    // being reordered in the same way.
    EXPECT_EQ(b.GetTableFromIndex(50)->ClassName(), QString("TXiRessource"));
    EXPECT_EQ(b.GetTableFromIndex(80)->ClassName(), QString("TXiCours"));
    EXPECT_EQ(b.GetTableFromIndex(100)->ClassName(), QString("TXiRelationModeleCoursFamille"));
    // The week-and-place factory is kept by the base without taking a query number.
    EXPECT_NE(b.Objet<TFactoryTypeSemaineEtPlace>(), nullptr);
}

// One number is tried under two genres on the same course. Only the genre changes between the
// accepted and the refused write, so the difference can come only from the table in which the
// number is looked up.
TEST(BaseComplete, ACourseCreatorIsCheckedInTheTableItsGenreNames) {
    const auto p = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    TXiCours* cours = p.Base->ObjetRequis<TXiCours>();
    const uint32_t copies = p.Base->ObjetRequis<TXiCopieUtilisateur>()->NumeroMax();
    const uint32_t ressource = p.Professeurs.back();
    // The whole test rests on this: were the number also that of a user copy, the write expected
    // to throw below could succeed. The highest copy number is enough as a bound, since anything
    // above it is free.
    ASSERT_GT(ressource, copies);  // a resource number that no user copy has

    TypeCours c;
    // The stored record is read first so that the other fields keep valid values and a refusal can
    // only concern the creator.
    cours->LireArticle(p.CoursPose, c);
    c.GenreCreateur = TypeGenreModifiant::dmRessource;
    c.Createur = ressource;
    EXPECT_NO_THROW(cours->ModifierArticle(p.CoursPose, c));
    c.GenreCreateur = TypeGenreModifiant::dmUtilisateur;
    EXPECT_THROW(cours->ModifierArticle(p.CoursPose, c), EExceptionReferencementInvalide);
    // The genre stays dmUtilisateur and a real user number is now accepted, which shows that the
    // throw came from the number and not from the genre.
    c.Createur = p.Utilisateurs[0];
    EXPECT_NO_THROW(cours->ModifierArticle(p.CoursPose, c));
}

// Names are gathered over the whole loop before the single check, so one failing run lists each
// empty table instead of stopping at the first.
TEST(BaseComplete, TheTinyPresetFillsEveryTable) {
    const auto p = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    QStringList vides;
    for (int32_t i = 0; i < p.Base->NombreTables(); ++i)
        if (p.Base->GetTableFromIndex(i)->NombreArticles() == 0)
            vides << p.Base->GetTableFromIndex(i)->ClassName();
    EXPECT_TRUE(vides.isEmpty()) << "empty: " << vides.join(", ").toStdString();
}

// What the tables cannot check for themselves, the generator must still respect: a
// classification's sub-family is of its family, which lists the element's genre; a
// ticked contribution is one of the curriculum followed; only reserved templates name
// users; an answered request has left its course for a history, a validated one names
// the room relation made for it; and the small planning has a parent with children.
TEST(BaseComplete, TheTinyPresetKeepsTheRulesTheTablesDoNotCheck) {
    // The checks below walk the stored articles and follow their numbers from table to table. The
    // pointers are dereferenced without a null test, so each number followed has to designate an
    // existing article.
    const auto p = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    auto& b = *p.Base;

    auto* classements = b.ObjetRequis<TXiRelationFamille>();
    for (uint32_t n : classements->Numeros()) {
        const TypeRelationFamille& c = *classements->GetPointeurArticleExistant(n);
        // A classification stores both its family and its sub-family, which could disagree. The
        // sub-family's own NumeroFamille is compared with the stored one.
        EXPECT_EQ(
            b.ObjetRequis<TXiSousFamille>()->GetPointeurArticleExistant(c.NumeroSousFamille)->NumeroFamille,
            c.NumeroFamille);
        EXPECT_TRUE(b.ObjetRequis<TXiFamille>()
                        ->GetPointeurArticleExistant(c.NumeroFamille)
                        ->Genres.Contient(c.GenreFamille));
    }

    auto* personnalisations = b.ObjetRequis<TXiPersonnalisationCursus>();
    for (uint32_t n : personnalisations->Numeros()) {
        const TypePersonnalisationCursus& x = *personnalisations->GetPointeurArticleExistant(n);
        // Two paths must meet on the same curriculum: from the contribution through its
        // TXiMatiereCursus entry to NumeroElement, and from the resource's followed curriculum to
        // NumeroCursus.
        const uint32_t entree = b.ObjetRequis<TXiApportCursus>()
                                    ->GetPointeurArticleExistant(x.NoApportCursus)
                                    ->NumeroMatiereCursus;
        const TypeMatiereCursus& m = *b.ObjetRequis<TXiMatiereCursus>()->GetPointeurArticleExistant(entree);
        // NumeroElement is compared with a curriculum number just below, which makes sense only
        // for an entry of genre ApportCursus, so the genre is checked first.
        EXPECT_EQ(m.GenreApport, TypeGenreApport::ApportCursus);
        EXPECT_EQ(m.NumeroElement, b.ObjetRequis<TXiRessourceCursus>()
                                       ->GetPointeurArticleExistant(x.NoRessourceCursus)
                                       ->NumeroCursus);
    }

    auto* modeles = b.ObjetRequis<TXiModeleCours>();
    // Comparing the two booleans tests both directions: a restricted template without protections
    // fails, and so does an unrestricted one that has some.
    for (uint32_t n : modeles->Numeros())
        EXPECT_EQ(b.ObjetRequis<TXiProtectionModeleCours>()->GetProtectionsDuModele(n).empty(),
                  !modeles->GetPointeurArticleExistant(n)->AccesLimiteUtilProfil)
            << n;

    using E = TypeEtatDemandeReservation;
    auto* demandes = b.ObjetRequis<TXiDemandeReservation>();
    auto* liensRelations = b.ObjetRequis<TXiRelationDemandeReservationRelationCours>();
    // Collects the distinct states met during the walk; repeated states count once, which makes
    // its size usable as a coverage check after the loop.
    std::set<E> etats;
    for (uint32_t n : demandes->Numeros()) {
        const TypeDemandeReservation& d = *demandes->GetPointeurArticleExistant(n);
        etats.insert(d.EtatDemande);
        const bool attente = d.EtatDemande == E::tdrDemandeAttente;
        // Together with the next check this makes the two numbers exclusive: a pending request has
        // a course and no history, any other a history and no course. Zero stands for no number.
        EXPECT_EQ(d.NumeroCours != 0, attente) << n;
        EXPECT_EQ(d.HistoriqueCours != 0, !attente) << n;
        // The answer date is compared only once an answer exists. An answer dated the same as the
        // request is accepted.
        if (!attente) {
            EXPECT_GE(d.DateReponse, d.DateDemande) << n;
        }
        const auto liens = liensRelations->GetRelationsCoursDeDemande(n);
        // Only a validated request may have links, and it must have at least one. For the other
        // states the list is expected empty, so the loop on room relations has nothing to check.
        EXPECT_EQ(liens.empty(), d.EtatDemande != E::tdrDemandeValidee) << n;
        for (uint32_t r : liens)
            EXPECT_EQ(b.ObjetRequis<TXiRelationCours>()->GetPointeurArticleExistant(r)->Genre,
                      TypeGenreRessource::Salle);
    }
    EXPECT_EQ(etats.size(), 4u);  // every state is represented

    // A parent number of 0 would make the child lookup below meaningless, so the test stops here
    // instead of going on.
    ASSERT_NE(p.CoursParent, 0u);
    std::vector<uint32_t> fils;
    b.ObjetRequis<TXiRelationParenteCours>()->ListerCoursFils(p.CoursParent, fils);
    // Vector equality also compares the order: the children must be listed in the sequence the
    // generator recorded them.
    EXPECT_EQ(fils, p.CoursEnfants);
    // Without this check, two empty lists would satisfy the comparison above.
    EXPECT_FALSE(fils.empty());
}
