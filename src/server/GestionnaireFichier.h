// The base-file manager: every opening, saving, saving under another name, creation,
// copy and closing of the planning base goes through one manager made for that
// operation. Before a base is written over its file, the file and its companions are
// copied aside (Ecole.orv to Ecole_ancien.orv; a base read from an older version to
// Ecole_V_9_0_2.orv), each copy written whole or not at all.
//
// Main thread only. Every operation answers False after showing its message; only what
// is not an Exception (a bug) leaves an operation.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "basefiles/ParametresNetBaseOV.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/runtime/Version.h"
#include "model/interfaces/ContexteAppel.h"

namespace orv {

class TNetBase;

ORV_RESOURCESTRING(SupGestionnaireFichier_RS_OuvertureImpossible, u"Impossible d'ouvrir la base");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_AncienUtilise, u"Le fichier _ancien est utilisé.");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_OriginaleUtilisee, u"La base originale est utilisée.");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_LectureImpossible, u"Lecture de la base impossible");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_EcritureEnErreur, u"Ecriture du fichier en erreur");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_RapportLecture, u"Rapport de lecture de la base");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_CreationImpossible, u"Création base impossible");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_BaseExiste, u"Cette base existe déjà, voulez-vous l'écraser ?");
ORV_RESOURCESTRING(
    SupGestionnaireFichier_RS_CopieNomOrigine,
    u"Il est impossible de créer une copie de la base courante sous le nom de la base d'origine (");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_CopieEnregistrerSous,
                   u"Vous pouvez choisir un autre nom ou utiliser la commande \"Enregistrer sous\".");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_CopieBaseEnCours,
                   u"L'emplacement indiqué est celui de la base en cours. Copie impossible !");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_CopieEnCours, u"Une copie de la base est en cours ...");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_EnregistrementEnCours, u"Enregistrement en cours ...");
ORV_RESOURCESTRING(SupFichi_RS_SauvegarderAvantFermeture,
                   u"Sauvegarder les dernières modifications avant de fermer la base ?");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_EnregistrerNouvelleBase, u"Enregistrer la nouvelle base sous");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_Bases, u"Bases");
// A file to choose and nobody in front of the screen to choose it.
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_SansChoixFichier,
                   u"Aucun fichier choisi : personne n'est là pour le choisir.");
ORV_RESOURCESTRING(SupGestionnaireFichier_RS_FiltreFichiers, u"%s (*%s)|*%s");

// The question before closing offers a third button; its answers follow the others'.
inline constexpr int MS_BoutonsOuiNonAnnuler = 7;
inline constexpr int MS_ReponseNon = 7;
inline constexpr int MS_ReponseAnnuler = 2;

inline constexpr char16_t cExtensionBase[] = u".orv";

// The time grid of a base to create or convert is the base files' creation parameters
// (TSupParametrageCreationBase): working days, places per hour, hours per day.

struct IGestionnaireFichier : virtual IInterface {
    ORV_INTERFACE_ID("{8B1F3C52-6E0A-4D97-A2B4-5C7E9D1F0A36}");
    // Each operation answers its failure as false, and only that way: a failure of the
    // base (an Exception) is caught and, where said, shown; anything else (out of memory)
    // goes through.
    // Writes a copy of the base under AChemin; the base stays on its own file. With
    // AConfirmer an existing file is replaced only when the user says so. Shows nothing
    // on failure.
    virtual bool CreerCopie(const QString& AChemin, bool AConfirmer, const QString& ATexteAttente) = 0;
    // Saves over the base's file after copying it aside; a file not named ".orv" goes to
    // EnregistrerSous instead.
    virtual bool Enregistrer() = 0;
    // Creates and loads a new base under AChemin with the chosen time grid. A failure is shown.
    virtual bool CreerBase(const QString& AChemin, const TSupParametrageCreationBase& AParametres) = 0;
    // The user chooses the name, starting in ARepertoireInitial. Every failure but the
    // user's cancel is shown.
    virtual bool EnregistrerSous(const QString& ARepertoireInitial) = 0;
    // Reads the manager's file into its base; AVerificationSeule reads it and empties
    // the base again. A failed read leaves no base under its number.
    virtual bool Ouvrir(bool AVerificationSeule) = 0;
    // Unloads the base and frees its number in the list of bases; always True.
    virtual bool Fermer(bool AAvecAttente) = 0;
    // Reads the manager's file moving its places to the time grid of AParametres (the
    // courses placed again where they are free), then has the user save the converted
    // base under a name; closes it when that is not done. True when it was saved. A read
    // that fails is shown as by Ouvrir.
    virtual bool ConvertirBase(const TSupParametrageCreationBase& AParametres) = 0;
};

class TGestionnaireFichier : public TObjetInterfacable, public virtual IGestionnaireFichier {
    ORV_INTERFACES(TObjetInterfacable, IGestionnaireFichier)
public:
    // ANetBase is not owned. With a file name, its version is read at once; a failure is
    // shown there and makes Ouvrir fail without a second message. The base is read,
    // written, created and closed on behalf of AAppelant, whom its journal lines name.
    TGestionnaireFichier(const QString& ANomFichier, TNetBase* ANetBase, const TypeAppelant& AAppelant);

    bool CreerCopie(const QString& AChemin, bool AConfirmer, const QString& ATexteAttente) override;
    bool Enregistrer() override;
    bool CreerBase(const QString& AChemin, const TSupParametrageCreationBase& AParametres) override;
    bool EnregistrerSous(const QString& ARepertoireInitial) override;
    bool Ouvrir(bool AVerificationSeule) override;
    bool Fermer(bool AAvecAttente) override;
    bool ConvertirBase(const TSupParametrageCreationBase& AParametres) override;

    const QString& NomFichier() const { return FNomFichier; }
    const TypeVersion& VersionFichier() const { return FVersionFichier; }
    bool VersionIllisible() const { return FVersionIllisible; }
    TNetBase* NetBase() const { return FNetBase; }

    // Lets the user set the time grid of a base to create or convert; False here.
    static bool ParametrerCreation(int32_t ANumeroPlanning, TSupParametrageCreationBase& AParametres);

protected:
    // Makes the base's folder current, then refuses files another process holds.
    virtual void AvantOuverture();
    virtual void ApresLecture(bool AViderApres);
    virtual void AvantEnregistrementSous();
    virtual void ApresEnregistrementSous() {}
    virtual void ApresCreation() {}
    // The copy aside of the files on disk; a failure is not reported.
    virtual void AvantEnregistrement();
    virtual void ApresEnregistrement();
    virtual void ApresChargement() {}

    // Raises EExceptionNet when the _ancien file of the base, or the original of an
    // _ancien base, is held by another process.
    void ControlerFichiersUtilises();
    void ReprendreNomFichier();
    // The base was read from a file of an earlier version not yet written over; its
    // version in AVersion.
    bool VersionAnterieureSurDisque(TypeVersion& AVersion);

private:
    void LireVersionFichier();
    // Empties the base, frees its number and forgets it.
    void AbandonnerBase();

    // AAppelant's number in the users table; 0 for nobody or without a users base.
    uint32_t NumeroUtilisateur() const;

    TypeAppelant FAppelant;
    QString FNomFichier;          // empty for a manager of the current base
    TypeVersion FVersionFichier;  // read from FNomFichier at creation
    bool FVersionIllisible = false;
    TNetBase* FNetBase;  // not owned; nil once freed
};

// Makes the manager of a file (empty: of the current base) over a base, working on behalf
// of a user; the server installs its own kind. Unset: TGestionnaireFichier.
using TFabriqueGestionnaireFichier =
    std::function<Ref<IGestionnaireFichier>(const QString&, TNetBase*, const TypeAppelant&)>;
void DefinirFabriqueGestionnaireFichier(TFabriqueGestionnaireFichier AFabrique);
Ref<IGestionnaireFichier> CreerGestionnaireFichier(const QString& ANomFichier, TNetBase* ANetBase,
                                                   const TypeAppelant& AAppelant);

// The base held under number 0 of the list of bases; nil when none.
TNetBase* NetBaseCouranteFichier();

// The operations below work on behalf of AAppelant, whom the base's journal names.
// Closes the current base (asking first), instantiates base 0 and reads the file into
// it. False when closing was refused or the read failed.
bool OuvrirBase(const TypeAppelant& AAppelant, const QString& ANomFichier);
// "Bases (*.orv)|*.orv", as the dialogs that choose a base filter.
QString FiltreBases();
// The folder of the last base opened (the program's "Exemples" folder without one).
QString RepertoireDerniereBase();
// Closes base 0 without asking; True when there is none.
bool FermerBaseCourante(const TypeAppelant& AAppelant);
// True at once without a loaded base; else asks, closes and answers True, or False
// when the user cancelled.
bool FermerBaseAvecConfirmation(const TypeAppelant& AAppelant);
// True when the base has no unsaved change, a user holds the exclusive mode, or the
// user chose to save (done here) or not to save. With "autosavebase" on the command
// line a changed base is saved without asking.
bool ConfirmerFermetureBase(const TypeAppelant& AAppelant);
// True when "autosavebase" is on the command line: changed bases are saved unasked.
bool SauvegardeAutomatiqueDemandee();
// D:\Bases\Ecole.orv gives D:\Bases\Ecole_ancien.orv; empty for a blank name; a name
// without folder is taken in the current folder.
QString NomFichierAncien(const QString& ANomFichier);
// Ecole.orv read from 9.0.2 gives Ecole_V_9_0_2.orv.
QString NomFichierVersion(const QString& ANomFichier, const TypeVersion& AVersion);
// The copy of the current base under the name the user chose (empty: cancelled), with
// its two refusals: the original of an _ancien base, and the base's own file.
bool CreerCopieBase(const TypeAppelant& AAppelant, const QString& ANomChoisi);
// Copies the base file and its companions on disk to the same names with ACible's stem,
// each through a temporary file, flushed and renamed; the working files are left out. A
// file that cannot be copied is passed over (the copy aside never stops a save) and
// never leaves a half-written file under its name.
void CopierFichiersBaseVers(const QString& ASource, const QString& ACible);
// Bytes of every file named like the base, whatever its extension.
int64_t TailleFichiersBase(const QString& ANomFichier);
// Moves the base file and its companions on disk (the working files left out) to the same
// names with ACible's stem, replacing what is there. A file that cannot be moved stays.
void DeplacerFichiersBaseVers(const QString& ASource, const QString& ACible);

// The time grid of the loaded base into AParametres; nothing without one.
void InitialiserParametrageCreation(TSupParametrageCreationBase& AParametres);

// A file asked of the user by the commands below, in the window's open or save dialog.
struct TDemandeFichierBase {
    bool Enregistrement = false;  // a save dialog, else an open one
    // A save dialog asks before replacing a file; off where the command asks itself.
    bool DemanderRemplacement = false;
    bool LectureSeule = false;  // the dialog shows files read-only
    QString Titre;              // empty: the dialog's own
    QString Filtre;             // "Bases (*.orv)|*.orv"
    QString Extension;          // added to a name given without one, no dot
    QString RepertoireInitial;
    QString NomInitial;
    // A save dialog with check boxes under TitreOptions, one per option; Coches gives their
    // first states and receives the chosen ones.
    QString TitreOptions;
    QStringList Options;
    std::vector<bool> Coches;
};
// Answers the chosen file in ANomFichier (and the boxes in ADemande.Coches); False when the
// user cancelled. The window installs its file dialogs; unset (a service, a run nobody
// watches), nobody chooses: the request is cancelled and journaled by the model's view.
using TChoixFichierBase = std::function<bool(TDemandeFichierBase&, QString& ANomFichier)>;
void DefinirChoixFichierBase(TChoixFichierBase AChoix);
bool ChoisirFichierBase(TDemandeFichierBase& ADemande, QString& ANomFichier);

// The time-grid step of a manager class (its ParametrerCreation).
using TParametrerCreation = bool (*)(int32_t ANumeroPlanning, TSupParametrageCreationBase& AParametres);

// "Nouvelle base": the grid of the open base by default, the current base closed (asked
// first), the grid set through AParametrer, a file name chosen ("Enregistrer la nouvelle
// base sous", ".orv" added to a name without extension; an existing base is replaced
// only when the user says so, its files first moved to their _ancien names), then the
// new base created under number 0 and loaded. False when any step is refused or fails.
bool NouvelleBase(const TypeAppelant& AAppelant, TParametrerCreation AParametrer);
// "Convertir une base": the current base closed (asked first), an old base chosen, the
// new grid set through AParametrer, then that base read into number 0 converted and saved
// under the name the user gives (ConvertirBase). False when any step is refused or fails.
bool ConvertirUneBase(const TypeAppelant& AAppelant, TParametrerCreation AParametrer);
// The same with the time-grid step of manager class G (TGestionnaireFichierServeur on
// the server: its editor).
template <class G>
bool NouvelleBase(const TypeAppelant& AAppelant) {
    return NouvelleBase(AAppelant, &G::ParametrerCreation);
}
template <class G>
bool ConvertirUneBase(const TypeAppelant& AAppelant) {
    return ConvertirUneBase(AAppelant, &G::ParametrerCreation);
}

}  // namespace orv
