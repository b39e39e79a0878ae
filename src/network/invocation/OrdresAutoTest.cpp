/*
 * Test orders whose processing can raise or stall on request, while the handling of an answer
 * lowers a shared counter and keeps one line of text about it. Both are statics, so all these
 * orders report to the same place.
 */
#include "network/invocation/OrdresAutoTest.h"

#include <QThread>

#include "foundation/runtime/Format.h"

namespace orv {

bool TTestEnvoiOrdresReseauAsynchroneEtSynchrone::ParametreDansReponse(int32_t AIndex,
                                                                       TypeClasseFormatSerialisation&) {
    // Parameters from index 2 up stay out of the answer.
    return AIndex == 0 || AIndex == 1;
}

Ref<IResultat> TTestEnvoiOrdresReseauAsynchroneEtSynchrone::Traiter() {
    SetResultatTraiter(nullptr);
    // Tested before the delay: an order asking for both raises at once, without sleeping.
    if (GenererException()) throw Exception(QStringLiteral("TTestEnvoiOrdresReseauAsynchroneEtSynchrone"));
    // Blocks the thread running the order; 0 skips the sleep.
    if (const uint32_t ms = TempsExecutionServeur()) QThread::msleep(ms);
    return {};
}

Ref<IResultat> TTestEnvoiOrdresReseauAsynchroneEtSynchrone::TraiterReponse() {
    --ReponsesAttendues();
    DerniereLigne() =
        Format(LoadResString(OrdresAutoTest_RS_Reception), {int64_t(Identificateur()), ClassName()});
    SetResultatTraiter(nullptr);
    return {};
}

std::atomic<int32_t>& TTestEnvoiOrdresReseauAsynchroneEtSynchrone::ReponsesAttendues() {
    static std::atomic<int32_t> n{0};
    return n;
}

QString& TTestEnvoiOrdresReseauAsynchroneEtSynchrone::DerniereLigne() {
    static QString ligne;
    return ligne;
}

void DeclarerOrdresAutoTest() {
    // No run-once guard here: each call declares the four classes again.
    for (const TClasse* c :
         {&TTestEnvoiOrdresReseauAsynchroneEtSynchrone::ClassType(), &TPremierOrdre::ClassType(),
          &TDeuxiemeOrdre::ClassType(), &TTroisiemeOrdre::ClassType()})
        TSerializable::DeclarerMetaInfoClasse(static_cast<const TClasseSerialisable&>(*c));
}

}  // namespace orv
