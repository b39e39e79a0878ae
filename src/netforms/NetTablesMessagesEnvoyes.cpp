#include "netforms/NetTablesMessagesEnvoyes.h"

#include <QStringList>

#include "foundation/runtime/EnsembleCardinal.h"
#include "model/planning/Eleve.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/planning/Stage.h"
#include "model/queries/RequetesEleves.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisuPersonnes.h"
#include "netforms/ChainesCourtesNet.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"

namespace orv {

namespace net_messages_envoyes {

using G = TypeColonneSQLNet;

// --- people by kind ---

// The table of the people of kind AGenre (its low byte), among the first ANombreGenres
// kinds (teachers, students, guardians, staff, company heads, supervisors); nil for any
// other kind, whose person then stays 0 without an error.
TXiClientServeur_* TablePersonnes(TBaseXiOV& ABase, int32_t AGenre, int32_t ANombreGenres = 6) {
    const int32_t genre = AGenre & 0xFF;
    if (genre >= ANombreGenres) return nullptr;
    switch (TypeGenreIndividuMessage(genre)) {
        case TypeGenreIndividuMessage::GIM_Enseignant:
            return ABase.Objet<TXiRessource>();
        case TypeGenreIndividuMessage::GIM_Etudiant:
            return ABase.Objet<TXiEleve>();
        case TypeGenreIndividuMessage::GIM_Parent:
            return ABase.Objet<TXiResponsable>();
        case TypeGenreIndividuMessage::GIM_Personnel:
            return ABase.Objet<TXiPersonnel>();
        case TypeGenreIndividuMessage::GIM_ResponsableEntreprise:
            return ABase.Objet<TXiEntreprise>();
        case TypeGenreIndividuMessage::GIM_MaitreDeStage:
            return ABase.Objet<TXiMaitreDeStage>();
    }
    return nullptr;
}

uint32_t NumeroPersonne(TNetXiOV& ANet, int32_t AGenre, uint32_t AIdent, bool AZeroManquant,
                        Ref<IResultat>& e, int32_t ANombreGenres = 6) {
    TXiClientServeur_* t = TablePersonnes(*ANet.BaseOV(), AGenre, ANombreGenres);
    return t ? NumeroDepuisIdent(t, AIdent, AZeroManquant, 0, false, e, ANet.Table()) : 0;
}
uint32_t IdentPersonne(TNetXiOV& ANet, int32_t AGenre, uint32_t ANumero, Ref<IResultat>& e) {
    TXiClientServeur_* t = TablePersonnes(*ANet.BaseOV(), AGenre);
    return t ? IdentDepuisNumero(t, ANumero, false, 0, false, e, ANet.Table()) : 0;
}

// The recipient of a record older than 8.0.0: a student (old kind 1) or a teacher (any
// other), with the name and, for a student, the names of the resources they belong to.
struct TDestinataireAncien {
    int32_t Genre = 0;
    uint32_t Numero = 0;
    QString Nom;
    QString NomClasse;
};
TDestinataireAncien DestinataireAncien(TNetXiOV& ANet, int32_t AGenreAncien, uint32_t AIdent,
                                       bool AZeroManquant, Ref<IResultat>& e) {
    TBaseXiOV& b = *ANet.BaseOV();
    TDestinataireAncien d;
    const bool etudiant = AGenreAncien == 1;
    d.Genre =
        int32_t(etudiant ? TypeGenreIndividuMessage::GIM_Etudiant : TypeGenreIndividuMessage::GIM_Enseignant);
    if (etudiant) {
        d.Numero = NumeroDepuisIdent(b.Objet<TXiEleve>(), AIdent, AZeroManquant, 0, false, e, ANet.Table());
        if (d.Numero == 0) return d;
        if (auto* visu = b.Objet<TRequetesVisuEleve>()) d.Nom = visu->GetNom(d.Numero);
        if (auto* requetes = b.Objet<TRequetesEleves>()) {
            TypeEnsembleCardinal ressources;
            requetes->GetRessourcesDeEleve(
                d.Numero, {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option},
                ressources);
            QStringList noms;
            auto* xr = b.Objet<TXiRessource>();
            for (uint32_t r : ressources.GetItems()) {
                TypeRessource ressource;
                xr->LireArticle(r, ressource);
                noms << ressource.Nom;
            }
            d.NomClasse = noms.join(u", "_qs);
        }
    } else {
        auto* xr = b.Objet<TXiRessource>();
        d.Numero = NumeroDepuisIdent(xr, AIdent, AZeroManquant, 0, false, e, ANet.Table());
        if (d.Numero == 0) return d;
        TypeRessource ressource;
        xr->LireArticle(d.Numero, ressource);
        d.Nom = ressource.Nom;
    }
    return d;
}

// The texts of the SQL export: a kind of person, a category, a product.
QString TexteGenre(int32_t AGenre) {
    return AGenre >= 0 && AGenre <= 5 ? GenreIndividuMessageEnString(TypeGenreIndividuMessage(AGenre))
                                      : QString();
}
QString TexteCategorie(int32_t ACategorie) {
    return ACategorie >= 0 && ACategorie <= 4 ? CategorieMessageEnString(TypeCategorieMessage(ACategorie))
                                              : QString();
}
QString TexteProduit(TypeProduitMessage AProduit) {
    const auto p = uint8_t(AProduit);
    return p >= 2 && p <= 4 ? NomProduitKestrany(TypeProduitKestrany(p)) : QString();
}

// --- sent letters ---

// A sent letter's document is optional (an e-mail, or a letter whose document was not
// kept, holds 0): its reference is resolved with the zero flag off both ways, where the
// file form of the maker's other products takes 0 for a missing file. Taken as missing,
// every such letter would stop the base from being written.

struct TypeNetLettreEnvoyeeAvant8_0_0 {
    uint32_t Ident = 0;
    int32_t GenreDestinataire = 0;
    uint32_t IdentRessource = 0;
    TDateTime Date = 0;
    TypeChaineCourteAnsi<50> Commentaire;
    uint32_t IdentFichierExterne = 0;
    uint32_t IdentLettreType = 0;
};
ORV_RECORD_NET(TypeNetLettreEnvoyeeAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(GenreDestinataire),
               ORV_CHAMP(IdentRessource), ORV_CHAMP(Date), ORV_CHAMP(Commentaire),
               ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(IdentLettreType));

// The fields of the current record up to the template, then the product.
template <class P>
struct TypeNetLettreEnvoyeeAvant {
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
    P ProduitEnvoyeur{};
};
using TypeNetLettreEnvoyeeAvant9_0_0 = TypeNetLettreEnvoyeeAvant<uint32_t>;
using TypeNetLettreEnvoyeeAvant10_0_0 = TypeNetLettreEnvoyeeAvant<TypeProduitMessage>;
#define ORV_NET_LETTRE_ENVOYEE_AVANT(R)                                                                \
    ORV_RECORD_NET(R, ORV_CHAMP(Ident), ORV_CHAMP(_GenreDestinataire), ORV_CHAMP(NomDestinataire),     \
                   ORV_CHAMP(IdentDestinataire), ORV_CHAMP(_GenreCible), ORV_CHAMP(NomCible),          \
                   ORV_CHAMP(NomClasseCible), ORV_CHAMP(IdentCible), ORV_CHAMP(_Categorie),            \
                   ORV_CHAMP(DateEnvoi), ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(LibelleLettreType), \
                   ORV_CHAMP(IdentLettreType), ORV_CHAMP(ProduitEnvoyeur))
ORV_NET_LETTRE_ENVOYEE_AVANT(TypeNetLettreEnvoyeeAvant9_0_0);
ORV_NET_LETTRE_ENVOYEE_AVANT(TypeNetLettreEnvoyeeAvant10_0_0);
#undef ORV_NET_LETTRE_ENVOYEE_AVANT

// Every form of the sent letters, on net record TNet; the current one writes.
template <class TNet>
class TNetLettreEnvoyee_Base
    : public TNetXiOVForme<TypeLettreEnvoyeeCP, TNet, std::is_same_v<TNet, TypeNetLettreEnvoyeeCP>> {
    using Parent = TNetXiOVForme<TypeLettreEnvoyeeCP, TNet, std::is_same_v<TNet, TypeNetLettreEnvoyeeCP>>;

public:
    using Parent::Parent;
    void ConvertirNetEnArticle(const TNet& n, TypeLettreEnvoyeeCP& a, Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *this->BaseOV();
        a.Ident = n.Ident;
        if constexpr (requires { n.IdentRessource; }) {
            // Before 8.0.0 the letter named its recipient only, who is also the person it
            // is about.
            const TDestinataireAncien d =
                DestinataireAncien(*this, n.GenreDestinataire, n.IdentRessource, true, e);
            a._GenreDestinataire = a._GenreCible = d.Genre;
            a.NumeroDestinataire = a.NumeroCible = d.Numero;
            a.NomDestinataire = a.NomCible = d.Nom;
            a.NomClasseCible = d.NomClasse;
            a.DateEnvoi = n.Date;
            a.NumeroFichierExterne =
                NumeroDepuisIdent(b.template Objet<TXiFichierExterne>(), n.IdentFichierExterne, false, 0,
                                  false, e, this->Table());
            auto* lettres = b.template Objet<TXiLettreType>();
            a.NumeroLettreType =
                NumeroDepuisIdent(lettres, n.IdentLettreType, false, 0, false, e, this->Table());
            a._Categorie = int32_t(TypeCategorieMessage::CM_Divers);
            a.LibelleLettreType.clear();
            if (a.NumeroLettreType != 0) {
                TypeLettreTypeCP l;
                lettres->LireArticle(a.NumeroLettreType, l);
                a._Categorie = l._Categorie;
                a.LibelleLettreType = l.Libelle;
            }
            a.ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
        } else {
            // From 8.0.0 the record names both; before 10.0.0 only teachers, students and
            // guardians are looked up.
            constexpr bool courante = std::is_same_v<TNet, TypeNetLettreEnvoyeeCP>;
            a._GenreDestinataire = n._GenreDestinataire;
            a._GenreCible = n._GenreCible;
            a.NumeroDestinataire = NumeroPersonne(*this, n._GenreDestinataire, n.IdentDestinataire, !courante,
                                                  e, courante ? 6 : 3);
            a.NumeroCible =
                NumeroPersonne(*this, n._GenreCible, n.IdentCible, !courante, e, courante ? 6 : 3);
            a.NomDestinataire = n.NomDestinataire;
            a.NomCible = n.NomCible;
            a.NomClasseCible = n.NomClasseCible;
            a._Categorie = n._Categorie;
            a.DateEnvoi = n.DateEnvoi;
            a.NumeroFichierExterne =
                NumeroDepuisIdent(b.template Objet<TXiFichierExterne>(), n.IdentFichierExterne, false, 0,
                                  false, e, this->Table());
            a.LibelleLettreType = n.LibelleLettreType;
            a.NumeroLettreType = NumeroDepuisIdent(b.template Objet<TXiLettreType>(), n.IdentLettreType,
                                                   false, 0, false, e, this->Table());
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(n.ProduitEnvoyeur)>, uint32_t>)
                a.ProduitEnvoyeur = TypeProduitMessage(uint8_t(n.ProduitEnvoyeur));
            else
                a.ProduitEnvoyeur = n.ProduitEnvoyeur;
        }
        if constexpr (requires { n.IdentEntete; }) {
            a.NumeroEntete = NumeroDepuisIdent(b.template Objet<TXiEntete>(), n.IdentEntete, false, 0, false,
                                               e, this->Table());
            a.Media = n.Media;
        } else {
            a.NumeroEntete = 0;
            a.Media = TypeMediaLettreEnvoyee{TypeMediaMessage::MLE_Lettre};
        }
    }
};

#define ORV_NET_MESSAGES_ENVOYES(Classe, Parent) \
    class Classe : public Parent {               \
        ORV_CLASSE(Classe, TNetXiOV)             \
    public:                                      \
        using Parent::Parent;                    \
    }
using TNetLettreEnvoyeeAvant8_0_0_Base = TNetLettreEnvoyee_Base<TypeNetLettreEnvoyeeAvant8_0_0>;
using TNetLettreEnvoyeeAvant9_0_0_Base = TNetLettreEnvoyee_Base<TypeNetLettreEnvoyeeAvant9_0_0>;
using TNetLettreEnvoyeeAvant10_0_0_Base = TNetLettreEnvoyee_Base<TypeNetLettreEnvoyeeAvant10_0_0>;
ORV_NET_MESSAGES_ENVOYES(TNetLettreEnvoyeeAvant8_0_0, TNetLettreEnvoyeeAvant8_0_0_Base);
ORV_NET_MESSAGES_ENVOYES(TNetLettreEnvoyeeAvant9_0_0, TNetLettreEnvoyeeAvant9_0_0_Base);
ORV_NET_MESSAGES_ENVOYES(TNetLettreEnvoyeeAvant10_0_0, TNetLettreEnvoyeeAvant10_0_0_Base);

class TNetLettreEnvoyee : public TNetLettreEnvoyee_Base<TypeNetLettreEnvoyeeCP> {
    ORV_CLASSE(TNetLettreEnvoyee, TNetXiOV)
public:
    using TNetLettreEnvoyee_Base::TNetLettreEnvoyee_Base;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiRessource, TXiEleve, TXiResponsable, TXiPersonnel, TXiEntreprise,
                         TXiMaitreDeStage, TXiFichierExterne, TXiLettreType, TXiEntete>(ALecture);
    }
    void ConvertirArticleEnNet(const TypeLettreEnvoyeeCP& a, TypeNetLettreEnvoyeeCP& n, Ref<IResultat>& e,
                               uint32_t, bool) override {
        TBaseXiOV& b = *BaseOV();
        n.Ident = a.Ident;
        n._GenreDestinataire = a._GenreDestinataire;
        n.IdentDestinataire = IdentPersonne(*this, a._GenreDestinataire, a.NumeroDestinataire, e);
        n._GenreCible = a._GenreCible;
        n.IdentCible = IdentPersonne(*this, a._GenreCible, a.NumeroCible, e);
        n.NomDestinataire = a.NomDestinataire;
        n.NomCible = a.NomCible;
        n.NomClasseCible = a.NomClasseCible;
        n._Categorie = a._Categorie;
        n.DateEnvoi = a.DateEnvoi;
        n.IdentFichierExterne = IdentDepuisNumero(b.Objet<TXiFichierExterne>(), a.NumeroFichierExterne, false,
                                                  0, false, e, Table());
        n.LibelleLettreType = a.LibelleLettreType;
        n.IdentLettreType =
            IdentDepuisNumero(b.Objet<TXiLettreType>(), a.NumeroLettreType, false, 0, false, e, Table());
        n.ProduitEnvoyeur = a.ProduitEnvoyeur;
        n.IdentEntete = IdentDepuisNumero(b.Objet<TXiEntete>(), a.NumeroEntete, false, 0, false, e, Table());
        n.Media = a.Media;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d{
            u"ORV_LETTREENVOYEE"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"GENREDESTINATAIRE"_qs, G::Chaine, 50},
             {u"NOMDESTINATAIRE"_qs, G::Chaine, 30},
             {u"IDENTDESTINATAIRE"_qs, G::Reference},
             {u"GENRECIBLE"_qs, G::Chaine, 50},
             {u"NOMCIBLE"_qs, G::Chaine, 30},
             {u"NOMCLASSECIBLE"_qs, G::Chaine, 73},
             {u"IDENTCIBLE"_qs, G::Reference},
             {u"CATEGORIE"_qs, G::Chaine, 50},
             {u"DATEENVOI"_qs, G::Date},
             {u"IDENTFICHIEREXTERNE"_qs, G::Reference},  // null: a letter sent without a document
             {u"LIBELLELETTRETYPE"_qs, G::Chaine, 40},
             {u"IDENTLETTRETYPE"_qs, G::Reference, 0, true},
             {u"PRODUITENVOYEUR"_qs, G::Chaine, 15},
             {u"IDENTENTETE"_qs, G::Reference},
             {u"MEDIA"_qs, G::Chaine, 50}},
            {{u"FK_LETTREENVOYEEFICHIEREXT"_qs, u"IDENTFICHIEREXTERNE"_qs, u"TXiFichierExterne"_qs},
             {u"FK_LETTREENVOYEELETTRETYPE"_qs, u"IDENTLETTRETYPE"_qs, u"TXiLettreType"_qs},
             {u"FK_LETTREENVOYEEENTETE"_qs, u"IDENTENTETE"_qs, u"TXiEntete"_qs}},
            {}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetLettreEnvoyeeCP*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"GENREDESTINATAIRE"_qs, TexteGenre(n._GenreDestinataire));
        RemplirColonneSQLNet(c, u"NOMDESTINATAIRE"_qs, n.NomDestinataire);
        RemplirColonneSQLNet(c, u"IDENTDESTINATAIRE"_qs, n.IdentDestinataire);
        RemplirColonneSQLNet(c, u"GENRECIBLE"_qs, TexteGenre(n._GenreCible));
        RemplirColonneSQLNet(c, u"NOMCIBLE"_qs, n.NomCible);
        RemplirColonneSQLNet(c, u"NOMCLASSECIBLE"_qs, n.NomClasseCible);
        RemplirColonneSQLNet(c, u"IDENTCIBLE"_qs, n.IdentCible);
        RemplirColonneSQLNet(c, u"CATEGORIE"_qs, TexteCategorie(n._Categorie));
        RemplirColonneSQLNet(c, u"DATEENVOI"_qs, double(n.DateEnvoi));
        RemplirColonneSQLNet(c, u"IDENTFICHIEREXTERNE"_qs, n.IdentFichierExterne);
        RemplirColonneSQLNet(c, u"LIBELLELETTRETYPE"_qs, n.LibelleLettreType);
        RemplirColonneSQLNet(c, u"IDENTLETTRETYPE"_qs, n.IdentLettreType);
        RemplirColonneSQLNet(c, u"PRODUITENVOYEUR"_qs, TexteProduit(n.ProduitEnvoyeur));
        RemplirColonneSQLNet(c, u"IDENTENTETE"_qs, n.IdentEntete);
        RemplirColonneSQLNet(c, u"MEDIA"_qs, MediaEnString(n.Media, true, true));
    }
};

// --- sent SMS ---

struct TypeNetSMSEnvoyeAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte15Ansi SMSMID;
    TDateTime DateEnvoi = 0;
    int32_t GenreDestinataire = 0;
    uint32_t IdentDestinataire = 0;
    uint32_t IdentSMSType = 0;
    TypeChaineCourteAnsi<20> Telephone;
    int32_t CodeStatut = 0;
    TypeChaineCourteAnsi<100> Erreur;
    double Cout = 0;
    TypeChaineCourte160Ansi Texte;
};
ORV_RECORD_NET(TypeNetSMSEnvoyeAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(SMSMID), ORV_CHAMP(DateEnvoi),
               ORV_CHAMP(GenreDestinataire), ORV_CHAMP(IdentDestinataire), ORV_CHAMP(IdentSMSType),
               ORV_CHAMP(Telephone), ORV_CHAMP(CodeStatut), ORV_CHAMP(Erreur), ORV_CHAMP(Cout),
               ORV_CHAMP(Texte));

struct TypeNetSMSEnvoyeAvant9_0_0 {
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
    uint32_t ProduitEnvoyeur = 0;
    bool EstExtrait = false;
};
ORV_RECORD_NET(TypeNetSMSEnvoyeAvant9_0_0, ORV_CHAMP(Ident), ORV_CHAMP(SMSMID), ORV_CHAMP(DateEnvoi),
               ORV_CHAMP(_GenreCible), ORV_CHAMP(NomCible), ORV_CHAMP(NomClasseCible), ORV_CHAMP(IdentCible),
               ORV_CHAMP(_GenreDestinataire), ORV_CHAMP(NomDestinataire), ORV_CHAMP(TelDestinataire),
               ORV_CHAMP(IdentDestinataire), ORV_CHAMP(LibelleSMSType), ORV_CHAMP(IdentSMSType),
               ORV_CHAMP(Texte), ORV_CHAMP(CodeStatut), ORV_CHAMP(Erreur), ORV_CHAMP(Cout),
               ORV_CHAMP(ProduitEnvoyeur), ORV_CHAMP(EstExtrait));

template <class TNet>
class TNetSMSEnvoye_Base
    : public TNetXiOVForme<TypeSMSEnvoyeCP, TNet, std::is_same_v<TNet, TypeNetSMSEnvoyeCP>> {
    using Parent = TNetXiOVForme<TypeSMSEnvoyeCP, TNet, std::is_same_v<TNet, TypeNetSMSEnvoyeCP>>;

public:
    using Parent::Parent;
    void ConvertirNetEnArticle(const TNet& n, TypeSMSEnvoyeCP& a, Ref<IResultat>& e, bool) override {
        auto* modeles = this->BaseOV()->template Objet<TXiSMSType>();
        a.Ident = n.Ident;
        a.DateEnvoi = n.DateEnvoi;
        a.CodeStatut = n.CodeStatut;
        a.Cout = n.Cout;
        a.NumeroSMSType = NumeroDepuisIdent(modeles, n.IdentSMSType, false, 0, false, e, this->Table());
        if constexpr (requires { n.Telephone; }) {
            // Before 8.0.0 the SMS named its recipient only, who is also the person it is
            // about.
            const TDestinataireAncien d =
                DestinataireAncien(*this, n.GenreDestinataire, n.IdentDestinataire, false, e);
            a._GenreDestinataire = a._GenreCible = d.Genre;
            a.NumeroDestinataire = a.NumeroCible = d.Numero;
            a.NomDestinataire = a.NomCible = d.Nom;
            a.NomClasseCible = d.NomClasse;
            a.SMSMID = n.SMSMID.VersChaine();
            a.TelDestinataire = n.Telephone.VersChaine();
            a.Erreur = n.Erreur.VersChaine();
            a.Texte = n.Texte.VersChaine();
            a.LibelleSMSType.clear();
            if (a.NumeroSMSType != 0) {
                TypeSMSTypeCP m;
                modeles->LireArticle(a.NumeroSMSType, m);
                a.LibelleSMSType = m.Libelle;
            }
            a.ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
            a.EstExtrait = true;
        } else {
            // Recipient first, then the person it is about; before 9.0.0 only teachers,
            // students and guardians are looked up.
            constexpr int32_t genres = std::is_same_v<TNet, TypeNetSMSEnvoyeCP> ? 6 : 3;
            a._GenreDestinataire = n._GenreDestinataire;
            a._GenreCible = n._GenreCible;
            a.NumeroDestinataire =
                NumeroPersonne(*this, n._GenreDestinataire, n.IdentDestinataire, false, e, genres);
            a.NumeroCible = NumeroPersonne(*this, n._GenreCible, n.IdentCible, false, e, genres);
            a.SMSMID = n.SMSMID;
            a.NomCible = n.NomCible;
            a.NomClasseCible = n.NomClasseCible;
            a.NomDestinataire = n.NomDestinataire;
            a.TelDestinataire = n.TelDestinataire;
            a.LibelleSMSType = n.LibelleSMSType;
            a.Texte = n.Texte;
            a.Erreur = n.Erreur;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(n.ProduitEnvoyeur)>, uint32_t>)
                a.ProduitEnvoyeur = TypeProduitMessage(uint8_t(n.ProduitEnvoyeur));
            else
                a.ProduitEnvoyeur = n.ProduitEnvoyeur;
            a.EstExtrait = n.EstExtrait;
        }
    }
};
using TNetSMSEnvoyeAvant8_0_0_Base = TNetSMSEnvoye_Base<TypeNetSMSEnvoyeAvant8_0_0>;
using TNetSMSEnvoyeAvant9_0_0_Base = TNetSMSEnvoye_Base<TypeNetSMSEnvoyeAvant9_0_0>;
ORV_NET_MESSAGES_ENVOYES(TNetSMSEnvoyeAvant8_0_0, TNetSMSEnvoyeAvant8_0_0_Base);
ORV_NET_MESSAGES_ENVOYES(TNetSMSEnvoyeAvant9_0_0, TNetSMSEnvoyeAvant9_0_0_Base);
#undef ORV_NET_MESSAGES_ENVOYES

class TNetSMSEnvoye : public TNetSMSEnvoye_Base<TypeNetSMSEnvoyeCP> {
    ORV_CLASSE(TNetSMSEnvoye, TNetXiOV)
public:
    using TNetSMSEnvoye_Base::TNetSMSEnvoye_Base;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiRessource, TXiEleve, TXiResponsable, TXiPersonnel, TXiEntreprise,
                         TXiMaitreDeStage, TXiSMSType>(ALecture);
    }
    void ConvertirArticleEnNet(const TypeSMSEnvoyeCP& a, TypeNetSMSEnvoyeCP& n, Ref<IResultat>& e, uint32_t,
                               bool) override {
        n.Ident = a.Ident;
        n.SMSMID = a.SMSMID;
        n.DateEnvoi = a.DateEnvoi;
        n._GenreCible = a._GenreCible;
        n.NomCible = a.NomCible;
        n.NomClasseCible = a.NomClasseCible;
        n.IdentCible = IdentPersonne(*this, a._GenreCible, a.NumeroCible, e);
        n._GenreDestinataire = a._GenreDestinataire;
        n.NomDestinataire = a.NomDestinataire;
        n.TelDestinataire = a.TelDestinataire;
        n.IdentDestinataire = IdentPersonne(*this, a._GenreDestinataire, a.NumeroDestinataire, e);
        n.LibelleSMSType = a.LibelleSMSType;
        n.IdentSMSType =
            IdentDepuisNumero(BaseOV()->Objet<TXiSMSType>(), a.NumeroSMSType, false, 0, false, e, Table());
        n.Texte = a.Texte;
        n.CodeStatut = a.CodeStatut;
        n.Erreur = a.Erreur;
        n.Cout = a.Cout;
        n.ProduitEnvoyeur = a.ProduitEnvoyeur;
        n.EstExtrait = a.EstExtrait;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d{u"ORV_SMSENVOYE"_qs,
                                          {{u"IDENT"_qs, G::Cardinal, 0, true},
                                           {u"SMSMID"_qs, G::Chaine, 15, true},
                                           {u"DATEENVOI"_qs, G::Date},
                                           {u"GENRECIBLE"_qs, G::Integer},
                                           {u"NOMCIBLE"_qs, G::Chaine, 30},
                                           {u"NOMCLASSECIBLE"_qs, G::Chaine, 73},
                                           {u"IDENTCIBLE"_qs, G::Reference},
                                           {u"GENREDESTINATAIRE"_qs, G::Integer},
                                           {u"NOMDESTINATAIRE"_qs, G::Chaine, 30},
                                           {u"TELDESTINATAIRE"_qs, G::Chaine, 20},
                                           {u"IDENTDESTINATAIRE"_qs, G::Reference, 0, true},
                                           {u"LIBELLESMSTYPE"_qs, G::Chaine, 20},
                                           {u"IDENTSMSTYPE"_qs, G::Reference, 0, true},
                                           {u"TEXTE"_qs, G::Chaine, 160},
                                           {u"CODESTATUT"_qs, G::Integer},
                                           {u"ERREUR"_qs, G::Chaine, 100},
                                           {u"COUT"_qs, G::Double},
                                           {u"ESTEXTRAIT"_qs, G::Booleen}},
                                          {{u"FK_SMSSMSType"_qs, u"IDENTSMSTYPE"_qs, u"TXiSMSType"_qs}},
                                          {{u"IX_ORV_SMSENVOYE"_qs, true, {u"SMSMID"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetSMSEnvoyeCP*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"SMSMID"_qs, n.SMSMID);
        RemplirColonneSQLNet(c, u"DATEENVOI"_qs, double(n.DateEnvoi));
        RemplirColonneSQLNet(c, u"GENRECIBLE"_qs, n._GenreCible);
        RemplirColonneSQLNet(c, u"NOMCIBLE"_qs, n.NomCible);
        RemplirColonneSQLNet(c, u"NOMCLASSECIBLE"_qs, n.NomClasseCible);
        RemplirColonneSQLNet(c, u"IDENTCIBLE"_qs, n.IdentCible);
        RemplirColonneSQLNet(c, u"GENREDESTINATAIRE"_qs, n._GenreDestinataire);
        RemplirColonneSQLNet(c, u"NOMDESTINATAIRE"_qs, n.NomDestinataire);
        RemplirColonneSQLNet(c, u"TELDESTINATAIRE"_qs, n.TelDestinataire);
        RemplirColonneSQLNet(c, u"IDENTDESTINATAIRE"_qs, n.IdentDestinataire);
        RemplirColonneSQLNet(c, u"LIBELLESMSTYPE"_qs, n.LibelleSMSType);
        RemplirColonneSQLNet(c, u"IDENTSMSTYPE"_qs, n.IdentSMSType);
        RemplirColonneSQLNet(c, u"TEXTE"_qs, n.Texte);
        RemplirColonneSQLNet(c, u"CODESTATUT"_qs, n.CodeStatut);
        RemplirColonneSQLNet(c, u"ERREUR"_qs, n.Erreur);
        RemplirColonneSQLNet(c, u"COUT"_qs, n.Cout);
        RemplirColonneSQLNet(c, u"ESTEXTRAIT"_qs, n.EstExtrait);
    }
};

}  // namespace net_messages_envoyes

void DeclarerFormesNetMessagesEnvoyes() {
    using namespace net_messages_envoyes;
    DeclarerFormeNetTableOV(u"LETTREENVOYEE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"LETTREENVOYEE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetLettreEnvoyee>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetLettreEnvoyeeAvant8_0_0>(tag, "7.0.0.0")},
             {{9, 0, 0}, InstanciateurNetXiOV<TNetLettreEnvoyeeAvant9_0_0>(tag, "7.0.0.0")},
             {{10, 0, 0}, InstanciateurNetXiOV<TNetLettreEnvoyeeAvant10_0_0>(tag, "7.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"SMSENVOYE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"SMSENVOYE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetSMSEnvoye>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetSMSEnvoyeAvant8_0_0>(tag, "7.0.0.0")},
             {{9, 0, 0}, InstanciateurNetXiOV<TNetSMSEnvoyeAvant9_0_0>(tag, "7.0.0.0")}});
    });
}

}  // namespace orv
