// The university planning written once to a base file, as the served base saves it, for
// the benchmarks that load or change that base. Shared by the benchmarks of several folders.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "basefiles/FormatNetBase.h"
#include "foundation/types/FichierReseau.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationFamille.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

namespace orv::test {

// An exception's message with those of the results it carries, for a failed preparation.
inline QString MessageEtCauses(const EExceptionNet& AEchec) {
    QString message = AEchec.Message();
    if (const Ref<IResultat> r = AEchec.GetResultat())
        for (const Ref<IResultat>& sous : r->GetTousLesResultats()) message += u" / "_qs + sous->GetMessage();
    return message;
}

// The generated planning leaves references empty that a saved base fills: the user
// copy that made and last changed each course, the element of a family relation.
inline void CompleterPlanningGenere(TPlanningGenere& APlanning) {
    if (auto* cours = APlanning.Base->Objet<TXiCours>(); cours && !APlanning.Utilisateurs.empty())
        for (uint32_t n : APlanning.Cours) {
            const TypeCours* c = cours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
            if (!c || (c->Createur && c->DernierModifiant)) continue;
            TypeCours complet = *c;
            if (!complet.Createur) complet.Createur = APlanning.Utilisateurs.front();
            if (!complet.DernierModifiant) complet.DernierModifiant = APlanning.Utilisateurs.front();
            cours->Modifier(n, &complet);
        }
    if (auto* relations = APlanning.Base->Objet<TXiRelationFamille>()) {
        std::vector<uint32_t> vides;
        for (uint32_t n = 1; n <= relations->NumeroMax(); ++n)
            if (const auto* r = relations->GetPointeurArticle(n, TModeArticleAbsent::Nul);
                r && !r->NumeroElement)
                vides.push_back(n);
        for (uint32_t n : vides) relations->Supprimer(n);
    }
}

// The university planning (or ADescription's) written once to its base file.
struct TFichierUniversite {
    QTemporaryDir Dossier;
    QString Chemin;
    QString Erreur;
    int64_t Taille = 0;

    explicit TFichierUniversite(
        const TDescriptionPlanning& ADescription = TDescriptionPlanning::Universite()) {
        DefinirInformationApplication(TypeVersion{10, 0, 5});
        Chemin = Dossier.filePath(u"Universite.orv"_qs);
        try {
            TPlanningGenere p = GenererPlanning(ADescription, 1);
            CompleterPlanningGenere(p);
            Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
            // A copy number: written and read back, never published.
            TSupNetBaseServeur net(1, nullptr, Ref<IPersonnalisationNetBase>(instanciateur.get()), 0,
                                   p.Base.get());
            net.SetVersion(TypeVersion{10, 0, 5}, true);
            net.InstancierSelonVersion();
            // The generated planning leaves a few references empty that a saved base
            // would fill: those records are reported and written as they convert.
            TMemoryStream image;
            const Ref<IErreur> rapport = net.Fichier()->EcrireBase(&net, &image);
            if (image.Size() == 0) Erreur = rapport ? rapport->GetMessage() : u"image vide"_qs;
            QFile fichier(Chemin);
            if (!fichier.open(QIODevice::WriteOnly) ||
                fichier.write(image.Memory(), image.Size()) != image.Size())
                Erreur = u"écriture"_qs;
        } catch (const EExceptionNet& e) {
            Erreur = MessageEtCauses(e);
        } catch (const std::exception& e) {
            Erreur = MessageDe(e);
        }
        Taille = QFileInfo(Chemin).size();
    }
};

// The file of the process, made at the first call from ADescription (the benchmarks' run
// check passes a smaller planning); the later calls' description is not read.
inline TFichierUniversite& FichierUniversite(
    const TDescriptionPlanning& ADescription = TDescriptionPlanning::Universite()) {
    static TFichierUniversite f(ADescription);
    return f;
}

}  // namespace orv::test
