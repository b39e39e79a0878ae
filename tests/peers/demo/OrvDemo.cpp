// orv-demo: writes the demo planning (Demo.orv) and its users file (Demo.profils) into
// the data folder given, and nowhere else.
//   orv-demo [--preset demo|university] [--port N] [--description FILE] [--backup-due DIR] FOLDER
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/types/Resultat.h"
#include "peers/demo/PlanningDemo.h"

namespace {

// The exit status 2 sets a wrong command line apart from a run that started and failed, which ends
// with 1.
int UsageOrvDemo() {
    std::fprintf(
        stderr,
        "usage: orv-demo [--preset demo|university] [--port N] [--description FILE] [--backup-due DIR] "
        "FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    using namespace orv;
    using namespace orv::test;
    QString description = QStringLiteral(ORV_DEMO_DESCRIPTION);
    TypePresetDemo preset = TypePresetDemo::Demo;
    // 0 means that no --port was given. The loop refuses 0 as a value, so the two cases can't be
    // confused.
    int port = 0;
    QString dossier, sauvegardeEchue;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // False on the last argument, so an option without its value skips its own branch and ends
        // in the usage message: "orv-demo out --port" returns 2.
        const bool suivant = i + 1 < arguments.size();
        if (a == u"--preset" && suivant) {
            const QString p = arguments[++i];
            if (p == u"demo")
                preset = TypePresetDemo::Demo;
            else if (p == u"university")
                preset = TypePresetDemo::Universite;
            else
                return UsageOrvDemo();
        } else if (a == u"--port" && suivant) {
            bool ok = false;
            port = arguments[++i].toInt(&ok);
            if (!ok || port < 1 || port > 65535) return UsageOrvDemo();
        } else if (a == u"--description" && suivant) {
            description = arguments[++i];
        } else if (a == u"--backup-due" && suivant) {
            sauvegardeEchue = arguments[++i];
        } else if (a.startsWith(u'-') || !dossier.isEmpty()) {
            // Reached by an unknown option, an option lacking its value, or a second folder.
            return UsageOrvDemo();
        } else {
            dossier = a;
        }
    }
    if (dossier.isEmpty()) return UsageOrvDemo();
    // A folder that already exists counts as success, so the demo can be written again over a
    // former one.
    if (!QDir().mkpath(dossier)) {
        std::fprintf(stderr, "orv-demo: cannot create %s\n", qPrintable(dossier));
        return 1;
    }
    try {
        TDescriptionDemo d = LireDescriptionDemo(description, preset);
        // Overrides the description's port only when the option was given.
        if (port != 0) d.Port = uint16_t(port);
        d.RepertoireSauvegardeEchue = sauvegardeEchue;
        // The base comes first because its path goes into the server profile written next. If the
        // users file then fails, the new base stays in place. The expected idents are checked for
        // the demo preset alone.
        const QString base = EcrireBaseDemo(d, dossier, preset == TypePresetDemo::Demo);
        const QString profils = EcrireProfilsDemo(d, dossier, base);
        // Only the two paths go to standard output, one per line, so a script can read them;
        // errors go to stderr.
        std::printf("%s\n%s\n", qPrintable(base), qPrintable(profils));
        return 0;
    } catch (EResultat& e) {
        // The whole chain of causes: a base that cannot be written says which table.
        const QString detail = e.GetResultat()
                                   ? MessageResultatComplet(e.GetResultat().get(), QStringLiteral("\n"))
                                   : QString::fromUtf8(e.what());
        std::fprintf(stderr, "orv-demo: %s\n", qPrintable(detail));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv-demo: %s\n", e.what());
        return 1;
    }
}
