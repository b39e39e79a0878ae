// Passwords as records of the users base and of network messages keep them: a fixed
// 28-byte field scrambled by the program's reversible scrambler, never the clear text.
// The clear text is read only to check or compare a password; it is never logged,
// traced or shown, and this unit gives it no text form.
//
// Also here: the texts of a client connection's status, and the lookup of the
// connected-user service.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

#include "foundation/runtime/Guid.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

ORV_RESOURCESTRING(MotDePasse_RS_ConnecteEnModification, u"Connecté en modification");
ORV_RESOURCESTRING(MotDePasse_RS_ConnecteEnConsultation, u"Connecté en consultation");
ORV_RESOURCESTRING(MotDePasse_RS_ConnexionEnCours, u"Connexion en cours");

// Stands for the empty password in the older 8-bit storage.
inline constexpr char MarqueurMotDePasseVide[] = "~pomelvra47~";

struct TypeMotDePasseCrypte {
    static constexpr size_t Taille = 28;
    std::array<uint8_t, Taille> FValeurCryptee{};  // all zeros: no password set

    // The clear text, cut at its first NUL; empty for a field never set.
    QString GetValeur() const;
    int Longueur() const { return int(GetValeur().size()); }
    // Stores the text upper-cased by French rules (passwords are case-insensitive).
    void SetValeur(QStringView valeur);
    // Stores the text as it is; beyond 12 characters it is cut.
    void SetValeurAvecCase(QStringView valeur);

    // 0 for identical fields; otherwise the case-insensitive order of the clear texts.
    int ComparerAvec(const TypeMotDePasseCrypte& autre) const;
    bool MemeValeurQue(const TypeMotDePasseCrypte& autre) const { return ComparerAvec(autre) == 0; }

    // The 28 bytes as 56 upper-case hexadecimal digits, and back (EConvertError
    // "Valeur héxadécimale incorrecte" on a bad text, the field then unchanged).
    QString GetValeurHexa() const;
    void SetValeurHexa(QStringView hexa);

    // From the older storage: bytes scrambled in the 8-bit mode, ANSI text.
    void DepuisChaineCourte(QByteArrayView chaineCourte);
    void DepuisTableauOctets(const uint8_t* octets, size_t longueur, bool garderCasse);
};

int ComparerMotDePasseCryptes(const TypeMotDePasseCrypte& a, const TypeMotDePasseCrypte& b);

// The comparer that generic record comparisons use for password fields.
class TComparerMotDePasseCrypte {
public:
    using TComparateur = int (*)(const void* a, const void* b);
    static TComparateur GetComparateur();
};

// The record's descriptor carries the password comparer, so generic field comparisons
// of records compare passwords by their clear texts, not their bytes.
inline const TypeDesc& orvTypeDesc(TypeMotDePasseCrypte*) {
    static const TypeDesc d = [] {
        using Self = TypeMotDePasseCrypte;
        TypeDesc r = DecrireRecord<Self>("TypeMotDePasseCrypte", {ORV_CHAMP(FValeurCryptee)});
        r.Ops.Comparer = TComparerMotDePasseCrypte::GetComparateur();
        return r;
    }();
    return d;
}

enum TypeStatutConnection : uint8_t {
    AutoriseModif,
    AutoriseModifRestreinte,
    AutoriseConsult,
    DemandeModif,
    DemandeModifRestreinte,
    DemandeConsult,
    NonAutorise,
    DemandeInvite,
    DemandeAdmin,
    DemandeAutomatique,
};

// The text shown for a connection in the list of connected users.
QString LibelleStatutConnexion(TypeStatutConnection statut);

// The user a planning base's tables make their rows for: the caller of the call running
// on the base, held by the base itself (model/schema/BaseXiOV.h), never by the process.
struct IGestionUtilisateurConnecte : virtual IInterface {
    ORV_INTERFACE_ID("{67DCD5DF-C569-45F7-A1B5-102C96758BC6}");
    // The ident, in the users base, of the user on whose behalf the current call runs;
    // the supervisor's for the server's own work, 0 when there is none.
    virtual uint32_t GetIdent() = 0;
    // That user's article number in the users table; 0 when none.
    virtual uint32_t GetNumeroArticle() = 0;
    // Whether that user administers the planning in service.
    virtual bool ConnecteEstAdministrateur() = 0;
};
inline constexpr TGUID IID_IGestionUtilisateurConnecte = IGestionUtilisateurConnecte::IID;

}  // namespace orv
