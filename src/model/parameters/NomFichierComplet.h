// A full file name held by a parameter block, and the HTML publication file's: its default
// place under the data folder and the one check that keeps a stored name there. The name
// comes from client commands and the server later writes to it, so whoever writes there
// (the parameter services, the HTML writer) goes through CheminConfine first.
#pragma once

#include <QString>

namespace orv {

// The running program's data folder; empty without a program.
QString RepertoireDonneesCourant();

class TNomFichierComplet {
public:
    TNomFichierComplet() = default;
    virtual ~TNomFichierComplet() = default;

    const QString& NomComplet() const { return FNomComplet; }
    void SetNomComplet(const QString& ANomComplet) { FNomComplet = ANomComplet; }
    // The extension of the file's name, dot included; empty when it has none.
    QString ExtensionFichier() const;
    // The folder, without its trailing separator; empty for a bare name.
    QString RepertoireFichier() const;

    // The check of names the server writes beside a base as well as in the data folder:
    // the name as TNomFichierCompletHTML::CheminConfine gives it, or else, for an absolute
    // name, the name when it is the folder of the base file ACheminFichierBase or lies
    // inside it; empty otherwise.
    static QString CheminConfineDonneesOuBase(const QString& ANomComplet, const QString& ARepertoireDonnees,
                                              const QString& ACheminFichierBase);

protected:
    QString FNomComplet;  // either separator
};

class TNomFichierCompletHTML : public TNomFichierComplet {
public:
    // <data folder>/Dossier_HTML/<base file's name, without extension nor trailing
    // blanks>/index.htm; without a base file name, <data folder>/Dossier_HTML/index.htm.
    // The data folder is the running program's, or none without a program.
    static QString FichierCompletParDefaut(const QString& ANomCompletBase);
    static QString FichierCompletParDefaut(const QString& ANomCompletBase, const QString& ARepertoireDonnees);

    // The name as an absolute path when it lies inside the data folder (a relative name is
    // taken from there; symbolic links of existing folders are followed), else empty: an
    // absolute name elsewhere, a drive or network name, ".." leading out, or no data folder.
    static QString CheminConfine(const QString& ANomComplet, const QString& ARepertoireDonnees);
    // Against the running program's data folder.
    static QString CheminConfine(const QString& ANomComplet);
};

}  // namespace orv
