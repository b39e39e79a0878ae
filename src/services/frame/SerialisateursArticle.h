// Parameter serialisers of article numbers. A row number is local to each side's copy of
// a table, so it never travels as such: it travels as the row's identifier and each side
// turns it back into its own row number. Each service's registration attaches these
// serialisers to the named parameters of its proxy's methods.
#pragma once

#include <vector>

#include "foundation/types/SerialisateursParametres.h"
#include "xi/XiClientServeur.h"

namespace orv {
class TBaseXi;
class TNetXi;
}  // namespace orv

namespace orv {

// A whole row of a table, travelling in the net form of the table's net image. Copying,
// initialising and ending a value follow the table's own record routines, so managed
// fields are handled.
class TSerialisateurArticle : public TSerialisateurParametreRaw {
    ORV_CLASSE(TSerialisateurArticle, TSerialisateurParametreRaw)
public:
    explicit TSerialisateurArticle(bool ALibererAZero = true) : TSerialisateurParametreRaw(ALibererAZero) {}
    // ATable has a net image (its persistence); raises Exception otherwise.
    explicit TSerialisateurArticle(TXiClientServeur_* ATable, bool ALibererAZero = true);

    void Copier(const void* ASource, void* ADestination, bool AProprietaire) override;
    void Finaliser(void* AAdresse, bool AProprietaire) override;
    void Construire(void* AAdresse) override;
    void Detruire(void* AAdresse, bool AProprietaire) override;
    int64_t AlignementNatif() override { return alignof(std::max_align_t); }
    // The row converted to a net record and written by the net image; read back the same way.
    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    // The raw size, then the net image's name, looked up in the context when read: a name
    // the reader has no table of reads fine, and only a value made, copied, written or read
    // then raises Exception; a table whose row has another size raises EReadError.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // "Classe", "Taille", "NomNetTable".
    void TracerInfoInvocation(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    // Nil when read by a peer that has no table of that name.
    TNetXi* NetXi() const { return FNetXi; }

private:
    // The table's net image; raises Exception ("La table n'a pas d'image réseau") when the
    // description named a table this side does not have, as a value of it cannot be made.
    TNetXi* NetXiRequis() const;
    TNetXi* FNetXi = nullptr;  // not owned
};

// A 32-bit unsigned value; writing and reading are the subclasses'.
class TSerialisateurParametreCardinal : public TSerialisateurParametre {
    ORV_CLASSE(TSerialisateurParametreCardinal, TSerialisateurParametre)
public:
    explicit TSerialisateurParametreCardinal(bool ALibererAZero = true)
        : TSerialisateurParametre(ALibererAZero) {}

    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& AGestionnaire, const QString& ANom) override;
    void Copier(const void* ASource, void* ADestination, bool AProprietaire) override;
    void Finaliser(void* AAdresse, bool AProprietaire) override;
    void Ecrire(TConteneurParametre*, IFormatter*, bool) override {}
    void Lire(TConteneurParametre*, IFormatter*, bool) override {}
    int32_t Taille() override { return 4; }
    int64_t TailleNative() override { return 4; }
    int64_t AlignementNatif() override { return 4; }
    int64_t TailleMinimaleFlux() override { return 4; }
};

// A row number of one table, travelling as the row's identifier (u32). Row 0 travels as
// identifier 0; an identifier the receiving table does not know arrives as row 0.
class TSerialisateurNumeroArticle : public TSerialisateurParametreCardinal {
    ORV_CLASSE(TSerialisateurNumeroArticle, TSerialisateurParametreCardinal)
public:
    explicit TSerialisateurNumeroArticle(bool ALibererAZero = true)
        : TSerialisateurParametreCardinal(ALibererAZero) {}
    TSerialisateurNumeroArticle(TXiClientServeur_* ATable, bool ALibererAZero = true)
        : TSerialisateurParametreCardinal(ALibererAZero), FTable(ATable) {}

    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    // The table's name; reading finds the table of that name in the formatter's context.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // "Classe", then "NomTable".
    void TracerInfoInvocation(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    TXiClientServeur_* Table() const { return FTable; }

private:
    TXiClientServeur_* FTable = nullptr;  // not owned
};

// A row number whose table depends on a kind given by another parameter of the same
// method: the kind (u8) then the identifier (u32). A kind without a table passes the
// value through unchanged.
class TSerialisateurNumeroEtGenreArticle : public TSerialisateurParametreCardinal {
    ORV_CLASSE(TSerialisateurNumeroEtGenreArticle, TSerialisateurParametreCardinal)
public:
    explicit TSerialisateurNumeroEtGenreArticle(bool ALibererAZero = true)
        : TSerialisateurParametreCardinal(ALibererAZero) {}
    // ATables by kind (entries may be nil); the kind is read from parameter ANomGenre.
    TSerialisateurNumeroEtGenreArticle(std::vector<TXiClientServeur_*> ATables, QString ANomGenre,
                                       bool ALibererAZero = true)
        : TSerialisateurParametreCardinal(ALibererAZero),
          FTables(std::move(ATables)),
          FNomGenre(std::move(ANomGenre)) {}

    TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& AGestionnaire, const QString& ANom) override;
    void ResoudreReferences(TInfosParametresParNomComplet& ADictionnaire) override;
    // When the kind parameter is an input, its value is taken from the frame into its
    // container; a kind out of the frame's bounds is left as it was.
    void AvantAppel(void* AFrame, int32_t ATailleFrame, TConteneurParametre* AConteneur) override;
    void Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    void Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool AEnPlace) override;
    // The kind parameter's name, the count of tables (i32), each table's name ("" for nil).
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // "Classe", "InfoParametreGenre", then "Tables" with one "Table" per entry ("NIL").
    void TracerInfoInvocation(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    // The table of a kind; nil beyond the list.
    TXiClientServeur_* TableDuGenre(uint8_t AGenre) const {
        return AGenre < FTables.size() ? FTables[AGenre] : nullptr;
    }

private:
    std::vector<TXiClientServeur_*> FTables;  // not owned
    QString FNomGenre;
    TInfoParametreServiceInvocable* FInfoGenre = nullptr;  // the method's kind parameter
};

// A table travels as the name of its net image; "" when it has none.
QString NomTableArticles(TXiClientServeur_* ATable);
// The table whose net image has that name in the formatter's context; nil when the
// context has none.
TXiClientServeur_* TableArticlesParNom(IFormatter* AFormatter, const QString& ANom);

// Makes a whole-row serialiser over ATable the serialiser of parameter AParametre of
// method AMethode of AProxy. Raises Exception when there is no such parameter.
void DeclarerSerialisateurArticle(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                  const QString& AParametre, TXiClientServeur_* ATable);
// The same with the names as literals, as the services' registrations give them. A table
// without a net image (a base held in memory only, never served) declares nothing: the
// record keeps its plain serialiser, as no peer can receive it.
void DeclarerSerialisateurArticle(IProxyServiceInvocable* AProxy, const char16_t* AMethode,
                                  const char16_t* AParametre, TXiClientServeur_* ATable);

// Attach an article-number serialiser to parameter AParametre of method AMethode of
// AProxy (an automatic proxy); an array parameter is named with ".Elements" after it.
// Raise Exception when the proxy has no such method or parameter.
void DeclarerSerialisateurNumeroArticle(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                        const QString& AParametre, TXiClientServeur_* ATable);
// The same with the names as literals, as the services' registrations give them. A nil
// table declares nothing: the parameter keeps its plain serialiser, as for a base that
// lacks that table.
void DeclarerSerialisateurNumeroArticle(IProxyServiceInvocable* AProxy, const char16_t* AMethode,
                                        const char16_t* AParametre, TXiClientServeur_* ATable);
// Gives each parameter of AProxy's methods (an automatic proxy) whose type is a row number
// of a table class (TNumero, model/interfaces/NumeroArticle.h), and the elements of each
// array of them, the number serialiser of ABase's table of that class, as the declarations
// above do by name; a base without that table leaves the plain serialiser.
void DeclarerSerialisateursNumerosTypes(IProxyServiceInvocable* AProxy, const TBaseXi& ABase);
void DeclarerSerialisateurNumeroEtGenreArticle(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                               const QString& AParametre, int32_t AGenreMax,
                                               const std::vector<TXiClientServeur_*>& ATablesParGenre,
                                               const QString& ANomGenre);

// Declares the meta-information of the serialisers above, which a peer needs to read the
// services' descriptions that name them. Loading the library does it too, but only where
// the linker keeps this file's object, which a program that never calls into it may not.
void DeclarerSerialisateursArticle();

}  // namespace orv
