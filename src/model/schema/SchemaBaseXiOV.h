// The schema of the planning base as data. The order fixes, once for every planning
// base, the sequence in which the base makes its parameter blocks, tables, genre maps and
// queries, with the inputs each constructor takes; a table's place in it is its number
// in the base, and every part of the server walks the tables in it. The schema's rows say
// how to make each object. A base makes, in the order's sequence, what has a row: the
// planning schema grows a row per class as the model is built, and a schema cut down to
// a few rows makes the small bases tests work on.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

class TBaseXiOV;

ORV_RESOURCESTRING(SchemaBaseXiOV_RS_HorsOrdre,
                   u"Schéma de la base : %s n'a pas de place parmi les %s de la base");
ORV_RESOURCESTRING(SchemaBaseXiOV_RS_EnDouble, u"Schéma de la base : %s est déclaré deux fois");
ORV_RESOURCESTRING(SchemaBaseXiOV_RS_EntreesDifferentes,
                   u"Schéma de la base : %s est construit avec (%s) au lieu de (%s)");
ORV_RESOURCESTRING(SchemaBaseXiOV_RS_EntreeInconnue,
                   u"Schéma de la base : %s a besoin de %s, qui n'est pas dans la base");
ORV_RESOURCESTRING(SchemaBaseXiOV_RS_EntreeApres,
                   u"Schéma de la base : %s a besoin de %s, qui est créé après lui");
ORV_RESOURCESTRING(SchemaBaseXiOV_RS_EntreeAbsente,
                   u"Schéma de la base : %s a besoin de %s, que cette base ne contient pas");
ORV_RESOURCESTRING(SchemaBaseXiOV_RS_GenreHorsOrdre,
                   u"Schéma de la base : la valeur %s de %s ne désigne pas la table %s");
ORV_RESOURCESTRING(SchemaBaseXiOV_RS_ObjetAbsent, u"Schéma de la base : cette base ne contient pas %s");
ORV_RESOURCESTRING(SchemaBaseXiOV_RS_SansLigne, u"Schéma de la base : %s n'a pas de ligne");

// A schema that cannot make a base: the base is not built.
ORV_DECLARE_EXCEPTION(ESchemaBaseXiOV, Exception);

// The name under which a constructor receives the connected-user manager.
inline QString NomEntreeUtilisateurConnecte() {
    return QStringLiteral("IGestionUtilisateurConnecte");
}

// One object of the order: its class name and the class names of its constructor's
// inputs, in the constructor's order.
struct TEntreeOrdreBaseXiOV {
    QString Nom;
    QStringList Entrees;
    // Made at its place among the queries and kept by the base, but not registered as a
    // query (it takes no query number).
    bool Annexe = false;
};

// One value of a genre enumeration and the table its numbers designate.
struct TEntreeGenreOrdreBaseXiOV {
    QString Enumeration;
    QString Valeur;
    QString Table;
};

struct TOrdreBaseXiOV {
    std::vector<TEntreeOrdreBaseXiOV> Parametres;
    std::vector<TEntreeOrdreBaseXiOV> Tables;
    std::vector<TEntreeOrdreBaseXiOV> Requetes;      // domain queries, annexes at their place
    std::vector<TEntreeOrdreBaseXiOV> RequetesVisu;  // display-text queries, after them
    std::vector<TEntreeGenreOrdreBaseXiOV> Genres;
    // The tables' inputs are not listed here but taken from their rows, which then are
    // the one place that states them; every input must still come before the table.
    bool EntreesDesTablesParLeursLignes = false;
    // The blocks in the order in which resetting the base's settings reinitialises them;
    // blocks not named here follow in registration order.
    QStringList InitialisationParametres;

    // The planning base's order: 11 blocks, 101 tables, 53 queries and the week-and-place
    // factory, and the genre maps.
    static const TOrdreBaseXiOV& Planning();
};

// What a row makes; its kind must match the list of the order its name is found in.
enum class TypeGenreLigneSchema : uint8_t { glsParametres, glsTable, glsRequete, glsAnnexe };

// How one object is made: the factory finds its inputs in the base, makes the object and
// registers it (see the typed makers in BaseXiOV.h).
struct TLigneSchemaBaseXiOV {
    TypeGenreLigneSchema Genre = TypeGenreLigneSchema::glsTable;
    QString Nom;
    QStringList Entrees;
    // Every row's factory captures nothing: a plain function keeps each row from compiling
    // a std::function of its own.
    void (*Creer)(TBaseXiOV&) = nullptr;
};

// One entry of a genre map: value Valeur of enumeration Genre designates table Table.
struct TLigneGenreSchemaBaseXiOV {
    const TypeDesc* Genre = nullptr;
    int64_t Valeur = 0;
    QString Table;
};

class TSchemaBaseXiOV {
public:
    // An empty schema over that order.
    explicit TSchemaBaseXiOV(const TOrdreBaseXiOV& AOrdre = TOrdreBaseXiOV::Planning());

    // Raises ESchemaBaseXiOV, leaving the schema as it was, when the name has no place in
    // the order's list of that kind, already has a row, is built with inputs other than
    // the order's, or needs an input that the order does not place before it.
    void Ajouter(TLigneSchemaBaseXiOV ALigne);
    // Raises ESchemaBaseXiOV when the order's genre maps hold no such entry. Declaring an
    // entry again changes nothing.
    void AjouterGenre(const TLigneGenreSchemaBaseXiOV& ALigne);

    // nullptr when the name has no row.
    const TLigneSchemaBaseXiOV* Ligne(const QString& ANom) const;
    int32_t NombreLignes() const { return int32_t(FLignes.size()); }
    const std::vector<TLigneGenreSchemaBaseXiOV>& Genres() const { return FGenres; }
    const TOrdreBaseXiOV& Ordre() const { return *FOrdre; }

    // The rows of the named classes and, recursively, of every input they need, with the
    // genre entries whose table is kept. Raises ESchemaBaseXiOV for a name without a row
    // or an input without one.
    TSchemaBaseXiOV SousEnsemble(const QStringList& ANoms) const;
    // Raises ESchemaBaseXiOV when a row needs an input that has no row (the connected-
    // user manager excepted) or a genre entry names a table without one.
    void VerifierEntrees() const;
    // The names of the order (blocks, tables, queries and annexes, in order) that have no
    // row yet.
    QStringList SansLigne() const;

    // The planning base's schema: every row the model declares.
    static const TSchemaBaseXiOV& Planning();

private:
    // The list and position of a name in the order; false when it has no place.
    bool Place(const QString& ANom, int32_t& AListe, int32_t& APosition) const;

    std::shared_ptr<const TOrdreBaseXiOV> FOrdre;
    QHash<QString, TLigneSchemaBaseXiOV> FLignes;
    std::vector<TLigneGenreSchemaBaseXiOV> FGenres;
};

// Adds the planning base's rows to the schema; the model fills it as its classes exist.
void DeclarerSchemaPlanning(TSchemaBaseXiOV& ASchema);
// The rows of its domain queries, and those of its display-text queries (each beside the
// queries it makes).
void DeclarerSchemaRequetes(TSchemaBaseXiOV& ASchema);
void DeclarerSchemaRequetesVisu(TSchemaBaseXiOV& ASchema);

}  // namespace orv
