// The services of internships on the tiny generated planning in service: companies and
// the functions held there, tutors, and the internships with their date ranges.
#include <gtest/gtest.h>

#include <functional>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/Stage.h"
#include "model/reference/ListesPersonnes.h"
#include "services/tables/ServiceEntreprise.h"
#include "services/tables/ServiceMaitreDeStage.h"
#include "services/tables/ServiceStage.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

// Every test builds its own fixture, so each starts from a freshly generated planning and may
// change it freely. The tests act through the services and then read the outcome straight from the
// tables below, so a service that answers well but writes nothing is caught.
class ServicesStagesTest : public testing::Test {
protected:
    // The interface given as template argument selects the service. It is looked up again at each
    // call, so a test can connect a user first and have the lookup made under that user.
    template <class I>
    Ref<I> Service() {
        return ServiceDeLaBaseRequis<I>(*Pl.Liste());
    }
    // Returns a reference to the row in the table, not a copy: a test that needs the state from
    // before a change has to copy it first.
    const TypeEntreprise& Entreprise(uint32_t n) const { return *Entreprises->GetPointeurArticleExistant(n); }
    const TypeStage& Stage(uint32_t n) const { return *Stages->GetPointeurArticleExistant(n); }
    // A sent letter to ANumero of kind AGenre, named ANom.
    uint32_t Lettre(TypeGenreIndividuMessage AGenre, uint32_t ANumero, const QString& ANom) {
        TypeLettreEnvoyeeCP l;
        // The row is initialised before its fields are set; the other way round, initialising
        // could wipe the recipient just written.
        Lettres->InitialiserArticle(&l);
        l._GenreDestinataire = int32_t(AGenre);
        l.NumeroDestinataire = ANumero;
        l.NomDestinataire = ANom;
        return Lettres->AjouterArticle(l);
    }
    // The date ranges of an internship, in ascending number.
    std::vector<TypeIntervalDateTime> Dates(uint32_t AStage) {
        std::vector<TypeIntervalDateTime> r;
        // Nothing is sorted here: the order is the one GetDatesDuStage gives, and the comparisons
        // with whole vectors further down depend on it.
        for (const uint32_t n : DatesStages->GetDatesDuStage(AStage)) {
            const TypeDatesDeStage& d = *DatesStages->GetPointeurArticleExistant(n);
            r.emplace_back(d.DateDebut, d.DateFin);
        }
        return r;
    }

    // Must stay the first member. Members are initialised in the order of their declaration, and
    // the table pointers that follow are taken from Pl.B.
    test::TPlanningServiceCours Pl;
    TXiEntreprise* Entreprises = Pl.B.ObjetRequis<TXiEntreprise>();
    TXiMaitreDeStage* Maitres = Pl.B.ObjetRequis<TXiMaitreDeStage>();
    TXiStage* Stages = Pl.B.ObjetRequis<TXiStage>();
    TXiDatesDeStage* DatesStages = Pl.B.ObjetRequis<TXiDatesDeStage>();
    TXiLettreEnvoyee* Lettres = Pl.B.ObjetRequis<TXiLettreEnvoyee>();
};

TEST_F(ServicesStagesTest, ACompanysReferencesTakeZeroOrARowAndItsTextsAsGiven) {
    const Ref<IServiceEntreprise> service = Service<IServiceEntreprise>();
    TNumero<TXiEntreprise> n;
    // The service hands back the new row's number through its last argument, and every later call
    // names the company by it.
    service->Creer(u"Atelier Dupont"_qs, n);
    ASSERT_EQ(Entreprise(n).Nom, u"Atelier Dupont"_qs);
    // The first town of the planning serves as a valid reference; at(0) throws if there is none,
    // instead of reading past the list.
    const uint32_t lieu = Pl.B.ObjetRequis<TXiLieu>()->ListeNumeros().at(0);
    service->ModifierVille(n, lieu);
    EXPECT_EQ(Entreprise(n).Adresse.Ville, lieu);
    // A number that is no place raises and changes nothing; 0 clears the town.
    EXPECT_THROW(service->ModifierVille(n, 999999), EExceptionArticleInexistant);
    // The town set before the refused call must still be there: the check of the reference comes
    // before the write.
    EXPECT_EQ(Entreprise(n).Adresse.Ville, lieu);
    service->ModifierVille(n, 0);
    EXPECT_EQ(Entreprise(n).Adresse.Ville, 0u);
    // The contact person's function is checked like the town, and an unknown company is refused in
    // the same way as an unknown reference.
    EXPECT_THROW(service->ModifierFonctionResponsable(n, 999999), EExceptionArticleInexistant);
    EXPECT_THROW(service->ModifierNom(999999, u"X"_qs), EExceptionArticleInexistant);

    service->ModifierAdresse3(n, u"Bâtiment C"_qs);
    service->ModifierTelephonePortableNumeroResponsable(n, u"0611223344"_qs);
    service->ModifierNomResponsable(n, u"DUPONT"_qs);
    service->ModifierAPE(n, u"6201Z"_qs);
    EXPECT_EQ(Entreprise(n).Adresse.Adresse3, u"Bâtiment C"_qs);
    EXPECT_EQ(Entreprise(n).Responsable.TelephonePortable.Numero, u"0611223344"_qs);
    EXPECT_EQ(Entreprise(n).Responsable.Nom, u"DUPONT"_qs);
    EXPECT_EQ(Entreprise(n).APE, u"6201Z"_qs);
    // The first address line was never set. It must still be empty, which shows that writing the
    // third line did not land in another one.
    EXPECT_EQ(Entreprise(n).Adresse.Adresse1, QString());

    // A function in companies: a contact person holds it, so it stays until released.
    const Ref<IServiceFonctionDansEntreprise> fonctions = Service<IServiceFonctionDansEntreprise>();
    TNumero<TXiFonctionDansEntreprise> f;
    fonctions->Ajouter(u"Directeur technique"_qs, f);
    // The order matters from here: the function is assigned, its deletion refused, its name
    // changed while still held, then the reference set to 0, and only then does the deletion go
    // through.
    service->ModifierFonctionResponsable(n, f);
    // Only a non-empty refusal is asked for, so the wording can change without breaking this test.
    EXPECT_FALSE(test::ClasseEtMessageRefus([&] { fonctions->Supprimer(f); }).isEmpty());
    fonctions->Modifier(f, u"Directrice technique"_qs);
    service->ModifierFonctionResponsable(n, 0);
    fonctions->Supprimer(f);
    EXPECT_FALSE(Pl.B.ObjetRequis<TXiFonctionDansEntreprise>()->ArticleExiste(f));
    // Zero is accepted as a reference meaning none, but it is no row that can be deleted.
    EXPECT_THROW(fonctions->Supprimer(0), EExceptionArticleInexistant);
}

TEST_F(ServicesStagesTest, ADeletionLeavesTheLettersWithTheNameAndNumberZeroUnlessRefused) {
    const Ref<IServiceEntreprise> entreprises = Service<IServiceEntreprise>();
    ASSERT_FALSE(Pl.P.Stages.empty());
    // A company an internship names stays, and so do the letters to its contact person.
    const uint32_t hote = Stage(Pl.P.Stages[0]).NumeroEntreprise;
    TNumero<TXiEntreprise> libre;
    entreprises->Creer(u"Sans stage"_qs, libre);
    const uint32_t lettreHote = Lettre(TypeGenreIndividuMessage::GIM_ResponsableEntreprise, hote, u"HOTE"_qs);
    const uint32_t lettreLibre =
        Lettre(TypeGenreIndividuMessage::GIM_ResponsableEntreprise, libre, u"LIBRE"_qs);
    // The refused company comes first in the list on purpose: the second one can only disappear if
    // the deletion goes on after the error. The result is still an error although one of the two
    // rows was deleted.
    const Ref<IResultat> r =
        entreprises->SupprimerTableau({hote, libre}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_TRUE(Entreprises->ArticleExiste(hote));
    EXPECT_FALSE(Entreprises->ArticleExiste(libre));
    // A letter is detached only when its company is really deleted. The host's letter keeps its
    // number; the other drops to 0 and keeps the name, so it still says to whom it was sent.
    EXPECT_EQ(Lettres->GetPointeurArticleExistant(lettreHote)->NumeroDestinataire, hote);
    EXPECT_EQ(Lettres->GetPointeurArticleExistant(lettreLibre)->NumeroDestinataire, 0u);
    EXPECT_EQ(Lettres->GetPointeurArticleExistant(lettreLibre)->NomDestinataire, u"LIBRE"_qs);

    // A tutor without internship goes; the letters keep the name.
    const Ref<IServiceMaitreDeStage> maitres = Service<IServiceMaitreDeStage>();
    TNumero<TXiMaitreDeStage> m;
    // The tutor starts at the host company and is then moved to a new one, so the check after the
    // move cannot pass on the value given at creation.
    maitres->Creer(u"DURAND"_qs, u"Léa"_qs, hote, m);
    TNumero<TXiEntreprise> accueil;
    entreprises->Creer(u"Accueil"_qs, accueil);
    maitres->ModifierEntreprise(m, accueil);
    EXPECT_EQ(Maitres->GetPointeurArticleExistant(m)->NumeroEntreprise, accueil);
    EXPECT_THROW(maitres->ModifierEntreprise(m, 999999), EExceptionArticleInexistant);
    EXPECT_THROW(maitres->ModifierCivilite(m, 999999), EExceptionArticleInexistant);
    maitres->ModifierPrenoms(m, u"Léa Marie"_qs);
    EXPECT_EQ(Maitres->GetPointeurArticleExistant(m)->Prenoms, u"Léa Marie"_qs);
    // The number in a letter means something only together with the kind of recipient, so this
    // letter must be of the tutor kind for the tutor's deletion to reach it.
    const uint32_t lettreMaitre = Lettre(TypeGenreIndividuMessage::GIM_MaitreDeStage, m, u"DURAND"_qs);
    maitres->Supprimer(m);
    EXPECT_FALSE(Maitres->ArticleExiste(m));
    EXPECT_EQ(Lettres->GetPointeurArticleExistant(lettreMaitre)->NumeroDestinataire, 0u);
    EXPECT_EQ(Lettres->GetPointeurArticleExistant(lettreMaitre)->NomDestinataire, u"DURAND"_qs);
}

TEST_F(ServicesStagesTest, NewDatesReplaceThoseOfTheYearAndARangeEndingBeforeItStartsIsRefused) {
    const Ref<IServiceStage> service = Service<IServiceStage>();
    TNumero<TXiStage> stage;
    const uint32_t eleve = Pl.P.Eleves.at(0);
    service->CreerStageEtudiant(eleve, stage);
    EXPECT_EQ(Stage(stage).NumeroEtudiant, eleve);
    // An internship made from a student alone has no company yet, which is stored as 0.
    EXPECT_EQ(Stage(stage).NumeroEntreprise, 0u);
    // The first date of the planning is the boundary: ranges before it belong to an earlier year
    // and survive a later call to ModifierDates.
    const TDateTime premiere = Pl.B.ObjetRequis<TParametresTemps>()->PremiereDate();
    // One range from before the year, one within it.
    service->ModifierDates(stage, {{premiere - 30, premiere - 10}, {premiere + 5, premiere + 40}});
    ASSERT_EQ(Dates(stage).size(), 2u);

    // Of the two ranges stored, -30..-10 lies before the first date and stays, +5..+40 lies in the
    // year and is replaced by +60..+90, which leaves two.
    service->ModifierDates(stage, {{premiere + 60, premiere + 90}});
    EXPECT_EQ(Dates(stage), (std::vector<TypeIntervalDateTime>{{premiere - 30, premiere - 10},
                                                               {premiere + 60, premiere + 90}}));
    // The first range is well formed, the second runs from +9 back to +8. One bad range is enough
    // to have the whole call refused.
    EXPECT_EQ(test::ClasseEtMessageRefus([&] {
                  service->ModifierDates(stage, {{premiere + 1, premiere + 2}, {premiere + 9, premiere + 8}});
              }),
              u"TResultatBaseContexteIncorrect: Contexte d'appel incorrect"_qs);
    EXPECT_EQ(Dates(stage).size(), 2u);
    // No range: only the one from before the year stays.
    service->ModifierDates(stage, {});
    EXPECT_EQ(Dates(stage), (std::vector<TypeIntervalDateTime>{{premiere - 30, premiere - 10}}));

    service->ModifierSujet(stage, u"Réseaux"_qs);
    EXPECT_EQ(Stage(stage).Sujet, u"Réseaux"_qs);
    EXPECT_THROW(service->ModifierMaitreDeStage(stage, 999999), EExceptionArticleInexistant);
    // The student does not exist, so the creation raises. The lines below still use this variable
    // for the internship made above and count on the failed call not changing it.
    EXPECT_THROW(service->CreerStage(999999, 0, 0, stage), EExceptionArticleInexistant);
    service->Supprimer(stage);
    EXPECT_FALSE(Stages->ArticleExiste(stage));
    // The date ranges are rows of their own, so the deletion of the internship has to remove them
    // too.
    EXPECT_TRUE(DatesStages->GetDatesDuStage(stage).empty());
}

TEST_F(ServicesStagesTest, AConsultantChangesNoCompanyTutorNorInternship) {
    ASSERT_FALSE(Pl.P.Stages.empty());
    const uint32_t stage = Pl.P.Stages[0];
    // A copy, not a reference, so that the comparison at the end is with the values from before
    // the calls.
    const TypeStage avant = Stage(stage);
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&Pl.B);
    TNumero<TXiEntreprise> n;
    TNumero<TXiFonctionDansEntreprise> f;
    // The calls are stored as functions so that both the lookup of the service and the call itself
    // run inside the helper that captures the refusal.
    const std::function<void()> appels[] = {
        [&] { Service<IServiceEntreprise>()->Creer(u"X"_qs, n); },
        [&] { Service<IServiceEntreprise>()->ModifierNom(avant.NumeroEntreprise, u"X"_qs); },
        [&] { Service<IServiceEntreprise>()->Supprimer(avant.NumeroEntreprise); },
        [&] { Service<IServiceFonctionDansEntreprise>()->Ajouter(u"X"_qs, f); },
        [&] { Service<IServiceMaitreDeStage>()->ModifierNom(avant.NumeroMaitreDeStage, u"X"_qs); },
        [&] { Service<IServiceMaitreDeStage>()->Supprimer(avant.NumeroMaitreDeStage); },
        [&] { Service<IServiceStage>()->ModifierSujet(stage, u"X"_qs); },
        [&] { Service<IServiceStage>()->ModifierDates(stage, {}); },
        [&] { Service<IServiceStage>()->Supprimer(stage); },
    };
    for (const auto& appel : appels)
        EXPECT_EQ(test::ClasseEtMessageRefus(appel),
                  u"TResultatBaseDroitsInsuffisants: Droits insuffisants"_qs);
    // A refusal message alone would not prove that nothing was written, so the subject, the dates
    // and the company's name are read back from the tables.
    EXPECT_EQ(Stage(stage).Sujet, avant.Sujet);
    EXPECT_FALSE(DatesStages->GetDatesDuStage(stage).empty());
    EXPECT_NE(Entreprise(avant.NumeroEntreprise).Nom, u"X"_qs);
}

TEST_F(ServicesStagesTest, AnInternshipChangeAsksForTheProfilesAccessToInternships) {
    const uint32_t stage = Pl.P.Stages.at(0);
    TypeEnsembleDroits droits = DroitsParDefautModification;
    droits.Exclure(65);  // the access to the internships
    // Makes sure that the number excluded above really is the right to the internships. If the
    // numbering changed, the test would stop here rather than fail further on for an unclear
    // reason.
    ASSERT_FALSE(EnsembleEnDroits(droits).AutoriserAccesStage);
    test::TBaseUtilisateursEssai utilisateurs;
    // The group is of the modifying kind, so the refusal that follows comes from the one right
    // taken away and not from the kind of group.
    utilisateurs.ConnecterGroupe(&Pl.B, GA_Modif, DroitsEnOctets(droits));
    EXPECT_EQ(test::ClasseEtMessageRefus([&] { Service<IServiceStage>()->ModifierSujet(stage, u"X"_qs); }),
              u"TResultatBaseDroitsInsuffisants: Droits insuffisants"_qs);
    // A company is no internship: the same caller renames it.
    const uint32_t entreprise = Stage(stage).NumeroEntreprise;
    // Done under the same connection: this shows that the missing right blocks internships without
    // blocking the other tables.
    Service<IServiceEntreprise>()->ModifierNom(entreprise, u"Y"_qs);
    EXPECT_EQ(Entreprise(entreprise).Nom, u"Y"_qs);
}

}  // namespace
}  // namespace orv
