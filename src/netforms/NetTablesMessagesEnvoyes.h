// Net forms of the journals of sent messages: the letters and e-mails made from letter
// templates, and the SMS. Each names its recipient and the person it is about by kind of
// person, the kind choosing the table the ident is resolved in.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/types/ChaineCourte.h"
#include "model/planning/MessagesEnvoyes.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetXiOV.h"

namespace orv {

class TXiRessource;
class TXiEleve;
class TXiResponsable;
class TXiPersonnel;
class TXiEntreprise;
class TXiMaitreDeStage;

// The person a message names, in the table of the kind its genre field's low byte gives
// (teachers, students, guardians, staff, company heads, supervisors); any other kind
// stays 0 without an error.
template <class CG, class CA, class CN>
constexpr auto PersonneSelonGenre(CG AGenre, CA AArticle, CN ANet) {
    using GIM = TypeGenreIndividuMessage;
    return ReferenceSelon(
        OctetBas(AGenre), AArticle, ANet, cPeutEtreZero, Genre<int32_t(GIM::GIM_Enseignant), TXiRessource>(),
        Genre<int32_t(GIM::GIM_Etudiant), TXiEleve>(), Genre<int32_t(GIM::GIM_Parent), TXiResponsable>(),
        Genre<int32_t(GIM::GIM_Personnel), TXiPersonnel>(),
        Genre<int32_t(GIM::GIM_ResponsableEntreprise), TXiEntreprise>(),
        Genre<int32_t(GIM::GIM_MaitreDeStage), TXiMaitreDeStage>());
}
inline constexpr auto cPersonneSelonGenre = [](auto AGenre, auto AArticle, auto ANet) {
    return PersonneSelonGenre(AGenre, AArticle, ANet);
};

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
// A sent letter's fields up to its product, in net record N, the people by APersonne
// (PersonneSelonGenre, or a form's own): the current form and the older ones share them.
template <class N, class P>
constexpr auto ChampsLettreEnvoyee(P APersonne) {
    using A = TypeLettreEnvoyeeCP;
    return Liste(Copie(&A::Ident, &N::Ident), Copie(&A::_GenreDestinataire, &N::_GenreDestinataire),
                 Copie(&A::NomDestinataire, &N::NomDestinataire),
                 APersonne(&A::_GenreDestinataire, &A::NumeroDestinataire, &N::IdentDestinataire),
                 Copie(&A::_GenreCible, &N::_GenreCible), Copie(&A::NomCible, &N::NomCible),
                 Copie(&A::NomClasseCible, &N::NomClasseCible),
                 APersonne(&A::_GenreCible, &A::NumeroCible, &N::IdentCible),
                 Copie(&A::_Categorie, &N::_Categorie), Copie(&A::DateEnvoi, &N::DateEnvoi),
                 Reference<&A::NumeroFichierExterne>(&N::IdentFichierExterne, cPeutEtreZero),
                 Copie(&A::LibelleLettreType, &N::LibelleLettreType),
                 Reference<&A::NumeroLettreType>(&N::IdentLettreType, cPeutEtreZero),
                 Copie(&A::ProduitEnvoyeur, &N::ProduitEnvoyeur));
}
// A sent letter's document is optional (an e-mail, or a letter whose document was not
// kept, holds 0): none of its references takes 0 for missing.
template <>
struct TCorrespondance<TypeLettreEnvoyeeCP, TypeNetLettreEnvoyeeCP> {
    using A = TypeLettreEnvoyeeCP;
    using N = TypeNetLettreEnvoyeeCP;
    static constexpr auto Champs = Joindre(
        ChampsLettreEnvoyee<N>(cPersonneSelonGenre),
        Liste(Reference<&A::NumeroEntete>(&N::IdentEntete, cPeutEtreZero), Copie(&A::Media, &N::Media)));
    static TDescriptionSQLDeclaree SQL();
};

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
// A sent SMS's fields in net record N, the people by APersonne, as for the letters.
template <class N, class P>
constexpr auto ChampsSMSEnvoye(P APersonne) {
    using A = TypeSMSEnvoyeCP;
    return Liste(
        Copie(&A::Ident, &N::Ident), Copie(&A::SMSMID, &N::SMSMID), Copie(&A::DateEnvoi, &N::DateEnvoi),
        Copie(&A::_GenreCible, &N::_GenreCible), Copie(&A::_GenreDestinataire, &N::_GenreDestinataire),
        Reference<&A::NumeroSMSType>(&N::IdentSMSType, cPeutEtreZero),
        APersonne(&A::_GenreDestinataire, &A::NumeroDestinataire, &N::IdentDestinataire),
        APersonne(&A::_GenreCible, &A::NumeroCible, &N::IdentCible), Copie(&A::NomCible, &N::NomCible),
        Copie(&A::NomClasseCible, &N::NomClasseCible), Copie(&A::NomDestinataire, &N::NomDestinataire),
        Copie(&A::TelDestinataire, &N::TelDestinataire), Copie(&A::LibelleSMSType, &N::LibelleSMSType),
        Copie(&A::Texte, &N::Texte), Copie(&A::CodeStatut, &N::CodeStatut), Copie(&A::Erreur, &N::Erreur),
        Copie(&A::Cout, &N::Cout), Copie(&A::ProduitEnvoyeur, &N::ProduitEnvoyeur),
        Copie(&A::EstExtrait, &N::EstExtrait));
}

// The model is read first, then the recipient and the person the SMS is about.
template <>
struct TCorrespondance<TypeSMSEnvoyeCP, TypeNetSMSEnvoyeCP> {
    using A = TypeSMSEnvoyeCP;
    using N = TypeNetSMSEnvoyeCP;
    static constexpr auto Champs = ChampsSMSEnvoye<N>(cPersonneSelonGenre);
    static TDescriptionSQLDeclaree SQL();
};

// Declares the net forms of the sent letters and the sent SMS on the net base.
void DeclarerFormesNetMessagesEnvoyes();

}  // namespace orv
