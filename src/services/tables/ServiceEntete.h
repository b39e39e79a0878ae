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

    void Creer(const QString& ALibelle, TNumero<TXiEntete>& ANumeroCree) override;
    void ModifierLibelle(TNumero<TXiEntete> ANumeroEntete, const QString& ALibelle) override;
    void ModifierAfficherLeLogo(TNumero<TXiEntete> ANumeroEntete, bool AAfficherLeLogo) override;
    void ModifierTailleR(TNumero<TXiEntete> ANumeroEntete, uint32_t ATailleR) override;
    void ModifierTailleB(TNumero<TXiEntete> ANumeroEntete, uint32_t ATailleB) override;
    void ModifierAfficherLeTexte(TNumero<TXiEntete> ANumeroEntete, bool AAfficherLeTexte) override;
    void ModifierProportions(TNumero<TXiEntete> ANumeroEntete, bool AProportions) override;
    void ModifierAffichageADroite(TNumero<TXiEntete> ANumeroEntete, bool AAffichageADroite) override;
    void ModifierAffichageCadre(TNumero<TXiEntete> ANumeroEntete, bool AAffichageCadre) override;
    void ModifierTexte(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, const QString& ATexte) override;
    void ModifierAutorisationTexte(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex,
                                   bool AAutorisationTexte) override;
    void ModifierPolice(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, const QString& APolice) override;
    void ModifierHeight(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, uint16_t AHeight) override;
    void ModifierStyle(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, uint16_t AStyle) override;
    void ModifierCouleur(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, int32_t ACouleur) override;
    void ModifierAlignementTexte(TNumero<TXiEntete> ANumeroEntete,
                                 TypeAlignementTexte AAlignementTexte) override;
    void ModifierLogo(TNumero<TXiEntete> ANumeroEntete, const QByteArray& ALogo) override;
    void SupprimerLogo(TNumero<TXiEntete> ANumeroEntete) override;
    void _Supprimer(TNumero<TXiEntete> ANumeroEntete) override;
    Ref<IResultat> _SupprimerTableau(const TTableauNumeros<TXiEntete>& ATableauEntetes,
                                     TypeOptionOperationTableau AOption) override;
    void CreerSurModele(TypeEnteteCP& AEntete, TNumero<TXiEntete>& ANumeroCree) override;
    void ModifierSurModele(TNumero<TXiEntete> ANumeroEntete, TypeEnteteCP& AEntete) override;

    void Supprimer(TNumero<TXiEntete> ANumeroEntete) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiEntete>& ATableauEntetes,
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
