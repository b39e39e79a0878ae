// Course templates: their defaults, unique names and mandatory references, their
// sub-families and their reservations to users and groups, and the default places they
// keep as sets of integers.
#include <gtest/gtest.h>

#include "model/planning/ModeleCours.h"
#include "model/reference/Site.h"
#include "support/ArticlesReferences.h"
#include "support/Flux.h"

using namespace orv;
using namespace orv::test;

namespace {

// Fixture over the template tables. A template cannot be stored without a weighting and a
// typology, so the constructor creates both and makes them the defaults; InitialiserArticle then
// finds them for the new templates.
class ModelesCours : public ::testing::Test {
protected:
    ModelesCours() {
        ponderationDefaut = AjouterPonderation(b, 1, 1);
        b.Table<TXiPonderation>()->SetPonderationParDefaut(ponderationDefaut);
        typologieDefaut = AjouterTypologie(b, "Cours");
        b.Table<TXiTypologieCours>()->SetTypologieParDefaut(typologieDefaut);
    }
    // Gives a record that is not stored yet, so a test can alter or spoil it before adding it.
    TypeModeleCours Nouveau(const QString& nom) {
        TypeModeleCours m;
        modeles->InitialiserArticle(&m);
        m.Nom = nom;
        return m;
    }
    uint32_t Modele(const QString& nom) {
        TypeModeleCours m = Nouveau(nom);
        return modeles->AjouterArticle(m);
    }
    uint32_t Classer(uint32_t modele, uint32_t sousFamille) {
        TypeRelationModeleCoursFamille r{0, modele, sousFamille};
        return rubriques->AjouterArticle(r);
    }
    // The beneficiary is a genre plus a number; the number alone is ambiguous, because a user copy
    // and a group copy can have the same one.
    uint32_t Reserver(uint32_t modele, TypeGenreAdministre genre, uint32_t numero) {
        TypeProtectionModeleCours p{0, modele, {genre, numero}};
        return protections->AjouterArticle(p);
    }
    // A site is flagged as default in its own row, unlike the typology and the weighting, whose
    // defaults are set on their table.
    uint32_t Site(const QString& nom, bool parDefaut) {
        TypeSite s;
        b.Table<TXiSite>()->InitialiserArticle(&s);
        s.Nom = TypeChaineCourte30(nom);
        s.EstParDefaut = parDefaut;
        return b.Table<TXiSite>()->AjouterArticle(s);
    }

    // Being a member, b is ready when the constructor body runs, and it has to stay above the
    // pointers taken from it.
    TBaseReferences b{{"TXiModeleCours", "TXiRelationModeleCoursFamille", "TXiProtectionModeleCours"}};
    TXiModeleCours* modeles = b.Table<TXiModeleCours>();
    TXiRelationModeleCoursFamille* rubriques = b.Table<TXiRelationModeleCoursFamille>();
    TXiProtectionModeleCours* protections = b.Table<TXiProtectionModeleCours>();
    uint32_t ponderationDefaut = 0, typologieDefaut = 0;
};

}  // namespace

TEST_F(ModelesCours, ANewTemplateTakesTheConnectedUserAndTheCurrentDefaults) {
    const uint32_t copie = AjouterCopieUtilisateur(b, 7, "Martin");
    // The owner is found from the connected user when the record is initialised, so the copy and
    // the connection must come first.
    b.Connecte->Numero = 7;

    TypeModeleCours m = Nouveau("TD de chimie");
    EXPECT_EQ(m.ProprietaireModele, copie);
    EXPECT_EQ(m.NumeroTypologie, typologieDefaut);
    EXPECT_EQ(m.NumeroPonderation, ponderationDefaut);
    EXPECT_EQ(m.NumeroSite, 0u);  // no site is flagged as default
    EXPECT_EQ(m.Effectif, 0u);
    EXPECT_TRUE(m.Memo.isEmpty());
    EXPECT_FALSE(m.CoursMobile);
    EXPECT_EQ(m.Fractionnement, TypeGenreFractionnement::NonFractionnable);
    EXPECT_EQ(m.StatutExportationSemravel, TypeStatusExportationSemravel::SSM_ExporterNotation);
    EXPECT_EQ(m.ProtectionCours, TypeProtectionAcces::AccesLibre);
    EXPECT_FALSE(m.AccesLimiteUtilProfil);
    EXPECT_EQ(m.IndispoParDefaut.Count(), 0);
    EXPECT_EQ(m.VoeuParDefaut.Count(), 0);

    // Unlike a course, a template gets the site flagged as default, as it is now.
    Site("Nord", false);
    const uint32_t sud = Site("Sud", true);
    EXPECT_EQ(Nouveau("x").NumeroSite, sud);
    // The default is looked up at each initialisation: changing it acts on the next new template.
    const uint32_t autre = AjouterTypologie(b, "TP");
    b.Table<TXiTypologieCours>()->SetTypologieParDefaut(autre);
    EXPECT_EQ(Nouveau("x").NumeroTypologie, autre);
}

TEST_F(ModelesCours, NamesAreUniqueWhateverTheCase) {
    const uint32_t m = Modele("Amphi");
    EXPECT_THROW(Modele("AMPHI"), EExceptionCreationImpossible);
    const uint32_t autre = Modele("Amphi 2");
    TypeModeleCours renomme;
    modeles->LireArticle(autre, renomme);
    // amphi is the name of template m in another case, so the change is refused as an addition
    // would be.
    renomme.Nom = "amphi";
    EXPECT_THROW(modeles->ModifierArticle(autre, renomme), EExceptionModificationImpossible);
    EXPECT_EQ(modeles->NombreArticles(), 2);
    EXPECT_NE(m, autre);
}

TEST_F(ModelesCours, TypologyAndWeightingAreMandatoryAndWhatATemplateNamesCannotGo) {
    struct Cas {
        const char* quoi;
        // A plain function pointer is enough because the lambdas capture nothing; each spoils one
        // field of an otherwise valid template.
        void (*casser)(TypeModeleCours&);
    };
    // Zero is refused for weighting and typology, which are mandatory. Site and owner accept 0, so
    // their cases use 9, a number that has no row.
    for (const Cas& cas : {Cas{"no weighting", [](TypeModeleCours& m) { m.NumeroPonderation = 0; }},
                           Cas{"no typology", [](TypeModeleCours& m) { m.NumeroTypologie = 0; }},
                           Cas{"missing site", [](TypeModeleCours& m) { m.NumeroSite = 9; }},
                           Cas{"missing owner", [](TypeModeleCours& m) { m.ProprietaireModele = 9; }}}) {
        SCOPED_TRACE(cas.quoi);
        TypeModeleCours m = Nouveau("Cours magistral");
        cas.casser(m);
        EXPECT_THROW(modeles->AjouterArticle(m), EExceptionReferencementInvalide);
    }
    EXPECT_EQ(modeles->NombreArticles(), 0);

    // Site and owner are optional; once named, every reference holds its article.
    const uint32_t site = Site("Campus", false);
    const uint32_t copie = AjouterCopieUtilisateur(b, 3, "Durand");
    const uint32_t typologie = AjouterTypologie(b, "TD");
    const uint32_t ponderation = AjouterPonderation(b, 3, 2);
    // The first template to be stored, so it has number 1, the refusals above having taken none;
    // the search by default typology further down relies on it.
    EXPECT_NE(Modele("Sans site ni propriétaire"), 0u);
    TypeModeleCours m = Nouveau("Complet");
    m.NumeroSite = site;
    m.ProprietaireModele = copie;
    m.NumeroTypologie = typologie;
    m.NumeroPonderation = ponderation;
    const uint32_t complet = modeles->AjouterArticle(m);
    EXPECT_THROW(b.Table<TXiSite>()->SupprimerArticle(site), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(b.Table<TXiCopieUtilisateur>()->SupprimerArticle(copie),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(b.Table<TXiTypologieCours>()->SupprimerArticle(typologie),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(b.Table<TXiPonderation>()->SupprimerArticle(ponderation),
                 EExceptionReferencementArticleSurSuppression);

    EXPECT_EQ(modeles->ModelesDuProprietaire(copie), std::vector<uint32_t>{complet});
    EXPECT_EQ(modeles->ModelesDeTypologie(typologie), std::vector<uint32_t>{complet});
    EXPECT_EQ(modeles->ModelesDeTypologie(typologieDefaut), std::vector<uint32_t>{1});
    // Deleting the template releases what it named: the site, whose deletion was refused above,
    // can now go.
    modeles->SupprimerArticle(complet);
    EXPECT_NO_THROW(b.Table<TXiSite>()->SupprimerArticle(site));
}

TEST_F(ModelesCours, ATemplateIsClassifiedOnceInEachSubFamily) {
    const uint32_t m = Modele("TP");
    const uint32_t sf1 = AjouterSousFamille(b, "Sciences"), sf2 = AjouterSousFamille(b, "Langues");
    // r2 is added first and has the smaller number, so the expected order r1, r2 can come from the
    // sub-families and not from the row numbers.
    const uint32_t r2 = Classer(m, sf2), r1 = Classer(m, sf1);
    EXPECT_THROW(Classer(m, sf1), EExceptionCreationImpossible);
    EXPECT_THROW(Classer(m, 0), EExceptionReferencementInvalide);
    EXPECT_THROW(Classer(0, sf1), EExceptionReferencementInvalide);

    EXPECT_EQ(rubriques->RelationsDuModele(m), (std::vector<uint32_t>{r1, r2}));  // by sub-family
    EXPECT_EQ(rubriques->RelationDuModeleEtSousFamille(m, sf2), r2);
    EXPECT_EQ(rubriques->RelationDuModeleEtSousFamille(m + 1, sf2), 0u);
    EXPECT_THROW(b.Table<TXiSousFamille>()->SupprimerArticle(sf1),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(modeles->SupprimerArticle(m), EExceptionReferencementArticleSurSuppression);
}

TEST_F(ModelesCours, AReservationNamesAUserOrAGroupByGenreAndNumber) {
    const uint32_t m = Modele("Réservé");
    const uint32_t user = AjouterCopieUtilisateur(b, 1, "Petit");
    const uint32_t groupe = AjouterCopieGroupe(b, 1, "Scolarité");
    // The checks below prove something just when the two numbers coincide: a reservation for the
    // user must not answer for the group of the same number. Hence an ASSERT, which stops the test
    // otherwise.
    ASSERT_EQ(user, groupe);  // the same number in both copy tables

    const uint32_t pUser = Reserver(m, TypeGenreAdministre::User, user);
    EXPECT_THROW(Reserver(m, TypeGenreAdministre::User, user), EExceptionCreationImpossible);
    EXPECT_EQ(protections->ProtectionDuModelePourAdministre(m, {TypeGenreAdministre::Grp, groupe}), 0u);
    const uint32_t pGroupe = Reserver(m, TypeGenreAdministre::Grp, groupe);
    EXPECT_EQ(protections->ProtectionDuModelePourAdministre(m, {TypeGenreAdministre::Grp, groupe}), pGroupe);
    EXPECT_EQ(protections->ProtectionDuModelePourAdministre(m, {TypeGenreAdministre::User, user}), pUser);
    EXPECT_EQ(protections->GetProtectionsDuModele(m), (std::vector<uint32_t>{pUser, pGroupe}));

    // The number is looked for in the copy table of its genre.
    EXPECT_THROW(Reserver(m, TypeGenreAdministre::User, 2), EExceptionReferencementInvalide);
    EXPECT_THROW(Reserver(m, TypeGenreAdministre::Grp, 0), EExceptionReferencementInvalide);
    EXPECT_THROW(b.Table<TXiCopieGroupeUtilisateur>()->SupprimerArticle(groupe),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(modeles->SupprimerArticle(m), EExceptionReferencementArticleSurSuppression);
}

TEST_F(ModelesCours, DefaultPlacesAreKeptWrittenAndToldApart) {
    TypeModeleCours m = Nouveau("Avec places");
    // The values go in out of order, and the set is read back as -3, 5, 12.
    m.IndispoParDefaut.AddNotSorted({12, -3, 5});
    m.VoeuParDefaut.Add(40);
    const uint32_t n = modeles->AjouterArticle(m);
    m.IndispoParDefaut.Add(6);  // the stored copy does not follow

    TypeModeleCours lu;
    modeles->LireArticle(n, lu);
    EXPECT_TRUE(lu.IndispoParDefaut.IsEqual({-3, 5, 12}));
    EXPECT_TRUE(lu.VoeuParDefaut.IsEqual({40}));

    // A change of one place is a change of that field only.
    const TInfosChamps* champs = modeles->GetInfosChamps();
    TypeModeleCours change = lu;
    change.IndispoParDefaut.Add(6);
    const auto differents = champs->CompareContenus(&lu, &change);
    // ASSERT rather than EXPECT: the next line reads the first element, which must exist.
    ASSERT_EQ(differents.size(), 1u);
    EXPECT_EQ(differents[0]->FNomChamp, "IndispoParDefaut");
    EXPECT_TRUE(champs->CompareContenus(&lu, &lu).empty());
    const TypeDesc& t = *TypeInfo<TypeEnsembleInteger>();
    // Element by element, then the shorter first: (-3, 5, 12) after (-3, 5, 6, 12).
    EXPECT_GT(ComparerValeurs(t, &lu.IndispoParDefaut, &change.IndispoParDefaut), 0);
    const TypeEnsembleInteger prefixe{-3, 5};
    // No element differs before (-3, 5) runs out, so here the length decides.
    EXPECT_LT(ComparerValeurs(t, &prefixe, &lu.IndispoParDefaut), 0);
    EXPECT_EQ(ComparerValeurs(t, &lu.VoeuParDefaut, &m.VoeuParDefaut), 0);
    EXPECT_EQ(TexteValeur(t, &lu.IndispoParDefaut), "(-3, 5, 12)");

    // Written as a count then each element, and read back.
    TMemoryStream flux;
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    // Four bytes of count and three elements of four bytes make 16. The bytes are little-endian
    // two's complement: 3 is 03000000, -3 is fdffffff, 12 is 0c000000.
    EXPECT_EQ(SerialiserValeur(f, t, &lu.IndispoParDefaut), 16);
    EXPECT_EQ(flux.Donnees().toHex(), "03000000fdffffff050000000c000000");
    Lecteur lecteur(flux.Donnees());
    // Starts with 99 so that elements added to the old content, instead of replacing it, would
    // show.
    TypeEnsembleInteger relu{99};
    EXPECT_EQ(DeserialiserValeur(lecteur.f, t, &relu), 16);
    EXPECT_EQ(relu, lu.IndispoParDefaut);
    // ffffffff is a count of -1. The reading reports it by a negative result and leaves the set
    // empty, not with its former three elements.
    Lecteur abime(QByteArray::fromHex("ffffffff"), false);
    EXPECT_LT(DeserialiserValeur(abime.f, t, &relu), 0);
    EXPECT_EQ(relu.Count(), 0);
}

TEST_F(ModelesCours, TheFormatterReadsASetOfPlacesInPlace) {
    const TypeDesc& t = *TypeInfo<TypeEnsembleInteger>();
    const QByteArray octets = QByteArray::fromHex("03000000fdffffff050000000c000000");
    // Read over a longer set whose storage another copy shares: the copy keeps its elements.
    const TypeEnsembleInteger autre{1, 2, 3, 4, 5};
    TypeEnsembleInteger relu = autre;
    Lecteur lecteur(octets);
    // Reading must give relu storage of its own before writing into it; otherwise autre, which
    // shares it, would change as well.
    EXPECT_EQ(lecteur.f.Read(&relu, &t), 16);
    EXPECT_TRUE(relu.IsEqual({-3, 5, 12}));
    EXPECT_TRUE(relu.Contains(5));
    EXPECT_TRUE(autre.IsEqual({1, 2, 3, 4, 5}));

    // Written by the formatter to the same bytes; an empty set is its count alone.
    TMemoryStream flux;
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    EXPECT_EQ(f.Write(&relu, &t), 16);
    EXPECT_EQ(flux.Donnees(), octets);
    Lecteur vide(QByteArray::fromHex("00000000"));
    // relu still holds three elements here, so the count of 0 has to empty it. The 4 bytes of the
    // count are all there is to read.
    EXPECT_EQ(vide.f.Read(&relu, &t), 4);
    EXPECT_EQ(relu.Count(), 0);
}
