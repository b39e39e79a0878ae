/*
 * Runs the checked tests one after another and turns what each one throws into an outcome and a
 * message. Verifier raises the failure, the single-test Executer sorts the exceptions, and the
 * looping one stores the result in the test's line, which the selection and the counts then read.
 */
#include "server/banc/BancEssais.h"

#include "foundation/types/Resultat.h"

namespace orv {

void Verifier(bool ACondition, const QString& AMessage) {
    if (!ACondition) throw EEchecTest(AMessage);
}

void TExecuteurTests::Ajouter(TTestBanc ATest) {
    TLigne ligne;
    ligne.Test = std::move(ATest);
    FLignes.push_back(std::move(ligne));
}

void TExecuteurTests::Cocher(int AIndex, bool ACoche) {
    // The sign is tested before the cast, since -1 as size_t would be a huge index; an index out
    // of range is ignored.
    if (AIndex >= 0 && size_t(AIndex) < FLignes.size()) FLignes[size_t(AIndex)].Coche = ACoche;
}

QString TExecuteurTests::Libelle(int AIndex) const {
    const TTestBanc& t = FLignes.at(size_t(AIndex)).Test;
    return t.Cas.isEmpty() ? t.Nom : t.Cas + u'.' + t.Nom;
}

TEtatTest TExecuteurTests::Executer(const TTestBanc& ATest, QString& AMessage) {
    AMessage.clear();
    try {
        if (ATest.Executer) ATest.Executer();
        return TEtatTest::Reussi;
    } catch (const ETestNonImplemente& e) {
        // Not a failure: the test says it is not written yet.
        AMessage = e.Message();
        return TEtatTest::NonImplemente;
    } catch (const EEchecTest& e) {
        // A check that did not hold: the test's outcome.
        AMessage = e.Message();
        return TEtatTest::Echoue;
    } catch (const std::bad_alloc&) {
        // bad_alloc is a std::exception too, so it must be caught ahead of the general handler to
        // leave the bench.
        throw;
    } catch (const std::exception& e) {
        // Anything else the test raised is its error, shown with its class.
        const auto* ex = dynamic_cast<const Exception*>(&e);
        AMessage = (ex ? QString::fromLatin1(ex->ClassName()) + u": "_qs : QString()) + MessageDe(e);
        return TEtatTest::EnErreur;
    }
}

void TExecuteurTests::Executer(const std::function<void(int)>& AApres) {
    for (size_t i = 0; i < FLignes.size(); ++i) {
        TLigne& l = FLignes[i];
        if (!l.Coche) continue;
        // Both arguments refer into FLignes, so a test must not call Ajouter while it runs:
        // growing the vector could move them.
        l.Etat = Executer(l.Test, l.Message);
        if (AApres) AApres(int(i));
    }
}

void TExecuteurTests::SelectionnerEchecs() {
    for (TLigne& l : FLignes) l.Coche = l.Etat == TEtatTest::Echoue || l.Etat == TEtatTest::EnErreur;
}

int TExecuteurTests::Nombre(TEtatTest AEtat) const {
    int n = 0;
    for (const TLigne& l : FLignes) n += l.Etat == AEtat;
    return n;
}

}  // namespace orv
