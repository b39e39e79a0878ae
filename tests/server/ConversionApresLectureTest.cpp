#include <gtest/gtest.h>

#include "model/interfaces/ServicesPlanning.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Famille.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "server/ConversionApresLecture.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"
#include "xi/NetBase.h"

using namespace orv;

namespace {

// A small generated planning behind a persisted base read from AVersion.
struct PlanningConversion {
    explicit PlanningConversion(const TypeVersion& AVersion)
        : Planning(test::GenererPlanning(test::TDescriptionPlanning::Minuscule())),
          NetBase(std::make_unique<TNetBase>(
              0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
              Planning.Base.get())) {
        NetBase->SetVersion(AVersion, true);
    }
    TXiCours& Cours() const { return *Planning.Base->Objet<TXiCours>(); }
    TXiLiensPartie& Liens() const { return *Planning.Base->Objet<TXiLiensPartie>(); }

    test::TPlanningGenere Planning;
    std::unique_ptr<TNetBase> NetBase;
};

}  // namespace

TEST(ConversionApresLecture, ACourseWithoutDurationGetsOneHourAndFailsItsPlacement) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    PlanningConversion p(TypeVersion{10, 0, 5, 3});
    TypeCours c = *p.Cours().GetPointeurArticleExistant(p.Planning.CoursPose);
    const TypeCours autre = *p.Cours().GetPointeurArticleExistant(p.Planning.CoursNonPose);
    c.Duree = 0;
    ASSERT_TRUE(p.Cours().ModifierArticleSansControle(p.Planning.CoursPose, c));

    bool modifie = true;
    std::vector<uint32_t> changes;
    ConvertirApresLecture(*p.NetBase, modifie, &changes);
    EXPECT_FALSE(modifie);
    EXPECT_EQ(changes, std::vector<uint32_t>{p.Planning.CoursPose});
    const TypeCours& apres = *p.Cours().GetPointeurArticleExistant(p.Planning.CoursPose);
    EXPECT_EQ(apres.Duree, p.Planning.Base->Objet<TParametresTemps>()->PlacesParHeure());
    EXPECT_EQ(apres.Etat, EnEchec);
    EXPECT_EQ(p.Cours().GetPointeurArticleExistant(p.Planning.CoursNonPose)->Duree, autre.Duree);
}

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
        const TypeLiensPartie lien = *p.Liens().GetPointeurArticleExistant(p.Liens().ListeNumeros()[0]);
        TypeLiensPartie inverse;
        p.Liens().InitialiserArticle(&inverse);
        inverse.NumeroRessource1 = lien.NumeroRessource2;
        inverse.NumeroRessource2 = lien.NumeroRessource1;
        p.Liens().AjouterArticle(inverse);

        bool modifie = false;
        ConvertirApresLecture(*p.NetBase, modifie);
        EXPECT_EQ(p.Liens().ListeNumeros().size(), c.InverseSupprime ? avant : avant + 1);
        EXPECT_NE(p.Liens().ChercherLienOrdonne(lien.NumeroRessource1, lien.NumeroRessource2), 0u);
    }
}

TEST(ConversionApresLecture, OldBasesWithACfaFamilyTurnCfaOnAndTeacherQuotasBecomeYearly) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool MontantsAnnuels;
        bool CFA;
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
        EXPECT_EQ(r.QuotiteService, quotite * c.Facteur);
        if (c.Facteur != 1) {
            EXPECT_EQ(r.QuotiteT1, r.QuotiteService);
        }
    }
}

namespace {

class TProxyLocalConversion : public TProxyServiceInvocable {
    ORV_CLASSE(TProxyLocalConversion, TProxyServiceInvocable)
public:
    void Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&) override {}
};

// Journals the resources that lose their availabilities; refuses one of them.
class TServiceRessourceConversion : public TObjetInterfacable, public virtual IServiceRessource {
    ORV_INTERFACES(TObjetInterfacable, IServiceRessource)
public:
    TServiceRessourceConversion() : TObjetInterfacable(true) {}
    void SupprimerDisponibilites(uint32_t ARessource) override {
        Supprimees.push_back(ARessource);
        if (ARessource == Refusee) throw EResultat(NouvelleErreur(QStringLiteral("protégé")));
    }
    void AjouterLien(uint32_t, uint32_t, uint32_t&) override {}
    void AjouterLibelleClasse(uint32_t, const QString&, bool, uint32_t&) override {}
    void Modifier(uint32_t, TypeRessource&) override {}
    void ModifierNom(uint32_t, const QString&) override {}
    void ModifierEffectifSaisi(uint32_t, int32_t) override {}
    void ModifierIdentifiant(uint32_t, const QString&) override {}
    void MettreAJourDomaineModifie(uint32_t, bool, TypeDomaine) override {}
    Ref<IResultat> AjouterUneDisponibilite(uint32_t, TypeGenreDisponibilite, TypeDomaine, int32_t, int32_t,
                                           int32_t, int32_t,
                                           TypeResultatModificationDisponibilite&) override {
        return {};
    }
    Ref<IResultat> SupprimerTableau(const TCardinalDynArray&, TypeOptionOperationTableau) override {
        return {};
    }
    void SupprimerLien(uint32_t, uint32_t, bool) override {}
    Ref<IResultat> SupprimerTousLesLiens(uint32_t, bool, TypeOptionOperationTableau) override { return {}; }
    Ref<IResultat> EnleverProtectionsAuTableau(const TCardinalDynArray&, const TCardinalDynArray&,
                                               const TCardinalDynArray&,
                                               TypeOptionOperationTableau) override {
        return {};
    }
    Ref<IResultat> EnleverUneDisponibilite(uint32_t, TypeGenreDisponibilite, TypeDomaine, int32_t, int32_t,
                                           int32_t, int32_t,
                                           TypeResultatModificationDisponibilite&) override {
        return {};
    }
    void ModifierIdentifiantCAS(uint32_t, const QString&) override {}

    std::vector<uint32_t> Supprimees;
    uint32_t Refusee = 0;
};

}  // namespace

TEST(ConversionApresLecture, TdAndOptionGroupsLoseTheirAvailabilitiesThroughTheResourceService) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    PlanningConversion p(TypeVersion{10, 0, 5, 3});
    TListeProxiesServicesInvocables liste;
    Ref<TServiceRessourceConversion> service(Creer<TServiceRessourceConversion>());
    Ref<TProxyLocalConversion> proxy(Creer<TProxyLocalConversion>());
    proxy->SetService(Ref<IInterface>(static_cast<IServiceRessource*>(service.get())));
    liste.SetProxy(IServiceRessource::IID, Ref<IProxyServiceInvocable>(proxy.get()));
    p.Planning.Base->SetProxiesServices(&liste);
    ASSERT_GE(p.Planning.TD.size(), 2u);
    // A refusal is passed over: the next group still loses its availabilities.
    service->Refusee = p.Planning.TD[0];

    bool modifie = false;
    ConvertirApresLecture(*p.NetBase, modifie);
    p.Planning.Base->SetProxiesServices(nullptr);
    std::vector<uint32_t> attendues;
    p.Planning.Base->Objet<TXiRessource>()->ListerRessourcesDeGenre(TypeGenreRessource::TD, attendues);
    std::vector<uint32_t> options;
    p.Planning.Base->Objet<TXiRessource>()->ListerRessourcesDeGenre(TypeGenreRessource::Option, options);
    attendues.insert(attendues.end(), options.begin(), options.end());
    EXPECT_EQ(service->Supprimees, attendues);
    EXPECT_EQ(attendues.size(), p.Planning.TD.size() + options.size());
}
