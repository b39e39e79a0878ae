#include "exchange/tables/ImportPersonne.h"

#include "exchange/RechercheCreationOV.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

TImportPersonneOV::~TImportPersonneOV() = default;

void TImportPersonneOV::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportOV::InitialiserImport(ACorresp);
    FNbLigneIgnoree = 0;
    if (FFamille) FFamille->InitialiserImport(ACorresp);
    if (!FRecherche && FXiBase) FRecherche = std::make_unique<TRechercheCreationOV>(*FXiBase);
}

void TImportPersonneOV::ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) {
    if (!FFamille) return;
    if (FFamille->NbCreationFamille() > 0)
        AjouterCreationEntite(u"Famille"_qs, false, FFamille->NbCreationFamille());
    if (FFamille->NbCreationSousFamille() > 0)
        AjouterCreationEntite(u"SousFamille"_qs, false, FFamille->NbCreationSousFamille());
}

void TImportPersonneOV::DeclarerIdentifiantOuNom(int ALongueurNom) {
    auto cas = std::make_unique<TChampImportString>(u"CAS"_qs, false, 80);
    auto uid = std::make_unique<TChampImportString>(u"UID"_qs, false, 80);
    auto nom = std::make_unique<TChampImportString>(u"NOM"_qs, false, ALongueurNom);
    FCAS = cas.get();
    FIdent = uid.get();
    FNom = nom.get();
    std::vector<std::unique_ptr<TChampImportExport>> id;
    id.push_back(std::move(cas));
    id.push_back(std::move(uid));
    id.push_back(std::move(nom));
    AjouterChamp(
        TChampImportExport::CreateComposite<TChampImportComposite>(std::move(id), u"IDOUNOM"_qs, true));
}

TChampImportString* TImportPersonneOV::DeclarerMotDePasse() {
    int minimum = 8;
    if (FXiBase)
        if (auto* pub = FXiBase->ObjetRequis<TXiPublicationSurInternet>())
            if (const uint32_t l = pub->GetLongueurMotDePasse()) minimum = int(l);
    auto* mdp = AjouterChamp(std::make_unique<TChampImportString>(u"MDP"_qs, false, 30, minimum));
    mdp->SetValeurMasquee(true);
    return mdp;
}

bool TImportPersonneOV::Renseigne(const TChampImport* AChamp, const TCorrespondanceImport& ACorresp) const {
    return AChamp && ACorresp.ConcerneChamp(AChamp) && AChamp->ValeurEstRenseignee();
}

QString TImportPersonneOV::Valeur(const TChampImportString* AChamp,
                                  const TCorrespondanceImport& ACorresp) const {
    return Renseigne(AChamp, ACorresp) ? AChamp->Val() : QString();
}

}  // namespace orv
