// One scored event on a blacklist that holds 1,000 records (500 addresses, each with one
// machine), beside a lookup of the same address text in a std::unordered_map: the event
// parses the text, finds both records, scores them and moves them to the newest end.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <unordered_map>

#include "network/tcp/BlackListageClientServeur.h"

using namespace orv;

namespace {

constexpr int cNombreAdressesListeNoire = 500;

QStringList AdressesListeNoire() {
    QStringList r;
    for (int i = 0; i < cNombreAdressesListeNoire; ++i)
        r << QStringLiteral("10.%1.%2.%3").arg(i % 7).arg(i / 256).arg(i % 256);
    return r;
}

void BM_ListeNoire_Evenement(benchmark::State& state) {
    const QStringList adresses = AdressesListeNoire();
    TClassBlackListageClientServeur liste;
    TDateTime maintenant = EncodeDate(2026, 12, 13);
    liste.SetHorloge([&maintenant] { return maintenant; });
    // Room for the 1,000 records, as the security levels 2 and 3 set it; scores stay far
    // under the limits, so every event is an ordinary update.
    liste.LimiteNombreEnregistrementBlackList = 2 * cNombreAdressesListeNoire;
    liste.SetLimiteBlackListage(EntiteIP, 0xFFFFFFFF);
    liste.SetLimiteBlackListage(EntiteMachine, 0xFFFFFFFF);
    liste.DeclarerEvenement(QStringLiteral("Authentification"), true, true, 1, 0);
    const QString machine = QStringLiteral("poste-de-la-salle-B204");
    for (const QString& a : adresses)
        liste.EnregistrerResultatEvenement(QStringLiteral("Authentification"), a, machine, true, {});
    if (liste.NombreEnregistrements() != 2 * cNombreAdressesListeNoire)
        state.SkipWithError("records missing");
    const QString evenement = QStringLiteral("Authentification");
    const QString raison = QStringLiteral("Echec");
    int i = 0;
    for (auto _ : state) {
        maintenant += 1.0 / MSecsParJour;
        liste.EnregistrerResultatEvenement(evenement, adresses[i], machine, true, raison);
        i = (i + 1) % cNombreAdressesListeNoire;
    }
}
BENCHMARK(BM_ListeNoire_Evenement);

void BM_ListeNoire_Evenement_Baseline(benchmark::State& state) {
    const QStringList adresses = AdressesListeNoire();
    std::unordered_map<QString, uint32_t> table;
    for (const QString& a : adresses) {
        table.emplace(a, 0);
        table.emplace(a + QStringLiteral("|poste-de-la-salle-B204"), 0);
    }
    int i = 0;
    for (auto _ : state) {
        auto it = table.find(adresses[i]);
        benchmark::DoNotOptimize(++it->second);
        i = (i + 1) % cNombreAdressesListeNoire;
    }
}
BENCHMARK(BM_ListeNoire_Evenement_Baseline);

}  // namespace
