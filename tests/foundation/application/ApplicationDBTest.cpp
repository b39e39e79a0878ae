/*
 * Checks the display names of process kinds and exclusive actions, and that the database
 * application receives events while it is alive. The test class overrides the two handlers and
 * writes what reaches them to a journal, so one string shows both the content and the order of the
 * events.
 */
#include <gtest/gtest.h>

#include "foundation/application/ApplicationDB.h"
#include "foundation/types/Resultat.h"

using namespace orv;

namespace {

class TAppDBTest : public TApplicationDBKestrany {
    ORV_CLASSE(TAppDBTest, TApplicationDBKestrany)
public:
    QString journal;
    void ErreurVerification(IErreur* e) override { journal += "erreur(" + e->GetMessage() + ");"; }
    void ActivationService(IServiceKestrany* s) override {
        // The state is read during the event, so + means the service was already active when it
        // was announced.
        journal += "service(" + s->GetNom() + (s->GetServiceActif() ? "+" : "-") + ");";
    }
};

class TServiceVide : public TServiceKestrany {
public:
    TServiceVide() : TServiceKestrany("vide", nullptr) {}

protected:
    void Traiter(Ref<IErreur>&) override {}
};

}  // namespace

TEST(ApplicationDB, ProcessKindsAndExclusiveActionsHaveTheirDisplayNames) {
    // Must follow the numeric order of the enum and hold NombreGenresProcess names, since the loop
    // uses the value as index.
    const char* genres[] = {"Inconnu",     "Controleur", "Serveur",   "Client",
                            "ServeurHttp", "Relais",     "ServiceWeb"};
    for (int g = 0; g < NombreGenresProcess; ++g)
        EXPECT_EQ(LibelleGenreProcess(TypeGenreProcess(g)), genres[g]);
    // 7 lies just past the last kind; such a value gives an empty name, not an error.
    EXPECT_EQ(LibelleGenreProcess(TypeGenreProcess(7)), "");
    EXPECT_EQ(LibelleActionExclusive(AE_ChangementManuelMode), "Changement manuel");
    EXPECT_EQ(LibelleActionExclusive(AE_ChangementConnexion), "Changement de connexion");
    EXPECT_EQ(LibelleActionExclusive(TypeActionExclusive(2)), "");
}

TEST(ApplicationDB, HearsVerificationErrorsAndServiceActivationsWhileItLives) {
    // Declared outside the block so that the service outlives the application.
    Possede<TServiceVide> service(Creer<TServiceVide>());
    Ref<IErreur> erreur(Creer<TErreur>(u"table abîmée"));
    {
        Possede<TAppDBTest> app(CreerApplication<TAppDBTest>());
        app->GestionnaireEvenements().Event<TErreurVerificationEvent>().Diffuser(erreur.get());
        service->SetServiceActif(true);
        service->SetServiceActif(false);
        EXPECT_EQ(app->journal, "erreur(table abîmée);service(vide+);service(vide-);");
    }
    // Gone: the services' events no longer reach it.
    EXPECT_EQ(GestionnaireEvenementsServices().Event<TActivationServiceEvent>().Count(), 0);
    // This would call a destroyed object had the application stayed subscribed.
    service->SetServiceActif(true);
}
