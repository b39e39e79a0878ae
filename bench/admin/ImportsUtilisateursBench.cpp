// The users imports' figures. The directory import's preview (10 entries) and its whole read
// (every entry, the dry run of the users import over them) from slapd on loopback, beside a
// bare libldap search of the same entries over the same StartTLS connection settings; the
// dry run of a text import of users, beside the engine's delimited-text source reading the
// same lines alone; and the real text import against the controller's stand-in.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>
#include <ldap.h>

#include <QBuffer>
#include <memory>

#include "admin/users/ImportLDAP.h"
#include "admin/users/ImportUtilisateurs.h"
#include "bench/IterationsFigures.h"
#include "exchange/formats/FormatsTexte.h"
#include "peers/BancModeleServeur.h"
#include "support/AnnuaireEssai.h"
#include "support/ApplicationKitBanc.h"

namespace orv {
namespace {

constexpr int cEntreesBench = bench::TailleFigures(5000, 30);
const QStringList cColonnesLDAP{u"uid"_qs, u"sn"_qs, u"givenName"_qs, u"mail"_qs};

test::AnnuaireEssai& AnnuaireBench() {
    static std::unique_ptr<test::AnnuaireEssai> a = [] {
        QString erreur;
        auto r = test::AnnuaireEssai::Demarrer(test::LdifEssaiVolume(cEntreesBench), erreur);
        if (!r) qFatal("slapd: %s", qPrintable(erreur));
        return r;
    }();
    return *a;
}

platform::OptionsAnnuaire OptionsBench() {
    return {AnnuaireBench().FichierAC(), false, 30000};
}

// The users import's mapping over the directory columns.
void AssocierLDAP(TImportUtilisateurs& AImport, TCorrespondanceImport& ACorresp) {
    ACorresp.Associer(u"uid"_qs, AImport.GetChampParPath(u"CASouNOM~IDetNOM~Login"_qs));
    ACorresp.Associer(u"sn"_qs, AImport.GetChampParPath(u"CASouNOM~IDetNOM~Nom"_qs));
    ACorresp.Associer(u"givenName"_qs, AImport.GetChampParPath(u"Prenom"_qs));
    ACorresp.Associer(u"mail"_qs, AImport.GetChampParPath(u"Mail"_qs));
}

void LectureLDAP(benchmark::State& AState, int ALimite) {
    TViewImportSimulationLDAP vue;
    vue.FOptions = OptionsBench();
    TViewSourceImportLDAP& v = vue.Vue();
    v.FURLServeur = AnnuaireBench().Url();
    v.FRacine = test::AnnuaireEssai::Racine();
    v.FAnonyme = false;
    v.FLogin = test::AnnuaireEssai::DnAdmin();
    v.FPwd = test::AnnuaireEssai::MotDePasseAdmin();
    v.FFiltre = u"uid=b*"_qs;
    v.FNombreLignesASimuler = ALimite;
    vue.FColonnes = cColonnesLDAP;
    auto import = TImportExport::Creer<TImportUtilisateurs>();
    TCorrespondanceImport corresp(true);
    for (const QString& c : cColonnesLDAP) corresp.Associer(c, nullptr);
    AssocierLDAP(*import, corresp);
    int lignes = 0;
    for (auto _ : AState) lignes = vue.LancerSimulation(*import, corresp);
    if (lignes != (ALimite > 0 ? ALimite : cEntreesBench)) AState.SkipWithError("wrong line count");
    AState.SetItemsProcessed(int64_t(AState.iterations()) * lignes);
}

// The same entries read with libldap alone: StartTLS, a simple bind, the search, and the
// first value of each of the four attributes of every entry.
void LectureLDAPNue(benchmark::State& AState, int ALimite) {
    const QByteArray url = AnnuaireBench().Url().toUtf8();
    const QByteArray ca = AnnuaireBench().FichierAC().toUtf8();
    const QByteArray dn = test::AnnuaireEssai::DnAdmin().toUtf8();
    QByteArray mdp = test::AnnuaireEssai::MotDePasseAdmin().toUtf8();
    const QByteArray base = test::AnnuaireEssai::Racine().toUtf8();
    std::vector<QByteArray> noms;
    for (const QString& c : cColonnesLDAP) noms.push_back(c.toUtf8());
    std::vector<char*> attributs;
    for (QByteArray& n : noms) attributs.push_back(n.data());
    attributs.push_back(nullptr);
    int lignes = 0;
    for (auto _ : AState) {
        LDAP* l = nullptr;
        ldap_initialize(&l, url.constData());
        const int v3 = LDAP_VERSION3, dur = LDAP_OPT_X_TLS_HARD, nouveau = 0;
        ldap_set_option(l, LDAP_OPT_PROTOCOL_VERSION, &v3);
        ldap_set_option(l, LDAP_OPT_X_TLS_REQUIRE_CERT, &dur);
        ldap_set_option(l, LDAP_OPT_X_TLS_CACERTFILE, ca.constData());
        ldap_set_option(l, LDAP_OPT_X_TLS_NEWCTX, &nouveau);
        if (ldap_start_tls_s(l, nullptr, nullptr) != LDAP_SUCCESS) AState.SkipWithError("StartTLS");
        berval cred{ber_len_t(mdp.size()), mdp.data()};
        ldap_sasl_bind_s(l, dn.constData(), LDAP_SASL_SIMPLE, &cred, nullptr, nullptr, nullptr);
        LDAPMessage* r = nullptr;
        ldap_search_ext_s(l, base.constData(), LDAP_SCOPE_SUBTREE, "(&(objectclass=*)(uid=b*))",
                          attributs.data(), 0, nullptr, nullptr, nullptr, ALimite > 0 ? ALimite : 0, &r);
        lignes = 0;
        for (LDAPMessage* e = ldap_first_entry(l, r); e; e = ldap_next_entry(l, e)) {
            for (const QByteArray& a : noms) {
                if (berval** v = ldap_get_values_len(l, e, a.constData())) {
                    benchmark::DoNotOptimize(QString::fromUtf8(v[0]->bv_val, qsizetype(v[0]->bv_len)));
                    ldap_value_free_len(v);
                }
            }
            ++lignes;
        }
        ldap_msgfree(r);
        ldap_unbind_ext_s(l, nullptr, nullptr);
    }
    if (lignes != (ALimite > 0 ? ALimite : cEntreesBench)) AState.SkipWithError("wrong line count");
    AState.SetItemsProcessed(int64_t(AState.iterations()) * lignes);
}

void BM_ImportLDAP_Apercu(benchmark::State& AState) {
    LectureLDAP(AState, 10);
}
void BM_ImportLDAP_Apercu_Baseline(benchmark::State& AState) {
    LectureLDAPNue(AState, 10);
}
void BM_ImportLDAP_Complet(benchmark::State& AState) {
    LectureLDAP(AState, -1);
}
void BM_ImportLDAP_Complet_Baseline(benchmark::State& AState) {
    LectureLDAPNue(AState, 0);
}
BENCHMARK(BM_ImportLDAP_Apercu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLDAP_Apercu_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLDAP_Complet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLDAP_Complet_Baseline)->Unit(benchmark::kMillisecond);

// ALogin prefixes the logins, so that each real run creates users of its own.
QByteArray FichierUtilisateurs(int ANombre, const QByteArray& ALogin = "u") {
    QByteArray f = "login;nom;prenom;mdp;mail;fixe\n";
    for (int i = 0; i < ANombre; ++i) {
        const QByteArray n = QByteArray::number(i);
        f += ALogin + n + ";Nom" + n + ";Prenom" + n + ";MDP" + n + ";u" + n + "@essai.fr;01 02 03 04 05\n";
    }
    return f;
}

void AssocierTexte(TImportUtilisateurs& AImport, TCorrespondanceImport& ACorresp) {
    const char16_t* champs[] = {
        u"CASouNOM~IDetNOM~Login", u"CASouNOM~IDetNOM~Nom", u"Prenom", u"Pwd", u"Mail", u"Fixe"};
    for (int k = 0; k < 6; ++k)
        ACorresp.Associer(QString::number(k + 1), AImport.GetChampParPath(QString::fromUtf16(champs[k])));
}

void BM_SimulationImportTexte(benchmark::State& AState) {
    QBuffer flux;
    flux.setData(FichierUtilisateurs(cEntreesBench));
    flux.open(QIODevice::ReadOnly);
    TViewImportSimulationUtilisateurs vue;
    vue.ViewSourceTxt()->FSeparateurChamps = u';';
    vue.ViewSource()->FNombreLignesASimuler = -1;
    vue.SetFichier(&flux, u"u.csv"_qs);
    auto import = TImportExport::Creer<TImportUtilisateurs>();
    TCorrespondanceImport corresp(true);
    AssocierTexte(*import, corresp);
    int lignes = 0;
    for (auto _ : AState) lignes = vue.LancerSimulation(*import, corresp);
    if (lignes != cEntreesBench) AState.SkipWithError("wrong line count");
    AState.SetItemsProcessed(int64_t(AState.iterations()) * lignes);
}

// The same lines through the delimited-text source alone, each given to the same mapping.
void BM_SimulationImportTexte_Baseline(benchmark::State& AState) {
    QBuffer flux;
    flux.setData(FichierUtilisateurs(cEntreesBench));
    flux.open(QIODevice::ReadOnly);
    TOptionsFormatImportExport options;
    auto import = TImportExport::Creer<TImportUtilisateurs>();
    TCorrespondanceImport corresp(true);
    AssocierTexte(*import, corresp);
    int lignes = 0;
    for (auto _ : AState) {
        TSourceImportTxt source(&flux, u';', 1, &options, TEncoding::ANSI());
        std::unique_ptr<TCorrespondanceImport> colonnes;
        source.InitialiserCorrespondance(colonnes);
        source.InitialiserSource();
        lignes = 0;
        while (source.ProchainTupleImport()) {
            source.ImporterTuple(corresp);
            ++lignes;
        }
    }
    if (lignes != cEntreesBench) AState.SkipWithError("wrong line count");
    AState.SetItemsProcessed(int64_t(AState.iterations()) * lignes);
}
BENCHMARK(BM_SimulationImportTexte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulationImportTexte_Baseline)->Unit(benchmark::kMillisecond);

constexpr int cUtilisateursReels = bench::TailleFigures(1000, 10);

// The real import: every row a creation and its changes, each a users-service call over the
// controller link, which saves its users file after each. The server and the stand-in start
// and stop with the benchmark, so their teardown runs here too, under the sanitizers.
void BM_ImportTexte_Reel(benchmark::State& AState) {
    // The binary's one application is the widget one the users list's figures need.
    test::ApplicationKitBanc();
    test::TBancModeleServeur banc;
    banc.Demarrer(false, QStringLiteral("Planning d'essai"));
    if (!banc.AttendreEtat(test::TEtatModele::ServeurActif)) {
        AState.SkipWithError("the server did not become active");
        return;
    }
    int serie = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        QBuffer flux;
        flux.setData(FichierUtilisateurs(cUtilisateursReels, "r" + QByteArray::number(serie++) + "u"));
        flux.open(QIODevice::ReadOnly);
        TOptionsFormatImportExport options;
        TSourceImportTxt source(&flux, u';', 1, &options, TEncoding::ANSI());
        std::unique_ptr<TCorrespondanceImport> corresp;
        source.InitialiserCorrespondance(corresp);
        auto import = TImportExport::Creer<TImportUtilisateurs>();
        AssocierTexte(*import, *corresp);
        AState.ResumeTiming();
        if (import->LancerImport(source, *corresp, nullptr) != cUtilisateursReels)
            AState.SkipWithError("rows refused");
    }
    AState.SetItemsProcessed(int64_t(AState.iterations()) * cUtilisateursReels);
}
BENCHMARK(BM_ImportTexte_Reel)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace orv
