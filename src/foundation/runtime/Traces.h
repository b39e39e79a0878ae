// Traces: indented, optionally numbered and time-stamped lines written in UTF-8 to a
// file or to memory. Objects dump themselves through ITracable; diagnostic dialogues
// (mail, network activation) log their exchanges as "--->" / "<---" pairs around an
// indented block. TraceurParDefaut() is the process's memory traceur.
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

#include "foundation/runtime/Format.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

class TCustomTraceur;

// Called with each written line, as written (prefixes, indentation, line break).
using TTraceChangeEvent = std::function<void(TCustomTraceur* ASender, const QString& AChaine)>;

class TCustomTraceur {
public:
    // With a file name, lines are appended to that file (created when missing). An
    // empty name, or a file that cannot be opened or created, gives a memory stream.
    explicit TCustomTraceur(const QString& ANomFichier = {});
    TCustomTraceur(const TCustomTraceur&) = delete;
    TCustomTraceur& operator=(const TCustomTraceur&) = delete;
    virtual ~TCustomTraceur();

    virtual QString TracerDebutParagraphe(QStringView ATypeParagraphe, QStringView ANomParagraphe);
    // Writes one line and answers it as written; an empty text, or an inactive
    // traceur, writes nothing and answers an empty text.
    virtual QString TracerChaine(QStringView AChaine);
    virtual QString TracerChaine(QStringView AFormat, std::initializer_list<FormatArg> AArguments);
    // Writes nothing; answers an empty text.
    virtual QString TracerFinParagraphe(QStringView ATypeParagraphe);
    // "name = value".
    virtual QString TracerAttribut(QStringView ANomAttribut, QStringView AValeur);

    // Empties the destination: memory is cleared, a file truncated, and writing starts
    // again from its beginning (with a fresh byte-order mark).
    void Effacer();

    bool Actif() const { return FActif; }
    void SetActif(bool AValeur) { FActif = AValeur; }
    int Indentation() const { return FIndentation; }
    void SetIndentation(int AValeur);  // negative values are stored as 0
    int TailleIndent() const { return FTailleIndent; }
    void SetTailleIndent(int AValeur);  // clamped to 1..8
    bool AvecNumerosDeLigne() const { return FAvecNumerosDeLigne; }
    void SetAvecNumerosDeLigne(bool AValeur) { FAvecNumerosDeLigne = AValeur; }
    bool AvecDateEtHeure() const { return FAvecDateEtHeure; }
    void SetAvecDateEtHeure(bool AValeur) { FAvecDateEtHeure = AValeur; }
    const TTraceChangeEvent& OnTraceChangeEvent() const { return FOnTraceChangeEvent; }
    void SetOnTraceChangeEvent(TTraceChangeEvent AEvenement) { FOnTraceChangeEvent = std::move(AEvenement); }
    int LigneCourante() const { return FLigneCourante; }  // lines written so far
    // The destination; a QBuffer for a memory traceur, a platform::FluxFichier otherwise. Owned.
    QIODevice* Stream() const { return FStream.get(); }

private:
    bool FActif = true;
    int FIndentation = 0;   // levels, at least 0
    int FTailleIndent = 2;  // spaces per level, 1..8
    std::unique_ptr<QIODevice> FStream;
    int FLigneCourante = 0;
    bool FAvecNumerosDeLigne = false;
    bool FAvecDateEtHeure = false;
    TTraceChangeEvent FOnTraceChangeEvent;
};

// Forms for a traceur that may be absent: nothing is written, an empty text answered.
inline QString TracerChaine(TCustomTraceur* ATraceur, QStringView AChaine) {
    return ATraceur ? ATraceur->TracerChaine(AChaine) : QString();
}
inline QString TracerChaine(TCustomTraceur* ATraceur, QStringView AFormat,
                            std::initializer_list<FormatArg> AArguments) {
    return ATraceur ? ATraceur->TracerChaine(AFormat, AArguments) : QString();
}

// Holder of the process's default traceur: a memory traceur made on first use and
// freed at program end. Main thread only.
class TTraceurParDefaut : public TClasseNonInstanciable {
public:
    static TCustomTraceur* Traceur();

private:
    static void Finaliser();
};

inline TCustomTraceur* TraceurParDefaut() {
    return TTraceurParDefaut::Traceur();
}

struct ITracable : virtual IInterface {
    ORV_INTERFACE_ID("{454F9B8B-6D59-4B4D-A0D5-0B40AFB5F880}");
    virtual bool GetTraceActive() = 0;
    virtual void SetTraceActive(bool AValeur) = 0;
    virtual QString TracerAttributs(TCustomTraceur* ATraceur) = 0;
    virtual QString TracerValeur(bool AComplet, TCustomTraceur* ATraceur) = 0;
    virtual QString Tracer(bool AComplet, TCustomTraceur* ATraceur) = 0;
    virtual QString TracerParDefaut() = 0;
};

// The usual trace of an object: empty when tracing is off for it; otherwise a
// paragraph "classe" named AClasse, one level deeper, holding its attributes and its
// value. No traceur means the default one.
QString TracerObjet(ITracable& AObjet, QStringView AClasse, bool AComplet, TCustomTraceur* ATraceur);

// Base of objects that describe themselves in traces. Built without self-freeing: its
// owner ends it. Descendants override TracerAttributs / TracerValeur / TracerParDefaut
// and ClassName.
class TCustomTracable : public TObjetInterfacable, public ITracable {
    ORV_INTERFACES(TObjetInterfacable, ITracable)
public:
    TCustomTracable() : TObjetInterfacable(false) {}

    bool GetTraceActive() override { return FTraceActive; }
    void SetTraceActive(bool AValeur) override { FTraceActive = AValeur; }
    QString TracerAttributs(TCustomTraceur* ATraceur) override;
    QString TracerValeur(bool AComplet, TCustomTraceur* ATraceur) override;
    // TracerObjet under the class's name.
    QString Tracer(bool AComplet, TCustomTraceur* ATraceur) override;
    QString TracerParDefaut() override;

    // The name the trace gives the object's class.
    virtual QString ClassName() const { return QStringLiteral("TCustomTracable"); }

private:
    bool FTraceActive = true;
};

}  // namespace orv
