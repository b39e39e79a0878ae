// A base of 9.5 opened by the server program: its teacher and class without a name (where
// that version kept the default unavailabilities) are gone from the client's base stream
// and from the file the server saves, and so are the availabilities of its TD groups and
// options; a class and a teacher keep their own. The teacher, read from that version's
// form, has no civility: the server still saves the base and puts it in service, writes
// him without one and tells the conversion error in its events journal; a client may still
// change and delete him.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include "e2e/LancementServeur.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/DispositionsAnciennes.h"
#include "netforms/NetRessource.h"
#include "peers/client/ClientEssai.h"
#include "support/ClassesInvocationEssai.h"
#include "support/FormesAnciennesNet.h"
#include "support/NetTablesEssai.h"

namespace orv {
namespace {

// The parameter content of a 9.5 base: its version, then each block in the form that
// version wrote, the time block's values from ATemps and the others' empty or zero.
QByteArray ParametresServis95(const TParametresTemps& ATemps) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    const auto chaine = [&](const char16_t* ATexte) { f.WriteString(QString::fromUtf16(ATexte)); };
    const auto canari = [&] { f.WriteLongWord(0xFFEFCDABu); };
    const auto frequence = [&] { test::EcrireFrequenceAncienne(f); };
    for (uint16_t mot : {9, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) f.WriteWord(mot);
    chaine(u"TPS");
    f.WriteDouble(ATemps.PremiereDate());
    f.WriteInt64(ATemps.DomaineVerrouillage().Image());
    f.WriteBoolean(ATemps.ClotureAutomatique());
    f.WriteLongWord(TJourOV::EnsembleJoursOVEnCardinal(ATemps.JoursOuvres()->Valeur()));
    f.WriteDouble(ATemps.DateMajSMS());
    f.WriteLongWord(uint32_t(ATemps.PlacesParJour()));
    f.WriteLongWord(uint32_t(ATemps.HeuresParJour()));
    test::EcrireDemiPensionAncienne(f);
    test::EcrireLibellesHeureAnciens(f, ATemps.PlacesParJour(), DispositionLibelleHeureAvant10());
    test::EcrireSitesAnciens(f);
    chaine(u"STPR");
    for (int i = 0; i < 8; ++i) f.WriteLongInt(0);
    test::EcrireConfigurationEtTachesAnciennes(f);
    for (int i = 0; i < 12; ++i) {  // the exports of 9.x, named
        for (int k = 0; k < 4; ++k) chaine(u"");
        frequence();
    }
    for (int i = 0; i < 13; ++i) {  // its imports
        for (int k = 0; k < 2; ++k) chaine(u"");
        frequence();
    }
    for (int i = 0; i < 8; ++i) {  // its calendar exports
        for (int k = 0; k < 3; ++k) chaine(u"");
        frequence();
        f.WriteBoolean(false);
        f.WriteBoolean(false);
    }
    f.WriteBoolean(false);  // automatic saves
    chaine(u"");
    f.WriteLongWord(0);
    f.WriteDouble(0);
    chaine(u"");  // the SQL export, without its encoding
    frequence();
    f.WriteShortInt(0);
    chaine(u"");
    canari();
    test::EcrireEtablissementAncien(f);
    chaine(u"ModifTraduction");
    f.WriteBoolean(false);
    f.WriteLongInt(0);
    test::EcrireFinParametresAnciens(f);
    return f.GetStream()->Memoire()->Donnees();
}

// An availability of the resource of ident AProprietaire: places 2 to 5 of weeks 1 to 10.
QByteArray DisponibiliteServie95(uint32_t AIdent, int32_t AProprietaire) {
    TypeDomaine semaines;
    semaines.AjouterIntervalle(1, 10);
    const auto image = uint64_t(semaines.Image());
    return test::TEcrivainFormesAnciennes()
        .Cardinal(AIdent)
        .Entier(AProprietaire)
        .Octet(uint8_t(TypeGenreDisponibilite::GRDisponibilite))
        .Entier(2)
        .Entier(5)
        .Cardinal(uint32_t(image))
        .Cardinal(uint32_t(image >> 32))
        .Octets();
}

// The demo's file remade as a base of 9.5: its header, the parameters of that version,
// then a teacher and a class without a name, classes L and K, TD group TD1, option OPT
// and teacher DUPONT (without a civility, as that version's form reads), and an
// availability for each of L, TD1, OPT and DUPONT.
QByteArray BaseServie95(const QString& AChemin) {
    QByteArray o;
    {
        QFile f(AChemin);
        if (!f.open(QIODevice::ReadOnly)) return {};
        o = f.read(276 + 44);
    }
    const auto ecrire32 = [&](qsizetype APosition, uint32_t AValeur) {
        for (int i = 0; i < 4; ++i) o[APosition + i] = char(AValeur >> (8 * i));
    };
    const uint32_t version[4] = {9, 5, 0, 0};
    for (int i = 0; i < 4; ++i) ecrire32(260 + 4 * i, version[i]);
    TBinaryFormatter f(TEncoding::UTF8(), true);
    {
        test::TBaseDemoLue demo = test::LireBaseDemo(AChemin);
        const QByteArray parametres = ParametresServis95(*demo.Base->ObjetRequis<TParametresTemps>());
        f.WriteString(u"PARAM"_qs);
        f.WriteInteger(int32_t(parametres.size()));
        f.WriteBuffer(parametres.constData(), int32_t(parametres.size()));
    }

    const auto ressource = [](uint32_t AIdent, const QString& ANom, TypeGenreRessource AGenre) {
        TypeNetRessourceAvant_10_0_0 r;
        r.Ident = AIdent;
        r.Nom = ANom;
        r.Genre = uint32_t(AGenre);
        if (AGenre == TypeGenreRessource::Professeur && !ANom.isEmpty()) r.IdentifiantConnexion = ANom;
        return test::EncoderRessourceAncienne(r);
    };
    using enum TypeGenreRessource;
    const std::vector<std::pair<QString, QByteArray>> sections{
        {u"RESSOURCE"_qs,
         test::TableAncienneEssai(
             7,
             {ressource(1, QString(), Professeur), ressource(2, u"L"_qs, Classe),
              ressource(3, QString(), Classe), ressource(4, u"K"_qs, Classe), ressource(5, u"TD1"_qs, TD),
              ressource(6, u"OPT"_qs, Option), ressource(7, u"DUPONT"_qs, Professeur)},
             true)},
        {u"DISPONIBILITERESSOURCE"_qs,
         test::TableAncienneEssai(4,
                                  {DisponibiliteServie95(1, 2), DisponibiliteServie95(2, 5),
                                   DisponibiliteServie95(3, 6), DisponibiliteServie95(4, 7)},
                                  true)},
    };
    ecrire32(276, uint32_t(sections.size()));
    for (const auto& [nom, contenu] : sections) {
        f.WriteString(u"DATA"_qs);
        f.WriteString(nom);
        f.WriteString(u"TNet"_qs + nom);
        f.WriteInteger(int32_t(contenu.size()));
        f.WriteBuffer(contenu.constData(), int32_t(contenu.size()));
    }
    return o + f.GetStream()->Memoire()->Donnees();
}

// The resources of the base file at AChemin ("genre 'name'", a teacher's civility
// number after it), then the owner of each availability, sorted, one line each.
std::string RessourcesServies(const QString& AChemin) {
    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    TXiRessource& ressources = *lue.Base->ObjetRequis<TXiRessource>();
    QStringList l;
    for (uint32_t n : ressources.Numeros()) {
        const TypeRessource& r = *ressources.GetPointeurArticleExistant(n);
        l << u"%1 '%2'"_qs.arg(int(r.Genre)).arg(r.Nom) + (r.Genre == TypeGenreRessource::Professeur
                                                               ? u" civilité %1"_qs.arg(r.NumeroCivilite)
                                                               : QString());
    }
    TXiDisponibiliteRessource& dispos = *lue.Base->ObjetRequis<TXiDisponibiliteRessource>();
    for (uint32_t n : dispos.Numeros()) {
        const uint32_t proprietaire = dispos.GetPointeurArticleExistant(n)->NumeroRessource;
        l << u"disponibilité de '%1'"_qs.arg(ressources.GetPointeurArticleExistant(proprietaire)->Nom);
    }
    l.sort();
    return l.join(u'\n').toStdString();
}

// Every events journal the server wrote in the run's folder, as one text.
QString JournauxEvenementsServis95(const QTemporaryDir& ADossier) {
    QString texte;
    QDirIterator it(ADossier.path(), {u"*.log"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) texte += QString::fromUtf8(f.readAll());
    }
    return texte;
}

// The message of the exception the remote call raised; empty when it went through.
template <auto M, class... P>
QString AppelRessourceServie95(test::TClientEssai& AClient, P&&... AArguments) {
    TProxyServiceInvocable* service = AClient.Proxy<IServiceRessource>();
    if (!service) return u"pas de service"_qs;
    try {
        AppelerDistant<M>(*service, std::forward<P>(AArguments)...);
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

}  // namespace

TEST(RessourcesAnonymesServies,
     ANineFiveBaseIsServedAndSavedWithoutItsUnnamedResourcesNorGroupAvailabilities) {
    test::TLancementServeur l(true);
    // The events journal in the run's folder, not the service's own.
    l.ArgumentsServeur = {u"-datadir"_qs, l.Dossier.filePath(u"donnees"_qs)};
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    {
        const QByteArray ancien = BaseServie95(l.Base);
        ASSERT_FALSE(ancien.isEmpty());
        QFile f(l.Base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(ancien), ancien.size());
    }
    // Read as it stands, the file holds all it was given.
    EXPECT_EQ(RessourcesServies(l.Base),
              "0 '' civilité 0\n0 'DUPONT' civilité 0\n2 ''\n2 'K'\n2 'L'\n3 'TD1'\n4 'OPT'\n"
              "disponibilité de 'DUPONT'\ndisponibilité de 'L'\ndisponibilité de 'OPT'\n"
              "disponibilité de 'TD1'");

    // The converted base must be saved before it is served: the teacher without a
    // civility does not stop that.
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur());
    EXPECT_FALSE(l.Erreurs.contains("Ecriture du fichier en erreur")) << l.Erreurs.toStdString();
    const std::string attendus =
        "0 'DUPONT' civilité 0\n2 'K'\n2 'L'\n3 'TD1'\n4 'OPT'\n"
        "disponibilité de 'DUPONT'\ndisponibilité de 'L'";

    const QString copie = l.Dossier.filePath(u"Flux.orv"_qs);
    ASSERT_NO_FATAL_FAILURE(l.CopierFluxBase(copie));
    EXPECT_EQ(RessourcesServies(copie), attendus);

    // A client renames the teacher and changes his identifier: each change is recorded
    // with the teacher as he stands, still without a civility, and none is refused for it.
    {
        test::DeclarerClassesInvocationEssai();  // the proxies' classes, whichever test ran first
        test::TClientEssai client(l.PortDonnees);
        ASSERT_TRUE(client.Connecter());
        ASSERT_TRUE(client.Loguer(l.Demo.LoginDemo, l.Demo.MotDePasseDemo));
        ASSERT_NO_THROW(client.ChargerProxiesDistants());
        // His number in the client's copy of the served base.
        uint32_t dupont = 0;
        TXiRessource& ressources = *client.CopieBase()->ObjetRequis<TXiRessource>();
        for (uint32_t n : ressources.Numeros())
            if (ressources.GetPointeurArticleExistant(n)->Nom == u"DUPONT"_qs) dupont = n;
        ASSERT_NE(dupont, 0u);
        EXPECT_EQ(AppelRessourceServie95<&IServiceRessource::ModifierNom>(client, dupont, u"DURAND"_qs),
                  QString());
        EXPECT_EQ(
            AppelRessourceServie95<&IServiceRessource::ModifierIdentifiant>(client, dupont, u"DURAND"_qs),
            QString());
        const QString renomme = l.Dossier.filePath(u"Renomme.orv"_qs);
        ASSERT_NO_FATAL_FAILURE(l.CopierFluxBase(renomme));
        EXPECT_EQ(RessourcesServies(renomme),
                  "0 'DURAND' civilité 0\n2 'K'\n2 'L'\n3 'TD1'\n4 'OPT'\n"
                  "disponibilité de 'DURAND'\ndisponibilité de 'L'");
        // Then deletes him.
        EXPECT_EQ(AppelRessourceServie95<&IServiceRessource::Supprimer>(client, dupont), QString());
    }

    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
    EXPECT_EQ(RessourcesServies(l.Base), "2 'K'\n2 'L'\n3 'TD1'\n4 'OPT'\ndisponibilité de 'L'");

    // The save told what it wrote as 0, and why.
    const QString journaux = JournauxEvenementsServis95(l.Dossier);
    EXPECT_TRUE(journaux.contains(u"Base enregistrée avec des erreurs de conversion"_qs))
        << journaux.toStdString();
    EXPECT_TRUE(journaux.contains(u"Article inexistant TXiCivilite - Numero = 0"_qs))
        << journaux.toStdString();
    // Under the teacher's name, with what to do about it.
    EXPECT_TRUE(journaux.contains(u"Enseignant sans civilité : DU"_qs)) << journaux.toStdString();
    EXPECT_TRUE(journaux.contains(u"choisissez-en une dans sa fiche"_qs)) << journaux.toStdString();
}

}  // namespace orv
