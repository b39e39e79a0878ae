/*
 * Wraps a QSettings in INI format, addressing values by section and key.
 */
#include "platform/FichierIni.h"

#include <QSettings>

namespace orv::platform {

namespace {

// QSettings separates group and key with a slash: "Page/Largeur" is the line Largeur under [Page].
QString Cle(const QString& section, const QString& cle) {
    return section + u'/' + cle;
}

}  // namespace

FichierIni::FichierIni(const QString& chemin)
    : FIni(std::make_unique<QSettings>(chemin, QSettings::IniFormat)) {}

FichierIni::~FichierIni() = default;

QString FichierIni::Lire(const QString& section, const QString& cle, const QString& defaut) const {
    return FIni->value(Cle(section, cle), defaut).toString();
}

void FichierIni::Ecrire(const QString& section, const QString& cle, const QString& valeur) {
    FIni->setValue(Cle(section, cle), valeur);
}

bool FichierIni::Enregistrer() {
    // The write happens here, so the status is meaningful only afterwards.
    FIni->sync();
    return FIni->status() == QSettings::NoError;
}

}  // namespace orv::platform
