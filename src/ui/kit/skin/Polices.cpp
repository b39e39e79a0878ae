#include "ui/kit/skin/Polices.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orv {

namespace {

// Metric-compatible faces from fonts-liberation: the same advance widths, so a caption
// wraps and a column fits as the screens were laid out. "MS Sans Serif" and "Tahoma", which
// have no free twin, take the sans face of Arial's widths.
constexpr TSubstitutionPolice cSubstitutions[] = {
    {u"Arial", u"Liberation Sans"},
    {u"MS Sans Serif", u"Liberation Sans"},
    {u"Tahoma", u"Liberation Sans"},
    {u"Verdana", u"Liberation Sans"},
    {u"Times New Roman", u"Liberation Serif"},
    {u"Courier New", u"Liberation Mono"},
    {u"Courier", u"Liberation Mono"},
};

}  // namespace

std::span<const TSubstitutionPolice> SubstitutionsPolicesKit() {
    return cSubstitutions;
}

QFont PoliceDefautKit() {
    return QFont(QString::fromUtf16(cPoliceDefautKit), cTaillePoliceDefautKit);
}

bool InstallerTraductionsQt() {
    // What Qt's dialogs describe by the default locale (the kinds of files) in French too.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Once per application: the translator lives as long as it does.
    static QTranslator* traducteur = nullptr;
    if (traducteur) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducteur = t;
    return true;
}

void InstallerPolicesKit() {
    InstallerTraductionsQt();
    for (const TSubstitutionPolice& s : cSubstitutions) {
        const QString nommee = QString::fromUtf16(s.Nommee);
        // Replaces, never appends: the installed face comes first whatever fontconfig says.
        QFont::removeSubstitutions(nommee);
        QFont::insertSubstitution(nommee, QString::fromUtf16(s.Installee));
    }
    QGuiApplication::setFont(PoliceDefautKit());
}

}  // namespace orv
