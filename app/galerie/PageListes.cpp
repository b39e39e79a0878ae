#include "PageListes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/lists/TexteCellule.h"

namespace galerie {

namespace {

using namespace orv;

constexpr int cNombreLignes = 100000;

// The owner: its records are computed from their number; every request is granted and
// logged with the confirmations, except the painting events, which would flood the log.
class ProprietaireGalerie : public TEvenementsListe {
public:
    explicit ProprietaireGalerie(QListWidget* AJournal) : FJournal(AJournal) {}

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

private:
    bool Noter(const char* ARequete, TListCoord c) {
        Noter(QStringLiteral("%1 (%2, %3)").arg(QLatin1String(ARequete)).arg(c.X).arg(c.Y));
        return true;
    }
    void Noter(const QString& ATexte) {
        FJournal->addItem(ATexte);
        FJournal->scrollToBottom();
        // The log keeps its last lines only.
        while (FJournal->count() > 500) delete FJournal->takeItem(0);
    }
    QListWidget* FJournal;
};

class PageGrille : public QWidget {
public:
    PageGrille() {
        auto* h = new QHBoxLayout(this);
        auto* gauche = new QVBoxLayout;
        auto* journal = new QListWidget;
        journal->setMinimumWidth(260);
        FProprietaire = std::make_unique<ProprietaireGalerie>(journal);
        FListe = new TTarquoStringList;
        FListe->SetEvenements(FProprietaire.get());
        FListe->SetOptions(FListe->Options() | Opt(goColSizing) | Opt(goColMoving));
        FListe->SetFixedRows(1);
        const char* noms[] = {"Numéro", "Cours", "Salle", "Effectif"};
        const int largeurs[] = {60, 120, 90, 70};
        for (int c = 0; c < 4; ++c) {
            const int colonne = c;
            const QString nom = QString::fromUtf8(noms[c]);
            FListe->AjouterColonneAvecMethodes(
                nom, largeurs[c],
                [nom](TTarquoStringList* l, int, int, QRect& r, TListTarquoDrawState) {
                    DessinerTexteCellule(*l->Canvas(), r, 3, 2, nom, ftCentre);
                },
                {},
                [colonne](TTarquoStringList* l, int, int row, QRect& r, TListTarquoDrawState) {
                    DessinerTexteCellule(*l->Canvas(), r, 3, 2,
                                         ProprietaireGalerie::Texte(colonne, row - l->FixedRows() + 1),
                                         colonne == 3 ? TFormatTexte(ftDroite) : TFormatTexte(ftGauche));
                },
                {}, QStringLiteral("La colonne « %1 »").arg(nom));
        }
        FListe->SetShowTarquoHint(true);
        FListe->DefinirNombreLignes(cNombreLignes, 0, 0);
        FListe->resize(400, 300);
        FListe->setMinimumSize(400, 300);
        gauche->addWidget(new QLabel(
            QStringLiteral("%L1 lignes ; l'index d'une ligne se tape au clavier").arg(cNombreLignes)));
        gauche->addWidget(FListe, 1);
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
            boite->setChecked(FListe->AOptionT(o.Option));
            const TTarquoOption option = o.Option;
            QObject::connect(boite, &QCheckBox::toggled, this, [this, option](bool b) {
                // The creation row is a second fixed row under the titles.
                if (option == AvecCreation) FListe->SetFixedRows(b ? 2 : 1);
                FListe->SetTarquoOptions(b ? TTarquoOptions(FListe->TarquoOptions() | OptT(option))
                                           : TTarquoOptions(FListe->TarquoOptions() & ~OptT(option)));
            });
            interrupteurs->addWidget(boite);
        }
        auto* lignes = new QCheckBox(QStringLiteral("Lignes déplaçables"));
        QObject::connect(lignes, &QCheckBox::toggled, this, [this](bool b) {
            FListe->SetFixedCols(b ? 1 : 0);
            FListe->SetOptions(b ? TListOptions(FListe->Options() | Opt(goRowMoving))
                                 : TListOptions(FListe->Options() & ~Opt(goRowMoving)));
        });
        interrupteurs->addWidget(lignes);
        interrupteurs->addStretch();
        gauche->addLayout(interrupteurs);
        gauche->addWidget(
            new QLabel(QStringLiteral("Les niveaux et les boutons d'outils appartiennent à la liste skinnée, "
                                      "qui n'est pas encore là.")));
        h->addLayout(gauche, 1);
        auto* droite = new QVBoxLayout;
        droite->addWidget(new QLabel(QStringLiteral("Demandes et confirmations")));
        droite->addWidget(journal, 1);
        h->addLayout(droite);
        FListe->DefinirSelection({2, 3});
    }

private:
    std::unique_ptr<ProprietaireGalerie> FProprietaire;
    TTarquoStringList* FListe;
};

}  // namespace

QWidget* PageListes() {
    return new PageGrille;
}

}  // namespace galerie
