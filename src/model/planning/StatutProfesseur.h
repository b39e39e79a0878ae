// Teacher statuses (the statutory service split into T1, T2 and T3, one status being the
// default given to new teachers), the 52 weekly values of a teacher's quota, and the list
// of hourly costs that teachers and their cohort costs refer to. Durations are Integers in
// hundredths of an hour (3500 is 35 hours).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/ChaineCourte.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "xi/XiClientServeur.h"

namespace orv {

// How a teacher's overtime hours are computed.
enum class TypeModeCalculHS : uint8_t { AvecT3Min = 0, CalculReel = 1 };
ORV_ENUMERATION(TypeModeCalculHS, "AvecT3Min", "CalculReel");

// "AvecT3Min" or "CalculReel"; any other value leaves ATexte as it is.
void ModeCalculHSEnChaine(TypeModeCalculHS AMode, QString& ATexte);

// One Integer per week 1 to 52. Weeks outside 1..52 are never read nor written; sums and
// differences wrap around as 32-bit integers do.
struct TypeFixedArrayOfValeurHebdomadaire {
    std::array<int32_t, 52> FValeurs{};

    // 0 for a week outside 1..52.
    int32_t GetValeur(int32_t ASemaine) const;
    void SetValeur(int32_t ASemaine, int32_t AValeur);
    // Every week to 0, then AValeur in each week of ADomaineFiltre.
    void Remplir(int32_t AValeur, TypeDomaine ADomaineFiltre);
    void Vider() { FValeurs.fill(0); }
    void Copier(const TypeFixedArrayOfValeurHebdomadaire& ATableau) { FValeurs = ATableau.FValeurs; }
    // Adds (subtracts) the values of ATableau, in the weeks of ADomaineFiltre only.
    void Ajouter(const TypeFixedArrayOfValeurHebdomadaire& ATableau, TypeDomaine ADomaineFiltre);
    void Soustraire(const TypeFixedArrayOfValeurHebdomadaire& ATableau, TypeDomaine ADomaineFiltre);
    // The sum over the weeks of ADomaineFiltre.
    int32_t Cumuler(TypeDomaine ADomaineFiltre) const;
    // The weeks of ADomaineFiltre whose value is above 0.
    TypeDomaine DomaineValeursPositives(TypeDomaine ADomaineFiltre) const;
    int32_t ValeurMinimale() const;
    // The largest value, never below 0: the search starts from 0.
    int32_t ValeurMaximale() const;
};
ORV_RECORD(TypeFixedArrayOfValeurHebdomadaire, ORV_CHAMP(FValeurs));

struct TypeStatutProfesseur {
    uint32_t Ident = 0;
    TypeChaineCourte30 Nom;
    int32_t Quotite = 0;  // the whole service over the status's weeks
    int32_t T1 = 0;
    int32_t T2Forfait = 0;  // the flat part of T2
    int32_t T3 = 0;
    bool Defaut = false;
    int32_t QuotiteHebdomadaire = 0;
    int32_t MaxT1ParSemaine = 0;
    int32_t MaxT1ParCycle = 0;
    TypeDomaine DomaineApplication;  // the weeks the status applies to
};
ORV_RECORD(TypeStatutProfesseur, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Quotite), ORV_CHAMP(T1),
           ORV_CHAMP(T2Forfait), ORV_CHAMP(T3), ORV_CHAMP(Defaut), ORV_CHAMP(QuotiteHebdomadaire),
           ORV_CHAMP(MaxT1ParSemaine), ORV_CHAMP(MaxT1ParCycle), ORV_CHAMP(DomaineApplication));

class TXiStatutProfesseur_Base : public TXiClientServeur<TypeStatutProfesseur> {
    ORV_CLASSE(TXiStatutProfesseur_Base, TXiClientServeur<TypeStatutProfesseur>)
public:
    using TCleNom = TCle<Champ<&TypeStatutProfesseur::Nom>>;
    using TCleDefaut = TCle<Champ<&TypeStatutProfesseur::Defaut>>;

    TXiStatutProfesseur_Base();

protected:
    TIndexComparaison<TypeStatutProfesseur, TCleNom>* FCleNom;        // unique, case ignored
    TIndexComparaison<TypeStatutProfesseur, TCleDefaut>* FCleDefaut;  // not unique
};

class TXiStatutProfesseur : public TXiStatutProfesseur_Base {
    ORV_CLASSE(TXiStatutProfesseur, TXiStatutProfesseur_Base)
public:
    // The initial statuses stay as they are; any other may change or go.
    bool EstModifiable(uint32_t n) override { return !FStatutsInitiaux.Contains(n); }
    bool EstSupprimable(uint32_t n) override { return !FStatutsInitiaux.Contains(n); }
    void RemplirValeursParDefaut(TypeStatutProfesseur& AStatut) override;

    // The lowest-numbered status flagged as default; 0 when none.
    uint32_t GetStatutParDefaut();
    // The same, its row copied into AStatut; 0 and a zero record when none.
    uint32_t LireStatutParDefaut(TypeStatutProfesseur& AStatut);
    // Marks n as an initial status (found or made when a base is read or created).
    void DeclarerStatutInitial(uint32_t n) {
        AvantChangementEtat();
        FStatutsInitiaux.Add(n);
    }
    const TypeEnsembleCardinal& StatutsInitiaux() const { return FStatutsInitiaux; }

    // (Quotite - T1 - T2Forfait - T3) / T1; 0 for n = 0 or T1 <= 0. Raises
    // EExceptionArticleInexistant when n is neither 0 nor a row.
    double Coefficient(uint32_t n) const;
    // The coefficient of n times AValeur, rounded half to even.
    int32_t AppliquerCoefficient(uint32_t n, int32_t AValeur) const;
    // Quotite - T1 - T3 - T2Forfait; 0 when n is not a row.
    int32_t GetT2Proportionnel(uint32_t n) const;
    // The status whose coefficient times 10000 is nearest to AValeur, the lower number on a
    // tie; 0 when none is nearer than AValeur itself (so 0 for AValeur <= 0).
    uint32_t ChercherStatutParCoefficient(double AValeur) const;

    // The initial statuses go with the rows, and come back with a rolled-back transaction.
    void Vider() override;
    std::unique_ptr<TEtatXi> CreerEtat() const override;
    void SauverEtat(TEtatXi& ADestination) const override;
    void CopierEtat(const TEtatXi& ASource) override;

private:
    TypeEnsembleCardinal FStatutsInitiaux;
};

struct TypeCoutHoraire {
    uint32_t Ident = 0;
    double Valeur = 0;
};
ORV_RECORD(TypeCoutHoraire, ORV_CHAMP(Ident), ORV_CHAMP(Valeur));

class TXiCoutHoraire_Base : public TXiClientServeur<TypeCoutHoraire> {
    ORV_CLASSE(TXiCoutHoraire_Base, TXiClientServeur<TypeCoutHoraire>)
public:
    using TCleValeur = TCle<Champ<&TypeCoutHoraire::Valeur>>;

    TXiCoutHoraire_Base();

protected:
    TIndexComparaison<TypeCoutHoraire, TCleValeur>* FCleValeur;  // unique: a cost exists once
};

class TXiCoutHoraire : public TXiCoutHoraire_Base {
    ORV_CLASSE(TXiCoutHoraire, TXiCoutHoraire_Base)
public:
    ~TXiCoutHoraire() override;
    // A cost goes only while nothing refers to it.
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
};

}  // namespace orv
