// Named in-memory files produced by an export (a dBASE table, for instance) and the
// collection that gathers the files of one export before they are written to a folder
// or packed into an archive. A file's key is its name with the ASCII letters A to Z in
// lower case: names differing only there are one file, accented letters stay apart.
#pragma once

#include <QBuffer>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

struct IFluxImportExport : virtual IInterface {
    ORV_INTERFACE_ID("{981DE463-F41F-4F5D-9EEE-DD4BBD199869}");
    // A readable description of the contents.
    virtual QString GetDescription() = 0;
    // The file name, the file's key in a collection.
    virtual QString GetNom() = 0;
    // The stream, owned by the file; nullptr while nothing was written.
    virtual QBuffer* GetFlux() = 0;
    virtual double GetReel() = 0;
};

// Walks a collection's files in the order they were added.
class TEnumerateurFluxImportExport {
public:
    explicit TEnumerateurFluxImportExport(std::vector<Ref<IFluxImportExport>> AListe)
        : FListe(std::move(AListe)) {}
    bool MoveNext() { return ++FIndex < int(FListe.size()); }
    Ref<IFluxImportExport> Current() const { return FListe[size_t(FIndex)]; }

private:
    std::vector<Ref<IFluxImportExport>> FListe;
    int FIndex = -1;
};

struct ICollectionFluxImportExport : virtual IInterface {
    ORV_INTERFACE_ID("{7B3ACB5B-4E35-40D6-83D7-40130F392EFF}");
    virtual int GetNombre() = 0;
    virtual std::unique_ptr<TEnumerateurFluxImportExport> GetEnumerator() = 0;
    // Counting from 0; none at or past the count; ERangeError below 0.
    virtual Ref<IFluxImportExport> GetFlux(int AIndex) = 0;
    virtual Ref<IFluxImportExport> GetFluxParNom(const QString& ANom) = 0;
    // False, and nothing changes, when a file of the same key is already there.
    virtual bool Ajouter(Ref<IFluxImportExport> AFlux) = 0;
    virtual bool Contient(const QString& ANom) = 0;
};

class TCollectionFluxImportExport : public TObjetInterfacable, public ICollectionFluxImportExport {
    ORV_INTERFACES(TObjetInterfacable, ICollectionFluxImportExport)
public:
    TCollectionFluxImportExport() : TObjetInterfacable(true) {}

    int GetNombre() override { return int(Liste.size()); }
    std::unique_ptr<TEnumerateurFluxImportExport> GetEnumerator() override;
    Ref<IFluxImportExport> GetFlux(int AIndex) override;
    Ref<IFluxImportExport> GetFluxParNom(const QString& ANom) override;
    bool Ajouter(Ref<IFluxImportExport> AFlux) override;
    bool Contient(const QString& ANom) override { return ParNom.contains(Cle(ANom)); }

    // Only A to Z are folded: the key must not depend on the locale.
    static QString Cle(const QString& ANom);

private:
    std::vector<Ref<IFluxImportExport>> Liste;
    QHash<QString, IFluxImportExport*> ParNom;  // the files of Liste, by key
};

}  // namespace orv
