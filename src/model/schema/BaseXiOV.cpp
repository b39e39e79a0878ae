/*
 * Makes the contents of a planning base from its schema and finds them again by class. The
 * Declarer methods each run one list of the schema's order through CreerListe, whose rows create
 * objects and register them in the base; later rows take earlier objects as inputs, so the
 * sequence matters. A process-wide array, indexed by base number, serves GetBaseXiOV.
 */
#include "model/schema/BaseXiOV.h"

#include <atomic>

#include "foundation/application/ApplicationDB.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

namespace {

// The variable behind GetBaseXiOV: the planning base of each open base, by number (nil for
// a base of another kind).
TBaseXi* g_basesXiOV[NombreBasesXiOVSuivies];

}  // namespace

// The base keeps its own copy of the schema and makes nothing from it yet; the virtual Declarer
// methods do that later.
TBaseXiOV::TBaseXiOV(int32_t ANumero, IGestionUtilisateurConnecte* AUtilisateurFixe,
                     const TSchemaBaseXiOV& ASchema)
    : TBaseXi(ANumero),
      FUtilisateurConnecte(AUtilisateurFixe ? Ref<IGestionUtilisateurConnecte>(AUtilisateurFixe)
                                            : UtilisateurAppelEnCours(this)),
      FSchema(ASchema) {}

// Annexes go last to first, so one made from an earlier annex is freed before it.
TBaseXiOV::~TBaseXiOV() {
    // The annexes read the blocks and queries: they go before the generic base frees them.
    while (!FAnnexes.empty()) FAnnexes.pop_back();
}

void TBaseXiOV::CreerListe(const std::vector<TEntreeOrdreBaseXiOV>& AListe) {
    for (const TEntreeOrdreBaseXiOV& entree : AListe)
        if (const TLigneSchemaBaseXiOV* ligne = FSchema.Ligne(entree.Nom)) ligne->Creer(*this);
}

void TBaseXiOV::DeclarerParametresBase() {
    TBaseXi::DeclarerParametresBase();
    // A missing input is reported before anything is made.
    FSchema.VerifierEntrees();
    CreerListe(FSchema.Ordre().Parametres);
}

void TBaseXiOV::DeclarerTables() {
    CreerListe(FSchema.Ordre().Tables);
}

void TBaseXiOV::DeclarerGenres() {
    TBaseXi::DeclarerGenres();
    // Tables are looked up by class name, so they must all be registered by now; a missing one
    // raises an error instead of leaving a genre without a table.
    for (const TLigneGenreSchemaBaseXiOV& g : FSchema.Genres()) {
        TXiClientServeur_* table = TableParNom(g.Table);
        if (!table) ObjetAbsent(g.Table);
        Genres().Declarer(g.Genre, g.Valeur, table);
    }
}

void TBaseXiOV::DeclarerRequetes() {
    TBaseXi::DeclarerRequetes();
    CreerListe(FSchema.Ordre().Requetes);
}

void TBaseXiOV::DeclarerRequetesVisu() {
    TBaseXi::DeclarerRequetesVisu();
    CreerListe(FSchema.Ordre().RequetesVisu);
}

void TBaseXiOV::InitialiserParametres() {
    TBaseXi::InitialiserParametres();
    // Holds the blocks not yet reset. With blocks A, B, C and a sequence C, A, the loop resets C
    // then A, and B follows at the end, so a block the sequence omits is still reset.
    std::vector<TParametresBase*> restants;
    for (int32_t i = 0; i < NombreParametresBase(); ++i) restants.push_back(GetParametresBaseFromIndex(i));
    for (const QString& nom : FSchema.Ordre().InitialisationParametres)
        for (auto it = restants.begin(); it != restants.end(); ++it)
            if ((*it)->ClassName() == nom) {
                (*it)->InitialiserValeurs();
                // Erasing invalidates the iterator, so the loop must stop here.
                restants.erase(it);
                break;
            }
    for (TParametresBase* bloc : restants) bloc->InitialiserValeurs();
}

// The key is the address of the class descriptor: a block is found under its exact class, not
// under an ancestor's.
TParametresBase* TBaseXiOV::ParametresDeClasse(const TClasse* AClasse) const {
    auto it = FParametresParClasse.find(AClasse);
    return it == FParametresParClasse.end() ? nullptr : it->second;
}

TRequetesXi* TBaseXiOV::RequetesDeClasse(const TClasse* AClasse) const {
    auto it = FRequetesParClasse.find(AClasse);
    return it == FRequetesParClasse.end() ? nullptr : it->second;
}

void* TBaseXiOV::AnnexeDeClasse(const TClasse* AClasse) const {
    for (const TAnnexe& a : FAnnexes)
        if (a.Classe == AClasse) return a.Objet.get();
    return nullptr;
}

// Each table class draws one rank, on its first lookup in the process, and uses it as its index in
// every base's FTablesParRang. The counter is atomic because bases owned by different threads may
// draw at the same time.
uint32_t TBaseXiOV::NouveauRangTable() {
    static std::atomic<uint32_t> s_Rangs{0};
    return s_Rangs++;
}

uint32_t TBaseXiOV::NouveauRangRequetes() {
    static std::atomic<uint32_t> s_Rangs{0};
    return s_Rangs++;
}

void schema::EntreesNonPrises(const QString& ANom, const QStringList& AEntrees, uint64_t APrises) {
    QStringList prises;
    // Bit k stands for entry k: with three entries and APrises equal to 5 (binary 101), the first
    // and third are reported as taken.
    for (qsizetype k = 0; k < AEntrees.size(); ++k)
        if (APrises & (uint64_t(1) << k)) prises << AEntrees[k];
    throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_EntreesDifferentes,
                          {ANom, prises.join(QStringLiteral(", ")), AEntrees.join(QStringLiteral(", "))});
}

void TBaseXiOV::ObjetAbsent(const QString& ANom) {
    throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_ObjetAbsent, {ANom});
}

// --- the current planning base ---

TBaseXiOV* GetBaseXiOV() {
    const int32_t numero = NumeroBaseCourante();
    if (numero < 0 || numero >= NombreBasesXiOVSuivies) return nullptr;
    // The cast is valid because MettreAJour passes on only what its dynamic_cast accepted, or nil.
    return static_cast<TBaseXiOV*>(g_basesXiOV[numero]);
}

void TMajGlobalesTablesXiOV::MettreAJour(int ANumero, TBaseXi* ABaseXi) {
    // Typed while the base is alive, so that reading the variable never looks into a base
    // (the list may free its bases at shut-down without telling).
    TMajGlobalesTablesXi::MettreAJour(ANumero, dynamic_cast<TBaseXiOV*>(ABaseXi));
}

void TMajGlobalesTablesXiOV::DeclarerGlobales() {
    DeclarerGlobaleBase(g_basesXiOV);
}

}  // namespace orv
