// Event journals: notable events (a base written with an error, a backup made, a
// security event) recorded in an HTML journal that the user opens in a browser, and
// in the system event log. TJournaux fans each event out to both; the application
// registers it in the extension registry at start, and callers reach it through
// GetJournauxEvenements, always testing for nil: writing events is optional.
//
// No journal failure reaches the caller: an event the HTML journal cannot write goes to
// the system log instead, straight through platform::EventLog and never through the
// journals again, so that a failing journal cannot loop on its own failure.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/Association.h"
#include "foundation/types/FormateurTexte.h"
#include "platform/EventLog.h"

namespace orv {

// Priorities, compared as they stand.
ORV_RESOURCESTRING(PrioriteInfo, u"Informations");
ORV_RESOURCESTRING(PrioriteWarning, u"Avertissement");
ORV_RESOURCESTRING(PrioriteErreur, u"Anomalie");
ORV_RESOURCESTRING(PrioriteSuccesSecurite, u"SuccesSecurite");
ORV_RESOURCESTRING(PrioriteEchecSecurite, u"EchecSecurite");
// Categories known to the system log from the start.
ORV_RESOURCESTRING(IdDivers, u"Divers");
ORV_RESOURCESTRING(IdBase, u"Base");
ORV_RESOURCESTRING(IdArchivage, u"Archivage");
ORV_RESOURCESTRING(IdSauvegarde, u"Sauvegarde");
ORV_RESOURCESTRING(IdAnalyse, u"Analyse");
ORV_RESOURCESTRING(IdTacheDeFond, u"TacheDeFond");
ORV_RESOURCESTRING(IdAntivirus, u"AntiVirus");
ORV_RESOURCESTRING(IdExport, u"Export");

ORV_RESOURCESTRING(JournauxEvenements_RS_Interne, u"Interne");
ORV_RESOURCESTRING(JournauxEvenements_RS_TailleMaxAtteinte, u"Taille maximale atteinte");
ORV_RESOURCESTRING(JournauxEvenements_RS_SauvegardeDans, u"Sauvegarde dans le fichier : ");
ORV_RESOURCESTRING(JournauxEvenements_RS_SousDossier, u"JournalEvenements");
ORV_RESOURCESTRING(JournauxEvenements_RS_NomFichier, u"Journal");
ORV_RESOURCESTRING(JournauxEvenements_RS_Extension, u".log");
ORV_RESOURCESTRING(JournauxEvenements_RS_PrefixeSauvegarde, u"Backup");
ORV_RESOURCESTRING(JournauxEvenements_RS_JournalInaccessible, u"Journal d'évènements inaccessible : ");
// Texts of the journal's viewer page.
ORV_RESOURCESTRING(JournauxEvenements_RS_ChoixFiltres,
                   u"Choisissez les filtres à appliquer sur les évènements du journal :");
ORV_RESOURCESTRING(JournauxEvenements_RS_ListeFiltree,
                   u"Liste des évènements correspondants aux filtres appliqués :");
ORV_RESOURCESTRING(JournauxEvenements_RS_Valider, u"Valider");
ORV_RESOURCESTRING(JournauxEvenements_RS_ColProcessID, u"ProcessID");
ORV_RESOURCESTRING(JournauxEvenements_RS_ColCategorie, u"Catégorie");
ORV_RESOURCESTRING(JournauxEvenements_RS_ColPriorite, u"Priorité");
ORV_RESOURCESTRING(JournauxEvenements_RS_ColDescription, u"Description");
ORV_RESOURCESTRING(JournauxEvenements_RS_ColDetail, u"Detail");
ORV_RESOURCESTRING(JournauxEvenements_RS_ColDate, u"Date");
ORV_RESOURCESTRING(JournauxEvenements_RS_ColHeure, u"Heure");
ORV_RESOURCESTRING(JournauxEvenements_RS_ActiverJavascript,
                   u"Pour afficher le journal d'évènements vous devez activer le Javascript.");

enum TypeGenreJournalEvenement { GJE_HTML, GJE_Windows };
inline constexpr int NbGenresJournalEvenement = 2;

struct IJournalEvenements : virtual IInterface {
    ORV_INTERFACE_ID("{BE4C30A3-9420-45EA-9283-8518D5A630CE}");
    virtual void AjouterEvenement(const QString& ident, const QString& priorite, const QString& description,
                                  const QString& detail, Cardinal niveau) = 0;
    virtual void AjouterCategorie(const QString& ident, const QString& nom, const QString& description,
                                  bool obligatoire, Cardinal niveauMax, Cardinal niveauActivation) = 0;
    virtual void Afficher() = 0;
    virtual void ModifierNiveauActivation(const QString& ident, Cardinal niveau) = 0;
};

struct IJournalEvenementsFichier : virtual IJournalEvenements {
    ORV_INTERFACE_ID("{EA277627-289A-4434-93DA-8AB7513BAA7A}");
    virtual QString GetNomFichier() = 0;  // the journal file's full name
    virtual TStream* GetFlux() = 0;       // the open stream; nullptr when the file is not open
    virtual int GetNbSauvegardesMax() = 0;
    virtual void SetNbSauvegardesMax(int nb) = 0;
};

struct IJournauxEvenements : virtual IInterface {
    ORV_INTERFACE_ID("{1BDF5D05-4FA1-4F53-8A36-8E61D8EABA88}");
    virtual void CreerJournauxStandards() = 0;
    virtual void AjouterEvenement(const QString& ident, const QString& priorite, const QString& description,
                                  const QString& detail, Cardinal niveau) = 0;
    virtual void AjouterCategorie(const QString& ident, const QString& nom, const QString& description,
                                  bool obligatoire, Cardinal niveauMax, Cardinal niveauActivation) = 0;
    virtual void ModifierNiveauActivation(const QString& ident, Cardinal niveau) = 0;
    virtual void SetJournalActif(TypeGenreJournalEvenement genre, bool actif) = 0;
    virtual Ref<IJournalEvenements> GetJournal(TypeGenreJournalEvenement genre) = 0;
    virtual QString GetNomFichierJournal(TypeGenreJournalEvenement genre) = 0;
    virtual TStream* GetFluxJournal(TypeGenreJournalEvenement genre) = 0;
    virtual void AfficherJournal(TypeGenreJournalEvenement genre) = 0;
};

// The registered journals; nil when none.
Ref<IJournauxEvenements> GetJournauxEvenements();
bool JournauxEvenementsDisponibles(Ref<IJournauxEvenements>& journaux);

// Opens a document with the desktop's default program ("open" verb), through
// platform::Shell::Open; replacing the launcher replaces the shell's.
using TypeOuvrirDocument = std::function<bool(const QString& chemin)>;
TypeOuvrirDocument DefinirOuvertureDocument(TypeOuvrirDocument ouvrir);
bool OuvrirDocument(const QString& chemin);

class TJournaux : public TObjetInterfacable, public IJournauxEvenements {
    ORV_INTERFACES(TObjetInterfacable, IJournauxEvenements)
public:
    TJournaux();

    void CreerJournauxStandards() override;
    void AjouterEvenement(const QString& ident, const QString& priorite, const QString& description,
                          const QString& detail, Cardinal niveau) override;
    void AjouterCategorie(const QString& ident, const QString& nom, const QString& description,
                          bool obligatoire, Cardinal niveauMax, Cardinal niveauActivation) override;
    void ModifierNiveauActivation(const QString& ident, Cardinal niveau) override;
    void SetJournalActif(TypeGenreJournalEvenement genre, bool actif) override;
    Ref<IJournalEvenements> GetJournal(TypeGenreJournalEvenement genre) override;
    QString GetNomFichierJournal(TypeGenreJournalEvenement genre) override;
    TStream* GetFluxJournal(TypeGenreJournalEvenement genre) override;
    void AfficherJournal(TypeGenreJournalEvenement genre) override;

    // Puts a journal of the caller's making in place of a kind's (tests, other folders).
    void SetJournal(TypeGenreJournalEvenement genre, const Ref<IJournalEvenements>& journal);

private:
    std::array<Ref<IJournalEvenements>, NbGenresJournalEvenement> FJournaux;  // nil until created
    std::array<bool, NbGenresJournalEvenement> FActifs{true, true};
};

class TCategorie {
public:
    TCategorie(const QString& AIdent, const QString& ANom, const QString& ADescription, bool AObligatoire,
               Cardinal ANiveauActivationMax, Cardinal ANiveauActivation)
        : FIdent(AIdent),
          FNom(ANom),
          FDescription(ADescription),
          FObligatoire(AObligatoire),
          FNiveauActivationMax(ANiveauActivationMax),
          FNiveauActivation(ANiveauActivation) {}
    const QString& Ident() const { return FIdent; }
    const QString& Nom() const { return FNom; }
    const QString& Description() const { return FDescription; }
    bool Obligatoire() const { return FObligatoire; }
    Cardinal NiveauActivation() const { return FNiveauActivation; }
    void SetNiveauActivation(Cardinal niveau) { FNiveauActivation = niveau; }
    Cardinal NiveauActivationMax() const { return FNiveauActivationMax; }

private:
    QString FIdent, FNom, FDescription;
    bool FObligatoire;
    Cardinal FNiveauActivationMax;
    Cardinal FNiveauActivation;
};

// A stream over a descriptor of platform::SystemeFichiers::Courant(), for the formatters;
// it closes the descriptor. Writes are unbuffered, so that a full disk shows in the answer
// of the write that met it.
class TFluxFichier final : public TStream {
public:
    explicit TFluxFichier(int fd) : FHandle(fd) {}
    ~TFluxFichier() override;
    TFluxFichier(const TFluxFichier&) = delete;
    TFluxFichier& operator=(const TFluxFichier&) = delete;
    int64_t Read(void* tampon, int64_t n) override;
    int64_t Write(const void* tampon, int64_t n) override;
    int64_t Seek(int64_t offset, TSeekOrigin origine) override;
    int64_t Size() override;  // 0 when the system does not answer
    void SetSize(int64_t taille) override;

private:
    int FHandle;
};

class TJournalEvenementsHTML : public TObjetInterfacable, public IJournalEvenementsFichier {
    ORV_INTERFACES(TObjetInterfacable, IJournalEvenementsFichier, IJournalEvenements)
public:
    // An empty folder means the application's data folder; an empty sub-folder
    // "JournalEvenements"; an empty stem "Journal".
    explicit TJournalEvenementsHTML(const QString& repertoire = {}, const QString& sousRepertoire = {},
                                    const QString& nomFichier = {});
    ~TJournalEvenementsHTML() override;

    void AjouterEvenement(const QString& ident, const QString& priorite, const QString& description,
                          const QString& detail, Cardinal niveau) override;
    void AjouterCategorie(const QString& ident, const QString& nom, const QString& description,
                          bool obligatoire, Cardinal niveauMax, Cardinal niveauActivation) override;
    // Copies the journal to the temporary folder as stem + ".html" and opens the copy.
    void Afficher() override;
    void ModifierNiveauActivation(const QString& ident, Cardinal niveau) override;

    QString GetNomFichier() override { return CheminFichier(); }
    TStream* GetFlux() override;
    int GetNbSauvegardesMax() override { return FNbSauvegardesMax; }
    void SetNbSauvegardesMax(int nb) override { FNbSauvegardesMax = nb; }

    // Folder + separator + stem + extension.
    QString CheminFichier() const;
    const QString& Repertoire() const { return FRepertoire; }
    // The file of the viewer copy that Afficher opens.
    QString CheminCopieAffichage() const;

    // A value made safe inside a double-quoted script string of the page: backslashes,
    // quotes and line breaks escaped, and "<", ">" and the other characters that could
    // end the script element or the string written as escapes.
    static QString EchapperTexte(const QString& texte);
    // The fixed text that begins every journal file.
    static QString TexteEnTete();
    // The event's script line, every value escaped.
    static QString LigneEvenement(const QString& processId, const QString& categorie, const QString& priorite,
                                  const QString& description, const QString& detail, const QString& date,
                                  const QString& heure);

private:
    bool CategorieActive(const QString& ident, Cardinal niveau) const;
    // False when the journal's file cannot be told apart from a missing one or begun.
    bool CreerEnTeteSiAbsent();
    bool Ouvrir();
    void Fermer();
    // Appends the line; on a failure the file is cut back to what it held before.
    bool EcrireLigne(const QString& texte);
    bool EcrireEvenement(const QString& processId, const QString& categorie, const QString& priorite,
                         const QString& description, const QString& detail, const QString& date,
                         const QString& heure);
    // The event handed to the system log, for want of the file.
    void EcrireDansJournalSysteme(const QString& ident, const QString& priorite, const QString& description,
                                  const QString& detail);
    // Moves the journal to a backup and begins it again; false when it is left empty (its
    // header could not be written). A backup that cannot be made leaves it as it is.
    bool Sauvegarder(const QString& processId, const QString& date, const QString& heure);
    int NbSauvegardes() const;
    void SupprimerPlusAncienneSauvegarde();

    QString FRepertoire;            // the journal's folder
    QString FNomFichier;            // file name stem
    QString FExtension;             // ".log"
    QString FPrefixeSauvegarde;     // names of backup files begin with it
    QString FRepertoireTemporaire;  // with its trailing separator
    int64_t FTailleMax;             // in bytes; a larger file is rotated before the next event
    int FNbSauvegardesMax;          // backups kept after a rotation
    std::map<QString, std::unique_ptr<TCategorie>> FCategories;  // by identifier
    Possede<TFormateurTexte> FFormateur;                         // over the open file; nil until needed
};

// Writes events to the system log under a source name.
class TEventLogger {
public:
    explicit TEventLogger(const QString& ANomSource);
    ~TEventLogger();
    const QString& NomSource() const { return FNomSource; }

    void LogMessage(const QString& AMessage, Cardinal AEventType, Cardinal AMessageID, uint16_t ACategorie);
    void EcrireMessageErreur(const QString& AMessage, int AMessageID, uint16_t ACategorie);
    void EcrireMessageAvertissement(const QString& AMessage, int AMessageID, uint16_t ACategorie);
    void EcrireMessageInformation(const QString& AMessage, int AMessageID, uint16_t ACategorie);
    void EcrireMessageSuccesSecurite(const QString& AMessage, int AMessageID, uint16_t ACategorie);
    void EcrireMessageEchecSecurite(const QString& AMessage, int AMessageID, uint16_t ACategorie);
    // The system log needs no registration of its sources: both do nothing.
    void AjouterClesDeRegistre(const QString& AFichierMessage) { (void)AFichierMessage; }
    void SupprimerClesDeRegistre() {}

private:
    std::unique_ptr<platform::EventLog> FHandleMessage;  // nil until the first event
    QString FNomSource;
};

// The system-log journal.
class TJournalEvenementsWindows : public TObjetInterfacable, public IJournalEvenements {
    ORV_INTERFACES(TObjetInterfacable, IJournalEvenements)
public:
    TJournalEvenementsWindows();
    ~TJournalEvenementsWindows() override;

    // The level is not used: every event goes to the system log.
    void AjouterEvenement(const QString& ident, const QString& priorite, const QString& description,
                          const QString& detail, Cardinal niveau) override;
    void AjouterCategorie(const QString& ident, const QString& nom, const QString& description,
                          bool obligatoire, Cardinal niveauMax, Cardinal niveauActivation) override;
    // The system log has no viewer of ours: nothing is opened.
    void Afficher() override {}
    void ModifierNiveauActivation(const QString&, Cardinal) override {}

    // The program's file name with its extension replaced by one space.
    static QString NomSourceProgramme(const QString& cheminProgramme);
    Cardinal NumeroCategorie(const QString& ident) const { return FCategories.GetValeur(ident); }
    const TEventLogger& EventLogger() const { return *FEventLogger; }

private:
    TAssociationStringCardinal FCategories;  // identifier -> event identifier; 0 when unknown
    Cardinal FNbCategories;                  // the last event identifier given
    std::unique_ptr<TEventLogger> FEventLogger;
};

}  // namespace orv
