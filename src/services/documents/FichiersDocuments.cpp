#include "services/documents/FichiersDocuments.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/InfosTransaction.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/planning/FichierExterne.h"
#include "model/schema/BaseXiOV.h"
#include "services/documents/ServiceFichierExterne.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

namespace {
constexpr char16_t cNomRetourFichiers[] = u"RetourFichiersDocuments";

}  // namespace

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

QString NomFichierClient(const QString& ANom) {
    const qsizetype dernier =
        std::max({ANom.lastIndexOf(u'\\'), ANom.lastIndexOf(u'/'), ANom.lastIndexOf(u':')});
    return ANom.mid(dernier + 1);
}

QString NomFichierClientConfine(TXiFichierExterne* AFichiers, uint32_t AGenre, const QString& ANom) {
    // The name comes from a client: it must name one file of the kind's folder, never a
    // folder or a way out of it.
    const QString nom = NomFichierClient(ANom);
    bool simple = !nom.isEmpty() && nom != u"." && nom != u"..";
    for (const QChar c : nom)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) simple = false;
    const QString racine = AFichiers ? AFichiers->RepertoireRacine(AGenre) : QString();
    if (!simple || TPath::MakeConfine(racine.isEmpty() ? QStringLiteral(".") : racine, nom).isEmpty())
        LeverRefus<TResultatBaseContexteIncorrect>();
    return nom;
}

TFichierDocument::TFichierDocument(TServiceOV& AService, ITransactionBase& ATransaction)
    : FFichiers(AService.Local<IServiceFichierExterne>()),
      FTable(AService.BaseOV()->ObjetRequis<TXiFichierExterne>()),
      FRetour(TRetourFichiers::De(ATransaction)) {}

uint32_t TFichierDocument::Creer(const QString& ACheminRelatif, uint32_t AGenre, TFluxSerialisable* AStream) {
    uint32_t fichier = 0;
    FFichiers->CreerFichier(ACheminRelatif, AGenre, AStream, fichier);
    const QString chemin = TPath::MakeConfine(FTable->RepertoireRacine(AGenre), ACheminRelatif);
    FRetour.Ajouter([chemin] {
        if (!chemin.isEmpty()) TFile::Delete(chemin);
    });
    return fichier;
}
void TFichierDocument::Modifier(uint32_t AFichier, TFluxSerialisable* AStream,
                                bool AFichierPhysiqueSeulement) {
    SauverContenu(AFichier);
    FFichiers->ModifierFichier(AFichier, AStream, AFichierPhysiqueSeulement);
}
void TFichierDocument::Renommer(uint32_t AFichier, const QString& ACheminRelatif) {
    const TypeFichierExterne avant = *FTable->GetPointeurArticleExistant(AFichier);
    FFichiers->ModifierNomFichier(AFichier, ACheminRelatif);
    const Ref<IServiceFichierExterne> fichiers(FFichiers.get());
    FRetour.Ajouter([fichiers, avant, ACheminRelatif] {
        fichiers->RenommerFichierPhysique(ACheminRelatif, avant.CheminRelatif, avant.Genre);
    });
}
void TFichierDocument::Supprimer(uint32_t AFichier) {
    SauverContenu(AFichier);
    FFichiers->SupprimerFichier(AFichier, true);
}

void TFichierDocument::SauverContenu(uint32_t AFichier) {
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
    const Ref<IServiceFichierExterne> fichiers(FFichiers.get());
    FRetour.Ajouter([fichiers, copie, AFichier] { fichiers->ModifierFichier(AFichier, copie.get(), true); });
}

}  // namespace orv
