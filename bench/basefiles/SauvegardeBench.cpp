// One scheduled backup of a persisted base of 100 000 articles (the whole base written
// to the backup folder through a temporary file, the run journaled), beside a plain copy
// of the base's own file to the same folder.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "basefiles/SauvegardeNetBaseOV.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/types/ChaineCourte.h"
#include "xi/NetBase.h"
#include "xi/NetXi.h"

#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

// Times two ways of putting a base's content into a second file: SauvegarderOuArchiverBase on a
// live base, and a bare QFile::copy. Both benchmarks build a TPosteSauvegardeBench, whose
// constructor declares a one-table base, fills it on disk and reports success through Pret, to be
// tested before anything else is used. The backup reaches the open base through the
// EnregistrerCopie callback, while the baseline closes the base's file and works on the disk file
// alone. Each one reports the size of its resulting file, so the throughputs can be compared.
constexpr int32_t kNombreCoursSauvegarde = 100000;

struct TypeCoursSauvegardeBench {
    uint32_t Ident = 0;
    int32_t Code = 0;
    int32_t Matiere = 0;
    int32_t Salle = 0;
    int16_t Jour = 0;
    int16_t Debut = 0;
    TypeChaineCourte16Ansi Groupe;
};
// Names the seven fields in the order the struct declares them; keep the two lists in step when a
// field changes.
ORV_RECORD(TypeCoursSauvegardeBench, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Matiere), ORV_CHAMP(Salle),
           ORV_CHAMP(Jour), ORV_CHAMP(Debut), ORV_CHAMP(Groupe));

class TXiCoursSauvegardeBench : public TXiClientServeur<TypeCoursSauvegardeBench> {
    ORV_CLASSE(TXiCoursSauvegardeBench, TXiClientServeur<TypeCoursSauvegardeBench>)
};

class TBaseCoursSauvegardeBench : public TBaseXi {
public:
    TBaseCoursSauvegardeBench() : TBaseXi(0) {}
    // The unique_ptr hands the table over to the base; Cours is a plain pointer kept for the
    // filling callback and must not outlive the base.
    void DeclarerTables() override { Cours = AjouterTable(std::make_unique<TXiCoursSauvegardeBench>()); }
    TXiCoursSauvegardeBench* Cours = nullptr;
};

class TNetBaseSauvegardeBench : public TNetBase {
public:
    using TNetBase::TNetBase;
    // Runs the inherited registration first, then adds the one for the course table, so the tables
    // of TNetBase stay registered.
    void InstancierNetTables() override {
        TNetBase::InstancierNetTables();
        // The factory uses only the net base, the table and the base it receives; the versions,
        // the session and the string are ignored.
        InstancierNetTable(
            [](TNetBase* ANetBase, const TypeVersion&, const TypeVersion&, ISessionDeTravail*, const QString&,
               TXiClientServeur_* ATable, TBaseXi* ABaseXi) -> TNetXi* {
                // The explicit length 2 matters: without it QByteArray would stop at the zero byte
                // and hold one byte instead of two.
                return new TNetXiNatif<TypeCoursSauvegardeBench>(ANetBase, ABaseXi, ATable, u"COURS"_qs, nullptr,
                                                                 QByteArray("\x07\x00", 2));
            },
            &ClasseDe<TXiCoursSauvegardeBench>(), TypeVersion{7, 0}, QString());
    }
};

// A filled base whose file is <folder>/Planning.orv, and an empty backup folder.
struct TPosteSauvegardeBench {
    TPosteSauvegardeBench() {
        test::DefinirInformationApplication(TypeVersion{7, 2, 0}, u"Banc"_qs);
        Chemin = Dossier.filePath(u"Planning.orv"_qs);
        Ref<IErreur> resultat;
        // The callback fills the table while the base is being created, so the articles belong to
        // the creation and need no separate save here. An error comes back through resultat.
        NetBase->CreerBaseVide(Chemin, {}, resultat, nullptr, 0, 0, nullptr, [](TNetBase* ANetBase) {
            auto* cours = static_cast<TBaseCoursSauvegardeBench*>(ANetBase->BaseXi())->Cours;
            for (int32_t i = 0; i < kNombreCoursSauvegarde; ++i) {
                // Ident keeps its default 0. For i = 505 the article gets Code 506, Matiere 106,
                // Salle 266 (6565 % 300 + 1), Jour 1, Debut 630 (480 + 30 * 5) and Groupe TD20.
                TypeCoursSauvegardeBench c;
                c.Code = i + 1;
                c.Matiere = 1 + i % 400;
                c.Salle = 1 + (i * 13) % 300;
                c.Jour = int16_t(i % 6);
                c.Debut = int16_t(480 + 30 * (i % 20));
                c.Groupe = QStringLiteral("TD") + QString::number(i % 97);
                cours->AjouterArticle(c);
            }
        });
        // A null resultat means that creation succeeded.
        Pret = !resultat;
        Sauvegarde.Chemin = Chemin;
        Sauvegarde.Sauvegarde.RepertoireSauvegarde = Dossier.filePath(u"sauv"_qs);
        // The lambda captures this, so the object has to stay where it was built; both benchmarks
        // keep it as a local.
        Sauvegarde.EnregistrerCopie = [this](const QString& ACible) {
            return EcrireCopieNetBase(NetBase.get(), ACible);
        };
    }

    // Declared first and so destroyed last: the folder is removed only after the net base has
    // gone.
    QTemporaryDir Dossier;
    QString Chemin;
    TMulticastEventsManager Application;
    // Must precede NetBase, whose initialiser takes BaseXi.get() and the address of Application;
    // destruction then runs the other way round.
    std::unique_ptr<TBaseCoursSauvegardeBench> BaseXi{TBaseXi::Creer<TBaseCoursSauvegardeBench>()};
    std::unique_ptr<TNetBaseSauvegardeBench> NetBase{std::make_unique<TNetBaseSauvegardeBench>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0, BaseXi.get())};
    TypeBaseSauvegardee Sauvegarde;
    bool Pret = false;
};

void BM_SauvegardePlanifiee(benchmark::State& state) {
    TPosteSauvegardeBench poste;
    if (!poste.Pret) {
        state.SkipWithError("base not created");
        return;
    }
    for (auto _ : state)
        if (!SauvegarderOuArchiverBase(poste.Sauvegarde, true, QDate(2013, 2, 12), TypeVersion{7, 2, 0})) {
            state.SkipWithError("backup failed");
            break;
        }
    // If the backup failed and left no file, size() gives 0 and the counters show 0.
    const int64_t taille = QFileInfo(poste.Dossier.filePath(u"sauv/Planning_SAUV.orv"_qs)).size();
    state.SetBytesProcessed(state.iterations() * taille);
    state.counters["taille_fichier"] = double(taille);
}
// Wall time is measured because waiting for the disk would not show up as CPU time.
BENCHMARK(BM_SauvegardePlanifiee)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SauvegardePlanifiee_Baseline(benchmark::State& state) {
    TPosteSauvegardeBench poste;
    if (!poste.Pret) {
        state.SkipWithError("base not created");
        return;
    }
    // Closes the base's file before the loop, so the copy does not compete with a handle held by
    // this object.
    poste.NetBase->FermerFichier();
    const QString cible = poste.Dossier.filePath(u"Planning_SAUV.orv"_qs);
    for (auto _ : state) {
        // QFile::copy refuses to overwrite, so the previous copy must go first; the removal is
        // part of the measured time. In the first round there is nothing to remove, and the result
        // is ignored.
        QFile::remove(cible);
        if (!QFile::copy(poste.Chemin, cible)) {
            state.SkipWithError("copy failed");
            break;
        }
    }
    const int64_t taille = QFileInfo(cible).size();
    state.SetBytesProcessed(state.iterations() * taille);
    state.counters["taille_fichier"] = double(taille);
}
BENCHMARK(BM_SauvegardePlanifiee_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
