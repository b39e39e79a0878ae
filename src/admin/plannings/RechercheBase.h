// The search for base files: a breadth-first walk of a folder tree that lists every file
// whose name matches the patterns typed ("*.orv" by default), sorts the results by a
// column without walking again, deletes a found file and opens a found base as the
// served one. TModeleRechercheBase holds the walk, the rows and the enabling rules and runs
// without a display; TFicheRechercherBase shows it over the kit. While the dialog shows,
// the window's automatic lock is suspended.
//
// Main thread only: the walk lets the message loop run between two folders (through its
// listener), so a click on "Arrêter" or on a row stops it.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/SkinFormArrondie.h"
#include "ui/kit/lists/ProtocoleListe.h"
#include "xi/XiType.h"

class QFileIconProvider;
class QLabel;

namespace orv {

class TKXSkinGroupBox;
class TKXSkinListe;
class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXbsSkinPanel;
class TTarquoStringList;

ORV_RESOURCESTRING(RechercheBase_RS_Caption, u"Rechercher une base");
ORV_RESOURCESTRING(RechercheBase_RS_Rechercher, u"Rechercher");
ORV_RESOURCESTRING(RechercheBase_RS_Trouves, u"fichier(s) trouvé(s) sur");
ORV_RESOURCESTRING(RechercheBase_RS_Parcourus, u"dossiers parcourus.");
ORV_RESOURCESTRING(RechercheBase_RS_Stoppee, u"dossiers parcourus (recherche stoppée...)");
ORV_RESOURCESTRING(RechercheBase_RS_VerrouillageSuspendu,
                   u"Durant la recherche de base, le verrouillage automatique du serveur est suspendu.");
ORV_RESOURCESTRING(RechercheBase_RS_Ecraser, u"Désirez-vous vraiment écraser le fichier");
ORV_RESOURCESTRING(RechercheBase_RS_RechercherDans, u"Rechercher dans :");
ORV_RESOURCESTRING(RechercheBase_RS_SuppressionImpossible, u"Impossible de supprimer le fichier %s.");

// One file found.
struct TypeLigne {
    QString Nom;
    QString Dossier;
    int64_t Taille = 0;       // in bytes
    TDateTime DateModif = 0;  // last change of the content, local time
};
ORV_RECORD(TypeLigne, ORV_CHAMP(Nom), ORV_CHAMP(Dossier), ORV_CHAMP(Taille), ORV_CHAMP(DateModif));

// The size as a key compared field by field: its 64 bits would fill the whole code of a
// key of integers.
struct ChampTailleLigne : Champ<&TypeLigne::Taille> {
    template <class T>
    static constexpr uint32_t BitsCode = 0;
};

// The columns of the results, in the list's order.
enum class TypeColonneRecherche : uint8_t { Nom, Dossier, Taille, DateModif };

// The files found, with one ascending index per column: names and folders in the French
// collation, case ignored; sizes as 64-bit integers, so 2 GB and more sort by real size.
class TXiLigne : public TXiTypee<TypeLigne> {
    using TParent = TXiTypee<TypeLigne>;
    ORV_CLASSE(TXiLigne, TParent)
public:
    TXiLigne();
    // The row at a 1-based rank of that column's index; nil outside.
    const TypeLigne* LigneDeRang(TypeColonneRecherche AColonne, int ARang) const;

private:
    TIndexComparaison<TypeLigne, TCle<Champ<&TypeLigne::Nom>>>* FIndexNom;
    TIndexComparaison<TypeLigne, TCle<Champ<&TypeLigne::Dossier>>>* FIndexDossier;
    TIndexComparaison<TypeLigne, TCle<ChampTailleLigne>>* FIndexTaille;
    TIndexComparaison<TypeLigne, TCle<Champ<&TypeLigne::DateModif>>>* FIndexDate;
};

// The patterns typed, split at ";" and blanks; one that holds neither "." nor "*" gets
// "*.*" appended ("Ecole" searches "Ecole*.*").
QStringList DecouperMasques(const QString& ATexte);
// The size column: the bytes below 1024, else the size divided by 1024 plus one and "Ko"
// ("2Ko" as the walk adds a row, "2 Ko" with ABlanc, as a column sort rebuilds them).
QString TexteTailleRecherche(int64_t AOctets, bool ABlanc);
// The folder as shown: empty parts left out (doubled or final separators disappear).
QString DossierAffiche(const QString& ADossier);

// What the walk tells its display.
class IEcouteurRechercheBase {
public:
    // Between two folders: pending window messages run here (a stop may arrive).
    virtual void SurEntreDossiers() = 0;
    // A row was added at the end of the shown rows, or the counters changed.
    virtual void SurLigneAjoutee() = 0;
    virtual void SurCompteurs() = 0;

protected:
    ~IEcouteurRechercheBase() = default;
};

class TModeleRechercheBase {
public:
    // ADossier: where the search starts (the data folder by default).
    explicit TModeleRechercheBase(const QString& ADossier);

    void SetEcouteur(IEcouteurRechercheBase* AEcouteur) { FEcouteur = AEcouteur; }

    // --- state and enabling
    QString Dossier() const { return FDossier; }
    QString Motifs() const { return FMotifs; }
    const QStringList& Masques() const { return FMasques; }
    int NbFichiersTrouves() const { return FNbFichiersTrouves; }
    int NbDossiersParcourus() const { return FNbDossiersParcourus; }
    bool EnRecherche() const { return FEnRecherche; }
    bool Arret() const { return FArret; }
    // The counters' text (PanelTrouve).
    QString TexteTrouve() const { return FTexteTrouve; }
    bool RechercherActif() const { return !FEnRecherche && !FMotifs.trimmed().isEmpty(); }
    bool ArreterActif() const { return FEnRecherche; }
    bool AnnulerActif() const { return !FEnRecherche; }
    bool SaisieActive() const { return !FEnRecherche; }  // the patterns and the folder button
    bool OuvrirActif() const { return FOuvrirActif; }

    // --- the operator's actions
    // The patterns typed: the open button goes off.
    void ChangerMotifs(const QString& ATexte);
    void ChangerDossier(const QString& ADossier) { FDossier = ADossier; }
    // Walks from Dossier with the patterns; returns when the walk ends or is stopped.
    void Rechercher();
    void Arreter();
    // A row selected (-1 for none): a search running stops; the open button goes on only
    // for a path that holds ".orv" (case ignored).
    void Selectionner(int ALigne);
    int LigneSelectionnee() const { return FSelection; }
    // Rebuilds the shown rows from the found files in that column's order.
    void Trier(TypeColonneRecherche AColonne);
    // Deletes the file of a shown row and removes the row (the found files keep it, so a
    // later sort shows it again). A deletion that fails keeps the row: false and the
    // message.
    bool Supprimer(int ALigne, QString& AErreur);

    // --- results: the shown rows, by name while the walk runs and until a column sort, then
    // in that column's order
    int NombreLignesAffichees() const;
    // The file of a shown row; nil outside.
    const TypeLigne* LigneAffichee(int ALigne) const;
    // Its size and date texts: "2Ko" before any sort, "2 Ko" after one.
    QString TexteTaille(int ALigne) const;
    QString TexteDate(int ALigne) const;
    // The full path of a shown row; empty outside.
    QString Chemin(int ALigne) const;
    const TXiLigne* Lignes() const { return FLignes.get(); }

private:
    void RechercherDans(const QString& ADossier, std::vector<QString>* ASousDossiers);
    void AjouterUnFichierALaListe(const QString& ADossier, const QString& ANom);
    void AfficherCompteurs(bool AStoppee);

    IEcouteurRechercheBase* FEcouteur = nullptr;
    QString FDossier;
    QString FMotifs = QStringLiteral("*.orv");
    QStringList FMasques;
    int FNbFichiersTrouves = 0;
    int FNbDossiersParcourus = 0;
    bool FArret = false;
    bool FEnRecherche = false;
    bool FOuvrirActif = false;
    int FSelection = -1;
    QString FTexteTrouve;
    std::unique_ptr<TXiLigne> FLignes;
    // The shown rows once the walk is over; while it runs they are read from the name index.
    std::vector<const TypeLigne*> FAffichees;
    bool FApresTri = false;  // a column sort rebuilt the rows
};

// The dialog over the kit.
class TFicheRechercherBase : public TKXSkinFormArrondie,
                             public TEvenementsListe,
                             public IEcouteurRechercheBase {
public:
    // AOuvrirBase opens a base file as the served base and answers whether a base is loaded
    // afterwards (unset: the open button does nothing).
    TFicheRechercherBase(const QString& ADossier, std::function<bool(const QString&)> AOuvrirBase,
                         QWidget* AOwner = nullptr);
    ~TFicheRechercherBase() override;

    TModeleRechercheBase& Modele() { return FModele; }

    // The handlers, public for the screen's tests.
    void RechercherClick();
    void ArreterClick();
    void BtnModifierClick();
    void ComboRechChange();
    void ListeRechercheClick();
    void ListeRechercheColumnClick(int AColonne);
    // The Delete key on the selected row.
    void SupprimerSelection();
    void OuvrirFichierClick();
    // Shows the model's state on the controls.
    void Actualiser();
    // A close during a walk stops it first.
    void done(int AResultat) override;

    TKXSkinGroupBox* GroupBox1 = nullptr;
    TKXbsSkinEdit* EditNom = nullptr;
    TKXbsSkinEdit* EditPath = nullptr;
    TKXbsSkinButton* BtnModifier = nullptr;
    TKXbsSkinButton* Rechercher = nullptr;
    TKXbsSkinButton* Arreter = nullptr;
    TKXbsSkinButton* Annuler = nullptr;
    TKXbsSkinButton* OuvrirFichier = nullptr;
    QLabel* PanelTrouve = nullptr;
    TKXSkinListe* ListeRecherche = nullptr;
    TKXbsSkinPanel* PanelverrouillageAuto = nullptr;

    // TEvenementsListe
    void SurSelection() override;
    void OnClick() override;
    void OnDblClick() override;
    void OnMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers, int X, int Y) override;
    void OnKeyDown(int& AKey, Qt::KeyboardModifiers) override;

private:
    // IEcouteurRechercheBase
    void SurEntreDossiers() override;
    void SurLigneAjoutee() override;
    void SurCompteurs() override;

    void InitialiserColonnes();
    void DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect);
    QIcon IconeDe();

    TModeleRechercheBase FModele;
    std::function<bool(const QString&)> FOuvrirBase;
    std::unique_ptr<QFileIconProvider> FIcones;
    QIcon FIconeFichier;
};

// The command's screen: the dialog from the data folder, modal; the automatic lock stays
// suspended while it shows.
void AfficherRechercheBase();

}  // namespace orv
