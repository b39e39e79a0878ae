// The model's view as a person at the window would meet it, recording what it is told and
// asked, and the guard that installs it for the main thread while it lives.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/application/VueModele.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "server/VueServeurPrincipal.h"

namespace orv::test {

// Questions and messages kept as "title | text", waits by their text, and everything in the
// order it came in Deroulement; each wait's action runs at once, its progress counted. A
// question takes the next of Reponses, else Reponse when set, else the caller's answer for
// nobody; the login and identification dialogs answer through their functions (unset:
// cancelled).
class TVueModeleEssai : public TObjetInterfacable, public virtual IVueServeurPrincipal {
    ORV_INTERFACES(TObjetInterfacable, IVueModele, IVueServeurPrincipal)
    struct TProgressionComptee : TProgressionNulle {
        explicit TProgressionComptee(QStringList& ADeroulement) : Deroulement(ADeroulement) {}
        void ChangerTexte(const QString& ATexte) override {
            Deroulement << QStringLiteral("attente: ") + ATexte;
        }
        void SetValeurMax(uint32_t AValeur) override { Max = AValeur; }
        void Avancer(uint32_t APas) override { Pas += APas; }
        QStringList& Deroulement;
        uint32_t Max = 0, Pas = 0;
    };

public:
    TVueModeleEssai() : TObjetInterfacable(true) {}
    bool Interactive() override { return Personne; }
    TypeReponseVue Demander(const QString& ATitre, const QString& AQuestion, bool AAvecAnnuler,
                            TypeReponseVue ASansPersonne) override {
        Questions << ATitre + QStringLiteral(" | ") + AQuestion;
        Deroulement << (AAvecAnnuler ? QStringLiteral("question, annulable: ")
                                     : QStringLiteral("question: ")) +
                           AQuestion;
        if (!Reponses.isEmpty()) return Reponses.takeFirst();
        return Reponse.value_or(ASansPersonne);
    }
    void Informer(const QString& ATitre, const QString& ATexte, bool AErreur) override {
        Messages << ATitre + QStringLiteral(" | ") + ATexte;
        Deroulement << (AErreur ? QStringLiteral("erreur: ") : QStringLiteral("message: ")) + ATexte;
    }
    void Patienter(const QString& ATexte, const std::function<void(IProgression&)>& AAction) override {
        Attentes << ATexte;
        Deroulement << QStringLiteral("attente: ") + ATexte;
        TProgressionComptee progression(Deroulement);
        AAction(progression);
        Maxima.push_back(progression.Max);
        Pas.push_back(progression.Pas);
        Deroulement << QStringLiteral("fin d'attente");
    }
    bool SaisirIdentification(QString& ALogin, QString& AMotDePasse) override {
        return Identification && Identification(ALogin, AMotDePasse);
    }
    uint32_t SaisirLoginAdministrateur(uint8_t AMode, uint32_t AIdentPlanning) override {
        return LoginAdministrateur ? LoginAdministrateur(AMode, AIdentPlanning) : 0;
    }
    void ActualiserAffichage(bool AImmediat) override {
        if (SurActualisation) SurActualisation(AImmediat);
    }
    void ApresEtape() override {
        if (SurEtape) SurEtape();
    }
    void RafraichirAffichageCourant() override { ++Rafraichissements; }

    // The text of each message, without its title.
    QStringList TextesMessages() const {
        QStringList r;
        for (const QString& m : Messages) r << m.section(QStringLiteral(" | "), 1);
        return r;
    }

    bool Personne = true;
    QList<TypeReponseVue> Reponses;
    std::optional<TypeReponseVue> Reponse;
    std::function<bool(QString&, QString&)> Identification;
    std::function<uint32_t(uint8_t AMode, uint32_t AIdentPlanning)> LoginAdministrateur;
    // What a window over the model does when it is told (a bench's own window).
    std::function<void(bool AImmediat)> SurActualisation;
    std::function<void()> SurEtape;
    QStringList Questions, Messages, Attentes;
    // Each wait's progress that ran to its end: its maximum and the sum of its steps.
    std::vector<uint32_t> Maxima, Pas;
    // "question: …" ("question, annulable: …"), "message: …" ("erreur: …"), "attente: …"
    // (also each change of a wait's text), "fin d'attente".
    QStringList Deroulement;
    int Rafraichissements = 0;
};

// Installs a recording view for the main thread while it lives; the view installed before
// comes back after.
class TVueModeleInstallee {
public:
    TVueModeleInstallee() : FAvant(VueModeleInstallee()), Vue(Creer<TVueModeleEssai>()), FTenue(Vue) {
        InstallerVueModele(FTenue);
    }
    ~TVueModeleInstallee() { InstallerVueModele(FAvant); }
    TVueModeleInstallee(const TVueModeleInstallee&) = delete;
    TVueModeleInstallee& operator=(const TVueModeleInstallee&) = delete;
    TVueModeleEssai* operator->() const { return Vue; }

private:
    Ref<IVueModele> FAvant;

public:
    TVueModeleEssai* Vue;

private:
    Ref<IVueModele> FTenue;
};

}  // namespace orv::test
