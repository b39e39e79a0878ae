// A stand-in for the course service where an engine test needs a neighbour that answers
// or refuses on demand (the real one lives above the engine): it journals the compaction
// and availability calls and compacts nothing. The course service of the base it is given
// for the life of the object. Header only, over orv_model.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/types/Resultat.h"
#include "model/interfaces/IServiceCours.h"
#include "support/RecensementServiceLocal.h"

namespace orv::test {

class TServiceCoursFactice : public TObjetInterfacable, public virtual IServiceCours {
    ORV_INTERFACES(TObjetInterfacable, IServiceCours)
public:
    explicit TServiceCoursFactice(TBaseXi& ABase)
        : TObjetInterfacable(false),
          FRecensement(std::make_unique<TRecensementServiceLocal<IServiceCours>>(ABase, this)) {}
    ~TServiceCoursFactice() override { FRecensement.reset(); }

    Ref<IResultat> CompacterTableau(const TTableauNumeros<TXiCours>& ACours,
                                    TTableauNumeros<TXiCours>& AResultat,
                                    TypeOptionOperationTableau AOption) override {
        OptionCompactage = AOption;
        QStringList numeros;
        for (uint32_t c : ACours) numeros << QString::number(c);
        Journal << QStringLiteral("CompacterTableau(%1)").arg(numeros.join(u','));
        if (RefuserCompactage) NouvelleErreur(QStringLiteral("compactage refusé"))->Lever();
        AResultat = ACours;
        return {};
    }

    // Journaled and kept with its arguments; splits nothing (both parts 0).
    Ref<IResultat> Fractionner(TNumero<TXiCours> ANumeroCours, TypeDomaine ADomaineScission,
                               int32_t ANbSemainesScission, TNumero<TXiCours>& ANumeroCoursDansFraction,
                               TNumero<TXiCours>& ANumeroCoursHorsFraction) override {
        Fractionnements.push_back({ANumeroCours, ADomaineScission, ANbSemainesScission});
        Journal << QStringLiteral("Fractionner(%1)").arg(ANumeroCours);
        ANumeroCoursDansFraction = 0;
        ANumeroCoursHorsFraction = 0;
        return {};
    }

    // Journaled only; a refusal raises, as the service may.
    void AjouterDisponibilite(TNumero<TXiCours> ACours, int32_t APlaceDebut, int32_t APlaceFin,
                              TypeDomaine ADomaine, TypeGenreDisponibilite AGenre) override {
        JournaliserDisponibilite(QStringLiteral("AjouterDisponibilite"), ACours, AGenre, APlaceDebut,
                                 APlaceFin, ADomaine);
    }
    void EnleverDisponibilite(TNumero<TXiCours> ACours, int32_t APlaceDebut, int32_t APlaceFin,
                              TypeDomaine ADomaine, TypeGenreDisponibilite AGenre) override {
        JournaliserDisponibilite(QStringLiteral("EnleverDisponibilite"), ACours, AGenre, APlaceDebut,
                                 APlaceFin, ADomaine);
    }
    void SupprimerDisponibilitesDuGenre(TNumero<TXiCours> ACours, TypeGenreDisponibilite AGenre) override {
        Journal << QStringLiteral("SupprimerDisponibilitesDuGenre(%1,%2)").arg(ACours).arg(int(AGenre));
        if (RefuserDisponibilites) NouvelleErreur(QStringLiteral("disponibilités refusées"))->Lever();
    }

    // Kept with its arguments; changes nothing.
    Ref<IResultat> ModifierDomaineRessourceTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                   TNumero<TXiRessource> ANumeroRessource,
                                                   const TypeParamModifDomaineRessource& AParamModif,
                                                   int32_t& ANbCoursModifies,
                                                   TypeOptionOperationTableau) override {
        for (uint32_t c : ATableauCours) DomainesRessource.push_back({c, ANumeroRessource, AParamModif});
        ANbCoursModifies = 0;
        return {};
    }

    struct TAppelDomaineRessource {
        uint32_t Cours = 0;
        uint32_t Ressource = 0;
        TypeParamModifDomaineRessource Param;
    };
    std::vector<TAppelDomaineRessource> DomainesRessource;

    struct TAppelFractionner {
        uint32_t Cours = 0;
        TypeDomaine Domaine;
        int32_t Nombre = 0;
        bool operator==(const TAppelFractionner&) const = default;
    };

    QStringList Journal;
    std::vector<TAppelFractionner> Fractionnements;
    bool RefuserCompactage = false;
    TypeOptionOperationTableau OptionCompactage = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
    bool RefuserDisponibilites = false;

private:
    std::unique_ptr<TRecensementServiceLocal<IServiceCours>> FRecensement;

    void JournaliserDisponibilite(const QString& AOperation, uint32_t ACours, TypeGenreDisponibilite AGenre,
                                  int32_t APlaceDebut, int32_t APlaceFin, TypeDomaine ADomaine) {
        Journal << QStringLiteral("%1(%2,%3,%4-%5,%6)")
                       .arg(AOperation)
                       .arg(ACours)
                       .arg(int(AGenre))
                       .arg(APlaceDebut)
                       .arg(APlaceFin)
                       .arg(ADomaine.ToString());
        if (RefuserDisponibilites) NouvelleErreur(QStringLiteral("disponibilités refusées"))->Lever();
    }
};

}  // namespace orv::test
