// Changes of the users base made at the controller program: one network command per
// changed record, received over interlocutor 8 and applied to this server's copy through
// the tables' net forms, then told to the change listeners of its kind.
//
// Wire form after the order's request: Genre as a 32-bit integer (its low byte is
// kept), Ident (32-bit), then, unless Genre is a deletion, the record of the subclass.
// References travel as identifiers.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "network/orders/OrdreReseau.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/users/NetBaseUtilisateurs.h"

namespace orv {

// Kinds of change, as Genre carries them.
inline constexpr uint8_t cGenreModificationCreation = 0;
inline constexpr uint8_t cGenreModificationModification = 1;
inline constexpr uint8_t cGenreModificationSuppression = 2;

// --- change listeners ---

// A listener: a function and the object it is called for.
struct TNotificationChangementBaseUtilisateurs {
    using TCode = void (*)(void* AObjet, uint8_t AGenre, uint32_t AIdent, TXiClientServeur_* ATable);
    TCode Code = nullptr;
    void* Objet = nullptr;
    friend bool operator==(const TNotificationChangementBaseUtilisateurs&,
                           const TNotificationChangementBaseUtilisateurs&) = default;
};

// One process-wide list per kind of record.
class TListeNotificationsBaseUtilisateurs {
public:
    void Ajouter(TNotificationChangementBaseUtilisateurs::TCode ACode, void* AObjet);
    // Removes the first entry with that code and object; the others keep their order.
    void Retirer(TNotificationChangementBaseUtilisateurs::TCode ACode, void* AObjet);
    // Calls every entry in list order.
    void Notifier(TXiClientServeur_* ATable, uint8_t AGenre, uint32_t AIdent) const;
    void Vider() { FEntrees.clear(); }
    const std::vector<TNotificationChangementBaseUtilisateurs>& Entrees() const { return FEntrees; }

private:
    std::vector<TNotificationChangementBaseUtilisateurs> FEntrees;
};

TListeNotificationsBaseUtilisateurs& TypeNotifierChangementUtilisateurs();
TListeNotificationsBaseUtilisateurs& TypeNotifierChangementGroupesUtilisateurs();
TListeNotificationsBaseUtilisateurs& TypeNotifierChangementProfilsServeurs();
TListeNotificationsBaseUtilisateurs& TypeNotifierChangementAffectationsUtilisateurs();

// --- the orders ---

class TOrdreModificationBaseUtilisateurs : public TCommandeReseau {
    ORV_CLASSE(TOrdreModificationBaseUtilisateurs, TCommandeReseau)
public:
    explicit TOrdreModificationBaseUtilisateurs(bool ALibererAZero = false);
    TOrdreModificationBaseUtilisateurs(IInterlocuteur* AInterlocuteur, uint32_t AIdent, uint8_t AGenre);

    // At the receiver: applies the change to the registered manager's base and tells the
    // listeners; without manager, net base or table, nothing.
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    uint8_t Genre = cGenreModificationCreation;
    uint32_t Ident = 0;

    // Declares the four classes so that a peer's orders can be read.
    static void Declarer();

protected:
    // The net table of the kind in ANetBase; nil when missing.
    virtual TNetXiBaseUtilisateurs* NetTable(TNetBaseUtilisateurs* ANetBase) const = 0;
    virtual TListeNotificationsBaseUtilisateurs& Listeners() const = 0;
    // The record, references as identifiers through the registered base's tables.
    virtual void EcrireEnregistrement(IFormatter* AFormatter) = 0;
    virtual void LireEnregistrement(IFormatter* AFormatter) = 0;
    // The record in memory form, references turned into numbers of ANetBase's tables.
    virtual void PreparerEnregistrement(TNetBaseUtilisateurs* ANetBase) = 0;
    virtual const void* Enregistrement() const = 0;
    // The assignment asks for the unchecked modification.
    virtual bool ModificationSansControle() const { return false; }

private:
    // The change itself and its listeners; ANumero becomes the created article's number.
    void AppliquerATable(TXiClientServeur_* ATable, uint32_t& ANumero);
};

// The order of a change of one kind of record R: the record and the constructors. Each
// kind gives its net table, its listeners and its record's wire form.
template <class R>
class TOrdreModificationEnregistrement : public TOrdreModificationBaseUtilisateurs {
public:
    explicit TOrdreModificationEnregistrement(bool ALibererAZero = false)
        : TOrdreModificationBaseUtilisateurs(ALibererAZero) {}
    TOrdreModificationEnregistrement(IInterlocuteur* AInterlocuteur, const R& ARecord, uint32_t AIdent,
                                     uint8_t AGenre)
        : TOrdreModificationBaseUtilisateurs(AInterlocuteur, AIdent, AGenre), Record(ARecord) {}
    R Record;

protected:
    void PreparerEnregistrement(TNetBaseUtilisateurs*) override {}
    const void* Enregistrement() const override { return &Record; }
};

// What each kind declares of its own.
#define ORV_ORDRE_MODIFICATION_ENREGISTREMENT                                        \
protected:                                                                           \
    TNetXiBaseUtilisateurs* NetTable(TNetBaseUtilisateurs* ANetBase) const override; \
    TListeNotificationsBaseUtilisateurs& Listeners() const override;                 \
    void EcrireEnregistrement(IFormatter* AFormatter) override;                      \
    void LireEnregistrement(IFormatter* AFormatter) override;                        \
                                                                                     \
public:                                                                              \
    using TOrdreModificationEnregistrement::TOrdreModificationEnregistrement;

class TOrdreModificationUtilisateur : public TOrdreModificationEnregistrement<TypeUtilisateur> {
    ORV_CLASSE(TOrdreModificationUtilisateur, TOrdreModificationEnregistrement<TypeUtilisateur>)
    ORV_ORDRE_MODIFICATION_ENREGISTREMENT
    uint32_t IdentVilmoth = 0;  // as read; 0 for none

protected:
    void PreparerEnregistrement(TNetBaseUtilisateurs* ANetBase) override;
};

class TOrdreModificationGroupeUtilisateurs : public TOrdreModificationEnregistrement<TypeGroupeUtilisateurs> {
    ORV_CLASSE(TOrdreModificationGroupeUtilisateurs, TOrdreModificationEnregistrement<TypeGroupeUtilisateurs>)
    ORV_ORDRE_MODIFICATION_ENREGISTREMENT
};

class TOrdreModificationAffectationUtilisateur
    : public TOrdreModificationEnregistrement<TypeAffectationUtilisateur> {
    ORV_CLASSE(TOrdreModificationAffectationUtilisateur,
               TOrdreModificationEnregistrement<TypeAffectationUtilisateur>)
    ORV_ORDRE_MODIFICATION_ENREGISTREMENT
    // As read, before PreparerEnregistrement turns them into numbers.
    uint32_t IdentProfilServeur = 0;
    uint32_t IdentGroupeUtilisateurs = 0;
    uint32_t IdentUtilisateur = 0;

protected:
    void PreparerEnregistrement(TNetBaseUtilisateurs* ANetBase) override;
    bool ModificationSansControle() const override { return true; }
};

class TOrdreModificationProfilServeur : public TOrdreModificationEnregistrement<TypeProfilServeur> {
    ORV_CLASSE(TOrdreModificationProfilServeur, TOrdreModificationEnregistrement<TypeProfilServeur>)
    ORV_ORDRE_MODIFICATION_ENREGISTREMENT
    TDateTime HeureActivation = 0;  // travels; the profile record keeps none
};

#undef ORV_ORDRE_MODIFICATION_ENREGISTREMENT

// --- the base a client connection asked for ---

// Tells the server end which base a client connection asked for; the server end sends it
// to the primary connection of a relayed client. Applied where a server component is
// registered, to that component's record of the connection.
class TCommandeModificationChargementBase : public TCommandeReseau {
    ORV_CLASSE(TCommandeModificationChargementBase, TCommandeReseau)
public:
    explicit TCommandeModificationChargementBase(bool ALibererAZero = false)
        : TCommandeReseau(ALibererAZero) {}
    TCommandeModificationChargementBase(IInterlocuteur* AInterlocuteur, uint32_t AIdentConnexionClient,
                                        const QString& ANomBase, uint8_t AGenreBaseDemandee);

    Ref<IResultat> Traiter() override;
    // After the order's request: the connection (32-bit), the base's name, the kind as a
    // 32-bit integer whose low byte is kept.
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    // The client connection concerned (the order's own IdentConnexion is the sender's).
    uint32_t IdentConnexionClient = 0;
    QString NomBase;
    uint8_t GenreBaseDemandee = GBD_Nul;  // a TypeGenreBaseDemandee
};

// Tells the server end that the sending connection unloaded its base: its requested
// base becomes none.
class TCommandeSignalerDechargementBase : public TCommandeReseau {
    ORV_CLASSE(TCommandeSignalerDechargementBase, TCommandeReseau)
public:
    explicit TCommandeSignalerDechargementBase(bool ALibererAZero = false) : TCommandeReseau(ALibererAZero) {}
    explicit TCommandeSignalerDechargementBase(IInterlocuteur* AInterlocuteur)
        : TCommandeReseau(AInterlocuteur) {}
    Ref<IResultat> Traiter() override;
};

}  // namespace orv
