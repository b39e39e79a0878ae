// The controller's profiles file fetched over its link, for the support request: the
// command asks, the controller answers with the file's name and content.
#pragma once

#include <QString>
#include <memory>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/Formatter.h"
#include "network/orders/OrdreReseau.h"

namespace orv {

ORV_RESOURCESTRING(CommandeFichierProfils_RS_PasSupporte, u"Pas supporté");

// Request: the order's request alone. Answer: the order's answer, then the file name (text)
// and the content (sized stream) with the binary formatter. Although a command, it always
// expects its answer.
class TCommandeFichierProfils : public TCommandeReseau {
    ORV_CLASSE(TCommandeFichierProfils, TCommandeReseau)
public:
    explicit TCommandeFichierProfils(bool ALibererAZero = false);
    explicit TCommandeFichierProfils(IInterlocuteur* AInterlocuteur);

    // Only the controller holds the file: run here, the error "Pas supporté".
    Ref<IResultat> Traiter() override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // The content read into a new stream, rewound to its start.
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    static void Declarer();

    QString NomFichier;
    TMemoryStream& Contenu();

private:
    std::unique_ptr<TMemoryStream> FContenu;
};

}  // namespace orv
