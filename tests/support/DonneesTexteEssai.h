// A net datum holding one text, and a persisted base that declares one per name: the
// smallest base whose file sections can be written, read and compared. Header only; needs
// orv_xi, which whoever includes this links.
#pragma once

#include <QList>
#include <QStringList>

#include "persistance/NetBase.h"
#include "persistance/NetXi.h"

namespace orv::test {

class TDonneeTexteFichier : public TCustomNetDonnee {
    ORV_CLASSE(TDonneeTexteFichier, TCustomNetDonnee)
public:
    using TCustomNetDonnee::TCustomNetDonnee;
    void LireEntete(IFormatter*, Ref<IResultat>&) override {}
    void LireDonnees(IFormatter* AFormatter, Ref<IResultat>&) override { AFormatter->ReadString(Texte); }
    void EcrireEntete(IFormatter*, Ref<IResultat>&) override {}
    void EcrireDonnees(IFormatter* AFormatter, Ref<IResultat>&) override {
        AFormatter->WriteString(Texte);
        // As a table's form reports a reference it wrote as 0.
        if (!ErreurConversion.isEmpty())
            if (TRecueilErreursConversionEcriture* recueil = TRecueilErreursConversionEcriture::Courant())
                recueil->Ajouter(NouvelleErreur(ErreurConversion).get());
    }
    QString Texte;
    QString ErreurConversion;  // reported to the write's gathering of conversion errors
};

// The data named in Noms, made anew whenever the version changes; replayed commands are kept.
class TNetBaseTextesEssai : public TNetBase {
public:
    using TNetBase::TNetBase;
    void InstancierDonneesParametres() override {
        for (const QString& nom : Noms) DeclarerNetDonnee(Creer<TDonneeTexteFichier>(this, nom));
    }
    void RejouerEntreeJournal(const QByteArray& AEntree) override { Rejouees << AEntree; }
    TDonneeTexteFichier* Donnee(const QString& ANom) {
        return static_cast<TDonneeTexteFichier*>(GetNetDonneeParNom(ANom));
    }
    QStringList Noms{u"ALPHA"_qs, u"BETA"_qs, u"GAMMA"_qs};
    QList<QByteArray> Rejouees;
};

}  // namespace orv::test
