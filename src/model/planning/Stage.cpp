/*
 * Holds the tables around internships: companies with their activities and functions, supervisors,
 * the internships, their dates and their documents. Constructors create the indexes, and the
 * searches fill a blank record with the wanted field and let an index return the matching article
 * numbers. CheminDocument stands apart: it turns an internship and a file name given by a client
 * into a relative path, and throws ENomDocumentStageInvalide when the name is not a plain file
 * name or the path would leave its folder.
 */
#include "model/planning/Stage.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"

namespace orv {

namespace {

// One part of a path: not empty, not "." or "..", without separator, drive colon, NUL or
// other control character.
bool EstNomSimple(QStringView ANom) {
    // These names must go first because they contain no forbidden character: "." and ".." are made
    // of ordinary dots, yet they name a folder, and an empty name would leave the path ending on
    // its separator.
    if (ANom.isEmpty() || ANom == u"." || ANom == u"..") return false;
    // A separator would add a level to the path and a colon could bring in a drive, as in "C:x".
    // The space, 0x20, is just above the control characters, so "mon rapport.pdf" passes.
    for (const QChar c : ANom)
        if (TPath::EstSeparateur(c) || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

}  // namespace

TXiActiviteEntreprise_Base::TXiActiviteEntreprise_Base() {
    // The name is unique, so ChercherParNom has at most one activity to find.
    FCleNom = CreerIndex<TCleNom>(true);
}

uint32_t TXiActiviteEntreprise::ChercherParNom(const QString& ANom) {
    TypeActiviteEntreprise cle;
    cle.Nom = ANom;
    return FCleNom->ChercherPremier(cle);
}

TXiFonctionDansEntreprise_Base::TXiFonctionDansEntreprise_Base() {
    FCleNom = CreerIndex<TCleNom>(true);
}

uint32_t TXiFonctionDansEntreprise::ChercherParNom(const QString& ANom) {
    TypeFonctionDansEntreprise cle;
    cle.Nom = ANom;
    // As for activities, the unique name leaves at most one match, and 0 means none.
    return FCleNom->ChercherPremier(cle);
}

TXiEntreprise_Base::TXiEntreprise_Base(TXiActiviteEntreprise* AActivites, TXiCivilite* ACivilites,
                                       TXiFonctionDansEntreprise* AFonctions, TXiLieu* ALieux, TXiPays* APays,
                                       TXiProvince* AProvinces)
    : FActivites(AActivites),
      FCivilites(ACivilites),
      FFonctions(AFonctions),
      FLieux(ALieux),
      FPays(APays),
      FProvinces(AProvinces) {
    // Unlike activities and functions, two companies may have the same name, so a name alone does
    // not identify a company.
    FCleNom = CreerIndex<TCleNom>(false);
    FCleActivite = CreerIndex<TCleActivite>(false);
    // The next five keys lie inside Responsable or Adresse, which a pointer to member cannot
    // reach, so they are given as text paths; a renamed field must be changed here by hand.
    FCleCiviliteResponsable = CreerIndex(false, {"Responsable.NumeroCivilite"});
    FCleFonctionResponsable = CreerIndex(false, {"Responsable.NumeroFonction"});
    FCleVille = CreerIndex(false, {"Adresse.Ville"});
    FClePays = CreerIndex(false, {"Adresse.NumeroPays"});
    FCleProvince = CreerIndex(false, {"Adresse.NumeroProvince"});
}

std::vector<uint32_t> TXiEntreprise_Base::GetEntreprisesDeActivite(uint32_t AActivite) {
    TypeEntreprise cle;
    cle.NumeroActiviteEntreprise = AActivite;
    return FCleActivite->ListeNumerosCle(cle);
}

TXiMaitreDeStage_Base::TXiMaitreDeStage_Base(TXiCivilite* ACivilites, TXiEntreprise* AEntreprises,
                                             TXiFonctionDansEntreprise* AFonctions)
    : FCivilites(ACivilites), FEntreprises(AEntreprises), FFonctions(AFonctions) {
    // The only unique key of this table: a second supervisor with the same TCleIdentite fields is
    // a duplicate, whereas civility, company and function can be shared.
    FCleIdentite = CreerIndex<TCleIdentite>(true);
    FCleCivilite = CreerIndex<TCleCivilite>(false);
    FCleEntreprise = CreerIndex<TCleEntreprise>(false);
    FCleFonction = CreerIndex<TCleFonction>(false);
}

std::vector<uint32_t> TXiMaitreDeStage_Base::GetMaitresDeEntreprise(uint32_t AEntreprise) {
    TypeMaitreDeStage cle;
    cle.NumeroEntreprise = AEntreprise;
    return FCleEntreprise->ListeNumerosCle(cle);
}

TXiStage_Base::TXiStage_Base(TXiEleve* AEleves, TXiEntreprise* AEntreprises, TXiMaitreDeStage* AMaitres)
    : FEleves(AEleves), FEntreprises(AEntreprises), FMaitres(AMaitres) {
    FCleEtudiant = CreerIndex<TCleEtudiant>(true);
    FCleEntreprise = CreerIndex<TCleEntreprise>(false);
    FCleMaitreDeStage = CreerIndex<TCleMaitreDeStage>(false);
}

std::vector<uint32_t> TXiStage_Base::GetStagesDeEtudiant(uint32_t AEtudiant) {
    TypeStage cle;
    cle.NumeroEtudiant = AEtudiant;
    // The 1 limits the comparison to the leading field of the unique key, the student; any field
    // after it can keep its default in cle.
    return FCleEtudiant->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiStage_Base::GetStagesDeEntreprise(uint32_t AEntreprise) {
    TypeStage cle;
    cle.NumeroEntreprise = AEntreprise;
    return FCleEntreprise->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiStage_Base::GetStagesDeMaitre(uint32_t AMaitre) {
    TypeStage cle;
    cle.NumeroMaitreDeStage = AMaitre;
    return FCleMaitreDeStage->ListeNumerosCle(cle);
}

TXiDatesDeStage_Base::TXiDatesDeStage_Base(TXiStage* AStages) : FStages(AStages) {
    // Several date rows can start on the same day, and one internship can have several rows, so
    // neither key is unique.
    FCleDateDebut = CreerIndex<TCleDateDebut>(false);
    FCleStage = CreerIndex<TCleStage>(false);
}

std::vector<uint32_t> TXiDatesDeStage_Base::GetDatesDuStage(uint32_t AStage) {
    TypeDatesDeStage cle;
    cle.NumeroStage = AStage;
    return FCleStage->ListeNumerosCle(cle);
}

TXiDocumentDeStage_Base::TXiDocumentDeStage_Base(TXiFichierExterne* AFichiersExternes, TXiStage* AStages)
    : FFichiersExternes(AFichiersExternes), FStages(AStages) {
    // One internship can have several documents, and one external file can be named by more than
    // one document row.
    FCleStage = CreerIndex<TCleStage>(false);
    FCleFichierExterne = CreerIndex<TCleFichierExterne>(false);
}

std::vector<uint32_t> TXiDocumentDeStage_Base::GetDocumentsDuStage(uint32_t AStage) {
    TypeDocumentDeStage cle;
    cle.NumeroStage = AStage;
    return FCleStage->ListeNumerosCle(cle);
}

// Checks in two stages: the name by itself, then the path it makes once placed under the root.
// Both failures throw the same exception with the same text, so a caller cannot tell them apart.
QString TXiDocumentDeStage_Base::CheminDocument(uint32_t AStage, QStringView ANom) const {
    TypeStage stage;
    FStages->LireArticle(AStage, stage);
    // The name comes from a client: it must name one file, never a folder or a way out.
    if (!EstNomSimple(ANom))
        throw ENomDocumentStageInvalide(
            Format(LoadResString(TableOV_Stage_RS_NomDocumentInvalide), {ANom.toString()}));
    // One folder per internship, named by its number: internship 12 and "rapport.pdf" give
    // "12\rapport.pdf". The number is plain digits, so only the name can bring an unwanted
    // character.
    const QString relatif = QString::number(stage.Ident) + u'\\' + ANom.toString();
    // Against the internship documents' folder when the store has one, so that a link
    // planted there cannot lead out of it; else only the name is checked.
    const QString racine =
        FFichiersExternes ? FFichiersExternes->RepertoireRacine(GFEX_DocumentStage) : QString();
    // MakeConfine serves only as a test here, an empty result meaning refusal. "." stands in when
    // there is no file table or its root is empty.
    if (TPath::MakeConfine(racine.isEmpty() ? QStringLiteral(".") : racine, relatif).isEmpty())
        throw ENomDocumentStageInvalide(
            Format(LoadResString(TableOV_Stage_RS_NomDocumentInvalide), {ANom.toString()}));
    // The path stays relative: the caller has to join it to the same root that was checked above,
    // or the check does not hold for the file it opens.
    return relatif;
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiActiviteEntreprise::~TXiActiviteEntreprise() = default;
TXiDatesDeStage::~TXiDatesDeStage() = default;
TXiDocumentDeStage::~TXiDocumentDeStage() = default;
TXiEntreprise::~TXiEntreprise() = default;
TXiFonctionDansEntreprise::~TXiFonctionDansEntreprise() = default;
TXiMaitreDeStage::~TXiMaitreDeStage() = default;
TXiStage::~TXiStage() = default;

}  // namespace orv
