/*
 * Shows the bench's tests as a tree of check boxes and runs the ticked ones. The bench's lines are
 * the model: ticks go from the tree to them before a run, and outcomes, messages and ticks come
 * back to the tree after it. Test and node are matched by number alone, index plus one, so the
 * tests must keep their order while the window is open.
 */
#include "server/banc/GUITestRunnerKestrany.h"

#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/forms/Cadre.h"

namespace orv {

namespace {

constexpr TColor cCouleurPourpre = 0x800080;  // purple, the same in either byte order
constexpr TColor cCouleurReussi = 0x008000;
// The low byte is red in 0x00BBGGRR, so this is a dark red.
constexpr TColor cCouleurEchec = 0x0000C0;
constexpr TColor cCouleurNonExecute = 0x000000;
// Node idents: tests from 1 in their order, cases after them.
constexpr int cIdentCasBase = 1 << 20;

}  // namespace

TGUITestRunnerKestrany::TGUITestRunnerKestrany(TExecuteurTests& AExecuteur, QWidget* AOwner)
    : TKXCustomSkinBoiteDeDialogue(AOwner, ::orv::Boutons({KXBFermer}), LoadResString(GUITestRunner_RS_Titre),
                                   &TKXFrame::ClassType(), nullptr),
      FExecuteur(AExecuteur) {
    auto* disposition = new QVBoxLayout(Cadre());
    FArbre = new TKXSkinTreeControl(Cadre());
    FExecuter = new TKXbsSkinButton(Cadre());
    FExecuter->SetCaption(LoadResString(GUITestRunner_RS_Executer));
    FExecuter->OnClick = [this] { Executer(); };
    FSelectionner = new TKXbsSkinButton(Cadre());
    FSelectionner->SetCaption(LoadResString(GUITestRunner_RS_SelectionnerEchecs));
    FSelectionner->OnClick = [this] { SelectionnerEchecs(); };
    disposition->addWidget(FArbre, 1);
    disposition->addWidget(FExecuter);
    disposition->addWidget(FSelectionner);
    SetClientWidth(520);
    SetClientHeight(420);
    Remplir();
}

TColor TGUITestRunnerKestrany::CouleurEtat(TEtatTest AEtat) {
    switch (AEtat) {
        case TEtatTest::Reussi:
            return cCouleurReussi;
        case TEtatTest::Echoue:
        case TEtatTest::EnErreur:
            return cCouleurEchec;
        case TEtatTest::NonImplemente:
            return cCouleurPourpre;
        case TEtatTest::NonExecute:
            break;
    }
    return cCouleurNonExecute;
}

QPixmap TGUITestRunnerKestrany::ImageNonImplemente(int ATaille) {
    QPixmap image(ATaille, ATaille);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // With 16 pixels this fills an 8 by 8 square at (4, 4).
    p.fillRect(QRect(4, 4, ATaille - 8, ATaille - 8), QColor(0x80, 0x00, 0x80));
    return image;
}

void TGUITestRunnerKestrany::Remplir() {
    FArbre->ViderArbre();
    QString casCourant;
    TKXSkinDataNoeud* pere = nullptr;
    int rangCas = 0;
    const std::vector<TExecuteurTests::TLigne>& lignes = FExecuteur.Lignes();
    for (size_t i = 0; i < lignes.size(); ++i) {
        const TTestBanc& t = lignes[i].Test;
        // A new case node starts whenever the case name changes, so tests of one case must follow
        // each other or the case shows twice. The null check covers a first test whose case is
        // empty, equal to the starting casCourant.
        if (!pere || t.Cas != casCourant) {
            casCourant = t.Cas;
            pere = FArbre->AjouterNoeud(nullptr, TypeControlNoeud::cCaseCocherPropager, true, t.Cas,
                                        cIdentCasBase + rangCas++);
        }
        FArbre->AjouterNoeud(pere, TypeControlNoeud::cCaseCocher, lignes[i].Coche, t.Nom, int(i) + 1);
    }
    FArbre->ToutDeployer();
    Afficher();
}

TKXSkinDataNoeud* TGUITestRunnerKestrany::NoeudTest(int AIndex) const {
    return FArbre->NoeudParIdent(AIndex + 1);
}

void TGUITestRunnerKestrany::LireCoches() {
    for (int i = 0; i < int(FExecuteur.Lignes().size()); ++i) FExecuteur.Cocher(i, FArbre->EstCoche(i + 1));
}

void TGUITestRunnerKestrany::Afficher() {
    const std::vector<TExecuteurTests::TLigne>& lignes = FExecuteur.Lignes();
    for (int i = 0; i < int(lignes.size()); ++i) {
        TKXSkinDataNoeud* n = NoeudTest(i);
        if (!n) continue;
        const TExecuteurTests::TLigne& l = lignes[size_t(i)];
        n->CouleurValide = CouleurEtat(l.Etat);
        n->Texte = l.Message.isEmpty() ? l.Test.Nom : l.Test.Nom + u" : "_qs + l.Message;
        n->AvecHint = !l.Message.isEmpty();
        n->TexteHint = FExecuteur.Libelle(i) + u" : "_qs + l.Message;
        // Set only on a difference, so a tick that is already right is not touched.
        if (FArbre->EstCoche(i + 1) != l.Coche) FArbre->CocherIdent(i + 1, l.Coche);
        if (auto* item = static_cast<QTreeWidgetItem*>(n->Vue)) item->setText(0, n->Texte);
    }
    FArbre->Arbre()->viewport()->update();
}

void TGUITestRunnerKestrany::Executer() {
    // The model's ticks decide what runs and Afficher writes them back to the tree, so without
    // this read the user's clicks would be ignored, then undone.
    LireCoches();
    FExecuteur.Executer([this](int) { Afficher(); });
    // Needed when nothing is ticked, as the callback is then not called.
    Afficher();
}

void TGUITestRunnerKestrany::SelectionnerEchecs() {
    // The tree is not read first: the model overwrites each line's tick from its outcome.
    FExecuteur.SelectionnerEchecs();
    Afficher();
}

void ExecuterTestsGUI(TExecuteurTests& AExecuteur) {
    TGUITestRunnerKestrany fenetre(AExecuteur);
    fenetre.ShowModal();
}

}  // namespace orv
