// The settings that keep an import or export from one use to the next: one tree of
// named typed values, read from and written to an XML file whose root is "IMPORT" or
// "EXPORT". The tree accumulates: one file holds the groups of every table used with
// it, and the group "GENERAL" the options of the source or target side.
#pragma once

#include <QString>
#include <memory>

#include "exchange/engine/ViewsImportExport.h"
#include "foundation/settings/Proprietes.h"

namespace orv {

class TImportExportSauvegardeFormat {
public:
    TImportExportSauvegardeFormat();

    // A missing or broken file leaves the tree as it was and yields the views' defaults;
    // its message is shown unless AInitialisation (the dialogs' first load). A file of the
    // other direction is ignored without a word. Any view may be absent.
    void LireLesParametresDExport(const QString& AFileName, TViewExportBase* AViewBase,
                                  TViewExportCible* AViewCible, bool AInitialisation);
    void EcrireLesParametresDExport(const QString& AFile, TViewExportBase* AViewBase,
                                    TViewExportCible* AViewCible);
    void LireLesParametresDImport(const QString& AFileName, TViewImportBase* AViewBase,
                                  TViewImportSource* AViewSource, TCorrespondanceImport* ACorresp,
                                  bool AInitialisation);
    // The mapping of the current table, then the source's entries for it.
    void LireLaCorrespondance(TViewImportBase* AViewBase, TViewImportSource* AViewSource,
                              TCorrespondanceImport* ACorresp);
    void LireLaCorrespondance(TViewImportBase* AViewBase, TCorrespondanceImport* ACorresp) {
        LireLaCorrespondance(AViewBase, nullptr, ACorresp);
    }
    // A failure to write is shown; the tree in memory stays as built.
    void EcrireLesParametresDImport(const QString& AFile, TViewImportBase* AViewBase,
                                    TViewImportSource* AViewSource, TCorrespondanceImport* ACorresp);

    TProprietes& Proprietes() { return *FProprietes; }

private:
    // Replaces the tree with the file's when its root is ARacine; false when the file
    // could not be loaded (the message shown unless AInitialisation).
    void Lire(const QString& AFileName, const char16_t* ARacine, bool AInitialisation);
    void Ecrire(const QString& AFile, const char16_t* ARacine);
    // "GENERAL", created when absent.
    TProprietes& General(bool AVider);

    std::unique_ptr<TProprietes> FProprietes;
};

}  // namespace orv
