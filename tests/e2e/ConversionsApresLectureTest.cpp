// A base file of an earlier version, opened by the server program in service mode: the
// conversions after its read run, the server saves it (its file of that version kept
// aside) and puts it in service; read back, it holds what the conversions did and reads
// with no error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <map>

#include "e2e/BaseServie75.h"
#include "e2e/LancementServeur.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/types/Formatter.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Eleve.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetTablesPersonnes.h"
#include "persistance/NetBase.h"
#include "support/NetTablesEssai.h"

namespace orv {
namespace {

QByteArray OctetsFichierConversion(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

uint32_t DroitsFichierConversion(const QString& AChemin) {
    struct stat st {};
    return ::stat(QFile::encodeName(AChemin).constData(), &st) == 0 ? uint32_t(st.st_mode & 0777) : 07777u;
}

}  // namespace

TEST(ConversionsApresLecture, ABaseOfAnEarlierVersionIsConvertedSavedAndPutInService) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    // The demo writer leaves its files to their owner alone: they hold passwords.
    EXPECT_EQ(DroitsFichierConversion(l.Base), 0600u);
    EXPECT_EQ(DroitsFichierConversion(l.Dossier.filePath(u"Demo.profils"_qs)), 0600u);

    // A course without duration, as older versions could leave one.
    uint32_t identCours = 0;
    QByteArray ancien;
    {
        test::TBaseDemoLue lue = test::LireBaseDemo(l.Base);
        TXiCours& cours = *lue.Base->ObjetRequis<TXiCours>();
        for (uint32_t n : cours.Numeros()) {
            TypeCours c = *cours.GetPointeurArticleExistant(n);
            if (c.Duree == 0 || EtatCoursPlace(c.Etat)) continue;
            c.Duree = 0;
            ASSERT_TRUE(cours.ModifierArticleSansControle(n, c));
            identCours = c.Ident;
            break;
        }
        ASSERT_NE(identCours, 0u);
        ancien = test::ImageBaseLancement(lue);
    }
    ASSERT_NO_FATAL_FAILURE(test::VieillirBaseLancement(ancien));

    // No one is there to save it: the server does, then serves it.
    ASSERT_NO_FATAL_FAILURE(l.ServirBase(ancien));
    EXPECT_EQ(OctetsFichierConversion(l.Dossier.filePath(u"Demo_V_10_0_4.orv"_qs)), ancien)
        << QDir(l.Dossier.path()).entryList().join(u' ').toStdString();
    EXPECT_EQ(DroitsFichierConversion(l.Base), 0600u);
    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();

    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(l.Base, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    EXPECT_EQ(lue.NetBase->GetVersionOrigine().EnChaine(), test::VersionPlanningDemo().EnChaine());
    TXiCours& cours = *lue.Base->ObjetRequis<TXiCours>();
    const uint32_t n = cours.NumeroParIdent(identCours);
    ASSERT_NE(n, 0u);
    const TypeCours& c = *cours.GetPointeurArticleExistant(n);
    EXPECT_EQ(c.Duree, lue.Base->ObjetRequis<TParametresTemps>()->PlacesParHeure());
    EXPECT_EQ(c.Etat, EnEchec);
}

namespace {

// The labels of the subjects of the base file at AChemin, by ident.
std::map<uint32_t, QString> MatieresConverties(const QString& AChemin) {
    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    std::map<uint32_t, QString> m;
    TXiMatiere& matieres = *lue.Base->ObjetRequis<TXiMatiere>();
    for (uint32_t n : matieres.ListeNumeros()) {
        const TypeMatiere& a = *matieres.GetPointeurArticleExistant(n);
        m[a.Ident] = a.Libelle;
    }
    return m;
}

}  // namespace

TEST(ConversionsApresLecture, ABaseOfNineFiveLosesItsSubjectsWithoutLabel) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    // The demo's subjects and one without label, as a base of 9.5 holding only them (the
    // subjects' form has not changed since).
    std::map<uint32_t, QString> attendues;
    uint32_t sansLibelle = 0;
    QByteArray ancien;
    {
        test::TBaseDemoLue lue = test::LireBaseDemo(l.Base);
        TXiMatiere& matieres = *lue.Base->ObjetRequis<TXiMatiere>();
        TypeMatiere m;
        matieres.InitialiserArticle(&m);
        m.Libelle = u"Sans libellé"_qs;
        const uint32_t n = matieres.AjouterArticle(m);
        ASSERT_NE(n, 0u);
        m = *matieres.GetPointeurArticleExistant(n);
        m.Libelle.clear();
        ASSERT_TRUE(matieres.ModifierArticleSansControle(n, m));
        sansLibelle = m.Ident;
        for (uint32_t k : matieres.ListeNumeros()) {
            const TypeMatiere& a = *matieres.GetPointeurArticleExistant(k);
            if (a.Ident != sansLibelle) attendues[a.Ident] = a.Libelle;
        }
        const QByteArray section = test::SectionBaseServie(test::ImageBaseLancement(lue), u"MATIERE"_qs);
        ASSERT_FALSE(section.isEmpty());
        ancien = test::BaseServieAncienne(l.Base, TypeVersion{9, 5, 0, 0}, {{u"MATIERE"_qs, section}});
    }
    ASSERT_GT(attendues.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(l.ServirBase(ancien));
    l.VerifierServieEtEnregistree(MatieresConverties, attendues);
    EXPECT_EQ(OctetsFichierConversion(l.Dossier.filePath(u"Demo_V_9_5_0.orv"_qs)), ancien);
}

namespace {

// The labels of the establishment kinds of ABase, and for each establishment, by its
// national number, the label of its kind ("-" for none), sorted.
QStringList GenresEtablissement(TBaseXiOV& ABase) {
    QStringList l;
    TXiGenreEtablissement& genres = *ABase.ObjetRequis<TXiGenreEtablissement>();
    for (uint32_t n : genres.ListeNumeros()) l << genres.GetPointeurArticleExistant(n)->Libelle.VersChaine();
    TXiEtablissement& etablissements = *ABase.ObjetRequis<TXiEtablissement>();
    for (uint32_t n : etablissements.ListeNumeros()) {
        const TypeEtablissement& e = *etablissements.GetPointeurArticleExistant(n);
        l << e.NumeroRNE + u": "_qs +
                 (e.NumeroGenreEtablissement
                      ? genres.GetPointeurArticleExistant(e.NumeroGenreEtablissement)->Libelle.VersChaine()
                      : u"-"_qs);
    }
    l.sort();
    return l;
}

// The same of the base file at AChemin, which must read without error.
QStringList GenresEtablissementConvertis(const QString& AChemin) {
    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    return GenresEtablissement(*lue.Base);
}

}  // namespace

TEST(ConversionsApresLecture, ABaseOfNineFiveLosesItsEstablishmentKindsWithoutLabel) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    // The demo's kinds and one without label that an establishment has, beside one of a
    // labelled kind, as a base of 9.5 holding only them.
    QStringList attendus;
    QByteArray ancien;
    {
        test::TBaseDemoLue lue = test::LireBaseDemo(l.Base);
        attendus = GenresEtablissement(*lue.Base);
        TXiGenreEtablissement& genres = *lue.Base->ObjetRequis<TXiGenreEtablissement>();
        ASSERT_FALSE(genres.ListeNumeros().empty());
        const uint32_t nomme = genres.ListeNumeros().front();
        TypeGenreEtablissement g;
        genres.InitialiserArticle(&g);
        g.Libelle = TypeChaineCourte25(u"Sans libellé"_qs);
        const uint32_t vide = genres.AjouterArticle(g);
        ASSERT_NE(vide, 0u);
        g = *genres.GetPointeurArticleExistant(vide);
        g.Libelle = TypeChaineCourte25(QString());
        ASSERT_TRUE(genres.ModifierArticleSansControle(vide, g));
        TXiEtablissement& etablissements = *lue.Base->ObjetRequis<TXiEtablissement>();
        for (const auto& [rne, genre] : {std::pair{u"0759901A"_qs, vide}, std::pair{u"0759902B"_qs, nomme}}) {
            TypeEtablissement e;
            etablissements.InitialiserArticle(&e);
            e.NumeroRNE = rne;
            e.NumeroGenreEtablissement = genre;
            ASSERT_NE(etablissements.AjouterArticle(e), 0u);
        }
        attendus << u"0759901A: -"_qs
                 << u"0759902B: "_qs + genres.GetPointeurArticleExistant(nomme)->Libelle.VersChaine();
        // A booking history beyond the grid, which the verification after reading mends.
        auto& historiques = *lue.Base->ObjetRequis<TXiDemandeReservationHistoriqueCours>();
        TypeDemandeReservationHistoriqueCours h;
        historiques.InitialiserArticle(&h);
        h.Place = 100000;
        ASSERT_NE(historiques.AjouterArticle(h), 0u);
        const QByteArray image = test::ImageBaseLancement(lue);
        const QByteArray sectionGenres = test::SectionBaseServie(image, u"GENREETABLISSEMENT"_qs);
        const QByteArray sectionEtablissements = test::SectionBaseServie(image, u"ETABLISSEMENT"_qs);
        const QByteArray sectionHistoriques = test::SectionBaseServie(image, u"DEMRESHISTORIQUECOURS"_qs);
        ASSERT_FALSE(sectionGenres.isEmpty());
        ASSERT_FALSE(sectionEtablissements.isEmpty());
        ASSERT_FALSE(sectionHistoriques.isEmpty());
        ancien = test::BaseServieAncienne(l.Base, TypeVersion{9, 5, 0, 0},
                                          {{u"GENREETABLISSEMENT"_qs, sectionGenres},
                                           {u"ETABLISSEMENT"_qs, sectionEtablissements},
                                           {u"DEMRESHISTORIQUECOURS"_qs, sectionHistoriques}});
    }
    attendus.sort();
    ASSERT_NO_FATAL_FAILURE(l.ServirBase(ancien));
    l.VerifierServieEtEnregistree(GenresEtablissementConvertis, attendus);
    // Verified and repaired after reading: the report is the log file's one record.
    const QByteArray journal = OctetsFichierConversion(CheminSansExtension(l.Base) + u".LOG"_qs);
    ASSERT_GE(journal.size(), 4);
    EXPECT_EQ(qsizetype(qFromLittleEndian<uint32_t>(journal.constData())) + 4, journal.size());
    EXPECT_TRUE(QString::fromUtf8(journal.mid(4))
                    .startsWith(u"Réparation de la base \""_qs + NomSansExtension(l.Base) + u"\" (v."_qs))
        << journal.toStdString();
    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(l.Base, erreurs);
    auto& historiques = *lue.Base->ObjetRequis<TXiDemandeReservationHistoriqueCours>();
    for (const uint32_t n : historiques.ListeNumeros())
        EXPECT_LT(historiques.GetPointeurArticleExistant(n)->Place, 100000);
}

}  // namespace orv

namespace orv {
namespace {

// One student of 8.0.5 to 8.x, field by field as that form holds it (its password field
// an old image the read leaves aside).
QByteArray EleveHuitCinq(uint32_t AIdent, const QString& ANom, uint32_t AIdentCivilite) {
    test::TEcrivainFormesAnciennes e;
    e.Cardinal(AIdent).Chaine(u"ID"_qs + QString::number(AIdent)).Chaine({}).Cardinal(AIdentCivilite);
    e.Chaine(ANom).Chaine({}).Chaine(u"Camille"_qs);
    for (int i = 0; i < 5; ++i) e.Chaine({});  // address lines and postcode
    e.Cardinal(0).Cardinal(0).Cardinal(0);     // town, country, province
    e.Chaine({}).Chaine({}).Chaine({});        // landline, mobile prefix and number
    e.Chaine({});                              // national number
    e.Double(0).Cardinal(0).Cardinal(0).Booleen(false);
    e.Booleen(false).Chaine({}).Cardinal(0);
    e.Chaine({}).Booleen(false);
    for (int i = 0; i < 28; ++i) e.Octet(0x5A);
    e.Cardinal(0).Booleen(false).Booleen(false);
    return e.Octets();
}

struct TElevesConvertis {
    std::map<QString, QString> Civilites;  // student's name -> civility's name ("" for none)
    std::map<QString, QString> MotsDePasse;
    QStringList NomsCivilites;
    bool operator==(const TElevesConvertis&) const = default;
};

TElevesConvertis ElevesConvertis(const QString& AChemin) {
    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    TElevesConvertis r;
    TXiCivilite& civilites = *lue.Base->ObjetRequis<TXiCivilite>();
    for (uint32_t n : civilites.ListeNumeros())
        r.NomsCivilites << civilites.GetPointeurArticleExistant(n)->Nom;
    TXiEleve& eleves = *lue.Base->ObjetRequis<TXiEleve>();
    for (uint32_t n : eleves.ListeNumeros()) {
        const TypeEleve& e = *eleves.GetPointeurArticleExistant(n);
        r.Civilites[e.Nom] =
            e.NumeroCivilite ? civilites.GetPointeurArticleExistant(e.NumeroCivilite)->Nom : QString();
        r.MotsDePasse[e.Nom] = e.MotDePasse;
    }
    return r;
}

}  // namespace

TEST(ConversionsApresLecture, ABaseOfEightFiveGivesItsStudentsPasswordsAndLosesCivilitiesWithoutName) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    // Three civilities, one without name, and three students, one of them holding it, as a
    // base of 8.5 holding only them.
    const auto civilite = [](uint32_t AIdent, const QString& ANom) {
        return EncoderDisposition(DispositionCiviliteAvant10_0_2(),
                                  {{u"Ident"_qs, AIdent}, {u"Nom"_qs, ANom}});
    };
    const QByteArray ancien = test::BaseServieAncienne(
        l.Base, TypeVersion{8, 5, 0, 0},
        {{u"CIVILITE"_qs, test::TableAncienneEssai(
                              3, {civilite(1, u"M."_qs), civilite(2, u""_qs), civilite(3, u"Mme"_qs)}, true)},
         {u"ELEVE"_qs,
          test::TableAncienneEssai(3,
                                   {EleveHuitCinq(1, u"Arnaud"_qs, 1), EleveHuitCinq(2, u"Brun"_qs, 2),
                                    EleveHuitCinq(3, u"Colin"_qs, 0)},
                                   true)}});
    ASSERT_NO_FATAL_FAILURE(l.ServirBase(ancien));

    const QString copie = l.Dossier.filePath(u"Flux.orv"_qs);
    ASSERT_NO_FATAL_FAILURE(l.CopierFluxBase(copie));
    const TElevesConvertis servis = ElevesConvertis(copie);
    EXPECT_EQ(servis.NomsCivilites, (QStringList{u"M."_qs, u"Mme"_qs}));
    EXPECT_EQ(servis.Civilites,
              (std::map<QString, QString>{
                  {u"Arnaud"_qs, u"M."_qs}, {u"Brun"_qs, QString()}, {u"Colin"_qs, QString()}}));
    // Each student has a new web password: eight characters of the unambiguous alphabet,
    // none twice.
    ASSERT_EQ(servis.MotsDePasse.size(), 3u);
    for (const auto& [nom, motDePasse] : servis.MotsDePasse) {
        EXPECT_EQ(motDePasse.size(), 8) << nom.toStdString();
        for (const QChar c : motDePasse) {
            EXPECT_FALSE(QStringView(u"GILO016gilo").contains(c)) << nom.toStdString();
            EXPECT_EQ(motDePasse.count(c), 1) << nom.toStdString();
        }
    }
    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
    EXPECT_EQ(ElevesConvertis(l.Base), servis);
    EXPECT_EQ(OctetsFichierConversion(l.Dossier.filePath(u"Demo_V_8_5_0.orv"_qs)), ancien);
}

}  // namespace orv

namespace orv {

// A base in apprenticeship mode whose teachers' parts no longer meet their service: served,
// one teacher's service has grown to the sum of his parts and his statute's flat T2, the
// other's T3 has taken what the parts left short.
TEST(ConversionsApresLecture, ABaseInApprenticeshipModeHasItsTeachersQuotasReconciled) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    uint32_t identHaut = 0, identBas = 0;
    int32_t forfaitHaut = 0, forfaitBas = 0;
    QByteArray ancien;
    {
        test::TBaseDemoLue lue = test::LireBaseDemo(l.Base);
        lue.Base->ObjetRequis<TParametresConfiguration>()->SetActivationCFA(true);
        // Yearly services: the older bases' weekly ones are not this case.
        lue.Base->ObjetRequis<TParametresStatutProfesseur>()->SetMontantsAnnuels(true);
        TXiRessource& ressources = *lue.Base->ObjetRequis<TXiRessource>();
        TXiStatutProfesseur& statuts = *lue.Base->ObjetRequis<TXiStatutProfesseur>();
        std::vector<uint32_t> professeurs;
        ressources.ListerRessourcesDeGenre(TypeGenreRessource::Professeur, professeurs);
        ASSERT_GE(professeurs.size(), 2u);
        const auto desequilibrer = [&](uint32_t n, int32_t AService, uint32_t& AIdent, int32_t& AForfait) {
            TypeRessource r = *ressources.GetPointeurArticleExistant(n);
            const TypeStatutProfesseur* s =
                statuts.GetPointeurArticle(r.NumeroStatut, TModeArticleAbsent::Nul);
            AForfait = s ? s->T2Forfait : 0;
            r.QuotiteService = AService;
            r.QuotiteT1 = 600;
            r.QuotiteT2 = 300;
            r.QuotiteT3 = 200;
            ASSERT_TRUE(ressources.ModifierArticleSansControle(n, r));
            AIdent = r.Ident;
        };
        desequilibrer(professeurs[0], 100, identHaut, forfaitHaut);
        desequilibrer(professeurs[1], 5000000, identBas, forfaitBas);
        ancien = test::ImageBaseLancement(lue);
    }
    ASSERT_NO_FATAL_FAILURE(test::VieillirBaseLancement(ancien));
    ASSERT_NO_FATAL_FAILURE(l.ServirBase(ancien));
    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();

    test::TBaseDemoLue lue = test::LireBaseDemo(l.Base);
    TXiRessource& ressources = *lue.Base->ObjetRequis<TXiRessource>();
    const TypeRessource& haut = *ressources.GetPointeurArticleExistant(ressources.NumeroParIdent(identHaut));
    EXPECT_EQ(haut.QuotiteService, 600 + 300 + 200 + forfaitHaut);
    EXPECT_EQ(haut.QuotiteT3, 200);
    const TypeRessource& bas = *ressources.GetPointeurArticleExistant(ressources.NumeroParIdent(identBas));
    EXPECT_EQ(bas.QuotiteService, 5000000);
    EXPECT_EQ(bas.QuotiteT3, 5000000 - 600 - 300 - forfaitBas);
}

}  // namespace orv
