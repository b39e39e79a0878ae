// Modification commands: one change of the base (an article of one table created,
// modified or deleted, or new values of one parameter block) as a network notification
// that the clients apply to their copy, and as a shorter record of the base file's
// command journal, where each command class is known by a two-letter alias ("MA" for
// articles, "MP" for parameter blocks).
//
// Request form, after the order's own: the datum's name, then the subclass's data. An
// article command's data: its genre (32-bit), then the article as a sized block (32-bit
// size, then the bytes): the serialisable head (a Boolean), the ident (32-bit), the net
// record's size (32-bit), the net record. The journal form is the same without the
// order's part. The article of a command read from the wire or the current journal is
// decoded only when it is asked for; the two older journal forms carry it inline.
//
// A journal entry (the content of one command section of the base file) is the command
// as an object in the journal form: its alias ("MA", "MP") as a string, then that body.
// Entries written before the journal took this form hold the command as an order, in
// request form (its class name, then its request); they are still read.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/FormatsCommandes.h"
#include "foundation/types/InvocationReseau.h"
#include "foundation/types/MetaInfo.h"
#include "foundation/types/NetDonnee.h"
#include "foundation/types/ValeursTypees.h"
#include "network/invocation/ReferencementMutuel.h"
#include "network/orders/OrdreReseau.h"

namespace orv {

ORV_RESOURCESTRING(CommandesModification_RS_DonneeInconnue, u"Donnée réseau inconnue : %s");
ORV_RESOURCESTRING(CommandesModification_RS_SansDonnee, u"Commande de modification sans donnée réseau");

class TNetBase;
class TNetXi;
class TCommandeModification;

// Genres of an article command.
inline constexpr int32_t cGenreCommandeCreation = 0;
inline constexpr int32_t cGenreCommandeModification = 1;
inline constexpr int32_t cGenreCommandeSuppression = 2;

// Name of the net datum that groups a base's parameter blocks.
inline const QString cNomDonneeParametresBase = QStringLiteral("PARAMBASE");

struct ICommandeModification : virtual IInterface {
    ORV_INTERFACE_ID("{5B0C63A4-7E21-4F9D-8B36-2D9E1A7C4F05}");
    // The datum the change belongs to; nil for a command read where no datum has its name.
    virtual TCustomNetDonnee* GetDonnee() = 0;
};

// Extensions of meta-information: a command class gives its alias, the alias its class.
struct IAvecAliasCommande : virtual IInterface {
    ORV_INTERFACE_ID("{A1F9D3E2-46B8-4C0B-9E57-3C82D6F0B1A7}");
    virtual Ref<IMetaInfo> GetMetaInfoAlias() = 0;
};
struct IAliasCommande : virtual IInterface {
    ORV_INTERFACE_ID("{E4C2B8A0-93D1-4F6E-A5B7-18F0C9D2E346}");
    virtual Ref<IMetaInfo> GetMetaInfoCommande() = 0;
};

// What reads a datum's name from a stream asks of the formatter's context: the datum
// of that name in the base being read into.
struct IContexteNetDonnees : virtual IInterface {
    ORV_INTERFACE_ID("{2F7E9C14-B06A-4D83-91E5-7A4C0B3D8E62}");
    virtual TCustomNetDonnee* NetDonneeParNom(const QString& ANom) = 0;
};

// The usual context: a persisted base's data, and under "BaseXi" the processing
// contexts of its in-memory base. Self-freeing.
class TContexteNetBase : public TObjetInterfacable,
                         public virtual IContexteNetDonnees,
                         public virtual IContexteObjets {
    ORV_INTERFACES(TObjetInterfacable, IContexteNetDonnees, IContexteObjets)
public:
    explicit TContexteNetBase(TNetBase* ANetBase) : TObjetInterfacable(true), FNetBase(ANetBase) {}
    TCustomNetDonnee* NetDonneeParNom(const QString& ANom) override;
    Ref<IInterface> GetObjet(const QString& ACle) override;

private:
    TNetBase* FNetBase;  // not owned
};

// What the transactional base offers its net data to record commands.
struct IGestionCommandesNetBase : virtual IInterface {
    ORV_INTERFACE_ID("{8D3A57C0-1E94-4B2F-A6D8-0C7B9E4F2A51}");
    // Changes are being recorded: the base is not busy, nothing holds commands back,
    // neither creation flag 1 nor 2 is set, and the base is loaded.
    virtual bool DoitEnregistrerCommandes() = 0;
    // Inside a transaction the command joins it, outside it is committed at once
    // (AMode 1: written without being sent). The base owns it from now on.
    virtual void AjouterCommande(Possede<TCommandeModification> ACommande, int32_t AMode) = 0;
};

// ---------------------------------------------------------------------------

class TCommandeModification : public TNotificationReseau,
                              public virtual ICommandeModification,
                              public virtual IFSFichierCommandes,
                              public virtual IFSFichierCommandesPlusFormat,
                              public virtual IFSFichierCommandesAvantArticleNetXiSerialise {
    ORV_CLASSE(TCommandeModification, TNotificationReseau)
    ORV_INTERFACES(TNotificationReseau, ICommandeModification, IFSFichierCommandes,
                   IFSFichierCommandesPlusFormat, IFSFichierCommandesAvantArticleNetXiSerialise)
public:
    // The reader of the wire or the journal makes commands with this form.
    explicit TCommandeModification(bool ALibererAZero = false);
    // Sent through the interlocutor registered under 1, when there is one.
    explicit TCommandeModification(TCustomNetDonnee* ADonnee);

    // The datum applies the command (its ExecuterCommande); its error is the result.
    Ref<IResultat> Traiter() override;
    TCustomNetDonnee* GetDonnee() override { return FDonnee; }

    // The order's request, then the datum's name and the subclass's data.
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    // The complete form of any format but the command-file ones, which get the journal
    // form: the datum's name then the subclass's data.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // Older journal forms: a string and a Boolean, or a Boolean, before the current one.
    void DeserialiserPlusFormat(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void DeserialiserAvantArticleNetXiSerialise(IFormatter* AFormatter,
                                                TypeClasseFormatSerialisation AFormat) override;

    virtual void EcrireFichierCommandes(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat);
    virtual void LireFichierCommandes(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat);
    virtual void LireFichierCommandesPlusFormat(IFormatter* AFormatter,
                                                TypeClasseFormatSerialisation AFormat);
    virtual void LireFichierCommandesAvantArticleNetXiSerialise(IFormatter* AFormatter,
                                                                TypeClasseFormatSerialisation AFormat);
    // The journal alias's meta-information ("MA", "MP").
    virtual Ref<IMetaInfo> GetMetaInfoAlias() = 0;

    // The class's meta-information, linked to its alias on first use.
    static Ref<IMetaInfoClasse> DeclarerMetaInfoClasse(const TClasseSerialisable& AClasse,
                                                       Ref<IMetaInfo> AAlias);

    // The command as an object in request form, written on first demand and reused by
    // every batch that sends it. Requires: the command no longer changes (it is being
    // committed).
    const QByteArray& OctetsRequete();
    const QByteArray* RequeteEcrite() const override {
        return FOctetsRequete.isNull() ? nullptr : &FOctetsRequete;
    }
    // The command as a journal entry: its alias's name, then its body in the journal
    // form. Requires: the command no longer changes.
    QByteArray OctetsJournal();

protected:
    // The subclass's data; ADiffere False for the older journal forms, whose article is inline.
    virtual void EcrireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) = 0;
    virtual void LireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat,
                             bool ADiffere) = 0;
    void EcrireNomDonnee(IFormatter* AFormatter);
    void LireNomDonnee(IFormatter* AFormatter);

    TCustomNetDonnee* FDonnee = nullptr;  // not owned

private:
    QByteArray FOctetsRequete;  // null until OctetsRequete
};

// One article of a net table with its ident, as a serialisable object.
class TArticleNetXiSerialise : public TObjetSerialisable {
    ORV_CLASSE(TArticleNetXiSerialise, TObjetSerialisable)
public:
    // ANumero 0: an empty record and ident 0; else article ANumero, converted at once.
    TArticleNetXiSerialise(TNetXi* ANetXi, uint32_t ANumero);
    ~TArticleNetXiSerialise() override;

    // Head (False), ident, net record size, net record.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    TNetXi* NetXi() const { return FNetXi; }
    TConteneurParametre* Conteneur() const { return FConteneur.get(); }
    uint32_t Ident() const { return FIdent; }

private:
    TNetXi* FNetXi;  // not owned
    TGestionnaireConteneurs FGestionnaire;
    std::unique_ptr<TConteneurParametre> FConteneur;
    uint32_t FIdent = 0;
};

class TCommandeModificationArticle : public TCommandeModification {
    ORV_CLASSE(TCommandeModificationArticle, TCommandeModification)
public:
    explicit TCommandeModificationArticle(bool ALibererAZero = false)
        : TCommandeModification(ALibererAZero) {}
    // AGenre is kept masked with 0x7F. The article is converted now, so that a deletion
    // carries the article's last content.
    TCommandeModificationArticle(TNetXi* ANetXi, int32_t AGenre, uint32_t ANumero);
    ~TCommandeModificationArticle() override;

    int32_t GetGenre() const { return FGenre; }
    // Decode a deferred article first; nil (0) when the table is unknown here.
    TConteneurParametre* GetConteneur();
    uint32_t GetIdent();
    TNetXi* NetXi() const;
    // The article's bytes wait to be decoded.
    bool ArticleDiffere() const { return FDiffere; }

    Ref<IMetaInfo> GetMetaInfoAlias() override;
    static Ref<IMetaInfo> MetaInfoAlias();
    Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

protected:
    void EcrireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat, bool ADiffere) override;

private:
    TArticleNetXiSerialise* Article();

    uint8_t FGenre = 0;
    Possede<TArticleNetXiSerialise> FArticle;
    bool FDiffere = false;
    QByteArray FArticleDiffere;  // the article as received, until it is decoded
    // The article's block as first written: a committed command is written twice, to
    // the journal and to the clients, its article never changing after its conversion.
    QByteArray FArticleEcrit;
    const TEncoding* FEncodageEcrit = nullptr;  // FArticleEcrit's
    TypeClasseFormatSerialisation FFormatDiffere = nullptr;
    const TEncoding* FEncodageDiffere = nullptr;
};

class TCommandeModificationParametreBase : public TCommandeModification {
    ORV_CLASSE(TCommandeModificationParametreBase, TCommandeModification)
public:
    explicit TCommandeModificationParametreBase(bool ALibererAZero = false)
        : TCommandeModification(ALibererAZero) {}
    // ADonnee: the datum "PARAMBASE". Each value is kept under its parameter name.
    TCommandeModificationParametreBase(TCustomNetDonnee* ADonnee, const QString& ANomParametresBase,
                                       int32_t ANumeroElement, const ICustomParametres& AValeurs);

    const QString& NomParametresBase() const { return FNomParametresBase; }
    int32_t NumeroElement() const { return FNumeroElement; }
    TDictionnaireParametres& Valeurs() { return FValeurs; }

    Ref<IMetaInfo> GetMetaInfoAlias() override;
    static Ref<IMetaInfo> MetaInfoAlias();
    Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

protected:
    // Name, element, count, then (name, value in element form) per value, by name.
    void EcrireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat, bool ADiffere) override;

private:
    QString FNomParametresBase;
    int32_t FNumeroElement = 0;
    TDictionnaireParametres FValeurs;
};

// The two sides of the link between a command class and its alias: neither holds the
// other counted.
class TDelegueAvecAliasCommande : public TObjetInterfacable, public virtual IAvecAliasCommande {
    ORV_INTERFACES(TObjetInterfacable, IAvecAliasCommande)
public:
    explicit TDelegueAvecAliasCommande(Ref<ILienInterfaces> ALienAlias);
    Ref<IMetaInfo> GetMetaInfoAlias() override;

private:
    Ref<ILienInterfaces> FLien;  // the link carrying the alias
};

class TDelegueAliasCommande : public TObjetInterfacable, public virtual IAliasCommande {
    ORV_INTERFACES(TObjetInterfacable, IAliasCommande)
public:
    explicit TDelegueAliasCommande(Ref<ILienInterfaces> ALienCommande);
    Ref<IMetaInfo> GetMetaInfoCommande() override;

private:
    Ref<ILienInterfaces> FLien;  // the link carrying the command class
};

// The command class of a journal alias ("MA", "MP"); nil for another name.
const TClasseSerialisable* ClasseCommandeParAlias(const QString& AAlias);

// Declares the command classes a journal may name, each linked to its alias, so that a
// process reads a journal before it has made any command of its own. Again is harmless.
void DeclarerCommandesModification();

// One journal entry read back (see the head of this file), in either form, its datum
// found through AContexte (an IContexteNetDonnees). A name that is no command's, a body
// that does not read, or bytes left after it raise (EReadError, or Exception for an
// unknown name); the command is not executed.
Possede<TCommandeModification> LireCommandeJournal(const QByteArray& AEntree,
                                                   const Ref<IInterface>& AContexte);

}  // namespace orv
