// The file side of the services whose rows point at external files (attached and
// internship documents, students' photos, letter templates, letters sent): the
// external-files service writes, renames
// and deletes the files at once, and a rollback of the service's transaction puts them
// back as they were, since the base's rollback brings back the rows only.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>

#include "foundation/runtime/Interface.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TFluxSerialisable;
class TRetourFichiers;
class TXiFichierExterne;
struct IServiceFichierExterne;
struct ITransactionBase;

// The live row n of ATable; EExceptionArticleInexistant for 0 or a number no row holds.
template <class T>
const auto& LigneExistante(T* ATable, uint32_t n) {
    const auto* ligne = n ? ATable->GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
    if (!ligne) throw EExceptionArticleInexistant(ATable, n);
    return *ligne;
}

// The last component of a name a client sent: what follows its last backslash, slash or
// colon.
QString NomFichierClient(const QString& ANom);
// The stored name of a file a client named, inside the folder of external files of kind
// AGenre: its last component, refused (TResultatBaseContexteIncorrect raised) when empty,
// "." or "..", holding a control character, or leaving the folder.
QString NomFichierClientConfine(TXiFichierExterne* AFichiers, uint32_t AGenre, const QString& ANom);

// The file steps of one transaction; each records how its rollback undoes it.
class TFichierDocument {
public:
    // The service's list must hold the external-files service, its base that table.
    TFichierDocument(TServiceOV& AService, ITransactionBase& ATransaction);

    // The new file's number.
    uint32_t Creer(const QString& ACheminRelatif, uint32_t AGenre, TFluxSerialisable* AStream);
    void Modifier(uint32_t AFichier, TFluxSerialisable* AStream, bool AFichierPhysiqueSeulement = false);
    void Renommer(uint32_t AFichier, const QString& ACheminRelatif);
    // A file already gone is accepted.
    void Supprimer(uint32_t AFichier);
    IServiceFichierExterne& Fichiers() const { return *FFichiers; }

private:
    // The rollback writes the content back to the row's file once the row is back.
    void SauverContenu(uint32_t AFichier);

    TServiceLocal<IServiceFichierExterne> FFichiers;
    TXiFichierExterne* FTable;  // not owned
    TRetourFichiers& FRetour;
};

// AEtapes(files) in a transaction of the service, whose rollback puts the files back;
// the transaction is rolled back and the exception raised again on any failure.
template <class F>
void DansTransactionFichiers(TServiceOV& AService, F&& AEtapes) {
    Ref<ITransactionBase> transaction;
    AService.DebuterTransaction(false, transaction);
    try {
        TFichierDocument fichiers(AService, *transaction);
        std::forward<F>(AEtapes)(fichiers);
        transaction->Valider();
    } catch (...) {
        try {
            transaction->Annuler();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // The chain closed on the way; the first error is the one to report.
        }
        throw;
    }
}

}  // namespace orv
