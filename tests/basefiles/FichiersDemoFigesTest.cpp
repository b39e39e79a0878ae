// The demo's two files as one version of the program wrote them, kept byte for byte in
// basefiles/compat/ (its README says which): the planning base and the users file still
// read whole, with the header, version and sections they were written with. Each test
// reads copies in a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "basefiles/FormatNetBase.h"
#include "basefiles/SqueletteNetFichier.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "netforms/NetBaseOV.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "peers/demo/PlanningDemo.h"

using namespace orv;

namespace {

// What the files hold, as written: the planning at the program's version, the users file
// at its own.
const TypeVersion cVersionPlanningFigee{10, 0, 5, 3};
const TypeVersion cVersionProfilsFigee{3, 0, 2};
constexpr uint16_t cSignaturePlanningFige = 0x0848;
constexpr uint16_t cSignatureProfilsFige = 0x0155;
constexpr int32_t cSectionsPlanningFige = 102;
constexpr int32_t cSectionsProfilsFige = 5;
// The planning's profile names the base where orv-demo wrote it; nothing opens it here.
constexpr char16_t cBaseAssocieeFigee[] = u"/tmp/orv-compat/Demo.orv";
constexpr char16_t cMotDePasseSuperviseurFige[] = u"demo-spr";
constexpr char16_t cLoginDemoFige[] = u"DEMO";
constexpr char16_t cMotDePasseDemoFige[] = u"demo";

class FichiersDemoFiges : public ::testing::Test {
protected:
    // A copy of the kept file ANom, its bytes in AOctets.
    QString Copier(const QString& ANom, QByteArray& AOctets) {
        EXPECT_TRUE(Dossier.isValid());
        const QString copie = Dossier.filePath(ANom);
        QFile source(QDir(QStringLiteral(ORV_FICHIERS_FIGES)).filePath(ANom));
        EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << source.fileName().toStdString();
        AOctets = source.readAll();
        QFile f(copie);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AOctets);
        return copie;
    }

    // The sections of AOctets as the formats of ABase walk them; its header and base block
    // are then checked against the kept form, and the sections against the file's end.
    static std::unique_ptr<TSqueletteNetFichier> Squelette(TNetBase& ABase, const QByteArray& AOctets,
                                                           const QString& ANom, uint16_t ASignature,
                                                           const TypeVersion& AVersion, int32_t ASections) {
        TMemoryStream flux(AOctets.constData(), AOctets.size());
        TBinaryFormatter brut(TEncoding::UTF8(), true, &flux, false);
        auto* liste = dynamic_cast<TListeNetFormatterClass*>(ABase.ListeFormats());
        EXPECT_TRUE(liste);
        TNetFormatterClass classe = liste ? liste->ChercherClasse(&brut, ANom) : nullptr;
        EXPECT_TRUE(classe);
        if (!classe) return nullptr;
        Possede<TNetFormatter> f = classe->Creer(&brut);
        auto* lecteur = dynamic_cast<TNetDatabaseFormatter*>(f.get());
        EXPECT_TRUE(lecteur);
        if (!lecteur) return nullptr;
        lecteur->Lier(&ABase, ANom);
        std::unique_ptr<TSqueletteNetFichier> s = lecteur->ConstruireSquelette(nullptr);

        const TypeEnteteNetFichier entete = s->EnteteNetFichier();
        EXPECT_EQ(entete.Signature, ASignature);
        EXPECT_EQ(entete.VersionFichier, 1);
        EXPECT_EQ(entete.SousVersionFichier, 1);
        EXPECT_EQ(VersionDepuisNetVersion(entete.VersionBase).Numeros, AVersion.Numeros);
        EXPECT_EQ(s->FEnteteNetBase.size(), cTailleEnteteNetBase);
        const TypeEnteteNetBase bloc =
            TypeEnteteNetBase::Depuis(s->FEnteteNetBase.constData(), int32_t(s->FEnteteNetBase.size()));
        EXPECT_EQ(bloc.NombreNetDonnees, ASections);
        // Written whole: the parameter section, every data section, no journal of commands.
        EXPECT_EQ(s->GetNombreElements(GenreSquelette(GES_NetDonnee)), ASections);
        EXPECT_EQ(s->GetNombreElements(), ASections + 1);
        EXPECT_EQ(s->ElementCommandes(), nullptr);
        int64_t fin = cTailleEnteteNetFichier + cTailleEnteteNetBase;
        for (int32_t i = 0; i < s->GetNombreElements(); ++i) {
            EXPECT_EQ(s->GetElement(i)->FDebut, fin) << s->GetElement(i)->FNom.toStdString();
            fin = s->GetElement(i)->Fin();
        }
        EXPECT_EQ(fin, AOctets.size());
        return s;
    }

    QTemporaryDir Dossier;
};

TEST_F(FichiersDemoFiges, ThePlanningBaseReadsWholeAtItsVersionWithNothingToConvert) {
    QByteArray octets;
    const QString chemin = Copier(u"Demo.orv"_qs, octets);
    Ref<IErreur> resultat;
    test::TBaseDemoLue lue = test::LireBaseDemo(chemin, resultat);
    EXPECT_FALSE(resultat) << resultat->GetMessage().toStdString();
    EXPECT_EQ(lue.NetBase->GetVersionBase().Numeros, cVersionPlanningFigee.Numeros);
    EXPECT_FALSE(lue.NetBase->Option(onb_Conversion));

    const auto squelette = Squelette(*lue.NetBase, octets, chemin, cSignaturePlanningFige,
                                     cVersionPlanningFigee, cSectionsPlanningFige);
    ASSERT_TRUE(squelette);
    EXPECT_EQ(TypeEnteteNetBase::Depuis(squelette->FEnteteNetBase.constData(), cTailleEnteteNetBase)
                  .IdentifiantBase.VersChaine(),
              lue.NetBase->GetIdentifiantBase());
    // Every data section is the base's parameters or a table the planning still knows,
    // each once.
    QStringList connues{u"PARAMBASE"_qs}, lues;
    for (const TLigneNetBaseOV& ligne : TNetBaseOV::Lignes()) connues << QString::fromUtf16(ligne.Tag);
    for (int32_t i = 0; i < squelette->GetNombreElements(); ++i) {
        const TElementSquelette* e = squelette->GetElement(i);
        if (e->FGenre != GES_NetDonnee) continue;
        EXPECT_TRUE(connues.contains(e->FNom)) << e->FNom.toStdString();
        EXPECT_FALSE(lues.contains(e->FNom)) << e->FNom.toStdString();
        lues << e->FNom;
    }
}

TEST_F(FichiersDemoFiges, TheUsersFileKeepsItsUsersGroupsAndTheDemoProfile) {
    QByteArray octets;
    const QString chemin = Copier(u"Demo.profils"_qs, octets);
    TGestionBaseUtilisateurs gestion(
        InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr));
    gestion.Instancier();
    Ref<IErreur> resultat;
    gestion.GetNetBase()->LireFichierBase(chemin, {}, resultat);
    EXPECT_FALSE(resultat) << resultat->GetMessage().toStdString();
    ASSERT_TRUE(Squelette(*gestion.GetNetBase(), octets, chemin, cSignatureProfilsFige, cVersionProfilsFigee,
                          cSectionsProfilsFige));

    TBaseXiUtilisateurs& b = *gestion.GetBaseXi();
    const auto utilisateur = [&](const char16_t* ALogin, const char16_t* AMotDePasse) {
        TypeLoginCrypte login;
        login.DepuisChaine(QString::fromUtf16(ALogin));
        const uint32_t n = b.Utilisateurs()->ChercherParLogin(login);
        TypeUtilisateur u;
        EXPECT_TRUE(b.Utilisateurs()->EssayerLireArticle(n, u)) << QString::fromUtf16(ALogin).toStdString();
        if (AMotDePasse) {
            TypeMotDePasseCrypte m;
            m.SetValeur(QString::fromUtf16(AMotDePasse));
            EXPECT_TRUE(u.MotDePasse.MemeValeurQue(m)) << QString::fromUtf16(ALogin).toStdString();
        }
        return n;
    };
    utilisateur(LoginSuperviseur, cMotDePasseSuperviseurFige);
    const uint32_t inv = utilisateur(LoginInvite, nullptr);
    const uint32_t demo = utilisateur(cLoginDemoFige, cMotDePasseDemoFige);
    for (const char16_t* groupe : {NomGroupeAdministration, NomGroupeModification, NomGroupeConsultation})
        EXPECT_NE(b.Groupes()->ChercherParNom(QString::fromUtf16(groupe)), 0u)
            << QString::fromUtf16(groupe).toStdString();

    const uint32_t profil = b.ProfilsServeur()->ChercherParNom(u"Demo"_qs);
    TypeProfilServeur p;
    ASSERT_TRUE(b.ProfilsServeur()->EssayerLireArticle(profil, p));
    EXPECT_EQ(p.PortTcpEcoute, u"49500"_qs);
    EXPECT_EQ(p.PosteHote, QString());
    EXPECT_EQ(p.BaseAssociee, QString::fromUtf16(cBaseAssocieeFigee));
    const struct {
        uint32_t Utilisateur;
        const char16_t* Groupe;
    } cas[] = {{demo, NomGroupeModification}, {inv, NomGroupeConsultation}};
    for (const auto& c : cas) {
        TypeAffectationUtilisateur a;
        ASSERT_NE(b.Affectations()->ChercherAffectation(c.Utilisateur, profil, a), 0u);
        EXPECT_EQ(a.NumeroGroupeUtilisateurs, b.Groupes()->ChercherParNom(QString::fromUtf16(c.Groupe)));
    }
}

}  // namespace
