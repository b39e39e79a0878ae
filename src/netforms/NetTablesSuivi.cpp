#include "netforms/NetTablesSuivi.h"

#include <algorithm>

#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/Messages.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"

namespace orv {

namespace {

// The base's option that asks for the places to move to the new time grid.
constexpr TypeOptionsNetBase cOptionConversionGrilleSuivi = 0x40;

void JournaliserSuiviSansService(const QString& ALigne) {
    TraceurParDefaut()->TracerChaine(ALigne);
}

template <class I>
Ref<I> ServiceSuivi(TBaseXiOV* ABase) {
    Ref<I> service;
    try {
        service = ServiceDeLaBase<I>(ABase->ProxiesServices());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // No service: the caller goes on without it.
        service = nullptr;
    }
    return service;
}

// Whether the read moves places to the new grid, and the two grids when it does.
bool GrillesSuivi(TNetXiOV& ANet, TGrilleHoraire& AAncienne, TGrilleHoraire& ANouvelle) {
    IInfosNetBase* infos = ANet.InfosNetBase();
    if (!infos || !(infos->GetOptions() & cOptionConversionGrilleSuivi)) return false;
    auto* temps = ANet.BaseOV()->Objet<TParametresTemps>();
    AAncienne = AncienneGrilleHoraire();
    if (!temps || AAncienne.PlacesParHeure <= 0) return false;
    ANouvelle = TGrilleHoraire::DepuisParametres(*temps);
    return true;
}

QString NomEnumSuivi(const TypeDesc* AType, int AValeur) {
    return AType->NomEnum(AValeur);
}

// --- cancellations ---

// The modifier's table follows its kind: a user copy or a resource.
TXiClientServeur_* TableModifiant(TBaseXiOV& ABase, TypeGenreModifiant AGenre) {
    if (AGenre == TypeGenreModifiant::dmRessource) return ABase.Objet<TXiRessource>();
    return ABase.Objet<TXiCopieUtilisateur>();
}

template <class TNet>
class TNetAnnulationCours_Base : public TNetXiOVType<TypeAnnulationCours, TNet> {
public:
    using TNetXiOVType<TypeAnnulationCours, TNet>::TNetXiOVType;

protected:
    // The fields every form shares, the modifier last once its kind is copied.
    void ConvertirCommun(const TNet& n, TypeAnnulationCours& a, Ref<IResultat>& e) {
        TBaseXiOV& b = *this->BaseOV();
        a.Ident = n.Ident;
        a.DomaineAnnulation = n.DomaineAnnulation;
        a.Place = n.Place;
        a.Duree = n.Duree;
        a.NumeroMatiere =
            NumeroDepuisIdent(b.Objet<TXiMatiere>(), n.IdentMatiere, true, 0, false, e, this->Table());
        a.NumeroTypologie = NumeroDepuisIdent(b.Objet<TXiTypologieCours>(), n.IdentTypologie, true, 0, false,
                                              e, this->Table());
        a.NumeroSite = NumeroDepuisIdent(b.Objet<TXiSite>(), n.IdentSite, false, 0, false, e, this->Table());
        a.NumeroPonderation = NumeroDepuisIdent(b.Objet<TXiPonderation>(), n.IdentPonderation, false, 0,
                                                false, e, this->Table());
        a.NumeroMotifAnnulation = NumeroDepuisIdent(b.Objet<TXiMotifAnnulation>(), n.IdentMotifAnnulation,
                                                    false, 0, false, e, this->Table());
        a.DateAnnulation = n.DateAnnulation;
        a.GenreModifiant = n.GenreModifiant;
        a.Modifiant = NumeroDepuisIdent(TableModifiant(b, a.GenreModifiant), n.IdentModifiant, false, 0,
                                        false, e, this->Table());
    }
    // The cancelled slot in the current grid; a slot that no longer fits a day is unplaced.
    void RedimensionnerCreneau(TypeAnnulationCours& a) {
        TGrilleHoraire ancienne, nouvelle;
        if (!GrillesSuivi(*this, ancienne, nouvelle)) return;
        a.Duree = int32_t(int64_t(nouvelle.PlacesParHeure) * a.Duree / ancienne.PlacesParHeure);
        int32_t place = 0;
        a.Place = ConvertirPlaceGrille(a.Place, a.Duree, ancienne, nouvelle, place)
                      ? place
                      : this->BaseOV()->template Objet<TParametresTemps>()->PlaceIndefinie();
    }
};

class TNetAnnulationCours : public TNetAnnulationCours_Base<TypeNetAnnulationCours> {
    ORV_CLASSE(TNetAnnulationCours, TNetXiOV)
public:
    using TNetAnnulationCours_Base::TNetAnnulationCours_Base;
    void ConvertirNetEnArticle(const TypeNetAnnulationCours& n, TypeAnnulationCours& a, Ref<IResultat>& e,
                               bool) override {
        a.NumeroCours =
            NumeroDepuisIdent(BaseOV()->Objet<TXiCours>(), n.IdentCours, false, 0, false, e, Table());
        ConvertirCommun(n, a, e);
        RedimensionnerCreneau(a);
    }
    void ConvertirArticleEnNet(const TypeAnnulationCours& a, TypeNetAnnulationCours& n, Ref<IResultat>& e,
                               uint32_t, bool) override {
        TBaseXiOV& b = *BaseOV();
        n.Ident = a.Ident;
        n.IdentCours = IdentDepuisNumero(b.Objet<TXiCours>(), a.NumeroCours, false, 0, false, e, Table());
        n.DomaineAnnulation = a.DomaineAnnulation;
        n.Place = a.Place;
        n.Duree = a.Duree;
        n.IdentMatiere =
            IdentDepuisNumero(b.Objet<TXiMatiere>(), a.NumeroMatiere, true, 0, false, e, Table());
        n.IdentTypologie =
            IdentDepuisNumero(b.Objet<TXiTypologieCours>(), a.NumeroTypologie, true, 0, false, e, Table());
        n.IdentSite = IdentDepuisNumero(b.Objet<TXiSite>(), a.NumeroSite, false, 0, false, e, Table());
        n.IdentPonderation =
            IdentDepuisNumero(b.Objet<TXiPonderation>(), a.NumeroPonderation, false, 0, false, e, Table());
        n.IdentMotifAnnulation = IdentDepuisNumero(b.Objet<TXiMotifAnnulation>(), a.NumeroMotifAnnulation,
                                                   false, 0, false, e, Table());
        n.DateAnnulation = a.DateAnnulation;
        n.GenreModifiant = a.GenreModifiant;
        n.IdentModifiant =
            IdentDepuisNumero(TableModifiant(b, a.GenreModifiant), a.Modifiant, false, 0, false, e, Table());
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{
            u"ORV_ANNULCOURSRESS"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"DOMAINEANNULATION"_qs, G::Domaine},
             {u"PLACE"_qs, G::Integer},
             {u"DUREE"_qs, G::Integer},
             {u"IDENTMATIERE"_qs, G::Reference, 0, true},
             {u"IDENTTYPOLOGIE"_qs, G::Reference},
             {u"IDENTSITE"_qs, G::Reference},
             {u"IDENTPONDERATION"_qs, G::Reference},
             {u"IDENTMOTIF"_qs, G::Reference},
             {u"DATEANNULATION"_qs, G::Date},
             {u"GENREMODIFIANT"_qs, G::Chaine, 50},
             {u"IDENTMODIFIANT"_qs, G::Reference}},
            {{u"FK_ANNULATIONMATIERE"_qs, u"IDENTMATIERE"_qs, u"TXiMatiere"_qs},
             {u"FK_ANNULATIONTYPOLOGIE"_qs, u"IDENTTYPOLOGIE"_qs, u"TXiTypologieCours"_qs},
             {u"FK_ANNULATIONSITE"_qs, u"IDENTSITE"_qs, u"TXiSite"_qs},
             {u"FK_ANNULATIONPONDERATION"_qs, u"IDENTPONDERATION"_qs, u"TXiPonderation"_qs},
             {u"FK_ANNULATIONMOTIF"_qs, u"IDENTMOTIF"_qs, u"TXiMotifAnnulation"_qs}},
            {}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetAnnulationCours*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"DOMAINEANNULATION"_qs, n.DomaineAnnulation);
        RemplirColonneSQLNet(c, u"PLACE"_qs, n.Place);
        RemplirColonneSQLNet(c, u"DUREE"_qs, n.Duree);
        RemplirColonneSQLNet(c, u"IDENTMATIERE"_qs, n.IdentMatiere);
        RemplirColonneSQLNet(c, u"IDENTTYPOLOGIE"_qs, n.IdentTypologie);
        RemplirColonneSQLNet(c, u"IDENTSITE"_qs, n.IdentSite);
        RemplirColonneSQLNet(c, u"IDENTPONDERATION"_qs, n.IdentPonderation);
        RemplirColonneSQLNet(c, u"IDENTMOTIF"_qs, n.IdentMotifAnnulation);
        RemplirColonneSQLNet(c, u"DATEANNULATION"_qs, double(n.DateAnnulation));
        RemplirColonneSQLNet(c, u"GENREMODIFIANT"_qs,
                             NomEnumSuivi(TypeInfo<TypeGenreModifiant>(), int(n.GenreModifiant)));
        RemplirColonneSQLNet(c, u"IDENTMODIFIANT"_qs, n.IdentModifiant);
    }
};

// Cancellations had no course yet; the slot is kept as it was.
class TNetAnnulationCoursAvant10_0_1
    : public TNetXiOVTypeAncien<TypeAnnulationCours, TypeNetAnnulationCoursAvant10_0_1> {
    ORV_CLASSE(TNetAnnulationCoursAvant10_0_1, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetAnnulationCoursAvant10_0_1& n, TypeAnnulationCours& a,
                               Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *BaseOV();
        a.Ident = n.Ident;
        a.NumeroCours = 0;
        a.DomaineAnnulation = n.DomaineAnnulation;
        a.Place = n.Place;
        a.Duree = n.Duree;
        a.NumeroMatiere =
            NumeroDepuisIdent(b.Objet<TXiMatiere>(), n.IdentMatiere, true, 0, false, e, Table());
        a.NumeroTypologie =
            NumeroDepuisIdent(b.Objet<TXiTypologieCours>(), n.IdentTypologie, true, 0, false, e, Table());
        a.NumeroSite = NumeroDepuisIdent(b.Objet<TXiSite>(), n.IdentSite, false, 0, false, e, Table());
        a.NumeroPonderation =
            NumeroDepuisIdent(b.Objet<TXiPonderation>(), n.IdentPonderation, false, 0, false, e, Table());
        a.NumeroMotifAnnulation = NumeroDepuisIdent(b.Objet<TXiMotifAnnulation>(), n.IdentMotifAnnulation,
                                                    false, 0, false, e, Table());
        a.DateAnnulation = n.DateAnnulation;
        a.GenreModifiant = n.GenreModifiant;
        a.Modifiant = NumeroDepuisIdent(TableModifiant(b, a.GenreModifiant), n.IdentModifiant, false, 0,
                                        false, e, Table());
    }
};

// The same layout as the current record, read only.
struct TypeNetRelationAnnulationCoursRessourceAvant10_0_1 {
    uint32_t Ident = 0;
    uint32_t IdentAnnulationCours = 0;
    uint32_t IdentRessource = 0;
    TypeDomaine DomaineRelation;
};
ORV_RECORD_NET(TypeNetRelationAnnulationCoursRessourceAvant10_0_1, ORV_CHAMP(Ident),
               ORV_CHAMP(IdentAnnulationCours), ORV_CHAMP(IdentRessource), ORV_CHAMP(DomaineRelation));

ORV_FORME_DECLAREE(TNetRelationAnnulationCoursRessource, TypeRelationAnnulationCoursRessource,
                   TypeNetRelationAnnulationCoursRessource);

// The weeks narrowed to the cancellation's and to the weeks of the year.
class TNetRelationAnnulationCoursRessourceAvant10_0_1
    : public TNetXiOVForme<TypeRelationAnnulationCoursRessource,
                           TypeNetRelationAnnulationCoursRessourceAvant10_0_1, false> {
    ORV_CLASSE(TNetRelationAnnulationCoursRessourceAvant10_0_1, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetRelationAnnulationCoursRessourceAvant10_0_1& n,
                               TypeRelationAnnulationCoursRessource& a, Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *BaseOV();
        a.Ident = n.Ident;
        a.NumeroAnnulationCours = NumeroDepuisIdent(b.Objet<TXiAnnulationCours>(), n.IdentAnnulationCours,
                                                    true, 0, false, e, Table());
        a.NumeroRessource =
            NumeroDepuisIdent(b.Objet<TXiRessource>(), n.IdentRessource, true, 0, false, e, Table());
        a.DomaineRelation = n.DomaineRelation;
        // Safe form: a cancellation that did not resolve would raise from the read of its
        // row and end the load of the whole base; the relation alone is dropped and the
        // failure reported.
        TypeAnnulationCours annulation;
        if (a.NumeroAnnulationCours == 0 ||
            !BaseOV()->Objet<TXiAnnulationCours>()->EssayerLireArticle(a.NumeroAnnulationCours, annulation))
            throw EExceptionDeserialisationArticle(
                e ? e->GetMessage() : u"Annulation %1 inexistante"_qs.arg(n.IdentAnnulationCours));
        a.DomaineRelation = a.DomaineRelation * annulation.DomaineAnnulation;
    }
};

ORV_FORME_DECLAREE(TNetMotifAnnulation, TypeMotifAnnulation, TypeNetMotifAnnulation);

// Exactly one default reason: extra ones lose the flag, "Annulation" gains it, or is made
// through the reason service. Mode 1 changes nothing.
class TGestionnaireArticlesInitiauxMotifAnnulation : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CreerArticlesInitiaux(bool ASansCreation) override {
        auto* motifs = BaseOV()->Objet<TXiMotifAnnulation>();
        const std::vector<uint32_t> defauts = Defauts();
        if (!defauts.empty()) {
            if (ASansCreation) return;
            for (size_t i = 1; i < defauts.size(); ++i) {
                TypeMotifAnnulation m;
                motifs->LireArticle(defauts[i], m);
                m.EstDefaut = false;
                motifs->ModifierArticle(defauts[i], m);
            }
            return;
        }
        if (ASansCreation) return;
        const QString libelle = LoadResString(NetTableOV_MotifAnnulation_RS_Annulation);
        if (const uint32_t n = motifs->ChercherParLibelle(libelle)) {
            TypeMotifAnnulation m;
            motifs->LireArticle(n, m);
            m.EstDefaut = true;
            motifs->ModifierArticle(n, m);
            return;
        }
        const Ref<IServiceMotifAnnulation> service = ServiceSuivi<IServiceMotifAnnulation>(BaseOV());
        if (!service) {
            JournaliserSuiviSansService(
                u"Motif d'annulation « %1 » non créé : service des motifs d'annulation absent"_qs.arg(
                    libelle));
            return;
        }
        try {
            TNumero<TXiMotifAnnulation> cree;
            service->Creer(libelle, true, cree);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // the base goes without a default reason until the next pass
        }
    }
    // Only the creation of "Annulation" goes through the service.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        if (ASansCreation || !Defauts().empty()) return false;
        auto* motifs = BaseOV()->Objet<TXiMotifAnnulation>();
        return motifs->ChercherParLibelle(LoadResString(NetTableOV_MotifAnnulation_RS_Annulation)) == 0 &&
               ServiceSuivi<IServiceMotifAnnulation>(BaseOV());
    }

private:
    // The reasons flagged default, in ascending number.
    std::vector<uint32_t> Defauts() {
        auto* motifs = BaseOV()->Objet<TXiMotifAnnulation>();
        std::vector<uint32_t> numeros, defauts;
        motifs->ListeNumerosParIdent(numeros);
        std::sort(numeros.begin(), numeros.end());
        TypeMotifAnnulation m;
        for (uint32_t n : numeros)
            if (motifs->EssayerLireArticle(n, m) && m.EstDefaut) defauts.push_back(n);
        return defauts;
    }
};

// --- roll calls ---

ORV_FORME_DECLAREE(TNetAppel, TypeAppel, TypeNetAppel);

// --- absences ---

template <class TNet>
class TNetAbsenceEleve_Base
    : public TNetXiOVForme<TypeAbsenceEleve, TNet, std::is_same_v<TNet, TypeNetAbsenceEleve>> {
    using Parent = TNetXiOVForme<TypeAbsenceEleve, TNet, std::is_same_v<TNet, TypeNetAbsenceEleve>>;

public:
    using Parent::Parent;

protected:
    void ConvertirCommun(const TNet& n, TypeAbsenceEleve& a, Ref<IResultat>& e) {
        TBaseXiOV& b = *this->BaseOV();
        a.Ident = n.Ident;
        a.SemaineDebut = n.SemaineDebut;
        a.PlaceDebut = int32_t(n.PlaceDebut);
        a.SemaineFin = n.SemaineFin;
        a.PlaceFin = int32_t(n.PlaceFin);
        a.NumeroEleve =
            NumeroDepuisIdent(b.Objet<TXiEleve>(), n.IdentEleve, true, 0, false, e, this->Table());
        a.Reglee = n.Reglee;
        auto* lettres = b.Objet<TXiLettreType>();
        auto* sms = b.Objet<TXiSMSType>();
        a.NumeroLettreTypeEleve =
            NumeroDepuisIdent(lettres, n.IdentLettreTypeEleve, false, 0, false, e, this->Table());
        a.NumeroLettreTypeResponsable =
            NumeroDepuisIdent(lettres, n.IdentLettreTypeResponsable, false, 0, false, e, this->Table());
        a.NumeroSMSTypeEleve = NumeroDepuisIdent(sms, n.IdentSMSTypeEleve, false, 0, false, e, this->Table());
        a.NumeroSMSTypeResponsable =
            NumeroDepuisIdent(sms, n.IdentSMSTypeResponsable, false, 0, false, e, this->Table());
        a.CompteurLettresEnvoyees = n.CompteurLettresEnvoyees;
        a.CompteurSMSEnvoyes = n.CompteurSMSEnvoyes;
    }
    // The span in the current grid; an absence that no longer fits is dropped.
    void ConvertirPlage(TypeAbsenceEleve& a) {
        TGrilleHoraire ancienne, nouvelle;
        if (!GrillesSuivi(*this, ancienne, nouvelle)) return;
        if (!ConvertirPlageGrille(a.PlaceDebut, a.PlaceFin, ancienne, nouvelle))
            throw EExceptionDeserialisationArticle(LoadResString(NetTableOV_AbsenceEleve_RS_HorsGrille));
    }
};

class TNetAbsenceEleve : public TNetAbsenceEleve_Base<TypeNetAbsenceEleve> {
    ORV_CLASSE(TNetAbsenceEleve, TNetXiOV)
public:
    using TNetAbsenceEleve_Base::TNetAbsenceEleve_Base;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiEleve, TXiMotifAbsence, TXiLettreType, TXiSMSType, TParametresTemps>(ALecture);
    }
    void ConvertirNetEnArticle(const TypeNetAbsenceEleve& n, TypeAbsenceEleve& a, Ref<IResultat>& e,
                               bool) override {
        ConvertirCommun(n, a, e);
        a.NumeroMotifAbsence = NumeroDepuisIdent(BaseOV()->Objet<TXiMotifAbsence>(), n.IdentMotifAbsence,
                                                 false, 0, false, e, Table());
        ConvertirPlage(a);
    }
    void ConvertirArticleEnNet(const TypeAbsenceEleve& a, TypeNetAbsenceEleve& n, Ref<IResultat>& e, uint32_t,
                               bool) override {
        TBaseXiOV& b = *BaseOV();
        auto* lettres = b.Objet<TXiLettreType>();
        auto* sms = b.Objet<TXiSMSType>();
        n.Ident = a.Ident;
        n.SemaineDebut = a.SemaineDebut;
        n.PlaceDebut = a.PlaceDebut;
        n.SemaineFin = a.SemaineFin;
        n.PlaceFin = a.PlaceFin;
        n.IdentEleve = IdentDepuisNumero(b.Objet<TXiEleve>(), a.NumeroEleve, true, 0, false, e, Table());
        n.Reglee = a.Reglee;
        n.IdentMotifAbsence =
            IdentDepuisNumero(b.Objet<TXiMotifAbsence>(), a.NumeroMotifAbsence, false, 0, false, e, Table());
        n.IdentLettreTypeEleve =
            IdentDepuisNumero(lettres, a.NumeroLettreTypeEleve, false, 0, false, e, Table());
        n.IdentLettreTypeResponsable =
            IdentDepuisNumero(lettres, a.NumeroLettreTypeResponsable, false, 0, false, e, Table());
        n.IdentSMSTypeEleve = IdentDepuisNumero(sms, a.NumeroSMSTypeEleve, false, 0, false, e, Table());
        n.IdentSMSTypeResponsable =
            IdentDepuisNumero(sms, a.NumeroSMSTypeResponsable, false, 0, false, e, Table());
        n.CompteurLettresEnvoyees = a.CompteurLettresEnvoyees;
        n.CompteurSMSEnvoyes = a.CompteurSMSEnvoyes;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{
            u"ORV_ABSENCEETUDIANT"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"SEMAINEDEBUT"_qs, G::Cardinal},
             {u"PLACEDEBUT"_qs, G::Integer},
             {u"SEMAINEFIN"_qs, G::Cardinal},
             {u"PLACEFIN"_qs, G::Integer},
             {u"IDENTETUDIANT"_qs, G::Reference},
             {u"IDENTMOTIFABS"_qs, G::Reference},
             {u"REGLEE"_qs, G::Booleen},
             {u"IDENTLETTREETUDIANT"_qs, G::Reference},
             {u"IDENTLETTRERESP"_qs, G::Reference},
             {u"IDENTSMSETUDIANT"_qs, G::Reference},
             {u"IDENTSMSRESP"_qs, G::Reference},
             {u"NBLETTRESENVOYEES"_qs, G::Integer},
             {u"NBSMSENVOYES"_qs, G::Integer}},
            {{u"FK_ABSENCEETUDIANTETUDIANT"_qs, u"IDENTETUDIANT"_qs, u"TXiEleve"_qs},
             {u"FK_ABSENCEETUDIANTMOTIFABS"_qs, u"IDENTMOTIFABS"_qs, u"TXiMotifAbsence"_qs},
             {u"FK_ABSENCEETUDIANTLETTREETUD"_qs, u"IDENTLETTREETUDIANT"_qs, u"TXiLettreType"_qs},
             {u"FK_ABSENCEETUDIANTLETTRERESP"_qs, u"IDENTLETTRERESP"_qs, u"TXiLettreType"_qs},
             {u"FK_ABSENCEETUDIANTSMSETUD"_qs, u"IDENTSMSETUDIANT"_qs, u"TXiSMSType"_qs},
             {u"FK_ABSENCEETUDIANTSMSRESP"_qs, u"IDENTSMSRESP"_qs, u"TXiSMSType"_qs}},
            {{u"IX_ORV_ABSENCETUDIANT"_qs, true, {u"IDENTETUDIANT"_qs, u"SEMAINEFIN"_qs, u"PLACEFIN"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetAbsenceEleve*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"SEMAINEDEBUT"_qs, n.SemaineDebut);
        RemplirColonneSQLNet(c, u"PLACEDEBUT"_qs, n.PlaceDebut);
        RemplirColonneSQLNet(c, u"SEMAINEFIN"_qs, n.SemaineFin);
        RemplirColonneSQLNet(c, u"PLACEFIN"_qs, n.PlaceFin);
        RemplirColonneSQLNet(c, u"IDENTETUDIANT"_qs, n.IdentEleve);
        RemplirColonneSQLNet(c, u"IDENTMOTIFABS"_qs, n.IdentMotifAbsence);
        RemplirColonneSQLNet(c, u"REGLEE"_qs, n.Reglee);
        RemplirColonneSQLNet(c, u"IDENTLETTREETUDIANT"_qs, n.IdentLettreTypeEleve);
        RemplirColonneSQLNet(c, u"IDENTLETTRERESP"_qs, n.IdentLettreTypeResponsable);
        RemplirColonneSQLNet(c, u"IDENTSMSETUDIANT"_qs, n.IdentSMSTypeEleve);
        RemplirColonneSQLNet(c, u"IDENTSMSRESP"_qs, n.IdentSMSTypeResponsable);
        RemplirColonneSQLNet(c, u"NBLETTRESENVOYEES"_qs, n.CompteurLettresEnvoyees);
        RemplirColonneSQLNet(c, u"NBSMSENVOYES"_qs, n.CompteurSMSEnvoyes);
    }
};

// Absences had no reason: the default reasons are made first, then a settled absence is
// justified and another one not.
class TNetAbsenceEleveAvant10_0_0 : public TNetAbsenceEleve_Base<TypeNetAbsenceEleveAvant10_0_0> {
    ORV_CLASSE(TNetAbsenceEleveAvant10_0_0, TNetXiOV)
public:
    using TNetAbsenceEleve_Base::TNetAbsenceEleve_Base;
    void AvantLecture(Ref<IResultat>& AErreur) override {
        TNetAbsenceEleve_Base::AvantLecture(AErreur);
        TBaseXiOV& b = *BaseOV();
        if (auto* motifs = b.Objet<TXiMotifAbsence>()) b.CreerArticlesInitiaux(motifs->ClasseTable(), false);
    }
    void ConvertirNetEnArticle(const TypeNetAbsenceEleveAvant10_0_0& n, TypeAbsenceEleve& a,
                               Ref<IResultat>& e, bool) override {
        ConvertirCommun(n, a, e);
        auto* motifs = BaseOV()->Objet<TXiMotifAbsence>();
        a.NumeroMotifAbsence = a.Reglee ? motifs->GetMotifJustifie() : motifs->GetMotifInjustifie();
        if (a.NumeroMotifAbsence == 0) a.NumeroMotifAbsence = motifs->GetMotifParDefaut();
        ConvertirPlage(a);
    }
};

// --- reasons of absence ---

// Read in its place, as it always was: a small table, whose templates a base rarely names.
class TNetMotifAbsence final : public TFormeDeclaree<TypeMotifAbsence, TypeNetMotifAbsence> {
    ORV_CLASSE(TNetMotifAbsence, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    bool DeclarerLecture(TDeclarationLecture&) override { return false; }
};

// One letter and one SMS template, for the student.
class TNetMotifAbsenceAvant10_0_1
    : public TNetXiOVForme<TypeMotifAbsence, TypeNetMotifAbsenceAvant10_0_1, false> {
    ORV_CLASSE(TNetMotifAbsenceAvant10_0_1, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetMotifAbsenceAvant10_0_1& n, TypeMotifAbsence& a,
                               Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *BaseOV();
        a.Ident = n.Ident;
        a.Couleur = n.Couleur;
        a.Libelle = n.Libelle;
        a.EstParDefaut = n.EstParDefaut;
        a.EstJustifie = n.EstJustifie;
        a.LettreTypeEleve =
            NumeroDepuisIdent(b.Objet<TXiLettreType>(), n.IdentLettreType, false, 0, false, e, Table());
        a.SMSTypeEleve =
            NumeroDepuisIdent(b.Objet<TXiSMSType>(), n.IdentSMSType, false, 0, false, e, Table());
        a.LettreTypeResponsable = 0;
        a.SMSTypeResponsable = 0;
    }
};

// The eleven reasons, into an empty table in mode 0, through the reason service.
class TGestionnaireArticlesInitiauxMotifAbsence : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CompleterArticlesInitiaux(int32_t ANbArticlesAvant) override {
        if (ANbArticlesAvant != 0) return;
        auto* motifs = BaseOV()->Objet<TXiMotifAbsence>();
        const Ref<IServiceMotifAbsence> service = ServiceSuivi<IServiceMotifAbsence>(BaseOV());
        if (!service) {
            JournaliserSuiviSansService(
                u"Motifs d'absence initiaux non créés : service des motifs d'absence absent"_qs);
            return;
        }
        for (const TypeMotifAbsenceInitial& i : MotifsAbsenceInitiaux()) {
            TypeMotifAbsence m;
            motifs->InitialiserArticle(&m);
            m.Libelle = QString::fromUtf16(i.Libelle);
            m.Couleur = i.Couleur;
            m.EstJustifie = i.EstJustifie;
            m.EstParDefaut = i.EstParDefaut;
            if (ChercherMotif(m.Libelle) != 0) continue;
            try {
                TNumero<TXiMotifAbsence> cree;
                service->CreerSurModele(m, cree);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // that reason is left out; the others are still made
            }
        }
    }
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        return !ASansCreation && BaseOV()->Objet<TXiMotifAbsence>()->NombreArticles() == 0 &&
               ServiceSuivi<IServiceMotifAbsence>(BaseOV());
    }

private:
    uint32_t ChercherMotif(const QString& ALibelle) {
        TypeMotifAbsence cle;
        cle.Libelle = ALibelle;
        return BaseOV()->Objet<TXiMotifAbsence>()->CleLibelle()->ChercherPremier(cle);
    }
};

}  // namespace

TDescriptionSQLDeclaree
TCorrespondance<TypeRelationAnnulationCoursRessource, TypeNetRelationAnnulationCoursRessource>::SQL() {
    return {u"ORV_REL_ANNULCOURSRESS",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             Colonne<N>(u"IDENTANNULATIONCOURS", &N::IdentAnnulationCours, 0, true),
             Colonne<N>(u"IDENTRESSOURCE", &N::IdentRessource, 0, true),
             Colonne<N>(u"DOMAINERELATION", &N::DomaineRelation)},
            {{u"FK_REL_ANCOURSRESANNULATION", u"IDENTANNULATIONCOURS"},
             {u"FK_REL_ANNCOURSRESRESSOURCES", u"IDENTRESSOURCE"}},
            {}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeMotifAnnulation, TypeNetMotifAnnulation>::SQL() {
    return {u"ORV_MotifAnnulation",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"LIBELLE", &N::Libelle, 255),
             Colonne<N>(u"ESTDEFAUT", &N::EstDefaut)},
            {},
            {},
            u"PK_ORV_MOTIFANNULATION"_qs};
}

// The week before the course in the SQL table, as its index has them.
TDescriptionSQLDeclaree TCorrespondance<TypeAppel, TypeNetAppel>::SQL() {
    return {u"ORV_APPEL",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"SEMAINE", &N::Semaine, 0, true),
             Colonne<N>(u"IDENTCOURS", &N::IdentCours)},
            {{u"FK_APPELCOURS", u"IDENTCOURS"}},
            {{u"IX_ORV_APPEL"_qs, true, {u"SEMAINE"_qs, u"IDENTCOURS"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeMotifAbsence, TypeNetMotifAbsence>::SQL() {
    return {u"ORV_MOTIFABSENCE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), ColonneCouleur<N>(u"COULEUR", &N::Couleur),
             Colonne<N>(u"LIBELLE", &N::Libelle, 255), Colonne<N>(u"ESTPARDEFAUT", &N::EstParDefaut),
             Colonne<N>(u"ESTJUSTIFIE", &N::EstJustifie),
             Colonne<N>(u"IDENTLETTRETYPEELEVE", &N::IdentLettreTypeEleve),
             Colonne<N>(u"IDENTLETTRETYPERESPONSABLE", &N::IdentLettreTypeResponsable),
             Colonne<N>(u"IDENTSMSTYPEELEVE", &N::IdentSMSTypeEleve),
             Colonne<N>(u"IDENTSMSTYPERESPONSABLE", &N::IdentSMSTypeResponsable)},
            {{u"FK_MOTIFABSENCESMSTYPEELEVE", u"IDENTSMSTYPEELEVE"},
             {u"FK_MOTIFABSENCELETTRETYPEELEVE", u"IDENTLETTRETYPEELEVE"},
             {u"FK_MOTIFABSENCESMSTYPERESP", u"IDENTSMSTYPERESPONSABLE"},
             {u"FK_MOTIFABSENCELETTRETYPERESP", u"IDENTLETTRETYPERESPONSABLE"}},
            {{u"IX_ORV_MOTIFABSENCE"_qs, true, {u"LIBELLE"_qs}}}};
}

std::span<const TypeMotifAbsenceInitial> MotifsAbsenceInitiaux() {
    static const TypeMotifAbsenceInitial cMotifs[] = {
        {u"Motif non encore connu", 0xC0C0C0, false, true},
        {u"Exclusion temporaire", 0x0000FF, true, false},
        {u"Maladie avec certificat", 0x00FF00, true, false},
        {u"Maladie sans certificat", 0x008000, true, false},
        {u"Problème de transport", 0xFF0000, true, false},
        {u"Raison familiale", 0x00FFFF, true, false},
        {u"RDV médical extérieur", 0x408000, true, false},
        {u"RDV administratif", 0x0080FF, true, false},
        {u"Sans excuses", 0x8080FF, false, false},
        {u"Justifié", 0x80FF80, true, false},
        {u"Injustifié", 0x8080FF, false, false},
    };
    return cMotifs;
}

void DeclarerFormesNetSuivi() {
    VerifierFormeDeclaree<TNetRelationAnnulationCoursRessource>();
    VerifierFormeDeclaree<TNetMotifAnnulation>();
    VerifierFormeDeclaree<TNetAppel>();
    VerifierFormeDeclaree<TNetMotifAbsence>();
    DeclarerFormeNetTableOV(u"ANNULATIONCOURS"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"ANNULATIONCOURS"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetAnnulationCours>(tag, "10.0.0.0"),
            {{{10, 0, 1}, InstanciateurNetXiOV<TNetAnnulationCoursAvant10_0_1>(tag, "10.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"RELATIONANNULATIONCOURSRESSOURCE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RELATIONANNULATIONCOURSRESSOURCE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationAnnulationCoursRessource>(tag, "10.0.0.0"),
            {{{10, 0, 1},
              InstanciateurNetXiOV<TNetRelationAnnulationCoursRessourceAvant10_0_1>(tag, "10.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"MOTIFANNULATION"_qs, [](TNetBaseOV& ANetBase, const TypeVersion&) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxMotifAnnulation, TXiMotifAnnulation>(
            ANetBase);
        return InstanciateurNetXiOV<TNetMotifAnnulation>(u"MOTIFANNULATION"_qs, "10.0.0.0");
    });
    DeclarerFormeNetTableOV(u"APPEL"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetAppel>(u"APPEL"_qs);
    });
    DeclarerFormeNetTableOV(u".ABE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u".ABE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetAbsenceEleve>(tag, "8.0.0.0"),
            {{{10, 0, 0}, InstanciateurNetXiOV<TNetAbsenceEleveAvant10_0_0>(tag, "8.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"MOTIFABSENCE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxMotifAbsence, TXiMotifAbsence>(ANetBase);
        const QString tag = u"MOTIFABSENCE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetMotifAbsence>(tag, "10.0.0.0"),
            {{{10, 0, 1}, InstanciateurNetXiOV<TNetMotifAbsenceAvant10_0_1>(tag, "10.0.0.0")}});
    });
}

}  // namespace orv
