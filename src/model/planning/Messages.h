// Message models: letter models (a document file with a letterhead), SMS models (a short
// text) and e-mail models (a subject and a body), shared by the client products of the
// family, each saying which products offer it. Fields named with a leading "_" hold the
// ordinal of an enumeration: written through a conversion that checks its range, read back
// by taking the ordinal.
#pragma once

#include <QString>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TXiEntete;
class TXiFichierExterne;

ORV_RESOURCESTRING(Messages_RS_PasUnEnumere, u"AValeur doit être un énuméré ou un ensemble");
ORV_RESOURCESTRING(Messages_RS_HorsLimites, u"Valeur hors limites");

ORV_RESOURCESTRING(Messages_RS_CM_MotDePasse, u"Mot de passe");
ORV_RESOURCESTRING(Messages_RS_CM_Divers, u"Divers");
ORV_RESOURCESTRING(Messages_RS_CM_Absence, u"Absence");
ORV_RESOURCESTRING(Messages_RS_CM_Stage, u"Stage");
ORV_RESOURCESTRING(Messages_RS_CM_Absenteisme, u"Absentéisme");
ORV_RESOURCESTRING(Messages_RS_GIM_Enseignant, u"Enseignant");
ORV_RESOURCESTRING(Messages_RS_GIM_Etudiant, u"Etudiant");
ORV_RESOURCESTRING(Messages_RS_GIM_Parent, u"Parent");
ORV_RESOURCESTRING(Messages_RS_GIM_Personnel, u"Personnel");
ORV_RESOURCESTRING(Messages_RS_GIM_ResponsableEntreprise, u"Responsable d'entreprise");
ORV_RESOURCESTRING(Messages_RS_GIM_MaitreDeStage, u"Maître de stage");
ORV_RESOURCESTRING(Messages_RS_OVM_Etudiants, u"Etudiants");
ORV_RESOURCESTRING(Messages_RS_CMM_FicheCours, u"Fiche Cours");
ORV_RESOURCESTRING(Messages_RS_CMM_DemandeResa, u"Demande Réservation");
ORV_RESOURCESTRING(Messages_RS_CMM_Divers, u"Divers");
ORV_RESOURCESTRING(Messages_RS_CMM_Annulation, u"Annulation de cours");

// --- enumerations ---

enum class TypeCategorieMessage : uint8_t {
    CM_MotDePasse = 0,
    CM_Divers = 1,
    CM_Absence = 2,
    CM_Stage = 3,
    CM_Absenteisme = 4,
};
ORV_ENUMERATION(TypeCategorieMessage, "CM_MotDePasse", "CM_Divers", "CM_Absence", "CM_Stage",
                "CM_Absenteisme");

// The kinds of person a message goes to or is about.
enum class TypeGenreIndividuMessage : uint8_t {
    GIM_Enseignant = 0,
    GIM_Etudiant = 1,
    GIM_Parent = 2,
    GIM_Personnel = 3,
    GIM_ResponsableEntreprise = 4,
    GIM_MaitreDeStage = 5,
};
ORV_ENUMERATION(TypeGenreIndividuMessage, "GIM_Enseignant", "GIM_Etudiant", "GIM_Parent", "GIM_Personnel",
                "GIM_ResponsableEntreprise", "GIM_MaitreDeStage");

enum class TypeOptionVisibiliteMessage : uint8_t {
    OVM_Etudiants = 0,
};
ORV_ENUMERATION(TypeOptionVisibiliteMessage, "OVM_Etudiants");
using TypeOptionsVisibiliteMessage = TEnsemble<TypeOptionVisibiliteMessage>;

enum class TypeCategorieModeleMail : uint8_t {
    CMM_FicheCours = 0,
    CMM_DemandeResa = 1,
    CMM_Divers = 2,
    CMM_Annulation = 3,
};
ORV_ENUMERATION(TypeCategorieModeleMail, "CMM_FicheCours", "CMM_DemandeResa", "CMM_Divers", "CMM_Annulation");

// The user's own model, then the predefined letters.
enum class TypeOrigineCreationLettreType : uint8_t {
    OCLT_Utilisateur = 0,
    OCLT_Pre_EnsMotDePasse = 1,
    OCLT_Pre_EtuReleveAbs = 2,
    OCLT_Pre_ParReleveAbs = 3,
    OCLT_Pre_EtuMotDePasse = 4,
    OCLT_Pre_PersonnelMotDePasse = 5,
    OCLT_Pre_EtuAbsenteisme = 6,
    OCLT_Pre_ParAbsenteisme = 7,
    OCLT_Pre_EtuDemandeJustif = 8,
    OCLT_Pre_ParDemandeJustif = 9,
};
ORV_ENUMERATION(TypeOrigineCreationLettreType, "OCLT_Utilisateur", "OCLT_Pre_EnsMotDePasse",
                "OCLT_Pre_EtuReleveAbs", "OCLT_Pre_ParReleveAbs", "OCLT_Pre_EtuMotDePasse",
                "OCLT_Pre_PersonnelMotDePasse", "OCLT_Pre_EtuAbsenteisme", "OCLT_Pre_ParAbsenteisme",
                "OCLT_Pre_EtuDemandeJustif", "OCLT_Pre_ParDemandeJustif");

enum class TypeOrigineCreationSMSType : uint8_t {
    OCSMST_Utilisateur = 0,
    OCSMST_Expl_EnsBonneRentree = 1,  // the example start-of-year SMS to teachers
};
ORV_ENUMERATION(TypeOrigineCreationSMSType, "OCSMST_Utilisateur", "OCSMST_Expl_EnsBonneRentree");

enum class TypeOrigineCreationMailType : uint8_t {
    OCMT_Utilisateur = 0,
};
ORV_ENUMERATION(TypeOrigineCreationMailType, "OCMT_Utilisateur");

// The client products of the family, values 1 to 4 of the product kinds; this server's
// product is PKX_OV.
enum class TypeProduitMessage : uint8_t {
    PKX_PENDRIX = 1,
    PKX_TARQUO = 2,
    PKX_SEMRAVEL = 3,
    PKX_OV = 4,
};
const TypeDesc& orvTypeDesc(TypeProduitMessage*);
// One byte, bit n for value n.
using TypeProduitsMessage = TEnsembleOrdinal<1, 4>;

// --- conversions ---

// The ordinal of a value of an enumeration E. Raises EConvertError when E is not an
// enumeration, ERangeError when the ordinal is outside E.
template <class E>
requires EnumerationDeclaree<E> int32_t ValeurEnumereeEnEntier(E AValeur) {
    const auto ordinal = int64_t(AValeur);
    if (ordinal < 0 || ordinal >= InfoEnumeration<E>.Nombre)
        throw ERangeError(LoadResString(Messages_RS_HorsLimites));
    return int32_t(ordinal);
}
template <class E>
int32_t ValeurEnumereeEnEntier(E) {
    throw EConvertError(LoadResString(Messages_RS_PasUnEnumere));
}

int32_t CategorieMessageEnEntier(TypeCategorieMessage AValeur);
int32_t GenreIndividuMessageEnEntier(TypeGenreIndividuMessage AValeur);
int32_t CategorieModeleMailEnEntier(TypeCategorieModeleMail AValeur);

// The user texts of one value; empty outside the type.
QString CategorieMessageEnString(TypeCategorieMessage AValeur);
QString GenreIndividuMessageEnString(TypeGenreIndividuMessage AValeur);
QString CategorieModeleMailEnString(TypeCategorieModeleMail AValeur);
QString OptionVisibiliteMessageEnString(TypeOptionVisibiliteMessage AValeur);
// The texts of the members joined by ", ".
QString OptionsVisibiliteMessageEnString(const TypeOptionsVisibiliteMessage& AOptions);

// _OptionsVisibilite as stored and as a set.
struct TMethodesEnsembleOptionVisibiliteMessage {
    static uint32_t EnsembleEnCardinal(const TypeOptionsVisibiliteMessage& AEnsemble);
    static TypeOptionsVisibiliteMessage CardinalEnEnsemble(uint32_t AValeur);
};

// The external file's name of a letter model: its name.
QString NomFichierLettreType(const QString& ANom);

// --- letter models ---

struct TypeLettreTypeCP {
    uint32_t Ident = 0;
    int32_t _OrigineCreation = 0;  // TypeOrigineCreationLettreType
    QString Libelle;
    int32_t _Categorie = 0;                // TypeCategorieMessage
    uint32_t IdentLettreTypeSuivante = 0;  // ident of the follow-up model, 0 for none
    uint32_t DelaiLettreTypeSuivante = 0;
    uint32_t NumeroFichierExterne = 0;  // the model's document, mandatory
    TDateTime DateCreation = 0;
    int32_t _GenreDestinataire = 0;  // TypeGenreIndividuMessage
    int32_t _GenreCible = 0;         // TypeGenreIndividuMessage
    bool ProposeeParDefaut = false;
    TypeProduitsMessage ProduitsUtilisateurs;
    uint32_t _OptionsVisibilite = 0;  // TypeOptionsVisibiliteMessage
    bool FichierPresent = false;
    bool EstExtrait = false;
    uint32_t NumeroEntete = 0;  // 0 for none
};
ORV_RECORD(TypeLettreTypeCP, ORV_CHAMP(Ident), ORV_CHAMP(_OrigineCreation), ORV_CHAMP(Libelle),
           ORV_CHAMP(_Categorie), ORV_CHAMP(IdentLettreTypeSuivante), ORV_CHAMP(DelaiLettreTypeSuivante),
           ORV_CHAMP(NumeroFichierExterne), ORV_CHAMP(DateCreation), ORV_CHAMP(_GenreDestinataire),
           ORV_CHAMP(_GenreCible), ORV_CHAMP(ProposeeParDefaut), ORV_CHAMP(ProduitsUtilisateurs),
           ORV_CHAMP(_OptionsVisibilite), ORV_CHAMP(FichierPresent), ORV_CHAMP(EstExtrait),
           ORV_CHAMP(NumeroEntete));
ORV_REFERENCES(TypeLettreTypeCP, ORV_VERS(NumeroFichierExterne, TXiFichierExterne),
               ORV_VERS_OU_ZERO(NumeroEntete, TXiEntete));

class TXiLettreTypeCP_Base : public TXiClientServeur<TypeLettreTypeCP> {
    ORV_CLASSE(TXiLettreTypeCP_Base, TXiClientServeur<TypeLettreTypeCP>)
public:
    using L = TypeLettreTypeCP;
    using TCleLibelle = TCle<Champ<&L::Libelle>>;
    using TCleLibelleDestinataire = TCle<Champ<&L::Libelle>, Champ<&L::_GenreDestinataire>>;
    using TCleCategorieLibelle = TCle<Champ<&L::_Categorie>, Champ<&L::Libelle>>;
    using TCleDestinataireCategorieLibelle =
        TCle<Champ<&L::_GenreDestinataire>, Champ<&L::_Categorie>, Champ<&L::Libelle>>;
    using TCleDestinataireOrigine = TCle<Champ<&L::_GenreDestinataire>, Champ<&L::_OrigineCreation>>;
    using TCleEntete = TCle<Champ<&L::NumeroEntete>>;
    using TCleFichierExterne = TCle<Champ<&L::NumeroFichierExterne>>;
    using TCleSuivante = TCle<Champ<&L::IdentLettreTypeSuivante>>;

    TXiLettreTypeCP_Base(TXiEntete* AEntetes, TXiFichierExterne* AFichiersExternes);
    void DeclarerReferences() override;

    // The models whose follow-up is the model of ident AIdent, in number order.
    std::vector<uint32_t> LettresTypesPrecedentes(uint32_t AIdent);
    // 0 when no model for that kind of recipient bears that name.
    uint32_t ChercherParLibelle(const QString& ALibelle, TypeGenreIndividuMessage AGenreDestinataire);
    // The models for a kind of recipient made as that origin, in key order.
    std::vector<uint32_t> LettresTypesDOrigine(TypeGenreIndividuMessage AGenreDestinataire,
                                               TypeOrigineCreationLettreType AOrigine);

protected:
    TXiEntete* FEntetes;
    TXiFichierExterne* FFichiersExternes;
    TIndexComparaison<L, TCleLibelle>* FCleLibelle;
    TIndexComparaison<L, TCleLibelleDestinataire>* FCleLibelleDestinataire;  // unique
    TIndexComparaison<L, TCleCategorieLibelle>* FCleCategorieLibelle;
    TIndexComparaison<L, TCleDestinataireCategorieLibelle>* FCleDestinataireCategorieLibelle;
    TIndexComparaison<L, TCleDestinataireOrigine>* FCleDestinataireOrigine;
    TIndexComparaison<L, TCleEntete>* FCleEntete;
    TIndexComparaison<L, TCleFichierExterne>* FCleFichierExterne;
    TIndexComparaison<L, TCleSuivante>* FCleSuivante;
};

class TXiLettreTypeCP : public TXiLettreTypeCP_Base {
    ORV_CLASSE(TXiLettreTypeCP, TXiLettreTypeCP_Base)
public:
    using TXiLettreTypeCP_Base::TXiLettreTypeCP_Base;

    // A protected model (a predefined one) is never deleted.
    void ProtegerLettreType(uint32_t n);
    bool EstProtegee(uint32_t n) const { return FProtegees.Contains(n); }
    bool EstSupprimable(uint32_t n) override { return !FProtegees.Contains(n); }
    // Emptying forgets the protected models.
    void Vider() override;

private:
    TypeEnsembleCardinal FProtegees;
};

class TXiLettreType : public TXiLettreTypeCP {
    ORV_CLASSE(TXiLettreType, TXiLettreTypeCP)
public:
    ~TXiLettreType() override;
    using TXiLettreTypeCP::TXiLettreTypeCP;

    // The folder the predefined models' documents are read from: "Courrier" in the data
    // folder (a program folder may be read-only and is shared by every base).
    static QString RepertoireCourriers();
};

// --- SMS models ---

struct TypeSMSTypeCP {
    uint32_t Ident = 0;
    int32_t _OrigineCreation = 0;    // TypeOrigineCreationSMSType
    int32_t _GenreDestinataire = 0;  // TypeGenreIndividuMessage
    int32_t _Categorie = 0;          // TypeCategorieMessage
    QString Libelle;
    QString Texte;
    bool ProposeParDefaut = false;
    TypeProduitsMessage ProduitsUtilisateurs;
    uint32_t _OptionsVisibilite = 0;  // TypeOptionsVisibiliteMessage
};
ORV_RECORD(TypeSMSTypeCP, ORV_CHAMP(Ident), ORV_CHAMP(_OrigineCreation), ORV_CHAMP(_GenreDestinataire),
           ORV_CHAMP(_Categorie), ORV_CHAMP(Libelle), ORV_CHAMP(Texte), ORV_CHAMP(ProposeParDefaut),
           ORV_CHAMP(ProduitsUtilisateurs), ORV_CHAMP(_OptionsVisibilite));

class TXiSMSTypeCP_Base : public TXiClientServeur<TypeSMSTypeCP> {
    ORV_CLASSE(TXiSMSTypeCP_Base, TXiClientServeur<TypeSMSTypeCP>)
public:
    using S = TypeSMSTypeCP;
    using TCleDestinataireLibelle = TCle<Champ<&S::_GenreDestinataire>, Champ<&S::Libelle>>;
    using TCleCategorieLibelle = TCle<Champ<&S::_Categorie>, Champ<&S::Libelle>>;
    using TCleDestinataireCategorieLibelle =
        TCle<Champ<&S::_GenreDestinataire>, Champ<&S::_Categorie>, Champ<&S::Libelle>>;

    TXiSMSTypeCP_Base();

    // 0 when no model of that category bears that name.
    uint32_t ChercherParCategorieEtLibelle(TypeCategorieMessage ACategorie, const QString& ALibelle);

protected:
    TIndexComparaison<S, TCleDestinataireLibelle>* FCleDestinataireLibelle;  // unique
    TIndexComparaison<S, TCleCategorieLibelle>* FCleCategorieLibelle;        // unique
    TIndexComparaison<S, TCleDestinataireCategorieLibelle>* FCleDestinataireCategorieLibelle;
};

class TXiSMSTypeCP : public TXiSMSTypeCP_Base {
    ORV_CLASSE(TXiSMSTypeCP, TXiSMSTypeCP_Base)
public:
    using TXiSMSTypeCP_Base::TXiSMSTypeCP_Base;

    // A protected model is neither changed nor deleted.
    void ProtegerSMSType(uint32_t n);
    bool EstModifiable(uint32_t n) override { return !FProteges.Contains(n); }
    bool EstSupprimable(uint32_t n) override { return !FProteges.Contains(n); }
    // Emptying forgets the protected models.
    void Vider() override;

private:
    TypeEnsembleCardinal FProteges;
};

class TXiSMSType : public TXiSMSTypeCP {
    ORV_CLASSE(TXiSMSType, TXiSMSTypeCP)
public:
    ~TXiSMSType() override;
    using TXiSMSTypeCP::TXiSMSTypeCP;
};

// --- e-mail models ---

struct TypeMailTypeCP {
    uint32_t Ident = 0;
    int32_t _OrigineCreation = 0;  // TypeOrigineCreationMailType
    int32_t _Categorie = 0;        // TypeCategorieModeleMail
    QString Libelle;
    QString Objet;
    QString Texte;
    TypeProduitsMessage ProduitsUtilisateurs;
    uint32_t _OptionsVisibilite = 0;  // TypeOptionsVisibiliteMessage
};
ORV_RECORD(TypeMailTypeCP, ORV_CHAMP(Ident), ORV_CHAMP(_OrigineCreation), ORV_CHAMP(_Categorie),
           ORV_CHAMP(Libelle), ORV_CHAMP(Objet), ORV_CHAMP(Texte), ORV_CHAMP(ProduitsUtilisateurs),
           ORV_CHAMP(_OptionsVisibilite));

class TXiMailTypeCP_Base : public TXiClientServeur<TypeMailTypeCP> {
    ORV_CLASSE(TXiMailTypeCP_Base, TXiClientServeur<TypeMailTypeCP>)
public:
    using TCleCategorieLibelle = TCle<Champ<&TypeMailTypeCP::_Categorie>, Champ<&TypeMailTypeCP::Libelle>>;
    TXiMailTypeCP_Base();

    // 0 when no model of that category bears that name.
    uint32_t ChercherParCategorieEtLibelle(TypeCategorieModeleMail ACategorie, const QString& ALibelle);

protected:
    TIndexComparaison<TypeMailTypeCP, TCleCategorieLibelle>* FCleCategorieLibelle;  // unique
};

class TXiMailTypeCP : public TXiMailTypeCP_Base {
    ORV_CLASSE(TXiMailTypeCP, TXiMailTypeCP_Base)
public:
    using TXiMailTypeCP_Base::TXiMailTypeCP_Base;
};

class TXiMailType : public TXiMailTypeCP {
    ORV_CLASSE(TXiMailType, TXiMailTypeCP)
public:
    ~TXiMailType() override;
    using TXiMailTypeCP::TXiMailTypeCP;
};

}  // namespace orv
