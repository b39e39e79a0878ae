/*
 * Carries a file's name and content in the answer of a network order. EcrireReponse and
 * LireReponse mirror each other: the base class's part, the name, then the stream, and a change to
 * one must be made in the other. Traiter only returns an error here.
 */
#include "messaging/CommandeFichierProfils.h"

#include "foundation/types/BinaryFormatter.h"

namespace orv {

namespace {

// The content travels as a sized stream, which only the binary formatter carries.
Ref<IBinaryFormatter> FormateurBinaire(IFormatter* AFormatter) {
    // Throws when the formatter lacks the binary interface, so callers can use the result without
    // a null test.
    Ref<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(AFormatter);
    if (!binaire) throw Exception(LoadResString(CommandeFichierProfils_RS_PasSupporte));
    return binaire;
}

}  // namespace

TCommandeFichierProfils::TCommandeFichierProfils(bool ALibererAZero) : TCommandeReseau(ALibererAZero) {
    AttendReponse = true;
}

TCommandeFichierProfils::TCommandeFichierProfils(IInterlocuteur* AInterlocuteur)
    : TCommandeReseau(AInterlocuteur) {
    AttendReponse = true;
}

// Creates the stream on first use, so an answer with no content is written as an empty stream.
TMemoryStream& TCommandeFichierProfils::Contenu() {
    if (!FContenu) FContenu = std::make_unique<TMemoryStream>();
    return *FContenu;
}

Ref<IResultat> TCommandeFichierProfils::Traiter() {
    return NouveauResultat<TErreur>(LoadResString(CommandeFichierProfils_RS_PasSupporte));
}

void TCommandeFichierProfils::EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireReponse(AFormatter, AFormat);
    AFormatter->WriteString(NomFichier);
    // Whoever filled the stream may have left its position at the end.
    Contenu().SetPosition(0);
    FormateurBinaire(AFormatter)->WriteStream(Contenu());
}

void TCommandeFichierProfils::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireReponse(AFormatter, AFormat);
    AFormatter->ReadString(NomFichier);
    // A fresh stream keeps nothing from an earlier answer.
    FContenu = std::make_unique<TMemoryStream>();
    FormateurBinaire(AFormatter)->ReadStream(*FContenu);
    FContenu->SetPosition(0);
}

void TCommandeFichierProfils::Declarer() {
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TCommandeFichierProfils::ClassType()));
}

}  // namespace orv
