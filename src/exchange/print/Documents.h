// The pages of a report grouped into output documents: a page record, a set of pages kept
// sorted by number, a named document, and the list of documents a target fills as pages
// are finished (one per resource, and a single one holding every page), with the page
// range to output.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "exchange/print/OptionsImpression.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(Impression_RS_DocumentSansNom, u"DocumentSansNom");

// Pages compare by number only.
struct TPage {
    int FNumeroPage = 0;  // from 1
    TPrinterOrientation FOrientation = poPortrait;
    static TPage Init(int ANumeroPage, TPrinterOrientation AOrientation = poPortrait) {
        return {ANumeroPage, AOrientation};
    }
    friend bool operator==(const TPage& A, const TPage& B) { return A.FNumeroPage == B.FNumeroPage; }
    friend bool operator<(const TPage& A, const TPage& B) { return A.FNumeroPage < B.FNumeroPage; }
};
using TypeArrayOfPages = QList<TPage>;

// A set of pages sorted by increasing number, each number once. Copies share their array
// until one of them changes it. Positions count from 0; where said, a negative position
// counts from the end (−1 the last page) and an end position of 0 means after the last.
class TypeEnsemblePages {
public:
    void Init() {
        FItems = {};
        FCount = 0;
    }
    void Clear() { FCount = 0; }  // the array stays allocated
    int Count() const { return FCount; }
    int Capacite() const { return int(FItems.size()); }
    // The array's storage, for telling whether two copies share it.
    const TPage* Donnees() const { return FItems.constData(); }

    // False, changing nothing, when the number is present.
    bool Add(const TPage& X);
    int Add(const TypeEnsemblePages& AListe);  // pages added
    void AddNotSorted(const TypeArrayOfPages& A);
    void Assign(const TypeArrayOfPages& A);
    bool Remove(const TPage& X);
    int Remove(const TypeEnsemblePages& AListe);  // pages removed
    TPage Delete(int APos);
    // Positions ADebut up to, not including, AApresFin.
    void Delete(int ADebut, int AApresFin);
    void Intersect(const TypeEnsemblePages& AListe);
    bool Intersects(const TypeEnsemblePages& AListe) const;
    bool IsEqual(const TypeArrayOfPages& A) const;
    bool Contains(const TPage& X) const;
    bool Contains(int ANumero) const { return Contains(TPage::Init(ANumero)); }
    // True with the page's position, or false with the position it would take.
    bool FindPos(const TPage& X, int& APos) const { return Dichotomy(X, APos, 0); }
    bool Dichotomy(const TPage& X, int& AOuInserer, int ABorneInf) const;
    // Raises ERangeError outside the set.
    TPage Element(int APos) const;
    const TPage& GetVal(int N) const { return FItems[N]; }
    TypeArrayOfPages Items() const { return FItems.mid(0, FCount); }
    TypeEnsemblePages Extract(int ADebut, int AApresFin) const;
    void Grow(int ALength);
    static int CompareTotal(const TypeEnsemblePages& A, const TypeEnsemblePages& B);

    const TPage* begin() const { return FItems.constData(); }
    const TPage* end() const { return FItems.constData() + FCount; }

    friend bool operator==(const TypeEnsemblePages& A, const TypeEnsemblePages& B) {
        return CompareTotal(A, B) == 0;
    }
    friend bool operator<=(const TypeEnsemblePages& A, const TypeEnsemblePages& B);  // subset
    friend TypeEnsemblePages operator+(TypeEnsemblePages A, const TypeEnsemblePages& B) {
        A.Add(B);
        return A;
    }
    friend TypeEnsemblePages operator-(TypeEnsemblePages A, const TypeEnsemblePages& B) {
        A.Remove(B);
        return A;
    }
    friend TypeEnsemblePages operator*(TypeEnsemblePages A, const TypeEnsemblePages& B) {
        A.Intersect(B);
        return A;
    }

private:
    int Normaliser(int APos) const { return APos < 0 ? FCount + APos : APos; }
    void Inserer(int APos, const TPage& X);

    TypeArrayOfPages FItems;  // its length is the capacity; the first FCount are the set
    int FCount = 0;
};

class TDocument {
public:
    explicit TDocument(QString ANom = {}) : FNom(std::move(ANom)) {}
    const QString& Nom() const { return FNom; }
    void SetNom(const QString& ANom) { FNom = ANom; }
    const TypeEnsemblePages& Pages() const { return FPages; }
    // Takes the other's name when it has none, and all its pages; false without one.
    bool Add(const TDocument* ADocument);
    bool AjouterPage(int ANumeroPage, TPrinterOrientation AOrientation);
    // The name safe for a file or a job: ASCII, blanks to "_", ?*,"~/\<>:| dropped.
    QString NomEnAscii() const;
    void ViderPages() { FPages.Init(); }

private:
    QString FNom;
    TypeEnsemblePages FPages;
};

class TListeDocuments {
public:
    TListeDocuments();
    void Clear();
    void LibererDocuments() { Clear(); }
    // False, changing nothing, when any document already holds that page.
    bool AjouterPage(const QString& ANom, int ANumeroPage, TPrinterOrientation AOrientation);
    int Count() const { return int(FListeDocuments.size()); }
    TDocument* GetValeur(int AIndex) const;
    TDocument* DocumentParNom(const QString& ANom) const;
    const TDocument& DocumentUnique() const { return FDocumentUnique; }
    int NombrePagesTotal() const;
    int NombrePagesDocumentCourant() const;
    int NumeroPremierePage() const { return FNumeroPremierePage; }
    int NumeroDernierePage() const { return FNumeroDernierePage; }
    void SetPremierePage(int AValue);
    void SetDernierePage(int AValue);

private:
    std::vector<std::unique_ptr<TDocument>> FListeDocuments;  // in order of creation
    TDocument FDocumentUnique;
    int FNumeroPremierePage = 0;
    int FNumeroDernierePage = 0;
};

}  // namespace orv
