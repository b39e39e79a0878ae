// The base-file manager over a small base of courses held as base 0 of the process's list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/CmdLine.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"
#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"
#include "server/GestionnaireFichierServeur.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/GenerateurPlanning.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/NetBaseFactice.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;
using test::TPersonnalisationFactice;

namespace {

// The one record type of the test base. Code is the value the tests read back after reopening a
// file, to tell which version of the contents reached the disk.
struct TypeCoursGestion {
    uint32_t Ident = 0;
    int32_t Code = 0;
    QString Libelle;
};
ORV_RECORD(TypeCoursGestion, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Libelle));

class TXiCoursGestion : public TXiClientServeur<TypeCoursGestion> {
    ORV_CLASSE(TXiCoursGestion, TXiClientServeur<TypeCoursGestion>)
};

// The table belongs to the base once AjouterTable has received it; Cours is a borrowed pointer to
// it and stays null until DeclarerTables has run.
class TBaseCoursGestion : public TBaseXi {
public:
    TBaseCoursGestion() : TBaseXi(0) {}
    void DeclarerTables() override { Cours = AjouterTable(std::make_unique<TXiCoursGestion>()); }
    TXiCoursGestion* Cours = nullptr;
};

// The base of the tests: one table; the save dialog answers NomChoisi (empty: cancel).
class TNetBaseGestion : public TNetBase {
public:
    using TNetBase::TNetBase;
    // Registers the factory that ties the course table to its stored counterpart COURS, after the
    // parent's own tables. The length 2 must be given with the bytes: the second one is zero and
    // would otherwise end the literal after one byte.
    void InstancierNetTables() override {
        TNetBase::InstancierNetTables();
        InstancierNetTable(
            [](TNetBase* ANetBase, const TypeVersion&, const TypeVersion&, ISessionDeTravail*, const QString&,
               TXiClientServeur_* ATable, TBaseXi* ABaseXi) -> TNetXi* {
                return new TNetXiNatif<TypeCoursGestion>(ANetBase, ABaseXi, ATable, u"COURS"_qs, nullptr,
                                                         QByteArray("\x07\x00", 2));
            },
            &ClasseDe<TXiCoursGestion>(), TypeVersion{7, 0}, QString());
    }
    void Fermer(bool ASauverParametresUtilisateur, uint8_t AGenreUtilisateur, IProgression* AProgression,
                uint32_t ANumeroUtilisateur) override {
        // Recorded before the real closing and kept in a static, because the tests read it when
        // the base is already closed and can no longer be asked.
        UtilisateurFermeture = ANumeroUtilisateur;
        TNetBase::Fermer(ASauverParametresUtilisateur, AGenreUtilisateur, AProgression, ANumeroUtilisateur);
    }
    static inline uint32_t UtilisateurFermeture = 0;
    // The caller the read's checks and repairs run for, once the file's version is known.
    void ApresLectureVersion(IProgression* AProgression, Ref<IErreur>& AResultat) override {
        // With no call in progress the recorded ident is 0, so a test can tell a read made for a
        // user from one made for nobody. The value is taken while the read is under way.
        const TContexteAppel* contexte = AppelCourant();
        LecteurIdent = contexte ? contexte->Appelant.Ident : 0;
        TNetBase::ApresLectureVersion(AProgression, AResultat);
    }
    static inline uint32_t LecteurIdent = 0;
    bool DemanderNomEnregistrement(const QString& ARepertoire, QString& ANomFichier,
                                   bool& ASupprimer) override {
        // Stands in for the save dialog: it notes the folder proposed, hands back NomChoisi and
        // never asks for a deletion. The return value is what tells a choice from a cancel, since
        // the name is overwritten in both cases.
        RepertoireDemande = ARepertoire;
        ANomFichier = NomChoisi;
        ASupprimer = false;
        return !NomChoisi.isEmpty();
    }
    static inline QString NomChoisi;
    static inline QString RepertoireDemande;

protected:
    // A further instance made from this base is again a TNetBaseGestion, so it keeps the course
    // table, the scripted dialog and the recording statics.
    std::unique_ptr<TNetBase> NouvelleInstance(uintptr_t ANumero, TMulticastEventsManager* AGestionnaire,
                                               Ref<IPersonnalisationNetBase> APersonnalisation,
                                               TypeOptionsNetBase AOptions, TBaseXi* ABaseXi) override {
        return std::make_unique<TNetBaseGestion>(ANumero, AGestionnaire, std::move(APersonnalisation),
                                                 AOptions, ABaseXi);
    }
};

// Supplies the process's list with the test base. The net bases it makes hold a plain pointer to
// Application, so this object has to outlive them; TearDown frees the base before withdrawing it.
class TInstanciateurGestion : public TObjetInterfacable, public virtual IInstanciateurBase {
    ORV_INTERFACES(TObjetInterfacable, IInstanciateurBase)
public:
    TInstanciateurGestion() : TObjetInterfacable(true) {}
    void InstancierBase(int32_t ANumero, std::unique_ptr<TBaseXi>& ABaseXi,
                        std::unique_ptr<INetBaseListe>& ANetBase) override {
        // The table base is built first because the net base receives a plain pointer to it. Both
        // are then handed to the caller through the two output pointers.
        ABaseXi.reset(TBaseXi::Creer<TBaseCoursGestion>().release());
        ANetBase = std::make_unique<TNetBaseGestion>(uintptr_t(ANumero), &Application,
                                                     Ref<IPersonnalisationNetBase>(Personnalisation.get()), 0,
                                                     ABaseXi.get());
    }
    INetBaseListe* GetNetBasePubliee() override { return nullptr; }
    void SetNetBasePubliee(INetBaseListe*) override {}

    TMulticastEventsManager Application;
    // One personalisation is shared by the bases this object makes, so a fault switched on here
    // also reaches a base that is already open.
    Ref<TPersonnalisationFactice> Personnalisation{Creer<TPersonnalisationFactice>(TypeVersion{10, 0, 5, 3})};
};

// A file that cannot be opened gives a marker instead of an empty array, so an absent file is not
// mistaken for an empty one.
QByteArray ContenuFichier(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void EcrireFichier(const QString& AChemin, const QByteArray& AOctets) {
    QFile f(AChemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(AOctets);
}

class GestionnaireFichierTest : public ::testing::Test {
protected:
    // Puts the process-wide state in a known condition: the program version, the list's
    // instantiator and the dialog's answer, which is static and would otherwise keep the value of
    // the previous test. The current folder is noted so TearDown can restore it.
    void SetUp() override {
        ASSERT_TRUE(m_dossier.isValid());
        test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
        m_instanciateur = Creer<TInstanciateurGestion>();
        Liste().SetInstanciateurBase(m_instanciateur.get());
        TNetBaseGestion::NomChoisi.clear();
        m_courant = QDir::currentPath();
    }
    // The base in slot 0 goes first, while the instantiator whose members it points to is still
    // there. The rest undoes what a test may have left for the whole process: command line,
    // manager factory, current folder and program version.
    void TearDown() override {
        Liste().FreeNetBase(0);
        Liste().SetInstanciateurBase(nullptr);
        TCmdLine::DefinirParametres({});
        DefinirFabriqueGestionnaireFichier({});
        QDir::setCurrent(m_courant);
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }
    static TListeNetBases& Liste() { return TSingletonListeNetBases::GetListeNetBases(); }
    QString Chemin(const QString& ANom) const { return m_dossier.filePath(ANom); }
    static TNetBaseGestion* Base() { return dynamic_cast<TNetBaseGestion*>(NetBaseCouranteFichier()); }
    // Dereferences the current base without a check, so it may be called only while a course base
    // is open in slot 0.
    static TXiCoursGestion& Cours() { return *static_cast<TBaseCoursGestion*>(Base()->BaseXi())->Cours; }

    // A base file of courses with these codes, written and left closed.
    void CreerFichier(const QString& AChemin, std::initializer_list<int32_t> ACodes) {
        auto* base = dynamic_cast<TNetBase*>(Liste().Instancier(0));
        Ref<IErreur> resultat;
        const QList<int32_t> codes(ACodes);
        base->CreerBaseVide(AChemin, {}, resultat, nullptr, 0, 0, nullptr, [&](TNetBase* ANetBase) {
            auto* cours = static_cast<TBaseCoursGestion*>(ANetBase->BaseXi())->Cours;
            for (int32_t code : codes) {
                TypeCoursGestion c{0, code, u"c%1"_qs.arg(code)};
                cours->AjouterArticle(c);
            }
        });
        ASSERT_FALSE(resultat);
        ASSERT_TRUE(CreerGestionnaireFichier(QString(), base, AppelantServeur())->Fermer(false));
    }
    // The codes come in the order of the table's numbers, so the expected lists in the tests
    // depend on that order as well as on the contents.
    QList<int32_t> Codes() const {
        QList<int32_t> codes;
        for (uint32_t n : Cours().Numeros()) codes << Cours().GetPointeurArticleExistant(n)->Code;
        return codes;
    }
    // Also raises the session's Modifiee flag, so that the base counts as changed; the save and
    // closing tests depend on that state.
    void Ajouter(int32_t ACode) {
        TypeCoursGestion c{0, ACode, QString()};
        Cours().AjouterArticle(c);
        TPersonnalisationFactice::SessionDe(*Base())->Modifiee = true;
    }

    QTemporaryDir m_dossier;
    Ref<TInstanciateurGestion> m_instanciateur;
    QString m_courant;
};

}  // namespace

TEST_F(GestionnaireFichierTest, SavingKeepsThePreviousFileAndItsCompanionsUnderAncien) {
    const QString ecole = Chemin(u"Ecole.orv"_qs);
    CreerFichier(ecole, {1, 2});
    EcrireFichier(Chemin(u"Ecole.txt"_qs), "notes");
    EcrireFichier(Chemin(u"Ecole.sav"_qs), "travail");  // a working file: never follows the base
    EcrireFichier(Chemin(u"Ecole_ancien.orv"_qs), "plus ancien");
    // These bytes are taken before the opening and the change. The _ancien file must end up equal
    // to them, which shows that its former "plus ancien" contents were replaced by the file as it
    // stood before the save.
    const QByteArray avant = ContenuFichier(ecole);

    ASSERT_TRUE(OuvrirBase(AppelantServeur(), ecole));
    Ajouter(3);
    EXPECT_TRUE(CreerGestionnaireFichier(QString(), Base(), AppelantServeur())->Enregistrer());
    EXPECT_FALSE(Base()->EstBaseModifiee());

    EXPECT_EQ(ContenuFichier(Chemin(u"Ecole_ancien.orv"_qs)), avant);
    EXPECT_EQ(ContenuFichier(Chemin(u"Ecole_ancien.txt"_qs)), "notes");
    EXPECT_FALSE(QFile::exists(Chemin(u"Ecole_ancien.sav"_qs)));
    // Closing and reopening makes the codes come from the file, not from the base still in memory.
    ASSERT_TRUE(FermerBaseCourante(AppelantServeur()));
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), ecole));
    EXPECT_EQ(Codes(), (QList<int32_t>{1, 2, 3}));
}

// Base files hold web-space passwords: whoever made them readable to others, a save
// leaves them, and every copy aside, to their owner alone.
TEST_F(GestionnaireFichierTest, ANewBaseFileIsTheOwnersAloneAndASaveNarrowsAWiderOne) {
    // Keeps the nine permission bits. An unreadable state gives 07777, which no masked mode can
    // equal since those stop at 0777, so a missing file cannot pass for a correctly protected one.
    const auto droits = [](const QString& AChemin) {
        platform::EtatChemin etat;
        return platform::LireEtat(AChemin, etat) ? etat.Mode & 0777 : 07777u;
    };
    const QString ecole = Chemin(u"Ecole.orv"_qs);
    CreerFichier(ecole, {1});
    EXPECT_EQ(droits(ecole), 0600u);
    // Read and write for the owner plus read for the group and for others gives 0644. The copy
    // aside is made from this wider file and must still come out as 0600, so the mode is not
    // simply carried over.
    ASSERT_TRUE(QFile::setPermissions(ecole, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_EQ(droits(ecole), 0644u);

    ASSERT_TRUE(OuvrirBase(AppelantServeur(), ecole));
    Ajouter(2);
    EXPECT_TRUE(CreerGestionnaireFichier(QString(), Base(), AppelantServeur())->Enregistrer());
    EXPECT_EQ(droits(ecole), 0600u);
    EXPECT_EQ(droits(Chemin(u"Ecole_ancien.orv"_qs)), 0600u);
}

TEST_F(GestionnaireFichierTest, ABaseReadFromAnOlderVersionIsFirstCopiedUnderThatVersion) {
    const QString ecole = Chemin(u"Ecole.orv"_qs);
    test::DefinirInformationApplication(TypeVersion{9, 0, 2, 7});
    CreerFichier(ecole, {1});
    const QByteArray avant = ContenuFichier(ecole);
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});

    ASSERT_TRUE(OuvrirBase(AppelantServeur(), ecole));
    EXPECT_TRUE(CreerGestionnaireFichier(QString(), Base(), AppelantServeur())->Enregistrer());
    EXPECT_EQ(ContenuFichier(Chemin(u"Ecole_V_9_0_2.orv"_qs)), avant);
    EXPECT_FALSE(QFile::exists(Chemin(u"Ecole_ancien.orv"_qs)));
    // Once written in this version, the next save keeps its copy under _ancien.
    const QByteArray enregistre = ContenuFichier(ecole);
    // Nothing has changed since the first save, yet this one still writes a copy aside. The
    // version copy must keep its original bytes, so it is not refreshed by later saves.
    EXPECT_TRUE(CreerGestionnaireFichier(QString(), Base(), AppelantServeur())->Enregistrer());
    EXPECT_EQ(ContenuFichier(Chemin(u"Ecole_ancien.orv"_qs)), enregistre);
    EXPECT_EQ(ContenuFichier(Chemin(u"Ecole_V_9_0_2.orv"_qs)), avant);
}

TEST_F(GestionnaireFichierTest, AFailedCopyAsideNeverLeavesAHalfWrittenAncienAndTheSaveGoesOn) {
    const QString ecole = Chemin(u"Ecole.orv"_qs);
    CreerFichier(ecole, {1});
    EcrireFichier(Chemin(u"Ecole_ancien.orv"_qs), "plus ancien");
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), ecole));
    Ajouter(2);
    {
        // The copy aside writes first: its first write fails half-way.
        test::SystemeFichiersDefaillant defaillant(test::SystemeFichiersDefaillant::Operation::Ecriture, 1);
        // The failing file system is in force until the end of this block, so the reopening
        // further down uses the real one.
        platform::SystemeFichiersRemplace remplace(defaillant);
        test::MessagesSimplesTemoin messages;
        // Losing the copy aside does not count as a failed save: the call succeeds and shows no
        // message. AEchoue proves that the planned fault really occurred, without which the test
        // would show nothing.
        EXPECT_TRUE(CreerGestionnaireFichier(QString(), Base(), AppelantServeur())->Enregistrer());
        EXPECT_TRUE(defaillant.AEchoue());
        EXPECT_TRUE(messages->Messages.isEmpty());
    }
    EXPECT_EQ(ContenuFichier(Chemin(u"Ecole_ancien.orv"_qs)), "plus ancien");
    // The folder holds exactly these two files, so the interrupted copy has left no partial file
    // under another name either.
    EXPECT_EQ(QDir(m_dossier.path()).entryList(QDir::Files),
              (QStringList{u"Ecole.orv"_qs, u"Ecole_ancien.orv"_qs}));
    ASSERT_TRUE(FermerBaseCourante(AppelantServeur()));
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), ecole));
    EXPECT_EQ(Codes(), (QList<int32_t>{1, 2}));
}

// Enregistrer behaves here like a save under another name: it asks for one, proposing the base's
// own folder with a closing slash. The base then moves to the new file and the old one keeps its
// bytes.
TEST_F(GestionnaireFichierTest, ABaseNotNamedOrvIsSavedUnderTheNameTheUserChooses) {
    const QString autre = Chemin(u"Ecole.base"_qs);
    CreerFichier(autre, {1});
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), autre));
    Ajouter(2);
    const QByteArray avant = ContenuFichier(autre);
    TNetBaseGestion::NomChoisi = Chemin(u"Nouvelle.orv"_qs);
    EXPECT_TRUE(CreerGestionnaireFichier(QString(), Base(), AppelantServeur())->Enregistrer());
    EXPECT_EQ(TNetBaseGestion::RepertoireDemande, m_dossier.path() + u'/');
    EXPECT_EQ(Base()->GetChemin(), Chemin(u"Nouvelle.orv"_qs));
    EXPECT_EQ(ContenuFichier(autre), avant);
    ASSERT_TRUE(FermerBaseCourante(AppelantServeur()));
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), Chemin(u"Nouvelle.orv"_qs)));
    EXPECT_EQ(Codes(), (QList<int32_t>{1, 2}));
}

// EnregistrerSous returns false both for a cancel and for a failed write; the message is what
// tells them apart. After a failed write the base must still point to its former file.
TEST_F(GestionnaireFichierTest, SaveAsReportsEveryFailureButTheUsersCancel) {
    const QString ecole = Chemin(u"Ecole.orv"_qs);
    CreerFichier(ecole, {1});
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), ecole));
    test::MessagesSimplesTemoin messages;
    TNetBaseGestion::NomChoisi.clear();
    EXPECT_FALSE(CreerGestionnaireFichier(QString(), Base(), AppelantServeur())->EnregistrerSous(QString()));
    EXPECT_TRUE(messages->Messages.isEmpty());

    m_instanciateur->Personnalisation->Pannes().EchecEcriture = true;
    TNetBaseGestion::NomChoisi = Chemin(u"Copie.orv"_qs);
    EXPECT_FALSE(CreerGestionnaireFichier(QString(), Base(), AppelantServeur())->EnregistrerSous(QString()));
    EXPECT_EQ(messages->Messages, QStringList{u"Ecriture du fichier en erreur"_qs});
    EXPECT_EQ(Base()->GetChemin(), ecole);

    // A failed save in place says so, then offers the save under another name.
    messages->Messages.clear();
    // The write fault is still set. Clearing the name cancels the save under another name that
    // follows, so the single message expected below belongs to the failed save in place.
    TNetBaseGestion::NomChoisi.clear();
    EXPECT_FALSE(CreerGestionnaireFichier(QString(), Base(), AppelantServeur())->Enregistrer());
    EXPECT_EQ(messages->Messages, QStringList{u"Ecriture du fichier en erreur"_qs});
}

TEST_F(GestionnaireFichierTest, AFileHeldByAnotherProcessRefusesTheOpening) {
    const QString ecole = Chemin(u"Ecole.orv"_qs);
    const QString ancien = Chemin(u"Ecole_ancien.orv"_qs);
    CreerFichier(ecole, {1});
    // A real copy is needed, not a placeholder, because the second case opens the _ancien file as
    // a base once it has been released.
    ASSERT_TRUE(QFile::copy(ecole, ancien));
    struct Cas {
        const char* Nom;
        QString Tenu, Ouvert, Fin;
    };
    // The check goes both ways: opening a base looks at its _ancien file, and opening an _ancien
    // file looks at the original. In each case the file held is not the one being opened, and the
    // end of the message says which it was.
    const Cas cas[] = {
        {"ancien tenu", ancien, ecole, u"Le fichier _ancien est utilisé."_qs},
        {"originale tenue", ecole, ancien, u"La base originale est utilisée."_qs},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        int erreur = 0;
        // A descriptor opened in this process plays the other holder. It has to be closed before
        // the second opening, which shows that the refusal came from it and from nothing else.
        const int tenu =
            platform::OuvrirFichierPartage(c.Tenu, platform::PartageFichier::LectureEcriture, erreur);
        ASSERT_GE(tenu, 0);
        test::MessagesSimplesTemoin messages;
        EXPECT_FALSE(OuvrirBase(AppelantServeur(), c.Ouvert));
        ::close(tenu);
        ASSERT_EQ(messages->Messages.size(), 1);
        EXPECT_EQ(messages->Messages[0], u"Impossible d'ouvrir la base "_qs + c.Ouvert + u" ! "_qs + c.Fin);
        EXPECT_EQ(messages->Titres[0], u"Lecture de la base impossible"_qs);
        // A refused opening must leave slot 0 unassigned, so that the next attempt starts afresh.
        EXPECT_FALSE(Liste().NetBaseAssignee(0));
        // Once let go, the file opens.
        EXPECT_TRUE(OuvrirBase(AppelantServeur(), c.Ouvert));
        ASSERT_TRUE(FermerBaseCourante(AppelantServeur()));
    }
}

TEST_F(GestionnaireFichierTest, AnUnreadableFileIsReportedOnceAtCreation) {
    const QString faux = Chemin(u"Faux.orv"_qs);
    EcrireFichier(faux, "pas une base");
    test::MessagesSimplesTemoin messages;
    auto* base = dynamic_cast<TNetBase*>(Liste().Instancier(0));
    // The version is read when the manager is constructed, so the message appears here. Ouvrir
    // then refuses on the strength of that result without repeating it, and slot 0, taken by
    // Instancier, ends up free again.
    Ref<TGestionnaireFichier> g(Creer<TGestionnaireFichier>(faux, base, AppelantServeur()));
    EXPECT_TRUE(g->VersionIllisible());
    EXPECT_EQ(messages->Messages.size(), 1);
    EXPECT_FALSE(g->Ouvrir(false));
    EXPECT_EQ(messages->Messages.size(), 1);
    EXPECT_FALSE(Liste().NetBaseAssignee(0));
}

TEST_F(GestionnaireFichierTest, CopyingTheBaseRefusesItsOwnFileAndTheOriginalOfAnAncienBase) {
    const QString ecole = Chemin(u"Ecole.orv"_qs);
    const QString ancien = Chemin(u"Ecole_ancien.orv"_qs);
    CreerFichier(ancien, {1, 2});
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), ancien));
    // The process's folder is left as it was: a name without its folder is the base's folder's.
    ASSERT_NE(QDir::currentPath(), m_dossier.path());
    EXPECT_EQ(QDir::currentPath(), m_courant);
    struct Cas {
        const char* Nom;
        QString Choisi;
        QString Message;
    };
    // The second name has no folder and no extension and differs in case, yet it must be
    // recognised as the open file: it is completed to Ecole_ANCIEN.orv in the base's folder and
    // matched to Ecole_ancien.orv whatever the case.
    const Cas cas[] = {
        {"l'originale", ecole,
         u"Il est impossible de créer une copie de la base courante sous le nom de la base d'origine ("_qs +
             ecole +
             u")! \r\nVous pouvez choisir un autre nom ou utiliser la commande \"Enregistrer sous\"."_qs},
        {"elle-meme, relatif et sans extension", u"Ecole_ANCIEN"_qs,
         u"L'emplacement indiqué est celui de la base en cours. Copie impossible !"_qs},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        test::MessagesSimplesTemoin messages;
        EXPECT_FALSE(CreerCopieBase(AppelantServeur(), c.Choisi));
        EXPECT_EQ(messages->Messages, QStringList{c.Message});
        EXPECT_EQ(messages->Genres, QList<int>{MS_Erreur});
    }
    // The refusal comes before any writing: the original's name, which had no file at the start,
    // still has none.
    EXPECT_FALSE(QFile::exists(ecole));

    // Another name: the copy is written and the base stays on its file.
    test::MessagesSimplesTemoin messages;
    EXPECT_TRUE(CreerCopieBase(AppelantServeur(), u"Copie"_qs));
    EXPECT_TRUE(messages->Messages.isEmpty());
    EXPECT_EQ(Base()->GetChemin(), ancien);
    // An existing copy is replaced only when the user says so.
    messages->Reponse = MS_ReponseNon;
    // "Copie" and "Copie.orv" lead to the same file, so this call meets the copy just written.
    // With the answer no it returns false, and the reopening below shows the file still holds both
    // codes.
    EXPECT_FALSE(CreerCopieBase(AppelantServeur(), u"Copie.orv"_qs));
    EXPECT_EQ(messages->Messages, QStringList{u"Cette base existe déjà, voulez-vous l'écraser ?"_qs});
    ASSERT_TRUE(FermerBaseCourante(AppelantServeur()));
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), Chemin(u"Copie.orv"_qs)));
    EXPECT_EQ(Codes(), (QList<int32_t>{1, 2}));
}

TEST_F(GestionnaireFichierTest, ClosingAChangedBaseAsksUnlessAutosavebaseSavesItSilently) {
    const QString ecole = Chemin(u"Ecole.orv"_qs);
    CreerFichier(ecole, {1});
    struct Cas {
        const char* Nom;
        QStringList Ligne;
        int Reponse;
        bool Ferme, Question;
        QList<int32_t> Relus;
    };
    // The order of the cases matters. The cancel leaves the changed base open and the second case
    // goes on with it; the third starts from a fresh opening. There the save takes place although
    // the scripted answer is no, which shows that the question was not asked.
    const Cas cas[] = {
        {"annuler", {u"serveur"_qs}, MS_ReponseAnnuler, false, true, {1}},
        {"non", {u"serveur"_qs}, MS_ReponseNon, true, true, {1}},
        {"autosavebase",
         {u"serveur"_qs, u"Ecole"_qs, u"/autosavebase"_qs},
         MS_ReponseNon,
         true,
         false,
         {1, 2}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TCmdLine::DefinirParametres(c.Ligne);
        // After the cancelled closing the base is still loaded with code 2 already added, so
        // opening and adding again are skipped; a second addition would spoil the state the next
        // case expects.
        if (!Liste().NetBaseChargee(0)) {
            ASSERT_TRUE(OuvrirBase(AppelantServeur(), ecole));
            Ajouter(2);
        }
        test::MessagesSimplesTemoin messages;
        messages->Reponse = c.Reponse;
        EXPECT_EQ(FermerBaseAvecConfirmation(AppelantServeur()), c.Ferme);
        EXPECT_EQ(Liste().NetBaseChargee(0), !c.Ferme);
        EXPECT_EQ(messages->Messages.size(), c.Question ? 1 : 0);
        if (c.Ferme) {
            // Reads the file again to see what the closing wrote: {1} when the change was dropped,
            // {1, 2} when it was saved. The base is closed afterwards so that the next case opens
            // it anew.
            ASSERT_TRUE(OuvrirBase(AppelantServeur(), ecole));
            EXPECT_EQ(Codes(), c.Relus);
            ASSERT_TRUE(FermerBaseCourante(AppelantServeur()));
        }
    }
}

TEST(GestionnaireFichierNoms, AncienAndVersionNames) {
    EXPECT_EQ(NomFichierAncien(u"D:\\Bases\\Ecole.orv"_qs), u"D:\\Bases\\Ecole_ancien.orv"_qs);
    EXPECT_EQ(NomFichierAncien(u"/srv/Bases/Ecole.orv"_qs), u"/srv/Bases/Ecole_ancien.orv"_qs);
    EXPECT_EQ(NomFichierAncien(u"  /srv/Bases/Ecole.orv "_qs), u"/srv/Bases/Ecole_ancien.orv"_qs);
    EXPECT_EQ(NomFichierAncien(u"/srv/Bases/Ecole"_qs), u"/srv/Bases/Ecole_ancien"_qs);
    EXPECT_EQ(NomFichierAncien(u"   "_qs), QString());
    EXPECT_EQ(NomFichierAncien(u"Ecole.orv"_qs), QDir::currentPath() + u"/Ecole_ancien.orv"_qs);
    EXPECT_EQ(NomFichierVersion(u"/srv/Ecole.orv"_qs, TypeVersion{9, 0, 2, 5}), u"/srv/Ecole_V_9_0_2.orv"_qs);
}

TEST_F(GestionnaireFichierTest, TheServerRecordsTheLoadedFileAsThePlanningsBaseAndIgnoresARefusal) {
    test::TBaseUtilisateursEssai utilisateurs;
    const uint32_t profil = utilisateurs.Profil(u"Ecole"_qs, u"49500"_qs);
    utilisateurs.Enregistrer(profil);
    Ref<test::TServiceProfilServeurFactice> service(Creer<test::TServiceProfilServeurFactice>());
    test::OffrirService<IServiceProfilServeur>(utilisateurs.Proxies, service.get());
    // Has to come before the opening, since it is the server's manager that reports the loaded
    // file to the profile service. TearDown resets the manager factory for the tests that follow.
    InstallerGestionnaireFichierServeur();

    const QString ecole = Chemin(u"Ecole.base"_qs);
    CreerFichier(ecole, {1});
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), ecole));
    // The path recorded carries the .orv extension although the file opened is Ecole.base. A
    // single entry also shows that creating and closing the file beforehand recorded nothing.
    EXPECT_EQ(service->Journal,
              QStringList{u"ModifierBaseAssociee(%1,0,%2,0)"_qs.arg(profil).arg(Chemin(u"Ecole.orv"_qs))});

    ASSERT_TRUE(FermerBaseCourante(AppelantServeur()));
    // The service now refuses the change, and the opening must succeed all the same: recording the
    // file is secondary to loading it.
    service->Refus << u"ModifierBaseAssociee"_qs;
    EXPECT_TRUE(OuvrirBase(AppelantServeur(), ecole));
}

// The server's version accepts the defaults itself and returns true, while the general manager
// returns false for the same call. The days are a bit mask: 126 is 62, Monday to Friday, plus the
// next bit, 64.
TEST(GestionnaireFichierServeur, WithNobodyToAnswerCreationParametersKeepTheirDefaults) {
    TSupParametrageCreationBase p;
    EXPECT_TRUE(TGestionnaireFichierServeur::ParametrerCreation(0, p));
    EXPECT_EQ(p.JoursOuvres, 126);
    EXPECT_EQ(p.PlacesParHeure, 2);
    EXPECT_EQ(p.HeuresParJour, 10);
    EXPECT_FALSE(TGestionnaireFichier::ParametrerCreation(0, p));
}

TEST(GestionnaireFichierCreation, ANewBaseTakesTheChosenTimeGrid) {
    test::DefinirInformationApplication(TypeVersion{10, 0, 5, 3});
    QTemporaryDir dossier;
    test::TPlanningGenere planning = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    // The net base borrows the generated planning's base through a plain pointer. Declared after
    // the planning, it is destroyed before it.
    auto netBase = std::make_unique<TNetBaseOV>(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>(TypeVersion{10, 0, 5, 3})),
        0, planning.Base.get());
    TSupParametrageCreationBase parametres;
    // One bit per day: 2 + 4 + 8 + 16 + 32 = 62. The value differs from the server's default of
    // 126, so finding it again below cannot be due to that default.
    parametres.JoursOuvres = 62;  // Monday to Friday
    parametres.PlacesParHeure = 4;
    parametres.HeuresParJour = 8;
    const QString chemin = dossier.filePath(u"Nouvelle.orv"_qs);
    test::MessagesSimplesTemoin messages;
    // The manager starts without a file name and takes the path given to CreerBase, as NomFichier
    // shows afterwards.
    Ref<TGestionnaireFichier> g(Creer<TGestionnaireFichier>(QString(), netBase.get(), AppelantServeur()));
    ASSERT_TRUE(g->CreerBase(chemin, parametres)) << messages->Messages.join(u'\n').toStdString();
    EXPECT_EQ(g->NomFichier(), chemin);
    EXPECT_TRUE(QFile::exists(chemin));
    // The working days outlive the read-back of the new file whatever its parameter
    // section holds; the test's file form keeps no parameter blocks.
    EXPECT_EQ(planning.Base->Objet<TParametresTemps>()->JoursOuvres()->Valeur(), 62);
    netBase->Fermer(false, 0, nullptr, 0);
}

// The manager works on behalf of the user it is given, not of whoever a base of orders would
// name: an administrator's closing of the served base is his (his settings file, his name).
TEST_F(GestionnaireFichierTest, TheBaseIsReadAndClosedOnBehalfOfTheUserTheManagerIsGiven) {
    test::TBaseUtilisateursEssai utilisateurs;
    const uint32_t profil = utilisateurs.Profil(u"Planning"_qs, u"4000"_qs);
    utilisateurs.Enregistrer(profil);
    const uint32_t admin = utilisateurs.Utilisateur(u"admin"_qs);
    // The caller carries the user's ident, whereas the closing receives the user's number. The
    // test therefore compares LecteurIdent with Ident(admin) but UtilisateurFermeture with admin
    // itself.
    const TypeAppelant appelant(utilisateurs.Ident(admin), AutoriseModif);
    const QString ecole = Chemin(u"Ecole.orv"_qs);
    CreerFichier(ecole, {1});
    // The static may still hold a value from an earlier opening, so it is reset for the comparison
    // to speak of this one.
    TNetBaseGestion::LecteurIdent = 0;
    ASSERT_TRUE(OuvrirBase(appelant, ecole));
    // Read in his name, and only while it is read.
    EXPECT_EQ(TNetBaseGestion::LecteurIdent, utilisateurs.Ident(admin));
    EXPECT_EQ(AppelCourant(), nullptr);
    TNetBaseGestion::UtilisateurFermeture = 0;
    ASSERT_TRUE(FermerBaseCourante(appelant));
    EXPECT_EQ(TNetBaseGestion::UtilisateurFermeture, admin);
    // Nobody named (ident 0) is nobody's: no user's settings are touched.
    ASSERT_TRUE(OuvrirBase(TypeAppelant(0, AutoriseConsult), ecole));
    // Set to 99 beforehand so that the 0 expected below must have been written by this closing and
    // cannot be a leftover or the initial value.
    TNetBaseGestion::UtilisateurFermeture = 99;
    ASSERT_TRUE(FermerBaseCourante(TypeAppelant(0, AutoriseConsult)));
    EXPECT_EQ(TNetBaseGestion::UtilisateurFermeture, 0u);
}
