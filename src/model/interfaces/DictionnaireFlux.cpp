/*
 * Writes the dictionary to a binary formatter and reads it back in the same order: a count, then
 * each name followed by its stream. Both directions first get the binary interface through one
 * helper. Entries are stored as they are read, so a load that fails partway keeps those already
 * read.
 */
#include "model/interfaces/DictionnaireFlux.h"

#include "foundation/types/BinaryFormatter.h"

namespace orv {

namespace {

// AGarde lives in the caller's frame and holds the interface, so the reference returned stays
// valid as long as that guard does.
IBinaryFormatter& FormatterBinaire(IFormatter* AFormatter, Ref<IBinaryFormatter>& AGarde) {
    AGarde = Supports<IBinaryFormatter>(AFormatter);
    if (!AGarde) throw EInvalidCast(SysConst_SInvalidCast);
    return *AGarde;
}

// Read by class name when a call's parameters are read.
[[maybe_unused]] const bool cDictionnaireFluxDeclare = [] {
    static_cast<const TClasseSerialisable&>(TDictionnaireFlux::ClassType()).DeclarerMetaInfoClasse();
    return true;
}();

}  // namespace

TFluxSerialisable* TDictionnaireFlux::GetFlux(const QString& ACle) const {
    const auto i = FFlux.find(ACle);
    return i == FFlux.end() ? nullptr : i->second.get();
}

void TDictionnaireFlux::AjouterFlux(const QString& ACle, const QByteArray& AOctets) {
    Possede<TFluxSerialisable> flux(Creer<TFluxSerialisable>(false));
    flux->Flux().Charger(AOctets);
    FFlux[ACle] = std::move(flux);
}

void TDictionnaireFlux::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    Ref<IBinaryFormatter> garde;
    IBinaryFormatter& f = FormatterBinaire(AFormatter, garde);
    f.WriteLongInt(int32_t(FFlux.size()));
    for (auto& [nom, flux] : FFlux) {
        f.WriteString(nom);
        f.WriteStream(flux->Flux());
    }
}

void TDictionnaireFlux::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    Ref<IBinaryFormatter> garde;
    IBinaryFormatter& f = FormatterBinaire(AFormatter, garde);
    // Emptied only after the formatter has proved to be a binary one, so one of the wrong kind
    // leaves the content as it was.
    FFlux.clear();
    int32_t nombre = 0;
    if (f.ReadLongInt(nombre) < 0) ErreurLecture();
    // No room is reserved from the count: each read fails at the end of the data.
    for (int32_t i = 0; i < nombre; ++i) {
        QString nom;
        if (f.ReadString(nom) < 0) ErreurLecture();
        Possede<TFluxSerialisable> flux(Creer<TFluxSerialisable>(false));
        if (f.ReadStream(flux->Flux()) < 0) ErreurLecture();
        flux->Flux().SetPosition(0);
        FFlux[nom] = std::move(flux);
    }
}

}  // namespace orv
