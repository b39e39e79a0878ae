/*
 * Turns rows of the person tables into display text. Each kind's LireIndividu copies one row into
 * a TIndividuVisu, and the shared base answers civility, formatted name and address from that
 * copy, so a kind supplies its reader and, where it differs, its format limits. Teachers and
 * students also build a text straight from the row under display options, a separate path that
 * does not use the numbered formats. The row lookups ask for a null pointer when the number is
 * absent and test it before reading any field.
 */
#include "model/visu/RequetesVisuPersonnes.h"

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/ResourceString.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/planning/Stage.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/TablesUtilisateurs.h"
#include "model/visu/RequetesVisu.h"
#include "platform/Locale.h"

namespace orv {

ORV_RESOURCESTRING(RequetesVisuPersonnes_RS_Et, u"et");

namespace {

// The first character in upper case; empty for an empty text.
QString InitialeVisuPersonnes(const QString& ATexte) {
    return ATexte.isEmpty() ? QString() : AnsiUpperCase(ATexte.left(1));
}

// SupprimerBlancs edits its argument in place, so the parameter is taken by value to leave the
// caller's text as it was.
QString RognerVisuPersonnes(QString ATexte) {
    SupprimerBlancs(ATexte);
    return ATexte;
}

// The first word of a trimmed text, up to its first space.
QString PremierMotVisuPersonnes(const QString& ATexte) {
    const QString t = RognerVisuPersonnes(ATexte);
    const qsizetype espace = t.indexOf(u' ');
    return espace < 0 ? t : t.left(espace);
}

}  // namespace

QString InitialesDuPrenom(const QString& APrenom) {
    QString t = RognerVisuPersonnes(APrenom);
    // Leading hyphens are skipped before the first word is taken: "- marie" becomes " marie",
    // which PremierMotVisuPersonnes trims to "marie", giving "M.". Otherwise the first word would
    // be the lone hyphen and no initial would come out.
    qsizetype debut = 0;
    while (debut < t.size() && t[debut] == u'-') ++debut;
    const QString mot = PremierMotVisuPersonnes(t.mid(debut));
    QString resultat;
    // Empty parts are dropped because each part adds a dot even without an initial: "jean--pierre"
    // gives "J.-P." with no stray dot between.
    for (const QString& partie : mot.split(u'-', Qt::SkipEmptyParts)) {
        if (!resultat.isEmpty()) resultat += u'-';
        resultat += InitialeVisuPersonnes(partie) + u'.';
    }
    return resultat;
}

// For civility "M.", name "Durand" and first name "Paul", format 4 gives "M. Durand Paul", 6 gives
// "M. Durand P.", 9 gives "M. P. Durand" and 11 gives "M. Paul Durand". Formats 12, 15, 16 and 17
// are aliases of 2, 2, 3 and 4. Numbers inside the range without a case, such as 13 or 18, end in
// empty text.
QString NomFormateIndividu(const TIndividuVisu& AIndividu, int32_t AFormat, int32_t AFormatMax,
                           bool AAvecPremierPrenom) {
    if (AFormat < 0 || AFormat > AFormatMax) return {};
    const QString& n = AIndividu.Nom;
    const QString& p = AIndividu.Prenom;
    // The separating space belongs to the prefix, so a person without civility gets no gap before
    // the name.
    const QString c = AIndividu.Civilite.isEmpty() ? QString() : AIndividu.Civilite + u' ';
    const auto nomPrenom = [&] { return p.isEmpty() ? n : n + u' ' + p; };
    const auto nomInitiale = [&] { return p.isEmpty() ? n : n + u' ' + InitialeVisuPersonnes(p) + u'.'; };
    const auto initialeNom = [&] {
        QString t = p.isEmpty() ? QString() : InitialeVisuPersonnes(p) + u'.';
        if (!n.isEmpty()) t += u' ' + n;
        return t;
    };
    const auto prenomNom = [&] { return n.isEmpty() ? p : p + u' ' + n; };
    QString t;
    switch (AFormat) {
        case 0:
            t = n;
            break;
        case 1:
            t = c + n;
            break;
        case 2:
        case 12:
        case 15:
            t = p;
            break;
        case 3:
        case 16:
            t = nomPrenom();
            break;
        case 4:
        case 17:
            t = c + nomPrenom();
            break;
        case 5:
            t = nomInitiale();
            break;
        case 6:
            t = c + nomInitiale();
            break;
        case 7:
            // The name's initial comes first: "Durand" and "Paul" give "DP". The trim must precede
            // the length test, so that a blank is not counted as an initial; a single remaining
            // letter takes a dot, as in "D.".
            t = RognerVisuPersonnes(InitialeVisuPersonnes(n) + InitialeVisuPersonnes(p));
            if (t.size() == 1) t += u'.';
            break;
        case 8:
            t = initialeNom();
            break;
        case 9:
            t = c + initialeNom();
            break;
        case 10:
            t = prenomNom();
            break;
        case 11:
            t = c + prenomNom();
            break;
        case 20:
            // Guardians, company heads, supervisors and staff keep the default maximum of 20, so
            // format 20 passes the range test for them and this flag is what leaves it empty.
            // Teachers stop at 17 and are refused earlier.
            if (AAvecPremierPrenom) t = PremierMotVisuPersonnes(p);
            break;
        default:
            break;
    }
    // The trim removes what an absent piece leaves at the ends: format 1 with an empty name builds
    // "M. " and returns "M.".
    return RognerVisuPersonnes(t);
}

// --- what every kind shares ---

QString TRequetesVisuIndividu::GetLibelleCivilite(uint32_t ACivilite) {
    return FCivilites ? FCivilites->NomCivilite(ACivilite) : QString();
}
// The staff kind passes null for both the place and the country list, so these two lookups must
// accept a missing list.
QString TRequetesVisuIndividu::GetLibelleLieu(uint32_t ALieu) {
    return FLieux ? FLieux->LibelleLieu(ALieu) : QString();
}
QString TRequetesVisuIndividu::GetLibellePays(uint32_t APays) {
    return FPays ? FPays->NomPays(APays) : QString();
}

QString TRequetesVisuIndividu::GetCivilite(uint32_t ANumero) {
    TIndividuVisu i;
    return LireIndividu(ANumero, i) ? i.Civilite : QString();
}

// The reader, the highest format and the first-first-name flag are virtual, so the same number can
// give text for one kind and none for another.
QString TRequetesVisuIndividu::GetNomFormate(uint32_t ANumero, int32_t AFormat) {
    TIndividuVisu i;
    return LireIndividu(ANumero, i) ? NomFormateIndividu(i, AFormat, FormatMax(), AvecPremierPrenom())
                                    : QString();
}

// Each use defines one getter. Expression is evaluated only after the person is found and has an
// address, and it may use a, which refers to the local copy; the QString result is built before
// that copy goes away. Town and country are stored as numbers, so their expressions go through the
// label lookups.
#define ORV_VISU_CHAMP_ADRESSE(Operation, Expression)               \
    QString TRequetesVisuIndividu::Operation(uint32_t ANumero) {    \
        TIndividuVisu i;                                            \
        if (!LireIndividu(ANumero, i) || !i.AvecAdresse) return {}; \
        const TypeAdresse& a = i.Adresse;                           \
        return Expression;                                          \
    }
ORV_VISU_CHAMP_ADRESSE(GetAdresse1, a.Adresse1)
ORV_VISU_CHAMP_ADRESSE(GetAdresse2, a.Adresse2)
ORV_VISU_CHAMP_ADRESSE(GetAdresse3, a.Adresse3)
ORV_VISU_CHAMP_ADRESSE(GetAdresse4, a.Adresse4)
ORV_VISU_CHAMP_ADRESSE(GetCodePostal, a.CodePostal)
ORV_VISU_CHAMP_ADRESSE(GetVille, GetLibelleLieu(a.Ville))
ORV_VISU_CHAMP_ADRESSE(GetPays, GetLibellePays(a.NumeroPays))
#undef ORV_VISU_CHAMP_ADRESSE

QString TRequetesVisuIndividu::GetComplementAdresse(uint32_t) {
    // Answers without reading the row, so the text is empty even for a number that exists.
    return {};
}

// --- teachers ---

bool TRequetesVisuProfesseur::LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) {
    const TypeRessource* r = FRessources->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
    if (!r) return false;
    // The values follow the field order of TIndividuVisu. The first three are all text, so
    // swapping two would still compile; a change to the struct must be carried to every
    // LireIndividu. When a reader returns false, AIndividu is left untouched.
    AIndividu = {GetLibelleCivilite(r->NumeroCivilite), r->Nom, r->Prenom, true, r->Adresse};
    return true;
}

// With code, civility, upper-case name and first-name initials asked for and " - " as separator,
// the text grows from "DUR" to "DUR - ", then "DUR - M. ", and ends as "DUR - M. DURAND P.".
void TRequetesVisuProfesseur::GetLibelle(uint32_t AProfesseur, const TypeParametresAffichage& AOptions,
                                         const QString& ASeparateur, QString& ATexte) {
    using enum TypeParametreAffichage;
    ATexte.clear();
    const TypeRessource* r = FRessources->GetPointeurArticle(AProfesseur, TModeArticleAbsent::Nul);
    if (!r) return;
    const bool civilite = AOptions.Contient(PAI_Civilite);
    const bool nom = AOptions.Contient(PAI_Nom);
    const bool prenom = AOptions.Contient(PAI_Prenom);
    if (AOptions.Contient(PAI_Code) && !r->Code.isEmpty()) {
        ATexte = r->Code;
        if (civilite || nom || prenom) ATexte += ASeparateur;
    }
    if (civilite) {
        const QString c = GetLibelleCivilite(r->NumeroCivilite);
        ATexte += c;
        // The civility is trimmed for the test only: one made of blanks gets no further space
        // after it.
        if (!RognerVisuPersonnes(c).isEmpty() && (nom || prenom)) ATexte += u' ';
    }
    if (nom) {
        ATexte += AOptions.Contient(PAI_EnMajuscule) ? AnsiUpperCase(r->Nom) : r->Nom;
        if (!ATexte.isEmpty() && prenom) ATexte += u' ';
    }
    if (prenom) ATexte += AOptions.Contient(PAI_InitialeDuPrenom) ? InitialesDuPrenom(r->Prenom) : r->Prenom;
    // The default also applies when the requested pieces are empty: PAI_Prenom alone, for a
    // teacher without a first name, gives the name as stored, without PAI_EnMajuscule.
    if (ATexte.isEmpty() && !AOptions.Contient(PAI_SansValeurParDefaut)) ATexte = r->Nom;
}

void TRequetesVisuProfesseur::Trier(const TCardinalDynArray& AProfesseurs, TCardinalDynArray& ATries,
                                    uint32_t AOptionsTri) {
    TrierRessourcesParCle(FRessources, AProfesseurs, ATries, AOptionsTri);
}

// --- students ---

bool TRequetesVisuEleve::LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) {
    const TypeEleve* e = FEleves->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
    if (!e) return false;
    AIndividu = {GetLibelleCivilite(e->NumeroCivilite), e->Nom, e->Prenom, true, e->Adresse};
    return true;
}

void TRequetesVisuEleve::GetLibelle(uint32_t AEleve, const TypeParametresAffichage& AOptions,
                                    QString& ATexte) {
    using enum TypeParametreAffichage;
    ATexte.clear();
    const TypeEleve* e = FEleves->GetPointeurArticle(AEleve, TModeArticleAbsent::Nul);
    if (!e) return;
    if (AOptions.Contient(PAI_Civilite)) {
        const QString c = GetLibelleCivilite(e->NumeroCivilite);
        if (!c.isEmpty()) ATexte += c + u' ';
    }
    if (AOptions.Contient(PAI_Nom))
        ATexte += AOptions.Contient(PAI_EnMajuscule) ? AnsiUpperCase(e->Nom) : e->Nom;
    // The space depends on the text so far, not on PAI_Prenom: PAI_Nom alone gives "Durand " with
    // its space, while GetNom gives the bare name. Empty text must stay empty here, or the default
    // below would never apply.
    if (!ATexte.isEmpty()) ATexte += u' ';
    if (AOptions.Contient(PAI_Prenom))
        ATexte += AOptions.Contient(PAI_InitialeDuPrenom) ? InitialesDuPrenom(e->Prenom) : e->Prenom;
    if (ATexte.isEmpty() && !AOptions.Contient(PAI_SansValeurParDefaut)) ATexte = e->Nom;
}

QString TRequetesVisuEleve::GetNom(uint32_t AEleve) {
    const TypeEleve* e = FEleves->GetPointeurArticle(AEleve, TModeArticleAbsent::Nul);
    return e ? e->Nom : QString();
}

QString TRequetesVisuEleve::GetLieuNaissance(uint32_t AEleve) {
    const TypeEleve* e = FEleves->GetPointeurArticle(AEleve, TModeArticleAbsent::Nul);
    return e ? GetLibelleLieu(e->InfoNaissance.NumeroLieu) : QString();
}

QString TRequetesVisuEleve::GetLibelleNationalite(uint32_t APays) {
    // Unlike GetLibellePays, this reads the country list without a null test, so the student
    // queries must be built with one.
    const TypePays* p = FPays->GetPointeurArticle(APays, TModeArticleAbsent::Nul);
    return p ? p->Nationalite : QString();
}

QString TRequetesVisuEleve::GetNationalite(uint32_t AEleve) {
    const TypeEleve* e = FEleves->GetPointeurArticle(AEleve, TModeArticleAbsent::Nul);
    // The nationality is held as a country number; the wording comes from that country's row.
    return e ? GetLibelleNationalite(e->InfoNaissance.Nationalite) : QString();
}

void TRequetesVisuEleve::GetDateEntree(uint32_t AEleve, uint32_t ARessource, QString& ATexte) {
    const TDateTime d = FRelationsEleves->DerniereDateEntree(AEleve, ARessource);
    // A date that is not above zero counts as no date and gives empty text.
    ATexte = d > 0 ? DateToStr(d) : QString();
}

void TRequetesVisuEleve::GetDateSortie(uint32_t AEleve, uint32_t ARessource, QString& ATexte) {
    const TDateTime d = FRelationsEleves->DerniereDateSortie(AEleve, ARessource);
    ATexte = d > 0 ? DateToStr(d) : QString();
}

// Three classes give "A, B et C" with AAvecEt and "A, B, C" without. A single class gets no
// joiner, since joiners are added only from the second on. The word is loaded as a resource
// string, and the spaces around it are added here.
void TRequetesVisuEleve::GetListeRessources(uint32_t AEleve, bool AAvecEt, QString& ATexte) {
    ATexte.clear();
    if (!FEleves->GetPointeurArticle(AEleve, TModeArticleAbsent::Nul)) return;
    const TypeEnsembleCardinal classes = FRelationsEleves->ClassesDEleve(AEleve);
    const int32_t nombre = classes.Count();
    for (int32_t i = 0; i < nombre; ++i) {
        if (i > 0)
            ATexte += AAvecEt && i == nombre - 1 ? u' ' + LoadResString(RequetesVisuPersonnes_RS_Et) + u' '
                                                 : QStringLiteral(", ");
        ATexte += FVisuRessources->GetNom(classes[i]);
    }
}

// --- guardians, companies, supervisors, staff ---

bool TRequetesVisuResponsable::LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) {
    const TypeResponsable* r = FResponsables->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
    if (!r) return false;
    // The whole Prenoms text fills the one first-name slot, so formats showing the first name show
    // all of it, and those using an initial take its first letter.
    AIndividu = {GetLibelleCivilite(r->NumeroCivilite), r->Nom, r->Prenoms, true, r->Adresse};
    return true;
}

bool TRequetesVisuEntreprise::LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) {
    const TypeEntreprise* e = FEntreprises->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
    if (!e) return false;
    // Civility and names come from the company's responsible person, but the address is the
    // company's own.
    AIndividu = {GetLibelleCivilite(e->Responsable.NumeroCivilite), e->Responsable.Nom,
                 e->Responsable.Prenoms, true, e->Adresse};
    return true;
}

bool TRequetesVisuMaitreDeStage::LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) {
    const TypeMaitreDeStage* m = FMaitres->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
    if (!m) return false;
    // The address starts as absent and is switched on only if the company row is found. A
    // supervisor without one still has a name, and the address getters give empty text.
    AIndividu = {GetLibelleCivilite(m->NumeroCivilite), m->Nom, m->Prenoms, false, {}};
    if (const TypeEntreprise* e =
            FEntreprises->GetPointeurArticle(m->NumeroEntreprise, TModeArticleAbsent::Nul)) {
        AIndividu.AvecAdresse = true;
        AIndividu.Adresse = e->Adresse;
    }
    return true;
}

bool TRequetesVisuLogisticiens::LireIndividu(uint32_t ANumero, TIndividuVisu& AIndividu) {
    const TypePersonnel* p = FPersonnels->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
    if (!p) return false;
    // Two links lead to the user: NoTableExterne finds the local copy, whose NoOriginal finds the
    // row in the users base. A zero number, a missing row or an unavailable users base breaks the
    // chain and falls through to the staff member's own record.
    if (p->NoTableExterne != 0)
        if (const TypeCopieUtilisateur* copie =
                FCopiesUtilisateurs->GetPointeurArticle(p->NoTableExterne, TModeArticleAbsent::Nul))
            if (TXiUtilisateur* utilisateurs = GetXiUtilisateur())
                if (const TypeUtilisateur* u =
                        utilisateurs->GetPointeurArticle(copie->NoOriginal, TModeArticleAbsent::Nul)) {
                    // The user row holds its civility as text, so it is taken directly; the staff
                    // record below holds a number that needs the lookup.
                    AIndividu = {u->Civilite, u->Nom, u->Prenom, false, {}};
                    return true;
                }
    AIndividu = {GetLibelleCivilite(p->NumeroCivilite), p->Nom, p->Prenoms, false, {}};
    return true;
}

}  // namespace orv
