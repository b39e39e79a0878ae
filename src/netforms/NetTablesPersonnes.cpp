/*
 * Reads and writes the net records of people (staff, user and group copies) and of the small lists
 * they use, such as civilities, countries and places, and describes their SQL export. The
 * registration function at the end gives each table tag a factory, which picks the current or an
 * older form from the version it receives. Current forms work in both directions; older ones here
 * only turn old records into current articles. References travel as idents and are resolved to row
 * numbers in the target table, so a conversion depends on the tables it refers to. Initial
 * civilities go through a service held in one shared variable, which must be declared before an
 * empty civility table is completed.
 */
#include "netforms/NetTablesPersonnes.h"

#include <algorithm>

#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Traces.h"
#include "foundation/types/LoginCrypte.h"
#include "model/queries/RequetesAdministreUtilisateur.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/FormesNetTables.h"
#include "netforms/NetRelationsCours.h"

namespace orv {

// --- older layouts, shared with the tests' fixture writer ---

const TDispositionForme& DispositionCiviliteAvant8() {
    using enum TypeChampDisposition;
    // The offsets leave no gaps: the ident fills bytes 0 to 3, then an ANSI short string takes one
    // length byte and five characters, 4 + 1 + 5 = 10. Changing a width means changing the total
    // and every later offset with it.
    static const TDispositionForme f{
        u"TypeNetCiviliteAvant8_0_0", 10, {{u"Ident", cdCardinal, 0}, {u"Nom", cdChaineCourteAnsi, 4, 5}}};
    return f;
}
const TDispositionForme& DispositionCiviliteAvant10_0_2() {
    using enum TypeChampDisposition;
    // Same five characters as the layout below 8.0.0, but the name now takes 12 bytes instead of
    // 6, hence 16 in total. The two layouts cannot stand in for each other, even though their
    // field names and offsets agree.
    static const TDispositionForme f{
        u"TypeNetCiviliteAvant10_0_2", 16, {{u"Ident", cdCardinal, 0}, {u"Nom", cdChaineCourte, 4, 5}}};
    return f;
}
const TDispositionForme& DispositionPaysAvant8() {
    using enum TypeChampDisposition;
    // Each offset follows from the string before it, length byte included: Code takes 1 + 3 bytes
    // from 4, so Nom starts at 8; Nom takes 1 + 30, so Nationalite starts at 39 and ends at 70,
    // the record size.
    static const TDispositionForme f{u"TypeNetPaysAvant8_0_0",
                                     70,
                                     {{u"Ident", cdCardinal, 0},
                                      {u"Code", cdChaineCourteAnsi, 4, 3},
                                      {u"Nom", cdChaineCourteAnsi, 8, 30},
                                      {u"Nationalite", cdChaineCourteAnsi, 39, 30}}};
    return f;
}
const TDispositionForme& DispositionLieuAvant8() {
    using enum TypeChampDisposition;
    // A packed record: two idents of 4 bytes, then 1 + 30 bytes of label, giving 39. The size is
    // not a multiple of 4, so a naturally aligned struct would not match it.
    static const TDispositionForme f{
        u"TypeNetLieuAvant8_0_0",
        39,
        {{u"Ident", cdCardinal, 0}, {u"IdentPays", cdCardinal, 4}, {u"Libelle", cdChaineCourteAnsi, 8, 30}}};
    return f;
}
const TDispositionForme& DispositionModaliteAdmissionAvant8() {
    using enum TypeChampDisposition;
    // The label needs 1 + 60 bytes after the 4 of the ident, which gives the odd total of 65.
    static const TDispositionForme f{u"TypeNetModaliteAdmissionAvant8_0_0",
                                     65,
                                     {{u"Ident", cdCardinal, 0}, {u"Libelle", cdChaineCourteAnsi, 4, 60}}};
    return f;
}

// --- conversion of old user references ---

uint32_t NumeroCopieUtilisateurDepuisLogin(TBaseXiOV& ABase, QByteArrayView AOctets) {
    // A login never set is all zeros, which would unscramble into noise.
    if (std::all_of(AOctets.begin(), AOctets.end(), [](char o) { return o == 0; })) return 0;
    TypeLoginCrypte login;
    login.DepuisTableauOctets(AOctets);
    // The text is taken from the unscrambled fixed-size buffer, so the bytes must first have been
    // loaded into the login object. An empty result means no user, and no copy is created for it.
    const QString texte = DecrypterTamponEnChaine(login.FValeurCryptee.data(), TypeLoginCrypte::Taille);
    if (texte.isEmpty()) return 0;
    auto* copies = ABase.Objet<TXiCopieUtilisateur>();
    if (const uint32_t n = copies->ChercherParNomPrenom(texte, QString())) {
        // The lookup ignores case; an old login stands for the copy of exactly that name.
        TypeCopieUtilisateur c;
        copies->LireArticle(n, c);
        if (c.Prenom.isEmpty()) return n;
    }
    // Nothing usable was found, so a copy is added under the login's text. Reading an old
    // reference can therefore write to the user copies table; the new row has its defaults set
    // first and only its name filled in here.
    TypeCopieUtilisateur c;
    copies->InitialiserArticle(&c);
    c.Nom = texte;
    return copies->AjouterArticle(c);
}

// Rebuilds a reference to a group or a user from the old record, whose single byte buffer is read
// in two ways depending on the kind. Either branch may add a copy to the base when the name is not
// yet known. The result is the number of the copy, or 0 when the name or login is empty.
void AdministreDepuisNetAdministreAnsi(TBaseXiOV& ABase, const TypeNetAdministreAnsi& ANet,
                                       TypeAdministre& AAdministre, Ref<IErreur>& AErreur) {
    // Both outputs are reset before anything is read, so a caller that reuses its variables sees
    // neither an earlier error nor an earlier reference when the kind is rejected below.
    AErreur = nullptr;
    AAdministre = TypeAdministre{};
    const auto* octets = reinterpret_cast<const char*>(ANet.Nom.data());
    switch (ANet.Genre) {
        case TypeGenreAdministre::Grp:
            // The group's name: an ANSI short string of 32 characters.
            AAdministre.NumeroAdministre = NumeroCopieGroupeDepuisNom(
                ABase, ChaineCourteAnsiEnString(uint8_t(octets[0]), octets + 1, 32));
            break;
        // Here the whole buffer is the scrambled login, with no length byte in front; its full
        // size is passed on and the login conversion does the rest.
        case TypeGenreAdministre::User:
            AAdministre.Genre = TypeGenreAdministre::User;
            AAdministre.NumeroAdministre =
                NumeroCopieUtilisateurDepuisLogin(ABase, QByteArrayView(octets, qsizetype(ANet.Nom.size())));
            break;
        default:
            // An unknown kind leaves the default reference in place and reports the value through
            // the error. Going through uint8_t first makes the message show the raw byte as 0 to
            // 255, never as a negative number.
            AErreur = NouvelleErreur(
                Format(LoadResString(RequetesAdministre_RS_GenreHorsBornes), {int32_t(uint8_t(ANet.Genre))}));
    }
}

// Finds the copy of a group by name or adds it, so that repeated old references to one group lead
// to one row. An empty name gives 0 and adds nothing. The lookup must come before the insertion,
// as the exported table has a unique index on the name.
uint32_t NumeroCopieGroupeDepuisNom(TBaseXiOV& ABase, const QString& ANom) {
    if (ANom.isEmpty()) return 0;
    auto* copies = ABase.Objet<TXiCopieGroupeUtilisateur>();
    if (const uint32_t n = copies->ChercherParNom(ANom)) return n;
    TypeCopieGroupeUtilisateur c;
    copies->InitialiserArticle(&c);
    c.Nom = ANom;
    return copies->AjouterArticle(c);
}

namespace {

// Holds the civility service in a local static, built on first use, so it is ready whatever the
// order in which other static objects are initialised. Returning a reference lets the declaring
// function replace it and the initial rows manager test it and call it.
TCreationCiviliteOV& CreationCivilite() {
    static TCreationCiviliteOV creation;
    return creation;
}

// --- reading helpers ---

uint32_t Optionnel(TXiClientServeur_* ACible, uint32_t AValeur, Ref<IResultat>& AErreur,
                   TXiClientServeur_* ATable) {
    return NumeroDepuisIdent(ACible, AValeur, false, 0, false, AErreur, ATable);
}
// The way back from Optionnel, with the same flags: a row number of the target table becomes the
// ident to store in the net record. Problems are reported through AErreur, on behalf of ATable.
uint32_t IdentOptionnel(TXiClientServeur_* ACible, uint32_t ANumero, Ref<IResultat>& AErreur,
                        TXiClientServeur_* ATable) {
    return IdentDepuisNumero(ACible, ANumero, false, 0, false, AErreur, ATable);
}

// --- Personnel ---

// The SQL texts of the kind of staff and of the web space.
QString TexteGenrePersonnel(TypeGenrePersonnel AGenre) {
    // Wraps a conversion that fills an output parameter, because the SQL text column takes a
    // function that returns its text.
    QString genre;
    GenrePersonnelEnChaine(AGenre, genre);
    return genre;
}
QString TexteEspacePointNet(TypeEspacePointNet AEspace) {
    if (AEspace == TypeEspacePointNet::EPN_Secretariat) return LoadResString(Chaines_OV_RS_Secretariat);
    if (AEspace == TypeEspacePointNet::EPN_Appariteur)
        return LoadResString(Type_GenrePersonnel_RS_Appariteur);
    // Any web space other than the two above is exported as an empty text, so a new enum value
    // stays blank in the SQL column until it gets its own line here.
    return {};
}

// Only the form is declared here; its field mapping and its SQL description come from the
// TCorrespondance specialisation for this pair of types, whose SQL() is defined further down.
ORV_FORME_DECLAREE(TNetPersonnel, TypePersonnel, TypeNetPersonnel);

// --- copies of users and of user groups ---

// The users-base row of AIdent (0 when that base or row is missing), and back.
template <class X>
uint32_t NumeroOriginal(X* AOriginaux, uint32_t AIdent) {
    // The null test comes first because the users base can be absent; an ident of 0 means no
    // original and is not looked up.
    return AOriginaux && AIdent ? AOriginaux->NumeroParIdent(AIdent) : 0;
}
template <class X>
uint32_t IdentOriginal(X* AOriginaux, uint32_t ANumero) {
    return AOriginaux && ANumero ? AOriginaux->IdentParNumero(ANumero) : 0;
}

// Shared reading of user copies for the current and the older layout. The parent is chosen from
// the record type: the current record gets the two-way form, any other gets the form for old
// records. Since the parent depends on the template parameter, its members must be reached through
// this->.
template <class TNet>
class TNetCopieUtilisateur_Base : public std::conditional_t<std::is_same_v<TNet, TypeNetCopieUtilisateur>,
                                                            TNetXiOVType<TypeCopieUtilisateur, TNet>,
                                                            TNetXiOVTypeAncien<TypeCopieUtilisateur, TNet>> {
    using Parent = std::conditional_t<std::is_same_v<TNet, TypeNetCopieUtilisateur>,
                                      TNetXiOVType<TypeCopieUtilisateur, TNet>,
                                      TNetXiOVTypeAncien<TypeCopieUtilisateur, TNet>>;

public:
    using Parent::Parent;
    void ConvertirNetEnArticle(const TNet& n, TypeCopieUtilisateur& a, Ref<IResultat>& e,
                               bool AMode) override {
        a.Ident = n.Ident;
        a.Nom = n.Nom;
        // Tested at compile time: a layout without a first name simply skips the line and leaves
        // a.Prenom as the caller passed it.
        if constexpr (requires { n.Prenom; }) a.Prenom = n.Prenom;
        // The group is a row of this same base, so a failed lookup can be reported through e. The
        // original user below lives in the users base, and its absence just gives 0.
        a.NoCopieGroupe = NumeroDepuisIdent(this->BaseOV()->template Objet<TXiCopieGroupeUtilisateur>(),
                                            n.IdentCopieGroupe, false, 0, true, e, this->Table());
        TXiUtilisateur* utilisateurs = GetXiUtilisateur();
        a.NoOriginal = NumeroOriginal(utilisateurs, n.IdentOriginal);
        // A copy whose user has since been renamed no longer stands for that user.
        TypeUtilisateur u;
        // A nonzero NoOriginal also proves that utilisateurs is not null, so the order of these
        // tests matters. With AMode false, a copy named Durand, Anne whose ident now leads to
        // Durand, Marie loses its link and keeps its own names. If the user cannot be read, the
        // link is kept.
        if (a.NoOriginal && !AMode && utilisateurs->EssayerLireArticle(a.NoOriginal, u) &&
            (u.Nom != a.Nom || u.Prenom != a.Prenom))
            a.NoOriginal = 0;
    }
};

// The current form adds the writing direction and the SQL export to the shared reading; the older
// form below needs neither.
class TNetCopieUtilisateur : public TNetCopieUtilisateur_Base<TypeNetCopieUtilisateur> {
    ORV_CLASSE(TNetCopieUtilisateur, TNetXiOV)
public:
    using TNetCopieUtilisateur_Base::TNetCopieUtilisateur_Base;
    void ConvertirArticleEnNet(const TypeCopieUtilisateur& a, TypeNetCopieUtilisateur& n, Ref<IResultat>& e,
                               uint32_t, bool) override {
        n.Ident = a.Ident;
        // The number is only valid inside the users base, so its ident is stored instead. If that
        // base is absent the record holds 0, and the link is lost for whoever reads it.
        n.IdentOriginal = IdentOriginal(GetXiUtilisateur(), a.NoOriginal);
        n.Nom = a.Nom;
        n.Prenom = a.Prenom;
        n.IdentCopieGroupe =
            IdentOptionnel(BaseOV()->Objet<TXiCopieGroupeUtilisateur>(), a.NoCopieGroupe, e, Table());
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        // Built once and kept, since it does not depend on the arguments. The column names must
        // match those filled in RemplirLigneSQL. The link to the original user is not exported.
        static const TDescriptionSQLNet d{u"ORV_COPIEUTILISATEUR"_qs,
                                          {{u"IDENT"_qs, G::Cardinal, 0, true},
                                           {u"NOM"_qs, G::Chaine, 80},
                                           {u"IDENTCOPIEGROUPEUTILISATEUR"_qs, G::Reference}},
                                          {},
                                          // Not unique: two users may share a name (the first
                                          // name, which tells them apart, has no column).
                                          {{u"IX_ORV_COPIEUTILISATEUR"_qs, false, {u"NOM"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        // The row arrives untyped; the cast holds only because this form is given records of its
        // own net type.
        const auto& n = *static_cast<const TypeNetCopieUtilisateur*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom);
        RemplirColonneSQLNet(c, u"IDENTCOPIEGROUPEUTILISATEUR"_qs, n.IdentCopieGroupe);
    }
};

class TNetCopieUtilisateurAvant10_0_0 : public TNetCopieUtilisateur_Base<TypeNetCopieUtilisateurAvant10_0_0> {
    ORV_CLASSE(TNetCopieUtilisateurAvant10_0_0, TNetXiOV)
public:
    using TNetCopieUtilisateur_Base::TNetCopieUtilisateur_Base;
};

class TNetCopieGroupeUtilisateur
    : public TNetXiOVType<TypeCopieGroupeUtilisateur, TypeNetCopieGroupeUtilisateur> {
    ORV_CLASSE(TNetCopieGroupeUtilisateur, TNetXiOV)
public:
    using TNetXiOVType::TNetXiOVType;
    void ConvertirNetEnArticle(const TypeNetCopieGroupeUtilisateur& n, TypeCopieGroupeUtilisateur& a,
                               Ref<IResultat>&, bool AMode) override {
        // Follows the same rule as the user copies, on the group's single name: with AMode false,
        // a group found under the ident but now named differently is unlinked. The comparison is
        // exact, so a change of case is enough to break the link.
        a.Ident = n.Ident;
        a.Nom = n.Nom;
        TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
        a.NoOriginal = NumeroOriginal(groupes, n.IdentOriginal);
        TypeGroupeUtilisateurs g;
        if (a.NoOriginal && !AMode && groupes->EssayerLireArticle(a.NoOriginal, g) && g.Nom != a.Nom)
            a.NoOriginal = 0;
    }
    void ConvertirArticleEnNet(const TypeCopieGroupeUtilisateur& a, TypeNetCopieGroupeUtilisateur& n,
                               Ref<IResultat>&, uint32_t, bool) override {
        n.Ident = a.Ident;
        n.IdentOriginal = IdentOriginal(GetXiGroupeUtilisateurs(), a.NoOriginal);
        n.Nom = a.Nom;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        // Unlike the user copies, the name index is unique here: a group has nothing but its name
        // to tell it apart.
        static const TDescriptionSQLNet d{u"ORV_CopieGroupeUtilisateur"_qs,
                                          {{u"IDENT"_qs, G::Cardinal, 0, true}, {u"NOM"_qs, G::Chaine, 80}},
                                          {},
                                          {{u"IX_ORV_CopieGroupeUtilisateur"_qs, true, {u"NOM"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetCopieGroupeUtilisateur*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom);
    }
};

// --- lists of one text: civilities, professions, situations, provinces ---

// IDENT, then a unique text column of ATaille characters.
TDescriptionSQLDeclaree DescriptionLibelleSimple(const char16_t* ATable, const char16_t* AColonne,
                                                 int32_t ATaille, bool AIdentNonNul = true) {
    using N = TypeNetLibelleSimple;
    // The index takes its name from the table, so ORV_PROVINCE gets IX_ORV_PROVINCE and index
    // names stay distinct as long as table names do. Both texts are UTF-16 literals and must be
    // null-terminated for fromUtf16.
    return {ATable,
            {Colonne<N>(u"IDENT", &N::Ident, 0, AIdentNonNul), Colonne<N>(AColonne, &N::Texte, ATaille)},
            {},
            {{u"IX_"_qs + QString::fromUtf16(ATable), true, {QString::fromUtf16(AColonne)}}}};
}

// This form and the next three share one net record of an ident and a text. They differ by article
// type, which selects the TCorrespondance and so the table, column and width of the export.
ORV_FORME_DECLAREE(TNetCivilite, TypeCivilite, TypeNetLibelleSimple);
ORV_FORME_DECLAREE(TNetProfession, TypeProfession, TypeNetLibelleSimple);
ORV_FORME_DECLAREE(TNetSituation, TypeSituation, TypeNetLibelleSimple);
ORV_FORME_DECLAREE(TNetProvince, TypeProvince, TypeNetLibelleSimple);

// Civility in a short string, older forms.
template <class TNet>
class TNetCiviliteAncienne : public TNetXiOVTypeAncien<TypeCivilite, TNet> {
public:
    using TNetXiOVTypeAncien<TypeCivilite, TNet>::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TNet& n, TypeCivilite& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        // The short string is turned into an ordinary string; VersChaine belongs to each layout's
        // own string type, which is why one template serves both the ANSI and the later form.
        a.Nom = n.Nom.VersChaine();
    }
};
class TNetCiviliteAvant8_0_0 : public TNetCiviliteAncienne<TypeNetCiviliteAvant8_0_0> {
    ORV_CLASSE(TNetCiviliteAvant8_0_0, TNetXiOV)
public:
    using TNetCiviliteAncienne::TNetCiviliteAncienne;
};
class TNetCiviliteAvant10_0_2 : public TNetCiviliteAncienne<TypeNetCiviliteAvant10_0_2> {
    ORV_CLASSE(TNetCiviliteAvant10_0_2, TNetXiOV)
public:
    using TNetCiviliteAncienne::TNetCiviliteAncienne;
};

// The three civilities of an empty table, through the civility service; what cannot be
// made is left for the next pass.
class TGestionnaireArticlesInitiauxCivilite : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CompleterArticlesInitiaux(int32_t ANbArticlesAvant) override {
        // The count is the one from before the pass: a table that already had rows is left alone,
        // even if one of the three civilities is missing from it.
        if (ANbArticlesAvant != 0) return;
        auto* civilites = BaseOV()->Objet<TXiCivilite>();
        for (const auto& rs :
             {NetTableOV_Civilite_RS_M, NetTableOV_Civilite_RS_Mlle, NetTableOV_Civilite_RS_Mme}) {
            const QString nom = LoadResString(rs);
            // A name already present is skipped before the service is tested, so no duplicate is
            // requested and a missing service is reported only when there is something to create.
            if (ChercherCivilite(*civilites, nom)) continue;
            if (!CreationCivilite()) {
                TraceurParDefaut()->TracerChaine(
                    u"Civilités initiales non créées : service des civilités absent");
                return;
            }
            try {
                CreationCivilite()(*BaseOV(), nom);
            } catch (const std::bad_alloc&) {
                // This handler must stay ahead of the general one, since bad_alloc derives from
                // std::exception and would otherwise be swallowed. Any other standard exception
                // gives up that one civility and the loop goes on to the next.
                throw;
            } catch (const std::exception&) {
                // left for the next pass on an empty table
            }
        }
    }
    // The service is asked only in an empty table; without it, that is journalled.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        // True only when creation is allowed, the table is empty and a service is declared. The
        // inexpensive flag is tested first, so the table is not consulted when creation is
        // excluded.
        return !ASansCreation && BaseOV()->Objet<TXiCivilite>()->NombreArticles() == 0 && CreationCivilite();
    }

private:
    // Scans the whole list and compares names exactly, case included. Returns the row number, or 0
    // when no civility bears that name, which lets the caller use the result as a condition.
    static uint32_t ChercherCivilite(TXiCivilite& ACivilites, const QString& ANom) {
        std::vector<uint32_t> numeros;
        ACivilites.ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros)
            if (ACivilites.NomCivilite(n) == ANom) return n;
        return 0;
    }
};

// --- countries, places, admission modes ---

ORV_FORME_DECLAREE(TNetPays, TypePays, TypeNetPays);

class TNetPaysAvant8_0_0 : public TNetXiOVTypeAncien<TypePays, TypeNetPaysAvant8_0_0> {
    ORV_CLASSE(TNetPaysAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetPaysAvant8_0_0& n, TypePays& a, Ref<IResultat>&, bool) override {
        // The whole article is replaced, and the values are matched by position with the fields of
        // TypePays. Reordering those fields would put the texts in the wrong places, possibly
        // without a compilation error, as three of them are strings.
        a = {n.Ident, n.Code.VersChaine(), n.Nom.VersChaine(), n.Nationalite.VersChaine()};
    }
};

ORV_FORME_DECLAREE(TNetLieu, TypeLieu, TypeNetLieu);

// Below 8.0.0 the label is an ANSI short string.
class TNetLieuAvant8_0_0 : public TNetXiOVTypeAncien<TypeLieu, TypeNetLieuAvant8_0_0> {
    ORV_CLASSE(TNetLieuAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetLieuAvant8_0_0& n, TypeLieu& a, Ref<IResultat>& e,
                               bool) override {
        a.Ident = n.Ident;
        // The old record holds the country's ident, which has to be turned into a row number of
        // the country table before it can be kept in the article.
        a.NumeroPays = Optionnel(BaseOV()->Objet<TXiPays>(), n.IdentPays, e, Table());
        a.Libelle = n.Libelle.VersChaine();
    }
};

ORV_FORME_DECLAREE(TNetModaliteAdmission, TypeModaliteAdmission, TypeNetModaliteAdmission);

class TNetModaliteAdmissionAvant8_0_0
    : public TNetXiOVTypeAncien<TypeModaliteAdmission, TypeNetModaliteAdmissionAvant8_0_0> {
    ORV_CLASSE(TNetModaliteAdmissionAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetModaliteAdmissionAvant8_0_0& n, TypeModaliteAdmission& a,
                               Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.Libelle = n.Libelle.VersChaine();
    }
};

}  // namespace

// The login and the password stay out of the export. The civility and the user copy may be
// null: a member of staff may have no civility, and an usher stands for no user.
TDescriptionSQLDeclaree TCorrespondance<TypePersonnel, TypeNetPersonnel>::SQL() {
    using P = TypeTelephonePortable;
    // The two telephone columns reach inside the mobile number's sub-record through Chemin, while
    // the kind and the web space are written as words by the two text functions. Each foreign key
    // names a column declared just above, and the spelling must agree. The index on the names is
    // not unique, so namesakes can be exported.
    return {
        u"ORV_PERSONNEL",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 30),
         Colonne<N>(u"PRENOMS", &N::Prenoms, 30), Colonne<N>(u"IDENTCIVILITE", &N::IdentCivilite, 0, false),
         Colonne<N>(u"IDENTCUTILISATEUR", &N::IdentTableExterne, 0, false),
         ColonneTexte<N>(u"GENRE", &N::Genre, 50, &TexteGenrePersonnel),
         ColonneTexte<N>(u"ESPACEPNET", &N::EspacePNet, 50, &TexteEspacePointNet),
         Colonne<N>(u"MAIL", &N::Email, 60), Colonne<N>(u"TELFIXE", &N::TelephoneFixe, 20),
         Colonne<N>(u"TELPORTINDICATIF", Chemin(&N::TelephonePortable, &P::Indicatif), 20),
         Colonne<N>(u"TELPORTNUMERO", Chemin(&N::TelephonePortable, &P::Numero), 20),
         Colonne<N>(u"IDENTIFIANTCAS", &N::IdentifiantCAS, 80)},
        {{u"FK_PERSONNELCIV", u"IDENTCIVILITE"}, {u"FK_PERSONNELCUTIL", u"IDENTCUTILISATEUR"}},
        {{u"IX_ORV_PERSONNEL"_qs, false, {u"NOM"_qs, u"PRENOMS"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeCivilite, TypeNetLibelleSimple>::SQL() {
    // The width of 25 applies to the SQL column; the older net layouts allowed only five
    // characters.
    return DescriptionLibelleSimple(u"ORV_CIVILITE", u"NOM", 25);
}
TDescriptionSQLDeclaree TCorrespondance<TypeProfession, TypeNetLibelleSimple>::SQL() {
    return DescriptionLibelleSimple(u"ORV_PROFESSION", u"LIBELLE", 50);
}
TDescriptionSQLDeclaree TCorrespondance<TypeSituation, TypeNetLibelleSimple>::SQL() {
    return DescriptionLibelleSimple(u"ORV_SITUATION", u"LIBELLE", 50);
}
// The one table of these whose IDENT column admits NULL.
TDescriptionSQLDeclaree TCorrespondance<TypeProvince, TypeNetLibelleSimple>::SQL() {
    return DescriptionLibelleSimple(u"ORV_PROVINCE", u"NOM", 80, false);
}

TDescriptionSQLDeclaree TCorrespondance<TypePays, TypeNetPays>::SQL() {
    // Every column refuses NULL. Name and nationality each have their own unique index, so two
    // countries cannot share a nationality text in the export; the code has no index.
    return {u"ORV_PAYS",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"CODE", &N::Code, 3, true),
             Colonne<N>(u"NOM", &N::Nom, 30, true), Colonne<N>(u"NATIONALITE", &N::Nationalite, 30, true)},
            {},
            {{u"IX_ORV_PAYS_NOM"_qs, true, {u"NOM"_qs}},
             {u"IX_ORV_PAYS_NATIONALITE"_qs, true, {u"NATIONALITE"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeLieu, TypeNetLieu>::SQL() {
    // Labels are unique across all countries: the index covers LIBELLE alone, so two places with
    // the same label cannot both be exported even if their countries differ.
    return {u"ORV_LIEU",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"LIBELLE", &N::Libelle, 30, true),
             Colonne<N>(u"IDENTPAYS", &N::IdentPays)},
            {{u"FK_LIEUPAYS", u"IDENTPAYS"}},
            {{u"IX_ORV_LIEU"_qs, true, {u"LIBELLE"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeModaliteAdmission, TypeNetModaliteAdmission>::SQL() {
    return {u"ORV_MODALITEADMISSION",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"LIBELLE", &N::Libelle, 60, true)},
            {},
            {{u"IX_ORV_MODALITEADMISSION"_qs, true, {u"LIBELLE"_qs}}}};
}

void DeclarerCreationCiviliteOV(TCreationCiviliteOV ACreation) {
    // Replaces any service declared earlier. Declaring an empty one turns off the initial
    // civilities, because the manager tests the service before asking for anything.
    CreationCivilite() = std::move(ACreation);
}

// Checks the forms declared by macro, then registers one factory per table tag. The factories run
// later, with the version to handle, so nothing is converted here. The tag passed to the
// instantiator repeats the one being registered, and the two must be kept equal.
void DeclarerFormesNetPersonnes() {
    VerifierFormeDeclaree<TNetPersonnel>();
    VerifierFormeDeclaree<TNetCivilite>();
    VerifierFormeDeclaree<TNetProfession>();
    VerifierFormeDeclaree<TNetSituation>();
    VerifierFormeDeclaree<TNetProvince>();
    VerifierFormeDeclaree<TNetPays>();
    VerifierFormeDeclaree<TNetLieu>();
    VerifierFormeDeclaree<TNetModaliteAdmission>();
    DeclarerFormeNetTableOV(u"PERSONNEL"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetPersonnel>(u"PERSONNEL"_qs, "10.0.0.0");
    });
    DeclarerFormeNetTableOV(u"COPIEUTILISATEUR"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"COPIEUTILISATEUR"_qs;
        // The current form is the default, and the bound 10.0.0 sends earlier versions to the
        // layout without a first name.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetCopieUtilisateur>(tag, "8.0.0.0"),
            {{{10, 0, 0}, InstanciateurNetXiOV<TNetCopieUtilisateurAvant10_0_0>(tag, "8.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"CopieGroupeUtilisateur"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetCopieGroupeUtilisateur>(u"CopieGroupeUtilisateur"_qs, "8.0.0.0");
    });
    DeclarerFormeNetTableOV(u"CIVILITE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        const QString tag = u"CIVILITE"_qs;
        // The manager is attached to the net base when the factory runs, not at registration,
        // because the net base is only known at that point.
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxCivilite, TXiCivilite>(ANetBase);
        // The bounds go in ascending order, each paired with the form used below it. A version 7
        // base gets the 10-byte ANSI record, a 9.0.0 base lies between the two bounds and gets the
        // 16-byte one, and 10.0.2 onwards gets the current form.
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetCivilite>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetCiviliteAvant8_0_0>(tag)},
                                       {{10, 0, 2}, InstanciateurNetXiOV<TNetCiviliteAvant10_0_2>(tag)}});
    });
    // The tags PON and SIT differ from the exported names, ORV_PROFESSION and ORV_SITUATION: the
    // tag identifies the net table, while the SQL name comes from the description.
    DeclarerFormeNetTableOV(u"PON"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetProfession>(u"PON"_qs, "8.0.0.0");
    });
    DeclarerFormeNetTableOV(u"SIT"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetSituation>(u"SIT"_qs, "8.0.0.0");
    });
    DeclarerFormeNetTableOV(u"PROVINCE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetProvince>(u"PROVINCE"_qs, "8.0.5.0");
    });
    DeclarerFormeNetTableOV(u"PAYS"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetPays>(u"PAYS"_qs),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetPaysAvant8_0_0>(u"PAYS"_qs)}});
    });
    DeclarerFormeNetTableOV(u"LIEU"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetLieu>(u"LIEU"_qs),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetLieuAvant8_0_0>(u"LIEU"_qs)}});
    });
    // The same extra version argument is given to both forms, as for the user copies; only the
    // record layout changes at 8.0.0.
    DeclarerFormeNetTableOV(u"MODALITEADMISSION"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"MODALITEADMISSION"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetModaliteAdmission>(tag, "4.0.6.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetModaliteAdmissionAvant8_0_0>(tag, "4.0.6.0")}});
    });
}

}  // namespace orv
