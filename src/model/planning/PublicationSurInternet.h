// The settings of the web spaces the planning publishes: a tree of named, typed variables
// grouped under category nodes, each value held as the text of its kind. A node is
// addressed by its parent's ident, its name and its number (Indice), which tells apart
// siblings of one name such as the spaces or the tabs. Reads never raise: a missing node,
// or one of another kind, reads as the empty value of the kind asked for.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/values/HttpChaine.h"
#include "model/values/TypesHttp.h"
#include "xi/XiClientServeur.h"

namespace orv {

struct TypePublicationSurInternet {
    uint32_t Ident = 0;
    uint32_t IdentPere = 0;  // ident (not number) of the parent; 0 at the top
    QString Nom;
    TypeHttpVariable TypeVariable = TypeHttpVariable::TypeHttpCategorie;
    uint32_t Indice = 0;  // tells apart siblings of one name
    QString Valeur;       // in the text form of its kind
    QString ValeurParDefaut;
    bool Publie = false;
    bool Modifie = false;
};
ORV_RECORD(TypePublicationSurInternet, ORV_CHAMP(Ident), ORV_CHAMP(IdentPere), ORV_CHAMP(Nom),
           ORV_CHAMP(TypeVariable), ORV_CHAMP(Indice), ORV_CHAMP(Valeur), ORV_CHAMP(ValeurParDefaut),
           ORV_CHAMP(Publie), ORV_CHAMP(Modifie));

class TXiPublicationSurInternet_Base : public TXiClientServeur<TypePublicationSurInternet> {
    ORV_CLASSE(TXiPublicationSurInternet_Base, TXiClientServeur<TypePublicationSurInternet>)
public:
    using TCleChemin =
        TCle<Champ<&TypePublicationSurInternet::IdentPere>, Champ<&TypePublicationSurInternet::Nom>,
             Champ<&TypePublicationSurInternet::Indice>>;
    TXiPublicationSurInternet_Base();
    // The parent must be a node of this table (by ident); 0 is the top.
    void DeclarerReferences() override;

    // The node (AIdentPere, ANom, AIndice), names compared as the key does (case
    // ignored); with an empty name and AIndice 0, the node whose ident is AIdentPere. 0
    // when none.
    uint32_t ChercherVariable(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice);
    // The ident of that node when it is a category; else 0.
    uint32_t ChercherCategorie(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice);
    // The node's Valeur when it is of kind ATypeVariable; else empty.
    QString GetValeurTexte(TypeHttpVariable ATypeVariable, uint32_t AIdentPere, const QString& ANom,
                           uint32_t AIndice);
    // The typed reads: the value of a node of that kind decoded, the empty value (0,
    // false, no week, the empty set) otherwise.
    uint32_t GetValeurCardinal(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice);
    bool GetValeurBooleen(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice);
    TypeDomaine GetValeurDomaine(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice);
    // Members 0 to 80.
    TypeEnsembleHttp GetValeurEnsemble(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice);

    // The direct children of node ANumero in number order; empty when ANumero is not a
    // row.
    std::vector<uint32_t> ListeFils(uint32_t ANumero) const;
    // The children of AIdentPere in key order named ANom (any when empty) with number
    // AIndice (any when 0). With ARecursif, each child walked, kept or not, is followed
    // by its own children named ANom, of any number; no deeper.
    void ListeVariables(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, bool ARecursif,
                        std::vector<uint32_t>& AListe);

    // The category "Espace" of that number at the top; 0 when none.
    uint32_t IdentEspace(TypeHttpEspace AEspace);
    // The space, or for the timetable publication its "Onglet" category of the tab that
    // shows resources of AGenreRessource.
    uint32_t IdentEspaceOuOnglet(TypeHttpEspace AEspace, TypeHttpRessourceInternet AGenreRessource);

    // What the web users of a space may do; false when the setting is missing.
    bool GetAutoriserCreationCours(TypeHttpEspace AEspace);
    bool GetAutoriserSuppressionCours(TypeHttpEspace AEspace);
    bool GetAutoriserModificationCours(TypeHttpEspace AEspace);
    bool GetAutoriserReservationSalle(TypeHttpEspace AEspace);
    bool GetAutoriserSaisieInvalide(TypeHttpEspace AEspace);
    bool GetAutoriserJourFerieInvalide(TypeHttpEspace AEspace);
    // The minimum password length of the teachers' space; 0 when missing.
    uint32_t GetLongueurMotDePasse();

protected:
    // A Boolean variable of number 0 under the node of ident AIdentPere; false when that
    // node is missing (ident 0), so nothing is read at the top in its place.
    bool BooleenSous(uint32_t AIdentPere, const QString& ANom);
    // The same under the room-booking node of AIdentPere; false when either is missing.
    bool BooleenSousReservation(uint32_t AIdentPere, const QString& ANom);
    // The node of the teachers' settings in space AEspace (its teachers' tab in the
    // space that has tabs); 0 when missing.
    uint32_t IdentEnseignants(TypeHttpEspace AEspace);

    TIndexComparaison<TypePublicationSurInternet, TCleChemin>* FCleChemin;  // unique
};

class TXiPublicationSurInternet : public TXiPublicationSurInternet_Base {
    ORV_CLASSE(TXiPublicationSurInternet, TXiPublicationSurInternet_Base)
public:
    ~TXiPublicationSurInternet() override;
    using TXiPublicationSurInternet_Base::TXiPublicationSurInternet_Base;
};

}  // namespace orv
