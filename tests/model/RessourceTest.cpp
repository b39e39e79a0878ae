// The resources table: its keys (the filtered login key above all), the defaults of each
// genre, the free login proposal, and the reads and lists the rest of the model uses.
#include <gtest/gtest.h>

#include "model/planning/Ressource.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

using GenreR = TypeGenreRessource;

class Ressource : public ::testing::Test {
protected:
    // The connected user gets number 7 so that a user copy whose NoOriginal is 7 can be matched to
    // it. Tests that add no such copy get resources whose owner is 0.
    Ressource() { b.Connecte->Numero = 7; }

    // Only fills a record in memory; no row is added. The name and login are written after
    // InitialiserArticleDeGenre because that call resets the whole record and would wipe them.
    TypeRessource Nouvelle(GenreR genre, const QString& nom = {}, const QString& login = {}) {
        TypeRessource r;
        ressources->InitialiserArticleDeGenre(r, genre);
        r.Nom = nom;
        r.IdentifiantConnexion = login;
        return r;
    }
    // Returns the number of the new row, which the tests use as key for reads and references. A
    // login already taken makes AjouterArticle throw, so no number comes back then.
    uint32_t Ajouter(GenreR genre, const QString& nom = {}, const QString& login = {}) {
        TypeRessource r = Nouvelle(genre, nom, login);
        return ressources->AjouterArticle(r);
    }
    // T3 is fixed at 200 and the two ceilings at 30 and 90; the test of the teacher defaults
    // relies on these three figures.
    uint32_t AjouterStatut(const char* nom, int32_t quotite, int32_t t1, bool defaut) {
        TypeStatutProfesseur s;
        statuts->InitialiserArticle(&s);
        s.Nom = TypeChaineCourte30(QString::fromUtf8(nom));
        s.Quotite = quotite;
        s.T1 = t1;
        s.T3 = 200;
        s.MaxT1ParSemaine = 30;
        s.MaxT1ParCycle = 90;
        s.Defaut = defaut;
        return statuts->AjouterArticle(s);
    }

    // Must stay ahead of the pointers: their initialisers read tables and settings out of it, and
    // C++ builds members in the order they are declared.
    test::TBaseReferences b{{"TXiRessource"}};
    TXiRessource* ressources = b.Table<TXiRessource>();
    TXiStatutProfesseur* statuts = b.Table<TXiStatutProfesseur>();
    TXiSite* sites = b.Table<TXiSite>();
    TXiCalendrier* calendriers = b.Table<TXiCalendrier>();
    TXiCopieUtilisateur* copies = b.Table<TXiCopieUtilisateur>();
    TXiCivilite* civilites = b.Table<TXiCivilite>();
    // Taken from the same base as the tables, so a setting changed through this pointer is the one
    // the resource defaults are computed from.
    TParametresConfiguration* configuration = b.Base->ObjetRequis<TParametresConfiguration>();
    TParametresStatutProfesseur* parametresStatut = b.Base->ObjetRequis<TParametresStatutProfesseur>();
};

}  // namespace

TEST_F(Ressource, TheTableHasItsTwentySixKeysBesideTheIdentAndReferencesAddNone) {
    // 26 keys plus the ident make 27. The number has to follow when a key is added or removed,
    // while a reference to another table leaves it as it is.
    EXPECT_EQ(ressources->NombreHooks(), 27);
}

// Logins are unique across genres and compared without case. Empty logins stay out of the
// comparison, so several resources may have none.
TEST_F(Ressource, TwoResourcesNeverShareALoginWhateverTheCaseButMayBothHaveNone) {
    const uint32_t a = Ajouter(GenreR::Professeur, "Durand", "jdurand");
    const uint32_t sansLogin1 = Ajouter(GenreR::Professeur, "Martin");
    // A room without login joins a teacher without login: two empty logins side by side, and both
    // inserts must give a row number.
    EXPECT_NE(Ajouter(GenreR::Salle, "B12"), 0u);
    EXPECT_NE(sansLogin1, 0u);
    // The login belongs to a teacher and the newcomer is a class, so the refusal shows that the
    // genre plays no part in the comparison.
    EXPECT_THROW(Ajouter(GenreR::Classe, "6A", "JDurand"), EExceptionCreationImpossible);

    TypeRessource r;
    // Reading the row first keeps its other fields, so the change that follows touches only the
    // login.
    ressources->LireArticle(sansLogin1, r);
    r.IdentifiantConnexion = "JDURAND";
    EXPECT_THROW(ressources->ModifierArticle(sansLogin1, r), EExceptionModificationImpossible);
    // Same record and same row as the refused change. Only the login differs, which shows that the
    // clash alone caused the refusal.
    r.IdentifiantConnexion = "mmartin";
    ressources->ModifierArticle(sansLogin1, r);
    // Dropping the login frees it.
    ressources->LireArticle(a, r);
    r.IdentifiantConnexion.clear();
    ressources->ModifierArticle(a, r);
    // JDURAND would clash with jdurand; it is accepted now only because row a no longer holds that
    // login.
    EXPECT_NE(Ajouter(GenreR::Professeur, "Durand", "JDURAND"), 0u);
}

// The proposal is the text without its blanks. If a row already holds it, a number is appended,
// starting at 2 and rising until no login matches.
TEST_F(Ressource, FreeLoginDropsBlanksThenCountsFromTwo) {
    EXPECT_EQ(ressources->ProposerNomLibre("jean dupont"), "jeandupont");
    // Nothing but blanks leaves an empty proposal, which gets no number.
    EXPECT_EQ(ressources->ProposerNomLibre("   "), "");
    EXPECT_EQ(ressources->ProposerNomLibre(""), "");
    Ajouter(GenreR::Professeur, "Dupont", "JeanDupont");
    // JeanDupont matches jeandupont without regard to case, so the bare form is taken and 2 is the
    // first number tried.
    EXPECT_EQ(ressources->ProposerNomLibre("jean dupont"), "jeandupont2");
    Ajouter(GenreR::Professeur, "Dupont", "JEANDUPONT2");
    // Blanks before, between and after the words all go. By now jeandupont and jeandupont2 are
    // both taken, the second in capitals, so 3 is next.
    EXPECT_EQ(ressources->ProposerNomLibre(" jean  dupont "), "jeandupont3");
    EXPECT_EQ(ressources->ProposerNomLibre("   "), "");
}

TEST_F(Ressource, ReadsOfAMissingResourceAnswerWithoutRaisingSaveTheExtendedForm) {
    TypeRessource r = Nouvelle(GenreR::Classe, "6A");
    r.Identifiant = "ext-6A";
    const uint32_t classe = ressources->AjouterArticle(r);
    const uint32_t prof = Ajouter(GenreR::Professeur, "Sans identifiant");
    const uint32_t supprime = Ajouter(GenreR::Groupe, "Parti");
    // The number stays in supprime but names no row any more, which makes it the missing resource
    // of the checks below.
    ressources->SupprimerArticle(supprime);

    EXPECT_EQ(ressources->GetGenre(classe), GenreR::Classe);
    EXPECT_EQ(ressources->GetGenre(prof), GenreR::Professeur);
    // Salle is the answer for number 0 and for a deleted row, the same as for a real room, so
    // GetGenre cannot tell a caller whether a resource exists.
    EXPECT_EQ(ressources->GetGenre(0), GenreR::Salle);
    EXPECT_EQ(ressources->GetGenre(supprime), GenreR::Salle);

    EXPECT_EQ(ressources->GetIdentifiant(classe), "ext-6A");
    // A row that was given no identifier answers one blank and a missing row an empty string, so
    // the two cases can be told apart.
    EXPECT_EQ(ressources->GetIdentifiant(prof), " ");
    EXPECT_EQ(ressources->GetIdentifiant(supprime), "");

    EXPECT_EQ(ressources->GetRessourceEx(classe), (TypeRessourceEx{TypeGenreRessourceEx::ClasseEx, classe}));
    // GetRessourceEx throws for a missing row, as LireArticle does. EssayerLireArticle is the read
    // that reports the same case by returning false.
    EXPECT_THROW(ressources->GetRessourceEx(supprime), EExceptionArticleInexistant);
    EXPECT_THROW(ressources->LireArticle(supprime, r), EExceptionArticleInexistant);
    EXPECT_FALSE(ressources->EssayerLireArticle(supprime, r));
}

// TD and Option share PartieEx, so the genre cannot be found again from the extended kind alone.
TEST_F(Ressource, GenresMapToExtendedKinds) {
    struct Cas {
        GenreR genre;
        TypeGenreRessourceEx attendu;
    };
    // The last case casts 6, which is none of the six genres listed before it, and expects
    // InvalideEx instead of a real kind.
    for (const Cas& c : {Cas{GenreR::Professeur, TypeGenreRessourceEx::ProfesseurEx},
                         Cas{GenreR::Groupe, TypeGenreRessourceEx::GroupeEx},
                         Cas{GenreR::Classe, TypeGenreRessourceEx::ClasseEx},
                         Cas{GenreR::TD, TypeGenreRessourceEx::PartieEx},
                         Cas{GenreR::Option, TypeGenreRessourceEx::PartieEx},
                         Cas{GenreR::Salle, TypeGenreRessourceEx::SalleEx},
                         Cas{GenreR(6), TypeGenreRessourceEx::InvalideEx}})
        EXPECT_EQ(GenreRessourceEnGenreRessourceEx(c.genre), c.attendu) << int(c.genre);
    // Three genres give two kinds, because TD and Option fall on the same element of the set.
    EXPECT_EQ(GenresRessourceEnGenresRessourceEx({GenreR::TD, GenreR::Option, GenreR::Salle}),
              (TypeGenresRessourcesEx{TypeGenreRessourceEx::PartieEx, TypeGenreRessourceEx::SalleEx}));
    EXPECT_EQ(GenresRessourceEnGenresRessourceEx({}), TypeGenresRessourcesEx{});
}

TEST_F(Ressource, TeacherDefaultsComeFromTheDefaultStatusAndTheSettings) {
    // The settings must be in place before Nouvelle is called, since the defaults are computed at
    // that moment and stored in the record.
    parametresStatut->SetNbMoisParDefaut(10);
    configuration->SetIndicatifSMSDefaut("+33");
    TypeCopieUtilisateur copie;
    // 7 is the number the fixture gave to the connected user. The owner of a new resource is the
    // row number of that user's copy, which is why the copy is added before the resource.
    copie.NoOriginal = 7;
    const uint32_t copieConnecte = copies->AjouterArticle(copie);

    // Without a default status and CFA off, every quota is 0.
    TypeRessource r = Nouvelle(GenreR::Professeur);
    EXPECT_EQ(r.NumeroStatut, 0u);
    EXPECT_EQ(r.QuotiteService, 0);
    EXPECT_EQ(r.QuotiteT1, 0);
    EXPECT_EQ(r.QuotiteT2, 0);
    EXPECT_EQ(r.QuotiteT3, 0);
    EXPECT_EQ(r.NombreMoisDeTravail, 10);
    EXPECT_EQ(r.Telephone.Portable.Indicatif, configuration->IndicatifSMSDefaut());
    EXPECT_EQ(r.Proprietaire, copieConnecte);
    EXPECT_TRUE(r.EstPublie);
    EXPECT_EQ(r.DomaineModifie, cDomainePlein);
    EXPECT_EQ(r.Couleur, TColor(8421504));

    // Coefficient (1800 - 1000 - 200) / 1000 = 0.6.
    const uint32_t defaut = AjouterStatut("Défaut", 1800, 1000, true);
    struct Cas {
        bool cfa;
        int32_t service, t3;
    };
    // T2 is 0.6 times 1000, so 600, whether CFA is on or off. T3 is what the service leaves after
    // T1 and T2: with CFA off the service is 0, and 0 - 1000 - 600 gives -1600; with CFA on, 1800
    // - 1000 - 600 gives 200. A negative T3 is thus an expected default.
    for (const Cas& c : {Cas{false, 0, -1600}, Cas{true, 1800, 200}}) {
        SCOPED_TRACE(c.cfa);
        configuration->SetActivationCFA(c.cfa);
        // Built again in each round, because a record filled earlier keeps the quotas computed
        // under the previous setting.
        r = Nouvelle(GenreR::Professeur);
        EXPECT_EQ(r.NumeroStatut, defaut);
        EXPECT_EQ(r.QuotiteService, c.service);
        EXPECT_EQ(r.QuotiteT1, 1000);
        EXPECT_EQ(r.QuotiteT2, 600);
        EXPECT_EQ(r.QuotiteT3, c.t3);
        // Both ceilings come unchanged from the status, where AjouterStatut put 30 and 90.
        EXPECT_EQ(r.QuotiteT1MaxHebdo, 30);
        EXPECT_EQ(r.QuotiteT1MaxCycle, 90);
        EXPECT_FALSE(r.AvecReceptionSMS);
        EXPECT_FALSE(r.AvecReceptionEMAIL);
    }
}

TEST_F(Ressource, ClassRoomAndOtherDefaultsFollowTheGenre) {
    TypeSite site;
    sites->InitialiserArticle(&site);
    site.Nom = TypeChaineCourte30(u"Nord");
    sites->AjouterArticle(site);
    // The same record serves for a second row. Nord was added while the flag was still off, so two
    // sites exist and Sud alone is the default.
    site.Nom = TypeChaineCourte30(u"Sud");
    site.EstParDefaut = true;
    const uint32_t siteDefaut = sites->AjouterArticle(site);
    TypeCalendrier calendrier;
    calendriers->InitialiserArticle(&calendrier);
    calendrier.EstParDefaut = true;
    const uint32_t calendrierDefaut = calendriers->AjouterArticle(calendrier);

    const TypeRessource classe = Nouvelle(GenreR::Classe);
    EXPECT_EQ(classe.NumeroCalendrier, calendrierDefaut);
    EXPECT_TRUE(classe.LiensSelonEleves);
    const TypeRessource salle = Nouvelle(GenreR::Salle);
    EXPECT_EQ(salle.NombreSalles, 1);
    EXPECT_EQ(salle.Protection, TypeProtectionAcces::AccesLibre);
    // The flag decides, not the order of the rows: Sud was added second and is still the site
    // chosen.
    EXPECT_EQ(salle.NumeroSite, siteDefaut);
    EXPECT_TRUE(salle.AccessibleALAReservation);
    for (GenreR genre : {GenreR::Groupe, GenreR::TD, GenreR::Option}) {
        SCOPED_TRACE(int(genre));
        const TypeRessource r = Nouvelle(genre);
        EXPECT_EQ(r.Genre, genre);
        // A default calendar exists at this point, yet these three genres are left without one.
        EXPECT_EQ(r.NumeroCalendrier, 0u);
        EXPECT_EQ(r.NombreSalles, 0);
        EXPECT_EQ(r.Couleur, cCouleurRessourceParDefaut);
        EXPECT_TRUE(r.Telephone.Portable.Indicatif.isEmpty());
    }
    // The defaults start from a clean record: nothing of a previous one is left.
    TypeRessource sale = salle;
    // The copy starts as a room with the default site, then gets a name and a count of four. All
    // three must be gone after the reset, so defaults that wrote only some fields would fail here.
    sale.Nom = "reste";
    sale.NombreSalles = 4;
    ressources->InitialiserArticleDeGenre(sale, GenreR::Groupe);
    EXPECT_TRUE(sale.Nom.isEmpty());
    EXPECT_EQ(sale.NombreSalles, 0);
    EXPECT_EQ(sale.NumeroSite, 0u);
}

// A lone site does not become the default for being the only one. Without the flag the room keeps
// 0, which stands for no site.
TEST_F(Ressource, ARoomWithoutDefaultSiteHasNone) {
    TypeSite site;
    sites->InitialiserArticle(&site);
    site.Nom = TypeChaineCourte30(u"Nord");
    sites->AjouterArticle(site);
    EXPECT_EQ(Nouvelle(GenreR::Salle).NumeroSite, 0u);
}

// The genres are added in a mixed order, so insertion order alone could not give the expected list
// of two genres.
TEST_F(Ressource, ListsByGenreKeepGenreOrderThenNumberOrder) {
    const uint32_t option1 = Ajouter(GenreR::Option, "O1");
    const uint32_t td1 = Ajouter(GenreR::TD, "T1");
    const uint32_t prof = Ajouter(GenreR::Professeur, "P");
    const uint32_t option2 = Ajouter(GenreR::Option, "O2");
    const uint32_t td2 = Ajouter(GenreR::TD, "T2");
    // Starts with a value that no call may keep: a list is replaced, not appended to, even when no
    // genre is asked for.
    std::vector<uint32_t> liste{99};
    ressources->ListerRessourcesDeGenres({}, liste);
    EXPECT_TRUE(liste.empty());
    ressources->ListerRessourcesDeGenres({GenreR::Option, GenreR::TD}, liste);
    // TD comes before Option although the request names Option first. Within a genre the lower row
    // number comes first.
    EXPECT_EQ(liste, (std::vector<uint32_t>{td1, td2, option1, option2}));
    ressources->ListerRessourcesDeGenre(GenreR::Professeur, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{prof});
    EXPECT_EQ(ressources->NombreRessourcesDeGenre(GenreR::Option), 2);
    EXPECT_EQ(ressources->NombreRessourcesDeGenre(GenreR::Salle), 0);
}

TEST_F(Ressource, ListsByReferenceTakeOnlyTheGenresTheyName) {
    TypeCivilite civilite{};
    const uint32_t madame = civilites->AjouterArticle(civilite);
    const uint32_t statut = AjouterStatut("Certifié", 0, 0, false);
    TypeSite site;
    sites->InitialiserArticle(&site);
    const uint32_t nord = sites->AjouterArticle(site);
    TypeCalendrier calendrier;
    calendriers->InitialiserArticle(&calendrier);
    const uint32_t semestres = calendriers->AjouterArticle(calendrier);

    // Every genre given every reference: each list keeps only its own genres.
    std::vector<uint32_t> parGenre;
    // The position in this list is the index into parGenre: 0 teacher, 1 group, 2 class, 3 TD, 4
    // option, 5 room. The checks below depend on it.
    for (GenreR genre :
         {GenreR::Professeur, GenreR::Groupe, GenreR::Classe, GenreR::TD, GenreR::Option, GenreR::Salle}) {
        TypeRessource r = Nouvelle(genre);
        r.NumeroCivilite = madame;
        r.NumeroStatut = statut;
        r.NumeroSite = nord;
        r.NumeroCalendrier = semestres;
        parGenre.push_back(ressources->AjouterArticle(r));
    }
    std::vector<uint32_t> liste;
    ressources->ListerProfesseursDeCivilite(madame, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{parGenre[0]});
    ressources->ListerProfesseursDeStatut(statut, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{parGenre[0]});
    ressources->ListerSallesDeSite(nord, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{parGenre[5]});
    ressources->ListerClassesEtPartiesDeCalendrier(semestres, liste);
    // Class, TD and option, in that order. The group holds the same calendar but is left out.
    EXPECT_EQ(liste, (std::vector<uint32_t>{parGenre[2], parGenre[3], parGenre[4]}));
    // No copy of the connected user was added in this test, so the owner is 0 throughout, and 0
    // works as an ordinary key that finds all six.
    ressources->ListerRessourcesDeProprietaire(0, liste);
    EXPECT_EQ(liste, parGenre);
    // The one room has a site, so nothing is listed under 0.
    ressources->ListerSallesDeSite(0, liste);
    EXPECT_TRUE(liste.empty());
}

TEST_F(Ressource, ListsByAddressReadTheirKeys) {
    TXiPays* pays = b.Table<TXiPays>();
    TXiLieu* lieux = b.Table<TXiLieu>();
    TXiProvince* provinces = b.Table<TXiProvince>();
    TypePays p{};
    p.Nom = "France";
    const uint32_t france = pays->AjouterArticle(p);
    TypeLieu l{};
    l.Libelle = "Lyon";
    const uint32_t lyon = lieux->AjouterArticle(l);
    TypeProvince pr{};
    pr.Nom = "Rhône";
    const uint32_t rhone = provinces->AjouterArticle(pr);

    TypeRessource r = Nouvelle(GenreR::Professeur, "A");
    // The teacher gets only a town, the room only a country and a province. Each list below can
    // then find just one of the two, and a mixed-up key would show.
    r.Adresse.Ville = lyon;
    const uint32_t a = ressources->AjouterArticle(r);
    r = Nouvelle(GenreR::Salle, "B");
    r.Adresse.NumeroPays = france;
    r.Adresse.NumeroProvince = rhone;
    const uint32_t s = ressources->AjouterArticle(r);
    std::vector<uint32_t> liste;
    ressources->ListerRessourcesDeVille(lyon, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{a});
    ressources->ListerRessourcesDePays(france, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{s});
    ressources->ListerRessourcesDeProvince(rhone, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{s});
    // 0 is looked up like another town number and returns the resources without a town, here the
    // room.
    ressources->ListerRessourcesDeVille(0, liste);
    EXPECT_EQ(liste, std::vector<uint32_t>{s});
    // A place a resource lives in stays.
    EXPECT_THROW(lieux->SupprimerArticle(lyon), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Ressource, AReferenceToNoRowIsRefusedAndAReferencedRowStays) {
    TypeRessource r = Nouvelle(GenreR::Salle);
    // No site was added, so 5 can name no row. The refused insert stores nothing, as the count of
    // 0 further down confirms.
    r.NumeroSite = 5;
    EXPECT_THROW(ressources->AjouterArticle(r), EExceptionReferencementInvalide);
    r = Nouvelle(GenreR::Professeur);
    r.NumeroStatut = 3;
    EXPECT_THROW(ressources->AjouterArticle(r), EExceptionReferencementInvalide);
    EXPECT_EQ(ressources->NombreArticles(), 0);

    const uint32_t statut = AjouterStatut("Certifié", 0, 0, false);
    // The record of the refused insert is used again with only the status number replaced, now by
    // that of an existing row.
    r.NumeroStatut = statut;
    ressources->AjouterArticle(r);
    // Without this refusal the teacher just added would be left with a status number that names no
    // row.
    EXPECT_THROW(statuts->SupprimerArticle(statut), EExceptionReferencementArticleSurSuppression);
}
