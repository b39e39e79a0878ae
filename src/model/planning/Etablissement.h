// The establishments a planning is made for (one of them the main one) and their kinds,
// the letterheads printed at the top of letters (one of them the main one) and the print
// formats users save, each kept as an external file.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/ChaineCourte.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TXiFichierExterne;

ORV_RESOURCESTRING(TableOV_Etablissement_RS_NomEtablissementParDefaut, u"Mon établissement");
ORV_RESOURCESTRING(TableOV_Etablissement_RS_RangPrincipal, u"Principal");
ORV_RESOURCESTRING(TableOV_Etablissement_RS_RangSecondaire, u"Secondaire");
ORV_RESOURCESTRING(TableOV_Entete_RS_NomEntetePrincipale, u"Principal");

// How an establishment came to be.
enum class TypeOrigineConstruction : uint8_t {
    OC_NouvelleBase = 0,
    OC_AUTRE = 1,
};
ORV_ENUMERATION(TypeOrigineConstruction, "OC_NouvelleBase", "OC_AUTRE");

// "NouvelleBase" or "Autre"; empty for any other value.
QString OrigineConstructionEnString(TypeOrigineConstruction AOrigine);

enum class TypeGenreFormatImpression : uint8_t {
    GFI_Modele = 0,       // a format model
    GFI_FormatPerso = 1,  // a user's own format
};
ORV_ENUMERATION(TypeGenreFormatImpression, "GFI_Modele", "GFI_FormatPerso");

// The default name of an establishment.
QString GetNomEtablissementParDefaut();
// 0 "Principal", 1 "Secondaire", any other rank empty.
QString RangEtablissementEnString(uint32_t ARang);
// The external file's name of a print format: a model's name gets ".mimp".
QString NomFichierFormat(const QString& ANomDuFormat, TypeGenreFormatImpression AGenreFormat);

// --- kinds of establishment ---

struct TypeGenreEtablissement {
    uint32_t Ident = 0;
    TypeChaineCourte25 Libelle;
};
ORV_RECORD(TypeGenreEtablissement, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));

class TXiGenreEtablissement_Base : public TXiClientServeur<TypeGenreEtablissement> {
    ORV_CLASSE(TXiGenreEtablissement_Base, TXiClientServeur<TypeGenreEtablissement>)
public:
    using TCleLibelle = TCle<Champ<&TypeGenreEtablissement::Libelle>>;
    TXiGenreEtablissement_Base();

    // 0 when no kind bears that name.
    uint32_t ChercherParLibelle(const QString& ALibelle);

protected:
    TIndexComparaison<TypeGenreEtablissement, TCleLibelle>* FCleLibelle;  // unique
};

class TXiGenreEtablissement : public TXiGenreEtablissement_Base {
    ORV_CLASSE(TXiGenreEtablissement, TXiGenreEtablissement_Base)
public:
    ~TXiGenreEtablissement() override;
    using TXiGenreEtablissement_Base::TXiGenreEtablissement_Base;
    bool EstModifiable(uint32_t) override { return true; }
    // Kept while an establishment is of that kind.
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
};

// --- establishments ---

struct TypeEtablissement {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t RangEtablissement = 0;  // 0 the main establishment, 1 a secondary one
    QString Adresse;
    uint32_t NumeroGenreEtablissement = 0;  // 0 for none
    QString NumeroRNE;                      // national registration number
    QString CP;
    QString Ville;
    QString TelSecretariat;
    QString Fax;
    bool Sensible = false;
    TypeOrigineConstruction OrigineConstruction = TypeOrigineConstruction::OC_NouvelleBase;
    QString CheminExportationSemravel;
    QString NumeroHebergement;
};
ORV_RECORD(TypeEtablissement, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(RangEtablissement),
           ORV_CHAMP(Adresse), ORV_CHAMP(NumeroGenreEtablissement), ORV_CHAMP(NumeroRNE), ORV_CHAMP(CP),
           ORV_CHAMP(Ville), ORV_CHAMP(TelSecretariat), ORV_CHAMP(Fax), ORV_CHAMP(Sensible),
           ORV_CHAMP(OrigineConstruction), ORV_CHAMP(CheminExportationSemravel),
           ORV_CHAMP(NumeroHebergement));
ORV_REFERENCES(TypeEtablissement, ORV_VERS_OU_ZERO(NumeroGenreEtablissement, TXiGenreEtablissement));

class TXiEtablissement_Base : public TXiClientServeur<TypeEtablissement> {
    ORV_CLASSE(TXiEtablissement_Base, TXiClientServeur<TypeEtablissement>)
public:
    using E = TypeEtablissement;
    using TCleRang = TCle<Champ<&E::RangEtablissement>>;
    using TCleRNE = TCle<Champ<&E::NumeroRNE>>;
    using TCleGenre = TCle<Champ<&E::NumeroGenreEtablissement>>;

    explicit TXiEtablissement_Base(TXiGenreEtablissement* AGenres);

    // The establishments of a kind, in key order.
    std::vector<uint32_t> EtablissementsDuGenre(uint32_t AGenre);
    // The first establishment of rank ARang, 0 when none.
    uint32_t PremierEtablissementDeRang(uint32_t ARang);
    // 0 when no establishment bears that registration number.
    uint32_t ChercherParNumeroRNE(const QString& ANumeroRNE);

protected:
    TXiGenreEtablissement* FGenres;
    TIndexComparaison<E, TCleRang>* FCleRang;
    TIndexComparaison<E, TCleRNE>* FCleRNE;  // unique, the empty number too
    TIndexComparaison<E, TCleGenre>* FCleGenre;
};

class TXiEtablissement : public TXiEtablissement_Base {
    ORV_CLASSE(TXiEtablissement, TXiEtablissement_Base)
public:
    using TXiEtablissement_Base::TXiEtablissement_Base;

    // Rank 0, the default name, no kind, not sensitive, built for a new base.
    void RemplirValeursParDefaut(TypeEtablissement& AEtablissement) override;
    bool EstModifiable(uint32_t) override { return true; }
    // Every establishment but the main one.
    bool EstSupprimable(uint32_t n) override { return n == 0 || n != FNumeroEtablissementPrincipal; }

    // The main establishment, 0 when none; a rollback leaves it as it is.
    uint32_t NumeroEtablissementPrincipal() const { return FNumeroEtablissementPrincipal; }
    void SetNumeroEtablissementPrincipal(uint32_t n) { FNumeroEtablissementPrincipal = n; }
    // The first establishment of rank 0, made with the defaults when there is none;
    // records and answers its number.
    uint32_t InitialiserEtablissementPrincipal();

    // Emptying forgets the main establishment.
    void Vider() override;

private:
    uint32_t FNumeroEtablissementPrincipal = 0;
};

// --- letterheads ---

enum class TypeOrigineCreationEntete : uint8_t {
    OCE_Utilisateur = 0,    // made by a user
    OCE_Pre_Principal = 1,  // the main letterhead
};
ORV_ENUMERATION(TypeOrigineCreationEntete, "OCE_Utilisateur", "OCE_Pre_Principal");

enum class TypeAlignementTexte : uint8_t {
    at_Gauche = 0,
    at_Centre = 1,
    at_Droit = 2,
};
ORV_ENUMERATION(TypeAlignementTexte, "at_Gauche", "at_Centre", "at_Droit");

using TypeLogoTexte = std::array<QString, 5>;
using TypeLogoAutorisationTexte = std::array<bool, 5>;
using TypeLogoPolice = std::array<QString, 2>;
using TypeLogoTaille = std::array<uint16_t, 5>;
using TypeLogoStyle = std::array<uint16_t, 5>;
using TypeLogoCouleur = std::array<int32_t, 5>;

// The logo's sizes and the fonts' styles mean what the client that draws letterheads
// says; the server only keeps them.
struct TypeEnteteCP {
    uint32_t Ident = 0;
    TypeOrigineCreationEntete OrigineCreation = TypeOrigineCreationEntete::OCE_Utilisateur;
    QString Libelle;
    bool AfficherLeLogo = false;
    uint32_t TailleR = 0;
    uint32_t TailleB = 0;
    bool AfficherLeTexte = false;
    bool Proportions = false;
    bool AffichageADroite = false;
    bool AffichageCadre = false;
    TypeLogoTexte Texte;
    TypeLogoAutorisationTexte AutorisationTexte{};
    TypeLogoPolice Police;
    TypeLogoTaille Height{};
    TypeLogoStyle Style{};
    TypeLogoCouleur Couleur{};
    TypeAlignementTexte AlignementTexte = TypeAlignementTexte::at_Gauche;
    QByteArray Logo;  // the picture as stored bytes
};
ORV_RECORD(TypeEnteteCP, ORV_CHAMP(Ident), ORV_CHAMP(OrigineCreation), ORV_CHAMP(Libelle),
           ORV_CHAMP(AfficherLeLogo), ORV_CHAMP(TailleR), ORV_CHAMP(TailleB), ORV_CHAMP(AfficherLeTexte),
           ORV_CHAMP(Proportions), ORV_CHAMP(AffichageADroite), ORV_CHAMP(AffichageCadre), ORV_CHAMP(Texte),
           ORV_CHAMP(AutorisationTexte), ORV_CHAMP(Police), ORV_CHAMP(Height), ORV_CHAMP(Style),
           ORV_CHAMP(Couleur), ORV_CHAMP(AlignementTexte), ORV_CHAMP(Logo));

class TXiEnteteCP_Base : public TXiClientServeur<TypeEnteteCP> {
    ORV_CLASSE(TXiEnteteCP_Base, TXiClientServeur<TypeEnteteCP>)
public:
    using TCleLibelle = TCle<Champ<&TypeEnteteCP::Libelle>>;
    using TCleOrigine = TCle<Champ<&TypeEnteteCP::OrigineCreation>>;
    TXiEnteteCP_Base();

    // 0 when no letterhead bears that name.
    uint32_t ChercherParLibelle(const QString& ALibelle);
    // The letterhead made as the main one, 0 when none.
    uint32_t ChercherEntetePrincipale();

protected:
    TIndexComparaison<TypeEnteteCP, TCleLibelle>* FCleLibelle;  // unique
    // Unique, holding only the main letterhead.
    TIndexComparaison<TypeEnteteCP, TCleOrigine>* FCleOrigine;
};

class TXiEnteteCP : public TXiEnteteCP_Base {
    ORV_CLASSE(TXiEnteteCP, TXiEnteteCP_Base)
public:
    using TXiEnteteCP_Base::TXiEnteteCP_Base;

    // A user's letterhead showing logo, frame and every line, sizes 9 9 8 8 8 and styles
    // 2 2 0 1 0, logo 84 by 84.
    void RemplirValeursParDefaut(TypeEnteteCP& AEntete) override;
    bool EstModifiable(uint32_t) override { return true; }
    // Every letterhead but the main one.
    bool EstSupprimable(uint32_t n) override { return n == 0 || n != FNumeroEntetePrincipale; }

    // The main letterhead, 0 when none; a rollback gives it back.
    uint32_t NumeroEntetePrincipale() const { return FNumeroEntetePrincipale; }
    void SetNumeroEntetePrincipale(uint32_t n) {
        AvantChangementEtat();
        FNumeroEntetePrincipale = n;
    }
    // The main letterhead, made with the defaults and the name "Principal" when there is
    // none; records and answers its number.
    uint32_t InitialiserEntetePrincipale();

    // Emptying forgets the main letterhead.
    void Vider() override;
    std::unique_ptr<TEtatXi> CreerEtat() const override;
    void SauverEtat(TEtatXi& ADestination) const override;
    void CopierEtat(const TEtatXi& ASource) override;

private:
    uint32_t FNumeroEntetePrincipale = 0;
};

class TXiEntete : public TXiEnteteCP {
    ORV_CLASSE(TXiEntete, TXiEnteteCP)
public:
    ~TXiEntete() override;
    using TXiEnteteCP::TXiEnteteCP;
};

// --- print formats ---

struct TypeFormatImpression {
    uint32_t Ident = 0;
    QString NomDuFormat;
    TypeGenreFormatImpression GenreFormat = TypeGenreFormatImpression::GFI_Modele;
    uint32_t NumeroFichierExterne = 0;  // the file holding the format, mandatory
    TDateTime DateModification = 0;
};
ORV_RECORD(TypeFormatImpression, ORV_CHAMP(Ident), ORV_CHAMP(NomDuFormat), ORV_CHAMP(GenreFormat),
           ORV_CHAMP(NumeroFichierExterne), ORV_CHAMP(DateModification));
ORV_REFERENCES(TypeFormatImpression, ORV_VERS(NumeroFichierExterne, TXiFichierExterne));

class TXiFormatImpression_Base : public TXiClientServeur<TypeFormatImpression> {
    ORV_CLASSE(TXiFormatImpression_Base, TXiClientServeur<TypeFormatImpression>)
public:
    using F = TypeFormatImpression;
    using TCleGenreNom = TCle<Champ<&F::GenreFormat>, Champ<&F::NomDuFormat>>;
    using TCleGenreDate = TCle<Champ<&F::GenreFormat>, Desc<&F::DateModification>, Champ<&F::NomDuFormat>>;
    using TCleFichierExterne = TCle<Champ<&F::NumeroFichierExterne>>;

    explicit TXiFormatImpression_Base(TXiFichierExterne* AFichiersExternes);

    // 0 when no format of that kind bears that name.
    uint32_t ChercherFormat(TypeGenreFormatImpression AGenre, const QString& ANom);
    // The formats of a kind, the most recent first.
    std::vector<uint32_t> FormatsDuGenreParDate(TypeGenreFormatImpression AGenre);

protected:
    TXiFichierExterne* FFichiersExternes;
    TIndexComparaison<F, TCleGenreNom>* FCleGenreNom;    // unique
    TIndexComparaison<F, TCleGenreDate>* FCleGenreDate;  // unique
    TIndexComparaison<F, TCleFichierExterne>* FCleFichierExterne;
};

class TXiFormatImpression : public TXiFormatImpression_Base {
    ORV_CLASSE(TXiFormatImpression, TXiFormatImpression_Base)
public:
    ~TXiFormatImpression() override;
    using TXiFormatImpression_Base::TXiFormatImpression_Base;
};

}  // namespace orv
