/*
 * Holds the choices that describe a course, stores them in a property tree and turns them into
 * display texts. Two tables tie property keys to members of TRenduCoursOV, so that writing and
 * reading go through the same keys. TImpChoixRendu then takes one naming set, looks up the row of
 * a subject or resource, translates the set's bits into display parameters and lets the matching
 * label request compose the text. Where the chosen parts would leave nothing to show, the name is
 * generally added as a fallback.
 */
#include "exchange/auto/RenduCours.h"

#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisu.h"
#include "model/visu/RequetesVisuPersonnes.h"

namespace orv {

namespace {

using P = TypeParametreAffichage;
const QString cSeparateur = QStringLiteral(" - ");

// The pieces with a naming set, in writing order, with their keys.
struct TPieceNommee {
    // Prefix of the two stored properties, the key followed by ".Actif" and by ".Rendu".
    const char16_t* Cle;
    // Pointers to members rather than to objects: one constant table serves every rendering,
    // applied with this->*.
    TypeRenduInfoCours TRenduCoursOV::*Piece;
    TypeEnsembleRendu TRenduCoursOV::*Rendu;
};
// EcrireProps picks these rows by index: 0 to 8, then 9, then 10 to 12. Adding or moving a row
// means adapting its loops, whereas LireProps walks the whole table and does not depend on the
// order.
constexpr TPieceNommee cPiecesNommees[] = {
    {u"Matiere", &TRenduCoursOV::FMatiere, &TRenduCoursOV::FRenduMatiere},
    {u"Enseignant", &TRenduCoursOV::FEnseignant, &TRenduCoursOV::FRenduProf},
    {u"Regroupement", &TRenduCoursOV::FRegroupement, &TRenduCoursOV::FRenduGroupe},
    {u"Salle", &TRenduCoursOV::FSalle, &TRenduCoursOV::FRenduSalle},
    {u"Diplome", &TRenduCoursOV::FDiplome, &TRenduCoursOV::FRenduDiplome},
    {u"Option", &TRenduCoursOV::FOption, &TRenduCoursOV::FRenduOption},
    {u"TD", &TRenduCoursOV::FTD, &TRenduCoursOV::FRenduTD},
    {u"Site", &TRenduCoursOV::FSite, &TRenduCoursOV::FRenduSite},
    {u"DateSeance", &TRenduCoursOV::FDateSeance, &TRenduCoursOV::FRenduDateSeance},
    {u"MemoLigne", &TRenduCoursOV::FMemoLigne, &TRenduCoursOV::FRenduMemo},
    {u"AutreDiplome", &TRenduCoursOV::FAutreDiplome, &TRenduCoursOV::FRenduAutreDiplome},
    {u"AutreTD", &TRenduCoursOV::FAutreTD, &TRenduCoursOV::FRenduAutreTD},
    {u"AutreOption", &TRenduCoursOV::FAutreOption, &TRenduCoursOV::FRenduAutreOption},
};
// A piece that is only on or off: its key is stored bare, without the ".Actif" suffix, and it has
// no naming set.
struct TPieceSimple {
    const char16_t* Cle;
    TypeRenduInfoCours TRenduCoursOV::*Piece;
};
// Also picked by index in EcrireProps, 0 to 3 before MemoLigne and 4 to 6 after it.
constexpr TPieceSimple cPiecesSimples[] = {
    {u"NumeroSeance", &TRenduCoursOV::FNumeroSeance},   {u"Typologie", &TRenduCoursOV::FTypologie},
    {u"Ponderation", &TRenduCoursOV::FPonderation},     {u"Memo", &TRenduCoursOV::FMemo},
    {u"Effectif", &TRenduCoursOV::FEffectif},           {u"Duree", &TRenduCoursOV::FDuree},
    {u"DureePonderee", &TRenduCoursOV::FDureePonderee},
};
// Name of the sub-tree holding the display order, one entry "Elt_i" for each position.
const QString cOrdreContenu = QStringLiteral("OrdreContenu");

QString Texte(const char16_t* ACle) {
    return QString::fromUtf16(ACle);
}

}  // namespace

// By default the subject, teacher, degree group and room are shown. Several pieces that start
// inactive still get a naming set, so that switching them on gives them a choice of text at once.
// The teacher's set, for example, is bit 1 for the name plus bit 3 for the title, which makes 10.
TRenduCoursOV::TRenduCoursOV() {
    // Starts as the identity, position i holding ordinal i, so that each content appears exactly
    // once.
    for (int i = 0; i < cNombreContenus; ++i) FOrdreContenu[size_t(i)] = i;
    FMatiere.Actif = true;
    FRenduMatiere = Membre(impAffLibelle);
    FSalle.Actif = true;
    FRenduSalle = Membre(impAffSalleNom);
    FRenduSite = Membre(impAffSiteTous);
    FEnseignant.Actif = true;
    FRenduProf = Membre(impAffProfNom) | Membre(impAffProfCivilite);
    FRenduGroupe = Membre(impAffLibelle);
    FDiplome.Actif = true;
    FRenduDiplome = Membre(impAffLibelle);
    FRenduTD = Membre(impAffLibelle);
    FRenduOption = Membre(impAffLibelle);
    FRenduMemo = Membre(impAffMemoPremiereLigne);
}

// The pointer leads into this object: writing through it changes the rendering, and it must not
// outlive it. The contents that answer nullptr are those of cPiecesSimples, so a piece that gains
// a naming set must change table and get a case here.
TypeEnsembleRendu* TRenduCoursOV::Ensemble(TypeContenu AContenu) {
    switch (AContenu) {
        case impContenuMatiere:
            return &FRenduMatiere;
        case impContenuTD:
            return &FRenduTD;
        case impContenuOption:
            return &FRenduOption;
        case impContenuMemoLigne:
            return &FRenduMemo;
        case impContenuEnseignant:
            return &FRenduProf;
        case impContenuRegroupement:
            return &FRenduGroupe;
        case impContenuDiplome:
            return &FRenduDiplome;
        case impContenuSalle:
            return &FRenduSalle;
        case impContenuSite:
            return &FRenduSite;
        case impContenuDateSeance:
            return &FRenduDateSeance;
        case impContenuAutreDiplome:
            return &FRenduAutreDiplome;
        case impContenuAutreTD:
            return &FRenduAutreTD;
        case impContenuAutreOption:
            return &FRenduAutreOption;
        default:
            return nullptr;
    }
}

// The const overload calls this one through a cast, so nothing here may modify the object. There
// is no default label, which lets a compiler warn when a new enumerator has no case.
TypeRenduInfoCours& TRenduCoursOV::Piece(TypeContenu AContenu) {
    switch (AContenu) {
        case impContenuDateSeance:
            return FDateSeance;
        case impContenuMatiere:
            return FMatiere;
        case impContenuEnseignant:
            return FEnseignant;
        case impContenuRegroupement:
            return FRegroupement;
        case impContenuDiplome:
            return FDiplome;
        case impContenuAutreDiplome:
            return FAutreDiplome;
        case impContenuTD:
            return FTD;
        case impContenuAutreTD:
            return FAutreTD;
        case impContenuOption:
            return FOption;
        case impContenuAutreOption:
            return FAutreOption;
        case impContenuSalle:
            return FSalle;
        case impContenuSite:
            return FSite;
        case impContenuTypologie:
            return FTypologie;
        case impContenuDuree:
            return FDuree;
        case impContenuDureePonderee:
            return FDureePonderee;
        case impContenuPonderation:
            return FPonderation;
        case impContenuMemoLigne:
            return FMemoLigne;
        case impContenuMemo:
            return FMemo;
        case impContenuEffectif:
            return FEffectif;
        case impContenuNumeroSeance:
            break;
    }
    // Reached for impContenuNumeroSeance, and for any value outside the enumeration, since a
    // reference must be returned.
    return FNumeroSeance;
}

void TRenduCoursOV::EcrireProps(TProprietes& AProprietes) const {
    auto nommee = [&](const TPieceNommee& p) {
        const QString cle = Texte(p.Cle);
        AProprietes.Affecter(cle + u".Actif"_qs, (this->*p.Piece).Actif);
        const uint8_t rendu = this->*p.Rendu;
        // The set is stored as a single byte, which leaves room for eight members at most; the
        // largest one, for teachers, has seven.
        AProprietes.AffecterSet(cle + u".Rendu"_qs, &rendu, 1);
    };
    // Writing order: the named pieces up to DateSeance, the plain Booleans up to Memo,
    // MemoLigne, the other Booleans, the "other" pieces, the order.
    for (int i = 0; i < 9; ++i) nommee(cPiecesNommees[i]);
    for (int i = 0; i < 4; ++i)
        AProprietes.Affecter(Texte(cPiecesSimples[i].Cle), (this->*cPiecesSimples[i].Piece).Actif);
    nommee(cPiecesNommees[9]);
    for (int i = 4; i < 7; ++i)
        AProprietes.Affecter(Texte(cPiecesSimples[i].Cle), (this->*cPiecesSimples[i].Piece).Actif);
    for (int i = 10; i < 13; ++i) nommee(cPiecesNommees[i]);
    // An empty sub-tree is placed first, then filled with "Elt_0" to "Elt_19" by dotted path.
    // LireProps counts its entries, so one more property stored under this key would make it
    // ignore the saved order.
    AProprietes.Affecter(cOrdreContenu, std::make_unique<TProprietes>());
    for (int i = 0; i < cNombreContenus; ++i)
        AProprietes.Affecter(cOrdreContenu + u".Elt_"_qs + QString::number(i), FOrdreContenu[size_t(i)]);
}

// Overlays the stored values on the current ones: on a new object, a missing key therefore leaves
// the constructor's default in place.
void TRenduCoursOV::LireProps(const TProprietes& AProprietes) {
    for (const TPieceNommee& p : cPiecesNommees) {
        const QString cle = Texte(p.Cle);
        // Presence is tested first because the default given to Get is false: without the test, a
        // missing "Matiere.Actif" would switch the subject off.
        if (AProprietes.ProprieteExiste(cle + u".Actif"_qs))
            (this->*p.Piece).Actif = AProprietes.Get(cle + u".Actif"_qs, false);
        // Read into a local byte, so that the member changes only when GetSet reports success.
        uint8_t rendu = this->*p.Rendu;
        if (AProprietes.GetSet(cle + u".Rendu"_qs, &rendu, 1)) this->*p.Rendu = rendu;
    }
    for (const TPieceSimple& p : cPiecesSimples)
        if (AProprietes.ProprieteExiste(Texte(p.Cle)))
            (this->*p.Piece).Actif = AProprietes.Get(Texte(p.Cle), false);
    // The order changes only when the sub-tree holds exactly the 20 positions.
    TProprietes* ordre = AProprietes.Get(cOrdreContenu, static_cast<TProprietes*>(nullptr));
    if (ordre && ordre->NbProprietes() == cNombreContenus) {
        // Filled aside and assigned in one go at the end, so that an incomplete sub-tree never
        // leaves a half-read order.
        std::array<int32_t, cNombreContenus> lu{};
        for (int i = 0; i < cNombreContenus; ++i) {
            const QString cle = u"Elt_"_qs + QString::number(i);
            // The count alone is not enough: twenty entries named "Elt_1" to "Elt_20" pass it but
            // lack "Elt_0", and the current order is then kept. Returning here skips nothing else,
            // as the order is read last.
            if (!ordre->ProprieteExiste(cle)) return;
            lu[size_t(i)] = ordre->Get(cle, int32_t(0));
        }
        FOrdreContenu = lu;
    }
}

// --- display texts

QString TImpChoixRendu::StrMatiereSelonRendu(uint32_t ANumero, TypeEnsembleRendu ARendu) const {
    const TypeMatiere* m = nullptr;
    if (!FBase.ObjetRequis<TXiMatiere>()->TrouverPointeurArticle(ANumero, m)) return {};
    TypeParametresAffichage params;
    // Becomes true once a requested part has text in this row; asking for a part that is empty
    // does not count.
    bool texte = false;
    if (Contient(ARendu, impAffCode)) {
        params.Inclure(P::PAI_Code);
        texte = texte || !m->CodeMatiere.isEmpty();
    }
    if (Contient(ARendu, impAffLibLong)) {
        params.Inclure(P::PAI_LibelleLong);
        texte = texte || !m->NomComplet.isEmpty();
    }
    // The name also stands in when nothing requested has text. With only the code requested, a
    // subject coded "MAT1" shows its code, while a subject without a code shows its name.
    if (Contient(ARendu, impAffLibelle) || !texte) params.Inclure(P::PAI_Nom);
    QString resultat;
    FBase.ObjetRequis<TRequetesVisuMatiere>()->GetLibelle(ANumero, params, cSeparateur, resultat);
    return resultat;
}

QString TImpChoixRendu::StrEnseignantSelonRendu(uint32_t ANumero, TypeEnsembleRendu ARendu) const {
    const TypeRessource* r = nullptr;
    // Teachers, groupings, rooms and degree groups are all looked up in this one resource table;
    // what differs between these methods is the bits they read and the label request they call.
    if (!FBase.ObjetRequis<TXiRessource>()->TrouverPointeurArticle(ANumero, r)) return {};
    TypeParametresAffichage params;
    if (Contient(ARendu, impAffProfCode)) params.Inclure(P::PAI_Code);
    if (Contient(ARendu, impAffProfCivilite)) params.Inclure(P::PAI_Civilite);
    // The test is on the row's code, whether or not the code was requested: a teacher without a
    // code gets the name even when the set holds only the first name.
    if (Contient(ARendu, impAffProfNom) || r->Code.isEmpty()) {
        params.Inclure(P::PAI_Nom);
        // Capitals are a variant of the name, so this bit has no effect when the name is not
        // included.
        if (Contient(ARendu, impAffProfNomMajuscule)) params.Inclure(P::PAI_EnMajuscule);
    }
    if (Contient(ARendu, impAffProfPrenom)) params.Inclure(P::PAI_Prenom);
    if (Contient(ARendu, impAffProfInitialePrenom)) params.Inclure(P::PAI_InitialeDuPrenom);
    QString resultat;
    FBase.ObjetRequis<TRequetesVisuProfesseur>()->GetLibelle(ANumero, params, cSeparateur, resultat);
    return resultat;
}

QString TImpChoixRendu::StrRegroupementSelonRendu(uint32_t ANumero, TypeEnsembleRendu ARendu) const {
    const TypeRessource* r = nullptr;
    if (!FBase.ObjetRequis<TXiRessource>()->TrouverPointeurArticle(ANumero, r)) return {};
    TypeParametresAffichage params;
    if (Contient(ARendu, impAffCode)) params.Inclure(P::PAI_Code);
    // Same fallback as for teachers: an empty code brings in the name, whatever the set says.
    if (Contient(ARendu, impAffLibelle) || r->Code.isEmpty()) params.Inclure(P::PAI_Nom);
    QString resultat;
    FBase.ObjetRequis<TRequetesVisuGroupe>()->GetLibelle(ANumero, params, cSeparateur, resultat);
    return resultat;
}

QString TImpChoixRendu::StrSalleSelonRendu(uint32_t ANumero, TypeEnsembleRendu ARendu) const {
    const TypeRessource* r = nullptr;
    if (!FBase.ObjetRequis<TXiRessource>()->TrouverPointeurArticle(ANumero, r)) return {};
    TypeParametresAffichage params;
    bool texte = false;
    if (Contient(ARendu, impAffSalleCode)) {
        params.Inclure(P::PAI_Code);
        texte = texte || !r->Code.isEmpty();
    }
    if (Contient(ARendu, impAffSalleLibLong)) {
        params.Inclure(P::PAI_LibelleLong);
        // A requested long label counts as text without a look at the row, unlike the code above,
        // so it keeps the name from being added.
        texte = true;
    }
    // The site does not count as text: a set holding only the site gives both name and site.
    if (Contient(ARendu, impAffSalleSite)) params.Inclure(P::PAI_Site);
    if (Contient(ARendu, impAffSalleNom) || !texte) params.Inclure(P::PAI_Nom);
    QString resultat;
    FBase.ObjetRequis<TRequetesVisuSalle>()->GetLibelle(ANumero, params, cSeparateur, resultat);
    return resultat;
}

QString TImpChoixRendu::StrDiplomeTDOptionSelonRenduEtParams(uint32_t ANumero, const TRenduCoursOV& ARendu,
                                                             const TypeParametresAffichage&) const {
    const TypeRessource* r = nullptr;
    if (!FBase.ObjetRequis<TXiRessource>()->TrouverPointeurArticle(ANumero, r)) return {};
    TypeParametresAffichage params;
    params.Inclure(P::PAI_SansChevrons);
    // This helper and the next apply the same rule to two families of parameters, one for a degree
    // group and one for a TD part or option. Both add to params, so just one of them may run for a
    // row.
    auto flagsDiplome = [&](TypeEnsembleRendu AR) {
        if (Contient(AR, impAffCode)) params.Inclure(P::PAI_CodeDiplome);
        if (Contient(AR, impAffLibLong)) params.Inclure(P::PAI_LibelleLongDiplome);
        // Without a code the name stands in, unless the long label was requested. For a row with
        // an empty code, a set of code alone gives the name, while code plus long label gives no
        // name.
        if (Contient(AR, impAffLibelle) || (r->Code.isEmpty() && !Contient(AR, impAffLibLong)))
            params.Inclure(P::PAI_NomDiplome);
    };
    auto flagsPartie = [&](TypeEnsembleRendu AP) {
        if (Contient(AP, impAffCode)) params.Inclure(P::PAI_CodeTDOpt);
        if (Contient(AP, impAffLibLong)) params.Inclure(P::PAI_LibelleLongTDOpt);
        if (Contient(AP, impAffLibelle) || (r->Code.isEmpty() && !Contient(AP, impAffLibLong)))
            params.Inclure(P::PAI_NomTDOpt);
    };
    // The row's own kind picks which of the rendering's three sets applies, so the caller need not
    // know whether the number is a group, a part or an option.
    switch (r->Genre) {
        case TypeGenreRessource::Classe:
            flagsDiplome(ARendu.FRenduDiplome);
            break;
        case TypeGenreRessource::TD:
            flagsPartie(ARendu.FRenduTD);
            break;
        case TypeGenreRessource::Option:
            flagsPartie(ARendu.FRenduOption);
            break;
        default:
            break;
    }
    QString resultat;
    FBase.ObjetRequis<TRequetesVisuClasse>()->GetLibelle(ANumero, params, cSeparateur, resultat);
    // Blanks left at either end of the composed label are removed.
    return resultat.trimmed();
}

}  // namespace orv
