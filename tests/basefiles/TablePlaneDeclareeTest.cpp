// A plain table added with nothing but its record (and the references it declares), its
// net record, the declaration that pairs them and its schema row: the base file writes and reads it, its
// changes are journaled and replayed with their references, the read declares what it looks up, and its SQL
// table comes out described.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/FormesNetPlanning.h"
#include "netforms/NetBaseOV.h"
#include "support/ContexteAppelEssai.h"
#include "support/NetBaseFactice.h"

namespace orv {

// --- the table: record, net record, declaration, schema row (below, in the test) ---

struct TypeSalleDeclaree {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t NumeroPays = 0;
};
ORV_RECORD(TypeSalleDeclaree, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(NumeroPays));
ORV_REFERENCES(TypeSalleDeclaree, ORV_VERS_OU_ZERO(NumeroPays, TXiPays));

// Made with the tables its record refers to; the base checks its rows against them.
class TXiSalleDeclaree : public TXiClientServeur<TypeSalleDeclaree> {
    ORV_CLASSE(TXiSalleDeclaree, TXiClientServeur<TypeSalleDeclaree>)
public:
    explicit TXiSalleDeclaree(TXiPays*) {}
};

struct TypeNetSalleDeclaree {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t IdentPays = 0;
};
ORV_RECORD_NET(TypeNetSalleDeclaree, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(IdentPays));

template <>
struct TCorrespondance<TypeSalleDeclaree, TypeNetSalleDeclaree> {
    using A = TypeSalleDeclaree;
    using N = TypeNetSalleDeclaree;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom),
                                         Reference<&A::NumeroPays>(&N::IdentPays, cPeutEtreZero));
    static TDescriptionSQLDeclaree SQL() {
        return {u"ORV_SALLEDECLAREE",
                {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 30),
                 Colonne<N>(u"IDENTPAYS", &N::IdentPays)},
                {{u"FK_SALLEDECLAREEPAYS", u"IDENTPAYS"}},
                {}};
    }
};
ORV_FORME_DECLAREE(TNetSalleDeclaree, TypeSalleDeclaree, TypeNetSalleDeclaree);

}  // namespace orv

using namespace orv;

namespace {

constexpr const char16_t* cTagSalle = u"SALLEDECLAREE";

// The planning's net base, with the new table's net form made after the planning's own:
// where a table of the product takes its place in the file order.
class TNetBaseSalleDeclaree : public TNetBaseOV {
public:
    using TNetBaseOV::TNetBaseOV;
    void InstancierNetTables() override {
        TNetBaseOV::InstancierNetTables();
        if (auto* salles = BaseXiOV()->Objet<TXiSalleDeclaree>())
            InstancierNetTable(
                InstanciateurNetXiOV<TNetSalleDeclaree>(QString::fromUtf16(cTagSalle), "10.0.0.0"),
                &salles->GetClass(), TypeVersion{10, 0, 0}, QString::fromUtf16(cTagSalle));
    }
};

// A base of countries and the new table, on its net base.
struct TPosteSalles {
    TSchemaBaseXiOV Schema = [] {
        TOrdreBaseXiOV ordre;
        ordre.EntreesDesTablesParLeursLignes = true;
        ordre.Tables = {{u"TXiPays"_qs, {}}, {u"TXiSalleDeclaree"_qs, {}}};
        TSchemaBaseXiOV s(ordre);
        s.Ajouter(LigneTable<TXiPays>());
        s.Ajouter(LigneTable<TXiSalleDeclaree>());
        return s;
    }();
    std::unique_ptr<TBaseXiOV> Base{TBaseXi::Creer<TBaseXiOV>(0, nullptr, Schema)};
    test::TAppelEssai Appel{Base.get(), AppelantServeur()};
    std::unique_ptr<TNetBaseSalleDeclaree> NetBase{std::make_unique<TNetBaseSalleDeclaree>(
        0, nullptr,
        Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>(TypeVersion{10, 0, 5})), 0,
        Base.get())};

    TXiSalleDeclaree& Salles() { return *Base->Objet<TXiSalleDeclaree>(); }
    TNetXiOV& NetSalles() {
        return *dynamic_cast<TNetXiOV*>(NetBase->GetNetTableParNom(QString::fromUtf16(cTagSalle)));
    }
};

}  // namespace

TEST(TablePlaneDeclaree, ANewTableIsWrittenJournaledReadBackAndDescribedFromItsDeclarationAlone) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5});
    DeclarerFormesNetPlanning();
    VerifierFormeDeclaree<TNetSalleDeclaree>();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(u"salles.orv"_qs);
    int64_t tailleCreee = 0;
    {
        TPosteSalles poste;
        Ref<IErreur> resultat;
        poste.NetBase->CreerBaseVide(chemin, {}, resultat);
        ASSERT_FALSE(resultat) << resultat->GetMessage().toStdString();
        tailleCreee = QFile(chemin).size();
        poste.NetBase->SetSuiviModifications(true);
        poste.NetBase->SetEcritureCommandes(true);
        // Both rows are committed, hence journaled, at once.
        TypePays pays{0, u"FR"_qs, u"France"_qs, u"française"_qs};
        const uint32_t france = poste.Base->Objet<TXiPays>()->AjouterArticle(pays);
        TypeSalleDeclaree amphi{0, u"Amphi A"_qs, france}, sans{0, u"Sans pays"_qs, 0};
        poste.Salles().AjouterArticle(amphi);
        poste.Salles().AjouterArticle(sans);

        // What the read looks up, and the SQL table with its key to the countries.
        TDeclarationLecture lecture;
        ASSERT_TRUE(TAccesLectureDonnee::Declaration(&poste.NetSalles(), lecture));
        EXPECT_EQ(lecture.Tables, std::vector<const void*>{poste.Base->Objet<TXiPays>()});
        TStructureTable sql(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        TStructureTable sqlPays(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        sqlPays.SetNomTable(u"ORV_PAYS"_qs);
        sqlPays.AjouterChamp(std::make_unique<TStructureChampCardinal>(u"IDENT"_qs));
        TypeStructuresTables structures;
        structures.insert(u"TXiPays"_qs, &sqlPays);
        ASSERT_TRUE(poste.NetSalles().DeclarerStructureSQL(structures, sql));
        EXPECT_EQ(sql.NomTable(), u"ORV_SALLEDECLAREE"_qs);
        EXPECT_EQ(sql.NombreChamps(), 3);
        EXPECT_NE(dynamic_cast<TStructureChampReference*>(sql.GetChampDepuisNom(u"IDENTPAYS")), nullptr);
        ASSERT_NE(sql.GetContrainteFK(0), nullptr);
        EXPECT_EQ(sql.GetContrainteFK(0)->Nom(), u"FK_SALLEDECLAREEPAYS"_qs);
    }
    // The journal holds the new table's commands under its tag.
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray journal = fichier.readAll().mid(tailleCreee);
    EXPECT_TRUE(journal.contains(QByteArray("SALLEDECLAREE"))) << journal.toHex().toStdString();

    // Read back: the base written whole, then its journal replayed, the reference resolved.
    TPosteSalles relu;
    Ref<IErreur> resultat;
    relu.NetBase->LireFichierBase(chemin, {}, resultat);
    ASSERT_FALSE(resultat) << resultat->GetMessage().toStdString();
    ASSERT_EQ(relu.Salles().NombreArticles(), 2);
    TypeSalleDeclaree amphi, sans;
    relu.Salles().LireArticle(1, amphi);
    relu.Salles().LireArticle(2, sans);
    EXPECT_EQ(amphi.Nom, u"Amphi A"_qs);
    ASSERT_NE(amphi.NumeroPays, 0u);
    TypePays pays;
    relu.Base->Objet<TXiPays>()->LireArticle(amphi.NumeroPays, pays);
    EXPECT_EQ(pays.Code, u"FR"_qs);
    EXPECT_EQ(sans.NumeroPays, 0u);
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
}
