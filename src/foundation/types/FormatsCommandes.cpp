/*
 * Writes and reads each object through the command-file interface it offers, falling back on the
 * complete form otherwise. Each format is one static object without state, passed by pointer.
 */
#include "foundation/types/FormatsCommandes.h"

namespace orv {

TypeClasseFormatSerialisation TFSFichierCommandes::Format() {
    static const TFSFichierCommandes f;
    return &f;
}

void TFSFichierCommandes::Serialiser(IInterface* objet, IFormatter* formatter) const {
    if (Ref<IFSFichierCommandes> o = Supports<IFSFichierCommandes>(objet))
        o->Serialiser(formatter, this);
    else
        TFSComplet::Serialiser(objet, formatter);
}

// Passes this format object itself: when an older form falls back here, the object receives that
// older format and can tell which one is being read.
void TFSFichierCommandes::Deserialiser(IInterface* objet, IFormatter* formatter) const {
    if (Ref<IFSFichierCommandes> o = Supports<IFSFichierCommandes>(objet))
        o->Deserialiser(formatter, this);
    else
        TFSComplet::Deserialiser(objet, formatter);
}

void ErreurEcritureAncienFormat() {
    throw Exception(FormatsCommandes_RS_AncienFormat);
}

TypeClasseFormatSerialisation TFSFichierCommandesPlusFormat::Format() {
    static const TFSFichierCommandesPlusFormat f;
    return &f;
}

TypeClasseFormatSerialisation TFSFichierCommandesAvantArticleNetXiSerialise::Format() {
    static const TFSFichierCommandesAvantArticleNetXiSerialise f;
    return &f;
}

}  // namespace orv
