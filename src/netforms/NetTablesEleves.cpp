/*
 * Turns the net records of students, guardians, student-guardian links, family links and photos
 * into the model's articles, describes their SQL tables and registers their forms by tag.
 * DeclarerFormesNetEleves is the entry: it checks the declared forms, then gives each tag a
 * function that builds a form, chosen by version for students and guardians. Current forms are
 * driven by the TCorrespondance lists of the header; older student records go through one
 * template, TNetEleve_Base, whose overloaded helpers absorb the differences in text, address and
 * telephone. That template keeps its references from one record to the next and passes one error
 * result through every step.
 */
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

// Builds three references for this one call and hands on to the overload below, so nothing they
// remember serves a second address. A caller converting many addresses should hold the references
// itself and use the other overload.
void TAdresseNetHelper::NetAdresseToAdresse(TBaseXiOV& ABase, TXiClientServeur_* ATable,
                                            Ref<IResultat>& AErreur, TypeAdresse& AAdresse,
                                            const TypeNetAdresse& ANet) {
    TTableReferencee lieux(ABase.Objet<TXiLieu>()), pays(ABase.Objet<TXiPays>()),
        provinces(ABase.Objet<TXiProvince>());
    NetAdresseToAdresse(lieux, pays, provinces, ATable, AErreur, AAdresse, ANet);
}

// Texts are assigned as they stand; the three idents become numbers through NumeroDepuisIdent,
// with 0 as the fallback. The references belong to the caller, who may pass the same ones for
// address after address.
void TAdresseNetHelper::NetAdresseToAdresse(TTableReferencee& ALieux, TTableReferencee& APays,
                                            TTableReferencee& AProvinces, TXiClientServeur_* ATable,
                                            Ref<IResultat>& AErreur, TypeAdresse& AAdresse,
                                            const TypeNetAdresse& ANet) {
    AAdresse.Adresse1 = ANet.Adresse1;
    AAdresse.Adresse2 = ANet.Adresse2;
    AAdresse.Adresse3 = ANet.Adresse3;
    AAdresse.Adresse4 = ANet.Adresse4;
    AAdresse.CodePostal = ANet.CodePostal;
    // Place, country and province are resolved in this order into the same AErreur, so what is
    // reported for one address follows it too.
    AAdresse.Ville = NumeroDepuisIdent(ALieux, ANet.IdentLieu, false, 0, true, AErreur, ATable);
    AAdresse.NumeroPays = NumeroDepuisIdent(APays, ANet.IdentPays, false, 0, true, AErreur, ATable);
    AAdresse.NumeroProvince =
        NumeroDepuisIdent(AProvinces, ANet.IdentProvince, false, 0, true, AErreur, ATable);
}

// Widens the older record into a current one and lets the current helper do the rest, so both
// versions follow the same rules for missing references. IdentProvince is not assigned: it keeps
// the default it has in TypeNetAdresse.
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
    // Reset first: after a failed read, the fields not yet reached hold their defaults rather than
    // values from an earlier address.
    ANet = {};
    // The order of this list is the order of the reads: four lines, then the postcode. A negative
    // return means failure, and the idents are read only once all five texts have succeeded.
    for (QString* s : {&ANet.Adresse1, &ANet.Adresse2, &ANet.Adresse3, &ANet.Adresse4, &ANet.CodePostal})
        if (AFormatter->ReadString(*s) < 0) return false;
    // The && stops at the first failure: if the place cannot be read, the country is not
    // attempted.
    return AFormatter->ReadLongWord(ANet.IdentLieu) >= 0 && AFormatter->ReadLongWord(ANet.IdentPays) >= 0;
}

// Strips one leading "+" at most: "+33" gives "33", "33" comes back unchanged, and "++33" would
// give "+33". An empty text stays empty.
QString IndicatifSansPlus(const QString& AIndicatif) {
    return AIndicatif.startsWith(u'+') ? AIndicatif.mid(1) : AIndicatif;
}

// Overload for a text the caller gives up: the sign is removed in place and the string is moved
// into the result, so no second text is built.
QString IndicatifSansPlus(QString&& AIndicatif) {
    if (AIndicatif.startsWith(u'+')) AIndicatif.remove(0, 1);
    return std::move(AIndicatif);
}

namespace {

// With the short-string overload below, lets TNetEleve_Base write one line per text field whatever
// the record holds: a QString passes through, an ANSI short string is converted.
QString TexteNetEleves(const QString& s) {
    return s;
}
// N is deduced from the field's type, so a 16, 25, 60 or 80 character field needs no overload of
// its own.
template <uint8_t N>
QString TexteNetEleves(const TypeChaineCourteAnsi<N>& s) {
    return s.VersChaine();
}

// The places, countries and provinces the addresses of a table read refer to.
struct TReferencesAdresse {
    // Places and countries serve twice for a student: for the address and for the place and
    // country of birth.
    TTableReferenceeDe<TXiLieu> Lieux;
    TTableReferenceeDe<TXiPays> Pays;
    TTableReferenceeDe<TXiProvince> Provinces;
};

// The address of the forms below 8.0.0: two lines, the postcode and the place.
void AdresseNetEleves(TReferencesAdresse&, TBaseXiOV& b, TXiClientServeur_* t, Ref<IResultat>& e,
                      TypeAdresse& a, const TypeNetAdresseEleveAvant7_0_2& n) {
    // This record has no third or fourth line, country or province: those fields of the article
    // are not touched and keep what it held on entry.
    a.Adresse1 = n.Adresse1.VersChaine();
    a.Adresse2 = n.Adresse2.VersChaine();
    a.CodePostal = n.CodePostal.VersChaine();
    // The place is looked up through the base's table directly; the TReferencesAdresse parameter
    // is unnamed and exists so that the three overloads can be called alike.
    a.Ville = NumeroDepuisIdent(b.Objet<TXiLieu>(), n.IdentLieu, false, 0, true, e, t);
}
void AdresseNetEleves(TReferencesAdresse&, TBaseXiOV& b, TXiClientServeur_* t, Ref<IResultat>& e,
                      TypeAdresse& a, const TypeNetAdresseAvant_8_0_5& n) {
    // Goes through the helper that takes the base, which builds its own references for each
    // address; the remembered ones are not used here either.
    TAdresseNetHelperAvant_8_0_5::NetAdresseToAdresse(b, t, e, a, n);
}
// The one overload that uses the remembered references: Pour ties each to the base before the
// helper resolves with it.
void AdresseNetEleves(TReferencesAdresse& r, TBaseXiOV& b, TXiClientServeur_* t, Ref<IResultat>& e,
                      TypeAdresse& a, const TypeNetAdresse& n) {
    TAdresseNetHelper::NetAdresseToAdresse(r.Lieux.Pour(&b), r.Pays.Pour(&b), r.Provinces.Pour(&b), t, e, a,
                                           n);
}
// The oldest record has a single text for the mobile and no prefix field, so the prefix is a
// constant and the whole text becomes the number.
void TelephoneNetEleves(TypeTelephoneEleve& a, const TypeNetTelephoneEleveAvant7_0_2& n) {
    a.Fixe = n.Fixe.VersChaine();
    a.Portable.Numero = n.Portable.VersChaine();
    a.Portable.Indicatif = u"+33"_qs;
}
void TelephoneNetEleves(TypeTelephoneEleve& a, const TypeNetTelephoneEleveAvant7_0_5& n) {
    a.Fixe = n.Fixe.VersChaine();
    // Converted to a QString first, then stripped, so "+33" in the record becomes "33" in the
    // article. The temporary selects the overload that edits in place.
    a.Portable.Indicatif = IndicatifSansPlus(n.Portable.Indicatif.VersChaine());
    a.Portable.Numero = n.Portable.Numero.VersChaine();
}
void TelephoneNetEleves(TypeTelephoneEleve& a, const TypeNetTelephoneEleve& n) {
    a.Fixe = n.Fixe;
    // The record is const, so this picks the copying overload and leaves the record's own text
    // intact.
    a.Portable.Indicatif = IndicatifSansPlus(n.Portable.Indicatif);
    a.Portable.Numero = n.Portable.Numero;
}

// The tables an older student form's conversion refers to, remembered as it goes.
struct TReferencesEleve {
    // Addresses carries the places and countries too, so the birth fields reuse what the address
    // lookups have already remembered.
    TTableReferenceeDe<TXiCivilite> Civilites;
    TTableReferenceeDe<TXiCopieUtilisateur> CopiesUtilisateur;
    TTableReferenceeDe<TXiModaliteAdmission> ModalitesAdmission;
    TReferencesAdresse Adresses;
};

// Reading of the older student forms, in the order of the current one: civility, texts,
// address, telephone, birth and year, owner, then admission mode, country and place of
// birth; every reference with default 0. They had no login: one is made from the name;
// their stored password is never read.
template <class TNet>
class TNetEleve_Base : public TNetXiOVForme<TypeEleve, TNet, false> {
    using Parent = TNetXiOVForme<TypeEleve, TNet, false>;

public:
    using Parent::Parent;
    // Converts one record of whichever older form TNet is. Fields that some forms lack are tested
    // with requires inside if constexpr: where the field is missing the line is dropped at compile
    // time and the article keeps its value. The tests go by field name, so renaming an optional
    // field in a record would still compile and silently stop copying it.
    void ConvertirNetEnArticle(const TNet& n, TypeEleve& a, Ref<IResultat>& e, bool) override {
        TReferencesEleve& R = FReferences;
        TBaseXiOV& b = *this->BaseOV();
        TXiClientServeur_* t = this->Table();
        // Captures the error result by reference, so every reference of the student reports into
        // the same e. A reference that is not found gives 0.
        const auto avecDefaut = [&](TTableReferencee& ARef, uint32_t AIdent) {
            return NumeroDepuisIdent(ARef, AIdent, false, 0, true, e, t);
        };
        a.Ident = n.Ident;
        // Absent from the two oldest records, those used below 7.0.2 and 7.0.5.
        if constexpr (requires { n.IdentCivilite; })
            a.NumeroCivilite = avecDefaut(R.Civilites.Pour(&b), n.IdentCivilite);
        a.Identifiant = TexteNetEleves(n.Identifiant);
        // Present only in the records whose texts are QString, hence the plain copy without
        // TexteNetEleves.
        if constexpr (requires { n.IdentifiantCAS; }) a.IdentifiantCAS = n.IdentifiantCAS;
        a.Nom = TexteNetEleves(n.Nom);
        a.NomJF = TexteNetEleves(n.NomJF);
        a.Prenom = TexteNetEleves(n.Prenom);
        // Reads a.Nom, not the record, so it must stay below the line that sets the name.
        a.IdentifiantConnexion = b.Objet<TXiEleve>()->IdentifiantConnexionLibre(a.Nom);
        a.MotDePasse.clear();
        // The type of n.Adresse picks the overload: short strings below 8.0.0, QString without a
        // province up to 8.0.4, the current address from 8.0.5.
        AdresseNetEleves(R.Adresses, b, t, e, a.Adresse, n.Adresse);
        TelephoneNetEleves(a.Telephone, n.Telephone);
        a.NumeroNational = TexteNetEleves(n.NumeroNational);
        // All the older forms share the current birth sub-record, so date and sex are copied
        // directly; its two references wait until the end of the method.
        a.InfoNaissance.Date = n.InfoNaissance.Date;
        a.InfoNaissance.Sexe = n.InfoNaissance.Sexe;
        a.InfoAnnee.Redoublant = n.InfoAnnee.Redoublant;
        a.InfoAnnee.Cursus = TexteNetEleves(n.InfoAnnee.Cursus);
        a.Email = TexteNetEleves(n.Email);
        a.EstPublie = n.EstPublie;
        // Missing from the oldest record only; the flag below exists only from 8.0.0 on.
        if constexpr (requires { n.AvecReceptionSMS; }) a.AvecReceptionSMS = n.AvecReceptionSMS;
        if constexpr (requires { n.DestinataireEnvoiInfo; })
            a.DestinataireEnvoiInfo = n.DestinataireEnvoiInfo;
        // Below 8.0.0 the owner is stored as a login in a fixed array of 36 bytes, later as an
        // ident. All 36 bytes are passed on, with no trimming here; the cast is needed because the
        // array holds uint8_t and the view wants char.
        if constexpr (requires { n.LoginProprietaire; })
            a.Proprietaire = NumeroCopieUtilisateurDepuisLogin(
                b, QByteArrayView(reinterpret_cast<const char*>(n.LoginProprietaire.data()),
                                  qsizetype(n.LoginProprietaire.size())));
        else
            a.Proprietaire = avecDefaut(R.CopiesUtilisateur.Pour(&b), n.IdentProprietaire);
        a.InfoAnnee.NumeroModaliteAdmission =
            avecDefaut(R.ModalitesAdmission.Pour(&b), n.InfoAnnee.IdentModaliteAdmission);
        // The country of the birth sub-record is what fills the nationality; the article gets no
        // separate country of birth.
        a.InfoNaissance.Nationalite = avecDefaut(R.Adresses.Pays.Pour(&b), n.InfoNaissance.IdentPays);
        a.InfoNaissance.NumeroLieu = avecDefaut(R.Adresses.Lieux.Pour(&b), n.InfoNaissance.IdentLieu);
    }

private:
    // A member, not a local of the conversion: it has to outlive one record for the remembered
    // references to be of use to the next.
    TReferencesEleve FReferences;
};

// The sex column shows its own texts.
QString TexteSexeSQL(bool AFeminin) {
    // Both texts, 7 and 8 characters long, fit the 10 given to the NAISSANCESEXE column; a longer
    // wording needs a wider column.
    return AFeminin ? u"Feminin"_qs : u"Masculin"_qs;
}

// The current form has no written conversion: it follows the field list in
// TCorrespondance<TypeEleve, TypeNetEleve>.
ORV_FORME_DECLAREE(TNetEleve, TypeEleve, TypeNetEleve);

// Makes one named class per older record; the conversion is all inherited from the template. The
// final semicolon is left to the place of use.
#define ORV_NET_ELEVE_ANCIEN(Classe, TNet)       \
    class Classe : public TNetEleve_Base<TNet> { \
        ORV_CLASSE(Classe, TNetXiOV)             \
    public:                                      \
        using TNetEleve_Base::TNetEleve_Base;    \
    }
// Short strings, one mobile text, no civility and no SMS flag.
ORV_NET_ELEVE_ANCIEN(TNetEleveAvant7_0_2, TypeNetEleveAvant7_0_2);
// Adds the separate mobile prefix and the SMS flag.
ORV_NET_ELEVE_ANCIEN(TNetEleveAvant7_0_5, TypeNetEleveAvant7_0_5);
// Adds the civility.
ORV_NET_ELEVE_ANCIEN(TNetEleveAvant8_0_0, TypeNetEleveAvant8_0_0);
// Texts become QString; the CAS identifier, the owner's ident and the send-information flag
// appear.
ORV_NET_ELEVE_ANCIEN(TNetEleveAvant_8_0_5, TypeNetEleveAvant_8_0_5);
// Differs from the form before it by its address alone, which gains the province.
ORV_NET_ELEVE_ANCIEN(TNetEleveAvant_9_0_0, TypeNetEleveAvant_9_0_0);

// --- guardians and their links ---

ORV_FORME_DECLAREE(TNetResponsable, TypeResponsable, TypeNetResponsable);
// The older guardian forms are declared from field lists as well, but their TCorrespondance has no
// SQL(): the table is described by the current form alone.
ORV_FORME_DECLAREE_ANCIENNE(TNetResponsableAvant_10_0_0, TypeResponsable, TypeNetResponsableAvant_10_0_0);
ORV_FORME_DECLAREE_ANCIENNE(TNetResponsableAvant_8_0_5, TypeResponsable, TypeNetResponsableAvant_8_0_5);
ORV_FORME_DECLAREE(TNetRelationEleveResponsable, TypeRelationEleveResponsable,
                   TypeNetRelationEleveResponsable);

// --- family links, photos ---

ORV_FORME_DECLAREE(TNetLienParente, TypeLienParente, TypeNetLienParente);

// The conversion sets every field: the record read needs no empty article first.
class TNetPhoto final : public TFormeDeclaree<TypePhoto, TypeNetPhoto> {
    ORV_CLASSE(TNetPhoto, TNetXiOV)
    ORV_LIGNE_ET_ECRITURE_DECLAREES(TypePhoto, TypeNetPhoto)
    using TFormeDeclaree::TFormeDeclaree;

protected:
    // Left empty on purpose: a field added to TypePhoto must also get an entry in Champs, or it
    // would keep whatever the article held before the read.
    void PreparerArticleLu(void*) override {}
};

}  // namespace

// Built in three steps so that the address columns, shared with the guardians, land between PRENOM
// and TELEPHONEFIXE.
TDescriptionSQLDeclaree TCorrespondance<TypeEleve, TypeNetEleve>::SQL() {
    using NN = TypeNetInfoNaissance;
    using NA = TypeNetInfoAnnee;
    using NT = TypeNetTelephoneEleve;
    // Foreign keys and the index name their columns by text, and several of these, such as
    // IDENTLIEU or NAISSANCEDATE, are only added further down. Renaming a column means changing it
    // in both places.
    TDescriptionSQLDeclaree d{
        u"ORV_ETUDIANT",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true),
         Colonne<N>(u"IDENTIFIANTCONNEXION", &N::IdentifiantConnexion, 80),
         Colonne<N>(u"IDENTIFIANT", &N::Identifiant, 80),
         Colonne<N>(u"IDENTIFIANTCAS", &N::IdentifiantCAS, 80),
         Colonne<N>(u"IDENTCIVILITE", &N::IdentCivilite), Colonne<N>(u"NOM", &N::Nom, 30, true),
         Colonne<N>(u"NOMJF", &N::NomJF, 30), Colonne<N>(u"PRENOM", &N::Prenom, 25)},
        {{u"FK_ETUDIANTCIVILITE", u"IDENTCIVILITE"},
         {u"FK_ETUDIANTLIEU", u"IDENTLIEU"},
         {u"FK_ETUDIANTPAYS", u"IDENTPAYS"},
         {u"FK_ETUDIANTPROVINCE", u"IDENTPROVINCE"},
         {u"FK_ETUDIANTNAISSANCELIEU", u"NAISSANCEIDENTLIEU"},
         {u"FK_ETUDIANTNAISSANCEPAYS", u"NAISSANCEIDENTPAYS"},
         {u"FK_ETUDIANTMODALITEADMISSION", u"IDENTMODALITEADMISSION"},
         {u"FK_ETUDIANTPROPRIETAIRE", u"IDENTPROPRIETAIRE"}},
        {{u"IX_ORV_ETUDIANT"_qs, true, {u"NOM"_qs, u"PRENOM"_qs, u"NAISSANCEDATE"_qs}}}};
    // Brings the eight columns from ADRESSE1 to IDENTPROVINCE, three of which the foreign keys
    // above rely on.
    const std::vector<forme::TColonneDeclaree> adresse = ColonnesAdresseEleves<N>();
    d.Colonnes.insert(d.Colonnes.end(), adresse.begin(), adresse.end());
    // The password has no column.
    d.Colonnes.insert(
        d.Colonnes.end(),
        {Colonne<N>(u"TELEPHONEFIXE", Chemin(&N::Telephone, &NT::Fixe), 20),
         Colonne<N>(u"TELEPHONEPORTABLEINDICATIF",
                    Chemin(&N::Telephone, &NT::Portable, &TypeNetTelephonePortable::Indicatif), 20),
         Colonne<N>(u"TELEPHONEPORTABLENUMERO",
                    Chemin(&N::Telephone, &NT::Portable, &TypeNetTelephonePortable::Numero), 20),
         Colonne<N>(u"NUMERONATIONAL", &N::NumeroNational, 16),
         ColonneDate<N>(u"NAISSANCEDATE", Chemin(&N::InfoNaissance, &NN::Date)),
         Colonne<N>(u"NAISSANCEIDENTLIEU", Chemin(&N::InfoNaissance, &NN::IdentLieu)),
         Colonne<N>(u"NAISSANCEIDENTPAYS", Chemin(&N::InfoNaissance, &NN::IdentPays)),
         ColonneTexte<N>(u"NAISSANCESEXE", Chemin(&N::InfoNaissance, &NN::Sexe), 10, &TexteSexeSQL),
         Colonne<N>(u"REDOUBLANT", Chemin(&N::InfoAnnee, &NA::Redoublant)),
         Colonne<N>(u"CURSUS", Chemin(&N::InfoAnnee, &NA::Cursus), 60),
         Colonne<N>(u"IDENTMODALITEADMISSION", Chemin(&N::InfoAnnee, &NA::IdentModaliteAdmission)),
         Colonne<N>(u"EMAIL", &N::Email, 60), Colonne<N>(u"ESTPUBLIE", &N::EstPublie),
         Colonne<N>(u"AVECRECEPTIONSMS", &N::AvecReceptionSMS),
         Colonne<N>(u"DESTENVOIINFO", &N::DestinataireEnvoiInfo),
         Colonne<N>(u"IDENTPROPRIETAIRE", &N::IdentProprietaire)});
    return d;
}

// N is defined here because this specialisation, unlike the student's, has no such alias in its
// struct. PortableModifie travels in the net record but gets no column.
TDescriptionSQLDeclaree TCorrespondance<TypeResponsable, TypeNetResponsable>::SQL() {
    using N = TypeNetResponsable;
    using NP = TypeNetTelephonePortable;
    // ADRESSE1 in the index, like the last three foreign keys, refers to columns that the shared
    // address list adds below.
    TDescriptionSQLDeclaree d{
        u"ORV_RESPONSABLE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 30, true),
         Colonne<N>(u"PRENOMS", &N::Prenoms, 30, true), Colonne<N>(u"IDENTCIVILITE", &N::IdentCivilite),
         Colonne<N>(u"IDENTSITUATION", &N::IdentSituation),
         Colonne<N>(u"IDENTPROFESSION", &N::IdentProfession)},
        {{u"FK_RESPONSABLECIVILITE", u"IDENTCIVILITE"},
         {u"FK_RESPONSABLESITUATION", u"IDENTSITUATION"},
         {u"FK_RESPONSABLEPROFESSION", u"IDENTPROFESSION"},
         {u"FK_RESPONSABLELIEU", u"IDENTLIEU"},
         {u"FK_RESPONSABLEPAYS", u"IDENTPAYS"},
         {u"FK_RESPONSABLEPROVINCE", u"IDENTPROVINCE"}},
        {{u"IX_ORV_RESPONSABLE"_qs, true, {u"NOM"_qs, u"PRENOMS"_qs, u"ADRESSE1"_qs, u"IDENTCIVILITE"_qs}}}};
    // The same list as for students, so both tables show an address under the same names and
    // widths.
    const std::vector<forme::TColonneDeclaree> adresse = ColonnesAdresseEleves<N>();
    d.Colonnes.insert(d.Colonnes.end(), adresse.begin(), adresse.end());
    d.Colonnes.insert(
        d.Colonnes.end(),
        {Colonne<N>(u"EMAIL", &N::EMail, 60), Colonne<N>(u"TELEPHONEFIXE", &N::TelephoneFixe, 20),
         Colonne<N>(u"TELEPHONEPORTABLEINDICATIF", Chemin(&N::TelephonePortable, &NP::Indicatif), 20),
         Colonne<N>(u"TELEPHONEPORTABLENUMERO", Chemin(&N::TelephonePortable, &NP::Numero), 20),
         Colonne<N>(u"TELEPHONEBUREAU", &N::TelephoneBureau, 20), Colonne<N>(u"SMSAUTORISE", &N::SMSAutorise),
         Colonne<N>(u"DESTINATAIREENVOIINFO", &N::DestinataireEnvoiInfo)});
    return d;
}

TDescriptionSQLDeclaree
TCorrespondance<TypeRelationEleveResponsable, TypeNetRelationEleveResponsable>::SQL() {
    // Both indexes start with the student, one going on with the guardian and the other with the
    // level. The last text, the PK name, is given for this table alone.
    return {
        u"ORV_REL_ETUDIANTRESPONSABLE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NIVEAU", &N::Niveau, 0, true),
         Colonne<N>(u"IDENTETUDIANT", &N::IdentEleve), Colonne<N>(u"IDENTRESPONSABLE", &N::IdentResponsable),
         Colonne<N>(u"IDENTLIENPARENTE", &N::IdentLienParente),
         Colonne<N>(u"DESTINATAIREBULLETIN", &N::DestinataireBulletin),
         Colonne<N>(u"DESTINATAIRECOURRIER", &N::DestinataireCourrier)},
        {{u"FK_RELETUDIANTRESPETUDIANT", u"IDENTETUDIANT"},
         {u"FK_RELETUDIANTRESPRESPONSABLE", u"IDENTRESPONSABLE"},
         {u"FK_RELETUDIANTRESPLIENPARENTE", u"IDENTLIENPARENTE"}},
        {{u"IX_ORV_RELETUDIANTRESP"_qs, true, {u"IDENTETUDIANT"_qs, u"IDENTRESPONSABLE"_qs}},
         {u"IX_ORV_RELETUDIANTNIVEAU"_qs, true, {u"IDENTETUDIANT"_qs, u"NIVEAU"_qs}}},
        u"PK_ORV_RELETUDIANTRESPONSABLE"_qs};
}

TDescriptionSQLDeclaree TCorrespondance<TypeLienParente, TypeNetLienParente>::SQL() {
    // The empty braces stand for the foreign keys, of which there are none; they are needed
    // because the index list comes after them by position.
    return {u"ORV_LIENPARENTE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"LIBELLE", &N::Libelle, 50)},
            {},
            {{u"IX_ORV_LIENPARENTE"_qs, true, {u"LIBELLE"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypePhoto, TypeNetPhoto>::SQL() {
    // Here it is the index list that is empty, while the two foreign keys match the two references
    // that the conversion requires.
    return {u"ORV_PHOTO",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTELEVE", &N::IdentEleve, 0, true),
             Colonne<N>(u"IDENTFICHIEREXTERNE", &N::IdentFichierExterne, 0, true),
             Colonne<N>(u"PATHORIGINALSURCLIENT", &N::PathOriginalSurClient, 255)},
            {{u"FK_PHOTO", u"IDENTELEVE"}, {u"FK_PHOTOFICHIEREXT", u"IDENTFICHIEREXTERNE"}},
            {}};
}

// Checks the declared forms before registering anything. The five older student forms are not in
// the checks: they have a written conversion instead of a field list.
void DeclarerFormesNetEleves() {
    VerifierFormeDeclaree<TNetEleve>();
    VerifierFormeDeclaree<TNetResponsable>();
    VerifierFormeDeclaree<TNetResponsableAvant_10_0_0>();
    VerifierFormeDeclaree<TNetResponsableAvant_8_0_5>();
    VerifierFormeDeclaree<TNetRelationEleveResponsable>();
    VerifierFormeDeclaree<TNetLienParente>();
    VerifierFormeDeclaree<TNetPhoto>();
    // Each version in the list is the first one its form no longer covers, as the names say. So
    // 7.0.3 is past 7.0.2 but below 7.0.5 and gets TNetEleveAvant7_0_5; 8.0.4 gets
    // TNetEleveAvant_8_0_5, 8.0.5 gets TNetEleveAvant_9_0_0, and 9.0.0 or later gets TNetEleve.
    // Keep the list in ascending order.
    DeclarerFormeNetTableOV(u"ELEVE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"ELEVE"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetEleve>(tag),
                                      {{{7, 0, 2}, InstanciateurNetXiOV<TNetEleveAvant7_0_2>(tag)},
                                       {{7, 0, 5}, InstanciateurNetXiOV<TNetEleveAvant7_0_5>(tag)},
                                       {{8, 0, 0}, InstanciateurNetXiOV<TNetEleveAvant8_0_0>(tag)},
                                       {{8, 0, 5}, InstanciateurNetXiOV<TNetEleveAvant_8_0_5>(tag)},
                                       {{9, 0, 0}, InstanciateurNetXiOV<TNetEleveAvant_9_0_0>(tag)}});
    });
    // Two thresholds: 8.0.4 takes the form without a province, 8.0.5 up to the last version before
    // 10.0.0 the one that still carries EMailModifier, and 10.0.0 the current one.
    DeclarerFormeNetTableOV(u"RSP"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RSP"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetResponsable>(tag, "8.0.0.0"),
            {{{8, 0, 5}, InstanciateurNetXiOV<TNetResponsableAvant_8_0_5>(tag, "8.0.0.0")},
             {{10, 0, 0}, InstanciateurNetXiOV<TNetResponsableAvant_10_0_0>(tag, "8.0.0.0")}});
    });
    // One form for every version, so the version parameter is unnamed; the same holds for LPA and
    // PHO.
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
