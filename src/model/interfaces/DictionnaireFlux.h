// The files that come with a web entry: streams looked up by their exact name
// (case-sensitive), which the entry's document refers to. The dictionary travels as a
// parameter of the web-entry call and owns the streams it holds.
#pragma once

#include <QString>
#include <map>

#include "model/planning/FichierExterne.h"

namespace orv {

class TDictionnaireFlux : public TObjetSerialisable {
    ORV_CLASSE(TDictionnaireFlux, TObjetSerialisable)
public:
    explicit TDictionnaireFlux(bool libererAZero = true) : TObjetSerialisable(libererAZero) {}

    // The stream under that name, nil when none; it stays the dictionary's.
    TFluxSerialisable* GetFlux(const QString& ACle) const;
    // Stores a copy of AOctets under ACle, replacing what was there; positioned at 0.
    void AjouterFlux(const QString& ACle, const QByteArray& AOctets);
    int32_t Nombre() const { return int32_t(FFlux.size()); }

    // A 32-bit count, then in increasing order of names each name (the formatter's string)
    // and its stream (32-bit size, then the whole content). Binary formatter only.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // Empties the dictionary, then reads that form; a later stream under a name already
    // read replaces the earlier one, and every stream is left at its start. A count or a
    // size beyond the data raises the formatter's read error.
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

private:
    // QString's order compares UTF-16 code units: exact and case-sensitive.
    std::map<QString, Possede<TFluxSerialisable>> FFlux;
};

}  // namespace orv
