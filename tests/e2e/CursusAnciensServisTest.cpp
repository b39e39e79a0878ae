// A base of 7.5 opened by the server program: its old subject contributions come out as
// curricula in the client's base stream, and stay so in the file the server saves, which
// no longer holds the old tables (their read-only forms once made that save fail). A base
// of a later version loses its contributions of no quota, and the ticks on them, after the
// read.
#include <gtest/gtest.h>

#include <QFile>

#include "basefiles/OrdresNetBase.h"
#include "e2e/BaseServie75.h"
#include "e2e/LancementServeur.h"
#include "model/planning/Cursus.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetTablesCursus.h"
#include "peers/client/ClientEssai.h"

namespace orv {
namespace {

using enum TypeChampDisposition;

// The records of a 7.5 base, as far as this test fills them (the rest reads as zeros).
const TDispositionForme cTypologieServie75{
    u"TypeNetTypologieCoursAvant8_0_0", 27, {{u"Ident", cdCardinal, 0}, {u"Nom", cdChaineCourteAnsi, 8, 13}}};
// Its owner login (36 bytes, none here) follows.
const TDispositionForme cMatiereServie75{
    u"TypeNetMatiereAvant8_0_0", 217, {{u"Ident", cdCardinal, 0}, {u"Libelle", cdChaineCourteAnsi, 102, 30}}};
const TDispositionForme cCursusServi75{
    u"TypeNetCursusAvant8_0_0", 76, {{u"Ident", cdCardinal, 0}, {u"Libelle", cdChaineCourteAnsi, 4, 50}}};
// A class naming its curriculum.
const TDispositionForme cRessourceServie75{u"TypeNetRessourceAvant8",
                                           678,
                                           {{u"Ident", cdCardinal, 0},
                                            {u"Nom", cdChaineCourteAnsi, 85, 30},
                                            {u"Genre", cdOctet, 207},
                                            {u"IdentCursus", cdCardinal, 600}}};

// The demo's file remade as a base of 7.5: the contribution (C, S, "Aucun", 30), class
// K of C, and one tick left unticked.
QByteArray BaseCursusServie75(const QString& AChemin) {
    const std::vector<std::pair<QString, QByteArray>> sections{
        {u"TYPOLOGIECOURS"_qs,
         test::TableServie75(
             1, {EncoderDisposition(cTypologieServie75, {{u"Ident"_qs, 1}, {u"Nom"_qs, u"Aucun"_qs}})})},
        {u"MATIERE"_qs,
         test::TableServie75(
             1, {EncoderDisposition(cMatiereServie75, {{u"Ident"_qs, 1}, {u"Libelle"_qs, u"S"_qs}}) +
                 QByteArray(36, '\0')})},
        {u"CURSUS"_qs,
         test::TableServie75(
             1, {EncoderDisposition(cCursusServi75, {{u"Ident"_qs, 1}, {u"Libelle"_qs, u"C"_qs}})})},
        {u"RESSOURCE"_qs,
         test::TableServie75(
             1, {EncoderDisposition(cRessourceServie75, {{u"Ident"_qs, 1},
                                                         {u"Nom"_qs, u"K"_qs},
                                                         {u"Genre"_qs, int(TypeGenreRessource::Classe)},
                                                         {u"IdentCursus"_qs, 1}})})},
        // Contribution 1: 30 of subject 1 in curriculum 1 for kind 1; tick 1 of resource 1
        // for it, not ticked.
        {u"APPORTMATIERE"_qs, test::TableServie75(1, {test::TEcrivainFormesAnciennes()
                                                          .Cardinal(1)
                                                          .Entier(30)
                                                          .Cardinal(1)
                                                          .Octet(0)
                                                          .Cardinal(1)
                                                          .Cardinal(1)
                                                          .Octets()})},
        {u"RELATIONAPPORTPERIODE"_qs, test::TableServie75(1, {test::TEcrivainFormesAnciennes()
                                                                  .Cardinal(1)
                                                                  .Cardinal(1)
                                                                  .Cardinal(1)
                                                                  .Cardinal(0)
                                                                  .Cardinal(0)
                                                                  .Booleen(false)
                                                                  .Octets()})},
    };
    return test::BaseServie75(AChemin, sections);
}

// The curricula rows of subject S in the base file at AChemin, one line per row.
QStringList CursusServis(const QString& AChemin) {
    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    TBaseXiOV& b = *lue.Base;
    // Today's base holds no old table.
    EXPECT_EQ(b.Objet<TXiApportMatiere>(), nullptr);
    EXPECT_EQ(b.Objet<TXiRelationApportPeriode>(), nullptr);
    const auto cursus = [&](uint32_t n) {
        return b.ObjetRequis<TXiCursus>()->GetPointeurArticleExistant(n)->Libelle;
    };
    const auto matiereCursus = [&](uint32_t n) {
        const TypeMatiereCursus& m = *b.ObjetRequis<TXiMatiereCursus>()->GetPointeurArticleExistant(n);
        return u"%1/%2"_qs.arg(
            m.GenreApport == TypeGenreApport::ApportCursus ? cursus(m.NumeroElement) : u"module"_qs,
            b.ObjetRequis<TXiMatiere>()->GetPointeurArticleExistant(m.NumeroMatiere)->Libelle);
    };
    const auto apport = [&](uint32_t n) {
        const TypeApportCursus& a = *b.ObjetRequis<TXiApportCursus>()->GetPointeurArticleExistant(n);
        return u"%1 %2 %3"_qs
            .arg(matiereCursus(a.NumeroMatiereCursus),
                 b.ObjetRequis<TXiTypologieCours>()->GetPointeurArticleExistant(a.NumeroType)->Nom)
            .arg(a.QuotiteMatiere);
    };
    QStringList l;
    for (uint32_t n : b.ObjetRequis<TXiMatiereCursus>()->ListeNumeros())
        l << u"matière "_qs + matiereCursus(n);
    for (uint32_t n : b.ObjetRequis<TXiApportCursus>()->ListeNumeros()) l << u"apport "_qs + apport(n);
    for (uint32_t n : b.ObjetRequis<TXiPersonnalisationCursus>()->ListeNumeros()) {
        const TypePersonnalisationCursus& p =
            *b.ObjetRequis<TXiPersonnalisationCursus>()->GetPointeurArticleExistant(n);
        const TypeRessourceCursus& r =
            *b.ObjetRequis<TXiRessourceCursus>()->GetPointeurArticleExistant(p.NoRessourceCursus);
        l << u"personnalisation %1 de %2 : %3"_qs.arg(
            b.ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(r.NumeroRessource)->Nom,
            cursus(r.NumeroCursus), apport(p.NoApportCursus));
    }
    // The demo's own curricula aside: only the rows of the subject S the tests add.
    return l.filter(u"C/S"_qs);
}

}  // namespace

TEST(CursusAnciensServis, TheContributionsOfASevenFiveBaseAreServedAndSavedAsCurricula) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    const QByteArray ancien = BaseCursusServie75(l.Base);
    ASSERT_FALSE(ancien.isEmpty());
    ASSERT_NO_FATAL_FAILURE(l.ServirBase(ancien));
    l.VerifierServieEtEnregistree(CursusServis, QStringList{u"matière C/S"_qs, u"apport C/S Aucun 30"_qs,
                                                            u"personnalisation K de C : C/S Aucun 30"_qs});
}

TEST(CursusAnciensServis, ALaterBaseLosesItsContributionsOfNoQuotaAndTheirTicks) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    // Curriculum C holds subject S for "Aucun" with no quota and for "Cours" with 30; class
    // K follows C and has both ticked.
    QByteArray ancien;
    {
        test::TBaseDemoLue lue = test::LireBaseDemo(l.Base);
        TBaseXiOV& b = *lue.Base;
        const auto ajouter = [](auto* ATable, auto AArticle) { return ATable->AjouterArticle(AArticle); };
        const auto typologie = [&](const QString& ANom) {
            auto* t = b.ObjetRequis<TXiTypologieCours>();
            for (uint32_t n : t->ListeNumeros())
                if (t->GetPointeurArticleExistant(n)->Nom == ANom) return n;
            return 0u;
        };
        uint32_t classe = 0;
        auto* ressources = b.ObjetRequis<TXiRessource>();
        for (uint32_t n : ressources->ListeNumeros()) {
            TypeRessource r = *ressources->GetPointeurArticleExistant(n);
            if (r.Genre != TypeGenreRessource::Classe) continue;
            r.Nom = u"K"_qs;
            ASSERT_TRUE(ressources->ModifierArticleSansControle(n, r));
            classe = n;
            break;
        }
        ASSERT_NE(classe, 0u);
        ASSERT_NE(typologie(u"Cours"_qs), 0u);
        TypeMatiere m;
        b.ObjetRequis<TXiMatiere>()->InitialiserArticle(&m);
        m.Libelle = u"S"_qs;
        TypeCursus c;
        c.Libelle = u"C"_qs;
        TypeMatiereCursus mc;
        b.ObjetRequis<TXiMatiereCursus>()->InitialiserArticle(&mc);
        mc.NumeroMatiere = ajouter(b.ObjetRequis<TXiMatiere>(), m);
        mc.GenreApport = TypeGenreApport::ApportCursus;
        mc.NumeroElement = ajouter(b.ObjetRequis<TXiCursus>(), c);
        const uint32_t ligne = ajouter(b.ObjetRequis<TXiMatiereCursus>(), mc);
        const uint32_t suivie = ajouter(b.ObjetRequis<TXiRessourceCursus>(),
                                        TypeRessourceCursus{0, classe, mc.NumeroElement, 0, 0});
        for (const auto& [nom, quotite] : {std::pair{u"Aucun"_qs, 0}, std::pair{u"Cours"_qs, 30}}) {
            const uint32_t apport = ajouter(b.ObjetRequis<TXiApportCursus>(),
                                            TypeApportCursus{0, ligne, typologie(nom), quotite});
            ajouter(b.ObjetRequis<TXiPersonnalisationCursus>(),
                    TypePersonnalisationCursus{0, suivie, apport});
        }
        ancien = test::ImageBaseLancement(lue);
    }
    ASSERT_NO_FATAL_FAILURE(test::VieillirBaseLancement(ancien));
    ASSERT_NO_FATAL_FAILURE(l.ServirBase(ancien));
    l.VerifierServieEtEnregistree(CursusServis, QStringList{u"matière C/S"_qs, u"apport C/S Cours 30"_qs,
                                                            u"personnalisation K de C : C/S Cours 30"_qs});
}

}  // namespace orv
