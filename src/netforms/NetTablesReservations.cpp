/*
 * Converts room reservation requests, their course pictures and their links between net records
 * and model articles, and describes their SQL tables. The declarations at the end choose a form by
 * the version of the base: current layouts follow declared correspondences, most older ones are
 * converted by hand. Below 9.0.0 an answered request still carries its course data, which a
 * service turns into a history article while reading. Requests must be read before their links,
 * because links look them up; a converter shared by the tables remembers requests dropped on
 * failure so their links go too.
 */
#include "netforms/NetTablesReservations.h"

#include <algorithm>

#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/FormesNetTables.h"
#include "netforms/NetRelationsCours.h"
#include "netforms/NetTablesPersonnes.h"

namespace orv {

namespace {

// The base's option that asks for the places to move to the new time grid.
constexpr TypeOptionsNetBase cOptionConversionGrilleReservations = 0x40;

// The requester's table follows its kind; nil for a kind the model does not know.
TXiClientServeur_* TableDemandeur(TBaseXiOV& ABase, TypeDemandeurDemandeReservation AGenre) {
    // The ident of the requester means nothing without its kind: the same number may exist among
    // resources and among user copies, so the kind must be set before the lookup.
    switch (AGenre) {
        case TypeDemandeurDemandeReservation::ddrProfesseur:
            return ABase.Objet<TXiRessource>();
        case TypeDemandeurDemandeReservation::ddrUtilisateur:
            return ABase.Objet<TXiCopieUtilisateur>();
    }
    // The kind is cast from a byte that was read, so it may match neither case. The caller tests
    // for this null and then leaves NumeroDemandeur as it was.
    return nullptr;
}

// Uses the enumerator's own name as the text of the column, so renaming an enumerator changes what
// is written in the SQL table.
template <class E>
QString TexteEnumReservations(E AValeur) {
    return TypeInfo<E>()->NomEnum(int(AValeur));
}

// --- requests ---

// The texts of the SQL table's enumerated columns, from the net record's numbers.
QString TexteGenreDemandeur(uint32_t AValeur) {
    // Only the low byte counts, as in the three functions below: a net value of 257 would give the
    // name of value 1.
    return TexteEnumReservations(TypeDemandeurDemandeReservation(uint8_t(AValeur)));
}
QString TexteEtatLorsDemande(uint32_t AValeur) {
    return TexteEnumReservations(TypeEtatLorsDemande(uint8_t(AValeur)));
}
QString TexteEtatDemande(uint32_t AValeur) {
    return TexteEnumReservations(TypeEtatDemandeReservation(uint8_t(AValeur)));
}
// The calendar period has its own conversion to text, which fills a string passed by reference,
// instead of the enumerator's name used for the other columns.
QString TextePeriodeCalendrier(uint32_t AValeur) {
    QString t;
    GenreCalendrierEnChaine(TypeGenreCalendrier(uint8_t(AValeur)), t);
    return t;
}

// The current form needs no conversion code of its own: reading and writing follow the
// correspondence declared beside the net record.
ORV_FORME_DECLAREE(TNetDemandeReservation, TypeDemandeReservation, TypeNetDemandeReservation);
// Reads bases from 9.0.0 up to but not including 10.0.0. Its fields could also be declared, so it
// does not go through the hand-written conversion used below 9.0.0.
ORV_FORME_DECLAREE_ANCIENNE(TNetDemandeReservationAvant10_0_0, TypeDemandeReservation,
                            TypeNetDemandeReservationAvant10_0_0);

// --- older requests: the course picture made while reading ---

struct TypeNetDemandeReservationAvant9_0_0 {
    uint32_t Ident = 0;
    // With Place, IdentTypologie and IdentMatiere this describes the course wanted. The conversion
    // does not put these four in the request article: it hands them to the service that makes the
    // course picture.
    int32_t DureeDemande = 0;
    // Decides in which table IdentNumeroDemandeur is looked up, through TableDemandeur.
    uint32_t GenreDemandeur = 0;
    uint32_t IdentNumeroDemandeur = 0;
    TypeDomaine DomaineDemande;
    uint32_t IdentTypologie = 0;
    uint32_t IdentMatiere = 0;
    uint32_t Effectif = 0;
    uint32_t IdentSite = 0;
    uint32_t IdentCalendrier = 0;
    uint32_t PeriodeCalendrier = 0;
    int32_t Place = 0;
    uint32_t EtatLorsDemande = 0;
    TDateTime DateDemande = 0;
    uint32_t EtatDemande = 0;
    TDateTime DateReponse = 0;
    uint32_t IdentTraiteePar = 0;
    // Zero on a waiting request makes the conversion drop it; a waiting request with a course is
    // kept.
    uint32_t IdentCours = 0;
    QString CommentaireDemandeur;
    QString MotifTransfert;
    uint32_t IdentTransfererPar = 0;
};
ORV_RECORD_NET(TypeNetDemandeReservationAvant9_0_0, ORV_CHAMP(Ident), ORV_CHAMP(DureeDemande),
               ORV_CHAMP(GenreDemandeur), ORV_CHAMP(IdentNumeroDemandeur), ORV_CHAMP(DomaineDemande),
               ORV_CHAMP(IdentTypologie), ORV_CHAMP(IdentMatiere), ORV_CHAMP(Effectif), ORV_CHAMP(IdentSite),
               ORV_CHAMP(IdentCalendrier), ORV_CHAMP(PeriodeCalendrier), ORV_CHAMP(Place),
               ORV_CHAMP(EtatLorsDemande), ORV_CHAMP(DateDemande), ORV_CHAMP(EtatDemande),
               ORV_CHAMP(DateReponse), ORV_CHAMP(IdentTraiteePar), ORV_CHAMP(IdentCours),
               ORV_CHAMP(CommentaireDemandeur), ORV_CHAMP(MotifTransfert), ORV_CHAMP(IdentTransfererPar));

// The form named after 8.5.0, read below 8.0.5: the requester is a teacher.
struct TypeNetDemandeReservationAvant8_5_0 {
    uint32_t Ident = 0;
    int32_t DureeDemande = 0;
    // Stands where the later layout has a kind and an ident. With no kind stored, the conversion
    // sets ddrProfesseur and looks the ident up among the resources.
    uint32_t IdentRessourceDemandeur = 0;
    TypeDomaine DomaineDemande;
    uint32_t IdentTypologie = 0;
    uint32_t IdentMatiere = 0;
    uint32_t Effectif = 0;
    uint32_t IdentSite = 0;
    uint32_t IdentCalendrier = 0;
    uint32_t PeriodeCalendrier = 0;
    int32_t Place = 0;
    uint32_t EtatLorsDemande = 0;
    TDateTime DateDemande = 0;
    uint32_t EtatDemande = 0;
    TDateTime DateReponse = 0;
    uint32_t IdentTraiteePar = 0;
    uint32_t IdentCours = 0;
    QString CommentaireDemandeur;
    QString MotifTransfert;
    uint32_t IdentTransfererPar = 0;
};
ORV_RECORD_NET(TypeNetDemandeReservationAvant8_5_0, ORV_CHAMP(Ident), ORV_CHAMP(DureeDemande),
               ORV_CHAMP(IdentRessourceDemandeur), ORV_CHAMP(DomaineDemande), ORV_CHAMP(IdentTypologie),
               ORV_CHAMP(IdentMatiere), ORV_CHAMP(Effectif), ORV_CHAMP(IdentSite), ORV_CHAMP(IdentCalendrier),
               ORV_CHAMP(PeriodeCalendrier), ORV_CHAMP(Place), ORV_CHAMP(EtatLorsDemande),
               ORV_CHAMP(DateDemande), ORV_CHAMP(EtatDemande), ORV_CHAMP(DateReponse),
               ORV_CHAMP(IdentTraiteePar), ORV_CHAMP(IdentCours), ORV_CHAMP(CommentaireDemandeur),
               ORV_CHAMP(MotifTransfert), ORV_CHAMP(IdentTransfererPar));

// 102 bytes, read as one buffer; who answered as an old encrypted login.
struct TypeNetDemandeReservationAvant8_0_0 {
    // Comes before the ident in this layout; the conversion takes nothing from it, but the fields
    // after it depend on its four bytes.
    int32_t Position = 0;
    uint32_t Ident = 0;
    uint32_t IdentRessourceDemandeur = 0;
    int32_t DureeDemande = 0;
    TypeDomaine DomaineDemande;
    uint32_t IdentTypologie = 0;
    uint32_t IdentMatiere = 0;
    uint32_t Effectif = 0;
    uint32_t IdentSite = 0;
    int32_t Place = 0;
    // The two states take one byte each here and four in the later layouts, which is why the
    // shared conversion casts through uint8_t in every case.
    uint8_t EtatLorsDemande = 0;
    TDateTime DateDemande = 0;
    uint8_t EtatDemande = 0;
    TDateTime DateReponse = 0;
    // Holds a login instead of the ident of a user copy, so it is resolved by
    // NumeroCopieUtilisateurDepuisLogin and not by an ident lookup.
    std::array<uint8_t, 36> TraiteePar{};
    uint32_t IdentCours = 0;
};
// With eight-byte dates, the four-byte fields, the two state bytes and the login make 94 bytes,
// which leaves 8 for DomaineDemande in the 102 of the buffer. Changing any size here would shift
// the fields that follow.
ORV_RECORD_NET(TypeNetDemandeReservationAvant8_0_0, ORV_CHAMP(Position), ORV_CHAMP(Ident),
               ORV_CHAMP(IdentRessourceDemandeur), ORV_CHAMP(DureeDemande), ORV_CHAMP(DomaineDemande),
               ORV_CHAMP(IdentTypologie), ORV_CHAMP(IdentMatiere), ORV_CHAMP(Effectif), ORV_CHAMP(IdentSite),
               ORV_CHAMP(Place), ORV_CHAMP(EtatLorsDemande), ORV_CHAMP(DateDemande), ORV_CHAMP(EtatDemande),
               ORV_CHAMP(DateReponse), ORV_CHAMP(TraiteePar), ORV_CHAMP(IdentCours));

// Marks the article being read as abandoned. It does not throw or stop the conversion, so the
// caller has to return by itself right after.
void AbandonnerLectureReservation(Ref<IResultat>& AErreur, const QString& ATexte) {
    Ref<IResultat> abandon(Creer<TErreurAbandonLectureArticle>(ATexte));
    // A result already gathered for this article must not be lost: the abandonment is added to it,
    // and becomes the result itself only when there was none.
    if (AErreur)
        AErreur->AjouterResultat(abandon.get());
    else
        AErreur = abandon;
}

// The conversion of requests below 9.0.0, made on first need whichever table reads first.
TConvertionDemandeReservationAvant900* ConvertionAvant900(TDictionnaireConvertisseurs* AConvertisseurs,
                                                          bool ACreer) {
    // Without a dictionary there is nowhere to keep the list of dropped requests, so the callers
    // must accept null.
    if (!AConvertisseurs) return nullptr;
    const QString nom = QString::fromUtf16(TConvertionDemandeReservationAvant900::cNom);
    // The presence test keeps a single converter under this name. The table
    // DEMRESERVATIONRESSOURCE registers the same one, and a second instance would split the
    // dropped requests from the reasons for the question.
    if (ACreer && !AConvertisseurs->Get(nom))
        AConvertisseurs->AjouterTranslateur(nom, CreerPossede<TConvertionDemandeReservationAvant900>());
    // The dictionary stores converters of several types, hence the cast; it gives null as well
    // when nothing is registered under the name and ACreer is false.
    return dynamic_cast<TConvertionDemandeReservationAvant900*>(AConvertisseurs->Get(nom));
}

// A link of a request the load dropped goes with it, instead of failing on a request
// that is gone; true when it was dropped.
bool AbandonnerLienDemandeEcartee(TDictionnaireConvertisseurs* AConvertisseurs, uint32_t AIdentDemande,
                                  Ref<IResultat>& AErreur) {
    // Asks without creating: if no converter exists yet, no request was dropped, and the answer is
    // false.
    const TConvertionDemandeReservationAvant900* c = ConvertionAvant900(AConvertisseurs, false);
    if (!c || !c->EstDemandeEcartee(AIdentDemande)) return false;
    // The link is reported with the ident of its request, since that request has no number in the
    // table any more.
    AbandonnerLectureReservation(
        AErreur, u"Lien de la demande de réservation %1 écartée : ignoré"_qs.arg(AIdentDemande));
    return true;
}

// One conversion serves the three layouts below 9.0.0, with if constexpr choosing where they
// differ: the kind of requester, the calendar, who answered, and the lookup of subject and
// typology. It fills the request first, then splits on its state: a waiting request stops there,
// an answered one has its course data turned into a history article. A field common to the three
// layouts is converted once, outside the branches.
template <class TNet>
class TNetDemandeReservationAncienne : public TNetXiOVTypeAncien<TypeDemandeReservation, TNet> {
public:
    using TNetXiOVTypeAncien<TypeDemandeReservation, TNet>::TNetXiOVTypeAncien;
    // Ends in one of three ways: the article is complete, it is abandoned through e and the method
    // returns, or EExceptionDeserialisationArticle is thrown because the service refused the
    // history.
    void ConvertirNetEnArticle(const TNet& n, TypeDemandeReservation& a, Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *this->BaseOV();
        using A = TypeDemandeReservation;
        auto* t = this->Table();
        auto* copies = b.Objet<TTableDe<&A::TraiteePar>>();
        // The table found for TraiteePar is reused for TransfererPar, which is right only while
        // both fields refer to the same table; the build stops if that changes.
        static_assert(std::is_same_v<TTableDe<&A::TraiteePar>, TTableDe<&A::TransfererPar>>);
        a.Ident = n.Ident;
        a.DomaineDemande = n.DomaineDemande;
        a.Effectif = n.Effectif;
        a.NumeroSite =
            NumeroDepuisIdent(b.Objet<TTableDe<&A::NumeroSite>>(), n.IdentSite, false, 0, false, e, t);
        a.EtatLorsDemande = TypeEtatLorsDemande(uint8_t(n.EtatLorsDemande));
        a.DateDemande = n.DateDemande;
        a.EtatDemande = TypeEtatDemandeReservation(uint8_t(n.EtatDemande));
        a.DateReponse = n.DateReponse;
        // Kept in local variables since they go to the history and not to the request. They start
        // at zero and every branch below assigns both.
        uint32_t typologie = 0, matiere = 0;
        if constexpr (std::is_same_v<TNet, TypeNetDemandeReservationAvant9_0_0>) {
            a.GenreDemandeur = TypeDemandeurDemandeReservation(uint8_t(n.GenreDemandeur));
            // The kind has just been set and chooses the table. When it is unknown no lookup is
            // made, and the requester stays as it was in the article.
            if (TXiClientServeur_* demandeurs = TableDemandeur(b, a.GenreDemandeur))
                a.NumeroDemandeur =
                    NumeroDepuisIdent(demandeurs, n.IdentNumeroDemandeur, true, 0, false, e, t);
        } else {
            a.GenreDemandeur = TypeDemandeurDemandeReservation::ddrProfesseur;
            a.NumeroDemandeur =
                NumeroDepuisIdent(b.Objet<TXiRessource>(), n.IdentRessourceDemandeur, true, 0, false, e, t);
        }
        if constexpr (std::is_same_v<TNet, TypeNetDemandeReservationAvant8_0_0>) {
            // This layout has no calendar fields, so the number is set to zero and the period is
            // left alone.
            a.NumeroCalendrier = 0;
            a.NumeroCours =
                NumeroDepuisIdent(b.Objet<TTableDe<&A::NumeroCours>>(), n.IdentCours, false, 0, false, e, t);
            // The login is resolved only for a validated or refused request; in any other state
            // nobody has answered and TraiteePar is left alone.
            if (a.EtatDemande == TypeEtatDemandeReservation::tdrDemandeValidee ||
                a.EtatDemande == TypeEtatDemandeReservation::tdrDemandeRefusee)
                a.TraiteePar = NumeroCopieUtilisateurDepuisLogin(
                    b, QByteArrayView(reinterpret_cast<const char*>(n.TraiteePar.data()), 36));
            typologie =
                NumeroDepuisIdent(b.Objet<TXiTypologieCours>(), n.IdentTypologie, false, 0, false, e, t);
            matiere = NumeroDepuisIdent(b.Objet<TXiMatiere>(), n.IdentMatiere, false, 0, false, e, t);
        } else {
            a.NumeroCalendrier = NumeroDepuisIdent(b.Objet<TTableDe<&A::NumeroCalendrier>>(),
                                                   n.IdentCalendrier, false, 0, false, e, t);
            a.PeriodeCalendrier = TypeGenreCalendrier(uint8_t(n.PeriodeCalendrier));
            a.NumeroCours =
                NumeroDepuisIdent(b.Objet<TTableDe<&A::NumeroCours>>(), n.IdentCours, false, 0, false, e, t);
            // False in one case only: in the layout read from 8.0.5 up to 9.0.0, a waiting request
            // without a course. That request is abandoned below, so its users and texts are not
            // worth looking up. With course 12, or once answered, it is true, and it is always
            // true for the layout before 8.0.5.
            const bool garde = !std::is_same_v<TNet, TypeNetDemandeReservationAvant9_0_0> ||
                               a.NumeroCours != 0 ||
                               a.EtatDemande != TypeEtatDemandeReservation::tdrDemandeAttente;
            if (garde) {
                a.TraiteePar = NumeroDepuisIdent(copies, n.IdentTraiteePar, true, 0, true, e, t);
                a.CommentaireDemandeur = n.CommentaireDemandeur;
                a.MotifTransfert = n.MotifTransfert;
                a.TransfererPar = NumeroDepuisIdent(copies, n.IdentTransfererPar, true, 0, true, e, t);
            }
            if constexpr (std::is_same_v<TNet, TypeNetDemandeReservationAvant9_0_0>) {
                auto* typologies = b.Objet<TXiTypologieCours>();
                // The typology named by cNomTypologieAucune is found first, because its number is
                // passed to the lookup as the default where the older layouts pass 0.
                const uint32_t aucun =
                    typologies->ChercherParNom(QString::fromUtf16(TXiTypologieCours::cNomTypologieAucune));
                typologie = NumeroDepuisIdent(typologies, n.IdentTypologie, false, aucun, true, e, t);
                matiere = NumeroDepuisIdent(b.Objet<TXiMatiere>(), n.IdentMatiere, false, 0, true, e, t);
            } else {
                typologie =
                    NumeroDepuisIdent(b.Objet<TXiTypologieCours>(), n.IdentTypologie, false, 0, false, e, t);
                matiere = NumeroDepuisIdent(b.Objet<TXiMatiere>(), n.IdentMatiere, false, 0, false, e, t);
            }
        }
        // Set before any exit, so that a waiting request, or one read without the service, leaves
        // with no history. The room links test this zero before adding a resource to a picture.
        a.HistoriqueCours = 0;
        // What the new model cannot hold is dropped; an answered request gets its picture.
        if (a.EtatDemande == TypeEtatDemandeReservation::tdrDemandeAttente) {
            // A waiting request with course 0 is abandoned; with course 12 it is kept, without a
            // picture since none is made until a request is answered. Both cases leave by the
            // return below.
            if (a.NumeroCours == 0)
                AbandonnerLectureReservation(
                    e, u"Impossible de créer des demandes en attente avec un cours égale à 0"_qs);
            return;
        }
        Ref<IServiceDemandeReservation> service;
        try {
            service = ServiceDeLaBase<IServiceDemandeReservation>(b.ProxiesServices());
        } catch (const std::bad_alloc&) {
            // Lack of memory is passed on, as it must not be mistaken for an absent service, which
            // the next handler accepts.
            throw;
        } catch (const std::exception&) {
            // No service: traced below and the history left out.
            service = nullptr;
        }
        // An absent service is not a reason to lose the request: it stays with its state and
        // texts, HistoriqueCours remains zero and the trace names it.
        if (!service) {
            TraceurParDefaut()->TracerChaine(
                u"Historique de la demande de réservation %1 non créé : service des demandes de réservation absent"_qs
                    .arg(a.Ident));
            return;
        }
        // Safe form: a failure of the service would end the load of the whole base; the
        // request alone is dropped (its links follow it) and the failure reported.
        try {
            // The service writes into a local number, copied to the article only after the call
            // returns, so a failure cannot leave a half-made reference in the request.
            TNumero<TXiDemandeReservationHistoriqueCours> historique;
            service->CreerHistoriqueCours(n.DureeDemande, matiere, typologie, int32_t(n.Place), historique);
            a.HistoriqueCours = historique;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& x) {
            // Noted before the throw, because the links of this request are read later and ask the
            // converter about this very ident. It is created here if needed, as the request may be
            // read before the table that registers it.
            if (auto* c = ConvertionAvant900(this->Convertisseurs(), true)) c->AjouterDemandeEcartee(n.Ident);
            throw EExceptionDeserialisationArticle(
                u"Historique de la demande de réservation %1 non créé : %2"_qs.arg(a.Ident).arg(
                    MessageDe(x)));
        }
    }
};
using TNetDemandeReservationAvant9_0_0_Base =
    TNetDemandeReservationAncienne<TypeNetDemandeReservationAvant9_0_0>;
using TNetDemandeReservationAvant8_5_0_Base =
    TNetDemandeReservationAncienne<TypeNetDemandeReservationAvant8_5_0>;
using TNetDemandeReservationAvant8_0_0_Base =
    TNetDemandeReservationAncienne<TypeNetDemandeReservationAvant8_0_0>;
// Gives each instantiation of the template a named class, which ORV_CLASSE needs. The macro
// expects an alias with the same name plus _Base to exist, and inherits its constructors through
// that alias.
#define ORV_NET_DEMANDE_ANCIENNE(Classe)    \
    class Classe : public Classe##_Base {   \
        ORV_CLASSE(Classe, TNetXiOV)        \
    public:                                 \
        using Classe##_Base::Classe##_Base; \
    }
ORV_NET_DEMANDE_ANCIENNE(TNetDemandeReservationAvant9_0_0);
ORV_NET_DEMANDE_ANCIENNE(TNetDemandeReservationAvant8_5_0);
ORV_NET_DEMANDE_ANCIENNE(TNetDemandeReservationAvant8_0_0);
#undef ORV_NET_DEMANDE_ANCIENNE

// --- pictures of courses and their resources ---

// The duration and the place of a picture in the current grid; an unplaced picture stays
// so.
void ConvertirGrilleHistorique(TNetXiOV& ANet, TypeDemandeReservationHistoriqueCours& a) {
    IInfosNetBase* infos = ANet.InfosNetBase();
    // Nothing changes unless the base asks for the new grid; a picture is then kept with the
    // duration and place just read.
    if (!infos || !(infos->GetOptions() & cOptionConversionGrilleReservations)) return;
    auto* temps = ANet.BaseOV()->Objet<TParametresTemps>();
    const TGrilleHoraire& ancienne = AncienneGrilleHoraire();
    // The old number of places per hour is a divisor below, so zero or less ends the conversion
    // before anything is touched.
    if (!temps || ancienne.PlacesParHeure <= 0) return;
    const TGrilleHoraire nouvelle = TGrilleHoraire::DepuisParametres(*temps);
    // A duration counts places, so it grows with the places per hour: 4 places at 2 per hour
    // become 4 * 4 / 2 = 8 at 4 per hour. The product is made in 64 bits and divided last; the
    // division drops the remainder, so 3 places at 4 per hour give 1 at 2 per hour.
    a.DureeDemande = int32_t(int64_t(nouvelle.PlacesParHeure) * a.DureeDemande / ancienne.PlacesParHeure);
    // -1 stands for unplaced and is not a position to convert. The test comes after the duration,
    // which an unplaced picture must have converted too.
    if (a.Place == -1) return;
    int32_t place = 0;
    // The duration passed is the converted one, so this line has to follow its calculation. When
    // no place is found in the new grid the picture becomes unplaced instead of keeping a number
    // from the old grid.
    a.Place = ConvertirPlaceGrille(a.Place, a.DureeDemande, ancienne, nouvelle, place) ? place : -1;
}

// The declared conversions, then the grid's.
class TNetDemandeReservationHistoriqueCours final
    : public TFormeDeclareePuis<TypeDemandeReservationHistoriqueCours,
                                TypeNetDemandeReservationHistoriqueCours, &ConvertirGrilleHistorique> {
    ORV_CLASSE(TNetDemandeReservationHistoriqueCours, TNetXiOV)
    ORV_LIGNE_ET_ECRITURE_DECLAREES(TypeDemandeReservationHistoriqueCours,
                                    TypeNetDemandeReservationHistoriqueCours)
    using TFormeDeclareePuis::TFormeDeclareePuis;
};

// The links of a request and of its course picture, declared field by field (the
// correspondences beside their net records). A link of a request the load dropped goes
// with it: the one step a declaration does not say, taken before the declared read.
template <class A, class N>
class TFormeLienDemande : public TFormeDeclaree<A, N> {
public:
    using TFormeDeclaree<A, N>::TFormeDeclaree;
    // When the request was dropped the declared read is skipped altogether; it would look up a
    // request that is not in its table and report a failure. The abandonment already in AErreur is
    // then the result for this link.
    void ConvertirNetEnArticle(const N& ANet, A& AArticle, Ref<IResultat>& AErreur, bool AMode) override {
        if (!Ecarte(ANet, AArticle, AErreur))
            TFormeDeclaree<A, N>::ConvertirNetEnArticle(ANet, AArticle, AErreur, AMode);
    }

protected:
    // The second way into the conversion, with a record that may be modified. It has to make the
    // same test, and before the declared read, while the record still holds the ident as it was
    // read.
    void ConvertirNetLuEnArticle(N& ANet, A& AArticle, Ref<IResultat>& AErreur, bool AMode) override {
        if (!Ecarte(ANet, AArticle, AErreur))
            TFormeDeclaree<A, N>::ConvertirNetLuEnArticle(ANet, AArticle, AErreur, AMode);
    }

protected:
    // True when the link went with its dropped request (its ident kept).
    bool Ecarte(const N& ANet, A& AArticle, Ref<IResultat>& AErreur) {
        // Requires N to have IdentDemandeReservation and Ident. False is the ordinary answer and
        // lets the declared read go on.
        if (!AbandonnerLienDemandeEcartee(this->Convertisseurs(), ANet.IdentDemandeReservation, AErreur))
            return false;
        AArticle.Ident = ANet.Ident;
        return true;
    }
};

// Refers to a course picture and not to a request, so it needs no test for dropped requests and
// stays a plain declared form.
ORV_FORME_DECLAREE(TNetRelationDemandeReservationHistoriqueCoursRessource,
                   TypeRelationDemandeReservationHistoriqueCoursRessource,
                   TypeNetRelationDemandeReservationHistoriqueCoursRessource);

// Adds no step of its own: the test for a dropped request comes from the parent and the two
// references from the declaration.
class TNetRelationDemandeReservationRelationCours final
    : public TFormeLienDemande<TypeRelationDemandeReservationRelationCours,
                               TypeNetRelationDemandeReservationRelationCours> {
    ORV_CLASSE(TNetRelationDemandeReservationRelationCours, TNetXiOV)
    ORV_LIGNE_ET_ECRITURE_DECLAREES(TypeRelationDemandeReservationRelationCours,
                                    TypeNetRelationDemandeReservationRelationCours)
    using TFormeLienDemande::TFormeLienDemande;
};

// Reads bases from 8.0.0 on, including those below 9.0.0 where a request can be dropped on
// failure, hence the parent that tests for it.
class TNetRelationDemandeReservationSousFamille final
    : public TFormeLienDemande<TypeRelationDemandeReservationSousFamille,
                               TypeNetRelationDemandeReservationSousFamille> {
    ORV_CLASSE(TNetRelationDemandeReservationSousFamille, TNetXiOV)
    ORV_LIGNE_ET_ECRITURE_DECLAREES(TypeRelationDemandeReservationSousFamille,
                                    TypeNetRelationDemandeReservationSousFamille)
    using TFormeLienDemande::TFormeLienDemande;
};

// --- recipients ---

using G = TypeColonneSQLNet;

// The declared link, then its recipient through the copies.
class TNetRelationDemandeReservationDestinataire final
    : public TFormeLienDemande<TypeRelationDemandeReservationDestinataire,
                               TypeNetRelationDemandeReservationDestinataire> {
    ORV_CLASSE(TNetRelationDemandeReservationDestinataire, TNetXiOV)
    using A = TypeRelationDemandeReservationDestinataire;
    using N = TypeNetRelationDemandeReservationDestinataire;

public:
    using TFormeLienDemande::TFormeLienDemande;
    // The recipient is a kind with an ident whose table depends on that kind, which a single
    // Reference cannot express. The declared fields are converted first, then the recipient apart.
    void ConvertirNetEnArticle(const N& n, A& a, Ref<IResultat>& e, bool m) override {
        if (!Ecarte(n, a, e)) {
            // Calls the declared conversion by name to pass over the override of
            // TFormeLienDemande, whose test for a dropped request has just been made.
            TFormeDeclaree::ConvertirNetEnArticle(n, a, e, m);
            NetAdministreEnAdministre(*this, n.NetDestinataire, a.Destinataire, e);
        }
    }
    // Mirrors the read: declared fields, then the recipient. No request is tested as dropped here,
    // since that only concerns links coming from an old base.
    void ConvertirArticleEnNet(const A& a, N& n, Ref<IResultat>& e, uint32_t ANumero, bool m) override {
        TFormeDeclaree::ConvertirArticleEnNet(a, n, e, ANumero, m);
        AdministreEnNetAdministre(*this, a.Destinataire, n.NetDestinataire, e);
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        // Built on the first call and shared by the later ones. The recipient takes three columns,
        // its kind as text and one reference for each of the two tables it may point to, because
        // one column could not have a key on both.
        static const TDescriptionSQLNet d{
            u"ORV_REL_DEMANDERESDESTIN"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"IDENTDEMANDERESERVATION"_qs, G::Reference, 0, true},
             {u"GENREDESTINATAIRE"_qs, G::Chaine, 25, true},
             {u"IDENTUTILISATEUR"_qs, G::Reference},
             {u"IDENTGROUPE"_qs, G::Reference}},
            {{u"FK_DEMANDERESDESTINDEMANDERES"_qs, u"IDENTDEMANDERESERVATION"_qs,
              u"TXiDemandeReservation"_qs},
             {u"FK_DEMANDERESDESTIN_USER"_qs, u"IDENTUTILISATEUR"_qs, u"TXiCopieUtilisateur"_qs},
             {u"FK_DEMANDERESDESTIN_GRPUSER"_qs, u"IDENTGROUPE"_qs, u"TXiCopieGroupeUtilisateur"_qs}},
            {},
            u"PK_ORV_DEMANDERESDESTIN"_qs};
        return DeclarerTableSQLNet(d, s, t);
    }
    // Expects ANet to point to this form's net record. The column names must stay those declared
    // in DeclarerStructureSQL.
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetRelationDemandeReservationDestinataire*>(ANet);
        QString genre;
        GenreAdministreEnChaine(n.NetDestinataire.Genre, genre);
        const bool utilisateur = n.NetDestinataire.Genre == TypeGenreAdministre::User;
        const bool groupe = n.NetDestinataire.Genre == TypeGenreAdministre::Grp;
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"IDENTDEMANDERESERVATION"_qs, n.IdentDemandeReservation);
        RemplirColonneSQLNet(c, u"GENREDESTINATAIRE"_qs, genre);
        // Sends the ident to the column of its kind and zero to the other. A user with ident 7
        // gives IDENTUTILISATEUR 7 and IDENTGROUPE 0; a kind that is neither user nor group gives
        // zero in both.
        RemplirColonneSQLNet(c, u"IDENTUTILISATEUR"_qs, utilisateur ? n.NetDestinataire.IdentAdministre : 0u);
        RemplirColonneSQLNet(c, u"IDENTGROUPE"_qs, groupe ? n.NetDestinataire.IdentAdministre : 0u);
    }

protected:
    // Same order as ConvertirNetEnArticle, for the other way in. A change to the handling of
    // recipients has to be made in both methods.
    void ConvertirNetLuEnArticle(N& n, A& a, Ref<IResultat>& e, bool m) override {
        if (!Ecarte(n, a, e)) {
            TFormeDeclaree::ConvertirNetLuEnArticle(n, a, e, m);
            NetAdministreEnAdministre(*this, n.NetDestinataire, a.Destinataire, e);
        }
    }
};

// After a base below 10.0.1 is read: a request addressed to a user and to that user's
// group keeps the group's link only.
class TConvertisseurDroitsAccesDemandeAvant10_0_1 : public TObjetInterfacable,
                                                    public virtual IConvertisseurPostLecture {
    ORV_INTERFACES(TObjetInterfacable, IConvertisseurPostLecture)
public:
    // Only the address of the base is kept, so the base must still exist when the post-read step
    // runs.
    explicit TConvertisseurDroitsAccesDemandeAvant10_0_1(TBaseXiOV* ABase)
        : TObjetInterfacable(false), FBase(ABase) {}
    // Goes through the links to users, finds the group of each user, and deletes the user's link
    // when the same request also has a link to that group. It has to wait for the end of the read,
    // as the group's link may come after the user's.
    void TraiterPostLecture() override {
        auto* liens = FBase->Objet<TXiRelationDemandeReservationDestinataire>();
        auto* copies = FBase->Objet<TXiCopieUtilisateur>();
        if (!liens || !copies) return;
        std::vector<uint32_t> numeros;
        // The numbers are gathered before the loop, since the loop deletes articles from the table
        // it goes through; sorting them makes the order of the work depend on the numbers alone.
        liens->ListeNumerosParIdent(numeros);
        std::sort(numeros.begin(), numeros.end());
        for (uint32_t n : numeros) {
            TypeRelationDemandeReservationDestinataire lien;
            TypeCopieUtilisateur copie;
            // The tests run from left to right: the link must be readable and of kind User before
            // its recipient number is looked up among the user copies. A link that fails any of
            // them is left as it is.
            if (!liens->EssayerLireArticle(n, lien) || lien.Destinataire.Genre != TypeGenreAdministre::User ||
                !copies->EssayerLireArticle(lien.Destinataire.NumeroAdministre, copie))
                continue;
            const TypeAdministre groupe{TypeGenreAdministre::Grp, copie.NoCopieGroupe};
            // If request 5 is addressed to a user and to that user's group, the user's link goes
            // and the group's stays. If the group is not a recipient of request 5, the search
            // gives 0 and the user's link is kept.
            if (liens->ChercherRelation(groupe, lien.NumeroDemandeReservation) != 0)
                liens->SupprimerArticle(n);
        }
    }

private:
    TBaseXiOV* FBase;  // not owned
};

// Needs no test for dropped requests, unlike the links above: requests are dropped on failure only
// below 9.0.0, and there the rooms are read by the older forms further down.
ORV_FORME_DECLAREE(TNetRelationDemandeReservationSalleInitiale, TypeRelationDemandeReservationSalleInitiale,
                   TypeNetRelationDemandeReservationSalleInitiale);
// --- older links of requests ---

struct TypeNetRelationDemandeReservationSousFamilleAvant8_0_0 {
    // Opens the layouts below 8.0.0 of these three links, before the ident. The conversions take
    // nothing from it, but it has to be counted for the fields that follow.
    int32_t Position = 0;
    uint32_t Ident = 0;
    uint32_t IdentDemandeReservation = 0;
    uint32_t IdentSousFamille = 0;
};
ORV_RECORD_NET(TypeNetRelationDemandeReservationSousFamilleAvant8_0_0, ORV_CHAMP(Position), ORV_CHAMP(Ident),
               ORV_CHAMP(IdentDemandeReservation), ORV_CHAMP(IdentSousFamille));

struct TypeNetRelationDemandeReservationDestinataireAvant8_0_0 {
    int32_t Position = 0;
    uint32_t Ident = 0;
    uint32_t IdentDemandeReservation = 0;
    // The recipient has an ANSI form here, read by LireAdministreAnsiNet and not by the function
    // used for the current record.
    TypeNetAdministreAnsi NetDestinataire;
};
ORV_RECORD_NET(TypeNetRelationDemandeReservationDestinataireAvant8_0_0, ORV_CHAMP(Position), ORV_CHAMP(Ident),
               ORV_CHAMP(IdentDemandeReservation), ORV_CHAMP(NetDestinataire));

struct TypeNetRelationDemandeReservationSalleInitialeAvant8_0_0 {
    int32_t Position = 0;
    uint32_t Ident = 0;
    uint32_t IdentDemandeReservation = 0;
    uint32_t IdentRessource = 0;
    TypeEtatRessourceDemande EtatRessourceDemande = TypeEtatRessourceDemande::erd_InitialLibre;
};
ORV_RECORD_NET(TypeNetRelationDemandeReservationSalleInitialeAvant8_0_0, ORV_CHAMP(Position),
               ORV_CHAMP(Ident), ORV_CHAMP(IdentDemandeReservation), ORV_CHAMP(IdentRessource),
               ORV_CHAMP(EtatRessourceDemande));

// One text for the links whose request is not in the table, given by the three older link
// conversions.
constexpr const char16_t* cTexteLienSansDemande =
    u"Impossible de créer des relation demandes en attente avec un cours égale à 0";

// Converted by hand because a missing request must abandon the link, where the declared form would
// treat the reference as required.
class TNetRelationDemandeReservationSousFamilleAvant8_0_0
    : public TNetXiOVTypeAncien<TypeRelationDemandeReservationSousFamille,
                                TypeNetRelationDemandeReservationSousFamilleAvant8_0_0> {
    ORV_CLASSE(TNetRelationDemandeReservationSousFamilleAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetRelationDemandeReservationSousFamilleAvant8_0_0& n,
                               TypeRelationDemandeReservationSousFamille& a, Ref<IResultat>& e,
                               bool) override {
        using A = TypeRelationDemandeReservationSousFamille;
        a.Ident = n.Ident;
        a.NumeroDemandeReservation =
            NumeroDepuisIdent(BaseOV()->Objet<TTableDe<&A::NumeroDemandeReservation>>(),
                              n.IdentDemandeReservation, true, 0, true, e, Table());
        // Zero means that the request did not enter the table, whatever the reason. Leaving here
        // also avoids looking up the sub-family for a link that is dropped anyway.
        if (a.NumeroDemandeReservation == 0)
            return AbandonnerLectureReservation(e, QString::fromUtf16(cTexteLienSansDemande));
        a.NumeroSousFamille = NumeroDepuisIdent(BaseOV()->Objet<TTableDe<&A::NumeroSousFamille>>(),
                                                n.IdentSousFamille, true, 0, false, e, Table());
    }
};

// Follows the same steps as the sub-family link: ident, request, abandonment when the request is
// absent, then the part proper to this link.
class TNetRelationDemandeReservationDestinataireAvant8_0_0
    : public TNetXiOVTypeAncien<TypeRelationDemandeReservationDestinataire,
                                TypeNetRelationDemandeReservationDestinataireAvant8_0_0> {
    ORV_CLASSE(TNetRelationDemandeReservationDestinataireAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetRelationDemandeReservationDestinataireAvant8_0_0& n,
                               TypeRelationDemandeReservationDestinataire& a, Ref<IResultat>& e,
                               bool) override {
        using A = TypeRelationDemandeReservationDestinataire;
        a.Ident = n.Ident;
        a.NumeroDemandeReservation =
            NumeroDepuisIdent(BaseOV()->Objet<TTableDe<&A::NumeroDemandeReservation>>(),
                              n.IdentDemandeReservation, true, 0, true, e, Table());
        if (a.NumeroDemandeReservation == 0)
            return AbandonnerLectureReservation(e, QString::fromUtf16(cTexteLienSansDemande));
        // Reached only with a request that was found, so no recipient is resolved for an abandoned
        // link.
        LireAdministreAnsiNet(*this, n.NetDestinataire, a.Destinataire);
    }
};

// The first rooms of a request below 9.0.0: a room asked for is kept, one assigned becomes
// a resource of the request's picture; a waiting request keeps one room.
template <class TNet>
class TNetSalleInitialeAncienne
    : public TNetXiOVTypeAncien<TypeRelationDemandeReservationSalleInitiale, TNet> {
    using Parent = TNetXiOVTypeAncien<TypeRelationDemandeReservationSalleInitiale, TNet>;

public:
    using Parent::Parent;
    // Sorts each old link into one of three outcomes. It is abandoned when its request is absent,
    // or when a waiting request already has a room. It is kept when it names a room whose state is
    // not erd_Affectes. Otherwise it leaves this table, and if the request was answered and has a
    // picture, its resource is first added to that picture.
    void ConvertirNetEnArticle(const TNet& n, TypeRelationDemandeReservationSalleInitiale& a,
                               Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *this->BaseOV();
        auto* demandes = b.Objet<TXiDemandeReservation>();
        auto* ressources = b.Objet<TXiRessource>();
        a.Ident = n.Ident;
        a.NumeroRessource = NumeroDepuisIdent(ressources, n.IdentRessource, true, 0, false, e, this->Table());
        a.NumeroDemandeReservation =
            NumeroDepuisIdent(demandes, n.IdentDemandeReservation, true, 0, true, e, this->Table());
        a.EtatRessourceDemande = n.EtatRessourceDemande;
        const QString lien = QString::fromUtf16(cTexteLienSansDemande);
        if (a.NumeroDemandeReservation == 0) {
            // Not a waiting request left behind: no reason for the question.
            if (AbandonnerLienDemandeEcartee(this->Convertisseurs(), n.IdentDemandeReservation, e)) return;
            // A request absent without having been noted as dropped is taken to be a waiting one
            // without a course, and the reason is kept for the question asked about the base.
            Raison(TypeConvertionDemandeReservationAvant900::calDemandeAvecPasDeCoursAssocieAvant900);
            return AbandonnerLectureReservation(e, lien);
        }
        TypeDemandeReservation d;
        // The request is read in full since its state, its picture and its weeks decide what
        // follows; the number has just been found, so the article exists.
        demandes->LireArticle(a.NumeroDemandeReservation, d);
        // Zero is excluded before the kind is asked for, so a resource that was not found counts
        // as no room.
        const bool salle =
            a.NumeroRessource != 0 && ressources->GetGenre(a.NumeroRessource) == TypeGenreRessource::Salle;
        // Counts on the links read before this one being in the table already. With two rooms for
        // a waiting request, the first finds the list empty and stays, the second finds it filled
        // and is abandoned with its reason.
        if (d.EtatDemande == TypeEtatDemandeReservation::tdrDemandeAttente && salle &&
            !b.Objet<TXiRelationDemandeReservationSalleInitiale>()
                 ->GetSallesInitialesDeDemande(a.NumeroDemandeReservation)
                 .empty()) {
            Raison(TypeConvertionDemandeReservationAvant900::calDemandeAvecPlusieurSalleAvant900);
            return AbandonnerLectureReservation(e, lien);
        }
        // Returning without adding a result is what keeps the link in this table.
        if (salle && a.EtatRessourceDemande != TypeEtatRessourceDemande::erd_Affectes) return;
        // An answered request may have no picture, when the service was absent while it was read;
        // there is then nothing to attach the resource to and the link is only abandoned.
        if (d.EtatDemande != TypeEtatDemandeReservation::tdrDemandeAttente && d.HistoriqueCours != 0) {
            TypeDomaine semaines = d.DomaineDemande;
            // Chosen at compile time: a record that has its own weeks for the resource gives them,
            // while the layout below 8.0.0 has no such field and takes the weeks of the whole
            // request.
            if constexpr (requires { n.DomaineRessource; }) semaines = n.DomaineRessource;
            Ref<IServiceDemandeReservation> service;
            try {
                service = ServiceDeLaBase<IServiceDemandeReservation>(b.ProxiesServices());
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // No service: the link is left out below.
                service = nullptr;
            }
            if (service) {
                // Safe form: a refusal of the service drops this link alone, reported.
                try {
                    // Receives the number of the new resource link, which the call requires but
                    // nothing here uses afterwards.
                    TNumero<TXiRelationDemandeReservationHistoriqueCoursRessource> cree;
                    service->CreerRelationReservationHistoriqueCoursRessource(
                        d.HistoriqueCours, a.NumeroRessource, semaines, cree);
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception& x) {
                    // Turned into the exception that concerns a single article, so the request and
                    // its picture stay and only this resource is lost.
                    throw EExceptionDeserialisationArticle(MessageDe(x));
                }
            } else {
                // The request is named in the trace, and the link is then abandoned below like the
                // others that do not stay in this table.
                TraceurParDefaut()->TracerChaine(
                    u"Ressource de l'historique %1 non créée : service des demandes de réservation absent"_qs
                        .arg(d.Ident));
            }
        }
        // Reached after success as well: the resource now belongs to the picture, and abandoning
        // the article is the way to keep it from being stored a second time as a first room.
        AbandonnerLectureReservation(e,
                                     u"On a créé un relationdemandereservationhistoriquecoursressource"_qs);
    }

private:
    // Records a reason only if the converter exists and never creates it; the declaration of
    // DEMRESERVATIONRESSOURCE registers it beforehand for bases below 9.0.0. Without it the link
    // is abandoned all the same.
    void Raison(TypeConvertionDemandeReservationAvant900 ARaison) {
        if (TDictionnaireConvertisseurs* c = this->Convertisseurs())
            if (auto* conv = dynamic_cast<TConvertionDemandeReservationAvant900*>(
                    c->Get(QString::fromUtf16(TConvertionDemandeReservationAvant900::cNom))))
                conv->AddRaison(ARaison);
    }
};
using TNetRelationDemandeReservationSalleInitialeAvant8_0_0_Base =
    TNetSalleInitialeAncienne<TypeNetRelationDemandeReservationSalleInitialeAvant8_0_0>;
// The 8.x layout is the current one.
using TNetRelationDemandeReservationSalleInitialeAvant9_0_0_Base =
    TNetSalleInitialeAncienne<TypeNetRelationDemandeReservationSalleInitiale>;
// Same device as for the requests: a named class over an alias ending in _Base, so that two forms
// can share one template.
#define ORV_NET_SALLE_ANCIENNE(Classe)      \
    class Classe : public Classe##_Base {   \
        ORV_CLASSE(Classe, TNetXiOV)        \
    public:                                 \
        using Classe##_Base::Classe##_Base; \
    }
ORV_NET_SALLE_ANCIENNE(TNetRelationDemandeReservationSalleInitialeAvant8_0_0);
ORV_NET_SALLE_ANCIENNE(TNetRelationDemandeReservationSalleInitialeAvant9_0_0);
#undef ORV_NET_SALLE_ANCIENNE

}  // namespace

// The requester's column has no key: its table follows the kind.
TDescriptionSQLDeclaree TCorrespondance<TypeDemandeReservation, TypeNetDemandeReservation>::SQL() {
    // The states, the kind and the calendar period are numbers in the net record and texts of 50
    // in the table, through the functions above. IDENTRESSOURCEDEMANDEUR holds the requester's
    // ident even when it is a user. A key names its column again, so both spellings have to change
    // together.
    return {u"ORV_DEMANDERESERVATION",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             ColonneTexte<N>(u"GENREDEMANDEUR", &N::GenreDemandeur, 50, &TexteGenreDemandeur),
             Colonne<N>(u"IDENTRESSOURCEDEMANDEUR", &N::IdentNumeroDemandeur, 0, true),
             Colonne<N>(u"DOMAINEDEMANDE", &N::DomaineDemande), Colonne<N>(u"EFFECTIF", &N::Effectif),
             Colonne<N>(u"IDENTSITE", &N::IdentSite), Colonne<N>(u"IDENTCALENDRIER", &N::IdentCalendrier),
             ColonneTexte<N>(u"PERIODECALENDRIER", &N::PeriodeCalendrier, 50, &TextePeriodeCalendrier),
             ColonneTexte<N>(u"ETATLORSDEMANDE", &N::EtatLorsDemande, 50, &TexteEtatLorsDemande),
             ColonneDate<N>(u"DATEDEMANDE", &N::DateDemande),
             ColonneTexte<N>(u"ETATDEMANDE", &N::EtatDemande, 50, &TexteEtatDemande),
             ColonneDate<N>(u"DATEREPONSE", &N::DateReponse),
             Colonne<N>(u"IDENTTRAITEEPAR", &N::IdentTraiteePar), Colonne<N>(u"IDENTCOURS", &N::IdentCours),
             Colonne<N>(u"COMMENTAIREDEMANDEUR", &N::CommentaireDemandeur, 255),
             Colonne<N>(u"MOTIFTRANSFERT", &N::MotifTransfert, 255),
             Colonne<N>(u"IDENTTRANSFERERPAR", &N::IdentTransfererPar),
             Colonne<N>(u"IDENTDEMRESHITOCOURS", &N::IdentHistoriqueCours)},
            {{u"FK_DEMANDERESERVATIONSITE", u"IDENTSITE"},
             {u"FK_DEMANDERESERVATIONCOURS", u"IDENTCOURS"},
             {u"FK_DEMANDERESERVTRAITEEPAR", u"IDENTTRAITEEPAR"},
             {u"FK_DEMANDERESERVTRANSFERPAR", u"IDENTTRANSFERERPAR"},
             {u"FK_DEMANDERESERVCALENDRIER", u"IDENTCALENDRIER"},
             {u"FK_DEMANDERESERVHISTOCOURS", u"IDENTDEMRESHITOCOURS"}},
            {}};
}

TDescriptionSQLDeclaree
TCorrespondance<TypeDemandeReservationHistoriqueCours, TypeNetDemandeReservationHistoriqueCours>::SQL() {
    // PLACE is in the units of the grid and is -1 for a picture that is not placed.
    return {
        u"ORV_DEMANDERESERVATIONHISCOURS",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"DUREEDEMANDE", &N::DureeDemande),
         Colonne<N>(u"IDENTTYPOLOGIE", &N::IdentTypologie), Colonne<N>(u"IDENTMATIERE", &N::IdentMatiere),
         Colonne<N>(u"PLACE", &N::Place)},
        {{u"FK_DEMANDEHISTORIQUETYPO", u"IDENTTYPOLOGIE"}, {u"FK_DEMANDEHISTORIQUEMATIERE", u"IDENTMATIERE"}},
        {},
        u"PK_ORV_DEMANDERESERVATIONHIS"_qs};
}

TDescriptionSQLDeclaree TCorrespondance<TypeRelationDemandeReservationHistoriqueCoursRessource,
                                        TypeNetRelationDemandeReservationHistoriqueCoursRessource>::SQL() {
    // The picture and the resource are both required and each has a key; the weeks of the resource
    // have no table to refer to.
    return {u"ORV_REL_DEMANDERESHISTCOURSRES",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             Colonne<N>(u"IDENTDEMANDERESHISTOCOURS", &N::IdentDemandeReservationHistoriqueCours, 0, true),
             Colonne<N>(u"IDENTRESSOURCE", &N::IdentRessource, 0, true),
             Colonne<N>(u"DOMAINERESSOURCE", &N::DomaineRessource)},
            {{u"FK_REL_DEMRESHISTOHISTO", u"IDENTDEMANDERESHISTOCOURS"},
             {u"FK_REL_DEMRESHISTORESS", u"IDENTRESSOURCE"}},
            {},
            u"PK_ORV_REL_DEMRESHISTO"_qs};
}

TDescriptionSQLDeclaree TCorrespondance<TypeRelationDemandeReservationRelationCours,
                                        TypeNetRelationDemandeReservationRelationCours>::SQL() {
    return {u"ORV_REL_DEMRESERVRELCOURS",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             Colonne<N>(u"IDENTDEMANDERESERVATION", &N::IdentDemandeReservation, 0, true),
             Colonne<N>(u"IDENTRELATIONCOURS", &N::IdentRelationCours, 0, true)},
            {{u"FK_REL_DEMRESDEMANDE", u"IDENTDEMANDERESERVATION"},
             {u"FK_REL_DEMRESRELATIONCOURS", u"IDENTRELATIONCOURS"}},
            {},
            u"PK_ORVREL_DEMRESRELCOURS"_qs};
}

// A request wants a sub-family once.
TDescriptionSQLDeclaree TCorrespondance<TypeRelationDemandeReservationSousFamille,
                                        TypeNetRelationDemandeReservationSousFamille>::SQL() {
    // The true in the index makes the pair unique: request 42 may have sub-families 7 and 8, but
    // not 7 twice.
    return {u"ORV_REL_DEMANDERESSOUSFAMILLE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             Colonne<N>(u"IDENTDEMANDERESERVATION", &N::IdentDemandeReservation, 0, true),
             Colonne<N>(u"IDENTSOUSFAMILLE", &N::IdentSousFamille, 0, true)},
            {{u"FK_DEMRESFAMILLEDEMRES", u"IDENTDEMANDERESERVATION"},
             {u"FK_DEMRESFAMILLESOUSFAMILLE", u"IDENTSOUSFAMILLE"}},
            {{u"IX_ORV_DEMRESFAMILLE"_qs, true, {u"IDENTDEMANDERESERVATION"_qs, u"IDENTSOUSFAMILLE"_qs}}},
            u"PK_ORV_DEMRESFAMILLE"_qs};
}

// The state asked for shows as its enumeration's name; the weeks written as zeros have no
// column.
TDescriptionSQLDeclaree TCorrespondance<TypeRelationDemandeReservationSalleInitiale,
                                        TypeNetRelationDemandeReservationSalleInitiale>::SQL() {
    // The state is already an enumeration in this net record, so the template is used directly,
    // with no function to convert from a number as the request's columns need.
    return {u"ORV_REL_DEMANDERESSALLEINITIAL",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             Colonne<N>(u"IDENTDEMANDERESERVATION", &N::IdentDemandeReservation, 0, true),
             Colonne<N>(u"IDENTRESSOURCE", &N::IdentRessource, 0, true),
             ColonneTexte<N>(u"ETATRESSOURCEDEMANDE", &N::EtatRessourceDemande, 50,
                             &TexteEnumReservations<TypeEtatRessourceDemande>)},
            {{u"FK_DEMANDERESRESSEDEMANDERES", u"IDENTDEMANDERESERVATION"},
             {u"FK_DEMANDERESERVATIONRESSRESS", u"IDENTRESSOURCE"}},
            {},
            u"PK_ORV_DEMANDERESERVATIONRESS"_qs};
}

// Builds the question from the reasons gathered while reading old links. Each reason gives one
// line, however many requests it concerns, because only its presence is tested.
QString TConvertionDemandeReservationAvant900::GetString() const {
    using R = TypeConvertionDemandeReservationAvant900;
    const bool sansCours = FRaisons.Contient(R::calDemandeAvecPasDeCoursAssocieAvant900);
    const bool plusieurs = FRaisons.Contient(R::calDemandeAvecPlusieurSalleAvant900);
    // With neither reason nothing was left behind that needs an answer, and the empty text says
    // so.
    if (!sansCours && !plusieurs) return {};
    const QString fin = u"\r\n"_qs;
    QString t =
        u"Le module des demandes de reservation de salle a été modifié, certaines demandes ne seront pas "
        u"récupérées:"_qs +
        fin;
    if (sansCours) t += u"- \"en attente\" sans cours"_qs + fin;
    if (plusieurs) t += u"- \"en attente\" avec plusieurs salles demandées"_qs + fin;
    t +=
        u"Nous vous conseillons de les traiter avec la version 2010 avant d'ouvrir la base avec la version 2011."_qs;
    t += fin + fin + u"Confirmez-vous l'ouverture de la base en supprimant les demandes concernées ?"_qs;
    return t;
}

// Checks the declared forms, then registers a choice of form for each table. The choices are
// functions called later with the net base and its version, so nothing here depends on an open
// base.
void DeclarerFormesNetReservations() {
    // The six forms checked are those with a declared correspondence that the functions below
    // create themselves; the forms converted by hand have no correspondence to check.
    VerifierFormeDeclaree<TNetDemandeReservation>();
    VerifierFormeDeclaree<TNetDemandeReservationAvant10_0_0>();
    VerifierFormeDeclaree<TNetRelationDemandeReservationDestinataire>();
    VerifierFormeDeclaree<TNetDemandeReservationHistoriqueCours>();
    VerifierFormeDeclaree<TNetRelationDemandeReservationSalleInitiale>();
    VerifierFormeDeclaree<TNetRelationDemandeReservationSousFamille>();
    DeclarerFormeNetTableOV(u"DEMRESERVATION"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"DEMRESERVATION"_qs;
        // Each threshold is the first version its form no longer reads, and they go upwards. A
        // base in 8.0.3 takes the form below 8.0.5, one in 8.2 the form below 9.0.0, one in 9.1
        // the form below 10.0.0, and one in 10.0.0 the current form.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetDemandeReservation>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetDemandeReservationAvant8_0_0>(tag, "7.0.0.0")},
             // The class is named after 8.5.0, its threshold is 8.0.5.
             {{8, 0, 5}, InstanciateurNetXiOV<TNetDemandeReservationAvant8_5_0>(tag, "7.0.0.0")},
             {{9, 0, 0}, InstanciateurNetXiOV<TNetDemandeReservationAvant9_0_0>(tag, "7.0.0.0")},
             {{10, 0, 0}, InstanciateurNetXiOV<TNetDemandeReservationAvant10_0_0>(tag, "7.0.0.0")}});
    });
    // One layout only, so the version is not looked at. Below 9.0.0 the pictures come from the
    // conversion of the requests instead.
    DeclarerFormeNetTableOV(u"DEMRESHISTORIQUECOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetDemandeReservationHistoriqueCours>(u"DEMRESHISTORIQUECOURS"_qs,
                                                                           "9.0.0.0");
    });
    // Besides choosing a form, prepares the cleaning of double recipients. That work needs the
    // links and the user copies loaded, so only the converter is registered here; the test on its
    // name prevents a second one if the choice is made again.
    DeclarerFormeNetTableOV(u"DEMRESERVATIONDESTINATAIRE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        // Below 10.0.1 a user beside their own group loses their link once the base is read.
        if (!v.Numeros.isEmpty() && VersionAvantSeuil(v, {10, 0, 1}) && ANetBase.Convertisseurs() &&
            ANetBase.BaseXiOV() &&
            !ANetBase.Convertisseurs()->Get(u"ConvDroitAccesDemandeReservationAvant10_0_1"_qs))
            ANetBase.Convertisseurs()->AjouterTranslateur(
                u"ConvDroitAccesDemandeReservationAvant10_0_1"_qs,
                CreerPossede<TConvertisseurDroitsAccesDemandeAvant10_0_1>(ANetBase.BaseXiOV()));
        const QString tag = u"DEMRESERVATIONDESTINATAIRE"_qs;
        // A single threshold: bases from 8.0.0 on use the current form, even those for which the
        // converter above was registered.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationDemandeReservationDestinataire>(tag, "7.0.0.0"),
            {{{8, 0, 0},
              InstanciateurNetXiOV<TNetRelationDemandeReservationDestinataireAvant8_0_0>(tag, "7.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"DEMRESERVATIONRESSOURCE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        // Below 9.0.0 the reasons for the requests left behind are gathered for a question.
        const QString nom = QString::fromUtf16(TConvertionDemandeReservationAvant900::cNom);
        // The converter may exist already, made by a request that failed to convert; it must then
        // be kept, as it holds the idents of the dropped requests that the links ask about.
        if (!v.Numeros.isEmpty() && VersionAvantSeuil(v, {9, 0, 0}) && ANetBase.Convertisseurs() &&
            !ANetBase.Convertisseurs()->Get(nom))
            ANetBase.Convertisseurs()->AjouterTranslateur(
                nom, CreerPossede<TConvertionDemandeReservationAvant900>());
        const QString tag = u"DEMRESERVATIONRESSOURCE"_qs;
        // A base in 7.x takes the first form and one in 8.x the second, which reads the current
        // record but applies the old sorting of rooms. From 9.0.0 on that sorting no longer takes
        // place.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationDemandeReservationSalleInitiale>(tag, "7.0.0.0"),
            {{{8, 0, 0},
              InstanciateurNetXiOV<TNetRelationDemandeReservationSalleInitialeAvant8_0_0>(tag, "7.0.0.0")},
             {{9, 0, 0},
              InstanciateurNetXiOV<TNetRelationDemandeReservationSalleInitialeAvant9_0_0>(tag, "7.0.0.0")}});
    });
    // Only the layout below 8.0.0 differs; the dropped requests of 8.x bases are handled by the
    // current form through its parent.
    DeclarerFormeNetTableOV(u"DEMRESERVATIONFAMILLE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"DEMRESERVATIONFAMILLE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationDemandeReservationSousFamille>(tag, "7.0.0.0"),
            {{{8, 0, 0},
              InstanciateurNetXiOV<TNetRelationDemandeReservationSousFamilleAvant8_0_0>(tag, "7.0.0.0")}});
    });
    // These last two tables have a single declared layout and no converter to register, so they
    // need no function to choose a form.
    DeclarerFormeDeclaree<TNetRelationDemandeReservationRelationCours>(
        u"RELATIONDEMANDERESERVATIONRELATIONCOURS"_qs, "9.0.0.0");
    DeclarerFormeDeclaree<TNetRelationDemandeReservationHistoriqueCoursRessource>(
        u"RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE"_qs, "9.0.0.0");
}

}  // namespace orv
