/*
 * Converts the rows of sent letters and sent SMS between their net records and the articles of the
 * base, with one form for the current layout and one for each older layout. A function registered
 * per table receives the version and picks the form. Forms from 8.0.0 on are driven by a declared
 * list of fields, while those before 8.0.0 are converted by hand, because one stored ident has to
 * fill two people and their names. Those conversions look up resources, students and templates in
 * the base, so these tables must already hold their rows when the messages are read. The SQL
 * descriptions of the two current records, used for the export, are built here too.
 */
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

// --- people by kind ---

// For the older forms from 8.0.0, which look up only the first three kinds (teachers,
// students, guardians) by the genre's low byte; any other kind stays 0 without an error.
template <class CG, class CA, class CN>
constexpr auto PersonneParmiTrois(CG AGenre, CA AArticle, CN ANet, forme::TOptionsReference AOptions) {
    using GIM = TypeGenreIndividuMessage;
    // Only the low byte of the genre selects the table, so a stored value of 257 (0x101) is looked
    // up as kind 1. The options are handed on unchanged; they alone make the letter rule differ
    // from the SMS rule below.
    return ReferenceSelon(
        OctetBas(AGenre), AArticle, ANet, AOptions, Genre<int32_t(GIM::GIM_Enseignant), TXiRessource>(),
        Genre<int32_t(GIM::GIM_Etudiant), TXiEleve>(), Genre<int32_t(GIM::GIM_Parent), TXiResponsable>());
}
// A letter takes a zero person for a missing one; an SMS does not.
inline constexpr auto cPersonneLettreAncienne = [](auto AGenre, auto AArticle, auto ANet) {
    return PersonneParmiTrois(AGenre, AArticle, ANet, cRequise);
};
inline constexpr auto cPersonneSMSAncien = [](auto AGenre, auto AArticle, auto ANet) {
    return PersonneParmiTrois(AGenre, AArticle, ANet, cPeutEtreZero);
};

// The recipient of a record older than 8.0.0: a student (old kind 1) or a teacher (any
// other), with the name and, for a student, the names of the resources they belong to.
struct TDestinataireAncien {
    // An ordinal of TypeGenreIndividuMessage, already translated from the old kind.
    int32_t Genre = 0;
    // 0 when no person was found; both names are then empty.
    uint32_t Numero = 0;
    QString Nom;
    // Stays empty for a teacher.
    QString NomClasse;
};
// Resolves the old kind and ident into a person of the base, with any lookup failure reported
// through e. AZeroManquant says whether an ident of 0 counts as a missing person: the letter form
// passes true, the SMS form false. The genre is filled in even when nobody is found, so a caller
// must test Numero, not Genre, to know whether there is a person.
TDestinataireAncien DestinataireAncien(TNetXiOV& ANet, int32_t AGenreAncien, uint32_t AIdent,
                                       bool AZeroManquant, Ref<IResultat>& e) {
    TBaseXiOV& b = *ANet.BaseOV();
    TDestinataireAncien d;
    // Only the value 1 means a student: 0, 2 or any other value goes to the teacher branch.
    const bool etudiant = AGenreAncien == 1;
    d.Genre =
        int32_t(etudiant ? TypeGenreIndividuMessage::GIM_Etudiant : TypeGenreIndividuMessage::GIM_Enseignant);
    if (etudiant) {
        d.Numero = NumeroDepuisIdent(b.Objet<TXiEleve>(), AIdent, AZeroManquant, 0, false, e, ANet.Table());
        // Without a number there is nothing to look names up with, so the genre alone is returned.
        if (d.Numero == 0) return d;
        // The query objects are tested for null; without them the student keeps a number but has
        // no name or no class names.
        if (auto* visu = b.Objet<TRequetesVisuEleve>()) d.Nom = visu->GetNom(d.Numero);
        if (auto* requetes = b.Objet<TRequetesEleves>()) {
            TypeEnsembleCardinal ressources;
            // Classes, TD groups and options are gathered together, so the "class" text can hold
            // several names: a student in 3A who takes LATIN gets both, separated by a comma, in
            // the order GetItems gives them.
            requetes->GetRessourcesDeEleve(
                d.Numero, {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option},
                ressources);
            QStringList noms;
            auto* xr = b.Objet<TXiRessource>();
            for (uint32_t r : ressources.GetItems()) {
                // Declared inside the loop so that each resource is read into a fresh record.
                TypeRessource ressource;
                xr->LireArticle(r, ressource);
                noms << ressource.Nom;
            }
            d.NomClasse = noms.join(u", "_qs);
        }
    } else {
        // Teachers are rows of the resource table, so their ident is resolved there and the name
        // comes straight from the row.
        auto* xr = b.Objet<TXiRessource>();
        d.Numero = NumeroDepuisIdent(xr, AIdent, AZeroManquant, 0, false, e, ANet.Table());
        if (d.Numero == 0) return d;
        TypeRessource ressource;
        xr->LireArticle(d.Numero, ressource);
        d.Nom = ressource.Nom;
    }
    return d;
}
// ADestinataire into AMessage (a sent letter or SMS), as the person it is about as well.
template <class M>
void PoserDestinataireAncien(M& AMessage, const TDestinataireAncien& ADestinataire) {
    // The old records name one person only, so the same genre, number and name go to both the
    // recipient and the person concerned. The class names exist on the second side only. The
    // telephone of an SMS is not touched here; its caller fills it in.
    AMessage._GenreDestinataire = AMessage._GenreCible = ADestinataire.Genre;
    AMessage.NumeroDestinataire = AMessage.NumeroCible = ADestinataire.Numero;
    AMessage.NomDestinataire = AMessage.NomCible = ADestinataire.Nom;
    AMessage.NomClasseCible = ADestinataire.NomClasse;
}

// The texts of the SQL export: a kind of person, a category, a product.
QString TexteGenre(int32_t AGenre) {
    // The stored genre is a plain integer, so its range is tested before the cast: 5 still gives a
    // text, while 6 or -1 gives an empty one.
    return AGenre >= 0 && AGenre <= 5 ? GenreIndividuMessageEnString(TypeGenreIndividuMessage(AGenre))
                                      : QString();
}
QString TexteCategorie(int32_t ACategorie) {
    // Same guard as for the genre, with 4 as the last category.
    return ACategorie >= 0 && ACategorie <= 4 ? CategorieMessageEnString(TypeCategorieMessage(ACategorie))
                                              : QString();
}
QString TexteProduit(TypeProduitMessage AProduit) {
    // The cast from one product type to the other relies on both giving the same meaning to
    // ordinals 2 to 4. Any other value, such as 1, exports an empty text.
    const auto p = uint8_t(AProduit);
    return p >= 2 && p <= 4 ? NomProduitKestrany(TypeProduitKestrany(p)) : QString();
}
QString TexteMedia(const TypeMediaLettreEnvoyee& AMedia) {
    return MediaEnString(AMedia, true, true);
}

// --- sent letters ---

// A sent letter's document is optional (an e-mail, or a letter whose document was not
// kept, holds 0): its reference is resolved with the zero flag off both ways, where the
// file form of the maker's other products takes 0 for a missing file. Taken as missing,
// every such letter would stop the base from being written. The current form is declared
// (NetTablesMessagesEnvoyes.h); the older ones below keep their own conversions.

struct TypeNetLettreEnvoyeeAvant8_0_0 {
    uint32_t Ident = 0;
    // The old kind, where 1 is a student; it is not an ordinal of TypeGenreIndividuMessage and
    // must go through DestinataireAncien.
    int32_t GenreDestinataire = 0;
    // Despite its name, holds a student's ident when the kind is 1.
    uint32_t IdentRessource = 0;
    TDateTime Date = 0;
    // Part of the stored record, so it has to stay in the layout, but the conversion does not
    // carry it into the article.
    TypeChaineCourteAnsi<50> Commentaire;
    uint32_t IdentFichierExterne = 0;
    uint32_t IdentLettreType = 0;
};
// The list follows the declaration order of the struct. It describes records written by older
// bases, so fields must not be added, removed or moved, even those the conversion ignores.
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
    // The only difference between the two older layouts: a plain 32-bit integer before 9.0.0, a
    // TypeProduitMessage from 9.0.0 until 10.0.0.
    P ProduitEnvoyeur{};
};
using TypeNetLettreEnvoyeeAvant9_0_0 = TypeNetLettreEnvoyeeAvant<uint32_t>;
using TypeNetLettreEnvoyeeAvant10_0_0 = TypeNetLettreEnvoyeeAvant<TypeProduitMessage>;
// One field list for both instantiations, so that they cannot drift apart.
#define ORV_NET_LETTRE_ENVOYEE_AVANT(R)                                                                \
    ORV_RECORD_NET(R, ORV_CHAMP(Ident), ORV_CHAMP(_GenreDestinataire), ORV_CHAMP(NomDestinataire),     \
                   ORV_CHAMP(IdentDestinataire), ORV_CHAMP(_GenreCible), ORV_CHAMP(NomCible),          \
                   ORV_CHAMP(NomClasseCible), ORV_CHAMP(IdentCible), ORV_CHAMP(_Categorie),            \
                   ORV_CHAMP(DateEnvoi), ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(LibelleLettreType), \
                   ORV_CHAMP(IdentLettreType), ORV_CHAMP(ProduitEnvoyeur))
ORV_NET_LETTRE_ENVOYEE_AVANT(TypeNetLettreEnvoyeeAvant9_0_0);
ORV_NET_LETTRE_ENVOYEE_AVANT(TypeNetLettreEnvoyeeAvant10_0_0);
#undef ORV_NET_LETTRE_ENVOYEE_AVANT

}  // namespace net_messages_envoyes

// From 8.0.0 the record names both people; before 10.0.0 only teachers, students and
// guardians are looked up, a zero one taken for missing. It has no header and was always
// a paper letter.
template <class P>
struct TCorrespondance<TypeLettreEnvoyeeCP, net_messages_envoyes::TypeNetLettreEnvoyeeAvant<P>> {
    // The list of fields is shared through ChampsLettreEnvoyee, and the rule for finding a person
    // is passed in as an argument.
    static constexpr auto Champs = ChampsLettreEnvoyee<net_messages_envoyes::TypeNetLettreEnvoyeeAvant<P>>(
        net_messages_envoyes::cPersonneLettreAncienne);
    // Gives a value to the two article fields that these records do not store, once the declared
    // fields are copied. The form before 8.0.0 calls it as well, so a change here affects all the
    // older letters.
    static void ApresLecture(TypeLettreEnvoyeeCP& ALettre) {
        ALettre.NumeroEntete = 0;
        ALettre.Media = TypeMediaLettreEnvoyee{TypeMediaMessage::MLE_Lettre};
    }
};

namespace net_messages_envoyes {

// The sent letters before 8.0.0, which named their recipient only, who is also the person
// the letter is about.
class TNetLettreEnvoyeeAvant8_0_0_Base
    : public TNetXiOVForme<TypeLettreEnvoyeeCP, TypeNetLettreEnvoyeeAvant8_0_0, false> {
    using Parent = TNetXiOVForme<TypeLettreEnvoyeeCP, TypeNetLettreEnvoyeeAvant8_0_0, false>;

public:
    using Parent::Parent;
    // Replaces the declared field copy: people and template are resolved through the base, then
    // the texts the old record did not store are taken from the rows found. The last parameter is
    // not used.
    void ConvertirNetEnArticle(const TypeNetLettreEnvoyeeAvant8_0_0& n, TypeLettreEnvoyeeCP& a,
                               Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *this->BaseOV();
        a.Ident = n.Ident;
        // True makes a letter with a recipient ident of 0 count as having a missing person, the
        // same rule as in the forms from 8.0.0 to 10.0.0.
        PoserDestinataireAncien(a, DestinataireAncien(*this, n.GenreDestinataire, n.IdentRessource, true, e));
        a.DateEnvoi = n.Date;
        a.NumeroFichierExterne = NumeroDepuisIdent(b.template Objet<TXiFichierExterne>(),
                                                   n.IdentFichierExterne, false, 0, false, e, this->Table());
        auto* lettres = b.template Objet<TXiLettreType>();
        // The template is optional like the document, so an ident of 0 is accepted and leaves the
        // number at 0.
        a.NumeroLettreType = NumeroDepuisIdent(lettres, n.IdentLettreType, false, 0, false, e, this->Table());
        // Category and label are first given the values for a letter without a template, then
        // replaced by the template's own when one is found. They come from the template as it
        // stands at reading time, since the old record kept neither.
        a._Categorie = int32_t(TypeCategorieMessage::CM_Divers);
        a.LibelleLettreType.clear();
        if (a.NumeroLettreType != 0) {
            TypeLettreTypeCP l;
            lettres->LireArticle(a.NumeroLettreType, l);
            a._Categorie = l._Categorie;
            a.LibelleLettreType = l.Libelle;
        }
        // The old record has no product field, so every letter read from it is attributed to
        // PKX_OV.
        a.ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
        // Which older record type is named makes no difference, as the function works on the
        // article only.
        TCorrespondance<TypeLettreEnvoyeeCP, TypeNetLettreEnvoyeeAvant9_0_0>::ApresLecture(a);
    }
};

// Gives a hand-written conversion its class declaration and the constructors of its parent. The
// final semicolon is left to the place of use.
#define ORV_NET_MESSAGES_ENVOYES(Classe, Parent) \
    class Classe : public Parent {               \
        ORV_CLASSE(Classe, TNetXiOV)             \
    public:                                      \
        using Parent::Parent;                    \
    }
ORV_NET_MESSAGES_ENVOYES(TNetLettreEnvoyeeAvant8_0_0, TNetLettreEnvoyeeAvant8_0_0_Base);
ORV_FORME_DECLAREE_ANCIENNE(TNetLettreEnvoyeeAvant9_0_0, TypeLettreEnvoyeeCP, TypeNetLettreEnvoyeeAvant9_0_0);
ORV_FORME_DECLAREE_ANCIENNE(TNetLettreEnvoyeeAvant10_0_0, TypeLettreEnvoyeeCP,
                            TypeNetLettreEnvoyeeAvant10_0_0);

ORV_FORME_DECLAREE(TNetLettreEnvoyee, TypeLettreEnvoyeeCP, TypeNetLettreEnvoyeeCP);

// --- sent SMS ---

struct TypeNetSMSEnvoyeAvant8_0_0 {
    uint32_t Ident = 0;
    // The texts of this record are short ANSI strings of bounded length; the conversion turns each
    // into a QString with VersChaine.
    TypeChaineCourte15Ansi SMSMID;
    TDateTime DateEnvoi = 0;
    // The old kind again, 1 for a student and anything else for a teacher.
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

// Layout from 8.0.0 until 9.0.0, with both people and their names stored in the record. The person
// concerned comes before the recipient, the reverse of the letter records, so the two layouts must
// not be aligned with each other.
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
    // A plain 32-bit integer, as in the letters before 9.0.0.
    uint32_t ProduitEnvoyeur = 0;
    bool EstExtrait = false;
};
ORV_RECORD_NET(TypeNetSMSEnvoyeAvant9_0_0, ORV_CHAMP(Ident), ORV_CHAMP(SMSMID), ORV_CHAMP(DateEnvoi),
               ORV_CHAMP(_GenreCible), ORV_CHAMP(NomCible), ORV_CHAMP(NomClasseCible), ORV_CHAMP(IdentCible),
               ORV_CHAMP(_GenreDestinataire), ORV_CHAMP(NomDestinataire), ORV_CHAMP(TelDestinataire),
               ORV_CHAMP(IdentDestinataire), ORV_CHAMP(LibelleSMSType), ORV_CHAMP(IdentSMSType),
               ORV_CHAMP(Texte), ORV_CHAMP(CodeStatut), ORV_CHAMP(Erreur), ORV_CHAMP(Cout),
               ORV_CHAMP(ProduitEnvoyeur), ORV_CHAMP(EstExtrait));

}  // namespace net_messages_envoyes

// Recipient first, then the person it is about; before 9.0.0 only teachers, students and
// guardians are looked up.
template <>
struct TCorrespondance<TypeSMSEnvoyeCP, net_messages_envoyes::TypeNetSMSEnvoyeAvant9_0_0> {
    static constexpr auto Champs = ChampsSMSEnvoye<net_messages_envoyes::TypeNetSMSEnvoyeAvant9_0_0>(
        net_messages_envoyes::cPersonneSMSAncien);
};

namespace net_messages_envoyes {

// The sent SMS before 8.0.0, which named their recipient only, who is also the person the
// SMS is about; the current form is declared (NetTablesMessagesEnvoyes.h).
class TNetSMSEnvoyeAvant8_0_0_Base
    : public TNetXiOVForme<TypeSMSEnvoyeCP, TypeNetSMSEnvoyeAvant8_0_0, false> {
    using Parent = TNetXiOVForme<TypeSMSEnvoyeCP, TypeNetSMSEnvoyeAvant8_0_0, false>;

public:
    using Parent::Parent;
    // Works like the letter conversion, but an SMS takes only the label from its template, having
    // no category to fill. The last parameter is not used.
    void ConvertirNetEnArticle(const TypeNetSMSEnvoyeAvant8_0_0& n, TypeSMSEnvoyeCP& a, Ref<IResultat>& e,
                               bool) override {
        auto* modeles = this->BaseOV()->template Objet<TXiSMSType>();
        a.Ident = n.Ident;
        a.DateEnvoi = n.DateEnvoi;
        a.CodeStatut = n.CodeStatut;
        a.Cout = n.Cout;
        // The number is kept in the article and also decides below whether there is a label to
        // read.
        a.NumeroSMSType = NumeroDepuisIdent(modeles, n.IdentSMSType, false, 0, false, e, this->Table());
        // False, unlike the letters: an SMS whose recipient ident is 0 is accepted and simply has
        // no person.
        PoserDestinataireAncien(
            a, DestinataireAncien(*this, n.GenreDestinataire, n.IdentDestinataire, false, e));
        a.SMSMID = n.SMSMID.VersChaine();
        a.TelDestinataire = n.Telephone.VersChaine();
        a.Erreur = n.Erreur.VersChaine();
        a.Texte = n.Texte.VersChaine();
        // Cleared first, so an SMS without a template ends with an empty label whatever the
        // article held before.
        a.LibelleSMSType.clear();
        if (a.NumeroSMSType != 0) {
            TypeSMSTypeCP m;
            modeles->LireArticle(a.NumeroSMSType, m);
            a.LibelleSMSType = m.Libelle;
        }
        // Neither the product nor the extraction flag is stored in this record, so every SMS read
        // from it gets these two fixed values.
        a.ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
        a.EstExtrait = true;
    }
};
ORV_NET_MESSAGES_ENVOYES(TNetSMSEnvoyeAvant8_0_0, TNetSMSEnvoyeAvant8_0_0_Base);
ORV_FORME_DECLAREE_ANCIENNE(TNetSMSEnvoyeAvant9_0_0, TypeSMSEnvoyeCP, TypeNetSMSEnvoyeAvant9_0_0);
#undef ORV_NET_MESSAGES_ENVOYES

ORV_FORME_DECLAREE(TNetSMSEnvoye, TypeSMSEnvoyeCP, TypeNetSMSEnvoyeCP);

}  // namespace net_messages_envoyes

// Genre, category, product and media are exported as texts through the functions above, so a value
// outside their ranges shows as an empty text. Foreign keys cover the document, the template and
// the header. The idents of the two people have none, because the table they refer to depends on
// the genre of the row.
TDescriptionSQLDeclaree TCorrespondance<TypeLettreEnvoyeeCP, TypeNetLettreEnvoyeeCP>::SQL() {
    using namespace net_messages_envoyes;
    return {
        u"ORV_LETTREENVOYEE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true),
         ColonneTexte<N>(u"GENREDESTINATAIRE", &N::_GenreDestinataire, 50, &TexteGenre),
         Colonne<N>(u"NOMDESTINATAIRE", &N::NomDestinataire, 30),
         Colonne<N>(u"IDENTDESTINATAIRE", &N::IdentDestinataire),
         ColonneTexte<N>(u"GENRECIBLE", &N::_GenreCible, 50, &TexteGenre),
         Colonne<N>(u"NOMCIBLE", &N::NomCible, 30), Colonne<N>(u"NOMCLASSECIBLE", &N::NomClasseCible, 73),
         Colonne<N>(u"IDENTCIBLE", &N::IdentCible),
         ColonneTexte<N>(u"CATEGORIE", &N::_Categorie, 50, &TexteCategorie),
         ColonneDate<N>(u"DATEENVOI", &N::DateEnvoi),
         // null: a letter sent without a document
         Colonne<N>(u"IDENTFICHIEREXTERNE", &N::IdentFichierExterne),
         Colonne<N>(u"LIBELLELETTRETYPE", &N::LibelleLettreType, 40),
         Colonne<N>(u"IDENTLETTRETYPE", &N::IdentLettreType, 0, true),
         ColonneTexte<N>(u"PRODUITENVOYEUR", &N::ProduitEnvoyeur, 15, &TexteProduit),
         Colonne<N>(u"IDENTENTETE", &N::IdentEntete), ColonneTexte<N>(u"MEDIA", &N::Media, 50, &TexteMedia)},
        {{u"FK_LETTREENVOYEEFICHIEREXT", u"IDENTFICHIEREXTERNE"},
         {u"FK_LETTREENVOYEELETTRETYPE", u"IDENTLETTRETYPE"},
         {u"FK_LETTREENVOYEEENTETE", u"IDENTENTETE"}},
        {}};
}

// Unlike the letters, the genres are exported as their integer values, and there is no column for
// the product. An empty SMSMID is written as null, so SMS without one do not put an empty text in
// the index declared on that column.
TDescriptionSQLDeclaree TCorrespondance<TypeSMSEnvoyeCP, TypeNetSMSEnvoyeCP>::SQL() {
    return {
        u"ORV_SMSENVOYE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), ColonneVideEnNull<N>(u"SMSMID", &N::SMSMID, 15),
         ColonneDate<N>(u"DATEENVOI", &N::DateEnvoi), Colonne<N>(u"GENRECIBLE", &N::_GenreCible),
         Colonne<N>(u"NOMCIBLE", &N::NomCible, 30), Colonne<N>(u"NOMCLASSECIBLE", &N::NomClasseCible, 73),
         Colonne<N>(u"IDENTCIBLE", &N::IdentCible), Colonne<N>(u"GENREDESTINATAIRE", &N::_GenreDestinataire),
         Colonne<N>(u"NOMDESTINATAIRE", &N::NomDestinataire, 30),
         Colonne<N>(u"TELDESTINATAIRE", &N::TelDestinataire, 20),
         Colonne<N>(u"IDENTDESTINATAIRE", &N::IdentDestinataire, 0, true),
         Colonne<N>(u"LIBELLESMSTYPE", &N::LibelleSMSType, 20),
         Colonne<N>(u"IDENTSMSTYPE", &N::IdentSMSType, 0, true), Colonne<N>(u"TEXTE", &N::Texte, 160),
         Colonne<N>(u"CODESTATUT", &N::CodeStatut), Colonne<N>(u"ERREUR", &N::Erreur, 100),
         Colonne<N>(u"COUT", &N::Cout), Colonne<N>(u"ESTEXTRAIT", &N::EstExtrait)},
        {{u"FK_SMSSMSType", u"IDENTSMSTYPE"}},
        {{u"IX_ORV_SMSENVOYE"_qs, true, {u"SMSMID"_qs}}}};
}

// Checks the declared forms, then registers one choosing function per table. The two forms before
// 8.0.0 are not in the checks, since they have no declared list of fields.
void DeclarerFormesNetMessagesEnvoyes() {
    using namespace net_messages_envoyes;
    VerifierFormeDeclaree<TNetLettreEnvoyee>();
    VerifierFormeDeclaree<TNetSMSEnvoye>();
    VerifierFormeDeclaree<TNetLettreEnvoyeeAvant9_0_0>();
    VerifierFormeDeclaree<TNetLettreEnvoyeeAvant10_0_0>();
    VerifierFormeDeclaree<TNetSMSEnvoyeAvant9_0_0>();
    DeclarerFormeNetTableOV(u"LETTREENVOYEE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"LETTREENVOYEE"_qs;
        // Each version in the list is the first one that no longer uses the form beside it. 7.0.0
        // thus takes the form before 8.0.0, 8.0.0 the one before 9.0.0, 9.0.0 the one before
        // 10.0.0, and 10.0.0 the current form. A new layout needs its own entry here, with the
        // limits kept in ascending order.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetLettreEnvoyee>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetLettreEnvoyeeAvant8_0_0>(tag, "7.0.0.0")},
             {{9, 0, 0}, InstanciateurNetXiOV<TNetLettreEnvoyeeAvant9_0_0>(tag, "7.0.0.0")},
             {{10, 0, 0}, InstanciateurNetXiOV<TNetLettreEnvoyeeAvant10_0_0>(tag, "7.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"SMSENVOYE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"SMSENVOYE"_qs;
        // The SMS record has no change at 10.0.0, so 9.0.0 already takes the current form, where a
        // letter of that version still takes an older one.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetSMSEnvoye>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetSMSEnvoyeAvant8_0_0>(tag, "7.0.0.0")},
             {{9, 0, 0}, InstanciateurNetXiOV<TNetSMSEnvoyeAvant9_0_0>(tag, "7.0.0.0")}});
    });
}

}  // namespace orv
