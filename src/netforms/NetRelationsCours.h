// Net forms of what hangs on courses: the course-resource relations (a local relation is
// never written), the parent-child relations, subject pairs, family memberships,
// groupings, memos, availabilities and access protections of courses. Changing a
// relation, a membership or an availability of a course marks that course modified, so
// that it is stamped and sent again.
#pragma once

#include <array>

#include "foundation/types/ChaineCourte.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/Administre.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetXiOV.h"

namespace orv {

class TXiCursus;
class TXiEleve;
class TXiModule;

ORV_RESOURCESTRING(NetRelationsCours_RS_RelationLocale, u"Relation cours locale");

struct TypeNetRelationCours {
    uint32_t Ident = 0;
    uint32_t IdentRessource = 0;
    uint32_t IdentCours = 0;
    TypeDomaine DomaineRelation;
};
ORV_RECORD_NET(TypeNetRelationCours, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource), ORV_CHAMP(IdentCours),
               ORV_CHAMP(DomaineRelation));

class TNetRelationCours final : public TNetXiOVType<TypeRelationCours, TypeNetRelationCours> {
    ORV_CLASSE(TNetRelationCours, TNetXiOV)
public:
    TNetRelationCours(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
                      const QString& ATag, Ref<ISignalModificationNetXi> ASignal, const QByteArray& AVersion);
    // The genre comes from the resource found; the relation is kept in the base.
    void ConvertirNetEnArticle(const TypeNetRelationCours& ANet, TypeRelationCours& AArticle,
                               Ref<IResultat>& AErreur, bool AMode) override;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiCours, TXiRessource>(ALecture);
    }
    // A raw image is read straight into the relation, with no typed record between.
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AMode) override;
    bool LireEtConvertirEnPlace(void* ARecord, IFormatter* AFormatter, Ref<IResultat>& AErreur) override;
    // A local relation raises EExceptionSerialisationArticle ("Relation cours locale").
    void ConvertirArticleEnNet(const TypeRelationCours& AArticle, TypeNetRelationCours& ANet,
                               Ref<IResultat>& AErreur, uint32_t ANumero, bool AMode) override;
    // The course of relation ANumero, when it exists, is marked modified before and after.
    void AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) override;
    void ApresOperationArticle(int32_t AOperation, uint32_t ANumero) override;
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) override;
    const TDescriptionSQLDeclaree* LigneSQLDeclaree() const override;

private:
    friend class detail::TNetXiConversions<TNetXiOV, TypeRelationCours, TypeNetRelationCours>;
    // NetVersArticle, inlined in the read in place, which then makes no call per record.
    void ConvertirLu(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AMode);
    // The record's fields, from ANet (a TChampsNet or TChampsImageNet of the net record),
    // into the relation.
    template <class TChamps>
    void LireRelation(TChamps ANet, TypeRelationCours& AArticle, Ref<IResultat>& AErreur);
    void MarquerCoursDeRelation(uint32_t ANumero);
    TXiCours* FCours;
    TXiRessource* FRessources;
    TTableReferencee FIdentsCours, FIdentsRessources;  // for the references of the records read
};

struct TypeNetRelationParenteCours {
    uint32_t Ident = 0;
    uint32_t IdentCoursPere = 0;
    uint32_t IdentCoursFils = 0;
};
ORV_RECORD_NET(TypeNetRelationParenteCours, ORV_CHAMP(Ident), ORV_CHAMP(IdentCoursPere),
               ORV_CHAMP(IdentCoursFils));
template <>
struct TCorrespondance<TypeRelationParenteCours, TypeNetRelationParenteCours> {
    using A = TypeRelationParenteCours;
    using N = TypeNetRelationParenteCours;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroCoursPere>(&N::IdentCoursPere, cRequise),
              Reference<&A::NumeroCoursFils>(&N::IdentCoursFils, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetRelationMatieres {
    uint32_t Ident = 0;
    uint32_t IdentMatiere1 = 0;
    uint32_t IdentMatiere2 = 0;
};
ORV_RECORD_NET(TypeNetRelationMatieres, ORV_CHAMP(Ident), ORV_CHAMP(IdentMatiere1), ORV_CHAMP(IdentMatiere2));
template <>
struct TCorrespondance<TypeRelationMatieres, TypeNetRelationMatieres> {
    using A = TypeRelationMatieres;
    using N = TypeNetRelationMatieres;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroMatiere1>(&N::IdentMatiere1, cRequise),
              Reference<&A::NumeroMatiere2>(&N::IdentMatiere2, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetRelationFamille {
    uint32_t Ident = 0;
    uint32_t IdentElement = 0;
    TypeGenreFamilles GenreFamille = TypeGenreFamilles::GF_Matieres;
    uint32_t IdentFamille = 0;
    uint32_t IdentSousFamille = 0;
};
ORV_RECORD_NET(TypeNetRelationFamille, ORV_CHAMP(Ident), ORV_CHAMP(IdentElement), ORV_CHAMP(GenreFamille),
               ORV_CHAMP(IdentFamille), ORV_CHAMP(IdentSousFamille));

// The element is in the table its genre names (the genre is copied before it); family,
// sub-family and element are required. A genre out of range, a damaged byte, reads 0 with
// no error rather than a resource.
template <>
struct TCorrespondance<TypeRelationFamille, TypeNetRelationFamille> {
    using A = TypeRelationFamille;
    using N = TypeNetRelationFamille;
    using G = TypeGenreFamilles;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::GenreFamille, &N::GenreFamille),
              Reference<&A::NumeroFamille>(&N::IdentFamille, cRequise),
              Reference<&A::NumeroSousFamille>(&N::IdentSousFamille, cRequise),
              ReferenceSelon(&A::GenreFamille, &A::NumeroElement, &N::IdentElement, cRequise,
                             Genre<G::GF_Matieres, TXiMatiere>(), Genre<G::GF_Professeurs, TXiRessource>(),
                             Genre<G::GF_Classes, TXiRessource>(), Genre<G::GF_Eleves, TXiEleve>(),
                             Genre<G::GF_Salles, TXiRessource>(), Genre<G::GF_Cursus, TXiCursus>(),
                             Genre<G::GF_Modules, TXiModule>(), Genre<G::GF_Cours, TXiCours>()));
    static TDescriptionSQLDeclaree SQL();
};

class TNetRelationFamille final : public TFormeDeclaree<TypeRelationFamille, TypeNetRelationFamille> {
    ORV_CLASSE(TNetRelationFamille, TNetXiOV)
    ORV_LIGNE_ET_ECRITURE_DECLAREES(TypeRelationFamille, TypeNetRelationFamille)
    using TFormeDeclaree::TFormeDeclaree;
    // A course's membership marks that course modified before and after.
    void AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) override;
    void ApresOperationArticle(int32_t AOperation, uint32_t ANumero) override;

private:
    void MarquerCoursDeMembre(uint32_t ANumero);
};

struct TypeNetRegroupementCours {
    uint32_t Ident = 0;
    TypeChaineCourte8 Nom;
};
ORV_RECORD_NET(TypeNetRegroupementCours, ORV_CHAMP(Ident), ORV_CHAMP(Nom));
template <>
struct TCorrespondance<TypeRegroupementCours, TypeNetRegroupementCours> {
    using A = TypeRegroupementCours;
    using N = TypeNetRegroupementCours;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom));
    static TDescriptionSQLDeclaree SQL();
};

// Before 8.0.0 the name was an ANSI short string.
struct TypeNetRegroupementCoursAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte8Ansi Nom;
};
ORV_RECORD_NET(TypeNetRegroupementCoursAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

class TNetRegroupementCoursAvant8_0_0
    : public TNetXiOVTypeAncien<TypeRegroupementCours, TypeNetRegroupementCoursAvant8_0_0> {
    ORV_CLASSE(TNetRegroupementCoursAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetRegroupementCoursAvant8_0_0& ANet,
                               TypeRegroupementCours& AArticle, Ref<IResultat>& AErreur, bool AMode) override;
};

struct TypeNetMemoCours {
    uint32_t Ident = 0;
    QString Texte;
};
ORV_RECORD_NET(TypeNetMemoCours, ORV_CHAMP(Ident), ORV_CHAMP(Texte));
template <>
struct TCorrespondance<TypeMemoCours, TypeNetMemoCours> {
    using A = TypeMemoCours;
    using N = TypeNetMemoCours;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Texte, &N::Texte));
    static TDescriptionSQLDeclaree SQL();
};

// Before 8.0.0: 260 bytes, the text an ANSI short string of 255.
struct TypeNetMemoCoursAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourteAnsi<255> Texte;
};
ORV_RECORD_NET(TypeNetMemoCoursAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Texte));

class TNetMemoCoursAvant8_0_0 : public TNetXiOVTypeAncien<TypeMemoCours, TypeNetMemoCoursAvant8_0_0> {
    ORV_CLASSE(TNetMemoCoursAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetMemoCoursAvant8_0_0& ANet, TypeMemoCours& AArticle,
                               Ref<IResultat>& AErreur, bool AMode) override;
};

// A wish or an availability over a span of places, shared with the resources' own.
struct TypeNetDisponibilite {
    uint32_t Ident = 0;
    int32_t IdentArticle = 0;
    TypeGenreDisponibilite Genre = TypeGenreDisponibilite::GRVoeu;
    int32_t PlaceDebut = 0;
    int32_t PlaceFin = 0;
    TypeDomaine DomaineDisponibilite;
};
ORV_RECORD_NET(TypeNetDisponibilite, ORV_CHAMP(Ident), ORV_CHAMP(IdentArticle), ORV_CHAMP(Genre),
               ORV_CHAMP(PlaceDebut), ORV_CHAMP(PlaceFin), ORV_CHAMP(DomaineDisponibilite));

// Moves the span to the current grid when the base reads with the time-grid option;
// false when no place of it is left.
bool ConvertirPlageDisponibiliteNet(TNetXiOV& ATable, int32_t& APlaceDebut, int32_t& APlaceFin);

// An availability of the owner row NR, required, in the table its record declares; the
// time grid is consulted for the conversion the read ends with.
template <class TArticle, uint32_t TArticle::*NR>
constexpr auto ChampsDisponibilite() {
    using A = TArticle;
    using N = TypeNetDisponibilite;
    return Liste(Copie(&A::Ident, &N::Ident), Reference<NR>(&N::IdentArticle, cRequise),
                 Copie(&A::Genre, &N::Genre), Copie(&A::PlaceDebut, &N::PlaceDebut),
                 Copie(&A::PlaceFin, &N::PlaceFin), Copie(&A::DomaineDisponibilite, &N::DomaineDisponibilite),
                 Consulte<TParametresTemps>());
}
// The availability tables' SQL table, ATable, on the owner's reference "IDENTARTICLE" by
// key ACleOwner.
TDescriptionSQLDeclaree DisponibiliteSQL(const char16_t* ATable, const char16_t* ACleOwner);

template <>
struct TCorrespondance<TypeDisponibiliteCours, TypeNetDisponibilite> {
    static constexpr auto Champs =
        ChampsDisponibilite<TypeDisponibiliteCours, &TypeDisponibiliteCours::NumeroCours>();
    static TDescriptionSQLDeclaree SQL() {
        return DisponibiliteSQL(u"ORV_DISPONIBILITECOURS", u"FK_DISPONIBILITECOURSCOURS");
    }
};

// An owner whose span does not survive a grid conversion becomes 0.
template <class TArticle, uint32_t TArticle::*NR>
void ConvertirPlageDisponibiliteLue(TNetXiOV& ATable, TArticle& AArticle) {
    if (!ConvertirPlageDisponibiliteNet(ATable, AArticle.PlaceDebut, AArticle.PlaceFin)) AArticle.*NR = 0;
}
template <class TArticle, uint32_t TArticle::*NR>
using TNetDisponibilite =
    TFormeDeclareePuis<TArticle, TypeNetDisponibilite, &ConvertirPlageDisponibiliteLue<TArticle, NR>>;

using TNetDisponibiliteCours_Base =
    TNetDisponibilite<TypeDisponibiliteCours, &TypeDisponibiliteCours::NumeroCours>;

class TNetDisponibiliteCours : public TNetDisponibiliteCours_Base {
    ORV_CLASSE(TNetDisponibiliteCours, TNetXiOV)
public:
    using TNetDisponibiliteCours_Base::TNetDisponibiliteCours_Base;
    void AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) override;
    void ApresOperationArticle(int32_t AOperation, uint32_t ANumero) override;

private:
    void MarquerCoursDeDisponibilite(uint32_t ANumero);
};

// The administered party of bases before 8.0.0: the genre, then either the group's name
// (an ANSI short string of 32) or the user's encrypted login, in 36 bytes.
struct TypeNetAdministreAnsi {
    TypeGenreAdministre Genre = TypeGenreAdministre::Grp;
    std::array<uint8_t, 36> Nom{};
};
ORV_RECORD_NET(TypeNetAdministreAnsi, ORV_CHAMP(Genre), ORV_CHAMP(Nom));

struct TypeNetProtectionCours {
    uint32_t Ident = 0;
    uint32_t IdentCours = 0;
    TypeNetAdministre NetAdministre;
};
ORV_RECORD_NET(TypeNetProtectionCours, ORV_CHAMP(Ident), ORV_CHAMP(IdentCours), ORV_CHAMP(NetAdministre));

struct TypeNetProtectionCoursAvant8_0_0 {
    uint32_t Ident = 0;
    uint32_t IdentCours = 0;
    TypeNetAdministreAnsi NetAdministre;
};
ORV_RECORD_NET(TypeNetProtectionCoursAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentCours),
               ORV_CHAMP(NetAdministre));

// The administered party both ways, through the user-copy queries; failures go to AErreur.
void NetAdministreEnAdministre(TNetXiOV& ATable, const TypeNetAdministre& ANet, TypeAdministre& AAdministre,
                               Ref<IResultat>& AErreur);
void AdministreEnNetAdministre(TNetXiOV& ATable, const TypeAdministre& AAdministre, TypeNetAdministre& ANet,
                               Ref<IResultat>& AErreur);
// The SQL description of a protection table: its ident, AAvant, the protected row's
// reference AColonne (to ATableProtegee, by key "FK_" + ACourt + ASuffixeProtege), then
// the party; ACourt shortens the names of the primary key (AClePrimaire) and of the two
// keys to the copies.
void DeclarerProtectionSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable,
                           const QString& ANomTable, const QString& AColonne, const QString& AClePrimaire,
                           const QString& ACourt, const QString& ATableProtegee,
                           const QString& ASuffixeProtege = u"_COURS"_qs,
                           const std::vector<TColonneSQLNet>& AAvant = {});
// The protection tables' SQL columns after the protected row's: the genre's text, and the
// party's ident in the column of its genre, the other column empty.
void RemplirAdministreSQL(TDictionnaireStructureChamp& AChamps, const TypeNetAdministre& ANet);
// The party of a form before 8.0.0, a group by its name, a user by its login; an
// out-of-range genre refuses the article.
void LireAdministreAnsiNet(TNetXiOV& ATable, const TypeNetAdministreAnsi& ANet, TypeAdministre& AAdministre);

// A protection's fields: its ident and the protected row NR (net field NI), required, in
// the table its record declares; the party, looked up among the user and group copies,
// is the form's.
template <class TArticle, class TNet, uint32_t TArticle::*NR, uint32_t TNet::*NI>
constexpr auto ChampsProtection() {
    return Liste(Copie(&TArticle::Ident, &TNet::Ident), Reference<NR>(NI, cRequise),
                 Ignore(&TNet::NetAdministre), Consulte<TXiCopieUtilisateur>(),
                 Consulte<TXiCopieGroupeUtilisateur>());
}

template <>
struct TCorrespondance<TypeProtectionCours, TypeNetProtectionCours> {
    static constexpr auto Champs =
        ChampsProtection<TypeProtectionCours, TypeNetProtectionCours, &TypeProtectionCours::NumeroCours,
                         &TypeNetProtectionCours::IdentCours>();
};

// A protection: the declared fields, then the party allowed on the row, through the
// user-copy queries, which need the form.
template <class TArticle, class TNet>
class TNetProtection : public TFormeDeclaree<TArticle, TNet> {
public:
    using TFormeDeclaree<TArticle, TNet>::TFormeDeclaree;
    void ConvertirNetEnArticle(const TNet& ANet, TArticle& AArticle, Ref<IResultat>& AErreur,
                               bool AMode) override {
        TFormeDeclaree<TArticle, TNet>::ConvertirNetEnArticle(ANet, AArticle, AErreur, AMode);
        NetAdministreEnAdministre(*this, ANet.NetAdministre, AArticle.Administre, AErreur);
    }
    void ConvertirArticleEnNet(const TArticle& AArticle, TNet& ANet, Ref<IResultat>& AErreur,
                               uint32_t ANumero, bool AMode) override {
        TFormeDeclaree<TArticle, TNet>::ConvertirArticleEnNet(AArticle, ANet, AErreur, ANumero, AMode);
        AdministreEnNetAdministre(*this, AArticle.Administre, ANet.NetAdministre, AErreur);
    }

protected:
    void ConvertirNetLuEnArticle(TNet& ANet, TArticle& AArticle, Ref<IResultat>& AErreur,
                                 bool AMode) override {
        TFormeDeclaree<TArticle, TNet>::ConvertirNetLuEnArticle(ANet, AArticle, AErreur, AMode);
        NetAdministreEnAdministre(*this, ANet.NetAdministre, AArticle.Administre, AErreur);
    }
};

using TNetProtectionCours_Base = TNetProtection<TypeProtectionCours, TypeNetProtectionCours>;

class TNetProtectionCours : public TNetProtectionCours_Base {
    ORV_CLASSE(TNetProtectionCours, TNetXiOV)
public:
    using TNetProtectionCours_Base::TNetProtectionCours_Base;
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) override;
};

// Reads the course; the old party is refused when its genre is out of range. Matching it
// to a copy by name or login is left to the users' conversions: until then it stays 0.
class TNetProtectionCoursAvant8_0_0
    : public TNetXiOVTypeAncien<TypeProtectionCours, TypeNetProtectionCoursAvant8_0_0> {
    ORV_CLASSE(TNetProtectionCoursAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetProtectionCoursAvant8_0_0& ANet, TypeProtectionCours& AArticle,
                               Ref<IResultat>& AErreur, bool AMode) override;
};

// Declares the forms of the course relations and satellites to the net base.
void DeclarerFormesNetRelationsCours();

}  // namespace orv
