// What a parameter block talks to, reduced to recorders: a persistence that keeps the
// commands the block records, and a publisher that keeps the notices it publishes.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "foundation/types/ParametresBase.h"
#include "foundation/types/ValeursTypees.h"

namespace orv::test {

class TPersistanceParametresFactice : public TObjetInterfacable, public virtual IPersistanceParametresBase {
    ORV_INTERFACES(TObjetInterfacable, IPersistanceParametresBase)
public:
    struct TypeCommande {
        int32_t Numero = 0;
        ICustomParametres Parametres;
        int32_t Option = 0;
    };

    TPersistanceParametresFactice() : TObjetInterfacable(false) {}
    void PreparerModification() override { ++Preparations; }
    void EnregistrerModification(int32_t AIndice, const ICustomParametres& AValeurs,
                                 int32_t AOption) override {
        Commandes.push_back({AIndice, AValeurs, AOption});
    }
    bool ModificationNonEnregistree() override { return NonEnregistree; }
    QString CheminFichierBase() override { return Chemin; }

    // The command's parameters by name, as the network layer hands them back to the
    // block when it replays the command.
    static void VersDictionnaire(const TypeCommande& ACommande, TDictionnaireParametres& ADictionnaire) {
        for (const auto& p : ACommande.Parametres)
            if (p) ADictionnaire.Add(p->GetNom(), p);
    }
    // Every recorded command replayed, in order, on another block.
    template <class B>
    void RejouerSur(B& ABloc) const {
        for (const auto& commande : Commandes) {
            TDictionnaireParametres d;
            VersDictionnaire(commande, d);
            ABloc.ExecuterCommande(uint32_t(commande.Numero), d);
        }
    }
    // The value of the command's parameter of that name, of class P.
    template <class P>
    static typename P::TypeValeur Valeur(const TypeCommande& ACommande, const QString& ANom = QString()) {
        TDictionnaireParametres d;
        VersDictionnaire(ACommande, d);
        TCustomParametre* p = d.GetParametre(ANom);
        auto* type = dynamic_cast<P*>(p);
        EXPECT_TRUE(type) << "no parameter \"" << ANom.toStdString() << "\" of that class";
        return type ? type->GetValeur() : typename P::TypeValeur{};
    }

    int Preparations = 0;
    std::vector<TypeCommande> Commandes;
    bool NonEnregistree = false;
    QString Chemin;
};

// Keeps every "PARAMBASE" notice as "<block class>/<operation>/<tag>".
class TPublisherParametresFactice : public TPublisherParametresBase {
public:
    TPublisherParametresFactice() { AbonnerATout({this, &TPublisherParametresFactice::Recevoir}); }
    ~TPublisherParametresFactice() override { ViderAbonnes(); }
    bool NotificationsBloquees() override { return false; }

    QStringList Notices;
    std::vector<void*> Valeurs;

private:
    void Recevoir(TPublisher*, TypeEvenement AEvenement, void* AArg) {
        QStringList mots(AEvenement.begin(), AEvenement.end());
        if (mots.value(0) != cEvenementParamBase) return;
        mots.removeFirst();
        Notices << mots.join('/');
        Valeurs.push_back(AArg);
    }
};

}  // namespace orv::test
