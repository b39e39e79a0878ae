// The documents and programme services as clients reach them: over loopback, through the
// registry the served base hands out, on a generated planning whose documents go to the
// bench's temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>

#include "e2e/PlanningMinusculeServi.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Matiere.h"
#include "model/planning/Programmes.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Changes are made by a client, through Refus and the service proxies or through a web entry, and
// checked in the tables of the served base. The services used here take and return row numbers as
// they are; web entries and the folders of documents use idents, hence the conversions in Saisie
// and CheminDocument.
class DocumentsProgrammesServisTest : public test::TPlanningMinusculeServiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TPlanningMinusculeServiTest::SetUp());
        // The first teacher of the table is the default owner of programmes and the signer of the
        // web entries; without one the test stops here.
        Professeur = Premiere(TypeGenreRessource::Professeur);
        ASSERT_NE(Professeur, 0u);
    }
    template <class T>
    T* Table() const {
        return Banc.BaseServie()->ObjetRequis<T>();
    }
    // The first resource of that genre in the order of the table, or 0 when there is none, which
    // callers check before using it.
    uint32_t Premiere(TypeGenreRessource AGenre) const {
        auto* ressources = Table<TXiRessource>();
        for (const uint32_t n : ressources->ListeNumeros())
            if (ressources->GetPointeurArticleExistant(n)->Genre == AGenre) return n;
        return 0;
    }
    // "class: message" of the refusal; empty when the call went through.
    template <class I, class F>
    QString Refus(F&& AAppel) {
        TProxyServiceInvocable* service = Client->Proxy<I>();
        // A text here keeps a missing service from passing for a call that succeeded.
        if (!service) return u"pas de service"_qs;
        try {
            AAppel(*service);
        } catch (EResultat& e) {
            // Handled apart from the general case so that the class of the result comes before its
            // message, as in "TResultatBaseArticleProtege: Article protégé". When the result is
            // not a TResultat, the word EResultat takes the place of the class name.
            const auto* r = dynamic_cast<const TResultat*>(e.GetResultat().get());
            return (r ? r->ClassName() : u"EResultat"_qs) + u": "_qs + e.Message();
        } catch (const Exception& e) {
            // Other exceptions give their message alone, with no class before it.
            return e.Message();
        }
        return {};
    }
    // A document of AOctets sent under ANom; its number, 0 when refused (AMessage says why).
    uint32_t Envoyer(uint32_t ARessource, const QString& ANom, const QByteArray& AOctets, uint32_t AContenu,
                     QString& AMessage) {
        // The stream stays held by flux during the whole call, which is only lent the bare
        // pointer.
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(AOctets);
        // Starts at 0 so that a call that throws before filling it returns the value meaning
        // refused.
        uint32_t n = 0;
        // AMessage is overwritten by each call, and emptied by one that succeeds, so a test can
        // use the same string for several sendings.
        AMessage = Refus<IServiceDocumentJoint>([&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceDocumentJoint::Creer>(s, ARessource, ANom, ANom, flux.get(), AContenu, n);
        });
        return n;
    }
    QByteArray Relire(uint32_t ADocument) {
        // Reads back through a different service from the one that sends, and without Refus: an
        // exception here goes up to the test instead of becoming a text.
        TProxyServiceInvocable* proxy = Client->Proxy<IServiceDocumentJointServeur>();
        if (!proxy) return "<pas de service>";
        TFluxSerialisable* flux = nullptr;
        AppelerDistant<&IServiceDocumentJointServeur::RecupererDocumentJointClient>(*proxy, ADocument, flux);
        // Takes charge of the stream the call handed back, so that it is released on return, after
        // its bytes have been copied out.
        const Possede<TFluxSerialisable> garde(flux);
        // The text for a nil stream keeps it distinct from a document that is really empty.
        return flux ? flux->Flux().Donnees() : QByteArray("<nil>");
    }
    uint32_t NouveauProgramme(const QString& ANom, uint32_t AProprietaire = 0) {
        uint32_t p = 0;
        EXPECT_EQ(Refus<IServiceProgramme>([&](TProxyServiceInvocable& s) {
                      // An AProprietaire of 0, the default, stands for the fixture's teacher.
                      AppelerDistant<&IServiceProgramme::Creer>(s, AProprietaire ? AProprietaire : Professeur,
                                                                ANom, p);
                  }),
                  QString());
        return p;
    }
    uint32_t NouveauContenu(uint32_t AProgramme, const QString& ANom) {
        uint32_t c = 0;
        // A refusal is recorded but not fatal, and the number returned may then be 0.
        EXPECT_EQ(Refus<IServiceProgrammeContenu>([&](TProxyServiceInvocable& s) {
                      AppelerDistant<&IServiceProgrammeContenu::Creer>(s, AProgramme, ANom, c);
                  }),
                  QString());
        return c;
    }
    // Pairs each name with its stored rank, in the order the table lists them, so one comparison
    // checks both the order and the NoOrdre values.
    std::vector<std::pair<QString, int32_t>> Contenus(uint32_t AProgramme) const {
        std::vector<std::pair<QString, int32_t>> liste;
        auto* contenus = Table<TXiProgrammeContenu>();
        for (const uint32_t c : contenus->GetContenusDuProgramme(AProgramme))
            liste.emplace_back(contenus->GetPointeurArticleExistant(c)->Nom,
                               contenus->GetPointeurArticleExistant(c)->NoOrdre);
        return liste;
    }

    // An entry of kind 3 from the teacher's space, signed by the teacher.
    QString Saisie(const QString& ADonnees) const {
        // The ident is put in before ADonnees is appended, so a percent sign in the entry's data
        // is never taken for a marker. ADonnees must be complete elements, as they land directly
        // inside Racine.
        return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Racine><_Signature_><Saisie G=\"3\"/>"
               u"<Utilisateur G=\"0\" N=\"%1\"/><Espace G=\"0\"/></_Signature_>"_qs.arg(
                   Table<TXiRessource>()->IdentParNumero(Professeur)) +
               ADonnees + u"</Racine>"_qs;
    }
    // Where the teacher's document of that name is kept.
    QString CheminDocument(const QString& ANom) const {
        // Documents are kept by owner: for a teacher of ident 12, neuf.pdf has the relative path
        // "12\neuf.pdf" under the root of the attached documents. A backslash separates the two
        // parts, as in the stored CheminRelatif.
        return TPath::MakeConfine(
            Table<TXiFichierExterne>()->RepertoireRacine(GFEX_DocumentJoint),
            QString::number(Table<TXiRessource>()->IdentParNumero(Professeur)) + u"\\"_qs + ANom);
    }

    // A row number, not an ident.
    uint32_t Professeur = 0;
};

TEST_F(DocumentsProgrammesServisTest, ADocumentComesBackByteForByteAndAProtectedResourceWritesNoFile) {
    // The size 5 is given because the literal begins with a zero byte, which would otherwise end
    // it at once. With the 70000 bytes before it, the document is 70005 bytes long and holds a
    // zero and a byte above 127.
    const QByteArray octets = QByteArray(70000, '\x01') + QByteArray("\0fin\xff", 5);
    QString message;
    // A browser's full path keeps its last part only.
    const uint32_t d = Envoyer(Professeur, u"C:\\Mes documents\\plan/cours.pdf"_qs, octets, 0, message);
    ASSERT_EQ(message, QString());
    ASSERT_NE(d, 0u);
    EXPECT_EQ(Relire(d), octets);
    const TypeDocumentJoint& document = *Table<TXiDocumentJoint>()->GetPointeurArticleExistant(d);
    // The name sent mixes both separators, and the folders before each are dropped: what remains
    // is cours.pdf, placed under the teacher's ident.
    EXPECT_EQ(
        Table<TXiFichierExterne>()->GetPointeurArticleExistant(document.NumeroFichierExterne)->CheminRelatif,
        QString::number(Table<TXiRessource>()->IdentParNumero(Professeur)) + u"\\cours.pdf"_qs);
    // Content 0: no link.
    EXPECT_TRUE(Table<TXiRelationDocumentJoint>()->GetRelationsDuDocument(d).empty());

    // Teachers are never protected: a protected room stands for the resource here.
    const uint32_t salle = Premiere(TypeGenreRessource::Salle);
    ASSERT_NE(salle, 0u);
    // A copy of the row is changed and then written back through ModifierArticle; the table's own
    // row is not touched directly.
    TypeRessource r = *Table<TXiRessource>()->GetPointeurArticleExistant(salle);
    r.Protection = TypeProtectionAcces::AccesProtege;
    r.Proprietaire = 0;
    Table<TXiRessource>()->ModifierArticle(salle, &r);
    // Taken after the first document was stored, and compared after each of the two refusals
    // below: neither may leave a row behind.
    const int32_t fichiers = Table<TXiFichierExterne>()->NombreArticles();
    EXPECT_EQ(Envoyer(salle, u"reglement.pdf"_qs, "r", 0, message), 0u);
    EXPECT_EQ(message, u"TResultatBaseArticleProtege: Article protégé"_qs);
    EXPECT_EQ(Table<TXiFichierExterne>()->NombreArticles(), fichiers);
    QDir docJoint(Banc.Dossier.path());
    EXPECT_TRUE(docJoint.entryList({u"reglement.pdf"_qs}, QDir::Files).isEmpty());
    // A name that leads out of its folder is refused before any file is written.
    EXPECT_EQ(Envoyer(Professeur, u"..\\"_qs, "x", 0, message), 0u);
    // Only the presence of a refusal is required here, not its wording.
    EXPECT_NE(message, QString());
    EXPECT_EQ(Table<TXiFichierExterne>()->NombreArticles(), fichiers);
}

TEST_F(DocumentsProgrammesServisTest, ContentsKeepTheirRanksAndAProgrammeGoesWithEverythingItHolds) {
    const uint32_t p = NouveauProgramme(u"Algèbre"_qs);
    ASSERT_NE(p, 0u);
    // Kept because it is the first content, whose removal must shift the ranks of the other two.
    const uint32_t c1 = NouveauContenu(p, u"Un"_qs);
    NouveauContenu(p, u"Deux"_qs);
    NouveauContenu(p, u"Trois"_qs);
    using L = std::vector<std::pair<QString, int32_t>>;
    // Ranks start at 1 and a new content goes to the end.
    EXPECT_EQ(Contenus(p), (L{{u"Un"_qs, 1}, {u"Deux"_qs, 2}, {u"Trois"_qs, 3}}));
    EXPECT_EQ(Refus<IServiceProgrammeContenu>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceProgrammeContenu::SupprimerTableau>(
                      s, TCardinalDynArray{c1}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
              }),
              QString());
    // The ranks close up after the removal: Deux goes from 2 to 1 and Trois from 3 to 2.
    EXPECT_EQ(Contenus(p), (L{{u"Deux"_qs, 1}, {u"Trois"_qs, 2}}));

    const uint32_t q = NouveauProgramme(u"Analyse"_qs);
    // Takes in advance a name that the numbering of the next call would produce.
    NouveauContenu(q, u"T 2"_qs);
    TCardinalDynArray crees;
    EXPECT_EQ(Refus<IServiceProgrammeContenu>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceProgrammeContenu::CreerXNouveaux>(s, q, 3u, u"T"_qs, crees);
              }),
              QString());
    EXPECT_EQ(crees.size(), 3);
    // Three contents are asked for on the stem "T". T 1 is free, T 2 is already there and is
    // skipped, so T 3 and T 4 complete the three; the existing one keeps rank 1 and the new ones
    // follow.
    EXPECT_EQ(Contenus(q), (L{{u"T 2"_qs, 1}, {u"T 1"_qs, 2}, {u"T 3"_qs, 3}, {u"T 4"_qs, 4}}));
    // A missing programme fails at once instead of trying for ever.
    EXPECT_NE(Refus<IServiceProgrammeContenu>([&](TProxyServiceInvocable& s) {
                  // q + 1000 is a number no programme has in this small planning. The count of 2
                  // matters, as the call would otherwise have names to look for.
                  AppelerDistant<&IServiceProgrammeContenu::CreerXNouveaux>(s, q + 1000, 2u, u"T"_qs, crees);
              }),
              QString());

    // Service numbers: the lowest free one, the next, then the first again once it is gone.
    auto* liens = Table<TXiRelationProgrammeRessource>();
    const uint32_t matiere = Table<TXiMatiere>()->ListeNumeros().front();
    // Makes the same association each time: nothing in the call chooses the service number, so the
    // numbers compared below are the server's choice.
    const auto associer = [&] {
        EXPECT_EQ(Refus<IServiceProgramme>([&](TProxyServiceInvocable& s) {
                      AppelerDistant<&IServiceProgramme::AssocierUnService>(
                          s, p, TCardinalDynArray{}, TCardinalDynArray{Professeur}, matiere);
                  }),
                  QString());
    };
    // Gives the IdentRPR of each link, which is the service number, and not the row number of the
    // link.
    const auto servicesDuProgramme = [&] {
        std::vector<uint32_t> numeros;
        for (const uint32_t l : liens->GetRelationsDuProgramme(p))
            numeros.push_back(liens->GetPointeurArticleExistant(l)->IdentRPR);
        return numeros;
    };
    // Must be read before associer: it foretells the number the next association will receive, and
    // gives another one once that number is taken.
    const uint32_t premier = liens->GetIdentRPRLibre();
    associer();
    const uint32_t second = liens->GetIdentRPRLibre();
    associer();
    EXPECT_EQ(servicesDuProgramme(), (std::vector<uint32_t>{premier, second}));
    EXPECT_EQ(Refus<IServiceProgramme>([&](TProxyServiceInvocable& s) {
                  // The service is removed by its number, premier, and not by the row of its link.
                  AppelerDistant<&IServiceProgramme::EnleverLeServiceAssocieI>(s, premier);
              }),
              QString());
    EXPECT_EQ(servicesDuProgramme(), (std::vector<uint32_t>{second}));
    associer();
    // The freed number is used again, and the link that bears it is listed first although it was
    // made last.
    EXPECT_EQ(servicesDuProgramme(), (std::vector<uint32_t>{premier, second}));

    // A document on a content: a second link is refused; deleting the programme takes its
    // contents and links and detaches the document, which stays.
    const uint32_t contenu = Table<TXiProgrammeContenu>()->GetContenusDuProgramme(p).front();
    QString message;
    // Sent with a content, the document is linked to it from the start; that is why the call that
    // follows is a second link.
    const uint32_t d = Envoyer(Professeur, u"exercices.txt"_qs, "ex", contenu, message);
    ASSERT_EQ(message, QString());
    EXPECT_EQ(Refus<IServiceDocumentJoint>([&](TProxyServiceInvocable& s) {
                  // section(u':', 0, 0) keeps what comes before the first colon, so the class of
                  // the refusal is checked without its message.
                  AppelerDistant<&IServiceDocumentJoint::AjouterAuProgrammeContenu>(s, d, contenu);
              }).section(u':', 0, 0),
              u"TResultatBaseCreationImpossible"_qs);
    EXPECT_EQ(Refus<IServiceProgramme>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceProgramme::SupprimerTableau>(
                      s, TCardinalDynArray{p}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
              }),
              QString());
    EXPECT_FALSE(Table<TXiProgramme>()->ArticleExiste(p));
    EXPECT_TRUE(Table<TXiProgrammeContenu>()->GetContenusDuProgramme(p).empty());
    EXPECT_TRUE(liens->GetRelationsDuProgramme(p).empty());
    EXPECT_TRUE(Table<TXiRelationDocumentJoint>()->GetRelationsDuDocument(d).empty());
    EXPECT_TRUE(Table<TXiDocumentJoint>()->ArticleExiste(d));

    // A document whose file is already gone is deleted all the same.
    const TypeDocumentJoint document = *Table<TXiDocumentJoint>()->GetPointeurArticleExistant(d);
    const TypeFichierExterne fichier =
        *Table<TXiFichierExterne>()->GetPointeurArticleExistant(document.NumeroFichierExterne);
    // Removes the file behind the server's back, at the path made from the root of its genre and
    // its relative path, while both rows remain.
    QFile::remove(TPath::MakeConfine(Table<TXiFichierExterne>()->RepertoireRacine(fichier.Genre),
                                     fichier.CheminRelatif));
    EXPECT_EQ(Refus<IServiceDocumentJoint>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceDocumentJoint::SupprimerTableau>(
                      s, TCardinalDynArray{d}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
              }),
              QString());
    EXPECT_FALSE(Table<TXiDocumentJoint>()->ArticleExiste(d));
    // The row of the external file goes together with that of the document.
    EXPECT_FALSE(Table<TXiFichierExterne>()->ArticleExiste(document.NumeroFichierExterne));
}

// The web front end's entry: a file uploaded as a named stream, a new programme and a new
// content that the new document is attached to, all by their virtual numbers.
constexpr char16_t cSaisieProgramme[] =
    u"<Fichier E=\"1\" N=\"-1\" L=\"plan.pdf\"><IDFichier T=\"3\">flux1</IDFichier></Fichier>"
    u"<Programme E=\"1\" N=\"-2\" L=\"Programme web\">"
    u"<Contenu E=\"1\" N=\"-3\" L=\"Chapitre\"><Descriptif T=\"3\">Les bases</Descriptif>"
    u"<Ordre T=\"1\">1</Ordre><NbrSeances T=\"1\">4</NbrSeances><DocumentJoint E=\"1\" N=\"-1\"/>"
    u"</Contenu></Programme>";

// The entry links its elements by negative numbers: the file is -1, and the DocumentJoint inside
// the content names that same -1. The test checks that the real rows end up tied together in the
// same way.
TEST_F(DocumentsProgrammesServisTest, AWebEntryCreatesAndAttachesItsDocument) {
    auto web = Banc.ClientWeb();
    ASSERT_TRUE(web);
    // The explicit size keeps the bytes that follow the zero: the 21 written in the literal and
    // its closing zero make 22.
    const QByteArray octets("%PDF plan du cours\n\x00\xfe", 22);
    // Gives the numbers of AApres absent from AAvant, as the generated teacher may already own
    // rows: {4, 7} before and {4, 7, 9} after leave {9}. AApres is taken by value because it is
    // trimmed in place.
    const auto nouveaux = [](std::vector<uint32_t> AApres, const std::vector<uint32_t>& AAvant) {
        std::erase_if(AApres,
                      [&](uint32_t n) { return std::find(AAvant.begin(), AAvant.end(), n) != AAvant.end(); });
        return AApres;
    };
    // Both lists must be read before the entry, or its new rows would be counted among the old
    // ones.
    const std::vector<uint32_t> programmesAvant = Table<TXiProgramme>()->GetProgrammesDeRessource(Professeur);
    const std::vector<uint32_t> documentsAvant =
        Table<TXiDocumentJoint>()->GetDocumentsDeRessource(Professeur);
    const Ref<IResultat> r =
        web->TraiterSaisiesNet(Saisie(QString::fromUtf16(cSaisieProgramme)), {{u"flux1"_qs, octets}});
    // A nil result passes this check; r is only read for the message when the check fails, and it
    // is then not nil.
    EXPECT_FALSE(r && r->EstErreur()) << r->GetMessage().toStdString();
    const std::vector<uint32_t> programmes =
        nouveaux(Table<TXiProgramme>()->GetProgrammesDeRessource(Professeur), programmesAvant);
    // Fatal, because programmes[0] is read next.
    ASSERT_EQ(programmes.size(), 1u);
    EXPECT_EQ(Table<TXiProgramme>()->GetPointeurArticleExistant(programmes[0])->Nom, u"Programme web"_qs);
    const std::vector<uint32_t> contenus =
        Table<TXiProgrammeContenu>()->GetContenusDuProgramme(programmes[0]);
    ASSERT_EQ(contenus.size(), 1u);
    const TypeProgrammeContenu& contenu =
        *Table<TXiProgrammeContenu>()->GetPointeurArticleExistant(contenus[0]);
    EXPECT_EQ(contenu.Description, u"Les bases"_qs);
    EXPECT_EQ(contenu.NbSeance, 4);
    const std::vector<uint32_t> documents =
        nouveaux(Table<TXiDocumentJoint>()->GetDocumentsDeRessource(Professeur), documentsAvant);
    ASSERT_EQ(documents.size(), 1u);
    const auto liens = Table<TXiRelationDocumentJoint>()->GetRelationsDuDocument(documents[0]);
    ASSERT_EQ(liens.size(), 1u);
    // The link holds the real row number of the content, which the entry knew only as -3.
    EXPECT_EQ(Table<TXiRelationDocumentJoint>()->GetPointeurArticleExistant(liens[0])->NumeroProgrammeContenu,
              contenus[0]);
    // What the web client uploaded is read back here by the desktop client, zero bytes included.
    EXPECT_EQ(Relire(documents[0]), octets);
}

// The faulty step comes last in the entry, after a new file and a renaming that are valid by
// themselves, so the checks show whether those earlier steps were undone too.
TEST_F(DocumentsProgrammesServisTest, ARefusedDetachmentLeavesBaseAndFilesAsTheyWere) {
    const uint32_t p = NouveauProgramme(u"Géométrie"_qs);
    const uint32_t c = NouveauContenu(p, u"Angles"_qs);
    QString message;
    // A document the content does not hold.
    const uint32_t d = Envoyer(Professeur, u"libre.txt"_qs, "libre", 0, message);
    ASSERT_NE(d, 0u);
    // Both are taken once libre.txt is stored, so that document is part of the state to be found
    // again.
    const int32_t fichiers = Table<TXiFichierExterne>()->NombreArticles();
    const std::vector<uint32_t> documents = Table<TXiDocumentJoint>()->GetDocumentsDeRessource(Professeur);
    auto web = Banc.ClientWeb();
    ASSERT_TRUE(web);
    const auto ident = [&](auto* ATable, uint32_t n) { return ATable->IdentParNumero(n); };
    // The test does not require an exception: whether the entry throws or returns a result, the
    // same checks on the state follow.
    try {
        web->TraiterSaisiesNet(
            Saisie(u"<Fichier E=\"1\" N=\"-1\" L=\"neuf.pdf\"><IDFichier T=\"3\">f</IDFichier></Fichier>"
                   u"<Programme E=\"2\" N=\"%1\" L=\"Renommé\"><Contenu E=\"0\" N=\"%2\">"
                   u"<DocumentJoint E=\"3\" N=\"%3\"/></Contenu></Programme>"_qs
                       .arg(ident(Table<TXiProgramme>(), p))
                       .arg(ident(Table<TXiProgrammeContenu>(), c))
                       .arg(ident(Table<TXiDocumentJoint>(), d))),
            {{u"f"_qs, QByteArray("neuf")}});
    } catch (const Exception&) {
        // The entry fails as a whole; what it left is checked below.
    }
    // The programme has its old name again, although its renaming came before the step that
    // failed.
    EXPECT_EQ(Table<TXiProgramme>()->GetPointeurArticleExistant(p)->Nom, u"Géométrie"_qs);
    EXPECT_EQ(Table<TXiDocumentJoint>()->GetDocumentsDeRessource(Professeur), documents);
    EXPECT_EQ(Table<TXiFichierExterne>()->NombreArticles(), fichiers);
    // The uploaded bytes must leave no file either: undoing the rows alone would not be enough.
    EXPECT_FALSE(QFile::exists(CheminDocument(u"neuf.pdf"_qs)));
    // The document named by the failed detachment is still there with its content.
    EXPECT_EQ(Relire(d), QByteArray("libre"));
}

TEST_F(DocumentsProgrammesServisTest, AWebEntryLeavesWhatAnotherTeacherOwns) {
    // The loop has no break, so this ends as the last teacher other than Professeur; any other one
    // would do.
    uint32_t autre = 0;
    auto* ressources = Table<TXiRessource>();
    for (const uint32_t n : ressources->ListeNumeros())
        if (n != Professeur &&
            ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur)
            autre = n;
    ASSERT_NE(autre, 0u);
    // The owner is given explicitly; left out, it would be the teacher who signs the entry.
    const uint32_t p = NouveauProgramme(u"Algèbre"_qs, autre);
    const uint32_t c = NouveauContenu(p, u"Groupes"_qs);
    QString message;
    const uint32_t d = Envoyer(autre, u"autre.txt"_qs, "autre", 0, message);
    ASSERT_NE(d, 0u);
    auto web = Banc.ClientWeb();
    ASSERT_TRUE(web);
    // Generic over the table type, since programmes, contents and documents each have their own
    // table and the entry names all three by ident.
    const auto ident = [&](auto* ATable, uint32_t n) { return ATable->IdentParNumero(n); };
    // Signed by the first teacher: the other's programme renamed, its content deleted, the
    // other's document renamed and deleted.
    const Ref<IResultat> r = web->TraiterSaisiesNet(
        Saisie(u"<DocumentJoint E=\"2\" N=\"%3\" L=\"pris.txt\"/>"
               u"<Programme E=\"2\" N=\"%1\" L=\"Pris\"><Contenu E=\"3\" N=\"%2\"/></Programme>"
               u"<DocumentJoint E=\"3\" N=\"%3\"/>"_qs.arg(ident(Table<TXiProgramme>(), p))
                   .arg(ident(Table<TXiProgrammeContenu>(), c))
                   .arg(ident(Table<TXiDocumentJoint>(), d))),
        {});
    // Unlike the refused detachment, this entry must not end in an error: the elements of the
    // other teacher are left as they are.
    EXPECT_FALSE(r && r->EstErreur()) << r->GetMessage().toStdString();
    EXPECT_EQ(Table<TXiProgramme>()->GetPointeurArticleExistant(p)->Nom, u"Algèbre"_qs);
    // The content is still there, with its name and its rank 1.
    EXPECT_EQ(Contenus(p), (std::vector<std::pair<QString, int32_t>>{{u"Groupes"_qs, 1}}));
    // Fatal, so that the reading below is only tried on a document that exists; that reading then
    // shows that the file is kept along with its row.
    ASSERT_TRUE(Table<TXiDocumentJoint>()->ArticleExiste(d));
    EXPECT_EQ(Relire(d), QByteArray("autre"));
}

}  // namespace
}  // namespace orv
