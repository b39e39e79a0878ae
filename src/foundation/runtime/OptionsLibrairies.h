// The process-wide debugging and checking switches of the libraries. They take their
// defaults at start-up and are changed only by the option-set machinery, which edits
// and saves them; the table, base, network and result code read them where they
// decide to check or trace.
#pragma once

#include <QString>
#include <cstdint>

namespace orv {

// What a failed assertion does once the assertion handler is installed.
enum TypeOptionAssert : uint8_t {
    cAssertStd,       // the standard failure: an assertion exception
    cAssertAsmInt3,   // break into an attached debugger, else go on
    cAssertDialogue,  // ask the developer (stop, continue, always ignore)
};

// Declares an option record or one of its fields for the option sets; the text is the
// option's description.
class DeclOption {
public:
    explicit DeclOption(QString ADescription) : FDescr(std::move(ADescription)) {}
    static DeclOption Create(QString ADescription) { return DeclOption(std::move(ADescription)); }
    QString FDescr;
};

// On an option record: its text is the name of the option set.
class DeclNomOptions : public DeclOption {
public:
    using DeclOption::DeclOption;
};

struct TypeOptionsLibrairies {
    bool debug = false;
    struct TypeOptionsTrace {
        bool actif = false;
    } trace;
    struct TypeOptionsXi {
        bool debugxi = false;
        bool decalagenumeros = false;
        bool verifximodifie = false;
        bool verifindexes = false;
        bool IgnoreCheckCurrent = true;
    } xi;
    struct TypeOptionsAssertions {
        TypeOptionAssert asm_int_3 = cAssertStd;
    } assertions;
    struct TypeOptionsNetbase {
        bool affichageTrace = false;
        bool verificationpostlecture = false;
    } netbase;
    struct TypeOptionsDatabase {
        bool coutVerificateurs = false;
    } database;
    struct TypeOptionsResultatbase {
        bool tracer = false;
        bool tracerpileappel = false;
        int32_t profondeurpileappels = -1;  // -1: the whole call stack
    } resultatbase;
    struct TypeOptionsServeurhttp {
        bool TracesThreadEcoute = false;
    } serveurhttp;
    struct TypeOptionsReseau {
        uint32_t TaillePaquetsFlux = 64;
        uint32_t TraceChargementBase = 0;
    } reseau;
    struct TypeOptionsGestionTransfertFlux {
        bool CalculEmpreinteFluxComplet = false;
    } GestionTransfertFlux;
};

// The defaults, which the process-wide options take at start-up.
inline constexpr TypeOptionsLibrairies OptionsLibrairiesDefaut{};

// The process-wide options. Written on the main thread by the option sets only.
extern TypeOptionsLibrairies OptionsLibrairies;

}  // namespace orv
