/*
 * Keeps the tables of establishments, their kinds, letterheads and print formats on ordered
 * indexes that each base constructor creates. A search fills only the key fields of a blank record
 * and hands it to the matching index, which answers a row number, 0 for none, or a list of
 * numbers. The two Initialiser methods find or create the main row and record its number; until
 * one has run or the number has been set, EstSupprimable has no main row to hold back. The
 * letterhead's number travels with the transaction states through CreerEtat, SauverEtat and
 * CopierEtat, while the establishment's number stays outside them.
 */
#include "model/planning/Etablissement.h"

#include "model/planning/FichierExterne.h"

namespace orv {

namespace {

// What a transaction level of the letterheads gives back at rollback.
struct TEtatEntetes : TEtatXiClientServeur {
    // Copy of FNumeroEntetePrincipale taken by SauverEtat; 0 stands for no main letterhead and is
    // given back like any other number.
    uint32_t NumeroEntetePrincipale = 0;
};

// Only the main letterhead enters the key on the origin.
int32_t DeclEntetePrincipale(const void*, const void* ARecord) {
    // The key holds the origin alone, so two user letterheads would have equal keys. Leaving them
    // out of the index lets any number of them exist, while a second main letterhead still meets
    // the unique key.
    return static_cast<const TypeEnteteCP*>(ARecord)->OrigineCreation ==
                   TypeOrigineCreationEntete::OCE_Pre_Principal
               ? cDeclCleUnique
               : cDeclHorsIndex;
}

}  // namespace

QString OrigineConstructionEnString(TypeOrigineConstruction AOrigine) {
    switch (AOrigine) {
        case TypeOrigineConstruction::OC_NouvelleBase:
            return QStringLiteral("NouvelleBase");
        case TypeOrigineConstruction::OC_AUTRE:
            return QStringLiteral("Autre");
    }
    // Reached only by a value outside the enumeration, such as a cast integer. With no default
    // case, the compiler can warn when a new enumerator has no text here.
    return {};
}

QString GetNomEtablissementParDefaut() {
    return LoadResString(TableOV_Etablissement_RS_NomEtablissementParDefaut);
}

QString RangEtablissementEnString(uint32_t ARang) {
    switch (ARang) {
        case 0:
            return LoadResString(TableOV_Etablissement_RS_RangPrincipal);
        case 1:
            return LoadResString(TableOV_Etablissement_RS_RangSecondaire);
        default:
            return {};
    }
}

QString NomFichierFormat(const QString& ANomDuFormat, TypeGenreFormatImpression AGenreFormat) {
    // The name is taken without its suffix: "Lettre" gives "Lettre.mimp" as a model and stays
    // "Lettre" as a user's own format.
    if (AGenreFormat == TypeGenreFormatImpression::GFI_Modele) return ANomDuFormat + QStringLiteral(".mimp");
    return ANomDuFormat;
}

// --- kinds of establishment ---

TXiGenreEtablissement_Base::TXiGenreEtablissement_Base() {
    FCleLibelle = CreerIndex<TCleLibelle>(true);
}

uint32_t TXiGenreEtablissement_Base::ChercherParLibelle(const QString& ALibelle) {
    // Blank record used as a search key: the index compares only Libelle, so the other fields may
    // keep their initial values.
    TypeGenreEtablissement cle;
    cle.Libelle = ALibelle;
    return FCleLibelle->ChercherPremier(cle);
}

// --- establishments ---

TXiEtablissement_Base::TXiEtablissement_Base(TXiGenreEtablissement* AGenres) : FGenres(AGenres) {
    // Not unique: several establishments may share a rank, so the table itself does not limit rank
    // 0 to one row.
    FCleRang = CreerIndex<TCleRang>(false);
    FCleRNE = CreerIndex<TCleRNE>(true);
    FCleGenre = CreerIndex<TCleGenre>(false);
}

std::vector<uint32_t> TXiEtablissement_Base::EtablissementsDuGenre(uint32_t AGenre) {
    TypeEtablissement cle;
    // 0 is a valid kind here and lists the establishments that have none.
    cle.NumeroGenreEtablissement = AGenre;
    return FCleGenre->ListeNumerosCle(cle);
}

uint32_t TXiEtablissement_Base::PremierEtablissementDeRang(uint32_t ARang) {
    TypeEtablissement cle;
    cle.RangEtablissement = ARang;
    return FCleRang->ChercherPremier(cle);
}

uint32_t TXiEtablissement_Base::ChercherParNumeroRNE(const QString& ANumeroRNE) {
    TypeEtablissement cle;
    cle.NumeroRNE = ANumeroRNE;
    return FCleRNE->ChercherPremier(cle);
}

void TXiEtablissement::RemplirValeursParDefaut(TypeEtablissement& AEtablissement) {
    // The base goes first so that the values below have the last word.
    TXiEtablissement_Base::RemplirValeursParDefaut(AEtablissement);
    AEtablissement.RangEtablissement = 0;
    AEtablissement.Nom = GetNomEtablissementParDefaut();
    AEtablissement.NumeroGenreEtablissement = 0;
    AEtablissement.Sensible = false;
    AEtablissement.OrigineConstruction = TypeOrigineConstruction::OC_NouvelleBase;
}

uint32_t TXiEtablissement::InitialiserEtablissementPrincipal() {
    // Searching first makes repeated calls harmless: once a row of rank 0 exists, it is found
    // again and nothing is added.
    uint32_t n = PremierEtablissementDeRang(0);
    if (n == 0) {
        TypeEtablissement etablissement;
        // The defaults already carry rank 0, which is what lets the next call find this row.
        // Changing that default would make each call add another establishment.
        RemplirValeursParDefaut(etablissement);
        n = AjouterArticle(etablissement);
    }
    // Recorded for a row found as well as for a new one, since EstSupprimable compares against
    // this field and not against the rank.
    FNumeroEtablissementPrincipal = n;
    return n;
}

void TXiEtablissement::Vider() {
    TXiEtablissement_Base::Vider();
    // A number kept after emptying would make EstSupprimable refuse any later row that received
    // it.
    FNumeroEtablissementPrincipal = 0;
}

// --- letterheads ---

TXiEnteteCP_Base::TXiEnteteCP_Base() {
    FCleLibelle = CreerIndex<TCleLibelle>(true);
    // The function decides record by record whether the key is unique or left out, where the other
    // indexes take one fixed answer for the whole table.
    FCleOrigine = CreerIndex<TCleOrigine>(TypeDeclaration{&DeclEntetePrincipale, nullptr});
}

uint32_t TXiEnteteCP_Base::ChercherParLibelle(const QString& ALibelle) {
    TypeEnteteCP cle;
    cle.Libelle = ALibelle;
    return FCleLibelle->ChercherPremier(cle);
}

uint32_t TXiEnteteCP_Base::ChercherEntetePrincipale() {
    TypeEnteteCP cle;
    // The main origin is the only value this index ever holds; a search for OCE_Utilisateur would
    // find nothing.
    cle.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
    return FCleOrigine->ChercherPremier(cle);
}

void TXiEnteteCP::RemplirValeursParDefaut(TypeEnteteCP& AEntete) {
    TXiEnteteCP_Base::RemplirValeursParDefaut(AEntete);
    AEntete.OrigineCreation = TypeOrigineCreationEntete::OCE_Utilisateur;
    AEntete.AfficherLeLogo = true;
    AEntete.AfficherLeTexte = true;
    AEntete.Proportions = true;
    AEntete.AffichageADroite = true;
    AEntete.AffichageCadre = true;
    AEntete.AlignementTexte = TypeAlignementTexte::at_Gauche;
    // Position i in this array, in Height and in Style belongs to the same text line i of Texte,
    // so the three must be changed together.
    AEntete.AutorisationTexte = {true, true, true, true, true};
    AEntete.Height = {9, 9, 8, 8, 8};
    AEntete.Style = {2, 2, 0, 1, 0};
    AEntete.TailleR = 84;
    AEntete.TailleB = 84;
}

uint32_t TXiEnteteCP::InitialiserEntetePrincipale() {
    uint32_t n = ChercherEntetePrincipale();
    if (n == 0) {
        TypeEnteteCP entete;
        RemplirValeursParDefaut(entete);
        // Must follow RemplirValeursParDefaut, which sets the user origin. Left that way, the row
        // would stay out of the origin index, the next call would not find it, and adding a second
        // one would clash on the unique name.
        entete.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
        entete.Libelle = LoadResString(TableOV_Entete_RS_NomEntetePrincipale);
        n = AjouterArticle(entete);
    }
    // Goes through the setter so that AvantChangementEtat runs before the field changes, which the
    // rollback of this number relies on.
    SetNumeroEntetePrincipale(n);
    return n;
}

void TXiEnteteCP::Vider() {
    TXiEnteteCP_Base::Vider();
    FNumeroEntetePrincipale = 0;
}

std::unique_ptr<TEtatXi> TXiEnteteCP::CreerEtat() const {
    // Must be the type that SauverEtat and CopierEtat cast to, because their static_cast checks
    // nothing at run time.
    return std::make_unique<TEtatEntetes>();
}

void TXiEnteteCP::SauverEtat(TEtatXi& ADestination) const {
    TXiEnteteCP_Base::SauverEtat(ADestination);
    static_cast<TEtatEntetes&>(ADestination).NumeroEntetePrincipale = FNumeroEntetePrincipale;
}

void TXiEnteteCP::CopierEtat(const TEtatXi& ASource) {
    TXiEnteteCP_Base::CopierEtat(ASource);
    // Written directly, not through the setter, which would announce a new change in the middle of
    // a restoration.
    FNumeroEntetePrincipale = static_cast<const TEtatEntetes&>(ASource).NumeroEntetePrincipale;
}

// --- print formats ---

TXiFormatImpression_Base::TXiFormatImpression_Base(TXiFichierExterne* AFichiersExternes)
    : FFichiersExternes(AFichiersExternes) {
    FCleGenreNom = CreerIndex<TCleGenreNom>(true);
    // Being unique adds no constraint: this key contains both kind and name, which FCleGenreNom
    // already keeps unique together.
    FCleGenreDate = CreerIndex<TCleGenreDate>(true);
    FCleFichierExterne = CreerIndex<TCleFichierExterne>(false);
}

uint32_t TXiFormatImpression_Base::ChercherFormat(TypeGenreFormatImpression AGenre, const QString& ANom) {
    TypeFormatImpression cle;
    // Both key fields are needed, since a model and a user's own format may bear the same name.
    cle.GenreFormat = AGenre;
    cle.NomDuFormat = ANom;
    return FCleGenreNom->ChercherPremier(cle);
}

std::vector<uint32_t> TXiFormatImpression_Base::FormatsDuGenreParDate(TypeGenreFormatImpression AGenre) {
    TypeFormatImpression cle;
    cle.GenreFormat = AGenre;
    // The 1 limits the comparison to the first key field, the kind, so the blank date and name do
    // not matter. The rest of the key gives the order: dates 10, 30 and 20 come out as 30, 20, 10,
    // and equal dates go by name.
    return FCleGenreDate->ListeNumerosCle(cle, 1);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiEntete::~TXiEntete() = default;
TXiFormatImpression::~TXiFormatImpression() = default;
TXiGenreEtablissement::~TXiGenreEtablissement() = default;

}  // namespace orv
