// The small reference lists that the records of people name by article number:
// civilities, countries, places (towns and birthplaces, each in a country), provinces,
// admission modes, professions and family situations. Each is a planning table: a _Base
// class with its keys and references, and the class the planning base makes.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/ChaineCourte.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// --- civilities ---

struct TypeCivilite {
    uint32_t Ident = 0;
    QString Nom;
};
ORV_RECORD(TypeCivilite, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

class TXiCivilite_Base : public TXiClientServeur<TypeCivilite> {
    ORV_CLASSE(TXiCivilite_Base, TXiClientServeur<TypeCivilite>)
public:
    using TCleNom = TCle<Champ<&TypeCivilite::Nom>>;
    TXiCivilite_Base();

protected:
    TIndexComparaison<TypeCivilite, TCleNom>* FCleNom;  // unique
};

class TXiCivilite : public TXiCivilite_Base {
    ORV_CLASSE(TXiCivilite, TXiCivilite_Base)
public:
    ~TXiCivilite() override;
    // Kept while any row of another table names it.
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
    bool EstModifiable(uint32_t) override { return true; }
    // Empty when n is not a row.
    QString NomCivilite(uint32_t n) const;
};

// --- countries ---

struct TypePays {
    uint32_t Ident = 0;
    QString Code;
    QString Nom;
    QString Nationalite;  // the name of the nationality
};
ORV_RECORD(TypePays, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Nom), ORV_CHAMP(Nationalite));

class TXiPays_Base : public TXiClientServeur<TypePays> {
    ORV_CLASSE(TXiPays_Base, TXiClientServeur<TypePays>)
public:
    using TCleCode = TCle<Champ<&TypePays::Code>>;
    using TCleNom = TCle<Champ<&TypePays::Nom>>;
    using TCleNationalite = TCle<Champ<&TypePays::Nationalite>>;
    TXiPays_Base();

protected:
    TIndexComparaison<TypePays, TCleCode>* FCleCode;                // codes may repeat
    TIndexComparaison<TypePays, TCleNom>* FCleNom;                  // unique
    TIndexComparaison<TypePays, TCleNationalite>* FCleNationalite;  // unique
};

class TXiPays : public TXiPays_Base {
    ORV_CLASSE(TXiPays, TXiPays_Base)
public:
    ~TXiPays() override;
    // Empty when n is not a row.
    QString NomPays(uint32_t n) const;
};

// --- places ---

struct TypeLieu {
    uint32_t Ident = 0;
    uint32_t NumeroPays = 0;  // its country, 0 for none
    QString Libelle;
};
ORV_RECORD(TypeLieu, ORV_CHAMP(Ident), ORV_CHAMP(NumeroPays), ORV_CHAMP(Libelle));
ORV_REFERENCES(TypeLieu, ORV_VERS_OU_ZERO(NumeroPays, TXiPays));

class TXiLieu_Base : public TXiClientServeur<TypeLieu> {
    ORV_CLASSE(TXiLieu_Base, TXiClientServeur<TypeLieu>)
public:
    using TClePays = TCle<Champ<&TypeLieu::NumeroPays>>;
    using TCleLibelle = TCle<Champ<&TypeLieu::Libelle>>;
    explicit TXiLieu_Base(TXiPays* APays);

protected:
    TXiPays* FPays;
    TIndexComparaison<TypeLieu, TClePays>* FClePays;        // not unique
    TIndexComparaison<TypeLieu, TCleLibelle>* FCleLibelle;  // unique
};

class TXiLieu : public TXiLieu_Base {
    ORV_CLASSE(TXiLieu, TXiLieu_Base)
public:
    ~TXiLieu() override;
    using TXiLieu_Base::TXiLieu_Base;
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
    // The places of country p, in ascending number.
    std::vector<uint32_t> LieuxDuPays(uint32_t APays);
    // Empty when n is not a row.
    QString LibelleLieu(uint32_t n) const;
};

// --- the lists of one unique label: provinces, admission modes, professions, situations ---

struct TypeProvince {
    uint32_t Ident = 0;
    QString Nom;
};
ORV_RECORD(TypeProvince, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

class TXiProvince_Base : public TXiClientServeur<TypeProvince> {
    ORV_CLASSE(TXiProvince_Base, TXiClientServeur<TypeProvince>)
public:
    TXiProvince_Base();

protected:
    TIndexComparaison<TypeProvince, TCle<Champ<&TypeProvince::Nom>>>* FCleNom;  // unique
};

class TXiProvince : public TXiProvince_Base {
    ORV_CLASSE(TXiProvince, TXiProvince_Base)
public:
    ~TXiProvince() override;
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
};

struct TypeModaliteAdmission {
    uint32_t Ident = 0;
    TypeChaineCourte60 Libelle;
};
ORV_RECORD(TypeModaliteAdmission, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));

class TXiModaliteAdmission_Base : public TXiClientServeur<TypeModaliteAdmission> {
    ORV_CLASSE(TXiModaliteAdmission_Base, TXiClientServeur<TypeModaliteAdmission>)
public:
    TXiModaliteAdmission_Base();

protected:
    TIndexComparaison<TypeModaliteAdmission, TCle<Champ<&TypeModaliteAdmission::Libelle>>>* FCleLibelle;
};

class TXiModaliteAdmission : public TXiModaliteAdmission_Base {
    ORV_CLASSE(TXiModaliteAdmission, TXiModaliteAdmission_Base)
public:
    ~TXiModaliteAdmission() override;
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
};

struct TypeProfession {
    uint32_t Ident = 0;
    QString Libelle;
};
ORV_RECORD(TypeProfession, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));

class TXiProfession_Base : public TXiClientServeur<TypeProfession> {
    ORV_CLASSE(TXiProfession_Base, TXiClientServeur<TypeProfession>)
public:
    TXiProfession_Base();

protected:
    TIndexComparaison<TypeProfession, TCle<Champ<&TypeProfession::Libelle>>>* FCleLibelle;  // unique
};

class TXiProfession : public TXiProfession_Base {
    ORV_CLASSE(TXiProfession, TXiProfession_Base)
public:
    ~TXiProfession() override;
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
};

struct TypeSituation {
    uint32_t Ident = 0;
    QString Libelle;
};
ORV_RECORD(TypeSituation, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));

class TXiSituation_Base : public TXiClientServeur<TypeSituation> {
    ORV_CLASSE(TXiSituation_Base, TXiClientServeur<TypeSituation>)
public:
    TXiSituation_Base();

protected:
    TIndexComparaison<TypeSituation, TCle<Champ<&TypeSituation::Libelle>>>* FCleLibelle;  // unique
};

class TXiSituation : public TXiSituation_Base {
    ORV_CLASSE(TXiSituation, TXiSituation_Base)
public:
    ~TXiSituation() override;
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
};

}  // namespace orv
