// The network and file form of one record table. TNetXi writes the table into a base
// file or a transfer stream and reads it back (an 8-byte header, then the articles,
// each behind a marker), and it is the table's persistence delegate: every guarded
// creation, modification and deletion of an article goes through it, so that the
// change can be announced and the base told.
//
// Layout, little-endian: last automatic ident (4), article count N (4), N articles.
// Each article: the marker "ArTi" then the net record, or the marker "AnEc" alone for
// an article whose conversion raised (a refused article). Markers are read only when the
// table's AvecCanary option is on, so that older files without them stay readable.
//
// Also here: the results that name a net table (refused changes through the delegate)
// and the stand-by delegate that only serves automatic idents.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/NetDonnee.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/SerialisateursParametres.h"
#include "load/DeclarationLecture.h"
#include "load/LectureParLots.h"
#include "xi/XiClientServeur.h"

namespace orv {

ORV_RESOURCESTRING(NetXi_RS_ErreurEcritureDonnees, u"Erreur écriture données de la table %s");
// Heading of the conversion errors a write gathered (TRecueilErreursConversionEcriture).
ORV_RESOURCESTRING(NetXi_RS_ErreursConversionEcriture, u"Articles écrits avec des erreurs de conversion");
ORV_RESOURCESTRING(NetXi_RS_ErreurChargement, u"LireDonnee %s : Erreur chargement");
ORV_RESOURCESTRING(NetXi_RS_ArticleNonEcrit, u"%s - Article non écrit");
ORV_RESOURCESTRING(NetXi_RS_CanaryNonVerifie, u"%s - Canary article non vérifié (décalage ?)");
ORV_RESOURCESTRING(NetXi_RS_IdentNul, u"LireArticle %s : Ident = 0");
ORV_RESOURCESTRING(NetXi_RS_ErreurCreation, u"LireArticle %s : Erreur de création - %s");
ORV_RESOURCESTRING(NetXi_RS_ErreurConvertion, u"LireArticle %s : Erreur de convertion");
ORV_RESOURCESTRING(NetXi_RS_EcritureArticleInexistant, u"Demande écriture article inexistant");
ORV_RESOURCESTRING(NetXi_RS_ErreurEcritureEntete, u"%s : Erreur écriture entête");
ORV_RESOURCESTRING(NetXi_RS_ErreurLectureEntete, u"%s : Erreur lecture entête");
ORV_RESOURCESTRING(NetXi_RS_Exception, u"Exception = ");
ORV_RESOURCESTRING(NetXi_RS_ArticleInexistant, u"Article inexistant %s (%s)");
ORV_RESOURCESTRING(NetXi_RS_ErreurConversion, u"Erreur conversion déserialisation %s (%s)");
ORV_RESOURCESTRING(NetXi_RS_CreationCommande, u"Impossible de créer un article (%s) - Erreur = %d");
ORV_RESOURCESTRING(NetXi_RS_ModificationCommande, u"Impossible de modifier unarticle (%s) - Erreur = %d");
ORV_RESOURCESTRING(NetXi_RS_SuppressionCommande, u"Impossible de supprimer un article (%s) - Erreur = %d");

ORV_RESOURCESTRING(ResultatBase_RS_ArticleInexistant, u"Article Inexistant");
ORV_RESOURCESTRING(ResultatBase_RS_CreationImpossible, u"Cet article existe déjà");
ORV_RESOURCESTRING(ResultatBase_RS_ModificationImpossible, u"Modification impossible");
ORV_RESOURCESTRING(ResultatBase_RS_SuppressionImpossible, u"Suppression impossible");
ORV_RESOURCESTRING(ResultatBase_RS_ArticleParDefaut,
                   u"Le traitement n'est pas autorisé sur un article par défaut");
ORV_RESOURCESTRING(ResultatBase_RS_InfosIndex, u": %s (%s)");

// Kinds of change through the delegate.
inline constexpr int32_t cOperationNetXiCreation = 0;
inline constexpr int32_t cOperationNetXiModification = 1;
inline constexpr int32_t cOperationNetXiSuppression = 2;

// Creation flag of a persisted base that is a copy of another: its tables keep their
// own delegates.
inline constexpr TypeOptionsNetBase cOptionNetBaseCopie = 0x200;
// Creation flag of a base that replays changes as they come (a client's copy): a
// received change runs the after-insertion step instead of the change hooks.
inline constexpr TypeOptionsNetBase cOptionNetBaseApplicationDirecte = 0x1;

class TNetXi;
class TBaseXi;
class TDictionnaireConvertisseurs;

// What the net base is told after every successful change through a delegate.
struct ISignalModificationNetXi : virtual IInterface {
    ORV_INTERFACE_ID("{BFBDACC0-1E58-4201-B50D-FBBB152A4394}");
    virtual void ArticleModifie(TNetXi* ANetXi) = 0;
};

// A converter's error that drops the article being read without any report.
struct IAbandonLectureArticle : virtual IInterface {
    ORV_INTERFACE_ID("{1DE6DDB2-1C43-4022-B77E-773F26CC0DE6}");
};

class TErreurAbandonLectureArticle : public TErreur, public virtual IAbandonLectureArticle {
    ORV_CLASSE(TErreurAbandonLectureArticle, TErreur)
    ORV_INTERFACES(TErreur, IAbandonLectureArticle)
public:
    using TErreur::TErreur;
};

// Marks the refusal of a change on an article that does not exist.
struct IBaseArticleInexistant : virtual IInterface {
    ORV_INTERFACE_ID("{09165981-D9CF-424A-A41C-8D0DF9AB3950}");
};

// ---------------------------------------------------------------------------
// Results naming a net table

class TResultatBase : public TErreur_ {
    ORV_CLASSE(TResultatBase, TErreur_)
public:
    explicit TResultatBase(bool ALibererAZero = true) : TErreur_(ALibererAZero) {}
};

// The table is not serialised: a result read back names none. Its name is kept, so
// that the message stays right once the table is gone.
class TResultatBaseOperationTable : public TResultatBase {
    ORV_CLASSE(TResultatBaseOperationTable, TResultatBase)
public:
    explicit TResultatBaseOperationTable(bool ALibererAZero = true) : TResultatBase(ALibererAZero) {}
    explicit TResultatBaseOperationTable(TNetXi* ANetXi, bool ALibererAZero = true)
        : TResultatBase(ALibererAZero), FNetXi(ANetXi) {
        if (ANetXi) FNomTable = NomNetXi(ANetXi);
    }
    // Valid while the net table lives.
    TNetXi* NetXi() const { return FNetXi; }

protected:
    static QString NomNetXi(TNetXi* ANetXi);
    TNetXi* FNetXi = nullptr;  // not owned
    QString FNomTable;
};

class TResultatBaseArticleInexistant : public TResultatBaseOperationTable,
                                       public virtual IBaseArticleInexistant {
    ORV_CLASSE(TResultatBaseArticleInexistant, TResultatBaseOperationTable)
    ORV_INTERFACES(TResultatBaseOperationTable, IBaseArticleInexistant)
public:
    using TResultatBaseOperationTable::TResultatBaseOperationTable;
    QString GetMessage() override { return LoadResString(ResultatBase_RS_ArticleInexistant); }
};

// A refusal with the index that refused it; such a refusal is a cancellation.
class TResultatBaseInfosIndex : public TResultatBaseOperationTable {
    ORV_CLASSE(TResultatBaseInfosIndex, TResultatBaseOperationTable)
public:
    using TResultatBaseOperationTable::TResultatBaseOperationTable;
    TResultatBaseInfosIndex(TNetXi* ANetXi, QString AInfosIndex, bool ALibererAZero = true)
        : TResultatBaseOperationTable(ANetXi, ALibererAZero), FInfosIndex(std::move(AInfosIndex)) {}

    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    bool EstAnnulation() override { return !FInfosIndex.isEmpty(); }
    const QString& InfosIndex() const { return FInfosIndex; }

protected:
    // AMessage, followed under the debug option by the index and the table's name.
    QString MessageAvecInfos(const TResourceString& AMessage) const;
    QString FInfosIndex;
};

class TResultatBaseCreationImpossible : public TResultatBaseInfosIndex {
    ORV_CLASSE(TResultatBaseCreationImpossible, TResultatBaseInfosIndex)
public:
    using TResultatBaseInfosIndex::TResultatBaseInfosIndex;
    QString GetMessage() override { return MessageAvecInfos(ResultatBase_RS_CreationImpossible); }
};

class TResultatBaseModificationImpossible : public TResultatBaseInfosIndex {
    ORV_CLASSE(TResultatBaseModificationImpossible, TResultatBaseInfosIndex)
public:
    using TResultatBaseInfosIndex::TResultatBaseInfosIndex;
    QString GetMessage() override { return MessageAvecInfos(ResultatBase_RS_ModificationImpossible); }
};

class TResultatBaseSuppressionImpossible : public TResultatBaseOperationTable {
    ORV_CLASSE(TResultatBaseSuppressionImpossible, TResultatBaseOperationTable)
public:
    using TResultatBaseOperationTable::TResultatBaseOperationTable;
    QString GetMessage() override { return LoadResString(ResultatBase_RS_SuppressionImpossible); }
};

class TResultatBaseArticleParDefaut : public TResultatBaseOperationTable {
    ORV_CLASSE(TResultatBaseArticleParDefaut, TResultatBaseOperationTable)
public:
    using TResultatBaseOperationTable::TResultatBaseOperationTable;
    QString GetMessage() override { return LoadResString(ResultatBase_RS_ArticleParDefaut); }
};

// ---------------------------------------------------------------------------
// The net table

class TNetXi : public TCustomNetTable, public virtual IPersistanceXi, public ILectureDeclaree {
    ORV_CLASSE(TNetXi, TCustomNetTable)
    ORV_INTERFACES(TCustomNetTable, IPersistanceXi)
public:
    // ANetBase owns this object and outlives it. Unless the net base is a copy of a
    // base, this object becomes the table's delegate until it ends.
    TNetXi(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable, const QString& ATag,
           Ref<ISignalModificationNetXi> ASignal, const QByteArray& AVersion);
    ~TNetXi() override;

    // Counts the articles to write, then writes the header and the articles.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    void DebuterEnvoiPartiel() override { FIdentsAEnvoyer.Clear(); }
    void TerminerEnvoiPartiel() override { FIdentsAEnvoyer.Clear(); }
    // The articles written while partial sending is on.
    void AjouterIdentAEnvoyer(uint32_t AIdent) { FIdentsAEnvoyer.Add(AIdent); }
    const TypeEnsembleCardinal& IdentsAEnvoyer() const { return FIdentsAEnvoyer; }

    // The section's header and articles. Two channels, both read by the base's whole read
    // and write: what breaks the stream (its header, an article's marker, a count that
    // does not match) raises EExceptionLectureStream, EExceptionLectureFichier or
    // EExceptionEcritureFichier, and nothing after it is read or written; an article
    // refused on its own is added to AErreur and the others go on.
    void LireEntete(IFormatter* AFormatter, Ref<IResultat>& AErreur) override;
    void LireDonnees(IFormatter* AFormatter, Ref<IResultat>& AErreur) override;
    // Runs the initial articles of the table's class.
    void ApresLecture(Ref<IResultat>& AErreur) override;
    void EcrireEntete(IFormatter* AFormatter, Ref<IResultat>& AErreur) override;
    void EcrireDonnees(IFormatter* AFormatter, Ref<IResultat>& AErreur) override;
    QString LibelleAvancement() override { return NomClasseTable(); }
    int32_t NombreArticlesNet() override { return NombreArticles(); }

    // IPersistanceXi. Refusals raise a TResultatBase… result.
    uint32_t AjouterArticle(void* ARecord) override;
    void ModifierArticle(uint32_t ANumero, const void* ARecord) override;
    // The before-hook's exception goes on once the deletion is done.
    void SupprimerArticle(uint32_t ANumero) override;
    QString NomTable() override { return Nom(); }

    // Hooks around every change through the delegate; ARecord is the new record, or
    // for a deletion the stored one (nil when there is none).
    virtual void AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) {
        (void)AOperation, (void)ANumero, (void)ARecord;
    }
    virtual void ApresOperationArticle(int32_t AOperation, uint32_t ANumero) {
        (void)AOperation, (void)ANumero;
    }
    // One net record from or to the stream; any failure raises EExceptionLectureFichier
    // or EExceptionEcritureFichier.
    virtual void LireArticleFlux(IFormatter* AFormatter, TConteneurParametre* AConteneur);
    virtual void EcrireArticleFlux(IFormatter* AFormatter, TConteneurParametre* AConteneur);
    // A table whose options ask for AvecConversionNet reads and writes its net record here.
    virtual void LireArticleNet(IFormatter* AFormatter, TConteneurParametre* AConteneur) {
        (void)AFormatter, (void)AConteneur;
    }
    virtual void EcrireArticleNet(IFormatter* AFormatter, TConteneurParametre* AConteneur) {
        (void)AFormatter, (void)AConteneur;
    }
    // Called once for every successful change through the delegate; for a deletion,
    // before the article goes (the command carries its last content), and then
    // TerminerCommandeSuppression tells whether the deletion was done.
    virtual void EnregistrerCommandeModification(int32_t AOperation, uint32_t ANumero) {
        (void)AOperation, (void)ANumero;
    }
    // ASupprime False: the deletion was refused (or raised) and the command recorded
    // for it must be dropped, so that nobody is told of a deletion that did not happen.
    virtual void TerminerCommandeSuppression(uint32_t ANumero, bool ASupprime) {
        (void)ANumero, (void)ASupprime;
    }
    virtual QString MessageArticleInexistant();
    // True when reading one article changes nothing but this table: its conversion, the
    // step after it and the table's insertion hooks create, link or record nothing
    // elsewhere (no other table, no counter or list outside, nothing told to anyone).
    // Only then may a read into an empty table build its unique indexes once at the end,
    // since a damaged file makes that read start again and would repeat such effects.
    virtual bool LectureSansEffetExterieur() const { return false; }

    // Article ANumero converted into AConteneur, and its ident; AIdent 0 and nothing
    // converted when ANumero is not an article. A conversion the form refuses is raised;
    // an error it only reports goes to the open TRecueilErreursConversionEcriture, if any,
    // and the article is exported as converted.
    void ExporterArticle(uint32_t ANumero, uint32_t& AIdent, TConteneurParametre* AConteneur);
    // Where an exported article's reported conversion error goes: to the open
    // TRecueilErreursConversionEcriture under this table's write heading; nowhere without
    // one. Nil reports nothing.
    void SignalerErreurExport(IResultat* AErreur);
    // One record through the container, for the command journal: the conversion
    // error is raised (EExceptionSerialisationArticle / EExceptionDeserialisationArticle).
    void EcrireArticleVersFlux(const void* ARecord, uint32_t ANumero, IFormatter* AFormatter);
    void LireArticleDepuisFlux(void* ARecord, IFormatter* AFormatter);
    // Applies a change received from the other end, straight on the table: no command
    // is recorded. AGenre 0 creates from AConteneur, 1 replaces the article of AIdent,
    // 2 deletes it; an ident no article holds is ignored. A refusal is AErreur.
    void AppliquerCommande(TConteneurParametre* AConteneur, int32_t AGenre, uint32_t AIdent,
                           Ref<IResultat>& AErreur);
    // Adds "Erreur conversion déserialisation <table> (<class>)" with AMessage under it.
    void ErreurConversion(const QString& AMessage, Ref<IResultat>& AResultat);

    TXiClientServeur_* Table() const { return FTable; }
    TBaseXi* Base() const { return FBase; }
    // 0 without table.
    int32_t NombreArticles() const { return FTable ? FTable->NombreArticles() : 0; }
    // Empty without table.
    QString NomClasseTable() const { return FTable ? FTable->ClassName() : QString(); }
    // The count the header announces (set by Serialiser, or read).
    uint32_t NombreArticlesEntete() const { return FNombreArticles; }
    // Not owned.
    void SetConvertisseurs(TDictionnaireConvertisseurs* AConvertisseurs) {
        FConvertisseurs = AConvertisseurs;
    }
    TDictionnaireConvertisseurs* Convertisseurs() const { return FConvertisseurs; }
    bool EstDelegue() const { return FDelegue; }
    // For every table read from here on; set before reads begin.
    static void SetLectureEnParallele(const TLectureArticlesEnParallele& AValeur) {
        s_LectureEnParallele = AValeur;
    }
    // Table reads whose articles were read on several threads since the program began.
    static uint64_t NombreLecturesEnParallele() {
        return s_LecturesEnParallele.load(std::memory_order_relaxed);
    }

protected:
    // For a read beside others': what a form's read touches, declared by the form beside
    // its conversion (nothing here: read in its place); the content it fills is the table.
    bool DeclarerLecture(TDeclarationLecture& ADeclaration) override {
        (void)ADeclaration;
        return false;
    }
    // Whether ApresLecture's run of the initial articles reaches beyond the table this
    // time; a form whose ApresLecture does more adds to it.
    bool ApresLectureHorsContenu() override;

    // The net records of one thread of a read on several threads, asked on the reading
    // thread; nil when this table's are not read apart from the form, and then one by
    // one. Only for a form whose read has no outside effect.
    virtual std::unique_ptr<TLotArticlesNet> CreerLotArticlesNet() { return nullptr; }
    // The net record read straight into ATampon, the article's record, with no
    // conversion step; false, with nothing read, when this table cannot.
    virtual bool LireArticleDirect(IFormatter* AFormatter, void* ATampon) {
        (void)AFormatter, (void)ATampon;
        return false;
    }
    // The net record, in the serialiser's native form, where it lies in the stream: for
    // a table whose native form is the stream's bytes as they stand. Valid until the
    // stream next changes; nil, with nothing read, when this table or the formatter cannot.
    virtual const void* LireNetEnPlace(IFormatter* AFormatter) {
        (void)AFormatter;
        return nullptr;
    }
    // The net record read in place (LireNetEnPlace), then converted into ARecord made
    // ready (PreparerArticleLu, NetVersArticle); false, with nothing read, when this table
    // cannot read in place. A form no other derives from makes its steps direct calls.
    virtual bool LireEtConvertirEnPlace(void* ARecord, IFormatter* AFormatter, Ref<IResultat>& AErreur);
    // ARecord made ready for the conversion of a record read alone: it gets the empty
    // article, whose fields stand for those the conversion does not set.
    virtual void PreparerArticleLu(void* ARecord) {
        if (FTable) FTable->EssayerLireArticle(0, ARecord);
    }
    // The same for a table of T moving as bytes: the empty article copied as a block of
    // known size, since looking its size and kind up for each record costs as much as the
    // copy. False, nothing copied, when the table's records are not such T.
    template <class T>
    bool CopierArticleVide(void* ARecord) const {
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (FTable && FTable->Description().TailleContenu == sizeof(T)) {
                std::memcpy(ARecord, FTable->ContenuArticle(FTable->ArticleVide()), sizeof(T));
                return true;
            }
        }
        return false;
    }
    // One article read into the table's prepared article (TXi::PreparerArticle), which
    // the table keeps once inserted. Each error of the article is added to AErreurs, the
    // data's error.
    void LireArticle(IFormatter* AFormatter, Ref<IResultat>& AErreurs);
    // False when nothing was written (not an article). ARefuse: the form refused the
    // article (written as not written); else AErreur holds what the conversion only reported.
    bool EcrireArticle(IFormatter* AFormatter, uint32_t ANumero, Ref<IResultat>& AErreur, bool& ARefuse);

private:
    // The table; its forms name the tables their read consults by it.
    const void* ContenuLu() const override {
        return FTable ? static_cast<const void*>(FTable) : static_cast<const void*>(this);
    }
    // The FNombreArticles articles of the stream, on several threads when the table and
    // the stream lend themselves to it, else one by one.
    void LireArticles(IFormatter* AFormatter, Ref<IResultat>& AErreurs);
    // False, with nothing read, when they do not.
    bool LireArticlesEnParallele(IFormatter* AFormatter, Ref<IResultat>& AErreurs);
    class TSourceParLots;
    // What LireArticle does with ARecord, the table's prepared article once converted:
    // checked and inserted, then ANet (nil for a record read straight) given to the step
    // after conversion.
    // AReserve: the article of ARecord, set aside by AChargeur, which inserts it or is given
    // it back.
    void InsererArticleLu(void* ARecord, const void* ANet, Ref<IResultat>& AErreurs,
                          TArticleXi_* AReserve = nullptr, TChargeurTable* AChargeur = nullptr);
    void SignalerErreurChargement(const Ref<IResultat>& AErreur, Ref<IResultat>& AErreurs);
    // AErreur under the conversion heading.
    void SignalerErreurConversion(const Ref<IResultat>& AErreur, Ref<IResultat>& AErreurs);
    void Signaler();
    QString TexteRefus() const;
    bool InitiauxSansCreation() const;

    static inline TLectureArticlesEnParallele s_LectureEnParallele = TLectureArticlesEnParallele::ParDefaut();
    static inline std::atomic<uint64_t> s_LecturesEnParallele = 0;

    TypeEnsembleCardinal FIdentsAEnvoyer;
    uint32_t FNombreArticles = 0;
    TXiClientServeur_* FTable;
    TBaseXi* FBase;
    Ref<ISignalModificationNetXi> FSignal;
    TDictionnaireConvertisseurs* FConvertisseurs = nullptr;
    bool FDelegue = false;
};

// The network form of a table whose net record is its article T: both conversions go
// through T's native form, the serialiser is made from T's type information, and the
// plan between the two is taken once for the serialiser in use. Base is TNetXi or a
// table derived from it (the transactional one).
template <class T, class Base = TNetXi>
class TNetXiNatif : public Base {
public:
    using Base::Base;
    Ref<ISerialisateurParametre> CreerSerialisateurArticle(int32_t AOptions) override {
        return SerialisateurParametrePourType(TypeInfo<T>(), int32_t(sizeof(T)), AOptions);
    }
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>&, bool) override {
        Plan().DepuisNatif(ANet, AArticle);
    }
    void ArticleVersNet(const void* AArticle, void* ANet, Ref<IResultat>&, uint32_t, bool) override {
        Plan().VersNatif(AArticle, ANet);
    }
    // Articles read straight from the stream have no net record to look at afterwards.
    void ApresConversionArticle(void*, uint32_t, Ref<IResultat>&, void*) final {}

protected:
    void PreparerArticleLu(void* ARecord) override {
        if (!this->template CopierArticleVide<T>(ARecord)) Base::PreparerArticleLu(ARecord);
    }
    bool LireArticleDirect(IFormatter* AFormatter, void* ATampon) override {
        ISerialisateurParametre* s = this->SerialisateurArticle();
        if (!FPlanLectureFait || s != FSerialisateurLecture) {
            FPlanLecture = TPlanLectureDirecte::Construire(s, TypeInfo<T>());
            FSerialisateurLecture = s;
            FPlanLectureFait = true;
        }
        if (!FPlanLecture) return false;
        FPlanLecture->Lire(AFormatter, ATampon, this->ConteneurArticle());
        return true;
    }

private:
    const TPlanTransfert& Plan() {
        ISerialisateurParametre* s = this->SerialisateurArticle();
        if (!FPlan || s != FSerialisateurDuPlan) {
            FPlan = PlanTransfert(s, TypeInfo<T>());
            FSerialisateurDuPlan = s;
        }
        return *FPlan;
    }
    std::shared_ptr<const TPlanTransfert> FPlan;
    ISerialisateurParametre* FSerialisateurDuPlan = nullptr;
    std::shared_ptr<const TPlanLectureDirecte> FPlanLecture;
    ISerialisateurParametre* FSerialisateurLecture = nullptr;
    bool FPlanLectureFait = false;
};

// The article numbers of one referenced table by ident, remembered densely as they are
// found, for a net table that resolves the same references record after record. A
// remembered number serves only while its article still holds that ident, so the table
// may change between two reads; a table whose idents need not be unique is asked every
// time.
class TResolutionIdents {
public:
    explicit TResolutionIdents(TXiClientServeur_* ATable)
        : FTable(ATable), FGeneration(ATable ? ATable->Generation() : 0) {}
    TXiClientServeur_* Table() const { return FTable; }
    // The table's NumeroParIdent: 0 without table, or when no article holds AIdent.
    uint32_t Numero(uint32_t AIdent) {
        if (const uint32_t n = NumeroRetenu(AIdent)) return n;
        return Chercher(AIdent);
    }
    // The remembered number alone: 0 when none is, or its article no longer holds AIdent.
    // Always inlined: it is the whole of a reference's usual resolution, and a call would
    // cost as much.
    [[gnu::always_inline]] uint32_t NumeroRetenu(uint32_t AIdent) const {
        if (AIdent < FTailleNumeros)
            if (const uint32_t n = FNumeros[AIdent]; n != 0) {
                // Nothing changed or went since the first was found: every one still holds.
                if (FTable->Generation() == FGeneration) return n;
                if (const TArticleXi_* a = FTable->Article(n)) {
                    uint32_t ident;
                    std::memcpy(&ident, static_cast<const char*>(FTable->ContenuArticle(a)) + FOffsetIdent,
                                sizeof ident);
                    if (ident == AIdent) return n;
                }
            }
        return 0;
    }

private:
    uint32_t Chercher(uint32_t AIdent);
    void RetenirTout(uint64_t ABorne);
    bool RetenirPlage(const std::vector<uint32_t>& ANumeros, size_t ADebut, uint32_t AIdentDebut, size_t AFin,
                      uint32_t AIdentFin, uint64_t ABorne);
    bool IdentArticle(uint32_t ANumero, uint32_t& AIdent) const;
    void Retenir(uint32_t AIdent, uint32_t ANumero, uint64_t ABorne) {
        if (AIdent >= ABorne) return;
        if (AIdent >= FNumeros.size()) Agrandir(size_t(AIdent) + 1);
        FNumeros[AIdent] = ANumero;
    }
    void Agrandir(size_t ATaille) {
        FNumeros.resize(ATaille, 0);
        FTailleNumeros = uint32_t(ATaille);
    }
    TXiClientServeur_* FTable;       // not owned
    uint64_t FGeneration;            // the table's when these began to be remembered
    int32_t FOffsetIdent = 0;        // of the ident in the table's records, once FNumeros fills
    std::vector<uint32_t> FNumeros;  // by ident; 0 unknown
    // FNumeros' size, kept beside it: the lookup's bound is then one load, not a difference.
    uint32_t FTailleNumeros = 0;
    uint32_t FRecherches = 0;  // idents searched in the table so far
    bool FToutRetenu = false;  // every ident of the table was remembered at once
};

// Leaves the lookups reads make of ATable nothing to do but read, so that several threads
// may look at once: the ident index's entries waiting for their place placed, the field
// descriptions made. A small table's other indexes are settled too: reads search the
// reference tables by other keys as well (the default site, calendar), and that costs
// next to nothing there. A large table's stay as they are: settling them would cost more
// than the reads it lets run together, and no read searches them.
void PreparerConsultationSimultanee(TXiClientServeur_* ATable);

// The ident resolutions of the calling thread, remembered per referenced table while
// one lives: TNetXi::LireDonnees opens one for each table it reads, so that the
// references of every record read resolve through ResolutionIdents. Scopes nest; the
// innermost serves.
class TPorteeResolutionsIdents {
public:
    TPorteeResolutionsIdents() : FEnglobante(s_Courante), FSerie(++s_Series) {
        s_Courante = this;
        s_SerieCourante = FSerie;
    }
    ~TPorteeResolutionsIdents() {
        s_Courante = FEnglobante;
        s_SerieCourante = FEnglobante ? FEnglobante->FSerie : 0;
    }
    TPorteeResolutionsIdents(const TPorteeResolutionsIdents&) = delete;
    TPorteeResolutionsIdents& operator=(const TPorteeResolutionsIdents&) = delete;

    // ATable's resolutions in the innermost scope; nil when no scope is open or ATable is
    // nil. Valid while that scope lives.
    static TResolutionIdents* ResolutionIdents(TXiClientServeur_* ATable) {
        return s_Courante && ATable ? s_Courante->Pour(ATable) : nullptr;
    }
    // Tells the innermost scope from every other, of any thread, so that a caller may
    // keep what ResolutionIdents gave while it stays the same; 0 when no scope is open.
    // Kept apart from the scope itself: it is read at every reference resolved.
    static uint64_t SerieCourante() { return s_SerieCourante; }

private:
    TResolutionIdents* Pour(TXiClientServeur_* ATable);
    std::deque<TResolutionIdents> FTables;  // few: the tables one form refers to; never move
    TPorteeResolutionsIdents* FEnglobante;
    uint64_t FSerie;
    static inline thread_local TPorteeResolutionsIdents* s_Courante = nullptr;
    static inline thread_local uint64_t s_SerieCourante = 0;  // s_Courante's; 0 without one
    static inline std::atomic<uint64_t> s_Series = 0;
};

// The idents of referenced tables' articles by article number, read once per table
// while one lives: a conversion of every article of a base (the SQL script) then finds
// each reference's ident in one dense array rather than in the referenced article, which
// lies anywhere in memory. A table is read whole only once it was asked often enough to
// repay it, and its array serves only while the table stays as it was read. Scopes of the
// calling thread nest; the innermost serves.
class TPorteeIdentsParNumero {
public:
    TPorteeIdentsParNumero() : FEnglobante(s_Courante) { s_Courante = this; }
    ~TPorteeIdentsParNumero() { s_Courante = FEnglobante; }
    TPorteeIdentsParNumero(const TPorteeIdentsParNumero&) = delete;
    TPorteeIdentsParNumero& operator=(const TPorteeIdentsParNumero&) = delete;

    // ATable->IdentParNumero(ANumero), the same answers, through the innermost scope.
    // Inline for a table already read and unchanged, found at its slot: a script asks this
    // for every reference of every row; the rest out of line.
    static uint32_t IdentParNumero(TXiClientServeur_* ATable, uint32_t ANumero) {
        TPorteeIdentsParNumero* p = s_Courante;
        if (!p) return ATable->IdentParNumero(ANumero);
        const TIdents* t = p->FCases[Case(ATable)];
        if (t && t->Table == ATable && ANumero < t->ParNumero.size() && t->Generation == ATable->Generation())
            [[likely]]
            return t->ParNumero[ANumero];
        return p->Ident(ATable, ANumero);
    }

private:
    struct TIdents {
        TXiClientServeur_* Table;         // not owned
        uint64_t Generation = 0;          // the table's when ParNumero was read
        uint32_t Demandes = 0;            // idents asked before ParNumero was read
        std::vector<uint32_t> ParNumero;  // by article number; 0: no article; empty: not read
    };
    uint32_t Ident(TXiClientServeur_* ATable, uint32_t ANumero);
    // Tables are large objects: the bits below 64 say nothing of which one it is.
    static size_t Case(const TXiClientServeur_* ATable) { return (uintptr_t(ATable) >> 6) % cCases; }
    void Lire(TIdents& AIdents);

    std::deque<TIdents> FTables;  // the tables the converted forms refer to; never move
    // The same by table: a whole base's conversions refer to dozens of tables.
    std::unordered_map<const TXiClientServeur_*, TIdents*> FParTable;
    // Tried before the map, by a slot of the table's address: one record's references go
    // to several tables in turn, more than one or two recent ones could hold.
    static constexpr size_t cCases = 31;
    std::array<TIdents*, cCases> FCases{};
    TPorteeIdentsParNumero* FEnglobante;
    static inline thread_local TPorteeIdentsParNumero* s_Courante = nullptr;
};

// The conversion errors a write of the calling thread's tables only reported, while one
// lives: a reference the form could not resolve, written as 0 with the rest of the
// article. Those do not fail the table's write then (TNetXi::EcrireDonnees hands them
// here, one error per table titled as the table's write errors); an article the form
// refused still does. Without one open, they are the table's write errors, as before.
// A whole base's write opens one and tells what it gathered. Scopes nest; the innermost
// gathers.
class TRecueilErreursConversionEcriture {
public:
    TRecueilErreursConversionEcriture() : FEnglobant(s_Courant) { s_Courant = this; }
    ~TRecueilErreursConversionEcriture() { s_Courant = FEnglobant; }
    TRecueilErreursConversionEcriture(const TRecueilErreursConversionEcriture&) = delete;
    TRecueilErreursConversionEcriture& operator=(const TRecueilErreursConversionEcriture&) = delete;

    // The innermost open one; nil when none.
    static TRecueilErreursConversionEcriture* Courant() { return s_Courant; }
    // AErreur (one table's) added to what was gathered; nil adds nothing.
    void Ajouter(IResultat* AErreur);
    // What was gathered: nil when nothing, else one error per table under it.
    const Ref<IResultat>& Erreurs() const { return FErreurs; }

private:
    Ref<IResultat> FErreurs;
    TRecueilErreursConversionEcriture* FEnglobant;
    static inline thread_local TRecueilErreursConversionEcriture* s_Courant = nullptr;
};

// ---------------------------------------------------------------------------
// Stand-by delegate of a table without net form: gives automatic idents, writes
// nothing, raises on refusal.

class TPersistanceBidonPourIdentsAuto : public TObjetInterfacable, public virtual IPersistanceXi {
    ORV_INTERFACES(TObjetInterfacable, IPersistanceXi)
public:
    // Self-freeing: the table's reference keeps it.
    explicit TPersistanceBidonPourIdentsAuto(TXiClientServeur_* ATable)
        : TObjetInterfacable(true), FTable(ATable) {}

    uint32_t AjouterArticle(void* ARecord) override;
    void ModifierArticle(uint32_t ANumero, const void* ARecord) override;
    void SupprimerArticle(uint32_t ANumero) override;
    QString NomTable() override;

private:
    TXiClientServeur_* FTable;
};

}  // namespace orv
