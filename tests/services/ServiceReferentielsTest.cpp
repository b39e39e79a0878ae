// The referential services (kinship links, places, admission modes, countries, provinces,
// professions) and the hour-label and translation services, on a generated planning in
// service.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresModificationTraduction.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/Responsable.h"
#include "model/reference/ListesPersonnes.h"
#include "services/tables/ServiceReferentiels.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;
// What Supprimer answers when another record still points to the row. Places, countries and
// provinces are refused this way; links, professions and admission modes are cleared from their
// holders instead.
const QString cEnUsage = u"Erreur(s) lors de la suppression d'un article"_qs;

// Reaches services and tables by type through two small templates, so a test can act by a service
// and check the table behind it. The helpers write guardians and students straight into their
// tables, which sets up references without going through the services under test.
class ServiceReferentielsTest : public testing::Test {
protected:
    template <class I>
    Ref<I> Service() {
        // Asks the base again at each call, so a test may fetch a service before or after
        // connecting another user.
        return ServiceDeLaBaseRequis<I>(*S.Liste());
    }
    template <class T>
    T& Table() {
        return *S.Base().ObjetRequis<T>();
    }
    // The counter gives each guardian a different name, Garant 1, Garant 2 and so on. A profession
    // of 0 means none.
    uint32_t Responsable(uint32_t AProfession = 0) {
        TypeResponsable r;
        Table<TXiResponsable>().InitialiserArticle(&r);
        r.Nom = u"Garant %1"_qs.arg(++FResponsables);
        r.NumeroProfession = AProfession;
        return Table<TXiResponsable>().AjouterArticle(r);
    }
    // Changes a copy and gives it back through ModifierArticle, so the table is told of the
    // change; writing through the pointer would bypass it.
    template <class C>
    void ModifierEleve(uint32_t AEleve, C&& AChanger) {
        TypeEleve e = *Table<TXiEleve>().GetPointeurArticleExistant(AEleve);
        AChanger(e);
        Table<TXiEleve>().ModifierArticle(AEleve, e);
    }

    test::TPlanningServicesCours S;

private:
    int FResponsables = 0;
};

// Runs the same walk on lists with and without place 0, on the end of the day and on an empty
// list. The end flags are shifted by one place relative to the start flags, which is easy to break
// when the loop is changed.
TEST_F(ServiceReferentielsTest, TheBoundaryWalkSetsTheEndOfThePlaceBeforeEachListedPlace) {
    auto& bloc = Table<TParametresLibelleHeure>();
    const int32_t derniere = Table<TParametresTemps>().PlacesParJour() - 1;
    // The fixed lists go up to place 5. With a last place of at least 6, none of them touches the
    // rule for the end of the day by accident.
    ASSERT_GE(derniere, 6);
    const Ref<IServiceLibelleHeure> service = Service<IServiceLibelleHeure>();
    struct Cas {
        const char* Nom;
        TIntegerDynArray Places;
        TBooleanDynArray Fins;
        std::map<int32_t, bool> FinsAttendues;  // every other end flag stays true
    };
    // Traced for 3 4 5 with ends false, true, false: the end of 3 takes E[1], true; the end of 4
    // takes E[2], false; the end of 5 is left alone. For the last two places, E[1] would make the
    // end of the place before last false, but nothing is written there.
    const Cas cas[] = {
        // With place 0 the end flag before P[i] is E[i - 1]; the last place's is not set.
        {"0 1 2", {0, 1, 2}, {false, true, false}, {{0, false}, {1, true}, {2, true}}},
        // Without place 0 it is E[i]; E[0] is never read.
        {"3 4 5", {3, 4, 5}, {false, true, false}, {{3, true}, {4, false}, {5, true}}},
        // Nothing before the last place of the day.
        {"last two", {derniere - 1, derniere}, {false, false}, {{derniere - 1, true}, {derniere, true}}},
        {"none", {}, {}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each case starts with all flags true, so a false found afterwards was written by this
        // walk and not by an earlier case.
        for (int32_t p = 0; p <= derniere; ++p)
            for (const TypePositionPlage position : {H_Debut, H_Fin})
                bloc.SetVisibleEcranTarquo(position, p, true);
        // The starts are all false, which makes the expectation simple: a start is hidden exactly
        // when its place is listed.
        const TBooleanDynArray debuts(c.Places.size(), false);
        service->ModifierTableauVisibleEcranTarquo(c.Places, debuts, c.Fins);
        for (int32_t p = 0; p <= derniere; ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(bloc.GetVisibleEcranTarquo(H_Debut, p), !c.Places.contains(p));
            const auto fin = c.FinsAttendues.find(p);
            // A place absent from FinsAttendues must still be true, which catches a walk that
            // writes one place too far.
            EXPECT_EQ(bloc.GetVisibleEcranTarquo(H_Fin, p), fin == c.FinsAttendues.end() || fin->second);
        }
    }
    // Each walk sets its own flag; short arrays change nothing.
    bloc.SetVisibleImpressionPlanning(H_Fin, 0, true);
    // Hides the end of place 0 for printing only. The screen flag of the same place is still true
    // from the empty case, so a mix-up between the two flags would show.
    service->ModifierTableauVisibleImpressionPlanning({0, 1}, {false, false}, {false, false});
    EXPECT_FALSE(bloc.GetVisibleImpressionPlanning(H_Fin, 0));
    EXPECT_TRUE(bloc.GetVisibleEcranTarquo(H_Fin, 0));
    // Two places but a single start flag. The start of place 0 is checked right after: had the
    // walk begun before comparing the lengths, it would now be false.
    EXPECT_EQ(MessageRefus([&] {
                  service->ModifierTableauVisibleEcranTarquo({0, 1}, {false}, {false, false});
              }),
              u"Contexte d'appel incorrect"_qs);
    EXPECT_TRUE(bloc.GetVisibleEcranTarquo(H_Debut, 0));
    // The hours are not shifted: both the start and the end go to place 2 itself, unlike the
    // visibility flags.
    service->ModifierTableauHoraire({2}, {u"09h00"_qs}, {u"09h30"_qs});
    EXPECT_EQ(bloc.GetHoraire(H_Debut, 2), u"09h00"_qs);
    EXPECT_EQ(bloc.GetHoraire(H_Fin, 2), u"09h30"_qs);
}

// Covers the special inputs of the translation arrays: a null value, too many pairs, and the
// marker used as a key.
TEST_F(ServiceReferentielsTest, TranslationsStopAtTheMarkerAndNinePairsChangeNothing) {
    auto& bloc = Table<TParametresModificationTraduction>();
    bloc.SetTraductions(u"k1"_qs, u"ancienne"_qs);
    const Ref<IServiceModificationTraduction> service = Service<IServiceModificationTraduction>();
    // A null QString as the value takes the key out of the block instead of storing an empty
    // translation, while the other pair of the same call is added.
    service->ModifierOuAjouterTraductions({u"k1"_qs, u"k2"_qs}, {QString(), u"t2"_qs});
    EXPECT_FALSE(bloc.Traductions().contains(u"k1"_qs));
    EXPECT_EQ(bloc.GetTraductions(u"k2"_qs), u"t2"_qs);

    const TypeTraductions avant = bloc.Traductions();
    TDynArray<QString> clefs, valeurs;
    for (int i = 1; i <= 9; ++i) {
        clefs << u"n%1"_qs.arg(i);
        valeurs << u"v%1"_qs.arg(i);
    }
    // Nine pairs raise ERangeError, and the comparison with avant shows that none of them was
    // written, not even the first ones.
    EXPECT_THROW(service->ModifierOuAjouterTraductions(clefs, valeurs), ERangeError);
    EXPECT_EQ(bloc.Traductions(), avant);

    // The marker is given in capitals, so it is recognised whatever its case. The pair before it
    // is stored and the pair after it is not read, without any error.
    service->ModifierOuAjouterTraductions({u"a"_qs, cMarqueurTraductionVide.toUpper(), u"c"_qs},
                                          {u"1"_qs, u"2"_qs, u"3"_qs});
    EXPECT_EQ(bloc.GetTraductions(u"a"_qs), u"1"_qs);
    EXPECT_FALSE(bloc.Traductions().contains(u"c"_qs));
    service->ModifierAvecRemplacement(false);
    EXPECT_FALSE(bloc.AvecRemplacement());
}

// Deletion is refused as long as a reference remains and succeeds once it is gone. The place of
// birth is held by a student, the country by a place.
TEST_F(ServiceReferentielsTest, APlaceOrCountryStillUsedStaysAndAnUnusedOneGoes) {
    const Ref<IServiceLieu> lieux = Service<IServiceLieu>();
    const Ref<IServicePays> pays = Service<IServicePays>();
    TNumero<TXiPays> france;
    TNumero<TXiLieu> ville, naissance;
    pays->Creer(u"Terre lointaine"_qs, u"lointaine"_qs, u"TL"_qs, france);
    lieux->Creer(u"Bourg"_qs, france, ville);
    lieux->Creer(u"Village"_qs, 0, naissance);
    ModifierEleve(S.P.Eleves.at(0), [&](TypeEleve& e) { e.InfoNaissance.NumeroLieu = naissance; });

    EXPECT_EQ(MessageRefus([&] { lieux->Supprimer(naissance); }), cEnUsage);
    EXPECT_EQ(MessageRefus([&] { pays->Supprimer(france); }), cEnUsage);
    EXPECT_TRUE(Table<TXiLieu>().ArticleExiste(naissance));
    EXPECT_TRUE(Table<TXiPays>().ArticleExiste(france));
    // An unknown country number raises a different exception from a refusal by the service, and
    // the place keeps the country it had.
    EXPECT_THROW(lieux->ModifierPays(ville, 987654), EExceptionArticleInexistant);
    EXPECT_EQ(Table<TXiLieu>().GetPointeurArticleExistant(ville)->NumeroPays, france);

    // The order matters: the place is the one holding the country, so it has to go first for the
    // second deletion to succeed.
    lieux->Supprimer(ville);
    pays->Supprimer(france);
    EXPECT_FALSE(Table<TXiLieu>().ArticleExiste(ville));
    EXPECT_FALSE(Table<TXiPays>().ArticleExiste(france));
    // 0 stands for no country in a reference, but it is not a row that can be deleted.
    EXPECT_THROW(pays->Supprimer(0), EExceptionArticleInexistant);

    const Ref<IServiceProvince> provinces = Service<IServiceProvince>();
    TNumero<TXiProvince> province;
    provinces->Creer(u"Nord"_qs, province);
    provinces->Modifier(province, u"Sud"_qs);
    EXPECT_EQ(Table<TXiProvince>().GetPointeurArticleExistant(province)->Nom, u"Sud"_qs);
    // Here the reference sits in the student's address; it blocks the deletion just as the place
    // of birth did.
    ModifierEleve(S.P.Eleves.at(0), [&](TypeEleve& e) { e.Adresse.NumeroProvince = province; });
    EXPECT_EQ(MessageRefus([&] { provinces->Supprimer(province); }), cEnUsage);
}

// Unlike places and countries, these three tables let a row in use be deleted and set the
// references to 0. The holders themselves must survive.
TEST_F(ServiceReferentielsTest, DeletingALinkOrAProfessionOrAModeFirstClearsWhatNamesIt) {
    // A kinship link held by two relations.
    TNumero<TXiLienParente> lien;
    const Ref<IServiceLienParente> liens = Service<IServiceLienParente>();
    liens->Creer(u"Tuteur"_qs, lien);
    const uint32_t garant = Responsable();
    std::vector<uint32_t> relations;
    for (const uint32_t eleve : {S.P.Eleves.at(0), S.P.Eleves.at(1)}) {
        TypeRelationEleveResponsable r;
        Table<TXiRelationEleveResponsable>().InitialiserArticle(&r);
        r.NumeroEleve = eleve;
        r.NumeroResponsable = garant;
        // Below the student's guardians from the generated planning.
        for (const uint32_t autre : Table<TXiRelationEleveResponsable>().RelationsDEleve(eleve))
            r.Niveau = std::max(
                r.Niveau, Table<TXiRelationEleveResponsable>().GetPointeurArticleExistant(autre)->Niveau);
        // One more than the highest level found: with guardians at levels 1 and 2, the new
        // relation takes 3 and does not collide with them.
        ++r.Niveau;
        r.NumeroLienParente = lien;
        relations.push_back(Table<TXiRelationEleveResponsable>().AjouterArticle(r));
    }
    liens->Supprimer(lien);
    EXPECT_FALSE(Table<TXiLienParente>().ArticleExiste(lien));
    for (const uint32_t r : relations)
        EXPECT_EQ(Table<TXiRelationEleveResponsable>().GetPointeurArticleExistant(r)->NumeroLienParente, 0u);

    // A profession three guardians hold.
    TNumero<TXiProfession> profession;
    const Ref<IServiceProfession> professions = Service<IServiceProfession>();
    professions->Creer(u"Boulanger"_qs, profession);
    // Several holders, so that a clearing loop that stopped after the first one would be noticed.
    const std::vector<uint32_t> garants = {Responsable(profession), Responsable(profession),
                                           Responsable(profession)};
    professions->Supprimer(profession);
    EXPECT_FALSE(Table<TXiProfession>().ArticleExiste(profession));
    for (const uint32_t g : garants)
        EXPECT_EQ(Table<TXiResponsable>().GetPointeurArticleExistant(g)->NumeroProfession, 0u);

    // An admission mode keeps 60 characters and leaves its students when it goes.
    TNumero<TXiModaliteAdmission> modalite;
    const Ref<IServiceModaliteAdmission> modalites = Service<IServiceModaliteAdmission>();
    // 62 characters go in, 61 times a and one b; the first 60 are kept and the creation is not
    // refused.
    modalites->Creer(QString(61, u'a') + u"b"_qs, modalite);
    EXPECT_EQ(Table<TXiModaliteAdmission>().GetPointeurArticleExistant(modalite)->Libelle.VersChaine(),
              QString(60, u'a'));
    ModifierEleve(S.P.Eleves.at(0), [&](TypeEleve& e) { e.InfoAnnee.NumeroModaliteAdmission = modalite; });
    modalites->Supprimer(modalite);
    EXPECT_FALSE(Table<TXiModaliteAdmission>().ArticleExiste(modalite));
    EXPECT_EQ(
        Table<TXiEleve>().GetPointeurArticleExistant(S.P.Eleves.at(0))->InfoAnnee.NumeroModaliteAdmission,
        0u);
}

// The link is created while the fixture still has full rights, so the refusals below concern a row
// that exists and could otherwise be deleted.
TEST_F(ServiceReferentielsTest, WithoutTheRightsOnParentsALinkIsRefusedAndAConsultantChangesNothing) {
    TNumero<TXiLienParente> lien;
    TNumero<TXiLieu> lieu;
    Service<IServiceLienParente>()->Creer(u"Oncle"_qs, lien);
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    const QString refus = u"Droits insuffisants"_qs;
    EXPECT_EQ(MessageRefus([&] { Service<IServiceLienParente>()->Supprimer(lien); }), refus);
    EXPECT_EQ(MessageRefus([&] { Service<IServiceLienParente>()->SupprimerTableau({lien}, {}); }), refus);
    EXPECT_EQ(MessageRefus([&] { Service<IServiceLieu>()->Creer(u"Hameau"_qs, 0, lieu); }), refus);
    EXPECT_EQ(MessageRefus([&] { Service<IServiceLibelleHeure>()->ModifierHoraire(H_Debut, 0, u"7h"_qs); }),
              refus);
    // The array methods refuse the whole array, not each element.
    EXPECT_EQ(MessageRefus([&] { Service<IServiceLieu>()->ModifierPaysTableau({lieu}, 0, {}); }), refus);
    // Even an empty array is refused: the right is checked before the elements are looked at.
    EXPECT_EQ(MessageRefus([&] { Service<IServiceProfession>()->SupprimerTableau({}, {}); }), refus);
    EXPECT_TRUE(Table<TXiLienParente>().ArticleExiste(lien));
    // Creer was refused above, so its output argument was never filled.
    EXPECT_EQ(lieu, 0u);
}

}  // namespace
}  // namespace orv
