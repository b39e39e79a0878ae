// Net forms of the journals of sent messages: the letters and e-mails made from letter
// templates, and the SMS. Each names its recipient and the person it is about by kind of
// person, the kind choosing the table the ident is resolved in.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/types/ChaineCourte.h"
#include "model/planning/MessagesEnvoyes.h"
#include "netforms/NetXiOV.h"

namespace orv {

struct TypeNetLettreEnvoyeeCP {
    uint32_t Ident = 0;
    int32_t _GenreDestinataire = 0;
    QString NomDestinataire;
    uint32_t IdentDestinataire = 0;
    int32_t _GenreCible = 0;
    QString NomCible;
    QString NomClasseCible;
    uint32_t IdentCible = 0;
    int32_t _Categorie = 0;
    TDateTime DateEnvoi = 0;
    uint32_t IdentFichierExterne = 0;
    QString LibelleLettreType;
    uint32_t IdentLettreType = 0;
    TypeProduitMessage ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
    uint32_t IdentEntete = 0;
    TypeMediaLettreEnvoyee Media;
};
ORV_RECORD_NET(TypeNetLettreEnvoyeeCP, ORV_CHAMP(Ident), ORV_CHAMP(_GenreDestinataire),
               ORV_CHAMP(NomDestinataire), ORV_CHAMP(IdentDestinataire), ORV_CHAMP(_GenreCible),
               ORV_CHAMP(NomCible), ORV_CHAMP(NomClasseCible), ORV_CHAMP(IdentCible), ORV_CHAMP(_Categorie),
               ORV_CHAMP(DateEnvoi), ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(LibelleLettreType),
               ORV_CHAMP(IdentLettreType), ORV_CHAMP(ProduitEnvoyeur), ORV_CHAMP(IdentEntete),
               ORV_CHAMP(Media));

struct TypeNetSMSEnvoyeCP {
    uint32_t Ident = 0;
    QString SMSMID;
    TDateTime DateEnvoi = 0;
    int32_t _GenreCible = 0;
    QString NomCible;
    QString NomClasseCible;
    uint32_t IdentCible = 0;
    int32_t _GenreDestinataire = 0;
    QString NomDestinataire;
    QString TelDestinataire;
    uint32_t IdentDestinataire = 0;
    QString LibelleSMSType;
    uint32_t IdentSMSType = 0;
    QString Texte;
    int32_t CodeStatut = 0;
    QString Erreur;
    double Cout = 0;
    TypeProduitMessage ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
    bool EstExtrait = false;
};
ORV_RECORD_NET(TypeNetSMSEnvoyeCP, ORV_CHAMP(Ident), ORV_CHAMP(SMSMID), ORV_CHAMP(DateEnvoi),
               ORV_CHAMP(_GenreCible), ORV_CHAMP(NomCible), ORV_CHAMP(NomClasseCible), ORV_CHAMP(IdentCible),
               ORV_CHAMP(_GenreDestinataire), ORV_CHAMP(NomDestinataire), ORV_CHAMP(TelDestinataire),
               ORV_CHAMP(IdentDestinataire), ORV_CHAMP(LibelleSMSType), ORV_CHAMP(IdentSMSType),
               ORV_CHAMP(Texte), ORV_CHAMP(CodeStatut), ORV_CHAMP(Erreur), ORV_CHAMP(Cout),
               ORV_CHAMP(ProduitEnvoyeur), ORV_CHAMP(EstExtrait));

// Declares the net forms of the sent letters and the sent SMS on the net base.
void DeclarerFormesNetMessagesEnvoyes();

}  // namespace orv
