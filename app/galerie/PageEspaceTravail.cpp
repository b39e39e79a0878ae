#include "PageEspaceTravail.h"

#include <QCheckBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/kit/workspace/ControleOnglets.h"

namespace galerie {

namespace {

using namespace orv;

// The gallery's groups grant every activation unless the page's switch refuses them.
class GroupesGalerie : public TGroupesDeTravail {
public:
    GroupesGalerie() : TGroupesDeTravail(nullptr) {}
    void OnQueryActivation(TObjetAffichage*, bool, bool& AAccepter) override { AAccepter = !Refuser; }
    bool Refuser = false;
};

// Owns the model, which must outlive the strip drawing it.
class PageEspace : public QWidget {
public:
    explicit PageEspace(int AJeu) {
        auto* principal = new TKXGroupeDeTravail(QStringLiteral("PRINCIPAL"));
        FGroupes.Ajouter(principal);
        principal->SetCouleurs(JeuCouleursPredefini(AJeu));
        struct Onglet {
            const char* id;
            const char* libelle;
            const char* court;
            std::vector<const char*> affichages;
        };
        const Onglet onglets[] = {
            {"PLANGS", "Plannings", "Plan.", {"LISTE"}},
            {"UTLS", "Utilisateurs", "Util.", {"LST_UTIL", "LST_PRF_UTIL", "AFF_UTL", "GST_CONFLITBASE"}},
            {"PRM_CNX", "Paramètres de connexion", "Conn.", {"RECAPITULATIF"}},
            {"PRM_SECR", "Sécurité", "", {}},
        };
        for (const Onglet& o : onglets) {
            auto* onglet = new TKXOnglet(principal->Onglets(), QString::fromUtf8(o.id));
            onglet->SetLibelle(QString::fromUtf8(o.libelle));
            onglet->SetLibelleCourt(QString::fromUtf8(o.court));
            for (const char* a : o.affichages) {
                auto* affichage = new TKXAffichage(onglet->Affichages(), QString::fromUtf8(a));
                affichage->SetLibelle(QString::fromUtf8(a));
                affichage->SetInfobulle(QString::fromUtf8(a));
            }
        }
        principal->Onglets()
            ->GetItemFromID(QStringLiteral("UTLS"))
            ->Affichages()
            ->SetObjetAffichageCourant(principal->Onglets()
                                           ->GetItemFromID(QStringLiteral("UTLS"))
                                           ->Affichages()
                                           ->GetItemFromIndex(1));
        principal->Onglets()->SetObjetAffichageCourant(
            principal->Onglets()->GetItemFromID(QStringLiteral("UTLS")));

        auto* v = new QVBoxLayout(this);
        FBande = new TKXControleOngletsEtAffichages;
        FBande->setMinimumWidth(640);
        v->addWidget(FBande);
        auto* gris = new QCheckBox(QStringLiteral("Affichage en gris"));
        auto* refus = new QCheckBox(QStringLiteral("Refuser les activations"));
        auto* journal = new QListWidget;
        journal->setMinimumHeight(120);
        v->addWidget(gris);
        v->addWidget(refus);
        v->addWidget(journal);
        FBande->OnPageActivate = [journal](QObject*, TObjetAffichage* o) {
            journal->addItem(QStringLiteral("Onglet activé : %1").arg(o->ID()));
        };
        FBande->OnAffichageActivate = [journal](QObject*, TObjetAffichage* o) {
            journal->addItem(
                QStringLiteral("Affichage activé : %1").arg(o ? o->ID() : QStringLiteral("aucun")));
        };
        QObject::connect(gris, &QCheckBox::toggled, this, [this, principal](bool b) {
            FGroupes.AffichageEnGris = b;
            FBande->AffecterOnglets(principal->Onglets());
        });
        QObject::connect(refus, &QCheckBox::toggled, this, [this](bool b) { FGroupes.Refuser = b; });
        FBande->resize(640, FBande->height());
        FBande->AffecterOnglets(principal->Onglets());
    }
    ~PageEspace() override { delete FBande; }

private:
    GroupesGalerie FGroupes;
    TKXControleOngletsEtAffichages* FBande;
};

}  // namespace

QWidget* PageEspaceTravail(int AJeu) {
    return new PageEspace(AJeu);
}

}  // namespace galerie
