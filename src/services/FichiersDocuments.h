// The file side of the services whose rows point at external files (attached documents,
// internship documents, letter templates, letters sent): each file is written at once by
// the external-files service, and a rollback of the service's transaction puts the files
// back as they were, as the base's rollback puts the rows back.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/InfosTransaction.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/planning/FichierExterne.h"
#include "model/schema/BaseXiOV.h"
#include "services/ServiceOV.h"
#include "xi/net/NetXi.h"

namespace orv {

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

inline constexpr char16_t cNomRetourFichiers[] = u"RetourFichiersDocuments";

// Puts the documents' files back as they were when the transaction that changed them is
// rolled back: the base's rollback brings the rows back, not the files. A nested
// transaction that commits hands its steps to its parent, so that the outermost outcome
// decides. Steps run last first; one that fails leaves the others to run.
class TRetourFichiers : public TInfosTransactionSupplementaire {
public:
    explicit TRetourFichiers(Ref<ITransactionBase> AParent)
        : TInfosTransactionSupplementaire(QString::fromUtf16(cNomRetourFichiers)),
          FParent(std::move(AParent)) {}

    static TRetourFichiers& De(ITransactionBase& ATransaction) {
        if (auto* r = dynamic_cast<TRetourFichiers*>(
                ATransaction.ChercherInfos(QString::fromUtf16(cNomRetourFichiers))))
            return *r;
        auto nouveau = std::make_unique<TRetourFichiers>(ATransaction.GetParent());
        TRetourFichiers& r = *nouveau;
        ATransaction.AjouterInfos(std::move(nouveau));
        return r;
    }
    void Ajouter(std::function<void()> AEtape) { FEtapes.push_back(std::move(AEtape)); }

    void Rollback() override {
        for (auto e = FEtapes.rbegin(); e != FEtapes.rend(); ++e) {
            try {
                (*e)();
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // A file that cannot be put back keeps its content; the next reading of the
                // base brings back the copies kept under "_SysTransaction".
            }
        }
        FEtapes.clear();
    }
    void Commit() override {
        if (FParent) {
            TRetourFichiers& parent = De(*FParent);
            for (auto& e : FEtapes) parent.Ajouter(std::move(e));
        }
        FEtapes.clear();
    }

private:
    Ref<ITransactionBase> FParent;
    std::vector<std::function<void()>> FEtapes;
};

// The file side of a document: its external file, and what a rollback does to it.
class TFichierDocument {
public:
    TFichierDocument(TServiceOV& AService, ITransactionBase& ATransaction)
        : FFichiers(ServiceLocalRequis<IServiceFichierExterne>(*AService.Liste())),
          FTable(AService.BaseOV()->ObjetRequis<TXiFichierExterne>()),
          FRetour(TRetourFichiers::De(ATransaction)) {}

    uint32_t Creer(const QString& ACheminRelatif, uint32_t AGenre, TFluxSerialisable* AStream) {
        uint32_t fichier = 0;
        FFichiers->CreerFichier(ACheminRelatif, AGenre, AStream, fichier);
        const QString chemin = TPath::MakeConfine(FTable->RepertoireRacine(AGenre), ACheminRelatif);
        FRetour.Ajouter([chemin] {
            if (!chemin.isEmpty()) TFile::Delete(chemin);
        });
        return fichier;
    }
    void Modifier(uint32_t AFichier, TFluxSerialisable* AStream, bool AFichierPhysiqueSeulement = false) {
        SauverContenu(AFichier);
        FFichiers->ModifierFichier(AFichier, AStream, AFichierPhysiqueSeulement);
    }
    void Renommer(uint32_t AFichier, const QString& ACheminRelatif) {
        const TypeFichierExterne avant = *FTable->GetPointeurArticleExistant(AFichier);
        FFichiers->ModifierNomFichier(AFichier, ACheminRelatif);
        const Ref<IServiceFichierExterne> fichiers = FFichiers;
        FRetour.Ajouter([fichiers, avant, ACheminRelatif] {
            fichiers->RenommerFichierPhysique(ACheminRelatif, avant.CheminRelatif, avant.Genre);
        });
    }
    void Supprimer(uint32_t AFichier) {
        SauverContenu(AFichier);
        FFichiers->SupprimerFichier(AFichier, true);
    }
    IServiceFichierExterne& Fichiers() const { return *FFichiers; }

private:
    // The rollback writes the content back to the row's file once the row is back.
    void SauverContenu(uint32_t AFichier) {
        TFluxSerialisable* lu = nullptr;
        try {
            FFichiers->GetStreamFichier(AFichier, lu);
        } catch (const Exception&) {
            // A file already gone or changed behind the base has nothing to put back.
            delete lu;
            return;
        }
        std::shared_ptr<TFluxSerialisable> copie(lu);
        if (!copie) return;
        const Ref<IServiceFichierExterne> fichiers = FFichiers;
        FRetour.Ajouter(
            [fichiers, copie, AFichier] { fichiers->ModifierFichier(AFichier, copie.get(), true); });
    }

    Ref<IServiceFichierExterne> FFichiers;
    TXiFichierExterne* FTable;  // not owned
    TRetourFichiers& FRetour;
};

// AEtapes(files) in a transaction of the service, whose rollback puts the files back.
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
