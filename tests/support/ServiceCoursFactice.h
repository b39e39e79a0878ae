// A stand-in for the course service while the real one lives above the engine: it journals
// its calls, splits a course by copying it (with its relations) for the weeks outside the
// fraction, and compacts nothing. Registered in the extension registry for the life of the
// object. Header only, over orv_model.
#pragma once

#include <QString>
#include <QStringList>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Extensions.h"
#include "model/interfaces/ServiceCours.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/schema/BaseXiOV.h"

namespace orv::test {

class TServiceCoursFactice : public TObjetInterfacable, public virtual IServiceCours {
    ORV_INTERFACES(TObjetInterfacable, IServiceCours)
public:
    explicit TServiceCoursFactice(TBaseXiOV& ABase) : TObjetInterfacable(false), FBase(ABase) {
        TSingletonDictionnaireExtensions::AjouterExtension(IServiceCours::IID, static_cast<IServiceCours*>(this));
    }
    ~TServiceCoursFactice() override { TSingletonDictionnaireExtensions::SupprimerExtension(IServiceCours::IID); }

    Ref<IResultat> CompacterTableau(const TCardinalDynArray& ACours, TCardinalDynArray& AResultat,
                                    TypeOptionOperationTableau AOption) override {
        OptionCompactage = AOption;
        QStringList numeros;
        for (uint32_t c : ACours) numeros << QString::number(c);
        Journal << QStringLiteral("CompacterTableau(%1)").arg(numeros.join(u','));
        if (RefuserCompactage) throw Exception(QStringLiteral("compactage refusé"));
        AResultat = ACours;
        return {};
    }

    // The course keeps the fraction's weeks; a copy takes the others. No split when no
    // week lies outside.
    Ref<IResultat> Fractionner(uint32_t ACours, TypeDomaine ADomaine, int32_t ANombreSemaines, uint32_t& ADansFraction,
                               uint32_t& AHorsFraction) override {
        Journal << QStringLiteral("Fractionner(%1,%2,%3)").arg(ACours).arg(ADomaine.ToString()).arg(ANombreSemaines);
        auto* table = FBase.ObjetRequis<TXiCours>();
        TypeCours c;
        table->LireArticle(ACours, c);
        ADansFraction = ACours;
        AHorsFraction = 0;
        const TypeDomaine dehors = c.DomainePotentiel - ADomaine;
        if (dehors.EstVide()) return {};
        TypeCours copie = c;
        copie.DomainePotentiel = dehors;
        copie.DomaineCours = c.DomaineCours - ADomaine;
        copie.NombreSemaines = std::max(0, c.NombreSemaines - ANombreSemaines);
        c.DomainePotentiel = c.DomainePotentiel * ADomaine;
        c.DomaineCours = c.DomaineCours * ADomaine;
        c.NombreSemaines = std::min(c.NombreSemaines, ANombreSemaines);
        table->ModifierArticle(ACours, c);
        AHorsFraction = table->AjouterArticle(copie);
        auto* relations = FBase.ObjetRequis<TXiRelationCours>();
        std::vector<uint32_t> liste;
        relations->ListerRelationsDuCours(ACours, liste);
        for (uint32_t r : liste) {
            TypeRelationCours rel;
            relations->LireArticle(r, rel);
            rel.NumeroCours = AHorsFraction;
            rel.DomaineRelation = rel.DomaineRelation * dehors;
            relations->AjouterArticle(rel);
        }
        return {};
    }

    // Journaled only; a refusal raises, as the service may.
    void AjouterDisponibilite(uint32_t ACours, int32_t APlaceDebut, int32_t APlaceFin, TypeDomaine ADomaine,
                              TypeGenreDisponibilite AGenre) override {
        JournaliserDisponibilite(QStringLiteral("AjouterDisponibilite"), ACours, AGenre, APlaceDebut,
                                 APlaceFin, ADomaine);
    }
    void EnleverDisponibilite(uint32_t ACours, int32_t APlaceDebut, int32_t APlaceFin, TypeDomaine ADomaine,
                              TypeGenreDisponibilite AGenre) override {
        JournaliserDisponibilite(QStringLiteral("EnleverDisponibilite"), ACours, AGenre, APlaceDebut,
                                 APlaceFin, ADomaine);
    }
    void SupprimerDisponibilitesDuGenre(uint32_t ACours, TypeGenreDisponibilite AGenre) override {
        Journal << QStringLiteral("SupprimerDisponibilitesDuGenre(%1,%2)").arg(ACours).arg(int(AGenre));
        if (RefuserDisponibilites) throw Exception(QStringLiteral("disponibilités refusées"));
    }

    QStringList Journal;
    bool RefuserCompactage = false;
    TypeOptionOperationTableau OptionCompactage = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
    bool RefuserDisponibilites = false;

private:
    void JournaliserDisponibilite(const QString& AOperation, uint32_t ACours, TypeGenreDisponibilite AGenre,
                                  int32_t APlaceDebut, int32_t APlaceFin, TypeDomaine ADomaine) {
        Journal << QStringLiteral("%1(%2,%3,%4-%5,%6)")
                       .arg(AOperation)
                       .arg(ACours)
                       .arg(int(AGenre))
                       .arg(APlaceDebut)
                       .arg(APlaceFin)
                       .arg(ADomaine.ToString());
        if (RefuserDisponibilites) throw Exception(QStringLiteral("disponibilités refusées"));
    }

    TBaseXiOV& FBase;
};

}  // namespace orv::test
