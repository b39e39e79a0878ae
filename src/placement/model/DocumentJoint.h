// Attached documents of resources (read side) and the names proposed for a copy of an
// object or a file: the source name, then "<name> - Copie", then numbered names.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/ResourceString.h"

namespace orv {

class TBaseXiOV;

ORV_RESOURCESTRING(SupDocumentJoint_RS_Copie, u"Copie");

// The kind of external file under which attached documents are stored.
inline constexpr uint32_t cGenreFichierDocumentJoint = 1;

// Read-side operations over the attached documents of the base; a number that is not a
// row gives 0, an empty text or an empty list.
class TDocumentJoint {
public:
    TDocumentJoint() = delete;

    // The resource's documents, in the resource index's order.
    static std::vector<uint32_t> ListeDocumentsJointsDeRessource(TBaseXiOV& ABase, uint32_t ANumeroRessource);
    // Their names joined by ", ".
    static QString StrDocumentsJointsRessourceNumero(TBaseXiOV& ABase, uint32_t ANumeroRessource);
    // The name of the document's file, without folders.
    static QString StrNomDocument(TBaseXiOV& ABase, uint32_t ANumero);
    // The relative path of the document's file, joined to its kind's sub-folder with
    // AAvecRepertoireGenre.
    static QString CheminRelatifDocument(TBaseXiOV& ABase, uint32_t ANumero, bool AAvecRepertoireGenre);
    static int64_t TailleFichier(TBaseXiOV& ABase, uint32_t ANumero);
    // 1-based rank of the document's file in the external files' order; 0 when none.
    static int32_t RangDocumentJoint(TBaseXiOV& ABase, uint32_t ANumero);
    // Whether the teacher holds a document of that name among the external files.
    static bool IlYAUnDocumentJointDeProfesseurEtNom(TBaseXiOV& ABase, uint32_t ANumeroProfesseur,
                                                     const QString& ANomDocumentJoint);
};

// Successive names for a copy. Callers loop: propose, test whether the name is free, stop
// when it is or when NombreMaximalEssaiAtteint.
struct TNomCopie {
    QString FNomOrigine;      // the source name
    QString FNomRepertoire;   // kept for the caller
    QString FNomExtension;    // kept for the caller
    int32_t FEssai = 0;       // names proposed so far
    QString FChaineCopie;     // " - Copie " or empty
    int32_t FTailleMaxi = 0;  // in characters
    int32_t FNombreMaxEssai = 0;

    void Init(const QString& ANomOrigine, const QString& ANomLecteurEtRepertoire,
              const QString& ANomExtension, int32_t ATailleMaxi, int32_t ANombreMaxEssai,
              bool AUniquementNumero);
    // The next name; empty when the source name is empty or the maximum length cannot
    // hold the inserted text and a number.
    QString ProchainNomDestination();
    bool NombreMaximalEssaiAtteint() const { return FEssai >= FNombreMaxEssai; }
};

}  // namespace orv
