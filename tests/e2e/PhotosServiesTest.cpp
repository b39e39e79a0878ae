// Students' photos as clients reach them: over loopback, through the registry the served
// base hands out, on a generated planning whose photos go to the bench's temporary folder.
#include <gtest/gtest.h>

#include <QFile>
#include <optional>

#include "e2e/PlanningMinusculeServi.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Eleve.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Photo.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/ContexteAppelEssai.h"
#include "support/FabriqueRessources.h"
#include "support/GenerateurPlanning.h"
#include "support/ImagesEssai.h"

namespace orv {
namespace {

// Checks student photos from both ends: uploads and class bundles go through the client's services
// over loopback, while the expected rows, idents and file paths are read straight from the served
// base's tables. A test first creates students and a class on the server side, then sends photos,
// then reads the class bundle back.
class PhotosServiesTest : public test::TPlanningMinusculeServiTest {
protected:
    template <class T>
    T* Table() const {
        return Banc.BaseServie()->ObjetRequis<T>();
    }
    // A new class whose members are new students, in order.
    uint32_t Classe(const QString& ANom, std::initializer_list<uint32_t> AEleves) {
        // The rows below are written under the server's own caller, for as long as this object
        // lives.
        const test::TAppelEssai serveur(Banc.BaseServie(), AppelantServeur());  // the setup
        const uint32_t classe =
            test::AjouterRessource(Table<TXiRessource>(), TypeGenreRessource::Classe, ANom);
        for (const uint32_t e : AEleves) {
            TypeRelationRessourceEleve r;
            // Initialise first, then set the three fields, so that the defaults cannot overwrite
            // them.
            Table<TXiRelationRessourceEleve>()->InitialiserArticle(&r);
            r.GenreRessource = TypeGenreRessource::Classe;
            r.NumeroRessource = classe;
            r.NumeroEleve = e;
            Table<TXiRelationRessourceEleve>()->AjouterArticle(r);
        }
        return classe;
    }
    // Gives the number the service writes into its last argument. It starts at 0, so a refused
    // upload fails the expectation here and also shows as 0 to the caller's ASSERT_NE.
    uint32_t Envoyer(uint32_t AEleve, const QString& ANom, const QByteArray& AOctets) {
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(AOctets);
        uint32_t n = 0;
        EXPECT_EQ(Client->MessageRefus<IServicePhoto>([&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServicePhoto::Creer>(s, AEleve, ANom, flux.get(), n);
        }),
                  QString());
        return n;
    }
    // A missing service and a null stream each give a text of their own, so neither can pass for
    // the four zero bytes of a bundle without photos.
    QByteArray Lot(uint32_t AClasse) {
        TProxyServiceInvocable* proxy = Client->Proxy<IServicePhotoServeur>();
        if (!proxy) return "<pas de service>";
        TFluxSerialisable* flux = nullptr;
        AppelerDistant<&IServicePhotoServeur::LireToutesPhotosEleveDeClasse>(*proxy, AClasse, flux);
        // The call hands back a raw pointer; this guard owns it, and the bytes are taken before it
        // goes out of scope.
        const Possede<TFluxSerialisable> garde(flux);
        return flux ? flux->Flux().Donnees() : QByteArray("<nil>");
    }
};

TEST_F(PhotosServiesTest, APhotoSentComesBackByteForByteInItsClassBundle) {
    // Held in an optional so that the setup's call can end before Classe opens its own and the
    // client starts calling.
    std::optional<test::TAppelEssai> serveur(std::in_place, Banc.BaseServie(),
                                             AppelantServeur());  // the setup
    auto* eleves = Table<TXiEleve>();
    const uint32_t dupont = test::AjouterEleve(eleves, u"Dupont"_qs);
    const uint32_t sans = test::AjouterEleve(eleves, u"Sans photo"_qs);
    const uint32_t martin = test::AjouterEleve(eleves, u"Martin"_qs);
    serveur.reset();
    const uint32_t classe = Classe(u"Photos 1"_qs, {dupont, sans, martin});
    EXPECT_EQ(Lot(classe), QByteArray(4, '\0'));

    const QByteArray photo = platform::EncoderJpeg(test::ImageBruit(60, 80), 80);
    ASSERT_NE(Envoyer(dupont, u"C:\\Photos\\photo.jpg"_qs, photo), 0u);
    // Another student's file of the same name is another file.
    ASSERT_NE(Envoyer(martin, u"photo.jpg"_qs, "martin"), 0u);
    using Photos = std::vector<std::pair<uint32_t, QByteArray>>;
    // Three members give two entries, keyed by ident and not by number: the student without a
    // photo is left out. "martin" is no JPEG, yet its bytes come back unchanged.
    EXPECT_EQ(test::PhotosDuLot(Lot(classe)),
              (Photos{{eleves->IdentParNumero(dupont), photo}, {eleves->IdentParNumero(martin), "martin"}}));

    // A name that leads out of its folder is refused with nothing written.
    const int32_t photos = Table<TXiPhoto>()->NombreArticles();
    auto flux = CreerPossede<TFluxSerialisable>(false);
    // An accepted call gives an empty message, so any text here means a refusal.
    EXPECT_NE(Client->MessageRefus<IServicePhoto>([&](TProxyServiceInvocable& s) {
        uint32_t n = 0;
        AppelerDistant<&IServicePhoto::Creer>(s, sans, u"..\\"_qs, flux.get(), n);
    }),
              QString());
    EXPECT_EQ(Table<TXiPhoto>()->NombreArticles(), photos);

    // A student the client deletes takes its photo, row and file, with it.
    const uint32_t photoMartin = Table<TXiPhoto>()->ChercherPhotoDeEleve(martin);
    ASSERT_NE(photoMartin, 0u);
    // The file's number and path are read now, because the photo row that leads to them is gone
    // after the deletion.
    const uint32_t fichier = Table<TXiPhoto>()->GetPointeurArticleExistant(photoMartin)->NumeroFichierExterne;
    const QString chemin = Table<TXiFichierExterne>()->CheminComplet(fichier);
    // Without this check, a wrong path would also satisfy the later test that the file is gone.
    ASSERT_TRUE(QFile::exists(chemin));
    EXPECT_EQ(Client->MessageRefus<IServiceEleve>(
                  [&](TProxyServiceInvocable& s) { AppelerDistant<&IServiceEleve::Supprimer>(s, martin); }),
              QString());
    EXPECT_FALSE(eleves->ArticleExiste(martin));
    EXPECT_FALSE(Table<TXiPhoto>()->ArticleExiste(photoMartin));
    EXPECT_FALSE(QFile::exists(chemin));
    // The class outlives its deleted member, and the other student's photo is untouched.
    EXPECT_EQ(test::PhotosDuLot(Lot(classe)), (Photos{{eleves->IdentParNumero(dupont), photo}}));
}

}  // namespace
}  // namespace orv
