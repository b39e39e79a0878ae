/*
 * Shows the plannings on the left and, on the right, profile headings with their users, both drawn
 * from one model. Selecting plannings renews the right list; a deletion, a click on a heading or a
 * drag from one line to another goes to the model or the user chooser, and a refresh follows.
 * Changes announced from elsewhere only start a timer, while the user's own actions refresh at
 * once. Grid rows count the fixed rows and model lines do not, so these are subtracted before the
 * model is asked.
 */
#include "admin/users/FicheListesAffectationUtilisateurs.h"

#include <QPainter>

#include "admin/selection/EcranSelection.h"
#include "admin/users/ListesFichesUtilisateurs.h"
#include "foundation/runtime/MessageSimple.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/SaisieDynamique.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {

constexpr int cLargeurGaucheAffectations = 250;
constexpr int cEcartAffectations = 10;

}  // namespace

class TFicheListesAffectationUtilisateurs::TEvenementsPlannings : public TEvenementsListe {
public:
    explicit TEvenementsPlannings(TFicheListesAffectationUtilisateurs& AFiche) : FFiche(AFiche) {}
    void SurSelection() override { FFiche.ListeProfilsServeurSurSelection(); }

private:
    TFicheListesAffectationUtilisateurs& FFiche;
};

// Passes the right list's events on to the frame, turning grid rows into model lines. The mouse
// handlers let through the left button alone, so other buttons neither start a drag nor open the
// chooser.
class TFicheListesAffectationUtilisateurs::TEvenementsUtilisateurs : public TEvenementsListe {
public:
    explicit TEvenementsUtilisateurs(TFicheListesAffectationUtilisateurs& AFiche) : FFiche(AFiche) {}
    void SurSelection() override { FFiche.ListeProfilsUtilEtUtilSurSelection(); }
    // Headings are never deleted.
    std::optional<bool> SurRequeteSuppression(TListCoord c) override {
        return FFiche.FModele.SuppressionPermise(c.Y - FFiche.ListeProfilsUtilEtUtil->Liste()->FixedRows());
    }
    void SurSuppression() override { FFiche.ListeProfilsUtilEtUtilSurSuppression(); }
    std::optional<QString> SurAccederInfoFantome(int, int ARow) override {
        return FFiche.FModele.TexteFantome(ARow - FFiche.ListeProfilsUtilEtUtil->Liste()->FixedRows());
    }
    void OnMouseDown(Qt::MouseButton ABouton, Qt::KeyboardModifiers, int X, int Y) override {
        if (ABouton == Qt::LeftButton) FFiche.ListeProfilsUtilEtUtilMouseDown(X, Y);
    }
    void OnMouseUp(Qt::MouseButton ABouton, Qt::KeyboardModifiers, int X, int Y) override {
        if (ABouton == Qt::LeftButton) FFiche.ListeProfilsUtilEtUtilMouseUp(X, Y);
    }

private:
    TFicheListesAffectationUtilisateurs& FFiche;
};

TFicheListesAffectationUtilisateurs::TFicheListesAffectationUtilisateurs(QWidget* AOwner)
    : TKXFrame(AOwner), ChoisirUtilisateurs(&ChoisirUtilisateursGroupe) {
    setObjectName(QStringLiteral("FicheListesAffectationUtilisateurs"));
    // A single shot of 0 ms fires when control returns to the event loop. Several changes
    // announced in a row restart the same timer and end in one refresh instead of one each.
    FActualisation.setSingleShot(true);
    FActualisation.setInterval(0);
    QObject::connect(&FActualisation, &QTimer::timeout, this, [this] { Actualiser(); });
    const TContexteAdministration& c = ContexteAdministration();
    // Without a callback for the connected user, the model is given user 0.
    FModele.SetUtilisateurCourant(c.UtilisateurConnecte ? c.UtilisateurConnecte() : 0);

    PanelGauche = CreerNomme<TKXCustomSkinPanel>(this, "PanelGauche");
    TitreListeProfils = CreerNomme<TKXSkinPanelTitre>(PanelGauche, "TitreListeProfils");
    FEvenementsPlannings = std::make_unique<TEvenementsPlannings>(*this);
    ListeProfilsServeur =
        CreerListeFiche(PanelGauche, "ListeProfilsServeur", FEvenementsPlannings.get(), 1, 0);
    const QString nom = LoadResString(EcrListesAffectationUtilisateurs_RS_Nom);
    ListeProfilsServeur->AjouterColonneAvecMethodes(
        nom, 250, PeintreTitreGras(nom), {},
        [this](TTarquoStringList* l, int, int ARow, QRect& r, TListTarquoDrawState) {
            const int ligne = ARow - l->FixedRows();
            // The planning this server has in service is bold.
            PoliceGrasse(*l->Canvas(), FModele.PlanningEnService(ligne));
            DessinerTexteCellule(*l->Canvas(), r, 3, 2, FModele.NomPlanning(ligne), ftGauche);
        },
        {}, {});

    PanelDroit = CreerNomme<TKXCustomSkinPanel>(this, "PanelDroit");
    PanelTitreUtilisateurs = CreerNomme<TKXSkinPanelTitre>(PanelDroit, "PanelTitreUtilisateurs");
    PanelTitreUtilisateurs->SetCaption(u' ' + LoadResString(EcrListesAffectationUtilisateurs_RS_Titre));
    PanelTitreUtilisateurs->SetIdentifiantAide(QStringLiteral("MFicheAffectationUtilisateurs"));
    FEvenementsUtilisateurs = std::make_unique<TEvenementsUtilisateurs>(*this);
    ListeProfilsUtilEtUtil =
        CreerListeFiche(PanelDroit, "ListeProfilsUtilEtUtil", FEvenementsUtilisateurs.get(), 1,
                        OptT(AvecSuppression) | OptT(AvecMultiSelec));
    const Ref<IGestionSkin> skin = GestionSkin();
    // Both the skin and its picture may be absent; the headings are then drawn with their text
    // alone. The image is captured by value below, so drawing does not go back to the skin.
    const QImage* ajout = skin ? skin->GetImage(QStringLiteral("+AjoutItem"), 0) : nullptr;
    const QImage imageAjout = ajout ? ImageSansCouleurTransparente(*ajout) : QImage();
    // The code column is added first and so stands on the left, where a heading starts.
    for (const bool code : {true, false}) {
        const QString titre = LoadResString(code ? EcrListesAffectationUtilisateurs_RS_Code
                                                 : EcrListesAffectationUtilisateurs_RS_Nom);
        ListeProfilsUtilEtUtil->AjouterColonneAvecMethodes(
            titre, 150, PeintreTitreGras(titre), {},
            [this, code, imageAjout](TTarquoStringList* l, int, int ARow, QRect& r, TListTarquoDrawState) {
                const int ligne = ARow - l->FixedRows();
                QPainter& p = *l->Canvas();
                if (!FModele.EstEntete(ligne)) {
                    // The weight is set for ordinary lines too, since a heading drawn earlier with
                    // the same painter may have left it bold.
                    PoliceGrasse(p, false);
                    DessinerTexteCellule(p, r, 3, 2,
                                         code ? FModele.TexteCode(ligne) : FModele.TexteNom(ligne), ftGauche);
                    return;
                }
                // A heading is one cell across both columns: the add picture, then the name.
                if (!code) return;
                // Widens the cell to the right edge of the viewport: a cell starting at 0 in a
                // viewport of 320 becomes 320 wide. The rectangle is a reference, so the list gets
                // the widened one back.
                QRect ligneEntiere = r;
                ligneEntiere.setWidth(l->viewport()->width() - r.left());
                r = ligneEntiere;
                PoliceGrasse(p, true);
                DessinerTexteCellule(p, ligneEntiere, 20, 2, FModele.NomProfil(ligne), ftGauche);
                // Drawn after the text, so that the text's background cannot cover it. The text
                // starts at 20 to leave room for the picture at 4.
                if (!imageAjout.isNull()) p.drawImage(ligneEntiere.topLeft() + QPoint(4, 4), imageAjout);
            },
            {}, {});
    }
    // One handler serves the four lists, because a change of assignments, groups, plannings or
    // users can alter what is shown. The destructor has to go through the same four.
    for (auto* liste :
         {&TypeNotifierChangementAffectationsUtilisateurs(), &TypeNotifierChangementGroupesUtilisateurs(),
          &TypeNotifierChangementProfilsServeurs(), &TypeNotifierChangementUtilisateurs()})
        liste->Ajouter(&SurChangementBase, this);
    resize(900, 560);
    Actualiser();
}

TFicheListesAffectationUtilisateurs::~TFicheListesAffectationUtilisateurs() {
    for (auto* liste :
         {&TypeNotifierChangementAffectationsUtilisateurs(), &TypeNotifierChangementGroupesUtilisateurs(),
          &TypeNotifierChangementProfilsServeurs(), &TypeNotifierChangementUtilisateurs()})
        liste->Retirer(&SurChangementBase, this);
    // The event objects are members and go before the child lists do, so each list is detached
    // from its own while it still exists.
    ListeProfilsServeur->SetEvenements(nullptr);
    ListeProfilsUtilEtUtil->SetEvenements(nullptr);
}

void TFicheListesAffectationUtilisateurs::SurChangementBase(void* AObjet, uint8_t, uint32_t,
                                                            TXiClientServeur_*) {
    // Only starts the timer, so the lists are not rebuilt inside the notification itself.
    static_cast<TFicheListesAffectationUtilisateurs*>(AObjet)->FActualisation.start();
}

void TFicheListesAffectationUtilisateurs::resizeEvent(QResizeEvent* AEvent) {
    TKXFrame::resizeEvent(AEvent);
    Disposer();
}

void TFicheListesAffectationUtilisateurs::Disposer() {
    const int h = height();
    DisposerPanneauTitre(PanelGauche, TitreListeProfils, ListeProfilsServeur,
                         QRect(0, 0, cLargeurGaucheAffectations, h));
    // The right panel takes the whole width while the left one is hidden.
    const int gauche = PanelGauche->isHidden() ? 0 : cLargeurGaucheAffectations + cEcartAffectations;
    DisposerPanneauTitre(PanelDroit, PanelTitreUtilisateurs, ListeProfilsUtilEtUtil,
                         QRect(gauche, 0, std::max(0, width() - gauche), h));
}

void TFicheListesAffectationUtilisateurs::Actualiser() {
    // A refresh already waiting would repeat this one, so it is dropped. The model is then brought
    // up to date before its line counts are read.
    FActualisation.stop();
    FModele.Actualiser();
    ListeProfilsServeur->DefinirNombreLignes(int(FModele.Plannings().size()), 0, 0);
    ListeProfilsUtilEtUtil->DefinirNombreLignes(int(FModele.Lignes().size()), 0, 0);
    TitreListeProfils->SetCaption(FModele.TitrePlannings());
    ListeProfilsServeur->Liste()->viewport()->update();
    ListeProfilsUtilEtUtil->Liste()->viewport()->update();
}

void TFicheListesAffectationUtilisateurs::ListeProfilsServeurSurSelection() {
    // The selected lines on the right belong to the plannings chosen until now. They are cleared
    // before the model takes the new choice, as the same rows will stand for other users.
    ListeProfilsUtilEtUtil->Liste()->ViderSelection();
    FModele.SelectionnerPlannings(LignesDonneesSelectionnees(ListeProfilsServeur->Liste()));
    Actualiser();
}

void TFicheListesAffectationUtilisateurs::ListeProfilsUtilEtUtilSurSelection() {
    // Only the model is told: the lines shown do not depend on this selection, so no refresh
    // follows.
    FModele.SelectionnerLignes(LignesDonneesSelectionnees(ListeProfilsUtilEtUtil->Liste()));
}

void TFicheListesAffectationUtilisateurs::ListeProfilsUtilEtUtilSurSuppression() {
    // The selected lines are read before the selection is cleared, and cleared before the refresh
    // moves other lines into their rows.
    FModele.Supprimer(LignesDonneesSelectionnees(ListeProfilsUtilEtUtil->Liste()));
    ListeProfilsUtilEtUtil->Liste()->ViderSelection();
    Actualiser();
}

// Turns a height in the viewport into a model line, or -1 over the fixed rows, above the viewport
// or past the last line. It counts on rows of the default height.
int TFicheListesAffectationUtilisateurs::LigneSousPoint(int Y) const {
    const TTarquoStringList* l = ListeProfilsUtilEtUtil->Liste();
    // At least 1, so that the division below cannot be by zero.
    const int hauteur = std::max(1, l->DefaultRowHeight());
    const int visible = Y / hauteur;
    // The test on Y is needed as well: -5 / 20 is 0 in C++, which would pass for the first visible
    // row.
    if (Y < 0 || visible < l->FixedRows()) return -1;
    const int ligne = visible - l->FixedRows() + l->TopRow() - l->FixedRows();
    return ligne < int(FModele.Lignes().size()) ? ligne : -1;
}

void TFicheListesAffectationUtilisateurs::ListeProfilsUtilEtUtilMouseDown(int, int Y) {
    FLigneAppui = LigneSousPoint(Y);
    // Noted at the press, because an entry running then may have ended by the time the button is
    // released.
    FSaisieAuDepart = SaisieEnCours();
}

void TFicheListesAffectationUtilisateurs::ListeProfilsUtilEtUtilMouseUp(int X, int Y) {
    const QWidget* zone = ListeProfilsUtilEtUtil->Liste()->viewport();
    // Releasing outside the list gives the drag up. The remembered line can stay, as the next
    // press overwrites it.
    if (X < 0 || Y < 0 || X >= zone->width() || Y >= zone->height()) return;
    const int lache = LigneSousPoint(Y);
    const int appui = FLigneAppui;
    // Reset before the chooser or a message box opens, so that a release without a new press does
    // not use the old line again.
    FLigneAppui = -1;
    if (lache == appui) {
        // A click on a heading adds users to its profile.
        const uint32_t groupe = FModele.GroupeSelectionne();
        // Does nothing if the press came during an entry, if the model has no selected group, or
        // if no chooser is set.
        if (FSaisieAuDepart || groupe == 0 || !ChoisirUtilisateurs) return;
        ChoisirUtilisateurs(ListeProfilsUtilEtUtil, groupe, FModele.NumeroPlanning());
        Actualiser();
        return;
    }
    QString message, titre;
    // Press and release lie on different lines, so this is a drag. Either may be -1 and is passed
    // to the model as it is. An empty message means there is nothing to tell; the lists are
    // refreshed in both cases.
    FModele.Glisser(appui, lache, message, titre);
    if (!message.isEmpty()) MessageSimple(true, message, titre, MS_Erreur, MS_BoutonsOK);
    Actualiser();
}

}  // namespace orv
