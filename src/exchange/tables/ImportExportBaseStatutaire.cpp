#include "exchange/tables/ImportExportBaseStatutaire.h"

#include <cmath>

#include "exchange/RechercheCreationOV.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Numero, u"N° d'enseignant");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Profs, u"Enseignant");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Civilite, u"Civilité");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Apport, u"Total");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_NbMois, u"Nombre de mois");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_ApportMois, u"Apport mensuel");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Mode, u"Mode");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_T1, u"T1");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Statut, u"Statut");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Coeff, u"Coefficient");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_T2, u"T2");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_T3, u"T3");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_MaxHebdo, u"Maximum hebdomadaire");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_MaxCycle, u"Maximum cyclique");

namespace {

using TGenre = TypeGenreRessource;

const std::vector<TypeViewImportExportPRS>& LignesBaseStatutaire() {
    static const std::vector<TypeViewImportExportPRS> l = {
        {u"NUMERO"_qs, &ExportBaseStatutaire_RS_Numero, 10},
        {u"Profs"_qs, &ExportBaseStatutaire_RS_Profs, 0},
        {u"CIVILITE"_qs, &ExportBaseStatutaire_RS_Civilite, 25},
        {u"NOM"_qs, &ExportBaseStatutaire_RS_Nom, 30},
        {u"PRENOM"_qs, &ExportBaseStatutaire_RS_Prenom, 30},
        {u"APPORT"_qs, &ExportBaseStatutaire_RS_Apport, 8},
        {u"NBMOIS"_qs, &ExportBaseStatutaire_RS_NbMois, 8},
        {u"APPORTMOI"_qs, &ExportBaseStatutaire_RS_ApportMois, 8},
        {u"MODE"_qs, &ExportBaseStatutaire_RS_Mode, 255},
        {u"T1"_qs, &ExportBaseStatutaire_RS_T1, 8},
        {u"STATUT"_qs, &ExportBaseStatutaire_RS_Statut, 255},
        {u"COEFF"_qs, &ExportBaseStatutaire_RS_Coeff, 8},
        {u"T2"_qs, &ExportBaseStatutaire_RS_T2, 8},
        {u"T3"_qs, &ExportBaseStatutaire_RS_T3, 8},
        {u"T1HEBDO"_qs, &ExportBaseStatutaire_RS_MaxHebdo, 8},
        {u"T1CYCLE"_qs, &ExportBaseStatutaire_RS_MaxCycle, 8},
    };
    return l;
}

int32_t CentiemesHeureStatut(TypeDuree ADuree) {
    return int32_t(std::lround(double(ADuree) * 2400.0));
}

// The coefficient of a status; 0 for none.
double CoefficientStatut(TXiStatutProfesseur& AStatuts, uint32_t AStatut) {
    return AStatuts.GetPointeurArticle(AStatut, TModeArticleAbsent::Nul) ? AStatuts.Coefficient(AStatut)
                                                                         : 0.0;
}

}  // namespace

// --- Export ---

TListeViewImportExportChamps TExportBaseStatutaire::ConstruireListeViewChamps(bool) {
    return TChampExportEnseignants::RemplacerRacineListeViewChamps(u"Profs"_qs,
                                                                   ListeViewDeLignes(LignesBaseStatutaire()));
}

void TExportBaseStatutaire::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const auto duree = [this](const char16_t* ANom, const char16_t* AColonne) {
        return AjouterChamp(std::make_unique<TChampExportDureeOV>(
            QString::fromUtf16(ANom), QString::fromUtf16(AColonne), false, FXiBase));
    };
    FNumero = AjouterChamp(std::make_unique<TChampExportString>(u"NUMERO"_qs, u"NUMERO"_qs, false));
    FProf = AjouterChamp(std::make_unique<TChampExportEnseignants>(u"Profs"_qs));
    FApport = duree(u"APPORT", u"APPORT");
    FNbMois = AjouterChamp(std::make_unique<TChampExportInteger>(u"NBMOIS"_qs, u"NBMOIS"_qs, false));
    FApportMensuel = duree(u"APPORTMOI", u"APPMENSUEL");
    FMode = AjouterChamp(std::make_unique<TChampExportString>(u"MODE"_qs, u"MODE"_qs, false));
    FStatut = AjouterChamp(std::make_unique<TChampExportString>(u"STATUT"_qs, u"STATUT"_qs, false));
    FCoeff = AjouterChamp(std::make_unique<TChampExportDouble>(u"COEFF"_qs, u"COEFF"_qs, false));
    FMaxHebdo = duree(u"T1HEBDO", u"MAXHEBDO");
    FMaxCycle = duree(u"T1CYCLE", u"MAXCYCLE");
}

void TExportBaseStatutaire::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    FActualisee = false;
    FListeProfs.clear();
    // The extraction is a client's; the server's runs take every teacher.
    FXiBase->ObjetRequis<TXiRessource>()->ListerRessourcesDeGenre(TGenre::Professeur, FListeProfs);
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeProfs.size()));
        FProgression->SetValeur(0);
    }
}

bool TExportBaseStatutaire::ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) {
    if (++FCptData > int(FListeProfs.size())) return false;
    const uint32_t n = FListeProfs[size_t(FCptData - 1)];
    const TypeRessource& r = *FXiBase->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(n);
    FNumero->FVal = QString::number(FCptData);
    FProf->SetUneValeur(FXiBase, n);
    FApport->SetEnCentiemeHeure(r.QuotiteService);
    FNbMois->FVal = r.NombreMoisDeTravail;
    FApportMensuel->SetEnCentiemeHeure(r.QuotiteMensuelle);
    FMode->FVal.clear();
    ModeCalculHSEnChaine(r.ModeCalculHS, FMode->FVal);
    FStatut->FVal = GetNomStatutProfesseur(FXiBase, r.NumeroStatut);
    FCoeff->FVal = 100.0 * CoefficientStatut(*FXiBase->ObjetRequis<TXiStatutProfesseur>(), r.NumeroStatut);
    FMaxHebdo->SetEnCentiemeHeure(r.QuotiteT1MaxHebdo);
    FMaxCycle->SetEnCentiemeHeure(r.QuotiteT1MaxCycle);
    return true;
}

TypeListeString TExportBaseStatutaire::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

TImportBaseStatutaire::~TImportBaseStatutaire() = default;

const std::vector<TypeViewImportExportPRS>& TImportBaseStatutaire::ListeViewChamps() {
    return LignesBaseStatutaire();
}

void TImportBaseStatutaire::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const auto chaine = [this](const char16_t* ANom, bool AObligatoire, int ALgMax) {
        return AjouterChamp(
            std::make_unique<TChampImportString>(QString::fromUtf16(ANom), AObligatoire, ALgMax));
    };
    const auto duree = [this](const char16_t* ANom) {
        return AjouterChamp(std::make_unique<TChampImportDuree>(QString::fromUtf16(ANom), false));
    };
    FNom = chaine(u"NOM", true, 30);
    FCivil = chaine(u"CIVILITE", false, 25);
    FPrenom = chaine(u"PRENOM", false, 30);
    FMode = chaine(u"MODE", false, 255);
    FStatut = chaine(u"STATUT", false, 255);
    FNbMois = AjouterChamp(std::make_unique<TChampImportInteger>(u"NBMOIS"_qs, false, 1, 12));
    FApport = duree(u"APPORT");
    FT1 = duree(u"T1");
    FT3 = duree(u"T3");
    FMaxHebdo = duree(u"T1HEBDO");
    FMaxCycle = duree(u"T1CYCLE");
    FAMensuel = duree(u"APPORTMOI");
}

void TImportBaseStatutaire::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportOV::InitialiserImport(ACorresp);
    if (!FRecherche && FXiBase) FRecherche = std::make_unique<TRechercheCreationOV>(*FXiBase);
}

uint32_t TImportBaseStatutaire::ChercherProfesseur(const TCorrespondanceImport& ACorresp) const {
    const QString nom = ValeurRenseignee(FNom, ACorresp), prenom = ValeurRenseignee(FPrenom, ACorresp);
    auto& ressources = *FXiBase->ObjetRequis<TXiRessource>();
    std::vector<uint32_t> profs;
    ressources.ListerRessourcesDeGenre(TGenre::Professeur, profs);
    for (const uint32_t n : profs) {
        const TypeRessource& r = *ressources.GetPointeurArticleExistant(n);
        if (r.Nom == nom && r.Prenom == prenom) return n;
    }
    return 0;
}

bool TImportBaseStatutaire::ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                                         const TypeHandlerImportExport& AHandlerErreur) {
    if (FEnSimulation) return true;
    const auto signaler = [&](TypeCodeValidationImportExport ACode) {
        if (AHandlerErreur) AHandlerErreur(ACode, this, nullptr, ANumeroLigne, {});
        return false;
    };
    const uint32_t prof = ChercherProfesseur(ACorresp);
    if (prof == 0) return signaler(CVIE_ProfesseurIntrouvable);
    bool modifie = false;
    if (!MettreAJour(prof, ACorresp, modifie)) return signaler(CVIE_StatutaireRefuse);
    // A line equal to the stored values is taken as it is: refusing it would count an
    // error for a file exported and imported again unchanged.
    if (modifie) AjouterModificationEntite(u"Professeur"_qs, true);
    return true;
}

bool TImportBaseStatutaire::MettreAJour(uint32_t AProf, const TCorrespondanceImport& ACorresp,
                                        bool& AModifie) {
    const TypeRessource& actuel = *FXiBase->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(AProf);
    auto& statuts = *FXiBase->ObjetRequis<TXiStatutProfesseur>();
    const bool avecMode = ChampRenseigne(FMode, ACorresp), avecStatut = ChampRenseigne(FStatut, ACorresp);
    // The exported "CalculReel" reads as real-T3 mode too, so that a round trip keeps it.
    const TypeModeCalculHS mode = FMode->Val() == u"T3 réel" || FMode->Val() == u"CalculReel"
                                      ? TypeModeCalculHS::CalculReel
                                      : TypeModeCalculHS::AvecT3Min;
    uint32_t statut = 0;
    if (avecStatut)
        for (const uint32_t s : statuts.ListeNumeros())
            if (QString(statuts.GetPointeurArticleExistant(s)->Nom) == FStatut->Val()) statut = s;
    if (statut == 0) statut = statuts.GetStatutParDefaut();
    TypeStatutProfesseur s;
    if (const TypeStatutProfesseur* p = statuts.GetPointeurArticle(statut, TModeArticleAbsent::Nul)) s = *p;

    const auto duree = [&](const TChampImportDuree* AChamp, int32_t& AValeur) {
        if (!ChampRenseigne(AChamp, ACorresp)) return false;
        AValeur = CentiemesHeureStatut(AChamp->Val());
        return true;
    };
    int32_t apport = 0, mensuel = 0, t1 = 0, t3 = 0, hebdo = 0, cycle = 0;
    const bool avecApport = duree(FApport, apport), avecMensuel = duree(FAMensuel, mensuel),
               avecT1 = duree(FT1, t1), avecT3 = duree(FT3, t3), avecHebdo = duree(FMaxHebdo, hebdo),
               avecCycle = duree(FMaxCycle, cycle);
    const bool avecMois = ChampRenseigne(FNbMois, ACorresp);
    QString civilite;
    if (const TypeCivilite* c = FXiBase->ObjetRequis<TXiCivilite>()->GetPointeurArticle(
            actuel.NumeroCivilite, TModeArticleAbsent::Nul))
        civilite = c->Nom;
    const bool avecCivilite = ChampRenseigne(FCivil, ACorresp);
    const bool aEcrire =
        (avecCivilite && FCivil->Val() != civilite) || (avecApport && apport != actuel.QuotiteService) ||
        (avecMois && FNbMois->Val() != actuel.NombreMoisDeTravail) ||
        (avecMensuel && mensuel != actuel.QuotiteMensuelle) || (avecMode && mode != actuel.ModeCalculHS) ||
        (avecStatut && statut != actuel.NumeroStatut) || (avecT1 && t1 != actuel.QuotiteT1) ||
        (avecT3 && t3 != actuel.QuotiteT3) || (avecHebdo && hebdo != actuel.QuotiteT1MaxHebdo) ||
        (avecCycle && cycle != actuel.QuotiteT1MaxCycle);
    if (!aEcrire) return true;

    TypeRessource r = actuel;
    if (avecCivilite) {
        bool cree = false;
        r.NumeroCivilite = FRecherche->TrouverOuCreerCivilite(FCivil->Val(), cree);
        if (cree) AjouterCreationEntite(u"Civilite"_qs, false);
    }
    if (avecMode) r.ModeCalculHS = mode;
    if (avecStatut) r.NumeroStatut = statut;
    r.QuotiteService = avecApport ? apport : s.Quotite;
    r.NombreMoisDeTravail =
        avecMois ? FNbMois->Val() : FXiBase->ObjetRequis<TParametresStatutProfesseur>()->NbMoisParDefaut();
    if (avecMensuel) r.QuotiteMensuelle = mensuel;
    r.QuotiteT1 = avecT1 ? t1 : s.T1;
    r.QuotiteT2 = int32_t(std::lround(CoefficientStatut(statuts, statut) * r.QuotiteT1));
    r.QuotiteT3 = avecT3 ? t3 : r.QuotiteService - r.QuotiteT1 - r.QuotiteT2;
    r.QuotiteT1MaxHebdo = avecHebdo ? hebdo : s.MaxT1ParSemaine;
    r.QuotiteT1MaxCycle = avecCycle ? cycle : s.MaxT1ParCycle;
    AModifie = true;
    return AppelerServiceDeLaBase<IServiceRessource>(
        FXiBase, [&](IServiceRessource& AService) { AService.Modifier(AProf, r); });
}

}  // namespace orv
