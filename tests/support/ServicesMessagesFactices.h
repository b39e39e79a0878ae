// Stand-ins for the message services the initial rows of a base call (principal header,
// predefined letter templates, start-of-year SMS template): each call is recorded as one
// line, then done straight on the base, so a test checks both the calls and what they
// left. Header only.
#pragma once

#include <QStringList>

#include "model/interfaces/ServicesPlanning.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Messages.h"
#include "model/schema/BaseXiOV.h"
#include "support/ListeServicesFactices.h"

namespace orv::test {

class TServicesMessagesFactices : public TObjetInterfacable,
                                  public virtual IServiceEnteteCP,
                                  public virtual IServiceLettreTypeCP,
                                  public virtual IServiceLettreType,
                                  public virtual IServiceSMSType {
    ORV_INTERFACES(TObjetInterfacable, IServiceEnteteCP, IServiceLettreTypeCP, IServiceLettreType,
                   IServiceSMSType)
public:
    TServicesMessagesFactices() : TObjetInterfacable(true) {}

    void CreerSurModele(TypeEnteteCP& AEntete, uint32_t& ANumeroCree) override {
        Appels << u"Entete.CreerSurModele %1 %2"_qs.arg(AEntete.Libelle).arg(int(AEntete.OrigineCreation));
        ANumeroCree = Base->Objet<TXiEntete>()->AjouterArticle(AEntete);
    }
    Ref<IResultat> ModifierEnregistrementStreamFichier(uint32_t ANumero,
                                                       const TFluxSerialisable& AFlux) override {
        Appels << u"LettreType.ModifierEnregistrementStreamFichier %1 %2"_qs.arg(ANumero).arg(
            QString::fromLatin1(AFlux.Flux().Donnees()));
        return {};
    }
    Ref<IResultat> Creer(const QString& ANomFichier, const TFluxSerialisable& AFlux,
                         TypeOrigineCreationLettreType AOrigine, const QString& ALibelle,
                         TypeCategorieMessage ACategorie, TDateTime, TypeGenreIndividuMessage ADestinataire,
                         TypeGenreIndividuMessage ACible, TypeOptionsVisibiliteMessage AOptions,
                         uint32_t& ANumeroCree) override {
        Appels << u"LettreType.Creer %1 %2 %3 %4 %5 %6 %7 %8"_qs
                      .arg(ANomFichier, QString::fromLatin1(AFlux.Flux().Donnees()))
                      .arg(int(AOrigine))
                      .arg(ALibelle)
                      .arg(int(ACategorie))
                      .arg(int(ADestinataire))
                      .arg(int(ACible))
                      .arg(int(AOptions.Contient(TypeOptionVisibiliteMessage::OVM_Etudiants)));
        TypeLettreTypeCP l;
        auto* lettres = Base->Objet<TXiLettreType>();
        lettres->InitialiserArticle(&l);
        l._OrigineCreation = int32_t(AOrigine);
        l.Libelle = ALibelle;
        l._Categorie = int32_t(ACategorie);
        l._GenreDestinataire = int32_t(ADestinataire);
        l._GenreCible = int32_t(ACible);
        TypeFichierExterne f{0, 2, ANomFichier, AFlux.Flux().Donnees().size(), {}};
        l.NumeroFichierExterne = Base->Objet<TXiFichierExterne>()->AjouterArticle(f);
        ANumeroCree = lettres->AjouterArticle(l);
        return {};
    }
    Ref<IResultat> Creer(TypeOrigineCreationSMSType AOrigine, TypeGenreIndividuMessage ADestinataire,
                         TypeCategorieMessage ACategorie, const QString& ALibelle, const QString& ATexte,
                         TypeOptionsVisibiliteMessage, uint32_t& ANumeroCree) override {
        Appels << u"SMSType.Creer %1 %2 %3 %4 %5"_qs.arg(int(AOrigine))
                      .arg(int(ADestinataire))
                      .arg(int(ACategorie))
                      .arg(ALibelle, ATexte);
        TypeSMSTypeCP s;
        auto* modeles = Base->Objet<TXiSMSType>();
        modeles->InitialiserArticle(&s);
        s._OrigineCreation = int32_t(AOrigine);
        s._GenreDestinataire = int32_t(ADestinataire);
        s._Categorie = int32_t(ACategorie);
        s.Libelle = ALibelle;
        s.Texte = ATexte;
        ANumeroCree = modeles->AjouterArticle(s);
        return {};
    }

    TBaseXiOV* Base = nullptr;
    QStringList Appels;
};

// The stand-in registered under each of its interfaces in a list a base is given.
using TListeServicesMessagesFactices =
    TListeServicesFactices<TServicesMessagesFactices, IServiceEnteteCP, IServiceLettreTypeCP,
                           IServiceLettreType, IServiceSMSType>;

}  // namespace orv::test
