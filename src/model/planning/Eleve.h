// The students of the planning, one article each: identity, birth, address, telephones,
// data of the current year and the login of their web space. Services, imports, web
// entries and queries search them through the keys below; the people lists (civilities,
// places, countries, provinces, admission modes) and the user copies they name cannot go
// while a student refers to them.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/reference/Adresse.h"
#include "model/reference/ListesPersonnes.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

struct TypeInfoNaissance {
    TDateTime Date = 0;
    uint32_t NumeroLieu = 0;   // places table, 0 for none
    uint32_t Nationalite = 0;  // countries table, 0 for none
    bool Sexe = false;         // True: female
};
ORV_RECORD(TypeInfoNaissance, ORV_CHAMP(Date), ORV_CHAMP(NumeroLieu), ORV_CHAMP(Nationalite),
           ORV_CHAMP(Sexe));
ORV_REFERENCES(TypeInfoNaissance, ORV_VERS_OU_ZERO(NumeroLieu, TXiLieu),
               ORV_VERS_OU_ZERO(Nationalite, TXiPays));

struct TypeTelephoneEleve {
    QString Fixe;
    TypeTelephonePortable Portable;
};
ORV_RECORD(TypeTelephoneEleve, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));

struct TypeInfoAnnee {
    bool Redoublant = false;
    QString Cursus;                        // free text, not a curriculum of the planning
    uint32_t NumeroModaliteAdmission = 0;  // admission-modes table, 0 for none
};
ORV_RECORD(TypeInfoAnnee, ORV_CHAMP(Redoublant), ORV_CHAMP(Cursus), ORV_CHAMP(NumeroModaliteAdmission));
ORV_REFERENCES(TypeInfoAnnee, ORV_VERS_OU_ZERO(NumeroModaliteAdmission, TXiModaliteAdmission));

struct TypeEleve {
    uint32_t Ident = 0;
    QString IdentifiantConnexion;  // web-space login, empty for none
    QString Identifiant;           // for exchanges with other systems
    QString IdentifiantCAS;        // at the single-sign-on server
    uint32_t NumeroCivilite = 0;
    QString Nom;
    QString NomJF;  // maiden name
    QString Prenom;
    TypeAdresse Adresse;
    TypeTelephoneEleve Telephone;
    QString NumeroNational;
    TypeInfoNaissance InfoNaissance;
    TypeInfoAnnee InfoAnnee;
    QString Email;
    bool EstPublie = false;  // shown to the web spaces
    // Web-space password as the services give it. Files and the wire carry it; nothing
    // logs, traces or exports it.
    QString MotDePasse;
    uint32_t Proprietaire = 0;  // a user copy, 0 for none
    bool AvecReceptionSMS = false;
    bool DestinataireEnvoiInfo = false;
};
ORV_RECORD(TypeEleve, ORV_CHAMP(Ident), ORV_CHAMP(IdentifiantConnexion), ORV_CHAMP(Identifiant),
           ORV_CHAMP(IdentifiantCAS), ORV_CHAMP(NumeroCivilite), ORV_CHAMP(Nom), ORV_CHAMP(NomJF),
           ORV_CHAMP(Prenom), ORV_CHAMP(Adresse), ORV_CHAMP(Telephone), ORV_CHAMP(NumeroNational),
           ORV_CHAMP(InfoNaissance), ORV_CHAMP(InfoAnnee), ORV_CHAMP(Email), ORV_CHAMP(EstPublie),
           ORV_CHAMP(MotDePasse), ORV_CHAMP(Proprietaire), ORV_CHAMP(AvecReceptionSMS),
           ORV_CHAMP(DestinataireEnvoiInfo));
ORV_REFERENCES(TypeEleve, ORV_VERS_OU_ZERO(NumeroCivilite, TXiCivilite), ORV_DANS(Adresse),
               ORV_DANS(InfoNaissance), ORV_DANS(InfoAnnee),
               ORV_VERS_OU_ZERO(Proprietaire, TXiCopieUtilisateur));

class TXiEleve_Base : public TXiClientServeur<TypeEleve> {
    ORV_CLASSE(TXiEleve_Base, TXiClientServeur<TypeEleve>)
public:
    using TCleNumeroNational = TCle<Champ<&TypeEleve::NumeroNational>>;
    using TCleIdentifiant = TCle<Champ<&TypeEleve::Identifiant>>;
    using TCleIdentifiantCAS = TCle<Champ<&TypeEleve::IdentifiantCAS>>;
    using TCleNomPrenom = TCle<Champ<&TypeEleve::Nom>, Champ<&TypeEleve::Prenom>>;
    using TCleProprietaire = TCle<Champ<&TypeEleve::Proprietaire>>;
    using TCleIdentifiantConnexion = TCle<Champ<&TypeEleve::IdentifiantConnexion>>;
    using TCleNumeroCivilite = TCle<Champ<&TypeEleve::NumeroCivilite>>;

    TXiEleve_Base(TParametresConfiguration* AParametresConfiguration, TXiCivilite* ACivilites,
                  TXiCopieUtilisateur* ACopiesUtilisateur, TXiLieu* ALieux,
                  TXiModaliteAdmission* AModalitesAdmission, TXiPays* APays, TXiProvince* AProvinces);

    // The test of the login key: a student is in it when it has a login.
    virtual bool AvecIdentifiantConnexion(const TypeEleve& AEleve) const = 0;

    // The keys the services, imports and web entries search directly.
    TIndexComparaison<TypeEleve>* CleNomPrenomDate() const { return FCleNomPrenomDate; }
    TIndexComparaison<TypeEleve, TCleNumeroNational>* CleNumeroNational() const { return FCleNumeroNational; }
    TIndexComparaison<TypeEleve, TCleIdentifiant>* CleIdentifiant() const { return FCleIdentifiant; }
    TIndexComparaison<TypeEleve, TCleIdentifiantCAS>* CleIdentifiantCAS() const { return FCleIdentifiantCAS; }
    TIndexComparaison<TypeEleve>* CleNomDate() const { return FCleNomDate; }
    TIndexComparaison<TypeEleve, TCleNomPrenom>* CleNomPrenom() const { return FCleNomPrenom; }
    TIndexComparaison<TypeEleve, TCleIdentifiantConnexion>* CleIdentifiantConnexion() const {
        return FCleIdentifiantConnexion;
    }
    TIndexComparaison<TypeEleve>* CleIndicatifPortable() const { return FCleIndicatifPortable; }

protected:
    TParametresConfiguration* FParametresConfiguration;
    TXiCivilite* FCivilites;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiLieu* FLieux;
    TXiModaliteAdmission* FModalitesAdmission;
    TXiPays* FPays;
    TXiProvince* FProvinces;

    // In declaration order; keys on fields of sub-records name them at run time.
    TIndexComparaison<TypeEleve>* FCleNomPrenomDate;  // unique
    TIndexComparaison<TypeEleve, TCleNumeroNational>* FCleNumeroNational;
    TIndexComparaison<TypeEleve, TCleIdentifiant>* FCleIdentifiant;
    TIndexComparaison<TypeEleve, TCleIdentifiantCAS>* FCleIdentifiantCAS;
    TIndexComparaison<TypeEleve>* FCleNomDate;
    TIndexComparaison<TypeEleve, TCleNomPrenom>* FCleNomPrenom;
    TIndexComparaison<TypeEleve>* FCleLieuNationalite;  // birth place, nationality
    TIndexComparaison<TypeEleve>* FCleVille;
    TIndexComparaison<TypeEleve>* FClePays;
    TIndexComparaison<TypeEleve>* FCleModaliteAdmission;
    TIndexComparaison<TypeEleve, TCleProprietaire>* FCleProprietaire;
    TIndexComparaison<TypeEleve, TCleIdentifiantConnexion>* FCleIdentifiantConnexion;  // filtered, unique
    TIndexComparaison<TypeEleve>* FCleIndicatifPortable;
    TIndexComparaison<TypeEleve, TCleNumeroCivilite>* FCleNumeroCivilite;
    TIndexComparaison<TypeEleve>* FCleNationalite;
    TIndexComparaison<TypeEleve>* FCleProvince;
};

class TXiEleve : public TXiEleve_Base {
    ORV_CLASSE(TXiEleve, TXiEleve_Base)
public:
    using TXiEleve_Base::TXiEleve_Base;

    bool AvecIdentifiantConnexion(const TypeEleve& AEleve) const override {
        return !AEleve.IdentifiantConnexion.isEmpty();
    }
    // Published, receiving mailings but no SMS, owned by the connected user's copy, with
    // the configured SMS prefix.
    void RemplirValeursParDefaut(TypeEleve& AEleve) override;

    // The student with these names (case ignored) and this birth date; 0 when none.
    uint32_t ChercherParNomPrenomDate(const QString& ANom, const QString& APrenom, TDateTime ADateNaissance);

    // The students naming that article, in ascending number; the checks of whether a
    // reference list entry is still in use read them.
    std::vector<uint32_t> ElevesDeCivilite(uint32_t ACivilite);
    std::vector<uint32_t> ElevesDuProprietaire(uint32_t ACopieUtilisateur);
    std::vector<uint32_t> ElevesDeVille(uint32_t ALieu);
    std::vector<uint32_t> ElevesNesALieu(uint32_t ALieu);
    std::vector<uint32_t> ElevesDeModaliteAdmission(uint32_t AModalite);
    std::vector<uint32_t> ElevesDuPaysAdresse(uint32_t APays);
    std::vector<uint32_t> ElevesDeNationalite(uint32_t APays);
    std::vector<uint32_t> ElevesDeProvince(uint32_t AProvince);

    // A login no student holds (case ignored): the proposal without its blanks, then
    // followed by 2, 3... The table is not changed.
    QString IdentifiantConnexionLibre(const QString& AProposition);
};

}  // namespace orv
