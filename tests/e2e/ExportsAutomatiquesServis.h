// The server's automatic exports as the program wires them, over a small generated planning
// served on loopback: a witness of the journals, the print definitions registered as the
// engine of the automatic exports, and the server's timers on a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "exchange/definitions/DefinitionImpression.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/parameters/ParametresTaches.h"
#include "model/schema/BaseXiOV.h"
#include "peers/controller/BancServeurDonnees.h"
#include "server/TachesAutomatiquesServeur.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"

namespace orv::test {

class TExportsAutomatiquesServis : public testing::Test {
protected:
    static constexpr int64_t cHeureMs = 3600000;  // the tasks' interval

    // Serves the planning and puts the witness of the journals in place.
    void Servir() {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(TDescriptionPlanning::Minuscule()));
        Journaux = Creer<TJournauxTemoin>();
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(Journaux.get()));
    }
    // Registers ADefinitions as the program does at start, and the timers over the served
    // base on a virtual clock.
    void Installer(TDefinitionImpression* ADefinitions) {
        TSingletonDictionnaireExtensions::AjouterExtension(
            {IDefinitionImpression::IID, IExecutionExportsAutomatiques::IID},
            static_cast<IDefinitionImpression*>(ADefinitions));
        Horloge = std::make_unique<TMinuteriesVirtuelles>(EncodeDate(2026, 12, 14) + EncodeTime(9, 0, 0, 0));
        Taches = Ref<TTachesAutomatiquesServeur>(Creer<TTachesAutomatiquesServeur>(Horloge.get()));
        Taches->Parametres = [this] { return Bloc(); };
        Taches->BaseServie = [this]() -> TBaseXi* { return Banc.BaseServie(); };
        Taches->PlanningEnService = [] { return true; };
    }
    void TearDown() override {
        Taches = nullptr;
        TSingletonDictionnaireExtensions::SupprimerExtension(IExecutionExportsAutomatiques::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IDefinitionImpression::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    }
    TParametresTaches* Bloc() const { return Banc.BaseServie()->ObjetRequis<TParametresTaches>(); }

    TBancServeurDonnees Banc;
    Ref<TJournauxTemoin> Journaux;
    std::unique_ptr<TMinuteriesVirtuelles> Horloge;
    Ref<TTachesAutomatiquesServeur> Taches;
};

}  // namespace orv::test
