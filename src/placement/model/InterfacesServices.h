// The planning services that server-side code calls locally, the way a client would
// (imports, conversions, verification): their interface identifiers, under which the base's
// list of service proxies registers them, and the few operations those local calls use.
// The services themselves live in the libraries above and implement these interfaces.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Interface.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDomaine.h"
#include "model/planning/GenreDisponibilite.h"
#include "model/interfaces/OperationTableau.h"
#include "model/planning/Ressource.h"

namespace orv {

// Filled through the last parameter of AjouterUneDisponibilite and EnleverUneDisponibilite, beside
// the IResultat they return. The values count from 0 in this order, so inserting one in the middle
// renumbers those after it.
enum class TypeResultatModificationDisponibilite : uint8_t { RMI_OK, RMI_Partielle, RMI_Protege, RMI_Erreur };

// IInterface is inherited virtually, here and in the other services, so a class that implements
// several of them holds a single IInterface base. Operations declared void have no result to
// return, unlike those that give a Ref<IResultat>.
struct IServiceRessource : virtual IInterface {
    // The proxies are registered under this text, so it has to stay unique among the services and
    // identical on both sides of the lookup.
    ORV_INTERFACE_ID("{32B01E50-A3AD-4153-90CA-120E403F01B4}");
    // The first two numbers are inputs and the third is an output reference, so the caller must
    // supply a variable for it even when the number is of no use.
    virtual void AjouterLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                             uint32_t& ANumeroCree) = 0;
    virtual void AjouterLibelleClasse(uint32_t ANumeroRessource, const QString& ALibelle, bool APourCreation,
                                      uint32_t& ANumeroCree) = 0;
    // ARessource is a non-const reference: an implementation may write into it, so a caller that
    // needs its values unchanged should pass a copy.
    virtual void Modifier(uint32_t ANumeroRessource, TypeRessource& ARessource) = 0;
    // The four int32_t bounds follow each other, first and last day, then first and last place in
    // the day. The compiler cannot catch a swap among them.
    virtual Ref<IResultat> AjouterUneDisponibilite(uint32_t ANumeroRessource,
                                                   TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
                                                   int32_t APremierJour, int32_t ADernierJour,
                                                   int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                                   TypeResultatModificationDisponibilite& AResultat) = 0;
    virtual void SupprimerDisponibilites(uint32_t ANumeroRessource) = 0;
    // Removes one link and returns nothing, whereas SupprimerTousLesLiens takes a single resource
    // and an option and returns a result.
    virtual void SupprimerLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                               bool AMemeObligatoire) = 0;
    // Takes the same parameters in the same order as AjouterUneDisponibilite, so one set of
    // arguments can serve to add and to remove.
    virtual Ref<IResultat> EnleverUneDisponibilite(uint32_t ANumeroRessource,
                                                   TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
                                                   int32_t APremierJour, int32_t ADernierJour,
                                                   int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                                   TypeResultatModificationDisponibilite& AResultat) = 0;
    virtual void ModifierIdentifiantCAS(uint32_t ANumeroRessource, const QString& AIdentifiantCAS) = 0;
    virtual void ModifierNom(uint32_t ANumeroRessource, const QString& ANom) = 0;
    virtual void ModifierEffectifSaisi(uint32_t ANumeroRessource, int32_t AEffectif) = 0;
    virtual void ModifierIdentifiant(uint32_t ANumeroRessource, const QString& AIdentifiant) = 0;
    // AAjout comes before the domain here, so one operation carries both directions of the change.
    virtual void MettreAJourDomaineModifie(uint32_t ANumeroRessource, bool AAjout, TypeDomaine ADomaine) = 0;
    // One result stands for the whole array; there is no separate result for each resource.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauRessources,
                                            TypeOptionOperationTableau AOption) = 0;
    virtual Ref<IResultat> SupprimerTousLesLiens(uint32_t ANumeroRessource, bool AMemeObligatoire,
                                                 TypeOptionOperationTableau AOption) = 0;
    // The three arrays have the same type, so only their order tells resources, groups and users
    // apart. A call that swaps them still compiles.
    virtual Ref<IResultat> EnleverProtectionsAuTableau(const TCardinalDynArray& ATableauRessources,
                                                       const TCardinalDynArray& ATableauGroupes,
                                                       const TCardinalDynArray& ATableauUsers,
                                                       TypeOptionOperationTableau AOption) = 0;
};

struct IServiceClasse : virtual IInterface {
    ORV_INTERFACE_ID("{00FD83B8-2466-4365-9788-9B0026804D9A}");
    // IServiceGroupe and IServiceSalle declare Creer with this same signature. A class deriving
    // from two of these interfaces would override both with one function, so each needs its own
    // implementing class if they are to behave differently.
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                       uint32_t& ANumeroCree) = 0;
};

struct IServiceGroupe : virtual IInterface {
    ORV_INTERFACE_ID("{49E4D733-8DBF-4F74-802A-9A08FB2734DD}");
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                       uint32_t& ANumeroCree) = 0;
    // The resource comes first and the group second, as in SoustraireComposante. Both are plain
    // uint32_t, so inverted arguments compile.
    virtual void AjouterComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) = 0;
    virtual void SoustraireComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) = 0;
};

struct IServiceOption : virtual IInterface {
    ORV_INTERFACE_ID("{8C02A304-9C44-4C44-95C2-4A55D3D824A9}");
    // The partition number stands before the headcount, both as uint32_t, unlike the Creer of
    // classes and groups, which has no partition.
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t ANumeroPartition,
                       uint32_t AEffectif, uint32_t& ANumeroCree) = 0;
};

struct IServiceProfesseur : virtual IInterface {
    ORV_INTERFACE_ID("{C6CFAD7C-32E8-4F63-8633-0A638E9BA26C}");
    // AApportAnnuel is signed, while the headcounts in the other Creer operations are unsigned.
    virtual void Creer(const QString& ACode, const QString& ANom, const QString& APrenom,
                       int32_t AApportAnnuel, uint32_t& ANumeroCree) = 0;
    // The two reception switches return a result, while the contact setters after them return
    // nothing.
    virtual Ref<IResultat> ModifierReceptionSMS(uint32_t ANumeroProfesseur, bool AReception) = 0;
    virtual Ref<IResultat> ModifierReceptionEMAIL(uint32_t ANumeroProfesseur, bool AReception) = 0;
    virtual void ModifierEmail(uint32_t ANumeroProfesseur, const QString& AEmail) = 0;
    virtual void ModifierMotDePasse(uint32_t ANumeroProfesseur, const QString& AMotDePasse) = 0;
    virtual void ModifierTelephonePortable(uint32_t ANumeroProfesseur, const QString& ATelephone) = 0;
    virtual void ModifierTelephonePortableIndicatif(uint32_t ANumeroProfesseur,
                                                    const QString& AIndicatif) = 0;
};

struct IServiceSalle : virtual IInterface {
    ORV_INTERFACE_ID("{035F3226-642E-4B20-B07A-2A31A895EEFF}");
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                       uint32_t& ANumeroCree) = 0;
    // The room comes first and the site second; both are bare numbers of the same type.
    virtual void ModifierSite(uint32_t ANumeroSalle, uint32_t ANumeroSite) = 0;
    virtual void AjouterLibelleSalle(uint32_t ANumeroSalle, const QString& ALibelle, bool APourCreation,
                                     uint32_t& ANumeroCree) = 0;
};

struct IServiceTD : virtual IInterface {
    ORV_INTERFACE_ID("{E059EF90-27A0-4B33-91CB-8AAC9449CBF5}");
    // The bool sits between two uint32_t values, and the language converts silently between them.
    // Arguments given in the order of IServiceOption::Creer with the bool added after the
    // headcount would compile with wrong values.
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t ANumeroPartition,
                       bool ACreerRelationsTDs, uint32_t AEffectif, uint32_t& ANumeroCree) = 0;
};

// The student setters called locally, by the kind of their value: each is
// Modifier<Champ>(student, value).
#define ORV_CHAMPS_ELEVE_TEXTE(X)                                                                       \
    X(Nom)                                                                                              \
    X(NomJF) X(Prenom) X(Cursus) X(Email) X(MotDePasse) X(IdentifiantConnexion) X(Adresse1) X(Adresse2) \
        X(Adresse3) X(Adresse4) X(CodePostal) X(TelephoneFixe) X(TelephonePortable)                     \
            X(TelephonePortableIndicatif) X(Identifiant) X(IdentifiantCAS)
// Each entry becomes a setter that takes a uint32_t, so a field whose value is text belongs in the
// list above.
#define ORV_CHAMPS_ELEVE_NUMERO(X) \
    X(Civilite) X(Lieu) X(Pays) X(ModaliteAdmission) X(Ville) X(ProvinceAdresse) X(PaysAdresse)
// ReceptionSMS is boolean too but is left out, because its setter returns a result and is declared
// by hand in IServiceEleve.
#define ORV_CHAMPS_ELEVE_BOOLEEN(X) X(Sexe) X(Redoublant)

// Part of this interface is written out and part is generated from the three field lists. Adding a
// name to a list adds a pure virtual method, which each concrete implementation must then define.
struct IServiceEleve : virtual IInterface {
    ORV_INTERFACE_ID("{C5C4A63A-79CB-4F2A-A4AC-56FDD62504F7}");
    virtual void Creer(const QString& ANom, const QString& APrenom, TDateTime ADateNaissance, bool ASexe,
                       uint32_t& ANumeroCree) = 0;
    // ANumeroCree is an output, while the student, the resource and the entry date are inputs.
    virtual void InsererDansLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                        TDateTime ADateEntree, uint32_t& ANumeroCree) = 0;
    // Unlike the insertion, the removal returns a result and takes an option, so a caller has
    // something to examine after the call.
    virtual Ref<IResultat> RetirerDeLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                                bool ARetirerLiensAutomatiques,
                                                TypeOptionOperationTableau AOption) = 0;
    virtual Ref<IResultat> ModifierReceptionSMS(uint32_t ANumeroEleve, bool AReception) = 0;
    // Unique among the students: a refusal comes back as an error result.
    virtual Ref<IResultat> ModifierNumeroNational(uint32_t ANumeroEleve, const QString& ANumeroNational) = 0;
    // Written by hand because none of the generated setters takes a TDateTime.
    virtual void ModifierDate(uint32_t ANumeroEleve, TDateTime ADate) = 0;
// The ## operator joins the field name to Modifier, so X(Nom) declares ModifierNom(uint32_t
// ANumeroEleve, const QString& AValeur).
#define ORV_SETTER_ELEVE_TEXTE(Champ) \
    virtual void Modifier##Champ(uint32_t ANumeroEleve, const QString& AValeur) = 0;
#define ORV_SETTER_ELEVE_NUMERO(Champ) \
    virtual void Modifier##Champ(uint32_t ANumeroEleve, uint32_t AValeur) = 0;
#define ORV_SETTER_ELEVE_BOOLEEN(Champ) virtual void Modifier##Champ(uint32_t ANumeroEleve, bool AValeur) = 0;
    // The setter macros are undefined after use, but the field lists stay defined, so an
    // implementation can expand the same lists and keep its methods in step.
    ORV_CHAMPS_ELEVE_TEXTE(ORV_SETTER_ELEVE_TEXTE)
    ORV_CHAMPS_ELEVE_NUMERO(ORV_SETTER_ELEVE_NUMERO)
    ORV_CHAMPS_ELEVE_BOOLEEN(ORV_SETTER_ELEVE_BOOLEEN)
#undef ORV_SETTER_ELEVE_TEXTE
#undef ORV_SETTER_ELEVE_NUMERO
#undef ORV_SETTER_ELEVE_BOOLEEN
};

struct IServicePonderation : virtual IInterface {
    ORV_INTERFACE_ID("{0BB5485B-A836-4E73-84C1-B1557F5E9B0A}");
    // Both terms are signed and of the same type, numerator first: swapping them compiles and
    // turns 1/2 into 2/1.
    virtual void CreerPonderation(int32_t ANumerateur, int32_t ADenominateur, uint32_t& ANumeroCree) = 0;
};

// Services reached by identifier only here; their operations come with their own callers.
struct IServiceDemiPension : virtual IInterface {
    // With no operation of its own, this type serves only to name the service in a lookup. A pure
    // virtual method added here must be defined by each concrete implementation.
    ORV_INTERFACE_ID("{C2F123DC-D14F-4CBB-8F8C-38690E1C7882}");
};
struct IServiceEtablissement : virtual IInterface {
    ORV_INTERFACE_ID("{5D981312-A820-4519-BA00-D48C38EBEC75}");
};
struct IServiceMatiere : virtual IInterface {
    ORV_INTERFACE_ID("{732C38A1-BD26-4647-B21C-B8E4D4F44771}");
};
struct IServiceMatiereCursus : virtual IInterface {
    ORV_INTERFACE_ID("{87748C19-B65E-4845-B5BA-5BBD18251124}");
};
struct IServiceParametresIndispoParDefaut : virtual IInterface {
    ORV_INTERFACE_ID("{7405C609-49C4-4F53-82E1-6B7FEF86CA6E}");
};
struct IServiceResponsable : virtual IInterface {
    ORV_INTERFACE_ID("{B6BE6F80-F2FB-4A30-80D3-8EEB35339204}");
};
struct IServiceRessourceCursus : virtual IInterface {
    ORV_INTERFACE_ID("{1BC92C1A-3174-41F4-9DBC-FF8425AB7DBC}");
};
struct IServiceDocumentJoint : virtual IInterface {
    ORV_INTERFACE_ID("{D93BCA04-F7F0-4779-B58A-1E748E038616}");
};
struct IServiceProgramme : virtual IInterface {
    ORV_INTERFACE_ID("{37AC7B7E-5814-48FB-9FA4-05690717C132}");
};
struct IServiceProgrammeContenu : virtual IInterface {
    ORV_INTERFACE_ID("{8F0611F7-7E3C-44F9-9874-52713F1D2D4E}");
};
struct IServiceTests : virtual IInterface {
    ORV_INTERFACE_ID("{3C4B55D5-83D4-4CD4-953D-C3B6F196EA89}");
};
struct IServicePartition : virtual IInterface {
    ORV_INTERFACE_ID("{8D5193C2-0D77-40F7-81B5-27C99611F202}");
    // ANumeroClasse is an input and ANumeroCree an output, although both are uint32_t and stand
    // side by side.
    virtual void Creer(const QString& ANom, uint32_t ANumeroClasse, uint32_t& ANumeroCree) = 0;
};

}  // namespace orv
