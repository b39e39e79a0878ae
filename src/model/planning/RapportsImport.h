// The reports of imports, each kept as an XML external file, and the runs of the
// automatic import by kind of data: the automatic import skips a file that has not
// changed since the last run without error.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "model/planning/Messages.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TXiFichierExterne;

ORV_RESOURCESTRING(TableOV_RapportDImport_RS_NomInvalide, u"Nom de rapport d'import invalide : \"%s\"");

// A report name that cannot name a file of the reports' folder.
ORV_DECLARE_EXCEPTION(ENomRapportImportInvalide, Exception);

// --- import reports ---

struct TypeRapportDImport {
    uint32_t Ident = 0;
    QString Libelle;
    TDateTime Date = 0;                 // when the import ran
    uint32_t Createur = 0;              // who ran it; not checked
    uint32_t NumeroFichierExterne = 0;  // 0 for none
    TypeProduitsMessage ProduitsUtilisateurs;
};
ORV_RECORD(TypeRapportDImport, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Date), ORV_CHAMP(Createur),
           ORV_CHAMP(NumeroFichierExterne), ORV_CHAMP(ProduitsUtilisateurs));
ORV_REFERENCES(TypeRapportDImport, ORV_VERS_OU_ZERO(NumeroFichierExterne, TXiFichierExterne));

class TXiRapportDImport_Base : public TXiClientServeur<TypeRapportDImport> {
    ORV_CLASSE(TXiRapportDImport_Base, TXiClientServeur<TypeRapportDImport>)
public:
    using TCleLibelleDate = TCle<Champ<&TypeRapportDImport::Libelle>, Champ<&TypeRapportDImport::Date>>;
    using TCleFichierExterne = TCle<Champ<&TypeRapportDImport::NumeroFichierExterne>>;

    explicit TXiRapportDImport_Base(TXiFichierExterne* AFichiersExternes);

    // The stored name of a report's file, relative to the reports' folder: the name, its
    // "/", "\", colons, control characters and leading dot each replaced by "_", then
    // ".xml". Raises ENomRapportImportInvalide for an empty name, or when the file would
    // not stay inside that folder.
    QString NomFichierRapport(QStringView ALibelle) const;
    // The reports stored in an external file, in ascending number.
    std::vector<uint32_t> GetRapportsDeFichier(uint32_t AFichierExterne);

protected:
    TXiFichierExterne* FFichiersExternes;
    TIndexComparaison<TypeRapportDImport, TCleLibelleDate>* FCleLibelleDate;
    TIndexComparaison<TypeRapportDImport, TCleFichierExterne>* FCleFichierExterne;
};

class TXiRapportDImport : public TXiRapportDImport_Base {
    ORV_CLASSE(TXiRapportDImport, TXiRapportDImport_Base)
public:
    ~TXiRapportDImport() override;
    using TXiRapportDImport_Base::TXiRapportDImport_Base;
};

// --- runs of the automatic import ---

struct TypeSourceImportAuto {
    uint32_t Ident = 0;
    QString TypeDonnees;  // the import engine's name of the kind of data
    TDateTime DateDImport = 0;
    bool SansErreur = false;
    int32_t LignesOK = 0;
    QString CauseErreur;
    QString CheminFichier;  // folder of the imported file
    QString NomFichier;
    TDateTime DateModifFichier = 0;
    TypeProduitsMessage ProduitsUtilisateurs;
};
ORV_RECORD(TypeSourceImportAuto, ORV_CHAMP(Ident), ORV_CHAMP(TypeDonnees), ORV_CHAMP(DateDImport),
           ORV_CHAMP(SansErreur), ORV_CHAMP(LignesOK), ORV_CHAMP(CauseErreur), ORV_CHAMP(CheminFichier),
           ORV_CHAMP(NomFichier), ORV_CHAMP(DateModifFichier), ORV_CHAMP(ProduitsUtilisateurs));

class TXiSourceImportAuto_Base : public TXiClientServeur<TypeSourceImportAuto> {
    ORV_CLASSE(TXiSourceImportAuto_Base, TXiClientServeur<TypeSourceImportAuto>)
public:
    using S = TypeSourceImportAuto;
    // A kind's runs, those without error first, the most recent first.
    using TCleTypeSucces = TCle<Champ<&S::TypeDonnees>, Desc<&S::SansErreur>, Desc<&S::DateDImport>>;

    TXiSourceImportAuto_Base();

    // The most recent run without error of that kind of data; 0 when none.
    uint32_t DerniereImportReussie(const QString& ATypeDonnees);
    TIndexComparaison<S, TCleTypeSucces>* CleTypeSucces() const { return FCleTypeSucces; }

protected:
    TIndexComparaison<S, TCleTypeSucces>* FCleTypeSucces;  // unique
};

class TXiSourceImportAuto : public TXiSourceImportAuto_Base {
    ORV_CLASSE(TXiSourceImportAuto, TXiSourceImportAuto_Base)
public:
    ~TXiSourceImportAuto() override;
    using TXiSourceImportAuto_Base::TXiSourceImportAuto_Base;
};

}  // namespace orv
