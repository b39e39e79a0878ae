// The time service on the university planning: the first date moved two weeks later with
// its shift (absences, roll calls, calendars, booking requests, availabilities, quotas,
// course relations, resources and statutes moved back), beside loading that base from its
// file as the served base loads it (warm). Aim: no longer than the load.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "basefiles/FormatNetBase.h"
#include "foundation/types/FichierReseau.h"
#include "foundation/types/FluxArrivant.h"
#include "model/interfaces/AppelLocal.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationFamille.h"
#include "services/InstanciateurBaseServeur.h"
#include "support/NetBaseFactice.h"
#include "support/PlanningServicesCours.h"
#include "xi/FichiersCompagnons.h"
#include "xi/ListeBases.h"

using namespace orv;

namespace {

// The generated planning leaves references empty that a saved base fills.
void CompleterPlanningTemps(test::TPlanningGenere& APlanning) {
    if (auto* cours = APlanning.Base->Objet<TXiCours>(); cours && !APlanning.Utilisateurs.empty())
        for (uint32_t n : APlanning.Cours) {
            const TypeCours* c = cours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
            if (!c || (c->Createur && c->DernierModifiant)) continue;
            TypeCours complet = *c;
            if (!complet.Createur) complet.Createur = APlanning.Utilisateurs.front();
            if (!complet.DernierModifiant) complet.DernierModifiant = APlanning.Utilisateurs.front();
            cours->Modifier(n, &complet);
        }
    if (auto* relations = APlanning.Base->Objet<TXiRelationFamille>()) {
        std::vector<uint32_t> vides;
        for (uint32_t n = 1; n <= relations->NumeroMax(); ++n)
            if (const auto* r = relations->GetPointeurArticle(n, TModeArticleAbsent::Nul);
                r && !r->NumeroElement)
                vides.push_back(n);
        for (uint32_t n : vides) relations->Supprimer(n);
    }
}

// The university planning written once to its base file.
struct TFichierUniversiteTemps {
    QTemporaryDir Dossier;
    QString Chemin;
    QString Erreur;

    TFichierUniversiteTemps() {
        test::DefinirInformationApplication(TypeVersion{10, 0, 5});
        Chemin = Dossier.filePath(u"Universite.orv"_qs);
        try {
            test::TPlanningGenere p = test::GenererPlanning(test::TDescriptionPlanning::Universite(), 1);
            CompleterPlanningTemps(p);
            Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
            TSupNetBaseServeur net(1, nullptr, Ref<IPersonnalisationNetBase>(instanciateur.get()), 0,
                                   p.Base.get());
            net.SetVersion(TypeVersion{10, 0, 5}, true);
            net.InstancierSelonVersion();
            TMemoryStream image;
            const Ref<IErreur> rapport = net.Fichier()->EcrireBase(&net, &image);
            if (image.Size() == 0) Erreur = rapport ? rapport->GetMessage() : u"image vide"_qs;
            QFile fichier(Chemin);
            if (!fichier.open(QIODevice::WriteOnly) ||
                fichier.write(image.Memory(), image.Size()) != image.Size())
                Erreur = u"écriture"_qs;
        } catch (const std::exception& e) {
            Erreur = MessageDe(e);
        }
    }
};

void BM_ServiceParametresTemps_ModifierPremiereDateDecalage2(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<test::TPlanningServicesCours>(test::TDescriptionPlanning::Universite());
        const Ref<IServiceParametresTemps> service = ServiceLocalRequis<IServiceParametresTemps>(*s->Liste());
        const TDateTime premiere = s->Base().ObjetRequis<TParametresTemps>()->PremiereDate();
        state.ResumeTiming();
        service->ModifierPremiereDate(premiere + 14, 2);
        state.PauseTiming();
        if (s->Base().ObjetRequis<TParametresTemps>()->PremiereDate() != premiere + 14)
            state.SkipWithError("the first date did not move");
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServiceParametresTemps_ModifierPremiereDateDecalage2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same base loaded from its file, published with its local services.
void BM_ServiceParametresTemps_ModifierPremiereDateDecalage2_Baseline(benchmark::State& state) {
    static TFichierUniversiteTemps f;
    if (!f.Erreur.isEmpty()) {
        state.SkipWithError(("fichier non écrit : " + f.Erreur).toStdString().c_str());
        return;
    }
    test::DefinirInformationApplication(TypeVersion{10, 0, 5});
    Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
    ListeNetBasesGlobale().SetInstanciateurBase(instanciateur.get());
    for (auto _ : state) {
        auto* base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
        Ref<IErreur> resultat;
        base->LireFichierBase(f.Chemin, {}, resultat);
        benchmark::DoNotOptimize(instanciateur->GetBasePubliee());
        state.PauseTiming();
        LibererNetBase(0);
        state.ResumeTiming();
    }
    ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
}
BENCHMARK(BM_ServiceParametresTemps_ModifierPremiereDateDecalage2_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
