/*
 * Turns a failed check into one call of a process-wide handler, which may raise, stop in the
 * debugger, ask the developer or do nothing. EchecAssertion and EchecExigence add their caller's
 * code address and pass everything to the handler held in g_procAssertion. Once installed,
 * GestionnaireAssertion is that handler: it reads the library option, drops addresses already in
 * g_ignorees in dialog mode, and otherwise asks through DialogueAssertion, whose boxes go to the
 * hook g_afficheur. Installing and removing go in pairs: both empty the ignored set, and the
 * handler replaced is remembered in a single slot.
 */
#include "foundation/runtime/Assertions.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <atomic>
#include <mutex>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/OptionsLibrairies.h"
#include "foundation/runtime/ResourceString.h"
#include "platform/Debugger.h"
#include "platform/Fichiers.h"

namespace orv {

Q_LOGGING_CATEGORY(lcAssertions, "orv.foundation.assertions")

ORV_RESOURCESTRING(Assertions_RS_EchecAssertion, u"Echec de l'assertion");
ORV_RESOURCESTRING(Assertions_RS_ExigenceNonRemplie, u"Condition requise non remplie : ");
ORV_RESOURCESTRING(Assertions_RS_AssertionNonValide, u"Assertion non valide : ");
ORV_RESOURCESTRING(Assertions_RS_AucunMessage, u"(Aucun message)");
// Opens a parenthesis that GestionnaireAssertion closes after the number, so a translation must
// keep it open.
ORV_RESOURCESTRING(Assertions_RS_Ligne, u" (ligne ");
ORV_RESOURCESTRING(Assertions_RS_Confirmation,
                   u"Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n");
ORV_RESOURCESTRING(Assertions_RS_LigneConfirmation, u"Ligne : ");
ORV_RESOURCESTRING(Assertions_RS_RevenirEcranPrecedent,
                   u"(Cliquez sur \"Non\" pour revenir à l'écran précédent)");
ORV_RESOURCESTRING(Assertions_RS_TitreConfirmation, u"Confirmation");
ORV_RESOURCESTRING(Assertions_RS_BoutonArreter, u"Arrêter (INT3)");
ORV_RESOURCESTRING(Assertions_RS_BoutonContinuer, u"Continuer");
ORV_RESOURCESTRING(Assertions_RS_BoutonIgnorer, u"Tjs ignorer");
ORV_RESOURCESTRING(Assertions_RS_OperationImpossible, u"Opération impossible");
ORV_RESOURCESTRING(
    Assertions_RS_AucunDebugger,
    u"Aucun débugger n'a été détecté.\r\nVeuiller attacher un debugger au processus actuel.\r\n\r\n");

namespace {

const QString kSautLigne = QStringLiteral("\r\n");

// After this many boxes the dialog gives up and lets the program go on: a handler
// that answers without a person (a service) must not keep it asking for ever.
constexpr int kBoitesMax = 20;

// Never null: DefinirProcAssertion puts the standard handler in place of a null one, so the result
// of ProcAssertion() can be called without a test.
std::atomic<TProcAssertion> g_procAssertion{&EchecAssertionStandard};
TProcAssertion g_procMemorisee = nullptr;  // the handler replaced by GestionnaireAssertion

std::mutex g_verrou;  // guards the ignored set and the box hook: assertions fail on any thread
TypeEnsembleTrie<uintptr_t> g_ignorees;
TAfficheurBoiteMessage g_afficheur;

QString NomExecutable() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return platform::CheminExecutable();
}

// Takes g_verrou itself, so a caller must not hold it: std::mutex is not recursive.
void ViderIgnorees() {
    std::lock_guard lock(g_verrou);
    g_ignorees.Init();
}

}  // namespace

void EchecAssertionStandard(const QString& AMessage, const QString& AFichier, int32_t ALigne, const void*) {
    throw EAssertionFailed(SysConst_SAssertError, {AMessage, AFichier, ALigne});
}

TProcAssertion ProcAssertion() {
    return g_procAssertion.load();
}

TProcAssertion DefinirProcAssertion(TProcAssertion AProc) {
    return g_procAssertion.exchange(AProc ? AProc : &EchecAssertionStandard);
}

void EchecAssertion(const QString& AMessage, const char* AFichier, int32_t ALigne) {
    // Taken here, in a function kept out of line, so that it points into the code that failed;
    // GestionnaireAssertion uses it as the key of an ignored assertion.
    const void* adresse = __builtin_return_address(0);
    const QString message = AMessage.isEmpty() ? LoadResString(SysConst_SAssertionFailed) : AMessage;
    ProcAssertion()(message, QString::fromUtf8(AFichier), ALigne, adresse);
}

void EchecExigence(const char* ACondition, const char* AFichier, int32_t ALigne) {
    const void* adresse = __builtin_return_address(0);
    const QString message = LoadResString(Assertions_RS_ExigenceNonRemplie) + QString::fromUtf8(ACondition);
    const QString fichier = QString::fromUtf8(AFichier);
    ProcAssertion()(message, fichier, ALigne, adresse);
    // Reached when the handler returned, for instance after an ignored assertion or a "continue"
    // answer; the throw keeps the function's noreturn promise.
    EchecAssertionStandard(message, fichier, ALigne, adresse);
}

void DefinirAfficheurBoiteMessage(TAfficheurBoiteMessage AAfficheur) {
    std::lock_guard lock(g_verrou);
    g_afficheur = std::move(AAfficheur);
}

bool AfficheurBoiteMessageDefini() {
    std::lock_guard lock(g_verrou);
    return bool(g_afficheur);
}

namespace {
int32_t Afficher(const QString& ATitre, const QString& ATexte, uint32_t AFlags,
                 const TypeNomsBoutons* ABoutons) {
    // The hook is copied under the lock and called outside it: a box can stay open for long, and
    // an assertion failing meanwhile, on this thread or another, needs the same lock.
    TAfficheurBoiteMessage afficheur;
    {
        std::lock_guard lock(g_verrou);
        afficheur = g_afficheur;
    }
    if (!afficheur) {
        qCWarning(lcAssertions).noquote() << ATitre << ATexte;
        return 0;
    }
    return afficheur(ATitre, ATexte, AFlags | boite::MB_TASKMODAL, ABoutons);
}
}  // namespace

int32_t MessageBoxBoutons(const QString& ATitre, const QString& ATexte, uint32_t AFlags,
                          const TypeNomsBoutons& ABoutons) {
    return Afficher(ATitre, ATexte, AFlags, &ABoutons);
}

int32_t MessageBoxBoutons(const QString& ATitre, const QString& ATexte, uint32_t AFlags) {
    return Afficher(ATitre, ATexte, AFlags, nullptr);
}

void InstallerGestionnaireAssertion() {
    ViderIgnorees();
    const TProcAssertion courant = ProcAssertion();
    // Without this test a second installation would remember GestionnaireAssertion itself, which
    // would then call itself without end in cAssertStd mode.
    if (courant != &GestionnaireAssertion) {
        // Remembered before the switch, so that a failure handled right after it finds the handler
        // to fall back on.
        g_procMemorisee = courant;
        DefinirProcAssertion(&GestionnaireAssertion);
    }
}

void RetirerGestionnaireAssertion() {
    ViderIgnorees();
    if (ProcAssertion() == &GestionnaireAssertion) {
        DefinirProcAssertion(g_procMemorisee);
        g_procMemorisee = nullptr;
    }
}

void GestionnaireAssertion(const QString& AMessage, const QString& AFichier, int32_t ALigne,
                           const void* AAdresse) {
    switch (OptionsLibrairies.assertions.asm_int_3) {
        case cAssertStd: {
            const TProcAssertion standard = g_procMemorisee ? g_procMemorisee : &EchecAssertionStandard;
            standard(AMessage, AFichier, ALigne, AAdresse);
            return;
        }
        case cAssertDialogue:
            break;
        case cAssertAsmInt3:
            // Whether or not the debugger stopped, the program then goes on past the assertion; a
            // failed requirement still raises, in EchecExigence.
            if (platform::DebuggerAttache()) platform::ArreterDansDebugger();
            return;
        default:
            return;
    }

    const uintptr_t adresse = reinterpret_cast<uintptr_t>(AAdresse);
    {
        std::lock_guard lock(g_verrou);
        if (g_ignorees.Contains(adresse)) return;
    }
    const QString ligne = QString::number(ALigne);
    const QString emplacement =
        TPath::NomFichier(AFichier) + LoadResString(Assertions_RS_Ligne) + ligne + u')';
    QString texte, titre;
    // EchecAssertion already replaces an empty message, but one made of blanks still gets here.
    if (AMessage.trimmed().isEmpty()) {
        texte = LoadResString(Assertions_RS_AucunMessage);
        titre = LoadResString(Assertions_RS_AssertionNonValide) + emplacement;
    } else {
        texte = AMessage;
        // The standard text, in either spelling, makes a title of its own.
        const bool standard = AMessage == LoadResString(Assertions_RS_EchecAssertion) ||
                              AMessage == LoadResString(SysConst_SAssertionFailed);
        titre = standard ? AMessage : LoadResString(Assertions_RS_AssertionNonValide) + AMessage;
    }
    texte += kSautLigne + kSautLigne + emplacement;
    const QString confirmation = LoadResString(Assertions_RS_Confirmation) + AFichier + kSautLigne +
                                 LoadResString(Assertions_RS_LigneConfirmation) + ligne;

    if (!AfficheurBoiteMessageDefini()) {
        // Nobody to ask: say it in the log and fail the standard way.
        qCCritical(lcAssertions).noquote() << titre << texte;
        // Does not return, so the dialog below is not run when no hook was found.
        EchecAssertionStandard(AMessage, AFichier, ALigne, AAdresse);
    }
    switch (DialogueAssertion(titre, texte, confirmation)) {
        // The address alone is kept: later failures from the same call return early, while the
        // same condition checked elsewhere still asks.
        case 2: {
            std::lock_guard lock(g_verrou);
            g_ignorees.Add(adresse);
            break;
        }
        case 1:
            platform::ArreterDansDebugger();
            break;
        default:
            break;
    }
}

int32_t DialogueAssertion(const QString& ATitre, const QString& ATexte, const QString& AConfirmation) {
    // A caption sits at its button's code minus 1: IDYES (6) in entry 5, IDNO (7) in entry 6,
    // IDCANCEL (2) in entry 1.
    TypeNomsBoutons boutons;
    boutons.Nom[boite::IDYES - 1] = LoadResString(Assertions_RS_BoutonArreter);
    boutons.Nom[boite::IDNO - 1] = LoadResString(Assertions_RS_BoutonContinuer);
    boutons.Nom[boite::IDCANCEL - 1] = LoadResString(Assertions_RS_BoutonIgnorer);
    for (int boites = 0; boites < kBoitesMax; ++boites) {
        const int32_t choix =
            MessageBoxBoutons(ATitre, ATexte, boite::MB_YESNOCANCEL | boite::MB_ICONSTOP, boutons);
        if (choix == boite::IDCANCEL) {
            // Ignoring asks for a confirmation; an answer other than yes comes back to the first
            // box by another turn of the loop.
            const QString question =
                AConfirmation + kSautLigne + kSautLigne + LoadResString(Assertions_RS_RevenirEcranPrecedent);
            if (MessageBoxBoutons(LoadResString(Assertions_RS_TitreConfirmation), question,
                                  boite::MB_YESNO | boite::MB_ICONQUESTION) == boite::IDYES)
                return 2;
        } else if (choix == boite::IDYES) {
            // With no debugger attached the developer is told the program and its process id, then
            // asked again, which leaves time to attach one.
            if (platform::DebuggerAttache()) return 1;
            MessageBoxBoutons(LoadResString(Assertions_RS_OperationImpossible),
                              LoadResString(Assertions_RS_AucunDebugger) + NomExecutable() +
                                  QStringLiteral(" (") + QString::number(QCoreApplication::applicationPid()) +
                                  u')',
                              boite::MB_OK | boite::MB_ICONSTOP);
        } else {
            // "Continuer" and the 0 of a box that could not be shown both end here, so a failing
            // hook does not loop.
            return 0;
        }
    }
    qCWarning(lcAssertions) << "assertion dialog abandoned after" << kBoitesMax << "boxes";
    return 0;
}

TypeEnsembleTrie<uintptr_t> AssertionsIgnorees() {
    std::lock_guard lock(g_verrou);
    return g_ignorees;
}

}  // namespace orv
