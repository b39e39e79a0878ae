// Net forms of the message tables common to the maker's products: letter headers, letter
// templates, SMS templates and e-mail templates; and the rows a base receives through the
// services: the principal header, the predefined letter templates (from the files of the
// "Courrier" folder) and the start-of-year SMS template.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Messages.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetXiOV.h"

namespace orv {

ORV_RESOURCESTRING(NetTableOV_LettreType_RS_Utilisateur, u"Utilisateur");
ORV_RESOURCESTRING(NetTableOV_LettreType_RS_MotDePasse, u"Mot de passe");
ORV_RESOURCESTRING(NetTableOV_LettreType_RS_ReleveAbsences, u"Relevé d'absences");
ORV_RESOURCESTRING(NetTableOV_LettreType_RS_SuiviAbsenteisme, u"Suivi de l'absentéisme");
ORV_RESOURCESTRING(NetTableOV_LettreType_RS_DemandeJustificatif, u"Demande de justificatif");
ORV_RESOURCESTRING(NetTableOV_SMSType_RS_BonneRentree, u"Bonne rentrée");
ORV_RESOURCESTRING(NetTableOV_SMSType_RS_CivNomEns, u"CivNomEns. ");
ORV_RESOURCESTRING(NetTableOV_SMSType_RS_TexteBonneRentree, u"Je vous souhaite une bonne rentrée ! ");

// The ordinal of an origin; ERangeError ("Valeur hors limites") outside the type.
int32_t OrigineCreationLettreTypeEnEntier(TypeOrigineCreationLettreType AValeur);
int32_t OrigineCreationSMSTypeEnEntier(TypeOrigineCreationSMSType AValeur);
int32_t OrigineCreationMailTypeEnEntier(TypeOrigineCreationMailType AValeur);
// The user text of an origin; empty outside the type.
QString LibelleOrigineCreationLettreType(int32_t AOrigine);
QString LibelleOrigineCreationSMSType(int32_t AOrigine);
QString LibelleOrigineCreationMailType(int32_t AOrigine);

// The header table's record; in its own namespace, the plain name being the older bases'
// heading block as read (NetParametresOV.h).
namespace net_messages {
struct TypeNetEnteteCP {
    uint32_t Ident = 0;
    TypeOrigineCreationEntete OrigineCreation = TypeOrigineCreationEntete::OCE_Utilisateur;
    QString Libelle;
    bool AfficherLeLogo = false;
    uint32_t TailleR = 0;
    uint32_t TailleB = 0;
    bool AfficherLeTexte = false;
    bool Proportions = false;
    bool AffichageADroite = false;
    bool AffichageCadre = false;
    TypeLogoTexte Texte;
    TypeLogoAutorisationTexte AutorisationTexte{};
    TypeLogoPolice Police;
    TypeLogoTaille Height{};
    TypeLogoStyle Style{};
    TypeLogoCouleur Couleur{};
    TypeAlignementTexte AlignementTexte = TypeAlignementTexte::at_Gauche;
    QByteArray Logo;
};
ORV_RECORD_NET(TypeNetEnteteCP, ORV_CHAMP(Ident), ORV_CHAMP(OrigineCreation), ORV_CHAMP(Libelle),
               ORV_CHAMP(AfficherLeLogo), ORV_CHAMP(TailleR), ORV_CHAMP(TailleB), ORV_CHAMP(AfficherLeTexte),
               ORV_CHAMP(Proportions), ORV_CHAMP(AffichageADroite), ORV_CHAMP(AffichageCadre),
               ORV_CHAMP(Texte), ORV_CHAMP(AutorisationTexte), ORV_CHAMP(Police), ORV_CHAMP(Height),
               ORV_CHAMP(Style), ORV_CHAMP(Couleur), ORV_CHAMP(AlignementTexte), ORV_CHAMP(Logo));
}  // namespace net_messages

// The two records hold the same fields in the same order. The SQL table is the form's own:
// its columns show the elements of the arrays, and the narrow values as Integers.
template <>
struct TCorrespondance<TypeEnteteCP, net_messages::TypeNetEnteteCP> {
    using A = TypeEnteteCP;
    using N = net_messages::TypeNetEnteteCP;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::OrigineCreation, &N::OrigineCreation),
              Copie(&A::Libelle, &N::Libelle), Copie(&A::AfficherLeLogo, &N::AfficherLeLogo),
              Copie(&A::TailleR, &N::TailleR), Copie(&A::TailleB, &N::TailleB),
              Copie(&A::AfficherLeTexte, &N::AfficherLeTexte), Copie(&A::Proportions, &N::Proportions),
              Copie(&A::AffichageADroite, &N::AffichageADroite),
              Copie(&A::AffichageCadre, &N::AffichageCadre), Copie(&A::Texte, &N::Texte),
              Copie(&A::AutorisationTexte, &N::AutorisationTexte), Copie(&A::Police, &N::Police),
              Copie(&A::Height, &N::Height), Copie(&A::Style, &N::Style), Copie(&A::Couleur, &N::Couleur),
              Copie(&A::AlignementTexte, &N::AlignementTexte), Copie(&A::Logo, &N::Logo));
};

struct TypeNetLettreTypeCP {
    uint32_t Ident = 0;
    int32_t _OrigineCreation = 0;
    QString Libelle;
    int32_t _Categorie = 0;
    uint32_t IdentLettreTypeSuivante = 0;
    uint32_t DelaiLettreTypeSuivante = 0;
    uint32_t IdentFichierExterne = 0;
    TDateTime DateCreation = 0;
    int32_t _GenreDestinataire = 0;
    int32_t _GenreCible = 0;
    bool ProposeeParDefaut = false;
    TypeProduitsMessage ProduitsUtilisateurs;
    uint32_t _OptionsVisibilite = 0;
    bool FichierPresent = false;
    uint32_t IdentEntete = 0;
};
ORV_RECORD_NET(TypeNetLettreTypeCP, ORV_CHAMP(Ident), ORV_CHAMP(_OrigineCreation), ORV_CHAMP(Libelle),
               ORV_CHAMP(_Categorie), ORV_CHAMP(IdentLettreTypeSuivante), ORV_CHAMP(DelaiLettreTypeSuivante),
               ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(DateCreation), ORV_CHAMP(_GenreDestinataire),
               ORV_CHAMP(_GenreCible), ORV_CHAMP(ProposeeParDefaut), ORV_CHAMP(ProduitsUtilisateurs),
               ORV_CHAMP(_OptionsVisibilite), ORV_CHAMP(FichierPresent), ORV_CHAMP(IdentEntete));
// The follow-up template is an ident kept as it stands; the template's document is
// mandatory, its header optional.
template <>
struct TCorrespondance<TypeLettreTypeCP, TypeNetLettreTypeCP> {
    using A = TypeLettreTypeCP;
    using N = TypeNetLettreTypeCP;
    static constexpr auto Champs = Liste(
        Copie(&A::Ident, &N::Ident), Copie(&A::_OrigineCreation, &N::_OrigineCreation),
        Copie(&A::Libelle, &N::Libelle), Copie(&A::_Categorie, &N::_Categorie),
        Copie(&A::IdentLettreTypeSuivante, &N::IdentLettreTypeSuivante),
        Copie(&A::DelaiLettreTypeSuivante, &N::DelaiLettreTypeSuivante),
        Reference<&A::NumeroFichierExterne>(&N::IdentFichierExterne, cRequise),
        Copie(&A::DateCreation, &N::DateCreation), Copie(&A::_GenreDestinataire, &N::_GenreDestinataire),
        Copie(&A::_GenreCible, &N::_GenreCible), Copie(&A::ProposeeParDefaut, &N::ProposeeParDefaut),
        Copie(&A::ProduitsUtilisateurs, &N::ProduitsUtilisateurs),
        Copie(&A::_OptionsVisibilite, &N::_OptionsVisibilite), Copie(&A::FichierPresent, &N::FichierPresent),
        Reference<&A::NumeroEntete>(&N::IdentEntete, cPeutEtreZero));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetSMSTypeCP {
    uint32_t Ident = 0;
    int32_t _OrigineCreation = 0;
    int32_t _GenreDestinataire = 0;
    int32_t _Categorie = 0;
    QString Libelle;
    QString Texte;
    bool ProposeParDefaut = false;
    TypeProduitsMessage ProduitsUtilisateurs;
    uint32_t _OptionsVisibilite = 0;
};
ORV_RECORD_NET(TypeNetSMSTypeCP, ORV_CHAMP(Ident), ORV_CHAMP(_OrigineCreation), ORV_CHAMP(_GenreDestinataire),
               ORV_CHAMP(_Categorie), ORV_CHAMP(Libelle), ORV_CHAMP(Texte), ORV_CHAMP(ProposeParDefaut),
               ORV_CHAMP(ProduitsUtilisateurs), ORV_CHAMP(_OptionsVisibilite));
// No reference: the read looks at no other table.
template <>
struct TCorrespondance<TypeSMSTypeCP, TypeNetSMSTypeCP> {
    using A = TypeSMSTypeCP;
    using N = TypeNetSMSTypeCP;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::_OrigineCreation, &N::_OrigineCreation),
              Copie(&A::_GenreDestinataire, &N::_GenreDestinataire), Copie(&A::_Categorie, &N::_Categorie),
              Copie(&A::Libelle, &N::Libelle), Copie(&A::Texte, &N::Texte),
              Copie(&A::ProposeParDefaut, &N::ProposeParDefaut),
              Copie(&A::ProduitsUtilisateurs, &N::ProduitsUtilisateurs),
              Copie(&A::_OptionsVisibilite, &N::_OptionsVisibilite));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetMailTypeCP {
    uint32_t Ident = 0;
    int32_t _OrigineCreation = 0;
    int32_t _Categorie = 0;
    QString Libelle;
    QString Objet;
    QString Texte;
    TypeProduitsMessage ProduitsUtilisateurs;
    uint32_t _OptionsVisibilite = 0;
};
ORV_RECORD_NET(TypeNetMailTypeCP, ORV_CHAMP(Ident), ORV_CHAMP(_OrigineCreation), ORV_CHAMP(_Categorie),
               ORV_CHAMP(Libelle), ORV_CHAMP(Objet), ORV_CHAMP(Texte), ORV_CHAMP(ProduitsUtilisateurs),
               ORV_CHAMP(_OptionsVisibilite));
template <>
struct TCorrespondance<TypeMailTypeCP, TypeNetMailTypeCP> {
    using A = TypeMailTypeCP;
    using N = TypeNetMailTypeCP;
    static constexpr auto Champs = Liste(
        Copie(&A::Ident, &N::Ident), Copie(&A::_OrigineCreation, &N::_OrigineCreation),
        Copie(&A::_Categorie, &N::_Categorie), Copie(&A::Libelle, &N::Libelle), Copie(&A::Objet, &N::Objet),
        Copie(&A::Texte, &N::Texte), Copie(&A::ProduitsUtilisateurs, &N::ProduitsUtilisateurs),
        Copie(&A::_OptionsVisibilite, &N::_OptionsVisibilite));
    static TDescriptionSQLDeclaree SQL();
};

// Declares the net forms of the headers, letter templates, SMS templates and e-mail
// templates on the net base, with the initial-rows managers of the first three.
void DeclarerFormesNetMessages();

}  // namespace orv
