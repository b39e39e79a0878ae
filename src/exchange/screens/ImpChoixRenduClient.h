// The tree of check boxes in which a person chooses a course rendering: which pieces show, how
// each is named, in which order. The adders say which entries the tree has; each keeps the
// position of its labels, which is also the identifier of its node in the skinned tree.
// Without a tree control the labels and their meanings still serve a model without a display.
#pragma once

#include <QStringList>
#include <vector>

#include "exchange/auto/RenduCours.h"
#include "ui/kit/controls/ArbreCoches.h"

namespace orv {

class TImpChoixRenduClient {
public:
    // The tree control is not owned and may be nil (labels and meanings only).
    explicit TImpChoixRenduClient(TKXSkinTreeControl* AVclTreeControl = nullptr);

    // Every entry forgotten.
    void Reinitialiser();
    int Count() const { return int(FLabelsTree.size()); }
    const QStringList& Labels() const { return FLabelsTree; }

    // Each adder does nothing when its entry exists already; memo and memo by line exclude
    // each other.
    void AjouterListe(TypeListeContenus AListeContenus);
    void AjouterContenuMatiere();
    void AjouterContenuEnseignant(const QString& ALabelTitre = QString());
    void AjouterContenuDiplome(const QString& ALabelTitre = QString());
    void AjouterContenuTD();
    void AjouterContenuOption();
    void AjouterContenuSalle(bool AvecSite, const QString& ALabelTitre = QString());
    void AjouterContenuRegroupement();
    void AjouterContenuSite();
    void AjouterContenuPonderation();
    void AjouterContenuTypologie();
    void AjouterContenuMemo();
    void AjouterContenuMemoLigne();
    void AjouterContenuDateSeance(bool AAvecOptionPeriode);
    void AjouterContenuNumeroSeance();
    void AjouterContenuEffectif();
    void AjouterContenuDuree();
    void AjouterContenuDureePonderee();
    void AjouterContenuAutreDiplome();
    void AjouterContenuAutreTD();
    void AjouterContenuAutreOption();
    void AjouterContenuAutrePublic();

    // Fills the tree with every entry: the titles take part in the rendering's order of the
    // pieces, their sub-entries under them. Requires a tree control.
    void DeployerTree(const TRenduCoursOV& ARendCours);
    // The sub-entries alone: the teachers', else the degree groups', else the rooms' first three.
    void DeployerTreeTitre();
    // Every node's mark from the rendering.
    void InitialiserTreeSelonRendu(const TRenduCoursOV& ARenduCours);
    // Back into the rendering: a node counts when enabled and marked (the Check variant: marked),
    // and the order of the titles as the tree holds it.
    void InitialiserRenduSelonTree(TRenduCoursOV& ARenduCours);
    void InitialiserRenduSelonTreeCheck(TRenduCoursOV& ARenduCours);
    // The label at position AInfo written into the rendering: a title into its piece's Actif,
    // a sub-entry into its member of the naming set. Nothing for another position.
    void InitialiseUneInfoDansRendu(int AInfo, bool AVal, TRenduCoursOV& ARenduCours) const;
    // The value the rendering gives the label at position AInfo.
    bool ValeurDansRendu(int AInfo, const TRenduCoursOV& ARenduCours) const;
    // The position of a label under the title of AContenu (-1: the title itself); -1 when absent.
    int Position(TypeContenu AContenu, int AMembre = -1) const;

    // Positions of the entries in the labels, -1 when not added.
    int FAffMatiere, FAffMatiereCode, FAffMatiereLibelle, FAffMatiereLibLong;
    int FAffProf, FAffProfCode, FAffProfNom, FAffProfPrenom, FAffProfCivilite, FAffProfNomMajuscule,
        FAffProfPrenomComplet, FAffProfInitialePrenom;
    int FAffSalle, FAffSalleCode, FAffSalleNom, FAffSalleLibLong, FAffSalleSite, FAffSalleCapacite;
    int FAffSite, FAffSiteTous, FAffSiteTousSaufCeluiParDefaut;
    int FAffPond, FAffTypologie, FAffMemo, FAffMemoLigne, FAffMemoPremiereLigne, FAffMemoToutesLesLignes;
    int FAffDateSeance, FAffDateSeancePeriodeAssociee, FAffNumeroSeance;
    int FAffDiplome, FAffDiplomeCode, FAffDiplomeNom, FAffDiplomeLibLong;
    int FAffRegroupement, FAffRegroupementCode, FAffRegroupementNom;
    int FAffTD, FAffTDCode, FAffTDNom, FAffTDLibLong;
    int FAffOptions, FAffOptionsCode, FAffOptionsNom, FAffOptionsLibLong;
    int FAffEffectif, FAffDuree, FAffDureePonderee;
    int FAffAutreDiplome, FAffAutreDiplomeCode, FAffAutreDiplomeNom, FAffAutreDiplomeLibLong;
    int FAffAutreTD, FAffAutreTDCode, FAffAutreTDNom, FAffAutreTDLibLong;
    int FAffAutreOption, FAffAutreOptionCode, FAffAutreOptionNom, FAffAutreOptionLibLong;
    bool FSalleAvecSite = false;

private:
    // What the label at a position stands for.
    struct TSens {
        TypeContenu Contenu;
        int Membre;  // -1: the title, the piece's Actif
        int Parent;  // position of the parent label, -1 for a title
        TypeControlNoeud Genre;
        bool Coche;  // initial mark
    };
    int Ajouter(const QString& ALabel, TypeContenu AContenu, int AMembre, int AParent,
                TypeControlNoeud AGenre, bool ACoche);
    // A title and Code / Nom / Libellé long sub-entries, as the degree groups have them.
    void AjouterCommeDiplome(TypeContenu AContenu, const QString& ATitre, int& ATitrePos, int& ACode,
                             int& ANom, int& ALibLong);
    void InitialiserRendu(TRenduCoursOV& ARenduCours, bool AValideExige);

    QStringList FLabelsTree;
    std::vector<TSens> FSens;
    TKXSkinTreeControl* FVclTree;
    // The titles' order as the tree shows it: position i holds a TypeContenu ordinal.
    TOrdresNodeTreeControl FOrdres{cNombreContenus};
};

}  // namespace orv
