#include "services/tables/ServiceMotifs.h"

#include <vector>

#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Messages.h"
#include "model/planning/ReferencesCours.h"
#include "model/schema/BaseXiOV.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// --- absence motives ---

TServiceMotifAbsence::TServiceMotifAbsence(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                           TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FMotifs(ABaseOV->ObjetRequis<TXiMotifAbsence>()) {}

void TServiceMotifAbsence::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceMotifAbsence>();
    IProxyServiceInvocable* p = proxy.get();
    TBaseXiOV* b = BaseOV();
    // The record travels as a whole row of the table, as the guardian's does.
    DeclarerSerialisateurArticle(p, u"CreerSurModele", u"AMotifAbsence", FMotifs);
    for (const char16_t* m : {u"CreerSurModele", u"Creer"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ANumeroCree", FMotifs);
    for (const char16_t* m :
         {u"ModifierLibelle", u"ModifierCouleur", u"ModifierParDefaut", u"ModifierStatut",
          u"ModifierEstParDefaut", u"ModifierLettreTypeEleve", u"ModifierLettreTypeResponsable",
          u"ModifierSMSTypeEleve", u"ModifierSMSTypeResponsable", u"Supprimer"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ANumeroMotifAbsence", FMotifs);
    for (const char16_t* m : {u"ModifierTableauCouleur", u"ModifierTableauStatut", u"SupprimerTableau"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ATableauMotifsAbsence.Elements", FMotifs);
    for (const char16_t* m : {u"ModifierLettreTypeEleve", u"ModifierLettreTypeResponsable"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ANumeroLettreType", b->Objet<TXiLettreType>());
    for (const char16_t* m : {u"ModifierSMSTypeEleve", u"ModifierSMSTypeResponsable"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ANumeroSMSType", b->Objet<TXiSMSType>());
    EnregistrerProxy(IServiceMotifAbsence::IID, proxy, 4);
}

template <class C>
void TServiceMotifAbsence::Modifier(uint32_t ANumeroMotifAbsence, C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FMotifs, ANumeroMotifAbsence);
    TypeMotifAbsence m = *FMotifs->GetPointeurArticleExistant(ANumeroMotifAbsence);
    AChanger(m);
    FMotifs->ModifierArticle(ANumeroMotifAbsence, m);
}

template <class F>
void TServiceMotifAbsence::ModifierTableau(const TCardinalDynArray& ATableau,
                                           TypeOptionOperationTableau AOption, F&& AElement) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // The collector reports nothing: only its raise under OOT_AnnulerSiErreur counts.
    ExecuterOperationTableau(collecteur, FMotifs, ATableau, AOption, std::forward<F>(AElement));
}

void TServiceMotifAbsence::CreerSurModele(TypeMotifAbsence& AMotif, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    ANumeroCree = FMotifs->AjouterArticle(AMotif);
}

void TServiceMotifAbsence::Creer(const QString& ALibelle, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeMotifAbsence m;
    FMotifs->InitialiserArticle(&m);
    m.Libelle = ALibelle;
    ANumeroCree = FMotifs->AjouterArticle(m);
}

void TServiceMotifAbsence::ModifierLibelle(uint32_t ANumeroMotifAbsence, const QString& ALibelle) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.Libelle = ALibelle; });
}

void TServiceMotifAbsence::ModifierCouleur(uint32_t ANumeroMotifAbsence, TColor ACouleur) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.Couleur = ACouleur; });
}

void TServiceMotifAbsence::ModifierTableauCouleur(const TCardinalDynArray& ATableauMotifsAbsence,
                                                  TColor ACouleur, TypeOptionOperationTableau AOption) {
    ModifierTableau(ATableauMotifsAbsence, AOption, [&](uint32_t n) { ModifierCouleur(n, ACouleur); });
}

Ref<IResultat> TServiceMotifAbsence::ModifierParDefaut(uint32_t ANumeroMotifAbsence) {
    ExigerAppelantNonConsultant(Appelant());
    const uint32_t defaut = FMotifs->GetMotifParDefaut();
    if (ANumeroMotifAbsence == defaut)
        return NouveauResultat<TResultatBaseAffectationMotifAbsenceParDefaut>();
    // Safe form: with no default motive at all, clearing it would read article 0 and raise;
    // the clearing step is skipped.
    if (defaut != 0) {
        TypeMotifAbsence d = *FMotifs->GetPointeurArticleExistant(defaut);
        d.EstParDefaut = false;
        FMotifs->ModifierArticle(defaut, d);
    }
    TypeMotifAbsence m = *FMotifs->GetPointeurArticleExistant(ANumeroMotifAbsence);
    m.EstParDefaut = true;
    FMotifs->ModifierArticle(ANumeroMotifAbsence, m);
    return nullptr;
}

void TServiceMotifAbsence::ModifierStatut(uint32_t ANumeroMotifAbsence, bool AEstJustifie) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.EstJustifie = AEstJustifie; });
}

void TServiceMotifAbsence::ModifierTableauStatut(const TCardinalDynArray& ATableauMotifsAbsence,
                                                 bool AEstJustifie, TypeOptionOperationTableau AOption) {
    ModifierTableau(ATableauMotifsAbsence, AOption, [&](uint32_t n) { ModifierStatut(n, AEstJustifie); });
}

void TServiceMotifAbsence::ModifierEstParDefaut(uint32_t ANumeroMotifAbsence, bool AEstParDefaut) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.EstParDefaut = AEstParDefaut; });
}

void TServiceMotifAbsence::ModifierLettreTypeEleve(uint32_t ANumeroMotifAbsence, uint32_t ANumeroLettreType) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.LettreTypeEleve = ANumeroLettreType; });
}

void TServiceMotifAbsence::ModifierLettreTypeResponsable(uint32_t ANumeroMotifAbsence,
                                                         uint32_t ANumeroLettreType) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.LettreTypeResponsable = ANumeroLettreType; });
}

void TServiceMotifAbsence::ModifierSMSTypeEleve(uint32_t ANumeroMotifAbsence, uint32_t ANumeroSMSType) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.SMSTypeEleve = ANumeroSMSType; });
}

void TServiceMotifAbsence::ModifierSMSTypeResponsable(uint32_t ANumeroMotifAbsence, uint32_t ANumeroSMSType) {
    Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.SMSTypeResponsable = ANumeroSMSType; });
}

void TServiceMotifAbsence::Supprimer(uint32_t ANumeroMotifAbsence) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FMotifs, ANumeroMotifAbsence);
    FMotifs->SupprimerArticle(ANumeroMotifAbsence);
}

Ref<IResultat> TServiceMotifAbsence::SupprimerTableau(const TCardinalDynArray& ATableauMotifsAbsence,
                                                      TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    const uint32_t defaut = FMotifs->GetMotifParDefaut();
    return ExecuterOperationTableau(collecteur, FMotifs, ATableauMotifsAbsence, AOption, [&](uint32_t n) {
        if (n != defaut) Supprimer(n);
    });
}

// --- cancellation motives ---

TServiceMotifAnnulation::TServiceMotifAnnulation(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                                 TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FMotifs(ABaseOV->ObjetRequis<TXiMotifAnnulation>()),
      FAnnulations(ABaseOV->Objet<TXiAnnulationCours>()) {}

void TServiceMotifAnnulation::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceMotifAnnulation>();
    IProxyServiceInvocable* p = proxy.get();
    DeclarerSerialisateurNumeroArticle(p, u"Creer", u"ANumeroCree", FMotifs);
    for (const char16_t* m : {u"ModifierLibelle", u"ModifierEstDefaut", u"Supprimer"})
        DeclarerSerialisateurNumeroArticle(p, m, u"ANumeroMotifAnnulation", FMotifs);
    DeclarerSerialisateurNumeroArticle(p, u"SupprimerTableau", u"ATableauMotifsAnnulation.Elements", FMotifs);
    EnregistrerProxy(IServiceMotifAnnulation::IID, proxy, 4);
}

void TServiceMotifAnnulation::Creer(const QString& AMotif, bool AEstDefaut, uint32_t& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeMotifAnnulation m;
    FMotifs->InitialiserArticle(&m);
    m.Libelle = AMotif;
    m.EstDefaut = AEstDefaut;
    ANumeroCree = FMotifs->AjouterArticle(m);
}

void TServiceMotifAnnulation::ModifierLibelle(uint32_t ANumeroMotifAnnulation, const QString& AMotif) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FMotifs, ANumeroMotifAnnulation);
    TypeMotifAnnulation m = *FMotifs->GetPointeurArticleExistant(ANumeroMotifAnnulation);
    m.Libelle = AMotif;
    FMotifs->ModifierArticle(ANumeroMotifAnnulation, m);
}

void TServiceMotifAnnulation::ModifierEstDefaut(uint32_t ANumeroMotifAnnulation) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        const uint32_t defaut = FMotifs->GetMotifParDefaut();
        if (ANumeroMotifAnnulation == defaut)
            LeverRefus<TResultatBaseModificationElementParDefautImpossible>();
        // Safe form: with no default motive at all, clearing it would read article 0 and
        // raise; the clearing step is skipped.
        if (defaut != 0) {
            TypeMotifAnnulation d = *FMotifs->GetPointeurArticleExistant(defaut);
            d.EstDefaut = false;
            FMotifs->ModifierArticle(defaut, d);
        }
        TypeMotifAnnulation m = *FMotifs->GetPointeurArticleExistant(ANumeroMotifAnnulation);
        m.EstDefaut = true;
        FMotifs->ModifierArticle(ANumeroMotifAnnulation, m);
    });
}

void TServiceMotifAnnulation::Supprimer(uint32_t ANumeroMotifAnnulation) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FMotifs, ANumeroMotifAnnulation);
    DansTransaction([&] {
        if (ANumeroMotifAnnulation == FMotifs->GetMotifParDefaut()) LeverArticleParDefaut(FMotifs);
        if (FAnnulations) {
            std::vector<uint32_t> annulations;
            FAnnulations->ListerAnnulationsDuMotif(ANumeroMotifAnnulation, annulations);
            if (!annulations.empty()) LeverRefus<TResultatBaseSuppressionElementImpossible>();
        }
        FMotifs->SupprimerArticle(ANumeroMotifAnnulation);
    });
}

Ref<IResultat> TServiceMotifAnnulation::SupprimerTableau(const TCardinalDynArray& ATableauMotifsAnnulation,
                                                         TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FMotifs, ATableauMotifsAnnulation, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
