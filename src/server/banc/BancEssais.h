// The built-in test bench of the internal menu (test builds only): tests run one by one,
// each in its case's SetUp and TearDown, and their outcomes kept for the runner window. A
// test raising ETestNonImplemente is shown as not implemented, not as failed.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/runtime/Exception.h"

namespace orv {

// Raised in a test that is not written yet: of the silent-abort family.
ORV_DECLARE_EXCEPTION(ETestNonImplemente, EAbort);
// A check of a test that did not hold; its message says which.
ORV_DECLARE_EXCEPTION(EEchecTest, Exception);

// Raises EEchecTest with AMessage unless ACondition holds.
void Verifier(bool ACondition, const QString& AMessage);

enum class TEtatTest : uint8_t { NonExecute, Reussi, Echoue, EnErreur, NonImplemente };

// One test: the name of its case (the suite it belongs to), its own, and how it runs whole.
struct TTestBanc {
    QString Cas;
    QString Nom;
    std::function<void()> Executer;
};

// The runner's model: the tests in their order, each with its outcome and whether it is
// checked to run. Main thread only.
class TExecuteurTests {
public:
    struct TLigne {
        TTestBanc Test;
        TEtatTest Etat = TEtatTest::NonExecute;
        QString Message;
        bool Coche = true;
    };

    void Ajouter(TTestBanc ATest);
    const std::vector<TLigne>& Lignes() const { return FLignes; }
    void Cocher(int AIndex, bool ACoche);
    // "Cas.Nom", as the list of failures shows it.
    QString Libelle(int AIndex) const;
    // Runs the checked tests in order; each outcome is kept, nothing leaves but what is not
    // an exception (out of memory). AApres is told after each test.
    void Executer(const std::function<void(int AIndex)>& AApres = {});
    // Checks the failed tests and those in error, unchecks the others: the not-implemented
    // ones are not failures to run again.
    void SelectionnerEchecs();
    int Nombre(TEtatTest AEtat) const;

    // The outcome of one test run alone.
    static TEtatTest Executer(const TTestBanc& ATest, QString& AMessage);

private:
    std::vector<TLigne> FLignes;
};

}  // namespace orv
