// A directory server reached over LDAP (libldap): one connection, bound once, that runs one
// subtree search at a time and reads the classes and attribute types of the server's
// subschema entry. Values come back as the server sent them, with the kind their attribute's
// syntax gives; turning them into texts is the caller's business.
//
// Credentials never travel in clear unless the caller says so: a simple bind is made only
// over ldaps or after StartTLS, with the server's certificate and host name checked, or with
// AutoriserLiaisonEnClair. An anonymous bind on ldap:// tries StartTLS and goes on in clear
// when the server offers none.
//
// Nothing raises: failures answer false with libldap's explanation in `erreur`.
// One thread at a time; Arreter alone may be called from any thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace orv::platform {

struct OptionsAnnuaire {
    QString FichierAC;                     // CA certificates (PEM); empty: the system's settings
    bool AutoriserLiaisonEnClair = false;  // a simple bind without TLS
    int DelaiMs = 10000;                   // to connect, and for each operation's answer
};

// What an attribute's values are, from its syntax (RFC 4517) up its SUP chain.
enum class TypeValeurAnnuaire {
    Chaine,        // directory, IA5, printable, numeric strings, DNs, OIDs, telephone and fax numbers
    Booleen,       // "TRUE" or "FALSE"
    Entier,        // decimal text, any length
    Octets,        // octet strings, pictures, certificates and other binary values
    TempsGeneral,  // generalized or UTC time
    Autre,         // any other syntax, or an attribute the schema does not know
};

struct EntreeAnnuaire {
    QString Dn;
    std::map<QString, QList<QByteArray>> Attributs;  // by lower-cased attribute name

    // The values of an attribute (any case); null when the entry has none.
    const QList<QByteArray>* Valeurs(const QString& ANom) const;
};

// An object class of the subschema with the attributes it requires and allows, its
// superclasses' included, by the names the schema gives first.
struct ClasseAnnuaire {
    QString Nom;
    QStringList Obligatoires;  // MUST
    QStringList Facultatifs;   // MAY
};

class Annuaire {
public:
    explicit Annuaire(OptionsAnnuaire AOptions = {});
    ~Annuaire();
    Annuaire(const Annuaire&) = delete;
    Annuaire& operator=(const Annuaire&) = delete;

    // Connects to the URL ("ldap://host[:port]" or "ldaps://...", any case, a path ignored)
    // and binds: anonymously when AAnonyme, else simply with the DN or name and password.
    // False when the URL is bad, the server cannot be reached, TLS cannot be had where
    // credentials need it, or the bind is refused.
    bool Connecter(const QString& AUrl, const QString& ALogin, const QString& AMotDePasse, bool AAnonyme,
                   QString& AErreur);
    bool Connecte() const;

    // Starts a subtree search under ABase (empty: the server's root) for AFiltre, asking for
    // the attributes named (none: all of them), at most ALimite entries (0 or less: no
    // limit). Any search under way is abandoned first.
    bool Rechercher(const QString& ABase, const QString& AFiltre, const QStringList& AAttributs, int ALimite,
                    QString& AErreur);
    // The next entry of the search: 1 with AEntree filled, 0 at its end (the size limit
    // reached is an end), -1 on a failure or after Arreter (AErreur says which).
    int Suivante(EntreeAnnuaire& AEntree, QString& AErreur);
    // The search under way ends at the next Suivante, which answers -1.
    void Arreter() { FArret = true; }
    bool Arretee() const { return FArret; }

    // The object classes of the subschema entry and, by lower-cased attribute name, the kind
    // of its values. False when the entry cannot be read.
    bool LireSchema(std::vector<ClasseAnnuaire>& AClasses, QString& AErreur);
    // The kind of an attribute's values once LireSchema ran (Autre before, or when unknown).
    TypeValeurAnnuaire TypeAttribut(const QString& ANom) const;
    // The kinds LireSchema read, by lower-cased attribute name, and the same given to
    // another connection to that server, which then needs no schema read of its own.
    using TypesAttributs = std::map<QString, TypeValeurAnnuaire>;
    const TypesAttributs& Types() const;
    void DefinirTypes(TypesAttributs ATypes);

    // The kind a syntax OID gives.
    static TypeValeurAnnuaire TypeDeSyntaxe(const QString& AOid);

private:
    struct TEtat;
    std::unique_ptr<TEtat> F;
    std::atomic<bool> FArret{false};
};

}  // namespace orv::platform
