/*
 * Builds the indexes of the student table, fills the defaults of a new student and answers lookups
 * by field. Each list or name lookup sets only the key fields of a blank TypeEleve and hands it to
 * the matching index, which gives back row numbers. The base constructor creates the indexes, so
 * the lookups of the derived class rely on it. The login index also calls back into the table to
 * decide which rows it holds.
 */
#include "model/planning/Eleve.h"

#include "model/values/RechercheTexte.h"

namespace orv {

namespace {

// ATable must be the TXiEleve_Base pointer registered with the index, since the cast from void is
// unchecked. A student with an empty login stays out of the index, so many can lack one while two
// filled logins cannot be equal.
int32_t DeclCleIdentifiantConnexion(const void* ATable, const void* ARecord) {
    const auto* table = static_cast<const TXiEleve_Base*>(ATable);
    return table->AvecIdentifiantConnexion(*static_cast<const TypeEleve*>(ARecord)) ? cDeclCleUnique
                                                                                    : cDeclHorsIndex;
}

}  // namespace

TXiEleve_Base::TXiEleve_Base(TParametresConfiguration* AParametresConfiguration, TXiCivilite* ACivilites,
                             TXiCopieUtilisateur* ACopiesUtilisateur, TXiLieu* ALieux,
                             TXiModaliteAdmission* AModalitesAdmission, TXiPays* APays,
                             TXiProvince* AProvinces)
    : FParametresConfiguration(AParametresConfiguration),
      FCivilites(ACivilites),
      FCopiesUtilisateur(ACopiesUtilisateur),
      FLieux(ALieux),
      FModalitesAdmission(AModalitesAdmission),
      FPays(APays),
      FProvinces(AProvinces) {
    // Two students may share both names if their birth dates differ. Fields given as text are not
    // checked by the compiler, so renaming one in the record means changing it here too.
    FCleNomPrenomDate = CreerIndex(true, {"Nom", "Prenom", "InfoNaissance.Date"});
    FCleNumeroNational = CreerIndex<TCleNumeroNational>(false);
    FCleIdentifiant = CreerIndex<TCleIdentifiant>(false);
    FCleIdentifiantCAS = CreerIndex<TCleIdentifiantCAS>(false);
    FCleNomDate = CreerIndex(false, {"Nom", "InfoNaissance.Date"});
    FCleNomPrenom = CreerIndex<TCleNomPrenom>(false);
    // Birth place comes first so that ElevesNesALieu can search on it alone; nationality alone
    // needs its own index, FCleNationalite.
    FCleLieuNationalite = CreerIndex(false, {"InfoNaissance.NumeroLieu", "InfoNaissance.Nationalite"});
    FCleVille = CreerIndex(false, {"Adresse.Ville"});
    FClePays = CreerIndex(false, {"Adresse.NumeroPays"});
    FCleModaliteAdmission = CreerIndex(false, {"InfoAnnee.NumeroModaliteAdmission"});
    FCleProprietaire = CreerIndex<TCleProprietaire>(false);
    // The routine asks the final class, which exists by the time the first row arrives.
    FCleIdentifiantConnexion =
        CreerIndex<TCleIdentifiantConnexion>(TypeDeclaration{&DeclCleIdentifiantConnexion, this});
    FCleIndicatifPortable = CreerIndex(false, {"Telephone.Portable.Indicatif"});
    FCleNumeroCivilite = CreerIndex<TCleNumeroCivilite>(false);
    FCleNationalite = CreerIndex(false, {"InfoNaissance.Nationalite"});
    FCleProvince = CreerIndex(false, {"Adresse.NumeroProvince"});
}

void TXiEleve::RemplirValeursParDefaut(TypeEleve& AEleve) {
    // The base runs first so that the values set below win.
    TXiEleve_Base::RemplirValeursParDefaut(AEleve);
    AEleve.NumeroCivilite = 0;
    AEleve.EstPublie = true;
    // Without a user-copy table the student has no owner, stored as 0.
    AEleve.Proprietaire = FCopiesUtilisateur ? FCopiesUtilisateur->NumeroCopieUtilisateurConnecte() : 0;
    AEleve.InfoNaissance.NumeroLieu = 0;
    AEleve.InfoNaissance.Nationalite = 0;
    if (FParametresConfiguration)
        AEleve.Telephone.Portable.Indicatif = FParametresConfiguration->IndicatifSMSDefaut();
    AEleve.AvecReceptionSMS = false;
    AEleve.DestinataireEnvoiInfo = true;
}

uint32_t TXiEleve::ChercherParNomPrenomDate(const QString& ANom, const QString& APrenom,
                                            TDateTime ADateNaissance) {
    TypeEleve cle;
    cle.Nom = ANom;
    cle.Prenom = APrenom;
    cle.InfoNaissance.Date = ADateNaissance;
    return FCleNomPrenomDate->ChercherPremier(cle);
}

std::vector<uint32_t> TXiEleve::ElevesDeCivilite(uint32_t ACivilite) {
    TypeEleve cle;
    cle.NumeroCivilite = ACivilite;
    return FCleNumeroCivilite->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiEleve::ElevesDuProprietaire(uint32_t ACopieUtilisateur) {
    TypeEleve cle;
    cle.Proprietaire = ACopieUtilisateur;
    return FCleProprietaire->ListeNumerosCle(cle);
}

// Matches the address only. A place can also be a birth place, so a check that it is unused needs
// ElevesNesALieu as well.
std::vector<uint32_t> TXiEleve::ElevesDeVille(uint32_t ALieu) {
    TypeEleve cle;
    cle.Adresse.Ville = ALieu;
    return FCleVille->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiEleve::ElevesNesALieu(uint32_t ALieu) {
    TypeEleve cle;
    cle.InfoNaissance.NumeroLieu = ALieu;
    // The 1 compares only the first key field. Without it the nationality left at 0 would count
    // too, and a student born in place 12 with nationality 3 would be missed.
    return FCleLieuNationalite->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiEleve::ElevesDeModaliteAdmission(uint32_t AModalite) {
    TypeEleve cle;
    cle.InfoAnnee.NumeroModaliteAdmission = AModalite;
    return FCleModaliteAdmission->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiEleve::ElevesDuPaysAdresse(uint32_t APays) {
    TypeEleve cle;
    cle.Adresse.NumeroPays = APays;
    return FClePays->ListeNumerosCle(cle);
}

// Independent of the address country, which ElevesDuPaysAdresse searches.
std::vector<uint32_t> TXiEleve::ElevesDeNationalite(uint32_t APays) {
    TypeEleve cle;
    cle.InfoNaissance.Nationalite = APays;
    return FCleNationalite->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiEleve::ElevesDeProvince(uint32_t AProvince) {
    TypeEleve cle;
    cle.Adresse.NumeroProvince = AProvince;
    return FCleProvince->ListeNumerosCle(cle);
}

// Nothing is reserved: until a student is stored with the result, the same proposal can give the
// same login again.
QString TXiEleve::IdentifiantConnexionLibre(const QString& AProposition) {
    return TexteLibreSurCle<&TypeEleve::IdentifiantConnexion>(FCleIdentifiantConnexion, AProposition);
}

}  // namespace orv
