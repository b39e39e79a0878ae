/*
 * Moves the planning's import and export options between their fields and the entries of a saved
 * settings group. LireOptions and EcrireOptions start with the part both directions share,
 * LireCommun or EcrireCommun, then handle their own entries. Each entry name is written out on
 * both sides, so a name changed on one side must change on the other, or the saved value is lost
 * to its default. Enumerations are stored as integers and bounded when read back. The export's
 * period and domain have no entry here.
 */
#include "exchange/planning/OptionsFormatOV.h"

namespace orv {

namespace {

// The stored integer when it lies in 0..AMax, else 0.
int32_t EntierBorne(const TProprietes& P, QStringView ANom, int32_t AMax) {
    // A missing entry reads as 0 too. The test comes before the callers cast to an enumeration, so
    // no number past the last value gets through: with AMax at 2, a stored 3 or -1 gives 0, a
    // stored 2 stays 2.
    const int32_t v = P.Get(ANom, int32_t(0));
    return v >= 0 && v <= AMax ? v : 0;
}

// The entries shared by both directions, in the order they are written.
void LireCommun(TOptionsFormatImportExport& O, const TProprietes& P) {
    O.FTypeFormat = TypeFormatImportExport(EntierBorne(P, u"FORMATCIBLE", ieFormatXML));
    O.FDureeEnDecimal = P.Get(u"DUREEENDECIMAL", false);
    O.FOptionListe = TypeFormatExportListe(EntierBorne(P, u"MODEDEPLOIEMENTLISTE", tfelEnListe));
    // The separator is stored as the number of its UTF-16 unit, 44 for a comma. The mask keeps the
    // low 16 bits: a stored 65580, which is 0x1002C, gives 0x2C and reads as a comma.
    O.FSeparateurListe = QChar(char16_t(uint32_t(P.Get(u"SEPARATEURLISTE", int32_t(u','))) & 0xFFFF));
}

void EcrireCommun(const TOptionsFormatImportExport& O, TProprietes& P) {
    P.Affecter(u"FORMATCIBLE", int32_t(O.FTypeFormat));
    P.Affecter(u"DUREEENDECIMAL", O.FDureeEnDecimal);
    P.Affecter(u"MODEDEPLOIEMENTLISTE", int32_t(O.FOptionListe));
    P.Affecter(u"SEPARATEURLISTE", int32_t(O.FSeparateurListe.unicode()));
}

}  // namespace

TOptionsFormatExportOV::TOptionsFormatExportOV() {
    // A new export lays lists out as lists; a saved group without the entry reads single values.
    FOptionListe = tfelEnListe;
    FSeparateurListe = u',';
}

// The three teacher entries keep the spelling "ACEV" of the files already saved.
void TOptionsFormatExportOV::LireOptions(TProprietes& AProps) {
    LireCommun(*this, AProps);
    FDeployerLesRessources = AProps.Get(u"DEPLOYERRESSOURCES", false);
    FNomCompletTDOptions = AProps.Get(u"NOMCOMPLETTDOPTIONS", false);
    FAvecNomGroupeSalle = AProps.Get(u"AVECNOMGROUPESALLE", false);
    // The defaults of these entries repeat the initial values the class declares; change both
    // together, or these fields would differ between a new object and one read from an empty
    // group.
    FUniquementPromotion = AProps.Get(u"UNIQUEMENTPROMO", true);
    FDetailParSeance = AProps.Get(u"DETAILPARSEANCE", false);
    FExportExportTiers = AProps.Get(u"EXPORTEXPORTTIERS", false);
    FProfPersoAvecCivilite = AProps.Get(u"PROFPERSOACEVCIVILITE", false);
    FProfPersoAvecNom = AProps.Get(u"PROFPERSOACEVNOM", true);
    FProfPersoAvecPrenom = AProps.Get(u"PROFPERSOACEVPRENOM", false);
    FFermerApresAction = AProps.Get(u"FERMERAPRESACTION", false);
    FConserverDuree = AProps.Get(u"CONSERVERDUREE", true);
    FDureeSequenceEnMn = AProps.Get(u"DUREESEQUENCEENMN", int32_t(60));
    FAvecCumul = AProps.Get(u"EXPORTERLESCUMULS", true);
    FAvecDetail = AProps.Get(u"EXPORTERLESDETAILS", true);
}

void TOptionsFormatExportOV::EcrireOptions(TProprietes& AProps) {
    EcrireCommun(*this, AProps);
    AProps.Affecter(u"DEPLOYERRESSOURCES", FDeployerLesRessources);
    AProps.Affecter(u"NOMCOMPLETTDOPTIONS", FNomCompletTDOptions);
    AProps.Affecter(u"AVECNOMGROUPESALLE", FAvecNomGroupeSalle);
    AProps.Affecter(u"UNIQUEMENTPROMO", FUniquementPromotion);
    AProps.Affecter(u"DETAILPARSEANCE", FDetailParSeance);
    AProps.Affecter(u"EXPORTEXPORTTIERS", FExportExportTiers);
    AProps.Affecter(u"PROFPERSOACEVCIVILITE", FProfPersoAvecCivilite);
    AProps.Affecter(u"PROFPERSOACEVNOM", FProfPersoAvecNom);
    AProps.Affecter(u"PROFPERSOACEVPRENOM", FProfPersoAvecPrenom);
    AProps.Affecter(u"FERMERAPRESACTION", FFermerApresAction);
    AProps.Affecter(u"CONSERVERDUREE", FConserverDuree);
    AProps.Affecter(u"DUREESEQUENCEENMN", FDureeSequenceEnMn);
    AProps.Affecter(u"EXPORTERLESCUMULS", FAvecCumul);
    AProps.Affecter(u"EXPORTERLESDETAILS", FAvecDetail);
}

TOptionsFormatImportOV::TOptionsFormatImportOV() {
    FSeparateurListe = u',';
}

void TOptionsFormatImportOV::LireOptions(TProprietes& AProps) {
    LireCommun(*this, AProps);
    // A number out of range becomes mciAjout, whose value is 0: a stored 3 makes the import add
    // links rather than replace them.
    FModeCreationImport =
        TypeModeCreationImport(EntierBorne(AProps, u"MODECREATIONIMPORT", mciRemplacementTotal));
    FFermerApresAction = AProps.Get(u"FERMERAPRESACTION", false);
    FDetruireAffectationEtudiant = AProps.Get(u"DETRUIREAFFECTATIONETUDIANT", false);
}

void TOptionsFormatImportOV::EcrireOptions(TProprietes& AProps) {
    EcrireCommun(*this, AProps);
    AProps.Affecter(u"MODECREATIONIMPORT", int32_t(FModeCreationImport));
    AProps.Affecter(u"FERMERAPRESACTION", FFermerApresAction);
    AProps.Affecter(u"DETRUIREAFFECTATIONETUDIANT", FDetruireAffectationEtudiant);
}

}  // namespace orv
