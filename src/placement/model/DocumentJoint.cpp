/*
 * Finds the external file behind an attached document and reads its name, path, size or rank, and
 * builds successive names for copies. The document lookups take the base on each call and keep
 * nothing between calls: FichierDuDocumentJoint turns a document number into a file number, and
 * the external-file table answers from there. The copy names need no base. Init sets the state,
 * then each ProchainNomDestination advances FEssai and builds one candidate, which the caller has
 * to test.
 */
#include "placement/model/DocumentJoint.h"

#include <QStringList>
#include <algorithm>

#include "model/planning/DocumentsJoints.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

// An absent table and an unreadable row both give 0, so callers have a single value to test before
// they ask the external-file table.
uint32_t FichierDuDocumentJoint(TBaseXiOV& ABase, uint32_t ANumero) {
    TXiDocumentJoint* documents = ABase.Objet<TXiDocumentJoint>();
    TypeDocumentJoint d;
    return documents && documents->EssayerLireArticle(ANumero, d) ? d.NumeroFichierExterne : 0;
}

// Leading and trailing blanks and control characters go.
QString RognerNomCopie(const QString& ATexte) {
    // Whatever is at or below U+0020 is cut at both ends, while inner blanks stay. A text made
    // only of blanks ends with debut equal to fin and gives an empty string.
    qsizetype debut = 0, fin = ATexte.size();
    while (debut < fin && ATexte[debut].unicode() <= u' ') ++debut;
    while (fin > debut && ATexte[fin - 1].unicode() <= u' ') --fin;
    return ATexte.mid(debut, fin - debut);
}

}  // namespace

std::vector<uint32_t> TDocumentJoint::ListeDocumentsJointsDeRessource(TBaseXiOV& ABase,
                                                                      uint32_t ANumeroRessource) {
    TXiDocumentJoint* documents = ABase.Objet<TXiDocumentJoint>();
    return documents ? documents->GetDocumentsDeRessource(ANumeroRessource) : std::vector<uint32_t>{};
}

QString TDocumentJoint::StrDocumentsJointsRessourceNumero(TBaseXiOV& ABase, uint32_t ANumeroRessource) {
    QStringList noms;
    // A document whose name cannot be found still adds an empty item, so its separator remains in
    // the joined text.
    for (uint32_t d : ListeDocumentsJointsDeRessource(ABase, ANumeroRessource))
        noms << StrNomDocument(ABase, d);
    return noms.join(u", ");
}

QString TDocumentJoint::StrNomDocument(TBaseXiOV& ABase, uint32_t ANumero) {
    TXiFichierExterne* fichiers = ABase.Objet<TXiFichierExterne>();
    const uint32_t fichier = FichierDuDocumentJoint(ABase, ANumero);
    return fichiers && fichier ? fichiers->NomFichierPhysique(fichier) : QString();
}

QString TDocumentJoint::CheminRelatifDocument(TBaseXiOV& ABase, uint32_t ANumero, bool AAvecRepertoireGenre) {
    TXiFichierExterne* fichiers = ABase.Objet<TXiFichierExterne>();
    const uint32_t fichier = FichierDuDocumentJoint(ABase, ANumero);
    return fichiers && fichier ? fichiers->GetChemin(fichier, AAvecRepertoireGenre) : QString();
}

int64_t TDocumentJoint::TailleFichier(TBaseXiOV& ABase, uint32_t ANumero) {
    TXiFichierExterne* fichiers = ABase.Objet<TXiFichierExterne>();
    const uint32_t fichier = FichierDuDocumentJoint(ABase, ANumero);
    return fichiers && fichier ? fichiers->GetTaille(fichier) : 0;
}

int32_t TDocumentJoint::RangDocumentJoint(TBaseXiOV& ABase, uint32_t ANumero) {
    TXiFichierExterne* fichiers = ABase.Objet<TXiFichierExterne>();
    const uint32_t fichier = FichierDuDocumentJoint(ABase, ANumero);
    return fichiers && fichier ? fichiers->RangFichier(fichier) : 0;
}

bool TDocumentJoint::IlYAUnDocumentJointDeProfesseurEtNom(TBaseXiOV& ABase, uint32_t ANumeroProfesseur,
                                                          const QString& ANomDocumentJoint) {
    TXiFichierExterne* fichiers = ABase.Objet<TXiFichierExterne>();
    TXiRessource* ressources = ABase.Objet<TXiRessource>();
    TypeRessource professeur;
    if (!fichiers || !ressources || !ressources->EssayerLireArticle(ANumeroProfesseur, professeur))
        return false;
    // The stored name starts with the teacher's Ident, not the row number passed in: Ident 12 and
    // "plan.pdf" are looked up as "12\plan.pdf".
    return fichiers->ExisteFichier(cGenreFichierDocumentJoint,
                                   QString::number(professeur.Ident) + u'\\' + ANomDocumentJoint);
}

void TNomCopie::Init(const QString& ANomOrigine, const QString& ANomLecteurEtRepertoire,
                     const QString& ANomExtension, int32_t ATailleMaxi, int32_t ANombreMaxEssai,
                     bool AUniquementNumero) {
    FNomOrigine = ANomOrigine;
    FNomRepertoire = ANomLecteurEtRepertoire;
    FNomExtension = ANomExtension;
    FTailleMaxi = ATailleMaxi;
    FNombreMaxEssai = ANombreMaxEssai;
    FEssai = 0;
    // An empty FChaineCopie is what marks the numbers-only mode for ProchainNomDestination.
    FChaineCopie = AUniquementNumero
                       ? QString()
                       : QStringLiteral(" - ") + LoadResString(SupDocumentJoint_RS_Copie) + u' ';
}

QString TNomCopie::ProchainNomDestination() {
    // Counted before the checks below, so a refused name also uses up a try and the caller's loop
    // still reaches its limit.
    const int32_t n = ++FEssai;
    // The 4 is the length of " (1)". With the 9 characters of " - Copie ", a maximum below 13 is
    // refused.
    if (FNomOrigine.isEmpty() || FTailleMaxi < FChaineCopie.size() + 4) return {};
    QString suffixe;
    if (FChaineCopie.isEmpty())
        suffixe = QStringLiteral(" (%1)").arg(n);
    else if (n == 1)
        suffixe = FChaineCopie;
    else
        suffixe = FChaineCopie + QStringLiteral(" (%1)").arg(n);
    QString origine = FNomOrigine;
    const qsizetype exces = origine.size() + suffixe.size() - FTailleMaxi;
    // Only the source name is shortened, so the suffix stays whole: 20 characters plus 9 with a
    // maximum of 25 lose the last 4 of the source.
    if (exces > 0) origine.chop(std::min(exces, origine.size()));
    // Trimming comes last because " - Copie " ends with a space: the first copy of "Plan" becomes
    // "Plan - Copie".
    return RognerNomCopie(origine + suffixe);
}

}  // namespace orv
