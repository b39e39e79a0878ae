// The remote service interfaces of students, their guardians and the links between them,
// absences and roll calls. Each is known by its GUID (model/interfaces/ServicesPlanning.h holds
// their identity table).
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/ConversionChaine.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/OperationTableau.h"
#include "model/interfaces/TablesNumerotees.h"
#include "model/interfaces/services/DescripteurHorsLigne.h"
#include "model/planning/Absences.h"
#include "model/planning/Responsable.h"

namespace orv {

// Declares the contracts through which callers change absences, roll calls, students, guardians
// and student-guardian links, with no implementation of its own. Each interface is a set of pure
// virtual methods followed by an offline descriptor that repeats the methods and their parameter
// names. Rows are named by typed numbers: a creation hands one back through a reference, and later
// calls take it to modify or delete that row. Many operations come in two forms, one for a single
// row and one for a list, and the list form takes an option and returns an IResultat. Guardians
// and links depend on each other, since a link record needs a guardian and deleting a guardian
// removes its links.
struct TypeMotifAbsence;
class TFluxSerialisable;

// The base is virtual, so a class implementing several of these services holds one shared
// IInterface. For the same reason an IInterface pointer cannot be brought back to this type with
// static_cast; it takes a dynamic_cast or the base's own lookup.
struct IServiceAbsenceEleve : virtual IInterface {
    ORV_INTERFACE_ID("{DA117C39-30F5-414F-BDFC-3EE0CA495D6E}");
    // Counts the methods declared in this struct, without those inherited from IInterface: nine
    // operations on one row or period and nine others would be a wrong way to check it, so count
    // the ORV_METHODE entries below, which are also 18. A new method changes the declaration, this
    // number and the descriptor together.
    static constexpr int32_t NombreMethodes = 18;
    // Each bound is a pair, week then place, so a start at week 12, place 30 is passed as 12, 30.
    // Weeks are uint32_t and places int32_t, which convert into each other silently, so a swapped
    // pair still compiles. The method returns nothing and has no output parameter: a caller that
    // next wants to change the absence by number has to obtain that number elsewhere.
    virtual void AjouterPeriode(TNumero<TXiEleve> ANumeroEleve, uint32_t ASemaineDebut, int32_t APlaceDebut,
                                uint32_t ASemaineFin, int32_t APlaceFin, bool AReglee,
                                TNumero<TXiMotifAbsence> ANuMotif) = 0;
    // Selects by student and bounds alone, with neither the reason nor the settled flag given to
    // AjouterPeriode. To delete an absence whose number is already known, use Supprimer instead.
    virtual void SupprimerPeriode(TNumero<TXiEleve> ANumeroEleve, uint32_t ASemaineDebut, int32_t APlaceDebut,
                                  uint32_t ASemaineFin, int32_t APlaceFin) = 0;
    // From here on an absence is named by its own number, not by student and period. The void
    // return leaves no IResultat to inspect, unlike the list form that follows.
    virtual void ModifierReglement(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve, bool AReglee) = 0;
    // One value of AReglee serves the whole list, so absences to be settled and absences to be
    // unsettled need two calls. The list is passed as const and cannot be used to carry changed
    // numbers back.
    virtual Ref<IResultat> ModifierReglementTableau(const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
                                                    bool AReglee, TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierMotif(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                               TNumero<TXiMotifAbsence> ANumeroMotifAbsence) = 0;
    // The list form is called ModifierMotifAbsenceTableau while the single one is ModifierMotif,
    // so its name cannot be derived by adding Tableau to the single name.
    virtual Ref<IResultat> ModifierMotifAbsenceTableau(
        const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
        TNumero<TXiMotifAbsence> ANumeroMotifAbsence, TypeOptionOperationTableau AOption) = 0;
    // The letter type for the student and the one for the guardian are set separately, but both
    // are TNumero<TXiLettreType>. The compiler therefore cannot notice a call to the wrong one of
    // the two; only the method name tells them apart.
    virtual void ModifierLettreTypeEleve(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                         TNumero<TXiLettreType> ANumeroLettreTypeEleve) = 0;
    virtual Ref<IResultat> ModifierLettreTypeEleveTableau(
        const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
        TNumero<TXiLettreType> ANumeroLettreTypeEleve, TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierLettreTypeResponsable(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                               TNumero<TXiLettreType> ANumeroLettreTypeResponsable) = 0;
    virtual Ref<IResultat> ModifierLettreTypeResponsableTableau(
        const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
        TNumero<TXiLettreType> ANumeroLettreTypeResponsable, TypeOptionOperationTableau AOption) = 0;
    // As with letters, student and guardian have separate setters sharing one number type, here
    // TXiSMSType. Setting the type for one recipient takes one call, and setting it for both takes
    // two.
    virtual void ModifierSMSTypeEleve(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                      TNumero<TXiSMSType> ANumeroSMSTypeEleve) = 0;
    virtual Ref<IResultat> ModifierSMSTypeEleveTableau(
        const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences, TNumero<TXiSMSType> ANumeroSMSTypeEleve,
        TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierSMSTypeResponsable(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                            TNumero<TXiSMSType> ANumeroSMSTypeResponsable) = 0;
    virtual Ref<IResultat> ModifierSMSTypeResponsableTableau(
        const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
        TNumero<TXiSMSType> ANumeroSMSTypeResponsable, TypeOptionOperationTableau AOption) = 0;
    // The two counters, letters and SMS, have no list form. Updating them for five absences
    // therefore takes five calls per counter, each with its own count.
    virtual void ModifierCompteurLettresEnvoyees(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                                 int32_t ANombreLettresEnvoyees) = 0;
    virtual void ModifierCompteurSMSEnvoyes(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve,
                                            int32_t ANombreSMSEnvoyes) = 0;
    virtual void Supprimer(TNumero<TXiAbsenceEleve> ANumeroAbsenceEleve) = 0;
    // The only list deletion here works on absence numbers; there is no list form of
    // SupprimerPeriode, which handles one student and one period per call.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiAbsenceEleve>& ATableauAbsences,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Must follow the struct, whose method names it uses, and stay in namespace orv because those
// names are unqualified. The entries keep the order of declaration, and each gives one string per
// parameter: ModifierReglement has two parameters and two strings. C++ does not compare these
// strings with the real parameter names, so renaming a parameter means editing its string by hand.
ORV_INTERFACE_HORS_LIGNE(
    IServiceAbsenceEleve, nullptr,
    ORV_METHODE(AjouterPeriode, "ANumeroEleve", "ASemaineDebut", "APlaceDebut", "ASemaineFin", "APlaceFin",
                "AReglee", "ANuMotif"),
    ORV_METHODE(SupprimerPeriode, "ANumeroEleve", "ASemaineDebut", "APlaceDebut", "ASemaineFin", "APlaceFin"),
    ORV_METHODE(ModifierReglement, "ANumeroAbsenceEleve", "AReglee"),
    ORV_METHODE(ModifierReglementTableau, "ATableauAbsences", "AReglee", "AOption"),
    ORV_METHODE(ModifierMotif, "ANumeroAbsenceEleve", "ANumeroMotifAbsence"),
    ORV_METHODE(ModifierMotifAbsenceTableau, "ATableauAbsences", "ANumeroMotifAbsence", "AOption"),
    ORV_METHODE(ModifierLettreTypeEleve, "ANumeroAbsenceEleve", "ANumeroLettreTypeEleve"),
    ORV_METHODE(ModifierLettreTypeEleveTableau, "ATableauAbsences", "ANumeroLettreTypeEleve", "AOption"),
    ORV_METHODE(ModifierLettreTypeResponsable, "ANumeroAbsenceEleve", "ANumeroLettreTypeResponsable"),
    ORV_METHODE(ModifierLettreTypeResponsableTableau, "ATableauAbsences", "ANumeroLettreTypeResponsable",
                "AOption"),
    ORV_METHODE(ModifierSMSTypeEleve, "ANumeroAbsenceEleve", "ANumeroSMSTypeEleve"),
    ORV_METHODE(ModifierSMSTypeEleveTableau, "ATableauAbsences", "ANumeroSMSTypeEleve", "AOption"),
    ORV_METHODE(ModifierSMSTypeResponsable, "ANumeroAbsenceEleve", "ANumeroSMSTypeResponsable"),
    ORV_METHODE(ModifierSMSTypeResponsableTableau, "ATableauAbsences", "ANumeroSMSTypeResponsable",
                "AOption"),
    ORV_METHODE(ModifierCompteurLettresEnvoyees, "ANumeroAbsenceEleve", "ANombreLettresEnvoyees"),
    ORV_METHODE(ModifierCompteurSMSEnvoyes, "ANumeroAbsenceEleve", "ANombreSMSEnvoyes"),
    ORV_METHODE(Supprimer, "ANumeroAbsenceEleve"),
    ORV_METHODE(SupprimerTableau, "ATableauAbsences", "AOption"));
// A roll call can be created from a filled record or from a course and a week, and both ways yield
// a TXiAppel number. That number is what the two deletions take; there is no method here that
// modifies an existing roll call.
struct IServiceAppel : virtual IInterface {
    ORV_INTERFACE_ID("{D6BCE6A2-716C-4943-A2BA-90752AF622E5}");
    static constexpr int32_t NombreMethodes = 4;
    // The record is taken by non-const reference, so it must be a variable and the signature
    // allows the callee to change it. Callers that need the original values afterwards should keep
    // a copy. The new number arrives only through ANumeroCree, since the return type is void.
    virtual void CreerSurModele(TypeAppel& AAppel, TNumero<TXiAppel>& ANumeroCree) = 0;
    // A course number alone is not enough to name the session, so the week goes with it: the same
    // course in weeks 10 and 11 takes two calls, each with its own ANumeroCree.
    virtual void Creer(TNumero<TXiCours> ANumeroCours, uint32_t ASemaine, TNumero<TXiAppel>& ANumeroCree) = 0;
    virtual void Supprimer(TNumero<TXiAppel> ANumeroAppel) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiAppel>& ATableauAppels,
                                            TypeOptionOperationTableau AOption) = 0;
};
// The prefix "out " inside the string marks ANumeroCree as travelling back to the caller. AAppel
// has no such prefix although it is also a non-const reference, so the mark has to be written
// explicitly and does not follow from the C++ type.
ORV_INTERFACE_HORS_LIGNE(IServiceAppel, nullptr, ORV_METHODE(CreerSurModele, "AAppel", "out ANumeroCree"),
                         ORV_METHODE(Creer, "ANumeroCours", "ASemaine", "out ANumeroCree"),
                         ORV_METHODE(Supprimer, "ANumeroAppel"),
                         ORV_METHODE(SupprimerTableau, "ATableauAppels", "AOption"));

// The student setters called locally, by the kind of their value: each is
// Modifier<Champ>(student, value).
// clang-format off
#define ORV_CHAMPS_ELEVE_TEXTE(X)                                                                      \
    X(Nom) X(NomJF) X(Prenom) X(Cursus) X(Email) X(MotDePasse) X(IdentifiantConnexion) X(Adresse1)    \
    X(Adresse2) X(Adresse3) X(Adresse4) X(CodePostal) X(TelephoneFixe) X(TelephonePortable)          \
    X(TelephonePortableIndicatif) X(Identifiant) X(IdentifiantCAS)
// clang-format on
#define ORV_CHAMPS_ELEVE_NUMERO(X) \
    X(Civilite) X(Lieu) X(Pays) X(ModaliteAdmission) X(Ville) X(ProvinceAdresse) X(PaysAdresse)
// An X-macro: the user supplies X, and if it pastes Modifier before its argument, X(Sexe) gives
// ModifierSexe and X(Redoublant) gives ModifierRedoublant. An entry belongs here only if a method
// of that exact name takes a student and a bool. The lists are not complete inventories of the
// setters: ModifierPublication has this shape too and is not listed, while ModifierReceptionSMS
// returns a result instead of void.
#define ORV_CHAMPS_ELEVE_BOOLEEN(X) X(Sexe) X(Redoublant)

// The students: their fields, logins and passwords, their memberships of resources over
// dated periods of the year, and their deletion with every row that names them.
struct IServiceEleve : virtual IInterface {
    ORV_INTERFACE_ID("{C5C4A63A-79CB-4F2A-A4AC-56FDD62504F7}");
    // Covers single and list forms alike, each as one method, and equals the 66 entries of the
    // descriptor below. No method name is overloaded, so a name is enough to designate one of
    // them.
    static constexpr int32_t NombreMethodes = 66;
    using O = TypeOptionOperationTableau;
    using T = TTableauNumeros<TXiEleve>;
    // Takes only the fields needed to create the row; the others are set afterwards through the
    // Modifier methods, using the number received in ANumeroCree. ANom and APrenom are both
    // strings, so their order matters and the compiler does not check it.
    virtual void Creer(const QString& ANom, const QString& APrenom, TDateTime ADate, bool ASexe,
                       TNumero<TXiEleve>& ANumeroCree) = 0;
    // ANumeroCree receives the number of the membership, not of the student or the resource. Keep
    // it if the dates will change, because the methods that modify the entry and exit dates take
    // that number. Only an entry date is given here; an exit date is set by
    // ModifierDateSortieDansLaPromoEleve.
    virtual void InsererDansLaRessource(TNumero<TXiEleve> ANumeroEleve,
                                        TNumero<TXiRessource> ANumeroRessource, TDateTime ADateEntree,
                                        TNumero<TXiRelationRessourceEleve>& ANumeroCree) = 0;
    // Unlike the single form, this gives no membership numbers back. A caller that must later
    // adjust dates has to look the memberships up.
    virtual Ref<IResultat> InsererTableauDansLaRessource(const T& ATableauEleves,
                                                         TNumero<TXiRessource> ANumeroRessource,
                                                         TDateTime ADateEntree, O AOption) = 0;
    // Both lists share one ADateEntree, so groups entering on different dates need separate calls.
    virtual Ref<IResultat> InsererTableauDansTableauRessource(
        const T& ATableauEleves, const TTableauNumeros<TXiRessource>& ATableauRessources,
        TDateTime ADateEntree, O AOption) = 0;
    virtual void ModifierCivilite(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiCivilite> ANumeroCivilite) = 0;
    // In this interface T is a list of student numbers and O is TypeOptionOperationTableau. T is
    // redefined by the other interfaces that use it, so it stands for guardians or links there.
    virtual Ref<IResultat> ModifierCiviliteTableau(const T& ATableauEleves,
                                                   TNumero<TXiCivilite> ANumeroCivilite, O AOption) = 0;
    virtual void ModifierNom(TNumero<TXiEleve> ANumeroEleve, const QString& ANom) = 0;
    // The parameter is called ANom, exactly as in ModifierNom, so the descriptor strings of the
    // two are identical. Only the method name says which field is changed.
    virtual void ModifierNomJF(TNumero<TXiEleve> ANumeroEleve, const QString& ANom) = 0;
    virtual void ModifierPrenom(TNumero<TXiEleve> ANumeroEleve, const QString& APrenom) = 0;
    // Unique among the students: a refusal comes back as an error result.
    virtual Ref<IResultat> ModifierNumeroNational(TNumero<TXiEleve> ANumeroEleve,
                                                  const QString& ANumeroNational) = 0;
    // Takes a TDateTime, so it fits none of the text, number and boolean setter lists above and
    // has to be handled on its own by code that expands them.
    virtual void ModifierDate(TNumero<TXiEleve> ANumeroEleve, TDateTime ADate) = 0;
    // A TXiLieu number, the same type as ModifierVille takes. A place and a town can thus be
    // exchanged by mistake without a compile error.
    virtual void ModifierLieu(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiLieu> ANumeroLieu) = 0;
    virtual Ref<IResultat> ModifierLieuTableau(const T& ATableauEleves, TNumero<TXiLieu> ANumeroLieu,
                                               O AOption) = 0;
    virtual void ModifierPays(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiPays> ANumeroPays) = 0;
    // The list form of ModifierPays. It does not correspond to ModifierPaysAdresse, which has no
    // list form.
    virtual Ref<IResultat> ModifierPaysTableau(const T& ATableauEleves, TNumero<TXiPays> ANumeroPays,
                                               O AOption) = 0;
    virtual void ModifierSexe(TNumero<TXiEleve> ANumeroEleve, bool ASexe) = 0;
    virtual Ref<IResultat> ModifierSexeTableau(const T& ATableauEleves, bool ASexe, O AOption) = 0;
    virtual void ModifierCursus(TNumero<TXiEleve> ANumeroEleve, const QString& ACursus) = 0;
    virtual void ModifierRedoublant(TNumero<TXiEleve> ANumeroEleve, bool ARedoublant) = 0;
    virtual Ref<IResultat> ModifierRedoublantTableau(const T& ATableauEleves, bool ARedoublant,
                                                     O AOption) = 0;
    virtual void ModifierModaliteAdmission(TNumero<TXiEleve> ANumeroEleve,
                                           TNumero<TXiModaliteAdmission> ANumeroModaliteAdmission) = 0;
    // The descriptor strings follow each signature as written: the single form says
    // ANumeroModaliteAdmission and this one ANumeroModalite. Do not assume that a pair of methods
    // shares its parameter names.
    virtual Ref<IResultat> ModifierModaliteAdmissionTableau(const T& ATableauEleves,
                                                            TNumero<TXiModaliteAdmission> ANumeroModalite,
                                                            O AOption) = 0;
    virtual void ModifierEmail(TNumero<TXiEleve> ANumeroEleve, const QString& AEmail) = 0;
    // The four address lines are separate fields with separate calls, so replacing an address
    // means calling for each line that changes, including those that become empty. Otherwise the
    // old text of an unmentioned line stays beside the new ones.
    virtual void ModifierAdresse1(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse1) = 0;
    virtual void ModifierAdresse2(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse2) = 0;
    virtual void ModifierAdresse3(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse3) = 0;
    virtual void ModifierAdresse4(TNumero<TXiEleve> ANumeroEleve, const QString& AAdresse4) = 0;
    virtual void ModifierCodePostal(TNumero<TXiEleve> ANumeroEleve, const QString& ACodePostal) = 0;
    virtual void ModifierVille(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiLieu> ANumeroVille) = 0;
    virtual Ref<IResultat> ModifierVilleTableau(const T& ATableauEleves, TNumero<TXiLieu> ANumeroVille,
                                                O AOption) = 0;
    // Distinct from ModifierPays although both take a TXiPays number: this one belongs with the
    // town, postcode and province of the address. In the X-macro list it appears as PaysAdresse
    // and the other as Pays.
    virtual void ModifierPaysAdresse(TNumero<TXiEleve> ANumeroEleve, TNumero<TXiPays> ANumeroPays) = 0;
    virtual void ModifierProvinceAdresse(TNumero<TXiEleve> ANumeroEleve,
                                         TNumero<TXiProvince> ANumeroProvince) = 0;
    virtual void ModifierTelephoneFixe(TNumero<TXiEleve> ANumeroEleve, const QString& ATelephone) = 0;
    virtual void ModifierTelephonePortable(TNumero<TXiEleve> ANumeroEleve, const QString& ATelephone) = 0;
    // The prefix is held apart from the mobile number and set by its own call, as text. It has a
    // list form because one prefix can suit many students, whereas the number itself is set for
    // one student at a time.
    virtual void ModifierTelephonePortableIndicatif(TNumero<TXiEleve> ANumeroEleve,
                                                    const QString& AIndicatif) = 0;
    virtual Ref<IResultat> ModifierTelephonePortableIndicatifTableau(const T& ATableauEleves,
                                                                     const QString& AIndicatif,
                                                                     O AOption) = 0;
    // The owner is named by a TXiCopieUtilisateur number, not by a number from one of the person
    // tables used elsewhere in this interface.
    virtual void ModifierProprio(TNumero<TXiEleve> ANumeroEleve,
                                 TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) = 0;
    virtual Ref<IResultat> ModifierProprioTableau(const T& ATableauEleves,
                                                  TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                                  O AOption) = 0;
    // Without a mobile number, accepting SMS comes back as an error result.
    virtual Ref<IResultat> ModifierReceptionSMS(TNumero<TXiEleve> ANumeroEleve, bool AAvecReceptionSMS) = 0;
    // The requirement of a mobile number depends on the student, while AAvecReceptionSMS is common
    // to the list. Read the returned result before assuming that the value was accepted for the
    // whole batch.
    virtual Ref<IResultat> ModifierReceptionSMSTableau(const T& ATableauEleves, bool AAvecReceptionSMS,
                                                       O AOption) = 0;
    virtual void ModifierDestinataireEnvoiInfo(TNumero<TXiEleve> ANumeroEleve,
                                               bool ADestinataireEnvoiInfo) = 0;
    // The name does not follow the usual pattern of the single name plus Tableau. The descriptor
    // uses the same identifier, so a change of spelling has to be made in both places and in the
    // callers and implementers.
    virtual Ref<IResultat> ModifierDestinataireEnvoiInfoEleveTabeauPourTableau(const T& ATableauEleves,
                                                                               bool ADestinataireEnvoiInfo,
                                                                               O AOption) = 0;
    // Three identifiers coexist: this one, the connection identifier and the CAS identifier. Each
    // has its own setter and its own Effacer method, so changing or clearing one is not a request
    // to change the others.
    virtual void ModifierIdentifiant(TNumero<TXiEleve> ANumeroEleve, const QString& AIdentifiant) = 0;
    virtual void ModifierIdentifiantConnexion(TNumero<TXiEleve> ANumeroEleve,
                                              const QString& AIdentifiant) = 0;
    virtual void ModifierMotDePasse(TNumero<TXiEleve> ANumeroEleve, const QString& AMotDePasse) = 0;
    // A single password string is passed for the whole list. To have passwords generated from a
    // length instead, use GenererAutomatiquementMotDePasseTableau.
    virtual Ref<IResultat> ModifierMotDePasseDuTableau(const T& ATableauEleves, const QString& AMotDePasse,
                                                       O AOption) = 0;
    // The caller supplies only a length, and no parameter brings the generated passwords back. It
    // writes the list type out in full, but TTableauNumeros<TXiEleve> is the same type as T.
    virtual Ref<IResultat> GenererAutomatiquementMotDePasseTableau(const TTableauNumeros<TXiEleve>& ATableau,
                                                                   int32_t ANbCaracteres, O AOption) = 0;
    // Works on a membership number, such as the one InsererDansLaRessource returns, and not on a
    // student number. A student in two resources has two memberships, whose dates are modified
    // independently.
    virtual void ModifierDateEntreeDansLaPromoEleve(
        TNumero<TXiRelationRessourceEleve> ANoRelationRessourceEleve, TDateTime ADate) = 0;
    // The list holds membership numbers, so T, which is a list of students, cannot be used here.
    // One date applies to the whole list.
    virtual Ref<IResultat> ModifierDateEntreeDansTableauPromoEleve(
        const TTableauNumeros<TXiRelationRessourceEleve>& ATableauRelRessourcesEleves, TDateTime ADate,
        O AOption) = 0;
    // The counterpart for the end of the period. Entry and exit are changed by separate calls, so
    // moving a membership to a new period takes two, and the first one briefly leaves a mix of old
    // and new bounds.
    virtual void ModifierDateSortieDansLaPromoEleve(
        TNumero<TXiRelationRessourceEleve> ANoRelationRessourceEleve, TDateTime ADate) = 0;
    virtual Ref<IResultat> ModifierDateSortieDansTableauPromoEleve(
        const TTableauNumeros<TXiRelationRessourceEleve>& ATableauRelRessourcesEleves, TDateTime ADate,
        O AOption) = 0;
    // Identifiers have no list setter, as one text for many students would make them equal; the
    // list operation offered is to clear them.
    virtual Ref<IResultat> EffacerIdentifiantTableau(const T& ATableauEleves, O AOption) = 0;
    // The memberships outside the year [ADateDebut, ADateFin] go or are opened to its ends.
    virtual void SupprimerPromotionsAffecteesHorsDate(TDateTime ADateDebut, TDateTime ADateFin) = 0;
    virtual void ModifierIdentifiantCAS(TNumero<TXiEleve> ANumeroEleve, const QString& AIdentifiantCAS) = 0;
    virtual Ref<IResultat> EffacerIdentifiantCASTableau(const T& ATableauEleves, O AOption) = 0;
    virtual Ref<IResultat> EffacerIdentifiantConnexionTableau(const T& ATableauEleves, O AOption) = 0;
    virtual void ModifierPublication(TNumero<TXiEleve> ANumeroEleve, bool AEstPublie) = 0;
    virtual Ref<IResultat> ModifierPublicationTableau(const T& ATableauEleves, bool AEstPublie,
                                                      O AOption) = 0;
    // The four resource lists have the same type, so swapping two of them compiles and changes the
    // meaning of the call. Their order is: add over the year, remove over the year, enter, leave.
    // There is one ADateChangement for all students and lists, so changes falling on two dates
    // need two calls.
    virtual Ref<IResultat> ModifierPromotionsTableau(
        const T& ATableauEleves, TDateTime ADateChangement,
        const TTableauNumeros<TXiRessource>& ATabPromosAAjouterSurAnnee,
        const TTableauNumeros<TXiRessource>& ATabPromosASupprimerSurAnnee,
        const TTableauNumeros<TXiRessource>& ATabPromosEntree,
        const TTableauNumeros<TXiRessource>& ATabPromosSortie, O AOption) = 0;
    // Takes the student out entirely, together with the rows that name it. To end only a
    // membership, use one of the Retirer methods or delete the membership by its number.
    virtual void Supprimer(TNumero<TXiEleve> ANumeroEleve) = 0;
    virtual Ref<IResultat> SupprimerTableau(const T& ATableauEleves, O AOption) = 0;
    // Has no student list: the scope is all students, and AOption is the only argument. An empty
    // selection must therefore never be turned into a call to this method.
    virtual Ref<IResultat> SupprimerTous(O AOption) = 0;
    // An operation on one student that nevertheless takes an option and returns a result, like the
    // list forms. It is also the only removal with ASupprimerLiensAuto; the two list versions give
    // the caller no such choice.
    virtual Ref<IResultat> RetirerDeLaRessource(TNumero<TXiEleve> ANumeroEleve,
                                                TNumero<TXiRessource> ANumeroRessource,
                                                bool ASupprimerLiensAuto, O AOption) = 0;
    virtual Ref<IResultat> RetirerTableauDeLaRessource(const T& ATableauEleves,
                                                       TNumero<TXiRessource> ANumeroRessource, O AOption) = 0;
    virtual Ref<IResultat> RetirerTableauDuTableauRessources(
        const T& ATableauEleves, const TTableauNumeros<TXiRessource>& ATableauRessources, O AOption) = 0;
    // Names memberships directly, where the Retirer methods name students and resources. Use it
    // when one particular dated membership is meant and its number is known.
    virtual Ref<IResultat> SupprimerTableauRelationsRessourceEleve(
        const TTableauNumeros<TXiRelationRessourceEleve>& ATableauRelationsRessourceEleve, O AOption) = 0;
};
// Only Creer and InsererDansLaRessource carry an "out " string, because they alone return a number
// by reference. When adding a method, place its entry where the method stands in the struct, so
// that the two sequences can still be compared line by line.
ORV_INTERFACE_HORS_LIGNE(
    IServiceEleve, nullptr, ORV_METHODE(Creer, "ANom", "APrenom", "ADate", "ASexe", "out ANumeroCree"),
    ORV_METHODE(InsererDansLaRessource, "ANumeroEleve", "ANumeroRessource", "ADateEntree", "out ANumeroCree"),
    ORV_METHODE(InsererTableauDansLaRessource, "ATableauEleves", "ANumeroRessource", "ADateEntree",
                "AOption"),
    ORV_METHODE(InsererTableauDansTableauRessource, "ATableauEleves", "ATableauRessources", "ADateEntree",
                "AOption"),
    ORV_METHODE(ModifierCivilite, "ANumeroEleve", "ANumeroCivilite"),
    ORV_METHODE(ModifierCiviliteTableau, "ATableauEleves", "ANumeroCivilite", "AOption"),
    ORV_METHODE(ModifierNom, "ANumeroEleve", "ANom"), ORV_METHODE(ModifierNomJF, "ANumeroEleve", "ANom"),
    ORV_METHODE(ModifierPrenom, "ANumeroEleve", "APrenom"),
    ORV_METHODE(ModifierNumeroNational, "ANumeroEleve", "ANumeroNational"),
    ORV_METHODE(ModifierDate, "ANumeroEleve", "ADate"),
    ORV_METHODE(ModifierLieu, "ANumeroEleve", "ANumeroLieu"),
    ORV_METHODE(ModifierLieuTableau, "ATableauEleves", "ANumeroLieu", "AOption"),
    ORV_METHODE(ModifierPays, "ANumeroEleve", "ANumeroPays"),
    ORV_METHODE(ModifierPaysTableau, "ATableauEleves", "ANumeroPays", "AOption"),
    ORV_METHODE(ModifierSexe, "ANumeroEleve", "ASexe"),
    ORV_METHODE(ModifierSexeTableau, "ATableauEleves", "ASexe", "AOption"),
    ORV_METHODE(ModifierCursus, "ANumeroEleve", "ACursus"),
    ORV_METHODE(ModifierRedoublant, "ANumeroEleve", "ARedoublant"),
    ORV_METHODE(ModifierRedoublantTableau, "ATableauEleves", "ARedoublant", "AOption"),
    ORV_METHODE(ModifierModaliteAdmission, "ANumeroEleve", "ANumeroModaliteAdmission"),
    ORV_METHODE(ModifierModaliteAdmissionTableau, "ATableauEleves", "ANumeroModalite", "AOption"),
    ORV_METHODE(ModifierEmail, "ANumeroEleve", "AEmail"),
    ORV_METHODE(ModifierAdresse1, "ANumeroEleve", "AAdresse1"),
    ORV_METHODE(ModifierAdresse2, "ANumeroEleve", "AAdresse2"),
    ORV_METHODE(ModifierAdresse3, "ANumeroEleve", "AAdresse3"),
    ORV_METHODE(ModifierAdresse4, "ANumeroEleve", "AAdresse4"),
    ORV_METHODE(ModifierCodePostal, "ANumeroEleve", "ACodePostal"),
    ORV_METHODE(ModifierVille, "ANumeroEleve", "ANumeroVille"),
    ORV_METHODE(ModifierVilleTableau, "ATableauEleves", "ANumeroVille", "AOption"),
    ORV_METHODE(ModifierPaysAdresse, "ANumeroEleve", "ANumeroPays"),
    ORV_METHODE(ModifierProvinceAdresse, "ANumeroEleve", "ANumeroProvince"),
    ORV_METHODE(ModifierTelephoneFixe, "ANumeroEleve", "ATelephone"),
    ORV_METHODE(ModifierTelephonePortable, "ANumeroEleve", "ATelephone"),
    ORV_METHODE(ModifierTelephonePortableIndicatif, "ANumeroEleve", "AIndicatif"),
    ORV_METHODE(ModifierTelephonePortableIndicatifTableau, "ATableauEleves", "AIndicatif", "AOption"),
    ORV_METHODE(ModifierProprio, "ANumeroEleve", "ANumeroCopieUtilisateur"),
    ORV_METHODE(ModifierProprioTableau, "ATableauEleves", "ANumeroCopieUtilisateur", "AOption"),
    ORV_METHODE(ModifierReceptionSMS, "ANumeroEleve", "AAvecReceptionSMS"),
    ORV_METHODE(ModifierReceptionSMSTableau, "ATableauEleves", "AAvecReceptionSMS", "AOption"),
    ORV_METHODE(ModifierDestinataireEnvoiInfo, "ANumeroEleve", "ADestinataireEnvoiInfo"),
    ORV_METHODE(ModifierDestinataireEnvoiInfoEleveTabeauPourTableau, "ATableauEleves",
                "ADestinataireEnvoiInfo", "AOption"),
    ORV_METHODE(ModifierIdentifiant, "ANumeroEleve", "AIdentifiant"),
    ORV_METHODE(ModifierIdentifiantConnexion, "ANumeroEleve", "AIdentifiant"),
    ORV_METHODE(ModifierMotDePasse, "ANumeroEleve", "AMotDePasse"),
    ORV_METHODE(ModifierMotDePasseDuTableau, "ATableauEleves", "AMotDePasse", "AOption"),
    ORV_METHODE(GenererAutomatiquementMotDePasseTableau, "ATableau", "ANbCaracteres", "AOption"),
    ORV_METHODE(ModifierDateEntreeDansLaPromoEleve, "ANoRelationRessourceEleve", "ADate"),
    ORV_METHODE(ModifierDateEntreeDansTableauPromoEleve, "ATableauRelRessourcesEleves", "ADate", "AOption"),
    ORV_METHODE(ModifierDateSortieDansLaPromoEleve, "ANoRelationRessourceEleve", "ADate"),
    ORV_METHODE(ModifierDateSortieDansTableauPromoEleve, "ATableauRelRessourcesEleves", "ADate", "AOption"),
    ORV_METHODE(EffacerIdentifiantTableau, "ATableauEleves", "AOption"),
    ORV_METHODE(SupprimerPromotionsAffecteesHorsDate, "ADateDebut", "ADateFin"),
    ORV_METHODE(ModifierIdentifiantCAS, "ANumeroEleve", "AIdentifiantCAS"),
    ORV_METHODE(EffacerIdentifiantCASTableau, "ATableauEleves", "AOption"),
    ORV_METHODE(EffacerIdentifiantConnexionTableau, "ATableauEleves", "AOption"),
    ORV_METHODE(ModifierPublication, "ANumeroEleve", "AEstPublie"),
    ORV_METHODE(ModifierPublicationTableau, "ATableauEleves", "AEstPublie", "AOption"),
    ORV_METHODE(ModifierPromotionsTableau, "ATableauEleves", "ADateChangement", "ATabPromosAAjouterSurAnnee",
                "ATabPromosASupprimerSurAnnee", "ATabPromosEntree", "ATabPromosSortie", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroEleve"), ORV_METHODE(SupprimerTableau, "ATableauEleves", "AOption"),
    ORV_METHODE(SupprimerTous, "AOption"),
    ORV_METHODE(RetirerDeLaRessource, "ANumeroEleve", "ANumeroRessource", "ASupprimerLiensAuto", "AOption"),
    ORV_METHODE(RetirerTableauDeLaRessource, "ATableauEleves", "ANumeroRessource", "AOption"),
    ORV_METHODE(RetirerTableauDuTableauRessources, "ATableauEleves", "ATableauRessources", "AOption"),
    ORV_METHODE(SupprimerTableauRelationsRessourceEleve, "ATableauRelationsRessourceEleve", "AOption"));
// The students' guardians: their own record, and their deletion with their links to
// students.
struct IServiceResponsable : virtual IInterface {
    ORV_INTERFACE_ID("{B6BE6F80-F2FB-4A30-80D3-8EEB35339204}");
    // Eleven operations on one guardian and eleven on a list or on a creation record do not divide
    // this way exactly, so check the total against the 22 descriptor entries instead.
    static constexpr int32_t NombreMethodes = 22;
    using O = TypeOptionOperationTableau;
    using T = TTableauNumeros<TXiResponsable>;
    // Everything about the new guardian comes from the record, which must be filled before the
    // call. The number placed in ANumeroCree is then needed to link the guardian to a student
    // through IServiceRelationEleveResponsable.
    virtual void CreerSurModele(TypeResponsable& AResponsable, TNumero<TXiResponsable>& ANumeroCree) = 0;
    // Apart from the mobile prefix, no text field of a guardian has its own setter, so other text
    // has to travel in this record. The return is void: a refusal like the one
    // ModifierAutorisationSMS reports cannot come back here as an IResultat.
    virtual void Modifier(TNumero<TXiResponsable> ANumeroResponsable, TypeResponsable& AResponsable) = 0;
    virtual void ModifierVille(TNumero<TXiResponsable> ANumeroResponsable, TNumero<TXiLieu> ANumeroVille) = 0;
    virtual Ref<IResultat> ModifierVilleTableau(const T& ATableauResponsables, TNumero<TXiLieu> ANumeroVille,
                                                O AOption) = 0;
    virtual void ModifierPays(TNumero<TXiResponsable> ANumeroResponsable, TNumero<TXiPays> ANumeroPays) = 0;
    virtual Ref<IResultat> ModifierPaysTableau(const T& ATableauResponsables, TNumero<TXiPays> ANumeroPays,
                                               O AOption) = 0;
    virtual void ModifierDestinataireEnvoiInfo(TNumero<TXiResponsable> ANumeroResponsable,
                                               bool ADestinataireEnvoiInfo) = 0;
    virtual Ref<IResultat> ModifierDestinataireEnvoiInfoTableau(const T& ATableauResponsables,
                                                                bool ADestinataireEnvoiInfo, O AOption) = 0;
    virtual void ModifierSituation(TNumero<TXiResponsable> ANumeroResponsable,
                                   TNumero<TXiSituation> ANumeroSituation) = 0;
    virtual Ref<IResultat> ModifierSituationTableau(const T& ATableauResponsables,
                                                    TNumero<TXiSituation> ANumeroSituation, O AOption) = 0;
    virtual void ModifierProfession(TNumero<TXiResponsable> ANumeroResponsable,
                                    TNumero<TXiProfession> ANumeroProfession) = 0;
    virtual Ref<IResultat> ModifierProfessionTableau(const T& ATableauResponsables,
                                                     TNumero<TXiProfession> ANumeroProfession, O AOption) = 0;
    // Without a mobile number, consenting comes back as an error result.
    virtual Ref<IResultat> ModifierAutorisationSMS(TNumero<TXiResponsable> ANumeroResponsable,
                                                   bool AAutorisationSMS) = 0;
    // Consent is one value for the list, but the mobile number it requires is particular to each
    // guardian. The result has to be examined here as well.
    virtual Ref<IResultat> ModifierAutorisationSMSTableau(const T& ATableauResponsables,
                                                          bool AAutorisationSMS, O AOption) = 0;
    virtual void ModifierCivilite(TNumero<TXiResponsable> ANumeroResponsable,
                                  TNumero<TXiCivilite> ANumeroCivilite) = 0;
    virtual Ref<IResultat> ModifierCiviliteTableau(const T& ATableauResponsables,
                                                   TNumero<TXiCivilite> ANumeroCivilite, O AOption) = 0;
    virtual void ModifierProvince(TNumero<TXiResponsable> ANumeroResponsable,
                                  TNumero<TXiProvince> ANumeroProvince) = 0;
    virtual Ref<IResultat> ModifierProvinceTableau(const T& ATableauResponsables,
                                                   TNumero<TXiProvince> ANumeroProvince, O AOption) = 0;
    // Because the links go with the guardian, any TXiRelationEleveResponsable number kept for them
    // no longer names a row afterwards. Drop those numbers from caches and pending lists.
    virtual void Supprimer(TNumero<TXiResponsable> ANumeroResponsable) = 0;
    virtual Ref<IResultat> SupprimerTableau(const T& ATableauResponsables, O AOption) = 0;
    // This pair is declared after the deletions, and the descriptor also has it last. Keep both at
    // the same position if methods are added.
    virtual void ModifierTelephonePortableIndicatif(TNumero<TXiResponsable> ANumeroResponsable,
                                                    const QString& AIndicatif) = 0;
    virtual Ref<IResultat> ModifierTelephonePortableIndicatifTableau(const T& ATableauResponsables,
                                                                     const QString& AIndicatif,
                                                                     O AOption) = 0;
};
// CreerSurModele alone has an "out " entry. Modifier also takes its record by non-const reference,
// but its string is plain, so the record is described as input.
ORV_INTERFACE_HORS_LIGNE(
    IServiceResponsable, nullptr, ORV_METHODE(CreerSurModele, "AResponsable", "out ANumeroCree"),
    ORV_METHODE(Modifier, "ANumeroResponsable", "AResponsable"),
    ORV_METHODE(ModifierVille, "ANumeroResponsable", "ANumeroVille"),
    ORV_METHODE(ModifierVilleTableau, "ATableauResponsables", "ANumeroVille", "AOption"),
    ORV_METHODE(ModifierPays, "ANumeroResponsable", "ANumeroPays"),
    ORV_METHODE(ModifierPaysTableau, "ATableauResponsables", "ANumeroPays", "AOption"),
    ORV_METHODE(ModifierDestinataireEnvoiInfo, "ANumeroResponsable", "ADestinataireEnvoiInfo"),
    ORV_METHODE(ModifierDestinataireEnvoiInfoTableau, "ATableauResponsables", "ADestinataireEnvoiInfo",
                "AOption"),
    ORV_METHODE(ModifierSituation, "ANumeroResponsable", "ANumeroSituation"),
    ORV_METHODE(ModifierSituationTableau, "ATableauResponsables", "ANumeroSituation", "AOption"),
    ORV_METHODE(ModifierProfession, "ANumeroResponsable", "ANumeroProfession"),
    ORV_METHODE(ModifierProfessionTableau, "ATableauResponsables", "ANumeroProfession", "AOption"),
    ORV_METHODE(ModifierAutorisationSMS, "ANumeroResponsable", "AAutorisationSMS"),
    ORV_METHODE(ModifierAutorisationSMSTableau, "ATableauResponsables", "AAutorisationSMS", "AOption"),
    ORV_METHODE(ModifierCivilite, "ANumeroResponsable", "ANumeroCivilite"),
    ORV_METHODE(ModifierCiviliteTableau, "ATableauResponsables", "ANumeroCivilite", "AOption"),
    ORV_METHODE(ModifierProvince, "ANumeroResponsable", "ANumeroProvince"),
    ORV_METHODE(ModifierProvinceTableau, "ATableauResponsables", "ANumeroProvince", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroResponsable"),
    ORV_METHODE(SupprimerTableau, "ATableauResponsables", "AOption"),
    ORV_METHODE(ModifierTelephonePortableIndicatif, "ANumeroResponsable", "AIndicatif"),
    ORV_METHODE(ModifierTelephonePortableIndicatifTableau, "ATableauResponsables", "AIndicatif", "AOption"));
// One link between a student and a guardian: rank, kinship, reports and mail.
struct IServiceRelationEleveResponsable : virtual IInterface {
    ORV_INTERFACE_ID("{E8167A32-316E-418D-ACCE-6EFABF63E716}");
    static constexpr int32_t NombreMethodes = 10;
    using O = TypeOptionOperationTableau;
    using T = TTableauNumeros<TXiRelationEleveResponsable>;
    // Neither the student nor the guardian is a separate parameter, so the record must identify
    // both. The guardian therefore has to exist first: create it, take its number, fill the
    // record, then call this.
    virtual void CreerSurModele(TypeRelationEleveResponsable& ARelationEleveResponsable,
                                TNumero<TXiRelationEleveResponsable>& ANumeroCree) = 0;
    // The rank has no setter of its own, so it is changed through the record, whereas the two
    // recipient flags and the kinship can be changed singly without building one.
    virtual void Modifier(TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable,
                          TypeRelationEleveResponsable& ARelationEleveResponsable) = 0;
    // Receiving reports and receiving mail are two flags on the link, not on the guardian. A
    // guardian linked to two students can thus receive the reports of one and not of the other.
    virtual void ModifierDestinataireBulletin(
        TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable, bool ADestinataireBulletin) = 0;
    virtual Ref<IResultat> ModifierDestinataireBulletinTableau(const T& ATableauRelationsEleveResponsable,
                                                               bool ADestinataireBulletin, O AOption) = 0;
    virtual void ModifierDestinataireCourrier(
        TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable, bool ADestinataireCourrier) = 0;
    virtual Ref<IResultat> ModifierDestinataireCourrierTableau(const T& ATableauRelationsEleveResponsable,
                                                               bool ADestinataireCourrier, O AOption) = 0;
    // Kinship belongs to the link for the same reason: one guardian can have a different kinship
    // with each linked student.
    virtual void ModifierLienParente(TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable,
                                     TNumero<TXiLienParente> ANumeroLienParente) = 0;
    virtual Ref<IResultat> ModifierLienParenteTableau(const T& ATableauRelationsEleveResponsable,
                                                      TNumero<TXiLienParente> ANumeroLienParente,
                                                      O AOption) = 0;
    // Takes the number of the link. Deleting the guardian itself is a different request, made
    // through IServiceResponsable with a TXiResponsable number.
    virtual void Supprimer(TNumero<TXiRelationEleveResponsable> ANumeroRelationEleveResponsable) = 0;
    virtual Ref<IResultat> SupprimerTableau(const T& ATableauRelationsEleveResponsable, O AOption) = 0;
};
// Ten entries for the ten methods, in the same order. The two parameters that designate rows have
// long, similar names, ANumeroRelationEleveResponsable for one link and
// ATableauRelationsEleveResponsable for a list, so check which form an entry describes before
// copying it.
ORV_INTERFACE_HORS_LIGNE(
    IServiceRelationEleveResponsable, nullptr,
    ORV_METHODE(CreerSurModele, "ARelationEleveResponsable", "out ANumeroCree"),
    ORV_METHODE(Modifier, "ANumeroRelationEleveResponsable", "ARelationEleveResponsable"),
    ORV_METHODE(ModifierDestinataireBulletin, "ANumeroRelationEleveResponsable", "ADestinataireBulletin"),
    ORV_METHODE(ModifierDestinataireBulletinTableau, "ATableauRelationsEleveResponsable",
                "ADestinataireBulletin", "AOption"),
    ORV_METHODE(ModifierDestinataireCourrier, "ANumeroRelationEleveResponsable", "ADestinataireCourrier"),
    ORV_METHODE(ModifierDestinataireCourrierTableau, "ATableauRelationsEleveResponsable",
                "ADestinataireCourrier", "AOption"),
    ORV_METHODE(ModifierLienParente, "ANumeroRelationEleveResponsable", "ANumeroLienParente"),
    ORV_METHODE(ModifierLienParenteTableau, "ATableauRelationsEleveResponsable", "ANumeroLienParente",
                "AOption"),
    ORV_METHODE(Supprimer, "ANumeroRelationEleveResponsable"),
    ORV_METHODE(SupprimerTableau, "ATableauRelationsEleveResponsable", "AOption"));

}  // namespace orv
