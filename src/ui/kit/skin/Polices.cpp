#include "ui/kit/skin/Polices.h"

#include <QGuiApplication>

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

void InstallerPolicesKit() {
    for (const TSubstitutionPolice& s : cSubstitutions) {
        const QString nommee = QString::fromUtf16(s.Nommee);
        // Replaces, never appends: the installed face comes first whatever fontconfig says.
        QFont::removeSubstitutions(nommee);
        QFont::insertSubstitution(nommee, QString::fromUtf16(s.Installee));
    }
    QGuiApplication::setFont(PoliceDefautKit());
}

}  // namespace orv
