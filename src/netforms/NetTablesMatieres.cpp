/*
 * Converts the rows of subjects, families, sub-families, course kinds and weightings between net
 * records and model articles, and describes their SQL tables. DeclarerFormesNetMatieres registers
 * one factory per table; called with a base and a version, the factory attaches the manager of
 * initial rows and picks the current record form or an older one. The managers look rows up in the
 * tables but create or change them through services, and a missing service is traced rather than
 * raised. The family manager records the number of the CFA family, which the sub-family manager
 * reads back, so families have to be completed before sub-families.
 */
#include "netforms/NetTablesMatieres.h"

#include <QStringList>

#include "foundation/runtime/ListeObjet.h"
#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"
#include "netforms/NetTablesPersonnes.h"

namespace orv {

namespace {

// The base's option that asks for the places to move to the new time grid.
constexpr TypeOptionsNetBase cOptionConversionGrilleMatieres = 0x40;

// A missing service is not an error for the callers here: they trace the line, then go on with
// number 0 or with the change left out.
void JournaliserSansService(const QString& ALigne) {
    TraceurParDefaut()->TracerChaine(ALigne);
}

// --- subjects ---

// The maxima of a base read with the time-grid option, in places of the new grid,
// never beyond a day and a week of it.
void ConvertirMaximaMatiere(TNetXiOV& AForme, TypeMatiere& a) {
    // Without net base information the options count as 0, so the maxima stay as they were read.
    const TypeOptionsNetBase options = AForme.InfosNetBase() ? AForme.InfosNetBase()->GetOptions() : 0;
    if (!(options & cOptionConversionGrilleMatieres)) return;
    const TGrilleHoraire& ancienne = AncienneGrilleHoraire();
    auto* temps = AForme.BaseOV()->Objet<TParametresTemps>();
    // The old number of places per hour is the divisor below, so a zero or negative value ends the
    // conversion before it.
    if (!temps || ancienne.PlacesParHeure <= 0) return;
    const TGrilleHoraire nouvelle = TGrilleHoraire::DepuisParametres(*temps);
    // The product is taken in 64 bits so that it cannot overflow before the division, which
    // truncates. From 2 to 4 places per hour, 6 places become 4 * 6 / 2 = 12; from 4 to 2, 7
    // places become 14 / 4 = 3.
    const auto convertir = [&](int32_t v) {
        return int32_t(int64_t(nouvelle.PlacesParHeure) * v / ancienne.PlacesParHeure);
    };
    // Both limits are counted in places of the new grid, so the cap has to come after the
    // conversion. With 4 places per hour instead of 2 and 40 places in the new day, an old maximum
    // of 24 gives 48 and is cut to 40.
    a.MaxHeuresJour = std::min(convertir(a.MaxHeuresJour), nouvelle.PlacesParJour);
    a.MaxHeuresHebdo = std::min(convertir(a.MaxHeuresHebdo), temps->NombrePlacesSemaine());
}

// The declared conversions, then the maxima's.
class TNetMatiere final : public TFormeDeclaree<TypeMatiere, TypeNetMatiere> {
    ORV_CLASSE(TNetMatiere, TNetXiOV)
    ORV_LIGNE_ET_ECRITURE_DECLAREES(TypeMatiere, TypeNetMatiere)
    using TFormeDeclaree::TFormeDeclaree;
    // The declared conversion has to run first: it fills the maxima that the second step then
    // rescales in place. ConvertirNetLuEnArticle keeps the same order for a record that has just
    // been read.
    void ConvertirNetEnArticle(const TypeNetMatiere& n, TypeMatiere& a, Ref<IResultat>& e, bool m) override {
        TFormeDeclaree::ConvertirNetEnArticle(n, a, e, m);
        ConvertirMaximaMatiere(*this, a);
    }

protected:
    void ConvertirNetLuEnArticle(TypeNetMatiere& n, TypeMatiere& a, Ref<IResultat>& e, bool m) override {
        TFormeDeclaree::ConvertirNetLuEnArticle(n, a, e, m);
        ConvertirMaximaMatiere(*this, a);
    }
};

// Reads the older subject record, whose texts are fixed fields turned into strings one by one and
// whose owner is given by login instead of by number. The maxima are only cast to 32-bit integers
// here; ConvertirMaximaMatiere is not called on this path.
class TNetMatiereAvant8_0_0 : public TNetXiOVTypeAncien<TypeMatiere, TypeNetMatiereAvant8_0_0> {
    ORV_CLASSE(TNetMatiereAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetMatiereAvant8_0_0& n, TypeMatiere& a, Ref<IResultat>&,
                               bool) override {
        a.Ident = n.Ident;
        a.CodeMatiere = n.CodeMatiere.VersChaine();
        a.Identifiant = n.Identifiant.VersChaine();
        a.Libelle = n.Libelle.VersChaine();
        a.NomComplet = n.NomComplet.VersChaine();
        a.CouleurMatiere = n.CouleurMatiere;
        a.CoeffCCCA = n.CoeffCCCA;
        a.MaxHeuresJour = int32_t(n.MaxHeuresJour);
        a.MaxHeuresHebdo = int32_t(n.MaxHeuresHebdo);
        a.EstPublie = n.EstPublie;
        a.NonImprimable = n.NonImprimable;
        // The article holds its owner as a number, so the login is resolved through the base. The
        // view spans the whole 36-byte field, whatever the length of the login inside it.
        a.Proprietaire = NumeroCopieUtilisateurDepuisLogin(
            *BaseOV(), QByteArrayView(reinterpret_cast<const char*>(n.LoginProprietaire.data()), 36));
    }
};

// --- families ---

// The genres of a family, named and separated by commas.
QString TexteGenresFamilles(const TypeGenresFamilles& AGenres) {
    QStringList genres;
    const TypeDesc* type = TypeInfo<TypeGenreFamilles>();
    // The values are tried in the order of the enumeration, so the same set gives the same text
    // however it was filled. An empty set gives an empty string, and a single genre stands without
    // a comma.
    for (int v = 0; v < InfoEnumeration<TypeGenreFamilles>.Nombre; ++v)
        if (AGenres.Contient(TypeGenreFamilles(v))) genres << type->NomEnum(v);
    return genres.join(u", "_qs);
}

ORV_FORME_DECLAREE(TNetFamille, TypeFamille, TypeNetFamille);

// The older forms: published, without owner, and the current form's SQL table.
template <class TNet>
class TNetFamilleAncienne : public TNetXiOVTypeAncien<TypeFamille, TNet> {
public:
    using TNetXiOVTypeAncien<TypeFamille, TNet>::TNetXiOVTypeAncien;
    // Serves both older records, which carry an ident, genres and a name. The publication flag and
    // the owner are set to fixed values, so each article leaves here with these fields defined.
    void ConvertirNetEnArticle(const TNet& n, TypeFamille& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.Genres = n.Genres;
        // The name is a fixed field in the oldest record and is assigned directly from the later
        // one. The choice has to be made at compile time, because each branch is written for the
        // name type of its own record.
        if constexpr (std::is_same_v<TNet, TypeNetFamilleAvant8_0_0>)
            a.Nom = n.Nom.VersChaine();
        else
            a.Nom = n.Nom;
        a.EstPublie = true;
        a.Proprietaire = 0;
    }
    // An older base is declared with the columns of the current family, so the SQL table has the
    // same layout whichever record form was read.
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        return DeclarerTableSQLNet(DescriptionSQLDe<TypeFamille, TypeNetFamille>(), s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        RemplirLigneSQLDe<TypeFamille, TypeNetFamille>(c, ANet);
    }
};

class TNetFamilleAvant9_0_0 : public TNetFamilleAncienne<TypeNetFamilleAvant9_0_0> {
    ORV_CLASSE(TNetFamilleAvant9_0_0, TNetXiOV)
public:
    using TNetFamilleAncienne::TNetFamilleAncienne;
};
class TNetFamilleAvant8_0_0 : public TNetFamilleAncienne<TypeNetFamilleAvant8_0_0> {
    ORV_CLASSE(TNetFamilleAvant8_0_0, TNetXiOV)
public:
    using TNetFamilleAncienne::TNetFamilleAncienne;
};

// --- sub-families ---

ORV_FORME_DECLAREE(TNetSousFamille, TypeSousFamille, TypeNetSousFamille);
ORV_FORME_DECLAREE_ANCIENNE(TNetSousFamilleAvant8_0_0, TypeSousFamille, TypeNetSousFamilleAvant8_0_0);

// --- course kinds ---

// The SQL row calls the kind's call obligatory only when it is said to be.
class TNetTypologieCours final : public TFormeDeclaree<TypeTypologieCours, TypeNetTypologieCours> {
    ORV_CLASSE(TNetTypologieCours, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        // Written by hand because APPELOBLIGATOIRE is a Boolean column while the record holds an
        // enumeration value. The description is static, so it is built on the first call and
        // reused afterwards. Its column names must stay the same as those filled in
        // RemplirLigneSQL.
        static const TDescriptionSQLNet d{u"ORV_TYPOLOGIECOURS"_qs,
                                          {{u"IDENT"_qs, G::Cardinal, 0, true},
                                           {u"COULEUR"_qs, G::Couleur},
                                           {u"NOM"_qs, G::Chaine, 13, true},
                                           {u"DUREE"_qs, G::Integer},
                                           {u"APPELOBLIGATOIRE"_qs, G::Booleen}},
                                          {},
                                          {{u"IX_ORV_TYPOLOGIECOURS"_qs, true, {u"NOM"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetTypologieCours*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"COULEUR"_qs, int32_t(n.Couleur));
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom);
        RemplirColonneSQLNet(c, u"DUREE"_qs, n.Duree);
        // The enumeration is narrowed to a Boolean: aotcOui gives true, and every other value, an
        // undecided one included, gives false.
        RemplirColonneSQLNet(c, u"APPELOBLIGATOIRE"_qs,
                             n.AppelObligatoire == TypeAppelObligTypologieCours::aotcOui);
    }
};

// Kinds of class structure are remembered; the other structures are dropped.
class TNetTypologieCoursAvant8_0_0
    : public TNetXiOVTypeAncien<TypeTypologieCours, TypeNetTypologieCoursAvant8_0_0> {
    ORV_CLASSE(TNetTypologieCoursAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetTypologieCoursAvant8_0_0& n, TypeTypologieCours& a,
                               Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.Couleur = n.Couleur;
        a.Nom = n.Nom.VersChaine();
        a.Duree = n.Duree;
        // The article receives no structure, so the ident is set aside here and used by
        // ApresLecture. An ident is kept rather than a row number, since the number is looked up
        // only after the reading.
        if (n.Structure == TypeStructureTypologie::ST_Classe) FIdentsClasse.push_back(n.Ident);
    }
    // Turns the remembered idents into row numbers once the table has been read, and marks those
    // rows as kinds of the earlier format. An ident that has no row gives 0 and is skipped.
    void ApresLecture(Ref<IResultat>& AErreur) override {
        auto* typologies = BaseOV()->Objet<TXiTypologieCours>();
        for (uint32_t ident : FIdentsClasse)
            if (const uint32_t n = typologies->NumeroParIdent(ident))
                typologies->AjouterTypologieFormatAnterieur(n);
        // Emptied so that another reading with the same form object does not mark the idents of
        // this one again.
        FIdentsClasse.clear();
        TNetXiOVTypeAncien::ApresLecture(AErreur);
    }

private:
    std::vector<uint32_t> FIdentsClasse;
};

// --- weightings ---

ORV_FORME_DECLAREE(TNetPonderation, TypePonderation, TypeNetPonderation);

// An old weighting was a value over 36000.
class TNetPonderationAvant10_0_0 : public TNetXiOVTypeAncien<TypePonderation, TypeNetPonderationAvant10_0_0> {
    ORV_CLASSE(TNetPonderationAvant10_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    // The old record has one value where the article has a numerator and a denominator. A value of
    // 36000 enters the simplification as 36000/36000, a weight of one, and 18000 as 18000/36000, a
    // half. The fraction is complete before SimplifierFraction, which works on both fields in
    // place.
    void ConvertirNetEnArticle(const TypeNetPonderationAvant10_0_0& n, TypePonderation& a, Ref<IResultat>&,
                               bool) override {
        a.Ident = n.Ident;
        a.Numerateur = int32_t(n.Valeur);
        a.Denominateur = 36000;
        SimplifierFraction(a.Numerateur, a.Denominateur);
    }
};

// --- initial rows ---

class TGestionnaireArticlesInitiauxMatiere : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
};

// The unit weighting 60/60 on every pass, the twelve others in an empty table, through
// the weighting service.
class TGestionnaireArticlesInitiauxPonderation : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CreerArticlesInitiaux(bool ASansCreation) override {
        auto* ponderations = BaseOV()->Objet<TXiPonderation>();
        // The default is set on every pass, even to 0 when 60/60 is missing and could not be
        // created or creation is not allowed.
        ponderations->SetPonderationParDefaut(Trouver(60, ASansCreation));
    }
    void CompleterArticlesInitiaux(int32_t ANbArticlesAvant) override {
        // A table that already had rows is left alone, so weightings that were removed from it do
        // not come back on a later pass.
        if (ANbArticlesAvant != 0) return;
        // The first numerator is the 60 already handled by CreerArticlesInitiaux, hence the
        // subspan. Trouver searches before it creates, so a fraction that is already there is not
        // made twice.
        for (int32_t numerateur : NumerateursPonderationsInitiales().subspan(1)) Trouver(numerateur, false);
    }
    // The service is asked only for a missing 60/60, or for the others in an empty table;
    // without it, that is journalled.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        if (ASansCreation) return false;
        auto* ponderations = BaseOV()->Objet<TXiPonderation>();
        return (ponderations->NombreArticles() == 0 || ponderations->ChercherFraction(60, 60) == 0) &&
               ServicePonderation();
    }

private:
    Ref<IServicePonderation> ServicePonderation() {
        Ref<IServicePonderation> service;
        try {
            service = ServiceDeLaBase<IServicePonderation>(BaseOV()->ProxiesServices());
        } catch (const std::bad_alloc&) {
            // std::bad_alloc derives from std::exception, so it has to be caught first and passed
            // on; otherwise running out of memory would be taken for an absent service. The other
            // handlers here follow the same order.
            throw;
        } catch (const std::exception&) {
            // No service: the caller looks the weighting up without it.
        }
        return service;
    }
    // Returns the row number of ANumerateur/60, creating the row when it is missing and creation
    // is allowed. The result is 0 when the row is missing and creation is not allowed, when there
    // is no service, or when the service refuses.
    uint32_t Trouver(int32_t ANumerateur, bool ASansCreation) {
        auto* ponderations = BaseOV()->Objet<TXiPonderation>();
        // The denominator is 60 throughout, so a numerator of 90 stands for one and a half and is
        // searched for as 90/60.
        TNumero<TXiPonderation> n = ponderations->ChercherFraction(ANumerateur, 60);
        if (n != 0 || ASansCreation) return n;
        const Ref<IServicePonderation> service = ServicePonderation();
        if (!service) {
            JournaliserSansService(
                u"Pondération %1/60 non créée : service des pondérations absent"_qs.arg(ANumerateur));
            return 0;
        }
        try {
            service->CreerPonderation(ANumerateur, 60, n);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // A refused weighting is 0, which the caller treats as none.
            n = 0;
        }
        return n;
    }
};

// The service of I on the base, nil without one.
template <class I>
Ref<I> ServiceInitiaux(TBaseXiOV* ABase) {
    return ServiceDeLaBase<I>(ABase->ProxiesServices());
}

// The row made by ACreer through the service of I, a refusal swallowed: 0 then, which the
// caller treats as none. Without the service, AJournal is journalled.
template <class I, class F>
uint32_t CreerParServiceInitiaux(TBaseXiOV* ABase, F&& ACreer, const QString& AJournal) {
    // Absence is tested apart from the call so that it leaves a line in the journal; a refusal in
    // the call below also ends in 0, but without that line.
    if (!ServiceInitiaux<I>(ABase)) {
        JournaliserSansService(AJournal);
        return 0;
    }
    return AppelerServiceLocal<I, TypeRepliAppelLocal::SurRefus>(ABase->ProxiesServices(), ContexteEnCours(),
                                                                 0u, [&](I& s) {
                                                                     // Starts at 0 so that a creation which sets no
                                                                     // number is reported as none.
                                                                     uint32_t n = 0;
                                                                     ACreer(s, n);
                                                                     return n;
                                                                 });
}

// The kind "Aucun" on every pass, four others in an empty table, through the course-kind
// service.
class TGestionnaireArticlesInitiauxTypologieCours : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    // Finds or creates "Aucun", then records its number both as an initial kind and as the
    // default. Both are recorded on each pass, also when the row was already in the table.
    void CreerArticlesInitiaux(bool ASansCreation) override {
        auto* typologies = BaseOV()->Objet<TXiTypologieCours>();
        const QString nom = QString::fromUtf16(TXiTypologieCours::cNomTypologieAucune);
        uint32_t aucun = typologies->ChercherParNom(nom);
        if (aucun == 0 && !ASansCreation) aucun = Creer(nom);
        // A missing kind must not enter the list of initial kinds as number 0, whereas the default
        // below does take 0, meaning none.
        if (aucun != 0) typologies->AjouterTypologieInitiale(aucun);
        typologies->SetTypologieParDefaut(aucun);
    }
    void CompleterArticlesInitiaux(int32_t ANbArticlesAvant) override {
        if (ANbArticlesAvant != 0) return;
        auto* typologies = BaseOV()->Objet<TXiTypologieCours>();
        // "Aucun" comes first in the list and was handled by CreerArticlesInitiaux, so the loop
        // starts at the second name. Each name is looked up before it is created, so a kind that
        // exists by then is not doubled.
        for (const char16_t* nom : TypologiesCoursInitiales().subspan(1))
            if (typologies->ChercherParNom(QString::fromUtf16(nom)) == 0) Creer(QString::fromUtf16(nom));
    }
    // The service is asked only for a missing "Aucun" (the table is then empty or lacks it).
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        return !ASansCreation &&
               BaseOV()->Objet<TXiTypologieCours>()->ChercherParNom(
                   QString::fromUtf16(TXiTypologieCours::cNomTypologieAucune)) == 0 &&
               ServiceInitiaux<IServiceTypologieCours>(BaseOV());
    }

private:
    uint32_t Creer(const QString& ANom) {
        return CreerParServiceInitiaux<IServiceTypologieCours>(
            BaseOV(),
            [&](IServiceTypologieCours& s, uint32_t& n) {
                // The service writes a typed row number, while CreerParServiceInitiaux works with
                // a plain integer for every table; the local variable bridges the two.
                TNumero<TXiTypologieCours> cree;
                s.Creer(ANom, cree);
                n = cree;
            },
            u"Typologie « %1 » non créée : service des typologies absent"_qs.arg(ANom));
    }
};

// "CCCA" renamed "CFA", and the CFA family of the apprenticeship-centre mode, through the
// family service; without it what it would change is journalled and left. A failure of
// the service is swallowed.
class TGestionnaireArticlesInitiauxFamille : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CreerArticlesInitiaux(bool ASansCreation) override {
        auto* familles = BaseOV()->Objet<TXiFamille>();
        uint32_t n = 0;
        // Decider only reads the table and the configuration; the effects are all in this switch.
        // ArticlesInitiauxHorsTable relies on the same decision, so both methods agree as long as
        // the table does not change between them.
        switch (Decider(ASansCreation, n)) {
            case TAction::Rien:
                return;
            case TAction::RenommerCCCA:
                ParService(
                    [&](IServiceFamille& s) {
                        // The number is recorded after the rename has succeeded. If ModifierNom
                        // throws, ParService swallows it and the recorded number stays as it was.
                        s.ModifierNom(n, u"CFA"_qs);
                        familles->SetNumeroFamilleCFA(n);
                    },
                    u"Famille « CCCA » non renommée « CFA » : service des familles absent"_qs);
                return;
            case TAction::NoterCFA:
                familles->SetNumeroFamilleCFA(n);
                return;
            case TAction::CompleterGenresCFA:
                // Recorded before the service is called, because the family already exists: the
                // number holds even if adding the genre fails or no service is there.
                familles->SetNumeroFamilleCFA(n);
                ParService([&](IServiceFamille& s) { s.AjouterGenre(n, TypeGenreFamilles::GF_Matieres); },
                           u"Famille « CFA » sans genre matières : service des familles absent"_qs);
                return;
            case TAction::CreerCFA:
                ParService(
                    [&](IServiceFamille& s) {
                        TNumero<TXiFamille> cree;
                        s.Creer(TypeGenresFamilles{TypeGenreFamilles::GF_Matieres}, u"CFA"_qs, cree);
                        // The number is known only once Creer has returned, so a refused creation
                        // records nothing.
                        familles->SetNumeroFamilleCFA(cree);
                    },
                    u"Famille « CFA » non créée : service des familles absent"_qs);
                return;
        }
    }
    // Only recording the CFA family stays in the table; every other change goes through
    // the service, and is journalled without it.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        uint32_t n = 0;
        // Only the action matters here; the family number that Decider fills in is not used.
        const TAction action = Decider(ASansCreation, n);
        return action != TAction::Rien && action != TAction::NoterCFA && ServiceFamille();
    }

private:
    // Rien leaves everything alone and NoterCFA only records a number. The three other actions
    // change a family and need the service, which is the distinction made by
    // ArticlesInitiauxHorsTable.
    enum class TAction { Rien, RenommerCCCA, NoterCFA, CompleterGenresCFA, CreerCFA };
    // What the run does from the table as it stands, and on which family (ANumero).
    TAction Decider(bool ASansCreation, uint32_t& ANumero) {
        // One article serves both searches and holds whatever row was read last, so its genres are
        // examined only after a non-zero number. ANumero has a meaning only for the actions that
        // act on an existing family; with Rien it may still hold the number of a "CCCA" family
        // that was not chosen.
        TypeFamille f;
        // This test comes before the configuration and the creation flag, so the rename is chosen
        // whatever they hold. A "CCCA" family without the subjects genre is passed over and the
        // search goes on with "CFA".
        if (ANumero = Chercher(u"CCCA"_qs, f);
            ANumero != 0 && f.Genres.Contient(TypeGenreFamilles::GF_Matieres))
            return TAction::RenommerCCCA;
        auto* config = BaseOV()->Objet<TParametresConfiguration>();
        if (!config || !config->ActivationCFA()) return TAction::Rien;
        // When creation is not allowed, an existing "CFA" family is only recorded, even if it
        // lacks the subjects genre.
        if ((ANumero = Chercher(u"CFA"_qs, f)) != 0)
            return ASansCreation || f.Genres.Contient(TypeGenreFamilles::GF_Matieres)
                       ? TAction::NoterCFA
                       : TAction::CompleterGenresCFA;
        return ASansCreation ? TAction::Rien : TAction::CreerCFA;
    }
    // AFaire through the family service, a failure swallowed; without it, ASansService
    // journalled.
    template <class F>
    void ParService(F AFaire, const QString& ASansService) {
        if (const Ref<IServiceFamille> service = ServiceFamille()) {
            try {
                // A failure stops AFaire at the call that threw: what it did before stands, and
                // what follows is not run. The order of statements in each lambda therefore
                // decides what is recorded after a failure.
                AFaire(*service);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // A refused change is left out; the rest of the read goes on.
            }
        } else {
            JournaliserSansService(ASansService);
        }
    }
    Ref<IServiceFamille> ServiceFamille() {
        Ref<IServiceFamille> service;
        TListeProxiesServicesInvocables* liste = BaseOV()->ProxiesServices();
        // A base without a list of service proxies is treated like one whose list lacks the
        // service; the test also protects the dereference below.
        if (!liste) return service;
        try {
            service = ServiceDeLaBaseRequis<IServiceFamille>(*liste);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // No service: the caller journals its absence.
            service = nullptr;
        }
        return service;
    }
    // Reads the families one by one and returns the first whose name is exactly ANom, case
    // included; rows that cannot be read are skipped. On a result of 0, AFamille may still hold
    // the last family read, so the caller has to test the number before using it.
    uint32_t Chercher(const QString& ANom, TypeFamille& AFamille) {
        auto* familles = BaseOV()->Objet<TXiFamille>();
        std::vector<uint32_t> numeros;
        familles->ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros)
            if (familles->EssayerLireArticle(n, AFamille) && AFamille.Nom == ANom) return n;
        return 0;
    }
};

// The sub-families T1 to A2 of the CFA family: those found are recorded, the missing ones
// created through the sub-family service.
class TGestionnaireArticlesInitiauxSousFamille : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    // Depends on the CFA number recorded by the family manager and does nothing while it is 0.
    // Each name is handled on its own, so one refused creation does not prevent the following
    // ones.
    void CreerArticlesInitiaux(bool ASansCreation) override {
        const uint32_t cfa = FamilleCFA();
        if (cfa == 0) return;
        auto* sousFamilles = BaseOV()->Objet<TXiSousFamille>();
        for (const char16_t* nom : cSousFamillesCFA) {
            uint32_t trouvee = Chercher(cfa, nom);
            if (trouvee == 0 && !ASansCreation)
                trouvee = CreerParServiceInitiaux<IServiceSousFamille>(
                    BaseOV(),
                    [&](IServiceSousFamille& s, uint32_t& n) {
                        TNumero<TXiSousFamille> cree;
                        s.Creer(QString::fromUtf16(nom), cfa, cree);
                        n = cree;
                    },
                    u"Sous-famille « %1 » non créée : service des sous-familles absent"_qs.arg(
                        QString::fromUtf16(nom)));
            // Found and newly created sub-families are both protected. This also happens when
            // creation is not allowed, since only the creation itself depends on that flag.
            if (trouvee != 0) sousFamilles->AjouterSousFamilleProtegee(trouvee);
        }
    }
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        const uint32_t cfa = FamilleCFA();
        if (ASansCreation || cfa == 0 || !ServiceInitiaux<IServiceSousFamille>(BaseOV())) return false;
        // One missing name is enough: with T1, T2, T3 and A1 present, the lack of A2 alone gives
        // true.
        for (const char16_t* nom : cSousFamillesCFA)
            if (Chercher(cfa, nom) == 0) return true;
        return false;
    }

private:
    static constexpr const char16_t* cSousFamillesCFA[] = {u"T1", u"T2", u"T3", u"A1", u"A2"};
    // The CFA family in the apprenticeship-centre mode, else 0.
    uint32_t FamilleCFA() {
        auto* config = BaseOV()->Objet<TParametresConfiguration>();
        // The mode is checked as well as the number, because the rename of "CCCA" can record a
        // family while the mode is off; the sub-families are then left alone.
        if (!config || !config->ActivationCFA()) return 0;
        return BaseOV()->Objet<TXiFamille>()->NumeroFamilleCFA();
    }
    // Searches within the given family only, so a "T1" that belongs to another family does not
    // count as found.
    uint32_t Chercher(uint32_t ACFA, const char16_t* ANom) {
        auto* sousFamilles = BaseOV()->Objet<TXiSousFamille>();
        TypeSousFamille s;
        for (uint32_t n : sousFamilles->SousFamillesDeFamille(ACFA))
            if (sousFamilles->EssayerLireArticle(n, s) && s.Nom == QStringView(ANom)) return n;
        return 0;
    }
};

}  // namespace

// The owner's column stays a plain number, 0 for none.
TDescriptionSQLDeclaree TCorrespondance<TypeMatiere, TypeNetMatiere>::SQL() {
    // Each column ties an SQL name to a member of the net record, so a new member reaches the SQL
    // table only if it is listed here. The number after a text member is the column's length, 16
    // for the code and 255 for the label.
    return {
        u"ORV_MATIERE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"CODEMATIERE", &N::CodeMatiere, 16),
         Colonne<N>(u"IDENTIFIANT", &N::Identifiant, 80), Colonne<N>(u"LIBELLE", &N::Libelle, 255),
         Colonne<N>(u"NOMCOMPLET", &N::NomComplet, 255),
         ColonneCouleur<N>(u"COULEURMATIERE", &N::CouleurMatiere), Colonne<N>(u"COEFFCCCA", &N::CoeffCCCA),
         Colonne<N>(u"MAXHEURESJOUR", &N::MaxHeuresJour), Colonne<N>(u"MAXHEURESHEBDO", &N::MaxHeuresHebdo),
         Colonne<N>(u"ESTPUBLIE", &N::EstPublie), Colonne<N>(u"NONIMPRIMABLE", &N::NonImprimable),
         ColonneNombre<N>(u"IDENTPROPRIETAIRE", &N::IdentProprietaire)},
        {{u"FK_MATIEREPROPRIO", u"IDENTPROPRIETAIRE"}},
        {{u"IX_ORV_MATIERE"_qs, true, {u"LIBELLE"_qs, u"CODEMATIERE"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeFamille, TypeNetFamille>::SQL() {
    // The genres are a set in the record and one text column in SQL, written by
    // TexteGenresFamilles. The older family forms are declared from this description too, so a
    // change here also affects bases read through them.
    return {u"ORV_FAMILLE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             ColonneTexte<N>(u"GENRES", &N::Genres, 255, &TexteGenresFamilles),
             Colonne<N>(u"NOM", &N::Nom, 30, true), Colonne<N>(u"ESTPUBLIE", &N::EstPublie),
             Colonne<N>(u"IDENTPROPRIO", &N::IdentProprio)},
            {{u"FK_FAMILLECOPIEUTILISATEUR", u"IDENTPROPRIO"}},
            {{u"IX_ORV_FAMILLE"_qs, true, {u"NOM"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeSousFamille, TypeNetSousFamille>::SQL() {
    // The index pairs the name with the family because a name alone does not identify a
    // sub-family, which is also why the initial rows are searched for inside one family.
    return {u"ORV_SOUSFAMILLE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 30, true),
             Colonne<N>(u"IDENTFAMILLE", &N::IdentFamille, 0, true)},
            {{u"FK_SOUSFAMILLEFAMILLE", u"IDENTFAMILLE"}},
            {{u"IX_ORV_SOUSFAMILLE"_qs, true, {u"NOM"_qs, u"IDENTFAMILLE"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypePonderation, TypeNetPonderation>::SQL() {
    return {u"ORV_PONDERATION",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NUMERATEUR", &N::Numerateur, 0, true),
             Colonne<N>(u"DENOMINATEUR", &N::Denominateur, 0, true)},
            {},
            {{u"IX_ORV_PONDERATION"_qs, true, {u"DENOMINATEUR"_qs, u"NUMERATEUR"_qs}}}};
}

// "Aucun" must stay first: CompleterArticlesInitiaux skips the first entry because
// CreerArticlesInitiaux has its own treatment for it. The array is static, so the returned span
// remains valid after the call.
std::span<const char16_t* const> TypologiesCoursInitiales() {
    static const char16_t* const cTypologies[] = {TXiTypologieCours::cNomTypologieAucune, u"Cours", u"TD",
                                                  u"TP", u"Option"};
    return cTypologies;
}

// Numerators over 60, from 0 for no weight to 120 for double. The leading 60 must stay first, as
// the completion of an empty table skips it and creates the twelve that follow.
std::span<const int32_t> NumerateursPonderationsInitiales() {
    static const int32_t cNumerateurs[] = {60, 0, 15, 20, 30, 40, 45, 75, 80, 90, 100, 105, 120};
    return cNumerateurs;
}

void DeclarerFormesNetMatieres() {
    // These checks cover the forms built on declared correspondences, the old sub-family form
    // among them. The older forms that convert field by field in their own code are not in the
    // list.
    VerifierFormeDeclaree<TNetMatiere>();
    VerifierFormeDeclaree<TNetFamille>();
    VerifierFormeDeclaree<TNetSousFamille>();
    VerifierFormeDeclaree<TNetSousFamilleAvant8_0_0>();
    VerifierFormeDeclaree<TNetTypologieCours>();
    VerifierFormeDeclaree<TNetPonderation>();
    // The lambda runs for a given base and version, not at registration. It attaches the manager
    // of initial rows before choosing the form and whatever the version, so a base in an older
    // form gets its initial rows as well.
    DeclarerFormeNetTableOV(u"MATIERE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxMatiere, TXiMatiere>(ANetBase);
        const QString tag = u"MATIERE"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetMatiere>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetMatiereAvant8_0_0>(tag)}});
    });
    DeclarerFormeNetTableOV(u"FAMILLE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxFamille, TXiFamille>(ANetBase);
        const QString tag = u"FAMILLE"_qs;
        // Families have two older records, each paired with its version limit, the lowest first. A
        // base at 8.5.0, for instance, lies past the first limit and short of the second.
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetFamille>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetFamilleAvant8_0_0>(tag)},
                                       {{9, 0, 0}, InstanciateurNetXiOV<TNetFamilleAvant9_0_0>(tag)}});
    });
    DeclarerFormeNetTableOV(u"SOUSFAMILLE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxSousFamille, TXiSousFamille>(ANetBase);
        const QString tag = u"SOUSFAMILLE"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetSousFamille>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetSousFamilleAvant8_0_0>(tag)}});
    });
    DeclarerFormeNetTableOV(u"TYPOLOGIECOURS"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxTypologieCours, TXiTypologieCours>(
            ANetBase);
        const QString tag = u"TYPOLOGIECOURS"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetTypologieCours>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetTypologieCoursAvant8_0_0>(tag)}});
    });
    DeclarerFormeNetTableOV(u"PONDERATION"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxPonderation, TXiPonderation>(ANetBase);
        const QString tag = u"PONDERATION"_qs;
        // The limit is 10.0.0 here, unlike the other tables, because the weighting record kept its
        // single value over 36000 up to that version.
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetPonderation>(tag),
                                      {{{10, 0, 0}, InstanciateurNetXiOV<TNetPonderationAvant10_0_0>(tag)}});
    });
}

}  // namespace orv
