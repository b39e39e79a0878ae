/*
 * Carries sites, travel times, calendars, long labels and public holidays between network records,
 * in-memory articles and SQL tables. A factory registered per table picks the current form or an
 * older one from the version it is given; the older forms convert through ConvertirNetEnArticle,
 * which also fills in what their layout lacks, such as the default flag or the owner. Three
 * managers supply initial articles: a default site, travel times around it and a default calendar.
 * Calendar creation goes through a callable held in one shared static, empty until
 * DeclarerCreationCalendrierOV fills it. DeclarerFormesNetSites checks the current forms first,
 * then registers the factories.
 */
#include "netforms/NetTablesSites.h"

#include "foundation/runtime/Traces.h"
#include "foundation/types/Formatter.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/FormesNetTables.h"

namespace orv {

// The weeks of a period travel as one 64-bit image: two cardinals in the layout below, one
// ReadInt64 in TNetCalendrierAvant8_0_5. Another size would break both, so the build stops here.
static_assert(sizeof(TypeDomaine) == 8);

// The fields follow the order of DispositionCalendrierAvant8. A change to one has to be made in
// the other, or the offsets no longer describe this record.
struct TypeNetCalendrierAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte30Ansi Libelle;
    TypeTableauCalendrier Calendrier{};
    // Indexed by plain position, 0 to 4; the conversion turns each position into a
    // TypeGenreCalendrier. Each label takes 13 bytes in the layout, a length byte and 12
    // characters.
    std::array<TypeChaineCourteAnsi<12>, 5> LibPeriodes{};
};
ORV_RECORD_NET(TypeNetCalendrierAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Calendrier),
               ORV_CHAMP(LibPeriodes));

// Byte offsets of the packed record. A short string takes one length byte plus its capacity, so
// Nom starts at 4 and fills 31 bytes, Couleur starts at 35, and 35 + 4 gives the total of 39.
const TDispositionForme& DispositionSiteAvant8() {
    using enum TypeChampDisposition;
    static const TDispositionForme f{
        u"TypeNetSiteAvant8_0_0",
        39,
        {{u"Ident", cdCardinal, 0}, {u"Nom", cdChaineCourteAnsi, 4, 30}, {u"Couleur", cdCardinal, 35}}};
    return f;
}

// Each period's weeks are described as two cardinals, 4 bytes apart. Libelle ends at 4 + 31 = 35,
// the five 8-byte values end at 35 + 40 = 75, and the five labels of 13 bytes end at 75 + 65 =
// 140, the declared size. Inserting or resizing a field shifts every offset after it.
const TDispositionForme& DispositionCalendrierAvant8() {
    using enum TypeChampDisposition;
    static const TDispositionForme f{u"TypeNetCalendrierAvant8_0_0",
                                     140,
                                     {{u"Ident", cdCardinal, 0},
                                      {u"Libelle", cdChaineCourteAnsi, 4, 30},
                                      {u"Calendrier0", cdCardinal, 35},
                                      {u"Calendrier0Haut", cdCardinal, 39},
                                      {u"Calendrier1", cdCardinal, 43},
                                      {u"Calendrier1Haut", cdCardinal, 47},
                                      {u"Calendrier2", cdCardinal, 51},
                                      {u"Calendrier2Haut", cdCardinal, 55},
                                      {u"Calendrier3", cdCardinal, 59},
                                      {u"Calendrier3Haut", cdCardinal, 63},
                                      {u"Calendrier4", cdCardinal, 67},
                                      {u"Calendrier4Haut", cdCardinal, 71},
                                      {u"LibPeriode0", cdChaineCourteAnsi, 75, 12},
                                      {u"LibPeriode1", cdChaineCourteAnsi, 88, 12},
                                      {u"LibPeriode2", cdChaineCourteAnsi, 101, 12},
                                      {u"LibPeriode3", cdChaineCourteAnsi, 114, 12},
                                      {u"LibPeriode4", cdChaineCourteAnsi, 127, 12}}};
    return f;
}

namespace {

// The static is local so that it is built on first use, whatever the initialisation order of other
// units. It is returned by reference because DeclarerCreationCalendrierOV assigns through it and
// the calendar manager tests and calls it.
TCreationCalendrierOV& CreationCalendrier() {
    static TCreationCalendrierOV creation;
    return creation;
}

// --- sites ---

bool EstNomSiteDefaut(const TypeChaineCourte30& ANom) {
    // Both sides are brought to the same short string type before comparing. The reference text is
    // the loaded resource, the same one that names a newly created default site, so the two uses
    // agree as long as they share this resource.
    return ANom == TypeChaineCourte30(LoadResString(NetTableOV_Site_RS_NomSiteDefaut));
}

ORV_FORME_DECLAREE(TNetSite, TypeSite, TypeNetSite);

// Before 8.0.6 the default site was the one named "Principal".
template <class TNet>
class TNetSiteAncien : public TNetXiOVTypeAncien<TypeSite, TNet> {
public:
    using TNetXiOVTypeAncien<TypeSite, TNet>::TNetXiOVTypeAncien;
    // TNet must offer Ident, Nom with VersChaine, and Couleur; the layouts otherwise may differ.
    // The error and mode arguments are not used, as nothing here is looked up in the base.
    void ConvertirNetEnArticle(const TNet& n, TypeSite& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.Nom = TypeChaineCourte30(n.Nom.VersChaine());
        a.Couleur = n.Couleur;
        // Computed from the converted name, so it has to come after a.Nom is set.
        a.EstParDefaut = EstNomSiteDefaut(a.Nom);
    }
};
class TNetSiteAvant8_0_6 : public TNetSiteAncien<TypeNetSiteAvant8_0_6> {
    ORV_CLASSE(TNetSiteAvant8_0_6, TNetXiOV)
public:
    using TNetSiteAncien::TNetSiteAncien;
};
class TNetSiteAvant8_0_0 : public TNetSiteAncien<TypeNetSiteAvant8_0_0> {
    ORV_CLASSE(TNetSiteAvant8_0_0, TNetXiOV)
public:
    using TNetSiteAncien::TNetSiteAncien;
};

ORV_FORME_DECLAREE(TNetTrajetSite, TypeTrajetSite, TypeNetTrajetSite);

// The default site when none is flagged: created directly, mode 0 only.
class TGestionnaireArticlesInitiauxSite : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CreerArticlesInitiaux(bool ASansCreation) override {
        auto* sites = BaseOV()->Objet<TXiSite>();
        // Number 0 means that no site is the default. An existing default is left untouched,
        // whatever its name, so a renamed default site does not cause a second one.
        if (sites->GetSiteParDefaut(0) != 0 || ASansCreation) return;
        TypeSite s;
        // Initialise before setting fields, so that the values below are not overwritten.
        sites->InitialiserArticle(&s);
        // Same resource as EstNomSiteDefaut, so that this site's name is also the one by which
        // older records are recognised as the default.
        s.Nom = LoadResString(NetTableOV_Site_RS_NomSiteDefaut);
        s.Couleur = clBtnFace;
        s.EstParDefaut = true;
        sites->AjouterArticle(s);
    }
};

// A travel time to and from the default site for every other site, mode 0 only.
class TGestionnaireArticlesInitiauxTrajetSite : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    // With default site 1 and sites 1, 2 and 3, the pairs asked for are (1,2), (2,1), (1,3) and
    // (3,1). No pair is made between 2 and 3. Running it again adds only pairs that ChercherTrajet
    // does not find.
    void CreerArticlesInitiaux(bool ASansCreation) override {
        if (ASansCreation) return;
        auto* sites = BaseOV()->Objet<TXiSite>();
        auto* trajets = BaseOV()->Objet<TXiTrajetSite>();
        // Without a default site there is nothing to pair with; pairs with 0 are not made.
        const uint32_t d = sites->GetSiteParDefaut(0);
        if (d == 0) return;
        std::vector<uint32_t> numeros;
        sites->ListeNumerosParIdent(numeros);
        // Sorting by number makes the order of creation independent of the order in which the
        // idents are listed.
        std::sort(numeros.begin(), numeros.end());
        const auto ajouter = [trajets](uint32_t a, uint32_t b) {
            // An existing travel time keeps its duration; only a missing pair is added, with
            // duration 0.
            if (trajets->ChercherTrajet(a, b) != 0) return;
            TypeTrajetSite t;
            trajets->InitialiserArticle(&t);
            t.NumeroSiteA = a;
            t.NumeroSiteB = b;
            t.DureeTrajet = 0;
            trajets->AjouterArticle(t);
        };
        for (uint32_t s : numeros) {
            // The default site is in the list too and must not be paired with itself.
            if (s == d) continue;
            // A travel time has a direction, so both orders are looked up and added separately.
            ajouter(d, s);
            ajouter(s, d);
        }
    }
};

// --- long labels of classes and rooms ---

struct TypeNetLibelleRessourceAvant8Sites {
    uint32_t Ident = 0;
    uint32_t IdentRessource = 0;
    TypeChaineCourte73Ansi NomComplet;
};
ORV_RECORD_NET(TypeNetLibelleRessourceAvant8Sites, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource),
               ORV_CHAMP(NomComplet));

// IDENT, the resource column AColonne (required, one label per resource), NOMCOMPLET.
TDescriptionSQLDeclaree DescriptionLibelleRessource(const char16_t* ATable, const char16_t* AColonne,
                                                    const char16_t* AFK, const QString& AIndex) {
    using N = TypeNetLibelleRessourceSites;
    // AColonne is used three times, as column, as foreign key column and as the column of the
    // unique index, which is what limits a resource to one label. The two SQL descriptions for
    // classes and rooms differ only in the four names they pass.
    return {ATable,
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(AColonne, &N::IdentRessource, 0, true),
             Colonne<N>(u"NOMCOMPLET", &N::NomComplet, 73)},
            {{AFK, AColonne}},
            {{AIndex, true, {QString::fromUtf16(AColonne)}}}};
}

ORV_FORME_DECLAREE(TNetLibelleClasse, TypeLibelleClasse, TypeNetLibelleRessourceSites);
ORV_FORME_DECLAREE(TNetLibelleSalle, TypeLibelleSalle, TypeNetLibelleRessourceSites);

// Below 8.0.0 the label is an ANSI short string; M is the resource's number field.
template <class TArticle, uint32_t TArticle::*M>
class TNetLibelleRessourceAvant8 : public TNetXiOVTypeAncien<TArticle, TypeNetLibelleRessourceAvant8Sites> {
public:
    using TNetXiOVTypeAncien<TArticle, TypeNetLibelleRessourceAvant8Sites>::TNetXiOVTypeAncien;
    // The conversion looks up the resource's number in TTableDe<M>, so the reading declares that
    // it consults this table. The table is derived from M and thus cannot disagree with the field
    // being filled.
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return this->template Consulter<TTableDe<M>>(ALecture);
    }
    void ConvertirNetEnArticle(const TypeNetLibelleRessourceAvant8Sites& n, TArticle& a, Ref<IResultat>& e,
                               bool) override {
        a.Ident = n.Ident;
        // The record holds the resource's ident while the article holds its number in this base,
        // hence the lookup. The error reference and this table are passed along for the case where
        // the lookup fails.
        a.*M = NumeroDepuisIdent(this->BaseOV()->template Objet<TTableDe<M>>(), n.IdentRessource, true, 0,
                                 false, e, this->Table());
        a.NomComplet = n.NomComplet.VersChaine();
    }
};

// Passing NumeroClasse selects both the field to fill and, through TTableDe, the table to look it
// up in.
class TNetLibelleClasseAvant8_0_0
    : public TNetLibelleRessourceAvant8<TypeLibelleClasse, &TypeLibelleClasse::NumeroClasse> {
    ORV_CLASSE(TNetLibelleClasseAvant8_0_0, TNetXiOV)
public:
    using TNetLibelleRessourceAvant8::TNetLibelleRessourceAvant8;
};
// Same reader as for classes, with NumeroSalle as the field and thus the room's table for the
// lookup.
class TNetLibelleSalleAvant8_0_0
    : public TNetLibelleRessourceAvant8<TypeLibelleSalle, &TypeLibelleSalle::NumeroSalle> {
    ORV_CLASSE(TNetLibelleSalleAvant8_0_0, TNetXiOV)
public:
    using TNetLibelleRessourceAvant8::TNetLibelleRessourceAvant8;
};

// --- calendars ---

// The older calendars, which only read.
template <class TNet>
class TNetCalendrier_Base : public TNetXiOVTypeAncien<TypeCalendrier, TNet> {
public:
    using TNetXiOVTypeAncien<TypeCalendrier, TNet>::TNetXiOVTypeAncien;

protected:
    // Older forms: a calendar without label is the default one, labelled "Défaut". A
    // second such calendar keeps the first as the default and gets "Défaut (2)", or the
    // next free number, so that labels stay unique and one calendar is the default.
    void CalendrierSansLibelle(TypeCalendrier& a) {
        // The caller must have set a.Libelle already, since an empty label is the only sign of the
        // default calendar in these layouts. Calendars with a label leave here unflagged and keep
        // their label.
        a.Proprietaire = 0;
        a.EstParDefaut = a.Libelle.isEmpty();
        if (!a.EstParDefaut) return;
        auto* calendriers = this->BaseOV()->template Objet<TXiCalendrier>();
        const QString defaut = LoadResString(Chaines_ClientsServeurs_RS_Defaut2);
        a.Libelle = defaut;
        // Both conditions are needed to keep the flag and the plain label: no default calendar in
        // the base yet, and nobody using the label. If either fails, the calendar is numbered and
        // loses the flag.
        if (calendriers->GetCalendrierParDefaut() == 0 && !LibellePris(*calendriers, defaut)) return;
        a.EstParDefaut = false;
        // The search ends because the base holds a finite number of calendars. With "Défaut" and
        // "Défaut (2)" stored, i = 2 is taken and i = 3 gives "Défaut (3)". Each attempt reads the
        // calendars again.
        for (int i = 2;; ++i) {
            a.Libelle = u"%1 (%2)"_qs.arg(defaut).arg(i);
            if (!LibellePris(*calendriers, a.Libelle)) return;
        }
    }

private:
    // Case is ignored, so "DÉFAUT" blocks "Défaut". A calendar that cannot be read is skipped and
    // does not count as using the label.
    static bool LibellePris(TXiCalendrier& ACalendriers, const QString& ALibelle) {
        std::vector<uint32_t> numeros;
        ACalendriers.ListeNumerosParIdent(numeros);
        TypeCalendrier c;
        for (uint32_t n : numeros)
            if (ACalendriers.EssayerLireArticle(n, c) &&
                c.Libelle.compare(ALibelle, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

// The label and the weeks of period I, where the SQL columns find them.
template <int I>
const QString& LibellePeriode(const TypeNetCalendrier& ANet) {
    return ANet.LibPeriodes[TypeGenreCalendrier(I)];
}
template <int I>
const TypeDomaine& SemainesPeriode(const TypeNetCalendrier& ANet) {
    return ANet.Calendrier[TypeGenreCalendrier(I)];
}

ORV_FORME_DECLAREE(TNetCalendrier, TypeCalendrier, TypeNetCalendrier);

// The owner, which this layout lacks, is none.
class TNetCalendrierAvant9_0_0 : public TNetCalendrier_Base<TypeNetCalendrierAvant9_0_0> {
    ORV_CLASSE(TNetCalendrierAvant9_0_0, TNetXiOV)
public:
    using TNetCalendrier_Base::TNetCalendrier_Base;
    void ConvertirNetEnArticle(const TypeNetCalendrierAvant9_0_0& n, TypeCalendrier& a, Ref<IResultat>&,
                               bool) override {
        a.Ident = n.Ident;
        a.Libelle = n.Libelle;
        a.Calendrier = n.Calendrier;
        a.LibPeriodes = n.LibPeriodes;
        a.EstParDefaut = n.EstParDefaut;
        a.Proprietaire = 0;
    }
};

// Reads its records itself: the ident, the label, then each period's weeks and label.
class TNetCalendrierAvant8_0_5 : public TNetCalendrier_Base<TypeNetCalendrierAvant8_0_5> {
    ORV_CLASSE(TNetCalendrierAvant8_0_5, TNetXiOV)
public:
    using TNetCalendrier_Base::TNetCalendrier_Base;
    TypeOptionsFormatNet DonnerOptionsFormat() override {
        TypeOptionsFormatNet o = TNetXiOV::DonnerOptionsFormat();
        // The options are those of TNetXiOV with this one switched on.
        o.AvecConversionNet = true;
        return o;
    }
    // A short stream raises, whether or not the formatter raises on its own.
    void LireArticleNet(IFormatter* AFormatter, TConteneurParametre*) override {
        // The read calls report failure by a negative result; each one goes through this check, so
        // the first failure stops the record instead of leaving later fields read from the wrong
        // place.
        const auto lu = [](int32_t r) {
            if (r < 0) ErreurLecture();
        };
        // Cleared for each record, so that nothing from the previous one remains if a read fails
        // halfway.
        FLu = {};
        lu(AFormatter->ReadLongWord(FLu.Ident));
        lu(AFormatter->ReadString(FLu.Libelle));
        // The order is fixed by the stream: weeks, then label, for periods 0 to 4. The SQL columns
        // use the opposite order within a period, so one cannot be taken as the model for the
        // other.
        for (int i = 0; i < 5; ++i) {
            int64_t semaines = 0;
            lu(AFormatter->ReadInt64(semaines));
            FLu.Calendrier[TypeGenreCalendrier(i)] = TypeDomaine::DepuisImage(semaines);
            lu(AFormatter->ReadString(FLu.LibPeriodes[TypeGenreCalendrier(i)]));
        }
    }
    // The record just read, not the serialiser's buffer, which this form leaves unused.
    void NetVersArticle(const void*, void* AArticle, Ref<IResultat>& AErreur, bool AMode) override {
        ConvertirNetEnArticle(FLu, *static_cast<TypeCalendrier*>(AArticle), AErreur, AMode);
    }
    void ConvertirNetEnArticle(const TypeNetCalendrierAvant8_0_5& n, TypeCalendrier& a, Ref<IResultat>&,
                               bool) override {
        a.Ident = n.Ident;
        a.Libelle = n.Libelle;
        a.Calendrier = n.Calendrier;
        a.LibPeriodes = n.LibPeriodes;
        // Last, because it tests and may replace the label just copied.
        CalendrierSansLibelle(a);
    }

private:
    // The single record passed from LireArticleNet to NetVersArticle.
    TypeNetCalendrierAvant8_0_5 FLu;
};

class TNetCalendrierAvant8_0_0 : public TNetCalendrier_Base<TypeNetCalendrierAvant8_0_0> {
    ORV_CLASSE(TNetCalendrierAvant8_0_0, TNetXiOV)
public:
    using TNetCalendrier_Base::TNetCalendrier_Base;
    void ConvertirNetEnArticle(const TypeNetCalendrierAvant8_0_0& n, TypeCalendrier& a, Ref<IResultat>&,
                               bool) override {
        a.Ident = n.Ident;
        a.Libelle = n.Libelle.VersChaine();
        a.Calendrier = n.Calendrier;
        // The old array is indexed by position and the article by TypeGenreCalendrier, and the
        // text changes from ANSI, so the labels are converted one by one while the weeks are
        // copied whole.
        for (int i = 0; i < 5; ++i)
            a.LibPeriodes[TypeGenreCalendrier(i)] = n.LibPeriodes[size_t(i)].VersChaine();
        CalendrierSansLibelle(a);
    }
};

// The default calendar, in either mode, through the calendar service.
class TGestionnaireArticlesInitiauxCalendrier : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CreerArticlesInitiaux(bool) override {
        if (BaseOV()->Objet<TXiCalendrier>()->GetCalendrierParDefaut() != 0) return;
        // An empty callable cannot be called, so its absence is traced and the method returns
        // without creating anything.
        if (!CreationCalendrier()) {
            TraceurParDefaut()->TracerChaine(
                u"Calendrier par défaut non créé : service des calendriers absent");
            return;
        }
        try {
            CreationCalendrier()(*BaseOV(), LoadResString(Chaines_ClientsServeurs_RS_Defaut2), 0, true);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // the base goes without a default calendar until the next pass
        }
    }
    // The service is asked only without a default calendar; without it, that is journalled.
    bool ArticlesInitiauxHorsTable(bool) override {
        // True only if there is work to do and something to do it with: no default calendar, and a
        // service declared.
        return BaseOV()->Objet<TXiCalendrier>()->GetCalendrierParDefaut() == 0 && CreationCalendrier();
    }
};

ORV_FORME_DECLAREE(TNetJourFerie, TypeJourFerie, TypeNetJourFerie);

}  // namespace

// The unique index on NOM means two sites cannot share a name.
TDescriptionSQLDeclaree TCorrespondance<TypeSite, TypeNetSite>::SQL() {
    return {u"ORV_SITE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 30, true),
             ColonneCouleur<N>(u"COULEUR", &N::Couleur), Colonne<N>(u"PARDEFAUT", &N::EstParDefaut)},
            {},
            {{u"IX_ORV_SITE"_qs, true, {u"NOM"_qs}}}};
}

// The unique index covers the ordered pair, so (1,2) and (2,1) are two distinct rows, as the
// initial travel times require.
TDescriptionSQLDeclaree TCorrespondance<TypeTrajetSite, TypeNetTrajetSite>::SQL() {
    return {u"ORV_TRAJETSITE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTSITEA", &N::IdentSiteA, 0, true),
             Colonne<N>(u"IDENTSITEB", &N::IdentSiteB, 0, true), Colonne<N>(u"DUREETRAJET", &N::DureeTrajet)},
            {{u"FK_TRAJETSITESITEA", u"IDENTSITEA"}, {u"FK_TRAJETSITESITEB", u"IDENTSITEB"}},
            {{u"IX_ORV_TRAJETSITE"_qs, true, {u"IDENTSITEA"_qs, u"IDENTSITEB"_qs}}}};
}

// Each period's label then its weeks, between the label and the default flag.
TDescriptionSQLDeclaree TCorrespondance<TypeCalendrier, TypeNetCalendrier>::SQL() {
    // The period columns use the LibellePeriode and SemainesPeriode functions, since an element of
    // an array has no member pointer of its own. IDENTPROPRIO is not marked required, as a
    // calendar may have no owner. Labels are unique, which is why older unlabelled calendars are
    // numbered.
    return {
        u"ORV_CALENDRIER",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"LIBELLE", &N::Libelle, 30),
         Colonne<N>(u"LIBPERIODES0", &LibellePeriode<0>, 14), Colonne<N>(u"CALENDRIER0", &SemainesPeriode<0>),
         Colonne<N>(u"LIBPERIODES1", &LibellePeriode<1>, 14), Colonne<N>(u"CALENDRIER1", &SemainesPeriode<1>),
         Colonne<N>(u"LIBPERIODES2", &LibellePeriode<2>, 14), Colonne<N>(u"CALENDRIER2", &SemainesPeriode<2>),
         Colonne<N>(u"LIBPERIODES3", &LibellePeriode<3>, 14), Colonne<N>(u"CALENDRIER3", &SemainesPeriode<3>),
         Colonne<N>(u"LIBPERIODES4", &LibellePeriode<4>, 14), Colonne<N>(u"CALENDRIER4", &SemainesPeriode<4>),
         Colonne<N>(u"PARDEFAUT", &N::EstParDefaut), Colonne<N>(u"IDENTPROPRIO", &N::IdentProprio)},
        {{u"FK_CALENDRIERCOPIEUTILISATEUR", u"IDENTPROPRIO"}},
        {{u"IX_ORV_CALENDRIER"_qs, true, {u"LIBELLE"_qs}}}};
}

// Uniqueness bears on the start date alone: two holidays starting the same day conflict even if
// their end dates differ.
TDescriptionSQLDeclaree TCorrespondance<TypeJourFerie, TypeNetJourFerie>::SQL() {
    return {u"ORV_JOURFERIE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), ColonneDate<N>(u"DATEDEBUT", &N::DateDebut, true),
             ColonneDate<N>(u"DATEFIN", &N::DateFin, true)},
            {},
            {{u"IX_ORV_JOURFERIE_DATEDEBUT"_qs, true, {u"DATEDEBUT"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeLibelleClasse, TypeNetLibelleRessourceSites>::SQL() {
    return DescriptionLibelleRessource(u"ORV_LIBELLECLASSE", u"IDENTCLASSE", u"FK_LibelleClasseRESSOURCE",
                                       u"IX_ORV_LIBELLECLASSE"_qs);
}

TDescriptionSQLDeclaree TCorrespondance<TypeLibelleSalle, TypeNetLibelleRessourceSites>::SQL() {
    return DescriptionLibelleRessource(u"ORV_LIBELLESALLE", u"IDENTSALLE", u"FK_LIBELLESALLERESSOURCE",
                                       u"IX_ORV_LIBELLESALLE"_qs);
}

// A later call replaces the earlier callable, and an empty one brings back the case where calendar
// creation is only traced.
void DeclarerCreationCalendrierOV(TCreationCalendrierOV ACreation) {
    CreationCalendrier() = std::move(ACreation);
}

// Call once the forms are to be made available. The lambdas run later, for a given base and
// version, and it is there that the initial article managers are attached to that base.
void DeclarerFormesNetSites() {
    VerifierFormeDeclaree<TNetSite>();
    VerifierFormeDeclaree<TNetTrajetSite>();
    VerifierFormeDeclaree<TNetCalendrier>();
    VerifierFormeDeclaree<TNetLibelleClasse>();
    VerifierFormeDeclaree<TNetLibelleSalle>();
    VerifierFormeDeclaree<TNetJourFerie>();
    DeclarerFormeNetTableOV(u"SITE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxSite, TXiSite>(ANetBase);
        const QString tag = u"SITE"_qs;
        // Each bound goes with the layout in use below it, and the bounds rise. A version 7.0.0
        // takes TNetSiteAvant8_0_0, 8.0.3 takes TNetSiteAvant8_0_6, and 8.0.6 takes the current
        // TNetSite.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetSite>(tag, "5.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetSiteAvant8_0_0>(tag, "5.0.0.0")},
             {{8, 0, 6}, InstanciateurNetXiOV<TNetSiteAvant8_0_6>(tag, "5.0.0.0")}});
    });
    // One layout serves whatever the version, so the version is ignored.
    DeclarerFormeNetTableOV(u"TRAJETSITE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion&) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxTrajetSite, TXiTrajetSite>(ANetBase);
        return InstanciateurNetXiOV<TNetTrajetSite>(u"TRAJETSITE"_qs, "5.0.0.0");
    });
    DeclarerFormeNetTableOV(u"CALENDRIER"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxCalendrier, TXiCalendrier>(ANetBase);
        const QString tag = u"CALENDRIER"_qs;
        // 8.0.4 takes the form that reads its own records, 8.0.5 the one without owner, and 9.0.0
        // the current form. A new layout needs its bound inserted in rising order.
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetCalendrier>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetCalendrierAvant8_0_0>(tag)},
                                       {{8, 0, 5}, InstanciateurNetXiOV<TNetCalendrierAvant8_0_5>(tag)},
                                       {{9, 0, 0}, InstanciateurNetXiOV<TNetCalendrierAvant9_0_0>(tag)}});
    });
    // Labels have no initial articles, so the base is unused and no manager is attached.
    DeclarerFormeNetTableOV(u"LIBELLECLASSE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"LIBELLECLASSE"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetLibelleClasse>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetLibelleClasseAvant8_0_0>(tag)}});
    });
    DeclarerFormeNetTableOV(u"LIBELLESALLE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"LIBELLESALLE"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetLibelleSalle>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetLibelleSalleAvant8_0_0>(tag)}});
    });
    DeclarerFormeNetTableOV(u"JOURFERIE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetJourFerie>(u"JOURFERIE"_qs);
    });
}

}  // namespace orv
