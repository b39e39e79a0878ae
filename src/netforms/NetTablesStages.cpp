#include "netforms/NetTablesStages.h"

#include <QString>
#include <cstdint>

#include "model/planning/Eleve.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Stage.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"
#include "netforms/NetAdresse.h"

namespace orv {

namespace net_stages {

using G = TypeColonneSQLNet;

// The version every internship table came with.
constexpr const char* cVersionStages = "10.0.0.0";

// --- activities and functions: an ident and a name ---

// A table of names: TArticle and TNet both hold Ident and Nom.
template <class TArticle, class TNet>
class TNetListeNomsStages : public TNetXiOVForme<TArticle, TNet> {
public:
    using TNetXiOVForme<TArticle, TNet>::TNetXiOVForme;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override { return this->Consulter(ALecture); }
    void ConvertirNetEnArticle(const TNet& n, TArticle& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.Nom = n.Nom;
    }
    void ConvertirArticleEnNet(const TArticle& a, TNet& n, Ref<IResultat>&, uint32_t, bool) override {
        n.Ident = a.Ident;
        n.Nom = a.Nom;
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TNet*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom);
    }

protected:
    // IDENT, then a unique NOM of 30 characters.
    static TDescriptionSQLNet DescriptionNoms(const QString& ATable) {
        return {ATable,
                {{u"IDENT"_qs, G::Cardinal, 0, true}, {u"NOM"_qs, G::Chaine, 30}},
                {},
                {{u"IX_"_qs + ATable, true, {u"NOM"_qs}}}};
    }
};

using TNetActiviteEntreprise_Base = TNetListeNomsStages<TypeActiviteEntreprise, TypeNetActiviteEntreprise>;
class TNetActiviteEntreprise : public TNetActiviteEntreprise_Base {
    ORV_CLASSE(TNetActiviteEntreprise, TNetXiOV)
public:
    using TNetActiviteEntreprise_Base::TNetActiviteEntreprise_Base;
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d = DescriptionNoms(u"ORV_ACTIVITEENTREPRISE"_qs);
        return DeclarerTableSQLNet(d, s, t);
    }
};

using TNetFonctionDansEntreprise_Base =
    TNetListeNomsStages<TypeFonctionDansEntreprise, TypeNetFonctionDansEntreprise>;
class TNetFonctionDansEntreprise : public TNetFonctionDansEntreprise_Base {
    ORV_CLASSE(TNetFonctionDansEntreprise, TNetXiOV)
public:
    using TNetFonctionDansEntreprise_Base::TNetFonctionDansEntreprise_Base;
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d = DescriptionNoms(u"ORV_FONCTIONDANSENTREPRISE"_qs);
        return DeclarerTableSQLNet(d, s, t);
    }
};

// --- companies ---

using TNetEntreprise_Base = TNetXiOVForme<TypeEntreprise, TypeNetEntreprise>;
class TNetEntreprise : public TNetEntreprise_Base {
    ORV_CLASSE(TNetEntreprise, TNetXiOV)
public:
    using TNetEntreprise_Base::TNetEntreprise_Base;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiLieu, TXiPays, TXiProvince, TXiActiviteEntreprise, TXiCivilite,
                         TXiFonctionDansEntreprise>(ALecture);
    }
    // Every reference may be 0; one that is not found is an error and reads 0.
    void ConvertirNetEnArticle(const TypeNetEntreprise& n, TypeEntreprise& a, Ref<IResultat>& e,
                               bool) override {
        TBaseXiOV& b = *BaseOV();
        a.Ident = n.Ident;
        a.Nom = n.Nom;
        a.Adresse.Adresse1 = n.Adresse.Adresse1;
        a.Adresse.Adresse2 = n.Adresse.Adresse2;
        a.Adresse.Adresse3 = n.Adresse.Adresse3;
        a.Adresse.Adresse4 = n.Adresse.Adresse4;
        a.Adresse.CodePostal = n.Adresse.CodePostal;
        a.Adresse.Ville =
            NumeroDepuisIdent(b.Objet<TXiLieu>(), n.Adresse.IdentLieu, false, 0, false, e, Table());
        a.Adresse.NumeroPays =
            NumeroDepuisIdent(b.Objet<TXiPays>(), n.Adresse.IdentPays, false, 0, false, e, Table());
        a.Adresse.NumeroProvince =
            NumeroDepuisIdent(b.Objet<TXiProvince>(), n.Adresse.IdentProvince, false, 0, false, e, Table());
        a.TelephoneFixe = n.TelephoneFixe;
        a.TelephonePortable.Indicatif = n.TelephonePortable.Indicatif;
        a.TelephonePortable.Numero = n.TelephonePortable.Numero;
        a.Fax = n.Fax;
        a.NumeroActiviteEntreprise = NumeroDepuisIdent(
            b.Objet<TXiActiviteEntreprise>(), n.NumeroActiviteEntreprise, false, 0, false, e, Table());
        a.APE = n.APE;
        const TypeNetResponsableEntreprise& rn = n.Responsable;
        TypeResponsableEntreprise& ra = a.Responsable;
        ra.NumeroCivilite =
            NumeroDepuisIdent(b.Objet<TXiCivilite>(), rn.NumeroCivilite, false, 0, false, e, Table());
        ra.Nom = rn.Nom;
        ra.Prenoms = rn.Prenoms;
        ra.NumeroFonction = NumeroDepuisIdent(b.Objet<TXiFonctionDansEntreprise>(), rn.NumeroFonction, false,
                                              0, false, e, Table());
        ra.Email = rn.Email;
        ra.TelephoneFixe = rn.TelephoneFixe;
        ra.TelephonePortable.Indicatif = rn.TelephonePortable.Indicatif;
        ra.TelephonePortable.Numero = rn.TelephonePortable.Numero;
        ra.Fax = rn.Fax;
    }
    void ConvertirArticleEnNet(const TypeEntreprise& a, TypeNetEntreprise& n, Ref<IResultat>& e, uint32_t,
                               bool) override {
        TBaseXiOV& b = *BaseOV();
        n.Ident = a.Ident;
        n.Nom = a.Nom;
        n.Adresse.Adresse1 = a.Adresse.Adresse1;
        n.Adresse.Adresse2 = a.Adresse.Adresse2;
        n.Adresse.Adresse3 = a.Adresse.Adresse3;
        n.Adresse.Adresse4 = a.Adresse.Adresse4;
        n.Adresse.CodePostal = a.Adresse.CodePostal;
        n.Adresse.IdentLieu =
            IdentDepuisNumero(b.Objet<TXiLieu>(), a.Adresse.Ville, false, 0, false, e, Table());
        n.Adresse.IdentPays =
            IdentDepuisNumero(b.Objet<TXiPays>(), a.Adresse.NumeroPays, false, 0, false, e, Table());
        n.Adresse.IdentProvince =
            IdentDepuisNumero(b.Objet<TXiProvince>(), a.Adresse.NumeroProvince, false, 0, false, e, Table());
        n.TelephoneFixe = a.TelephoneFixe;
        n.Fax = a.Fax;
        n.TelephonePortable.Indicatif = a.TelephonePortable.Indicatif;
        n.TelephonePortable.Numero = a.TelephonePortable.Numero;
        n.NumeroActiviteEntreprise = IdentDepuisNumero(
            b.Objet<TXiActiviteEntreprise>(), a.NumeroActiviteEntreprise, false, 0, false, e, Table());
        n.APE = a.APE;
        const TypeResponsableEntreprise& ra = a.Responsable;
        TypeNetResponsableEntreprise& rn = n.Responsable;
        rn.NumeroCivilite =
            IdentDepuisNumero(b.Objet<TXiCivilite>(), ra.NumeroCivilite, false, 0, false, e, Table());
        rn.Nom = ra.Nom;
        rn.Prenoms = ra.Prenoms;
        rn.NumeroFonction = IdentDepuisNumero(b.Objet<TXiFonctionDansEntreprise>(), ra.NumeroFonction, false,
                                              0, false, e, Table());
        rn.Email = ra.Email;
        rn.TelephoneFixe = ra.TelephoneFixe;
        rn.TelephonePortable.Indicatif = ra.TelephonePortable.Indicatif;
        rn.TelephonePortable.Numero = ra.TelephonePortable.Numero;
        rn.Fax = ra.Fax;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d{
            u"ORV_ENTREPRISE"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"NOM"_qs, G::Chaine, 30},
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
             {u"FAX"_qs, G::Chaine, 20},
             {u"IDENTACTIVITEENTREPRISE"_qs, G::Reference},
             {u"APE"_qs, G::Chaine, 5},
             {u"IDENTRESPONSABLECIVILITE"_qs, G::Reference},
             {u"RESPONSABLENOM"_qs, G::Chaine, 30},
             {u"RESPONSABLEPRENOMS"_qs, G::Chaine, 30},
             {u"IDENTRESPONSABLEFONCTION"_qs, G::Reference},
             {u"RESPONSABLEMAIL"_qs, G::Chaine, 30},
             {u"RESPONSABLETELEPHONEFIXE"_qs, G::Chaine, 20},
             {u"RESPONSABLETELPORTINDICATIF"_qs, G::Chaine, 20},
             {u"RESPONSABLETELPORTNUMERO"_qs, G::Chaine, 20},
             {u"RESPONSABLEFAX"_qs, G::Chaine, 20}},
            {{u"FK_ENTREPRISELIEU"_qs, u"IDENTLIEU"_qs, u"TXiLieu"_qs},
             {u"FK_ENTREPRISEPAYS"_qs, u"IDENTPAYS"_qs, u"TXiPays"_qs},
             {u"FK_ENTREPRISEPROVINCE"_qs, u"IDENTPROVINCE"_qs, u"TXiProvince"_qs},
             {u"FK_ENTREPRISEACTIVITE"_qs, u"IDENTACTIVITEENTREPRISE"_qs, u"TXiActiviteEntreprise"_qs},
             {u"FK_RESPONSABLEENTREPRISECIV"_qs, u"IDENTRESPONSABLECIVILITE"_qs, u"TXiCivilite"_qs},
             {u"FK_RESPONSABLEENTREPRISEFONCT"_qs, u"IDENTRESPONSABLEFONCTION"_qs,
              u"TXiFonctionDansEntreprise"_qs}},
            {{u"IX_ORV_ENTREPRISE"_qs, true, {u"NOM"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetEntreprise*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom);
        RemplirColonneSQLNet(c, u"ADRESSE1"_qs, n.Adresse.Adresse1);
        RemplirColonneSQLNet(c, u"ADRESSE2"_qs, n.Adresse.Adresse2);
        RemplirColonneSQLNet(c, u"ADRESSE3"_qs, n.Adresse.Adresse3);
        RemplirColonneSQLNet(c, u"ADRESSE4"_qs, n.Adresse.Adresse4);
        RemplirColonneSQLNet(c, u"CODEPOSTAL"_qs, n.Adresse.CodePostal);
        RemplirColonneSQLNet(c, u"IDENTLIEU"_qs, n.Adresse.IdentLieu);
        RemplirColonneSQLNet(c, u"IDENTPAYS"_qs, n.Adresse.IdentPays);
        RemplirColonneSQLNet(c, u"IDENTPROVINCE"_qs, n.Adresse.IdentProvince);
        RemplirColonneSQLNet(c, u"TELEPHONEFIXE"_qs, n.TelephoneFixe);
        RemplirColonneSQLNet(c, u"TELEPHONEPORTABLEINDICATIF"_qs, n.TelephonePortable.Indicatif);
        RemplirColonneSQLNet(c, u"TELEPHONEPORTABLENUMERO"_qs, n.TelephonePortable.Numero);
        RemplirColonneSQLNet(c, u"FAX"_qs, n.Fax);
        RemplirColonneSQLNet(c, u"IDENTACTIVITEENTREPRISE"_qs, n.NumeroActiviteEntreprise);
        RemplirColonneSQLNet(c, u"APE"_qs, n.APE);
        RemplirColonneSQLNet(c, u"IDENTRESPONSABLECIVILITE"_qs, n.Responsable.NumeroCivilite);
        RemplirColonneSQLNet(c, u"RESPONSABLENOM"_qs, n.Responsable.Nom);
        RemplirColonneSQLNet(c, u"RESPONSABLEPRENOMS"_qs, n.Responsable.Prenoms);
        RemplirColonneSQLNet(c, u"IDENTRESPONSABLEFONCTION"_qs, n.Responsable.NumeroFonction);
        RemplirColonneSQLNet(c, u"RESPONSABLEMAIL"_qs, n.Responsable.Email);
        RemplirColonneSQLNet(c, u"RESPONSABLETELEPHONEFIXE"_qs, n.Responsable.TelephoneFixe);
        RemplirColonneSQLNet(c, u"RESPONSABLETELPORTINDICATIF"_qs, n.Responsable.TelephonePortable.Indicatif);
        RemplirColonneSQLNet(c, u"RESPONSABLETELPORTNUMERO"_qs, n.Responsable.TelephonePortable.Numero);
        RemplirColonneSQLNet(c, u"RESPONSABLEFAX"_qs, n.Responsable.Fax);
    }
};

// --- internship supervisors ---

using TNetMaitreDeStage_Base = TNetXiOVForme<TypeMaitreDeStage, TypeNetMaitreDeStage>;
class TNetMaitreDeStage : public TNetMaitreDeStage_Base {
    ORV_CLASSE(TNetMaitreDeStage, TNetXiOV)
public:
    using TNetMaitreDeStage_Base::TNetMaitreDeStage_Base;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiCivilite, TXiEntreprise, TXiFonctionDansEntreprise>(ALecture);
    }
    void ConvertirNetEnArticle(const TypeNetMaitreDeStage& n, TypeMaitreDeStage& a, Ref<IResultat>& e,
                               bool) override {
        TBaseXiOV& b = *BaseOV();
        a.Ident = n.Ident;
        a.NumeroCivilite =
            NumeroDepuisIdent(b.Objet<TXiCivilite>(), n.NumeroCivilite, false, 0, false, e, Table());
        a.Nom = n.Nom;
        a.Prenoms = n.Prenoms;
        a.Email = n.Email;
        a.TelephoneFixe = n.TelephoneFixe;
        a.TelephonePortable.Indicatif = n.TelephonePortable.Indicatif;
        a.TelephonePortable.Numero = n.TelephonePortable.Numero;
        a.Fax = n.Fax;
        a.NumeroEntreprise =
            NumeroDepuisIdent(b.Objet<TXiEntreprise>(), n.NumeroEntreprise, false, 0, false, e, Table());
        a.NumeroFonction = NumeroDepuisIdent(b.Objet<TXiFonctionDansEntreprise>(), n.NumeroFonction, false, 0,
                                             false, e, Table());
    }
    void ConvertirArticleEnNet(const TypeMaitreDeStage& a, TypeNetMaitreDeStage& n, Ref<IResultat>& e,
                               uint32_t, bool) override {
        TBaseXiOV& b = *BaseOV();
        n.Ident = a.Ident;
        n.NumeroCivilite =
            IdentDepuisNumero(b.Objet<TXiCivilite>(), a.NumeroCivilite, false, 0, false, e, Table());
        n.Nom = a.Nom;
        n.Prenoms = a.Prenoms;
        n.Email = a.Email;
        n.TelephoneFixe = a.TelephoneFixe;
        n.TelephonePortable.Indicatif = a.TelephonePortable.Indicatif;
        n.TelephonePortable.Numero = a.TelephonePortable.Numero;
        n.Fax = a.Fax;
        n.NumeroEntreprise =
            IdentDepuisNumero(b.Objet<TXiEntreprise>(), a.NumeroEntreprise, false, 0, false, e, Table());
        n.NumeroFonction = IdentDepuisNumero(b.Objet<TXiFonctionDansEntreprise>(), a.NumeroFonction, false, 0,
                                             false, e, Table());
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d{
            u"ORV_MAITREDESTAGE"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"IDENTCIVILITE"_qs, G::Reference},
             {u"NOM"_qs, G::Chaine, 30},
             {u"PRENOMS"_qs, G::Chaine, 30},
             {u"EMAIL"_qs, G::Chaine, 30},
             {u"TELEPHONEFIXE"_qs, G::Chaine, 20},
             {u"TELEPHONEPORTABLEINDICATIF"_qs, G::Chaine, 20},
             {u"TELEPHONEPORTABLENUMERO"_qs, G::Chaine, 20},
             {u"FAX"_qs, G::Chaine, 20},
             {u"IDENTENTREPRISE"_qs, G::Reference},
             {u"IDENTFONCTION"_qs, G::Reference}},
            {{u"FK_MAITREDESTAGECIVILITE"_qs, u"IDENTCIVILITE"_qs, u"TXiCivilite"_qs},
             {u"FK_MAITREDESTAGEENTREPRISE"_qs, u"IDENTENTREPRISE"_qs, u"TXiEntreprise"_qs},
             {u"FK_MAITREDESTAGEFONCTION"_qs, u"IDENTFONCTION"_qs, u"TXiFonctionDansEntreprise"_qs}},
            {{u"IX_ORV_MAITREDESTAGE"_qs, true, {u"NOM"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetMaitreDeStage*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"IDENTCIVILITE"_qs, n.NumeroCivilite);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom);
        RemplirColonneSQLNet(c, u"PRENOMS"_qs, n.Prenoms);
        RemplirColonneSQLNet(c, u"EMAIL"_qs, n.Email);
        RemplirColonneSQLNet(c, u"TELEPHONEFIXE"_qs, n.TelephoneFixe);
        RemplirColonneSQLNet(c, u"TELEPHONEPORTABLEINDICATIF"_qs, n.TelephonePortable.Indicatif);
        RemplirColonneSQLNet(c, u"TELEPHONEPORTABLENUMERO"_qs, n.TelephonePortable.Numero);
        RemplirColonneSQLNet(c, u"FAX"_qs, n.Fax);
        RemplirColonneSQLNet(c, u"IDENTENTREPRISE"_qs, n.NumeroEntreprise);
        RemplirColonneSQLNet(c, u"IDENTFONCTION"_qs, n.NumeroFonction);
    }
};

// --- internships ---

using TNetStage_Base = TNetXiOVForme<TypeStage, TypeNetStage>;
class TNetStage : public TNetStage_Base {
    ORV_CLASSE(TNetStage, TNetXiOV)
public:
    using TNetStage_Base::TNetStage_Base;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiEleve, TXiEntreprise, TXiMaitreDeStage>(ALecture);
    }
    void ConvertirNetEnArticle(const TypeNetStage& n, TypeStage& a, Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *BaseOV();
        a.Ident = n.Ident;
        a.NumeroEtudiant =
            NumeroDepuisIdent(b.Objet<TXiEleve>(), n.NumeroEtudiant, false, 0, false, e, Table());
        a.NumeroEntreprise =
            NumeroDepuisIdent(b.Objet<TXiEntreprise>(), n.NumeroEntreprise, false, 0, false, e, Table());
        a.NumeroMaitreDeStage = NumeroDepuisIdent(b.Objet<TXiMaitreDeStage>(), n.NumeroMaitreDeStage, false,
                                                  0, false, e, Table());
        a.Sujet = n.Sujet;
    }
    void ConvertirArticleEnNet(const TypeStage& a, TypeNetStage& n, Ref<IResultat>& e, uint32_t,
                               bool) override {
        TBaseXiOV& b = *BaseOV();
        n.Ident = a.Ident;
        n.NumeroEtudiant =
            IdentDepuisNumero(b.Objet<TXiEleve>(), a.NumeroEtudiant, false, 0, false, e, Table());
        n.NumeroEntreprise =
            IdentDepuisNumero(b.Objet<TXiEntreprise>(), a.NumeroEntreprise, false, 0, false, e, Table());
        n.NumeroMaitreDeStage = IdentDepuisNumero(b.Objet<TXiMaitreDeStage>(), a.NumeroMaitreDeStage, false,
                                                  0, false, e, Table());
        n.Sujet = a.Sujet;
    }
    // A student may have several internships: the index on the student is not unique.
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d{
            u"ORV_STAGE"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"IDENTETUDIANT"_qs, G::Reference},
             {u"IDENTENTREPRISE"_qs, G::Reference},
             {u"IDENTMAITREDESTAGE"_qs, G::Reference},
             {u"SUJET"_qs, G::Chaine, 60}},
            {{u"FK_STAGEETUDIANT"_qs, u"IDENTETUDIANT"_qs, u"TXiEleve"_qs},
             {u"FK_STAGEENTREPRISE"_qs, u"IDENTENTREPRISE"_qs, u"TXiEntreprise"_qs},
             {u"FK_STAGEMAITREDESTAGE"_qs, u"IDENTMAITREDESTAGE"_qs, u"TXiMaitreDeStage"_qs}},
            {{u"IX_ORV_STAGE"_qs, false, {u"IDENTETUDIANT"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetStage*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"IDENTETUDIANT"_qs, n.NumeroEtudiant);
        RemplirColonneSQLNet(c, u"IDENTENTREPRISE"_qs, n.NumeroEntreprise);
        RemplirColonneSQLNet(c, u"IDENTMAITREDESTAGE"_qs, n.NumeroMaitreDeStage);
        RemplirColonneSQLNet(c, u"SUJET"_qs, n.Sujet);
    }
};

// --- date ranges of internships ---

using TNetDatesDeStage_Base = TNetXiOVForme<TypeDatesDeStage, TypeNetDatesDeStage>;
class TNetDatesDeStage : public TNetDatesDeStage_Base {
    ORV_CLASSE(TNetDatesDeStage, TNetXiOV)
public:
    using TNetDatesDeStage_Base::TNetDatesDeStage_Base;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override { return Consulter<TXiStage>(ALecture); }
    void ConvertirNetEnArticle(const TypeNetDatesDeStage& n, TypeDatesDeStage& a, Ref<IResultat>& e,
                               bool) override {
        a.Ident = n.Ident;
        a.NumeroStage =
            NumeroDepuisIdent(BaseOV()->Objet<TXiStage>(), n.NumeroStage, false, 0, false, e, Table());
        a.DateDebut = n.DateDebut;
        a.DateFin = n.DateFin;
    }
    void ConvertirArticleEnNet(const TypeDatesDeStage& a, TypeNetDatesDeStage& n, Ref<IResultat>& e, uint32_t,
                               bool) override {
        n.Ident = a.Ident;
        n.NumeroStage =
            IdentDepuisNumero(BaseOV()->Objet<TXiStage>(), a.NumeroStage, false, 0, false, e, Table());
        n.DateDebut = a.DateDebut;
        n.DateFin = a.DateFin;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d{u"ORV_DATESDESTAGE"_qs,
                                          {{u"IDENT"_qs, G::Cardinal, 0, true},
                                           {u"IDENTSTAGE"_qs, G::Reference},
                                           {u"DATEDEBUT"_qs, G::Date},
                                           {u"DATEFIN"_qs, G::Date}},
                                          {{u"FK_DATESDESTAGESTAGE"_qs, u"IDENTSTAGE"_qs, u"TXiStage"_qs}},
                                          {{u"IX_ORV_DATESDESTAGE_DTDEB"_qs, false, {u"DATEDEBUT"_qs}},
                                           {u"IX_ORV_DATESDESTAGE_STAGE"_qs, false, {u"IDENTSTAGE"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetDatesDeStage*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"IDENTSTAGE"_qs, n.NumeroStage);
        RemplirColonneSQLNet(c, u"DATEDEBUT"_qs, double(n.DateDebut));
        RemplirColonneSQLNet(c, u"DATEFIN"_qs, double(n.DateFin));
    }
};

// --- documents of internships ---

using TNetDocumentDeStage_Base = TNetXiOVForme<TypeDocumentDeStage, TypeNetDocumentDeStage>;
class TNetDocumentDeStage : public TNetDocumentDeStage_Base {
    ORV_CLASSE(TNetDocumentDeStage, TNetXiOV)
public:
    using TNetDocumentDeStage_Base::TNetDocumentDeStage_Base;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiStage, TXiFichierExterne>(ALecture);
    }
    // A document belongs to an internship and stores a file: a zero reference to either
    // is reported like a missing one.
    void ConvertirNetEnArticle(const TypeNetDocumentDeStage& n, TypeDocumentDeStage& a, Ref<IResultat>& e,
                               bool) override {
        TBaseXiOV& b = *BaseOV();
        a.Ident = n.Ident;
        a.NumeroStage = NumeroDepuisIdent(b.Objet<TXiStage>(), n.IdentStage, true, 0, false, e, Table());
        a.NumeroFichierExterne = NumeroDepuisIdent(b.Objet<TXiFichierExterne>(), n.IdentFichierExterne, true,
                                                   0, false, e, Table());
        a.PathOriginalSurClient = n.PathOriginalSurClient;
    }
    void ConvertirArticleEnNet(const TypeDocumentDeStage& a, TypeNetDocumentDeStage& n, Ref<IResultat>& e,
                               uint32_t, bool) override {
        TBaseXiOV& b = *BaseOV();
        n.Ident = a.Ident;
        n.IdentStage = IdentDepuisNumero(b.Objet<TXiStage>(), a.NumeroStage, true, 0, false, e, Table());
        n.IdentFichierExterne = IdentDepuisNumero(b.Objet<TXiFichierExterne>(), a.NumeroFichierExterne, true,
                                                  0, false, e, Table());
        n.PathOriginalSurClient = a.PathOriginalSurClient;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d{
            u"ORV_DOCUMENTDESTAGE"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"IDENTSTAGE"_qs, G::Reference, 0, true},
             {u"IDENTFICHIEREXTERNE"_qs, G::Reference, 0, true},
             {u"PATHORIGINALSURCLIENT"_qs, G::Chaine, 255}},
            {{u"FK_DOCUMENTDESTAGESTAGE"_qs, u"IDENTSTAGE"_qs, u"TXiStage"_qs},
             {u"FK_DOCUMENTDESTAGEFICHIEREXT"_qs, u"IDENTFICHIEREXTERNE"_qs, u"TXiFichierExterne"_qs}},
            {}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetDocumentDeStage*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"IDENTSTAGE"_qs, n.IdentStage);
        RemplirColonneSQLNet(c, u"IDENTFICHIEREXTERNE"_qs, n.IdentFichierExterne);
        RemplirColonneSQLNet(c, u"PATHORIGINALSURCLIENT"_qs, n.PathOriginalSurClient);
    }
};

// The net form N under its tag; there is no older one.
template <class N>
void DeclarerFormeStage(const char16_t* ATag) {
    const QString tag = QString::fromUtf16(ATag);
    DeclarerFormeNetTableOV(
        tag, [tag](TNetBaseOV&, const TypeVersion&) { return InstanciateurNetXiOV<N>(tag, cVersionStages); });
}

}  // namespace net_stages

void DeclarerFormesNetStages() {
    using namespace net_stages;
    DeclarerFormeStage<TNetActiviteEntreprise>(u"ACTIVITEENTREPRISE");
    DeclarerFormeStage<TNetFonctionDansEntreprise>(u"FONCTIONDANSENTREPRISE");
    DeclarerFormeStage<TNetEntreprise>(u"ENTREPRISE");
    DeclarerFormeStage<TNetMaitreDeStage>(u"MAITREDESTAGE");
    DeclarerFormeStage<TNetStage>(u"STAGE");
    DeclarerFormeStage<TNetDatesDeStage>(u"DATESDESTAGE");
    DeclarerFormeStage<TNetDocumentDeStage>(u"DOS");
}

}  // namespace orv
