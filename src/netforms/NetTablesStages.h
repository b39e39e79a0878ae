// Net forms of the internship tables: companies, their activities and the functions held
// there, internship supervisors, internships, their date ranges and their documents. All
// seven came with 10.0.0 and have no older form.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "netforms/NetAdresse.h"

namespace orv {

struct TypeNetActiviteEntreprise {
    uint32_t Ident = 0;
    QString Nom;
};
ORV_RECORD_NET(TypeNetActiviteEntreprise, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

struct TypeNetFonctionDansEntreprise {
    uint32_t Ident = 0;
    QString Nom;
};
ORV_RECORD_NET(TypeNetFonctionDansEntreprise, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

struct TypeNetResponsableEntreprise {
    uint32_t NumeroCivilite = 0;  // an ident
    QString Nom;
    QString Prenoms;
    uint32_t NumeroFonction = 0;  // an ident
    QString Email;
    QString TelephoneFixe;
    TypeNetTelephonePortable TelephonePortable;
    QString Fax;
};
ORV_RECORD_NET(TypeNetResponsableEntreprise, ORV_CHAMP(NumeroCivilite), ORV_CHAMP(Nom), ORV_CHAMP(Prenoms),
               ORV_CHAMP(NumeroFonction), ORV_CHAMP(Email), ORV_CHAMP(TelephoneFixe),
               ORV_CHAMP(TelephonePortable), ORV_CHAMP(Fax));

struct TypeNetEntreprise {
    uint32_t Ident = 0;
    QString Nom;
    TypeNetAdresse Adresse;
    QString TelephoneFixe;
    QString Fax;
    TypeNetTelephonePortable TelephonePortable;
    uint32_t NumeroActiviteEntreprise = 0;  // an ident
    QString APE;
    TypeNetResponsableEntreprise Responsable;
};
ORV_RECORD_NET(TypeNetEntreprise, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Adresse),
               ORV_CHAMP(TelephoneFixe), ORV_CHAMP(Fax), ORV_CHAMP(TelephonePortable),
               ORV_CHAMP(NumeroActiviteEntreprise), ORV_CHAMP(APE), ORV_CHAMP(Responsable));

struct TypeNetMaitreDeStage {
    uint32_t Ident = 0;
    uint32_t NumeroCivilite = 0;  // an ident
    QString Nom;
    QString Prenoms;
    QString Email;
    QString TelephoneFixe;
    TypeNetTelephonePortable TelephonePortable;
    QString Fax;
    uint32_t NumeroEntreprise = 0;  // an ident
    uint32_t NumeroFonction = 0;    // an ident
};
ORV_RECORD_NET(TypeNetMaitreDeStage, ORV_CHAMP(Ident), ORV_CHAMP(NumeroCivilite), ORV_CHAMP(Nom),
               ORV_CHAMP(Prenoms), ORV_CHAMP(Email), ORV_CHAMP(TelephoneFixe), ORV_CHAMP(TelephonePortable),
               ORV_CHAMP(Fax), ORV_CHAMP(NumeroEntreprise), ORV_CHAMP(NumeroFonction));

struct TypeNetStage {
    uint32_t Ident = 0;
    uint32_t NumeroEtudiant = 0;       // an ident
    uint32_t NumeroEntreprise = 0;     // an ident
    uint32_t NumeroMaitreDeStage = 0;  // an ident
    QString Sujet;
};
ORV_RECORD_NET(TypeNetStage, ORV_CHAMP(Ident), ORV_CHAMP(NumeroEtudiant), ORV_CHAMP(NumeroEntreprise),
               ORV_CHAMP(NumeroMaitreDeStage), ORV_CHAMP(Sujet));

struct TypeNetDatesDeStage {
    uint32_t Ident = 0;
    uint32_t NumeroStage = 0;  // an ident
    TDateTime DateDebut = 0;
    TDateTime DateFin = 0;
};
ORV_RECORD_NET(TypeNetDatesDeStage, ORV_CHAMP(Ident), ORV_CHAMP(NumeroStage), ORV_CHAMP(DateDebut),
               ORV_CHAMP(DateFin));

struct TypeNetDocumentDeStage {
    uint32_t Ident = 0;
    uint32_t IdentStage = 0;
    uint32_t IdentFichierExterne = 0;
    QString PathOriginalSurClient;
};
ORV_RECORD_NET(TypeNetDocumentDeStage, ORV_CHAMP(Ident), ORV_CHAMP(IdentStage),
               ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(PathOriginalSurClient));

// Declares the net forms of the seven internship tables on the net base.
void DeclarerFormesNetStages();

}  // namespace orv
