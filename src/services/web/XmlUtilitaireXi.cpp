/*
 * Links XML elements to the planning's tables: elements carry an article's identifier in "N",
 * while the code works with the article's number in its table. TXmlUtilitaireXi converts between
 * the two, finds elements by identifier, kind or label, and replaces the negative numbers standing
 * for articles not yet created. Two dispatchers choose the helper of the right table from a kind,
 * and the publication helper writes the published settings as a tree of categories. TXmlDonnee
 * builds one helper per table from the database, then the dispatchers, which borrow helpers
 * already built.
 */
#include "services/web/XmlUtilitaireXi.h"

#include <algorithm>

#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/Eleve.h"
#include "model/planning/Famille.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Matiere.h"
#include "model/planning/Programmes.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Ressource.h"
#include "model/reference/Calendrier.h"
#include "model/reference/Personnel.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"

namespace orv {

namespace {

// The field AChamp of live article n of ATable; empty otherwise.
template <class X, class C>
QString ChampArticle(X* ATable, uint32_t n, C AChamp) {
    // Number 0 designates no article, so it is answered without consulting the table.
    if (!ATable || n == 0) return {};
    const auto* a = ATable->GetPointeurArticle(n, TModeArticleAbsent::Nul);
    // The field is copied out, so nothing keeps the article's pointer after the call.
    return a ? a->*AChamp : QString();
}

// Builds a helper whose labels are the field AChamp of its table's articles. The function captures
// the table's pointer, which must outlive the helper, and reads the field at each request, so a
// renamed article gives its new label. Without a database the table is nil and labels are empty.
template <class X, class C>
std::unique_ptr<TXmlUtilitaireXiOv> UtilitaireChamp(TBaseXiOV* ABase, C AChamp) {
    X* table = ABase ? ABase->Objet<X>() : nullptr;
    return std::make_unique<TXmlUtilitaireXiOv>(
        table, [table, AChamp](uint32_t n) { return ChampArticle(table, n, AChamp); });
}

// Passes the table alone, for articles that have no label field to read.
template <class X>
std::unique_ptr<TXmlUtilitaireXiOv> UtilitaireSansLibelle(TBaseXiOV* ABase) {
    return std::make_unique<TXmlUtilitaireXiOv>(ABase ? ABase->Objet<X>() : nullptr);
}

}  // namespace

QString LibelleCalendrierXml(TBaseXiOV* ABase, uint32_t ANumero) {
    const QString libelle =
        ChampArticle(ABase ? ABase->Objet<TXiCalendrier>() : nullptr, ANumero, &TypeCalendrier::Libelle);
    // No database, number 0, an absent calendar and a calendar with an empty label all end up here
    // with the same default text.
    return libelle.isEmpty() ? QStringLiteral("Défaut") : libelle;
}

// ---- TXmlUtilitaireXi

QString TXmlUtilitaireXi::StrLibelle(uint32_t) {
    // The base has no labels to offer, so CreerNoeud writes "L" only when its caller passes one,
    // unless a derived helper supplies it.
    return {};
}

TNoeudXml TXmlUtilitaireXi::CreerNoeud(TNoeudXml ANoeud, const QString& ANom, uint32_t ANumero,
                                       int32_t AGenre, const QString& ALibelle, bool /*AAvecIndex*/,
                                       bool AAvecDoublon) {
    // The caller's label wins over the table's. The table's label is read before the search for an
    // existing element, so a reader that rejects an unknown number does so even when no element
    // would be created.
    const QString libelle = ALibelle.isEmpty() ? StrLibelle(ANumero) : ALibelle;
    // "N" receives the identifier, not the number, which is why readers convert it back through
    // NumeroParIdent.
    const uint32_t ident = Ident(ANumero);
    if (!AAvecDoublon)
        if (TNoeudXml existant = GetNoeudParIdent(ANoeud, ANom, ident)) return existant;
    TNoeudXml e = AjouterNoeud(ANoeud, ANom);
    if (!e) return nullptr;
    if (AGenre >= 0) AjouterAttribut(e, QString(), QStringLiteral("G"), AGenre);
    // Written even when the identifier is 0, unlike the kind and the label, which are left out
    // when not given.
    AjouterAttribut(e, QString(), QStringLiteral("N"), int64_t(ident));
    if (!libelle.isEmpty()) AjouterAttribut(e, QString(), QStringLiteral("L"), libelle);
    return e;
}

// Here ANumero is written as given, without conversion to an identifier, and no existing element
// is looked for. Negative numbers mean "not given": kind 2, number -1 and position 0 write "G" as
// 2 and "P" as 0, with no "N".
TNoeudXml TXmlUtilitaireXi::CreerCategorie(TNoeudXml APere, const QString& ANom, int32_t AGenre,
                                           int32_t ANumero, const QString& ALibelle, int32_t APosition) {
    TNoeudXml e = AjouterNoeud(APere, ANom);
    if (!e) return nullptr;
    if (AGenre >= 0) AjouterAttribut(e, QString(), QStringLiteral("G"), AGenre);
    if (ANumero >= 0) AjouterAttribut(e, QString(), QStringLiteral("N"), ANumero);
    if (APosition >= 0) AjouterAttribut(e, QString(), QStringLiteral("P"), APosition);
    if (!ALibelle.isEmpty()) AjouterAttribut(e, QString(), QStringLiteral("L"), ALibelle);
    return e;
}

// Packs an article into one text, for places where an element cannot be used. Label "Math",
// identifier 12, kind 3, position 4 and information "x" give [$#L#Math#N#12/3/4/#?#x$]. The parts
// are inserted as they are, with no escaping.
QString TXmlUtilitaireXi::ArticleToString(uint32_t ANumero, const QString& ALibelle, int32_t AGenre,
                                          int32_t APosition, const QString& AChaineInfos) {
    QString r = QStringLiteral("[$");
    if (!ALibelle.isEmpty()) r += QStringLiteral("#L#") + ALibelle;
    r += QStringLiteral("#N#") + QString::number(Ident(ANumero)) + u'/';
    if (AGenre >= 0) r += QString::number(AGenre) + u'/';
    if (APosition >= 0) {
        // An empty kind slot keeps the position in third place: identifier 12 with position 4 and
        // no kind gives #N#12//4/ and not #N#12/4/, which would read as a kind.
        if (AGenre < 0) r += u'/';
        r += QString::number(APosition) + u'/';
    }
    if (!AChaineInfos.isEmpty()) r += QStringLiteral("#?#") + AChaineInfos;
    return r + QStringLiteral("$]");
}

bool TXmlUtilitaireXi::GetNumeroNoeud(uint32_t& ANumero, TNoeudXml ANoeud, const QString& ANom) {
    ANumero = 0;
    uint32_t ident = 0;
    if (!GetIdent(ident, ANoeud, ANom)) return false;
    // Identifier 0 means "no article" and is a valid reading, answered by True with number 0.
    // False is for an element that cannot be read or an identifier that leads to no existing
    // article.
    if (ident == 0) return true;
    // Without a table no identifier can be resolved, so a nonzero one gives False. A nonzero
    // number also proves that FXi is set, which the next line relies on.
    ANumero = FXi ? FXi->NumeroParIdent(ident) : 0;
    if (ANumero != 0 && !FXi->ArticleExiste(ANumero)) ANumero = 0;  // a deleted article is none
    return ANumero != 0;
}

TNoeudXml TXmlUtilitaireXi::GetNoeudParIdent(TNoeudXml ANoeud, const QString& ANom, uint32_t AIdent) {
    TNoeudXml c = nullptr;
    // ANom must be given: GetFirst does not take an empty name as a wildcard. The first match in
    // document order wins.
    for (GetFirst(c, ANoeud, ANom); c; GetNext(c, ANoeud, ANom)) {
        uint32_t ident = 0;
        if (GetIdent(ident, c, QString()) && ident == AIdent) return c;
    }
    return nullptr;
}

TNoeudXml TXmlUtilitaireXi::GetNoeudParNumero(TNoeudXml ANoeud, const QString& ANom, uint32_t ANumero) {
    // Elements hold identifiers, so the number is converted once before the search.
    return GetNoeudParIdent(ANoeud, ANom, Ident(ANumero));
}

TNoeudXml TXmlUtilitaireXi::GetCategorieParGenre(TNoeudXml ANoeud, const QString& ANom, uint32_t AGenre) {
    TNoeudXml c = nullptr;
    for (GetFirst(c, ANoeud, ANom); c; GetNext(c, ANoeud, ANom)) {
        uint32_t genre = 0;
        // A category without "G" reads as kind 0, so a search for 0 can return it.
        GetGenre(genre, c, QString());
        if (genre == AGenre) return c;
    }
    return nullptr;
}

TNoeudXml TXmlUtilitaireXi::GetCategorieParLibelle(TNoeudXml ANoeud, const QString& ANom,
                                                   const QString& ALibelle) {
    TNoeudXml c = nullptr;
    for (GetFirst(c, ANoeud, ANom); c; GetNext(c, ANoeud, ANom)) {
        QString libelle;
        // GetLibelle gives line breaks as CR LF, so a label of several lines in ALibelle must use
        // the same form to match. The comparison is exact, case included.
        GetLibelle(libelle, c, QString());
        if (libelle == ALibelle) return c;
    }
    return nullptr;
}

bool TXmlUtilitaireXi::GetLibelle(QString& AValeur, TNoeudXml ANoeud, const QString& ANom) {
    // The answer is not used: a missing category or attribute leaves an empty label, and the
    // method still returns True, unlike the GetLibelle it hides.
    GetAttribut(AValeur, GetCategorie(ANoeud, ANom), QString(), QStringLiteral("L"));
    AValeur = AvecRetoursCRLF(AValeur);
    return true;
}

bool TXmlUtilitaireXi::GetEtat(TypeXmlEtatNoeud& AGenreEtat, TNoeudXml ANoeud, const QString& ANom) {
    AGenreEtat = TypeXmlEtatNoeud::XmlEtatNoeud_Aucun;
    uint32_t e = 0;
    if (!GetCardinalAttribut(e, ANoeud, ANom, QStringLiteral("E"))) return false;
    // Numbers outside 1 to 3 are not cast, which keeps AGenreEtat within the known states: an "E"
    // of 7 gives XmlEtatNoeud_Aucun with True.
    if (e >= 1 && e <= 3) AGenreEtat = TypeXmlEtatNoeud(e);
    return true;
}

std::vector<uint32_t> TXmlUtilitaireXi::GetListeIdents(TNoeudXml ANoeud, const QString& ANom,
                                                       const ListeXmlEtatNoeud& AEtats) {
    std::vector<uint32_t> idents;
    if (!ANoeud) return idents;
    // Converted once, before the loop, and kept alive because the comparison uses its buffer.
    const QByteArray nom = ANom.toUtf8();
    for (TNoeudXml c = ANoeud->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        // An empty ANom accepts elements of any name here, unlike the searches built on GetFirst.
        if (!ANom.isEmpty() && !xmlStrEqual(c->name, reinterpret_cast<const xmlChar*>(nom.constData())))
            continue;
        uint32_t ident = 0;
        GetIdent(ident, c, QString());
        // Identifier 0 designates no article, so such elements do not enter the list.
        if (ident == 0) continue;
        // An empty AEtats means no filter. Otherwise an element without "E" has the state
        // XmlEtatNoeud_Aucun and is kept only when the caller lists that state. Repeated
        // identifiers stay repeated, in document order.
        if (!AEtats.empty()) {
            TypeXmlEtatNoeud etat{};
            GetEtat(etat, c, QString());
            if (std::find(AEtats.begin(), AEtats.end(), etat) == AEtats.end()) continue;
        }
        idents.push_back(ident);
    }
    return idents;
}

bool TXmlUtilitaireXi::GetListeNumeroNoeud(std::vector<uint32_t>& AListe, TNoeudXml ANoeud,
                                           const QString& ANom, const ListeXmlEtatNoeud& AEtats) {
    // Numbers are appended to what AListe already holds; a caller that wants a fresh list must
    // empty it first. Identifiers unknown to the table are skipped without changing the answer.
    for (const uint32_t ident : GetListeIdents(ANoeud, ANom, AEtats))
        if (const uint32_t n = FXi ? FXi->NumeroParIdent(ident) : 0) AListe.push_back(n);
    return true;
}

namespace {

// The attribute's value read as a signed number, as the signed reading of an attribute
// gives it.
int32_t EntierAttribut(xmlAttrPtr AAttribut) {
    // The content is gathered by libxml2, so a value made of several nodes is read whole. The copy
    // is ours to free once converted.
    xmlChar* valeur = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(AAttribut));
    const int32_t n = THttpChaine::StringToInteger(TexteXml(valeur));
    xmlFree(valeur);
    return n;
}

// Whether the attribute reads as AVirtuel (not 0), whose canonical text is ATexteVirtuel.
// A text of at most 9 characters that starts with a digit 1 to 9, or with "-" and such a
// digit, reads either as its own decimal number, spelt only so, or (with any other
// character in it) as 0: it reads as AVirtuel exactly when it is that text. That is all the
// web side writes, compared in place; any other spelling ("-05", a number beyond 32 bits,
// hexadecimal, leading spaces) goes through the signed reading itself.
bool LitLeVirtuel(xmlAttrPtr AAttribut, const xmlChar* ATexteVirtuel, int32_t AVirtuel) {
    const xmlNode* texte = AAttribut->children;
    // Zero cannot use the quick comparison, because an unreadable text also reads as 0 and would
    // be missed. A value that is not a single text node goes to the full reading too.
    if (AVirtuel != 0 && texte && texte->type == XML_TEXT_NODE && !texte->next && texte->content) {
        const xmlChar* t = texte->content;
        // For a lone "-", the second character is the terminating zero, which fails the digit test
        // below.
        const xmlChar premier = t[0] == '-' ? t[1] : t[0];
        // Nine characters reach at most 999999999, which fits in 32 bits, so the number cannot
        // overflow and equal texts mean equal numbers. For the virtual number -3, "-3" is settled
        // here, while "-03" has 0 as its first digit and takes the full reading.
        if (premier >= '1' && premier <= '9' && xmlStrlen(t) <= 9) return xmlStrEqual(t, ATexteVirtuel);
    }
    return EntierAttribut(AAttribut) == AVirtuel;
}

}  // namespace

bool TXmlUtilitaireXi::ActualiserNumeros(TNoeudXml ANoeud, int32_t ANumeroVirtuel, uint32_t ANumeroCree) {
    if (!ANoeud) return true;
    // Both texts are built once, and the raw pointers below point into these arrays, so the arrays
    // must live until the walk ends.
    const QByteArray virtuel = QByteArray::number(ANumeroVirtuel);
    const QByteArray nouveau = QByteArray::number(Ident(ANumeroCree));
    const auto* texteVirtuel = reinterpret_cast<const xmlChar*>(virtuel.constData());
    const auto* n = reinterpret_cast<const xmlChar*>("N");
    // Depth first, each element before its descendants, without recursion. "N" is read in
    // place: no copy of any text but for an unusual spelling.
    TNoeudXml c = ANoeud->children;
    // ANoeud itself is not examined, only its descendants. With children A (holding B) and C, the
    // walk visits A, B, climbs back to A, moves to C, climbs to ANoeud and stops.
    while (c) {
        if (c->type == XML_ELEMENT_NODE) {
            // The new value is the identifier of the created article. Other elements keep their
            // "N", so several virtual numbers can coexist in one tree and be replaced one call at
            // a time.
            if (xmlAttrPtr a = xmlHasProp(c, n); a && LitLeVirtuel(a, texteVirtuel, ANumeroVirtuel))
                xmlSetProp(c, n, reinterpret_cast<const xmlChar*>(nouveau.constData()));
            if (c->children) {
                c = c->children;
                continue;
            }
        }
        while (c && !c->next && c != ANoeud) c = c->parent;
        // Reaching ANoeud again means its subtree is finished. Without this test the walk would
        // continue into ANoeud's own siblings.
        if (!c || c == ANoeud) break;
        c = c->next;
    }
    return true;
}

bool TXmlUtilitaireXi::RemplacerNumerosVirtuelsDeNumeroDeNoeud(TNoeudXml ANoeudCible,
                                                               uint32_t ANumeroArticleCree,
                                                               TNoeudXml ANoeudSource,
                                                               const QString& ANomNoeudSource) {
    int32_t n = 0;
    // Negative numbers mark articles not yet created; 0 or more means there is nothing to replace,
    // and the answer is False. The number is copied into n before the update, so the source may
    // itself lie inside ANoeudCible and be rewritten. With a source at -2 and a created article of
    // identifier 57, descendants numbered -2 become 57.
    if (!GetIdentEntier(n, ANoeudSource, ANomNoeudSource) || n >= 0) return false;
    ActualiserNumeros(ANoeudCible, n, ANumeroArticleCree);
    return true;
}

// ---- TXmlUtilitaireXiRessourceInternet

TXmlUtilitaireXi* TXmlUtilitaireXiRessourceInternet::Utilitaire(TypeHttpRessourceInternet AGenre) const {
    // Kinds with a table of their own get that table's helper; the others share the resource
    // table, where the article's Genre tells them apart. A kind added to the enumeration falls
    // into the default and is treated as a resource until it has its own case.
    switch (AGenre) {
        case TypeHttpRessourceInternet::RessourceInternetEtudiants:
            return FEleve;
        case TypeHttpRessourceInternet::RessourceInternetAdministratifs:
            return FUtilisateur;
        case TypeHttpRessourceInternet::RessourceInternetMatiere:
            return FMatiere;
        case TypeHttpRessourceInternet::RessourceInternetPersonnel:
            return FPersonnel;
        case TypeHttpRessourceInternet::RessourceInternetAucune:
            return nullptr;
        default:
            return FRessource;
    }
}

bool TXmlUtilitaireXiRessourceInternet::GetNumeroEtGenre(uint32_t& ANumero, TypeHttpRessourceInternet& AGenre,
                                                         TNoeudXml ANoeud, const QString& ANom) {
    ANumero = 0;
    AGenre = TypeHttpRessourceInternet::RessourceInternetAucune;
    // A missing element is a valid way to give no resource, hence True with number 0 and no kind.
    if (!Existe(ANoeud, ANom)) return true;
    // The "none" kind is passed as the last value, so it bounds the numbers accepted from "G".
    GetGenreEnum(AGenre, ANoeud, ANom, TypeHttpRessourceInternet::RessourceInternetAucune);
    if (AGenre == TypeHttpRessourceInternet::RessourceInternetAucune) return true;
    TXmlUtilitaireXi* u = Utilitaire(AGenre);
    if (!u) return false;
    const bool lu = u->GetNumeroNoeud(ANumero, ANoeud, ANom);
    // GetNumeroNoeud accepts identifier 0, but an element that announces a kind must designate an
    // article, so 0 is refused here.
    if (!lu || ANumero == 0) return false;
    // With a separate table, finding the article there already proves its kind. Only the shared
    // resource table needs the check that follows.
    if (u != FRessource) return true;
    TypeGenreRessource attendu{};
    switch (AGenre) {
        case TypeHttpRessourceInternet::RessourceInternetEnseignants:
            attendu = TypeGenreRessource::Professeur;
            break;
        case TypeHttpRessourceInternet::RessourceInternetDiplomes:
            attendu = TypeGenreRessource::Classe;
            break;
        case TypeHttpRessourceInternet::RessourceInternetSalles:
            attendu = TypeGenreRessource::Salle;
            break;
        case TypeHttpRessourceInternet::RessourceInternetTD:
            attendu = TypeGenreRessource::TD;
            break;
        case TypeHttpRessourceInternet::RessourceInternetOption:
            attendu = TypeGenreRessource::Option;
            break;
        default:
            // Other kinds sent to the resource table have no Genre to be compared with and are
            // refused.
            return false;
    }
    // Gives nil when the helper's table is not the resource table, which ends in False below.
    const auto* ressources = dynamic_cast<TXiRessource*>(u->Xi());
    const TypeRessource* r =
        ressources ? ressources->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul) : nullptr;
    // The kind in "G" comes from the document and must agree with the article: a "G" announcing a
    // room with the identifier of a teacher is refused. ANumero and AGenre stay filled in that
    // case, so the caller must test the answer before using them.
    return r && r->Genre == attendu;
}

TNoeudXml TXmlUtilitaireXiRessourceInternet::CreerNoeud(TNoeudXml APere, const QString& ANom,
                                                        uint32_t ANumero,
                                                        TypeHttpRessourceInternet AGenreRessourceInternet,
                                                        const QString& ALibelle, bool AAvecIndex,
                                                        bool AAvecDoublon) {
    TXmlUtilitaireXi* u = Utilitaire(AGenreRessourceInternet);
    // Writing differs from reading: the "none" kind, which has no helper, is written through the
    // resource helper with its own ordinal in "G".
    if (!u) u = FRessource;
    // The helper writes the kind received here, so GetNumeroEtGenre can later choose the same
    // table from "G".
    return u ? u->CreerNoeud(APere, ANom, ANumero, int32_t(AGenreRessourceInternet), ALibelle, AAvecIndex,
                             AAvecDoublon)
             : nullptr;
}

// ---- TXmlUtilitaireXiDemandeur

TNoeudXml TXmlUtilitaireXiDemandeur::CreerNoeud(TNoeudXml APere, const QString& ANom, uint32_t ANumero,
                                                TypeDemandeurDemandeReservation AGenre,
                                                const QString& ALibelle, bool AAvecIndex, bool AAvecDoublon) {
    // Stays nil for a value outside the two kinds below, and nothing is then created.
    TXmlUtilitaireXi* u = nullptr;
    switch (AGenre) {
        case TypeDemandeurDemandeReservation::ddrProfesseur:
            u = FRessource;
            break;
        case TypeDemandeurDemandeReservation::ddrUtilisateur:
            u = FUtilisateur;
            break;
    }
    return u ? u->CreerNoeud(APere, ANom, ANumero, int32_t(AGenre), ALibelle, AAvecIndex, AAvecDoublon)
             : nullptr;
}

// ---- TXmlUtilitaireXiPublicationSurInternet

TXmlUtilitaireXiPublicationSurInternet::TXmlUtilitaireXiPublicationSurInternet(
    TXiPublicationSurInternet* AXi, TParametresConfiguration* AConfiguration)
    : TXmlUtilitaireXiOv(AXi), FPublication(AXi), FConfiguration(AConfiguration) {}

namespace {

// The tabs that only make sense while the planning manages students.
bool OngletDeGestionParEleves(uint32_t AIndice) {
    using O = TypeHttpOngletInternet;
    // The tabs are stored by ordinal in Indice, so the comparison is made on numbers.
    for (const O o : {O::OngletInternetEtudiants, O::OngletInternetSaisieAbsence,
                      O::OngletInternetReleveAbsence, O::OngletInternetAbsences})
        if (AIndice == uint32_t(o)) return true;
    return false;
}

}  // namespace

QString TXmlUtilitaireXiPublicationSurInternet::AjouterParametres(TNoeudXml ANoeud,
                                                                  TNoeudXml /*ANoeudParametres*/,
                                                                  TypeHttpEspace AGenreEspace,
                                                                  uint32_t AIdentPere,
                                                                  bool AAvecIdentificationExterne) {
    if (!FPublication || !ANoeud) return {};
    // Without a configuration, management by students is assumed and no tab is left out on that
    // account.
    const bool gestionParEleves = !FConfiguration || FConfiguration->GestionParEleves();
    // Read once per call: whether the students' space identifies its users itself.
    bool avecIdentification = true;
    // In other cases avecIdentification keeps its initial True, and the table is not consulted.
    if (AGenreEspace == TypeHttpEspace::HttpEspace_Etudiants && !AAvecIdentificationExterne) {
        // A missing setting, or a missing space, reads False.
        const uint32_t espace = FPublication->IdentEspace(TypeHttpEspace::HttpEspace_Etudiants);
        // A space identifier of 0 means the space was not found, and the setting is then not read.
        avecIdentification =
            espace && FPublication->GetValeurBooleen(espace, QStringLiteral("AvecIdentification"), 0);
    }
    const QString onglet = QStringLiteral("Onglet");
    // Depth first, each category's children right under it, siblings in the table's key
    // order. The tree is a few levels deep.
    const std::function<void(uint32_t, TNoeudXml)> ecrire = [&](uint32_t APere, TNoeudXml AParent) {
        // The list is local to each level because the recursion below fills another one while this
        // one is still being walked.
        std::vector<uint32_t> enfants;
        FPublication->ListeVariables(APere, QString(), 0, false, enfants);
        for (const uint32_t n : enfants) {
            const TypePublicationSurInternet* p =
                FPublication->GetPointeurArticle(n, TModeArticleAbsent::Nul);
            // An unpublished category is skipped before the recursion, so its whole branch
            // disappears, published children included.
            if (!p || !p->Publie) continue;
            // A plain variable is a leaf: it is written with its kind and value, and the category
            // rules below do not concern it.
            if (p->TypeVariable != TypeHttpVariable::TypeHttpCategorie) {
                TXmlUtilitaireProduit::CreerVariable(AParent, p->Nom, p->TypeVariable, p->Valeur);
                continue;
            }
            // These rules choose the top-level branches. The home space keeps "Divers" and
            // "PageAccueil" alone; another space drops "PageAccueil" and the "Espace" categories
            // whose index is not its own, and keeps the rest.
            if (p->IdentPere == 0) {
                if (AGenreEspace == TypeHttpEspace::HttpEspace_Accueil) {
                    if (p->Nom != QStringLiteral("Divers") && p->Nom != QStringLiteral("PageAccueil"))
                        continue;
                } else if (p->Nom == QStringLiteral("PageAccueil") ||
                           (p->Nom == QStringLiteral("Espace") && p->Indice != uint32_t(AGenreEspace))) {
                    continue;
                }
            }
            if (p->Nom == onglet) {
                if (!gestionParEleves && OngletDeGestionParEleves(p->Indice)) continue;
                // Without an identification the students' space has no "MesDonnees" tab; no
                // other tab is left out for it.
                if (AGenreEspace == TypeHttpEspace::HttpEspace_Etudiants && !avecIdentification &&
                    !AAvecIdentificationExterne &&
                    p->Indice == uint32_t(TypeHttpOngletInternet::OngletInternetMesDonnees))
                    continue;
                // When users are identified outside, the account tab is left out, whatever the
                // space.
                if (AAvecIdentificationExterne &&
                    p->Indice == uint32_t(TypeHttpOngletInternet::OngletInternetCompte))
                    continue;
            }
            if (!gestionParEleves && p->Nom == QStringLiteral("AccesEspace") && p->Indice == 1) continue;
            // Copied now so that the article's pointer is not needed during the recursion.
            const uint32_t ident = p->Ident;
            // The qualified name reaches the four-argument CreerNoeud hidden by the derived
            // classes. It writes the index in "G" and no "N", since these categories are
            // recognised by name and index.
            TNoeudXml e = TXmlUtilitaireProduit::CreerNoeud(AParent, p->Nom, int32_t(p->Indice), QString());
            // Had the element not been created, e would be nil and the creations below would
            // refuse it, so nothing would be attached elsewhere.
            ecrire(ident, e);
        }
    };
    // Starting from another category than the top writes its children alone, directly under
    // ANoeud. The top-level rules then do not apply to them, their IdentPere being nonzero.
    ecrire(AIdentPere, ANoeud);
    return {};
}

// ---- TXmlDonnee

TXmlDonnee::TXmlDonnee(TBaseXiOV* ABaseXiOv) : FBaseXiOv(ABaseXiOv) {
    // The database may be nil: helpers are still built, with nil tables. It is borrowed, as are
    // its tables, and must outlive this object because the label functions keep pointers to them.
    TBaseXiOV* b = ABaseXiOv;
    FAbsenceEleve = UtilitaireSansLibelle<TXiAbsenceEleve>(b);
    FAnnulationCours = UtilitaireSansLibelle<TXiAnnulationCours>(b);
    // Captures the database rather than the table, because the default label is decided in
    // LibelleCalendrierXml.
    FCalendrier = std::make_unique<TXmlUtilitaireXiOv>(
        b ? b->Objet<TXiCalendrier>() : nullptr, [b](uint32_t n) { return LibelleCalendrierXml(b, n); });
    FCours = UtilitaireSansLibelle<TXiCours>(b);
    FDemandeReservation = UtilitaireSansLibelle<TXiDemandeReservation>(b);
    {
        // The label needs two tables: the attached document gives the number of an external file,
        // and that file gives the name.
        TXiDocumentJoint* documents = b ? b->Objet<TXiDocumentJoint>() : nullptr;
        TXiFichierExterne* fichiers = b ? b->Objet<TXiFichierExterne>() : nullptr;
        FDocumentJoint = std::make_unique<TXmlUtilitaireXiOv>(documents, [documents, fichiers](uint32_t n) {
            const TypeDocumentJoint* d =
                documents ? documents->GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
            // A missing document, file table or file gives an empty label, which CreerNoeud then
            // leaves out.
            if (!d || !fichiers || !fichiers->ArticleExiste(d->NumeroFichierExterne)) return QString();
            const QString nom = fichiers->NomFichierPhysique(d->NumeroFichierExterne);
            // Keeps what follows the last separator of either style. In "C:\docs\plan.pdf" the
            // last one is at index 7, so the name starts at 8 and gives "plan.pdf". With no
            // separator both searches give -1, and -1 + 1 = 0 keeps the whole name.
            return nom.mid(std::max(nom.lastIndexOf(u'\\'), nom.lastIndexOf(u'/')) + 1);
        });
    }
    FEleve = UtilitaireChamp<TXiEleve>(b, &TypeEleve::Nom);
    FFamille = UtilitaireChamp<TXiFamille>(b, &TypeFamille::Nom);
    FMatiere = UtilitaireChamp<TXiMatiere>(b, &TypeMatiere::Libelle);
    FMotifAbsence = UtilitaireChamp<TXiMotifAbsence>(b, &TypeMotifAbsence::Libelle);
    FPersonnel = UtilitaireChamp<TXiPersonnel>(b, &TypePersonnel::Nom);
    FProgramme = UtilitaireChamp<TXiProgramme>(b, &TypeProgramme::Nom);
    FProgrammeContenu = UtilitaireChamp<TXiProgrammeContenu>(b, &TypeProgrammeContenu::Nom);
    FPublicationSurInternet = std::make_unique<TXmlUtilitaireXiPublicationSurInternet>(
        b ? b->Objet<TXiPublicationSurInternet>() : nullptr,
        b ? b->Objet<TParametresConfiguration>() : nullptr);
    FRessource = UtilitaireChamp<TXiRessource>(b, &TypeRessource::Nom);
    {
        TXiSite* sites = b ? b->Objet<TXiSite>() : nullptr;
        FSite = std::make_unique<TXmlUtilitaireXiOv>(sites, [sites](uint32_t n) {
            // The site's existence is checked before its name is requested, so an unknown number
            // gives an empty label.
            return sites && sites->ArticleExiste(n) ? sites->GetNomSite(n) : QString();
        });
    }
    FSousFamille = UtilitaireChamp<TXiSousFamille>(b, &TypeSousFamille::Nom);
    FTypologieCours = UtilitaireSansLibelle<TXiTypologieCours>(b);
    {
        TXiCopieUtilisateur* copies = b ? b->Objet<TXiCopieUtilisateur>() : nullptr;
        // A number that designates no copy is an error of the caller, not an empty label.
        FUtilisateur = std::make_unique<TXmlUtilitaireXiOv>(copies, [copies](uint32_t n) {
            if (!copies) return QString();
            return copies->GetPointeurArticleExistant(n)->Nom;
        });
    }
    // The two dispatchers come last because they receive plain pointers to helpers built above.
    // They own none of them, so those helpers must not be replaced while the dispatchers are in
    // use.
    FRessourceInternet = std::make_unique<TXmlUtilitaireXiRessourceInternet>(
        FRessource.get(), FEleve.get(), FUtilisateur.get(), FPersonnel.get(), FMatiere.get());
    FDemandeur = std::make_unique<TXmlUtilitaireXiDemandeur>(FRessource.get(), FUtilisateur.get());
}

// Defined where the helper types are complete, as std::unique_ptr requires in order to delete
// them.
TXmlDonnee::~TXmlDonnee() = default;

}  // namespace orv
