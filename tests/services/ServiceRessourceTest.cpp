/*
 * Drives the resource and class services in process on a generated planning, then reads the tables
 * behind them to see what a call wrote or undid. Tests act through S.Service and look at rows
 * through table pointers taken from the same base, so both sides share one state. Two members of
 * the service show the inside of a call: Journal holds the steps that log themselves, in order,
 * and EtapeEnEchec names a step to fail. A refusal is an exception whose text test::MessageRefus
 * hands back, empty if nothing was thrown. Array calls can answer an IResultat instead, null when
 * there is nothing to report.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/model/AppelsLocauxServices.h"
#include "services/frame/DroitsRessource.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServicesCours.h"
#include "support/PlanningServicesRessource.h"

namespace orv {
namespace {

using GenreRes = TypeGenreRessource;

// Google Test builds a new fixture for each test, so the planning held in S and the pointers into
// it are set up again and no test depends on resources another one created.
class ServiceRessourceTest : public testing::Test {
protected:
    // n must number an existing resource, since the pointer is dereferenced at once. The reference
    // is const: to change a resource, copy it, edit the copy and hand it to ModifierArticle, as
    // the duplication test does.
    const TypeRessource& Lire(uint32_t n) { return *Ressources->GetPointeurArticleExistant(n); }
    // The number comes back through the last argument of CreerRessource. A refusal throws, so
    // nothing is returned then, and callers that expect one wrap the call in MessageRefus.
    // Partition 0 stands for no partition, which suits teachers, rooms and classes but is refused
    // for TDs and options.
    uint32_t Creer(GenreRes AGenre, const QString& ANom, uint32_t APartition = 0, const QString& ACode = {},
                   const QString& APrenom = {}) {
        TNumero<TXiRessource> n;
        S.Service->CreerRessource(AGenre, ACode, ANom, APrenom, APartition, true, 0, 0, n);
        return n;
    }
    // The partition of the generated class that has TDs, and that class.
    uint32_t PartitionGeneree() { return Partitions->ListeNumeros().front(); }
    // Works for a partition that exists; the class number is read from the partition's own row.
    uint32_t ClasseDe(uint32_t APartition) {
        return Partitions->GetPointeurArticleExistant(APartition)->NumeroClasse;
    }
    // A second partition of the same class.
    uint32_t AutrePartition() {
        // The row goes straight into the table, without a service call. InitialiserArticle comes
        // first so that the fields not assigned here have defined values. Each call adds one more
        // partition under the same name, so a test that needs the same partition twice must keep
        // the number.
        TypePartition p;
        Partitions->InitialiserArticle(&p);
        p.Nom = u"Langues"_qs;
        p.NumeroClasse = ClasseDe(PartitionGeneree());
        return Partitions->AjouterArticle(p);
    }
    QStringList NomsDePartition(uint32_t APartition) {
        QStringList noms;
        for (uint32_t n : Appartenances->ListerRessourcesDePartition(APartition)) noms << Lire(n).Nom;
        // Sorting makes the answer independent of the order in which the memberships are listed.
        noms.sort();
        return noms;
    }
    // S must stay ahead of the pointers: members are initialised in declaration order, and those
    // below are fetched from S.Base().
    test::TPlanningServicesRessource S;
    TXiRessource* Ressources = S.Base().ObjetRequis<TXiRessource>();
    TXiPartition* Partitions = S.Base().ObjetRequis<TXiPartition>();
    TXiRelationRessourcePartition* Appartenances = S.Base().ObjetRequis<TXiRelationRessourcePartition>();
    TXiRelationRessources* Relations = S.Base().ObjetRequis<TXiRelationRessources>();
};

// Goes through six kinds and three actions, first as the server and then as an unknown user. The
// group kind is the exception: it is granted even to the unknown user, because no right is asked
// for it.
TEST(DroitsRessource, EachKindAsksItsOwnRightAndGroupsNone) {
    test::TPlanningServicesRessource s;
    for (const GenreRes g : {GenreRes::Professeur, GenreRes::Groupe, GenreRes::Classe, GenreRes::TD,
                             GenreRes::Option, GenreRes::Salle})
        for (const auto a : {TypeActionRessource::Creation, TypeActionRessource::Modification,
                             TypeActionRessource::Suppression}) {
            // The server's own work holds every right; a user unknown to the base, none.
            EXPECT_TRUE(DroitRessource(AppelantDe(&s.Base()), g, a));
            // This object makes user 99 the caller for as long as it lives. It is declared after
            // the first check, which must run as the server, and it ends with the loop body, so
            // the next round starts as the server again.
            const test::TAppelEssai consultant(&s.Base(), 99u);
            EXPECT_EQ(DroitRessource(AppelantDe(&s.Base()), g, a), g == GenreRes::Groupe) << int(g) << int(a);
        }
    const test::TAppelEssai consultant(&s.Base(), 99u);
    EXPECT_EQ(test::MessageRefus([&] { ExigerAppelantNonConsultant(AppelantDe(&s.Base())); }),
              u"Droits insuffisants");
}

TEST_F(ServiceRessourceTest, BothInterfacesAreRegisteredForPlanningClients) {
    // 4 is the client type under which both proxies are filed; the last test lists the proxies
    // with that same number.
    for (const TGUID& id : {IServiceRessource::IID, IServiceClasse::IID})
        EXPECT_EQ(S.Base().ProxiesServices()->GetProxy(id)->GetTypeDeClient(), 4u);
    // The class interface's slots start with the resource interface's 60.
    const TInterfaceDesc& classe = DescInterface<IServiceClasse>();
    // A method is found by its position. CreerRessource, inherited from the resource interface, is
    // at 0, and the class's own methods come after the 60 inherited ones: Creer at 60, the third
    // one at 62. A method added to the resource interface would shift them all.
    EXPECT_EQ(classe.IndiceMethode(u"CreerRessource"), 0);
    EXPECT_EQ(classe.IndiceMethode(u"Creer"), 60);
    EXPECT_EQ(classe.IndiceMethode(u"ModifierLiensSelonElevesDuTableau"), 62);
}

TEST_F(ServiceRessourceTest, CreationRefusesWhatItCannotName) {
    const int32_t avant = Ressources->NombreArticles();
    const uint32_t partition = PartitionGeneree();
    // This teacher is created for the fourth case below, which repeats the same name, first name
    // and code.
    Creer(GenreRes::Professeur, u"DUPONT"_qs, 0, u"DP"_qs, u"Jean"_qs);
    struct Cas {
        GenreRes Genre;
        QString Nom, Prenom, Code;
        uint32_t Partition;
    };
    // A class without a name, a TD and an option without a partition, and a teacher identical to
    // an existing one: four different causes, one message. A caller can't tell a missing name from
    // a duplicate by the text.
    for (const Cas& c : {Cas{GenreRes::Classe, {}, {}, {}, 0}, Cas{GenreRes::TD, u"TD X"_qs, {}, {}, 0},
                         Cas{GenreRes::Option, u"Latin"_qs, {}, u"LAT"_qs, 0},
                         Cas{GenreRes::Professeur, u"DUPONT"_qs, u"Jean"_qs, u"DP"_qs, 0}})
        EXPECT_EQ(test::MessageRefus([&] { Creer(c.Genre, c.Nom, c.Partition, c.Code, c.Prenom); }),
                  u"Cet article existe déjà")
            << c.Nom.toStdString();
    // The one extra resource is the teacher created before the loop, so the four refused creations
    // left no row.
    EXPECT_EQ(Ressources->NombreArticles(), avant + 1);
    // The same TD name in another partition is another TD; in the same, it is refused.
    const uint32_t td = Creer(GenreRes::TD, u"TD X"_qs, partition);
    EXPECT_NE(Creer(GenreRes::TD, u"TD X"_qs, AutrePartition()), 0u);
    EXPECT_EQ(test::MessageRefus([&] { Creer(GenreRes::TD, u"TD X"_qs, partition); }),
              u"Cet article existe déjà");
    // Membership is held in a table of its own, not in the resource. The TD of the same name
    // created in the other partition didn't move this one.
    EXPECT_EQ(Appartenances->GetPartitionDeRessource(td), partition);
}

TEST_F(ServiceRessourceTest, ATeacherGetsAFreeLoginAndARandomPassword) {
    // The two teachers share a surname and differ by first name, so the second is accepted. The
    // login is made from the surname alone, so it collides, and the second teacher gets the suffix
    // 2: DUPONT, then DUPONT2.
    const uint32_t a = Creer(GenreRes::Professeur, u"DUPONT"_qs, 0, {}, u"Ann"_qs);
    const uint32_t b = Creer(GenreRes::Professeur, u"DUPONT"_qs, 0, {}, u"Bob"_qs);
    EXPECT_EQ(Lire(a).IdentifiantConnexion, u"DUPONT");
    EXPECT_EQ(Lire(b).IdentifiantConnexion, u"DUPONT2");
    EXPECT_EQ(Lire(a).MotDePasse.size(), 8);
    EXPECT_NE(Lire(a).MotDePasse, Lire(b).MotDePasse);
    // A class has neither.
    const uint32_t c = Creer(GenreRes::Classe, u"M1 Info"_qs);
    EXPECT_TRUE(Lire(c).IdentifiantConnexion.isEmpty());
    EXPECT_TRUE(Lire(c).MotDePasse.isEmpty());
}

// The journal shows the steps a creation takes for its kind; the relations table shows the link
// from the new resource to itself, which both kinds tried here receive.
TEST_F(ServiceRessourceTest, CreationRunsItsStepsByKindAndRelatesTheResourceToItself) {
    const uint32_t partition = PartitionGeneree(), classe = ClasseDe(partition);
    // Emptied here so that the comparison below covers the two creations that follow and nothing
    // logged before them.
    S.Service->Journal.clear();
    const uint32_t salle = Creer(GenreRes::Salle, u"B12"_qs);
    const uint32_t td = Creer(GenreRes::TD, u"TD Z"_qs, partition);
    // The room is created first yet adds no line. Both lines come from the TD: its label, then its
    // relation with the class, in that order.
    EXPECT_EQ(S.Service->Journal, QStringList({
                                      u"AjouterLibelleClasse(%1)"_qs.arg(td),
                                      u"CreerRelationRessources(%1,%2)"_qs.arg(classe).arg(td),
                                      // linked to the class's TDs of other partitions: there are none
                                  }));
    // A relation is looked up by kind and number at both ends, so a resource's link to itself
    // repeats the same pair. It is flagged EstExtrait for a room and not for a TD.
    const uint32_t soi = Relations->ChercherRelation(GenreRes::Salle, salle, GenreRes::Salle, salle);
    ASSERT_NE(soi, 0u);
    EXPECT_TRUE(Relations->GetPointeurArticleExistant(soi)->EstExtrait);
    EXPECT_FALSE(
        Relations->GetPointeurArticleExistant(Relations->ChercherRelation(GenreRes::TD, td, GenreRes::TD, td))
            ->EstExtrait);
    // The TD was created without a calendar being named here and ends up with that of its class.
    EXPECT_EQ(Lire(td).NumeroCalendrier, Lire(classe).NumeroCalendrier);

    // A TD in a second partition is linked to the TDs of the first.
    S.Service->Journal.clear();
    const uint32_t autre = Creer(GenreRes::TD, u"Anglais 1"_qs, AutrePartition());
    ASSERT_EQ(S.Service->Journal.size(), 3);
    // The third line names the new TD and the number of resources it is linked to, which is the
    // size of the first partition, with the TD created above counted in.
    EXPECT_EQ(S.Service->Journal[2],
              u"AjouterLiensAvecTableau(%1,%2)"_qs.arg(autre).arg(NomsDePartition(partition).size()));
}

TEST_F(ServiceRessourceTest, AFailingStepLeavesNoNewResource) {
    const int32_t avant = Ressources->NombreArticles(), relations = Relations->NombreArticles();
    // The failure is placed in the step that relates the class to itself. Counting resources and
    // relations before and after shows that the creation is undone as a whole, not just stopped.
    S.Service->EtapeEnEchec = u"RelationAvecElleMeme"_qs;
    EXPECT_FALSE(test::MessageRefus([&] { Creer(GenreRes::Classe, u"M2"_qs); }).isEmpty());
    EXPECT_EQ(Ressources->NombreArticles(), avant);
    EXPECT_EQ(Relations->NombreArticles(), relations);
}

TEST_F(ServiceRessourceTest, AutomaticCreationSkipsTheNamesInUse) {
    const uint32_t partition = PartitionGeneree();
    // Takes number 2 of the series in advance, so that the generator meets a name in use in the
    // middle of its run.
    const uint32_t existant = Creer(GenreRes::TD, u"TD 02"_qs, partition);
    TTableauNumeros<TXiRessource> crees;
    // G## is the pattern of the codes, TD ## that of the names, and 3 the number of TDs wanted.
    // The fourth flag puts them outside the hours, which is checked below through
    // HorsEnseignement.
    const Ref<IResultat> r = S.Service->CreationAutomatiqueTDOptions(
        false, false, false, true, u"G##"_qs, u"TD ##"_qs, 3, {partition}, true, 10,
        TypeOptionOperationTableau::OOT_ContinuerSiErreur, crees);
    // Skipping a name in use isn't an error: the answer stays null.
    EXPECT_FALSE(r);
    ASSERT_EQ(crees.size(), 3);
    QStringList noms, codes;
    for (uint32_t n : crees) {
        noms << Lire(n).Nom;
        codes << Lire(n).Code;
        EXPECT_TRUE(Lire(n).HorsEnseignement);
        EXPECT_EQ(Appartenances->GetPartitionDeRessource(n), partition);
    }
    // The counter gives 01, which is free, then 02, which is taken and passed over, then 03 and
    // 04, until three TDs exist. The code uses the same counter as the name, so TD 03 carries G03
    // and the codes have the same gap.
    EXPECT_EQ(noms, QStringList({u"TD 01"_qs, u"TD 03"_qs, u"TD 04"_qs}));
    EXPECT_EQ(codes, QStringList({u"G01"_qs, u"G03"_qs, u"G04"_qs}));
    EXPECT_TRUE(std::is_sorted(crees.begin(), crees.end()));
    (void)existant;

    // Options, their names prefixed by the class's, without "##": the counter in front.
    const QString classe = Lire(ClasseDe(partition)).Nom.left(4);
    const Ref<IResultat> toujours = S.Service->CreationAutomatiqueTDOptions(
        false, true, true, false, u"O"_qs, u"Opt"_qs, 2, {partition}, false, 4,
        TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces, crees);
    // With this option a result comes back even though nothing failed, unlike the first call.
    EXPECT_TRUE(toujours);
    // crees still held the three TDs of the first call; its size of 2 shows that a call replaces
    // the list instead of adding to it.
    ASSERT_EQ(crees.size(), 2);
    // The counter, the first four characters of the class's name and the pattern are joined in
    // that order. A class named "M1 Info" would give "01M1 I Opt".
    EXPECT_EQ(Lire(crees[0]).Nom, u"01"_qs + classe + u" Opt"_qs);
    EXPECT_EQ(Lire(crees[0]).Genre, GenreRes::Option);
}

// Putting the new TDs outside the hours is a change of the TD service: a user who may create
// TDs but not modify them gets the TDs, each element refused for that change.
TEST_F(ServiceRessourceTest, AutomaticCreationOutsideTheHoursAsksTheTDModificationRight) {
    // Starts from the default rights of the group and then sets both TD rights outright, so the
    // test doesn't depend on what the defaults say about them.
    TypeDroitGroupeUtilisateurs droits = EnsembleEnDroits(DroitsParDefautAutorisation(GA_Modif));
    droits.CreerDesTDEtOptions = true;
    droits.ModifierDesTDEtOptions = false;
    test::TBaseUtilisateursEssai utilisateurs;
    // The rights go from the structure to a set and then to bytes, the form ConnecterGroupe takes.
    // The service calls below are then judged by these rights and no longer by the server's.
    utilisateurs.ConnecterGroupe(&S.Base(), GA_Modif, DroitsEnOctets(DroitsEnEnsemble(droits)));
    const uint32_t partition = PartitionGeneree();
    TTableauNumeros<TXiRessource> crees;
    const Ref<IResultat> r = S.Service->CreationAutomatiqueTDOptions(
        false, false, false, true, u"H##"_qs, u"Hors ##"_qs, 2, {partition}, true, 10,
        TypeOptionOperationTableau::OOT_ContinuerSiErreur, crees);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    QStringList messages;
    // The result of an array call holds further results. Their messages are gathered so that the
    // refusal is found wherever it sits among them.
    for (const Ref<IResultat>& e : r->GetTousLesResultats()) messages << e->GetMessage();
    EXPECT_TRUE(messages.contains(u"Droits insuffisants"_qs)) << messages.join(u" | "_qs).toStdString();
    // Looks at the rows themselves: a TD named by this call may be in the partition, but none may
    // be flagged as outside the hours.
    for (const uint32_t n : Appartenances->ListerRessourcesDePartition(partition))
        EXPECT_FALSE(Lire(n).Nom.startsWith(u"Hors"_qs) && Lire(n).HorsEnseignement);

    // Without the change, the same user creates them.
    const Ref<IResultat> sansChangement = S.Service->CreationAutomatiqueTDOptions(
        false, false, false, false, u"D##"_qs, u"Dans ##"_qs, 2, {partition}, true, 10,
        TypeOptionOperationTableau::OOT_ContinuerSiErreur, crees);
    // The fourth flag is now false, so the modification right isn't needed and the creation right
    // is enough: no result to report, and two TDs listed.
    EXPECT_FALSE(sansChangement);
    EXPECT_EQ(crees.size(), 2);
}

// Duplicates a class, then a TD within its partition and into another, and finally tries a
// teacher, for which duplication is refused.
TEST_F(ServiceRessourceTest, DuplicationNamesTheCopyAndKeepsItsSettings) {
    const uint32_t partition = PartitionGeneree(), classe = ClasseDe(partition);
    // A copy of the row is edited and written back. The two settings are given set values here so
    // that finding them on the duplicate means something, and source also keeps the original name
    // for the comparisons below.
    TypeRessource source = Lire(classe);
    source.MaxHeuresJour = 5;
    source.LiensSelonEleves = true;
    Ressources->ModifierArticle(classe, source);
    TNumero<TXiRessource> copie;
    S.Service->Dupliquer(classe, 0, copie);
    ASSERT_NE(copie, 0u);
    EXPECT_NE(Lire(copie).Nom, source.Nom);
    // The copy's name must differ from the source's yet keep its first five characters; how the
    // rest is formed is left open here.
    EXPECT_TRUE(Lire(copie).Nom.startsWith(source.Nom.left(5)));
    EXPECT_EQ(Lire(copie).MaxHeuresJour, 5);
    EXPECT_TRUE(Lire(copie).LiensSelonEleves);
    // The class's partitions are copied by the partition service (see ServicePartitionTest).

    // A TD keeps its name in a partition where it is free, takes a copy name elsewhere.
    const uint32_t td = Creer(GenreRes::TD, u"TD K"_qs, partition);
    TNumero<TXiRessource> ailleurs, ici;
    // The two calls differ in the target partition alone. "TD K" is free in the new partition and
    // is kept; in its own partition the source already bears it, so the copy gets another name.
    S.Service->Dupliquer(td, AutrePartition(), ailleurs);
    S.Service->Dupliquer(td, partition, ici);
    EXPECT_EQ(Lire(ailleurs).Nom, u"TD K");
    EXPECT_NE(Lire(ici).Nom, u"TD K");
    EXPECT_EQ(Appartenances->GetPartitionDeRessource(ici), partition);

    TNumero<TXiRessource> rien;
    EXPECT_EQ(test::MessageRefus([&] { S.Service->Dupliquer(S.P.Professeurs.at(0), 0, rien); }),
              u"Contexte d'appel incorrect");
}

TEST_F(ServiceRessourceTest, AResourceInACourseIsNotDeletedAndNothingOfItsCascadeRuns) {
    const uint32_t prof = S.P.ProfesseurCharge;
    S.Service->Journal.clear();
    const QString message = test::MessageRefus([&] { S.Service->Supprimer(prof); });
    EXPECT_EQ(message, u"Suppression impossible");
    // An empty journal shows that the check on courses comes ahead of the first logged step. If it
    // came later, links or labels could be touched before the refusal.
    EXPECT_TRUE(S.Service->Journal.isEmpty());
    EXPECT_TRUE(Ressources->ArticleExiste(prof));
    // A missing resource is no error.
    EXPECT_NO_THROW(S.Service->Supprimer(0));
}

TEST_F(ServiceRessourceTest, DeletionRunsTheStepsOfItsKindInOrder) {
    const uint32_t partition = PartitionGeneree();
    const uint32_t td = Creer(GenreRes::TD, u"TD Y"_qs, partition);
    const uint32_t prof = Creer(GenreRes::Professeur, u"MARTIN"_qs);
    // Creating the TD and the teacher writes to the journal too, so it is emptied before the
    // deletion whose steps are compared.
    S.Service->Journal.clear();
    S.Service->Supprimer(td);
    const QString n = QString::number(td);
    EXPECT_EQ(
        S.Service->Journal,
        // The steps through the other kinds' services run without a journal line.
        QStringList({u"EnleverToutesLesProtections(%1)"_qs.arg(n), u"SupprimerTousLesLiens(%1)"_qs.arg(n),
                     u"EffacerLibelleClasse(%1)"_qs.arg(n), u"EnleverToutesLesMatieres(%1)"_qs.arg(n)}));
    EXPECT_FALSE(Ressources->ArticleExiste(td));
    // Removing the resource row isn't enough: its partition membership and the relations pointing
    // to it, the one with itself among them, must go as well, or they would refer to a number that
    // no longer exists.
    EXPECT_EQ(Appartenances->ChercherRelationDeRessource(td), 0u);
    EXPECT_TRUE(Relations->ListerRelationsVersRessource(td).empty());

    // The teacher's quota and cost step is built (the teacher service's tests follow its rows):
    // it leaves no journal line.
    S.Service->Journal.clear();
    S.Service->Supprimer(prof);
    EXPECT_FALSE(S.Service->Journal.contains(u"EnleverQuotitesEtAffectations(%1)"_qs.arg(prof)));
    // The label step appears in the journal for the TD above and must not appear for a teacher.
    EXPECT_FALSE(S.Service->Journal.contains(u"EffacerLibelleClasse(%1)"_qs.arg(prof)));
    EXPECT_FALSE(Ressources->ArticleExiste(prof));
}

TEST_F(ServiceRessourceTest, AFailureInTheCascadeSaysTheDeletionFailedAndUndoesIt) {
    const uint32_t td = Creer(GenreRes::TD, u"TD W"_qs, PartitionGeneree());
    // This is the second logged step of a TD's deletion, so the removal of the protections has
    // already run when the failure strikes and there is work to undo.
    S.Service->EtapeEnEchec = u"SupprimerTousLesLiens"_qs;
    try {
        S.Service->Supprimer(td);
        ADD_FAILURE();
    } catch (const EResultat& e) {
        // The caller sees the general message of a failed deletion, not that of the step that
        // failed.
        EXPECT_EQ(e.GetResultat()->GetMessage(), u"Suppression impossible");
    }
    EXPECT_TRUE(Ressources->ArticleExiste(td));
    EXPECT_NE(Appartenances->ChercherRelationDeRessource(td), 0u);
}

// The services the steps call are registered with every planning base: one found missing is
// an error that undoes the whole creation or deletion, never a step quietly skipped.
TEST_F(ServiceRessourceTest, AStepWhoseServiceIsNotRegisteredFailsTheWholeCall) {
    // Both resources are created while the services are still registered, because creation itself
    // needs some of them, as the third case shows for a room.
    const uint32_t td = Creer(GenreRes::TD, u"TD V"_qs, PartitionGeneree());
    const uint32_t prof = Creer(GenreRes::Professeur, u"LEGRAND"_qs);
    // Each case pairs a service to take away with a call that needs it. The calls are stored as
    // functions so that they run later, inside the loop, once the service is gone.
    struct Cas {
        const char* Nom;
        TGUID Service;
        std::function<void()> Appel;
    };
    const Cas cas[] = {
        {"a TD's deletion without the curriculum assignments", IServiceRessourceCursus::IID,
         [&] { S.Service->Supprimer(td); }},
        {"a teacher's deletion without the letters sent", IServiceLettreEnvoyee::IID,
         [&] { S.Service->Supprimer(prof); }},
        {"a room's creation without the room service", IServiceSalle::IID,
         [&] { Creer(GenreRes::Salle, u"Salle perdue"_qs); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The reference keeps the proxy alive while it is out of the list, so that it can be put
        // back at the end of the round. Without that, the next case would fail because of the
        // wrong service.
        const Ref<IProxyServiceInvocable> proxy = S.Base().ProxiesServices()->GetProxy(c.Service);
        S.Base().ProxiesServices()->SetProxy(c.Service, nullptr);
        const int32_t avant = Ressources->NombreArticles();
        EXPECT_FALSE(test::MessageRefus(c.Appel).isEmpty());
        // The count is the same whether the call was a creation or a deletion: nothing was added
        // and nothing removed.
        EXPECT_EQ(Ressources->NombreArticles(), avant);
        S.Base().ProxiesServices()->SetProxy(c.Service, proxy);
    }
    EXPECT_TRUE(Ressources->ArticleExiste(td));
    EXPECT_TRUE(Ressources->ArticleExiste(prof));
    // The deletion refused in the loop goes through once the services are back, so the missing
    // service was the cause.
    S.Service->Supprimer(td);
    EXPECT_FALSE(Ressources->ArticleExiste(td));
}

TEST_F(ServiceRessourceTest, TheStudentsMembershipsGoWithTheResourceAndAConsultantDeletesNothing) {
    const uint32_t classe = Creer(GenreRes::Classe, u"L3 Bio"_qs);
    auto* inscriptions = S.Base().ObjetRequis<TXiRelationRessourceEleve>();
    // The enrolment is written straight into its table, as a row that ties the first student to
    // the new class.
    TypeRelationRessourceEleve i;
    inscriptions->InitialiserArticle(&i);
    i.GenreRessource = GenreRes::Classe;
    i.NumeroRessource = classe;
    i.NumeroEleve = S.P.Eleves.at(0);
    inscriptions->AjouterArticle(i);
    {
        // Refused, whatever the right missing, as a failed deletion.
        const test::TAppelEssai consultant(&S.Base(), 99u);
        EXPECT_EQ(test::MessageRefus([&] { S.Service->Supprimer(classe); }), u"Suppression impossible");
    }
    EXPECT_TRUE(Ressources->ArticleExiste(classe));
    // The enrolment is still there after the refusal, so its absence at the end is the work of the
    // deletion.
    EXPECT_FALSE(inscriptions->RelationsDeRessource(classe).empty());
    // The unknown user went out of scope with the block, so this call runs as the server again.
    S.Service->Supprimer(classe);
    EXPECT_FALSE(Ressources->ArticleExiste(classe));
    EXPECT_TRUE(inscriptions->RelationsDeRessource(classe).empty());
}

TEST_F(ServiceRessourceTest, ArrayOptionsDecideWhatAFailingElementDoes) {
    const uint32_t enCours = S.P.ProfesseurCharge;
    // Leve tells whether the call must throw, Resultat whether it must answer a non-null result.
    // Stopping on an error throws and so answers nothing; the two options that go on don't throw
    // and report the failure in the result.
    struct Cas {
        TypeOptionOperationTableau Option;
        bool Leve, Resultat;
        int Restants;  // of the two deletable resources
    };
    for (const Cas& c :
         {Cas{TypeOptionOperationTableau::OOT_AnnulerSiErreur, true, false, 2},
          Cas{TypeOptionOperationTableau::OOT_ContinuerSiErreur, false, true, 0},
          Cas{TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces, false, true, 0}}) {
        // The option's number is part of the names because the first round leaves its two rooms in
        // place, and the next rounds must not clash with them.
        const uint32_t a = Creer(GenreRes::Salle, u"A%1"_qs.arg(int(c.Option)));
        const uint32_t b = Creer(GenreRes::Salle, u"B%1"_qs.arg(int(c.Option)));
        Ref<IResultat> r;
        bool leve = false;
        try {
            // The teacher who can't be deleted stands between two rooms that can. Two rooms left
            // means that the whole call was undone; none left means that the work went on past the
            // failure.
            test::CommeUnAppel(S.Base(), [&] { r = S.Service->SupprimerTableau({a, enCours, b}, c.Option); });
        } catch (const EResultat&) {
            leve = true;
        }
        EXPECT_EQ(leve, c.Leve) << int(c.Option);
        EXPECT_EQ(bool(r), c.Resultat) << int(c.Option);
        EXPECT_EQ(int(Ressources->ArticleExiste(a)) + int(Ressources->ArticleExiste(b)), c.Restants);
        EXPECT_TRUE(Ressources->ArticleExiste(enCours));
    }
    // Nothing fails: only the last option answers a result.
    const uint32_t d = Creer(GenreRes::Salle, u"D"_qs), e = Creer(GenreRes::Salle, u"E"_qs);
    EXPECT_FALSE(S.Service->SupprimerTableau({d}, TypeOptionOperationTableau::OOT_ContinuerSiErreur));
    EXPECT_TRUE(
        S.Service->SupprimerTableau({e}, TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces));
}

TEST_F(ServiceRessourceTest, TheClassServiceCreatesClassesAndSetsTheirStudentLinks) {
    TNumero<TXiRessource> classe;
    // An empty name is refused with the message used for duplicates, as in a creation through the
    // resource interface.
    EXPECT_EQ(test::MessageRefus([&] { S.Service->Creer(u"C"_qs, {}, 20, classe); }),
              u"Cet article existe déjà");
    S.Service->Creer(u"C"_qs, u"M1 Chimie"_qs, 20, classe);
    EXPECT_EQ(Lire(classe).Genre, GenreRes::Classe);
    EXPECT_EQ(Lire(classe).EffectifSaisi, 20);

    // The single form answers null when the change is made. For a resource of the wrong kind it
    // answers a result with the message and doesn't throw, whereas a missing right does throw, as
    // the last block shows.
    EXPECT_FALSE(S.Service->ModifierLiensSelonEleves(classe, true));
    EXPECT_TRUE(Lire(classe).LiensSelonEleves);
    const uint32_t td = S.P.TD.at(0);
    const Ref<IResultat> r = S.Service->ModifierLiensSelonEleves(td, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetMessage(), u"Contexte d'appel incorrect");
    EXPECT_FALSE(Lire(td).LiensSelonEleves);
    // In an array, the TD is a failed element and the class is changed.
    const Ref<IResultat> t = S.Service->ModifierLiensSelonElevesDuTableau(
        {classe, td}, false, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_TRUE(t);
    EXPECT_FALSE(Lire(classe).LiensSelonEleves);
    {
        const test::TAppelEssai consultant(&S.Base(), 99u);
        EXPECT_EQ(test::MessageRefus([&] { S.Service->ModifierLiensSelonEleves(classe, true); }),
                  u"Droits insuffisants");
    }
}

TEST_F(ServiceRessourceTest, TheServerCallsReachTheRealServices) {
    const uint32_t classe = CreerClasseParService(ContexteEnCours(), S.Base(), u"C"_qs, u"M2 Maths"_qs, 12);
    ASSERT_NE(classe, 0u);
    EXPECT_EQ(Lire(classe).Nom, u"M2 Maths");
    EXPECT_EQ(Lire(classe).EffectifSaisi, 12);
    // The local call turns the refusal of a duplicate into the number 0, so its callers test the
    // number and don't catch an exception.
    EXPECT_EQ(CreerClasseParService(ContexteEnCours(), S.Base(), u"C"_qs, u"M2 Maths"_qs, 12),
              0u);  // the same again

    TCardinalDynArray echecs;
    // One failure makes the answer false, but the other resources are still deleted: echecs lists
    // the teacher alone and the class is gone.
    EXPECT_FALSE(
        SupprimerRessourcesParService(ContexteEnCours(), S.Base(), {classe, S.P.ProfesseurCharge}, echecs));
    EXPECT_EQ(echecs, TCardinalDynArray({S.P.ProfesseurCharge}));
    EXPECT_FALSE(Ressources->ArticleExiste(classe));
    echecs.clear();
    EXPECT_TRUE(SupprimerRessourcesParService(ContexteEnCours(), S.Base(), {Creer(GenreRes::Salle, u"S9"_qs)},
                                              echecs));
    EXPECT_TRUE(echecs.isEmpty());
}

// The descriptions of both interfaces, 63 methods and their article parameters, read back.
TEST_F(ServiceRessourceTest, TheProxiesTravelToAClient) {
    TypeTableauProxies proxies;
    // Both resource interfaces, the stand-in's, among those of the server's list.
    for (const Ref<IProxyServiceInvocable>& p : S.Base().ProxiesServices()->TableauProxies(4))
        if (p->GetIdentifiantService() == IServiceRessource::IID ||
            p->GetIdentifiantService() == IServiceClasse::IID)
            proxies.push_back(p);
    // Checked before the loop, which would pass without testing anything if the list were empty.
    EXPECT_EQ(proxies.size(), 2u);
    for (const Ref<IProxyServiceInvocable>& p : proxies) {
        SCOPED_TRACE(p->GetIdentifiantService().ToString().toStdString());
        TBinaryFormatter ecrivain(TEncoding::UTF8(), true);
        EcrireObjetParametre(ecrivain, dynamic_cast<TObjetInterfacable*>(p.get()));
        // A second formatter reads the bytes written by the first, so the proxy is rebuilt from
        // the stream's contents and from nothing the writer still holds.
        TBinaryFormatter lecteur(TEncoding::UTF8(), true);
        lecteur.GetStream()->Memoire()->Charger(ecrivain.GetStream()->Memoire()->Donnees());
        std::unique_ptr<TObjetInterfacable> lu;
        try {
            lu.reset(LireObjetParametre(lecteur, TProxyServiceInvocable::ClassType()));
        } catch (const Exception& e) {
            // An exception is turned into a failure with its message, so that the other proxy is
            // still tried.
            ADD_FAILURE() << e.Message().toStdString();
        }
        EXPECT_TRUE(lu);
    }
}

}  // namespace
}  // namespace orv
