/*
 * Shared base of the imports that write people: it declares the identity and password columns,
 * reads cells that may be unmapped or empty, and updates a responsable's record. Starting an
 * import resets the ignored-line count and prepares the search object, which the record update
 * then uses to turn labels into numbers. That update works on a copy of the stored record and
 * sends it to the service only when a given value differs. Families and sub-families are counted
 * by their own helper and reported as totals, whereas items created by the record update are
 * reported one by one.
 */
#include "exchange/tables/ImportPersonne.h"

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/Responsable.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

// Defined here because destroying FRecherche needs the complete type, which the include above
// provides.
TImportPersonneOV::~TImportPersonneOV() = default;

void TImportPersonneOV::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportOV::InitialiserImport(ACorresp);
    FNbLigneIgnoree = 0;
    if (FFamille) FFamille->InitialiserImport(ACorresp);
    // Built once and kept if the import is initialised again. Without a base it stays null, so the
    // lookups below need this step to have run with a base.
    if (!FRecherche && FXiBase) FRecherche = std::make_unique<TRechercheCreationOV>(*FXiBase);
}

void TImportPersonneOV::ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) {
    if (!FFamille) return;
    if (FFamille->NbCreationFamille() > 0)
        AjouterCreationEntite(u"Famille"_qs, false, FFamille->NbCreationFamille());
    if (FFamille->NbCreationSousFamille() > 0)
        AjouterCreationEntite(u"SousFamille"_qs, false, FFamille->NbCreationSousFamille());
}

void TImportPersonneOV::DeclarerIdentifiantOuNom(const TColonnesTable& AColonnes) {
    auto cas = AColonnes.ImporterAvecLargeur<TChampImportString>(u"CAS", false);
    auto uid = AColonnes.ImporterAvecLargeur<TChampImportString>(u"UID", false);
    auto nom = AColonnes.ImporterAvecLargeur<TChampImportString>(u"NOM", false);
    // The plain pointers are taken before the moves below, which hand over ownership but leave the
    // objects at the same addresses.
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

TChampImportString* TImportPersonneOV::DeclarerMotDePasse(const TColonnesTable& AColonnes) {
    // 8 holds unless the base gives a non-zero length: a setting of 0 leaves 8, 12 gives 12 and 6
    // lowers it to 6.
    int minimum = 8;
    if (FXiBase)
        if (auto* pub = FXiBase->ObjetRequis<TXiPublicationSurInternet>())
            if (const uint32_t l = pub->GetLongueurMotDePasse()) minimum = int(l);
    auto* mdp = AColonnes.AjouterImportAvecLargeur<TChampImportString>(*this, u"MDP", false, minimum);
    mdp->SetValeurMasquee(true);
    return mdp;
}

// The null test comes first, so a column the table never declared simply counts as not given.
bool TImportPersonneOV::Renseigne(const TChampImport* AChamp, const TCorrespondanceImport& ACorresp) const {
    return AChamp && ACorresp.ConcerneChamp(AChamp) && AChamp->ValeurEstRenseignee();
}

// An unmapped column and an empty cell both give an empty string; a caller that must tell them
// apart has to ask ACorresp.
QString TImportPersonneOV::Valeur(const TChampImportString* AChamp,
                                  const TCorrespondanceImport& ACorresp) const {
    return Renseigne(AChamp, ACorresp) ? AChamp->Val() : QString();
}

// The result is false only when the service call fails. True with AReecrit false means that
// nothing was written, because the record is absent or already up to date.
bool TImportPersonneOV::MettreAJourResponsable(uint32_t AResponsable, const TChampsResponsable& AChamps,
                                               const TCorrespondanceImport& ACorresp, bool& AReecrit) {
    AReecrit = false;
    const TypeResponsable* lu =
        FXiBase->ObjetRequis<TXiResponsable>()->GetPointeurArticle(AResponsable, TModeArticleAbsent::Nul);
    if (!lu) return true;
    // The tables below point into this copy, so filling their targets changes nothing in the base
    // until Modifier is called.
    TypeResponsable r = *lu;
    // The looked-up items, each only when its own field has a value.
    const auto chercher = [&](TChampImportString* AChamp, const char16_t* AEntite,
                              uint32_t (TRechercheCreationOV::*ATrouver)(const QString&, bool&)) -> uint32_t {
        if (!Renseigne(AChamp, ACorresp)) return 0;
        bool cree = false;
        const uint32_t n = (FRecherche.get()->*ATrouver)(AChamp->Val(), cree);
        if (cree) AjouterCreationEntite(QString::fromUtf16(AEntite), false);
        return n;
    };
    using R = TRechercheCreationOV;
    // These lookups can create items, and they run before the comparison, so an item may be
    // created even if the record is then not rewritten.
    const uint32_t civilite = chercher(AChamps.Civilite, u"Civilite", &R::TrouverOuCreerCivilite);
    const uint32_t profession = chercher(AChamps.Profession, u"Profession", &R::TrouverOuCreerProfession);
    const uint32_t situation = chercher(AChamps.Situation, u"Situation", &R::TrouverOuCreerSituation);
    const uint32_t ville = chercher(AChamps.Ville, u"Lieu", &R::TrouverOuCreerLieu);
    const uint32_t province = chercher(AChamps.Province, u"Province", &R::TrouverOuCreerProvince);
    const uint32_t pays = chercher(AChamps.Pays, u"Pays", &R::TrouverOuCreerPays);

    struct TTexte {
        TChampImportString* Champ;
        QString* Cible;
    };
    const TTexte textes[] = {
        {AChamps.Adresse[0], &r.Adresse.Adresse1},   {AChamps.Adresse[1], &r.Adresse.Adresse2},
        {AChamps.Adresse[2], &r.Adresse.Adresse3},   {AChamps.Adresse[3], &r.Adresse.Adresse4},
        {AChamps.CodePostal, &r.Adresse.CodePostal}, {AChamps.Email, &r.EMail},
        {AChamps.TelFixe, &r.TelephoneFixe},         {AChamps.Portable, &r.TelephonePortable.Numero},
        {AChamps.Bureau, &r.TelephoneBureau},
    };
    struct TNumeroLu {
        TChampImportString* Champ;
        uint32_t Valeur;
        uint32_t* Cible;
    };
    const TNumeroLu numeros[] = {
        {AChamps.Ville, ville, &r.Adresse.Ville},
        {AChamps.Province, province, &r.Adresse.NumeroProvince},
        {AChamps.Pays, pays, &r.Adresse.NumeroPays},
        {AChamps.Civilite, civilite, &r.NumeroCivilite},
        {AChamps.Profession, profession, &r.NumeroProfession},
        {AChamps.Situation, situation, &r.NumeroSituation},
    };
    // The first pass only compares. With town 12 stored, a looked-up 15 triggers a write, while 12
    // or 0 does not.
    bool aEcrire = false;
    for (const TTexte& t : textes)
        if (Renseigne(t.Champ, ACorresp) && t.Champ->Val() != *t.Cible) aEcrire = true;
    // An item that could be neither found nor created leaves the record's: never 0 over it.
    for (const TNumeroLu& n : numeros)
        if (Renseigne(n.Champ, ACorresp) && n.Valeur != 0 && n.Valeur != *n.Cible) aEcrire = true;
    if (ACorresp.ConcerneChamp(AChamps.SMS) && AChamps.SMS->Val() != r.SMSAutorise) aEcrire = true;
    if (ACorresp.ConcerneChamp(AChamps.Courrier) && AChamps.Courrier->Val() != r.DestinataireEnvoiInfo)
        aEcrire = true;
    if (!aEcrire) return true;
    // Once one value differs, all the given ones are copied; those already equal are unaffected,
    // and fields without a value keep what was read.
    for (const TTexte& t : textes)
        if (Renseigne(t.Champ, ACorresp)) *t.Cible = t.Champ->Val();
    for (const TNumeroLu& n : numeros)
        if (Renseigne(n.Champ, ACorresp) && n.Valeur != 0) *n.Cible = n.Valeur;
    if (ACorresp.ConcerneChamp(AChamps.SMS)) r.SMSAutorise = AChamps.SMS->Val();
    if (ACorresp.ConcerneChamp(AChamps.Courrier)) r.DestinataireEnvoiInfo = AChamps.Courrier->Val();
    AReecrit = AppelerServiceDeLaBase<IServiceResponsable>(
        FXiBase, [&](IServiceResponsable& s) { s.Modifier(AResponsable, r); });
    return AReecrit;
}

}  // namespace orv
