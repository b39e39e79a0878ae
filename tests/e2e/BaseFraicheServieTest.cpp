// A base orv-demo has just written, served by the program as a new user starts it: the
// planning and the controller on the command line, and nothing that saves the base for it
// (no -autosavebase). The base goes in service as it was written, a client works on it,
// and once the server has stopped, everything it wrote in its folders is its user's alone
// and the registry holds no controller port the command line gave or a default made up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDirIterator>

#include "LancementServeur.h"
#include "platform/Registry.h"

using namespace orv;
using namespace orv::test;
using platform::Registry;
using platform::RegistryRoot;

namespace {

// Every file and folder under ADossier whose mode is not 0600 or 0400 (files: a day's
// journal of operations is made read-only once the day is over) or 0700 (folders), as
// "path mode" lines; links are not followed.
QStringList DroitsNonPrivesBaseFraiche(const QString& ADossier) {
    QStringList fautes;
    QDirIterator it(ADossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(chemin).constData(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
        const mode_t mode = st.st_mode & 0777;
        if (S_ISDIR(st.st_mode) ? mode != 0700 : mode != 0600 && mode != 0400)
            fautes << QDir(ADossier).relativeFilePath(chemin) + u' ' +
                          QString::number(mode, 8).rightJustified(4, u'0');
    }
    return fautes;
}

}  // namespace

TEST(BaseFraicheServie, AFreshBaseIsServedAsWrittenAndTheServerKeepsItsFilesToItsUser) {
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeurAvec(
        {u"-P"_qs, u"Demo"_qs, u"-CT"_qs, QString::number(l.PortControleur), u"-CA"_qs, u"127.0.0.1"_qs}));
    EXPECT_FALSE(l.Erreurs.contains("Vous devez enregistrer la base")) << l.Erreurs.toStdString();

    // A client's changes are journaled in the base and in the day's journal of operations.
    l.VerifierSortiePlacementDemo(l.PlacementDemo());
    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
    l.VerifierCoursPlace(l.Base);

    EXPECT_EQ(DroitsNonPrivesBaseFraiche(l.Dossier.path()), QStringList())
        << QDir(l.Dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();

    // Started on the command line's controller, the server leaves the registry's port alone.
    Registry::SetFolder(l.Dossier.filePath(u"registre"_qs));
    const QString clef = u"Software\\Kestrany\\Orvelane\\Serveur\\Connexion"_qs;
    for (RegistryRoot racine : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        QString port;
        EXPECT_NE(Registry::ReadString(racine, clef, u"Port TCP Controleur"_qs, port), 0)
            << port.toStdString();
    }
    Registry::SetFolder(QString());
}
