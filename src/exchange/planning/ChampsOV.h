// The field kinds that know the planning: a degree group written with its class and
// partition, a mobile number in international form, a weighting written as a fraction, a
// week domain, a duration counted in time slots, and the families of imported objects.
// An export kind is filled by the exporting table through its setter before each tuple
// and written by its base's GetAs; an import kind reads its value through SetFrom and
// offers what it recognised to the importing table. Lookups go to the planning base the
// field was made for (the current one unless told).
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/RechercheCreationOV.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/planning/Cursus.h"
#include "model/planning/Famille.h"
#include "model/planning/Partition.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/reference/Adresse.h"
#include "model/reference/ListesPersonnes.h"
#include "model/visu/ParametresAffichage.h"

namespace orv {

class TBaseXiOV;

ORV_RESOURCESTRING(ChampsOV_RS_FormatDomaine, u"Erreur de format pour un domaine ou domaine vide \"%s\"");
ORV_RESOURCESTRING(ChampsOV_RS_ARenommer, u"A renommer");
ORV_RESOURCESTRING(ChampsOV_RS_IncoherenceSite, u"<<Incohérence de site>>");
ORV_RESOURCESTRING(ChampsOV_RS_TouteLAnnee, u"Toute l'année");

// --- Degree-group texts ---

// The text of degree group ANum: its code (AAvecCode) or name; with AAvecPartition, a TD
// group or option as "<class><partition>name" ("<class>name" when the partition has no
// name); with AClasseSeule, a TD group or option as the code of its class. Empty for an
// unknown resource.
void GetTextePromotion(TBaseXiOV& ABase, uint32_t ANum, bool AAvecCode, bool AAvecPartition, QString& AText,
                       bool AClasseSeule = false);

// Reads the four forms: "[group]", "class", "<class>name" (an option), "<class><partition>name"
// (a TD group). ADiplome is the class (the whole text for a group or a class).
void DecomposerTextePromotion(const QString& AValeur, QString& AGroupe, QString& ADiplome,
                              QString& APartition, QString& APartie, TypeGenreRessource& AGenre);

// The parts of a degree-group text read by an import field.
class TPartiesPromotionOV {
public:
    const QString& Groupe() const { return FGroupe; }
    const QString& Diplome() const { return FDiplome; }
    const QString& Partition() const { return FPartition; }
    const QString& Partie() const { return FPartie; }
    TypeGenreRessource Genre() const { return FGenre; }

protected:
    // The parts of AValeur; an empty class for an empty text.
    void Decomposer(const QString& AValeur) {
        DecomposerTextePromotion(AValeur, FGroupe, FDiplome, FPartition, FPartie, FGenre);
    }
    // A bare value of a column known to hold degree groups of kind AGenreConnu is taken
    // whole as the group, the class, or the part of that kind.
    void PreparerCode(const QString& AValeur, TypeGenreRessource AGenreConnu);

    QString FGroupe, FDiplome, FPartition, FPartie;
    TypeGenreRessource FGenre = TypeGenreRessource::Classe;
};

// One degree group read from a column.
class TChampImportDiplomeOV : public TChampImportString, public TPartiesPromotionOV {
public:
    using TChampImportString::TChampImportString;
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    void InitialiserValeur() override;
    // Without its brackets, the value differs from the default.
    bool ValeurEstRenseignee() const override;
    // For a column known to hold degree groups of one kind: a bare value is taken whole as
    // a group, a class, or a TD group's or option's name.
    void PreparerValeurCode(TypeGenreRessource AGenreConnu);
};

// A list of degree groups; the five parts describe the value at hand.
class TChampImportPromotionsOV : public TChampImportListe, public TPartiesPromotionOV {
public:
    TChampImportPromotionsOV(const QString& ANom, bool AObligatoire);
    // Decomposes value AIndex (as read); another index leaves a class without name.
    void PreparerValeurs(int AIndex);
    // The same, then the rule of a column known to hold degree groups of one kind.
    void PreparerValeurCode(int AIndex, TypeGenreRessource AGenreConnu);
};

// A degree group written with its class and partition.
class TChampExportDiplomeOV : public TChampExportString {
public:
    TChampExportDiplomeOV(const QString& ANom, const QString& ANomColonne, bool AObligatoire,
                          TBaseXiOV* ABase = nullptr);
    void SetNomDiplome(uint32_t ANum) { GetTextePromotion(*FBase, ANum, false, true, FVal); }
    void SetCodeDiplome(uint32_t ANum) { GetTextePromotion(*FBase, ANum, true, true, FVal); }
    // The same for the current article of the resource table.
    void SetNomDiplome() { SetNomDiplome(RessourceCourante()); }
    void SetCodeDiplome() { SetCodeDiplome(RessourceCourante()); }
    // "code name" of the current resource; a TD group or option as "<code name><partition>text"
    // ("<code name>text" when the partition has no name), the class being that of the
    // current article of the partition table.
    void SetCodeEtNomDiplome();

private:
    uint32_t RessourceCourante() const;
    TBaseXiOV* FBase;
};

// --- Labels by number ---

// The base a field reads: ABase, else the current planning base.
TBaseXiOV* BaseExportOV(TBaseXiOV* ABase);

// The text of the field AChamp of article ANum of the table X; empty for 0 or an unknown
// article.
template <class X, auto AChamp>
class TChampExportLibelleOV : public TChampExportString {
public:
    TChampExportLibelleOV(const QString& ANom, const QString& ANomColonne, bool AObligatoire,
                          TBaseXiOV* ABase = nullptr)
        : TChampExportString(ANom, ANomColonne, AObligatoire), FBase(BaseExportOV(ABase)) {}
    void SetValeur(uint32_t ANum);

private:
    TBaseXiOV* FBase;
};

using TChampExportProvinceOV = TChampExportLibelleOV<TXiProvince, &TypeProvince::Nom>;
using TChampExportParenteOV = TChampExportLibelleOV<TXiLienParente, &TypeLienParente::Libelle>;
using TChampExportProfessionOV = TChampExportLibelleOV<TXiProfession, &TypeProfession::Libelle>;
using TChampExportSituationOV = TChampExportLibelleOV<TXiSituation, &TypeSituation::Libelle>;
using TChampExportAdmissionOV = TChampExportLibelleOV<TXiModaliteAdmission, &TypeModaliteAdmission::Libelle>;

// The full label of a room or a class: the NomComplet of the label article that
// AChercher finds for resource ANumRes; empty when there is none.
template <class X, uint32_t (X::*AChercher)(uint32_t)>
class TChampExportNomCompletOV : public TChampExportString {
public:
    TChampExportNomCompletOV(const QString& ANom, const QString& ANomColonne, bool AObligatoire,
                             TBaseXiOV* ABase = nullptr)
        : TChampExportString(ANom, ANomColonne, AObligatoire), FBase(BaseExportOV(ABase)) {}
    void SetValeur(uint32_t ANumRes);

private:
    TBaseXiOV* FBase;
};

using TChampExportLibelleSalleOV =
    TChampExportNomCompletOV<TXiLibelleSalle, &TXiLibelleSalle::ChercherLibelleDeSalle>;
using TChampExportLibelleClasseOV =
    TChampExportNomCompletOV<TXiLibelleClasse, &TXiLibelleClasse::ChercherLibelleDeClasse>;

// The site of an object, or the sites of a course on some weeks.
class TChampExportSiteOV : public TChampExportString {
public:
    TChampExportSiteOV(const QString& ANom, const QString& ANomColonne, bool AObligatoire,
                       TBaseXiOV* ABase = nullptr);
    void SetValeur(uint32_t ANumSite);
    // "<<Incohérence de site>>" when the course's sites clash, "<<A, B>>" when it has
    // several, else its site's name.
    void SetValeur(uint32_t ANumCours, TypeDomaine ADomaine);

private:
    TBaseXiOV* FBase;
};

// A room's name or code, as "<group>room" when asked and the room is in a group of rooms.
class TChampExportSalleOV : public TChampExportString {
public:
    TChampExportSalleOV(const QString& ANom, const QString& AColonne, bool AAvecGroupeSalle,
                        TBaseXiOV* ABase = nullptr);
    void SetValeurNom(uint32_t ANumSalle) { SetValeurSalle(ANumSalle, &TypeRessource::Nom); }
    void SetValeurCode(uint32_t ANumSalle) { SetValeurSalle(ANumSalle, &TypeRessource::Code); }

private:
    void SetValeurSalle(uint32_t ANumSalle, QString TypeRessource::*AChamp);
    bool FAvecGroupeSalle;
    TBaseXiOV* FBase;
};

// Occupations are not exported: always empty.
class TChampExportOccAnnuelleOV : public TChampExportString {
public:
    using TChampExportString::TChampExportString;
    void SetValeur(int32_t, uint32_t, bool) { FVal.clear(); }
};
class TChampExportOccPeriodeOV : public TChampExportOccAnnuelleOV {
public:
    using TChampExportOccAnnuelleOV::TChampExportOccAnnuelleOV;
};

// --- Resources and curricula of a course or of a degree group ---

// The kinds of objects an export lists.
enum class TypeCategorieRessource : uint8_t {
    CR_Matieres,
    CR_Enseignants,
    CR_Diplomes,
    CR_Etudiants,
    CR_Regroupements,
    CR_Salles,
    CR_Cursus,
    CR_Modules
};

// One entry per resource of a course on some weeks, in the order of the resources' index
// (kind, name, first name, code): teachers, rooms, or the groups (else the classes, TD
// groups and options) of the course.
class TChampExportRessourcesCoursOV : public TChampExportListe {
public:
    TChampExportRessourcesCoursOV(const QString& ANom, const QString& ANomColonne, bool AObligatoire,
                                  TBaseXiOV* ABase = nullptr);
    // A group's display text with AParametres; a class, TD group or option as the code of
    // its class with ExportTiers, else a TD group's or option's own code when AParametres
    // hold PAI_CodeTDOpt; nothing for the others. An unreadable resource gives an empty entry.
    void SetValeurs(uint32_t ANumCours, TypeDomaine ADomaine, TypeCategorieRessource ACategorieRes,
                    TypeParametresAffichage AParametres);
    // The resources' identifiers.
    void SetUIDs(uint32_t ANumCours, TypeDomaine ADomaine, TypeCategorieRessource ACategorieRes);
    // The teachers' CAS identifiers.
    void SetCASs(uint32_t ANumCours, TypeDomaine ADomaine);
    // One line per resource when the export options deploy resources, else all in one cell.
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;

    bool ExportTiers() const { return FExportTiers; }
    void SetExportTiers(bool AValeur) { FExportTiers = AValeur; }

private:
    enum class TMode : uint8_t { Valeurs, UIDs, CASs };
    void Remplir(uint32_t ANumCours, TypeDomaine ADomaine, TypeCategorieRessource ACategorieRes,
                 TypeParametresAffichage AParametres, TMode AMode);
    bool FExportTiers = false;  // every degree group written as the code of its class
    TBaseXiOV* FBase;
};

// The labels of the curricula linked to a course, in ordinal order of the texts.
class TChampExportCursusCoursOV : public TChampExportListeSimple {
public:
    TChampExportCursusCoursOV(const QString& ANom, const QString& ANomColonne, bool AObligatoire,
                              TBaseXiOV* ABase = nullptr);
    void SetValeurs(uint32_t ANumCours);

private:
    TBaseXiOV* FBase;
};

// The curricula a degree group follows, in the order of their calendar periods.
class TChampExportCursusOV : public TChampExportListeSimple {
public:
    TChampExportCursusOV(const QString& ANom, const QString& ANomColonne, bool AObligatoire,
                         TBaseXiOV* ABase = nullptr);
    void SetValeurNom(uint32_t ANum);
    void SetValeurCode(uint32_t ANum);
    // For each link with a calendar: "Toute l'année" for the whole of it, else the
    // calendar's label of its period.
    void SetValeurPeriode(uint32_t ANum);

private:
    void SetValeurCursus(uint32_t ANum, QString TypeCursus::*AChamp);
    TBaseXiOV* FBase;
};

// The families of kind FGenre of an exported object, each value "<family>sub-family".
class TChampExportFamillesOV : public TChampExportFamille {
public:
    TChampExportFamillesOV(const QString& ANom, const QString& AColonne, TypeGenreFamilles AGenre,
                           bool AToutesLesFamilles, TBaseXiOV* ABase = nullptr);
    int InitialiserNombreFamille() override;
    // The families' names, by rank, when they are written one column each.
    TypeListeString InitialiserSousChamps(TOptionsFormatImportExport& AFormat) override;
    // A rank out of range is taken as 1.
    TypeListeString GetValeurParRang(uint32_t ANumRessource, int ARang) override;

private:
    TypeGenreFamilles FGenre;
    TBaseXiOV* FBase;
};

// --- Owners ---

ORV_RESOURCESTRING(ChampsOV_RS_UtilisateurInconnu, u"Cet utilisateur est inconnu, il sera remplacé par %s.");
ORV_RESOURCESTRING(ChampsOV_RS_DroitsInsuffisants, u"Vos droits sont insuffisants.");

// The owner of an imported object: a user copy of the planning base named by its name. An
// administrator may name anyone known (an unknown name is replaced by the administrator,
// with automatic correction); another user only themself.
class TChampImportProprietaireOV : public TChampImportString {
public:
    TChampImportProprietaireOV(const QString& ANom, bool AObligatoire, TBaseXiOV* ABase = nullptr);
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    bool ValeurEstRenseignee() const override;
    uint32_t RefUser() const { return FUser; }

private:
    uint32_t FUser = 0;  // the user copy; 0 for none
    TBaseXiOV* FBase;
};

// --- Mobile numbers ---

class TChampExportPortableOV : public TChampExportString {
public:
    using TChampExportString::TChampExportString;
    // Without prefix the national number; with it "+" prefix number, the trunk 0 dropped.
    void SetValeur(const TypeTelephonePortable& ATel, bool AAvecIndic);
};

// --- Weightings ---

// A real, or a fraction "n/d" of integers; the importing table stores it as a weighting.
class TChampImportPonderationOV : public TChampImportDouble {
public:
    using TChampImportDouble::TChampImportDouble;
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
};

// --- Week domains ---

class TChampImportDomaineOV : public TChampImportString {
public:
    TChampImportDomaineOV(const QString& ANom, bool AObligatoire, TBaseXiOV* ABase = nullptr);
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override;
    // The weeks of the value, in weeks of the planning year; a value without brackets is
    // read as if it had them.
    TypeDomaine GetDomaine() const;

private:
    TBaseXiOV* FBase;
};

// --- Durations on the time grid ---

// The places per hour of the planning's time grid, 1 when it has none.
int32_t PlacesParHeureOV(const TBaseXiOV& ABase);

class TChampExportDureeOV : public TChampExportDuree {
public:
    TChampExportDureeOV(const QString& ANom, const QString& ANomColonne, bool AAvecTexteSiDefaut,
                        TBaseXiOV* ABase = nullptr);
    void SetEnNombreDePlaces(uint32_t ANbPlace);
    void SetEnCentiemeHeure(int32_t ACenti);
    void SetEnMinutes(int32_t AMinutes);
    // Nothing for the default value when FAvecTexteSiDefaut.
    void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) override;

private:
    bool FAvecTexteSiDefaut;
    TBaseXiOV* FBase;
};

// Bounded from 0 to 50,000 hours and stepped by one time slot.
class TChampImportDureeOV : public TChampImportDuree {
public:
    TChampImportDureeOV(const QString& ANom, bool AObligatoire, TBaseXiOV* ABase = nullptr);
    // The value in time slots, rounded (halves to even); 0 for an infinite value.
    int32_t GetEnNombreDePlaces() const;
    void SetMaxEnNombreDePlaces(int32_t AValMax);
};

// --- Families ---

// The families of imported objects of kind FGenre: each "<family> value" finds or creates
// the family, the value as its sub-family, and the relation with the resource.
class TChampImportFamillesOV : public TChampImportFamille {
public:
    TChampImportFamillesOV(const QString& ANom, bool AObligatoire, TypeGenreFamilles AGenre,
                           TBaseXiOV* ABase = nullptr);
    ~TChampImportFamillesOV() override;
    void CreerEtAssocierFamille(const QString& AValeur, uint32_t ARessource) override;

private:
    // The family and value a text found, reused while both still carry those names: a
    // column of families repeats a few values over all its lines.
    struct TFamilleTrouvee {
        QString Famille, Valeur;
        uint32_t NumeroFamille = 0, NumeroSousFamille = 0;
    };
    bool EncoreTrouvee(const TFamilleTrouvee& ATrouvee) const;

    TypeGenreFamilles FGenre;
    std::unique_ptr<TRechercheCreationOV> FRecherche;
    TXiFamille* FFamilles = nullptr;
    TXiSousFamille* FSousFamilles = nullptr;
    QHash<QString, TFamilleTrouvee> FTrouvees;
};

}  // namespace orv
