/*
 * Carries document headers and the letter, SMS and e-mail templates between their net records and
 * the model's records, describes their SQL export, and makes the rows a new base starts with.
 * DeclarerFormesNetMessages is the entry: it registers one factory per table tag, and for letters
 * and SMS the factory picks the current or an older form from the version it receives. The older
 * forms work out in ConvertirNetEnArticle what their layout did not hold; the current ones rest on
 * the TCorrespondance tables, three of whose SQL() are defined here. Initial rows go through the
 * base's services, obtained by ServiceMessages, so that a missing service or a refusal skips a row
 * and leaves the base usable.
 */
#include "netforms/NetTablesMessages.h"

#include <algorithm>
#include <vector>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/FichierExterne.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ChainesCourtesNet.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"

namespace orv {

int32_t OrigineCreationLettreTypeEnEntier(TypeOrigineCreationLettreType AValeur) {
    return ValeurEnumereeEnEntier(AValeur);
}
int32_t OrigineCreationSMSTypeEnEntier(TypeOrigineCreationSMSType AValeur) {
    return ValeurEnumereeEnEntier(AValeur);
}
int32_t OrigineCreationMailTypeEnEntier(TypeOrigineCreationMailType AValeur) {
    return ValeurEnumereeEnEntier(AValeur);
}

// Several origins share one text: 1, 4 and 5 all give the password label. The text is more than an
// export value, since AjouterLettreType looks up and names the predefined templates by it; two
// templates with one label are then told apart by their recipient. A code outside 0 to 9 gives an
// empty string.
QString LibelleOrigineCreationLettreType(int32_t AOrigine) {
    switch (AOrigine) {
        case 0:
            return LoadResString(NetTableOV_LettreType_RS_Utilisateur);
        case 1:
        case 4:
        case 5:
            return LoadResString(NetTableOV_LettreType_RS_MotDePasse);
        case 2:
        case 3:
            return LoadResString(NetTableOV_LettreType_RS_ReleveAbsences);
        case 6:
        case 7:
            return LoadResString(NetTableOV_LettreType_RS_SuiviAbsenteisme);
        case 8:
        case 9:
            return LoadResString(NetTableOV_LettreType_RS_DemandeJustificatif);
        default:
            return {};
    }
}
// Origin 0 borrows the "user" text of the letter templates, so the exports use one wording. Codes
// other than 0 and 1 give an empty string.
QString LibelleOrigineCreationSMSType(int32_t AOrigine) {
    switch (AOrigine) {
        case 0:
            return LoadResString(NetTableOV_LettreType_RS_Utilisateur);
        case 1:
            return LoadResString(NetTableOV_SMSType_RS_BonneRentree);
        default:
            return {};
    }
}
QString LibelleOrigineCreationMailType(int32_t AOrigine) {
    return AOrigine == 0 ? LoadResString(NetTableOV_LettreType_RS_Utilisateur) : QString();
}

namespace net_messages {

using G = TypeColonneSQLNet;
using GIM = TypeGenreIndividuMessage;

// This product in a set of products.
TypeProduitsMessage ProduitsOV() {
    TypeProduitsMessage p;
    p.Inclure(int64_t(TypeProduitMessage::PKX_OV));
    return p;
}

// The texts of the SQL export; empty outside each type.
QString TexteGenreMessage(int32_t AGenre) {
    // The range is checked before the cast, because the code comes from a stored record and may
    // match no enumerator: 5 is converted, while 6 or -1 leaves the column empty.
    return AGenre >= 0 && AGenre <= 5 ? GenreIndividuMessageEnString(GIM(AGenre)) : QString();
}
QString TexteCategorieMessage(int32_t ACategorie) {
    return ACategorie >= 0 && ACategorie <= 4 ? CategorieMessageEnString(TypeCategorieMessage(ACategorie))
                                              : QString();
}
QString TexteOptionsVisibilite(uint32_t AOptions) {
    // Bit 0 alone decides: 1 and 3 both give the students' text, 0 and 2 give an empty one.
    return (AOptions & 1) ? OptionVisibiliteMessageEnString(TypeOptionVisibiliteMessage::OVM_Etudiants)
                          : QString();
}

// The students' visibility of a template from an older base: students and their parents
// see what is written to them.
uint32_t OptionsVisibiliteAnciennes(int32_t AGenreDestinataire) {
    // The 1 is the same bit 0 that TexteOptionsVisibilite reads as OVM_Etudiants. A student or
    // parent recipient gives 1; a teacher gives 0.
    return AGenreDestinataire == int32_t(GIM::GIM_Etudiant) || AGenreDestinataire == int32_t(GIM::GIM_Parent)
               ? 1u
               : 0u;
}

// A service of the base's list, nil when the list does not hold it; journalled then, the
// step it serves being skipped. Optional on purpose: the initial rows also run while a base
// is read from its file, before the instantiator gives it its services; the rows were made
// through them when the base was created, so a read has nothing to make.
template <class I>
Ref<I> ServiceMessages(TBaseXiOV& ABase, const char16_t* AEtape) {
    Ref<I> service;
    try {
        service = ServiceDeLaBase<I>(ABase.ProxiesServices());
    } catch (const std::bad_alloc&) {
        // Running out of memory must not pass for a missing service, so it leaves here before the
        // general handler can turn it into nil.
        throw;
    } catch (const std::exception&) {
        // A service that cannot be reached is as good as missing.
        service = nullptr;
    }
    // A null AEtape keeps the journal silent. The ArticlesInitiauxHorsTable methods pass null
    // because they merely ask whether the service is there and skip no step.
    if (!service && AEtape)
        TraceurParDefaut()->TracerChaine(QString::fromUtf16(AEtape) + u" : service absent, étape ignorée"_qs);
    return service;
}

// --- headers ---

class TNetEntete final : public TFormeDeclaree<TypeEnteteCP, TypeNetEnteteCP> {
    ORV_CLASSE(TNetEntete, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    // The second font and the logo have no column.
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        // Built on the first call and shared by the later ones. The names declared here are the
        // ones RemplirLigneSQL fills, so a column added, renamed or removed must change in both
        // places.
        static const TDescriptionSQLNet d = [] {
            TDescriptionSQLNet r{u"ORV_ENTETE"_qs,
                                 {{u"IDENT"_qs, G::Cardinal, 0, true},
                                  {u"ORIGINECREATION"_qs, G::Integer},
                                  {u"LIBELLE"_qs, G::Chaine, 255},
                                  {u"AFFICHERLELOGO"_qs, G::Booleen},
                                  {u"TAILLER"_qs, G::Cardinal},
                                  {u"TAILLEB"_qs, G::Cardinal},
                                  {u"AFFICHERLETEXTE"_qs, G::Booleen},
                                  {u"PROPORTIONS"_qs, G::Booleen},
                                  {u"AFFICHAGEADROITE"_qs, G::Booleen},
                                  {u"AFFICHAGECADRE"_qs, G::Booleen}},
                                 {},
                                 {}};
            // Each of the five text lines adds five columns, and the first adds its font as a
            // sixth. With the ten fixed columns and the alignment that makes 10 + 26 + 1 = 37.
            for (int i = 1; i <= 5; ++i) {
                r.Colonnes.push_back({u"TEXTE_%1"_qs.arg(i), G::Chaine, 255});
                r.Colonnes.push_back({u"AUTORISETEXTE_%1"_qs.arg(i), G::Booleen});
                if (i == 1) r.Colonnes.push_back({u"POLICE_%1"_qs.arg(i), G::Chaine, 255});
                r.Colonnes.push_back({u"HEIGHT_%1"_qs.arg(i), G::Integer});
                r.Colonnes.push_back({u"STYLE_%1"_qs.arg(i), G::Integer});
                r.Colonnes.push_back({u"COULEUR_%1"_qs.arg(i), G::Couleur});
            }
            r.Colonnes.push_back({u"ALIGNEMENTTEXTE"_qs, G::Integer});
            return r;
        }();
        return DeclarerTableSQLNet(d, s, t);
    }
    // ANet arrives untyped and must point to a TypeNetEnteteCP; the cast checks nothing. Values
    // are written in the order in which DeclarerStructureSQL declares their columns.
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetEnteteCP*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"ORIGINECREATION"_qs, int32_t(n.OrigineCreation));
        RemplirColonneSQLNet(c, u"LIBELLE"_qs, n.Libelle);
        RemplirColonneSQLNet(c, u"AFFICHERLELOGO"_qs, n.AfficherLeLogo);
        RemplirColonneSQLNet(c, u"TAILLER"_qs, n.TailleR);
        RemplirColonneSQLNet(c, u"TAILLEB"_qs, n.TailleB);
        RemplirColonneSQLNet(c, u"AFFICHERLETEXTE"_qs, n.AfficherLeTexte);
        RemplirColonneSQLNet(c, u"PROPORTIONS"_qs, n.Proportions);
        RemplirColonneSQLNet(c, u"AFFICHAGEADROITE"_qs, n.AffichageADroite);
        RemplirColonneSQLNet(c, u"AFFICHAGECADRE"_qs, n.AffichageCadre);
        for (size_t i = 0; i < 5; ++i) {
            // Columns count from 1 and the arrays from 0: Texte[0] goes to TEXTE_1 and Texte[4] to
            // TEXTE_5.
            const int rang = int(i) + 1;
            RemplirColonneSQLNet(c, u"TEXTE_%1"_qs.arg(rang), n.Texte[i]);
            RemplirColonneSQLNet(c, u"AUTORISETEXTE_%1"_qs.arg(rang), n.AutorisationTexte[i]);
            if (i == 0) RemplirColonneSQLNet(c, u"POLICE_1"_qs, n.Police[0]);
            RemplirColonneSQLNet(c, u"HEIGHT_%1"_qs.arg(rang), int32_t(n.Height[i]));
            RemplirColonneSQLNet(c, u"STYLE_%1"_qs.arg(rang), int32_t(n.Style[i]));
            RemplirColonneSQLNet(c, u"COULEUR_%1"_qs.arg(rang), n.Couleur[i]);
        }
        RemplirColonneSQLNet(c, u"ALIGNEMENTTEXTE"_qs, int32_t(n.AlignementTexte));
    }
};

// The principal header: created through the header service in mode 0 when the base has
// none; in every mode the header table learns its number.
class TGestionnaireArticlesInitiauxEntete : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CreerArticlesInitiaux(bool ASansCreation) override {
        auto* entetes = BaseOV()->Objet<TXiEntete>();
        // Searching first keeps a second run from making a second principal header; 0 means that
        // none was found.
        TNumero<TXiEntete> n = entetes->ChercherEntetePrincipale();
        if (n == 0 && !ASansCreation)
            if (Ref<IServiceEntete> service =
                    ServiceMessages<IServiceEntete>(*BaseOV(), u"En-tête principal")) {
                try {
                    TypeEnteteCP e;
                    // The defaults go in first, so that the origin and label set next stand
                    // whatever this call writes.
                    entetes->InitialiserArticle(&e);
                    e.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
                    e.Libelle = LoadResString(TableOV_Entete_RS_NomEntetePrincipale);
                    // The new header's number comes back in n. The handler below sets n to 0 again
                    // because a call that threw may already have written to it.
                    service->CreerSurModele(e, n);
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception&) {
                    // Refused: the base goes on without a principal header.
                    n = 0;
                }
            }
        // Also reached without creation and after a refusal, so the table is told 0 when there is
        // no principal header rather than keeping a number from before.
        entetes->SetNumeroEntetePrincipale(n);
    }
    // Foretells whether CreerArticlesInitiaux would go to the service: creation allowed, no
    // principal header, service offered. The conditions must stay in step with that method. The
    // mode is tested first, which spares the search and the service lookup when nothing may be
    // created.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        return !ASansCreation && BaseOV()->Objet<TXiEntete>()->ChercherEntetePrincipale() == 0 &&
               ServiceMessages<IServiceEntete>(*BaseOV(), nullptr);
    }
};

// --- letter templates ---

struct TypeNetLettreTypeAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourteAnsi<40> Libelle;
    // 1 stands for a password letter; the conversion files any other value under CM_Divers.
    int32_t Categorie = 0;
    // 1 stands for a student; the conversion takes any other value for a teacher.
    int32_t Destinataire = 0;
    uint32_t IdentFichierExterne = 0;
    TDateTime DateCreation = 0;
    bool EstModifiable = false;
    // TNetLettreType_Base recognises the layout before 8.0.0 by the presence of this field, so a
    // newer record must not have a field of this name.
    bool EstDefaut = false;
};
ORV_RECORD_NET(TypeNetLettreTypeAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Categorie),
               ORV_CHAMP(Destinataire), ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(DateCreation),
               ORV_CHAMP(EstModifiable), ORV_CHAMP(EstDefaut));

// The two 51-byte forms: the current fields up to FichierPresent, the visibility an Integer.
struct TypeNetLettreTypeAvant10_0_0 {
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
    // Read in two ways: the 9.0.0 form accepts nothing but the value 1 as visible, while the
    // 10.0.0 form takes the integer over as a set of bits.
    int32_t _OptionsVisibilite = 0;
    bool FichierPresent = false;
};
ORV_RECORD_NET(TypeNetLettreTypeAvant10_0_0, ORV_CHAMP(Ident), ORV_CHAMP(_OrigineCreation),
               ORV_CHAMP(Libelle), ORV_CHAMP(_Categorie), ORV_CHAMP(IdentLettreTypeSuivante),
               ORV_CHAMP(DelaiLettreTypeSuivante), ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(DateCreation),
               ORV_CHAMP(_GenreDestinataire), ORV_CHAMP(_GenreCible), ORV_CHAMP(ProposeeParDefaut),
               ORV_CHAMP(ProduitsUtilisateurs), ORV_CHAMP(_OptionsVisibilite), ORV_CHAMP(FichierPresent));
// Adds no field. It exists as a distinct type so that the conversion can tell the two forms apart
// at compile time and read the visibility differently.
struct TypeNetLettreTypeAvant9_0_0 : TypeNetLettreTypeAvant10_0_0 {};
ORV_RECORD_NET(TypeNetLettreTypeAvant9_0_0, ORV_CHAMP(Ident), ORV_CHAMP(_OrigineCreation), ORV_CHAMP(Libelle),
               ORV_CHAMP(_Categorie), ORV_CHAMP(IdentLettreTypeSuivante), ORV_CHAMP(DelaiLettreTypeSuivante),
               ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(DateCreation), ORV_CHAMP(_GenreDestinataire),
               ORV_CHAMP(_GenreCible), ORV_CHAMP(ProposeeParDefaut), ORV_CHAMP(ProduitsUtilisateurs),
               ORV_CHAMP(_OptionsVisibilite), ORV_CHAMP(FichierPresent));

// The older forms of the letter templates, on net record TNet.
template <class TNet>
class TNetLettreType_Base : public TNetXiOVForme<TypeLettreTypeCP, TNet, false> {
    using Parent = TNetXiOVForme<TypeLettreTypeCP, TNet, false>;

public:
    using Parent::Parent;
    // Fills a current record from an older one: the fields common to the layouts first, then one
    // of two branches chosen at compile time. Both branches set the same twelve fields, so nothing
    // is left over from the record's earlier content; a field added to one must be added to the
    // other.
    void ConvertirNetEnArticle(const TNet& n, TypeLettreTypeCP& a, Ref<IResultat>& e, bool) override {
        auto* fichiers = this->BaseOV()->template Objet<TXiFichierExterne>();
        a.Ident = n.Ident;
        // The net record names its file by ident, the article by its number in the external file
        // table. This comes before the branches because FichierPresentAncien needs the number.
        a.NumeroFichierExterne =
            NumeroDepuisIdent(fichiers, n.IdentFichierExterne, true, 0, false, e, this->Table());
        a.DateCreation = n.DateCreation;
        a.EstExtrait = true;
        // The test is made on the type, not on the value. The branch not taken is never
        // instantiated, which lets each branch name fields that the other record lacks.
        if constexpr (requires { n.EstDefaut; }) {
            // Converted before the origin is worked out, since the origin is told by comparing
            // this text.
            a.Libelle = n.Libelle.VersChaine();
            // Before 8.0.0 the password letter was told by its name alone. Compared as
            // the texts stand: case counts, and an exact match is what a locale-aware
            // comparison that counts case finds equal.
            a._OrigineCreation = int32_t(a.Libelle == LoadResString(NetTableOV_LettreType_RS_MotDePasse)
                                             ? TypeOrigineCreationLettreType::OCLT_Pre_EnsMotDePasse
                                             : TypeOrigineCreationLettreType::OCLT_Utilisateur);
            // Value 1 becomes the password category; 0, 2 or anything else becomes CM_Divers.
            a._Categorie = int32_t(n.Categorie == 1 ? TypeCategorieMessage::CM_MotDePasse
                                                    : TypeCategorieMessage::CM_Divers);
            // The old layout knows no follow-up letter, so there is neither a next template nor a
            // delay.
            a.IdentLettreTypeSuivante = 0;
            a.DelaiLettreTypeSuivante = 0;
            // Destinataire 1 gives GIM_Etudiant, then the same target and visibility 1 below.
            // Destinataire 0 gives GIM_Enseignant, the same target and visibility 0.
            a._GenreDestinataire = int32_t(n.Destinataire == 1 ? GIM::GIM_Etudiant : GIM::GIM_Enseignant);
            // The old layout does not separate the person written to from the person written
            // about, so one field serves for both.
            a._GenreCible = a._GenreDestinataire;
            a.ProposeeParDefaut = n.EstDefaut;
            a.ProduitsUtilisateurs = ProduitsOV();
            // Must follow the recipient's assignment above, from which the visibility is worked
            // out.
            a._OptionsVisibilite = OptionsVisibiliteAnciennes(a._GenreDestinataire);
            // This layout carries no presence flag, so the answer comes from the external file
            // table, through a list kept from one row to the next.
            a.FichierPresent = FichierPresentAncien(fichiers, a.NumeroFichierExterne);
            a.NumeroEntete = 0;
        } else {
            // From 8.0.0 on the codes are already the current ones and are copied as they stand,
            // without a range check; the text functions of the SQL export turn unknown codes into
            // empty texts.
            a._OrigineCreation = n._OrigineCreation;
            a.Libelle = n.Libelle;
            a._Categorie = n._Categorie;
            a.IdentLettreTypeSuivante = n.IdentLettreTypeSuivante;
            a.DelaiLettreTypeSuivante = n.DelaiLettreTypeSuivante;
            a._GenreDestinataire = n._GenreDestinataire;
            a._GenreCible = n._GenreCible;
            a.ProposeeParDefaut = n.ProposeeParDefaut;
            a.ProduitsUtilisateurs = n.ProduitsUtilisateurs;
            // The form before 9.0.0 counts exactly 1 as visible to students, so a stored 3 becomes
            // 0. The form before 10.0.0 keeps the bits, and a 3 stays 3.
            if constexpr (std::is_same_v<TNet, TypeNetLettreTypeAvant9_0_0>)
                a._OptionsVisibilite = n._OptionsVisibilite == 1 ? 1u : 0u;
            else
                a._OptionsVisibilite = uint32_t(n._OptionsVisibilite);
            a.FichierPresent = n.FichierPresent;
            // The older layouts have no header field; 0 means that the template uses none.
            a.NumeroEntete = 0;
        }
    }

private:
    // Whether the template's file is among the letter files (kind 2) present on disk.
    bool FichierPresentAncien(TXiFichierExterne* AFichiers, uint32_t ANumero) {
        // Number 0 is a template without a file, which cannot be present. The table itself may be
        // null and is tested before its first use.
        if (ANumero == 0 || !AFichiers) return false;
        // The lists are fetched once, for the first row that has a file, and serve the rest of
        // this object's life. A file that appears or vanishes afterwards does not change the
        // answers.
        if (!FPresentsFaits) {
            std::vector<uint32_t> absents;
            AFichiers->FichiersDuGenre(2, FPresents);
            AFichiers->FichiersAbsents(2, absents);
            // Both lists must be ascending for set_difference, whose ascending result is in turn
            // what binary_search needs. With files 3, 5 and 8 of which 5 is absent, the result is
            // 3 and 8, and a template on file 5 is told not present.
            std::sort(FPresents.begin(), FPresents.end());
            std::sort(absents.begin(), absents.end());
            // A separate vector, because set_difference may not write into a range it is reading;
            // the result replaces FPresents afterwards.
            std::vector<uint32_t> presents;
            std::set_difference(FPresents.begin(), FPresents.end(), absents.begin(), absents.end(),
                                std::back_inserter(presents));
            FPresents = std::move(presents);
            FPresentsFaits = true;
        }
        return std::binary_search(FPresents.begin(), FPresents.end(), ANumero);
    }
    std::vector<uint32_t> FPresents;  // ascending, once worked out for the read
    // A flag of its own rather than a test for an empty list: a base without any letter file on
    // disk has an empty list, which would otherwise be worked out again for each row.
    bool FPresentsFaits = false;
};

// Parent is replaced as text, so the using line becomes Name::Name, which inherits the
// constructors when both parts are the same plain identifier. A template instance cannot be
// written that way, hence the aliases declared before the macro is used.
#define ORV_NET_MESSAGES(Classe, Parent) \
    class Classe : public Parent {       \
        ORV_CLASSE(Classe, TNetXiOV)     \
    public:                              \
        using Parent::Parent;            \
    }
using TNetLettreTypeAvant8_0_0_Base = TNetLettreType_Base<TypeNetLettreTypeAvant8_0_0>;
using TNetLettreTypeAvant9_0_0_Base = TNetLettreType_Base<TypeNetLettreTypeAvant9_0_0>;
using TNetLettreTypeAvant10_0_0_Base = TNetLettreType_Base<TypeNetLettreTypeAvant10_0_0>;
ORV_NET_MESSAGES(TNetLettreTypeAvant8_0_0, TNetLettreTypeAvant8_0_0_Base);
ORV_NET_MESSAGES(TNetLettreTypeAvant9_0_0, TNetLettreTypeAvant9_0_0_Base);
ORV_NET_MESSAGES(TNetLettreTypeAvant10_0_0, TNetLettreTypeAvant10_0_0_Base);

// A template read from the base is marked so.
class TNetLettreType final : public TFormeDeclaree<TypeLettreTypeCP, TypeNetLettreTypeCP> {
    ORV_CLASSE(TNetLettreType, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    // The mark is set after the parent's conversion, so that nothing the parent writes can undo
    // it.
    void ConvertirNetEnArticle(const TypeNetLettreTypeCP& n, TypeLettreTypeCP& a, Ref<IResultat>& e,
                               bool AMode) override {
        TFormeDeclaree::ConvertirNetEnArticle(n, a, e, AMode);
        a.EstExtrait = true;
    }

protected:
    // The second way into the conversion, with a net record that may be modified. It sets the mark
    // as well, so that the result does not depend on which of the two is called.
    void ConvertirNetLuEnArticle(TypeNetLettreTypeCP& n, TypeLettreTypeCP& a, Ref<IResultat>& e,
                                 bool AMode) override {
        TFormeDeclaree::ConvertirNetLuEnArticle(n, a, e, AMode);
        a.EstExtrait = true;
    }
};

// The predefined letter templates, in the order they are made.
struct TLettreTypePredefinie {
    // Decides the label, through LibelleOrigineCreationLettreType; the label and Destinataire
    // together are the key by which the template is found again.
    TypeOrigineCreationLettreType Origine;
    // The name within the letters' folder, used to read the content and handed to the service
    // again when the template is made.
    const char16_t* Fichier;
    GIM Destinataire;
    // The person the letter is about. It differs from the recipient in the parents' letters, which
    // are sent to GIM_Parent and concern GIM_Etudiant.
    GIM Cible;
    TypeCategorieMessage Categorie;
    bool PourEtudiants;  // the visibility option OVM_Etudiants
};
// Each entry needs its own pair of label and recipient. If two shared a pair, the second would
// find the first one's template and never be made. The category does not help here: CM_Absence
// covers both the absence statements and the requests for justification.
constexpr TLettreTypePredefinie cLettresTypesPredefinies[] = {
    {TypeOrigineCreationLettreType::OCLT_Pre_EnsMotDePasse, u"ENS_MOTDEPASSE.COU", GIM::GIM_Enseignant,
     GIM::GIM_Enseignant, TypeCategorieMessage::CM_MotDePasse, false},
    {TypeOrigineCreationLettreType::OCLT_Pre_EtuMotDePasse, u"ETU_MOTDEPASSE.COU", GIM::GIM_Etudiant,
     GIM::GIM_Etudiant, TypeCategorieMessage::CM_MotDePasse, true},
    {TypeOrigineCreationLettreType::OCLT_Pre_EtuReleveAbs, u"ETU_RELEVEABS.COU", GIM::GIM_Etudiant,
     GIM::GIM_Etudiant, TypeCategorieMessage::CM_Absence, true},
    {TypeOrigineCreationLettreType::OCLT_Pre_ParReleveAbs, u"PAR_RELEVEABS.COU", GIM::GIM_Parent,
     GIM::GIM_Etudiant, TypeCategorieMessage::CM_Absence, true},
    {TypeOrigineCreationLettreType::OCLT_Pre_EtuAbsenteisme, u"ETU_ABSENTEISME.COU", GIM::GIM_Etudiant,
     GIM::GIM_Etudiant, TypeCategorieMessage::CM_Absenteisme, true},
    {TypeOrigineCreationLettreType::OCLT_Pre_ParAbsenteisme, u"PAR_ABSENTEISME.COU", GIM::GIM_Parent,
     GIM::GIM_Etudiant, TypeCategorieMessage::CM_Absenteisme, true},
    {TypeOrigineCreationLettreType::OCLT_Pre_EtuDemandeJustif, u"ETU_DEMANDEJUSTIF.COU", GIM::GIM_Etudiant,
     GIM::GIM_Etudiant, TypeCategorieMessage::CM_Absence, true},
    {TypeOrigineCreationLettreType::OCLT_Pre_ParDemandeJustif, u"PAR_DEMANDEJUSTIF.COU", GIM::GIM_Parent,
     GIM::GIM_Etudiant, TypeCategorieMessage::CM_Absence, true},
    {TypeOrigineCreationLettreType::OCLT_Pre_PersonnelMotDePasse, u"PER_MOTDEPASSE.COU", GIM::GIM_Personnel,
     GIM::GIM_Personnel, TypeCategorieMessage::CM_MotDePasse, false}};

// The predefined templates: each looked up by label and recipient; in mode 0 made from its file of the
// "Courrier" folder when missing, or given its file again when that is no longer on disk. Each one found or
// made is protected (a number 0, no template, has nothing to protect). The files are the letter service's
// to read: the net form reads none.
class TGestionnaireArticlesInitiauxLettreType : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    // The loop also runs when creation is barred: AjouterLettreType then merely looks the
    // templates up, and the ones found are still protected.
    void CreerArticlesInitiaux(bool ASansCreation) override {
        auto* lettres = BaseOV()->Objet<TXiLettreType>();
        for (const TLettreTypePredefinie& p : cLettresTypesPredefinies)
            if (const uint32_t n = AjouterLettreType(ASansCreation, p)) lettres->ProtegerLettreType(n);
    }
    // The folder alone decides, without a look at the templates or the service. A yes therefore
    // means that templates may be made, not that any is missing.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        return !ASansCreation && TDirectory::Exists(TXiLettreType::RepertoireCourriers());
    }

private:
    // Files are read for a base without companion object only; a planning base of this
    // server is built with none (its fixed user, a test's device, is not one), so the
    // files are always read in mode 0.

    uint32_t AjouterLettreType(bool ASansCreation, const TLettreTypePredefinie& p) {
        auto* lettres = BaseOV()->Objet<TXiLettreType>();
        const QString libelle = LibelleOrigineCreationLettreType(int32_t(p.Origine));
        uint32_t n = lettres->ChercherParLibelle(libelle, p.Destinataire);
        // Without creation the work ends here, before any access to the disk or the service.
        if (ASansCreation) return n;
        const QString nomFichier = QString::fromUtf16(p.Fichier);
        try {
            // A template whose file is still there is left as it is: its file is not even read.
            if (n != 0) {
                TypeLettreTypeCP l;
                lettres->LireArticle(n, l);
                bool present = false;
                auto* fichiers = BaseOV()->Objet<TXiFichierExterne>();
                // The call's own result and the flag it fills must both be true. If the check
                // fails, the file counts as gone and the code goes on to supply it again.
                if (fichiers && fichiers->VerifierPresence(l.NumeroFichierExterne, present) && present)
                    return n;
            }
            // Asked for anew for each template that reaches this point, so a missing service is
            // journalled once per template concerned.
            const Ref<IServiceLettreType> service =
                ServiceMessages<IServiceLettreType>(*BaseOV(), u"Lettres types prédéfinies");
            if (!service) return n;
            // Without the folder or its file, nothing is made or touched.
            QByteArray octets;
            if (!service->LireFichierLettreTypePredefinie(nomFichier, octets)) return n;
            // The service takes a stream object rather than bytes. The reference held here keeps
            // it alive during either of the two calls below, which receive a plain pointer.
            const Ref<TFluxSerialisable> contenu = Creer<TFluxSerialisable>();
            contenu->Flux().Charger(octets);
            if (n == 0) {
                TypeOptionsVisibiliteMessage options;
                if (p.PourEtudiants) options.Inclure(TypeOptionVisibiliteMessage::OVM_Etudiants);
                TNumero<TXiLettreType> cree;
                // A refusal comes back as a result object and nil means success. The new number is
                // therefore taken only when r is nil; otherwise n stays 0 and the caller protects
                // nothing.
                const Ref<IResultat> r =
                    service->Creer(nomFichier, contenu.get(), p.Origine, libelle, p.Categorie, Now(),
                                   p.Destinataire, p.Cible, options, cree);
                if (!r) n = cree;
            } else {
                // The template exists and lacks its file: the content alone is passed, with no new
                // label, recipient or category, and the number stays the same.
                service->ModifierEnregistrementStreamFichier(n, contenu.get());
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            // A file that cannot be read or stored, or a refusal: the table stays as it was and
            // the base opens without that template.
            TraceurParDefaut()->TracerChaine(u"Lettre type prédéfinie "_qs + nomFichier + u" : "_qs +
                                             QString::fromUtf8(e.what()));
        }
        // After an exception n still holds what the lookup gave: 0 if the template could not be
        // made, or the existing number if only its file could not be replaced, in which case the
        // caller still protects it.
        return n;
    }
};

// --- SMS templates ---

struct TypeNetSMSTypeAvant8_0_0 {
    uint32_t Ident = 0;
    // Here 1 means a student and any other value a teacher, the same reading as for the old letter
    // templates.
    int32_t GenreDestinataire = 0;
    int32_t Categorie = 0;
    TypeChaineCourteAnsi<20> Libelle;
    TypeChaineCourte160Ansi Texte;
    // As in the old letter record, the presence of this field selects the branch that works out
    // the missing values.
    bool EstDefaut = false;
};
ORV_RECORD_NET(TypeNetSMSTypeAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(GenreDestinataire), ORV_CHAMP(Categorie),
               ORV_CHAMP(Libelle), ORV_CHAMP(Texte), ORV_CHAMP(EstDefaut));

// This layout has no EstDefaut, which sends it to the copying branch of the conversion. Its
// origin, recipient and category are taken over unchanged; the visibility alone is adjusted.
struct TypeNetSMSTypeAvant9_0_0 {
    uint32_t Ident = 0;
    int32_t _OrigineCreation = 0;
    int32_t _GenreDestinataire = 0;
    int32_t _Categorie = 0;
    QString Libelle;
    QString Texte;
    bool ProposeParDefaut = false;
    TypeProduitsMessage ProduitsUtilisateurs;
    int32_t _OptionsVisibilite = 0;
};
ORV_RECORD_NET(TypeNetSMSTypeAvant9_0_0, ORV_CHAMP(Ident), ORV_CHAMP(_OrigineCreation),
               ORV_CHAMP(_GenreDestinataire), ORV_CHAMP(_Categorie), ORV_CHAMP(Libelle), ORV_CHAMP(Texte),
               ORV_CHAMP(ProposeParDefaut), ORV_CHAMP(ProduitsUtilisateurs), ORV_CHAMP(_OptionsVisibilite));

// The older forms of the SMS templates, on net record TNet.
template <class TNet>
class TNetSMSType_Base : public TNetXiOVForme<TypeSMSTypeCP, TNet, false> {
    using Parent = TNetXiOVForme<TypeSMSTypeCP, TNet, false>;

public:
    using Parent::Parent;
    // No reference: the read looks at no other table.
    bool DeclarerLecture(TDeclarationLecture& ALecture) override { return this->Consulter(ALecture); }
    // The result parameter is left unnamed because nothing here can fail to resolve: an SMS
    // template refers to no other row. As for the letters, both branches must set the same fields.
    void ConvertirNetEnArticle(const TNet& n, TypeSMSTypeCP& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        if constexpr (requires { n.EstDefaut; }) {
            a.Libelle = n.Libelle.VersChaine();
            a.Texte = n.Texte.VersChaine();
            // Told by its name alone, compared as for the letter templates.
            a._OrigineCreation = int32_t(a.Libelle == LoadResString(NetTableOV_SMSType_RS_BonneRentree)
                                             ? TypeOrigineCreationSMSType::OCSMST_Expl_EnsBonneRentree
                                             : TypeOrigineCreationSMSType::OCSMST_Utilisateur);
            a._GenreDestinataire =
                int32_t(n.GenreDestinataire == 1 ? GIM::GIM_Etudiant : GIM::GIM_Enseignant);
            a._Categorie = int32_t(n.Categorie == 1 ? TypeCategorieMessage::CM_MotDePasse
                                                    : TypeCategorieMessage::CM_Divers);
            a.ProposeParDefaut = n.EstDefaut;
            a.ProduitsUtilisateurs = ProduitsOV();
            // Depends on the recipient set just above: a student gives 1, a teacher 0.
            a._OptionsVisibilite = OptionsVisibiliteAnciennes(a._GenreDestinataire);
        } else {
            a._OrigineCreation = n._OrigineCreation;
            a._GenreDestinataire = n._GenreDestinataire;
            a._Categorie = n._Categorie;
            a.Libelle = n.Libelle;
            a.Texte = n.Texte;
            a.ProposeParDefaut = n.ProposeParDefaut;
            a.ProduitsUtilisateurs = n.ProduitsUtilisateurs;
            // Exactly 1 counts as visible to students; any other stored value, 3 included, becomes
            // 0.
            a._OptionsVisibilite = n._OptionsVisibilite == 1 ? 1u : 0u;
        }
    }
};
using TNetSMSTypeAvant8_0_0_Base = TNetSMSType_Base<TypeNetSMSTypeAvant8_0_0>;
using TNetSMSTypeAvant9_0_0_Base = TNetSMSType_Base<TypeNetSMSTypeAvant9_0_0>;
ORV_NET_MESSAGES(TNetSMSTypeAvant8_0_0, TNetSMSTypeAvant8_0_0_Base);
ORV_NET_MESSAGES(TNetSMSTypeAvant9_0_0, TNetSMSTypeAvant9_0_0_Base);

// Unlike the letter form, this one adds nothing to the conversion driven by its TCorrespondance,
// so the macro's class is enough.
ORV_FORME_DECLAREE(TNetSMSType, TypeSMSTypeCP, TypeNetSMSTypeCP);

// The start-of-year SMS to teachers, into an empty table in mode 0, through the SMS
// template service.
class TGestionnaireArticlesInitiauxSMSType : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CompleterArticlesInitiaux(int32_t) override {
        auto* modeles = BaseOV()->Objet<TXiSMSType>();
        // A single row of any kind stops the step, so the greeting is never added beside templates
        // that a base already has.
        if (modeles->NombreArticles() != 0) return;
        const QString libelle = LoadResString(NetTableOV_SMSType_RS_BonneRentree);
        if (modeles->ChercherParCategorieEtLibelle(TypeCategorieMessage::CM_Divers, libelle) != 0) return;
        Ref<IServiceSMSType> service =
            ServiceMessages<IServiceSMSType>(*BaseOV(), u"SMS type de bonne rentrée");
        // The absence has been journalled by ServiceMessages, which was given the step's name.
        if (!service) return;
        try {
            TNumero<TXiSMSType> cree;
            service->Creer(TypeOrigineCreationSMSType::OCSMST_Expl_EnsBonneRentree, GIM::GIM_Enseignant,
                           TypeCategorieMessage::CM_Divers, libelle, TexteBonneRentree(), {}, cree);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // Refused: the table stays empty.
        }
    }
    // Asks the same questions as CompleterArticlesInitiaux, plus the mode: creation allowed, table
    // empty, service offered. The null step name keeps this question out of the journal.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        return !ASansCreation && BaseOV()->Objet<TXiSMSType>()->NombreArticles() == 0 &&
               ServiceMessages<IServiceSMSType>(*BaseOV(), nullptr);
    }

private:
    // «CivNomEns. », a line break, then the greeting, both trailing blanks kept.
    static QString TexteBonneRentree() {
        return u"«"_qs + LoadResString(NetTableOV_SMSType_RS_CivNomEns) + u"»\r\n"_qs +
               LoadResString(NetTableOV_SMSType_RS_TexteBonneRentree);
    }
};

// --- e-mail templates ---

// The category of an e-mail template; empty outside the type.
QString TexteCategorieModeleMail(int32_t ACategorie) {
    // Checked before the cast, as for the message categories, but this type ends at 3: a 4 gives
    // an empty text here and a category there.
    return ACategorie >= 0 && ACategorie <= 3
               ? CategorieModeleMailEnString(TypeCategorieModeleMail(ACategorie))
               : QString();
}
// "PRODUITS" names this product whatever the template's products.
QString TexteProduitsMailType(const TypeProduitsMessage&) {
    // The parameter goes unused but must stay, since the "PRODUITS" column passes the field
    // ProduitsUtilisateurs to this function.
    return u"OV"_qs;
}

ORV_FORME_DECLAREE(TNetMailType, TypeMailTypeCP, TypeNetMailTypeCP);
#undef ORV_NET_MESSAGES

}  // namespace net_messages

// The codes are exported as texts: each ColonneTexte pairs a field with the function that words
// it, so a code outside its type gives an empty cell instead of a number. The index joins LIBELLE
// and GENREDESTINATAIRE, the same pair by which the predefined templates are looked up.
TDescriptionSQLDeclaree TCorrespondance<TypeLettreTypeCP, TypeNetLettreTypeCP>::SQL() {
    using namespace net_messages;
    return {
        u"ORV_LETTRETYPE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true),
         ColonneTexte<N>(u"ORIGINECREATION", &N::_OrigineCreation, 255, &LibelleOrigineCreationLettreType),
         Colonne<N>(u"LIBELLE", &N::Libelle, 40, true),
         ColonneTexte<N>(u"CATEGORIE", &N::_Categorie, 255, &TexteCategorieMessage),
         ColonneReference<N>(u"IDENTLETTRETYPESUIVANTE", &N::IdentLettreTypeSuivante),
         Colonne<N>(u"DELAILETTRETYPESUIVANTE", &N::DelaiLettreTypeSuivante),
         Colonne<N>(u"IDENTFICHIEREXTERNE", &N::IdentFichierExterne, 0, true),
         ColonneDate<N>(u"DATECREATION", &N::DateCreation),
         ColonneTexte<N>(u"GENREDESTINATAIRE", &N::_GenreDestinataire, 255, &TexteGenreMessage, true),
         ColonneTexte<N>(u"GENRECIBLE", &N::_GenreCible, 255, &TexteGenreMessage),
         Colonne<N>(u"PROPOSEEPARDEFAUT", &N::ProposeeParDefaut),
         ColonneTexte<N>(u"OPTIONSVISIBILITE", &N::_OptionsVisibilite, 255, &TexteOptionsVisibilite),
         Colonne<N>(u"FICHIERPRESENT", &N::FichierPresent), Colonne<N>(u"IDENTENTETE", &N::IdentEntete)},
        {{u"FK_LETTRETYPEFICHIEREXTERNE", u"IDENTFICHIEREXTERNE"}, {u"FK_LETTRETYPEENTETE", u"IDENTENTETE"}},
        {{u"IX_ORV_LETTRETYPE"_qs, true, {u"LIBELLE"_qs, u"GENREDESTINATAIRE"_qs}}}};
}

// The widths of LIBELLE and TEXTE, 20 and 160, are those of the short strings in the record before
// 8.0.0. The index needs the category as well as the recipient and label, so one label may serve a
// recipient in two categories.
TDescriptionSQLDeclaree TCorrespondance<TypeSMSTypeCP, TypeNetSMSTypeCP>::SQL() {
    using namespace net_messages;
    return {u"ORV_SMSTYPE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             ColonneTexte<N>(u"ORIGINECREATION", &N::_OrigineCreation, 255, &LibelleOrigineCreationSMSType),
             ColonneTexte<N>(u"GENREDESTINATAIRE", &N::_GenreDestinataire, 255, &TexteGenreMessage, true),
             ColonneTexte<N>(u"CATEGORIE", &N::_Categorie, 255, &TexteCategorieMessage, true),
             Colonne<N>(u"LIBELLE", &N::Libelle, 20, true), Colonne<N>(u"TEXTE", &N::Texte, 160),
             Colonne<N>(u"PROPOSEPARDEFAUT", &N::ProposeParDefaut),
             ColonneTexte<N>(u"OPTIONSVISIBILITE", &N::_OptionsVisibilite, 255, &TexteOptionsVisibilite)},
            {},
            {{u"IX_ORV_SMSTYPE"_qs, true, {u"GENREDESTINATAIRE"_qs, u"LIBELLE"_qs, u"CATEGORIE"_qs}}}};
}

// CATEGORIE is worded by TexteCategorieModeleMail, not by the function the letters and SMS share,
// because e-mail templates have a category type of their own.
TDescriptionSQLDeclaree TCorrespondance<TypeMailTypeCP, TypeNetMailTypeCP>::SQL() {
    using namespace net_messages;
    return {u"ORV_MAILTYPE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             ColonneTexte<N>(u"ORIGINECREATION", &N::_OrigineCreation, 255, &LibelleOrigineCreationMailType),
             Colonne<N>(u"LIBELLE", &N::Libelle, 50, true),
             ColonneTexte<N>(u"CATEGORIE", &N::_Categorie, 25, &TexteCategorieModeleMail, true),
             Colonne<N>(u"OBJET", &N::Objet, 255), Colonne<N>(u"TEXTE", &N::Texte, 4000),
             ColonneTexte<N>(u"PRODUITS", &N::ProduitsUtilisateurs, 25, &TexteProduitsMailType),
             ColonneTexte<N>(u"OPTIONSVISIBILITE", &N::_OptionsVisibilite, 255, &TexteOptionsVisibilite)},
            {},
            {{u"IX_ORV_MAILTYPE"_qs, true, {u"CATEGORIE"_qs, u"LIBELLE"_qs}}}};
}

// Registers the factories without building any form. The lambdas run later, each with the net base
// it serves, which is why the managers of the initial rows are declared inside them: they are
// attached to that base.
void DeclarerFormesNetMessages() {
    using namespace net_messages;
    // The four forms built on a TCorrespondance are checked before anything is registered. The
    // older forms are not among them, as their conversions are written by hand.
    VerifierFormeDeclaree<TNetEntete>();
    VerifierFormeDeclaree<TNetLettreType>();
    VerifierFormeDeclaree<TNetSMSType>();
    VerifierFormeDeclaree<TNetMailType>();
    // Headers have a single form, so the version is ignored.
    DeclarerFormeNetTableOV(u"ENTETE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion&) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxEntete, TXiEntete>(ANetBase);
        return InstanciateurNetXiOV<TNetEntete>(u"ENTETE"_qs, "10.0.0.0");
    });
    DeclarerFormeNetTableOV(u"LETTRETYPE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxLettreType, TXiLettreType>(ANetBase);
        const QString tag = u"LETTRETYPE"_qs;
        // Each pair gives a limit and the form for data older than it, in ascending order. Data of
        // version 8.5 are past the first limit and take the form before 9.0.0, 9.2 takes the one
        // before 10.0.0, and 10.0.0 itself takes the current form. A new layout adds a pair at the
        // end.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetLettreType>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetLettreTypeAvant8_0_0>(tag, "7.0.0.0")},
             {{9, 0, 0}, InstanciateurNetXiOV<TNetLettreTypeAvant9_0_0>(tag, "7.0.0.0")},
             {{10, 0, 0}, InstanciateurNetXiOV<TNetLettreTypeAvant10_0_0>(tag, "7.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"SMSTYPE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxSMSType, TXiSMSType>(ANetBase);
        const QString tag = u"SMSTYPE"_qs;
        // One limit fewer than for the letters: from 9.0.0 on, SMS templates are read with the
        // current form.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetSMSType>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetSMSTypeAvant8_0_0>(tag, "7.0.0.0")},
             {{9, 0, 0}, InstanciateurNetXiOV<TNetSMSTypeAvant9_0_0>(tag, "7.0.0.0")}});
    });
    // No manager is declared for this table, as no e-mail template is made for a new base here,
    // and its single form serves whatever the version.
    DeclarerFormeNetTableOV(u"MAILTYPE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetMailType>(u"MAILTYPE"_qs, "9.0.0.0");
    });
}

}  // namespace orv
