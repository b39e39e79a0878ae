// The display texts of persons: teachers, students, guardians, company heads, internship
// supervisors and staff. Each kind gives its display text from display options, its name
// in the numbered name formats, and its civility and postal address through
// IRequetesVisuIndividuMessage, so that message merging treats every kind alike. They read,
// never write; a number that is not a row gives the empty text.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "model/reference/Adresse.h"
#include "model/visu/ParametresAffichage.h"
#include "model/visu/RequetesVisuIndividuMessage.h"
#include "xi/BaseXi.h"

namespace orv {

class TParametresConfiguration;
class TParametresTemps;
class TRequetesEleves;
class TRequetesElevesCours;
class TRequetesProfesseurs;
class TRequetesVisuClasse;
class TRequetesVisuGroupe;
class TRequetesVisuRessources;
class TXiActiviteEntreprise;
class TXiCivilite;
class TXiCopieGroupeUtilisateur;
class TXiCopieUtilisateur;
class TXiCoutHoraire;
class TXiEleve;
class TXiEntreprise;
class TXiFonctionDansEntreprise;
class TXiLettreEnvoyee;
class TXiLettreType;
class TXiLieu;
class TXiMaitreDeStage;
class TXiPays;
class TXiPersonnel;
class TXiRelationCoutProfesseur;
class TXiRelationEleveResponsable;
class TXiRelationLogisticienSalle;
class TXiRelationRessourceEleve;
class TXiResponsable;
class TXiRessource;
class TXiSMSType;
class TXiStatutProfesseur;

// The pieces of a person that its name formats and address are made of.
struct TIndividuVisu {
    QString Civilite;  // the civility's text
    QString Nom;
    QString Prenom;
    bool AvecAdresse = false;
    TypeAdresse Adresse;
};

// Format AFormat of a person's name (0 the name ... 20 the first first name, which only
// students have: AAvecPremierPrenom); empty for a format without text. AFormatMax: the
// highest format the person's kind has.
QString NomFormateIndividu(const TIndividuVisu& AIndividu, int32_t AFormat, int32_t AFormatMax,
                           bool AAvecPremierPrenom);
// "J." for "jean-pierre marc": "J.-P."; the initial of each hyphenated part of the first
// word.
QString InitialesDuPrenom(const QString& APrenom);

// What the person kinds share: the civility, place and country lookups and the message
// interface over one person record.
class TRequetesVisuIndividu : public TRequetesVisu, public virtual IRequetesVisuIndividuMessage {
    ORV_CLASSE(TRequetesVisuIndividu, TRequetesVisu)
    ORV_INTERFACES(TRequetesVisu, IRequetesVisuIndividuMessage)
public:
    TRequetesVisuIndividu(TXiCivilite* ACivilites, TXiLieu* ALieux, TXiPays* APays)
        : FCivilites(ACivilites), FLieux(ALieux), FPays(APays) {}

    // The Nom of a civility, the Libelle of a place, the Nom of a country; empty when not
    // a row (or when the kind has no such list).
    QString GetLibelleCivilite(uint32_t ACivilite);
    QString GetLibelleLieu(uint32_t ALieu);
    QString GetLibellePays(uint32_t APays);

    QString GetCivilite(uint32_t ANumero) override;
    QString GetNomFormate(uint32_t ANumero, int32_t AFormat) override;
    QString GetAdresse1(uint32_t ANumero) override;
    QString GetAdresse2(uint32_t ANumero) override;
    QString GetAdresse3(uint32_t ANumero) override;
    QString GetAdresse4(uint32_t ANumero) override;
    QString GetCodePostal(uint32_t ANumero) override;
    QString GetVille(uint32_t ANumero) override;
    QString GetComplementAdresse(uint32_t ANumero) override;
    QString GetPays(uint32_t ANumero) override;

protected:
    // False when the person is not a row.
    virtual bool LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) = 0;
    // The highest name format of the kind, and whether format 20 is the first first name.
    virtual int32_t FormatMax() const { return 20; }
    virtual bool AvecPremierPrenom() const { return false; }

    TXiCivilite* FCivilites;
    TXiLieu* FLieux;
    TXiPays* FPays;
};

class TRequetesVisuProfesseur : public TRequetesVisuIndividu {
    ORV_CLASSE(TRequetesVisuProfesseur, TRequetesVisuIndividu)
public:
    TRequetesVisuProfesseur(TXiRessource* ARessources, TXiCivilite* ACivilites, TXiLieu* ALieux,
                            TXiPays* APays, TXiStatutProfesseur* AStatuts, TXiCoutHoraire* ACouts,
                            TXiRelationCoutProfesseur* ARelationsCout,
                            TRequetesProfesseurs* ARequetesProfesseurs,
                            TParametresConfiguration* AConfiguration,
                            TRequetesVisuRessources* AVisuRessources, TRequetesVisuClasse* AVisuClasse)
        : TRequetesVisuIndividu(ACivilites, ALieux, APays),
          FRessources(ARessources),
          FStatuts(AStatuts),
          FCouts(ACouts),
          FRelationsCout(ARelationsCout),
          FRequetesProfesseurs(ARequetesProfesseurs),
          FConfiguration(AConfiguration),
          FVisuRessources(AVisuRessources),
          FVisuClasse(AVisuClasse) {}

    // Code, civility, name (upper-cased with PAI_EnMajuscule), first name (or its
    // initials); the name when nothing was asked for, unless PAI_SansValeurParDefaut.
    void GetLibelle(uint32_t AProfesseur, const TypeParametresAffichage& AOptions, const QString& ASeparateur,
                    QString& ATexte);
    // The teachers that are rows, sorted by genre, code, name with bit 1 of AOptionsTri,
    // else by genre, name, code.
    void Trier(const TCardinalDynArray& AProfesseurs, TCardinalDynArray& ATries, uint32_t AOptionsTri);

protected:
    bool LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) override;
    int32_t FormatMax() const override { return 17; }

private:
    TXiRessource* FRessources;
    TXiStatutProfesseur* FStatuts;
    TXiCoutHoraire* FCouts;
    TXiRelationCoutProfesseur* FRelationsCout;
    TRequetesProfesseurs* FRequetesProfesseurs;
    TParametresConfiguration* FConfiguration;
    TRequetesVisuRessources* FVisuRessources;
    TRequetesVisuClasse* FVisuClasse;
};

class TRequetesVisuEleve : public TRequetesVisuIndividu {
    ORV_CLASSE(TRequetesVisuEleve, TRequetesVisuIndividu)
public:
    TRequetesVisuEleve(TXiEleve* AEleves, TXiRelationRessourceEleve* ARelationsEleves,
                       TXiCivilite* ACivilites, TXiLieu* ALieux, TXiPays* APays,
                       TXiCopieUtilisateur* ACopiesUtilisateurs, TXiCopieGroupeUtilisateur* ACopiesGroupes,
                       TRequetesVisuRessources* AVisuRessources, TRequetesVisuClasse* AVisuClasse,
                       TRequetesVisuGroupe* AVisuGroupe, TRequetesEleves* ARequetesEleves,
                       TRequetesElevesCours* ARequetesElevesCours, TParametresTemps* ATemps)
        : TRequetesVisuIndividu(ACivilites, ALieux, APays),
          FEleves(AEleves),
          FRelationsEleves(ARelationsEleves),
          FCopiesUtilisateurs(ACopiesUtilisateurs),
          FCopiesGroupes(ACopiesGroupes),
          FVisuRessources(AVisuRessources),
          FVisuClasse(AVisuClasse),
          FVisuGroupe(AVisuGroupe),
          FRequetesEleves(ARequetesEleves),
          FRequetesElevesCours(ARequetesElevesCours),
          FTemps(ATemps) {}

    // Civility, name, then a space whenever the text is not empty, then the first name
    // (or its initials); the name when nothing was asked for.
    void GetLibelle(uint32_t AEleve, const TypeParametresAffichage& AOptions, QString& ATexte);
    QString GetNom(uint32_t AEleve);
    QString GetLieuNaissance(uint32_t AEleve);
    QString GetNationalite(uint32_t AEleve);
    // The Nationalite of a country; empty when not a row.
    QString GetLibelleNationalite(uint32_t APays);
    // The latest entry (leaving) date of the student's memberships of the resource as a
    // short date; empty when none.
    void GetDateEntree(uint32_t AEleve, uint32_t ARessource, QString& ATexte);
    void GetDateSortie(uint32_t AEleve, uint32_t ARessource, QString& ATexte);
    // The names of the student's classes, joined by ", ", the last by " et " with AAvecEt.
    void GetListeRessources(uint32_t AEleve, bool AAvecEt, QString& ATexte);

protected:
    bool LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) override;
    bool AvecPremierPrenom() const override { return true; }

private:
    TXiEleve* FEleves;
    TXiRelationRessourceEleve* FRelationsEleves;
    TXiCopieUtilisateur* FCopiesUtilisateurs;
    TXiCopieGroupeUtilisateur* FCopiesGroupes;
    TRequetesVisuRessources* FVisuRessources;
    TRequetesVisuClasse* FVisuClasse;
    TRequetesVisuGroupe* FVisuGroupe;
    TRequetesEleves* FRequetesEleves;
    TRequetesElevesCours* FRequetesElevesCours;
    TParametresTemps* FTemps;
};

class TRequetesVisuResponsable : public TRequetesVisuIndividu {
    ORV_CLASSE(TRequetesVisuResponsable, TRequetesVisuIndividu)
public:
    TRequetesVisuResponsable(TXiResponsable* AResponsables, TXiCivilite* ACivilites, TXiLieu* ALieux,
                             TXiPays* APays, TXiRessource* ARessources, TXiEleve* AEleves,
                             TXiRelationEleveResponsable* ARelationsResponsables,
                             TXiRelationRessourceEleve* ARelationsEleves)
        : TRequetesVisuIndividu(ACivilites, ALieux, APays),
          FResponsables(AResponsables),
          FRessources(ARessources),
          FEleves(AEleves),
          FRelationsResponsables(ARelationsResponsables),
          FRelationsEleves(ARelationsEleves) {}

protected:
    bool LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) override;

private:
    TXiResponsable* FResponsables;
    TXiRessource* FRessources;
    TXiEleve* FEleves;
    TXiRelationEleveResponsable* FRelationsResponsables;
    TXiRelationRessourceEleve* FRelationsEleves;
};

// A company as its responsible person.
class TRequetesVisuEntreprise : public TRequetesVisuIndividu {
    ORV_CLASSE(TRequetesVisuEntreprise, TRequetesVisuIndividu)
public:
    TRequetesVisuEntreprise(TXiEntreprise* AEntreprises, TXiCivilite* ACivilites, TXiLieu* ALieux,
                            TXiPays* APays, TXiFonctionDansEntreprise* AFonctions,
                            TXiActiviteEntreprise* AActivites)
        : TRequetesVisuIndividu(ACivilites, ALieux, APays),
          FEntreprises(AEntreprises),
          FFonctions(AFonctions),
          FActivites(AActivites) {}

protected:
    bool LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) override;

private:
    TXiEntreprise* FEntreprises;
    TXiFonctionDansEntreprise* FFonctions;
    TXiActiviteEntreprise* FActivites;
};

// A supervisor at the address of the company.
class TRequetesVisuMaitreDeStage : public TRequetesVisuIndividu {
    ORV_CLASSE(TRequetesVisuMaitreDeStage, TRequetesVisuIndividu)
public:
    TRequetesVisuMaitreDeStage(TXiMaitreDeStage* AMaitres, TXiCivilite* ACivilites, TXiLieu* ALieux,
                               TXiPays* APays, TXiEntreprise* AEntreprises,
                               TXiFonctionDansEntreprise* AFonctions)
        : TRequetesVisuIndividu(ACivilites, ALieux, APays),
          FMaitres(AMaitres),
          FEntreprises(AEntreprises),
          FFonctions(AFonctions) {}

protected:
    bool LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) override;

private:
    TXiMaitreDeStage* FMaitres;
    TXiEntreprise* FEntreprises;
    TXiFonctionDansEntreprise* FFonctions;
};

// Staff members: the user they stand for when the users base knows it, else their own
// record; they have no address.
class TRequetesVisuLogisticiens : public TRequetesVisuIndividu {
    ORV_CLASSE(TRequetesVisuLogisticiens, TRequetesVisuIndividu)
public:
    TRequetesVisuLogisticiens(TXiPersonnel* APersonnels, TXiRelationLogisticienSalle* ARelationsSalles,
                              TXiCopieUtilisateur* ACopiesUtilisateurs, TXiCivilite* ACivilites)
        : TRequetesVisuIndividu(ACivilites, nullptr, nullptr),
          FPersonnels(APersonnels),
          FRelationsSalles(ARelationsSalles),
          FCopiesUtilisateurs(ACopiesUtilisateurs) {}

protected:
    bool LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) override;

private:
    TXiPersonnel* FPersonnels;
    TXiRelationLogisticienSalle* FRelationsSalles;
    TXiCopieUtilisateur* FCopiesUtilisateurs;
};

// Holds the tables message texts are merged from; no operation of its own.
class TRequetesVisuMessage : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuMessage, TRequetesVisu)
public:
    TRequetesVisuMessage(TXiLettreType* ALettresTypes, TXiLettreEnvoyee* ALettresEnvoyees,
                         TXiSMSType* ASMSTypes, TXiRessource* ARessources, TXiEleve* AEleves,
                         TXiResponsable* AResponsables, TXiCivilite* ACivilites, TXiPersonnel* APersonnels,
                         TXiEntreprise* AEntreprises, TXiMaitreDeStage* AMaitres)
        : FLettresTypes(ALettresTypes),
          FLettresEnvoyees(ALettresEnvoyees),
          FSMSTypes(ASMSTypes),
          FRessources(ARessources),
          FEleves(AEleves),
          FResponsables(AResponsables),
          FCivilites(ACivilites),
          FPersonnels(APersonnels),
          FEntreprises(AEntreprises),
          FMaitres(AMaitres) {}

private:
    TXiLettreType* FLettresTypes;
    TXiLettreEnvoyee* FLettresEnvoyees;
    TXiSMSType* FSMSTypes;
    TXiRessource* FRessources;
    TXiEleve* FEleves;
    TXiResponsable* FResponsables;
    TXiCivilite* FCivilites;
    TXiPersonnel* FPersonnels;
    TXiEntreprise* FEntreprises;
    TXiMaitreDeStage* FMaitres;
};

}  // namespace orv
