#include "exchange/tables/ImportExportParent.h"

#include "exchange/RechercheCreationOV.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Responsable.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisuPersonnes.h"

namespace orv {

ORV_RESOURCESTRING(ExportParent_RS_Numero, u"N° d'enregistrement");
ORV_RESOURCESTRING(ExportParent_RS_Civilite, u"Civilité");
ORV_RESOURCESTRING(ExportParent_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportParent_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ExportParent_RS_Profession, u"Profession");
ORV_RESOURCESTRING(ExportParent_RS_Situation, u"Situation professionnelle");
ORV_RESOURCESTRING(ExportParent_RS_Adresse1, u"Adresse 1");
ORV_RESOURCESTRING(ExportParent_RS_Adresse2, u"Adresse 2");
ORV_RESOURCESTRING(ExportParent_RS_Adresse3, u"Adresse 3");
ORV_RESOURCESTRING(ExportParent_RS_Adresse4, u"Adresse 4");
ORV_RESOURCESTRING(ExportParent_RS_CP, u"Code postal");
ORV_RESOURCESTRING(ExportParent_RS_Ville, u"Ville");
ORV_RESOURCESTRING(ExportParent_RS_Province, u"Province");
ORV_RESOURCESTRING(ExportParent_RS_Pays, u"Pays");
ORV_RESOURCESTRING(ExportParent_RS_Email, u"Adresse e-mail");
ORV_RESOURCESTRING(ExportParent_RS_Fixe, u"Téléphone fixe");
ORV_RESOURCESTRING(ExportParent_RS_Portable, u"Téléphone portable");
ORV_RESOURCESTRING(ExportParent_RS_IndPort, u"Téléphone portable avec indicatif");
ORV_RESOURCESTRING(ExportParent_RS_Bureau, u"Téléphone du bureau");
ORV_RESOURCESTRING(ExportParent_RS_SMS, u"Accepte les SMS");
ORV_RESOURCESTRING(ExportParent_RS_Courrier, u"Destinataires des courriers");
ORV_RESOURCESTRING(ExportParent_RS_Coordonnees, u"Coordonnées");

// --- Export ---

void TExportParent::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const auto chaine = [this](const char16_t* ANom, const char16_t* AColonne) {
        return AjouterChamp(std::make_unique<TChampExportString>(QString::fromUtf16(ANom),
                                                                 QString::fromUtf16(AColonne), false));
    };
    FNumero = chaine(u"NUMERO", u"NUMERO");
    FCivilite = chaine(u"Civilite", u"CIVILITE");
    FNom = chaine(u"Nom", u"NOM");
    FPrenom = chaine(u"Prenom", u"PRENOM");
    FProfession = AjouterChamp(
        std::make_unique<TChampExportProfessionOV>(u"Profession"_qs, u"PROFESSION"_qs, false, FXiBase));
    FSituation = AjouterChamp(
        std::make_unique<TChampExportSituationOV>(u"Situation"_qs, u"SITUATION"_qs, false, FXiBase));
    for (int i = 0; i < 4; ++i)
        FAdr[i] = AjouterChamp(std::make_unique<TChampExportString>(
            u"AD"_qs + QString::number(i + 1), u"ADRESSE"_qs + QString::number(i + 1), false));
    FCP = chaine(u"CP", u"CP");
    FVille = chaine(u"Ville", u"VILLE");
    if (VersionItalienne())
        FProvince = AjouterChamp(
            std::make_unique<TChampExportProvinceOV>(u"Province"_qs, u"PROVINCE"_qs, false, FXiBase));
    FPays = chaine(u"Pays", u"PAYS");
    FEmail = chaine(u"Email", u"EMAIL");
    FFixe = chaine(u"Fixe", u"FIXE");
    FPortable = AjouterChamp(std::make_unique<TChampExportPortableOV>(u"Portable"_qs, u"PORTABLE"_qs, false));
    FIndPort = AjouterChamp(std::make_unique<TChampExportPortableOV>(u"IndPort"_qs, u"PORTINDIC"_qs, false));
    FBureau = chaine(u"Bureau", u"TELBUREAU");
    FSMS = AjouterChamp(std::make_unique<TChampExportBoolean>(u"SMS"_qs, u"SMS"_qs, false));
    FCourrier = AjouterChamp(std::make_unique<TChampExportBoolean>(u"Courrier"_qs, u"COURRIER"_qs, false));
}

void TExportParent::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    FListeParents.clear();
    auto& responsables = *FXiBase->ObjetRequis<TXiResponsable>();
    responsables.CleIdentite()->TrierNumeros(responsables.ListeNumeros(), FListeParents, true);
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeParents.size()));
        FProgression->SetValeur(0);
    }
}

bool TExportParent::ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) {
    ++FCptData;
    if (FCptData > int(FListeParents.size())) return false;
    const TypeResponsable& r = *FXiBase->ObjetRequis<TXiResponsable>()->GetPointeurArticleExistant(
        FListeParents[size_t(FCptData - 1)]);
    auto& visu = *FXiBase->ObjetRequis<TRequetesVisuResponsable>();
    FNumero->FVal = QString::number(FCptData);
    FCivilite->FVal = visu.GetLibelleCivilite(r.NumeroCivilite);
    FNom->FVal = r.Nom;
    FPrenom->FVal = r.Prenoms;
    FProfession->SetValeur(r.NumeroProfession);
    FSituation->SetValeur(r.NumeroSituation);
    const QString* adresses[4] = {&r.Adresse.Adresse1, &r.Adresse.Adresse2, &r.Adresse.Adresse3,
                                  &r.Adresse.Adresse4};
    for (int i = 0; i < 4; ++i) FAdr[i]->FVal = *adresses[i];
    FCP->FVal = r.Adresse.CodePostal;
    FVille->FVal = visu.GetLibelleLieu(r.Adresse.Ville);
    if (FProvince) FProvince->SetValeur(r.Adresse.NumeroProvince);
    FPays->FVal = visu.GetLibellePays(r.Adresse.NumeroPays);
    FEmail->FVal = r.EMail;
    FFixe->FVal = r.TelephoneFixe;
    FPortable->SetValeur(r.TelephonePortable, false);
    FIndPort->SetValeur(r.TelephonePortable, true);
    FBureau->FVal = r.TelephoneBureau;
    FSMS->SetVal(r.SMSAutorise);
    FCourrier->SetVal(r.DestinataireEnvoiInfo);
    return true;
}

TypeListeString TExportParent::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

const std::vector<TypeViewImportExportPRS>& TImportParent::ListeViewChamps() {
    static const std::vector<TypeViewImportExportPRS> l = {
        {u"NUMERO"_qs, &ExportParent_RS_Numero, 10},
        {u"Civilite"_qs, &ExportParent_RS_Civilite, 25},
        {u"Nom"_qs, &ExportParent_RS_Nom, 30},
        {u"Prenom"_qs, &ExportParent_RS_Prenom, 25},
        {u"Profession"_qs, &ExportParent_RS_Profession, 30},
        {u"Situation"_qs, &ExportParent_RS_Situation, 30},
        {u"AD1"_qs, &ExportParent_RS_Adresse1, 60},
        {u"AD2"_qs, &ExportParent_RS_Adresse2, 60},
        {u"AD3"_qs, &ExportParent_RS_Adresse3, 60},
        {u"AD4"_qs, &ExportParent_RS_Adresse4, 60},
        {u"CP"_qs, &ExportParent_RS_CP, 5},
        {u"Ville"_qs, &ExportParent_RS_Ville, 30},
        {u"Province"_qs, &ExportParent_RS_Province, 2},
        {u"Pays"_qs, &ExportParent_RS_Pays, 30},
        {u"Email"_qs, &ExportParent_RS_Email, 60},
        {u"Fixe"_qs, &ExportParent_RS_Fixe, 20},
        {u"Portable"_qs, &ExportParent_RS_Portable, 20},
        {u"IndPort"_qs, &ExportParent_RS_IndPort, 40},
        {u"Bureau"_qs, &ExportParent_RS_Bureau, 20},
        {u"SMS"_qs, &ExportParent_RS_SMS, 30},
        {u"Courrier"_qs, &ExportParent_RS_Courrier, 30},
    };
    return l;
}

const std::vector<TypeViewImportExportChampCategorie>& TImportParent::Categories() {
    static const std::vector<TypeViewImportExportChampCategorie> c = [] {
        std::vector<TypeViewImportExportChampCategorie> r;
        for (const char16_t* n : {u"AD1", u"AD2", u"AD3", u"AD4", u"CP", u"Ville", u"Province", u"Pays",
                                  u"Email", u"Fixe", u"Portable", u"IndPort", u"Bureau"})
            r.push_back({QString::fromUtf16(n), &ExportParent_RS_Coordonnees});
        return r;
    }();
    return c;
}

void TImportParent::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const auto chaine = [this](const char16_t* ANom, int ALgMax, bool AObligatoire = false) {
        return AjouterChamp(
            std::make_unique<TChampImportString>(QString::fromUtf16(ANom), AObligatoire, ALgMax));
    };
    const auto telephone = [this](const char16_t* ANom) {
        return AjouterChamp(std::make_unique<TChampImportTelephone>(QString::fromUtf16(ANom), false, 20));
    };
    FChamps = {};
    FChamps.Nom = chaine(u"Nom", 30, true);
    FChamps.Prenom = chaine(u"Prenom", 25, true);
    FChamps.Civilite = chaine(u"Civilite", 25);
    FChamps.Profession = chaine(u"Profession", 30);
    FChamps.Situation = chaine(u"Situation", 30);
    for (int i = 0; i < 4; ++i)
        FChamps.Adresse[i] =
            AjouterChamp(std::make_unique<TChampImportString>(u"AD"_qs + QString::number(i + 1), false, 60));
    FChamps.CodePostal = chaine(u"CP", 5);
    FChamps.Ville = chaine(u"Ville", 30);
    if (VersionItalienne()) FChamps.Province = chaine(u"Province", 2);
    FChamps.Pays = chaine(u"Pays", 30);
    FChamps.Email = chaine(u"Email", 60);
    FChamps.TelFixe = telephone(u"Fixe");
    FChamps.Portable = telephone(u"Portable");
    FChamps.Bureau = telephone(u"Bureau");
    FChamps.SMS = AjouterChamp(std::make_unique<TChampImportBoolean>(u"SMS"_qs, false));
    FChamps.Courrier = AjouterChamp(std::make_unique<TChampImportBoolean>(u"Courrier"_qs, false));
}

uint32_t TImportParent::TrouverOuCreer(bool& ACree) {
    ACree = false;
    auto& responsables = *FXiBase->ObjetRequis<TXiResponsable>();
    TypeResponsable modele;
    modele.Nom = FChamps.Nom->Val();
    modele.Prenoms = FChamps.Prenom->Val();
    const std::vector<uint32_t> memes = responsables.CleIdentite()->ListeNumerosCle(modele, 2);
    if (memes.size() == 1) return memes.front();
    // None, or several that the line cannot tell apart: a new one.
    TNumero<TXiResponsable> numero;
    if (!AppelerServiceDeLaBase<IServiceResponsable>(
            FXiBase, [&](IServiceResponsable& s) { s.CreerSurModele(modele, numero); }))
        return 0;
    if (!responsables.GetPointeurArticle(uint32_t(numero), TModeArticleAbsent::Nul)) return 0;
    ACree = true;
    return uint32_t(numero);
}

bool TImportParent::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    if (FEnSimulation) return true;
    bool cree = false;
    const uint32_t resp = TrouverOuCreer(cree);
    if (resp == 0) return false;
    if (cree) AjouterCreationEntite(u"Responsable"_qs, true);
    bool reecrit = false;
    if (!MettreAJourResponsable(resp, FChamps, ACorresp, reecrit)) return false;
    if (!cree && reecrit) AjouterModificationEntite(u"Responsable"_qs, true);
    return true;
}

}  // namespace orv
