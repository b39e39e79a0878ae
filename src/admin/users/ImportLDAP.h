// The directory as an import source: its rows are the entries a subtree search finds, its
// columns attribute names offered by the object classes chosen, and each value a text by
// its attribute's syntax. Also the source's saved settings (the "GENERAL" keys and the
// per-table "REQUETES" keys of the import format file) and the store of remembered
// directory passwords, which never enter the format file.
//
// Main thread only; Arreter may be called from any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "exchange/engine/ImportExport.h"
#include "exchange/import/SimulationImport.h"
#include "foundation/runtime/ResourceString.h"
#include "platform/Directory.h"

ORV_RESOURCESTRING(ImportLDAP_RS_ConnexionImpossible,
                   u"Connexion impossible, vérifier les informations saisies.");
ORV_RESOURCESTRING(ImportLDAP_RS_RechercheInterrompue, u"Execution de la recherche interrompue.");
ORV_RESOURCESTRING(ImportLDAP_RS_ChaineOctets, u"Chaine d'octets.");
ORV_RESOURCESTRING(ImportLDAP_RS_Vrai, u"VRAI");
ORV_RESOURCESTRING(ImportLDAP_RS_Faux, u"FAUX");

namespace orv {

ORV_DECLARE_EXCEPTION(EErreurRechercheLDAP, EExceptionImportExport);

// "LDAP://" (whatever the case it was typed in) then the rest, ending with "/"; empty
// for an empty text.
QString URLNormalisee(const QString& AUrl);
// "(objectclass=*)", or that joined under "(&" … "))" to the filter typed.
QString FiltreRequete(const QString& AFiltreSaisi);
// The text of an attribute's first value by its kind: strings as they are, Booleans as
// "VRAI" or "FAUX", integers as their low 32 bits read unsigned, octet strings as
// "Chaine d'octets.", times as their date, other kinds empty.
QString TexteValeurLDAP(platform::TypeValeurAnnuaire AType, const QByteArray& AValeur);

// An attribute offered by one of the chosen classes.
struct TypeChampSelection {
    QString Table;   // the object class
    QString Champs;  // the attribute
};

// The attribute kinds a source read from a server's subschema, kept for the later sources
// of the same view: a preview refreshed does not read the schema again.
struct TTypesAnnuaireConnus {
    QString URL;  // the server they were read from; empty: none yet
    platform::Annuaire::TypesAttributs Types;
};

class TSourceImportLDAP : public TSourceImport {
public:
    TSourceImportLDAP(const QString& ALogin, const QString& APassword, const QString& AUrl,
                      const QString& ARacine, const QString& AFiltre, bool AAnonyme,
                      platform::OptionsAnnuaire AOptions = {});
    ~TSourceImportLDAP() override;

    // Binds and starts the search (at most FNombreLignes entries when above 0). A failed
    // bind raises EErreurRechercheLDAP "Connexion impossible…", a failed search
    // "Execution de la recherche interrompue.".
    void InitialiserSource() override;
    // The next entry; false at the end. A failure or a stop raises EErreurRechercheLDAP
    // "Execution de la recherche interrompue.".
    bool ProchainTupleImport() override;
    void ImporterTuple(TCorrespondanceImport& ACorresp) override;
    void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorrespondance) override;
    // The chosen columns' texts joined by "|"; null without a current entry.
    std::unique_ptr<QStringList> GetEntreeCourante() override;
    int GetNumeroEntreeCourante() override { return FNoLigne + 1; }

    // Every object class of the directory's entries, each once, sorted. Raises as
    // InitialiserSource.
    void ListerObjectClasses(QStringList& AClasses);
    // The columns become the MUST then MAY attributes of the classes, each once, from the
    // subschema. Raises EErreurRechercheLDAP when the schema cannot be read.
    void InitialiserListeChamps(const QStringList& AClasses);

    void SetFiltre(const QString& AFiltreSaisi) { FFiltreRequete = FiltreRequete(AFiltreSaisi); }
    const QString& FiltreRequeteCourant() const { return FFiltreRequete; }
    void SetNombreLignes(int AValeur) { FNombreLignes = AValeur; }
    int NombreLignes() const { return FNombreLignes; }
    void SetColonnes(const QStringList& AColonnes) { FChampSource = AColonnes; }
    const std::vector<TypeChampSelection>& TousChampsSource() const { return FTousChampsSource; }
    const QString& URL() const { return FURL; }
    const QString& ObjetRequete() const { return FObjetRequete; }
    // The search under way stops at the next entry.
    void Arreter() { FDirectory.Arreter(); }
    // Kinds shared with other sources of this server: taken at the start when known, kept
    // whenever this source reads the schema.
    void PartagerTypes(std::shared_ptr<TTypesAnnuaireConnus> ATypes) { FTypesPartages = std::move(ATypes); }

private:
    void Lier();

    QString FURL;
    QString FRacine;
    QString FLogin;
    QString FPassword;
    bool FConnexionAnonyme;
    QString FObjetRequete;
    QString FFiltreRequete;
    int FNombreLignes = 0;  // 0 or less: no limit
    platform::Annuaire FDirectory;
    bool FSchemaLu = false;
    bool FDonneesEnCours = false;
    int FNoLigne = -1;
    platform::EntreeAnnuaire FEntree;
    TOptionsFormatImportExport FOptionsPropres;
    std::vector<TypeChampSelection> FTousChampsSource;
    std::shared_ptr<TTypesAnnuaireConnus> FTypesPartages;
};

// The directory source's settings as the format file keeps them: the "GENERAL" keys
// "URL", "RACINE", "LOGIN", "ANONYME", "MEMORISERMDP", and in "REQUETES" the table's
// "OBJET_<table>_<n>" and "FILTRE_<table>".
class TViewSourceImportLDAP : public TViewImportSource {
public:
    // Safe form: "PWD" is never read nor written; a remembered password comes from the
    // private store, and only when "MEMORISERMDP" is set.
    void LireOptions(TProprietes& AGeneral) override;
    void EcrireOptions(TProprietes& AGeneral) override;
    void LireOptionsTable(TProprietes& ARacine, const QString& ANomTable) override;
    void EcrireOptionsTable(TProprietes& ARacine, const QString& ANomTable) override;
    // The attributes of the offered pairs that the table's saved mapping names; the first
    // pair's when it names none.
    static QStringList ColonnesSauvegardees(TProprietes& ARacine, const QString& ANomTable,
                                            const std::vector<TypeChampSelection>& AOfferts);

    QString FFichierMotsDePasse;  // the store's file; empty: the data folder's
    QString FURLServeur;
    QString FRacine;
    QString FLogin;
    QString FPwd;  // never written into the format file
    bool FAnonyme = true;
    QStringList FObjet;  // the chosen object classes
    QString FFiltre;     // as typed
    bool FMemoPwd = false;
};

class TViewImportSimulationLDAP : public TViewImportSimulation {
public:
    TViewImportSimulationLDAP();
    // The parent's options, then the source's.
    void LireOptions(TProprietes& AProprietes) override;
    void EcrireOptions(TProprietes& AProprietes) override;
    void LireOptionsTable(TProprietes& AProprietes, const QString& ANomTable) override;
    void EcrireOptionsTable(TProprietes& AProprietes, const QString& ANomTable) override;
    // A new source from the settings, over the columns given, reading at most 10 entries in
    // a dry run unless every one is to be seen.
    std::unique_ptr<TSourceImport> InitSourceImport(bool AEnSimulation) override;
    std::unique_ptr<TSourceImportLDAP> CreerSourceLDAP() const;

    TViewSourceImportLDAP& Vue() const { return static_cast<TViewSourceImportLDAP&>(*FViewSource); }
    QStringList FColonnes;               // the columns of the sources made here
    platform::OptionsAnnuaire FOptions;  // TLS checks of the sources made here

private:
    std::shared_ptr<TTypesAnnuaireConnus> FTypesConnus = std::make_shared<TTypesAnnuaireConnus>();
};

// What the format file keeps of a dry-run view: its options through the settings calls
// of a source view (the saved-settings object knows only those).
class TViewSourceSimulation : public TViewImportSource {
public:
    explicit TViewSourceSimulation(TViewImportSimulation& AVue) : FVue(AVue) {}
    void LireOptions(TProprietes& AGeneral) override { FVue.LireOptions(AGeneral); }
    void EcrireOptions(TProprietes& AGeneral) override { FVue.EcrireOptions(AGeneral); }
    void LireOptionsTable(TProprietes& ARacine, const QString& ANomTable) override {
        FVue.LireOptionsTable(ARacine, ANomTable);
    }
    void EcrireOptionsTable(TProprietes& ARacine, const QString& ANomTable) override {
        FVue.EcrireOptionsTable(ARacine, ANomTable);
    }

private:
    TViewImportSimulation& FVue;
};

// Safe form of the remembered password: kept out of the format file, in a private file of
// the data folder, by address and login.
class TMotsDePasseLDAP {
public:
    // The file: "MotsDePasseLDAP" in the data folder when empty.
    explicit TMotsDePasseLDAP(QString AFichier = {});
    // Empty when none is kept.
    QString Lire(const QString& AUrl, const QString& ALogin) const;
    // An empty password forgets the entry. False when the file could not be written.
    bool Ecrire(const QString& AUrl, const QString& ALogin, const QString& AMotDePasse);

private:
    QString FFichier;
};

}  // namespace orv
