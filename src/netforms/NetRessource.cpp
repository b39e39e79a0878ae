/*
 * Converts school resources (teachers, groups, classes, parts, options and rooms) between the
 * application's article and the records exchanged with a base, and describes their SQL row.
 * Reading starts in ConvertirNetEnArticle, where the record type decides at compile time which
 * route is taken; a record from before 8.0.0 is first rewritten as an 8.x one, so that a single
 * routine fills the article. What needs the number of the created article waits in members until
 * ApresConversionArticle, so these two calls must alternate record by record. Partitions wait
 * longer: they are gathered over the whole read and linked by the free function near the end, once
 * resources and partitions can both be looked up. Writing goes the other way and exists for the
 * current form alone. References travel as idents in the records and as table numbers in the
 * articles.
 */
#include "netforms/NetRessource.h"

#include <algorithm>
#include <map>
#include <optional>

#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cursus.h"
#include "model/planning/Partition.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/FormesNetTables.h"
#include "netforms/LectureDirecteNet.h"
#include "netforms/NetTablesPersonnes.h"
#include "network/frames/CryptageInternet.h"

namespace orv {

// The %s receives the surname and first name of the teacher, put together in
// TNetRessource::ConvertirArticleEnNet.
ORV_RESOURCESTRING(NetRessource_RS_EnseignantSansCivilite,
                   u"Enseignant sans civilité : %s. Il est enregistré sans civilité ; choisissez-en une dans "
                   u"sa fiche pour que ce message ne revienne plus.");

static_assert(sizeof(TypeDomaine) == 8);

namespace {

// Bit tested at the end of ConvertirRessource: when it is set, the place counts are rescaled from
// the old time grid by AdapterAGrilleHoraire.
constexpr TypeOptionsNetBase cOptionConversionGrilleRessource = 0x40;
// The standard status: the one nearest this coefficient.
constexpr double cCoefficientStatutStandard = 4887;

// A reference whose default replaces both 0 and an ident the table does not hold, so it
// never reports; the default is only looked for when needed.
template <class F>
uint32_t NumeroOuDefautRessource(TXiClientServeur_* ATable, uint32_t AIdent, F ADefaut) {
    // Ident 0 means no reference, so the table is not searched for it.
    const uint32_t n = AIdent != 0 ? ATable->NumeroParIdent(AIdent) : 0;
    // 0 is also what an unsuccessful search gives, so both cases meet here. The result can still
    // be 0 if ADefaut finds nothing.
    return n != 0 ? n : ADefaut();
}

// The genres that share a calendar, the student link flag and a colour. Reading and writing both
// branch on this test, so a genre added here gains those fields in both directions at once.
bool EstGenreCours(TypeGenreRessource g) {
    return g == TypeGenreRessource::Groupe || g == TypeGenreRessource::Classe ||
           g == TypeGenreRessource::TD || g == TypeGenreRessource::Option;
}

// What a resource record of a base before 8.0.0 held that now lives in other tables:
// the partition it named, the curriculum it followed.
class TInfosConversionAvant8 {
public:
    explicit TInfosConversionAvant8(TBaseXiOV* ABaseXiOV) : FBaseXiOV(ABaseXiOV) {}
    // A later link of the same resource replaces the earlier one.
    void AjouterLien(uint32_t AIdentRessource, uint32_t AIdentPartition) {
        // Idents are stored rather than numbers: the translation waits for
        // ConvertirIdentPartitionEnRelationPartition, so the partition table need not be filled
        // yet. The indexed assignment overwrites: links (5, 10) then (5, 12) leave 12 for resource
        // 5.
        FMappingIdentRessIdentPartition[AIdentRessource] = AIdentPartition;
    }
    // A resource-curriculum row on the whole calendar; nothing for curriculum 0. A refused
    // row does not stop the read.
    void ConvertirPourCursusAvant8(uint32_t ANumeroCursus, uint32_t ANumeroRessource,
                                   uint32_t ANumeroCalendrier) {
        // LierCursusAvant8 passes 0 when the curriculum ident could not be found, so an unknown
        // curriculum ends here without a row.
        if (ANumeroCursus == 0) return;
        // Positional initialisation of plain integers: resource, curriculum and calendar must stay
        // in this order, as swapping two of them would still compile.
        TypeRessourceCursus r{0, ANumeroRessource, ANumeroCursus, ANumeroCalendrier, 0};
        try {
            FBaseXiOV->Objet<TXiRessourceCursus>()->AjouterArticle(r);
        } catch (const std::bad_alloc&) {
            // Lack of memory is not a refused row. This handler must precede the one for
            // std::exception, from which bad_alloc derives, or the failure would be swallowed.
            throw;
        } catch (const std::exception&) {
            // A resource the table refuses is left out; the others are kept.
        }
    }
    // Pairs of numbers (resource, partition) in ascending resource ident, 0 for an ident
    // no longer found; handed to the resource service, which goes on past those it
    // refuses. What it refuses, or the lack of the service, is journalled.
    void ConvertirIdentPartitionEnRelationPartition() {
        // Parallel arrays: the entry at one index of the first goes with the entry at the same
        // index of the second, so both are appended to in the same turn of the loop.
        TCardinalDynArray ressources, partitions;
        for (const auto& [ressource, partition] : FMappingIdentRessIdentPartition) {
            // The idents become numbers only now, so both tables must have been read before this
            // call. A missing ident still appends its 0, which keeps the two arrays aligned.
            ressources.append(FBaseXiOV->Objet<TXiRessource>()->NumeroParIdent(ressource));
            partitions.append(FBaseXiOV->Objet<TXiPartition>()->NumeroParIdent(partition));
        }
        // Leaving before the service is asked for keeps a base with no partition link from
        // journalling a missing service it did not need.
        if (ressources.isEmpty()) return;
        // The Ref holds the service for the length of the call.
        const Ref<IServiceRessource> service =
            ServiceDeLaBase<IServiceRessource>(FBaseXiOV->ProxiesServices());
        if (!service) {
            TraceurParDefaut()->TracerChaine(
                u"%1 partitions de ressources non converties : service des ressources absent"_qs.arg(
                    ressources.size()));
            return;
        }
        // The option makes the service go on after a refused pair, so an error in the result does
        // not mean that nothing was linked.
        const Ref<IResultat> resultat = service->AjouterPartitionsAuTableau(
            ressources, partitions, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        // A null result is taken as success.
        if (resultat && resultat->EstErreur())
            TraceurParDefaut()->TracerChaine(
                u"Partitions de ressources non converties : %1"_qs.arg(resultat->GetMessage()));
    }

private:
    TBaseXiOV* FBaseXiOV;  // not owned
    std::map<uint32_t, uint32_t> FMappingIdentRessIdentPartition;
};

// Every form derives from this generic on its net record: the current one writes, the
// older ones leave writing refused.
template <class TNet>
class TNetRessource_Base
    : public TNetXiLectureDirecte<TNetXiOVType<TypeRessource, TNet>, TypeRessource, TNet> {
    using Base = TNetXiLectureDirecte<TNetXiOVType<TypeRessource, TNet>, TypeRessource, TNet>;

public:
    using Base::Base;

    // Refuses the older forms when called. For the current record the body is empty, since
    // TNetRessource overrides the method with the real conversion.
    void ConvertirArticleEnNet(const TypeRessource&, TNet&, Ref<IResultat>&, uint32_t, bool) override {
        if constexpr (!std::is_same_v<TNet, TypeNetRessource>) LeverEcritureFormeAncienne(this->Nom());
    }
    // Second way into writing, through untyped pointers: the refusal comes before the base class
    // is reached, so an older record is not partly filled.
    void ArticleVersNet(const void* AArticle, void* ANet, Ref<IResultat>& AErreur, uint32_t ANumero,
                        bool AMode) override {
        if constexpr (!std::is_same_v<TNet, TypeNetRessource>) LeverEcritureFormeAncienne(this->Nom());
        Base::ArticleVersNet(AArticle, ANet, AErreur, ANumero, AMode);
    }

    void ConvertirNetEnArticle(const TNet& n, TypeRessource& a, Ref<IResultat>& e, bool) override {
        // The partition field marks the raw records from before 8.0.0. The test is made at compile
        // time, so the branch not taken need not compile for this record type, which may lack the
        // fields it names.
        if constexpr (requires { n.IdentPartition; })
            ConvertirRessourceAvant8(n, a, e);
        else
            ConvertirRessource(n, a, e);
    }

    // N: a field-by-field record (strings), whatever its version.
    template <class N>
    void ConvertirRessource(const N& n, TypeRessource& a, Ref<IResultat>& e) {
        // The tables come from the cache filled at the first conversion, which spares a series of
        // lookups for each record.
        const TTablesLecture& tables = TablesLecture();
        TXiClientServeur_* appelante = this->Table();
        auto* ressources = tables.Ressources;
        // Cleared once here; the reference lookups below all receive the same e, so it must not be
        // reset between them.
        e = nullptr;
        // Only the low byte holds the genre: 0x0105 is read as 5. The other enumerations of the
        // record are masked in the same way.
        const auto genre = TypeGenreRessource(n.Genre & 0xFF);
        // The row brings its owner: the defaults never ask for the connected user's copy,
        // which would reach the users base from a load's worker thread.
        ressources->InitialiserArticleLuDeGenre(a, genre);

        // From here on the assignments overwrite the defaults of the genre, so the initialisation
        // has to stay above them. A field that the branch of the genre does not set keeps its
        // default.
        a.Ident = n.Ident;
        a.Nom = n.Nom;
        if constexpr (requires { n.IdentifiantConnexion; })
            a.IdentifiantConnexion = n.IdentifiantConnexion;
        else  // no login before 9.0.0: a teacher gets one made from the name
            a.IdentifiantConnexion =
                genre == TypeGenreRessource::Professeur ? ressources->ProposerNomLibre(n.Nom) : QString();
        // These two are taken as they stand whatever the genre, unlike the login above, which
        // stays empty in the older forms for anything but a teacher.
        a.Identifiant = n.Identifiant;
        a.IdentifiantCAS = n.IdentifiantCAS;
        a.Genre = genre;

        // Other genres take the first name alone; password, address, telephone and birth date keep
        // the defaults of the genre.
        if (genre != TypeGenreRessource::Professeur) {
            a.Prenom = n.Prenom;
        } else {
            a.MotDePasse = n.MotDePasse;
            a.Prenom = n.Prenom;
            a.Email = n.Email;
            a.NomJF = n.NomJF;
            // May add errors about the town, country or province to e.
            LireAdresse(n.Adresse, a.Adresse, e);
            a.Telephone.Fixe = n.Telephone.Fixe;
            a.Telephone.Portable.Indicatif = IndicatifSansPlus(n.Telephone.Portable.Indicatif);
            a.Telephone.Portable.Numero = n.Telephone.Portable.Numero;
            a.InfoNaissance.Date = n.InfoNaissance.Date;
        }

        a.Code = n.Code;
        // Teachers and rooms have no calendar and keep this 0; the branch for groups, classes,
        // parts and options replaces it.
        a.NumeroCalendrier = 0;
        a.EffectifSaisi = int32_t(n.EffectifSaisi);
        a.EstPublie = n.EstPublie;
        // The flag has a meaning for a TD only. A record of another genre that carries it is read
        // as false.
        a.HorsEnseignement = genre == TypeGenreRessource::TD && n.HorsEnseignement;
        a.MaxHeuresJour = int32_t(n.MaxHeuresJour);
        a.MaxHeuresHebdo = int32_t(n.MaxHeuresHebdo);
        // Starting value for all genres; the room branch replaces it with the protection of the
        // record.
        a.Protection = TypeProtectionAcces::AccesLibre;
        // For a record from before 8.0.0 this result is provisional: ConvertirRessourceAvant8
        // replaces it with the owner found from the login.
        a.Proprietaire =
            NumeroDepuisIdent(tables.CopiesUtilisateur, n.IdentProprietaire, true, 0, true, e, appelante);
        a.DomaineModifie = n.DomaineModifie;

        if (genre == TypeGenreRessource::Salle) {
            auto* sites = tables.Sites;
            a.NombreSalles = int32_t(n.NombreSalles);
            // A room without a site, or with one no longer in the table, silently takes the
            // default site for rooms. It stays at 0 only if there is no such default.
            a.NumeroSite = NumeroOuDefautRessource(
                sites, n.IdentSite, [sites] { return sites->GetSiteParDefaut(cGenreDemandeSiteSalle); });
            a.Protection = TypeProtectionAcces(n.Protection & 0xFF);
            a.AccessibleALAReservation = n.AccessibleALaReservation;
        } else if (EstGenreCours(genre)) {
            auto* calendriers = tables.Calendriers;
            // Same rule as for the site: ident 0 and an unknown ident both end on the default
            // calendar, without an error in e.
            a.NumeroCalendrier = NumeroOuDefautRessource(calendriers, n.IdentCalendrier, [calendriers] {
                return calendriers->GetCalendrierParDefaut();
            });
            a.LiensSelonEleves = n.LiensSelonEleves;
            // A record without a colour leaves the one given by the initialisation.
            if constexpr (requires { n.Couleur; }) a.Couleur = n.Couleur;
        } else if (genre == TypeGenreRessource::Professeur) {
            a.QuotiteService = n.QuotiteService;
            // Unlike the site or calendar, an unknown title does not get a replacement: the number
            // falls back to 0 and the lookup is given e to report through.
            a.NumeroCivilite =
                NumeroDepuisIdent(tables.Civilites, n.IdentCivilite, true, 0, true, e, appelante);
            // 0 stays 0; an ident the table no longer holds takes the standard status
            auto* statuts = tables.Statuts;
            // Here 0 is a value of its own, a teacher without status, so it is tested first;
            // NumeroOuDefautRessource alone would turn it into the standard status.
            a.NumeroStatut =
                n.IdentStatut == 0 ? 0 : NumeroOuDefautRessource(statuts, n.IdentStatut, [statuts] {
                    // Searched by nearness to the coefficient rather than by name or ident, so it
                    // does not depend on how the base labels its statuses.
                    return statuts->ChercherStatutParCoefficient(cCoefficientStatutStandard);
                });
            a.QuotiteT1 = n.QuotiteT1;
            a.QuotiteT1MaxHebdo = n.QuotiteT1MaxHebdo;
            a.QuotiteT1MaxCycle = n.QuotiteT1MaxCycle;
            a.QuotiteT2 = n.QuotiteT2;
            a.QuotiteT3 = n.QuotiteT3;
            a.NombreMoisDeTravail = n.NombreMoisDeTravail;
            a.QuotiteMensuelle = n.QuotiteMensuelle;
            a.ModeCalculHS = TypeModeCalculHS(n.ModeCalculHS & 0xFF);
            a.JoursParAnMaximum = n.JoursParAnMaximum;
            a.JoursParSemaineMaximum = n.JoursParSemaineMaximum;
            a.DemiJoursParSemaineMaximum = n.DemiJoursParSemaineMaximum;
            a.AvecReceptionSMS = n.AvecReceptionSMS;
            // Records without this flag give false explicitly, whatever default the initialisation
            // put there.
            if constexpr (requires { n.AvecReceptionEMAIL; })
                a.AvecReceptionEMAIL = n.AvecReceptionEMAIL;
            else
                a.AvecReceptionEMAIL = false;
        }

        // Applies to every genre, hence its place after the branches. Records without the field
        // give 0, that is no default cost.
        if constexpr (requires { n.CoutHoraireDefaut; })
            a.CoutHoraireDefaut =
                NumeroDepuisIdent(tables.CoutsHoraires, n.CoutHoraireDefaut, true, 0, true, e, appelante);
        else
            a.CoutHoraireDefaut = 0;

        // Without base information no option is set, and the counts are taken as already being in
        // the current grid.
        const TypeOptionsNetBase options = this->InfosNetBase() ? this->InfosNetBase()->GetOptions() : 0;
        // Must follow the assignments above: it rescales the values already in the article, and a
        // count set after it would stay in the old grid.
        if (options & cOptionConversionGrilleRessource) AdapterAGrilleHoraire(a);
        // Kept aside because the relation to a staff member needs the number of the resource,
        // unknown until the article has been created. Being the last step, it is not reached by a
        // record whose conversion throws.
        if constexpr (requires { n.EmailResponsable; }) FEmailResponsable = n.EmailResponsable;
    }

    // A raw record of a base before 8.0.0: read as the 8.x record it became, then what
    // only it carries: the owner's login, the partition, the 7.0.2 mobile number.
    void ConvertirRessourceAvant8(const TNet& r, TypeRessource& a, Ref<IResultat>& e) {
        // Going through the 8.x record keeps the defaults and the rules by genre in one place.
        // Fields that the raw record lacks, such as the CAS identifier, keep the initial value of
        // this local record.
        TypeNetRessourceAvant_9_0_0 n;
        n.Ident = r.Ident;
        // Texts of a raw record are not QStrings; VersChaine makes one of each, here and for the
        // texts below.
        n.Identifiant = r.Identifiant.VersChaine();
        n.Nom = r.Nom.VersChaine();
        n.Code = r.Code.VersChaine();
        n.EffectifSaisi = r.EffectifSaisi;
        n.EstPublie = r.EstPublie;
        n.HorsEnseignement = r.HorsEnseignement;
        n.MaxHeuresJour = r.MaxHeuresJour;
        n.MaxHeuresHebdo = r.MaxHeuresHebdo;
        n.DomaineModifie = r.DomaineModifie;
        n.Genre = r.Genre;
        n.QuotiteService = r.QuotiteService;
        n.QuotiteT1 = r.QuotiteT1;
        n.QuotiteT1MaxHebdo = r.QuotiteT1MaxHebdo;
        n.QuotiteT1MaxCycle = r.QuotiteT1MaxCycle;
        n.QuotiteT2 = r.QuotiteT2;
        n.QuotiteT3 = r.QuotiteT3;
        n.NombreMoisDeTravail = r.NombreMoisDeTravail;
        n.QuotiteMensuelle = r.QuotiteMensuelle;
        n.ModeCalculHS = r.ModeCalculHS;
        n.IdentCivilite = r.IdentCivilite;
        n.IdentStatut = r.IdentStatut;
        n.MotDePasse = r.MotDePasse.VersChaine();
        n.Prenom = r.Prenom.VersChaine();
        n.Email = r.Email.VersChaine();
        n.NomJF = r.NomJF.VersChaine();
        n.Adresse.Adresse1 = r.Adresse.Adresse1.VersChaine();
        n.Adresse.Adresse2 = r.Adresse.Adresse2.VersChaine();
        n.Adresse.CodePostal = r.Adresse.CodePostal.VersChaine();
        n.Adresse.IdentLieu = r.Adresse.IdentLieu;
        n.Telephone.Fixe = r.Telephone.Fixe.VersChaine();
        // The form before 8.0.0 already splits the mobile number into prefix and number and has
        // the SMS flag.
        if constexpr (std::is_same_v<TNet, TypeNetRessourceAvant8_0_0>) {
            n.Telephone.Portable.Indicatif = r.Telephone.Portable.Indicatif.VersChaine();
            n.Telephone.Portable.Numero = r.Telephone.Portable.Numero.VersChaine();
            n.AvecReceptionSMS = r.AvecReceptionSMS;
        } else {
            // The 7.0.2 form has one text for the mobile number. It goes whole into the number,
            // and the prefix is set after the conversion.
            n.Telephone.Portable.Numero = r.Telephone.Portable.VersChaine();
        }
        n.InfoNaissance.Date = r.InfoNaissance;
        n.IdentCalendrier = r.IdentCalendrier;
        n.LiensSelonEleves = r.LiensSelonEleves;
        n.NombreSalles = r.NombreSalles;
        n.Protection = r.Protection;
        n.IdentSite = r.IdentSite;
        n.EmailResponsable = r.EmailResponsable.VersChaine();
        n.JoursParAnMaximum = r.JoursParAnMaximum;
        n.JoursParSemaineMaximum = r.JoursParSemaineMaximum;
        n.DemiJoursParSemaineMaximum = r.DemiJoursParSemaineMaximum;
        // Everything specific to the raw record has to come after this call, which initialises the
        // article afresh and would erase what had been set before.
        ConvertirRessource(n, a, e);

        TBaseXiOV* base = this->BaseOV();
        // The raw record names its owner by login, not by ident, so the owner set by
        // ConvertirRessource is replaced. The view covers the full width of the login field and
        // copies nothing: it is valid only as long as r is.
        a.Proprietaire = NumeroCopieUtilisateurDepuisLogin(
            *base, QByteArrayView(r.LoginProprietaire.data(), qsizetype(r.LoginProprietaire.size())));
        // ConvertirRessource has just copied a flag that this record never carried. A second
        // article initialised for the genre supplies the default to put back.
        if (a.Genre == TypeGenreRessource::Salle) {  // no such flag yet: the genre's default
            TypeRessource defaut;
            base->template Objet<TXiRessource>()->InitialiserArticleLuDeGenre(defaut, a.Genre);
            a.AccessibleALAReservation = defaut.AccessibleALAReservation;
        }
        // Forms before 7.0.2 have no prefix, so their teachers receive the French one. Set before
        // the call to ConvertirRessource, it would have been overwritten by the empty prefix.
        if constexpr (!std::is_same_v<TNet, TypeNetRessourceAvant8_0_0>)
            if (a.Genre == TypeGenreRessource::Professeur) a.Telephone.Portable.Indicatif = u"+33"_qs;
        // Partition 0 means none. The link is noted by idents here and becomes a relation only
        // when the whole read is over.
        if (r.IdentPartition != 0 && FInfosConversion)
            FInfosConversion->AjouterLien(r.Ident, r.IdentPartition);
        // Set for each record, even to 0, so that the curriculum of one resource cannot be
        // attached to the next. LierCursusAvant8 uses both values once the article has a number.
        FIdentCursus = r.IdentCursus;
        FIdentCalendrier = r.IdentCalendrier;
    }

    // The net table keeps ownership; the pointer is null for forms whose record names no
    // partition, and callers must test it.
    TInfosConversionAvant8* InfosConversion() { return FInfosConversion.get(); }

    // Forms that carry the room managers' e-mails turn them into staff members in charge
    // of the resource just created.
    void ApresConversionArticle(void* ANet, uint32_t ANumero, Ref<IResultat>& AErreur,
                                void* AArticle) override {
        // The generic step runs first; the two that follow add rows which refer to the resource by
        // ANumero.
        TNetXiOVType<TypeRessource, TNet>::ApresConversionArticle(ANet, ANumero, AErreur, AArticle);
        // A compile-time test again: forms without these fields contain neither step.
        if constexpr (requires(TNet n) { n.IdentCursus; }) LierCursusAvant8(ANumero);
        // The exchange empties the member before the addresses are handled, so they cannot serve
        // for a second resource, even if this call throws.
        if constexpr (requires(TNet n) { n.EmailResponsable; })
            CreerLogisticiensDepuisEmails(std::exchange(FEmailResponsable, QString()), ANumero);
    }

    // AEmails: addresses separated by ";", blanks and control characters around each
    // ignored. A staff member named after the part before "@", with no first names, is
    // found or created for each, then put in charge of the resource ANumero; a refused
    // creation skips that address.
    void CreerLogisticiensDepuisEmails(const QString& AEmails, uint32_t ANumero) {
        TBaseXiOV* base = this->BaseOV();
        auto* personnels = base->template Objet<TXiPersonnel>();
        auto* relations = base->template Objet<TXiRelationLogisticienSalle>();
        // Without either table the addresses are dropped and the resource stays as created.
        if (!personnels || !relations) return;
        // An empty text still gives one empty part, which the test below passes over; so do
        // doubled or trailing semicolons.
        for (const QString& brut : AEmails.split(u';')) {
            // Both bounds move inwards over characters up to code 32. For a blank, "ab" and a tab,
            // debut goes to 1 and fin from 4 to 3, which leaves the two characters of "ab". If the
            // part is all blanks, debut reaches fin and the result is empty.
            qsizetype debut = 0, fin = brut.size();
            while (debut < fin && brut[debut] <= u' ') ++debut;
            while (fin > debut && brut[fin - 1] <= u' ') --fin;
            const QString email = brut.mid(debut, fin - debut);
            if (email.isEmpty()) continue;
            // The try is inside the loop, so that a failure costs one address and not those after
            // it.
            try {
                const qsizetype arobase = email.indexOf(u'@');
                // Without "@" the whole text serves as the name.
                const QString nom = arobase < 0 ? email : email.left(arobase);
                // The search is by name and empty first names, not by e-mail. Two addresses with
                // the same part before "@" therefore lead to one staff member, who keeps the
                // e-mail of the first; a member who already existed is reused unchanged.
                uint32_t logisticien = personnels->ChercherParNomPrenoms(nom, QString());
                if (logisticien == 0) {
                    TypePersonnel p;
                    // The defaults come first, and the fields below then replace those that matter
                    // for this kind of staff member.
                    personnels->InitialiserArticle(&p);
                    p.Genre = TypeGenrePersonnel::GP_Appariteur;
                    p.NoTableExterne = 0;
                    p.EspacePNet = TypeEspacePointNet::EPN_Appariteur;
                    p.NumeroCivilite = 0;
                    p.Nom = nom;
                    p.Prenoms.clear();
                    p.Email = email;
                    // The login is derived from the name and written straight into the record
                    // through the second argument.
                    personnels->GenererIdentifiantConnexion(nom, p.IdentifiantConnexion);
                    // A random password of the length set for Internet publication, or of 8
                    // characters when none is set.
                    p.MotDePasse = TCustomCodage::GetRandomString(LongueurMotDePasse(), true, true, true);
                    logisticien = personnels->AjouterArticle(p);
                }
                // Number 0 means that no staff member was found or created; a relation to it would
                // point nowhere.
                if (logisticien == 0) continue;
                // Staff member first, resource second: both are plain integers, so the compiler
                // would not notice an exchange.
                TypeRelationLogisticienSalle r{0, logisticien, ANumero};
                relations->AjouterArticle(r);
            } catch (const std::bad_alloc&) {
                // Passed on for the same reason as in ConvertirPourCursusAvant8: without memory
                // the next address would fare no better.
                throw;
            } catch (const std::exception&) {
                // the next address follows
            }
        }
    }

protected:
    // Length for the generated passwords. A missing table and a stored length of 0 both give 8; a
    // stored 12 gives 12.
    int32_t LongueurMotDePasse() {
        auto* publication = this->BaseOV()->template Objet<TXiPublicationSurInternet>();
        const uint32_t longueur = publication ? publication->GetLongueurMotDePasse() : 0;
        return longueur != 0 ? int32_t(longueur) : 8;
    }

    // The place counts of a base written in another time grid, in places of the current
    // grid, never beyond a day or a week of it; a teacher's day maxima within the week.
    void AdapterAGrilleHoraire(TypeRessource& a) {
        const TGrilleHoraire& ancienne = AncienneGrilleHoraire();
        auto* temps = this->BaseOV()->template Objet<TParametresTemps>();
        // An old grid without places per hour cannot be converted from and would cause a division
        // by zero; the counts then stay as read.
        if (!temps || ancienne.PlacesParHeure <= 0) return;
        const TGrilleHoraire nouvelle = TGrilleHoraire::DepuisParametres(*temps);
        // Rule of three on places per hour, with the product in 64 bits so that it cannot
        // overflow, and the division dropping the remainder. From 2 to 4 places an hour, 6 places
        // become 12; from 4 to 2, 5 places give 10 / 4 = 2.
        const auto convertir = [&](int32_t v) {
            return int32_t(int64_t(nouvelle.PlacesParHeure) * v / ancienne.PlacesParHeure);
        };
        // Capped after the conversion, since the new grid may have a shorter day: with 40 places a
        // day, a converted 48 is brought down to 40.
        a.MaxHeuresJour = std::min(convertir(a.MaxHeuresJour), nouvelle.PlacesParJour);
        a.MaxHeuresHebdo = std::min(convertir(a.MaxHeuresHebdo), temps->NombrePlacesSemaine());
        // The day maxima belong to teachers. The second test protects the division that follows.
        if (a.Genre != TypeGenreRessource::Professeur || nouvelle.PlacesParJour <= 0) return;
        // Days in a week of the current grid: 200 places a week over 40 a day make 5, hence at
        // most 5 days and 10 half-days.
        const int32_t jours = temps->NombrePlacesSemaine() / nouvelle.PlacesParJour;
        // A count of days does not depend on the places per hour, so it is capped but not
        // rescaled. A smaller value is left as it was.
        a.JoursParSemaineMaximum = std::min(a.JoursParSemaineMaximum, jours);
        a.DemiJoursParSemaineMaximum = std::min(a.DemiJoursParSemaineMaximum, 2 * jours);
    }

    // Errors of the place references are added to those gathered before.
    template <class TAdresse>
    void LireAdresse(const TAdresse& n, TypeAdresse& a, Ref<IResultat>& e) {
        // A template on the address type because the province exists only in some of the records.
        // e is not cleared here: ConvertirRessource did that before the call.
        const TTablesLecture& tables = TablesLecture();
        a.Adresse1 = n.Adresse1;
        a.Adresse2 = n.Adresse2;
        a.Adresse3 = n.Adresse3;
        a.Adresse4 = n.Adresse4;
        a.CodePostal = n.CodePostal;
        a.Ville = NumeroDepuisIdent(tables.Lieux, n.IdentLieu, true, 0, true, e, this->Table());
        a.NumeroPays = NumeroDepuisIdent(tables.Pays, n.IdentPays, true, 0, true, e, this->Table());
        // An address type without a province gives 0, the same as an address that names none.
        if constexpr (requires { n.IdentProvince; })
            a.NumeroProvince =
                NumeroDepuisIdent(tables.Provinces, n.IdentProvince, true, 0, true, e, this->Table());
        else
            a.NumeroProvince = 0;
    }

private:
    // A class or part of a base before 8.0.0 that named a curriculum follows it on the
    // calendar it had.
    void LierCursusAvant8(uint32_t ANumero) {
        TBaseXiOV* base = this->BaseOV();
        // Taken and cleared at once, before the tests below can return, so a genre that is not
        // concerned leaves nothing behind for the next resource.
        const uint32_t identCursus = std::exchange(FIdentCursus, 0);
        // The genre is read back from the article just created, the net record not being passed to
        // this method.
        const TypeGenreRessource genre = base->template Objet<TXiRessource>()->GetGenre(ANumero);
        // Groups are not in this list, although EstGenreCours counts them with the others.
        if (identCursus == 0 || !FInfosConversion ||
            !(genre == TypeGenreRessource::Classe || genre == TypeGenreRessource::TD ||
              genre == TypeGenreRessource::Option))
            return;
        // Errors of the two lookups end here and are not reported: the resource itself has been
        // read, and only its curriculum is at stake.
        Ref<IResultat> ignoree;
        auto* calendriers = base->template Objet<TXiCalendrier>();
        // The default calendar stands in when the resource had none or when its ident is no longer
        // found.
        const uint32_t calendrier =
            NumeroDepuisIdent(calendriers, FIdentCalendrier, true, calendriers->GetCalendrierParDefaut(),
                              true, ignoree, this->Table());
        const uint32_t cursus = NumeroDepuisIdent(base->template Objet<TXiCursus>(), identCursus, true, 0,
                                                  true, ignoree, this->Table());
        // A cursus of 0, from an ident not found, is ignored by the callee, so it needs no test
        // here.
        FInfosConversion->ConvertirPourCursusAvant8(cursus, ANumero, calendrier);
    }

    // Filled by ConvertirRessource and emptied by ApresConversionArticle.
    QString FEmailResponsable;  // of the record just converted, until its article exists
    uint32_t FIdentCursus = 0;  // likewise, before 8.0.0
    // Not cleared after use like the curriculum: it is read only when a curriculum is present, and
    // both are set together for each record.
    uint32_t FIdentCalendrier = 0;
    // Built once with the net table, after the base class part, which lets the initialiser call
    // BaseOV. It lives across records because the partition links of the whole read gather in it.
    std::unique_ptr<TInfosConversionAvant8> FInfosConversion = CreerInfosConversion();

    using R = TypeRessource;
    // The tables a conversion reaches, looked up at the first one: the net table serves
    // one base all its life, whose tables are made with it.
    struct TTablesLecture {
        // Pointers to tables that belong to the base. The others get their type from the field
        // that refers to them, through TTableDe, so a field and its table cannot drift apart.
        TXiRessource* Ressources;
        TTableDe<&R::Proprietaire>* CopiesUtilisateur;
        TTableDe<&R::NumeroSite>* Sites;
        TTableDe<&R::NumeroCalendrier>* Calendriers;
        TTableDe<&R::NumeroCivilite>* Civilites;
        TTableDe<&R::NumeroStatut>* Statuts;
        TTableDe<&R::CoutHoraireDefaut>* CoutsHoraires;
        TTableDe<&TypeAdresse::Ville>* Lieux;
        TTableDe<&TypeAdresse::NumeroPays>* Pays;
        TTableDe<&TypeAdresse::NumeroProvince>* Provinces;
    };
    // Empty until the first conversion and never reset afterwards, so the reference returned by
    // TablesLecture stays valid as long as this object.
    std::optional<TTablesLecture> FTablesLecture;
    const TTablesLecture& TablesLecture() {
        if (!FTablesLecture) {
            TBaseXiOV* b = this->BaseOV();
            // The initialisers follow the order of the members of TTablesLecture; a table added
            // there needs its lookup at the same place here.
            FTablesLecture = TTablesLecture{b->template Objet<TXiRessource>(),
                                            b->template Objet<TTableDe<&R::Proprietaire>>(),
                                            b->template Objet<TTableDe<&R::NumeroSite>>(),
                                            b->template Objet<TTableDe<&R::NumeroCalendrier>>(),
                                            b->template Objet<TTableDe<&R::NumeroCivilite>>(),
                                            b->template Objet<TTableDe<&R::NumeroStatut>>(),
                                            b->template Objet<TTableDe<&R::CoutHoraireDefaut>>(),
                                            b->template Objet<TTableDe<&TypeAdresse::Ville>>(),
                                            b->template Objet<TTableDe<&TypeAdresse::NumeroPays>>(),
                                            b->template Objet<TTableDe<&TypeAdresse::NumeroProvince>>()};
        }
        return *FTablesLecture;
    }

    // Gives null to forms without partitions. Hence the tests of FInfosConversion before it is
    // used.
    std::unique_ptr<TInfosConversionAvant8> CreerInfosConversion() {
        if constexpr (requires(TNet n) { n.IdentPartition; })
            return std::make_unique<TInfosConversionAvant8>(this->BaseOV());
        else
            return nullptr;
    }
};

// Structure of the SQL table: columns with type and text width, then foreign keys, then an index.
// LigneSQLDeclaree lists the same column names in the same order to fill the rows, so a column is
// added, moved or removed in both. The password of the record has no column.
const TDescriptionSQLNet& DescriptionSQLRessource() {
    using G = TypeColonneSQLNet;
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const TDescriptionSQLNet d{
        u"ORV_RESSOURCE"_qs,
        {{u"IDENT"_qs, G::Cardinal, 0, true},
         {u"IDENTIFIANTCONNEXION"_qs, G::Chaine, 80},
         {u"IDENTIFIANT"_qs, G::Chaine, 80},
         {u"IDENTIFIANTCAS"_qs, G::Chaine, 80},
         {u"NOM"_qs, G::Chaine, 30},
         {u"CODE"_qs, G::Chaine, 16},
         {u"TAUXOCCUPATION"_qs, G::Integer},
         {u"EFFECTIFSAISI"_qs, G::Integer},
         {u"ESTPUBLIE"_qs, G::Booleen},
         {u"HORSENSEIGNEMENT"_qs, G::Booleen},
         {u"MAXHEURESJOUR"_qs, G::Integer},
         {u"MAXHEURESHEBDO"_qs, G::Integer},
         {u"DOMAINEMODIFIE"_qs, G::Domaine},
         {u"IDENTPROPRIETAIRE"_qs, G::Reference},
         {u"GENRE"_qs, G::Chaine, 50},
         {u"QUOTITESERVICE"_qs, G::Integer},
         {u"QUOTITET1"_qs, G::Integer},
         {u"QUOTITET1MAXHEBDO"_qs, G::Integer},
         {u"QUOTITET1MAXCYCLE"_qs, G::Integer},
         {u"QUOTITET2"_qs, G::Integer},
         {u"QUOTITET3"_qs, G::Integer},
         {u"NOMBREMOISDETRAVAIL"_qs, G::Integer},
         {u"QUOTITEMENSUELLE"_qs, G::Integer},
         {u"MODECALCULHS"_qs, G::Chaine, 50},
         {u"IDENTCIVILITE"_qs, G::Reference},
         {u"IDENTSTATUT"_qs, G::Reference},
         {u"PRENOM"_qs, G::Chaine, 30},
         {u"EMAIL"_qs, G::Chaine, 60},
         {u"NOMJF"_qs, G::Chaine, 30},
         {u"ADRESSE1"_qs, G::Chaine, 60},
         {u"ADRESSE2"_qs, G::Chaine, 60},
         {u"ADRESSE3"_qs, G::Chaine, 60},
         {u"ADRESSE4"_qs, G::Chaine, 60},
         {u"CODEPOSTAL"_qs, G::Chaine, 5},
         {u"IDENTLIEU"_qs, G::Reference},
         {u"IDENTPAYS"_qs, G::Reference},
         {u"IDENTPROVINCE"_qs, G::Reference},
         {u"TELEPHONEFIXE"_qs, G::Chaine, 20},
         {u"TELEPHONEPORTABLEINDICATIF"_qs, G::Chaine, 20},
         {u"TELEPHONEPORTABLENUMERO"_qs, G::Chaine, 20},
         {u"INFONAISSANCEDATE"_qs, G::Date},
         {u"IDENTCALENDRIER"_qs, G::Reference},
         {u"LIENSSELONELEVES"_qs, G::Booleen},
         {u"NOMBRESALLES"_qs, G::Cardinal},
         {u"PROTECTION"_qs, G::Chaine, 50},
         {u"IDENTSITE"_qs, G::Reference},
         {u"JOURSPARANMAXIMUM"_qs, G::Integer},
         {u"JOURSPARSEMAINEMAXIMUM"_qs, G::Integer},
         {u"DEMIJOURSPARSEMAINEMAXIMUM"_qs, G::Integer},
         {u"AVECRECEPTIONSMS"_qs, G::Booleen},
         {u"AVECRECEPTIONEMAIL"_qs, G::Booleen},
         {u"ACCESSIBLEALARESERVATION"_qs, G::Booleen},
         {u"COULEUR"_qs, G::Couleur},
         {u"IDENTCOUTDEFAUT"_qs, G::Reference}},
        {{u"FK_RESSOURCECIVILITE"_qs, u"IDENTCIVILITE"_qs, u"ORV_CIVILITE"_qs},
         {u"FK_RESSOURCESTATUT"_qs, u"IDENTSTATUT"_qs, u"ORV_STATUTPROFESSEUR"_qs},
         {u"FK_RESSOURCELIEU"_qs, u"IDENTLIEU"_qs, u"ORV_LIEU"_qs},
         {u"FK_RESSOURCEPAYS"_qs, u"IDENTPAYS"_qs, u"ORV_PAYS"_qs},
         {u"FK_RESSOURCEPROVINCE"_qs, u"IDENTPROVINCE"_qs, u"ORV_PROVINCE"_qs},
         {u"FK_RESSOURCECALENDRIER"_qs, u"IDENTCALENDRIER"_qs, u"ORV_CALENDRIER"_qs},
         {u"FK_RESSOURCESITE"_qs, u"IDENTSITE"_qs, u"ORV_SITE"_qs},
         {u"FK_RESSOURCEPROPRIETAIRE"_qs, u"IDENTPROPRIETAIRE"_qs, u"ORV_COPIEUTILISATEUR"_qs},
         {u"FK_RESSOURCECOUTHORAIRE"_qs, u"IDENTCOUTDEFAUT"_qs, u"ORV_CoutHoraire"_qs}},
        {{u"IX_ORV_RESSOURCE"_qs, false, {u"GENRE"_qs, u"NOM"_qs, u"PRENOM"_qs, u"CODE"_qs}}}};
    return d;
}

// The texts of the resources' enumerations in their SQL rows; empty outside them.
constexpr const char16_t* cGenresSQLRessource[] = {u"Professeur", u"Groupe", u"Classe",
                                                   u"TD",         u"Option", u"Salle"};
// The position is the value of the enumeration: 0 writes AvecT3Min, 1 writes CalculReel. An entry
// inserted in the middle would change the text of the values after it.
constexpr const char16_t* cModesSQLRessource[] = {u"AvecT3Min", u"CalculReel"};
// Indexed in the same way by the protection. Resources other than rooms are written with 0, hence
// AccesLibre.
constexpr const char16_t* cProtectionsSQLRessource[] = {u"AccesLibre", u"AccesProtege"};
template <const auto& ANoms>
QString NomSQLRessource(uint32_t AValeur) {
    // The value is unsigned, so one comparison bounds it on both sides. With the six genres, 5
    // gives Salle and 6 an empty text. The array is a template argument, which makes each instance
    // a plain function that a column can point to.
    return AValeur < std::size(ANoms) ? QString::fromUtf16(ANoms[AValeur]) : QString();
}

// The current form, and the one that writes. Reading comes entirely from TNetRessource_Base; this
// class adds the conversion to the record, the SQL side and the declaration of what a read
// touches.
class TNetRessource : public TNetRessource_Base<TypeNetRessource> {
    ORV_CLASSE(TNetRessource, TNetXiOV)
public:
    using TNetRessource_Base::TNetRessource_Base;
    // The current form carries no room managers' e-mails: it looks its references up and
    // fills the resources alone.
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        using R = TypeRessource;
        // Names the tables that TablesLecture looks up besides the resources, plus the time
        // parameters used by AdapterAGrilleHoraire. A table newly consulted by the conversion has
        // to be added here too.
        return Consulter<TTableDe<&R::Proprietaire>, TTableDe<&R::NumeroSite>, TTableDe<&R::NumeroCalendrier>,
                         TTableDe<&R::NumeroCivilite>, TTableDe<&R::NumeroStatut>,
                         TTableDe<&R::CoutHoraireDefaut>, TTableDe<&TypeAdresse::Ville>,
                         TTableDe<&TypeAdresse::NumeroPays>, TTableDe<&TypeAdresse::NumeroProvince>,
                         TParametresTemps>(ALecture);
    }

    // Counterpart of ConvertirRessource: table numbers become idents, and the fields proper to a
    // genre are written for that genre only, the others keeping what the record held on entry.
    void ConvertirArticleEnNet(const TypeRessource& a, TypeNetRessource& n, Ref<IResultat>& e, uint32_t,
                               bool) override {
        TBaseXiOV* base = BaseOV();
        // Cleared before the first lookup; the later ones and EcrireAdresse add to it.
        e = nullptr;
        n.Ident = a.Ident;
        n.Nom = a.Nom;
        n.IdentifiantConnexion = a.IdentifiantConnexion;
        n.Identifiant = a.Identifiant;
        n.IdentifiantCAS = a.IdentifiantCAS;
        n.Code = a.Code;
        n.EffectifSaisi = a.EffectifSaisi;
        n.Genre = uint32_t(a.Genre);
        n.EstPublie = a.EstPublie;
        // Written for any genre, though reading keeps it for a TD only.
        n.HorsEnseignement = a.HorsEnseignement;
        n.MaxHeuresJour = a.MaxHeuresJour;
        n.MaxHeuresHebdo = a.MaxHeuresHebdo;
        // Replaced in the room branch; reading likewise ignores the protection of other genres.
        n.Protection = 0;
        n.IdentProprietaire = IdentDepuisNumero(base->Objet<TTableDe<&TypeRessource::Proprietaire>>(),
                                                a.Proprietaire, false, 0, false, e, Table());
        n.DomaineModifie = a.DomaineModifie;

        if (a.Genre == TypeGenreRessource::Salle) {
            auto* sites = base->Objet<TTableDe<&TypeRessource::NumeroSite>>();
            // May be 0 when no default site exists, so the ident is asked for only if there is
            // one.
            const uint32_t defaut = sites->GetSiteParDefaut(cGenreDemandeSiteSalle);
            n.NombreSalles = uint32_t(a.NombreSalles);
            n.Protection = uint32_t(a.Protection);
            // A room whose site cannot be found is written with the ident of the default site, or
            // 0 if there is none. Reading turns that 0 into the default site of the moment.
            n.IdentSite = IdentDepuisNumero(sites, a.NumeroSite, true,
                                            defaut ? sites->IdentParNumero(defaut) : 0, true, e, Table());
            n.AccessibleALaReservation = a.AccessibleALAReservation;
        } else if (EstGenreCours(a.Genre)) {
            // The fallback is 0 here, not the default calendar; reading supplies the default for a
            // 0.
            n.IdentCalendrier = IdentDepuisNumero(base->Objet<TTableDe<&TypeRessource::NumeroCalendrier>>(),
                                                  a.NumeroCalendrier, false, 0, false, e, Table());
            n.LiensSelonEleves = a.LiensSelonEleves;
            n.Couleur = a.Couleur;
        } else if (a.Genre == TypeGenreRessource::Professeur) {
            n.QuotiteService = a.QuotiteService;
            // Written as 0 and read back so; reported under the teacher's name, so that the
            // administrator knows whose record to complete.
            Ref<IResultat> civilite;
            // The lookup gets its own result instead of e, so that its error can be tied to the
            // teacher's name before it joins the others.
            n.IdentCivilite = IdentDepuisNumero(base->Objet<TTableDe<&TypeRessource::NumeroCivilite>>(),
                                                a.NumeroCivilite, true, 0, false, civilite, Table());
            // Set only when the lookup had something to report. Trimming removes the blank left at
            // the end when the first name is empty.
            if (civilite)
                AjouterResultatAErreurFmt(civilite.get(), e,
                                          LoadResString(NetRessource_RS_EnseignantSansCivilite),
                                          {(a.Nom + u' ' + a.Prenom).trimmed()});
            n.IdentStatut = IdentDepuisNumero(base->Objet<TTableDe<&TypeRessource::NumeroStatut>>(),
                                              a.NumeroStatut, false, 0, false, e, Table());
            n.QuotiteT1 = a.QuotiteT1;
            n.QuotiteT1MaxHebdo = a.QuotiteT1MaxHebdo;
            n.QuotiteT1MaxCycle = a.QuotiteT1MaxCycle;
            n.QuotiteT2 = a.QuotiteT2;
            n.QuotiteT3 = a.QuotiteT3;
            n.NombreMoisDeTravail = a.NombreMoisDeTravail;
            n.QuotiteMensuelle = a.QuotiteMensuelle;
            n.ModeCalculHS = uint32_t(a.ModeCalculHS);
            n.MotDePasse = a.MotDePasse;
            n.Prenom = a.Prenom;
            n.Email = a.Email;
            n.NomJF = a.NomJF;
            n.InfoNaissance.Date = a.InfoNaissance.Date;
            // Adds any error about the town, country or province to e, like the lookups around it.
            EcrireAdresse(a.Adresse, n.Adresse, e);
            n.Telephone.Fixe = a.Telephone.Fixe;
            n.Telephone.Portable.Indicatif = a.Telephone.Portable.Indicatif;
            n.Telephone.Portable.Numero = a.Telephone.Portable.Numero;
            n.JoursParAnMaximum = a.JoursParAnMaximum;
            n.JoursParSemaineMaximum = a.JoursParSemaineMaximum;
            n.DemiJoursParSemaineMaximum = a.DemiJoursParSemaineMaximum;
            n.AvecReceptionSMS = a.AvecReceptionSMS;
            n.AvecReceptionEMAIL = a.AvecReceptionEMAIL;
        }
        // Outside the branches because any genre may have a default hourly cost, as in reading.
        n.CoutHoraireDefaut = IdentDepuisNumero(base->Objet<TTableDe<&TypeRessource::CoutHoraireDefaut>>(),
                                                a.CoutHoraireDefaut, false, 0, false, e, Table());
    }

    // Creates the columns from the shared description; the values come from LigneSQLDeclaree.
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        return DeclarerTableSQLNet(DescriptionSQLRessource(), s, t);
    }

    // Goes through the same declared row as the direct export, so both ways write the same values.
    // The dereference needs no test: the method below returns the address of a static object.
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        forme::RemplirLigneSQLDeclaree(*LigneSQLDeclaree(), c, ANet);
    }
    // The row's fields as a declared row, which the export writes straight from the record.
    // A genre, mode or protection outside its enumeration writes '' (the text column's empty
    // value), no longer the value of the row before.
    const TDescriptionSQLDeclaree* LigneSQLDeclaree() const override {
        using N = TypeNetRessource;
        using A = TypeNetAdresse;
        using T = TypeNetTelephoneProfesseur;
        using P = TypeNetTelephonePortable;
        // Static, because callers receive its address. Chemin chains member pointers to reach a
        // nested field, as for the mobile prefix inside the telephone; ColonneTexte passes the
        // number through NomSQLRessource to write its text.
        static const TDescriptionSQLDeclaree d{
            u"ORV_RESSOURCE",
            {Colonne<N>(u"IDENT", &N::Ident),
             Colonne<N>(u"IDENTIFIANTCONNEXION", &N::IdentifiantConnexion),
             Colonne<N>(u"IDENTIFIANT", &N::Identifiant),
             Colonne<N>(u"IDENTIFIANTCAS", &N::IdentifiantCAS),
             Colonne<N>(u"NOM", &N::Nom),
             Colonne<N>(u"CODE", &N::Code),
             Colonne<N>(u"TAUXOCCUPATION", &N::TauxOccupation),
             Colonne<N>(u"EFFECTIFSAISI", &N::EffectifSaisi),
             Colonne<N>(u"ESTPUBLIE", &N::EstPublie),
             Colonne<N>(u"HORSENSEIGNEMENT", &N::HorsEnseignement),
             Colonne<N>(u"MAXHEURESJOUR", &N::MaxHeuresJour),
             Colonne<N>(u"MAXHEURESHEBDO", &N::MaxHeuresHebdo),
             Colonne<N>(u"DOMAINEMODIFIE", &N::DomaineModifie),
             Colonne<N>(u"IDENTPROPRIETAIRE", &N::IdentProprietaire),
             ColonneTexte<N>(u"GENRE", &N::Genre, 0, &NomSQLRessource<cGenresSQLRessource>),
             Colonne<N>(u"QUOTITESERVICE", &N::QuotiteService),
             Colonne<N>(u"QUOTITET1", &N::QuotiteT1),
             Colonne<N>(u"QUOTITET1MAXHEBDO", &N::QuotiteT1MaxHebdo),
             Colonne<N>(u"QUOTITET1MAXCYCLE", &N::QuotiteT1MaxCycle),
             Colonne<N>(u"QUOTITET2", &N::QuotiteT2),
             Colonne<N>(u"QUOTITET3", &N::QuotiteT3),
             Colonne<N>(u"NOMBREMOISDETRAVAIL", &N::NombreMoisDeTravail),
             Colonne<N>(u"QUOTITEMENSUELLE", &N::QuotiteMensuelle),
             ColonneTexte<N>(u"MODECALCULHS", &N::ModeCalculHS, 0, &NomSQLRessource<cModesSQLRessource>),
             Colonne<N>(u"IDENTCIVILITE", &N::IdentCivilite),
             Colonne<N>(u"IDENTSTATUT", &N::IdentStatut),
             Colonne<N>(u"PRENOM", &N::Prenom),
             Colonne<N>(u"EMAIL", &N::Email),
             Colonne<N>(u"NOMJF", &N::NomJF),
             Colonne<N>(u"ADRESSE1", Chemin(&N::Adresse, &A::Adresse1)),
             Colonne<N>(u"ADRESSE2", Chemin(&N::Adresse, &A::Adresse2)),
             Colonne<N>(u"ADRESSE3", Chemin(&N::Adresse, &A::Adresse3)),
             Colonne<N>(u"ADRESSE4", Chemin(&N::Adresse, &A::Adresse4)),
             Colonne<N>(u"CODEPOSTAL", Chemin(&N::Adresse, &A::CodePostal)),
             Colonne<N>(u"IDENTLIEU", Chemin(&N::Adresse, &A::IdentLieu)),
             Colonne<N>(u"IDENTPAYS", Chemin(&N::Adresse, &A::IdentPays)),
             Colonne<N>(u"IDENTPROVINCE", Chemin(&N::Adresse, &A::IdentProvince)),
             Colonne<N>(u"TELEPHONEFIXE", Chemin(&N::Telephone, &T::Fixe)),
             Colonne<N>(u"TELEPHONEPORTABLEINDICATIF", Chemin(&N::Telephone, &T::Portable, &P::Indicatif)),
             Colonne<N>(u"TELEPHONEPORTABLENUMERO", Chemin(&N::Telephone, &T::Portable, &P::Numero)),
             Colonne<N>(u"INFONAISSANCEDATE",
                        Chemin(&N::InfoNaissance, &TypeNetInfoNaissanceProfesseur::Date)),
             Colonne<N>(u"IDENTCALENDRIER", &N::IdentCalendrier),
             Colonne<N>(u"LIENSSELONELEVES", &N::LiensSelonEleves),
             Colonne<N>(u"NOMBRESALLES", &N::NombreSalles),
             ColonneTexte<N>(u"PROTECTION", &N::Protection, 0, &NomSQLRessource<cProtectionsSQLRessource>),
             Colonne<N>(u"IDENTSITE", &N::IdentSite),
             Colonne<N>(u"JOURSPARANMAXIMUM", &N::JoursParAnMaximum),
             Colonne<N>(u"JOURSPARSEMAINEMAXIMUM", &N::JoursParSemaineMaximum),
             Colonne<N>(u"DEMIJOURSPARSEMAINEMAXIMUM", &N::DemiJoursParSemaineMaximum),
             Colonne<N>(u"AVECRECEPTIONSMS", &N::AvecReceptionSMS),
             Colonne<N>(u"AVECRECEPTIONEMAIL", &N::AvecReceptionEMAIL),
             Colonne<N>(u"ACCESSIBLEALARESERVATION", &N::AccessibleALaReservation),
             ColonneCouleur<N>(u"COULEUR", &N::Couleur),
             Colonne<N>(u"IDENTCOUTDEFAUT", &N::CoutHoraireDefaut)}};
        return &d;
    }

private:
    // Errors of the place references are added to those gathered before.
    void EcrireAdresse(const TypeAdresse& a, TypeNetAdresse& n, Ref<IResultat>& e) {
        // Reverse of LireAdresse: numbers become idents, with 0 for a reference not found. e is
        // added to, not cleared.
        TBaseXiOV* base = BaseOV();
        n.Adresse1 = a.Adresse1;
        n.Adresse2 = a.Adresse2;
        n.Adresse3 = a.Adresse3;
        n.Adresse4 = a.Adresse4;
        n.CodePostal = a.CodePostal;
        n.IdentLieu = IdentDepuisNumero(base->Objet<TTableDe<&TypeAdresse::Ville>>(), a.Ville, false, 0,
                                        false, e, Table());
        n.IdentPays = IdentDepuisNumero(base->Objet<TTableDe<&TypeAdresse::NumeroPays>>(), a.NumeroPays,
                                        false, 0, false, e, Table());
        n.IdentProvince = IdentDepuisNumero(base->Objet<TTableDe<&TypeAdresse::NumeroProvince>>(),
                                            a.NumeroProvince, false, 0, false, e, Table());
    }
};

// This class and the four after it add no behaviour: the record type given to the template selects
// the branches, through the fields it has or lacks. Writing through them is refused.
class TNetRessourceAvant_10_0_0 : public TNetRessource_Base<TypeNetRessourceAvant_10_0_0> {
    ORV_CLASSE(TNetRessourceAvant_10_0_0, TNetXiOV)
public:
    using TNetRessource_Base::TNetRessource_Base;
};
// Its record also serves as the intermediate step for the raw records from before 8.0.0. It has no
// login, so teachers get one made from their name.
class TNetRessourceAvant_9_0_0 : public TNetRessource_Base<TypeNetRessourceAvant_9_0_0> {
    ORV_CLASSE(TNetRessourceAvant_9_0_0, TNetXiOV)
public:
    using TNetRessource_Base::TNetRessource_Base;
};
// Read field by field like the later forms, not as a raw record.
class TNetRessourceAvant_8_0_5 : public TNetRessource_Base<TypeNetRessourceAvant_8_0_5> {
    ORV_CLASSE(TNetRessourceAvant_8_0_5, TNetXiOV)
public:
    using TNetRessource_Base::TNetRessource_Base;
};
// Raw record with the mobile prefix and the SMS flag stored separately; it gathers partition links
// for the end of the read.
class TNetRessourceAvant8_0_0 : public TNetRessource_Base<TypeNetRessourceAvant8_0_0> {
    ORV_CLASSE(TNetRessourceAvant8_0_0, TNetXiOV)
public:
    using TNetRessource_Base::TNetRessource_Base;
};
// Raw record with the mobile number in one text. It gathers partition links too, in an object of
// its own.
class TNetRessourceAvant7_0_2 : public TNetRessource_Base<TypeNetRessourceAvant7_0_2> {
    ORV_CLASSE(TNetRessourceAvant7_0_2, TNetXiOV)
public:
    using TNetRessource_Base::TNetRessource_Base;
};

}  // namespace

// To be called once after the read, when resources and partitions are both in their tables.
// Another form, or a null pointer, matches neither cast, and the function returns without doing
// anything.
void ConvertirIdentPartitionEnRelationPartition(TNetXi* ANetRessource) {
    TInfosConversionAvant8* infos = nullptr;
    // Two casts are needed because the two forms derive from different instances of the template
    // and share no class that offers InfosConversion.
    if (auto* n = dynamic_cast<TNetRessourceAvant8_0_0*>(ANetRessource))
        infos = n->InfosConversion();
    else if (auto* m = dynamic_cast<TNetRessourceAvant7_0_2*>(ANetRessource))
        infos = m->InfosConversion();
    if (!infos) return;
    try {
        // The links are not emptied by this call, so a second one would submit the same pairs
        // again.
        infos->ConvertirIdentPartitionEnRelationPartition();
    } catch (const std::bad_alloc&) {
        // Lack of memory goes up to the caller instead of being journalled as a failed conversion.
        throw;
    } catch (const Exception& e) {
        // The read stands without the relations, and says so.
        TraceurParDefaut()->TracerChaine(u"Partitions de ressources non converties : %1"_qs.arg(e.Message()));
    }
}

// Registers the resource form under its table name. It must run before a base asks for that form.
void DeclarerFormeNetRessource() {
    // The function is kept and called with the version of the base, so the choice of form is made
    // for each base and not at registration.
    DeclarerFormeNetTableOV(u"RESSOURCE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RESSOURCE"_qs;
        // TNetRessource serves when no threshold applies. The thresholds ascend, each with the
        // form for bases older than it: a base in 8.0.3 is past 8.0.0 but before 8.0.5, and is
        // read by TNetRessourceAvant_8_0_5. A new record version adds its line at the end.
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetRessource>(tag),
                                      {{{7, 0, 2}, InstanciateurNetXiOV<TNetRessourceAvant7_0_2>(tag)},
                                       {{8, 0, 0}, InstanciateurNetXiOV<TNetRessourceAvant8_0_0>(tag)},
                                       {{8, 0, 5}, InstanciateurNetXiOV<TNetRessourceAvant_8_0_5>(tag)},
                                       {{9, 0, 0}, InstanciateurNetXiOV<TNetRessourceAvant_9_0_0>(tag)},
                                       {{10, 0, 0}, InstanciateurNetXiOV<TNetRessourceAvant_10_0_0>(tag)}});
    });
}

}  // namespace orv
