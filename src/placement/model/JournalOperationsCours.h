// The daily journal of course operations: one tab-separated UTF-8 text file per day, in
// the folder "<base file without extension>/Journaux", one line per operation on a course
// (date, time, operation, user, then a description of the course). One journal exists per
// process, registered in the extension registry; every caller tolerates its absence.
// Entries are written only while the base's "CONSERVERTRACE" is set, and the folder keeps
// "JOURSCONSERVATIONJOURNAUX" files.
//
// Main thread only: the day switch is a timer of the main thread's loop.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Minuterie.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "model/planning/Cours.h"

namespace orv {

class TBaseXiOV;
class TFormateurTexte;

ORV_RESOURCESTRING(JournalOperationsCours_RS_Date, u"DATE_DE_LA_MODIF");
ORV_RESOURCESTRING(JournalOperationsCours_RS_Heure, u"HEURE_DE_LA_MODIF");
ORV_RESOURCESTRING(JournalOperationsCours_RS_Operation, u"OPERATION");
ORV_RESOURCESTRING(JournalOperationsCours_RS_Utilisateur, u"UTILISATEUR");
ORV_RESOURCESTRING(JournalOperationsCours_RS_Matiere, u"MATIERE");
ORV_RESOURCESTRING(JournalOperationsCours_RS_Duree, u"DUREE");
ORV_RESOURCESTRING(JournalOperationsCours_RS_Enseignant, u"ENSEIGNANT");
ORV_RESOURCESTRING(JournalOperationsCours_RS_Promotion, u"PROMOTION");
ORV_RESOURCESTRING(JournalOperationsCours_RS_Salle, u"SALLE");
ORV_RESOURCESTRING(JournalOperationsCours_RS_Dates, u"DATES_DU_COURS");
ORV_RESOURCESTRING(JournalOperationsCours_RS_NombreSeances, u"NOMBRE_DE_SEANCE");
ORV_RESOURCESTRING(JournalOperationsCours_RS_Ponderation, u"PONDERATION");
ORV_RESOURCESTRING(JournalOperationsCours_RS_TitreOuverture, u"Ouverture du journal");
ORV_RESOURCESTRING(
    JournalOperationsCours_RS_FichierOuvert,
    u"Le fichier est ouvert par une autre application. Orvelane ne pourra pas mettre à jour le "
    u"journal.");
ORV_RESOURCESTRING(JournalOperationsCours_RS_DestructionImpossible,
                   u"Un problème est survenu lors de la destruction d'un ancien journal !");
ORV_RESOURCESTRING(JournalOperationsCours_RS_EntreeModeExclusif, u"passe en mode Usage Exclusif");
ORV_RESOURCESTRING(JournalOperationsCours_RS_SortieModeExclusif, u"quitte le mode Usage Exclusif");
ORV_RESOURCESTRING(JournalOperationsCours_RS_AvecEnregistrement, u"en enregistrant ses modifications");
ORV_RESOURCESTRING(JournalOperationsCours_RS_SansEnregistrement, u"en abandonnant ses modifications");

// AGenreArticle: 1 when ANumeroArticle is a course, 0 when the entry concerns no article.
struct IJournalisationOperationCours : virtual IInterface {
    ORV_INTERFACE_ID("{A22FCFCB-63F4-40A9-921C-2FF19CE1267A}");
    // The files of the recent days, the open one first; the caller owns the list.
    virtual std::unique_ptr<TListeFichiers> ListerFichiersJournaux() = 0;
    virtual void JournaliserOperation(TypeOperationUtilisateur ATypeOperation, uint8_t AGenreArticle,
                                      uint32_t ANumeroArticle) = 0;
    virtual void JournaliserIntitule(const QString& AIntitule, uint8_t AGenreArticle,
                                     uint32_t ANumeroArticle) = 0;
    virtual void SupprimerJournauxInutiles() = 0;
    // ALogin: in clear, the login of the client who took or left the mode (the caller of
    // its order).
    virtual void JournaliserModeExclusif(bool AEntree, bool AEnregistrement, const QString& ALogin) = 0;
    // Closes, opens today's file and arms the switch to the next day's file.
    virtual void OuvrirJournalDuJour() = 0;
    // Closes the file and makes it read-only.
    virtual void FermerJournal() = 0;
};

class TJournalisationOperationCours : public TObjetInterfacable,
                                      public virtual IJournalisationOperationCours,
                                      private IEcouteurMinuterie {
    ORV_INTERFACES(TObjetInterfacable, IJournalisationOperationCours)
public:
    using THorloge = std::function<TDateTime()>;
    // Shows a message that closes itself (text, title).
    using TAfficherMessage = std::function<void(const QString&, const QString&)>;

    // AHorloge gives now (the system's clock when empty).
    explicit TJournalisationOperationCours(THorloge AHorloge = {});
    ~TJournalisationOperationCours() override;

    // The base journaled and the path of its file; the folder is derived from the path.
    void DefinirBase(TBaseXiOV* ABase, const QString& ACheminBase);
    void DefinirAfficherMessage(TAfficherMessage AAfficher) { FAfficherMessage = std::move(AAfficher); }

    std::unique_ptr<TListeFichiers> ListerFichiersJournaux() override;
    void JournaliserOperation(TypeOperationUtilisateur ATypeOperation, uint8_t AGenreArticle,
                              uint32_t ANumeroArticle) override;
    void JournaliserIntitule(const QString& AIntitule, uint8_t AGenreArticle,
                             uint32_t ANumeroArticle) override;
    void SupprimerJournauxInutiles() override;
    void JournaliserModeExclusif(bool AEntree, bool AEnregistrement, const QString& ALogin) override;
    void OuvrirJournalDuJour() override;
    void FermerJournal() override;

    // "<base without extension>/Journaux"; empty without a base path.
    QString DossierJournaux() const;
    // "yy-mm-dd.txt" of the day.
    static QString NomFichierJournal(TDateTime ADate);
    bool EstOuvert() const { return FFormateur != nullptr; }
    const QString& Chemin() const { return FChemin; }
    // The day-switch timer: armed, and its interval in ms (60 s after the next midnight).
    bool MinuterieActive() const;
    int64_t IntervalleMinuterie() const;
    // What the day-switch timer does when it fires.
    void ChangerDeJour();

private:
    void Tick(IMinuterie&) override { ChangerDeJour(); }
    bool ConserverTrace() const;
    uint32_t JoursConservation() const;
    void OuvrirJournal();
    int32_t CompterFichiers() const;
    // Deletes the oldest dated file other than today's; false when none was deleted.
    bool SupprimerPlusAncienJournal();
    void Purger(uint32_t AGarder);
    void EcrireLigne(const QStringList& AColonnes);
    QString TexteUtilisateur() const;
    void ColonnesCours(uint32_t ACours, QStringList& AColonnes);
    void Avertir(const QString& AMessage, const QString& ATitre);

    Possede<TFormateurTexte> FFormateur;     // the writer on the open file; nil while closed
    std::unique_ptr<IMinuterie> FMinuterie;  // the day switch
    QString FChemin;                         // the file opened last (kept after closing)
    int32_t FNombreFichiers = 0;             // entries of the folder whose name holds "-"
    bool FAverti = false;                    // the held-file message was shown
    THorloge FHorloge;
    TBaseXiOV* FBase = nullptr;
    QString FCheminBase;
    TAfficherMessage FAfficherMessage;
};

// The registered journal or nil.
Ref<IJournalisationOperationCours> GetJournalisationOperationCours();
// Each does nothing when no journal is registered.
void JournaliserOperationCours(TypeOperationUtilisateur ATypeOperation, uint8_t AGenreArticle,
                               uint32_t ANumeroArticle);
void JournaliserIntituleOperationCours(const QString& AIntitule, uint8_t AGenreArticle,
                                       uint32_t ANumeroArticle);

}  // namespace orv
