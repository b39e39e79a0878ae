/*
 * Builds the search indexes over the history of sent letters and SMS, and answers questions by
 * model, recipient, target or gateway id. Each search fills the key fields of a blank record and
 * hands it to the index whose key has those fields, so the index pointers set in the constructors
 * must exist before any search. The derived classes take the kind of person as an enumeration
 * value, convert it to the stored ordinal and pass it to the base searches. Reading a kind back
 * from a record goes the other way, without a range check.
 */
#include "model/planning/MessagesEnvoyes.h"

#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"

namespace orv {

namespace {

// Unique among the SMS that have an id; those without one stay out of the key.
int32_t DeclSMSMID(const void*, const void* ARecord) {
    // Decided for each record from its own id, so ChercherParSMSMID must treat an empty id the
    // same way.
    return static_cast<const TypeSMSEnvoyeCP*>(ARecord)->SMSMID.isEmpty() ? cDeclHorsIndex : cDeclCleUnique;
}

// A stored ordinal as a kind of person; one outside the type comes back as it is.
TypeGenreIndividuMessage GenreDeEntier(int32_t AGenre) {
    // No range check here: a stored 9 gives a value no enumerator names, so a switch on the result
    // has to cope with it.
    return TypeGenreIndividuMessage(uint8_t(AGenre));
}

}  // namespace

// Each flag masks its medium. With both media in the set and both flags true the result is
// "Courrier et e-mail"; with ACourriel false it is "Courrier" alone, since join puts the separator
// only between two texts.
QString MediaEnString(const TypeMediaLettreEnvoyee& AMedia, bool ALettre, bool ACourriel) {
    QStringList textes;
    if (ALettre && AMedia.Contient(TypeMediaMessage::MLE_Lettre))
        textes << LoadResString(MessagesEnvoyes_RS_Courrier);
    if (ACourriel && AMedia.Contient(TypeMediaMessage::MLE_Courriel))
        textes << LoadResString(MessagesEnvoyes_RS_Email);
    return textes.join(u' ' + LoadResString(MessagesEnvoyes_RS_Et) + u' ');
}

QString NomFichierLettreEnvoyee(const QString& ANom) {
    return ANom;
}

// --- sent letters ---

TXiLettreEnvoyeeCP_Base::TXiLettreEnvoyeeCP_Base(TXiEntete* AEntetes, TXiFichierExterne* AFichiersExternes,
                                                 TXiLettreType* ALettresTypes)
    : FEntetes(AEntetes), FFichiersExternes(AFichiersExternes), FLettresTypes(ALettresTypes) {
    FCleLettreType = CreerIndex<TCleLettreType>(false);
    FCleDestinataireDate = CreerIndex<TCleDestinataireDate>(false);
    FCleGenreNumeroDestinataire = CreerIndex<TCleGenreNumeroDestinataire>(false);
    FCleProduitDate = CreerIndex<TCleProduitDate>(false);
    // Same two fields as FCleGenreNumeroDestinataire in the opposite order: this one groups by
    // number first, that one by kind first.
    FCleNumeroGenreDestinataire = CreerIndex<TCleNumeroGenreDestinataire>(false);
    FCleCible = CreerIndex<TCleCible>(false);
    FCleEntete = CreerIndex<TCleEntete>(false);
    FCleFichierExterne = CreerIndex<TCleFichierExterne>(false);
}

std::vector<uint32_t> TXiLettreEnvoyeeCP_Base::LettresEnvoyeesDuModele(uint32_t ANumeroLettreType) {
    TypeLettreEnvoyeeCP cle;
    cle.NumeroLettreType = ANumeroLettreType;
    return FCleLettreType->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiLettreEnvoyeeCP_Base::LettresEnvoyeesDuDestinataire(uint32_t ANumero,
                                                                             int32_t AGenre) {
    // Both key fields must be set, because person numbers belong to a table per kind: student 12
    // and teacher 12 are different people. A kind left at its default 0 would mean GIM_Enseignant.
    TypeLettreEnvoyeeCP cle;
    cle.NumeroDestinataire = ANumero;
    cle._GenreDestinataire = AGenre;
    return FCleNumeroGenreDestinataire->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiLettreEnvoyeeCP_Base::LettresEnvoyeesDeLaCible(uint32_t ANumero, int32_t AGenre) {
    TypeLettreEnvoyeeCP cle;
    cle.NumeroCible = ANumero;
    cle._GenreCible = AGenre;
    return FCleCible->ListeNumerosCle(cle);
}

void TXiLettreEnvoyee::DeclarerReferences() {
    TXiLettreEnvoyeeCP::DeclarerReferences();
    // The table a number points to depends on the kind stored beside it, so ORV_REFERENCES, which
    // names one table per field, can't express it. The fields are given as text: the compiler
    // won't notice if one is renamed in the record.
    DeclarerReferencesParGenre<TypeGenreIndividuMessage>(false, true, u"_GenreDestinataire",
                                                         u"NumeroDestinataire");
    DeclarerReferencesParGenre<TypeGenreIndividuMessage>(false, true, u"_GenreCible", u"NumeroCible");
}

std::vector<uint32_t> TXiLettreEnvoyee::LettresEnvoyeesDuDestinataire(uint32_t ANumero,
                                                                      TypeGenreIndividuMessage AGenre) {
    // The converted int32_t selects the base overload, so this doesn't call itself. That overload
    // is visible only through the using declaration in the class.
    return LettresEnvoyeesDuDestinataire(ANumero, GenreIndividuMessageEnEntier(AGenre));
}

std::vector<uint32_t> TXiLettreEnvoyee::LettresEnvoyeesDeLaCible(uint32_t ANumero,
                                                                 TypeGenreIndividuMessage AGenre) {
    return LettresEnvoyeesDeLaCible(ANumero, GenreIndividuMessageEnEntier(AGenre));
}

TypeGenreIndividuMessage TXiLettreEnvoyee::GenreDestinataireLettre(const TypeLettreEnvoyeeCP& ALettre) {
    return GenreDeEntier(ALettre._GenreDestinataire);
}

TypeGenreIndividuMessage TXiLettreEnvoyee::GenreCibleLettre(const TypeLettreEnvoyeeCP& ALettre) {
    return GenreDeEntier(ALettre._GenreCible);
}

// --- sent SMS ---

TXiSMSEnvoyeCP_Base::TXiSMSEnvoyeCP_Base(TXiSMSType* ASMSTypes) : FSMSTypes(ASMSTypes) {
    FCleSMSMID = CreerIndex<TCleSMSMID>(TypeDeclaration{&DeclSMSMID, nullptr});
    FCleDate = CreerIndex<TCleDate>(false);
    // Groups the SMS by status code, then by error text within a code.
    FCleStatut = CreerIndex<TCleStatut>(false);
    FCleDestinataireDate = CreerIndex<TCleDestinataireDate>(false);
    FCleGenreNumeroDestinataire = CreerIndex<TCleGenreNumeroDestinataire>(false);
    FCleProduitDate = CreerIndex<TCleProduitDate>(false);
    FCleNumeroGenreDestinataire = CreerIndex<TCleNumeroGenreDestinataire>(false);
    FCleCible = CreerIndex<TCleCible>(false);
    FCleSMSType = CreerIndex<TCleSMSType>(false);
}

std::vector<uint32_t> TXiSMSEnvoyeCP_Base::SMSEnvoyesDuModele(uint32_t ANumeroSMSType) {
    TypeSMSEnvoyeCP cle;
    cle.NumeroSMSType = ANumeroSMSType;
    return FCleSMSType->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiSMSEnvoyeCP_Base::SMSEnvoyesDuDestinataire(uint32_t ANumero, int32_t AGenre) {
    TypeSMSEnvoyeCP cle;
    cle.NumeroDestinataire = ANumero;
    cle._GenreDestinataire = AGenre;
    return FCleNumeroGenreDestinataire->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiSMSEnvoyeCP_Base::SMSEnvoyesDeLaCible(uint32_t ANumero, int32_t AGenre) {
    // The target is the person the SMS is about: one sent to parent 40 about student 12 is found
    // here with (12, 1), and by SMSEnvoyesDuDestinataire with (40, 2).
    TypeSMSEnvoyeCP cle;
    cle.NumeroCible = ANumero;
    cle._GenreCible = AGenre;
    return FCleCible->ListeNumerosCle(cle);
}

uint32_t TXiSMSEnvoyeCP_Base::ChercherParSMSMID(const QString& ASMSMID) {
    // SMS without an id are kept out of this index by DeclSMSMID, so there is nothing to look for.
    if (ASMSMID.isEmpty()) return 0;
    TypeSMSEnvoyeCP cle;
    cle.SMSMID = ASMSMID;
    // Ids in the index are unique, so the first match is the only one.
    return FCleSMSMID->ChercherPremier(cle);
}

std::vector<uint32_t> TXiSMSEnvoye::SMSEnvoyesDuDestinataire(uint32_t ANumero,
                                                             TypeGenreIndividuMessage AGenre) {
    return SMSEnvoyesDuDestinataire(ANumero, GenreIndividuMessageEnEntier(AGenre));
}

std::vector<uint32_t> TXiSMSEnvoye::SMSEnvoyesDeLaCible(uint32_t ANumero, TypeGenreIndividuMessage AGenre) {
    return SMSEnvoyesDeLaCible(ANumero, GenreIndividuMessageEnEntier(AGenre));
}

TypeGenreIndividuMessage TXiSMSEnvoye::GenreDestinataireSMS(const TypeSMSEnvoyeCP& ASMS) {
    return GenreDeEntier(ASMS._GenreDestinataire);
}

TypeGenreIndividuMessage TXiSMSEnvoye::GenreCibleSMS(const TypeSMSEnvoyeCP& ASMS) {
    return GenreDeEntier(ASMS._GenreCible);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiSMSEnvoye::~TXiSMSEnvoye() = default;

}  // namespace orv
