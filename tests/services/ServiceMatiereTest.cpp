// The subject service and the incompatibility service it pairs subjects through, on a
// generated planning in service.
#include <gtest/gtest.h>

#include <functional>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsRessource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/tables/SupMatiere.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/EcrivainTemoin.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

// Creates subjects through the subject service of a generated planning, changes or deletes them,
// and reads the tables to see what was really written. The incompatibility service shares those
// tables: a new subject normally arrives with one row pairing it with itself, and a pair of two
// subjects takes two rows, one each way. Many expected counts rest on this. Refusals are checked
// by message, and an empty message means that the call went through.
class ServiceMatiereTest : public testing::Test {
protected:
    // Goes through the service and not the table, so the subject comes with the pair it forms with
    // itself. The code C and the colour are read back by the first test.
    uint32_t Nouvelle(const QString& ALibelle) {
        TNumero<TXiMatiere> n;
        Matieres->Creer(u"C"_qs, ALibelle, 0x0000FF, n);
        return n;
    }
    // The incompatibility rows that name the subject, either way.
    int LignesIncompatibilite(uint32_t AMatiere) {
        int n = 0;
        auto* relations = Table<TXiRelationMatieres>();
        for (const uint32_t i : relations->ListeNumeros()) {
            const TypeRelationMatieres& r = *relations->GetPointeurArticleExistant(i);
            // The "or" counts a row once even when it names the subject on both sides. A new
            // subject therefore gives 1, and 3 once it is also paired with another, as that pair
            // is stored in both directions.
            if (r.NumeroMatiere1 == AMatiere || r.NumeroMatiere2 == AMatiere) ++n;
        }
        return n;
    }
    template <class T>
    T* Table() {
        return S.Base().ObjetRequis<T>();
    }
    // A user of a consultation group without any right, calling on the planning.
    void ConnecterConsultation() { Utilisateurs.ConnecterConsultation(&S.Base()); }

    // Declared first, hence built first and destroyed last: the services below are obtained from
    // its base, and the users are connected to it.
    test::TPlanningServicesCours S;
    test::TBaseUtilisateursEssai Utilisateurs;
    Ref<IServiceMatiere> Matieres = ServiceDeLaBaseRequis<IServiceMatiere>(*S.Liste());
    Ref<IServiceIncompatibiliteMatieres> Incompatibilites =
        ServiceDeLaBaseRequis<IServiceIncompatibiliteMatieres>(*S.Liste());
};

// The two default labels are the exception: subjects created under them get no incompatibility row
// at all.
TEST_F(ServiceMatiereTest, ANewSubjectIsIncompatibleWithItselfUnlessADefaultOne) {
    const uint32_t m = Nouvelle(u"Chimie essai"_qs);
    const TypeMatiere& lue = *Table<TXiMatiere>()->GetPointeurArticleExistant(m);
    EXPECT_EQ(lue.CodeMatiere, u"C"_qs);
    EXPECT_EQ(lue.CouleurMatiere, 0x0000FF);
    EXPECT_TRUE(lue.EstPublie);
    EXPECT_EQ(LignesIncompatibilite(m), 1);
    // The lookup answers with the row's number, or 0 when no such row exists.
    EXPECT_NE(Table<TXiRelationMatieres>()->RelationMatieres(m, m), 0u);
    for (const QString& libelle : {LibelleMatiereReservationSalles(), LibelleMatiereAPreciser()})
        EXPECT_EQ(LignesIncompatibilite(Nouvelle(libelle)), 0) << libelle.toStdString();
    // The shared lookup now makes its subject through the service, once.
    const uint32_t parLibelle = MatiereParLibelle(S.Base(), u"Sport essai"_qs, 0, 0);
    ASSERT_NE(parLibelle, 0u);
    // The second lookup must find the subject made by the first. The single incompatibility row
    // checked next shows that the subject was made once and with its own pair.
    EXPECT_EQ(MatiereParLibelle(S.Base(), u"Sport essai"_qs, 0, 0), parLibelle);
    EXPECT_EQ(LignesIncompatibilite(parLibelle), 1);
}

// The bounds are inclusive: 0 and a full day are accepted per day, and a full week per week, while
// -1 or one place too many is refused.
TEST_F(ServiceMatiereTest, TheMaximaStayWithinTheDayAndTheWeek) {
    const uint32_t m = Nouvelle(u"Chimie essai"_qs);
    auto* temps = Table<TParametresTemps>();
    // The limits are read from the planning and not written as numbers, so the cases hold for
    // whatever grid was generated.
    const int32_t jour = temps->PlacesParJour(), semaine = temps->NombrePlacesSemaine();
    struct Cas {
        const char* Nom;
        bool Hebdo;
        int32_t Valeur;
        bool Accepte;
    };
    const Cas cas[] = {
        {"a day's places", false, jour, true},    {"one more than a day", false, jour + 1, false},
        {"negative per day", false, -1, false},   {"none per day", false, 0, true},
        {"a week's places", true, semaine, true}, {"one more than a week", true, semaine + 1, false},
        {"negative per week", true, -1, false},
    };
    for (const Cas& c : cas) {
        // A copy, because it must keep the values from before the call, whereas apres below refers
        // to the row itself.
        const TypeMatiere avant = *Table<TXiMatiere>()->GetPointeurArticleExistant(m);
        const QString refus = MessageRefus([&] {
            if (c.Hebdo)
                Matieres->ModifierMaxHeuresHebdo(m, c.Valeur);
            else
                Matieres->ModifierMaxHeuresJour(m, c.Valeur);
        });
        const TypeMatiere& apres = *Table<TXiMatiere>()->GetPointeurArticleExistant(m);
        if (c.Accepte) {
            EXPECT_TRUE(refus.isEmpty()) << c.Nom;
            EXPECT_EQ(c.Hebdo ? apres.MaxHeuresHebdo : apres.MaxHeuresJour, c.Valeur) << c.Nom;
        } else {
            EXPECT_EQ(refus, u"Modification impossible") << c.Nom;
            // Both maxima are compared after a refusal, so a refused weekly value may not have
            // touched the daily one either.
            EXPECT_EQ(apres.MaxHeuresJour, avant.MaxHeuresJour) << c.Nom;
            EXPECT_EQ(apres.MaxHeuresHebdo, avant.MaxHeuresHebdo) << c.Nom;
        }
    }
    // Five days of twenty places: a hundred places a week.
    if (jour == 20 && semaine == 100) {
        EXPECT_TRUE(MessageRefus([&] { Matieres->ModifierMaxHeuresHebdo(m, 100); }).isEmpty());
        EXPECT_FALSE(MessageRefus([&] { Matieres->ModifierMaxHeuresHebdo(m, 101); }).isEmpty());
    }

    // Over an array, the refused subject is listed and the others changed.
    const uint32_t autre = Nouvelle(u"Physique essai"_qs);
    // The unknown number stands between two existing subjects. That the last one ends at 1 shows
    // that the operation went on past the error.
    const Ref<IResultat> r = Matieres->ModifierMHJDuTableau(
        {m, 99999, autre}, 1, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    EXPECT_EQ(Supports<IResultatOperationTableau>(r)->ArticlesEnErreur(), TCardinalDynArray{99999});
    EXPECT_EQ(Table<TXiMatiere>()->GetPointeurArticleExistant(autre)->MaxHeuresJour, 1);
    // An empty array has no error to list, so with this option no result comes back.
    EXPECT_FALSE(Matieres->ModifierMHJDuTableau({}, 1, TypeOptionOperationTableau::OOT_ContinuerSiErreur));
}

// The identifier goes to a, is refused to b, is cleared from a, and can then be given to b. The
// last step shows that clearing really frees it.
TEST_F(ServiceMatiereTest, AnIdentifierBelongsToOneSubjectAndTheEmptyOneClears) {
    const uint32_t a = Nouvelle(u"Chimie essai"_qs), b = Nouvelle(u"Physique essai"_qs);
    Matieres->ModifierIdentifiant(a, u"UID-1"_qs);
    EXPECT_EQ(MessageRefus([&] { Matieres->ModifierIdentifiant(b, u"UID-1"_qs); }),
              u"Cet identifiant est déjà affecté à un autre élément");
    // Its own identifier again is no clash.
    EXPECT_TRUE(MessageRefus([&] { Matieres->ModifierIdentifiant(a, u"UID-1"_qs); }).isEmpty());
    // The array form is used here with one number. It takes the same option as the other array
    // operations.
    Matieres->EffacerIdentifiantTableau({a}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    EXPECT_TRUE(Table<TXiMatiere>()->GetPointeurArticleExistant(a)->Identifiant.isEmpty());
    Matieres->ModifierIdentifiant(b, u"UID-1"_qs);
    EXPECT_EQ(Table<TXiMatiere>()->GetPointeurArticleExistant(b)->Identifiant, u"UID-1"_qs);
}

// A setter given the text the subject already holds must not reach the persistence at all. The
// label and the full name are compared as well as the code.
TEST_F(ServiceMatiereTest, ATextSetToWhatItHoldsWritesNothing) {
    const uint32_t m = Nouvelle(u"Chimie essai"_qs);
    Matieres->ModifierNomComplet(m, u"Chimie générale"_qs);
    // The writes that reach the table's delegate, counted and not done.
    auto* matieres = Table<TXiMatiere>();
    // Kept so that the table can be given its own persistence back at the end.
    const Ref<IPersistanceXi> persistance = matieres->GetPersistance();
    test::TEcrivainTemoin ecrivain;
    // From here the table's writes go to the witness, which only records the numbers. It is a
    // local of this body, so it must be replaced again before the body ends.
    matieres->SetPersistance(Ref<IPersistanceXi>(&ecrivain));
    struct Cas {
        const char* Nom;
        std::function<void()> Appel;
        bool Ecrit;
    };
    // The comparison is exact: another case is another text.
    const Cas cas[] = {
        {"same code", [&] { Matieres->ModifierCode(m, u"C"_qs); }, false},
        {"code in another case", [&] { Matieres->ModifierCode(m, u"c"_qs); }, true},
        {"same label", [&] { Matieres->ModifierLibelle(m, u"Chimie essai"_qs); }, false},
        {"new label", [&] { Matieres->ModifierLibelle(m, u"Chimie"_qs); }, true},
        {"same full name", [&] { Matieres->ModifierNomComplet(m, u"Chimie générale"_qs); }, false},
    };
    for (const Cas& c : cas) {
        // Without this, the writes of the earlier cases would be counted again.
        ecrivain.modifies.clear();
        EXPECT_TRUE(MessageRefus(c.Appel).isEmpty()) << c.Nom;
        EXPECT_EQ(ecrivain.modifies, c.Ecrit ? std::vector<uint32_t>{m} : std::vector<uint32_t>{}) << c.Nom;
    }
    // Puts the real persistence back while the witness still exists.
    matieres->SetPersistance(persistance);
}

// Cancelling refuses the whole array and leaves nothing changed. Going on changes what it can and
// returns a result only if something failed. The third option returns a result in every case here,
// even for an empty array.
TEST_F(ServiceMatiereTest, AnArrayOptionDecidesWhatARefusalLeavesAndWhatComesBack) {
    constexpr uint32_t cAbsente = 99999;
    struct Cas {
        const char* Nom;
        TypeOptionOperationTableau Option;
        TCardinalDynArray Tableau;
        // In order: whether the call is refused as a whole, whether a result object comes back,
        // and whether the existing subject was changed.
        bool Refus, Resultat, Modifiee;
    };
    using enum TypeOptionOperationTableau;
    // A 0 in an array becomes the number of the subject created for that case, which is not known
    // when the table is written.
    const Cas cas[] = {
        {"empty, cancel", OOT_AnnulerSiErreur, {}, false, false, false},
        {"empty, go on", OOT_ContinuerSiErreur, {}, false, false, false},
        {"empty, go on with success", OOT_ContinuerSiErreurRetourSucces, {}, false, true, false},
        {"all fine, go on", OOT_ContinuerSiErreur, {0}, false, false, true},
        {"all fine, go on with success", OOT_ContinuerSiErreurRetourSucces, {0}, false, true, true},
        {"one refused, cancel", OOT_AnnulerSiErreur, {0, cAbsente}, true, false, false},
        {"one refused, go on", OOT_ContinuerSiErreur, {0, cAbsente}, false, true, true},
        {"one refused, go on with success",
         OOT_ContinuerSiErreurRetourSucces,
         {0, cAbsente},
         false,
         true,
         true},
    };
    for (const Cas& c : cas) {
        // A new subject for each case, so that a daily maximum of 1 can only come from the call
        // being tested.
        const uint32_t m = Nouvelle(QString::fromLatin1(c.Nom));
        // The cases are const, so the numbers are filled into a copy. The original is still
        // searched for the absent number below.
        TCardinalDynArray tableau = c.Tableau;
        for (uint32_t& n : tableau)
            if (n == 0) n = m;
        Ref<IResultat> r;
        const QString refus = MessageRefus([&] {
            // The operation runs inside a call of its own, and a refusal leaves that call before
            // MessageRefus turns it into text. In the cancel case the existing subject comes first
            // in the array, so the check that it is unchanged covers the work done before the
            // error.
            test::CommeUnAppel(S.Base(), [&] { r = Matieres->ModifierMHJDuTableau(tableau, 1, c.Option); });
        });
        EXPECT_EQ(!refus.isEmpty(), c.Refus) << c.Nom << ": " << refus.toStdString();
        // After a refusal the assignment never took place, so r is still null.
        EXPECT_EQ(bool(r), c.Resultat) << c.Nom;
        EXPECT_EQ(Table<TXiMatiere>()->GetPointeurArticleExistant(m)->MaxHeuresJour == 1, c.Modifiee)
            << c.Nom;
        // Cases without a result skip this. When a result comes back although nothing failed, its
        // error list must be empty.
        if (const auto tableauResultat = Supports<IResultatOperationTableau>(r)) {
            EXPECT_EQ(tableauResultat->ArticlesEnErreur(),
                      c.Tableau.contains(cAbsente) ? TCardinalDynArray{cAbsente} : TCardinalDynArray{})
                << c.Nom;
        }
    }
}

// The subject is first tied to everything checked later: another subject, a subfamily and a
// teacher. The deletion must clear all three kinds of row, while a subject that a course teaches
// must be refused and keep its own.
TEST_F(ServiceMatiereTest, DeletingLeavesNothingNamingTheSubjectAndAUsedOneIsRefused) {
    const uint32_t m = Nouvelle(u"Chimie essai"_qs), autre = Nouvelle(u"Physique essai"_qs);
    TNumero<TXiRelationMatieres> n;
    // Adds one row each way. With its own pair, autre is then named by three rows, and the
    // deletion of m must bring it back to one.
    Incompatibilites->Creer(m, autre, n);
    const Ref<IServiceFamille> familles = ServiceDeLaBaseRequis<IServiceFamille>(*S.Liste());
    TNumero<TXiFamille> famille;
    familles->Creer({TypeGenreFamilles::GF_Matieres}, u"Pôles"_qs, famille);
    TypeSousFamille sf;
    // Initialises the row before its fields are set. The subfamily is added directly to its table,
    // while the link to the subject goes through the family service.
    Table<TXiSousFamille>()->InitialiserArticle(&sf);
    sf.NumeroFamille = famille;
    sf.Nom = u"Sciences"_qs;
    const uint32_t sousFamille = Table<TXiSousFamille>()->AjouterArticle(sf);
    TNumero<TXiRelationFamille> relationFamille;
    familles->AjouterSousFamilleAElement(sousFamille, TypeGenreFamilles::GF_Matieres, m, relationFamille);
    TypeRelationRessourceMatiere rm;
    Table<TXiRelationRessourceMatiere>()->InitialiserArticle(&rm);
    rm.GenreRessource = TypeGenreRessource::Professeur;
    rm.NumeroRessource = S.P.Professeurs.front();
    rm.NumeroMatiere = m;
    Table<TXiRelationRessourceMatiere>()->AjouterArticle(rm);

    // A subject a course teaches stays, with all it has.
    const uint32_t enseignee = Table<TXiCours>()->GetPointeurArticleExistant(S.P.CoursPose)->NumeroMatiere;
    // The count is taken before the refused deletion, so incompatibility rows removed before the
    // refusal and not restored would show.
    const int32_t incompatibilites = Table<TXiRelationMatieres>()->NombreArticles();
    EXPECT_EQ(MessageRefus([&] { Matieres->Supprimer(enseignee); }),
              u"Erreur(s) lors de la suppression d'un article");
    EXPECT_TRUE(Table<TXiMatiere>()->ArticleExiste(enseignee));
    EXPECT_EQ(Table<TXiRelationMatieres>()->NombreArticles(), incompatibilites);

    // A null result: the deletion went through with nothing to report.
    EXPECT_FALSE(Matieres->Supprimer(m));
    EXPECT_FALSE(Table<TXiMatiere>()->ArticleExiste(m));
    EXPECT_EQ(LignesIncompatibilite(m), 0);
    EXPECT_EQ(LignesIncompatibilite(autre), 1);  // its own pair stays
    EXPECT_TRUE(Table<TXiRelationFamille>()->SousFamillesDElement(m, TypeGenreFamilles::GF_Matieres).empty());
    EXPECT_TRUE(Table<TXiRelationRessourceMatiere>()->ListerRelationsDeMatiere(m).empty());
}

// A pair of two subjects is two rows, and undoing it needs both of them. A subject paired with
// itself has a single row, which serves as both directions.
TEST_F(ServiceMatiereTest, APairIsUndoneOnlyWhenStoredBothWays) {
    const uint32_t a = Nouvelle(u"Chimie essai"_qs), b = Nouvelle(u"Physique essai"_qs);
    auto* relations = Table<TXiRelationMatieres>();
    // Creer(M, M) adds one row, RendreCompatible(M, M) takes it away.
    Incompatibilites->RendreCompatible(a, a);
    EXPECT_EQ(LignesIncompatibilite(a), 0);
    TNumero<TXiRelationMatieres> n;
    Incompatibilites->Creer(a, a, n);
    EXPECT_EQ(LignesIncompatibilite(a), 1);
    Incompatibilites->Creer(a, b, n);
    // The number handed back is that of the row in the order given, a then b. The reverse row has
    // its own number, found by a lookup.
    EXPECT_EQ(relations->RelationMatieres(a, b), n);
    EXPECT_NE(relations->RelationMatieres(b, a), 0u);
    // One way only: refused, nothing deleted.
    relations->SupprimerArticle(relations->RelationMatieres(b, a));
    // Taken after that deletion, so it is the count the refusal has to leave untouched.
    const int32_t avant = relations->NombreArticles();
    EXPECT_EQ(MessageRefus([&] { Incompatibilites->RendreCompatible(a, b); }), u"Suppression impossible");
    EXPECT_EQ(relations->NombreArticles(), avant);
    // Number 0 names no subject, so it cannot be one side of a pair.
    EXPECT_FALSE(MessageRefus([&] { Incompatibilites->Creer(a, 0, n); }).isEmpty());
}

// All four calls must fail on rights alone: their subject exists and their arguments are ordinary.
// The count and the label are then read again to confirm that nothing was written.
TEST_F(ServiceMatiereTest, AConsultationProfileNeitherMakesNorChangesNorDeletesSubjects) {
    const uint32_t m = Nouvelle(u"Chimie essai"_qs);
    const int32_t avant = Table<TXiMatiere>()->NombreArticles();
    // Must come after the subject is created, because creation is among the things refused from
    // here on.
    ConnecterConsultation();
    TNumero<TXiMatiere> n;
    for (const auto& appel : std::initializer_list<std::function<void()>>{
             [&] { Matieres->Creer(u"X"_qs, u"Y"_qs, 0, n); },
             [&] { Matieres->ModifierLibelle(m, u"Z"_qs); },
             [&] { Matieres->Supprimer(m); },
             [&] { Incompatibilites->RendreCompatible(m, m); },
         })
        EXPECT_EQ(MessageRefus(appel), u"Droits insuffisants");
    // What the shared lookup cannot make leaves its default.
    EXPECT_EQ(MatiereParLibelle(S.Base(), u"Nouvelle"_qs, 5, 0), 5u);
    EXPECT_EQ(Table<TXiMatiere>()->NombreArticles(), avant);
    EXPECT_EQ(Table<TXiMatiere>()->GetPointeurArticleExistant(m)->Libelle, u"Chimie essai"_qs);
    // Ends the consultation user's connection to the planning by connecting user 0 in his place.
    Utilisateurs.Connecter(0, &S.Base());
}

}  // namespace
}  // namespace orv
