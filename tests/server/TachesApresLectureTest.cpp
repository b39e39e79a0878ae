/*
 * Checks two steps that follow the reading of a base: moving default unavailabilities from a
 * nameless teacher into the parameter block, and resuming the automatic closing of past weeks and
 * the operation journal. Each test sets up records or parameters through the base's own services,
 * calls the server function, then reads the same services back. Journal restarts are seen through
 * a stub registered in a process-wide dictionary, so the stub must exist before the call. The
 * second test calls the same function three times on one base, each phase starting from the state
 * the previous one left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/Ressource.h"
#include "server/ConversionApresLecture.h"
#include "services/frame/FicheGlobales.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// Counts the restarts of the course-operation journal while registered.
class TJournalRedemarrageTemoin : public TObjetInterfacable, public virtual IJournalisationOperationCours {
    ORV_INTERFACES(TObjetInterfacable, IJournalisationOperationCours)
public:
    TJournalRedemarrageTemoin() : TObjetInterfacable(false) {
        TSingletonDictionnaireExtensions::AjouterExtension(IJournalisationOperationCours::IID,
                                                           static_cast<IJournalisationOperationCours*>(this));
    }
    ~TJournalRedemarrageTemoin() override {
        // The dictionary outlives this stack object, so the entry has to go before the object
        // does, or later lookups would reach a destroyed journal.
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournalisationOperationCours::IID);
    }
    // Gives a null pointer, not an empty list.
    std::unique_ptr<TListeFichiers> ListerFichiersJournaux() override { return {}; }
    void JournaliserOperation(TypeOperationUtilisateur, uint8_t, uint32_t) override {}
    void JournaliserIntitule(const QString&, uint8_t, uint32_t) override {}
    void SupprimerJournauxInutiles() override {}
    void JournaliserModeExclusif(bool, bool, const QString&) override {}
    void OuvrirJournalDuJour() override { ++Ouvertures; }
    void FermerJournal() override {}

    int Ouvertures = 0;
};

TEST(TachesApresLecture, DefaultUnavailabilitiesOfAnOldBaseAreRecordedByTheParameterService) {
    test::TPlanningServicesCours s;
    auto* ressources = s.Base().ObjetRequis<TXiRessource>();
    auto* dispos = s.Base().ObjetRequis<TXiDisponibiliteRessource>();
    TypeRessource r;
    ressources->InitialiserArticleDeGenre(r, TypeGenreRessource::Professeur);
    // The empty name is what marks this teacher as the carrier of the defaults; the conversion is
    // expected to delete the record afterwards.
    r.Nom.clear();
    const uint32_t sansNom = ressources->AjouterArticle(r);
    // Both bounds are inclusive: 2 to 3 must give two unavailable places, 6 to 6 a single wish.
    for (const auto& [genre, debut, fin] : {std::tuple{TypeGenreDisponibilite::GRDisponibilite, 2, 3},
                                            std::tuple{TypeGenreDisponibilite::GRVoeu, 6, 6}}) {
        TypeDisponibiliteRessource d;
        dispos->InitialiserArticle(&d);
        d.Genre = genre;
        d.NumeroRessource = sansNom;
        d.PlaceDebut = debut;
        d.PlaceFin = fin;
        d.DomaineDisponibilite = cDomainePlein;
        dispos->AjouterArticle(d);
    }
    ConvertirIndisponibilitesParDefaut(*s.NetBase);
    const auto* bloc = s.Base().ObjetRequis<TParametresIndispoParDefaut>();
    EXPECT_EQ(bloc->EnseignantIndispo().Count(), 2);
    EXPECT_TRUE(bloc->EnseignantIndispo().Contains(2) && bloc->EnseignantIndispo().Contains(3));
    EXPECT_EQ(bloc->EnseignantVoeu().Count(), 1);
    EXPECT_TRUE(bloc->EnseignantVoeu().Contains(6));
    EXPECT_FALSE(ressources->ArticleExiste(sansNom));
}

TEST(TachesApresLecture, TheAutomaticClosingRunsAndTheTraceRestartsOnlyWhenTheBaseAsks) {
    test::TPlanningServicesCours s;
    auto* temps = s.Base().ObjetRequis<TParametresTemps>();
    auto* configuration = s.Base().ObjetRequis<TParametresConfiguration>();
    // Declared after the services, so it is destroyed and unregistered before they are.
    TJournalRedemarrageTemoin journal;
    // Today is in week 10.
    temps->SetPremiereDate(std::floor(MinuteriesSysteme().Maintenant()) - 7 * 9 - 2);
    temps->SetDomaineVerrouillage(cDomaineVide);
    temps->SetClotureAutomatique(false);
    configuration->SetConserverTrace(false);
    ReprendreTachesApresLecture(s.Base());
    EXPECT_TRUE(temps->DomaineVerrouillage().EstVide());
    EXPECT_EQ(journal.Ouvertures, 0);

    // Without the process's globals the base's own service closes the weeks.
    temps->SetClotureAutomatique(true);
    configuration->SetConserverTrace(true);
    ReprendreTachesApresLecture(s.Base());
    TypeDomaine neuf;
    // The first date is 65 days back, or nine full weeks and two days, so weeks 1 to 9 are over
    // and the current week 10 stays open.
    neuf.AjouterIntervalle(1, 9);
    EXPECT_EQ(temps->DomaineVerrouillage(), neuf);
    EXPECT_EQ(journal.Ouvertures, 1);

    // With them, the globals close and arm their timer.
    TMinuteriesVirtuelles horloge(temps->PremiereDate() + 20);
    int clotures = 0;
    // The callbacks and the clock are held by reference or pointer, so what they use is declared
    // earlier and outlives this object.
    TFicheGlobales fiche([&] { ++clotures; }, [&] { return temps->PremiereDate(); }, &horloge);
    ReprendreTachesApresLecture(s.Base());
    // The count also covers the construction above, so exactly one closing happened over both
    // steps.
    EXPECT_EQ(clotures, 1);
    EXPECT_TRUE(fiche.TimerClotureAuto().Arme());
}

}  // namespace
}  // namespace orv
