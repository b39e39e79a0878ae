#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "foundation/runtime/ChargementSerie.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetRelationsRessource.h"
#include "netforms/NetTablesEleves.h"
#include "support/ContexteAppelEssai.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// Batches of four with two helpers: a ring of six batches, which a table of 37 articles
// (ten batches, the last one short) goes round more than once.
constexpr TLectureArticlesEnParallele cEnParalleleEssai{1, 4, 2};
constexpr TLectureArticlesEnParallele cUnParUnEssai{std::numeric_limits<uint32_t>::max(), 4, 2};
constexpr uint32_t cNombreEnParalleleEssai = 37;

// What a read left: its messages, the last ident, the records the table holds (every one
// set aside and not inserted given back), each article in number order as its number,
// its ident and its net record, and each index's numbers in its order.
struct TLectureEnParalleleEssai {
    QStringList Messages;
    uint32_t DernierIdent = 0;
    uint32_t Records = 0;
    std::vector<QByteArray> Articles;
    std::vector<std::vector<uint32_t>> Indexes;
    bool operator==(const TLectureEnParalleleEssai&) const = default;
};

class LectureArticlesEnParallele : public ::testing::Test {
protected:
    void SetUp() override {
        DeclarerFormesNetEleves();
        DeclarerFormesNetRelationsRessource();
        Base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
        Appel.emplace(Base.get(), AppelantServeur());
        uint32_t classes[3];
        for (uint32_t k = 0; k < 3; ++k) {
            TypeRessource classe;
            Base->Objet<TXiRessource>()->InitialiserArticleDeGenre(classe, TypeGenreRessource::Classe);
            classe.Nom = u"C"_qs + QString::number(k);
            classes[k] = Base->Objet<TXiRessource>()->AjouterArticle(classe);
        }
        TypeCivilite civ{0, u"Mme"_qs};
        const uint32_t c = Base->Objet<TXiCivilite>()->AjouterArticle(civ);
        TypePays pays{0, u"FR"_qs, u"France"_qs, u"Française"_qs};
        const uint32_t p = Base->Objet<TXiPays>()->AjouterArticle(pays);
        TypeLieu lieu{0, p, u"Lyon"_qs};
        const uint32_t l = Base->Objet<TXiLieu>()->AjouterArticle(lieu);
        TypeLienParente lien{0, u"Mère"_qs};
        const uint32_t lp = Base->Objet<TXiLienParente>()->AjouterArticle(lien);
        // Texts plain, accented and empty, references set and not.
        for (uint32_t i = 0; i < cNombreEnParalleleEssai; ++i) {
            const QString n = QString::number(i);
            TypeEleve e;
            e.NumeroCivilite = c;
            e.IdentifiantConnexion = u"login"_qs + n;
            e.Nom = i == 0 ? QString() : u"Lefèvre"_qs + n;
            e.Prenom = i % 3 == 0 ? QString() : u"Zoé"_qs;
            e.Email = i % 2 ? u"e"_qs + n + u"@m.fr"_qs : QString();
            e.Adresse.Adresse1 = u"rue "_qs + n;
            e.Adresse.Ville = i % 4 ? l : 0;
            e.InfoNaissance.Nationalite = i % 2 ? p : 0;
            Base->Objet<TXiEleve>()->AjouterArticle(e);
            TypeResponsable r;
            r.Nom = u"Dupré"_qs + n;
            r.Prenoms = i % 4 ? u"André"_qs : QString();
            r.NumeroCivilite = i % 2 ? c : 0;
            r.Adresse.NumeroPays = i % 3 ? p : 0;
            r.TelephoneFixe = u"04"_qs + n;
            const uint32_t nr = Base->Objet<TXiResponsable>()->AjouterArticle(r);
            // Each student's guardian, and the one before as a second.
            TypeRelationEleveResponsable rel{0, i + 1, nr, 1, i % 3 ? lp : 0, i % 2 == 0, false};
            Base->Objet<TXiRelationEleveResponsable>()->AjouterArticle(rel);
            if (i > 0) {
                TypeRelationEleveResponsable second{0, i + 1, nr - 1, 2, 0, false, true};
                Base->Objet<TXiRelationEleveResponsable>()->AjouterArticle(second);
            }
            // Each student in a class, dated or not.
            TypeRelationRessourceEleve dans{0,     TypeGenreRessource::Classe, classes[i % 3],
                                            i + 1, i % 2 ? 46000.0 + i : 0,    i % 2 ? 46200.0 : 0};
            Base->Objet<TXiRelationRessourceEleve>()->AjouterArticle(dans);
        }
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, Base.get());
        NetBase->SetVersion({10, 0, 0}, true);
    }
    void TearDown() override {
        TNetXi::SetLectureEnParallele(TLectureArticlesEnParallele::ParDefaut());
        NetBase.reset();
        for (const char16_t* tag :
             {u"ELEVE", u"RSP", u"REB", u"LPA", u"PHO", u"PARTITION", u"RELATIONRESSOURCES",
              u"RelationRessourceEleve", u"RELATIONRESSOURCEPARTITION", u"RELATIONRESSOURCEMATIERE",
              u"RELPROFDIPLOME", u"RELATIONCOUTPROFESSEUR", u"RELATIONLOGISTICIENSALLE", u"LIENSPARTIE",
              u"QUOTITEPROF", u"STATUTPROFESSEUR", u"PROTECTIONRESSOURCE", u"DISPONIBILITERESSOURCE"})
            RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    TNetXi& Table(const QString& ATag) {
        auto* net = dynamic_cast<TNetXi*>(NetBase->GetNetTableParNom(ATag));
        if (!net) throw Exception(u"pas de table "_qs + ATag);
        return *net;
    }
    // The article's net record alone, as the table writes it.
    QByteArray NetArticle(TNetXi& ANet, uint32_t ANumero) {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        TXiClientServeur_* t = ANet.Table();
        ANet.EcrireArticleVersFlux(t->ContenuArticle(t->Article(ANumero)), ANumero, &f);
        return f.GetStream()->Memoire()->Donnees();
    }
    // Where each article's marker starts in AOctets, the table's bytes as written, and
    // where the articles end.
    std::vector<qsizetype> Positions(TNetXi& ANet, const QByteArray& AOctets) {
        std::vector<QByteArray> records;
        qsizetype total = 0;
        for (uint32_t n : ANet.Table()->Numeros()) {
            records.push_back(NetArticle(ANet, n));
            total += 4 + records.back().size();
        }
        std::vector<qsizetype> positions{AOctets.size() - total};
        for (const QByteArray& r : records) positions.push_back(positions.back() + 4 + r.size());
        return positions;
    }
    // AOctets read into the emptied table, on several threads or one by one (a load in
    // series, whatever the process's default); AEnParallele false: whether it went on
    // several threads is not asked.
    TLectureEnParalleleEssai Lire(const QString& ATag, const QByteArray& AOctets, bool AEnParallele) {
        TPorteeChargement portee(!AEnParallele);
        TNetXi& net = Table(ATag);
        net.Table()->Vider();
        TNetXi::SetLectureEnParallele(AEnParallele ? cEnParalleleEssai : cUnParUnEssai);
        const uint64_t avant = TNetXi::NombreLecturesEnParallele();
        TLectureEnParalleleEssai r;
        r.Messages = test::LireNetTableEssai(net, AOctets);
        if (!AEnParallele) {
            EXPECT_EQ(TNetXi::NombreLecturesEnParallele(), avant) << ATag.toStdString();
        }
        r.DernierIdent = net.Table()->DernierIdent();
        r.Records = net.Table()->AllocateurArticles().NbElemsAlloues();
        for (uint32_t n : net.Table()->Numeros()) {
            QByteArray a =
                QByteArray::number(n) + ':' + QByteArray::number(net.Table()->IdentParNumero(n)) + ':';
            r.Articles.push_back(a + NetArticle(net, n));
        }
        for (int32_t i = 0; i < net.Table()->NombreHooks(); ++i)
            if (auto* index = dynamic_cast<TIndexXi*>(net.Table()->Hook(i))) {
                std::vector<uint32_t>& ordre = r.Indexes.emplace_back();
                for (int32_t rang = 1; rang <= index->Nombre(); ++rang)
                    ordre.push_back(index->NumeroDeRang(rang));
            }
        return r;
    }

    std::unique_ptr<TBaseXiOV> Base;
    std::optional<test::TAppelEssai> Appel;  // the server's own work, until a call names another
    std::unique_ptr<TNetBaseOV> NetBase;
};

}  // namespace

TEST_F(LectureArticlesEnParallele, StudentsGuardiansAndTheirLinksReadTheSameOnSeveralThreadsAsOneByOne) {
    for (const QString& tag : {u"ELEVE"_qs, u"RSP"_qs, u"REB"_qs, u"RelationRessourceEleve"_qs}) {
        SCOPED_TRACE(tag.toStdString());
        const QByteArray octets = test::EcrireNetTableEssai(Table(tag));
        const TLectureEnParalleleEssai un = Lire(tag, octets, false);
        const uint64_t avant = TNetXi::NombreLecturesEnParallele();
        const TLectureEnParalleleEssai plusieurs = Lire(tag, octets, true);
        EXPECT_EQ(TNetXi::NombreLecturesEnParallele(), avant + 1);
        EXPECT_TRUE(un.Messages.isEmpty()) << un.Messages.join(u'\n').toStdString();
        EXPECT_EQ(un.Articles.size(),
                  tag == u"REB"_qs ? 2 * cNombreEnParalleleEssai - 1 : cNombreEnParalleleEssai);
        EXPECT_EQ(plusieurs, un);
        // And written again, the bytes read.
        EXPECT_EQ(test::EcrireNetTableEssai(Table(tag)), octets);
    }
}

// A damaged article raises, or is reported, at the same article with the same message,
// and leaves the same table, wherever it falls in a batch of four.
TEST_F(LectureArticlesEnParallele, ADamagedArticleGivesTheSameErrorsAndTableOnSeveralThreads) {
    enum TDommage { MarqueurFaux, Coupure, IdentNul, NonEcrit, IdentRepete, CompteDemesure };
    const struct {
        const char* Nom;
        TDommage Dommage;
        uint32_t Article;
    } cas[] = {
        {"bad marker mid-batch", MarqueurFaux, 5},
        {"bad marker at a batch's start", MarqueurFaux, 8},
        {"bad marker in the first article", MarqueurFaux, 0},
        {"cut mid-batch", Coupure, 6},
        {"cut at a batch's start", Coupure, 4},
        {"cut in the last article", Coupure, cNombreEnParalleleEssai - 1},
        {"zero ident mid-batch", IdentNul, 9},
        {"zero ident past the first ring", IdentNul, 30},
        {"unwritten article at a batch's start", NonEcrit, 12},
        {"unwritten article at the end", NonEcrit, cNombreEnParalleleEssai - 1},
        {"repeated ident mid-batch", IdentRepete, 10},
        {"repeated ident at a batch's end", IdentRepete, 27},
        // The header's count, just before the first article: nothing may be set aside for
        // so many articles.
        {"count beyond the stream", CompteDemesure, 0},
    };
    for (const QString& tag : {u"ELEVE"_qs, u"RSP"_qs, u"REB"_qs, u"RelationRessourceEleve"_qs}) {
        TNetXi& net = Table(tag);
        const QByteArray octets = test::EcrireNetTableEssai(net);
        const std::vector<qsizetype> positions = Positions(net, octets);
        ASSERT_GE(positions.size(), cNombreEnParalleleEssai + 1);
        ASSERT_EQ(octets.mid(positions[0], 4), QByteArray("ArTi"));
        for (const auto& c : cas) {
            SCOPED_TRACE(tag.toStdString() + ": " + c.Nom);
            const qsizetype debut = positions[c.Article];
            const qsizetype fin = positions[c.Article + 1];
            QByteArray abime = octets;
            switch (c.Dommage) {
                case MarqueurFaux:
                    abime[debut] = 'X';
                    break;
                case Coupure:
                    abime.truncate((debut + 4 + fin) / 2);
                    break;
                case IdentNul:  // the ident is the record's first field
                    abime.replace(debut + 4, 4, QByteArray(4, '\0'));
                    break;
                case NonEcrit:
                    abime.replace(debut, fin - debut, QByteArray("AnEc"));
                    break;
                case IdentRepete:
                    abime.replace(debut + 4, 4, octets.mid(positions[1] + 4, 4));
                    break;
                case CompteDemesure:
                    abime.replace(debut - 4, 4, QByteArray("\xF0\xFF\xFF\x7F", 4));
                    break;
            }
            const TLectureEnParalleleEssai un = Lire(tag, abime, false);
            const TLectureEnParalleleEssai plusieurs = Lire(tag, abime, true);
            EXPECT_FALSE(un.Messages.isEmpty());
            EXPECT_EQ(plusieurs, un) << un.Messages.join(u'\n').toStdString() << "\n--\n"
                                     << plusieurs.Messages.join(u'\n').toStdString();
        }
    }
}
