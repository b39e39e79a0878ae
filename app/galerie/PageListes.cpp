/*
 * Shows a large list beside a log of what the list asks and announces. The rows are not stored:
 * the cell painters compute each text from a column and a record number, so the number of rows can
 * change freely. The list calls the owner's methods, which log and grant its requests, while the
 * tool buttons and menu entries write to the same log through callbacks. Check boxes and spin
 * boxes act directly on the list. In the constructor, the owner and columns come first, then the
 * row count, then the controls, which either take their state from the list or set it through
 * their signals.
 */
#include "PageListes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"

namespace galerie {

namespace {

using namespace orv;

// Serves as the initial row count, as the number in the label above the list and as the upper
// bound of the row spin box.
constexpr int cNombreLignes = 100000;

// The owner: its records are computed from their number; every request is granted and
// logged with the confirmations, except the painting events, which would flood the log.
class ProprietaireGalerie : public TEvenementsListe {
public:
    explicit ProprietaireGalerie(QListWidget* AJournal) : FJournal(AJournal) {}

    // Static, so that the painters can call it without the owner. Record 1 gives "Cours 000001",
    // "Salle 101" and "11"; rooms run from 100 to 136 and start again, the last column from 10 to
    // 34. Column 0 and unknown columns give the record number.
    static QString Texte(int AColonne, int ALigne) {
        switch (AColonne) {
            case 1:
                return QStringLiteral("Cours %1").arg(ALigne, 6, 10, QLatin1Char('0'));
            case 2:
                return QStringLiteral("Salle %1").arg(100 + ALigne % 37);
            case 3:
                return QString::number(10 + ALigne % 25);
            default:
                return QString::number(ALigne);
        }
    }

    // The five SurRequete methods share the private overload of Noter, whose constant true is
    // their answer; a request to be refused needs its own return value.
    std::optional<bool> SurRequeteCreation(TListCoord c) override { return Noter("RequeteCreation", c); }
    std::optional<bool> SurRequeteModification(TListCoord c) override {
        return Noter("RequeteModification", c);
    }
    std::optional<bool> SurRequeteSuppression(TListCoord c) override {
        return Noter("RequeteSuppression", c);
    }
    std::optional<bool> SurRequeteDeplacement(TListCoord c) override {
        return Noter("RequeteDeplacement", c);
    }
    std::optional<bool> SurRequeteSelection(TListCoord c) override { return Noter("RequeteSelection", c); }
    // Unlike the other confirmations, this one has a result, so it answers true after logging.
    std::optional<bool> SurCreation() override {
        Noter(QStringLiteral("Creation"));
        return true;
    }
    void SurModification() override { Noter(QStringLiteral("Modification")); }
    void SurSuppression() override { Noter(QStringLiteral("Suppression")); }
    void SurDeplacement(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) override {
        Noter(QStringLiteral("Deplacement (%1, %2)").arg(X).arg(Y));
    }
    void SurSelection() override { Noter(QStringLiteral("Selection")); }
    // Turns typed text into a number one higher, so "42" gives 43. Text that is not an integer,
    // empty text included, gives -1.
    std::optional<int> SurParseur(const QString& AChaine) override {
        bool ok = false;
        const int n = AChaine.toInt(&ok);
        return ok ? n + 1 : -1;
    }
    std::optional<QString> SurAccederInfoFantome(int, int ARow) override { return Texte(1, ARow); }
    void SurTerminerEdition() override { Noter(QStringLiteral("TerminerEdition")); }
    std::optional<bool> SurTerminerCreation() override { return false; }
    void OnColumnMoved(int De, int Vers) override {
        Noter(QStringLiteral("ColonneDeplacee (%1, %2)").arg(De).arg(Vers));
    }
    void OnRowMoved(int De, int Vers) override {
        Noter(QStringLiteral("LigneDeplacee (%1, %2)").arg(De).arg(Vers));
    }
    void SurTailleColonneChangee(int Numero) override {
        Noter(QStringLiteral("TailleColonne (%1)").arg(Numero));
    }
    // The control's own events; moves are left out, as painting is.
    void OnClick() override { Noter(QStringLiteral("Click")); }
    void OnDblClick() override { Noter(QStringLiteral("DblClick")); }
    void OnMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) override {
        Noter(QStringLiteral("MouseDown (%1, %2)").arg(X).arg(Y));
    }
    void OnMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) override {
        Noter(QStringLiteral("MouseUp (%1, %2)").arg(X).arg(Y));
    }
    void OnMouseEnter() override { Noter(QStringLiteral("MouseEnter")); }
    void OnMouseLeave() override { Noter(QStringLiteral("MouseLeave")); }
    // Key comes by reference and is left as it was. It is logged by name, "Del" for the Delete
    // key, without the modifiers.
    void OnKeyDown(int& Key, Qt::KeyboardModifiers) override {
        Noter(QStringLiteral("KeyDown (%1)").arg(QKeySequence(Key).toString()));
    }
    void SurTrierColonnes(TTrisChanges t) override { Noter(QStringLiteral("TrierColonnes (%1)").arg(t)); }
    void SurInverserTri(TTrisChanges t) override { Noter(QStringLiteral("InverserTri (%1)").arg(t)); }
    // Text dropped on the list is logged.
    void OnDragOver(QObject*, int, int, bool& Accept) override { Accept = true; }
    void OnDragDrop(QObject*, int X, int Y) override {
        Noter(QStringLiteral("DragDrop (%1, %2)").arg(X).arg(Y));
    }
    // A null target is logged as a cancelled drag, any other as a drop.
    void OnEndDrag(QObject* Target, int X, int Y) override {
        Noter(QStringLiteral("EndDrag %1 (%2, %3)")
                  .arg(Target ? QStringLiteral("dropped") : QStringLiteral("cancelled"))
                  .arg(X)
                  .arg(Y));
    }
    // Public because the page's own callbacks write to the log as well. New lines go to the end,
    // so item 0 is the oldest: the 501st line pushes it out. takeItem gives the item up to the
    // caller, which is why it has to be deleted here.
    void Noter(const QString& ATexte) {
        FJournal->addItem(ATexte);
        FJournal->scrollToBottom();
        // The log keeps its last lines only.
        while (FJournal->count() > 500) delete FJournal->takeItem(0);
    }

private:
    // Adds the cell to the request's name, as in "RequeteSelection (2, 3)", and passes the text to
    // the overload above.
    bool Noter(const char* ARequete, TListCoord c) {
        Noter(QStringLiteral("%1 (%2, %3)").arg(QLatin1String(ARequete)).arg(c.X).arg(c.Y));
        return true;
    }
    // Not owned: the log is a widget of the page.
    QListWidget* FJournal;
};

// FSkin is the skinned wrapper and FListe the list inside it. Row counts, sorts, levels and tool
// buttons are set on the first; options, fixed rows and the selection on the second.
class PageGrille : public QWidget {
public:
    PageGrille() {
        auto* h = new QHBoxLayout(this);
        auto* gauche = new QVBoxLayout;
        auto* journal = new QListWidget;
        journal->setMinimumWidth(260);
        // The owner needs the log from the start, so the log is created first even though it is
        // laid out last, on the right.
        FProprietaire = std::make_unique<ProprietaireGalerie>(journal);
        FSkin = new TKXSkinListe;
        FListe = FSkin->Liste();
        FSkin->SetEvenements(FProprietaire.get());
        // The two options are added to those already set, which would be lost by a plain
        // assignment.
        FListe->SetOptions(FListe->Options() | Opt(goColSizing) | Opt(goColMoving));
        FListe->SetFixedRows(1);
        FListe->SetLibelleCreationCourt(QStringLiteral("Créer"));
        FListe->SetLibelleCreationLong(QStringLiteral("Créer un cours"));
        const char* noms[] = {"Numéro", "Cours", "Salle", "Effectif"};
        const int largeurs[] = {60, 120, 90, 70};
        for (int c = 0; c < 4; ++c) {
            const int colonne = c;
            const QString nom = QString::fromUtf8(noms[c]);
            // The first painter draws the title, the second the cells, and the other two callbacks
            // stay empty. They capture copies of the name and index, since the loop's variables
            // are gone when they run. With three levels, rows 3, 4 and 5 take the colours of
            // levels 1, 2 and 3; a selected cell is left out so that it keeps its own brush.
            FSkin->AjouterColonneAvecMethodes(
                nom, largeurs[c],
                [nom](TTarquoStringList* l, int, int, QRect& r, TListTarquoDrawState) {
                    DessinerTexteCellule(*l->Canvas(), r, 3, 2, nom, ftCentre);
                },
                {},
                [this, colonne](TTarquoStringList* l, int, int row, QRect& r, TListTarquoDrawState e) {
                    // With levels, each row takes the colour of its level (rows cycle through them).
                    if (FSkin->NombreNiveaux() > 0 && !(e & gdSelected))
                        l->Canvas()->setBrush(
                            VersQColor(TKXSkinListe::CouleurNiveau(l, 1 + row % FSkin->NombreNiveaux())));
                    // Records are numbered from 1 under the fixed rows: with one fixed row, row 1
                    // shows record 1, and with the creation row added, row 2 does. Only the last
                    // column is aligned to the right.
                    DessinerTexteCellule(*l->Canvas(), r, 3, 2,
                                         ProprietaireGalerie::Texte(colonne, row - l->FixedRows() + 1),
                                         colonne == 3 ? TFormatTexte(ftDroite) : TFormatTexte(ftGauche));
                },
                {}, QStringLiteral("La colonne « %1 »").arg(nom));
        }
        FListe->SetShowTarquoHint(true);
        // The counts of rows and selected rows in front of the horizontal bar, and the free
        // zone under the last row.
        FSkin->LibelleExtraction().SetVisible(true);
        FSkin->LibelleSelection().SetVisible(true);
        FSkin->LibelleZoneLibre().SetCaption(QStringLiteral("Fin de la liste des cours"));
        FSkin->LibelleZoneLibre().SetVisible(true);
        // Two sorts are declared before they are described; they are numbered from 1, and the
        // names repeat column titles, so a renamed title has to be changed here too.
        FSkin->SetNombreTris(2);
        FSkin->SetNomColParNumTri(1, QStringLiteral("Cours"));
        FSkin->SetNomColParNumTri(2, QStringLiteral("Salle"));
        FSkin->SetLibelleParNumTri(2, QStringLiteral("puis"));
        FSkin->DefinirNombreLignes(cNombreLignes, 0, 0);
        FSkin->setMinimumSize(400, 300);
        FSkin->OnBoutonCleClick = [this] { FProprietaire->Noter(QStringLiteral("BoutonCle")); };
        FSkin->OnBoutonCrayonClick = [this] { FProprietaire->Noter(QStringLiteral("BoutonCrayon")); };
        FSkin->OnBoutonPoubelleClick = [this] { FProprietaire->Noter(QStringLiteral("BoutonPoubelle")); };
        FSkin->OnBoutonDeploiementClick = [this] {
            FProprietaire->Noter(QStringLiteral("BoutonDeploiement (%1)").arg(FSkin->EstDeployee()));
        };
        FSkin->OnBoutonStatClick = [this] {
            FProprietaire->Noter(QStringLiteral("BoutonStat (%1)").arg(FSkin->EstStatistique()));
        };
        FSkin->OnBoutonNiveauClick = [this] {
            FProprietaire->Noter(QStringLiteral("Niveau %1").arg(FSkin->NiveauCourant()));
            FListe->viewport()->update();
        };
        // The skinned right-button menu over the selection, built from these entries at each
        // opening.
        TMenuItem* modifier = FEntreesMenu.Ajouter(
            QStringLiteral("Modifier"), [this] { FProprietaire->Noter(QStringLiteral("Menu Modifier")); });
        TMenuItem* supprimer = FEntreesMenu.Ajouter(
            QStringLiteral("Supprimer"), [this] { FProprietaire->Noter(QStringLiteral("Menu Supprimer")); });
        FSkin->MenuContextuel()->AjouterMenuItem(modifier, 1, 1);
        FSkin->MenuContextuel()->AjouterMenuItem(supprimer, 1, 2);
        gauche->addWidget(new QLabel(
            QStringLiteral("%L1 lignes ; l'index d'une ligne se tape au clavier").arg(cNombreLignes)));
        gauche->addWidget(FSkin, 1);
        // Each line becomes one check box, so another option needs only another line here.
        const struct {
            const char* Libelle;
            TTarquoOption Option;
        } options[] = {{"Multi-sélection", AvecMultiSelec},
                       {"Création", AvecCreation},
                       {"Suppression", AvecSuppression},
                       {"Modification", AvecModification},
                       {"Déplacement (Ctrl+Alt)", AvecDeplacement},
                       {"Bascule", AvecToggle},
                       {"Sans sélection", SansSelection}};
        auto* interrupteurs = new QHBoxLayout;
        for (const auto& o : options) {
            auto* boite = new QCheckBox(QString::fromUtf8(o.Libelle));
            // Takes the list's present state before the connection exists, so that setting the box
            // does not write back to the list.
            boite->setChecked(FListe->AOptionT(o.Option));
            const TTarquoOption option = o.Option;
            // Checking adds the option's bit and unchecking clears that bit alone, leaving the
            // others as they are. For the creation option, the number of fixed rows is changed
            // before the option itself, in both directions.
            QObject::connect(boite, &QCheckBox::toggled, this, [this, option](bool b) {
                // The creation row is a second fixed row under the titles.
                if (option == AvecCreation) FListe->SetFixedRows(b ? 2 : 1);
                FListe->SetTarquoOptions(b ? TTarquoOptions(FListe->TarquoOptions() | OptT(option))
                                           : TTarquoOptions(FListe->TarquoOptions() & ~OptT(option)));
            });
            interrupteurs->addWidget(boite);
        }
        auto* lignes = new QCheckBox(QStringLiteral("Lignes déplaçables"));
        // The fixed column and the row-moving option are switched together: one fixed column while
        // rows can be moved, none otherwise.
        QObject::connect(lignes, &QCheckBox::toggled, this, [this](bool b) {
            FListe->SetFixedCols(b ? 1 : 0);
            FListe->SetOptions(b ? TListOptions(FListe->Options() | Opt(goRowMoving))
                                 : TListOptions(FListe->Options() & ~Opt(goRowMoving)));
        });
        interrupteurs->addWidget(lignes);
        interrupteurs->addStretch();
        gauche->addLayout(interrupteurs);
        // The levels and the tool buttons of the skinned list.
        auto* outils = new QHBoxLayout;
        outils->addWidget(new QLabel(QStringLiteral("Niveaux")));
        auto* niveaux = new QSpinBox;
        // Zero is allowed and turns the level colours off, as the cell painter tests for a count
        // above zero.
        niveaux->setRange(0, 5);
        QObject::connect(niveaux, &QSpinBox::valueChanged, this, [this](int n) {
            FSkin->SetNombreNiveaux(n);
            // The cell painter reads the number of levels each time it draws, so the visible rows
            // are redrawn to take their new colours.
            FListe->viewport()->update();
        });
        outils->addWidget(niveaux);
        auto* sansCumul = new QCheckBox(QStringLiteral("Sans cumul"));
        QObject::connect(sansCumul, &QCheckBox::toggled, this,
                         [this](bool b) { FSkin->SetAvecBoutonSansCumul(b); });
        outils->addWidget(sansCumul);
        // The sort cursors on the band above the titles.
        outils->addWidget(new QLabel(QStringLiteral("Tris")));
        auto* tris = new QSpinBox;
        tris->setRange(0, 2);
        // Starts from the list's own count, and before the connection, so nothing is sent back.
        tris->setValue(FSkin->NombreTris());
        QObject::connect(tris, &QSpinBox::valueChanged, this, [this](int n) { FSkin->SetNombreTris(n); });
        outils->addWidget(tris);
        // A few rows leave room for the free zone's message under the last one.
        outils->addWidget(new QLabel(QStringLiteral("Lignes")));
        auto* nombre = new QSpinBox;
        // The range has to come before the value: a spin box stops at 99 by default and would cut
        // 100000 down to it.
        nombre->setRange(0, cNombreLignes);
        nombre->setValue(cNombreLignes);
        QObject::connect(nombre, &QSpinBox::valueChanged, this,
                         [this](int n) { FSkin->DefinirNombreLignes(n, 0, 0); });
        outils->addWidget(nombre);
        const struct {
            const char* Libelle;
            TBoutonOutilListe Bouton;
        } boutons[] = {{"Clé", boCle},
                       {"Crayon", boCrayon},
                       {"Poubelle", boPoubelle},
                       {"Déploiement", boDeploiement},
                       {"Statistiques", boStat}};
        // Here the connection precedes the check, so checking a box also turns the tool button on
        // in the list. The comparison relies on the enumerators' order, with the key, the pencil
        // and the bin not above boPoubelle; for the other two the box stays unchecked and no
        // signal is sent.
        for (const auto& b : boutons) {
            auto* boite = new QCheckBox(QString::fromUtf8(b.Libelle));
            const TBoutonOutilListe bouton = b.Bouton;
            QObject::connect(boite, &QCheckBox::toggled, this,
                             [this, bouton](bool v) { FSkin->SetAvecBouton(bouton, v); });
            // The capture shows the key, the pencil and the bin.
            boite->setChecked(bouton <= boPoubelle);
            outils->addWidget(boite);
        }
        outils->addStretch();
        gauche->addLayout(outils);
        // Attaching the column to the page's layout makes the page the parent of the widgets
        // placed in it so far, and so the one that deletes them.
        h->addLayout(gauche, 1);
        auto* droite = new QVBoxLayout;
        droite->addWidget(new QLabel(QStringLiteral("Demandes et confirmations")));
        droite->addWidget(journal, 1);
        h->addLayout(droite);
        // Comes after the row count has been set, so that there are rows to select.
        FListe->DefinirSelection({2, 3});
        // The spin box is already connected, so this change is what gives the list its three
        // levels and repaints it.
        niveaux->setValue(3);
    }

private:
    std::unique_ptr<ProprietaireGalerie> FProprietaire;
    TMenuItem FEntreesMenu;
    TKXSkinListe* FSkin;
    TTarquoStringList* FListe;
};

}  // namespace

QWidget* PageListes() {
    return new PageGrille;
}

}  // namespace galerie
