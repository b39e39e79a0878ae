/*
 * Checks how the SMTP settings are stored: the size of the scrambled password, a complete save and
 * load, and the choice between the current registry key and an older one. The store outlives a
 * test, so those that use it begin by deleting keys. EnregistrerParametresSmtp writes the
 * settings, ChargerParametresSmtp reads them back, and the raw registry calls prepare or inspect
 * what lies between.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "foundation/runtime/Empreintes.h"
#include "messaging/ParametresSmtp.h"
#include "platform/Registry.h"

using namespace Qt::StringLiterals;

namespace orv {
namespace {

using platform::Registry;
using platform::RegistryRoot;

TEST(ParametresSmtp, TheScrambledPasswordHasItsSize) {
    // The size is two bytes for each character plus 4, and at least 16: 6 characters give 16, 7
    // give 18 and 20 give 44. An empty password still takes the minimum.
    struct Cas {
        int Longueur;
        qsizetype Taille;
    } cas[] = {{0, 16}, {6, 16}, {7, 18}, {20, 44}};
    for (const Cas& c : cas) {
        const QString motDePasse(c.Longueur, u'x');
        const QByteArray crypte = MotDePasseCrypte(motDePasse);
        EXPECT_EQ(crypte.size(), c.Taille) << c.Longueur;
        // Getting the exact text back shows that the padding of short passwords does not end up in
        // the result.
        EXPECT_EQ(DecrypterTamponEnChaine(crypte.constData(), size_t(crypte.size())), motDePasse);
    }
}

TEST(ParametresSmtp, StoredSettingsComeBackConfirmedInAPrivateFile) {
    Registry::DeleteKey(RegistryRoot::CurrentUser, QString::fromUtf16(cCleParametresSmtp));
    TypeParametresSmtp p;
    p.NomServeur = u"smtp.orvelane.test"_s;
    p.PortIpServeur = 587;
    p.NomExpediteur = u"Serveur"_s;
    p.AdresseExpediteur = u"s@x"_s;
    p.AdresseReponse = u"r@x"_s;
    p.ConserverUneCopie = true;
    p.AdresseDesCopies = u"c@x;d@x"_s;
    p.TousEnCopieCachee = false;
    p.AvecAuthentification = true;
    p.Identifiant = u"jean"_s;
    p.MotDePasse = u"un mot de passe de vingt"_s;
    p.IgnorerStartTls = true;
    p.TimeOut = 45000;
    p.FichierAutoriteTls = u"/etc/ca.pem"_s;
    EnregistrerParametresSmtp(p);
    TypeParametresSmtp lu;
    ChargerParametresSmtp(lu);
    // Set after saving and before comparing: p was stored without being confirmed, and loading
    // marks the settings as confirmed.
    p.Confirmes = true;
    EXPECT_EQ(lu, p);
    QByteArray crypte;
    ASSERT_EQ(Registry::ReadBinary(RegistryRoot::CurrentUser, QString::fromUtf16(cCleParametresSmtp),
                                   u"MotDePasseCrypte"_s, crypte),
              0);
    // The password has 24 characters, so 52 bytes are expected.
    EXPECT_EQ(crypte.size(), 2 * p.MotDePasse.size() + 4);
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(Registry::FilePath(RegistryRoot::CurrentUser)).constData(), &s), 0);
    // The mask keeps the permission bits and drops the file type. Only the owner may read or
    // write, because the password in this file can be turned back into text.
    EXPECT_EQ(s.st_mode & 0777, 0600u);
}

TEST(ParametresSmtp, AKeyWithoutPasswordGivesWayToTheOlderOne) {
    const QString cle = QString::fromUtf16(cCleParametresSmtp);
    const QString ancienne = u"\\Software\\Kestrany\\Internet"_s;
    Registry::DeleteKey(RegistryRoot::CurrentUser, cle);
    Registry::DeleteKey(RegistryRoot::CurrentUser, ancienne);
    TypeParametresSmtp p;
    ChargerParametresSmtp(p);
    EXPECT_EQ(p, TypeParametresSmtp{});
    EXPECT_TRUE(p.SontIncomplets());

    // The current key gets a server and a port but no MotDePasseCrypte value, and that absence is
    // what sends the loading to the older key.
    Registry::CreateKey(RegistryRoot::CurrentUser, cle);
    Registry::WriteString(RegistryRoot::CurrentUser, cle, u"NomServeur"_s, u"nouveau"_s);
    Registry::WriteInteger(RegistryRoot::CurrentUser, cle, u"PortIpServeur"_s, 25);
    Registry::WriteInteger(RegistryRoot::CurrentUser, cle, u"AvecAuthentification"_s, 0);
    Registry::CreateKey(RegistryRoot::CurrentUser, ancienne);
    Registry::WriteString(RegistryRoot::CurrentUser, ancienne, u"SMTP"_s, u"ancien"_s);
    // The older key holds its port as a string where the current one holds an integer, so loading
    // has to convert it.
    Registry::WriteString(RegistryRoot::CurrentUser, ancienne, u"PortSMTP"_s, u"2525"_s);
    Registry::WriteInteger(RegistryRoot::CurrentUser, ancienne, u"UtiliserAuthentificationSMTP"_s, 0);
    Registry::WriteString(RegistryRoot::CurrentUser, ancienne, u"MotDePasseSMTP"_s, u"0000000000000000"_s);
    ChargerParametresSmtp(p);
    EXPECT_EQ(p.NomServeur, u"ancien"_s);
    EXPECT_EQ(p.PortIpServeur, 2525);
    EXPECT_TRUE(p.Confirmes);

    // An empty password is stored as 16 bytes, not as nothing. The value now exists, so the
    // current key wins although the older one is still there.
    Registry::WriteBinary(RegistryRoot::CurrentUser, cle, u"MotDePasseCrypte"_s, MotDePasseCrypte({}));
    ChargerParametresSmtp(p);
    EXPECT_EQ(p.NomServeur, u"nouveau"_s);
    EXPECT_EQ(p.TimeOut, 10000u);  // absent: the default stays
    Registry::DeleteKey(RegistryRoot::CurrentUser, cle);
    Registry::DeleteKey(RegistryRoot::CurrentUser, ancienne);
}

}  // namespace
}  // namespace orv
