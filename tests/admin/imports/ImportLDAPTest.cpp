// The directory source against the tests' own slapd on loopback (StartTLS, certificate
// checked): the address and filter it builds, the object classes and attributes it offers,
// the texts of its values, the preview's limit, a stop, the saved settings and the stored
// password, and the users import fed by it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "admin/users/ImportLDAP.h"
#include "admin/users/ImportUtilisateurs.h"
#include "exchange/engine/SauvegardeFormat.h"
#include "foundation/runtime/Empreintes.h"
#include "foundation/settings/Proprietes.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "peers/BancModeleServeur.h"
#include "support/AnnuaireEssai.h"

using namespace orv;
using namespace orv::test;
using platform::TypeValeurAnnuaire;

namespace {

// These checks call plain functions and use TEST instead of the fixture below, so they run even
// when the directory server cannot start.
TEST(ImportLDAPTextes, AddressFilterAndValuesReadAsTheScreensShowThem) {
    const struct {
        const char* Saisie;
        const char* Url;
    } adresses[] = {
        {"host", "LDAP://host/"},
        {"ldap://host", "LDAP://host/"},
        {"LDAP://host:389/", "LDAP://host:389/"},
        {"", ""},
    };
    // Whatever the case of the scheme typed and whether or not a slash was typed, the result has
    // an upper-case scheme and one closing slash. An empty input stays empty instead of becoming a
    // bare scheme.
    for (const auto& a : adresses)
        EXPECT_EQ(URLNormalisee(QString::fromLatin1(a.Saisie)), QString::fromLatin1(a.Url)) << a.Saisie;
    // Without a filter the request still needs a valid condition, so it asks for entries of any
    // object class. A typed filter gets its own parentheses and is joined to that condition with
    // "&".
    EXPECT_EQ(FiltreRequete({}), u"(objectclass=*)"_qs);
    EXPECT_EQ(FiltreRequete(u"uid=p*"_qs), u"(&(objectclass=*)(uid=p*))"_qs);

    // Integers keep their low 32 bits, read as unsigned: 5000000000 - 4294967296 = 705032704, and
    // -1 becomes 4294967295. A time keeps its day without the hour, and the kind Autre gives an
    // empty text instead of the raw value.
    const struct {
        TypeValeurAnnuaire Type;
        const char* Valeur;
        const char* Texte;
    } valeurs[] = {
        {TypeValeurAnnuaire::Chaine, "Élodie", "Élodie"},
        {TypeValeurAnnuaire::Booleen, "TRUE", "VRAI"},
        {TypeValeurAnnuaire::Booleen, "FALSE", "FAUX"},
        {TypeValeurAnnuaire::Entier, "42", "42"},
        {TypeValeurAnnuaire::Entier, "4294967295", "4294967295"},
        {TypeValeurAnnuaire::Entier, "5000000000", "705032704"},
        {TypeValeurAnnuaire::Entier, "-1", "4294967295"},
        {TypeValeurAnnuaire::Octets, "\x01\x02", "Chaine d'octets."},
        {TypeValeurAnnuaire::TempsGeneral, "20240315101500Z", "15/03/2024"},
        {TypeValeurAnnuaire::Autre, "x", ""},
    };
    // QByteArray built from a C string stops at the first zero byte, so a sample added to the
    // table must not contain one. The expected text is decoded as UTF-8 because of its accents.
    for (const auto& v : valeurs)
        EXPECT_EQ(TexteValeurLDAP(v.Type, QByteArray(v.Valeur)), QString::fromUtf8(v.Texte)) << v.Valeur;
}

// One directory server is shared by the tests of the suite. They only read from it, so they do not
// depend on the order in which they run.
class ImportLDAP : public ::testing::Test {
protected:
    // The static pointer takes ownership through release(), and TearDownTestSuite deletes it. When
    // the start fails the pointer stays null and the reason is kept for SetUp to show.
    static void SetUpTestSuite() {
        QString erreur;
        s_annuaire = AnnuaireEssai::Demarrer(LdifEssaiStandard(), erreur).release();
        if (!s_annuaire) s_erreur = new QString(erreur);
    }
    static void TearDownTestSuite() {
        delete s_annuaire;
        s_annuaire = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test's body, so the helpers and tests may use
    // s_annuaire without checking it. The message is evaluated only on failure, which is exactly
    // when s_erreur has been set.
    void SetUp() override { ASSERT_NE(s_annuaire, nullptr) << s_erreur->toStdString(); }

    static platform::OptionsAnnuaire Options() { return {s_annuaire->FichierAC(), false, 10000}; }
    static std::unique_ptr<TSourceImportLDAP> Source(
        const QString& AFiltre = {}, const QString& AMotDePasse = AnnuaireEssai::MotDePasseLecteur()) {
        return std::make_unique<TSourceImportLDAP>(AnnuaireEssai::DnLecteur(), AMotDePasse,
                                                   s_annuaire->Url().mid(7), AnnuaireEssai::Racine(), AFiltre,
                                                   false, Options());
    }
    // Counting reads the source to its end, so a source passed here has no rows left afterwards.
    // Initialising must come before the first row is asked for.
    static int Lignes(TSourceImport& ASource) {
        ASource.InitialiserSource();
        int n = 0;
        while (ASource.ProchainTupleImport()) ++n;
        return n;
    }

    static inline AnnuaireEssai* s_annuaire = nullptr;
    static inline QString* s_erreur = nullptr;
};

// The filter selects the single entry p07, whose uidNumber is stored beyond 32 bits. That makes it
// visible whether the value was read as an integer or copied as plain text.
TEST_F(ImportLDAP, ListsClassesAndTheirAttributesAndReadsValuesByTheirSyntax) {
    auto s = Source(u"uid=p07"_qs);
    EXPECT_EQ(s->URL(), u"LDAP://127.0.0.1:%1/"_qs.arg(s_annuaire->Port()));
    EXPECT_EQ(s->ObjetRequete(), s->URL() + AnnuaireEssai::Racine());
    QStringList classes;
    s->ListerObjectClasses(classes);
    EXPECT_TRUE(classes.contains(u"inetOrgPerson"_qs) && classes.contains(u"posixAccount"_qs));
    EXPECT_EQ(classes.count(u"inetOrgPerson"_qs), 1);
    // Sorting a copy and comparing it with the original checks that the source already delivers
    // the classes in case-insensitive order.
    QStringList triees = classes;
    triees.sort(Qt::CaseInsensitive);
    EXPECT_EQ(classes, triees);

    // cn belongs to both classes, uidNumber comes with posixAccount. The first field offered must
    // carry the first class requested, so the order of this list matters.
    s->InitialiserListeChamps({u"inetOrgPerson"_qs, u"posixAccount"_qs});
    EXPECT_EQ(s->ChampsSource().count(u"cn"_qs), 1) << "an attribute of both classes is offered once";
    EXPECT_TRUE(s->ChampsSource().contains(u"uidNumber"_qs));
    EXPECT_EQ(s->TousChampsSource().front().Table, u"inetOrgPerson"_qs);

    // The columns are chosen before the source is initialised, and their order is the order of the
    // values in an entry. jpegPhoto is absent from p07 and must still hold its place.
    s->SetColonnes({u"uid"_qs, u"uidNumber"_qs, u"userPassword"_qs, u"jpegPhoto"_qs});
    s->InitialiserSource();
    ASSERT_TRUE(s->ProchainTupleImport());
    EXPECT_EQ(s->GetNumeroEntreeCourante(), 1);
    const auto entree = s->GetEntreeCourante();
    ASSERT_TRUE(entree);
    EXPECT_EQ(entree->join(u'\n'), u"p07|705032704|Chaine d'octets.|"_qs)
        << "the low 32 bits, the octet string's text, an absent attribute empty";
    // The filter matched one entry, so the second advance reports the end by returning false and
    // does not throw.
    EXPECT_FALSE(s->ProchainTupleImport());
}

TEST_F(ImportLDAP, AViewsLaterSourcesReadValuesByTheKindsTheFirstRead) {
    TViewImportSimulationLDAP vue;
    vue.FOptions = Options();
    TViewSourceImportLDAP& v = vue.Vue();
    v.FRacine = AnnuaireEssai::Racine();
    v.FAnonyme = false;
    v.FLogin = AnnuaireEssai::DnLecteur();
    v.FPwd = AnnuaireEssai::MotDePasseLecteur();
    v.FFiltre = u"uid=p07"_qs;
    vue.FColonnes = {u"uid"_qs, u"uidNumber"_qs, u"userPassword"_qs};
    // The first source of a server reads the schema; the next one takes its kinds.
    v.FURLServeur = s_annuaire->Url();
    // Both passes use the same view and expect the same text. If the second source did not know
    // that uidNumber is an integer, its value would no longer be cut to 32 bits. SCOPED_TRACE
    // tells which pass failed.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::unique_ptr<TSourceImport> s = vue.InitSourceImport(true);
        s->InitialiserSource();
        ASSERT_TRUE(s->ProchainTupleImport());
        const auto entree = s->GetEntreeCourante();
        ASSERT_TRUE(entree);
        EXPECT_EQ(entree->join(u'\n'), u"p07|705032704|Chaine d'octets."_qs);
    }
}

TEST_F(ImportLDAP, PreviewReadsTenEntriesTheRunAllAndAStopOrBadBindSaySo) {
    TViewImportSimulationLDAP vue;
    vue.FOptions = Options();
    TViewSourceImportLDAP& v = vue.Vue();
    v.FURLServeur = s_annuaire->Url();
    v.FRacine = AnnuaireEssai::Racine();
    v.FAnonyme = true;
    v.FFiltre = u"uid=p*"_qs;
    vue.FColonnes = {u"uid"_qs};
    // The argument true asks for the preview and false for the real run. The temporary source
    // lives until the end of the full expression, so passing it by reference to Lignes is valid.
    EXPECT_EQ(Lignes(*vue.InitSourceImport(true)), 10);
    EXPECT_EQ(Lignes(*vue.InitSourceImport(false)), 25);
    // Minus one lifts the preview's limit. Left untouched, the field gave the ten rows counted
    // above although the filter matches 25 entries.
    v.FNombreLignesASimuler = -1;
    EXPECT_EQ(Lignes(*vue.InitSourceImport(true)), 25) << "every row asked for";

    auto s = Source();
    s->InitialiserSource();
    ASSERT_TRUE(s->ProchainTupleImport());
    // The stop is requested after one row has been read. The next advance must throw and not
    // return false, because false means the normal end and a partial reading would pass for a
    // complete one.
    s->Arreter();
    try {
        s->ProchainTupleImport();
        ADD_FAILURE() << "a stopped search goes on";
    } catch (const EErreurRechercheLDAP& e) {
        EXPECT_EQ(e.Message(), u"Execution de la recherche interrompue."_qs);
    }

    QStringList classes;
    try {
        // The source is built and used inside the try, so the refusal is caught whether it comes
        // from the constructor or from the listing. ADD_FAILURE is reached only when nothing was
        // thrown.
        Source({}, u"faux"_qs)->ListerObjectClasses(classes);
        ADD_FAILURE() << "a bad password binds";
    } catch (const EErreurRechercheLDAP& e) {
        EXPECT_EQ(e.Message(), u"Connexion impossible, vérifier les informations saisies."_qs);
    }
}

TEST_F(ImportLDAP, FormatKeepsItsKeysAndNeverThePassword) {
    QTemporaryDir d;
    const QString format = d.filePath(u"Format.xml"_qs);
    const QString memoire = d.filePath(u"MotsDePasseLDAP"_qs);
    auto base = TViewImportExportBase::Creer<TViewImportBaseUtilisateurs>();
    base->SetTableActive(0);
    // Writes the settings from a fresh view and returns the file's bytes. The checks inside are
    // EXPECT because the ASSERT macros need a function returning void. Each call overwrites the
    // same format file, which lire then reads.
    const auto ecrire = [&](bool AMemoriser) {
        TViewImportSimulationLDAP vue;
        TViewSourceImportLDAP& v = vue.Vue();
        v.FFichierMotsDePasse = memoire;
        v.FURLServeur = u"ldap://annuaire"_qs;
        v.FRacine = AnnuaireEssai::Racine();
        v.FLogin = AnnuaireEssai::DnLecteur();
        v.FPwd = u"lecture"_qs;
        v.FAnonyme = false;
        v.FMemoPwd = AMemoriser;
        v.FObjet = {u"inetOrgPerson"_qs, u"posixAccount"_qs};
        v.FFiltre = u"uid=p*"_qs;
        TViewSourceSimulation source(vue);
        TCorrespondanceImport corresp(true);
        corresp.Associer(u"uid"_qs,
                         base->ImportUtilisateurs()->GetChampParPath(u"CASouNOM~IDetNOM~Login"_qs));
        TImportExportSauvegardeFormat sauvegarde;
        sauvegarde.EcrireLesParametresDImport(format, base.get(), &source, &corresp);
        QFile f(format);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    // Loads the format into a new view, so a value found there comes from the files and not from
    // the view that wrote them. The view is returned on the heap because the source and the
    // mapping around it end with the call.
    const auto lire = [&] {
        auto vue = std::make_unique<TViewImportSimulationLDAP>();
        vue->Vue().FFichierMotsDePasse = memoire;
        TViewSourceSimulation source(*vue);
        TCorrespondanceImport corresp(true);
        TImportExportSauvegardeFormat sauvegarde;
        sauvegarde.LireLesParametresDImport(format, base.get(), &source, &corresp, false);
        EXPECT_EQ(corresp.NbChampsAssocies(), 1);
        return vue;
    };

    const QByteArray sansMemoire = ecrire(false);
    // The classes and the filter are saved under keys carrying the table's reference name, Users,
    // and the classes are numbered from 0 in their chosen order.
    for (const char* cle : {"URL", "RACINE", "LOGIN", "ANONYME", "MEMORISERMDP", "OBJET_Users_0",
                            "OBJET_Users_1", "FILTRE_Users"})
        EXPECT_TRUE(sansMemoire.contains(cle)) << cle;
    // The key MEMORISERMDP does not contain the letters "PWD" in sequence, so this search cannot
    // be misled by it.
    EXPECT_FALSE(sansMemoire.contains("PWD"));
    EXPECT_FALSE(QFile::exists(memoire));
    auto relue = lire();
    EXPECT_TRUE(relue->Vue().FPwd.isEmpty());
    EXPECT_EQ(relue->Vue().FObjet, (QStringList{u"inetOrgPerson"_qs, u"posixAccount"_qs}));
    EXPECT_EQ(relue->Vue().FFiltre, u"uid=p*"_qs);
    EXPECT_FALSE(relue->Vue().FAnonyme);

    const QByteArray avecMemoire = ecrire(true);
    EXPECT_FALSE(avecMemoire.contains("PWD")) << "remembered elsewhere, never in the format";
    EXPECT_FALSE(avecMemoire.contains("lecture"));
    ASSERT_TRUE(QFile::exists(memoire));
    // The mask 0x0077 keeps the group and other bits of Qt's permissions. The result must be
    // empty: nobody but the owner may read, write or execute the stored password's file.
    EXPECT_EQ(QFile::permissions(memoire) & 0x0077, QFileDevice::Permissions());
    // The format was just shown to hold no password, so the value read back can only come from the
    // separate file.
    EXPECT_EQ(lire()->Vue().FPwd, u"lecture"_qs);

    // An older file whose "MEMORISERMDP" is false but which holds a "PWD" blob.
    QByteArray ancien = ecrire(false);
    QByteArray blob(28, '\0');
    CrypterChaineDansTampon(u"ancien", blob.data(), size_t(blob.size()));
    // The text searched for must match the writer's output to the letter, since replace leaves the
    // array unchanged when it finds nothing. A change in how booleans are written must be carried
    // over here.
    ancien.replace(
        "<Boolean nom=\"MEMORISERMDP\" val=\"0\"/>",
        "<Boolean nom=\"MEMORISERMDP\" val=\"0\"/><Blob nom=\"PWD\">" + blob.toHex().toUpper() + "</Blob>");
    {
        // The inner block destroys the QFile, which flushes and closes it before lire opens the
        // same path again.
        QFile f(format);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ancien);
    }
    // The false flag wins over the stored blob: the password is left empty even though the file
    // holds one.
    EXPECT_TRUE(lire()->Vue().FPwd.isEmpty());
}

TEST_F(ImportLDAP, TheDirectoryImportCreatesTheUsersThroughTheController) {
    TBancModeleServeur b;
    b.Demarrer(false, QStringLiteral("Planning d'essai"));
    ASSERT_TRUE(b.AttendreEtat(TEtatModele::ServeurActif));
    auto s = Source(u"uid=p*"_qs);
    s->SetColonnes({u"uid"_qs, u"sn"_qs, u"givenName"_qs, u"mail"_qs, u"employeeNumber"_qs});
    auto import = TImportExport::Creer<TImportUtilisateurs>();
    TCorrespondanceImport corresp(true);
    corresp.Associer(u"uid"_qs, import->GetChampParPath(u"CASouNOM~IDetNOM~Login"_qs));
    corresp.Associer(u"sn"_qs, import->GetChampParPath(u"CASouNOM~IDetNOM~Nom"_qs));
    corresp.Associer(u"givenName"_qs, import->GetChampParPath(u"Prenom"_qs));
    corresp.Associer(u"mail"_qs, import->GetChampParPath(u"Mail"_qs));
    // The password is taken from the directory's employeeNumber, which is why the last check
    // expects MDP25 as the password of user 25.
    corresp.Associer(u"employeeNumber"_qs, import->GetChampParPath(u"Pwd"_qs));
    EXPECT_EQ(import->LancerImport(*s, corresp, nullptr), 25);
    EXPECT_EQ(import->RecupererRapportFinal(), u"\r\n- 25 utilisateurs ont été ajoutés"_qs);
    TypeUtilisateur u;
    // The lambda fills u while it polls, so u holds the record once the wait has succeeded. The
    // login is looked up in capitals although the directory's uid is in lower case.
    ASSERT_TRUE(AttendreQue([&] { return b.UtilisateurFichier(u"P25"_qs, u) != 0; }));
    EXPECT_EQ(u.Nom, u"Nom25"_qs);
    EXPECT_EQ(u.Prenom, u"Prenom25"_qs);
    EXPECT_EQ(u.Email, u"p25@orvelane.test"_qs);
    EXPECT_EQ(u.MotDePasse.GetValeur(), u"MDP25"_qs);
}

}  // namespace
