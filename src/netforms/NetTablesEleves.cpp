#include "netforms/NetTablesEleves.h"

#include <cstring>

#include "foundation/types/Formatter.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Photo.h"
#include "model/planning/Responsable.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"
#include "netforms/LotImageNet.h"
#include "netforms/NetTablesPersonnes.h"

namespace orv {

void TAdresseNetHelper::NetAdresseToAdresse(TBaseXiOV& ABase, TXiClientServeur_* ATable,
                                            Ref<IResultat>& AErreur, TypeAdresse& AAdresse,
                                            const TypeNetAdresse& ANet) {
    TTableReferencee lieux(ABase.Objet<TXiLieu>()), pays(ABase.Objet<TXiPays>()),
        provinces(ABase.Objet<TXiProvince>());
    NetAdresseToAdresse(lieux, pays, provinces, ATable, AErreur, AAdresse, ANet);
}

namespace {
// N: const TypeNetAdresse& (texts copied) or TypeNetAdresse (texts moved out).
template <class N>
void AdresseDepuisNetEleves(TTableReferencee& ALieux, TTableReferencee& APays, TTableReferencee& AProvinces,
                            TXiClientServeur_* ATable, Ref<IResultat>& AErreur, TypeAdresse& AAdresse,
                            N&& ANet) {
    AAdresse.Adresse1 = std::forward<N>(ANet).Adresse1;
    AAdresse.Adresse2 = std::forward<N>(ANet).Adresse2;
    AAdresse.Adresse3 = std::forward<N>(ANet).Adresse3;
    AAdresse.Adresse4 = std::forward<N>(ANet).Adresse4;
    AAdresse.CodePostal = std::forward<N>(ANet).CodePostal;
    AAdresse.Ville = NumeroDepuisIdent(ALieux, ANet.IdentLieu, false, 0, true, AErreur, ATable);
    AAdresse.NumeroPays = NumeroDepuisIdent(APays, ANet.IdentPays, false, 0, true, AErreur, ATable);
    AAdresse.NumeroProvince =
        NumeroDepuisIdent(AProvinces, ANet.IdentProvince, false, 0, true, AErreur, ATable);
}
}  // namespace

void TAdresseNetHelper::NetAdresseToAdresse(TTableReferencee& ALieux, TTableReferencee& APays,
                                            TTableReferencee& AProvinces, TXiClientServeur_* ATable,
                                            Ref<IResultat>& AErreur, TypeAdresse& AAdresse,
                                            const TypeNetAdresse& ANet) {
    AdresseDepuisNetEleves(ALieux, APays, AProvinces, ATable, AErreur, AAdresse, ANet);
}

void TAdresseNetHelper::NetAdresseToAdresse(TTableReferencee& ALieux, TTableReferencee& APays,
                                            TTableReferencee& AProvinces, TXiClientServeur_* ATable,
                                            Ref<IResultat>& AErreur, TypeAdresse& AAdresse,
                                            TypeNetAdresse&& ANet) {
    AdresseDepuisNetEleves(ALieux, APays, AProvinces, ATable, AErreur, AAdresse, std::move(ANet));
}

void TAdresseNetHelper::AdresseToNetAdresse(TBaseXiOV& ABase, TXiClientServeur_* ATable,
                                            Ref<IResultat>& AErreur, TypeNetAdresse& ANet,
                                            const TypeAdresse& AAdresse) {
    ANet.Adresse1 = AAdresse.Adresse1;
    ANet.Adresse2 = AAdresse.Adresse2;
    ANet.Adresse3 = AAdresse.Adresse3;
    ANet.Adresse4 = AAdresse.Adresse4;
    ANet.CodePostal = AAdresse.CodePostal;
    ANet.IdentLieu =
        IdentDepuisNumero(ABase.Objet<TXiLieu>(), AAdresse.Ville, false, 0, false, AErreur, ATable);
    ANet.IdentPays =
        IdentDepuisNumero(ABase.Objet<TXiPays>(), AAdresse.NumeroPays, false, 0, false, AErreur, ATable);
    ANet.IdentProvince = IdentDepuisNumero(ABase.Objet<TXiProvince>(), AAdresse.NumeroProvince, false, 0,
                                           false, AErreur, ATable);
}

void TAdresseNetHelperAvant_8_0_5::NetAdresseToAdresse(TBaseXiOV& ABase, TXiClientServeur_* ATable,
                                                       Ref<IResultat>& AErreur, TypeAdresse& AAdresse,
                                                       const TypeNetAdresseAvant_8_0_5& ANet) {
    TypeNetAdresse n;
    n.Adresse1 = ANet.Adresse1;
    n.Adresse2 = ANet.Adresse2;
    n.Adresse3 = ANet.Adresse3;
    n.Adresse4 = ANet.Adresse4;
    n.CodePostal = ANet.CodePostal;
    n.IdentLieu = ANet.IdentLieu;
    n.IdentPays = ANet.IdentPays;
    TAdresseNetHelper::NetAdresseToAdresse(ABase, ATable, AErreur, AAdresse, n);
}

bool TAdresseNetHelperAvant_8_0_5::Lire(IFormatter* AFormatter, TypeNetAdresseAvant_8_0_5& ANet) {
    ANet = {};
    for (QString* s : {&ANet.Adresse1, &ANet.Adresse2, &ANet.Adresse3, &ANet.Adresse4, &ANet.CodePostal})
        if (AFormatter->ReadString(*s) < 0) return false;
    return AFormatter->ReadLongWord(ANet.IdentLieu) >= 0 && AFormatter->ReadLongWord(ANet.IdentPays) >= 0;
}

QString IndicatifSansPlus(const QString& AIndicatif) {
    return AIndicatif.startsWith(u'+') ? AIndicatif.mid(1) : AIndicatif;
}

QString IndicatifSansPlus(QString&& AIndicatif) {
    if (AIndicatif.startsWith(u'+')) AIndicatif.remove(0, 1);
    return std::move(AIndicatif);
}

namespace {

QString TexteNetEleves(const QString& s) {
    return s;
}
QString TexteNetEleves(QString&& s) {
    return std::move(s);
}
template <uint8_t N>
QString TexteNetEleves(const TypeChaineCourteAnsi<N>& s) {
    return s.VersChaine();
}

// The places, countries and provinces the addresses of a table read refer to.
struct TReferencesAdresse {
    TTableReferenceeDe<TXiLieu> Lieux;
    TTableReferenceeDe<TXiPays> Pays;
    TTableReferenceeDe<TXiProvince> Provinces;
};

// The address of the forms below 8.0.0: two lines, the postcode and the place.
void AdresseNetEleves(TReferencesAdresse&, TBaseXiOV& b, TXiClientServeur_* t, Ref<IResultat>& e,
                      TypeAdresse& a, const TypeNetAdresseEleveAvant7_0_2& n) {
    a.Adresse1 = n.Adresse1.VersChaine();
    a.Adresse2 = n.Adresse2.VersChaine();
    a.CodePostal = n.CodePostal.VersChaine();
    a.Ville = NumeroDepuisIdent(b.Objet<TXiLieu>(), n.IdentLieu, false, 0, true, e, t);
}
void AdresseNetEleves(TReferencesAdresse&, TBaseXiOV& b, TXiClientServeur_* t, Ref<IResultat>& e,
                      TypeAdresse& a, const TypeNetAdresseAvant_8_0_5& n) {
    TAdresseNetHelperAvant_8_0_5::NetAdresseToAdresse(b, t, e, a, n);
}
void AdresseNetEleves(TReferencesAdresse& r, TBaseXiOV& b, TXiClientServeur_* t, Ref<IResultat>& e,
                      TypeAdresse& a, const TypeNetAdresse& n) {
    TAdresseNetHelper::NetAdresseToAdresse(r.Lieux.Pour(&b), r.Pays.Pour(&b), r.Provinces.Pour(&b), t, e, a,
                                           n);
}
void AdresseNetEleves(TReferencesAdresse& r, TBaseXiOV& b, TXiClientServeur_* t, Ref<IResultat>& e,
                      TypeAdresse& a, TypeNetAdresse&& n) {
    TAdresseNetHelper::NetAdresseToAdresse(r.Lieux.Pour(&b), r.Pays.Pour(&b), r.Provinces.Pour(&b), t, e, a,
                                           std::move(n));
}

void TelephoneNetEleves(TypeTelephoneEleve& a, const TypeNetTelephoneEleveAvant7_0_2& n) {
    a.Fixe = n.Fixe.VersChaine();
    a.Portable.Numero = n.Portable.VersChaine();
    a.Portable.Indicatif = u"+33"_qs;
}
void TelephoneNetEleves(TypeTelephoneEleve& a, const TypeNetTelephoneEleveAvant7_0_5& n) {
    a.Fixe = n.Fixe.VersChaine();
    a.Portable.Indicatif = IndicatifSansPlus(n.Portable.Indicatif.VersChaine());
    a.Portable.Numero = n.Portable.Numero.VersChaine();
}
// N: const TypeNetTelephoneEleve& (texts copied) or TypeNetTelephoneEleve (texts moved out).
template <class N>
requires std::is_same_v<std::remove_cvref_t<N>, TypeNetTelephoneEleve>
void TelephoneNetEleves(TypeTelephoneEleve& a, N&& n) {
    a.Fixe = std::forward<N>(n).Fixe;
    a.Portable.Indicatif = IndicatifSansPlus(std::forward<N>(n).Portable.Indicatif);
    a.Portable.Numero = std::forward<N>(n).Portable.Numero;
}

// The address columns of students and guardians between the columns before and after.
std::vector<TColonneSQLNet> ColonnesAvecAdresseSQL(std::initializer_list<TColonneSQLNet> AAvant,
                                                   std::initializer_list<TColonneSQLNet> AApres) {
    using G = TypeColonneSQLNet;
    std::vector<TColonneSQLNet> r(AAvant);
    r.insert(r.end(), {{u"ADRESSE1"_qs, G::Chaine, 60},
                       {u"ADRESSE2"_qs, G::Chaine, 60},
                       {u"ADRESSE3"_qs, G::Chaine, 60},
                       {u"ADRESSE4"_qs, G::Chaine, 60},
                       {u"CODEPOSTAL"_qs, G::Chaine, 5},
                       {u"IDENTLIEU"_qs, G::Reference},
                       {u"IDENTPAYS"_qs, G::Reference},
                       {u"IDENTPROVINCE"_qs, G::Reference}});
    r.insert(r.end(), AApres);
    return r;
}

// The net records of a current form read straight, for one thread of a table read on
// several threads: the form's read plan into a net record of its own, and its
// conversion, with references of its own, so that nothing of the form is written.
// AConvertir(references, net record, article, error) sets every field of the article.
template <class TNet, class TArticle, class TReferences, class TConvertir>
class TLotNetElevesResponsables final : public TLotArticlesNet {
public:
    TLotNetElevesResponsables(TCustomNetTable& AForme, std::shared_ptr<const TPlanLectureDirecte> APlan,
                              TConvertir AConvertir)
        : FForme(AForme),
          FPlan(std::move(APlan)),
          FConteneur(AForme.CreerConteneurArticle(FGestionnaire, AForme.ClassName())),
          FConvertir(std::move(AConvertir)) {}
    ~TLotNetElevesResponsables() override { FForme.LibererConteneurArticle(FConteneur.get()); }
    bool Passer(TMemoryStream& AFlux) const override { return FPlan->Passer(AFlux); }
    void Lire(IFormatter* AFormatter) override { FPlan->Lire(AFormatter, &FNet, FConteneur.get()); }
    void Convertir(void* ARecord, Ref<IResultat>& AErreur) override {
        FConvertir(FReferences, FNet, *static_cast<TArticle*>(ARecord), AErreur);
    }

private:
    TCustomNetTable& FForme;
    std::shared_ptr<const TPlanLectureDirecte> FPlan;
    TGestionnaireConteneurs FGestionnaire;
    std::unique_ptr<TConteneurParametre> FConteneur;  // ends before FGestionnaire
    TConvertir FConvertir;
    TReferences FReferences;
    TNet FNet{};  // the record read last; each read sets every field
};

// Those of form AForme over net record TNet; nil where the form's read would not go
// straight into the typed record.
template <class TNet, class TArticle, class TReferences, class TConvertir>
std::unique_ptr<TLotArticlesNet> LotNetElevesResponsables(TCustomNetTable& AForme, TConvertir AConvertir) {
    if (AForme.GetOptionsArticle().AvecConversionNet) return nullptr;
    std::shared_ptr<const TPlanLectureDirecte> plan =
        TPlanLectureDirecte::Construire(AForme.SerialisateurArticle(), TypeInfo<TNet>());
    if (!plan) return nullptr;
    return std::make_unique<TLotNetElevesResponsables<TNet, TArticle, TReferences, TConvertir>>(
        AForme, std::move(plan), std::move(AConvertir));
}

template <class TNet>
constexpr bool EstEleveCourant = std::is_same_v<TNet, TypeNetEleve>;

// The tables a student's conversion refers to, remembered as it goes.
struct TReferencesEleve {
    TTableReferenceeDe<TXiCivilite> Civilites;
    TTableReferenceeDe<TXiCopieUtilisateur> CopiesUtilisateur;
    TTableReferenceeDe<TXiModaliteAdmission> ModalitesAdmission;
    TReferencesAdresse Adresses;
};

// Reading of every student form, in the order of the current one: civility, texts,
// address, telephone, birth and year, owner, then admission mode, country and place of
// birth; every reference with default 0.
template <class TNet>
class TNetEleve_Base : public TNetXiOVForme<TypeEleve, TNet, EstEleveCourant<TNet>> {
    using Parent = TNetXiOVForme<TypeEleve, TNet, EstEleveCourant<TNet>>;

public:
    using Parent::Parent;
    void ConvertirNetEnArticle(const TNet& n, TypeEleve& a, Ref<IResultat>& e, bool) override {
        Convertir(n, a, e);
    }

protected:
    // N: const TNet& (texts copied) or TNet, a record given up (texts moved out). Sets
    // every field of the article in the current form.
    template <class N>
    void Convertir(N&& n, TypeEleve& a, Ref<IResultat>& e) {
        Convertir(FReferences, std::forward<N>(n), a, e);
    }
    // The same through references R; writes nothing of the form.
    template <class N>
    void Convertir(TReferencesEleve& R, N&& n, TypeEleve& a, Ref<IResultat>& e) {
        TBaseXiOV& b = *this->BaseOV();
        TXiClientServeur_* t = this->Table();
        const auto avecDefaut = [&](TTableReferencee& ARef, uint32_t AIdent) {
            return NumeroDepuisIdent(ARef, AIdent, false, 0, true, e, t);
        };
        a.Ident = n.Ident;
        if constexpr (requires { n.IdentCivilite; })
            a.NumeroCivilite = avecDefaut(R.Civilites.Pour(&b), n.IdentCivilite);
        a.Identifiant = TexteNetEleves(std::forward<N>(n).Identifiant);
        if constexpr (requires { n.IdentifiantCAS; }) a.IdentifiantCAS = std::forward<N>(n).IdentifiantCAS;
        a.Nom = TexteNetEleves(std::forward<N>(n).Nom);
        a.NomJF = TexteNetEleves(std::forward<N>(n).NomJF);
        a.Prenom = TexteNetEleves(std::forward<N>(n).Prenom);
        if constexpr (EstEleveCourant<TNet>) {
            a.IdentifiantConnexion = std::forward<N>(n).IdentifiantConnexion;
            a.MotDePasse = std::forward<N>(n).MotDePasse;
        } else {
            // Older forms had no login: one is made from the name; their stored password
            // is never read.
            a.IdentifiantConnexion = b.Objet<TXiEleve>()->IdentifiantConnexionLibre(a.Nom);
            a.MotDePasse.clear();
        }
        AdresseNetEleves(R.Adresses, b, t, e, a.Adresse, std::forward<N>(n).Adresse);
        TelephoneNetEleves(a.Telephone, std::forward<N>(n).Telephone);
        a.NumeroNational = TexteNetEleves(std::forward<N>(n).NumeroNational);
        a.InfoNaissance.Date = n.InfoNaissance.Date;
        a.InfoNaissance.Sexe = n.InfoNaissance.Sexe;
        a.InfoAnnee.Redoublant = n.InfoAnnee.Redoublant;
        a.InfoAnnee.Cursus = TexteNetEleves(std::forward<N>(n).InfoAnnee.Cursus);
        a.Email = TexteNetEleves(std::forward<N>(n).Email);
        a.EstPublie = n.EstPublie;
        if constexpr (requires { n.AvecReceptionSMS; }) a.AvecReceptionSMS = n.AvecReceptionSMS;
        if constexpr (requires { n.DestinataireEnvoiInfo; })
            a.DestinataireEnvoiInfo = n.DestinataireEnvoiInfo;
        if constexpr (requires { n.LoginProprietaire; })
            a.Proprietaire = NumeroCopieUtilisateurDepuisLogin(
                b, QByteArrayView(reinterpret_cast<const char*>(n.LoginProprietaire.data()),
                                  qsizetype(n.LoginProprietaire.size())));
        else
            a.Proprietaire = avecDefaut(R.CopiesUtilisateur.Pour(&b), n.IdentProprietaire);
        a.InfoAnnee.NumeroModaliteAdmission =
            avecDefaut(R.ModalitesAdmission.Pour(&b), n.InfoAnnee.IdentModaliteAdmission);
        a.InfoNaissance.Nationalite = avecDefaut(R.Adresses.Pays.Pour(&b), n.InfoNaissance.IdentPays);
        a.InfoNaissance.NumeroLieu = avecDefaut(R.Adresses.Lieux.Pour(&b), n.InfoNaissance.IdentLieu);
    }

private:
    TReferencesEleve FReferences;
};

class TNetEleve : public TNetEleve_Base<TypeNetEleve> {
    ORV_CLASSE(TNetEleve, TNetXiOV)
public:
    using TNetEleve_Base::TNetEleve_Base;
    // The current form only looks its references up; the student table's hooks are its
    // indexes.
    bool LectureSansEffetExterieur() const override { return true; }
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiCivilite, TXiCopieUtilisateur, TXiModaliteAdmission, TXiLieu, TXiPays,
                         TXiProvince>(ALecture);
    }
    void ConvertirArticleEnNet(const TypeEleve& a, TypeNetEleve& n, Ref<IResultat>& e, uint32_t,
                               bool) override {
        TBaseXiOV& b = *BaseOV();
        TXiClientServeur_* t = Table();
        const auto optionnel = [&](TXiClientServeur_* ARef, uint32_t ANumero) {
            return IdentDepuisNumero(ARef, ANumero, false, 0, false, e, t);
        };
        n.Ident = a.Ident;
        n.IdentCivilite = IdentDepuisNumero(b.Objet<TXiCivilite>(), a.NumeroCivilite, true, 0, false, e, t);
        n.IdentifiantConnexion = a.IdentifiantConnexion;
        n.Identifiant = a.Identifiant;
        n.IdentifiantCAS = a.IdentifiantCAS;
        n.Nom = a.Nom;
        n.NomJF = a.NomJF;
        n.Prenom = a.Prenom;
        n.Telephone.Fixe = a.Telephone.Fixe;
        n.Telephone.Portable.Indicatif = a.Telephone.Portable.Indicatif;
        n.Telephone.Portable.Numero = a.Telephone.Portable.Numero;
        n.NumeroNational = a.NumeroNational;
        n.InfoNaissance.Date = a.InfoNaissance.Date;
        n.InfoNaissance.Sexe = a.InfoNaissance.Sexe;
        n.InfoAnnee.Redoublant = a.InfoAnnee.Redoublant;
        n.InfoAnnee.Cursus = a.InfoAnnee.Cursus;
        n.Email = a.Email;
        n.EstPublie = a.EstPublie;
        n.MotDePasse = a.MotDePasse;
        n.AvecReceptionSMS = a.AvecReceptionSMS;
        n.DestinataireEnvoiInfo = a.DestinataireEnvoiInfo;
        n.IdentProprietaire = optionnel(b.Objet<TXiCopieUtilisateur>(), a.Proprietaire);
        TAdresseNetHelper::AdresseToNetAdresse(b, t, e, n.Adresse, a.Adresse);
        n.InfoNaissance.IdentLieu = optionnel(b.Objet<TXiLieu>(), a.InfoNaissance.NumeroLieu);
        n.InfoNaissance.IdentPays = optionnel(b.Objet<TXiPays>(), a.InfoNaissance.Nationalite);
        n.InfoAnnee.IdentModaliteAdmission =
            optionnel(b.Objet<TXiModaliteAdmission>(), a.InfoAnnee.NumeroModaliteAdmission);
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{
            u"ORV_ETUDIANT"_qs,
            ColonnesAvecAdresseSQL({{u"IDENT"_qs, G::Cardinal, 0, true},
                                    {u"IDENTIFIANTCONNEXION"_qs, G::Chaine, 80},
                                    {u"IDENTIFIANT"_qs, G::Chaine, 80},
                                    {u"IDENTIFIANTCAS"_qs, G::Chaine, 80},
                                    {u"IDENTCIVILITE"_qs, G::Reference},
                                    {u"NOM"_qs, G::Chaine, 30, true},
                                    {u"NOMJF"_qs, G::Chaine, 30},
                                    {u"PRENOM"_qs, G::Chaine, 25}},
                                   {{u"TELEPHONEFIXE"_qs, G::Chaine, 20},
                                    {u"TELEPHONEPORTABLEINDICATIF"_qs, G::Chaine, 20},
                                    {u"TELEPHONEPORTABLENUMERO"_qs, G::Chaine, 20},
                                    {u"NUMERONATIONAL"_qs, G::Chaine, 16},
                                    {u"NAISSANCEDATE"_qs, G::Date},
                                    {u"NAISSANCEIDENTLIEU"_qs, G::Reference},
                                    {u"NAISSANCEIDENTPAYS"_qs, G::Reference},
                                    // a Boolean column with its own texts
                                    {u"NAISSANCESEXE"_qs, G::Chaine, 10},
                                    {u"REDOUBLANT"_qs, G::Booleen},
                                    {u"CURSUS"_qs, G::Chaine, 60},
                                    {u"IDENTMODALITEADMISSION"_qs, G::Reference},
                                    {u"EMAIL"_qs, G::Chaine, 60},
                                    {u"ESTPUBLIE"_qs, G::Booleen},
                                    {u"AVECRECEPTIONSMS"_qs, G::Booleen},
                                    {u"DESTENVOIINFO"_qs, G::Booleen},
                                    {u"IDENTPROPRIETAIRE"_qs, G::Reference}}),
            {{u"FK_ETUDIANTCIVILITE"_qs, u"IDENTCIVILITE"_qs, u"TXiCivilite"_qs},
             {u"FK_ETUDIANTLIEU"_qs, u"IDENTLIEU"_qs, u"TXiLieu"_qs},
             {u"FK_ETUDIANTPAYS"_qs, u"IDENTPAYS"_qs, u"TXiPays"_qs},
             {u"FK_ETUDIANTPROVINCE"_qs, u"IDENTPROVINCE"_qs, u"TXiProvince"_qs},
             {u"FK_ETUDIANTNAISSANCELIEU"_qs, u"NAISSANCEIDENTLIEU"_qs, u"TXiLieu"_qs},
             {u"FK_ETUDIANTNAISSANCEPAYS"_qs, u"NAISSANCEIDENTPAYS"_qs, u"TXiPays"_qs},
             {u"FK_ETUDIANTMODALITEADMISSION"_qs, u"IDENTMODALITEADMISSION"_qs, u"TXiModaliteAdmission"_qs},
             {u"FK_ETUDIANTPROPRIETAIRE"_qs, u"IDENTPROPRIETAIRE"_qs, u"TXiCopieUtilisateur"_qs}},
            {{u"IX_ORV_ETUDIANT"_qs, true, {u"NOM"_qs, u"PRENOM"_qs, u"NAISSANCEDATE"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    // The password has no column.
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetEleve*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"IDENTIFIANTCONNEXION"_qs, n.IdentifiantConnexion);
        RemplirColonneSQLNet(c, u"IDENTIFIANT"_qs, n.Identifiant);
        RemplirColonneSQLNet(c, u"IDENTIFIANTCAS"_qs, n.IdentifiantCAS);
        RemplirColonneSQLNet(c, u"IDENTCIVILITE"_qs, n.IdentCivilite);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom);
        RemplirColonneSQLNet(c, u"NOMJF"_qs, n.NomJF);
        RemplirColonneSQLNet(c, u"PRENOM"_qs, n.Prenom);
        RemplirAdresseSQL(c, n.Adresse);
        RemplirColonneSQLNet(c, u"TELEPHONEFIXE"_qs, n.Telephone.Fixe);
        RemplirColonneSQLNet(c, u"TELEPHONEPORTABLEINDICATIF"_qs, n.Telephone.Portable.Indicatif);
        RemplirColonneSQLNet(c, u"TELEPHONEPORTABLENUMERO"_qs, n.Telephone.Portable.Numero);
        RemplirColonneSQLNet(c, u"NUMERONATIONAL"_qs, n.NumeroNational);
        RemplirColonneSQLNet(c, u"NAISSANCEDATE"_qs, double(n.InfoNaissance.Date));
        RemplirColonneSQLNet(c, u"NAISSANCEIDENTLIEU"_qs, n.InfoNaissance.IdentLieu);
        RemplirColonneSQLNet(c, u"NAISSANCEIDENTPAYS"_qs, n.InfoNaissance.IdentPays);
        RemplirColonneSQLNet(c, u"NAISSANCESEXE"_qs, n.InfoNaissance.Sexe ? u"Feminin"_qs : u"Masculin"_qs);
        RemplirColonneSQLNet(c, u"REDOUBLANT"_qs, n.InfoAnnee.Redoublant);
        RemplirColonneSQLNet(c, u"CURSUS"_qs, n.InfoAnnee.Cursus);
        RemplirColonneSQLNet(c, u"IDENTMODALITEADMISSION"_qs, n.InfoAnnee.IdentModaliteAdmission);
        RemplirColonneSQLNet(c, u"EMAIL"_qs, n.Email);
        RemplirColonneSQLNet(c, u"ESTPUBLIE"_qs, n.EstPublie);
        RemplirColonneSQLNet(c, u"AVECRECEPTIONSMS"_qs, n.AvecReceptionSMS);
        RemplirColonneSQLNet(c, u"DESTENVOIINFO"_qs, n.DestinataireEnvoiInfo);
        RemplirColonneSQLNet(c, u"IDENTPROPRIETAIRE"_qs, n.IdentProprietaire);
    }

    static void RemplirAdresseSQL(TDictionnaireStructureChamp& c, const TypeNetAdresse& n) {
        RemplirColonneSQLNet(c, u"ADRESSE1"_qs, n.Adresse1);
        RemplirColonneSQLNet(c, u"ADRESSE2"_qs, n.Adresse2);
        RemplirColonneSQLNet(c, u"ADRESSE3"_qs, n.Adresse3);
        RemplirColonneSQLNet(c, u"ADRESSE4"_qs, n.Adresse4);
        RemplirColonneSQLNet(c, u"CODEPOSTAL"_qs, n.CodePostal);
        RemplirColonneSQLNet(c, u"IDENTLIEU"_qs, n.IdentLieu);
        RemplirColonneSQLNet(c, u"IDENTPAYS"_qs, n.IdentPays);
        RemplirColonneSQLNet(c, u"IDENTPROVINCE"_qs, n.IdentProvince);
    }

protected:
    // The conversion sets every field: the record needs no empty article first.
    void PreparerArticleLu(void*) override {}
    void ConvertirNetLuEnArticle(TypeNetEleve& n, TypeEleve& a, Ref<IResultat>& e, bool) override {
        Convertir(std::move(n), a, e);
    }
    std::unique_ptr<TLotArticlesNet> CreerLotArticlesNet() override {
        return LotNetElevesResponsables<TypeNetEleve, TypeEleve, TReferencesEleve>(
            *this, [this](TReferencesEleve& r, TypeNetEleve& n, TypeEleve& a, Ref<IResultat>& e) {
                Convertir(r, std::move(n), a, e);
            });
    }
};

#define ORV_NET_ELEVE_ANCIEN(Classe, TNet)       \
    class Classe : public TNetEleve_Base<TNet> { \
        ORV_CLASSE(Classe, TNetXiOV)             \
    public:                                      \
        using TNetEleve_Base::TNetEleve_Base;    \
    }
ORV_NET_ELEVE_ANCIEN(TNetEleveAvant7_0_2, TypeNetEleveAvant7_0_2);
ORV_NET_ELEVE_ANCIEN(TNetEleveAvant7_0_5, TypeNetEleveAvant7_0_5);
ORV_NET_ELEVE_ANCIEN(TNetEleveAvant8_0_0, TypeNetEleveAvant8_0_0);
ORV_NET_ELEVE_ANCIEN(TNetEleveAvant_8_0_5, TypeNetEleveAvant_8_0_5);
ORV_NET_ELEVE_ANCIEN(TNetEleveAvant_9_0_0, TypeNetEleveAvant_9_0_0);

// --- guardians ---

// The tables a guardian's conversion refers to, remembered as it goes.
struct TReferencesResponsable {
    TTableReferenceeDe<TXiSituation> Situations;
    TTableReferenceeDe<TXiCivilite> Civilites;
    TTableReferenceeDe<TXiProfession> Professions;
    TReferencesAdresse Adresses;
};

template <class TNet>
class TNetResponsable_Base
    : public TNetXiOVForme<TypeResponsable, TNet, std::is_same_v<TNet, TypeNetResponsable>> {
    using Parent = TNetXiOVForme<TypeResponsable, TNet, std::is_same_v<TNet, TypeNetResponsable>>;

public:
    using Parent::Parent;
    // EMailModifier of the older forms is ignored.
    void ConvertirNetEnArticle(const TNet& n, TypeResponsable& a, Ref<IResultat>& e, bool) override {
        Convertir(n, a, e);
    }

protected:
    // N: const TNet& (texts copied) or TNet, a record given up (texts moved out). Sets
    // every field of the article.
    template <class N>
    void Convertir(N&& n, TypeResponsable& a, Ref<IResultat>& e) {
        Convertir(FReferences, std::forward<N>(n), a, e);
    }
    // The same through references R; writes nothing of the form.
    template <class N>
    void Convertir(TReferencesResponsable& R, N&& n, TypeResponsable& a, Ref<IResultat>& e) {
        TBaseXiOV& b = *this->BaseOV();
        TXiClientServeur_* t = this->Table();
        a.Ident = n.Ident;
        a.Nom = std::forward<N>(n).Nom;
        a.Prenoms = std::forward<N>(n).Prenoms;
        AdresseNetEleves(R.Adresses, b, t, e, a.Adresse, std::forward<N>(n).Adresse);
        a.EMail = std::forward<N>(n).EMail;
        a.NumeroSituation = NumeroDepuisIdent(R.Situations.Pour(&b), n.IdentSituation, false, 0, true, e, t);
        a.NumeroCivilite = NumeroDepuisIdent(R.Civilites.Pour(&b), n.IdentCivilite, false, 0, true, e, t);
        a.TelephoneFixe = std::forward<N>(n).TelephoneFixe;
        a.PortableModifie = n.PortableModifie;
        a.TelephonePortable.Indicatif = std::forward<N>(n).TelephonePortable.Indicatif;
        a.TelephonePortable.Numero = std::forward<N>(n).TelephonePortable.Numero;
        a.TelephoneBureau = std::forward<N>(n).TelephoneBureau;
        a.SMSAutorise = n.SMSAutorise;
        a.DestinataireEnvoiInfo = n.DestinataireEnvoiInfo;
        a.NumeroProfession =
            NumeroDepuisIdent(R.Professions.Pour(&b), n.IdentProfession, false, 0, true, e, t);
    }

private:
    TReferencesResponsable FReferences;
};

class TNetResponsable : public TNetResponsable_Base<TypeNetResponsable> {
    ORV_CLASSE(TNetResponsable, TNetXiOV)
public:
    using TNetResponsable_Base::TNetResponsable_Base;
    // References looked up only; the guardian table's hooks are its indexes.
    bool LectureSansEffetExterieur() const override { return true; }
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiSituation, TXiCivilite, TXiProfession, TXiLieu, TXiPays, TXiProvince>(ALecture);
    }
    void ConvertirArticleEnNet(const TypeResponsable& a, TypeNetResponsable& n, Ref<IResultat>& e, uint32_t,
                               bool) override {
        TBaseXiOV& b = *BaseOV();
        TXiClientServeur_* t = Table();
        n.Ident = a.Ident;
        n.Nom = a.Nom;
        n.Prenoms = a.Prenoms;
        TAdresseNetHelper::AdresseToNetAdresse(b, t, e, n.Adresse, a.Adresse);
        n.EMail = a.EMail;
        n.IdentSituation =
            IdentDepuisNumero(b.Objet<TXiSituation>(), a.NumeroSituation, false, 0, false, e, t);
        n.IdentCivilite = IdentDepuisNumero(b.Objet<TXiCivilite>(), a.NumeroCivilite, false, 0, false, e, t);
        n.TelephoneFixe = a.TelephoneFixe;
        n.PortableModifie = a.PortableModifie;
        n.TelephonePortable.Indicatif = a.TelephonePortable.Indicatif;
        n.TelephonePortable.Numero = a.TelephonePortable.Numero;
        n.TelephoneBureau = a.TelephoneBureau;
        n.SMSAutorise = a.SMSAutorise;
        n.DestinataireEnvoiInfo = a.DestinataireEnvoiInfo;
        n.IdentProfession =
            IdentDepuisNumero(b.Objet<TXiProfession>(), a.NumeroProfession, false, 0, false, e, t);
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{
            u"ORV_RESPONSABLE"_qs,
            ColonnesAvecAdresseSQL({{u"IDENT"_qs, G::Cardinal, 0, true},
                                    {u"NOM"_qs, G::Chaine, 30, true},
                                    {u"PRENOMS"_qs, G::Chaine, 30, true},
                                    {u"IDENTCIVILITE"_qs, G::Reference},
                                    {u"IDENTSITUATION"_qs, G::Reference},
                                    {u"IDENTPROFESSION"_qs, G::Reference}},
                                   {{u"EMAIL"_qs, G::Chaine, 60},
                                    {u"TELEPHONEFIXE"_qs, G::Chaine, 20},
                                    {u"TELEPHONEPORTABLEINDICATIF"_qs, G::Chaine, 20},
                                    {u"TELEPHONEPORTABLENUMERO"_qs, G::Chaine, 20},
                                    {u"TELEPHONEBUREAU"_qs, G::Chaine, 20},
                                    {u"SMSAUTORISE"_qs, G::Booleen},
                                    {u"DESTINATAIREENVOIINFO"_qs, G::Booleen}}),
            {{u"FK_RESPONSABLECIVILITE"_qs, u"IDENTCIVILITE"_qs, u"TXiCivilite"_qs},
             {u"FK_RESPONSABLESITUATION"_qs, u"IDENTSITUATION"_qs, u"TXiSituation"_qs},
             {u"FK_RESPONSABLEPROFESSION"_qs, u"IDENTPROFESSION"_qs, u"TXiProfession"_qs},
             {u"FK_RESPONSABLELIEU"_qs, u"IDENTLIEU"_qs, u"TXiLieu"_qs},
             {u"FK_RESPONSABLEPAYS"_qs, u"IDENTPAYS"_qs, u"TXiPays"_qs},
             {u"FK_RESPONSABLEPROVINCE"_qs, u"IDENTPROVINCE"_qs, u"TXiProvince"_qs}},
            {{u"IX_ORV_RESPONSABLE"_qs,
              true,
              {u"NOM"_qs, u"PRENOMS"_qs, u"ADRESSE1"_qs, u"IDENTCIVILITE"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetResponsable*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom);
        RemplirColonneSQLNet(c, u"PRENOMS"_qs, n.Prenoms);
        RemplirColonneSQLNet(c, u"IDENTCIVILITE"_qs, n.IdentCivilite);
        RemplirColonneSQLNet(c, u"IDENTSITUATION"_qs, n.IdentSituation);
        RemplirColonneSQLNet(c, u"IDENTPROFESSION"_qs, n.IdentProfession);
        TNetEleve::RemplirAdresseSQL(c, n.Adresse);
        RemplirColonneSQLNet(c, u"EMAIL"_qs, n.EMail);
        RemplirColonneSQLNet(c, u"TELEPHONEFIXE"_qs, n.TelephoneFixe);
        RemplirColonneSQLNet(c, u"TELEPHONEPORTABLEINDICATIF"_qs, n.TelephonePortable.Indicatif);
        RemplirColonneSQLNet(c, u"TELEPHONEPORTABLENUMERO"_qs, n.TelephonePortable.Numero);
        RemplirColonneSQLNet(c, u"TELEPHONEBUREAU"_qs, n.TelephoneBureau);
        RemplirColonneSQLNet(c, u"SMSAUTORISE"_qs, n.SMSAutorise);
        RemplirColonneSQLNet(c, u"DESTINATAIREENVOIINFO"_qs, n.DestinataireEnvoiInfo);
    }

protected:
    // The conversion sets every field: the record needs no empty article first.
    void PreparerArticleLu(void*) override {}
    void ConvertirNetLuEnArticle(TypeNetResponsable& n, TypeResponsable& a, Ref<IResultat>& e,
                                 bool) override {
        Convertir(std::move(n), a, e);
    }
    std::unique_ptr<TLotArticlesNet> CreerLotArticlesNet() override {
        return LotNetElevesResponsables<TypeNetResponsable, TypeResponsable, TReferencesResponsable>(
            *this, [this](TReferencesResponsable& r, TypeNetResponsable& n, TypeResponsable& a,
                          Ref<IResultat>& e) { Convertir(r, std::move(n), a, e); });
    }
};

class TNetResponsableAvant_10_0_0 : public TNetResponsable_Base<TypeNetResponsableAvant_10_0_0> {
    ORV_CLASSE(TNetResponsableAvant_10_0_0, TNetXiOV)
public:
    using TNetResponsable_Base::TNetResponsable_Base;
};
class TNetResponsableAvant_8_0_5 : public TNetResponsable_Base<TypeNetResponsableAvant_8_0_5> {
    ORV_CLASSE(TNetResponsableAvant_8_0_5, TNetXiOV)
public:
    using TNetResponsable_Base::TNetResponsable_Base;
};

// --- links, family links, photos ---

class TNetRelationEleveResponsable
    : public TNetXiOVType<TypeRelationEleveResponsable, TypeNetRelationEleveResponsable> {
    ORV_CLASSE(TNetRelationEleveResponsable, TNetXiOV)
public:
    using TNetXiOVType::TNetXiOVType;
    // References looked up only; the link table's hooks are its indexes.
    bool LectureSansEffetExterieur() const override { return true; }
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiEleve, TXiResponsable, TXiLienParente>(ALecture);
    }
    void ConvertirNetEnArticle(const TypeNetRelationEleveResponsable& n, TypeRelationEleveResponsable& a,
                               Ref<IResultat>& e, bool) override {
        Convertir(FReferences, n, a, e);
    }
    void ConvertirArticleEnNet(const TypeRelationEleveResponsable& a, TypeNetRelationEleveResponsable& n,
                               Ref<IResultat>& e, uint32_t, bool) override {
        TBaseXiOV& b = *BaseOV();
        n.Ident = a.Ident;
        n.IdentEleve = IdentDepuisNumero(b.Objet<TXiEleve>(), a.NumeroEleve, true, 0, false, e, Table());
        n.IdentResponsable =
            IdentDepuisNumero(b.Objet<TXiResponsable>(), a.NumeroResponsable, true, 0, false, e, Table());
        n.Niveau = a.Niveau;
        n.IdentLienParente =
            IdentDepuisNumero(b.Objet<TXiLienParente>(), a.NumeroLienParente, false, 0, false, e, Table());
        n.DestinataireBulletin = a.DestinataireBulletin;
        n.DestinataireCourrier = a.DestinataireCourrier;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{
            u"ORV_REL_ETUDIANTRESPONSABLE"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"NIVEAU"_qs, G::Cardinal, 0, true},
             {u"IDENTETUDIANT"_qs, G::Reference},
             {u"IDENTRESPONSABLE"_qs, G::Reference},
             {u"IDENTLIENPARENTE"_qs, G::Reference},
             {u"DESTINATAIREBULLETIN"_qs, G::Booleen},
             {u"DESTINATAIRECOURRIER"_qs, G::Booleen}},
            {{u"FK_RELETUDIANTRESPETUDIANT"_qs, u"IDENTETUDIANT"_qs, u"TXiEleve"_qs},
             {u"FK_RELETUDIANTRESPRESPONSABLE"_qs, u"IDENTRESPONSABLE"_qs, u"TXiResponsable"_qs},
             {u"FK_RELETUDIANTRESPLIENPARENTE"_qs, u"IDENTLIENPARENTE"_qs, u"TXiLienParente"_qs}},
            {{u"IX_ORV_RELETUDIANTRESP"_qs, true, {u"IDENTETUDIANT"_qs, u"IDENTRESPONSABLE"_qs}},
             {u"IX_ORV_RELETUDIANTNIVEAU"_qs, true, {u"IDENTETUDIANT"_qs, u"NIVEAU"_qs}}},
            u"PK_ORV_RELETUDIANTRESPONSABLE"_qs};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetRelationEleveResponsable*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"NIVEAU"_qs, n.Niveau);
        RemplirColonneSQLNet(c, u"IDENTETUDIANT"_qs, n.IdentEleve);
        RemplirColonneSQLNet(c, u"IDENTRESPONSABLE"_qs, n.IdentResponsable);
        RemplirColonneSQLNet(c, u"IDENTLIENPARENTE"_qs, n.IdentLienParente);
        RemplirColonneSQLNet(c, u"DESTINATAIREBULLETIN"_qs, n.DestinataireBulletin);
        RemplirColonneSQLNet(c, u"DESTINATAIRECOURRIER"_qs, n.DestinataireCourrier);
    }

protected:
    std::unique_ptr<TLotArticlesNet> CreerLotArticlesNet() override {
        return LotImageNet<TypeNetRelationEleveResponsable, TypeRelationEleveResponsable, TReferencesLiens>(
            *this, [this](TReferencesLiens& r, const TypeNetRelationEleveResponsable& n,
                          TypeRelationEleveResponsable& a, Ref<IResultat>& e) { Convertir(r, n, a, e); });
    }

private:
    // The tables a link's conversion refers to, remembered as it goes.
    struct TReferencesLiens {
        TTableReferenceeDe<TXiEleve> Eleves;
        TTableReferenceeDe<TXiResponsable> Responsables;
        TTableReferenceeDe<TXiLienParente> LiensParente;
    };
    // Writes nothing of the form.
    void Convertir(TReferencesLiens& R, const TypeNetRelationEleveResponsable& n,
                   TypeRelationEleveResponsable& a, Ref<IResultat>& e) {
        TBaseXiOV* b = BaseOV();
        a.Ident = n.Ident;
        a.NumeroEleve = NumeroDepuisIdent(R.Eleves.Pour(b), n.IdentEleve, false, 0, true, e, Table());
        a.NumeroResponsable =
            NumeroDepuisIdent(R.Responsables.Pour(b), n.IdentResponsable, false, 0, true, e, Table());
        a.Niveau = n.Niveau;
        a.NumeroLienParente =
            NumeroDepuisIdent(R.LiensParente.Pour(b), n.IdentLienParente, false, 0, true, e, Table());
        a.DestinataireBulletin = n.DestinataireBulletin;
        a.DestinataireCourrier = n.DestinataireCourrier;
    }
    TReferencesLiens FReferences;
};

ORV_FORME_DECLAREE(TNetLienParente, TypeLienParente, TypeNetLienParente);

// The conversion sets every field: the record read needs no empty article first.
class TNetPhoto final : public TFormeDeclaree<TypePhoto, TypeNetPhoto> {
    ORV_CLASSE(TNetPhoto, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;

protected:
    void PreparerArticleLu(void*) override {}
};

}  // namespace

TDescriptionSQLDeclaree TCorrespondance<TypeLienParente, TypeNetLienParente>::SQL() {
    return {u"ORV_LIENPARENTE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"LIBELLE", &N::Libelle, 50)},
            {},
            {{u"IX_ORV_LIENPARENTE"_qs, true, {u"LIBELLE"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypePhoto, TypeNetPhoto>::SQL() {
    return {u"ORV_PHOTO",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTELEVE", &N::IdentEleve, 0, true),
             Colonne<N>(u"IDENTFICHIEREXTERNE", &N::IdentFichierExterne, 0, true),
             Colonne<N>(u"PATHORIGINALSURCLIENT", &N::PathOriginalSurClient, 255)},
            {{u"FK_PHOTO", u"IDENTELEVE"}, {u"FK_PHOTOFICHIEREXT", u"IDENTFICHIEREXTERNE"}},
            {}};
}

void DeclarerFormesNetEleves() {
    VerifierFormeDeclaree<TNetLienParente>();
    VerifierFormeDeclaree<TNetPhoto>();
    DeclarerFormeNetTableOV(u"ELEVE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"ELEVE"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetEleve>(tag),
                                      {{{7, 0, 2}, InstanciateurNetXiOV<TNetEleveAvant7_0_2>(tag)},
                                       {{7, 0, 5}, InstanciateurNetXiOV<TNetEleveAvant7_0_5>(tag)},
                                       {{8, 0, 0}, InstanciateurNetXiOV<TNetEleveAvant8_0_0>(tag)},
                                       {{8, 0, 5}, InstanciateurNetXiOV<TNetEleveAvant_8_0_5>(tag)},
                                       {{9, 0, 0}, InstanciateurNetXiOV<TNetEleveAvant_9_0_0>(tag)}});
    });
    DeclarerFormeNetTableOV(u"RSP"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RSP"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetResponsable>(tag, "8.0.0.0"),
            {{{8, 0, 5}, InstanciateurNetXiOV<TNetResponsableAvant_8_0_5>(tag, "8.0.0.0")},
             {{10, 0, 0}, InstanciateurNetXiOV<TNetResponsableAvant_10_0_0>(tag, "8.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"REB"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationEleveResponsable>(u"REB"_qs, "8.0.0.0");
    });
    DeclarerFormeNetTableOV(u"LPA"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetLienParente>(u"LPA"_qs, "8.0.0.0");
    });
    DeclarerFormeNetTableOV(u"PHO"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetPhoto>(u"PHO"_qs, "10.0.0.0");
    });
}

}  // namespace orv
