/*
 * Keeps page numbers in sorted sets without duplicates and files finished pages into documents by
 * name. TListeDocuments::AjouterPage refuses a number already filed, finds or creates the named
 * document and mirrors the page in the single document. Both rest on TypeEnsemblePages, whose
 * binary search works only while the first FCount entries stay sorted, so pages are inserted at
 * the position it returns or appended in increasing order. The two range setters keep the first
 * page to output no greater than the last.
 */
#include "exchange/print/Documents.h"

#include <algorithm>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FonctionsChaines.h"

namespace orv {

// APos must already be a position from 0 to FCount that keeps the order; nothing here checks it. A
// full array grows to 8 slots, then by half: 8, 12, 18.
void TypeEnsemblePages::Inserer(int APos, const TPage& X) {
    if (FCount == int(FItems.size())) FItems.resize(FCount <= 7 ? 8 : FCount + FCount / 2);
    TPage* d = FItems.data();  // detaches a shared array before the change
    std::move_backward(d + APos, d + FCount, d + FCount + 1);
    d[APos] = X;
    ++FCount;
}

// Searches positions ABorneInf to FCount - 1, both included. When the number is missing, bas ends
// on the first larger page: with 2, 5, 9 and 6 sought, 5 moves bas to 2, then 9 moves haut to 1,
// giving position 2.
bool TypeEnsemblePages::Dichotomy(const TPage& X, int& AOuInserer, int ABorneInf) const {
    int bas = ABorneInf, haut = FCount - 1;
    while (bas <= haut) {
        const int milieu = (bas + haut) / 2;
        const int n = FItems[milieu].FNumeroPage;
        if (n == X.FNumeroPage) {
            AOuInserer = milieu;
            return true;
        }
        if (n < X.FNumeroPage)
            bas = milieu + 1;
        else
            haut = milieu - 1;
    }
    AOuInserer = bas;
    return false;
}

bool TypeEnsemblePages::Add(const TPage& X) {
    // Pages mostly arrive in order: past the last one, no search.
    if (FCount == 0 || FItems[FCount - 1] < X) {
        Inserer(FCount, X);
        return true;
    }
    int pos;
    // A page already present keeps its recorded orientation, since equality looks at the number
    // alone.
    if (FindPos(X, pos)) return false;
    Inserer(pos, X);
    return true;
}

int TypeEnsemblePages::Add(const TypeEnsemblePages& AListe) {
    int n = 0;
    for (const TPage& p : AListe) n += Add(p) ? 1 : 0;
    return n;
}

void TypeEnsemblePages::AddNotSorted(const TypeArrayOfPages& A) {
    for (const TPage& p : A) Add(p);
}

void TypeEnsemblePages::Assign(const TypeArrayOfPages& A) {
    Clear();
    AddNotSorted(A);
}

bool TypeEnsemblePages::Remove(const TPage& X) {
    int pos;
    if (!FindPos(X, pos)) return false;
    Delete(pos);
    return true;
}

int TypeEnsemblePages::Remove(const TypeEnsemblePages& AListe) {
    int n = 0;
    for (const TPage& p : AListe) n += Remove(p) ? 1 : 0;
    return n;
}

// Element runs first: it raises on a bad position before anything changes, and copies the page out
// before the array shifts.
TPage TypeEnsemblePages::Delete(int APos) {
    const TPage p = Element(APos);
    const int pos = Normaliser(APos);
    Delete(pos, pos + 1 == FCount ? 0 : pos + 1);
    return p;
}

// Both ends are clamped to the set, and an empty or reversed range does nothing. With five pages,
// Delete(1, -1) gives debut 1 and fin 4, so the first and last pages remain.
void TypeEnsemblePages::Delete(int ADebut, int AApresFin) {
    const int debut = std::max(0, Normaliser(ADebut));
    const int fin = std::min(FCount, AApresFin <= 0 ? FCount + AApresFin : AApresFin);
    if (debut >= fin) return;
    TPage* d = FItems.data();
    std::move(d + fin, d + FCount, d + debut);
    const int nouveau = FCount - (fin - debut);
    std::fill(d + nouveau, d + FCount, TPage());
    FCount = nouveau;
}

void TypeEnsemblePages::Intersect(const TypeEnsemblePages& AListe) {
    TypeArrayOfPages gardees;
    for (const TPage& p : *this)
        if (AListe.Contains(p)) gardees.append(p);
    // The kept pages were copied apart, so emptying the set loses nothing; they are already in
    // order and need no search.
    Clear();
    for (const TPage& p : gardees) Inserer(FCount, p);
}

bool TypeEnsemblePages::Intersects(const TypeEnsemblePages& AListe) const {
    for (const TPage& p : AListe)
        if (Contains(p)) return true;
    return false;
}

bool TypeEnsemblePages::IsEqual(const TypeArrayOfPages& A) const {
    if (A.size() != FCount) return false;
    for (int i = 0; i < FCount; ++i)
        if (!(A[i] == FItems[i])) return false;
    return true;
}

bool TypeEnsemblePages::Contains(const TPage& X) const {
    int pos;
    return FindPos(X, pos);
}

TPage TypeEnsemblePages::Element(int APos) const {
    const int pos = Normaliser(APos);
    if (pos < 0 || pos >= FCount) throw ERangeError(QStringLiteral("Range check error"));
    return FItems[pos];
}

TypeEnsemblePages TypeEnsemblePages::Extract(int ADebut, int AApresFin) const {
    TypeEnsemblePages r;
    const int debut = std::max(0, Normaliser(ADebut));
    const int fin = std::min(FCount, AApresFin <= 0 ? FCount + AApresFin : AApresFin);
    for (int i = debut; i < fin; ++i) r.Inserer(r.FCount, FItems[i]);
    return r;
}

void TypeEnsemblePages::Grow(int ALength) {
    FItems.resize(std::max(0, ALength));
    FCount = std::min(FCount, int(FItems.size()));
}

// The count decides first, then the first differing number, so {9} comes before {1, 2}.
// Orientation plays no part, in operator== either.
int TypeEnsemblePages::CompareTotal(const TypeEnsemblePages& A, const TypeEnsemblePages& B) {
    if (A.FCount != B.FCount) return A.FCount - B.FCount;
    for (int i = 0; i < A.FCount; ++i) {
        const int a = A.FItems[i].FNumeroPage, b = B.FItems[i].FNumeroPage;
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

bool operator<=(const TypeEnsemblePages& A, const TypeEnsemblePages& B) {
    for (const TPage& p : A)
        if (!B.Contains(p)) return false;
    return true;
}

bool TDocument::Add(const TDocument* ADocument) {
    if (!ADocument) return false;
    if (FNom.isEmpty()) FNom = ADocument->FNom;
    FPages.Add(ADocument->FPages);
    return true;
}

bool TDocument::AjouterPage(int ANumeroPage, TPrinterOrientation AOrientation) {
    return FPages.Add(TPage::Init(ANumeroPage, AOrientation));
}

QString TDocument::NomEnAscii() const {
    return ChaineVersNomFichier(FNom);
}

TListeDocuments::TListeDocuments() = default;

// Destroys the documents, so pointers from GetValeur or DocumentParNom are dead afterwards. A
// first page of 0 means not started; AjouterPage turns it to 1.
void TListeDocuments::Clear() {
    FListeDocuments.clear();
    FDocumentUnique.ViderPages();
    FNumeroPremierePage = 0;
    FNumeroDernierePage = 0;
}

bool TListeDocuments::AjouterPage(const QString& ANom, int ANumeroPage, TPrinterOrientation AOrientation) {
    if (FNumeroPremierePage == 0) FNumeroPremierePage = 1;
    QString nom = Rogner(QStringView(ANom)).toString();
    if (nom.isEmpty()) nom = LoadResString(Impression_RS_DocumentSansNom);
    // Checked over the whole list before a document is created, so a refused page leaves no empty
    // document behind.
    for (const auto& d : FListeDocuments)
        if (d->Pages().Contains(ANumeroPage)) return false;
    TDocument* document = DocumentParNom(nom);
    if (!document) document = FListeDocuments.emplace_back(std::make_unique<TDocument>(nom)).get();
    const bool ajoutee = document->AjouterPage(ANumeroPage, AOrientation);
    FDocumentUnique.AjouterPage(ANumeroPage, AOrientation);
    FNumeroDernierePage = std::max(FNumeroDernierePage, ANumeroPage);
    return ajoutee;
}

TDocument* TListeDocuments::GetValeur(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FListeDocuments[size_t(AIndex)].get() : nullptr;
}

TDocument* TListeDocuments::DocumentParNom(const QString& ANom) const {
    for (const auto& d : FListeDocuments)
        if (d->Nom() == ANom) return d.get();
    return nullptr;
}

int TListeDocuments::NombrePagesTotal() const {
    int n = 0;
    for (const auto& d : FListeDocuments) n += d->Pages().Count();
    return n;
}

int TListeDocuments::NombrePagesDocumentCourant() const {
    return FListeDocuments.empty() ? 0 : FListeDocuments.back()->Pages().Count();
}

// The page total is applied last, so an empty list gives 0. Going past the last page pulls that
// along: with five pages and a range of 1 to 3, asking for 4 gives 4 to 4.
void TListeDocuments::SetPremierePage(int AValue) {
    const int v = std::min(std::max(AValue, 1), NombrePagesTotal());
    FNumeroPremierePage = v;
    FNumeroDernierePage = std::max(FNumeroDernierePage, v);
}

// Mirror of SetPremierePage: with five pages, asking for 2 on a range of 4 to 5 gives 2 to 2.
void TListeDocuments::SetDernierePage(int AValue) {
    const int v = std::min(std::max(AValue, 1), NombrePagesTotal());
    FNumeroDernierePage = v;
    FNumeroPremierePage = std::min(FNumeroPremierePage, v);
}

}  // namespace orv
