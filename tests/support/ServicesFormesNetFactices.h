// Stand-ins for the services the net forms reach while a base is read or given its first
// rows (reasons of cancellation and absence, establishment kinds, booking pictures): each
// call is recorded as one line, then done straight on the served base, so a test checks
// both the calls and what they left. Header only.
#pragma once

#include <QStringList>

#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Absences.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Etablissement.h"
#include "model/planning/ReferencesCours.h"
#include "model/schema/BaseXiOV.h"
#include "support/ListeServicesFactices.h"

namespace orv::test {

class TServicesFormesNetFactices : public TObjetInterfacable,
                                   public virtual IServiceMotifAnnulation,
                                   public virtual IServiceMotifAbsence,
                                   public virtual IServiceGenreEtablissement,
                                   public virtual IServiceDemandeReservation {
    ORV_INTERFACES(TObjetInterfacable, IServiceMotifAnnulation, IServiceMotifAbsence,
                   IServiceGenreEtablissement, IServiceDemandeReservation)
public:
    TServicesFormesNetFactices() : TObjetInterfacable(true) {}

    void Creer(const QString& ALibelle, bool AEstDefaut, TNumero<TXiMotifAnnulation>& ANumeroCree) override {
        Appels << u"MotifAnnulation.Creer %1 %2"_qs.arg(ALibelle).arg(AEstDefaut);
        TypeMotifAnnulation m{0, ALibelle, AEstDefaut};
        ANumeroCree = Base->Objet<TXiMotifAnnulation>()->AjouterArticle(m);
    }
    void CreerSurModele(TypeMotifAbsence& AMotif, TNumero<TXiMotifAbsence>& ANumeroCree) override {
        Appels << u"MotifAbsence.CreerSurModele %1 %2 %3 %4"_qs.arg(AMotif.Libelle)
                      .arg(AMotif.Couleur, 6, 16, QChar(u'0'))
                      .arg(AMotif.EstJustifie)
                      .arg(AMotif.EstParDefaut);
        ANumeroCree = Base->Objet<TXiMotifAbsence>()->AjouterArticle(AMotif);
    }
    void Creer(const QString& ALibelle, TNumero<TXiGenreEtablissement>& ANumeroCree) override {
        Appels << u"GenreEtablissement.Creer %1"_qs.arg(ALibelle);
        if (EchecGenre == ALibelle) throw Exception(u"refusé"_qs);
        TypeGenreEtablissement g;
        Base->Objet<TXiGenreEtablissement>()->InitialiserArticle(&g);
        g.Libelle = TypeChaineCourte25(ALibelle);
        ANumeroCree = Base->Objet<TXiGenreEtablissement>()->AjouterArticle(g);
    }
    Ref<IResultat> CreerHistoriqueCours(int32_t ADuree, TNumero<TXiMatiere> ANumeroMatiere,
                                        TNumero<TXiTypologieCours> ANumeroTypologie, int32_t APlace,
                                        TNumero<TXiDemandeReservationHistoriqueCours>& ANumeroCree) override {
        Appels << u"DemandeReservation.CreerHistoriqueCours %1 %2 %3 %4"_qs.arg(ADuree)
                      .arg(ANumeroMatiere)
                      .arg(ANumeroTypologie)
                      .arg(APlace);
        if (EchecHistorique) throw Exception(u"refusé"_qs);
        TypeDemandeReservationHistoriqueCours h;
        auto* historiques = Base->Objet<TXiDemandeReservationHistoriqueCours>();
        historiques->InitialiserArticle(&h);
        h.DureeDemande = ADuree;
        h.NumeroMatiere = ANumeroMatiere;
        h.NumeroTypologie = ANumeroTypologie;
        h.Place = APlace;
        ANumeroCree = historiques->AjouterArticle(h);
        return nullptr;
    }
    Ref<IResultat> CreerRelationReservationHistoriqueCoursRessource(
        TNumero<TXiDemandeReservationHistoriqueCours> ANumeroHistorique,
        TNumero<TXiRessource> ANumeroRessource, TypeDomaine ADomaine,
        TNumero<TXiRelationDemandeReservationHistoriqueCoursRessource>& ANumeroCree) override {
        Appels << u"DemandeReservation.CreerRelationReservationHistoriqueCoursRessource %1 %2 %3"_qs
                      .arg(ANumeroHistorique)
                      .arg(ANumeroRessource)
                      .arg(ADomaine.ToString());
        TypeRelationDemandeReservationHistoriqueCoursRessource r;
        auto* relations = Base->Objet<TXiRelationDemandeReservationHistoriqueCoursRessource>();
        relations->InitialiserArticle(&r);
        r.NumeroDemandeReservationHistoriqueCours = ANumeroHistorique;
        r.NumeroRessource = ANumeroRessource;
        r.DomaineRessource = ADomaine;
        ANumeroCree = relations->AjouterArticle(r);
        return nullptr;
    }

    // The other methods of the motive and kind interfaces, which the forms never call.
    using NA = TNumero<TXiMotifAnnulation>;
    using NM = TNumero<TXiMotifAbsence>;
    using NG = TNumero<TXiGenreEtablissement>;
    void ModifierLibelle(NA, const QString&) override { NonOffert(); }
    void ModifierLibelle(NM, const QString&) override { NonOffert(); }
    void ModifierLibelle(NG, const QString&) override { NonOffert(); }
    void ModifierEstDefaut(NA) override { NonOffert(); }
    void Supprimer(NA) override { NonOffert(); }
    void Supprimer(NM) override { NonOffert(); }
    void Supprimer(NG) override { NonOffert(); }
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMotifAnnulation>&,
                                    TypeOptionOperationTableau) override {
        NonOffert();
    }
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMotifAbsence>&,
                                    TypeOptionOperationTableau) override {
        NonOffert();
    }
    void Creer(const QString&, TNumero<TXiMotifAbsence>&) override { NonOffert(); }
    void ModifierCouleur(NM, TColor) override { NonOffert(); }
    void ModifierTableauCouleur(const TTableauNumeros<TXiMotifAbsence>&, TColor,
                                TypeOptionOperationTableau) override {
        NonOffert();
    }
    Ref<IResultat> ModifierParDefaut(NM) override { NonOffert(); }
    void ModifierStatut(NM, bool) override { NonOffert(); }
    void ModifierTableauStatut(const TTableauNumeros<TXiMotifAbsence>&, bool,
                               TypeOptionOperationTableau) override {
        NonOffert();
    }
    void ModifierEstParDefaut(NM, bool) override { NonOffert(); }
    void ModifierLettreTypeEleve(NM, TNumero<TXiLettreType>) override { NonOffert(); }
    void ModifierLettreTypeResponsable(NM, TNumero<TXiLettreType>) override { NonOffert(); }
    void ModifierSMSTypeEleve(NM, TNumero<TXiSMSType>) override { NonOffert(); }
    void ModifierSMSTypeResponsable(NM, TNumero<TXiSMSType>) override { NonOffert(); }
    void CreerSurModele(TypeGenreEtablissement&, NG&) override { NonOffert(); }

    TBaseXiOV* Base = nullptr;
    QStringList Appels;
    QString EchecGenre;            // the kind whose creation is refused
    bool EchecHistorique = false;  // every picture refused

private:
    [[noreturn]] static void NonOffert() { throw ENotSupportedException(u"non offert"_qs); }
};

// The stand-in registered under each of its interfaces in a list a base is given.
using TListeServicesFormesNetFactices =
    TListeServicesFactices<TServicesFormesNetFactices, IServiceMotifAnnulation, IServiceMotifAbsence,
                           IServiceGenreEtablissement, IServiceDemandeReservation>;

}  // namespace orv::test
