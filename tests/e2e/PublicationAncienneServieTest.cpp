// A base of 7.5 opened by the server program: versions before 8 could leave a web
// publication tab unpublished while one of its sub-tabs stayed published. The server
// checks the tabs once after reading such a base, journals what it found, and serves the
// tab and its sub-tabs agreeing.
#include <gtest/gtest.h>

#include "e2e/BaseServie75.h"
#include "e2e/LancementServeur.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/schema/BaseXiOV.h"

namespace orv {
namespace {

using enum TypeChampDisposition;

// A node of the tree as 7.5 wrote it: 560 bytes, the two alignment bytes left at zero.
const TDispositionForme cNoeudPublicationServi75{u"TypeNetPublicationSurInternetAvant8_0_0",
                                                 560,
                                                 {{u"Ident", cdCardinal, 0},
                                                  {u"IdentPere", cdCardinal, 4},
                                                  {u"Nom", cdChaineCourteAnsi, 8, 30},
                                                  {u"Indice", cdCardinal, 40},
                                                  {u"TypeVariable", cdOctet, 556},
                                                  {u"Publie", cdBooleen, 557},
                                                  {u"Modifie", cdBooleen, 558}}};

QByteArray NoeudPublicationServi75(uint32_t AIdent, uint32_t AIdentPere, const QString& ANom,
                                   uint32_t AIndice, bool APublie, bool AModifie) {
    return EncoderDisposition(cNoeudPublicationServi75,
                              {{u"Ident"_qs, AIdent},
                               {u"IdentPere"_qs, AIdentPere},
                               {u"Nom"_qs, ANom},
                               {u"Indice"_qs, AIndice},
                               {u"TypeVariable"_qs, int(TypeHttpVariable::TypeHttpCategorie)},
                               {u"Publie"_qs, APublie},
                               {u"Modifie"_qs, AModifie}});
}

// The teachers' space, its rooms tab unpublished by its user, and that tab's timetable
// sub-tab still published.
constexpr uint32_t cOngletSallesServi75 = 5;
constexpr uint32_t cSousOngletSallesServi75 = 5;

// Whether the rooms tab, then each of its sub-tabs by index, is published in the base file
// at AChemin ("-" for a node the base lacks).
QString PublicationSallesServie(const QString& AChemin) {
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin);
    TXiPublicationSurInternet& t = *lue.Base->ObjetRequis<TXiPublicationSurInternet>();
    const uint32_t espace = t.ChercherCategorie(0, u"Espace"_qs, 0);
    const uint32_t onglet = espace ? t.ChercherCategorie(espace, u"Onglet"_qs, cOngletSallesServi75) : 0;
    if (!onglet) return u"-"_qs;
    const auto publie = [&](uint32_t n) { return t.GetPointeurArticleExistant(n)->Publie ? u'1' : u'0'; };
    QString texte(publie(t.NumeroParIdent(onglet)));
    for (const uint32_t indice : {5u, 12u}) {
        const uint32_t n = t.ChercherVariable(onglet, u"Onglet"_qs, indice);
        texte += n ? publie(n) : u'-';
    }
    return texte;
}

}  // namespace

TEST(PublicationAncienneServie, ATabUnpublishedWithAPublishedSubTabIsMendedWhenServed) {
    // On the desktop (offscreen), whose events journal is in the run's folder.
    test::TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    const QByteArray ancien = test::BaseServie75(
        l.Base,
        {{u"PUBLICATIONSURINTERNET"_qs,
          test::TableServie75(
              3, {NoeudPublicationServi75(1, 0, u"Espace"_qs, 0, true, false),
                  NoeudPublicationServi75(2, 1, u"Onglet"_qs, cOngletSallesServi75, false, true),
                  NoeudPublicationServi75(3, 2, u"Onglet"_qs, cSousOngletSallesServi75, true, false)})}});
    ASSERT_FALSE(ancien.isEmpty());
    ASSERT_NO_FATAL_FAILURE(l.ServirBase(ancien));
    // The tab stays as its user left it; its sub-tabs follow it.
    l.VerifierServieEtEnregistree(PublicationSallesServie, u"000"_qs);
    const QString journal = l.JournauxEvenements();
    EXPECT_TRUE(journal.contains(u"Onglets depublié avec sous-onglets publiés"_qs)) << journal.toStdString();
}

}  // namespace orv
