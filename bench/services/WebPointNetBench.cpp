// The web-entry pipeline: one entry of about 100 KB parsed, its signature checked and
// dispatched to a handler that does nothing, beside parsing the same text with libxml2
// alone; and the replacement of a virtual number in a document of 10,000 elements beside
// one walk of the same tree.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <memory>
#include <vector>

#include "model/interfaces/AppelLocal.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "services/web/ServicePointNet.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServicesCours.h"

using namespace orv;

namespace {

class TSaisieVide : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie&) override { return nullptr; }
};

// A planning base with one teacher and the web-entry service over it.
struct TBancPointNet {
    TBancPointNet() {
        const test::TAppelEssai serveur(Base.get(), AppelantServeur());  // the setup
        TXiRessource* r = Base->ObjetRequis<TXiRessource>();
        TypeRessource prof;
        r->InitialiserArticleDeGenre(prof, TypeGenreRessource::Professeur);
        prof.Nom = QStringLiteral("Professeur");
        IdentProfesseur = r->IdentParNumero(r->AjouterArticle(prof));
        // The server's registry over the base, with the net base that carries its transactions.
        Garde = ServiceDeLaBase<IServicePointNet>(Base->ProxiesServices());
        Service = dynamic_cast<TServicePointNet*>(Garde.get());
        Service->AjouterSaisie(TypeHttpSaisieClientLeger::HttpSaisieClientLeger_Indisponibilite,
                               std::make_unique<TSaisieVide>(Base.get(), &Service->XmlDonnee()));
    }
    // About AOctets of entry data after the signature.
    QString Entree(int AOctets) const {
        QString xml = QStringLiteral(
                          "<Racine><_Signature_><Saisie G=\"1\"/><Utilisateur G=\"0\" N=\"%1\"/>"
                          "<Espace G=\"0\"/></_Signature_><Donnees>")
                          .arg(IdentProfesseur);
        for (int i = 0; xml.size() < AOctets; ++i)
            xml += QStringLiteral("\n  <Element G=\"1\" N=\"%1\" L=\"libellé %1\" E=\"2\">du texte</Element>")
                       .arg(i);
        return xml + QStringLiteral("</Donnees></Racine>");
    }

    std::unique_ptr<TBaseXiOV> Base{TBaseXi::Creer<TBaseXiOV>(0, nullptr)};
    test::TServicesEnService EnService{*Base};
    TServicePointNet* Service = nullptr;
    Ref<IServicePointNet> Garde;
    uint32_t IdentProfesseur = 0;
};

void BM_PointNet_TraiterSaisie(benchmark::State& state) {
    TBancPointNet banc;
    const QString xml = banc.Entree(100 * 1024);
    // The web front end's call, which its link runs as the supervisor.
    const test::TAppelEssai appel(banc.Base.get(), AppelantServeur());
    for (auto _ : state) benchmark::DoNotOptimize(banc.Garde->TraiterSaisiesNet(xml, nullptr));
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.toUtf8().size());
}
BENCHMARK(BM_PointNet_TraiterSaisie)->Unit(benchmark::kMicrosecond);

// The same text parsed by libxml2 alone, from its UTF-8 bytes as the call makes them.
void BM_PointNet_TraiterSaisie_Baseline(benchmark::State& state) {
    TBancPointNet banc;
    const QString xml = banc.Entree(100 * 1024);
    for (auto _ : state) {
        const QByteArray octets = xml.toUtf8();
        xmlDocPtr d = xmlReadMemory(octets.constData(), int(octets.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        benchmark::DoNotOptimize(d);
        xmlFreeDoc(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.toUtf8().size());
}
BENCHMARK(BM_PointNet_TraiterSaisie_Baseline)->Unit(benchmark::kMicrosecond);

// 10,000 elements three levels deep, one in a hundred carrying the virtual number -5.
struct TArbreVirtuel {
    TArbreVirtuel() {
        QString xml = QStringLiteral("<Racine>");
        int n = 0;
        for (int i = 0; i < 100; ++i) {
            xml += QStringLiteral("<Groupe N=\"%1\">").arg(++n);
            for (int j = 0; j < 99; ++j)
                xml += j == 0 ? QStringLiteral("<Element N=\"-5\"><Sous/></Element>")
                              : QStringLiteral("<Element N=\"%1\"/>").arg(++n);
            xml += QStringLiteral("</Groupe>");
        }
        Document = std::make_unique<TXmlUtilitaireDonnee>(xml + QStringLiteral("</Racine>"));
        Document->GetRacine(Racine);
        for (TNoeudXml g = Racine->children; g; g = g->next) Virtuels.push_back(g->children);
    }
    // The virtual numbers back, for the next round.
    void Remettre() {
        for (TNoeudXml e : Virtuels)
            xmlSetProp(e, reinterpret_cast<const xmlChar*>("N"), reinterpret_cast<const xmlChar*>("-5"));
    }
    std::unique_ptr<TXmlUtilitaireDonnee> Document;
    TNoeudXml Racine = nullptr;
    std::vector<TNoeudXml> Virtuels;
};

void BM_PointNet_ActualiserNumeros(benchmark::State& state) {
    TArbreVirtuel arbre;
    // Over no table: the new ident is 0, which costs the same to write as any other.
    TXmlUtilitaireXi utilitaire(nullptr);
    for (auto _ : state) {
        utilitaire.ActualiserNumeros(arbre.Racine, -5, 0);
        arbre.Remettre();
    }
}
BENCHMARK(BM_PointNet_ActualiserNumeros)->Unit(benchmark::kMicrosecond);

// One walk of the same tree reading every element's "N".
void BM_PointNet_ActualiserNumeros_Baseline(benchmark::State& state) {
    TArbreVirtuel arbre;
    for (auto _ : state) {
        size_t lus = 0;
        std::vector<TNoeudXml> pile{arbre.Racine->children};
        while (!pile.empty()) {
            TNoeudXml c = pile.back();
            pile.pop_back();
            for (; c; c = c->next) {
                if (xmlAttrPtr a = xmlHasProp(c, reinterpret_cast<const xmlChar*>("N")))
                    lus += size_t(a != nullptr);
                if (c->children) pile.push_back(c->children);
            }
        }
        benchmark::DoNotOptimize(lus);
        arbre.Remettre();
    }
}
BENCHMARK(BM_PointNet_ActualiserNumeros_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
