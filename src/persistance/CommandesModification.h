// Modification commands: one change of a persisted base (an article of one table created,
// modified or deleted, or new values of one parameter block), as the base file's command
// journal records and replays it and as the clients apply it to their copy. The network
// carries a command to the clients in an order of its own (network/tables/
// OrdresModification.h), whose request is the order's head followed by the command's body.
// In the journal each command class is known by a two-letter alias ("MA" for articles, "MP"
// for parameter blocks).
//
// Body: the datum's name, then the subclass's data. An article command's data: its genre
// (32-bit), then the article as a sized block (32-bit size, then the bytes): the
// serialisable head (a Boolean), the ident (32-bit), the net record's size (32-bit), the
// net record. The article of a command read from the wire or the current journal is
// decoded only when it is asked for; the two older journal forms carry it inline.
//
// A journal entry (the content of one command section of the base file) is the command
// as an object in the journal form: its alias ("MA", "MP") as a string, then that body.
// Entries written before the journal took this form hold the order that carried the
// command, in request form (the order's class name, its head, then the body); they are
// still read.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/FormatsCommandes.h"
#include "foundation/types/Formatter.h"
#include "foundation/types/InvocationReseau.h"
#include "foundation/types/MetaInfo.h"
#include "foundation/types/NetDonnee.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/ValeursTypees.h"
#include "persistance/ReferencementMutuel.h"

namespace orv {

ORV_RESOURCESTRING(CommandesModification_RS_DonneeInconnue, u"Donnée réseau inconnue : %s");
ORV_RESOURCESTRING(CommandesModification_RS_SansDonnee, u"Commande de modification sans donnée réseau");

class TNetBase;
class TNetXi;
class TDonneesCommande;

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
    virtual void AjouterCommande(Possede<TDonneesCommande> ACommande, int32_t AMode) = 0;
};

// ---------------------------------------------------------------------------

class TDonneesCommande : public TObjetSerialisable,
                         public virtual ICommandeModification,
                         public virtual IFSFichierCommandes,
                         public virtual IFSFichierCommandesPlusFormat,
                         public virtual IFSFichierCommandesAvantArticleNetXiSerialise {
    ORV_CLASSE(TDonneesCommande, TObjetSerialisable)
    ORV_INTERFACES(TObjetSerialisable, ICommandeModification, IFSFichierCommandes,
                   IFSFichierCommandesPlusFormat, IFSFichierCommandesAvantArticleNetXiSerialise)
public:
    // The readers of the journal and of the wire make commands with this form.
    explicit TDonneesCommande(bool ALibererAZero = false);
    explicit TDonneesCommande(TCustomNetDonnee* ADonnee);

    // The datum applies the command (its ExecuterCommande): its error, or nil.
    Ref<IErreur> Appliquer();
    TCustomNetDonnee* GetDonnee() override { return FDonnee; }

    // The body: the datum's name, then the subclass's data; read, the article waits to be
    // decoded.
    void EcrireCorps(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat);
    void LireCorps(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat);

    // Every format writes and reads the body: a command travels whole only inside its order.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // Older journal forms: a string and a Boolean, or a Boolean, before the current one.
    void DeserialiserPlusFormat(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void DeserialiserAvantArticleNetXiSerialise(IFormatter* AFormatter,
                                                TypeClasseFormatSerialisation AFormat) override;

    virtual void LireFichierCommandesPlusFormat(IFormatter* AFormatter,
                                                TypeClasseFormatSerialisation AFormat);
    virtual void LireFichierCommandesAvantArticleNetXiSerialise(IFormatter* AFormatter,
                                                                TypeClasseFormatSerialisation AFormat);
    // The journal alias's meta-information ("MA", "MP").
    virtual Ref<IMetaInfo> GetMetaInfoAlias() = 0;

    // The class's meta-information, linked to its alias on first use.
    static Ref<IMetaInfoClasse> DeclarerMetaInfoClasse(const TClasseSerialisable& AClasse,
                                                       Ref<IMetaInfo> AAlias);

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

class TDonneesCommandeArticle : public TDonneesCommande {
    ORV_CLASSE(TDonneesCommandeArticle, TDonneesCommande)
public:
    explicit TDonneesCommandeArticle(bool ALibererAZero = false) : TDonneesCommande(ALibererAZero) {}
    // AGenre is kept masked with 0x7F. The article is converted now, so that a deletion
    // carries the article's last content.
    TDonneesCommandeArticle(TNetXi* ANetXi, int32_t AGenre, uint32_t ANumero);
    ~TDonneesCommandeArticle() override;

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

class TDonneesCommandeParametreBase : public TDonneesCommande {
    ORV_CLASSE(TDonneesCommandeParametreBase, TDonneesCommande)
public:
    explicit TDonneesCommandeParametreBase(bool ALibererAZero = false) : TDonneesCommande(ALibererAZero) {}
    // ADonnee: the datum "PARAMBASE". Each value is kept under its parameter name.
    TDonneesCommandeParametreBase(TCustomNetDonnee* ADonnee, const QString& ANomParametresBase,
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

// The command class of an entry of the former request form: the class name of the order
// that carried it ("TCommandeModificationArticle", "TCommandeModificationParametreBase", in
// any case); nil for another name.
const TClasseSerialisable* ClasseCommandeParOrdre(const QString& ANomOrdre);

// One journal entry read back (see the head of this file), in either form, its datum
// found through AContexte (an IContexteNetDonnees). A name that is no command's or
// order's, a body that does not read, or bytes left after it raise EReadError; the
// command is not executed.
Possede<TDonneesCommande> LireCommandeJournal(const QByteArray& AEntree, const Ref<IInterface>& AContexte);

}  // namespace orv
