// The standard field kinds of imports and exports: how a text read from a source becomes
// a typed value (with its checks, automatic corrections and French messages), and how a
// value becomes the text written to a target. Every per-table import and export is built
// from these kinds. A problem with a value is a status exception that says, beside its
// message, what the import will do about it.
#pragma once

#include <QString>
#include <QStringList>

#include "exchange/engine/ImportExport.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/types/Association.h"
#include "foundation/types/Duree.h"

namespace orv {

// --- Status exceptions ---

// What the import will do with a problem.
enum TypeSolutionErreurImportation : uint8_t {
    SEI_OK,
    SEI_Modification,  // the value will be trimmed, cut, cleaned or corrected
    SEI_AIgnorer,
    SEI_ValeurDefaut,
    SEI_PasDeSolution,    // the line cannot be imported as it stands
    SEI_ImportImpossible  // the import cannot take place
};

ORV_RESOURCESTRING(ChampsIE_RS_Trim,
                   u"Les espaces présents au début ou à la fin de la valeur seront supprimés.");
ORV_RESOURCESTRING(ChampsIE_RS_ChaineObligatoireVide, u"Le champ obligatoire \"%s\" est vide");
ORV_RESOURCESTRING(ChampsIE_RS_ChaineVide, u"Le champ %s est vide et sera remplacé par la valeur par défaut");
ORV_RESOURCESTRING(ChampsIE_RS_ChaineTropLongue, u"La valeur \"%s\" est trop longue (%d caractères maximum)");
ORV_RESOURCESTRING(ChampsIE_RS_ChaineTropCourte,
                   u"La valeur \"%s\" n'est pas assez longue (%d caractères minimum)");
ORV_RESOURCESTRING(ChampsIE_RS_CaractereIncorrect,
                   u"Les caractères non numériques de la valeur \"%s\" seront supprimés.");
ORV_RESOURCESTRING(ChampsIE_RS_Enumere, u"La valeur doit appartenir à la liste de valeurs suivantes : %s %s");
ORV_RESOURCESTRING(ChampsIE_RS_DureeIncorrecte,
                   u"La valeur %s ne peut être convertie en durée.%sExemples corrects : 1%s15 pour 75 "
                   u"minutes ou 1%s25 pour 75 "
                   u"minutes.");
ORV_RESOURCESTRING(ChampsIE_RS_HorsBornes, u"La valeur est hors bornes.");
ORV_RESOURCESTRING(ChampsIE_RS_BornesMinMax,
                   u"Elle doit être supérieure ou égale à %s et inférieure ou égale à %s.");
ORV_RESOURCESTRING(ChampsIE_RS_BorneMin, u"Elle doit être supérieure ou égale à %s.");
ORV_RESOURCESTRING(ChampsIE_RS_BorneMax, u"Elle doit être inférieure ou égale à %s.");
ORV_RESOURCESTRING(ChampsIE_RS_DureeMultiplePasHoraire, u"La durée doit être un multiple du pas horaire %s");
ORV_RESOURCESTRING(ChampsIE_RS_FormatDate, u"Le format de date est incorrect.%sExemple correct : %s");
ORV_RESOURCESTRING(ChampsIE_RS_FormatDateValeur, u"Le format de date \"%s\" est incorrect");
ORV_RESOURCESTRING(ChampsIE_RS_FormatEntier, u"La valeur \"%s\" n'est pas un nombre entier valide.");
ORV_RESOURCESTRING(ChampsIE_RS_FormatDouble, u"La valeur \"%s\" n'est pas un nombre réel valide.");

class EExceptionImportStatut : public EExceptionImportExport {
    ORV_CLASSE_EXCEPTION(EExceptionImportStatut, EExceptionImportExport)
public:
    EExceptionImportStatut(TypeSolutionErreurImportation ASolution, const QString& AMessage,
                           const QString& AValeur)
        : EExceptionImportExport(AMessage), FSolution(ASolution), FValeur(AValeur) {}
    TypeSolutionErreurImportation Solution() const { return FSolution; }
    const QString& Valeur() const { return FValeur; }

private:
    TypeSolutionErreurImportation FSolution;
    QString FValeur;
};

ORV_DECLARE_EXCEPTION(EExceptionImportExportTrim, EExceptionImportStatut);
ORV_DECLARE_EXCEPTION(EExceptionImportExportChaineObligatoireVide, EExceptionImportStatut);
ORV_DECLARE_EXCEPTION(EExceptionImportExportChaineVide, EExceptionImportStatut);
ORV_DECLARE_EXCEPTION(EExceptionImportExportCaractereIncorrect, EExceptionImportStatut);
ORV_DECLARE_EXCEPTION(EExceptionImportExportEnumere, EExceptionImportStatut);
ORV_DECLARE_EXCEPTION(EExceptionImportExportDureeIncorrecte, EExceptionImportStatut);
ORV_DECLARE_EXCEPTION(EExceptionImportExportFormatDate, EExceptionImportStatut);
ORV_DECLARE_EXCEPTION(EExceptionImportExportFormatEntier, EExceptionImportStatut);
ORV_DECLARE_EXCEPTION(EExceptionImportExportFormatDouble, EExceptionImportStatut);

class EExceptionImportExportChaineTropLongue : public EExceptionImportStatut {
    ORV_CLASSE_EXCEPTION(EExceptionImportExportChaineTropLongue, EExceptionImportStatut)
public:
    EExceptionImportExportChaineTropLongue(const QString& AValeur, int ALongueurMax);
    int LongueurMax() const { return FLongueurMax; }

private:
    int FLongueurMax;
};

class EExceptionImportExportChaineTropCourte : public EExceptionImportStatut {
    ORV_CLASSE_EXCEPTION(EExceptionImportExportChaineTropCourte, EExceptionImportStatut)
public:
    EExceptionImportExportChaineTropCourte(const QString& AValeur, int ALongueurMin);
    int LongueurMin() const { return FLongueurMin; }

private:
    int FLongueurMin;
};

// The bounds are texts; an empty one is no bound.
class EExceptionImportExportHorsBornes : public EExceptionImportStatut {
    ORV_CLASSE_EXCEPTION(EExceptionImportExportHorsBornes, EExceptionImportStatut)
public:
    EExceptionImportExportHorsBornes(const QString& AValMin, const QString& AValMax, const QString& AValeur);
    const QString& ValMin() const { return FValMin; }
    const QString& ValMax() const { return FValMax; }
    // The sentence that names the bounds that are set.
    static QString PhraseBornes(const QString& AValMin, const QString& AValMax);

private:
    QString FValMin, FValMax;
};

class EExceptionImportExportDureeMultiplePasHoraire : public EExceptionImportStatut {
    ORV_CLASSE_EXCEPTION(EExceptionImportExportDureeMultiplePasHoraire, EExceptionImportStatut)
public:
    EExceptionImportExportDureeMultiplePasHoraire(const QString& AValeur, const QString& APasHoraire);
    const QString& PasHoraire() const { return FPasHoraire; }

private:
    QString FPasHoraire;
};

// String keys (exact order of code units) to reals; an absent key reads as the default.
using TAssociationStringDouble_BASE = TAssociationBase<QString, double, ComparerOrdinal, ComparerNumerique>;
class TAssociationStringDouble : public TAssociationStringDouble_BASE {
public:
    TAssociationStringDouble(double AValeurDefaut, bool AClesUniques, bool AIndexParValeur)
        : TAssociationStringDouble_BASE(AValeurDefaut, AIndexParValeur, false, AClesUniques) {}
};

// Durations written as hours and minutes ("1h15", "- 0h30") and as decimal hours ("1,25").
QString DureeEnHeuresMinutes(TypeDuree ADuree);
QString DureeEnHeuresDecimales(TypeDuree ADuree);
// A real with the French settings: two decimals and no thousands separator.
QString ReelEnTexte(double AValeur, int ADecimales = 2);

// --- Import kinds ---

class TChampImportString : public TChampImport {
public:
    TChampImportString(const QString& ANom, bool AObligatoire, int ALgMax = -1, int ALgMin = -1);
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    QString StrValeur() const override { return FVal; }
    bool ValeurEstRenseignee() const override { return FVal != FValDefaut; }
    void InitialiserValeur() override;
    bool LaValeurEstChangee(QString& AOldValue, bool ASSIOldVide) const;

    const QString& Val() const { return FVal; }
    void SetVal(const QString& AVal) { FVal = AVal; }
    void SetAccepterChaineVide(bool AValeur) { FAccepterChaineVide = AValeur; }
    void SetLongueurMax(int AValeur) { FLongueurMax = AValeur; }
    void SetValDefaut(const QString& AValeur) { FValDefaut = AValeur; }

protected:
    QString FVal;
    bool FAccepterChaineVide = true;
    int FLongueurMax = -1;  // -1: none
    int FLongueurMin = -1;  // -1: none
    QString FValDefaut;
    bool FTrim = true;
};

class TChampImportInteger : public TChampImport {
public:
    TChampImportInteger(const QString& ANom, bool AObligatoire);
    TChampImportInteger(const QString& ANom, bool AObligatoire, int AValMin, int AValMax, int ADefaut = 0);
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    QString StrValeur() const override { return QString::number(FVal); }
    bool ValeurEstRenseignee() const override { return FVal != FValDefaut; }
    void InitialiserValeur() override;
    bool LaValeurEstChangee(int& AOldValue, bool ASSIOldVide) const;
    int Val() const { return FVal; }

protected:
    int FVal = 0, FValDefaut = 0;
    int FValMin, FValMax;  // the 32-bit extremes mean none
};

class TChampImportDouble : public TChampImport {
public:
    TChampImportDouble(const QString& ANom, bool AObligatoire, double AValMax = 0, double ADefaut = 0);
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    // Written with the French settings, two decimals.
    QString StrValeur() const override { return ReelEnTexte(FVal); }
    bool ValeurEstRenseignee() const override { return FVal != FValDefaut; }
    void InitialiserValeur() override;
    bool LaValeurEstChangee(double& AOldValue, bool ASSIOldVide) const;
    double Val() const { return FVal; }

protected:
    double FVal = 0, FValDefaut = 0;
    double FValMax = 0;  // 0: none; the minimum is always 0
};

// Reads a date as the date kinds do: compact digits ("120325", "12032025") or the short
// date form. False when the text is no date.
bool LireDateImport(const QString& ATexte, TDateTime& ADate);

class TChampImportDate : public TChampImport {
public:
    TChampImportDate(const QString& ANom, bool AObligatoire);
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    QString StrValeur() const override { return DateToStr(FVal); }
    bool ValeurEstRenseignee() const override { return FVal > 0 && FVal != FValDefaut; }
    void InitialiserValeur() override;
    bool LaValeurEstChangee(TDateTime& AOldValue, bool ASSIOldVide) const;
    TDateTime Val() const { return FVal; }
    void SetValMin(TDateTime AValeur) { FValMin = AValeur; }
    void SetValMax(TDateTime AValeur) { FValMax = AValeur; }

protected:
    TDateTime FVal = 0, FValDefaut = 0;
    TDateTime FValMin = -1, FValMax = -1;  // -1: none
};

class TChampImportDuree : public TChampImport {
public:
    TChampImportDuree(const QString& ANom, bool AObligatoire);
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    QString StrValeur() const override { return DureeEnHeuresMinutes(FVal); }
    bool ValeurEstRenseignee() const override { return !FVal.EstInfinie(); }
    void InitialiserValeur() override;
    void AjouterValeurSpeciale(const QString& AValeur, TypeDuree ADuree);

    TypeDuree Val() const { return FVal; }
    void SetValDefaut(TypeDuree AValeur) { FValDefaut = AValeur; }
    void SetValMin(TypeDuree AValeur) { FValMin = AValeur; }
    void SetValMax(TypeDuree AValeur) { FValMax = AValeur; }
    void SetDureePasHoraire(TypeDuree AValeur) { FDureePasHoraire = AValeur; }

protected:
    // The reading of a text without special value, bounds or step.
    TypeDuree LireDuree(QString ATexte, bool AAutoCorrection) const;

    TypeDuree FVal, FValDefaut;
    TypeDuree FValMin, FValMax, FDureePasHoraire;  // infinite: none
    TAssociationStringDouble FValeursSpeciale{-1, true, false};
};

class TChampImportListe : public TChampImport {
public:
    TChampImportListe(const QString& ANom, bool AObligatoire, int ALgMax = 0);
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    QString StrValeur() const override;
    bool ValeurEstRenseignee() const override { return !FVal.isEmpty(); }
    void InitialiserValeur() override;

    int NbValeurs() const { return FVal.size(); }
    // Trimmed; empty out of range.
    QString GetValeur(int AIndex) const;
    void SetTailleMax(int AValeur) { FTailleMax = AValeur; }
    void SetAvecBlancAutorise(bool AValeur) { FAvecBlancAutorise = AValeur; }

protected:
    // Steps shared with the kinds built on lists: split, cut, drop blanks; the collected
    // messages go to AMessages.
    void LireListe(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection,
                   QStringList& AMessages);
    // Raises the list's status exception when messages were collected.
    static void LeverSiMessages(const QStringList& AMessages, const QString& AValeur);

    int FTailleMax = 0;  // 0: none
    bool FAvecBlancAutorise = true;
    QStringList FVal;
    int FCurrentIndex = 0;
    QChar FDernierSeparateur = u';';
};

class TChampImportListeDate : public TChampImportListe {
public:
    using TChampImportListe::TChampImportListe;
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    TDateTime GetValeurDate(int AIndex) const;
    void SetValMin(TDateTime AValeur) { FValMin = AValeur; }
    void SetValMax(TDateTime AValeur) { FValMax = AValeur; }

protected:
    TDateTime FValMin = -1, FValMax = -1;  // -1: none
};

class TChampImportEnumere : public TChampImportString {
public:
    using TChampImportString::TChampImportString;
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    bool ValeurEstRenseignee() const override;
    // Each accepted value with the object it stands for.
    void SetListeValeurs(QStringList AValeurs, std::vector<void*> AObjets = {});
    void* GetValeurObjet() const;

protected:
    QStringList FListeValeurs;
    std::vector<void*> FObjets;
};

// The message list of EExceptionImportExportEnumere: each value followed by ", ", the
// last by ".", a line break after every tenth value from the eleventh on.
QString ListeValeursEnumere(const QStringList& AValeurs);

class TChampImportBoolean : public TChampImport {
public:
    TChampImportBoolean(const QString& ANom, bool AObligatoire);
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    QString StrValeur() const override { return FVal ? QStringLiteral("O") : QStringLiteral("N"); }
    bool ValeurEstRenseignee() const override { return true; }
    void InitialiserValeur() override;
    bool LaValeurEstChangee(bool& AOldValue, bool ASSIOldVide) const;
    bool Val() const { return FVal; }
    void SetValDefaut(bool AValeur) { FValDefaut = AValeur; }

protected:
    struct TCouple {
        QString Texte;
        bool Valeur;
    };
    bool FVal = false, FValDefaut = false;
    std::vector<TCouple> FListeValeurs;
};

// True means female.
class TChampImportSexe : public TChampImportBoolean {
public:
    TChampImportSexe(const QString& ANom, bool AObligatoire);
    QString StrValeur() const override { return FVal ? QStringLiteral("F") : QStringLiteral("M"); }
};

class TChampImportTelephone : public TChampImportString {
public:
    using TChampImportString::TChampImportString;
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    // The blanks of "01 02 03 04 05" are common in files: the dry run learns of them without
    // an exception per line.
    std::unique_ptr<EExceptionImportStatut> SetFromSansCorrection(
        const QString& AVal, TOptionsFormatImportExport& AFormat) override;

private:
    // Null when the value holds only digits and "+".
    static std::unique_ptr<EExceptionImportStatut> CaractereIncorrect(const QString& AVal);
};

// "<group> room" names a group and a room; any other text a room without group.
void DecomposerGroupeEtSalle(const QString& ATexte, QString& AGroupe, QString& ASalle);

class TChampImportSalle : public TChampImportString {
public:
    using TChampImportString::TChampImportString;
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    void InitialiserValeur() override;
    const QString& Groupe() const { return FGroupe; }
    const QString& Salle() const { return FSalle; }

protected:
    QString FGroupe, FSalle;
};

class TChampImportSalles : public TChampImportListe {
public:
    using TChampImportListe::TChampImportListe;
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    void InitialiserValeur() override;
    QString GetGroupe(int AIndex) const;
    QString GetSalle(int AIndex) const;

protected:
    QStringList FGroupe, FSalle;
};

// A list field that several source columns may feed: with more than one, each column gets
// a list sub-field of its own named after it.
class TChampImportFamille : public TChampImportListe {
public:
    TChampImportFamille(const QString& ANom, bool AObligatoire) : TChampImportListe(ANom, AObligatoire) {}
    bool AutoriseAssociationMultiple() const override { return true; }
    bool ValeurEstRenseignee() const override { return !FVal.isEmpty() || EstComposite(); }

    void InitialiserImport(TCorrespondanceImport& ACorresp);
    void CreerEtAssocierFamilles(uint32_t ARessource);
    // Creates the family value when needed and links it to the resource.
    virtual void CreerEtAssocierFamille(const QString& AValeur, uint32_t ARessource) = 0;
    // "<family> value" gives the family and the value; any other text a value alone.
    static void DecomposerFamilleEtValeur(const QString& ATexte, QString& AFamille, QString& AValeur);

    int NbCreationFamille() const { return FNbCreationFamille; }
    int NbCreationSousFamille() const { return FNbCreationSousFamille; }

protected:
    int FNbCreationFamille = 0, FNbCreationSousFamille = 0;
    QString FNomSousChamp;  // the column whose values are being linked
};

// --- Export kinds ---

class TChampExportInteger : public TChampExport {
public:
    using TChampExport::TChampExport;
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;
    void InitialiserValeur() override { FVal = 0; }
    int FVal = 0;
};

class TChampExportString : public TChampExport {
public:
    using TChampExport::TChampExport;
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;
    void InitialiserValeur() override { FVal.clear(); }
    QString FVal;
};

class TChampExportDouble : public TChampExport {
public:
    using TChampExport::TChampExport;
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;
    double FVal = 0, FValDefaut = 0;
};

class TChampExportDate : public TChampExport {
public:
    using TChampExport::TChampExport;
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;
    TDateTime FVal = 0, FValDefaut = 0;
};

class TChampExportDuree : public TChampExport {
public:
    using TChampExport::TChampExport;
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;
    TypeDuree FVal, FValDefaut;
};

class TChampExportBoolean : public TChampExport {
public:
    using TChampExport::TChampExport;
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;
    void InitialiserValeur() override;
    void SetVal(bool AVal) {
        FVal = AVal;
        FEstRenseignee = true;
    }

protected:
    bool FVal = false;
    bool FEstRenseignee = false;  // an unset Boolean writes an empty cell
};

class TChampExportSexe : public TChampExportString {
public:
    using TChampExportString::TChampExportString;
    void SetValeur(bool ASexe) { FVal = ASexe ? QStringLiteral("F") : QStringLiteral("M"); }
};

class TChampExportListe : public TChampExport {
public:
    using TChampExport::TChampExport;
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;
    int NombreDeValeurs() const { return FVal.size(); }
    void SetCurrentIndex(int AValeur) { FCurrentIndex = AValeur; }
    QStringList FVal;

protected:
    static QString Joindre(const QStringList& AValeurs, const TOptionsFormatImportExport& AFormat);
    int FCurrentIndex = -1;
};

// Always every value in one cell.
class TChampExportListeSimple : public TChampExportListe {
public:
    using TChampExportListe::TChampExportListe;
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;
};

class TChampExportListeComplexe : public TChampExportListe {
public:
    using TChampExportListe::TChampExportListe;
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;
    bool AvecUneValeurParLigne() const { return FAvecUneValeurParLigne; }
    void SetAvecUneValeurParLigne(bool AValeur) { FAvecUneValeurParLigne = AValeur; }

protected:
    bool FAvecUneValeurParLigne = false;
};

// The values of a resource in each family; written one column per family, one line per
// family, or all in one cell.
class TChampExportFamille : public TChampExportListe {
public:
    TChampExportFamille(const QString& ANom, const QString& AColonne, bool AToutesLesFamilles);
    bool EstCompositeRemplacable() const override { return true; }
    void Initialiser(TOptionsFormatImportExport& AFormat) override;
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;

    virtual TypeListeString InitialiserSousChamps(TOptionsFormatImportExport& AFormat) = 0;
    virtual int InitialiserNombreFamille() = 0;
    virtual TypeListeString GetValeurParRang(uint32_t ANumRessource, int ARang) = 0;
    virtual void SetValeur(TOptionsFormatImportExport& AFormat, uint32_t ANumRessource, int ARang);

    int GetNombreLignes() const { return int(FNbValeursParFamille.size()); }
    int NombreFamilles() const { return FNombreFamilles; }
    int CurrentFamille() const { return FCurrentFamille; }
    void SetCurrentFamille(int AValeur);
    void SetQueLesFamillesRenseignees(bool AValeur) { FQueRenseignees = AValeur; }

protected:
    bool FQueRenseignees = false;
    int FNombreFamilles = 0;
    std::vector<int> FNbValeursParFamille;
    int FCurrentFamille = 0;
};

}  // namespace orv
