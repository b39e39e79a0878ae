// The history of the letters, e-mails and SMS sent from the planning: to whom, about whom,
// from which model, when, by which product and, for SMS, what the gateway answered. Names
// are kept as they were at sending, so the history reads the same after a person changes.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "model/planning/Messages.h"
#include "xi/ReferencesDeclarees.h"

namespace orv {

class TXiEntete;
class TXiFichierExterne;

ORV_RESOURCESTRING(MessagesEnvoyes_RS_Courrier, u"Courrier");
ORV_RESOURCESTRING(MessagesEnvoyes_RS_Email, u"e-mail");
ORV_RESOURCESTRING(MessagesEnvoyes_RS_Et, u"et");

enum class TypeMediaMessage : uint8_t {
    MLE_Lettre = 0,    // a printed letter
    MLE_Courriel = 1,  // an e-mail
};
ORV_ENUMERATION(TypeMediaMessage, "MLE_Lettre", "MLE_Courriel");
using TypeMediaLettreEnvoyee = TEnsemble<TypeMediaMessage>;

// "Courrier" when ALettre and the set holds MLE_Lettre, "e-mail" when ACourriel and it holds
// MLE_Courriel, both joined by " et "; otherwise empty.
QString MediaEnString(const TypeMediaLettreEnvoyee& AMedia, bool ALettre, bool ACourriel);
// The external file's name of a sent letter: its name.
QString NomFichierLettreEnvoyee(const QString& ANom);

// --- sent letters and e-mails ---

struct TypeLettreEnvoyeeCP {
    uint32_t Ident = 0;
    int32_t _GenreDestinataire = 0;  // TypeGenreIndividuMessage
    QString NomDestinataire;
    uint32_t NumeroDestinataire = 0;  // in the table of its kind
    int32_t _GenreCible = 0;          // TypeGenreIndividuMessage
    QString NomCible;
    QString NomClasseCible;
    uint32_t NumeroCible = 0;  // in the table of its kind
    int32_t _Categorie = 0;    // TypeCategorieMessage
    TDateTime DateEnvoi = 0;
    uint32_t NumeroFichierExterne = 0;  // the sent document, 0 for none
    QString LibelleLettreType;
    uint32_t NumeroLettreType = 0;  // 0 for none
    TypeProduitMessage ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
    uint32_t NumeroEntete = 0;  // 0 for none
    TypeMediaLettreEnvoyee Media;
};
ORV_RECORD(TypeLettreEnvoyeeCP, ORV_CHAMP(Ident), ORV_CHAMP(_GenreDestinataire), ORV_CHAMP(NomDestinataire),
           ORV_CHAMP(NumeroDestinataire), ORV_CHAMP(_GenreCible), ORV_CHAMP(NomCible),
           ORV_CHAMP(NomClasseCible), ORV_CHAMP(NumeroCible), ORV_CHAMP(_Categorie), ORV_CHAMP(DateEnvoi),
           ORV_CHAMP(NumeroFichierExterne), ORV_CHAMP(LibelleLettreType), ORV_CHAMP(NumeroLettreType),
           ORV_CHAMP(ProduitEnvoyeur), ORV_CHAMP(NumeroEntete), ORV_CHAMP(Media));
ORV_REFERENCES(TypeLettreEnvoyeeCP, ORV_VERS_OU_ZERO(NumeroFichierExterne, TXiFichierExterne),
               ORV_VERS_OU_ZERO(NumeroLettreType, TXiLettreType), ORV_VERS_OU_ZERO(NumeroEntete, TXiEntete));

class TXiLettreEnvoyeeCP_Base : public TXiClientServeur<TypeLettreEnvoyeeCP> {
    ORV_CLASSE(TXiLettreEnvoyeeCP_Base, TXiClientServeur<TypeLettreEnvoyeeCP>)
public:
    using L = TypeLettreEnvoyeeCP;
    using TCleLettreType = TCle<Champ<&L::NumeroLettreType>>;
    using TCleDestinataireDate = TCle<Champ<&L::_GenreDestinataire>, Champ<&L::DateEnvoi>>;
    using TCleGenreNumeroDestinataire = TCle<Champ<&L::_GenreDestinataire>, Champ<&L::NumeroDestinataire>>;
    using TCleProduitDate = TCle<Champ<&L::ProduitEnvoyeur>, Champ<&L::DateEnvoi>>;
    using TCleNumeroGenreDestinataire = TCle<Champ<&L::NumeroDestinataire>, Champ<&L::_GenreDestinataire>>;
    using TCleCible = TCle<Champ<&L::NumeroCible>, Champ<&L::_GenreCible>>;
    using TCleEntete = TCle<Champ<&L::NumeroEntete>>;
    using TCleFichierExterne = TCle<Champ<&L::NumeroFichierExterne>>;

    TXiLettreEnvoyeeCP_Base(TXiEntete* AEntetes, TXiFichierExterne* AFichiersExternes,
                            TXiLettreType* ALettresTypes);

    // Each answers the matching numbers in its key's order; a number of 0 finds the
    // letters that hold 0.
    std::vector<uint32_t> LettresEnvoyeesDuModele(uint32_t ANumeroLettreType);
    std::vector<uint32_t> LettresEnvoyeesDuDestinataire(uint32_t ANumero, int32_t AGenre);
    std::vector<uint32_t> LettresEnvoyeesDeLaCible(uint32_t ANumero, int32_t AGenre);

protected:
    TXiEntete* FEntetes;
    TXiFichierExterne* FFichiersExternes;
    TXiLettreType* FLettresTypes;
    TIndexComparaison<L, TCleLettreType>* FCleLettreType;
    TIndexComparaison<L, TCleDestinataireDate>* FCleDestinataireDate;
    TIndexComparaison<L, TCleGenreNumeroDestinataire>* FCleGenreNumeroDestinataire;
    TIndexComparaison<L, TCleProduitDate>* FCleProduitDate;
    TIndexComparaison<L, TCleNumeroGenreDestinataire>* FCleNumeroGenreDestinataire;
    TIndexComparaison<L, TCleCible>* FCleCible;
    TIndexComparaison<L, TCleEntete>* FCleEntete;
    TIndexComparaison<L, TCleFichierExterne>* FCleFichierExterne;
};

class TXiLettreEnvoyeeCP : public TXiLettreEnvoyeeCP_Base {
    ORV_CLASSE(TXiLettreEnvoyeeCP, TXiLettreEnvoyeeCP_Base)
public:
    using TXiLettreEnvoyeeCP_Base::TXiLettreEnvoyeeCP_Base;
};

class TXiLettreEnvoyee : public TXiLettreEnvoyeeCP {
    ORV_CLASSE(TXiLettreEnvoyee, TXiLettreEnvoyeeCP)
public:
    using TXiLettreEnvoyeeCP::LettresEnvoyeesDeLaCible;
    using TXiLettreEnvoyeeCP::LettresEnvoyeesDuDestinataire;
    using TXiLettreEnvoyeeCP::TXiLettreEnvoyeeCP;

    // Recipients and targets are checked against the table of their kind.
    void DeclarerReferences() override;

    // The same with the kind as a value (raises ERangeError outside the type).
    std::vector<uint32_t> LettresEnvoyeesDuDestinataire(uint32_t ANumero, TypeGenreIndividuMessage AGenre);
    std::vector<uint32_t> LettresEnvoyeesDeLaCible(uint32_t ANumero, TypeGenreIndividuMessage AGenre);

    // The kinds stored in a record.
    static TypeGenreIndividuMessage GenreDestinataireLettre(const TypeLettreEnvoyeeCP& ALettre);
    static TypeGenreIndividuMessage GenreCibleLettre(const TypeLettreEnvoyeeCP& ALettre);
};

// --- sent SMS ---

struct TypeSMSEnvoyeCP {
    uint32_t Ident = 0;
    QString SMSMID;  // the gateway's id of the message; empty when none was given
    TDateTime DateEnvoi = 0;
    int32_t _GenreCible = 0;  // TypeGenreIndividuMessage
    QString NomCible;
    QString NomClasseCible;
    uint32_t NumeroCible = 0;
    int32_t _GenreDestinataire = 0;  // TypeGenreIndividuMessage
    QString NomDestinataire;
    QString TelDestinataire;
    uint32_t NumeroDestinataire = 0;
    QString LibelleSMSType;
    uint32_t NumeroSMSType = 0;  // 0 for none
    QString Texte;
    int32_t CodeStatut = 0;
    QString Erreur;
    double Cout = 0;
    TypeProduitMessage ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
    bool EstExtrait = false;
};
ORV_RECORD(TypeSMSEnvoyeCP, ORV_CHAMP(Ident), ORV_CHAMP(SMSMID), ORV_CHAMP(DateEnvoi), ORV_CHAMP(_GenreCible),
           ORV_CHAMP(NomCible), ORV_CHAMP(NomClasseCible), ORV_CHAMP(NumeroCible),
           ORV_CHAMP(_GenreDestinataire), ORV_CHAMP(NomDestinataire), ORV_CHAMP(TelDestinataire),
           ORV_CHAMP(NumeroDestinataire), ORV_CHAMP(LibelleSMSType), ORV_CHAMP(NumeroSMSType),
           ORV_CHAMP(Texte), ORV_CHAMP(CodeStatut), ORV_CHAMP(Erreur), ORV_CHAMP(Cout),
           ORV_CHAMP(ProduitEnvoyeur), ORV_CHAMP(EstExtrait));
ORV_REFERENCES(TypeSMSEnvoyeCP, ORV_VERS_OU_ZERO(NumeroSMSType, TXiSMSType));

class TXiSMSEnvoyeCP_Base : public TXiClientServeur<TypeSMSEnvoyeCP> {
    ORV_CLASSE(TXiSMSEnvoyeCP_Base, TXiClientServeur<TypeSMSEnvoyeCP>)
public:
    using S = TypeSMSEnvoyeCP;
    using TCleSMSMID = TCle<Champ<&S::SMSMID>>;
    using TCleDate = TCle<Champ<&S::DateEnvoi>>;
    using TCleStatut = TCle<Champ<&S::CodeStatut>, Champ<&S::Erreur>>;
    using TCleDestinataireDate = TCle<Champ<&S::_GenreDestinataire>, Champ<&S::DateEnvoi>>;
    using TCleGenreNumeroDestinataire = TCle<Champ<&S::_GenreDestinataire>, Champ<&S::NumeroDestinataire>>;
    using TCleProduitDate = TCle<Champ<&S::ProduitEnvoyeur>, Champ<&S::DateEnvoi>>;
    using TCleNumeroGenreDestinataire = TCle<Champ<&S::NumeroDestinataire>, Champ<&S::_GenreDestinataire>>;
    using TCleCible = TCle<Champ<&S::NumeroCible>, Champ<&S::_GenreCible>>;
    using TCleSMSType = TCle<Champ<&S::NumeroSMSType>>;

    explicit TXiSMSEnvoyeCP_Base(TXiSMSType* ASMSTypes);

    // Each answers the matching numbers in its key's order; a number of 0 finds the SMS
    // that hold 0.
    std::vector<uint32_t> SMSEnvoyesDuModele(uint32_t ANumeroSMSType);
    std::vector<uint32_t> SMSEnvoyesDuDestinataire(uint32_t ANumero, int32_t AGenre);
    std::vector<uint32_t> SMSEnvoyesDeLaCible(uint32_t ANumero, int32_t AGenre);
    // 0 for an empty id or when no SMS has it.
    uint32_t ChercherParSMSMID(const QString& ASMSMID);

protected:
    TXiSMSType* FSMSTypes;
    // Unique among the SMS that have an id: a failed send has none, and there may be many.
    TIndexComparaison<S, TCleSMSMID>* FCleSMSMID;
    TIndexComparaison<S, TCleDate>* FCleDate;
    TIndexComparaison<S, TCleStatut>* FCleStatut;
    TIndexComparaison<S, TCleDestinataireDate>* FCleDestinataireDate;
    TIndexComparaison<S, TCleGenreNumeroDestinataire>* FCleGenreNumeroDestinataire;
    TIndexComparaison<S, TCleProduitDate>* FCleProduitDate;
    TIndexComparaison<S, TCleNumeroGenreDestinataire>* FCleNumeroGenreDestinataire;
    TIndexComparaison<S, TCleCible>* FCleCible;
    TIndexComparaison<S, TCleSMSType>* FCleSMSType;
};

class TXiSMSEnvoyeCP : public TXiSMSEnvoyeCP_Base {
    ORV_CLASSE(TXiSMSEnvoyeCP, TXiSMSEnvoyeCP_Base)
public:
    using TXiSMSEnvoyeCP_Base::TXiSMSEnvoyeCP_Base;
};

class TXiSMSEnvoye : public TXiSMSEnvoyeCP {
    ORV_CLASSE(TXiSMSEnvoye, TXiSMSEnvoyeCP)
public:
    ~TXiSMSEnvoye() override;
    using TXiSMSEnvoyeCP::SMSEnvoyesDeLaCible;
    using TXiSMSEnvoyeCP::SMSEnvoyesDuDestinataire;
    using TXiSMSEnvoyeCP::TXiSMSEnvoyeCP;

    // The same with the kind as a value (raises ERangeError outside the type).
    std::vector<uint32_t> SMSEnvoyesDuDestinataire(uint32_t ANumero, TypeGenreIndividuMessage AGenre);
    std::vector<uint32_t> SMSEnvoyesDeLaCible(uint32_t ANumero, TypeGenreIndividuMessage AGenre);

    static TypeGenreIndividuMessage GenreDestinataireSMS(const TypeSMSEnvoyeCP& ASMS);
    static TypeGenreIndividuMessage GenreCibleSMS(const TypeSMSEnvoyeCP& ASMS);
};

}  // namespace orv
