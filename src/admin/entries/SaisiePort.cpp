/*
 * Turns the class of a port text into a message for the user and runs the typing of a port in
 * place. The rectangle and cell entries both go through SaisirPort, which edits a copy of the
 * text, writes it back once validated and then has VerifierPort judge it. A false answer therefore
 * has two meanings: the input was abandoned and the text is unchanged, or the port is invalid and
 * the text already holds it.
 */
#include "admin/entries/SaisiePort.h"

#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/lists/TarquoCustomAbstractList.h"

namespace orv {

bool VerifierPort(const QString& ATexte, uint8_t AProtocole, bool AAttendre) {
    int32_t port = 0;
    QString message;
    bool resultat = true;
    switch (AnalyserPort(ATexte, AProtocole, port)) {
        case AP_Libre:
            return true;
        case AP_ServiceInconnu:
            message = Format(LoadResString(VclSaisiePort_RS_ServiceNonTrouve), {ATexte});
            break;
        case AP_Invalide:
            message = Format(LoadResString(VclSaisiePort_RS_PortInvalide), {port});
            resultat = false;
            break;
        case AP_Reserve:
            message = Format(LoadResString(VclSaisiePort_RS_PortReserve), {port});
            break;
    }
    // A port refused is an error; a reserved one accepted is a warning worth reading.
    MessageSimple(true, message, QString(), resultat ? MS_Information : MS_Erreur, MS_BoutonsOK, nullptr,
                  false, AAttendre);
    return resultat;
}

bool SaisirPort(QString& ATexte, uint8_t AProtocole, QWidget* AControle, const QRect& ARect,
                TypeToucheDeValidation& AFin, bool AModeTexte) {
    bool valide;
    QString texte = ATexte;
    if (AModeTexte) {
        valide =
            SaisirTexteDansRect(AControle, ARect, 30, texte, AFin, false, ValidationParEntree, false, true);
        // Inner blanks go before the analysis: "80 80" becomes "8080".
        if (valide) texte.remove(u' ');
    } else {
        bool ok = false;
        int valeur = ATexte.toInt(&ok);
        if (!ok) valeur = 49500;
        // The upper bound is five digits, not 65535, so a value such as 70000 can be typed and is
        // left to VerifierPort.
        valide = SaisirEntierDansRect(AControle, ARect, false, 1, 99999, true, false, ValidationParEntree,
                                      AFin, valeur);
        if (valide) texte = QString::number(valeur);
    }
    if (!valide) return false;
    ATexte = texte;
    return VerifierPort(ATexte, AProtocole, true);
}

bool SaisirPortDansRect(QString& ATexte, uint8_t AProtocole, QWidget* AControle, const QRect& ARect,
                        TypeToucheDeValidation& AFin, bool AModeTexte) {
    const QRect copie = ARect;
    return SaisirPort(ATexte, AProtocole, AControle, copie, AFin, AModeTexte);
}

bool SaisirPortDansCellule(QString& ATexte, uint8_t AProtocole, TTarquoCustomAbstractList* AListe,
                           int32_t AColonne, int32_t ALigne, TypeToucheDeValidation& AFin, bool AModeTexte) {
    // The viewport is the control here because the cell's rectangle is used in its coordinates.
    return SaisirPort(ATexte, AProtocole, AListe->viewport(), AListe->RectCellule(AColonne, ALigne), AFin,
                      AModeTexte);
}

}  // namespace orv
