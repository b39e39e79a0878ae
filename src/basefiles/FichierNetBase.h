// The file object of a persisted base: owns the open base file and the list of network
// data to write, and drives the format of FormatNetBase.h. A whole write builds the
// complete image in memory and puts it in place by temporary file, flush and rename, so
// the former file stays whole until the new one is; each commit appends its commands as
// command sections at the end of the open file.
//
// Main thread only; no lock. A read may use a few threads of its own, ended before it
// returns.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "basefiles/FormatNetBase.h"
#include "foundation/runtime/ResourceString.h"
#include "persistance/FichiersCompagnons.h"
#include "persistance/NetBase.h"
#include "persistance/TachesPlanifiees.h"

namespace orv {

ORV_RESOURCESTRING(FichierNetBase_RS_ErreurLecture, u"TNetFichier.Lire : Erreur de lecture %s");
ORV_RESOURCESTRING(FichierNetBase_RS_FormatInconnu, u"TNetFichier.Lire : Format de fichier inconnu");
ORV_RESOURCESTRING(FichierNetBase_RS_ErreurLectureDonnees, u"Erreur de lecture donnees");
ORV_RESOURCESTRING(FichierNetBase_RS_ErreurLectureDe, u"%s : Erreur de lecture");
ORV_RESOURCESTRING(FichierNetBase_RS_ErreurEcriture, u"TNetFichier.Ecrire : Erreur sur écriture %s");
ORV_RESOURCESTRING(FichierNetBase_RS_AucuneClasseEcriture,
                   u"TNetFichier.Ecrire : Aucune classe d'écriture trouvée");
ORV_RESOURCESTRING(FichierNetBase_RS_ErreurEcritureDe, u"%s : Erreur d'écriture");
ORV_RESOURCESTRING(FichierNetBase_RS_ErreurCommandes,
                   u"TNetFichier.EcrireCommandes : Erreur sur écriture commandes %s");
ORV_RESOURCESTRING(FichierNetBase_RS_FichierInexistant, u"Le fichier %s n'existe pas");
ORV_RESOURCESTRING(FichierNetBase_RS_OuvertureImpossible, u"Impossible d'ouvrir le fichier %s");
ORV_RESOURCESTRING(FichierNetBase_RS_CreationImpossible, u"Impossible de créer le fichier %s");
ORV_RESOURCESTRING(FichierNetBase_RS_FichierOuvertInvalide, u"Fichier ouvert invalide");
ORV_RESOURCESTRING(FichierNetBase_RS_ReouvertureImpossible, u"RéOuverture fichier impossible");
ORV_RESOURCESTRING(FichierNetBase_RS_FlushImpossible, u"Flush du fichier %s impossible");
ORV_RESOURCESTRING(FichierNetBase_RS_JournalIncomplet, u"Journal des commandes incomplet");
ORV_RESOURCESTRING(FichierNetBase_RS_OctetsIgnores,
                   u"%d octets ignorés à la fin du fichier %s : la base sera réécrite entière");
ORV_RESOURCESTRING(FichierNetBase_RS_CommandeNonRejouee, u"Commande du journal non rejouée");
ORV_RESOURCESTRING(FichierNetBase_RS_EcritAvecErreursConversion,
                   u"Base enregistrée avec des erreurs de conversion");
ORV_RESOURCESTRING(FichierNetBase_RS_AutresErreursConversion,
                   u"… et %d autres : voir le journal des événements.");
// The conversion messages a save shows at the screen; the journal holds them all. A box
// taller than a screen is not read.
inline constexpr int cMessagesConversionAffiches = 20;
// How often a report held back by a wait under way looks again, in ms.
inline constexpr int cDelaiRapportConversion = 200;
ORV_RESOURCESTRING(FichierNetBase_RS_DetailCommandeNonRejouee,
                   u"La commande %d du journal de %s n'a pas pu être rejouée : %s");

class TFichierNetBase : public TObjetInterfacable,
                        public virtual IFichierNetBaseComplet,
                        public virtual INetEnvoiPartiel,
                        public IFichierNetBaseTaches {
    ORV_INTERFACES(TObjetInterfacable, IFichierNetBase, IFichierNetBaseComplet, INetEnvoiPartiel)
public:
    explicit TFichierNetBase(QString AExtension = {});
    ~TFichierNetBase() override;

    QString GetExtension() const { return FExtension; }
    void SetExtension(const QString& AExtension) { FExtension = AExtension; }

    // --- The file object's operations; the interfaces below name some of them otherwise ---
    // Whether the file exists (links followed).
    bool Existe();
    // A file is open and the system still answers for it.
    bool EstOuvertValide();
    // Commands were appended since the last Flush.
    bool FlushNecessaire() const { return FFlushNecessaire; }
    // The open stream's size, else the file's on disk (0 without one).
    int64_t GetTaille();
    // No format here has options.
    uint8_t GetOptionFormat() const { return 0; }
    // Nothing when EstOuvertValide. Otherwise raises EExceptionEcritureFichier: "Fichier
    // ouvert invalide" without ARouvrir; with it, closes and opens the file again in AMode,
    // raising "RéOuverture fichier impossible" over the cause when that fails.
    void VerifierOuvert(bool ARouvrir, TypeModeOuvertureFichier AMode);
    // The file image: header, parameter section, one data section per declared datum;
    // into AFlux, or in place of the own file (temporary file, flush, rename, reopen).
    // Without the data named in AExclus, the base block counting only those written.
    // Nil or the error, and only that way: a failed write is answered, not raised. An
    // article refused by its form fails the write; one written with a reference its form
    // could not resolve (as 0) does not: a write of the own file tells those in the
    // events journal, since a write here answers nothing but its failure.
    Ref<IErreur> Ecrire(TNetBase* ABase, TStream* AFlux, const QStringList& AExclus = {});
    // Header, data sections, then the command sections replayed in file order; commands
    // in a file older than the program (three numbers) raise
    // EExceptionLectureCommandesSurConversion before any is replayed. The errors of the
    // sections that still read are answered; a file that is no base raises
    // EExceptionFormatFichierInconnu, a damaged one EExceptionLectureFichier. A command
    // that fails to replay stops the read: EExceptionLectureFichier, whose message and
    // events-journal entry give the command's rank and the cause. A partial last section
    // (a crash in the middle of an append, never acknowledged) is left out and journaled.
    Ref<IErreur> Lire(TNetBase* ABase, TypeListeString& AClassesTables);
    // One command section per entry, in one write at the end of the open file. After a
    // read that met a partial last section, the base is written whole instead (the
    // entries are already in memory), so that nothing lands behind the unreadable tail;
    // so too while the file is one an older version wrote, whose journal a later read
    // would refuse. Raises only: EExceptionEcritureFichier when no file is open or the
    // write fails (the file cut back first), EExceptionEcritureCommande when an entry
    // cannot be formatted, and what a whole write raises.
    void EcrireCommandes(const std::vector<QByteArray>& AEntrees);
    // Mode 1: the file on disk; mode 0: the open file. Nil or the error, as
    // CopierFichierVers.
    Ref<IErreur> CopierVers(const QString& ACible, int32_t AMode) {
        return CopierFichierVers(ACible, AMode == 1);
    }
    // The whole file into the formatter as a sized stream, opened for it when not open.
    // Raises only: EExceptionNet carrying the error when the file cannot be opened, and
    // what the formatter raises.
    void EcrireDansFormatter(IBinaryFormatter* AFormatter);
    // Hands the consumer the file name and the open stream (third argument 1) when the
    // file exists and is open; false otherwise, the consumer not called.
    using TypeConsommateurFlux = std::function<void(const QString&, TStream*, int32_t)>;
    bool TransmettreFlux(const TypeConsommateurFlux& AConsommateur);
    // A value kept for the file object's owner; nothing here reads it.
    void DefinirEtatPartage(int32_t AValeur) { FEtatPartage = AValeur; }
    int32_t EtatPartage() const { return FEtatPartage; }

    // --- IFichierNetBase ---
    QString GetNomFichierComplet() override { return FChemin; }
    bool FichierExiste() override { return Existe(); }
    bool Supprimer() override;
    TFichierReseau* GetFichierReseau() override { return FSimple->GetFichierReseau(); }
    void SetFichierReseau(TFichierReseau* AFichierReseau) override;
    Ref<IErreur> VerifierFichierCible(const QString& ACible) override;
    Ref<IErreur> CopierFichierVers(const QString& ACible, bool AFichierLibre) override;
    bool AjouterAuZip(TCompresseurZip& AZipper) override;

    // --- IFichierNetBaseComplet ---
    void SetGestionnaireEvenements(TMulticastEventsManager* AGestionnaire) override {
        FGestionnaire = AGestionnaire;
    }
    QString GetNomFichier() override { return FNomFichier; }
    void SetNomFichier(const QString& ANom) override { FNomFichier = ANom; }
    Ref<IErreur> SetNomFichierComplet(const QString& AChemin) override;
    Ref<IErreur> Ouvrir(TypeModeOuvertureFichier AMode, bool ACreer) override;
    void Fermer() override;
    bool FichierOuvertValide() override { return EstOuvertValide(); }
    void VerifierEtRouvrir(TypeModeOuvertureFichier AMode) override { VerifierOuvert(true, AMode); }
    bool EcrituresEnAttente() override { return FlushNecessaire(); }
    // Asks the system to put the appended commands on the disk.
    void Flush() override;
    Ref<IErreur> EcrireBase(TNetBase* ABase, TStream* AFlux) override { return Ecrire(ABase, AFlux); }
    Ref<IErreur> EcrireBaseDansFormatter(TNetBase* ABase, IBinaryFormatter* AFormatter,
                                         const QStringList& AExclus) override;
    void DeclarerNetDonnee(TCustomNetDonnee* ADonnee) override;
    Ref<IErreur> LireBase(TNetBase* ABase, TypeListeString& AClassesTables) override {
        return Lire(ABase, AClassesTables);
    }
    void SetProgression(IProgression* AProgression) override { FProgression = AProgression; }
    void PrendreFichierOuvert(IFichierNetBaseComplet* ASource) override;
    TypeModeOuvertureFichier ModeOuvert() override { return FMode; }
    void AjouterJournal(const std::vector<QByteArray>& AEntrees) override { EcrireCommandes(AEntrees); }
    void Reconnecter() override;

    // --- INetEnvoiPartiel ---
    void DebuterEnvoiPartiel() override { SetEnvoiPartiel(true); }
    void TerminerEnvoiPartiel() override { SetEnvoiPartiel(false); }
    bool GetEnvoiPartiel() override { return FEnvoiPartiel; }
    void SetEnvoiPartiel(bool AValeur) override;

    // The bytes left unread after the last whole command section by the last read; 0
    // when the file ended cleanly or was written whole since.
    int64_t OctetsJournalIgnores() const { return FOctetsIgnores; }
    // Grows at each whole write of the own file: what was built over the former file
    // (offsets, a skeleton) no longer describes it.
    uint64_t GenerationEcriture() const { return FGenerationEcriture; }
    // Command sections were appended to the own file since it was last written whole.
    bool CommandesAjoutees() const { return FCommandesAjoutees; }
    // The own file was last read with a header older than the program (three numbers)
    // and has not been written whole since.
    bool FichierVersionAnterieure() const { return FVersionAnterieure; }

protected:
    // The parameter content; the base class has none.
    virtual void LireParametres(IFormatter*) {}
    virtual void EcrireParametres(IFormatter*) {}
    // The base being read or written (the last one); nil before any.
    TNetBase* NetBaseCourante() const { return FNetBase; }

private:
    void Oublier(TCustomNetDonnee* ADonnee);
    // The writing formatter over AFormatter's stream, bound to ABase.
    Possede<TNetDatabaseFormatter> FormatterEcriture(TNetBase* ABase, TBinaryFormatter* AFormatter);
    void SignalerJournalIncomplet(int64_t AOctets);
    // The conversion errors a write of the own file gathered (articles written all the
    // same), one events-journal entry; nil when the write gathered none. The same errors as
    // the last entry since the base was read are not journaled again.
    void JournaliserErreursConversion(IResultat* AErreurs);
    // Shows the report to the person after ADelai ms, once no wait is under way.
    static void AfficherRapportConversion(const QString& ATitre, const QString& ATexte, int ADelai);
    // The error of the ARang-th command (from 1) that AEchec kept from replaying, its text
    // in ATexte; journaled.
    Ref<IErreur> SignalerCommandeNonRejouee(int32_t ARang, const std::exception& AEchec, QString& ATexte);

    std::vector<TCustomNetDonnee*> FDonnees;  // declared, not owned; in declaration order
    QString FExtension;
    QString FChemin;
    QString FNomFichier;
    TMulticastEventsManager* FGestionnaire = nullptr;  // not owned
    Possede<TFichierNetBaseSimple> FSimple;            // over FChemin, which may be empty
    TypeModeOuvertureFichier FMode = GOF_Aucun;        // of the open file
    bool FEnvoiPartiel = false;
    bool FFlushNecessaire = false;
    int64_t FTailleEcrite = 0;               // bytes of the last whole write
    int64_t FOctetsIgnores = 0;              // see OctetsJournalIgnores
    uint64_t FGenerationEcriture = 0;        // see GenerationEcriture
    bool FCommandesAjoutees = false;         // see CommandesAjoutees
    QString FErreursConversionJournalisees;  // the detail last journaled since the read
    bool FVersionAnterieure = false;         // see FichierVersionAnterieure
    int32_t FEtatPartage = 0;                // see DefinirEtatPartage
    TNetBase* FNetBase = nullptr;            // the base last read or written; not owned (it owns this object)
    IProgression* FProgression = nullptr;    // not owned; see SetProgression
};

// Registers the base-file library's file objects and format lists as the
// IFabriqueFichiersNetBase extension; again is harmless.
void EnregistrerFabriqueFichiersNetBase();

}  // namespace orv
