/*
 * Shows how the selection list gets all it displays from a content object, here one that works out
 * its answers from the row number. For each of three settings the page's constructor makes a
 * label, a content object that writes to it and a list that asks that object for rows, texts and
 * tick states. When the ticks change, the content reads the list's selected rows again and
 * rewrites the label. The constructor makes that call itself once, after setting the first ticks.
 */
#include "PageListesSelection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "admin/selection/ListeSelec.h"

namespace galerie {

namespace {

using namespace orv;

// A room's place here is its row number in the lists. The tick states, the incompatible pair and
// the first ticks below are all written as row numbers, so reordering the rooms changes their
// meaning.
const QStringList& Salles() {
    static const QStringList salles{"Amphi A", "Amphi B", "Labo 12", "Salle 101", "Salle 102", "Salle 204"};
    return salles;
}

// The rooms with their capacities; a fixed tick on the last one, and the two lecture halls
// refuse each other.
class ContenuSalles : public TContenuSelec {
public:
    explicit ContenuSalles(QLabel* AResume) : FResume(AResume) {}

    bool Valider(TListeSelec*, const TEnsembleLignes&, const TEnsembleLignes&) override { return true; }
    // Gives the row count through AN and leaves both row sets as they came.
    int Remplir(TListeSelec*, TEnsembleLignes&, int, int& AN, TEnsembleLignes&) override {
        AN = int(Salles().size());
        return 0;
    }
    // Row 5, "Salle 204", is the fixed one and row 3, "Salle 101", shows the partial state.
    uint8_t EtatCoche(TListeSelec*, int ALigne) override {
        return ALigne == 5 ? cEtatCocheFige : ALigne == 3 ? cEtatPartiel : cEtatDecoche;
    }
    // Two different rows add up to 1 only when they are 0 and 1, the two halls, in either order.
    bool Compatibles(TListeSelec*, int ALigne, int AAutre) override { return ALigne + AAutre != 1; }
    // Column 1 is the room; the other column gets a made-up capacity, 30 for row 0 up to 130 for
    // row 5. ALigne indexes the rooms directly, so it must be a valid row.
    void TexteCellule(TListeSelec*, int AColonne, QString& ATexte, bool&, int ALigne) override {
        ATexte = AColonne == 1 ? Salles()[ALigne] : QString::number(30 + 20 * ALigne);
    }
    void TitreColonne(TListeSelec*, int AColonne, QString& ATexte) override {
        ATexte = AColonne == 1 ? QStringLiteral("Salle") : QStringLiteral("Places");
    }
    // Ignores the sets it is given and asks the list for its selected rows, which is why the
    // constructor can call it with empty ones.
    bool CochesModifiees(TListeSelec* AListe, bool, const TEnsembleLignes&, const TEnsembleLignes&) override {
        QStringList noms;
        for (int l : AListe->LignesSelectionnees()) noms << Salles()[l];
        FResume->setText(noms.isEmpty() ? QStringLiteral("(aucune)") : noms.join(QStringLiteral(", ")));
        return false;
    }

private:
    QLabel* FResume;
};

class PageSelection : public QWidget {
public:
    PageSelection() {
        auto* h = new QHBoxLayout(this);
        const struct {
            const char* Titre;
            uint32_t Options;
            TEnsembleLignes Coches;
        } listes[] = {{"Sélection simple", 0, {2}},
                      {"Sélection multiple", cSelecMultiple, {2, 4}},
                      {"Coches (Amphi A et B incompatibles)", cSelecCoches, {0}}};
        for (const auto& l : listes) {
            auto* v = new QVBoxLayout;
            v->addWidget(new QLabel(QString::fromUtf8(l.Titre)));
            auto* resume = new QLabel;
            // Growing the vector moves the pointers, not the contents, so the address handed to
            // Initialiser stays the same.
            FContenus.push_back(std::make_unique<ContenuSalles>(resume));
            auto* liste = new TListeSelec(nullptr, nullptr);
            liste->SetColonnes({1, 2}, {110, -50});
            liste->SetNbLignesVisiblesMax(8);
            liste->Initialiser(FContenus.back().get(), l.Options);
            liste->SetCoches(l.Coches, {});
            FContenus.back()->CochesModifiees(liste, false, {}, {});
            v->addWidget(liste);
            v->addWidget(resume);
            v->addStretch();
            // The lists and labels were made without a parent; adding their column to the page's
            // layout makes them the page's children.
            h->addLayout(v);
        }
        h->addStretch();
    }

private:
    // Before the lists (children, destroyed first): they read their contents until then.
    std::vector<std::unique_ptr<ContenuSalles>> FContenus;
};

}  // namespace

QWidget* PageListesSelection() {
    return new PageSelection;
}

}  // namespace galerie
