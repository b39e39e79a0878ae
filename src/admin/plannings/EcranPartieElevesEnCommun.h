// "Mise en conformité des liens en fonction des étudiants": the modal window in which the
// person at the server resolves the pairs of parts that share students without a link,
// found by the check of placement/ops/PartieElevesEnCommun.h. It lists the pairs and the
// shared students of the selected one; a double click restores or removes a link, a click
// unticks a student from a part; "Valider" applies the choices through the services.
//
// The rules (cell texts and pictures, what a click does, when "Valider" is enabled) are
// TModeleEcranElevesEnCommun's, without a display; TFichePartieElevesEnCommun is the view.
// The server registers TFabriqueEcranElevesEnCommun when a person is at its display.
//
// Main thread only.
#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "foundation/runtime/ResourceString.h"
#include "placement/ops/PartieElevesEnCommun.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;

namespace orv {

class TKXSkinListe;
class TKXSkinPanelTitre;
class TKXbsSkinButton;
struct TContexteAppel;

ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Titre,
                   u"Mise en conformité des liens en fonction des étudiants");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_TitreListe, u"TD ayant des étudiants en commun");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_TitreListeClasses,
                   u"TD/promotion ayant des étudiants en commun");
ORV_RESOURCESTRING(
    EcrPartieElevesEnCommun_RS_Ligne1,
    u"Orvelane a detecté plusieurs promotions/TD ayant des étudiants en commun mais n'ayant pas "
    u"de liens.");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Ligne2, u"Vous devez :");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Ligne3, u"- soit rétablir le lien");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Ligne3Suite, u"d'un double clic.");
ORV_RESOURCESTRING(
    EcrPartieElevesEnCommun_RS_Ligne4,
    u"Orvelane vous informera s'il a été nécessaire de dépositionner ou de modifier le contenu de "
    u"certains cours (y compris verrouillés) ou regroupements.");
ORV_RESOURCESTRING(
    EcrPartieElevesEnCommun_RS_Ligne5,
    u" - soit enlever tous les étudiants en commun d'une des promotions/TD en les décochant pour "
    u"faire disparaître l'icône");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Valider, u"Valider");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Retablir, u"Rétablir tous les liens");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Partie1, u"TD/Promotion 1");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Lien, u"Lien");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Partie2, u"TD/Promotion 2");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_Etudiants, u"étudiants");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_EtudiantsConcernes, u"Étudiants concernés");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_EntreClasses, u"Interaction entre promotions");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_LienImpossible, u"Lien impossible");
ORV_RESOURCESTRING(EcrPartieElevesEnCommun_RS_LienImpossibleTexte,
                   u"Les liens entre promotions ne peuvent exister que si ils ont des étudiants en commun.");

// What one cell of the list of pairs shows.
struct TypeCellulePaire {
    bool LigneClasse = false;  // filled with the list's secondary colour
    QString Texte;
    bool AvecCouleurPartition = false;  // the small square of a TD's partition
    TColor CouleurPartition = 0;
    QString Image;  // the middle column's picture; empty when blank
};

// What one row of the list of students shows.
struct TypeLigneEleve {
    QString Texte;
    bool Rouge = false;  // shared and no link
    bool DansPartie1 = false, DansPartie2 = false;
    bool Basculable = false;  // was in both parts: its ticks may be changed
};

class TModeleEcranElevesEnCommun {
public:
    explicit TModeleEcranElevesEnCommun(TElevesEnCommun& ATables);

    TElevesEnCommun& Tables() { return FTables; }
    // The rows of the list of pairs, class lines included, in index order.
    int NombrePaires() const { return int(FPaires.size()); }
    uint32_t PaireDeRang(int ARang) const;
    int RangPaireCourante() const;
    // Class lines cannot be selected; a pair becomes the current one.
    bool SelectionnerPaire(int ARang);
    TypeCellulePaire CellulePaire(int ARang, int AColonne, bool ASelectionnee);
    // The title over the list of pairs (changed by the class line of the pairs between classes).
    QString TitreListePaires();

    int NombreEleves();
    TypeLigneEleve LigneEleve(int ARang);
    // "Étudiants concernés : 2/1".
    QString TitreEleves();
    // The two parts' texts, for the students' column titles.
    QString TexteTitreColonneEleves(int AColonne);

    // "Valider" while no pair still has shared students without a link.
    bool ValiderActif();
    // The double click on the link of a pair; False when a link between classes was
    // refused (the view says "Lien impossible").
    bool DoubleClicLien(int ARang);
    // The click on a student's tick (AColonne 1 or 2).
    void ClicEleve(int ARang, int AColonne);
    void RetablirTousLesLiens();
    // The choices applied through the services, the outcome's counters and sets filled.
    void Valider(const TContexteAppel& AContexte, TypeResultMiseEnConformite& AResultat);

private:
    QString TextePartie(uint32_t APartie, uint32_t AOptions);

    TElevesEnCommun& FTables;
    std::vector<uint32_t> FPaires;
};

class TFichePartieElevesEnCommun : public TKXSkinFormArrondie {
public:
    explicit TFichePartieElevesEnCommun(TElevesEnCommun& ATables, QWidget* AOwner = nullptr);
    ~TFichePartieElevesEnCommun() override;

    TModeleEcranElevesEnCommun& Modele() { return FModele; }
    // The screen's run: the list on the first pair, shown modally, the choices applied on
    // "Valider"; False when cancelled. AResultat receives the counters and sets.
    bool Executer(TypeResultMiseEnConformite& AResultat);

    QLabel* PremiereLigne = nullptr;
    QLabel* DeuxiemeLigne = nullptr;
    QLabel* TroisiemeLigne = nullptr;
    QLabel* TroisiemeLigneSuite = nullptr;
    QLabel* QuatriemeLigne = nullptr;
    QLabel* CinquiemeLigne = nullptr;
    QLabel* CinquiemeLignepoint = nullptr;
    QWidget* PanelAffichageListe = nullptr;
    QWidget* PanelAffichageBouton = nullptr;
    TKXSkinPanelTitre* TitreListeDePartie = nullptr;
    TKXSkinPanelTitre* TitreEleveConcerne = nullptr;
    TKXSkinListe* ListeDeParties = nullptr;
    TKXSkinListe* ListeEleves = nullptr;
    TKXbsSkinButton* BoutonAnnuler = nullptr;
    TKXbsSkinButton* BoutonValider = nullptr;
    TKXbsSkinButton* BoutonRetablir = nullptr;

    // What a person's gestures do, for the view's events and for tests.
    void SelectionnerPaire(int ARang);
    void DoubleClicPaire(int ARang, int AColonne);
    void ClicEleve(int ARang, int AColonne);
    void BoutonRetablirClick();
    void BoutonValiderClick();

    static QImage Image(const QString& ANom);

private:
    class TEvenementsPaires;
    class TEvenementsEleves;
    void Actualiser();

    TModeleEcranElevesEnCommun FModele;
    std::unique_ptr<TEvenementsPaires> FEvenementsPaires;
    std::unique_ptr<TEvenementsEleves> FEvenementsEleves;
    TypeResultMiseEnConformite* FResultat = nullptr;
};

// The maker the server registers with a person at its display: the screen above, run
// in the name of the call under way on the base, and the report in a message box.
class TFabriqueEcranElevesEnCommun : public IFabriqueEcranElevesEnCommun {
public:
    std::unique_ptr<IEcranElevesEnCommun> CreerEcran() override;
    void AfficherRapport(const QString& ATexte) override;
};

}  // namespace orv
