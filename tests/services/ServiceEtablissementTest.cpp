// The establishment, print-format and mail-template services on a served base made empty
// in a temporary folder: the kinds a new base is given through them, the files of the
// formats, and the templates of other products.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Messages.h"
#include "services/documents/ServiceFormatImpression.h"
#include "support/BaseServieVide.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ContexteCourriers.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;
using GFI = TypeGenreFormatImpression;

// Checks the stored rows and the files on disk after calls to the services. Each test gets its own
// base, so names, numbers and files never meet between tests.
class ServiceEtablissementTest : public testing::Test {
protected:
    void SetUp() override {
        Courriers.CreerCourriers();
        // A fatal assertion only leaves the function it stands in. This wrapper makes SetUp fail
        // too, and the test body is then not run on a half-made base.
        ASSERT_NO_FATAL_FAILURE(B.Creer());
    }
    // The caller owns the stream. The tests pass get() of the temporary, which dies at the end of
    // the statement, so the stream lasts only for the service call.
    static Possede<TFluxSerialisable> Flux(const QByteArray& AOctets) {
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(AOctets);
        return flux;
    }
    // Finds the row by kind and exact name. A fatal assertion needs a function returning void, so
    // a number 0 is only recorded here, with the name that was looked for.
    const TypeFormatImpression& Format(const QString& ANom, GFI AGenre) {
        const uint32_t n = B.Table<TXiFormatImpression>().ChercherFormat(AGenre, ANom);
        EXPECT_NE(n, 0u) << ANom.toStdString();
        return *B.Table<TXiFormatImpression>().GetPointeurArticleExistant(n);
    }
    // The format row holds only the number of an external-file row; the path is read from that
    // second row.
    QString CheminRelatif(const TypeFormatImpression& AFormat) {
        return B.Table<TXiFichierExterne>()
            .GetPointeurArticleExistant(AFormat.NumeroFichierExterne)
            ->CheminRelatif;
    }

    // Declared before the base and so destroyed after it, in step with SetUp, which prepares the
    // mail context first.
    test::TContexteCourriers Courriers;
    test::TBaseServieVide B;
};

TEST_F(ServiceEtablissementTest, ANewBaseGetsItsKindsAndKindZeroClearsAnEstablishmentsKind) {
    auto& genres = B.Table<TXiGenreEtablissement>();
    EXPECT_EQ(genres.NombreArticles(), 3);
    const Ref<IServiceEtablissement> etablissements = B.Service<IServiceEtablissement>();
    const Ref<IServiceGenreEtablissement> service = B.Service<IServiceGenreEtablissement>();
    TNumero<TXiGenreEtablissement> genre;
    TNumero<TXiEtablissement> etablissement;
    service->Creer(u"Établissement régional d'enseignement"_qs, genre);
    // The label is cut at 25 characters without an error: the apostrophe is the 25th, and
    // "enseignement" is lost.
    EXPECT_EQ(genres.GetPointeurArticleExistant(genre)->Libelle.VersChaine(),
              u"Établissement régional d'"_qs);
    etablissements->Creer(1, u"0750001A"_qs, etablissement);
    etablissements->ModifierGenreEtablissement(etablissement, genre);
    // A kind an establishment has stays; a kind that is no row is refused before anything.
    EXPECT_EQ(MessageRefus([&] { service->Supprimer(genre); }),
              u"Le traitement n'est pas autorisé sur un article par défaut"_qs);
    EXPECT_THROW(etablissements->ModifierGenreEtablissement(etablissement, 987654),
                 EExceptionArticleInexistant);
    auto& table = B.Table<TXiEtablissement>();
    // The refused change left the former kind in place.
    EXPECT_EQ(table.GetPointeurArticleExistant(etablissement)->NumeroGenreEtablissement, genre);
    // Zero is accepted as "no kind", unlike 987654 above. Once the link is gone, the same deletion
    // that was refused succeeds.
    etablissements->ModifierGenreEtablissement(etablissement, 0);
    EXPECT_EQ(table.GetPointeurArticleExistant(etablissement)->NumeroGenreEtablissement, 0u);
    service->Supprimer(genre);
    EXPECT_FALSE(genres.ArticleExiste(genre));
}

TEST_F(ServiceEtablissementTest, TheExportFolderIsStoredOnlyInsideTheBaseFolderAndAConsultantChangesNothing) {
    const Ref<IServiceEtablissement> service = B.Service<IServiceEtablissement>();
    auto& table = B.Table<TXiEtablissement>();
    const uint32_t principal = table.InitialiserEtablissementPrincipal();
    const QString dedans = B.Dossier.filePath(u"Exports"_qs);
    service->ModifierCheminExportSemravel(principal, dedans);
    EXPECT_EQ(table.GetPointeurArticleExistant(principal)->CheminExportationSemravel, dedans);
    // Refused with the place, and the folders it may be in.
    const QString refus =
        MessageRefus([&] { service->ModifierCheminExportSemravel(principal, QDir::rootPath()); });
    EXPECT_TRUE(refus.startsWith(u"Emplacement non autorisé : /. "_qs)) << refus.toStdString();
    EXPECT_TRUE(refus.contains(B.Dossier.path())) << refus.toStdString();
    EXPECT_EQ(table.GetPointeurArticleExistant(principal)->CheminExportationSemravel, dedans);

    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&B.Base());
    EXPECT_EQ(MessageRefus([&] { service->ModifierNom(principal, u"Lecteur"_qs); }),
              u"Droits insuffisants"_qs);
    // The same path was accepted above, so only the missing rights can explain this refusal.
    EXPECT_EQ(MessageRefus([&] { service->ModifierCheminExportSemravel(principal, dedans); }),
              u"Droits insuffisants"_qs);
}

TEST_F(ServiceEtablissementTest, AModelsFileFollowsItsNameAndOnlyAModelsNewContentDatesIt) {
    const Ref<IServiceFormatImpression> service = B.Service<IServiceFormatImpression>();
    // The kind decides the file name: a model gets the ".mimp" ending, which the checks below
    // follow through a rename.
    service->Creer(u"Bulletin"_qs, GFI::GFI_Modele, Flux("modele").get());
    service->Creer(u"Perso"_qs, GFI::GFI_FormatPerso, Flux("perso").get());
    uint32_t modele = B.Table<TXiFormatImpression>().ChercherFormat(GFI::GFI_Modele, u"Bulletin"_qs);
    EXPECT_EQ(CheminRelatif(Format(u"Bulletin"_qs, GFI::GFI_Modele)), u"Bulletin.mimp"_qs);
    // The number stays the same through the rename, so modele remains usable; the content is read
    // back afterwards to show that it followed the file.
    service->ModifierNom(modele, u"Releve"_qs);
    EXPECT_EQ(CheminRelatif(Format(u"Releve"_qs, GFI::GFI_Modele)), u"Releve.mimp"_qs);
    TFluxSerialisable* lu = nullptr;
    service->RecupererStreamFichier(modele, lu);
    // The call hands over a raw pointer that the caller must free. It is taken into ownership
    // before the ASSERT, which could otherwise leave the function and leak it.
    const Possede<TFluxSerialisable> garde(lu);
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->Flux().Donnees(), QByteArray("modele"));

    // Dates set in the past, so that a new one shows.
    auto& table = B.Table<TXiFormatImpression>();
    const uint32_t perso = table.ChercherFormat(GFI::GFI_FormatPerso, u"Perso"_qs);
    for (const uint32_t n : {modele, perso}) {
        // The row is copied, changed and written back through the table, not altered in place.
        TypeFormatImpression f = *table.GetPointeurArticleExistant(n);
        f.DateModification = 40000;
        table.ModifierArticle(n, f);
    }
    service->ModifierStreamFichier(perso, Flux("perso 2").get());
    service->ModifierStreamFichier(modele, Flux("modele 2").get());
    EXPECT_EQ(table.GetPointeurArticleExistant(perso)->DateModification, 40000);
    EXPECT_GT(table.GetPointeurArticleExistant(modele)->DateModification, 40000);

    // Starts false so that the first true must come from the call. It is still true after the
    // deletion, so the second call has to set it back to false. A missing format is thus answered
    // with false here, whereas ModifierNom throws for it.
    bool synchrone = false;
    service->VerifierStreamFichier(perso, synchrone);
    EXPECT_TRUE(synchrone);
    // Read before the deletion, because the format row that holds this number goes with it.
    const uint32_t fichier = table.GetPointeurArticleExistant(perso)->NumeroFichierExterne;
    service->Supprimer(perso);
    EXPECT_FALSE(B.Table<TXiFichierExterne>().ArticleExiste(fichier));
    service->VerifierStreamFichier(perso, synchrone);
    EXPECT_FALSE(synchrone);
    EXPECT_THROW(service->ModifierNom(perso, u"x"_qs), EExceptionArticleInexistant);

    // Deleting only the row leaves the model's file on disk.
    const uint32_t fichierModele = table.GetPointeurArticleExistant(modele)->NumeroFichierExterne;
    // Worked out while the file's row still exists, since the deletion below removes that row too.
    // The ASSERT on the next line gives the last check its meaning: the file was there beforehand.
    const QString chemin = B.Table<TXiFichierExterne>().CheminComplet(fichierModele);
    ASSERT_TRUE(QFile::exists(chemin));
    service->SupprimerArticle(modele);
    EXPECT_FALSE(table.ArticleExiste(modele));
    EXPECT_FALSE(B.Table<TXiFichierExterne>().ArticleExiste(fichierModele));
    EXPECT_TRUE(QFile::exists(chemin));
}

TEST_F(ServiceEtablissementTest, AFormatsNameIsStoredAsTypedAndItsFileStaysInItsFolder) {
    const Ref<IServiceFormatImpression> service = B.Service<IServiceFormatImpression>();
    struct Cas {
        QString Nom;
        GFI Genre;
        QString Fichier;
    };
    // A leading dot and each separator become an underscore. In "../../evade" the first dot turns
    // into "_", the second stays, both slashes turn into "_" and the inner ".." stays, giving
    // "_._.._evade". The backslash, colon and tab of the third name are replaced in the same way.
    for (const Cas& c : {Cas{u"../../evade"_qs, GFI::GFI_FormatPerso, u"_._.._evade"_qs},
                         Cas{u".cache"_qs, GFI::GFI_Modele, u"_cache.mimp"_qs},
                         Cas{u"a\\b:c\td"_qs, GFI::GFI_FormatPerso, u"a_b_c_d"_qs}}) {
        SCOPED_TRACE(c.Nom.toStdString());
        service->Creer(c.Nom, c.Genre, Flux("x").get());
        // Looked up under the name as typed: only the file name is altered, not the name in the
        // row.
        const TypeFormatImpression& f = Format(c.Nom, c.Genre);
        EXPECT_EQ(CheminRelatif(f), c.Fichier);
        const QString chemin = B.Table<TXiFichierExterne>().CheminComplet(f.NumeroFichierExterne);
        EXPECT_TRUE(QFile::exists(chemin));
        EXPECT_TRUE(chemin.startsWith(B.Dossier.path()));
    }
    EXPECT_EQ(NomFichierFormatSur(u"Bulletin"_qs, GFI::GFI_Modele), u"Bulletin.mimp"_qs);
    // An empty name is refused with an exception; no default name takes its place.
    EXPECT_EQ(MessageRefus([&] { service->Creer(QString(), GFI::GFI_FormatPerso, Flux("x").get()); }),
              u"Contexte d'appel incorrect"_qs);
}

TEST_F(ServiceEtablissementTest, AMailTemplateRewrittenBelongsToThisProductAlone) {
    const Ref<IServiceMailType> service = B.Service<IServiceMailType>();
    auto& table = B.Table<TXiMailType>();
    TNumero<TXiMailType> n;
    service->Creer(TypeOrigineCreationMailType::OCMT_Utilisateur, TypeCategorieModeleMail::CMM_Divers,
                   u"Rappel"_qs, u"Objet"_qs, u"Texte"_qs, {}, n);
    // Written by another product of the maker, for both.
    TypeMailTypeCP m = *table.GetPointeurArticleExistant(n);
    // Emptied first, so that the set holds exactly the two products included below, whatever the
    // creation put in it.
    m.ProduitsUtilisateurs = TypeProduitsMessage{};
    m.ProduitsUtilisateurs.Inclure(int64_t(TypeProduitMessage::PKX_PENDRIX));
    m.ProduitsUtilisateurs.Inclure(int64_t(TypeProduitMessage::PKX_OV));
    table.ModifierArticle(n, m);
    // The full rewrite replaces the product set: of the two above, only PKX_OV remains.
    service->Modifier(n, TypeOrigineCreationMailType::OCMT_Utilisateur,
                      TypeCategorieModeleMail::CMM_Annulation, u"Rappel"_qs, u"Nouvel objet"_qs,
                      u"Nouveau texte"_qs, {});
    const TypeMailTypeCP& lu = *table.GetPointeurArticleExistant(n);
    TypeProduitsMessage attendu;
    attendu.Inclure(int64_t(TypeProduitMessage::PKX_OV));
    EXPECT_EQ(lu.ProduitsUtilisateurs, attendu);
    // The row keeps the category as a plain number; CMM_Annulation is stored as 3.
    EXPECT_EQ(lu._Categorie, 3);
    EXPECT_EQ(lu.Objet, u"Nouvel objet"_qs);
    service->ModifierTexte(n, u"Autre"_qs);
    EXPECT_EQ(table.GetPointeurArticleExistant(n)->Texte, u"Autre"_qs);
    EXPECT_THROW(service->Supprimer(987654), EExceptionArticleInexistant);
    // An origin of 3 is refused with a range error before a template is made. The call also
    // receives n, and the deletion below depends on n still holding the first template's number.
    EXPECT_THROW(service->Creer(TypeOrigineCreationMailType(3), TypeCategorieModeleMail::CMM_Divers, u"X"_qs,
                                {}, {}, {}, n),
                 ERangeError);
    service->Supprimer(n);
    EXPECT_FALSE(table.ArticleExiste(n));
}

}  // namespace
}  // namespace orv
