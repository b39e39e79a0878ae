// References from web documents to planning articles: idents, never article numbers.
#include <gtest/gtest.h>

#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/Ressource.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "services/web/ServicePointNet.h"
#include "services/web/XmlUtilitaireXi.h"
#include "support/ContexteAppelEssai.h"
#include "support/SallesTrans.h"

namespace orv {
namespace {

// Dumps one element and its subtree with level 0 and format 0, so libxml2 adds no indentation or
// line breaks and the tests can compare the whole text exactly. The text is taken before
// xmlBufferFree because xmlBufferContent points into the buffer's own memory.
QString TexteReference(TNoeudXml ANoeud) {
    xmlBufferPtr tampon = xmlBufferCreate();
    xmlNodeDump(tampon, ANoeud->doc, ANoeud, 0, 0);
    const QString texte = TexteXml(xmlBufferContent(tampon));
    xmlBufferFree(tampon);
    return texte;
}

// Rooms whose idents are not their numbers.
struct SallesReferencees {
    // Base has to stay declared before Utilitaire: members are initialised in declaration order,
    // and Utilitaire is built from Base->Salles.
    std::unique_ptr<test::TBaseSallesTrans> Base{TBaseXi::Creer<test::TBaseSallesTrans>()};
    TXmlUtilitaireXi Utilitaire{Base->Salles};
    // The room whose ident is AIdent, every room before it deleted.
    uint32_t SalleDIdent(uint32_t AIdent) {
        // Rooms whose ident is too low are deleted at once, so the loop relies on a new article
        // getting a higher ident than a deleted one; if idents were handed out again it would not
        // end. An ident already past AIdent is accepted too, so a caller that needs the exact
        // value has to check it.
        for (;;) {
            test::TypeSalleTrans s;
            const uint32_t n = Base->Salles->AjouterArticle(s);
            if (Base->Salles->IdentParNumero(n) >= AIdent) return n;
            Base->Salles->SupprimerArticle(n);
        }
    }
};

TEST(XmlUtilitaireXi, ArticleToStringWritesTheIdentKindAndPosition) {
    SallesReferencees s;
    const uint32_t n = s.SalleDIdent(42);
    // Both conditions are needed for the strings below to prove anything: the ident is exactly 42
    // and the number is something else, so a 42 in the text can only come from the ident.
    ASSERT_EQ(s.Base->Salles->IdentParNumero(n), 42u);
    ASSERT_NE(n, 42u);
    // A given position is followed by its own slash. With 3 and -1 the text ends in 42/3/, with -1
    // and 5 the first place stays empty as 42//5/, and with -1 twice nothing follows 0/. An empty
    // label drops the whole #L# part.
    EXPECT_EQ(s.Utilitaire.ArticleToString(n, u"B12"_qs, 3, -1), u"[$#L#B12#N#42/3/$]"_qs);
    EXPECT_EQ(s.Utilitaire.ArticleToString(n, u"B12"_qs, -1, 5), u"[$#L#B12#N#42//5/$]"_qs);
    EXPECT_EQ(s.Utilitaire.ArticleToString(0, QString(), -1, -1, u"i"_qs), u"[$#N#0/#?#i$]"_qs);
}

TEST(XmlUtilitaireXi, CreatedElementsCarryIdentsAndDoublesOnlyWhenAsked) {
    SallesReferencees s;
    const uint32_t n = s.SalleDIdent(5);
    TXmlUtilitaireDonnee d(u"<R/>"_qs);
    TNoeudXml r = nullptr;
    d.GetRacine(r);
    TNoeudXml premier = s.Utilitaire.CreerNoeud(r, u"S"_qs, n, 2, u"B12"_qs, false, false);
    // With the last argument false, asking for the same element again returns the existing node,
    // hence the same pointer and a count still at 1.
    EXPECT_EQ(s.Utilitaire.CreerNoeud(r, u"S"_qs, n, 2, u"B12"_qs, false, false), premier);
    EXPECT_EQ(TXmlUtilitaire::GetNbrNoeuds(r, u"S"_qs), 1u);
    // The last argument set to true forces a second element with identical attributes.
    s.Utilitaire.CreerNoeud(r, u"S"_qs, n, 2, u"B12"_qs, false, true);
    EXPECT_EQ(TXmlUtilitaire::GetNbrNoeuds(r, u"S"_qs), 2u);
    // Number 0 is still written, as N="0", while a kind of -1 and an empty label leave out G and L
    // altogether.
    s.Utilitaire.CreerNoeud(r, u"Z"_qs, 0, -1, QString(), false, false);
    EXPECT_EQ(TexteReference(r),
              u"<R><S G=\"2\" N=\"5\" L=\"B12\"/><S G=\"2\" N=\"5\" L=\"B12\"/><Z N=\"0\"/></R>"_qs);
}

TEST(XmlUtilitaireXi, NReadsAsAnIdentAndADeletedArticleReadsAsNothing) {
    SallesReferencees s;
    const uint32_t n = s.SalleDIdent(5);
    // The second room takes ident 6 while the first one stays, so deleting it leaves N="6"
    // pointing at nothing and N="5" still valid.
    const uint32_t supprimee = s.SalleDIdent(6);
    s.Base->Salles->SupprimerArticle(supprimee);
    TXmlUtilitaireDonnee d(u"<R><a N=\"5\"/><b N=\"6\"/><c/><e N=\"0\"/></R>"_qs);
    TNoeudXml r = nullptr;
    d.GetRacine(r);
    struct Cas {
        const char16_t* Nom;
        bool Ok;
        uint32_t Numero;
    };
    // A missing N and N="0" both mean "no article" and succeed with 0. The ident of a deleted
    // article and a missing element fail, and they also set the number to 0.
    for (const Cas& c : {Cas{u"a", true, n}, Cas{u"b", false, 0}, Cas{u"c", true, 0}, Cas{u"e", true, 0},
                         Cas{u"absent", false, 0}}) {
        SCOPED_TRACE(QString::fromUtf16(c.Nom).toStdString());
        // Starts at 99 so that an expected 0 shows the method wrote it rather than left the
        // variable alone.
        uint32_t numero = 99;
        EXPECT_EQ(s.Utilitaire.GetNumeroNoeud(numero, r, QString::fromUtf16(c.Nom)), c.Ok);
        EXPECT_EQ(numero, c.Numero);
    }
}

TEST(XmlUtilitaireXi, VirtualNumbersAreReplacedAtEveryDepthAndOnlyThem) {
    SallesReferencees s;
    const uint32_t cree = s.SalleDIdent(77);
    // The values cover several spellings of one number: -5, -05, $FFFFFFFB and 4294967291 are the
    // same 32 bits, since 4294967296 - 5 = 4294967291. The values -5x and 5- are not numbers, and
    // 5, -6 and 12 are other numbers, so these must come through unchanged.
    TXmlUtilitaireDonnee d(
        u"<R N=\"-5\"><a N=\"-5\"><b><c N=\"-5\"/></b><d N=\"5\"/></a><e N=\"-05\"/><f N=\"-6\"/><g "
        u"N=\"12\"/>"
        u"<h N=\"$FFFFFFFB\"/><i N=\"-5x\"/><j N=\"4294967291\"/><k N=\"5-\"/></R>"_qs);
    TNoeudXml r = nullptr;
    d.GetRacine(r);
    // The element g holds 12, which is not a virtual number, so the call reports false and the
    // dump below still shows 12.
    EXPECT_FALSE(s.Utilitaire.RemplacerNumerosVirtuelsDeNumeroDeNoeud(r, cree, r, u"g"_qs));
    // The search is for the virtual number -5, but what gets written is the ident of the created
    // room, 77, not its number.
    EXPECT_TRUE(s.Utilitaire.ActualiserNumeros(r, -5, cree));
    // The element given is not itself treated.
    EXPECT_EQ(TexteReference(r),
              u"<R N=\"-5\"><a N=\"77\"><b><c N=\"77\"/></b><d N=\"5\"/></a><e N=\"77\"/>"
              u"<f N=\"-6\"/><g N=\"12\"/><h N=\"77\"/><i N=\"-5x\"/><j N=\"77\"/><k N=\"5-\"/></R>"_qs);
    // No number to look for is passed here: the virtual number found in the named child, -6 for f,
    // is replaced whatever it is.
    EXPECT_TRUE(s.Utilitaire.RemplacerNumerosVirtuelsDeNumeroDeNoeud(r, cree, r, u"f"_qs));
    TNoeudXml f = nullptr;
    TXmlUtilitaire::GetNoeud(f, r, u"f"_qs);
    EXPECT_EQ(TexteReference(f), u"<f N=\"77\"/>"_qs);
}

TEST(XmlUtilitaireXi, IdentListsKeepDocumentOrderAndFilterByState) {
    TXmlUtilitaireDonnee d(
        u"<R><a N=\"3\" E=\"1\"/><a N=\"4\" E=\"4\"/><a N=\"5\"/><b N=\"6\" E=\"1\"/><a N=\"0\" E=\"1\"/><a N=\"3\" E=\"1\"/></R>"_qs);
    TNoeudXml r = nullptr;
    d.GetRacine(r);
    // Without a state filter E is ignored, so the element that has no E counts too. N="0" is left
    // out as no article, and the repeated 3 is kept.
    EXPECT_EQ(TXmlUtilitaireXi::GetListeIdents(r, u"a"_qs), (std::vector<uint32_t>{3, 4, 5, 3}));
    // E="1" is the creation state: 4 has another state and 5 has none, so both drop out and the
    // two 3s remain.
    EXPECT_EQ(TXmlUtilitaireXi::GetListeIdents(r, u"a"_qs, {TypeXmlEtatNoeud::XmlEtatNoeud_Creation}),
              (std::vector<uint32_t>{3, 3}));
    // An empty element name matches children of any name, which brings in the 6 of element b at
    // its place in the document.
    EXPECT_EQ(TXmlUtilitaireXi::GetListeIdents(r, QString(), {TypeXmlEtatNoeud::XmlEtatNoeud_Creation}),
              (std::vector<uint32_t>{3, 6, 3}));
}

TEST(XmlDonnee, WebResourcesCheckTheirKindAndCalendarsWithoutLabelAreDefault) {
    std::unique_ptr<TBaseXiOV> base{TBaseXi::Creer<TBaseXiOV>(0, nullptr)};
    // Declared after the base so that it is destroyed before the base it was given.
    const test::TAppelEssai serveur(base.get(), AppelantServeur());  // the test's own work on the base
    TXiRessource* ressources = base->ObjetRequis<TXiRessource>();
    TypeRessource salle;
    ressources->InitialiserArticleDeGenre(salle, TypeGenreRessource::Salle);
    salle.Nom = u"B12"_qs;
    const uint32_t b12 = ressources->AjouterArticle(salle);
    TypeCalendrier calendrier;
    const uint32_t sansLibelle = base->ObjetRequis<TXiCalendrier>()->AjouterArticle(calendrier);
    TXmlDonnee donnee(base.get());
    EXPECT_EQ(donnee.FCalendrier->StrLibelle(sansLibelle), u"Défaut"_qs);
    EXPECT_EQ(donnee.FRessource->StrLibelle(b12), u"B12"_qs);

    // Both elements carry the ident of the same room and differ only in the kind they claim, so
    // the results below depend on the comparison of kinds alone.
    const QString ident = QString::number(ressources->IdentParNumero(b12));
    TXmlUtilitaireDonnee d(u"<R><Diplome G=\"1\" N=\""_qs + ident + u"\"/><Salle G=\"3\" N=\""_qs + ident +
                           u"\"/></R>"_qs);
    TNoeudXml r = nullptr;
    d.GetRacine(r);
    uint32_t numero = 0;
    TypeHttpRessourceInternet genre{};
    // A resource of another kind makes the call fail, yet the number and the claimed kind are
    // filled in all the same. A caller therefore has to test the result and not the number.
    EXPECT_FALSE(donnee.FRessourceInternet->GetNumeroEtGenre(numero, genre, r, u"Diplome"_qs));
    EXPECT_EQ(numero, b12);
    EXPECT_EQ(genre, TypeHttpRessourceInternet::RessourceInternetDiplomes);
    EXPECT_TRUE(donnee.FRessourceInternet->GetNumeroEtGenre(numero, genre, r, u"Salle"_qs));
    // An element that is absent is not an error. The variables still hold the room from the call
    // before, so the two checks below show that they are reset.
    EXPECT_TRUE(donnee.FRessourceInternet->GetNumeroEtGenre(numero, genre, r, u"Absent"_qs));
    EXPECT_EQ(numero, 0u);
    EXPECT_EQ(genre, TypeHttpRessourceInternet::RessourceInternetAucune);
}

TEST(XmlDonnee, RequestersAreWrittenFromTheTableOfTheirKind) {
    std::unique_ptr<TBaseXiOV> base{TBaseXi::Creer<TBaseXiOV>(0, nullptr)};
    const test::TAppelEssai serveur(base.get(), AppelantServeur());  // the test's own work on the base
    TXiRessource* ressources = base->ObjetRequis<TXiRessource>();
    TypeRessource prof;
    ressources->InitialiserArticleDeGenre(prof, TypeGenreRessource::Professeur);
    prof.Nom = u"Martin"_qs;
    const uint32_t martin = ressources->AjouterArticle(prof);
    TXiCopieUtilisateur* copies = base->ObjetRequis<TXiCopieUtilisateur>();
    TypeCopieUtilisateur copie;
    copie.Nom = u"Scolarite"_qs;
    copies->AjouterArticle(copie);
    // Numbers and idents apart, so that a number written in place of an ident shows.
    copies->SupprimerArticle(copies->AjouterArticle(copie));
    const uint32_t secretariat = copies->AjouterArticle(copie);
    ASSERT_NE(copies->IdentParNumero(secretariat), secretariat);
    TXmlDonnee donnee(base.get());
    TXmlUtilitaireDonnee d(u"<R/>"_qs);
    TNoeudXml r = nullptr;
    d.GetRacine(r);
    using D = TypeDemandeurDemandeReservation;
    // The number is looked up in the table of the given kind, resources for a teacher and user
    // copies for a user. The label passed is empty, so the names in the expected text come from
    // those tables.
    donnee.FDemandeur->CreerNoeud(r, u"Demandeur"_qs, martin, D::ddrProfesseur, QString(), false, false);
    donnee.FDemandeur->CreerNoeud(r, u"Demandeur"_qs, secretariat, D::ddrUtilisateur, QString(), false, true);
    // The value 2 is neither of the two kinds: the call returns null, and the dump below shows
    // that no third element was added.
    EXPECT_EQ(donnee.FDemandeur->CreerNoeud(r, u"Demandeur"_qs, martin, D(2), QString(), false, true),
              nullptr);
    EXPECT_EQ(TexteReference(r).toStdString(),
              u"<R><Demandeur G=\"0\" N=\"%1\" L=\"Martin\"/>"
              u"<Demandeur G=\"1\" N=\"%2\" L=\"Scolarite\"/></R>"_qs.arg(ressources->IdentParNumero(martin))
                  .arg(copies->IdentParNumero(secretariat))
                  .toStdString());
}

// A small tree of web-publication settings: two spaces, the reception's page and a
// category shared by all, tabs that need students managed or an identification.
struct ArbrePublication {
    // The body can use Table although it is declared further down, because member initialisers run
    // before the constructor's body.
    ArbrePublication() {
        const uint32_t etudiants = Noeud(0, u"Espace"_qs, V::TypeHttpCategorie, 1);
        Noeud(0, u"Espace"_qs, V::TypeHttpCategorie, 0);
        Noeud(0, u"PageAccueil"_qs, V::TypeHttpCategorie, 0);
        Noeud(Noeud(0, u"Divers"_qs, V::TypeHttpCategorie, 0), u"Contact"_qs, V::TypeHttpString, 0, u"x"_qs);
        Noeud(etudiants, u"AvecIdentification"_qs, V::TypeHttpBoolean, 0, u"false"_qs);
        Noeud(etudiants, u"AccesEspace"_qs, V::TypeHttpCategorie, 1);
        for (const uint32_t onglet : {0u, 1u, 4u})
            Noeud(etudiants, u"Onglet"_qs, V::TypeHttpCategorie, onglet);
        // The ident of this tab is kept because its two children need it as their parent.
        const uint32_t salles = Noeud(etudiants, u"Onglet"_qs, V::TypeHttpCategorie, 5);
        Noeud(salles, u"Titre"_qs, V::TypeHttpString, 0, u"Salles"_qs);
        // The last argument marks this setting as not published; it appears in none of the
        // expected texts, although its parent tab does.
        Noeud(salles, u"Cache"_qs, V::TypeHttpString, 0, u"non publié"_qs, false);
    }
    using V = TypeHttpVariable;
    // Returns the ident and not the number, since IdentPere links a setting to its parent by
    // ident; 0 stands for the top level.
    uint32_t Noeud(uint32_t APere, const QString& ANom, V AType, uint32_t AIndice,
                   const QString& AValeur = {}, bool APublie = true) {
        TypePublicationSurInternet p;
        p.IdentPere = APere;
        p.Nom = ANom;
        p.TypeVariable = AType;
        p.Indice = AIndice;
        p.Valeur = AValeur;
        p.Publie = APublie;
        return Table->IdentParNumero(Table->AjouterArticle(p));
    }
    // Each call writes into a new document, so nothing from an earlier space can remain. The
    // method under test returns an empty string on success; another value is recorded as a
    // failure, but the tree is still returned for comparison.
    QString Parametres(TypeHttpEspace AEspace, bool AAvecIdentificationExterne) {
        TXmlDonnee donnee(Base.get());
        TXmlUtilitaireDonnee d(u"<R/>"_qs);
        TNoeudXml r = nullptr;
        d.GetRacine(r);
        EXPECT_EQ(donnee.FPublicationSurInternet->AjouterParametres(r, nullptr, AEspace, 0,
                                                                    AAvecIdentificationExterne),
                  QString());
        return TexteReference(r);
    }
    std::unique_ptr<TBaseXiOV> Base{TBaseXi::Creer<TBaseXiOV>(0, nullptr)};
    TXiPublicationSurInternet* Table = Base->ObjetRequis<TXiPublicationSurInternet>();
};

TEST(XmlDonnee, PublishedSettingsOfASpaceLeaveOutWhatItsUsersCannotUse) {
    ArbrePublication a;
    // Categories are written with their index in G, while settings with a value carry their type
    // in T, 3 for a string and 2 for a boolean. Divers is expected in each space, including the
    // reception's.
    const QString divers = u"<Divers G=\"0\"><Contact T=\"3\">x</Contact></Divers>"_qs;
    const QString salles = u"<Onglet G=\"5\"><Titre T=\"3\">Salles</Titre></Onglet>"_qs;
    const QString identification = u"<AvecIdentification T=\"2\">false</AvecIdentification>"_qs;
    // Students managed, no identification anywhere: no "MesDonnees" tab.
    EXPECT_EQ(a.Parametres(TypeHttpEspace::HttpEspace_Etudiants, false),
              u"<R>"_qs + divers + u"<Espace G=\"1\"><AccesEspace G=\"1\"/>"_qs + identification +
                  u"<Onglet G=\"1\"/><Onglet G=\"4\"/>"_qs + salles + u"</Espace></R>"_qs);
    EXPECT_EQ(a.Parametres(TypeHttpEspace::HttpEspace_Accueil, false),
              u"<R>"_qs + divers + u"<PageAccueil G=\"0\"/></R>"_qs);
    // Students not managed, identification from outside: no students' tab, no access
    // setting, no account tab.
    a.Base->ObjetRequis<TParametresConfiguration>()->SetGestionParEleves(false);
    // Two things change at once compared with the first call, the students' setting and the
    // external identification. Tab 0 therefore appears, while tabs 1 and 4 and AccesEspace go
    // away. AvecIdentification itself still reads false, since the external identification comes
    // from the argument.
    EXPECT_EQ(a.Parametres(TypeHttpEspace::HttpEspace_Etudiants, true),
              u"<R>"_qs + divers + u"<Espace G=\"1\">"_qs + identification + u"<Onglet G=\"0\"/>"_qs +
                  salles + u"</Espace></R>"_qs);
    // A space without any setting below it is still written, as an empty element.
    EXPECT_EQ(a.Parametres(TypeHttpEspace::HttpEspace_Enseignants, false),
              u"<R>"_qs + divers + u"<Espace G=\"0\"/></R>"_qs);
}

}  // namespace
}  // namespace orv
