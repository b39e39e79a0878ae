// The web-publication tree every base holds, built by its initial-rows manager.
#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Etablissement.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/schema/BaseXiOV.h"
#include "model/values/HttpChaine.h"
#include "netforms/NetPublicationSurInternet.h"

namespace orv {

namespace arbre_publication {

using V = TypeHttpVariable;

// Builds and refreshes the tree of web-publication settings a base holds, working through the
// publication service. CreerArticlesInitiaux obtains the service and starts a pass; Construire
// then walks the fixed tables, and AjouterVariable finds or makes each node and marks it in
// FConnues. The marks drive the rest: ConvertirModesAffichageAvant10 carries old settings over for
// files before version 10, and Nettoyer removes nodes left unmarked. That order matters, since the
// conversion reads nodes the clean-up may take away. Values flagged as modified are left as they
// stand.
constexpr TColor Rgb(uint32_t r, uint32_t g, uint32_t b) {
    // Red goes in the low byte and blue in the third: Rgb(0x98, 0xD9, 0xA5) gives 0xA5D998.
    // Nothing masks the parts, so a value above 0xFF would spill into the next colour.
    return TColor(r | (g << 8) | (b << 16));
}

// Shared default for the consultation periods of spaces and resources. The lambda lets the domain
// be filled by a call and still be const afterwards.
const TypeDomaine cSemaines1A52 = [] {
    TypeDomaine d;
    d.AjouterIntervalle(1, 52);
    return d;
}();

// Stands in the APublie position of the Ajouter calls and in the Publie field of the tables. It is
// a plain bool, so in a call with several flags its position decides what it means.
constexpr bool NP = false;  // created unpublished

// A tab of the list of a space: number, label, published, and its extras.
enum TypeExtrasOnglet : uint8_t {
    // The values are separate bits because the tab builder tests them with &, so one tab may carry
    // several extras. A new extra needs the next free power of two.
    eoAucun = 0,
    eoFiltre = 1,        // FiltreEditable = True (np), AvecFiltre = False
    eoMotDePasse = 2,    // AvecMotDePasse = False, MotDePasse = "" (np)
    eoActifEditable = 4  // ActifEditable = False (np), before the label
};
struct TypeOngletArbre {
    // Serves twice: as the index that identifies the tab's node under its father, and as the value
    // of its Numero child. Two tabs with the same number under one father would therefore share a
    // single node.
    uint32_t Numero;
    const char16_t* Libelle;
    // The defaults let a table entry stop after the label: {5, u"Salles"} is a published tab
    // without extras.
    bool Publie = true;
    uint8_t Extras = eoAucun;
};
struct TypeOngletHautArbre {
    TypeOngletArbre Onglet;
    // The tree of tabs stops at this second level. An empty list makes a top tab without sub-tabs,
    // as in spaces 5, 6 and 9.
    std::vector<TypeOngletArbre> SousOnglets;
};

// The tabs of each space, by space.
const std::vector<TypeOngletHautArbre>& OngletsEspace(uint32_t AEspace) {
    // The tables are function-local statics, built on the first call and kept until the program
    // ends, which is why references to them can be returned. Entry order is significant, since
    // ConstruireEspaces derives Position from it. A sub-tab may repeat its top tab's number, as 3
    // does under Promotions, because the two nodes have different fathers.
    static const std::vector<TypeOngletHautArbre> c0 = {
        {{0, u"Mes données"},
         {{0, u"Emploi du temps"},
          {11, u"Récapitulatif des cours"},
          {24, u"Cours annulés", NP},
          {10, u"Contenus des cours", NP},
          {6, u"Indisponibilités par demi-journée", NP},
          {23, u"Indisponibilités et voeux par pas horaire", NP},
          {9, u"Historique des demandes", NP},
          {19, u"Informations personnelles"},
          {1, u"Compte"}}},
        {{25, u"Absences", NP}, {{13, u"Saisie des absences", NP}, {14, u"Relevé d'absences", NP}}},
        {{2, u"Enseignants", NP}, {{2, u"Emploi du temps", NP}, {11, u"Récapitulatif des cours", NP}}},
        {{3, u"Promotions", true, eoFiltre},
         {{3, u"Emploi du temps"},
          {11, u"Récapitulatif des cours"},
          {24, u"Cours annulés", NP},
          {17, u"Liste d'intervenants", NP}}},
        {{4, u"Étudiants", true, eoFiltre},
         {{16, u"Liste d'étudiants"},
          {4, u"Emploi du temps", NP},
          {11, u"Récapitulatif des cours", NP},
          {24, u"Cours annulés", NP}}},
        {{5, u"Salles"}, {{5, u"Emploi du temps"}, {12, u"Salles libres", NP}}},
        {{21, u"Matières", NP}, {{21, u"Emploi du temps", NP}}}};
    // Numbers keep the meaning they have elsewhere while labels follow the level: tab 2 is
    // labelled Enseignants as a top tab of space 0, but Emploi du temps here, where it stands
    // directly under the space.
    static const std::vector<TypeOngletHautArbre> c5 = {{{2, u"Emploi du temps"}, {}},
                                                        {{11, u"Récapitulatif des cours"}, {}},
                                                        {{27, u"Salles libres maintenant"}, {}}};
    // Sub-tabs 11, 24 and 17 recur under several top tabs. Each occurrence is its own node, with
    // its own published state and its own position.
    static const std::vector<TypeOngletHautArbre> c1 = {
        {{0, u"Mes données"},
         {{0, u"Emploi du temps"},
          {11, u"Récapitulatif des cours"},
          {24, u"Cours annulés", NP},
          {14, u"Relevé d'absences", NP},
          {17, u"Liste d'intervenants", NP},
          {20, u"Scolarité"},
          {19, u"Informations personnelles"},
          {1, u"Compte"}}},
        {{4, u"Étudiants"},
         {{4, u"Emploi du temps"},
          {11, u"Récapitulatif des cours"},
          {24, u"Cours annulés", NP},
          {14, u"Relevé d'absences", NP},
          {17, u"Liste d'intervenants", NP}}},
        {{3, u"Promotions"},
         {{3, u"Emploi du temps"},
          {11, u"Récapitulatif des cours"},
          {24, u"Cours annulés", NP},
          {17, u"Liste d'intervenants", NP}}},
        {{2, u"Enseignants", NP}, {{2, u"Emploi du temps", NP}, {11, u"Récapitulatif des cours", NP}}},
        {{5, u"Salles", NP}, {{5, u"Emploi du temps", NP}}},
        {{21, u"Matières", NP}, {{21, u"Emploi du temps", NP}}}};
    static const std::vector<TypeOngletHautArbre> c6 = {{{4, u"Emploi du temps"}, {}},
                                                        {{11, u"Récapitulatif des cours"}, {}},
                                                        {{27, u"Salles libres maintenant"}, {}}};
    // All five top tabs carry the password extra, and the teachers' Récapitulatif des cours is the
    // one entry in these tables with eoActifEditable.
    static const std::vector<TypeOngletHautArbre> c2 = {
        {{2, u"Enseignants", NP, eoMotDePasse},
         {{2, u"Emploi du temps", NP}, {11, u"Récapitulatif des cours", NP, eoActifEditable}}},
        {{3, u"Promotions", true, eoMotDePasse},
         {{3, u"Emploi du temps"},
          {11, u"Récapitulatif des cours"},
          {24, u"Cours annulés", NP},
          {17, u"Liste d'intervenants", NP}}},
        {{4, u"Étudiants", NP, eoMotDePasse},
         {{4, u"Emploi du temps", NP}, {11, u"Récapitulatif des cours", NP}, {24, u"Cours annulés", NP}}},
        {{5, u"Salles", true, eoMotDePasse}, {{5, u"Emploi du temps"}}},
        {{21, u"Matières", NP, eoMotDePasse}, {{21, u"Emploi du temps", NP}}}};
    // Nothing here is marked NP, so this space starts with its whole tree published, unlike space
    // 0, where tabs such as Absences and Matières start unpublished.
    static const std::vector<TypeOngletHautArbre> c7 = {
        {{0, u"Mes données"},
         {{9, u"Historique des demandes"}, {19, u"Informations personnelles"}, {1, u"Compte"}}},
        {{25, u"Absences"}, {{13, u"Saisie des absences"}, {14, u"Relevé d'absences"}}},
        {{2, u"Enseignants", true, eoMotDePasse},
         {{2, u"Emploi du temps"},
          {23, u"Indisponibilités et voeux"},
          {11, u"Récapitulatif des cours"},
          {24, u"Cours annulés"},
          {10, u"Contenus des cours"}}},
        {{3, u"Promotions", true, eoMotDePasse},
         {{3, u"Emploi du temps"},
          {23, u"Indisponibilités et voeux"},
          {11, u"Récapitulatif des cours"},
          {24, u"Cours annulés"},
          {17, u"Liste d'intervenants"}}},
        {{4, u"Étudiants", true, eoMotDePasse},
         {{16, u"Liste d'étudiants"},
          {4, u"Emploi du temps"},
          {11, u"Récapitulatif des cours"},
          {24, u"Cours annulés"}}},
        {{5, u"Salles", true, eoMotDePasse},
         {{5, u"Emploi du temps"},
          {23, u"Indisponibilités et voeux"},
          {26, u"Salles attitrées"},
          {22, u"Salles à ouvrir ou à fermer"},
          {12, u"Salles libres"}}}};
    static const std::vector<TypeOngletHautArbre> c8 = {
        {{0, u"Mes données"},
         {{26, u"Salles attitrées"},
          {22, u"Salles à ouvrir ou à fermer"},
          {19, u"Informations personnelles"},
          {1, u"Compte"}}},
        {{5, u"Salles", true, eoMotDePasse}, {{5, u"Emploi du temps"}, {12, u"Salles libres"}}}};
    static const std::vector<TypeOngletHautArbre> c9 = {{{26, u"Salles attitrées"}, {}},
                                                        {{22, u"Salles à ouvrir ou à fermer"}, {}}};
    // Returned by reference for a space without a table, so it has to be static as well. Space 4
    // does not get this far: ConstruireEspaces builds its tabs itself and moves on.
    static const std::vector<TypeOngletHautArbre> aucun;
    switch (AEspace) {
        case 0:
            return c0;
        case 1:
            return c1;
        case 2:
            return c2;
        case 5:
            return c5;
        case 6:
            return c6;
        case 7:
            return c7;
        case 8:
            return c8;
        case 9:
            return c9;
        default:
            return aucun;
    }
}

// A display's genres: number, published, with the display parameter.
struct TypeGenreAffichage {
    // Index of the Genre node under its display and also the value of its NumeroGenre child. The
    // entry's place in the table, not this number, gives the position.
    uint32_t Genre;
    // Overridden for genre 0, whose published state ConstruireRessources works out from the kind
    // of resource.
    bool Publie;
    // Decides whether the genre gets a ParametreAffichage child. The conversion of old files
    // depends on it, as it skips genres where that child was not built.
    bool AvecParametre;
};

}  // namespace arbre_publication

using namespace arbre_publication;

// FTable may be null when the base has no such table; both entry points test it before going
// further. FVersionFichier with no numbers counts as no old file, so neither version rule applies.
TGestionnaireArticlesInitiauxPublicationSurInternet::TGestionnaireArticlesInitiauxPublicationSurInternet(
    TBaseXi* ABase, const TypeVersion& AVersionFichier)
    : TGestionnaireArticlesInitiauxOV(ABase),
      FTable(BaseOV()->Objet<TXiPublicationSurInternet>()),
      FVersionFichier(AVersionFichier) {}

namespace {
// Turns a failure to get the service into an empty reference, which callers test. Running out of
// memory is the exception and still reaches them.
Ref<IServicePublicationSurInternet> ServicePublication(TBaseXiOV* ABase) {
    Ref<IServicePublicationSurInternet> service;
    try {
        service = ServiceDeLaBase<IServicePublicationSurInternet>(ABase->ProxiesServices());
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler has to come first; after the
        // general one it would not be reached and memory failures would pass for an absent
        // service.
        throw;
    } catch (const std::exception&) {
        // No service: the pass is journalled and left out.
    }
    return service;
}
}  // namespace

// Answers true under the same three conditions that let CreerArticlesInitiaux run its pass:
// creation allowed, table present, service obtained. Keep the two in step when one changes.
bool TGestionnaireArticlesInitiauxPublicationSurInternet::ArticlesInitiauxHorsTable(bool ASansCreation) {
    return !ASansCreation && FTable && ServicePublication(BaseOV());
}

void TGestionnaireArticlesInitiauxPublicationSurInternet::CreerArticlesInitiaux(bool ASansCreation) {
    if (ASansCreation || !FTable) return;
    const Ref<IServicePublicationSurInternet> service = ServicePublication(BaseOV());
    if (!service) {
        // A base read from its file gets its services after the read, and its pass then
        // (the server's instantiator runs it): only a list without the service is told.
        if (BaseOV()->ProxiesServices())
            TraceurParDefaut()->TracerChaine(
                u"Arbre de publication sur internet non mis à jour : service de publication absent"_qs);
        // Nothing has been touched at this point, so the tree stays exactly as it was, with
        // neither additions nor clean-up.
        return;
    }
    Passe(*service);
}

// Runs one whole pass. FService is set for its duration only, which is why the helpers can use it
// as a member and why both ways out set it back to null: the pointer must not outlive the
// reference held by the caller.
void TGestionnaireArticlesInitiauxPublicationSurInternet::Passe(IServicePublicationSurInternet& AService) {
    FService = &AService;
    // One mark per record number, all cleared, so marks from an earlier pass cannot protect a
    // node. The extra place is there because the number itself is the index: with 10 records,
    // number 10 still fits. Connaitre enlarges the vector for higher numbers.
    FConnues.assign(size_t(FTable->NombreArticles()) + 1, false);
    try {
        Construire();
        // Runs between building and cleaning for two reasons. It needs the ParametreAffichage
        // nodes that Construire has just ensured, and it reads ModeAffichage nodes, which
        // Construire does not make and which Nettoyer would therefore try to remove.
        if (!FVersionFichier.Numeros.isEmpty() && VersionAvantSeuil(FVersionFichier, {10, 0, 0}))
            ConvertirModesAffichageAvant10();
        // Reached only when building and conversion ended without an exception. After an aborted
        // build many valid nodes would still be unmarked, and cleaning then would delete them.
        Nettoyer();
    } catch (...) {
        FService = nullptr;
        // Rethrown, so the caller learns that the pass stopped part way; changes already made
        // through the service are not undone here.
        throw;
    }
    FService = nullptr;
}

// Records that the node belongs to the current tree, which keeps it from Nettoyer. Nodes created
// during the pass can have numbers past the initial size, hence the growth: marking 25 in a vector
// of 11 makes it 26 long.
void TGestionnaireArticlesInitiauxPublicationSurInternet::Connaitre(uint32_t ANumero) {
    if (ANumero >= FConnues.size()) FConnues.resize(size_t(ANumero) + 1, false);
    FConnues[ANumero] = true;
}

// Finds or makes one node, identified by father, name and index, and returns its Ident for use as
// the father of further nodes, or 0 when there is none. Record numbers and Idents are different
// things here: n addresses the table and the marks, while Ident links child to father.
uint32_t TGestionnaireArticlesInitiauxPublicationSurInternet::AjouterVariable(
    uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, const QString& AValeur,
    TypeHttpVariable ATypeVariable, bool APublie, bool AModifie) {
    // Outside a pass there is no service to write through, so the call has no effect.
    if (!FService) return 0;
    const bool parCle = !ANom.isEmpty() || AIndice != 0;
    TNumero<TXiPublicationSurInternet> n = FTable->ChercherVariable(AIdentPere, ANom, AIndice);
    if (const TypePublicationSurInternet* p = FTable->GetPointeurArticle(n, TModeArticleAbsent::Nul)) {
        // A node found under the right key but with another type is neither changed nor marked.
        // Its Ident still goes back to the caller, while Nettoyer sees it as a candidate for
        // removal.
        if (p->TypeVariable != ATypeVariable) return p->Ident;
        // Marked before the test on Modifie, so a node with the user's own value survives the
        // clean-up even though nothing is written to it.
        Connaitre(n);
        // Defaults are written over a node only when its value is not flagged as modified and the
        // caller is not itself supplying a modified one. Changing a default in the tables thus
        // reaches untouched nodes at the next pass.
        if (!p->Modifie && !AModifie) {
            (void)parCle;  // both forms of lookup check the user's flag alike
            // The service leaves a node that already holds the flag and the value as it
            // is; asking it only for a change spares the calls on an up-to-date tree.
            if (p->Publie != APublie) FService->ModifierPublie(n, APublie, false);
            // Read again because the service may just have changed the record. Modifie was false a
            // moment ago, so finding it true in the next test means that call set it, and the
            // value is then written even if it is equal.
            p = FTable->GetPointeurArticleExistant(n);
            if (p->Valeur != AValeur || p->Modifie) FService->ModifierValeur(n, AValeur, false);
        }
        return FTable->GetPointeurArticleExistant(n)->Ident;
    }
    try {
        // The arguments mirror the lookup key plus type, value and flags. n comes back with the
        // number of the new record, which is what gets marked next.
        FService->Creer(AIdentPere, ANom, AIndice, AValeur, ATypeVariable, n, APublie, AModifie);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A node that cannot be made is 0; its subtree waits for the next pass.
        return 0;
    }
    Connaitre(n);
    const TypePublicationSurInternet* cree = FTable->GetPointeurArticle(n, TModeArticleAbsent::Nul);
    // The record is looked up once more instead of being assumed, so a creation that left nothing
    // in the table also yields 0 and callers skip the subtree.
    return cree ? cree->Ident : 0;
}

// A category carries no value of its own; it exists to be a father. Callers must test the result
// for 0 before adding children, because 0 as a father means the root.
uint32_t TGestionnaireArticlesInitiauxPublicationSurInternet::AjouterCategorie(uint32_t AIdentPere,
                                                                               const QString& ANom,
                                                                               uint32_t AIndice,
                                                                               bool APublie) {
    return AjouterVariable(AIdentPere, ANom, AIndice, QString(), V::TypeHttpCategorie, APublie, false);
}
// Like the other typed helpers below, it turns the value into THttpChaine's text form and pairs it
// with the matching type. The pair must agree, since AjouterVariable declines to touch an existing
// node of another type.
uint32_t TGestionnaireArticlesInitiauxPublicationSurInternet::AjouterBoolean(uint32_t AIdentPere,
                                                                             const QString& ANom,
                                                                             uint32_t AIndice, bool AValeur,
                                                                             bool APublie) {
    return AjouterVariable(AIdentPere, ANom, AIndice, THttpChaine::BooleanToString(AValeur),
                           V::TypeHttpBoolean, APublie, false);
}
uint32_t TGestionnaireArticlesInitiauxPublicationSurInternet::AjouterString(
    uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, const QString& AValeur, bool APublie) {
    return AjouterVariable(AIdentPere, ANom, AIndice, AValeur, V::TypeHttpString, APublie, false);
}
// The one typed helper that passes AModifie on; the others fix it at false. Its last two arguments
// are both bool, so their order needs care.
uint32_t TGestionnaireArticlesInitiauxPublicationSurInternet::AjouterCardinal(uint32_t AIdentPere,
                                                                              const QString& ANom,
                                                                              uint32_t AIndice,
                                                                              uint32_t AValeur, bool APublie,
                                                                              bool AModifie) {
    return AjouterVariable(AIdentPere, ANom, AIndice, THttpChaine::CardinalToString(AValeur),
                           V::TypeHttpCardinal, APublie, AModifie);
}
uint32_t TGestionnaireArticlesInitiauxPublicationSurInternet::AjouterCouleur(uint32_t AIdentPere,
                                                                             const QString& ANom,
                                                                             uint32_t AIndice, TColor AValeur,
                                                                             bool APublie) {
    return AjouterVariable(AIdentPere, ANom, AIndice, THttpChaine::TColorToString(AValeur), V::TypeHttpColor,
                           APublie, false);
}
uint32_t TGestionnaireArticlesInitiauxPublicationSurInternet::AjouterDomaine(
    uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, TypeDomaine AValeur, bool APublie) {
    return AjouterVariable(AIdentPere, ANom, AIndice, THttpChaine::TypeDomaineToString(AValeur),
                           V::TypeHttpDomaine, APublie, false);
}
uint32_t TGestionnaireArticlesInitiauxPublicationSurInternet::AjouterEnsembleCardinal(
    uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, const TypeEnsembleCardinal& AValeur,
    bool APublie) {
    return AjouterVariable(AIdentPere, ANom, AIndice, THttpChaine::EnsembleCardinalToString(AValeur),
                           V::TypeHttpEnsembleCardinal, APublie, false);
}

// The tree in creation order. A category that could not be made (0) takes its subtree
// out of this pass: made under 0, its nodes would become roots and corrupt the tree, so
// the next pass makes them under it instead.
void TGestionnaireArticlesInitiauxPublicationSurInternet::Construire() {
    // 1. Divers
    if (const uint32_t divers = AjouterCategorie(0, u"Divers"_qs, 0)) {
        // A fallback, replaced when the base has a principal establishment whose record can be
        // found. As it is worked out at each pass, a renamed establishment reaches the node unless
        // its value has been modified.
        QString nom = GetNomEtablissementParDefaut();
        if (auto* etablissements = BaseOV()->Objet<TXiEtablissement>())
            if (const uint32_t principal = etablissements->NumeroEtablissementPrincipal())
                if (const auto* e = etablissements->GetPointeurArticle(principal, TModeArticleAbsent::Nul))
                    nom = e->Nom;
        AjouterString(divers, u"NomEtablissement"_qs, 0, nom);
    }
    // 2. PageAccueil
    if (const uint32_t accueil = AjouterCategorie(0, u"PageAccueil"_qs, 0)) {
        AjouterString(accueil, u"TexteIntroductif"_qs, 0, QString());
        AjouterBoolean(accueil, u"AvecEnteteHauteurFixe"_qs, 0, true);
        AjouterCardinal(accueil, u"EnteteHauteurFixe"_qs, 0, 150);
        AjouterCardinal(accueil, u"EnteteHauteurPourcentage"_qs, 0, 10);
        AjouterCouleur(accueil, u"Entete.CouleurFond"_qs, 0, Rgb(0x99, 0, 0));
        AjouterCouleur(accueil, u"NomEtablissementCouleurTexte"_qs, 0, Rgb(0xFF, 0xFF, 0xFF));
        AjouterCardinal(accueil, u"NomEtablissementTailleTexte"_qs, 0, 26);
        AjouterString(accueil, u"AdresseLogoEtablissement"_qs, 0, u"http://"_qs);
        // k is the space number and serves as both index and NumeroGenreEspace, while Position
        // sets the display order separately: space 7 comes second and space 1 fourth. These
        // positions start at 1, whereas tab positions start at 0.
        const struct {
            uint32_t k;
            const char16_t* Nom;
            uint32_t Position;
        } acces[] = {{0, u"Espace Enseignants", 1},
                     {7, u"Espace Secrétariat", 2},
                     {8, u"Espace Appariteurs", 3},
                     {1, u"Espace Étudiants", 4},
                     {2, u"Espace Invités", 5}};
        for (const auto& a : acces)
            if (const uint32_t c = AjouterCategorie(accueil, u"AccesEspace"_qs, a.k)) {
                AjouterString(c, u"NomEspace"_qs, 0, QString::fromUtf16(a.Nom));
                AjouterCardinal(c, u"NumeroGenreEspace"_qs, 0, a.k);
                AjouterCardinal(c, u"Position"_qs, 0, a.Position);
                AjouterString(c, u"TexteInformatif"_qs, 0, QString());
            }
    }
    // 3. the spaces
    ConstruireEspaces();
    // 4. PlanningGeneral
    if (const uint32_t general = AjouterCategorie(0, u"PlanningGeneral"_qs, 0)) {
        AjouterBoolean(general, u"ConserverNumerosCalendaires"_qs, 0, true);
        TypeEnsembleCardinal grille, planning;
        if (const auto* libelles = BaseOV()->Objet<TParametresLibelleHeure>()) {
            const auto* temps = BaseOV()->Objet<TParametresTemps>();
            // Without time parameters the last place is -1, so the bounds below reject everything
            // and both sets stay empty. With a last place of 47, place 47 is kept and 48 dropped.
            // The lower bound also keeps a negative place from becoming a huge number in the cast.
            const int32_t derniere = temps ? temps->DernierePlaceJour() : -1;
            for (const int32_t p : libelles->PlacesVisiblesEcranTarquo())
                if (p >= 0 && p <= derniere) grille.Add(uint32_t(p));
            for (const int32_t p : libelles->PlacesVisiblesEcranPlanning())
                if (p >= 0 && p <= derniere) planning.Add(uint32_t(p));
        }
        // Both nodes are made even with empty sets, so they are marked and stay in the tree.
        AjouterEnsembleCardinal(general, u"HorairesGrille"_qs, 0, grille, NP);
        AjouterEnsembleCardinal(general, u"HorairesPlanning"_qs, 0, planning, NP);
    }
    // 5. Personnel
    if (const uint32_t personnel = AjouterCategorie(0, u"Personnel"_qs, 0))
        AjouterBoolean(personnel, u"AvecExportICAL"_qs, 0, true);
    // 6. Ressource
    ConstruireRessources();
    // 7. OngletGeneral
    const struct {
        // t is a tab number as used in OngletsEspace and Genre a resource number as used in
        // ConstruireRessources. Tabs 2 to 5 map to 0 to 3 and tab 21 to 7; tabs 0 and 1 have no
        // search and carry 0.
        uint32_t t;
        bool AvecRecherche;
        uint32_t Genre;
    } generaux[] = {{0, false, 0}, {1, false, 0}, {2, true, 0}, {3, true, 1},
                    {4, true, 2},  {5, true, 3},  {21, true, 7}};
    for (const auto& g : generaux)
        if (const uint32_t o = AjouterCategorie(0, u"OngletGeneral"_qs, g.t)) {
            AjouterBoolean(o, u"AvecRecherche"_qs, 0, g.AvecRecherche);
            AjouterCardinal(o, u"NumeroGenreRessource"_qs, 0, g.Genre);
        }
}

void TGestionnaireArticlesInitiauxPublicationSurInternet::ConstruireEspaces() {
    // True only for a file whose version is known and below 7; a base without a file version gets
    // the current default.
    const bool avant7 = !FVersionFichier.Numeros.isEmpty() && VersionAvantSeuil(FVersionFichier, {7, 0, 0});
    // The list fixes the creation order, not the index: the node of space 5 is made second but
    // keeps index 5.
    for (const uint32_t s : {0u, 5u, 1u, 6u, 2u, 7u, 8u, 9u, 4u}) {
        const uint32_t e = AjouterCategorie(0, u"Espace"_qs, s);
        if (!e) continue;
        // Must name the same spaces as the themes table below, because the theme found there is
        // used without a further test.
        const bool complet = s == 0 || s == 1 || s == 2 || s == 7 || s == 8;  // a space of its own users
        if (s == 0 || s == 7 || s == 8) AjouterBoolean(e, u"PublierAide"_qs, 0, true, NP);
        const struct {
            uint32_t s;
            uint32_t Theme;
            TColor Couleur;
            const char16_t* Entete;
        } themes[] = {{0, 7, Rgb(0x98, 0xD9, 0xA5), u"Espace Enseignants"},
                      {1, 11, Rgb(0xC8, 0xAE, 0x71), u"Espace Étudiants"},
                      {2, 6, Rgb(0x91, 0x9D, 0xF2), u"Espace Invités"},
                      {7, 3, Rgb(0xD9, 0x96, 0x8D), u"Espace Secrétariat"},
                      {8, 5, Rgb(0xFF, 0xB2, 0x66), u"Espace Appariteurs"}};
        // Returns the end of the array for spaces 4, 5, 6 and 9, which have no row. That is why
        // theme is dereferenced only under complet; a space added to complet needs its row as
        // well.
        const auto* theme =
            std::find_if(std::begin(themes), std::end(themes), [s](const auto& t) { return t.s == s; });
        if (complet) {
            AjouterCardinal(e, u"Theme"_qs, 0, theme->Theme);
            AjouterCouleur(e, u"CouleurPersonnalisee"_qs, 0, theme->Couleur);
        }
        AjouterCardinal(e, u"NumeroGenreEspace"_qs, 0, s);
        // Spaces 0 and 5 share resource 0, and 1 and 6 share resource 2. Spaces 2, 4, 7 and 8 get
        // no such node, so one left from elsewhere would be unmarked and fall to the clean-up.
        switch (s) {
            case 0:
            case 5:
                AjouterCardinal(e, u"NumeroGenreRessource"_qs, 0, 0);
                break;
            case 1:
            case 6:
                AjouterCardinal(e, u"NumeroGenreRessource"_qs, 0, 2);
                break;
            case 9:
                AjouterCardinal(e, u"NumeroGenreRessource"_qs, 0, 8);
                break;
            default:
                break;
        }
        if (complet) {
            AjouterBoolean(e, u"AvecRecherche"_qs, 0, true);
            AjouterBoolean(e, u"AfficherOnglets"_qs, 0, true);
            AjouterBoolean(e, u"AvecIdentification"_qs, 0, s == 0 || s == 7 || s == 8);
        }
        // Gives 0 for files before version 7 and 8 otherwise, so an older base does not suddenly
        // receive a length it did not have.
        if (s == 0) AjouterCardinal(e, u"LongueurMotDePasse"_qs, 0, avant7 ? 0 : 8);
        if (complet && s != 2) {
            // Gives 1 for space 0 and 3 for spaces 1, 7 and 8; space 2 is excluded by the
            // condition above.
            AjouterCardinal(e, u"NumeroGenreRecherche"_qs, 0, s == 0 ? 1 : 3);
            AjouterBoolean(e, u"SaisieNomDansListe"_qs, 0, false);
        }
        if (complet) {
            AjouterBoolean(e, u"EnteteRappelNom"_qs, 0, true);
            AjouterString(e, u"EnteteNom"_qs, 0, QString::fromUtf16(theme->Entete));
            // A fixed figure, 5 for space 0, 1 for space 8 and 4 for spaces 1, 2 and 7. It is not
            // counted from OngletsEspace, which lists seven top tabs for space 0 and two for space
            // 8, so editing those tables does not change it.
            AjouterCardinal(e, u"NombreOnglets"_qs, 0, s == 0 ? 5 : s == 8 ? 1 : 4);
            if (const uint32_t d = AjouterCategorie(e, u"OngletParDefaut"_qs, 0)) {
                // 18 is not the number of a tab in OngletsEspace.
                AjouterCardinal(d, u"Onglet"_qs, 0, 18);
                AjouterCardinal(d, u"SousOnglet"_qs, 0, 18);
            }
        }
        if (s == 0) {
            AjouterBoolean(e, u"LimiterSaisieAbsences"_qs, 0, true, NP);
            AjouterCardinal(e, u"NbrJoursLimitesSaisieAbsences"_qs, 0, 3, NP);
            AjouterDomaine(e, u"PeriodeConsultationIndispos"_qs, 0, cSemaines1A52);
            AjouterBoolean(e, u"AvecDelaiMinSaisieIndispos"_qs, 0, false);
            AjouterCardinal(e, u"DelaiMinSaisieIndispos"_qs, 0, 2);
            // Four rights with the same starting state, false and unpublished, so opening one of
            // them takes a deliberate change.
            for (const char16_t* nom : {u"AutoriserCreationCours", u"AutoriserSuppressionCours",
                                        u"AutoriserModificationCours", u"AutoriserReservationSalle"})
                AjouterBoolean(e, QString::fromUtf16(nom), 0, false, NP);
            // The category itself is unpublished along with its three children. If it cannot be
            // made, the children are skipped and the rest of the space goes on.
            if (const uint32_t r = AjouterCategorie(e, u"ReservationDeSalle"_qs, 0, NP)) {
                AjouterBoolean(r, u"AutoriserSaisieInvalide"_qs, 0, false, NP);
                AjouterBoolean(r, u"AutoriserJourFerieInvalide"_qs, 0, true, NP);
                AjouterBoolean(r, u"AutoriserCommentaire"_qs, 0, true, NP);
            }
        }
        if (s == 0 || s == 1 || s == 2) {
            AjouterBoolean(e, u"ActiverPeriodeConsultation"_qs, 0, false, NP);
            AjouterBoolean(e, u"AvecChoixPeriodeCalendrier"_qs, 0, false, NP);
            // The dot is part of the name and does not express a level: this node and
            // PeriodeConsultation are siblings under the space.
            AjouterCardinal(e, u"PeriodeConsultation.Semaines"_qs, 0, 4, NP);
            AjouterCardinal(e, u"PeriodeConsultation.Semaines2"_qs, 0, 4, NP);
            AjouterCardinal(e, u"PeriodeConsultation.Genre"_qs, 0, 0, NP);
            AjouterBoolean(e, u"PeriodeConsultation.Ressource"_qs, 0, false, NP);
            AjouterDomaine(e, u"PeriodeConsultation"_qs, 0, cSemaines1A52, NP);
        }
        // The tabs.
        if (s == 4) {
            // Space 4 has four tabs, numbered 2 to 5 at positions 0 to 3, so i = 1 gives tab 3 at
            // position 1. They get a theme and a colour of their own but no Libelle.
            for (uint32_t i = 0; i <= 3; ++i) {
                const uint32_t n = i + 2;  // the resources' tab of kind i
                if (const uint32_t o = AjouterCategorie(e, u"Onglet"_qs, n)) {
                    AjouterCardinal(o, u"Position"_qs, 0, i);
                    AjouterCardinal(o, u"Numero"_qs, 0, n);
                    AjouterCardinal(o, u"Theme"_qs, 0, 12);
                    AjouterCouleur(o, u"CouleurPersonnalisee"_qs, 0, Rgb(0xB8, 0xCC, 0x8C));
                }
            }
            continue;
        }
        // Builds one tab at either level, with the father deciding which. It returns the tab's
        // Ident so that sub-tabs can hang from it, or 0 when the tab could not be made.
        const auto onglet = [this](uint32_t APere, uint32_t APosition, const TypeOngletArbre& AOnglet) {
            const uint32_t o = AjouterCategorie(APere, u"Onglet"_qs, AOnglet.Numero, AOnglet.Publie);
            if (!o) return o;
            AjouterCardinal(o, u"Position"_qs, 0, APosition);
            AjouterCardinal(o, u"Numero"_qs, 0, AOnglet.Numero);
            // The extras are placed around the label in this sequence because the nodes are made
            // in the order of the calls.
            if (AOnglet.Extras & eoActifEditable) AjouterBoolean(o, u"ActifEditable"_qs, 0, false, NP);
            AjouterString(o, u"Libelle"_qs, 0, QString::fromUtf16(AOnglet.Libelle));
            if (AOnglet.Extras & eoFiltre) {
                AjouterBoolean(o, u"FiltreEditable"_qs, 0, true, NP);
                AjouterBoolean(o, u"AvecFiltre"_qs, 0, false);
            }
            if (AOnglet.Extras & eoMotDePasse) {
                AjouterBoolean(o, u"AvecMotDePasse"_qs, 0, false);
                // The password node is unpublished, while the flag beside it is made without NP.
                AjouterString(o, u"MotDePasse"_qs, 0, QString(), NP);
            }
            return o;
        };
        uint32_t position = 0;
        for (const TypeOngletHautArbre& haut : OngletsEspace(s)) {
            // The position moves on even when the tab could not be made. If the second tab fails,
            // the third still gets 2, and the next pass can fill the gap without renumbering the
            // others.
            const uint32_t o = onglet(e, position++, haut.Onglet);
            // Without this skip the sub-tabs would be made under father 0, as roots.
            if (!o) continue;
            uint32_t sous = 0;
            // Sub-tab positions start again at 0 under each top tab. The results are dropped
            // because nothing hangs below a sub-tab.
            for (const TypeOngletArbre& so : haut.SousOnglets) onglet(o, sous++, so);
        }
    }
}

void TGestionnaireArticlesInitiauxPublicationSurInternet::ConstruireRessources() {
    // One table per display number, used for all five resources. Order gives the position, counted
    // from 1: in this table genre 8 is first, genre 0 second and genre 16 fifth.
    static const std::vector<TypeGenreAffichage> cAffichage0 = {
        {8, NP, false},  {0, true, true}, {1, true, true}, {2, true, true}, {16, NP, true}, {3, true, true},
        {10, NP, false}, {4, NP, false},  {5, NP, false},  {6, NP, false},  {7, NP, false}};
    static const std::vector<TypeGenreAffichage> cAffichage2 = {
        {9, true, false}, {0, true, true},  {1, true, true},  {2, true, true},
        {16, NP, true},   {3, true, true},  {10, NP, false},  {4, true, false},
        {5, true, false}, {6, true, false}, {7, true, false}, {11, NP, false}};
    static const std::vector<TypeGenreAffichage> cAffichage3 = {
        {0, true, true}, {1, true, true}, {2, true, true}, {16, NP, true}, {3, true, true},
        {4, NP, false},  {5, NP, false},  {10, NP, false}, {7, NP, false}, {11, NP, false}};
    // Resource numbers as they appear in NumeroGenreRessource. ConvertirModesAffichageAvant10
    // repeats this list and has to follow it if it changes.
    for (const uint32_t r : {0u, 1u, 2u, 3u, 7u}) {
        const uint32_t res = AjouterCategorie(0, u"Ressource"_qs, r);
        if (!res) continue;
        // Adds one search entry under the current resource; res is captured by reference and
        // belongs to this turn of the loop. A null AIntitule leaves the label node out altogether,
        // as the secondary search does.
        const auto recherche = [&](const QString& ANom, uint32_t AIndice, bool APublie, uint32_t APosition,
                                   uint32_t AGenre, const char16_t* AIntitule) {
            if (const uint32_t c = AjouterCategorie(res, ANom, AIndice, APublie)) {
                AjouterCardinal(c, u"Position"_qs, 0, APosition);
                AjouterCardinal(c, u"NumeroGenreRecherche"_qs, 0, AGenre);
                if (AIntitule) AjouterString(c, u"IntituleRecherche"_qs, 0, QString::fromUtf16(AIntitule));
            }
        };
        // Index and position are deliberately different: the search by name has index 1 but
        // position 0, ahead of the search by code with index 0 and position 1. Resource 2 has no
        // search by code, so its list holds this entry alone.
        recherche(u"Recherche"_qs, 1, true, 0, 1, u"Saisie du nom");
        if (r != 2) recherche(u"Recherche"_qs, 0, true, 1, 0, u"Saisie du code");
        if (r == 1) recherche(u"Recherche"_qs, 2, NP, 2, 2, u"Saisie du libellé long");
        if (r == 1 || r == 2) {
            recherche(u"RechercheSecondaire"_qs, 1, true, 0, 1, nullptr);
            AjouterBoolean(res, u"AfficherPartition"_qs, 0, true, NP);
        }
        // True for the same resources that received a RechercheSecondaire just above; the two
        // conditions should change together.
        AjouterBoolean(res, u"AvecChoixRechercheSecondaire"_qs, 0, r == 1 || r == 2, NP);
        AjouterBoolean(res, u"SaisieNomDansListe"_qs, 0, false);
        AjouterBoolean(res, u"AfficherDomainePresence"_qs, 0, true);
        AjouterBoolean(res, u"NePasAfficherSequences"_qs, 0, false);
        AjouterBoolean(res, u"DebutJournee"_qs, 0, true);
        AjouterBoolean(res, u"FinJournee"_qs, 0, true);
        AjouterBoolean(res, u"NePasAfficherDemiJournee"_qs, 0, false);
        AjouterBoolean(res, u"AvecLibelleLongSurBandeau"_qs, 0, r == 3, NP);
        AjouterBoolean(res, u"AfficherLibelleLongSurBandeau"_qs, 0, false, NP);
        AjouterBoolean(res, u"AvecZonesIndisponibilites"_qs, 0, r != 2, NP);
        AjouterBoolean(res, u"AfficherZonesIndisponibilites"_qs, 0, r != 2);
        AjouterBoolean(res, u"AvecChoixPeriodeCalendrier"_qs, 0, false);
        // Resource 2 gets none of the consultation-period nodes. For the others the names match
        // those made for spaces 0, 1 and 2, but here ActiverPeriodeConsultation starts true, and
        // the Ressource flag is true for resource 1.
        if (r != 2) {
            AjouterBoolean(res, u"ActiverPeriodeConsultation"_qs, 0, true);
            AjouterCardinal(res, u"PeriodeConsultation.Semaines"_qs, 0, 4, NP);
            AjouterCardinal(res, u"PeriodeConsultation.Semaines2"_qs, 0, 4, NP);
            AjouterCardinal(res, u"PeriodeConsultation.Genre"_qs, 0, 0, NP);
            AjouterBoolean(res, u"PeriodeConsultation.Ressource"_qs, 0, r == 1, NP);
            AjouterDomaine(res, u"PeriodeConsultation"_qs, 0, cSemaines1A52, NP);
        }
        AjouterCardinal(res, u"GenreCouleurCours"_qs, 0, 0, NP);
        AjouterBoolean(res, u"AvecExportICAL"_qs, 0, false);
        if (const uint32_t contenus = AjouterCategorie(res, u"Contenus"_qs, 0)) {
            uint32_t position = 0;
            // The list sets the order, so genre 9 gets position 1 and genre 0 position 3. The else
            // branch advances the counter when a node fails, so the following genres keep their
            // places.
            for (const uint32_t j : {9u, 8u, 0u, 1u, 2u, 16u, 3u, 10u, 4u, 5u, 6u, 7u, 11u})
                if (const uint32_t g = AjouterCategorie(contenus, u"Genre"_qs, j))
                    AjouterCardinal(g, u"Position"_qs, 0, ++position);
                else
                    ++position;
        }
        // Starting value shared by the genres with AvecParametre, in the same coding that the
        // conversion of old files writes.
        const TypeEnsembleCardinal parametre{4};
        for (const uint32_t a : {0u, 2u, 3u}) {
            const uint32_t aff = AjouterCategorie(res, u"Affichage"_qs, a);
            if (!aff) continue;
            AjouterCardinal(aff, u"NumeroAffichage"_qs, 0, a);
            if (a == 2) {
                AjouterBoolean(aff, u"AfficherCoursNonPlace"_qs, 0, true);
                AjouterBoolean(aff, u"AfficherEnseignantCivilite"_qs, 0, true, NP);
                AjouterBoolean(aff, u"AfficherSalleLibelleLong"_qs, 0, true, NP);
            }
            // Set by display and resource: display 2 gives 9 for resource 3 and 10 for the others,
            // display 3 gives 8 or 9. These are separate constants, not the table sizes, which are
            // 11, 12 and 10.
            const uint32_t nombre = a == 0 ? 10 : a == 2 ? (r == 3 ? 9 : 10) : (r == 3 ? 8 : 9);
            AjouterCardinal(aff, u"NombreGenresEditable"_qs, 0, nombre, NP);
            AjouterCardinal(aff, u"PositionGenreEditable"_qs, 0, a == 2 ? 1 : 0, NP);
            const auto& genres = a == 0 ? cAffichage0 : a == 2 ? cAffichage2 : cAffichage3;
            uint32_t position = 0;
            for (const TypeGenreAffichage& ga : genres) {
                // Counted before the creation is tried, so a genre that fails leaves a gap and
                // does not shift those after it.
                ++position;
                // Genre 0 is published for every resource except 7, whatever the table says; the
                // other genres follow their entry.
                const bool publie = ga.Genre == 0 ? r != 7 : ga.Publie;
                const uint32_t g = AjouterCategorie(aff, u"Genre"_qs, ga.Genre, publie);
                if (!g) continue;
                AjouterCardinal(g, u"Position"_qs, 0, position);
                AjouterCardinal(g, u"NumeroGenre"_qs, 0, ga.Genre);
                if (ga.AvecParametre) AjouterEnsembleCardinal(g, u"ParametreAffichage"_qs, 0, parametre);
            }
        }
    }
}

// Carries a user's old ModeAffichage choice into ParametreAffichage. It relies on the marks of the
// current pass and touches just the nodes that Construire confirmed, so leftovers awaiting removal
// are not converted.
void TGestionnaireArticlesInitiauxPublicationSurInternet::ConvertirModesAffichageAvant10() {
    for (const uint32_t r : {0u, 1u, 2u, 3u, 7u}) {
        const uint32_t res = FTable->ChercherCategorie(0, u"Ressource"_qs, r);
        if (!res) continue;
        for (const uint32_t a : {0u, 2u, 3u}) {
            const uint32_t aff = FTable->ChercherCategorie(res, u"Affichage"_qs, a);
            // ChercherCategorie yields an Ident, usable as a father, while the marks are indexed
            // by record number, hence the translation before asking Connue.
            if (!aff || !Connue(FTable->NumeroParIdent(aff))) continue;
            // The range covers the genre numbers in the display tables, the highest being 16;
            // numbers without a node are skipped.
            for (uint32_t j = 0; j <= 18; ++j) {
                const uint32_t nGenre = FTable->ChercherVariable(aff, u"Genre"_qs, j);
                const auto* genre = FTable->GetPointeurArticle(nGenre, TModeArticleAbsent::Nul);
                if (!genre || !Connue(nGenre)) continue;
                const auto* mode = FTable->GetPointeurArticle(
                    FTable->ChercherVariable(genre->Ident, u"ModeAffichage"_qs, 0), TModeArticleAbsent::Nul);
                // A mode the user did not change is ignored, and the default set during the build
                // remains.
                if (!mode || !mode->Modifie) continue;
                // Keeps the call below to genres whose parameter node was built in this pass, so
                // the conversion does not add one to a genre without AvecParametre.
                if (!Connue(FTable->ChercherVariable(genre->Ident, u"ParametreAffichage"_qs, 0))) continue;
                const TypeEnsembleHttp bits = THttpChaine::StringToTypeEnsemble(mode->Valeur, 80);
                TypeEnsembleCardinal valeur;
                // Bits 0, 2 and 1 become 2, 3 and 4, so the last two swap order. An old value
                // holding bits 0 and 1 gives {2, 4}; one with none of the three gives an empty
                // set.
                if (bits.Contient(0)) valeur.Add(2);
                if (bits.Contient(2)) valeur.Add(3);
                if (bits.Contient(1)) valeur.Add(4);
                // The final true is the published flag, not AModifie. The value is thus written as
                // a default, replacing the one just built but leaving a ParametreAffichage that is
                // already flagged as modified.
                AjouterEnsembleCardinal(genre->Ident, u"ParametreAffichage"_qs, 0, valeur, true);
            }
        }
    }
}

// Children go first: a node still referenced waits for a later sweep, and a sweep that
// takes nothing away ends the clean-up.
void TGestionnaireArticlesInitiauxPublicationSurInternet::Nettoyer() {
    // The candidates are copied out first, so the deletions below do not disturb the walk over the
    // table's numbers.
    std::vector<uint32_t> restants;
    for (const uint32_t n : FTable->ListeNumeros())
        if (!Connue(n)) restants.push_back(n);
    std::sort(restants.begin(), restants.end());
    // Takes several sweeps because a father is referenced until its children are gone. With
    // unmarked father 5 and child 9, the first sweep skips 5 and removes 9, and the second removes
    // 5.
    while (!restants.empty()) {
        std::vector<uint32_t> suivants;
        for (const uint32_t n : restants) {
            bool supprime = false;
            if (!FTable->EstReference(n)) {
                try {
                    // Goes through the service, as creation does, and so needs the pointer that
                    // Passe sets. A refusal keeps the node in the list and does not stop the
                    // sweep, whereas a memory failure ends the pass.
                    FService->Supprimer(n);
                    supprime = true;
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception&) {
                    // Left for the next sweep.
                }
            }
            if (!supprime) suivants.push_back(n);
        }
        // Equal sizes mean the sweep removed nothing, and another would meet the same obstacles.
        // Without this exit a node that cannot be deleted would keep the loop running for ever.
        if (suivants.size() == restants.size()) break;
        restants = std::move(suivants);
    }
}

}  // namespace orv
