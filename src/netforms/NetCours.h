// Net form of the courses (with the three older forms read from older bases, the move of
// course places to a new time grid and the stamp of a course's last change) and of the
// hourly costs.
#pragma once

#include <QHash>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/planning/Cours.h"
#include "model/planning/StatutProfesseur.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetXiOV.h"

namespace orv {

ORV_RESOURCESTRING(NetCours_RS_CoursLocal, u"Cours local");

// The course record in the base file and in orders: 104 bytes, packed. Bases before
// 10.0.0 had the same layout with the state in an older numbering (E = uint8_t).
template <class E>
struct TypeNetCoursForme {
    uint32_t Ident = 0;
    TypeParenteCours ParenteCours = TypeParenteCours::CoursPere;
    E Etat = E(0);
    TypeDomaine DomaineCours;
    TypeDomaine DomainePotentiel;
    bool CoursMobile = false;
    TypeEnsembleCompactabilite Compactabilite;
    TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
    int32_t Place = 0;
    int32_t Duree = 0;
    int32_t NombreSemaines = 0;
    uint32_t IdentMatiere = 0;
    uint32_t IdentPonderation = 0;
    uint32_t IdentPonderationT2 = 0;
    uint32_t IdentTypologie = 0;
    uint32_t IdentRegroupement = 0;
    TypeRaisonEchec RaisonEchec = TypeRaisonEchec::Indetermine;  // never carried: always 0
    TColor Couleur = 0;
    TypeProtectionAcces Protection = TypeProtectionAcces::AccesLibre;
    uint32_t IdentProprietaire = 0;
    uint32_t IdentMemo = 0;
    uint32_t EffectifCours = 0;
    TypeGenreModifiant GenreCreateur = TypeGenreModifiant::dmUtilisateur;
    uint32_t IdentCreateur = 0;
    TypeGenreModifiant GenreDernierModifiant = TypeGenreModifiant::dmUtilisateur;
    uint32_t IdentDernierModifiant = 0;
    TDateTime DateModif = 0;
    uint32_t DerniereModif = 0;
    uint32_t IdentSite = 0;
    TypeStatusExportationSemravel StatusExportationSemravel =
        TypeStatusExportationSemravel::SSM_ExporterNotation;
    bool RespecterPauses = false;
    bool AppelOblig = false;
};
using TypeNetCours = TypeNetCoursForme<TypeEtatCours>;
using TypeNetCoursAvant10_0_0 = TypeNetCoursForme<uint8_t>;
#define ORV_CHAMPS_NET_COURS(R)                                                                              \
    ORV_RECORD_NET(R, ORV_CHAMP(Ident), ORV_CHAMP(ParenteCours), ORV_CHAMP(Etat), ORV_CHAMP(DomaineCours),   \
                   ORV_CHAMP(DomainePotentiel), ORV_CHAMP(CoursMobile), ORV_CHAMP(Compactabilite),           \
                   ORV_CHAMP(Fractionnement), ORV_CHAMP(Place), ORV_CHAMP(Duree), ORV_CHAMP(NombreSemaines), \
                   ORV_CHAMP(IdentMatiere), ORV_CHAMP(IdentPonderation), ORV_CHAMP(IdentPonderationT2),      \
                   ORV_CHAMP(IdentTypologie), ORV_CHAMP(IdentRegroupement), ORV_CHAMP(RaisonEchec),          \
                   ORV_CHAMP(Couleur), ORV_CHAMP(Protection), ORV_CHAMP(IdentProprietaire),                  \
                   ORV_CHAMP(IdentMemo), ORV_CHAMP(EffectifCours), ORV_CHAMP(GenreCreateur),                 \
                   ORV_CHAMP(IdentCreateur), ORV_CHAMP(GenreDernierModifiant),                               \
                   ORV_CHAMP(IdentDernierModifiant), ORV_CHAMP(DateModif), ORV_CHAMP(DerniereModif),         \
                   ORV_CHAMP(IdentSite), ORV_CHAMP(StatusExportationSemravel), ORV_CHAMP(RespecterPauses),   \
                   ORV_CHAMP(AppelOblig))
ORV_CHAMPS_NET_COURS(TypeNetCours);
ORV_CHAMPS_NET_COURS(TypeNetCoursAvant10_0_0);
#undef ORV_CHAMPS_NET_COURS

// The old state: 0 EnEchec, 1 Impose, 2 Pose, 3 APoser, anything else NonPlacable.
TypeEtatCours EtatCoursAvant10_0_0(uint8_t AEtat);

// Bases before 9.0.0: 98 bytes, no creator; the last modifier is a user copy.
struct TypeNetCoursAvant9_0_0 {
    uint32_t Ident = 0;
    TypeParenteCours ParenteCours = TypeParenteCours::CoursPere;
    uint8_t Etat = 0;  // old numbering
    TypeDomaine DomaineCours;
    TypeDomaine DomainePotentiel;
    bool CoursMobile = false;
    TypeEnsembleCompactabilite Compactabilite;
    TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
    int32_t Place = 0;
    int32_t Duree = 0;
    int32_t NombreSemaines = 0;
    uint32_t IdentMatiere = 0;
    uint32_t IdentPonderation = 0;
    uint32_t IdentPonderationT2 = 0;
    uint32_t IdentTypologie = 0;
    uint32_t IdentRegroupement = 0;
    uint8_t RaisonEchec = 0;
    TColor Couleur = 0;
    TypeProtectionAcces Protection = TypeProtectionAcces::AccesLibre;
    uint32_t IdentProprietaire = 0;
    uint32_t IdentMemo = 0;
    uint32_t EffectifCours = 0;
    uint32_t IdentDernierModifiant = 0;
    TDateTime DateModif = 0;
    uint32_t DerniereModif = 0;
    uint32_t IdentSite = 0;
    TypeStatusExportationSemravel StatusExportationSemravel =
        TypeStatusExportationSemravel::SSM_ExporterNotation;
    bool RespecterPauses = false;
    bool AppelOblig = false;
};
ORV_RECORD_NET(TypeNetCoursAvant9_0_0, ORV_CHAMP(Ident), ORV_CHAMP(ParenteCours), ORV_CHAMP(Etat),
               ORV_CHAMP(DomaineCours), ORV_CHAMP(DomainePotentiel), ORV_CHAMP(CoursMobile),
               ORV_CHAMP(Compactabilite), ORV_CHAMP(Fractionnement), ORV_CHAMP(Place), ORV_CHAMP(Duree),
               ORV_CHAMP(NombreSemaines), ORV_CHAMP(IdentMatiere), ORV_CHAMP(IdentPonderation),
               ORV_CHAMP(IdentPonderationT2), ORV_CHAMP(IdentTypologie), ORV_CHAMP(IdentRegroupement),
               ORV_CHAMP(RaisonEchec), ORV_CHAMP(Couleur), ORV_CHAMP(Protection),
               ORV_CHAMP(IdentProprietaire), ORV_CHAMP(IdentMemo), ORV_CHAMP(EffectifCours),
               ORV_CHAMP(IdentDernierModifiant), ORV_CHAMP(DateModif), ORV_CHAMP(DerniereModif),
               ORV_CHAMP(IdentSite), ORV_CHAMP(StatusExportationSemravel), ORV_CHAMP(RespecterPauses),
               ORV_CHAMP(AppelOblig));

// Bases before 8.0.0: 166 bytes; owner and last modifier by their encrypted logins.
struct TypeNetCoursAvant8_0_0 {
    uint32_t Ident = 0;
    TypeParenteCours ParenteCours = TypeParenteCours::CoursPere;
    uint8_t Etat = 0;  // old numbering
    TypeDomaine DomaineCours;
    TypeDomaine DomainePotentiel;
    bool CoursMobile = false;
    TypeEnsembleCompactabilite Compactabilite;
    TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
    int32_t Place = 0;
    int32_t Duree = 0;
    uint32_t NombreSemaines = 0;
    uint32_t IdentMatiere = 0;
    uint32_t IdentPonderation = 0;
    uint32_t IdentPonderationT2 = 0;
    uint32_t IdentTypologie = 0;
    uint32_t IdentFamille = 0;  // not carried over
    uint32_t IdentRegroupement = 0;
    uint8_t RaisonEchec = 0;
    TColor Couleur = 0;
    uint8_t Familles = 0;  // not carried over
    TypeProtectionAcces Protection = TypeProtectionAcces::AccesLibre;
    std::array<uint8_t, 36> LoginProprietaire{};
    uint32_t IdentMemo = 0;
    uint32_t EffectifCours = 0;
    std::array<uint8_t, 36> LoginDernierModifiant{};
    TDateTime DateModif = 0;
    uint32_t DerniereModif = 0;
    uint32_t IdentSite = 0;
    TypeStatusExportationSemravel StatusExportationSemravel =
        TypeStatusExportationSemravel::SSM_ExporterNotation;
    bool RespecterPauses = false;
};
ORV_RECORD_NET(TypeNetCoursAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(ParenteCours), ORV_CHAMP(Etat),
               ORV_CHAMP(DomaineCours), ORV_CHAMP(DomainePotentiel), ORV_CHAMP(CoursMobile),
               ORV_CHAMP(Compactabilite), ORV_CHAMP(Fractionnement), ORV_CHAMP(Place), ORV_CHAMP(Duree),
               ORV_CHAMP(NombreSemaines), ORV_CHAMP(IdentMatiere), ORV_CHAMP(IdentPonderation),
               ORV_CHAMP(IdentPonderationT2), ORV_CHAMP(IdentTypologie), ORV_CHAMP(IdentFamille),
               ORV_CHAMP(IdentRegroupement), ORV_CHAMP(RaisonEchec), ORV_CHAMP(Couleur), ORV_CHAMP(Familles),
               ORV_CHAMP(Protection), ORV_CHAMP(LoginProprietaire), ORV_CHAMP(IdentMemo),
               ORV_CHAMP(EffectifCours), ORV_CHAMP(LoginDernierModifiant), ORV_CHAMP(DateModif),
               ORV_CHAMP(DerniereModif), ORV_CHAMP(IdentSite), ORV_CHAMP(StatusExportationSemravel),
               ORV_CHAMP(RespecterPauses));

// Where each course stood before its places moved to a new time grid. Kept in the
// planning base (as an annex) by whoever asks for the time-grid conversion,
// before the base is read; the course forms fill it, and the courses are placed again
// from it afterwards.
class TDonneePourConversionGrilleHoraire {
    ORV_CLASSE_RACINE(TDonneePourConversionGrilleHoraire, TObject)
public:
    virtual ~TDonneePourConversionGrilleHoraire() = default;
    bool Existe(uint32_t AIdent) const { return Trouver(AIdent) != nullptr; }
    // False, AInfos untouched, when the course is not recorded.
    bool GetInfosDeReplacement(uint32_t AIdent, TypeInfosPositionCours& AInfos) const;
    // Inline where the course is already kept by index, as every course of a read is once
    // the first few have grown the index; always, as the compiler otherwise keeps it out
    // of the course read.
    [[gnu::always_inline]] void SetInfosDeReplacement(uint32_t AIdent, const TypeInfosPositionCours& AInfos) {
        if (AIdent < FDenses.size()) {
            if (!FPresents[AIdent]) {
                FPresents[AIdent] = 1;
                ++FNombre;
            }
            // Field by field: a course's infos, just put together, are not read back
            // from memory as one block, which would wait on the writes of their parts.
            TypeInfosPositionCours& d = FDenses[AIdent];
            d.Place = AInfos.Place;
            d.Etat = AInfos.Etat;
            d.Domaine = AInfos.Domaine;
            return;
        }
        AjouterInfos(AIdent, AInfos);
    }
    int32_t Nombre() const { return FNombre; }

private:
    const TypeInfosPositionCours* Trouver(uint32_t AIdent) const;
    // SetInfosDeReplacement of a course not kept by index yet.
    void AjouterInfos(uint32_t AIdent, const TypeInfosPositionCours& AInfos);
    // Idents are handed out from 1 upwards: those below cIdentsDenses are kept by index,
    // so that recording each course read costs no hashing; any other goes in the hash.
    static constexpr uint32_t cIdentsDenses = 1u << 18;
    std::vector<TypeInfosPositionCours> FDenses;  // by course ident, where FPresents tells
    // By course ident, beside FDenses: whether one is recorded is told without reading the
    // large records, which a read would then bring in only to overwrite.
    std::vector<uint8_t> FPresents;
    QHash<uint32_t, TypeInfosPositionCours> FAutres;  // by course ident
    int32_t FNombre = 0;
};

// Moves course ACours, just read, from grid AAncien to ANouveau: its duration is
// converted, where it can stand is recorded in AEnregistrement, and it is left unplaced
// (in EnEchec when its place no longer exists).
void ConvertirPlaceCours(TypeCours& ACours, const TGrilleHoraire& AAncien, const TGrilleHoraire& ANouveau,
                         TDonneePourConversionGrilleHoraire& AEnregistrement);
// The same through the conversion between the two grids, worked out once.
void ConvertirPlaceCours(TypeCours& ACours, const TConversionGrille& AConversion,
                         TDonneePourConversionGrilleHoraire& AEnregistrement);

// The course conversions shared by the current form and the older ones.
class TNetCours_Base : public TNetXiOVType<TypeCours, TypeNetCours> {
    ORV_CLASSE(TNetCours_Base, TNetXiOV)
public:
    TNetCours_Base(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
                   const QString& ATag, Ref<ISignalModificationNetXi> ASignal, const QByteArray& AVersion);

    // The current record into the course: fields, references, then the time-grid
    // conversion when the base asks for it.
    void ConvertirNetEnArticle(const TypeNetCours& ANet, TypeCours& AArticle, Ref<IResultat>& AErreur,
                               bool AMode) override;
    // A local course raises EExceptionSerialisationArticle ("Cours local").
    void ConvertirArticleEnNet(const TypeCours& AArticle, TypeNetCours& ANet, Ref<IResultat>& AErreur,
                               uint32_t ANumero, bool AMode) override;

protected:
    TXiCours* Cours() const { return FCours; }
    // The current record's fields, from ANet (a TChampsNet or TChampsImageNet of
    // TypeNetCours), into the course: the conversion both the typed record and the raw
    // image go through.
    template <class TChamps>
    void LireCours(TChamps ANet, TypeCours& AArticle, Ref<IResultat>& AErreur);

private:
    // ASerie: the current scope's, for a read (ADepuisIdent).
    uint32_t Modifiant(TypeGenreModifiant AGenre, uint32_t AValeur, bool ADepuisIdent,
                       Ref<IResultat>& AErreur, uint32_t AActuel, uint64_t ASerie = 0);
    // Moves the course just read to the grid now set.
    void ConvertirGrilleHoraire(TypeCours& ACours);
    // Whether the base asks for that move, decided for the table read of serie ASerie (0:
    // none), and the move of ACours when it does. Kept out of the read, which calls it once.
    [[gnu::noinline]] void DeciderGrilleHoraire(TypeCours& ACours, uint64_t ASerie);
    TXiCours* FCours;
    TTableDe<&TypeCours::Proprietaire>* FCopies;
    TTableDe<&TypeCours::NumeroMatiere>* FMatieres;
    TTableDe<&TypeCours::NumeroPonderation>* FPonderations;
    TTableDe<&TypeCours::NumeroTypologie>* FTypologies;
    TTableDe<&TypeCours::NumeroRegroupement>* FRegroupements;
    TTableDe<&TypeCours::NumeroMemo>* FMemos;
    TTableDe<&TypeCours::NumeroRessourceEchec>* FRessources;
    TTableDe<&TypeCours::NumeroSite>* FSites;
    // Kept once found: the base only ever adds annexes.
    TDonneePourConversionGrilleHoraire* FEnregistrementGrille = nullptr;
    std::optional<TConversionGrille> FConversionGrille;     // between the grids of the last course moved
    static constexpr uint64_t cSerieAucune = ~uint64_t(0);  // a serie no read has
    uint64_t FSerieGrille = cSerieAucune;                   // of the read FAvecGrille was decided for
    bool FAvecGrille = false;                               // courses move, through FConversionGrille
    // The same tables, for the references of the records read.
    TTableReferencee FIdentsCopies, FIdentsMatieres, FIdentsPonderations, FIdentsTypologies,
        FIdentsRegroupements, FIdentsMemos, FIdentsRessources, FIdentsSites;
};

class TNetCours final : public TNetCours_Base {
    ORV_CLASSE(TNetCours, TNetCours_Base)
public:
    using TNetCours_Base::TNetCours_Base;
    // The tables referred to; none known when the courses move to another time grid, whose
    // record of the moves is shared. The older forms may add user copies.
    bool DeclarerLecture(TDeclarationLecture& ALecture) override;
    // A raw image is read straight into the course, with no typed record between.
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AMode) override;
    bool LireEtConvertirEnPlace(void* ARecord, IFormatter* AFormatter, Ref<IResultat>& AErreur) override;
    // Stamps a created or modified course with now and the table's current author and
    // operation, unless stamping is suspended or the net base is busy.
    void AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) override;
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) override;
    const TDescriptionSQLDeclaree* LigneSQLDeclaree() const override;

private:
    friend class detail::TNetXiConversions<TNetXiOV, TypeCours, TypeNetCours>;
    // NetVersArticle, inlined in the read in place, which then makes no call per record.
    void ConvertirLu(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AMode);
};

// An older course form: its record converted into the current one, then read as such.
// Read only.
template <class TNetAncien>
class TNetCoursAncienType : public detail::TNetXiConversions<TNetCours_Base, TypeCours, TNetAncien> {
    using Base = detail::TNetXiConversions<TNetCours_Base, TypeCours, TNetAncien>;

public:
    using Base::Base;
    using TNetCours_Base::ConvertirNetEnArticle;
    void ConvertirNetEnArticle(const TNetAncien& ANet, TypeCours& AArticle, Ref<IResultat>& AErreur,
                               bool AMode) override;
    void ArticleVersNet(const void*, void*, Ref<IResultat>&, uint32_t, bool) final {
        LeverEcritureFormeAncienne(this->Nom());
    }
    void ConvertirArticleEnNet(const TypeCours&, TNetAncien&, Ref<IResultat>&, uint32_t, bool) final {
        LeverEcritureFormeAncienne(this->Nom());
    }
};
#define ORV_NET_COURS_ANCIEN(T, R)                         \
    class T : public TNetCoursAncienType<R> {              \
        ORV_CLASSE(T, TNetCours_Base)                      \
    public:                                                \
        using TNetCoursAncienType<R>::TNetCoursAncienType; \
    }
ORV_NET_COURS_ANCIEN(TNetCoursAvant10_0_0, TypeNetCoursAvant10_0_0);
ORV_NET_COURS_ANCIEN(TNetCoursAvant9_0_0, TypeNetCoursAvant9_0_0);
ORV_NET_COURS_ANCIEN(TNetCoursAvant8_0_0, TypeNetCoursAvant8_0_0);
#undef ORV_NET_COURS_ANCIEN

struct TypeNetCoutHoraire {
    uint32_t Ident = 0;
    double Valeur = 0;
};
ORV_RECORD_NET(TypeNetCoutHoraire, ORV_CHAMP(Ident), ORV_CHAMP(Valeur));

// Declares the forms of "COURS" (by the base's version) and "COUTHORAIRE" to the net base.
void DeclarerFormesNetCours();

}  // namespace orv
