#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "foundation/runtime/InformationApplication.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "network/tables/NetBaseTrans.h"
#include "services/ServiceDonnee.h"
#include "support/BaseReferences.h"
#include "support/NetBaseFactice.h"

namespace orv {
namespace {

using GenreDispoDonnee = TypeGenreDisponibilite;

TypeDomaine SemainesDonnee(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

class ServiceDonneeTest : public testing::Test {
protected:
    // Registering no proxy, the service is held here rather than by the list.
    ServiceDonneeTest()
        : Service(Creer<TServiceDonnee>(&Liste, nullptr, b.Base.get())),
          Garde(static_cast<IInterface*>(Service)) {}
    ~ServiceDonneeTest() override { Liste.Vider(); }

    uint32_t Ressource(TypeGenreRessource AGenre, const QString& ANom) {
        TypeRessource r;
        b.Table<TXiRessource>()->InitialiserArticle(&r);
        r.Genre = AGenre;
        r.Nom = ANom;
        return b.Table<TXiRessource>()->AjouterArticle(r);
    }
    // (kind, first, last, first week, last week) of every entry of r, sorted.
    std::vector<std::tuple<int, int, int, uint32_t, uint32_t>> Entrees(uint32_t r) {
        std::vector<std::tuple<int, int, int, uint32_t, uint32_t>> v;
        auto* t = b.Table<TXiDisponibiliteRessource>();
        for (uint32_t n : t->Numeros()) {
            const TypeDisponibiliteRessource& d = *t->GetPointeurArticleExistant(n);
            if (d.NumeroRessource == r)
                v.emplace_back(int(d.Genre), d.PlaceDebut, d.PlaceFin,
                               d.DomaineDisponibilite.PremiereSemaine(),
                               d.DomaineDisponibilite.DerniereSemaine());
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    test::TBaseReferences b{{"TXiDisponibiliteRessource", "TXiPartition", "TXiRelationRessourcePartition"}};
    TMulticastEventsManager Application;
    std::unique_ptr<TNetBaseTrans> NetBase{std::make_unique<TNetBaseTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
        b.Base.get())};
    TListeProxiesServicesInvocables Liste;
    TServiceDonnee* Service;
    Ref<IInterface> Garde;
    Ref<IResultat> Resultat;
};

TEST_F(ServiceDonneeTest, AvailabilitiesOfAResourceAreStoredNormalisedInTheTable) {
    const uint32_t prof = Ressource(TypeGenreRessource::Professeur, u"Dupont"_qs);
    const auto dispo = GenreDispoDonnee::GRDisponibilite;
    Service->AjouterDisponibiliteRessource(prof, 15, Resultat, dispo, SemainesDonnee(1, 2), 25);
    Service->AjouterDisponibiliteRessource(prof, 10, Resultat, dispo, SemainesDonnee(1, 4), 20);
    EXPECT_FALSE(Resultat);
    using E = std::vector<std::tuple<int, int, int, uint32_t, uint32_t>>;
    EXPECT_EQ(Entrees(prof), (E{{1, 10, 20, 1, 4}, {1, 21, 25, 1, 2}}));
    Service->EnleverDisponibiliteRessource(prof, 12, Resultat, dispo, SemainesDonnee(1, 52), 13);
    EXPECT_EQ(Entrees(prof), (E{{1, 10, 11, 1, 4}, {1, 14, 20, 1, 4}, {1, 21, 25, 1, 2}}));

    const uint32_t copie = Ressource(TypeGenreRessource::Professeur, u"Durand"_qs);
    Service->DupliquerDisponibilitesRessource(prof, copie, Resultat);
    EXPECT_EQ(Entrees(copie), Entrees(prof));
    Service->SupprimerDisponibilitesRessource(prof, Resultat);
    EXPECT_TRUE(Entrees(prof).empty());
    EXPECT_EQ(Entrees(copie).size(), 3u);
    // Nobody to act on: nothing happens.
    Service->AjouterDisponibiliteRessource(999, 1, Resultat, dispo, SemainesDonnee(1, 2), 5);
    Service->SupprimerDisponibilitesRessource(999, Resultat);
    EXPECT_EQ(b.Table<TXiDisponibiliteRessource>()->NombreArticles(), 3);
}

TEST_F(ServiceDonneeTest, PartitionsOfAClassAreRecolouredNamedOnesFirst) {
    const uint32_t classe = Ressource(TypeGenreRessource::Classe, u"L1"_qs);
    auto* partitions = b.Table<TXiPartition>();
    auto partition = [&](const QString& ANom, TColor ACouleur) {
        TypePartition p;
        partitions->InitialiserArticle(&p);
        p.Nom = ANom;
        p.NumeroClasse = classe;
        p.CouleurParties = ACouleur;
        return partitions->AjouterArticle(p);
    };
    auto membre = [&](uint32_t APartition, const QString& ANom) {
        TypeRelationRessourcePartition r;
        r.NumeroRessource = Ressource(TypeGenreRessource::TD, ANom);
        r.NumeroPartition = APartition;
        b.Table<TXiRelationRessourcePartition>()->AjouterArticle(r);
    };
    const uint32_t u = partition(QString(), 1), a = partition(u"A"_qs, 2), bb = partition(u"B"_qs, 3),
                   c = partition(u"C"_qs, 4);
    membre(a, u"TD1"_qs);
    membre(c, u"TD2"_qs);
    Service->MettreAJourCouleursPartitions(classe);
    auto couleur = [&](uint32_t n) {
        return uint32_t(partitions->GetPointeurArticleExistant(n)->CouleurParties);
    };
    EXPECT_EQ(couleur(a), 8421376u);
    EXPECT_EQ(couleur(bb), 3u);
    EXPECT_EQ(couleur(c), 8388736u);
    EXPECT_EQ(couleur(u), 65535u);
}

}  // namespace
}  // namespace orv
