// Simple traces: named text files that receive indented, optionally dated lines according
// to an activation level. The transport writes its diagnostics through them ("DebugME").
// Every trace joins one process-wide list by which the class-level calls find it by name;
// a name that no trace has makes those calls do nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>

#include "foundation/runtime/Format.h"

namespace orv {

class TTraceSimple {
public:
    // Inactive, indentation 0; joins the list. The file is written only once active.
    TTraceSimple(const QString& ANomTrace, const QString& ANomFichier, bool ATraceDatee, int32_t ANbNiveaux,
                 bool ATracesDeControle);
    // Leaves the list.
    ~TTraceSimple();
    TTraceSimple(const TTraceSimple&) = delete;
    TTraceSimple& operator=(const TTraceSimple&) = delete;

    // A trace owned by the list: freed by Liberer, or when the program ends.
    static TTraceSimple* Creer(const QString& ANomTrace, const QString& ANomFichier, bool ATraceDatee,
                               int32_t ANbNiveaux, bool ATracesDeControle);
    static void Liberer(TTraceSimple* ATrace);
    // The trace of that name (exact comparison), or nullptr.
    static TTraceSimple* Trouver(const QString& ANomTrace);

    // Level 0 is inactive; a line of level n is written while the level is at least n.
    void Activer(int32_t ANiveau);
    void Desactiver();
    int32_t NiveauActivation() const { return FNiveauActivation; }
    bool EstActif(int32_t ANiveau) const { return FNiveauActivation > 0 && FNiveauActivation >= ANiveau; }

    void Tracer(const QString& ATexte, int32_t ANiveau = 1);
    // Formats only when the line will be written.
    void FormatterEtTracer(QStringView AFormat, std::initializer_list<FormatArg> AArgs, int32_t ANiveau = 1);
    void TracerSi(const QString& ATexte, bool ACondition, int32_t ANiveau = 1);
    void Indenter() { FNiveauIndentation += 2; }
    void Desindenter() {
        if (FNiveauIndentation > 1) FNiveauIndentation -= 2;
    }
    int32_t NiveauIndentation() const { return FNiveauIndentation; }
    // Deletes the file.
    void Effacer();
    const QString& GetNomFichier() const { return FNomFichierTrace; }
    const QString& NomTrace() const { return FNomTrace; }
    int32_t NbNiveaux() const { return FNbNiveaux; }

    // The same on the trace of that name.
    static void Activer_2(const QString& ANomTrace, int32_t ANiveau);
    static void Desactiver_2(const QString& ANomTrace);
    static void Tracer_2(const QString& ANomTrace, const QString& ATexte, int32_t ANiveau = 1);
    static void FormatterEtTracer_2(const QString& ANomTrace, QStringView AFormat,
                                    std::initializer_list<FormatArg> AArgs, int32_t ANiveau = 1);
    static void Indenter_2(const QString& ANomTrace);
    static void Desindenter_2(const QString& ANomTrace);
    // True when that trace exists and would write a line of that level: callers skip
    // building what they would trace otherwise.
    static bool EstActif_2(const QString& ANomTrace, int32_t ANiveau = 1);

private:
    void EcrireLigne(const QString& ATexte);
    void SignalerPerte(const QString& ARaison);

    QString FNomTrace;
    QString FNomFichierTrace;
    int32_t FNbNiveaux;
    bool FTraceDatee;
    bool FPerteSignalee = false;  // a lost line was told to the system log since the last written one
    bool FTracesControle;
    int32_t FNiveauActivation = 0;   // 0 = inactive
    int32_t FNiveauIndentation = 0;  // spaces before each line
};

}  // namespace orv
