// The settings of the served base's two scheduled tasks: the periodic backup and the daily
// archive. TModeleArchivageEtSauvegarde holds the working copy of the two records and the
// rules (frequencies, next dates, the number of archives, size texts); the dialog
// TFicheArchivageEtSauvegarde shows it over the kit and, whatever the close, hands the copy
// to the tasks service when it is destroyed, then has the window re-arm its timers.
//
// Main thread only.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "admin/frame/ContexteAdministration.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Guid.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ResourceString.h"
#include "model/parameters/ParametresTaches.h"
#include "services/frame/AppelBaseServie.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;

namespace orv {

struct IServiceParametresTaches;
class TKXSkinCheckBoxGroupBox;
class TKXbsSkinComboBox;
class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXbsSkinPanelEdit;
class TKXSkinCheckBox;

ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_Caption, u"Paramètres de sauvegarde et d'archivage");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_ValeurInvalide,
                   u"Valeur invalide : vous devez saisir une valeur comprise entre");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_TitreArchivage, u"Archivage de la base !");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_TailleBase, u"Taille de la base actuelle :");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_EspaceNecessaire, u"Espace disque nécessaire pour archiver");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_EspaceDisponible, u"Espace disponible sur");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_AucunRepertoire, u"Aucun répertoire d'archivage n'est choisi.");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_ChoisirRepertoire,
                   u"Choisissez-en un pour connaître l'espace disponible.");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_TropPeuDePlace,
                   u"L'emplacement choisi ne permettra pas de faire autant d'archives.");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_AssezDePlace,
                   u"L'emplacement choisi devrait permettre de faire toutes les archives.");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_ServiceReseau,
                   u"Un service système a été créé pour ce planning. Les répertoires de sauvegarde et "
                   u"d'archivage ne peuvent donc pas être sur un lecteur réseau.");

ORV_RESOURCESTRING(
    ArchivageEtSauvegarde_RS_RepertoireRefuse,
    u"Le répertoire %s est refusé : le serveur ne sauvegarde et n'archive que dans son dossier "
    u"de données, dans le dossier de la base ou dans les dossiers de sauvegarde qui lui sont "
    u"donnés.");
ORV_RESOURCESTRING(ArchivageEtSauvegarde_RS_TitreRefus, u"Répertoire refusé");

// The backup frequencies the list offers, by position.
inline constexpr std::array<uint32_t, 6> cFrequencesSauvegarde = {1, 2, 4, 6, 12, 24};
inline constexpr uint32_t cNombreArchivesMax = 200;
inline constexpr uint32_t cNombreArchivesDefaut = 15;  // what a new base's settings keep

// The list position of a stored frequency: one not offered shows at position 0.
int PositionFrequenceSauvegarde(uint32_t AFrequence);
// "Toutes les heures", "Toutes les 2 heures"…; minutes ("Toutes les Min"…) under the
// debugging switch that counts the backup frequency in minutes.
QString TexteFrequenceSauvegarde(int APosition, bool AEnMinutes);
// A byte count as "n octets", "n Ko", "n Mo" or "n Go" (integer division; a bound itself
// belongs to the smaller unit).
QString TexteTailleOctets(int64_t AOctets);
// The sum of the sizes of every file named like the base file, whatever its extension.
int64_t TailleFichiersDeLaBase(const QString& ACheminBase);

class TModeleArchivageEtSauvegarde {
public:
    // A number of archives never set (0, which the dialog itself refuses) shows as the
    // default a new base keeps.
    TModeleArchivageEtSauvegarde() { Archivage.NombreArchives = cNombreArchivesDefaut; }
    TModeleArchivageEtSauvegarde(const TypeParametresSauvegarde& ASauvegarde,
                                 const TypeParametresArchivage& AArchivage)
        : Sauvegarde(ASauvegarde), Archivage(AArchivage) {
        if (Archivage.NombreArchives == 0) Archivage.NombreArchives = cNombreArchivesDefaut;
    }

    TypeParametresSauvegarde Sauvegarde;
    TypeParametresArchivage Archivage;
    // Whether the server writes backups and archives to that folder; empty: every folder.
    std::function<bool(const QString&)> Autorise;

    // An item of the list picked: the frequency of that position. Shortening the interval
    // brings the next backup forward to now + the new period; lengthening it never pushes
    // the next backup back. Under AEnMinutes the next backup is now + that many minutes.
    void ChoisirFrequence(int APosition, TDateTime AMaintenant, bool AEnMinutes);
    // The archive time entered: the next archive keeps its day and takes that time.
    void ChoisirHeureArchivage(TDateTime AHeure);
    // The number of archives typed (blanks ignored; an unreadable text keeps the old
    // value). A value outside 1..200 is refused: false, with the message to show.
    bool SaisirNombreArchives(const QString& ATexte, QString& AMessage);
    // A folder chosen for the backup (ATag 1) or the archive (2), trimmed. When a system
    // service was made for the planning (AServicePlanning) a folder on a network file system
    // is refused, and so is one Autorise refuses: false, with the message to show, and the
    // previous folder stays.
    bool ChoisirRepertoire(int ATag, const QString& AChoisi, bool AServicePlanning,
                           const std::function<bool(const QString&)>& ASurLecteurReseau, QString& AMessage);
    // The four lines shown after the number of archives is edited; without a folder, the
    // last two say that none is chosen.
    QString MessageEspaceArchives(int64_t ATailleBase, const QString& ARepertoire, int64_t ALibre) const;
    // Sends both records through the tasks service (each call's refusal ignored).
    void Envoyer(TNetBase* ABase, const TypeAppelant& AAppelant) const;
};

class TFicheArchivageEtSauvegarde : public TKXSkinFormArrondie, public IActualisable {
public:
    // The working copy is taken from the open base's tasks block (ABase may be nil: the
    // dialog then shows the defaults of an empty block and sends nothing).
    explicit TFicheArchivageEtSauvegarde(TNetBase* ABase, QWidget* AOwner = nullptr);
    ~TFicheArchivageEtSauvegarde() override;

    void Actualiser() override;

    // The handlers, public for the screen's tests.
    void ComboBoxFrequenceChange();
    void CheckBoxActiverSauvegardeClick(int ATag);
    void CBAvecFichierExterneClick();
    void BtnParcourirClick(int ATag);
    void PanelHoraireArchivageClick();
    void PanelNbArchivesConserveesClick();
    void BtnDefautClick();
    void OkButtonClick();

    const TModeleArchivageEtSauvegarde& Modele() const { return FModele; }
    TModeleArchivageEtSauvegarde& Modele() { return FModele; }

    TKXSkinCheckBoxGroupBox* CheckBoxActiverSauvegarde = nullptr;
    TKXbsSkinComboBox* ComboBoxFrequenceSauvegardes = nullptr;
    TKXbsSkinButton* BtnParcourir = nullptr;
    TKXbsSkinEdit* LabelCheminRepertoireSauv = nullptr;
    QLabel* LabelFrequenceSauvegarde = nullptr;
    QLabel* LabelRepertoireDestinationSauv = nullptr;
    TKXSkinCheckBoxGroupBox* CheckBoxActiverArchivage = nullptr;
    TKXbsSkinPanelEdit* PanelHoraireArchivage = nullptr;
    TKXbsSkinPanelEdit* PanelNbArchivesConservees = nullptr;
    TKXbsSkinButton* BtnParcourirBis = nullptr;
    TKXbsSkinEdit* LabelCheminRepertoireArch = nullptr;
    TKXSkinCheckBox* CBAvecFichierExterne = nullptr;
    QLabel* LabelHeureArchivage = nullptr;
    QLabel* LabelNbArchivesConservees = nullptr;
    QLabel* LabelRepertoireDestinationArch = nullptr;
    QLabel* LabelModificationImpossible = nullptr;
    TKXbsSkinButton* OkButton = nullptr;
    TKXbsSkinButton* BtnDefaut = nullptr;

protected:
    // A click on either panel opens its in-place input.
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    QString CheminBase() const;
    void RemplirComboBoxFrequenceSauvegardes();
    // The due dates the timers stored in the block since the copy was taken replace the
    // copy's: the dialog would otherwise send a missed date back when it goes.
    void SuivreEcheances();
    TNetBase* FBase;
    TModeleArchivageEtSauvegarde FModele;
    TDateTime FEcheanceSauvegardeVue = 0, FEcheanceArchivageVue = 0;  // the block's, when last read
    bool FAffichage = false;                                          // Actualiser is filling the controls
};

// The command's screen: the dialog on the served base, shown modally; once it is gone the
// window re-arms the backup and archive timers and the old archives are purged.
void AfficherArchivageEtSauvegarde();
// Removes the oldest day folders of the base's archive folder beyond the number its tasks
// block keeps, the folder confined as the timers confine it (outside the data folder, the
// base's folder and the backup roots nothing is removed); 0 kept removes nothing.
void PurgerAnciennesArchives(TNetBase* ABase);
// The dialog shown now, told that the window redisplays (the timers may have moved a due
// date); nothing without one.
void ActualiserFicheArchivageOuverte();

// A system service was made for the planning in service: it has its row in the users base's
// plannings and the program's service is installed (the context's answers; none: no).
bool ServicePourPlanningEnService(const TContexteAdministration& AContexte);

}  // namespace orv
