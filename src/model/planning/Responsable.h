// Guardians of students (parents or others responsible for them), the kinds of kinship
// that qualify a guardian for a student, and the links between students and guardians.
// Letters, SMS and information mailings go to guardians through these links; the people
// lists a guardian names cannot go while it names them.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "model/planning/Eleve.h"
#include "model/reference/Adresse.h"
#include "model/reference/ListesPersonnes.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// --- guardians ---

struct TypeResponsable {
    uint32_t Ident = 0;
    QString Nom;
    QString Prenoms;
    TypeAdresse Adresse;
    QString EMail;
    uint32_t NumeroSituation = 0;  // situations table, 0 for none
    uint32_t NumeroCivilite = 0;   // civilities table, 0 for none
    QString TelephoneFixe;
    bool PortableModifie = false;
    TypeTelephonePortable TelephonePortable;
    QString TelephoneBureau;
    bool SMSAutorise = false;
    bool DestinataireEnvoiInfo = false;
    uint32_t NumeroProfession = 0;  // professions table, 0 for none
};
ORV_RECORD(TypeResponsable, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Prenoms), ORV_CHAMP(Adresse),
           ORV_CHAMP(EMail), ORV_CHAMP(NumeroSituation), ORV_CHAMP(NumeroCivilite), ORV_CHAMP(TelephoneFixe),
           ORV_CHAMP(PortableModifie), ORV_CHAMP(TelephonePortable), ORV_CHAMP(TelephoneBureau),
           ORV_CHAMP(SMSAutorise), ORV_CHAMP(DestinataireEnvoiInfo), ORV_CHAMP(NumeroProfession));
ORV_REFERENCES(TypeResponsable, ORV_DANS(Adresse), ORV_VERS_OU_ZERO(NumeroSituation, TXiSituation),
               ORV_VERS_OU_ZERO(NumeroCivilite, TXiCivilite),
               ORV_VERS_OU_ZERO(NumeroProfession, TXiProfession));

class TXiResponsable_Base : public TXiClientServeur<TypeResponsable> {
    ORV_CLASSE(TXiResponsable_Base, TXiClientServeur<TypeResponsable>)
public:
    using TCleCivilite = TCle<Champ<&TypeResponsable::NumeroCivilite>>;
    using TCleProfession = TCle<Champ<&TypeResponsable::NumeroProfession>>;
    using TCleSituation = TCle<Champ<&TypeResponsable::NumeroSituation>>;

    TXiResponsable_Base(TXiCivilite* ACivilites, TXiLieu* ALieux, TXiPays* APays, TXiProfession* AProfessions,
                        TXiProvince* AProvinces, TXiSituation* ASituations);

    // Surname, first names, first address line, civility: the imports search it directly.
    TIndexComparaison<TypeResponsable>* CleIdentite() const { return FCleIdentite; }

protected:
    TXiCivilite* FCivilites;
    TXiLieu* FLieux;
    TXiPays* FPays;
    TXiProfession* FProfessions;
    TXiProvince* FProvinces;
    TXiSituation* FSituations;

    // In declaration order; keys on fields of sub-records name them at run time.
    TIndexComparaison<TypeResponsable>* FCleIdentite;  // unique
    TIndexComparaison<TypeResponsable>* FCleVille;
    TIndexComparaison<TypeResponsable>* FClePays;
    TIndexComparaison<TypeResponsable>* FCleIndicatifPortable;
    TIndexComparaison<TypeResponsable, TCleCivilite>* FCleCivilite;
    TIndexComparaison<TypeResponsable, TCleProfession>* FCleProfession;
    TIndexComparaison<TypeResponsable>* FCleProvince;
    TIndexComparaison<TypeResponsable, TCleSituation>* FCleSituation;
};

class TXiResponsable : public TXiResponsable_Base {
    ORV_CLASSE(TXiResponsable, TXiResponsable_Base)
public:
    ~TXiResponsable() override;
    using TXiResponsable_Base::TXiResponsable_Base;

    // The guardians naming that article, in ascending number; the checks of whether a
    // reference list entry is still in use read them.
    std::vector<uint32_t> ResponsablesDeCivilite(uint32_t ACivilite);
    std::vector<uint32_t> ResponsablesDeVille(uint32_t ALieu);
    std::vector<uint32_t> ResponsablesDuPays(uint32_t APays);
    std::vector<uint32_t> ResponsablesDeProfession(uint32_t AProfession);
    std::vector<uint32_t> ResponsablesDeProvince(uint32_t AProvince);
    std::vector<uint32_t> ResponsablesDeSituation(uint32_t ASituation);
};

// --- kinds of kinship ---

struct TypeLienParente {
    uint32_t Ident = 0;
    QString Libelle;
};
ORV_RECORD(TypeLienParente, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));

class TXiLienParente_Base : public TXiClientServeur<TypeLienParente> {
    ORV_CLASSE(TXiLienParente_Base, TXiClientServeur<TypeLienParente>)
public:
    using TCleLibelle = TCle<Champ<&TypeLienParente::Libelle>>;
    TXiLienParente_Base();

protected:
    TIndexComparaison<TypeLienParente, TCleLibelle>* FCleLibelle;  // unique
};

class TXiLienParente : public TXiLienParente_Base {
    ORV_CLASSE(TXiLienParente, TXiLienParente_Base)
public:
    ~TXiLienParente() override;
    // Kept while a student-guardian link names it.
    bool EstSupprimable(uint32_t n) override { return !EstReference(n); }
};

// --- students and their guardians ---

struct TypeRelationEleveResponsable {
    uint32_t Ident = 0;
    uint32_t NumeroEleve = 0;
    uint32_t NumeroResponsable = 0;
    uint32_t Niveau = 0;             // rank among the student's guardians: 1 the first...
    uint32_t NumeroLienParente = 0;  // kinship table, 0 for none
    bool DestinataireBulletin = false;
    bool DestinataireCourrier = false;
};
ORV_RECORD(TypeRelationEleveResponsable, ORV_CHAMP(Ident), ORV_CHAMP(NumeroEleve),
           ORV_CHAMP(NumeroResponsable), ORV_CHAMP(Niveau), ORV_CHAMP(NumeroLienParente),
           ORV_CHAMP(DestinataireBulletin), ORV_CHAMP(DestinataireCourrier));
ORV_REFERENCES(TypeRelationEleveResponsable, ORV_VERS(NumeroEleve, TXiEleve),
               ORV_VERS(NumeroResponsable, TXiResponsable),
               ORV_VERS_OU_ZERO(NumeroLienParente, TXiLienParente));

class TXiRelationEleveResponsable_Base : public TXiClientServeur<TypeRelationEleveResponsable> {
    ORV_CLASSE(TXiRelationEleveResponsable_Base, TXiClientServeur<TypeRelationEleveResponsable>)
public:
    using R = TypeRelationEleveResponsable;
    using TCleEleveResponsable = TCle<Champ<&R::NumeroEleve>, Champ<&R::NumeroResponsable>>;
    using TCleResponsableEleve = TCle<Champ<&R::NumeroResponsable>, Champ<&R::NumeroEleve>>;
    using TCleEleveNiveau = TCle<Champ<&R::NumeroEleve>, Champ<&R::Niveau>>;
    using TCleNiveau = TCle<Champ<&R::Niveau>>;
    using TCleLienParente = TCle<Champ<&R::NumeroLienParente>>;

    TXiRelationEleveResponsable_Base(TXiEleve* AEleves, TXiLienParente* ALiensParente,
                                     TXiResponsable* AResponsables);

protected:
    TXiEleve* FEleves;
    TXiLienParente* FLiensParente;
    TXiResponsable* FResponsables;
    TIndexComparaison<R, TCleEleveResponsable>* FCleEleveResponsable;  // unique
    TIndexComparaison<R, TCleResponsableEleve>* FCleResponsableEleve;
    TIndexComparaison<R, TCleEleveNiveau>* FCleEleveNiveau;  // unique
    TIndexComparaison<R, TCleNiveau>* FCleNiveau;
    TIndexComparaison<R, TCleLienParente>* FCleLienParente;
};

class TXiRelationEleveResponsable : public TXiRelationEleveResponsable_Base {
    ORV_CLASSE(TXiRelationEleveResponsable, TXiRelationEleveResponsable_Base)
public:
    ~TXiRelationEleveResponsable() override;
    using TXiRelationEleveResponsable_Base::TXiRelationEleveResponsable_Base;

    // The student's links by ascending rank.
    std::vector<uint32_t> RelationsDEleve(uint32_t AEleve);
    // The guardian's links by ascending student.
    std::vector<uint32_t> RelationsDeResponsable(uint32_t AResponsable);
    // In ascending number.
    std::vector<uint32_t> RelationsDeLienParente(uint32_t ALienParente);
    // The student's guardians, ascending.
    std::vector<uint32_t> ResponsablesDEleve(uint32_t AEleve);
};

}  // namespace orv
