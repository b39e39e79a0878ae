// Curricula, modules and their subjects, on a generated planning in service: a subject
// reaches a curriculum once, elective labels are shared within an element and unique
// across linked curricula, and copies keep what they share.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cursus.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/RessourceCursus.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/tables/ServiceModule.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;
// With this option an array call that meets an error is undone as a whole. The label test relies
// on it to find neither a new row nor a new label after a refusal.
constexpr auto cAnnuler = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
constexpr auto cModule = TypeGenreApport::ApportModule;

// Each test starts from its own planning with one curriculum, C, holding M1 and M2, while Libre is
// linked to nothing. That difference matters: the checks across a curriculum reach M1 and M2 but
// not Libre until a test links it.
class ServiceCursusTest : public testing::Test {
protected:
    // The body runs after the member initialisers below, so the services and tables it uses are
    // already resolved.
    ServiceCursusTest() {
        Cursus->Creer(u"Licence essai"_qs, u"LE"_qs, C);
        Modules->CreerAvecCode(u"Algèbre essai"_qs, u"ALG"_qs, M1);
        Modules->Creer(u"Analyse essai"_qs, M2);
        Modules->Creer(u"Libre essai"_qs, Libre);
        // The second link overwrites the number of the first; no test needs either one.
        TNumero<TXiRelationCursusModule> r;
        Cursus->AjouterModule(C, M1, r);
        Cursus->AjouterModule(C, M2, r);
    }
    // Adds one subject to a module and returns the number of the new row. A refusal leaves as an
    // exception, which is why tests wrap the call in MessageRefus. ALibelle 0 means the row has no
    // elective label.
    uint32_t Ajouter(uint32_t AMatiere, uint32_t AModule,
                     TypeNatureApport ANature = TypeNatureApport::NA_Obligatoire, uint32_t ALibelle = 0) {
        TNumero<TXiMatiereCursus> n;
        MatieresCursus->CreerPourLElementDuGenre(AMatiere, cModule, AModule, ANature, 3, ALibelle, n);
        return n;
    }
    // This overload takes a row number and dereferences the record, so the row must exist. The one
    // below looks a row up by module and subject and returns its number, 0 when there is none.
    // Tests nest them, as in Ligne(Ligne(M1, Matiere(1))).
    const TypeMatiereCursus& Ligne(uint32_t n) { return *Lignes->GetPointeurArticleExistant(n); }
    uint32_t Ligne(uint32_t AModule, uint32_t AMatiere) {
        return Lignes->ChercherMatiereCursus(cModule, AModule, AMatiere);
    }
    // The at() call throws if the generated planning is too small; the tests go up to index 3, so
    // they need four subjects.
    uint32_t Matiere(size_t i) const { return S.P.Matieres.at(i); }

    // Must stay the first member: the services and tables below are taken from it as they are
    // initialised, in declaration order, and it is destroyed after them.
    test::TPlanningServicesCours S;
    Ref<IServiceCursus> Cursus = ServiceDeLaBaseRequis<IServiceCursus>(*S.Liste());
    Ref<IServiceModule> Modules = ServiceDeLaBaseRequis<IServiceModule>(*S.Liste());
    Ref<IServiceMatiereCursus> MatieresCursus = ServiceDeLaBaseRequis<IServiceMatiereCursus>(*S.Liste());
    TXiMatiereCursus* Lignes = S.Base().ObjetRequis<TXiMatiereCursus>();
    TXiLibelleMatiereCursus* Libelles = S.Base().ObjetRequis<TXiLibelleMatiereCursus>();
    TXiModule* TableModules = S.Base().ObjetRequis<TXiModule>();
    TNumero<TXiCursus> C;
    TNumero<TXiModule> M1, M2, Libre;
};

TEST_F(ServiceCursusTest, ASubjectReachesACurriculumOnce) {
    // C holds M1, so from here on the curriculum reaches subject 0, and each later attempt meets
    // that row by a different path.
    Ajouter(Matiere(0), M1);
    const QString deja = u"Le cursus contient déjà au moins une matière de ce module"_qs;
    EXPECT_EQ(MessageRefus([&] { Ajouter(Matiere(0), M2); }), deja);
    TNumero<TXiMatiereCursus> n;
    // The same refusal applies when the subject is attached to the curriculum itself rather than
    // to one of its modules.
    EXPECT_EQ(MessageRefus([&] {
                  MatieresCursus->CreerPourLElementDuGenre(Matiere(0), TypeGenreApport::ApportCursus, C,
                                                           TypeNatureApport::NA_Obligatoire, 0, 0, n);
              }),
              deja);
    // A module no curriculum holds is checked by the table's own key only.
    Ajouter(Matiere(0), Libre);
    // The wording is left open here, since this refusal does not come from the curriculum check.
    EXPECT_FALSE(MessageRefus([&] { Ajouter(Matiere(0), Libre); }).isEmpty());
    TNumero<TXiRelationCursusModule> relation;
    // The check also runs when a module is linked: Libre carries subject 0, which C already
    // reaches through M1, so the link would bring it in twice.
    EXPECT_EQ(MessageRefus([&] { Cursus->AjouterModule(C, Libre, relation); }), deja);

    // A module a curriculum holds stays; a free one goes with its subjects.
    EXPECT_EQ(MessageRefus([&] { Modules->Supprimer(M1); }), u"Suppression impossible");
    EXPECT_TRUE(TableModules->ArticleExiste(M1));
    Modules->Supprimer(Libre);
    EXPECT_FALSE(TableModules->ArticleExiste(Libre));
    // No row may remain that names the deleted module.
    EXPECT_TRUE(Lignes->GetMatieresDeElement(Libre, cModule).empty());
}

TEST_F(ServiceCursusTest, AnElectiveLabelIsSharedInItsElementAndUniqueInTheLinkedCurricula) {
    // The label is given as text, not as a number, so the service itself has to find an existing
    // label or create one. That lookup is what this test exercises.
    const auto ajouter = [&](uint32_t AMatiere, uint32_t AModule, const QString& ALibelle) {
        return MatieresCursus->AjouterMatieresPourElementsDuGenre(
            {AMatiere}, cModule, {AModule}, TypeNatureApport::NA_AuChoix, ALibelle, 2, cAnnuler);
    };
    ajouter(Matiere(1), M1, u"Options"_qs);
    const uint32_t libelle = Ligne(Ligne(M1, Matiere(1))).NumeroLibelle;
    // A zero here would let the comparison below succeed with two rows that have no label at all.
    ASSERT_NE(libelle, 0u);
    // The same text in another case is the same label.
    ajouter(Matiere(2), M1, u"OPTIONS"_qs);
    EXPECT_EQ(Ligne(Ligne(M1, Matiere(2))).NumeroLibelle, libelle);
    // A new text for M2 that M1 already uses in the same curriculum fails the whole call.
    const int32_t avant = Libelles->NombreArticles();
    // M2 has no such label yet, but M1 does and both hang from C. The text differs in case again,
    // so the comparison across curricula ignores case too.
    EXPECT_EQ(MessageRefus([&] { ajouter(Matiere(3), M2, u"options"_qs); }),
              u"Le libellé existe déjà dans les cursus liés");
    EXPECT_EQ(Ligne(M2, Matiere(3)), 0u);
    // An unchanged count shows that no unused label was left behind by the failed call.
    EXPECT_EQ(Libelles->NombreArticles(), avant);

    // The label goes with the last row that uses it.
    MatieresCursus->Supprimer(Ligne(M1, Matiere(1)));
    // The row of subject 2 still uses the label, so removing the row of subject 1 must not take it
    // away.
    EXPECT_TRUE(Libelles->ArticleExiste(libelle));
    MatieresCursus->Supprimer(Ligne(M1, Matiere(2)));
    EXPECT_FALSE(Libelles->ArticleExiste(libelle));

    // Starting from 99 makes the final 0 meaningful: the call must have written it, to say that no
    // row was created.
    TNumero<TXiApportCursus> cree = 99;
    MatieresCursus->ModifierQuotite(Ajouter(Matiere(3), M1), 1, 0, cree);
    EXPECT_EQ(cree, 0u);
}

// M1 gets one compulsory subject and two electives under one label, so the copy can be checked
// both for the sharing and for the row that has no label.
TEST_F(ServiceCursusTest, AModuleCopyKeepsSharedLabelsSharedUnderANewCopyLabel) {
    Ajouter(Matiere(0), M1);
    TNumero<TXiLibelleMatiereCursus> libelle;
    MatieresCursus->CreerLibelle(u"Options"_qs, 4, libelle);
    Ajouter(Matiere(1), M1, TypeNatureApport::NA_AuChoix, libelle);
    Ajouter(Matiere(2), M1, TypeNatureApport::NA_AuChoix, libelle);

    TNumero<TXiModule> copie1, copie2;
    Modules->Dupliquer(M1, copie1);
    // The second copy finds the first copy's label already taken and must be numbered, which gives
    // the "(2)" checked below.
    Modules->Dupliquer(M1, copie2);
    const TypeModule& a = *TableModules->GetPointeurArticleExistant(copie1);
    const TypeModule& b = *TableModules->GetPointeurArticleExistant(copie2);
    EXPECT_TRUE(a.Libelle.startsWith(u"Algèbre essai - Copie"_qs)) << a.Libelle.toStdString();
    EXPECT_NE(a.Libelle, b.Libelle);
    EXPECT_TRUE(b.Libelle.contains(u"(2)"_qs)) << b.Libelle.toStdString();
    EXPECT_EQ(a.Code, u"ALG"_qs);
    // Copying must leave the source module under its own label.
    EXPECT_EQ(TableModules->GetPointeurArticleExistant(M1)->Libelle, u"Algèbre essai"_qs);

    EXPECT_EQ(Lignes->GetMatieresDeElement(copie1, cModule).size(), 3u);
    const uint32_t l1 = Ligne(Ligne(copie1, Matiere(1))).NumeroLibelle;
    EXPECT_NE(l1, 0u);
    // The copy gets a label of its own. Were it to point at the original's, a change made for one
    // module would show in the other.
    EXPECT_NE(l1, libelle);
    // Both electives of the copy must point at the same new label, not at one new label per row.
    EXPECT_EQ(Ligne(Ligne(copie1, Matiere(2))).NumeroLibelle, l1);
    EXPECT_EQ(Ligne(Ligne(copie1, Matiere(0))).NumeroLibelle, 0u);
    // The new label takes over the 4 given when the original was created.
    EXPECT_EQ(Libelles->GetPointeurArticleExistant(l1)->ECTS, 4);
}

TEST_F(ServiceCursusTest, ACopyLabelKeepsFiftyCharactersAndStopsAfterAHundredTries) {
    // The name's blanks at either end are trimmed.
    EXPECT_EQ(LibelleCopie(u"Algèbre"_qs, [](const QString&) { return true; }), u"Algèbre - Copie"_qs);
    int essais = 0;
    // The callback says whether a candidate is accepted. Refusing each one forces the search to
    // its limit, and the 60-letter name forces a cut: with "(100)" at the end, at most 45 of the
    // 50 characters remain for what comes before it.
    const QString dernier = LibelleCopie(QString(60, u'x'), [&](const QString& ALibelle) {
        ++essais;
        EXPECT_LE(ALibelle.size(), 50);
        return false;
    });
    EXPECT_EQ(essais, 100);
    // When the tries run out, the last candidate is returned although it was refused, so a caller
    // cannot take the result as proof that the label is free.
    EXPECT_TRUE(dernier.endsWith(u"(100)"_qs)) << dernier.toStdString();
}

TEST_F(ServiceCursusTest, ArraysAddModulesToCurriculaAndTakeAwayRowsLabelsAndModules) {
    constexpr auto cContinuer = TypeOptionOperationTableau::OOT_ContinuerSiErreur;
    // Stands for a number that no curriculum, row or label of this small planning has.
    constexpr uint32_t cAbsent = 99999;
    // Lists the elements an array call failed on. A result without the array interface gives an
    // empty list, so comparing with {cAbsent} also proves that such a result came back.
    const auto enErreur = [](const Ref<IResultat>& r) {
        const auto t = Supports<IResultatOperationTableau>(r);
        return t ? t->ArticlesEnErreur() : TCardinalDynArray{};
    };
    // Takes its argument by value and sorts the copy, so the comparisons do not depend on the
    // order in which the tables return their rows.
    const auto trie = [](std::vector<uint32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    TNumero<TXiCursus> c2;
    Cursus->Creer(u"Master essai"_qs, u"ME"_qs, c2);
    auto* relations = S.Base().ObjetRequis<TXiRelationCursusModule>();
    // Each curriculum gets the modules; a missing one is listed and the others done.
    EXPECT_EQ(enErreur(Cursus->AjouterModulesPourTableau({C, cAbsent, c2}, {Libre}, cContinuer)),
              TCardinalDynArray{cAbsent});
    // c2 comes after the missing number in the list, so its link proves that the call went on past
    // the failure.
    EXPECT_EQ(trie(relations->GetCursusDuModule(Libre)), trie({C, c2}));

    TNumero<TXiLibelleMatiereCursus> options, libres;
    MatieresCursus->CreerLibelle(u"Options"_qs, 2, options);
    MatieresCursus->CreerLibelle(u"Libres"_qs, 1, libres);
    const uint32_t donnee = Ajouter(Matiere(0), M1);
    Ajouter(Matiere(1), M2, TypeNatureApport::NA_AuChoix, options);
    Ajouter(Matiere(2), M2, TypeNatureApport::NA_AuChoix, options);
    const uint32_t gardee = Ajouter(Matiere(3), M1);
    // C already reaches subjects 0 to 3 through M1 and M2 and now holds Libre as well, so putting
    // one of those in Libre would be refused. A fifth subject is needed.
    TNumero<TXiMatiere> cinquieme;
    ServiceDeLaBaseRequis<IServiceMatiere>(*S.Liste())->Creer(u"E"_qs, u"Économie essai"_qs, 0, cinquieme);
    const uint32_t libre = Ajouter(cinquieme, Libre, TypeNatureApport::NA_AuChoix, libres);

    // The rows given and those of the labels go, and the modules leave that curriculum only.
    EXPECT_FALSE(Cursus->Enlever({C}, {Libre}, {donnee}, {options}, cContinuer));
    EXPECT_FALSE(Lignes->ArticleExiste(donnee));
    EXPECT_TRUE(Lignes->GetMatieresDeLibelle(options).empty());
    // Nothing uses the label once its two rows are gone, so it goes as well.
    EXPECT_FALSE(Libelles->ArticleExiste(options));
    EXPECT_TRUE(Lignes->ArticleExiste(gardee));
    EXPECT_EQ(relations->GetCursusDuModule(Libre), std::vector<uint32_t>{c2});
    // M1 and M2 lost rows but were not among the modules to remove, so they stay linked.
    EXPECT_EQ(trie(relations->GetModulesDuCursus(C)), trie({M1, M2}));

    // Missing rows count as failures; missing labels are passed over.
    int32_t echecs = -1;
    // gardee is removed by its row number and libre through its label. Of the two missing numbers,
    // just the one in the row list counts, hence 1 failure and not 2. The initial -1 shows that
    // the count was written.
    MatieresCursus->SupprimerMatieresPourTableau({gardee, cAbsent}, {libres, cAbsent}, echecs, cContinuer);
    EXPECT_EQ(echecs, 1);
    EXPECT_FALSE(Lignes->ArticleExiste(gardee));
    EXPECT_FALSE(Lignes->ArticleExiste(libre));
    EXPECT_FALSE(Libelles->ArticleExiste(libres));
}

TEST_F(ServiceCursusTest, EachSetterChangesItsFieldsOnlyAndListsAMissingRow) {
    constexpr auto cContinuer = TypeOptionOperationTableau::OOT_ContinuerSiErreur;
    constexpr uint32_t cAbsent = 99999;
    TNumero<TXiLibelleMatiereCursus> libelle;
    MatieresCursus->CreerLibelle(u"Options"_qs, 4, libelle);
    const uint32_t n = Ajouter(Matiere(0), M1, TypeNatureApport::NA_AuChoix, libelle);
    const auto enErreur = [](const Ref<IResultat>& r) {
        const auto t = Supports<IResultatOperationTableau>(r);
        return t ? t->ArticlesEnErreur() : TCardinalDynArray{};
    };
    // The missing row comes last here and first in the next call, so both orders are covered: a
    // failure neither undoes the row before it nor stops the one after it.
    EXPECT_EQ(enErreur(MatieresCursus->ModifierECTSPourTableau({n, cAbsent}, 2.5, cContinuer)),
              TCardinalDynArray{cAbsent});
    // Exact comparison is sound because 2.5 has an exact binary representation.
    EXPECT_EQ(Ligne(n).ECTS, 2.5);
    EXPECT_EQ(Ligne(n).Nature, TypeNatureApport::NA_AuChoix);
    EXPECT_EQ(enErreur(MatieresCursus->ModifierNaturePourTableau(
                  {cAbsent, n}, TypeNatureApport::NA_Obligatoire, cContinuer)),
              TCardinalDynArray{cAbsent});
    EXPECT_EQ(Ligne(n).Nature, TypeNatureApport::NA_Obligatoire);
    EXPECT_EQ(Ligne(n).ECTS, 2.5);
    MatieresCursus->ModifierNatureEtECTS(n, TypeNatureApport::NA_AuChoix, 1);
    EXPECT_EQ(Ligne(n).Nature, TypeNatureApport::NA_AuChoix);
    EXPECT_EQ(Ligne(n).ECTS, 1);
    // The label has survived the passage through NA_Obligatoire above: changing the nature does
    // not detach it.
    EXPECT_EQ(Ligne(n).NumeroLibelle, libelle);
    // This changes the label's own ECTS, a field apart from the row's, and the empty result means
    // that no error was reported.
    EXPECT_FALSE(MatieresCursus->ModifierECTSPourTableauLibelles({libelle}, 6, cContinuer));
    EXPECT_EQ(Libelles->GetPointeurArticleExistant(libelle)->ECTS, 6);
    EXPECT_EQ(Libelles->GetPointeurArticleExistant(libelle)->Libelle, u"Options"_qs);
}

TEST_F(ServiceCursusTest, ACurriculumAResourceFollowsIsNotDeleted) {
    auto* suivis = S.Base().ObjetRequis<TXiRessourceCursus>();
    TypeRessourceCursus r;
    // Gives the fields not set below their starting values before the row goes into the table.
    suivis->InitialiserArticle(&r);
    r.NumeroRessource = S.P.Classes.front();
    r.NumeroCursus = C;
    // The row is written straight into the table, without going through a service, to set up the
    // one obstacle to the deletion. Taking it out again is enough for the same call to succeed.
    const uint32_t suivi = suivis->AjouterArticle(r);
    EXPECT_EQ(MessageRefus([&] { Cursus->Supprimer(C); }), u"Suppression impossible");
    suivis->SupprimerArticle(suivi);
    Cursus->Supprimer(C);
    EXPECT_FALSE(S.Base().ObjetRequis<TXiCursus>()->ArticleExiste(C));
    // The links to the modules go with the curriculum, so M1 is no longer held by one.
    EXPECT_TRUE(S.Base().ObjetRequis<TXiRelationCursusModule>()->GetCursusDuModule(M1).empty());
}

}  // namespace
}  // namespace orv
