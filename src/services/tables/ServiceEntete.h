// The letter-header service: the headers printed at the top of letters (a logo, five lines
// of text with their fonts, layout flags), edited field by field or written whole. The
// service registers the planning's interface only, which carries the common one's methods
// first.
//
// The usage profile has no right of its own for headers: a caller who only consults is
// refused ("Droits insuffisants") by every method that changes something.
// Refusals raise: "Le traitement n'est pas autorisé sur un article par défaut" for the
// principal header, which may not be deleted; EExceptionArticleInexistant for a number that
// is no live header.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiEntete;

class TServiceEntete : public TServiceOV, public virtual IServiceEntete {
    ORV_INTERFACES(TServiceOV, IServiceEnteteCP, IServiceEntete)
public:
    // The base must hold the header table.
    TServiceEntete(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ALibelle, uint32_t& ANumeroCree) override;
    void ModifierLibelle(uint32_t ANumeroEntete, const QString& ALibelle) override;
    void ModifierAfficherLeLogo(uint32_t ANumeroEntete, bool AAfficherLeLogo) override;
    void ModifierTailleR(uint32_t ANumeroEntete, uint32_t ATailleR) override;
    void ModifierTailleB(uint32_t ANumeroEntete, uint32_t ATailleB) override;
    void ModifierAfficherLeTexte(uint32_t ANumeroEntete, bool AAfficherLeTexte) override;
    void ModifierProportions(uint32_t ANumeroEntete, bool AProportions) override;
    void ModifierAffichageADroite(uint32_t ANumeroEntete, bool AAffichageADroite) override;
    void ModifierAffichageCadre(uint32_t ANumeroEntete, bool AAffichageCadre) override;
    void ModifierTexte(uint32_t ANumeroEntete, uint32_t AIndex, const QString& ATexte) override;
    void ModifierAutorisationTexte(uint32_t ANumeroEntete, uint32_t AIndex, bool AAutorisationTexte) override;
    void ModifierPolice(uint32_t ANumeroEntete, uint32_t AIndex, const QString& APolice) override;
    void ModifierHeight(uint32_t ANumeroEntete, uint32_t AIndex, uint16_t AHeight) override;
    void ModifierStyle(uint32_t ANumeroEntete, uint32_t AIndex, uint16_t AStyle) override;
    void ModifierCouleur(uint32_t ANumeroEntete, uint32_t AIndex, int32_t ACouleur) override;
    void ModifierAlignementTexte(uint32_t ANumeroEntete, TypeAlignementTexte AAlignementTexte) override;
    void ModifierLogo(uint32_t ANumeroEntete, const QByteArray& ALogo) override;
    void SupprimerLogo(uint32_t ANumeroEntete) override;
    void _Supprimer(uint32_t ANumeroEntete) override;
    Ref<IResultat> _SupprimerTableau(const TCardinalDynArray& ATableauEntetes,
                                     TypeOptionOperationTableau AOption) override;
    void CreerSurModele(TypeEnteteCP& AEntete, uint32_t& ANumeroCree) override;
    void ModifierSurModele(uint32_t ANumeroEntete, TypeEnteteCP& AEntete) override;

    void Supprimer(uint32_t ANumeroEntete) override;
    Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauEntetes,
                                    TypeOptionOperationTableau AOption) override;

private:
    // The frame of every setter: not a consultant, a modifiable header, read, changed by
    // AChanger, written whole.
    template <class C>
    void Modifier(uint32_t ANumeroEntete, C&& AChanger);
    // The same on the line AIndex (1 to ANombre) of one of the arrays; nothing outside.
    template <class C>
    void ModifierLigne(uint32_t ANumeroEntete, uint32_t AIndex, uint32_t ANombre, C&& AChanger);

    TXiEntete* FEntetes;  // not owned
};

}  // namespace orv
