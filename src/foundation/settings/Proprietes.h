// Property trees: the container in which settings are kept, a tree of named typed
// values reached by dotted paths ("trace.actif" is the value actif of the group trace).
// TSauvegardeurXML writes a tree into the children of an XML element, one element per
// value named after its kind, and reads it back. TEncodageSetOf turns a set of byte
// values into a short text ("[1..3,7]") and back.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ListeString.h"

// libxml2's node, as libxml/tree.h declares it: only the files that walk nodes parse it.
struct _xmlNode;
typedef struct _xmlNode* xmlNodePtr;

namespace orv {

using TByteDynArray = QByteArray;
// A set of 0..255: element n is bit n mod 8 of byte n div 8.
using TypeSetOfByte = std::array<uint8_t, 32>;

ORV_DECLARE_EXCEPTION(EExceptionPropriete, Exception);
ORV_DECLARE_EXCEPTION(EExceptionProprieteTypeMismatch, EExceptionPropriete);
ORV_DECLARE_EXCEPTION(EExceptionProprieteInexistante, EExceptionPropriete);
ORV_DECLARE_EXCEPTION(EExceptionProprietePathInvalide, EExceptionPropriete);
ORV_DECLARE_EXCEPTION(EExceptionSauvegardeur, EExceptionPropriete);
ORV_DECLARE_EXCEPTION(EExceptionSauvegardeurXML, EExceptionSauvegardeur);

ORV_RESOURCESTRING(Proprietes_RS_TypeMismatch, u"Type mismatch : %d attendu %d trouvé");
ORV_RESOURCESTRING(Proprietes_RS_SeparateurMalPlace, u"Séparateur \"%s\" mal placé dans \"%s\"");
ORV_RESOURCESTRING(Proprietes_RS_PathInvalideLecture,
                   u"Path invalide : sous-propriété de type %d et non %d (tvProprietes)");
ORV_RESOURCESTRING(Proprietes_RS_PathInvalideEcriture,
                   u"Path invalide : sous-propriete de type %d et non %d (tvProprietes)");
ORV_RESOURCESTRING(Proprietes_RS_ProprieteNonTrouvee, u"Propriété non trouvée : %s");
ORV_RESOURCESTRING(Proprietes_RS_IndexHorsLimites, u"Index propriété hors limites (%d)");
ORV_RESOURCESTRING(Proprietes_RS_BooleenIncorrect, u"'%s' n'est pas une valeur booléenne correcte");
ORV_RESOURCESTRING(SauvegardeurXML_RS_TagInconnu, u"Tag de type inconnu : %s");

class TProprietes {
public:
    // Kinds of values; their numbers appear in messages.
    enum TypeTypeProp {
        tvInteger,
        tvCardinal,
        tvInt64,
        tvExtended,
        tvString,
        tvBoolean,
        tvProprietes,  // a sub-tree
        tvSet,
        tvBlob,
        tvTDateTime
    };
    enum TypeSensLiaison { sLire, sEcrire };
    using TypeByteSet = TypeSetOfByte;

    // One typed value. A value taken out of a tree is a view of the tree's data: its
    // sub-tree stays the tree's. Storing a value that holds a sub-tree stores a copy of
    // that sub-tree; a sub-tree is handed over to a tree only as a unique_ptr.
    // Each As... conversion checks the kind and raises EExceptionProprieteTypeMismatch.
    struct TypeValeurProp {
        TypeTypeProp TypeProp = tvInteger;
        bool SeraFinalise = false;  // true when the value belongs to a tree entry
        int32_t VInteger = 0;
        uint32_t VCardinal = 0;
        int64_t VInt64 = 0;
        long double VExtended = 0;
        QString VString;
        bool VBoolean = false;
        TProprietes* VProprietes = nullptr;  // not owned by the value itself
        TypeByteSet VSet{};
        QByteArray VBuffer;  // blob bytes; VTaille() is their count
        TDateTime VTDateTime = 0;

        TypeValeurProp() = default;
        TypeValeurProp(int32_t v) : TypeProp(tvInteger), VInteger(v) {}
        TypeValeurProp(uint32_t v) : TypeProp(tvCardinal), VCardinal(v) {}
        TypeValeurProp(int64_t v) : TypeProp(tvInt64), VInt64(v) {}
        TypeValeurProp(long double v) : TypeProp(tvExtended), VExtended(v) {}
        TypeValeurProp(double v) : TypeProp(tvExtended), VExtended(v) {}
        TypeValeurProp(const QString& v) : TypeProp(tvString), VString(v) {}
        TypeValeurProp(const char16_t* v) : TypeValeurProp(QString::fromUtf16(v)) {}
        TypeValeurProp(bool v) : TypeProp(tvBoolean), VBoolean(v) {}
        TypeValeurProp(TProprietes* v) : TypeProp(tvProprietes), VProprietes(v) {}
        // TDateTime is a double like the reals: it has its own maker.
        static TypeValeurProp DeDateTime(TDateTime v);

        int VTaille() const { return int(VBuffer.size()); }

        int32_t AsInteger() const;
        uint32_t AsCardinal() const;
        int64_t AsInt64() const;
        long double AsExtended() const;
        TDateTime AsTDateTime() const;
        QString AsString() const;
        bool AsBoolean() const;
        TProprietes* AsProprietes() const;
        TIntegerDynArray AsIntegers() const;  // a sub-tree of items _0, _1...
        TStringDynArray AsStrings() const;
        TypeByteSet AsSet() const;
        int16_t AsSmallInt() const;  // low bits of an integer
        int8_t AsShortInt() const;

        // Same kind and same content; a sub-tree by identity.
        bool operator==(const TypeValeurProp& o) const;

    private:
        void Verifier(TypeTypeProp attendu) const;
    };

    // A tree entry: owns its value's sub-tree.
    class TValeurProp {
    public:
        // Takes the value; a sub-tree in it is copied.
        explicit TValeurProp(const TypeValeurProp& AValeur);
        // Takes over the sub-tree.
        explicit TValeurProp(std::unique_ptr<TProprietes> ASousArbre);
        static std::unique_ptr<TValeurProp> CreateIntegers(const TIntegerDynArray& AValeurs);
        static std::unique_ptr<TValeurProp> CreateStrings(const TStringDynArray& AValeurs);
        // An empty set, then the first ATaille bytes (at most 32) of ASet.
        static std::unique_ptr<TValeurProp> CreateSet(int ATaille, const void* ASet);
        static std::unique_ptr<TValeurProp> CreateBlob(const void* ABuffer, int ATaille);
        // The stream's bytes from its position to its end; the stream is left at its end.
        static std::unique_ptr<TValeurProp> CreateBlobFromStream(QIODevice& AStream);
        static std::unique_ptr<TValeurProp> CreateBlobVide();
        ~TValeurProp();
        TValeurProp(const TValeurProp&) = delete;
        TValeurProp& operator=(const TValeurProp&) = delete;

        const TypeValeurProp& Valeur() const { return FValeur; }

    private:
        friend class TProprietes;
        TypeValeurProp FValeur;
    };

    struct TypeCoupleEnumere {
        QString PathProp;  // full dotted path of a leaf
        TypeValeurProp ValeurProp;
    };

    // Walks the leaves depth first, each level in name order; empty sub-trees yield
    // nothing. The tree must not change in structure while it walks.
    class TEnumerateurProprietes {
    public:
        TEnumerateurProprietes(const TProprietes* AProps, QString APrefixe);
        bool MoveNext();
        TypeCoupleEnumere Current() const;

    private:
        const TProprietes* Props;
        int Indice = -1;
        QString Prefixe;
        std::unique_ptr<TEnumerateurProprietes> Fils;
    };

    TProprietes() = default;
    ~TProprietes();
    TProprietes(const TProprietes&) = delete;
    TProprietes& operator=(const TProprietes&) = delete;

    void Vider();
    std::unique_ptr<TProprietes> CreerCopie() const;  // deep copy

    // Ajouter fails with EStringListError when the name exists at the last level;
    // Affecter replaces. Both create the missing intermediate sub-trees.
    void Ajouter(QStringView APathProp, const TypeValeurProp& AVal);
    void Affecter(QStringView APathProp, const TypeValeurProp& AVal);
    void Ajouter(QStringView APathProp, std::unique_ptr<TProprietes> ASousArbre);
    void Affecter(QStringView APathProp, std::unique_ptr<TProprietes> ASousArbre);
    void AjouterIntegers(QStringView APathProp, const TIntegerDynArray& AVal);
    void AffecterIntegers(QStringView APathProp, const TIntegerDynArray& AVal);
    void AjouterStrings(QStringView APathProp, const TStringDynArray& AVal);
    void AffecterStrings(QStringView APathProp, const TStringDynArray& AVal);
    void AjouterSet(QStringView APathProp, const void* ASet, int ATaille);
    void AffecterSet(QStringView APathProp, const void* ASet, int ATaille);
    void AjouterBlob(QStringView APathProp, const void* ABuffer, int ATaille);
    void AffecterBlob(QStringView APathProp, const void* ABuffer, int ATaille);
    void AjouterBlob(QStringView APathProp, QIODevice& AStream);
    void AffecterBlob(QStringView APathProp, QIODevice& AStream);

    // sEcrire adds the variable's value (as Ajouter); sLire gives the variable the
    // stored value when the path exists and leaves it alone otherwise.
    void Lier(QStringView APathProp, int32_t& AVal, TypeSensLiaison AMode);
    void Lier(QStringView APathProp, uint32_t& AVal, TypeSensLiaison AMode);
    void Lier(QStringView APathProp, int64_t& AVal, TypeSensLiaison AMode);
    void Lier(QStringView APathProp, long double& AVal, TypeSensLiaison AMode);
    void LierDateTime(QStringView APathProp, TDateTime& AVal, TypeSensLiaison AMode);
    void Lier(QStringView APathProp, QString& AVal, TypeSensLiaison AMode);
    void Lier(QStringView APathProp, bool& AVal, TypeSensLiaison AMode);
    // With sEcrire the tree takes the sub-tree over, and AVal is left pointing at it
    // (or null when the store failed and the sub-tree was freed).
    void Lier(QStringView APathProp, TProprietes*& AVal, TypeSensLiaison AMode);
    void Lier(QStringView APathProp, TIntegerDynArray& AVal, TypeSensLiaison AMode);
    void Lier(QStringView APathProp, TStringDynArray& AVal, TypeSensLiaison AMode);
    // An enumeration held in one byte, stored as the integer of its ordinal and read
    // back as the low byte of the stored integer.
    template <class E>
    requires(std::is_enum_v<E> && sizeof(E) == 1) void LierEnum(QStringView APathProp, E& AVal,
                                                                TypeSensLiaison AMode) {
        if (AMode == sEcrire) {
            Ajouter(APathProp, int32_t(static_cast<uint8_t>(AVal)));
        } else {
            TypeValeurProp v;
            if (ChercherValeur(APathProp, v)) AVal = static_cast<E>(uint8_t(v.VInteger));
        }
    }
    void LierSet(QStringView APathProp, void* AVal, int ATaille, TypeSensLiaison AMode);
    void LierBlob(QStringView APathProp, QIODevice& AStream, TypeSensLiaison AMode);

    // The stored value when the path exists (kind checked), else ADefault.
    int32_t Get(QStringView APathProp, int32_t ADefault) const;
    uint32_t Get(QStringView APathProp, uint32_t ADefault) const;
    int64_t Get(QStringView APathProp, int64_t ADefault) const;
    long double Get(QStringView APathProp, long double ADefault) const;
    double Get(QStringView APathProp, double ADefault) const;  // an Extended, as a double
    TDateTime GetDateTime(QStringView APathProp, TDateTime ADefault) const;
    QString Get(QStringView APathProp, const QString& ADefault) const;
    QString Get(QStringView APathProp, const char16_t* ADefault) const;
    bool Get(QStringView APathProp, bool ADefault) const;
    // The tree's own sub-tree (not to be freed), else ADefault.
    TProprietes* Get(QStringView APathProp, TProprietes* ADefault) const;
    TIntegerDynArray GetIntegers(QStringView APathProp, const TIntegerDynArray& ADefault) const;
    TStringDynArray GetStrings(QStringView APathProp, const TStringDynArray& ADefault) const;
    // Copies ATaille bytes (at most 32) into ASet when the path exists.
    bool GetSet(QStringView APathProp, void* ASet, int ATaille) const;
    TByteDynArray GetBlob(QStringView APathProp) const;  // empty when absent
    // Writes the bytes into ACible and rewinds it; nothing when absent.
    void BlobToStream(QStringView APathProp, QIODevice& ACible) const;
    // Raises EExceptionProprieteInexistante when the path is absent.
    TypeValeurProp GetAvecException(QStringView APathProp) const;

    // False also when an intermediate entry is not a sub-tree.
    bool ProprieteExiste(QStringView APathProp) const;
    // Removes and frees the entry; with ASupprimerPropsVide the sub-trees left empty on
    // the way are removed too. True when the entry existed.
    bool Supprimer(QStringView APathProp, bool ASupprimerPropsVide);
    // Takes a sub-tree out of the tree; null when absent or not a sub-tree.
    std::unique_ptr<TProprietes> DetacherSousPropriete(QStringView APathProp);

    int NbProprietes() const { return int(FProps.size()); }
    // The entry of this level at rank ANumero, in name order.
    void GetPropNumero(int ANumero, QString& ANom, TypeValeurProp& AValeur) const;
    // Each leaf path of this tree that ASource holds takes ASource's value; with
    // APurgerSource the path is then removed from ASource.
    void Update(TProprietes& ASource, bool APurgerSource);
    std::unique_ptr<TEnumerateurProprietes> GetEnumerator() const;

    // Head and rest of a path at its first point; a leading point raises.
    static void ScinderChemin(QStringView APath, QString& ATete, QString& AReste);
    // The value at the path, false when absent; raises on a path through a leaf.
    bool ChercherValeur(QStringView APathProp, TypeValeurProp& AValeur) const;

private:
    struct Entree {
        QString Nom;
        std::unique_ptr<TValeurProp> Valeur;
    };

    // Position of the name at this level, or the complement of its insertion point.
    int Chercher(const QString& ANom) const;
    void Stocker(QStringView APathProp, std::unique_ptr<TValeurProp> AEntree, bool ARemplacer);
    const TValeurProp* Trouver(QStringView APathProp) const;  // never raises on leaves
    bool SupprimerInterne(QStringView APathProp, bool ASupprimerPropsVide);

    std::vector<Entree> FProps;  // sorted by name, without case, in the locale's order
};

// The abstract saver: Lire replaces the tree's content with what is read and answers
// the number of elements that could not be read.
class TSauvegardeur {
public:
    virtual ~TSauvegardeur() = default;
    virtual int Lire(TProprietes& AProps) = 0;
    virtual void Ecrire(const TProprietes& AProps) = 0;
    virtual void Rewind() = 0;

    // Reads the saved values into the paths APropsRef already has; what APropsRef does
    // not know is left in APropsInconnues when given. Answers Lire's result.
    int MettreAJour(TProprietes& APropsRef, TProprietes* APropsInconnues);
};

// Writes a tree into the children of an XML element and reads it back. The caller
// owns the document; the saver only adds or reads children of ANode.
class TSauvegardeurXML : public TSauvegardeur {
public:
    explicit TSauvegardeurXML(xmlNodePtr ANode) : FNode(ANode) {}

    // Raises EExceptionSauvegardeurXML on an unknown element, EConvertError on a
    // malformed number and the duplicate error on a repeated name; what was read
    // before stays in AProps.
    int Lire(TProprietes& AProps) override;
    void Ecrire(const TProprietes& AProps) override;
    void Rewind() override {}

    static int LireXML(TProprietes& AProps, xmlNodePtr ANode);
    static void EcrireXML(const TProprietes& AProps, xmlNodePtr ANode);
    static int MettreAJourXML(TProprietes& APropsRef, xmlNodePtr ANode, TProprietes* APropsInconnue);

    // The kind an element name stands for (names compared with case).
    static TProprietes::TypeTypeProp GenreDeTag(QStringView ANom);
    // The element's text, every line break made CR LF.
    static QString TexteDeNoeud(xmlNodePtr ANode);

private:
    xmlNodePtr FNode;
};

// Sets of 0..255 as short texts: "[]", "[1..3,7]", "[250..255]".
class TEncodageSetOf {
public:
    static bool EncoderSetOfEnCHaine(QString& AChaine, const TypeSetOfByte& ASetOf);
    // False when the text is not well formed; the elements read before the fault stay.
    static bool DecoderChaineEnSetOf(const QString& AChaine, TypeSetOfByte& ASetOf);
    // Pieces between separators: blanks trimmed around the whole and at the start of
    // each piece after the first, not before a separator.
    static QStringList DecouperListe(QStringView AChaine, QStringView ASeparateur);
};

}  // namespace orv
