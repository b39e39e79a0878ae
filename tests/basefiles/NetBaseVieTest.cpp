// The life of a base file: created, read back, written, saved under another name,
// copied, read from a stream, with the order of events and the failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <functional>
#include <optional>
#include <thread>

#include "basefiles/ReceptionNetBaseOV.h"
#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/types/BinaryFormatter.h"
#include "persistance/FichiersCompagnons.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"
#include "platform/Fichiers.h"
#include "support/NetBaseFactice.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;
using test::TPersonnalisationFactice;

namespace {

struct TypeCoursVie {
    // Left at 0 in the records the tests add; the table's persistence then gives the next free
    // number, starting at 1.
    uint32_t Ident = 0;
    int32_t Code = 0;
    int32_t Duree = 0;
    QString Libelle;  // texts and arrays travel to the file and back
    QByteArray Droits;
    QList<int32_t> Semaines;
};
// The fields named here are those the record's generic code knows about. Tests also build the
// record by position, as in {0, 40, 1, {}, {}, {}}, so reordering the members would silently
// change what they store.
ORV_RECORD(TypeCoursVie, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Duree), ORV_CHAMP(Libelle),
           ORV_CHAMP(Droits), ORV_CHAMP(Semaines));

class TXiCoursVie : public TXiClientServeur<TypeCoursVie> {
    ORV_CLASSE(TXiCoursVie, TXiClientServeur<TypeCoursVie>)
public:
    TXiCoursVie() { ParCode = CreerIndex(true, {"Code"}); }
    TIndexComparaison<TypeCoursVie>* ParCode;
};

class TBaseCoursVie : public TBaseXi {
public:
    TBaseCoursVie() : TBaseXi(0) {}
    // The base of tables owns the table; Cours only points into it and stays null until this
    // method has run.
    void DeclarerTables() override { Cours = AjouterTable(std::make_unique<TXiCoursVie>()); }
    TXiCoursVie* Cours = nullptr;
};

class TNetCoursVie : public TNetXiNatif<TypeCoursVie> {
public:
    // The length 2 is given explicitly because the second byte is zero: taken as a C string the
    // array would stop after the first byte.
    TNetCoursVie(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable)
        : TNetXiNatif(ANetBase, ABase, ATable, u"COURS"_qs, nullptr, QByteArray("\x07\x00", 2)) {}
    // Called by the base when an option goes up. The list lets a test see that raising the same
    // option twice tells the datum once.
    void OptionActivee(int32_t AOption) override { Options << AOption; }
    // Throws before anything is taken from the formatter, which imitates a file whose commands
    // belong to a version that cannot be converted. Otherwise the normal header reading goes on.
    void LireEntete(IFormatter* AFormatter, Ref<IResultat>& AErreur) override {
        if (CommandesIllisibles) throw EExceptionLectureCommandesSurConversion(u"commandes"_qs);
        TNetXi::LireEntete(AFormatter, AErreur);
    }
    QList<int32_t> Options;
    // Static because the base creates its network tables itself and a test has no instance to set
    // before the read. It is shared by all of them, so SetUp puts it back to false.
    static inline bool CommandesIllisibles = false;
};

// Converts a file whose commands could not be read.
class TCompactageVie : public TObjetInterfacable, public virtual ICompactageNetBase {
    ORV_INTERFACES(TObjetInterfacable, ICompactageNetBase)
public:
    TCompactageVie() : TObjetInterfacable(true) {}
    // Nothing is converted on disk: lowering the flag is what makes the second read succeed. The
    // counter shows that the base asked for the conversion, and how often.
    bool Compacter(const QString&, uint8_t, IProgression*, const TypeVersion&) override {
        ++Appels;
        TNetCoursVie::CommandesIllisibles = false;
        return true;
    }
    int Appels = 0;
};

// The product's base: one network table, the course table, since version 7.0.
class TNetBaseVie : public TNetBase {
public:
    using TNetBase::TNetBase;
    // SetVersion ends up here to build the network tables for the version. The function registered
    // makes the network form of TXiCoursVie, and it applies only from VersionMinimale on, so a
    // test that changes that field must do it before calling SetVersion.
    void InstancierNetTables() override {
        TNetBase::InstancierNetTables();
        InstancierNetTable(
            [](TNetBase* ANetBase, const TypeVersion&, const TypeVersion&, ISessionDeTravail*, const QString&,
               TXiClientServeur_* ATable,
               TBaseXi* ABaseXi) -> TNetXi* { return new TNetCoursVie(ANetBase, ABaseXi, ATable); },
            &ClasseDe<TXiCoursVie>(), VersionMinimale, QString());
    }
    // Stands in for the dialog that asks for a file name. An empty NomChoisi, the default, answers
    // false, as if the user had cancelled, and the save under another name is then abandoned with
    // an exception.
    bool DemanderNomEnregistrement(const QString&, QString& ANomFichier, bool& ASupprimer) override {
        ANomFichier = NomChoisi;
        ASupprimer = false;
        return !NomChoisi.isEmpty();
    }
    TypeVersion VersionMinimale{7, 0};
    QString NomChoisi;

protected:
    // Lets the base create another one of its own class. A plain TNetBase would not register the
    // course table. VersionMinimale and NomChoisi are not passed on: the new base starts with
    // their defaults.
    std::unique_ptr<TNetBase> NouvelleInstance(uintptr_t ANumero, TMulticastEventsManager* AGestionnaire,
                                               Ref<IPersonnalisationNetBase> APersonnalisation,
                                               TypeOptionsNetBase AOptions, TBaseXi* ABaseXi) override {
        return std::make_unique<TNetBaseVie>(ANumero, AGestionnaire, std::move(APersonnalisation), AOptions,
                                             ABaseXi);
    }
};

class TControleRefusant : public TObjetInterfacable, public virtual IControleurPostLecture {
    ORV_INTERFACES(TObjetInterfacable, IControleurPostLecture)
public:
    TControleRefusant() : TObjetInterfacable(true) {}
    // Refuses whatever it is given, and runs after the tables have been read, so it forces the
    // loading to be undone at its last stage.
    Ref<IErreur> Controler(TBaseXi*) override {
        return Ref<IErreur>(static_cast<IErreur*>(Creer<TErreur>(u"base incohérente"_qs)));
    }
};

class TTraducteurVie : public TObjetInterfacable, public virtual ITraducteurNomsNetBase {
    ORV_INTERFACES(TObjetInterfacable, ITraducteurNomsNetBase)
public:
    TTraducteurVie() : TObjetInterfacable(true) {}
    // Knows one former name: SEANCES becomes COURS, and any other name comes back as it was.
    QString Traduire(const QString& ANom, const TypeVersion&) override {
        return ANom == u"SEANCES"_qs ? u"COURS"_qs : ANom;
    }
};

// One side of the tests: a base of tables and its persisted base.
struct TPoste {
    QStringList Evenements;  // outlives the base, which tells its destruction
    // Members are built from top to bottom and destroyed from bottom to top. The persisted base,
    // last, receives the addresses of this manager, of the personalisation and of the tables, so
    // all three exist before it and survive it.
    TMulticastEventsManager Application;
    Ref<TPersonnalisationFactice> Personnalisation{Creer<TPersonnalisationFactice>()};
    std::unique_ptr<TBaseCoursVie> BaseXi{TBaseXi::Creer<TBaseCoursVie>()};
    std::unique_ptr<TNetBaseVie> NetBase{std::make_unique<TNetBaseVie>(
        0, &Application, Ref<IPersonnalisationNetBase>(Personnalisation.get()), 0, BaseXi.get())};

    // Both handlers keep the address of this object, so a TPoste has to stay where it was built:
    // neither copied nor moved.
    TPoste() {
        GetEvenementNetBase(NetBase->GestionnaireEvenements()).Add({this, &TPoste::SurEvenement});
        GetEvenementNotifOpenCloseBaseXi(Application).Add({this, &TPoste::SurOuverture});
    }
    void SurEvenement(TNetBase*, TypeEvenementNetBase AEvenement) {
        // Indexed by the event's value, so the order of the short names must follow the
        // enumeration.
        static const char* const noms[] = {"nom",     "chargement", "finDonnees",
                                           "finBase", "finParams",  "destruction"};
        Evenements << QString::fromLatin1(noms[AEvenement]);
    }
    void SurOuverture(TBaseXi*, TypeOperationOuverture AOperation) {
        static const char* const noms[] = {"avantOuverture", "apresOuverture", "avantFermeture",
                                           "apresFermeture"};
        Evenements << QString::fromLatin1(noms[AOperation]);
    }
    // Gives the codes by article number, that is in the order of insertion, not sorted by code:
    // courses added as 30, 10, 20 come back as 30, 10, 20. Numbers that hold no article are
    // skipped.
    QList<int32_t> Codes() const {
        QList<int32_t> codes;
        TypeCoursVie c;
        for (uint32_t n = 1; n <= BaseXi->Cours->NumeroMax(); ++n)
            if (BaseXi->Cours->EssayerLireArticle(n, &c)) codes << c.Code;
        return codes;
    }
    // "libellé|rights in hex|weeks" of each article in number order.
    QStringList Contenus() const {
        // Numeros gives only the numbers in use, which is what allows the direct access to each
        // article below. The course with code 10 gives "Cours n°10 de l'été|0a|10".
        QStringList l;
        for (uint32_t n : BaseXi->Cours->Numeros()) {
            const TypeCoursVie& c = *BaseXi->Cours->GetPointeurArticleExistant(n);
            QStringList semaines;
            for (int32_t s : c.Semaines) semaines << QString::number(s);
            l << c.Libelle + u'|' + QString::fromLatin1(c.Droits.toHex()) + u'|' + semaines.join(u',');
        }
        return l;
    }
};

void DefinirVersionApplication(const TypeVersion& AVersion) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        static_cast<IInformationApplication*>(Creer<TInformationApplication>(AVersion, u"Essai"_qs)));
}

// Inside this fixture its own method Creer hides the factory of the same name, which is why the
// tests write orv::Creer for objects.
class NetBaseVieTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDossier.isValid());
        DefinirVersionApplication(TypeVersion{7, 2, 0});
        // The flag is static and survives a test that ended early, in which case the reads of the
        // next one would fail.
        TNetCoursVie::CommandesIllisibles = false;
    }
    void TearDown() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }
    QString Chemin(const QString& ANom) const { return FDossier.filePath(ANom); }

    // A new base of three courses at APath.
    void Creer(TPoste& APoste, const QString& AChemin) {
        Ref<IErreur> resultat;
        // The function passed last fills the tables during the creation, before the file is
        // written, so the three courses are in the file and not only in memory.
        APoste.NetBase->CreerBaseVide(AChemin, {}, resultat, nullptr, 0, 0, nullptr, [](TNetBase* ANetBase) {
            // The cast holds because every TPoste builds its tables as a TBaseCoursVie.
            auto* cours = static_cast<TBaseCoursVie*>(ANetBase->BaseXi())->Cours;
            // The codes are deliberately out of order, so a result sorted by code cannot be
            // mistaken for one in the order of insertion.
            for (int32_t code : {30, 10, 20}) {
                // Sizes and contents vary with the code. Code 30 gives 30 / 10 = 3 bytes of value
                // 30, shown as 1e1e1e, and the weeks 30,30,30; code 10 gives a single byte and a
                // single week.
                TypeCoursVie c{0,
                               code,
                               2,
                               u"Cours n°%1 de l'été"_qs.arg(code),
                               QByteArray(code / 10, char(code)),
                               QList<int32_t>(code / 10, code)};
                cours->AjouterArticle(c);
            }
        });
        // The message is built only when the check fails, so the null result of a success is not
        // dereferenced. A failure leaves this helper, not the calling test.
        ASSERT_FALSE(resultat) << resultat->GetMessage().toStdString();
    }

    QTemporaryDir FDossier;
};

TEST_F(NetBaseVieTest, ACreatedBaseIsReadBackWholeByAnotherObjectWithItsEventsInOrder) {
    TPoste createur;
    Creer(createur, Chemin(u"cours.base"_qs));
    EXPECT_TRUE(createur.NetBase->EstChargee());
    EXPECT_EQ(createur.Codes(), (QList<int32_t>{30, 10, 20}));
    // The order matters to listeners: the name comes first, the data are in place before the base
    // is announced as loaded, and apresOuverture comes after that. Reading the same file back
    // gives the same sequence without finParams.
    EXPECT_EQ(createur.Evenements, (QStringList{"nom", "avantOuverture", "finDonnees", "chargement",
                                                "apresOuverture", "finBase", "finParams"}));
    const QString identite = createur.NetBase->GetIdentifiantBase();
    EXPECT_EQ(identite.size(), 38);
    createur.NetBase->Fermer(false, 0, nullptr, 0);
    // Closing the base and releasing its file are two separate calls. Both are made here before
    // another object reads the same file.
    createur.NetBase->FermerFichier();
    // The creation told seven events, so what follows index 6 belongs to the closing alone.
    EXPECT_EQ(createur.Evenements.mid(7),
              (QStringList{"avantFermeture", "chargement", "nom", "apresFermeture"}));

    TPoste lecteur;
    Ref<IErreur> resultat;
    lecteur.NetBase->LireFichierBase(Chemin(u"cours.base"_qs), {}, resultat);
    EXPECT_FALSE(resultat);
    EXPECT_TRUE(lecteur.NetBase->EstChargee());
    EXPECT_EQ(lecteur.Codes(), (QList<int32_t>{30, 10, 20}));
    EXPECT_EQ(lecteur.Contenus(),
              (QStringList{u"Cours n°30 de l'été|1e1e1e|30,30,30"_qs, u"Cours n°10 de l'été|0a|10"_qs,
                           u"Cours n°20 de l'été|1414|20,20"_qs}));
    EXPECT_EQ(lecteur.NetBase->GetIdentifiantBase(), identite);
    EXPECT_EQ(lecteur.NetBase->GetChemin(), Chemin(u"cours.base"_qs));
    EXPECT_EQ(lecteur.Evenements, (QStringList{"nom", "avantOuverture", "finDonnees", "chargement",
                                               "apresOuverture", "finBase"}));
    // File and application are both at 7.2.0, so the patch step runs without the word conversion,
    // which the journal shows when an older file is read.
    EXPECT_EQ(lecteur.Personnalisation->Journal, (QStringList{"patch 7.2.0 - 0"}));
    // Automatic idents go on after the highest one read.
    TypeCoursVie c{0, 40, 1, {}, {}, {}};
    const uint32_t n = lecteur.BaseXi->Cours->AjouterArticle(c);
    // The ident is given while the article is being added, so the record has to be read again to
    // see it. The three courses read from the file hold 1 to 3, hence 4.
    EXPECT_TRUE(lecteur.BaseXi->Cours->EssayerLireArticle(n, &c));
    EXPECT_EQ(c.Ident, 4u);
}

TEST_F(NetBaseVieTest, AFileThatCannotBeReadIsRefusedBeforeAnythingIsRead) {
    QFile junk(Chemin(u"junk.base"_qs));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("pas une base");
    junk.close();
    {
        // The file is written while the application is 7.3.0. The block destroys its base, which
        // frees the file, and the version goes back to 7.2.0, so that the file is then a later
        // one.
        DefinirVersionApplication(TypeVersion{7, 3, 0});
        TPoste recent;
        Creer(recent, Chemin(u"recent.base"_qs));
        DefinirVersionApplication(TypeVersion{7, 2, 0});
    }
    const struct {
        const char* Fichier;
        const char* Message;
    } cas[] = {{"absent.base", "Le fichier n'existe pas !"},
               {"junk.base", "Fichier invalide"},
               {"recent.base", "Lecture de base ultérieure impossible"}};
    for (const auto& c : cas) {
        TPoste poste;
        Ref<IErreur> resultat;
        try {
            poste.NetBase->LireFichierBase(Chemin(QString::fromLatin1(c.Fichier)), {}, resultat);
            ADD_FAILURE() << c.Fichier;
        } catch (const EExceptionNet& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message)) << c.Fichier;
        }
        EXPECT_FALSE(poste.NetBase->EstChargee());
        // avantOuverture is the first sign that the tables are being opened. Its absence shows
        // that the refusal came from the test of the file, before the tables were touched.
        EXPECT_FALSE(poste.Evenements.contains(u"avantOuverture"_qs)) << c.Fichier;
    }
}

TEST_F(NetBaseVieTest, AnOlderBaseIsConvertedKeepingItsOriginAndTakingANewIdentity) {
    DefinirVersionApplication(TypeVersion{7, 1, 0});
    QString identite;
    {
        TPoste ancien;
        Creer(ancien, Chemin(u"ancienne.base"_qs));
        // The identity is kept to be compared after the conversion: 7.1 to 7.2 raises the second
        // number, so the converted base must have a new one.
        identite = ancien.NetBase->GetIdentifiantBase();
    }
    DefinirVersionApplication(TypeVersion{7, 2, 0});
    TPoste poste;
    Ref<IErreur> resultat;
    poste.NetBase->LireFichierBase(Chemin(u"ancienne.base"_qs), {}, resultat);
    EXPECT_EQ(poste.Codes(), (QList<int32_t>{30, 10, 20}));
    EXPECT_EQ(poste.Personnalisation->Journal, (QStringList{"patch 7.1.0 conversion 1"}));
    EXPECT_EQ(poste.NetBase->GetVersionOrigine(), (TypeVersion{7, 1, 0}));
    EXPECT_EQ(poste.NetBase->GetVersionBase(), (TypeVersion{7, 2, 0}));
    EXPECT_NE(poste.NetBase->GetIdentifiantBase(), identite);
    EXPECT_FALSE(poste.NetBase->Option(onb_Conversion));
    // The conversion ends with the read itself: by the time LireFichierBase returns, neither the
    // option nor the state is left.
    EXPECT_FALSE(poste.NetBase->ConversionEnCours());
    ASSERT_EQ(poste.NetBase->NombreNetTables(), 1);
    // After the conversion there is still one network table and it must be bound to the table
    // already held by this base, since the rest of the program works on that one.
    EXPECT_EQ(poste.NetBase->GetNetTableParNum(0)->Table(), poste.BaseXi->Cours);
}

TEST_F(NetBaseVieTest, AReadRefusedAfterItsTablesWereReadLeavesTheBaseUnloaded) {
    TPoste createur;
    Creer(createur, Chemin(u"cours.base"_qs));
    createur.NetBase->Fermer(false, 0, nullptr, 0);
    createur.NetBase->FermerFichier();

    TPoste poste;
    // The controller is asked only once the tables are filled. Its refusal has to undo everything:
    // tables emptied, path cleared and file released, as checked below.
    poste.NetBase->AjouterControleurPostLecture(Ref<IControleurPostLecture>(orv::Creer<TControleRefusant>()));
    Ref<IErreur> resultat;
    EXPECT_THROW(poste.NetBase->LireFichierBase(Chemin(u"cours.base"_qs), {}, resultat),
                 EExceptionControlePostLecture);
    EXPECT_FALSE(poste.NetBase->EstChargee());
    EXPECT_TRUE(poste.NetBase->GetChemin().isEmpty());
    EXPECT_FALSE(poste.NetBase->FichierOuvert());
    EXPECT_EQ(poste.BaseXi->Cours->NombreArticles(), 0);
}

TEST_F(NetBaseVieTest, AWriteThatFailsIsReportedAndLeavesTheFileAndTheSessionAsTheyWere) {
    TPoste poste;
    const QString chemin = Chemin(u"cours.base"_qs);
    Creer(poste, chemin);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray avant = f.readAll();
    f.close();
    TypeCoursVie c{0, 50, 1, {}, {}, {}};
    poste.BaseXi->Cours->AjouterArticle(c);
    // The session is marked by hand so that the checks can tell a failed save, which must leave
    // the mark, from a successful one, which clears it.
    TPersonnalisationFactice::SessionDe(*poste.NetBase)->Modifiee = true;

    poste.Personnalisation->Pannes().EchecEcriture = true;
    try {
        poste.NetBase->Enregistrer(0, 0);
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionEcritureFichier& e) {
        EXPECT_EQ(e.Message(), u"Erreur écriture base"_qs);
    }
    EXPECT_TRUE(poste.NetBase->EstBaseModifiee());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The added course is still only in memory: the failed save must not have changed a single
    // byte of the file.
    EXPECT_EQ(f.readAll(), avant);
    f.close();

    poste.Personnalisation->Pannes().EchecEcriture = false;
    // The same base, without being reloaded, can save as soon as the cause of the failure is gone.
    poste.NetBase->Enregistrer(0, 0);
    EXPECT_FALSE(poste.NetBase->EstBaseModifiee());
}

TEST_F(NetBaseVieTest, ASaveUnderAnotherNameMovesTheBaseAndItsCompanionFiles) {
    TPoste poste;
    const QString ancien = Chemin(u"cours.base"_qs);
    Creer(poste, ancien);
    // It shares the stem "cours" with the base and differs by extension. The save must produce the
    // same companion beside the new file, as nouveau.txt.
    QFile compagnon(Chemin(u"cours.txt"_qs));
    ASSERT_TRUE(compagnon.open(QIODevice::WriteOnly));
    compagnon.write("notes");
    compagnon.close();
    TypeCoursVie c{0, 50, 1, {}, {}, {}};
    poste.BaseXi->Cours->AjouterArticle(c);

    TInfosFichierEnregistrerSous infos;
    // The name given here replaces the question to the user: NomChoisi is empty, so asking would
    // have ended in an abandonment.
    infos.FNomFichierControle = Chemin(u"nouveau.base"_qs);
    Ref<IErreur> resultat;
    poste.Evenements.clear();
    poste.NetBase->EnregistrerSous({}, nullptr, resultat, nullptr, &infos, false, true, {});
    EXPECT_FALSE(resultat);
    EXPECT_EQ(poste.NetBase->GetChemin(), Chemin(u"nouveau.base"_qs));
    // The tables stay open during such a save. Listeners learn of the new name and get neither
    // closing nor opening events.
    EXPECT_EQ(poste.Evenements, QStringList{"nom"});
    EXPECT_TRUE(poste.NetBase->FichierOuvert());
    EXPECT_TRUE(QFile::exists(Chemin(u"nouveau.txt"_qs)));
    EXPECT_TRUE(QFile::exists(ancien));

    poste.NetBase->FermerFichier();
    TPoste lecteur;
    lecteur.NetBase->LireFichierBase(Chemin(u"nouveau.base"_qs), {}, resultat);
    EXPECT_EQ(lecteur.Codes(), (QList<int32_t>{30, 10, 20, 50}));

    // Nobody chooses a name: the save is given up.
    EXPECT_THROW(poste.NetBase->EnregistrerSous({}, nullptr, resultat, nullptr, nullptr, false, false, {}),
                 EExceptionAbandonUtilisateur);
}

TEST_F(NetBaseVieTest, ACopyIsWrittenElsewhereWhileTheBaseKeepsItsOwnFile) {
    TPoste poste;
    const QString chemin = Chemin(u"cours.base"_qs);
    Creer(poste, chemin);
    Ref<IErreur> resultat;
    // The path differs from the base's own only in case and is nevertheless taken for the same
    // file. This refusal comes back through resultat and not as an exception, unlike the failures
    // of EnregistrerSous.
    poste.NetBase->EnregistrerUneCopieSous(Chemin(u"COURS.BASE"_qs), resultat, false);
    ASSERT_TRUE(resultat);
    EXPECT_EQ(resultat->GetMessage(),
              u"Appel EnregistrerUneCopieSous avec même fichier que la base source"_qs);
    // Means something only where the folder tells upper from lower case; elsewhere this name would
    // find cours.base itself.
    EXPECT_FALSE(QFile::exists(Chemin(u"COURS.BASE"_qs)));

    poste.NetBase->EnregistrerUneCopieSous(Chemin(u"copie.base"_qs), resultat, false);
    // The variable still held the error of the previous call, so a success has to set it back to
    // null.
    EXPECT_FALSE(resultat);
    EXPECT_EQ(poste.NetBase->GetChemin(), chemin);
    EXPECT_TRUE(poste.NetBase->FichierOuvert());
    // Writing a copy must not leave the course table tied to anything made for the copy: its
    // persistence is still this base's own network table, or later idents and saves would go
    // astray.
    EXPECT_EQ(poste.BaseXi->Cours->GetPersistance().get(),
              static_cast<IPersistanceXi*>(poste.NetBase->GetNetTableParNum(0)));
    TPoste lecteur;
    lecteur.NetBase->LireFichierBase(Chemin(u"copie.base"_qs), {}, resultat);
    EXPECT_EQ(lecteur.Codes(), (QList<int32_t>{30, 10, 20}));

    // A copy that cannot be written leaves a file that was already there.
    QFile autre(Chemin(u"autre.base"_qs));
    ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
    autre.write("autre");
    autre.close();
    poste.Personnalisation->Pannes().EchecEcriture = true;
    poste.NetBase->EnregistrerUneCopieSous(Chemin(u"autre.base"_qs), resultat, false);
    EXPECT_TRUE(resultat);
    EXPECT_TRUE(QFile::exists(Chemin(u"autre.base"_qs)));
    // The opposite of the case before: a target that did not exist must not be left behind half
    // made, whereas one that was already there is kept.
    poste.NetBase->EnregistrerUneCopieSous(Chemin(u"neuve.base"_qs), resultat, false);
    EXPECT_TRUE(resultat);
    EXPECT_FALSE(QFile::exists(Chemin(u"neuve.base"_qs)));
}

TEST_F(NetBaseVieTest, ABaseSentAsAStreamIsReadWithItsEvents) {
    TPoste emetteur;
    Creer(emetteur, Chemin(u"cours.base"_qs));
    TMemoryStream base;
    emetteur.NetBase->EcrireDansFlux(&base, true);

    // The sender's envelope is built by hand: the length as a 32-bit integer, then that many bytes
    // of the image. Writing leaves the position at the end, so it is put back to 0 before the
    // reading.
    TBinaryFormatter envoi(TEncoding::UTF8(), true);
    envoi.WriteInteger(int32_t(base.Size()));
    envoi.WriteBuffer(base.Donnees().constData(), int32_t(base.Size()));
    envoi.GetStream()->SetPosition(0);

    TPoste recepteur;
    Ref<IErreur> resultat;
    recepteur.NetBase->SetVersion(TypeVersion{7, 2, 0}, true);
    recepteur.NetBase->LireDepuisFlux(&envoi, nullptr, resultat);
    EXPECT_FALSE(resultat);
    EXPECT_EQ(recepteur.Codes(), (QList<int32_t>{30, 10, 20}));
    // The same sequence as for a file but without the name event, since a base read from a stream
    // brings no path with it.
    EXPECT_EQ(recepteur.Evenements,
              (QStringList{"avantOuverture", "finDonnees", "chargement", "apresOuverture", "finBase"}));
    EXPECT_TRUE(recepteur.Personnalisation->Journal.contains(u"publier"_qs));
    EXPECT_FALSE(recepteur.NetBase->Option(onb_LectureDeFlux));
}

TEST_F(NetBaseVieTest, ABaseAClientSendsReplacesTheServedOneAndADamagedOneIsUndoneFromTheFile) {
    TPoste serveur;
    Creer(serveur, Chemin(u"servie.base"_qs));
    TPoste emetteur;
    Creer(emetteur, Chemin(u"client.base"_qs));
    // The fourth course makes the two bases differ: code 40 among the served courses proves that
    // they came from the client.
    TypeCoursVie c;
    c.Code = 40;
    emetteur.BaseXi->Cours->AjouterArticle(c);
    TMemoryStream base;
    emetteur.NetBase->EcrireDansFlux(&base, true);

    TGestionExploitationFluxNetBase gestion;
    gestion.BaseCourante = [&]() -> TNetBase* { return serveur.NetBase.get(); };
    gestion.Autorise = [](int32_t) { return true; };
    QList<int32_t> deconnexions;
    // Each disconnection adds two numbers, the client and then the cause, so the expected {7, 2}
    // is one disconnection of client 7 with cause 2.
    gestion.Deconnecter = [&](int32_t AIdent, uint8_t ACause) { deconnexions << AIdent << ACause; };
    Ref<TInfosExploitationFluxNetBase> infos = orv::Creer<TInfosExploitationFluxNetBase>();

    TBinaryFormatterWithSize envoi(TEncoding::UTF8(), true);
    envoi.WriteStream(base);
    envoi.GetStream()->SetPosition(0);
    gestion.Exploiter(7, infos.get(), envoi.GetStream());
    EXPECT_EQ(serveur.Codes(), (QList<int32_t>{30, 10, 20, 40}));
    EXPECT_TRUE(deconnexions.isEmpty());

    // The image cut inside its course data: the read fails once under way.
    TMemoryStream coupe;
    // Only the last 6 bytes are missing, so the beginning is accepted and the served base is
    // already being replaced when the data run out. That is the case in which it has to be
    // restored.
    coupe.Charger(base.Donnees().left(int(base.Size()) - 6));
    TBinaryFormatterWithSize abime(TEncoding::UTF8(), true);
    abime.WriteStream(coupe);
    abime.GetStream()->SetPosition(0);
    serveur.Evenements.clear();
    gestion.Exploiter(7, infos.get(), abime.GetStream());
    EXPECT_TRUE(serveur.Evenements.contains(u"finDonnees"_qs));
    EXPECT_EQ(deconnexions, (QList<int32_t>{7, 2}));
    // Code 40, received just before, is gone. Nothing here saved that base, so the file still
    // holds the original three courses, and it is from the file that the served base is restored.
    EXPECT_EQ(serveur.Codes(), (QList<int32_t>{30, 10, 20}));
    EXPECT_FALSE(serveur.NetBase->Option(onb_LectureDeFlux));
}

namespace {
// Counts the rebuilds of the skeleton, each with the base it is for.
class TSqueletteBaseRecue : public TObjetInterfacable, public virtual IGestionSqueletteNetBase {
    ORV_INTERFACES(TObjetInterfacable, IGestionSqueletteNetBase)
public:
    TSqueletteBaseRecue() : TObjetInterfacable(true) {}
    // Keeps the address of the base and not a mere count, so a test can check that the rebuild was
    // asked for the served base and for no other.
    void RafraichirSquelette(TNetBase* ABase) override { Bases << ABase; }
    QList<TNetBase*> Bases;
};
}  // namespace

// The server's consumer saves the base it took through the save it is given (the
// base-file manager, which keeps the replaced file aside), then has the base's skeleton
// rebuilt from the file saved; a base it refused is neither saved nor rebuilt.
TEST_F(NetBaseVieTest, ABaseAClientSendsIsSavedThroughTheSaveTheServerGives) {
    TPoste serveur;
    Creer(serveur, Chemin(u"servie.base"_qs));
    auto squelette = Ref<TSqueletteBaseRecue>(orv::Creer<TSqueletteBaseRecue>());
    TPoste emetteur;
    Creer(emetteur, Chemin(u"client.base"_qs));
    TMemoryStream base;
    emetteur.NetBase->EcrireDansFlux(&base, true);

    TGestionExploitationFluxNetBaseOV gestion;
    gestion.BaseCourante = [&]() -> TNetBase* { return serveur.NetBase.get(); };
    gestion.Autorise = [](int32_t) { return true; };
    gestion.Deconnecter = [](int32_t, uint8_t) {};
    QList<TNetBase*> enregistrees;
    gestion.Enregistrer = [&](TNetBase* ABase, int32_t) {
        // The skeleton is rebuilt after the save, not before.
        EXPECT_TRUE(squelette->Bases.isEmpty());
        // The save only notes the base and writes nothing. The file can therefore be compared
        // afterwards to show that the consumer does not write it by itself.
        enregistrees << ABase;
    };
    Ref<TInfosExploitationFluxNetBase> infos = orv::Creer<TInfosExploitationFluxNetBase>();
    // The bytes are read at once by a function called on the spot. They are the reference for the
    // comparison made after the reception.
    const QByteArray fichierAvant = [&] {
        QFile f(Chemin(u"servie.base"_qs));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    TBinaryFormatterWithSize envoi(TEncoding::UTF8(), true);
    envoi.WriteStream(base);
    envoi.GetStream()->SetPosition(0);
    // Kept from here on: the writes of Creer above rebuild it too.
    serveur.NetBase->SetGestionSquelette(Ref<IGestionSqueletteNetBase>(squelette.get()));
    // Expected path: the image replaces the served base, then Enregistrer is called, then the
    // skeleton is rebuilt. The check inside the save fails if the last two change places.
    gestion.Exploiter(7, infos.get(), envoi.GetStream());
    EXPECT_EQ(enregistrees, QList<TNetBase*>{serveur.NetBase.get()});
    EXPECT_EQ(squelette->Bases, QList<TNetBase*>{serveur.NetBase.get()});
    // Only the save given writes the file.
    QFile f(Chemin(u"servie.base"_qs));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), fichierAvant);

    TMemoryStream coupe;
    coupe.Charger(base.Donnees().left(int(base.Size()) - 6));
    TBinaryFormatterWithSize abime(TEncoding::UTF8(), true);
    abime.WriteStream(coupe);
    abime.GetStream()->SetPosition(0);
    gestion.Exploiter(7, infos.get(), abime.GetStream());
    // The cut image is refused and the base restored from its file. Both lists keep their single
    // entry, so neither the refusal nor the restoration counts as a save or asks for a rebuild.
    EXPECT_EQ(enregistrees.size(), 1);
    EXPECT_EQ(squelette->Bases.size(), 1);
}

TEST_F(NetBaseVieTest, NetworkDataAreFoundByNameRankAndTranslatedNameAndReplacedCleanly) {
    TPoste poste;
    poste.NetBase->SetVersion(TypeVersion{7, 2, 0}, true);
    ASSERT_EQ(poste.NetBase->NombreNetTables(), 1);
    TNetXi* cours = poste.NetBase->GetNetTableParNum(0);
    EXPECT_EQ(poste.NetBase->GetNetTableParNom(u"COURS"_qs), cours);
    EXPECT_EQ(poste.NetBase->GetNetDonneeParNom(u"COURS"_qs), cours);
    // The former name means nothing until a translator is set. The same call succeeds two lines
    // further down, once SEANCES is turned into COURS.
    EXPECT_EQ(poste.NetBase->GetNetTableParNom(u"SEANCES"_qs), nullptr);
    poste.NetBase->SetTraducteurNoms(Ref<ITraducteurNomsNetBase>(orv::Creer<TTraducteurVie>()));
    EXPECT_EQ(poste.NetBase->GetNetTableParNom(u"SEANCES"_qs), cours);

    poste.NetBase->ActiverOption(20);
    poste.NetBase->ActiverOption(20);
    // Raised twice but told once: the datum hears of an option only when its bit really changes.
    EXPECT_EQ(static_cast<TNetCoursVie*>(cours)->Options, QList<int32_t>{20});

    auto* autre = new TNetCoursVie(poste.NetBase.get(), poste.BaseXi.get(), poste.BaseXi->Cours);
    // The new datum has the same name, COURS, and so takes the place of the old one in both lists:
    // each count stays at 1. From here on cours is no longer part of the base and must not be
    // used.
    poste.NetBase->DeclarerNetDonnee(autre);
    EXPECT_EQ(poste.NetBase->NombreNetDonnees(), 1);
    ASSERT_EQ(poste.NetBase->NombreNetTables(), 1);
    EXPECT_EQ(poste.NetBase->GetNetTableParNum(0), autre);
}

TEST_F(NetBaseVieTest, ATableWithoutNetworkFormInThisVersionStillGivesIdents) {
    TPoste poste;
    // A minimum of 8.0 is above the base's 7.2.0, so no network form is made for the course table.
    // This has to be set before SetVersion, which is when the tables are instantiated.
    poste.NetBase->VersionMinimale = TypeVersion{8, 0};
    poste.NetBase->SetVersion(TypeVersion{7, 2, 0}, true);
    EXPECT_EQ(poste.NetBase->NombreNetTables(), 0);
    ASSERT_TRUE(poste.BaseXi->Cours->GetPersistance());
    // The table is not left without persistence: a temporary one, named after its class with
    // "_tmp", takes over the giving of idents. Without it the article added below would keep ident
    // 0.
    EXPECT_EQ(poste.BaseXi->Cours->GetPersistance()->NomTable(), u"TXiCoursVie_tmp"_qs);
    TypeCoursVie c{0, 5, 1, {}, {}, {}};
    const uint32_t n = poste.BaseXi->Cours->AjouterArticle(c);
    EXPECT_TRUE(poste.BaseXi->Cours->EssayerLireArticle(n, &c));
    EXPECT_EQ(c.Ident, 1u);
}

}  // namespace

namespace {

TEST_F(NetBaseVieTest, AFileWhoseCommandsCannotBeReadIsConvertedThenReadAgain) {
    {
        TPoste createur;
        Creer(createur, Chemin(u"cours.base"_qs));
    }
    // Raised only after the file has been created properly. It acts on every reader, since the
    // flag is shared by all the network tables.
    TNetCoursVie::CommandesIllisibles = true;
    TPoste sansConvertisseur;
    Ref<IErreur> resultat;
    // With no converter set there is no second attempt: the read is abandoned and the base left
    // unloaded and without a path.
    EXPECT_THROW(sansConvertisseur.NetBase->LireFichierBase(Chemin(u"cours.base"_qs), {}, resultat),
                 EExceptionAbandonLecture);
    EXPECT_FALSE(sansConvertisseur.NetBase->EstChargee());
    EXPECT_TRUE(sansConvertisseur.NetBase->GetChemin().isEmpty());

    TPoste poste;
    Ref<TCompactageVie> compactage(orv::Creer<TCompactageVie>());
    poste.NetBase->SetCompactage(Ref<ICompactageNetBase>(compactage.get()));
    // The first attempt throws in LireEntete, Compacter then lowers the flag, and the second
    // attempt reads the same file to the end. One call counted means one conversion.
    poste.NetBase->LireFichierBase(Chemin(u"cours.base"_qs), {}, resultat);
    EXPECT_EQ(compactage->Appels, 1);
    EXPECT_TRUE(poste.NetBase->EstChargee());
    EXPECT_EQ(poste.Codes(), (QList<int32_t>{30, 10, 20}));
}

TEST_F(NetBaseVieTest, PartialSendingIsSwitchedForEveryNetworkDatumThroughTheFile) {
    TPoste poste;
    poste.NetBase->SetVersion(TypeVersion{7, 2, 0}, true);
    TNetXi* cours = poste.NetBase->GetNetTableParNum(0);
    // The option is set on the base, yet the effect is looked for on the network table: raising
    // and lowering it must both reach the data already created.
    poste.NetBase->ActiverOption(onb_EnvoiPartiel);
    EXPECT_TRUE(cours->GetEnvoiPartiel());
    poste.NetBase->DesactiverOption(onb_EnvoiPartiel);
    EXPECT_FALSE(cours->GetEnvoiPartiel());
}

TEST_F(NetBaseVieTest, ACreationThatCannotOpenItsFileLeavesTheBaseUnloaded) {
    TPoste poste;
    Ref<IErreur> resultat;
    // EXPECT_THROW also accepts a derived class. The table of the next test names the exact one
    // for a missing folder, EExceptionEcritureFichier.
    EXPECT_THROW(poste.NetBase->CreerBaseVide(Chemin(u"absent/cours.base"_qs), {}, resultat), EExceptionNet);
    EXPECT_FALSE(poste.NetBase->EstChargee());
    EXPECT_TRUE(poste.NetBase->GetChemin().isEmpty());
    EXPECT_FALSE(QFile::exists(Chemin(u"absent/cours.base"_qs)));
}

}  // namespace

namespace {

// Reading, creating, writing and saving under another name fail one way only, by
// raising; none answers its failure in AResultat, which is nil after a failure. Whatever fails, the base file
// already there is left byte for byte.
TEST_F(NetBaseVieTest, EveryFailureOfTheLifeOfTheFileIsRaised) {
    using Operation = test::SystemeFichiersDefaillant::Operation;
    // Makes an action that runs later on the poste of each case. The name is a string literal, so
    // the pointer kept in the closure stays valid.
    const auto lire = [this](const char* ANom) {
        return [this, ANom](TPoste& APoste, Ref<IErreur>& AResultat) {
            // The loaded base is closed and its file released first, so a failed read leaves an
            // unloaded base; these cases expect Chargee to be false.
            APoste.NetBase->Fermer(false, 0, nullptr, 0);
            APoste.NetBase->FermerFichier();
            APoste.NetBase->LireFichierBase(Chemin(QString::fromLatin1(ANom)), {}, AResultat);
        };
    };
    const auto creer = [this](const char* ANom) {
        return [this, ANom](TPoste& APoste, Ref<IErreur>& AResultat) {
            // Called on a base still loaded from cours.base. A failed creation does not bring that
            // base back: it ends unloaded, but the file it came from must be intact.
            APoste.NetBase->CreerBaseVide(Chemin(QString::fromLatin1(ANom)), {}, AResultat);
        };
    };
    const auto ecrire = [](TPoste& APoste, Ref<IErreur>&) { APoste.NetBase->EcrireBase(nullptr, nullptr); };
    const auto enregistrerSous = [this](const char* ANom) {
        return [this, ANom](TPoste& APoste, Ref<IErreur>& AResultat) {
            TInfosFichierEnregistrerSous infos;
            infos.FNomFichierControle = Chemin(QString::fromLatin1(ANom));
            APoste.NetBase->EnregistrerSous({}, nullptr, AResultat, nullptr, &infos, false, false, {});
        };
    };
    // Each case crosses an action with at most one failure, from the file system or from the file
    // object, and says which exception must come out and whether the base is still loaded
    // afterwards.
    struct Cas {
        const char* Nom;
        std::function<void(TPoste&, Ref<IErreur>&)> Faire;
        std::optional<Operation> Panne;  // the first one of that kind fails
        bool RefusFichier;               // the file object refuses to write
        const char* Classe;              // of the exception raised
        const char* Message;             // its start
        bool Chargee;                    // afterwards
    };
    const Cas cas[] = {
        {"write, disk full", ecrire, Operation::Ecriture, false, "EExceptionEcritureFichier",
         "Erreur écriture base", true},
        {"write, flush refused", ecrire, Operation::Synchronisation, false, "EExceptionEcritureFichier",
         "Erreur écriture base", true},
        {"write, rename refused", ecrire, Operation::Renommage, false, "EExceptionEcritureFichier",
         "Erreur écriture base", true},
        {"write refused by the file object",
         ecrire,
         {},
         true,
         "EExceptionEcritureFichier",
         "Erreur écriture base",
         true},
        {"save, disk full", [](TPoste& APoste, Ref<IErreur>&) { APoste.NetBase->Enregistrer(0, 0); },
         Operation::Ecriture, false, "EExceptionEcritureFichier", "Erreur écriture base", true},
        {"read, missing file",
         lire("absent.base"),
         {},
         false,
         "EExceptionNet",
         "Le fichier n'existe pas !",
         false},
        {"read, path refused by the file object",
         lire("refuse.base"),
         {},
         false,
         "EExceptionAbandonLecture",
         "Erreur lecture base",
         false},
        {"create, missing folder",
         creer("absent/neuve.base"),
         {},
         false,
         "EExceptionEcritureFichier",
         "Impossible de créer le fichier",
         false},
        {"create, path refused by the file object",
         creer("refuse.base"),
         {},
         false,
         "EExceptionEcritureFichier",
         "Impossible de créer le fichier",
         false},
        {"create, disk full", creer("neuve.base"), Operation::Ecriture, false, "EExceptionEcritureFichier",
         "Erreur écriture base", false},
        {"create refused by the file object",
         creer("neuve.base"),
         {},
         true,
         "EExceptionEcritureFichier",
         "Erreur écriture base",
         false},
        {"save under another name, missing folder",
         enregistrerSous("absent/nouveau.base"),
         {},
         false,
         "EExceptionEcritureFichier",
         "Impossible de créer le fichier",
         true},
        {"save under another name, path refused",
         enregistrerSous("refuse.base"),
         {},
         false,
         "EExceptionEcritureFichier",
         "Impossible de créer le fichier",
         true},
        {"save under another name, disk full", enregistrerSous("nouveau.base"), Operation::Ecriture, false,
         "EExceptionEcritureFichier", "Erreur écriture base", true},
        {"save under another name, nobody chooses",
         [](TPoste& APoste, Ref<IErreur>& AResultat) {
             // No file information is given and NomChoisi is empty, so the question for a name is
             // answered by a refusal. The message is left empty in the table, which means that it
             // is not checked.
             APoste.NetBase->EnregistrerSous({}, nullptr, AResultat, nullptr, nullptr, false, false, {});
         },
         {},
         false,
         "EExceptionAbandonUtilisateur",
         "",
         true},
    };
    const QString chemin = Chemin(u"cours.base"_qs);
    const auto octets = [](const QString& AChemin) {
        QFile f(AChemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each case starts from a file newly created, so bytes damaged by one failure cannot pass
        // into the next.
        QFile::remove(chemin);
        TPoste poste;
        Creer(poste, chemin);
        const QByteArray avant = octets(chemin);
        ASSERT_FALSE(avant.isEmpty());
        // QFile::copy does not overwrite, so the copy of the previous case must go first. With a
        // valid base under that name, the refusal can only come from the file object and not from
        // a missing or unreadable file.
        QFile::remove(Chemin(u"refuse.base"_qs));
        ASSERT_TRUE(QFile::copy(chemin, Chemin(u"refuse.base"_qs)));
        // Set after Creer, which has to write its file normally before the failure is switched on.
        poste.Personnalisation->Pannes().EchecEcriture = c.RefusFichier;

        // Rank 1 breaks the first operation of the kind. Rank 0 is used when the case wants no
        // failure, and the check of AEchoue below confirms that none was then injected.
        test::SystemeFichiersDefaillant systeme(c.Panne.value_or(Operation::Ecriture), c.Panne ? 1 : 0);
        Ref<IErreur> resultat;
        try {
            // Declared inside the try, so the real file system is back before the handler and the
            // checks run.
            platform::SystemeFichiersRemplace remplace(systeme);
            c.Faire(poste, resultat);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // Compares the name of the class actually thrown, so a more general or more derived
            // exception does not pass.
            EXPECT_STREQ(e.ClassName(), c.Classe);
            if (*c.Message) {
                EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.Message)))
                    << e.Message().toStdString();
            }
        }
        EXPECT_FALSE(resultat);
        // Works both ways: a requested failure must have happened, otherwise the case would prove
        // nothing, and none may have happened when none was requested.
        EXPECT_EQ(systeme.AEchoue(), c.Panne.has_value());
        EXPECT_EQ(poste.NetBase->EstChargee(), c.Chargee);
        if (c.Chargee) {  // on its own file still
            EXPECT_EQ(poste.NetBase->GetChemin(), chemin);
            EXPECT_TRUE(poste.NetBase->FichierOuvert());
        } else {
            EXPECT_TRUE(poste.NetBase->GetChemin().isEmpty());
        }
        // Checked for every case: a save under another name that failed must not leave its target
        // behind.
        EXPECT_FALSE(QFile::exists(Chemin(u"nouveau.base"_qs)));
        poste.NetBase->FermerFichier();
        // Holds for the failed creations too, although they unload the base: the file it came from
        // keeps its bytes.
        EXPECT_EQ(octets(chemin), avant);
    }
}

// The base's bytes arrive on a helper thread while the read goes on: whatever the size of
// their runs, the base read is the one read from its bytes taken whole.
TEST_F(NetBaseVieTest, ABaseReadAsItsBytesArriveInSmallRunsIsTheOneReadWhole) {
    const QString chemin = Chemin(u"cours.base"_qs);
    {
        TPoste createur;
        Creer(createur, chemin);
    }
    TPoste poste;
    Ref<IErreur> resultat;
    // This ordinary read gives the reference contents against which the reads in runs are
    // compared.
    poste.NetBase->LireFichierBase(chemin, {}, resultat);
    ASSERT_TRUE(poste.NetBase->EstChargee());
    const QStringList contenus = poste.Contenus();
    const QList<int32_t> codes = poste.Codes();
    const int64_t taille = QFileInfo(chemin).size();
    // Runs of 1 and 5 bytes split integers and texts across several arrivals, 64 is a middle case,
    // and the size of the file brings it all in one run.
    for (const int64_t morceau : {int64_t(1), int64_t(5), int64_t(64), taille}) {
        SCOPED_TRACE(morceau);
        poste.NetBase->InitialiserApresChargement();  // emptied as the served base is before it is read again
        // The temporary Ref lives until the end of this statement, so the pointer it gives is
        // valid during the whole read and not beyond it.
        poste.NetBase->LireBase(
            Ref<IFournisseurFluxLecture>(orv::Creer<TFournisseurFluxLectureFichiersVerrouilles>(morceau))
                .get(),
            nullptr, resultat);
        EXPECT_FALSE(resultat) << resultat->GetMessage().toStdString();
        EXPECT_TRUE(poste.NetBase->EstChargee());
        EXPECT_EQ(poste.Contenus(), contenus);
        EXPECT_EQ(poste.Codes(), codes);
    }
}

// The file's bytes as the helper thread that reads them during a load gets them: cut
// short as by a file shortened on disk, failing, or one byte more than the size found at
// open. Reads on the test's own thread are the system's.
class TSystemeLectureEnFond : public platform::SystemeFichiers {
public:
    enum class Panne { Coupure, Erreur, Allonge };
    // The object must be built on the test's own thread: its identifier is noted at construction
    // and is what separates the ordinary reads from those of the helper.
    explicit TSystemeLectureEnFond(Panne APanne) : FPanne(APanne) {}
    int64_t Lire(int fd, void* tampon, int64_t n) override {
        // Only the helper's reads are disturbed and counted; the checks a load makes on the
        // calling thread see the file as it is.
        if (std::this_thread::get_id() == FPrincipal) return SystemeFichiers::Lire(fd, tampon, n);
        FAppels.fetch_add(1);
        switch (FPanne) {
            case Panne::Coupure:
                // The exchange answers false only the first time. That call reads at most half of
                // what was asked, for example 500 bytes for 1000, and the next ones answer 0, the
                // sign for the end of the file.
                return FCoupe.exchange(true) ? 0 : SystemeFichiers::Lire(fd, tampon, n / 2);
            case Panne::Erreur:
                // A failed system read is told by -1 with the cause in errno, so both are set.
                errno = EIO;
                return -1;
            case Panne::Allonge:
                break;
        }
        const int64_t lu = SystemeFichiers::Lire(fd, tampon, n);
        // Real bytes, and real errors, go through unchanged. Only when the true end is reached is
        // one extra byte supplied, which makes the file longer than the size noted at its opening.
        if (lu != 0) return lu;
        *static_cast<char*>(tampon) = 'x';
        return 1;
    }
    int Appels() const { return FAppels.load(); }

private:
    Panne FPanne;
    std::thread::id FPrincipal = std::this_thread::get_id();
    // Written by the helper thread while the object belongs to the test's thread, hence the atomic
    // types here and for the counter.
    std::atomic<bool> FCoupe{false};
    std::atomic<int> FAppels{0};
};

// Bytes that do not all arrive end the load as a file that cannot be copied into memory
// ends it: nothing loaded, the same error whatever the parse made of what came.
TEST_F(NetBaseVieTest, AFileWhoseBytesDoNotAllArriveIsRefusedAsAFileThatCannotBeRead) {
    // The bytes are read in the background: not a load in series.
    TPorteeChargement coteACote(false);
    const QString chemin = Chemin(u"cours.base"_qs);
    {
        TPoste createur;
        Creer(createur, chemin);
    }
    using Panne = TSystemeLectureEnFond::Panne;
    for (const auto& [nom, panne] :
         {std::pair{"shortened", Panne::Coupure}, std::pair{"read error", Panne::Erreur},
          std::pair{"grown", Panne::Allonge}}) {
        SCOPED_TRACE(nom);
        TPoste poste;
        // A new one for each case, so the cut and the count of calls start again from nothing.
        TSystemeLectureEnFond systeme(panne);
        Ref<IErreur> resultat;
        try {
            platform::SystemeFichiersRemplace remplace(systeme);
            poste.NetBase->LireFichierBase(chemin, {}, resultat);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), "EExceptionAbandonLecture");
            // A file read short was always refused with no message and no detail.
            EXPECT_EQ(e.Message(), QString()) << e.Message().toStdString();
            // The caught type is the common base class; the cast is needed to reach the result
            // carried by this exception, which must be null here.
            const auto* abandon = dynamic_cast<const EExceptionAbandonLecture*>(&e);
            ASSERT_TRUE(abandon);
            EXPECT_FALSE(abandon->GetResultat()) << abandon->GetResultat()->GetMessage().toStdString();
        }
        // Proves that the bytes did go through the helper thread. Read on the calling thread, the
        // file would have been whole and no failure would have been tried.
        EXPECT_GT(systeme.Appels(), 0);
        EXPECT_FALSE(resultat);
        // Parsing may have gone a good way before the loss was noticed, yet the base has to end up
        // as if it had not been opened.
        EXPECT_FALSE(poste.NetBase->EstChargee());
        EXPECT_TRUE(poste.NetBase->GetChemin().isEmpty());
    }
}

}  // namespace
