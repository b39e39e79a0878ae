// The staff of the planning: ushers, and the staff entries of the planning's users
// (each standing for a user copy), who may be given a web space with a login of their
// own. Three of the keys take only the rows a test of the table admits, and are unique
// among them: a row left out of a key collides with nothing there.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "model/reference/Adresse.h"
#include "model/reference/EspacePointNet.h"
#include "model/reference/ListesPersonnes.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

ORV_RESOURCESTRING(Type_GenrePersonnel_RS_Appariteur, u"Appariteur");
ORV_RESOURCESTRING(Type_GenrePersonnel_RS_Utilisateur, u"Utilisateur");

enum class TypeGenrePersonnel : uint8_t { GP_Appariteur = 0, GP_CopieUtilisateur = 1 };
ORV_ENUMERATION(TypeGenrePersonnel, "GP_Appariteur", "GP_CopieUtilisateur");

// "Appariteur" or "Utilisateur"; any other value leaves ATexte as it is.
void GenrePersonnelEnChaine(TypeGenrePersonnel AGenre, QString& ATexte);

struct TypePersonnel {
    uint32_t Ident = 0;
    TypeGenrePersonnel Genre = TypeGenrePersonnel::GP_Appariteur;
    uint32_t NoTableExterne = 0;  // GP_CopieUtilisateur: the user copy it stands for; else 0
    TypeEspacePointNet EspacePNet = TypeEspacePointNet::EPN_Aucun;
    uint32_t NumeroCivilite = 0;
    QString Nom;
    QString Prenoms;
    QString Email;
    QString TelephoneFixe;
    TypeTelephonePortable TelephonePortable;
    QString IdentifiantCAS;        // at the single-sign-on server
    QString IdentifiantConnexion;  // login for the web space
    QString MotDePasse;            // password for the web space
};
ORV_RECORD(TypePersonnel, ORV_CHAMP(Ident), ORV_CHAMP(Genre), ORV_CHAMP(NoTableExterne),
           ORV_CHAMP(EspacePNet), ORV_CHAMP(NumeroCivilite), ORV_CHAMP(Nom), ORV_CHAMP(Prenoms),
           ORV_CHAMP(Email), ORV_CHAMP(TelephoneFixe), ORV_CHAMP(TelephonePortable),
           ORV_CHAMP(IdentifiantCAS), ORV_CHAMP(IdentifiantConnexion), ORV_CHAMP(MotDePasse));
ORV_REFERENCES(TypePersonnel, ORV_VERS_OU_ZERO(NoTableExterne, TXiCopieUtilisateur),
               ORV_VERS_OU_ZERO(NumeroCivilite, TXiCivilite));

class TXiPersonnel_Base : public TXiClientServeur<TypePersonnel> {
    ORV_CLASSE(TXiPersonnel_Base, TXiClientServeur<TypePersonnel>)
public:
    using TCleNomPrenoms = TCle<Champ<&TypePersonnel::Nom>, Champ<&TypePersonnel::Prenoms>>;
    using TCleIdentifiantConnexion = TCle<Champ<&TypePersonnel::IdentifiantConnexion>>;
    using TCleGenreNoTableExterne = TCle<Champ<&TypePersonnel::Genre>, Champ<&TypePersonnel::NoTableExterne>>;
    using TCleIdentifiantCAS = TCle<Champ<&TypePersonnel::IdentifiantCAS>>;
    using TCleNumeroCivilite = TCle<Champ<&TypePersonnel::NumeroCivilite>>;
    using TCleNoTableExterne = TCle<Champ<&TypePersonnel::NoTableExterne>>;

    TXiPersonnel_Base(TXiCivilite* ACivilites, TXiCopieUtilisateur* ACopiesUtilisateur);

    // The tests of the three filtered keys.
    virtual bool AvecNom(const TypePersonnel& APersonnel) const = 0;
    virtual bool AvecIdentifiantConnexion(const TypePersonnel& APersonnel) const = 0;
    virtual bool EstCopieUtilisateur(const TypePersonnel& APersonnel) const = 0;

protected:
    TXiCivilite* FCivilites;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TIndexComparaison<TypePersonnel, TCleNomPrenoms>* FCleNomPrenoms;                      // AvecNom
    TIndexComparaison<TypePersonnel, TCleIdentifiantConnexion>* FCleIdentifiantConnexion;  // filtered
    TIndexComparaison<TypePersonnel, TCleGenreNoTableExterne>* FCleGenreNoTableExterne;    // filtered
    TIndexComparaison<TypePersonnel, TCleIdentifiantCAS>* FCleIdentifiantCAS;
    TIndexComparaison<TypePersonnel, TCleNumeroCivilite>* FCleNumeroCivilite;
    TIndexComparaison<TypePersonnel, TCleNoTableExterne>* FCleNoTableExterne;
};

class TXiPersonnel : public TXiPersonnel_Base {
    ORV_CLASSE(TXiPersonnel, TXiPersonnel_Base)
public:
    ~TXiPersonnel() override;
    using TXiPersonnel_Base::TXiPersonnel_Base;

    bool AvecNom(const TypePersonnel& APersonnel) const override { return !APersonnel.Nom.isEmpty(); }
    bool AvecIdentifiantConnexion(const TypePersonnel& APersonnel) const override {
        return !APersonnel.IdentifiantConnexion.isEmpty();
    }
    bool EstCopieUtilisateur(const TypePersonnel& APersonnel) const override {
        return APersonnel.Genre == TypeGenrePersonnel::GP_CopieUtilisateur;
    }

    // 0 for an empty surname or when no row has both names (case ignored).
    uint32_t ChercherParNomPrenoms(const QString& ANom, const QString& APrenoms);
    // 0 for an usher (ushers stand for nobody) or when none.
    uint32_t ChercherParGenreEtNoTableExterne(TypeGenrePersonnel AGenre, uint32_t ANoTableExterne);
    // The rows standing for user copy ACopie, in ascending number.
    std::vector<uint32_t> PersonnelsDeCopieUtilisateur(uint32_t ACopie);
    // The row whose login (or single-sign-on identifier) is exactly that text; 0 when none.
    uint32_t ChercherParIdentifiantConnexion(const QString& AIdentifiant);
    uint32_t ChercherParIdentifiantCAS(const QString& AIdentifiant);
    // n is a row of that kind.
    bool EstDuGenre(uint32_t n, TypeGenrePersonnel AGenre) const;
    // Every usher, in ascending number.
    void ListeAppariteurs(std::vector<uint32_t>& AListe) const;
    // A login no row holds: the proposal without its blanks, then followed by 2, 3...;
    // "" for a proposal made only of blanks.
    void GenererIdentifiantConnexion(const QString& AProposition, QString& AIdentifiant);
};

}  // namespace orv
