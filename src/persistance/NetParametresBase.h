// Parameter blocks in network and file form. TNetParametresBase writes one block into
// the parameter section of the base file and reads it back (its tag first, the 32-bit
// marker 0xFFEFCDAB between the parts of a block), and is the block's persistence:
// before a change it has every open transaction save the block, after it a modification
// command is recorded. "PARAMBASE" groups a base's block forms and applies the commands
// received for them; TInfosRollbackParametresBase puts blocks back when a transaction
// rolls back.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/runtime/InfosTransaction.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/NetDonnee.h"
#include "foundation/types/ParametresBase.h"
#include "persistance/CommandesModification.h"

namespace orv {

ORV_RESOURCESTRING(NetParametresBase_RS_NomIncorrect, u"Nom de paramètres de base incorrect (décalage ?)");
ORV_RESOURCESTRING(NetParametresBase_RS_CanaryNonVerifie, u"Canary non vérifié (décalage ?)");

// The marker between the parts of a block: the bytes AB CD EF FF.
inline constexpr uint32_t cCanaryParametresBase = 0xFFEFCDAB;
// Name of the transaction participant that saves blocks.
inline const QString cNomInfosRollbackParametresBase = QStringLiteral("INFOSTRANSPARAMBASE");

class TNetBase;
class TNetParametresBase;
class TInfosRollbackParametresBase;

// What a block's form asks of its transactional base.
struct IGestionNetModifParametreBase : virtual IInterface {
    ORV_INTERFACE_ID("{C7B1E0D9-5A34-4F82-8E16-9B2D4A7F0C38}");
    // Records the change as a command when the base records changes and its second
    // switch is on, or AForcer.
    virtual void EnregistrerModificationParametreBase(const QString& ANomParametresBase, int32_t ANumero,
                                                      const ICustomParametres& AValeurs, bool AForcer) = 0;
    // The participants of that name of the open transactions, innermost first; empty
    // without a transaction.
    virtual std::vector<TInfosTransactionSupplementaire*> InfosTransactionsOuvertes(const QString& ANom) = 0;
};

// The rule of EnregistrerModificationParametreBase for a base that offers
// IControleBase and IGestionCommandesNetBase: a command on the base's "PARAMBASE"
// datum, added with mode AForcer.
void EnregistrerModificationParametreBaseSur(TNetBase* ANetBase, const QString& ANomParametresBase,
                                             int32_t ANumero, const ICustomParametres& AValeurs,
                                             bool AForcer);

class TNetParametresBase : public TObjetInterfacable, public virtual IPersistanceParametresBase {
    ORV_CLASSE_RACINE(TNetParametresBase, TObjetInterfacable)
    ORV_INTERFACES(TObjetInterfacable, IPersistanceParametresBase)
public:
    // Unless the base is a copy, becomes the block's persistence until it ends. Owned
    // by the "PARAMBASE" datum's dictionary.
    TNetParametresBase(TNetBase* ANetBase, const QString& ANom, TParametresBase* AParametres);
    ~TNetParametresBase() override;

    // The tag; another one raises EExceptionLectureFichier "Nom de paramètres de base
    // incorrect (décalage ?)". Subclasses read and write their content after it.
    virtual void Lire(IFormatter* AFormatter);
    virtual void Ecrire(IFormatter* AFormatter);
    void EcrireCanary(IFormatter* AFormatter);
    // Any other value raises EExceptionLectureFichier "Canary non vérifié (décalage ?)".
    void VerifierCanary(IFormatter* AFormatter);

    // IPersistanceParametresBase
    void PreparerModification() override;
    void EnregistrerModification(int32_t AIndice, const ICustomParametres& AValeurs,
                                 int32_t AOption) override;
    // True without a base or while the base writes no commands; then a change of a
    // loaded base (option 15) still marks it modified through its work session.
    bool ModificationNonEnregistree() override;
    QString CheminFichierBase() override;
    // The base's number among the open bases (0 for the main one, and without a base).
    uintptr_t NumeroBase() const;
    // False without a base.
    bool BaseChargee() const;

    const QString& Nom() const { return FNom; }
    TNetBase* NetBase() const { return FNetBase; }
    TParametresBase* Parametres() const { return FParametres; }

private:
    QString FNom;
    TNetBase* FNetBase;            // not owned
    TParametresBase* FParametres;  // the base's, not owned
    bool FPersistance = false;
};

// Block forms by block name; owns them.
class TDictionnaireNetParametresBase {
public:
    void AjouterNetParametresBase(Possede<TNetParametresBase> AForme);
    // Nil when none.
    TNetParametresBase* GetParametre(const QString& ANom) const;
    int32_t Nombre() const { return int32_t(FFormes.size()); }

private:
    std::map<QString, Possede<TNetParametresBase>> FFormes;
};

// The datum "PARAMBASE": reads and writes nothing itself (each block is written by its
// own form), applies the parameter-block commands received.
class TNetDonneeParametresBase : public TCustomNetDonnee {
    ORV_CLASSE(TNetDonneeParametresBase, TCustomNetDonnee)
public:
    explicit TNetDonneeParametresBase(TObjetInterfacable* ANetBase);

    // Nil is ignored.
    void AjouterNetParametres(Possede<TNetParametresBase> AForme);
    TDictionnaireNetParametresBase& Dictionnaire() { return FDictionnaire; }

    // The participant every transaction of the base holds for its blocks.
    std::unique_ptr<TInfosTransactionSupplementaire> CreerInfosTransaction();

    // The block of the command's name applies its element and values; a block the
    // base lacks is ignored. Never an error.
    void ExecuterCommande(TObjetInterfacable* ACommande, Ref<IErreur>& AErreur) override;

    void LireEntete(IFormatter*, Ref<IResultat>&) override {}
    void LireDonnees(IFormatter*, Ref<IResultat>&) override {}
    void EcrireEntete(IFormatter*, Ref<IResultat>&) override {}
    void EcrireDonnees(IFormatter*, Ref<IResultat>&) override {}

private:
    TDictionnaireNetParametresBase FDictionnaire;
};

// The participant of one transaction that saves each block the first time it changes
// there, and puts them back on rollback.
class TInfosRollbackParametresBase : public TInfosTransactionSupplementaire {
public:
    // ADictionnaire: the base's block forms, not owned.
    explicit TInfosRollbackParametresBase(TDictionnaireNetParametresBase* ADictionnaire);
    ~TInfosRollbackParametresBase() override;

    // Saves the block unless this transaction already holds a copy of it; a block
    // that cannot be written is not saved, and nothing is reported.
    void AddBackupSiNecessaire(TNetParametresBase* AForme);
    bool ASauvegarde(const QString& ANom) const { return FCopies.count(ANom) != 0; }
    // Every saved block still in the dictionary is read back from its copy.
    void Rollback() override;

private:
    TDictionnaireNetParametresBase* FDictionnaire;
    std::map<QString, Possede<TBinaryFormatter>> FCopies;
};

}  // namespace orv
