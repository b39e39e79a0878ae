// Assertions: ORV_ASSERT_MSG checks an invariant of our own code and, when it fails,
// hands the failure to the process's assertion handler. ORV_REQUIRE checks what must
// hold before an operation (its "Requires:") or a structure's invariant; it is active in
// every build, whatever NDEBUG says, and only a packaged release may compile it out by
// defining ORV_NO_REQUIRE. The standard handler raises
// EAssertionFailed. While the application frame runs, GestionnaireAssertion is
// installed instead and does what the library option assertions.asm_int_3 asks: the
// standard failure, a stop in the attached debugger (nothing when none is attached),
// or a dialog through which the developer may stop in the debugger, continue or ignore
// that assertion for the rest of the run.
//
// The dialog's boxes are shown by a hook that the application frame sets
// (DefinirAfficheurBoiteMessage); without one, a failure in dialog mode is logged and
// then raised as a standard failure, so nothing ever waits on a box nobody sees.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace orv {

// Declared only: the containers' headers check their own bounds with ORV_REQUIRE.
template <class T>
class TypeEnsembleTrie;

// Handles a failed assertion: its message, source file, line and code address.
using TProcAssertion = void (*)(const QString& AMessage, const QString& AFichier, int32_t ALigne,
                                const void* AAdresse);

// The standard failure: raises EAssertionFailed "message (file, ligne line)".
[[noreturn]] void EchecAssertionStandard(const QString& AMessage, const QString& AFichier, int32_t ALigne,
                                         const void* AAdresse);
// The process's current handler (EchecAssertionStandard at start), and its change;
// DefinirProcAssertion answers the handler it replaces.
TProcAssertion ProcAssertion();
TProcAssertion DefinirProcAssertion(TProcAssertion AProc);

// Reports a failed assertion to the current handler; an empty message becomes the
// standard "assertion failed" text. The code address is the caller's.
[[gnu::noinline]] void EchecAssertion(const QString& AMessage, const char* AFichier, int32_t ALigne);

// Reports a failed requirement (its condition's text) to the current handler, then,
// should the handler return, raises it as the standard failure: the code after a
// broken requirement must never run. The code address is the caller's.
[[noreturn, gnu::noinline, gnu::cold]] void EchecExigence(const char* ACondition, const char* AFichier,
                                                          int32_t ALigne);

// Codes of message boxes, with the platform's values so that answers read the same
// everywhere (6 is yes).
namespace boite {
inline constexpr uint32_t MB_OK = 0x0;
inline constexpr uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr uint32_t MB_YESNO = 0x4;
inline constexpr uint32_t MB_ICONSTOP = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_TASKMODAL = 0x2000;
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;
}  // namespace boite

// Captions of the buttons of a box: entry i for the button whose code is i + 1; an
// empty entry keeps the usual caption.
struct TypeNomsBoutons {
    std::array<QString, 11> Nom;
};

// Shows a box (title, text, MB_ flags, captions or nullptr) and answers the code of
// the button chosen, 0 when the box could not be shown. Set by the application frame.
using TAfficheurBoiteMessage = std::function<int32_t(const QString& ATitre, const QString& ATexte,
                                                     uint32_t AFlags, const TypeNomsBoutons* ABoutons)>;
void DefinirAfficheurBoiteMessage(TAfficheurBoiteMessage AAfficheur);
bool AfficheurBoiteMessageDefini();

// Shows a box through the frame's hook with the given button captions (or the usual
// ones); without a hook, logs the text and answers 0.
int32_t MessageBoxBoutons(const QString& ATitre, const QString& ATexte, uint32_t AFlags,
                          const TypeNomsBoutons& ABoutons);
int32_t MessageBoxBoutons(const QString& ATitre, const QString& ATexte, uint32_t AFlags);

// Empties the ignored assertions; installs GestionnaireAssertion, remembering the
// handler it replaces, unless it is installed already. First step of the frame.
void InstallerGestionnaireAssertion();
// Empties the ignored assertions; puts the remembered handler back when
// GestionnaireAssertion is the current one. Final step of the frame.
void RetirerGestionnaireAssertion();
void GestionnaireAssertion(const QString& AMessage, const QString& AFichier, int32_t ALigne,
                           const void* AAdresse);
// Asks the developer about a failed assertion: 0 continue, 1 break, 2 always ignore.
int32_t DialogueAssertion(const QString& ATitre, const QString& ATexte, const QString& AConfirmation);

// Code addresses of the assertions the developer chose to ignore for this run (a
// copy). Addresses are 64-bit here, hence the set over uintptr_t.
TypeEnsembleTrie<uintptr_t> AssertionsIgnorees();

}  // namespace orv

#define ORV_ASSERT_MSG(cond, message)                                    \
    do {                                                                 \
        if (!(cond)) [[unlikely]]                                        \
            ::orv::EchecAssertion(QString(message), __FILE__, __LINE__); \
    } while (0)

#if defined(ORV_NO_REQUIRE)
#define ORV_REQUIRE(cond) static_cast<void>(sizeof(!(cond)))
#else
#define ORV_REQUIRE(cond)                                    \
    do {                                                     \
        if (!(cond)) [[unlikely]]                            \
            ::orv::EchecExigence(#cond, __FILE__, __LINE__); \
    } while (0)
#endif
