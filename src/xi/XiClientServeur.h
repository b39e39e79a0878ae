// Tables with a current-article cursor (TXiCourant) and the client/server tables that
// every planning table is (TXiClientServeur_): idents handed out by the table and kept
// unique by an index, references to other tables verified on every guarded write and
// forbidding the deletion of a referenced article, and an optional persistence
// delegate through which guarded writes go instead of the local table.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ResourceString.h"
#include "xi/Hook.h"
#include "xi/IndexComparaison.h"
#include "xi/Xi.h"
#include "xi/XiType.h"

namespace orv {

ORV_RESOURCESTRING(XiCS_RS_ErreurCreation, u"Erreur : création de l'article impossible");
ORV_RESOURCESTRING(XiCS_RS_ErreurModification, u"Erreur : modification de l'article impossible");
ORV_RESOURCESTRING(XiCS_RS_ModificationChampProtege, u"Tentative de modification d'un champ protégé");
ORV_RESOURCESTRING(XiCS_RS_ErreurReferencement, u"Erreur de référencement");
ORV_RESOURCESTRING(XiCS_RS_SuppressionArticleReference, u"Tentative de suppression d'un article référencé");
ORV_RESOURCESTRING(XiCS_RS_ChampReferenceInvalide,
                   u"Erreur de déclaration de référence : le champ \"%s\" n'est pas un champ de 32 bits");
ORV_RESOURCESTRING(XiCS_RS_ChampGenreInvalide,
                   u"Erreur de déclaration de référence : le champ de genre \"%s\" n'est pas une énumération "
                   u"d'un octet ni un entier de 32 bits");

class TXiCourant;
class TXiClientServeur_;
class TReferencement;
class TBaseXi;

// Status of the last cursor operation of the calling thread: the table's status, or
// 0 no article, 1 article found with the window's key, 2 article with another key.
inline thread_local int32_t StatutDernierAccesXi = 0;

// Stack of saved current numbers.
struct TypePile {
    std::vector<uint32_t> FItems;
    int32_t FCount = 0;

    void Init() { FCount = 0; }
    void Add(uint32_t valeur) {
        if (FCount >= int32_t(FItems.size()))
            FItems.resize(FItems.empty() ? 10 : FItems.size() + FItems.size() / 2 + 1);
        FItems[size_t(FCount++)] = valeur;
    }
    // Requires (Remove, Peek): FCount > 0.
    uint32_t Remove() {
        ORV_REQUIRE(FCount > 0);
        return FItems[size_t(--FCount)];
    }
    uint32_t Peek() const {
        ORV_REQUIRE(FCount > 0);
        return FItems[size_t(FCount - 1)];
    }
    void Assign(const TypePile& autre) { *this = autre; }
};

// The cursor of a table: a current article and a copy of its record in a window.
// Every positioning copies the found record into the window (an empty window when
// there is none) and, unless said otherwise, leaves the table's status in
// StatutDernierAccesXi.
class TGestionCourant_ {
public:
    TGestionCourant_(TXiCourant* xi, void* fenetre) : FXi(xi), FPointeurFenetre(fenetre) {}
    virtual ~TGestionCourant_() = default;
    TGestionCourant_(const TGestionCourant_&) = delete;
    TGestionCourant_& operator=(const TGestionCourant_&) = delete;

    bool Acceder(uint32_t numero);
    bool AccederParRang(TIndexXi* index, int32_t rang);
    bool AccederAuPremier(TIndexXi* index) { return AccederParRang(index, 1); }
    bool AccederAuDernier(TIndexXi* index);
    bool Avancer(TIndexXi* index);
    bool Reculer(TIndexXi* index);
    // Moves to the first article whose key is not below the window's key; answers its
    // rank (Nombre+1 and no article when every key is below).
    int32_t Chercher(TIndexComparaison_* index);
    void Sauver() { FPileSauvegarde.Add(FNumeroArticleCourant); }
    // False when nothing was saved.
    bool Restaurer();
    // Inserts the window (no reference check, no ident) and makes it current; 0 when refused.
    uint32_t CreerEtAcceder();
    bool AnnulerModifications();
    // True when the window still equals the stored record (always true unless the
    // verifximodifie switch is on, or when there is no current article).
    bool NonModifie() const;

    uint32_t NumeroArticleCourant() const { return FNumeroArticleCourant; }
    TIndexXi* IndexCourant() const { return FIndexCourant; }
    void* Fenetre() const { return FPointeurFenetre; }
    int32_t NombreSauvegardes() const { return FPileSauvegarde.FCount; }

protected:
    friend class TXiCourant;
    void Positionner(uint32_t numero);
    void ViderFenetre();
    bool Fin(bool resultat) const;

    TypePile FPileSauvegarde;
    TXiCourant* FXi;
    TIndexXi* FIndexCourant = nullptr;
    uint32_t FNumeroArticleCourant = 0;
    void* FPointeurFenetre;
};

class TXiCourant : public TXi {
    ORV_CLASSE(TXiCourant, TXi)
public:
    using TXi::TXi;

    uint32_t Inserer(const void* record) override;
    bool Modifier(uint32_t n, const void* record) override;
    bool Supprimer(uint32_t n) override;
    void AnnulerTransaction() override;
    void Vider() override;
    // The cursor the typed layer makes; nullptr here.
    virtual std::unique_ptr<TGestionCourant_> CreerGestionCourant() { return nullptr; }

    TGestionCourant_* GestionCourant() const { return FGestionCourant.get(); }

protected:
    // Called by the typed constructors, once the cursor's class is known.
    void InitialiserGestionCourant() { FGestionCourant = CreerGestionCourant(); }
    std::unique_ptr<TGestionCourant_> FGestionCourant;
};

// The table's cursor; nullptr for no table or a table without cursor.
TGestionCourant_* GetGestionCourant(TXi* xi);

// Persistence delegate of a client/server table: guarded writes go through it.
struct IPersistanceXi : virtual IInterface {
    ORV_INTERFACE_ID("{A0595E45-CDA9-456D-A4DC-2472BE532F99}");
    // The new article's number.
    virtual uint32_t AjouterArticle(void* record) = 0;
    virtual void ModifierArticle(uint32_t n, const void* record) = 0;
    virtual void SupprimerArticle(uint32_t n) = 0;
    virtual QString NomTable() = 0;
};

struct IXiClientServeur : virtual IInterface {
    ORV_INTERFACE_ID("{A2413BD6-3364-4962-806E-9F975AB2BE78}");
    virtual Ref<IPersistanceXi> GetPersistance() = 0;
    virtual void SetPersistance(const Ref<IPersistanceXi>& persistance) = 0;
};

// The table of each value of the genre enumerations, filled by the base.
class TAssocParGenreValeurEtTable {
public:
    void Declarer(const TypeDesc* genre, int64_t valeur, TXiClientServeur_* table);
    template <class E>
    void Declarer(E valeur, TXiClientServeur_* table) {
        Declarer(TypeInfo<E>(), int64_t(valeur), table);
    }
    // One entry per value of the enumeration (nullptr for a value without table);
    // empty when nothing was declared for it.
    std::vector<TXiClientServeur_*> Tables(const TypeDesc* genre) const { return FAssoc.value(genre); }

private:
    QHash<const TypeDesc*, std::vector<TXiClientServeur_*>> FAssoc;
};

// A reference from a 32-bit field of the owner's records to articles of a table.
class TReferencement {
public:
    TReferencement(TXiClientServeur_* owner, const TInfoChamp* champ) : FChamp(champ), FOwner(owner) {}
    virtual ~TReferencement() = default;

    virtual bool EstValide(const void* record) const = 0;
    // The target table for that record, nullptr when none.
    virtual TXiClientServeur_* TableDest(const void* record) const = 0;
    virtual uint32_t NumeroReference(const void* record) const = 0;
    // Stores in the field what the routine answers for (data, target, number, by ident).
    using TRemplacement = uint32_t (*)(void* donnees, TXiClientServeur_* tableDest, uint32_t numero,
                                       bool parIdent);
    virtual void RemplacerReference(void* record, TRemplacement routine, void* donnees) = 0;
    virtual bool EstAutoReference() const = 0;
    virtual void Enregistrer() = 0;
    virtual bool MemeReference(const void* record1, const void* record2) const = 0;
    virtual void TablesDest(std::vector<TXiClientServeur_*>& tables) const = 0;
    // The owner's articles whose reference designates article n of tableDest.
    virtual void ListeNumerosReferencant(TXiClientServeur_* tableDest, uint32_t n,
                                         std::vector<uint32_t>& resultat, bool ignorerAutoreference) = 0;
    virtual std::vector<uint32_t> NumerosInterdits(const void* record) const {
        (void)record;
        return {};
    }
    virtual QString NomTableDest() const = 0;
    // Removes the reference from its targets' incoming lists.
    virtual void Desenregistrer() = 0;
    // A target table goes away: the reference no longer designates it.
    virtual void OublierTable(TXiClientServeur_* table) = 0;

    virtual QString ToString() const;
    QString ToStringAvecNumeros(const std::vector<uint32_t>& numeros) const;
    const TInfoChamp* Champ() const { return FChamp; }
    TXiClientServeur_* Owner() const { return FOwner; }
    uint32_t Valeur(const void* record) const;

protected:
    const TInfoChamp* FChamp;
    TXiClientServeur_* FOwner;
};

class TImplReferencement : public TReferencement {
public:
    TImplReferencement(TXiClientServeur_* owner, const TInfoChamp* champ, bool nullAutorise, bool parIdent)
        : TReferencement(owner, champ), FNullAutorise(nullAutorise), FParIdent(parIdent) {}

    bool EstValide(const void* record) const override;
    uint32_t NumeroReference(const void* record) const override;
    void RemplacerReference(void* record, TRemplacement routine, void* donnees) override;
    QString ToString() const override;
    bool NullAutorise() const { return FNullAutorise; }
    bool ParIdent() const { return FParIdent; }
    TIndexComparaison_* IndexRecherche() const { return FIndexRecherche_; }

protected:
    // The owner's index on these fields: an existing unfiltered one, else a new one.
    void PreparerIndexRecherche(const std::vector<const TInfoChamp*>& champs);
    void AjouterCle(TXiClientServeur_* tableDest, uint32_t n, uint32_t exclu, void* cle,
                    std::vector<uint32_t>& resultat);

    bool FNullAutorise;
    bool FParIdent;
    TIndexComparaison_* FIndexRecherche_ = nullptr;
    int32_t FNbChamps = 1;
};

class TReferencementSimple : public TImplReferencement {
public:
    TReferencementSimple(TXiClientServeur_* owner, const TInfoChamp* champ, TXiClientServeur_* tableDest,
                         bool nullAutorise, bool parIdent);

    TXiClientServeur_* TableDest(const void*) const override { return FTableDest; }
    bool EstAutoReference() const override;
    void Enregistrer() override;
    void Desenregistrer() override;
    void OublierTable(TXiClientServeur_* table) override;
    bool MemeReference(const void* record1, const void* record2) const override {
        return Valeur(record1) == Valeur(record2);
    }
    void TablesDest(std::vector<TXiClientServeur_*>& tables) const override;
    void ListeNumerosReferencant(TXiClientServeur_* tableDest, uint32_t n, std::vector<uint32_t>& resultat,
                                 bool ignorerAutoreference) override;
    QString NomTableDest() const override;

private:
    TXiClientServeur_* FTableDest;
};

class TReferencementParGenre : public TImplReferencement {
public:
    // Requires: ChampGenreValide(champGenre).
    TReferencementParGenre(TXiClientServeur_* owner, const TInfoChamp* champ, const TInfoChamp* champGenre,
                           std::vector<TXiClientServeur_*> tables, bool nullAutorise, bool parIdent);

    TXiClientServeur_* TableDest(const void* record) const override;
    bool EstAutoReference() const override;
    void Enregistrer() override;
    void Desenregistrer() override;
    void OublierTable(TXiClientServeur_* table) override;
    bool MemeReference(const void* record1, const void* record2) const override;
    void TablesDest(std::vector<TXiClientServeur_*>& tables) const override;
    void ListeNumerosReferencant(TXiClientServeur_* tableDest, uint32_t n, std::vector<uint32_t>& resultat,
                                 bool ignorerAutoreference) override;
    QString NomTableDest() const override;

    // A genre field is a one-byte enumeration, or a 32-bit integer holding its ordinal
    // (records shared with other products); an ordinal outside the map is not checked.
    static bool ChampGenreValide(const TInfoChamp* champGenre);

private:
    int32_t Genre(const void* record) const;
    void FixerGenre(void* record, int32_t genre) const;
    int32_t FMaxValGenre;
    const TInfoChamp* FChampGenre;
    const TypeDesc* FTypeInfoChampGenre;
    std::vector<TXiClientServeur_*> FTables;
};

// --- exceptions of guarded writes ---

class EExceptionCreationImpossible : public Exception {
    ORV_CLASSE_EXCEPTION(EExceptionCreationImpossible, Exception)
    explicit EExceptionCreationImpossible(const TXi* xi);
};

ORV_DECLARE_EXCEPTION(EExceptionModificationImpossible, Exception);

class EExceptionModificationIdent : public Exception {
    ORV_CLASSE_EXCEPTION(EExceptionModificationIdent, Exception)
    EExceptionModificationIdent();
};

class EExceptionReferencementInvalide : public Exception {
    ORV_CLASSE_EXCEPTION(EExceptionReferencementInvalide, Exception)
    explicit EExceptionReferencementInvalide(std::vector<const TReferencement*> references);
    // Valid while their tables live.
    const std::vector<const TReferencement*>& References() const { return FReferencements; }

private:
    std::vector<const TReferencement*> FReferencements;
};

class EExceptionReferencementArticleSurSuppression : public Exception {
    ORV_CLASSE_EXCEPTION(EExceptionReferencementArticleSurSuppression, Exception)
    EExceptionReferencementArticleSurSuppression(TXiClientServeur_* xi,
                                                 const std::vector<TReferencement*>& entrants,
                                                 uint32_t numero);
    const TXiClientServeur_* Table() const { return FTable; }
    uint32_t NumeroArticle() const { return FNumeroArticle; }
    // The references that list referencing articles; filled only under the debug switch.
    const std::vector<const TReferencement*>& References() const { return FReferencements; }

private:
    const TXiClientServeur_* FTable;
    uint32_t FNumeroArticle;
    std::vector<const TReferencement*> FReferencements;
};

// --- the client/server table ---

// What a transaction level of a client/server table saves; tables with more state
// derive from it.
struct TEtatXiClientServeur : TEtatXi {
    uint32_t FDernierIdent = 0;
};

class TXiClientServeur_ : public TXiCourant, public IXiClientServeur {
    ORV_CLASSE(TXiClientServeur_, TXiCourant)
public:
    using TXiCourant::TXiCourant;
    ~TXiClientServeur_() override;

    // IXiClientServeur. The table keeps a counted reference to its delegate.
    Ref<IPersistanceXi> GetPersistance() override { return FPersistance; }
    void SetPersistance(const Ref<IPersistanceXi>& persistance) override { FPersistance = persistance; }

    // Declares the table's references; the base calls it once every table exists.
    virtual void DeclarerReferences() {}
    // What the table's record declares it refers to (ReferencesDeclarees.h), registered by
    // a routine its schema row gives; the base calls it just before DeclarerReferences.
    using TReferencesDeclarees = void (*)(TXiClientServeur_& ATable, const TBaseXi& ABase);
    void SetReferencesDeclarees(TReferencesDeclarees ARoutine) { FReferencesDeclarees = ARoutine; }
    void DeclarerReferencesDeclarees(const TBaseXi& ABase) {
        if (FReferencesDeclarees) FReferencesDeclarees(*this, ABase);
    }
    // Called for every table after its base was read or created.
    virtual void ApresChargement() {}
    // The ident index; nullptr when the record has no Cardinal field "ident".
    virtual TIndexComparaison_* CreerIndexIdent(bool unique) = 0;
    // 0 no ident index, 1 unique, 2 non-unique.
    virtual int32_t GenreIndexIdent() { return 1; }

    // Guarded writes: references checked, idents handed out, through the delegate when
    // there is one. A failed guarded write changes nothing.
    // Writes the next ident into the record (with idents) and answers the new number;
    // raises EExceptionReferencementInvalide or EExceptionCreationImpossible.
    uint32_t AjouterArticle(void* record);
    // Raises EExceptionArticleInexistant, EExceptionReferencementInvalide,
    // EExceptionModificationIdent or EExceptionModificationImpossible.
    void ModifierArticle(uint32_t n, const void* record);
    // Raises EExceptionReferencementArticleSurSuppression or EExceptionArticleInexistant.
    void SupprimerArticle(uint32_t n);
    // Writes through Modifier alone: indexes still apply, no reference check, no delegate.
    bool ModifierArticleSansControle(uint32_t n, const void* record) { return Modifier(n, record); }

    // Idents; without them these answer 0 or nothing.
    bool AvecIdents() const { return FIndexIdent != nullptr; }
    // Inline: a read takes the ident of every article it reads.
    uint32_t IdentDeContenu(const void* record) const {
        if (FOffsetIdent < 0) return 0;
        uint32_t v;
        std::memcpy(&v, static_cast<const char*>(record) + FOffsetIdent, sizeof v);
        return v;
    }
    void FixerIdentDeContenu(void* record, uint32_t ident) const;
    uint32_t NumeroParIdent(uint32_t ident);
    uint32_t IdentParNumero(uint32_t n) const;
    // 0 for ident 0; raises EExceptionArticleInexistant (the table, the ident) when none.
    uint32_t NumeroParIdentExistant(uint32_t ident);
    // 0 for n = 0; raises EExceptionArticleInexistant when n has no ident.
    uint32_t IdentParNumeroExistant(uint32_t n) const;
    uint32_t ProchainIdent() { return ++FDernierIdent; }
    uint32_t DernierIdent() const { return FDernierIdent; }
    void SetDernierIdent(uint32_t valeur) { FDernierIdent = valeur; }
    void ListeNumerosParIdent(std::vector<uint32_t>& numeros);
    TIndexComparaison_* IndexIdent() const { return FIndexIdent; }
    const TInfoChamp* ChampIdent() const { return FChampIdent; }

    // The table's class reference: the key of tables, verifiers and initial articles.
    const TClasse* ClasseTable() const { return &GetClass(); }

    // References. A name holding "[*]" designates one field per value of an
    // enumeration-indexed array; a name that designates no field creates nothing.
    void SetAssocGenres(TAssocParGenreValeurEtTable* assoc) { FAssocGenres = assoc; }
    void DeclarerReferencesParChamp(QStringView nomChamp, TXiClientServeur_* tableDest, bool nullAutorise);
    // The same for the described field that starts at byte `position` of the record (a
    // declared reference's member); raises naming the position when none is described.
    void DeclarerReferenceParPosition(int32_t position, TXiClientServeur_* tableDest, bool nullAutorise);
    void DeclarerReferencesParIdentParChamp(QStringView nomChamp, TXiClientServeur_* tableDest,
                                            bool nullAutorise);
    void DeclarerReferencesParGenre(const TypeDesc* genre, bool parIdent, bool nullAutorise,
                                    QStringView nomChampGenre, QStringView nomChamp);
    void AjouterReferencement(std::unique_ptr<TReferencement> reference);
    const std::vector<std::unique_ptr<TReferencement>>& ReferencementsSortants() const {
        return FReferencementsSortants;
    }
    const std::vector<TReferencement*>& ReferencementsEntrants() const { return FReferencementsEntrants; }
    void AjouterReferencementEntrant(TReferencement* r) { FReferencementsEntrants.push_back(r); }
    void RetirerReferencementEntrant(TReferencement* r);

    std::vector<const TReferencement*> ListeReferencesInvalides(const void* record) const;
    void VerifierReferences(const void* record) const;
    static QString TexteReferences(const std::vector<const TReferencement*>& references, bool avecEntete);
    bool EstReference(uint32_t n);
    bool EstReferencePar(uint32_t n, const TXiClientServeur_* table);
    int32_t NombreReferencants(uint32_t n);
    void VerifierModification(uint32_t n, const void* record);
    void VerifierSuppression(uint32_t n);

    // Transactions also restore the last handed-out ident.
    std::unique_ptr<TEtatXi> CreerEtat() const override;
    void SauverEtat(TEtatXi& destination) const override;
    void CopierEtat(const TEtatXi& source) override;

protected:
    bool ChercherInterface(const TGUID& iid, void** obj) override {
        return TrouverInterface<IXiClientServeur, IInterface>(this, iid, obj);
    }
    // Called by the typed constructors: finds the field "ident" and makes the ident index.
    void InitialiserIdents();

    int32_t FOffsetIdent = -1;  // -1: no Cardinal field "ident"
    uint32_t FDernierIdent = 0;
    TIndexComparaison_* FIndexIdent = nullptr;
    TAssocParGenreValeurEtTable* FAssocGenres = nullptr;
    TReferencesDeclarees FReferencesDeclarees = nullptr;
    std::vector<std::unique_ptr<TReferencement>> FReferencementsSortants;
    std::vector<TReferencement*> FReferencementsEntrants;  // not owned
    Ref<IPersistanceXi> FPersistance;
    const TInfoChamp* FChampIdent = nullptr;
};

// --- typed layer ---

// The cursor of a table of T: its window is the record Contenu (all zero at creation).
template <class T>
class TGestionCourant : public TGestionCourant_ {
public:
    explicit TGestionCourant(TXiCourant* xi) : TGestionCourant_(xi, nullptr) { FPointeurFenetre = &Contenu; }
    T Contenu{};
};

// A table of T with a cursor.
template <class T>
class TXiC : public TXiTypee<T, TXiCourant> {
    using TParent = TXiTypee<T, TXiCourant>;
    ORV_CLASSE(TXiC, TParent)
public:
    TXiC() { this->InitialiserGestionCourant(); }
    std::unique_ptr<TGestionCourant_> CreerGestionCourant() override {
        return std::make_unique<TGestionCourant<T>>(this);
    }
    TGestionCourant<T>* Courant() const {
        return static_cast<TGestionCourant<T>*>(this->FGestionCourant.get());
    }
};

// The table class of each planning record type T.
template <class T>
class TXiClientServeur : public TXiTypee<T, TXiClientServeur_> {
    using TParent = TXiTypee<T, TXiClientServeur_>;
    ORV_CLASSE(TXiClientServeur, TParent)
public:
    TXiClientServeur() {
        this->InitialiserGestionCourant();
        this->InitialiserIdents();
    }
    std::unique_ptr<TGestionCourant_> CreerGestionCourant() override {
        return std::make_unique<TGestionCourant<T>>(this);
    }
    TGestionCourant<T>* Courant() const {
        return static_cast<TGestionCourant<T>*>(this->FGestionCourant.get());
    }
    // A TIndexComparaison<T> on "ident"; nullptr when T has no Cardinal field "ident".
    TIndexComparaison_* CreerIndexIdent(bool unique) override {
        if (!this->FChampIdent) return nullptr;
        auto* index = this->CreerIndex(unique, QStringList{this->FChampIdent->FNomChamp});
        index->DeclarerCleCardinal(uint32_t(this->FChampIdent->FOffset));
        return index;
    }

    using TXiClientServeur_::AjouterArticle;
    using TXiClientServeur_::ModifierArticle;
    using TXiClientServeur_::ModifierArticleSansControle;
    // The record gets its ident (with idents).
    uint32_t AjouterArticle(T& record) { return TXiClientServeur_::AjouterArticle(&record); }
    void ModifierArticle(uint32_t n, const T& record) { TXiClientServeur_::ModifierArticle(n, &record); }
    bool ModifierArticleSansControle(uint32_t n, const T& record) { return this->Modifier(n, &record); }
    uint32_t IdentDeContenu(const T& record) const { return TXiClientServeur_::IdentDeContenu(&record); }
    // Declares the references of a genre enumeration E.
    template <class E>
    void DeclarerReferencesParGenre(bool parIdent, bool nullAutorise, QStringView nomChampGenre,
                                    QStringView nomChamp) {
        TXiClientServeur_::DeclarerReferencesParGenre(TypeInfo<E>(), parIdent, nullAutorise, nomChampGenre,
                                                      nomChamp);
    }
};

}  // namespace orv
