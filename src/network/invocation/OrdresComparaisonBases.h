// The orders with which an operator compares one base as the server holds it, as each
// connected client holds it, and as it reads back from its own image: each side writes the
// image of the base (the bytes of a base file, its identity left out) into
// "<base>_<host>_<MEMOIRE|FICHIER>.SAV" in one folder named after the day the comparison
// was asked, so that the files can be compared byte by byte outside the program.
//
// Images go under the comparison folder of this program's data folder, whatever folder a
// peer names: a peer never chooses where this program writes. The request runs only where
// nobody's call asked for it (the developer menu, or the server's own link to the
// controller), never for a client of the data server.
#pragma once

#include <QString>
#include <functional>

#include "foundation/runtime/DateHeure.h"
#include "network/invocation/InvocationServices.h"

namespace orv {

class TNetBase;

ORV_RESOURCESTRING(ComparaisonBases_RS_BaseAbsente, u"Aucune base ouverte n'a le numéro %d");
ORV_RESOURCESTRING(ComparaisonBases_RS_OrigineRefusee,
                   u"La comparaison des bases ne peut pas être demandée par un client");

inline constexpr char16_t cSuffixeMemoire[] = u"MEMOIRE";
inline constexpr char16_t cSuffixeFichier[] = u"FICHIER";

// The folder the images go to: "Comparaisons" under the data folder unless set; a set
// value (tests, stand-ins) replaces it.
QString& DossierComparaisonBases();
// The open base of that number as this process holds it for a command received from a
// peer: the list of open bases unless a holder of another kind of copy (a client stand-in)
// is set; nullptr for none. The commands this process makes itself use the list.
std::function<TNetBase*(int32_t ANumero)>& SourceBasesComparaison();
// "main_SRV_MEMOIRE.SAV": the base path's file name without its extension (after its last
// "/", "\" or ":"), the host and the suffix.
QString NomFichierComparaison(const QString& ACheminBase, const QString& AHote, const QString& ASuffixe);
// The local machine's network host name; empty when the system gives none.
QString NomPosteLocal();

// Request: its folder (string), then whether the re-read copy is written (Boolean).
class TOrdreDemanderEnregistrementBaseClientEtServeur : public TRequeteReseau {
    ORV_CLASSE(TOrdreDemanderEnregistrementBaseClientEtServeur, TRequeteReseau)
public:
    using TRequeteReseau::TRequeteReseau;
    // The folder is ADossier with the day of AMaintenant ("yyyy-mm-dd") appended.
    TOrdreDemanderEnregistrementBaseClientEtServeur(const QString& ADossier, bool AAvecRelecture,
                                                    IInterlocuteur* AInterlocuteur,
                                                    TDateTime AMaintenant = Now());

    // The clients through the order's interlocutor, then this side; with the re-read copy,
    // base 0's image read into a temporary base and written too. The current base number
    // and the open bases are as before afterwards, also after a failure.
    // Refused when the end hands it a caller: a client's order; the operator's runs by hand.
    Ref<IResultat> TraiterPour(const TExecutionOrdre& AExecution) override;
    Ref<IResultat> Traiter() override { return TraiterPour(TExecutionOrdre{}); }
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    QString FDossier;
    bool FAvecRelecture = false;
};

// Request: the base's number (32-bit), the folder and the suffix (strings).
class TCommandeEnregistrerBaseClientEtServeur : public TCommandeReseau {
    ORV_CLASSE(TCommandeEnregistrerBaseClientEtServeur, TCommandeReseau)
public:
    using TCommandeReseau::TCommandeReseau;
    TCommandeEnregistrerBaseClientEtServeur(const QString& ADossier, const QString& ASuffixe,
                                            IInterlocuteur* AInterlocuteur, int32_t ANumeroBase);

    // Writes the image; a failure becomes the result (an error with its message), and a
    // number without open base answers an error without reading anything. Option 13 is
    // off again afterwards.
    Ref<IResultat> Traiter() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // A file can be created in FDossier (made when missing); no test file remains.
    bool DossierAccessible() const;
    // Where the image goes: FDossier, or the private temporary folder when it refuses files.
    QString DossierCible() const;

    QString FDossier;
    QString FSuffixe;
    int32_t FNumeroBase = 0;
    bool FRecue = false;  // read from a peer
};

// Declares both classes so that a peer re-creates them from their names.
void DeclarerOrdresComparaisonBases();

}  // namespace orv
