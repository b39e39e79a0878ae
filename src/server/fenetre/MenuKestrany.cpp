/*
 * Runs the internal menu's actions on a verifier supplied by the caller, and reads the registry
 * switch that shows the menu. Verification and correction share one path: a helper runs the
 * verifier and turns an exception into an error object, then a second helper displays the outcome.
 * A null verifier makes an action do nothing.
 */
#include "server/fenetre/MenuKestrany.h"

#include <QAction>
#include <QElapsedTimer>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/ApplicationKestrany.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/KxRegistre.h"
#include "foundation/settings/OptionsCommunProduits.h"
#include "persistance/Verification.h"

namespace orv {

namespace {

// The application shows it (a wait window before a person, else the log); without one,
// the simple-message stack.
void Afficher(const QString& ATitre, const QString& AMessage) {
    // In the fallback an empty message is replaced by the title, so an outcome that consists of a
    // title alone still has a body text.
    if (TApplicationKestrany* application = TInstanceApplicationKestrany::Instance())
        application->AfficherMessage(ATitre, AMessage);
    else
        MessageSimple(true, AMessage.isEmpty() ? ATitre : AMessage, ATitre, MS_Information, MS_BoutonsOK);
}

// The verification's outcome: nil when nothing was found. A verification that raises is
// an outcome too, so that the actions raise nothing.
Ref<IErreur> Verifier(IVerifiable* AVerificateur, TypeOptionsVerification AOptions) {
    Ref<IErreur> erreur;
    try {
        const Ref<IOptionsVerification> options(
            static_cast<IOptionsVerification*>(Creer<TImplOptionsVerification>(AOptions)));
        AVerificateur->Verifier(options.get(), erreur);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, from which it derives; otherwise running out of memory
        // would be turned into a verification error, which itself needs memory.
        throw;
    } catch (const std::exception& e) {
        // Shown as the verification's error.
        erreur = NouvelleErreur(MessageDe(e));
    }
    return erreur;
}

}  // namespace

bool TMenuKestrany::EstVisible() {
    // With the option off the registry is not read at all.
    if (!OptionsCommunProduits.VerifRegistreMenuKestrany) return true;
    TRegistre registre;
    return registre.LireMachineClef(QString::fromUtf16(cCleMenuKestrany),
                                    QString::fromUtf16(cValeurMenuKestrany)) == QStringLiteral("1");
}

void TMenuKestrany::ActiverDesactiverVerificateurBase(QAction* AMenuItem, IVerifiable* AVerificateur) {
    if (!AMenuItem || !AVerificateur) return;
    AMenuItem->setCheckable(true);
    AMenuItem->setChecked(!AMenuItem->isChecked());
    // The service is set from the check mark just changed, so the two agree.
    TSingletonVerifiables::SetServiceActif(AMenuItem->isChecked());
    AVerificateur->SetVerificationActive(true);
}

void TMenuKestrany::VerifierBaseManuellement(IVerifiable* AVerificateur) {
    if (!AVerificateur) return;
    QElapsedTimer chrono;
    chrono.start();
    const Ref<IErreur> erreur = Verifier(AVerificateur, {OV_AvecMessage, OV_InvocationManuelle});
    // Taken before anything is displayed, so time spent in front of a message is not counted. A
    // run of 120 ms with an error gives the title "Erreur base de données (120 ms)".
    const int ms = int(chrono.elapsed());
    if (erreur) {
        Afficher(Format(LoadResString(MenuKestrany_RS_Erreur), {ms}), MessageAvecDetail(erreur.get()));
        return;
    }
    Afficher(Format(LoadResString(MenuKestrany_RS_AucuneErreur), {ms}), QString());
    // Reached only when nothing was reported; after an error the early return leaves the
    // verifier's active state untouched.
    AVerificateur->SetVerificationActive(true);
}

void TMenuKestrany::CorrigerBase(IVerifiable* AVerificateur) {
    if (!AVerificateur) return;
    const Ref<IErreur> erreur =
        Verifier(AVerificateur, {OV_AvecCorrection, OV_AvecMessage, OV_InvocationManuelle});
    // An error here means the correcting run reported something, so its detail is shown under the
    // correction title and the verifier is not made active.
    if (erreur) {
        Afficher(LoadResString(MenuKestrany_RS_Correction), MessageAvecDetail(erreur.get()));
        return;
    }
    Afficher(LoadResString(MenuKestrany_RS_AucuneCorrection), QString());
    AVerificateur->SetVerificationActive(true);
}

void DeclencherException() {
    throw EExceptionDeclenchee(MenuKestrany_RS_ExceptionDeclenchee);
}

}  // namespace orv
