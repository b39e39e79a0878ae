// Net forms of the document tables common to the maker's products: the external files
// kept beside the base file, the import reports, the automatic import sources and the
// accounts of the online service.
#pragma once

#include <QString>
#include <cstdint>

#include "model/planning/FichierExterne.h"
#include "model/planning/RapportsImport.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetXiOV.h"

namespace orv {

struct TypeNetFichierExterneCP {
    uint32_t Ident = 0;
    uint32_t Genre = 0;
    QString CheminRelatif;
    int64_t Taille = 0;
    QString Checksum;
};
ORV_RECORD_NET(TypeNetFichierExterneCP, ORV_CHAMP(Ident), ORV_CHAMP(Genre), ORV_CHAMP(CheminRelatif),
               ORV_CHAMP(Taille), ORV_CHAMP(Checksum));

struct TypeNetFichierExterneOVAvant8_0_0 {
    uint32_t Ident = 0;
    uint32_t Genre = 0;
    TypeChaineCourteAnsi<255> CheminRelatif;
    int64_t Taille = 0;
    TypeChaineCourte65Ansi Checksum;
};
ORV_RECORD_NET(TypeNetFichierExterneOVAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Genre),
               ORV_CHAMP(CheminRelatif), ORV_CHAMP(Taille), ORV_CHAMP(Checksum));

struct TypeNetRapportDImport {
    uint32_t Ident = 0;
    QString Libelle;
    TDateTime Date = 0;
    uint32_t Createur = 0;
    uint32_t IdentFichierExterne = 0;
    TypeProduitsMessage ProduitsUtilisateurs;
};
ORV_RECORD_NET(TypeNetRapportDImport, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Date),
               ORV_CHAMP(Createur), ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(ProduitsUtilisateurs));
// The report's file is taken for missing when 0, both ways; its creator is not checked.
template <>
struct TCorrespondance<TypeRapportDImport, TypeNetRapportDImport> {
    using A = TypeRapportDImport;
    using N = TypeNetRapportDImport;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Libelle, &N::Libelle), Copie(&A::Date, &N::Date),
              Copie(&A::Createur, &N::Createur),
              Reference<&A::NumeroFichierExterne>(&N::IdentFichierExterne, cRequise),
              Copie(&A::ProduitsUtilisateurs, &N::ProduitsUtilisateurs));
};

struct TypeNetSourceImportAuto {
    uint32_t Ident = 0;
    QString TypeDonnees;
    bool SansErreur = false;
    TDateTime DateDImport = 0;
    QString CheminFichier;
    QString NomFichier;
    TDateTime DateModifFichier = 0;
    TypeProduitsMessage ProduitsUtilisateurs;
};
ORV_RECORD_NET(TypeNetSourceImportAuto, ORV_CHAMP(Ident), ORV_CHAMP(TypeDonnees), ORV_CHAMP(SansErreur),
               ORV_CHAMP(DateDImport), ORV_CHAMP(CheminFichier), ORV_CHAMP(NomFichier),
               ORV_CHAMP(DateModifFichier), ORV_CHAMP(ProduitsUtilisateurs));
// Plain fields: the read looks at no other table. The lines read and the cause of a
// failure stay out of the file.
template <>
struct TCorrespondance<TypeSourceImportAuto, TypeNetSourceImportAuto> {
    using A = TypeSourceImportAuto;
    using N = TypeNetSourceImportAuto;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::TypeDonnees, &N::TypeDonnees),
              Copie(&A::SansErreur, &N::SansErreur), Copie(&A::DateDImport, &N::DateDImport),
              Copie(&A::CheminFichier, &N::CheminFichier), Copie(&A::NomFichier, &N::NomFichier),
              Copie(&A::DateModifFichier, &N::DateModifFichier),
              Copie(&A::ProduitsUtilisateurs, &N::ProduitsUtilisateurs));
};

// Base options that the external-file hooks test: a copy of a base (no file path, no
// clean-up after writing) and a base whose files are not rolled back after reading.
inline constexpr TypeOptionsNetBase cOptionNetBaseSansCheminFichiers = 0x200;
inline constexpr TypeOptionsNetBase cOptionNetBaseSansRetourArriereFichiers = 0x800;

// What the external-file service offers the net form of its table: restoring the files
// saved before their changes since the base was last written, and dropping those copies
// once the base is written.
struct IRetourArriereFichiersExternes : virtual IInterface {
    ORV_INTERFACE_ID("{9C2B5E71-4A08-4F3D-B6E2-7D15A0C3F948}");
    virtual void RollBack() = 0;
    virtual void SupprimerRollBackInformations() = 0;
};

// The external-file service's GUID, under which a base's list of services holds it.
TGUID IIDServiceFichierExterneNet();
// The external-file service when the base's list of services holds it, else nil.
Ref<IInterface> ServiceFichierExterneRecense(TBaseXi* ABase);

// Tells the base's external-file service, when it has one, that the file of row n is
// missing from disk: the row loses its size and digest, in a transaction of its own.
// Never raises: a refusal is journalled.
void SignalerFichierExterneAbsent(TBaseXi* ABase, uint32_t n);

// Declares the net forms of the four tables on the net base.
void DeclarerFormesNetDocuments();

}  // namespace orv
