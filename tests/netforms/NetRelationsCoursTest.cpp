/*
 * Checks how course relations, course models and the tables around them pass between articles, net
 * records and bytes. A test reaches a net table by its tag, writes or reads a record through it
 * and compares the article, the bytes or the conversion errors. The fixture opens the net base
 * over a tiny generated planning, and a test that needs an older layout reopens it at that version
 * while the articles stay. Old layouts are put together by hand as byte strings. The declared
 * forms are shared state: they must be in place before the net base opens and are withdrawn by tag
 * once it is gone.
 */
#include <gtest/gtest.h>

#include "foundation/types/BinaryFormatter.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetCours.h"
#include "netforms/NetModeleCours.h"
#include "netforms/NetParametresOV.h"
#include "netforms/NetRelationsCours.h"
#include "netforms/NetTablesPersonnes.h"
#include "placement/model/SupCours.h"
#include "support/FormesAnciennesNet.h"
#include "support/GenerateurPlanning.h"
#include "support/ImageNet.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

// Relations comes from P.Base and stays good for the whole test. Net comes from the net base
// opened in SetUp and is not refreshed by Ouvrir, so a test that changes version must fetch its
// table again through Table.
class NetRelationsCours : public ::testing::Test {
protected:
    void SetUp() override {
        DeclarerFormesNetCours();
        DeclarerFormesNetRelationsCours();
        DeclarerFormesNetModeleCours();
        P = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        // The forms are declared above before this call, because the tables later found by tag are
        // described by them.
        Ouvrir({10, 0, 0, 0});
        Relations = P.Base->ObjetRequis<TXiRelationCours>();
        Net = dynamic_cast<TNetRelationCours*>(NetBase->GetNetTableParNom(u"RELATIONCOURS"_qs));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use Net
        // without checking it again.
        ASSERT_TRUE(Net);
    }
    void TearDown() override {
        // The net base goes first: its tables must not outlive the forms that the loop below
        // withdraws.
        NetBase.reset();
        for (const QString& tag : Tags()) RetirerFormeNetTableOV(tag);
    }
    // Serves both TearDown and the round trip, so a tag left out here would neither be withdrawn
    // nor be round-tripped.
    static QStringList Tags() {
        return {u"COURS"_qs,
                u"RELATIONCOURS"_qs,
                u"RELATIONPARENTECOURS"_qs,
                u"RELATIONMATIERE"_qs,
                u"RELATIONFAMILLE"_qs,
                u"RELATIONMODELECOURSFAMILLE"_qs,
                u"REGROUPEMENTCOURS"_qs,
                u"MEMOCOURS"_qs,
                u"DISPONIBILITECOURS"_qs,
                u"PROTECTIONCOURS"_qs,
                u"PROTECTIONMODELECOURS"_qs,
                u"MODELECOURS"_qs,
                u"COUTHORAIRE"_qs};
    }
    void Ouvrir(TypeVersion AVersion) {
        // Without this reset the new net base would be built while the old one still stood over
        // the same P.Base, since make_unique runs before the assignment releases the old object.
        NetBase.reset();
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
            P.Base.get());
        NetBase->SetVersion(AVersion, true);
    }
    // Gives null when the opened version has no table of that tag;
    // ModelTablesComeWithTheirVersions relies on it.
    TNetXi* Table(const QString& ATag) { return NetBase->GetNetTableParNom(ATag); }
    // Writes the whole table in the complete format, so two results can be compared byte for byte.
    static QByteArray Ecrire(TNetXi& ANet) {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        ANet.Serialiser(&f, TFSComplet::Format());
        return f.GetStream()->Memoire()->Donnees();
    }
    // One record of ANet's table decoded from AOctets; the conversion's messages in AErreurs.
    template <class T>
    static T LireUn(TNetXi& ANet, const QByteArray& AOctets, QStringList* AErreurs = nullptr) {
        // The formatter reads from its own memory stream, which is loaded with the record before
        // the read.
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.GetStream()->Memoire()->Charger(AOctets);
        T r{};
        try {
            ANet.LireArticleDepuisFlux(&r, &f);
        } catch (const EExceptionDeserialisationArticle& e) {
            // A caller that passes no list expects no conversion error: the exception goes on and
            // fails its test. With a list, the messages are kept and the article comes back as far
            // as the conversion filled it.
            if (!AErreurs) throw;
            // The exception may carry no result, and then its own message is the only text to
            // report.
            if (!e.GetResultat())
                *AErreurs << e.Message();
            else
                for (const Ref<IResultat>& x : e.GetResultat()->GetTousLesResultats())
                    *AErreurs << x->GetMessage();
        }
        return r;
    }
    // Declared before NetBase, so it is destroyed after it; NetBase holds a raw pointer to P.Base.
    test::TPlanningGenere P;
    std::unique_ptr<TNetBaseOV> NetBase;
    TXiRelationCours* Relations = nullptr;
    TNetRelationCours* Net = nullptr;
};

}  // namespace

TEST_F(NetRelationsCours, ARelationTravelsIn20BytesWithItsResourceGenre) {
    // 20 bytes are the relation's ident at 0, the resource ident at 4, the course ident at 8 and
    // eight bytes of weeks at 12. That leaves no room for the genre, which has to come from the
    // resource when the record is read.
    EXPECT_EQ(TailleDeclareeNet<TypeNetRelationCours>(), 20);
    EXPECT_EQ(TailleDeclareeNet<TypeNetRelationParenteCours>(), 12);
    // The generated planning must hold at least one relation, here and in the other tests that
    // take the first number.
    const uint32_t n = *Relations->Numeros().begin();
    TypeRelationCours r;
    Relations->LireArticle(n, r);
    TBinaryFormatter f(TEncoding::UTF8(), true);
    Net->EcrireArticleVersFlux(&r, n, &f);
    const QByteArray o = f.GetStream()->Memoire()->Donnees();
    ASSERT_EQ(o.size(), 20);
    TBinaryFormatter g(TEncoding::UTF8(), true);
    g.GetStream()->Memoire()->Charger(o);
    TypeRelationCours lu;
    // The genre starts from a set value, so the comparison below checks what the read makes of it
    // from the resource.
    lu.Genre = TypeGenreRessource::Salle;
    Net->LireArticleDepuisFlux(&lu, &g);
    EXPECT_EQ(lu.NumeroRessource, r.NumeroRessource);
    EXPECT_EQ(lu.NumeroCours, r.NumeroCours);
    EXPECT_EQ(lu.Genre, r.Genre);
    EXPECT_EQ(lu.DomaineRelation, r.DomaineRelation);
}

// Read in place over any bytes, a relation is the empty relation with the conversion over
// it: also when its resource is unknown and the genre stays the empty relation's.
TEST_F(NetRelationsCours, ARelationReadOverAnyBytesIsTheConversionOverTheEmptyRelation) {
    const uint32_t n = *Relations->Numeros().begin();
    TypeRelationCours r;
    Relations->LireArticle(n, r);
    TBinaryFormatter e(TEncoding::UTF8(), true);
    Net->EcrireArticleVersFlux(&r, n, &e);
    const QByteArray connue = e.GetStream()->Memoire()->Donnees();
    QByteArray inconnue = connue;
    // The idents are little-endian, so these are the three low bytes of the one at 4. With a high
    // byte of 0 it becomes 16777215, which stands for no resource.
    inconnue[4] = char(0xFF), inconnue[5] = char(0xFF), inconnue[6] = char(0xFF);  // resource ident
    for (const QByteArray& o : {connue, inconnue}) {
        TypeRelationCours attendu, lu;
        // Number 0 yields the empty relation. The expected article is built on it by hand, while
        // the stream read has to start from it by itself.
        Relations->EssayerLireArticle(0, &attendu);
        Ref<IResultat> erreur;
        Net->NetVersArticle(o.constData(), &attendu, erreur, false);
        // With 0x5A everywhere, a byte that the read leaves untouched differs from the expected
        // article in the memcmp, padding included.
        std::memset(static_cast<void*>(&lu), 0x5A, sizeof lu);
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.GetStream()->Memoire()->Charger(o);
        bool leve = false;
        try {
            Net->LireArticleDepuisFlux(&lu, &f);
        } catch (const EExceptionDeserialisationArticle&) {
            leve = true;
        }
        // The stream read reports by exception what NetVersArticle reports through erreur. The
        // article is compared in both cases, so it must be completely filled even when the read
        // throws.
        EXPECT_EQ(leve, bool(erreur));
        EXPECT_EQ(std::memcmp(&lu, &attendu, sizeof lu), 0);
    }
}

TEST_F(NetRelationsCours, ALocalRelationIsRefused) {
    TypeRelationCours r;
    Relations->LireArticle(*Relations->Numeros().begin(), r);
    // Only the persistence of this copy changes; the table keeps its relation, and the refusal can
    // come from nothing else.
    r.Persistance = TypePersistance::epLocale;
    TBinaryFormatter f(TEncoding::UTF8(), true);
    try {
        Net->EcrireArticleVersFlux(&r, 1, &f);
        // Reached only if the write did not throw. FAIL returns from the test and throws nothing,
        // so the handler below does not see it.
        FAIL() << "a local relation was written";
    } catch (const EExceptionSerialisationArticle& e) {
        EXPECT_EQ(e.Message(), u"Relation cours locale"_qs);
    }
}

TEST_F(NetRelationsCours, ChangingARelationMarksItsCourseModified) {
    auto* cours = P.Base->ObjetRequis<TXiCours>();
    const uint32_t n = *Relations->Numeros().begin();
    TypeRelationCours r;
    Relations->LireArticle(n, r);
    TypeCours c;
    cours->LireArticle(r.NumeroCours, c);
    c.DateModif = 0;
    // The setting is false only around this direct write of a course dated 0, and goes back to
    // true before the change under test. The date above 0 found at the end therefore comes from
    // the later relation change.
    BloquerHorodatageCours(false);
    cours->ModifierArticle(r.NumeroCours, c);
    BloquerHorodatageCours(true);
    // The relation must change while the operation is open, since the course is expected to record
    // the kind of that operation. The returned flag is handed back to TerminerOperation.
    const bool debutee = cours->DebuterOperation(TypeOperationUtilisateur::TO_CoursPeriodeRessource,
                                                 TypeGenreModifiant::dmUtilisateur, P.Utilisateurs[0]);
    // Only the relation gains week 30. The test does not write the course again, so a new date on
    // it has passed through the relation.
    r.DomaineRelation.AjouterSemaine(30);
    Relations->ModifierArticle(n, r);
    cours->TerminerOperation(debutee);
    // c is a copy taken before the change, so the course has to be read again.
    cours->LireArticle(r.NumeroCours, c);
    EXPECT_GT(c.DateModif, 0);
    EXPECT_EQ(c.DerniereModif, uint32_t(TypeOperationUtilisateur::TO_CoursPeriodeRessource));
}

// Needs no fixture: the sizes come from the declared record types, without a net base.
TEST(NetRelationsCoursForme, EveryRecordHasItsSize) {
    const std::pair<const char*, int32_t> cas[] = {
        {"RelationCours", TailleDeclareeNet<TypeNetRelationCours>()},
        {"RelationParenteCours", TailleDeclareeNet<TypeNetRelationParenteCours>()},
        {"RelationMatieres", TailleDeclareeNet<TypeNetRelationMatieres>()},
        {"RelationFamille", TailleDeclareeNet<TypeNetRelationFamille>()},
        {"RelationModeleCoursFamille", TailleDeclareeNet<TypeNetRelationModeleCoursFamille>()},
        {"RegroupementCours", TailleDeclareeNet<TypeNetRegroupementCours>()},
        {"RegroupementCours before 8", TailleDeclareeNet<TypeNetRegroupementCoursAvant8_0_0>()},
        {"MemoCours before 8", TailleDeclareeNet<TypeNetMemoCoursAvant8_0_0>()},
        {"Disponibilite", TailleDeclareeNet<TypeNetDisponibilite>()},
        {"Administre", TailleDeclareeNet<TypeNetAdministre>()},
        {"AdministreAnsi", TailleDeclareeNet<TypeNetAdministreAnsi>()},
        {"ProtectionCours", TailleDeclareeNet<TypeNetProtectionCours>()},
        {"ProtectionCours before 8", TailleDeclareeNet<TypeNetProtectionCoursAvant8_0_0>()},
        {"ProtectionModeleCours", TailleDeclareeNet<TypeNetProtectionModeleCours>()},
    };
    // Matched to cas by index, so a new row needs its size at the same place or the loop compares
    // the wrong pair. For example, 13 for the old grouping is a 4-byte ident, a length byte and 8
    // characters; 45 for the old protection is two 4-byte idents and the 37-byte party.
    const int32_t attendus[] = {20, 12, 12, 17, 12, 22, 13, 260, 25, 5, 37, 13, 45, 13};
    for (size_t i = 0; i < std::size(cas); ++i) EXPECT_EQ(cas[i].second, attendus[i]) << cas[i].first;
}

// Each table written, emptied, read back and written again gives the same bytes.
TEST_F(NetRelationsCours, EveryTableRoundTrips) {
    auto* cours = P.Base->ObjetRequis<TXiCours>();
    BloquerHorodatageCours(false);
    for (uint32_t n : cours->Numeros()) {  // a written course has a creator
        TypeCours c;
        cours->LireArticle(n, c);
        // Set on the courses before any table is written.
        c.Createur = c.DernierModifiant = P.Utilisateurs[0];
        cours->ModifierArticle(n, c);
    }
    // Rows for the tables the generated planning leaves empty.
    TypeModeleCours modele;
    // The defaults come first, otherwise they would overwrite the fields set below.
    P.Base->ObjetRequis<TXiModeleCours>()->RemplirValeursParDefaut(modele);
    modele.Nom = u"Cours magistral"_qs;
    modele.ProprietaireModele = P.Utilisateurs[0];
    modele.NumeroTypologie = *P.Base->ObjetRequis<TXiTypologieCours>()->Numeros().begin();
    modele.NumeroPonderation = *P.Base->ObjetRequis<TXiPonderation>()->Numeros().begin();
    // One member in this set gives the end of the written record a known content, checked in the
    // loop below.
    modele.VoeuParDefaut.Add(3);
    // The model is added before the protection and the family link, which need its number.
    const uint32_t m = P.Base->ObjetRequis<TXiModeleCours>()->AjouterArticle(modele);
    TypeProtectionModeleCours protection;
    protection.NumeroModeleCours = m;
    protection.Administre = {TypeGenreAdministre::User, P.Utilisateurs[0]};
    P.Base->ObjetRequis<TXiProtectionModeleCours>()->AjouterArticle(protection);
    TypeRelationParenteCours parente;
    parente.NumeroCoursPere = P.CoursPose;
    parente.NumeroCoursFils = P.CoursNonPose;
    P.Base->ObjetRequis<TXiRelationParenteCours>()->AjouterArticle(parente);
    // With no sub-family nothing is added here, and the check for a non-empty table in the loop
    // decides.
    if (auto* sousFamilles = P.Base->ObjetRequis<TXiSousFamille>(); sousFamilles->NombreArticles() > 0) {
        TypeRelationModeleCoursFamille rmcf;
        rmcf.NumeroModeleCours = m;
        rmcf.NumeroSousFamille = *sousFamilles->Numeros().begin();
        P.Base->ObjetRequis<TXiRelationModeleCoursFamille>()->AjouterArticle(rmcf);
        TypeSousFamille sf;
        sousFamilles->LireArticle(rmcf.NumeroSousFamille, sf);
        TypeRelationFamille membre;
        membre.NumeroElement = P.CoursPose;
        membre.GenreFamille = TypeGenreFamilles::GF_Cours;
        // Taken from the sub-family itself, so that the family and the sub-family of the
        // membership agree.
        membre.NumeroFamille = sf.NumeroFamille;
        membre.NumeroSousFamille = rmcf.NumeroSousFamille;
        P.Base->ObjetRequis<TXiRelationFamille>()->AjouterArticle(membre);
    }
    BloquerHorodatageCours(true);
    for (const QString& tag : Tags()) {
        TNetXi* net = Table(tag);
        ASSERT_TRUE(net) << tag.toStdString();
        const int32_t nombre = net->Table()->NombreArticles();
        // An empty table would give equal bytes twice and prove nothing.
        EXPECT_GT(nombre, 0) << tag.toStdString();
        const QByteArray avant = Ecrire(*net);
        // The last field of a course model, its wished places, as a count then the members.
        if (tag == u"MODELECOURS"_qs) {
            // Little-endian: 01000000 is the count 1 and 03000000 the place 3 added above.
            EXPECT_TRUE(avant.endsWith(QByteArray::fromHex("0100000003000000")));
        }
        // Only this table is emptied, and it is filled again before the loop moves to the next
        // tag.
        net->Table()->Vider();
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.GetStream()->Memoire()->Charger(avant);
        net->Deserialiser(&f, TFSComplet::Format());
        EXPECT_EQ(net->Table()->NombreArticles(), nombre) << tag.toStdString();
        // Equal bytes also mean that the rows come out in the same order with the same idents,
        // which the count alone would not show.
        EXPECT_EQ(Ecrire(*net), avant) << tag.toStdString();
    }
}

TEST_F(NetRelationsCours, ModelTablesComeWithTheirVersions) {
    struct Cas {
        TypeVersion Version;
        bool Relation, Modele;
    } cas[] = {{{7, 2, 0, 0}, false, false}, {{8, 0, 4, 0}, true, false}, {{8, 0, 5, 0}, true, true}};
    for (const Cas& c : cas) {
        Ouvrir(c.Version);
        EXPECT_EQ(Table(u"RELATIONMODELECOURSFAMILLE"_qs) != nullptr, c.Relation)
            << c.Version.EnChaine().toStdString();
        EXPECT_EQ(Table(u"MODELECOURS"_qs) != nullptr, c.Modele) << c.Version.EnChaine().toStdString();
    }
}

TEST_F(NetRelationsCours, AnOldCourseModelGetsTheNewFieldsDefaults) {
    Ouvrir({9, 5, 0, 0});
    TNetXi* net = Table(u"MODELECOURS"_qs);
    // Confirms that 9.5 selects the older form; the bytes built below fit only that layout.
    ASSERT_TRUE(dynamic_cast<TNetModeleCoursAvant10_0_0*>(net));
    auto* ponderations = P.Base->ObjetRequis<TXiPonderation>();
    // Records refer to other articles by ident, while articles hold table numbers. A reference put
    // into bytes by hand is translated with IdentParNumero first.
    const uint32_t ponderation = ponderations->IdentParNumero(*ponderations->Numeros().begin());
    // The calls follow the field order of the older form, so none may be moved or dropped. Only
    // the course kind varies, which makes it the sole cause of a difference between the two reads
    // below.
    const auto ancien = [&](uint32_t ATypologie) {
        return test::TEcrivainFormesAnciennes()
            .Cardinal(501)
            .Chaine(u"TD 2h"_qs)
            .Cardinal(0)
            .Booleen(true)
            .Octet(2)
            .Cardinal(ATypologie)
            .Cardinal(ponderation)
            .Cardinal(0)
            .Cardinal(24)
            .Chaine(u"note"_qs)
            .Octet(1)
            .Booleen(true)
            .Octets();
    };
    auto* typologies = P.Base->ObjetRequis<TXiTypologieCours>();
    const uint32_t typologie = *typologies->Numeros().begin();
    // No error list is passed, so a single conversion error would throw and fail the test. This is
    // what shows that an owner of 0 is accepted.
    const auto m = LireUn<TypeModeleCours>(*net, ancien(typologies->IdentParNumero(typologie)));
    EXPECT_EQ(m.Nom, u"TD 2h"_qs);
    EXPECT_EQ(m.NumeroTypologie, typologie);
    EXPECT_EQ(m.ProprietaireModele, 0u);  // none, without error
    EXPECT_EQ(m.NumeroSite, 0u);
    EXPECT_EQ(m.Fractionnement, TypeGenreFractionnement::Superposable);
    EXPECT_TRUE(m.AccesLimiteUtilProfil);
    EXPECT_FALSE(m.RespectDesPauses);
    EXPECT_FALSE(m.PresenceObligatoire);
    EXPECT_EQ(m.StatutExportationSemravel, TypeStatusExportationSemravel::SSM_ExporterNotation);
    EXPECT_EQ(m.IndispoParDefaut, TypeEnsembleInteger());
    EXPECT_EQ(m.VoeuParDefaut, TypeEnsembleInteger());
    // A course kind of ident 0 is an error, and 0 in that reference.
    QStringList erreurs;
    const auto sans = LireUn<TypeModeleCours>(*net, ancien(0), &erreurs);
    EXPECT_FALSE(erreurs.isEmpty());
    EXPECT_EQ(sans.NumeroTypologie, 0u);
}

TEST_F(NetRelationsCours, OldAnsiGroupingsAndMemosBecomeWideText) {
    Ouvrir({7, 2, 0, 0});
    // 4 bytes of ident, the length 5, five ANSI characters and three zeros of padding make 13. The
    // byte e9 is é, and the explicit length 5 counts it as one character.
    const QByteArray regroupement = test::TEcrivainFormesAnciennes().Cardinal(3).Octet(5).Octets() +
                                    QByteArray("Bl\xe9s1", 5) + QByteArray(3, '\0');
    ASSERT_EQ(regroupement.size(), 13);
    const auto r = LireUn<TypeRegroupementCours>(*Table(u"REGROUPEMENTCOURS"_qs), regroupement);
    EXPECT_EQ(r.Nom.VersChaine(), u"Blés1"_qs);
    QByteArray memo = test::TEcrivainFormesAnciennes().Cardinal(4).Octet(3).Octets() + "\xe0 8";
    // 4 bytes of ident, the length byte and the 3 characters make 8, so 252 zeros bring the record
    // to its fixed 260.
    memo.append(260 - memo.size(), '\0');
    const auto m = LireUn<TypeMemoCours>(*Table(u"MEMOCOURS"_qs), memo);
    EXPECT_EQ(m.Texte, u"à 8"_qs);
}

// The element is read and written through the table its genre names.
TEST_F(NetRelationsCours, AMembershipFindsItsElementInTheTableOfItsGenre) {
    auto* net = dynamic_cast<TNetRelationFamille*>(Table(u"RELATIONFAMILLE"_qs));
    ASSERT_TRUE(net);
    // Pairs a table, through its common base type, with its first number; the table must not be
    // empty.
    const auto premier = [](auto* ATable) {
        return std::pair<TXiClientServeur_*, uint32_t>{ATable, ATable->ListeNumeros().at(0)};
    };
    // Classes and rooms share the resource table, so two genres lead to the same element there.
    const std::pair<TypeGenreFamilles, std::pair<TXiClientServeur_*, uint32_t>> cas[] = {
        {TypeGenreFamilles::GF_Classes, premier(P.Base->ObjetRequis<TXiRessource>())},
        {TypeGenreFamilles::GF_Salles, premier(P.Base->ObjetRequis<TXiRessource>())},
        {TypeGenreFamilles::GF_Cours, premier(P.Base->ObjetRequis<TXiCours>())},
        {TypeGenreFamilles::GF_Matieres, premier(P.Base->ObjetRequis<TXiMatiere>())},
    };
    for (const auto& [genre, element] : cas) {
        const auto [table, numero] = element;
        TypeNetRelationFamille n;
        n.Ident = 77;
        n.GenreFamille = genre;
        // The ident comes from the table that the genre should select; a lookup in another table
        // would not be expected to return the same number.
        n.IdentElement = table->IdentParNumero(numero);
        TypeRelationFamille a;
        Ref<IResultat> erreur;  // the family of ident 0 is reported, the element still read
        net->ConvertirNetEnArticle(n, a, erreur, false);
        EXPECT_EQ(a.NumeroElement, numero) << int(genre);
        TypeNetRelationFamille retour;
        // The way back starts from the converted article, so the genre has to survive the first
        // conversion for the ident to be found again.
        net->ConvertirArticleEnNet(a, retour, erreur, 0, false);
        EXPECT_EQ(retour.IdentElement, n.IdentElement) << int(genre);
    }
}

TEST_F(NetRelationsCours, ARelationToAMissingResourceIsAnErrorAndKeepsItsGenre) {
    TypeNetRelationCours n;
    n.Ident = 900;
    // An ident that no resource has. The course ident below is real, so only one of the two
    // references fails.
    n.IdentRessource = 999999;
    n.IdentCours = P.Base->ObjetRequis<TXiCours>()->IdentParNumero(P.CoursPose);
    TypeRelationCours r;
    // Set by the caller before the conversion, which goes over the article as it stands: the genre
    // cannot be found from a missing resource and must stay Salle.
    r.Genre = TypeGenreRessource::Salle;
    Ref<IResultat> erreur;
    Net->ConvertirNetEnArticle(n, r, erreur, false);
    EXPECT_TRUE(erreur);
    EXPECT_EQ(r.NumeroRessource, 0u);
    // The failed resource does not stop the conversion: the course after it is still resolved.
    EXPECT_EQ(r.NumeroCours, P.CoursPose);
    EXPECT_EQ(r.Genre, TypeGenreRessource::Salle);
}

// A raw image read straight into the relation gives the relation and errors of the image
// unpacked into the net record and converted; a short one is refused.
TEST_F(NetRelationsCours, ARawImageReadStraightGivesTheRelationAndErrorsOfTheGeneralPath) {
    ASSERT_TRUE(TDepaquetageNet::Construire(TypeInfo<TypeNetRelationCours>())->ChampsEnOctets());
    const uint32_t n = *Relations->Numeros().begin();
    TypeRelationCours ecrite;
    Relations->LireArticle(n, ecrite);
    TBinaryFormatter f(TEncoding::UTF8(), true);
    Net->EcrireArticleVersFlux(&ecrite, n, &f);
    const QByteArray o = f.GetStream()->Memoire()->Donnees();
    // Gives a copy of the written image with ATaille bytes at ADecalage replaced. avec(4, 4,
    // 999999) changes the resource ident alone, while avec(4, 8, 0) clears the resource and course
    // idents together.
    const auto avec = [&](int ADecalage, int ATaille, uint64_t AValeur) {
        QByteArray r = o;
        test::PoserImageNet(r, ADecalage, ATaille, AValeur);
        return r;
    };
    const std::pair<const char*, QByteArray> cas[] = {
        {"as written", o},
        {"missing resource", avec(4, 4, 999999)},
        {"missing course", avec(8, 4, 999999)},
        {"no references", avec(4, 8, 0)},
        {"odd weeks", avec(12, 8, 0x8123456789ABCDEFull)},
    };
    for (const auto& [nom, image] : cas) {
        TypeRelationCours attendu, lu;
        // Both articles must start from identical bytes, or memcmp would report differences that
        // neither path made. The genre Salle is the value both must keep when the resource is
        // missing.
        for (TypeRelationCours* r : {&attendu, &lu}) {
            std::memset(static_cast<void*>(r), 0, sizeof *r);  // padding included
            r->Genre = TypeGenreRessource::Salle;
        }
        Ref<IResultat> erreurAttendue, erreurLue;
        test::ConvertirImageParRecordNet<TypeNetRelationCours>(*Net, image, attendu, erreurAttendue);
        Net->NetVersArticle(image.constData(), &lu, erreurLue, false);
        EXPECT_EQ(std::memcmp(&lu, &attendu, sizeof lu), 0) << nom;
        EXPECT_EQ(test::MessagesImageNet(erreurLue), test::MessagesImageNet(erreurAttendue)) << nom;
    }
    // 19 bytes are one short of a record and are refused by a reading exception, not by a
    // conversion error. The next line gives 23 bytes, and the 3 left over do not disturb the
    // record.
    EXPECT_THROW(LireUn<TypeRelationCours>(*Net, o.left(19)), EExceptionLectureFichier);
    EXPECT_EQ(LireUn<TypeRelationCours>(*Net, o + o.left(3)).NumeroCours, ecrite.NumeroCours);
}

TEST_F(NetRelationsCours, AProtectionRowSetsOnlyTheColumnOfItsGenre) {
    auto* net = dynamic_cast<TNetProtectionCours*>(Table(u"PROTECTIONCOURS"_qs));
    ASSERT_TRUE(net);
    // The tables the keys point at, by their record tables' class names.
    TStructureTable cours(TypeFormatSpecifiqueSQL::FSSQL_Aucun), copies(TypeFormatSpecifiqueSQL::FSSQL_Aucun),
        groupes(TypeFormatSpecifiqueSQL::FSSQL_Aucun), modeles(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    // An IDENT column is enough for a table to serve as the target of a foreign key.
    for (TStructureTable* r : {&cours, &copies, &groupes, &modeles})
        r->AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs);
    const TypeStructuresTables structures{{u"TXiCours"_qs, &cours},
                                          {u"TXiCopieUtilisateur"_qs, &copies},
                                          {u"TXiCopieGroupeUtilisateur"_qs, &groupes},
                                          {u"TXiModeleCours"_qs, &modeles}};
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(net->DeclarerStructureSQL(structures, t));
    EXPECT_EQ(t.NomTable(), u"ORV_PROTECTIONCOURS"_qs);
    ASSERT_EQ(t.NombreContraintesFK(), 3);
    EXPECT_EQ(t.GetContrainteFK(0)->Nom(), u"FK_PROTECTIONCOURS_COURS"_qs);
    // Compares addresses: the key must point at the very structure registered under the class
    // name, not at one like it.
    EXPECT_EQ(t.GetContrainteFK(0)->TableFK(), &cours);
    EXPECT_EQ(t.GetContrainteFK(2)->Nom(), u"FK_PROTECTIONCOURS_GRPUSER"_qs);
    EXPECT_EQ(t.GetContrainteFK(2)->TableFK(), &groupes);
    TStructureTable tm(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(dynamic_cast<TNetProtectionModeleCours*>(Table(u"PROTECTIONMODELECOURS"_qs))
                    ->DeclarerStructureSQL(structures, tm));
    EXPECT_EQ(tm.ContraintePK()->Nom(), u"PK_ORV_PROTECTIONMODCRS"_qs);
    // Index 1 is the column after the table's own ident.
    EXPECT_EQ(tm.GetChampDepuisIndex(1)->Nom(), u"IDENTMODELECRS"_qs);
    ASSERT_EQ(tm.NombreContraintesFK(), 3);
    EXPECT_EQ(tm.GetContrainteFK(0)->TableFK(), &modeles);
    EXPECT_EQ(tm.GetContrainteFK(1)->Nom(), u"FK_PROTECTIONMODCRS_USER"_qs);
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(t);
    TypeNetProtectionCours p;
    // Two rows of different genres go through the same columns. After user 12 and then group 5,
    // the group column holds 5 and the user column must be back to NULL, not still 12.
    p.NetAdministre = {TypeGenreAdministre::User, 12};
    net->RemplirLigneSQL(champs, &p);
    p.NetAdministre = {TypeGenreAdministre::Grp, 5};
    net->RemplirLigneSQL(champs, &p);  // the same columns, the next row
    EXPECT_EQ(champs.GetItem(u"GENREADMINISTRE"_qs)->GetValeur(), u"'Groupe utilisateur'"_qs);
    EXPECT_EQ(champs.GetItem(u"IDENTGROUPE"_qs)->GetValeur(), u"5"_qs);
    EXPECT_EQ(champs.GetItem(u"IDENTUTILISATEUR"_qs)->GetValeur(), u"NULL"_qs);
}

TEST_F(NetRelationsCours, AnOldProtectionFindsItsPartyByNameOrLoginAndRefusesAnUnknownGenre) {
    Ouvrir({7, 2, 0, 0});
    TNetXi* net = Table(u"PROTECTIONCOURS"_qs);
    ASSERT_TRUE(dynamic_cast<TNetProtectionCoursAvant8_0_0*>(net));
    const uint32_t cours = P.Base->ObjetRequis<TXiCours>()->IdentParNumero(P.CoursPose);
    // Two idents and the genre take 9 bytes, the name follows, and zeros fill the record up to 45.
    // That leaves at most 36 bytes for the name.
    const auto ancien = [&](uint8_t AGenre, const QByteArray& ANom = {}) {
        QByteArray o = test::TEcrivainFormesAnciennes().Cardinal(8).Cardinal(cours).Octet(AGenre).Octets();
        o.append(ANom);
        o.append(45 - o.size(), '\0');
        return o;
    };
    const auto p = LireUn<TypeProtectionCours>(*net, ancien(1, test::LoginAncienCrypte("lefevre")));
    EXPECT_EQ(p.NumeroCours, P.CoursPose);
    EXPECT_EQ(p.Administre.Genre, TypeGenreAdministre::User);
    EXPECT_EQ(p.Administre.NumeroAdministre,
              NumeroCopieUtilisateurDepuisLogin(*P.Base, test::LoginAncienCrypte("lefevre")));
    // The equality above would also hold if both lookups found nobody and gave 0, so the party
    // must be shown to exist.
    EXPECT_NE(p.Administre.NumeroAdministre, 0u);
    // The group name is a short string: the length byte 4, then four letters.
    const auto g = LireUn<TypeProtectionCours>(*net, ancien(0, QByteArray("\x04Jury")));
    EXPECT_EQ(g.Administre.Genre, TypeGenreAdministre::Grp);
    EXPECT_EQ(g.Administre.NumeroAdministre, NumeroCopieGroupeDepuisNom(*P.Base, u"Jury"_qs));
    EXPECT_NE(g.Administre.NumeroAdministre, 0u);
    QStringList erreurs;
    // Only 0 and 1 are used as genres above; 2 must be reported with its value. The returned
    // article is of no interest here.
    LireUn<TypeProtectionCours>(*net, ancien(2), &erreurs);
    EXPECT_TRUE(erreurs.contains(u"Valeur hors bornes TypeGenreAdministre (2)"_qs))
        << erreurs.join(u'\n').toStdString();
}

TEST_F(NetRelationsCours, AnAvailabilityWhosePlacesAreGoneBelongsToNoCourse) {
    // Ouvrir passes no options, so the net base is built again here with the grid conversion
    // switched on.
    NetBase.reset();
    NetBase = std::make_unique<TNetBaseOV>(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()),
        cOptionNetBaseConversionGrille, P.Base.get());
    NetBase->SetVersion({10, 0, 0, 0}, true);
    // The old grid worked on Sunday too; the new one does not.
    const TGrilleHoraire nouveau = TGrilleHoraire::DepuisParametres(*P.Base->ObjetRequis<TParametresTemps>());
    ASSERT_FALSE(TJourOV::Contient(nouveau.JoursOuvres, cDimanche));
    // The old grid has 20 places a day over seven days, 140 in all. Monday starts at place 0 and
    // Sunday at 6 x 20 = 120. The grid is held outside the fixture and is put back at the end of
    // the test.
    AncienneGrilleHoraire() = {20, 2, 140, TypeEnsembleJoursOV(cLundiASamedi | (1 << cDimanche))};
    TNetXi* net = Table(u"DISPONIBILITECOURS"_qs);
    const uint32_t cours = P.Base->ObjetRequis<TXiCours>()->IdentParNumero(P.CoursPose);
    // Builds the 25-byte record: ident, course, genre byte, first and last place, then two halves
    // of the weeks.
    const auto lire = [&](int32_t ADebut, int32_t AFin) {
        QByteArray o = test::TEcrivainFormesAnciennes()
                           .Cardinal(6)
                           .Cardinal(cours)
                           .Octet(1)
                           .Entier(ADebut)
                           .Entier(AFin)
                           .Cardinal(0)
                           .Cardinal(0)
                           .Octets();
        return LireUn<TypeDisponibiliteCours>(*net, o);
    };
    const auto lundi = lire(0, 1);
    EXPECT_EQ(lundi.NumeroCours, P.CoursPose);
    EXPECT_EQ(lundi.Genre, TypeGenreDisponibilite::GRDisponibilite);
    EXPECT_EQ(lundi.PlaceDebut, 0);
    // Sunday has no place in the new grid, so the course reference becomes 0. No error list is
    // passed, so this must happen without a conversion error.
    EXPECT_EQ(lire(120, 121).NumeroCours, 0u);  // Sunday
    AncienneGrilleHoraire() = TGrilleHoraire();
}
