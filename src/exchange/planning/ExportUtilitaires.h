// The export fields that list the resources of a course or of a student (teachers, rooms,
// groups and classes, subjects, students) as a group of list columns: name, first name,
// code, identifier, colour... one text per listed resource in each column, with the
// entries that show those columns in a view's field table.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/engine/ViewsImportExport.h"
#include "foundation/runtime/ListeString.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/visu/ParametresAffichage.h"

namespace orv {

class TBaseXiOV;

// The sub-columns a resource field can have.
enum class TypeChampsRessource : uint8_t {
    tresCivilite,
    tresNom,
    tresNomObjet,
    tresLibelle,
    tresPrenom,
    tresNomParamListe,
    tresCouleur,
    tresUID,
    tresCAS,
    tresCode
};
ORV_ENUMERATION(TypeChampsRessource, "tresCivilite", "tresNom", "tresNomObjet", "tresLibelle", "tresPrenom",
                "tresNomParamListe", "tresCouleur", "tresUID", "tresCAS", "tresCode");
using TypeSetChampsRessources = TEnsemble<TypeChampsRessource>;

// The entries of a view's field table.
using TListeViewImportExportChamps = std::vector<TypeViewImportExportChamp>;

ORV_RESOURCESTRING(ExportUtilitaires_RS_ColCivilite, u"CIVILITE");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColNom, u"NOM");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColNomChose, u"NOMCHOSE");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColLibelle, u"LIBELLE");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColPrenom, u"PRENOM");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColNomPerso, u"NOMPERSO");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColCouleur, u"COULEUR");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColUID, u"UID");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColCAS, u"ID_CAS");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColCode, u"CODE");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColDateEntree, u"DATEENTREE");
ORV_RESOURCESTRING(ExportUtilitaires_RS_ColDateSortie, u"DATESORTIE");

ORV_RESOURCESTRING(ExportUtilitaires_RS_Civilite, u"Civilité");
ORV_RESOURCESTRING(ExportUtilitaires_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportUtilitaires_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ExportUtilitaires_RS_Couleur, u"Couleur");
ORV_RESOURCESTRING(ExportUtilitaires_RS_NomPerso, u"Nom personnalisé");
ORV_RESOURCESTRING(ExportUtilitaires_RS_UID, u"UID-Identifiant");
ORV_RESOURCESTRING(ExportUtilitaires_RS_CAS, u"Identifiant CAS");
ORV_RESOURCESTRING(ExportUtilitaires_RS_Code, u"Code");
ORV_RESOURCESTRING(ExportUtilitaires_RS_DateEntree, u"Date d'entrée");
ORV_RESOURCESTRING(ExportUtilitaires_RS_DateSortie, u"Date de sortie");
ORV_RESOURCESTRING(ExportUtilitaires_RS_Libelle, u"Libellé");

// The catalogues of the sub-columns, in the order a view shows them.
const std::vector<TypeViewImportExportPRS>& CatalogueViewRessources();
const std::vector<TypeViewImportExportPRS>& CatalogueViewMatieres();

// An integer field (the number of resources listed) whose sub-fields are list fields, each
// with one text per listed resource.
class TChampExportRessources : public TChampExportInteger {
public:
    TChampExportRessources(const QString& ANom, TypeSetChampsRessources ASousChamps,
                           const QString& ASuffixe = {});

    void Effacer();
    void SetFormat(const TypeParametresAffichage& AFormat) { FFormatPerso = AFormat; }
    void SetUneValeurparLigne(bool AValeur);
    void SetUneValeur(TBaseXiOV* ABase, uint32_t ARessource);
    // The course's resources of the field's kinds on those weeks (cleared when it has
    // none, and for a field that takes none from courses).
    virtual void SetValeursPourLeCours(TBaseXiOV* ABase, uint32_t ACours, TypeDomaine ASemaines);
    // FVal counts every number; only the live resources add their texts.
    virtual void SetValeurs(TBaseXiOV* ABase, const std::vector<uint32_t>& ARessources);
    virtual TypeListeString ListePathSousChampSelonAffichage() const;

    // The path of the sub-field named AShortName plus the suffix; empty when none.
    QString GetPathUnSousChamp(const QString& ANomCourt) const;
    TypeListeString GetListePathSousChamp() const;

    bool NomPromoComplet() const { return FNomPromoComplet; }
    void SetNomPromoComplet(bool AValeur) { FNomPromoComplet = AValeur; }
    bool NomSalleAvecGroupe() const { return FAvecNomGroupeSalle; }
    void SetNomSalleAvecGroupe(bool AValeur) { FAvecNomGroupeSalle = AValeur; }
    const QString& Suffixe() const { return FSuffixe; }

    // AEntrees with, right after the entry named ARacine, one entry per catalogue row
    // (its name plus ASuffixe). Raises EExceptionImportExport when ARacine is not there.
    static TListeViewImportExportChamps RemplacerRacineListeViewChamps(
        const QString& ARacine, const QString& ASuffixe, const TListeViewImportExportChamps& AEntrees);
    static TListeViewImportExportChamps RemplacerRacineListeViewChamps(
        const QString& ARacine, const TListeViewImportExportChamps& AEntrees) {
        return RemplacerRacineListeViewChamps(ARacine, QString(), AEntrees);
    }

protected:
    // What a sub-field holds, from its short name.
    enum class TypeSousChamp : uint8_t { Civ, Nom, Prenom, NomPerso, Couleur, UID, CAS, Code, DtDeb, DtFin };
    struct TSousChamp {
        TypeSousChamp Genre;
        TChampExportListe* Champ;  // owned as a sub-field
    };
    void AjouterSousChamp(const QString& ANomCourt, const TResourceString& AColonne, bool ASimple = false);
    static TListeViewImportExportChamps Remplacer(const QString& ARacine, const QString& ASuffixe,
                                                  const TListeViewImportExportChamps& AEntrees,
                                                  const std::vector<TypeViewImportExportPRS>& ACatalogue);
    // SetValeurs with the course's resources of the kinds; false when it has none of them.
    bool ValeursDuCoursDeGenres(TBaseXiOV* ABase, uint32_t ACours, TypeDomaine ASemaines,
                                TypeListeGenreRessource AGenres);

    QString FSuffixe;
    TypeParametresAffichage FFormatPerso;  // empty: by the resource's kind
    bool FNomPromoComplet = false;
    bool FAvecNomGroupeSalle = false;
    std::vector<TSousChamp> FListe;  // in the order of the sub-fields
    // The kinds a course gives, and those it gives when it has none of the first.
    TypeListeGenreRessource FGenresCours, FGenresRepli;
};

class TChampExportEnseignants : public TChampExportRessources {
public:
    explicit TChampExportEnseignants(const QString& ANom);
    static TListeViewImportExportChamps RemplacerRacineListeViewChamps(
        const QString& ARacine, const TListeViewImportExportChamps& AEntrees);
};

class TChampExportSalles : public TChampExportRessources {
public:
    explicit TChampExportSalles(const QString& ANom);
    static TListeViewImportExportChamps RemplacerRacineListeViewChamps(
        const QString& ARacine, const TListeViewImportExportChamps& AEntrees);
};

// The course's groups; when it has none on those weeks, its classes, TD groups and options.
class TChampExportPromotions : public TChampExportRessources {
public:
    explicit TChampExportPromotions(const QString& ANom);
    static TListeViewImportExportChamps RemplacerRacineListeViewChamps(
        const QString& ARacine, const TListeViewImportExportChamps& AEntrees);
};

// A student's classes (and TD groups and options), each with the student's entry and exit.
class TChampExportPromotionsDEleve : public TChampExportRessources {
public:
    explicit TChampExportPromotionsDEleve(const QString& ANom);
    void SetPromoEleve(TBaseXiOV* ABase, uint32_t AEleve, bool AQueLesPromotions, bool ANomsComplets);
};

class TChampExportMatieres : public TChampExportRessources {
public:
    explicit TChampExportMatieres(const QString& ANom, const QString& ASuffixe = QStringLiteral("_MAT"));
    void SetValeurs(TBaseXiOV* ABase, const std::vector<uint32_t>& AMatieres) override;
    TypeListeString ListePathSousChampSelonAffichage() const override;
    void SetLibelleSeul(const QString& ALibelle);
    static TListeViewImportExportChamps RemplacerRacineListeViewChamps(
        const QString& ARacine, const QString& ASuffixe, const TListeViewImportExportChamps& AEntrees);
    static TListeViewImportExportChamps RemplacerRacineListeViewChamps(
        const QString& ARacine, const TListeViewImportExportChamps& AEntrees) {
        return RemplacerRacineListeViewChamps(ARacine, QString(), AEntrees);
    }
};

// The students of the course's groups, classes, TD groups and options.
class TChampExportEtudiants : public TChampExportRessources {
public:
    using TChampExportRessources::TChampExportRessources;
    void SetValeursPourLeCours(TBaseXiOV* ABase, uint32_t ACours, TypeDomaine ASemaines) override;
    void SetValeurs(TBaseXiOV* ABase, const std::vector<uint32_t>& AEleves) override;
};

}  // namespace orv
