// An INI file ("[Section]" lines, then "cle=valeur" lines), read and written in the form the
// system's INI files take, for the few settings files kept in that form beside a planning.
// Values are texts; the file is read when the object is made and written by Enregistrer.
// Main thread only; no operation raises.
#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace orv::platform {

class FichierIni {
public:
    // A missing or unreadable file reads as empty.
    explicit FichierIni(const QString& chemin);
    ~FichierIni();
    FichierIni(const FichierIni&) = delete;
    FichierIni& operator=(const FichierIni&) = delete;

    // The text under section/cle, or defaut when it is not there.
    QString Lire(const QString& section, const QString& cle, const QString& defaut) const;
    // Sets section/cle to valeur, in memory until Enregistrer.
    void Ecrire(const QString& section, const QString& cle, const QString& valeur);
    // Writes what changed; false when the file could not be written (its folder missing or
    // read-only), and the file on disk is then as it was.
    bool Enregistrer();

private:
    std::unique_ptr<QSettings> FIni;
};

}  // namespace orv::platform
