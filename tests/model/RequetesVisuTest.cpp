// Display texts of things and persons: the option-driven texts, the name formats, the
// person interface of messages and the display sorts, on the tiny generated planning with
// the few rows each case needs.
#include <gtest/gtest.h>

#include "foundation/runtime/DateHeure.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Responsable.h"
#include "model/planning/Stage.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/reference/Site.h"
#include "model/users/CopieUtilisateur.h"
#include "model/visu/RequetesVisu.h"
#include "model/visu/RequetesVisuPersonnes.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/FixtureRequetesRessources.h"

namespace orv {
namespace {

using GRv = TypeGenreRessource;
using enum TypeParametreAffichage;

// Checks the texts shown for persons, resources, courses, subjects and durations, and the order in
// which display lists are sorted. The fixture first records a title, a country, a place and an
// address, and its builders then add persons that refer to them. Tests mostly walk a table of
// cases: options or a format number go in, and the text written to an out parameter or returned is
// compared. Persons of different kinds are reached through one message interface, so the same
// checks serve them all. Sort tests pass numbers in a mixed order and compare the whole sorted
// list.
struct RequetesVisu : test::FixtureRequetesRessources {
    // The order matters: the place stores the number of the country, and the address stores both.
    // The builders below copy these members, so they must be filled before a person is added.
    RequetesVisu() {
        Civilites = B->ObjetRequis<TXiCivilite>();
        TypeCivilite c;
        Civilites->InitialiserArticle(&c);
        c.Nom = QStringLiteral("Docteur");
        Docteur = Civilites->AjouterArticle(c);
        auto* pays = B->ObjetRequis<TXiPays>();
        TypePays p;
        pays->InitialiserArticle(&p);
        p.Code = QStringLiteral("BE");
        p.Nom = QStringLiteral("Belgique");
        p.Nationalite = QStringLiteral("Belge");
        Belgique = pays->AjouterArticle(p);
        auto* lieux = B->ObjetRequis<TXiLieu>();
        TypeLieu l;
        lieux->InitialiserArticle(&l);
        l.NumeroPays = Belgique;
        l.Libelle = QStringLiteral("Liège");
        Liege = lieux->AjouterArticle(l);
        Adresse.Adresse1 = QStringLiteral("3 rue Haute");
        Adresse.CodePostal = QStringLiteral("4000");
        Adresse.Ville = Liege;
        Adresse.NumeroPays = Belgique;
    }

    // Leaves every field but the name as initialised; the sorts by site need no more than that.
    uint32_t Site(const QString& ANom) {
        auto* sites = B->ObjetRequis<TXiSite>();
        TypeSite s;
        sites->InitialiserArticle(&s);
        s.Nom = TypeChaineCourte30(ANom);
        return sites->AjouterArticle(s);
    }
    // The row is created with its name alone and completed by a second write. The code stays empty
    // unless given, which the sort by code and the display of codes depend on.
    uint32_t Professeur(const QString& ANom, const QString& APrenom, const QString& ACode = {}) {
        const uint32_t n = Nouvelle(GRv::Professeur, ANom);
        return Modifier(n, [&](TypeRessource& r) {
            r.Prenom = APrenom;
            r.Code = ACode;
            r.NumeroCivilite = Docteur;
            r.Adresse = Adresse;
        });
    }
    // Birthplace and nationality are stored as numbers of the place and the country, so their
    // texts are found by following those numbers.
    uint32_t Eleve(const QString& ANom, const QString& APrenom) {
        TypeEleve e;
        Eleves->InitialiserArticle(&e);
        e.Nom = ANom;
        e.Prenom = APrenom;
        e.NumeroCivilite = Docteur;
        e.Adresse = Adresse;
        e.InfoNaissance.NumeroLieu = Liege;
        e.InfoNaissance.Nationalite = Belgique;
        return Eleves->AjouterArticle(e);
    }
    // A company answers the person queries with its contact, not with its own name: title, last
    // name and first name are read from Responsable.
    uint32_t Entreprise(const QString& ANom) {
        auto* entreprises = B->ObjetRequis<TXiEntreprise>();
        TypeEntreprise e;
        entreprises->InitialiserArticle(&e);
        e.Nom = ANom;
        e.Adresse = Adresse;
        e.Responsable.NumeroCivilite = Docteur;
        e.Responsable.Nom = QStringLiteral("Lambert");
        e.Responsable.Prenoms = QStringLiteral("luc");
        return entreprises->AjouterArticle(e);
    }
    // No address is set here. The one expected for a supervisor is reached through
    // NumeroEntreprise, so the company must be added first.
    uint32_t MaitreDeStage(uint32_t AEntreprise) {
        auto* maitres = B->ObjetRequis<TXiMaitreDeStage>();
        TypeMaitreDeStage m;
        maitres->InitialiserArticle(&m);
        m.NumeroCivilite = Docteur;
        m.Nom = QStringLiteral("Roux");
        m.Prenoms = QStringLiteral("Rémi");
        m.NumeroEntreprise = AEntreprise;
        return maitres->AjouterArticle(m);
    }
    // Staff get a title and names but no address, and the address queries are expected to answer
    // with empty text for them.
    uint32_t Personnel(const QString& ANom, const QString& APrenoms) {
        auto* personnels = B->ObjetRequis<TXiPersonnel>();
        TypePersonnel p;
        personnels->InitialiserArticle(&p);
        p.NumeroCivilite = Docteur;
        p.Nom = ANom;
        p.Prenoms = APrenoms;
        return personnels->AjouterArticle(p);
    }
    uint32_t Responsable() {
        auto* responsables = B->ObjetRequis<TXiResponsable>();
        TypeResponsable r;
        responsables->InitialiserArticle(&r);
        r.NumeroCivilite = Docteur;
        r.Nom = QStringLiteral("Petit");
        r.Prenoms = QStringLiteral("Paul");
        r.Adresse = Adresse;
        return responsables->AjouterArticle(r);
    }
    // Each person kind's query through the interface message merging uses.
    template <class Q>
    Ref<IRequetesVisuIndividuMessage> Interface() {
        // Goes from the concrete query to its IInterface base, then asks that object for the
        // message interface. Callers assert the result before using it, since a query without the
        // interface could not be tested further.
        return Supports<IRequetesVisuIndividuMessage>(static_cast<IInterface*>(B->ObjetRequis<Q>()));
    }

    TXiCivilite* Civilites = nullptr;
    // Row numbers set by the constructor; 0 means not yet recorded.
    uint32_t Docteur = 0, Belgique = 0, Liege = 0;
    TypeAdresse Adresse;
};

// --- names of persons ---

TEST_F(RequetesVisu, NameFormatsOfATeacherAndTheStudentsFirstFirstName) {
    // The first name is in lower case on purpose: it shows that full names are given as recorded
    // and that initials are what gets capitalised.
    const uint32_t martin = Professeur(QStringLiteral("Martin"), QStringLiteral("jean"));
    const uint32_t seul = Professeur(QStringLiteral("Durand"), QString());
    const uint32_t eleve = Eleve(QStringLiteral("Blanc"), QStringLiteral("Anne Marie"));
    // The leading space checks that the first word is looked for after the blanks, giving Marie
    // and not an empty text.
    const uint32_t espace = Eleve(QStringLiteral("Noir"), QStringLiteral(" Marie Anne"));
    auto prof = Interface<TRequetesVisuProfesseur>();
    auto eleves = Interface<TRequetesVisuEleve>();
    ASSERT_TRUE(prof && eleves);
    // Q is a plain pointer; the Ref variables above keep the queries alive while the table is
    // used.
    struct Cas {
        IRequetesVisuIndividuMessage* Q;
        uint32_t Personne;
        int32_t Format;
        const char16_t* Attendu;
    };
    // Formats 0 to 11 combine title, last name and first name or initials, and several later
    // numbers repeat one of them: 12 and 15 give what 2 gives, 16 gives 3, 17 gives 4. Without a
    // first name the formats leave no stray blank, and format 7 falls back to one initial with a
    // dot, D. for Durand. Format 20 answers for a student but not for a teacher. Unknown formats
    // and unknown persons give an empty text.
    const Cas cas[] = {
        {prof.get(), martin, 0, u"Martin"},
        {prof.get(), martin, 1, u"Docteur Martin"},
        {prof.get(), martin, 2, u"jean"},
        {prof.get(), martin, 3, u"Martin jean"},
        {prof.get(), martin, 4, u"Docteur Martin jean"},
        {prof.get(), martin, 5, u"Martin J."},
        {prof.get(), martin, 6, u"Docteur Martin J."},
        {prof.get(), martin, 7, u"MJ"},
        {prof.get(), martin, 8, u"J. Martin"},
        {prof.get(), martin, 9, u"Docteur J. Martin"},
        {prof.get(), martin, 10, u"jean Martin"},
        {prof.get(), martin, 11, u"Docteur jean Martin"},
        {prof.get(), martin, 12, u"jean"},
        {prof.get(), martin, 13, u""},
        {prof.get(), martin, 14, u""},
        {prof.get(), martin, 15, u"jean"},
        {prof.get(), martin, 16, u"Martin jean"},
        {prof.get(), martin, 17, u"Docteur Martin jean"},
        {prof.get(), martin, 18, u""},
        {prof.get(), martin, 20, u""},  // students only
        {prof.get(), martin, 21, u""},
        {prof.get(), martin, -1, u""},
        {prof.get(), seul, 7, u"D."},
        {prof.get(), seul, 5, u"Durand"},
        {prof.get(), seul, 8, u"Durand"},
        {prof.get(), seul, 10, u"Durand"},
        {prof.get(), 9999, 0, u""},
        {eleves.get(), eleve, 20, u"Anne"},
        {eleves.get(), eleve, 3, u"Blanc Anne Marie"},
        {eleves.get(), eleve, 7, u"BA"},
        {eleves.get(), eleve, 18, u""},
        {eleves.get(), espace, 20, u"Marie"},
    };
    // The format and the person's number are printed on failure, because the expected text alone
    // does not tell the cases apart: several are empty.
    for (const Cas& c : cas)
        EXPECT_EQ(c.Q->GetNomFormate(c.Personne, c.Format), QString::fromUtf16(c.Attendu))
            << "format " << c.Format << " of " << c.Personne;
}

TEST_F(RequetesVisu, InitialsTakeEachHyphenatedPartOfTheFirstWord) {
    // The walk stops at the first blank, so marc is ignored. Within jean-pierre each part gives a
    // capital and a dot, and the hyphen is kept: J.-P.
    EXPECT_EQ(InitialesDuPrenom(QStringLiteral("jean-pierre marc")), QStringLiteral("J.-P."));
    // The leading blank and the empty part before the hyphen give nothing, and the accented letter
    // is capitalised with its accent.
    EXPECT_EQ(InitialesDuPrenom(QStringLiteral(" -élodie")), QStringLiteral("É."));
    EXPECT_EQ(InitialesDuPrenom(QString()), QString());
}

TEST_F(RequetesVisu, EveryPersonKindAnswersThroughTheMessageInterface) {
    // Added before the table because two cases need it: the company itself and the supervisor who
    // works there.
    const uint32_t entreprise = Entreprise(QStringLiteral("Acier SA"));
    // Each case holds its own Ref, since the queries are obtained while the table is being built.
    // The expected address also decides whether a postal code is expected.
    struct Cas {
        Ref<IRequetesVisuIndividuMessage> Q;
        uint32_t Personne;
        const char16_t* Nom;      // format 3
        const char16_t* Adresse;  // first line
        const char16_t* Ville;
        const char16_t* Pays;
    };
    const Cas cas[] = {
        {Interface<TRequetesVisuProfesseur>(), Professeur(QStringLiteral("Martin"), QStringLiteral("Jean")),
         u"Martin Jean", u"3 rue Haute", u"Liège", u"Belgique"},
        {Interface<TRequetesVisuEleve>(), Eleve(QStringLiteral("Blanc"), QStringLiteral("Anne")),
         u"Blanc Anne", u"3 rue Haute", u"Liège", u"Belgique"},
        {Interface<TRequetesVisuResponsable>(), Responsable(), u"Petit Paul", u"3 rue Haute", u"Liège",
         u"Belgique"},
        {Interface<TRequetesVisuEntreprise>(), entreprise, u"Lambert luc", u"3 rue Haute", u"Liège",
         u"Belgique"},
        // A supervisor's address is the company's; staff have none.
        {Interface<TRequetesVisuMaitreDeStage>(), MaitreDeStage(entreprise), u"Roux Rémi", u"3 rue Haute",
         u"Liège", u"Belgique"},
        {Interface<TRequetesVisuLogisticiens>(), Personnel(QStringLiteral("Morel"), QStringLiteral("Marc")),
         u"Morel Marc", u"", u"", u""},
    };
    // One set of checks runs on every kind, so a kind that differs, such as staff without an
    // address, is described by its expected texts and not by a branch.
    for (const Cas& c : cas) {
        ASSERT_TRUE(c.Q);
        // Adds the person's name to the failure messages of this round, as the checks themselves
        // do not print it.
        SCOPED_TRACE(QString::fromUtf16(c.Nom).toStdString());
        EXPECT_EQ(c.Q->GetCivilite(c.Personne), QStringLiteral("Docteur"));
        EXPECT_EQ(c.Q->GetNomFormate(c.Personne, 3), QString::fromUtf16(c.Nom));
        EXPECT_EQ(c.Q->GetNomFormate(c.Personne, 13), QString());
        EXPECT_EQ(c.Q->GetAdresse1(c.Personne), QString::fromUtf16(c.Adresse));
        EXPECT_EQ(c.Q->GetAdresse2(c.Personne), QString());
        // An empty expected address starts with the terminating zero, so the test on its first
        // character asks for 4000 where there is an address and for nothing otherwise.
        EXPECT_EQ(c.Q->GetCodePostal(c.Personne), *c.Adresse ? QStringLiteral("4000") : QString());
        EXPECT_EQ(c.Q->GetVille(c.Personne), QString::fromUtf16(c.Ville));
        EXPECT_EQ(c.Q->GetPays(c.Personne), QString::fromUtf16(c.Pays));
        EXPECT_EQ(c.Q->GetComplementAdresse(c.Personne), QString());
        // Not a row: nothing at all.
        EXPECT_EQ(c.Q->GetCivilite(c.Personne + 1000), QString());
        // Adding 1000 leads past the few rows of this small planning, so the number belongs to no
        // person.
        EXPECT_EQ(c.Q->GetNomFormate(c.Personne + 1000, 0), QString());
    }
}

TEST_F(RequetesVisu, AStaffMemberStandingForAUserIsNamedAsTheUsersBaseNamesIt) {
    auto* copies = B->ObjetRequis<TXiCopieUtilisateur>();
    auto* personnels = B->ObjetRequis<TXiPersonnel>();
    test::TBaseUtilisateursEssai utilisateurs;
    // The user is created with a last name, then read, completed and written back, so that the
    // fields not touched here keep their values.
    const uint32_t u = utilisateurs.Utilisateur(QStringLiteral("Garnier"));
    TypeUtilisateur fiche;
    utilisateurs.Utilisateurs().LireArticle(u, fiche);
    fiche.Civilite = QStringLiteral("Mme");
    fiche.Prenom = QStringLiteral("Julie");
    utilisateurs.Utilisateurs().ModifierArticle(u, fiche);
    TypeCopieUtilisateur c;
    copies->InitialiserArticle(&c);
    // The copy carries another name than the user, Copie against Garnier, so the expected text
    // shows which of the two records was used.
    c.NoOriginal = u;
    c.Nom = QStringLiteral("Copie");
    const uint32_t copie = copies->AjouterArticle(c);
    const uint32_t personnel = Personnel(QStringLiteral("Morel"), QStringLiteral("Marc"));
    TypePersonnel p;
    personnels->LireArticle(personnel, p);
    // Both fields are needed: the kind says that the staff row stands for a user, and
    // NoTableExterne gives the copy, whose NoOriginal leads on to the user.
    p.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
    p.NoTableExterne = copie;
    personnels->ModifierArticle(personnel, p);
    // Obtained before the users base is registered and kept afterwards. The change of answer below
    // therefore shows that the users base is looked for when a name is asked, not when the query
    // is fetched.
    auto visu = Interface<TRequetesVisuLogisticiens>();
    // Without a users base the staff record speaks.
    EXPECT_EQ(visu->GetNomFormate(personnel, 4), QStringLiteral("Docteur Morel Marc"));
    // From here on the chain from staff row to copy to user can be followed, and the staff row's
    // own title and names no longer show.
    utilisateurs.Enregistrer(0);
    EXPECT_EQ(visu->GetCivilite(personnel), QStringLiteral("Mme"));
    EXPECT_EQ(visu->GetNomFormate(personnel, 4), QStringLiteral("Mme Garnier Julie"));
}

// --- display texts ---

TEST_F(RequetesVisu, DisplayTextsOfPersonsFollowTheirOptions) {
    auto* profs = B->ObjetRequis<TRequetesVisuProfesseur>();
    auto* eleves = B->ObjetRequis<TRequetesVisuEleve>();
    // The hyphenated first name lets the initial option be seen to keep both parts, as J.-P.
    const uint32_t martin =
        Professeur(QStringLiteral("Martin"), QStringLiteral("jean-paul"), QStringLiteral("MJP"));
    const uint32_t blanc = Eleve(QStringLiteral("Blanc"), QStringLiteral("anne"));
    // Eleve chooses between the two queries, whose GetLibelle differ: the one for students takes
    // no separator.
    struct Cas {
        bool Eleve;
        TypeParametresAffichage Options;
        const char16_t* Attendu;
    };
    // The separator joins the code to the name, while title, last name and first name are joined
    // by blanks. With no options the last name is the default, unless PAI_SansValeurParDefaut
    // forbids it. A student asked for the code alone also falls back to the last name. Capitals
    // apply to the last name and leave recorded first names out of it, as the table asks for them
    // together with initials.
    const Cas cas[] = {
        {false, {PAI_Code, PAI_Nom}, u"MJP - Martin"},
        {false, {PAI_Civilite, PAI_Nom, PAI_Prenom}, u"Docteur Martin jean-paul"},
        {false, {PAI_Nom, PAI_Prenom, PAI_EnMajuscule, PAI_InitialeDuPrenom}, u"MARTIN J.-P."},
        {false, {PAI_Code}, u"MJP"},
        {false, {PAI_Prenom}, u"jean-paul"},
        {false, {}, u"Martin"},
        {false, {PAI_SansValeurParDefaut}, u""},
        {true, {PAI_Civilite, PAI_Nom, PAI_Prenom}, u"Docteur Blanc anne"},
        {true, {PAI_Nom}, u"Blanc "},  // a space stands where the first name would
        {true, {PAI_Nom, PAI_Prenom, PAI_InitialeDuPrenom, PAI_EnMajuscule}, u"BLANC A."},
        {true, {PAI_Code}, u"Blanc"},
    };
    for (const Cas& c : cas) {
        // Old text is put in first, so a query that leaves its output alone, above all where an
        // empty text is expected, fails the comparison.
        QString texte = QStringLiteral("vieux");
        if (c.Eleve)
            eleves->GetLibelle(blanc, c.Options, texte);
        else
            profs->GetLibelle(martin, c.Options, QStringLiteral(" - "), texte);
        EXPECT_EQ(texte, QString::fromUtf16(c.Attendu));
    }
    QString texte = QStringLiteral("vieux");
    // An unknown number empties the text and does not throw.
    profs->GetLibelle(9999, {PAI_Nom}, QStringLiteral(" "), texte);
    EXPECT_EQ(texte, QString());
}

TEST_F(RequetesVisu, DisplayTextsOfGroupsPartsClassesAndRooms) {
    const uint32_t groupe = Modifier(Nouvelle(GRv::Groupe, QStringLiteral("Anglais fort")),
                                     [](TypeRessource& r) { r.Code = QStringLiteral("ANG"); });
    const uint32_t classe = Modifier(Nouvelle(GRv::Classe, QStringLiteral("Sixième A"), 11),
                                     [](TypeRessource& r) { r.Code = QStringLiteral("6A"); });
    const uint32_t td = NouvellePartie(classe, GRv::TD, QStringLiteral("G1"), QStringLiteral("Groupes"));
    // Code and colour differ from those of the class, so each result shows which of the two
    // records it was taken from.
    Modifier(td, [](TypeRessource& r) {
        r.Code = QStringLiteral("g1");
        r.Couleur = 22;
    });
    const uint32_t option = NouvellePartie(classe, GRv::Option, QStringLiteral("Latin"), QString());
    // The room does have a site. When PAI_Site adds nothing below, the reason is therefore that
    // sites are switched off, which the assertion further down makes sure of.
    const uint32_t salle = Modifier(Nouvelle(GRv::Salle, QStringLiteral("Salle 12")), [&](TypeRessource& r) {
        r.Code = QStringLiteral("S12");
        r.NumeroSite = P.Sites.at(0);
    });
    auto* groupes = B->ObjetRequis<TRequetesVisuGroupe>();
    auto* classes = B->ObjetRequis<TRequetesVisuClasse>();
    auto* salles = B->ObjetRequis<TRequetesVisuSalle>();
    ASSERT_FALSE(B->ObjetRequis<TParametresSite>()->EstActive());
    enum Genre { G, C, S };
    // Quoi picks the query; the separator varies by case because some joints ignore it.
    struct Cas {
        Genre Quoi;
        uint32_t Numero;
        TypeParametresAffichage Options;
        const char16_t* Separateur;
        const char16_t* Attendu;
    };
    // Groups stand in square brackets unless chevrons are refused or no option is given. Parts are
    // preceded by angle brackets holding the class or the partition, empty when neither is asked;
    // PAI_CodeDiplome puts 6A there in place of the name. The slash separator joins g1 and G1 but
    // not the bracketed prefix. An unnamed partition of options reads Options. For a class, code
    // and name are joined by a dash whatever the separator, and PAI_Code alone still gives the
    // name.
    const Cas cas[] = {
        {G, groupe, {PAI_Code, PAI_Nom}, u" ", u"[ANG Anglais fort]"},
        {G, groupe, {PAI_Code, PAI_Nom, PAI_SansChevrons}, u" ", u"ANG Anglais fort"},
        {G, groupe, {PAI_Nom}, u" - ", u"[Anglais fort]"},
        {G, groupe, {}, u" - ", u"Anglais fort"},
        {C, td, {PAI_NomTDOpt}, u" ", u"<>G1"},
        {C, td, {PAI_NomTDOpt, PAI_Diplome}, u" ", u"<Sixième A> G1"},
        {C, td, {PAI_CodeTDOpt, PAI_NomTDOpt, PAI_Diplome, PAI_CodeDiplome}, u"/", u"<6A> g1/G1"},
        {C, td, {PAI_CodeTDOpt, PAI_NomTDOpt}, u"/", u"<>g1/G1"},
        {C, td, {PAI_NomTDOpt, PAI_Partition}, u" ", u"<Groupes> G1"},
        {C, td, {PAI_NomTDOpt, PAI_SansChevrons}, u" ", u"G1"},
        {C, td, {}, u" ", u"<>G1"},
        {C, option, {PAI_Partition}, u" ", u"<Options> Latin"},
        {C, classe, {PAI_CodeDiplome, PAI_NomDiplome}, u" ", u"6A - Sixième A"},
        {C, classe, {PAI_NomDiplome}, u" ", u"Sixième A"},
        {C, classe, {PAI_Code}, u" ", u"Sixième A"},
        {S, salle, {PAI_Code, PAI_Nom}, u" ", u"S12 Salle 12"},
        {S, salle, {PAI_Nom, PAI_Site}, u" ", u"Salle 12"},  // sites are not managed
        {S, salle, {PAI_Code, PAI_SansValeurParDefaut}, u" ", u"S12"},
    };
    for (const Cas& c : cas) {
        QString texte = QStringLiteral("vieux");
        const QString separateur = QString::fromUtf16(c.Separateur);
        switch (c.Quoi) {
            case G:
                groupes->GetLibelle(c.Numero, c.Options, separateur, texte);
                break;
            case C:
                classes->GetLibelle(c.Numero, c.Options, separateur, texte);
                break;
            case S:
                salles->GetLibelle(c.Numero, c.Options, separateur, texte);
                break;
        }
        EXPECT_EQ(texte, QString::fromUtf16(c.Attendu)) << "resource " << c.Numero;
    }
    // Neither colour can be -1 in the rows used, so both outputs must have been written.
    TColor couleurClasse = -1, couleurPartie = -1;
    QString texte;
    classes->GetLibelleEtCouleurs(td, {PAI_NomTDOpt}, couleurClasse, couleurPartie, QStringLiteral(" "),
                                  texte);
    // 11 comes from the class that the part belongs to, 22 from the part's own row.
    EXPECT_EQ(couleurClasse, 11);
    EXPECT_EQ(couleurPartie, 22);
}

TEST_F(RequetesVisu, ARoomInAGroupShowsTheGroupInAngleBrackets) {
    // NombreSalles = 2 makes this room a group; without it the link below would not give the other
    // room a group to show.
    const uint32_t groupe = Modifier(Nouvelle(GRv::Salle, QStringLiteral("Labos")), [](TypeRessource& r) {
        r.Code = QStringLiteral("LAB");
        r.NombreSalles = 2;
    });
    const uint32_t salle = Modifier(Nouvelle(GRv::Salle, QStringLiteral("Labo 1")),
                                    [](TypeRessource& r) { r.Code = QStringLiteral("L1"); });
    Lier(groupe, salle);
    auto* salles = B->ObjetRequis<TRequetesVisuSalle>();
    QString texte;
    // The group's code goes before the room's code and its name before the room's name. The two
    // halves are then joined by a dash, although the separator passed is a blank.
    salles->GetLibelle(salle, {PAI_Code, PAI_Nom, PAI_GroupeSalle}, QStringLiteral(" "), texte);
    EXPECT_EQ(texte, QStringLiteral("<LAB>L1 - <Labos>Labo 1"));
    salles->GetLibelle(salle, {PAI_Nom, PAI_GroupeSalle}, QStringLiteral(" "), texte);
    EXPECT_EQ(texte, QStringLiteral("<Labos>Labo 1"));
    // Without PAI_GroupeSalle the link to the group changes nothing, and the separator is used
    // again.
    salles->GetLibelle(salle, {PAI_Code, PAI_Nom}, QStringLiteral(" "), texte);
    EXPECT_EQ(texte, QStringLiteral("L1 Labo 1"));
}

TEST_F(RequetesVisu, DurationsAsHoursAndMinutes) {
    auto* visu = B->ObjetRequis<TRequetesVisuParametresTemps>();
    // Lengths are counted in half places, so one place is written as 2.
    struct Cas {
        int32_t PlacesParJour;  // over 10 hours
        int32_t DemiPlaces;
        const char16_t* Separateur;
        const char16_t* Attendu;
    };
    // At 20 places in 10 hours a place lasts 30 minutes and a half place 15: 10 halves make 150
    // minutes, 2h30. At 40 places a half lasts 7.5 minutes, and 11 of them, 82.5 minutes, are cut
    // to 1:22. Hours below ten are padded with a blank, an empty separator gives h, and lengths
    // beyond the ten-hour day are written as they are. With 30 places a day the text is empty.
    const Cas cas[] = {
        {20, 10, u"", u" 2h30"}, {20, 41, u"", u"10h15"},  {20, 0, u"", u" 0h00"},  {30, 10, u"", u""},
        {60, 13, u"", u" 1h05"}, {40, 11, u":", u" 1:22"}, {10, 3, u"h", u" 1h30"}, {10, 40, u"", u"20h00"},
    };
    for (const Cas& c : cas) {
        // Set before each call because the number of places in the day decides the length of a
        // half place.
        Temps->SetPlacesParJour(c.PlacesParJour);
        QString texte = QStringLiteral("vieux");
        visu->DureeEnTexte(c.DemiPlaces, texte, QString::fromUtf16(c.Separateur));
        EXPECT_EQ(texte, QString::fromUtf16(c.Attendu)) << c.PlacesParJour << " places, " << c.DemiPlaces;
    }
}

TEST_F(RequetesVisu, SubjectTypologyAndFamilyTexts) {
    auto* matieres = B->ObjetRequis<TXiMatiere>();
    TypeMatiere m;
    matieres->InitialiserArticle(&m);
    m.CodeMatiere = QStringLiteral("MATH");
    m.Libelle = QStringLiteral("Mathématiques");
    m.NomComplet = QStringLiteral("Mathématiques générales");
    m.CouleurMatiere = 0x123456;
    const uint32_t math = matieres->AjouterArticle(m);
    auto* visuMatiere = B->ObjetRequis<TRequetesVisuMatiere>();
    QString texte;
    TColor couleur = 0;
    // The three options yield the code, the label and the complete name in that order, with the
    // separator between each.
    visuMatiere->GetLibelleEtCouleur(math, {PAI_Code, PAI_Nom, PAI_LibelleLong}, couleur,
                                     QStringLiteral(" - "), texte);
    EXPECT_EQ(texte, QStringLiteral("MATH - Mathématiques - Mathématiques générales"));
    EXPECT_EQ(couleur, 0x123456);
    // Text and colour still hold the previous subject's values; an unknown one must replace both,
    // the colour by 0xFFFFFF.
    visuMatiere->GetLibelleEtCouleur(9999, {PAI_Code}, couleur, QStringLiteral(" "), texte);
    EXPECT_EQ(texte, QString());
    EXPECT_EQ(couleur, 0xFFFFFF);
    // With no option the label is the default, not the code or the complete name.
    visuMatiere->GetLibelle(math, {}, QStringLiteral(" "), texte);
    EXPECT_EQ(texte, QStringLiteral("Mathématiques"));

    auto* typologies = B->ObjetRequis<TXiTypologieCours>();
    // The default typology is added by the generator, so its number is searched for; 0 marks that
    // none was found, and the assertion stops the test there.
    uint32_t aucun = 0;  // the generator's default typology
    for (const uint32_t n : typologies->ListeNumeros())
        if (typologies->EstTypologieAucune(n)) aucun = n;
    ASSERT_NE(aucun, 0u);
    TypeTypologieCours t;
    typologies->InitialiserArticle(&t);
    t.Nom = QStringLiteral("TP");
    const uint32_t tp = typologies->AjouterArticle(t);
    auto* visuTypologie = B->ObjetRequis<TRequetesVisuTypologieCours>();
    // The flag hides the name of the default typology alone: true gives an empty text, false gives
    // Aucun, and TP is shown with true as well.
    visuTypologie->GetLibelle(aucun, true, texte);
    EXPECT_EQ(texte, QString());
    visuTypologie->GetLibelle(aucun, false, texte);
    EXPECT_EQ(texte, QStringLiteral("Aucun"));
    visuTypologie->GetLibelle(tp, true, texte);
    EXPECT_EQ(texte, QStringLiteral("TP"));
}

TEST_F(RequetesVisu, ListOfAStudentsClassesEndsWithEt) {
    const uint32_t eleve = Eleve(QStringLiteral("Blanc"), QStringLiteral("Anne"));
    // Each class is created and joined at once, in the order in which the names are expected in
    // the list.
    for (const char* nom : {"A", "B", "C"}) Inscrire(eleve, Nouvelle(GRv::Classe, QString::fromLatin1(nom)));
    auto* visu = B->ObjetRequis<TRequetesVisuEleve>();
    QString texte;
    // With true the last comma becomes et; with false the names are separated by commas
    // throughout.
    visu->GetListeRessources(eleve, true, texte);
    EXPECT_EQ(texte, QStringLiteral("A, B et C"));
    visu->GetListeRessources(eleve, false, texte);
    EXPECT_EQ(texte, QStringLiteral("A, B, C"));
    // A list of one shows that no joining word is added when there is nothing to join.
    const uint32_t seul = Eleve(QStringLiteral("Seul"), QString());
    Inscrire(seul, Nouvelle(GRv::Classe, QStringLiteral("D")));
    visu->GetListeRessources(seul, true, texte);
    EXPECT_EQ(texte, QStringLiteral("D"));
}

TEST_F(RequetesVisu, StudentDatesPlaceAndNationality) {
    const uint32_t eleve = Eleve(QStringLiteral("Blanc"), QStringLiteral("Anne"));
    const uint32_t classe = Nouvelle(GRv::Classe, QStringLiteral("A"));
    // Entry on 1 September 2026 and no leaving date, so the second query must clear the entry date
    // left in the text.
    Inscrire(eleve, classe, EncodeDate(2026, 9, 1));
    auto* visu = B->ObjetRequis<TRequetesVisuEleve>();
    QString texte;
    visu->GetDateEntree(eleve, classe, texte);
    EXPECT_EQ(texte, QStringLiteral("01/09/2026"));
    visu->GetDateSortie(eleve, classe, texte);
    EXPECT_EQ(texte, QString());
    EXPECT_EQ(visu->GetLieuNaissance(eleve), QStringLiteral("Liège"));
    // The student's row stores the country; the text is that country's Nationalite, Belge, and not
    // its name, Belgique.
    EXPECT_EQ(visu->GetNationalite(eleve), QStringLiteral("Belge"));
    EXPECT_EQ(visu->GetNom(eleve), QStringLiteral("Blanc"));
}

// --- the texts about a course that the journal of course operations writes ---

TEST_F(RequetesVisu, CourseDurationDatesAndModifier) {
    auto* cours = B->ObjetRequis<TXiCours>();
    auto* visu = B->ObjetRequis<TRequetesVisuCours>();
    TypeCours c;
    cours->InitialiserArticle(&c);
    c.NumeroMatiere = P.Matieres.at(0);
    // The length is in whole places here: 5 places read as 2h30 below, so a place lasts 30 minutes
    // in this fixture's day.
    c.Duree = 5;
    c.Etat = Pose;
    // Places are counted through the week from its first day, so two whole days' worth leads to
    // the start of the third.
    c.Place = 2 * Temps->PlacesParJour();  // Wednesday
    // The course may be placed in weeks 1 to 10 but takes place in 1 and 2; the dates are expected
    // to follow the latter.
    c.DomainePotentiel = test::SemainesRequetes(1, 10);
    c.DomaineCours = test::SemainesRequetes(1, 2);
    c.NombreSemaines = 2;
    const uint32_t n = cours->AjouterArticle(c);
    QString texte;
    visu->GetDureeEnTexte(n, texte);
    EXPECT_EQ(texte, QStringLiteral(" 2h30"));
    visu->GetTexteDates(n, test::SemainesRequetes(2, 52), texte);
    // Weeks 2 to 52 asked and weeks 1 and 2 held leave week 2: 7 days after the first week, plus 2
    // days to reach Wednesday.
    const TDateTime mercredi = Temps->PremiereDate() + 7 + 2;
    EXPECT_EQ(texte, FormatDateTime(u"dd mmm", mercredi)) << "week 2 only";
    // Unlike the display texts of persons, which become empty, these two throw for an unknown
    // course.
    EXPECT_THROW(visu->GetDureeEnTexte(9999, texte), EExceptionArticleInexistant);
    EXPECT_THROW(visu->GetTexteDates(9999, test::SemainesRequetes(1, 2), texte), EExceptionArticleInexistant);

    const uint32_t prof = Professeur(QStringLiteral("Martin"), QStringLiteral("Jean"));
    visu->GetLibelleModifiant(TypeGenreModifiant::dmRessource, prof, texte, {PAI_Nom, PAI_Prenom});
    EXPECT_EQ(texte, QStringLiteral("Martin Jean"));
    // An unknown resource still yields a readable text, so a journal line about it is not left
    // without an author.
    visu->GetLibelleModifiant(TypeGenreModifiant::dmRessource, 9999, texte, {PAI_Nom});
    EXPECT_EQ(texte, QStringLiteral("Enseignant inconnu"));
    // For a user the number is that of the user's copy, and the expected text is taken from the
    // same table.
    const uint32_t copie = P.Utilisateurs.at(0);
    visu->GetLibelleModifiant(TypeGenreModifiant::dmUtilisateur, copie, texte, {});
    EXPECT_EQ(texte, B->ObjetRequis<TXiCopieUtilisateur>()->NomComplet(copie));
    // Guards the comparison above, which would also hold if both texts were empty.
    EXPECT_FALSE(texte.isEmpty());
}

// --- sorts ---

TEST_F(RequetesVisu, ClassesComeBeforeTheirPartsAndUnnamedPartitionsLast) {
    // B is created first and its code is a capital, which plain character order would put before
    // a; the expected order therefore shows that case is ignored.
    const uint32_t b = Modifier(Nouvelle(GRv::Classe, QStringLiteral("Classe B")),
                                [](TypeRessource& r) { r.Code = QStringLiteral("B"); });
    const uint32_t a = Modifier(Nouvelle(GRv::Classe, QStringLiteral("Classe A")),
                                [](TypeRessource& r) { r.Code = QStringLiteral("a"); });
    const uint32_t latin = NouvellePartie(a, GRv::Option, QStringLiteral("Latin"), QString());
    // G2 is added before G1, so their order in the result cannot come from the order of creation.
    const uint32_t g2 = NouvellePartie(a, GRv::TD, QStringLiteral("G2"), QStringLiteral("Zèbre"));
    const uint32_t g1 = NouvellePartie(a, GRv::TD, QStringLiteral("G1"), QStringLiteral("Zèbre"));
    const uint32_t m1 = NouvellePartie(b, GRv::TD, QStringLiteral("M1"), QStringLiteral("Demi"));
    // The default sort goes by code, so each part receives its name as code.
    for (const uint32_t p : {latin, g1, g2, m1}) Modifier(p, [](TypeRessource& r) { r.Code = r.Nom; });
    auto* visu = B->ObjetRequis<TRequetesVisuClasse>();
    TCardinalDynArray triees;
    visu->Trier({m1, latin, b, g2, a, g1}, triees, {});
    // Class a is followed by its parts: those of the named partition by code, then Latin, whose
    // partition has no name. Class b and its part come after, although b was created first.
    EXPECT_EQ(triees, TCardinalDynArray({a, g1, g2, latin, b, m1}));
    // A resource of another kind stops the walk.
    visu->Trier({b, a, P.Professeurs.at(0), latin}, triees, {});
    // Latin stood after the teacher and is missing, while the two classes met before it are still
    // sorted.
    EXPECT_EQ(triees, TCardinalDynArray({a, b}));
    // Classes by name (criterion 1): "Classe A" before "Classe B" as by code.
    visu->Trier({b, a}, triees, {1});
    EXPECT_EQ(triees, TCardinalDynArray({a, b}));

    auto* ressources = B->ObjetRequis<TRequetesVisuRessources>();
    const uint32_t groupe = Nouvelle(GRv::Groupe, QStringLiteral("Chorale"));
    // Groups go first, then classes with their parts; the teacher is left out.
    ressources->TrierGroupesEtClasses({m1, groupe, b, P.Professeurs.at(0)}, triees, {}, 0);
    EXPECT_EQ(triees, TCardinalDynArray({groupe, b, m1}));
}

// Colours lead when the criterion asks for them, in signed order (system colours are
// negative), and a part takes its class's colour, not its own. By site, the site's name
// leads, without case, before the resource's name.
TEST_F(RequetesVisu, ColoursLeadInSignedOrderAndSitesLeadTheirResources) {
    // Read without sign, the second colour would be 4278190095 and sort last; with its sign it
    // sorts before 0 and 255.
    const uint32_t rouge = Nouvelle(GRv::Classe, QStringLiteral("Rouge"), TColor(255));
    const uint32_t systeme = Nouvelle(GRv::Classe, QStringLiteral("Système"), TColor(-16777201));
    const uint32_t noir = Nouvelle(GRv::Classe, QStringLiteral("Noir"), TColor(0));
    const uint32_t partie = NouvellePartie(systeme, GRv::TD, QStringLiteral("G1"), QStringLiteral("Groupes"));
    // Its own colour, 1000, would place the part last; taking that of its class places it right
    // behind the class.
    Modifier(partie, [](TypeRessource& r) { r.Couleur = TColor(1000); });
    TCardinalDynArray triees;
    B->ObjetRequis<TRequetesVisuClasse>()->Trier({rouge, partie, noir, systeme}, triees, {0});
    EXPECT_EQ(triees, TCardinalDynArray({systeme, partie, noir, rouge}));

    const uint32_t zenith = Site(QStringLiteral("Zénith")), avenue = Site(QStringLiteral("avenue"));
    const uint32_t oeuvre = Site(QStringLiteral("Œuvre"));  // an expansion: only the collator knows
    const auto salle = [&](const QString& ANom, uint32_t ASite) {
        return Modifier(Nouvelle(GRv::Salle, ANom), [&](TypeRessource& r) { r.NumeroSite = ASite; });
    };
    // The names alone would give another order: Zz is last by name but comes first through its
    // site avenue. At the shared site Zénith, a1 precedes B12 whatever the case.
    const uint32_t b12 = salle(QStringLiteral("B12"), zenith), a1 = salle(QStringLiteral("a1"), zenith),
                   zz = salle(QStringLiteral("Zz"), avenue), q = salle(QStringLiteral("Q"), oeuvre);
    B->ObjetRequis<TRequetesVisuRessources>()->TrierParSite({b12, q, zz, a1}, triees);
    EXPECT_EQ(triees, TCardinalDynArray({zz, q, a1, b12}));
}

TEST_F(RequetesVisu, SitesAndTeachersSortedByTheirKeys) {
    const uint32_t zenith = Site(QStringLiteral("Zénith")), avenue = Site(QStringLiteral("avenue"));
    QString texte;
    // The unknown number is skipped without leaving an empty entry, and the names are sorted
    // before being joined by a comma.
    B->ObjetRequis<TRequetesVisuSites>()->GetNomsSites({zenith, 9999, avenue}, texte);
    EXPECT_EQ(texte, QStringLiteral("avenue, Zénith"));

    // Names and codes run in opposite directions, so each criterion gives a different result.
    const uint32_t x = Professeur(QStringLiteral("Albert"), QString(), QStringLiteral("ZZ"));
    const uint32_t y = Professeur(QStringLiteral("Bruno"), QString(), QStringLiteral("AA"));
    TCardinalDynArray tries;
    auto* profs = B->ObjetRequis<TRequetesVisuProfesseur>();
    // Criterion 0 sorts by name and drops the unknown number; criterion 1 below sorts by code, AA
    // before ZZ.
    profs->Trier({y, 9999, x}, tries, 0);
    EXPECT_EQ(tries, TCardinalDynArray({x, y}));
    profs->Trier({x, y}, tries, 1);
    EXPECT_EQ(tries, TCardinalDynArray({y, x}));
}

// The casts give four query types a common pointer type, so one loop can ask each object's
// run-time class whether it inherits from the display query class. The class name is printed when
// one does not.
TEST_F(RequetesVisu, PersonQueriesAreRegisteredDisplayQueries) {
    for (TRequetesXi* q : {static_cast<TRequetesXi*>(B->ObjetRequis<TRequetesVisuProfesseur>()),
                           static_cast<TRequetesXi*>(B->ObjetRequis<TRequetesVisuLogisticiens>()),
                           static_cast<TRequetesXi*>(B->ObjetRequis<TRequetesVisuCours>()),
                           static_cast<TRequetesXi*>(B->ObjetRequis<TRequetesVisuMessage>())})
        EXPECT_TRUE(q->GetClass().HeriteDe(&ClasseDe<TRequetesVisu>()))
            << q->GetClass().NomClasse().toStdString();
}

}  // namespace
}  // namespace orv
