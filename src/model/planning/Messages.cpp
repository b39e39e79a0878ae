/*
 * Converts the message enumerations to integers, display texts and a one-byte set, and indexes the
 * tables of letter, SMS and e-mail models. The model records hold category and recipient genre as
 * integers, so a search first converts its enumerated argument and then fills the key with it.
 * Letter models can also point to a following model in their own table. The letter and SMS tables
 * keep a set of protected numbers beside their rows, filled one number at a time and emptied
 * together with the table.
 */
#include "model/planning/Messages.h"

#include "foundation/runtime/ContexteProcessus.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"

namespace orv {

// The pointer parameter carries no data and only selects the overload for this type. The
// description is built on the first call and shared afterwards, so the returned reference stays
// valid. Values run from 1 to 4, so the first of the four names belongs to 1, not 0; a new value
// needs both a name and a higher upper bound.
const TypeDesc& orvTypeDesc(TypeProduitMessage*) {
    static const TypeDesc d = [] {
        TypeDesc r = DecrireOrdinal<TypeProduitMessage>(TTypeKind::tkEnumeration, "TypeProduitMessage", 1, 4);
        r.OrdType = TOrdType::otUByte;
        r.NomsEnum = {QStringLiteral("PKX_PENDRIX"), QStringLiteral("PKX_TARQUO"),
                      QStringLiteral("PKX_SEMRAVEL"), QStringLiteral("PKX_OV")};
        return r;
    }();
    return d;
}

int32_t CategorieMessageEnEntier(TypeCategorieMessage AValeur) {
    return ValeurEnumereeEnEntier(AValeur);
}

int32_t GenreIndividuMessageEnEntier(TypeGenreIndividuMessage AValeur) {
    return ValeurEnumereeEnEntier(AValeur);
}

int32_t CategorieModeleMailEnEntier(TypeCategorieModeleMail AValeur) {
    return ValeurEnumereeEnEntier(AValeur);
}

// The switch has no default: an integer cast to this type that matches no case reaches the end and
// gives a null string. The other text functions for enumerations below follow the same rule.
QString CategorieMessageEnString(TypeCategorieMessage AValeur) {
    switch (AValeur) {
        case TypeCategorieMessage::CM_MotDePasse:
            return LoadResString(Messages_RS_CM_MotDePasse);
        case TypeCategorieMessage::CM_Divers:
            return LoadResString(Messages_RS_CM_Divers);
        case TypeCategorieMessage::CM_Absence:
            return LoadResString(Messages_RS_CM_Absence);
        case TypeCategorieMessage::CM_Stage:
            return LoadResString(Messages_RS_CM_Stage);
        case TypeCategorieMessage::CM_Absenteisme:
            return LoadResString(Messages_RS_CM_Absenteisme);
    }
    return {};
}

QString GenreIndividuMessageEnString(TypeGenreIndividuMessage AValeur) {
    switch (AValeur) {
        case TypeGenreIndividuMessage::GIM_Enseignant:
            return LoadResString(Messages_RS_GIM_Enseignant);
        case TypeGenreIndividuMessage::GIM_Etudiant:
            return LoadResString(Messages_RS_GIM_Etudiant);
        case TypeGenreIndividuMessage::GIM_Parent:
            return LoadResString(Messages_RS_GIM_Parent);
        case TypeGenreIndividuMessage::GIM_Personnel:
            return LoadResString(Messages_RS_GIM_Personnel);
        case TypeGenreIndividuMessage::GIM_ResponsableEntreprise:
            return LoadResString(Messages_RS_GIM_ResponsableEntreprise);
        case TypeGenreIndividuMessage::GIM_MaitreDeStage:
            return LoadResString(Messages_RS_GIM_MaitreDeStage);
    }
    return {};
}

QString CategorieModeleMailEnString(TypeCategorieModeleMail AValeur) {
    switch (AValeur) {
        case TypeCategorieModeleMail::CMM_FicheCours:
            return LoadResString(Messages_RS_CMM_FicheCours);
        case TypeCategorieModeleMail::CMM_DemandeResa:
            return LoadResString(Messages_RS_CMM_DemandeResa);
        case TypeCategorieModeleMail::CMM_Divers:
            return LoadResString(Messages_RS_CMM_Divers);
        case TypeCategorieModeleMail::CMM_Annulation:
            return LoadResString(Messages_RS_CMM_Annulation);
    }
    return {};
}

QString OptionVisibiliteMessageEnString(TypeOptionVisibiliteMessage AValeur) {
    switch (AValeur) {
        case TypeOptionVisibiliteMessage::OVM_Etudiants:
            return LoadResString(Messages_RS_OVM_Etudiants);
    }
    return {};
}

QString OptionsVisibiliteMessageEnString(const TypeOptionsVisibiliteMessage& AOptions) {
    QStringList textes;
    // Goes through the ordinals from 0, so the texts come out in the order of the enumeration,
    // whatever order the options were added in. An empty set gives an empty text.
    for (int64_t i = 0; i < InfoEnumeration<TypeOptionVisibiliteMessage>.Nombre; ++i) {
        const auto option = TypeOptionVisibiliteMessage(i);
        // An option that has no case in OptionVisibiliteMessageEnString would add an empty item
        // and leave a bare separator in the result, so a new option needs its text there as well.
        if (AOptions.Contient(option)) textes << OptionVisibiliteMessageEnString(option);
    }
    return textes.join(QStringLiteral(", "));
}

// The first byte of the set is the whole number, which leaves room for eight options.
// CardinalEnEnsemble is the inverse and has the same limit.
uint32_t TMethodesEnsembleOptionVisibiliteMessage::EnsembleEnCardinal(
    const TypeOptionsVisibiliteMessage& AEnsemble) {
    return AEnsemble.Octets()[0];
}

TypeOptionsVisibiliteMessage TMethodesEnsembleOptionVisibiliteMessage::CardinalEnEnsemble(uint32_t AValeur) {
    TypeOptionsVisibiliteMessage r;
    // Bits above the first byte are dropped: 0x103 gives the byte 0x03. The lower bits are taken
    // as they are, without checking that an option exists for each.
    r.Octets()[0] = uint8_t(AValeur & 0xFF);
    return r;
}

// The file name is the model's name as it stands; no folder or extension is added and no character
// is replaced.
QString NomFichierLettreType(const QString& ANom) {
    return ANom;
}

// --- letter models ---

TXiLettreTypeCP_Base::TXiLettreTypeCP_Base(TXiEntete* AEntetes, TXiFichierExterne* AFichiersExternes)
    : FEntetes(AEntetes), FFichiersExternes(AFichiersExternes) {
    FCleLibelle = CreerIndex<TCleLibelle>(false);
    // A label may serve again for another kind of recipient, but not twice for the same kind.
    // ChercherParLibelle relies on this to find a single model.
    FCleLibelleDestinataire = CreerIndex<TCleLibelleDestinataire>(true);
    FCleCategorieLibelle = CreerIndex<TCleCategorieLibelle>(false);
    FCleDestinataireCategorieLibelle = CreerIndex<TCleDestinataireCategorieLibelle>(false);
    FCleDestinataireOrigine = CreerIndex<TCleDestinataireOrigine>(false);
    FCleEntete = CreerIndex<TCleEntete>(false);
    FCleFichierExterne = CreerIndex<TCleFichierExterne>(false);
    FCleSuivante = CreerIndex<TCleSuivante>(false);
}

void TXiLettreTypeCP_Base::DeclarerReferences() {
    TXiClientServeur<TypeLettreTypeCP>::DeclarerReferences();
    // The target is this same table, since a letter model names its successor among the letter
    // models.
    DeclarerReferencesParIdentParChamp(u"IdentLettreTypeSuivante", this, true);
}

// Follows the link backwards: if model 7 names 9 as its successor, asking for 9 returns 7. Several
// models may share one successor, hence a list.
std::vector<uint32_t> TXiLettreTypeCP_Base::LettresTypesPrecedentes(uint32_t AIdent) {
    TypeLettreTypeCP cle;
    cle.IdentLettreTypeSuivante = AIdent;
    return FCleSuivante->ListeNumerosCle(cle);
}

uint32_t TXiLettreTypeCP_Base::ChercherParLibelle(const QString& ALibelle,
                                                  TypeGenreIndividuMessage AGenreDestinataire) {
    TypeLettreTypeCP cle;
    cle.Libelle = ALibelle;
    // The key must hold the same integer as the stored rows, so the genre goes through the shared
    // conversion.
    cle._GenreDestinataire = GenreIndividuMessageEnEntier(AGenreDestinataire);
    return FCleLibelleDestinataire->ChercherPremier(cle);
}

std::vector<uint32_t> TXiLettreTypeCP_Base::LettresTypesDOrigine(TypeGenreIndividuMessage AGenreDestinataire,
                                                                 TypeOrigineCreationLettreType AOrigine) {
    TypeLettreTypeCP cle;
    cle._GenreDestinataire = GenreIndividuMessageEnEntier(AGenreDestinataire);
    cle._OrigineCreation = ValeurEnumereeEnEntier(AOrigine);
    return FCleDestinataireOrigine->ListeNumerosCle(cle);
}

// The mark is kept in the table object and not in the record, so after Vider a model has to be
// marked again.
void TXiLettreTypeCP::ProtegerLettreType(uint32_t n) {
    FProtegees.Add(n);
}

void TXiLettreTypeCP::Vider() {
    TXiLettreTypeCP_Base::Vider();
    // Marks are bare record numbers. If they outlived the rows, a later model given one of those
    // numbers would be taken as protected.
    FProtegees.Clear();
}

QString TXiLettreType::RepertoireCourriers() {
    IContexteProcessus* contexte = ContexteProcessus();
    if (!contexte) return {};
    // The folder name is appended without a separator, so the data directory must end with one:
    // "/data/" gives "/data/Courrier". Without a process context the result is a null string,
    // which callers must expect.
    return contexte->RepertoireDonnees() + QStringLiteral("Courrier");
}

// --- SMS models ---

TXiSMSTypeCP_Base::TXiSMSTypeCP_Base() {
    // Both this index and the next are unique, so a label can occur once per recipient and once
    // per category. A model for recipient 1 in category 2 blocks its label for the rest of both.
    FCleDestinataireLibelle = CreerIndex<TCleDestinataireLibelle>(true);
    FCleCategorieLibelle = CreerIndex<TCleCategorieLibelle>(true);
    FCleDestinataireCategorieLibelle = CreerIndex<TCleDestinataireCategorieLibelle>(false);
}

uint32_t TXiSMSTypeCP_Base::ChercherParCategorieEtLibelle(TypeCategorieMessage ACategorie,
                                                          const QString& ALibelle) {
    TypeSMSTypeCP cle;
    cle._Categorie = CategorieMessageEnEntier(ACategorie);
    cle.Libelle = ALibelle;
    return FCleCategorieLibelle->ChercherPremier(cle);
}

void TXiSMSTypeCP::ProtegerSMSType(uint32_t n) {
    FProteges.Add(n);
}

void TXiSMSTypeCP::Vider() {
    TXiSMSTypeCP_Base::Vider();
    // The marks go with the rows, for the same reason as in the letter table.
    FProteges.Clear();
}

// --- e-mail models ---

TXiMailTypeCP_Base::TXiMailTypeCP_Base() {
    // The same label may appear in two categories, so a label alone does not identify an e-mail
    // model.
    FCleCategorieLibelle = CreerIndex<TCleCategorieLibelle>(true);
}

uint32_t TXiMailTypeCP_Base::ChercherParCategorieEtLibelle(TypeCategorieModeleMail ACategorie,
                                                           const QString& ALibelle) {
    TypeMailTypeCP cle;
    // E-mail models have their own category enumeration, separate from that of letters and SMS, so
    // the integers of the two must not be mixed.
    cle._Categorie = CategorieModeleMailEnEntier(ACategorie);
    cle.Libelle = ALibelle;
    return FCleCategorieLibelle->ChercherPremier(cle);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiLettreType::~TXiLettreType() = default;
TXiMailType::~TXiMailType() = default;
TXiSMSType::~TXiSMSType() = default;

}  // namespace orv
