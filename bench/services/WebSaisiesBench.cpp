// Web entries on a university-sized planning, each beside the same service calls made
// directly: a course entry creating 20 courses, and a grid of unavailabilities over the
// year, five days of 20 places. Every iteration runs inside a transaction rolled back at
// its end, so the base is the same for each.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/PlanningFigures.h"
#include "foundation/settings/DocumentXml.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/IServicePointNet.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/Ressource.h"
#include "model/values/HttpChaine.h"
#include "placement/constraints/PlacementCours.h"
#include "support/PlanningServicesCours.h"

using namespace orv;

namespace {

constexpr int cNombreCours = 20;
constexpr int cJoursGrille = 5, cPlacesGrille = 20;

// The planning with a teacher of its own, free all year, who signs the entries.
struct TBancSaisiesWebBench {
    TBancSaisiesWebBench() {
        TXiRessource* r = S.Base().ObjetRequis<TXiRessource>();
        TypeRessource prof;
        r->InitialiserArticleDeGenre(prof, TypeGenreRessource::Professeur);
        prof.Nom = QStringLiteral("Professeur web");
        Professeur = r->AjouterArticle(prof);
        Service = ServiceDeLaBase<IServicePointNet>(S.Liste());
        Matiere = S.Base().ObjetRequis<TXiMatiere>()->ListeNumeros().front();
        Semaines.AjouterIntervalle(40, 41);
        // The teachers may declare unavailabilities all year.
        TXiPublicationSurInternet* pub = S.Base().ObjetRequis<TXiPublicationSurInternet>();
        TypePublicationSurInternet p;
        pub->InitialiserArticle(&p);
        p.IdentPere = pub->IdentEspace(TypeHttpEspace::HttpEspace_Enseignants);
        p.Nom = QStringLiteral("PeriodeConsultationIndispos");
        p.TypeVariable = TypeHttpVariable::TypeHttpDomaine;
        p.Valeur = THttpChaine::TypeDomaineToString(cDomainePlein);
        pub->AjouterArticle(p);
    }
    QString Document(int AGenre, const QString& ADonnees) const {
        return QStringLiteral(
                   "<Racine><_Signature_><Saisie G=\"%1\"/><Utilisateur G=\"0\" N=\"%2\"/>"
                   "<Espace G=\"0\"/></_Signature_>")
                   .arg(AGenre)
                   .arg(S.Base().ObjetRequis<TXiRessource>()->IdentParNumero(Professeur)) +
               ADonnees + QStringLiteral("</Racine>");
    }
    // Course i at place i of the week: one place long, on a day of its own or beside
    // the previous one.
    QString EntreeCours() const {
        QString xml;
        const uint32_t matiere = S.Base().ObjetRequis<TXiMatiere>()->IdentParNumero(Matiere);
        for (int i = 0; i < cNombreCours; ++i)
            xml += QStringLiteral(
                       "<Cours E=\"1\" N=\"-%1\"><DomainePlacement T=\"8\">%2</DomainePlacement>"
                       "<Place T=\"20\">%3</Place><Duree T=\"20\">1</Duree><Matiere N=\"%4\"/></Cours>")
                       .arg(i + 1)
                       .arg(THttpChaine::TypeDomaineToStringCourte(Semaines))
                       .arg(i)
                       .arg(matiere);
        return Document(6, xml);
    }
    int32_t PlacesParJour() const { return S.Base().ObjetRequis<TParametresTemps>()->PlacesParJour(); }
    QString EntreeGrille() const {
        TypeEnsembleCardinal cellules;
        for (int j = 0; j < cJoursGrille; ++j)
            for (int p = 0; p < std::min(cPlacesGrille, PlacesParJour()); ++p)
                cellules.Add({uint32_t(j * PlacesParJour() + p + 1)});
        const auto ensemble = [](const char* ANom, const TypeEnsembleCardinal& AValeur) {
            return QStringLiteral("<%1 T=\"11\">%2</%1>")
                .arg(QLatin1String(ANom), THttpChaine::EnsembleCardinalToString(AValeur));
        };
        return Document(8, QStringLiteral("<domaine T=\"8\">%1</domaine>")
                                   .arg(THttpChaine::TypeDomaineToStringCourte(cDomainePlein)) +
                               ensemble("DispoAjout", cellules) + ensemble("VoeuAjout", {}) +
                               ensemble("DispoSupp", {}) + ensemble("VoeuSupp", {}));
    }
    // AAction inside a transaction that is then rolled back.
    template <class F>
    void SansSuite(F&& AAction) {
        Ref<ITransactionBase> t;
        S.Base().DebuterTransaction(false, t);
        AAction();
        t->Annuler();
    }

    test::TPlanningServicesCours S{orv::bench::UniversiteFigures()};
    Ref<IServicePointNet> Service;
    uint32_t Professeur = 0, Matiere = 0;
    TypeDomaine Semaines;
};

TBancSaisiesWebBench& Banc() {
    static TBancSaisiesWebBench banc;
    return banc;
}

void BM_SaisieWeb_Cours20(benchmark::State& state) {
    TBancSaisiesWebBench& b = Banc();
    const QString xml = b.EntreeCours();
    // The entry must do its work, not stop at a refusal.
    b.SansSuite([&] {
        const int32_t avant = b.S.Base().ObjetRequis<TXiCours>()->NombreArticles();
        const Ref<IResultat> r = b.Service->TraiterSaisiesNet(xml, nullptr);
        if ((r && r->EstErreur()) ||
            b.S.Base().ObjetRequis<TXiCours>()->NombreArticles() != avant + cNombreCours)
            state.SkipWithError("the entry did not create its courses");
    });
    for (auto _ : state)
        b.SansSuite([&] { benchmark::DoNotOptimize(b.Service->TraiterSaisiesNet(xml, nullptr)); });
}
BENCHMARK(BM_SaisieWeb_Cours20)->Unit(benchmark::kMillisecond);

// The course service's calls the entry makes for each course, made directly: the
// creation with the teacher, its owner, its placing; with ADiagnostic, the diagnosis of
// the place asked before it is taken, as the entry reads it.
void AppelsDirectsCours20(benchmark::State& state, bool ADiagnostic) {
    TBancSaisiesWebBench& b = Banc();
    const uint32_t proprietaire =
        b.S.Base().ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(b.Professeur)->Proprietaire;
    for (auto _ : state)
        b.SansSuite([&] {
            for (int i = 0; i < cNombreCours; ++i) {
                TNumero<TXiCours> cours, hors;
                b.S.Service->Creer(b.Matiere, 1, {b.Professeur}, {b.Semaines}, false, b.Semaines, b.Semaines,
                                   b.Semaines.NombreSemaines(), false, false, {}, cours);
                b.S.Service->ModifierProtection(cours, TypeProtectionAcces::AccesLibre, proprietaire);
                if (ADiagnostic)
                    benchmark::DoNotOptimize(DiagnosticsPlaceCours(b.S.Base(), cours, b.Semaines, uint32_t(i),
                                                                   b.Semaines, true, true, true, {}, {}));
                b.S.Service->ModifierPlaceSurDomaine(cours, cours, hors, i, Pose, b.Semaines, true, true,
                                                     true, true, b.Semaines, {}, false);
                benchmark::DoNotOptimize(cours);
            }
        });
}

void BM_SaisieWeb_Cours20_Baseline(benchmark::State& state) {
    AppelsDirectsCours20(state, false);
}
BENCHMARK(BM_SaisieWeb_Cours20_Baseline)->Unit(benchmark::kMillisecond);

// What the entry cannot leave out beyond the baseline: before placing a course it reads the
// diagnostics of the place asked, to refuse an occupied place. The baseline's calls with
// that diagnosis alone, shown beside the two above to tell its share apart.
void BM_SaisieWeb_Cours20_BaselineEtDiagnostic(benchmark::State& state) {
    AppelsDirectsCours20(state, true);
}
BENCHMARK(BM_SaisieWeb_Cours20_BaselineEtDiagnostic)->Unit(benchmark::kMillisecond);

// An entry's document read as the entry reads it: made UTF-8, parsed and freed.
void LireEtLibererDocument(benchmark::State& state, const QString& AXml) {
    for (auto _ : state) {
        xmlDocPtr document = LireDocumentXml(AXml.toUtf8());
        benchmark::DoNotOptimize(document);
        xmlFreeDoc(document);
    }
}

// The document's share of the course entry: its text made UTF-8, parsed and freed. With
// the baseline and its diagnosis above, the least the entry can cost.
void BM_SaisieWeb_Cours20_LectureXml(benchmark::State& state) {
    LireEtLibererDocument(state, Banc().EntreeCours());
}
BENCHMARK(BM_SaisieWeb_Cours20_LectureXml)->Unit(benchmark::kMillisecond);

void BM_SaisieWeb_IndisposGrille(benchmark::State& state) {
    TBancSaisiesWebBench& b = Banc();
    const QString xml = b.EntreeGrille();
    b.SansSuite([&] {
        if (b.Service->TraiterSaisiesNet(xml, nullptr)) state.SkipWithError("the entry reported a failure");
    });
    for (auto _ : state)
        b.SansSuite([&] { benchmark::DoNotOptimize(b.Service->TraiterSaisiesNet(xml, nullptr)); });
}
BENCHMARK(BM_SaisieWeb_IndisposGrille)->Unit(benchmark::kMillisecond);

// The same runs, one a day, through the resource service.
void BM_SaisieWeb_IndisposGrille_Baseline(benchmark::State& state) {
    TBancSaisiesWebBench& b = Banc();
    const Ref<IServiceRessource> service = ServiceDeLaBase<IServiceRessource>(b.S.Liste());
    const TypeDomaine semaines =
        cDomainePlein - b.S.Base().ObjetRequis<TParametresTemps>()->DomaineVerrouillage();
    const int32_t places = std::min(cPlacesGrille, b.PlacesParJour());
    for (auto _ : state)
        b.SansSuite([&] {
            for (int j = 0; j < cJoursGrille; ++j) {
                TypeResultatModificationDisponibilite r{};
                service->AjouterUneDisponibilite(b.Professeur, TypeGenreDisponibilite::GRDisponibilite,
                                                 semaines, j, j, 0, places - 1, r);
                benchmark::DoNotOptimize(r);
            }
        });
}
BENCHMARK(BM_SaisieWeb_IndisposGrille_Baseline)->Unit(benchmark::kMillisecond);

// What the entry cannot leave out beyond the baseline: reading its document. The text made
// UTF-8, parsed and freed, shown beside the two above to tell that share apart.
void BM_SaisieWeb_IndisposGrille_LectureXml(benchmark::State& state) {
    LireEtLibererDocument(state, Banc().EntreeGrille());
}
BENCHMARK(BM_SaisieWeb_IndisposGrille_LectureXml)->Unit(benchmark::kMillisecond);

}  // namespace
