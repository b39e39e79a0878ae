/*
 * Creates, edits and deletes student records, with the caller's rights checked in each of the
 * three paths. Most single-field setters hand a small lambda to Modifier, which checks the right,
 * copies the row, lets the lambda change the copy and writes it back; setters that point at
 * another table go through ModifierReference first. The table variants run the single-student
 * method once per number, so a batch keeps the same rules as a single call. Login fields pass a
 * uniqueness search before the write. Deletion clears what hangs on the student, such as
 * memberships, families, messages, absences, guardians and photo, before the row itself goes.
 */
#include "services/students/ServiceEleve.h"

#include <utility>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Absences.h"
#include "model/planning/Eleve.h"
#include "model/planning/Photo.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/documents/GestionnairePhotos.h"
#include "services/documents/ServiceLettres.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/MotDePasseGenere.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"

namespace orv {

namespace {

// The option given to each nested table operation of Supprimer, as a deletion has no use for a
// batch that clears only some of the student's dependents.
constexpr auto cAnnulerSiErreur = TypeOptionOperationTableau::OOT_AnnulerSiErreur;

// The student whose field equals the text exactly; 0 when none.
template <class Index>
uint32_t EleveParTexte(TXiEleve* AEleves, Index* AIndex, QString TypeEleve::*AChamp, const QString& ATexte) {
    // The search key is a blank record with just the sought field filled in, so AChamp must be the
    // field that AIndex is built on. Passing the index of one field with the member of another
    // would search on an empty value.
    TypeEleve cle;
    cle.*AChamp = ATexte;
    std::vector<uint32_t> numeros;
    AIndex->ListeNumerosCle(&cle, 1, numeros);
    // The index only proposes candidates; the text comparison decides. A candidate that the index
    // groups with the key but whose text differs is passed over, and the first exact match wins.
    for (const uint32_t n : numeros)
        if (AEleves->GetPointeurArticleExistant(n)->*AChamp == ATexte) return n;
    // 0 stands for nobody, which lets callers test the result against 0 and against their own
    // student number.
    return 0;
}

}  // namespace

// These three tables are required at construction. The other tables are looked up when a method
// needs them, and the code allows for their being absent from the base.
TServiceEleve::TServiceEleve(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FEleves(ABaseOV->ObjetRequis<TXiEleve>()),
      FRelations(ABaseOV->ObjetRequis<TXiRelationRessourceEleve>()),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()) {}

void TServiceEleve::DeclarerProxies() {
    EnregistrerProxy(IServiceEleve::IID, NouveauProxyAuto<IServiceEleve>(), 4);
}

// ---------------------------------------------------------------------------
// Frames

template <class C>
void TServiceEleve::Modifier(uint32_t ANumeroEleve, C&& AChanger, bool ALireAvantDroit) {
    // With ALireAvantDroit, an unknown student number is reported before the right is looked at;
    // without it, a caller lacking the right is refused first, whatever the number.
    if (ALireAvantDroit) FEleves->VerifierArticle(ANumeroEleve, false);
    ExigerDroit(DroitModifierDesEtudiants(Appelant()));
    // The change is made on a copy. If AChanger raises a refusal, ModifierArticle is not reached
    // and the stored row keeps its old values.
    TypeEleve e = *FEleves->GetPointeurArticleExistant(ANumeroEleve);
    // The lambda's return type picks the behaviour at compile time. One that returns nothing is
    // always followed by a write; one that returns a bool decides itself, and false leaves the row
    // unwritten. Adding a return value to a setter's lambda therefore changes when it writes.
    if constexpr (std::is_void_v<std::invoke_result_t<C&, TypeEleve&>>) {
        AChanger(e);
        FEleves->ModifierArticle(ANumeroEleve, e);
    } else {
        if (AChanger(e)) FEleves->ModifierArticle(ANumeroEleve, e);
    }
}

// Variant of Modifier for a field that holds the number of a row in another table. A null ATable,
// meaning that the base has no such table, skips the reference check and the number is stored as
// given.
template <class C>
void TServiceEleve::ModifierReference(uint32_t ANumeroEleve, TXiClientServeur_* ATable, uint32_t ANumero,
                                      C&& AChanger) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) {
        // The reference is checked inside the lambda, hence after the right and before the field
        // changes: a caller without the right learns nothing about ANumero, and a bad reference
        // leaves the student as it was.
        if (ATable) ATable->VerifierArticle(ANumero, true);
        AChanger(e);
    });
}

// ---------------------------------------------------------------------------
// Creation and fields

void TServiceEleve::Creer(const QString& ANom, const QString& APrenom, TDateTime ADate, bool ASexe,
                          TNumero<TXiEleve>& ANumeroCree) {
    ExigerDroit(DroitCreerDesEtudiants(Appelant()));
    TypeEleve e;
    // The record must be initialised before the fields are set, since the fields not named below
    // keep the values given here.
    FEleves->InitialiserArticle(&e);
    e.Nom = ANom;
    e.Prenom = APrenom;
    e.InfoNaissance.Date = ADate;
    e.InfoNaissance.Sexe = ASexe;
    // The caller supplies neither login nor password. The login is worked out by the table from
    // the surname, and the password is generated at the length the base asks for, the same length
    // that ModifierMotDePasse takes as its minimum.
    e.IdentifiantConnexion = FEleves->IdentifiantConnexionLibre(ANom);
    e.MotDePasse = MotDePasseGenere(LongueurMotDePasseGenere(*BaseOV()));
    ANumeroCree = FEleves->AjouterArticle(e);
}

void TServiceEleve::ModifierCivilite(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiCivilite> ANumeroCivilite) {
    // No reference check: the table's own checks apply when the record is written.
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.NumeroCivilite = ANumeroCivilite; });
}

Ref<IResultat> TServiceEleve::ModifierCiviliteTableau(const T& ATableauEleves,
                                                      TNumero<TXiCivilite> ANumeroCivilite, O AOption) {
    // The pattern of the table variants: the lambda calls the single-student method, so the right
    // and the row are checked again for each number, and AOption tells the batch frame how to go
    // on.
    return ModifierTableau(ATableauEleves, AOption,
                           [&](uint32_t n) { ModifierCivilite(n, ANumeroCivilite); });
}

void TServiceEleve::ModifierNom(TNumero<TXiEleve> ANumeroEleve, const QString& ANom) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Nom = ANom; });
}

void TServiceEleve::ModifierNomJF(TNumero<TXiEleve> ANumeroEleve, const QString& ANom) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.NomJF = ANom; });
}

void TServiceEleve::ModifierPrenom(TNumero<TXiEleve> ANumeroEleve, const QString& APrenom) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Prenom = APrenom; });
}

// Written out instead of using Modifier because a number already taken comes back as a result
// object, not as a raised refusal. An empty result means that there is nothing to report, whether
// the row was written or already held the value.
Ref<IResultat> TServiceEleve::ModifierNumeroNational(TNumero<TXiEleve> ANumeroEleve,
                                                     const QString& ANumeroNational) {
    ExigerDroit(DroitModifierDesEtudiants(Appelant()));
    TypeEleve e = *FEleves->GetPointeurArticleExistant(ANumeroEleve);
    if (e.NumeroNational == ANumeroNational) return {};
    // Only a non-empty number must be unique, so many students can have none. The student's own
    // number was ruled out just above, so a hit here is someone else: if student 12 holds "A1" and
    // student 15 asks for "A1", the search returns 12 and the change is turned down.
    if (!ANumeroNational.isEmpty() && EleveParTexte(FEleves, FEleves->CleNumeroNational(),
                                                    &TypeEleve::NumeroNational, ANumeroNational) != 0)
        return NouveauResultat<TResultatBaseModificationElementImpossible>();
    e.NumeroNational = ANumeroNational;
    FEleves->ModifierArticle(ANumeroEleve, e);
    return {};
}

void TServiceEleve::ModifierDate(TNumero<TXiEleve> ANumeroEleve, TDateTime ADate) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.InfoNaissance.Date = ADate; });
}

void TServiceEleve::ModifierLieu(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiLieu> ANumeroLieu) {
    // The table is looked up at each call and may be null, in which case ModifierReference stores
    // the number without a check.
    ModifierReference(ANumeroEleve, BaseOV()->Objet<TXiLieu>(), ANumeroLieu,
                      [&](TypeEleve& e) { e.InfoNaissance.NumeroLieu = ANumeroLieu; });
}

Ref<IResultat> TServiceEleve::ModifierLieuTableau(const T& ATableauEleves, TNumero<TXiLieu> ANumeroLieu,
                                                  O AOption) {
    return ModifierTableau(ATableauEleves, AOption, [&](uint32_t n) { ModifierLieu(n, ANumeroLieu); });
}

void TServiceEleve::ModifierPays(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiPays> ANumeroPays) {
    // This country is the nationality in the birth details. The country of the postal address is a
    // separate field, set by ModifierPaysAdresse from the same table.
    ModifierReference(ANumeroEleve, BaseOV()->Objet<TXiPays>(), ANumeroPays,
                      [&](TypeEleve& e) { e.InfoNaissance.Nationalite = ANumeroPays; });
}

Ref<IResultat> TServiceEleve::ModifierPaysTableau(const T& ATableauEleves, TNumero<TXiPays> ANumeroPays,
                                                  O AOption) {
    return ModifierTableau(ATableauEleves, AOption, [&](uint32_t n) { ModifierPays(n, ANumeroPays); });
}

void TServiceEleve::ModifierSexe(TNumero<TXiEleve> ANumeroEleve, bool ASexe) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.InfoNaissance.Sexe = ASexe; });
}

Ref<IResultat> TServiceEleve::ModifierSexeTableau(const T& ATableauEleves, bool ASexe, O AOption) {
    return ModifierTableau(ATableauEleves, AOption, [&](uint32_t n) { ModifierSexe(n, ASexe); });
}

void TServiceEleve::ModifierCursus(TNumero<TXiEleve> ANumeroEleve, const QString& ACursus) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.InfoAnnee.Cursus = ACursus; });
}

void TServiceEleve::ModifierRedoublant(TNumero<TXiEleve> ANumeroEleve, bool ARedoublant) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.InfoAnnee.Redoublant = ARedoublant; });
}

Ref<IResultat> TServiceEleve::ModifierRedoublantTableau(const T& ATableauEleves, bool ARedoublant,
                                                        O AOption) {
    return ModifierTableau(ATableauEleves, AOption, [&](uint32_t n) { ModifierRedoublant(n, ARedoublant); });
}

void TServiceEleve::ModifierModaliteAdmission(TNumero<TXiEleve> ANumeroEleve,
                                              TNumero<TXiModaliteAdmission> ANumeroModaliteAdmission) {
    // The admission mode belongs to the year's details, alongside Cursus and Redoublant, but
    // unlike them it is a reference and so is checked against its table.
    ModifierReference(ANumeroEleve, BaseOV()->Objet<TXiModaliteAdmission>(), ANumeroModaliteAdmission,
                      [&](TypeEleve& e) { e.InfoAnnee.NumeroModaliteAdmission = ANumeroModaliteAdmission; });
}

Ref<IResultat> TServiceEleve::ModifierModaliteAdmissionTableau(const T& ATableauEleves,
                                                               TNumero<TXiModaliteAdmission> ANumeroModalite,
                                                               O AOption) {
    return ModifierTableau(ATableauEleves, AOption,
                           [&](uint32_t n) { ModifierModaliteAdmission(n, ANumeroModalite); });
}

void TServiceEleve::ModifierEmail(TNumero<TXiEleve> ANumeroEleve, const QString& AEmail) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Email = AEmail; });
}

void TServiceEleve::ModifierAdresse1(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse1) {
    // Each address line is its own call, with its own rights check and its own write of the whole
    // row; changing a full address therefore takes several writes.
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Adresse.Adresse1 = AAdresse1; });
}

void TServiceEleve::ModifierAdresse2(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse2) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Adresse.Adresse2 = AAdresse2; });
}

void TServiceEleve::ModifierAdresse3(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse3) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Adresse.Adresse3 = AAdresse3; });
}

void TServiceEleve::ModifierAdresse4(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse4) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Adresse.Adresse4 = AAdresse4; });
}

void TServiceEleve::ModifierCodePostal(TNumero<TXiEleve> ANumeroEleve, const QString& ACodePostal) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Adresse.CodePostal = ACodePostal; });
}

void TServiceEleve::ModifierVille(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiLieu> ANumeroVille) {
    // The town comes from the same table of places as the birthplace, so one row of it can serve
    // both fields of a student.
    ModifierReference(ANumeroEleve, BaseOV()->Objet<TXiLieu>(), ANumeroVille,
                      [&](TypeEleve& e) { e.Adresse.Ville = ANumeroVille; });
}

Ref<IResultat> TServiceEleve::ModifierVilleTableau(const T& ATableauEleves, TNumero<TXiLieu> ANumeroVille,
                                                   O AOption) {
    return ModifierTableau(ATableauEleves, AOption, [&](uint32_t n) { ModifierVille(n, ANumeroVille); });
}

void TServiceEleve::ModifierPaysAdresse(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiPays> ANumeroPays) {
    ModifierReference(ANumeroEleve, BaseOV()->Objet<TXiPays>(), ANumeroPays,
                      [&](TypeEleve& e) { e.Adresse.NumeroPays = ANumeroPays; });
}

void TServiceEleve::ModifierProvinceAdresse(TNumero<TXiEleve> ANumeroEleve,
                                            TNumero<TXiProvince> ANumeroProvince) {
    ModifierReference(ANumeroEleve, BaseOV()->Objet<TXiProvince>(), ANumeroProvince,
                      [&](TypeEleve& e) { e.Adresse.NumeroProvince = ANumeroProvince; });
}

void TServiceEleve::ModifierTelephoneFixe(TNumero<TXiEleve> ANumeroEleve, const QString& ATelephone) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Telephone.Fixe = ATelephone; });
}

void TServiceEleve::ModifierTelephonePortable(TNumero<TXiEleve> ANumeroEleve, const QString& ATelephone) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Telephone.Portable.Numero = ATelephone; });
}

void TServiceEleve::ModifierTelephonePortableIndicatif(TNumero<TXiEleve> ANumeroEleve,
                                                       const QString& AIndicatif) {
    // The dialling prefix is kept apart from the mobile number, which is why it can be set for a
    // whole group without touching anyone's number.
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Telephone.Portable.Indicatif = AIndicatif; });
}

Ref<IResultat> TServiceEleve::ModifierTelephonePortableIndicatifTableau(const T& ATableauEleves,
                                                                        const QString& AIndicatif,
                                                                        O AOption) {
    return ModifierTableau(ATableauEleves, AOption,
                           [&](uint32_t n) { ModifierTelephonePortableIndicatif(n, AIndicatif); });
}

void TServiceEleve::ModifierProprio(TNumero<TXiEleve> ANumeroEleve,
                                    TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.Proprietaire = ANumeroCopieUtilisateur; });
}

Ref<IResultat> TServiceEleve::ModifierProprioTableau(const T& ATableauEleves,
                                                     TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                                     O AOption) {
    return ModifierTableau(ATableauEleves, AOption,
                           [&](uint32_t n) { ModifierProprio(n, ANumeroCopieUtilisateur); });
}

// Returns its refusal as a result, as ModifierNumeroNational does. Asking for the state already in
// place ends early without a write, even when the student has no mobile number.
Ref<IResultat> TServiceEleve::ModifierReceptionSMS(TNumero<TXiEleve> ANumeroEleve, bool AAvecReceptionSMS) {
    ExigerDroit(DroitModifierDesEtudiants(Appelant()));
    TypeEleve e = *FEleves->GetPointeurArticleExistant(ANumeroEleve);
    if (e.AvecReceptionSMS == AAvecReceptionSMS) return {};
    // A mobile number is needed only to switch reception on. For a student without one, true is
    // turned down while false is accepted.
    if (AAvecReceptionSMS && e.Telephone.Portable.Numero.isEmpty())
        return NouveauResultat<TResultatBaseSMSimpossibleSansNoTelephone>();
    e.AvecReceptionSMS = AAvecReceptionSMS;
    FEleves->ModifierArticle(ANumeroEleve, e);
    return {};
}

Ref<IResultat> TServiceEleve::ModifierReceptionSMSTableau(const T& ATableauEleves, bool AAvecReceptionSMS,
                                                          O AOption) {
    // The lambda returns the single call's result, unlike those of the plain setters. Dropping the
    // return would lose the refusal for a missing number, since it is not raised.
    return ModifierTableau(ATableauEleves, AOption,
                           [&](uint32_t n) { return ModifierReceptionSMS(n, AAvecReceptionSMS); });
}

void TServiceEleve::ModifierDestinataireEnvoiInfo(TNumero<TXiEleve> ANumeroEleve,
                                                  bool ADestinataireEnvoiInfo) {
    // The final true asks Modifier to check that the student exists before it checks the right.
    Modifier(
        ANumeroEleve, [&](TypeEleve& e) { e.DestinataireEnvoiInfo = ADestinataireEnvoiInfo; }, true);
}

Ref<IResultat> TServiceEleve::ModifierDestinataireEnvoiInfoEleveTabeauPourTableau(const T& ATableauEleves,
                                                                                  bool ADestinataireEnvoiInfo,
                                                                                  O AOption) {
    return ModifierTableau(ATableauEleves, AOption,
                           [&](uint32_t n) { ModifierDestinataireEnvoiInfo(n, ADestinataireEnvoiInfo); });
}

void TServiceEleve::ModifierPublication(TNumero<TXiEleve> ANumeroEleve, bool AEstPublie) {
    Modifier(ANumeroEleve, [&](TypeEleve& e) { e.EstPublie = AEstPublie; });
}

Ref<IResultat> TServiceEleve::ModifierPublicationTableau(const T& ATableauEleves, bool AEstPublie,
                                                         O AOption) {
    return ModifierTableau(ATableauEleves, AOption, [&](uint32_t n) { ModifierPublication(n, AEstPublie); });
}

// ---------------------------------------------------------------------------
// Logins and passwords

template <class Cle>
void TServiceEleve::ModifierIdentifiantUnique(uint32_t ANumeroEleve, const QString& AIdentifiant, Cle&& ACle,
                                              QString TypeEleve::*AChamp, bool ARefuserSiPris) {
    // The lambda returns a bool so that it can skip the write. Suppose student 12 holds "abc". If
    // 12 asks for "abc" again, nothing is written. If 15 asks for it, ARefuserSiPris decides
    // between a raised refusal and leaving the row alone. If nobody holds the text, it is written.
    Modifier(
        ANumeroEleve,
        [&](TypeEleve& e) {
            // An empty identifier skips the search, because any number of students may have none;
            // this is what lets the erasing methods below clear a whole group.
            if (!AIdentifiant.isEmpty()) {
                const uint32_t porteur = EleveParTexte(FEleves, ACle, AChamp, AIdentifiant);
                if (porteur == ANumeroEleve) return false;
                if (porteur != 0) {
                    if (ARefuserSiPris) LeverRefus<TResultatBaseModificationImpossible>();
                    return false;
                }
            }
            e.*AChamp = AIdentifiant;
            return true;
        },
        true);
}

void TServiceEleve::ModifierIdentifiant(TNumero<TXiEleve> ANumeroEleve, const QString& AIdentifiant) {
    // Refused when another student holds it, as a connection identifier is: silently
    // keeping the old value would let the client believe the change was made.
    ModifierIdentifiantUnique(ANumeroEleve, AIdentifiant, FEleves->CleIdentifiant(), &TypeEleve::Identifiant,
                              true);
}

void TServiceEleve::ModifierIdentifiantConnexion(TNumero<TXiEleve> ANumeroEleve,
                                                 const QString& AIdentifiant) {
    // Blanks are removed before the search, so the text compared with the other logins is the very
    // text that gets stored. If nothing remains, the login is cleared.
    ModifierIdentifiantUnique(ANumeroEleve, SansBlancs(AIdentifiant), FEleves->CleIdentifiantConnexion(),
                              &TypeEleve::IdentifiantConnexion, true);
}

void TServiceEleve::ModifierIdentifiantCAS(TNumero<TXiEleve> ANumeroEleve, const QString& AIdentifiantCAS) {
    ModifierIdentifiantUnique(ANumeroEleve, AIdentifiantCAS, FEleves->CleIdentifiantCAS(),
                              &TypeEleve::IdentifiantCAS, false);
}

Ref<IResultat> TServiceEleve::EffacerIdentifiantTableau(const T& ATableauEleves, O AOption) {
    // Erasing is an ordinary change to an empty text, so it follows the same rights and existence
    // checks as setting an identifier.
    return ModifierTableau(ATableauEleves, AOption, [&](uint32_t n) { ModifierIdentifiant(n, QString()); });
}

Ref<IResultat> TServiceEleve::EffacerIdentifiantCASTableau(const T& ATableauEleves, O AOption) {
    return ModifierTableau(ATableauEleves, AOption,
                           [&](uint32_t n) { ModifierIdentifiantCAS(n, QString()); });
}

Ref<IResultat> TServiceEleve::EffacerIdentifiantConnexionTableau(const T& ATableauEleves, O AOption) {
    return ModifierTableau(ATableauEleves, AOption,
                           [&](uint32_t n) { ModifierIdentifiantConnexion(n, QString()); });
}

void TServiceEleve::ModifierMotDePasse(TNumero<TXiEleve> ANumeroEleve, const QString& AMotDePasse) {
    ExigerDroit(DroitModifierDesEtudiants(Appelant()));
    // An extra check that Modifier does not make, which is one reason why the password methods
    // spell out their steps.
    VerifierArticleModifiable(FEleves, ANumeroEleve);
    TypeEleve e = *FEleves->GetPointeurArticleExistant(ANumeroEleve);
    // The minimum is the generated length set by the base: if that is 8, a password of 7
    // characters is refused and one of 8 passes. The refusal is raised before the copy is changed.
    if (AMotDePasse.size() < LongueurMotDePasseGenere(*BaseOV()))
        LeverRefus<TResultatBaseModificationElementImpossible>();
    e.MotDePasse = AMotDePasse;
    FEleves->ModifierArticle(ANumeroEleve, e);
}

Ref<IResultat> TServiceEleve::ModifierMotDePasseDuTableau(const T& ATableauEleves, const QString& AMotDePasse,
                                                          O AOption) {
    // Every student of the table receives this same password;
    // GenererAutomatiquementMotDePasseTableau is the one that gives each their own.
    return ModifierTableau(ATableauEleves, AOption, [&](uint32_t n) { ModifierMotDePasse(n, AMotDePasse); });
}

Ref<IResultat> TServiceEleve::GenererAutomatiquementMotDePasseTableau(
    const TTableauNumeros<TXiEleve>& ATableau, int32_t ANbCaracteres, O AOption) {
    // A count of 0 or less clears the passwords: clients clear them this way.
    return ModifierTableau(ATableau, AOption, [&](uint32_t n) {
        // The steps are repeated here instead of calling ModifierMotDePasse, whose minimum length
        // would refuse the empty password used for clearing.
        ExigerDroit(DroitModifierDesEtudiants(Appelant()));
        VerifierArticleModifiable(FEleves, n);
        TypeEleve e = *FEleves->GetPointeurArticleExistant(n);
        // Called once per student, inside the lambda, so that each row gets its own draw. Moving
        // it out of the lambda would give the whole group one shared password.
        e.MotDePasse = MotDePasseGenere(ANbCaracteres);
        FEleves->ModifierArticle(n, e);
    });
}

// ---------------------------------------------------------------------------
// Deletion

void TServiceEleve::Supprimer(TNumero<TXiEleve> ANumeroEleve) {
    // All the steps share one transaction. The order matters: whatever refers to the student by
    // number is removed first and the student's row last.
    DansTransaction([&] {
        ExigerDroit(DroitSupprimerDesEtudiants(Appelant()));
        FEleves->VerifierArticle(ANumeroEleve, false);
        // The memberships of classes, TD and option parts go with the links they justified;
        // those of other kinds meet the table's own checks below.
        const auto genreCompte = [](TypeGenreRessource ARessource, TypeGenreRessource ARelation) {
            // Tells whether a link of kind ARelation counts as membership of a resource of kind
            // ARessource. TD and option parts are interchangeable, so an option resource with a TD
            // link counts; a class needs a class link, so a class resource with a TD link does
            // not. Any other kind of resource gives false.
            if (ARessource == TypeGenreRessource::TD || ARessource == TypeGenreRessource::Option)
                return ARelation == TypeGenreRessource::TD || ARelation == TypeGenreRessource::Option;
            return ARessource == TypeGenreRessource::Classe && ARelation == TypeGenreRessource::Classe;
        };
        // Each resource is left at most once: one link of a matching kind is enough to call
        // RetirerDeLaRessource, which works on the resource as a whole.
        for (const uint32_t r : FRelations->RessourcesDEleve(ANumeroEleve)) {
            const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(r)->Genre;
            for (const uint32_t n : FRelations->RelationsDEleveDansRessource(ANumeroEleve, r))
                if (genreCompte(genre, FRelations->GetPointeurArticleExistant(n)->GenreRessource)) {
                    RetirerDeLaRessource(ANumeroEleve, r, false, cAnnulerSiErreur);
                    // Stop here: the removal may have deleted the links still listed in this loop,
                    // and reading them as existing rows would no longer be valid.
                    break;
                }
        }
        Local<IServiceFamille>()->EnleverSousFamillesAElementDuGenre(TypeGenreFamilles::GF_Eleves,
                                                                     ANumeroEleve, cAnnulerSiErreur);
        GererSuppressionMessages(*Liste(), Appel(), TypeGenreIndividuMessage::GIM_Etudiant, ANumeroEleve);
        // The table is tested because a base may lack it. The row numbers are gathered in a
        // separate list before the deletion, so the rows can disappear without disturbing it, and
        // an empty list makes no call. The absences go through their own service, not straight to
        // the table.
        if (auto* absences = BaseOV()->Objet<TXiAbsenceEleve>()) {
            const std::vector<uint32_t> lignes = absences->AbsencesDEleve(ANumeroEleve);
            if (!lignes.empty())
                Local<IServiceAbsenceEleve>()->SupprimerTableau(CreerTableauCardinal(lignes),
                                                                cAnnulerSiErreur);
        }
        // Same steps as for the absences, applied to the links between the student and those
        // responsible for them. Only the links are listed here, not the responsible persons.
        if (auto* responsables = BaseOV()->Objet<TXiRelationEleveResponsable>()) {
            const std::vector<uint32_t> lignes = responsables->RelationsDEleve(ANumeroEleve);
            if (!lignes.empty())
                Local<IServiceRelationEleveResponsable>()->SupprimerTableau(CreerTableauCardinal(lignes),
                                                                            cAnnulerSiErreur);
        }
        // A photo number of 0 means that the student has none, and the photo manager is then not
        // called.
        if (auto* photos = BaseOV()->Objet<TXiPhoto>())
            if (const uint32_t photo = photos->ChercherPhotoDeEleve(ANumeroEleve))
                TGestionnairePhotos(BaseOV()).SupprimerPhotos(
                    CreerTableauCardinal(std::vector<uint32_t>{photo}));
        // Comes last, once the dependents are gone. Links left in place by the loop above are
        // still there at this point and are judged by the table.
        FEleves->SupprimerArticle(ANumeroEleve);
    });
}

Ref<IResultat> TServiceEleve::SupprimerTableau(const T& ATableauEleves, O AOption) {
    // Deletion uses its own collector in place of ModifierTableau's frame. Each number goes
    // through Supprimer, so rights and dependents are handled student by student.
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FEleves, ATableauEleves, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

Ref<IResultat> TServiceEleve::SupprimerTous(O AOption) {
    // The list of numbers is built in full before the first deletion, so the rows that vanish
    // along the way do not upset the walk.
    return SupprimerTableau(CreerTableauCardinal(FEleves->ListeNumeros()), AOption);
}

}  // namespace orv
