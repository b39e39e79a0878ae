// Internships of students: the companies that host them (with their business activity and
// contact person), the functions held there, the supervisors who work in them, each
// student's internships, their date ranges and the documents filed for them.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "model/planning/Eleve.h"
#include "model/reference/Adresse.h"
#include "model/reference/ListesPersonnes.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TXiStage;

class TXiFichierExterne;

ORV_RESOURCESTRING(TableOV_Stage_RS_NomDocumentInvalide, u"Nom de document de stage invalide : \"%s\"");

// A document name that cannot name a file of its internship's folder.
ORV_DECLARE_EXCEPTION(ENomDocumentStageInvalide, Exception);

// --- business activities and functions in a company: two lists of unique names ---

struct TypeActiviteEntreprise {
    uint32_t Ident = 0;
    QString Nom;
};
ORV_RECORD(TypeActiviteEntreprise, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

class TXiActiviteEntreprise_Base : public TXiClientServeur<TypeActiviteEntreprise> {
    ORV_CLASSE(TXiActiviteEntreprise_Base, TXiClientServeur<TypeActiviteEntreprise>)
public:
    using TCleNom = TCle<Champ<&TypeActiviteEntreprise::Nom>>;
    TXiActiviteEntreprise_Base();

protected:
    TIndexComparaison<TypeActiviteEntreprise, TCleNom>* FCleNom;  // unique
};

class TXiActiviteEntreprise : public TXiActiviteEntreprise_Base {
    ORV_CLASSE(TXiActiviteEntreprise, TXiActiviteEntreprise_Base)
public:
    ~TXiActiviteEntreprise() override;
    // Kept while any row of another table names it.
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
    bool EstModifiable(uint32_t) override { return true; }
    // 0 when no activity bears that name.
    uint32_t ChercherParNom(const QString& ANom);
};

struct TypeFonctionDansEntreprise {
    uint32_t Ident = 0;
    QString Nom;
};
ORV_RECORD(TypeFonctionDansEntreprise, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

class TXiFonctionDansEntreprise_Base : public TXiClientServeur<TypeFonctionDansEntreprise> {
    ORV_CLASSE(TXiFonctionDansEntreprise_Base, TXiClientServeur<TypeFonctionDansEntreprise>)
public:
    using TCleNom = TCle<Champ<&TypeFonctionDansEntreprise::Nom>>;
    TXiFonctionDansEntreprise_Base();

protected:
    TIndexComparaison<TypeFonctionDansEntreprise, TCleNom>* FCleNom;  // unique
};

class TXiFonctionDansEntreprise : public TXiFonctionDansEntreprise_Base {
    ORV_CLASSE(TXiFonctionDansEntreprise, TXiFonctionDansEntreprise_Base)
public:
    ~TXiFonctionDansEntreprise() override;
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
    bool EstModifiable(uint32_t) override { return true; }
    // 0 when no function bears that name.
    uint32_t ChercherParNom(const QString& ANom);
};

// --- companies ---

// The contact person of a company.
struct TypeResponsableEntreprise {
    uint32_t NumeroCivilite = 0;  // 0 for none
    QString Nom;
    QString Prenoms;
    uint32_t NumeroFonction = 0;  // 0 for none
    QString Email;
    QString TelephoneFixe;
    TypeTelephonePortable TelephonePortable;
    QString Fax;
};
ORV_RECORD(TypeResponsableEntreprise, ORV_CHAMP(NumeroCivilite), ORV_CHAMP(Nom), ORV_CHAMP(Prenoms),
           ORV_CHAMP(NumeroFonction), ORV_CHAMP(Email), ORV_CHAMP(TelephoneFixe),
           ORV_CHAMP(TelephonePortable), ORV_CHAMP(Fax));
ORV_REFERENCES(TypeResponsableEntreprise, ORV_VERS_OU_ZERO(NumeroCivilite, TXiCivilite),
               ORV_VERS_OU_ZERO(NumeroFonction, TXiFonctionDansEntreprise));

struct TypeEntreprise {
    uint32_t Ident = 0;
    QString Nom;
    TypeAdresse Adresse;
    QString TelephoneFixe;
    TypeTelephonePortable TelephonePortable;
    QString Fax;
    uint32_t NumeroActiviteEntreprise = 0;  // 0 for none
    QString APE;                            // the company's activity code
    TypeResponsableEntreprise Responsable;
};
ORV_RECORD(TypeEntreprise, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Adresse), ORV_CHAMP(TelephoneFixe),
           ORV_CHAMP(TelephonePortable), ORV_CHAMP(Fax), ORV_CHAMP(NumeroActiviteEntreprise), ORV_CHAMP(APE),
           ORV_CHAMP(Responsable));
ORV_REFERENCES(TypeEntreprise, ORV_DANS(Adresse),
               ORV_VERS_OU_ZERO(NumeroActiviteEntreprise, TXiActiviteEntreprise), ORV_DANS(Responsable));

class TXiEntreprise_Base : public TXiClientServeur<TypeEntreprise> {
    ORV_CLASSE(TXiEntreprise_Base, TXiClientServeur<TypeEntreprise>)
public:
    using TCleNom = TCle<Champ<&TypeEntreprise::Nom>>;
    using TCleActivite = TCle<Champ<&TypeEntreprise::NumeroActiviteEntreprise>>;

    TXiEntreprise_Base(TXiActiviteEntreprise* AActivites, TXiCivilite* ACivilites,
                       TXiFonctionDansEntreprise* AFonctions, TXiLieu* ALieux, TXiPays* APays,
                       TXiProvince* AProvinces);

    // By name (names may repeat): the imports and the lists walk it.
    TIndexComparaison<TypeEntreprise, TCleNom>* CleNom() const { return FCleNom; }
    // The companies of a business activity, in ascending number.
    std::vector<uint32_t> GetEntreprisesDeActivite(uint32_t AActivite);

protected:
    TXiActiviteEntreprise* FActivites;
    TXiCivilite* FCivilites;
    TXiFonctionDansEntreprise* FFonctions;
    TXiLieu* FLieux;
    TXiPays* FPays;
    TXiProvince* FProvinces;

    // In declaration order; keys on fields of sub-records name them at run time.
    TIndexComparaison<TypeEntreprise, TCleNom>* FCleNom;
    TIndexComparaison<TypeEntreprise, TCleActivite>* FCleActivite;
    TIndexComparaison<TypeEntreprise>* FCleCiviliteResponsable;
    TIndexComparaison<TypeEntreprise>* FCleFonctionResponsable;
    TIndexComparaison<TypeEntreprise>* FCleVille;
    TIndexComparaison<TypeEntreprise>* FClePays;
    TIndexComparaison<TypeEntreprise>* FCleProvince;
};

class TXiEntreprise : public TXiEntreprise_Base {
    ORV_CLASSE(TXiEntreprise, TXiEntreprise_Base)
public:
    ~TXiEntreprise() override;
    using TXiEntreprise_Base::TXiEntreprise_Base;
};

// --- internship supervisors ---

struct TypeMaitreDeStage {
    uint32_t Ident = 0;
    uint32_t NumeroCivilite = 0;  // 0 for none
    QString Nom;
    QString Prenoms;
    QString Email;
    QString TelephoneFixe;
    TypeTelephonePortable TelephonePortable;
    QString Fax;
    uint32_t NumeroEntreprise = 0;  // mandatory
    uint32_t NumeroFonction = 0;    // 0 for none
};
ORV_RECORD(TypeMaitreDeStage, ORV_CHAMP(Ident), ORV_CHAMP(NumeroCivilite), ORV_CHAMP(Nom), ORV_CHAMP(Prenoms),
           ORV_CHAMP(Email), ORV_CHAMP(TelephoneFixe), ORV_CHAMP(TelephonePortable), ORV_CHAMP(Fax),
           ORV_CHAMP(NumeroEntreprise), ORV_CHAMP(NumeroFonction));
ORV_REFERENCES(TypeMaitreDeStage, ORV_VERS_OU_ZERO(NumeroCivilite, TXiCivilite),
               ORV_VERS(NumeroEntreprise, TXiEntreprise),
               ORV_VERS_OU_ZERO(NumeroFonction, TXiFonctionDansEntreprise));

class TXiMaitreDeStage_Base : public TXiClientServeur<TypeMaitreDeStage> {
    ORV_CLASSE(TXiMaitreDeStage_Base, TXiClientServeur<TypeMaitreDeStage>)
public:
    using M = TypeMaitreDeStage;
    using TCleIdentite = TCle<Champ<&M::Nom>, Champ<&M::Prenoms>, Champ<&M::NumeroEntreprise>>;
    using TCleCivilite = TCle<Champ<&M::NumeroCivilite>>;
    using TCleEntreprise = TCle<Champ<&M::NumeroEntreprise>>;
    using TCleFonction = TCle<Champ<&M::NumeroFonction>>;

    TXiMaitreDeStage_Base(TXiCivilite* ACivilites, TXiEntreprise* AEntreprises,
                          TXiFonctionDansEntreprise* AFonctions);

    // The supervisors of a company, in ascending number.
    std::vector<uint32_t> GetMaitresDeEntreprise(uint32_t AEntreprise);

protected:
    TXiCivilite* FCivilites;
    TXiEntreprise* FEntreprises;
    TXiFonctionDansEntreprise* FFonctions;
    TIndexComparaison<M, TCleIdentite>* FCleIdentite;  // unique
    TIndexComparaison<M, TCleCivilite>* FCleCivilite;
    TIndexComparaison<M, TCleEntreprise>* FCleEntreprise;
    TIndexComparaison<M, TCleFonction>* FCleFonction;
};

class TXiMaitreDeStage : public TXiMaitreDeStage_Base {
    ORV_CLASSE(TXiMaitreDeStage, TXiMaitreDeStage_Base)
public:
    ~TXiMaitreDeStage() override;
    using TXiMaitreDeStage_Base::TXiMaitreDeStage_Base;
};

// --- internships ---

struct TypeStage {
    uint32_t Ident = 0;
    uint32_t NumeroEtudiant = 0;       // the trainee, mandatory
    uint32_t NumeroEntreprise = 0;     // 0 while not chosen
    uint32_t NumeroMaitreDeStage = 0;  // 0 while not chosen
    QString Sujet;
};
ORV_RECORD(TypeStage, ORV_CHAMP(Ident), ORV_CHAMP(NumeroEtudiant), ORV_CHAMP(NumeroEntreprise),
           ORV_CHAMP(NumeroMaitreDeStage), ORV_CHAMP(Sujet));
ORV_REFERENCES(TypeStage, ORV_VERS(NumeroEtudiant, TXiEleve),
               ORV_VERS_OU_ZERO(NumeroEntreprise, TXiEntreprise),
               ORV_VERS_OU_ZERO(NumeroMaitreDeStage, TXiMaitreDeStage));

class TXiStage_Base : public TXiClientServeur<TypeStage> {
    ORV_CLASSE(TXiStage_Base, TXiClientServeur<TypeStage>)
public:
    using S = TypeStage;
    using TCleEtudiant =
        TCle<Champ<&S::NumeroEtudiant>, Champ<&S::NumeroEntreprise>, Champ<&S::NumeroMaitreDeStage>>;
    using TCleEntreprise = TCle<Champ<&S::NumeroEntreprise>>;
    using TCleMaitreDeStage = TCle<Champ<&S::NumeroMaitreDeStage>>;

    TXiStage_Base(TXiEleve* AEleves, TXiEntreprise* AEntreprises, TXiMaitreDeStage* AMaitres);

    // Each in the order of its key: a student's by company, then supervisor; the others
    // in ascending number.
    std::vector<uint32_t> GetStagesDeEtudiant(uint32_t AEtudiant);
    std::vector<uint32_t> GetStagesDeEntreprise(uint32_t AEntreprise);
    std::vector<uint32_t> GetStagesDeMaitre(uint32_t AMaitre);

protected:
    TXiEleve* FEleves;
    TXiEntreprise* FEntreprises;
    TXiMaitreDeStage* FMaitres;
    TIndexComparaison<S, TCleEtudiant>* FCleEtudiant;  // unique
    TIndexComparaison<S, TCleEntreprise>* FCleEntreprise;
    TIndexComparaison<S, TCleMaitreDeStage>* FCleMaitreDeStage;
};

class TXiStage : public TXiStage_Base {
    ORV_CLASSE(TXiStage, TXiStage_Base)
public:
    ~TXiStage() override;
    using TXiStage_Base::TXiStage_Base;
};

// --- the date ranges of an internship ---

struct TypeDatesDeStage {
    uint32_t Ident = 0;
    uint32_t NumeroStage = 0;  // mandatory
    TDateTime DateDebut = 0;
    TDateTime DateFin = 0;
};
ORV_RECORD(TypeDatesDeStage, ORV_CHAMP(Ident), ORV_CHAMP(NumeroStage), ORV_CHAMP(DateDebut),
           ORV_CHAMP(DateFin));
ORV_REFERENCES(TypeDatesDeStage, ORV_VERS(NumeroStage, TXiStage));

class TXiDatesDeStage_Base : public TXiClientServeur<TypeDatesDeStage> {
    ORV_CLASSE(TXiDatesDeStage_Base, TXiClientServeur<TypeDatesDeStage>)
public:
    using TCleDateDebut = TCle<Champ<&TypeDatesDeStage::DateDebut>>;
    using TCleStage = TCle<Champ<&TypeDatesDeStage::NumeroStage>>;

    explicit TXiDatesDeStage_Base(TXiStage* AStages);

    // The ranges of an internship, in ascending number.
    std::vector<uint32_t> GetDatesDuStage(uint32_t AStage);

protected:
    TXiStage* FStages;
    TIndexComparaison<TypeDatesDeStage, TCleDateDebut>* FCleDateDebut;
    TIndexComparaison<TypeDatesDeStage, TCleStage>* FCleStage;
};

class TXiDatesDeStage : public TXiDatesDeStage_Base {
    ORV_CLASSE(TXiDatesDeStage, TXiDatesDeStage_Base)
public:
    ~TXiDatesDeStage() override;
    using TXiDatesDeStage_Base::TXiDatesDeStage_Base;
};

// --- the documents of an internship ---

struct TypeDocumentDeStage {
    uint32_t Ident = 0;
    uint32_t NumeroStage = 0;           // mandatory
    uint32_t NumeroFichierExterne = 0;  // the stored file, mandatory
    QString PathOriginalSurClient;      // as the client sent it
};
ORV_RECORD(TypeDocumentDeStage, ORV_CHAMP(Ident), ORV_CHAMP(NumeroStage), ORV_CHAMP(NumeroFichierExterne),
           ORV_CHAMP(PathOriginalSurClient));
ORV_REFERENCES(TypeDocumentDeStage, ORV_VERS(NumeroStage, TXiStage),
               ORV_VERS(NumeroFichierExterne, TXiFichierExterne));

class TXiDocumentDeStage_Base : public TXiClientServeur<TypeDocumentDeStage> {
    ORV_CLASSE(TXiDocumentDeStage_Base, TXiClientServeur<TypeDocumentDeStage>)
public:
    using TCleStage = TCle<Champ<&TypeDocumentDeStage::NumeroStage>>;
    using TCleFichierExterne = TCle<Champ<&TypeDocumentDeStage::NumeroFichierExterne>>;

    TXiDocumentDeStage_Base(TXiFichierExterne* AFichiersExternes, TXiStage* AStages);

    // The documents of an internship, in ascending number.
    std::vector<uint32_t> GetDocumentsDuStage(uint32_t AStage);

    // The stored name of a document of internship AStage, relative to the internship
    // documents' folder: the internship's Ident in decimal, "\", then the name. Raises
    // EExceptionArticleInexistant when AStage is not a row, and ENomDocumentStageInvalide
    // when the name is not one plain part (empty, "." or "..", a separator, a drive
    // colon, NUL or another control character) or when the path would not stay inside
    // that folder (a link there leading out of it).
    QString CheminDocument(uint32_t AStage, QStringView ANom) const;

protected:
    TXiFichierExterne* FFichiersExternes;
    TXiStage* FStages;
    TIndexComparaison<TypeDocumentDeStage, TCleStage>* FCleStage;
    TIndexComparaison<TypeDocumentDeStage, TCleFichierExterne>* FCleFichierExterne;
};

class TXiDocumentDeStage : public TXiDocumentDeStage_Base {
    ORV_CLASSE(TXiDocumentDeStage, TXiDocumentDeStage_Base)
public:
    ~TXiDocumentDeStage() override;
    using TXiDocumentDeStage_Base::TXiDocumentDeStage_Base;
};

}  // namespace orv
