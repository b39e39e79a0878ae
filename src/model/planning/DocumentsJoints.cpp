#include "model/planning/DocumentsJoints.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Programmes.h"
#include "model/planning/Ressource.h"

namespace orv {

namespace {

// One part of a path: not empty, not "." or "..", without separator, drive colon or
// control character.
bool EstNomSimpleDocument(QStringView ANom) {
    if (ANom.isEmpty() || ANom == u"." || ANom == u"..") return false;
    for (const QChar c : ANom)
        if (TPath::EstSeparateur(c) || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

// The name inside the kind's folder of the store, or an empty text when it would leave
// it; without a folder only the name itself is checked.
bool RestDansLeRepertoire(TXiFichierExterne* AFichiers, uint32_t AGenre, const QString& ARelatif) {
    const QString racine = AFichiers ? AFichiers->RepertoireRacine(AGenre) : QString();
    return !TPath::MakeConfine(racine.isEmpty() ? QStringLiteral(".") : racine, ARelatif).isEmpty();
}

}  // namespace

// --- attached documents ---

TXiDocumentJoint_Base::TXiDocumentJoint_Base(TXiFichierExterne* AFichiersExternes, TXiRessource* ARessources)
    : FFichiersExternes(AFichiersExternes), FRessources(ARessources) {
    FCleRessource = CreerIndex<TCleRessource>(false);
    FCleFichierExterne = CreerIndex<TCleFichierExterne>(false);
}

std::vector<uint32_t> TXiDocumentJoint_Base::GetDocumentsDeRessource(uint32_t ARessource) {
    TypeDocumentJoint cle;
    cle.NumeroRessource = ARessource;
    return FCleRessource->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiDocumentJoint_Base::GetDocumentsDeFichier(uint32_t AFichierExterne) {
    TypeDocumentJoint cle;
    cle.NumeroFichierExterne = AFichierExterne;
    return FCleFichierExterne->ListeNumerosCle(cle);
}

QString TXiDocumentJoint_Base::GetCheminRelatif(uint32_t ARessource, QStringView ANomFichier) const {
    TypeRessource ressource;
    FRessources->LireArticle(ARessource, ressource);
    // The name comes from a client: it must name one file, never a folder or a way out.
    if (!EstNomSimpleDocument(ANomFichier))
        throw ENomDocumentJointInvalide(
            Format(LoadResString(TableOV_DocumentJoint_RS_NomInvalide), {ANomFichier.toString()}));
    const QString relatif = QString::number(ressource.Ident) + u'\\' + ANomFichier.toString();
    if (!RestDansLeRepertoire(FFichiersExternes, GFEX_DocumentJoint, relatif))
        throw ENomDocumentJointInvalide(
            Format(LoadResString(TableOV_DocumentJoint_RS_NomInvalide), {ANomFichier.toString()}));
    return relatif;
}

// --- links to programme contents ---

TXiRelationDocumentJoint_Base::TXiRelationDocumentJoint_Base(TXiDocumentJoint* ADocuments,
                                                             TXiProgrammeContenu* AContenus)
    : FDocuments(ADocuments), FContenus(AContenus) {
    FCleDocumentContenu = CreerIndex<TCleDocumentContenu>(true);
    FCleContenu = CreerIndex<TCleContenu>(false);
}

std::vector<uint32_t> TXiRelationDocumentJoint_Base::GetRelationsDuContenu(uint32_t AContenu) {
    TypeRelationDocumentJoint cle;
    cle.NumeroProgrammeContenu = AContenu;
    return FCleContenu->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRelationDocumentJoint_Base::GetRelationsDuDocument(uint32_t ADocument) {
    TypeRelationDocumentJoint cle;
    cle.NumeroDocumentJoint = ADocument;
    return FCleDocumentContenu->ListeNumerosCle(cle, 1);
}

// --- dates and texts ---

QString TUtilitaireDate::GetFormatDateCourt(bool AAvecChiffre, bool AAvecAnnee) {
    QString r = AAvecChiffre ? QStringLiteral("dd/mm") : QStringLiteral("dd mmm");
    if (AAvecAnnee) r += AAvecChiffre ? QStringLiteral("/yy") : QStringLiteral(" yy");
    return r;
}

QString TUtilitaireDate::GetFormatDateLong(bool AAvecAnnee) {
    return AAvecAnnee ? QStringLiteral("dd mmmmm yyyy") : QStringLiteral("dd mmmmm");
}

QString TUtilitaireDate::GetFormatDatePourComparaison(bool AAvecHeure) {
    return AAvecHeure ? QStringLiteral("yyyymmddhhnn") : QStringLiteral("yyyymmdd");
}

bool TextesDifferents(QStringView A, QStringView B) {
    return ComparerSansCasseNiAccents(Rogner(A), Rogner(B)) != 0;
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiDocumentJoint::~TXiDocumentJoint() = default;
TXiRelationDocumentJoint::~TXiRelationDocumentJoint() = default;

}  // namespace orv
