/*
 * Checks the steps that adapt a planning base just after it has been read, by planting one old or
 * faulty piece of data, running ConvertirApresLecture and comparing the base, the journals and the
 * modified flag with what is expected. Many tests walk a small table of versions, so a step is
 * seen acting on one side of its limit and staying out on the other. The data come from a small
 * generated planning wrapped in a persisted base whose version is set by hand. Steps that act
 * through services meet either journaling doubles defined here or the real services. The served
 * base's entry point, the placing of courses after a time-grid conversion and the test for a free
 * place are also called directly.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Extensions.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Famille.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/Messages.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetCours.h"
#include "netforms/NetTablesCursus.h"
#include "persistance/NetBase.h"
#include "server/ConversionApresLecture.h"
#include "support/BaseServieVide.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ContexteCourriers.h"
#include "support/FixturePoser.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"
#include "support/NetBaseFactice.h"
#include "support/PlanningServicesCours.h"
#include "support/RecensementServiceLocal.h"
#include "support/ServiceCoursFactice.h"

using namespace orv;

namespace {

// A small generated planning behind a persisted base read from AVersion.
struct PlanningConversion {
    // The version set here is the one the base claims to have been read from, and the conversion
    // compares it with its limits. The data themselves are always freshly generated, so each test
    // has to plant what an older base would have contained.
    explicit PlanningConversion(const TypeVersion& AVersion)
        : Planning(test::GenererPlanning(test::TDescriptionPlanning::Minuscule())),
          NetBase(std::make_unique<TNetBase>(
              0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
              Planning.Base.get())) {
        NetBase->SetVersion(AVersion, true);
    }
    // The two accessors dereference without a check, which relies on the generated base having
    // both tables.
    TXiCours& Cours() const { return *Planning.Base->Objet<TXiCours>(); }
    TXiLiensPartie& Liens() const { return *Planning.Base->Objet<TXiLiensPartie>(); }

    // Declared before NetBase, which is built on a raw pointer to its base: it is therefore
    // created first and destroyed last.
    test::TPlanningGenere Planning;
    std::unique_ptr<TNetBase> NetBase;
};

}  // namespace

// A course of duration 0 is given one hour, and since its place was found without a duration it
// ends up failed. The second course shows that a valid duration is left alone.
TEST(ConversionApresLecture, ACourseWithoutDurationGetsOneHourAndFailsItsPlacement) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    PlanningConversion p(TypeVersion{10, 0, 5, 3});
    // Both courses are copied: one to be changed and written back, the other to keep its values
    // from before the conversion for the last comparison.
    TypeCours c = *p.Cours().GetPointeurArticleExistant(p.Planning.CoursPose);
    const TypeCours autre = *p.Cours().GetPointeurArticleExistant(p.Planning.CoursNonPose);
    c.Duree = 0;
    ASSERT_TRUE(p.Cours().ModifierArticleSansControle(p.Planning.CoursPose, c));

    // Starts at true so that the false read afterwards proves the call writes it. The repaired
    // course is reported through the list of changes, not through this flag.
    bool modifie = true;
    std::vector<uint32_t> changes;
    ConvertirApresLecture(*p.NetBase, modifie, &changes);
    EXPECT_FALSE(modifie);
    EXPECT_EQ(changes, std::vector<uint32_t>{p.Planning.CoursPose});
    const TypeCours& apres = *p.Cours().GetPointeurArticleExistant(p.Planning.CoursPose);
    // One hour is counted in places of the grid, so the expected value comes from the time
    // parameters and not from a constant.
    EXPECT_EQ(apres.Duree, p.Planning.Base->Objet<TParametresTemps>()->PlacesParHeure());
    EXPECT_EQ(apres.Etat, EnEchec);
    EXPECT_EQ(p.Cours().GetPointeurArticleExistant(p.Planning.CoursNonPose)->Duree, autre.Duree);
}

// Two links that join the same pair of resources in opposite orders are duplicates in a base older
// than 8; from 8.0.0 on both are kept.
TEST(ConversionApresLecture, InversePartLinksGoOnlyFromBasesOlderThan8) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool InverseSupprime;
    };
    const Cas cas[] = {{"7.5.2", {7, 5, 2}, true}, {"8.0.0", {8, 0, 0}, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        PlanningConversion p(c.Version);
        const size_t avant = p.Liens().ListeNumeros().size();
        ASSERT_GE(avant, 1u);
        // Taken by value, so that adding the inverse link below cannot change the values the last
        // check relies on.
        const TypeLiensPartie lien = *p.Liens().GetPointeurArticleExistant(p.Liens().ListeNumeros()[0]);
        TypeLiensPartie inverse;
        p.Liens().InitialiserArticle(&inverse);
        // Only the two ends are swapped; for the link from 1 to 2 this adds a link from 2 to 1.
        inverse.NumeroRessource1 = lien.NumeroRessource2;
        inverse.NumeroRessource2 = lien.NumeroRessource1;
        p.Liens().AjouterArticle(inverse);

        bool modifie = false;
        ConvertirApresLecture(*p.NetBase, modifie);
        EXPECT_EQ(p.Liens().ListeNumeros().size(), c.InverseSupprime ? avant : avant + 1);
        // The count alone would accept the loss of either one, so this makes sure that the link
        // which survives is the original, in its original order.
        EXPECT_NE(p.Liens().ChercherLienOrdonne(lien.NumeroRessource1, lien.NumeroRessource2), 0u);
    }
}

// Two steps for old bases are checked together: a family named cfa switches the CFA mode on, and
// weekly teacher quotas are turned into yearly ones. At 6.0.0 neither happens, even with the
// family present and the amounts not yearly.
TEST(ConversionApresLecture, OldBasesWithACfaFamilyTurnCfaOnAndTeacherQuotasBecomeYearly) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool MontantsAnnuels;
        bool CFA;
        // 52 turns a weekly quota into a yearly one; 1 means that the quota must stay as it was.
        int32_t Facteur;  // on the teacher's service quota
    };
    const Cas cas[] = {
        {"5.9 et quotas hebdomadaires", {5, 9, 1}, false, true, 52},
        {"5.9 et quotas annuels", {5, 9, 1}, true, true, 1},
        {"6.0.0: la famille ne compte plus", {6, 0, 0}, false, false, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        PlanningConversion p(c.Version);
        TBaseXiOV& base = *p.Planning.Base;
        auto* familles = base.Objet<TXiFamille>();
        TypeFamille f;
        familles->InitialiserArticle(&f);
        f.Nom = u"cfa"_qs;
        f.Genres.Inclure(TypeGenreFamilles::GF_Matieres);
        familles->AjouterArticle(f);
        // This setting tells whether the stored quotas are already yearly; if so, multiplying them
        // again would give a quota 52 times too large.
        base.Objet<TParametresStatutProfesseur>()->SetMontantsAnnuels(c.MontantsAnnuels);
        auto* ressources = base.Objet<TXiRessource>();
        const uint32_t professeur = p.Planning.Professeurs.at(0);
        const int32_t quotite = 1800;
        TypeRessource prof = *ressources->GetPointeurArticleExistant(professeur);
        prof.QuotiteService = quotite;
        ASSERT_TRUE(ressources->ModifierArticleSansControle(professeur, prof));

        bool modifie = false;
        ConvertirApresLecture(*p.NetBase, modifie);
        EXPECT_EQ(base.Objet<TParametresConfiguration>()->ActivationCFA(), c.CFA);
        const TypeRessource& r = *ressources->GetPointeurArticleExistant(professeur);
        // With 1800 the weekly row gives 1800 x 52 = 93600, while the two others keep 1800.
        EXPECT_EQ(r.QuotiteService, quotite * c.Facteur);
        if (c.Facteur != 1) {
            // A converted service is copied whole into T1. The rows with factor 1 are left out
            // because no conversion touched their T1.
            EXPECT_EQ(r.QuotiteT1, r.QuotiteService);
        }
    }
}

namespace {

// Leads straight to a service in the same process, the one given with SetService. Its remote call
// does nothing, since nothing is meant to travel as bytes in these tests.
class TProxyLocalConversion : public TProxyServiceInvocable {
    ORV_CLASSE(TProxyLocalConversion, TProxyServiceInvocable)
public:
    void Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&, TPoigneeAppel) override {}
};

// Journals the resources that lose their availabilities; refuses one of them.
class TServiceRessourceConversion : public TObjetInterfacable, public virtual IServiceRessource {
    ORV_INTERFACES(TObjetInterfacable, IServiceRessource)
public:
    TServiceRessourceConversion() : TObjetInterfacable(true) {}
    // The resource is noted before the refusal is raised, so a refused one is also in the list;
    // the tests count on this when they compare the calls with every resource concerned.
    void SupprimerDisponibilites(TNumero<TXiRessource> ARessource) override {
        Supprimees.push_back(ARessource);
        if (ARessource == Refusee) throw EResultat(NouvelleErreur(QStringLiteral("protégé")));
    }
    // The services' other methods are empty: they only complete the interface, leave their output
    // arguments as they were and return an empty result.
    void AjouterLien(TNumero<TXiRessource>, TNumero<TXiRessource>, TNumero<TXiLiensPartie>&) override {}
    void AjouterLibelleClasse(TNumero<TXiRessource>, const QString&, bool,
                              TNumero<TXiLibelleClasse>&) override {}
    void Modifier(TNumero<TXiRessource>, TypeRessource&) override {}
    void ModifierNom(TNumero<TXiRessource>, const QString&) override {}
    void ModifierEffectifSaisi(TNumero<TXiRessource>, int32_t) override {}
    void ModifierIdentifiant(TNumero<TXiRessource>, const QString&) override {}
    void MettreAJourDomaineModifie(TNumero<TXiRessource>, bool, TypeDomaine) override {}
    Ref<IResultat> AjouterUneDisponibilite(TNumero<TXiRessource>, TypeGenreDisponibilite, TypeDomaine,
                                           int32_t, int32_t, int32_t, int32_t,
                                           TypeResultatModificationDisponibilite&) override {
        return {};
    }
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiRessource>&,
                                    TypeOptionOperationTableau) override {
        return {};
    }
    void SupprimerLien(TNumero<TXiRessource>, TNumero<TXiRessource>, bool) override {}
    Ref<IResultat> SupprimerTousLesLiens(TNumero<TXiRessource>, bool, TypeOptionOperationTableau) override {
        return {};
    }
    Ref<IResultat> EnleverProtectionsAuTableau(const TTableauNumeros<TXiRessource>&,
                                               const TTableauNumeros<TXiCopieGroupeUtilisateur>&,
                                               const TTableauNumeros<TXiCopieUtilisateur>&,
                                               TypeOptionOperationTableau) override {
        return {};
    }
    Ref<IResultat> EnleverUneDisponibilite(TNumero<TXiRessource>, TypeGenreDisponibilite, TypeDomaine,
                                           int32_t, int32_t, int32_t, int32_t,
                                           TypeResultatModificationDisponibilite&) override {
        return {};
    }
    void ModifierIdentifiantCAS(TNumero<TXiRessource>, const QString&) override {}
    // Deletion follows the same rule as above: noted first, then refused. Nothing is removed from
    // the base, so its articles are still there after the conversion.
    void Supprimer(TNumero<TXiRessource> ARessource) override {
        Effacees.push_back(ARessource);
        if (ARessource == Refusee) throw EResultat(NouvelleErreur(QStringLiteral("protégé")));
    }

    std::vector<uint32_t> Supprimees;  // lost their availabilities
    std::vector<uint32_t> Effacees;    // deleted
    // 0 is no resource's number, so nothing is refused until a test chooses one.
    uint32_t Refusee = 0;
};

// Notes the default unavailabilities recorded; refuses those of one genre.
class TServiceIndispoParDefautConversion : public TObjetInterfacable,
                                           public virtual IServiceParametresIndispoParDefaut {
    ORV_INTERFACES(TObjetInterfacable, IServiceParametresIndispoParDefaut)
public:
    TServiceIndispoParDefautConversion() : TObjetInterfacable(true) {}
    struct TAppel {
        TypeGenreRessourceEx Genre;
        TIntegerDynArray Indispo, Voeu;
    };
    // The call is stored before the refusal is raised, so a refused genre still counts among
    // Appels, with the ranges it was given.
    void ModifierIndispoParDefaut(TypeGenreRessourceEx AGenre, const TIntegerDynArray& AIndispo,
                                  const TIntegerDynArray& AVoeu) override {
        Appels.push_back({AGenre, AIndispo, AVoeu});
        if (AGenre == Refuse) throw EResultat(NouvelleErreur(QStringLiteral("refusé")));
    }
    std::vector<TAppel> Appels;
    // Starts at a genre that no resource has, so every call is accepted by default.
    TypeGenreRessourceEx Refuse = TypeGenreRessourceEx::InvalideEx;
};

}  // namespace

// The groups lose their availabilities through the service, and not by direct writes to the table.
// The double changes nothing in the base, so its journal is the only thing that can be compared.
TEST(ConversionApresLecture, TdAndOptionGroupsLoseTheirAvailabilitiesThroughTheResourceService) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    PlanningConversion p(TypeVersion{10, 0, 5, 3});
    TListeProxiesServicesInvocables liste;
    Ref<TServiceRessourceConversion> service(Creer<TServiceRessourceConversion>());
    Ref<TProxyLocalConversion> proxy(Creer<TProxyLocalConversion>());
    // The double is passed as its interface, and the proxy is then listed under that interface's
    // identifier, by which the conversion finds it.
    proxy->SetService(Ref<IInterface>(static_cast<IServiceRessource*>(service.get())));
    liste.SetProxy(IServiceRessource::IID, Ref<IProxyServiceInvocable>(proxy.get()));
    p.Planning.Base->SetProxiesServices(&liste);
    // Two groups are needed: the first is refused, and only a second one can show that the loop
    // goes on.
    ASSERT_GE(p.Planning.TD.size(), 2u);
    // A refusal is passed over: the next group still loses its availabilities.
    service->Refusee = p.Planning.TD[0];

    bool modifie = false;
    ConvertirApresLecture(*p.NetBase, modifie);
    // The list is declared after the planning and so is destroyed before it; the base must not be
    // left pointing to it.
    p.Planning.Base->SetProxiesServices(nullptr);
    // The expected order is all the TD groups and then all the option groups, each in the order
    // the table lists them; the refused group is included because the call was made.
    std::vector<uint32_t> attendues;
    p.Planning.Base->Objet<TXiRessource>()->ListerRessourcesDeGenre(TypeGenreRessource::TD, attendues);
    std::vector<uint32_t> options;
    p.Planning.Base->Objet<TXiRessource>()->ListerRessourcesDeGenre(TypeGenreRessource::Option, options);
    attendues.insert(attendues.end(), options.begin(), options.end());
    EXPECT_EQ(service->Supprimees, attendues);
    // Makes sure that the table lists as many TD groups as the planning generated, so that a
    // listing left short could not agree with an equally short journal.
    EXPECT_EQ(attendues.size(), p.Planning.TD.size() + options.size());
}

namespace {

// The teacher and the class without a name of an older base, each with an unavailable and
// a wished range over every week, and a room without a name.
struct RessourcesSansNom {
    // Builds three resources that differ in what they leave behind: a teacher with both kinds of
    // range, a class with one unavailable place, and a room with no range at all.
    explicit RessourcesSansNom(TBaseXiOV& ABase) {
        auto* ressources = ABase.ObjetRequis<TXiRessource>();
        auto* dispos = ABase.ObjetRequis<TXiDisponibiliteRessource>();
        // The name is cleared after the initialisation, so whatever name the genre may have given
        // is gone; the empty name is what makes the conversion pick the resource.
        const auto ressource = [&](TypeGenreRessource AGenre) {
            TypeRessource r;
            ressources->InitialiserArticleDeGenre(r, AGenre);
            r.Nom.clear();
            return ressources->AjouterArticle(r);
        };
        // Both ends belong to the range: 2 to 3 later reads as the places {2, 3}, and 6 to 6 as
        // {6}.
        const auto plage = [&](uint32_t ARessource, TypeGenreDisponibilite AGenre, int32_t ADebut,
                               int32_t AFin) {
            TypeDisponibiliteRessource d;
            dispos->InitialiserArticle(&d);
            d.Genre = AGenre;
            d.NumeroRessource = ARessource;
            d.PlaceDebut = ADebut;
            d.PlaceFin = AFin;
            d.DomaineDisponibilite = cDomainePlein;
            dispos->AjouterArticle(d);
        };
        Professeur = ressource(TypeGenreRessource::Professeur);
        plage(Professeur, TypeGenreDisponibilite::GRDisponibilite, 2, 3);
        plage(Professeur, TypeGenreDisponibilite::GRVoeu, 6, 6);
        Classe = ressource(TypeGenreRessource::Classe);
        plage(Classe, TypeGenreDisponibilite::GRDisponibilite, 0, 0);
        Salle = ressource(TypeGenreRessource::Salle);
    }
    // Kept as plain numbers, so they can still be compared with the journal once the conversion
    // has asked for the deletions.
    uint32_t Professeur, Classe, Salle;
};

}  // namespace

// In bases older than 10 a resource without a name carried the default ranges of its genre. The
// conversion hands these to the defaults service and then deletes the resource; from 10.0.0 on it
// does neither.
TEST(ConversionApresLecture, BasesOlderThan10GiveTheUnnamedResourcesRangesToTheDefaultsAndDeleteThem) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    Ref<test::TJournauxTemoin> journaux(Creer<test::TJournauxTemoin>());
    // The journal is registered for the whole process, so it has to be removed at the end or later
    // tests would write to it.
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool Converti;
    };
    const Cas cas[] = {{"9.5.0", {9, 5, 0}, true}, {"10.0.0", {10, 0, 0}, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // One journal serves both rows; without clearing it, the second row would still hold the
        // first row's refusals.
        journaux->Evenements.clear();
        PlanningConversion p(c.Version);
        const RessourcesSansNom sansNom(*p.Planning.Base);
        Ref<TServiceRessourceConversion> ressources(Creer<TServiceRessourceConversion>());
        Ref<TServiceIndispoParDefautConversion> indispo(Creer<TServiceIndispoParDefautConversion>());
        // The two registrations are declared after the base and the services they join, and so end
        // before them.
        test::TRecensementServiceLocal<IServiceRessource> r(*p.Planning.Base, ressources.get());
        test::TRecensementServiceLocal<IServiceParametresIndispoParDefaut> i(*p.Planning.Base, indispo.get());
        // Refusals are passed over and journaled: the class still goes to the defaults,
        // the room is still deleted.
        indispo->Refuse = TypeGenreRessourceEx::ProfesseurEx;
        // The class is refused at deletion and the teacher at the defaults, so each kind of call
        // fails once and has something left to do after the failure.
        ressources->Refusee = sansNom.Classe;

        bool modifie = false;
        ConvertirApresLecture(*p.NetBase, modifie);
        if (!c.Converti) {
            EXPECT_TRUE(indispo->Appels.empty());
            EXPECT_TRUE(ressources->Effacees.empty());
            continue;
        }
        // Two calls for three resources: the room has no range to hand over. The teacher's call is
        // counted although it was refused.
        ASSERT_EQ(indispo->Appels.size(), 2u);
        EXPECT_EQ(indispo->Appels[0].Genre, TypeGenreRessourceEx::ProfesseurEx);
        EXPECT_EQ(indispo->Appels[0].Indispo, (TIntegerDynArray{2, 3}));
        EXPECT_EQ(indispo->Appels[0].Voeu, TIntegerDynArray{6});
        EXPECT_EQ(indispo->Appels[1].Genre, TypeGenreRessourceEx::ClasseEx);
        EXPECT_EQ(indispo->Appels[1].Indispo, TIntegerDynArray{0});
        EXPECT_TRUE(indispo->Appels[1].Voeu.isEmpty());
        // The teacher is deleted although his ranges were refused, and the room although the class
        // before it was refused.
        EXPECT_EQ(ressources->Effacees,
                  (std::vector<uint32_t>{sansNom.Professeur, sansNom.Classe, sansNom.Salle}));
        // The two refusals; the verification service, missing from this registry, is journaled
        // on its own line.
        QStringList refus = journaux->Evenements;
        refus.removeIf([](const QString& e) { return e.contains(u"IServiceTests"_qs); });
        // One line for the teacher's refused defaults and one for the class's refused deletion, in
        // the order the conversion made the calls.
        ASSERT_EQ(refus.size(), 2) << journaux->Evenements.join(u'\n').toStdString();
        EXPECT_TRUE(refus[0].contains(u"ModifierIndispoParDefaut"_qs));
        EXPECT_TRUE(refus[0].contains(u"refusé"_qs));
        EXPECT_TRUE(refus[1].contains(u"(Supprimer)"_qs));
    }
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
}

// The defaults service is registered with every served base: one found missing is journaled
// with each call that needed it, never passed over in silence.
TEST(ConversionApresLecture, ABaseWithoutTheDefaultsServiceStillLosesItsUnnamedResources) {
    // Only the resource service is registered here; the defaults service is left out on purpose to
    // see how the conversion copes without it.
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    Ref<test::TJournauxTemoin> journaux(Creer<test::TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    PlanningConversion p(TypeVersion{9, 0, 2});
    const RessourcesSansNom sansNom(*p.Planning.Base);
    Ref<TServiceRessourceConversion> ressources(Creer<TServiceRessourceConversion>());
    test::TRecensementServiceLocal<IServiceRessource> r(*p.Planning.Base, ressources.get());
    bool modifie = false;
    ConvertirApresLecture(*p.NetBase, modifie);
    // The ranges cannot be recorded anywhere, yet the three resources are still deleted in the
    // usual order.
    EXPECT_EQ(ressources->Effacees,
              (std::vector<uint32_t>{sansNom.Professeur, sansNom.Classe, sansNom.Salle}));
    // The teacher's and the class's defaults, each journaled as a refused call.
    const QStringList manquants = journaux->Evenements.filter(u"(ModifierIndispoParDefaut)"_qs);
    // Two lines and not three, because the room has no ranges and so never needs the defaults
    // service.
    EXPECT_EQ(manquants.size(), 2) << journaux->Evenements.join(u'\n').toStdString();
    for (const QString& e : manquants) EXPECT_TRUE(e.contains(u"Service non recensé"_qs)) << e.toStdString();
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
}

namespace {

// Journals what the conversion asks of the family service.
class TServiceFamilleConversion : public TObjetInterfacable, public virtual IServiceFamille {
    ORV_INTERFACES(TObjetInterfacable, IServiceFamille)
public:
    TServiceFamilleConversion() : TObjetInterfacable(true) {}
    void Creer(TypeGenresFamilles, const QString&, TNumero<TXiFamille>&) override {}
    // Notes the pair and creates nothing: 0 is returned as the new relation's number and the base
    // keeps its relations, so the journal shows what was asked and not what resulted. The genre is
    // checked here because the journal does not keep it.
    void AjouterSousFamilleAElement(TNumero<TXiSousFamille> ASousFamille, TypeGenreFamilles AGenre,
                                    uint32_t AElement, TNumero<TXiRelationFamille>& ACree) override {
        Ajouts.push_back({ASousFamille, AElement});
        EXPECT_EQ(AGenre, TypeGenreFamilles::GF_Classes);
        ACree = 0;
    }
    Ref<IResultat> AffecterSousFamillesElements(TypeGenreFamilles, const TCardinalDynArray&,
                                                const TTableauNumeros<TXiSousFamille>&,
                                                const TTableauNumeros<TXiSousFamille>&,
                                                TypeOptionOperationTableau) override {
        return {};
    }
    void DupliquerPourLElementDuGenre(uint32_t, TypeGenreFamilles, uint32_t) override {}
    void ModifierNom(TNumero<TXiFamille>, const QString&) override {}
    void ModifierPublication(TNumero<TXiFamille>, bool) override {}
    void ModifierProprietaire(TNumero<TXiFamille>, TNumero<TXiCopieUtilisateur>) override {}
    Ref<IResultat> ModifierProprietaireTableau(const TTableauNumeros<TXiFamille>&,
                                               TNumero<TXiCopieUtilisateur>,
                                               TypeOptionOperationTableau) override {
        return {};
    }
    void AjouterGenre(TNumero<TXiFamille>, TypeGenreFamilles) override {}
    Ref<IResultat> ModifierGenres(TNumero<TXiFamille>, TypeGenresFamilles, TypeGenresFamilles,
                                  TypeOptionOperationTableau) override {
        return {};
    }
    Ref<IResultat> ModifierGenresTableau(const TTableauNumeros<TXiFamille>&, TypeGenresFamilles,
                                         TypeGenresFamilles, TypeOptionOperationTableau) override {
        return {};
    }
    void Supprimer(TNumero<TXiFamille>) override {}
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiFamille>&, TypeOptionOperationTableau) override {
        return {};
    }
    Ref<IResultat> SupprimerTableauRelationsFamille(const TTableauNumeros<TXiRelationFamille>& ARelations,
                                                    TypeOptionOperationTableau AOption) override {
        Supprimees.insert(Supprimees.end(), ARelations.begin(), ARelations.end());
        OptionSuppression = AOption;
        // The caller is read during the call itself, since the context that names him may be gone
        // once the conversion returns.
        if (Base) Appelant = AppelantDe(Base);
        return {};
    }
    void EnleverSousFamilleAElement(TNumero<TXiSousFamille>, TypeGenreFamilles, uint32_t) override {}
    Ref<IResultat> EnleverSousFamillesAElementDuGenre(TypeGenreFamilles, uint32_t,
                                                      TypeOptionOperationTableau) override {
        return {};
    }
    void EnleverGenre(TNumero<TXiFamille>, TypeGenreFamilles) override {}

    std::vector<uint32_t> Supprimees;
    // Starts at the opposite of the expected option, so finding OOT_ContinuerSiErreur afterwards
    // proves that the conversion passed it.
    TypeOptionOperationTableau OptionSuppression = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
    std::vector<std::pair<uint32_t, uint32_t>> Ajouts;  // sub-family, part
    const TBaseXi* Base = nullptr;                      // when set, the caller of the deletion is noted
    std::optional<TypeAppelant> Appelant;               // who deleted
};

// A planning read from AVersion whose family service is the journal above; a family of
// classes holds the large class in one of its sub-families, and two TD groups are the
// parts of that class, the first already in that sub-family.
struct PlanningFamillesConversion : PlanningConversion {
    // The service is registered first, then the family and its sub-family are created, as Relier
    // needs both numbers. The class and its first part are linked last, which leaves every other
    // part without the sub-family.
    explicit PlanningFamillesConversion(const TypeVersion& AVersion) : PlanningConversion(AVersion) {
        TBaseXiOV& base = *Planning.Base;
        proxy->SetService(Ref<IInterface>(static_cast<IServiceFamille*>(service.get())));
        liste.SetProxy(IServiceFamille::IID, Ref<IProxyServiceInvocable>(proxy.get()));
        base.SetProxiesServices(&liste);

        TypeFamille f;
        base.Objet<TXiFamille>()->InitialiserArticle(&f);
        f.Nom = u"Niveaux"_qs;
        f.Genres.Inclure(TypeGenreFamilles::GF_Classes);
        Famille = base.Objet<TXiFamille>()->AjouterArticle(f);
        TypeSousFamille sf;
        base.Objet<TXiSousFamille>()->InitialiserArticle(&sf);
        sf.NumeroFamille = Famille;
        sf.Nom = u"Licence"_qs;
        SousFamille = base.Objet<TXiSousFamille>()->AjouterArticle(sf);
        Classe = Planning.GrandeClasse;
        Relier(Classe);

        // The large class is split into its TD groups.
        auto* partitions = base.Objet<TXiPartition>();
        auto* membres = base.Objet<TXiRelationRessourcePartition>();
        // Only the first partition of the class that has members is used; once Parties is filled
        // the others are passed over.
        for (uint32_t p : partitions->Numeros())
            if (partitions->GetPointeurArticleExistant(p)->NumeroClasse == Classe && Parties.empty())
                Parties = membres->ListerRessourcesDePartition(p);
        EXPECT_GE(Parties.size(), 2u);
        // The check above does not stop the constructor, so the list is tested again before its
        // first element is read.
        if (!Parties.empty()) Relier(Parties.front());
    }
    // The list of proxies is a member and is destroyed before the inherited planning, so the base
    // has to let go of it here.
    ~PlanningFamillesConversion() { Planning.Base->SetProxiesServices(nullptr); }

    // Adds a relation between the element and the sub-family, always under the genre of classes,
    // whatever the element really is; the orphan tests pass a teacher's number and overwrite it
    // afterwards.
    uint32_t Relier(uint32_t AElement) {
        TypeRelationFamille r;
        auto* relations = Planning.Base->Objet<TXiRelationFamille>();
        relations->InitialiserArticle(&r);
        r.NumeroElement = AElement;
        r.GenreFamille = TypeGenreFamilles::GF_Classes;
        r.NumeroFamille = Famille;
        r.NumeroSousFamille = SousFamille;
        return relations->AjouterArticle(r);
    }

    // These members are initialised before the constructor's body runs, which already uses all
    // three to register the service.
    TListeProxiesServicesInvocables liste;
    Ref<TServiceFamilleConversion> service{Creer<TServiceFamilleConversion>()};
    Ref<TProxyLocalConversion> proxy{Creer<TProxyLocalConversion>()};
    uint32_t Famille = 0, SousFamille = 0, Classe = 0;
    std::vector<uint32_t> Parties;  // of the large class
};

}  // namespace

// A relation whose element is 0 no longer points at anything and must be deleted through the
// service. The relations of the class and of its first part show that valid ones are not swept
// away with it.
TEST(ConversionApresLecture, FamilyRelationsOfNoElementGoThroughTheFamilyService) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    PlanningFamillesConversion p(TypeVersion{10, 0, 5, 3});
    auto* relations = p.Planning.Base->Objet<TXiRelationFamille>();
    // An element deleted behind the relation's back reads as element 0.
    const uint32_t orpheline = p.Relier(p.Planning.Professeurs.at(0));
    // The relation is created with a real element and then set to 0 through the write without
    // controls, which leaves exactly the state to be cleaned up.
    TypeRelationFamille r = *relations->GetPointeurArticleExistant(orpheline);
    r.NumeroElement = 0;
    ASSERT_TRUE(relations->ModifierArticleSansControle(orpheline, r));

    bool modifie = false;
    ConvertirApresLecture(*p.NetBase, modifie);
    EXPECT_EQ(p.service->Supprimees, std::vector<uint32_t>{orpheline});
    // With this option a relation that cannot be deleted does not hold back the others.
    EXPECT_EQ(p.service->OptionSuppression, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // A base of this version keeps its classes' parts as they are.
    EXPECT_TRUE(p.service->Ajouts.empty());
}

// The served base's conversion is the server's own work: its service calls run for the
// supervisor, named by a context of their own, whoever's order read the base; the same steps
// run without one raise, as no right falls back on the server's.
TEST(ConversionApresLecture, TheServedBasesConversionRunsAsTheSupervisorByName) {
    // An orphan relation is planted only to force one service call, during which the double can
    // note the caller.
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.Enregistrer(utilisateurs.Profil(u"Planning"_qs, u"4000"_qs));
    const uint32_t superviseur = utilisateurs.Utilisateurs().NumeroSuperviseur();
    struct Cas {
        const char* Nom;
        bool Servie;  // through the served base's entry point, else the steps alone
    };
    for (const Cas& c : {Cas{"served base", true}, Cas{"steps without a context", false}}) {
        SCOPED_TRACE(c.Nom);
        PlanningFamillesConversion p(TypeVersion{10, 0, 5, 3});
        p.service->Base = p.Planning.Base.get();
        auto* relations = p.Planning.Base->Objet<TXiRelationFamille>();
        const uint32_t orpheline = p.Relier(p.Planning.Professeurs.at(0));
        TypeRelationFamille r = *relations->GetPointeurArticleExistant(orpheline);
        r.NumeroElement = 0;
        ASSERT_TRUE(relations->ModifierArticleSansControle(orpheline, r));
        // The generated planning comes with a call context of its own; dropping it makes sure that
        // any caller seen later was named by the conversion.
        p.Planning.Appel.reset();  // the test names nobody
        bool modifie = false;
        if (!c.Servie) {
            // Without a context the call raises instead of going on under some default user, and
            // no caller is noted.
            EXPECT_THROW(ConvertirApresLecture(*p.NetBase, modifie), EContexteAppelAbsent);
            EXPECT_FALSE(p.service->Appelant.has_value());
            continue;
        }
        ConvertirApresLectureBaseServeur(*p.NetBase);
        ASSERT_TRUE(p.service->Appelant.has_value());
        // Identifier and login are both compared, so the call is shown to run for the supervisor
        // himself.
        EXPECT_EQ(p.service->Appelant->Ident, utilisateurs.Ident(superviseur));
        EXPECT_EQ(p.service->Appelant->Login.VersChaine(), QString::fromUtf16(LoginSuperviseur));
        // The context lasts only as long as the conversion; were it left behind, later calls on
        // this thread would also run as the supervisor.
        EXPECT_EQ(AppelCourant(), nullptr);
    }
}

TEST(ConversionApresLecture, BasesOlderThan606GiveEachPartOfAClassItsClassesSubFamily) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool Ajout;
    };
    for (const Cas& c : {Cas{"6.0.5", {6, 0, 5, 9}, true}, Cas{"6.0.6", {6, 0, 6}, false}}) {
        SCOPED_TRACE(c.Nom);
        PlanningFamillesConversion p(c.Version);
        bool modifie = false;
        ConvertirApresLecture(*p.NetBase, modifie);
        // The first part is in the sub-family already; the others get it. (The generated
        // planning's own families of classes get theirs too.)
        using Ajout = std::pair<uint32_t, uint32_t>;
        std::vector<Ajout> attendus, ajouts;
        // Starts at 1 because the first part was linked when the planning was built; asking for it
        // again would create a duplicate. When nothing is to be added the loop does not run and
        // the list stays empty.
        for (size_t i = 1; c.Ajout && i < p.Parties.size(); ++i)
            attendus.push_back({p.SousFamille, p.Parties[i]});
        // Without at least one part to complete, the comparison below would hold between two empty
        // lists.
        ASSERT_FALSE(c.Ajout && attendus.empty());
        for (const Ajout& a : p.service->Ajouts)
            if (a.first == p.SousFamille) ajouts.push_back(a);
        EXPECT_EQ(ajouts, attendus);
        if (!c.Ajout) {
            // Checked on the whole journal and not only on this sub-family, so the generated
            // families must not be touched either.
            EXPECT_TRUE(p.service->Ajouts.empty());
        }
        EXPECT_TRUE(p.service->Supprimees.empty());
    }
}

TEST(ConversionApresLecture, TheServedBaseIsMarkedModifiedWhenChangedOrReadFromAnEarlierVersion) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool SansDuree;  // a course to convert
        bool Modifiee;
    };
    const Cas cas[] = {
        {"this version, nothing to convert", {10, 0, 5, 1}, false, false},
        {"this version, a course converted", {10, 0, 5, 3}, true, true},
        {"an earlier version", {10, 0, 4}, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        PlanningConversion p(c.Version);
        if (c.SansDuree) {
            // The duration of 0 is the same defect as in the first test; here it is the one change
            // that can mark a base of the current version.
            TypeCours cours = *p.Cours().GetPointeurArticleExistant(p.Planning.CoursNonPose);
            cours.Duree = 0;
            ASSERT_TRUE(p.Cours().ModifierArticleSansControle(p.Planning.CoursNonPose, cours));
        }
        test::TSessionFactice* session = test::TPersonnalisationFactice::SessionDe(*p.NetBase);
        ASSERT_TRUE(session);
        // Reset just before the call, because preparing the planning may already have marked the
        // session as modified.
        session->Modifiee = false;
        ConvertirApresLectureBaseServeur(*p.NetBase);
        EXPECT_EQ(session->Modifiee, c.Modifiee);
    }
}

// Under the time-grid conversion, a course placed in the former grid takes the place and
// weeks recorded for it when none of its resources is busy there, else it fails; a
// parent takes the weeks only; a course with nothing recorded stays as it is.
TEST(ConversionApresLecture, TheTimeGridConversionPlacesCoursesAgainWhereTheirResourcesAreFree) {
    // The scene is one neighbour placed at 4 for 2 places, so it holds places 4 and 5. Course A,
    // also 2 places long and in the same weeks, fits at 6 but not at 5.
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    PlanningConversion p(TypeVersion{10, 0, 5, 3});
    TBaseXiOV& base = *p.Planning.Base;
    TXiCours& cours = p.Cours();
    auto* relations = base.Objet<TXiRelationCours>();
    const int32_t nonPlace = base.Objet<TParametresTemps>()->PlaceIndefinie();
    const uint32_t a = p.Planning.CoursPose;
    // Another placed course sharing a resource with A; every other course unplaced.
    uint32_t voisin = 0;
    std::vector<uint32_t> siennes, autres;
    relations->ListerRelationsDuCours(a, siennes);
    for (uint32_t r : siennes) {
        TypeRelationCours relation = *relations->GetPointeurArticleExistant(r);
        // Relations to groups are skipped, since a group is judged through its members and a
        // shared one would not be busy by itself. Once a neighbour is found the remaining
        // relations are skipped as well.
        if (voisin || relation.Genre == TypeGenreRessource::Groupe) continue;
        relations->ListerRelationsDeRessource(relation.NumeroRessource, autres);
        for (uint32_t o : autres) {
            const uint32_t c = relations->GetPointeurArticleExistant(o)->NumeroCours;
            // The parent is ruled out because it has a part of its own in this test; it cannot
            // also be the one placed obstacle.
            if (!voisin && c != a && c != p.Planning.CoursParent) voisin = c;
        }
        // A takes part in the course over all its weeks.
        relation.DomaineRelation = cDomainePlein;
        if (voisin) {
            // The relation is widened only for the shared resource, so that A and its neighbour
            // are certain to meet on it in the neighbour's weeks.
            ASSERT_TRUE(relations->ModifierArticleSansControle(r, relation));
        }
    }
    ASSERT_NE(voisin, 0u);
    for (uint32_t n : cours.ListeNumeros()) {
        TypeCours c = *cours.GetPointeurArticleExistant(n);
        // Every course but the neighbour loses its place, so no other course can be the reason for
        // a refusal.
        c.Place = n == voisin ? 4 : nonPlace;
        c.Duree = 2;
        c.Etat = n == voisin ? Pose : c.Etat;
        ASSERT_TRUE(cours.ModifierArticleSansControle(n, c));
    }
    const TypeDomaine semainesVoisin = cours.GetDomaine(voisin);
    ASSERT_FALSE(semainesVoisin.EstVide());
    const uint32_t parent = p.Planning.CoursParent;
    // This course gets no recorded data at all, and so stands for those the conversion must leave
    // alone.
    const uint32_t sansInfos = p.Planning.CoursVerrouille;
    for (uint32_t n : {a, parent, sansInfos}) {
        TypeCours c = *cours.GetPointeurArticleExistant(n);
        // A placed state without a place is how a course placed in the former grid looks after the
        // change of grid.
        c.Etat = n == a ? TjsPose : Impose;
        ASSERT_TRUE(cours.ModifierArticleSansControle(n, c));
    }
    // A single week, so the parent's taking of its recorded weeks can be seen in the result.
    TypeDomaine semaine1;
    semaine1.AjouterIntervalle(1, 1);

    struct Cas {
        const char* Nom;
        int32_t Place;
        TypeEtatCours Etat;
        int32_t PlaceAttendue;
    };
    const Cas cas[] = {
        {"free after the other course", 6, TjsPose, 6},
        {"over the other course", 5, EnEchec, nonPlace},
        {"no place in the new grid", nonPlace, EnEchec, nonPlace},
    };
    // The base keeps the recorded data as an annex; the test only uses the pointer it gets back
    // and does not delete it.
    auto* enregistrement = base.EnregistrerAnnexe(new TDonneePourConversionGrilleHoraire);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each entry is keyed by the course's identifier, not by its number, and holds the place,
        // the state and the weeks to give back.
        enregistrement->SetInfosDeReplacement(cours.IdentParNumero(a), {c.Place, TjsPose, semainesVoisin});
        // Place 3 is recorded on purpose although a parent must not take it: the undefined place
        // checked further down shows that it was ignored.
        enregistrement->SetInfosDeReplacement(cours.IdentParNumero(parent), {3, Impose, semaine1});
        TypeCours ca = *cours.GetPointeurArticleExistant(a);
        // The previous row left A placed or failed, so both values are put back to the starting
        // state of a course waiting for its place.
        ca.Etat = TjsPose;
        ca.Place = nonPlace;
        ASSERT_TRUE(cours.ModifierArticleSansControle(a, ca));
        const TypeCours avantSansInfos = *cours.GetPointeurArticleExistant(sansInfos);

        // The option is on only around the call, so each row starts and ends with a base outside
        // the conversion.
        p.NetBase->ActiverOption(onb_ConversionGrilleHoraire);
        std::vector<uint32_t> changes;
        ReplacerCoursApresConversion(*p.NetBase, &changes);
        p.NetBase->DesactiverOption(onb_ConversionGrilleHoraire);

        const TypeCours& apres = *cours.GetPointeurArticleExistant(a);
        EXPECT_EQ(apres.Etat, c.Etat);
        EXPECT_EQ(apres.Place, c.PlaceAttendue);
        // The recorded weeks are taken even when the course fails; only the place and the state
        // depend on whether its resources are free.
        EXPECT_EQ(apres.DomaineCours, semainesVoisin);
        const TypeCours& pere = *cours.GetPointeurArticleExistant(parent);
        EXPECT_EQ(pere.Etat, Impose);
        EXPECT_EQ(pere.Place, nonPlace);
        EXPECT_EQ(pere.DomaineCours, semaine1);
        const TypeCours& inchange = *cours.GetPointeurArticleExistant(sansInfos);
        EXPECT_EQ(inchange.Etat, avantSansInfos.Etat);
        EXPECT_EQ(inchange.DomaineCours, avantSansInfos.DomaineCours);
        // A is reported in all three rows, including those where it failed, while the course
        // without recorded data never is.
        EXPECT_NE(std::find(changes.begin(), changes.end(), a), changes.end());
        EXPECT_EQ(std::find(changes.begin(), changes.end(), sansInfos), changes.end());
    }
}

// The engine's rebuild follows the courses' replacement under the time-grid conversion
// only: a parent kept placed while all its children failed then takes their state.
TEST(ConversionApresLecture, UnderTheTimeGridConversionParentsThenFollowTheirChildren) {
    // No places are recorded here, so what is seen is the rebuild that comes after the replacement
    // and not the replacement itself.
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    for (const bool grille : {false, true}) {
        SCOPED_TRACE(grille ? "time-grid conversion" : "plain read");
        PlanningConversion p(TypeVersion{10, 0, 5, 3});
        TXiCours& cours = p.Cours();
        const uint32_t pere = p.Planning.CoursParent;
        std::vector<uint32_t> fils;
        p.Planning.Base->Objet<TXiRelationParenteCours>()->ListerCoursFils(pere, fils);
        ASSERT_FALSE(fils.empty());
        for (uint32_t f : fils) {
            TypeCours c = *cours.GetPointeurArticleExistant(f);
            // All the children must fail; the parent is then set to a placed state that
            // contradicts them.
            c.Etat = EnEchec;
            ASSERT_TRUE(cours.ModifierArticleSansControle(f, c));
        }
        TypeCours c = *cours.GetPointeurArticleExistant(pere);
        c.Etat = Impose;
        ASSERT_TRUE(cours.ModifierArticleSansControle(pere, c));

        if (grille) p.NetBase->ActiverOption(onb_ConversionGrilleHoraire);
        bool modifie = false;
        ConvertirApresLecture(*p.NetBase, modifie);
        // With the option the parent becomes failed like its children; on a plain read the
        // contradiction is left as it was.
        EXPECT_EQ(cours.GetPointeurArticleExistant(pere)->Etat, grille ? EnEchec : Impose);
    }
}

namespace {

// A group holding a class that has a TD group, a teacher, and a group of two rooms with
// its two rooms, on a grid of 5 days of 20 places.
struct PlaceCoursLibreTest : test::FixturePoser {
    // The links give the three ways a resource can depend on another: a class on its TD part, a
    // group on its member class, and a group of rooms on the rooms it contains.
    PlaceCoursLibreTest() {
        Classe = F.Classe();
        TD = Partie(Classe);
        Groupe = F.Ressource(TypeGenreRessource::Groupe);
        Lier(Groupe, Classe);
        Prof = F.Professeur();
        Salles = F.Salle(2);
        Salle1 = F.Salle();
        Salle2 = F.Salle();
        Lier(Salles, Salle1);
        Lier(Salles, Salle2);
    }
    uint32_t Classe = 0, TD = 0, Groupe = 0, Prof = 0, Salles = 0, Salle1 = 0, Salle2 = 0;
};

}  // namespace

// A course of 2 places in weeks 1 to 10 asks for a place; other courses placed one place
// later with the resources of each row stand in its way or not.
TEST_F(PlaceCoursLibreTest, ComponentsAndRoomGroupsAreTestedWithTheCourse) {
    const auto semaines = S(1, 10);
    struct Cas {
        const char* Nom;
        // Pointers to members let the table name resources whose numbers exist only once the
        // fixture is built; each row resolves them with this->*r.
        std::vector<uint32_t PlaceCoursLibreTest::*> Siennes;    // the course's resources
        // Each entry makes a separate placed course, so naming the same resource twice means two
        // courses that both occupy it.
        std::vector<uint32_t PlaceCoursLibreTest::*> Occupants;  // one placed course each
        TypeDomaine SemainesOccupants;
        bool Libre;
    };
    using T = PlaceCoursLibreTest;
    // For the rooms the rule is a count: the group has 2, and the course needs as many as the
    // times it names the group. With Salle1 taken, 1 is left, which is enough for one request but
    // not for two; two courses on the group itself leave 0.
    const Cas cas[] = {
        {"the teacher is busy", {&T::Prof}, {&T::Prof}, S(1, 10), false},
        {"the teacher is busy in other weeks", {&T::Prof}, {&T::Prof}, S(20, 30), true},
        {"the class's TD group is busy", {&T::Classe}, {&T::TD}, S(5, 5), false},
        {"the group's class is busy", {&T::Groupe}, {&T::Classe}, S(5, 5), false},
        {"a group is tested through its members only", {&T::Groupe}, {&T::Groupe}, S(5, 5), true},
        {"one room of the two is taken", {&T::Salles}, {&T::Salle1}, S(5, 5), true},
        {"both rooms are taken", {&T::Salles}, {&T::Salle1, &T::Salle2}, S(5, 5), false},
        {"the group is taken twice", {&T::Salles}, {&T::Salles, &T::Salles}, S(5, 5), false},
        {"the course takes both rooms", {&T::Salles, &T::Salles}, {&T::Salle1}, S(5, 5), false},
    };
    // Each row moves on by 4 places and uses the first 3 of them at most. Since 4 divides the day
    // of 20 places, no row runs over into the next day; the ninth and last row starts at 32.
    int32_t place = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const uint32_t cours = F.Cours(2, semaines);
        for (auto r : c.Siennes) F.Relier(cours, this->*r);
        // The tested course would take place and place + 1, the occupants take place + 1 and place
        // + 2: they meet on one place only, which must be enough to block it.
        for (auto r : c.Occupants) F.Relier(F.CoursPlace(2, place + 1, c.SemainesOccupants), this->*r);
        EXPECT_EQ(PlaceCoursLibre(*B, cours, place, 2, semaines), c.Libre);
        // Each row on places of its own.
        place += 4;
    }
}

// Before 8 the link between a subject and a curriculum was held in a table of contributions of its
// own. The conversion turns each one into a subject of the curriculum, and ignores the table from
// 8.0.0 on.
TEST(ConversionApresLecture, OldSubjectContributionsBecomeCurriculaOnlyFromBasesOlderThan8) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool Converti;
    };
    const Cas cas[] = {{"7.5.2", {7, 5, 2}, true}, {"8.0.0", {8, 0, 0}, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        PlanningConversion p(c.Version);
        TBaseXiOV& base = *p.Planning.Base;
        ASSERT_FALSE(p.Planning.Cursus.empty());
        ASSERT_FALSE(p.Planning.Matieres.empty());
        // A subject no curriculum of the planning holds yet.
        TypeMatiere m;
        base.Objet<TXiMatiere>()->InitialiserArticle(&m);
        m.Libelle = u"Ancienne matière"_qs;
        // Because the subject is new, a link found between it and the curriculum afterwards can
        // only come from the conversion.
        const uint32_t matiere = base.Objet<TXiMatiere>()->AjouterArticle(m);
        // The former table is registered by hand, so that the conversion finds it in the base as
        // it would after reading an old one.
        auto* apports = base.EnregistrerTable(std::make_unique<TXiApportMatiere>());
        TypeApportMatiereAvant8_0_0 a{0,
                                      30,
                                      matiere,
                                      TypeGenreApportAvant8_0_0::ApportCursus,
                                      p.Planning.Cursus[0],
                                      base.Objet<TXiTypologieCours>()->TypologieParDefaut()};
        apports->AjouterArticle(a);
        bool modifie = false;
        ConvertirApresLecture(*p.NetBase, modifie);
        const uint32_t mc = base.Objet<TXiMatiereCursus>()->ChercherMatiereCursus(
            TypeGenreApport::ApportCursus, p.Planning.Cursus[0], matiere);
        // The search gives 0 when the curriculum does not hold the subject.
        EXPECT_EQ(mc != 0, c.Converti);
    }
}

// A mobile course whose relations fall short of its potential weeks asks the course service
// to extend each resource's relation to them once the base comes from an earlier version,
// and only then.
TEST(ConversionApresLecture, AnEarlierVersionsMobileCourseRelationsAreExtendedToItsPotentialWeeks) {
    // The course may use weeks 1 to 8 but its relations cover only 1 to 4, so its resources would
    // not be held in the other weeks it may move to.
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool Reparee;
    };
    const Cas cas[] = {{"an earlier version", {10, 0, 4}, true}, {"this version", {10, 0, 5, 3}, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        PlanningConversion p(c.Version);
        test::TServiceCoursFactice service(*p.Planning.Base);
        TXiRelationCours& relations = *p.Planning.Base->Objet<TXiRelationCours>();
        const uint32_t n = p.Planning.CoursNonPose;
        TypeDomaine potentiel, court;
        potentiel.AjouterIntervalle(1, 8);
        court.AjouterIntervalle(1, 4);
        TypeCours cours = *p.Cours().GetPointeurArticleExistant(n);
        cours.CoursMobile = true;
        cours.Fractionnement = TypeGenreFractionnement::SansSuperposition;
        cours.DomainePotentiel = potentiel;
        // The course needs only 4 of its 8 potential weeks, which is what makes it possible for it
        // to move among them.
        cours.NombreSemaines = 4;
        ASSERT_TRUE(p.Cours().ModifierArticleSansControle(n, cours));
        std::vector<uint32_t> liste;
        relations.ListerRelationsDuCours(n, liste);
        ASSERT_FALSE(liste.empty());
        std::vector<uint32_t> ressources;
        for (const uint32_t r : liste) {
            TypeRelationCours rel = *relations.GetPointeurArticleExistant(r);
            rel.DomaineRelation = court;
            ASSERT_TRUE(relations.ModifierArticleSansControle(r, rel));
            // The resources are collected in the order of the relations, which is also the order
            // in which the requests are expected.
            ressources.push_back(rel.NumeroRessource);
        }

        bool modifie = false;
        ConvertirApresLecture(*p.NetBase, modifie);
        std::vector<uint32_t> demandees;
        for (const auto& a : service.DomainesRessource) {
            // The generated planning has other courses, and requests made for them say nothing
            // about this one.
            if (a.Cours != n) continue;
            demandees.push_back(a.Ressource);
            // The whole potential, weeks 1 to 8, is asked for and not just the absent 5 to 8.
            EXPECT_EQ(a.Param.DRCAAjouter, potentiel);
            EXPECT_TRUE(a.Param.AffecterPartiellement);
        }
        EXPECT_EQ(demandees, c.Reparee ? ressources : std::vector<uint32_t>{});
    }
}

namespace {

// A generated planning in service, read from AVersion: its subjects and curricula go
// through the real services.
struct PlanningServiConversion {
    // The services are built on the generated base, so Planning has to be declared, and therefore
    // created, before them. The version is set on the services' own persisted base, which is the
    // one the tests convert.
    explicit PlanningServiConversion(const TypeVersion& AVersion)
        : Planning(test::GenererPlanning(test::TDescriptionPlanning::Minuscule())), Services(*Planning.Base) {
        Services.NetBase->SetVersion(AVersion, true);
    }
    test::TPlanningGenere Planning;
    test::TServicesEnService Services;
};

}  // namespace

// The two steps have different limits, and three versions tell them apart: 9.5.0 is subject to
// both, 10.0.4 only to the removal of contributions, and 7.5.2 only to the removal of subjects.
TEST(ConversionApresLecture, SubjectsWithoutLabelGoBefore10AndContributionsOfQuotaZeroFrom8) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool MatiereSupprimee;
        bool ApportSupprime;
    };
    const Cas cas[] = {
        {"9.5.0", {9, 5, 0}, true, true},
        {"10.0.4", {10, 0, 4}, false, true},
        {"7.5.2", {7, 5, 2}, true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        PlanningServiConversion p(c.Version);
        TBaseXiOV& b = *p.Planning.Base;
        auto* matieres = b.ObjetRequis<TXiMatiere>();
        TypeMatiere m;
        matieres->InitialiserArticle(&m);
        // The subject has a code but no label, so a code alone does not keep it from being
        // deleted.
        m.CodeMatiere = u"SL"_qs;
        const uint32_t sansLibelle = matieres->AjouterArticle(m);

        // A contribution of quota 0, with a student's tick on it where the planning has one.
        auto* apports = b.ObjetRequis<TXiApportCursus>();
        ASSERT_FALSE(apports->ListeNumeros().empty());
        // Begins with the first contribution and then prefers one that a student has personalised,
        // if there is any: its deletion has more to clean up.
        uint32_t apport = apports->ListeNumeros().front();
        for (const uint32_t n : apports->ListeNumeros())
            if (!b.ObjetRequis<TXiPersonnalisationCursus>()->GetPersonnalisationsDeApport(n).empty())
                apport = n;
        TypeApportCursus a = *apports->GetPointeurArticleExistant(apport);
        // A quota of 0 is what marks the contribution for removal; its other fields stay valid.
        a.QuotiteMatiere = 0;
        ASSERT_TRUE(apports->ModifierArticleSansControle(apport, a));

        bool modifie = false;
        ConvertirApresLecture(*p.Services.NetBase, modifie);
        EXPECT_EQ(matieres->ArticleExiste(sansLibelle), !c.MatiereSupprimee);
        EXPECT_EQ(apports->ArticleExiste(apport), !c.ApportSupprime);
        // The personalisations must go with their contribution, otherwise they would name an
        // article that no longer exists.
        if (c.ApportSupprime) {
            EXPECT_TRUE(
                b.ObjetRequis<TXiPersonnalisationCursus>()->GetPersonnalisationsDeApport(apport).empty());
        }
    }
}

// Again two limits in one table: nameless civilities are removed from bases older than 10, and
// passwords are renewed only in those older than 9. So 9.5.0 loses the civility but keeps its
// passwords.
TEST(ConversionApresLecture, NamelessCivilitiesGoBefore10AndStudentsGetNewPasswordsBefore9) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool CiviliteSupprimee;
        bool NouveauxMotsDePasse;
    };
    const Cas cas[] = {
        {"8.5.0", {8, 5, 0}, true, true},
        {"9.5.0", {9, 5, 0}, true, false},
        {"10.0.4", {10, 0, 4}, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        PlanningServiConversion p(c.Version);
        TBaseXiOV& b = *p.Planning.Base;
        auto* civilites = b.ObjetRequis<TXiCivilite>();
        TypeCivilite sansNom;
        civilites->InitialiserArticle(&sansNom);
        const uint32_t civilite = civilites->AjouterArticle(sansNom);
        auto* eleves = b.ObjetRequis<TXiEleve>();
        const uint32_t eleve = p.Planning.Eleves.at(0);
        TypeEleve e = *eleves->GetPointeurArticleExistant(eleve);
        // The nameless civility is used by a student, a guardian and a teacher, the three kinds of
        // record whose reference has to be cleared before it can go.
        e.NumeroCivilite = civilite;
        e.MotDePasse = u"ancien"_qs;
        eleves->ModifierArticle(eleve, e);
        auto* responsables = b.ObjetRequis<TXiResponsable>();
        TypeResponsable r;
        responsables->InitialiserArticle(&r);
        r.Nom = u"Garant"_qs;
        r.NumeroCivilite = civilite;
        const uint32_t responsable = responsables->AjouterArticle(r);
        auto* ressources = b.ObjetRequis<TXiRessource>();
        const uint32_t professeur = p.Planning.Professeurs.at(0);
        TypeRessource prof = *ressources->GetPointeurArticleExistant(professeur);
        prof.NumeroCivilite = civilite;
        ressources->ModifierArticle(professeur, prof);

        bool modifie = false;
        ConvertirApresLecture(*p.Services.NetBase, modifie);
        EXPECT_EQ(civilites->ArticleExiste(civilite), !c.CiviliteSupprimee);
        // Once the civility is deleted each reference must read 0 and not keep the number of an
        // absent article.
        const uint32_t attendue = c.CiviliteSupprimee ? 0 : civilite;
        EXPECT_EQ(eleves->GetPointeurArticleExistant(eleve)->NumeroCivilite, attendue);
        EXPECT_EQ(responsables->GetPointeurArticleExistant(responsable)->NumeroCivilite, attendue);
        EXPECT_EQ(ressources->GetPointeurArticleExistant(professeur)->NumeroCivilite, attendue);
        const QString motDePasse = eleves->GetPointeurArticleExistant(eleve)->MotDePasse;
        // The new password is not known in advance, so only its length is compared; the old one
        // has 6 characters and cannot pass for one of 8.
        if (c.NouveauxMotsDePasse)
            EXPECT_EQ(motDePasse.size(), 8);
        else
            EXPECT_EQ(motDePasse, u"ancien");
    }
}

// An establishment kind without a label is deleted from bases older than 10 even though an
// establishment uses it; the one with a label must survive in both versions.
TEST(ConversionApresLecture, UnlabelledEstablishmentKindsGoBefore10ThroughTheirServices) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    for (const TypeVersion& version : {TypeVersion{9, 5, 0}, TypeVersion{10, 0, 4}}) {
        const bool avant10 = version.Numeros.front() < 10;
        SCOPED_TRACE(avant10);
        PlanningServiConversion p(version);
        TBaseXiOV& b = *p.Planning.Base;
        auto* genres = b.ObjetRequis<TXiGenreEtablissement>();
        TypeGenreEtablissement g;
        genres->InitialiserArticle(&g);
        const uint32_t sansLibelle = genres->AjouterArticle(g);
        // The same record is given a label and added again, so the two kinds differ only by what
        // the step looks at.
        g.Libelle = TypeChaineCourte25(u"Lycée"_qs);
        const uint32_t nomme = genres->AjouterArticle(g);
        auto* etablissements = b.ObjetRequis<TXiEtablissement>();
        TypeEtablissement e;
        etablissements->InitialiserArticle(&e);
        e.NumeroRNE = u"0750001A"_qs;
        // The establishment points at the kind about to be deleted, which lets the last check see
        // the reference set back to 0.
        e.NumeroGenreEtablissement = sansLibelle;
        const uint32_t etablissement = etablissements->AjouterArticle(e);

        bool modifie = false;
        ConvertirApresLecture(*p.Services.NetBase, modifie);
        EXPECT_EQ(genres->ArticleExiste(sansLibelle), !avant10);
        EXPECT_TRUE(genres->ArticleExiste(nomme));
        EXPECT_EQ(etablissements->GetPointeurArticleExistant(etablissement)->NumeroGenreEtablissement,
                  avant10 ? 0u : sansLibelle);
    }
}

// Bases before 10.0.5 are verified and repaired through the verification service; its
// report goes to the log file, and the repaired course marks the base modified.
TEST(ConversionApresLecture, BasesBefore1005AreVerifiedRepairedAndReported) {
    // The defect planted is a place on a course that is not placed; the verification has to find
    // it, correct it and write about it.
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    QTemporaryDir dossier;
    // The log file is named after the program's path, so this parameter sends it to the temporary
    // folder as serveur.LOG.
    TCmdLine::DefinirParametres({dossier.filePath(u"serveur"_qs)});
    const QString journal = dossier.filePath(u"serveur.LOG"_qs);
    // The order matters: both rows look at the same log file, so the version that must not write
    // one comes first. The other way round, the file left by 9.5.0 would make the check at 10.0.5
    // fail.
    for (const TypeVersion& version : {TypeVersion{10, 0, 5}, TypeVersion{9, 5, 0}}) {
        const bool avant = version < TypeVersion{10, 0, 5};
        SCOPED_TRACE(avant);
        PlanningServiConversion p(version);
        TXiCours& cours = *p.Planning.Base->ObjetRequis<TXiCours>();
        const uint32_t n = p.Planning.CoursNonPose;
        TypeCours c = *cours.GetPointeurArticleExistant(n);
        // 0 is a real place, the first of the week, and contradicts the state of a course that has
        // none.
        c.Place = 0;
        cours.ModifierArticle(n, c);

        bool modifie = false;
        ConvertirApresLecture(*p.Services.NetBase, modifie);
        // After the repair the place is the number of places in the week, one past the last valid
        // one, since they count from 0.
        EXPECT_EQ(cours.GetPointeurArticleExistant(n)->Place,
                  avant ? p.Planning.Base->ObjetRequis<TParametresTemps>()->NombrePlacesSemaine() : 0);
        EXPECT_EQ(QFile::exists(journal), avant);
        EXPECT_EQ(modifie, avant);
    }
    // The parameters are shared by the whole process and the temporary folder is about to vanish,
    // so they are emptied again.
    TCmdLine::DefinirParametres({});
}

// With the apprenticeship mode on, a teacher's service meets the sum of its parts (and of
// its statute's flat T2): a service below grows to it, one above gives the rest to T3.
TEST(ConversionApresLecture, TeachersQuotasAreReconciledWithTheApprenticeshipModeOn) {
    // In the rows the parts add up to 600 + 300 + 200, and the flat 100 of the statute makes 1200.
    // A service of 1000 grows to 1200; a service of 1500 stays and its surplus of 300 goes to T3,
    // which becomes 500.
    struct Cas {
        const char* Nom;
        bool CFA;
        int32_t Service, T1, T2, T3;
        // Only the service and T3 have an expected value of their own, since these are the two the
        // step may change.
        int32_t ServiceAttendu, T3Attendu;
    };
    // The statute's flat T2 is 100.
    const Cas cas[] = {
        {"parts above the service", true, 1000, 600, 300, 200, 1200, 200},
        {"parts below the service", true, 1500, 600, 300, 200, 1500, 500},
        {"parts equal", true, 1200, 600, 300, 200, 1200, 200},
        {"mode off", false, 1000, 600, 300, 200, 1000, 200},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // At 10.0.5 the steps meant for older bases stay out, so the change seen in the quotas
        // comes from the reconciliation alone.
        PlanningServiConversion p(TypeVersion{10, 0, 5});
        TBaseXiOV& b = *p.Planning.Base;
        auto* statuts = b.ObjetRequis<TXiStatutProfesseur>();
        TypeStatutProfesseur s;
        statuts->InitialiserArticle(&s);
        s.Nom = u"Forfait"_qs;
        s.T2Forfait = 100;
        const uint32_t statut = statuts->AjouterArticle(s);
        auto* ressources = b.ObjetRequis<TXiRessource>();
        const uint32_t professeur = p.Planning.Professeurs.at(0);
        TypeRessource r = *ressources->GetPointeurArticleExistant(professeur);
        // The link to the statute is what brings the flat 100 into the sum; without it the parts
        // would total only 1100.
        r.NumeroStatut = statut;
        r.QuotiteService = c.Service;
        r.QuotiteT1 = c.T1;
        r.QuotiteT2 = c.T2;
        r.QuotiteT3 = c.T3;
        ressources->ModifierArticle(professeur, r);
        auto* configuration = b.ObjetRequis<TParametresConfiguration>();
        // With the mode off the quotas are left as they are, even when they do not add up, as the
        // last row shows.
        configuration->SetActivationCFA(c.CFA);
        // The service stays yearly: the conversion's own step for older quotas stays out.
        b.ObjetRequis<TParametresStatutProfesseur>()->SetMontantsAnnuels(true);

        bool modifie = false;
        ConvertirApresLecture(*p.Services.NetBase, modifie);
        const TypeRessource& lu = *ressources->GetPointeurArticleExistant(professeur);
        EXPECT_EQ(lu.QuotiteService, c.ServiceAttendu);
        EXPECT_EQ(lu.QuotiteT3, c.T3Attendu);
        // T1 is never used to absorb a difference, whichever way the sum was out.
        EXPECT_EQ(lu.QuotiteT1, c.T1);
    }
}

// Letter templates of an older base that share one stored file are split at read: the first
// keeps it, the other gets a copy of its own, journaled; a second read finds nothing to do.
TEST(ConversionApresLecture, LetterTemplatesSharingAFileAreGivenOneEachAndJournaled) {
    Ref<test::TJournauxTemoin> journaux(Creer<test::TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    test::TContexteCourriers courriers;
    courriers.CreerCourriers();
    test::TBaseServieVide b;
    // A fatal assertion inside Creer only leaves that function, so this wrapper is needed to stop
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(b.Creer());
    const Ref<IServiceLettreType> service = b.Service<IServiceLettreType>();
    // The templates are created through the real service, so that each one gets a stored file that
    // can be read back later.
    const auto creer = [&](const QString& ANom, const QByteArray& AContenu) {
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(AContenu);
        TNumero<TXiLettreType> n;
        service->Creer(ANom, flux.get(), TypeOrigineCreationLettreType::OCLT_Utilisateur, ANom,
                       TypeCategorieMessage::CM_Divers, 46000, TypeGenreIndividuMessage::GIM_Enseignant,
                       TypeGenreIndividuMessage::GIM_Enseignant, {}, n);
        return n;
    };
    auto& modeles = b.Table<TXiLettreType>();
    auto& fichiers = b.Table<TXiFichierExterne>();
    // The two contents differ, so reading the copy later tells which of the two files it was made
    // from.
    const uint32_t a = creer(u"convocation.doc"_qs, "partagé"), c = creer(u"rappel.doc"_qs, "rappel");
    const uint32_t partage = modeles.GetPointeurArticleExistant(a)->NumeroFichierExterne;
    // As an older base left them: the second template names the first one's file.
    TypeLettreTypeCP l = *modeles.GetPointeurArticleExistant(c);
    // From here the second template no longer names the file it was created with, and both share
    // the first one's.
    l.NumeroFichierExterne = partage;
    modeles.ModifierArticle(c, l);
    // Creating the templates may have been journaled as well; only the events of the conversion
    // are to be counted.
    journaux->Evenements.clear();

    bool modifie = false;
    ConvertirApresLecture(*b.Net(), modifie, nullptr);
    EXPECT_TRUE(modifie);
    const uint32_t propre = modeles.GetPointeurArticleExistant(c)->NumeroFichierExterne;
    // The first template keeps the file under its old number, so only one of the two is changed.
    EXPECT_EQ(modeles.GetPointeurArticleExistant(a)->NumeroFichierExterne, partage);
    ASSERT_NE(propre, partage);
    QFile copie(fichiers.CheminComplet(propre));
    ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
    // The copy holds the shared content and not the text the second template was created with,
    // because the shared file is the one it named when the base was read.
    EXPECT_EQ(copie.readAll(), QByteArray("partagé"));
    // The copy also keeps the file name of the shared file, while the journal line below names the
    // template that received it.
    EXPECT_EQ(fichiers.NomFichierPhysique(propre), u"convocation.doc"_qs);
    const QStringList separes = journaux->Evenements.filter(u"Lettre type : fichier partagé séparé"_qs);
    ASSERT_EQ(separes.size(), 1) << journaux->Evenements.join(u'\n').toStdString();
    EXPECT_TRUE(separes[0].contains(u"rappel.doc"_qs)) << separes[0].toStdString();

    // The flag is reset before the second pass; if it stays false and the file number is the same,
    // the separation is not repeated on a base already treated.
    modifie = false;
    ConvertirApresLecture(*b.Net(), modifie, nullptr);
    EXPECT_FALSE(modifie);
    EXPECT_EQ(modeles.GetPointeurArticleExistant(c)->NumeroFichierExterne, propre);
    // Removes the journal from the dictionary shared by the process, before the object registered
    // here goes out of use.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
}
