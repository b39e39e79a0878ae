/*
 * Checks which tables and blocks a net base creates for its version, and what it passes on or
 * writes once open. The fixture declares forms by tag before a net base exists; Ouvrir then builds
 * one over the fixture's planning base and sets its version, and the declared factories answer for
 * their tags. One pass-through form stands under two tags, and a third tag has a factory that only
 * notes the versions it is asked for. The forms are declared outside the fixture, so TearDown
 * destroys the net base and then withdraws each tag.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <optional>

#include "model/planning/FichierExterne.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "support/ContexteAppelEssai.h"
#include "support/FichiersExternesFactices.h"
#include "support/NetBaseFactice.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// A net form for the tests: the record travels as it is.
class TNetCiviliteEssaiOV : public TNetXiOVType<TypeCivilite, TypeCivilite> {
    ORV_CLASSE(TNetCiviliteEssaiOV, TNetXiOV)
public:
    using TNetXiOVType::TNetXiOVType;
    // Net record and article are the same type here, so both conversions are a plain assignment
    // and the result argument is left untouched: this form reports no conversion error.
    void ConvertirNetEnArticle(const TypeCivilite& ANet, TypeCivilite& AArticle, Ref<IResultat>&,
                               bool) override {
        AArticle = ANet;
    }
    void ConvertirArticleEnNet(const TypeCivilite& AArticle, TypeCivilite& ANet, Ref<IResultat>&, uint32_t,
                               bool) override {
        ANet = AArticle;
    }
};

// Declares test forms for a few tags for the life of the fixture.
class NetBaseOV : public ::testing::Test {
protected:
    void SetUp() override {
        Base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
        Appel.emplace(Base.get(), AppelantServeur());
        // COUTHORAIRE gets the civility form too. That is enough because the tests look at whether
        // the table exists, its name and its place in the order, and convert none of its records.
        // The tag is captured by value, since the factory outlives the loop variable.
        for (const QString& tag : {u"CIVILITE"_qs, u"COUTHORAIRE"_qs})
            DeclarerFormeNetTableOV(tag, [tag](TNetBaseOV&, const TypeVersion&) {
                return InstanciateurNetXiOV<TNetCiviliteEssaiOV>(tag);
            });
        // Notes the version, then returns an empty factory, so the tag is asked for but gets no
        // net table. The lambda holds the fixture's address, so the tag has to be withdrawn before
        // the fixture goes.
        DeclarerFormeNetTableOV(u"APPORTMATIERE"_qs, [this](TNetBaseOV&, const TypeVersion& AVersion) {
            Obsoletes << AVersion.EnChaine();
            return TInstanciateurNetXi();
        });
    }
    void TearDown() override {
        // The net base works on Base and was built from the declared forms, so it goes before
        // either of them.
        NetBase.reset();
        for (const QString& tag : {u"CIVILITE"_qs, u"COUTHORAIRE"_qs, u"APPORTMATIERE"_qs})
            RetirerFormeNetTableOV(tag);
    }
    // A second call destroys the net base of the first, and with it whatever the earlier reference
    // named; tests that reopen go on through NetBase or the newly returned reference.
    TNetBaseOV& Ouvrir(TypeVersion AVersion, TypeOptionsNetBase AOptions = 0) {
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), AOptions,
            Base.get());
        NetBase->SetVersion(AVersion, true);
        return *NetBase;
    }
    // Rank of a tag in the file order, counted from 0, or -1 when no line has it. Callers cast the
    // result to an index without checking it, so they must pass a tag that exists.
    static int Rang(const char16_t* ATag) {
        for (int i = 0; i < TNetBaseOV::cNombreNetTables; ++i)
            if (QStringView(TNetBaseOV::Lignes()[size_t(i)].Tag) == QStringView(ATag)) return i;
        return -1;
    }

    std::unique_ptr<TBaseXiOV> Base;
    std::optional<test::TAppelEssai> Appel;  // the server's own work, until a call names another
    std::unique_ptr<TNetBaseOV> NetBase;
    // The versions for which the APPORTMATIERE factory was asked, in order, kept across several
    // calls of Ouvrir.
    QStringList Obsoletes;
};

}  // namespace

TEST_F(NetBaseOV, TheFileOrderNamesEveryTableOfThePlanningOnce) {
    const auto& lignes = TNetBaseOV::Lignes();
    EXPECT_EQ(QString::fromUtf16(lignes.front().Tag), u"ACTIVITEENTREPRISE"_qs);
    EXPECT_EQ(QString::fromUtf16(lignes[80].Tag), u"COURS"_qs);
    EXPECT_EQ(QString::fromUtf16(lignes.back().Tag), u"RELATIONAPPORTPERIODE"_qs);
    EXPECT_EQ(Rang(u".ABE"), 75);  // the dot is part of the tag
    QSet<QString> tags, classes;
    for (const TLigneNetBaseOV& l : lignes) {
        tags.insert(QString::fromUtf16(l.Tag));
        classes.insert(QString::fromUtf16(l.ClasseTable));
        // Every table but the two obsolete ones is in the planning schema.
        if (l.Introduction != TypeIntroductionNetTableOV::Obsolete) {
            EXPECT_TRUE(Base->TableParNom(QString::fromUtf16(l.ClasseTable)))
                << QString::fromUtf16(l.ClasseTable).toStdString();
        }
    }
    // The sets drop duplicates, so a tag or a table class named twice would leave fewer entries
    // than there are lines.
    EXPECT_EQ(tags.size(), TNetBaseOV::cNombreNetTables);
    EXPECT_EQ(classes.size(), TNetBaseOV::cNombreNetTables);
}

TEST_F(NetBaseOV, ImportTablesComeFromTheirVersionForEachProduct) {
    const TLigneNetBaseOV& rapport = TNetBaseOV::Lignes()[size_t(Rang(u"RAPPORTDIMPORT"))];
    const TLigneNetBaseOV& source = TNetBaseOV::Lignes()[size_t(Rang(u"SOURCEIMPORTAUTO"))];
    // The version from which each of the two import tables exists, by product. Both lists must be
    // empty for PKX_CSTEST, and the two tables do not always arrive together: 20 then 21 or 22 for
    // three products, but 10 for both under PKX_OV.
    struct Cas {
        TypeProduitKestrany Produit;
        TypeVersion Rapport, Source;
    } cas[] = {
        {PKX_Pendrix, {20, 0, 0, 0}, {21, 0, 0, 0}},
        {PKX_Tarquo, {20, 0, 0, 0}, {21, 0, 0, 0}},
        {PKX_Semravel, {20, 0, 0, 0}, {22, 0, 0, 0}},
        {PKX_OV, {10, 0, 0, 0}, {10, 0, 0, 0}},
        {PKX_CSTEST, {}, {}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(TNetBaseOV::VersionIntroduction(rapport, c.Produit).Numeros, c.Rapport.Numeros)
            << int(c.Produit);
        EXPECT_EQ(TNetBaseOV::VersionIntroduction(source, c.Produit).Numeros, c.Source.Numeros)
            << int(c.Produit);
    }
}

TEST_F(NetBaseOV, CreatesTheBlocksFirstThenOnlyTheTablesOfItsVersion) {
    TNetBaseOV& net = Ouvrir({9, 5, 0, 0});
    ASSERT_TRUE(net.ParametresBase());
    EXPECT_EQ(net.ParametresBase()->Nom(), u"PARAMBASE"_qs);
    EXPECT_EQ(net.GetNetDonneeParNom(u"PARAMBASE"_qs), net.ParametresBase());
    QStringList blocs;
    // An absent block is shown as a dash, so a gap appears in the compared list instead of
    // dereferencing null.
    for (int i = 0; i < TNetBaseOV::cNombreBlocs; ++i) blocs << (net.Bloc(i) ? net.Bloc(i)->Nom() : u"-"_qs);
    EXPECT_EQ(blocs,
              (QStringList{u"CFG"_qs, u"ETAB"_qs, u"INDISPO"_qs, u"ModifTraduction"_qs, u"PROPRIETES"_qs,
                           u"STPR"_qs, u"PT"_qs, u"TPS"_qs, u"LIBH"_qs, u"DP"_qs, u"SIT"_qs}));

    // CIVILITE is in every base; COUTHORAIRE only from 10.0.0.0.
    ASSERT_TRUE(net.NetTableOV(Rang(u"CIVILITE")));
    EXPECT_EQ(net.NetTableOV(Rang(u"CIVILITE"))->Nom(), u"CIVILITE"_qs);
    EXPECT_FALSE(net.NetTableOV(Rang(u"COUTHORAIRE")));
    // Counts the net tables really created, not the lines of the file order: of the declared tags
    // only CIVILITE yields a table at 9.5, and COUTHORAIRE makes it two at 10.0.
    EXPECT_EQ(net.NombreNetTables(), 1);
    // The table without net form still hands out idents.
    auto* couts = Base->TableParNom(u"TXiCoutHoraire"_qs);
    ASSERT_TRUE(couts);
    EXPECT_TRUE(dynamic_cast<TPersistanceBidonPourIdentsAuto*>(couts->GetPersistance().get()));

    Ouvrir({10, 0, 0, 0});
    EXPECT_TRUE(NetBase->NetTableOV(Rang(u"COUTHORAIRE")));
    EXPECT_EQ(NetBase->NombreNetTables(), 2);
    // GetNetTableParNum numbers only the created tables, whereas NetTableOV takes the rank among
    // all lines. CIVILITE is number 0 here although the file order begins with ACTIVITEENTREPRISE.
    EXPECT_EQ(NetBase->GetNetTableParNum(0)->Nom(), u"CIVILITE"_qs);  // file order

    // A version without tables empties the data: no reference outlives them.
    NetBase->SetVersion({}, true);
    EXPECT_FALSE(NetBase->ParametresBase());
    EXPECT_FALSE(NetBase->Bloc(0));
    EXPECT_FALSE(NetBase->NetTableOV(Rang(u"CIVILITE")));
}

TEST_F(NetBaseOV, ObsoleteTablesAreAskedForOnlyInBasesOlderThanEight) {
    Ouvrir({7, 5, 0, 0});
    Ouvrir({8, 0, 0, 0});
    EXPECT_EQ(Obsoletes, QStringList{u"7.5.0.0"_qs});
}

TEST_F(NetBaseOV, TheBaseNameReachesTheExternalFilesUnlessTheBaseIsACopy) {
    auto* fichiers = Base->Objet<TXiFichierExterne>();
    ASSERT_TRUE(fichiers);
    // The test keeps its own reference to the configuration, through which it sees the path that
    // the external files table hands over.
    Ref<test::TConfigurationFichierExterneFactice> config =
        Creer<test::TConfigurationFichierExterneFactice>(u"/d"_qs);
    fichiers->SetInstanciateurConfiguration(Creer<test::TInstanciateurConfigurationFactice>(config.get()));

    TNetBaseOV& net = Ouvrir({10, 0, 0, 0});
    // The path has to be set before the event is raised, since the handler passes on the name the
    // base has at that moment.
    net.ChangerChemin(u"/bases/lycee.base"_qs, true);
    net.DeclencherEvenement(evt_NomBaseChange);
    EXPECT_TRUE(config->CheminBase.endsWith(u"lycee.base"_qs)) << config->CheminBase.toStdString();

    // Cleared so that the path left by the first event cannot be taken for one written by the
    // next.
    config->CheminBase.clear();
    net.DeclencherEvenement(evt_FinLectureBase);  // other events are ignored
    EXPECT_TRUE(config->CheminBase.isEmpty());

    TNetBaseOV& copie = Ouvrir({10, 0, 0, 0}, cOptionNetBaseCopie);
    copie.DeclencherEvenement(evt_NomBaseChange);
    EXPECT_TRUE(config->CheminBase.isEmpty());
}

TEST_F(NetBaseOV, ThePropertiesBlockCarriesTheCardOfTheBase) {
    TNetBaseOV& net = Ouvrir({10, 0, 0, 0}, cOptionNetBaseSansDateEcriture);
    // The accent and the ampersand test the card's encoding: the folder and the extension are
    // dropped from the name, and the ampersand comes out escaped as XML requires.
    net.ChangerChemin(u"/bases/Lycée R&D.base"_qs, true);
    TNetParametresBaseOV* proprietes = net.Bloc(4);
    ASSERT_TRUE(proprietes);
    TBinaryFormatter f(TEncoding::UTF8(), true);
    proprietes->Ecrire(&f);
    const QByteArray octets = f.GetStream()->Memoire()->Donnees();
    // Name, then a zero date under option 0x2000, then the canary, then the card.
    EXPECT_EQ(octets.mid(4 + 10, 8), QByteArray(8, '\0'));
    EXPECT_EQ(octets.mid(22, 4), QByteArray("\xAB\xCD\xEF\xFF", 4));
    EXPECT_TRUE(
        QString::fromUtf8(octets.mid(30)).contains(u"<NOMBASEORIGINAL>Lycée R&amp;D</NOMBASEORIGINAL>"_qs));
}

TEST(NetBaseOVBase, RefusesABaseThatIsNotAPlanningBase) {
    // Derives from TBaseXi directly and declares no table. The constructor itself has to refuse
    // it, before a version is set or a table looked up.
    struct TBaseAutreOV : TBaseXi {
        TBaseAutreOV() : TBaseXi(0) {}
        void DeclarerTables() override {}
    };
    auto autre = TBaseXi::Creer<TBaseAutreOV>();
    EXPECT_THROW(TNetBaseOV(0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0,
                            autre.get()),
                 EInvalidCast);
}
